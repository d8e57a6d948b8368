// Every road of the program that offers a backup, taken through the main menu's real modal run
// (the operator's steps from zero-delay timers): the Backup item and button, the reminder, the
// exit question, the pay run's and the pay update's questions, the loan correction and the pay
// run's log step each leave a verified zip where the backup screen or the log puts it, the stamp,
// the company connected again, and no "not available" text. The Restore items put a backup back.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "backup/localbackup.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "modaldriver.h"
#include "payroll/paygen/paygen.h"
#include "platform/folders.h"
#include "screens/backup/backupscreens.h"
#include "screens/backup/folderlists.h"
#include "screens/common/screenregistry.h"
#include "support/company.h"
#include "support/fixtures.h"
#include "app/widgetfinders.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

using qv::ctx;
using qvtest::ModalDriver;

namespace {

using apptest::is;

// Each test gets its own company ABC with one employee, in a database file copied from a template.
// SetUp() connects it and installs the menu services and backup screens; the tests then either
// drive a real menu through runRoad() or a ModalDriver of their own, or create one screen straight
// from the registry. Many settings live twice, in a table row and in the context, and a test that
// changes one usually has to change both.
class BackupRoadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC"));
        QDir().mkpath(folder);
        dbfile = qv::joinPath(folder, QStringLiteral("vavarod.iru"));
        // A failure here ends SetUp() at once; gtest then skips the test body but still runs
        // TearDown(), which therefore must cope with a database that was never opened.
        ASSERT_TRUE(QFile::copy(qvtest::companyTemplateFile(), dbfile));
        // QFile::copy() carries the template's permissions over, so a read-only template would
        // give a company database that cannot be written.
        QFile(dbfile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qv::Context& c = ctx();
        c.dbfile = dbfile;
        c.dbfolder = folder;
        c.compfolder = QStringLiteral("ABC");
        c.c2comp = QStringLiteral("ABC");
        c.accesslevel = QStringLiteral("Y");
        qv::b71connect();
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paid, c2paydate) "
                           "values ('ABC', 'Abc Ltd', 1, 2025, 'Zim', 'M', '25/01/2025')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'N', 'N')"));
        // The backup count starts at 0 against a maximum of 10. The reminder road later raises the
        // count to that maximum.
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1backcount, q1backmax) values ('ABC', '0', 0, 10)"));
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  1')"));
        // The context gets the same values as the rows just inserted, because sql() changes the
        // tables and leaves the context alone.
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
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        qv::installMenuServices();
        qv::installBackupScreens();
        // With an empty runner the windows run their real exec(), so the steps of a ModalDriver
        // meet them as modal windows.
        qv::screens().setModalRunner({});
        // Plain dialogs take the place of the pay run, pay update and loan correction screens.
        // Their object name equals the registered name, so a step can wait for them by it. The
        // pointer is captured by value and points to a literal, so it stays valid after the loop.
        for (const char* fake : {"Tqvpaygen", "Tqvpayupdate", "Tqvfixlntran"})
            qv::screens().registerScreen(QString::fromLatin1(fake), [fake](QWidget* parent) {
                auto* d = new QDialog(parent);
                d->setObjectName(QString::fromLatin1(fake));
                return d;
            });
        // Yes accepts the offers of a backup and the questions on the way. Tests that want no
        // backup from a question set No instead.
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        // The payroll summary of the log step is another part's work.
        qv::runLogServices().d12printsummary = [] {};
        qv::runLogServices().d14printnstsummary = [] {};
    }
    void TearDown() override
    {
        for (const QString& n : qv::screens().names())
            qv::screens().unregisterScreen(n);
        // Assigning an empty struct also drops the two do-nothing summary steps of SetUp(), so
        // they do not carry over into other tests of the same process.
        qv::runLogServices() = {};
        // The data sets are closed before the database they read from. The check on isOpen() is
        // needed because some tests close the database themselves.
        qv::dm().closeAll();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.close();
    }
    // Runs one statement on the open company database, with ? placeholders filled from binds. It
    // closes the data sets first and commits at once, so no change is left pending when a road
    // goes on to back up or disconnect.
    void sql(const QString& text, const QVariantList& binds = {})
    {
        qv::dm().closeAll();
        qv::dm().ibquorin.exec(text, binds);
        qv::dm().ibquorin.commit();
    }
    // The stamp is what a backup leaves in q1backfolder. Trimming removes column padding, and a
    // null comes back as an empty text, so "no stamp" compares equal to QString().
    QString stamp()
    {
        return qv::dm().ibquorin.scalar(QStringLiteral("select q1backfolder from qvquest where q1comp = 'ABC'")).toString().trimmed();
    }
    // The operator on the Backup screen: takes the folder the screen proposes and zips.
    void backupOnScreen(QWidget* w)
    {
        const QString proposed = w->findChild<QLineEdit*>(QStringLiteral("edtdirectto"))->text();
        // The path is noted before the zip is made, so a backup that fails is still in the list
        // and is caught when the test opens the file.
        zipsMade << qv::joinPath(proposed, QStringLiteral("ABC quorinm.zip"));
        // The cast is unchecked: it relies on the widget named directto being a DirectoryList.
        static_cast<qv::DirectoryList*>(w->findChild<QListWidget*>(QStringLiteral("directto")))->setFolder(proposed);
        // No accept() follows, because a successful zip closes the screen itself, as the test of
        // the earlier zip checks with isVisible().
        w->findChild<QPushButton*>(QStringLiteral("btnzip"))->click();
    }
    // Runs a menu: `start` on the menu first (unless empty), then the windows named in `windows`
    // in turn (the Backup screen is operated, the others closed as their runs would end), then
    // Exit unless `endsMenu`.
    bool runRoad(const std::function<void(qv::Tqvmenu&)>& start, const QStringList& windows, bool endsMenu)
    {
        // The steps below keep references to this menu and to `start`. That holds because exec()
        // has returned and the driver is stopped before the function ends.
        qv::Tqvmenu menu;
        ModalDriver driver;
        // Without a start the first window has to come up by itself as the menu opens, which is
        // how the backup reminder appears.
        if (start)
            driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); }, [&](QWidget*) { start(menu); });
        // One step is queued for each entry, so a name listed twice is waited for twice: the pay
        // run expects qvbacke, Tqvpaygen, then qvbacke again. The name is captured by value
        // because the steps run after this loop has ended.
        for (const QString& name : windows)
            driver.then(name, [name](QWidget* w) { return is(w, name); },
                        [this, name](QWidget* w) {
                            // The window is known here as qvbacke, although the registry creates
                            // it under Tqvbacke. The plain dialogs of SetUp() use one name for
                            // both.
                            if (name == QLatin1String("qvbacke")) {
                                backupOnScreen(w);
                                return;
                            }
                            if (name == QLatin1String("Tqvpaygen")) {
                                // What a committed run leaves: the run completed, the pay generated.
                                qv::paygen().runcompleted = QStringLiteral("Y");
                                // Both the row and the context are set, since the menu may look at
                                // either once the dialog has closed.
                                sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
                                ctx().p7flag87 = QStringLiteral("Y");
                            }
                            // This is the mark of a finished update; the pay update road then
                            // expects the backup screen to follow.
                            if (name == QLatin1String("Tqvpayupdate"))
                                ctx().updatedone = QStringLiteral("Y");
                            static_cast<QDialog*>(w)->accept();
                        });
        // Waiting for the menu to be visible again also proves that the road led back to it. A
        // road that ends the menu itself gets no such step, as there would be no menu left to meet
        // it.
        if (!endsMenu)
            driver.then("menu again", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                        [&](QWidget*) { menu.ExitProgram(); });
        // This is the way out when the steps are not met in time. The windows in front are
        // rejected one after another before the menu is ended, because menu.exec() cannot return
        // while a nested modal loop is still running above it.
        driver.start([&menu] {
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == &menu)
                    break;
                static_cast<QDialog*>(m)->reject();
            }
            menu.done(QDialog::Rejected);
        }, 60000);
        menu.exec();
        driver.stop();
        // The menu can also close before the last step was taken, so done() is checked as well as
        // gaveUp(). ADD_FAILURE() does not stop the caller; the returned false does that through
        // its ASSERT_TRUE.
        if (!driver.done() || driver.gaveUp())
            ADD_FAILURE() << "waiting for " << driver.waitingFor().toStdString() << " (taken: "
                          << driver.taken().join(QStringLiteral(", ")).toStdString() << ")";
        return driver.done() && !driver.gaveUp();
    }
    // A zip holding the one entry "vavarod.iru".
    static bool isBackupZip(const QString& file)
    {
        int err = 0;
        // ZIP_CHECKCONS has libzip compare the archive's directory with its entry headers, so a
        // cut-off or damaged structure fails to open. The data of the entry is not unpacked here.
        zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
        if (!za)
            return false;
        // The count is tested first, so the name is asked for only when entry 0 exists; an empty
        // archive gives false.
        const bool one = zip_get_num_entries(za, 0) == 1 && QString::fromUtf8(zip_get_name(za, 0, 0)) == QLatin1String("vavarod.iru");
        // zip_discard() closes the archive without writing anything back to the file.
        zip_discard(za);
        return one;
    }

    // Members are destroyed in reverse order, so the root declared first outlives the session and
    // the dialogs.
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qv::ScopedSession session;
    QString folder, dbfile;
    // The target paths of the backups made on the screen, in order; the road test empties it
    // before each road.
    QStringList zipsMade;
};

