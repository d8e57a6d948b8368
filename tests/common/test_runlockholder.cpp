// The major-run mark kept by its holder, two stations on one company served by a Firebird server
// of the test's own: the second station overrides the first's mark and takes it for its own run;
// the first station's run then ends, and the mark stays the second's until its own end. A mark set
// without a holder (by a program from before the holder was kept) is no station's to clear, and
// the override still clears it.
#include "common/context.h"
#include "common/runlock.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "support/company.h"
#include "support/fixtures.h"
#include "support/privateserver.h"

#include <QFile>
#include <gtest/gtest.h>

using qv::ctx;
using qv::dm;

namespace {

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

TEST_F(RunLockHolder, AStationsEndClearsOnlyItsOwnMark)
{
    ASSERT_FALSE(HasFatalFailure());
    first->makeCurrent();
    ASSERT_TRUE(qv::takeMajorRunLock()) << dialogs->texts().join('\n').toStdString();
    ASSERT_EQ(mark(), QStringLiteral("Y"));

    // The second station finds the mark, overrides it and takes it for its own run.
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
