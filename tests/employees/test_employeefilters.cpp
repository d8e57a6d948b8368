// Employee filters: the exact texts for each staff scope, the company condition, and that the
// filters narrow the tables as they say.
#include "employees/employeefilters.h"
#include "employeerows.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"

using namespace qv;

namespace {

// Sets the context that the filter texts are built from. With these values the viewed year is the
// current tax year, the leaver window starts after day 120, and absentees are left out. Each test
// changes what it needs, so a new default here changes the expected texts below.
class Filters : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        Context& c = ctx();
        // The two years are set apart in the context because they act apart: the day of
        // p7lastendday is used when the viewed year is the tax year, and day 0 when it lies before
        // it.
        c.c2taxyear = c.viewyear = 2025;
        c.p7lastendday = QStringLiteral("30/04/2025");   // day 120
        // N keeps out the extra clause for the leavers of a period range, tested on its own below.
        c.c3finalfds = QStringLiteral("N");
        // N asks for (m1absent = 'N'), Y adds no absentee condition, and X, used further down,
        // asks for the absentees alone.
        c.absentmode = QStringLiteral("N");
        c.fromperiod = 1;
        c.toperiod = 1;
    }
    // Counts what the current filter lets through. The table is opened first if need be, since
    // setting a filter doesn't need an open table but counting does.
    int rows(Table& t)
    {
        t.ensureOpen();
        return t.recordCount();
    }
};

// The inputs that shape the master filter, and the whole text expected from them. The tax year
// stays at 2025, so viewyear alone decides whether a past year is viewed.
struct MasterCase {
    const char* scope;
    int viewyear;
    const char* absentmode;
    const char* text;
};

// Filters is already a test class, so the parameter comes in through WithParamInterface.
// TestWithParam would bring in a second Test base.
class MasterTexts : public Filters, public ::testing::WithParamInterface<MasterCase> {};

// The same text must be in three places: filtertext, the filter of the table, and
// lastmasterfilter. It is compared letter for letter, down to the missing blank in "2025)or", so
// tidying the spaces in the builder fails these rows.
TEST_P(MasterTexts, OfTheYearToDateFilter)
{
    const MasterCase& mc = GetParam();
    Context& c = ctx();
    c.staffscope = QString::fromLatin1(mc.scope);
    c.viewyear = mc.viewyear;
    c.absentmode = QString::fromLatin1(mc.absentmode);
    e29filterytdmaster();
    EXPECT_EQ(c.filtertext, QString::fromLatin1(mc.text));
    EXPECT_EQ(dm().qvmastertbl.filter(), c.filtertext);
    EXPECT_EQ(c.lastmasterfilter, c.filtertext);
}

// The window keeps those with no end year, those who left in a later year and those who left in
// the viewed year after the given day. With day 120, a leaver of day 130 stays and one of day 100
// drops out. Scopes P and Y give day 0 here, which keeps each leaver with a day above 0. Scopes A
// and U have no window.
INSTANTIATE_TEST_SUITE_P(
    Table, MasterTexts,
    ::testing::Values(
        MasterCase{"C", 2025, "N",
                   "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2025)or ((m1endyr = 2025) and (m1enddm > 120))) "
                   "and (m1absent = 'N')) and (m1comp = 'ABC')"},
        // a viewed year before the current tax year keeps every leaver of that year (day 0)
        MasterCase{"C", 2024, "Y",
                   "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2024)or ((m1endyr = 2024) and (m1enddm > 0)))"
                   ") and (m1comp = 'ABC')"},
        MasterCase{"P", 2025, "Y",
                   "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2025)or ((m1endyr = 2025) and (m1enddm > 0)))"
                   ") and (m1comp = 'ABC')"},
        MasterCase{"Y", 2025, "Y",
                   "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2025)or ((m1endyr = 2025) and (m1enddm > 0)))"
                   ") and (m1comp = 'ABC')"},
        MasterCase{"A", 2025, "N", "((m1number <> '99999') and (m1absent = 'N')) and (m1comp = 'ABC')"},
        MasterCase{"U", 2025, "Y", "((m1number <> '99999')) and (m1comp = 'ABC')"}));

// Scope P is set first to show that e28filtercurrentmaster replaces the caller's scope. Under P
// the day would be 0, and the text has 120.
TEST_F(Filters, CurrentMasterSetsScopeC)
{
    ctx().staffscope = QStringLiteral("P");
    e28filtercurrentmaster();
    EXPECT_EQ(ctx().staffscope, "C");
    EXPECT_EQ(ctx().filtertext,
              "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2025)or ((m1endyr = 2025) and (m1enddm > 120))) and "
              "(m1absent = 'N')) and (m1comp = 'ABC')");
}

