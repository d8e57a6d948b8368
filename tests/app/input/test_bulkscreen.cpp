// Bulk Input opened from its menu item and driven offscreen by widget name: short time of 300.01
// days refused and reset, 300 kept, F9 saving and calling up the next employee, and the save of the
// last employee moving past the end and closing the screen; the other company untouched.
#include "codescreenfixture.h"
#include "screens/input/adgenscreens.h"
#include "app/widgetfinders.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using qv::Answer;

namespace {

// Gives two companies the same two employees and runs a data-entry dialog against them, checking
// both what the widgets show and what the database holds afterwards. A test adds the rows it
// needs, opens the dialog by menu item, and works in a lambda that finds widgets by object name
// and sends them signals, keys or mouse events. Questions and messages go through a scripted
// dialogs object, which answers them and remembers their texts. Rows must be in place before the
// dialog opens, and widget state must be read inside the lambda, while the dialog is in hand.
// Figures mostly follow from salary 1000, 20 days and rate 50.
class BulkScreen : public CodeScreenTest {
protected:
    void SetUp() override
    {
        // The base set-up must come first: the statements after it are updates, which change
        // nothing if the company and parameter rows are not there yet.
        CodeScreenTest::SetUp();
        qv::installAdgenScreens();
        // the screen reads the company afresh when it opens
        sql(QStringLiteral("update qvcompany set c2sw = 'W', c2timehd = 'D', c2stimehd = 'D', c2otimehd = 'H', c2hpday = 8, "
                           "c2paydate = '28/03/2025' where c2comp = 'ABC'"));
        // Set to N here; the multi-user case in test_costmenus.cpp sets the same flag to Y.
        sql(QStringLiteral("update qvparam set p7flag89 = 'N' where p7comp = 'ABC'"));
        // Both companies get the same employee numbers, so a statement in the screen that left out
        // the company would also change the XYZ twin and be caught. Salary 1000 over 20 days gives
        // 50, the same as the stored rate, unless a test adds other pay.
        for (const char* comp : {"ABC", "XYZ"})
            for (const char* number : {"00001", "00002"})
                sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1grade, m1name, m1salary, m1rate, m1days, "
                                   "m1absent, m1minwage, m1status, m1endyr, m1enddm, m1stime) "
                                   "values (?, ?, '  1', 'G1', 'Moyo', 1000, 50, 20, 'N', 'N', 'N', 0, 0, 0)"),
                    {QString::fromLatin1(comp), QString::fromLatin1(number)});
    }
};

// Goes through the two employees once for each of the two menu items. Both ways of saving are
// used, F9 for the first employee and the button for the second, and the stored rows are checked
// only after the dialog is done.
TEST_F(BulkScreen, ShortTimeForEachEmployeeThenTheScreenCloses)
{
  for (const char* item : {"bulk", "BulkInput1"}) {
    SCOPED_TRACE(item);
    // Both passes share one database, so the 300 and 2 saved in the first are wiped here. Without
    // this the second pass would find its expected rows already stored, even if it saved nothing.
    sql(QStringLiteral("update qvmaster set m1stime = 0, m1stamt = 0"));
    // Set for both companies, so that the checks at the end can tell a save that turns the flag to
    // N for ABC alone from one that forgets the company.
    sql(QStringLiteral("update qvparam set p7flag87 = 'Y'"));
    bool closed = false;
    openItem(item, "qvbulk", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmballded")->currentText(), QStringLiteral("Days Worked")) << "a wages company";
        c(d, "cmballded")->setCurrentText(QStringLiteral("Short Time"));
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00001"));
        EXPECT_EQ(w<QLabel>(d, "lbldays")->text(), QStringLiteral("Enter Days"));
        // Only 0.01 over the limit, to pin the edge. setText does not raise editingFinished, so it
        // is emitted by hand, as leaving the box would do.
        e(d, "edtqty")->setText(QStringLiteral("300.01"));
        emit e(d, "edtqty")->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Maximum Days allowed is 300"));
        EXPECT_EQ(e(d, "edtqty")->text(), QStringLiteral("0.00"));
        // Exactly the limit, which must be accepted: 300 days at the rate of 50 give 15,000.00.
        e(d, "edtqty")->setText(QStringLiteral("300"));
        emit e(d, "edtqty")->editingFinished();
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("15,000.00"));
        // The save also moves on, so the quantity typed next belongs to 00002.
        codetest::press(e(d, "edtqty"), Qt::Key_F9);
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002")) << "automatic call-up";
        e(d, "edtqty")->setText(QStringLiteral("2"));
        emit e(d, "edtqty")->editingFinished();
        // Saves 00002 and then looks for the next employee. There is none after 00002, so the
        // dialog closes, which the next line reads while the dialog can still be reached.
        w<QPushButton>(d, "btnupdate")->click();
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed) << "past the last employee the screen closes";
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00001' and m1stime = 300 "
                                   "and m1stamt = 15000")),
              1);
    // 2 days at 50 give 100.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00002' and m1stime = 2 "
                                   "and m1stamt = 100")),
              1);
    // The twins in the other company had their short time set to 0 at the start of the pass, so
    // any row counted here was changed by the screen.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'XYZ' and m1stime <> 0")), 0);
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'ABC'")), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("select p7flag87 from qvparam where p7comp = 'XYZ'")), QStringLiteral("Y"));
  }
}

} // namespace

