// The Pay Generation screen, driven offscreen by widget name: F9 runs the chosen mode (the
// payslip-master rebuild in mode "XX"), keys are ignored while a run is busy, the run switches'
// boxes, and the currency-mode captions.
#include "screens/payroll/qvpaygenscr.h"

#include "common/context.h"
#include "common/dates.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/rundates.h"
#include "platform/progress.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Seeds one company on the base fixture's database and puts a stub in place of each named pay
// step, so a run started from the screen goes through its sequence without doing payroll work. Two
// of the stubs note the employee they were called for, and the tests read those notes to tell
// which path a key press took.
class PayGenScreen : public h6test::LoaderTest {
protected:
    QStringList rebuilt, calculated;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVPARAM set P7FLAG68 = 'B', P7FLAG89 = 'N', P7FLAG122 = 'N', P7FLAG37 = 'N', P7FLAG57 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG7) values ('ABC', '0', 'N')");
        for (const char* n : {"00001", "00002"})
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ENDDM) values ('ABC', ?, 'Moyo', "
                "'Tendai', '  1', 0, 0)",
                {QString(n)});
        // Pay-master row for a number that has no QVMASTER record. With the writing step stubbed
        // nothing puts rows back, so a count of 0 after a rebuild shows that this row was removed.
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER) values ('ABC', '  1', '00009')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().callmode = "C";
        // The state behind qv::paygen() is shared rather than owned by a screen, and tests here
        // write to it (runbusy, recordcount), so it is reset before each test.
        qv::resetPayGen();
        for (const QString& name : qv::payStepNames())
            qv::installPayStep(name, [] {});
        // Installed after the loop above; the other way round the empty stubs would replace these
        // recorders. They capture this, so each fixture object has to install its own.
        qv::installPayStep("writepaymaster", [this] { rebuilt << ctx().m1number; });
        qv::installPayStep("calcearnings", [this] { calculated << ctx().m1number; });
    }

    std::unique_ptr<qv::Tqvpaygen> open()
    {
        // Tests set the context and the parameter rows before this call, since the screen shows
        // them as it starts. The caller owns the form, so its widgets can still be read after it
        // has closed.
        auto s = std::make_unique<qv::Tqvpaygen>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    void key(QWidget* w, int k)
    {
        // Sent straight to the widget, so it does not matter offscreen which window is active;
        // processEvents then lets queued work finish before the test looks.
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        QApplication::processEvents();
    }
    void doubleClick(QComboBox* box)
    {
        QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &e);
    }
};

TEST_F(PayGenScreen, F9InRebuildModeRebuildsThePayMasterAndCloses)
{
    ctx().callmode = "XX";
    auto s = open();
    key(s->btngen, Qt::Key_F9);
    // Both QVMASTER numbers once each and no 00009: the rebuild goes by the employee records, not
    // by the old pay-master rows.
    EXPECT_EQ(rebuilt, (QStringList{"00001", "00002"})) << dialogs->texts().join(" | ").toStdString();
    EXPECT_TRUE(calculated.isEmpty()) << "F9 in mode XX starts no pay generation";
    EXPECT_EQ(value("select count(*) from QVPMASTER where P5COMP = 'ABC'").toInt(), 0) << "the old rows were emptied";
    EXPECT_FALSE(s->isVisible()) << "every run path closes the form";
}

TEST_F(PayGenScreen, KeysAreIgnoredWhileARunIsBusy)
{
    ctx().callmode = "XX";
    auto s = open();
    qv::paygen().runbusy = "Y";
    key(s->btngen, Qt::Key_F9);
    key(s->btngen, Qt::Key_Escape);
    EXPECT_TRUE(rebuilt.isEmpty());
    EXPECT_TRUE(s->isVisible());
    // The same Esc that was ignored above now closes the form, which shows that the flag held it
    // back and not a key that never arrived.
    qv::paygen().runbusy = "N";
    key(s->btngen, Qt::Key_Escape);
    EXPECT_FALSE(s->isVisible()) << "Esc leaves once the run is not busy";
}

TEST_F(PayGenScreen, RunSwitchBoxes)
{
    auto s = open();
    s->cmbmandev->setCurrentText("Maybe");
    EXPECT_EQ(s->cmbmandev->currentText(), "No") << "any other text becomes No";
    doubleClick(s->cmbmandev);
    EXPECT_EQ(s->cmbmandev->currentText(), "Yes");
    doubleClick(s->cmbmandev);
    EXPECT_EQ(s->cmbmandev->currentText(), "No");
    s->cmbstds->setCurrentText("x");
    EXPECT_EQ(s->cmbstds->currentText(), "No");
    // The context flag follows the box without a save, and holds Y or N rather than the box's Yes
    // or No.
    s->cmbzimradiffs->setCurrentText("Yes");
    EXPECT_EQ(ctx().q1flag96, "Y") << "at once";
    s->cmbzimradiffs->setCurrentText("No");
    EXPECT_EQ(ctx().q1flag96, "N");
}

