// The major-run mark kept by its holder, two stations on one company served by a Firebird server
// of the test's own. The mark of a run still alive is not overridden; once its station is gone
// (killed, or its line dropped) the second station overrides the mark and takes it for its own
// run, and the first station's end leaves it the second's. A mark set without a holder (by a
// program from before the holder was kept) is no station's to clear, and the override clears it.
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/enginetext.h"
#include "platform/settings.h"
#include "support/childrun.h"
#include "support/company.h"
#include "support/fixtures.h"
#include "support/privateserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

const QString kQuestion = QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)");

class RunLockHolder : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qvtest::PrivateServer server;
    QString file;
    // The two stations, each with its own connection and company context.
    std::unique_ptr<qv::Session> first, second;

    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.start(why)) << why.toStdString();
        file = server.folder() + QStringLiteral("/abc.fdb");
        ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The server's administrator is the login of the lock's own connection.
        qv::setSetting(QStringLiteral("Database Settings/user_name"), QStringLiteral("SYSDBA"));
        qv::setSetting(QStringLiteral("Database Settings/password"), qvtest::PrivateServer::adminPassword());
        first = std::make_unique<qv::Session>();
        second = std::make_unique<qv::Session>();
        for (qv::Session* s : {first.get(), second.get()})
            connect(*s);
        first->makeCurrent();
        dm().ibquorin.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, C2PAID, "
                                          "C2POWERON) values ('ABC', 'Company ABC', 2025, 3, '31/03/2025', 'Zim', 'M', 'N')"));
        dm().ibquorin.commit();
    }
    void TearDown() override
    {
        for (qv::Session* s : {first.get(), second.get()}) {
            if (!s)
                continue;
            s->makeCurrent();
            dm().closeAll();
            if (dm().ibquorin.isOpen())
                dm().ibquorin.close();
        }
        second.reset();
        first.reset();
    }
    void connect(qv::Session& s)
    {
        s.makeCurrent();
        dm().ibquorin.setDatabaseName(server.name(file));
        dm().ibquorin.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
        dm().ibquorin.open();
        ctx().c2comp = QStringLiteral("ABC");
        ctx().accesslevel = QStringLiteral("Y");
        ctx().p7flag89 = QStringLiteral("Y");   // several stations
    }
    // The mark as a third look at the company row sees it.
    QString mark()
    {
        qv::Database look(QStringLiteral("marklook"));
        look.setDatabaseName(server.name(file));
        look.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
        look.open();
        const QString m = look.scalar(QStringLiteral("select coalesce(C2POWERON, '') from QVCOMPANY where C2COMP = 'ABC'")).toString().trimmed();
        look.close();
        return m;
    }
};

// A station's run in progress (its mark set, its own change of the company row not yet
// committed): the second station is asked, answers Yes, and is told in our own words that the run
// still runs; the mark stands and no text of the engine reaches the operator. Once the run has
// ended the second station's run goes.
TEST_F(RunLockHolder, TheMarkOfARunStillAliveIsNotOverridden)
{
    ASSERT_FALSE(HasFatalFailure());
    first->makeCurrent();
    auto run = std::make_unique<qv::RunTransaction>();
    ASSERT_TRUE(run->takeMajorRunLock()) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.exec(QStringLiteral("update QVCOMPANY set C2NAME = 'Company ABC (run)' where C2COMP = 'ABC'"));
    ASSERT_EQ(mark(), QStringLiteral("Y"));

    second->makeCurrent();
    dm().ibquorin.setLockTimeout(1);
    dialogs->clear();
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    {
        // A run of the second station, and a screen's test before it saves.
        qv::RunTransaction secondRun;
        EXPECT_FALSE(secondRun.takeMajorRunLock());
    }
    EXPECT_TRUE(qv::majorRunLocked());
    const QStringList said = dialogs->texts();
    EXPECT_EQ(said.count(kQuestion), 2) << said.join('\n').toStdString();
    EXPECT_EQ(said.count(qv::kHolderStillRunning), 2) << said.join('\n').toStdString();
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Press Update to continue")));
    for (const QString& t : said)
        EXPECT_FALSE(qv::holdsEngineText(t)) << t.toStdString();
    EXPECT_EQ(mark(), QStringLiteral("Y"));

    first->makeCurrent();
    run->commit();
    run.reset();
    EXPECT_EQ(mark(), QStringLiteral("N"));
    second->makeCurrent();
    EXPECT_TRUE(qv::takeMajorRunLock()) << dialogs->texts().join('\n').toStdString();
    qv::releaseMajorRunLock();
    EXPECT_EQ(mark(), QStringLiteral("N"));
}