namespace {

// Overtime keyed in hours for a company whose normal time is in days: valued at the employee's
// pay rate as the rate routines work it out (performance pay counts), not at his stored rate.
TEST_F(BulkScreen, OvertimeAtTheWorkedOutRate)
{
    // Turns performance pay on for ABC only; with it the rate is worked out from more than the
    // salary of 1000.
    sql(QStringLiteral("update qvcompany set c2useperform = 'Y' where c2comp = 'ABC'"));
    allow(1, "Overtime", "O", "N");
    // The factor for overtime. With it 4 hours come to 45.00 at the worked-out rate, but to 4 x 50
    // / 8 x 1.5 = 37.50 at the stored rate, so the two ways cannot be confused.
    sql(QStringLiteral("update qvallow set a1bigrate = 1.5 where a1comp = 'ABC' and a1allow = 1"));
    // The extra 200 that raises the pay from 1000 to 1200. Only 00002 has it, which is why the
    // test steps on to that employee before typing hours.
    sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00002', 1, 90, 0, 200)"));
    openItem("BulkInput1", "qvbulk", [&](QDialog* d) {
        c(d, "cmballded")->setCurrentText(QStringLiteral("Allowance"));
        auto* list = w<QTableWidget>(d, "dbgallow");
        // Looks for the code in the first column rather than relying on a fixed row, then emits
        // the signal a click on that row would give.
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == QStringLiteral("1")) emit list->cellClicked(r, 0);
        // A failed ASSERT returns from the lambda only. The typing below is skipped, but the
        // database checks after openItem still run and may fail as well.
        ASSERT_EQ(e(d, "edtallowcode")->text(), QStringLiteral("1"));
        w<QPushButton>(d, "btnnext")->click();
        ASSERT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002"));
        e(d, "edtqty")->setText(QStringLiteral("4"));
        emit e(d, "edtqty")->editingFinished();
        // In steps: 1200 / 20 = 60 a day, 60 / 8 = 7.50 an hour, 7.50 x 1.5 = 11.25, and 4 hours
        // of that are 45.00.
        EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("45.00")) << "4 hours x (1000 + 200) / 20 days / 8 hours x 1.5";
        codetest::press(e(d, "edtqty"), Qt::Key_F9);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00002' and e2allow = 1 "
                                   "and e2qty = 4 and e2amt = 45")),
              1);
    // The performance line must stay as it was: saving allowance 1 adds a line beside allowance 90
    // and does not replace it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2comp = 'ABC' and e2number = '00002' and e2allow = 90 "
                                   "and e2amt = 200")),
              1);
    // Stepping past 00001 without typing anything must leave no line for that employee, and the
    // other company gets none either.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvearn where e2number = '00001' or e2comp = 'XYZ'")), 0);
}

} // namespace

