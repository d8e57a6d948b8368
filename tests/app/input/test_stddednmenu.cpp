// The standard deductions screens opened from their menu items, offscreen.
#include "inputmenufixture.h"
#include "input/stddedimport.h"
#include "input/stddedexport.h"
#include "reports/engine/reportoutput.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/stddednscreens.h"

#include "../reports/pdftext.h"
#include "app/previewviewers.h"
#include "payrunmenufixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using qv::ctx;

namespace {

// Opens the standard deductions import and export screens from their menu items and checks the
// posted rows and written files. StdDednMenu seeds deduction codes for two companies and serves
// the import tests; StdDednExportMenu adds an output folder by replacing the shared folder dialog.
// StdDednRunExport instead builds its company by running the payroll, so the exported amounts come
// from paid periods. Its last test sends an exported sheet back through the import screen. Both
// export fixtures change shared hooks, which their TearDown has to put back.
class StdDednMenu : public InputMenuTest {
protected:
    QTemporaryDir dir;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        // The codes become the rows of the screen's grid in this order: row 0 is 90, row 1 is 91,
        // row 2 is 95. The tests click by row, so a code added between them would move the later
        // ones.
        for (const char* comp : {"ABC", "XYZ"})
            for (int d : {90, 91, 95})
                sql(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1desc) values (?, ?, ?)"),
                    {QString::fromLatin1(comp), d, QStringLiteral("Dedn %1").arg(d)});
        // Has the same number as an employee of ABC, so a posting that ignored the company would
        // show up in ytdRows.
        sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1current, m1absent, m1endyr, m1enddm) "
                           "values ('XYZ', '00010', '  1', 'Other', 'Y', 'N', 0, 0)"));
        qv::installStdDednScreens();
        menu->FormActivate();
    }
    // Each call overwrites the same stdded.csv, so a path returned earlier then leads to the new
    // content. The file is closed on return, before a screen reads it.
    QString write(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QStringLiteral("stdded.csv"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // Has no filter on company or period, so an empty string proves that nothing was posted
    // anywhere.
    QString ytdRows()
    {
        return rows(QStringLiteral("select y2comp, y2number, y2period, y2seq, y2dedn, y2amt from qvytddedn order by y2comp, y2number, y2seq"));
    }
};

// Employee 10 carries an amount and employee 11 a zero. The code is changed twice in the grid
// before reading, so the posted 91 must come from the last click and not from the default 90.
TEST_F(StdDednMenu, ImportFromTheMenuPostsTheChosenCodeAndCloses)
{
    const QString path = write("h\nh\n1,10,120.50,Moyo,30,Tendai,End\n1,11,0,Moyo,0,Tendai,End\n");
    QString asked;
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtlines")->text(), QStringLiteral("2"));
        EXPECT_EQ(w<QComboBox>(d, "cmbppt")->currentText(), QStringLiteral("Yes"));
        EXPECT_EQ(w<QComboBox>(d, "cmbspecific")->currentText(), QStringLiteral("No"));
        EXPECT_EQ(e(d, "edtdedn")->text(), QStringLiteral("90"));
        EXPECT_TRUE(w<QPlainTextEdit>(d, "Memo1")->isVisible());
        EXPECT_FALSE(w<QPlainTextEdit>(d, "memo2")->isVisible());
        // Code 95 takes the three-field instructions; back to 91.
        auto* grid = w<QTableWidget>(d, "dbgdedn");
        // The table's cells take mouse events on the viewport, and visualItemRect gives its
        // rectangle in viewport coordinates, so the click has to go there and not to the grid
        // itself.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(2, 0)).center());
        EXPECT_EQ(e(d, "edtdedn")->text(), QStringLiteral("95"));
        EXPECT_TRUE(w<QPlainTextEdit>(d, "memo2")->isVisible());
        EXPECT_FALSE(w<QPlainTextEdit>(d, "Memo1")->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1, 0)).center());
        e(d, "edtfilename")->setText(path);
        w<QPushButton>(d, "btnread")->click();
        asked = dialogs->texts().isEmpty() ? QString() : dialogs->texts().first();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(asked, qv::import::stdDednConfirmText(path));
    // One row for two lines: the zero amount of 11 posts nothing. The 30 in the fifth field of the
    // first line is not posted either; the 120.50 in the third is.
    EXPECT_EQ(ytdRows(), QStringLiteral("ABC|00010|22|4|91|120.5"));
    // The same amount also has to reach the employee's total for the code.
    EXPECT_EQ(text(QStringLiteral("select y8amt from qvytdless where y8comp = 'ABC' and y8number = '00010' and y8dedn = 91")), QStringLiteral("120.5"));
}

