// The Detailed Employee Takeon screen, driven offscreen by widget name on a real company database.
#include "screens/employees/qvmtmasterscr.h"

#include "employees/takeonfixture.h"
#include "platform/passwordhash.h"
#include "common/passwords.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/takeonpreview.h"
#include "screens/employees/employeescreens.h"
#include "screens/previewviewers.h"

#include <QApplication>
#include <QDirIterator>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using qv::ctx;

namespace {

// Opens the take-on screen offscreen, sends its named child widgets the events that an operator's
// keyboard and mouse would cause, then compares the company tables and the recorded dialog texts
// with what is expected. The tests share the global ctx(), the scripted dialogs and the database
// of the base fixture, so rows and flags are put in place before open(), and the dialogs are
// cleared just before the action under test. Fields are filled through type(), because a bare
// setText() would skip the entry and exit handling that checks and reformats them.
class MtMasterScreen : public takeontest::TakeOnTest {
protected:
    // The access level is read from the member access, so a test that wants another level must set
    // it before calling this. The caller owns the returned screen.
    std::unique_ptr<qv::Tqvmtmaster> open()
    {
        ctx().calledfrom = "N";
        ctx().accesslevel = access;
        auto s = std::make_unique<qv::Tqvmtmaster>();
        s->show();
        // Delivers events queued while the screen was being shown, so that this work is done
        // before a test touches a widget.
        QApplication::processEvents();
        // Set a second time so that the handlers run by the test see the chosen level, whatever
        // the opening left in the shared context.
        ctx().accesslevel = access;
        return s;
    }
    // An employee on file, written by the engine's own save.
    void addEmployee(const QString& number, const QString& surname)
    {
        // Callers pass the number right-aligned in five characters, such as "    1", the form in
        // which the tests look it up afterwards.
        loadCompany();
        qv::TakeOnEntry e = newEntry(number);
        e.surname = surname;
        e.idno.clear();
        // A failed ASSERT leaves this helper and not the calling test, which then goes on without
        // the employee.
        ASSERT_TRUE(qv::saveTakeOn(e));
        // The save and the screen work on the same shared data module, so its tables are closed
        // before the screen opens them for itself.
        qv::dm().closeAll();
    }

    // Searches the whole child tree for exactly this object name. The match is case-sensitive,
    // hence "Edtfirst" beside "edtname". EXPECT is used because ASSERT cannot stand in a function
    // that returns a value; after the failure is recorded, the null is still returned.
    template <typename T>
    T* w(QWidget* screen, const char* name)
    {
        T* x = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(x, nullptr) << name;
        return x;
    }
    QLineEdit* edit(QWidget* s, const char* name) { return w<QLineEdit>(s, name); }
    QComboBox* combo(QWidget* s, const char* name) { return w<QComboBox>(s, name); }
    QPushButton* button(QWidget* s, const char* name) { return w<QPushButton>(s, name); }

    // Sends the event straight to the widget, so the entry handling runs even when the offscreen
    // window is not active. The real keyboard focus does not move, and no other widget receives a
    // FocusOut.
    void focusIn(QWidget* x)
    {
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(x, &in);
    }
    // The operator enters a field, types and leaves it.
    void type(QLineEdit* e, const QString& text)
    {
        // The order follows an operator: entry first, so that the screen can note the old value,
        // then the text, then the exit. setText() by itself emits neither textEdited nor
        // editingFinished, so both are emitted by hand.
        focusIn(e);
        e->setText(text);
        emit e->textEdited(text);
        emit e->editingFinished();
    }
    // Works for editable boxes, since lineEdit() is null on others. The text goes into the edit
    // part without an activated signal, so the screen learns of the choice when editingFinished is
    // emitted.
    void type(QComboBox* box, const QString& text)
    {
        focusIn(box);
        box->setCurrentText(text);
        emit box->lineEdit()->editingFinished();
    }
    // Sends a press without a release. Qt passes a key press that a widget ignores on to its
    // parent, which is how a key sent to a field can reach the screen itself.
    void key(QWidget* x, int k)
    {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(x, &press);
    }
    // A column name cannot be a bound parameter, so it is put into the statement text, while the
    // number is bound. The number must have its leading blanks or no row matches.
    double amount(const char* col, const QString& number)
    {
        return value(QStringLiteral("select %1 from QVMASTER where M1COMP = 'ABC' and M1NUMBER = ?").arg(QLatin1String(col)),
                     {number})
            .toDouble();
    }

