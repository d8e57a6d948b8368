// Code descriptions: the code <-> text tables of the employee screens, the payslip layout, the
// name case of the Split Names screen, the title written from sex and marital status and the
// payment-transfer switch, on a real company database with a second company beside it.
#include "employees/codedescriptions.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>
#include <functional>

using emptest::EmployeeTest;
using namespace qv;

namespace {

// ---- code -> text and back ------------------------------------------------------------------

struct MapCase {
    // The key looked up by mapperOf, which turns it into the fields and routines to test.
    const char* routine;
    const char* code;      // code given (to the code -> text routine)
    const char* text;      // text expected
    const char* codeAfter; // code left by the code -> text routine
    const char* back;      // code the text -> code routine gives for `text`
};

// Joins one code field and its text field, as pointers to Context members, with the routines that
// convert between them, so that one test body serves the whole table of cases.
struct Mapper {
    QString Context::*code;
    QString Context::*text;
    std::function<void()> toText;
    std::function<void()> toCode;
};

// The name "country" has no test of its own and reaches the last return. A new mapping therefore
// needs its own line above that return, or its cases would run against the country fields.
Mapper mapperOf(const QString& name)
{
    if (name == "taxind") return {&Context::m1taxind, &Context::taxindname, d100taxind, d101whattaxind};
    if (name == "etype") return {&Context::p6etype, &Context::etypename, d103etype, d104whattype};
    if (name == "skill") return {&Context::m1skilled, &Context::skillname, d108skillname, d105skilltype};
    if (name == "mstat") return {&Context::p6mstat, &Context::mstatname, d106mstat, d107whatstat};
    if (name == "resident") return {&Context::p6visatype, &Context::residentyn, d118resident, d117visatype};
    if (name == "lang") return {&Context::m1lang, &Context::langname, d130language, d131langcode};
    if (name == "kin") return {&Context::kincode, &Context::kintext, d133kindesc, d134kintype};
    if (name == "reason") return {&Context::m1whyleft, &Context::reasontext, d231reasonname, d233whatreason};
    // Countries are only shown, not read back. The nullptr makes an empty std::function, which the
    // test asks about before calling it.
    return {&Context::p6flag1, &Context::empcountryname, d111homecountry, nullptr};
}

// These cases need no database, as the routines work on the context alone. The context is shared,
// so it is reset before and after; the company is a salaries one because a blank skill code
// depends on that.
class CodeTexts : public ::testing::TestWithParam<MapCase> {
protected:
    void SetUp() override { resetContext(); ctx().c2sw = QStringLiteral("S"); }
    void TearDown() override { resetContext(); }
};

// First the code is turned into its text, then that text back into a code. The two codes may
// differ: type Q shows as Permanent and stays Q, but Permanent is stored again as P.
TEST_P(CodeTexts, ShownAndStoredAgain)
{
    const MapCase& m = GetParam();
    Mapper f = mapperOf(QString::fromLatin1(m.routine));
    Context& c = ctx();
    c.*f.code = QString::fromLatin1(m.code);
    f.toText();
    EXPECT_EQ(c.*f.text, QString::fromLatin1(m.text)) << m.routine << " " << m.code;
    // Some routines also correct the code they were given: tax indicator X shows as Normal PAYE
    // and becomes A, while marital status Z shows as Separated and stays Z.
    EXPECT_EQ(c.*f.code, QString::fromLatin1(m.codeAfter)) << m.routine << " " << m.code;
    if (f.toCode) {
        // A code outside the tables, so that a reverse routine which writes nothing cannot pass on
        // the value left from the first half.
        c.*f.code = QStringLiteral("?");
        f.toCode();
        EXPECT_EQ(c.*f.code, QString::fromLatin1(m.back)) << m.routine << " " << m.text;
    }
}

// The fields are routine, code, text, code after showing and code read back. Blank or unknown
// codes are the cases to watch: language xx shows as English and is kept, but reads back as Eng,
// while a blank marital status stays blank and reads back as S. For the country the last field is
// not checked.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeTexts,
    ::testing::Values(
        MapCase{"taxind", "C", "Permanent Tax Override", "C", "C"}, MapCase{"taxind", "E", "Fixed 20% Commission", "E", "E"},
        MapCase{"taxind", "X", "Normal PAYE", "A", "A"}, MapCase{"taxind", "", "Normal PAYE", "A", "A"},
        MapCase{"etype", "S", "Seasonal", "S", "S"}, MapCase{"etype", "N", "Consultant", "N", "N"},
        MapCase{"etype", "R", "Contract", "R", "R"}, MapCase{"etype", "Q", "Permanent", "Q", "P"},
        MapCase{"skill", "E", "Semi Skilled", "E", "E"}, MapCase{"skill", "T", "Skilled Technical", "T", "T"},
        MapCase{"skill", " ", "Skilled", "S", "S"},   // salaries company: blank is skilled
        MapCase{"mstat", "", "Single", "", "S"}, MapCase{"mstat", "W", "Widowed", "W", "W"},
        MapCase{"mstat", "P", "Separated", "P", "P"}, MapCase{"mstat", "Z", "Separated", "Z", "P"},
        MapCase{"resident", "", "Yes", "R", "R"}, MapCase{"resident", "N", "No", "N", "N"},
        MapCase{"lang", "Nde", "Ndebele", "Nde", "Nde"}, MapCase{"lang", "xx", "English", "xx", "Eng"},
        MapCase{"kin", "U", "Uncle", "U", "U"}, MapCase{"kin", "Q", "Wife", "W", "W"},
        MapCase{"reason", "T", "Transfer", "T", "T"}, MapCase{"reason", "", "Resignation", "R", "R"},
        MapCase{"reason", "M", "Retirement", "M", "M"}, MapCase{"country", "L", "Malawi", "L", ""},
        MapCase{"country", "", "Zimbabwe", "", ""}));