// The roads run one after another on the same company, so each round first resets the stamp and
// count, and afterwards puts the flags back to the values of SetUp().
TEST_F(BackupRoadsTest, EveryRoadThatOffersABackupMakesOne)
{
    struct Road {
        const char* name;
        // Runs after the common reset and before the menu exists, so it can override what the
        // reset has set.
        std::function<void()> arrange;
        std::function<void(qv::Tqvmenu&)> start;
        QStringList windows;
        bool endsMenu;
        // The stamp left by the last backup of the road. It ends in AG on the two roads where
        // p7flag87 has been put to Y before that backup, and in BG on the others.
        const char* stamp;
    } roads[] = {
        {"Backup item", [] {}, [](qv::Tqvmenu& m) { m.click(QStringLiteral("Backup3")); }, {"qvbacke"}, false, "2501BG"},
        {"Backup button", [] {},
         [](qv::Tqvmenu& m) { m.findChild<QPushButton*>(QStringLiteral("btnbackup"))->click(); }, {"qvbacke"}, false, "2501BG"},
        {"backup reminder",
         [this] {
             // This replaces the 3 of the common reset with 10, equal to q1backmax, and p7flag89
             // goes from its usual Y to N. The other roads stay at 3 of 10 and expect no reminder
             // window.
             sql(QStringLiteral("update qvquest set q1backcount = 10"));
             ctx().p7flag89 = QStringLiteral("N");
         },
         {}, {"qvbacke"}, false, "2501BG"},
        {"exit question", [] { ctx().p7flag17 = QStringLiteral("Y"); },
         [](qv::Tqvmenu& m) { m.findChild<QPushButton*>(QStringLiteral("btnexit"))->click(); }, {"qvbacke"}, true, "2501BG"},
        {"pay run, before and after", [] {}, [](qv::Tqvmenu& m) { m.click(QStringLiteral("paygen")); },
         {"qvbacke", "Tqvpaygen", "qvbacke"}, false, "2501AG"},
        {"pay update",
         [this] {
             // The road starts as if the pay had already been generated, in the table and in the
             // context.
             sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
             ctx().p7flag87 = QStringLiteral("Y");
         },
         [](qv::Tqvmenu& m) { m.click(QStringLiteral("PayUpdate1")); }, {"Tqvpayupdate", "qvbacke"}, false, "2501AG"},
        {"loan correction", [] {}, [](qv::Tqvmenu& m) { m.click(QStringLiteral("CorrrectLoanRepayments1")); },
         {"qvbacke", "Tqvfixlntran"}, false, "2501BG"},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        zipsMade.clear();
        dialogs->clear();
        // The stamp is blanked so that the previous road's cannot pass for this one's. The count
        // is set to 3 rather than 0, so the 0 checked below shows that the backup itself reset it.
        sql(QStringLiteral("update qvquest set q1backfolder = '', q1backcount = 3"));
        r.arrange();
        ASSERT_TRUE(runRoad(r.start, r.windows, r.endsMenu));
        // Only the backup screen makes zips here: the pay run's three windows give 2, and the
        // other roads give 1.
        EXPECT_EQ(zipsMade.size(), r.windows.count(QStringLiteral("qvbacke")));
        for (const QString& z : zipsMade)
            EXPECT_TRUE(isBackupZip(z)) << z.toStdString();
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        EXPECT_EQ(stamp(), QString::fromLatin1(r.stamp));
        EXPECT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select q1backcount from qvquest")).toInt(), 0);
        EXPECT_FALSE(dialogs->texts().contains(qv::kScreenNotBuilt)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        // value(0) gives an empty text when no zip was noted, so the check fails instead of
        // reading past the end of the list.
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Zip Backup Created in ") + QFileInfo(zipsMade.value(0)).path()));
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
        // The pay run and pay update roads leave p7flag87 at Y, and the exit and reminder roads
        // change a flag each; without this the next road would start from their state.
        ctx().p7flag17 = QStringLiteral("N");
        ctx().p7flag89 = QStringLiteral("Y");
        sql(QStringLiteral("update qvparam set p7flag87 = 'N', p7flag88 = 'N'"));
        ctx().p7flag87 = QStringLiteral("N");
        ctx().p7flag88 = QStringLiteral("N");
    }
}

TEST_F(BackupRoadsTest, ThePayRunsLogStepAndTheBackupForTheMakerMakeTheLogBackups)
{
    for (const bool payRun : {true, false}) {
        SCOPED_TRACE(payRun ? "log step after a pay run" : "Send Brelcove Your Backup");
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::No);   // no backups from the questions
        sql(QStringLiteral("update qvquest set q1backfolder = ''"));
        // Since the questions are answered No, no qvbacke window is listed; one that came up would
        // keep the road from finishing.
        if (payRun)
            ASSERT_TRUE(runRoad([](qv::Tqvmenu& m) { m.click(QStringLiteral("paygen")); }, {"Tqvpaygen"}, false));
        else
            ASSERT_TRUE(runRoad([](qv::Tqvmenu& m) { m.click(QStringLiteral("SendBrelcoveYourBackup1")); }, {}, false));
        // The date part takes characters 0-1 and 3-4 of today's text and skips the separator:
        // 07/03/2025 would give 0703.
        const QString name = QStringLiteral("ABC quorinm125") +
                             (payRun ? QStringLiteral(" After ") : QStringLiteral(" Sent to BLV ")) +
                             ctx().today.mid(0, 2) + ctx().today.mid(3, 2) + QStringLiteral(".zip");
        EXPECT_TRUE(isBackupZip(qv::joinPath(ctx().backupfolder, name))) << QDir(ctx().backupfolder).entryList().join('|').toStdString();
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        EXPECT_EQ(stamp(), QStringLiteral("2501OT"));
        EXPECT_FALSE(dialogs->texts().contains(qv::kScreenNotBuilt)) << dialogs->texts().join(QLatin1Char('|')).toStdString();
        // The item tells the operator where the backup for the maker is; the pay run's log step
        // goes on quietly.
        const QString told = QStringLiteral("Your Backup for Brelcove has been made in ") +
                             QDir::toNativeSeparators(qv::joinPath(ctx().backupfolder, name));
        EXPECT_EQ(dialogs->saw(told), !payRun) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    }
}