namespace {

// The employee chosen by the sort order, the name look-up, the grid and a typed number; the
// present line shown in the deduction grid; what was typed and not saved offered for saving
// before the screen moves to another employee; a code the list does not hold refused.
TEST_F(BulkScreen, ChoosingEmployeesAndTheSaveQuestion)
{
    // No company in the condition, so 00002 becomes Banda in both. The new name makes surname
    // order (00002, 00001) the reverse of number order, so a sort that did nothing would show.
    sql(QStringLiteral("update qvmaster set m1name = 'Banda', m1first = 'Chipo' where m1number = '00002'"));
    // Clears any deduction 30 the base set-up may hold, so that the one added next is the only one
    // with this code.
    sql(QStringLiteral("delete from qvdedn where d1comp = 'ABC' and d1dedn = 30"));
    dedn(30, "Union", "A", "N", "N");
    // The present line of 00001. It gives the deduction grid something to show and the amount box
    // a starting figure of 12.00.
    sql(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '00001', 1, 30, 12)"));
    // Imitates a user. setText alone raises neither textEdited, which Qt keeps for changes made by
    // the user, nor editingFinished, which comes with leaving the box, so both are emitted here.
    auto typed = [](QLineEdit* edit, const QString& text) {
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
    };
    for (const char* item : {"bulk", "BulkInput1"}) {
        SCOPED_TRACE(item);
        // Puts back the starting state for the second menu item: the first pass leaves 20 on the
        // line of 00001 and a new line of 15 for 00002.
        sql(QStringLiteral("update qvless set l1amt = 12 where l1number = '00001'"));
        sql(QStringLiteral("delete from qvless where l1number = '00002'"));
        // Forgets the messages of the pass before; otherwise the save question seen there would
        // satisfy the check in this one.
        dialogs->clear();
        bool closed = false;
        openItem(item, "qvbulk", [&](QDialog* d) {
            auto* people = w<QTableWidget>(d, "dbgidmaster");
            // isVisibleTo asks whether the grid would show whenever the dialog does, so the answer
            // concerns the grid's own state and not the window's.
            EXPECT_TRUE(people->isVisibleTo(d)) << "the grid with the ID number unless the settings ask otherwise";
            EXPECT_FALSE(w<QTableWidget>(d, "dbgmaster")->isVisibleTo(d));
            c(d, "cmballded")->setCurrentText(QStringLiteral("Deduction"));
            // Code 77 is not among the deductions, so the message must come and the box must not
            // keep the number. The blank at the end of the message is part of the text compared.
            typed(e(d, "edtdedn"), QStringLiteral("77"));
            EXPECT_EQ(dialogs->last(), QStringLiteral("Invalid code "));
            EXPECT_NE(e(d, "edtdedn")->text(), QStringLiteral("77"));
            typed(e(d, "edtdedn"), QStringLiteral("30"));
            EXPECT_EQ(e(d, "edtdesc")->text(), QStringLiteral("Union"));
            c(d, "cmbsort")->setCurrentText(QStringLiteral("Surname"));
            EXPECT_EQ(people->item(0, 1)->text(), QStringLiteral("00002")) << "Banda before Moyo";
            // Entry 1 is the second in surname order, Moyo, hence 00001. The signal is emitted by
            // hand because Qt raises activated for a choice by the user and not for one made by
            // program.
            emit c(d, "dblpname")->activated(1);
            EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00001"));
            auto* lines = w<QTableWidget>(d, "dbgless");
            ASSERT_EQ(lines->rowCount(), 1);
            EXPECT_EQ(lines->item(0, 2)->text(), QStringLiteral("12.00"));
            EXPECT_EQ(e(d, "edtamt")->text(), QStringLiteral("12.00"));
            // Left unsaved on purpose, so that the click on another employee has a pending change
            // to ask about.
            typed(e(d, "edtamt"), QStringLiteral("20"));
            emit people->cellClicked(0, 1);   // Banda, without saving first
            // No answer is scripted, and the 20 found in the table at the end shows that the
            // default answer saves.
            EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
            EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002"));
            typed(e(d, "edtempno"), QStringLiteral("7"));
            EXPECT_EQ(e(d, "edtname")->text(), QString()) << "no such employee: the fields are emptied";
            // A bare 2 finds employee 00002, so the typed number need not carry its leading zeros.
            typed(e(d, "edtempno"), QStringLiteral("2"));
            EXPECT_EQ(e(d, "edtname")->text(), QStringLiteral("Banda"));
            // Banda has no deduction yet. The grid must lose the line of the employee shown
            // before, and the 15 typed next becomes a new line.
            EXPECT_EQ(lines->rowCount(), 0);
            typed(e(d, "edtamt"), QStringLiteral("15"));
            codetest::press(e(d, "edtamt"), Qt::Key_F9);
            EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00001")) << "the next in surname order";
            // Nothing was typed for 00001 this time, so F3 just moves on. In surname order 00001
            // is the last, and moving past it closes the screen.
            codetest::press(e(d, "edtamt"), Qt::Key_F3);
            closed = !d->isVisible();
        });
        EXPECT_TRUE(closed) << "past the last employee the screen closes";
        // The 20 was never saved with F9; it can only have come from the save question raised by
        // the click on Banda.
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvless where l1comp = 'ABC' and l1number = '00001' and l1dedn = 30 "
                                       "and l1amt = 20")),
                  1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvless where l1comp = 'ABC' and l1number = '00002' and l1dedn = 30 "
                                       "and l1amt = 15")),
                  1);
        EXPECT_EQ(count(QStringLiteral("select count(*) from qvless where l1comp = 'XYZ'")), 0);
    }
}

