// US$ periods of the viewed tax year for the current employee.
#include "payroll/rules/usdperiods.h"

#include "common/companytest.h"
#include "common/context.h"
#include "payroll/rules/payrun.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

// Works one employee's year-to-date rows through b31anyusd and b35anyusddedns and reads back the
// currency marks and period counts they leave. Settings go in through the shared Context,
// allowance lines through row into qvytdallow, and the results come out on the employee that
// payemp() hands back. SetUp has to come first, as it gives the periods their currency, semester
// and month. Several tests change one setting and call the routine again, so their later checks
// rely on the figures being worked afresh and not added to the earlier ones.
class UsdPeriods : public qvtest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        clearPayEmployee();
        Context& c = ctx();
        c.m1number = QStringLiteral("00010");
        c.viewyear = 2024;
        c.c2period = 4;
        // With three updates and period 4 current, periods 1 to 3 are the updated ones and 4 is
        // being paid, which is why a full count below comes to 3.
        c.yearupdates = 3;
        c.periodmode = QStringLiteral("E");
        c.c3finalfds = QStringLiteral("N");
        c.q1flag91 = QStringLiteral("Y");
        c.semester = 1;
        // Periods 1 and 2 in January and February of semester 1, 3 and 4 in February of semester 2.
        const int months[] = {0, 1, 2, 2, 2};
        // The arrays are indexed by period number, so entry 0 of months is only a filler. Each
        // period starts as an ordinary one, and a test then changes just the period it is about.
        for (int p = 1; p <= 4; ++p) {
            c.periodcurrency[p] = QStringLiteral("E");
            c.periodsemester[p] = p <= 2 ? 1 : 2;
            c.periodcalmonth[p] = months[p];
            c.periodbonusrun[p] = QStringLiteral("N");
            c.periodfinalfds[p] = QStringLiteral("N");
            c.periodusdfinal[p] = QStringLiteral("N");
        }
        // The code tables: 1 local, 5 US$, 12 back pay, 20 US$ bonus.
        c.allowtablescomp = QStringLiteral("ABC");
        // The fill comes before the exceptions; done after them it would wipe the marks of codes
        // 5, 12 and 20.
        c.allowtypes.fill(QStringLiteral("T"));
        c.allowusd.fill(QStringLiteral("N"));
        c.allowusd[5] = QStringLiteral("Y");
        c.allowtypes[12] = QStringLiteral("P");
        c.allowtypes[20] = QStringLiteral("X");
        c.allowusd[20] = QStringLiteral("Y");
    }

    // A seq of 0 takes the next number from a counter that lives as long as the test program, so
    // rows added this way never repeat a sequence number, even between tests.
    void row(int period, int code, double amount, int seq = 0)
    {
        static int next = 1;
        // Year-to-date allowance rows as the pay update posts them (the pay update is not part of this
        // program, which holds the pay routines only).
        exec(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) "
                            "values ('ABC', '00010', 2024, ?, ?, ?, ?)"),
             {period, seq ? seq : next++, code, amount});
    }
    const PayEmployee& e() { return payemp(); }
};

TEST_F(UsdPeriods, WithoutAllowanceRowsOnlyThePeriodBeingPaidCanBeUsd)
{
    b31anyusd();
    // 100 is what remains when no row gives a first period; the periods used here run from 0 to 4.
    EXPECT_EQ(e().firstytdperiod, 100);
    EXPECT_EQ(e().ytdperiods, 0);
    EXPECT_EQ(e().anyusdperiod, "N");
    EXPECT_EQ(e().usperiods, 0);
    EXPECT_EQ(e().zwlperiods, 0);
    // The mark stays empty and does not become N: N is given to a period with local allowances, as
    // the next test shows.
    EXPECT_EQ(e().usdperiod[4], "");
    // A US$ salary makes the period being paid, and so every updated period, US$.
    ctx().m1nstsal = 50;
    b31anyusd();
    EXPECT_EQ(e().anyusdperiod, "Y");
    // The semester marks follow the period where the US$ was found, here 4 in semester 2. Periods
    // 1 and 2 get the US$ mark too, yet semester 1 stays N.
    EXPECT_EQ(e().sem2usd, "Y");
    EXPECT_EQ(e().sem1usd, "N");
    for (int p = 1; p <= 4; ++p)
        EXPECT_EQ(e().usdperiod[p], "Y") << p;
    EXPECT_EQ(e().usperiods, 0);   // none has allowances
}

