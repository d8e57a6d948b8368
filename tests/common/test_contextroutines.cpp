// Company captions, the name column, the payslip options and the periods-left routines on the
// company context.
#include "common/companytest.h"
#include "common/contextroutines.h"
#include "common/periodsleft.h"
#include "platform/settings.h"
#include "support/fixtures.h"
#include "platform/folders.h"

#include <QFile>

#include <optional>

namespace {

using namespace qv;
using qvtest::CompanyTest;

// The routines read and write one shared context, so it is reset on both sides of a test: before,
// to start from known values, and after, so that nothing set here reaches a test of another
// fixture.
class ContextCaptions : public ::testing::Test {
protected:
    void SetUp() override { resetContext(); }
    void TearDown() override { resetContext(); }
};

TEST_F(ContextCaptions, FixedAndCompanyCaptions)
{
    Context& c = ctx();
    c.c2sw = QStringLiteral("S");
    c.c2otimehd = QStringLiteral("H");
    c.c2stimehd = QStringLiteral("D");
    c.c2timehd = QStringLiteral("H");
    c.c2paid = QStringLiteral("M");
    c.c2leavehd = QStringLiteral("D");
    a150captions();
    EXPECT_EQ(c.nocaption, QStringLiteral("No"));
    // The test sets no country, so the Zimbabwean captions from here to the NEC one follow from
    // what resetContext leaves in the context.
    EXPECT_EQ(c.idcaption, QStringLiteral("ID Number"));
    EXPECT_EQ(c.nssacaption, QStringLiteral("NSSA"));
    EXPECT_EQ(c.localcaption, QStringLiteral("ZWG"));
    EXPECT_EQ(c.tincaption, QStringLiteral("Tin No"));
    EXPECT_EQ(c.countryname, QStringLiteral("Zimbabwe"));
    EXPECT_EQ(c.neccaption, QStringLiteral("NEC"));
    EXPECT_EQ(c.blindcaption, QStringLiteral("Blind"));
    EXPECT_EQ(c.salwagecaption, QStringLiteral("Salary"));
    EXPECT_EQ(c.otunit, QStringLiteral("Hours"));
    EXPECT_EQ(c.stunit, QStringLiteral("Days"));
    EXPECT_EQ(c.timecaption, QStringLiteral("Hours Worked"));
    EXPECT_EQ(c.timeunit, QStringLiteral("Hours"));
    EXPECT_EQ(c.rateword, QStringLiteral("Hourly"));
    EXPECT_EQ(c.freqcaption, QStringLiteral("Monthly"));
    // Built from two letters: H in c2timehd gives "Hours" and M in c2paid gives "Per Month".
    EXPECT_EQ(c.perperiodcaption, QStringLiteral("Hours Per Month"));
    EXPECT_EQ(c.leaveunit, QStringLiteral("Days"));
    EXPECT_TRUE(c.amountsnote.isEmpty());
}

TEST_F(ContextCaptions, FrequencyAndTimeUnits)
{
    // The first three members are inputs and the rest expected results. paidAfter is there because
    // a150captions can write c2paid back: the Zambian row goes in as W and comes out as M.
    struct Case { const char* timehd; const char* paid; const char* country; const char* freq; const char* perPeriod; const char* paidAfter; };
    const Case cases[] = {
        {"S", "F", "Zim", "Fortnightly", "Shifts Per Fortnight", "F"},
        {"S", "B", "Zim", "BiMonthly", "Shifts Per Period", "B"},
        {"D", "W", "Zim", "Weekly", "Days Per Week", "W"},
        {"D", "W", "Zam", "Monthly", "Days Per Month", "M"},   // a Zambian company is paid monthly
        {"", "", "Zim", "Fortnightly", "Days Per Period", ""},
    };
    // Each case starts from a reset context, since the call before may have changed c2paid as well
    // as the captions.
    for (const Case& k : cases) {
        resetContext();
        Context& c = ctx();
        c.c2timehd = QString::fromLatin1(k.timehd);
        c.c2paid = QString::fromLatin1(k.paid);
        c.c2country = QString::fromLatin1(k.country);
        a150captions();
        EXPECT_EQ(c.freqcaption, QString::fromLatin1(k.freq)) << k.paid << " " << k.country;
        EXPECT_EQ(c.perperiodcaption, QString::fromLatin1(k.perPeriod)) << k.timehd << " " << k.paid;
        EXPECT_EQ(c.c2paid, QString::fromLatin1(k.paidAfter));
    }
    // The context still holds the last case, whose unit and pay letters are blank, and c2sw was
    // not set in the loop. Blanks therefore fall back to wages and days.
    EXPECT_EQ(ctx().salwagecaption, QStringLiteral("Wages"));
    EXPECT_EQ(ctx().timecaption, QStringLiteral("Days Worked"));
    EXPECT_EQ(ctx().rateword, QStringLiteral("Daily"));
}

TEST_F(ContextCaptions, AmountsNote)
{
    Context& c = ctx();
    // The note needs p7flag45 = Y; anyconverted then picks between the two texts. The context is
    // not reset between the calls, so the last one also shows that an earlier note is cleared.
    c.ratecount = 2;
    c.p7flag45 = QStringLiteral("Y");
    c.anyconverted = QStringLiteral("Y");
    a150captions();
    EXPECT_EQ(c.amountsnote, QStringLiteral("All Amts Converted to US$"));
    c.anyconverted = QStringLiteral("N");
    a150captions();
    EXPECT_EQ(c.amountsnote, QStringLiteral("All Amts Printed as Stored"));
    c.p7flag45 = QStringLiteral("N");
    a150captions();
    EXPECT_TRUE(c.amountsnote.isEmpty());
}

TEST_F(ContextCaptions, NameColumnOfDropDowns)
{
    // The member after is the letter expected in nameorder once a151dropdesc has run: a blank or
    // unknown letter is replaced by S, so later readers find one of N, F, B or S.
    struct Case { const char* order; const char* caption; const char* field; const char* after; };
    const Case cases[] = {
        {"N", "Nick Name", "p5nickname", "N"}, {"F", "First Name", "p5firstname", "F"},
        {"B", "Both Names", "p5fullname", "B"}, {"S", "Surname", "p5name", "S"}, {"", "Surname", "p5name", "S"},
        {"x", "Surname", "p5name", "S"},
    };
    for (const Case& k : cases) {
        ctx().nameorder = QString::fromLatin1(k.order);
        a151dropdesc();
        EXPECT_EQ(ctx().namecaption, QString::fromLatin1(k.caption)) << k.order;
        EXPECT_EQ(ctx().namefield, QString::fromLatin1(k.field)) << k.order;
        EXPECT_EQ(ctx().nameorder, QString::fromLatin1(k.after)) << k.order;
    }
}

TEST_F(ContextCaptions, SectorNames)
{
    // The last three entries give no name. "min" shows that upper and lower case matter, and
    // "All", coming straight after "Mot", shows that the previous "Motor" is cleared rather than
    // left standing.
    const std::pair<const char*, const char*> sectors[] = {
        {"Agr", "Agriculture"}, {"Ago", "Agro"}, {"Com", "Commercial"}, {"Con", "Construction"}, {"Eng", "Engineering"},
        {"Fur", "Furniture"}, {"Hor", "Horticulture"}, {"Kap", "Kapenta"}, {"Lum", "Lumber"}, {"Min", "Mining"},
        {"Tea", "Tea"}, {"Tex", "Textile"}, {"Tou", "Tourism"}, {"Tra", "Transport"}, {"Mot", "Motor"},
        {"All", ""}, {"", ""}, {"min", ""},
    };
    for (const auto& [code, name] : sectors) {
        ctx().p7sector = QString::fromLatin1(code);
        a345sector();
        EXPECT_EQ(ctx().sectorname, QString::fromLatin1(name)) << code;
    }
}

// Built on the company database because one of the figures comes from a calendar row in qvcodates.
class PeriodsLeft : public CompanyTest {};

TEST_F(PeriodsLeft, TheFigureARunUses)
{
    // The 7 differs from the other figures expected below (1, 10 and 0), so it can only show up
    // when this row is really read.
    exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3pdaysleft) values ('ABC', 2024, 6, 7)"));
    Context& c = ctx();
    c.companypaydate = QStringLiteral("25/03/2024");
    c.c2paydate = c.companypaydate;
    c.c2period = 6;
    c.c3finalfds = QStringLiteral("N");
    c.c3lastpayrun = QStringLiteral("N");
    c.cumulativetax = QStringLiteral("Y");
    c.taxcurrency = QStringLiteral("Z");
    c.c2paid = QStringLiteral("M");
    a50weeksleft();
    EXPECT_EQ(c.c2pdaysleft, 1) << "monthly, March 2024, local-currency tables";
    EXPECT_EQ(c.pdmonth, 3);
    // With taxcurrency U the months left count the pay month itself: March gives 12 - 3 + 1 = 10.
    // With Z, the same date gave 1.
    c.taxcurrency = QStringLiteral("U");
    a60pdaysleft();
    EXPECT_EQ(c.c2pdaysleft, 10);