// There are two rules for a text outside the list. Employment type and leaving reason keep the
// code they had, while tax indicator, skill and kin fall back to a default code.
TEST(CodeTextsOther, UnknownTextsFallToTheirRule)
{
    resetContext();
    Context& c = ctx();
    c.p6etype = QStringLiteral("D");
    c.etypename = QStringLiteral("Nothing");
    d104whattype();
    EXPECT_EQ(c.p6etype, "D");   // unknown type text: code unchanged
    // "All" is a text the type routine knows although the table of cases above has no code for it.
    c.etypename = QStringLiteral("All");
    d104whattype();
    EXPECT_EQ(c.p6etype, "A");
    c.m1whyleft = QStringLiteral("F");
    c.reasontext = QStringLiteral("Nothing");
    d233whatreason();
    EXPECT_EQ(c.m1whyleft, "F");
    c.reasontext = QStringLiteral("Kept");
    c.m1whyleft = QStringLiteral("Q");   // a code outside the list leaves the text as it was
    d231reasonname();
    EXPECT_EQ(c.reasontext, "Kept");
    // An unknown tax text gives A. This routine puts the corrected name into taxindname2, whereas
    // the second-currency routine below corrects taxindname itself.
    c.taxindname = QStringLiteral("Odd");
    d101whattaxind();
    EXPECT_EQ(c.m1taxind, "A");
    EXPECT_EQ(c.taxindname2, "Normal PAYE");
    // The same text is valid for the main indicator, where it gives E, but here it counts as
    // unknown and falls to A.
    c.taxindname = QStringLiteral("Fixed 20% Commission");   // not a second-currency indicator
    d102nsttaxind();
    EXPECT_EQ(c.nsttaxind, "A");
    EXPECT_EQ(c.taxindname, "Normal PAYE");
    c.taxindname = QStringLiteral("Temporary Tax Override");
    d102nsttaxind();
    EXPECT_EQ(c.nsttaxind, "D");
    // The kin routine replaces both halves, so that an unknown text does not stay beside the
    // default code W.
    c.kintext = QStringLiteral("Cousin");
    d134kintype();
    EXPECT_EQ(c.kincode, "W");
    EXPECT_EQ(c.kintext, "Wife");
    // The default skill depends on the company kind: U in a wages company, where a salaries
    // company has S. The blank code below follows the same rule.
    c.c2sw = QStringLiteral("W");
    c.skillname = QStringLiteral("Odd");
    d105skilltype();
    EXPECT_EQ(c.m1skilled, "U");   // wages company
    c.m1skilled.clear();
    d108skillname();
    EXPECT_EQ(c.skillname, "Unskilled");
    // The text is compared with its case, so "yes" is not "Yes" and gives N.
    c.residentyn = QStringLiteral("yes");
    d117visatype();
    EXPECT_EQ(c.p6visatype, "N");
    c.m1first = QStringLiteral("Tendai");
    d124firstinitial();
    EXPECT_EQ(c.m1inits, "T");
    // An empty first name must clear the initial rather than leave the T of the call before.
    c.m1first.clear();
    d124firstinitial();
    EXPECT_EQ(c.m1inits, "");
    resetContext();
}