// Three tries on one open screen fail in different ways, by a No, by a refused amount and by a
// missing file, and none may post or close. A good file then goes through by key.
TEST_F(StdDednMenu, NoToTheQuestionAndARefusedFileLeaveTheScreenOpenAndF9Runs)
{
    const QString bad = write("h\nh\n1,10,\"1,500.00\",Moyo,0,x\n");
    dialogs->answer(qv::Answer::No);
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        e(d, "edtfilename")->setText(bad);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(d->isVisible());
        dialogs->answer(qv::Answer::Yes);
        w<QPushButton>(d, "btnread")->click();   // refused: the thousands comma cuts the amount
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(w<QPushButton>(d, "btnread")->isVisible());
        // This name is not written by the test, so the path is sure to be missing.
        e(d, "edtfilename")->setText(dir.filePath(QStringLiteral("none.csv")));
        w<QPushButton>(d, "btnread")->click();
        EXPECT_TRUE(dialogs->saw(QStringLiteral("File does not exist. Please click on required file")));
    });
    EXPECT_EQ(ytdRows(), QString());
    // Replaces the refused file under the same name, so from here on bad and good are the same
    // path.
    const QString good = write("h\nh\n1,10,75,Moyo,0,x\n");
    dialogs->clear();
    // F9 still asks the question on this screen, unlike the period file screens, so a Yes has to
    // be waiting for it.
    dialogs->answer(qv::Answer::Yes);
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        e(d, "edtfilename")->setText(good);
        qvtest::press(e(d, "edtfilename"), Qt::Key_F9);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(dialogs->saw(qv::import::stdDednConfirmText(good)));
    // No grid row was clicked, so the amount goes to the default code 90.
    EXPECT_EQ(ytdRows(), QStringLiteral("ABC|00010|22|4|90|75"));
}

using apptest::CapturedPreview;

class StdDednExportMenu : public StdDednMenu {
protected:
    void SetUp() override
    {
        StdDednMenu::SetUp();
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        // Saved before it is replaced, as the hook is shared by the whole program and TearDown has
        // to restore it.
        before = dialogsOf.showexfolder;
        // Stands in for the folder dialog: it sets the folder and returns true, as an accepted
        // choice would. It captures this, so it must not stay installed after the fixture.
        dialogsOf.showexfolder = [this] {
            ctx().csvfolder = out.path();
            return true;
        };
    }
    void TearDown() override
    {
        dialogsOf.showexfolder = before;
        // Drops a viewer set by a test, so that later reports do not go to it.
        qv::rep::setReportViewer(nullptr);
        StdDednMenu::TearDown();
    }
    // The folder boxes act on the release, so that event alone is sent, and it is handled before
    // the call returns.
    static void click(QWidget* w)
    {
        QMouseEvent e(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened gives empty bytes, so a missing export fails a comparison
        // and does not stop the run.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Apart from dir, so exported files do not mix with the import files written there.
    QTemporaryDir out;
    qv::RangeDialogs& dialogsOf = qv::rangeDialogs();
    std::function<bool()> before;
};

} // namespace

namespace {

// The industry councils are one list for every company (QVNEC has no company column): the export
// screen lists them all and opens without a database error.
TEST_F(StdDednExportMenu, TheCouncilListOpensWithEveryCouncil)
{
    // Written by hand: the councils come with the program's first company; this database has none.
    sql(QStringLiteral("insert into qvnec (n2nec, n2name) values ('  1', 'Catering')"));
    sql(QStringLiteral("insert into qvnec (n2nec, n2name) values ('  2', 'Mining')"));
    QStringList listed;
    openFromMenu("excelfilesdiscio_exportcsvfilesforreimport_exportcurrentstddedns", "qvecurrstddedn", [&](QDialog* d) {
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("dbgnec"));
        // An ASSERT inside the callback leaves just the callback. The list then stays empty, so
        // the comparison after it fails as well.
        ASSERT_NE(grid, nullptr);
        for (int r = 0; r < grid->rowCount(); ++r) listed << grid->item(r, 0)->text() + QLatin1Char(' ') + grid->item(r, 1)->text();
        qvtest::press(c(d, "cmbreport"), Qt::Key_Escape);
    });
    EXPECT_EQ(listed, QStringList({"1 Catering", "2 Mining"}));
    for (const QString& t : dialogs->texts()) EXPECT_FALSE(t.contains(QStringLiteral("Column unknown"))) << t.toStdString();
}

} // namespace

