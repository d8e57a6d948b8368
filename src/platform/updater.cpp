/*
 * Fetches a zip package with its SHA-256 checksum, keeps both in a folder and unpacks the package
 * there. downloadLatestVersion first tries what the folder already holds and goes on to fetchUrl
 * only when that does not do. A fetched package reaches the disk only after its hash equals the
 * checksum fetched beside it, and unpackZip then tests each entry's name and resolved place before
 * writing it. Neither of them works in a folder that holds the settings file. What carries over
 * from one call to the next is the files in that folder.
 */
#include "platform/updater.h"

#include "platform/folders.h"
#include "platform/http.h"
#include "platform/settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <zip.h>

namespace qv {

namespace {

bool isLocalHost(const QString& host)
{
    return host == QLatin1String("127.0.0.1") || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

// The checksum kept beside a package, or "" when there is none.
QString keptChecksum(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return checksumFromText(f.read(4096));
}

// Lower-case hex, as checksumFromText gives it, so the two compare directly; empty when the file
// cannot be opened or read.
QString fileSha256(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

bool saveFile(const QString& file, const QByteArray& data, QString& error)
{
    // QSaveFile writes to a temporary file that replaces the target only at commit(), so a failed
    // write leaves an earlier file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
        error = QStringLiteral("Cannot write ") + file;
        return false;
    }
    return true;
}

// A zip entry name that stays inside the target folder: relative, no "..", no empty parts
// other than a trailing "/" of a folder entry, no backslashes or drive letters.
bool safeEntryName(const QString& name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char(':')) || name.contains(QChar(0)))
        return false;
    // Only one trailing slash is dropped: "a/b/" gives "a" and "b" and passes, while "a//" still
    // leaves an empty part and is refused.
    QString n = name;
    if (n.endsWith(QLatin1Char('/')))
        n.chop(1);
    const QStringList parts = n.split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String(".."))
            return false;
    return true;
}

// A path with its existing part resolved (symbolic links followed); the part not made yet is
// appended as written. Empty when the existing part cannot be resolved (a dangling link).
QString resolvedPath(const QString& path)
{
    // Climbs to the nearest existing parent, because canonicalFilePath() is empty for a path not
    // made yet. With only /opt/q existing, /opt/q/new/x.txt collects "x.txt", then "new/x.txt",
    // and these are joined to the resolved /opt/q.
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    for (;;) {
        const QFileInfo fi(existing);
        // exists() follows links and is false for a dangling one. Without isSymLink() the loop
        // would climb past such a link and treat it as a name still free.
        if (fi.exists() || fi.isSymLink())
            break;
        const QString parent = fi.absolutePath();
        if (parent == existing)
            break;
        rest = rest.isEmpty() ? fi.fileName() : fi.fileName() + QLatin1Char('/') + rest;
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    if (canonical.isEmpty())
        return QString();
    if (rest.isEmpty())
        return canonical;
    return canonical.endsWith(QLatin1Char('/')) ? canonical + rest : canonical + QLatin1Char('/') + rest;
}

bool isWithin(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    // The general test below would look for "//" here, which a resolved path does not start with.
    if (folder == QLatin1String("/"))
        return path.startsWith(folder);
    // The added slash keeps /a/bc from counting as inside /a/b.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

// The settings file as it would be reached on disk.
QString resolvedSettingsFile() { return resolvedPath(settingsFile()); }

// True when the settings file is in `folder` or below it (or the folder cannot be resolved).
bool holdsSettings(const QString& folder)
{
    const QString real = resolvedPath(folder);
    return real.isEmpty() || isWithin(resolvedSettingsFile(), real);
}

QString settingsFolderRefused(const QString& folder)
{
    return QStringLiteral("Nothing is unpacked into %1: it holds the settings file").arg(folder);
}

} // namespace

QString updaterFolder() { return joinPath(joinPath(rootFolder(), QStringLiteral("updates")), QStringLiteral("QuorinUpdater")); }

QString updaterUrlSetting() { return QStringLiteral("Updater/PackageUrl"); }

QString updaterDownloadUrl() { return setting(updaterUrlSetting(), QString()).toString().trimmed(); }

QString updaterPackageName() { return QStringLiteral("QuorinUpdater.zip"); }
QString updaterProgramName() { return QStringLiteral("QuorinUpdater.exe"); }
QString updaterChecksumName() { return QStringLiteral("QuorinUpdater.zip.sha256"); }

// https may name any host, http only this machine, and file only a path without a host or with a
// local one; every other scheme is refused.
bool isAllowedUpdateUrl(const QString& url)
{
    const QUrl u(url, QUrl::TolerantMode);
    if (!u.isValid() || u.isRelative())
        return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !u.host().isEmpty();
    if (scheme == QLatin1String("file"))
        return u.host().isEmpty() || isLocalHost(u.host());
    if (scheme == QLatin1String("http"))
        return isLocalHost(u.host());
    return false;
}

bool fetchUrl(const QString& url, QByteArray& data, QString& error, qint64 maxBytes, long timeoutSeconds)
{
    data.clear();
    error.clear();
    if (!isAllowedUpdateUrl(url)) {
        error = QStringLiteral("Download address not allowed: ") + url;
        return false;
    }
    HttpRequest rq;
    // Parsed in the same mode as in the check above, so the address requested is the one that was
    // checked. The encoded form is plain ASCII, so Latin-1 loses nothing.
    rq.url = QString::fromLatin1(QUrl(url, QUrl::TolerantMode).toEncoded());
    rq.allowFile = true;
    rq.followRedirects = true;
    rq.maxBytes = maxBytes;
    rq.totalTimeoutMs = int(timeoutSeconds * 1000);
    const HttpResult r = httpRequest(rq);
    if (r.failure == HttpFailure::TooLarge) {
        error = QStringLiteral("Download larger than allowed: ") + url;
    } else if (!r.transferred()) {
        error = QStringLiteral("Download failed: ") + url + QLatin1Char(' ') + r.error;
    } else if (!url.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) && r.status != 200) {
        // A file address has no HTTP status to test. For the others, an error page that arrives
        // complete must not pass as data.
        error = QStringLiteral("Download failed: ") + url + QStringLiteral(" (HTTP ") + QString::number(r.status) +
                QLatin1Char(')');
    }
    if (!error.isEmpty())
        return false;
    data = r.body;
    return true;
}

