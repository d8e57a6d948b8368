// Bulk input: the amount of an entry by capture type and allowance kind in both time units, the
// most days allowed, and each kind of save (every one leaving the pay to be generated again),
// refused under a major run's lock, without hours per day where a conversion needs them, and with
// ten lines full.
#include "input/bulkinput.h"

#include "common/runlock.h"
#include "employees/employeerows.h"

#include <QSqlQuery>

#include <cmath>

using namespace qv;

namespace {

// Each row goes through bulkAmount with the same rates (pay 10, leave 12, overtime 7, grade's
// minimum 3), so only kind, units and quantity differ. Four hours of short time on daily pay of 8
// hours is 4 / 8 * 10 = 5; two days on hourly pay is 2 * 8 * 10 = 160.
TEST(BulkRules, AmountByKindAndUnits)
{
    struct Case {
        const char* name;
        BulkType type;
        const char* allowType;
        // typed is the amount entered by hand. The rated allowance has 99 here and still expects
        // 2.5 * 4 = 10, so a rate on the allowance wins over the typed amount; with a rate of 0
        // the 99 stands.
        double allowRate, qty, typed;
        const char* timeUnit;
        const char* otherUnit;   // short-time or overtime unit
        double hpd, expected;
        // True where the units differ and hpd is 0. The amount then comes back unconverted (4 * 10
        // = 40 for short time), so a caller must look at this flag before using it.
        bool needsHpd;
    } cases[] = {
        {"short time, same unit", BulkType::ShortTime, "", 0, 2, 0, "D", "D", 8, 20, false},
        {"short time hours, normal days", BulkType::ShortTime, "", 0, 4, 0, "D", "H", 8, 5, false},
        {"short time days, normal hours", BulkType::ShortTime, "", 0, 2, 0, "H", "D", 8, 160, false},
        {"short time, no hours per day", BulkType::ShortTime, "", 0, 4, 0, "D", "H", 0, 40, true},
        {"days worked in cents", BulkType::DaysWorked, "", 0, 2.333, 0, "D", "D", 8, 23.33, false},
        {"leave pay", BulkType::Allowance, "L", 0, 3, 0, "D", "D", 8, 36, false},
        {"cash in lieu", BulkType::Allowance, "C", 0, 1, 0, "D", "D", 8, 12, false},
        // the employee's overtime rate (7) comes in the unit of overtime; the grade's minimum (3) per
        // unit of normal time
        {"overtime hours, normal days", BulkType::Allowance, "O", 1.5, 8, 0, "D", "H", 8, 1.5 * 8 * 7, false},
        {"overtime days, normal hours", BulkType::Allowance, "O", 2, 1, 0, "H", "D", 8, 2 * 7, false},
        {"overtime, no hours per day", BulkType::Allowance, "O", 1.5, 8, 0, "D", "H", 0, 1.5 * 8 * 7, true},
        {"overtime in the normal unit", BulkType::Allowance, "O", 1.5, 8, 0, "H", "H", 0, 1.5 * 8 * 7, false},
        {"overtime on the grade's minimum", BulkType::Allowance, "OG", 1.5, 8, 0, "D", "H", 8, 1.5 * 8 * 3 / 8, false},
        {"grade's minimum, days of 8 hours", BulkType::Allowance, "OG", 2, 1, 0, "H", "D", 8, 2 * 3 * 8, false},
        {"rated allowance", BulkType::Allowance, "T", 2.5, 4, 99, "D", "D", 8, 10, false},
        {"plain allowance as typed", BulkType::Allowance, "T", 0, 4, 99, "D", "D", 8, 99, false},
        {"deduction as typed", BulkType::Deduction, "", 0, 0, 45.5, "D", "D", 8, 45.5, false},
    };
    for (const Case& c : cases) {
        BulkAmountInput in;
        in.type = c.type;
        // "OG": overtime whose allowance is paid on the grade's minimum-wage rate
        in.gradeBase = QLatin1String(c.allowType) == QLatin1String("OG");
        // "OG" is a shorthand of this table only: bulkAmount is given type "O" with gradeBase set,
        // and then works from the minimum of 3 per normal unit, as in 1.5 * 8 * 3 / 8 = 4.5.
        in.allowType = in.gradeBase ? QStringLiteral("O") : QString::fromLatin1(c.allowType);
        in.gradeMinRate = 3;
        in.allowRate = c.allowRate;
        in.qty = c.qty;
        in.typedAmount = c.typed;
        in.rate = 10;
        in.leaveRate = 12;
        in.overtimeBase = 7;
        in.timeUnit = QString::fromLatin1(c.timeUnit);
        // Both units can take the same value because a case is either short time or overtime.
        in.shortTimeUnit = in.overtimeUnit = QString::fromLatin1(c.otherUnit);
        in.hoursPerDay = c.hpd;
        const BulkAmount a = bulkAmount(in);
        EXPECT_DOUBLE_EQ(a.amount, c.expected) << c.name;
        EXPECT_EQ(a.needsHoursPerDay, c.needsHpd) << c.name;
    }
}

// The limit is inclusive: 300 passes and 300.01 is refused for the three kinds that count days. An
// allowance's quantity is not held to it, so 500 passes.
TEST(BulkRules, MostDays)
{
    EXPECT_FALSE(bulkQuantityRefused(BulkType::ShortTime, 300));
    EXPECT_TRUE(bulkQuantityRefused(BulkType::ShortTime, 300.01));
    EXPECT_TRUE(bulkQuantityRefused(BulkType::DaysWorked, 300.01));
    EXPECT_TRUE(bulkQuantityRefused(BulkType::LeaveJournal, 300.01));
    EXPECT_FALSE(bulkQuantityRefused(BulkType::Allowance, 500));
}

// Fixture with one employee in company ABC, in period 3 of 2024, and an employee of the same
// number in XYZ, so that a statement that forgets the company shows up as a change to the wrong
// row.
class Bulk : public emptest::EmployeeTest {
protected:
    void SetUp() override
    {
        EmployeeTest::SetUp();
        Context& c = ctx();
        c.p7flag89 = QStringLiteral("Y");
        c.viewperiod = 3;
        c.viewyear = 2024;
        // P7FLAG87 starts as "Y", so a save that asks for the pay to be generated again is seen by
        // its change to "N", and a refused save by its staying "Y".
        insertRow("QVCOMPANY", {{"C2COMP", "ABC"}, {"C2POWERON", "N"}});
        insertRow("QVPARAM", {{"P7COMP", "ABC"}, {"P7FLAG87", "Y"}});
        addEmployee("ABC", "00001", {{"M1LRATE", 12.0}});
        addEmployee("XYZ", "00001");
        dm().ibquorin.commit();
        bulkPrepare();
    }
    QString flag87() { return scalar("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'").toString().trimmed(); }
    QString earn()
    {
        QSqlQuery q = dm().ibquorin.exec("select E2SEQ, E2ALLOW, E2QTY, E2AMT from QVEARN where E2COMP = 'ABC' order by E2SEQ");
        QStringList out;
        while (q.next()) out << QStringLiteral("%1:%2 q%3 a%4").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble()).arg(q.value(3).toDouble());
        return out.join(", ");
    }
};

