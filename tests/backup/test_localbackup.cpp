// The zip backups: Firebird's own copy, verified before it replaces the old zip; the stamp; the
// unattended log backups; failures that keep the old zip and the stamp.
#include "backup/localbackup.h"
#include "backupfixture.h"

#include "db/fixcorruption.h"
#include "platform/process.h"

#include "support/childrun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <sys/stat.h>

using qvtest::CompanyFixture;
using qv::ctx;

namespace {

class BackupTest : public CompanyFixture {
protected:
    // A screen backup (mode "N") into `into`, the screen's default folder being `shownDefault`.
    bool screenBackup(const QString& into, const QString& shownDefault = QString())
    {
        qv::BackupVars& v = qv::backupvars();
        v.defaultfolder = shownDefault;
        v.zipfolder = into;
        v.outfilename = QStringLiteral("ABC quorinm");
        ctx().backupmode = QStringLiteral("N");
        return qv::a24newzip();
    }
    // The one entry of a zip, extracted into `dir`; its name and method through the out arguments.
    static QString extractOnly(const QString& zipFile, const QString& dir, QString& name, int& method, int& entries)
    {
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!za)
            return {};
        entries = int(zip_get_num_entries(za, 0));
        zip_stat_t st;
        zip_stat_index(za, 0, 0, &st);
        name = QString::fromUtf8(st.name);
        method = st.comp_method;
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
};

TEST_F(BackupTest, TheZipsEntryOpensPassesValidationAndHoldsEveryCommittedRow)
{
    addMarkers(1, 40);
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    ASSERT_TRUE(screenBackup(into));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    const QString zip = qv::joinPath(into, QStringLiteral("ABC quorinm.zip"));
    QTemporaryDir out;
    QString name;
    int method = -1, entries = 0;
    const QString db = extractOnly(zip, out.path(), name, method, entries);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(name, QStringLiteral("vavarod.iru"));
    EXPECT_EQ(method, ZIP_CM_DEFLATE);
    const qv::FixResult check = qv::f01FixDatabase(db, {QString(), QString(), QString(), 600000, 0});
    EXPECT_EQ(check.outcome, qv::FixOutcome::Clean) << check.lastOutput.toStdString();
    EXPECT_EQ(markersIn(db), 40);
    // Nothing but the zip lands in the destination: no database copy, no part file.
    EXPECT_EQ(QDir(into).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ABC quorinm.zip")});
    EXPECT_EQ(dialogs->last(), QStringLiteral("Zip Backup Created in ") + into);
}

TEST_F(BackupTest, TheStampIsCommittedWithTheBackupsTimeAndFolderKind)
{
    struct Case {
        const char* p87;
        const char* p88;
        bool intoDefault;
        const char* stamp;
    } cases[] = {
        {"N", "N", true, "2503BG"}, {"Y", "N", true, "2503AG"}, {"Y", "Y", true, "2503UP"}, {"Y", "Y", false, "2503OT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        ctx().p7flag87 = QString::fromLatin1(c.p87);
        ctx().p7flag88 = QString::fromLatin1(c.p88);
        const QString def = root.file(QStringLiteral("default"));
        const QString other = root.file(QStringLiteral("other"));
        QDir().mkpath(def);
        QDir().mkpath(other);
        const QTime before = QTime::currentTime().addSecs(-1);
        // The default folder named through a link is still the default folder.
        QFile::remove(root.file(QStringLiteral("deflink")));
        QFile::link(def, root.file(QStringLiteral("deflink")));
        ASSERT_TRUE(screenBackup(c.intoDefault ? root.file(QStringLiteral("deflink")) : other, def));
        // Read back on a connection of its own: the stamp is committed.
        qv::dm().ibquorin.close();
        qv::Database other2(qvtest::uniqueConnectionName(QStringLiteral("stamp")));
        other2.setDatabaseName(dbfile);
        other2.useAdminCredentials();
        other2.open();
        EXPECT_EQ(other2.scalar(QStringLiteral("select Q1BACKFOLDER from QVQUEST")).toString().trimmed(), QString::fromLatin1(c.stamp));
        EXPECT_EQ(other2.scalar(QStringLiteral("select Q1BACKCOUNT from QVQUEST")).toInt(), 0);
        EXPECT_EQ(other2.scalar(QStringLiteral("select Q1BACKDATE from QVQUEST")).toString().trimmed(), QStringLiteral("12/04/2025"));
        const QTime at = QTime::fromString(other2.scalar(QStringLiteral("select Q1BACKTIME from QVQUEST")).toString().trimmed(),
                                           QStringLiteral("hh:mm:ss"));
        EXPECT_TRUE(at.isValid() && at >= before && at <= QTime::currentTime());
        other2.close();
        qv::dm().ibquorin.open();
    }
}

TEST_F(BackupTest, LogBackupsGoToTheBackupFolderUnderTheirNamesWithoutTheMessage)
{
    addMarkers(1, 5);
    ASSERT_TRUE(qv::d17logbackup());
    ASSERT_TRUE(qv::d18brelcovelogbackup());
    const QString backupFolder = ctx().backupfolder;
    EXPECT_TRUE(QFile::exists(qv::joinPath(backupFolder, QStringLiteral("ABC quorinm325 After 1204.zip"))));
    EXPECT_TRUE(QFile::exists(qv::joinPath(backupFolder, QStringLiteral("ABC quorinm325 Sent to BLV 1204.zip"))));
    // The backup for the maker is the one the e-mail screen attaches.
    EXPECT_EQ(qv::backupvars().lastzip, qv::joinPath(backupFolder, QStringLiteral("ABC quorinm325 Sent to BLV 1204.zip")));
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stamp(), QStringLiteral("2503OT"));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
}

TEST_F(BackupTest, AnotherCompanysFolderAsDestinationKeepsItsDatabase)
{
    const QString xyz = qv::joinPath(qv::filesFolder(), QStringLiteral("XYZ"));
    QDir().mkpath(xyz);
    const QString theirs = qv::joinPath(xyz, QStringLiteral("vavarod.iru"));
    ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), theirs));
    const QByteArray before = qvtest::fileHash(theirs);
    ASSERT_TRUE(screenBackup(xyz));
    EXPECT_EQ(qvtest::fileHash(theirs), before);
    EXPECT_TRUE(QFile::exists(qv::joinPath(xyz, QStringLiteral("ABC quorinm.zip"))));
}

