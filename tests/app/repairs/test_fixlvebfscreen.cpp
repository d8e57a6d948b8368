// The multi-mode repair screen from each of its menu items: the captions and controls of the mode,
// No at the question changes nothing and closes the screen, a run from the screen, and "Remove
// Records" (No keeps, Yes removes one employee's period and nothing of the other company).
#include "app/qvmenuscr.h"
#include "common/session.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/repairs/recordrepairscreens.h"
#include "support/fixtures.h"
#include "support/tablerows.h"
#include "menufixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

using qv::Answer;
using qv::ctx;

namespace {

// Seeds the same rows for companies ABC and XYZ, then opens repair screens by clicking their menu
// items, so a test can check that ABC's rows change and XYZ's stay. A test hands open() a menu
// path and a function; the click reaches the modal runner set in SetUp, which shows the dialog,
// calls that function on it and records the screen's name and whether it closed. Checks on the
// stored rows follow once open() has returned. The menu hooks, the screen registry and its runner
// are global, so TearDown has to put them back.
class FixLveBfScreen : public MenuDbTest {
protected:
    void SetUp() override
    {
        MenuDbTest::SetUp();
        // The hooks are copied before the lines below replace them, because TearDown restores from
        // this copy. It also undoes hooks that a single test sets later, such as backupDatabase.
        saved = qv::menuHooks();
        qv::menuHooks().readParameters = [] {};
        qv::menuHooks().readCalendar = [] {};
        qv::menuHooks().currencyCaption = [] {};
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            sql("insert into qvcompany (c2comp, c2name, c2period, c2taxyear, c2country, c2poweron, c2paid) values (?, ?, 3, 2025, 'Zim', 'N', 'M')",
                {c, c + " Ltd"});
            sql("insert into qvparam (p7comp, p7flag122) values (?, 'E')", {c});
            // Period 3 is the one period given a calendar row. A test that needs another period
            // must add it, as the period range test does for period 2.
            sql("insert into qvcodates (c3comp, c3year, c3period, c3payday) values (?, 2025, 3, '25/03/2025')", {c});
            // Two pay updates of 2025: period 3 is the current one.
            for (int p = 1; p <= 2; ++p)
                sql("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values (?, '', 2025, ?, ?)",
                    {c, p, QString("25/%1/2025").arg(p, 2, 10, QChar('0'))});
            sql("insert into qvallow (a1comp, a1allow, a1desc, a1nstflag) values (?, 1, 'US$ Relief', 'Y')", {c});
            sql("insert into qvdedn (d1comp, d1dedn, d1desc, d1nstflag, d1type) values (?, 501, 'Loan', 'Y', 'L')", {c});
            // Employee numbers are stored right-aligned in five characters and pay points in
            // three, so queries must compare with '    1' and not '1'. XYZ has an employee with
            // the same number, which makes a statement that leaves out the company show up in the
            // checks.
            sql("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1endyr) values (?, '    1', 'Moyo', 'Tendai', '  1', 0)", {c});
            // The repairs' inputs, in a company of bare rows: a transaction of period 3, the period
            // still current (no pay update has closed it, so no run wrote it), which "Remove a
            // Transaction" takes out ...
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lveallow, t1paydate) values (?, '    1', 2025, 3, 2025, 2, '25/03/2025')", {c});
            // ... leave of 2023, a year this company's calendar (2025 on) never paid, for the
            // bring-forward of historical leave ...
            sql("insert into qvtran (t1comp, t1number, t1year, t1period, t1actyear, t1lveallow, t1paydate) values (?, '    1', 2023, 3, 2023, 1.5, '25/03/2023')", {c});
            // ... the period-3 salary line, with no code-100 line (what "Create allow 100" adds
            // once a test gives the transaction a US$ salary) ...
            sql("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '    1', 2025, 3, 1, 0, 100)", {c});
            // ... and one deduction line of it.
            sql("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2amt) values (?, '    1', 2025, 3, 1, 100, 10)", {c});
        }
        ctx().c2name = "ABC Ltd";
        qv::installRecordRepairScreens();
        // Takes the place of a blocking exec(): the dialog is shown, pending events are processed
        // so its controls become visible, and the driver then works on it in the same call. The
        // result is 0, the value of QDialog::Rejected, whatever the driver did.
        qv::screens().setModalRunner([this](QDialog* d) {
            screenName = d->objectName();
            d->show();
            QApplication::processEvents();
            if (drive) drive(d);
            // Visibility has to be read before reject() below, which hides the dialog itself; read
            // afterwards, closedByItself would come out true for every screen.
            const bool open = d->isVisible();
            if (open) d->reject();
            closedByItself = !open;
            return 0;
        });
        menu = std::make_unique<qv::Tqvmenu>();
    }
    void TearDown() override
    {
        // The menu is destroyed first, while the hooks and screens it was used with are still in
        // place.
        menu.reset();
        for (const QString& n : qv::screens().names()) qv::screens().unregisterScreen(n);
        // The runner captures this fixture, so leaving it in the global registry would keep a
        // pointer to a destroyed object.
        qv::screens().setModalRunner({});
        qv::menuHooks() = saved;
        MenuDbTest::TearDown();
    }
    // The path must match the menu captions exactly, ampersands included, with "|" between levels.
    // The runner finishes inside click(), so the driver may capture the test's locals by
    // reference. screenName and closedByItself are not reset here: if an item opens no screen,
    // they keep the values of the previous open().
    void open(const QString& item, std::function<void(QDialog*)> d)
    {
        drive = std::move(d);
        menu->click(item);
        drive = nullptr;
    }
    // A key as the operator presses it: to the field that has the focus.
    static void press(QWidget* w, int key)
    {
        // The event carries no text, which suits function keys such as F9. A key that the focused
        // field ignores is passed on by Qt to its parents, which is how it can reach the dialog.
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QWidget* to = w->focusWidget() ? w->focusWidget() : w;
        QApplication::sendEvent(to, &e);
    }
    // Takes a snapshot of the tables for comparison before and after a run. Each table's name goes
    // in front of its rows, so a difference can be placed. Tables outside this list, such as
    // qvallow or qvparam, are not compared.
    QStringList everything()
    {
        QStringList out;
        for (const char* t : {"QVLTRAN", "QVTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVLOAN", "QVEARN", "QVMASTER"})
            out << t << qvtest::tableRows(t, false);
        return out;
    }

    qv::MenuHooks saved;
    std::unique_ptr<qv::Tqvmenu> menu;
    // Set just for the duration of open(); when it is empty the runner shows the dialog and
    // rejects it without touching it.
    std::function<void(QDialog*)> drive;
    QString screenName;
    // True when the dialog was already hidden once the driver returned, false when the runner had
    // to reject it.
    bool closedByItself = false;
};