TEST_F(UsdPeriods, LocalPeriodsAndOneUsdPeriodMakingTheYearUsd)
{
    row(1, 1, 100);
    row(2, 1, 100);
    row(3, 1, 100);
    b31anyusd();
    EXPECT_EQ(e().firstytdperiod, 1);
    EXPECT_EQ(e().ytdperiods, 3);
    EXPECT_EQ(e().zwlperiods, 3);
    EXPECT_EQ(e().usperiods, 0);
    EXPECT_EQ(e().anyzwlperiod, "Y");
    EXPECT_EQ(e().anyusdperiod, "N");
    EXPECT_EQ(e().usdperiod[2], "N");
    // One US$ line in period 2 makes every updated period a US$ period.
    row(2, 5, 20);
    b31anyusd();
    EXPECT_EQ(e().usdcodemark, "Y");
    EXPECT_EQ(e().sem1usd, "Y");
    EXPECT_EQ(e().sem2usd, "N");
    // All three periods move from the local count to the US$ count together. The semester counts
    // go by each period's own semester: periods 1 and 2 give 2, period 3 gives 1.
    EXPECT_EQ(e().usperiods, 3);
    EXPECT_EQ(e().zwlperiods, 0);
    EXPECT_EQ(e().ussem1periods, 2);
    EXPECT_EQ(e().ussem2periods, 1);
    EXPECT_EQ(e().usdytdperiod[3], "Y");
}

TEST_F(UsdPeriods, BonusRunsAreMarkedButNotCounted)
{
    ctx().periodbonusrun[2] = QStringLiteral("Y");
    row(1, 1, 100);
    row(2, 1, 100);
    row(3, 1, 100);
    b31anyusd();
    // Period 2 is a bonus run, so only 1 and 3 are counted by currency, while ytdperiods still
    // takes all three periods with rows.
    EXPECT_EQ(e().zwlperiods, 2);
    EXPECT_EQ(e().ytdperiods, 3);
    row(3, 5, 10);
    b31anyusd();
    EXPECT_EQ(e().usperiods, 2);
    EXPECT_EQ(e().usdytdperiod[2], "Y");
}

TEST_F(UsdPeriods, PeriodsWithoutAllowancesAfterAUsdPeriodCountAsUsd)
{
    Context& c = ctx();
    // Code 1 is a local code, so the US$ mark of period 1 can only come from its currency A.
    c.periodcurrency[1] = QStringLiteral("A");
    row(1, 1, 100);
    b31anyusd();
    EXPECT_EQ(e().usdperiod[1], "Y");
    EXPECT_EQ(e().usdcodemark, "Y");
    EXPECT_EQ(e().usperiods, 3);   // period 1 with allowances, 2 and 3 after it
    EXPECT_EQ(e().ytdperiods, 1);
}

TEST_F(UsdPeriods, ZeroAmountsAndCode99LeaveTheMarksAlone)
{
    row(1, 99, 50);
    row(2, 1, 0);
    row(3, 5, 0);
    b31anyusd();
    // The code 99 row is enough to give the first period, but not to count period 1 or to start
    // its month.
    EXPECT_EQ(e().firstytdperiod, 1);
    EXPECT_EQ(e().ytdperiods, 0);
    EXPECT_EQ(e().anyusdperiod, "N");
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(e().usdperiod[p], "") << p;
    EXPECT_EQ(ctx().ytdmonth[1], "N");
}

TEST_F(UsdPeriods, TakeOnRowsCountEveryUpdatedPeriodInOneCurrency)
{
    Context& c = ctx();
    // Period 0 holds the take-on row. With it the count is the number of updated periods, 3,
    // though only period 2 has a row of its own, and periodmode picks the currency: E counts them
    // as US$, N as local.
    row(0, 1, 500);
    row(2, 1, 100);
    b31anyusd();
    EXPECT_EQ(e().takeonytd, "Y");
    EXPECT_EQ(e().firstytdperiod, 0);
    EXPECT_EQ(e().usperiods, 3);
    c.periodmode = QStringLiteral("N");
    b31anyusd();
    EXPECT_EQ(e().zwlperiods, 3);
}

TEST_F(UsdPeriods, FinalFdsPeriodsFollowTheirRunsCurrency)
{
    Context& c = ctx();
    // Of the two Final FDS periods, U gives a US$ mark and Y a local one, although both hold only
    // a local code. Neither is counted, which leaves period 1 alone in usperiods and ytdperiods.
    c.periodfinalfds[2] = QStringLiteral("Y");
    c.periodusdfinal[2] = QStringLiteral("U");
    c.periodfinalfds[3] = QStringLiteral("Y");
    c.periodusdfinal[3] = QStringLiteral("Y");
    row(1, 5, 10);
    row(2, 1, 10);
    row(3, 1, 10);
    b31anyusd();
    EXPECT_EQ(e().usdperiod[1], "Y");
    EXPECT_EQ(e().usdperiod[2], "Y");
    EXPECT_EQ(e().usdperiod[3], "N");
    EXPECT_EQ(e().usperiods, 1);
    EXPECT_EQ(e().zwlperiods, 0);
    EXPECT_EQ(e().ytdperiods, 1);
}

