// The year-to-date transaction enquiry opened from its real items of the main menu and from the
// Monetary Details screen, offscreen: the year's lines of the mode, the older history's grid and
// "Archived" print for a year only kept there, the medical-aid working amounts, the file name of a
// chosen semester, and the spreadsheet key in the modes that have none. PDFs are read back with
// pdftotext.
#include "inputmenufixture.h"
#include "../reports/pdftext.h"
#include "common/sharedvars.h"
#include "reports/reportheads.h"
#include "screens/employees/employeescreens.h"
#include "screens/input/ytdtranscr.h"
#include "app/previewviewers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

using qv::ctx;

namespace {

// Drives the transaction enquiry against rows the tests put in the database themselves, then
// compares what the screen, the PDF or the CSV shows with those rows. SetUp adds two pay periods,
// tran() stores one history row, and lastPdf() reads back the print a successful output() has just
// made. Most tests hand openFromMenu a callback that works on the open window and copies results
// into locals, checked once the window has closed; two create the screen straight from the
// registry instead. Rows and the shared context must be set before the screen is opened, and
// scripted answers queued before the action that asks.
class TranEnquiry : public InputMenuTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the inserts below need what it sets up.
        InputMenuTest::SetUp();
        // The date pattern carries a fixed zero, so it suits single-digit periods only: period 2
        // gives 28/02/2025.
        for (int p : {1, 2})
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, ?, ?)"),
                {p, QStringLiteral("28/0%1/2025").arg(p)});
    }

    // Stores one row of the current history for company ABC. The year goes into both year columns,
    // and the pension amount 7 and semester 1 are the same in every row, so a test that needs
    // other values updates the row afterwards.
    void tran(const char* number, int year, int period, double salary, double net, double medaide = 0, double dep = 0)
    {
        // The period is padded to two digits for the pay date: period 1 of 2025 gives 28/01/2025,
        // period 12 of 2024 gives 28/12/2024.
        sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1actyear, t1period, t1paydate, t1salary, t1allows, t1stamt, "
                           "t1net, t1ben, t1medaide, t1medaiddep, t1pensione, t1sem) values ('ABC', ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, ?, ?, 7, '1')"),
            {QString::fromLatin1(number), year, year, period, QStringLiteral("28/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year),
             salary, net, medaide, dep});
    }

    // The text of the PDF the screen wrote last, one entry per line.
    QStringList lastPdf()
    {
        // The path comes from the shared report variables, so call this only after output() has
        // returned true; otherwise it may still name an earlier print.
        const QString pdf = qv::repvars().pdffile;
        // EXPECT rather than ASSERT, because a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
        return qvtest::pdfPageLines(pdf, 1);
    }

    // As a member it exists before SetUp runs and lasts until after TearDown, so the output
    // folders outlive the whole test.
    qvtest::TempRoot root;   // the company's output folders lie under it
};

using apptest::hasLine;

TEST_F(TranEnquiry, TheItemsOpenTheEnquiryInTheirMode)
{
    // Three different items lead to mode 1 and one to mode 3, so the table also shows that the
    // routes into mode 1 agree.
    const struct {
        const char* item;
        int mode;
        const char* caption;
    } items[] = {{"ytdenquiries_singlecurrencytransactions", 1, "Summarised Transactions"},
                 {"ytdenquiries_othertransactions_oldformattransactions", 1, "Summarised Transactions"},
                 {"ransaction1", 1, "Summarised Transactions"},
                 {"ytdenquiries_othertransactions_standarddeductions", 3, "Transactions for Standard Deductions"}};
    for (const auto& it : items) {
        SCOPED_TRACE(it.item);
        // These start at values that fail the checks below, so a callback that never runs cannot
        // pass unnoticed.
        int mode = 0;
        QString caption;
        bool list = false, excel = false;
        openFromMenu(it.item, "qvtran", [&](QDialog* d) {
            auto* t = static_cast<qv::Tqvtran*>(d);
            mode = t->mode();
            caption = d->windowTitle();
            list = !t->singleMode() && !w<QWidget>(d, "dbgmaster")->isHidden();
            // isHidden() reports whether the widget itself was hidden, whatever the state of its
            // parents.
            excel = !w<QWidget>(d, "imgexcel")->isHidden() && !w<QWidget>(d, "edtfilename")->isHidden();
        });
        EXPECT_EQ(mode, it.mode);
        EXPECT_EQ(caption, QString::fromLatin1(it.caption));
        EXPECT_TRUE(list) << "list mode from the menu";
        EXPECT_EQ(excel, it.mode == 1) << "the spreadsheet is mode 1's only";
    }
}

