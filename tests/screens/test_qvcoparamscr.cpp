// The Company Parameters screen, driven offscreen by widget name on a real company database.
#include "screens/codes/qvcoparamscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Fixture for the tests below. Each one seeds rows for company ABC, opens the screen, drives its
// widgets by object name, then checks both the widgets and the stored columns, so a value that
// only looks right on screen does not pass.
class CoParamScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        // Rows and context values are put in place before any screen exists, because the boxes are
        // expected to show them as soon as open() returns.
        LoaderTest::SetUp();
        connectAbcTraders();
        // Known starting values that the tests move away from: P7FLAG17 'Y' shows as "Yes", and
        // P7FLAG104 and P7FLAG105 start at 'N' so that the 'Y' expected after a save is a real
        // change. There is no where clause, so every QVPARAM row gets them.
        sql("update QVPARAM set P7LOANNAME = 'Loan', P7FLAG68 = 'B', P7FLAG89 = 'N', P7FLAG17 = 'Y', P7FLAG104 = 'N', "
            "P7FLAG105 = 'N'");
        // Deduction 98 is the row that receives the loan name on a save; the tests read its D1DESC
        // and D1SHORT back.
        sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1SHORT) values ('ABC', 98, 'Loan', 'Loan')");
        // The tests set their QVQUEST flags with updates on ABC, which would touch nothing if this
        // row did not exist.
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG7) values ('ABC', '0', 'N')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }

    // Opens the screen as the menu does (created, then shown).
    std::unique_ptr<qv::Tqvcoparam> open()
    {
        auto s = std::make_unique<qv::Tqvcoparam>();
        s->show();
        // Delivers the events queued by show() before a test looks at the widgets.
        QApplication::processEvents();
        return s;
    }
    template <typename T>
    T* widget(QWidget* screen, const char* name)
    {
        // Matches both object name and class, so T must be the widget's own class or a base of it.
        // The check is EXPECT because ASSERT cannot be used in a function that returns a value;
        // after a failure the caller still gets the null.
        T* w = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // A text typed into a box and the box left.
    void type(QComboBox* box, const QString& text)
    {
        // The box must be editable, or lineEdit() is null. On an editable box any text is accepted
        // here, listed or not, which lets a test enter a value that the screen has to refuse.
        box->setCurrentText(text);
        // Setting the text from code does not send editingFinished, so it is sent by hand to run
        // what the screen does when the box is left.
        emit box->lineEdit()->editingFinished();
    }
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // Trimmed so that trailing padding in a character column does not upset the comparisons.
    QString stored(const QString& sqlText) { return value(sqlText).toString().trimmed(); }
    // The operator enters a box, changes it (or not) and leaves it.
    void enterAndLeave(QComboBox* box, const QString& text)
    {
        // Focus events are sent straight to the inner edit, so no real window focus is needed.
        // FocusIn must come before the text changes, because the screen treats a box that already
        // said "Yes" on entry differently from one switched to "Yes". An empty text means no
        // change, so this helper cannot clear a box.
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box->lineEdit(), &in);
        if (!text.isEmpty())
            box->setCurrentText(text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box->lineEdit(), &out);
    }
};

