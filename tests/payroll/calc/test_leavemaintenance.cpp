// Upkeep of the leave transactions on a real company database: the 2008 brought-forward row, the
// clearing of generated rows, the sums and removals by SQL, the leave due of every employee, the
// period's cash in lieu of leave and the current-row read. Company XYZ holds rows under the same
// employee numbers and keys, which must never be touched.
#include "payroll/calc/leavemaintenance.h"

#include "payroll/calc/leavedue.h"
#include "payroll/paygen/paygen.h"
#include "payroll/payrolltest.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Seeds leave rows, calls one upkeep routine and compares what is stored, returned, left in the
// registers and shown in dialogs. SetUp loads employee 00001 of ABC and creates the same number in
// XYZ, so that a routine forgetting the company would hit the wrong rows. Reads go through rows(),
// which covers all companies unless its condition names one. The failure tests call refuse() to
// make the database reject chosen rows, then check that the whole run is undone and that one
// message reports it.
class LeaveUpkeep : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        clearPayEmployee();
        // Clears what an earlier walk left in the registers; the settings further down must come
        // after it.
        payrun() = PayRun{};
        resetPayGen();
        Context& c = ctx();
        c.c2period = 5;
        c.yearupdates = 4;
        c.c2paydate = QStringLiteral("25/05/2024");
        // These describe the loaded employee only. A routine that loads employees from the
        // database sees QVMASTER instead, so the tests of b141sqlleave update that table as well.
        c.m1current = QStringLiteral("Y");
        c.m1days = 22;
        c.m1lrate = 10;
        c.lvetype = QStringLiteral("LE");
        // No cap by default; the tests that want a maximum-leave journal set 30.
        c.lvemax = 0;
        c.p7flag81 = c.p7flag82 = c.p7flag88 = QStringLiteral("N");
        c.c3finalfds = QStringLiteral("N");
        c.viewperiod = 5;
        PayRun& r = payrun();
        r.lvemode = QStringLiteral("M");
        r.lveyearmode = QStringLiteral("Y");
        r.lveaddallow = QStringLiteral("Y");
        r.lveinclude = QStringLiteral("N");
        r.slotsactive = QStringLiteral("N");
        addEmployee(QStringLiteral("00001"));
        // The same number in a second company makes the company part of a key the only difference
        // between some rows.
        addEmployee(QStringLiteral("00001"), QStringLiteral("XYZ"));
    }

    // The reference comes before the company, so a row for XYZ must pass a reference too, even an
    // empty one. Days taken are passed as negative, and the year is stored as both tax year and
    // actual year.
    void addLeave(const char* number, int year, int period, const char* lvetype, const char* ttype, const char* from, double qty,
                  const char* refer = "", const char* comp = "ABC")
    {
        insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", comp}, {"L3NUMBER", number}, {"L3TAXYEAR", year}, {"L3PERIOD", period},
                                              {"L3LVETYPE", lvetype}, {"L3TTYPE", ttype}, {"L3FROM", from}, {"L3QTY", qty},
                                              {"L3ACTYEAR", year}, {"L3REFER", refer}});
    }
    // Makes the database itself reject rows, so a routine meets a real SQL error halfway. `when`
    // is the trigger's event, such as "before insert", and the condition tests new. columns for an
    // insert or old. columns for a delete. The names are fixed, so it can be called only once on a
    // database.
    void refuse(const QString& when, const QString& condition)
    {
        exec(QStringLiteral("create exception leave_refused 'leave row refused'"));
        exec(QStringLiteral("create trigger leave_refuse for qvltran %1 as begin if (%2) then exception leave_refused; end")
                 .arg(when, condition));
        // The trigger has to be committed before the routine under test runs, or it would not
        // reliably be in force. Rows seeded earlier are committed along with it.
        commit();
    }
    // One stored row with its texts trimmed, so that blank padding doesn't disturb the
    // comparisons.
    struct LRow {
        QString comp, number, lvetype, ttype, from, datefrom, paydate, tdesc, ldesc, comment, refer;
        int taxyear = 0, period = 0, actyear = 0;
        double qty = 0, value = 0;
    };
    // Rows in key order; `where` narrows them (all companies).
    std::vector<LRow> rows(const QString& where = QStringLiteral("1 = 1"))
    {
        // Anything a routine left pending becomes permanent here and shows up in the result, so a
        // failed run that forgot to roll back is caught.
        commit();
        std::vector<LRow> out;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select l3comp, l3number, l3lvetype, l3ttype, l3from, l3datefrom, l3paydate, l3tdesc, l3ldesc, l3comment, "
                           "l3refer, l3taxyear, l3period, l3actyear, l3qty, l3value from qvltran where ")
            + where + QStringLiteral(" order by l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from"));
        while (q.next()) {
            LRow r;
            // The pointers must stay in the order of the first eleven columns of the select; the
            // numbers follow from column 11. A column added to one has to be added to the other,
            // and the indexes below shifted.
            QString* texts[] = {&r.comp, &r.number, &r.lvetype, &r.ttype, &r.from, &r.datefrom, &r.paydate,
                                &r.tdesc, &r.ldesc, &r.comment, &r.refer};
            for (int i = 0; i < 11; ++i)
                *texts[i] = q.value(i).toString().trimmed();
            r.taxyear = q.value(11).toInt();
            r.period = q.value(12).toInt();
            r.actyear = q.value(13).toInt();
            r.qty = q.value(14).toDouble();
            r.value = q.value(15).toDouble();
            out.push_back(r);
        }
        return out;
    }
    // Counts over all companies, so a condition meant for one company must name l3comp. It commits
    // too, through rows().
    int count(const QString& where) { return int(rows(where).size()); }
    // "comp/number/year/period/type/ttype/qty" of every row, for before-and-after comparisons.
    QStringList snapshot()
    {
        // Dates, texts and values are left out, so a change to those alone goes unnoticed. The key
        // order of rows() makes two lists comparable as they stand.
        QStringList out;
        for (const LRow& r : rows())
            out << QStringLiteral("%1/%2/%3/%4/%5/%6/%7").arg(r.comp, r.number).arg(r.taxyear).arg(r.period).arg(r.lvetype, r.ttype).arg(r.qty);
        return out;
    }
};

