// The staged restore: only the database entry, checked before it replaces the working file in one
// step; refusals leave the working file byte for byte; a restore killed at any point leaves a
// database that opens.
#include "backup/localbackup.h"
#include "backupfixture.h"

#include "db/upgradesteps.h"
#include "support/childrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <csignal>

using qvtest::CompanyFixture;
using qv::ctx;

namespace {

// Marker rows tell the two databases apart. Markers added before backupNow are in the zip, and
// those added after it are only in the working file, so a count shows which of the two is in place
// after a restore.
class RestoreTest : public CompanyFixture {
protected:
    // A backup of the company as it is now, in <root>/backups.
    QString backupNow()
    {
        const QString into = root.file(QStringLiteral("backups"));
        QDir().mkpath(into);
        qv::BackupVars& v = qv::backupvars();
        v.zipfolder = into;
        // The name is set without its extension and the path returned below adds .zip, so the two
        // texts must change together.
        v.outfilename = QStringLiteral("ABC quorinm");
        ctx().backupmode = QStringLiteral("N");
        // An EXPECT, because gtest's ASSERT cannot be used in a function that returns a value.
        // After a failed backup the test still goes on with the path.
        EXPECT_TRUE(qv::a24newzip());
        // Messages of the backup are dropped here, so that a test counting the dialogs afterwards
        // sees those of the restore alone.
        dialogs->clear();
        return qv::joinPath(into, QStringLiteral("ABC quorinm.zip"));
    }
    // The database held by a zip (extracted by hand).
    QByteArray databaseOf(const QString& zipFile)
    {
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &err);
        // The entry is taken by its position, the first one, and not by its name. This holds for
        // the zips of backupNow, which are the ones passed in here.
        zip_file_t* zf = zip_fopen_index(za, 0, 0);
        QByteArray all;
        char buf[65536];
        zip_int64_t got;
        // zip_fread gives the number of bytes read and 0 at the end of the entry. The entry is
        // gathered in pieces of up to 64 KB, so its size need not be known beforehand.
        while ((got = zip_fread(zf, buf, sizeof buf)) > 0)
            all.append(buf, got);
        zip_fclose(zf);
        // zip_discard closes the archive without writing anything back, which suits a zip opened
        // for reading.
        zip_discard(za);
        return all;
    }
};

TEST_F(RestoreTest, ARestoreBringsBackTheRowsAsAtTheBackupAndKeepsTheFileItReplaced)
{
    addMarkers(1, 10);
    const QString zip = backupNow();
    addMarkers(11, 15);
    sql(QStringLiteral("delete from QVUSAGE where U2OPTION <= 3"));
    // 10 markers and 5 more, less the 3 deleted, make 12. The number must differ from the 10 in
    // the backup, or the counts below could not tell the restored file from the replaced one.
    ASSERT_EQ(markers(), 12);
    ASSERT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    EXPECT_EQ(markers(), 10);
    // Markers 1 to 3 were deleted after the backup. A lowest option of 1 shows that they came
    // back, which the count alone would not prove.
    EXPECT_EQ(value(QStringLiteral("select min(U2OPTION) from QVUSAGE")).toInt(), 1);
    qv::dm().ibquorin.close();
    // The replaced database is kept whole, with the 12 markers it had just before the restore. The
    // staging file has become the working file, so none may be left under its name.
    EXPECT_EQ(markersIn(qv::keptFileOf(dbfile)), 12);
    EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

TEST_F(RestoreTest, ACopyBackTakesTheFileAndLeavesItWhereItWas)
{
    addMarkers(1, 4);
    const QString zip = backupNow();
    const QString copy = root.file(QStringLiteral("copied/vavarod.iru"));
    QDir().mkpath(QFileInfo(copy).path());
    QFile f(copy);
    f.open(QIODevice::WriteOnly);
    // The copy is made from the bytes in the zip, so it holds 4 markers while the working file
    // goes on to 9.
    f.write(databaseOf(zip));
    f.close();
    // Taken before the restore. Opening a database changes its file, so an equal hash afterwards
    // also shows that the source itself was not opened as a database.
    const QByteArray copyHash = qvtest::fileHash(copy);
    addMarkers(5, 9);
    ASSERT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::DatabaseCopy, copy));
    EXPECT_EQ(markers(), 4);
    EXPECT_EQ(qvtest::fileHash(copy), copyHash);
}

