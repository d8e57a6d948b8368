// The year's tax working: year factor, annual bands and the tax credits of the year.
#include "payroll/calc/taxcredits.h"

#include "codes/taxyears.h"
#include "common/calendar.h"
#include "common/companytest.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "payroll/rules/payrun.h"
#include "platform/settings.h"
#include "support/fixtures.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class YearWorking : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        payrun() = PayRun{};
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.viewyear = c.c2taxyear = 2021;
        c.yr2020on = true;
        c.c2paid = QStringLiteral("M");
        c.taxcurrency = QStringLiteral("U");
        c.c2paydate = QStringLiteral("25/05/2021");
        c.q1flag51 = N;
        PayEmployee& e = payemp();
        e.taxinusd = Y;
        e.yearstartflag = Y;
        e.singlecurrperiod = N;
    }
    void TearDown() override { resetContext(); }
};

struct FactorCase {
    const char* name;
    int year;
    int semester;
    const char* paid;
    const char* taxcurr;
    int us, zwl, left, updates;
    double backpay;
    double yfactor, maxfactor;
};

class YearFactor : public YearWorking, public ::testing::WithParamInterface<FactorCase> {};

TEST_P(YearFactor, PeriodsDonePlusPeriodsLeftWithinTheCap)
{
    const FactorCase& k = GetParam();
    Context& c = ctx();
    c.viewyear = c.c2taxyear = k.year;
    c.twosem = isTwoSemesterYear(k.year);
    c.semester = k.semester;
    c.c2paid = QString::fromLatin1(k.paid);
    c.taxcurrency = QString::fromLatin1(k.taxcurr);
    c.c2pdaysleft = k.left;
    c.yearupdates = k.updates;
    PayEmployee& e = payemp();
    e.usperiods = k.us;
    e.zwlperiods = k.zwl;
    e.ytdbackpay = k.backpay;
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), k.yfactor) << k.name;
    EXPECT_DOUBLE_EQ(double(e.maxfactor), k.maxfactor) << k.name;
    EXPECT_EQ(c.taxpaid, c.c2paid) << k.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, YearFactor,
    ::testing::Values(FactorCase{"monthly 4+9 capped", 2021, 1, "M", "U", 4, 0, 9, 4, 0, 12, 12},
                      FactorCase{"monthly 3+7", 2021, 1, "M", "U", 3, 0, 7, 3, 0, 10, 12},
                      FactorCase{"monthly local 2+5", 2021, 1, "M", "Z", 9, 2, 5, 2, 0, 7, 12},
                      FactorCase{"monthly back pay counts every update", 2021, 1, "M", "Z", 0, 2, 5, 4, 100, 9, 12},
                      FactorCase{"weekly 40+20 capped at 52", 2021, 1, "W", "U", 40, 0, 20, 40, 0, 52, 52},
                      FactorCase{"fortnightly US$ cap 26", 2021, 1, "F", "U", 20, 0, 10, 20, 0, 26, 26},
                      FactorCase{"ten-day cap 18", 2021, 1, "T", "U", 5, 0, 5, 5, 0, 10, 18},
                      FactorCase{"weekly 2024 semester 2 capped at 39", 2024, 2, "W", "U", 40, 0, 20, 40, 0, 39, 39},
                      FactorCase{"monthly counts cap at 12, not the semester cap", 2024, 1, "M", "Z", 0, 1, 5, 1, 0, 6, 3},
                      FactorCase{"2023 semester 2 fortnightly cap 11", 2023, 2, "F", "Z", 0, 3, 20, 3, 0, 11, 11}));

// 2026 is worked as 2025: its year class counts it among the years from 2020, so weekly US$ pay
// is annualised by the periods of the year, not left at 12 months' worth of weekly bands.
TEST_F(YearWorking, Year2026IsWorkedAs2025)
{
    for (int year : {2025, 2026}) {
        SCOPED_TRACE(year);
        Context& c = ctx();
        c.viewyear = c.c2taxyear = year;
        const YearClass y = yearClassOf(year);
        c.yr2020on = y.yr2020on;
        c.twosem = isTwoSemesterYear(year);
        c.semester = 1;
        c.c2paid = QStringLiteral("W");
        c.c2pdaysleft = 20;
        c.yearupdates = 30;
        payemp().usperiods = 30;
        b52cannualcredits();
        EXPECT_DOUBLE_EQ(double(payemp().yfactor), 50);
        EXPECT_DOUBLE_EQ(double(payemp().maxfactor), 52);
    }
}

