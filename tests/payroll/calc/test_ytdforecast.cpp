// Year-to-date amounts and the income forecast for PAYE: the year-to-date reads, the tax-free
// bonus limits, their sharing between the currencies, the exempt and taxable bonus and the
// forecast of the year.
#include "payroll/calc/ytdforecast.h"

#include "codes/taxyears.h"
#include "common/context.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/employeeworking.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/usdperiods.h"
#include "support/fixtures.h"
#include "common/flagtexts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace qv;

namespace {

using qv::flagtext::Y;
using qv::flagtext::N;

class Bonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetContext();
        clearPayEmployee();
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2taxyear = c.viewyear = 2024;
        c.c2period = 6;
        c.yearupdates = 5;
        c.c3finalfds = N;
        c.c2f6 = N;
        c.paydatesem = 1;
        for (int p = 1; p <= 12; ++p) {
            c.periodcurrency[size_t(p)] = QStringLiteral("A");
            c.periodbonusrun[size_t(p)] = N;
            c.periodrate[size_t(p)] = 1;
        }
        PayGen& g = paygen();
        g.usdpaye = Y;
        g.paycurrency = QStringLiteral("U");
        g.forecastpay = Y;
    }
    void TearDown() override { resetContext(); }
};

TEST_F(Bonus, LimitsByYearAndTaxCurrency)
{
    struct Case {
        int year;
        bool usd;
        int sem;
        double ordinary, second;
    };
    const Case cases[] = {
        {2019, false, 1, 1000, 0}, {2021, false, 1, 25000, 100000}, {2022, false, 1, 100000, 500000},
        {2023, false, 2, 100000, 500000}, {2024, false, 1, 700, 700}, {2024, true, 1, 700, 700},
        {2025, true, 1, 320, 700},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(k.year).arg(k.usd).arg(k.sem).toStdString());
        Context& c = ctx();
        c.c2taxyear = k.year;
        c.paydatesem = k.sem;
        c.periodcurrency[6] = k.usd ? QStringLiteral("A") : N;
        paygen().usdpaye = k.usd ? Y : N;
        qv::bonuslimits();
        EXPECT_DOUBLE_EQ(double(payemp().taxfreebonus), k.ordinary);
        EXPECT_DOUBLE_EQ(double(payemp().bonuslimit2), k.second);
    }
    // From 2025, taxed locally: the local tax tables' tax-free bonus, US$ 700.00, at the period's
    // rate (25: 17,500.00), as the ordinary and the second limit, in either semester.
    for (int sem : {1, 2}) {
        SCOPED_TRACE(sem);
        Context& c = ctx();
        c.c2taxyear = c.viewyear = c.actyear = 2025;
        c.semester = c.paydatesem = sem;
        c.c2paydate = sem == 1 ? QStringLiteral("31/01/2025") : QStringLiteral("31/08/2025");
        c.taxcurrency = QStringLiteral("Z");
        c.c2paid = QStringLiteral("M");
        ASSERT_TRUE(a07thistaxyear());
        ASSERT_DOUBLE_EQ(c.taxfreebonus, 700);
        c.c3crossrate = 25;
        c.periodcurrency[6] = N;
        paygen().usdpaye = N;
        paygen().paycurrency = QStringLiteral("Z");
        qv::bonuslimits();
        EXPECT_DOUBLE_EQ(double(payemp().taxfreebonus), 17500);
        EXPECT_DOUBLE_EQ(double(payemp().bonuslimit2), 17500);
    }
    // The currency limits of the sharing.
    ctx().c2taxyear = 2023;
    qv::bonuslimits();
    EXPECT_DOUBLE_EQ(double(payemp().zwgbonuslimit), 7500000);
    EXPECT_DOUBLE_EQ(double(payemp().usdbonuslimit), 700);
}

