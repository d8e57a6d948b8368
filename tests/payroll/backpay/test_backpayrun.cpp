// Back pay on raised rates: the range checks and conditions, the rate rules, and the calculation
// over past periods posting salary, overtime and deduction back pay into the current lines.
#include "payroll/backpay/backpayrun.h"

#include "payrolltest.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// ---- rules ---------------------------------------------------------------------------------------

TEST(BackPayRules, RangeChecksInOrder)
{
    // A range lists both years first and then both periods. An empty error means the range is
    // accepted. When years and periods are both the wrong way round, the year message is the one
    // given.
    struct Case {
        BackPayRange range;
        QString error;
    } cases[] = {
        {{2024, 2024, 1, 3}, QString()},
        {{2024, 2024, 3, 3}, QString()},
        {{2024, 2024, 4, 3}, kFromPeriodLater},
        {{2025, 2024, 1, 3}, kFromYearLater},
        {{2025, 2024, 4, 3}, kFromYearLater},
        {{2024, 2025, 9, 2}, QString()},   // several years: the periods do not count
    };
    for (const Case& k : cases)
        EXPECT_EQ(backPayRangeError(k.range), k.error) << k.range.fromyear << " " << k.range.fromperiod;
}

TEST(BackPayRules, RangeConditionsOfOneYearAndOfSeveral)
{
    // Within one year the condition names that year once and limits the periods. Across years it
    // limits the years alone, so the 9 and 2 of the next check do not appear in it.
    EXPECT_EQ(backPayRangeFilter(QStringLiteral("t1"), {2024, 2024, 2, 5}),
              QStringLiteral("t1year = 2024 and t1period >= 2 and t1period <= 5"));
    EXPECT_EQ(backPayRangeFilter(QStringLiteral("y2"), {2024, 2025, 9, 2}), QStringLiteral("y2year >= 2024 and y2year <= 2025"));
    // The values are added behind those already in the list, here ABC, so the condition must come
    // after the earlier placeholders in the statement. One year needs three values, as the year is
    // bound once.
    QVariantList binds{QStringLiteral("ABC")};
    EXPECT_EQ(backPayRangeCondition(QStringLiteral("y1"), {2024, 2024, 1, 3}, binds),
              QStringLiteral("y1year = ? and y1period >= ? and y1period <= ?"));
    EXPECT_EQ(binds, (QVariantList{QStringLiteral("ABC"), 2024, 1, 3}));
}

// The arguments are waged or not, days then, salary then, rate now and salary now. Waged pay is
// the days then at the rate now, less the salary then: 20 x 12.50 - 200 = 50.
TEST(BackPayRules, SalaryBackPayAndRateIncrease)
{
    // Waged: 20 days at 10.00 then, 12.50 now.
    EXPECT_DOUBLE_EQ(double(salaryBackPay(true, 20, 200, 12.5, 0)), 50.0);
    // Salaried: the difference, never below 0.
    EXPECT_DOUBLE_EQ(double(salaryBackPay(false, 22, 1000, 0, 1150.55)), 150.55);
    // 1000 - 1200 would be -200, which is held at 0.
    EXPECT_DOUBLE_EQ(double(salaryBackPay(false, 22, 1200, 0, 1000)), 0.0);
    // No days worked then: nothing.
    EXPECT_DOUBLE_EQ(double(salaryBackPay(true, 0, 200, 12.5, 0)), 0.0);
    // The increase is a fraction of the rate then: (12.50 - 10) / 10 = 0.25.
    EXPECT_DOUBLE_EQ(double(rateIncrease(12.5, 10)), 0.25);
    // Unlike salary back pay, a fall is returned as a negative fraction: (10 - 12.50) / 12.50 =
    // -0.2. Code that posts amounts from it has to deal with that itself.
    EXPECT_DOUBLE_EQ(double(rateIncrease(10, 12.5)), -0.2);
    // No rate then: no increase can be measured.
    EXPECT_DOUBLE_EQ(double(rateIncrease(12.5, 0)), 0.0);
    // A negative rate then is treated like 0; dividing by it would turn a raise into a large fall.
    EXPECT_DOUBLE_EQ(double(rateIncrease(12.5, -3)), 0.0);
}