    // Read by open(). The tests here use "Y" for ordinary work and "E" for enquiry.
    QString access = "Y";
};

TEST_F(MtMasterScreen, TakeOnTwelveSaveAndReload)
{
    auto s = open();
    button(s.get(), "btntakeon")->click();
    EXPECT_TRUE(s->takingOn());
    EXPECT_TRUE(edit(s.get(), "edtnumber")->isVisible());
    // The defaults of a new employee.
    EXPECT_EQ(edit(s.get(), "edtppt")->text(), "  1");
    // The defaults are compared with their padding: the pay point is three characters wide and the
    // grade six, both right-aligned.
    EXPECT_EQ(edit(s.get(), "edtcost")->text(), "ADMIN");
    EXPECT_EQ(edit(s.get(), "edtgrade")->text(), "  WGR1");
    EXPECT_EQ(edit(s.get(), "edtdays")->text(), "22.00");
    EXPECT_EQ(combo(s.get(), "cmbsex")->currentText(), "Male");
    EXPECT_EQ(s->findChild<QDateEdit*>("dtpstart")->date(), QDate(2025, 3, 1));

    // Leaving the field pads the number to five characters: the two digits of "12" get three
    // blanks in front. The column checks below use that padded form.
    type(edit(s.get(), "edtnumber"), "12");
    EXPECT_EQ(edit(s.get(), "edtnumber")->text(), "   12");
    type(edit(s.get(), "Edtfirst"), "Rutendo");
    type(edit(s.get(), "edtname"), "Chiwenga");
    type(edit(s.get(), "edtidno"), "63-123456X42");
    type(edit(s.get(), "edtjob"), "Clerk");
    type(combo(s.get(), "cmbsex"), "Female");
    type(edit(s.get(), "edtsalary"), "2200");
    type(combo(s.get(), "cmbpmethod"), "Cash");
    type(edit(s.get(), "edtkids"), "2");
    type(edit(s.get(), "Edtaddr1"), "12 Samora Machel");
    s->findChild<QDateEdit*>("dtpbirth")->setDate(QDate(1990, 6, 15));
    button(s.get(), "btnupdate")->click();
    // A refused save would normally leave a dialog text behind; the texts are joined into the
    // failure output to show which check stopped it.
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(s->takingOn());
    EXPECT_EQ(s->shownNumber(), "   12");

    // One Update writes QVMASTER, QVPMASTER, QVPERSONAL and QVDATES, so columns of the four tables
    // are read back. Words chosen in the boxes are stored as letters, Female as F and Cash as C.
    EXPECT_EQ(column("QVMASTER", "M1", "M1NAME", "   12"), "Chiwenga");
    EXPECT_EQ(column("QVMASTER", "M1", "M1FIRST", "   12"), "Rutendo");
    EXPECT_EQ(column("QVMASTER", "M1", "M1SEX", "   12"), "F");
    EXPECT_EQ(column("QVMASTER", "M1", "M1IDNO", "   12"), "63-123456X42");
    EXPECT_EQ(column("QVMASTER", "M1", "M1PMETHOD", "   12"), "C");
    EXPECT_EQ(column("QVMASTER", "M1", "M1PINNO", "   12"), "");
    EXPECT_DOUBLE_EQ(amount("M1SALARY", "   12"), 2200.0);
    // The rate was not typed. It follows from the salary and the default days: 2200 / 22 = 100.
    EXPECT_DOUBLE_EQ(amount("M1RATE", "   12"), 100.0);
    EXPECT_DOUBLE_EQ(amount("M1DAYS", "   12"), 22.0);
    EXPECT_EQ(column("QVPMASTER", "P5", "P5NAME", "   12"), "Chiwenga");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6KIDS", "   12"), "2");
    EXPECT_EQ(column("QVPERSONAL", "P6", "P6ADDR1", "   12"), "12 Samora Machel");
    // Dates are stored as day/month/year text, so 15 June 1990 reads 15/06/1990.
    EXPECT_EQ(column("QVDATES", "D3", "D3BIRTH", "   12"), "15/06/1990");
    EXPECT_EQ(column("QVDATES", "D3", "D3START", "   12"), "01/03/2025");
    EXPECT_EQ(stored("select P7FLAG87 from QVPARAM where P7COMP = 'ABC'"), "N");

    // Reloaded on a new opening, the employee reads back as typed.
    s->close();
    // The first screen is destroyed before the next one opens, so the values below must come from
    // the database and not from its widgets.
    s.reset();
    auto again = open();
    again->showEmployeeNumber("   12");
    EXPECT_EQ(edit(again.get(), "edtname")->text(), "Chiwenga");
    EXPECT_EQ(edit(again.get(), "Edtfirst")->text(), "Rutendo");
    EXPECT_EQ(edit(again.get(), "edtidno")->text(), "63-123456X42");
    EXPECT_EQ(combo(again.get(), "cmbsex")->currentText(), "Female");
    EXPECT_EQ(combo(again.get(), "cmbpmethod")->currentText(), "Cash");
    // Typed as 2200, the amount is shown with a thousands separator and without empty decimals.
    EXPECT_EQ(edit(again.get(), "edtsalary")->text(), "2,200");
    EXPECT_EQ(edit(again.get(), "edtkids")->text(), "2");
    EXPECT_EQ(again->findChild<QDateEdit*>("dtpbirth")->date(), QDate(1990, 6, 15));

    // "12" again is refused and the edit emptied; 99999 too.
    button(again.get(), "btntakeon")->click();
    dialogs->clear();
    // "12" is padded before it is looked up, so it meets the stored "   12". The message is
    // compared in full, with its padded number and closing blank.
    type(edit(again.get(), "edtnumber"), "12");
    EXPECT_EQ(dialogs->texts(), QStringList{"Employee Number    12 terminated on "});
    EXPECT_EQ(edit(again.get(), "edtnumber")->text(), "");
    dialogs->clear();
    type(edit(again.get(), "edtnumber"), "99999");
    EXPECT_EQ(dialogs->texts(), QStringList{"Employee Number 99999 is invalid"});
    EXPECT_EQ(edit(again.get(), "edtnumber")->text(), "");
    EXPECT_EQ(value("select count(*) from QVMASTER where M1COMP = 'ABC' and M1NUMBER = '99999'").toInt(), 0);
}

// Walks one new employee through three refused saves. The fault of the step before is put right
// each time, so that the next check is the one that stops Update.
TEST_F(MtMasterScreen, SaveChecksFocusTheFieldConcerned)
{
    auto s = open();
    button(s.get(), "btntakeon")->click();
    type(edit(s.get(), "edtnumber"), "15");
    dialogs->clear();
    button(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kTakeOnNoName});
    type(edit(s.get(), "edtname"), "Moyo");
    type(edit(s.get(), "edtgrade"), "");
    // Leaving the field runs its exit handling, which may put a value back. Clearing it once more
    // without an exit makes sure that the grade is blank when Update runs.
    edit(s.get(), "edtgrade")->clear();
    dialogs->clear();
    button(s.get(), "btnupdate")->click();
    EXPECT_TRUE(dialogs->texts().isEmpty());
    // A blank grade stops the save without a dialog, so the row count is what proves the refusal.
    EXPECT_EQ(rows("QVMASTER", "M1", "   15"), 0);
    type(edit(s.get(), "edtgrade"), "  WGR1");
    // A number of children must be whole: 1.5 is refused with the same message as a text that is
    // no number.
    type(edit(s.get(), "edtkids"), "1.5");
    dialogs->clear();
    button(s.get(), "btnupdate")->click();
    EXPECT_EQ(dialogs->texts(), QStringList{qv::kTakeOnNonNumeric});
    EXPECT_EQ(rows("QVMASTER", "M1", "   15"), 0);
    // Neither the master row nor the personal row exists, so a late refusal does not leave half an
    // employee behind.
    EXPECT_EQ(rows("QVPERSONAL", "P6", "   15"), 0);
}