namespace {

// The standard deductions exports over a company made by the take-on run: employees 00010 and
// 00011 made through their own routine, their pension typed on their money records as Monetary
// Details keeps it (the company's pension not worked out by the run), two periods paid by pay
// generation and closed by the pay update and the third generated. 00011 pays 40.00 and 4.00 in
// the first period, 60.00 and 6.00 in the second and none in the third; 00010 pays none until
// the third, 1,500.25 and 90.00. The screens are opened from their menu items.
class StdDednRunExport : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        // A failed ASSERT in a helper returns from that helper alone, so SetUp has to look for it
        // and stop by itself.
        if (HasFatalFailure())
            return;
        // Has to come before the pay history, or the run could work out the company's share in
        // place of the typed one.
        exec(QStringLiteral("update qvcompany set c2autopension = 'N' where c2comp = 'ABC'"));
        for (const char* number : {"00010", "00011"}) {
            const QString n = QString::fromLatin1(number);
            createEmployee(n, ppt, QStringLiteral("Tendai"), QStringLiteral("M"), QStringLiteral("Moyo") + n);
            setSalary(n, 20000, 0, QStringLiteral("m1pmethod = 'C', m1penfl = 'Y'"));
        }
        // Typed before the history starts, so the first period pays 40 and 4.
        typed(QStringLiteral("00011"), 40, 4);
        // The callback runs after each closed period and types the amounts for the next one. After
        // the first it sets 60 and 6; after the second it clears 00011 and gives 00010 his 1500.25
        // and 90, which the third generation then picks up.
        payHistory(2, {}, [&](int closed) {
            if (closed == 1) {
                typed(QStringLiteral("00011"), 60, 6);
            } else {
                typed(QStringLiteral("00011"), 0, 0);
                typed(QStringLiteral("00010"), 1500.25, 90);
            }
        });
        if (HasFatalFailure())
            return;
        // These checks test the payroll before any screen opens, so a wrong amount here is not
        // mistaken for an export failure. Amounts are compared in whole cents to avoid rounding:
        // 1500.25 is 150025.
        ASSERT_EQ(cents(money("qvmtd", "m3", QStringLiteral("00010"), "m3pensione")), 150025);
        ASSERT_EQ(cents(money("qvmtd", "m3", QStringLiteral("00010"), "m3pensionc")), 9000);
        // The closed periods add up in qvtran: 40 and 60 make 100.00, or 10000 cents. The period
        // still open is in qvmtd.
        ASSERT_EQ(cents(num(QStringLiteral("select sum(t1pensione) from qvtran where t1comp = 'ABC' and t1number = '00011'"))), 10000);
        ASSERT_EQ(cents(num(QStringLiteral("select sum(t1pensione) from qvtran where t1comp = 'ABC' and t1number = '00010'"))), 0);
        // The take-on run makes one company in this file: the second company's month-to-date row
        // under the same number, which no sheet of ABC may show, is written by hand.
        exec(QStringLiteral("insert into qvmtd (m3comp, m3number, m3pensione, m3pensionc) values ('XYZ', '00010', 7, 7)"));
        openMenu([] { qv::installStdDednScreens(); });
        if (HasFatalFailure())
            return;
        before = dialogsOf.showexfolder;
        dialogsOf.showexfolder = [this] {
            ctx().csvfolder = out.path();
            return true;
        };
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped early, and before is then still empty. Restoring
        // it without this test would wipe the shared hook.
        if (before)
            dialogsOf.showexfolder = before;
        qv::rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    // The pension the employee types on Monetary Details, kept on his money record.
    static void typed(const QString& number, double own, double company)
    {
        // Called more than once for 00011, so the record is inserted the first time and just
        // updated after that.
        if (num(QStringLiteral("select count(*) from qvmoney where m2comp = 'ABC' and m2number = ?"), {number}) == 0)
            // The money record Monetary Details keeps; the salary routine makes none.
            exec(QStringLiteral("insert into qvmoney (m2comp, m2number) values ('ABC', ?)"), {number});
        exec(QStringLiteral("update qvmoney set m2pensione = ?, m2pensionc = ? where m2comp = 'ABC' and m2number = ?"), {own, company, number});
    }
    // The current pay date as the file names carry it (ddMMyy).
    static QString payDateText()
    {
        // For example, 25/06/2024 becomes 250624.
        return QDate::fromString(ctx().c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("ddMMyy"));
    }
    static QByteArray fileBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The rows the import posts (period 22).
    static QString ytdRows()
    {
        // Limited to the period the import posts to, so rows the payroll run may have left in
        // other periods do not count.
        return rows(QStringLiteral("select y2comp, y2number, y2period, y2seq, y2dedn, y2amt from qvytddedn where y2period = 22 "
                                   "order by y2comp, y2number, y2seq"));
    }