// ---- the 2008 brought-forward row ----------------------------------------------------------------

TEST_F(LeaveUpkeep, LeaveUpTo2008IsGatheredIntoOneBroughtForwardRow)
{
    // The first three rows are the ones to gather: 10 + 2.5 - 4.125 = 8.375 days, which at 10 a
    // day are worth 83.75. Each row after them differs in one respect that must keep it out.
    addLeave("00001", 2006, 12, "LE", "B", "2006/12/25", 10);
    addLeave("00001", 2007, 3, "LE", "J", "2007/03/25", 2.5);
    addLeave("00001", 2008, 6, "LE", "T", "2008/06/25", -4.125);
    addLeave("00001", 2008, 7, "LE", "L", "2008/07/25", -1);      // leave paid out: not gathered
    addLeave("00001", 2008, 8, "SI", "T", "2008/08/25", -2);      // another leave type
    addLeave("00001", 2009, 2, "LE", "T", "2009/02/25", -3);      // after 2008
    addLeave("00002", 2008, 6, "LE", "T", "2008/06/25", -5);      // another employee
    addLeave("00001", 2008, 6, "LE", "T", "2008/06/25", -6, "", "XYZ");
    commit();

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(b1492008lvebf());
        const auto bf = rows(QStringLiteral("l3comp = 'ABC' and l3number = '00001' and l3ttype = 'B'"));
        // The condition names no year, so a single row also proves that the old brought-forward
        // row of 2006 is gone.
        ASSERT_EQ(bf.size(), 1u);
        // The second pass must show the same figure; adding the days once more would give 16.75.
        EXPECT_DOUBLE_EQ(bf[0].qty, 8.375);
        EXPECT_DOUBLE_EQ(bf[0].value, 83.75);
        // The row sits at the very start of 2009, just after the years it sums up: period 1, dated
        // 1 January.
        EXPECT_EQ(bf[0].taxyear, 2009);
        EXPECT_EQ(bf[0].actyear, 2009);
        EXPECT_EQ(bf[0].period, 1);
        EXPECT_EQ(bf[0].lvetype, "LE");
        // The key date is year first, while the two dates after it are day first.
        EXPECT_EQ(bf[0].from, "2009/01/01");
        EXPECT_EQ(bf[0].datefrom, "01/01/2009");
        EXPECT_EQ(bf[0].paydate, "01/01/2009");
        EXPECT_EQ(bf[0].tdesc, "Journal");
        EXPECT_EQ(bf[0].ldesc, "Normal Leave");
        EXPECT_EQ(bf[0].comment, kLeaveBfwd2008);
        EXPECT_EQ(bf[0].refer, "Bfwd");
        // what is not gathered stays; a second call finds nothing more to gather
        EXPECT_EQ(count("l3comp = 'ABC' and l3number = '00001' and l3actyear <= 2008"), 2);
        // The -3 taken in 2009 stays a row of its own and is not netted into the 8.375.
        EXPECT_EQ(count("l3comp = 'ABC' and l3number = '00001' and l3actyear = 2009 and l3ttype = 'T'"), 1);
        EXPECT_EQ(count("l3comp = 'ABC' and l3number = '00002'"), 1);
        EXPECT_EQ(count("l3comp = 'XYZ'"), 1);
    }
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The new days must go into the row already there: 4 - 1.5 = 2.5. The seeded row had no value, so
// 25 shows that the value is worked out from the new total, not just from the days added.
TEST_F(LeaveUpkeep, GatheredDaysAreAddedToAnExisting2009BroughtForwardRow)
{
    addLeave("00001", 2009, 1, "LE", "B", "2009/01/01", 4);
    addLeave("00001", 2008, 6, "LE", "T", "2008/06/25", -1.5);
    commit();
    ASSERT_TRUE(b1492008lvebf());
    const auto bf = rows(QStringLiteral("l3comp = 'ABC' and l3ttype = 'B'"));
    ASSERT_EQ(bf.size(), 1u);
    EXPECT_DOUBLE_EQ(bf[0].qty, 2.5);
    EXPECT_DOUBLE_EQ(bf[0].value, 25);
    EXPECT_EQ(count("l3actyear <= 2008"), 0);
}