TEST_F(MtMasterScreen, SupervisorPasswordWrongPendingAndRight)
{
    // Must be stored before the screen opens. With a supervisor password on the company, a changed
    // salary has to be confirmed.
    sql("update QVCOMPANY set C2SUPERPASS = ? where C2COMP = 'ABC'", {qv::hashPassword("boss")});
    addEmployee("    1", "Moyo");
    auto s = open();
    s->showEmployeeNumber("    1");
    ASSERT_EQ(s->shownNumber(), "    1");
    QLineEdit* salary = edit(s.get(), "edtsalary");
    QLineEdit* pass = edit(s.get(), "edtsuperpass");

    // A changed salary waits for the password; F9 with the box open keeps the old salary.
    type(edit(s.get(), "edtname"), "Moyo-Dube");
    type(salary, "5000");
    // The password box appears when the salary field is left with a new amount; its visibility is
    // the sign that the amount is still pending.
    EXPECT_TRUE(pass->isVisible());
    key(pass, Qt::Key_F9);
    EXPECT_EQ(column("QVMASTER", "M1", "M1NAME", "    1"), "Moyo-Dube");   // the save ran
    EXPECT_DOUBLE_EQ(amount("M1SALARY", "    1"), 2200.0);

    // Wrong: the amount goes back; Cancel gives up.
    type(salary, "5000");
    dialogs->clear();
    // The answer is scripted before the password is typed, because the question is asked while the
    // password box is being left.
    dialogs->answer(qv::Answer::Cancel);
    type(pass, "wrong");
    EXPECT_EQ(dialogs->texts(), QStringList{"Invalid Password - Reenter?"});
    EXPECT_EQ(salary->text(), "2,200");
    EXPECT_FALSE(pass->isVisible());
    // Saving after the refusal shows that the abandoned 5000 was not kept somewhere to be written
    // later.
    button(s.get(), "btnupdate")->click();
    EXPECT_DOUBLE_EQ(amount("M1SALARY", "    1"), 2200.0);

    // Right (any case, blanks ignored): the amount is taken and saved.
    s->showEmployeeNumber("    1");
    // The employee was called up again just before, so the field starts from the stored 2,200 and
    // 5000 counts as a fresh change.
    type(salary, "5000");
    dialogs->clear();
    type(pass, "BOSS");
    EXPECT_TRUE(dialogs->texts().isEmpty());
    EXPECT_FALSE(pass->isVisible());
    // An accepted amount is in the field at once, reformatted, but it reaches QVMASTER with the
    // Update that follows.
    EXPECT_EQ(salary->text(), "5,000");
    button(s.get(), "btnupdate")->click();
    EXPECT_DOUBLE_EQ(amount("M1SALARY", "    1"), 5000.0);
}

