// Pay-point report totals: employees added into their pay point's entry and the company totals,
// written back into QVPPT by report number, on a database that holds a second company.
#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"

#include "common/context.h"
#include "common/sharedvars.h"
#include "codes/companycodes.h"
#include "employees/employeerows.h"

#include <gtest/gtest.h>

using emptest::EmployeeTest;

namespace {

using codetest::ABC;
using codetest::OTHER;

// Fixture that leaves the pay-point table loaded: "  1" is entry 1, "  2" is entry 2 and "999",
// which collects the company totals, is entry 3. The tests use these indexes directly.
class PptTotalsTest : public EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        qv::dm().qvppttbl.setFiltered(false);
        qv::dm().qvppttbl.setFilter(QString());
        addPayPoint(ABC, QStringLiteral("  1"));
        addPayPoint(ABC, QStringLiteral("  2"));
        addPayPoint(ABC, QStringLiteral("999"));
        // Same code as an ABC pay point, with values that are not zero, so a write-back that
        // matched on the code alone would change them visibly.
        addPayPoint(OTHER, QStringLiteral("  1"), {{"P1COUNT1", 7}, {"P1BTOTAL1", 70.0}, {"P1PRINT", QStringLiteral("Y")}});
        // Must follow the inserts, since employees are added into the entries this load creates. A
        // failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs on an empty
        // table.
        ASSERT_TRUE(qv::e00readppts());
    }
    // One employee of pay point `ppt` passed to the totals.
    void pass(const QString& ppt, double btotal1, double btotal2 = 0, double amt2 = 0, bool counted = true)
    {
        qv::Context& c = qv::ctx();
        c.c7ppt = ppt;
        c.willprint = counted ? QStringLiteral("Y") : QStringLiteral("N");
        c.repbtotal1 = btotal1;
        c.repbtotal2 = btotal2;
        qv::vars().repamt2 = amt2;
        qv::e03pptflag();
    }
    QVariant stored(const QString& column, const QString& ppt, const QString& comp = ABC)
    {
        return scalar(QStringLiteral("select %1 from qvppt where p1comp = ? and p1ppt = ?").arg(column), {comp, ppt});
    }
};

TEST_F(PptTotalsTest, TwoEmployeesOfOnePayPoint)
{
    qv::Context& c = qv::ctx();
    c.reportno = 40;
    c.callmode = QStringLiteral("C");
    pass(QStringLiteral("  1"), 100);
    pass(QStringLiteral("  1"), 50, 0, 3);
    EXPECT_EQ(c.ppttable[1].staffcount, 2);
    EXPECT_DOUBLE_EQ(double(c.ppttable[1].sum0), 150);
    // Each employee is added twice, to the pay point's own entry and to the "999" entry, so both
    // hold 2 employees and 100 + 50 = 150.
    EXPECT_EQ(c.ppttable[3].staffcount, 2);
    EXPECT_DOUBLE_EQ(double(c.ppttable[3].sum0), 150);
    EXPECT_EQ(c.pptslot, 1);
    // p1btotal2 is written from repsum1, not from the repbtotal2 passed per employee, which was 0
    // here. It has to be set before e04updateppt.
    qv::vars().repsum1 = 12;
    qv::e04updateppt();
    EXPECT_EQ(stored("p1count1", "  1").toInt(), 2);
    EXPECT_DOUBLE_EQ(stored("p1btotal1", "  1").toDouble(), 150);
    EXPECT_EQ(stored("p1count2", "  1").toInt(), 1);
    EXPECT_DOUBLE_EQ(stored("p1btotal2", "  1").toDouble(), 12);
    EXPECT_EQ(stored("p1print", "  1").toString(), QStringLiteral("Y"));
    EXPECT_EQ(stored("p1print", "  2").toString(), QStringLiteral("N"));
    EXPECT_EQ(stored("p1count1", "  2").toInt(), 0);
    // The other company's pay point of the same code is left alone.
    EXPECT_EQ(stored("p1count1", "  1", OTHER).toInt(), 7);
    EXPECT_DOUBLE_EQ(stored("p1btotal1", "  1", OTHER).toDouble(), 70);
}