// One menu item and what its screen must show. The item's caption, the opening text and the run's
// name are separate because they can differ: "Bring Forward Historical Leave" is the title and
// button text of a mode whose question asks about "Summarise Leave Bfwd".
struct ItemCase {
    const char* item;
    const char* opening;
    const char* run;
    // Object names of controls that must be visible in the mode. An empty list checks none, and
    // controls left out of it are not required to be hidden.
    std::vector<const char*> shown;
    bool fixShown;
};

TEST_F(FixLveBfScreen, EachItemOpensItsModeAndNoChangesNothing)
{
    const std::vector<ItemCase> cases = {
        {"S&undry Options|Archive Historical Records|Summarise Leave Bfwd", "Bring Forward Historical Leave", "Summarise Leave Bfwd", {"Memo1", "edtscryear", "cmbltaken"}, true},
        {"Lea&ve|Bring Forward Historical Leave", "Bring Forward Historical Leave", "Summarise Leave Bfwd", {"Memo1", "edtscryear", "cmbltaken"}, true},
        {"&Loans|Remove Paid Up Loans", "Remove Old Paid Up Loans", "Remove Old Paid Up Loans", {"edtloancode", "edtcode"}, true},
        {"S&undry Options|Archive Historical Records|Paid Up Loans", "Remove Old Paid Up Loans", "Remove Old Paid Up Loans", {"edtloancode"}, true},
        {"&Loans|Spread PAYE", "Spread PAYE with Loan", "Spread PAYE with Loan", {"dbgallow", "dbgloancode", "edtcode", "edtloancode"}, true},
        {"S&undry Options|Useful options|Remove a Transaction", "Remove Transactions", "Remove Old Paid Up Loans", {"dbgmaster", "edtempno", "edtfromperiod", "btnupdate"}, false},
        {"S&undry Options|On Advisement from Brelcove|Export Missing Transactions", "Export Missing Transactions", "Export Missing Transactions", {"edtfromperiod", "edtfilename"}, true},
        {"S&undry Options|On Advisement from Brelcove|Percentage Gross|Export YTD Allows", "Export YTD Allowances", "Export YTD Allowances", {"edtfilename"}, true},
        {"S&undry Options|On Advisement from Brelcove|Percentage Gross|Import %age Earnings", "Import Earnings for %age Gross", "Import Earnings", {}, true},
        {"S&undry Options|On Advisement from Brelcove|Create allow 100", "Correct the Missing Code 100", "Correct the Missing Code 100", {"edtfromperiod", "edttoperiod"}, true},
        {"&Employees|Seldom Used|Setup Tax Indicator", "Setup Temporary Tax Indicator", "Setup Tax Indicator", {}, true},
        {"S&undry Options|not used anymore|Convert ZWL to US$", "Convert RTGS to US$", "Convert RTGS to US$", {}, true},
        {"S&undry Options|&Leave Options|Import Archived CILL", "Create CILL Journals from Archives", "Import Archived CILL", {"edtfromyear", "edttoyear"}, true},
    };
    for (const ItemCase& k : cases) {
        SCOPED_TRACE(k.item);
        // Taken anew for each case, so a case that writes something fails under its own trace and
        // does not upset the cases after it.
        const QStringList before = everything();
        dialogs->clear();
        dialogs->answer(Answer::No);
        QString title, fixText;
        bool fixVisible = false;
        QStringList hidden;
        // The title, the button and the controls are read before F9 is pressed, because the No
        // given to the question closes the screen.
        open(QString::fromLatin1(k.item), [&](QDialog* d) {
            title = d->windowTitle();
            auto* fix = d->findChild<QPushButton*>("btnfix");
            fixText = fix->text();
            fixVisible = fix->isVisible();
            for (const char* name : k.shown) {
                auto* w = d->findChild<QWidget*>(QString::fromLatin1(name));
                // A control that does not exist is reported like a hidden one, so a wrong name
                // gives a readable failure instead of a null pointer.
                if (!w || !w->isVisible()) hidden << name;
            }
            press(d, Qt::Key_F9);
        });
        EXPECT_EQ(screenName, "qvfixlvebf");
        // The title starts empty for each case, so an item that opens nothing fails here. The
        // screen name alone would not show it, as it would still hold the previous case's value.
        EXPECT_EQ(title, QString::fromLatin1(k.opening));
        EXPECT_EQ(fixText, QString::fromLatin1(k.opening));
        EXPECT_EQ(fixVisible, k.fixShown);
        EXPECT_TRUE(hidden.isEmpty()) << hidden.join(',').toStdString();
        EXPECT_TRUE(dialogs->saw("Are you sure you want to " + QString::fromLatin1(k.run) + "?")) << dialogs->texts().join('|').toStdString();
        EXPECT_TRUE(closedByItself) << "the screen closes after the run";
        EXPECT_EQ(everything(), before);
    }
}