QString sha256Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

// Takes the first word, so a bare hash and a "hash  filename" line both work. It must be exactly
// 64 hex digits (256 bits at 4 bits each); anything else gives an empty string.
QString checksumFromText(const QByteArray& text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    const QString first = QString::fromLatin1(text).trimmed().section(QRegularExpression(QStringLiteral("\\s+")), 0, 0);
    return hex.match(first).hasMatch() ? first.toLower() : QString();
}

// Entries are checked and written one at a time in archive order. A failure midway leaves the
// earlier ones on disk, and `files` then lists those; folder entries are not listed.
bool unpackZip(const QString& zipFile, const QString& folder, QStringList& files, QString& error)
{
    files.clear();
    error.clear();
    int zerr = 0;
    zip_t* za = zip_open(QFile::encodeName(zipFile).constData(), ZIP_RDONLY, &zerr);
    if (!za) {
        error = QStringLiteral("Cannot open the archive ") + zipFile;
        return false;
    }
    const QString root = QDir(folder).absolutePath();
    // Tested before mkpath, so a refused folder is not created either.
    if (holdsSettings(root)) {
        zip_discard(za);
        error = settingsFolderRefused(root);
        return false;
    }
    bool ok = QDir().mkpath(root);
    if (!ok)
        error = QStringLiteral("Cannot create ") + root;
    // Links are resolved on both sides of the comparison below. An empty result makes isWithin
    // false, which refuses every entry.
    const QString realRoot = ok ? resolvedPath(root) : QString();
    const QString settings = resolvedSettingsFile();
    // What an entry resolves to on disk: inside the folder, and never the settings file.
    auto staysInside = [&](const QString& target) {
        const QString real = resolvedPath(target);
        // The path is resolved anew for each entry, since earlier entries change what exists.
        // Ignoring case also refuses a name that differs from the settings file only in case, and
        // a link at the target is refused wherever it points.
        return isWithin(real, realRoot) && real.compare(settings, Qt::CaseInsensitive) != 0 &&
               !QFileInfo(target).isSymLink();
    };
    const zip_int64_t n = ok ? zip_get_num_entries(za, 0) : 0;
    for (zip_int64_t i = 0; ok && i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            error = QStringLiteral("Cannot read the archive ") + zipFile;
            ok = false;
            break;
        }
        const QString name = QString::fromUtf8(st.name);
        // Symbolic links and other special entries are refused (Unix mode in the external attributes).
        zip_uint8_t opsys = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(za, zip_uint64_t(i), 0, &opsys, &attributes) == 0 &&
            opsys == ZIP_OPSYS_UNIX) {
            // The upper 16 bits hold the Unix mode, and the mask keeps its file type: 0100644
            // gives 0100000 (regular file), 0040755 gives 0040000 (folder), and a link's 0120777
            // gives 0120000 and is refused. Zero means no type was recorded and is accepted.
            const unsigned mode = (attributes >> 16) & 0170000;
            if (mode != 0 && mode != 0100000 && mode != 0040000) {
                error = QStringLiteral("Archive entry refused: ") + name;
                ok = false;
                break;
            }
        }
        const QString target = root + QLatin1Char('/') + name;
        if (!safeEntryName(name) || !staysInside(target)) {
            error = QStringLiteral("Archive entry refused: ") + name;
            ok = false;
            break;
        }
        if (name.endsWith(QLatin1Char('/'))) {
            if (!QDir().mkpath(target)) {
                error = QStringLiteral("Cannot create ") + target;
                ok = false;
            }
            continue;
        }
        // An archive need not hold entries for its folders, so the parent is made for each file.
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
            error = QStringLiteral("Cannot create ") + QFileInfo(target).absolutePath();
            ok = false;
            break;
        }
        zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0);
        if (!zf) {
            error = QStringLiteral("Cannot read ") + name;
            ok = false;
            break;
        }
        QSaveFile out(target);
        bool fileOk = out.open(QIODevice::WriteOnly);
        char buf[65536];
        zip_int64_t got = 0;
        while (fileOk && (got = zip_fread(zf, buf, sizeof buf)) > 0)
            fileOk = out.write(buf, got) == got;
        // zip_fread gives 0 at the end and -1 on an error, so only 0 means the entry was read
        // whole. Otherwise commit() is skipped and the target keeps its former content.
        fileOk = fileOk && got == 0;
        zip_fclose(zf);
        if (!fileOk || !out.commit()) {
            error = QStringLiteral("Cannot write ") + target;
            ok = false;
            break;
        }
        files << target;
    }
    zip_discard(za);
    return ok;
}