// Gathering means deleting the old rows and writing one new row. If the write fails, the deletions
// must be undone as well, or the employee would lose 1.5 days of balance.
TEST_F(LeaveUpkeep, FailedBroughtForwardWriteKeepsTheOldRowsAndIsReported)
{
    addLeave("00001", 2007, 3, "LE", "J", "2007/03/25", 2.5);
    addLeave("00001", 2008, 6, "LE", "T", "2008/06/25", -1);
    commit();
    // Only the gathered row carries this reference, so the trigger stops that insert and nothing
    // else.
    refuse(QStringLiteral("before insert"), QStringLiteral("new.l3refer = 'Bfwd'"));
    const QStringList before = snapshot();
    EXPECT_FALSE(b1492008lvebf());
    // One message, naming the employee, the leave type and the transaction type of the row that
    // failed.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Leave Transaction Posting Error 00001 leave type LE thistype B")});
    EXPECT_EQ(snapshot(), before) << "the deleted rows come back with the failed run";
}

// ---- clearing the generated rows -------------------------------------------------------------

TEST_F(LeaveUpkeep, ClearDebrisKeepsTheCurrentPeriodUntilThePayUpdate)
{
    // Seven ABC rows are seeded. Before the update (N) just the two generated rows outside the
    // current period go, leaving 5; after it (Y) all four C and L rows of normal leave go, leaving
    // 3.
    struct Case {
        const char* flag88;
        int abcLeft;
    } cases[] = {{"N", 5}, {"Y", 3}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag88);
        // Each case starts from an empty table, since the first one has already removed rows the
        // second needs.
        exec("delete from qvltran");
        addLeave("00001", 2024, 5, "LE", "C", "2024/05/25", -1, "CILL");      // current period
        addLeave("00001", 2024, 5, "LE", "L", "2024/05/25", -2, "Lvepay");    // current period
        addLeave("00001", 2024, 3, "LE", "C", "2024/03/25", -1, "CILL");
        // Period 5 again but of 2023: it must go in both cases, so the current period has to be
        // recognised by year and period together.
        addLeave("00001", 2023, 5, "LE", "L", "2023/05/25", -3, "Lvepay");    // same period of another year
        addLeave("00001", 2024, 3, "LE", "T", "2024/03/11", -4);
        addLeave("00001", 2024, 3, "SI", "L", "2024/03/25", -1, "sundlve");   // other leave
        addLeave("00001", 2024, 3, "LE", "J", "2024/03/25", 2);
        addLeave("00001", 2024, 3, "LE", "C", "2024/03/25", -1, "CILL", "XYZ");
        commit();
        ctx().p7flag88 = QString::fromLatin1(k.flag88);
        ASSERT_TRUE(b97cleardebris());
        EXPECT_EQ(count("l3comp = 'ABC'"), k.abcLeft);
        // Leave taken and journals are entered rather than generated, and survive either setting.
        EXPECT_EQ(count("l3comp = 'ABC' and l3ttype in ('T', 'J')"), 2);
        EXPECT_EQ(count("l3comp = 'ABC' and l3lvetype = 'SI'"), 1);
        // Tells which rows are left, not just how many: the current period's two before the
        // update, none after.
        EXPECT_EQ(count("l3comp = 'ABC' and l3ttype in ('C', 'L') and l3lvetype = 'LE' and l3period = 5 and l3actyear = 2024"),
                  k.abcLeft == 5 ? 2 : 0);
        EXPECT_EQ(count("l3comp = 'XYZ'"), 1);
    }
}

