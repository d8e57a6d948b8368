// "Reverse Transaction" and "Remove Leave for a Specific Period" from their menu items, on a company
// made by the take-on run and taken through pay generation and the pay update with the program's
// own steps: the screen offers the updated periods of the year, asks, reverses and closes; the
// history and year totals are as before the update; the leave item removes only leave. And "Year
// End Procedure", the guide that shows one panel at a time.
#include "app/qvmenuscr.h"
#include "common/context.h"
#include "periods/payupdate.h"
#include "periods/reversal.h"
#include "screens/common/screenregistry.h"
#include "screens/periods/historyscreens.h"
#include "screens/periods/qvnewyearendscr.h"
#include "support/payruncompany.h"
#include "support/tablerows.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

using qv::ctx;
using qv::dm;

namespace {

// The history screens behind the main menu (installMenu, once the company is made): a screen the
// menu opens is shown, driven by `drive` and closed.
class HistoryMenuTest : public qvtest::PayRunCompany<> {
protected:
    // Call this once the company exists. The runner is in place before the menu is built, and it
    // shows the dialog without blocking, so menu->click returns only after `drive` has finished
    // and the test can look at the results on its next line.
    void installMenu()
    {
        qv::installHistoryScreens();
        qv::screens().setModalRunner([this](QDialog* d) {
            d->show();
            // Pending events are handled first, so the screen is laid out and shown before `drive`
            // asks which fields are visible.
            QApplication::processEvents();
            if (drive) drive(d);
            // A screen that closed itself during `drive` is left alone; one still open is closed
            // here, so no test leaves a window behind.
            if (d->isVisible()) d->close();
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu goes before the screens it opens. The registry outlives the fixture, so the
        // names are taken out, and the runner is replaced because its lambda holds `this`.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        qv::screens().setModalRunner({});
        PayRunCompany::TearDown();
    }
    std::unique_ptr<qv::Tqvmenu> menu;
    // Read by the runner at the moment a screen opens, so it must be set before the click. When it
    // is empty the screen is just shown and closed.
    std::function<void(QDialog*)> drive;
};

// Two employees whose pay is generated but not yet updated. Each test calls update() itself, and
// so decides whether its snapshot shows the tables before or after the update.
class ReverseScreen : public HistoryMenuTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        // An ASSERT that fails inside a helper leaves only that helper, so the set-up has to ask
        // before it goes on with a company that was not made.
        ASSERT_FALSE(HasFatalFailure());
        exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
        for (const char* n : {"00001", "00002"}) {
            createEmployee(QString::fromLatin1(n), ppt);
            setSalary(QString::fromLatin1(n), 30000, 200, QStringLiteral("m1pmethod = 'C'"));
        }
        // One employee gets an extra earning and the other a deduction, so the run has both kinds
        // of line to carry into the history and the reversal has both to take out.
        addEarning(QStringLiteral("00001"), 1, 14, 2500, 2, QStringLiteral("N"));
        addDeduction(QStringLiteral("00002"), 1, 4, 120, QStringLiteral("N"));
        dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        ctx().accesslevel = QStringLiteral("Y");
        // On any other outcome the texts of the program's dialogs are printed, since they usually
        // tell why the run stopped.
        ASSERT_EQ(startRun(), qv::PayGenOutcome::Finished) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
        installMenu();
    }

    // The ASSERT ends only this method. Callers therefore check HasFatalFailure() before they
    // compare anything.
    void update()
    {
        qv::update::resetPayUpdate();
        ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
    }