TEST_F(Bulk, EveryKindOfSaveLeavesThePayToBeGeneratedAgain)
{
    struct Case {
        const char* name;
        // The values are the employee number, kind, code, quantity and amount, then two flags. The
        // last flag is the one that makes bulkSave refuse with the hours-per-day text, as
        // RefusalsWriteNothing shows.
        BulkEntry entry;
        const char* check;      // a count that is 1 after the save
    } cases[] = {
        {"allowance", {"00001", BulkType::Allowance, 41, 0, 75, false, false},
         "select count(*) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 41 and E2AMT = 75 and E2SEQ = 1"},
        {"deduction", {"00001", BulkType::Deduction, 30, 0, 20, false, false},
         "select count(*) from QVLESS where L1COMP = 'ABC' and L1DEDN = 30 and L1AMT = 20"},
        {"short time", {"00001", BulkType::ShortTime, 0, 2, 200, false, false},
         "select count(*) from QVMASTER where M1COMP = 'ABC' and M1STIME = 2 and M1STAMT = 200"},
        {"days worked", {"00001", BulkType::DaysWorked, 0, 300, 0, false, false},
         "select count(*) from QVMASTER where M1COMP = 'ABC' and M1DAYS = 300"},
        {"leave journal", {"00001", BulkType::LeaveJournal, 0, 4.5, 0, false, false},
         "select count(*) from QVLTRAN where L3COMP = 'ABC' and L3NUMBER = '00001' and L3TTYPE = 'B' and L3LVETYPE = 'LE' "
         "and L3QTY = 4.5 and L3PERIOD = 3 and L3TAXYEAR = 2024"},
    };
    for (const Case& c : cases) {
        // Put back before each case: the "N" left by the first save would otherwise let the later
        // cases pass without setting it themselves.
        exec("update QVPARAM set P7FLAG87 = 'Y'");
        dm().ibquorin.commit();
        EXPECT_TRUE(bulkSave(c.entry)) << c.name;
        EXPECT_EQ(scalar(QString::fromLatin1(c.check)).toInt(), 1) << c.name;
        EXPECT_EQ(flag87(), "N") << c.name;
    }
    // The employee of the same number in XYZ still has the 22 days he was added with, although the
    // days worked case set 300 in ABC.
    EXPECT_EQ(scalar("select count(*) from QVMASTER where M1COMP = 'XYZ' and M1DAYS = 22").toInt(), 1);
}