    c.c2paid = QStringLiteral("F");   // the calendar row's figure
    a60pdaysleft();
    EXPECT_EQ(c.c2pdaysleft, 7);
    // The call also leaves viewperiod on the current period, c2period, so a caller that is viewing
    // another period must set it again.
    EXPECT_EQ(c.viewperiod, 6);

    // The final flag wins over the calendar: the row still holds 7, yet nothing is left after a
    // final run.
    c.c3finalfds = QStringLiteral("Y");
    a60pdaysleft();
    EXPECT_EQ(c.c2pdaysleft, 0);
    // Put back to N before cumulativetax changes, so that the 1 below comes from cumulativetax
    // alone and not from a mix of the two flags.
    c.c3finalfds = QStringLiteral("N");
    c.cumulativetax = QStringLiteral("N");
    a60pdaysleft();
    EXPECT_EQ(c.c2pdaysleft, 1);
}

TEST_F(PeriodsLeft, ConfiguredClientsPayingFortnightlyIn2024)
{
    qvtest::TempRoot root;
    // Written in lower case on purpose: the company code is matched without regard to case.
    setSetting(QStringLiteral("Clients/FortnightlyPeriodsLeft"), QStringLiteral("abc"));
    Context& c = ctx();
    c.companypaydate = QStringLiteral("22/11/2024");
    c.c2paid = QStringLiteral("F");
    c.c3finalfds = QStringLiteral("N");
    c.cumulativetax = QStringLiteral("Y");
    c.m1otherjob = QStringLiteral("N");
    // No calendar row is inserted here, so the figure follows yearupdates: 11 periods updated
    // leave 2, and 12 leave 1.
    c.yearupdates = 11;
    a60pdaysleft();
    EXPECT_EQ(c.c2pdaysleft, 2);
    c.yearupdates = 12;
    a60pdaysleft();
    EXPECT_EQ(c.c2pdaysleft, 1);
}