TEST_F(PayGenScreen, CurrencyModeCaptions)
{
    struct Case {
        const char* mode;
        const char* caption;
        bool payslipShown, usdRoundShown;
    } cases[] = {{"E", "Both Currencies Used", false, true},
                 {"N", "All Payments in ZWG", true, false},
                 {"A", "All Payments in US$", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Written before the screen opens, and a new screen is opened for each mode, since the
        // captions are checked as they stand after opening. P7FLAG68 is put back to B so the check
        // below starts from a known kind.
        sql("update QVPARAM set P7FLAG122 = ?, P7FLAG68 = 'B'", {QString(c.mode)});
        auto s = open();
        EXPECT_EQ(s->lblusenostra->text(), c.caption);
        EXPECT_EQ(s->cmbpayslipflag->isVisible(), c.payslipShown);
        EXPECT_EQ(s->edturoundamt->isVisible(), c.usdRoundShown);
        // Hiding the payslip box must not alter the payslip kind: in mode E the box is hidden and
        // the flag still reads B.
        if (!c.payslipShown) {
            EXPECT_EQ(ctx().p7flag68, "B");
        }
        EXPECT_EQ(s->edtcompany->text(), "ABC");
    }
}

TEST_F(PayGenScreen, StartShowsTheDatesAndThePaysLeft)
{
    sql("update QVPARAM set P7LASTENDDAY = '28/02/2025'");
    auto s = open();
    const QString endDay = qv::longDateText(QDate(2025, 2, 28));
    // The long date is the month end after the last end day: from 28 February it gives 31 March,
    // not 28 March. The other date boxes show the last end day itself.
    EXPECT_EQ(s->edtlongdate->text(), qv::longDateText(QDate(2025, 3, 31)));
    EXPECT_EQ(s->edtendday->text(), endDay);
    EXPECT_EQ(s->edtlastupdate->text(), endDay);
    EXPECT_EQ(s->dtpendday->date(), QDate(2025, 2, 28));
    EXPECT_EQ(s->edtpdaysleft->text(), QString::number(ctx().c2pdaysleft));
    EXPECT_EQ(s->edtpdaysleft->toolTip(), qv::kPaysLeftHint);
    EXPECT_FALSE(s->edtstarttime->text().isEmpty());
    EXPECT_FALSE(s->edtcurrenttime->text().isEmpty());

    // Before a run the dates and the pays left are worked out and shown again as they stand then.
    struct Case {
        const char* paid;
        bool tooLow;
    } cases[] = {{"W", true}, {"M", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.paid);
        ctx().c2paid = k.paid;
        // The test expects 0 or more afterwards, so -1 cannot pass for a fresh result.
        ctx().c2pdaysleft = -1;
        // Changed in the context while QVPARAM still holds 28/02/2025; the boxes must therefore
        // follow the context here.
        ctx().p7lastendday = "14/03/2025";
        s->runscreenstart();
        EXPECT_GE(ctx().c2pdaysleft, 0) << "the periods of the year were worked out";
        EXPECT_EQ(s->edtpdaysleft->text(), QString::number(ctx().c2pdaysleft));
        // isVisible needs the form itself to be shown, which open() did. The pays left count as
        // too low when c2paid is W and as enough when it is M.
        EXPECT_EQ(s->lblpdaysleft->isVisible(), k.tooLow) << ctx().c2pdaysleft;
        EXPECT_EQ(s->lblpdaysleft->text(), qv::kTooLow);
        EXPECT_EQ(s->edtendday->text(), qv::longDateText(QDate(2025, 3, 14)));
        EXPECT_EQ(s->edtlastupdate->text(), qv::longDateText(QDate(2025, 3, 14)));
        EXPECT_EQ(s->dtpendday->date(), QDate(2025, 3, 14));
        EXPECT_EQ(ctx().p7lastendday, "14/03/2025") << "showing the date does not count as picking one";
    }
}

TEST_F(PayGenScreen, PayslipKindChangeClearsTheCostCentrePayslipsOfThisCompany)
{
    // Leaving kind C empties this company's QVCMASTER rows and turns both print flags to N;
    // leaving kind B touches neither, so 2 rows and Y remain.
    struct Case {
        const char* flag68;
        int abcRows;
        const char* abcPrint;
    } cases[] = {{"C", 0, "N"}, {"B", 2, "Y"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flag68);
        sql("delete from QVCMASTER");
        sql("delete from QVCOST");
        // Two companies with two cost centres each: 4 rows per table, 2 of them ABC's, so a delete
        // that forgot the company would show in the XYZ counts.
        for (const char* comp : {"ABC", "XYZ"}) {
            for (const char* cost : {"ADMIN", "SALES"}) {
                sql("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values (?, ?, '00001')", {QString(comp), QString(cost)});
                sql("insert into QVCOST (C1COMP, C1COST, C1PRINT) values (?, ?, 'Y')", {QString(comp), QString(cost)});
            }
        }
        sql("update QVPARAM set P7FLAG68 = ?", {QString(k.flag68)});
        auto s = open();
        ASSERT_TRUE(s->cmbpayslipflag->isVisible());
        s->cmbpayslipflag->setCurrentText("Small");
        EXPECT_EQ(value("select count(*) from QVCMASTER where E3COMP = 'ABC'").toInt(), k.abcRows);
        EXPECT_EQ(value("select count(*) from QVCOST where C1COMP = 'ABC' and C1PRINT = ?", {QString(k.abcPrint)}).toInt(), 2);
        EXPECT_EQ(value("select count(*) from QVCMASTER where E3COMP = 'XYZ'").toInt(), 2) << "another company's rows stay";
        EXPECT_EQ(value("select count(*) from QVCOST where C1COMP = 'XYZ' and C1PRINT = 'Y'").toInt(), 2);
        EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(" | ").toStdString();
    }
}

TEST_F(PayGenScreen, CountBoxShowsTheStaffThenTheCurrentEmployeesCalculated)
{
    auto s = open();
    qv::PayGen& g = qv::paygen();
    // The counters are given different values (7, then 3 and 2), so a box showing the wrong one
    // fails.
    g.currentstaff = 7;
    g.recordcount = 0;
    qv::payrun().curempcount = 0;
    qv::progress().start(7);
    EXPECT_EQ(s->edtcount->text(), "7") << "the current staff of the period before the first employee";
    g.recordcount = 3;
    qv::payrun().curempcount = 2;
    qv::progress().setCaption("00003 Tendai Moyo");
    EXPECT_EQ(s->edtcount->text(), "2");
    EXPECT_EQ(s->edtempcount->text(), "3");
    // Ends the shared progress, so it is not left running for the next test.
    qv::progress().finish();
}

TEST_F(PayGenScreen, SwitchBoxesMarkTheirChangesAsEveryScreensBoxesDo)
{
    auto s = open();
    ctx().regenflag = "N";
    s->cmbotherjob->show();
    s->cmbzimradiffs->show();
    struct Case {
        const char* box;
        const char* typed;       // a text outside the list
        const char* reset;       // what the change handler makes of it
        bool regen;              // the settings box's double-click marks the pay to be generated again
    } cases[] = {{"cmbmandev", "Maybe", "No", false}, {"cmbstds", "x", "No", false},
                 {"cmbotherjob", "Perhaps", "No", false}, {"cmbzimradiffs", "y", "No", true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.box);
        auto* box = s->findChild<QComboBox*>(k.box);
        ASSERT_NE(box, nullptr);
        box->setCurrentText("No");
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        EXPECT_EQ(ctx().entrytext, "No") << "entering the box keeps its text";
        ctx().changed = "N";
        ctx().regenflag = "N";
        doubleClick(box);
        EXPECT_EQ(box->currentText(), "Yes");
        EXPECT_EQ(ctx().changed, "Y") << "a double-click that changes the text marks the screen";
        EXPECT_EQ(ctx().regenflag, k.regen ? "Y" : "N");
        EXPECT_EQ(ctx().resulttext, "Y");
        doubleClick(box);
        EXPECT_EQ(box->currentText(), "No");
        ctx().changed = "N";
        box->setCurrentText(k.typed);
        EXPECT_EQ(box->currentText(), k.reset);
        EXPECT_EQ(ctx().resulttext, "N");
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(box, &out);
        EXPECT_EQ(box->palette().color(QPalette::Base), ctx().backcolour) << "the normal colour on leaving";
    }
    EXPECT_EQ(ctx().q1flag96, "N");
    // A settings box changed from its text on entry marks the pay to be generated again.
    for (QComboBox* box : {s->cmbotherjob, s->cmbzimradiffs}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setCurrentText("No");
        QFocusEvent in(QEvent::FocusIn);
        QApplication::sendEvent(box, &in);
        // Both settings boxes mark a typed change here, although in the table above a double-click
        // on cmbotherjob left regenflag at N.
        ctx().regenflag = "N";
        box->setCurrentText("Yes");
        EXPECT_EQ(ctx().regenflag, "Y");
    }
    EXPECT_EQ(ctx().q1flag96, "Y");

    // The payslip box: entered on "Bordered", a double-click steps to the next kind and a chosen
    // kind marks the change.
    s->cmbpayslipflag->setCurrentText("Bordered");
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(s->cmbpayslipflag, &in);
    EXPECT_EQ(ctx().entrytext, "Bordered");
    doubleClick(s->cmbpayslipflag);
    EXPECT_EQ(s->cmbpayslipflag->currentText(), "Cost Centre");
    // The double-click has already changed the box; clearing the flag leaves the choice of Small
    // as the one thing that can set it.
    ctx().changed = "N";
    s->cmbpayslipflag->setCurrentText("Small");
    EXPECT_EQ(ctx().changed, "Y");
}

} // namespace
