/*
 * Keeps the device's cloud token, talks to the backup service over HTTP, and moves backups up and
 * down. Requests go through CloudClient::run, which sorts the result into ok, connectionFailed or
 * an error with a status; callers choose their retries and messages by that. The token is held in
 * the keyring, with a clear text file as a second source that is emptied into it on reading. An
 * upload sends a file chunk by chunk and closes with its checksum, while a restore downloads a zip
 * into a temporary folder and passes it to the database restore. Transfers and waits keep the
 * thread's events running, so other handlers may run before a call here returns.
 */
#include "backup/cloudservice.h"

#include "backup/localbackup.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QSaveFile>
#include <QTextStream>
#include <QTimer>
#include <cmath>

namespace qv {

namespace {

// One keyring entry serves storing, reading and removing; changing the name would log out devices
// that hold a token under it.
const QString kTokenKey = QStringLiteral("cloud/token");
const QString kNoInternet = QStringLiteral("No Internet Connection!");

QString group(const char* key) { return QStringLiteral("Cloud/") + QString::fromLatin1(key); }

// Builds a plain form field: a name and a value, with the remaining members of the part left
// empty. Form posts and the chunk upload both build their fields with it.
HttpPart textPart(const QString& name, const QByteArray& value) { return HttpPart{name.toUtf8(), value, {}, {}, {}}; }

} // namespace

// Reads the settings anew at each call, so a changed setting reaches the next client made from
// them, while an existing client keeps its copy. Without a "ca_file" setting, caFile stays empty.
CloudSettings cloudSettings()
{
    CloudSettings s;
    s.base = QUrl(setting(group("base_url"), QStringLiteral("https://cloud.brelcove.co.zw")).toString());
    s.probeHost = setting(group("probe_host"), QStringLiteral("1.1.1.1")).toString();
    s.probePort = setting(group("probe_port"), 53).toInt();
    s.caFile = setting(group("ca_file")).toString();
    s.timeoutMs = setting(group("timeout_ms"), 60000).toInt();
    s.retryDelayMs = setting(group("retry_delay_ms"), 1000).toInt();
    return s;
}

// The presence of this file alone marks the device as joined; its text is not read here.
QString cloudMarkerFile() { return joinPath(progFolder(), QStringLiteral("CLOUD_DEMO.txt")); }
bool cloudBetaJoined() { return QFileInfo::exists(cloudMarkerFile()); }

// Returns true when the wanted state holds at the end, so joining twice or leaving without having
// joined also succeeds.
bool setCloudBetaJoined(bool joined)
{
    const QString marker = cloudMarkerFile();
    if (!joined)
        return !QFileInfo::exists(marker) || QFile::remove(marker);
    if (QFileInfo::exists(marker))
        return true;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no marker that would count as joined.
    QSaveFile f(marker);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("Demo File for the Cloud Backups Function. Do not delete this file if you wish to continue with the beta.\r\n");
    return f.commit();
}

QString cloudTokenFile() { return joinPath(progFolder(), QStringLiteral("API_AUTH_TOKEN.txt")); }

// Takes the first line that starts with "Token: " and returns what follows those seven characters,
// untrimmed: "Token: abc" gives "abc". A line with nothing after the prefix gives found with an
// empty token, which storedCloudToken treats apart from a usable one.
TokenRead ReadAuthToken(const QString& path)
{
    TokenRead r;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return r;
    QTextStream in(&f);
    QString line;
    while (in.readLineInto(&line)) {
        if (line.startsWith(QLatin1String("Token: "))) {
            r.found = true;
            r.token = line.mid(7);
            return r;
        }
    }
    return r;
}

// Returns the token, looking at the clear file before the keyring, so a token in the file replaces
// one already kept. An empty result means that neither place gave one.
QString storedCloudToken()
{
    const QString file = cloudTokenFile();
    if (QFileInfo::exists(file)) {
        // A clear token file: its token goes into the keyring and the file away. When the keyring
        // refuses, the file stays so that the device is not logged out by the move.
        const TokenRead t = ReadAuthToken(file);
        // The order of the tests matters: storeCloudToken runs only for a non-empty token, so a
        // file without one cannot overwrite the keyring entry. Such a file is removed, and the
        // keyring below decides.
        if (!t.found || t.token.isEmpty() || storeCloudToken(t.token)) {
            QFile::remove(file);
            if (t.found && !t.token.isEmpty())
                return t.token;
        } else {
            return t.token;
        }
    }
    return keyring().read(kTokenKey).value_or(QString());
}

bool storeCloudToken(const QString& token, QString* error) { return keyring().store(kTokenKey, token, error); }

// Clears both places, because a token file left behind would be moved back into the keyring by the
// next storedCloudToken. Success is judged by looking again afterwards: the file must be gone and
// the keyring must return no token, so forgetting when nothing was stored counts as success.
bool forgetCloudToken(QString* error)
{
    const QString file = cloudTokenFile();
    if (QFileInfo::exists(file))
        QFile::remove(file);
    keyring().remove(kTokenKey, error);
    if (QFileInfo::exists(file))
        return false;
    return !keyring().read(kTokenKey).has_value();
}

// Gives out a reference to one shared hook, so that a caller can set the login screen by
// assignment. It starts out empty, and GetAuthToken tests for that before calling it.
std::function<void()>& cloudLoginScreen()
{
    static std::function<void()> screen;
    return screen;
}

// The login screen returns nothing, so its outcome is seen by reading the stored token a second
// time. If no login was completed there, or no screen is set, the result is empty and callers must
// check for that.
QString GetAuthToken()
{
    QString token = storedCloudToken();
    if (!token.isEmpty())
        return token;
    if (cloudLoginScreen())
        cloudLoginScreen()();
    return storedCloudToken();
}

bool IsInternetAvailable() { return IsInternetAvailable(cloudSettings()); }

// Tries a TCP connection to the probe host, not to the cloud service, so true does not mean that
// the service itself will answer.
bool IsInternetAvailable(const CloudSettings& s)
{
    return tcpReachable(s.probeHost, s.probePort, 3000);
}

// Divides by 1024 until the value is below 1024 or the unit is TB, then prints two decimals with
// the decimal sign of the default locale and no group separators. 1536 becomes 1.5 and unit 1,
// printed as "1.50 KB" where the sign is a point.
QString FormatBytes(double bytes)
{
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 4) {
        bytes /= 1024;
        ++unit;
    }
    // Only a value of 1024 TB or more gets here still too large, as there is no further unit; the
    // text is then empty.
    if (bytes >= 1024)
        return QString();
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(bytes, 'f', 2) + QLatin1Char(' ') + QString::fromLatin1(units[unit]);
}