// Two rows belong to the shown employee and year; the other two differ in year or employee and
// must stay out of grid and print. The expected totals follow from the first two: salary 1000 +
// 1100 = 2,100, net 900 + 950 = 1,850, and 2,100 with benefits of 20 gives 2,120.
TEST_F(TranEnquiry, SummarisedShowsTheYearsPeriodsAndPrintsThem)
{
    tran("00010", 2025, 1, 1000, 900);
    tran("00010", 2025, 2, 1100, 950);
    tran("00010", 2024, 12, 5000, 4000);   // another year
    tran("00011", 2025, 1, 2000, 1800);    // another employee
    // the year's rounding allowances (codes 99 and 95) for the summary
    for (const auto& [seq, code, amt] : {std::tuple{1, 99, 0.45}, {2, 95, 0.3}, {3, 12, 50.0}})
        sql(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values ('ABC', '00010', 2025, 1, ?, ?, ?)"),
            {seq, code, amt});
    // No year is given, but only the 2025 row has period 2, as this employee's 2024 row is period
    // 12.
    sql(QStringLiteral("update qvtran set t1ben = 20 where t1number = '00010' and t1period = 2"));
    int gridRows = -1;
    bool pdf = false;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgtran");
        EXPECT_FALSE(grid->isHidden());
        EXPECT_TRUE(w<QWidget>(d, "dbgxtran")->isHidden());
        gridRows = grid->rowCount();
        // Guards the cell access: with fewer rows item() would return null and the test would
        // crash instead of failing at the row count below.
        if (gridRows == 2) {
            EXPECT_EQ(grid->item(1, 11)->text(), QStringLiteral("950.00"));
        }
        EXPECT_EQ(e(d, "edtfilename")->text(), QStringLiteral("ABC A YTD Trans-00010 Moyo00010-310325"));
        // Queued before the call, since output() asks its question and finishes before the test
        // has control again.
        dialogs->answer(qv::Answer::Yes);
        pdf = static_cast<qv::Tqvtran*>(d)->output(QStringLiteral("F"));
        // another year chosen: its lines
        static_cast<qv::Tqvtran*>(d)->changeYear(2024);
        EXPECT_EQ(e(d, "edtscryear")->text(), QStringLiteral("2024"));
        // A fatal check here leaves only the callback; the test body carries on after the window
        // closes.
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 11)->text(), QStringLiteral("4,000.00"));
    });
    EXPECT_EQ(gridRows, 2);
    // Stops here if nothing was printed, so that lastPdf() does not read a file from elsewhere.
    ASSERT_TRUE(pdf) << dialogs->last().toStdString();
    EXPECT_TRUE(qv::repvars().pdffile.endsWith(QStringLiteral("ABC A YTD Trans-00010 Moyo00010-310325.pdf"))) << qv::repvars().pdffile.toStdString();
    const QStringList lines = lastPdf();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Summarised Transaction Enquiry"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Employee Number 00010 Tendai Moyo00010")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("1,100.00"))) << "period 2's salary";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Totals 2,100.00"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("1,850.00"))) << "the net total";
    EXPECT_TRUE(hasLine(lines, QStringLiteral("YTD Round Amt 0.45"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Rounding Allowance 0.30")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Total Benefits 20.00")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Gross + Benefits 2,120.00")));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("Archived")));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("5,000.00"))) << "another year's line";
}

// Employee 00010 has a current row and 00011 only a row in the older history, so stepping from one
// to the other must switch the screen to the old format. Modes 1 and 3 each have their own pair of
// grids, and the values looked for are the net 2,500 and the pension 12.
TEST_F(TranEnquiry, AYearOnlyInTheOlderHistoryShowsItsGridAndPrintsArchived)
{
    tran("00010", 2025, 1, 1000, 900);
    sql(QStringLiteral("insert into qvxtran (x4comp, x4number, x4taxyear, x4period, x4paydate, x4netsal, x4net, x4pensione) "
                       "values ('ABC', '00011', 2025, 1, '28/01/2025', 3000, 2500, 12)"));
    for (int mode : {1, 3}) {
        SCOPED_TRACE(mode);
        // Both start at the wrong answer, so the checks after the window closes fail if the
        // callback was not reached.
        bool archiveGrid = false, currentGrid = true;
        bool pdf = false;
        openFromMenu(mode == 1 ? "ytdenquiries_singlecurrencytransactions" : "ytdenquiries_othertransactions_standarddeductions", "qvtran",
                     [&](QDialog* d) {
                         // The enquiry opens on 00010; one step brings up 00011.
                         w<QPushButton>(d, "btnnext")->click();
                         auto* t = static_cast<qv::Tqvtran*>(d);
                         EXPECT_EQ(t->shownEmployee(), QStringLiteral("00011"));
                         EXPECT_TRUE(t->oldFormat());
                         archiveGrid = !w<QWidget>(d, mode == 1 ? "dbgxtran" : "dbgxntran")->isHidden();
                         currentGrid = !w<QWidget>(d, mode == 1 ? "dbgtran" : "dbgntran")->isHidden();
                         if (mode == 1) {
                             EXPECT_EQ(w<QTableWidget>(d, "dbgxtran")->item(0, 5)->text(), QStringLiteral("2,500.00"));
                         }
                         dialogs->answer(qv::Answer::Yes);
                         pdf = t->output(QStringLiteral("F"));
                     });
        EXPECT_TRUE(archiveGrid);
        EXPECT_FALSE(currentGrid);
        ASSERT_TRUE(pdf) << dialogs->last().toStdString();
        const QStringList lines = lastPdf();
        EXPECT_TRUE(hasLine(lines, QStringLiteral("Archived"))) << lines.join('\n').toStdString();
        EXPECT_TRUE(hasLine(lines, mode == 1 ? QStringLiteral("2,500") : QStringLiteral("12.00"))) << lines.join('\n').toStdString();
    }
}

TEST_F(TranEnquiry, MedicalAidPrintShowsTheWorkingAmountsAtThePeriodsRate)
{
    tran("00010", 2025, 1, 1000, 900, 30, 10);
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3currency, c3crossrate) "
                       "values ('ABC', 2025, 1, '28/01/2025', 'E', 25)"));
    // Figures unlike the calculated ones, so that a print writing its working amounts back to the
    // table would be noticed.
    sql(QStringLiteral("update qvtran set t1amt1 = 9, t1amt2 = 5, t1amt3 = 5"));
    // The mode is taken from the context when the screen is created, so both fields must be set
    // before create().
    ctx().enquirykind = 4;
    ctx().calledfrom = QStringLiteral("N");
    std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvtran"), nullptr));
    ASSERT_TRUE(d);
    d->show();
    QApplication::processEvents();
    auto* t = static_cast<qv::Tqvtran*>(d.get());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Medical Aid Transactions"));
    EXPECT_FALSE(w<QWidget>(d.get(), "dbgmtran")->isHidden());
    dialogs->answer(qv::Answer::Yes);
    ASSERT_TRUE(t->output(QStringLiteral("F"))) << dialogs->last().toStdString();
    // the print works in memory: the stored row keeps its figures
    EXPECT_EQ(cells(QStringLiteral("select t1amt1, t1amt2, t1amt3 from qvtran where t1comp = 'ABC' and t1number = '00010'"), {}),
              QStringLiteral("9|5|5"));
    const QStringList lines = lastPdf();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Medical Aid Transaction Enquiry")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("1.60"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Transactions Printed 1"))) << lines.join('\n').toStdString();
}