TEST_F(BackupTest, AFailedBackupKeepsTheOldZipAndTheStampAndIsReported)
{
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    const QString zip = qv::joinPath(into, QStringLiteral("ABC quorinm.zip"));
    const QString part = zip + QStringLiteral(".part");
    // A gbak that is killed as it starts, and one killed part-way through its copy.
    const QString killedAtOnce = root.file(QStringLiteral("gbak-killed"));
    const QString killedLater = root.file(QStringLiteral("gbak-killed-later"));
    auto script = [](const QString& file, const QByteArray& body) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\n" + body);
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    script(killedAtOnce, "kill -9 $$\n");
    script(killedLater, "case \"$1\" in -c) /usr/bin/gbak \"$@\" & p=$!; kill -9 $p; wait $p; exit $? ;; esac\n"
                        "exec /usr/bin/gbak \"$@\"\n");
    struct Case {
        const char* what;
        std::function<void()> arrange;
    } cases[] = {
        {"gbak killed", [&] { qv::setSetting(QStringLiteral("Tools/gbak"), killedAtOnce); }},
        {"gbak's restore killed", [&] { qv::setSetting(QStringLiteral("Tools/gbak"), killedLater); }},
        {"zip cannot be written",
         [&] {
             // The part's name is taken by a folder that cannot be removed.
             QDir().mkpath(part);
             QFile f(QDir(part).filePath(QStringLiteral("x")));
             f.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        qv::setSetting(QStringLiteral("Tools/gbak"), QString());
        QDir(part).removeRecursively();
        ASSERT_TRUE(screenBackup(into));
        const QByteArray oldZip = qvtest::fileHash(zip);
        sql(QStringLiteral("update QVQUEST set Q1BACKFOLDER = '9999XX', Q1BACKCOUNT = 4"));
        addMarkers(100, 101);
        dialogs->clear();
        c.arrange();
        EXPECT_FALSE(screenBackup(into));
        EXPECT_EQ(qvtest::fileHash(zip), oldZip);
        EXPECT_EQ(stamp(), QStringLiteral("9999XX"));
        EXPECT_EQ(value(QStringLiteral("select Q1BACKCOUNT from QVQUEST")).toInt(), 4);
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("The backup was not made, the earlier backup is kept: ")))
            << dialogs->last().toStdString();
        EXPECT_FALSE(dialogs->last().contains(qv::dbAdminPassword()));
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        sql(QStringLiteral("delete from QVUSAGE"));
    }
    // The next backup works and leaves no part file behind, even one a killed run left.
    QDir(part).removeRecursively();
    qv::setSetting(QStringLiteral("Tools/gbak"), QString());
    QFile stale(part);
    stale.open(QIODevice::WriteOnly);
    stale.write("half a zip");
    stale.close();
    ASSERT_TRUE(screenBackup(into));
    EXPECT_FALSE(QFileInfo::exists(part));
}