TEST_F(Filters, AllMasterAndQuotedCompany)
{
    e27filterallmaster();
    EXPECT_EQ(ctx().filtertext, "((m1number <> '99999')) and (m1comp = 'ABC')");
    // The quote in the company code is doubled, as SQL asks inside a text. A single one would end
    // the text after A and break the filter.
    ctx().c2comp = QStringLiteral("A'B");
    e27filterallmaster();
    EXPECT_EQ(ctx().filtertext, "((m1number <> '99999')) and (m1comp = 'A''B')");
}

// Scope Y counts from the end of the period before the range. For period 3 that is
// periodendday[2], so those who left during period 3 are still in the list.
TEST_F(Filters, YearScopeTakesTheDayBeforeTheRange)
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("Y");
    c.fromperiod = 3;
    c.periodendday[2] = QStringLiteral("29/02/2025");   // not a date: a conversion error
    // 2025 has no 29 February, and the error reaches the caller. Nothing is put in its place,
    // unlike for the empty end day below.
    EXPECT_THROW(e29filterytdmaster(), std::exception);
    c.periodendday[2] = QStringLiteral("28/02/2025");   // day 59
    e29filterytdmaster();
    // Looks for the day clause alone, 31 + 28 = 59, as the rest of the text is covered by the
    // table above.
    EXPECT_NE(c.filtertext.indexOf(QStringLiteral("(m1enddm > 59)")), -1) << c.filtertext.toStdString();
    c.periodendday[2].clear();   // an empty end day gives day 0
    e29filterytdmaster();
    EXPECT_NE(c.filtertext.indexOf(QStringLiteral("(m1enddm > 0)")), -1);
}

// With c3finalfds Y and c3zfinalfds R the window gets one more clause, for leavers up to the end
// of the range. Periods 2 to 3 give day 31 from periodendday[1] and day 90 from periodendday[3].
// The entry between them is left unset because neither limit uses it.
TEST_F(Filters, FinalRunRangeAddsTheLeaversOfTheRange)
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("Y");
    c.c3finalfds = QStringLiteral("Y");
    c.c3zfinalfds = QStringLiteral("R");
    c.fromperiod = 2;
    c.toperiod = 3;
    c.periodendday[1] = QStringLiteral("31/01/2025");
    c.periodendday[3] = QStringLiteral("31/03/2025");
    // Y leaves the absentee condition out, so the expected text holds the window alone.
    c.absentmode = QStringLiteral("Y");
    e29filterytdmaster();
    EXPECT_EQ(c.filtertext, "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2025)or ((m1endyr = 2025) and "
                            "(m1enddm > 31))or ((m1endyr = 2025) and (m1enddm <= 90)))) and (m1comp = 'ABC')");
}

// Scope and expected text for the pay-master rows. The years and the last end day stay as the
// fixture sets them.
struct PmasterCase {
    const char* scope;
    const char* text;
};

class PmasterTexts : public Filters, public ::testing::WithParamInterface<PmasterCase> {};

// Unlike the master filter, filtertext here carries no company condition. That is added when the
// filter is put on the table, around the whole text in brackets.
TEST_P(PmasterTexts, OfTheYearToDateFilter)
{
    Context& c = ctx();
    c.staffscope = QString::fromLatin1(GetParam().scope);
    // With N the filter is checked on qvpmastertbl. e21endpmaster sets P, and its filter is
    // checked on qvpmasterptbl.
    c.p7flag1 = QStringLiteral("N");
    e23filterytdpmaster();
    EXPECT_EQ(c.filtertext, QString::fromLatin1(GetParam().text));
    // applied with the company condition appended
    EXPECT_EQ(dm().qvpmastertbl.filter(), QStringLiteral("(") + c.filtertext + QStringLiteral(") and (p5comp = 'ABC')"));
}

