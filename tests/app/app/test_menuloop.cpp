// The main menu in its real modal run (no modal runner swapped in; the operator's steps are taken
// by zero-delay timers on the window in front): a screen opened from the menu and closed brings
// the menu back and leaves its run going; the backup reminder is asked once per log-on, after the
// menu is on the screen, and leaves the menu its size; the staff check passes over the company
// totals row; the pay date shown belongs to the period shown; a completed pay run offers the
// backup; the menu's hooks belong to the session.
#include "app/menuversion.h"
#include "app/qvmenuscr.h"
#include "modaldriver.h"
#include "menufixture.h"
#include "payroll/paygen/paygen.h"
#include "platform/dialogs.h"
#include "screens/common/guidialogs.h"
#include "screens/common/screenregistry.h"
#include "periods/firstperiod.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QMessageBox>
#include <QPushButton>

using qv::ctx;
using qvtest::ModalDriver;

namespace {

// Fixture for running the menu against a seeded company ABC. SetUp writes the rows and sets the
// session context to match. Each test then scripts a ModalDriver with pairs of a condition and a
// step, and run() holds the menu's event loop until the script ends it. Screens are plain dialogs
// known by their object name, so what is tested is the menu's handling of windows and not what a
// screen does.
class MenuLoopTest : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // The three read hooks do nothing here, so the context set by hand below stands in place
        // of values read from the tables.
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        sql(QStringLiteral("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2paid, c2paydate) "
                           "values ('ABC', 'Abc Ltd', 1, 2025, 'Zim', 'M', '25/01/2025')"));
        sql(QStringLiteral("insert into qvparam (p7comp, p7flag87, p7flag88) values ('ABC', 'N', 'N')"));
        // A count of 0 against a maximum of 10 keeps the backup reminder from being due. The
        // reminder tests raise the count to 10 themselves.
        sql(QStringLiteral("insert into qvquest (q1comp, q1seq, q1backcount, q1backmax) values ('ABC', '0', 0, 10)"));
        // These repeat the values of the inserted rows. A test that moves the company to another
        // period changes the context as well, because the menu's display follows it.
        qv::Context& c = ctx();
        c.c2name = QStringLiteral("Abc Ltd");
        c.c2period = 1;
        c.c2paid = QStringLiteral("M");
        c.c2paydate = QStringLiteral("25/01/2025");
        c.c2country = QStringLiteral("Zim");
        c.p7flag87 = QStringLiteral("N");
        c.p7flag88 = QStringLiteral("N");
        c.p7flag89 = QStringLiteral("Y");
        c.q1flag85 = QStringLiteral("N");
        qv::screens().setModalRunner({});   // the real exec() of every window
        registerScreen(QStringLiteral("Tqvcodates"));
    }
    void TearDown() override
    {
        // Goes by the registry's own list of names, so a screen that one test added for itself
        // goes too and the next test starts from its own registrations.
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        MenuDbTest::TearDown();
    }
    // Puts an empty dialog behind a screen name. The factory captures the name by value because it
    // runs later, when the menu opens the screen, and it sets that name as the object name, which
    // is() compares.
    void registerScreen(const QString& name)
    {
        qv::screens().registerScreen(name, [name](QWidget* parent) {
            auto* d = new QDialog(parent);
            d->setObjectName(name);
            d->resize(200, 100);
            return d;
        });
    }
    // A null widget counts as no match, so a condition can be asked while no modal window is in
    // front.
    static bool is(QWidget* w, const char* name) { return w && w->objectName() == QLatin1String(name); }
    // Runs the menu's modal run with the driver's steps; false when the run ended before the
    // driver had taken them all (or the driver gave up).
    bool run(qv::Tqvmenu& menu, ModalDriver& driver)
    {
        // The callback is the way out of a stuck script. It closes whatever stands in front of the
        // menu, topmost first, and then ends the menu itself. Without it menu.exec() would not
        // return and the test would hang instead of failing.
        driver.start([&menu] {
            while (QWidget* m = QApplication::activeModalWidget()) {
                if (m == &menu)
                    break;
                // A dialog is ended by reject() so that its own exec() returns; a modal window
                // that is no QDialog can only be closed.
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->reject();
                else
                    m->close();
            }
            menu.done(QDialog::Rejected);
        }, 20000);
        menu.exec();
        driver.stop();
        // Both parts are needed: the menu's run may end early with steps still waiting, or it may
        // have been ended by the callback above.
        return driver.done() && !driver.gaveUp();
    }
};

