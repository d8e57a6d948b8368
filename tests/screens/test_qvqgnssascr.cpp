// The NSSA report by period driven offscreen: the spreadsheet file of a run (F8), the company's
// year-to-date totals marked as not ready for the ITF16 file in memory as in the database, a year
// without pay updates (chosen in the year chooser) refused, the range and pay points chosen in the
// report engine's dialogs, the council clicked in its grid, and "Convert Amts to US$".
#include "screens/returns/qvqgnssascr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "db/qvdtmscr.h"
#include "reports/reportoutput.h"
#include "common/sharedvars.h"
#include "screens/common/rangehandlers.h"
#include "screens/previewviewers.h"
#include "screens/mouseclicks.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

using screentest::Viewer;

using screentest::click;

// Runs the period screen against a small payroll whose totals can be worked out by hand. SetUp
// gives one employee two paid periods of 2025, more() adds a second employee with different
// figures, and each test then opens its own screen on that data.
class NssaPeriodScreen : public h6test::LoaderTest {
protected:
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        sql("update QVCOMPANY set C2NEC = 'E01', C2NSSANO = '123'");
        // The flag starts as 'A' so that the 'N' expected after a run cannot be a value that was
        // there from the start.
        sql("insert into QVQUEST (Q1COMP, Q1SEQ, Q1FLAG52) values ('ABC', '0', 'A')");
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')");
        // The council's WCIF rate is 2 percent. On the 2,000 that employee 00001 earns over both
        // periods it gives the 40.00 in the last column of the spreadsheet.
        sql("insert into QVNEC (N2NEC, N2NAME, N2WCIF) values ('E01', 'Engineering', 2)");
        // Periods 1 and 2 of 2025 are the only ones entered here, with pay dates 28/01/2025 and
        // 28/02/2025. The default range 1 to 2 and the empty year 2024 in the tests depend on
        // this.
        for (int p = 1; p <= 2; ++p) {
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '999', 2025, ?, ?)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
            sql("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')", {p});
        }
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1NSSANO, M1NEC) values "
            "('ABC', '00001', '001', 'Moyo', 'Rudo', 'N55', 'E01')");
        // Both periods carry the same amounts, so a two-period total is twice one row: 2,000
        // earnings and 90 NSSA from each side.
        for (int p = 1; p <= 2; ++p)
            sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NSSAI, T1NSSAE, T1NSSAC) values "
                "('ABC', '00001', 2025, ?, 1000, 1000, 45, 45)",
                {p});
        // The screens read the company and access level from the shared context, so both are set
        // before a test creates one.
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
    void TearDown() override
    {
        // The dialog handlers and the viewer are shared by the whole process and refer to local
        // variables of the test body. They are dropped here so that a later test cannot call into
        // variables that no longer exist.
        qv::rangeDialogs() = {};
        qv::rep::setReportViewer(nullptr);
        LoaderTest::TearDown();
    }
    // A second pay point and council, and the periods' rates.
    void more()
    {
        sql("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '002', 'Depot')");
        sql("insert into QVNEC (N2NEC, N2NAME, N2WCIF) values ('T02', 'Transport', 1)");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1NSSANO, M1NEC) values "
            "('ABC', '00002', '002', 'Banda', 'Tino', 'N66', 'T02')");
        // Amounts grow with the period, so a wrong range shows in the totals: period 1 has 500 and
        // 20, period 2 has 1,000 and 40, and both together 1,500 and 60.
        for (int p = 1; p <= 2; ++p) {
            sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NSSAI, T1NSSAE, T1NSSAC) values "
                "('ABC', '00002', 2025, ?, ?, ?, ?, ?)",
                {p, 500 * p, 500 * p, 20 * p, 20 * p});
            // The matching clause updates a period row that already exists instead of adding a
            // second one for the same key.
            sql("update or insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3CROSSRATE) values ('ABC', 2025, ?, ?, 25) "
                "matching (C3COMP, C3YEAR, C3PERIOD)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        }
    }
};

TEST_F(NssaPeriodScreen, SpreadsheetOfTheRange)
{
    auto s = std::make_unique<qv::Tqvqgnssa>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), "2");
    QKeyEvent f8(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the results can be checked straight away.
    QApplication::sendEvent(s.get(), &f8);
    EXPECT_TRUE(dialogs->saw("Are you sure you want to create this Excel File?"));
    ASSERT_TRUE(QFile::exists(s->lastFile())) << dialogs->texts().join('|').toStdString();
    QFile f(s->lastFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Only the end of the file is compared, which leaves its heading lines out of the test. With
    // one employee the three lines share their figures: 2 x 1000 earnings, 2 x 45 from each side,
    // 180 together and 2 percent of 2,000 as WCIF.
    EXPECT_TRUE(text.endsWith("\"001\",\"Head Office\",\"00001\",\"Moyo\",\"N55\",\"\",\"2000.00\",\"2000.00\",\"90.00\",\"90.00\",\"180.00\",\"40.00\"\r\n"
                              "\"\",\"Pay Point Totals\",\"\",\"\",\"\",\"\",\"2000.00\",\"2000.00\",\"90.00\",\"90.00\",\"180.00\",\"40.00\"\r\n"
                              "\"\",\"Company Totals\",\"\",\"\",\"\",\"\",\"2000.00\",\"2000.00\",\"90.00\",\"90.00\",\"180.00\",\"40.00\"\r\n"))
        << text.toStdString();
    EXPECT_EQ(ctx().q1flag52, "N");
    EXPECT_EQ(value("select Q1FLAG52 from QVQUEST where Q1COMP = 'ABC'").toString().trimmed(), "N");
}

TEST_F(NssaPeriodScreen, YearWithoutUpdatesIsRefused)
{
    auto s = std::make_unique<qv::Tqvqgnssa>();
    s->show();
    QApplication::processEvents();
    // Stands in for the year chooser: kind letter G asks for a year, the answer goes back through
    // the context, and true means a choice was made.
    qv::rangeDialogs().showperiodrange = [] {
        EXPECT_EQ(ctx().kindletter, "G");
        ctx().viewyear = 2024;
        return true;
    };
    click(s->findChild<QLineEdit*>("edtscryear"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), "2024");
    // There are no periods for 2024, so the range falls to 0 and the preview has nothing to run
    // on.
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), "0");
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("No Pay Updates Run this Year "));
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(value("select count(*) from QVYTDTOTALS").toInt(), 0);
}

