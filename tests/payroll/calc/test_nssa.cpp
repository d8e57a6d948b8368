// NSSA: percentages and ceilings by date, earnings, the employee / employer split, the currency
// split, the earlier weeks of the month and the year-to-date totals.
#include "payroll/calc/nssa.h"

#include "common/companytest.h"
#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "support/fixtures.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

// A monthly ZWG-only company with automatic NSSA and one employee of 40.
void setUpCompany()
{
    Context& c = ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = 2021;
    c.c2paydate = QStringLiteral("25/07/2021");
    c.c2paid = QStringLiteral("M");
    c.c2autonssa = Y;
    c.p7flag122 = N;
    c.zwgonly = true;
    c.m1nssafl = Y;
    c.p6etype = QStringLiteral("P");
    c.empage = 40;
    c.c3crossrate = 1;
    c.m1number = QStringLiteral("00001");
    for (int code : {30, 31, 32, 33}) {
        c.allowreg[size_t(code)] = Y;
        c.allowtypes[size_t(code)] = QStringLiteral("T");
        c.allowusd[size_t(code)] = N;
    }
    c.allowtypes[31] = QStringLiteral("O");   // overtime never counts
    c.allowreg[32] = N;                       // not a regular allowance
    c.allowtypes[33] = QStringLiteral("L");
    payrun().nssaepcent = 4.5;
    payrun().nssacpcent = 4.5;
    payrun().nssamaxset = 5000;
}

class Nssa : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        payrun() = PayRun{};
        setUpCompany();
    }
    void TearDown() override { resetContext(); }
    std::vector<NssaSlot> lines;
    void run() { d185calcnssa(lines); }
};

struct PcentCase {
    int year;
    const char* paydate;
    const char* autonssa;
    double employee, employer;
};

class NssaPercent : public Nssa, public ::testing::WithParamInterface<PcentCase> {};

TEST_P(NssaPercent, ByTaxYearAndPayMonth)
{
    const PcentCase& k = GetParam();
    ctx().c2taxyear = k.year;
    ctx().c2paydate = QString::fromLatin1(k.paydate);
    ctx().c2autonssa = QString::fromLatin1(k.autonssa);
    a126nssapcent();
    EXPECT_DOUBLE_EQ(double(payrun().nssaepcent), k.employee) << k.paydate;
    EXPECT_DOUBLE_EQ(double(payrun().nssacpcent), k.employer) << k.paydate;
}

INSTANTIATE_TEST_SUITE_P(Table, NssaPercent,
                         ::testing::Values(PcentCase{2020, "25/05/2020", "Y", 3.5, 3.5}, PcentCase{2020, "25/06/2020", "Y", 4.5, 4.5},
                                           PcentCase{2021, "25/01/2021", "C", 0, 9}, PcentCase{2013, "25/05/2013", "Y", 3, 3},
                                           PcentCase{2013, "25/06/2013", "Y", 3.5, 3.5}, PcentCase{2010, "25/04/2010", "Y", 3, 3},
                                           PcentCase{2010, "25/05/2010", "Y", 3, 3}, PcentCase{2009, "25/05/2009", "C", 0, 8},
                                           PcentCase{2008, "25/05/2008", "Y", 3, 3}));

struct CeilingCase {
    int year, month;
    double rate, ceiling;
};

TEST_F(Nssa, CeilingsByDate)
{
    const CeilingCase cases[] = {
        {2020, 5, 1, 700},     {2020, 6, 1, 5000},        {2021, 5, 1, 5000},      {2021, 6, 1, 21641.25},
        {2021, 12, 1, 28333},  {2022, 2, 1, 31858},       {2022, 12, 1, 451499},   {2023, 6, 1, 518239},
        {2023, 7, 1, 2414896}, {2024, 3, 1, 2414896},     {2024, 5, 1, 5010.83},   {2024, 6, 25.5, 17850},
        {2025, 1, 26.75, 18725}, {2016, 8, 1, 700},       {2013, 6, 1, 700},       {2013, 5, 1, 200},
        {2012, 1, 1, 200},     {2010, 4, 1, 0},           {2010, 5, 1, 200},       {2009, 9, 1, 0},
        {2008, 3, 1, 140000000}, {2008, 7, 1, 5000000000.0}, {2008, 8, 1, 0},      {2007, 6, 1, 130000},
        {2007, 7, 1, 2000000}, {2005, 6, 1, 5000},        {2005, 7, 1, 50000},
        // months outside 1-12 take the nearest month of their year
        {2021, 0, 1, 5000},    {2021, 13, 1, 28333},      {2013, 0, 1, 200},       {2024, 0, 1, 2414896},
        // no rate: the US$ ceiling as it stands
        {2024, 7, 0, 700}};
    for (const CeilingCase& k : cases)
        EXPECT_DOUBLE_EQ(double(nssaCeilingOf(k.year, k.month, k.rate)), k.ceiling) << k.year << "/" << k.month;
}

