// Service allowance, gratuity, long-service award and the cost-of-living total.
#include "payroll/calc/serviceallowances.h"

#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "payroll/payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// ---- the scales ---------------------------------------------------------------------------

TEST(ServiceScale, PercentageByCompletedYears)
{
    // Each step of the scale is tried on both sides where it jumps: 9 years still pay 4, 10 pay 6,
    // and the same at 15, 20 and 25. From 4 to 9 years the rate stands still, and 40 years shows
    // that it no longer grows after 25.
    const struct {
        int years;
        double percent;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {9, 4}, {10, 6}, {14, 6}, {15, 8},
                 {19, 8}, {20, 10}, {24, 10}, {25, 12}, {40, 12}};
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(serviceScalePercent(k.years), k.percent) << k.years;
}

// The rate rises with the years past qualifying, by a different rule for each council. AGR adds
// one point a year: 12 years against 5 give 10 + 7 = 17. Com starts at 5 for 5 years, gives 6 for
// 6 and 9 for 7, and reaches 15 at 10 years.
TEST(GratuityScale, PercentageByCouncilAndYears)
{
    // qualifying years and rate as the council rule sets them: Eng 3 and 9, Tex 5 and 20, others 5 and 10
    const struct {
        // The match on the council is not uniform in case: "agr" and "AGR" earn alike, while "Tex"
        // and "TEX" part ways, so the spelling in each row matters.
        const char* council;
        // Fewer years than this give 0, except for Min, where 50 years are paid even against a
        // qualifying period of 60, and 49 are not.
        int years, qualify;
        double rate, percent;
    } cases[] = {
        {"AGR", 5, 5, 10, 10}, {"agr", 12, 5, 10, 17}, {"AGR", 4, 5, 10, 0},
        {"Tex", 10, 5, 20, 0},
        {"TEX", 10, 5, 20, 25},                 // only "Tex" itself pays nothing
        {"Com", 7, 5, 10, 9}, {"Com", 5, 5, 10, 5}, {"COM", 6, 5, 10, 6}, {"Sec", 8, 5, 10, 11},
        {"Sec", 9, 5, 10, 13}, {"Com", 10, 5, 10, 15}, {"Com", 4, 5, 10, 0},
        {"Eng", 3, 3, 9, 12}, {"Eng", 2, 3, 9, 0},
        {"Min", 6, 5, 10, 11}, {"Min", 50, 60, 10, 31.25}, {"Min", 49, 60, 10, 0},
    };
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(gratuityPercent(QString::fromLatin1(k.council), k.years, k.qualify, k.rate), k.percent)
            << k.council << " " << k.years;
}

// ---- on an employee -----------------------------------------------------------------------

class ServiceAllowances : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first, then the employee's lines are cleared, so that a service
        // line found by a test was posted by that test.
        PayrollTest::SetUp();
        clearPayEmployee();
        Context& c = ctx();
        c.allowtablescomp = QStringLiteral("ABC");
        // With N at each code the amounts are in local currency; a test that needs another
        // currency overrides the single entry, such as allowusd[44].
        c.allowusd.fill(QStringLiteral("N"));
        c.dednusd.fill(QStringLiteral("N"));
        c.c2sw = QStringLiteral("S");
        c.c2paid = QStringLiteral("M");
        c.c2normaltime = 26;
        c.c3crossrate = 25;
        // This must stay equal to the code searched for in serviceSlot(), or the helper finds no
        // line and returns 0.
        c.q1servallowcode = 44;
        c.q1flag57 = QStringLiteral("N");
        c.q1flag25 = QStringLiteral("N");
        // A date in the middle of the year makes counting to the pay date differ from counting to
        // the year end of viewyear, which the gratuity tests depend on.
        c.c2paydate = QStringLiteral("25/06/2024");
        c.viewyear = 2024;
        c.zwgonly = true;
        addEmployee(QStringLiteral("00001"));
    }
    PayEmployee& e() { return payemp(); }
    // The amount of the service-allowance slot, 0 when there is none.
    double serviceSlot()
    {
        // Slots count from 1, so index 0 is skipped. The first match is returned, and a result of
        // 0 can mean either no line or a line of 0.
        for (int i = 1; i <= 20; ++i)
            if (e().earnslots[size_t(i)].code == 44) return e().earnslots[size_t(i)].amount;
        return 0;
    }
    // A null lastGratuity, the default, inserts no QVPERSONAL row, while an empty but non-null
    // string would insert one. The caller commits the rows.
    void dates(const QString& start, const QString& lastGratuity = QString())
    {
        insertRow(QStringLiteral("QVDATES"), {{"D3COMP", "ABC"}, {"D3NUMBER", "00001"}, {"D3BIRTH", "01/01/1980"},
                                              {"D3START", start}});
        if (!lastGratuity.isNull())
            insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "00001"}, {"P6LASTGRATUITY", lastGratuity}});
    }
};

