// The earnings and deductions files for re-import and the leave-due file opened from their menu
// items, offscreen.
#include "inputmenufixture.h"
#include "exports/leavedueexport.h"
#include "exports/reimportfiles.h"
#include "exports/sheetcells.h"
#include "screens/exports/exportscreens.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include "screens/common/rangehandlers.h"
#include <QDir>
#include <QTableWidget>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Sets up earnings, past pay and pay point rows for employees 00010 and 00011 of company ABC, then
// lets each test open an export screen from the menu, point it at a temporary folder and read back
// what was written. The rows are chosen so that the choice of period, or a missing column, shows
// in the result.
class ExportsMenu : public InputMenuTest {
protected:
    // Each test has its own fixture object and so its own empty folder, which lets the tests count
    // the files in it. The folder is deleted with the object.
    QTemporaryDir out;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        // The description comes back as the second field of the year-to-date file. The point
        // number is padded to three characters and is written to the file with its spaces.
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        for (const char* n : {"00010", "00011"})
            sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values ('ABC', '  1', ?)"), {QString::fromLatin1(n)});
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 1, 12, 0, 500)"));
        // Code 3 at sequence 14 is the row that finds no place in the file, so the closing message
        // has to name it with its amount of 20.00.
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 14, 3, 0, 20)"));
        // 00011 was paid in period 2 and 00010 in period 1, so a file for one period shows by its
        // employee which period was used.
        sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary) values ('ABC', '00011', 2025, 2, 700)"));
        sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1salary) values ('ABC', '00010', 2025, 1, 650)"));
        qv::installExportScreens();
        menu->FormActivate();
    }
    // Turns the earnings, employee and leave money rows into one text. The order by clauses keep
    // it the same for the same rows, so comparing it before and after an export shows whether the
    // export changed any of the columns listed.
    QString stored()
    {
        return rows(QStringLiteral("select e2comp, e2number, e2seq, e2amt from qvearn order by 1, 2, 3")) + QLatin1Char('\n')
               + rows(QStringLiteral("select m1comp, m1number, m1name from qvmaster order by 1, 2")) + QLatin1Char('\n')
               + rows(QStringLiteral("select m2comp, m2number, m2lvedue, m2lvetaken, m2cashlieu from qvmoney order by 1, 2"));
    }
};

TEST_F(ExportsMenu, CurrentEarningsItemWritesBothFilesNamesTheRowWithoutASlotAndCloses)
{
    const QString before = stored();
    QString caption, name;
    // Starts true, so the false expected below has to come from the screen itself.
    bool periodShown = true;
    openFromMenu("currentearn", "qvecurrentpay", [&](QDialog* d) {
        caption = d->windowTitle();
        name = e(d, "edtfilename")->text();
        periodShown = e(d, "edtfromperiod")->isVisible();
        // Sends the files to the temporary folder; it has to be set before F10, which starts the
        // export.
        e(d, "edtfolder")->setText(out.path());
        qvtest::press(e(d, "edtfromppt"), Qt::Key_F10);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("Export of details for the Current Period"));
    EXPECT_EQ(name, QStringLiteral("ABCcallows  310325.csv"));
    EXPECT_FALSE(periodShown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    // This has to be the last message shown: the row left out is reported after the question about
    // creating the file.
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Employee 00010: earnings code 3 amount 20.00 (sequence 14) is not in the file")))
        << dialogs->last().toStdString();
    // One F10 writes both the earnings and the deductions file, with the same stamp in their
    // names.
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("ABCcallows  310325.csv"))));
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("ABCcdedns  310325.csv"))));
    EXPECT_EQ(stored(), before);
}

