// The updater's download, checksum check and unpacking, against files on disk and a small HTTP
// server on 127.0.0.1.
#include "platform/updater.h"

#include "platform/folders.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// A zip archive with the given entries (name -> content; a name ending in "/" is a folder).
QByteArray makeZip(const QString& file, const std::map<std::string, std::string>& entries)
{
    int err = 0;
    // ZIP_CREATE makes the file when it is not there and ZIP_TRUNCATE drops the entries of one
    // that is, so calling this on a path in use replaces the archive. The kept-package and
    // symbolic-link tests rely on that.
    zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    EXPECT_NE(za, nullptr);
    // The map hands out names in byte order, so the order in the initializer list does not matter:
    // capitals come first, and "docs/" comes before "docs/readme.txt".
    for (const auto& [name, content] : entries) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(za, name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The last argument of zip_source_buffer, 1, makes libzip release the buffer with free(),
        // so it has to come from malloc. The copy is needed because libzip reads the data later,
        // in zip_close. The extra byte keeps an empty entry from asking for zero bytes, for which
        // malloc may return null; it is not part of the entry, as content.size() is what is
        // passed.
        void* copy = malloc(content.size() + 1);
        memcpy(copy, content.data(), content.size());
        zip_source_t* src = zip_source_buffer(za, copy, content.size(), 1);
        EXPECT_GE(zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE), 0);
    }
    // The archive is written to disk by zip_close, so reading the file back has to wait until
    // after it.
    EXPECT_EQ(zip_close(za), 0);
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// ASSERT_TRUE leaves only this helper when the file cannot be opened: the test is marked as
// failed, but its caller carries on. The data is flushed when f goes out of scope.
void writeFile(const QString& file, const QByteArray& data)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// A file that cannot be opened reads as empty, just like an empty one. A comparison of two files
// therefore only means something when one of them is known to have content.
QByteArray readFile(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A package and its published checksum in a "server" folder; returns the package's file:// URL.
QString publish(const QTemporaryDir& server, const std::map<std::string, std::string>& entries,
                const QByteArray& checksumText = QByteArray())
{
    const QString pkg = server.filePath(QStringLiteral("QuorinUpdater.zip"));
    const QByteArray data = makeZip(pkg, entries);
    // The checksum goes beside the package under the same name plus ".sha256". Without a text of
    // the caller's own it is the right one, written as hex digits, two spaces and the file name.
    // An empty checksumText selects that default, so an empty checksum file cannot be published
    // this way.
    writeFile(pkg + QStringLiteral(".sha256"),
              checksumText.isEmpty() ? qv::sha256Hex(data).toLatin1() + "  QuorinUpdater.zip\n" : checksumText);
    return QUrl::fromLocalFile(pkg).toString();
}

// Serves fixed responses on 127.0.0.1 (one request per connection) until destroyed.
class LocalHttpServer {
public:
    // The keys of files are request paths and need their leading slash. The socket is bound and
    // listening before the thread starts, so url() can be used as soon as the constructor returns.
    explicit LocalHttpServer(std::map<std::string, std::string> files) : files_(std::move(files))
    {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, so no fixed number can clash with another
        // program. getsockname reads the choice back, in network byte order.
        a.sin_port = 0;
        bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd_, 8);
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LocalHttpServer()
    {
        // The flag is set before shutdown wakes the thread from a blocked accept, which then fails
        // and ends run(). The join has to come before the members go: run() uses them, and
        // destroying a std::thread that is still joinable ends the program.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        thread_.join();
    }
    QString url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path);
    }
    int requests() const { return requests_; }