TEST_F(Bonus, Bonus2024InUsdExemptUpToTheLimit)
{
    PayEmployee& e = payemp();
    qv::bonuslimits();
    e.p2bonus = e.zwgbonus = 650;
    bonusexemption();
    EXPECT_DOUBLE_EQ(double(e.p2ctaxfreeb), 650);
    EXPECT_DOUBLE_EQ(double(e.p2ctbonus), 0);
    EXPECT_DOUBLE_EQ(double(e.p2taxablebonus), 0);
    e.p2bonus = e.zwgbonus = 1000;
    bonusexemption();
    EXPECT_DOUBLE_EQ(double(e.p2ctaxfreeb), 700);
    EXPECT_DOUBLE_EQ(double(e.p2ctbonus), 300);
    EXPECT_DOUBLE_EQ(double(e.p2taxablebonus), 300);
    EXPECT_DOUBLE_EQ(double(e.p2ztaxfree), 700);   // all of it ZWG-side: there is no US$ bonus amount
    EXPECT_DOUBLE_EQ(double(e.p2utaxfree), 0);
}

TEST_F(Bonus, ExemptSplitByTheShareOfEachCurrency)
{
    PayEmployee& e = payemp();
    qv::bonuslimits();
    e.ytdzwgbonusper = 200;
    e.zwgbonus = 400;
    e.usdbonus = 400;
    bonusexemptsplit();
    EXPECT_DOUBLE_EQ(double(e.usdexempt), 280);   // 400 / 1000 of 700
    EXPECT_DOUBLE_EQ(double(e.zwgexempt), 420);
    EXPECT_DOUBLE_EQ(double(e.p2ctaxfreeb), 500);
    // Taxed on the period alone: what is left of the limit, by the period's two bonus amounts.
    paygen().forecastpay = N;
    e.ytdbonus = 100;
    bonusexemptsplit();
    EXPECT_DOUBLE_EQ(double(e.usdexempt), 300);   // (700 - 100) x 0.5
    EXPECT_DOUBLE_EQ(double(e.zwgexempt), 300);
    EXPECT_DOUBLE_EQ(double(e.usdtaxfreeper), 300);
}

TEST_F(Bonus, ExemptSplitWithoutBonusInThePeriodDividesByNothing)
{
    PayEmployee& e = payemp();
    qv::bonuslimits();
    e.ytdzwgbonusper = 800;   // the earlier bonus is over the limit; none in this period
    for (const QString& fc : {N, Y}) {
        SCOPED_TRACE(fc.toStdString());
        paygen().forecastpay = fc;
        e.usdtaxfreeper = e.zwgtaxfreeper = 0;
        bonusexemptsplit();
        if (fc == N) {
            EXPECT_DOUBLE_EQ(double(e.usdexempt), 0);
            EXPECT_DOUBLE_EQ(double(e.zwgexempt), 0);
        }
        EXPECT_FALSE(std::isnan(double(e.usdexempt)));
        EXPECT_FALSE(std::isnan(double(e.zwgexempt)));
        EXPECT_DOUBLE_EQ(double(e.usdtaxfreeper), 0);
        EXPECT_DOUBLE_EQ(double(e.zwgtaxfreeper), 0);
        EXPECT_DOUBLE_EQ(double(e.p2ctaxfreeb), 0);
    }
    // A limit of 0 with no bonus at all: nothing exempt, nothing divided.
    e.ytdzwgbonusper = 0;
    e.bonuslimit2 = 0;
    paygen().forecastpay = Y;
    bonusexemptsplit();
    EXPECT_DOUBLE_EQ(double(e.usdexempt), 0);
    EXPECT_DOUBLE_EQ(double(e.zwgexempt), 0);
}

TEST_F(Bonus, SharedLimitUsedByAnEarlierUsdBonus)
{
    PayEmployee& e = payemp();
    Context& c = ctx();
    c.q1flag67 = Y;
    paygen().usdpaye = N;             // taxed in ZWG
    paygen().paycurrency = QStringLiteral("Z");
    c.periodcurrency[6] = N;
    qv::bonuslimits();                    // 2024: ZWG limit 700, US$ limit 700
    e.usdbonusper[2] = 350;           // US$ bonus of an "A" period: half the shared limit
    e.ytdusdbonus = 350;
    e.zwgbonus = 600;                 // ZWG bonus now
    c.periodrate[6] = 1;
    qv::bonuscurrencysplit();
    EXPECT_DOUBLE_EQ(double(e.p2otherxbonus), 50);          // 50 % used in the other currency
    EXPECT_DOUBLE_EQ(double(e.zwgtaxfreeper), 350);         // half the ZWG limit
}