CloudClient::CloudClient(CloudSettings settings) : settings_(std::move(settings)) {}

CloudClient::~CloudClient() = default;

std::unique_ptr<CloudClient> CreateHttpClient() { return std::make_unique<CloudClient>(); }

// Every request method of the client ends here. It completes the request with address, timeouts
// and headers, sends it, and sorts the result. Status and body are filled in for failures too, so
// a caller can look at the status, as cloudLogin does for 400.
CloudReply CloudClient::run(HttpRequest rq, const QString& path, const QString& token, bool acceptJson)
{
    CloudReply r;
    const QUrl& base = settings_.base;
    const bool https = base.scheme() == QLatin1String("https");
    // The token and the login password travel in these requests, so plain http is accepted only
    // for a loopback host. Any other address is turned down before anything is sent, and reported
    // as a connection failure.
    if (!base.isValid() || base.host().isEmpty() ||
        !(https || (base.scheme() == QLatin1String("http") && isLoopbackHost(base.host())))) {
        r.connectionFailed = true;
        r.error = QStringLiteral("The cloud service's address is not an https address.");
        return r;
    }
    // setPath replaces the whole path, so a path given in the "base_url" setting is not kept;
    // scheme, host and port are.
    QUrl url = base;
    url.setPath(path);
    rq.url = url.toString(QUrl::FullyEncoded);
    rq.caFile = settings_.caFile;
    rq.connectTimeoutMs = settings_.timeoutMs;
    rq.stallTimeoutMs = settings_.timeoutMs;
    // The thread's own events go on meanwhile, as they would in an event loop.
    rq.idle = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    if (!token.isEmpty())
        rq.headers.emplace_back("Authorization", "Token " + token.toUtf8());
    if (acceptJson)
        rq.headers.emplace_back("Accept", "application/json");
    const HttpResult h = httpRequest(rq);
    r.status = h.status;
    r.body = h.body;
    // The order decides how callers react. A status from 300 up comes first, so an answered
    // refusal, or a redirect handed back as the result, is not taken for a lost connection even if
    // the transfer also broke off. A failure to write to the local sink is kept apart as well,
    // because the connection is not to blame.
    if (r.status >= 300) {
        r.error = QStringLiteral("HTTP/1.1 %1 %2").arg(r.status).arg(QString::fromUtf8(h.reason)).trimmed();
    } else if (h.failure == HttpFailure::Sink) {
        r.error = h.error;
    } else if (!h.transferred() || r.status == 0) {
        r.connectionFailed = true;
        r.error = h.error.isEmpty() ? QStringLiteral("The cloud service gave no answer.") : h.error;
    } else {
        r.ok = true;
    }
    return r;
}