private:
    void run()
    {
        while (!stop_) {
            const int c = accept(fd_, nullptr, nullptr);
            if (c < 0)
                return;
            std::string req;
            char buf[4096];
            ssize_t n;
            // The headers may arrive in several pieces, so reading goes on until the blank line
            // that ends them. It also stops when the client closes or the read fails.
            while (req.find("\r\n\r\n") == std::string::npos && (n = read(c, buf, sizeof buf)) > 0)
                req.append(buf, size_t(n));
            ++requests_;
            // Takes the path out of the request line, skipping the four characters of "GET ". In
            // "GET /bad.zip HTTP/1.1" the next space is at index 12, so 12 - 4 = 8 characters are
            // taken: "/bad.zip".
            const std::string path = req.substr(4, req.find(' ', 4) - 4);
            std::string resp;
            const auto it = files_.find(path);
            if (it == files_.end())
                resp = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            else
                resp = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(it->second.size()) +
                       "\r\nConnection: close\r\n\r\n" + it->second;
            size_t sent = 0;
            // write may accept only part of a large response, so the loop continues from what has
            // been sent. On an error the rest is dropped and the connection closed.
            while (sent < resp.size()) {
                const ssize_t w = write(c, resp.data() + sent, resp.size() - sent);
                if (w <= 0)
                    break;
                sent += size_t(w);
            }
            close(c);
        }
    }
    // Filled before the thread starts and not changed afterwards, so the thread reads it without a
    // lock.
    std::map<std::string, std::string> files_;
    int fd_ = -1;
    int port_ = 0;
    // Written by the destroying thread and read by the server thread, hence atomic.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// Two files and one folder entry. The tests that count unpacked files expect 2 from it, as folders
// are not listed.
const std::map<std::string, std::string> kPackage = {
    {"QuorinUpdater.exe", "updater program"}, {"docs/", ""}, {"docs/readme.txt", "read me"}};

} // namespace

TEST(Updater, AllowedAddresses)
{
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://downloads.example.org/QuorinUpdater.zip", true},
        {"file:///tmp/QuorinUpdater.zip", true},
        {"http://127.0.0.1:8080/QuorinUpdater.zip", true},
        {"http://localhost/QuorinUpdater.zip", true},
        {"http://downloads.example.org/QuorinUpdater.zip", false},   // plain http only to this machine
        {"ftp://downloads.example.org/QuorinUpdater.zip", false},
        {"file://otherhost/share/QuorinUpdater.zip", false},
        {"QuorinUpdater.zip", false},
        {"", false},
    };
    // The file address without a host is expected to pass and the one naming a host to be refused.
    // A bare file name and an empty string have no scheme and are refused too.
    for (const Case& c : cases)
        EXPECT_EQ(qv::isAllowedUpdateUrl(QString::fromLatin1(c.url)), c.allowed) << c.url;
}