// Scope U differs from the master side: there it sets no end condition, here it asks for an end
// year other than 0. T asks for the end year 2025, and C and P build the same window as on the
// master rows. There is no absentee condition although absentmode is N. The blank at the end
// belongs to the text.
INSTANTIATE_TEST_SUITE_P(
    Table, PmasterTexts,
    ::testing::Values(
        PmasterCase{"U", "(((p5endyr <> 0))) and (p5number <> '99999') "},
        PmasterCase{"T", "(((p5endyr = 2025)) or ((p5endyr = 2025) and (p5enddm > 0))) and (p5number <> '99999') "},
        PmasterCase{"C", "(((p5endyr = 0) or (p5endyr > 2025)) or ((p5endyr = 2025) and (p5enddm > 120))) and (p5number <> "
                         "'99999') "},
        PmasterCase{"P", "(((p5endyr = 0) or (p5endyr > 2025)) or ((p5endyr = 2025) and (p5enddm > 0))) and (p5number <> "
                         "'99999') "},
        PmasterCase{"A", "(p5number <> '99999') "}));

// The text is that of e23filterytdpmaster for scope C with the absentee condition added. The first
// part ends in a blank, which gives the two blanks before "and", and the condition on 99999 stands
// in it twice.
TEST_F(Filters, CurrentPayMasterText)
{
    Context& c = ctx();
    c.p7flag1 = QStringLiteral("N");
    e22filtercurrentpmaster();
    EXPECT_EQ(c.staffscope, "C");
    EXPECT_EQ(c.filtertext, "(((p5endyr = 0) or (p5endyr > 2025)) or ((p5endyr = 2025) and (p5enddm > 120))) and (p5number "
                            "<> '99999')  and (p5absent = 'N') and (p5number <> '99999')");
}

// Period 4 takes the end day of period 3. Empty text gives day 0 without an attempt to convert it,
// and the day is left in dayofyear.
TEST_F(Filters, YearScopeWithAnEmptyEndDayIsDayZero)
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("Y");
    c.fromperiod = 4;
    c.periodendday[3].clear();
    c.p7flag1 = QStringLiteral("N");
    EXPECT_NO_THROW(e23filterytdpmaster());
    EXPECT_EQ(c.dayofyear, 0);
}

// The same selection on both kinds of row. A range from pay point 1 to 1 becomes a single "=", and
// a true range becomes ">=" and "<=".
TEST_F(Filters, PayPointAndEmployeeRange)
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("A");
    c.fromppt = c.toppt = QStringLiteral("  1");
    // The limits are compared as text, which works because the numbers are padded: "    9" comes
    // before "   10", while "9" would come after "10".
    vars().firstemp = QStringLiteral("   10");
    vars().lastemp = QStringLiteral("   20");
    c.pptfieldswitch = QStringLiteral("Y");
    c.absentmode = QStringLiteral("X");
    c.p7flag1 = QStringLiteral("N");
    e37filternrange();
    EXPECT_EQ(c.p7flag1, "N") << "e37 keeps the caller's component choice";
    EXPECT_EQ(c.filtertext, "(p5number >= '   10') and (p5number <= '   20') and (p5ppt = '  1') and (p5number <> '99999')  "
                            "and (p5absent <> 'N')");
    // The range now spans several pay points. The result shows what e33fpptandmaster leaves out:
    // the employee range and the absentee condition are absent although both are still set, and
    // the window of current staff is there although the scope was A.
    c.toppt = QStringLiteral("  5");
    e33fpptandmaster();
    EXPECT_EQ(c.filtertext, "((m1number <> '99999') and ((m1endyr = 0) or (m1endyr > 2025)or ((m1endyr = 2025) and (m1enddm "
                            "> 120))) and (m1ppt >= '  1') and (m1ppt <= '  5')) and (m1comp = 'ABC')");
}

// The opposite of the current staff filter: those who left in 2025 on or before day 120, where the
// other asks for days after it. They must also have started by 2025.
TEST_F(Filters, LeaversOfTheViewedYear)
{
    Context& c = ctx();
    c.allperiods = QStringLiteral("N");
    // e21endpmaster uses the day it finds in dayofyear, so the caller has to set it first.
    c.dayofyear = 120;
    e21endpmaster();
    EXPECT_EQ(c.p7flag1, "P");
    EXPECT_EQ(c.staffscope, "Y");
    EXPECT_EQ(c.filtertext, "(p5endyr > 0) and (p5endyr = 2025) and (p5enddm <= 120) and (p5startyr <= 2025)");
    EXPECT_EQ(dm().qvpmasterptbl.filter(), QStringLiteral("(") + c.filtertext + QStringLiteral(") and (p5comp = 'ABC')"));
}

