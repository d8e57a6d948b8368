// Leave due, the maximum-leave journal, automatic cash in lieu of leave and the period's leave
// transactions of the pay run, on a real company database.
#include "payroll/calc/leavedue.h"

#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Walks b100lvedue for employee 00001 of company ABC and checks what it leaves behind: the totals
// in payrun(), the earnings lines in payemp() and the rows in QVLTRAN. SetUp gives the loaded
// employee, the pay run's settings and a money record of 2.5 days; each test adds history or leave
// rows, walks, then reads registers and rows back. Since the walk writes rows of its own, several
// tests walk twice to see that a rerun replaces them. Days are signed: leave taken or paid out is
// negative.
class LeaveDue : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        // A fresh PayRun wipes totals and settings left by an earlier walk; it has to come before
        // the settings below, which it would wipe too.
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2period = 5;
        c.yearupdates = 4;
        c.c2paydate = QStringLiteral("25/05/2024");
        c.m1current = QStringLiteral("Y");
        c.m1days = 22;
        // The rate turns days into money: a journal of -2 days is stored with the value -20, and
        // 2.5 days of cash in lieu pay 25.00.
        c.m1lrate = 10;
        c.lvetype = QStringLiteral("LE");
        // A maximum of 0 means no cap; tests of the maximum set 30.
        c.lvemax = 0;
        c.p7flag81 = c.p7flag82 = c.p7flag88 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.viewperiod = 5;
        // Code 8 carries cash in lieu. Codes 20 to 22 are leave pay, each tied to one leave type,
        // which decides the type of the leave row its days go to.
        c.allowtypes[8] = QStringLiteral("C");
        c.allowtypes[20] = QStringLiteral("L");
        c.allowlvetype[20] = QStringLiteral("LE");
        c.allowtypes[21] = QStringLiteral("L");
        c.allowlvetype[21] = QStringLiteral("SI");
        c.allowtypes[22] = QStringLiteral("L");
        c.allowlvetype[22] = QStringLiteral("MA");
        // the pay run's settings
        PayRun& r = payrun();
        r.lvemode = QStringLiteral("M");
        r.lveyearmode = QStringLiteral("Y");
        r.lveaddallow = QStringLiteral("Y");
        r.lveinclude = QStringLiteral("N");
        r.slotsactive = QStringLiteral("Y");
        addEmployee(QStringLiteral("00001"));
        // This allowance is the source of the period's accrual; with the history rows it makes up
        // the days earned.
        insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", "ABC"}, {"M2NUMBER", "00001"}, {"M2LVEALLOW", 2.5}});
    }

    // A history row adds its allowance to the balance and takes its cash in lieu off: 2.5 with 1.0
    // leaves 1.5 days.
    void addHistory(int year, int period, double allow, double cill)
    {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", "00001"}, {"T1YEAR", year}, {"T1PERIOD", period},
                                             {"T1ACTYEAR", year}, {"T1LVEALLOW", allow}, {"T1CILL", cill}});
    }
    // The quantity is stored with the sign given, so days taken must be passed as negative. The
    // year serves as both tax year and actual year, and `from` is written year first.
    void addLeave(int year, int period, const char* lvetype, const char* ttype, const char* from, double qty,
                  const QString& comment = QString())
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", "ABC"}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", year}, {"L3PERIOD", period},
                                              {"L3LVETYPE", lvetype}, {"L3TTYPE", ttype}, {"L3FROM", from}, {"L3QTY", qty},
                                              {"L3ACTYEAR", year}, {"L3COMMENT", comment}});
    }
    struct LRow {
        QString lvetype, ttype, comment, refer, tdesc, ldesc;
        int period = 0;
        double qty = 0, value = 0;
    };
    // The condition is pasted into the SQL after "and", so it must be complete in itself. The
    // order by leave type, then transaction type, lets tests address rows by index.
    std::vector<LRow> leaveRows(const QString& where = QStringLiteral("1 = 1"))
    {
        std::vector<LRow> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l3lvetype, l3ttype, l3comment, l3refer, l3tdesc, l3ldesc, l3period, l3qty, "
                                                        "l3value from qvltran where l3comp = 'ABC' and l3number = '00001' and ")
                                         + where + QStringLiteral(" order by l3lvetype, l3ttype, l3period"));
        while (q.next())
            out.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                           q.value(3).toString().trimmed(), q.value(4).toString().trimmed(), q.value(5).toString().trimmed(),
                           q.value(6).toInt(), q.value(7).toDouble(), q.value(8).toDouble()});
        return out;
    }
    // Lines count from 1, as in the loops over 1 to 20 below. Passing code 0 empties a line.
    void slot(int i, int code, double amount, double qty)
    {
        payemp().earnslots[i].code = code;
        payemp().earnslots[i].amount = amount;
        payemp().earnslots[i].quantity = qty;
    }
};