// A stopped backup's gbak still at work holds the company's file: the next backup is refused in one
// message that names that process, the old zip and the stamp kept; once it has ended the backup goes.
TEST_F(BackupTest, ABackupMeetingALeftGbakNamesThatProcess)
{
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    const QString zip = qv::joinPath(into, QStringLiteral("ABC quorinm.zip"));
    ASSERT_TRUE(screenBackup(into));
    const QByteArray oldZip = qvtest::fileHash(zip);
    const QString stampBefore = stamp();
    const QString gbak = qv::findGbak();
    ASSERT_FALSE(gbak.isEmpty());
    // Its copy goes into a pipe nobody reads: once the pipe is full it waits there, the database open.
    const QString pipe = root.file(QStringLiteral("unread.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    qv::dm().ibquorin.close();
    QProcess left;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), qv::dbAdminUser());
    env.insert(QStringLiteral("ISC_PASSWORD"), qv::dbAdminPassword());
    left.setProcessEnvironment(env);
    left.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" -b -g \"$1\" stdout 1<>\"$2\""), gbak, dbfile, pipe});
    ASSERT_TRUE(left.waitForStarted());
    const auto holds = [&] {
        for (const qv::FileHolder& h : qv::processesHoldingFile(dbfile))
            if (h.pid == left.processId()) return h.program == QLatin1String("gbak");
        return false;
    };
    while (!holds() && left.state() == QProcess::Running) left.waitForFinished(50);
    ASSERT_TRUE(holds()) << "gbak ended: " << left.readAllStandardError().toStdString();
    EXPECT_THROW(qv::dm().ibquorin.open(), qv::DbError) << "the file is gbak's";
    dialogs->clear();
    EXPECT_FALSE(screenBackup(into));
    ASSERT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('\n').toStdString();
    const QString named = QStringLiteral("gbak (process %1)").arg(left.processId());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("The backup was not made, the earlier backup is kept: The company is in use: "
                                                          "the database tool ") + named))
        << dialogs->last().toStdString();
    EXPECT_FALSE(dialogs->last().contains(QStringLiteral("another Quorin program"))) << dialogs->last().toStdString();
    EXPECT_EQ(qvtest::fileHash(zip), oldZip);

    ::kill(pid_t(left.processId()), SIGKILL);
    left.waitForFinished();
    qv::dm().ibquorin.open();
    EXPECT_EQ(stamp(), stampBefore);
    dialogs->clear();
    EXPECT_TRUE(screenBackup(into)) << dialogs->texts().join('\n').toStdString();
}

// The log step's backup: the database is opened again whatever breaks the zip on its way (here
// a failure thrown part-way), the failure is reported and never followed by a success.
TEST_F(BackupTest, ALogBackupThatBreaksReopensTheDatabaseAndIsReported)
{
    const QString pdffolder = ctx().pdffolder = root.file(QStringLiteral("pdf"));
    for (const char* point : {"copied", "zipped", "verified"}) {
        SCOPED_TRACE(point);
        dialogs->clear();
        sql(QStringLiteral("update QVQUEST set Q1BACKFOLDER = '9999XX'"));
        qv::backupvars().checkpoint = [point](const char* at) {
            if (std::string(at) == point)
                throw std::runtime_error("the disk went away");
        };
        EXPECT_FALSE(qv::d17logbackup());
        qv::backupvars().checkpoint = {};
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        ASSERT_EQ(dialogs->texts().size(), 1);
        EXPECT_EQ(dialogs->last(), QStringLiteral("The backup was not made, the earlier backup is kept: the disk went away"));
        EXPECT_FALSE(QFile::exists(qv::joinPath(ctx().backupfolder, QStringLiteral("ABC quorinm325 After 1204.zip"))));
        EXPECT_EQ(stamp(), QStringLiteral("9999XX"));
        EXPECT_EQ(ctx().pdffolder, pdffolder);
    }
    // The next one is made.
    dialogs->clear();
    EXPECT_TRUE(qv::d17logbackup());
    EXPECT_TRUE(QFile::exists(qv::joinPath(ctx().backupfolder, QStringLiteral("ABC quorinm325 After 1204.zip"))));
    EXPECT_TRUE(dialogs->texts().isEmpty());
}