// ---- the calculation -----------------------------------------------------------------------------

class BackPayCalc : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        Context& c = ctx();
        // Waged is the default for these tests; those on salaried staff change it to S before they
        // calculate.
        c.c2sw = QStringLiteral("W");
        c.p7flag89 = QStringLiteral("N");
        c.p7sector = QStringLiteral("Min");   // the back-pay deduction codes are kept for mining companies
        // The service allowance test stores its past amount under this same code.
        c.q1servallowcode = 91;
        c.c2timehd = c.c2stimehd = QStringLiteral("D");
        // P7FLAG87 starts as Y. A finished calculation sets it to N and a failed one must leave
        // it, so the tests can tell the two apart.
        insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", QStringLiteral("ABC")}, {"P7FLAG87", QStringLiteral("Y")}});
        // Overtime (rate 1.5) whose back pay goes to code 30; a deduction whose back pay goes to 21.
        allowance(1, QStringLiteral("Overtime"), QStringLiteral("O"), 1.5, 30);
        // Salary back pay is posted under code 12.
        allowance(12, QStringLiteral("Back Pay"), QStringLiteral("P"), 0, 0);
        allowance(30, QStringLiteral("Overtime Backpay"), QStringLiteral("P"), 0, 0);
        allowance(5, QStringLiteral("Transport"), QStringLiteral("T"), 0, 0);
        // The last argument is the code that receives the deduction's back pay; 0, as on the next
        // line, means there is none.
        deduction(20, QStringLiteral("Canteen"), 21);
        deduction(21, QStringLiteral("Canteen Backpay"), 0);
        commit();
    }

    void allowance(int code, const QString& desc, const QString& type, double rate, int backcode)
    {
        // A back-pay code of 0 means that none is set up. For overtime that leads to a message
        // instead of a line.
        insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", QStringLiteral("ABC")}, {"A1ALLOW", code}, {"A1DESC", desc},
                                              {"A1SHORT", desc}, {"A1TYPE", type}, {"A1BIGRATE", rate},
                                              {"A1BACKPAYCODE", backcode}, {"A1NSTFLAG", QStringLiteral("N")}});
    }
    void deduction(int code, const QString& desc, int backcode)
    {
        insertRow(QStringLiteral("QVDEDN"), {{"D1COMP", QStringLiteral("ABC")}, {"D1DEDN", code}, {"D1DESC", desc},
                                             {"D1SHORT", desc}, {"D1TYPE", QStringLiteral("A")},
                                             {"D1NSTFLAG", QStringLiteral("N")}, {"D1BACKDEDN", backcode}});
    }
    void employee(const QString& number, double days, double rate, double salary, double usdsal = 0)
    {
        // These are the figures as they stand now. The calculation compares them with those of the
        // past periods that tran() stores, and the difference is the back pay.
        insertRow(QStringLiteral("QVMASTER"),
                  {{"M1COMP", QStringLiteral("ABC")}, {"M1NUMBER", number}, {"M1NAME", QStringLiteral("Moyo")},
                   {"M1FIRST", QStringLiteral("Tendai")}, {"M1IDNO", QStringLiteral("ID") + number}, {"M1DAYS", days},
                   {"M1RATE", rate}, {"M1SALARY", salary}, {"M1NSTSAL", usdsal}, {"M1ENDYR", 0},
                   {"M1CURRENT", QStringLiteral("Y")}, {"M1ABSENT", QStringLiteral("N")}, {"M1PPT", QStringLiteral("  1")},
                   {"M1COST", QStringLiteral("ADMIN")}});
    }
    // Salary comes before days here, but days come first in employee(), so take care when adding
    // calls. In the two-currency periods of these tests the ZWG salary goes into rtsalary, with
    // salary left at 0.
    void tran(const QString& number, int year, int period, double salary, double days, double rtsalary = 0, double usdsal = 0)
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", QStringLiteral("ABC")}, {"T1NUMBER", number}, {"T1YEAR", year},
                                             {"T1PERIOD", period}, {"T1SALARY", salary}, {"T1RTSALARY", rtsalary},
                                             {"T1NSTSALARY", usdsal}, {"T1DAYS", days}});
    }
    void ytdAllow(const QString& number, int year, int period, int code, double amt, double qty)
    {
        // The amount is what the rate increase is applied to. The line number comes from the
        // counter shared with ytdDedn(), so no two rows of a test have the same one.
        insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", QStringLiteral("ABC")}, {"Y1NUMBER", number}, {"Y1YEAR", year},
                                                 {"Y1PERIOD", period}, {"Y1SEQ", ++seq}, {"Y1ALLOW", code}, {"Y1AMT", amt}, {"Y1QTY", qty}});
    }
    void ytdDedn(const QString& number, int year, int period, int code, double amt)
    {
        insertRow(QStringLiteral("QVYTDDEDN"), {{"Y2COMP", QStringLiteral("ABC")}, {"Y2NUMBER", number}, {"Y2YEAR", year},
                                                {"Y2PERIOD", period}, {"Y2SEQ", ++seq}, {"Y2DEDN", code}, {"Y2AMT", amt}});
    }
    // Starts at 0 for each test, since GoogleTest builds a new fixture object every time.
    int seq = 0;
    // In these tests the US$ salary counts in periods of mode E or C and not in those of mode N.
    void periodMode(int year, int period, const QString& mode) { addTotals(year, period, mode); }

    // (code, amount) of the stored lines, in line order.
    std::vector<std::pair<int, double>> stored(const QString& table, const QString& number = QStringLiteral("00001"))
    {
        // The lists are compared as a whole, so the order of the lines counts as much as their
        // codes. Amounts are compared exactly, without a tolerance, which suits the round figures
        // used here.
        std::vector<std::pair<int, double>> out;
        for (const Line& l : lines(table, number))
            out.emplace_back(l.code, l.amt);
        return out;
    }
    using Lines = std::vector<std::pair<int, double>>;

    // A waged employee: 20 days at 10.00 in period 2, now on 12.50, with 300.00 of overtime
    // (24 hours) and 100.00 of canteen deduction in that period.
    void wagedEmployee()
    {
        // The salary now is 20 x 12.50 = 250. The rate then is 200 / 20 = 10, which makes the
        // increase 0.25 for overtime and deductions.
        employee(QStringLiteral("00001"), 20, 12.5, 250);
        tran(QStringLiteral("00001"), 2024, 2, 200, 20);
        ytdAllow(QStringLiteral("00001"), 2024, 2, 1, 300, 24);
        ytdDedn(QStringLiteral("00001"), 2024, 2, 20, 100);
        // Also commits whatever the test changed before the call, which some of the tests below
        // rely on.
        commit();
    }
};

