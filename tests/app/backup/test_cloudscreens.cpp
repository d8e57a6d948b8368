// The cloud screens opened from where the program offers them, through the main menu's real modal
// run, against a local HTTP stub of the service: Cloud Settings (the beta, the token check with
// the login screen, log out), the Backup screen's upload with the comment dialog and its Cancel,
// and Restore Cloud Backups (the folder tree, a download, the company restored).
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "backup/cloudservice.h"
#include "backup/localbackup.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "modaldriver.h"
#include "platform/folders.h"
#include "platform/keyring.h"
#include "platform/settings.h"
#include "screens/backup/backupscreens.h"
#include "screens/backup/folderlists.h"
#include "screens/backup/qvbackescr.h"
#include "screens/common/screenregistry.h"
#include "support/company.h"
#include "support/fixtures.h"
#include "support/httpstub.h"
#include "app/widgetfinders.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using qv::ctx;
using qvtest::ModalDriver;
using qvtest::StubAnswer;
using qvtest::StubRequest;

namespace {

using apptest::is;

using apptest::child;

// Each test starts from a freshly copied company database, a local HTTP stub in place of the
// service and scripted answers to message boxes. A test queues its steps on a ModalDriver, each a
// condition on the active window plus an action, and run() executes the menu while they are taken.
// Clicks that open a screen stay inside its modal loop, so later steps run nested within earlier
// ones.
class CloudScreensTest : public ::testing::Test {
protected:
    // The order matters: the folder must exist before the database is copied into it, the context
    // must name the file before b71connect(), and the rows go in through the open connection.
    void SetUp() override
    {
        // The expected sizes, such as "384.00 KB", are written with a decimal point, so the
        // machine's own locale must not decide the format.
        QLocale::setDefault(QLocale(QLocale::English));
        folder = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC"));
        QDir().mkpath(folder);
        QDir().mkpath(qv::progFolder());
        dbfile = qv::joinPath(folder, QStringLiteral("vavarod.iru"));
        ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), dbfile));
        // The copy may come with the template's permissions, and the inserts below need a writable
        // file.
        QFile(dbfile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qv::Context& c = ctx();
        c.dbfile = dbfile;
        c.dbfolder = folder;
        c.compfolder = QStringLiteral("ABC");
        c.c2comp = QStringLiteral("ABC");
        c.accesslevel = QStringLiteral("Y");
        qv::b71connect();
        // The company row and the context fields set further down carry the same values; change
        // them together, or the screens may see one company in the database and another in memory.
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paid, c2paydate) "
                           "values ('ABC', 'Abc Ltd', 1, 2025, 'Zim', 'M', '25/01/2025')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'N', 'N')"));
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1backcount, q1backmax) values ('ABC', '0', 0, 10)"));
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2period = 1;
        c.c2taxyear = 2025;
        c.viewyear = 2025;
        c.c2paid = QStringLiteral("M");
        c.c2paydate = QStringLiteral("25/01/2025");
        c.c2country = QStringLiteral("Zim");
        c.p7flag87 = QStringLiteral("N");
        c.p7flag88 = QStringLiteral("N");
        c.p7flag89 = QStringLiteral("Y");
        c.q1flag85 = QStringLiteral("N");
        c.q1flag20 = QStringLiteral("N");
        // Empty hooks leave the context values set above as they are when they are called.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::installMenuServices();
        qv::installBackupScreens();
        // The driver waits for real modal windows, so no substitute runner may be left installed.
        qv::screens().setModalRunner({});
        // Questions for which nothing else is scripted are answered Yes; a test that needs a
        // refusal changes this default itself.
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        // Tokens go to a keyring in memory, so a test neither reads nor alters the one of the
        // machine. The replaced keyring is kept here until TearDown() puts it back.
        previousKeyring = qv::setKeyring(std::make_unique<qv::MemoryKeyring>());
        // The service address and the connection probe are separate settings. Both point at the
        // stub, but a test can move the probe port alone to simulate a missing connection while
        // the stub still records any request that gets through.
        qv::setSetting(QStringLiteral("Cloud/base_url"), stub.base());
        qv::setSetting(QStringLiteral("Cloud/probe_host"), QStringLiteral("127.0.0.1"));
        qv::setSetting(QStringLiteral("Cloud/probe_port"), stub.port());
        // Keeps the repeated download attempts from slowing the tests.
        qv::setSetting(QStringLiteral("Cloud/retry_delay_ms"), 10);
    }
    // The screen registry, the keyring and the data module are reached through global functions,
    // so what a test put there is taken out before the next one sets up its own.
    void TearDown() override
    {
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        qv::setKeyring(std::move(previousKeyring));
        qv::dm().closeAll();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.close();
    }
    // Closes the open datasets first and commits at once, so each statement is a finished
    // transaction that the screens can read and that leaves nothing pending.
    void sql(const QString& text, const QVariantList& binds = {})
    {
        qv::dm().closeAll();
        qv::dm().ibquorin.exec(text, binds);
        qv::dm().ibquorin.commit();
    }
    // Counts the rows of qvusage for whatever company. The restore tests use this number to tell
    // which state of the database they are looking at.
    int markers() { return qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvusage")).toInt(); }
    // Both ends are included: addMarkers(5, 7) adds three rows, with options 5, 6 and 7.
    void addMarkers(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            sql(QStringLiteral("insert into qvusage (u2comp, u2option, u2year) values ('ABC', ?, 2025)"), {i});
    }
    // Runs the menu with the steps; the menu is left by Exit unless a step closed it.
    bool run(qv::Tqvmenu& menu, ModalDriver& driver)
    {
        // The way out when the steps get stuck: it rejects the modal windows from the top down
        // until the menu is reached, then ends the menu itself. Without it a screen waiting for
        // input would keep exec() from returning.
        driver.start([&menu] {
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == &menu)
                    break;
                static_cast<QDialog*>(m)->reject();
            }
            menu.done(QDialog::Rejected);
        }, 60000);
        menu.exec();
        // The menu can close from within the last step, before the driver has noted that step as
        // done, so events are processed until it has finished or given up.
        while (!driver.done() && !driver.gaveUp())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
        driver.stop();
        // The message names the step still awaited and those already taken, which shows where the
        // run stopped. The false result lets the caller's ASSERT_TRUE skip checks that would only
        // fail as a consequence.
        if (!driver.done() || driver.gaveUp())
            ADD_FAILURE() << "waiting for " << driver.waitingFor().toStdString() << " (taken: "
                          << driver.taken().join(QStringLiteral(", ")).toStdString() << ")";
        return driver.done() && !driver.gaveUp();
    }
    // A backup file of `size` bytes in the folder the Backup screen proposes, listed.
    static void putFile(QWidget* w, qint64 size)
    {
        // The folder comes from the screen's own edit field and must already exist, since opening
        // the file does not create it. Opening for writing truncates, so a second call replaces
        // the file instead of adding one.
        const QString proposed = child<QLineEdit>(w, "edtdirectto")->text();
        QFile f(qv::joinPath(proposed, QStringLiteral("ABC quorinm.zip")));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << proposed.toStdString();
        f.write(QByteArray(size, 'q'));
        f.close();
        // The file was created after the screen had opened; setting the folder again makes the
        // list show it.
        static_cast<qv::DirectoryList*>(child<QListWidget>(w, "directto"))->setFolder(proposed);
    }
    // Processes events until `done` holds (or 30 s pass).
    static bool until(const std::function<bool()>& done)
    {
        QDeadlineTimer deadline(30000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // Declared first, so it is destroyed last, after the members below that may still be using
    // files under it.
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qv::ScopedSession session;
    qvtest::HttpStub stub;
    std::unique_ptr<qv::Keyring> previousKeyring;
    QString folder, dbfile;
};

TEST_F(CloudScreensTest, CloudSettingsJoinsTheBetaChecksTheTokenLogsInAndOut)
{
    // The handler reads this by reference, so a step can let the same stored token expire between
    // two checks.
    bool tokenValid = true;
    stub.setHandler([&](const StubRequest& r) {
        // Only the password "right" earns a token; anything else is refused with 400.
        if (r.path == "/get-auth-token/")
            return r.field("password") == "right" ? StubAnswer::json(R"({"token": "tk-5"})") : StubAnswer::error(400, "Bad Request");
        if (r.path.startsWith("/check-auth-token/"))
            return StubAnswer::json(tokenValid ? R"({"is_valid": true})" : R"({"is_valid": false})");
        return StubAnswer::error(404, "Not Found");
    });
    qv::Tqvmenu menu;
    ModalDriver driver;
    auto login = [&](const char* password) {
        // The password is captured by value because the returned step runs long after login()
        // itself has returned.
        return [&, password](QWidget* w) {
            child<QLineEdit>(w, "UsernameInput")->setText(QStringLiteral("clerk"));
            child<QLineEdit>(w, "PasswordInput")->setText(QString::fromLatin1(password));
            child<QPushButton>(w, "ConnectBtn")->click();
        };
    };
    QAction* cloudRestoreItem = menu.item(QStringLiteral("RestoreCloud"));
    ASSERT_NE(cloudRestoreItem, nullptr);
    // Set after click() returns, which is only once the settings screen has closed. By then the
    // steps in between have joined the beta and logged out, so this also shows that the menu item
    // does not depend on being logged in.
    bool itemShownAfterJoining = false;
    driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                [&](QWidget*) {
                    EXPECT_FALSE(cloudRestoreItem->isVisible());
                    menu.click(QStringLiteral("CloudBackupSettings"));
                    itemShownAfterJoining = cloudRestoreItem->isVisible();
                })
        .then("settings: join, check without a token", [](QWidget* w) { return is(w, QStringLiteral("qvcloudsettings")); },
              [&](QWidget* w) {
                  auto* join = child<QComboBox>(w, "JoinCloudDemo");
                  EXPECT_EQ(join->currentText(), QStringLiteral("No"));
                  join->setCurrentText(QStringLiteral("Yes"));
                  EXPECT_TRUE(qv::cloudBetaJoined());
                  child<QPushButton>(w, "btnCheckLogin")->click();   // the login screen opens
              })
        .then("login: no internet, then refused", [](QWidget* w) { return is(w, QStringLiteral("CloudLogin")); },
              [&](QWidget* w) {
                  // Listening without a port number makes the system pick a free one. Closing the
                  // server again leaves a port where nobody listens, so the probe fails while the
                  // service address stays valid.
                  QTcpServer closed;
                  closed.listen(QHostAddress::LocalHost);
                  qv::setSetting(QStringLiteral("Cloud/probe_port"), closed.serverPort());
                  closed.close();
                  // The correct password is used on purpose: the login can then fail only because
                  // of the probe, and the empty request list below shows that the probe comes
                  // before the credentials are sent.
                  login("right")(w);
                  EXPECT_EQ(dialogs->last(), QStringLiteral("No Internet Connection!"));
                  EXPECT_TRUE(w->isVisible());   // the screen stays open, nothing was sent
                  EXPECT_TRUE(stub.requestsTo("/get-auth-token/").empty());
                  qv::setSetting(QStringLiteral("Cloud/probe_port"), stub.port());
                  // With the probe working again, the request reaches the stub and is refused. The
                  // next step waits for the settings screen, so a refusal has to close the login
                  // screen.
                  login("wrong")(w);
              })
        .then("settings: check again", [](QWidget* w) { return is(w, QStringLiteral("qvcloudsettings")); },
              [&](QWidget* w) {
                  EXPECT_TRUE(dialogs->saw(QStringLiteral("Failed to authenticate.")));
                  // A refused login must not leave a token behind.
                  EXPECT_EQ(qv::storedCloudToken(), QString());
                  child<QPushButton>(w, "btnCheckLogin")->click();
              })
        .then("login accepted", [](QWidget* w) { return is(w, QStringLiteral("CloudLogin")); }, login("right"))
        .then("settings: valid, then expired, then out", [](QWidget* w) { return is(w, QStringLiteral("qvcloudsettings")); },
              [&](QWidget* w) {
                  EXPECT_TRUE(dialogs->saw(QStringLiteral("Logged in successfully!")));
                  EXPECT_EQ(qv::storedCloudToken(), QStringLiteral("tk-5"));
                  // With a keyring available the token is held there and no token file is written.
                  EXPECT_FALSE(QFileInfo::exists(qv::cloudTokenFile()));
                  // Cleared so that the comparison of the whole list below proves that a valid
                  // token brings exactly one message.
                  dialogs->clear();
                  child<QPushButton>(w, "btnCheckLogin")->click();
                  EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("You are still connected.")});
                  tokenValid = false;
                  child<QPushButton>(w, "btnCheckLogin")->click();   // the login screen opens at once
              })
        .then("login abandoned", [](QWidget* w) { return is(w, QStringLiteral("CloudLogin")); },
              [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); })
        .then("settings: log out, leave the beta", [](QWidget* w) { return is(w, QStringLiteral("qvcloudsettings")); },
              [&](QWidget* w) {
                  // This message was shown before the login screen opened; it is checked here
                  // because the click in the earlier step was still busy at that time.
                  EXPECT_TRUE(dialogs->saw(QStringLiteral("You are no longer logged in. Please re-enter your credentials.")));
                  child<QPushButton>(w, "btnLogout")->click();
                  EXPECT_EQ(dialogs->last(), QStringLiteral("Your device has been logged out."));
                  EXPECT_EQ(qv::storedCloudToken(), QString());
                  static_cast<QDialog*>(w)->reject();
              })
        .then("menu: leave the beta by double-click", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
              [&](QWidget*) { menu.click(QStringLiteral("CloudBackupSettings")); })
        .then("settings again", [](QWidget* w) { return is(w, QStringLiteral("qvcloudsettings")); },
              [&](QWidget* w) {
                  auto* join = child<QComboBox>(w, "JoinCloudDemo");
                  // The choice outlives both the closing of the screen and the logout: the beta
                  // and the login are kept apart.
                  EXPECT_EQ(join->currentText(), QStringLiteral("Yes"));
                  QTest::mouseDClick(join, Qt::LeftButton);
                  EXPECT_EQ(join->currentText(), QStringLiteral("No"));
                  EXPECT_FALSE(qv::cloudBetaJoined());
                  static_cast<QDialog*>(w)->reject();
              })
        .then("menu: exit", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
              [&](QWidget*) {
                  // Leaving the beta hides the restore item again, without the menu being
                  // reopened.
                  EXPECT_FALSE(cloudRestoreItem->isVisible());
                  menu.ExitProgram();
              });
    ASSERT_TRUE(run(menu, driver));
    EXPECT_TRUE(itemShownAfterJoining);
    // The token never reached a message.
    for (const QString& t : dialogs->texts())
        EXPECT_FALSE(t.contains(QLatin1String("tk-5")) || t.contains(QLatin1String("right")));
}