TEST_F(YearWorking, StartersAndTheSingleCurrencyShortcut)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c2pdaysleft = 3;
    c.yearupdates = 6;
    e.usperiods = 2;
    // Started after 1 February or holds another job: the bands stay period amounts.
    e.yearstartflag = N;
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 1);
    EXPECT_EQ(e.periodsdone, 2);
    EXPECT_EQ(e.periodsdonenext, 3);
    // One-currency period, the company assumes 12 periods and fewer periods were worked: 12.
    e.yearstartflag = Y;
    e.singlecurrperiod = Y;
    c.q1flag51 = Y;
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 12);
    // Without that assumption the count rules: 2 + 3.
    c.q1flag51 = N;
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 5);
    // The PAYE screens ("Z") keep 12: the count applies to pay runs only.
    payrun().annualise = QStringLiteral("Z");
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 12);
    // No tax in US$ this year: 12.
    payrun().annualise = Y;
    e.taxinusd.clear();
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 12);
}

TEST_F(YearWorking, SemesterYearsWithoutTheCount)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.twosem = true;
    c.yr2020on = true;
    e.taxinusd.clear();
    const struct {
        int year, semester;
        const char* taxcurr;
        double yfactor;
    } cases[] = {{2024, 1, "Z", 3}, {2024, 2, "Z", 9}, {2022, 1, "Z", 7}, {2023, 2, "Z", 5}, {2020, 2, "Z", 5}, {2024, 2, "U", 12}};
    for (const auto& k : cases) {
        c.viewyear = k.year;
        c.semester = k.semester;
        c.taxcurrency = QString::fromLatin1(k.taxcurr);
        b52cannualcredits();
        EXPECT_DOUBLE_EQ(double(e.yfactor), k.yfactor) << k.year << " " << k.semester;
    }
}

TEST_F(YearWorking, ListedCompaniesGiveFortnightlyStaff12In2024)
{
    qvtest::TempRoot root;
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.viewyear = 2024;
    c.twosem = true;
    c.semester = 2;
    c.c2paid = QStringLiteral("F");
    c.taxcurrency = QStringLiteral("U");
    c.m1otherjob = N;
    c.c2pdaysleft = 2;
    e.usperiods = 3;
    // Nothing listed (the default): the count.
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 5);
    EXPECT_FALSE(isYearFactorClient(c.c2comp));
    setSetting(QStringLiteral("Clients/FortnightlyYearFactor"), QStringLiteral("xyz, abc"));
    EXPECT_TRUE(isYearFactorClient(QStringLiteral("ABC")));
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 12);
    // Another job, or weekly pay: the count again.
    c.m1otherjob = Y;
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 5);
    c.m1otherjob = N;
    c.c2paid = QStringLiteral("W");
    b52cannualcredits();
    EXPECT_DOUBLE_EQ(double(e.yfactor), 5);
    EXPECT_FALSE(isYearFactorClient(QString()));
}

TEST_F(YearWorking, AnnualBandsAndLowerLimits)
{
    Context& c = ctx();
    const double limits[] = {0, 100, 300, 1000, 2000, 3000, 0, 0};
    for (size_t k = 1; k <= 7; ++k)
        c.bandupper[k] = limits[k];
    c.bandwidth[6] = 77;
    c.bandwidth[7] = 88;
    for (size_t k = 1; k <= 7; ++k)
        c.bandtax[k] = double(k);
    payemp().yfactor = 12;
    b51annualamts();
    const double widths[] = {0, 1200, 2400, 8400, 12000, 12000, 77, 88};
    for (size_t k = 1; k <= 7; ++k)
        EXPECT_DOUBLE_EQ(c.bandwidth[k], widths[k]) << k;
    const double taxes[] = {0, 0, 24, 36, 48, 60, 72, 7};
    for (size_t k = 1; k <= 7; ++k)
        EXPECT_DOUBLE_EQ(c.bandtax[k], taxes[k]) << k;
    EXPECT_DOUBLE_EQ(c.bandupper[8], 0);
}

