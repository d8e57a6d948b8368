// The 2025 PAYE adjustment rows: which deductions count, the amount posted as code 131 or 132,
// the earlier rows replaced, and the settings switch that makes the fix run once.
#include "payrolltest.h"

#include "payroll/records/adjustmentfix.h"

#include "db/dberror.h"

#include <cmath>

using namespace qv;

namespace {

// Two employees in period 1 of 2025, one whose listed deductions are 30 short and one in balance.
// The tests call the fix's routines directly and read back the QVYTDDEDN rows, the QVTRAN column
// and the switches.
class AdjustmentFix : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
        c.yearupdates = 1;
        c.periodcurrency[1] = "N";
        c.periodmode = "N";
        c.q1flag98 = "N";
        c.p7flag87 = c.salgenread = "Y";
        c.dednusd[50] = "N";
        c.dednusd[85] = "N";
        c.dednusd[91] = "N";
        // The company row, whose run lock the fix takes.
        insertRow("QVCOMPANY", {{"C2COMP", "ABC"}, {"C2POWERON", "N"}});
        insertRow("QVQUEST", {{"Q1COMP", "ABC"}, {"Q1SEQ", "0"}, {"Q1FLAG98", "N"}});
        insertRow("QVPARAM", {{"P7COMP", "ABC"}, {"P7FLAG87", "Y"}});
        for (const char* n : {"00001", "00002"}) {
            addEmployee(n);
            exec("update qvmaster set m1absent = 'N', m1endyr = 0, m1enddm = 0, m1cost = 'ADMIN', m1ppt = '  1' "
                 "where m1number = ?",
                 {QString(n)});
        }
        // Employee 1: other deductions 150 against 50 (100), 85 (20) and NSSA 91 (30, not counted).
        tran("00001", 150);
        // The counted rows come to 100 + 20 = 120, so the fix has 150 - 120 = 30 to post. If code
        // 91 were counted too, the difference would be 0 and the tests would find no row.
        ytd("00001", 1, 50, 100);
        ytd("00001", 2, 85, 20);
        ytd("00001", 3, 91, 30);
        // Employee 2: in balance.
        tran("00002", 40);
        ytd("00002", 1, 50, 40);
    }

    void tran(const QString& number, double odedns)
    {
        insertRow("QVTRAN", {{"T1COMP", "ABC"}, {"T1NUMBER", number}, {"T1YEAR", 2025}, {"T1PERIOD", 1}, {"T1ODEDNS", odedns}});
    }
    void ytd(const QString& number, int seq, int code, double amt)
    {
        insertRow("QVYTDDEDN", {{"Y2COMP", "ABC"}, {"Y2NUMBER", number}, {"Y2YEAR", 2025}, {"Y2PERIOD", 1}, {"Y2SEQ", seq},
                                {"Y2DEDN", code}, {"Y2AMT", amt}});
    }
    // Gives the company totals of period 1 a non-zero adjustment. Without it the fix posts
    // nothing, as the first AdjustmentFix test shows, even though employee 1 is out by 30.
    void adjustmentInTotals()
    {
        addTotals(2025, 1, "N");
        setTotals(2025, 1, "c7zwgadjust = ?", {30.0});
    }
    // Sums the rows of one code and gives -1 when there are none, so a missing row differs from a
    // row of 0, and a duplicate would show as too large an amount. Year and period are not part of
    // the condition.
    double adjustment(const QString& number, int code)
    {
        commit();
        return scalar("select coalesce(sum(y2amt), -1) from qvytddedn where y2comp = 'ABC' and y2number = ? and y2dedn = ?",
                      {number, code})
            .toDouble();
    }
    QString flag98()
    {
        commit();
        return scalar("select q1flag98 from qvquest where q1comp = 'ABC'").toString().trimmed();
    }
};

TEST(AdjustmentRules, WhichCodesCount)
{
    // The two lists meet at the borders: 80 counts and 81 doesn't, 84 doesn't and 85 does, and 99
    // counts between 98 and 100, which don't. The adjustment codes 131 and 132 count as well.
    for (int code : {1, 50, 80, 85, 87, 99, 112, 114, 119, 123, 129, 131, 132})
        EXPECT_TRUE(countsInAdjustment(code)) << code;
    for (int code : {81, 84, 86, 88, 91, 98, 100, 111, 113, 115, 118, 124, 128})
        EXPECT_FALSE(countsInAdjustment(code)) << code;
    // 150 - 120 = 30; the third argument is added when the last one is true (150 - 120 + 5 = 35)
    // and ignored otherwise, and the result is rounded to cents.
    EXPECT_DOUBLE_EQ(adjustmentAmount(150, 120, 99, false), 30);
    EXPECT_DOUBLE_EQ(adjustmentAmount(150, 120, 5, true), 35);
    EXPECT_DOUBLE_EQ(adjustmentAmount(10.005, 0, 0, false), 10.01);
}

