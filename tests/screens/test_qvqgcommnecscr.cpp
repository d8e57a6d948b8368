// The commercial return's screen driven offscreen: the council clicked in the grid is the one the
// heading names and the one counted; the year and the range come from the report engine's range
// dialog (a click on their boxes); Print (F8) goes to the printer, not the preview; a range without
// dues says so and closes the screen.
#include "screens/returns/qvqgcommnecscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "reports/reportoutput.h"
#include "screens/common/rangehandlers.h"
#include "screens/previewviewers.h"
#include "screens/mouseclicks.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QPushButton>
#include <gtest/gtest.h>

using qv::ctx;

namespace {

using screentest::Viewer;

// Stands in for a real printer: it copies the lines of the first page into the caller's list,
// which must outlive it, and returns true to report success.
struct Printer : qv::rep::ReportPrinter {
    QStringList* printed;
    explicit Printer(QStringList* p) : printed(p) {}
    bool print(const qv::rep::Document& doc, QString*) override
    {
        *printed = qv::rep::pageLines(doc, 0);
        return true;
    }
};

using screentest::click;
using screentest::clickRow;

// The two employees belong to different councils and have dues in different periods, so each
// choice of council or range gives totals of its own. Viewer, printer and range dialog handlers
// are global and are set by the single tests.
class CommercialScreen : public h6test::LoaderTest {
protected:
    void TearDown() override
    {
        // The handlers may capture a test's local variables by reference, so they are cleared
        // here, before another test could call them.
        qv::rangeDialogs() = {};
        qv::rep::setReportViewer(nullptr);
        qv::rep::setReportPrinter(nullptr);
        LoaderTest::TearDown();
    }
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        // The company's own council is CO, the one the screen starts from when a single council is
        // asked for.
        sql("update QVCOMPANY set C2NEC = 'CO'");
        sql("insert into QVNEC (N2NEC, N2NAME) values ('CO', 'Commerce')");
        sql("insert into QVNEC (N2NEC, N2NAME) values ('OT', 'Other Trade')");
        for (int p = 1; p <= 2; ++p) {
            sql("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', '999', 2025, ?, ?)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
            // Matching on company, year and period overwrites a row that is already there and adds
            // one where there is none, so the setup does not depend on which periods the base
            // fixture loaded.
            sql("update or insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY) values ('ABC', 2025, ?, ?) "
                "matching (C3COMP, C3YEAR, C3PERIOD)",
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        }
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1SEX, M1NEC) values ('ABC', '00001', 'M', 'CO')");
        sql("insert into QVMASTER (M1COMP, M1NUMBER, M1SEX, M1NEC) values ('ABC', '00002', 'F', 'OT')");
        // Dues of 9 + 18 = 27 for CO in period 1, and below 4 + 8 = 12 for OT in period 2.
        // Together they make 39.
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NECE, T1NECC) values ('ABC', '00001', 2025, 1, 900, 9, 18)");
        sql("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NECE, T1NECC) values ('ABC', '00002', 2025, 2, 400, 4, 8)");
        ctx().c2comp = "ABC";
        ctx().accesslevel = "Y";
    }
};

// The range opens at periods 1 to 2, the updated ones. Picking the second council must change the
// code, the description, the printed heading and the totals together.
TEST_F(CommercialScreen, ClickedCouncilIsTheOneCounted)
{
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), "2");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), "1");
    EXPECT_EQ(s->findChild<QLineEdit*>("edttodate")->text(), "28 February 2025");
    s->findChild<QComboBox*>("cmbnec")->setCurrentText("Yes");
    auto* grid = s->findChild<QTableWidget*>("dbgnec");
    // Asserted, because item(1, 1) below would be null in a shorter grid.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(1, 1)->text(), "Other Trade");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), "CO");  // "Yes" starts at the company's council
    clickRow(grid, 1);
    EXPECT_EQ(s->findChild<QLineEdit*>("edtcode")->text(), "OT");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtdesc")->text(), "Other Trade");
    s->findChild<QPushButton*>("btnpreview")->click();
    const QString text = seen.join('\n');
    EXPECT_TRUE(text.contains("NEC Printed: OT - Other Trade")) << text.toStdString();
    // One employee, net salary 400, and 4 + 8 = 12 in dues. Had CO been counted as well, the line
    // would begin with 2 and 1,300.00.
    EXPECT_TRUE(seen.contains("Totals 1 400.00 4.00 8.00 12.00")) << text.toStdString();
    // A finished preview closes the screen.
    EXPECT_FALSE(s->isVisible());
}