// ---- sums and removals by SQL --------------------------------------------------------------------

TEST_F(LeaveUpkeep, LeavePayAndTakenDaysBySql)
{
    // Rows of type L count as leave pay, and types L and T together as taken. The journal of 5 and
    // the -10 of XYZ must appear in neither sum.
    addLeave("00001", 2024, 2, "LE", "L", "2024/02/25", -2, "Lvepay");
    addLeave("00001", 2024, 3, "LE", "T", "2024/03/11", -3.5);
    addLeave("00001", 2023, 9, "LE", "L", "2023/09/25", -1);
    addLeave("00001", 2024, 3, "LE", "J", "2024/03/25", 5);
    addLeave("00001", 2024, 3, "SI", "L", "2024/03/25", -7);
    addLeave("00001", 2024, 3, "LE", "L", "2024/03/25", -10, "", "XYZ");
    commit();
    struct Case {
        const char* lvetype;
        const char* mode;
        // For normal leave, M keeps to 2024: -2 paid and -2 - 3.5 = -5.5 taken. A adds the -1 of
        // 2023 to both, giving -3 and -6.5.
        double paydays, taken;
    } cases[] = {{"LE", "M", -2, -5.5}, {"LE", "A", -3, -6.5}, {"SI", "Y", -7, -7}, {"MA", "A", 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.lvetype) + k.mode);
        ctx().lvetype = QString::fromLatin1(k.lvetype);
        payrun().lvemode = QString::fromLatin1(k.mode);
        // Starting from 99 shows that both registers are overwritten. It matters most for MA,
        // which has no rows: the sums must come out as 0 rather than keep the old figure.
        payrun().lvepaydays = payrun().lvetaken = 99;
        b108leavepayortaken();
        EXPECT_DOUBLE_EQ(payrun().lvepaydays, k.paydays);
        EXPECT_DOUBLE_EQ(payrun().lvetaken, k.taken);
    }
}