CloudReply CloudClient::postFields(const QString& path, const Fields& fields, const QString& token, bool acceptJson)
{
    HttpRequest rq;
    rq.method = "POST";
    for (const auto& f : fields)
        rq.parts.push_back(textPart(f.first, f.second.toUtf8()));
    return run(std::move(rq), path, token, acceptJson);
}

CloudReply CloudClient::postMultipart(const QString& path, std::vector<HttpPart> parts, const QString& token)
{
    HttpRequest rq;
    rq.method = "POST";
    rq.parts = std::move(parts);
    return run(std::move(rq), path, token, false);
}

CloudReply CloudClient::get(const QString& path, const QString& token, bool acceptJson)
{
    return run(HttpRequest{}, path, token, acceptJson);
}

// The answer goes to the sink instead of being wanted in the reply. The sink remains the caller's:
// it must be open for writing and stay alive until the call returns.
CloudReply CloudClient::getTo(const QString& path, const QString& token, QIODevice* sink,
                              const std::function<void(qint64, qint64)>& progress)
{
    HttpRequest rq;
    rq.sink = sink;
    rq.progress = progress;
    return run(std::move(rq), path, token, true);
}

// Waits in a nested event loop, so timers and other handlers of this thread run meanwhile and may
// change shared state before it returns. User input is held back, so a click cannot start a second
// action during the wait. Zero or less returns at once.
void waitOnEventLoop(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// Logs in and stores the token the service returns. Since the old token is dropped first, a
// failure at any later step leaves the new login undone and does not bring the old one back.
// Failures without a result of their own leave out.result at its default.
LoginOutcome cloudLogin(const QString& user, const QString& password)
{
    LoginOutcome out;
    // A login attempt logs the device out first.
    forgetCloudToken();
    if (!IsInternetAvailable()) {
        out.result = LoginResult::NoInternet;
        return out;
    }
    const auto client = CreateHttpClient();
    const CloudReply r = client->postFields(QStringLiteral("/get-auth-token/"),
                                            {{QStringLiteral("username"), user}, {QStringLiteral("password"), password}});
    // Status 400 is read as refused credentials and must be tested before the general failure
    // below, which would otherwise swallow it.
    if (r.status == 400) {
        out.result = LoginResult::Refused;
        return out;
    }
    if (r.connectionFailed) {
        out.result = LoginResult::ConnectionFailed;
        out.error = r.error;
        return out;
    }
    if (!r.ok)
        return out;
    const QJsonDocument doc = QJsonDocument::fromJson(r.body);
    const QJsonValue token = doc.isObject() ? doc.object().value(QStringLiteral("token")) : QJsonValue();
    if (!token.isString() || token.toString().isEmpty())
        return out;
    // LoggedIn is set only after the keyring has taken the token; a login whose token could not be
    // kept would be lost to the next GetAuthToken.
    QString error;
    if (!storeCloudToken(token.toString(), &error)) {
        out.error = QStringLiteral("The token could not be kept in the keyring: ") + error;
        return out;
    }
    out.result = LoginResult::LoggedIn;
    return out;
}

// Asks the service whether a token is valid. The token is part of the path, and no Authorization
// header is sent. A failed request fills the error and leaves the result at its default, so it is
// not mistaken for an answer of "invalid".
TokenCheckOutcome checkCloudToken(const QString& token)
{
    TokenCheckOutcome out;
    const auto client = CreateHttpClient();
    const CloudReply r = client->get(QStringLiteral("/check-auth-token/") + QString::fromLatin1(QUrl::toPercentEncoding(token)) +
                                         QLatin1Char('/'),
                                     {}, true);
    if (!r.ok) {
        out.error = r.error;
        return out;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(r.body);
    if (!doc.isObject()) {
        out.result = TokenCheck::NotAnObject;
        return out;
    }
    // Only a JSON true or false counts. The text "true" or the number 1 gives BadAnswer, as does a
    // missing member.
    const QJsonValue v = doc.object().value(QStringLiteral("is_valid"));
    if (!v.isBool()) {
        out.result = TokenCheck::BadAnswer;
        out.error = QStringLiteral("Format error: the answer holds no true or false \"is_valid\".");
        return out;
    }
    out.result = v.toBool() ? TokenCheck::Valid : TokenCheck::Invalid;
    return out;
}

// Turns the service's answer into a listing and stops at the first format error. What was read
// before the error stays in the listing: if the third file is bad, two files are already there.
// Callers therefore have to look at isObject and error before using the lists.
CloudListing parseCloudListing(const QByteArray& reply)
{
    CloudListing l;
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isObject())
        return l;
    l.isObject = true;
    const QJsonObject o = doc.object();
    auto texts = [&](const char* key, QStringList& into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isArray()) {
            l.error = QStringLiteral("Format error: the answer holds no list \"%1\".").arg(QLatin1String(key));
            return false;
        }
        for (const QJsonValue& e : v.toArray()) {
            if (!e.isString()) {
                l.error = QStringLiteral("Format error: an entry of \"%1\" is not a text.").arg(QLatin1String(key));
                return false;
            }
            into << e.toString();
        }
        return true;
    };
    // The short circuit keeps the first error: once "segments" fails, "directories" is not read
    // and cannot replace the message.
    if (!texts("segments", l.segments) || !texts("directories", l.directories))
        return l;
    const QJsonValue files = o.value(QStringLiteral("files"));
    if (!files.isArray()) {
        l.error = QStringLiteral("Format error: the answer holds no list \"files\".");
        return l;
    }
    // An entry that is not an object turns into an empty one, so the lookups below are harmless
    // and the check on "good" rejects it.
    for (const QJsonValue& e : files.toArray()) {
        const QJsonObject f = e.toObject();
        const QJsonValue id = f.value(QStringLiteral("id")), size = f.value(QStringLiteral("filesize"));
        CloudFile cf;
        // JSON numbers arrive as doubles, so the id is checked to be whole before it is cast: 12
        // passes, 12.5 does not. The size needs no such check, as it is kept as a double.
        bool good = e.isObject() && id.isDouble() && size.isDouble() && std::floor(id.toDouble()) == id.toDouble();
        for (const char* key : {"user", "file", "savepath", "date_uploaded", "time"})
            good = good && f.value(QLatin1String(key)).isString();
        if (!good) {
            l.error = QStringLiteral("Format error: a file of the answer lacks its id, name, size, date or time.");
            return l;
        }
        cf.id = qint64(id.toDouble());
        cf.user = f.value(QStringLiteral("user")).toString();
        cf.file = f.value(QStringLiteral("file")).toString();
        cf.savepath = f.value(QStringLiteral("savepath")).toString();
        cf.date = f.value(QStringLiteral("date_uploaded")).toString();
        cf.time = f.value(QStringLiteral("time")).toString();
        cf.filesize = size.toDouble();
        l.files.push_back(cf);
    }
    return l;
}