TEST_F(Nssa, CeilingFromThePayDateWhateverAnEarlierCallLeft)
{
    Context& c = ctx();
    c.c2taxyear = 2020;
    c.c2paydate = QStringLiteral("25/06/2020");
    a300maxnssa();
    EXPECT_DOUBLE_EQ(c.maxnssa, 5000);
    EXPECT_DOUBLE_EQ(double(payrun().nssamaxset), 5000);
    // Date register 1 left on another month by some other routine: the pay date decides.
    c.c2taxyear = 2013;
    c.c2paydate = QStringLiteral("25/03/2013");
    c.month1 = 9;
    a300maxnssa();
    EXPECT_DOUBLE_EQ(c.maxnssa, 200);
    c.c2taxyear = 2008;
    c.c2paydate = QStringLiteral("25/01/2008");
    c.month1 = 9;
    a300maxnssa();
    EXPECT_DOUBLE_EQ(c.maxnssa, 140000000);
    // The council loader may convert maxnssa; the calculation takes the ceiling set here.
    c.maxnssa = 1;
    EXPECT_DOUBLE_EQ(double(payrun().nssamaxset), 140000000);
}

TEST_F(Nssa, EmployeeAndEmployerShares)
{
    ctx().m1salary = 700;
    run();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 31.50);
    EXPECT_DOUBLE_EQ(double(e.nssatot), 63.00);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 31.50);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 700);
    EXPECT_DOUBLE_EQ(double(e.m2rtnssae), 31.50);
    EXPECT_EQ(e.nssacapflag, N);
    // An exact half cent of the employee's share goes up and the employer takes the difference:
    // 4.5 % of 701 = 31.545 -> 31.55; total cents(63.09) = 63.09.
    ctx().m1salary = 701;
    run();
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 31.55);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 31.54);
    ctx().m1salary = 1000.30;   // 45.0135 -> 45.01; total 90.027 -> 90.03
    run();
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 45.01);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 45.02);
}

TEST_F(Nssa, TheCompanyPaysAll)
{
    Context& c = ctx();
    c.c2autonssa = QStringLiteral("C");
    c.c2paydate = QStringLiteral("25/03/2021");
    a126nssapcent();
    c.m1salary = 1000.5;   // 9 x 1,000.5 = 9,004.5: the tie goes to the even cent
    run();
    EXPECT_DOUBLE_EQ(double(payemp().m2nssae), 0);
    EXPECT_DOUBLE_EQ(double(payemp().m2nssac), 90.04);
}

TEST_F(Nssa, CeilingAppliesFromEqualEarnings)
{
    PayEmployee& e = payemp();
    const struct {
        double salary, ceiling, insured;
        const char* flag;
    } cases[] = {{5000, 5000, 5000, "Y"}, {4999.99, 5000, 4999.99, "N"}, {8000, 5000, 5000, "Y"}, {8000, 0, 8000, "N"}};
    for (const auto& k : cases) {
        ctx().m1salary = k.salary;
        payrun().nssamaxset = k.ceiling;
        run();
        EXPECT_DOUBLE_EQ(double(e.m2nssai), k.insured) << k.salary << " " << k.ceiling;
        EXPECT_EQ(e.nssacapflag, QString::fromLatin1(k.flag)) << k.salary << " " << k.ceiling;
        EXPECT_DOUBLE_EQ(double(payrun().nssamaxuse), k.ceiling);
    }
}