TEST_F(Bonus, BonusOverTheCapOfABothCurrencyPeriod)
{
    PayEmployee& e = payemp();
    Context& c = ctx();
    c.periodcurrency[6] = QStringLiteral("E");
    qv::bonuslimits();
    e.zwgbonus = 500;
    e.usdbonus = 300;      // together 800 over the cap of 700
    qv::bonuscurrencysplit();
    // US$ part from the four-decimal ratio 0.375, the bonus the rest: they add up to the cap.
    EXPECT_DOUBLE_EQ(double(e.usdtaxfreeper), 262.5);
    EXPECT_DOUBLE_EQ(double(e.zwgtaxfreeper), 437.5);
}

class YtdReads : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = c.viewyear = 2024;
        c.c2period = 4;
        c.yearupdates = 3;
        c.c3finalfds = N;
        c.paydatesem = 1;
        for (int p = 1; p <= 4; ++p) {
            c.periodcurrency[size_t(p)] = N;
            c.periodrate[size_t(p)] = 25;
            c.periodcalmonth[size_t(p)] = p;
            c.periodbonusrun[size_t(p)] = N;
        }
        c.allowtypes[0] = QStringLiteral("T");
        c.allowtypes[5] = QStringLiteral("T");
        c.allowreg[5] = Y;
        c.allowtypes[7] = QStringLiteral("E");
        c.allowtypes[9] = QStringLiteral("N");
        c.allowtypes[10] = QStringLiteral("X");
        c.allowusd[5] = N;
        PayGen& g = paygen();
        g.usdpaye = N;
        g.paycurrency = QStringLiteral("Z");
        g.forecastpay = Y;
    }
    void addYtdAllow(int period, int seq, int code, double amt, int year = 2024)
    {
        insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", year}, {"Y1PERIOD", period},
                                                 {"Y1SEQ", seq}, {"Y1ALLOW", code}, {"Y1AMT", amt}});
    }
    void addYtdDedn(int period, int seq, int code, double amt, double meddep = 0)
    {
        insertRow(QStringLiteral("QVYTDDEDN"), {{"Y2COMP", "ABC"}, {"Y2NUMBER", "00001"}, {"Y2YEAR", 2024}, {"Y2PERIOD", period},
                                                {"Y2SEQ", seq}, {"Y2DEDN", code}, {"Y2AMT", amt}, {"Y2MEDDEP", meddep}});
    }
};

TEST_F(YtdReads, AllowancesIntoTheYearTotals)
{
    addYtdAllow(1, 1, 0, 1000);
    addYtdAllow(2, 1, 0, 1000);
    addYtdAllow(1, 2, 5, 200);
    addYtdAllow(2, 2, 7, 1000.01);   // type "E": half of the year's total comes off
    addYtdAllow(2, 3, 9, 50);        // non-taxable
    addYtdAllow(3, 1, 10, 300);      // bonus
    addYtdAllow(2, 4, 5, 999, 2023); // another year
    commit();
    readytdallowances();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(double(e.ytdsalary), 2000);
    EXPECT_DOUBLE_EQ(double(e.p2nontaxable), 50);
    // Tax year 2024, taxed in ZWG: the bonus row counts at its stored amount for the year's bonus and
    // allowances, and at the stored amount over the period's rate (300 / 25) in the period tables.
    EXPECT_DOUBLE_EQ(double(e.ytdbonus), 300);
    EXPECT_DOUBLE_EQ(double(e.ytdzwgbonusper), 12);
    EXPECT_DOUBLE_EQ(double(e.ytdtypee), 1000.01);
    // 200 + 1000.01 + 300 - 500.00 (half a cent goes down)
    EXPECT_NEAR(double(e.ytdallows), 1000.01, 1e-9);
    EXPECT_DOUBLE_EQ(double(e.p2ytdregallow), 200);
    EXPECT_DOUBLE_EQ(double(e.p2ytdzregallow), 200);
    EXPECT_NEAR(double(e.p2ytdzincome), 2000 + 200 + 1000.01 + 12, 1e-9);
    EXPECT_DOUBLE_EQ(double(e.bonusper[3]), 12);
    EXPECT_DOUBLE_EQ(double(e.storedbonusper[3]), 300);
}

