/*
 * Runs a single transfer on the calling thread through libcurl and reports the outcome as a
 * status, a body and a failure kind. The address is checked before a handle is made; then an easy
 * handle is driven inside a multi handle, so that the loop can time stalls, ask about cancelling
 * and run the idle hook. The callbacks curl calls meanwhile share one Transfer record and note
 * there why they stopped it. After the loop those notes are weighed before curl's own code. The
 * reachability test uses a separate handle and only connects.
 */
#include "platform/http.h"

#include <QElapsedTimer>
#include <QIODevice>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace qv {

namespace {

void curlGlobalInit()
{
    // Requests may start on several threads at once, and the first ones must not run curl's global
    // set-up side by side.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What a transfer collects while it runs.
struct Transfer {
    CURL* curl = nullptr;
    const HttpRequest* request = nullptr;
    HttpResult* result = nullptr;
    // These three flags hold the real reason for a stop; curl itself reports only a general write
    // or callback error.
    bool tooLarge = false;
    bool sinkFailed = false;
    bool cancelled = false;
    qint64 received = 0;   // of the body that counts (memory or sink)
    // Starts at -1 so that a first count of 0 bytes is reported too.
    qint64 lastReported = -1;
};

int statusOf(CURL* curl)
{
    // curl writes a long through this pointer, so an int here would be overrun where long is
    // wider. The value stays 0 until a status line has come.
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return int(status);
}

size_t writeBlock(char* ptr, size_t size, size_t nmemb, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = qint64(size * nmemb);
    const int status = statusOf(t->curl);
    QIODevice* sink = t->request->sink;
    const bool toSink = sink && status / 100 == 2;
    // The limit is tested before the block is stored. With maxBytes 100, 90 received and a block
    // of 20, 110 exceeds 100: the block is dropped and the 90 bytes already taken stay where they
    // are.
    if (t->request->maxBytes >= 0 && t->received + n > t->request->maxBytes) {
        t->tooLarge = true;
        return 0;   // stops the transfer
    }
    if (toSink) {
        // A short write counts as a failure, as the missing bytes would leave a hole in the file.
        if (sink->write(ptr, n) != n) {
            t->sinkFailed = true;
            return 0;
        }
    } else {
        t->result->body.append(ptr, n);
    }
    t->received += n;
    return size_t(n);
}

// Keeps the reason phrase of the last status line (a "100 Continue" comes before the real one).
size_t headerLine(char* ptr, size_t size, size_t nmemb, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const QByteArray line = QByteArray(ptr, qsizetype(size * nmemb)).trimmed();
    if (line.startsWith("HTTP/")) {
        // For "HTTP/1.1 404 Not Found" the first two words take 8 and 3 characters and two blanks,
        // so the reason starts at 13: "Not Found". "HTTP/2 200" has only two words and clears the
        // reason, which also drops one kept from an earlier answer.
        const QList<QByteArray> words = line.split(' ');
        t->result->reason = words.size() > 2 ? line.mid(words[0].size() + words[1].size() + 2).trimmed() : QByteArray();
    }
    return size * nmemb;
}

int transferInfo(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    auto* t = static_cast<Transfer*>(user);
    // A return other than 0 makes curl abort; the flag lets httpRequest tell this from a broken
    // connection.
    if (t->request->cancelled && t->request->cancelled()) {
        t->cancelled = true;
        return 1;
    }
    // Reports come only when the count has changed and only for a 2xx answer, so the body of an
    // error page does not move the progress.
    if (t->request->progress && dlnow != t->lastReported && statusOf(t->curl) / 100 == 2) {
        t->lastReported = dlnow;
        curl_off_t total = -1;
        curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        t->request->progress(qint64(dlnow), total < 0 ? -1 : qint64(total));
    }
    return 0;
}

QString failureText(HttpFailure f, CURLcode rc)
{
    // The texts are fixed rather than taken from curl, whose messages can name the host.
    switch (f) {
    case HttpFailure::Connect: return QStringLiteral("The connection was refused.");
    case HttpFailure::HostNotFound: return QStringLiteral("The server's host was not found.");
    case HttpFailure::Tls:
        return QStringLiteral("The secure connection could not be made (the server's certificate, its name or TLS).");
    case HttpFailure::Timeout: return QStringLiteral("The connection timed out.");
    case HttpFailure::Closed: return QStringLiteral("The connection was closed before the answer was complete.");
    case HttpFailure::TooLarge: return QStringLiteral("The answer is larger than allowed.");
    case HttpFailure::Sink: return QStringLiteral("The download could not be written to the disk.");
    case HttpFailure::Cancelled: return QStringLiteral("The transfer was cancelled.");
    case HttpFailure::AddressRefused: return QStringLiteral("The address is not an https address.");
    default: return QStringLiteral("The connection failed (error %1).").arg(int(rc));
    }
}

HttpFailure classify(CURLcode rc)
{
    // Stops caused by the callbacks also arrive as curl codes and would end up as Other here,
    // which is why httpRequest looks at the flags first.
    switch (rc) {
    case CURLE_COULDNT_CONNECT: return HttpFailure::Connect;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return HttpFailure::HostNotFound;
    case CURLE_OPERATION_TIMEDOUT: return HttpFailure::Timeout;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_USE_SSL_FAILED: return HttpFailure::Tls;
    case CURLE_PARTIAL_FILE:
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return HttpFailure::Closed;
    default: return HttpFailure::Other;
    }
}

struct SList {
    curl_slist* list = nullptr;
    // curl copies the line, so a temporary may be passed.
    void add(const QByteArray& line) { list = curl_slist_append(list, line.constData()); }
    ~SList() { curl_slist_free_all(list); }
};

} // namespace

bool isLoopbackHost(const QString& host)
{
    QString h = host.toLower();
    // An IPv6 host may come in its URL form, so "[::1]" is compared as "::1".
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']')))
        h = h.mid(1, h.size() - 2);
    if (h == QLatin1String("localhost") || h == QLatin1String("::1") || h == QLatin1String("0:0:0:0:0:0:0:1"))
        return true;
    // 127.0.0.0/8, written as four decimal numbers.
    const QStringList parts = h.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        // toInt accepts a sign, hence the test for a leading digit: "+127" is refused. Short forms
        // such as "127.1" were already turned away for not having four parts.
        if (!ok || p.isEmpty() || p.size() > 3 || v < 0 || v > 255 || !p.front().isDigit())
            return false;
    }
    return parts[0].toInt() == 127;
}

