// Grades and categories: new grade, right-justified rewrite, grade list, categories, print marks.
#include "codes/gradecategories.h"

#include "codes/codetables.h"
#include "codes/grades.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QVariantMap>
#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
const QString kGradeKeys = QStringLiteral("g1comp;g1grade");
constexpr int kGradeWidth = 6;

// Farm pay scaled to the list's yearly figure.
constexpr long double kFarmFactor = 325;

bool ownRow(Table& t, const char* compField)
{
    return t.field(compField).asString() == ctx().c2comp;
}

// The filter is left off for whoever uses the table next, so a print filter must be set again
// after any call that comes through here.
Table& gradesUnfiltered()
{
    Table& t = dm().qvgradetbl.ensureOpen();
    if (t.filtered())
        t.setFiltered(false);
    return t;
}

// The company's grade codes as stored, in key order.
QStringList companyGradeCodes(Table& t)
{
    // The codes are copied out because f136numgrades rewrites, deletes and reopens the table while
    // working through them, which a walk on the cursor itself would not survive.
    QStringList codes;
    for (t.first(); !t.eof(); t.next())
        if (ownRow(t, "g1comp"))
            codes << t.field("g1grade").asString();
    return codes;
}

// Sets the print mark of every row of the company to "N".
void clearMarks(Table& t, const char* compField, const char* markField)
{
    for (t.first(); !t.eof(); t.next()) {
        // Rows already "N" are skipped to save a post; an empty mark is written as "N".
        if (!ownRow(t, compField) || t.field(markField).asString() == N)
            continue;
        t.edit();
        t.field(markField).setString(N);
        t.post();
    }
}

void setMark(Table& t, const QString& keys, const QString& code, const char* markField)
{
    // A code the company does not have is passed over silently. Marks add up from call to call, so
    // a new selection starts with the matching clear routine.
    if (!t.locate(keys, {ctx().c2comp, code}))
        return;
    t.edit();
    t.field(markField).setString(Y);
    t.post();
}

} // namespace

QString gradeCodeTooLong(const QString& code)
{
    return QStringLiteral("Grade code longer than 6 characters: ") + code;
}

// The query finds the stored spellings and locate then puts the cursor on the first it can reach,
// in code order. Only letter case is ignored: leading blanks count, so "a1" does not find "
// a1". Blanks at the end are cut from the query's value before it is used as a key.
bool locateGradeAnyCase(const QString& code)
{
    if (code.trimmed().isEmpty())
        return false;
    Table& t = dm().qvgradetbl.ensureOpen();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select g1grade from qvgrade where g1comp = ? and upper(g1grade) = ? order by g1grade"),
        {ctx().c2comp, code.toUpper()});
    while (q.next())
        if (t.locate(kGradeKeys, {ctx().c2comp, withoutTrailingBlanks(q.value(0).toString())}))
            return true;
    return false;
}

void b38newgrade()
{
    Context& c = ctx();
    const QString code = c.m1grade;
    if (code.trimmed().isEmpty())
        return;
    if (code.size() > kGradeWidth) {
        dialogs().message(gradeCodeTooLong(code));
        return;
    }
    Table& t = gradesUnfiltered();
    // The second test keeps "A1" from being added beside "a1". An existing grade is left
    // untouched, without a message.
    if (t.locate(kGradeKeys, {c.c2comp, code}) || locateGradeAnyCase(code))
        return;
    t.append();
    t.field("g1comp").setString(c.c2comp);
    t.field("g1grade").setString(code);
    // The code is trimmed for the name only: "    a1" is stored with its blanks and described as
    // "Grade a1".
    t.field("g1desc").setString(QStringLiteral("Grade ") + code.trimmed());
    t.post();
    t.close();
    t.open();
}

