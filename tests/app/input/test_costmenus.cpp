// The cost allocation screens opened from their items of the main menu, offscreen, doing what a
// clerk does there: the multiple cost centre entry with its recreate offer, a row valued and saved
// with F9, the save question, F6 and F7, and two stations capturing at once.
#include "common/outputnotices.h"
#include "inputmenufixture.h"
#include "input/multcost.h"
#include "input/dailywork.h"
#include "screens/input/costscreens.h"
#include "screens/input/qvcbulkscr.h"
#include "screens/input/qvmultscr.h"
#include "screens/input/qvqkmultscr.h"
#include "screens/input/qvqkdailyscr.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/qvenqdailyscr.h"
#include "../reports/pdftext.h"

#include <QProgressBar>
#include <QPushButton>

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <QLabel>
#include <QTableWidget>

using qv::ctx;

namespace {

// Runs the cost allocation dialogs, their reports and the daily enquiry from the main menu, and
// compares the database, the written files and the widgets with figures worked out by hand. The
// set-up gives ABC a rate of 80 a day, 8 hours a day and two cost centres, and gives XYZ a row
// that must survive. Helpers read the tables back as text, with columns parted by a bar and rows
// by a semicolon. Most tests collect values inside the lambda that drives the dialog and check
// them after it has gone. Answers to questions raised on opening must be scripted before the menu
// item is used.
class CostMenus : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        // Starts at Y in both companies, so that a test can tell a save, which turns it to N for
        // ABC, from a run that stored nothing.
        sql(QStringLiteral("update qvparam set p7flag87 = 'Y' where p7comp in ('ABC', 'XYZ')"));
        // Normal time is kept in days and overtime in hours, so only overtime is divided by the 8
        // hours of a day when it is valued.
        sql(QStringLiteral("update qvcompany set c2timehd = 'D', c2otimehd = 'H', c2hpday = 8, c2normaltime = 22, c2sw = 'W' "
                           "where c2comp = 'ABC'"));
        // Sets the same cost centre, rate and days for each ABC employee; the tests that need
        // something else change it afterwards.
        sql(QStringLiteral("update qvmaster set m1cost = '  FARM', m1rate = 80, m1days = 22, m1inhouse = 'N' where m1comp = 'ABC'"));
        // The cost centres' codes in their stored, right-justified form ("  FARM"), as the code
        // screen keeps them; the screens are typed and show the bare code.
        for (const char* comp : {"ABC", "XYZ"}) {
            sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values (?, '  FARM', 'Farm', 'N')"), {QString::fromLatin1(comp)});
            sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1nosplit) values (?, '  SHOP', 'Shop', 'N')"), {QString::fromLatin1(comp)});
        }
        // The two overtime allowances are replaced rather than added to, so that codes 1 and 2 are
        // sure to carry the factors 1.5 and 2 the expected amounts are worked from.
        sql(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (1, 2)"));
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('ABC', 1, 'Time and Half', 'O', 1.5)"));
        sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type, a1bigrate) values ('ABC', 2, 'Double Time', 'O', 2)"));
        // A row of the other company, compared before and after by the tests that save, delete or
        // recreate.
        sql(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('XYZ', '00010', '  FARM', 9)"));
        // The program keeps its own copy of the flag in memory beside the one in the table, so
        // both are set to the same starting value.
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
        // The screens are installed before the menu is activated, and the tests open them from it
        // afterwards.
        qv::installCostScreens();
        menu->FormActivate();
    }
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    // Ordered by employee and cost centre so that the text compares the same on each run. The
    // codes come back without their leading blanks, which is why the expected text has FARM and
    // not the stored form.
    QString splits() { return rows(QStringLiteral("select c10number, c10cost, c10hours, c10otime1, c10amt, c10amt1 from qvmcost where c10comp = 'ABC' "
                                                  "order by c10number, c10cost")); }
    // Takes whole rows and not chosen columns, so a change to any field of the other company
    // shows.
    QString theirs() { return rows(QStringLiteral("select * from qvmcost where c10comp = 'XYZ'")); }
    // Gives ABC one employee with 16 and 4 hours, 20 in all. The split of 80 and 20 per cent
    // expected from the report comes from these two rows.
    void keepFirstRows()
    {
        sql(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00010', '  FARM', 16)"));
        sql(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00010', '  SHOP', 4)"));
    }
};

// Declines the recreate, so the table stays empty and the first employee starts from the cost
// centre on the employee record. One row is then keyed, valued and saved.
TEST_F(CostMenus, AnEmptyTableIsOfferedForRecreateAndARowIsValuedAndSaved)
{
    const QString other = theirs();
    // The question comes while the screen opens, before the lambda has a chance to run, so the
    // answer has to be waiting.
    dialogs->answer(qv::Answer::No);   // the recreate offered on opening
    QString shownFirst, cost, ot1, normal, after;
    openFromMenu("multcost", "qvmult", [&](QDialog* d) {
        // static_cast checks nothing at run time, so the screen named in openFromMenu must really
        // be of this type.
        auto* s = static_cast<qv::Tqvmult*>(d);
        shownFirst = s->shownEmployee();
        cost = s->currentCost();
        // 16 hours... of normal time in days: 2 days; 4 hours of time and a half at 80 a day.
        type(e(d, "edthours"), QStringLiteral("16"));
        // A click empties a quantity for the new figure.
        qvtest::focusIn(e(d, "edtotime1"));
        // A mouse press sent directly to the box, after the focus, in the order a real click would
        // bring them.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtotime1"), &click);
        EXPECT_EQ(e(d, "edtotime1")->text(), QString());
        type(e(d, "edtotime1"), QStringLiteral("4"));
        // 80 a day over 8 hours is 10 an hour; time and a half makes it 15, and 4 hours come to
        // 60.00.
        ot1 = e(d, "edtamt1")->text();
        // The quantity is taken as days because normal time is kept in days: 16 x 80 = 1,280.00.
        normal = e(d, "edtbasic")->text();
        qvtest::press(e(d, "edthours"), Qt::Key_F9);
        after = s->shownEmployee();
    });
    EXPECT_TRUE(dialogs->saw(qv::kMultRecreate));
    EXPECT_EQ(shownFirst, QStringLiteral("00010"));
    // The code in hand keeps its two leading blanks. It is the key used in the tables and must not
    // be trimmed.
    EXPECT_EQ(cost, QStringLiteral("  FARM")) << "no rows: his own cost centre, as stored";
    EXPECT_EQ(ot1, QStringLiteral("60.00"));
    EXPECT_EQ(normal, QStringLiteral("1,280.00"));
    EXPECT_EQ(after, QStringLiteral("00011")) << "automatic call-up";
    // One row only: the move to 00011 must not store anything for that employee.
    EXPECT_EQ(splits(), QStringLiteral("00010|FARM|16|4|1280|60"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(theirs(), other);
}

TEST_F(CostMenus, TheSaveQuestionWithoutACostCentreStoresNothing)
{
    // A cost centre with no entry in the code table, so the employee opens with no usable one.
    sql(QStringLiteral("update qvmaster set m1cost = '  GONE' where m1comp = 'ABC' and m1number = '00010'"));
    // One row for the other employee, so the table is not empty as it was in the test before.
    sql(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00011', '  SHOP', 1)"));
    const QString before = splits();
    QString shown;
    openFromMenu("multcost", "qvmult", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvmult*>(d);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Invalid Cost GONE")));
        EXPECT_TRUE(s->currentCost().isEmpty());
        type(e(d, "edthours"), QStringLiteral("3"));
        // Typed twice so that the value in the box was itself changed by typing before the screen
        // is asked to move on.
        type(e(d, "edthours"), QStringLiteral("5"));   // changed from a typed value
        dialogs->clear();
        // The default answer tries to save. With no cost centre in hand the save is turned down
        // with its own message, yet the screen still goes on to 00011.
        qvtest::press(e(d, "edthours"), Qt::Key_F3);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
        EXPECT_TRUE(dialogs->saw(qv::kMultNoCost));
        shown = s->shownEmployee();
    });
    EXPECT_EQ(shown, QStringLiteral("00011"));
    EXPECT_EQ(splits(), before);
    // Still Y: a save that was turned down must not count as a change.
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

TEST_F(CostMenus, F6DeletesTheRowUnderTheCursorAndF7Recreates)
{
    keepFirstRows();
    // 6 hours under allowance 2 for the second employee. They play no part until F7 builds the
    // rows again.
    sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00011', 1, 2, 6, 0)"));
    const QString other = theirs();
    QString afterDelete, costAfterDelete, afterCreate;
    openFromMenu("multcost", "qvmult", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvmult*>(d);
        EXPECT_EQ(w<QTableWidget>(d, "dbgmult")->rowCount(), 2);
        // 16 + 4 = 20.00 over both rows of the employee.
        EXPECT_EQ(e(d, "edttotal0")->text(), QStringLiteral("20.00"));
        // Rows count from 0, so this is the second one, SHOP. Choosing it first shows that F6
        // deletes the row in hand and not simply the first.
        s->dbgmultCellClick(1);
        EXPECT_EQ(s->currentCost(), QStringLiteral("  SHOP"));
        dialogs->clear();
        qvtest::press(e(d, "edthours"), Qt::Key_F6);
        EXPECT_TRUE(dialogs->saw(qv::kMultDeleteRow));
        // Read between the two keys, because F7 replaces the rows and would hide what F6 left.
        afterDelete = splits();
        costAfterDelete = s->currentCost();
        EXPECT_EQ(e(d, "edttotal0")->text(), QStringLiteral("16.00"));
        qvtest::press(e(d, "edthours"), Qt::Key_F7);
        EXPECT_TRUE(dialogs->saw(qv::kMultRecreate));
        afterCreate = splits();
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
    });
    EXPECT_EQ(afterDelete, QStringLiteral("00010|FARM|16|0|0|0"));
    // With its row gone the cursor must fall back to the one that is left, and not keep pointing
    // at SHOP.
    EXPECT_EQ(costAfterDelete, QStringLiteral("  FARM"));
    // One row for each employee at the employee's own cost centre. The quantity 22 matches both
    // the employee's days and the company's normal time, and the amounts stay 0.
    EXPECT_EQ(afterCreate, QStringLiteral("00010|FARM|22|0|0|0;00011|FARM|22|0|0|0"));
    // Reads the value itself and not a number of rows: the 6 hours of allowance 2 land in the
    // second overtime column.
    EXPECT_EQ(count(QStringLiteral("select c10otime2 from qvmcost where c10comp = 'ABC' and c10number = '00011'")), 6);
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(theirs(), other);
}

// Another station saves a row for employee 00011 while this one shows 00010; in multi-user mode
// this station sees it once it moves on to 00011.
TEST_F(CostMenus, MultiUserSeesAnotherStationsRowAfterMovingOn)
{
    // Leaves 00011 without a row, so what is shown for that employee later can only come from the
    // other station.
    keepFirstRows();
    struct Case {
        const char* flag89;
        const char* total;
    } cases[] = {{"Y", "7.00"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag89);
        sql(QStringLiteral("update qvparam set p7flag89 = ? where p7comp = 'ABC'"), {QString::fromLatin1(k.flag89)});
        // Run before the screen opens, so that nothing is stored for 00011 when it first reads its
        // data.
        sql(QStringLiteral("delete from qvmcost where c10comp = 'ABC' and c10number = '00011'"));
        QString total;
        openFromMenu("multcost", "qvmult", [&](QDialog* d) {
            auto* s = static_cast<qv::Tqvmult*>(d);
            ASSERT_EQ(s->shownEmployee(), QStringLiteral("00010"));
            // A second connection to the same database plays the other station. It needs a
            // connection name of its own so as not to disturb the one the screen is using.
            qv::Database other(qvtest::uniqueConnectionName(QStringLiteral("station2")));
            other.setDatabaseName(qv::dm().ibquorin.databaseName());
            other.open();
            other.exec(QStringLiteral("insert into qvmcost (c10comp, c10number, c10cost, c10hours) values ('ABC', '00011', '  SHOP', 7)"));
            // Committed before this station moves on, or the new row would not be there for it to
            // read.
            other.commit();
            other.close();
            qvtest::press(e(d, "edthours"), Qt::Key_F3);
            EXPECT_EQ(s->shownEmployee(), QStringLiteral("00011"));
            // The 7 was written after the screen opened, so it appears only if the rows of 00011
            // are read at the moment of moving to them.
            total = e(d, "edttotal0")->text();
        });
        EXPECT_EQ(total, QString::fromLatin1(k.total));
    }
}

// Opens the daily screen twice, first with no task cost centre and then with one, because that
// decides which of the two cost lists is shown. The second opening goes from the day, through
// valuing and saving, to leaving past the last employee.
TEST_F(CostMenus, DailyQuantitiesAreCapturedForTheDayAndCostCentreInHand)
{
    bool plainList = false;
    openFromMenu("dailycost", "qvcbulk", [&](QDialog* d) { plainList = !w<QTableWidget>(d, "dbgnotask")->isHidden() && w<QTableWidget>(d, "dbgcost")->isHidden(); });
    EXPECT_TRUE(plainList) << "no task cost centres: the two-column list";
    // A cost centre marked as a task. It brings the other list and the Quantity caption into use,
    // and the figures are valued at 12.5 and not at the employee's 80.
    sql(QStringLiteral("insert into qvcost (c1comp, c1cost, c1desc, c1task, c1cbudg, c1mbudg, c1ybudg) values ('ABC', '  PICK', 'Picking', 'Y', 4, 50, 12.5)"));
    // A row already stored for day 30, which the screen should load once that day is chosen.
    sql(QStringLiteral("insert into qvdayman (d9comp, d9number, d9day, d9cost, d9qty, d9amt, d9split) values ('ABC', '00010', 30, '  PICK', 1, 12.5, 'N')"));
    QString firstCost, guide, caption, secondCost, dayAfter31, dayAfterHalf;
    bool closedPastEnd = false;
    openFromMenu("dailycost", "qvcbulk", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvcbulk*>(d);
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
        firstCost = s->currentCost();   // his first row's
        // One past the last day the test gets accepted. The box falls back to 1, as it also does
        // for 2.5, which is not a whole day.
        type(e(d, "edtdayno"), QStringLiteral("31"));
        dayAfter31 = e(d, "edtdayno")->text();
        type(e(d, "edtdayno"), QStringLiteral("2.5"));
        dayAfterHalf = e(d, "edtdayno")->text();
        // Day 30 is accepted, and its stored row comes back with quantity 1.00 and rate 12.5.
        type(e(d, "edtdayno"), QStringLiteral("30"));
        EXPECT_EQ(e(d, "edtqty")->text(), QStringLiteral("1.00"));
        EXPECT_EQ(e(d, "edtrate")->text(), QStringLiteral("12.5"));
        // A click empties the quantity for the new figure.
        qvtest::focusIn(e(d, "edtqty"));
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtqty"), &click);
        EXPECT_EQ(e(d, "edtqty")->text(), QString());
        // 3 x 12.5 = 37.50 is shown as a guide; the stored row keeps the rate of 12.5.
        type(e(d, "edtqty"), QStringLiteral("3"));
        guide = e(d, "edtamt")->text();
        caption = w<QLabel>(d, "lblqty")->text();
        qvtest::press(e(d, "edtqty"), Qt::Key_F9);
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010")) << "call-up is off on opening";
        // Moves to the second employee with the same cost centre in hand. Another F3 then finds
        // nobody and closes the screen.
        qvtest::press(e(d, "edtqty"), Qt::Key_F3);
        secondCost = s->currentCost();
        qvtest::press(e(d, "edtqty"), Qt::Key_F3);
        closedPastEnd = !d->isVisible();
    });
    EXPECT_EQ(firstCost, QStringLiteral("  PICK"));   // the key as stored
    EXPECT_EQ(dayAfter31, QStringLiteral("1"));
    EXPECT_EQ(dayAfterHalf, QStringLiteral("1"));
    EXPECT_TRUE(dialogs->saw(qv::kDailyDayWhole));
    EXPECT_EQ(guide, QStringLiteral("37.50"));
    EXPECT_EQ(caption, QStringLiteral("Quantity"));
    EXPECT_EQ(secondCost, QStringLiteral("  PICK")) << "the next employee keeps the cost centre";
    EXPECT_TRUE(closedPastEnd);
    // The day outlives the dialog, so a later test may start on day 30; a test that depends on the
    // day has to ask for it.
    EXPECT_EQ(qv::dailyDay(), 30) << "the day stays for the next opening";
    // The row for the day is updated in place: the quantity goes from 1 to 3 and there is still
    // only one row.
    EXPECT_EQ(rows(QStringLiteral("select d9number, d9day, d9cost, d9qty, d9amt, d9split from qvdayman where d9comp = 'ABC'")),
              QStringLiteral("00010|30|PICK|3|12.5|N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 || p7flag111 from qvparam where p7comp = 'ABC'")), QStringLiteral("NN"));
}

// A click in the employee number asks about the pending change, then empties the employee's boxes;
// until a number is taken F9 stores nothing. A click in the cost centre empties it for the code.
TEST_F(CostMenus, DailyClicksInTheNumberAndTheCostCentreEmptyThem)
{
    QString number, name, first, rate, qty, amt, costAfterClick, costTaken;
    bool asked = false;
    openFromMenu("dailycost", "qvcbulk", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvcbulk*>(d);
        // The change the click on the number has to ask about. It is then refused, so the 2 must
        // not be stored.
        type(e(d, "edtqty"), QStringLiteral("2"));
        dialogs->clear();
        dialogs->answer(qv::Answer::No);
        // Used again for the cost centre box further down; the same press is simply sent to
        // another widget.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtempno"), &click);
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
        number = e(d, "edtempno")->text();
        name = e(d, "edtname")->text();
        first = e(d, "edtfirst")->text();
        rate = e(d, "edtrate")->text();
        qty = e(d, "edtqty")->text();
        amt = e(d, "edtamt")->text();
        qvtest::press(e(d, "edtqty"), Qt::Key_F9);
        // No rows at all covers two things at once: the No was respected, and F9 without an
        // employee stored nothing.
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvdayman where d9comp = 'ABC'")), 0) << "no employee in hand";
        typeKey(e(d, "edtempno"), QStringLiteral("00011"));
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00011"));
        EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Moyo00011"));
        qvtest::focusIn(e(d, "edtcost"));
        QCoreApplication::sendEvent(e(d, "edtcost"), &click);
        costAfterClick = e(d, "edtcost")->text();
        // Typed without the leading blanks. The code is looked up when the box loses the focus,
        // and what is then in hand is the stored form.
        e(d, "edtcost")->setText(QStringLiteral("SHOP"));
        qvtest::focusOut(e(d, "edtcost"));
        costTaken = s->currentCost();
        type(e(d, "edtqty"), QStringLiteral("1.5"));
        qvtest::press(e(d, "edtqty"), Qt::Key_F9);
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(number, QString());
    EXPECT_EQ(name, QString());
    EXPECT_EQ(first, QString());
    // The rate is reset with two decimals, but the quantity and amount as a bare 0, so the texts
    // expected are not alike.
    EXPECT_EQ(rate, QStringLiteral("0.00"));
    EXPECT_EQ(qty, QStringLiteral("0"));
    EXPECT_EQ(amt, QStringLiteral("0"));
    EXPECT_EQ(costAfterClick, QString());
    EXPECT_EQ(costTaken, QStringLiteral("  SHOP"));
    EXPECT_EQ(rows(QStringLiteral("select d9number, d9cost, d9qty from qvdayman where d9comp = 'ABC'")), QStringLiteral("00011|SHOP|1.5"));
}

// Entering the employee list asks about a pending change; Yes stores it for the employee shown.
TEST_F(CostMenus, DailyEnteringTheEmployeeListAsksAboutAPendingChange)
{
    bool asked = false;
    openFromMenu("dailycost", "qvcbulk", [&](QDialog* d) {
        type(e(d, "edtqty"), QStringLiteral("4"));
        dialogs->clear();
        dialogs->answer(qv::Answer::Yes);
        // Focus alone is enough. The question has to come before a row is chosen, while the
        // employee with the change is still the one shown.
        qvtest::focusIn(w<QTableWidget>(d, "dbgpmaster"));
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
    });
    EXPECT_TRUE(asked);
    // The day in hand is carried over from earlier openings, so the expected text is built from
    // the current one and not from a fixed number.
    EXPECT_EQ(rows(QStringLiteral("select d9number, d9day, d9qty from qvdayman where d9comp = 'ABC'")),
              QStringLiteral("00010|") + QString::number(qv::dailyDay()) + QStringLiteral("|4"));
}

// Runs the report twice: first into a folder that cannot be created, which must leave the screen
// open, then into a good one, which must close it.
TEST_F(CostMenus, TheReportWritesItsSpreadsheetAndClosesAndAFailedWriteIsReported)
{
    keepFirstRows();
    sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 1, 5, 0, 100)"));
    QTemporaryDir dir;
    // An ordinary file where a folder is wanted. A folder below a file cannot be created, so the
    // write is bound to fail.
    QFile blocker(dir.filePath(QStringLiteral("notafolder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A folder that cannot be made: the failure is told and the screen stays.
    bool stayed = false;
    openFromMenu("reports_labourcosts_multiplecostcentrereport", "qvqkmult", [&](QDialog* d) {
        e(d, "edtfolder")->setText(dir.filePath(QStringLiteral("notafolder/sub")));
        // Clears what opening the screen may have said, so that the next check sees only what F8
        // brings.
        dialogs->clear();
        qvtest::press(e(d, "edtfromcost"), Qt::Key_F8);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << "F8 is no key of this screen";
        qvtest::press(e(d, "edtfromcost"), Qt::Key_F10);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this Excel File?")));
        // The failure must be told as an error, and not be passed over after the question was
        // answered.
        EXPECT_FALSE(dialogs->texts(qv::ScriptedDialogs::Kind::Error).isEmpty());
        stayed = d->isVisible();
    });
    EXPECT_TRUE(stayed);
    QString path;
    bool closed = false;
    openFromMenu("reports_labourcosts_multiplecostcentrereport", "qvqkmult", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvqkmult*>(d);
        // The range opens on the first and last cost centre, shown as bare codes, so both rows of
        // the employee are included.
        EXPECT_EQ(e(d, "edtfromcost")->text(), QStringLiteral("FARM"));
        EXPECT_EQ(e(d, "edttocost")->text(), QStringLiteral("SHOP"));
        EXPECT_EQ(e(d, "edtperiod")->text(), QStringLiteral("3"));
        EXPECT_EQ(e(d, "edttaxyear")->text(), QString::number(ctx().c2taxyear));
        e(d, "edtfolder")->setText(dir.path());
        // Read after the folder is typed, since the path depends on it, and before F10, which
        // closes the screen.
        path = s->excelPath();
        qvtest::press(e(d, "edtfromcost"), Qt::Key_F10);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray csv = f.readAll();
    EXPECT_TRUE(csv.contains("\"00010\",\"Moyo00010\"")) << csv.toStdString();
    // Shares of the employee's 20 hours: 16 / 20 = 80 and 4 / 20 = 20. Both rows are also marked
    // for printing.
    EXPECT_EQ(rows(QStringLiteral("select c10cost, c10sundry, c10print from qvmcost where c10comp = 'ABC' order by c10cost")),
              QStringLiteral("FARM|80|Y;SHOP|20|Y"));
    // The work table gets the employee once under each cost centre, so the report can list 00010
    // in both groups.
    EXPECT_EQ(rows(QStringLiteral("select e3cost, e3number from qvcmaster where e3comp = 'ABC' order by e3cost")), QStringLiteral("FARM|00010;SHOP|00010"));
}

// Three openings of one dialog from three menu items, each in its own mode. They share the data,
// so their order matters: the flag left by the first report is compared with the one after the
// second.
TEST_F(CostMenus, TheDailyCostReportsValueWriteTheirFilesAndTheConversionLeavesOnlyExit)
{
    sql(QStringLiteral("update qvcost set c1task = 'N' where c1comp = 'ABC'"));
    sql(QStringLiteral("update qvparam set p7flag111 = 'N' where p7comp = 'ABC'"));
    // 1.5 days for one employee, with no amount given, so the value in the spreadsheet has to be
    // worked out by the report.
    sql(QStringLiteral("insert into qvdayman (d9comp, d9number, d9day, d9cost, d9qty) values ('ABC', '00010', 3, '  SHOP', 1.5)"));
    QTemporaryDir dir;
    QString byCost, byEmployee;
    bool dayHidden = true;
    openFromMenu("reports_labourcosts_dailycostsbycostcentre", "qvqkdaily", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvqkdaily*>(d);
        EXPECT_EQ(s->reportNo(), 2);
        dayHidden = e(d, "edtday")->isHidden();
        // Turns the single day off, so the row for day 3 is taken in whatever day the screen opens
        // on.
        c(d, "cmbspecific")->setCurrentText(QStringLiteral("No"));
        e(d, "edtfolder")->setText(dir.path());
        byCost = s->excelPath();
        // The period in hand beside the options; the gauge full after the run.
        const qv::Context& c = ctx();
        // From the line above, c is the context and hides the helper of the same name for the rest
        // of the lambda. Comparing two lists shows the four boxes in one message if any of them
        // differs.
        EXPECT_EQ(QStringList({e(d, "edttaxyear")->text(), e(d, "edtupdates")->text(), e(d, "edtperiod")->text(), e(d, "edtpdaysleft")->text()}),
                  QStringList({QString::number(c.c2taxyear), c.updatestext, QString::number(c.c2period), QString::number(c.c2pdaysleft)}));
        EXPECT_EQ(e(d, "edtperiod")->text(), QStringLiteral("3"));
        qvtest::press(e(d, "edtfromcost"), Qt::Key_F10);
        EXPECT_EQ(w<QProgressBar>(d, "gaugePaygen")->value(), 100);
        EXPECT_TRUE(d->isVisible()) << "the screen stays after a report";
    });
    EXPECT_FALSE(dayHidden) << "a specific day by default on the cost-centre report";
    EXPECT_TRUE(byCost.endsWith(QStringLiteral("ABC Daily Costs by Cost 310325.csv"))) << byCost.toStdString();
    // The notice must carry the full path, so the user knows where the sheet was put.
    EXPECT_TRUE(dialogs->saw(qv::writtenNotice(byCost, true))) << "the sheet named: " << dialogs->texts().join('|').toStdString();
    QFile f(byCost);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray csv = f.readAll();
    // 1.5 x 80 = 120.00 in the last column.
    EXPECT_TRUE(csv.contains("\"00010\",\"Moyo00010\",\"\",\"\",\"Tendai\",\"3\",\"1.50\",\"120.00\"")) << csv.toStdString();
    // The report by cost centre must leave this flag at N; the one by employee, run next, turns it
    // to Y.
    EXPECT_EQ(text(QStringLiteral("select p7flag111 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    openFromMenu("reports_labourcosts_dailycostsbyemployee", "qvqkdaily", [&](QDialog* d) {
        e(d, "edtfolder")->setText(dir.path());
        byEmployee = static_cast<qv::Tqvqkdaily*>(d)->excelPath();
        qvtest::press(e(d, "edtfromcost"), Qt::Key_F10);
    });
    EXPECT_TRUE(QFile::exists(byEmployee)) << byEmployee.toStdString();
    EXPECT_EQ(text(QStringLiteral("select p7flag111 from qvparam where p7comp = 'ABC'")), QStringLiteral("Y"));
    // A row in the other daily table, for another employee, day and cost centre, so it cannot be
    // mistaken for the one already in qvdayman.
    sql(QStringLiteral("insert into qvdaily (d2comp, d2number, d2cost, d2day, d2qty) values ('ABC', '00011', '  FARM', 2, 4)"));
    bool onlyExit = false;
    openFromMenu("ConvertDailyTable1", "qvqkdaily", [&](QDialog* d) {
        EXPECT_EQ(w<QPushButton>(d, "btnpreview")->text(), QStringLiteral("Convert Daily Table"));
        w<QPushButton>(d, "btnpreview")->click();
        // isHidden tells whether a button was itself hidden, so the answer holds even if the
        // window is not on show.
        onlyExit = w<QPushButton>(d, "btnpreview")->isHidden() && w<QPushButton>(d, "btnexcel")->isHidden() && !w<QPushButton>(d, "btnexit")->isHidden();
    });
    EXPECT_TRUE(onlyExit);
    // Only the converted row is left. The earlier one of 00010 is gone, so the conversion replaces
    // what the table held.
    EXPECT_EQ(rows(QStringLiteral("select d9number, d9day, d9cost, d9qty, d9split from qvdayman where d9comp = 'ABC'")), QStringLiteral("00011|2|FARM|4|Y"));
}

TEST_F(CostMenus, TheDailyReportTakesTheSharedPaymentMethodsAndItsFolderFromTheFolderDialog)
{
    // Everyone gets B first and 00010 is changed afterwards; the other way round the first update
    // would wipe out the C.
    sql(QStringLiteral("update qvmaster set m1pmethod = 'B' where m1comp = 'ABC'"));
    sql(QStringLiteral("update qvmaster set m1pmethod = 'C' where m1comp = 'ABC' and m1number = '00010'"));
    // Copies the ABC employees into the table where the report marks those it has valued, so there
    // is a row for both the chosen and the passed over.
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5number, p5ppt, p5absent) select m1comp, m1number, m1ppt, 'N' from qvmaster "
                       "where m1comp = 'ABC'"));
    QTemporaryDir dir;
    // Hides the fixture's scripted dialogs for the rest of the test: here the name means the set
    // of handlers shared by the range screens.
    qv::RangeDialogs& dialogs = qv::rangeDialogs();
    // Kept so it can be put back. The handler installed next refers to local variables, and a
    // later call after this test has ended would use them when they are gone.
    const auto before = dialogs.showexfolder;
    dialogs.showexfolder = [&] {
        ctx().csvfolder = dir.path();
        return true;
    };
    QStringList items;
    QString folder, file;
    openFromMenu("reports_labourcosts_dailycostsbyemployee", "qvqkdaily", [&](QDialog* d) {
        QComboBox* methods = c(d, "cmbpmethod");
        for (int i = 0; i < methods->count(); ++i) items << methods->itemText(i);
        // A release and not a press, unlike the clicks in the other tests. This box opens the
        // folder dialog when the button comes up.
        QMouseEvent click(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtfolder"), &click);
        folder = e(d, "edtfolder")->text();
        file = static_cast<qv::Tqvqkdaily*>(d)->excelPath();
        // A double-click steps to the next method: "All", then the first method, and on.
        QStringList stepped;
        for (int i = 0; i < 2; ++i) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(methods, &dbl);
            stepped << methods->currentText();
        }
        // Starting from entry 0, two double-clicks must give entries 1 and 2. value() returns an
        // empty text for an index past the end, where a plain index would not be allowed.
        EXPECT_EQ(stepped, (QStringList{items.value(1), items.value(2)}));
        // The method of 00010 alone, stored as C; the others were set to B and must be left out.
        methods->setCurrentText(QStringLiteral("Cash"));
        qvtest::press(e(d, "edtfromcost"), Qt::Key_F10);
    });
    // Put back before the checks, so that a failing one cannot leave the replacement in place.
    dialogs.showexfolder = before;
    EXPECT_EQ(items, qv::paymentMethodItems(true));
    EXPECT_EQ(folder, dir.path());
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // Only the employee paid in cash is valued and marked.
    EXPECT_EQ(rows(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")), QStringLiteral("00010"));
}

TEST_F(CostMenus, TheEnquiryShowsEachEmployeesRowsAndPrintsThemAsStored)
{
    // The amount is deliberately not what valuing would give, 1.5 x 80 = 120, so the 77.25 in the
    // PDF proves it was taken as stored.
    sql(QStringLiteral("insert into qvdayman (d9comp, d9number, d9day, d9cost, d9qty, d9amt) values ('ABC', '00010', 3, '  SHOP', 1.5, 77.25)"));
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5absent) values ('ABC', '  1', '00010', 'Moyo00010', 'N')"));
    // A copy of the whole rows, because an enquiry should change nothing in them.
    const QString before = rows(QStringLiteral("select * from qvdayman where d9comp = 'ABC'"));
    QTemporaryDir dir;
    int firstRows = -1, secondRows = -1;
    QString pdf;
    bool closed = false;
    openFromMenu("dailyenq", "qvenqdaily", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvenqdaily*>(d);
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
        firstRows = w<QTableWidget>(d, "dbgdayman")->rowCount();
        e(d, "edtpfolder")->setText(dir.path());
        // Taken before the employee is changed, while the folder typed above is in place, to find
        // the file after the screen has closed.
        pdf = s->pdfPath();
        // Printing leaves the screen open on the same employee, so the next key can still move on
        // from 00010.
        qvtest::press(e(d, "edtempno"), Qt::Key_F10);
        qvtest::press(e(d, "edtempno"), Qt::Key_F3);
        secondRows = w<QTableWidget>(d, "dbgdayman")->rowCount();
        qvtest::press(e(d, "edtempno"), Qt::Key_F3);
        closed = !d->isVisible();
    });
    EXPECT_EQ(firstRows, 1);
    EXPECT_EQ(secondRows, 0) << "an employee without daily rows: an empty grid";
    EXPECT_TRUE(closed) << "Next from the last employee closes the screen";
    // Stops the test if there is no file, since the lines below would have nothing to read.
    ASSERT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
    EXPECT_TRUE(dialogs->saw(qv::writtenNotice(pdf, false))) << "the PDF named: " << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfPageLines(pdf, 1).join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("77.25"))) << text.toStdString() << " (the stored value, not valued again)";
    // Neither showing nor printing the rows may alter them.
    EXPECT_EQ(rows(QStringLiteral("select * from qvdayman where d9comp = 'ABC'")), before);
}

} // namespace