TEST_F(ExportsMenu, NoClosesTheScreenWithoutAFileAndTheItemWaitsForPayGeneration)
{
    // Set before the screen opens, as the question is asked during the click on btnexcel.
    dialogs->answer(qv::Answer::No);
    openFromMenu("currentearn", "qvecurrentpay", [&](QDialog* d) {
        e(d, "edtfolder")->setText(out.path());
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    sql(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'"));
    // The flag is changed in the table and in the context, so the menu finds N whichever of the
    // two it reads.
    qv::ctx().p7flag87 = QStringLiteral("N");
    // Forgets the screen opened in the first half, so that the list stays empty only if this click
    // opens nothing.
    opened.clear();
    menu->click(QStringLiteral("currentearn"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportsMenu, YearToDateItemTakesThePeriodChosen)
{
    QString caption;
    openFromMenu("YTDEarningsforReimport1", "qvecurrentpay", [&](QDialog* d) {
        caption = d->windowTitle();
        EXPECT_TRUE(e(d, "edtfromperiod")->isVisible());
        EXPECT_EQ(e(d, "edtscryear")->text(), QStringLiteral("2025"));
        EXPECT_EQ(e(d, "edtfromperiod")->text(), QStringLiteral("1"));   // no updates recorded: the first period
        // The period dialog: period 2 of 2025.
        qv::RangeDialogs& rd = qv::rangeDialogs();
        // The period dialog is a replaceable function shared beyond this test. The real one is
        // kept and put back, or later tests would get period 2 without asking.
        const auto held = rd.showperiodrange;
        // Does what the dialog does when a period is accepted: leaves the year and the range in
        // the context and returns true.
        rd.showperiodrange = [] {
            qv::ctx().viewyear = 2025;
            qv::ctx().fromperiod = qv::ctx().toperiod = 2;
            return true;
        };
        // The field opens the period dialog on a mouse release. sendEvent handles it at once, so
        // the real dialog function can be restored on the line after.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(e(d, "edtfromperiod"), &release);
        rd.showperiodrange = held;
        EXPECT_EQ(e(d, "edtfromperiod")->text(), QStringLiteral("2"));
        e(d, "edtfolder")->setText(out.path());
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("Export of details for a Specific Period"));
    const QStringList files = QDir(out.path()).entryList(QDir::Files, QDir::Name);
    // Stops the test here if a file is missing, because files[0] is read next. Sorted by name, the
    // allows file comes first.
    ASSERT_EQ(files.size(), 2) << files.join(',').toStdString();
    EXPECT_TRUE(files[0].startsWith(QStringLiteral("ABCyallows "))) << files[0].toStdString();
    QFile f(QDir(out.path()).filePath(files[0]));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // The file ends with a line break, so split returns an empty last piece: two headings, one
    // employee and that piece make 4.
    ASSERT_EQ(lines.size(), 4);   // two heading lines and 00011, the one paid in period 2
    EXPECT_TRUE(lines[2].startsWith("\"  1\",\"Head Office\",\"00011\",\"Moyo00011\"")) << lines[2].toStdString();
}

TEST_F(ExportsMenu, LeaveDueItemWritesTheFileIntoTheChosenFolderAndStoresNothing)
{
    // Taken before the screen opens, for the comparison at the end.
    const QString before = stored();
    QString path;
    openFromMenu("excelfilesdiscio_exportfiles_exportleavedue", "qvlveinout", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbcurrent")->currentText(), QStringLiteral("Yes"));
        e(d, "directto")->setText(out.path());
        // This field holds the whole path, not just the name, so the folder typed above is joined
        // to it here.
        e(d, "edtfilename")->setText(qv::joinedPath(out.path(), qv::leaveDueFileName()));
        // Read before the click, since the screen closes after the export.
        path = static_cast<qv::Tqvlveinout*>(d)->path();
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(path, QDir(out.path()).filePath(QStringLiteral("ABClvedue.csv")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\"Toskane\",")) << bytes.toStdString();
    // Both employees are expected in the file; neither is left out for having no leave entered by
    // this test.
    EXPECT_TRUE(bytes.contains("\"  1\",\"00010\",")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"  1\",\"00011\",")) << bytes.toStdString();
    EXPECT_EQ(stored(), before);
}

TEST_F(ExportsMenu, StandardLayoutsShortListCancelAndAllowanceName)
{
    // Added before the screen opens, so that its grid of codes can list allowance 15.
    sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc) values ('ABC', 15, 'Bonus')"));
    // A single decimal, so that the file has to show the two-decimal form 123.40.
    sql(QStringLiteral("insert into qvmtd (m3comp, m3number, m3paye) values ('ABC', '00010', 123.4)"));
    // Recognisable values in two qvpmaster columns. The last check of the test fails if an export
    // leaves either of them changed.
    sql(QStringLiteral("update qvpmaster set p5absent = 'Q', p5nstpmethod = 'Z' where p5comp = 'ABC'"));
    const QString pmaster = rows(QStringLiteral("select p5number, p5absent, p5nstpmethod from qvpmaster order by 1"));
    QString file, allowanceName;
    int fullCount = 0, shortCount = 0;
    // Holds for the first F10 only; the answer is changed to Ok before the export that is meant to
    // write.
    dialogs->answer(qv::Answer::Cancel);
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvexstd*>(d);
        // Counted before F1 replaces the list with the short one.
        fullCount = c(d, "cmbstdreport")->count();
        e(d, "edtfolder")->setText(out.path());
        // Cancel: nothing written.
        qvtest::press(c(d, "cmbstdreport"), Qt::Key_F10);
        EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
        // A double click moves to the next layout; back to the first.
        QTest::mouseDClick(c(d, "cmbstdreport"), Qt::LeftButton);
        // In the full list the layout number is the list index plus one, so index 1 is layout 2.
        // The short list does not follow this: there index 1 is layout 18.
        EXPECT_EQ(s->layout(), 2);
        c(d, "cmbstdreport")->setCurrentIndex(0);
        // Layout 1 with allowance 15, absent staff left out.
        c(d, "cmbxtra")->setCurrentText(QStringLiteral("Allowance"));
        auto* grid = w<QTableWidget>(d, "dbgcodes");
        // An ASSERT inside the callback leaves only the callback; the checks after openFromMenu
        // still run.
        ASSERT_GT(grid->rowCount(), 0);
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QLatin1String("15")) emit grid->cellClicked(r, 0);
        EXPECT_EQ(c(d, "cmbabsent")->currentText(), QStringLiteral("No"));
        // Read while layout 1 is still chosen, because the name follows the layout, the allowance
        // and the absent choice.
        allowanceName = e(d, "edtfilename")->text();
        // F1: the short list; its second entry writes layout 18.
        qvtest::press(c(d, "cmbstdreport"), Qt::Key_F1);
        shortCount = c(d, "cmbstdreport")->count();
        c(d, "cmbstdreport")->setCurrentIndex(1);
        EXPECT_EQ(s->layout(), 18);
        // Kept for the message and the file checks below, which run after the callback has ended.
        file = s->outfilepath();
        dialogs->answer(qv::Answer::Ok);
        w<QPushButton>(d, "btnexcel")->click();
        // This screen stays open after an export, unlike the earnings and leave-due screens, which
        // close.
        EXPECT_TRUE(d->isVisible());
    });
    EXPECT_EQ(fullCount, 24);
    EXPECT_EQ(shortCount, 3);
    EXPECT_EQ(allowanceName, QStringLiteral("ABC Current Allowance 15 no Absent 310325.csv"));
    EXPECT_TRUE(dialogs->saw(QStringLiteral(" You are about to export Information to ") + file));
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("ABC RTGS Curr PAYE 310325.csv"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\"Pay Point\",\"Number\",\"\",\"Curr ZWG PAYE\",\"Name\",\"FirstName\"\r\n")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"  1\",\"00010\",\"123.40\"")) << bytes.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select p5number, p5absent, p5nstpmethod from qvpmaster order by 1")), pmaster);
}