    QTemporaryDir out;
    qv::RangeDialogs& dialogsOf = qv::rangeDialogs();
    std::function<bool()> before;
};

// One visit makes all three outputs from the open period. Only 00010 has a pension there, so 00011
// and the hand-written XYZ row must be missing from them.
TEST_F(StdDednRunExport, CurrentStdDednsFromTheMenuWriteTheSheetPreviewAndPdf)
{
    QString sheet, pdf, caption, name;
    qv::rep::Document previewed;
    // The viewer writes into the local previewed, so it must not be used once this test has ended;
    // TearDown removes it.
    qv::rep::setReportViewer(std::make_unique<CapturedPreview>(&previewed));
    openFromMenu("excelfilesdiscio_exportcsvfilesforreimport_exportcurrentstddedns", "qvecurrstddedn", [&](QDialog* d) {
        caption = d->windowTitle();
        EXPECT_EQ(c(d, "cmbreport")->currentText(), QStringLiteral("Pension"));
        EXPECT_EQ(c(d, "cmbneconly")->currentText(), QStringLiteral("No"));
        name = e(d, "edtfilename")->text();
        click(e(d, "edtfolder"));
        click(e(d, "edtpfolder"));
        auto* s = static_cast<qv::Tqvecurrstddedn*>(d);
        // The paths are read after both folder clicks, because those clicks decide where the files
        // go.
        sheet = s->excelPath();
        pdf = s->pdfPath();
        qvtest::press(c(d, "cmbreport"), Qt::Key_F8);
        qvtest::press(c(d, "cmbreport"), Qt::Key_F10);
        qvtest::press(c(d, "cmbreport"), Qt::Key_F5);
        EXPECT_TRUE(d->isVisible());
        qvtest::press(c(d, "cmbreport"), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("CSV files for Reimport Current Period"));
    EXPECT_EQ(name, QStringLiteral("ABC C Pension ") + payDateText());
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this Excel file?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Preview this report?")));
    const QByteArray bytes = fileBytes(sheet);
    const qsizetype cut = bytes.indexOf("\r\n");
    // Without a file there is no line end and cut is -1; stopping here keeps the checks below from
    // working on empty bytes.
    ASSERT_GT(cut, 0) << sheet.toStdString();
    // Only the end of the first line is compared, as the start is not part of this check.
    EXPECT_TRUE(bytes.left(cut).endsWith("\"Current Deductions for Pension\",\"\"")) << bytes.left(cut).toStdString();
    // The amount has no thousands comma here, while the PDF and the preview show 1,500.25. The
    // import screen refuses such a comma, so the sheet has to go without it.
    EXPECT_EQ(bytes.mid(cut + 2), QByteArray("\"Pay Point\",\"Number\",\"Employee\",\"Name\",\"Employee\",\"First Name\",\"\",\"\"\r\n"
                                             "\"  1\",\"00010\",\"1500.25\",\"Moyo00010\",\"90.00\",\"Tendai\",\"End\",\"\"\r\n"
                                             "\"Company Totals\",\"\",\"1500.25\",\"\",\"90.00\",\"\",\"1\",\"Employees Printed\"\r\n"));
    const QString text = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Current Deductions for Pension"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1,500.25"))) << text.toStdString();
    const QString shown = qv::rep::pageLines(previewed, 0).join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("00010 Moyo00010 Tendai 1,500.25 90.00"))) << shown.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select a7comp, a7number from qvastd order by a7comp")), QStringLiteral("ABC|00010"));
}