TEST_F(ServiceAllowances, CompanyPercentagePerYearIsCappedAtTheMaximumYears)
{
    Context& c = ctx();
    c.p7flag20 = QStringLiteral("Y");
    c.p7servmaxyrs = 10;
    c.p7servpcent = 1.5;
    c.m1salary = 1000;
    // 15 years are cut to 10, so the percentage is 10 x 1.5 = 15, and 15 % of 1000 is 150.
    c.empservice = 15;
    d173service();
    // The cap is written back to the context, so the later calls in this test start from 10 years
    // and keep the 15 %.
    EXPECT_EQ(c.empservice, 10);
    EXPECT_DOUBLE_EQ(double(e().servbase), 1000);
    EXPECT_DOUBLE_EQ(serviceSlot(), 150);
    // The US$ salary is added at the cross rate outside the furniture and agricultural sectors.
    c.m1nstsal = 20;
    c.p7flag122 = QStringLiteral("E");
    // The base is now 1000 + 20 x 25 = 1500. The line already posted takes the new amount:
    // serviceSlot() returns the first match and must see 225, not 150.
    d173service();
    EXPECT_DOUBLE_EQ(double(e().servbase), 1500);
    EXPECT_DOUBLE_EQ(serviceSlot(), 225);
    c.secagr = true;
    d173service();
    EXPECT_DOUBLE_EQ(double(e().servbase), 1000);
}

TEST_F(ServiceAllowances, ScaleOfAWagedCompany)
{
    Context& c = ctx();
    c.c2sw = QStringLiteral("W");
    c.p7flag20 = QStringLiteral("N");
    c.m1rate = 10;
    c.m1nstrate = 1;
    c.p7flag122 = QStringLiteral("E");
    c.empservice = 25;
    d173service();
    // 10 x 26 + 1 x 25 x 26 = 910, at 12 %
    EXPECT_DOUBLE_EQ(c.fullsalary, 910);
    EXPECT_DOUBLE_EQ(serviceSlot(), 109.2);
    // One year: nothing, and the old line is not replaced.
    clearPayEmployee();
    // The lines had to be cleared before this call: at 0 % the earlier 109.20 would have stayed
    // and been read as a new result.
    c.empservice = 1;
    d173service();
    EXPECT_DOUBLE_EQ(serviceSlot(), 0);
    // An allowance that rounds to nothing posts no line.
    c.c2sw = QStringLiteral("S");
    c.m1salary = 0.12;   // 2 %: a quarter of a cent
    c.m1nstsal = 0;
    c.empservice = 2;
    d173service();
    EXPECT_DOUBLE_EQ(serviceSlot(), 0);
    // serviceSlot() gives 0 for a zero line too; newslot at 0 is what shows that no slot was
    // taken.
    EXPECT_EQ(e().newslot, 0);
}

TEST_F(ServiceAllowances, MiningBaseIsTheGradeMinimum)
{
    Context& c = ctx();
    c.secmin = true;
    c.p7flag20 = QStringLiteral("N");
    c.empservice = 10;
    // The three minimums differ so that the base tells which one was chosen, and the salary of
    // 99999 would stand out if it were used.
    c.g1necminimum = 300;
    c.gradeusdmin = 200;
    c.gradezwgequiv = 5000;
    c.m1salary = 99999;
    d173service();
    EXPECT_DOUBLE_EQ(double(e().servbase), 5000);
    c.allowusd[44] = QStringLiteral("Y");
    d173service();
    EXPECT_DOUBLE_EQ(double(e().servbase), 200);
    // usdmode takes precedence over the flag of code 44, which is still Y here: the base moves
    // from 200 to 300, and 10 years at 6 % give 18.
    c.usdmode = true;
    d173service();
    EXPECT_DOUBLE_EQ(double(e().servbase), 300);
    EXPECT_DOUBLE_EQ(serviceSlot(), 18);
}