// Company year 2025 is still open, so 2025 is refused as a from year for the archived CILL and the
// box goes back to 2023. The bring-forward box refuses 2026 and ends on 2025, not on the 2024 it
// opened with.
TEST_F(FixLveBfScreen, YearBoxesRefuseYearsNotYetClosed)
{
    open("S&undry Options|&Leave Options|Import Archived CILL", [&](QDialog* d) {
        auto* from = d->findChild<QLineEdit*>("edtfromyear");
        EXPECT_EQ(from->text(), "2023");
        from->setText("2025");
        // setText() does not emit editingFinished, so the signal that leaving the field would give
        // is sent by hand.
        emit from->editingFinished();
        EXPECT_EQ(from->text(), "2023");
        auto* key = d->findChild<QLineEdit*>("edttoyear");
        // The event carries the text "a" because a line edit inserts the event's text, not its key
        // code; without it the box would stay at 2024 even if letters were accepted.
        QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
        key->setFocus();
        QApplication::sendEvent(key, &letter);
        EXPECT_EQ(key->text(), "2024");
    });
    EXPECT_TRUE(dialogs->saw("Please enter a valid Tax Year"));
    EXPECT_TRUE(dialogs->saw("Non Numeric Field"));
    dialogs->clear();
    open("Lea&ve|Bring Forward Historical Leave", [&](QDialog* d) {
        auto* year = d->findChild<QLineEdit*>("edtscryear");
        year->setText("2026");
        emit year->editingFinished();
        EXPECT_EQ(year->text(), "2025");
    });
    EXPECT_TRUE(dialogs->saw("You are not allowed to Archive for This Year"));
}