// Moves grade m1grade to its right-justified code, "a1" becoming "    a1". The caller must have
// loaded this grade with f130readgrade first, because g1desc, g1nece and g1necc are written from
// the variables and would otherwise carry another grade's values.
void f128amendgrade()
{
    Context& c = ctx();
    const QString oldCode = c.m1grade;
    const QString newCode = a22rightjustify(oldCode, kGradeWidth);
    Table& t = gradesUnfiltered();
    if (newCode.trimmed().isEmpty() || !t.locate(kGradeKeys, {c.c2comp, oldCode}))
        return;
    const QString stored = t.field("g1grade").asString();
    if (stored == newCode)
        return;

    // Every stored value of the old row; the name and the NEC amounts as the grade variables hold
    // them. The minimums are taken as stored: the grade variables may hold them adjusted for the
    // company's currency settings.
    QVariantMap values;
    // The values are copied now because the cursor leaves the old row below. The two key fields
    // are left out so that the target row keeps its own key, and lookup fields are not copied.
    for (const QString& name : t.fieldNames()) {
        Field f = t.field(name);
        if (!f.isLookup() && name != QLatin1String("g1comp") && name != QLatin1String("g1grade"))
            values.insert(name, f.value());
    }
    values.insert(QStringLiteral("g1desc"), c.g1desc);
    values.insert(QStringLiteral("g1nece"), c.g1nece);
    values.insert(QStringLiteral("g1necc"), c.g1necc);

    // The right-justified row is written before the old one goes.
    if (t.locate(kGradeKeys, {c.c2comp, newCode}) || locateGradeAnyCase(newCode)) {
        // A grade already under the right-justified code, in any letter case, is overwritten with
        // the old row's values, so two grades become one.
        t.edit();
    } else {
        t.append();
        t.field("g1comp").setString(c.c2comp);
        t.field("g1grade").setString(newCode);
    }
    // Must be taken before the post, while the state still tells an insert from an edit. An edited
    // row keeps its own letter case, and that spelling becomes m1grade.
    const QString written = t.state() == TableState::Insert ? newCode : t.field("g1grade").asString();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.field(it.key()).set(it.value());
    t.post();
    // The cursor is now on the row just written, so the old one has to be located again by its
    // exact stored code before it is removed.
    if (t.locate(kGradeKeys, {c.c2comp, stored}))
        t.remove();
    t.close();
    t.open();
    c.m1grade = written;
}

bool f136numgrades()
{
    Context& c = ctx();
    c.gradelist.clear();
    c.gradecount = 0;
    const bool farm = c.farmzwg;
    const bool hourly = farm && c.p7flag97 == QLatin1String("S");
    // Hours of zero or less are refused before any grade is read or rewritten, since the columns
    // divide by them. The list is already empty by then.
    if (hourly && !(c.c2normaltime > 0)) {
        dialogs().error(kNoNormalHours);
        return false;
    }

    WholeTable whole(dm().qvgradetbl.ensureOpen());
    Table& t = dm().qvgradetbl;
    // Codes that are not right-justified are rewritten first: the walk that fills the list then
    // meets every grade once, under the code it keeps.
    for (const QString& code : companyGradeCodes(t)) {
        if (code == a22rightjustify(code, kGradeWidth))
            continue;
        // Each rewrite moves the cursor, so every code is located afresh; one that is no longer
        // there is skipped.
        if (!t.locate(kGradeKeys, {c.c2comp, code}))
            continue;
        // The order matters: f130readgrade fills the variables from the located row, and
        // f128amendgrade writes some of them back.
        f130readgrade();
        f128amendgrade();
    }

    for (t.first(); !t.eof(); t.next()) {
        if (!ownRow(t, "g1comp"))
            continue;
        f130readgrade();
        Context::GradeListEntry e;
        e.code = c.m1grade;
        e.name = c.g1desc;
        e.nece = c.g1nece;
        e.newmin = c.g1newmin;
        e.minwage = c.g1minwage;
        // Outside farming the two columns are the plain minimums; the farm branch below replaces
        // them in the list entry only, leaving newmin and minwage as read.
        e.column4 = c.g1minwage;
        e.column5 = c.g1newmin;
        if (farm) {
            if (hourly) {
                const long double hours = c.c2normaltime;
                e.column4 = double(b09fourdec((long double)c.g1minwage / hours));
                e.column5 = double(b09fourdec((long double)c.g1newmin / hours));
            }
            // Only column5 is scaled. With 195 normal hours, a g1newmin of 390 gives 2 an hour and
            // then 650; column4 stays at its hourly figure.
            e.column5 = double(b10cents((long double)e.column5 * kFarmFactor));
        }
        c.gradelist.push_back(e);
        c.gradecount = int(c.gradelist.size());
    }
    return true;
}

