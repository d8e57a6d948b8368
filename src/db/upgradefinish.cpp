#include "db/upgradefinish.h"

#include "db/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace qv {

void FinishUpgrade(Tqvdbversion& v)
{
    v.SavePayGeneratedFlag();
    v.Disconnect();
}

QString upgradeCopyName(const QString& databaseFile) { return databaseFile + QStringLiteral(".upgrading"); }

QString upgradeLockName(const QString& databaseFile) { return databaseFile + QStringLiteral(".upgrading.lock"); }

namespace {

namespace fs = std::filesystem;

fs::path fsPath(const QString& name)
{
#ifdef Q_OS_WIN
    return fs::path(name.toStdWString());
#else
    return fs::path(QFile::encodeName(name).toStdString());
#endif
}

QString systemErrorText(const std::error_code& ec) { return QString::fromLocal8Bit(ec.message().c_str()); }

const QString kLeftAlone = QStringLiteral(" The database is left as it was.");

void tell(UpgradeState& state, UpgradePoint point)
{
    if (state.watch) state.watch(point, 0, QString());
}

// The check as it runs on a database that is current, or in place on a server.
int checkInPlace(Database& db, UpgradeState& state)
{
    int version = 0;
    {
        Tqvdbversion v(db, state);
        version = runVersionCheck(v);
    }
    // Close and open again so that the tables read the new columns.
    if (db.isOpen()) db.close();
    db.open();
    return version;
}

// The stored version, or -1 when the check has nothing to do.
int versionToUpgrade(Database& db, UpgradeState& state)
{
    db.open();   // a database that cannot be opened is reported as such, not upgraded
    Tqvdbversion probe(db, state);
    const int stored = probe.ReadVersion();
    const int entry = Tqvdbversion::checkEntryVersion(stored, state.dbcheckmode);
    return entry == 0 || entry < upgrade::kCurrentVersion ? stored : -1;
}

bool existsOrDangles(const QString& name)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(fsPath(name), ec));
}

void removeCopy(const QString& copy)
{
    std::error_code ec;
    fs::remove(fsPath(copy), ec);
    if (ec)
        throw DbError(QStringLiteral("The unfinished upgrade copy %1 could not be removed (%2). Remove it and start again.")
                          .arg(QDir::toNativeSeparators(copy), systemErrorText(ec)));
}

