// The version check against a process that dies part-way: the chain works on a copy of the
// database file, so a kill at any point leaves the file at its old version, and the next start
// throws the copy away and completes the chain, conversions and all. A current database is only
// read; failures on the way leave the file as it was.
#include "db/qvdbver.h"
#include "db/schema.h"
#include "db/upgradefinish.h"
#include "db/upgradesteps.h"
#include "support/fixtures.h"
#include "upgradecompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using namespace upgradetest;

struct ChildEnd {
    bool killed = false;   // ended by SIGKILL
    int exitCode = -1;     // when it ended by itself
    QString err;
};

// Runs the check in a process of its own on `file` with the given options of db_upgradechild.
ChildEnd runChild(const QString& file, const QStringList& options)
{
    const QString errFile = file + QStringLiteral(".child-err");
    std::vector<QByteArray> args{QByteArrayLiteral(QV_UPGRADE_CHILD), QFile::encodeName(file)};
    for (const QString& o : options) args.push_back(o.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray errName = QFile::encodeName(errFile);
    posix_spawn_file_actions_addopen(&actions, 2, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ChildEnd end;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(rc, 0) << "cannot start " << QV_UPGRADE_CHILD;
    if (rc != 0) return end;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) end.exitCode = WEXITSTATUS(status);
    QFile f(errFile);
    if (f.open(QIODevice::ReadOnly)) end.err = QString::fromLocal8Bit(f.readAll());
    f.close();
    QFile::remove(errFile);
    return end;
}

ino_t inodeOf(const QString& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << file.toStdString();
    return st.st_ino;
}

// Every file in the folder of `file` but `file` itself.
QStringList siblings(const QString& file)
{
    const QFileInfo fi(file);
    QStringList out = QDir(fi.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs | QDir::NoDotAndDotDot);
    out.removeAll(fi.fileName());
    return out;
}

class UpgradeCrash : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    HookCounter hooks;
    qv::UpgradeState state;

    static const Snapshot& newDatabase() { return newDatabaseSnapshot(); }

    // A database from before the chain, with the rows that the conversions of 39 and 42 convert;
    // closed, for another process to open. Returns its schema.
    static Snapshot makeOld(qvtest::TempDatabase& old)
    {
        makeVersionZero(old.db());
        old.exec(QStringLiteral("INSERT INTO QVCOMPANY (C2COMP, C2NAME) VALUES ('ABC', 'Abc Farming')"));
        for (const char* comp : {"ABC", "XYZ"}) {
            old.exec(QStringLiteral("INSERT INTO QVALLOW (A1COMP, A1ALLOW, A1RATE) VALUES ('%1', 7, 2.75)").arg(QLatin1String(comp)));
            old.exec(QStringLiteral("INSERT INTO QVGRADE (G1COMP, G1GRADE, G1MINWAGE) VALUES ('%1', 'A1', 1234.5678)").arg(QLatin1String(comp)));
        }
        old.db().commit();
        const Snapshot s = snapshot(old.db());
        old.db().close();
        return s;
    }

    // The file has no trace of the chain: the schema it had, no DBVER, nothing converted.
    static void expectUntouched(qv::Database& db, const Snapshot& before)
    {
        const QStringList diff = differences(snapshot(db), before);
        EXPECT_TRUE(diff.isEmpty()) << diff.join('\n').toStdString();
        EXPECT_FALSE(db.tableExists(QStringLiteral("DBVER")));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QVALLOW")).toInt(), 2);
        // A column of the conversions that the file has already holds nothing.
        if (before.value(QStringLiteral("QVALLOW")).columns.contains(QStringLiteral("A1BIGRATE"))) {
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(A1BIGRATE) FROM QVALLOW")).toInt(), 0);
        }
        if (before.value(QStringLiteral("QVGRADE")).columns.contains(QStringLiteral("G1NEWMIN"))) {
            EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(G1NEWMIN) FROM QVGRADE")).toInt(), 0);
        }
    }

    // The chain has completed: the schema of a new database, the conversions done for every row.
    static void expectCompleted(qv::Database& db)
    {
        const QStringList diff = differences(snapshot(db), newDatabase());
        EXPECT_TRUE(diff.isEmpty()) << diff.size() << " differences:\n" << diff.join('\n').toStdString();
        const QVariantList rows = dbverRows(db);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].toStringList().value(0), QString::number(kCurrent));
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QVALLOW WHERE A1BIGRATE = 2.75")).toInt(), 2);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM QVGRADE WHERE G1NEWMIN = 1234.5678")).toInt(), 2);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT C2NAME FROM QVCOMPANY WHERE C2COMP = 'ABC'")).toString().trimmed(),
                  QStringLiteral("Abc Farming"));
    }
};

