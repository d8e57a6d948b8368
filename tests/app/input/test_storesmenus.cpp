// The stores screens opened from their items of the main menu, offscreen, doing what a clerk does
// there: items named and priced, an item's delete refused while it is held, usage entered and
// valued, F9 and F3, the save question, enquiry access, and a stores file imported.
#include "inputmenufixture.h"
#include "input/storesimport.h"
#include "input/storesusage.h"
#include "screens/input/inputcontrols.h"
#include "screens/input/storesscr.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using qv::ctx;

namespace {

// Drives the stores screens through the main menu and checks what they leave in the database.
// SetUp puts the switches, a second company's rows and the installed screens in place, and
// priceItems adds a full item list where a test needs one. The work on a screen runs in the lambda
// handed to openFromMenu. Values seen there are mostly captured by reference and checked after it,
// together with the stored rows. Several tests take other() at the start and compare it at the
// end, to show that company XYZ was left alone.
class StoresMenus : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        // Both switches go into the table here and into ctx() below, so code reading either place
        // finds the same value. p7flag87 starts as Y, which makes the N expected after a save a
        // real change and the Y expected after a refusal meaningful.
        sql(QStringLiteral("update qvparam set p7flag102 = 'Y', p7flag87 = 'Y' where p7comp in ('ABC', 'XYZ')"));
        ctx().p7flag102 = QStringLiteral("Y");
        ctx().p7flag87 = ctx().salgenread = QStringLiteral("Y");
        // XYZ gets the same employee number and the same item key that ABC uses. A statement that
        // forgot the company condition would therefore hit these rows and show up in other().
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1name, m1current) values ('XYZ', '00010', 'Other', 'Y')"));
        sql(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty1) values ('XYZ', '00010', 9)"));
        sql(QStringLiteral("insert into qvstcode (s4comp, s4item, s4desc, s4sell) values ('XYZ', '    1', 'Theirs', 99)"));
        qv::installStoresScreens();
        // Activated last, once the switches are set and the stores screens are installed, so the
        // menu comes up with both in place.
        menu->FormActivate();
    }
    QString flag87() { return text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")); }
    // Snapshot of the usage and item rows of XYZ as one string. A test compares two of them, so it
    // holds whatever SetUp seeded; XYZ's p7flag87 is not part of it.
    QString other()
    {
        return rows(QStringLiteral("select s3number, s3qty1 from qvstore where s3comp = 'XYZ'")) + QLatin1Char('/')
               + rows(QStringLiteral("select s4item, s4desc, s4sell from qvstcode where s4comp = 'XYZ'"));
    }
    // Fills all 50 items of ABC directly by SQL, so the usage and import tests do not depend on
    // the item screen. Item 2 has a null description, item 30 is the sundry one, item 1 costs
    // 3.333 and the others cost their own number, so item 4 costs 4.
    void priceItems()
    {
        for (int code = 1; code <= 50; ++code)
            sql(QStringLiteral("insert into qvstcode (s4comp, s4item, s4desc, s4sell) values ('ABC', ?, ?, ?)"),
                {qv::storesItemKey(code), code == 30 ? QStringLiteral("Sundry Items") : code == 2 ? QString() : QStringLiteral("Item %1").arg(code),
                 code == 1 ? 3.333 : double(code)});
    }
};

TEST_F(StoresMenus, TheItemsAreReachable)
{
    for (const char* item : {"Items1", "Usage1", "ImportStores1"}) EXPECT_TRUE(menu->reachable(QString::fromLatin1(item))) << item;
}