TEST_F(Filters, NarrowTheTablesToThisCompanysCurrentStaff)
{
    // ABC: a current employee, one who left before the last period end, one who left after it,
    // an absentee and the totals row; XYZ: a current employee with the same number.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    1"));
    // Left on day 100, before day 120, so not current. The next employee left on day 130 and still
    // counts.
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    2"), {{"M1ENDYR", 2025}, {"M1ENDDM", 100}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    3"), {{"M1ENDYR", 2025}, {"M1ENDDM", 130}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("    4"), {{"M1ABSENT", QStringLiteral("Y")}});
    addEmployee(QStringLiteral("ABC"), QStringLiteral("99999"));
    addEmployee(QStringLiteral("XYZ"), QStringLiteral("    1"));
    for (const char* n : {"    1", "    2", "    3", "    4", "99999"})
        insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", QStringLiteral("ABC")}, {"P5PPT", QStringLiteral("  1")},
                                                {"P5NUMBER", QString::fromLatin1(n)}, {"P5ENDYR", QString::fromLatin1(n) == QLatin1String("    2") ? 2025 : 0},
                                                {"P5ENDDM", QString::fromLatin1(n) == QLatin1String("    2") ? 100 : 0},
                                                {"P5ABSENT", QString::fromLatin1(n) == QLatin1String("    4") ? "Y" : "N"}});
    // The same number and the same current state as employee 1 of ABC, so the company condition
    // alone can keep this row out.
    insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", QStringLiteral("XYZ")}, {"P5PPT", QStringLiteral("  1")},
                                            {"P5NUMBER", QStringLiteral("    1")}, {"P5ABSENT", QStringLiteral("N")},
                                            {"P5ENDYR", 0}, {"P5ENDDM", 0}});
    // Of the six master rows the filter drops number 2 by the window, 4 as absent, 99999 by number
    // and the one of XYZ by company.
    e28filtercurrentmaster();
    Table& m = dm().qvmastertbl;
    EXPECT_EQ(rows(m), 2);   // 1 and 3
    // A count of 2 could also come from a wrong pair of rows, so the company of each row is
    // checked as well.
    for (m.first(); !m.eof(); m.next())
        EXPECT_EQ(m.field("m1comp").asString(), "ABC");
    ctx().p7flag1 = QStringLiteral("N");
    e22filtercurrentpmaster();
    // Number 3 is in for another reason here: its pay-master row has end year 0, while its master
    // row passes by day 130.
    EXPECT_EQ(rows(dm().qvpmastertbl), 2);   // 1 and 3
    e27filterallmaster();
    // Numbers 1 to 4: the filter for all staff takes the leaver and the absentee back in, but not
    // 99999 or XYZ.
    EXPECT_EQ(rows(m), 4);
}

TEST_F(Filters, AnOrInTheCallersFilterStaysWithinTheCompany)
{
    // Both companies have employees 1 and 2: a filter "a or b" must give ABC's two rows only,
    // on QVMASTER (e30filtermaster) and on the pay-master rows (e20, e24).
    for (const char* comp : {"ABC", "XYZ"})
        for (const char* n : {"    1", "    2"}) {
            addEmployee(QString::fromLatin1(comp), QString::fromLatin1(n));
            insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", QString::fromLatin1(comp)}, {"P5PPT", QStringLiteral("  1")},
                                                    {"P5NUMBER", QString::fromLatin1(n)}, {"P5ABSENT", QStringLiteral("N")},
                                                    {"P5ENDYR", 0}, {"P5ENDDM", 0}});
        }
    // Without brackets "and" would bind first, so "a or b and company" would let employee 1 of XYZ
    // in and give three rows. The filter is added to each failure message to show the grouping.
    auto onlyAbc = [this](Table& t, const char* prefix) {
        EXPECT_EQ(rows(t), 2) << t.filter().toStdString();
        for (t.first(); !t.eof(); t.next())
            EXPECT_EQ(t.field(QString::fromLatin1(prefix) + QStringLiteral("comp")).asString(), "ABC") << t.filter().toStdString();
    };
    Context& c = ctx();
    c.filtertext = QStringLiteral("(m1number = '    1') or (m1number = '    2')");
    e30filtermaster();
    onlyAbc(dm().qvmastertbl, "m1");

    const QString either = QStringLiteral("(p5number = '    1') or (p5number = '    2')");
    c.filtertext = either;
    e20filterpmaster();
    onlyAbc(dm().qvpmastertbl, "p5");
    c.p7flag1 = QStringLiteral("N");
    // The caller's text is set again, so e24filteraornpmaster starts from the bare filter whatever
    // the call before left in filtertext.
    c.filtertext = either;
    e24filteraornpmaster();
    onlyAbc(dm().qvpmastertbl, "p5");
}