// A log backup that breaks on its way (from the menu's "Send Brelcove Your Backup" and the pay run's
// log step): reported once, never followed by a success, the database open again, no zip.
TEST_F(BackupRoadsTest, ALogBackupThatBreaksIsReportedAndTheDatabaseIsOpenAgain)
{
    for (const bool payRun : {true, false}) {
        SCOPED_TRACE(payRun ? "log step after a pay run" : "Send Brelcove Your Backup");
        dialogs->clear();
        dialogs->setDefaultAnswer(qv::Answer::No);
        sql(QStringLiteral("update qvquest set q1backfolder = ''"));
        // The checkpoint is called with the name of the stage reached, and throwing at "zipped"
        // breaks the backup there. The name is turned into a std::string because comparing two
        // char pointers would compare addresses.
        qv::backupvars().checkpoint = [](const char* at) {
            if (std::string(at) == "zipped")
                throw std::runtime_error("no space left on the device");
        };
        if (payRun)
            ASSERT_TRUE(runRoad([](qv::Tqvmenu& m) { m.click(QStringLiteral("paygen")); }, {"Tqvpaygen"}, false));
        else
            ASSERT_TRUE(runRoad([](qv::Tqvmenu& m) { m.click(QStringLiteral("SendBrelcoveYourBackup1")); }, {}, false));
        // The checkpoint is taken off before the checks, so the failure stays confined to the run
        // above.
        qv::backupvars().checkpoint = {};
        const QStringList failures = dialogs->texts().filter(QStringLiteral("The backup was not made"));
        // Comparing the whole filtered list, not just looking for the text, is what proves that
        // the failure was reported exactly once and with the exception's own words.
        EXPECT_EQ(failures, QStringList{QStringLiteral("The backup was not made, the earlier backup is kept: no space left on the device")})
            << dialogs->texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(dialogs->texts().filter(QStringLiteral("Backup Created")).isEmpty());
        EXPECT_TRUE(dialogs->texts().filter(QStringLiteral("has been made")).isEmpty());
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        EXPECT_TRUE(QDir(ctx().backupfolder).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
        EXPECT_EQ(stamp(), QString());
    }
}

// The screens are created from the registry and shown without exec(), so the test can press keys
// and read the fields line by line with no driver.
TEST_F(BackupRoadsTest, TheWorkingFolderIsRefusedAlsoThroughALinkAndF9ChecksAsTheButtonDoes)
{
    const QString link = root.file(QStringLiteral("worklink"));
    ASSERT_TRUE(QFile::link(folder, link));
    {
        // Backup: F9 at once backs up into the folder shown (Cancel here); the working folder
        // through a link is refused and the folder shown before stays the one F9 uses.
        qv::dm().closeAll();
        // No menu road runs here, so the test disconnects the company itself before showing the
        // screen, and connects it again at the end of the block.
        qv::dm().ibquorin.close();
        auto* screen = qv::screens().create(QStringLiteral("Tqvbacke"), nullptr);
        screen->show();
        const QString proposed = screen->findChild<QLineEdit*>(QStringLiteral("edtdirectto"))->text();
        const QStringList askedForProposed{QStringLiteral("Backing up Data Base to ") +
                                           QDir::toNativeSeparators(qv::joinPath(proposed, QStringLiteral("ABC quorinm.zip")))};
        // A queued answer serves one question, and later ones fall back to the default Yes. Cancel
        // stops the backup after its opening question, so F9 can be tested without making a zip.
        dialogs->answer(qv::Answer::Cancel);
        // The key goes to the widget with the focus, as a real one would, or to the window when
        // nothing has the focus.
        QTest::keyClick(screen->focusWidget() ? screen->focusWidget() : screen, Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(), askedForProposed);
        auto* list = static_cast<qv::DirectoryList*>(screen->findChild<QListWidget*>(QStringLiteral("directto")));
        list->setFolder(link);
        EXPECT_EQ(dialogs->last(), QStringLiteral("You cannot back up to the working Folder - Please choose another backup folder "));
        EXPECT_EQ(list->folder(), QDir::cleanPath(proposed));
        dialogs->clear();
        dialogs->answer(qv::Answer::Cancel);
        QTest::keyClick(screen->focusWidget() ? screen->focusWidget() : screen, Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(), askedForProposed);
        // Listing through the link looks into the working folder itself.
        EXPECT_TRUE(QDir(link).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
        EXPECT_TRUE(QDir(proposed).entryList({QStringLiteral("*.zip")}, QDir::Files).isEmpty());
        delete screen;
        qv::dm().ibquorin.open();
    }
    {
        // Restore: F9 with no file chosen; the working folder through a link keeps the previous folder.
        dialogs->clear();
        auto* screen = qv::screens().create(QStringLiteral("Tqvrestore"), nullptr);
        screen->show();
        QTest::keyClick(screen->focusWidget() ? screen->focusWidget() : screen, Qt::Key_F9);
        EXPECT_EQ(dialogs->texts(), QStringList{QStringLiteral("Please Select a Backup File to Restore from")});
        auto* list = static_cast<qv::DirectoryList*>(screen->findChild<QListWidget*>(QStringLiteral("directto")));
        const QString proposed = screen->findChild<QLineEdit*>(QStringLiteral("edtfolder"))->text();
        list->setFolder(link);
        EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("edtfolder"))->text(), proposed);
        auto* files = screen->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
        // The database file lies in the working folder, so its name in the list would show that
        // the screen had followed the link after all.
        for (int i = 0; i < files->topLevelItemCount(); ++i)
            EXPECT_NE(files->topLevelItem(i)->text(0), QStringLiteral("vavarod.iru"));
        delete screen;
    }
}