TEST_F(FixLveBfScreen, TheImportsRefuseWithoutTheirFilesAndChangeNothing)
{
    qvtest::TempRoot root;
    for (const auto& [item, opening, fixShown] : {std::tuple{"S&undry Options|On Advisement from Brelcove|Import Missing Transactions",
                                                             "Import Missing Transactions", true},
                                                  {"S&undry Options|On Advisement from Brelcove|Percentage Gross|Import Exported Allows",
                                                   "Import Allowances", false}}) {
        SCOPED_TRACE(item);
        const QStringList before = everything();
        dialogs->clear();
        QString title, file;
        // Both flags start as the opposite of what is expected, so the checks fail if the driver
        // never runs.
        bool fix = !fixShown, update = fixShown;
        open(QString::fromLatin1(item), [&](QDialog* d) {
            title = d->windowTitle();
            fix = d->findChild<QPushButton*>("btnfix")->isVisible();
            update = d->findChild<QPushButton*>("btnupdate")->isVisible();
            file = d->findChild<QLineEdit*>("edtfilename")->text();
            press(d, Qt::Key_F9);   // F9 runs the import also where the main button is hidden
        });
        EXPECT_EQ(title, QString::fromLatin1(opening));
        EXPECT_EQ(fix, fixShown);
        EXPECT_EQ(update, !fixShown) << "Remove Records in mode 10";
        // The name is made of the company, the period and six digits that match the pay day
        // 25/03/2025. Day and two-digit year are both 25 here, so this check cannot tell which of
        // them comes first.
        EXPECT_EQ(file, "ABC Missing Allowances - Period 3 -  250325");
        EXPECT_TRUE(dialogs->last().contains("does not exist")) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(everything(), before);
    }
}

// Replaces the range dialog by a function that picks periods 2 to 3 and returns true, then clicks
// a period box in two screens. In the first the click is on the from box and also fills the from
// date out of the calendar; in the second it is on the to box. Either click fills both ends of the
// range.
TEST_F(FixLveBfScreen, AClickOnThePeriodOpensThePeriodRangeDialog)
{
    // Period 2 needs a calendar row, since the date expected below, 25/02/2025, is this pay day.
    sql("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2025, 2, '25/02/2025')");
    const auto savedDialog = qv::rangeDialogs().showperiodrange;
    qv::rangeDialogs().showperiodrange = [] {
        ctx().fromperiod = 2;
        ctx().toperiod = 3;
        return true;
    };
    QString from, date, to;
    open("S&undry Options|On Advisement from Brelcove|Create allow 100", [&](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>("edtfromperiod");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        from = box->text();
        date = d->findChild<QLineEdit*>("edtfromdate")->text();
        to = d->findChild<QLineEdit*>("edttoperiod")->text();
    });
    QString cillFrom, cillTo;
    open("Lea&ve|Correct CILL", [&](QDialog* d) {
        auto* box = d->findChild<QLineEdit*>("edttoperiod");
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), box->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        cillFrom = d->findChild<QLineEdit*>("edtfromperiod")->text();
        cillTo = box->text();
    });
    // The range dialog function is global and TearDown does not restore it, so the test does so
    // itself, ahead of its checks.
    qv::rangeDialogs().showperiodrange = savedDialog;
    EXPECT_EQ(cillFrom, "2");
    EXPECT_EQ(cillTo, "3");
    EXPECT_EQ(from, "2");
    EXPECT_EQ(date, "25/02/2025");
    EXPECT_EQ(to, "3");
}

// The refusal comes in place of the question, so no answer is scripted for the run. Just ABC's
// flag is changed from the 'E' of the seed to 'C'.
TEST_F(FixLveBfScreen, CurrencyModeCRefusesEveryMode)
{
    sql("update qvparam set p7flag122 = 'C' where p7comp = 'ABC'");
    const QStringList before = everything();
    open("&Loans|Remove Paid Up Loans", [&](QDialog* d) { press(d, Qt::Key_F9); });
    EXPECT_TRUE(dialogs->saw("No Need to convert ZWL Salaries")) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(dialogs->saw("Are you sure you want to Remove Old Paid Up Loans?"));
    EXPECT_EQ(everything(), before);
}