TEST_F(RestoreTest, AZipWhoseEntryCarriesTheCompanyCodeIsRestored)
{
    addMarkers(1, 6);
    const QByteArray db = databaseOf(backupNow());
    addMarkers(7, 8);
    const QString zip = root.file(QStringLiteral("coded.zip"));
    // The database is the second entry and has the company code before its name. The restore
    // therefore has to find it by name, with or without the code, and cannot rely on its position.
    ASSERT_TRUE(qvtest::writeZip(zip, {{QStringLiteral("readme.txt"), "x"}, {QStringLiteral("ABC vavarod.iru"), db}}));
    ASSERT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
    EXPECT_EQ(markers(), 6);
}

// Two passes for each bad backup. The first calls restoreStaged on the closed file, where a hash
// can show that no byte changed. The second goes through restoreCompanyDatabase, where the message
// to the user and the reconnection are checked.
TEST_F(RestoreTest, RefusedBackupsLeaveTheWorkingFileByteForByte)
{
    addMarkers(1, 3);
    const QByteArray db = databaseOf(backupNow());
    // Another company's database: the template with only company XYZ in it.
    const QString xyzFile = root.file(QStringLiteral("xyz.fdb"));
    QFile::copy(qvtest::companyTemplateFile(), xyzFile);
    // QFile::copy carries the permissions over, so a read-only template would give a copy that
    // cannot be written to. The insert below needs a writable file.
    QFile(xyzFile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        qv::Database x(qvtest::uniqueConnectionName(QStringLiteral("xyz")));
        x.setDatabaseName(xyzFile);
        x.useAdminCredentials();
        x.open();
        x.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME) values ('XYZ', 'Other')"));
        // Committed and closed before the table of cases reads the file as bytes. A row still held
        // by the connection would be missing from the entry built from it.
        x.commit();
        x.close();
    }
    // A database of a newer program.
    const QString newerFile = root.file(QStringLiteral("newer.fdb"));
    {
        QFile f(newerFile);
        f.open(QIODevice::WriteOnly);
        f.write(db);
        f.close();
        qv::Database n(qvtest::uniqueConnectionName(QStringLiteral("newer")));
        n.setDatabaseName(newerFile);
        n.useAdminCredentials();
        n.open();
        // One above our own version is the lowest number that has to be refused, so this tests the
        // edge of the version check.
        n.exec(QStringLiteral("update DBVER set DBVER_VERSION = ?"), {qv::upgrade::kCurrentVersion + 1});
        n.commit();
        n.close();
    }
    QByteArray good = qvtest::readAll(root.file(QStringLiteral("backups/ABC quorinm.zip")));
    QByteArray badCrc;
    {
        // A stored entry with one byte of its data changed: the archive reads, the bytes do not match.
        const QString stored = root.file(QStringLiteral("stored.zip"));
        // The last field asks for an entry stored without compression. The database's bytes then
        // stand in the archive as they are and can be searched for below.
        qvtest::writeZip(stored, {{QStringLiteral("vavarod.iru"), db, true}});
        badCrc = qvtest::readAll(stored);
        // The first 64 bytes of the database mark where its data begins in the archive. 5000 bytes
        // further on is well inside the data, so the zip's own headers and directory stay intact
        // and only the checksum can show the change.
        const int at = badCrc.indexOf(db.left(64)) + 5000;
        // An exclusive or with a value other than zero changes the byte whatever it was, so the
        // damage cannot turn out to be no change.
        badCrc[at] = char(badCrc[at] ^ 0x55);
    }
    // `says` is the beginning of the message and not the whole of it, as the check below uses
    // startsWith. A case with entries is written by writeZip, and one without them is written from
    // `bytes` as it stands. Half of the good zip cannot be read, because a zip has its directory
    // at the end.
    struct Case {
        const char* what;
        std::vector<qvtest::ZipEntry> entries;   // empty: `bytes` is the archive
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"truncated zip", {}, good.left(good.size() / 2), "The backup file cannot be read"},
        {"bad CRC", {}, badCrc, "The backup file is damaged"},
        {"entry climbing out", {{QStringLiteral("..\\x"), db}}, {}, "The backup file holds an entry outside its folder: ..\\x"},
        {"entry climbing out beside the database", {{QStringLiteral("vavarod.iru"), db}, {QStringLiteral("../x"), "y"}}, {},
         "The backup file holds an entry outside its folder: ../x"},
        {"another company's backup", {{QStringLiteral("vavarod.iru"), qvtest::readAll(xyzFile)}}, {},
         "The backup is not a backup of company ABC"},
        {"no database", {{QStringLiteral("notes.txt"), "hello"}}, {}, "The backup file holds no database (vavarod.iru)"},
        {"not a database", {{QStringLiteral("vavarod.iru"), QByteArray(40000, 'x')}}, {}, "The backup's database is not a database of this"},
        {"newer version", {{QStringLiteral("vavarod.iru"), qvtest::readAll(newerFile)}}, {}, "The backup was made by a newer version"},
        {"not a zip", {}, "PK but not really", "The backup file cannot be read"},
    };
    const QString zip = root.file(QStringLiteral("case.zip"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.entries.empty()) {
            QFile f(zip);
            // The same file serves all cases, so it is cut to nothing first. Otherwise the end of
            // a longer archive would stay behind a shorter one.
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(c.bytes);
        } else {
            ASSERT_TRUE(qvtest::writeZip(zip, c.entries));
        }
        // Byte for byte: the engine's restore on the closed file (an open of ours would change it).
        qv::dm().ibquorin.close();
        const QByteArray before = qvtest::fileHash(dbfile);
        qv::StagedRestoreRequest rq;
        rq.source = zip;
        rq.company = QStringLiteral("ABC");
        rq.workingFile = dbfile;
        rq.ourVersion = qv::upgrade::kCurrentVersion;
        const qv::BackupOutcome out = qv::restoreStaged(rq);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.startsWith(QString::fromLatin1(c.says))) << out.error.toStdString();
        EXPECT_EQ(qvtest::fileHash(dbfile), before);
        EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
        // No kept file means that the refusal came before the working file was set aside, and not
        // that it was moved and put back.
        EXPECT_FALSE(QFileInfo::exists(qv::keptFileOf(dbfile)));
        // Two cases carry an entry that climbs out to x. A file of that name in the root folder
        // would mean that an entry had been written out by its own path.
        EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("x"))));
        // Through the company: reported once, the company connected again, its rows as they were.
        qv::dm().ibquorin.open();
        dialogs->clear();
        EXPECT_FALSE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
        ASSERT_EQ(dialogs->texts().size(), 1);
        // The dialog puts fixed words before the error that restoreStaged gave for the same zip,
        // so both ways have to refuse for the same reason.
        EXPECT_EQ(dialogs->last(), QStringLiteral("The database was not restored and is as it was: ") + out.error);
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        EXPECT_EQ(markers(), 3);
    }
}

