/*
 * Loads the minimum wages of the company's sector into ctx().necwagetable and posts them as grades
 * into QVGRADE. A load runs from f170latestrates through f131checkgraderate, which empties the
 * table before the sector's loader fills it. A post goes through takeWagePosition, which copies
 * one position into the wage fields of the context, and f134postgrade, which writes those fields
 * to the row. The load must come first, because the changerates it keeps decides which amounts a
 * later post writes.
 */
#include "codes/minwagegrades.h"

#include "codes/codehelpers.h"
#include "codes/sectorwages.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/questrec.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"

#include <QSqlQuery>

namespace qv {

namespace {

using texthelpers::is;
using codehelpers::kPositions;

// The sectors whose minimums are split between a US$ and a ZWG portion.
bool splitSectorCode(const QString& sector)
{
    for (const char* s : {"Min", "Agr", "Hor", "Tim", "Lum", "Tra", "Eng"})
        if (sector == QLatin1String(s))
            return true;
    return false;
}

// The code under which the company keeps `code` in another letter case ("" when none).
QString storedGradeCode(const QString& code)
{
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select G1GRADE from QVGRADE where G1COMP = ? and upper(G1GRADE) = ?"),
        {ctx().c2comp, code.toUpper()});
    if (!q.next())
        return QString();
    QString s = q.value(0).toString();
    // Only trailing blanks go: codes such as "    a1" are right-justified, and their leading
    // blanks belong to the key.
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

void emptyWageTable()
{
    Context& c = ctx();
    for (auto& p : c.necwagetable)
        p = Context::NecWage{};
    c.hortrate = 0;
}

void f170latestrates()
{
    // The settings are read first because q1flag73 picks the argument below. Either argument makes
    // f131checkgraderate run the loader, so this route loads the table in both cases.
    a33rdquest();
    f131checkgraderate(is(ctx().q1flag73, "Y") ? QStringLiteral("Y") : QStringLiteral("N"));
}

void f131checkgraderate(const QString& changerates)
{
    Context& c = ctx();
    emptyWageTable();
    c.changerates = changerates;
    // Called with "Y" while q1flag73 is not "Y", the function leaves the table empty.
    if (is(c.q1flag73, "Y") || is(changerates, "N"))
        runSectorLoader(c.p7sector);
}

void f168setupsgrades()
{
    Context& c = ctx();
    for (int i = 1; i <= kPositions; ++i)
        c.necwagetable[size_t(i)].grade.clear();
    const char* codes[] = {"a1", "a2", "a3", "b1", "b2", "b3", "b4", "b5", "c1", "c2"};
    for (int i = 0; i < 10; ++i)
        c.necwagetable[size_t(i + 1)].grade = QString::fromLatin1(codes[i]).rightJustified(6, QLatin1Char(' '));
}

// The comparison ignores case but not padding: "    A1" matches "    a1", whereas "A1" does not.
void f171checknecgrade()
{
    Context& c = ctx();
    c.necgradefound = QStringLiteral("N");
    c.necgradepos = 0;
    for (int i = 1; i <= kPositions; ++i) {
        const QString& code = c.necwagetable[size_t(i)].grade;
        if (code.isEmpty())
            break;
        if (code.compare(c.m1grade, Qt::CaseInsensitive) == 0) {
            c.necgradefound = QStringLiteral("Y");
            c.necgradepos = i;
            return;
        }
    }
}

// Overwrites m1grade, so callers that need the employee's grade save and restore it. The position
// is not checked here; f580setgraderate tests its range before calling.
void takeWagePosition(int pos, const QString& name)
{
    Context& c = ctx();
    const Context::NecWage& w = c.necwagetable[size_t(pos)];
    c.m1grade = w.grade;
    c.wagegradedesc = name;
    c.wagenewmin = w.newmin;
    c.wageminwage = w.minwage;
    c.wagehortmin = w.hortmin;
    c.wageusdportion = w.usdportion;
    c.wagefixedrtgs = w.fixedrtgs;
    c.wagelastmineusd = w.lastmineusd;
    c.wagertgsportion = w.fixedrtgs;
}

void f133creategrades()
{
    Context& c = ctx();
    const QString kept = c.m1grade;
    for (int i = 1; i <= 10; ++i) {
        const QString code = c.necwagetable[size_t(i)].grade;
        // An empty code is skipped and does not end the loop, unlike in f171checknecgrade.
        if (code.isEmpty())
            continue;
        takeWagePosition(i, QStringLiteral("Grade ") + code.trimmed());
        f134postgrade();
    }
    c.m1grade = kept;
}

void f580setgraderate(const QString& agrade, int icolumn)
{
    Context& c = ctx();
    if (icolumn < 1 || icolumn > kPositions)
        return;
    const QString kept = c.m1grade;
    takeWagePosition(icolumn, QStringLiteral("Grade ") + agrade);
    // Must follow takeWagePosition, which has just put the table's own code into m1grade.
    c.m1grade = agrade;
    f134postgrade();
    c.m1grade = kept;
}

void f134postgrade()
{
    Context& c = ctx();
    QString code = c.m1grade.toUpper();
    if (code.trimmed().isEmpty())
        return;
    long double newmin = c.wagenewmin, minwage = c.wageminwage, hortmin = c.wagehortmin;
    long double usd = c.wageusdportion;
    const long double nt = c.c2normaltime;
    // With "R" the amounts are divided by the normal time: 390 at 195 becomes 2. A normal time of
    // zero leaves them undivided. wagelastmineusd and wagefixedrtgs are posted as they stand.
    if (is(c.p7flag97, "R") && nt > 0) {
        newmin = b09fourdec(newmin / nt);
        minwage = b09fourdec(minwage / nt);
        hortmin = b09fourdec(hortmin / nt);
        usd = b10cents(usd / nt);
    }

    Table& t = dm().qvgradetbl.ensureOpen();
    // A filter could hide an existing grade, and the post would then append it a second time.
    if (t.filtered())
        t.setFiltered(false);
    const QString keys = QStringLiteral("G1COMP;G1GRADE");
    // These sectors can hold a grade in both cases. The capital row, say "    A1", is updated only
    // if it exists; the code then turns to "    a1" for the full post below.
    if ((is(c.p7sector, "Agr") || is(c.p7sector, "Hor")) && is(c.necuserates, "N")) {
        if (t.locate(keys, {c.c2comp, code})) {
            t.edit();
            t.field("g1newmin").setFloat(double(newmin));
            t.field("g1minwage").setFloat(double(minwage));
            t.field("g1desc").setString(c.wagegradedesc);
            t.post();
        }
        code = code.toLower();
    }

    bool found = t.locate(keys, {c.c2comp, code});
    if (!found) {
        const QString stored = storedGradeCode(code);
        if (!stored.isEmpty())
            found = t.locate(keys, {c.c2comp, stored});
    }
    if (found) {
        t.edit();
    } else {
        t.append();
        t.field("g1comp").setString(c.c2comp);
        t.field("g1grade").setString(code);
    }
    t.field("g1desc").setString(c.wagegradedesc);
    // Without "Y" the post touches only the description and the NEC minimum, so the wages the
    // company pays stay as stored.
    if (is(c.changerates, "Y")) {
        t.field("g1minwage").setFloat(double(minwage));
        t.field("g1lastmineusd").setFloat(c.wagelastmineusd);
        t.field("g1newmin").setFloat(double(newmin));
        t.field("g1usdportion").setFloat(double(usd));
        t.field("g1fixedrtgs").setFloat(c.wagefixedrtgs);
        if (is(c.p7sector, "Tex")) {
            t.field("g1rtgsportion").setFloat(c.wagertgsportion);
        } else if (splitSectorCode(c.p7sector) && is(c.q1flag73, "Y")) {
            // The minimum is split: with 250 and a US$ portion of 100, G1RTGSPORTION gets 150 and
            // G1MINING 100.
            t.field("g1rtgsportion").setFloat(double(b09fourdec(newmin - usd)));
            t.field("g1mining").setFloat(double(usd));
        }
        t.field("g1hortmin").setFloat(double(hortmin));
    }
    t.field("g1necminimum").setFloat(double(newmin));
    t.post();
}

} // namespace qv