TEST_F(MtMasterScreen, PendingSalaryIsNotSavedByTheSaveQuestion)
{
    sql("update QVCOMPANY set C2SUPERPASS = ? where C2COMP = 'ABC'", {qv::hashPassword("boss")});
    addEmployee("    1", "Moyo");
    addEmployee("    2", "Banda");
    auto s = open();
    s->showEmployeeNumber("    1");
    type(edit(s.get(), "edtsalary"), "9000");
    // The name is changed as well so that the save has something to write. Its arrival proves that
    // the save ran, and that the old 2200 is not just the result of no save at all.
    type(edit(s.get(), "edtname"), "Moyo-Dube");
    s->showEmployeeNumber("    2");   // the save question: Yes
    EXPECT_EQ(column("QVMASTER", "M1", "M1NAME", "    1"), "Moyo-Dube");
    EXPECT_DOUBLE_EQ(amount("M1SALARY", "    1"), 2200.0);
}

TEST_F(MtMasterScreen, PayPointChangeMovesTheIndexRow)
{
    addEmployee("    1", "Moyo");
    auto s = open();
    s->showEmployeeNumber("    1");
    type(edit(s.get(), "edtppt"), "  2");
    button(s.get(), "btnupdate")->click();
    // The pay point belongs to what identifies a QVPMASTER row, so a change from 1 to 2 must
    // remove the old row as well as write the new one. Counting both catches an employee listed
    // under two pay points.
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  1' and P5NUMBER = '    1'").toInt(), 0);
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC' and P5PPT = '  2' and P5NUMBER = '    1'").toInt(), 1);
}

TEST_F(MtMasterScreen, RemovalRefusedUnderEnquiryByEveryPath)
{
    addEmployee("    1", "Moyo");
    access = "E";
    auto s = open();
    s->showEmployeeNumber("    1");
    EXPECT_FALSE(button(s.get(), "btntakeon")->isVisible());
    dialogs->clear();
    s->findChild<QToolButton*>("imgdelete")->click();
    button(s.get(), "btndelete")->click();
    key(s.get(), Qt::Key_F6);
    // Three attempts leave two messages, so one of them ends without a dialog; the row counts
    // below cover that one too. The extra parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(dialogs->texts(), (QStringList{qv::kEnquireOnly, qv::kEnquireOnly}));
    EXPECT_EQ(rows("QVMASTER", "M1", "    1"), 1);
    EXPECT_EQ(rows("QVPMASTER", "P5", "    1"), 1);
}