// The folder the screen shows when it opens is the one the zip goes to, without a double click;
// a zip of the same name already there is replaced only after the operator says so.
TEST_F(BackupRoadsTest, TheFolderShownIsUsedAndAnEarlierZipIsReplacedOnlyWhenAsked)
{
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    QString proposed, zip;
    {
        // The unique_ptr deletes the screen even when an ASSERT leaves the test early, and
        // otherwise at the end of the block, before the finished zip is examined.
        std::unique_ptr<QDialog> screen(qv::screens().create(QStringLiteral("Tqvbacke"), nullptr));
        screen->show();
        proposed = screen->findChild<QLineEdit*>(QStringLiteral("edtdirectto"))->text();
        ASSERT_FALSE(proposed.isEmpty());
        zip = qv::joinPath(proposed, QStringLiteral("ABC quorinm.zip"));
        // The field shows quorinm.zip without the company code, while the file written is "ABC
        // quorinm.zip".
        EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(), qv::joinPath(proposed, QStringLiteral("quorinm.zip")));
        // An earlier file of that name, which is not this backup.
        QDir().mkpath(proposed);
        QFile earlier(zip);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        // This text is no zip, so isBackupZip() at the end can succeed only if the file was really
        // replaced.
        earlier.write("an earlier backup");
        earlier.close();
        dialogs->clear();
        // The answers are used in order: OK to the opening question, then No to replacing the
        // earlier file.
        dialogs->answer(qv::Answer::Ok);
        dialogs->answer(qv::Answer::No);
        screen->findChild<QPushButton*>(QStringLiteral("btnzip"))->click();
        ASSERT_EQ(dialogs->texts().size(), 2) << dialogs->texts().join('|').toStdString();
        // The date between the two parts varies from run to run, so only the start and the end of
        // the message are compared.
        EXPECT_TRUE(dialogs->texts().at(1).startsWith(QStringLiteral("There is already a backup ") + QDir::toNativeSeparators(zip) +
                                                      QStringLiteral(" made on ")));
        EXPECT_TRUE(dialogs->texts().at(1).endsWith(QStringLiteral(". Do you want to replace it?")));
        EXPECT_TRUE(screen->isVisible()) << "No keeps the screen open";
        QFile kept(zip);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("an earlier backup"));
        kept.close();

        dialogs->clear();
        screen->findChild<QPushButton*>(QStringLiteral("btnzip"))->click();   // OK, then Yes
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Zip Backup Created in ") + proposed)) << dialogs->texts().join('|').toStdString();
        EXPECT_FALSE(screen->isVisible());
    }
    EXPECT_TRUE(isBackupZip(zip));
    if (!qv::dm().ibquorin.isOpen())
        qv::dm().ibquorin.open();
}