bool isAllowedHttpUrl(const QString& url, bool allowFile)
{
    // Parsed in the same strict mode as in httpRequest, so the address that is checked and the one
    // that is used are read alike.
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || u.isRelative())
        return false;
    const QString scheme = u.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !u.host().isEmpty();
    if (scheme == QLatin1String("http"))
        return isLoopbackHost(u.host());
    if (scheme == QLatin1String("file"))
        return allowFile && (u.host().isEmpty() || isLoopbackHost(u.host()));
    return false;
}

HttpResult httpRequest(const HttpRequest& rq)
{
    HttpResult result;
    if (!isAllowedHttpUrl(rq.url, rq.allowFile)) {
        result.failure = HttpFailure::AddressRefused;
        result.error = failureText(result.failure, CURLE_OK);
        return result;
    }
    curlGlobalInit();
    CURL* curl = curl_easy_init();
    CURLM* multi = curl_multi_init();
    // Either handle may have failed alone, so the one that was made is released.
    if (!curl || !multi) {
        if (curl)
            curl_easy_cleanup(curl);
        if (multi)
            curl_multi_cleanup(multi);
        result.failure = HttpFailure::Other;
        result.error = QStringLiteral("The transfer could not be started.");
        return result;
    }
    Transfer t;
    t.curl = curl;
    t.request = &rq;
    t.result = &result;

    // The byte arrays may be plain locals because curl copies string options when they are set.
    const QUrl url(rq.url, QUrl::StrictMode);
    const QByteArray address = url.toEncoded();
    const QByteArray scheme = url.scheme().toLower().toLatin1();
    const QByteArray caFile = rq.caFile.toLocal8Bit();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // curl is held to the scheme that passed the check, out of the many it may have been built
    // with.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, scheme.constData());
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!rq.caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    // Without this a 3xx answer is handed back as it is: transferred() is true and ok() is false.
    // With it, a sixth redirect ends the request as a failure.
    if (rq.followRedirects) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(rq.connectTimeoutMs));
    if (rq.totalTimeoutMs > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(rq.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBlock);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, headerLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, transferInfo);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // curl calls transferInfo only when its progress switch is on, and it is off by default.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    // curl keeps only a pointer to this list, so it must live until the handle is cleaned up; it
    // is freed when the function returns.
    SList headers;
    for (const auto& h : rq.headers)
        headers.add(h.first + ": " + h.second);
    headers.add("Expect:");   // the body goes at once, without waiting for "100 Continue"
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);

    curl_mime* mime = nullptr;
    // Sized once and not grown afterwards: a copied SList would share its pointer and free the
    // list twice.
    std::vector<SList> partHeaders(rq.parts.size());
    if (!rq.parts.empty()) {
        mime = curl_mime_init(curl);
        for (size_t i = 0; i < rq.parts.size(); ++i) {
            const HttpPart& p = rq.parts[i];
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, p.name.constData());
            // The length is passed along, so data with zero bytes in it goes out whole.
            curl_mime_data(part, p.data.constData(), size_t(p.data.size()));
            if (!p.filename.isEmpty())
                curl_mime_filename(part, p.filename.constData());
            if (!p.contentType.isEmpty())
                curl_mime_type(part, p.contentType.constData());
            if (!p.transferEncoding.isEmpty()) {
                partHeaders[i].add("Content-Transfer-Encoding: " + p.transferEncoding);
                // The 0 leaves the list with partHeaders, which frees it; giving it to curl as
                // well would free it twice.
                curl_mime_headers(part, partHeaders[i].list, 0);
            }
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
    } else if (rq.method == "POST" || !rq.body.isEmpty()) {
        // The size has to be set before the body, since curl copies that many bytes in the next
        // call and would otherwise stop at the first zero byte. An empty POST still gets here and
        // sends a length of 0.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(rq.body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, rq.body.constData());
    }
    // Other methods only change the name on the request line; the body set up above stays.
    if (rq.method != "GET" && rq.method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, rq.method.constData());

    // The transfer runs on this thread; between its steps the idle hook runs and a stall is timed.
    curl_multi_add_handle(multi, curl);
    CURLcode rc = CURLE_OK;
    bool stalled = false;
    QElapsedTimer sinceMove;
    sinceMove.start();
    // No real sum is -1, so the first round always counts as movement and starts the clock afresh.
    curl_off_t moved = -1;
    for (;;) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        bool done = false;
        while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
            if (m->msg == CURLMSG_DONE) {
                rc = m->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        curl_off_t up = 0, down = 0;
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &up);
        curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &down);
        // Bytes in both directions count. If the sum stays at 500 and more than 60000 ms pass with
        // the default limit, the request is stalled. Time spent connecting counts as standing
        // still too.
        if (up + down != moved) {
            moved = up + down;
            sinceMove.restart();
        } else if (rq.stallTimeoutMs > 0 && sinceMove.elapsed() > rq.stallTimeoutMs) {
            stalled = true;
            break;
        }
        // transferInfo asks the same question, but curl may call it rarely while nothing moves;
        // here it is asked in every round.
        if (rq.cancelled && rq.cancelled()) {
            t.cancelled = true;
            break;
        }
        if (rq.idle)
            rq.idle();
        // Returns early when a socket has something to do. The wait is at most 10 ms when an idle
        // hook has to keep running, else 200 ms.
        curl_multi_poll(multi, nullptr, 0, rq.idle ? 10 : 200, nullptr);
    }
    // The status must be read while the handle still exists, and the handle must leave the multi
    // handle before either is cleaned up.
    result.status = statusOf(curl);
    curl_multi_remove_handle(multi, curl);
    if (mime)
        curl_mime_free(mime);
    curl_easy_cleanup(curl);
    curl_multi_cleanup(multi);

    // The order matters: when writeBlock stops an oversized body, rc holds a write error, which
    // classify would turn into Other. An HTTP error such as 404 is no failure here; it shows only
    // in the status.
    if (t.cancelled)
        result.failure = HttpFailure::Cancelled;
    else if (stalled)
        result.failure = HttpFailure::Timeout;
    else if (t.tooLarge)
        result.failure = HttpFailure::TooLarge;
    else if (t.sinkFailed)
        result.failure = HttpFailure::Sink;
    else if (rc != CURLE_OK)
        result.failure = classify(rc);
    if (result.failure != HttpFailure::None)
        result.error = failureText(result.failure, rc);
    return result;
}

bool tcpReachable(const QString& host, int port, int timeoutMs)
{
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    curlGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl)
        return false;
    const QString name = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    const QByteArray address = QStringLiteral("http://%1:%2/").arg(name).arg(port).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    // curl stops once the connection stands, so the http scheme serves only to carry host and
    // port.
    curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
    // Through a proxy, reaching the proxy could pass for reaching the host.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(timeoutMs));
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    return rc == CURLE_OK;
}

bool httpHasTls()
{
    const curl_version_info_data* v = curl_version_info(CURLVERSION_NOW);
    return v && (v->features & CURL_VERSION_SSL) != 0;
}

} // namespace qv