TEST_F(MtMasterScreen, RemovalWithoutTransactionsShowsTheNextEmployee)
{
    addEmployee("    1", "Moyo");
    // A second employee is needed so that there is one to show after the removal.
    addEmployee("    2", "Banda");
    auto s = open();
    s->showEmployeeNumber("    1");
    dialogs->clear();
    button(s.get(), "btndelete")->click();
    // The whole list is compared, so a further question or warning for an employee without
    // transactions would fail here. The message holds the padded number, hence five blanks before
    // the 1.
    EXPECT_EQ(dialogs->texts(), QStringList{"Deleting Employee     1"});
    EXPECT_EQ(rows("QVMASTER", "M1", "    1"), 0);
    EXPECT_EQ(s->shownNumber(), "    2");
}

TEST_F(MtMasterScreen, LeavingByEscResetsTheEditModeTheScreenSet)
{
    // With this flag on, the screen starts without its Update button and shows it once Edit is
    // clicked. It is set before opening.
    sql("update QVQUEST set Q1FLAG64 = 'Y' where Q1COMP = 'ABC'");
    addEmployee("    1", "Moyo");
    addEmployee("    2", "Banda");
    auto s = open();
    s->showEmployeeNumber("    1");
    // isVisibleTo() asks whether the button would show inside the screen, whatever the state of
    // the screen's own window.
    EXPECT_FALSE(button(s.get(), "btnupdate")->isVisibleTo(s.get()));
    button(s.get(), "btnedit")->click();
    EXPECT_TRUE(s->editModeOn());
    EXPECT_TRUE(button(s.get(), "btnupdate")->isVisibleTo(s.get()));
    // Edit mode is written to the employee's row as soon as Edit is clicked, not with the next
    // save. The row would keep its "Y" if leaving the employee did not reset it.
    EXPECT_EQ(column("QVMASTER", "M1", "M1EDITMODE", "    1"), "Y");
    // Moving to another employee resets it ...
    s->showEmployeeNumber("    2");
    EXPECT_EQ(column("QVMASTER", "M1", "M1EDITMODE", "    1"), "N");
    EXPECT_FALSE(s->editModeOn());
    // ... and so does Esc.
    button(s.get(), "btnedit")->click();
    EXPECT_EQ(column("QVMASTER", "M1", "M1EDITMODE", "    2"), "Y");
    QPointer<qv::Tqvmtmaster> p(s.get());
    key(edit(s.get(), "edtname"), Qt::Key_Escape);
    // The unique_ptr still owns the screen, so Esc may close it but must not delete it; this line
    // and the owner both use it afterwards.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(column("QVMASTER", "M1", "M1EDITMODE", "    2"), "N");
}

TEST_F(MtMasterScreen, NextPastTheLastEmployeeClosesTheScreen)
{
    addEmployee("    1", "Moyo");
    auto s = open();
    s->showEmployeeNumber("    1");
    // Without this check, the last expectation would also pass for a screen that had not appeared
    // at all.
    ASSERT_TRUE(s->isVisible());
    button(s.get(), "btnnext")->click();
    EXPECT_FALSE(s->isVisible());
}