TEST_F(ServiceAllowances, FarmServiceAfterSevenYears)
{
    Context& c = ctx();
    c.m1salary = 400;
    // Seven completed years still pay nothing; the eighth brings 40, a tenth of the salary of 400.
    c.empservice = 7;
    d176farmservice();
    EXPECT_DOUBLE_EQ(serviceSlot(), 0);
    c.empservice = 8;
    d176farmservice();
    EXPECT_DOUBLE_EQ(serviceSlot(), 40);
}

TEST_F(ServiceAllowances, GratuityOfAnAgriculturalWorkerWithFiveYears)
{
    Context& c = ctx();
    dates(QStringLiteral("01/01/2019"));
    commit();
    c.m1nec = QStringLiteral("AGR");
    c.m1salary = 1000;
    // From 01/01/2019 to the end of 2024 is 5 completed years. AGR gives 10 % at 5 years, and the
    // amount is 10 % x 1000 x 5 = 500.
    d69calcgratuity();
    EXPECT_EQ(e().gratyears, 5);
    EXPECT_EQ(c.empservice, 5);
    EXPECT_DOUBLE_EQ(double(e().workpcent), 10);
    EXPECT_DOUBLE_EQ(double(e().gratuity), 500);
    EXPECT_EQ(payrun().yesflag, "Y");
    // A weekly payroll makes it monthly before rounding: 500 x 52 / 12.
    c.c2paid = QStringLiteral("W");
    d69calcgratuity();
    EXPECT_DOUBLE_EQ(double(e().gratuity), 2166.67);
    // The textile council pays none.
    c.m1nec = QStringLiteral("Tex");
    // The results of the earlier calls must not survive: both the amount and yesflag go back when
    // nothing is due.
    d69calcgratuity();
    EXPECT_DOUBLE_EQ(double(e().gratuity), 0);
    EXPECT_EQ(payrun().yesflag, "N");
}

TEST_F(ServiceAllowances, GratuityOfACommercialWorkerCountsFromTheLastGratuity)
{
    Context& c = ctx();
    dates(QStringLiteral("01/01/2010"), QStringLiteral("01/01/2017"));
    commit();
    c.m1nec = QStringLiteral("Com");
    c.m1salary = 2000;
    d69calcgratuity();
    // The years run from 2017, not from the start in 2010, and they set both the rate and the
    // multiplier: 7 years give 9 %, and 9 % x 2000 x 7 = 1260.
    EXPECT_EQ(e().gratyears, 7);
    EXPECT_DOUBLE_EQ(double(e().workpcent), 9);
    EXPECT_DOUBLE_EQ(double(e().gratuity), 9 * 2000 * 7 / 100.0);
    EXPECT_EQ(c.d3start, "01/01/2010");   // the start date itself stays
    // Counting to the pay date instead of the year end: 01/01/2017 to 25/06/2024 is 7 years too,
    // 01/07/2017 only 6.
    exec(QStringLiteral("update qvpersonal set p6lastgratuity = '01/07/2017'"));
    commit();
    // With Y the count stops at 25/06/2024, six days short of the seventh year, so the rate drops
    // to the 6 % of six years.
    payrun().gratmode = QStringLiteral("Y");
    d69calcgratuity();
    EXPECT_EQ(e().gratyears, 6);
    EXPECT_DOUBLE_EQ(double(e().workpcent), 6);
    payrun().gratmode = QStringLiteral("N");
    d69calcgratuity();
    EXPECT_EQ(e().gratyears, 7);
}