TEST_F(Bulk, ChangedInPlaceZeroRemovesAndTenLinesFull)
{
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 41, 0, 75, false, false}));
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 1, 3.5, 52.5, true, false}));
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 41, 0, 80, false, false}));
    EXPECT_EQ(earn(), "1:41 q0 a80, 2:1 q3.5 a52.5");
    // Quantity and amount both 0 take the line away. The allowance left behind keeps its sequence
    // 2 and is not moved up to 1.
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 41, 0, 0, false, false}));
    EXPECT_EQ(earn(), "2:1 q3.5 a52.5");
    ASSERT_TRUE(bulkSave({"00001", BulkType::Deduction, 30, 0, 20, false, false}));
    ASSERT_TRUE(bulkSave({"00001", BulkType::Deduction, 30, 0, 0, false, false}));
    EXPECT_EQ(scalar("select count(*) from QVLESS").toInt(), 0) << "a deduction of 0 removes the code";
    // Sequence 2 is skipped because code 1 still holds it. The nine rows added here, codes 51 and
    // 53 to 60, bring the employee to exactly ten lines.
    for (int seq = 1; seq <= 10; ++seq)
        if (seq != 2) exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT) values ('ABC', '00001', ?, ?, 1)", {seq, 50 + seq});
    dm().ibquorin.commit();
    const QString before = earn();
    EXPECT_FALSE(bulkSave({"00001", BulkType::Allowance, 45, 0, 10, false, false}));
    EXPECT_EQ(dialogs->last(), "This Update cannot be done as the Employee already has 10 Allowances");
    EXPECT_EQ(earn(), before);
    EXPECT_TRUE(bulkSave({"00001", BulkType::Allowance, 51, 0, 10, false, false})) << "a code held is changed in place";
}

TEST_F(Bulk, LinesAreWrittenBackFromTheSlotsStampedForTheEmployee)
{
    exec("update QVMASTER set M1CURRENT = 'Y' where M1COMP = 'ABC'");
    // Stored at sequence 4 with no pay point or L1CURR. After the deduction save it is expected at
    // sequence 1 with both filled in, and the new code 30 follows at 2, so deduction lines are
    // closed up and stamped even when their code was not the one saved.
    exec("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', '00001', 4, 31, 12)");
    dm().ibquorin.commit();
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 41, 0, 75, false, false}));
    ASSERT_TRUE(bulkSave({"00001", BulkType::Deduction, 30, 0, 20, false, false}));
    // In SQL a null in any part makes the whole joined text null, so one column left unstamped is
    // enough to fail the comparison.
    EXPECT_EQ(scalar("select trim(E2PPT) || '/' || trim(E2COST) || '/' || trim(E2CURR) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 41").toString(),
              "1/ADMIN/Y");
    QSqlQuery q = dm().ibquorin.exec("select L1SEQ, L1DEDN, L1AMT, trim(L1PPT), trim(L1CURR) from QVLESS where L1COMP = 'ABC' order by L1SEQ");
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("%1:%2 %3 %4 %5").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toDouble())
                     .arg(q.value(3).toString(), q.value(4).toString());
    EXPECT_EQ(lines.join(", "), "1:31 12 1 Y, 2:30 20 1 Y") << "the deduction lines as the pay run writes them back";
}