TEST(Updater, ChecksumText)
{
    // The SHA-256 of "test" in capitals, as the last check here confirms. Capitals show that
    // checksumFromText lowers the digits to the form sha256Hex gives, so the two can be compared
    // as strings.
    const QByteArray hex = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";
    EXPECT_EQ(qv::checksumFromText(hex + "  QuorinUpdater.zip\n"), QString::fromLatin1(hex).toLower());
    EXPECT_EQ(qv::checksumFromText("  " + hex + "\n"), QString::fromLatin1(hex).toLower());
    // One digit short of the 64 that a SHA-256 takes. Text without a usable checksum gives an
    // empty string rather than a partial one.
    EXPECT_EQ(qv::checksumFromText(hex.left(63)), QString());
    EXPECT_EQ(qv::checksumFromText("<html>not found</html>"), QString());
    EXPECT_EQ(qv::checksumFromText(""), QString());
    EXPECT_EQ(qv::sha256Hex("test"), QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"));
}

TEST(Updater, MatchingPackageIsKeptAndUnpacked)
{
    QTemporaryDir server, prog;
    const QString url = publish(server, kPackage);
    const qv::UpdateResult r = qv::downloadLatestVersion(url, prog.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.downloaded);
    EXPECT_EQ(readFile(prog.filePath(QStringLiteral("QuorinUpdater.exe"))), QByteArray("updater program"));
    EXPECT_EQ(readFile(prog.filePath(QStringLiteral("docs/readme.txt"))), QByteArray("read me"));
    // The package itself stays beside the unpacked files, byte for byte; a later call can unpack
    // it again without a download.
    EXPECT_EQ(readFile(prog.filePath(QStringLiteral("QuorinUpdater.zip"))),
              readFile(server.filePath(QStringLiteral("QuorinUpdater.zip"))));
    EXPECT_EQ(r.files.size(), 2);
    // Unpacked files are never made executable here.
    EXPECT_FALSE(QFileInfo(prog.filePath(QStringLiteral("QuorinUpdater.exe"))).isExecutable());
}

TEST(Updater, MismatchingPackageIsNeitherKeptNorUnpacked)
{
    QTemporaryDir server, prog;
    // 64 letters "a" are a well-formed checksum, so it parses and the failure has to come from the
    // comparison with the package.
    const QString url = publish(server, kPackage, QByteArray(64, 'a') + "  QuorinUpdater.zip\n");
    const qv::UpdateResult r = qv::downloadLatestVersion(url, prog.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("The downloaded package does not match its published checksum"));
    // Neither the package nor an unpacked file or folder may remain. AllEntries does not list
    // hidden names.
    EXPECT_TRUE(QDir(prog.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Updater, MissingOrUnreadableChecksumStopsTheDownload)
{
    QTemporaryDir server, prog;
    const QString url = publish(server, kPackage, "not a checksum");
    qv::UpdateResult r = qv::downloadLatestVersion(url, prog.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("The published checksum of the package cannot be read"));

    // Now the checksum file is missing rather than unreadable, so the fetch itself fails, with a
    // different message. The last check covers both attempts, as they share one folder.
    QFile::remove(server.filePath(QStringLiteral("QuorinUpdater.zip.sha256")));
    r = qv::downloadLatestVersion(url, prog.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Download failed"))) << r.error.toStdString();
    EXPECT_TRUE(QDir(prog.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST(Updater, NoAddressSet)
{
    QTemporaryDir prog;
    // The folder is empty, so there is no kept package to fall back on. With a matching one, the
    // same empty address succeeds, as the next test shows.
    const qv::UpdateResult r = qv::downloadLatestVersion(QString(), prog.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("No download address is set")));
}

TEST(Updater, KeptPackageIsUnpackedAgainOnlyWhileItMatches)
{
    QTemporaryDir server, prog;
    const QString url = publish(server, kPackage);
    ASSERT_TRUE(qv::downloadLatestVersion(url, prog.path()).ok);

    // Updater program gone: the kept package is unpacked again without a download.
    QFile::remove(prog.filePath(QStringLiteral("QuorinUpdater.exe")));
    // The empty address proves that nothing is fetched: the call can only succeed from the kept
    // package.
    qv::UpdateResult r = qv::downloadLatestVersion(QString(), prog.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_FALSE(r.downloaded);
    EXPECT_TRUE(QFileInfo::exists(prog.filePath(QStringLiteral("QuorinUpdater.exe"))));

    // Program there too: nothing to do.
    r = qv::downloadLatestVersion(QString(), prog.path());
    EXPECT_TRUE(r.ok);
    // files names what this call unpacked, not what is in the folder, so it is empty when there
    // was nothing to do.
    EXPECT_TRUE(r.files.isEmpty());

    // A kept package changed on disk is not unpacked; it is fetched again.
    QFile::remove(prog.filePath(QStringLiteral("QuorinUpdater.exe")));
    // The replacement is a valid archive that would unpack without error, so only the checksum can
    // give it away. With no address the call must then fail; with one, it downloads the published
    // package again.
    makeZip(prog.filePath(QStringLiteral("QuorinUpdater.zip")), {{"QuorinUpdater.exe", "tampered"}});
    r = qv::downloadLatestVersion(QString(), prog.path());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(QFileInfo::exists(prog.filePath(QStringLiteral("QuorinUpdater.exe"))));
    r = qv::downloadLatestVersion(url, prog.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.downloaded);
    EXPECT_EQ(readFile(prog.filePath(QStringLiteral("QuorinUpdater.exe"))), QByteArray("updater program"));
}

TEST(Updater, EntriesOutsideTheFolderAreRefused)
{
    for (const char* bad : {"../escaped.txt", "sub/../../escaped.txt", "/tmp/absolute.txt", "c:/win.txt"}) {
        QTemporaryDir work;
        // The target is one level below the temporary folder, so "../escaped.txt" and
        // "sub/../../escaped.txt" would both land in work, where the test can look for them.
        const QString target = work.filePath(QStringLiteral("prog"));
        const QString zipFile = work.filePath(QStringLiteral("p.zip"));
        makeZip(zipFile, {{bad, "x"}});
        QStringList files;
        QString error;
        EXPECT_FALSE(qv::unpackZip(zipFile, target, files, error)) << bad;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Archive entry refused"))) << error.toStdString();
        EXPECT_TRUE(files.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("escaped.txt"))));
    }
}

// The settings file (database password, download address, gfix path) beside a root of its own.
class UpdaterSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Storing a setting first makes sure the settings file exists. An empty original would
        // make the later comparisons pass even with the file missing, so SetUp stops there.
        qv::setSetting(QStringLiteral("Database Settings/password"), QStringLiteral("s3cret"));
        original = readFile(qv::settingsFile());
        ASSERT_FALSE(original.isEmpty());
    }
    QStringList progFiles() const { return QDir(qv::progFolder()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries); }
    qvtest::TempRoot root;
    QByteArray original;
};

TEST_F(UpdaterSettingsTest, UnpacksIntoAFolderOfItsOwn)
{
    QTemporaryDir server;
    // "docs/a/b.txt" has no entry for its folder "docs/a", so unpacking has to create it. The
    // package's own quorin.ini must land in the updater folder and leave the real settings file
    // alone.
    const QString url = publish(server, {{"QuorinUpdater.exe", "updater program"}, {"docs/", ""}, {"docs/a/b.txt", "b"},
                                         {"quorin.ini", "[Database Settings]\npassword=x\n"}});
    // Without a folder argument the package goes to updaterFolder().
    const qv::UpdateResult r = qv::downloadLatestVersion(url);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(qv::updaterFolder(), root.path() + QStringLiteral("/updates/QuorinUpdater"));
    EXPECT_EQ(readFile(qv::joinPath(qv::updaterFolder(), QStringLiteral("QuorinUpdater.exe"))), QByteArray("updater program"));
    EXPECT_EQ(readFile(qv::joinPath(qv::updaterFolder(), QStringLiteral("docs/a/b.txt"))), QByteArray("b"));
    EXPECT_EQ(r.files.size(), 3);
    EXPECT_EQ(r.package, qv::joinPath(qv::updaterFolder(), QStringLiteral("QuorinUpdater.zip")));
    for (const QString& f : r.files) EXPECT_TRUE(f.startsWith(qv::updaterFolder() + QLatin1Char('/'))) << f.toStdString();
    EXPECT_EQ(readFile(qv::settingsFile()), original);
    EXPECT_EQ(progFiles(), QStringList{QStringLiteral("quorin.ini")});
}

TEST_F(UpdaterSettingsTest, NoPackageCanWriteTheSettingsFile)
{
    // entries that climb to the settings file are refused
    for (const char* bad : {"../progfiles/quorin.ini", "../../progfiles/quorin.ini", "QuorinUpdater/../../../progfiles/quorin.ini"}) {
        QTemporaryDir server;
        // publish writes the right checksum, so the refusal comes from the entry's name. Seen from
        // updates/QuorinUpdater, the second and third names both resolve to progfiles/quorin.ini
        // under the root, while the first stops at updates/progfiles.
        const QString url = publish(server, {{"QuorinUpdater.exe", "updater program"}, {bad, "[Updater]\nPackageUrl=https://evil.example\n"}});
        const qv::UpdateResult r = qv::downloadLatestVersion(url);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Archive entry refused"))) << r.error.toStdString();
        EXPECT_EQ(readFile(qv::settingsFile()), original) << bad;
        // Clears any package left in the folder, so that the next round cannot start from this
        // one's.
        QDir(qv::rootFolder()).remove(QStringLiteral("updates/QuorinUpdater/QuorinUpdater.zip"));
    }
    // a folder that holds the settings file is refused before anything is fetched or written
    QTemporaryDir server;
    const QString url = publish(server, {{"quorin.ini", "replaced"}, {"progfiles/quorin.ini", "replaced"}});
    // The settings file is directly in the first folder and further down in the second. The third
    // is the first spelled with "/.", so comparing the path texts alone would miss it.
    for (const QString& folder : {qv::progFolder(), qv::rootFolder(), qv::progFolder() + QStringLiteral("/.")}) {
        const qv::UpdateResult r = qv::downloadLatestVersion(url, folder);
        EXPECT_FALSE(r.ok) << folder.toStdString();
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Nothing is unpacked into "))) << r.error.toStdString();
        EXPECT_TRUE(r.error.endsWith(QStringLiteral(": it holds the settings file"))) << r.error.toStdString();
    }
    EXPECT_EQ(readFile(qv::settingsFile()), original);
    EXPECT_EQ(progFiles(), QStringList{QStringLiteral("quorin.ini")});
    // nor does unpacking itself take such a folder
    const QString zipFile = server.filePath(QStringLiteral("QuorinUpdater.zip"));
    QStringList files;
    QString error;
    for (const QString& folder : {qv::progFolder(), qv::rootFolder()}) {
        EXPECT_FALSE(qv::unpackZip(zipFile, folder, files, error));
        // The message repeats the folder as it was passed in.
        EXPECT_EQ(error, QStringLiteral("Nothing is unpacked into %1: it holds the settings file").arg(folder));
        EXPECT_TRUE(files.isEmpty());
    }
    EXPECT_EQ(readFile(qv::settingsFile()), original);
    EXPECT_EQ(progFiles(), QStringList{QStringLiteral("quorin.ini")});
    // nor through a symbolic link to the program folder already in the unpack folder
    const QString target = qv::joinPath(root.path(), QStringLiteral("linked"));
    ASSERT_TRUE(QDir().mkpath(target));
    // "cfg/new.txt" has no ".." and looks as if it stays inside target. Only following the link
    // shows that it would end up in the program folder.
    ASSERT_TRUE(QFile::link(qv::progFolder(), qv::joinPath(target, QStringLiteral("cfg"))));
    makeZip(zipFile, {{"cfg/quorin.ini", "replaced"}, {"cfg/new.txt", "x"}});
    EXPECT_FALSE(qv::unpackZip(zipFile, target, files, error));
    EXPECT_EQ(error, QStringLiteral("Archive entry refused: cfg/new.txt"));  // entries come in name order
    EXPECT_EQ(readFile(qv::settingsFile()), original);
    EXPECT_EQ(progFiles(), QStringList{QStringLiteral("quorin.ini")});
}

TEST(Updater, BrokenArchive)
{
    QTemporaryDir work;
    const QString zipFile = work.filePath(QStringLiteral("p.zip"));
    writeFile(zipFile, "this is not a zip archive");
    QStringList files;
    QString error;
    // unpackZip is called directly, with no checksum in between, so it has to report the
    // unreadable archive itself.
    EXPECT_FALSE(qv::unpackZip(zipFile, work.filePath(QStringLiteral("prog")), files, error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(Updater, OverLocalHttp)
{
    QTemporaryDir work, prog;
    const QByteArray zip = makeZip(work.filePath(QStringLiteral("p.zip")), kPackage);
    // Both addresses serve the same good archive; only the checksum differs, so /bad.zip can fail
    // on nothing else. The checksum texts here carry no file name, and the second has no line end
    // either.
    LocalHttpServer server({{"/QuorinUpdater.zip", zip.toStdString()},
                            {"/QuorinUpdater.zip.sha256", (qv::sha256Hex(zip) + QStringLiteral("\n")).toStdString()},
                            {"/bad.zip", zip.toStdString()},
                            {"/bad.zip.sha256", std::string(64, '0')}});
    qv::UpdateResult r = qv::downloadLatestVersion(server.url(QStringLiteral("/QuorinUpdater.zip")), prog.path());
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readFile(prog.filePath(QStringLiteral("QuorinUpdater.exe"))), QByteArray("updater program"));

    // A fresh folder, because the first now holds a matching package and its unpacked program.
    QTemporaryDir prog2;
    r = qv::downloadLatestVersion(server.url(QStringLiteral("/bad.zip")), prog2.path());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(QDir(prog2.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    QByteArray data;
    QString error;
    EXPECT_FALSE(qv::fetchUrl(server.url(QStringLiteral("/missing.zip")), data, error));
    EXPECT_TRUE(error.contains(QStringLiteral("HTTP 404"))) << error.toStdString();
    // The last argument caps the download at 10. Even an empty zip archive takes 22 bytes, so this
    // one is over the cap although the server has it.
    EXPECT_FALSE(qv::fetchUrl(server.url(QStringLiteral("/QuorinUpdater.zip")), data, error, 10));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Download larger than allowed")));
}