// Draws the path segments as a staircase with the directories one level below the last: segments A
// and B with directories C and D give "A", "  B", "    C", "    D". The two spaces per level carry
// meaning, because cloudPathOfLine reads the depth back from them.
QStringList cloudTreeLines(const CloudListing& listing)
{
    QStringList lines;
    for (int k = 0; k < listing.segments.size(); ++k)
        lines << QString(2 * k, QLatin1Char(' ')) + listing.segments[k];
    for (const QString& d : listing.directories)
        lines << QString(2 * listing.segments.size(), QLatin1Char(' ')) + d;
    return lines;
}

QString cloudPathOfLine(const QStringList& lines, int selected)
{
    if (selected < 0 || selected >= lines.size())
        return QString();
    auto lead = [](const QString& s) {
        int n = 0;
        while (n < s.size() && s[n].isSpace())
            ++n;
        return n;
    };
    const int own = lead(lines[selected]);
    QStringList parts;
    for (int i = 0; i < selected; ++i)
        if (lead(lines[i]) != own)
            parts << lines[i].trimmed();
    // The first line stands for the root and yields an empty path; a selection outside the list
    // does too.
    if (selected > 0)
        parts << lines[selected].trimmed();
    return parts.join(QLatin1Char('\\'));
}

// Strips the leading company code from a path. The backslash belongs to the compared prefix, so
// for company "AB" the path "AB\2024" becomes "2024", while "ABC\2024" stays whole. The company's
// own folder gives a null string.
QString cloudRelativePath(const QString& path, const QString& company)
{
    if (path == company)
        return QString();
    const QString lead = company + QLatin1Char('\\');
    return path.startsWith(lead) ? path.mid(lead.size()) : path;
}