TEST_F(LeaveDue, AddsBroughtForwardHistoryJournalsTakenAndThisPeriod)
{
    addHistory(2023, 12, 2.5, 0);    // an earlier year: brought forward
    addHistory(2024, 1, 2.5, 0);     // earlier periods of this year: brought forward in the run
    addHistory(2024, 2, 2.5, 1.0);
    addLeave(2023, 10, "LE", "T", "2023/10/02", -3);
    addLeave(2024, 5, "LE", "T", "2024/05/06", -2);     // taken in the period
    addLeave(2024, 5, "LE", "J", "2024/05/07", 1.25);   // a journal of the period
    addLeave(2024, 5, "SI", "T", "2024/05/08", -4);     // another leave type: not counted
    b100lvedue();
    const PayRun& r = payrun();
    // 7.5 days of allowance less 1 of cash in lieu less 3 taken in 2023 gives 3.5.
    EXPECT_DOUBLE_EQ(r.lvebf, 2.5 + 2.5 + 2.5 - 1.0 - 3);
    EXPECT_DOUBLE_EQ(r.lvetaken, -2);
    EXPECT_DOUBLE_EQ(r.lvecurtaken, -2);
    EXPECT_DOUBLE_EQ(r.lvejournals, 1.25);
    EXPECT_DOUBLE_EQ(r.lvethisallow, 2.5);
    // Comes to 5.25 days. Had the sick leave of -4 been counted, it would be 1.25.
    EXPECT_DOUBLE_EQ(r.lvedue, 3.5 - 2 + 1.25 + 2.5);
}

TEST_F(LeaveDue, MaximumLeaveJournalIsReplacedOnARerun)
{
    ctx().lvemax = 30;
    addHistory(2023, 12, 29.5, 0);   // 29.5 brought forward + 2.5 this period = 32
    // The second walk starts with the first one's journal stored and must end with exactly one
    // again: neither a second row nor, because the old one already brought the balance to 30, none
    // at all.
    for (int run = 0; run < 2; ++run) {
        b100lvedue();
        EXPECT_DOUBLE_EQ(payrun().lvedue, 30) << "run " << run;
        EXPECT_DOUBLE_EQ(payrun().lvejournals, -2) << "run " << run;
        const auto rows = leaveRows(QStringLiteral("l3ttype = 'J'"));
        ASSERT_EQ(rows.size(), 1u) << "run " << run;
        EXPECT_DOUBLE_EQ(rows[0].qty, -2);
        EXPECT_EQ(rows[0].comment, kExceededMaxLeave);
        EXPECT_EQ(rows[0].refer, QStringLiteral("Overmax"));
        EXPECT_EQ(rows[0].tdesc, QStringLiteral("Journal"));
        EXPECT_EQ(rows[0].ldesc, QStringLiteral("Normal Leave"));
        EXPECT_EQ(rows[0].period, 5);
        EXPECT_DOUBLE_EQ(rows[0].value, -20);
    }
}

// First 40 + 2.5 stays at 42.5, as no maximum is set. Then a maximum of 30 is set but the pay
// update has been done, so no journal is made.
TEST_F(LeaveDue, NoCapWithoutAMaximumOrAfterThePayUpdate)
{
    addHistory(2023, 12, 40, 0);
    b100lvedue();
    EXPECT_DOUBLE_EQ(payrun().lvedue, 42.5);
    EXPECT_TRUE(leaveRows().empty());

    ctx().lvemax = 30;
    ctx().p7flag88 = QStringLiteral("Y");
    addLeave(2024, 5, "LE", "L", "2024/05/25", -1);   // written before the update: stays
    b100lvedue();
    // 40 less the 1 day paid out. After the update the money record's 2.5 days are not added
    // again; with them the result would be 41.5.
    EXPECT_DOUBLE_EQ(payrun().lvedue, 39);
    const auto rows = leaveRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ttype, QStringLiteral("L"));
}