// The screen is opened twice, closed first by reject() and then by accept(), so the menu must come
// back whatever the result of the dialog. Only the third time the menu is in front does the script
// leave by ExitProgram.
TEST_F(MenuLoopTest, AScreenOpenedFromTheMenuAndClosedBringsTheMenuBackAndItsRunGoesOn)
{
    qv::Tqvmenu menu;
    bool hiddenWhileScreenRan = false, exitAsked = false;
    ModalDriver driver;
    driver
        .then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
              [&](QWidget*) { menu.click(QStringLiteral("start1")); })
        .then("Start of Pay screen", [](QWidget* w) { return is(w, "Tqvcodates"); },
              [&](QWidget* w) {
                  // Read before the dialog is closed, since closing it brings the menu back and
                  // the answer would be lost.
                  hiddenWhileScreenRan = !menu.isVisible();
                  static_cast<QDialog*>(w)->reject();   // closed by its window's close button
              })
        .then("menu again", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
              [&](QWidget*) { menu.click(QStringLiteral("start1")); })
        .then("Start of Pay screen again", [](QWidget* w) { return is(w, "Tqvcodates"); },
              [](QWidget* w) { static_cast<QDialog*>(w)->accept(); })
        .then("menu once more", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
              [&](QWidget*) {
                  // Set just before the exit, so that a run which ended by itself after a screen
                  // closed can be told from one ended by Exit.
                  exitAsked = true;
                  menu.ExitProgram();
              });
    EXPECT_TRUE(run(menu, driver)) << "the menu's run ended while waiting for: " << driver.waitingFor().toStdString()
                                   << " (taken: " << driver.taken().join(", ").toStdString() << ")";
    EXPECT_TRUE(hiddenWhileScreenRan);
    EXPECT_TRUE(exitAsked) << "the menu's run ended without Exit";
    EXPECT_FALSE(menu.isVisible());
}

TEST_F(MenuLoopTest, EscAndTheWindowsCloseButtonEndTheMenusRun)
{
    // Pass 0 presses Esc and pass 1 closes the window. Each pass builds a new menu, because the
    // one before has finished its run.
    for (int way = 0; way < 2; ++way) {
        qv::Tqvmenu menu;
        ModalDriver driver;
        driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                    [&](QWidget*) {
                        if (way == 0)
                            QTest::keyClick(&menu, Qt::Key_Escape);
                        else
                            menu.close();
                    });
        EXPECT_TRUE(run(menu, driver)) << way;
        EXPECT_FALSE(menu.isVisible()) << way;
    }
}

// The reminder is due (10 starts of 10) on a single-station company.
class BackupReminderLoopTest : public MenuLoopTest {
protected:
    void SetUp() override
    {
        MenuLoopTest::SetUp();
        qv::installMenuServices();
        ctx().p7flag89 = QStringLiteral("N");
        // setDialogs hands back the dialogs it replaces. They are kept here so that TearDown can
        // put them back before the base fixture takes itself down.
        previous = qv::setDialogs(std::make_unique<qv::GuiDialogs>());   // real message boxes
    }
    void TearDown() override
    {
        qv::setDialogs(std::move(previous));
        MenuLoopTest::TearDown();
    }
    // Only the start of the text is compared, so the rest of the message may vary. A null widget
    // or a window that is no message box gives false.
    static bool reminder(QWidget* w)
    {
        auto* box = qobject_cast<QMessageBox*>(w);
        return box && box->text().startsWith(QLatin1String("You have not done a backup of your Database"));
    }
    // The cast is unchecked and button() gives null for a button the box lacks, so call this only
    // on a message box already recognised and with a button it shows.
    static void answer(QWidget* w, QMessageBox::StandardButton b) { static_cast<QMessageBox*>(w)->button(b)->click(); }
    std::unique_ptr<qv::Dialogs> previous;
};