// Writes what the file holds to the disk (the data must be there before a rename names it).
void syncFile(const QString& name, bool folder)
{
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(name).constData(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (folder) return;   // the folder is written by the system in its own time
        throw DbError(QStringLiteral("The upgraded copy %1 could not be opened to write it to the disk.")
                          .arg(QDir::toNativeSeparators(name)) + kLeftAlone);
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    if (!ok && !folder)
        throw DbError(QStringLiteral("The upgraded copy %1 could not be written to the disk.").arg(QDir::toNativeSeparators(name)) +
                      kLeftAlone);
#else
    Q_UNUSED(name);
    Q_UNUSED(folder);
#endif
}

void copyDatabaseFile(const QString& file, const QString& copy)
{
    std::error_code ec;
    const fs::path from = fsPath(file);
    const fs::path to = fsPath(copy);
    const std::uintmax_t size = fs::file_size(from, ec);
    if (ec)
        throw DbError(QStringLiteral("The database %1 could not be read for its upgrade (%2).")
                          .arg(QDir::toNativeSeparators(file), systemErrorText(ec)) + kLeftAlone);
    const fs::space_info room = fs::space(to.parent_path().empty() ? fs::path(".") : to.parent_path(), ec);
    if (!ec && room.available < size) {
        const auto mb = [](std::uintmax_t bytes) { return QString::number((bytes + (1u << 20) - 1) >> 20); };
        throw DbError(QStringLiteral("There is not enough free disk space to upgrade the database %1: the upgrade works "
                                     "on a copy next to it and needs at least %2 MB free (%3 MB are free).")
                          .arg(QDir::toNativeSeparators(file), mb(size), mb(room.available)) + kLeftAlone);
    }
    if (!fs::copy_file(from, to, fs::copy_options::none, ec) || ec) {
        std::error_code ignored;
        fs::remove(to, ignored);
        throw DbError(QStringLiteral("The database %1 could not be copied for its upgrade (%2).")
                          .arg(QDir::toNativeSeparators(file), systemErrorText(ec)) + kLeftAlone);
    }
}

// The chain on a copy of `file`, which then replaces it. `db` names `file` and is closed.
int upgradeOnCopy(Database& db, UpgradeState& state, const QString& file, int stored)
{
    const QString name = db.databaseName();
    const QString copy = upgradeCopyName(file);
    int version = 0;
    try {
        copyDatabaseFile(file, copy);
        tell(state, UpgradePoint::CopyMade);
        db.setDatabaseName(copy);
        db.forgetMeta();
        {
            Tqvdbversion v(db, state);
            v.setWorkingOnCopy(stored);
            version = runVersionCheck(v);
        }
        if (db.isOpen()) db.close();
        tell(state, UpgradePoint::ChainDone);
        // The copy must open and hold the version the chain reached before it takes the file's place.
        db.open();
        const int reread = db.scalar(QStringLiteral("SELECT MAX(DBVER_VERSION) FROM DBVER")).toInt();
        db.close();
        if (version < upgrade::kCurrentVersion || reread != version)
            throw DbError(QStringLiteral("The upgraded copy of the database %1 holds version %2, not %3.")
                              .arg(QDir::toNativeSeparators(file))
                              .arg(reread)
                              .arg(upgrade::kCurrentVersion) +
                          kLeftAlone);
        syncFile(copy, false);
        std::error_code ec;
        fs::rename(fsPath(copy), fsPath(file), ec);
        if (ec)
            throw DbError(QStringLiteral("The upgraded copy %1 could not replace the database (%2).")
                              .arg(QDir::toNativeSeparators(copy), systemErrorText(ec)) +
                          kLeftAlone);
    } catch (...) {
        // The file is as it was: the connection goes back to it and the copy goes.
        try {
            if (db.isOpen()) db.close();
        } catch (const DbError&) {
        }
        db.setDatabaseName(name);
        db.forgetMeta();
        std::error_code ignored;
        fs::remove(fsPath(copy), ignored);
        try {
            db.open();
        } catch (const DbError&) {
        }
        throw;
    }
    tell(state, UpgradePoint::CopyInPlace);
    syncFile(QFileInfo(file).absolutePath(), true);
    db.setDatabaseName(name);
    db.forgetMeta();
    db.open();
    return version;
}

} // namespace

int checkDatabaseVersion(Database& db, UpgradeState& state)
{
    QString host, file;
    Database::splitName(db.databaseName(), host, file);
    if (!host.isEmpty() || file.isEmpty()) return checkInPlace(db, state);

    const QString copy = upgradeCopyName(file);
    int stored = versionToUpgrade(db, state);
    if (stored < 0 && !existsOrDangles(copy)) return checkInPlace(db, state);

    // The work on a copy is one program's at a time; a lock whose process has gone is taken over.
    QLockFile lock(upgradeLockName(file));
    lock.setStaleLockTime(0);   // an upgrade takes as long as it takes: never stale by age
    if (!lock.tryLock(0)) {
        if (lock.error() == QLockFile::LockFailedError)
            throw DbError(QStringLiteral("The database %1 is being upgraded by another program. Start again when "
                                         "that upgrade has finished.")
                              .arg(QDir::toNativeSeparators(file)));
        throw DbError(QStringLiteral("The upgrade of the database %1 cannot begin: the lock file %2 cannot be made.")
                          .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(upgradeLockName(file))) +
                      kLeftAlone);
    }
    // A copy found here is what a broken-off upgrade left: the file itself never took its work.
    if (existsOrDangles(copy)) removeCopy(copy);
    // Another program may have brought the file up to date while this one waited for the lock.
    stored = versionToUpgrade(db, state);
    if (stored < 0) {
        lock.unlock();
        return checkInPlace(db, state);
    }
    db.close();
    return upgradeOnCopy(db, state, file, stored);
}

} // namespace qv
