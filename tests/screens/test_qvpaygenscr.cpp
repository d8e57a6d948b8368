// The Pay Generation screen, driven offscreen by widget name: F9 runs the chosen mode (the
// payslip-master rebuild in mode "XX"), keys are ignored while a run is busy, the run switches'
// boxes, and the currency-mode captions.
#include "screens/payroll/qvpaygenscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen.h"
#include "payroll/paysteps.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

class PayGenScreen : public h6test::LoaderTest {
protected:
    QStringList rebuilt, calculated;

    void SetUp() override
    {
        LoaderTest::SetUp();
        connectFile(placeDatabase("ABC"));
        addCompany("ABC", "Abc Traders", 2025, 3, "31/03/2025");
        addParam("ABC");
        sql("update QVPARAM set P7FLAG68 = 'B', P7FLAG89 = 'N', P7FLAG122 = 'N', P7FLAG37 = 'N', P7FLAG57 = 'N'");
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG7) values ('ABC', '0', 'N')");
        for (const char* n : {"00001", "00002"})
            sql("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ENDDM) values ('ABC', ?, 'Moyo', "
                "'Tendai', '  1', 0, 0)",
                {QString(n)});
        sql("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER) values ('ABC', '  1', '00009')");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
        ctx().callmode = "C";
        qv::resetPayGen();
        for (const QString& name : qv::payStepNames())
            qv::installPayStep(name, [] {});
        qv::installPayStep("writepaymaster", [this] { rebuilt << ctx().m1number; });
        qv::installPayStep("calcearnings", [this] { calculated << ctx().m1number; });
    }

    std::unique_ptr<qv::Tqvpaygen> open()
    {
        auto s = std::make_unique<qv::Tqvpaygen>();
        s->show();
        QApplication::processEvents();
        return s;
    }
    void key(QWidget* w, int k)
    {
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
        sql("update QVPARAM set P7FLAG122 = ?, P7FLAG68 = 'B'", {QString(c.mode)});
        auto s = open();
        EXPECT_EQ(s->lblusenostra->text(), c.caption);
        EXPECT_EQ(s->cmbpayslipflag->isVisible(), c.payslipShown);
        EXPECT_EQ(s->edturoundamt->isVisible(), c.usdRoundShown);
        if (!c.payslipShown)
            EXPECT_EQ(ctx().p7flag68, "B");
        EXPECT_EQ(s->edtcompany->text(), "ABC");
    }
}

} // namespace