// The menu runs twice over the same start window: first with the reminder not due, to learn its
// plain size, then with it due. The size is compared both at the moment of asking and after the
// answer No.
TEST_F(BackupReminderLoopTest, AskedOnceAfterTheMenuIsShownAndTheMenuKeepsItsSize)
{
    // The menu runs over the start screen, as in the program.
    QWidget start;
    start.resize(900, 655);
    start.show();
    // The size of the menu without a reminder.
    QSize plain;
    {
        // With the count at 0 no reminder comes, so the single step of this run sees the menu
        // alone.
        sql(QStringLiteral("update qvquest set q1backcount = 0"));
        qv::Tqvmenu menu(&start);
        ModalDriver driver;
        driver.then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); }, [&](QWidget*) {
            plain = menu.size();
            menu.ExitProgram();
        });
        ASSERT_TRUE(run(menu, driver));
    }
    // A default QSize has width -1, so this also catches a size that was never taken, which would
    // make the later comparisons worthless.
    ASSERT_GT(plain.width(), 300);

    sql(QStringLiteral("update qvquest set q1backcount = 10"));
    qv::Tqvmenu menu(&start);
    int asked = 0;
    bool shownWhenAsked = false;
    // The installed hook is copied before it is replaced. The replacement counts the call, notes
    // the state of the menu and then calls the copy, so the real reminder still appears.
    const auto reminderHook = qv::menuHooks().backupReminder;
    qv::menuHooks().backupReminder = [&] {
        ++asked;
        shownWhenAsked = menu.isVisible() && menu.size() == plain;
        reminderHook();
    };
    QSize afterNo;
    // A reminder in front is answered No wherever the steps are.
    auto orNo = [](const std::function<bool(QWidget*)>& ready) {
        // After answering No the condition returns false, so the step goes on waiting for its own
        // window. A reminder that came a second time would therefore show as a count of 2 and not
        // as a script stuck behind a message box.
        return [ready](QWidget* w) {
            if (reminder(w)) {
                answer(w, QMessageBox::No);
                return false;
            }
            return ready(w);
        };
    };
    ModalDriver driver;
    driver
        .then("the reminder", [](QWidget* w) { return reminder(w); }, [](QWidget* w) { answer(w, QMessageBox::No); })
        .then("menu", orNo([&](QWidget* w) { return w == &menu && menu.isVisible(); }),
              [&](QWidget*) {
                  // Taken once the reminder has gone and before any item is clicked, so a change
                  // of size can only come from the reminder.
                  afterNo = menu.size();
                  menu.click(QStringLiteral("start1"));   // a screen of an item ...
              })
        .then("Start of Pay screen", orNo([](QWidget* w) { return is(w, "Tqvcodates"); }),
              [](QWidget* w) { static_cast<QDialog*>(w)->reject(); })
        .then("menu again", orNo([&](QWidget* w) { return w == &menu && menu.isVisible(); }),
              [&](QWidget*) { menu.click(QStringLiteral("PayUpdate1")); })   // ... and a check's message
        .then("no employees", orNo([](QWidget* w) {
                  auto* box = qobject_cast<QMessageBox*>(w);
                  return box && box->text() == QLatin1String("Please take on employees first");
              }),
              [](QWidget* w) { answer(w, QMessageBox::Ok); })
        .then("menu once more", orNo([&](QWidget* w) { return w == &menu && menu.isVisible(); }),
              [&](QWidget*) { QTimer::singleShot(100, &menu, [&menu] { menu.ExitProgram(); }); });
    EXPECT_TRUE(run(menu, driver)) << "waiting for: " << driver.waitingFor().toStdString();
    // By now the menu has come back from a screen and from a message, and the exit was put off by
    // 100 ms so that a reminder still queued would have run and been counted.
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(shownWhenAsked) << "the reminder was asked before the menu was on the screen";
    EXPECT_EQ(afterNo, plain);
}

