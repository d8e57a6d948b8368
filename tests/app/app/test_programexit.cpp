// The real program, started offscreen on a company and asked to end as the system asks a desktop
// program to (SIGTERM): it ends normally, its connection closed and committed, and another
// connection then opens the company's file and reads it. Before, the program crashed at every
// normal end, after the application object had gone, while closing its connection.
#include "db/database.h"
#include "db/schema.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

// Is `file` open in process `pid`? (Looking does not open the file: the embedded engine lets only
// one process open a database file.)
bool processHoldsFile(qint64 pid, const QString& file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget() == target) return true;
    return false;
}

TEST(ProgramExit, EndsNormallyWithTheCompanyOpenAndLeavesItReadable)
{
    qvtest::TempRoot root;
    const QString folder = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = qv::joinPath(folder, QStringLiteral("vavarod.iru"));
    qv::createCompanyDatabase(file);
    {
        qv::Database db(qvtest::uniqueConnectionName("setup"));
        db.setDatabaseName(file);
        db.open();
        db.exec("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, C2PAID, C2SW) "
                "values ('ABC', 'Exit Test Ltd', 2025, 3, '31/03/2025', 'Zim', 'M', 'S')");
        db.exec("insert into QVPARAM (P7COMP) values ('ABC')");
        db.commit();
        db.close();
    }

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORIN_ROOT"), root.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(QUORIN_PROGRAM), {QStringLiteral("--company"), QStringLiteral("ABC")});
    ASSERT_TRUE(program.waitForStarted(30000));

    // Wait until the program has the company's database open, then a little for the connect to end.
    QElapsedTimer waited;
    waited.start();
    while (!processHoldsFile(program.processId(), file) && waited.elapsed() < 60000 &&
           program.state() == QProcess::Running)
        QThread::msleep(50);
    ASSERT_TRUE(processHoldsFile(program.processId(), file)) << "the program never opened the company";
    QThread::msleep(500);

    ::kill(pid_t(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed at its end";
    EXPECT_EQ(program.exitCode(), 0);

    // Another connection opens the file and reads the company.
    qv::Database after(qvtest::uniqueConnectionName("after"));
    after.setDatabaseName(file);
    ASSERT_NO_THROW(after.open());
    EXPECT_EQ(after.scalar("select trim(C2NAME) from QVCOMPANY where C2COMP = 'ABC'").toString(), "Exit Test Ltd");
    EXPECT_FALSE(QFileInfo::exists(file + ".upgrading")) << "a current database is not copied";
}

} // namespace
