// Code descriptions: the code <-> text tables of the employee screens and the name case.
#include "employees/codedescriptions.h"

#include "common/context.h"
#include "common/cototals.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <initializer_list>

namespace qv {

namespace {

// Translates between stored codes and the words shown for them, working on fields of the shared
// context. The pair lists are written out at the call and searched by textOf or codeOf; nullptr
// means no match, and the calling routine decides what a miss does. The caller must therefore have
// filled the code or text field, and for the routines that touch tables also c2comp and m1number.
// d240title and d127updatenewcase write rows through postRow, which turns a database error into a
// dialog and a false result. The Split Names routines change the names in the context, from where
// d127updatenewcase stores them.
struct Pair {
    const char* code;
    const char* text;
};
using Pairs = std::initializer_list<Pair>;

// The text of the first pair whose code is `code`; nullptr when none.
const char* textOf(Pairs pairs, const QString& code)
{
    // The match is exact, case included. An empty code finds something only where a list holds an
    // empty code, as in d106mstat.
    for (const Pair& p : pairs)
        if (code == QLatin1String(p.code))
            return p.text;
    return nullptr;
}
// The code of the first pair whose text is `text`; nullptr when none.
const char* codeOf(Pairs pairs, const QString& text)
{
    // The pointer returned is to a string literal, so it stays valid after the caller's temporary
    // list is gone.
    for (const Pair& p : pairs)
        if (text == QLatin1String(p.text))
            return p.code;
    return nullptr;
}
QString s(const char* t) { return QString::fromLatin1(t); }

const QString kNormalPaye = QStringLiteral("Normal PAYE");

// Writes the employee's QVMASTER fields, reporting a failed post. False after a failure.
template <typename Fill>
bool postRow(Table& t, Fill fill)
{
    try {
        t.edit();
        fill(t);
        t.post();
        return true;
    } catch (const DbError& e) {
        // edit() itself can fail, and then there is nothing to cancel. When the edit did start,
        // cancel drops the half-filled row so that the next user of the table does not find it
        // still in edit.
        if (t.state() == TableState::Edit || t.state() == TableState::Insert)
            t.cancel();
        dialogs().error(e.message());
        return false;
    }
}

} // namespace

void d100taxind()
{
    Context& c = ctx();
    if (const char* t = textOf({{"E", "Fixed 20% Commission"}, {"D", "Temporary Tax Override"},
                                {"B", "Additional Tax Directive"}, {"C", "Permanent Tax Override"}},
                               c.m1taxind)) {
        c.taxindname = s(t);
    } else {
        c.taxindname = kNormalPaye;
        // The code is replaced together with the text, so that the two agree in the context.
        // Nothing is written to the employee's row here.
        c.m1taxind = QStringLiteral("A");
    }
}

void d101whattaxind()
{
    Context& c = ctx();
    if (const char* code = codeOf({{"B", "Additional Tax Directive"}, {"C", "Permanent Tax Override"},
                                   {"D", "Temporary Tax Override"}, {"E", "Fixed 20% Commission"}},
                                  c.taxindname)) {
        c.m1taxind = s(code);
    } else {
        // "Normal PAYE" is not in the list, so choosing it comes through this branch too, like an
        // empty text.
        c.m1taxind = QStringLiteral("A");
        // taxindname keeps the text that was looked up; d102nsttaxind overwrites it instead.
        c.taxindname2 = kNormalPaye;
    }
}

// Reads the same taxindname as d101whattaxind but does not know "Fixed 20% Commission". With that
// text nsttaxind becomes "A" and taxindname "Normal PAYE", so a later d101whattaxind gives "A"
// where it would have given "E" before. The order of the two calls matters.
void d102nsttaxind()
{
    Context& c = ctx();
    if (const char* code = codeOf({{"B", "Additional Tax Directive"}, {"C", "Permanent Tax Override"},
                                   {"D", "Temporary Tax Override"}},
                                  c.taxindname)) {
        c.nsttaxind = s(code);
    } else {
        c.nsttaxind = QStringLiteral("A");
        c.taxindname = kNormalPaye;
    }
}

void d103etype()
{
    Context& c = ctx();
    // setEmploymentTypeName in currentemployee.cpp holds the same six codes and the same default.
    // A new type has to be added there, here and in d104whattype.
    const char* t = textOf({{"T", "Temporary"}, {"D", "Director"}, {"S", "Seasonal"}, {"C", "Casual"}, {"R", "Contract"},
                            {"N", "Consultant"}},
                           c.p6etype);
    c.etypename = t ? s(t) : QStringLiteral("Permanent");
}

// This list also knows "All" and "Permanent", which d103etype has no pairs for. "Permanent"
// survives the round trip through the default there; "All" becomes "A" and would read back as
// "Permanent".
void d104whattype()
{
    Context& c = ctx();
    if (const char* code = codeOf({{"D", "Director"}, {"T", "Temporary"}, {"S", "Seasonal"}, {"C", "Casual"},
                                   {"N", "Consultant"}, {"R", "Contract"}, {"A", "All"}, {"P", "Permanent"}},
                                  c.etypename))
        c.p6etype = s(code);
}

void d105skilltype()
{
    Context& c = ctx();
    const char* code = codeOf({{"S", "Skilled"}, {"E", "Semi Skilled"}, {"U", "Unskilled"}, {"T", "Skilled Technical"}},
                              c.skillname);
    // c2sw counts only when the text is not in the list: "Semi Skilled" gives "E" in either kind
    // of company, while an empty text gives "S" or "U".
    c.m1skilled = code ? s(code) : (c.c2sw == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("U"));
}

void d108skillname()
{
    Context& c = ctx();
    const QString fallback = c.c2sw == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("U");
    // A code of blanks alone counts as empty, and the letter put in its place is then found in the
    // list. With c2sw "S", a blank code becomes "S" and the text "Skilled". An unknown code "X" is
    // not replaced: m1skilled stays "X" and only skillname gets the letter.
    if (c.m1skilled.trimmed().isEmpty())
        c.m1skilled = fallback;
    const char* t = textOf({{"S", "Skilled"}, {"E", "Semi Skilled"}, {"U", "Unskilled"}, {"T", "Skilled Technical"}},
                           c.m1skilled);
    // A code outside the list leaves the letter of the company's kind (what the screens show then
    // is the screen's own choice).
    c.skillname = t ? s(t) : fallback;
}

void d106mstat()
{
    Context& c = ctx();
    // The empty code has its own pair so that an employee without a status reads "Single"; without
    // it he would fall to "Separated", as "P" and unknown codes do.
    const char* t = textOf({{"S", "Single"}, {"", "Single"}, {"M", "Married"}, {"D", "Divorced"}, {"W", "Widowed"}},
                           c.p6mstat);
    c.mstatname = t ? s(t) : QStringLiteral("Separated");
}

void d107whatstat()
{
    Context& c = ctx();
    // "Separated" must be listed here because the default in this direction is "S". A stored "X"
    // thus comes back as "P" after both routines have run.
    const char* code = codeOf({{"S", "Single"}, {"M", "Married"}, {"D", "Divorced"}, {"W", "Widowed"}, {"P", "Separated"}},
                              c.mstatname);
    c.p6mstat = code ? s(code) : QStringLiteral("S");
}

void d111homecountry()
{
    Context& c = ctx();
    const char* t = textOf({{"Z", "Zambia"}, {"S", "South Africa"}, {"M", "Mozambique"}, {"L", "Malawi"}, {"U", "UK"},
                            {"B", "Botswana"}, {"N", "Other"}},
                           c.p6flag1);
    c.empcountryname = t ? s(t) : QStringLiteral("Zimbabwe");
}

void d117visatype()
{
    Context& c = ctx();
    c.p6visatype = c.residentyn == QLatin1String("Yes") ? QStringLiteral("R") : QStringLiteral("N");
}

void d118resident()
{
    Context& c = ctx();
    // An empty code is filled in as "R". Other codes are left as they are: "X" shows "No" and
    // stays "X" until d117visatype turns the "No" into "N".
    if (c.p6visatype == QLatin1String("R") || c.p6visatype.isEmpty()) {
        c.residentyn = QStringLiteral("Yes");
        c.p6visatype = QStringLiteral("R");
    } else {
        c.residentyn = QStringLiteral("No");
    }
}

void d130language()
{
    Context& c = ctx();
    const char* t = textOf({{"Eng", "English"}, {"Sha", "Shona"}, {"Nde", "Ndebele"}, {"Oth", "Other"}}, c.m1lang);
    // An unknown m1lang is shown as English but keeps its value; it changes to "Eng" only when
    // d131langcode translates the text back.
    c.langname = t ? s(t) : QStringLiteral("English");
}

void d131langcode()
{
    Context& c = ctx();
    const char* code = codeOf({{"Eng", "English"}, {"Sha", "Shona"}, {"Nde", "Ndebele"}, {"Oth", "Other"}}, c.langname);
    c.m1lang = code ? s(code) : QStringLiteral("Eng");
}

void d133kindesc()
{
    Context& c = ctx();
    if (const char* t = textOf({{"O", "Other"}, {"W", "Wife"}, {"H", "Husband"}, {"F", "Father"}, {"M", "Mother"},
                                {"A", "Aunt"}, {"U", "Uncle"}, {"S", "Son"}, {"D", "Daughter"}},
                               c.kincode)) {
        c.kintext = s(t);
    } else {
        c.kintext = QStringLiteral("Wife");
        c.kincode = QStringLiteral("W");
    }
}

void d134kintype()
{
    Context& c = ctx();
    // "Wife" is left out of this list because the else branch already gives "W" for it.
    if (const char* code = codeOf({{"O", "Other"}, {"H", "Husband"}, {"F", "Father"}, {"M", "Mother"}, {"A", "Aunt"},
                                   {"U", "Uncle"}, {"S", "Son"}, {"D", "Daughter"}},
                                  c.kintext)) {
        c.kincode = s(code);
    } else {
        c.kincode = QStringLiteral("W");
        c.kintext = QStringLiteral("Wife");
    }
}

void d140pslipcode()
{
    Context& c = ctx();
    const char* code = codeOf({{"A", "Alphabetic"}, {"B", "Bordered"}, {"C", "Cost Centre"}, {"D", "Dot Matrix"},
                               {"K", "Blank"}, {"L", "Logo"}, {"M", "Mini"}, {"N", "Payroll Analysis"},
                               {"P", "PrePrinted"}, {"R", "Nostra"}, {"T", "Twenty Allowances"}, {"Y", "Small"}},
                              c.pslipname);
    c.p7flag68 = code ? s(code) : QStringLiteral("B");
}

void d141pslipname()
{
    Context& c = ctx();
    // The layout code is settled before the lookup, which uses the result. p7flag52 "Y" forces "T"
    // whatever was stored. Otherwise p7flag122 "E" or "C" turns each code but "Y" into "B": "L"
    // becomes "B". A "T" that is still left goes to "B" only when p7flag52 is exactly "N".
    if (c.p7flag52 == QLatin1String("Y")) {
        c.p7flag68 = QStringLiteral("T");
    } else {
        if ((c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")) && c.p7flag68 != QLatin1String("Y"))
            c.p7flag68 = QStringLiteral("B");
        if (c.p7flag52 == QLatin1String("N") && c.p7flag68 == QLatin1String("T"))
            c.p7flag68 = QStringLiteral("B");
    }
    // Codes "D", "P" and "R", which d140pslipcode can produce, have no pair here and so end as
    // "Bordered" with code "B".
    if (const char* t = textOf({{"A", "Alphabetic"}, {"B", "Bordered"}, {"C", "Cost Centre"}, {"K", "Blank"}, {"L", "Logo"},
                                {"M", "Mini"}, {"N", "Payroll Analysis"}, {"T", "Twenty Allowances"}, {"Y", "Small"}},
                               c.p7flag68)) {
        c.pslipname = s(t);
    } else {
        c.pslipname = QStringLiteral("Bordered");
        c.p7flag68 = QStringLiteral("B");
    }
}

void d231reasonname()
{
    Context& c = ctx();
    if (c.m1whyleft.isEmpty())
        c.m1whyleft = QStringLiteral("R");
    // A code outside the list leaves reasontext untouched, so a caller that needs a definite text
    // must set one first, as d230reason does.
    if (const char* t = textOf({{"E", "Emigrating"}, {"M", "Retirement"}, {"D", "Death"}, {"F", "Fired"}, {"B", "Bad Health"},
                                {"S", "Suspension"}, {"T", "Transfer"}, {"R", "Resignation"}},
                               c.m1whyleft))
        c.reasontext = s(t);
}

void d233whatreason()
{
    Context& c = ctx();
    if (const char* code = codeOf({{"E", "Emigrating"}, {"T", "Transfer"}, {"M", "Retirement"}, {"D", "Death"},
                                   {"F", "Fired"}, {"B", "Bad Health"}, {"S", "Suspension"}, {"R", "Resignation"}},
                                  c.reasontext))
        c.m1whyleft = s(code);
}

void d230reason()
{
    Context& c = ctx();
    // Set before the lookup because d231reasonname may leave it alone: a stored "X" then reads
    // "Resignation" while m1whyleft stays "X".
    c.reasontext = QStringLiteral("Resignation");
    Table& m = dm().qvmastertbl.ensureOpen();
    c.m1whyleft = m.isEmpty() ? QString() : m.field("m1whyleft").asString();
    d231reasonname();
}

bool d240title()
{
    Context& c = ctx();
    // kindletter is a shared context field used here as the "something changed" mark. Other
    // routines, such as the master load, set it too, so it has to be reset first.
    c.kindletter = QStringLiteral("N");
    // The sex is put in upper case before the title is chosen, since the tests below know only "M"
    // and "F". For example "f" with p6mstat "M" and title "Miss" becomes "F" and "Mrs", and both
    // fields are written.
    if (c.m1sex == QLatin1String("m") || c.m1sex == QLatin1String("f")) {
        c.m1sex = c.m1sex.toUpper();
        c.kindletter = QStringLiteral("Y");
    }
    // Stays empty for a sex other than "M" or "F", and the title is then left alone.
    QString wanted;
    if (c.m1sex == QLatin1String("M"))
        wanted = QStringLiteral("Mr");
    else if (c.m1sex == QLatin1String("F"))
        wanted = c.p6mstat == QLatin1String("S") ? QStringLiteral("Miss") : QStringLiteral("Mrs");
    if (!wanted.isEmpty() && c.m1title != wanted) {
        c.m1title = wanted;
        c.kindletter = QStringLiteral("Y");
    }
    if (c.kindletter != QLatin1String("Y"))
        return true;
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive))
        return true;   // nothing on file to write to
    return postRow(m, [&](Table& t) {
        t.field("m1title").setString(c.m1title);
        t.field("m1sex").setString(c.m1sex);
    });
}

void d113anytransfers()
{
    Context& c = ctx();
    // viewperiod and c7ppt are set before the totals are read and are not put back afterwards.
    c.viewperiod = c.c2period;
    c.c7ppt = QStringLiteral("999");
    a315readcotots();
    // Only a "B" with c7bank at zero is changed, and c7ecoqty is tested first: with c7ecoqty 2 and
    // c7textaqty 3 the switch becomes "E", with 0 and 3 it becomes "Z".
    if (c.p7flag83 == QLatin1String("B") && c.c7bank == 0) {
        if (c.c7ecoqty > 0)
            c.p7flag83 = QStringLiteral("E");
        else if (c.c7textaqty > 0)
            c.p7flag83 = QStringLiteral("Z");
        else
            c.p7flag83 = QStringLiteral("A");
    }
}

QString surnameCase(const QString& text)
{
    QString out = text.toLower();
    if (out.isEmpty())
        return out;
    out[0] = out[0].toUpper();
    // From the third character on, a character after a run of blanks starts a word; a run that
    // begins at the second character (a one-letter first word) does not.
    int runStart = -1;
    // Only blanks separate words. "VAN DER MERWE" becomes "Van Der Merwe", "O BRIEN" becomes "O
    // brien" because its run starts at index 1, and "SMITH-JONES" becomes "Smith-jones".
    for (int i = 1; i < out.size(); ++i) {
        if (out[i] == QLatin1Char(' ')) {
            if (runStart < 0)
                runStart = i;
            continue;
        }
        if (runStart >= 0 && i >= 2 && runStart != 1)
            out[i] = out[i].toUpper();
        runStart = -1;
    }
    return out;
}

// Later words stay in lower case: "MARY ANN" becomes "Mary ann".
QString firstLetterCase(const QString& text)
{
    QString out = text.toLower();
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

void d121lowercase()
{
    Context& c = ctx();
    c.casesurname = surnameCase(c.casesurname);
    c.casefirst = firstLetterCase(c.casefirst);
    c.casethird = firstLetterCase(c.p6exemployer);
}

void d122splitnames()
{
    Context& c = ctx();
    // A reference, not a copy: casesurname must be assigned last, because casefirst is still cut
    // out of it.
    const QString& all = c.casesurname;
    int i = 0;
    while (i < all.size() && all[i] == QLatin1Char(' '))
        ++i;
    const int wordStart = i;
    while (i < all.size() && all[i] != QLatin1Char(' '))
        ++i;
    const QString word = all.mid(wordStart, i - wordStart);
    while (i < all.size() && all[i] == QLatin1Char(' '))
        ++i;
    // With a single word nothing follows, and casefirst keeps its earlier value. For "  MOYO  JOHN
    // PETER" the word runs from index 2 to 5, i stops at 8, and casefirst becomes "JOHN PETER".
    if (i < all.size())
        c.casefirst = all.mid(i);
    c.casesurname = word;
}

QString d123firstletter(const QString& text) { return text.toLower(); }

bool d127updatenewcase()
{
    Context& c = ctx();
    Table& p = dm().qvpmastertbl.ensureOpen();
    if (p.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, c.m1ppt, c.m1number})) {
        if (!postRow(p, [&](Table& t) {
                t.field("p5name").setString(c.casesurname);
                t.field("p5firstname").setString(c.casefirst);
            }))
            return false;
        p.close();
        p.open();
    }
    // The personal row is a detail of the employee's QVMASTER row.
    Table& m = dm().qvmastertbl.ensureOpen();
    // Without a master row the personal row is left alone, and this still counts as success, as
    // does a missing pay-master or personal row.
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}))
        return true;
    Table& per = dm().qvpersonaltbl.ensureOpen();
    if (per.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number})) {
        static const char* const kFields[] = {"p6spouse", "p6addr1", "p6addr2", "p6addr3", "p6addr4"};
        // Each column is read and written back within the same edit, so these lines do not pass
        // through the context.
        if (!postRow(per, [&](Table& t) {
                for (const char* f : kFields)
                    t.field(f).setString(d123firstletter(t.field(f).asString()));
            }))
            return false;
        per.close();
        per.open();
    }
    return true;
}

void d124firstinitial()
{
    Context& c = ctx();
    c.m1inits = c.m1first.left(1);
}

} // namespace qv