TEST_F(YearWorking, EntryPointScalesTheYearsSetAndSetsLowerLimits)
{
    Context& c = ctx();
    c.yearupdates = 3;
    c.c2pdaysleft = 7;
    payemp().usperiods = 3;
    ASSERT_TRUE(a07thistaxyear());
    const auto periodBands = c.bandupper;
    ASSERT_GT(periodBands[1], 0);
    ASSERT_TRUE(b53yfactor());
    EXPECT_DOUBLE_EQ(double(payemp().yfactor), 10);
    for (size_t k = 1; k <= 7; ++k)
        EXPECT_DOUBLE_EQ(c.bandupper[k], periodBands[k] * 10) << k;
    EXPECT_DOUBLE_EQ(c.bandlower[1], 1);
    for (size_t k = 1; k <= 10; ++k)
        EXPECT_DOUBLE_EQ(c.bandlower[k + 1], c.bandupper[k] + 1) << k;
    // A year without a band set is not worked.
    c.viewyear = 1999;
    EXPECT_FALSE(b53yfactor());
    EXPECT_FALSE(c.msgtext.isEmpty());
}

TEST_F(YearWorking, FinalFdsPeriodTakesItsStoredSemester)
{
    Context& c = ctx();
    c.viewyear = 2022;
    c.twosem = true;
    c.semester = 1;
    c.c3finalfds = Y;
    c.c3sem = QStringLiteral("2");
    payrun().annualise = N;
    b53yfactor();
    EXPECT_EQ(c.semester, 2);
    EXPECT_EQ(payemp().semestertext, QStringLiteral("2"));
    // A period without a stored semester keeps the one in hand.
    c.c3sem.clear();
    b53yfactor();
    EXPECT_EQ(c.semester, 2);
}

// ---- credits ----

class Credits : public YearWorking {
protected:
    void SetUp() override
    {
        YearWorking::SetUp();
        Context& c = ctx();
        c.agecredit = 10;
        c.blindcredit = 20;
        c.disabledcredit = 30;
        c.periodbonusrun.fill(N);
        c.periodfinalfds.fill(N);
        for (int p = 1; p <= 12; ++p) {
            c.periodcalmonth[size_t(p)] = p;
            c.periodsemester[size_t(p)] = 1;
            c.periodrate[size_t(p)] = 2;
            c.ytdmonth[size_t(p)] = Y;
        }
        c.yearupdates = 4;
        c.semester = 1;
        payemp().firstytdperiod = 1;
    }
};

TEST_F(Credits, MonthlyUsdCreditsAsTheyStand)
{
    b54taxcredits();
    const Context& c = ctx();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 40);
    EXPECT_DOUBLE_EQ(c.blindytdcredit, 80);
    EXPECT_DOUBLE_EQ(c.disabledytdcredit, 120);
    EXPECT_DOUBLE_EQ(double(payemp().agenowcredit), 10);
    EXPECT_DOUBLE_EQ(double(payemp().disablednowcredit), 30);
    EXPECT_EQ(c.viewperiod, 5);
}

TEST_F(Credits, MonthlyPeriodsThatAddNothing)
{
    Context& c = ctx();
    c.periodbonusrun[2] = Y;   // a bonus run
    c.periodfinalfds[3] = Y;   // a final-FDS run
    c.ytdmonth[4] = N;         // no allowance amounts in month 4 ...
    payemp().firstytdperiod = 4;   // ... and month 4 does not come after the first allowance period
    b54taxcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 10);
    // A month after the first allowance period counts without amounts.
    payemp().firstytdperiod = 3;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 20);
    // The current period a bonus run: no current credit.
    c.periodbonusrun[5] = Y;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(double(payemp().agenowcredit), 0);
}