// Conditions left empty are not tested, apart from the number: empty, it means the loaded employee
// and not everyone. So the case without conditions removes 4 of the 5 ABC rows and spares that of
// 00002.
TEST_F(LeaveUpkeep, RemoveRowsMeetingTheCallersConditions)
{
    // Refills the table for every case, so the expected counts don't depend on the cases before.
    auto fill = [this] {
        exec("delete from qvltran");
        addLeave("00001", 2024, 5, "LE", "C", "2024/05/25", -1, "CILL");
        addLeave("00001", 2024, 5, "LE", "L", "2024/05/25", -2, "Lvepay");
        addLeave("00001", 2024, 4, "LE", "L", "2024/04/25", -2, "Lvepay");
        addLeave("00001", 2023, 5, "SI", "L", "2023/05/25", -1, "sundlve");
        addLeave("00002", 2024, 5, "LE", "L", "2024/05/25", -2, "Lvepay");
        addLeave("00001", 2024, 5, "LE", "L", "2024/05/25", -2, "Lvepay", "XYZ");
        commit();
    };
    // Empty texts, an empty list and 0 for year or period leave that condition unset.
    auto conditions = [](const char* lvetype, QStringList ttypes, int actyear, int period, const char* refer,
                         const char* number = "") {
        LeaveRowConditions w;
        w.lvetype = QString::fromLatin1(lvetype);
        w.ttypes = ttypes;
        w.actyear = actyear;
        w.period = period;
        w.refer = QString::fromLatin1(refer);
        w.number = QString::fromLatin1(number);
        return w;
    };
    struct Case {
        const char* name;
        LeaveRowConditions where;
        // The number of rows that must go, which is also what the routine returns. "Lvepay" stands
        // on three ABC rows, but one belongs to 00002, hence 2.
        int removed;
    } cases[] = {
        {"period and types", conditions("LE", {"C", "L"}, 2024, 5, ""), 2},
        {"reference", conditions("", {}, 0, 0, "Lvepay"), 2},
        {"leave type and year", conditions("SI", {}, 2023, 0, ""), 1},
        {"everything of the employee", conditions("", {}, 0, 0, ""), 4},
        {"another employee", conditions("LE", {"L"}, 0, 0, "", "00002"), 1},
        {"nothing matches", conditions("MA", {}, 0, 0, ""), 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fill();
        const int before = count("l3comp = 'ABC'");
        EXPECT_EQ(b110removeltran(k.where), k.removed);
        // Checks the stored rows against the returned count, so a right answer with wrong
        // deletions fails.
        EXPECT_EQ(count("l3comp = 'ABC'"), before - k.removed);
        EXPECT_EQ(count("l3comp = 'XYZ'"), 1) << "another company's rows stay";
    }
}

// The C row may be deleted but the L row is refused, so the routine fails with part of its work
// possibly done. Both rows must still be there afterwards.
TEST_F(LeaveUpkeep, FailedRemovalRemovesNothingAndIsReported)
{
    addLeave("00001", 2024, 5, "LE", "C", "2024/05/25", -1, "CILL");
    addLeave("00001", 2024, 5, "LE", "L", "2024/05/25", -2, "Lvepay");
    commit();
    refuse(QStringLiteral("before delete"), QStringLiteral("old.l3ttype = 'L'"));
    LeaveRowConditions w;
    w.lvetype = QStringLiteral("LE");
    w.ttypes = {QStringLiteral("C"), QStringLiteral("L")};
    // -1 marks a failure and is distinct from 0, which means that nothing matched.
    EXPECT_EQ(b110removeltran(w), -1);
    // When several transaction types were asked for, the message lists them joined by a comma.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Leave Transaction Posting Error 00001 leave type LE thistype C,L")});
    EXPECT_EQ(count("l3comp = 'ABC'"), 2) << "the row deleted before the failure comes back";
}

// ---- the leave due of every employee -----------------------------------------------------------

TEST_F(LeaveUpkeep, LeaveDueOfEveryEmployeeOfTheCompany)
{
    // 99999 gets a master row but no money record or history further down, and must be missing
    // from the result.
    for (const char* n : {"00002", "00003", "99999"})
        addEmployee(QString::fromLatin1(n));
    exec("update qvmaster set m1current = 'Y', m1days = 22, m1lrate = 10 where m1comp = 'ABC'");
    // Must follow the update above, which sets every ABC employee to current with 22 days.
    exec("update qvmaster set m1current = 'N', m1days = 0 where m1comp = 'ABC' and m1number = '00003'");
    for (const char* n : {"00001", "00002", "00003"})
        insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", "ABC"}, {"M2NUMBER", n}, {"M2LVEALLOW", 2.5}});
    // Dated 2023, so the allowance counts as brought forward.
    auto history = [this](const char* comp, const char* number, double allow) {
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", comp}, {"T1NUMBER", number}, {"T1YEAR", 2023}, {"T1PERIOD", 12},
                                             {"T1ACTYEAR", 2023}, {"T1LVEALLOW", allow}, {"T1CILL", 0}});
    };
    history("ABC", "00001", 29.5);   // 29.5 + 2.5 this period: capped at 30
    history("ABC", "00002", 10);
    history("ABC", "00003", 7);      // not current: no accrual this period
    history("XYZ", "00001", 50);
    addLeave("00002", 2024, 3, "LE", "T", "2024/03/11", -1.25);
    commit();
    ctx().lvemax = 30;
    // Starts from an employee in the middle of the list, so the reload checked at the end can't
    // pass merely because the walk happened to stop there.
    ctx().m1number = QStringLiteral("00002");
    payrun().slotsactive = QStringLiteral("Y");

    const QList<EmployeeLeaveDue> due = b141sqlleave();
    ASSERT_EQ(due.size(), 3) << "99999 is left out";
    EXPECT_EQ(due[0].number, "00001");
    // 29.5 + 2.5 = 32 days, cut to the maximum of 30 by a journal of -2.
    EXPECT_DOUBLE_EQ(due[0].lvedue, 30);
    EXPECT_DOUBLE_EQ(due[0].lvejournals, -2);
    EXPECT_EQ(due[1].number, "00002");
    // 8.75 days brought forward plus 2.5 accrued gives 11.25, well under the maximum, so no
    // journal is written for 00002.
    EXPECT_DOUBLE_EQ(due[1].lvedue, 10 - 1.25 + 2.5);
    EXPECT_DOUBLE_EQ(due[1].lvebf, 10 - 1.25);
    EXPECT_EQ(due[2].number, "00003");
    // The money record allows 2.5 days here too, but an employee who is not current accrues
    // nothing.
    EXPECT_DOUBLE_EQ(due[2].lvedue, 7);
    const auto journal = rows(QStringLiteral("l3ttype = 'J'"));
    ASSERT_EQ(journal.size(), 1u) << "the maximum-leave journal of the capped employee is kept";
    EXPECT_EQ(journal[0].comp, "ABC");
    EXPECT_EQ(journal[0].number, "00001");
    EXPECT_DOUBLE_EQ(journal[0].qty, -2);
    // With 50 days in its history and a maximum of 30, XYZ's 00001 would have received a journal
    // if it had been walked.
    EXPECT_EQ(count("l3comp = 'XYZ'"), 0) << "another company's employee is not worked";
    // The progress counts the employees worked, without 99999, and must be closed when the walk
    // ends.
    EXPECT_EQ(progress().count(), 3);
    EXPECT_FALSE(progress().running());
    EXPECT_EQ(ctx().m1number, "00002") << "the current employee is loaded again";
    EXPECT_EQ(payrun().slotsactive, "Y");
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// Both employees reach 32 days and need a journal. The trigger refuses only that of 00002, so the
// first journal is already written when the run fails and has to be undone with it.
TEST_F(LeaveUpkeep, LeaveDueWalkThatFailsKeepsNothing)
{
    addEmployee(QStringLiteral("00002"));
    exec("update qvmaster set m1current = 'Y', m1days = 22, m1lrate = 10 where m1comp = 'ABC'");
    for (const char* n : {"00001", "00002"}) {
        insertRow(QStringLiteral("QVMONEY"), {{"M2COMP", "ABC"}, {"M2NUMBER", n}, {"M2LVEALLOW", 2.5}});
        insertRow(QStringLiteral("QVTRAN"), {{"T1COMP", "ABC"}, {"T1NUMBER", n}, {"T1YEAR", 2023}, {"T1PERIOD", 12},
                                             {"T1ACTYEAR", 2023}, {"T1LVEALLOW", 29.5}, {"T1CILL", 0}});
    }
    commit();
    refuse(QStringLiteral("before insert"), QStringLiteral("new.l3number = '00002'"));
    ctx().lvemax = 30;
    // A failed run returns no figures at all, not even those of the employee who went through.
    EXPECT_TRUE(b141sqlleave().isEmpty());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Leave Transaction Posting Error 00002 leave type LE thistype J")});
    EXPECT_EQ(count("1 = 1"), 0) << "the first employee's journal went with the failed run";
}

