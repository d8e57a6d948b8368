// A company opened through a Firebird server (a private one of the test's own): its backup is
// gbak's copy taken through the server, whole while another station commits, made with the
// company connection's own login; its restore by file is refused.
#include "backup/localbackup.h"
#include "backupfixture.h"

#include "db/fixcorruption.h"
#include "support/privateserver.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using qv::ctx;
using qv::dm;

namespace {

// Gives each test its own server and a fresh copy of the company template inside the server's
// folder, opened by the server's name for it and not by path. The helpers then play the other
// station: isql commits pairs, and a separate connection counts them. A fatal failure in SetUp
// skips the test body but still runs TearDown, so TearDown checks what is running or open before
// it stops it.
class ServerBackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString why;
        ASSERT_TRUE(server.start(why)) << why.toStdString();
        file = server.folder() + QStringLiteral("/abc.fdb");
        ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), file));
        // QFile::copy takes over the permissions of its source, so a read-only template would give
        // a database that can't be written.
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The backup reads the period from here. The folder mark in QVQUEST starts as 2412AG and
        // is expected to begin with 2503 after the backup, in line with year 2025 and period 3.
        qv::Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        c.c2taxyear = 2025;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("31/03/2025");
        c.today = QStringLiteral("12/04/2025");
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag88 = QStringLiteral("N");
        // The server's administrator password is not the one of the program settings: the backup
        // must use the login the company is open with.
        ASSERT_NE(qvtest::PrivateServer::adminPassword(), qv::dbAdminPassword());
        dm().ibquorin.setDatabaseName(server.name(file));
        dm().ibquorin.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
        dm().ibquorin.open();
        sql(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, C2PAID) "
                           "values ('ABC', 'Company ABC', 2025, 3, '31/03/2025', 'Zim', 'M')"));
        // The tests read Q1BACKFOLDER without a condition, so the row inserted next has to be the
        // only one in the table.
        sql(QStringLiteral("delete from QVQUEST"));
        sql(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1BACKMAX, Q1BACKCOUNT, Q1BACKDATE, Q1BACKTIME, Q1BACKFOLDER) "
                           "values ('ABC', '0', 10, 7, '01/01/2025', '08:00:00', '2412AG')"));
    }
    void TearDown() override
    {
        // The other station is stopped first, so that it no longer writes while the connection
        // closes and the server goes away.
        if (writer.state() != QProcess::NotRunning) {
            writer.kill();
            writer.waitForFinished(10000);
        }
        dm().closeAll();
        if (dm().ibquorin.isOpen())
            dm().ibquorin.close();
    }
    // Closes the open tables, runs the statement and commits at once. Without the commit neither
    // the server's backup nor a second connection would see the change.
    void sql(const QString& statement)
    {
        dm().closeAll();
        dm().ibquorin.exec(statement);
        dm().ibquorin.commit();
    }
    // Pairs committed so far, read through the server on a connection of its own.
    int committedPairs()
    {
        // A new connection per call starts a new transaction and so sees the latest commits.
        // Counting only the rows of year 2 gives the number of pairs, because both rows of a pair
        // are committed together. The unique name keeps it apart from other Qt connections, which
        // share one list of names.
        qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("pairs")));
        db.setDatabaseName(server.name(file));
        db.setCredentials(QStringLiteral("SYSDBA"), qvtest::PrivateServer::adminPassword());
        db.open();
        const int n = db.scalar(QStringLiteral("select count(*) from QVUSAGE where U2YEAR = 2")).toInt();
        db.close();
        return n;
    }
    // Another station: isql on the server, committing QVUSAGE rows in pairs (option n, years 1
    // and 2) until it is stopped.
    void startPairWriter(int pairs)
    {
        // For n = 3 the script inserts (3, 1, 3) and (3, 2, 3) and then commits, so a pair is one
        // transaction and a proper snapshot holds both rows or neither. The login stands in the
        // connect line, which leaves the command line with nothing but -q.
        QByteArray script = "set autoddl off;\nconnect '" + server.name(file).toUtf8() + "' user 'SYSDBA' password '" +
                            qvtest::PrivateServer::adminPassword().toUtf8() + "';\n";
        for (int n = 1; n <= pairs; ++n) {
            const QByteArray k = QByteArray::number(n);
            script += "insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR, U2SHOW1) values ('ABC', " + k + ", 1, " + k + ");\n"
                      "insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR, U2SHOW1) values ('ABC', " + k + ", 2, " + k + ");\n"
                      "commit;\n";
        }
        QFile input(root.file(QStringLiteral("pairs.sql")));
        ASSERT_TRUE(input.open(QIODevice::WriteOnly));
        input.write(script);
        // Closing flushes the script to disk; isql would otherwise start reading a file that still
        // lacks its end.
        input.close();
        writer.setStandardInputFile(input.fileName());
        writer.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
        // A failure here leaves only this helper, not the test. The caller notices it when the
        // pairs fail to appear before its deadline.
        ASSERT_TRUE(writer.waitForStarted(10000));
    }
    // The database of the zip's one entry, extracted by hand into `dir`.
    static QString extracted(const QString& zipFile, const QString& dir)
    {
        // Returns an empty string when the archive can't be opened, fails the consistency check or
        // holds more or fewer than one entry. The read loop ends on a read error as well as at the
        // end of the data, so a cut-off database has to show in the caller's check of the copy.
        // The output file is flushed when it goes out of scope, before the caller opens it.
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!za || zip_get_num_entries(za, 0) != 1)
            return {};
        const QString out = QDir(dir).filePath(QStringLiteral("extracted.fdb"));
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        zip_file_t* zf = zip_fopen_index(za, 0, 0);
        char buf[65536];
        zip_int64_t got;
        while ((got = zip_fread(zf, buf, sizeof buf)) > 0)
            f.write(buf, got);
        zip_fclose(zf);
        zip_discard(za);
        return out;
    }

    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qvtest::PrivateServer server;
    QProcess writer;
    qv::ScopedSession session;
    QString file;
};