TEST_F(Credits, MonthlyLocalCurrencyConvertedAtEachPeriodsRate)
{
    Context& c = ctx();
    c.taxcurrency = QStringLiteral("Z");
    c.periodrate[3] = 13.5;
    c.periodrate[5] = 3;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 20 + 20 + 135 + 20);
    EXPECT_DOUBLE_EQ(double(payemp().agenowcredit), 30);
    // A period of the other semester does not count in local currency.
    c.periodsemester[2] = 2;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 20 + 135 + 20);
}

TEST_F(Credits, Monthly2024SemesterOneCountsTheFixedCreditAndKeepsThePeriodRate)
{
    Context& c = ctx();
    c.viewyear = 2024;
    c.taxcurrency = QStringLiteral("Z");
    c.c3zigrate = 13.56;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 4 * 15.01);
    EXPECT_DOUBLE_EQ(c.blindytdcredit, 4 * 15.01);
    EXPECT_DOUBLE_EQ(c.disabledytdcredit, 4 * 15.01);
    EXPECT_DOUBLE_EQ(c.c3zigrate, 13.56);
}

TEST_F(Credits, CreditsOfEarlierPeriodsOnly)
{
    payrun().ytdcreditsonly = Y;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(ctx().ageytdcredit, 40);
    EXPECT_DOUBLE_EQ(double(payemp().agenowcredit), 0);
    ctx().c2paid = QStringLiteral("W");
    vars().yearendage = 60;
    payemp().creditsused = 5;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(double(payemp().agenowcredit), 0);
    EXPECT_DOUBLE_EQ(double(payemp().creditsused), 0);
}

class WeeklyCredits : public Credits {
protected:
    void SetUp() override
    {
        Credits::SetUp();
        Context& c = ctx();
        c.c2paid = QStringLiteral("W");
        // Weeks 1-4 in January, 5-8 in February; week 9 (current) in February.
        for (int p = 1; p <= 9; ++p)
            c.periodcalmonth[size_t(p)] = p <= 4 ? 1 : 2;
        c.yearupdates = 8;
        c.ytdmonth[1] = c.ytdmonth[2] = Y;
        c.monthsem1start[1] = 1;
        c.monthsem1start[2] = 6;   // the first paid week of February
        payrun().skipusedcredits = Y;
    }
};

TEST_F(WeeklyCredits, OnlyTheFirstPaidWeekOfAMonthCounts)
{
    b54taxcredits();
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 20);
    EXPECT_DOUBLE_EQ(c.blindytdcredit, 40);
    EXPECT_EQ(e.curmonth, 2);
    EXPECT_DOUBLE_EQ(double(e.monthagecredit), 10);   // February's, counted in week 6
    EXPECT_EQ(c.prevcalcperiod, 2);
    EXPECT_DOUBLE_EQ(double(e.agenowcredit), 10);
    // Local currency: converted at each counted week's rate and at the current week's.
    ctx().taxcurrency = QStringLiteral("Z");
    ctx().periodrate[6] = 5;
    ctx().periodrate[9] = 4;
    b54taxcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 20 + 50);
    EXPECT_DOUBLE_EQ(double(e.agenowcredit), 40);
}

TEST_F(WeeklyCredits, LocalCurrency2024GoesToTheChangeoverRule)
{
    Context& c = ctx();
    c.viewyear = 2024;
    c.taxcurrency = QStringLiteral("Z");
    c.semester = 1;
    b54taxcredits();
    // The changeover rule counts the first paid week of each month of semester 1 as it stands.
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 20);
    // Semester 1 of 2024: the current credit as it stands.
    EXPECT_DOUBLE_EQ(double(payemp().agenowcredit), 10);
}

TEST(AnnualLocalCredit, AgeCreditTimesTheYearFactor)
{
    resetContext();
    clearPayEmployee();
    Context& c = ctx();
    c.viewperiod = 3;
    c.periodrate[3] = 25;
    c.agecredit = 1.5;
    payemp().yfactor = 12;
    b247annualzwgcredits();
    EXPECT_DOUBLE_EQ(c.ageytdcredit, 450);
}

// ---- with a company database: the stored workings and the year-to-date allowances ----

