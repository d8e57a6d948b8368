// Split-cost and daily-cost steps of the pay run: overtime column lines with the conversion
// between time units, days and salary written to the master record, daily costing.
#include "payroll/paygen/runcostsplit.h"

#include "payroll/payrolltest.h"
#include "payroll/paygen/paysteps.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// The steps under test work on shared state: the context, the employee's earning slots and the
// replaceable row sources. SetUp therefore puts back each value that the expected amounts rest on.
class RunCostSplit : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        Context& c = ctx();
        // Normal time in hours, overtime in days and 8 hours a day make the overtime conversion
        // multiply by 8. With the rate of 10, these are the figures behind the amounts in the
        // split test.
        c.c2timehd = QStringLiteral("H");
        c.c2otimehd = QStringLiteral("D");
        c.c2hpday = 8;
        c.m1rate = 10;
        c.m1minwage = QStringLiteral("N");
        c.p7sector = QStringLiteral("Com");
        c.p7flag43 = QStringLiteral("Y");
        // Codes 1 and 2 are marked as overtime and 63 is not, which decides whether a line's units
        // are converted.
        c.allowtypes[1] = QStringLiteral("O");
        c.allowtypes[2] = QStringLiteral("O");
        c.allowtypes[63] = QStringLiteral("T");
        addEmployee(QStringLiteral("00001"));
        costsplitsources() = CostSplitSources{};
    }
    void TearDown() override
    {
        // Drops the function a test installed, so that its rows cannot reach a later test.
        costsplitsources() = CostSplitSources{};
        PayrollTest::TearDown();
    }
};

struct SplitUnitCase {
    const char* name;
    const char* timehd;
    const char* otimehd;
    double hpday;
    int code;
    // The rate already includes the overtime multiplier, for example 1.5 x 10 = 15.
    double qty, rate, want;
};

class CostUnits : public RunCostSplit, public ::testing::WithParamInterface<SplitUnitCase> {};

// Days of overtime against an hourly rate are multiplied by the hours per day: 1 x 15 x 8 = 120.
// Hours against a daily rate are divided by them: 4 x 120 / 8 = 60. Equal units, zero hours per
// day or a code that is not overtime leave plain quantity x rate.
TEST_P(CostUnits, LineAmount)
{
    const SplitUnitCase& k = GetParam();
    Context& c = ctx();
    c.c2timehd = QString::fromLatin1(k.timehd);
    c.c2otimehd = QString::fromLatin1(k.otimehd);
    c.c2hpday = k.hpday;
    EXPECT_DOUBLE_EQ(costLineAmount(k.code, k.qty, k.rate), k.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CostUnits,
    ::testing::Values(SplitUnitCase{"hoursNormalDaysOvertime", "H", "D", 8, 1, 1, 1.5 * 10, 120.00},
                      SplitUnitCase{"daysNormalHoursOvertime", "D", "H", 8, 1, 4, 1.5 * 80, 60.00},
                      SplitUnitCase{"sameUnits", "H", "H", 8, 1, 2, 15, 30.00},
                      SplitUnitCase{"noHoursPerDay", "H", "D", 0, 1, 1, 15, 15.00},
                      SplitUnitCase{"notAnOvertimeCode", "H", "D", 8, 63, 1, 15, 15.00}),
    [](const ::testing::TestParamInfo<SplitUnitCase>& i) { return std::string(i.param.name); });

TEST_F(RunCostSplit, SplitRowsGiveDaysSalaryAndOvertimeLines)
{
    payemp().earnslots[1] = {1, 99, 9, 0, 0, QStringLiteral("N")};   // last run's line: cleared
    // Code 10 is not one of the overtime columns, so this line must survive the clearing.
    payemp().earnslots[2] = {10, 50, 0, 0, 0, QStringLiteral("N")};
    costsplitsources().splitrows = [] {
        SplitCostTotals t;
        // The hours land in the days field as they are, and the salary is 160 x 10 = 1600.
        t.hours = 160;
        // The index ties a quantity to its multiplier and to the earning code of the line, so
        // column 1 becomes code 1.
        t.columns[1] = 1;
        t.multipliers[1] = 1.5;
        t.columns[2] = 0.5;
        t.multipliers[2] = 2;
        t.costcentre = QStringLiteral("FARM");
        return t;
    };
    splitcost();
    const Context& c = ctx();
    EXPECT_DOUBLE_EQ(c.m1days, 160);
    EXPECT_DOUBLE_EQ(c.m1salary, 1600);
    EXPECT_EQ(c.m1cost, QStringLiteral("FARM"));
    // Reads the row back, because the context alone would not show that the master record was
    // written.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1days, m1salary, m1cost from qvmaster where m1comp = 'ABC' and m1number = '00001'"));
    ASSERT_TRUE(q.next());
    EXPECT_DOUBLE_EQ(q.value(0).toDouble(), 160);
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1600);
    EXPECT_EQ(q.value(2).toString().trimmed(), QStringLiteral("FARM"));
    // Lines are found by code, not by slot, so the test does not fix where they are placed. A line
    // that is missing leaves -1 and fails, and counting code 10 catches a lost line as well as a
    // doubled one.
    double code1 = -1, code2 = -1;
    int code10 = 0;
    for (int i = 1; i <= 20; ++i) {
        const auto& s = payemp().earnslots[i];
        if (s.code == 1) code1 = s.amount;
        if (s.code == 2) code2 = s.amount;
        if (s.code == 10) ++code10;
    }
    EXPECT_DOUBLE_EQ(code1, 120.00);   // 1 day x 1.5 x 10 an hour x 8 hours
    EXPECT_DOUBLE_EQ(code2, 80.00);    // 0.5 day x 2 x 10 x 8
    EXPECT_EQ(code10, 1);
}