// An employee who holds ten allowance codes and not the one chosen is told so and passed over.
TEST_F(BulkScreen, TenAllowancesPassedOver)
{
    // Room for the Bonus added next: an allowance 41 already there would clash with it or appear
    // twice in the list.
    sql(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow = 41"));
    allow(41, "Bonus", "T", "N");
    sql(QStringLiteral("update qvallow set a1bigrate = 0 where a1comp = 'ABC' and a1allow = 41"));
    // Fills 00001 with ten lines under codes 51 to 60. None of them is 41, so choosing 41 would
    // need an eleventh line.
    for (int seq = 1; seq <= 10; ++seq)
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt) values ('ABC', '00001', ?, ?, 5)"),
            {seq, 50 + seq});
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        c(d, "cmballded")->setCurrentText(QStringLiteral("Allowance"));
        auto* list = w<QTableWidget>(d, "dbgallow");
        // Picking the allowance is what sets off the check of the employee on screen. The message
        // and the move to 00002 follow from this click, with no quantity typed.
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->item(r, 0)->text() == QStringLiteral("41")) emit list->cellClicked(r, 0);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("There are already 10 Allowances  for this Employee")));
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002"));
    });
}

// Amounts take only what a number is written with and code boxes only digits: a stray letter in
// an amount would otherwise read as 0 and remove the line when saved.
TEST_F(BulkScreen, NumberBoxesRefuseOtherKeys)
{
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        c(d, "cmballded")->setCurrentText(QStringLiteral("Deduction"));
        // One row per key press with the outcome expected. The full stop appears for both boxes
        // because they differ on it: an amount may hold one, a code may not.
        struct Key {
            const char* box;
            int key;
            const char* text;
            bool refused;
        } keys[] = {{"edtamt", Qt::Key_O, "O", true},     {"edtamt", Qt::Key_1, "1", false},
                    {"edtamt", Qt::Key_Period, ".", false}, {"edtamt", Qt::Key_Comma, ",", false},
                    {"edtdedn", Qt::Key_Period, ".", true}, {"edtdedn", Qt::Key_A, "a", true},
                    {"edtdedn", Qt::Key_3, "3", false}};
        for (const Key& k : keys) {
            SCOPED_TRACE(std::string(k.box) + " " + k.text);
            QLineEdit* box = e(d, k.box);
            // Cleared for each key, so that a refusal seen earlier is not counted for this one.
            dialogs->clear();
            box->setText(QStringLiteral("1"));
            // With the cursor at the end an accepted key is appended, so 1 becomes 11, 1. or 13,
            // while a refused key leaves the 1 alone.
            box->setCursorPosition(1);
            codetest::press(box, k.key, QString::fromLatin1(k.text));
            EXPECT_EQ(dialogs->saw(QStringLiteral("Non Numeric Field")), k.refused);
            EXPECT_EQ(box->text(), k.refused ? QStringLiteral("1") : QStringLiteral("1") + QString::fromLatin1(k.text));
        }
    });
}