// Null and empty paths differ here: a null one asks for the service's default with
// "default_latest", while an empty but non-null one is sent as a path. Code that passes a path on
// must keep that difference.
CloudReply requestCloudListing(CloudClient& client, const QString& token, const QString& company, const QString& path)
{
    CloudClient::Fields fields{{QStringLiteral("company_code"), company}};
    if (path.isNull())
        fields.emplace_back(QStringLiteral("default_latest"), QStringLiteral("true"));
    else
        fields.emplace_back(QStringLiteral("path"), path);
    return client.postFields(QStringLiteral("/backups/get_directories/"), fields, token, true);
}

// Downloads a backup in up to three attempts, whatever kind of failure ended the one before, and
// removes the file when the last has failed. A local file that cannot be opened ends it at once,
// since waiting for the service would not help.
DownloadOutcome downloadCloudBackup(CloudClient& client, const QString& token, qint64 id, const QString& file,
                                    const std::function<void(int)>& gauge, const std::function<void(int)>& retrying)
{
    DownloadOutcome out;
    const QString path = QStringLiteral("/backups/download_backup/%1/").arg(id);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // Each attempt opens the file with Truncate, so bytes from a broken transfer do not end up
        // in front of the new ones.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.error = QStringLiteral("File error: ") + f.errorString();
            return out;
        }
        const CloudReply r = client.getTo(path, token, &f, [&](qint64 received, qint64 total) {
            // Without a known total there is no percentage, so the gauge is left alone. 505 of
            // 1000 bytes gives 50.5, which lround turns into 51.
            if (total > 0 && gauge)
                gauge(int(std::lround(double(received) * 100.0 / double(total))));
        });
        // Written bytes may still sit in QFile's buffer, so a full disk can show up only at this
        // flush; the attempt counts as good only if it succeeds.
        const bool flushed = f.flush();
        f.close();
        if (r.ok && flushed) {
            out.ok = true;
            return out;
        }
        // When the request went well but the flush failed, the reply has no error text, and the
        // file's own is used.
        out.error = (r.connectionFailed ? QStringLiteral("Connection error: ") : QStringLiteral("Download error: ")) +
                    (r.error.isEmpty() ? f.errorString() : r.error);
        if (attempt < 3) {
            if (retrying)
                retrying(attempt);
            waitOnEventLoop(client.settings().retryDelayMs);
        }
    }
    QFile::remove(file);
    return out;
}

// A folder beside the database, or in the configured database folder. restoreCloudBackup deletes
// it with its contents before and after use, so nothing else may be kept there.
QString cloudRestoreFolder()
{
    const Context& c = ctx();
    const QString folder = c.dbfolder.isEmpty() ? QFileInfo(c.dbfile).path() : c.dbfolder;
    return joinPath(folder, QStringLiteral("temp_cloud_restore"));
}