// The clients on the fortnightly rule as the settings file lists them: one code, or several
// separated by commas (written by hand without quotes, a list to the settings reader).
TEST_F(PeriodsLeft, FortnightlyRuleClientsListedInTheSettingsFile)
{
    qvtest::TempRoot root;
    // QFile does not create missing folders, so the folders must exist before the settings file is
    // opened for writing.
    ASSERT_TRUE(ensureRootFolders());
    // Each line goes into the file exactly as written. Together they show that blanks around a
    // code are ignored, that a quoted list is split too, that a code must match as a whole ("abcd"
    // is not ABC) and that an empty list names nobody.
    const struct {
        const char* line;
        bool abc;
    } cases[] = {
        {"FortnightlyPeriodsLeft=abc", true},
        {"FortnightlyPeriodsLeft=xyz, abc", true},
        {"FortnightlyPeriodsLeft=\"xyz,ABC\"", true},
        {"FortnightlyPeriodsLeft=xyz,abcd", false},
        {"FortnightlyPeriodsLeft=", false},
    };
    for (const auto& k : cases) {
        // Written as plain text and not through setSetting, because the hand-written form of the
        // line is what is being tested.
        QFile f(settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Clients]\n") + k.line + "\n");
        // Closing flushes the buffered text to disk; the question below reads the file through the
        // settings reader and would otherwise miss it.
        f.close();
        EXPECT_EQ(isFortnightlyRuleCompany(QStringLiteral("ABC")), k.abc) << k.line;
    }
}