// From tax year 2025 the local currency is kept as it is taxed: an earlier bonus of an employee
// taxed in the local currency counts at its stored amount in the period tables and the year's
// totals alike (the restatement at the period's rate, 3,000.00 / 25 = 120.00, is 2024's alone).
// With the year's limit of 17,500.00 (the tax table's US$ 700.00 at 25), 3,000.00 of it is used, so
// of a bonus of 16,000.00 now 14,500.00 is tax-free and 1,500.00 taxed.
TEST_F(YtdReads, AnEarlierLocalBonusOf2025CountsAtItsStoredAmount)
{
    Context& c = ctx();
    c.c2taxyear = c.viewyear = 2025;
    addYtdAllow(1, 1, 0, 30000, 2025);
    addYtdAllow(2, 1, 0, 30000, 2025);
    addYtdAllow(2, 2, 10, 3000, 2025);   // bonus of period 2, at a rate of 25
    commit();
    readytdallowances();
    PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(double(e.bonusper[2]), 3000);
    EXPECT_DOUBLE_EQ(double(e.storedbonusper[2]), 3000);
    EXPECT_DOUBLE_EQ(double(e.ytdbonus), 3000);
    EXPECT_DOUBLE_EQ(double(e.ytdzwgbonusper), 3000);
    EXPECT_DOUBLE_EQ(double(e.ytdallows), 3000);
    EXPECT_DOUBLE_EQ(double(e.p2ytdzincome), 63000);

    c.taxfreebonus = 700;   // as the local tax tables of 2025 carry it
    c.c3crossrate = 25;
    qv::bonuslimits();
    ASSERT_DOUBLE_EQ(double(e.bonuslimit2), 17500);
    e.zwgbonus = e.p2bonus = 16000;
    bonusexemption();
    EXPECT_DOUBLE_EQ(double(e.p2ytaxfreeb), 3000);
    EXPECT_DOUBLE_EQ(double(e.p2ytbonus), 0);
    EXPECT_DOUBLE_EQ(double(e.p2ctaxfreeb), 14500);
    EXPECT_DOUBLE_EQ(double(e.p2ctbonus), 1500);
    EXPECT_DOUBLE_EQ(double(e.p2taxablebonus), 1500);
}

TEST_F(YtdReads, StepReadsTheYearsAllowancesAfreshForEachEmployee)
{
    installPayStep(QStringLiteral("readytdamounts"), readytdamounts);
    addYtdAllow(1, 1, 0, 1000);
    insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00002"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 1},
                                             {"Y1SEQ", 1}, {"Y1ALLOW", 0}, {"Y1AMT", 250.0}});
    insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "XYZ"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 1},
                                             {"Y1SEQ", 1}, {"Y1ALLOW", 0}, {"Y1AMT", 9999.0}});
    commit();
    paystep::readytdamounts();
    EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), 1000);   // not the other company's row
    ctx().m1number = QStringLiteral("00002");
    paystep::readytdamounts();
    EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), 250);
    installPayStep(QStringLiteral("readytdamounts"), {});
}

TEST_F(YtdReads, RowOfAnAllUsdPeriodIsUsdAndEmptyYearIsZero)
{
    readytdallowances();
    EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), 0);
    EXPECT_DOUBLE_EQ(double(payemp().ytdallows), 0);
    Context& c = ctx();
    c.periodcurrency[2] = QStringLiteral("A");
    c.periodcurrency[4] = QStringLiteral("A");   // current period all US$: every row counts
    addYtdAllow(2, 1, 5, 80);
    commit();
    EXPECT_EQ(ytdrowcurrency(2, 5, 80), Y);
    EXPECT_EQ(ytdrowcurrency(1, 5, 80), N);
    readytdallowances();
    EXPECT_DOUBLE_EQ(double(payemp().p2ytdnincome), 80);
    EXPECT_DOUBLE_EQ(double(payemp().p2ytdzincome), 0);
}