TEST_F(RestoreTest, AFailedReconnectionIsReportedAndNotCountedAsARestore)
{
    addMarkers(1, 2);
    const QString zip = backupNow();
    // The restored file goes missing before the company is connected again.
    qv::backupvars().checkpoint = [this](const char* at) {
        if (QByteArray(at) == "renamed")
            QFile::rename(dbfile, dbfile + QStringLiteral(".gone"));
    };
    EXPECT_FALSE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
    // The function holds a pointer to this test and sits in variables that outlive it. It has to
    // be taken out before the test ends, or a later restore would call into a destroyed object.
    qv::backupvars().checkpoint = {};
    // The whole list is compared, so neither a second message nor a report of success may appear
    // beside this one.
    EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Cannot change to Company folder")});
    EXPECT_FALSE(qv::dm().ibquorin.isOpen());
    QFile::rename(dbfile + QStringLiteral(".gone"), dbfile);
}

TEST_F(RestoreTest, ACompanyOnAServerIsNotRestoredByFile)
{
    const QString zip = backupNow();
    qv::dm().ibquorin.close();
    // A host name before the path is Firebird's way to name a database on a server. Only the name
    // is set and the connection stays closed, so the refusal must come from the name and no server
    // is needed.
    qv::dm().ibquorin.setDatabaseName(QStringLiteral("dbhost:") + dbfile);
    const QByteArray before = qvtest::fileHash(dbfile);
    EXPECT_FALSE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
    EXPECT_EQ(dialogs->last(), qv::serverRestoreText());
    // The path after the host is also that of the local file. The equal hash shows that the
    // restore did not drop the host and work on the local file instead.
    EXPECT_EQ(qvtest::fileHash(dbfile), before);
    qv::dm().ibquorin.setDatabaseName(dbfile);
}