// Five lines are expected: period 2 is the fourth and the totals the last. The total 2100.00 is
// 1000 + 1100, written without a thousands separator; the 2024 row would have made it 7100.00.
TEST_F(TranEnquiry, TheSpreadsheetKeyWritesTheYearsTransactionsInModeOne)
{
    tran("00010", 2025, 1, 1000, 900);
    tran("00010", 2025, 2, 1100, 950);
    tran("00010", 2024, 12, 5000, 4000);   // another year
    QString path;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(e(d, "edtempno"), Qt::Key_F8);
        QApplication::processEvents();
        // Copied while the screen is still up, straight after the key has been handled.
        path = qv::vars().outfilepath;
    });
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/ABC A YTD Trans-00010 Moyo00010-310325.csv"))) << path.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    // The line end after the last record would otherwise leave an empty entry and upset the count.
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("\"Transaction Enquiry\",\"Number\",\"00010\",\"Name\",\"Tendai Moyo00010\"")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"2\",\"28/02/2025\","))) << lines[3].toStdString();
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("\"Totals\",\"\",\"\",\"\",\"2100.00\""))) << lines[4].toStdString();
}

// Tries both ways to a spreadsheet, the F8 key and a direct output("E"), and expects no question
// and no output from either.
TEST_F(TranEnquiry, TheSpreadsheetKeyDoesNothingInModesThreeAndFour)
{
    tran("00010", 2025, 1, 1000, 900);
    for (int mode : {3, 4}) {
        SCOPED_TRACE(mode);
        ctx().enquirykind = mode;
        ctx().calledfrom = QStringLiteral("N");
        std::unique_ptr<QDialog> d(qv::screens().create(QStringLiteral("Tqvtran"), nullptr));
        d->show();
        QApplication::processEvents();
        // Drops whatever opening the screen may have shown, so only the key's own messages are
        // counted.
        dialogs->clear();
        // A Yes is waiting on purpose: if the key did ask, the export would go ahead and show up
        // in lastoutput.
        dialogs->answer(qv::Answer::Yes);
        // Emptied so that a name left from an earlier output is not taken for a new one.
        qv::repvars().lastoutput.clear();
        QTest::keyClick(e(d.get(), "edtempno"), Qt::Key_F8);
        QApplication::processEvents();
        EXPECT_TRUE(dialogs->texts(qv::ScriptedDialogs::Kind::Confirm).isEmpty()) << dialogs->last().toStdString();
        EXPECT_TRUE(qv::repvars().lastoutput.isEmpty());
        EXPECT_FALSE(static_cast<qv::Tqvtran*>(d.get())->output(QStringLiteral("E")));
        EXPECT_TRUE(qv::repvars().lastoutput.isEmpty());
    }
}

