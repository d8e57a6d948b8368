// A run's one transaction: writes through table posts, n403/n402 and direct statements commit
// together or not at all; n400 and the counts see the run's own rows; the major-run lock taken by
// the run is cleared at its end and never waits on a row of our own.
#include "loaderfixture.h"

#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "platform/settings.h"

#include <QFile>
#include <QSettings>

#include <functional>
#include <stdexcept>
#include <vector>

using h6test::LoaderTest;
using qv::ctx;

namespace {

class RunTx : public LoaderTest {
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

    // Rows seen by another connection: what is really committed.
    int committed(const QString& statement)
    {
        qv::Database o(qvtest::uniqueConnectionName("observer"));
        o.setDatabaseName(db);
        o.open();
        const int n = o.scalar(statement).toInt();
        o.close();
        return n;
    }
    int allowances() { return committed("select count(*) from QVALLOW where A1COMP = 'ABC'"); }

    // One write of each kind: a table post, n403, n402 and a direct statement.
    void writeEveryWay()
    {
        qv::Table& t = qv::dm().qvallowtbl;
        if (!t.isActive()) t.open();
        t.append();
        t.field("a1comp").setString("ABC");
        t.field("a1allow").setInteger(1);
        t.field("a1desc").setString("Basic");
        t.post();
        qv::sqlvars().sqltext = "insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 2, 'n403')";
        ASSERT_TRUE(qv::n403sqlnoamt());
        qv::sqlvars().sqltext2 = "insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 3, 'n402')";
        ASSERT_TRUE(qv::n402sql2instr());
        qv::n00commit();
        qv::dm().ibquorin.exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 4, 'direct')");
    }
};

TEST_F(RunTx, AnExceptionLeavesEveryTableAsBefore)
{
    try {
        qv::RunTransaction run;
        writeEveryWay();
        EXPECT_EQ(allowances(), 0) << "nothing of the run is committed while it runs";
        throw std::runtime_error("the run fails");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(allowances(), 0);
    EXPECT_FALSE(qv::RunTransaction::active());
    EXPECT_EQ(qv::dm().ibquorin.scalar("select count(*) from QVALLOW").toInt(), 0);
}

TEST_F(RunTx, ARunThatEndsWellKeepsEveryRow)
{
    {
        qv::RunTransaction run;
        writeEveryWay();
        run.commit();
    }
    EXPECT_EQ(allowances(), 4);
}

TEST_F(RunTx, ReadsInsideTheRunSeeItsOwnRows)
{
    qv::RunTransaction run;
    writeEveryWay();
    qv::SqlVars& v = qv::sqlvars();
    v.sqltext = "select count(*) as icount from QVALLOW";
    v.sqlbinds.clear();
    ASSERT_TRUE(qv::n400sqlinstr());
    EXPECT_EQ(v.sqlresult.value("icount").toInt(), 4);
    v.sqltable = "qvallow";
    v.sqlfield = "a1allow";
    v.sqlwhere = " where a1comp = ?";
    v.sqlwherebinds = {"ABC"};
    ASSERT_TRUE(qv::n410sqlcount());
    EXPECT_EQ(v.sqlcount, 4);
    run.rollback();
    ASSERT_TRUE(qv::n410sqlcount());
    EXPECT_EQ(v.sqlcount, 0) << "after the run, the counts read what is committed";
}

TEST_F(RunTx, LockTakenInOneLineAndClearedAtTheEnd)
{
    for (bool ok : {true, false}) {
        {
            qv::RunTransaction run;
            ASSERT_TRUE(run.takeMajorRunLock());
            run.ownPeriod();
            EXPECT_TRUE(ctx().periodrun);
            EXPECT_EQ(committed("select count(*) from QVCOMPANY where C2POWERON = 'Y'"), 1) << "other stations see it";
            if (ok) run.commit();
        }
        EXPECT_FALSE(ctx().periodrun);
        EXPECT_EQ(committed("select count(*) from QVCOMPANY where C2POWERON = 'Y'"), 0) << (ok ? "after commit" : "after rollback");
    }
}

TEST_F(RunTx, LockNeverWaitsOnACompanyRowChangedInThisProcess)
{
    // A screen has changed the company row and not yet saved it: before, the lock statement on
    // its own connection waited on that row for ever.
    qv::Table& t = qv::dm().qvcompanytbl;
    t.open();
    t.edit();
    t.field("c2name").setString("Changed here");
    t.post();
    EXPECT_EQ(qv::tryMajorRunLock(db, "ABC"), qv::RunLockAnswer::Taken);
    EXPECT_EQ(committed("select count(*) from QVCOMPANY where C2NAME = 'Changed here'"), 1);
}

TEST_F(RunTx, LockBehindAnotherStationsChangeIsHeldAfterTheTimeOut)
{
    qv::setSetting("Database/RunLockTimeout", 1);
    qv::Database station(qvtest::uniqueConnectionName("station"));
    station.setDatabaseName(db);
    station.open();
    station.exec("update QVCOMPANY set C2NAME = 'Elsewhere' where C2COMP = 'ABC'");
    QString error;
    EXPECT_EQ(qv::tryMajorRunLock(db, "ABC", &error), qv::RunLockAnswer::Held);
    EXPECT_TRUE(error.startsWith(qv::lockConflictText()));
    EXPECT_FALSE(qv::takeMajorRunLock(db, "ABC"));
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << "a held lock is no error";
    station.rollback();
    EXPECT_EQ(qv::tryMajorRunLock(db, "ABC"), qv::RunLockAnswer::Taken);
}

// A routine that catches its own failed write and goes on (n403, n402, a record writer) breaks the
// run: its commit throws, listing the failure, and nothing of the run is kept. The failures here
// are the database's own: a second row with a key that is already there.
TEST_F(RunTx, AFailedWritePassedOverBreaksTheRun)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* listed;
    };
    const std::vector<Case> cases = {
        {"n403",
         [] {
             qv::sqlvars().sqltext = "insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 1, 'again')";
             EXPECT_FALSE(qv::n403sqlnoamt());
         },
         "n403 sqltext insert into QVALLOW"},
        {"n402",
         [] {
             qv::sqlvars().sqltext2 = "insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 1, 'again')";
             EXPECT_FALSE(qv::n402sql2instr());
         },
         "n402 sqltext2 insert into QVALLOW"},
        {"a record writer",
         [] {
             try {
                 qv::dm().ibquorin.exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 1, 'again')");
             } catch (const qv::DbError&) {
                 qv::runWriteFailed("00150", "Qvallow Posting Error Employee Number 00150");
             }
         },
         "Employee 00150: Qvallow Posting Error Employee Number 00150: violation of PRIMARY or UNIQUE KEY"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        {
            qv::RunTransaction run;
            qv::dm().ibquorin.exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 1, 'Basic')");
            k.fail();
            qv::dm().ibquorin.exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 2, 'after it')");
            try {
                run.commit();
                ADD_FAILURE() << "the run committed over its failure";
            } catch (const qv::DbError& e) {
                EXPECT_TRUE(e.message().contains(QLatin1String(k.listed))) << e.message().toStdString();
            }
        }
        EXPECT_EQ(allowances(), 0) << "nothing of the run is kept";
    }
    // Outside a run there is nothing to break: the operator is told at once.
    dialogs->clear();
    qv::runWriteFailed("00150", "Qvallow Posting Error Employee Number 00150");
    EXPECT_TRUE(dialogs->saw("Qvallow Posting Error Employee Number 00150"));
}