// With year 2024 in the box, the 1.5 of leave seeded for 2023 becomes one journal in period 0 of
// 2024. The 2 of the current period of 2025 must stay out, or the quantity would be 3.5. XYZ holds
// the same leave and must get no journal.
TEST_F(FixLveBfScreen, BringForwardFromTheScreenWritesTheJournals)
{
    dialogs->answer(Answer::Yes);
    open("Lea&ve|Bring Forward Historical Leave", [&](QDialog* d) {
        auto* year = d->findChild<QLineEdit*>("edtscryear");
        EXPECT_EQ(year->text(), "2024");
        d->findChild<QPushButton*>("btnfix")->click();
    });
    EXPECT_TRUE(dialogs->saw("Summarise Leave Bfwd now complete")) << dialogs->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(value("select l3qty from qvltran where l3comp = 'ABC' and l3number = '    1' and l3taxyear = 2024 and l3period = 0 "
                           "and l3ttype = 'J'").toDouble(), 1.5);
    EXPECT_EQ(value("select count(*) from qvltran where l3comp = 'XYZ'").toInt(), 0);
}

TEST_F(FixLveBfScreen, SummariseLeaveTakenTurnsOverOnADoubleClick)
{
    QStringList seen;
    open("Lea&ve|Bring Forward Historical Leave", [&](QDialog* d) {
        auto* box = d->findChild<QComboBox*>("cmbltaken");
        seen << box->currentText();
        for (int i = 0; i < 2; ++i) {
            // Sent straight to the combo box, so no popup or selection is involved; the text is
            // noted after each double click to show that the second one turns the value back.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(box, &dbl);
            seen << box->currentText();
        }
    });
    EXPECT_EQ(seen, QStringList({"Yes", "No", "Yes"}));
}