// The capture type, the automatic call-up and the order step on a double-click; the navigator
// goes to the first and last employee and stops at either end.
TEST_F(BulkScreen, DoubleClicksAndTheNavigator)
{
    // A third employee gives the navigator a middle: from 00003 one step back must land on 00002
    // and not on the first.
    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1grade, m1name, m1first, m1salary, m1rate, m1days, "
                       "m1absent, m1minwage, m1status, m1endyr, m1enddm, m1stime) "
                       "values ('ABC', '00003', '  1', 'G1', 'Ncube', 'Ann', 1000, 50, 20, 'N', 'N', 'N', 0, 0, 0)"));
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        // Each row sets its own starting entry, so a wrong step does not upset the rows after it.
        // Days Worked back to Allowance and First Name back to Number are the steps that wrap
        // round.
        struct Step {
            const char* box;
            const char* from;
            const char* to;
        } steps[] = {{"cmballded", "Allowance", "Deduction"},  {"cmballded", "Deduction", "Leave Journal"},
                     {"cmballded", "Leave Journal", "Short Time"}, {"cmballded", "Short Time", "Days Worked"},
                     {"cmballded", "Days Worked", "Allowance"},  {"cmbauto", "Yes", "No"},
                     {"cmbauto", "No", "Yes"},                  {"cmbsort", "Number", "Surname"},
                     {"cmbsort", "First Name", "Number"}};
        for (const Step& s : steps) {
            SCOPED_TRACE(std::string(s.box) + " " + s.from);
            QComboBox* box = c(d, s.box);
            box->setCurrentText(QString::fromLatin1(s.from));
            // Built and sent straight to the box, since there is no real mouse behind an offscreen
            // test.
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(box, &dbl);   // a box of fixed entries, no line edit
            EXPECT_EQ(box->currentText(), QString::fromLatin1(s.to));
        }
        // The last step above left the order on Number, which the employee numbers expected below
        // rely on.
        c(d, "cmballded")->setCurrentText(QStringLiteral("Days Worked"));
        // Unlike the steps above, these moves build on each other: 00003, still 00003 at the end,
        // back to 00002, first 00001, still 00001 at the start.
        struct Nav {
            const char* button;
            const char* shown;
        } moves[] = {{"DBNav1Last", "00003"}, {"DBNav1Next", "00003"}, {"DBNav1Prior", "00002"},
                     {"DBNav1First", "00001"}, {"DBNav1Prior", "00001"}};
        for (const Nav& m : moves) {
            w<QPushButton>(d, m.button)->click();
            EXPECT_EQ(e(d, "edtempno")->text(), QString::fromLatin1(m.shown)) << m.button;
        }
        // Past the end the navigator behaves differently from a save or F3, which close the screen
        // there.
        EXPECT_TRUE(d->isVisible()) << "the navigator stops at either end";
    });
}