UpdateResult downloadLatestVersion(const QString& url) { return downloadLatestVersion(url, updaterFolder()); }

UpdateResult downloadLatestVersion(const QString& url, const QString& folder)
{
    UpdateResult r;
    const QDir dir(folder);
    if (holdsSettings(dir.absolutePath())) {
        r.error = settingsFolderRefused(dir.absolutePath());
        return r;
    }
    r.package = dir.filePath(updaterPackageName());
    const QString sumFile = dir.filePath(updaterChecksumName());
    const QString program = dir.filePath(updaterProgramName());

    if (QFileInfo::exists(r.package)) {
        // With package and program both present the call ends here without network access or a
        // look at the checksum, and `files` is not filled.
        if (QFileInfo::exists(program)) {
            r.ok = true;
            return r;
        }
        // Unpacked again only while it still matches the checksum it was kept with.
        const QString kept = keptChecksum(sumFile);
        // Both helpers return an empty string on failure, so without the isEmpty() test two
        // failures would count as a match. On a mismatch the package is downloaded again.
        if (!kept.isEmpty() && fileSha256(r.package) == kept) {
            r.ok = unpackZip(r.package, folder, r.files, r.error);
            return r;
        }
    }

    // Tested only now, so a kept package can be unpacked with no address set.
    if (url.isEmpty()) {
        r.error = QStringLiteral("No download address is set for the updater (setting ") + updaterUrlSetting() +
                  QLatin1Char(')');
        return r;
    }
    QByteArray package, sumText;
    if (!fetchUrl(url, package, r.error))
        return r;
    // Both downloads finish before anything is written, so a failure up to the comparison below
    // leaves the kept files alone.
    if (!fetchUrl(url + QStringLiteral(".sha256"), sumText, r.error, 4096))
        return r;
    const QString expected = checksumFromText(sumText);
    if (expected.isEmpty()) {
        r.error = QStringLiteral("The published checksum of the package cannot be read");
        return r;
    }
    if (sha256Hex(package) != expected) {
        r.error = QStringLiteral("The downloaded package does not match its published checksum");
        return r;
    }
    if (!QDir().mkpath(folder)) {
        r.error = QStringLiteral("Cannot create ") + folder;
        return r;
    }
    // The package goes first: if saving the checksum then fails, the new package does not match
    // what is kept, and a later call that finds no program downloads again.
    if (!saveFile(r.package, package, r.error) ||
        !saveFile(sumFile, expected.toLatin1() + "  " + updaterPackageName().toLatin1() + '\n', r.error))
        return r;
    // Set before unpacking, so it stays true when unpackZip fails.
    r.downloaded = true;
    r.ok = unpackZip(r.package, folder, r.files, r.error);
    return r;
}

} // namespace qv