// The staff filters that extend a caller's filter (e36masterdate, e35mfilterplus, e45pstring) keep
// an "or" of the caller's filter inside it: "a or b", extended by the leaver window and the
// absentee condition, is "(a or b) and ...", never "a or (b and ...)". Employee 1 of ABC left before
// the period's last end day and is absent, employee 2 is current; XYZ has the same numbers. The
// caller asks for 1 or 2: only ABC's employee 2 is left.
TEST_F(Filters, AnOrInTheCallersFilterIsNarrowedWholeByTheStaffConditions)
{
    for (const char* comp : {"ABC", "XYZ"}) {
        addEmployee(QString::fromLatin1(comp), QStringLiteral("    1"),
                    {{"M1ENDYR", 2025}, {"M1ENDDM", 100}, {"M1ABSENT", QStringLiteral("Y")}});
        addEmployee(QString::fromLatin1(comp), QStringLiteral("    2"));
        for (const char* n : {"    1", "    2"}) {
            // One flag fills all three columns of the pay row, so employee 1 has left and is
            // absent there just as in the master row.
            const bool left = QString::fromLatin1(n) == QLatin1String("    1");
            insertRow(QStringLiteral("QVPMASTER"), {{"P5COMP", QString::fromLatin1(comp)}, {"P5PPT", QStringLiteral("  1")},
                                                    {"P5NUMBER", QString::fromLatin1(n)}, {"P5ABSENT", left ? "Y" : "N"},
                                                    {"P5ENDYR", left ? 2025 : 0}, {"P5ENDDM", left ? 100 : 0}});
        }
    }
    // Wrong grouping as "a or (b and ...)" would let employee 1 through and give two rows. The
    // number is checked too, since one row alone could be the wrong one.
    auto onlyTwo = [this](Table& t, const char* prefix, const char* what) {
        EXPECT_EQ(rows(t), 1) << what << ": " << t.filter().toStdString();
        for (t.first(); !t.eof(); t.next()) {
            EXPECT_EQ(t.field(QString::fromLatin1(prefix) + QStringLiteral("comp")).asString(), "ABC") << what;
            EXPECT_EQ(t.field(QString::fromLatin1(prefix) + QStringLiteral("number")).asString(), "    2") << what;
        }
    };
    Context& c = ctx();
    c.staffscope = QStringLiteral("C");
    c.absentmode = QStringLiteral("N");
    // Keeps the pay point range out, so that the end dates and the absentee mark alone narrow the
    // list.
    c.pptrangeon = QStringLiteral("N");
    const QString masterEither = QStringLiteral("(m1number = '    1') or (m1number = '    2')");
    c.filtertext = masterEither;
    // e35mfilterplus extends the text in filtertext, and e30filtermaster then puts it on the table
    // with the company condition. Without the second call the table would keep its old filter.
    e35mfilterplus();
    e30filtermaster();
    onlyTwo(dm().qvmastertbl, "m1", "e35mfilterplus");

    c.filtertext = masterEither;
    c.absentmode = QStringLiteral("Y");   // the leaver window alone
    e36masterdate();
    e30filtermaster();
    onlyTwo(dm().qvmastertbl, "m1", "e36masterdate");

    // Back to N, so the pay-master filter is narrowed by both conditions again.
    c.absentmode = QStringLiteral("N");
    c.p7flag1 = QStringLiteral("N");
    c.filtertext = QStringLiteral("(p5number = '    1') or (p5number = '    2')");
    // One call is enough on this side: e43filterpmaster extends the caller's text and puts it on
    // qvpmastertbl as well.
    e43filterpmaster();
    onlyTwo(dm().qvpmastertbl, "p5", "e45pstring");
}

// withCompany puts the caller's filter in brackets and joins the company condition to it, with the
// field named from the prefix: p5 gives p5comp. Empty brackets would not be valid SQL, so an empty
// filter, or one of blanks, gives the condition alone.
TEST_F(Filters, CompanyConditionOfAnEmptyFilterStandsAlone)
{
    ctx().filtertext.clear();
    EXPECT_EQ(withCompany(QString(), QStringLiteral("p5")), "(p5comp = 'ABC')");
    EXPECT_EQ(withCompany(QStringLiteral("  "), QStringLiteral("p5")), "(p5comp = 'ABC')");
    EXPECT_EQ(withCompany(QStringLiteral("a = 1 or b = 2"), QStringLiteral("x1")), "(a = 1 or b = 2) and (x1comp = 'ABC')");
}

} // namespace
