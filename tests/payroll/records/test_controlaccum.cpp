// The pay run's per-code control accumulators: the employee's pay-point index, the line rule, the
// salary and total rows 0, 100 and 408 to 411, and the employer-levy counts.
#include "payroll/records/controlaccum.h"

#include "common/context.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Checks the in-memory control totals, kept by code row and pay point column, without a database.
// An employee is started with employee(), lines and figures are posted, addcontroltotals() or
// countlevies() closes the employee, and at() reads the result. Each amount goes to the employee's
// own column and to the company's column after the last pay point. The totals keep growing from
// one employee to the next until clearcodetotals(), whereas the employee's figures are emptied
// each time. Context and totals are shared by the tests, so SetUp puts the switches it depends on
// back.
class ControlAccum : public ::testing::Test {
protected:
    void SetUp() override
    {
        Context& c = ctx();
        // Pay points "  1", "  2", "  3" and the company total.
        const char* codes[] = {"  1", "  2", "  3", "999"};
        // The table is used from slot 1, hence codes[i - 1]. The codes are padded to three
        // characters and employee() must pass them padded the same way to be found.
        for (int i = 1; i <= 4; ++i) c.ppttable[size_t(i)].pptcode = QLatin1String(codes[i - 1]);
        c.pptcount = 3;
        c.c2f6 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.p7flag122 = QStringLiteral("N");
        // The currency mode flags are set by hand here; a test that changes p7flag122 also has to
        // set the flags that go with it.
        c.zwgonly = true;
        c.bothmode = c.pcentmode = c.usdmode = false;
        clearcodetotals();
    }
    // The order matters: findpptindex() looks up the code just set, and the lines posted
    // afterwards go to the column it found. Clearing the figures keeps one employee's salary out
    // of the next one's totals; the run's sums stay.
    void employee(const char* ppt)
    {
        ctx().m1ppt = QLatin1String(ppt);
        findpptindex();
        clearcontrolfigures();
    }
    // Earnings lines fill aamt, aqty and anum of their row, and deduction lines damt and dnum. An
    // employer's part is held apart in dqty, with its US$ part in cusd.
    const CodeTotal& at(int row, int index) { return codetotal(row, index); }
};

TEST_F(ControlAccum, PayPointIndexOfTheEmployee)
{
    struct Case {
        const char* ppt;
        // A code that is not in the table, such as "  7" or an empty one, falls back to column 1.
        int index;
    } cases[] = {{"  1", 1}, {"  3", 3}, {"  2", 2}, {"  7", 1}, {"", 1}};
    for (const Case& k : cases) {
        // The 99 makes a lookup that leaves the index untouched fail, even where the fallback to 1
        // is expected.
        ctx().pptindex = 99;
        ctx().m1ppt = QLatin1String(k.ppt);
        findpptindex();
        EXPECT_EQ(ctx().pptindex, k.index) << k.ppt;
    }
    EXPECT_EQ(companycolumn(), 4);
}

TEST_F(ControlAccum, SalaryRowAtThePayPointAndTheCompany)
{
    employee("  3");
    ControlFigures& e = controls().emp;
    e.salary = 1000;
    e.daysworked = 22;
    addcontroltotals();
    for (int index : {3, 4}) {
        EXPECT_DOUBLE_EQ(double(at(0, index).aamt), 1000) << index;
        EXPECT_DOUBLE_EQ(double(at(0, index).aqty), 22) << index;
        EXPECT_EQ(at(0, index).anum, 1) << index;
    }
    // Columns of other pay points must stay empty; only column 3 and company column 4 took the
    // salary.
    EXPECT_EQ(at(0, 1).anum, 0);
    // The salary written to the month-to-date record stands in for a percentage split.
    employee("  1");
    ctx().pcentmode = true;
    controls().emp.salary = 500;
    controls().emp.mtdsalary = 450;
    addcontroltotals();
    EXPECT_DOUBLE_EQ(double(at(0, 1).aamt), 450);
    // The company adds both employees: 1000 + 450 = 1450, with 450 taken in place of the salary of
    // 500.
    EXPECT_DOUBLE_EQ(double(at(0, 4).aamt), 1450);
}