TEST_F(LeaveDue, AutomaticCashInLieuPaysThePeriodsAccrual)
{
    ctx().p7flag82 = QStringLiteral("Y");
    addHistory(2023, 12, 10, 0);
    b100lvedue();
    // the line of code 8: 2.5 days at 10.00
    const PayEmployee& e = payemp();
    int found = 0;
    // Searches every line, as the test doesn't depend on which one the walk picks, and counts the
    // hits so that a doubled payment fails.
    for (int i = 1; i <= 20; ++i)
        if (e.earnslots[i].code == 8) {
            ++found;
            EXPECT_DOUBLE_EQ(e.earnslots[i].amount, 25.00);
            EXPECT_DOUBLE_EQ(e.earnslots[i].quantity, 2.5);
        }
    EXPECT_EQ(found, 1);
    EXPECT_DOUBLE_EQ(payrun().lvecurrcill, 2.5);
    // the accrual is paid out: the due stays at what was brought forward
    EXPECT_DOUBLE_EQ(payrun().lvedue, 10);
    const auto rows = leaveRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].ttype, QStringLiteral("C"));
    EXPECT_EQ(rows[0].refer, QStringLiteral("CILL"));
    // The row holds the days as negative, while lvecurrcill holds the same 2.5 as positive.
    EXPECT_DOUBLE_EQ(rows[0].qty, -2.5);
}

// The walk reads the leave allowance of the money record once for its two uses (the cash in lieu
// and the period's accrual); the next walk reads it afresh.
TEST_F(LeaveDue, EachWalkReadsTheLeaveAllowanceOfTheMoneyRecord)
{
    ctx().p7flag82 = QStringLiteral("Y");
    for (double allow : {2.5, 1.5}) {
        exec(QStringLiteral("update qvmoney set m2lveallow = ? where m2comp = 'ABC' and m2number = '00001'"), {allow});
        b100lvedue();
        EXPECT_DOUBLE_EQ(payrun().lvethisallow, allow);
        // On the second walk the line of code 8 from the first is still in payemp() with 2.5 days.
        // It has to be replaced: the answer is 1.5, not 4.
        EXPECT_DOUBLE_EQ(payrun().lvecurrcill, allow);
        const auto rows = leaveRows(QStringLiteral("l3ttype = 'C'"));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_DOUBLE_EQ(rows[0].qty, -allow);
    }
}

// The money record still allows 2.5 days and cash in lieu is switched on; days worked of 0 alone
// must stop both.
TEST_F(LeaveDue, NoDaysInThePeriodNoAccrualAndNoCashInLieu)
{
    ctx().p7flag82 = QStringLiteral("Y");
    ctx().m1days = 0;
    b100lvedue();
    EXPECT_DOUBLE_EQ(payrun().lvethisallow, 0);
    for (int i = 1; i <= 20; ++i)
        EXPECT_NE(payemp().earnslots[i].code, 8);
    EXPECT_TRUE(leaveRows().empty());
}

TEST_F(LeaveDue, AutomaticCashInLieuByPayPoint)
{
    Context& c = ctx();
    c.p7flag82 = QStringLiteral("P");
    // The pay point table is filled from index 1 up to pptcount.
    c.pptcount = 2;
    c.ppttable[1].pptcode = QStringLiteral("  1");
    c.ppttable[1].pptautocill = QStringLiteral("N");
    c.ppttable[2].pptcode = QStringLiteral("  2");
    c.ppttable[2].pptautocill = QStringLiteral("Y");
    struct Case {
        const char* ppt;
        // The Y case comes first, so the N of the next one shows that the lookup overwrites the
        // earlier answer. Code 7 is not in the table and gives N.
        const char* autocill;
    } cases[] = {{"  2", "Y"}, {"  1", "N"}, {"  7", "N"}};
    for (const Case& k : cases) {
        c.m1ppt = QString::fromLatin1(k.ppt);
        e19findautocill();
        // The answer is kept in two registers, and both must agree.
        EXPECT_EQ(payrun().autocill, QString::fromLatin1(k.autocill)) << k.ppt;
        EXPECT_EQ(paygen().autocill, QString::fromLatin1(k.autocill)) << k.ppt;
    }
}