TEST_F(CloudScreensTest, TheBackupScreenUploadsTheChosenFileWithItsCommentAndCancels)
{
    ASSERT_TRUE(qv::setCloudBetaJoined(true));
    // Not logged in: the worker asks for the login screen, which runs on the screen's thread.
    const qint64 size = 3 * 131072 + 5;
    // Filled in by the step that opens the screen, before any upload starts, because the stub
    // handler needs it to press Cancel.
    QWidget* screen = nullptr;
    // False for the first upload, which must go through; the second one sets it before it starts.
    bool holdChunks = false;
    stub.setHandler([&](const StubRequest& r) {
        if (r.path == "/get-auth-token/")
            return StubAnswer::json(R"({"token": "tk-9"})");
        // Indexes start at 0, so this is the second chunk. Cancel is pressed while its request is
        // being answered; the answer is still a success, so only the cancelling can end the
        // upload.
        if (holdChunks && r.field("chunk_index") == "1")
            child<QPushButton>(screen, "btnCancelUpload")->click();   // the operator cancels meanwhile
        return StubAnswer::json("{}");
    });
    qv::Tqvmenu menu;
    ModalDriver driver;
    auto chooseFile = [&](QWidget* w) {
        putFile(w, size);
        auto* files = child<QTreeWidget>(w, "ListView1");
        // Still one entry on the second call, because putFile() writes the same name again.
        EXPECT_EQ(files->topLevelItemCount(), 1);
        files->setCurrentItem(files->topLevelItem(0));
        child<QToolButton>(w, "btnUpload")->click();
    };
    driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); }, [&](QWidget*) { menu.click(QStringLiteral("Backup3")); })
        .then("backup screen: upload", [](QWidget* w) { return is(w, QStringLiteral("qvbacke")); },
              [&](QWidget* w) {
                  screen = w;
                  EXPECT_TRUE(child<QToolButton>(w, "btnUpload")->isVisible());
                  chooseFile(w);
                  // The click starts the upload and returns while it is still under way, so the
                  // display can be checked before the login and comment steps.
                  EXPECT_TRUE(child<QLabel>(w, "UploadLabel")->isVisible());
                  // The path shown is what follows "/files/" in the absolute folder:
                  // "/t/files/ABC/2025" would give "ABC/2025", written with the platform's
                  // separators.
                  EXPECT_EQ(child<QLabel>(w, "showCloudSavePath")->text(),
                            QDir::toNativeSeparators(QFileInfo(child<QLineEdit>(w, "edtdirectto")->text()).absoluteFilePath().section(QStringLiteral("/files/"), 1)));
                  // The file has 3 * 131072 + 5 = 393221 bytes; divided by 1024 that is 384.005,
                  // shown with two decimals.
                  EXPECT_EQ(child<QLabel>(w, "showCloudBackupSize")->text(), QStringLiteral("384.00 KB"));
              })
        .then("login", [](QWidget* w) { return is(w, QStringLiteral("CloudLogin")); },
              [](QWidget* w) {
                  child<QLineEdit>(w, "UsernameInput")->setText(QStringLiteral("clerk"));
                  child<QLineEdit>(w, "PasswordInput")->setText(QStringLiteral("pw"));
                  child<QPushButton>(w, "ConnectBtn")->click();
              })
        .then("comment", [](QWidget* w) { return is(w, QStringLiteral("CloudBackupComment")); },
              [](QWidget* w) {
                  child<QLineEdit>(w, "EditComment")->setText(QStringLiteral("Month end"));
                  child<QPushButton>(w, "btnOK")->click();
              })
        // The display goes when the upload's last word reaches the screen, after "Upload Complete!";
        // the worker ends after that word: only then does the screen take another upload (before,
        // it would answer that an upload is still running, and no comment would be asked for).
        .then("backup screen: uploaded, then upload again and cancel",
              [&](QWidget* w) {
                  return is(w, QStringLiteral("qvbacke")) && dialogs->saw(QStringLiteral("Upload Complete!"))
                      && !child<QLabel>(w, "UploadLabel")->isVisible() && !dynamic_cast<qv::Tqvbacke*>(w)->uploadRunning();
              },
              [&](QWidget* w) {
                  // Three full chunks of 131072 bytes and a last one of 5 bytes make four
                  // requests.
                  EXPECT_EQ(stub.requestsTo("/backups/upload/").size(), 4u);
                  // The last request must carry the comment typed in the dialog and the token
                  // obtained by the login made in the middle of this upload.
                  EXPECT_EQ(stub.requestsTo("/backups/upload/").back().field("comment"), "Month end");
                  EXPECT_EQ(stub.requestsTo("/backups/upload/").back().headers.value("authorization"), "Token tk-9");
                  // From here on, requests and messages belong to the second upload alone.
                  stub.clear();
                  dialogs->clear();
                  holdChunks = true;
                  chooseFile(w);
              })
        .then("comment left empty", [](QWidget* w) { return is(w, QStringLiteral("CloudBackupComment")); },
              [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); })
        .then("backup screen: cancelled", [&](QWidget* w) { return is(w, QStringLiteral("qvbacke")) && dialogs->saw(QStringLiteral("Upload Cancelled")); },
              [&](QWidget* w) {
                  // Chunks 0 and 1 went out and the two others did not. Escape in the comment
                  // dialog therefore did not stop the upload; it went on without a comment until
                  // Cancel. No login step was needed, as the token was already stored.
                  EXPECT_EQ(stub.requestsTo("/backups/upload/").size(), 2u);
                  EXPECT_FALSE(child<QLabel>(w, "UploadLabel")->isVisible());
                  EXPECT_FALSE(child<QProgressBar>(w, "gaugeUploadProgress")->isVisible());
                  static_cast<QDialog*>(w)->reject();
              })
        .then("menu: exit", [&](QWidget* w) { return w == &menu && menu.isVisible(); }, [&](QWidget*) { menu.ExitProgram(); });
    ASSERT_TRUE(run(menu, driver));
    // Cancelling is reported to the operator, but not as an error.
    EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(CloudScreensTest, ClosingTheBackupScreenDuringAnUploadStopsIt)
{
    ASSERT_TRUE(qv::setCloudBetaJoined(true));
    // With a token in place the upload goes straight to the comment dialog, so there is no login
    // step here.
    ASSERT_TRUE(qv::storeCloudToken(QStringLiteral("tk-9")));
    // Exactly five full chunks, so three are still to be sent when the screen closes during the
    // second.
    const qint64 size = 5 * 131072;
    QWidget* screen = nullptr;
    stub.setHandler([&](const StubRequest& r) {
        // The reject is queued, so it runs from the event loop and not inside the handler, which
        // first returns its answer.
        if (r.field("chunk_index") == "1")
            // Esc while chunk 1 is on its way (taken before the answer leaves).
            QMetaObject::invokeMethod(screen, [screen] { static_cast<QDialog*>(screen)->reject(); }, Qt::QueuedConnection);
        return StubAnswer::json("{}");
    });
    qv::Tqvmenu menu;
    ModalDriver driver;
    driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); }, [&](QWidget*) { menu.click(QStringLiteral("Backup3")); })
        .then("backup screen: upload", [](QWidget* w) { return is(w, QStringLiteral("qvbacke")); },
              [&](QWidget* w) {
                  screen = w;
                  putFile(w, size);
                  auto* files = child<QTreeWidget>(w, "ListView1");
                  files->setCurrentItem(files->topLevelItem(0));
                  child<QToolButton>(w, "btnUpload")->click();
              })
        .then("comment", [](QWidget* w) { return is(w, QStringLiteral("CloudBackupComment")); },
              [](QWidget* w) { child<QPushButton>(w, "btnOK")->click(); })
        .then("menu: exit", [&](QWidget* w) { return w == &menu && menu.isVisible(); }, [&](QWidget*) { menu.ExitProgram(); });
    // No step closes the backup screen after the comment, so the run can only finish if the queued
    // reject brings the menu back.
    ASSERT_TRUE(run(menu, driver));
    // The chunk under way finished; no chunk after it, no message from the closed screen.
    EXPECT_EQ(stub.requestsTo("/backups/upload/").size(), 2u);
    // The operator closed the screen and did not press Cancel, so no message about cancelling may
    // follow.
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Upload Cancelled")));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
}

