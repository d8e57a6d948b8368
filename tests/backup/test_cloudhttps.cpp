// The HTTP client over TLS, against a local HTTPS server (python3) whose certificates are made
// with openssl when the test starts: the authority of the CA-file setting is what the client
// trusts; a certificate signed by nobody, or made out to another host, is refused before anything
// is sent; plain http reaches this computer only. The upload and the download of the cloud service
// go through it whole, and the client's own pieces (a 2xx body to a file, an error page kept out of
// it, progress, cancel, a size limit, a transfer that stops half-way) are checked on the same server.
#include "backup/cloudservice.h"
#include "platform/http.h"
#include "platform/settings.h"
#include "support/fixtures.h"
#include "support/httpsstub.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

using qvtest::HttpsStub;
using qvtest::StubAnswer;
using qvtest::StubRequest;
using qvtest::TestCertificates;

namespace {

// Compared as a whole text, so a message that also named the host or the path would fail the
// tests.
const QString kTlsRefused = QStringLiteral("The secure connection could not be made (the server's certificate, its name or TLS).");

// The seed is fixed, so each call and each run gives the same bytes, and a shorter block is the
// beginning of a longer one. Values from 0 to 255 include zero bytes and line ends, which a
// transfer handling the body as text would damage.
QByteArray noise(qsizetype size)
{
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (qsizetype i = 0; i < size; ++i)
        b[i] = char(gen.bounded(256));
    return b;
}

// The certificates are made in the constructor, where a gtest ASSERT cannot be used, so the tests
// that start a server check certs.ok() first. The members are built in the order written: good is
// filled from certs.
class HttpsTest : public ::testing::Test {
protected:
    HttpsTest()
    {
        // Names both the address and localhost, because the first test reaches the same server
        // under each. The last argument has the certificate signed by the test's own authority;
        // the self-signed case below passes false.
        good = certs.make(QStringLiteral("good"), QStringLiteral("IP:127.0.0.1,DNS:localhost"), true);
    }
    // Settings handed straight to a client, without going through the stored ones. The internet
    // probe is pointed at the stub itself, so it succeeds without any network, and the 10 ms delay
    // keeps retries from slowing the tests.
    qv::CloudSettings settingsFor(const HttpsStub& stub) const
    {
        qv::CloudSettings s;
        s.base = QUrl(stub.base());
        s.probeHost = QStringLiteral("127.0.0.1");
        s.probePort = stub.port();
        s.caFile = certs.ca();
        s.timeoutMs = 20000;
        s.retryDelayMs = 10;
        return s;
    }

    qvtest::TempRoot root;
    TestCertificates certs;
    TestCertificates::Pair good;
};

} // namespace

TEST_F(HttpsTest, TheCaFileSettingIsTheAuthorityTheClientTrusts)
{
    ASSERT_TRUE(certs.ok());
    // One answer is listed but two requests are expected to succeed: the stub repeats its last
    // answer.
    HttpsStub stub(good, {StubAnswer::json(R"({"is_valid": true})")});
    ASSERT_NE(stub.port(), 0);
    // checkCloudToken takes nothing but the token, so the address and the authority have to reach
    // it through the stored settings.
    qv::setSetting(QStringLiteral("Cloud/base_url"), stub.base());
    qv::setSetting(QStringLiteral("Cloud/ca_file"), certs.ca());
    qv::TokenCheckOutcome out = qv::checkCloudToken(QStringLiteral("tk77"));
    EXPECT_EQ(out.result, qv::TokenCheck::Valid) << out.error.toStdString();
    // The certificate names the host as well as the address.
    qv::setSetting(QStringLiteral("Cloud/base_url"), stub.base(QStringLiteral("localhost")));
    out = qv::checkCloudToken(QStringLiteral("tk77"));
    EXPECT_EQ(out.result, qv::TokenCheck::Valid) << out.error.toStdString();
    ASSERT_EQ(stub.requests().size(), 2u);
    EXPECT_EQ(stub.requests()[0].method + ' ' + stub.requests()[0].path, "GET /check-auth-token/tk77/");
    EXPECT_EQ(stub.requests()[0].headers.value("accept"), "application/json");

    // Without the setting only the system's authorities count, and they never signed this server.
    qv::setSetting(QStringLiteral("Cloud/ca_file"), QString());
    out = qv::checkCloudToken(QStringLiteral("tk77"));
    EXPECT_EQ(out.result, qv::TokenCheck::Failed);
    EXPECT_EQ(out.error, kTlsRefused);
    // Still the two requests from before: the handshake failed before the path, which carries the
    // token, was sent.
    EXPECT_EQ(stub.requests().size(), 2u);
}