// In mode D the rate is worked back from the totals, 450 / 10 = 45, replacing the 10 from SetUp.
// The minimum wage flag starts at Y so that its change to N can be seen.
TEST_F(RunCostSplit, DailyRowsGiveDaysSalaryAndRate)
{
    costsplitsources().dailyrows = [] { return DailyCostTotals{true, 10, 450.00}; };
    ctx().p7flag43 = QStringLiteral("D");
    ctx().m1minwage = QStringLiteral("Y");
    dailycosts();
    const Context& c = ctx();
    EXPECT_DOUBLE_EQ(c.m1days, 10);
    EXPECT_DOUBLE_EQ(c.m1salary, 450.00);
    EXPECT_DOUBLE_EQ(c.m1rate, 45.00);
    EXPECT_EQ(c.m1minwage, QStringLiteral("N"));
    EXPECT_EQ(c.m1current, QStringLiteral("Y"));
}

// The salary still comes from the daily rows, but the rate keeps its SetUp value of 10 instead of
// becoming 45.
TEST_F(RunCostSplit, DailyRowsInModeWKeepTheRate)
{
    costsplitsources().dailyrows = [] { return DailyCostTotals{true, 10, 450.00}; };
    ctx().p7flag43 = QStringLiteral("W");
    dailycosts();
    EXPECT_DOUBLE_EQ(ctx().m1rate, 10);
    EXPECT_DOUBLE_EQ(ctx().m1salary, 450.00);
}

// Rows exist but hold zero days, so there is nothing to divide by: the rate becomes 0 and the
// current flag keeps the N set here.
TEST_F(RunCostSplit, DailyRowsWithoutDaysGiveNoRate)
{
    costsplitsources().dailyrows = [] { return DailyCostTotals{true, 0, 0}; };
    ctx().p7flag43 = QStringLiteral("D");
    ctx().m1current = QStringLiteral("N");
    dailycosts();
    EXPECT_DOUBLE_EQ(ctx().m1rate, 0);
    EXPECT_EQ(ctx().m1current, QStringLiteral("N"));
}

// SetUp leaves the sources at their defaults, and each step must then throw rather than carry on
// with zero totals.
TEST_F(RunCostSplit, WithoutTheRowSourcesTheRunStops)
{
    EXPECT_THROW(splitcost(), PayStepMissing);
    EXPECT_THROW(dailycosts(), PayStepMissing);
}

} // namespace