TEST_F(ExportsMenu, ConvertToUsdIsOfferedWhenTheViewedYearsPeriodsPaidASecondCurrency)
{
    // The company pays in local currency only today; periods 1 and 2 of 2025 were updated, the
    // first paid in both currencies.
    for (int p = 1; p <= 2; ++p) {
        // The period is padded to two digits, so period 1 gives the pay date 25/01/2025.
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '', 2025, ?, ?)"),
            {p, QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0'))});
        // E marks period 1 as paid in both currencies and N marks period 2 as local only, so one
        // period out of two is enough for the offer.
        sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('ABC', '999', 2025, ?, ?)"),
            {p, p == 1 ? QStringLiteral("E") : QStringLiteral("N")});
    }
    qv::ctx().periodmode = QStringLiteral("N");
    struct Seen {
        bool shown;
        QString text;
    };
    std::vector<Seen> seen;
    // Takes the layout number, which counts from 1, while the list index counts from 0: entry 2 is
    // index 1.
    auto look = [&](QDialog* d, int entry) {
        c(d, "cmbstdreport")->setCurrentIndex(entry - 1);
        // The text is noted even when the box is hidden, since a hidden box still holds a value;
        // the checks want No there.
        seen.push_back({c(d, "cmbusd")->isVisible(), c(d, "cmbusd")->currentText()});
    };
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        look(d, 2);   // master file: offered, "Yes"
        look(d, 5);   // bank accounts: never
        look(d, 6);   // month by month PAYE: offered
    });
    // Must stop the test if an entry is missing, as the lines below index seen directly.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].shown);
    EXPECT_EQ(seen[0].text, QStringLiteral("Yes"));
    EXPECT_FALSE(seen[1].shown);
    EXPECT_EQ(seen[1].text, QStringLiteral("No"));
    EXPECT_TRUE(seen[2].shown);

    // Another year typed for a layout over periods: that year's own periods decide. 2024 was
    // paid in local currency only.
    for (int p = 1; p <= 2; ++p) {
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '', 2024, ?, ?)"),
            {p, QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'))});
        // Both periods of 2024 get N, so the offer can differ from 2025 only through the year
        // typed.
        sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra) values ('ABC', '999', 2024, ?, 'N')"), {p});
    }
    seen.clear();
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        look(d, 11);   // loan transactions, 2025: offered
        e(d, "edtscryear")->setText(QStringLiteral("2024"));
        // The signal makes the screen look at the new year; setText alone would not emit it.
        emit e(d, "edtscryear")->editingFinished();
        seen.push_back({c(d, "cmbusd")->isVisible(), c(d, "cmbusd")->currentText()});
        // Going back to 2025 must bring the offer back with Yes, not keep the No that 2024 left in
        // the box.
        e(d, "edtscryear")->setText(QStringLiteral("2025"));
        emit e(d, "edtscryear")->editingFinished();
        seen.push_back({c(d, "cmbusd")->isVisible(), c(d, "cmbusd")->currentText()});
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_TRUE(seen[0].shown);
    EXPECT_FALSE(seen[1].shown);
    EXPECT_EQ(seen[1].text, QStringLiteral("No"));
    EXPECT_TRUE(seen[2].shown);
    EXPECT_EQ(seen[2].text, QStringLiteral("Yes"));

    // Both periods in local currency: not offered, although the company's mode says otherwise.
    sql(QStringLiteral("update qvcotots set c7usenostra = 'N' where c7comp = 'ABC'"));
    // The company's own flag is set to E in the table and in the context, so a screen that went by
    // the flag and not by the periods would wrongly show the box.
    sql(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
    qv::ctx().p7flag122 = QStringLiteral("E");
    seen.clear();
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) { look(d, 2); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FALSE(seen[0].shown);
    EXPECT_EQ(seen[0].text, QStringLiteral("No"));
}

