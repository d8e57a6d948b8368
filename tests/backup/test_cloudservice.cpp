// The cloud service client against a local HTTP stub: the chunked upload on its worker thread
// (chunks, parts, checksum, retries, status errors, Cancel), the log-in and the token kept in the
// keyring, the token check, the folder listing and its tree, the download with its retries, and
// the cloud restore, which restores only this company whatever the service calls the file.
#include "backup/cloudservice.h"
#include "backup/cloudupload.h"
#include "backup/localbackup.h"
#include "backupfixture.h"
#include "platform/keyring.h"
#include "support/httpstub.h"

#include <QDirIterator>
#include <QEventLoop>
#include <QLocale>
#include <QRegularExpression>

using qv::ctx;
using qvtest::HttpStub;
using qvtest::StubAnswer;
using qvtest::StubRequest;

namespace {

// Points the client at the stub and keeps the token in memory.
struct CloudEnvironment {
    explicit CloudEnvironment(HttpStub& stub)
    {
        // The expected texts, such as 1.50 KB, need a decimal point whatever the machine's own
        // locale is.
        QLocale::setDefault(QLocale(QLocale::English));
        QDir().mkpath(qv::progFolder());
        // setKeyring hands back the keyring it replaces. It is held here and put back by the
        // destructor, so the tests' tokens stay out of the user's real keyring.
        previous = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
        qv::setSetting(QStringLiteral("Cloud/base_url"), stub.base());
        // The client's internet probe connects to the stub's port, so the tests count as online as
        // long as the stub listens; closedPort() gives the opposite.
        qv::setSetting(QStringLiteral("Cloud/probe_host"), QStringLiteral("127.0.0.1"));
        qv::setSetting(QStringLiteral("Cloud/probe_port"), stub.port());
        qv::setSetting(QStringLiteral("Cloud/retry_delay_ms"), 10);
    }
    ~CloudEnvironment() { qv::setKeyring(std::move(previous)); }
    std::unique_ptr<qv::Keyring> previous;
};

// A port where nothing listens: the internet probe fails there.
quint16 closedPort()
{
    // Listening without a port number lets the system choose a free one. Once the socket is closed
    // again, a connection to that port is refused at once instead of waiting for a time-out.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}

// The order of the members matters: env stores the stub's address in the settings, so root and
// stub come before it. The worker is a member and not a local of upload(), so that a stub handler
// can cancel it while it runs.
class CloudTest : public ::testing::Test {
protected:
    QString writeFile(const QString& name, qint64 size)
    {
        const QString path = root.file(QStringLiteral("files/ABC/2025/Update/") + name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        QByteArray bytes(size, Qt::Uninitialized);
        // The i / 251 term makes the chunks differ. 7 * 131072 is a multiple of 256, so with i * 7
        // alone each chunk would hold the same bytes and swapped chunks would go unnoticed. With
        // it, byte 0 is 0 and byte 131072 is 522 & 255 = 10.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 251) & 0xff);
        f.write(bytes);
        return path;
    }
    // Runs an upload on its worker thread as the Backup screen does; the stub and the hooks run
    // on this thread meanwhile.
    qv::UploadEnd upload(const QString& path, const QString& comment = {}, const QString& token = QStringLiteral("tok"))
    {
        // The worker is given a pointer to this local object, so it must be gone before the
        // function returns.
        QObject screen;
        qv::UploadHooks hooks;
        hooks.token = [token] { return token; };
        hooks.comment = [comment] { return comment; };
        hooks.show = [this](const QString& t) { shown << t; };
        hooks.progress = [this](int position, const QString& t, int total) {
            // The gauge is a percentage: its total is 100 for any file size or number of chunks.
            EXPECT_EQ(total, 100);
            progress << t;
            positions << position;
        };
        worker = std::make_unique<qv::TProgressTHread>(&screen, path, hooks);
        // The stub answers on this thread, so an event loop has to run here while the worker
        // uploads. Waiting on the thread directly would block both sides: the worker for its
        // answer, this thread for the worker.
        QEventLoop loop;
        // Connected before the start, so that even an upload that ends at once is noticed. The
        // signal comes from the other thread and is queued, and so still ends a loop entered
        // later.
        QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
        worker->start();
        loop.exec();
        // The finished signal is sent shortly before the thread really ends, and destroying a
        // QThread that still runs aborts the program.
        worker->wait();
        const qv::UploadEnd end = worker->result();
        worker.reset();
        return end;
    }

    qvtest::TempRoot root;
    HttpStub stub;
    CloudEnvironment env{stub};
    std::unique_ptr<qv::TProgressTHread> worker;
    QStringList shown, progress;
    QList<int> positions;
};

TEST_F(CloudTest, AFileGoesInChunksWithItsPartsAndTheLastCarriesCommentFolderAndChecksum)
{
    const struct {
        qint64 size;
        int chunks;
        const char* comment;
    } cases[] = {{3 * 131072, 3, "Before the June run"}, {131073, 2, ""}};
    // Both sides of the chunk limit: 3 * 131072 bytes must give exactly three full chunks with no
    // empty fourth, and 131073 bytes give two, the second holding one byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        stub.clear();
        shown.clear();
        progress.clear();
        const QString path = writeFile(QStringLiteral("ABC quorinm.zip"), c.size);
        ASSERT_EQ(upload(path, QString::fromUtf8(c.comment)), qv::UploadEnd::Uploaded);
        const auto rqs = stub.requestsTo("/backups/upload/");
        ASSERT_EQ(int(rqs.size()), c.chunks);
        QByteArray joined;
        for (int i = 0; i < c.chunks; ++i) {
            const StubRequest& r = rqs[i];
            const bool last = i == c.chunks - 1;
            EXPECT_EQ(r.method, "POST");
            EXPECT_EQ(r.headers.value("authorization"), "Token tok");
            // The order of the parts is checked as well as their presence. The comment appears
            // only in the last chunk and only when there is one; save_dir and checksum come with
            // the last chunk, and the file part closes each request.
            QList<QByteArray> names{"total_chunks", "chunk_index", "filesize", "filename"};
            if (last && *c.comment)
                names << "comment";
            if (last)
                names << "save_dir" << "checksum";
            names << "file";
            EXPECT_EQ(r.partNames(), names);
            EXPECT_EQ(r.field("total_chunks"), QByteArray::number(c.chunks));
            // The index counts from 0, so the last chunk of three carries 2 beside a total of 3.
            EXPECT_EQ(r.field("chunk_index"), QByteArray::number(i));
            EXPECT_EQ(r.field("filesize"), QByteArray::number(c.size));
            EXPECT_EQ(r.field("filename"), "ABC quorinm.zip");
            const qvtest::StubPart* file = r.part("file");
            ASSERT_NE(file, nullptr);
            EXPECT_EQ(file->filename, "filename");
            EXPECT_EQ(file->contentType, "application/octet-stream");
            // For the 131073-byte file the last chunk has i = 1, which leaves 131073 - 131072 = 1
            // byte.
            EXPECT_EQ(file->data.size(), last ? c.size - i * 131072 : 131072);
            joined += file->data;
            if (last) {
                EXPECT_EQ(r.field("checksum"), qv::fileMd5(path).toLatin1());
                EXPECT_EQ(r.field("checksum").size(), 32);
                // The service is told the local folder of the file, written with the platform's
                // own separators.
                EXPECT_EQ(QString::fromUtf8(r.field("save_dir")), QDir::toNativeSeparators(QFileInfo(path).path()));
                if (*c.comment) {
                    EXPECT_EQ(r.field("comment"), c.comment);
                    EXPECT_EQ(r.part("comment")->transferEncoding, "8bit");
                }
            }
        }
        EXPECT_EQ(joined, qvtest::readAll(path));
        // The first text appears before anything has been sent, so it has no rate yet.
        EXPECT_EQ(progress.value(0), QStringLiteral("Uploading... 0% [0.00 bytes/%1]").arg(qv::FormatBytes(double(c.size))));
        // One text comes before each chunk. For three chunks, the text at i = 1 starts with 33%
        // and 128.00 KB sent.
        for (int i = 1; i < c.chunks; ++i) {
            // A rate once a chunk has gone (or the first form when it took no measurable time).
            const QString p = QString::number(qv::uploadPercent(i, c.chunks));
            const QString sent = qv::FormatBytes(double(i) * 131072);
            EXPECT_TRUE(progress.value(i).startsWith(p + QStringLiteral("% [") + sent + QLatin1Char('/')) ||
                        progress.value(i).startsWith(QStringLiteral("Uploading... ") + p))
                << progress.value(i).toStdString();
            EXPECT_TRUE(progress.value(i).endsWith(QLatin1String("/s]")) || progress.value(i).startsWith(QLatin1String("Uploading")));
        }
        // After the one text for each chunk come exactly two more, the name of the file and the
        // end marker, both with the gauge at 100.
        EXPECT_EQ(progress.mid(c.chunks), (QStringList{QStringLiteral("Uploaded: ABC quorinm.zip"), qv::kUploadEnd}));
        EXPECT_EQ(positions.mid(c.chunks), (QList<int>{100, 100}));
        EXPECT_EQ(shown, QStringList{QStringLiteral("Upload Complete!")});
        // The positions of this pass would otherwise stand in front of the next one's, and
        // mid(c.chunks) would pick the wrong entries.
        positions.clear();
    }
}

// An empty file has no chunk to carry the checksum, so it gets a result of its own. The end marker
// still arrives, with the gauge at 0, so that the display is closed in this case too.
TEST_F(CloudTest, AnEmptyFileSendsNoRequestAndEndsTheDisplay)
{
    const QString path = writeFile(QStringLiteral("empty.zip"), 0);
    EXPECT_EQ(upload(path), qv::UploadEnd::Empty);
    EXPECT_TRUE(stub.requestsTo("/backups/upload/").empty());
    EXPECT_EQ(progress.value(progress.size() - 1), qv::kUploadEnd);
    EXPECT_EQ(positions.value(positions.size() - 1), 0);
}

// A missing token ends the upload quietly: the end marker is the one progress text, and no message
// is shown.
TEST_F(CloudTest, WithoutATokenNothingIsSent)
{
    const QString path = writeFile(QStringLiteral("ABC quorinm.zip"), 1000);
    EXPECT_EQ(upload(path, {}, QString()), qv::UploadEnd::NoToken);
    EXPECT_TRUE(stub.requestsTo("/backups/upload/").empty());
    EXPECT_EQ(progress, QStringList{qv::kUploadEnd});
    EXPECT_TRUE(shown.isEmpty());
}

// A chunk gets three attempts in all. Two broken connections still end in success on the third
// request, while three use the attempts up and the 200 is never reached. An answer with an error
// status is final after one request, because the service has received the chunk and refused it.
TEST_F(CloudTest, ConnectionFailuresAreRetriedTwiceAndStatusErrorsNotAtAll)
{
    const struct {
        const char* name;
        int breaks;           // connections broken before answers
        int status;           // then this status
        qv::UploadEnd end;
        int requests;
        QStringList tail;     // the last progress texts
        QStringList shown;
    } cases[] = {
        {"two failures then success", 2, 200, qv::UploadEnd::Uploaded, 3,
         {"Retrying Chunk (1) attempt: 1", "Retrying Chunk (1) attempt: 2", "Uploaded: f.zip", "---END---"}, {"Upload Complete!"}},
        {"three failures", 3, 200, qv::UploadEnd::MaxRetries, 3,
         {"Retrying Chunk (1) attempt: 2", "Retrying Chunk (1) attempt: 3", "Upload Failed. Max Retries Exceeded."}, {}},
        {"401", 0, 401, qv::UploadEnd::Rejected, 1, {"Uploading... 0% [0.00 bytes/1000.00 bytes]", "Upload Failed."},
         {"Unauthorized: HTTP/1.1 401 Unauthorized"}},
        {"500", 0, 500, qv::UploadEnd::Rejected, 1, {"Upload Failed."}, {"Sever Error: HTTP/1.1 500 Internal Server Error"}},
        {"413", 0, 413, qv::UploadEnd::Rejected, 1, {"Upload Failed."}, {"Request Entity Too Large: HTTP/1.1 413 Too Large"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        shown.clear();
        progress.clear();
        int seen = 0;
        // The handler refers to this pass's counter and case, so it is set anew before each
        // upload. With breaks = 2, requests 0 and 1 are broken and request 2 is answered.
        stub.setHandler([&](const StubRequest&) {
            if (seen++ < c.breaks)
                return StubAnswer::broken();
            if (c.status == 200)
                return StubAnswer::json("{}");
            return StubAnswer::error(c.status, c.status == 401   ? "Unauthorized"
                                               : c.status == 500 ? "Internal Server Error"
                                                                 : "Too Large");
        });
        const QString path = writeFile(QStringLiteral("f.zip"), 1000);
        EXPECT_EQ(upload(path), c.end);
        EXPECT_EQ(int(stub.requestsTo("/backups/upload/").size()), c.requests);
        // Only the end of the progress list is compared, as many texts as the case names, so a
        // case can leave out the earlier ones.
        EXPECT_EQ(progress.mid(progress.size() - c.tail.size()), c.tail) << progress.join('|').toStdString();
        EXPECT_EQ(shown, c.shown);
        // The operator sees these texts, so neither the service's address nor the token may appear
        // in them.
        for (const QString& t : shown + progress)
            EXPECT_FALSE(t.contains(QLatin1String("127.0.0.1")) || t.contains(QLatin1String("tok"))) << t.toStdString();
    }
}

TEST_F(CloudTest, CancelStopsBeforeTheNextChunkAndTheChunkUnderWayFinishes)
{
    // This runs on the test's thread inside the event loop of upload(), while the worker waits for
    // the answer to chunk 1. Its answer is still delivered and the flag is looked at before chunk
    // 2, so two of the four chunks arrive.
    stub.setHandler([&](const StubRequest& r) {
        if (r.field("chunk_index") == "1")
            worker->cancel();   // the operator presses Cancel while chunk 1 is on its way
        return StubAnswer::json("{}");
    });
    const QString path = writeFile(QStringLiteral("ABC quorinm.zip"), 4 * 131072);
    EXPECT_EQ(upload(path), qv::UploadEnd::Cancelled);
    const auto rqs = stub.requestsTo("/backups/upload/");
    ASSERT_EQ(rqs.size(), 2u);
    EXPECT_EQ(rqs[1].field("chunk_index"), "1");
    EXPECT_EQ(shown, QStringList{QStringLiteral("Upload Cancelled")});
}

TEST_F(CloudTest, TheLossOfTheInternetBetweenChunksEndsTheUpload)
{
    // The stub itself goes on listening, so in the second upload only the probe can fail. That
    // happens before its first chunk, which is why no request is recorded.
    stub.setHandler([&](const StubRequest&) {
        qv::setSetting(QStringLiteral("Cloud/probe_port"), closedPort());
        return StubAnswer::json("{}");
    });
    // The worker took its settings when it was made: the probe port changes for the next one only.
    const QString path = writeFile(QStringLiteral("ABC quorinm.zip"), 2 * 131072);
    EXPECT_EQ(upload(path), qv::UploadEnd::Uploaded);
    stub.clear();
    shown.clear();
    progress.clear();
    EXPECT_EQ(upload(path), qv::UploadEnd::NoInternet);
    EXPECT_TRUE(stub.requestsTo("/backups/upload/").empty());
    EXPECT_EQ(shown, QStringList{QStringLiteral("No Internet Connection!")});
    EXPECT_EQ(progress.last(), QStringLiteral("Upload Failed. No internet ccnnection."));
}

// Units step by 1024: 1023 stays in bytes, and 131072 / 1024 gives 128.00 KB. TB is the largest
// unit, and 1024 TB or more gives an empty text.
TEST_F(CloudTest, FormatBytesAndThePercent)
{
    const struct {
        double bytes;
        const char* text;
    } sizes[] = {{0, "0.00 bytes"}, {1023, "1023.00 bytes"}, {131072, "128.00 KB"}, {1536, "1.50 KB"},
                 {3.0 * 1024 * 1024 * 1024, "3.00 GB"}, {1023.0 * 1024 * 1024 * 1024 * 1024, "1023.00 TB"},
                 {1024.0 * 1024 * 1024 * 1024 * 1024, ""}};
    for (const auto& s : sizes)
        EXPECT_EQ(qv::FormatBytes(s.bytes), QString::fromLatin1(s.text)) << s.bytes;
    EXPECT_EQ(qv::uploadPercent(1, 8), 12);   // 12.5: the even neighbour
    EXPECT_EQ(qv::uploadPercent(3, 8), 38);   // 37.5
    // 2 of 3 is 66.67, rounded to the nearest whole number and not cut off.
    EXPECT_EQ(qv::uploadPercent(2, 3), 67);
    // No chunks at all gives 0 instead of a division by zero.
    EXPECT_EQ(qv::uploadPercent(0, 0), 0);
}

TEST_F(CloudTest, TheBetaMarkerIsMadeOnceAndRemoved)
{
    EXPECT_FALSE(qv::cloudBetaJoined());
    ASSERT_TRUE(qv::setCloudBetaJoined(true));
    EXPECT_EQ(qvtest::readAll(qv::cloudMarkerFile()),
              "Demo File for the Cloud Backups Function. Do not delete this file if you wish to continue with the beta.\r\n");
    // Joining again does not rewrite it.
    QFile f(qv::cloudMarkerFile());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Different content stands in for the marker's own text, so that a second join that wrote the
    // file again would be caught.
    f.write("kept");
    f.close();
    ASSERT_TRUE(qv::setCloudBetaJoined(true));
    EXPECT_EQ(qvtest::readAll(qv::cloudMarkerFile()), "kept");
    // Leaving keeps the login.
    qv::storeCloudToken(QStringLiteral("t"));
    ASSERT_TRUE(qv::setCloudBetaJoined(false));
    EXPECT_FALSE(qv::cloudBetaJoined());
    EXPECT_EQ(qv::storedCloudToken(), QStringLiteral("t"));
}

// Each case begins with an old token stored. A failed log-in must leave none behind, so a token
// from an earlier user cannot go on being used after someone else tried to log in. A 400 counts as
// refused credentials; a 500 or an answer without a token counts as a failure of the service.
TEST_F(CloudTest, LoggingInKeepsTheTokenInTheKeyringOnly)
{
    const struct {
        const char* name;
        StubAnswer answer;
        bool internet;
        qv::LoginResult result;
        const char* token;
    } cases[] = {
        {"accepted", StubAnswer::json(R"({"token": "t-123"})"), true, qv::LoginResult::LoggedIn, "t-123"},
        {"400", StubAnswer::error(400, "Bad Request"), true, qv::LoginResult::Refused, ""},
        {"500", StubAnswer::error(500, "Internal Server Error"), true, qv::LoginResult::Failed, ""},
        {"no token in the answer", StubAnswer::json(R"({"tok": 1})"), true, qv::LoginResult::Failed, ""},
        {"no internet", StubAnswer::json(R"({"token": "t-9"})"), false, qv::LoginResult::NoInternet, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        qv::storeCloudToken(QStringLiteral("old"));
        // In the last case the stub would hand out t-9 if it were asked; the failed probe keeps
        // the user name and password from being sent at all.
        qv::setSetting(QStringLiteral("Cloud/probe_port"), c.internet ? stub.port() : closedPort());
        stub.setHandler([&](const StubRequest&) { return c.answer; });
        const qv::LoginOutcome out = qv::cloudLogin(QStringLiteral("clerk"), QStringLiteral("s3cret"));
        EXPECT_EQ(out.result, c.result);
        // Every attempt logs the device out first.
        EXPECT_EQ(qv::storedCloudToken(), QString::fromLatin1(c.token));
        // The clear-text token file must not come back: the next test shows it being emptied into
        // the keyring.
        EXPECT_FALSE(QFileInfo::exists(qv::cloudTokenFile()));
        EXPECT_FALSE(out.error.contains(QLatin1String("s3cret")));
        if (c.internet) {
            ASSERT_EQ(stub.requests().size(), 1u);
            const StubRequest& r = stub.requests()[0];
            EXPECT_EQ(r.method + ' ' + r.path, "POST /get-auth-token/");
            EXPECT_EQ(r.partNames(), (QList<QByteArray>{"username", "password"}));
            EXPECT_EQ(r.field("username"), "clerk");
            EXPECT_EQ(r.field("password"), "s3cret");
        } else {
            EXPECT_TRUE(stub.requests().empty());
        }
    }
}

// The first line that begins with Token: counts, in exactly that spelling, so a later second one
// is ignored and a lower-case one gives no token. The file goes in each case, even when nothing
// usable was found in it.
TEST_F(CloudTest, AClearTokenFileIsMovedIntoTheKeyringAndDeleted)
{
    const struct {
        const char* lines;
        const char* token;
    } cases[] = {{"Token: abc-1\r\n", "abc-1"},
                 {"user: x\r\nsomething\r\nToken: abc-2\r\nToken: later\r\n", "abc-2"},
                 {"token: lower\r\n", ""},
                 {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        // Clears the token of the case before, so that what is found afterwards can only come from
        // the file.
        qv::forgetCloudToken();
        QFile f(qv::cloudTokenFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.lines);
        f.close();
        EXPECT_EQ(qv::ReadAuthToken(qv::cloudTokenFile()).token, QString::fromLatin1(c.token));
        EXPECT_EQ(qv::storedCloudToken(), QString::fromLatin1(c.token));
        EXPECT_FALSE(QFileInfo::exists(qv::cloudTokenFile()));
        // Looks into the keyring directly, since storedCloudToken() alone would not show where the
        // token was kept.
        EXPECT_EQ(qv::keyring().read(QStringLiteral("cloud/token")).value_or(QString()), QString::fromLatin1(c.token));
    }
}

// The results keep a clear no from the service apart from an answer that cannot be understood.
// Only a JSON boolean is accepted: the text "yes" is a bad answer, not a valid token, and a page
// that is not JSON is reported separately from an error status.
TEST_F(CloudTest, TheTokenCheck)
{
    const struct {
        const char* name;
        StubAnswer answer;
        qv::TokenCheck result;
    } cases[] = {
        {"true", StubAnswer::json(R"({"is_valid": true})"), qv::TokenCheck::Valid},
        {"false", StubAnswer::json(R"({"is_valid": false})"), qv::TokenCheck::Invalid},
        {"not JSON", StubAnswer::json("<html>maintenance</html>"), qv::TokenCheck::NotAnObject},
        {"not a boolean", StubAnswer::json(R"({"is_valid": "yes"})"), qv::TokenCheck::BadAnswer},
        {"error status", StubAnswer::error(403, "Forbidden"), qv::TokenCheck::Failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stub.clear();
        stub.setHandler([&](const StubRequest&) { return c.answer; });
        const qv::TokenCheckOutcome out = qv::checkCloudToken(QStringLiteral("tk77"));
        EXPECT_EQ(out.result, c.result);
        ASSERT_EQ(stub.requests().size(), 1u);
        EXPECT_EQ(stub.requests()[0].method + ' ' + stub.requests()[0].path, "GET /check-auth-token/tk77/");
        EXPECT_EQ(stub.requests()[0].headers.value("accept"), "application/json");
        // The address carries the token: no error text shows it.
        EXPECT_FALSE(out.error.contains(QLatin1String("tk77")) || out.error.contains(QLatin1String("127.0.0.1")));
    }
}

// The three bases fail for different reasons: plain http to another computer, a scheme that is not
// http even though the host is this computer, and text that is no address. The token would be part
// of the path, so the refusal has to come before any connection.
TEST_F(CloudTest, AnAddressThatIsNotHttpsIsRefusedBeforeAnythingIsSent)
{
    for (const char* base : {"http://backups.example.com", "ftp://127.0.0.1", "no address"}) {
        qv::setSetting(QStringLiteral("Cloud/base_url"), QString::fromLatin1(base));
        const qv::TokenCheckOutcome out = qv::checkCloudToken(QStringLiteral("tk"));
        EXPECT_EQ(out.result, qv::TokenCheck::Failed) << base;
        EXPECT_EQ(out.error, QStringLiteral("The cloud service's address is not an https address."));
    }
    EXPECT_TRUE(stub.requests().empty());
}

TEST_F(CloudTest, TheListingItsTreeLinesAndThePathsOfTheLines)
{
    stub.setHandler([](const StubRequest&) {
        // The segments are the path from the company down to the folder shown, and the directories
        // are the folders directly inside it.
        return StubAnswer::json(R"({"segments": ["ABC", "2024", "June"], "directories": ["Before Gen", "Update"],
            "files": [{"id": 41, "user": "clerk", "file": "ABC quorinm.zip", "savepath": "C:\\quorin\\files\\ABC",
                       "date_uploaded": "2024-06-25", "time": "10:15", "filesize": 131072}]})");
    });
    qv::CloudClient client;
    // With no path given the service is asked for its latest folder by default_latest; the request
    // at the end of this test names a path and sends that part instead.
    const qv::CloudReply r = qv::requestCloudListing(client, QStringLiteral("tok"), QStringLiteral("ABC"), QString());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const StubRequest& rq = stub.requests()[0];
    EXPECT_EQ(rq.method + ' ' + rq.path, "POST /backups/get_directories/");
    EXPECT_EQ(rq.partNames(), (QList<QByteArray>{"company_code", "default_latest"}));
    EXPECT_EQ(rq.field("default_latest"), "true");
    EXPECT_EQ(rq.headers.value("authorization"), "Token tok");
    EXPECT_EQ(rq.headers.value("accept"), "application/json");
    const qv::CloudListing l = qv::parseCloudListing(r.body);
    EXPECT_TRUE(l.error.isEmpty());
    const QStringList lines = qv::cloudTreeLines(l);
    // Two spaces for each level: the segments step down one by one, and the directories all stand
    // one level below the last segment.
    EXPECT_EQ(lines, (QStringList{"ABC", "  2024", "    June", "      Before Gen", "      Update"}));
    EXPECT_EQ(qv::cloudPathOfLine(lines, 4), QStringLiteral("ABC\\2024\\June\\Update"));
    EXPECT_EQ(qv::cloudPathOfLine(lines, 3), QStringLiteral("ABC\\2024\\June\\Before Gen"));
    EXPECT_EQ(qv::cloudPathOfLine(lines, 2), QStringLiteral("ABC\\2024\\June"));
    EXPECT_EQ(qv::cloudPathOfLine(lines, 1), QStringLiteral("ABC\\2024"));
    // The company's own line gives no path, the same value that asks for the default listing
    // above.
    EXPECT_EQ(qv::cloudPathOfLine(lines, 0), QString());
    ASSERT_EQ(l.files.size(), 1u);
    EXPECT_EQ(l.files[0].id, 41);
    EXPECT_EQ(l.files[0].file, QStringLiteral("ABC quorinm.zip"));
    // Only the leading company code goes; a folder named with the code keeps its name.
    const struct {
        const char* path;
        // The code must match a whole folder name, so ABCD\2024 stays as it is, and it is removed
        // once only: ABC\ABC Payroll\ABC\x keeps its later ABC.
        const char* relative;
    } paths[] = {{"ABC\\2024\\June\\Update", "2024\\June\\Update"}, {"ABC", ""}, {"", ""},
                 {"ABC\\ABC Payroll\\ABC\\x", "ABC Payroll\\ABC\\x"}, {"ABCD\\2024", "ABCD\\2024"}};
    for (const auto& p : paths)
        EXPECT_EQ(qv::cloudRelativePath(QString::fromLatin1(p.path), QStringLiteral("ABC")), QString::fromLatin1(p.relative)) << p.path;
    stub.clear();
    qv::requestCloudListing(client, QStringLiteral("tok"), QStringLiteral("ABC"), QStringLiteral("ABC Payroll"));
    EXPECT_EQ(stub.requests()[0].partNames(), (QList<QByteArray>{"company_code", "path"}));
    EXPECT_EQ(stub.requests()[0].field("path"), "ABC Payroll");
}

// A listing with a gap keeps the parts read before it. In the first case the file entry has an id
// and nothing else, so it is dropped; in the second the directories are missing. Both keep their
// one segment and set an error.
TEST_F(CloudTest, AListingThatCannotBeReadKeepsWhatWasReadAndSaysWhy)
{
    const struct {
        const char* reply;
        bool object;
        int segments;
        int files;
    } cases[] = {{R"({"segments": ["ABC"], "directories": ["2024"], "files": [{"id": 1}]})", true, 1, 0},
                 {R"({"segments": ["ABC"], "files": []})", true, 1, 0},
                 {R"(["ABC"])", false, 0, 0},
                 {"not json", false, 0, 0}};
    for (const auto& c : cases) {
        const qv::CloudListing l = qv::parseCloudListing(c.reply);
        EXPECT_EQ(l.isObject, c.object) << c.reply;
        EXPECT_EQ(l.segments.size(), c.segments) << c.reply;
        EXPECT_EQ(int(l.files.size()), c.files) << c.reply;
        // The error text is set only for an object that is incomplete. A reply that is not an
        // object leaves it empty, so a caller must test isObject before taking an empty error for
        // success.
        EXPECT_EQ(l.error.isEmpty(), !c.object) << c.reply;
    }
}

TEST_F(CloudTest, ADownloadFailingTwiceIsTakenTheThirdTime)
{
    const QByteArray backup(300000, 'z');
    // Two breaks leave the third attempt to succeed; three use up all the attempts. Either way the
    // stub sees three requests, and the retry callback is told 1 and 2, never 3.
    for (const int breaks : {2, 3}) {
        SCOPED_TRACE(breaks);
        stub.clear();
        int seen = 0;
        stub.setHandler([&](const StubRequest&) { return seen++ < breaks ? StubAnswer::broken() : StubAnswer::json(backup); });
        qv::CloudClient client;
        QList<int> retries, gauge;
        // Both passes use the same name, so the failing pass begins with the file of the
        // successful one in place. That file must be gone too, or an old backup could be taken for
        // the new download.
        const QString file = root.file(QStringLiteral("download.zip"));
        const qv::DownloadOutcome out =
            qv::downloadCloudBackup(client, QStringLiteral("tok"), 77, file, [&](int p) { gauge << p; }, [&](int k) { retries << k; });
        EXPECT_EQ(int(stub.requests().size()), 3);
        EXPECT_EQ(stub.requests()[0].path, "/backups/download_backup/77/");
        EXPECT_EQ(retries, (QList<int>{1, 2}));
        EXPECT_EQ(out.ok, breaks == 2);
        if (out.ok) {
            EXPECT_EQ(qvtest::readAll(file), backup);
            EXPECT_EQ(gauge.last(), 100);
        } else {
            EXPECT_FALSE(QFileInfo::exists(file));
            EXPECT_TRUE(out.error.startsWith(QLatin1String("Connection error: "))) << out.error.toStdString();
        }
    }
}

// The cloud settings and the keyring are set up after the company is connected and taken back
// before it is closed, the reverse order in TearDown. The environment is a pointer because it can
// only be made once the base SetUp has run.
class CloudRestoreTest : public qvtest::CompanyFixture {
protected:
    HttpStub stub;
    std::unique_ptr<CloudEnvironment> env;
    void SetUp() override
    {
        CompanyFixture::SetUp();
        env = std::make_unique<CloudEnvironment>(stub);
    }
    void TearDown() override
    {
        env.reset();
        CompanyFixture::TearDown();
    }
    QStringList everyFile() const
    {
        QStringList all;
        // Folders and hidden entries are included, so that a stray empty folder is noticed as
        // well. The iterator gives no fixed order, hence the sorting before two lists are
        // compared.
        QDirIterator it(root.path(), QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        all.sort();
        return all;
    }
};

TEST_F(CloudRestoreTest, ABackupWhateverItsNameRestoresOnlyThisCompany)
{
    // Six markers go into the backup and three more are added after it. A true restore therefore
    // brings the count back to 6, and a restore that did nothing leaves 9.
    addMarkers(1, 6);
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    qv::backupvars().zipfolder = into;
    qv::backupvars().outfilename = QStringLiteral("ABC quorinm");
    ctx().backupmode = QStringLiteral("N");
    ASSERT_TRUE(qv::a24newzip());
    const QByteArray zip = qvtest::readAll(qv::joinPath(into, QStringLiteral("ABC quorinm.zip")));
    // From here on the backup exists only in memory and in the stub's answers, so the restore
    // cannot find it on the disk.
    QFile::remove(qv::joinPath(into, QStringLiteral("ABC quorinm.zip")));
    addMarkers(7, 9);
    dialogs->clear();
    stub.setHandler([&](const StubRequest& r) {
        // The listing's file name and folder try to climb out of the target with two parent steps.
        // Any other request is answered with the real zip.
        if (r.path.startsWith("/backups/get_directories/"))
            return StubAnswer::json(R"({"segments": ["ABC"], "directories": [], "files": [{"id": 5, "user": "u",
                "file": "..\\..\\x quorinm.zip", "savepath": "..\\..", "date_uploaded": "d", "time": "t", "filesize": 1}]})");
        return StubAnswer::json(zip);
    });
    // Taken after all the preparation, so that a difference found later comes from the listing or
    // the restore.
    const QStringList before = everyFile();
    qv::CloudClient client;
    const qv::CloudListing l = qv::parseCloudListing(qv::requestCloudListing(client, QStringLiteral("tok"), QStringLiteral("ABC"), {}).body);
    ASSERT_EQ(l.files.size(), 1u);
    // Only the id is handed on, so the names the service gave have no part in where the files are
    // written.
    const qv::CloudRestoreOutcome out = qv::restoreCloudBackup(client, QStringLiteral("tok"), l.files[0].id, {}, {});
    EXPECT_TRUE(out.downloaded);
    EXPECT_TRUE(out.restored) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(markers(), 6);
    // Nothing new anywhere but the file the restore keeps beside the working one.
    QStringList after = everyFile();
    after.removeAll(qv::keptFileOf(dbfile));
    EXPECT_EQ(after, before);
    // The folder used for the download has to be removed again after a successful restore.
    EXPECT_FALSE(QFileInfo::exists(qv::cloudRestoreFolder()));
}

TEST_F(CloudRestoreTest, AnotherCompanysBackupOrAFailedDownloadLeavesTheWorkingFileAsItWas)
{
    // A zip of another company's database: its row is not this company's.
    sql(QStringLiteral("update QVCOMPANY set C2COMP = 'XYZ'"));
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    qv::backupvars().zipfolder = into;
    qv::backupvars().outfilename = QStringLiteral("XYZ quorinm");
    ctx().backupmode = QStringLiteral("N");
    // The database is closed before it is zipped as a file, and connected again below before sql()
    // is used.
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    qv::VerifiedZipRequest rq;
    rq.database = dbfile;
    rq.company = QStringLiteral("XYZ");
    rq.zipFile = qv::joinPath(into, QStringLiteral("x.zip"));
    ASSERT_TRUE(qv::writeVerifiedZip(rq).ok);
    qv::b71connect();
    // The company gets its own code back, so that the zip alone still belongs to XYZ and the
    // working file is ABC's once more.
    sql(QStringLiteral("update QVCOMPANY set C2COMP = 'ABC'"));
    const QByteArray other = qvtest::readAll(qv::joinPath(into, QStringLiteral("x.zip")));
    // Added after the zip was made: if the other company's file were put in place, these three
    // rows would be missing.
    addMarkers(1, 3);
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        stub.setHandler([&](const StubRequest&) { return broken ? StubAnswer::broken() : StubAnswer::json(other); });
        qv::CloudClient client;
        const qv::CloudRestoreOutcome out = qv::restoreCloudBackup(client, QStringLiteral("tok"), 9, {}, {});
        EXPECT_EQ(out.downloaded, !broken);
        EXPECT_FALSE(out.restored);
        // The error is filled for a failed download only. A downloaded backup of the wrong company
        // leaves it empty, so the caller has to look at restored as well.
        EXPECT_EQ(out.error.isEmpty(), !broken);
        // The working file was never replaced: no file kept from a replacement, the rows as they were.
        EXPECT_FALSE(QFileInfo::exists(qv::keptFileOf(dbfile)));
        // A half-prepared replacement must not stay beside the database either.
        EXPECT_FALSE(QFileInfo::exists(qv::stagingFileOf(dbfile)));
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        EXPECT_EQ(markers(), 3);
        EXPECT_EQ(text(QStringLiteral("select C2COMP from QVCOMPANY")), QStringLiteral("ABC"));
        EXPECT_FALSE(QFileInfo::exists(qv::cloudRestoreFolder()));
    }
}

TEST_F(CloudRestoreTest, ACompanyOpenedThroughAServerIsNotDownloadedNorRestoredByFile)
{
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    // A host name in front of the path marks a database reached through a server. The name is
    // changed while the connection is closed, and nothing opens it under that name in this test.
    qv::dm().ibquorin.setDatabaseName(QStringLiteral("dbhost:") + dbfile);
    qv::CloudClient client;
    const qv::CloudRestoreOutcome out = qv::restoreCloudBackup(client, QStringLiteral("tok"), 4, {}, {});
    EXPECT_FALSE(out.downloaded);
    EXPECT_FALSE(out.restored);
    // The refusal comes before the download, so no backup is fetched that could not be put in
    // place.
    EXPECT_TRUE(stub.requests().empty());
    EXPECT_EQ(dialogs->last(), qv::serverRestoreText());
    // Puts the plain path back, so that the shared data module does not keep the made-up server
    // name after this test.
    qv::dm().ibquorin.setDatabaseName(dbfile);
}

} // namespace