class CreditsUsed : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        payrun() = PayRun{};
        Context& c = ctx();
        c.m1number = QStringLiteral("00001");
        c.viewyear = 2025;
        c.c2taxyear = 2025;
        c.yearupdates = 3;
        for (int p = 1; p <= 4; ++p)
            c.periodcalmonth[size_t(p)] = p == 1 ? 1 : 2;
    }
    void addPaye(int period, double ipaye, double mcred, int daysleft)
    {
        // Earlier periods' PAYE working rows holding only the credit columns the routine reads, so what it
        // adds up is plain (the routine is tested alone, without a pay run).
        exec(QStringLiteral("insert into qvpaye (p2comp, p2number, p2taxyear, p2period, p2ipaye, p2mcredandaids, "
                            "p2pdaysleft) values (?, ?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("ABC"), QStringLiteral("00001"), 2025, period, ipaye, mcred, daysleft});
    }
    void stampRelease(int period, const QString& stamp)
    {
        addTotals(2025, period, QString());
        setTotals(2025, period, QStringLiteral("c7rel = ?"), {stamp});
    }
};

TEST_F(CreditsUsed, EarlierPeriodsOfTheMonthOldRule)
{
    // Period 1 is January (not the current month); 2 and 3 are February as is the current 4.
    addPaye(1, 500, 500, 10);
    addPaye(2, 20.6, 103, 10);   // the smaller amount: 20.60 less the levy in it, 0.60
    // Period 3 has no stored working.
    b55creditsused();
    EXPECT_DOUBLE_EQ(double(payemp().creditsused), 20);
    EXPECT_EQ(ctx().viewperiod, 4);
}

TEST_F(CreditsUsed, NewRuleSpreadsOverThePeriodsLeftAndZeroPeriodsLeftCountsTheWhole)
{
    stampRelease(2, QStringLiteral("7.9.5.0.0"));
    stampRelease(3, QStringLiteral("7.9.5.0.0"));
    addPaye(2, 0, 103, 1);   // 103 - levy part of 103 (3.00) = 100
    addPaye(3, 0, 51.5, 0);  // no periods left: 51.50 - levy part of 51.50 (1.50) = 50
    b55creditsused();
    EXPECT_DOUBLE_EQ(double(payemp().creditsused), 150);
}

TEST_F(CreditsUsed, ATotalNotAboveZeroLeavesNothing)
{
    addPaye(2, -10, -10, 5);
    b55creditsused();
    EXPECT_DOUBLE_EQ(double(payemp().creditsused), 0);
}

TEST_F(CreditsUsed, ChristmasBonusOfTheYear)
{
    Context& c = ctx();
    c.allowtypes[30] = QStringLiteral("X");
    c.allowtypes[31] = QStringLiteral("T");
    auto addAllow = [&](int year, int period, int seq, int code, double amt, const QString& number = QStringLiteral("00001")) {
        // Year-to-date allowance rows as the pay update posts them (the pay update is not part of this
        // program, which holds the pay routines only).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
             {QStringLiteral("ABC"), number, year, period, seq, code, amt});
    };
    addAllow(2025, 2, 1, 30, 100);
    addAllow(2025, 3, 1, 30, 50);
    addAllow(2025, 3, 2, 31, 70);                            // not a bonus code
    addAllow(2024, 3, 1, 30, 1000);                          // another year
    addAllow(2025, 3, 1, 30, 1000, QStringLiteral("00002")); // another employee
    c.c2paydate = QStringLiteral("25/12/2025");
    b233lastyrbonus();
    EXPECT_DOUBLE_EQ(double(payemp().bonusytd), 150);
    // 2019 after July: only the periods before the second semester; up to July: at each period's rate.
    addAllow(2019, 2, 1, 30, 400);
    addAllow(2019, 9, 1, 30, 900);
    c.viewyear = c.c2taxyear = 2019;
    c.sem2from = 8;
    c.c2paydate = QStringLiteral("25/10/2019");
    b233lastyrbonus();
    EXPECT_DOUBLE_EQ(double(payemp().bonusytd), 400);
    c.c2paydate = QStringLiteral("25/06/2019");
    c.periodrate[2] = 4;
    c.periodrate[9] = 0;
    b233lastyrbonus();
    EXPECT_DOUBLE_EQ(double(payemp().bonusytd), 100 + 900);
}

} // namespace