// Row 99999 alone must count as no staff: an empty table and a table with only that row are both
// refused, while 99999 together with employee 1 is let through. The check is asked directly and
// again through the Pay Update item, and both must agree.
TEST_F(MenuLoopTest, StaffCheckPassesOverTheCompanyTotalsRow)
{
    struct Case {
        QStringList numbers;
        bool refused;
    } cases[] = {
        {{}, true},
        {{QStringLiteral("99999")}, true},
        {{QStringLiteral("99999"), QStringLiteral("    1")}, false},
    };
    auto previous = qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    for (const Case& k : cases) {
        sql(QStringLiteral("delete from qvmaster"));
        for (const QString& n : k.numbers)
            sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', ?, '  1')"), {n});
        // The cast holds because the ScriptedDialogs were installed just above the loop. Clearing
        // them each time keeps a refusal from an earlier case out of the next one.
        auto& scripted = static_cast<qv::ScriptedDialogs&>(qv::dialogs());
        scripted.clear();
        qv::Tqvmenu menu;
        EXPECT_EQ(qv::menuAnyStaff(), !k.refused) << k.numbers.join(',').toStdString();
        menu.click(QStringLiteral("PayUpdate1"));
        EXPECT_EQ(scripted.saw(QStringLiteral("Please take on employees first")), k.refused) << k.numbers.join(',').toStdString();
    }
    qv::setDialogs(std::move(previous));
}

TEST_F(MenuLoopTest, PayDateShownIsThatOfThePeriodShown)
{
    // Period 1 paid on 25/01/2025 and updated: the company is at period 2, not yet started.
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values ('ABC', 2025, 0, '01/01/2025', '01/01/2025')"));
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values ('ABC', 2025, 1, '25/01/2025', '31/01/2025')"));
    struct Case {
        int period;
        const char* started;   // the pay day of period 2's calendar row, when it has one
        const char* shown;
    } cases[] = {
        {1, nullptr, "Pay Date 25/01/2025 Period 1"},
        {2, nullptr, "Pay Date 25/02/2025 Period 2"},   // after the pay update: the next pay date
        {2, "27/02/2025", "Pay Date 27/02/2025 Period 2"},   // Start of Pay chose another day
    };
    for (const Case& k : cases) {
        // Period 2's calendar row is removed before each case, so only a case that names a start
        // day has one. With the row the label takes its day, 27/02/2025; without it the date is
        // one month on from 25/01/2025.
        sql(QStringLiteral("delete from qvcodates where c3period = 2"));
        if (k.started)
            sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values ('ABC', 2025, 2, ?, ?)"),
                {QString::fromLatin1(k.started), QString::fromLatin1(k.started)});
        ctx().c2period = k.period;
        ctx().c2paydate = QStringLiteral("25/01/2025");
        qv::Tqvmenu menu;
        // FormActivate is called directly to fill the label, so this test needs neither a modal
        // run nor a driver.
        menu.FormActivate();
        EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("lblpaydate"))->text(), QString::fromLatin1(k.shown)) << k.period;
    }
}

// December's period updated: the menu shows period 1 of the next tax year with the pay date Start of
// Pay offers it, not December's date again.
TEST_F(MenuLoopTest, AfterDecembersUpdateThePayDateShownIsThatOfTheNextTaxYear)
{
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values ('ABC', 2025, 0, '01/01/2025', '01/01/2025')"));
    // The last updated period ends on 31/12/2025, so the period after it falls in 2026. The
    // context says period 2, yet the label must read Period 1.
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3endday) values ('ABC', 2025, 1, '19/12/2025', '31/12/2025')"));
    ctx().c2taxyear = 2025;
    ctx().c2paid = QStringLiteral("M");
    ctx().c2period = 2;
    ctx().c2paydate = QStringLiteral("19/12/2025");
    // The expected date is worked out by the function and not written down. The two checks below
    // make sure it lies in January 2026, so the comparison cannot pass on an invalid date.
    const QDate first = qv::firstPeriodPayDate(2026, QStringLiteral("M"));
    ASSERT_EQ(first.year(), 2026);
    ASSERT_EQ(first.month(), 1);
    qv::Tqvmenu menu;
    menu.FormActivate();
    EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("lblpaydate"))->text(),
              QStringLiteral("Pay Date ") + first.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" Period 1"));
}