// The child of the kill test: restores the zip named by the parent and kills itself at the point.
TEST_F(RestoreTest, KilledRestoreChild)
{
    // In an ordinary run the variable is empty and the test is skipped. It does its work only in
    // the process that the kill test starts.
    const QByteArray job = qgetenv("QV_RESTORE_KILL");
    if (job.isEmpty())
        GTEST_SKIP() << "run by KilledAtAnyPointTheOldOrTheNewDatabaseOpens";
    const QList<QByteArray> parts = job.split('|');   // point | working file | zip
    const QByteArray point = parts.value(0);
    // The fixture has opened a company belonging to the child. Both the connection and
    // ctx().dbfile have to move to the parent's file, or the restore would run on the wrong
    // database.
    qv::dm().ibquorin.close();
    ctx().dbfile = QString::fromLocal8Bit(parts.value(1));
    qv::dm().ibquorin.setDatabaseName(ctx().dbfile);
    qv::dm().ibquorin.open();
    qv::backupvars().checkpoint = [point](const char* at) {
        if (point == at)
            ::raise(SIGKILL);
    };
    // When the point is never reached, the restore completes and the child ends normally. The
    // parent sees this from the exit status and fails the case.
    qv::restoreCompanyDatabase(qv::RestoreKind::Zip, QString::fromLocal8Bit(parts.value(2)));
}