TEST_F(Bulk, OtherLinesKeepTheirCurrencySplit)
{
    ctx().p7flag122 = QStringLiteral("E");
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2NTSAMT, E2RTGSAMT) values ('ABC', '00001', 1, 40, 100, 2, 60)");
    // Both lines start with a split of their own. Saving code 41 must clear only its own 1 and 30,
    // while code 40 keeps its 2 and 60, which a save that rewrites all lines from partly filled
    // slots would lose.
    exec("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2AMT, E2NTSAMT, E2RTGSAMT) values ('ABC', '00001', 2, 41, 50, 1, 30)");
    dm().ibquorin.commit();
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 41, 0, 80, false, false}));
    QSqlQuery q = dm().ibquorin.exec("select E2ALLOW, E2AMT, E2NTSAMT, E2RTGSAMT from QVEARN where E2COMP = 'ABC' order by E2SEQ");
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toInt()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                     .arg(q.value(3).toDouble());
    EXPECT_EQ(lines.join(", "), "40 100 2 60, 41 80 0 0") << "the changed line's split is worked out again by the pay run";
}

TEST_F(Bulk, OtherDeductionLinesKeepTheirOtherColumns)
{
    // Each column has a distinct value that is not its empty one, so a column dropped or swapped
    // when the lines are written back is noticed.
    exec("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT, L1RTGSAMT, L1NTSAMT, L1MOVED, L1ENDYR) "
         "values ('ABC', '00001', 1, 31, 12, 300, 2, 'Y', 2023)");
    dm().ibquorin.commit();
    ASSERT_TRUE(bulkSave({"00001", BulkType::Deduction, 30, 0, 20, false, false}));
    QSqlQuery q = dm().ibquorin.exec("select L1AMT, L1RTGSAMT, L1NTSAMT, L1MOVED, L1ENDYR from QVLESS where L1COMP = 'ABC' "
                                     "and L1DEDN = 31");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5").arg(q.value(0).toDouble()).arg(q.value(1).toDouble()).arg(q.value(2).toDouble())
                  .arg(q.value(3).toString().trimmed()).arg(q.value(4).toInt()),
              "12 300 2 Y 2023")
        << "the line not changed keeps what the pay run and the history stored with it";
}

TEST_F(Bulk, StoresCodeRefusedWhenStoresAreCapturedSeparately)
{
    // The setting is changed in the context alone, not in QVPARAM. With it on, deduction code 20
    // is refused before anything is written, so the pay need not be generated again.
    ctx().p7flag102 = QStringLiteral("Y");
    EXPECT_FALSE(bulkSave({"00001", BulkType::Deduction, 20, 0, 20, false, false}));
    EXPECT_EQ(dialogs->last(), kBulkStoresCodeText);
    EXPECT_EQ(scalar("select count(*) from QVLESS").toInt(), 0);
    EXPECT_EQ(flag87(), "Y");
}

TEST_F(Bulk, RatesOfTheEmployeeFromTheRateRoutines)
{
    // a salaried employee whose stored rate lags his salary; his grade's minimum rate is 3
    exec("update QVMASTER set M1RATE = 50 where M1COMP = 'ABC'");
    addGrade("ABC", "  WGR1", 3);
    dm().ibquorin.commit();
    const BulkEmployee e = bulkEmployee("00001");
    ASSERT_TRUE(e.found);
    EXPECT_DOUBLE_EQ(e.overtimeBase, 100) << "2200 over 22 days, not the stored rate";
    // overtime in hours of a company whose normal time is in days: the rate of an hour
    ctx().c2timehd = QStringLiteral("D");
    ctx().c2otimehd = QStringLiteral("H");
    ctx().c2hpday = 8;
    EXPECT_DOUBLE_EQ(bulkEmployee("00001").overtimeBase, 12.5);
    EXPECT_DOUBLE_EQ(e.gradeMinRate, 3);
    EXPECT_FALSE(bulkEmployee("00009").found);
}