TEST_F(BackupRoadsTest, ThePrefixChangesOnlyTheSizesMessageAndTheScreenSetsItsSwitch)
{
    // The flag starts as C so that the Z read back at the end can only have been written since.
    sql(QStringLiteral("update qvparam set p7flag94 = 'C'"));
    const QString into = root.file(QStringLiteral("mine"));
    QDir().mkpath(into);
    {
        QFile f(qv::joinPath(into, QStringLiteral("mybk.zip")));
        f.open(QIODevice::WriteOnly);
        // 3 * 1024 * 1024 / 2 is 1,572,864 bytes, which the sizes message must show as 1.5 mb. The
        // content is no archive; only the file's size matters.
        f.write(QByteArray(3 * 1024 * 1024 / 2, 'z'));   // 1.5 MB
    }
    qv::dm().closeAll();
    qv::dm().ibquorin.close();
    auto* screen = qv::screens().create(QStringLiteral("Tqvbacke"), nullptr);
    screen->show();
    static_cast<qv::DirectoryList*>(screen->findChild<QListWidget*>(QStringLiteral("directto")))->setFolder(into);
    auto* prefix = screen->findChild<QLineEdit*>(QStringLiteral("edtfile"));
    prefix->setText(QStringLiteral("mybk"));
    // setText() does not emit editingFinished(), which normally comes with Enter or loss of focus,
    // so the signal is sent by hand to make the screen take the new prefix.
    emit prefix->editingFinished();
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("edtfilename"))->text(), qv::joinPath(into, QStringLiteral("mybk.zip")));
    screen->findChild<QPushButton*>(QStringLiteral("btnsize"))->click();
    EXPECT_EQ(dialogs->last(), QStringLiteral("File sizes for Company Code ABC\n\r\n\rNormal Zipped Backup          is 1.5 mb"));
    screen->findChild<QPushButton*>(QStringLiteral("btnzip"))->click();
    // The backup still goes to the company's own file name, and the next check finds mybk.zip at
    // its old size, so the prefix had no part in the zip.
    EXPECT_TRUE(isBackupZip(qv::joinPath(into, QStringLiteral("ABC quorinm.zip"))));
    EXPECT_EQ(QFileInfo(qv::joinPath(into, QStringLiteral("mybk.zip"))).size(), 3 * 1024 * 1024 / 2);
    delete screen;
    qv::dm().ibquorin.open();
    EXPECT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select p7flag94 from qvparam")).toString(), QStringLiteral("Z"));
    EXPECT_EQ(ctx().p7flag94, QStringLiteral("Z"));
}