// Changing the capture type with something typed: the question saves it as what it was typed for.
TEST_F(BulkScreen, ChangingTheCaptureTypeSavesWhatWasTypedAsTyped)
{
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        c(d, "cmballded")->setCurrentText(QStringLiteral("Short Time"));
        QLineEdit* qty = e(d, "edtqty");
        qty->setText(QStringLiteral("3"));
        // Marks the 3 as typed by the user, so that the change of type below has something to ask
        // about.
        emit qty->textEdited(qty->text());
        emit qty->editingFinished();
        dialogs->clear();
        // Two things must happen in the right order here: the 3 is saved as short time, and only
        // then does the box take its new meaning and load the days worked.
        c(d, "cmballded")->setCurrentText(QStringLiteral("Days Worked"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
        EXPECT_EQ(qty->text(), QStringLiteral("20.00")) << "the days of the employee shown";
    });
    // 3 x 50 = 150 under short time, with the days still 20. Had the save followed the change of
    // type, the 3 would have landed in m1days.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00001' and m1stime = 3 "
                                   "and m1stamt = 150 and m1days = 20")),
              1);
}

// A "No" to the save question holds the automatic call-up: the next saves stay with the employee
// shown until a "Yes" to the question lets it go on.
TEST_F(BulkScreen, NoToTheSaveQuestionHoldsTheCallUpTillAYes)
{
    // The cast makes the figure come back as a plain whole number, so it can be compared with text
    // such as 9.
    auto days = [this](const char* number) {
        return text(QStringLiteral("select cast(m1days as integer) from qvmaster where m1comp = 'ABC' and m1number = ?"),
                    {QString::fromLatin1(number)});
    };
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        ASSERT_EQ(c(d, "cmballded")->currentText(), QStringLiteral("Days Worked"));
        QLineEdit* qty = e(d, "edtqty");
        auto typed = [qty](const char* t) {
            qty->setText(QString::fromLatin1(t));
            emit qty->textEdited(qty->text());
            emit qty->editingFinished();
        };
        // One continuous run, so the order of the rows matters. It starts on 00001 and ends with
        // 00001 holding 9 and 00002 holding 8.
        struct Move {
            const char* typed;
            const char* how;      // F9, or the button pressed with the question answered
            Answer answer;
            const char* shownAfter;
        } moves[] = {{"5", "btnnext", Answer::No, "00002"},   // not saved
                     {"6", "F9", Answer::Yes, "00002"},       // saved, the call-up held
                     {"7", "F9", Answer::Yes, "00002"},       // still held
                     {"8", "DBNav1Prior", Answer::Yes, "00001"},
                     {"9", "F9", Answer::Yes, "00002"}};      // a Yes let the call-up go on
        for (const Move& m : moves) {
            SCOPED_TRACE(std::string(m.typed) + " " + m.how);
            typed(m.typed);
            if (std::string(m.how) == "F9") {
                codetest::press(qty, Qt::Key_F9);
            } else {
                // Scripted only before a button, where leaving the employee raises the question.
                // F9 saves without asking, so the answer in its rows is not used.
                dialogs->answer(m.answer);
                w<QPushButton>(d, m.how)->click();
            }
            EXPECT_EQ(e(d, "edtempno")->text(), QString::fromLatin1(m.shownAfter));
            EXPECT_TRUE(d->isVisible());
        }
    });
    EXPECT_EQ(days("00001"), QStringLiteral("9"));
    // 6, 7 and 8 were saved for this employee in turn. The 8 came from the Yes given on the way
    // back to 00001.
    EXPECT_EQ(days("00002"), QStringLiteral("8"));
}

} // namespace