TEST_F(YtdReads, Salary2023RowOfSequence60IsDeleted)
{
    Context& c = ctx();
    c.c2taxyear = c.viewyear = 2023;
    addYtdAllow(1, 60, 100, 500, 2023);
    addYtdAllow(1, 61, 100, 700, 2023);
    commit();
    readytdallowances();
    EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), 700);
    commit();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvytdallow where y1seq = 60")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvytdallow where y1seq = 61")).toInt(), 1);
}

// In an employee's working the US$ periods walk (b32chkytdallows) reads the year's allowance rows
// first: the year-to-date read that follows takes those rows instead of reading them again, with the
// same totals, and only when they are the rows it would read itself.
TEST_F(YtdReads, RowsOfTheUsdPeriodsWalkAreTakenByTheReadThatFollowsInTheWorking)
{
    addYtdAllow(1, 1, 0, 1000);
    addYtdAllow(2, 1, 0, 1000);
    addYtdAllow(1, 2, 5, 200);
    addYtdAllow(2, 2, 7, 1000.01);
    addYtdAllow(2, 3, 9, 50);
    addYtdAllow(3, 1, 10, 300);
    addYtdAllow(2, 4, 5, 999, 2023);
    insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00002"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 1},
                                             {"Y1SEQ", 1}, {"Y1ALLOW", 0}, {"Y1AMT", 250.0}});
    commit();
    struct Totals {
        double salary, nontaxable, bonus, allows, zincome, bonusper3;
        bool operator==(const Totals&) const = default;
    };
    auto totals = [] {
        const PayEmployee& e = payemp();
        return Totals{double(e.ytdsalary), double(e.p2nontaxable), double(e.ytdbonus),
                      double(e.ytdallows), double(e.p2ytdzincome), double(e.bonusper[3])};
    };
    b31anyusd();
    readytdallowances();   // outside a working: read
    const Totals read = totals();
    ASSERT_DOUBLE_EQ(read.salary, 2000);
    {
        const EmployeeWorkingScope working;
        b31anyusd();
        readytdallowances();
        EXPECT_EQ(totals(), read);
        // Given once: the next read of the working reads the rows as they now are.
        addYtdAllow(3, 2, 0, 500);
        readytdallowances();
        EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), 2500);
    }

    // What changed between the walk and the read: the rows are read again.
    struct Case {
        const char* what;
        std::function<void()> between;
        double salary;
    };
    const Case cases[] = {
        {"another employee", [] { ctx().m1number = QStringLiteral("00002"); }, 250},
        {"more periods updated", [this] { ctx().yearupdates = 4; addYtdAllow(4, 1, 0, 700); }, 3200},
        {"the working ended", [this] {
             addYtdAllow(3, 3, 0, 100);
             const EmployeeWorkingScope next;   // begun inside it: the working is over when it ends
         }, 2600},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ctx().m1number = QStringLiteral("00001");
        ctx().yearupdates = 3;
        {
            const EmployeeWorkingScope working;
            b31anyusd();
            k.between();
            readytdallowances();
        }
        EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), k.salary);
    }
}

TEST_F(YtdReads, DeductionsIntoTheYearTotalsAndMonthlyMedicalAid)
{
    Context& c = ctx();
    c.dedntype[93] = QStringLiteral("M");
    c.dedntype[90] = QStringLiteral("P");
    addYtdDedn(1, 1, 93, 101);
    addYtdDedn(2, 1, 93, 60, 5);
    addYtdDedn(3, 1, 93, 77);
    addYtdDedn(1, 2, 90, 40);
    addYtdDedn(2, 2, 92, 12);
    addYtdDedn(1, 3, 100, 150);
    addYtdDedn(2, 3, 131, 10);
    commit();
    readytddeductions();
    const PayEmployee& e = payemp();
    EXPECT_DOUBLE_EQ(double(e.p2ytdmedaid), 233);
    EXPECT_DOUBLE_EQ(double(e.monthmedaid[1]), 101);
    EXPECT_DOUBLE_EQ(double(e.monthmedaid[2]), 55);
    EXPECT_DOUBLE_EQ(double(e.monthmedaid[3]), 77);
    EXPECT_DOUBLE_EQ(double(e.p2ytdpension), 40);
    EXPECT_DOUBLE_EQ(double(e.p2ytdnec), 12);
    EXPECT_DOUBLE_EQ(double(e.ytdnecread), 12);
    EXPECT_DOUBLE_EQ(double(e.p2ytdpaye), 160);
    EXPECT_DOUBLE_EQ(double(e.p2zytdpaye), 160);
    EXPECT_DOUBLE_EQ(double(e.ytdpayezwgstored), 160);
    // Taxed on the period alone: nothing of the year counts.
    paygen().forecastpay = N;
    readytddeductions();
    EXPECT_DOUBLE_EQ(double(e.p2ytdmedaid), 0);
    EXPECT_DOUBLE_EQ(double(e.monthmedaid[1]), 0);
}