// A run that has committed is not reported as failing when the lock it clears is in another
// station's hands (after an override, that station's run took it): the lock is left to it.
TEST_F(RunTx, ACommittedRunIsNoFailureWhenItsLockIsInAnotherStationsHands)
{
    qv::setSetting("Database/RunLockTimeout", 0);
    qv::Database station(qvtest::uniqueConnectionName("station"));
    station.setDatabaseName(db);
    station.open();
    {
        qv::RunTransaction run;
        ASSERT_TRUE(run.takeMajorRunLock());
        qv::dm().ibquorin.exec("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 1, 'Basic')");
        station.exec("update QVCOMPANY set C2NAME = 'Elsewhere' where C2COMP = 'ABC'");
        EXPECT_NO_THROW(run.commit());
    }
    EXPECT_EQ(allowances(), 1);
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogs->texts().join(" ").contains("deadlock")) << dialogs->texts().join(" | ").toStdString();
    station.rollback();
    station.close();
}

TEST_F(RunTx, AFailureIsAnErrorNotAHeldLock)
{
    const QString missing = root.file("files/NONE/vavarod.iru");
    QString error;
    EXPECT_EQ(qv::tryMajorRunLock(missing, "ABC", &error), qv::RunLockAnswer::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(qv::takeMajorRunLock(missing, "ABC"));
    EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error).size(), 1);
}

// A run reads the settings file once: what another program writes to it meanwhile shows after
// the run, while the run's own setSetting reaches the file at once and is read back.
TEST_F(RunTx, TheRunReadsTheSettingsFileOnce)
{
    qv::setSetting("Clients/FortnightlyPeriodsLeft", "ABC");
    const auto writeFile = [](const QByteArray& text) {
        QFile f(qv::settingsFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    };
    {
        qv::RunTransaction run;
        EXPECT_EQ(qv::setting("Clients/FortnightlyPeriodsLeft").toString(), "ABC");
        writeFile("[Clients]\nFortnightlyPeriodsLeft=XYZW\n");
        EXPECT_EQ(qv::setting("Clients/FortnightlyPeriodsLeft").toString(), "ABC") << "read once for the run";
        {
            qv::RunTransaction inner;   // joins the outer run: still the one reading
            EXPECT_EQ(qv::setting("Clients/FortnightlyPeriodsLeft").toString(), "ABC");
            inner.commit();
        }
        qv::setSetting("Database/RunLockTimeout", 7);
        EXPECT_EQ(qv::setting("Database/RunLockTimeout").toInt(), 7);
        QSettings outside(qv::settingsFile(), QSettings::IniFormat);
        EXPECT_EQ(outside.value("Database/RunLockTimeout").toInt(), 7) << "written to the file at once";
        run.commit();
    }
    EXPECT_EQ(qv::setting("Clients/FortnightlyPeriodsLeft").toString(), "XYZW") << "read afresh after the run";
}

} // namespace