// The company, its periods and the context in memory are all moved to 2024, because updating the
// tables does not change a context already read.
TEST_F(TranEnquiry, AChosenSecondSemesterEndsTheFileName)
{
    sql(QStringLiteral("update qvcompany set c2taxyear = 2024, c2paydate = '31/10/2024' where c2comp = 'ABC'"));
    sql(QStringLiteral("update qvcntr set c8taxyear = 2024"));
    ctx().c2taxyear = ctx().viewyear = 2024;
    tran("00010", 2024, 1, 1000, 900);
    QString name;
    bool semShown = false;
    openFromMenu("ytdenquiries_singlecurrencytransactions", "qvtran", [&](QDialog* d) {
        semShown = !w<QWidget>(d, "cmbsem")->isHidden();
        // A known starting point, so the double-click has a definite step to make.
        c(d, "cmbsem")->setCurrentText(QStringLiteral("1"));
        // A double-click steps "1" on to "2", and the file name follows.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        // sendEvent delivers at once, so the file name can be read on the next line without
        // processing events.
        QApplication::sendEvent(c(d, "cmbsem"), &dbl);
        name = static_cast<qv::Tqvtran*>(d)->fileName();
    });
    EXPECT_TRUE(semShown) << "2024 has two semesters";
    EXPECT_TRUE(name.endsWith(QStringLiteral(" Sem 2"))) << name.toStdString();
    EXPECT_TRUE(name.startsWith(QStringLiteral("ABC A YTD Trans-00010 Moyo00010-"))) << name.toStdString();
}

// Both employees have a Monetary Details record, but only 00011 has a transaction. Stepping to
// 00011 before opening the enquiry shows that it follows the employee on the calling screen and
// not the first one.
TEST_F(TranEnquiry, MonetaryDetailsShowsItsOwnEmployeeOnly)
{
    qv::installEmployeeScreens();
    for (const char* n : {"00010", "00011"})
        sql(QStringLiteral("insert into qvmoney (m2comp, m2number, m2pensione, m2lveallow) values ('ABC', ?, 0, 0)"), {QString::fromLatin1(n)});
    tran("00011", 2025, 1, 2000, 1800);
    QString seen;
    // The enquiry must still come up in mode 1, so the calling screen may not rely on what the
    // context held before.
    ctx().enquirykind = 3;   // left over from another enquiry
    openFromMenu("Monetary1", "qvwage", [&](QDialog* d) {
        // The same callback serves both windows: for the first it presses the button that opens
        // the enquiry and returns, and for the second it falls through to the checks.
        if (d->objectName() == QLatin1String("qvwage")) {
            w<QPushButton>(d, "btnnext")->click();
            dialogs->answer(qv::Answer::No);
            w<QPushButton>(d, "btntrans")->click();
            return;
        }
        auto* t = qobject_cast<qv::Tqvtran*>(d);
        ASSERT_NE(t, nullptr);
        // Employee, list or single mode, enquiry mode and row count are joined into one text, so a
        // single comparison covers them and a failure shows them together.
        seen = t->shownEmployee() + (t->singleMode() ? QStringLiteral(":single") : QStringLiteral(":list")) + QStringLiteral(":mode") +
               QString::number(t->mode()) + QStringLiteral(":rows") + QString::number(w<QTableWidget>(d, "dbgtran")->rowCount());
        for (const char* name : {"dbgmaster", "dbgidmaster", "btnnext", "btnprior"})
            EXPECT_TRUE(w<QWidget>(d, name)->isHidden()) << name;
        EXPECT_TRUE(e(d, "edtempno")->isReadOnly());
    });
    EXPECT_EQ(opened, (QStringList{"qvwage", "qvtran"}));
    EXPECT_EQ(seen, QStringLiteral("00011:single:mode1:rows1")) << dialogs->last().toStdString();
}

} // namespace
