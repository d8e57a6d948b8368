#include "backup/backupfiles.h"

#include "db/database.h"
#include "db/fixcorruption.h"
#include "platform/process.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <atomic>
#include <utility>
#include <memory>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace qv {

namespace {

const QString kEntry = QStringLiteral("vavarod.iru");

void pass(const BackupCheckpoint& checkpoint, const char* point)
{
    if (checkpoint)
        checkpoint(point);
}

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Forces a file's (or a folder's) contents to the disk.
bool syncPath(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool syncFolderOf(const QString& file) { return syncPath(QFileInfo(file).absolutePath()); }

// Removes a file that may be left from an earlier run; false when it is there and stays.
bool removeStale(const QString& file)
{
    QFileInfo fi(file);
    if (!fi.exists() && !fi.isSymLink())
        return true;
    return QFile::remove(file);
}

// The work folder of a backup: ".quorin-backup-XXXXXX" (hidden) beside the company's database (a company
// on a server: beside the zip), private to the user (0700, the copy in it 0600), with the file
// "busy" locked while the backup runs. A folder of an earlier backup that was stopped part way
// (no process holds its lock) is removed by the next backup, and so is the temporary file libzip
// leaves beside a part zip ("<zip>.part.XXXXXX") when it is stopped while writing.
const QString kWorkPrefix = QStringLiteral(".quorin-backup-");
const QString kBusyFile = QStringLiteral("busy");

QString workFolderOf(const VerifiedZipRequest& rq)
{
    return isServerDatabase(rq.database) ? QFileInfo(rq.zipFile).absolutePath() : QFileInfo(rq.database).absolutePath();
}

// Opens and locks the busy file of a work folder: the descriptor (kept open while the backup
// runs), or -1 when another process holds the lock (or it cannot be made).
int lockBusyFile(const QString& folder, bool create)
{
    const QByteArray name = QFile::encodeName(QDir(folder).filePath(kBusyFile));
    const int fd = ::open(name.constData(), create ? (O_RDWR | O_CREAT | O_CLOEXEC) : (O_RDWR | O_CLOEXEC), 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void removeLeftovers(const QString& workParent, const QString& zipFile)
{
    QFileInfoList folders =
        QDir(workParent).entryInfoList({kWorkPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // Backups of earlier versions of the program made their copy in the temporary folder, and
    // one stopped part way left it there.
    folders += QDir::temp().entryInfoList({QStringLiteral("quorin-backup-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : folders) {
        if (fi.isSymLink())
            continue;
        const bool hasBusy = QFileInfo::exists(QDir(fi.absoluteFilePath()).filePath(kBusyFile));
        const int fd = hasBusy ? lockBusyFile(fi.absoluteFilePath(), false) : -2;
        if (fd == -1)
            continue;   // a backup in progress
        QDir(fi.absoluteFilePath()).removeRecursively();
        if (fd >= 0)
            ::close(fd);
    }
    const QFileInfo zip(zipFile);
    const QString partName = zip.fileName() + QStringLiteral(".part.");
    for (const QFileInfo& fi : QDir(zip.absolutePath()).entryInfoList(QDir::Files | QDir::Hidden)) {
        const QString n = fi.fileName();
        if (n.startsWith(partName) && n.size() == partName.size() + 6)
            QFile::remove(fi.absoluteFilePath());
    }
}

// A backup's work folder: made private and locked in the constructor, removed with its contents
// in the destructor (on every way out).
class WorkFolder {
public:
    explicit WorkFolder(const QString& parent)
    {
        QByteArray tmpl = QFile::encodeName(QDir(parent).filePath(kWorkPrefix + QStringLiteral("XXXXXX")));
        if (::mkdtemp(tmpl.data()) == nullptr) {
            error_ = systemError();
            return;
        }
        path_ = QFile::decodeName(tmpl);
        ::chmod(tmpl.constData(), 0700);
        busy_ = lockBusyFile(path_, true);
        if (busy_ < 0) {
            error_ = QStringLiteral("its lock cannot be taken");
            QDir(path_).removeRecursively();
            path_.clear();
        }
    }
    ~WorkFolder()
    {
        if (!path_.isEmpty())
            QDir(path_).removeRecursively();
        if (busy_ >= 0)
            ::close(busy_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool isValid() const { return !path_.isEmpty(); }
    QString errorString() const { return error_; }
    QString filePath(const QString& name) const { return QDir(path_).filePath(name); }

private:
    QString path_, error_;
    int busy_ = -1;
};

// Size and CRC-32 of a file's bytes.
bool measure(const QString& file, quint64& size, quint32& crc)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    uLong c = crc32(0L, Z_NULL, 0);
    size = 0;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = f.read(buf.data(), buf.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        c = crc32(c, reinterpret_cast<const Bytef*>(buf.constData()), uInt(got));
        size += quint64(got);
    }
    crc = quint32(c);
    return true;
}

struct ToolRun {
    bool ok = false;
    QString output;
    QString failure;
};

ToolRun toolRun(const ProcessResult& r, const QString& name, int timeoutMs)
{
    ToolRun t;
    t.output = QString::fromLocal8Bit(r.output + r.errors).trimmed();
    if (!r.started)
        t.failure = name + QStringLiteral(" could not be started");
    else if (r.timedOut)
        t.failure = name + QStringLiteral(" did not finish within %1 seconds and was stopped").arg(timeoutMs / 1000);
    else if (r.exitCode != 0)
        t.failure = name + QStringLiteral(" ended with status %1: %2").arg(r.exitCode).arg(t.output);
    else
        t.ok = true;
    return t;
}

ToolRun runTool(const QString& tool, const QString& name, const QStringList& args, const QString& user,
                const QString& password, int timeoutMs)
{
    ProcessOptions po;
    po.timeoutMs = timeoutMs;
    po.environment.insert(QStringLiteral("ISC_USER"), user);
    po.environment.insert(QStringLiteral("ISC_PASSWORD"), password);
    return toolRun(runProcess(tool, args, po), name, timeoutMs);
}

QString oneConnectionName()
{
    static std::atomic<int> n{0};
    return QStringLiteral("backupcheck-%1").arg(++n);
}

// Opens a database file and reads whether it holds the company's row and its version.
bool readCompanyRow(const QString& file, const QString& company, const QString& user, const QString& password,
                    bool& holdsRow, int& version, QString& error)
{
    try {
        Database db(oneConnectionName());
        db.setDatabaseName(file);
        db.setCredentials(user, password);
        db.open();
        holdsRow = db.scalar(QStringLiteral("select count(*) from QVCOMPANY where upper(C2COMP) = upper(?)"), {company})
                       .toInt() > 0;
        version = 0;
        if (db.tableExists(QStringLiteral("DBVER")))
            version = db.scalar(QStringLiteral("select max(DBVER_VERSION) from DBVER")).toInt();
        db.close();
        return true;
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
}

// The largest database a restore takes from a zip, in megabytes (the setting
// "Backup/LargestDatabaseMB", 16384 by default): a larger entry is a damaged or hostile file.
qint64 largestRestoredDatabase()
{
    bool ok = false;
    const qint64 mb = setting(QStringLiteral("Backup/LargestDatabaseMB"), 16384).toLongLong(&ok);
    return (ok && mb > 0 ? mb : 16384) * 1024 * 1024;
}

// Why the database entry of a zip is not extracted into `folder` at all ("" when it may be): its
// size, as the zip declares it, above the largest a restore takes or above the free space of the
// disk (with room to spare for the engine's work).
QString entryBeyondBound(const zip_stat_t& st, const QString& folder)
{
    if ((st.valid & ZIP_STAT_SIZE) == 0)
        return QStringLiteral("The backup file is damaged: it does not say how large its database is");
    const auto mb = [](quint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 0); };
    const qint64 largest = largestRestoredDatabase();
    if (st.size > quint64(largest))
        return QStringLiteral("The backup's database (%1 MB) is larger than a restore takes (%2 MB): the backup file is damaged or "
                              "not a backup of this program")
            .arg(mb(st.size), mb(quint64(largest)));
    const QStorageInfo disk(folder);
    const qint64 spare = 64LL * 1024 * 1024;
    if (disk.isValid() && disk.bytesAvailable() >= 0 && st.size + quint64(spare) > quint64(disk.bytesAvailable()))
        return QStringLiteral("There is not room on the disk for the backup's database (%1 MB, %2 MB free in %3)")
            .arg(mb(st.size), mb(quint64(disk.bytesAvailable())), folder);
    return {};
}

// The first bytes of a database file of this engine: the header page, whose page header begins
// with the page type (1, the header page), followed at byte 16 by the page size and the on-disk
// structure version (little-endian; the high bit marks Firebird's own structures, 12 is that of
// Firebird 3). Enough to refuse a file that is no database before a byte more of it is written.
constexpr int kHeaderBytes = 20;

QString notADatabase(const QByteArray& head)
{
    const auto refused = [](const QString& found) {
        return QStringLiteral("The backup's database is not a database of this program's engine (Firebird 3, on-disk structure 12)") + found +
               QStringLiteral(": the backup file is damaged or not a backup of this program");
    };
    if (head.size() < kHeaderBytes)
        return refused({});
    const auto byte = [&](int i) { return uint(uchar(head.at(i))); };
    const uint pageSize = byte(16) | (byte(17) << 8);
    const uint ods = byte(18) | (byte(19) << 8);
    if (byte(0) != 1 || !(pageSize == 4096 || pageSize == 8192 || pageSize == 16384 || pageSize == 32768) || (ods & 0x8000u) == 0)
        return refused({});
    if ((ods & 0x7fffu) != 12)
        return refused(QStringLiteral(" (its structure is %1)").arg(ods & 0x7fffu));
    return {};
}

// Opens the working file on an attachment of our own and keeps it open in `guard`, when no other
// attachment has the file: another program on this computer (the file is then in use) or another
// connection of this program (the monitoring tables list it). Every commit such an attachment
// made later would go into the file kept aside, not into the restored company. Held through the
// swap, our attachment keeps any other from opening the file meanwhile.
bool holdWorkingFileAlone(const QString& file, const QString& user, const QString& password, std::unique_ptr<Database>& guard,
                          QString& error)
{
    auto db = std::make_unique<Database>(oneConnectionName());
    try {
        db->setDatabaseName(file);
        db->setCredentials(user, password);
        db->open();
        const int others = db->scalar(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> "
                                                     "CURRENT_CONNECTION and coalesce(MON$SYSTEM_FLAG, 0) = 0"))
                               .toInt();
        db->commit();
        if (others > 0) {
            error = QStringLiteral("The company is in use: another window or program has its database %1 open. Close the "
                                   "company there, then restore again.")
                        .arg(file);
            db->close();
            return false;
        }
    } catch (const DbError& e) {
        error = e.message();
        return false;
    }
    guard = std::move(db);
    return true;
}

// Reads an entry of an open archive whole into `out` (a file; empty: the bytes are only checked),
// checking its size and CRC. With `database`, the entry's first bytes must be a database's header
// (notADatabase) before anything is written.
bool extractEntry(zip_t* za, zip_int64_t index, const zip_stat_t& st, const QString& out, QString& error, bool database = false)
{
    zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(index), 0);
    if (!zf) {
        error = QStringLiteral("The backup file is damaged: ") + QString::fromLocal8Bit(zip_strerror(za));
        return false;
    }
    QByteArray buf(1 << 20, Qt::Uninitialized);
    // The head of the entry, read before the file is made.
    zip_int64_t held = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(zf, buf.data() + held, zip_uint64_t(buf.size() - held));
        if (got < 0) {
            error = QStringLiteral("The backup file is damaged: ") + QString::fromLocal8Bit(zip_file_strerror(zf));
            zip_fclose(zf);
            return false;
        }
        held += got;
        if (got == 0 || held >= kHeaderBytes)
            break;
    }
    if (database) {
        error = notADatabase(QByteArray::fromRawData(buf.constData(), int(held)));
        if (!error.isEmpty()) {
            zip_fclose(zf);
            return false;
        }
    }
    QFile f(out);
    const bool keep = !out.isEmpty();
    if (keep && !f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("Cannot write ") + out;
        zip_fclose(zf);
        return false;
    }
    uLong c = crc32(0L, Z_NULL, 0);
    quint64 total = 0;
    bool ok = true;
    for (;;) {
        const zip_int64_t got = held > 0 ? std::exchange(held, 0) : zip_fread(zf, buf.data(), zip_uint64_t(buf.size()));
        if (got < 0) {
            error = QStringLiteral("The backup file is damaged: ") + QString::fromLocal8Bit(zip_file_strerror(zf));
            ok = false;
            break;
        }
        if (got == 0)
            break;
        c = crc32(c, reinterpret_cast<const Bytef*>(buf.constData()), uInt(got));
        total += quint64(got);
        if ((st.valid & ZIP_STAT_SIZE) != 0 && total > st.size) {
            error = QStringLiteral("The backup file is damaged: its database is larger than the file says");
            ok = false;
            break;
        }
        if (keep && f.write(buf.constData(), got) != got) {
            error = QStringLiteral("Cannot write ") + out;
            ok = false;
            break;
        }
    }
    zip_fclose(zf);
    if (ok && ((st.valid & ZIP_STAT_SIZE) == 0 || total != st.size || (st.valid & ZIP_STAT_CRC) == 0 || quint32(c) != st.crc)) {
        error = QStringLiteral("The backup file is damaged: its database does not match its checksum");
        ok = false;
    }
    if (ok && keep && !f.flush()) {
        error = QStringLiteral("Cannot write ") + out;
        ok = false;
    }
    f.close();
    return ok;
}

QString zipOpenError(int code)
{
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return text;
}

// An entry name that climbs out of its folder or names a root.
bool leavesFolder(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (n.startsWith(QLatin1Char('/')) || (n.size() > 1 && n.at(1) == QLatin1Char(':')))
        return true;
    for (const QString& part : n.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return true;
    return false;
}

bool copyWhole(const QString& from, const QString& to, QString& error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open ") + from;
        return false;
    }
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = QStringLiteral("Cannot write ") + to;
        return false;
    }
    QByteArray buf(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buf.data(), buf.size());
        if (got < 0) {
            error = QStringLiteral("Cannot read ") + from;
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buf.constData(), got) != got) {
            error = QStringLiteral("Cannot write ") + to;
            return false;
        }
    }
    if (!out.flush()) {
        error = QStringLiteral("Cannot write ") + to;
        return false;
    }
    out.close();
    return syncPath(to) || (error = QStringLiteral("Cannot write ") + to, false);
}

} // namespace

QString findGbak()
{
    QStringList l;
    const QString configured = setting(QStringLiteral("Tools/gbak")).toString();
    if (!configured.isEmpty())
        l << configured;
    l << QStringLiteral("/usr/bin/gbak") << QStringLiteral("/opt/firebird/bin/gbak");
    for (const QString& c : l)
        if (QFileInfo(c).isExecutable())
            return c;
    return {};
}

bool isServerDatabase(const QString& name)
{
    QString host, path;
    Database::splitName(name, host, path);
    return !host.isEmpty();
}

QString serverRestoreText()
{
    return QStringLiteral("This company is opened through a Firebird server: its database is restored by the "
                          "server's administrator, not from this screen");
}

QString stagingFileOf(const QString& workingFile) { return workingFile + QStringLiteral(".restoring"); }
QString keptFileOf(const QString& workingFile) { return workingFile + QStringLiteral(".before-restore"); }

BackupOutcome writeVerifiedZip(const VerifiedZipRequest& rq)
{
    BackupOutcome out;
    const QString user = rq.user.isEmpty() ? dbAdminUser() : rq.user;
    const QString password = rq.password.isEmpty() ? dbAdminPassword() : rq.password;
    const QString gbak = rq.gbak.isEmpty() ? findGbak() : rq.gbak;
    if (gbak.isEmpty()) {
        out.error = QStringLiteral("The database backup tool (gbak) was not found");
        return out;
    }
    // A file another process holds (a stopped backup's gbak still at work, another window of
    // the program) is refused by name before gbak meets it with the engine's own text.
    if (!isServerDatabase(rq.database) && !processesHoldingFile(rq.database).empty()) {
        out.error = inUseElsewhereText(rq.database);
        return out;
    }
    const QString workParent = workFolderOf(rq);
    removeLeftovers(workParent, rq.zipFile);
    WorkFolder work(workParent);
    if (!work.isValid()) {
        out.error = QStringLiteral("Cannot make a work folder in ") + workParent + QStringLiteral(": ") + work.errorString();
        return out;
    }
    const QString copy = work.filePath(kEntry);

    // gbak's backup goes straight from its standard output into a second gbak that restores it
    // into the fresh file: both run at once and no backup file is written between them. The same
    // machine reads it back at once, so it is written in this machine's own (non-transportable)
    // format, which costs less to write and to read.
    ProcessOptions po;
    po.timeoutMs = rq.timeoutMs;
    po.environment.insert(QStringLiteral("ISC_USER"), user);
    po.environment.insert(QStringLiteral("ISC_PASSWORD"), password);
    const PipeResult r = runPipe(gbak, {QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-nt"), rq.database, QStringLiteral("stdout")}, gbak,
                                 {QStringLiteral("-c"), QStringLiteral("stdin"), copy}, po);
    const ToolRun b = toolRun(r.first, QStringLiteral("gbak"), rq.timeoutMs);
    if (!b.ok) {
        out.error = QStringLiteral("The database could not be backed up: ") + b.failure;
        return out;
    }
    pass(rq.checkpoint, "copied");
    const ToolRun c = toolRun(r.second, QStringLiteral("gbak"), rq.timeoutMs);
    if (!c.ok) {
        out.error = QStringLiteral("The backup copy could not be restored for checking: ") + c.failure;
        return out;
    }
    // The copy holds the company's whole pay data: for the user alone.
    ::chmod(QFile::encodeName(copy).constData(), 0600);
    pass(rq.checkpoint, "restored");

    bool holdsRow = false;
    int version = 0;
    QString error;
    if (!readCompanyRow(copy, rq.company, user, password, holdsRow, version, error)) {
        out.error = QStringLiteral("The backup copy does not open: ") + error;
        return out;
    }
    if (!holdsRow) {
        out.error = QStringLiteral("The backup copy does not hold company ") + rq.company;
        return out;
    }
    quint64 size = 0;
    quint32 crc = 0;
    if (!measure(copy, size, crc)) {
        out.error = QStringLiteral("Cannot read the backup copy");
        return out;
    }

    const QString part = rq.zipFile + QStringLiteral(".part");
    if (!removeStale(part)) {
        out.error = QStringLiteral("Cannot replace ") + part;
        return out;
    }
    auto failPart = [&](const QString& why) {
        QFile::remove(part);
        out.error = why;
        return out;
    };
    int zerr = 0;
    zip_t* za = zip_open(QFile::encodeName(part).constData(), ZIP_CREATE | ZIP_EXCL, &zerr);
    if (!za)
        return failPart(QStringLiteral("Cannot create ") + part + QStringLiteral(": ") + zipOpenError(zerr));
    zip_source_t* src = zip_source_file(za, QFile::encodeName(copy).constData(), 0, -1);
    zip_int64_t index = src ? zip_file_add(za, kEntry.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
        if (src)
            zip_source_free(src);
        const QString why = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        return failPart(QStringLiteral("Cannot write ") + part + QStringLiteral(": ") + why);
    }
    // Deflate's fastest level: a database's pages pack nearly as small as at the default level in
    // a fraction of the time.
    if (zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 1) != 0 || zip_close(za) != 0) {
        const QString why = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        return failPart(QStringLiteral("Cannot write ") + part + QStringLiteral(": ") + why);
    }
    pass(rq.checkpoint, "zipped");
    if (!syncPath(part))
        return failPart(QStringLiteral("Cannot write ") + part + QStringLiteral(": ") + systemError());

    // Read back whole: one entry of the right name, deflated, its bytes those of the checked copy.
    za = zip_open(QFile::encodeName(part).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (!za)
        return failPart(QStringLiteral("The new backup cannot be read back: ") + zipOpenError(zerr));
    zip_stat_t st;
    zip_stat_init(&st);
    bool good = zip_get_num_entries(za, 0) == 1 && zip_stat_index(za, 0, 0, &st) == 0 && (st.valid & ZIP_STAT_NAME) &&
                QString::fromUtf8(st.name) == kEntry && (st.valid & ZIP_STAT_COMP_METHOD) &&
                st.comp_method == ZIP_CM_DEFLATE && st.size == size && st.crc == crc;
    QString readBack;
    if (good)
        good = extractEntry(za, 0, st, QString(), readBack);
    zip_discard(za);
    if (!good)
        return failPart(QStringLiteral("The new backup did not read back as written") +
                        (readBack.isEmpty() ? QString() : QStringLiteral(": ") + readBack));
    pass(rq.checkpoint, "verified");

    if (::rename(QFile::encodeName(part).constData(), QFile::encodeName(rq.zipFile).constData()) != 0)
        return failPart(QStringLiteral("Cannot replace ") + rq.zipFile + QStringLiteral(": ") + systemError());
    syncFolderOf(rq.zipFile);
    pass(rq.checkpoint, "renamed");
    out.ok = true;
    return out;
}

BackupOutcome restoreStaged(const StagedRestoreRequest& rq)
{
    BackupOutcome out;
    if (isServerDatabase(rq.workingFile)) {
        out.error = serverRestoreText();
        return out;
    }
    const QString user = rq.user.isEmpty() ? dbAdminUser() : rq.user;
    const QString password = rq.password.isEmpty() ? dbAdminPassword() : rq.password;
    const QString staging = stagingFileOf(rq.workingFile);
    if (!removeStale(staging)) {
        out.error = QStringLiteral("Cannot replace ") + staging;
        return out;
    }
    auto fail = [&](const QString& why) {
        QFile::remove(staging);
        out.error = why;
        return out;
    };

    if (rq.kind == RestoreKind::Zip) {
        int zerr = 0;
        zip_t* za = zip_open(QFile::encodeName(rq.source).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
        if (!za)
            return fail(QStringLiteral("The backup file cannot be read: ") + zipOpenError(zerr));
        const zip_int64_t n = zip_get_num_entries(za, 0);
        zip_int64_t plain = -1, coded = -1;
        const QString codedName = rq.company.trimmed() + QStringLiteral(" ") + kEntry;
        QString why;
        for (zip_int64_t i = 0; i < n && why.isEmpty(); ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
                why = QStringLiteral("The backup file cannot be read: ") + QString::fromLocal8Bit(zip_strerror(za));
                break;
            }
            const QString name = QString::fromUtf8(st.name);
            if (leavesFolder(name))
                why = QStringLiteral("The backup file holds an entry outside its folder: ") + name;
            else if (name.compare(kEntry, Qt::CaseInsensitive) == 0 && plain < 0)
                plain = i;
            else if (name.compare(codedName, Qt::CaseInsensitive) == 0 && coded < 0)
                coded = i;
        }
        const zip_int64_t chosen = plain >= 0 ? plain : coded;
        if (why.isEmpty() && chosen < 0)
            why = QStringLiteral("The backup file holds no database (vavarod.iru)");
        if (why.isEmpty()) {
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(za, zip_uint64_t(chosen), 0, &st);
            // Bounded before a byte is written: by the size the zip declares, and the extraction
            // stops where the entry runs past it.
            why = entryBeyondBound(st, QFileInfo(staging).absolutePath());
            if (why.isEmpty())
                extractEntry(za, chosen, st, staging, why, true);
        }
        zip_discard(za);
        if (!why.isEmpty())
            return fail(why);
        if (!syncPath(staging))
            return fail(QStringLiteral("Cannot write ") + staging);
    } else {
        QString why;
        QFile source(rq.source);
        if (source.open(QIODevice::ReadOnly))
            why = notADatabase(source.read(kHeaderBytes));
        source.close();
        if (!why.isEmpty() || !copyWhole(rq.source, staging, why))
            return fail(why);
    }
    pass(rq.checkpoint, "staged");

    const QString gfix = rq.gfix.isEmpty() ? findGfix() : rq.gfix;
    if (gfix.isEmpty())
        return fail(QStringLiteral("GFix not found. Please use ibconsole"));
    ToolRun v = runTool(gfix, QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), staging}, user, password,
                        rq.timeoutMs);
    if (!v.ok || v.output.contains(QStringLiteral("errors"), Qt::CaseInsensitive))
        return fail(QStringLiteral("The backup's database does not pass validation: ") + (v.ok ? v.output : v.failure));
    bool holdsRow = false;
    int version = 0;
    QString error;
    if (!readCompanyRow(staging, rq.company, user, password, holdsRow, version, error))
        return fail(QStringLiteral("The backup's database does not open: ") + error);
    if (!holdsRow)
        return fail(QStringLiteral("The backup is not a backup of company ") + rq.company.trimmed() +
                    QStringLiteral(": it does not hold its company record"));
    if (version > rq.ourVersion)
        return fail(QStringLiteral("The backup was made by a newer version of Quorin (database version %1, ours %2)")
                        .arg(version)
                        .arg(rq.ourVersion));
    pass(rq.checkpoint, "checked");

    const QString kept = keptFileOf(rq.workingFile);
    std::unique_ptr<Database> alone;
    if (QFileInfo::exists(rq.workingFile)) {
        QString inUse;
        if (!holdWorkingFileAlone(rq.workingFile, user, password, alone, inUse))
            return fail(QStringLiteral("The company was not restored: ") + inUse);
        if (!removeStale(kept))
            return fail(QStringLiteral("Cannot replace ") + kept);
        if (::link(QFile::encodeName(rq.workingFile).constData(), QFile::encodeName(kept).constData()) != 0) {
            QString why;
            if (!copyWhole(rq.workingFile, kept, why)) {
                QFile::remove(kept);
                return fail(QStringLiteral("The current database could not be kept: ") + why);
            }
        }
        syncFolderOf(kept);
    }
    pass(rq.checkpoint, "kept");
    if (::rename(QFile::encodeName(staging).constData(), QFile::encodeName(rq.workingFile).constData()) != 0)
        return fail(QStringLiteral("Cannot replace ") + rq.workingFile + QStringLiteral(": ") + systemError());
    syncFolderOf(rq.workingFile);
    // The attachment that held the old file goes (on the file now kept aside).
    if (alone) {
        try {
            alone->close();
        } catch (const DbError&) {
        }
        alone.reset();
    }
    pass(rq.checkpoint, "renamed");
    out.ok = true;
    return out;
}

} // namespace qv