TEST_F(RestoreTest, KilledAtAnyPointTheOldOrTheNewDatabaseOpens)
{
    addMarkers(1, 7);
    const QString zip = backupNow();
    addMarkers(8, 9);
    qv::dm().ibquorin.close();
    const QString pristine = root.file(QStringLiteral("pristine.fdb"));
    // Taken with the company closed. Each case starts from this file of 9 markers, because the
    // restore at the end of the case before has left 7 in the working file.
    ASSERT_TRUE(QFile::copy(dbfile, pristine));
    struct Case {
        const char* point;
        int markers;   // 9: the old database, 7: the restored one
    } cases[] = {{"staged", 9}, {"checked", 9}, {"kept", 9}, {"renamed", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        // QFile::copy does not overwrite, so the file of the case before has to go first.
        QFile::remove(dbfile);
        ASSERT_TRUE(QFile::copy(pristine, dbfile));
        QFile(dbfile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const int status = qvtest::runChildTest("RestoreTest.KilledRestoreChild", "QV_RESTORE_KILL",
                                                QByteArray(c.point) + '|' + QFile::encodeName(dbfile) + '|' +
                                                    QFile::encodeName(zip));
        // Checked before the markers. If the child had died of something else or never begun, the
        // count of 9 would pass without having tested a kill.
        ASSERT_TRUE(qvtest::killedBySigkill(status)) << status;
        EXPECT_EQ(markersIn(dbfile), c.markers);
        // A later restore clears what the killed one left and completes.
        qv::dm().ibquorin.open();
        // Depending on the point, the killed run may have left a staging file or a kept file. The
        // next restore must cope with either of them and still end with the 7 markers.
        ASSERT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
        EXPECT_EQ(markers(), 7);
        qv::dm().ibquorin.close();
        EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
    }
}

// A database entry larger than a restore takes is refused by the size the zip declares, before
// any of it is written out; the working file stays as it was.
TEST_F(RestoreTest, AnEntryLargerThanTheBoundIsRefusedBeforeItIsWritten)
{
    addMarkers(1, 3);
    const QByteArray db = databaseOf(backupNow());
    // The bound of 1 MB has to be below the size of the test company's database, otherwise the
    // entry would be accepted.
    qv::setSetting(QStringLiteral("Backup/LargestDatabaseMB"), 1);
    const QString zip = root.file(QStringLiteral("large.zip"));
    ASSERT_TRUE(qvtest::writeZip(zip, {{QStringLiteral("vavarod.iru"), db}}));
    qv::dm().ibquorin.close();
    const QByteArray before = qvtest::fileHash(dbfile);
    std::vector<std::string> points;
    qv::StagedRestoreRequest rq;
    rq.source = zip;
    rq.company = QStringLiteral("ABC");
    rq.workingFile = dbfile;
    rq.ourVersion = qv::upgrade::kCurrentVersion;
    // Each step the restore reaches is noted by name. The list has to stay empty, as even the
    // first step, "staged", would mean that the entry had been written out.
    rq.checkpoint = [&](const char* at) { points.emplace_back(at); };
    const qv::BackupOutcome out = qv::restoreStaged(rq);
    // Put back straight after the call, because a bound of 1 MB would also refuse an ordinary
    // backup of this company.
    qv::setSetting(QStringLiteral("Backup/LargestDatabaseMB"), QVariant());
    EXPECT_FALSE(out.ok);
    // Rounded to whole megabytes as in the message: a database of 2936013 bytes is 2.8 MB and
    // reads as 3.
    const QString size = QString::number(double(db.size()) / (1024.0 * 1024.0), 'f', 0);
    EXPECT_TRUE(out.error.startsWith(QStringLiteral("The backup's database (%1 MB) is larger than a restore takes (1 MB)").arg(size)))
        << out.error.toStdString();
    EXPECT_TRUE(points.empty()) << "nothing was staged";
    EXPECT_EQ(qvtest::fileHash(dbfile), before);
    EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
    qv::dm().ibquorin.open();
    EXPECT_EQ(markers(), 3);
}

// An entry under the size bound that is no database of this engine is refused on its first bytes
// (the header page's type, page size and on-disk structure), before the rest is written out and
// before the validation tool is started; a copied-out file likewise. The working file stays.
TEST_F(RestoreTest, AnEntryThatIsNoDatabaseIsRefusedOnItsHeader)
{
    addMarkers(1, 3);
    const QByteArray db = databaseOf(backupNow());
    addMarkers(4, 5);
    // The changed entries below depend on the layout of the header page. This confirms that the
    // unchanged database begins with the header's page type, 1.
    ASSERT_EQ(db.at(0), char(1));
    // Gives a copy of the database with the bytes from `at` onwards replaced; the database itself
    // stays as it is for the next case. The numbers are stored low byte first, so {0x34, 0x12} at
    // 16 makes a page size of 0x1234, or 4660, which is not a power of two.
    const auto changed = [&](int at, std::initializer_list<int> bytes) {
        QByteArray b = db;
        for (int v : bytes) b[at++] = char(v);
        return b;
    };
    const QString refused = QStringLiteral("The backup's database is not a database of this program's engine (Firebird 3, on-disk structure 12)");
    // The messages are compared whole here. At offset 18, {0x0d, 0x80} reads as 0x800d: the high
    // bit marks a Firebird structure and the rest is 13, which the message names. {0x0c, 0x00} has
    // the right number, 12, but lacks that bit and is refused without a number.
    const struct {
        const char* what;
        QByteArray entry;
        QString says;
    } cases[] = {
        {"32 MB of zeros", QByteArray(32 * 1024 * 1024, '\0'), refused},
        {"a text file", QByteArray("vavarod.iru\r\n"), refused},
        {"no bytes", QByteArray(), refused},
        {"a data page where the header belongs", changed(0, {5}), refused},
        {"a page size the engine never writes", changed(16, {0x34, 0x12}), refused},
        {"another engine's structure", changed(18, {0x0d, 0x80}), refused + QStringLiteral(" (its structure is 13)")},
        {"no Firebird structure", changed(18, {0x0c, 0x00}), refused},
    };
    const QString zip = root.file(QStringLiteral("nodb.zip"));
    const QString copy = root.file(QStringLiteral("nodb.fdb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(qvtest::writeZip(zip, {{QStringLiteral("vavarod.iru"), c.entry}}));
        {
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.entry);
        }
        qv::dm().ibquorin.close();
        const QByteArray before = qvtest::fileHash(dbfile);
        // The same bytes are offered once inside a zip and once as a plain file. Both kinds must
        // give the same message and leave nothing behind, so the header check cannot be tied to
        // reading zips.
        for (const auto& [kind, source] : {std::pair{qv::RestoreKind::Zip, zip}, std::pair{qv::RestoreKind::DatabaseCopy, copy}}) {
            std::vector<std::string> points;
            qv::StagedRestoreRequest rq;
            rq.kind = kind;
            rq.source = source;
            rq.company = QStringLiteral("ABC");
            rq.workingFile = dbfile;
            rq.ourVersion = qv::upgrade::kCurrentVersion;
            rq.gfix = root.file(QStringLiteral("no-such-gfix"));   // reached, it would fail otherwise
            rq.checkpoint = [&](const char* at) { points.emplace_back(at); };
            const qv::BackupOutcome out = qv::restoreStaged(rq);
            EXPECT_FALSE(out.ok);
            EXPECT_EQ(out.error, c.says + QStringLiteral(": the backup file is damaged or not a backup of this program"));
            EXPECT_TRUE(points.empty()) << "nothing was staged";
            EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
            EXPECT_EQ(qvtest::fileHash(dbfile), before);
        }
        qv::dm().ibquorin.open();
        EXPECT_EQ(markers(), 5);
    }
    // The untouched database passes the same check and is restored.
    ASSERT_TRUE(qvtest::writeZip(zip, {{QStringLiteral("vavarod.iru"), db}}));
    dialogs->clear();
    EXPECT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(markers(), 3);
}

// Another window of this program with the company open: its later commits would go into the file
// the restore keeps aside, so the restore refuses, the working file as it was; once that window
// has closed the company, the restore goes.
TEST_F(RestoreTest, ARestoreWhileAnotherConnectionHasTheCompanyOpenIsRefused)
{
    addMarkers(1, 5);
    const QString zip = backupNow();
    addMarkers(6, 8);
    // Held by pointer so that the test can close and destroy it halfway. Its own connection name
    // makes it a second connection to the same file, as another window would have.
    auto other = std::make_unique<qv::Database>(qvtest::uniqueConnectionName(QStringLiteral("otherwindow")));
    other->setDatabaseName(dbfile);
    other->useAdminCredentials();
    other->open();
    ASSERT_EQ(other->scalar(QStringLiteral("select count(*) from QVUSAGE")).toInt(), 8);
    // Ends the transaction the count began. The other window then has nothing pending, and its
    // open connection alone has to cause the refusal.
    other->commit();
    qv::dm().ibquorin.close();
    const QByteArray before = qvtest::fileHash(dbfile);
    qv::dm().ibquorin.open();
    dialogs->clear();
    EXPECT_FALSE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(dialogs->texts().first().contains(QStringLiteral("The company is in use"))) << dialogs->texts().first().toStdString();
    EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
    EXPECT_FALSE(QFileInfo::exists(qv::keptFileOf(dbfile)));
    // The other window's work still reaches the company.
    other->exec(QStringLiteral("insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR) values ('ABC', 9, 2025)"));
    other->commit();
    EXPECT_EQ(markers(), 9);
    other->close();
    other.reset();
    qv::dm().ibquorin.close();
    EXPECT_NE(qvtest::fileHash(dbfile), before) << "the ninth marker is in the company's own file";
    qv::dm().ibquorin.open();
    dialogs->clear();
    // The same zip is accepted once the other connection has gone, so the refusal did not come
    // from the backup. The count returns from 9 to 5.
    ASSERT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(markers(), 5);
}

// The child of the next test: another program on this computer that opens the company, says so
// in a file and keeps the company open until the parent tells it to close it.
TEST_F(RestoreTest, OtherProgramHoldingTheCompany)
{
    const QByteArray job = qgetenv("QV_RESTORE_HOLD");
    if (job.isEmpty())
        GTEST_SKIP() << "run by ARestoreWhileAnotherProgramHasTheCompanyOpenIsRefused";
    const QList<QByteArray> parts = job.split('|');   // working file | ready file | release file
    qv::dm().ibquorin.close();
    qv::Database db(qvtest::uniqueConnectionName(QStringLiteral("holder")));
    db.setDatabaseName(QString::fromLocal8Bit(parts.value(0)));
    db.useAdminCredentials();
    db.open();
    // A query that has been answered proves that the company is really open before the ready file
    // says so.
    db.scalar(QStringLiteral("select count(*) from QVUSAGE"));
    // The file's existence is the signal and its content does not matter. It must be made after
    // the open, as the parent starts its restore as soon as it sees it.
    QFile ready(QString::fromLocal8Bit(parts.value(1)));
    ASSERT_TRUE(ready.open(QIODevice::WriteOnly));
    ready.close();
    QElapsedTimer waited;
    waited.start();
    // The wait ends after two minutes even without the release file, so a child whose parent has
    // gone does not hold the database for good.
    while (!QFileInfo::exists(QString::fromLocal8Bit(parts.value(2))) && waited.elapsed() < 120000)
        QThread::msleep(20);
    db.exec(QStringLiteral("insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR) values ('ABC', 99, 2025)"));
    db.commit();
    db.close();
}

TEST_F(RestoreTest, ARestoreWhileAnotherProgramHasTheCompanyOpenIsRefused)
{
    addMarkers(1, 4);
    const QString zip = backupNow();
    addMarkers(5, 6);
    qv::dm().ibquorin.close();
    const QString ready = root.file(QStringLiteral("holder.ready")), release = root.file(QStringLiteral("holder.release"));
    QProcess holder;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The variable turns the otherwise skipped test into the holder, and the filter below limits
    // the child to that one test. The order of the three paths must match the order in which the
    // child takes them apart.
    env.insert(QStringLiteral("QV_RESTORE_HOLD"), dbfile + QLatin1Char('|') + ready + QLatin1Char('|') + release);
    holder.setProcessEnvironment(env);
    holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child's gtest report is thrown away so that it does not mix with this run's own. Its
    // error output still comes through.
    holder.setStandardOutputFile(QProcess::nullDevice());
    holder.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=RestoreTest.OtherProgramHoldingTheCompany")});
    ASSERT_TRUE(holder.waitForStarted());
    QElapsedTimer waited;
    waited.start();
    // Besides the ready file and the time limit, an early end of the child stops the loop, so a
    // child that failed to start its work does not cost the full minute.
    while (!QFileInfo::exists(ready) && waited.elapsed() < 60000 && holder.state() == QProcess::Running)
        QThread::msleep(20);
    ASSERT_TRUE(QFileInfo::exists(ready)) << "the other program opened the company";

    dialogs->clear();
    EXPECT_FALSE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip));
    ASSERT_FALSE(dialogs->texts().isEmpty());
    EXPECT_TRUE(dialogs->texts().first().contains(QStringLiteral("The company is in use"))) << dialogs->texts().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(qv::keptFileOf(dbfile)));
    EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));

    // The other program's commit after the refused restore is in the company's file.
    qv::dm().ibquorin.close();
    // Opening creates the empty file and the temporary object closes it at once. Its existence
    // tells the other program to add its marker and close.
    QFile(release).open(QIODevice::WriteOnly);
    ASSERT_TRUE(holder.waitForFinished(60000));
    EXPECT_EQ(holder.exitCode(), 0);
    // 4 markers before the backup, 2 after it and the one the other program added on its release
    // make 7.
    EXPECT_EQ(markersIn(dbfile), 7);
    qv::dm().ibquorin.open();
    ASSERT_TRUE(qv::restoreCompanyDatabase(qv::RestoreKind::Zip, zip)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(markers(), 4);
}

} // namespace