TEST_F(YtdReads, UsdTaxConvertsZwgRowsOfTheYear)
{
    Context& c = ctx();
    PayGen& g = paygen();
    g.usdpaye = Y;
    g.paycurrency = QStringLiteral("U");
    g.mixedyear = Y;
    for (int p = 1; p <= 4; ++p)
        payemp().usdperiod[size_t(p)] = Y;
    c.periodcurrency[1] = QStringLiteral("E");
    c.periodcurrency[4] = QStringLiteral("E");
    addYtdAllow(1, 1, 0, 2500);   // ZWG salary of an "E" period at 25
    addYtdDedn(1, 1, 100, 250);   // ZWG PAYE
    commit();
    readytdallowances();
    EXPECT_DOUBLE_EQ(double(payemp().ytdsalary), 100);
    readytddeductions();
    EXPECT_DOUBLE_EQ(double(payemp().p2ytdpaye), 10);
}

TEST_F(YtdReads, ZimraDifferencesAgainstTheYearsPaye)
{
    Context& c = ctx();
    c.periodcurrency[4] = QStringLiteral("E");
    c.monthperiod[1] = 1;
    c.monthperiod[2] = 2;
    addEmployee(QStringLiteral("00001"));
    insertRow(QStringLiteral("QVZIMRATAX"), {{"Z2COMP", "ABC"}, {"Z2NUMBER", "00001"}, {"Z2YEAR", 2024}, {"Z2MONTH", 1},
                                             {"Z2ZIMUSD", 40.0}, {"Z2ZIMUAIDS", 1.2}, {"Z2ZIMZWG", 500.0}, {"Z2ZIMZAIDS", 15.0}});
    insertRow(QStringLiteral("QVZIMRATAX"), {{"Z2COMP", "ABC"}, {"Z2NUMBER", "00001"}, {"Z2YEAR", 2024}, {"Z2MONTH", 2},
                                             {"Z2ZIMUSD", 10.0}, {"Z2ZIMUAIDS", 0.3}, {"Z2ZIMZWG", 0.0}, {"Z2ZIMZAIDS", 0.0}});
    commit();
    PayEmployee& e = payemp();
    e.p2nytdpaye = 50;
    e.p2zytdpaye = 500;
    e.ytdpayezwgstored = 20;
    zimradifferences();
    EXPECT_DOUBLE_EQ(double(e.usdpayeadjust), 1.5);    // 51.50 - 50.00
    EXPECT_DOUBLE_EQ(double(e.zwgpayeadjust), 15);     // 515.00 - 500.00
    EXPECT_DOUBLE_EQ(double(e.zwgconvdiff), 0.6);      // 515 / 25 = 20.60 - 20.00
    EXPECT_DOUBLE_EQ(double(e.p2xtrazimrapaye), 16.5);
    // Worked again: the same, nothing added to the sums twice.
    zimradifferences();
    EXPECT_DOUBLE_EQ(double(e.p2xtrazimrapaye), 16.5);
    // An all-ZWG period: no ZWG adjustment.
    c.periodcurrency[4] = N;
    zimradifferences();
    EXPECT_DOUBLE_EQ(double(e.zwgpayeadjust), 0);
    EXPECT_DOUBLE_EQ(double(e.p2xtrazimrapaye), 1.5);
}