TEST_F(LeaveDue, EachLeaveTypeKeepsItsOwnDays)
{
    slot(1, 20, 100, 2);     // normal leave pay
    slot(2, 21, 50, 1);      // sick leave
    slot(3, 22, 150, 3);     // maternity leave
    slot(4, 21, 50, 0.5);    // sick leave again
    b100lvedue();
    const PayRun& r = payrun();
    // Maternity 3 plus sick leave 1 + 0.5; the 2 days of normal leave are not in this total.
    EXPECT_DOUBLE_EQ(r.lveother, 4.5);
    // Four lines give three rows, because the two sick leave lines are added into one of -1.5.
    // They come back in the order LE, MA, SI.
    const auto rows = leaveRows(QStringLiteral("l3ttype = 'L'"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].lvetype, QStringLiteral("LE"));
    EXPECT_DOUBLE_EQ(rows[0].qty, -2);
    EXPECT_EQ(rows[0].refer, QStringLiteral("Lvepay"));
    EXPECT_EQ(rows[1].lvetype, QStringLiteral("MA"));
    EXPECT_DOUBLE_EQ(rows[1].qty, -3);
    EXPECT_EQ(rows[1].tdesc, QStringLiteral("Other Leave"));
    EXPECT_EQ(rows[1].ldesc, QStringLiteral("Other Leave"));
    EXPECT_EQ(rows[2].lvetype, QStringLiteral("SI"));
    EXPECT_DOUBLE_EQ(rows[2].qty, -1.5);
    EXPECT_EQ(rows[2].refer, QStringLiteral("sundlve"));
    // the normal leave paid out counts as taken in the period
    EXPECT_DOUBLE_EQ(r.lvetaken, -2);
    // 2.5 accrued less 2 paid out; sick and maternity days leave the normal balance alone.
    EXPECT_DOUBLE_EQ(r.lvedue, 0.5);

    // a rerun with the sick leave gone leaves no stale row behind
    slot(2, 0, 0, 0);
    slot(4, 0, 0, 0);
    b100lvedue();
    EXPECT_EQ(leaveRows(QStringLiteral("l3lvetype = 'SI'")).size(), 0u);
    // The rows of LE and MA, whose lines are still filled, are made again.
    EXPECT_EQ(leaveRows(QStringLiteral("l3ttype = 'L'")).size(), 2u);
}

// With sick leave selected, neither the history row of 2.5 nor the money record's 2.5 is counted,
// so the due is just the -4 taken.
TEST_F(LeaveDue, OtherLeaveTypesGetNoHistoryAccrual)
{
    ctx().lvetype = QStringLiteral("SI");
    addHistory(2024, 1, 2.5, 0);
    addLeave(2024, 5, "SI", "T", "2024/05/08", -4);
    b100lvedue();
    EXPECT_DOUBLE_EQ(payrun().lveallowed, 0);
    EXPECT_DOUBLE_EQ(payrun().lvethisallow, 0);
    EXPECT_DOUBLE_EQ(payrun().lvedue, -4);
    // Compared as text, so the two blanks after <> matter.
    EXPECT_EQ(ctx().filtertext, QStringLiteral("l3qty <>  0 and l3lvetype = 'SI' and l3actyear = 2024"));
}

// Needs no database, hence a plain TEST. Day and month are padded to two digits, which makes text
// order the same as date order.
TEST(LeaveKeyDate, YearFirst)
{
    EXPECT_EQ(leaveKeyDate(QStringLiteral("25/05/2024")), QStringLiteral("2024/05/25"));
    EXPECT_EQ(leaveKeyDate(QStringLiteral("5/3/2024")), QStringLiteral("2024/03/05"));
}

} // namespace