// A click on a period box opens the range dialog at the range shown ("F" or "T"), the year box the
// year chooser; what they choose is the range counted.
TEST_F(CommercialScreen, RangeFromTheRangeDialog)
{
    QStringList kinds;
    // Notes the letter and range it is opened with, then answers 2 to 2 through the context, which
    // is where the screen reads the choice.
    qv::rangeDialogs().showperiodrange = [&] {
        kinds << ctx().kindletter + QString::number(ctx().fromperiod) + "-" + QString::number(ctx().toperiod);
        ctx().fromperiod = 2;
        ctx().toperiod = 2;
        return true;
    };
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    click(s->findChild<QLineEdit*>("edtfromperiod"));
    click(s->findChild<QLineEdit*>("edttodate"));
    // The second entry shows that the first answer was kept: the dialog first opens at 1-2 and
    // then, from the other box, at 2-2.
    EXPECT_EQ(kinds, (QStringList{"F1-2", "T2-2"}));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromperiod")->text(), "2");
    EXPECT_EQ(s->findChild<QLineEdit*>("edtfromdate")->text(), "28 February 2025");
    s->findChild<QPushButton*>("btnpreview")->click();
    // Period 2 holds only the OT employee, so the range alone brings the totals to those of one
    // person, with no council chosen.
    EXPECT_TRUE(seen.contains("Totals 1 400.00 4.00 8.00 12.00")) << seen.join('\n').toStdString();
}

// Only 2025 has updates, so choosing 2024 leaves the last period at 0 and the preview finds
// nothing to print.
TEST_F(CommercialScreen, YearChooserWithoutUpdatesLeavesNoRange)
{
    qv::rangeDialogs().showperiodrange = [&] {
        // The year box opens the same handler as the period boxes; the letter G tells the two uses
        // apart.
        EXPECT_EQ(ctx().kindletter, "G");
        ctx().viewyear = 2024;
        return true;
    };
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    click(s->findChild<QLineEdit*>("edtscryear"));
    EXPECT_EQ(s->findChild<QLineEdit*>("edtscryear")->text(), "2024");
    EXPECT_EQ(s->findChild<QLineEdit*>("edttoperiod")->text(), "0");
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("There are no records to Print "));
}

// F8 prints: the filled return goes to the printer, the preview shows nothing.
TEST_F(CommercialScreen, PrintGoesToThePrinter)
{
    QStringList seen, printed;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    // Both outputs are installed, so a report sent the wrong way would show up in seen.
    qv::rep::setReportPrinter(std::make_unique<Printer>(&printed));
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    QTest::keyClick(s.get(), Qt::Key_F8);
    EXPECT_TRUE(seen.isEmpty()) << seen.join('\n').toStdString();
    // Both councils count here: 900 + 400 = 1,300, 9 + 4 = 13, 18 + 8 = 26, and 39 in all.
    EXPECT_TRUE(printed.contains("Totals 2 1,300.00 13.00 26.00 39.00")) << printed.join('\n').toStdString();
    EXPECT_FALSE(s->isVisible());
}

// Without a printer the operator is told; the report is not shown in its place.
TEST_F(CommercialScreen, PrintWithoutAPrinterSaysSo)
{
    QStringList seen;
    qv::rep::setReportViewer(std::make_unique<Viewer>(&seen));
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    // No printer is installed in this test, while the viewer is, so an empty seen proves that the
    // preview was not used instead.
    s->findChild<QPushButton*>("btnprint")->click();
    EXPECT_TRUE(dialogs->saw("There is no printer to print the report on")) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(seen.isEmpty());
}

// Period 3 has no dues for either employee. The screen must say so and still close, as it does
// after a report.
TEST_F(CommercialScreen, NoDuesInTheRange)
{
    qv::rangeDialogs().showperiodrange = [] {
        ctx().fromperiod = 3;
        ctx().toperiod = 3;
        return true;
    };
    auto s = std::make_unique<qv::Tqvqgcommnec>();
    s->show();
    QApplication::processEvents();
    click(s->findChild<QLineEdit*>("edtfromperiod"));
    s->findChild<QPushButton*>("btnpreview")->click();
    EXPECT_TRUE(dialogs->saw("There are no records to Print "));
    EXPECT_FALSE(s->isVisible());
}

} // namespace