// Works on the list f136numgrades has filled and does not touch the table. A grade not in the list
// leaves position 0, zero amounts and an empty name.
void f137findgrade()
{
    Context& c = ctx();
    c.g1desc.clear();
    c.g1nece = 0;
    c.g1newmin = 0;
    c.g1minwage = 0;
    c.gradeposition = 0;
    c.gradediffvalue = 0;
    // Taking the smaller of the two counts keeps the loop inside the list even if gradecount has
    // been changed elsewhere.
    const int count = std::min<int>(c.gradecount, int(c.gradelist.size()));
    for (int i = 0; i < count; ++i) {
        const Context::GradeListEntry& e = c.gradelist[size_t(i)];
        // The comparison is exact, blanks and letter case included, so m1grade must be in the
        // right-justified form the list holds.
        if (e.code != c.m1grade)
            continue;
        // Positions count from 1, which leaves 0 to mean not found.
        c.gradeposition = i + 1;
        c.g1desc = e.name;
        c.g1nece = e.nece;
        c.g1newmin = e.newmin;
        c.g1minwage = e.minwage;
        // For example, column5 at 320.50 and column4 at 300 give 20.50.
        c.gradediffvalue = double(b10cents((long double)e.column5 - e.column4));
        break;
    }
    c.gradedescshown = nameCase(c.g1desc);
}

void f290locatecat()
{
    Context& c = ctx();
    // Cleared before the search so that a miss leaves "N", no description and zero days; m1grade
    // and m1cat then keep what the caller put in.
    c.foundflag = N;
    c.c11desc.clear();
    c.c11day0 = c.c11day1 = c.c11day2 = c.c11day3 = c.c11day4 = c.c11day5 = c.c11day6 = 0;
    Table& t = dm().qvcattbl.ensureOpen();
    if (t.filtered())
        t.setFiltered(false);
    // The company exactly; grade and category in any letter case.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select c11grade, c11cat from qvcat where c11comp = ? and upper(c11grade) = ? "
                       "and upper(c11cat) = ? order by c11grade, c11cat"),
        {c.c2comp, c.m1grade.toUpper(), c.m1cat.toUpper()});
    while (q.next()) {
        if (t.locate(QStringLiteral("c11comp;c11grade;c11cat"),
                     {c.c2comp, withoutTrailingBlanks(q.value(0).toString()), withoutTrailingBlanks(q.value(1).toString())})) {
            c.foundflag = Y;
            // This also replaces m1grade and m1cat with the stored spelling, so later exact
            // lookups match.
            f291rdcat();
            return;
        }
    }
}

// Reads the row the cursor is on and does not open the table, so the caller must have done both.
void f291rdcat()
{
    Context& c = ctx();
    Table& t = dm().qvcattbl;
    c.m1cat = t.field("c11cat").asString();
    c.m1grade = t.field("c11grade").asString();
    c.c11desc = t.field("c11desc").asString();
    c.c11day0 = t.field("c11day0").asFloat();
    c.c11day1 = t.field("c11day1").asFloat();
    c.c11day2 = t.field("c11day2").asFloat();
    c.c11day3 = t.field("c11day3").asFloat();
    c.c11day4 = t.field("c11day4").asFloat();
    c.c11day5 = t.field("c11day5").asFloat();
    c.c11day6 = t.field("c11day6").asFloat();
}

void f204cleargprint()
{
    clearMarks(gradesUnfiltered(), "g1comp", "g1print");
}

void f206postgprint()
{
    // The grade to mark is taken from m1cost, not from m1grade.
    setMark(gradesUnfiltered(), kGradeKeys, ctx().m1cost, "g1print");
}

void f206filtergrade()
{
    Table& t = dm().qvgradetbl;
    // The filter is off while its text changes, so the new text takes effect once, when it is
    // switched on. The marks must be set before this call.
    t.setFiltered(false);
    t.setFilter(QStringLiteral("g1comp = ") + quoted(ctx().c2comp) + QStringLiteral(" and g1print = ")
                + quoted(Y));
    t.setFiltered(true);
}

void f204clearcprint()
{
    Table& t = dm().qvcosttbl;
    // A filter still on, such as the one f206filtercost leaves, would hide rows from the walk and
    // their marks would survive.
    t.setFiltered(false);
    clearMarks(t.ensureOpen(), "c1comp", "c1print");
}

void f205writec1print()
{
    Table& t = dm().qvcosttbl.ensureOpen();
    if (t.filtered())
        t.setFiltered(false);
    setMark(t, QStringLiteral("c1comp;c1cost"), ctx().m1cost, "c1print");
}

void f206filtercost()
{
    Table& t = dm().qvcosttbl;
    t.setFiltered(false);
    // The total line "zzzzzz" stays out even if it is marked. This text differs from the one
    // e17filtercost sets, so that routine reads its rows again afterwards even during a hold.
    t.setFilter(QStringLiteral("c1comp = ") + quoted(ctx().c2comp) + QStringLiteral(" and c1cost <> ")
                + quoted(QStringLiteral("zzzzzz")) + QStringLiteral(" and c1print = ") + quoted(Y));
    t.setFiltered(true);
}

} // namespace qv