TEST_F(BackPayCalc, WagedSalaryOvertimeAndDeductionBackPay)
{
    wagedEmployee();
    addEarn(1, 5, 40);   // a standing line stays where it is
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    ASSERT_TRUE(r.done) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(r.employees, 1);
    EXPECT_EQ(r.posted, 1);
    // The total holds salary back pay alone; the 75.00 of overtime is not in it.
    EXPECT_DOUBLE_EQ(double(r.zwgtotal), 50.0);
    // 50.00 salary back pay, 300.00 x 0.25 = 75.00 overtime back pay under code 30.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{5, 40}, {12, 50}, {30, 75}}));
    // 100.00 x 0.25 = 25.00 under the deduction's back-pay code.
    EXPECT_EQ(stored(QStringLiteral("QVLESS")), (Lines{{21, 25}}));
    // The flag goes from Y to N once the calculation has been posted.
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString(), QStringLiteral("N"));
    // A calculation without problems shows no message.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(BackPayCalc, SecondRunOverTheSameRangeGivesTheSameLines)
{
    wagedEmployee();
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done);
    // Taken after the first run as the measure for the second. Lines under the back-pay codes have
    // to be replaced: if they were added to, code 12 would come to 100 or appear twice.
    const Lines earn = stored(QStringLiteral("QVEARN")), less = stored(QStringLiteral("QVLESS"));
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done);
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), earn);
    EXPECT_EQ(stored(QStringLiteral("QVLESS")), less);
}

