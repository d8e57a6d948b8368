// The P4C screen driven offscreen: the current period selectable until its pay update, a period
// beyond it refused with the previous value restored, and the PDF of the list read back.
#include "screens/returns/qvqep4cscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

// Company ABC stands in period 3 of 2025 with periods 1 and 2 already updated, and has one
// employee with pension amounts. P7FLAG88 decides whether period 3 may be chosen, so a test that
// wants the other answer changes it before building the screen.
class P4cScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();   // period 3 of 2025, paid 31/03/2025
        sql("update QVPARAM set P7FLAG88 = 'N'");
        sql("update QVCOMPANY set C2NSSANO = 'SSR77'");
        // One QVCNTR row stands for one finished pay update, so these two make period 2 the last
        // updated one.
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '999', 2025, ?, ?)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3ENDDAY) values ('ABC', 2025, 2, '28/02/2025')");
        sql("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3ENDDAY) values ('ABC', 2025, 3, '31/03/2025')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1NSSANO, M1STARTYR, M1STARTDM) values "
            "('ABC', '00001', '001', 'Moyo', 'Rudo', 'N55', 2025, 80)");
        // The two amounts of 10 add up to the 20.00 looked for in the PDF and in M1AMOUNT1.
        sql("insert into QVMONEY (M2COMP, M2NUMBER, M2NSSAE, M2NSSAC) values ('ABC', '00001', 10, 10)");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
};

// Follows one screen from its opening period through a refused entry to the finished file. The
// refusal must restore period 3, because the file name checked afterwards carries that period.
TEST_F(P4cScreen, PeriodChoiceAndPdf)
{
    auto s = std::make_unique<qv::Tqvqep4c>();
    s->show();
    QApplication::processEvents();
    auto* period = s->findChild<QLineEdit*>("cmbperiod");
    EXPECT_EQ(period->text(), "3");
    EXPECT_EQ(s->findChild<QLabel*>("lblmonth")->text(), "March");
    EXPECT_EQ(s->lastPeriod(), 3);  // two updates, the current period not yet updated
    period->setText("4");
    // Setting the text by code moves no focus, so the exit handler that checks the period is
    // called directly.
    s->cmbperiodExit();
    EXPECT_TRUE(dialogs->saw("Invalid Pay Period"));
    EXPECT_EQ(period->text(), "3");
    s->findChild<QPushButton*>("btnpdf")->click();
    // Without the file there is nothing to convert, so the test stops here and prints the dialogs.
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(s->lastFile().endsWith("ABC P4C Per 3 310325 New.pdf")) << s->lastFile().toStdString();
    QProcess p;
    // Needs pdftotext on the path. The final "-" sends the text to standard output; if the program
    // cannot start, waitForFinished returns false and the test stops.
    p.start("pdftotext", {"-layout", s->lastFile(), "-"});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Moyo")) << text.toStdString();
    EXPECT_TRUE(text.contains("SSR77")) << text.toStdString();
    EXPECT_TRUE(text.contains("20.00")) << text.toStdString();
    // Making the list also leaves the employee's total, 10 + 10, in the master record.
    EXPECT_DOUBLE_EQ(value("select M1AMOUNT1 from QVMASTER where M1NUMBER = '00001'").toDouble(), 20);
}

// With the flag at Y the screen opens on period 2, and period 3, the current one, is refused just
// as a later period is. The month label has to go back together with the number.
TEST_F(P4cScreen, UpdatedCurrentPeriodCannotBeChosen)
{
    sql("update QVPARAM set P7FLAG88 = 'Y'");
    auto s = std::make_unique<qv::Tqvqep4c>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->lastPeriod(), 2);
    auto* period = s->findChild<QLineEdit*>("cmbperiod");
    EXPECT_EQ(period->text(), "2");
    period->setText("3");
    s->cmbperiodExit();
    EXPECT_TRUE(dialogs->saw("Invalid Pay Period"));
    EXPECT_EQ(period->text(), "2");
    EXPECT_EQ(s->findChild<QLabel*>("lblmonth")->text(), "February");
}

} // namespace