TEST_F(AdjustmentFix, WithoutAdjustmentsNothingIsPostedButTheFixIsMarkedDone)
{
    commit();
    n710adjustmentfix();
    EXPECT_EQ(adjustment("00001", 131), -1);
    EXPECT_EQ(flag98(), "G");
    EXPECT_EQ(ctx().q1flag98, "G");
}

TEST_F(AdjustmentFix, UnderALockHeldElsewhereTheFixWaitsForTheNextPayGeneration)
{
    // The totals show an adjustment, so the row missing after the first call is due to the lock
    // and not to a lack of work.
    adjustmentInTotals();
    exec("update qvcompany set c2poweron = 'Y' where c2comp = 'ABC'");
    commit();
    n710adjustmentfix();
    EXPECT_EQ(adjustment("00001", 131), -1);
    EXPECT_EQ(flag98(), "N");
    EXPECT_EQ(ctx().q1flag98, "N");
    EXPECT_EQ(scalar("select c2poweron from qvcompany where c2comp = 'ABC'").toString().trimmed(), "Y") << "not ours to clear";
    // Once the other run has ended the fix runs, under its own lock, which it clears.
    exec("update qvcompany set c2poweron = 'N' where c2comp = 'ABC'");
    commit();
    // The same call posts now because the first one left the switch at "N"; had it marked the fix
    // done, the postponed work would be lost.
    n710adjustmentfix();
    EXPECT_DOUBLE_EQ(adjustment("00001", 131), 30);
    EXPECT_EQ(flag98(), "G");
    EXPECT_EQ(scalar("select c2poweron from qvcompany where c2comp = 'ABC'").toString().trimmed(), "N");
}