TEST_F(BackPayCalc, PeriodsOutsideTheRangeAreNotCounted)
{
    wagedEmployee();
    // Each of these two periods would bring another 50 if it were counted, raising code 12 above
    // 50.
    tran(QStringLiteral("00001"), 2024, 5, 200, 20);   // outside 1-3
    tran(QStringLiteral("00001"), 2023, 2, 200, 20);   // another year
    commit();
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done);
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 50}, {30, 75}}));
}

TEST_F(BackPayCalc, SeveralYearsTakeEveryPeriodOfThem)
{
    wagedEmployee();
    // Period 7 lies outside both 9 and 2, so it is found just because the periods are left out of
    // the condition.
    tran(QStringLiteral("00001"), 2025, 7, 200, 20);
    commit();
    // The period boxes say 9 to 2: with two years they do not count.
    ASSERT_TRUE(calcBackPay({2024, 2025, 9, 2}).done);
    // Two periods of 50 make 100 of salary back pay. Overtime was worked in 2024 alone, so it
    // stays at 75.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 100}, {30, 75}}));
}

TEST_F(BackPayCalc, SalariedWhoseSalaryFellGetsNothingAndKeepsHisLines)
{
    ctx().c2sw = QStringLiteral("S");
    employee(QStringLiteral("00001"), 22, 0, 1000);
    tran(QStringLiteral("00001"), 2024, 2, 1200, 22);
    // Overtime that would earn back pay after a raise. The salary fell, so the increase is
    // negative and no line may come of it, least of all a negative one.
    ytdAllow(QStringLiteral("00001"), 2024, 2, 1, 300, 24);
    addEarn(1, 5, 40);
    addLess(1, 21, 9);   // an earlier back-pay deduction line: not touched when nothing is posted
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    ASSERT_TRUE(r.done);
    // The run still ends as done: having nothing to post is not a failure.
    EXPECT_EQ(r.posted, 0);
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{5, 40}}));
    EXPECT_EQ(stored(QStringLiteral("QVLESS")), (Lines{{21, 9}}));
}

TEST_F(BackPayCalc, SalariedRaisePaysTheDifferencePerPeriod)
{
    ctx().c2sw = QStringLiteral("S");
    // Each period with days brings 1100 - 1000 = 100, so periods 1 and 2 give 200. Period 3 would
    // make it 300 if its missing days were overlooked.
    employee(QStringLiteral("00001"), 22, 0, 1100);
    tran(QStringLiteral("00001"), 2024, 1, 1000, 22);
    tran(QStringLiteral("00001"), 2024, 2, 1000, 22);
    tran(QStringLiteral("00001"), 2024, 3, 1000, 0);   // no days then: not counted
    commit();
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done);
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 200}}));
}

TEST_F(BackPayCalc, UsdBackPayIsPostedWhenThereIsNoZwgBackPay)
{
    // A two-currency period: the ZWG salary did not change, the US$ salary rose from 100 to 150.
    ctx().p7flag122 = QStringLiteral("E");
    // The rate now is 10.00, and 200 / 20 is 10.00 then, so there is no ZWG back pay.
    employee(QStringLiteral("00001"), 20, 10, 200, 150);
    periodMode(2024, 2, QStringLiteral("E"));
    // The salary is 0 and the 200 stands in rtsalary. If the calculation took the 0 in this mode,
    // it would find 200 of ZWG back pay.
    tran(QStringLiteral("00001"), 2024, 2, 0, 20, 200, 100);
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    ASSERT_TRUE(r.done);
    EXPECT_DOUBLE_EQ(double(r.usdtotal), 50.0);
    // US$ back pay goes to code 80. No line of 0 is written under code 12.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{80, 50}}));
}