TEST_F(CloudScreensTest, RestoreCloudBackupsBrowsesTheFoldersAndRestoresThisCompany)
{
    ASSERT_TRUE(qv::setCloudBetaJoined(true));
    ASSERT_TRUE(qv::storeCloudToken(QStringLiteral("tk-3")));
    // Four markers go into the backup and three more are added after it. Seven rows mean the
    // current data and four mean the restored data.
    addMarkers(1, 4);
    const QString into = root.file(QStringLiteral("backups"));
    QDir().mkpath(into);
    // The folder and the name without its extension must be set before a24newzip() runs; the file
    // read below is "ABC quorinm.zip" in that folder.
    qv::backupvars().zipfolder = into;
    qv::backupvars().outfilename = QStringLiteral("ABC quorinm");
    ctx().backupmode = QStringLiteral("N");
    ASSERT_TRUE(qv::a24newzip());
    QFile z(qv::joinPath(into, QStringLiteral("ABC quorinm.zip")));
    ASSERT_TRUE(z.open(QIODevice::ReadOnly));
    // The stub serves this real backup as the download, so the restore works on a genuine file.
    const QByteArray backup = z.readAll();
    z.close();
    addMarkers(5, 7);
    // Drops the messages from making the backup, so that the later checks see those of the
    // restore.
    dialogs->clear();
    int downloads = 0;
    stub.setHandler([&](const StubRequest& r) {
        if (r.path == "/backups/get_directories/") {
            // The first listing asks for the latest folder. Every other listing request is
            // answered with the content of Update.
            if (r.field("default_latest") == "true")
                return StubAnswer::json(R"({"segments": ["ABC", "2024", "June"], "directories": ["Before Gen", "Update"], "files": []})");
            return StubAnswer::json(R"({"segments": ["ABC", "2024", "June", "Update"], "directories": [],
                "files": [{"id": 12, "user": "clerk", "file": "..\\..\\x quorinm.zip", "savepath": "C:\\quorin\\files\\ABC",
                           "date_uploaded": "2024-06-30", "time": "17:02", "filesize": 2048}]})");
        }
        // The first two downloads break off and the third delivers the file, so the restore
        // succeeds only if it tries again twice.
        if (r.path == "/backups/download_backup/12/")
            return ++downloads <= 2 ? StubAnswer::broken() : StubAnswer::json(backup);
        return StubAnswer::error(404, "Not Found");
    });
    qv::Tqvmenu menu;
    ModalDriver driver;
    driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                [&](QWidget*) { menu.click(QStringLiteral("RestoreCloud")); })
        .then("cloud restore", [](QWidget* w) { return is(w, QStringLiteral("CloudRestore")); },
              [&](QWidget* w) {
                  auto* tree = child<QListWidget>(w, "lstChildDirectories");
                  QStringList lines;
                  for (int i = 0; i < tree->count(); ++i)
                      lines << tree->item(i)->text();
                  // Each level is indented by two spaces: the segments ABC, 2024 and June at 0, 2
                  // and 4, then the two subfolders of June at 6.
                  EXPECT_EQ(lines, (QStringList{"ABC", "  2024", "    June", "      Before Gen", "      Update"}));
                  // Row 2 is June, the last segment and so the folder being shown.
                  EXPECT_EQ(tree->currentRow(), 2);
                  EXPECT_EQ(child<QLineEdit>(w, "edtCloudPath")->text(), QStringLiteral("ABC\\2024\\June"));
                  // Row 4 is Update. The row is selected first and the signal emitted by hand,
                  // which stands for the operator's double-click.
                  tree->setCurrentRow(4);
                  emit tree->itemDoubleClicked(tree->item(4));
                  // The path sent to the service leaves out the first segment, the company folder,
                  // while the edit field shows it.
                  EXPECT_EQ(stub.requests().back().field("path"), "2024\\June\\Update");
                  EXPECT_EQ(child<QLineEdit>(w, "edtCloudPath")->text(), QStringLiteral("ABC\\2024\\June\\Update"));
                  auto* files = child<QTreeWidget>(w, "ListView1");
                  // Without an entry the next lines would use a null item. The assertion leaves
                  // only this step, and the run then fails because the screen stays open.
                  ASSERT_EQ(files->topLevelItemCount(), 1);
                  // The listing gives 2048 bytes, which is 2.00 KB.
                  EXPECT_EQ(files->topLevelItem(0)->text(4), QStringLiteral("2.00 KB"));
                  files->setCurrentItem(files->topLevelItem(0));
                  EXPECT_EQ(child<QLineEdit>(w, "edtExtract")->text(), folder);
                  child<QPushButton>(w, "btnRestore")->click();
              });
    // No step leaves the menu after the restore is clicked, so the run ends only if a successful
    // restore closes the menu too.
    ASSERT_TRUE(run(menu, driver));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to restore ..\\..\\x quorinm.zip?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Restored File ..\\..\\x quorinm.zip"))) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(downloads, 3);
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    // Seven rows before the restore, four after it: the markers added after the backup are gone.
    EXPECT_EQ(markers(), 4);
    EXPECT_FALSE(QFileInfo::exists(qv::cloudRestoreFolder()));
    // The listed name begins with two steps up the folder tree. Neither a file outside the restore
    // folder nor a company folder named after it may appear; the data goes to the company that was
    // open.
    EXPECT_FALSE(QFileInfo::exists(root.file(QStringLiteral("x quorinm.zip"))));
    EXPECT_FALSE(QFileInfo::exists(qv::joinPath(qv::filesFolder(), QStringLiteral("x"))));
}