// Each certificate is wrong in one respect only. The first names the right host but lacks the
// authority's signature; the second is signed by the authority but names another host. A client
// that skipped either check would accept one of them.
TEST_F(HttpsTest, ACertificateNotSignedByTheAuthorityOrMadeOutToAnotherHostIsRefused)
{
    ASSERT_TRUE(certs.ok());
    const struct {
        const char* name;
        TestCertificates::Pair cert;
    } cases[] = {
        {"signed by itself", certs.make(QStringLiteral("rogue"), QStringLiteral("IP:127.0.0.1,DNS:localhost"), false)},
        {"another host", certs.make(QStringLiteral("other"), QStringLiteral("DNS:cloud.other.invalid"), true)},
    };
    // Asked again because the table above has just made two more certificates.
    ASSERT_TRUE(certs.ok());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpsStub stub(c.cert, {StubAnswer::json(R"({"is_valid": true})")});
        ASSERT_NE(stub.port(), 0);
        qv::CloudClient client(settingsFor(stub));
        const qv::CloudReply r = client.get(QStringLiteral("/check-auth-token/secret77/"), QStringLiteral("tok"), true);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.connectionFailed);
        EXPECT_EQ(r.error, kTlsRefused);
        // The path holds a token here, so the error text must give away neither it nor the
        // server's address.
        EXPECT_FALSE(r.error.contains(QLatin1String("secret77")) || r.error.contains(QLatin1String("127.0.0.1")));
        // Nothing went over the connection: no request reached the server.
        EXPECT_TRUE(stub.requests().empty());
    }
}

TEST_F(HttpsTest, PlainHttpReachesThisComputerOnly)
{
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://cloud.example.com/x", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.1.2.3/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:8080/x", true},
        {"http://cloud.example.com/x", false},
        {"http://192.0.2.1/x", false},
        {"http://127.0.0.1.example.com/x", false},
        {"http://10.127.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/hostname", false},
        {"no address", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(qv::isAllowedHttpUrl(QString::fromLatin1(c.url)), c.allowed) << c.url;
        // Allowed addresses are judged by the predicate alone; a real request would go out to the
        // network. The refused ones are also sent through httpRequest, to show that it applies the
        // same rule itself.
        if (c.allowed)
            continue;
        qv::HttpRequest rq;
        rq.url = QString::fromLatin1(c.url);
        const qv::HttpResult r = qv::httpRequest(rq);
        EXPECT_EQ(r.failure, qv::HttpFailure::AddressRefused) << c.url;
        EXPECT_FALSE(r.error.contains(QLatin1String("example")) || r.error.contains(QLatin1String("192.0.2.1"))) << c.url;
    }
    // A file address only where the request allows it (the updater's local package).
    EXPECT_TRUE(qv::isAllowedHttpUrl(QStringLiteral("file:///etc/hostname"), true));
}

TEST_F(HttpsTest, AnUploadAndADownloadGoThroughWhole)
{
    ASSERT_TRUE(certs.ok());
    // One byte more than a chunk of 131072, so the upload takes two requests and the second
    // carries a single byte.
    const QByteArray bytes = noise(131073);
    const QString path = root.file(QStringLiteral("ABC quorinm.zip"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    {
        HttpsStub stub(good, {StubAnswer::json("{}")});
        ASSERT_NE(stub.port(), 0);
        qv::UploadHooks hooks;
        hooks.token = [] { return QStringLiteral("tok"); };
        QStringList shown;
        hooks.show = [&](const QString& t) { shown << t; };
        std::atomic_bool cancel{false};
        EXPECT_EQ(qv::UploadFileInChunks(path, hooks, cancel, settingsFor(stub)), qv::UploadEnd::Uploaded) << shown.join('|').toStdString();
        const std::vector<StubRequest> rqs = stub.requests();
        ASSERT_EQ(rqs.size(), 2u);
        QByteArray joined;
        for (const StubRequest& r : rqs) {
            EXPECT_EQ(r.method + ' ' + r.path, "POST /backups/upload/");
            EXPECT_EQ(r.headers.value("authorization"), "Token tok");
            const qvtest::StubPart* file = r.part("file");
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->filename, "filename");
            joined += file->data;
        }
        EXPECT_EQ(joined, bytes);
        // The checksum travels with the last chunk but covers the whole file, not that chunk's one
        // byte.
        EXPECT_EQ(rqs[1].field("checksum"), QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    }
    {
        const QByteArray backup = noise(300000);
        // The json answer serves here as a plain 200 reply; its body is random bytes, which the
        // download has to store unchanged.
        HttpsStub stub(good, {StubAnswer::json(backup)});
        ASSERT_NE(stub.port(), 0);
        qv::CloudClient client(settingsFor(stub));
        const QString file = root.file(QStringLiteral("download.zip"));
        QList<int> gauge;
        const qv::DownloadOutcome out =
            qv::downloadCloudBackup(client, QStringLiteral("tok"), 77, file, [&](int p) { gauge << p; }, {});
        ASSERT_TRUE(out.ok) << out.error.toStdString();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), backup);
        ASSERT_FALSE(gauge.isEmpty());
        EXPECT_EQ(gauge.last(), 100);
        ASSERT_EQ(stub.requests().size(), 1u);
        EXPECT_EQ(stub.requests()[0].path, "/backups/download_backup/77/");
    }
}