TEST_F(ControlAccum, GrossLessDeductionsIsTheNetAfterEveryEmployee)
{
    employee("  2");
    addearningline(5, 300, 2, false);
    // The 50 is the employer's part. It goes to dqty of row 409 and leaves the deductions at 300 +
    // 100 = 400.
    adddeductionline(20, 300, false, 50, false);
    adddeductionline(94, 100, false);
    ControlFigures& e = controls().emp;
    e.salary = 1200;
    e.allowances = 300;
    e.zwgearnings = 300;
    e.gross = 1500;
    e.zwgnet = 1100;
    addcontroltotals();
    EXPECT_DOUBLE_EQ(double(at(409, 2).damt), 400);
    EXPECT_DOUBLE_EQ(double(at(409, 2).dqty), 50);
    EXPECT_DOUBLE_EQ(double(at(410, 2).aamt), 1500);
    // Net is gross less the deductions of the column: 1500 - 400 = 1100.
    EXPECT_DOUBLE_EQ(double(at(410, 2).damt), 1100);
    EXPECT_DOUBLE_EQ(double(at(410, 4).damt), 1100);
    EXPECT_EQ(at(410, 2).dnum, 1);
    EXPECT_DOUBLE_EQ(double(at(411, 2).damt), 1100);
    EXPECT_DOUBLE_EQ(double(at(409, 2).aamt), 300);
    EXPECT_EQ(at(409, 2).anum, 1);
    EXPECT_EQ(at(5, 2).anum, 1);
    EXPECT_DOUBLE_EQ(double(at(5, 4).aqty), 2);
    EXPECT_EQ(at(20, 4).dnum, 1);

    // A second employee elsewhere: each column is worked again from its own running sums.
    employee("  1");
    adddeductionline(20, 250, false);
    controls().emp.gross = 1000;
    controls().emp.zwgnet = 750;
    addcontroltotals();
    EXPECT_DOUBLE_EQ(double(at(410, 1).damt), 750);
    EXPECT_DOUBLE_EQ(double(at(410, 2).damt), 1100);
    // The company column is worked from sums over both employees: gross 2500 less deductions 400 +
    // 250 gives 1850. Column 2 keeps its 1100, as the second employee is at pay point 1.
    EXPECT_DOUBLE_EQ(double(at(410, 4).damt), 1850);
    EXPECT_EQ(at(410, 4).dnum, 2);
    EXPECT_DOUBLE_EQ(double(controls().rungross), 2500);
}

// Codes 96 and 116 keep their own rows but do not reach row 409, which therefore holds the 10 of
// code 30 and not 55. A US$ deduction stands in damt as well as in dusd. Posting lines does not
// raise the count on row 409.
TEST_F(ControlAccum, ShortTimeStaysOutOfTheDeductionTotal)
{
    employee("  1");
    adddeductionline(96, 40, false);
    adddeductionline(116, 5, true);
    adddeductionline(30, 10, true, 3, true);
    EXPECT_DOUBLE_EQ(double(at(96, 1).damt), 40);
    EXPECT_DOUBLE_EQ(double(at(116, 4).dusd), 5);
    EXPECT_DOUBLE_EQ(double(at(409, 1).damt), 10);
    EXPECT_DOUBLE_EQ(double(at(409, 4).dusd), 10);
    EXPECT_DOUBLE_EQ(double(at(409, 4).cusd), 3);
    EXPECT_EQ(at(409, 1).dnum, 0);
}

TEST_F(ControlAccum, UsdSalaryRowAndTwoCurrencyTotals)
{
    Context& c = ctx();
    c.p7flag122 = QStringLiteral("E");
    c.bothmode = true;
    c.zwgonly = false;
    employee("  1");
    ControlFigures& e = controls().emp;
    e.usdsalary = 300;
    e.usdshorttime = 20;
    e.gross = 1000;
    e.usdgross = 280;
    e.usdearnings = 280;
    e.usdbenefits = 15;
    e.zwgbenefits = 100;
    e.usdnet = 200;
    addcontroltotals();
    EXPECT_DOUBLE_EQ(double(at(100, 1).aamt), 280);   // less the US$ short time in mode "E"
    EXPECT_DOUBLE_EQ(double(at(100, 1).ausd), 280);
    EXPECT_EQ(at(100, 4).anum, 1);
    // On row 408 the currencies stay apart: aamt has the ZWG 100 alone and ausd the US$ 15.
    EXPECT_DOUBLE_EQ(double(at(408, 1).aamt), 100);
    EXPECT_DOUBLE_EQ(double(at(408, 1).ausd), 15);
    // Row 410: the US$ salary, the ZWG gross and the US$ earnings.
    EXPECT_DOUBLE_EQ(double(at(410, 1).aamt), 280 + 1000 + 280);
    EXPECT_DOUBLE_EQ(double(at(410, 1).ausd), 280);
    // Row 411 is row 410 plus the benefits: 1560 + 100 + 15 = 1675, of which US$ 280 + 15 = 295.
    EXPECT_DOUBLE_EQ(double(at(411, 1).aamt), 280 + 1000 + 100 + 280 + 15);
    EXPECT_DOUBLE_EQ(double(at(411, 1).ausd), 295);
    // No deductions were posted, so the US$ net equals the 280 of earnings; the usdnet of 200 set
    // above is not what this row shows.
    EXPECT_DOUBLE_EQ(double(at(410, 1).dusd), 280);
}