TEST_F(Nssa, WhoPaysNoNssa)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1salary = 1000;
    c.empage = 64;
    run();
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 45);
    const struct {
        int age;
        const char *nssafl, *etype, *autonssa;
    } none[] = {{65, "Y", "P", "Y"}, {30, "N", "P", "Y"}, {30, "Y", "N", "Y"}, {30, "Y", "P", "Z"}};
    for (const auto& k : none) {
        e.m2nssae = e.m2nssac = e.m2nssai = e.m2rtnssae = 7;
        c.empage = k.age;
        c.m1nssafl = QString::fromLatin1(k.nssafl);
        c.p6etype = QString::fromLatin1(k.etype);
        c.c2autonssa = QString::fromLatin1(k.autonssa);
        run();
        EXPECT_DOUBLE_EQ(double(e.m2nssae), 0) << k.age;
        EXPECT_DOUBLE_EQ(double(e.m2nssac), 0) << k.age;
        EXPECT_DOUBLE_EQ(double(e.m2nssai), 0) << k.age;
        EXPECT_DOUBLE_EQ(double(e.m2rtnssae), 0) << k.age;
    }
    // Not automatic: the typed amounts stand; only the insurable earnings are worked out.
    c.empage = 30;
    c.m1nssafl = Y;
    c.p6etype = QStringLiteral("P");
    c.c2autonssa = N;
    e.m2nssae = 12.34;
    run();
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 12.34);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 1000);
}

TEST_F(Nssa, AllowancesCountOnlyWhenLargerThanTheSalaryPart)
{
    PayEmployee& e = payemp();
    ctx().m1salary = 500;
    // 30 regular taxable, 31 overtime, 32 not regular, 33 leave pay type: only 30 and 33 count.
    lines = {{30, 200, 0}, {31, 1000, 0}, {32, 1000, 0}, {33, 100, 0}, {0, 999, 0}};
    run();
    EXPECT_DOUBLE_EQ(double(e.nssaallow), 300);
    EXPECT_EQ(e.nssaallowflag, N);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 500);
    lines = {{30, 450, 0}, {33, 100, 0}};
    run();
    EXPECT_EQ(e.nssaallowflag, Y);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 1050);
    // Equal is not larger.
    lines = {{30, 500, 0}};
    run();
    EXPECT_EQ(e.nssaallowflag, N);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 500);
}

TEST_F(Nssa, AllowanceLinesByCurrency)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c3crossrate = 10;
    c.zwgonly = false;
    c.bothmode = true;
    c.allowusd[30] = Y;           // a US$ line
    c.allowusd[33] = QStringLiteral("B");   // both currencies: not split here
    c.allowusd[8] = N;
    c.allowreg[8] = Y;
    c.allowtypes[8] = QStringLiteral("T");
    lines = {{30, 20, 0}, {33, 100, 0}, {8, 50, 0}};
    f234nssaallows(lines);
    EXPECT_DOUBLE_EQ(double(e.nssaallow), 200 + 50);
    EXPECT_DOUBLE_EQ(double(e.nssaallowusd), 20);
    EXPECT_DOUBLE_EQ(double(e.nssaallowloc), 50);
    // Code 8 counts as both currencies when the setting says so.
    c.q1flag34 = Y;
    f234nssaallows(lines);
    EXPECT_DOUBLE_EQ(double(e.nssaallow), 200);
    // Percentage mode: local lines in US$.
    c.bothmode = false;
    c.pcentmode = true;
    f234nssaallows(lines);
    EXPECT_DOUBLE_EQ(double(e.nssaallow), 20 + 100 + 5);
    // Code 3 with a quantity is left out when p7flag62 says so.
    c.pcentmode = false;
    c.zwgonly = true;
    c.allowreg[3] = Y;
    c.allowtypes[3] = QStringLiteral("D");
    c.p7flag62 = Y;
    f234nssaallows(std::vector<NssaSlot>{{3, 70, 2}, {3, 30, 0}});
    EXPECT_DOUBLE_EQ(double(e.nssaallow), 30);
}