    // `how` usually captures the test's locals by reference, so `drive` is emptied as soon as the
    // click returns. The commit comes last, so the queries that follow start in a new transaction.
    void open(const QString& item, std::function<void(QDialog*)> how)
    {
        drive = std::move(how);
        menu->click(item);
        drive = nullptr;
        dm().ibquorin.commit();
    }
    // A function that returns a value cannot use ASSERT, so a missing child is recorded by name as
    // a failed expectation before the null pointer is returned.
    template <class T> static T* child(QWidget* w, const char* name)
    {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Sent straight to the widget and handled before the call returns, so neither the focus nor
    // the real mouse position matters.
    static void doubleClick(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Every row of the table as text, money to the cent, a null amount as 0.
    // A year total that holds nothing is no total.
    static QStringList rows(const QString& table) { return qvtest::tableRows(table, table.startsWith(QLatin1String("QVYTD"))); }
    // Maps each table name to its rows as text. Two snapshots have the same keys, so at() in the
    // comparing loops finds every table. QVLTRAN is not in the list, and the leave test counts it
    // separately.
    static std::map<QString, QStringList> snapshot()
    {
        dm().ibquorin.commit();
        std::map<QString, QStringList> s;
        for (const char* t : {"QVTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVYTDEARN", "QVYTDLESS", "QVYTDCALLOW", "QVYTDCDEDN", "QVYTDCOMP",
                              "QVCNTR", "QVLNTRAN", "QVSERVICE"})
            s[QString::fromLatin1(t)] = rows(QString::fromLatin1(t));
        return s;
    }
};

TEST_F(ReverseScreen, TheMenuItemReversesTheLastUpdatedPeriodAfterTheQuestion)
{
    // Taken after pay generation but before the update: this is the state the reversal has to
    // bring back.
    const auto before = snapshot();
    update();
    if (HasFatalFailure()) return;
    // One history row for each of the two employees. Without this check an update that wrote
    // nothing would also pass the comparison at the end.
    ASSERT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1period = 1")), 2);
    const int updates = ctx().yearupdates;
    ASSERT_GT(updates, 0);
    // If the menu item opened nothing, the lambda and all its expectations would be skipped in
    // silence; this flag makes that a failure.
    bool seen = false;
    dialogs->clear();
    // Queued before the screen opens, because the question comes up inside button->click(). The
    // clear before it drops the messages of the earlier runs.
    dialogs->answer(qv::Answer::Yes);
    open(QStringLiteral("Sundry Options|Useful options|Reverse Transaction"), [&](QDialog* d) {
        seen = true;
        EXPECT_EQ(d->objectName(), QStringLiteral("Tqvreverse"));
        auto* period = child<QComboBox>(d, "cmbperiod");
        EXPECT_EQ(period->count(), updates);
        // The latest period is preselected. After one update the list holds one entry, "1", which
        // is the period the question names below.
        EXPECT_EQ(period->currentText(), QString::number(updates));
        EXPECT_EQ(child<QComboBox>(d, "cmbleave")->currentText(), QStringLiteral("No"));
        EXPECT_FALSE(child<QLineEdit>(d, "edtempno")->isVisible());
        auto* button = child<QPushButton>(d, "btnupdate");
        EXPECT_EQ(button->text(), QStringLiteral("Reverse Transaction"));
        button->click();
        EXPECT_FALSE(d->isVisible());   // the screen closes after the run
    });
    ASSERT_TRUE(seen);
    // The two blanks after "remove" belong to the program's text and must stay for the match.
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to remove  All Transactions for Pay Period 1?")))
        << dialogs->texts().join('|').toStdString();
    const auto after = snapshot();
    for (const auto& [table, r] : before) EXPECT_EQ(r, after.at(table)) << table.toStdString();
    // The company row is not part of the snapshot, so its flag is checked on its own; trimmed, as
    // the column may come back padded.
    EXPECT_EQ(scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = 'ABC'")).toString().trimmed(), QStringLiteral("N"));
}

TEST_F(ReverseScreen, NoToTheQuestionChangesNothingAndTheSpecificBoxShowsTheNumber)
{
    update();
    if (HasFatalFailure()) return;
    // Here the snapshot follows the update, since answering No must leave the updated figures as
    // they are.
    const auto before = snapshot();
    dialogs->clear();
    dialogs->answer(qv::Answer::No);
    open(QStringLiteral("Sundry Options|Useful options|Reverse Transaction"), [&](QDialog* d) {
        auto* specific = child<QComboBox>(d, "cmbspecific");
        // The event goes to the line edit inside the combo box, which is the widget that gets the
        // mouse over the text of an editable combo.
        doubleClick(specific->lineEdit());
        EXPECT_EQ(specific->currentText(), QStringLiteral("Yes"));
        EXPECT_TRUE(child<QLineEdit>(d, "edtempno")->isVisible());
        auto* number = child<QLineEdit>(d, "edtempno");
        number->setText(QStringLiteral("00002"));
        // setText does not emit editingFinished, so the signal is sent by hand to start the
        // look-up that fills the surname.
        emit number->editingFinished();
        EXPECT_EQ(child<QLineEdit>(d, "edtsurname")->text(), QStringLiteral("Moyo"));
        child<QPushButton>(d, "btnupdate")->click();
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to remove  All Transactions for Employee Number 00002 Pay Period 1?")))
        << dialogs->texts().join('|').toStdString();
    const auto after = snapshot();
    for (const auto& [table, r] : before) EXPECT_EQ(r, after.at(table)) << table.toStdString();
}

TEST_F(ReverseScreen, TheLeaveItemRemovesOnlyTheLeaveOfThePeriod)
{
    update();
    if (HasFatalFailure()) return;
    // A leave row added by hand for the updated period gives the run something to delete. Its year
    // is written as 2025, which the ASSERT on t1year below confirms is the year of the history
    // rows.
    exec(QStringLiteral("insert into qvltran (l3comp, l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3from) "
                        "values ('ABC', '00001', 2025, 1, 'AL', 'T', '01/01/2025')"));
    dm().ibquorin.commit();
    const int year = scalar(QStringLiteral("select t1year from qvtran where t1comp = 'ABC' and t1period = 1 and t1number = '00001'")).toInt();
    ASSERT_EQ(year, 2025);
    const auto before = snapshot();
    dialogs->clear();
    dialogs->answer(qv::Answer::Yes);
    open(QStringLiteral("Sundry Options|Leave Options|Remove Leave for a Specific Period"), [&](QDialog* d) {
        // From this item the leave choice is already Yes, where the other item starts with No, and
        // the button caption follows it.
        EXPECT_EQ(child<QComboBox>(d, "cmbleave")->currentText(), QStringLiteral("Yes"));
        auto* button = child<QPushButton>(d, "btnupdate");
        EXPECT_EQ(button->text(), QStringLiteral("Remove Leave Transaction"));
        button->click();
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to remove  All leave Transactions for Pay Period 1?")));
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvltran where l3comp = 'ABC'")), 0);
    auto after = snapshot();
    // The history rows are expected to differ, so they are left out of the comparison and checked
    // by the two queries at the end: both rows still there, their leave allowance 0.
    after["QVTRAN"] = before.at("QVTRAN");   // only the leave allowance of the rows is set to 0
    for (const auto& [table, r] : before) EXPECT_EQ(r, after.at(table)) << table.toStdString();
    EXPECT_EQ(num(QStringLiteral("select count(*) from qvtran where t1comp = 'ABC' and t1period = 1")), 2);
    EXPECT_EQ(num(QStringLiteral("select sum(coalesce(t1lveallow, 0)) from qvtran where t1comp = 'ABC' and t1period = 1")), 0);
}

// F9 runs at once, without the question; the screen stays with both buttons hidden until Esc.
TEST_F(ReverseScreen, F9RunsWithoutTheQuestionAndTheScreenStays)
{
    const auto before = snapshot();
    update();
    if (HasFatalFailure()) return;
    dialogs->clear();
    open(QStringLiteral("Sundry Options|Useful options|Reverse Transaction"), [&](QDialog* d) {
        QKeyEvent f9(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
        // Sent to the period box, as when the focus is there, so this also covers the key reaching
        // the screen from one of its fields.
        QApplication::sendEvent(child<QComboBox>(d, "cmbperiod"), &f9);
        EXPECT_TRUE(d->isVisible());
        // A child of a hidden window counts as invisible too, so these two checks mean something
        // only because the screen was just found visible.
        EXPECT_FALSE(child<QPushButton>(d, "btnupdate")->isVisible());
        EXPECT_FALSE(child<QPushButton>(d, "btnexit")->isVisible());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d, &esc);
        EXPECT_FALSE(d->isVisible());
    });
    // No answer was queued, and the empty list shows that neither a question nor any other message
    // came up.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    const auto after = snapshot();
    for (const auto& [table, r] : before) EXPECT_EQ(r, after.at(table)) << table.toStdString();
}

// The guide from its menu item: the checks panel alone at first; each button shows its own panel
// alone, the recapture panel built for the company.
class YearEndGuideMenu : public HistoryMenuTest {
protected:
    // The guide needs only the company, so no employees are made and no pay is run.
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        ctx().accesslevel = QStringLiteral("Y");
        installMenu();
    }
};

TEST_F(YearEndGuideMenu, OnePanelAtATime)
{
    bool seen = false;
    drive = [&](QDialog* d) {
        seen = true;
        auto* guide = qobject_cast<qv::Tqvnewyearend*>(d);
        ASSERT_NE(guide, nullptr);
        // Collects every visible text panel, so comparing with a list of one name proves both that
        // this panel is shown and that the others are hidden.
        const auto visible = [guide] {
            QStringList names;
            for (QPlainTextEdit* m : guide->findChildren<QPlainTextEdit*>())
                if (m->isVisible()) names << m->objectName();
            return names;
        };
        EXPECT_EQ(visible(), QStringList{"Memo1"});
        EXPECT_TRUE(guide->Memo1->toPlainText().startsWith("Year End Checks"));
        EXPECT_EQ(guide->edtcompany->text().trimmed(), "ABC");
        guide->findChild<QPushButton*>("btnredo")->click();
        EXPECT_EQ(visible(), QStringList{"Memo5"});
        EXPECT_TRUE(guide->Memo5->toPlainText().startsWith("Recapture Missing Pay Period\n1. Find Missing Period"));
        // The path is put together from the company and its tax year; for 2025 it would hold
        // "/ABC/2025/missing month/Update/".
        EXPECT_TRUE(guide->Memo5->toPlainText().contains("/ABC/" + QString::number(ctx().c2taxyear) + "/missing month/Update/"));
        // btnchecks comes last, so Memo1 is seen to return after other panels have replaced it.
        const std::vector<std::pair<const char*, const char*>> buttons = {
            {"btnoverview", "Memo2"}, {"btnfinalfds", "Memo3"}, {"btnyearend", "Memo4"}, {"btndefinition", "Memo6"},
            {"btncurrency", "Memo7"}, {"btnother", "Memo8"},      {"btnchecks", "Memo1"}};
        for (const auto& [button, panel] : buttons) {
            guide->findChild<QPushButton*>(button)->click();
            EXPECT_EQ(visible(), QStringList{panel}) << button;
        }
    };
    menu->click(QStringLiteral("Year End|Year End Procedure"));
    drive = nullptr;
    EXPECT_TRUE(seen);
}

} // namespace