TEST_F(YtdReads, ForecastOfTheYear)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.p7flag30 = Y;
    c.q1flag100 = N;
    c.c2pdaysleft = 9;
    e.ytdsalary = 3000;
    e.ytdallowsread = 600;
    e.ytdshorttime = 100;
    e.p2irreg = 50;
    // The regular gross of the period, 1000, over the 9 pays left: the forecast of 9000.
    e.p5cashallow = 1000;
    e.remainingpays = 9;
    e.p2extragross = 0;
    paygen().pptsfordays = 9;
    forecastincome();
    EXPECT_DOUBLE_EQ(double(e.p2reggross), 1000) << "the regular gross of the period is worked first";
    EXPECT_DOUBLE_EQ(double(e.p2extragross), 9000);
    EXPECT_DOUBLE_EQ(double(e.p2ytdgross), 3500);
    EXPECT_DOUBLE_EQ(double(e.p2expgross), 12550);
    // Worked again, the same figures.
    forecastincome();
    EXPECT_DOUBLE_EQ(double(e.p2expgross), 12550);
    // Taxed on the period alone: the forecast of the remaining periods only.
    paygen().forecastpay = N;
    forecastincome();
    EXPECT_DOUBLE_EQ(double(e.p2expgross), 9050);
    // A final FDS period: the year to date.
    c.c3finalfds = Y;
    forecastincome();
    EXPECT_DOUBLE_EQ(double(e.p2expgross), 3500);
}

// The gross-up's trial: the taxable income of the year formed as the PAYE step forms it for an
// ordinary pay of the trial basic. Three pays left, 1,000.00 earned so far, a pension credit of
// 40.00 a period, 30.00 of deductible pension so far, NEC 10.00 and a tax-free bonus 5.00 of the year.
TEST_F(YtdReads, ForecastOfTheRemainingPeriodsAndTheTaxableAmount)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.c3crossrate = 25;
    c.q1flag100 = QStringLiteral("N");
    paygen().forecastpay = QStringLiteral("Y");
    paygen().pptsfordays = 3;
    const struct {
        const char* mode;
        double usdbasic, zwgbasic;
        const char* flag94;
        double basic, extragross, expgross, taxable;
    } cases[] = {
        // both currencies: 400 + 2,500 / 25 = 500; (500 + 50 - 40) x 3 = 1,530; + 1,000 = 2,530
        {"E", 400, 2500, "Y", 500, 1530, 2530, 2530 - 30},
        {"E", 400, 2500, "N", 500, 1530, 2530, 2530 - 30 - 10 - 5},
        // one currency: (700 + 50 - 40) x 3 = 2,130; + 1,000 = 3,130
        {"N", 0, 700, "Y", 700, 2130, 3130, 3130 - 30},
        {"N", 0, 700, "N", 700, 2130, 3130, 3130 - 30 - 10 - 5},
    };
    for (const auto& k : cases) {
        const std::string at = std::string(k.mode) + " q1flag94 " + k.flag94;
        clearPayEmployee();
        const bool one = std::string(k.mode) == "N";
        c.periodcurrency[4] = QLatin1String(k.mode);
        c.p7flag122 = QLatin1String(k.mode);
        c.zwgonly = one;
        c.bothmode = false;
        c.q1flag94 = QLatin1String(k.flag94);
        e.remainingpays = 3;
        e.usdbasic = k.usdbasic;
        e.zwgbasic = k.zwgbasic;
        e.p5cashallow = 50;   // the regular monthly addition
        e.m2nssae = 40;       // the contributions worked on the trial basic: the period's credit
        e.pendedzwg = 40;
        e.p2ytdgross = 1000;
        e.p2ytdpension = 30;
        e.p2irreg = 20;       // none in basic-from-net mode
        e.p2expnec = 10;
        e.p2ytaxfreeb = 5;
        forecastremaining();
        EXPECT_DOUBLE_EQ(double(e.forecastbasic), k.basic) << at;
        EXPECT_DOUBLE_EQ(double(e.p2zconvpencred), 40) << at;
        EXPECT_DOUBLE_EQ(double(e.p2extragross), k.extragross) << at;
        EXPECT_DOUBLE_EQ(double(e.p2expgross), k.expgross) << at;
        EXPECT_DOUBLE_EQ(double(e.p2irreg), 0) << at;
        EXPECT_DOUBLE_EQ(double(e.p2taxable), k.taxable) << at;
    }
}

} // namespace