TEST_F(BackPayCalc, NoCurrentDaysOrNoRateThenDoNotDivide)
{
    // Now without days: the US$ rate now cannot be worked out; a rate then of 0 gives no increase.
    ctx().p7flag122 = QStringLiteral("E");
    // Days now are 0, so 150 / 0 has to be avoided when the US$ rate is worked out.
    employee(QStringLiteral("00001"), 0, 12.5, 0, 150);
    periodMode(2024, 2, QStringLiteral("E"));
    // Both ZWG salaries are 0, so the rate then is 0 and the 300 of overtime below gets an
    // increase of 0.
    tran(QStringLiteral("00001"), 2024, 2, 0, 20, 0, 100);
    ytdAllow(QStringLiteral("00001"), 2024, 2, 1, 300, 24);
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    ASSERT_TRUE(r.done);
    // 20 days x 12.50 of ZWG back pay (nothing then); no US$ back pay, no overtime increase.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 250}}));
}

TEST_F(BackPayCalc, OvertimeWithoutBackPayCodeIsToldAndNotPosted)
{
    // Changes the row made in SetUp(); the commit comes with wagedEmployee() on the next line.
    exec(QStringLiteral("update qvallow set a1backpaycode = 0 where a1comp = 'ABC' and a1allow = 1"));
    wagedEmployee();
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done);
    // The missing code holds back the overtime line alone; salary back pay is still posted and the
    // run ends as done.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 50}}));
    ASSERT_EQ(dialogs->texts().size(), 1);
    // The message names overtime code 1. The line number after it is left unchecked, as it depends
    // on the order in which the rows were stored.
    EXPECT_TRUE(dialogs->texts().first().startsWith(kNoBackPayCode + QStringLiteral("1 Seq "))) << dialogs->last().toStdString();
}

TEST_F(BackPayCalc, FailedPostLeavesEverythingAsItWas)
{
    wagedEmployee();
    // He has the same raise as the first employee, so the run has lines to write for him and meets
    // the trigger.
    employee(QStringLiteral("00002"), 20, 12.5, 250);
    tran(QStringLiteral("00002"), 2024, 2, 200, 20);
    // Stored before the trigger exists, which would refuse this row as well.
    addEarn(1, 5, 40, 0, QStringLiteral("00002"));
    commit();
    // The second employee's lines cannot be written.
    exec(QStringLiteral("create exception no_lines 'lines refused'"));
    commit();
    // Covers updates as well as inserts, so the lines are refused whichever way the run writes
    // them.
    exec(QStringLiteral("create trigger qvearn_refuse for qvearn before insert or update as begin "
                        "if (new.e2number = '00002') then exception no_lines; end"));
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(stored(QStringLiteral("QVEARN")).empty());   // the first employee's lines were undone
    EXPECT_TRUE(stored(QStringLiteral("QVLESS")).empty());
    // His standing line must still be there, even if the run had already removed or renumbered it.
    EXPECT_EQ(stored(QStringLiteral("QVEARN"), QStringLiteral("00002")), (Lines{{5, 40}}));
    // Still Y: the flag changes together with the postings or not at all.
    EXPECT_EQ(scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")).toString(), QStringLiteral("Y"));
    ASSERT_EQ(dialogs->texts().size(), 1);
    EXPECT_TRUE(dialogs->texts().first().startsWith(kBackPayFailed));
}

} // namespace