TEST_F(BackupRoadsTest, RestoreFromTheMenuPutsTheBackupBackAndUpgrades)
{
    // A backup of the company with three marker rows, then more rows.
    auto markers = [] { return qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvusage")).toInt(); };
    for (int i = 1; i <= 3; ++i)
        sql(QStringLiteral("insert into qvusage (u2comp, u2option, u2year) values ('ABC', ?, 2025)"), {i});
    ASSERT_TRUE(runRoad([](qv::Tqvmenu& m) { m.click(QStringLiteral("Backup3")); }, {"qvbacke"}, false));
    const QString zip = zipsMade.value(0);
    const QString from = root.file(QStringLiteral("restorefrom"));
    QDir().mkpath(from);
    // The backup is copied to a folder of its own, so it is the sole file there and the first row
    // of the restore list must be it.
    ASSERT_TRUE(QFile::copy(zip, qv::joinPath(from, QStringLiteral("ABC quorinm.zip"))));
    // The fourth row exists in the live database but not in the backup. Counting 4 now and 3 at
    // the end shows that the database was really replaced.
    sql(QStringLiteral("insert into qvusage (u2comp, u2option, u2year) values ('ABC', 9, 2025)"));
    ASSERT_EQ(markers(), 4);
    dialogs->clear();
    // Set to zero so that a value above 0 after the restore must have been put there during it.
    ctx().dbversion = 0;
    bool completeSaid = false;
    qv::Tqvmenu menu;
    ModalDriver driver;
    driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                [&](QWidget*) { menu.click(QStringLiteral("Restore1")); })
        .then("Restore screen", [](QWidget* w) { return is(w, QStringLiteral("qvrestore")); },
              [&](QWidget* w) {
                  static_cast<qv::DirectoryList*>(w->findChild<QListWidget*>(QStringLiteral("directto")))->setFolder(from);
                  auto* files = w->findChild<QTreeWidget*>(QStringLiteral("ListView1"));
                  files->setCurrentItem(files->topLevelItem(0));
                  w->findChild<QPushButton*>(QStringLiteral("btnzip"))->click();
                  // Read as soon as the click returns, so it shows that the restore ran to its end
                  // within the click.
                  completeSaid = dialogs->saw(QStringLiteral("Recover and Reconnection Complete"));
              });
    driver.start([&menu] { menu.done(QDialog::Rejected); }, 60000);
    menu.exec();
    driver.stop();
    // The menu closes for the restore; the screen runs in the restore's own loop.
    while (!driver.done() && !driver.gaveUp())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    ASSERT_TRUE(driver.done()) << driver.waitingFor().toStdString();
    EXPECT_TRUE(completeSaid) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Extracting Zipped Backup from ") + qv::joinPath(from, QStringLiteral("ABC quorinm.zip"))));
    EXPECT_TRUE(qv::dm().ibquorin.isOpen());
    EXPECT_EQ(markers(), 3);
    EXPECT_GT(ctx().dbversion, 0);   // the version check ran on the restored database
    EXPECT_TRUE(QFileInfo::exists(qv::keptFileOf(dbfile)));
}

} // namespace