TEST_F(MenuLoopTest, ACompletedPayRunOffersTheBackupAndSaysBackupIsNotBuilt)
{
    qv::installMenuServices();
    // The log step's own backups are driven in test_backuproads; here only the menu's offer.
    qv::runLogServices().d17logbackup = {};
    // With no screen registered under this name, answering Yes to the offer must end in the
    // message that the screen is not built.
    qv::screens().unregisterScreen(QStringLiteral("Tqvbacke"));
    registerScreen(QStringLiteral("Tqvpaygen"));
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt) values ('ABC', '    1', '  1')"));
    const QString after = QStringLiteral("Do you want to Backup your Database after completing the Pay Generation?");
    for (const bool completed : {true, false}) {
        dialogs->clear();
        // Yes is the answer to every question, so the offer is accepted if it is made and the
        // message after it can be checked.
        dialogs->setDefaultAnswer(qv::Answer::Yes);
        qv::Tqvmenu menu;
        ModalDriver driver;
        driver
            .then("menu", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                  [&](QWidget*) {
                      // Reset before the item is opened, so a Y left by the first pass cannot make
                      // the second look completed.
                      qv::paygen().runcompleted = QStringLiteral("N");
                      menu.click(QStringLiteral("paygen"));
                  })
            .then("Pay Generation screen", [](QWidget* w) { return is(w, "Tqvpaygen"); },
                  [&](QWidget* w) {
                      if (completed)
                          qv::paygen().runcompleted = QStringLiteral("Y");   // what a committed run leaves
                      // The screen is accepted in both passes, so the offer must depend on
                      // runcompleted and not on how the dialog was closed.
                      static_cast<QDialog*>(w)->accept();
                  })
            .then("menu again", [&](QWidget* w) { return w == &menu && menu.isVisible(); },
                  [&](QWidget*) { menu.ExitProgram(); });
        EXPECT_TRUE(run(menu, driver)) << driver.waitingFor().toStdString();
        EXPECT_EQ(dialogs->saw(after), completed) << dialogs->texts().join('|').toStdString();
        if (completed) {
            const QStringList texts = dialogs->texts();
            const auto at = texts.indexOf(after);
            ASSERT_GE(at, 0);
            // The message must come straight after the offer. If the offer was the last text,
            // value() gives an empty string and the check fails without reading past the end.
            EXPECT_EQ(texts.value(at + 1), qv::kScreenNotBuilt);
        }
    }
}

TEST(MenuHooksOfTheSession, ANewSessionStartsWithTheMenusOwnDefaults)
{
    // Declared before the session because the hook stored in that session refers to it and is
    // called again at the end.
    bool called = false;
    qv::ScopedSession first;
    qv::menuHooks().backupDatabase = [&called] { called = true; };
    {
        qv::ScopedSession second;
        // The second session gets scripted dialogs of its own, so the default hook's message is
        // recorded where the test can read it.
        qvtest::ScriptedDialogsGuard dialogs;
        qv::menuHooks().backupDatabase();
        EXPECT_FALSE(called);
        EXPECT_EQ(dialogs->texts(), QStringList{qv::kScreenNotBuilt});
    }
    // Once the inner session has gone, the first is made current by hand. Its own hook must still
    // be in place, which shows that the second session neither shared nor reset it.
    first->makeCurrent();
    qv::menuHooks().backupDatabase();
    EXPECT_TRUE(called);
}

} // namespace