TEST_F(ServiceAllowances, GratuityBaseFollowsTheFlagOfTheAllowanceCodeInHand)
{
    Context& c = ctx();
    dates(QStringLiteral("01/01/2019"));
    commit();
    c.m1nec = QStringLiteral("AGR");
    c.zwgonly = false;
    c.pcentmode = true;
    // This is the US$ part in percent; the other 60 % is the local part when the flag is B.
    c.p7nstamt = 40;
    c.netsal = 100;
    c.c3crossrate = 25;
    c.allowcode = 60;
    // The deduction table's flag at the same number is not the allowance's.
    c.dednusd[60] = QStringLiteral("B");
    c.allowusd[60] = QStringLiteral("N");
    d69calcgratuity();
    // With N the whole net salary of 100 is converted at 25, and nothing is left as a US$ base.
    EXPECT_DOUBLE_EQ(double(e().gratbase), 2500);
    EXPECT_DOUBLE_EQ(double(e().usdgratbase), 0);
    c.allowusd[60] = QStringLiteral("B");
    c.dednusd[60] = QStringLiteral("N");
    d69calcgratuity();
    EXPECT_DOUBLE_EQ(double(e().gratbase), 1500);       // cents(60 x 100 x 25) / 100
    EXPECT_DOUBLE_EQ(double(e().usdgratbase), 40);      // cents(100 x 40) / 100
    EXPECT_DOUBLE_EQ(double(e().gratuity), 750);        // 10 % x 1500 x 5
    EXPECT_DOUBLE_EQ(double(e().usdgratuity), 20);
    // Both currencies: the line's flag says in which the total is held.
    c.pcentmode = false;
    c.bothmode = true;
    c.q1flag25 = QStringLiteral("Y");
    c.m1salary = 1000;
    c.m1nstsal = 100;
    // Both parts are 10 % x 5 years, half of the salary: 500 local and 50 in US$. N converts the
    // US$ part, 500 + 50 x 25 = 1750; Y converts the local part, 50 + 500 / 25 = 70.
    e().lineusdflag = QStringLiteral("N");
    d69calcgratuity();
    EXPECT_DOUBLE_EQ(double(e().gratuity), 500 + 50 * 25);
    e().lineusdflag = QStringLiteral("Y");
    d69calcgratuity();
    EXPECT_DOUBLE_EQ(double(e().gratuity), 50 + 20);
}

TEST_F(ServiceAllowances, LongServiceAwardByOption)
{
    Context& c = ctx();
    insertRow(QStringLiteral("QVPERSONAL"), {{"P6COMP", "ABC"}, {"P6NUMBER", "00001"}, {"P6LONGSERVICE", ""}});
    commit();
    c.m1rate = 10;
    const struct {
        const char* option;
        int years;
        // T stops the five-year award but not the ten-year one, and Y stops the ten-year one. The
        // awards are 88 and 132 times the rate of 10.
        const char* taken;
        double award;
        const char* caption;
    } cases[] = {
        {"F", 4, "", 0, "Five Years"},   {"F", 5, "", 880, "Five Years"},  {"F", 5, "T", 0, "Five Years"},
        {"T", 9, "", 0, "Ten Years"},    {"T", 10, "T", 1320, "Ten Years"}, {"T", 10, "Y", 0, "Ten Years"},
        {"A", 5, "N", 880, "All Eligible Employees"}, {"A", 9, "T", 0, "All Eligible Employees"},
        {"A", 10, "T", 1320, "All Eligible Employees"}, {"A", 4, "", 0, "All Eligible Employees"},
        {"X", 10, "", 0, "All Eligible Employees"},   // another option leaves the caption
    };
    for (const auto& k : cases) {
        exec(QStringLiteral("update qvpersonal set p6longservice = ?"), {QString::fromLatin1(k.taken)});
        commit();
        // The table is closed so that the next call reads the row just updated instead of the one
        // from the case before.
        dm().qvpersonaltbl.close();
        c.p7flag46 = QString::fromLatin1(k.option);
        c.empservice = k.years;
        // A value the award cannot have shows that a 0 was written by the call and not left over.
        e().lsaward = -1;
        d73longservice();
        EXPECT_DOUBLE_EQ(double(e().lsaward), k.award) << k.option << " " << k.years << " " << k.taken;
        // The last case, X, expects the caption of the case before it, so the order of the table
        // matters there.
        EXPECT_EQ(payrun().lscaption, QString::fromLatin1(k.caption)) << k.option;
    }
}

TEST_F(ServiceAllowances, CostOfLivingLinesOfTheCouncilsCode)
{
    Context& c = ctx();
    c.neccola = QStringLiteral("Y");
    c.neccolallow = 33;
    auto slot = [&](int i, int code, double amount, const char* keep) {
        e().earnslots[size_t(i)].code = code;
        e().earnslots[size_t(i)].amount = amount;
        e().earnslots[size_t(i)].keep = QString::fromLatin1(keep);
    };
    slot(1, 33, 100, "N");
    slot(2, 33, 50, "N");
    slot(3, 33, 70, "Y");   // a kept line is not counted
    slot(4, 34, 30, "N");
    d254cola();
    EXPECT_DOUBLE_EQ(double(e().colaamt), 150);
    c.neccola = QStringLiteral("N");
    // The matching lines are still in the slots; with the switch off the total is set to 0 rather
    // than left at 150.
    d254cola();
    EXPECT_DOUBLE_EQ(double(e().colaamt), 0);
}

} // namespace