TEST_F(StoresMenus, ItemPricesAreSavedAndAHeldItemIsNotDeleted)
{
    const QString theirs = other();
    sql(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty13) values ('ABC', '00010', 1)"));
    // Starts at a value no grid can have, so the check after the lambda fails if the lambda never
    // ran.
    int gridRows = -1;
    bool sundryLocked = false;
    openFromMenu("Items1", "qvitem", [&](QDialog* d) {
        // static_cast checks nothing at run time, so the screen name given to openFromMenu must be
        // the one that belongs to this class. The same holds in the other tests.
        auto* s = static_cast<qv::Tqvitem*>(d);
        gridRows = w<QTableWidget>(d, "dbgitem")->rowCount();
        // Item 12: named and priced, saved with F9.
        for (int i = 1; i < 12; ++i) qvtest::press(e(d, "edtdesc"), Qt::Key_F3);
        EXPECT_EQ(s->shownCode(), 12);
        type(e(d, "edtdesc"), QStringLiteral("Overalls"));
        type(e(d, "edtsell"), QStringLiteral("3.333"));
        // QLineEdit emits textEdited only for a user's own edits, not for setText, so the signal
        // is sent by hand with the description just entered.
        emit e(d, "edtdesc")->textEdited(QStringLiteral("Overalls"));
        qvtest::press(e(d, "edtsell"), Qt::Key_F9);
        // F6: refused while employee 00010 holds item 13, a later one.
        dialogs->clear();
        qvtest::press(e(d, "edtdesc"), Qt::Key_F6);
        EXPECT_EQ(dialogs->last(), qv::storesItemHeldText(12, QStringLiteral("00010")));
        // Item 30's texts cannot be typed over.
        s->dbgitemCellClick(29);
        // The grid counts rows from 0, so the click on row 29 above selects item 30.
        sundryLocked = e(d, "edtdesc")->isReadOnly() && e(d, "edtabbrev")->isReadOnly();
    });
    EXPECT_EQ(gridRows, 30) << "the first opening makes items 1 to 30";
    EXPECT_TRUE(sundryLocked);
    // The typed price 3.333 is stored with two decimals, as 3.33. The key is the item number
    // padded with blanks to five characters.
    EXPECT_EQ(rows(QStringLiteral("select s4desc, s4sell from qvstcode where s4comp = 'ABC' and s4item = '   12'")), QStringLiteral("Overalls|3.33"));
    EXPECT_EQ(flag87(), QStringLiteral("N")) << "a new price revalues the stores the pay deducts";
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvstcode where s4comp = 'ABC'")), 30);
    // The second opening adds 31 to 50.
    openFromMenu("Items1", "qvitem", [&](QDialog* d) { gridRows = w<QTableWidget>(d, "dbgitem")->rowCount(); });
    EXPECT_EQ(gridRows, 50);
    EXPECT_EQ(other(), theirs);
}