TEST_F(Bulk, LeaveJournalAtTheWorkedOutLeaveRateAndShownAgain)
{
    EXPECT_DOUBLE_EQ(bulkLeaveDays("00001"), 0);
    const double rate = bulkEmployee("00001").leaveRate;
    ASSERT_GT(rate, 0);
    // Guards the test itself: if the worked-out rate happened to equal the stored 12, the value
    // checked below could not show which rate the journal used.
    ASSERT_NE(rate, 12) << "the stored leave rate lags the salary";
    ASSERT_TRUE(bulkSave({"00001", BulkType::LeaveJournal, 0, 4.5, 0, false, false}));
    // The entry was saved with an amount of 0, so the value must come from the save itself: 4.5
    // days at the worked-out rate, rounded to cents.
    EXPECT_DOUBLE_EQ(scalar("select L3VALUE from QVLTRAN where L3COMP = 'ABC' and L3TTYPE = 'B'").toDouble(),
                     std::round(4.5 * rate * 100) / 100);
    EXPECT_DOUBLE_EQ(bulkLeaveDays("00001"), 4.5);
    ASSERT_TRUE(bulkSave({"00001", BulkType::LeaveJournal, 0, 2, 0, false, false}));
    EXPECT_EQ(scalar("select count(*) from QVLTRAN where L3COMP = 'ABC'").toInt(), 1) << "the period's journal replaced";
    EXPECT_DOUBLE_EQ(bulkLeaveDays("00001"), 2);
}

TEST_F(Bulk, RefusalsWriteNothing)
{
    EXPECT_FALSE(bulkSave({"00001", BulkType::ShortTime, 0, 300.01, 0, false, false}));
    EXPECT_EQ(dialogs->last(), kBulkMaxDaysText);
    EXPECT_FALSE(bulkSave({"00001", BulkType::Allowance, 1, 4, 40, true, true}));
    EXPECT_EQ(dialogs->last(), kBulkHoursPerDayText);
    // The lock comes last because it stays held: taken earlier, it could be the reason for the two
    // refusals above. The 10 days that follow are within the limit, so only the lock stands in
    // their way.
    ASSERT_TRUE(qv::takeMajorRunLock(dm().ibquorin.databaseName(), "ABC"));
    EXPECT_FALSE(bulkSave({"00001", BulkType::DaysWorked, 0, 10, 0, false, false}));
    EXPECT_EQ(scalar("select count(*) from QVEARN").toInt(), 0);
    EXPECT_EQ(scalar("select M1DAYS from QVMASTER where M1COMP = 'ABC'").toDouble(), 22);
    EXPECT_EQ(flag87(), "Y");
}

// The screen has no entry for the number of leave periods: saving leave pay or a leave journal
// leaves the employee's leave-periods row of the period as it is.
TEST_F(Bulk, LeavePeriodsRowLeftAlone)
{
    insertRow("QVALLOW", {{"A1COMP", "ABC"}, {"A1ALLOW", 43}, {"A1DESC", "Leave Pay"}, {"A1TYPE", "L"}, {"A1BIGRATE", 0.0}});
    // This row has the same employee, year, period and leave type as the journal saved below and
    // differs in L3TTYPE, "P" against "B". A journal save that replaced the period's rows without
    // looking at that column would remove it.
    insertRow("QVLTRAN", {{"L3COMP", "ABC"}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", 2024}, {"L3PERIOD", 3}, {"L3LVETYPE", "LE"},
                          {"L3TTYPE", "P"}, {"L3FROM", "01/03/2024"}, {"L3QTY", 2.0}});
    dm().ibquorin.commit();
    ASSERT_TRUE(bulkSave({"00001", BulkType::Allowance, 43, 3, 36, true, false}));
    ASSERT_TRUE(bulkSave({"00001", BulkType::LeaveJournal, 0, 4.5, 0, false, false}));
    EXPECT_EQ(scalar("select count(*) from QVEARN where E2COMP = 'ABC' and E2ALLOW = 43 and E2QTY = 3 and E2AMT = 36").toInt(), 1);
    EXPECT_EQ(scalar("select count(*) from QVLTRAN where L3COMP = 'ABC' and L3TTYPE = 'P' and L3PERIOD = 3 and L3QTY = 2").toInt(), 1);
}

} // namespace
