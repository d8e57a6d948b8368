// The back pay for agricultural allowances screen, driven offscreen by widget name.
#include "screens/payroll/qvbackagricscr.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/payrolltest.h"
#include "screens/common/screenregistry.h"
#include "screens/payroll/payrollscreens.h"

#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace qv;

namespace {

// Seeds a small payroll company, opens the agricultural back pay dialog offscreen and checks what
// its widgets show and what it leaves in the database. Set-up writes the context and the
// parameter, allowance and employee rows first, because the dialog reads them as it opens; a test
// needing more rows inserts them before calling open(). The tests then find widgets by object
// name, drive them through signals, posted events or direct handler calls, and read back the
// parameter record or the earnings lines. Questions and messages go through the shared dialogs
// object, so an answer is set before the click that asks.
class BackAgricScreen : public paytest::PayrollTest {
protected:
    qvtest::TempRoot root;

    void SetUp() override
    {
        // The base set-up runs first, since everything below writes to the context and the
        // database it prepares.
        PayrollTest::SetUp();
        Context& c = ctx();
        c.c2name = QStringLiteral("Abc Farms");
        c.c2normaltime = 26;
        c.c2ytdemp = 1;
        c.p7flag89 = QStringLiteral("N");
        c.accesslevel = QStringLiteral("Y");
        c.c2paydate = QStringLiteral("25/02/2024");
        // No P7FUEL is given, so slots 1 and 3 open switched on with codes 14 and 21 while slot 2
        // opens as "No".
        insertRow(QStringLiteral("QVPARAM"), {{"P7COMP", "ABC"}, {"P7ACCOM", "14"}, {"P7LIGHT", "21"}});
        // Only allowance 14 has type D. With c2normaltime at 26 its rate is expected per day, 15 /
        // 26 = 0.577, while the type T allowance 21 is expected as a plain 55.
        insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 14}, {"A1DESC", "Housing Allowance"}, {"A1TYPE", "D"}});
        insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 17}, {"A1DESC", "Fuel"}, {"A1TYPE", "T"}});
        insertRow(QStringLiteral("QVALLOW"), {{"A1COMP", "ABC"}, {"A1ALLOW", 21}, {"A1DESC", "Lights"}, {"A1TYPE", "T"}});
        insertRow(QStringLiteral("QVMASTER"), {{"M1COMP", "ABC"}, {"M1NUMBER", "00001"}, {"M1NAME", "Moyo"}, {"M1PPT", "  1"},
                                               {"M1ABSENT", "N"}, {"M1ENDYR", 0}, {"M1ENDDM", 0}});
        commit();
    }

    // The caller owns the screen, so it is destroyed at the end of the test body, before the
    // fixture is torn down.
    std::unique_ptr<Tqvbackagric> open()
    {
        auto s = std::make_unique<Tqvbackagric>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    // EXPECT is used because the ASSERT macros return void and cannot stand in a function with a
    // result. A misspelt name is therefore reported and null is still returned.
    template <typename T>
    T* w(QWidget* screen, const char* name)
    {
        T* found = screen->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Setting the text from code does not make a line edit emit editingFinished, so it is emitted
    // by hand. The box has to be editable: lineEdit() is null otherwise, and a text outside the
    // list, such as "maybe", could not be set.
    void choose(QComboBox* box, const QString& text)
    {
        box->setCurrentText(text);
        emit box->lineEdit()->editingFinished();
    }
    // Focus events are processed before entrytext is written, so the context ends up holding the
    // text from before the edit, as it would for an operator entering the box. setText alone would
    // not run the leave handling, hence the emitted signal.
    void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QApplication::processEvents();
        ctx().entrytext = edit->text();
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The column name is put into the statement as text because a name cannot be bound as a value.
    // A null or padded column comes back trimmed, so a switched-off slot compares equal to "".
    QString param(const char* field)
    {
        commit();
        return scalar(QStringLiteral("select %1 from qvparam where p7comp = 'ABC'").arg(QLatin1String(field))).toString().trimmed();
    }
};

TEST_F(BackAgricScreen, IsRegisteredByItsClassName)
{
    installPayrollScreens();
    ASSERT_TRUE(screens().has(QStringLiteral("Tqvbackagric")));
    // Created without a parent, the dialog belongs to this pointer alone.
    std::unique_ptr<QDialog> s(screens().create(QStringLiteral("Tqvbackagric"), nullptr));
    ASSERT_NE(dynamic_cast<Tqvbackagric*>(s.get()), nullptr);
    EXPECT_EQ(s->windowTitle(), "Backpay for Agricultural Allowances");
}

TEST_F(BackAgricScreen, ShowsTheSlotsOfTheParametersAndSavesThemBack)
{
    auto s = open();
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtcompany")->text(), "ABC");
    EXPECT_EQ(w<QComboBox>(s.get(), "cmballow1")->currentText(), "Yes");
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtacode1")->text(), "14");
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtadesc1")->text(), "Housing Allowance");
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtallamt1")->text(), "0.577");   // 15 a month, per day of 26
    EXPECT_EQ(w<QComboBox>(s.get(), "cmballow2")->currentText(), "No");
    EXPECT_FALSE(w<QLineEdit>(s.get(), "edtacode2")->isVisible());
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtallamt3")->text(), "55");
    EXPECT_TRUE(w<QLineEdit>(s.get(), "edtfilename")->text().startsWith(QStringLiteral("ABC Agric Backpay")));

    // Slot 2 comes up with code 17 although the parameter record holds none for it; the update
    // below then stores that code in P7FUEL.
    choose(w<QComboBox>(s.get(), "cmballow2"), QStringLiteral("Yes"));
    EXPECT_TRUE(w<QLineEdit>(s.get(), "edtacode2")->isVisible());
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtacode2")->text(), "17");
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(param("p7accom"), "14");
    EXPECT_EQ(param("p7fuel"), "17");
    EXPECT_EQ(param("p7light"), "21");
    // Saved again, nothing moves between the fields.
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(param("p7accom"), "14");
    EXPECT_EQ(param("p7light"), "21");
    // Text that is neither Yes nor No turns the slot off.
    choose(w<QComboBox>(s.get(), "cmballow3"), QStringLiteral("maybe"));
    EXPECT_EQ(w<QComboBox>(s.get(), "cmballow3")->currentText(), "No");
    w<QPushButton>(s.get(), "btnupdate")->click();
    EXPECT_EQ(param("p7light"), "");
}

// The events are sent straight to the combo box, so the test covers the handlers attached to the
// box itself and not just its change signal.
TEST_F(BackAgricScreen, SlotBoxesTurnOverAndMarkAsEveryYesNoBox)
{
    auto s = open();
    QComboBox* box = w<QComboBox>(s.get(), "cmballow2");
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(ctx().entrytext, "No");
    // Both context values are reset first, so the "Y" found afterwards can only come from the
    // double click.
    ctx().changed = "N";
    ctx().resulttext.clear();
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box, &dbl);
    EXPECT_EQ(box->currentText(), "Yes");
    EXPECT_EQ(ctx().changed, "Y") << "the turned box marks the screen";
    EXPECT_EQ(ctx().resulttext, "Y");
    EXPECT_TRUE(w<QLineEdit>(s.get(), "edtacode2")->isVisible()) << "the slot is shown";
    QApplication::sendEvent(box, &dbl);
    EXPECT_EQ(box->currentText(), "No");
    EXPECT_EQ(ctx().resulttext, "N");
    EXPECT_FALSE(w<QLineEdit>(s.get(), "edtacode2")->isVisible());
}

