#pragma once
// The HTTP client of the program (libcurl with OpenSSL): one request at a time on the calling
// thread, its body in memory or as multipart form parts, its answer to memory or to a device (a
// file) with progress, a cancel question and an idle hook run while it waits.
//
// Addresses: https to any host, with the peer's certificate and its host name verified and TLS 1.2
// or later; plain http only to this computer's loopback address; file:// only when the request
// allows it (a local copy of the updater's package). Redirects are followed only when asked and
// only to https. A loopback address is never reached through a proxy.
//
// Error texts never carry the address (it may carry a token) nor any header of the request.
#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QIODevice;

namespace qv {

// One part of a multipart/form-data body.
struct HttpPart {
    QByteArray name;
    QByteArray data;
    QByteArray filename;           // empty: a plain field
    QByteArray contentType;        // empty: none announced
    QByteArray transferEncoding;   // announced as Content-Transfer-Encoding when given
};

struct HttpRequest {
    QByteArray method = "GET";
    QString url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;                 // sent as it is when there are no parts
    std::vector<HttpPart> parts;     // a multipart/form-data body
    // A 2xx answer's body is written here as it arrives instead of to memory (an error page is
    // kept in memory, never written to the device).
    QIODevice* sink = nullptr;
    qint64 maxBytes = -1;            // a larger body fails the request (-1: no limit)
    QString caFile;                  // the authorities trusted instead of the system's (PEM)
    int connectTimeoutMs = 30000;
    int stallTimeoutMs = 60000;      // no byte moved for this long fails the request
    int totalTimeoutMs = 0;          // 0: none
    bool followRedirects = false;    // to https only
    bool allowFile = false;          // file:// addresses
    // (received, total); total -1 while the length is not announced.
    std::function<void(qint64, qint64)> progress;
    std::function<bool()> cancelled; // asked while the request runs; true stops it
    std::function<void()> idle;      // run every few milliseconds while the request waits
};

enum class HttpFailure { None, AddressRefused, Connect, HostNotFound, Tls, Timeout, Closed, TooLarge, Sink, Cancelled, Other };

struct HttpResult {
    int status = 0;                  // the HTTP status (0 when none came)
    QByteArray reason;               // the reason phrase of the status line
    QByteArray body;                 // in memory (or an error page when a sink was given)
    HttpFailure failure = HttpFailure::None;
    QString error;                   // the failure for the operator, without the address
    bool transferred() const { return failure == HttpFailure::None; }
    bool ok() const { return transferred() && (status / 100 == 2 || status == 0); }
};

// True for an address the client may reach (see above).
bool isAllowedHttpUrl(const QString& url, bool allowFile = false);
// True for "localhost" and the loopback addresses.
bool isLoopbackHost(const QString& host);

HttpResult httpRequest(const HttpRequest& request);

// True when the HTTP and mail client library was built with TLS.
bool httpHasTls();

// A TCP connection to host:port within `timeoutMs` (nothing is sent; never through a proxy).
bool tcpReachable(const QString& host, int port, int timeoutMs);

} // namespace qv