TEST_F(PptTotalsTest, PayPointMissingFromTheTableCountsInTheTotals)
{
    qv::Context& c = qv::ctx();
    c.reportno = 40;
    pass(QStringLiteral("  9"), 80);
    // Slot 0 means the code has no entry of its own. The employee still goes into the company
    // totals, so those can exceed the sum of the pay points.
    EXPECT_EQ(c.pptslot, 0);
    EXPECT_EQ(c.ppttable[3].staffcount, 1);
    EXPECT_DOUBLE_EQ(double(c.ppttable[3].sum0), 80);
    EXPECT_EQ(c.ppttable[1].staffcount + c.ppttable[2].staffcount, 0);
    // An employee of "999" itself is added once.
    pass(QStringLiteral("999"), 20);
    EXPECT_EQ(c.ppttable[3].staffcount, 2);
    EXPECT_DOUBLE_EQ(double(c.ppttable[3].sum0), 100);
}

TEST_F(PptTotalsTest, NotCountedEmployeeMarksOnlyButReport23Sums)
{
    qv::Context& c = qv::ctx();
    c.reportno = 23;
    // With willprint at N the entry is marked as printed, but staffcount and sum0 stay 0. For
    // report 23 the amounts 40 and 5 are still summed in acntsum1 and acntsum2, in the company
    // entry too.
    pass(QStringLiteral("  2"), 100, 40, 5, false);
    EXPECT_EQ(c.ppttable[2].pptprinted, QStringLiteral("Y"));
    EXPECT_EQ(c.ppttable[2].staffcount, 0);
    EXPECT_DOUBLE_EQ(double(c.ppttable[2].sum0), 0);
    EXPECT_DOUBLE_EQ(double(c.ppttable[2].acntsum1), 40);
    EXPECT_DOUBLE_EQ(double(c.ppttable[2].acntsum2), 5);
    EXPECT_DOUBLE_EQ(double(c.ppttable[3].acntsum2), 5);
    pass(QStringLiteral("  2"), 10, 30, 0, true);
    qv::e04updateppt();
    // The two totals follow different rules: p1total1 is 30 and not 40 + 30 = 70, while p1total2
    // keeps the 5 of the employee who was not counted.
    EXPECT_DOUBLE_EQ(stored("p1total1", "  2").toDouble(), 30);   // sum1 of the counted one
    EXPECT_DOUBLE_EQ(stored("p1total2", "  2").toDouble(), 5);
}

TEST_F(PptTotalsTest, WriteBackByReport)
{
    qv::Context& c = qv::ctx();
    exec(QStringLiteral("update qvppt set p1total1 = 5, p1total2 = 6, p1btotal2 = 7, p1count3 = 4 where p1comp = ?"), {ABC});
    qv::dm().qvppttbl.close();
    // The expected values tell kept from rewritten: 5, 6, 7 and 4 are the stored presets, while a
    // p1btotal2 of 9 comes from repsum1. Report 12 keeps its totals only in call mode C.
    struct Case {
        int report;
        const char* mode;
        double total1, total2, btotal2;
        int count2, count3;
    } cases[] = {
        {12, "C", 5, 6, 7, 1, 4},   // keeps the stored totals
        {12, "P", 0, 0, 9, 1, 4},   // rewritten as for the other reports
        {2, "P", 0, 0, 9, 0, 0},    // counts 2 and 3 cleared
        {40, "C", 0, 0, 9, 1, 4},
    };
    for (const Case& k : cases) {
        // Puts the presets back, since the previous case may have overwritten them, and closes the
        // table so they are read again. The reload then empties the sums; without it p1btotal1
        // would grow by 10 with each case.
        exec(QStringLiteral("update qvppt set p1total1 = 5, p1total2 = 6, p1btotal2 = 7, p1count3 = 4 where p1comp = ?"), {ABC});
        qv::dm().qvppttbl.close();
        ASSERT_TRUE(qv::e00readppts());
        c.reportno = k.report;
        c.callmode = QString::fromUtf8(k.mode);
        pass(QStringLiteral("  1"), 10, 0, 2);
        qv::vars().repsum1 = 9;
        qv::e04updateppt();
        EXPECT_DOUBLE_EQ(stored("p1total1", "  1").toDouble(), k.total1) << k.report << k.mode;
        EXPECT_DOUBLE_EQ(stored("p1total2", "  1").toDouble(), k.total2) << k.report << k.mode;
        EXPECT_DOUBLE_EQ(stored("p1btotal2", "  1").toDouble(), k.btotal2) << k.report << k.mode;
        EXPECT_EQ(stored("p1count2", "  1").toInt(), k.count2) << k.report << k.mode;
        EXPECT_EQ(stored("p1count3", "  1").toInt(), k.count3) << k.report << k.mode;
        EXPECT_DOUBLE_EQ(stored("p1btotal1", "  1").toDouble(), 10) << k.report << k.mode;
    }
}