// Downloads one backup and restores the company from it. The outcome reports the download and the
// restore separately, so a caller can tell a failed transfer, which also fills error, from a
// restore that did not succeed.
CloudRestoreOutcome restoreCloudBackup(CloudClient& client, const QString& token, qint64 id,
                                       const std::function<void(int)>& gauge, const std::function<void(int)>& retrying)
{
    CloudRestoreOutcome out;
    const QString database = dm().ibquorin.databaseName().isEmpty() ? ctx().dbfile : dm().ibquorin.databaseName();
    // Tested before the download, because a database on a server is not restored by file and the
    // transfer would be for nothing.
    if (isServerDatabase(database)) {
        dialogs().message(serverRestoreText());
        return out;
    }
    const QString folder = cloudRestoreFolder();
    // Clears what an interrupted restore may have left, so the new download starts in an empty
    // folder.
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder)) {
        out.error = QStringLiteral("File error: the folder for the download cannot be made.");
        return out;
    }
    const QString file = joinPath(folder, QStringLiteral("download.zip"));
    const DownloadOutcome d = downloadCloudBackup(client, token, id, file, gauge, retrying);
    if (d.ok) {
        out.downloaded = true;
        out.restored = restoreCompanyDatabase(RestoreKind::Zip, file);
    } else {
        out.error = d.error;
    }
    QDir(folder).removeRecursively();
    return out;
}

// Share of chunks already sent when chunk "index" is about to go, so the first shows 0 and the
// third of four (index 2) shows 50. nearbyint rounds halves to even in the default rounding mode:
// 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38.
int uploadPercent(qint64 index, qint64 count)
{
    if (count <= 0)
        return 0;
    return int(std::nearbyint(double(index) / double(count) * 100.0));
}

QString uploadStatusPrefix(int status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad Request: ");
    case 401: return QStringLiteral("Unauthorized: ");
    case 405: return QStringLiteral("Method Not Allowed: ");
    case 413: return QStringLiteral("Request Entity Too Large: ");
    case 415: return QStringLiteral("Unsupported Media Type: ");
    case 500: return QStringLiteral("Sever Error: ");
    default: return QStringLiteral("Unexpected Error: ");
    }
}

// Hashes the file through the device, without loading it whole into memory, and returns lower-case
// hex. An empty result means that the file could not be opened or read.
QString fileMd5(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash h(QCryptographicHash::Md5);
    if (!h.addData(&f))
        return QString();
    return QString::fromLatin1(h.result().toHex());
}