// Inside a run's walk the answer is read once for a company and held: another company is read
// afresh, and after the walk (or in the next run) the file is read as it then stands.
TEST_F(PeriodsLeft, FortnightlyRuleHeldForTheWalkOfARun)
{
    qvtest::TempRoot root;
    ASSERT_TRUE(ensureRootFolders());
    // None holds nothing, FirstRun holds one object, FirstRunInner nests a second one inside it,
    // and SecondRun starts again with a new outer object.
    enum Scope { None, FirstRun, FirstRunInner, SecondRun };
    // The order of the steps matters, as each builds on what the earlier ones left held. Asking
    // for XYZ replaces the answer held for ABC, so the next question for ABC reads the file again
    // and finds only "xyzw". That false is then held through the inner scope, although the file
    // names abc by then.
    const struct {
        const char* what;
        Scope scope;
        const char* codes;   // the setting as the file holds it (each of another length than the one
                             // last read: the settings reader knows a file changed by its size and time)
        const char* comp;
        bool expected;
    } steps[] = {
        {"outside a run", None, "abc", "ABC", true},
        {"outside a run, the file changed", None, "xyzw", "ABC", false},
        {"a run reads the file as it stands", FirstRun, "abc", "ABC", true},
        {"the file changed during the walk: the answer is held", FirstRun, "xyz,def", "ABC", true},
        {"another company is read afresh", FirstRun, "xyz,de", "XYZ", true},
        {"the first company again: read afresh", FirstRun, "xyzw", "ABC", false},
        {"an inner scope keeps what the walk holds", FirstRunInner, "abc,de", "ABC", false},
        {"the next run reads afresh", SecondRun, "abc", "ABC", true},
        {"after the runs, read afresh", None, "xyzw", "ABC", false},
    };
    // Optionals let the loop begin and end a scope between steps. Declared in this order, inner is
    // destroyed before outer if the test leaves early.
    std::optional<FortnightlyRuleHeld> outer, inner;
    Scope in = None;
    for (const auto& k : steps) {
        // Acts only when the scope changes, so consecutive steps of one run share the same held
        // object.
        if (k.scope != in) {
            // The inner object goes first, so that it does not outlive the outer one it is nested
            // in.
            if (k.scope != FirstRunInner)
                inner.reset();
            // A second run must drop the first run's object, or the test below would find one and
            // keep it. FirstRunInner is left out here because it needs the outer object to stay.
            if (k.scope == None || k.scope == SecondRun)
                outer.reset();
            if (k.scope != None && !outer)
                outer.emplace();
            if (k.scope == FirstRunInner)
                inner.emplace();
            in = k.scope;
        }
        // The file is written after the scope has been entered. When the first run begins, the
        // file still holds "xyzw", yet the expected answer follows "abc": the setting is read at
        // the first question, not when the object is made.
        QFile f(settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("[Clients]\nFortnightlyPeriodsLeft=") + k.codes + "\n");
        f.close();
        EXPECT_EQ(isFortnightlyRuleCompany(QString::fromLatin1(k.comp)), k.expected) << k.what;
    }
}

