#pragma once
// The client of the cloud backup service: the beta marker, the device's token (kept in the
// keyring; a clear token file left by an older installation is moved into it and deleted), the
// internet probe, one HTTP client per action (platform/http on libcurl; https with the peer's
// certificate and host checked, TLS 1.2 or later; plain http only to this computer's own loopback
// address), the
// log-in, the token check, the folder listing, the chunked upload and the download of a backup.
//
// Error texts shown to the operator never carry the request's address (the check request carries
// the token in its path) nor a token or password; nothing here writes a log.
#include "platform/http.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QIODevice;

namespace qv {

// Settings of quorin.ini, group "Cloud": base_url (scheme and host), probe_host and probe_port
// (the internet probe), ca_file (the certificate authorities trusted instead of the system's, PEM;
// empty: the system's), timeout_ms (of a connection attempt, and of a transfer that stalls),
// retry_delay_ms (between attempts of a chunk or a download).
struct CloudSettings {
    QUrl base;
    QString probeHost;
    int probePort = 53;
    QString caFile;
    int timeoutMs = 60000;
    int retryDelayMs = 1000;
};
CloudSettings cloudSettings();

// The beta marker "CLOUD_DEMO.txt" in the program folder: its presence alone joins the beta.
QString cloudMarkerFile();
bool cloudBetaJoined();
// Creates the marker with its line (unless it exists) or deletes it; false when that failed.
bool setCloudBetaJoined(bool joined);

// The clear token file an older installation kept in the program folder.
QString cloudTokenFile();
struct TokenRead {
    bool found = false;
    QString token;
};
// The token of a token file: the first line that begins with exactly "Token: ".
TokenRead ReadAuthToken(const QString& path);

// The device's token from the keyring (after moving a clear token file into it); empty when the
// device is not logged in.
QString storedCloudToken();
bool storeCloudToken(const QString& token, QString* error = nullptr);
// Logs the device out: the keyring entry and any clear token file removed. False when one stays.
bool forgetCloudToken(QString* error = nullptr);

// Shows the "Connect To Cloud" screen modally (installed by the screens); GetAuthToken calls it.
std::function<void()>& cloudLoginScreen();
// The token, after the login screen when the device holds none; empty when the operator did not
// log in.
QString GetAuthToken();

// A TCP connection to the probe host (3000 ms); nothing is sent.
bool IsInternetAvailable();
bool IsInternetAvailable(const CloudSettings& settings);

// The bytes as a size: divided by 1024 up to four times, two decimals (the system's separator),
// "bytes", "KB", "MB", "GB" or "TB"; empty from 1024 TB upward.
QString FormatBytes(double bytes);

// One answer of the service.
struct CloudReply {
    int status = 0;             // the HTTP status (0 when none came)
    QByteArray body;
    bool ok = false;            // a 2xx status and the whole body
    bool connectionFailed = false;   // no complete answer (refused, closed, timed out, TLS)
    QString error;              // for the operator: "HTTP/1.1 401 Unauthorized", "The connection was refused."
};

// The HTTP client of one action (CreateHttpClient). It belongs to the thread that makes it.
class CloudClient {
public:
    explicit CloudClient(CloudSettings settings = cloudSettings());
    ~CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    using Fields = std::vector<std::pair<QString, QString>>;
    // A multipart POST of text fields.
    CloudReply postFields(const QString& path, const Fields& fields, const QString& token = {}, bool acceptJson = false);
    // A multipart POST of prepared parts.
    CloudReply postMultipart(const QString& path, std::vector<HttpPart> parts, const QString& token);
    CloudReply get(const QString& path, const QString& token = {}, bool acceptJson = false);
    // A GET whose body goes to `sink` as it arrives; `progress(received, total)` (total -1 when
    // the length is not announced).
    CloudReply getTo(const QString& path, const QString& token, QIODevice* sink,
                     const std::function<void(qint64, qint64)>& progress);
    const CloudSettings& settings() const { return settings_; }

private:
    // Runs a request to `path` of the service: its address, the token and the settings' CA file and
    // timeouts added; this thread's events are handled while it waits.
    CloudReply run(HttpRequest rq, const QString& path, const QString& token, bool acceptJson);