TEST_F(CoParamScreen, SaveWritesTheRecordsAndShowsThemAgain)
{
    // Both flags start at 'Y'; had they started at 'N', the checks after the save would pass
    // without any write.
    sql("update QVQUEST set Q1FLAG57 = 'Y', Q1FLAG41 = 'Y' where Q1COMP = 'ABC'");
    auto s = open();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Useful Company Parameters"));
    EXPECT_EQ(widget<QLineEdit>(s.get(), "edtcompany")->text(), QStringLiteral("ABC"));
    auto* flag17 = widget<QComboBox>(s.get(), "cmbflag17");
    EXPECT_EQ(flag17->currentText(), QStringLiteral("Yes"));
    type(flag17, QStringLiteral("No"));
    type(widget<QComboBox>(s.get(), "cmbhighnote"), QStringLiteral("$50"));
    type(widget<QComboBox>(s.get(), "cmbstdpmethod"), QStringLiteral("Bitcoin"));   // not a method
    // Leaving the box with an unlisted text puts "Transfer" back at once, before any save.
    EXPECT_EQ(widget<QComboBox>(s.get(), "cmbstdpmethod")->currentText(), QStringLiteral("Transfer"));
    type(widget<QLineEdit>(s.get(), "edtloanname"), QStringLiteral("Staff Loan Advance"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));

    // click() runs the whole save before it returns, so the tables can be read on the next line.
    widget<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select P7FLAG69 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("B"));
    EXPECT_EQ(stored("select P7FLAG83 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("B"));
    EXPECT_EQ(stored("select P7FLAG104 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
    EXPECT_EQ(stored("select P7FLAG105 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
    EXPECT_EQ(stored("select Q1FLAG57 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select Q1FLAG41 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("N"));
    EXPECT_EQ(stored("select D1DESC from QVDEDN where D1COMP = 'ABC' and D1DEDN = 98"), QStringLiteral("Staff Loan Advance"));
    // The short name is the description without its spaces, cut to ten characters: "Staff Loan
    // Advance" becomes "StaffLoanAdvance", then "StaffLoanA".
    EXPECT_EQ(stored("select D1SHORT from QVDEDN where D1COMP = 'ABC' and D1DEDN = 98"), QStringLiteral("StaffLoanA"));
    // Reloaded from the record.
    EXPECT_EQ(flag17->currentText(), QStringLiteral("No"));
    EXPECT_EQ(widget<QComboBox>(s.get(), "cmbhighnote")->currentText(), QStringLiteral("$50"));
    // The save puts the changed mark back to 'N', which is why the close below asks nothing and
    // the list of dialogs stays empty.
    EXPECT_EQ(ctx().changed, QStringLiteral("N"));
    s->close();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->last().toStdString();
}

TEST_F(CoParamScreen, RefusedSaveKeepsTheEdits)
{
    auto s = open();
    auto* flag17 = widget<QComboBox>(s.get(), "cmbflag17");
    auto* loan = widget<QLineEdit>(s.get(), "edtloanname");
    type(flag17, QStringLiteral("No"));
    type(loan, QString());
    // The empty loan name stops the whole save, not just its own field: P7FLAG17 is still 'Y' in
    // the table while the box keeps "No".
    widget<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Please enter a Description for the Loan Name")));
    EXPECT_EQ(flag17->currentText(), QStringLiteral("No"));
    EXPECT_TRUE(loan->text().isEmpty());
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));

    // A major run in progress on a multi-user company, override declined: still nothing written,
    // still the operator's edits.
    sql("update QVCOMPANY set C2POWERON = 'Y' where C2COMP = 'ABC'");
    ctx().p7flag89 = QStringLiteral("Y");
    // A filled-in name gets past the first refusal, so that the next save reaches the question
    // about the major run.
    type(loan, QStringLiteral("Advances"));
    // The answer is set before the click because the question is asked and answered inside it.
    dialogs->answer(qv::Answer::No);
    widget<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("This is not permitted as a Major program is being run. Override (Yes/No)")));
    EXPECT_EQ(flag17->currentText(), QStringLiteral("No"));
    EXPECT_EQ(loan->text(), QStringLiteral("Advances"));
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
    EXPECT_EQ(stored("select D1DESC from QVDEDN where D1COMP = 'ABC' and D1DEDN = 98"), QStringLiteral("Loan"));

    // Leaving with the changes unsaved asks first; Cancel writes nothing.
    dialogs->answer(qv::Answer::Cancel);
    // Both refused saves left the edits pending, so closing has to ask.
    s->close();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
    EXPECT_EQ(stored("select P7FLAG17 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
}

// Opens a new screen for each tax year, since the box is enabled or disabled according to the
// company's year when the screen opens.
TEST_F(CoParamScreen, OtherJobBoxOnlyForTaxYearsFrom2020WithTables)
{
    struct Case {
        int year;
        bool enabled;
    } cases[] = {{2019, false}, {2020, true}, {2025, true}, {2026, true}, {2027, true}};   // 2027: the 2026 tables carried forward
    for (const Case& k : cases) {
        sql("update QVCOMPANY set C2TAXYEAR = ? where C2COMP = 'ABC'", {k.year});
        // Undoes the save of the round before: 2020 stores 'Y', and without this reset the 2025
        // screen would open on "Yes" and fail the check for "No".
        sql("update QVQUEST set Q1FLAG7 = 'N' where Q1COMP = 'ABC'");
        auto s = open();
        auto* other = widget<QComboBox>(s.get(), "cmbotherjob");
        EXPECT_EQ(other->isEnabled(), k.enabled) << k.year;
        EXPECT_EQ(other->currentText(), QStringLiteral("No")) << k.year;
        // type() works from code and would change even a disabled box, so the disabled year is
        // checked only for its state and text.
        if (k.enabled) {
            type(other, QStringLiteral("Yes"));
            widget<QPushButton>(s.get(), "btnupdate")->click();
            EXPECT_EQ(stored("select Q1FLAG7 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("Y")) << k.year;
            EXPECT_EQ(other->currentText(), QStringLiteral("Yes")) << k.year;
        }
        s->close();
    }
}

TEST_F(CoParamScreen, DoubleClicksAndPayslipRules)
{
    // P7FLAG87 starts at 'Y' so that the 'N' found after closing shows a write.
    sql("update QVPARAM set P7FLAG68 = 'B', P7FLAG87 = 'Y' where P7COMP = 'ABC'");
    auto s = open();
    auto* cill = widget<QComboBox>(s.get(), "cmbautocill");
    EXPECT_EQ(cill->currentText(), QStringLiteral("None"));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The inner edit covers the text area of an editable box and gets the mouse there, so the
    // event goes to it and not to the box. One double click moves the choice from "None" to
    // "Specific Pay Point" and marks the pay.
    QApplication::sendEvent(cill->lineEdit(), &dbl);
    EXPECT_EQ(cill->currentText(), QStringLiteral("Specific Pay Point"));
    EXPECT_EQ(ctx().regenflag, QStringLiteral("Y"));

    // Joint accounts hide the split payment.
    type(widget<QComboBox>(s.get(), "cmbjointacnts"), QStringLiteral("Yes"));
    // The container is what gets hidden. isHidden() on the box itself would stay false, as it does
    // not reflect a hidden parent.
    EXPECT_TRUE(widget<QComboBox>(s.get(), "cmbdual")->parentWidget()->isHidden());
    EXPECT_EQ(widget<QComboBox>(s.get(), "cmbdual")->currentText(), QStringLiteral("No"));

    // Bordered to Mini marks the pay: written as "N" when the screen closes.
    type(widget<QComboBox>(s.get(), "cmbpayslipflag"), QStringLiteral("Mini"));
    widget<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(stored("select P7FLAG68 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("M"));
    s->close();
    // Read only after close(), because the mark reaches the table then and not with the update
    // button.
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("N"));
}

TEST_F(CoParamScreen, CostOfLivingCodeFromTheAllowanceGrid)
{
    sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', 94, 'Cost of Living')");
    auto s = open();
    auto* gcola = widget<QComboBox>(s.get(), "cmbgcola");
    auto* code = widget<QLineEdit>(s.get(), "edtgcolallow");
    EXPECT_TRUE(code->parentWidget()->isHidden());
    type(gcola, QStringLiteral("Yes"));
    EXPECT_FALSE(code->parentWidget()->isHidden());
    auto* grid = widget<QTableWidget>(s.get(), "dbgallow");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A press on the code box is what brings up the grid of allowances.
    QApplication::sendEvent(code, &press);
    EXPECT_FALSE(grid->isHidden());
    // ASSERT, because the click below needs row 0 to exist.
    ASSERT_EQ(grid->rowCount(), 1);
    // The click lands on column 1, yet the code is still taken: the row decides, not the cell.
    emit grid->cellClicked(0, 1);
    EXPECT_EQ(code->text(), QStringLiteral("94"));
    EXPECT_EQ(widget<QLineEdit>(s.get(), "edtgcoladesc")->text(), QStringLiteral("Cost of Living"));
    widget<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(value("select Q1GCOLA from QVQUEST where Q1COMP = 'ABC'").toInt(), 94);
    EXPECT_EQ(stored("select Q1FLAG26 from QVQUEST where Q1COMP = 'ABC'"), QStringLiteral("Y"));
    s->close();
}

TEST_F(CoParamScreen, StoresBoxLeftOnYesWritesTheStoresDeduction)
{
    addCompany("XYZ", "Xyz Mining", 2025, 3, "31/03/2025");
    // Another company with its own deduction 20; its text must survive every write made for ABC.
    sql("insert into QVDEDN (D1COMP, D1DEDN, D1DESC, D1SHORT) values ('XYZ', 20, 'Tuck Shop', 'Tuck')");
    const QString dedn20 = QStringLiteral("select D1DESC from QVDEDN where D1COMP = 'ABC' and D1DEDN = 20");
    const QString count20 = QStringLiteral("select count(*) from QVDEDN where D1COMP = 'ABC' and D1DEDN = 20");
    auto s = open();
    auto* stores = widget<QComboBox>(s.get(), "cmbshowstores");
    // ASSERT, because all the steps below count on starting from "No".
    ASSERT_EQ(stores->currentText(), QStringLiteral("No"));

    // Left on "No": nothing written.
    enterAndLeave(stores, QString());
    EXPECT_EQ(value(count20).toInt(), 0);
    // Switched to "Yes" and left: deduction 20 "Stores" at once, and the pay is marked.
    enterAndLeave(stores, QStringLiteral("Yes"));
    EXPECT_EQ(stored(dedn20), QStringLiteral("Stores"));
    EXPECT_EQ(ctx().regenflag, QStringLiteral("Y"));
    EXPECT_EQ(ctx().changed, QStringLiteral("Y"));
    // Entered and left while it already says "Yes": the code is not written again.
    sql("update QVDEDN set D1DESC = 'Shop' where D1COMP = 'ABC' and D1DEDN = 20");
    enterAndLeave(stores, QString());
    EXPECT_EQ(stored(dedn20), QStringLiteral("Shop"));
    // Switched off and on again: written again.
    enterAndLeave(stores, QStringLiteral("No"));
    // Switching to "No" leaves the deduction in place; it is neither removed nor renamed.
    EXPECT_EQ(stored(dedn20), QStringLiteral("Shop"));
    enterAndLeave(stores, QStringLiteral("Yes"));
    EXPECT_EQ(stored(dedn20), QStringLiteral("Stores"));
    // After two writes there is still one row, so the second did not add a duplicate.
    EXPECT_EQ(value(count20).toInt(), 1);

    widget<QPushButton>(s.get(), "btnupdate")->click();
    // The flag itself is checked after the update button, unlike the deduction, which is written
    // as soon as the box is left.
    EXPECT_EQ(stored("select P7FLAG102 from QVPARAM where P7COMP = 'ABC'"), QStringLiteral("Y"));
    s->close();
    EXPECT_EQ(stored("select D1DESC from QVDEDN where D1COMP = 'XYZ' and D1DEDN = 20"), QStringLiteral("Tuck Shop"));
}

TEST_F(CoParamScreen, AllowanceGridOffersTheUsableCodesOfTheCompany)
{
    addCompany("XYZ", "Xyz Mining", 2025, 3, "31/03/2025");
    // Each row tries one rule: ABC's codes 0 and 95 must be left out, 25, 94 and 121 must stay,
    // and 26 belongs to another company.
    struct Row {
        const char* comp;
        int code;
        const char* desc;
    } rows[] = {{"ABC", 0, "Net Salary "}, {"ABC", 25, "Housing"}, {"ABC", 94, "Cost of Living"},
                {"ABC", 95, "Not usable"}, {"ABC", 121, "Transport"}, {"XYZ", 26, "Other company"}};
    for (const Row& r : rows)
        sql("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values (?, ?, ?, 'T')",
            {QString::fromLatin1(r.comp), r.code, QString::fromLatin1(r.desc)});
    auto s = open();
    type(widget<QComboBox>(s.get(), "cmbgcola"), QStringLiteral("Yes"));
    auto* grid = widget<QTableWidget>(s.get(), "dbgallow");
    QStringList shown;
    for (int r = 0; r < grid->rowCount(); ++r)
        shown << grid->item(r, 0)->text();
    // Compares content and order together: the codes run by number, so "94" comes before "121",
    // which a sort by text would reverse.
    EXPECT_EQ(shown, (QStringList{"25", "94", "121"}));
    // Rows count from 0, so row 2 is the third code, 121.
    emit grid->cellClicked(2, 0);
    EXPECT_EQ(widget<QLineEdit>(s.get(), "edtgcolallow")->text(), QStringLiteral("121"));
    EXPECT_EQ(widget<QLineEdit>(s.get(), "edtgcoladesc")->text(), QStringLiteral("Transport"));
    // The picked code is in the context straight away, with no save in between.
    EXPECT_EQ(ctx().q1gcola, 121);
    s->close();
    // The grid's filter is not left on the allowance codes.
    EXPECT_FALSE(qv::dm().qvallowtbl.filtered());
}

TEST_F(CoParamScreen, NoPhotosFolderNoScreen)
{
    // A file where the "Images" folder should be: the folder cannot be made.
    QDir().mkpath(qv::photosFolder());
    const QString images = QDir(qv::photosFolder()).filePath(QStringLiteral("Images"));
    QFile f(images);
    // Opening for writing creates the empty file that blocks the folder name.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // Built here and not through open(), because the message must already have appeared from the
    // constructor, before show().
    auto s = std::make_unique<qv::Tqvcoparam>();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Cannot create ") + images)) << dialogs->last().toStdString();
    s->show();
    QApplication::processEvents();
    // show() after the failed start leaves the screen invisible with a Rejected result.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->result(), int(QDialog::Rejected));
    // One message in all: calling show() does not repeat it.
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
}

} // namespace