// Without a list the rules read the employee's loaded earnings slots, 1 up to the count.
TEST_F(Nssa, TheLoadedEarningsSlotsAreTheDefaultLines)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1salary = 500;
    e.earnslots[1].code = 30;
    e.earnslots[1].amount = 450;
    e.earnslots[2].code = 33;
    e.earnslots[2].amount = 100;
    e.earnslots[3].code = 30;   // beyond the count: not loaded for this employee
    e.earnslots[3].amount = 1000;
    e.earnslotcount = 2;
    f234nssaallows();
    EXPECT_DOUBLE_EQ(double(e.nssaallow), 550);
    d185calcnssa();
    EXPECT_EQ(e.nssaallowflag, Y);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 1050);
}

TEST_F(Nssa, BothCurrenciesSplitByTheUsdShare)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7flag122 = QStringLiteral("E");
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag25 = Y;
    c.q1flag57 = N;
    c.c3crossrate = 10;
    c.m1salary = 1000;
    c.m1nstsal = 100;
    c.taxcurrency = QStringLiteral("Z");
    run();
    EXPECT_DOUBLE_EQ(double(e.nssaearn), 2000);
    EXPECT_DOUBLE_EQ(double(e.nssausdfrac), 0.5);
    EXPECT_DOUBLE_EQ(double(e.m2nssaue), 4.5);
    EXPECT_DOUBLE_EQ(double(e.m2nssauc), 4.5);
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 45);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 45);
    EXPECT_DOUBLE_EQ(double(e.m2rtnssae), 4.5);
    // All US$: nothing is left in local currency.
    c.m1salary = 0;
    run();
    EXPECT_DOUBLE_EQ(double(e.nssausdfrac), 1);
    EXPECT_DOUBLE_EQ(double(e.m2nssaue), 4.5);
    EXPECT_DOUBLE_EQ(double(e.m2nssauc), 4.5);
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 0);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 0);
}

TEST_F(Nssa, AllUsdPayroll)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7flag122 = QStringLiteral("A");
    c.zwgonly = false;
    c.usdmode = true;
    c.c3crossrate = 10;
    c.m1salary = 100;   // US$
    payrun().nssamaxset = 7000;
    run();
    EXPECT_DOUBLE_EQ(double(e.nssacapped), 1000);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 100);
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 4.5);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 4.5);
    EXPECT_DOUBLE_EQ(double(e.m2rtnssae), 4.5);
    // No rate for the period: no division by zero, the amounts are not converted.
    c.c3crossrate = 0;
    run();
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 100);
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 4.5);
}

TEST_F(Nssa, PercentageModeSplitsOneSalary)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7flag122 = QStringLiteral("C");
    c.zwgonly = false;
    c.pcentmode = true;
    c.p7nstamt = 40;
    c.c3crossrate = 5;
    c.m1salary = 200;   // in US$, converted: 1,000
    run();
    EXPECT_DOUBLE_EQ(double(e.nssacapped), 1000);
    EXPECT_DOUBLE_EQ(double(e.nssausdfrac), 0.4);
    EXPECT_DOUBLE_EQ(double(e.m2nssaue), 3.6);   // 400 x 4.5 % / 5
    EXPECT_DOUBLE_EQ(double(e.m2nssauc), 3.6);
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 27);     // (90 - 36) / 2
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 27);
}

// ---- with a company database ----

class NssaWeeks : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        payrun() = PayRun{};
        setUpCompany();
        Context& c = ctx();
        c.c2taxyear = c.viewyear = 2021;
        c.c2paid = QStringLiteral("W");
        c.c2paydate = QStringLiteral("29/01/2021");
        for (int p = 1; p <= 10; ++p)
            c.periodcurrency[size_t(p)] = N;
    }
    void addTran(int period, double nssae, double nssac, double nssai, const QString& paydate = QString(),
                 double netsal = 0)
    {
        // History rows of the month's earlier weeks as the pay update posts them: the pay update is not
        // part of this program, which holds the pay routines only.
        exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae, t1nssac, t1nssai, "
                            "t1usdnssae, t1usdnssac, t1paydate, t1netsal, t1nstsalary) values (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, 0)"),
             {QStringLiteral("ABC"), QStringLiteral("00001"), 2021, period, nssae, nssac, nssai, paydate, netsal});
    }
    void addAllow(int year, int period, int seq, int code, double amt, const QString& money = QStringLiteral("N"))
    {
        // Year-to-date allowance rows of the month's weeks as the pay update posts them (no pay update
        // in this program).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt, y1money) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("ABC"), QStringLiteral("00001"), year, period, seq, code, amt, money});
    }
};