// Covers the two closed periods and then imports the sheet, which ties the export's column order
// and heading lines to what the import expects.
TEST_F(StdDednRunExport, YearToDateFromTheMenuSumsThePeriodsAndItsSheetReadsBack)
{
    qv::RangeDialogs& rd = qv::rangeDialogs();
    // Saved and restored inside the test, since TearDown puts back just the folder hook.
    const auto periods = rd.showperiodrange;
    rd.showperiodrange = [this] {
        ctx().viewyear = historyYear;
        ctx().fromperiod = closedPeriods.front();
        ctx().toperiod = closedPeriods.back();
        return true;
    };
    QString sheet, caption;
    openFromMenu("excelfilesdiscio_exportcsvfilesforreimport_exportytdstddedns", "qvecurrstddedn", [&](QDialog* d) {
        caption = d->windowTitle();
        // The click runs the replacement above, which fills in both period boxes.
        click(e(d, "edtfromperiod"));
        EXPECT_EQ(e(d, "edtfromperiod")->text(), QString::number(closedPeriods.front()));
        EXPECT_EQ(e(d, "edttoperiod")->text(), QString::number(closedPeriods.back()));
        click(e(d, "edtfolder"));
        sheet = static_cast<qv::Tqvecurrstddedn*>(d)->excelPath();
        qvtest::press(c(d, "cmbreport"), Qt::Key_F8);
    });
    rd.showperiodrange = periods;
    EXPECT_EQ(caption, QStringLiteral("CSV files for Reimport Year to Date"));
    EXPECT_TRUE(QFileInfo(sheet).fileName().startsWith(QStringLiteral("ABC P Pension"))) << sheet.toStdString();
    // The periods are summed for each employee: 40 and 60 give 100.00, 4 and 6 give 10.00.
    EXPECT_TRUE(fileBytes(sheet).contains("\"  1\",\"00011\",\"100.00\",\"Moyo00011\",\"10.00\",\"Tendai\",\"End\",\"\"\r\n"));
    // The sheet read back through the import screen.
    dialogs->clear();
    // The sheet opens with a title line and a column line, which are the 2 heading lines the
    // import skips by default.
    openFromMenu("excelfilesdiscio_otherimportfiles_importcurrentstddedns", "qvinstddedns", [&](QDialog* d) {
        e(d, "edtfilename")->setText(sheet);
        w<QPushButton>(d, "btnread")->click();
        EXPECT_FALSE(d->isVisible());
    });
    // Just the employee's own 100 is posted, under the default code 90. The company's 10.00 and
    // the totals line at the foot of the sheet add no rows.
    EXPECT_EQ(ytdRows(), QStringLiteral("ABC|00011|22|4|90|100"));
}

} // namespace