TEST_F(PptTotalsTest, LoanReportAmounts)
{
    qv::Context& c = qv::ctx();
    c.reportno = 153;
    // The values 1 to 8 show where each amount goes: workamt2 to workamt7 end in p1amt1 to p1amt6,
    // workamt8 in p1btotal1 and workamt9 in p1btotal2. Two employees double them, so p1amt3 is 6
    // and p1btotal1 is 14. The 99 passed as repbtotal1 is not stored for this report.
    c.workamt2 = 1; c.workamt3 = 2; c.workamt4 = 3; c.workamt5 = 4;
    c.workamt6 = 5; c.workamt7 = 6; c.workamt8 = 7; c.workamt9 = 8;
    pass(QStringLiteral("  2"), 99);
    pass(QStringLiteral("  2"), 99);
    qv::e04updateppt();
    for (int k = 1; k <= 6; ++k)
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("p1amt%1").arg(k), "  2").toDouble(), 2.0 * k) << k;
    EXPECT_DOUBLE_EQ(stored("p1btotal1", "  2").toDouble(), 14);
    EXPECT_DOUBLE_EQ(stored("p1btotal2", "  2").toDouble(), 16);
}

TEST_F(PptTotalsTest, SmallWriters)
{
    qv::Context& c = qv::ctx();
    c.c7ppt = QStringLiteral("  2");
    qv::vars().repamt1 = 11;
    qv::vars().repamt2 = 22;
    // Writes repamt1 and repamt2 straight to the row of c7ppt and marks it, without going through
    // the table entries. It then zeroes repamt1, so a caller that still needs the amount must save
    // it first.
    qv::e11writepptflag();
    EXPECT_DOUBLE_EQ(stored("p1total1", "  2").toDouble(), 11);
    EXPECT_DOUBLE_EQ(stored("p1total2", "  2").toDouble(), 22);
    EXPECT_EQ(stored("p1print", "  2").toString(), QStringLiteral("Y"));
    EXPECT_EQ(double(qv::vars().repamt1), 0);

    // Entry 2 belongs to "  2"; its count is posted to p7ytdemp of that row.
    c.ppttable[2].pptytdstaff = 17;
    qv::e310postpptcount();
    EXPECT_EQ(stored("p7ytdemp", "  2").toInt(), 17);

    // With the filter off, the second company's rows are visible in the table too, so the last
    // check shows that e06pptflag itself keeps to the current company when it clears marks and
    // totals.
    qv::dm().qvppttbl.setFiltered(false);
    qv::e06pptflag();
    EXPECT_EQ(stored("p1print", "  2").toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(stored("p1total1", "  2").toDouble(), 0);
    EXPECT_EQ(stored("p1print", "  1", OTHER).toString(), QStringLiteral("Y"));
}

TEST_F(PptTotalsTest, RemovedPayPointIsSkipped)
{
    qv::Context& c = qv::ctx();
    c.reportno = 40;
    pass(QStringLiteral("  2"), 5);
    // The row disappears after its entry has been filled. e04updateppt must pass over it without
    // adding it again, which leaves "  1" and "999", so the count is 2.
    exec(QStringLiteral("delete from qvppt where p1comp = ? and p1ppt = ?"), {ABC, QStringLiteral("  2")});
    qv::dm().qvppttbl.close();
    qv::e04updateppt();
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from qvppt where p1comp = ?"), {ABC}).toInt(), 2);
}

} // namespace