TEST_F(FixLveBfScreen, MissingCode100ShowsEachTransactionsUsdSalaryAndPeriod)
{
    sql("update qvtran set t1nstsalary = 250 where t1comp = 'ABC' and t1year = 2025 and t1period = 3");
    qv::dm().ibquorin.commit();
    dialogs->answer(Answer::Yes);
    QStringList seen;
    open("S&undry Options|On Advisement from Brelcove|Create allow 100", [&](QDialog* d) {
        d->findChild<QPushButton*>("btnfix")->click();
        // Read after the click, so these are the values the run left on the screen. Labels and
        // edits are told apart by qobject_cast; a name that is not found adds nothing and makes
        // the list too short. "Records to Read" is 1 because ABC has one transaction in 2025
        // period 3.
        for (const char* name : {"lblsalary", "edtsalary", "lblperiod", "edtperiod", "lbltotal", "edttotal"}) {
            QWidget* w = d->findChild<QWidget*>(QString::fromLatin1(name));
            if (auto* l = qobject_cast<QLabel*>(w)) seen << l->text();
            if (auto* e = qobject_cast<QLineEdit*>(w)) seen << e->text();
        }
    });
    EXPECT_TRUE(dialogs->saw("Correct the Missing Code 100 now complete")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(seen, QStringList({"US$ Salary", "250.00", "Period", "3", "Records to Read", "1"}));
    // The added code-100 line carries the transaction's salary of 250, beside the seeded code-0
    // line of 100.
    EXPECT_DOUBLE_EQ(value("select y1amt from qvytdallow where y1comp = 'ABC' and y1allow = 100 and y1period = 3").toDouble(), 250.0);
}

// Narrows the run to employee 2 and checks that employee 1's equally old loan survives, which
// shows that the range on the screen is obeyed. With a single pay point the pay point box is
// hidden and the employee range is offered.
TEST_F(FixLveBfScreen, PaidUpLoansTakeTheEmployeeRangeOfTheSinglePayPoint)
{
    // Both employees of ABC's one pay point have an old paid-up loan; XYZ's stays whatever happens.
    for (const char* comp : {"ABC", "XYZ"}) {
        // A second employee in the same pay point '  1' gives the range two ends, 1 and 2, while
        // keeping one pay point.
        sql("insert into qvmaster (m1comp, m1number, m1name, m1first, m1ppt, m1endyr) values (?, '    2', 'Dube', 'Rudo', '  1', 0)", {comp});
        for (const char* n : {"    1", "    2"})
            sql("insert into qvloan (l6comp, l6number, l6loanno, l6date, l6amt, l6taxyear) values (?, ?, '      A', '01/03/2020', 0, 2020)", {comp, n});
    }
    qv::dm().ibquorin.commit();
    dialogs->answer(Answer::Yes);
    QStringList seen;
    open("&Loans|Remove Paid Up Loans", [&](QDialog* d) {
        auto* from = d->findChild<QLineEdit*>("edtfrommanno");
        auto* to = d->findChild<QLineEdit*>("edttomanno");
        seen << QString::number(d->findChild<QLineEdit*>("edtfromppt")->isVisible()) << QString::number(from->isVisible()) << from->text()
             << to->text();
        // A plain "2" is typed and the box must pad it to "    2" on leaving, the form in which
        // the numbers are stored. The range then runs from 2 to 2.
        from->setText("2");
        emit from->editingFinished();
        seen << from->text();
        d->findChild<QPushButton*>("btnfix")->click();
    });
    EXPECT_EQ(seen, QStringList({"0", "1", "    1", "    2", "    2"}));
    EXPECT_TRUE(dialogs->saw("Remove Old Paid Up Loans now complete")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(value("select count(*) from qvloan where l6comp = 'ABC' and l6number = '    1'").toInt(), 1);
    EXPECT_EQ(value("select count(*) from qvloan where l6comp = 'ABC' and l6number = '    2'").toInt(), 0);
    EXPECT_EQ(value("select count(*) from qvloan where l6comp = 'XYZ'").toInt(), 2);
}

TEST_F(FixLveBfScreen, RemoveRecordsAsksFirstAndRemovesOneEmployeesPeriod)
{
    const QStringList before = everything();
    // Used twice, first with No and then with Yes, so both runs take the same steps and differ in
    // the answer alone.
    auto removeFromScreen = [&] {
        open("S&undry Options|Useful options|Remove a Transaction", [&](QDialog* d) {
            auto* grid = d->findChild<QTableWidget*>("dbgmaster");
            // A failed ASSERT returns from this driver function and not from the test, so the
            // click below is skipped but the checks after open() still run.
            ASSERT_EQ(grid->rowCount(), 1);
            // Clicking the row is what chooses the employee; the full name box is checked before
            // the removal starts, to show that the choice was taken over.
            emit grid->cellClicked(0, 0);
            EXPECT_EQ(d->findChild<QLineEdit*>("edtfullname")->text(), "Tendai Moyo");
            d->findChild<QPushButton*>("btnupdate")->click();
        });
    };
    dialogs->answer(Answer::No);
    removeFromScreen();
    // The counts cover the chosen period alone: ABC's employee has two transactions, but the one
    // of 2023 is not in the question and is still there after Yes.
    const QString question = "Are you sure you want to remove the records of Employee 1 Tendai Moyo for Period 3 of 2025: "
                             "1 transaction, 1 allowance and 1 deduction rows?";
    EXPECT_TRUE(dialogs->saw(question)) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(everything(), before);

    dialogs->clear();
    dialogs->answer(Answer::Yes);
    removeFromScreen();
    EXPECT_EQ(value("select count(*) from qvtran where t1comp = 'ABC' and t1year = 2025").toInt(), 0);
    EXPECT_EQ(value("select count(*) from qvtran where t1comp = 'ABC' and t1year = 2023").toInt(), 1);
    EXPECT_EQ(value("select count(*) from qvytdallow where y1comp = 'ABC'").toInt(), 0);
    EXPECT_EQ(value("select count(*) from qvytddedn where y2comp = 'ABC'").toInt(), 0);
    EXPECT_EQ(value("select count(*) from qvtran where t1comp = 'XYZ'").toInt(), 2);
    EXPECT_EQ(value("select count(*) from qvytdallow where y1comp = 'XYZ'").toInt(), 1);
}

// Opens one screen, qvfixcashinlieu, in its two modes, where each mode shows its own button and
// hides the other. They end differently: No in the correction closes the screen, while a finished
// journal run leaves it open.
TEST_F(FixLveBfScreen, TheCillScreenFromItsTwoItems)
{
    const QStringList before = everything();
    // Correct CILL: the period range and its button; No at the question changes nothing.
    dialogs->answer(Answer::No);
    QString title;
    // Each flag starts as the opposite of what the first part expects, so a driver that never ran
    // would not pass.
    bool cillShown = false, journalShown = true;
    open("Lea&ve|Correct CILL", [&](QDialog* d) {
        title = d->windowTitle();
        cillShown = d->findChild<QPushButton*>("btncill")->isVisible() && d->findChild<QLineEdit*>("edtfromperiod")->isVisible();
        journalShown = d->findChild<QPushButton*>("btnjournal")->isVisible();
        d->findChild<QPushButton*>("btncill")->click();
    });
    EXPECT_EQ(screenName, "qvfixcashinlieu");
    EXPECT_EQ(title, "Correct CILL");
    EXPECT_TRUE(cillShown);
    EXPECT_FALSE(journalShown);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to correct the CILL?"));
    EXPECT_TRUE(closedByItself);
    EXPECT_EQ(everything(), before);

    // Journalise: the journal button; the run writes the journal and the screen stays open.
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    open("Lea&ve|Journalise Annual Leave Allowance", [&](QDialog* d) {
        title = d->windowTitle();
        cillShown = d->findChild<QPushButton*>("btncill")->isVisible();
        d->findChild<QPushButton*>("btnjournal")->click();
        // Read after the click, because the point is that the button can be seen again once the
        // run is over.
        journalShown = d->findChild<QPushButton*>("btnjournal")->isVisible();
    });
    EXPECT_EQ(title, "Journalise Annual Leave");
    EXPECT_FALSE(cillShown);
    EXPECT_TRUE(journalShown) << "shown again after the run";
    EXPECT_FALSE(closedByItself) << "the journal run leaves the screen open";
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Accumulate and Journal the Leave Allowances & CILL?"));
    // The 1.5 is the leave seeded for 2023; the 2 of the current period is not part of it. The
    // date is stored here as text with the year first, unlike the day-first pay dates.
    EXPECT_DOUBLE_EQ(value("select l3qty from qvltran where l3comp = 'ABC' and l3from = '2024/12/31'").toDouble(), 1.5);
    EXPECT_EQ(value("select count(*) from qvltran where l3comp = 'XYZ'").toInt(), 0);
}

TEST_F(FixLveBfScreen, ConvertToZwgStopsWhenTheBackupAskedForWasNotMade)
{
    sql("insert into qvquest (q1comp, q1seq, q1flag84) values ('ABC', '0', 'N')");
    // There is no company condition, so both companies start with the same salary and XYZ's can be
    // checked to stay. Dividing 2498724.2 by 2498.7242 gives exactly 1000, the figure expected for
    // ABC after the run.
    sql("update qvmaster set m1salary = 2498724.2, m1minwage = 'N', m1zwlsalary = 0, m1zwlrate = 0");
    const QStringList before = everything();
    bool backupRan = false;
    qv::menuHooks().backupDatabase = [&] { backupRan = true; };   // the backup screen closed without a backup
    dialogs->answer(Answer::Yes);   // back up first
    bool opened = false;
    // A local flag is needed because open() leaves screenName as it was when no screen appears.
    open("&Pay Run|Monetary Changes|Convert to ZWG", [&](QDialog*) { opened = true; });
    EXPECT_TRUE(backupRan);
    EXPECT_FALSE(opened) << "the conversion screen is not opened";
    EXPECT_TRUE(dialogs->saw("The Database has not been backed up - nothing has been converted")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(everything(), before);

    // The backup made: the screen opens in its mode and converts.
    qv::menuHooks().backupDatabase = [] { ctx().backupdone = "Y"; };
    dialogs->clear();
    // The three answers are given in the order in which the questions come up; changing the order
    // would answer the wrong question.
    dialogs->answer(Answer::Yes);   // back up first
    dialogs->answer(Answer::Yes);   // the question of the run
    dialogs->answer(Answer::No);    // no backup after it
    QString title;
    open("&Pay Run|Monetary Changes|Convert to ZWG", [&](QDialog* d) {
        title = d->windowTitle();
        press(d, Qt::Key_F9);
    });
    EXPECT_EQ(title, "Convert ZWL Earnings to ZIG");
    EXPECT_TRUE(dialogs->saw("Convert ZWL Salaries to ZIG now complete")) << dialogs->texts().join('|').toStdString();
    EXPECT_DOUBLE_EQ(value("select m1salary from qvmaster where m1comp = 'ABC'").toDouble(), 1000.0);
    EXPECT_DOUBLE_EQ(value("select m1salary from qvmaster where m1comp = 'XYZ'").toDouble(), 2498724.2);
    EXPECT_TRUE(dialogs->saw("Do you want to Backup your Database after completing the Conversion?"));
}

} // namespace