namespace {

using apptest::click;

// A click on the amount or the quantity empties it for the new figure; left (or saved) without
// anything typed it gets its figure back, so that a stray click does not save 0 and remove the line.
TEST_F(BulkScreen, AClickEmptiesTheBoxButAClickAloneChangesNoFigure)
{
    sql(QStringLiteral("delete from qvdedn where d1comp = 'ABC' and d1dedn = 30"));
    dedn(30, "Union", "A", "N", "N");
    sql(QStringLiteral("insert into qvless (l1comp, l1number, l1seq, l1dedn, l1amt) values ('ABC', '00001', 1, 30, 12)"));
    sql(QStringLiteral("update qvmaster set m1stime = 3, m1stamt = 150 where m1comp = 'ABC' and m1number = '00001'"));
    // Reads the line from the table itself, so the checks between the steps see what was stored
    // and not what the box shows. If the line were removed there would be no 12 to find.
    auto union30 = [this] {
        return text(QStringLiteral("select cast(l1amt as integer) from qvless where l1comp = 'ABC' and l1number = '00001' "
                                   "and l1dedn = 30"));
    };
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        // With the call-up off, F9 leaves 00001 on screen, and the same line can be clicked, saved
        // and checked several times.
        c(d, "cmbauto")->setCurrentText(QStringLiteral("No"));
        c(d, "cmballded")->setCurrentText(QStringLiteral("Deduction"));
        QLineEdit* amt = e(d, "edtamt");
        e(d, "edtdedn")->setText(QStringLiteral("30"));
        emit e(d, "edtdedn")->editingFinished();
        ASSERT_EQ(amt->text(), QStringLiteral("12.00"));
        click(amt);
        EXPECT_EQ(amt->text(), QString()) << "emptied for the new figure";
        // Leaving the box with no textEdited since the click counts as a stray click, so the 12.00
        // comes back.
        emit amt->editingFinished();
        EXPECT_EQ(amt->text(), QStringLiteral("12.00")) << "left without typing";
        click(amt);
        // Pressed while the box is still empty and before editingFinished, so the save itself has
        // to put the old figure back first.
        codetest::press(amt, Qt::Key_F9);
        EXPECT_EQ(union30(), QStringLiteral("12")) << "saved straight after a click";
        click(amt);
        amt->setText(QStringLiteral("20"));
        // This signal is what separates a new figure from a stray click; after it the 20 is kept
        // and not replaced by the old 12.00.
        emit amt->textEdited(amt->text());
        emit amt->editingFinished();
        EXPECT_EQ(amt->text(), QStringLiteral("20.00"));
        codetest::press(amt, Qt::Key_F9);
        EXPECT_EQ(union30(), QStringLiteral("20"));

        c(d, "cmballded")->setCurrentText(QStringLiteral("Short Time"));
        QLineEdit* qty = e(d, "edtqty");
        ASSERT_EQ(qty->text(), QStringLiteral("3.00"));
        click(qty);
        EXPECT_EQ(qty->text(), QString());
        // The same rule for the quantity: saved straight after the click, it shows and stores 3
        // again.
        codetest::press(qty, Qt::Key_F9);
        EXPECT_EQ(qty->text(), QStringLiteral("3.00"));
        // For short time the amount is 3 x 50 and not keyed in, so a click must leave it alone,
        // unlike the deduction amount above.
        click(amt);
        EXPECT_EQ(amt->text(), QStringLiteral("150.00")) << "a worked-out amount is not emptied";
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00001' and m1stime = 3 "
                                   "and m1stamt = 150")),
              1);
}

// The boxes keyed into take the edit colour while they have the focus and the background colour
// after, as on every other screen.
TEST_F(BulkScreen, FocusColour)
{
    const qv::Context& cx = qv::ctx();
    // If the two colours were the same, the checks below would pass without the screen doing
    // anything, so the test stops here.
    ASSERT_NE(cx.editcolour, cx.backcolour);
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        c(d, "cmballded")->setCurrentText(QStringLiteral("Allowance"));
        for (const char* name : {"edtempno", "edtallowcode", "edtdedn", "edtqty", "edtamt"}) {
            SCOPED_TRACE(name);
            QLineEdit* box = e(d, name);
            EXPECT_EQ(box->palette().color(QPalette::Base), cx.backcolour);
            // Focus events are sent directly, so the result does not depend on which window is
            // active offscreen.
            QFocusEvent in(QEvent::FocusIn);
            QApplication::sendEvent(box, &in);
            EXPECT_EQ(box->palette().color(QPalette::Base), cx.editcolour);
            QFocusEvent out(QEvent::FocusOut);
            QApplication::sendEvent(box, &out);
            // Checked again after the loss of focus, so that a box which keeps the edit colour is
            // caught.
            EXPECT_EQ(box->palette().color(QPalette::Base), cx.backcolour);
        }
    });
}