// Brackets the backup between two counts. The copy must hold at least the pairs committed before
// it began and at most those committed once it was done, and no half pair. The other station has
// to be at work all the while, hence the long script of 50000 pairs.
TEST_F(ServerBackupTest, WhileAnotherStationCommitsPairsTheBackupHoldsWholePairsOnly)
{
    startPairWriter(50000);
    // Let the other station get going before the backup starts.
    const QDeadlineTimer deadline(60000);
    while (committedPairs() < 50 && !deadline.hasExpired())
        QThread::msleep(50);
    // Counted again after the wait, right before the backup, so that it is the lower bound for the
    // copy. If isql never got going, the assertion shows what it wrote to its error output.
    const int before = committedPairs();
    ASSERT_GE(before, 50) << writer.readAllStandardError().toStdString();

    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    qv::BackupVars& v = qv::backupvars();
    v.zipfolder = into;
    v.outfilename = QStringLiteral("ABC quorinm");
    ctx().backupmode = QStringLiteral("N");
    ASSERT_TRUE(qv::a24newzip()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Read only after the backup has returned, which makes it an upper bound whatever moment the
    // copy's snapshot was taken at.
    const int after = committedPairs();
    // Killing isql in the middle of a pair does no harm to the data: the server rolls back the
    // transaction left open.
    writer.kill();
    writer.waitForFinished(10000);
    // The other station went on committing while the copy was taken.
    EXPECT_GT(after, before);

    // The company must remain open on the server after the backup, under the same server name and
    // not on some file of the backup.
    EXPECT_TRUE(dm().ibquorin.isOpen());
    EXPECT_EQ(dm().ibquorin.databaseName(), server.name(file));
    EXPECT_EQ(dialogs->last(), QStringLiteral("Zip Backup Created in ") + into);
    EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select Q1BACKFOLDER from QVQUEST")).toString().trimmed(),
              QStringLiteral("2503OT"));

    QTemporaryDir out;
    const QString db = extracted(qv::joinPath(into, QStringLiteral("ABC quorinm.zip")), out.path());
    ASSERT_FALSE(db.isEmpty());
    // The database check comes before the queries, so that damage in the copy is reported as such
    // and not as a wrong count.
    const qv::FixResult check = qv::f01FixDatabase(db, {QString(), QString(), QString(), 600000, 0});
    EXPECT_EQ(check.outcome, qv::FixOutcome::Clean) << check.lastOutput.toStdString();
    qv::Database copy(qvtest::uniqueConnectionName(QStringLiteral("copy")));
    // From here the copy is opened as a plain file, apart from the server, with the program's own
    // login.
    copy.setDatabaseName(db);
    copy.useAdminCredentials();
    copy.open();
    // Every pair whole, each row the pair's own, and every pair committed before the backup began.
    EXPECT_EQ(copy.scalar(QStringLiteral("select count(*) from (select U2OPTION from QVUSAGE group by U2OPTION "
                                         "having count(*) <> 2 or min(U2YEAR) <> 1 or max(U2YEAR) <> 2)"))
                  .toInt(),
              0);
    // U2SHOW1 repeats the option number in both rows, so a row with another pair's content would
    // be counted here.
    EXPECT_EQ(copy.scalar(QStringLiteral("select count(*) from QVUSAGE where U2SHOW1 <> U2OPTION")).toInt(), 0);
    const int pairs = copy.scalar(QStringLiteral("select count(*) from QVUSAGE where U2YEAR = 2")).toInt();
    EXPECT_GE(pairs, before);
    EXPECT_LE(pairs, after);
    // Options are numbered from 1 without gaps in order of commit. If the copy held 120 pairs and
    // the highest option were 121, one in the middle would be missing.
    EXPECT_EQ(copy.scalar(QStringLiteral("select max(U2OPTION) from QVUSAGE")).toInt(), pairs);
    EXPECT_EQ(copy.scalar(QStringLiteral("select count(*) from QVCOMPANY where C2COMP = 'ABC'")).toInt(), 1);
    copy.close();
    // The backup runs with the server's password, which must not turn up in a message, whether of
    // success or of failure.
    for (const QString& t : dialogs->texts())
        EXPECT_FALSE(t.contains(qvtest::PrivateServer::adminPassword())) << t.toStdString();
}