// ---- a kill part-way, then the next start ------------------------------------------------------

struct KillCase {
    const char* name;
    QStringList options;    // of db_upgradechild
};

TEST_F(UpgradeCrash, AKillAnywhereLeavesTheFileAsItWasAndTheNextStartCompletesTheChain)
{
    const KillCase cases[] = {
        // Step 649 drops QVXYTDALLOW, creates it again and then adds its primary key.
        {"after the table is created, before its primary key", {"--stop", "before:649:PRIMARY KEY"}},
        {"with the primary key run but not committed", {"--stop", "run:649:PRIMARY KEY"}},
        {"shortly after the primary key ran, during its commit or just after",
         {"--stop", "run:649:PRIMARY KEY", "--stop-later", "1"}},
        {"with the primary key committed", {"--stop", "done:649:PRIMARY KEY"}},
        // The step of 39 has asked for the minimum-wage conversion, the step of 42 not yet for the rates.
        {"between the steps that ask for the conversions", {"--stop", "before:42:ADD A1BIGRATE"}},
        {"between the two conversions", {"--stop", "done:0:UPDATE QVALLOW SET A1BIGRATE"}},
        {"with the copy made", {"--stop", "copied"}},
        {"with the chain completed on the copy", {"--stop", "chaindone"}},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDatabase old(QStringLiteral("crash"));
        const Snapshot original = makeOld(old);
        const QString file = old.fileName();

        const ChildEnd end = runChild(file, c.options);
        ASSERT_TRUE(end.killed) << "exit " << end.exitCode << ": " << end.err.toStdString();
        // The killed process leaves its copy and its lock behind.
        EXPECT_TRUE(QFileInfo::exists(qv::upgradeCopyName(file)));
        EXPECT_TRUE(QFileInfo::exists(qv::upgradeLockName(file)));
        expectUntouched(old.db(), original);

        HookCounter counter;
        dialogs->clear();
        EXPECT_EQ(qv::checkDatabaseVersion(old.db(), state), kCurrent);

        EXPECT_TRUE(old.db().isOpen());
        EXPECT_EQ(old.db().databaseName(), file);
        EXPECT_EQ(siblings(file), QStringList()) << siblings(file).join(' ').toStdString();
        expectCompleted(old.db());
        // The chain ran whole once more: its end once, the tax tables that 19 and 29 ask for once.
        EXPECT_EQ(counter.payGenerated, 1);
        EXPECT_EQ(counter.taxTables, 1);
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty())
            << dialogs->texts(qv::ScriptedDialogs::Kind::Error).join('\n').toStdString();
    }
}