TEST_F(MtMasterScreen, RegisteredAndItsLinksReachTheRegistry)
{
    qv::installEmployeeScreens();
    // create() hands over a new dialog, so it goes straight into an owner. It is released before
    // open() makes a second screen on the same shared context and tables.
    std::unique_ptr<QDialog> made(qv::screens().create("Tqvmtmaster", nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->objectName(), "qvmtmaster");
    made.reset();

    addEmployee("    1", "Moyo");
    auto s = open();
    s->showEmployeeNumber("    1");
    // A screen that is not part of this build says so, and the employee stays shown.
    qv::screens().unregisterScreen("Tqvlvecap");
    dialogs->clear();
    button(s.get(), "btnleave")->click();
    EXPECT_EQ(dialogs->texts().size(), 1);
    EXPECT_EQ(s->shownNumber(), "    1");
    EXPECT_EQ(edit(s.get(), "edtname")->text(), "Moyo");
}

using screentest::PreviewCounter;

// Looks through subfolders too. The order of the paths found is not fixed, so callers use just
// their number.
QStringList pdfsUnder(const QString& folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

TEST_F(MtMasterScreen, PreviewAndPdfOfTheTakeOnSheet)
{
    qv::installTakeOnSheets();
    int previews = 0;
    // The counter keeps the address of a local variable, so this viewer must be replaced before
    // the test returns, as the last line does.
    qv::rep::setReportViewer(std::make_unique<PreviewCounter>(&previews));
    addEmployee("    1", "Moyo");
    auto s = open();
    s->showEmployeeNumber("    1");
    key(edit(s.get(), "edtname"), Qt::Key_F5);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(pdfsUnder(root.path()).isEmpty());
    // The PDF image asks first: No writes nothing, Yes one file.
    dialogs->answer(qv::Answer::No);
    s->findChild<QToolButton*>("imgpdf")->click();
    EXPECT_TRUE(pdfsUnder(root.path()).isEmpty());
    dialogs->clear();
    s->findChild<QToolButton*>("imgpdf")->click();
    EXPECT_TRUE(dialogs->saw("Are you sure you want to Create this PDF?"));
    EXPECT_EQ(pdfsUnder(root.path()).size(), 1) << dialogs->texts().join('|').toStdString();
    // Still one: making the PDF does not pass through the preview viewer.
    EXPECT_EQ(previews, 1);
    // The employee is shown again afterwards.
    EXPECT_EQ(s->shownNumber(), "    1");
    EXPECT_EQ(edit(s.get(), "edtname")->text(), "Moyo");
    s->close();
    // The registry and the viewer are shared by the whole test program, so what this test added is
    // taken out again.
    qv::screens().unregisterScreen("Tqvexmaster");
    qv::screens().unregisterScreen("Tqvblankmaster");
    qv::rep::setReportViewer(nullptr);
}

} // namespace

namespace {

// Save (F9) after an employee is picked in the grid, with Automatic Call Up on: the next employee is
// called up, and on the last one the saved employee stays shown; the screen never closes by a save.
TEST_F(MtMasterScreen, SaveByF9AfterAGridPickKeepsTheScreenOpen)
{
    sql("update QVQUEST set Q1FLAG40 = 'Y' where Q1COMP = 'ABC'");
    addEmployee("    1", "Moyo");
    addEmployee("    2", "Banda");
    addEmployee("    3", "Chikwanha");
    auto s = open();
    QComboBox* autoCall = combo(s.get(), "cmbauto");
    auto* grid = w<QTableWidget>(s.get(), "dbgmaster");
    // Asserted because the loop reads grid items by row, and item() gives null for a row that is
    // not there.
    ASSERT_EQ(grid->rowCount(), 3);
    struct Case {
        int row;            // the grid row picked
        const char* shown;  // the employee shown after F9
    };
    // Rows 0, 1 and 2 hold employees 1, 2 and 3. Saving 1 calls up 2 and saving 2 calls up 3;
    // after 3 there is no next one, so 3 stays. The cases share one screen and run in order.
    for (const Case& k : {Case{0, "    2"}, Case{1, "    3"}, Case{2, "    3"}}) {
        SCOPED_TRACE(k.row);
        autoCall->setCurrentText("Yes");
        // Emitted directly in place of a mouse click. Column 1 holds the employee number, as the
        // next check relies on.
        emit grid->cellClicked(k.row, 1);
        ASSERT_EQ(s->shownNumber(), grid->item(k.row, 1)->text());
        // The job text differs for each row, so there is a real change to save and the stored
        // value shows which case wrote it.
        type(edit(s.get(), "edtjob"), QStringLiteral("Clerk %1").arg(k.row));
        dialogs->clear();
        grid->setFocus();
        // F9 goes to the grid, where the operator is after a pick, so the screen must handle the
        // key without an edit field having it.
        key(grid, Qt::Key_F9);
        EXPECT_TRUE(s->isVisible()) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(s->shownNumber(), QString::fromLatin1(k.shown));
        // Reads the employee that was picked, not the one now shown, since the save may already
        // have moved on.
        EXPECT_EQ(column("QVMASTER", "M1", "M1JOB", grid->item(k.row, 1)->text()), QStringLiteral("Clerk %1").arg(k.row));
    }
}

} // namespace