// Sends the file in order, one POST per chunk, and reports through hooks that may be unset. A
// chunk must be accepted before the next is read. Cancelling takes effect between chunks, not
// during a chunk or its retries.
UploadEnd UploadFileInChunks(const QString& path, const UploadHooks& hooks, const std::atomic_bool& cancel,
                             const CloudSettings& settings)
{
    auto progress = [&](int position, const QString& text) {
        if (hooks.progress)
            hooks.progress(position, text, 100);
    };
    auto show = [&](const QString& text) {
        if (hooks.show)
            hooks.show(text);
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        show(QStringLiteral("The file could not be read: ") + QFileInfo(path).fileName());
        progress(0, QStringLiteral("Upload Failed."));
        return UploadEnd::Unreadable;
    }
    const qint64 size = file.size();
    const QString name = QFileInfo(path).fileName();
    CloudClient client(settings);
    const QString token = hooks.token ? hooks.token() : QString();
    if (token.isEmpty()) {
        progress(0, kUploadEnd);
        return UploadEnd::NoToken;
    }
    const QString comment = hooks.comment ? hooks.comment() : QString();
    // Rounds up so that a remainder gets a chunk of its own: with chunks of 4 bytes, 10 bytes give
    // (10 + 3) / 4 = 3. Only an empty file gives 0.
    const qint64 count = (size + kCloudChunkSize - 1) / kCloudChunkSize;
    if (count == 0) {
        // Nothing to send: the service would get no chunk that could carry the checksum.
        show(QStringLiteral("The file is empty; nothing was uploaded: ") + name);
        progress(0, kUploadEnd);
        return UploadEnd::Empty;
    }
    QString checksum;
    QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    // Drops trailing separators but keeps at least one character, so the root folder "/" does not
    // become empty.
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('\\')) || folder.endsWith(QLatin1Char('/'))))
        folder.chop(1);
    double rate = -1;   // bytes per second of the previous chunk; none known yet
    for (qint64 i = 0; i < count; ++i) {
        // Probed before each chunk; a failure here ends the upload at once, without the retries
        // that a failed send gets.
        if (!IsInternetAvailable(settings)) {
            show(kNoInternet);
            progress(0, QStringLiteral("Upload Failed. No internet ccnnection."));
            return UploadEnd::NoInternet;
        }
        if (cancel.load()) {
            show(QStringLiteral("Upload Cancelled"));
            return UploadEnd::Cancelled;
        }
        const int p = uploadPercent(i, count);
        const QString sent = FormatBytes(double(i * kCloudChunkSize)), total = FormatBytes(double(size));
        if (rate < 0)
            progress(p, QStringLiteral("Uploading... %1% [%2/%3]").arg(p).arg(sent, total));
        else
            progress(p, QStringLiteral("%1% [%2/%3, %4/s]").arg(p).arg(sent, total, FormatBytes(rate)));
        const bool last = i == count - 1;
        // Reading the whole file again takes time, so it is done just before the chunk that
        // carries the checksum, and outside the retry loop so that a retry reuses the result.
        if (last && checksum.isEmpty())
            checksum = fileMd5(path);
        // Has no end condition of its own: it is left by the break after an accepted chunk or by a
        // return.
        for (int attempt = 1;; ++attempt) {
            QElapsedTimer took;
            took.start();
            // The previous attempt's read moved the file position, so a retry has to seek back to
            // the start of its chunk.
            if (!file.seek(i * kCloudChunkSize)) {
                show(QStringLiteral("The file could not be read: ") + name);
                progress(0, QStringLiteral("Upload Failed."));
                return UploadEnd::Unreadable;
            }
            const QByteArray chunk = file.read(kCloudChunkSize);
            // The size was taken at the start, so a file that has shrunk since gives a short read
            // and stops the upload. The last chunk may be smaller: of 10 bytes in chunks of 4,
            // index 2 must hold exactly 2.
            if (chunk.size() != qMin(kCloudChunkSize, size - i * kCloudChunkSize)) {
                show(QStringLiteral("The file could not be read: ") + name);
                progress(0, QStringLiteral("Upload Failed."));
                return UploadEnd::Unreadable;
            }
            // Built anew for each attempt, because the parts are moved into the request and are
            // gone after sending.
            std::vector<HttpPart> body;
            body.push_back(textPart(QStringLiteral("total_chunks"), QByteArray::number(count)));
            body.push_back(textPart(QStringLiteral("chunk_index"), QByteArray::number(i)));
            body.push_back(textPart(QStringLiteral("filesize"), QByteArray::number(size)));
            body.push_back(textPart(QStringLiteral("filename"), name.toUtf8()));
            // The comment, the folder and the checksum of the whole file go with the last chunk
            // only; the counts and the file name go with each.
            if (last) {
                if (!comment.isEmpty()) {
                    HttpPart c = textPart(QStringLiteral("comment"), comment.toUtf8());
                    c.transferEncoding = "8bit";
                    body.push_back(c);
                }
                body.push_back(textPart(QStringLiteral("save_dir"), folder.toUtf8()));
                body.push_back(textPart(QStringLiteral("checksum"), checksum.toLatin1()));
            }
            body.push_back(HttpPart{"file", chunk, "filename", "application/octet-stream", {}});
            const CloudReply r = client.postMultipart(QStringLiteral("/backups/upload/"), std::move(body), token);
            if (r.ok) {
                // The clock started before the seek, so the rate covers reading and building the
                // request as well as sending.
                const qint64 ns = took.nsecsElapsed();
                // A chunk sent in no measurable time gives no rate.
                rate = ns > 0 ? double(chunk.size()) * 1e9 / double(ns) : -1;
                if (last) {
                    progress(100, QStringLiteral("Uploaded: ") + name);
                    show(QStringLiteral("Upload Complete!"));
                    progress(100, kUploadEnd);
                    return UploadEnd::Uploaded;
                }
                break;
            }
            // Only a lost connection is worth another attempt. Anything else, such as an error
            // status, ends the upload with its message.
            if (!r.connectionFailed) {
                show(uploadStatusPrefix(r.status) + r.error);
                progress(0, QStringLiteral("Upload Failed."));
                return UploadEnd::Rejected;
            }
            progress(p, QStringLiteral("Retrying Chunk (%1) attempt: %2").arg(i + 1).arg(attempt));
            // Allows three attempts per chunk with a wait after the first two; the count starts
            // again with the next chunk.
            if (attempt == 3) {
                progress(0, QStringLiteral("Upload Failed. Max Retries Exceeded."));
                return UploadEnd::MaxRetries;
            }
            waitOnEventLoop(settings.retryDelayMs);
        }
    }
    return UploadEnd::Uploaded;
}

} // namespace qv