TEST_F(UsdPeriods, MonthStartsBackPayAndUsdBonuses)
{
    Context& c = ctx();
    row(1, 12, 40);
    row(2, 1, 100);
    row(3, 1, 100);
    row(3, 20, 70);
    // The tax currency is an input taken from the employee, so it has to be set before the call.
    payemp().taxcurr = QStringLiteral("Z");
    b31anyusd();
    EXPECT_EQ(c.ytdmonth[1], "Y");
    EXPECT_EQ(c.ytdmonth[2], "Y");
    EXPECT_EQ(c.ytdmonth[3], "N");
    EXPECT_EQ(c.monthsem1start[1], 1);
    // Periods 2 and 3 share month 2 but lie in different semesters, so each semester has its own
    // first period in that month: 2 and 3.
    EXPECT_EQ(c.monthsem1start[2], 2);
    EXPECT_EQ(c.monthsem2start[2], 3);
    EXPECT_DOUBLE_EQ(e().ytdbackpay, 40);
    EXPECT_DOUBLE_EQ(e().usdbonusytd, 70);
    // Worked again: the same totals, not twice them.
    b31anyusd();
    EXPECT_DOUBLE_EQ(e().ytdbackpay, 40);
    EXPECT_DOUBLE_EQ(e().usdbonusytd, 70);
    // A working in US$: the first period of the month whatever the semester.
    payemp().taxcurr = QStringLiteral("U");
    b31anyusd();
    EXPECT_EQ(c.monthsem1start[2], 2);
    EXPECT_EQ(c.monthsem2start[2], 0);
}

TEST_F(UsdPeriods, ChosenSemesterCountsOnlyItsLocalPeriods)
{
    Context& c = ctx();
    row(1, 1, 100);
    row(2, 1, 100);
    row(3, 1, 100);
    c.semchosen = QStringLiteral("Y");
    // Period 3 is the only one in semester 2, while semester 1 has periods 1 and 2, hence a count
    // of 1 here and 2 below.
    c.semester = 2;
    b31anyusd();
    EXPECT_EQ(e().zwlperiods, 1);
    c.semester = 1;
    b31anyusd();
    EXPECT_EQ(e().zwlperiods, 2);
}

TEST_F(UsdPeriods, ChangeoverOf2024)
{
    Context& c = ctx();
    row(1, 1, 100);
    // With these two flags the changeover is found at period 1 and all three updated periods count
    // as US$, although the only row is a local one.
    c.q1flag91 = QStringLiteral("N");
    c.q1flag93 = QStringLiteral("Y");
    b31anyusd();
    EXPECT_EQ(e().zwgchangeperiod, 1);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(e().usdperiod[p], "Y") << p;
    EXPECT_EQ(e().usperiods, 3);
}

TEST_F(UsdPeriods, DeductionPeriods)
{
    Context& c = ctx();
    // Year-to-date deduction rows as the pay update posts them (no pay update in this program): a US$
    // PAYE line (code 131) in period 2,
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn) values ('ABC', '00010', 2024, 2, 1, 131)"));
    // and a local deduction in period 3.
    exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn) values ('ABC', '00010', 2024, 3, 2, 5)"));
    b31anyusd();
    b35anyusddedns();
    EXPECT_EQ(e().anyusdded, "Y");
    EXPECT_EQ(e().usddedperiod[1], "");
    EXPECT_EQ(e().usddedperiod[2], "Y");
    EXPECT_EQ(e().usddedperiod[3], "");
    for (const char* mode : {"A", "C"}) {
        // Clearing takes away the Y of the earlier working. Modes A and C then mark each updated
        // period, with or without a deduction row, while anyusdded stays N; b31anyusd need not run
        // first.
        clearPayEmployee();
        c.periodmode = QString::fromLatin1(mode);
        b35anyusddedns();
        EXPECT_EQ(e().anyusdded, "N");
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(e().usddedperiod[p], "Y") << mode << p;
    }
    c.periodmode = QStringLiteral("N");
    // The employee is not cleared this time: the Y that mode C left on period 2 has to be
    // overwritten with N, although the code 131 row is still there.
    b35anyusddedns();
    EXPECT_EQ(e().usddedperiod[2], "N");
}

} // namespace