namespace {

// The restore screens left without a restore (closed by Esc): the menu comes back with the
// company connected as it was, its run goes on to Exit, and nothing was put back.
TEST_F(BackupRoadsTest, ARestoreScreenLeftWithoutARestoreReturnsToTheMenu)
{
    auto markers = [] { return qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvusage")).toInt(); };
    sql(QStringLiteral("insert into qvusage (u2comp, u2option, u2year) values ('ABC', 1, 2025)"));
    for (const char* item : {"Restore1", "CopyBack"}) {
        SCOPED_TRACE(item);
        dialogs->clear();
        bool afterRestoreRan = false;
        // The hook merely records that it was called; it must stay uncalled, since leaving the
        // screen with Esc is not a restore.
        qv::menuHooks().afterRestore = [&afterRestoreRan] { afterRestoreRan = true; };
        qv::Tqvmenu menu;
        bool menuHiddenMeanwhile = false, exited = false;
        ModalDriver driver;
        driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                    [&](QWidget*) { menu.click(QString::fromLatin1(item)); })
            .then("Restore screen", [](QWidget* w) { return is(w, QStringLiteral("qvrestore")); },
                  [&](QWidget* w) {
                      // This has to be noted while the restore screen is up, because the menu is
                      // visible again by the time of the checks.
                      menuHiddenMeanwhile = !menu.isVisible();
                      QTest::keyClick(w, Qt::Key_Escape);
                  })
            .then("menu again", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                  [&](QWidget*) {
                      exited = true;
                      menu.ExitProgram();
                  });
        driver.start([&menu] {
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == &menu)
                    break;
                static_cast<QDialog*>(m)->reject();
            }
            menu.done(QDialog::Rejected);
        }, 60000);
        menu.exec();
        driver.stop();
        // EXPECT rather than ASSERT, so a failure with Restore1 still lets CopyBack be tried.
        EXPECT_TRUE(driver.done() && !driver.gaveUp()) << "waiting for " << driver.waitingFor().toStdString() << " (taken: "
                                                        << driver.taken().join(QStringLiteral(", ")).toStdString() << ")";
        EXPECT_TRUE(menuHiddenMeanwhile);
        EXPECT_TRUE(exited);
        EXPECT_FALSE(afterRestoreRan);
        EXPECT_EQ(ctx().restoreactive, QStringLiteral("N"));
        EXPECT_TRUE(qv::dm().ibquorin.isOpen());
        // One row went in before the loop, and leaving the screen must neither remove it nor bring
        // in others.
        EXPECT_EQ(markers(), 1);
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty()) << dialogs->texts().join('|').toStdString();
    }
}

} // namespace