namespace {

TEST_F(BackPayCalc, ServiceAllowanceAndANewBackPayTwin)
{
    ctx().p7flag12 = QStringLiteral("Y");
    // The service allowance's back pay goes to 95; a second overtime code's to its twin 222,
    // which does not exist yet.
    allowance(91, QStringLiteral("Service"), QStringLiteral("T"), 0, 95);
    allowance(95, QStringLiteral("Service Backpay"), QStringLiteral("P"), 0, 0);
    // The twin 222 is named but not created, so the run has to add it to QVALLOW before it can
    // post there.
    allowance(2, QStringLiteral("Sunday Time"), QStringLiteral("O"), 2, 222);
    wagedEmployee();
    // With a quantity of 0 the back pay must come from the amount: 100 x 0.25 = 25. In the same
    // way the Sunday time below gives 80 x 0.25 = 20.
    ytdAllow(QStringLiteral("00001"), 2024, 2, 91, 100, 0);
    ytdAllow(QStringLiteral("00001"), 2024, 2, 2, 80, 4);
    commit();
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    // The lines follow the steps of the calculation, not the codes: salary, then overtime, then
    // the service allowance, so 95 stands after 222.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 50}, {30, 75}, {222, 20}, {95, 25}}));
    // The new code takes its description from the overtime code it belongs to.
    EXPECT_EQ(scalar(QStringLiteral("select a1desc from qvallow where a1comp = 'ABC' and a1allow = 222")).toString().trimmed(),
              QStringLiteral("Sunday Time"));
}

TEST_F(BackPayCalc, PensionTakesTheCurrentAmountLessTheAmountThen)
{
    // The pension as entered on the money record: 12.50 now.
    ctx().c2autopension = QStringLiteral("N");
    // Pension is deduction 90, and its back pay goes to 22, kept apart from the canteen's 21.
    deduction(90, QStringLiteral("Pension"), 22);
    deduction(22, QStringLiteral("Pension Backpay"), 0);
    wagedEmployee();
    exec(QStringLiteral("update qvmaster set m1penfl = 'Y' where m1comp = 'ABC'"));
    // This is the amount now; the row of 10 stored next under code 90 is the amount then.
    insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", QStringLiteral("ABC")}, {"M2NUMBER", QStringLiteral("00001")}, {"M2PENSIONE", 12.5}});
    ytdDedn(QStringLiteral("00001"), 2024, 2, 90, 10);
    commit();
    ASSERT_TRUE(calcBackPay({2024, 2024, 1, 3}).done) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    // 12.50 now, 10.00 then; the canteen line as before.
    EXPECT_EQ(stored(QStringLiteral("QVLESS")), (Lines{{21, 25}, {22, 2.5}}));
}

} // namespace

namespace {

TEST_F(BackPayCalc, EachEmployeeOnHisOwnFigures)
{
    wagedEmployee();
    // The second employee's rate did not change: nothing of the first one's carries over.
    employee(QStringLiteral("00002"), 20, 10, 200);
    tran(QStringLiteral("00002"), 2024, 2, 200, 20);
    // The same overtime and deduction as the first employee. If his increase of 0.25 were still in
    // place, this one would wrongly get 75 and 25.
    ytdAllow(QStringLiteral("00002"), 2024, 2, 1, 300, 24);
    ytdDedn(QStringLiteral("00002"), 2024, 2, 20, 100);
    addEarn(1, 5, 40, 0, QStringLiteral("00002"));
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    ASSERT_TRUE(r.done);
    // Both are examined, but just the one with back pay counts as posted.
    EXPECT_EQ(r.employees, 2);
    EXPECT_EQ(r.posted, 1);
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{12, 50}, {30, 75}}));
    EXPECT_EQ(stored(QStringLiteral("QVEARN"), QStringLiteral("00002")), (Lines{{5, 40}}));
    EXPECT_TRUE(stored(QStringLiteral("QVLESS"), QStringLiteral("00002")).empty());
}

} // namespace

namespace {

TEST_F(BackPayCalc, SalariedUsdRaiseInATwoCurrencyPeriod)
{
    ctx().c2sw = QStringLiteral("S");
    ctx().p7flag122 = QStringLiteral("E");
    employee(QStringLiteral("00001"), 22, 0, 1000, 160);
    periodMode(2024, 1, QStringLiteral("C"));
    periodMode(2024, 2, QStringLiteral("N"));   // one currency: the US$ salary then does not count
    // The ZWG salary of 1000 equals the one now, so this period brings the US$ difference alone:
    // 160 - 100 = 60.
    tran(QStringLiteral("00001"), 2024, 1, 0, 22, 1000, 100);
    tran(QStringLiteral("00001"), 2024, 2, 1000, 22, 0, 100);
    commit();
    const BackPayCalcResult r = calcBackPay({2024, 2024, 1, 3});
    ASSERT_TRUE(r.done);
    // If period 2 counted as well, the amount would be 120.
    EXPECT_EQ(stored(QStringLiteral("QVEARN")), (Lines{{80, 60}}));
}

} // namespace