// Pressing inside a code box opens the allowance grid for that slot, and the row picked there
// fills the slot's code and description.
TEST_F(BackAgricScreen, TheGridSetsTheCodeOfTheSlotClicked)
{
    auto s = open();
    QLineEdit* code3 = w<QLineEdit>(s.get(), "edtacode3");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), code3->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(code3, &press);
    auto* grid = w<QTableWidget>(s.get(), "dbgallow");
    ASSERT_TRUE(grid->isVisible());
    // The row is looked up by its code so the test does not depend on the grid's order; -1 means
    // the code was not listed and stops the test before the click.
    int row = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == QLatin1String("17")) row = r;
    ASSERT_GE(row, 0);
    s->dbgallowCellClick(row);
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(code3->text(), "17");
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtadesc3")->text(), "Fuel");
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtallamt3")->text(), "55");
    // Leaving with the change asks to save it; OK saves.
    s->close();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Do you want to save the changes you made? ")));
    // The code picked for slot 3 is stored in P7LIGHT even though 17 is the fuel allowance: the
    // slot decides the field, not the code.
    EXPECT_EQ(param("p7light"), "17");
}

TEST_F(BackAgricScreen, RunUsesTheTypedBackPayRateAndCloses)
{
    // Two lines already paid in period 1 of 2024, for the codes of slots 1 and 3, give the run
    // something to work on.
    insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 1},
                                             {"Y1SEQ", 1}, {"Y1ALLOW", 21}, {"Y1QTY", 1}, {"Y1AMT", 55}});
    insertRow(QStringLiteral("QVYTDALLOW"), {{"Y1COMP", "ABC"}, {"Y1NUMBER", "00001"}, {"Y1YEAR", 2024}, {"Y1PERIOD", 1},
                                             {"Y1SEQ", 2}, {"Y1ALLOW", 14}, {"Y1QTY", 20}, {"Y1AMT", 55}});
    commit();
    auto s = open();
    // The typed thousands separator is accepted, and leaving the box shows the rate again with two
    // decimals.
    type(w<QLineEdit>(s.get(), "edtallamt3"), QStringLiteral("1,030"));
    EXPECT_EQ(w<QLineEdit>(s.get(), "edtallamt3")->text(), "1,030.00");
    dialogs->answer(Answer::Yes);
    w<QPushButton>(s.get(), "btngen")->click();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Calculate the Back Pay on Allowances?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Total Backpay generated is 1033.84"))) << dialogs->texts().join(" / ").toStdString();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    const auto l = lines(QStringLiteral("QVEARN"));
    // Two paid lines give a single earnings line, under code 13, whose amount equals the total in
    // the closing message. The size is asserted because l[0] is read next.
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].code, 13);
    EXPECT_DOUBLE_EQ(l[0].amt, 1033.84);
}

TEST_F(BackAgricScreen, NoRunWithoutConfirmationAndOnlyNumbersInARate)
{
    auto s = open();
    dialogs->answer(Answer::No);
    w<QPushButton>(s.get(), "btngen")->click();
    // This test inserts no paid lines, so a run that started in spite of the answer would be
    // expected to report a total of 0.
    EXPECT_FALSE(dialogs->saw(QStringLiteral("Total Backpay generated is 0")));
    EXPECT_TRUE(s->isVisible());
    QLineEdit* rate = w<QLineEdit>(s.get(), "edtallamt1");
    rate->setFocus();
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // The refused letter is reported and never reaches the text, so the rate still reads 0.577.
    QApplication::sendEvent(rate, &letter);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Non Numeric Field")));
    EXPECT_EQ(rate->text(), "0.577");
}

} // namespace