// A run switch never set is an ordinary run: the salary row counts the employee as "N" does.
TEST_F(ControlAccum, AnEmptyRunSwitchCountsTheSalaryAsAnOrdinaryRun)
{
    for (const char* f6 : {"N", "", " "}) {
        SCOPED_TRACE(std::string("\"") + f6 + "\"");
        // The totals would otherwise add up over the passes, and the second one would find a count
        // of 2.
        clearcodetotals();
        employee("  2");
        ctx().c2f6 = QString::fromLatin1(f6);
        ctx().c3finalfds = QStringLiteral("N");
        ControlFigures& e = controls().emp;
        e.salary = 1000;
        e.daysworked = 22;
        e.gross = 400;
        addcontroltotals();
        EXPECT_EQ(at(0, 2).anum, 1);
        EXPECT_DOUBLE_EQ(double(at(0, 2).aamt), 1000);
    }
}

TEST_F(ControlAccum, SeparateRunsAndFinalPeriodsLeaveRowsAlone)
{
    employee("  2");
    // With c2f6 at "Y" the salary rows 0 and 100 are skipped, while the gross of 400 still reaches
    // row 410.
    ctx().c2f6 = QStringLiteral("Y");
    ControlFigures& e = controls().emp;
    e.salary = 1000;
    e.usdsalary = 100;
    e.daysworked = 22;
    e.gross = 400;
    addcontroltotals();
    EXPECT_EQ(at(0, 2).anum, 0);
    EXPECT_EQ(at(100, 2).anum, 0);
    EXPECT_DOUBLE_EQ(double(at(410, 2).aamt), 400);

    clearcodetotals();
    employee("  2");
    ctx().c2f6 = QStringLiteral("N");
    // The final period keeps the employee out of the counts of rows 0, 409, 410 and 411, even
    // though gross and allowances are set.
    ctx().c3finalfds = QStringLiteral("Y");
    controls().emp.gross = 400;
    controls().emp.allowances = 50;
    controls().emp.zwgbenefits = 10;
    addcontroltotals();
    EXPECT_EQ(at(0, 2).anum, 0);
    EXPECT_EQ(at(409, 2).anum, 0);
    EXPECT_EQ(at(410, 2).anum, 0);
    EXPECT_EQ(at(411, 2).anum, 0);
    EXPECT_EQ(at(408, 2).anum, 1);   // ZWG benefits count in every period
}

TEST_F(ControlAccum, LevyCounts)
{
    Context& c = ctx();
    struct Case {
        const char *flag37, *flag57, *q63;
        int c108, c122, c109, c123, c110, c121;
    } cases[] = {
        {"Y", "Y", "Y", 1, 1, 1, 1, 1, 1},
        {"N", "Y", "N", 0, 0, 1, 0, 1, 1},
        {"Y", "N", "Y", 1, 1, 0, 0, 1, 1},
    };
    for (const Case& k : cases) {
        clearcodetotals();
        employee("  3");
        c.p7flag37 = QLatin1String(k.flag37);
        c.p7flag57 = QLatin1String(k.flag57);
        c.q1flag63 = QLatin1String(k.q63);
        ControlFigures& e = controls().emp;
        // All six amounts are non-zero, so a count of 0 in the table can only come from the
        // switches.
        e.zwgmandev = e.usdmandev = e.zwgstds = e.usdstds = e.wcifamt = e.usdwcifamt = 1;
        countlevies();
        const int expect[6] = {k.c108, k.c122, k.c109, k.c123, k.c110, k.c121};
        // The order must match expect[] above, entry by entry.
        const int rows[6] = {108, 122, 109, 123, 110, 121};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(at(rows[i], 3).dnum, expect[i]) << rows[i] << " " << k.flag37 << k.flag57 << k.q63;
            EXPECT_EQ(at(rows[i], 4).dnum, expect[i]) << rows[i];
        }
    }
    clearcodetotals();
    employee("  3");
    countlevies();
    // The switches of the last case still stand and gave row 110 a count there; now the amounts
    // are cleared, and a levy of zero is not counted.
    EXPECT_EQ(at(110, 3).dnum, 0);
}

} // namespace