// ---- payslip layouts -------------------------------------------------------------------------

TEST(PayslipLayouts, NamesAndCodes)
{
    // Showing a layout name also settles the code. With flag52 and mode both N, the codes D, P and
    // T become Bordered with code B while L stays; with flag52 Y, code M becomes Twenty Allowances
    // with code T.
    struct Case {
        const char* flag52;
        const char* mode;
        const char* code;
        const char* name;
        const char* codeAfter;
    } cases[] = {{"N", "N", "D", "Bordered", "B"},       {"N", "N", "P", "Bordered", "B"},
                 {"N", "N", "L", "Logo", "L"},           {"N", "N", "T", "Bordered", "B"},
                 {"Y", "N", "M", "Twenty Allowances", "T"}, {"", "E", "Y", "Small", "Y"},
                 {"", "C", "A", "Bordered", "B"},        {"", "N", "K", "Blank", "K"},
                 {"", "N", "N", "Payroll Analysis", "N"}};
    for (const Case& k : cases) {
        // A fresh context for each case, so that no flag or layout name of the previous one takes
        // part.
        resetContext();
        Context& c = ctx();
        c.p7flag52 = QString::fromLatin1(k.flag52);
        c.p7flag122 = QString::fromLatin1(k.mode);
        c.p7flag68 = QString::fromLatin1(k.code);
        d141pslipname();
        EXPECT_EQ(c.pslipname, QString::fromLatin1(k.name)) << k.code;
        EXPECT_EQ(c.p7flag68, QString::fromLatin1(k.codeAfter)) << k.code;
    }
    struct Back {
        const char* name;
        const char* code;
    } backs[] = {{"Dot Matrix", "D"}, {"PrePrinted", "P"}, {"Nostra", "R"}, {"Small", "Y"}, {"Cost Centre", "C"}, {"Nothing", "B"}};
    // The context is not reset between these names. The last one, "Nothing", therefore starts with
    // the C of Cost Centre and must replace it with the default B.
    for (const Back& b : backs) {
        ctx().pslipname = QString::fromLatin1(b.name);
        d140pslipcode();
        EXPECT_EQ(ctx().p7flag68, QString::fromLatin1(b.code)) << b.name;
    }
    resetContext();
}

// ---- name case -------------------------------------------------------------------------------

TEST(NameCase, SurnamesFirstNamesAndJobTitle)
{
    // A surname gets a capital after each blank, not after an apostrophe: "o'neil mc donald"
    // becomes "O'neil Mc Donald". A first word of one letter is the exception, as "D SILVA"
    // becomes "D silva". First names and job title get one capital at the start only. Runs of
    // blanks are kept.
    struct Case {
        const char* surname;
        const char* first;
        const char* job;
        const char* surnameAfter;
        const char* firstAfter;
        const char* jobAfter;
    } cases[] = {{"VAN  DER MERWE", "JOHN PETER", "CLERK OF WORKS", "Van  Der Merwe", "John peter", "Clerk of works"},
                 {"D SILVA", "", "", "D silva", "", ""},
                 {"d  silva", "a", "", "D  silva", "A", ""},
                 {"MOYO", "tendai", "x", "Moyo", "Tendai", "X"},
                 {"o'neil mc donald", "", "", "O'neil Mc Donald", "", ""},
                 {"", "", "", "", "", ""}};
    for (const Case& k : cases) {
        resetContext();
        Context& c = ctx();
        c.casesurname = QString::fromLatin1(k.surname);
        c.casefirst = QString::fromLatin1(k.first);
        // The job title is read from p6exemployer but comes back in casethird, while surname and
        // first names are changed in place.
        c.p6exemployer = QString::fromLatin1(k.job);
        d121lowercase();
        EXPECT_EQ(c.casesurname, QString::fromLatin1(k.surnameAfter)) << k.surname;
        EXPECT_EQ(c.casefirst, QString::fromLatin1(k.firstAfter)) << k.first;
        EXPECT_EQ(c.casethird, QString::fromLatin1(k.jobAfter)) << k.job;
    }
    resetContext();
}