TEST_F(PeriodsLeft, PeriodsInTheYearAndTheWeeklyMinimum)
{
    Context& c = ctx();
    c.c2taxyear = 2008;
    c.c2paid = QStringLiteral("W");
    c.c2paydate = QStringLiteral("23/05/2008");
    c.companypaydate = c.c2paydate;
    c.periodmode = QStringLiteral("N");
    d11normal();
    // The number and its text copy are filled together, and d13prevnorm must arrive at the same 9
    // from the same context.
    EXPECT_EQ(c.periodsinyear, 9);
    EXPECT_EQ(c.periodsinyeartext, QStringLiteral("9"));
    d13prevnorm();
    EXPECT_EQ(c.periodsinyear, 9);

    c.c2taxyear = 2021;
    c.c2paid = QStringLiteral("F");
    c.twosem = false;
    d11normal();
    // Fortnightly pay in a full year: 52 weeks / 2 = 26 periods.
    EXPECT_EQ(c.periodsinyear, 26);
    EXPECT_EQ(c.monthsinyear, 12);
    c.month1 = 5;
    // The boundary for fortnightly pay: 14 days left pass and 13 do not. With twosem set, the same
    // 13 pass. The flag is written on each call, so an old Y does not survive a failed check.
    c.c2pdaysleft = 14;
    a63weeklydays();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
    c.c2pdaysleft = 13;
    a63weeklydays();
    EXPECT_EQ(c.foundflag, QStringLiteral("N"));
    c.twosem = true;
    a63weeklydays();
    EXPECT_EQ(c.foundflag, QStringLiteral("Y"));
}

TEST_F(PeriodsLeft, DayAndWeekOfTheYear)
{
    Context& c = ctx();
    c.datetext = QStringLiteral("08/03/2023");
    d85dayofyr();
    // 31 days of January + 28 of February + 8 = 67. Week 10 holds whether weeks run from 1 January
    // (67 / 7, rounded up) or by ISO numbering.
    EXPECT_EQ(c.dayofyear, 67);
    EXPECT_EQ(c.weekofyear, 10);
    // Text that is not a date gives 0 for both figures and replaces the 67 and 10 of the previous
    // call.
    c.datetext = QStringLiteral("not a date");
    d85dayofyr();
    EXPECT_EQ(c.dayofyear, 0);
    EXPECT_EQ(c.weekofyear, 0);
}

class PayslipOptions : public CompanyTest {};

TEST_F(PayslipOptions, SavedToTheParameterAndSettingsRows)
{
    exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values ('ABC', 'S')"));
    // The second company's row shows that the update is limited to the current company: it must
    // keep its S.
    exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values ('XYZ', 'S')"));
    exec(QStringLiteral("insert into qvquest (q1comp, q1seq) values ('ABC', '0')"));
    Context& c = ctx();
    // The values to save are taken from the context: p7flag68 goes to qvparam and the q1 flags go
    // to qvquest.
    c.p7flag68 = QStringLiteral("T");
    c.q1flag12 = QStringLiteral("Y");
    c.q1flag16 = QStringLiteral("N");
    c.q1flag82 = QStringLiteral("Y");
    d142postpayslip();
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("T"));
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'XYZ'")).toString().trimmed(), QStringLiteral("S"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag12 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
    EXPECT_EQ(scalar(QStringLiteral("select q1flag82 from qvquest where q1comp = 'ABC'")).toString().trimmed(), QStringLiteral("Y"));
}

TEST_F(PayslipOptions, NoSettingsRowMeansNoSettingsWrite)
{
    exec(QStringLiteral("insert into qvparam (p7comp, p7flag68) values ('ABC', 'S')"));
    ctx().p7flag68 = QStringLiteral("T");
    // With no qvquest row the flags are not saved and no row is added, but the qvparam part must
    // still be written.
    d142postpayslip();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvquest")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select p7flag68 from qvparam where p7comp = 'ABC'")).toString().trimmed(), QStringLiteral("T"));
}

} // namespace