// The child of the next test: a screen backup of the parent's company into the parent's folder,
// killed at the point the parent names.
TEST_F(BackupTest, KilledBackupChild)
{
    const QByteArray job = qgetenv("QV_BACKUP_KILL");
    if (job.isEmpty())
        GTEST_SKIP() << "run by ABackupKilledPartWayLeavesItsCopyInTheCompanysFolderAndTheNextRemovesIt";
    const QList<QByteArray> parts = job.split('|');   // point | working file | zip folder
    const QByteArray point = parts.value(0);
    qv::dm().ibquorin.close();
    ctx().dbfile = QString::fromLocal8Bit(parts.value(1));
    ctx().dbfolder = QFileInfo(ctx().dbfile).absolutePath();
    qv::dm().ibquorin.setDatabaseName(ctx().dbfile);
    qv::dm().ibquorin.open();
    qv::backupvars().checkpoint = [point](const char* at) {
        if (point == at)
            ::raise(SIGKILL);
    };
    screenBackup(QString::fromLocal8Bit(parts.value(2)));
}

// A backup killed part way: its copy of the company's whole database is under the company's own
// folder, private to the user (the folder 0700, the copy 0600), never in the shared temporary
// folder; the next backup removes it, and the file libzip leaves beside a part zip when it is
// stopped while writing.
TEST_F(BackupTest, ABackupKilledPartWayLeavesItsCopyInTheCompanysFolderAndTheNextRemovesIt)
{
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    const QString zip = qv::joinPath(into, QStringLiteral("ABC quorinm.zip"));
    addMarkers(1, 4);
    qv::dm().ibquorin.close();
    const int status = qvtest::runChildTest("BackupTest.KilledBackupChild", "QV_BACKUP_KILL",
                                            "restored|" + QFile::encodeName(dbfile) + '|' + QFile::encodeName(into));
    ASSERT_TRUE(qvtest::killedBySigkill(status)) << status;
    const QFileInfoList left = QDir(folder).entryInfoList({QStringLiteral(".quorin-backup-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    ASSERT_EQ(left.size(), 1) << "the killed backup's work folder is beside the database";
    const QString copy = QDir(left.first().absoluteFilePath()).filePath(QStringLiteral("vavarod.iru"));
    ASSERT_TRUE(QFileInfo::exists(copy));
    struct stat sf {}, sc {};
    ASSERT_EQ(::stat(QFile::encodeName(left.first().absoluteFilePath()).constData(), &sf), 0);
    ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &sc), 0);
    EXPECT_EQ(sf.st_mode & 0777, 0700u);
    EXPECT_EQ(sc.st_mode & 0777, 0600u);
    // The partial zip libzip writes beside its target is renamed only at its end: no point of
    // the run stops inside it, so the one a killed write leaves is made here.
    const QString libzipTemp = zip + QStringLiteral(".part.Ab12Cd");
    QFile partial(libzipTemp);
    ASSERT_TRUE(partial.open(QIODevice::WriteOnly));
    partial.write("PK half");
    partial.close();
    const QString unrelated = zip + QStringLiteral(".part.notes.txt");
    QFile(unrelated).open(QIODevice::WriteOnly);
    // What a backup of an earlier version, stopped part way, left in the temporary folder (made
    // here: no run of this version writes there).
    const QString oldLeftover = QDir::temp().filePath(QStringLiteral("quorin-backup-Zx81Qa"));
    ASSERT_TRUE(QDir().mkpath(oldLeftover));
    QFile oldCopy(QDir(oldLeftover).filePath(QStringLiteral("vavarod.iru")));
    ASSERT_TRUE(oldCopy.open(QIODevice::WriteOnly));
    oldCopy.write("a whole company");
    oldCopy.close();

    qv::dm().ibquorin.open();
    dialogs->clear();
    ASSERT_TRUE(screenBackup(into)) << dialogs->texts().join('\n').toStdString();
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral(".quorin-backup-*")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(libzipTemp));
    EXPECT_TRUE(QFileInfo::exists(unrelated)) << "only libzip's own temporary names are removed";
    EXPECT_FALSE(QFileInfo::exists(oldLeftover));
    EXPECT_TRUE(QDir::temp().entryList({QStringLiteral("quorin-backup-*")}, QDir::Dirs).isEmpty());
    QString name;
    int method = 0, entries = 0;
    QTemporaryDir out;
    const QString extracted = extractOnly(zip, out.path(), name, method, entries);
    EXPECT_EQ(markersIn(extracted), 4);
}

} // namespace