TEST_F(NssaWeeks, FiveWeekSlotsOfThePayDatesMonth)
{
    Context& c = ctx();
    // Six pay days in January (one more than a month can hold), one in December and February.
    addPeriod(QStringLiteral("ABC"), 2021, 1, QStringLiteral("31/12/2020"), QStringLiteral("31/12/2020"));
    const char* jan[] = {"01/01/2021", "08/01/2021", "15/01/2021", "22/01/2021", "29/01/2021", "31/01/2021"};
    for (int i = 0; i < 6; ++i)
        addPeriod(QStringLiteral("ABC"), 2021, i + 2, QString::fromLatin1(jan[i]), QString::fromLatin1(jan[i]));
    addPeriod(QStringLiteral("ABC"), 2021, 8, QStringLiteral("05/02/2021"), QStringLiteral("05/02/2021"));
    addPeriod(QStringLiteral("XYZ"), 2021, 9, QStringLiteral("30/01/2021"), QStringLiteral("30/01/2021"));
    c.yearupdates = 10;
    d343currentweeks();
    const auto& w = payrun().weekperiod;
    EXPECT_EQ(w[1], 2);
    EXPECT_EQ(w[2], 3);
    EXPECT_EQ(w[3], 4);
    EXPECT_EQ(w[4], 5);
    EXPECT_EQ(w[5], 6);
    // The report's range: periods 4 to 8 only.
    payrun().weekfilter = N;
    c.fromperiod = 4;
    c.toperiod = 8;
    d343currentweeks();
    EXPECT_EQ(w[1], 4);
    EXPECT_EQ(w[4], 7);
    EXPECT_EQ(w[5], 0);
}

TEST_F(NssaWeeks, TheMonthsCeilingAppliesToTheMonthAsAWhole)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    payrun().nssamaxset = 5000;
    payrun().weekperiod = {0, 1, 2, 3, 0, 0};
    // Weeks 1 and 2 paid 2,000 each with their NSSA; week 3 is being paid.
    addTran(1, 90, 90, 2000);
    addTran(2, 90, 90, 2000);
    addAllow(2021, 1, 1, 0, 2000);
    addAllow(2021, 2, 1, 0, 2000);
    addAllow(2021, 2, 2, 30, 150);   // a regular allowance of week 2
    addAllow(2021, 4, 1, 0, 9999);   // another month
    c.m1salary = 2000;
    const std::vector<NssaSlot> lines{{30, 100, 0}};
    d185calcnssa(lines);
    EXPECT_DOUBLE_EQ(double(e.monthsal), 4000);
    EXPECT_DOUBLE_EQ(double(e.monthallow), 150);
    EXPECT_DOUBLE_EQ(double(e.monthnssae), 180);
    EXPECT_DOUBLE_EQ(double(e.monthnssai), 4000);
    // The month's 6,000 is capped at 5,000: 225 for the month, less the 180 already posted.
    EXPECT_EQ(e.nssacapflag, Y);
    EXPECT_DOUBLE_EQ(double(e.m2nssai), 5000);
    EXPECT_DOUBLE_EQ(double(e.m2nssae), 45);
    EXPECT_DOUBLE_EQ(double(e.m2nssac), 45);
    EXPECT_DOUBLE_EQ(double(e.m2rtnssae), 45);
}