// A station whose connection the server dropped in the middle of its run (its line gone): its
// mark is overridden and taken by the second station for its own run; when the first station's
// run then ends, the mark stays the second's until its own end.
TEST_F(RunLockHolder, AStationsEndClearsOnlyItsOwnMark)
{
    ASSERT_FALSE(HasFatalFailure());
    first->makeCurrent();
    ASSERT_TRUE(qv::takeMajorRunLock()) << dialogs->texts().join('\n').toStdString();
    ASSERT_EQ(mark(), QStringLiteral("Y"));
    // The server ends the attachment that stands for the first station's run.
    {
        qv::Database admin(QStringLiteral("dropline"));
        admin.setDatabaseName(server.name(file));
        admin.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
        admin.open();
        const QVariant id = admin.scalar(QStringLiteral("select MON$ATTACHMENT_ID from MON$CONTEXT_VARIABLES where MON$VARIABLE_VALUE = ?"),
                                         {qv::majorRunHolder()});
        ASSERT_TRUE(id.isValid() && !id.isNull()) << "the first station's run is attached";
        admin.exec(QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = ?"), {id});
        admin.commit();
        admin.close();
    }

    second->makeCurrent();
    EXPECT_FALSE(qv::takeMajorRunLock());
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    EXPECT_TRUE(qv::majorRunLocked());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Press Update to continue")));
    ASSERT_EQ(mark(), QStringLiteral("N"));
    ASSERT_TRUE(qv::takeMajorRunLock()) << dialogs->texts().join('\n').toStdString();

    // The first station's run ends: the second's run still holds the mark.
    first->makeCurrent();
    qv::releaseMajorRunLock();
    EXPECT_EQ(mark(), QStringLiteral("Y")) << "the first station's end freed the second station's run";
    EXPECT_FALSE(qv::takeMajorRunLock()) << "a new run at the first station is refused while the second's runs";

    second->makeCurrent();
    qv::releaseMajorRunLock();
    EXPECT_EQ(mark(), QStringLiteral("N")) << "the second station's own end clears it";
    first->makeCurrent();
    EXPECT_TRUE(qv::takeMajorRunLock());
    qv::releaseMajorRunLock();
    EXPECT_EQ(mark(), QStringLiteral("N"));
}

// The station of a run killed part way (a program of its own, stopped by SIGKILL with its mark
// set): its connection is gone with it, and the override clears the mark.
TEST_F(RunLockHolder, TheMarkOfAKilledRunIsOverridden)
{
    ASSERT_FALSE(HasFatalFailure());
    const int status = qvtest::runChildTest("RunLockHolderChild.TakeAndDie", "QV_RUNLOCK_CHILD_DB", server.name(file).toUtf8());
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << "child status " << status;
    ASSERT_EQ(mark(), QStringLiteral("Y"));

    second->makeCurrent();
    // The server notices the killed program's line as closed; until it has, the run counts as alive.
    QDeadlineTimer noticed(30000);
    while (qv::majorRunMarkHolder(server.name(file), QStringLiteral("ABC")) == qv::MarkHolder::Running && !noticed.hasExpired())
        QThread::msleep(50);
    ASSERT_EQ(qv::majorRunMarkHolder(server.name(file), QStringLiteral("ABC")), qv::MarkHolder::Gone);
    dialogs->clear();
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    EXPECT_TRUE(qv::majorRunLocked());
    EXPECT_EQ(dialogs->texts(), QStringList({kQuestion, QStringLiteral("Press Update to continue")}));
    EXPECT_EQ(mark(), QStringLiteral("N"));
    EXPECT_FALSE(qv::majorRunLocked()) << "the repeated action goes on";
    EXPECT_TRUE(qv::takeMajorRunLock());
    qv::releaseMajorRunLock();
}

// A mark no run holds any more, its company row in another station's hands (that station's
// change not yet saved): the override says so in our own words and the engine's text goes to the
// error log; the mark stands for a later try.
TEST_F(RunLockHolder, AnOverrideMetByAChangeElsewhereSaysSoAndLogsTheEngine)
{
    ASSERT_FALSE(HasFatalFailure());
    first->makeCurrent();
    // The mark a run leaves when it stops part way: taken by the run's routine, never cleared.
    ASSERT_TRUE(qv::takeMajorRunLock(server.name(file), QStringLiteral("ABC")));
    qv::Database editor(QStringLiteral("editor"));
    editor.setDatabaseName(server.name(file));
    editor.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
    editor.open();
    editor.exec(QStringLiteral("update QVCOMPANY set C2NAME = 'Company ABC (edited)' where C2COMP = 'ABC'"));

    second->makeCurrent();
    dm().ibquorin.setLockTimeout(1);
    dm().ibquorin.commit();
    dialogs->clear();
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    EXPECT_TRUE(qv::majorRunLocked());
    const QStringList said = dialogs->texts();
    ASSERT_EQ(said.size(), 2) << said.join('\n').toStdString();
    EXPECT_EQ(said[0], kQuestion);
    EXPECT_TRUE(said[1].startsWith(qv::kMarkNotCleared)) << said[1].toStdString();
    for (const QString& t : said)
        EXPECT_FALSE(qv::holdsEngineText(t)) << t.toStdString();
    QFile log(qv::errorLogFile());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << qv::errorLogFile().toStdString();
    EXPECT_TRUE(qv::holdsEngineText(QString::fromUtf8(log.readAll()))) << "the engine's text is in the log";
    editor.rollback();
    editor.close();
    EXPECT_EQ(mark(), QStringLiteral("Y"));
    EXPECT_NE(dm().qvcompanytbl.state(), qv::TableState::Edit) << "the refused edit is not left to post later";

    dialogs->clear();
    EXPECT_TRUE(qv::majorRunLocked());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Press Update to continue")));
    EXPECT_EQ(mark(), QStringLiteral("N"));
}

TEST_F(RunLockHolder, AMarkWithoutAHolderIsLeftForTheOverride)
{
    ASSERT_FALSE(HasFatalFailure());
    first->makeCurrent();
    // As a program from before the holder was kept left it: no run of this one sets a mark without one.
    dm().ibquorin.exec(QStringLiteral("update QVCOMPANY set C2POWERON = 'Y', C2POWERHOLDER = null where C2COMP = 'ABC'"));
    dm().ibquorin.commit();
    qv::releaseMajorRunLock();
    EXPECT_EQ(mark(), QStringLiteral("Y"));
    dialogs->setDefaultAnswer(qv::Answer::Yes);
    EXPECT_TRUE(qv::majorRunLocked());
    EXPECT_EQ(mark(), QStringLiteral("N"));
    EXPECT_TRUE(qv::takeMajorRunLock());
    qv::releaseMajorRunLock();
    EXPECT_EQ(mark(), QStringLiteral("N"));
}

} // namespace

// Started only by TheMarkOfAKilledRunIsOverridden: a station that takes the mark for its run on
// the parent's server and is killed in the middle of it.
TEST(RunLockHolderChild, TakeAndDie)
{
    const QByteArray name = qgetenv("QV_RUNLOCK_CHILD_DB");
    if (name.isEmpty()) GTEST_SKIP() << "started only by the kill test";
    qvtest::TempRoot root;
    qv::setSetting(QStringLiteral("Database Settings/user_name"), QStringLiteral("SYSDBA"));
    qv::setSetting(QStringLiteral("Database Settings/password"), qvtest::PrivateServer::adminPassword());
    dm().ibquorin.setDatabaseName(QString::fromUtf8(name));
    dm().ibquorin.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
    dm().ibquorin.open();
    ctx().c2comp = QStringLiteral("ABC");
    ctx().p7flag89 = QStringLiteral("Y");
    qv::RunTransaction run;
    if (!run.takeMajorRunLock()) FAIL() << "the mark was not taken";
    std::raise(SIGKILL);
}