TEST_F(CloudScreensTest, RestoreCloudBackupsThatCannotGoOnSaysWhyAndLeavesTheCompanyAsItWas)
{
    ASSERT_TRUE(qv::setCloudBetaJoined(true));
    ASSERT_TRUE(qv::storeCloudToken(QStringLiteral("tk-3")));
    addMarkers(1, 2);
    // Each case runs the whole menu once. The texts must match exactly, in order and number, so an
    // extra message fails the case as well.
    const struct {
        const char* name;
        bool internet;
        bool listingFails;
        bool confirm;
        QStringList says;        // texts the operator sees, in order
        // The number of download requests the stub must see; three is where a download that keeps
        // breaking off is given up.
        int downloads;
    } cases[] = {
        {"no internet", false, false, true, {"No Internet Connection!"}, 0},
        {"listing fails", true, true, true, {"Failed to connect to the cloud."}, 0},
        {"confirmation cancelled", true, false, false, {"Are you sure you want to restore ABC quorinm.zip?"}, 0},
        {"download fails three times", true, false, true,
         {"Are you sure you want to restore ABC quorinm.zip?", "Connection error: The connection was closed before the answer was complete."}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs->clear();
        // Set anew for each case, otherwise the Cancel of one case would also answer the question
        // of the next.
        dialogs->setDefaultAnswer(c.confirm ? qv::Answer::Ok : qv::Answer::Cancel);
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        const quint16 closedPort = closed.serverPort();
        closed.close();
        // Settings last from one case to the next, so the working port is written back explicitly.
        qv::setSetting(QStringLiteral("Cloud/probe_port"), c.internet ? stub.port() : closedPort);
        int downloads = 0;
        stub.setHandler([&](const StubRequest& r) {
            if (r.path == "/backups/get_directories/")
                return c.listingFails ? StubAnswer::error(500, "Internal Server Error")
                                      : StubAnswer::json(R"({"segments": ["ABC"], "directories": [], "files": [{"id": 3, "user": "u",
                                            "file": "ABC quorinm.zip", "savepath": "", "date_uploaded": "d", "time": "t", "filesize": 10}]})");
            // Everything except a listing counts as a download, so an unexpected request also
            // shows up in the number.
            ++downloads;
            return StubAnswer::broken();
        });
        QString progressText;
        qv::Tqvmenu menu;
        ModalDriver driver;
        driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                    [&](QWidget*) { menu.click(QStringLiteral("RestoreCloud")); });
        // Without a connection or a listing the restore screen must not stay open. No step is
        // queued for it, so if it did, the wait for the menu below would never be met.
        if (c.internet && !c.listingFails)
            driver.then("cloud restore", [](QWidget* w) { return is(w, QStringLiteral("CloudRestore")); },
                        [&](QWidget* w) {
                            auto* files = child<QTreeWidget>(w, "ListView1");
                            files->setCurrentItem(files->topLevelItem(0));
                            child<QPushButton>(w, "btnRestore")->click();
                            // The click returns only when the attempts are over, and the text has
                            // to be read here because the screen is gone once the menu is back.
                            progressText = child<QLabel>(w, "ProgressLabel")->text();
                            // After a refused confirmation the operator can choose another file,
                            // so the step has to close the screen. After a failed download nothing
                            // here closes it: the screen must do so itself.
                            if (!c.confirm) {
                                EXPECT_TRUE(w->isVisible());   // the screen stays open
                                static_cast<QDialog*>(w)->reject();
                            }
                        });
        // Nothing was restored: the operator is back in the menu, still logged on.
        bool menuBack = false;
        // Unlike after a successful restore, the menu must still be there and is ended by this
        // step.
        driver.then("menu again", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                    [&](QWidget*) {
                        menuBack = true;
                        menu.done(QDialog::Rejected);
                    });
        ASSERT_TRUE(run(menu, driver));
        EXPECT_TRUE(menuBack);
        EXPECT_EQ(dialogs->texts(), c.says);
        EXPECT_EQ(downloads, c.downloads);
        // The label is checked only where a download was attempted; the other cases never reach
        // that text.
        if (c.downloads) {
            EXPECT_EQ(progressText, QStringLiteral("Download Failed."));
        }
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        // The two markers from before the loop must survive each case, which shows that the
        // database was not replaced.
        EXPECT_EQ(markers(), 2);
        // A restore that did not go through leaves no working files behind.
        EXPECT_FALSE(QFileInfo::exists(qv::keptFileOf(dbfile)));
        EXPECT_FALSE(QFileInfo::exists(qv::cloudRestoreFolder()));
    }
}

} // namespace