TEST_F(UpgradeCrash, AKillAfterTheCopyIsInPlaceLeavesTheUpgradedFile)
{
    qvtest::TempDatabase old(QStringLiteral("inplace"));
    makeOld(old);
    const QString file = old.fileName();
    const ino_t before = inodeOf(file);

    const ChildEnd end = runChild(file, {QStringLiteral("--stop"), QStringLiteral("inplace")});
    ASSERT_TRUE(end.killed) << "exit " << end.exitCode << ": " << end.err.toStdString();
    EXPECT_NE(inodeOf(file), before);
    EXPECT_FALSE(QFileInfo::exists(qv::upgradeCopyName(file)));

    // The next start finds the file current: nothing is copied and no step runs.
    const ino_t upgraded = inodeOf(file);
    bool copied = false;
    state.watch = [&](qv::UpgradePoint p, int, const QString&) {
        if (p == qv::UpgradePoint::CopyMade || p == qv::UpgradePoint::BeforeStatement) copied = true;
    };
    EXPECT_EQ(qv::checkDatabaseVersion(old.db(), state), kCurrent);
    EXPECT_FALSE(copied);
    EXPECT_EQ(inodeOf(file), upgraded);
    EXPECT_EQ(hooks.payGenerated, 0);
    expectCompleted(old.db());
}

// ---- the work on a copy without a kill ----------------------------------------------------------

TEST_F(UpgradeCrash, AnOldDatabaseIsUpgradedOnACopyThatReplacesIt)
{
    qvtest::TempDatabase old(QStringLiteral("copy"));
    makeOld(old);
    const QString file = old.fileName();
    const ino_t before = inodeOf(file);
    QStringList seen;
    state.watch = [&](qv::UpgradePoint p, int, const QString&) {
        if (p == qv::UpgradePoint::CopyMade) {
            seen << QStringLiteral("copied");
            EXPECT_TRUE(QFileInfo::exists(qv::upgradeCopyName(file)));
            EXPECT_TRUE(QFileInfo::exists(qv::upgradeLockName(file)));
        } else if (p == qv::UpgradePoint::ChainDone) {
            seen << QStringLiteral("chain done");
            // The file itself has not been touched by the chain.
            qv::Database look(qvtest::uniqueConnectionName(QStringLiteral("look")));
            look.setDatabaseName(file);
            look.useAdminCredentials();
            look.open();
            EXPECT_FALSE(look.tableExists(QStringLiteral("DBVER")));
            look.close();
        } else if (p == qv::UpgradePoint::CopyInPlace) {
            seen << QStringLiteral("in place");
            EXPECT_FALSE(QFileInfo::exists(qv::upgradeCopyName(file)));
        }
    };

    EXPECT_EQ(qv::checkDatabaseVersion(old.db(), state), kCurrent);

    EXPECT_EQ(seen, (QStringList{QStringLiteral("copied"), QStringLiteral("chain done"), QStringLiteral("in place")}));
    EXPECT_NE(inodeOf(file), before);
    EXPECT_EQ(siblings(file), QStringList());
    EXPECT_TRUE(old.db().isOpen());
    expectCompleted(old.db());
    EXPECT_EQ(hooks.taxTables, 1);
}