TEST(NameCase, SplitAtTheFirstBlank)
{
    // Leading blanks go first, then the text is cut at the first blank and the blanks after the
    // cut are dropped. So "  Moyo  Tendai  " gives "Moyo" and "Tendai  ", the trailing blanks
    // kept.
    struct Case {
        const char* surname;
        const char* surnameAfter;
        const char* firstAfter;   // first names start as "Kept"
    } cases[] = {{"Moyo Tendai Blessing", "Moyo", "Tendai Blessing"},
                 {"Moyo", "Moyo", "Kept"},
                 {"Moyo   ", "Moyo", "Kept"},
                 {"  Moyo  Tendai  ", "Moyo", "Tendai  "},
                 {"", "", "Kept"}};
    for (const Case& k : cases) {
        resetContext();
        Context& c = ctx();
        c.casesurname = QString::fromLatin1(k.surname);
        // A marker that shows when the routine leaves the first names alone, which it does when
        // only blanks or nothing follow the surname.
        c.casefirst = QStringLiteral("Kept");
        d122splitnames();
        EXPECT_EQ(c.casesurname, QString::fromLatin1(k.surnameAfter)) << k.surname;
        EXPECT_EQ(c.casefirst, QString::fromLatin1(k.firstAfter)) << k.surname;
    }
    resetContext();
}

// ---- on the database -------------------------------------------------------------------------

class CodeDescriptionRows : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        // The same number exists in both companies, with the same sex and title, so that only the
        // company tells the rows apart.
        addEmployee(QStringLiteral("ABC"), QStringLiteral("   10"), {{"M1SEX", "F"}, {"M1TITLE", "Miss"}, {"M1WHYLEFT", "B"}});
        addEmployee(QStringLiteral("XYZ"), QStringLiteral("   10"), {{"M1SEX", "F"}, {"M1TITLE", "Miss"}});
        // Taken after the inserts and before a routine runs; the tests compare with it to show
        // that the other company's row did not change.
        other = masterRow(QStringLiteral("XYZ"), QStringLiteral("   10"));
        ctx().m1number = QStringLiteral("   10");
        ctx().m1ppt = QStringLiteral("  1");
    }
    QStringList other;
};

TEST_F(CodeDescriptionRows, TitleFromSexAndMaritalStatus)
{
    // Sex F gives Mrs when married and Miss when single, and sex M gives Mr. A write happens only
    // if title or sex changes: "m" with Mr is written because the sex becomes a capital M, F
    // single with Miss is not. An unknown sex X leaves the title as it is.
    struct Case {
        const char* sex;
        const char* mstat;
        const char* title;
        const char* titleAfter;
        const char* sexAfter;
        const char* written;   // kindletter
    } cases[] = {{"F", "M", "Miss", "Mrs", "F", "Y"}, {"F", "S", "Mrs", "Miss", "F", "Y"}, {"M", "S", "Dr", "Mr", "M", "Y"},
                 {"m", "S", "Mr", "Mr", "M", "Y"},    {"F", "S", "Miss", "Miss", "F", "N"}, {"X", "M", "Dr", "Dr", "X", "N"}};
    for (const Case& k : cases) {
        Context& c = ctx();
        // Values no case produces, so the row itself shows whether the routine wrote to it. The
        // table is then closed so that it does not go on with rows fetched before this direct
        // update.
        exec(QStringLiteral("update QVMASTER set M1TITLE = 'Old', M1SEX = 'Q' where M1COMP = 'ABC'"));
        dm().qvmastertbl.close();
        c.m1sex = QString::fromLatin1(k.sex);
        c.p6mstat = QString::fromLatin1(k.mstat);
        c.m1title = QString::fromLatin1(k.title);
        ASSERT_TRUE(d240title());
        EXPECT_EQ(c.m1title, QString::fromLatin1(k.titleAfter)) << k.sex << k.mstat << k.title;
        EXPECT_EQ(c.kindletter, QString::fromLatin1(k.written));
        const bool written = QString::fromLatin1(k.written) == "Y";
        // In the unwritten cases the row keeps Old although the context says Miss or Dr: the
        // decision compares the context before and after, not the context with the row.
        EXPECT_EQ(masterText("M1TITLE", "ABC", "   10"), written ? QString::fromLatin1(k.titleAfter) : QStringLiteral("Old"));
        EXPECT_EQ(masterText("M1SEX", "ABC", "   10"), written ? QString::fromLatin1(k.sexAfter) : QStringLiteral("Q"));
    }
    EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("   10")), other);
}

