// The saves of the leave dialog on a company the take-on run made, its period paid and updated by
// the runs: a change is checked against the leave due without the row it changes, a changed type
// replaces the row, the period history's leave taken follows leave taken alone and by the
// difference, and a save that fails part way keeps every row as it was.
#include "input/leavetrans.h"
#include "periods/payupdate.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kLeaveEmployee = QStringLiteral("00001");

class LeaveDialogSaves : public qvtest::PayRunCompany<> {
protected:
    QString lvetype, ldesc;

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        createEmployee(kLeaveEmployee, ppt);
        setSalary(kLeaveEmployee, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l2lvetype, l2desc from qvlvetype where l2comp = 'ABC' and l2lvetype = 'LE'"));
        ASSERT_TRUE(q.next()) << "the take-on makes the normal leave type";
        lvetype = q.value(0).toString().trimmed();
        ldesc = q.value(1).toString().trimmed();
    }

    LeaveEntry entry(const char* ttype, double qty, const QString& from, double due, std::optional<LeaveRowKey> loaded = std::nullopt)
    {
        LeaveEntry e;
        e.number = kLeaveEmployee;
        e.lvetype = lvetype;
        e.ldesc = ldesc;
        e.ttype = QString::fromLatin1(ttype);
        e.qty = qty;
        e.datefrom = from;
        e.dateto = leaveEndDate(from, qty);
        e.due = due;
        e.loaded = loaded;
        return e;
    }
    LeaveSaveResult save(const LeaveEntry& e)
    {
        dialogs->clear();
        const LeaveSaveResult r = saveLeaveTransaction(e).result;
        if (dm().ibquorin.inTransaction()) dm().ibquorin.commit();
        return r;
    }
    // The employee's leave rows: type, period, from-date key and quantity.
    static QStringList leaveRows()
    {
        QStringList out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l3ttype, l3period, l3from, l3qty from qvltran where l3comp = 'ABC' and l3number = ? "
                                                        "order by l3ttype, l3from"),
                                         {kLeaveEmployee});
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4").arg(q.value(0).toString().trimmed()).arg(q.value(1).toInt()).arg(q.value(2).toString().trimmed())
                       .arg(q.value(3).toDouble());
        return out;
    }
    static double leaveTaken(int period)
    {
        return num(QStringLiteral("select t1lvetaken from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2025 and t1period = ?"),
                   {kLeaveEmployee, period});
    }
    static LeaveRowKey keyOf(const char* ttype, const char* from, double qty)
    {
        LeaveRowKey k;
        k.taxyear = 2025;
        k.period = 1;
        k.ttype = QString::fromLatin1(ttype);
        k.from = QString::fromLatin1(from);
        k.qty = qty;
        return k;
    }
};

// The due check of a changed row gives the row's own days back first: with 2 days due after a row
// of 3 days taken, the row may become 5 days (due 0), not 6.
TEST_F(LeaveDialogSaves, AChangedRowIsLeftOutOfTheDueCheck)
{
    ASSERT_EQ(save(entry("T", 3, QStringLiteral("10/01/2025"), 5)), LeaveSaveResult::Saved) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(leaveRows(), QStringList({"T 1 2025/01/10 -3"}));
    const struct {
        double qty;
        LeaveSaveResult result;
        const char* row;
    } cases[] = {{6, LeaveSaveResult::Refused, "T 1 2025/01/10 -3"}, {5, LeaveSaveResult::Saved, "T 1 2025/01/10 -5"}};
    double storedQty = -3;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.qty);
        EXPECT_EQ(save(entry("T", k.qty, QStringLiteral("10/01/2025"), 2, keyOf("T", "2025/01/10", storedQty))), k.result);
        EXPECT_EQ(leaveRows(), QStringList({QString::fromLatin1(k.row)}));
        if (k.result == LeaveSaveResult::Refused) EXPECT_EQ(dialogs->texts(), QStringList({kLeaveDueBelowZero}));
        else storedQty = -k.qty;
    }
}

// Leave taken in period 1, then the period paid and updated: its history row holds the leave
// taken. A change of the quantity moves it by the difference; a change to a journal replaces the
// row and takes the leave taken out; a journal's quantity moves nothing.
TEST_F(LeaveDialogSaves, TheHistoryFollowsLeaveTakenAloneAndATypeChangeReplacesTheRow)
{
    ASSERT_EQ(save(entry("T", 3, QStringLiteral("10/01/2025"), 20)), LeaveSaveResult::Saved) << dialogs->texts().join('|').toStdString();
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double threeDays = leaveTaken(1);
    ASSERT_NE(threeDays, 0) << "the pay update writes the period's leave taken";
    const double perDay = threeDays / 3;

    EXPECT_EQ(save(entry("T", 5, QStringLiteral("10/01/2025"), 20, keyOf("T", "2025/01/10", -3))), LeaveSaveResult::Saved)
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(leaveRows(), QStringList({"T 1 2025/01/10 -5"}));
    EXPECT_DOUBLE_EQ(leaveTaken(1), 5 * perDay);

    EXPECT_EQ(save(entry("J", 5, QStringLiteral("10/01/2025"), 20, keyOf("T", "2025/01/10", -5))), LeaveSaveResult::Saved)
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(leaveRows(), QStringList({"J 1 2025/01/10 5"}));
    EXPECT_DOUBLE_EQ(leaveTaken(1), 0);

    EXPECT_EQ(save(entry("J", 2, QStringLiteral("10/01/2025"), 20, keyOf("J", "2025/01/10", 5))), LeaveSaveResult::Saved);
    EXPECT_EQ(leaveRows(), QStringList({"J 1 2025/01/10 2"}));
    EXPECT_DOUBLE_EQ(leaveTaken(1), 0);
}

// A save that fails part way (the new row of a changed from-date cannot be written) keeps the old
// row, and every other table, as they were, and says so once.
TEST_F(LeaveDialogSaves, ASaveThatFailsPartWayKeepsTheOldRow)
{
    ASSERT_EQ(save(entry("T", 3, QStringLiteral("10/01/2025"), 20)), LeaveSaveResult::Saved) << dialogs->texts().join('|').toStdString();
    // Made by hand: no run of the program fails on its own here; the trigger refuses every new
    // leave row the way a full or damaged database would.
    exec(QStringLiteral("create exception qv_test_no_leave 'no new leave rows'"));
    dm().ibquorin.commit();
    exec(QStringLiteral("create trigger qv_test_no_leave_rows for qvltran before insert as begin exception qv_test_no_leave; end"));
    dm().ibquorin.commit();
    const QStringList tables{QStringLiteral("qvltran"), QStringLiteral("qvmaster"), QStringLiteral("qvtran"), QStringLiteral("qvparam")};
    std::map<QString, QStringList> before;
    for (const QString& t : tables) before[t] = qvtest::tableRows(t, false);
    EXPECT_EQ(save(entry("T", 3, QStringLiteral("17/01/2025"), 20, keyOf("T", "2025/01/10", -3))), LeaveSaveResult::Failed);
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    for (const QString& t : tables) EXPECT_EQ(qvtest::tableRows(t, false), before[t]) << t.toStdString();
    EXPECT_EQ(leaveRows(), QStringList({"T 1 2025/01/10 -3"}));
    exec(QStringLiteral("drop trigger qv_test_no_leave_rows"));
    dm().ibquorin.commit();
    EXPECT_EQ(save(entry("T", 3, QStringLiteral("17/01/2025"), 20, keyOf("T", "2025/01/10", -3))), LeaveSaveResult::Saved)
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(leaveRows(), QStringList({"T 1 2025/01/17 -3"}));
}

} // namespace