TEST_F(StoresMenus, UsageIsValuedSavedWithF9AndAskedAboutBeforeMoving)
{
    priceItems();
    const QString theirs = other();
    QString amount1, total, after;
    bool hidden2 = false;
    openFromMenu("Usage1", "qvstore", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvstore*>(d);
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
        // priceItems gave item 2 no description, so its quantity box must be hidden.
        hidden2 = e(d, "edtq2")->isHidden();
        type(e(d, "edtq1"), QStringLiteral("2.5"));
        type(e(d, "edtamt30"), QStringLiteral("10"));
        // 2.5 at 3.333 is 8.3325, shown as 8.33. The sundry box takes an amount instead of a
        // quantity, so the total is 8.33 + 10 = 18.33.
        amount1 = e(d, "edtamt1")->text();
        total = e(d, "edttotal")->text();
        // F9 inside a box saves what it shows, then the next employee comes up.
        qvtest::focusIn(e(d, "edtq3"));
        // setText emits no textEdited and the focus stays in the box, so F9 itself has to take
        // over the 1 before saving.
        e(d, "edtq3")->setText(QStringLiteral("1"));
        e(d, "edtq3")->setFocus();
        qvtest::press(e(d, "edtq3"), Qt::Key_F9);
        after = s->shownEmployee();
        // A change, then F4: the question, answered Yes, saves 00011's row.
        type(e(d, "edtq4"), QStringLiteral("2"));
        dialogs->clear();
        qvtest::press(e(d, "edtq4"), Qt::Key_F4);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
    });
    EXPECT_TRUE(hidden2) << "an item without description has no row";
    EXPECT_EQ(amount1, QStringLiteral("8.33"));
    EXPECT_EQ(total, QStringLiteral("18.33"));
    EXPECT_EQ(after, QStringLiteral("00011"));
    // Slot 30 holds the sundry amount of 10 itself. The 2 typed for 00011 is in that employee's
    // row only, which shows that the question saved the right one before the move back.
    EXPECT_EQ(rows(QStringLiteral("select s3number, s3qty1, s3qty3, s3qty4, s3qty30 from qvstore where s3comp = 'ABC' order by s3number")),
              QStringLiteral("00010|2.5|1|0|10;00011|0|0|2|0"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(other(), theirs);
}

// Enquiry access: the usage save is refused (the menu keeps the screen closed to such an operator;
// the screen refuses the save itself too).
TEST_F(StoresMenus, EnquiryAccessSavesNothing)
{
    priceItems();
    openFromMenu("Usage1", "qvstore", [&](QDialog* d) {
        // Set only after the screen is open, because the menu would not open it for an enquiry
        // operator. This way the screen's own refusal is what gets tested.
        ctx().accesslevel = QStringLiteral("E");
        type(e(d, "edtq1"), QStringLiteral("2"));
        w<QPushButton>(d, "btnupdate2")->click();
        EXPECT_EQ(dialogs->last(), qv::kStoresEnquiryOnly);
        // Drops the message from the button, so the empty list below speaks for F9 alone.
        dialogs->clear();
        qvtest::press(e(d, "edtq1"), Qt::Key_F9);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << "F9 does nothing under enquiry access";
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvstore where s3comp = 'ABC'")), 0);
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
}

// A click in the employee number: the pending question (No drops the entries), the box emptied for
// the number. The quantity boxes of the number-key slots refuse "," as any other non-number key; the
// slots checked on leaving take it.
TEST_F(StoresMenus, AClickInTheNumberAsksAndEmptiesItAndQuantitiesRefuseACommaKey)
{
    priceItems();
    QString afterClick, q1, q1Typed, q21Typed;
    bool asked = false, comma1Refused = false;
    openFromMenu("Usage1", "qvstore", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvstore*>(d);
        type(e(d, "edtq1"), QStringLiteral("2"));
        dialogs->clear();
        // Set before the click, since the question comes up while the click is being handled.
        dialogs->answer(qv::Answer::No);
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers the event before it returns, so the boxes can be read on the next
        // lines.
        QApplication::sendEvent(e(d, "edtempno"), &click);
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
        afterClick = e(d, "edtempno")->text();
        q1 = e(d, "edtq1")->text();
        EXPECT_EQ(s->shownEmployee(), QStringLiteral("00010"));
        // Counted here, before the key presses below put new text into the boxes.
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvstore where s3comp = 'ABC'")), 0) << "No saves nothing";
        // Keys: a digit passes, "," is refused in slot 1 and passes in slot 21.
        for (const char* n : {"edtq1", "edtq21"}) {
            QLineEdit* box = e(d, n);
            box->setFocus();
            box->clear();
            for (const QString& k : {QStringLiteral("1"), QStringLiteral(",")}) {
                dialogs->clear();
                // The last argument is the text of the key, which is what a line edit inserts. The
                // key code alone would add nothing to the box.
                QKeyEvent press(QEvent::KeyPress, k == QStringLiteral(",") ? Qt::Key_Comma : Qt::Key_1, Qt::NoModifier, k);
                QApplication::sendEvent(box, &press);
                if (k == QStringLiteral(",") && box == e(d, "edtq1")) comma1Refused = dialogs->saw(QString::fromLatin1(qv::kNonNumericFieldText));
            }
            (box == e(d, "edtq1") ? q1Typed : q21Typed) = box->text();
        }
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(afterClick, QString()) << "the click empties the number box";
    // 00010 has no stored usage, so dropping the typed 2 brings the box back to 0.00.
    EXPECT_EQ(q1, QStringLiteral("0.00")) << "No drops the entries";
    EXPECT_TRUE(comma1Refused);
    EXPECT_EQ(q1Typed, QStringLiteral("1"));
    EXPECT_EQ(q21Typed, QStringLiteral("1,"));
}

// A click in a quantity empties it for the new figure; a box left empty after the click reads 0.
TEST_F(StoresMenus, AClickInAQuantityEmptiesItForTheNewFigure)
{
    priceItems();
    // Both quantities start above zero, so the 4 and the 0 expected at the end can only come from
    // the clicks and the save.
    sql(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty1, s3qty3) values ('ABC', '00010', 2, 5)"));
    QString q1AfterClick, q3AfterClick, amount1, q3Left, sundryAfterClick;
    openFromMenu("Usage1", "qvstore", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtq1")->text(), QStringLiteral("2.00"));
        // One event on the stack serves all three clicks: sendEvent does not take ownership,
        // whereas postEvent would delete it.
        QMouseEvent click(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        qvtest::focusIn(e(d, "edtq1"));
        QApplication::sendEvent(e(d, "edtq1"), &click);
        q1AfterClick = e(d, "edtq1")->text();
        e(d, "edtq1")->setText(QStringLiteral("4"));
        qvtest::focusOut(e(d, "edtq1"));
        // 4 at 3.333 is 13.332, shown as 13.33. A price cut to 3.33 would give 13.32, so the third
        // decimal of the seeded price counts here.
        amount1 = e(d, "edtamt1")->text();
        qvtest::focusIn(e(d, "edtq3"));
        QApplication::sendEvent(e(d, "edtq3"), &click);
        q3AfterClick = e(d, "edtq3")->text();
        // Leaving the emptied box is what turns it into 0.00, and the F9 below then stores that 0
        // over the old 5.
        qvtest::focusOut(e(d, "edtq3"));
        q3Left = e(d, "edtq3")->text();
        // The sundry amount is not a quantity box: a click leaves it as it is.
        QApplication::sendEvent(e(d, "edtamt30"), &click);
        sundryAfterClick = e(d, "edtamt30")->text();
        qvtest::press(e(d, "edtq1"), Qt::Key_F9);
    });
    EXPECT_EQ(q1AfterClick, QString());
    EXPECT_EQ(amount1, QStringLiteral("13.33"));
    EXPECT_EQ(q3AfterClick, QString());
    EXPECT_EQ(q3Left, QStringLiteral("0.00"));
    EXPECT_EQ(sundryAfterClick, QStringLiteral("0.00"));
    EXPECT_EQ(rows(QStringLiteral("select s3qty1, s3qty3 from qvstore where s3comp = 'ABC' and s3number = '00010'")), QStringLiteral("4|0"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

// The record navigator under the employee list: the pending question first (No drops the entries),
// then the employee the button leads to; Next on the last stays.
TEST_F(StoresMenus, UsageNavigatorAsksThenMoves)
{
    priceItems();
    QStringList shown;
    bool asked = false;
    openFromMenu("Usage1", "qvstore", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvstore*>(d);
        type(e(d, "edtq1"), QStringLiteral("2"));
        dialogs->clear();
        dialogs->answer(qv::Answer::No);
        w<QPushButton>(d, "DBNav1Next")->click();
        asked = dialogs->saw(QStringLiteral("Do you want to save the changes you made? "));
        shown << s->shownEmployee();
        // 00011 is already the last employee, so this second Next has nowhere to go. The first one
        // dropped the entries, leaving no change pending.
        w<QPushButton>(d, "DBNav1Next")->click();
        shown << s->shownEmployee();
        w<QPushButton>(d, "DBNav1First")->click();
        shown << s->shownEmployee();
        w<QPushButton>(d, "DBNav1Last")->click();
        shown << s->shownEmployee();
    });
    EXPECT_TRUE(asked);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("00011"), QStringLiteral("00011"), QStringLiteral("00010"), QStringLiteral("00011")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvstore where s3comp = 'ABC'")), 0) << "No saves nothing";
}

TEST_F(StoresMenus, ImportStoresReadsTheChosenFileAndCloses)
{
    priceItems();
    // Usage of an employee who is not in the file. The row is gone after the import, so the file
    // replaces the company's usage and is not merged into it.
    sql(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty5) values ('ABC', '00011', 4)"));
    const QString theirs = other();
    // The directory and its file are removed when this object is destroyed, so it has to outlive
    // the opening of the screen.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ABCStores.csv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The first line names the slots from its fourth field on, here 1 and 31, and the second line
    // is passed over. The third line gives number 10, stored as 00010, with 2 in slot 1 and 3 in
    // slot 31.
    f.write("No,Name,x,1,31,\nheading,\n10,Moyo,x,2,3,\n");
    // Closing writes out the buffered bytes, without which the import could find an empty file.
    f.close();
    bool closed = false;
    QString asked;
    openFromMenu("ImportStores1", "qvinputstores", [&](QDialog* d) {
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        closed = !d->isVisible();
    });
    EXPECT_EQ(asked, QStringLiteral("You are about to Input Stores Details  from ") + path);
    EXPECT_TRUE(closed);
    EXPECT_EQ(rows(QStringLiteral("select s3number, s3qty1, s3qty31, s3qty5 from qvstore where s3comp = 'ABC'")), QStringLiteral("00010|2|3|0"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
    EXPECT_EQ(other(), theirs);
}

// F9 runs the import at once, without the question; a refused file changes nothing and the screen
// closes after the run all the same.
TEST_F(StoresMenus, F9ImportsWithoutTheQuestionAndARefusedFileChangesNothing)
{
    priceItems();
    sql(QStringLiteral("insert into qvstore (s3comp, s3number, s3qty5) values ('ABC', '00011', 4)"));
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.csv")), bad = dir.filePath(QStringLiteral("bad.csv"));
    // good.csv puts 6 into slot 2 for employee 11. bad.csv names 30 in its first line and has no
    // employee line.
    for (const auto& [path, bytes] : {std::pair{good, QByteArray("a,b,c,2,\n,\n11,Moyo,x,6,\n")}, std::pair{bad, QByteArray("a,b,c,30,\n,\n")}}) {
        // Declared inside the loop, so each file is flushed and closed by the destructor before a
        // screen reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    bool closed = false;
    // The bad file goes first, while the seeded row and the Y flag are untouched. After a good
    // import neither could show that a refusal changes nothing.
    openFromMenu("ImportStores1", "qvinputstores", [&](QDialog* d) {
        e(d, "edtfilename")->setText(bad);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("The file was not imported"))) << dialogs->last().toStdString();
    EXPECT_EQ(rows(QStringLiteral("select s3number, s3qty5 from qvstore where s3comp = 'ABC'")), QStringLiteral("00011|4"));
    EXPECT_EQ(flag87(), QStringLiteral("Y"));
    dialogs->clear();
    openFromMenu("ImportStores1", "qvinputstores", [&](QDialog* d) {
        e(d, "edtfilename")->setText(good);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
    });
    // This loop also passes with no messages at all, so the row and flag checks below are what
    // prove that the import ran.
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.startsWith(QStringLiteral("You are about to"))) << t.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select s3number, s3qty2, s3qty5 from qvstore where s3comp = 'ABC'")), QStringLiteral("00011|6|0"));
    EXPECT_EQ(flag87(), QStringLiteral("N"));
}

} // namespace