TEST_F(UpgradeCrash, ACurrentDatabaseIsOnlyRead)
{
    struct Case {
        const char* name;
        bool leftover;   // a copy from a broken-off upgrade lies next to it
    };
    const Case cases[] = {{"plain", false}, {"with a copy left behind", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::TempDatabase cur(QStringLiteral("current"));
        qv::createCompanySchema(cur.db());
        cur.db().close();
        const QString file = cur.fileName();
        if (c.leftover) {
            QFile junk(qv::upgradeCopyName(file));
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write("half an upgrade");
        }
        const ino_t before = inodeOf(file);
        QStringList appeared;
        state.watch = [&](qv::UpgradePoint p, int, const QString& statement) {
            appeared << siblings(file);
            if (p != qv::UpgradePoint::BeforeStatement) appeared << QStringLiteral("point %1").arg(static_cast<int>(p));
            else appeared << statement;
        };

        EXPECT_EQ(qv::checkDatabaseVersion(cur.db(), state), kCurrent);

        EXPECT_EQ(appeared, QStringList());   // nothing ran, nothing was copied
        EXPECT_EQ(siblings(file), QStringList());
        EXPECT_EQ(inodeOf(file), before);
        EXPECT_TRUE(cur.db().isOpen());
        EXPECT_EQ(hooks.payGenerated, 0);
    }
}

// The check mode runs steps on a current database: they too work on a copy.
TEST_F(UpgradeCrash, TheCheckModeWorksOnACopy)
{
    qvtest::TempDatabase cur(QStringLiteral("checkmode"));
    qv::createCompanySchema(cur.db());
    cur.exec(QStringLiteral("ALTER TABLE QVTRAN DROP T1USDNSSAI"));
    cur.db().commit();
    const QString file = cur.fileName();
    const ino_t before = inodeOf(file);
    state.dbcheckmode = QStringLiteral("M");

    EXPECT_EQ(qv::checkDatabaseVersion(cur.db(), state), kCurrent);

    EXPECT_NE(inodeOf(file), before);
    EXPECT_EQ(siblings(file), QStringList());
    EXPECT_TRUE(differences(snapshot(cur.db()), newDatabase()).isEmpty());
}

// ---- failures leave the file as it was ---------------------------------------------------------

TEST_F(UpgradeCrash, AStepThatFailsLeavesTheFileAsItWas)
{
    // QVCONTROL missing: the step of 9 fails for a real reason.
    qvtest::TempDatabase old(QStringLiteral("fails"));
    makeOld(old);
    old.db().open();
    old.exec(QStringLiteral("DROP TABLE QVCONTROL"));
    old.db().commit();
    const Snapshot original = snapshot(old.db());
    const QString file = old.fileName();

    EXPECT_THROW(qv::checkDatabaseVersion(old.db(), state), qv::UpgradeError);

    const QStringList errors = dialogs->texts(qv::ScriptedDialogs::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("ALTER TABLE QVCONTROL"))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("stays at version 0"))) << errors[0].toStdString();
    EXPECT_EQ(hooks.taxTables, 0);
    EXPECT_EQ(siblings(file), QStringList());
    EXPECT_TRUE(old.db().isOpen());
    EXPECT_EQ(old.db().databaseName(), file);
    expectUntouched(old.db(), original);
}

TEST_F(UpgradeCrash, AnotherProgramUpgradingTheFileIsAnsweredWithoutTouchingIt)
{
    qvtest::TempDatabase old(QStringLiteral("locked"));
    const Snapshot original = makeOld(old);
    const QString file = old.fileName();
    QLockFile other(qv::upgradeLockName(file));
    ASSERT_TRUE(other.tryLock(0));

    try {
        qv::checkDatabaseVersion(old.db(), state);
        FAIL() << "the check went on";
    } catch (const qv::UpgradeError&) {
        FAIL() << "reported as a failed step";
    } catch (const qv::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("is being upgraded by another program"))) << e.message().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(qv::upgradeCopyName(file)));
    expectUntouched(old.db(), original);
    other.unlock();

    EXPECT_EQ(qv::checkDatabaseVersion(old.db(), state), kCurrent);
    expectCompleted(old.db());
}

TEST_F(UpgradeCrash, ACopyThatCannotBeWrittenIsReportedAndLeavesTheFileAlone)
{
    qvtest::TempDatabase old(QStringLiteral("nocopy"));
    const Snapshot original = makeOld(old);
    const QString file = old.fileName();
    const qint64 size = QFileInfo(file).size();
    ASSERT_GT(size, 65536);

    // The process may write files up to half the database's size: the copy runs out of room.
    const ChildEnd end = runChild(file, {QStringLiteral("--file-size-limit"), QString::number(size / 2)});
    EXPECT_FALSE(end.killed);
    EXPECT_EQ(end.exitCode, 3) << end.err.toStdString();
    EXPECT_TRUE(end.err.contains(QStringLiteral("could not be copied for its upgrade"))) << end.err.toStdString();
    EXPECT_TRUE(end.err.contains(QStringLiteral("The database is left as it was."))) << end.err.toStdString();
    EXPECT_EQ(siblings(file), QStringList());
    expectUntouched(old.db(), original);
}

} // namespace