// The range from the period dialog, one pay point from the pay-point dialog (its employee range
// then shown), and the council clicked in the grid: the run counts just those.
TEST_F(NssaPeriodScreen, RangesFromTheDialogsAndTheCouncilGrid)
{
    more();
    QStringList asked;
    qv::rangeDialogs().showperiodrange = [&] {
        // Noted before the range is changed, so the test also proves that the dialog is handed the
        // screen's current range, 1 to 2.
        asked << ctx().kindletter + QString::number(ctx().fromperiod) + "-" + QString::number(ctx().toperiod);
        ctx().fromperiod = 2;
        ctx().toperiod = 2;
        return true;
    };
    qv::rangeDialogs().showpprange = [&] {
        asked << ctx().kindletter;
        ctx().fromppt = "002";
        ctx().toppt = "002";
        qv::vars().firstemp = "00002";
        qv::vars().lastemp = "00002";
        return true;
    };
    // Declared before the screen because the viewer writes the report's text through this pointer
    // during the preview.
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgnssa>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edttodate")->text(), "28 February 2025");
    // The employee boxes stay hidden until a pay-point range has been chosen.
    EXPECT_FALSE(s->findChild<QLineEdit*>("edtfrommanno")->isVisible());
    click(s->findChild<QLineEdit*>("edtfromperiod"));
    click(s->findChild<QLineEdit*>("edtfromppt"));
    EXPECT_EQ(asked, (QStringList{"F1-2", "N"}));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromdate")->text(), "28 February 2025");
    EXPECT_TRUE(s->findChild<QLineEdit*>("edtfrommanno")->isVisible());
    EXPECT_EQ(s->findChild<QLineEdit*>("edttomanno")->text(), "00002");
    auto* only = s->findChild<QComboBox*>("cmbneconly");
    ASSERT_TRUE(only->isVisible());
    only->setCurrentText("Yes");
    auto* grid = s->findChild<QTableWidget*>("dbgnec");
    ASSERT_EQ(grid->rowCount(), 2);
    // A table view takes its mouse events on the viewport, and visualItemRect gives the cell in
    // viewport coordinates. Row 1 is the second council, T02.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 1)).center());
    EXPECT_EQ(s->findChild<QLineEdit*>("edtnec")->text(), "T02");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtwcif")->text(), "1.00");
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains("T02 Transport")) << text.toStdString();
    // Period 2 of employee 00002 alone: 500 x 2 = 1,000 earnings, 20 x 2 = 40 from each side and
    // 80 together. Had period 1 been counted too, the earnings would be 1,500.
    EXPECT_TRUE(text.contains("Company Totals 1,000.00 1,000.00 40.00 40.00 80.00")) << text.toStdString();
    EXPECT_FALSE(text.contains("Moyo")) << text.toStdString();
}

// "Convert Amts to US$": the ZWG periods at their rate of 25, the heading says so, and the pay
// point keeps its US$ WCIF salary in p1btotal1.
TEST_F(NssaPeriodScreen, ConvertAmountsToUsd)
{
    // Needed for more than the second employee: it also stores the rate of 25 that the conversion
    // divides by.
    more();
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgnssa>();
    s->show();
    QApplication::processEvents();
    s->findChild<QComboBox*>("cmbusd")->setCurrentText("Yes");
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains("Amounts in US$")) << text.toStdString();
    // 00001: 2 x 1000 / 25 WCIF salary and insurable earnings, 2 x 45 / 25 NSSA each way; 00002:
    // 1500 / 25, 60 / 25.
    EXPECT_TRUE(text.contains("Company Totals 140.00 140.00 6.00 6.00 12.00")) << text.toStdString();
    // The stored pay point figures are in US$ as well, and 80 and 60 add up to the 140.00 of the
    // company line.
    EXPECT_DOUBLE_EQ(value("select P1BTOTAL1 from QVPPT where P1COMP = 'ABC' and P1PPT = '001'").toDouble(), 80);
    EXPECT_DOUBLE_EQ(value("select P1BTOTAL1 from QVPPT where P1COMP = 'ABC' and P1PPT = '002'").toDouble(), 60);
}

} // namespace