TEST_F(AdjustmentFix, DifferencePostedAsZwgAdjustment)
{
    adjustmentInTotals();
    commit();
    n710adjustmentfix();
    EXPECT_DOUBLE_EQ(adjustment("00001", 131), 30);
    EXPECT_EQ(adjustment("00002", 131), -1) << "in balance: nothing posted";
    EXPECT_DOUBLE_EQ(scalar("select t1zwgadjust from qvtran where t1number = '00001'").toDouble(), 30);
    EXPECT_EQ(scalar("select y2seq from qvytddedn where y2number = '00001' and y2dedn = 131").toInt(), 43);
    EXPECT_EQ(flag98(), "G");
    EXPECT_EQ(scalar("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N") << "pay must be generated again";
}

TEST_F(AdjustmentFix, EarlierAdjustmentRowsAreReplaced)
{
    adjustmentInTotals();
    // Employee 1 must again get 150 - 120 = 30, so the old 99 has to stay out of the sum although
    // countsInAdjustment accepts code 131.
    ytd("00001", 43, 131, 99);
    ytd("00002", 43, 131, 7);
    // The column starts at 7 so that the 0 checked at the end has to come from the fix.
    exec("update qvtran set t1zwgadjust = 7 where t1number = '00002'");
    commit();
    n710adjustmentfix();
    EXPECT_DOUBLE_EQ(adjustment("00001", 131), 30) << "the old 99 is gone";
    EXPECT_EQ(adjustment("00002", 131), -1) << "a zero adjustment leaves no row";
    EXPECT_DOUBLE_EQ(scalar("select t1zwgadjust from qvtran where t1number = '00002'").toDouble(), 0)
        << "every employee's QVTRAN column is written, zero too";
}

TEST_F(AdjustmentFix, SwitchFPostsOnlyInZwgPeriods)
{
    adjustmentInTotals();
    commit();
    // Changed in the context alone, while the table still holds "N". With period mode "E" the
    // switch value "F" leads to no posting, yet the fix is still marked done.
    ctx().q1flag98 = "F";
    ctx().periodmode = "E";
    n710adjustmentfix();
    EXPECT_EQ(adjustment("00001", 131), -1);
    EXPECT_EQ(flag98(), "G");
}

TEST_F(AdjustmentFix, DamagedCompanyTotalsAreSummedAgainFromTheAdjustmentRows)
{
    addTotals(2025, 1, "N");
    // The 999 and the 5 match no expected sum, so a total left as it was would show, while the 77
    // of the pay point row further down has to survive.
    setTotals(2025, 1, "c7zwgadjust = ?, c7usdadjust = ?", {999.0, 999.0});
    addTotals(2025, 2, "N");
    setTotals(2025, 2, "c7zwgadjust = ?, c7usdadjust = ?", {5.0, 5.0});
    addTotals(2025, 1, "N", "  1");
    setTotals(2025, 1, "c7zwgadjust = ?", {77.0}, "  1");
    ytd("00001", 43, 131, 30);
    ytd("00002", 43, 131, 12.5);
    ytd("00002", 44, 132, 4);
    // Another company's row of the same employee number and period.
    insertRow("QVYTDDEDN", {{"Y2COMP", "XYZ"}, {"Y2NUMBER", "00001"}, {"Y2YEAR", 2025}, {"Y2PERIOD", 1}, {"Y2SEQ", 43}, {"Y2DEDN", 131},
                            {"Y2AMT", 1000}});
    commit();
    n730fixcotots();
    auto totals = [this](int period, const char* ppt, const char* column) {
        return scalar(QStringLiteral("select %1 from qvcotots where c7comp = 'ABC' and c7ppt = ? and c7taxyear = 2025 and c7period = ?")
                          .arg(QLatin1String(column)),
                      {QString::fromLatin1(ppt), period})
            .toDouble();
    };
    // Period 1 adds up both employees: 30 + 12.5 = 42.5 for code 131, and 4 for code 132. The 1000
    // of company XYZ would show here if the sum did not keep to one company.
    EXPECT_DOUBLE_EQ(totals(1, "999", "c7zwgadjust"), 42.5);
    EXPECT_DOUBLE_EQ(totals(1, "999", "c7usdadjust"), 4);
    EXPECT_DOUBLE_EQ(totals(2, "999", "c7zwgadjust"), 0) << "no adjustment rows in period 2";
    EXPECT_DOUBLE_EQ(totals(2, "999", "c7usdadjust"), 0);
    EXPECT_DOUBLE_EQ(totals(1, "  1", "c7zwgadjust"), 77) << "a pay point's own row is not the company total";
}

// One adjustment row of the current period posted by hand through the fix's row writer: inserted,
// edited, removed at 0, with the QVTRAN column following; another company's rows of the same
// employee number and period, and the settings switch, are untouched; an unknown employee or a
// code other than 131/132 keeps nothing.
TEST_F(AdjustmentFix, OneAdjustmentRowOfTheCurrentPeriod)
{
    // n739fixperiod is given no period; it works on the context's current one, and the rows here
    // are in period 1.
    ctx().c2period = 1;
    insertRow("QVTRAN", {{"T1COMP", "XYZ"}, {"T1NUMBER", "00001"}, {"T1YEAR", 2025}, {"T1PERIOD", 1}, {"T1ZWGADJUST", 8}});
    insertRow("QVYTDDEDN", {{"Y2COMP", "XYZ"}, {"Y2NUMBER", "00001"}, {"Y2YEAR", 2025}, {"Y2PERIOD", 1}, {"Y2SEQ", 43}, {"Y2DEDN", 131},
                            {"Y2AMT", 8}, {"Y2COST", "X"}, {"Y2PPT", "  9"}, {"Y2ACTYEAR", 2025}});
    commit();
    auto row = [this](const char* comp) {
        commit();
        // The matching rows are folded into one text, so a second row would break the comparison
        // and no row gives an empty text. The cast fixes two decimals (5 reads as 5.00), and the
        // trim turns pay point "  1" into 1.
        return scalar("select list(y2seq || '/' || y2dedn || '/' || cast(y2amt as numeric(18, 2)) || '/' || trim(y2cost) || '/' || trim(y2ppt) || '/' || y2actyear) "
                      "from qvytddedn where y2comp = ? and y2number = '00001' and y2year = 2025 and y2period = 1 and y2dedn = 131",
                      {QString::fromLatin1(comp)})
            .toString();
    };
    auto tranAdjust = [this](const char* comp) {
        return scalar("select t1zwgadjust from qvtran where t1comp = ? and t1number = '00001' and t1year = 2025 and t1period = 1",
                      {QString::fromLatin1(comp)})
            .toDouble();
    };
    struct Step {
        double amount;
        const char* row;   // ABC's code-131 row after the step ("" none)
    };
    const Step steps[] = {{12.344, "43/131/12.34/ADMIN/1/2025"}, {5, "43/131/5.00/ADMIN/1/2025"}, {0, ""}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.amount);
        n739fixperiod("00001", st.amount);
        EXPECT_EQ(row("ABC"), QString::fromLatin1(st.row));
        EXPECT_DOUBLE_EQ(tranAdjust("ABC"), std::round(st.amount * 100) / 100);
        EXPECT_EQ(row("XYZ"), "43/131/8.00/X/9/2025");
        EXPECT_DOUBLE_EQ(tranAdjust("XYZ"), 8);
    }
    EXPECT_EQ(scalar("select p7flag87 from qvparam where p7comp = 'ABC'").toString().trimmed(), "N") << "pay must be generated again";
    EXPECT_EQ(flag98(), "N");

    n740postytddedn("00002", 132, 3);
    EXPECT_DOUBLE_EQ(adjustment("00002", 132), 3);
    EXPECT_EQ(scalar("select y2seq from qvytddedn where y2comp = 'ABC' and y2number = '00002' and y2dedn = 132").toInt(), 44);

    EXPECT_THROW(n739fixperiod("00009", 4), DbError);
    EXPECT_THROW(n740postytddedn("00001", 50, 4), DbError);
    EXPECT_EQ(adjustment("00009", 131), -1);
    // The step with amount 0 removed the row, and the refused calls did not bring it back.
    EXPECT_EQ(row("ABC"), QString());
}

} // namespace