TEST_F(NssaWeeks, PreZigWeeksOf2024AreRestatedInZwg)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.viewyear = 2024;
    c.c3zigrate = 0;   // no rate of its own: the fixed one
    c.periodprezig[1] = Y;
    c.periodcurrency[1] = QStringLiteral("E");
    payrun().weekperiod = {0, 1, 0, 0, 0, 0};
    // A pre-ZiG week of 2024 in ZWL (2,498.7242 to the ZWG, figures to a ten-thousandth): no run of
    // this program pays a ZWL week.
    exec(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1nssae, t1nssac, t1nssai, t1usdnssae, "
                        "t1usdnssac) values ('ABC', '00001', 2024, 1, 2498.7242, 4997.4484, 24987.242, 1, 2)"));
    d347accumnssa();
    EXPECT_DOUBLE_EQ(double(e.monthnssai), 10);
    EXPECT_DOUBLE_EQ(double(e.monthnssae), 1);
    EXPECT_DOUBLE_EQ(double(e.monthnssac), 2);
    EXPECT_DOUBLE_EQ(double(e.monthusdnssae), 1);
    EXPECT_DOUBLE_EQ(double(e.monthusdnssac), 2);
    EXPECT_EQ(e.monthmixflag, Y);
}

TEST_F(NssaWeeks, MonthTotalsFromTheYearToDateTables)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.startperiod = 1;
    for (int p = 1; p <= 6; ++p)
        c.periodcalmonth[size_t(p)] = p <= 3 ? 1 : 2;
    c.allowtypes[34] = QStringLiteral("P");
    c.allowreg[34] = N;
    addAllow(2021, 1, 1, 0, 1000);
    addAllow(2021, 2, 1, 34, 50);    // back pay: salary
    addAllow(2021, 2, 2, 30, 70);    // regular: allowances
    addAllow(2021, 3, 1, 32, 500);   // not regular: nothing
    addAllow(2021, 4, 1, 0, 8000);   // February
    // Year-to-date NSSA rows (code 91) of January's weeks and of February, as the pay update posts
    // them (no pay update in this program).
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values "
                        "('ABC', '00001', 2021, 1, 1, 91, 45)"));
    // The second January week's NSSA row.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values "
                        "('ABC', '00001', 2021, 2, 1, 91, 40)"));
    // A pension row (code 90) of the same week, which the month's NSSA leaves out.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values "
                        "('ABC', '00001', 2021, 2, 2, 90, 99)"));
    // February's NSSA row, outside January's total.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values "
                        "('ABC', '00001', 2021, 4, 1, 91, 300)"));
    f224accumfornssa();
    EXPECT_DOUBLE_EQ(double(e.monthsal), 1050);
    EXPECT_DOUBLE_EQ(double(e.monthallow), 70);
    EXPECT_DOUBLE_EQ(double(e.monthnssadedn), 85);
    // Both currencies: salary and US$ codes divided by the period's rate.
    c.bothmode = true;
    c.periodrate[1] = 4;
    f224accumfornssa();
    EXPECT_DOUBLE_EQ(double(e.monthsal), 250 + 50);
}

TEST_F(NssaWeeks, YearToDateRecomputation)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2paid = QStringLiteral("M");
    c.fromperiod = 1;
    c.toperiod = 2;
    c.periodrate[1] = c.periodrate[2] = 1;
    addTran(1, 40, 40, 800, QStringLiteral("25/01/2021"), 800);
    addTran(2, 40, 40, 800, QStringLiteral("25/02/2021"), 900);
    addAllow(2021, 2, 1, 30, 100);
    addAllow(2021, 3, 1, 30, 5000);   // outside the range
    c.c2paydate = QStringLiteral("25/07/2021");
    f295ytdnssa();
    EXPECT_DOUBLE_EQ(double(e.ytdnssae), 80);
    EXPECT_DOUBLE_EQ(double(e.ytdnssac), 80);
    EXPECT_DOUBLE_EQ(double(e.ytdnssai), 1600);
    EXPECT_DOUBLE_EQ(double(e.ytdnssatot), 160);
    EXPECT_DOUBLE_EQ(double(e.ytdnssasal), 1700);
    EXPECT_DOUBLE_EQ(double(e.ytdcalcnssai), 1700);   // allowances of 100 are below the salary
    EXPECT_DOUBLE_EQ(double(e.ytdcalcnssae), 76.5);
    EXPECT_EQ(c.c2paydate, QStringLiteral("25/07/2021"));
}

} // namespace