    CloudSettings settings_;
};
std::unique_ptr<CloudClient> CreateHttpClient();

// Waits `ms` on the current thread's event loop (between attempts).
void waitOnEventLoop(int ms);

// Log in: the device's token is removed first; with the internet and the service's consent the new
// token goes into the keyring.
enum class LoginResult { LoggedIn, NoInternet, Refused, Failed, ConnectionFailed };
struct LoginOutcome {
    LoginResult result = LoginResult::Failed;
    QString error;
};
LoginOutcome cloudLogin(const QString& user, const QString& password);

// The check of a token.
enum class TokenCheck { Valid, Invalid, NotAnObject, BadAnswer, Failed };
struct TokenCheckOutcome {
    TokenCheck result = TokenCheck::Failed;
    QString error;
};
TokenCheckOutcome checkCloudToken(const QString& token);

// A folder listing of the service.
struct CloudFile {
    qint64 id = 0;
    QString user, file, savepath, date, time;
    double filesize = 0;
};
struct CloudListing {
    bool isObject = false;
    QStringList segments, directories;
    std::vector<CloudFile> files;
    QString error;               // what could not be read (what was read before it stays)
};
CloudListing parseCloudListing(const QByteArray& reply);
// The folder tree lines: segment k indented by 2k blanks, then the directories at 2 x segments.
QStringList cloudTreeLines(const CloudListing& listing);
// The folder path of a tree line: the texts of the lines above it whose indent differs from its
// own, then its own text (the first line gives an empty path).
QString cloudPathOfLine(const QStringList& lines, int selected);
// The path relative to the company's root: only a leading "<code>\" (or the code alone) is
// dropped; a folder that merely contains the code keeps its name.
QString cloudRelativePath(const QString& path, const QString& company);
// The listing request: the latest folder when `path` is null, else that folder.
CloudReply requestCloudListing(CloudClient& client, const QString& token, const QString& company, const QString& path);

// Downloads a backup into `file` (rewritten from its start on each of three attempts).
struct DownloadOutcome {
    bool ok = false;
    QString error;
};
DownloadOutcome downloadCloudBackup(CloudClient& client, const QString& token, qint64 id, const QString& file,
                                    const std::function<void(int percent)>& gauge,
                                    const std::function<void(int failures)>& retrying);

// The cloud restore of the current company: the backup is downloaded into a private folder of
// the company's own folder under a name of ours (the service's file name never becomes a path) and
// handed to the staged restore, which takes only its database entry and only for this company;
// the download is removed afterwards in every case. A company opened through a server is refused
// before anything is downloaded.
struct CloudRestoreOutcome {
    bool downloaded = false;
    bool restored = false;
    QString error;   // the download's failure ("" when the download worked)
};
CloudRestoreOutcome restoreCloudBackup(CloudClient& client, const QString& token, qint64 id,
                                       const std::function<void(int percent)>& gauge,
                                       const std::function<void(int failures)>& retrying);
// The folder the download goes to.
QString cloudRestoreFolder();

// The upload of a file in chunks of 131072 bytes. The hooks run on the caller's thread as given;
// the upload thread below hands them to the GUI thread.
inline constexpr qint64 kCloudChunkSize = 131072;
inline const QString kUploadEnd = QStringLiteral("---END---");
struct UploadHooks {
    std::function<QString()> token;                 // GetAuthToken
    std::function<QString()> comment;               // the comment dialog (empty without OK)
    std::function<void(const QString&)> show;       // a message box
    std::function<void(int position, const QString& text, int total)> progress;
};
enum class UploadEnd { Uploaded, NoToken, NoInternet, Cancelled, Rejected, MaxRetries, Unreadable, Empty };
UploadEnd UploadFileInChunks(const QString& path, const UploadHooks& hooks, const std::atomic_bool& cancel,
                             const CloudSettings& settings = cloudSettings());
// The percent of chunk i of n (half to the even neighbour).
int uploadPercent(qint64 index, qint64 count);
// The message prefix of an error status of the upload.
QString uploadStatusPrefix(int status);
// The MD5 of a whole file, lower-case hexadecimal (empty when it cannot be read).
QString fileMd5(const QString& path);

} // namespace qv