namespace {

using namespace qv;

// The tests relink tables of the shared data module, which outlives a single test, so the links
// have to be undone afterwards.
class CostCentreReport : public qvtest::CompanyTest {
protected:
    void TearDown() override
    {
        // Put the data module's links back as they are defined.
        Tqvdtm& d = dm();
        // Close the tables before their links and indexes change, so that none is refreshed
        // halfway through.
        d.closeAll();
        d.qvcosttbl.setMasterSource(nullptr, QString());
        d.qvcosttbl.setIndexFieldNames(QStringLiteral("C1COMP;C1COST"));
        d.qvpmastertbl.setMasterSource(nullptr, QString());
        d.qvpmastertbl.setIndexFieldNames(QStringLiteral("P5COMP;P5PPT;P5NUMBER"));
        // Unlike the two tables above, this one is linked to a master by definition, so it gets
        // its link back instead of losing it.
        d.qvmtdtbl.setMasterSource(&d.qvmastertbl, QStringLiteral("M1COMP;M1NUMBER"));
        d.qvmtdtbl.setIndexFieldNames(QStringLiteral("M3COMP;M3NUMBER"));
        CompanyTest::TearDown();
    }
};

TEST_F(CostCentreReport, CostCentresFollowThePayPointAndEmployeesTheCostCentre)
{
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt) values ('ABC', '001')"));
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt) values ('ABC', '002')"));
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1ppt) values ('ABC', 'FIELD', '001')"));
    exec(QStringLiteral("insert into qvcost (c1comp, c1cost, c1ppt) values ('ABC', 'SHOP', '002')"));
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5cost) values ('ABC', '001', '00001', 'FIELD')"));
    exec(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5cost) values ('ABC', '002', '00002', 'SHOP')"));
    a401costpptindices();
    // currcaption carries the index fields of the employee table here, with the cost centre where
    // the pay point normally stands.
    EXPECT_EQ(ctx().currcaption, QStringLiteral("P5COMP;P5COST;P5NUMBER"));
    Tqvdtm& d = dm();
    // Masters are opened before their details: pay points, then cost centres, then employees.
    d.qvppttbl.open();
    d.qvcosttbl.open();
    d.qvpmastertbl.open();
    // Move to the second pay point, not the first. Tables that failed to follow would still show
    // FIELD and employee 00001, or both rows.
    ASSERT_TRUE(d.qvppttbl.locate(QStringLiteral("p1comp;p1ppt"), {QStringLiteral("ABC"), QStringLiteral("002")}));
    d.qvcosttbl.first();
    ASSERT_EQ(d.qvcosttbl.recordCount(), 1);
    EXPECT_EQ(d.qvcosttbl.field(QStringLiteral("c1cost")).asString(), QStringLiteral("SHOP"));
    d.qvpmastertbl.first();
    ASSERT_EQ(d.qvpmastertbl.recordCount(), 1);
    EXPECT_EQ(d.qvpmastertbl.field(QStringLiteral("p5number")).asString(), QStringLiteral("00002"));
    // The test does not open this table itself; the calls above must have left it open.
    EXPECT_TRUE(d.qvmtdtbl.isActive());
}

TEST_F(CostCentreReport, ReconnectOpensTheSameDatabaseAgain)
{
    exec(QStringLiteral("insert into qvppt (p1comp, p1ppt) values ('ABC', '001')"));
    // A row that is not committed would be lost when the connection closes, and the count after
    // reconnecting would be 0.
    dm().ibquorin.commit();
    a407reconnect();
    EXPECT_TRUE(dm().ibquorin.isOpen());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt")).toInt(), 1);
}

} // namespace