// "Rate of Pay" only where the amount is worked out from it.
TEST_F(BulkScreen, RateOfPayOnlyWhereItIsUsed)
{
    sql(QStringLiteral("delete from qvallow where a1comp = 'ABC' and a1allow in (1, 2, 41)"));
    allow(1, "Overtime", "O", "N");
    allow(2, "Leave Pay", "L", "N");
    allow(41, "Bonus", "T", "N");
    // With no factor the Bonus is a plain amount, so the rate plays no part in it. Overtime and
    // leave pay do use the rate.
    sql(QStringLiteral("update qvallow set a1bigrate = 0 where a1comp = 'ABC' and a1allow = 41"));
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        // The last row repeats the first on purpose: after several cases that show the rate, it
        // proves that the rate is hidden again.
        struct Case {
            const char* capture;
            int code;   // allowance chosen, 0 none
            bool shown;
        } cases[] = {{"Allowance", 41, false}, {"Allowance", 1, true}, {"Allowance", 2, true},
                     {"Deduction", 0, false},  {"Leave Journal", 0, false}, {"Short Time", 0, true},
                     {"Days Worked", 0, true}, {"Allowance", 41, false}};
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.capture) + " " + std::to_string(k.code));
            c(d, "cmballded")->setCurrentText(QString::fromLatin1(k.capture));
            if (k.code != 0) {
                auto* list = w<QTableWidget>(d, "dbgallow");
                for (int r = 0; r < list->rowCount(); ++r)
                    if (list->item(r, 0)->text().toInt() == k.code) emit list->cellClicked(r, 0);
                // Makes sure the allowance was really taken. Without this the visibility checks
                // could pass or fail for the code chosen in an earlier case.
                ASSERT_EQ(e(d, "edtallowcode")->text().toInt(), k.code);
            }
            // The box and its caption must change together, or a caption would stand beside
            // nothing.
            EXPECT_EQ(e(d, "edtsalrate")->isVisibleTo(d), k.shown);
            EXPECT_EQ(w<QLabel>(d, "lblsalrate")->isVisibleTo(d), k.shown);
        }
    });
}

// A click on the employee number offers what was typed for saving and empties the employee
// fields for the number of another; with no employee on screen F9 saves nothing.
TEST_F(BulkScreen, AClickOnTheNumberEmptiesTheEmployee)
{
    openItem("bulk", "qvbulk", [&](QDialog* d) {
        // The call-up is turned off, so that a change of employee in this test comes only from the
        // number box.
        c(d, "cmbauto")->setCurrentText(QStringLiteral("No"));
        QLineEdit* qty = e(d, "edtqty");
        qty->setText(QStringLiteral("5"));
        emit qty->textEdited(qty->text());
        emit qty->editingFinished();
        dialogs->clear();
        // With Yes the 5 is stored for 00001 before the boxes are emptied, which the first count
        // at the end confirms.
        dialogs->answer(Answer::Yes);
        click(e(d, "edtempno"));
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
        for (const char* name : {"edtempno", "edtname", "edtqty"}) EXPECT_EQ(e(d, name)->text(), QString()) << name;
        // A figure typed while no employee is on screen. F9 must find nobody to save it for.
        qty->setText(QStringLiteral("9"));
        emit qty->textEdited(qty->text());
        codetest::press(qty, Qt::Key_F9);
        e(d, "edtempno")->setText(QStringLiteral("2"));
        emit e(d, "edtempno")->editingFinished();
        EXPECT_EQ(e(d, "edtempno")->text(), QStringLiteral("00002"));
        // The stored days of 00002 replace the stray 9, so it is not carried over to the employee
        // called up next.
        EXPECT_EQ(qty->text(), QStringLiteral("20.00"));
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1comp = 'ABC' and m1number = '00001' and m1days = 5")), 1);
    // No company or number in the condition: the 9 must not have reached any employee.
    EXPECT_EQ(count(QStringLiteral("select count(*) from qvmaster where m1days = 9")), 0);
}

} // namespace
