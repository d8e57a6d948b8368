// The major-run lock: taken, refused, released, overridden, and two connections racing for it.
#include "loaderfixture.h"

#include "common/runlock.h"
#include "common/runtransaction.h"

#include <QThread>
#include <atomic>
#include <barrier>
#include <thread>

using h6test::LoaderTest;
using qv::ctx;

namespace {

// Each test starts with company ABC in a database file of its own, open on ibquorin, and an
// operator with full access (accesslevel "Y"). The path is kept in db because the two-argument
// lock calls name the file themselves.
class RunLock : public LoaderTest {
protected:
    QString db;

    void SetUp() override
    {
        LoaderTest::SetUp();
        db = placeDatabase("ABC");
        connectFile(db);
        addCompany("ABC");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }

    // Trimmed, so that a blank or padded column compares equal to "" or to the bare letter.
    QString lock() { return value("select C2POWERON from QVCOMPANY where C2COMP = 'ABC'").toString().trimmed(); }
};

TEST_F(RunLock, TakenRefusedReleased)
{
    EXPECT_TRUE(qv::takeMajorRunLock());
    EXPECT_EQ(ctx().p7flag90, "Y");
    // The lock is written on a connection of its own, so the transaction open here is ended first
    // and the check that follows starts from a new one.
    qv::dm().ibquorin.commit();
    EXPECT_EQ(lock(), "Y");
    EXPECT_FALSE(qv::takeMajorRunLock()) << "a second run cannot take it";
    qv::releaseMajorRunLock();
    qv::dm().ibquorin.commit();
    EXPECT_EQ(lock(), "N");
    EXPECT_TRUE(qv::takeMajorRunLock());
    // ABC's mark is held at this point, but QQQ has no company row at all, so the refusal comes
    // from there being nothing to mark.
    EXPECT_FALSE(qv::takeMajorRunLock(db, "QQQ")) << "no row, no lock";
}

TEST_F(RunLock, SingleStationModeDoesNotTest)
{
    // The mark is really set here, so the false below comes from p7flag89 being "N" and not from a
    // free lock.
    sql("update QVCOMPANY set C2POWERON = 'Y'");
    ctx().p7flag89 = "N";
    EXPECT_FALSE(qv::majorRunLocked());
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(RunLock, EmptyLockCountsAsFree)
{
    ctx().p7flag89 = "Y";
    EXPECT_FALSE(qv::majorRunLocked());
    EXPECT_EQ(ctx().p7flag90, "");
}

TEST_F(RunLock, LockSeenAfterCommitAndOverriddenByFullAccess)
{
    ctx().p7flag89 = "Y";
    // Taken by file and company, outside any RunTransaction, so the mark counts as one no running
    // program holds and a Yes can clear it.
    ASSERT_TRUE(qv::takeMajorRunLock(db, "ABC"));   // another station's run
    dialogs->answer(qv::Answer::Yes);
    // The Yes clears the mark, but this call still returns true; the caller has to repeat its
    // action, and that second call finds "N" and returns false.
    EXPECT_TRUE(qv::majorRunLocked()) << "the action stops even after an override";
    EXPECT_TRUE(dialogs->saw("This is not permitted as a Major program is being run. Override (Yes/No)"));
    EXPECT_TRUE(dialogs->saw("Press Update to continue"));
    EXPECT_EQ(lock(), "N");
    EXPECT_FALSE(qv::majorRunLocked()) << "pressing the button again goes on";
}

TEST_F(RunLock, OverrideAnsweredNoChangesNothing)
{
    ctx().p7flag89 = "Y";
    ASSERT_TRUE(qv::takeMajorRunLock(db, "ABC"));
    dialogs->answer(qv::Answer::No);
    EXPECT_TRUE(qv::majorRunLocked());
    EXPECT_EQ(lock(), "Y");
}

TEST_F(RunLock, OverrideRefusedWithoutFullAccess)
{
    ctx().p7flag89 = "Y";
    // SetUp gave "Y"; with "E" the operator gets the plain refusal, without the Override question,
    // and the mark stays.
    ctx().accesslevel = "E";
    ASSERT_TRUE(qv::takeMajorRunLock(db, "ABC"));
    EXPECT_TRUE(qv::majorRunLocked());
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty()) << "no override offered";
    EXPECT_TRUE(dialogs->saw("This is not permitted as a Major program is being run."));
    EXPECT_EQ(lock(), "Y");
}

TEST_F(RunLock, TwoConnectionsRacingOnlyOneWins)
{
    // This thread's tables and connection are closed first, so that no transaction of its own
    // stands in the racers' way.
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    for (int round = 0; round < 3; ++round) {
        std::atomic<int> winners{0};
        // Holds each thread until both have arrived, so that the two attempts start together.
        std::barrier sync(2);
        auto racer = [&] {
            sync.arrive_and_wait();
            if (qv::takeMajorRunLock(db, "ABC"))
                ++winners;
        };
        std::thread a(racer), b(racer);
        a.join();
        b.join();
        EXPECT_EQ(winners.load(), 1) << "round " << round;
        // The winner never releases its mark, so it is set back to "N" and committed here;
        // otherwise the next round would have no winner.
        qv::Database reset(qvtest::uniqueConnectionName("reset"));
        reset.setDatabaseName(db);
        reset.useAdminCredentials();
        reset.open();
        reset.exec("update QVCOMPANY set C2POWERON = 'N'");
        reset.commit();
        reset.close();
    }
}

// A run that holds the mark is alive to the override's look while it runs, also after a second
// try of this station for the mark was refused; a mark left as a run stopped part way is no one's.
TEST_F(RunLock, TheMarkOfARunInProgressIsItsWhileItRuns)
{
    ctx().p7flag89 = "Y";
    {
        qv::RunTransaction run;
        ASSERT_TRUE(run.takeMajorRunLock());
        EXPECT_EQ(qv::majorRunMarkHolder(db, "ABC"), qv::MarkHolder::Running);
        EXPECT_EQ(qv::tryCurrentMajorRunLock(), qv::RunLockAnswer::Held) << "the mark is the run's already";
        EXPECT_EQ(qv::majorRunMarkHolder(db, "ABC"), qv::MarkHolder::Running) << "the second try left it the run's";
        dialogs->clear();
        // Even a Yes from an operator with full access doesn't clear the mark while its run is
        // alive.
        dialogs->answer(qv::Answer::Yes);
        EXPECT_TRUE(qv::majorRunLocked());
        EXPECT_TRUE(dialogs->saw(qv::kHolderStillRunning));
        EXPECT_EQ(lock(), "Y");
        // Ending the run also clears its mark, which is why "N" is read after the block.
        run.commit();
    }
    EXPECT_EQ(lock(), "N");
    // A mark set again as a run stopped part way leaves it: no run of this program holds it.
    ASSERT_TRUE(qv::takeMajorRunLock(db, "ABC"));
    EXPECT_EQ(qv::majorRunMarkHolder(db, "ABC"), qv::MarkHolder::Gone);
}

TEST_F(RunLock, SingleEmployeeMarks)
{
    ctx().calledfrom = "P";
    ctx().m1number = "00012";
    qv::c40closecompany();
    qv::dm().ibquorin.commit();
    EXPECT_EQ(value("select C2INDPAYE from QVCOMPANY").toString().trimmed(), "P");
    // Emptied so that the values checked next can only have come back from the company row, where
    // c40closecompany stored them.
    ctx().calledfrom.clear();
    ctx().m1number.clear();
    qv::c55readsinpaye();
    EXPECT_EQ(ctx().m1number, "00012");
    EXPECT_EQ(ctx().calledfrom, "P");
    qv::c53clearindpaye();
    qv::dm().ibquorin.commit();
    EXPECT_EQ(value("select C2INDPAYE from QVCOMPANY").toString().trimmed(), "N");
    EXPECT_EQ(value("select C2EMPLTOCALC from QVCOMPANY").toString().trimmed(), "");
}

} // namespace