TEST_F(CodeDescriptionRows, ReasonOfTheRowTheTableStandsOn)
{
    // The reason is taken from the row the table stands on. The test puts no code in the context,
    // so the B checked below must have been loaded from this row.
    dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {QStringLiteral("ABC"), QStringLiteral("   10")});
    d230reason();
    EXPECT_EQ(ctx().m1whyleft, "B");
    EXPECT_EQ(ctx().reasontext, "Bad Health");
}

TEST_F(CodeDescriptionRows, NewCaseWrittenToPayMasterAndPersonalRows)
{
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "ABC"}, {"P5PPT", "  1"}, {"P5NUMBER", "   10"}, {"P5NAME", "MOYO"}});
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", "XYZ"}, {"P5PPT", "  1"}, {"P5NUMBER", "   10"}, {"P5NAME", "MOYO"}});
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "   10"}, {"P6SPOUSE", "RUTH MOYO"},
                                              {"P6ADDR1", "12 SAMORA MACHEL AVE"}, {"P6ADDR4", "HARARE"}});
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "XYZ"}, {"P6NUMBER", "   10"}, {"P6SPOUSE", "RUTH MOYO"}});
    // Only the new names are handed over in the context; the spouse and address texts are
    // converted from what the personal row holds.
    ctx().casesurname = QStringLiteral("Moyo");
    ctx().casefirst = QStringLiteral("Tendai Blessing");
    ASSERT_TRUE(d127updatenewcase());
    EXPECT_EQ(scalar("select P5FIRSTNAME from QVPMASTER where P5COMP = 'ABC'").toString().trimmed(), "Tendai Blessing");
    EXPECT_EQ(scalar("select P5NAME from QVPMASTER where P5COMP = 'ABC'").toString().trimmed(), "Moyo");
    EXPECT_EQ(scalar("select P5NAME from QVPMASTER where P5COMP = 'XYZ'").toString().trimmed(), "MOYO");
    // Unlike the names, the personal texts are stored wholly in lower case, without a capital at
    // the start.
    EXPECT_EQ(scalar("select P6SPOUSE from QVPERSONAL where P6COMP = 'ABC'").toString().trimmed(), "ruth moyo");
    EXPECT_EQ(scalar("select P6ADDR1 from QVPERSONAL where P6COMP = 'ABC'").toString().trimmed(), "12 samora machel ave");
    EXPECT_EQ(scalar("select P6ADDR4 from QVPERSONAL where P6COMP = 'ABC'").toString().trimmed(), "harare");
    EXPECT_EQ(scalar("select P6SPOUSE from QVPERSONAL where P6COMP = 'XYZ'").toString().trimmed(), "RUTH MOYO");
    EXPECT_EQ(masterRow(QStringLiteral("XYZ"), QStringLiteral("   10")), other);
}

TEST_F(CodeDescriptionRows, TransferSwitchFromThePeriodTotals)
{
    // Only switch B is looked at again. With a bank count it stays B; without one it becomes E if
    // there are EcoCash payments, else Z if there are Texta payments, else A. So bank 0, eco 3,
    // texta 2 gives E. Switch A stays A even with eco 3.
    struct Case {
        const char* flag;
        int bank, eco, texta;
        const char* after;
    } cases[] = {{"B", 0, 3, 2, "E"}, {"B", 0, 0, 2, "Z"}, {"B", 0, 0, 0, "A"}, {"B", 4, 3, 0, "B"}, {"A", 0, 3, 0, "A"}};
    Context& c = ctx();
    c.c2period = 3;
    c.viewyear = 2024;
    addTotals(2024, 3, QString());
    // The same period also exists for the other company, so the totals have to be chosen by
    // company as well as by year and period.
    addTotals(2024, 3, QString(), QStringLiteral("999"), QStringLiteral("XYZ"));
    for (const Case& k : cases) {
        setTotals(2024, 3, QStringLiteral("c7bank = ?, c7ecoqty = ?, c7textaqty = ?"), {k.bank, k.eco, k.texta});
        // Closed so that the next read fetches the counts just set, not those of the previous
        // case.
        dm().qvcototstbl.close();
        c.p7flag83 = QString::fromLatin1(k.flag);
        d113anytransfers();
        EXPECT_EQ(c.p7flag83, QString::fromLatin1(k.after)) << k.flag << k.bank << k.eco << k.texta;
        // The test sets c2period and not viewperiod, so the routine itself must have moved the
        // viewed period to 3.
        EXPECT_EQ(c.viewperiod, 3);
    }
}

} // namespace