TEST_F(HttpsTest, TheBodyGoesToTheDeviceOnlyWhenItIsTheAnswerAndCancelAndTheLimitStopIt)
{
    ASSERT_TRUE(certs.ok());
    const QByteArray big = noise(16 * 1024 * 1024);
    // Four requests share these two answers: the first gets the 404, and the other three get the
    // large body, since the last answer repeats.
    HttpsStub stub(good, {StubAnswer::error(404, "Not Found"), StubAnswer::json(big)});
    ASSERT_NE(stub.port(), 0);
    // Without a sink the body is collected in the result, as the size limit case at the end needs.
    auto request = [&](QBuffer* sink) {
        qv::HttpRequest rq;
        rq.url = stub.base() + QStringLiteral("/file");
        rq.caFile = certs.ca();
        rq.sink = sink;
        return rq;
    };

    QBuffer page;
    page.open(QIODevice::WriteOnly);
    qv::HttpResult r = qv::httpRequest(request(&page));
    // A 404 is a completed transfer but not a success. Its page goes to the result's body and the
    // sink stays empty, so an error page can never end up in a backup file.
    EXPECT_TRUE(r.transferred());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.reason, "Not Found");
    EXPECT_EQ(r.body, "{\"detail\": \"no\"}");
    EXPECT_TRUE(page.data().isEmpty());

    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    qv::HttpRequest rq = request(&whole);
    qint64 lastReceived = -1, announced = 0;
    rq.progress = [&](qint64 received, qint64 total) {
        lastReceived = received;
        announced = total;
    };
    r = qv::httpRequest(rq);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Comparing inside EXPECT_TRUE keeps a failure from printing 16 MB of bytes.
    EXPECT_TRUE(whole.data() == big);
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(lastReceived, big.size());
    EXPECT_EQ(announced, big.size());

    QBuffer cut;
    cut.open(QIODevice::WriteOnly);
    rq = request(&cut);
    bool begun = false;
    // Stays true from the first bytes received, so the cancel request comes in the middle of the
    // transfer; the 16 MB body leaves plenty still to come.
    rq.progress = [&](qint64 received, qint64) { begun = begun || received > 0; };
    rq.cancelled = [&] { return begun; };
    r = qv::httpRequest(rq);
    EXPECT_EQ(r.failure, qv::HttpFailure::Cancelled);
    EXPECT_EQ(r.error, QStringLiteral("The transfer was cancelled."));
    // Part of the body may already be in the sink after a cancel, so the caller has to throw that
    // output away.
    EXPECT_LT(cut.data().size(), big.size());

    rq = request(nullptr);
    rq.maxBytes = 1000;
    r = qv::httpRequest(rq);
    EXPECT_EQ(r.failure, qv::HttpFailure::TooLarge);
    EXPECT_LE(r.body.size(), 1000);
    EXPECT_EQ(stub.requests().size(), 4u);
}

TEST_F(HttpsTest, AnAnswerThatStopsHalfWayFailsAfterTheTimeOut)
{
    ASSERT_TRUE(certs.ok());
    StubAnswer stalled = StubAnswer::json(noise(100000));
    stalled.stall = true;
    HttpsStub stub(good, {stalled});
    ASSERT_NE(stub.port(), 0);
    qv::CloudSettings s = settingsFor(stub);
    s.timeoutMs = 1000;
    qv::CloudClient client(s);
    QElapsedTimer took;
    took.start();
    const qv::CloudReply r = client.get(QStringLiteral("/backups/download_backup/5/"), QStringLiteral("tok"));
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.connectionFailed);
    EXPECT_EQ(r.error, QStringLiteral("The connection timed out."));
    // The bound is generous for a slow machine yet below the 20000 ms of settingsFor, so passing
    // it shows that the shorter time-out was the one used.
    EXPECT_LT(took.elapsed(), 15000);
    // A plain get is not repeated after a time-out; the repeated attempts belong to the download
    // function.
    EXPECT_EQ(stub.requests().size(), 1u);
}