// One row goes in before the backup and another after it. A restore that went through would bring
// the count back to 1, so a count of 2 proves that the served database was left alone.
TEST_F(ServerBackupTest, ARestoreByFileIsRefusedAndTheServedDatabaseStaysAsItWas)
{
    sql(QStringLiteral("insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR) values ('ABC', 1, 1)"));
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    qv::BackupVars& v = qv::backupvars();
    v.zipfolder = into;
    v.outfilename = QStringLiteral("ABC quorinm");
    ctx().backupmode = QStringLiteral("N");
    ASSERT_TRUE(qv::a24newzip()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString zip = qv::joinPath(into, QStringLiteral("ABC quorinm.zip"));
    sql(QStringLiteral("insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR) values ('ABC', 2, 1)"));
    // Drops the messages of the backup, so that the loop can compare the whole list with the one
    // refusal.
    dialogs->clear();
    // The same zip serves for both kinds of restore. The refusal has the same text each time, and
    // it leaves the connection open.
    for (const auto& [kind, source] : {std::pair{qv::RestoreKind::Zip, zip}, std::pair{qv::RestoreKind::DatabaseCopy, zip}}) {
        EXPECT_FALSE(qv::restoreCompanyDatabase(kind, source));
        EXPECT_EQ(dialogs->texts(), QStringList{qv::serverRestoreText()});
        dialogs->clear();
        EXPECT_TRUE(dm().ibquorin.isOpen());
        EXPECT_EQ(dm().ibquorin.scalar(QStringLiteral("select count(*) from QVUSAGE")).toInt(), 2);
        // The refusal must come before any file work: neither the staged database nor the kept one
        // may appear beside the served file.
        EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(file)));
        EXPECT_FALSE(QFileInfo::exists(qv::keptFileOf(file)));
    }
}

} // namespace