// ---- the period's cash in lieu of leave -------------------------------------------------------

TEST_F(LeaveUpkeep, CashInLieuOfThePeriodIsWrittenReplacedAndRemoved)
{
    addLeave("00001", 2024, 5, "LE", "C", "2024/05/25", -9, "CILL", "XYZ");   // the same key in another company
    commit();
    // The cases build on each other, as the table is not emptied between them: 1.5 days are
    // written, 2.125 replace them, and 0 removes the row.
    struct Case {
        double days;
        int rows;
        double qty, value;
    } cases[] = {{1.5, 1, -1.5, -15}, {2.125, 1, -2.125, -21.25}, {0, 0, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.days);
        // The register holds the days as positive; the row stores them as negative.
        payrun().lvecurrcill = k.days;
        ASSERT_TRUE(b115writecill());
        const auto cill = rows(QStringLiteral("l3comp = 'ABC' and l3ttype = 'C'"));
        ASSERT_EQ(int(cill.size()), k.rows);
        // For 0 days there is no row, and reading the first one would run past the end of the
        // list.
        if (k.rows == 1) {
            EXPECT_DOUBLE_EQ(cill[0].qty, k.qty);
            // Days times the rate of 10, with the sign of the days: -2.125 gives -21.25.
            EXPECT_DOUBLE_EQ(cill[0].value, k.value);
            EXPECT_EQ(cill[0].period, 5);
            EXPECT_EQ(cill[0].taxyear, 2024);
            // The key date is the pay date 25/05/2024 turned year first.
            EXPECT_EQ(cill[0].from, "2024/05/25");
            EXPECT_EQ(cill[0].lvetype, "LE");
            EXPECT_EQ(cill[0].tdesc, "CILL");
            EXPECT_EQ(cill[0].refer, "CILL");
            EXPECT_EQ(cill[0].ldesc, "Normal Leave");
        }
        EXPECT_EQ(count("l3comp = 'XYZ'"), 1);
    }
    // Writing the row must leave the caller's viewed period as it was.
    EXPECT_EQ(ctx().viewperiod, 5);
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The table starts empty and the trigger refuses the one insert, so the routine must return false,
// report type C and leave nothing stored.
TEST_F(LeaveUpkeep, FailedPostOfATransactionIsReported)
{
    refuse(QStringLiteral("before insert"), QStringLiteral("new.l3ttype = 'C'"));
    payrun().lvecurrcill = 1;
    EXPECT_FALSE(b115writecill());
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Leave Transaction Posting Error 00001 leave type LE thistype C")});
    EXPECT_EQ(count("1 = 1"), 0);
}

// ---- the current row into the registers ------------------------------------------------------

TEST_F(LeaveUpkeep, CurrentRowIntoTheRegisters)
{
    // Leave type SI and period 4 differ from the LE and period 5 of SetUp, so the registers can
    // hold them only if they were read from this row.
    insertRow(QStringLiteral("QVLTRAN"), {{"L3COMP", "ABC"}, {"L3NUMBER", "00001"}, {"L3TAXYEAR", 2024}, {"L3PERIOD", 4},
                                          {"L3LVETYPE", "SI"}, {"L3TTYPE", "T"}, {"L3FROM", "2024/04/02"}, {"L3DATEFROM", "02/04/2024"},
                                          {"L3TO", "05/04/2024"}, {"L3QTY", -3.5}, {"L3COMMENT", "Flu"}, {"L3REFER", "Doc"}});
    commit();
    ASSERT_TRUE(dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {QStringLiteral("ABC"), QStringLiteral("00001")}));
    Table& t = dm().qvltrantbl;
    t.ensureOpen();
    // Exactly one row, so first() is bound to stand on the seeded one.
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    // Takes no argument: it reads the row on which the leave table stands, so the table must be
    // open and positioned before the call.
    b94ltranfields();
    const PayRun& r = payrun();
    EXPECT_EQ(r.lvefrom, "2024/04/02");
    // The row's leave type and period go into registers of their own, apart from lvetype and
    // c2period, which hold the type and period being worked on.
    EXPECT_EQ(r.rowlvetype, "SI");
    EXPECT_EQ(ctx().rowperiod, 4);
    // The day-first date, as against the year-first key date in lvefrom.
    EXPECT_EQ(r.lvedatefrom, "02/04/2024");
    EXPECT_EQ(r.lveto, "05/04/2024");
    EXPECT_EQ(r.lvettype, "T");
    EXPECT_DOUBLE_EQ(r.lveqty, -3.5);
    EXPECT_EQ(r.lvecomment, "Flu");
    EXPECT_EQ(r.lverefer, "Doc");
}

} // namespace