TEST_F(ExportsMenu, YearToDateYearBoxTakesTheChosenYearsCalendarAndLastPeriod)
{
    // 2024 has twelve updates; 2023 none.
    for (int p = 1; p <= 12; ++p) {
        const QString day = QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'));
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '', 2024, ?, ?)"), {p, day});
        // Twelve updates and twelve calendar dates for 2024: the last one, 25/12/2024, supplies
        // both the period 12 and the stamp 251224.
        sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2024, ?, ?)"), {p, day});
    }
    // The only 2025 calendar date added here. It gives the stamp 310125 when the screen falls back
    // to that year.
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2025, 1, '31/01/2025')"));
    QStringList seen;
    openFromMenu("YTDEarningsforReimport1", "qvecurrentpay", [&](QDialog* d) {
        qv::RangeDialogs& rd = qv::rangeDialogs();
        const auto held = rd.showperiodrange;
        auto clickYear = [&](int year) {
            // The year is captured by value because the function stays in rd after clickYear
            // returns, when a reference to its parameter would be dead.
            rd.showperiodrange = [year] {
                qv::ctx().viewyear = year;
                // Period 3 is neither of the expected results, 12 and 1. The year box must
                // therefore work out the period itself and not take it from the dialog.
                qv::ctx().fromperiod = qv::ctx().toperiod = 3;
                return true;
            };
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(e(d, "edtscryear"), &release);
            // Notes year, period and file name together, so that one comparison shows the three
            // changing in step.
            seen << e(d, "edtscryear")->text() + QLatin1Char(' ') + e(d, "edtfromperiod")->text() + QLatin1Char(' ') +
                        e(d, "edtfilename")->text();
        };
        clickYear(2024);
        clickYear(2023);   // no updates: back to the company's tax year
        // Put back only after both clicks, as each click installs its own replacement.
        rd.showperiodrange = held;
    });
    EXPECT_EQ(seen, QStringList({QStringLiteral("2024 12 ABCyallows  251224.csv"), QStringLiteral("2025 1 ABCyallows  310125.csv")}));
}

TEST_F(ExportsMenu, AStandardLayoutNameTypedIsLookedUpInTheList)
{
    std::vector<int> layouts;
    QStringList shown;
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvexstd*>(d);
        // Types into the list's own edit field, which exists only while the list is editable,
        // hence the null check. The layout and the text shown are noted after each entry.
        auto type = [&](const QString& text) {
            QLineEdit* edit = c(d, "cmbstdreport")->lineEdit();
            ASSERT_NE(edit, nullptr);
            edit->setText(text);
            emit edit->editingFinished();
            layouts.push_back(s->layout());
            shown << c(d, "cmbstdreport")->currentText() + QLatin1Char('/') + e(d, "edtrepno")->text();
        };
        // Lower case still finds Loans, layout 10.
        type(QStringLiteral("loans"));
        // A name not in the list goes to layout 1. Coming after layout 10, this shows that the
        // earlier choice is not simply kept.
        type(QStringLiteral("Nothing of the kind"));
        type(QStringLiteral("Leave Allowance"));
    });
    EXPECT_EQ(layouts, (std::vector<int>{10, 1, 20}));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Loans/10"), QStringLiteral("Std Excel Input File/1"), QStringLiteral("Leave Allowance/20")}));
}

} // namespace
