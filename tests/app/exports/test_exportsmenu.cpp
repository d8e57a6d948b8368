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
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// Opens export screens through their menu items, fills their boxes inside the callback given to
// openFromMenu, and checks the resulting files, messages and box texts. SetUp stores a pay point,
// two qvpmaster rows and two earnings lines before the export screens are installed and the menu
// is activated, so each test starts from the same data. Two tests compare the text from stored()
// before and after an export to show that the tables are unchanged. Context fields such as
// p7flag87 and viewyear carry state between a test and the screens.
class ExportsMenu : public InputMenuTest {
protected:
    // GoogleTest builds a new fixture for each test, so each gets its own empty folder, removed
    // with its contents at the end.
    QTemporaryDir out;

    void SetUp() override
    {
        InputMenuTest::SetUp();
        sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', '  1', 'Head Office')"));
        for (const char* n : {"00010", "00011"})
            sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number) values ('ABC', '  1', ?)"), {QString::fromLatin1(n)});
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 1, 12, 0, 500)"));
        // Sequence 14 with code 3 and amount 20 is the line the current earnings export is
        // expected to name as left out.
        sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2qty, e2amt) values ('ABC', '00010', 14, 3, 0, 20)"));
        qv::installExportScreens();
        menu->FormActivate();
    }
    QString stored()
    {
        // The fixed order makes the text depend on the rows' contents alone; without it, equal
        // tables could compare as different.
        return rows(QStringLiteral("select e2comp, e2number, e2seq, e2amt from qvearn order by 1, 2, 3")) + QLatin1Char('\n')
               + rows(QStringLiteral("select m1comp, m1number, m1name from qvmaster order by 1, 2")) + QLatin1Char('\n')
               + rows(QStringLiteral("select m2comp, m2number, m2lvedue, m2lvetaken, m2cashlieu from qvmoney order by 1, 2"));
    }
};

TEST_F(ExportsMenu, CurrentEarningsItemWritesBothFilesNamesTheRowWithoutASlotAndCloses)
{
    const QString before = stored();
    QString caption, name;
    // Starts as true so that the check below fails if the callback never runs.
    bool periodShown = true;
    openFromMenu("currentearn", "qvecurrentpay", [&](QDialog* d) {
        caption = d->windowTitle();
        name = e(d, "edtfilename")->text();
        periodShown = e(d, "edtfromperiod")->isVisible();
        e(d, "edtfolder")->setText(out.path());
        // F10 in a box starts the export here, where the next test clicks btnexcel; the question
        // is answered and the screen is hidden before press() returns.
        qvtest::press(e(d, "edtfromppt"), Qt::Key_F10);
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(caption, QStringLiteral("Export of details for the Current Period"));
    EXPECT_EQ(name, QStringLiteral("ABCcallows  310325.csv"));
    EXPECT_FALSE(periodShown);
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to create this Excel File?")));
    EXPECT_TRUE(dialogs->last().contains(QStringLiteral("Employee 00010: earnings code 3 amount 20.00 (sequence 14) is not in the file")))
        << dialogs->last().toStdString();
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("ABCcallows  310325.csv"))));
    EXPECT_TRUE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("ABCcdedns  310325.csv"))));
    EXPECT_EQ(stored(), before);
}

TEST_F(ExportsMenu, NoClosesTheScreenWithoutAFileAndTheItemWaitsForPayGeneration)
{
    // The answer is set before the screen opens because the question comes up during the click
    // inside the callback.
    dialogs->answer(qv::Answer::No);
    openFromMenu("currentearn", "qvecurrentpay", [&](QDialog* d) {
        e(d, "edtfolder")->setText(out.path());
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    // The flag is changed in both the table and the context, so a read of either one gives N.
    sql(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = 'ABC'"));
    qv::ctx().p7flag87 = QStringLiteral("N");
    // Emptied so that a screen opened earlier in this test cannot count as opened by the next
    // click.
    opened.clear();
    menu->click(QStringLiteral("currentearn"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(ExportsMenu, LeaveDueItemWritesTheFileIntoTheChosenFolderAndStoresNothing)
{
    const QString before = stored();
    QString path;
    openFromMenu("excelfilesdiscio_exportfiles_exportleavedue", "qvlveinout", [&](QDialog* d) {
        EXPECT_EQ(c(d, "cmbcurrent")->currentText(), QStringLiteral("Yes"));
        e(d, "directto")->setText(out.path());
        e(d, "edtfilename")->setText(qv::joinedPath(out.path(), qv::leaveDueFileName()));
        // Read before the click, while the screen is still open, and kept in a local for the
        // checks on the file.
        path = static_cast<qv::Tqvlveinout*>(d)->path();
        w<QPushButton>(d, "btnexcel")->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(path, QDir(out.path()).filePath(QStringLiteral("ABClvedue.csv")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\"Toskane\",")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\"  1\",\"00010\",")) << bytes.toStdString();
    // Employee 00011 has no earnings line in SetUp but is still expected in the file; the pay
    // point keeps its leading blanks inside the quotes.
    EXPECT_TRUE(bytes.contains("\"  1\",\"00011\",")) << bytes.toStdString();
    EXPECT_EQ(stored(), before);
}

TEST_F(ExportsMenu, YearToDateYearBoxTakesTheChosenYearsCalendarAndLastPeriod)
{
    // 2024 has twelve updates; 2023 none.
    for (int p = 1; p <= 12; ++p) {
        // Pads the month to two digits: p = 3 gives 25/03/2024.
        const QString day = QStringLiteral("25/%1/2024").arg(p, 2, 10, QLatin1Char('0'));
        sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', '', 2024, ?, ?)"), {p, day});
        sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2024, ?, ?)"), {p, day});
    }
    sql(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday) values ('ABC', 2025, 1, '31/01/2025')"));
    QStringList seen;
    openFromMenu("YTDEarningsforReimport1", "qvecurrentpay", [&](QDialog* d) {
        qv::RangeDialogs& rd = qv::rangeDialogs();
        const auto held = rd.showperiodrange;
        auto clickYear = [&](int year) {
            rd.showperiodrange = [year] {
                qv::ctx().viewyear = year;
                // Period 3 is picked on purpose apart from the expected 12 and 1, so the result
                // shows that the box takes the year's last period and not the picked one.
                qv::ctx().fromperiod = qv::ctx().toperiod = 3;
                return true;
            };
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            // sendEvent() delivers at once, so the boxes can be read on the next statement, and it
            // leaves ownership with the caller, so a local event will do.
            QCoreApplication::sendEvent(e(d, "edtscryear"), &release);
            seen << e(d, "edtscryear")->text() + QLatin1Char(' ') + e(d, "edtfromperiod")->text() + QLatin1Char(' ') +
                        e(d, "edtfilename")->text();
        };
        clickYear(2024);
        clickYear(2023);   // no updates: back to the company's tax year
        rd.showperiodrange = held;
    });
    // For 2024 the last period is 12, paid 25/12/2024, hence 251224. For 2023 the year falls back
    // to 2025, whose one calendar row is period 1, paid 31/01/2025, hence 310125.
    EXPECT_EQ(seen, QStringList({QStringLiteral("2024 12 ABCyallows  251224.csv"), QStringLiteral("2025 1 ABCyallows  310125.csv")}));
}

TEST_F(ExportsMenu, AStandardLayoutNameTypedIsLookedUpInTheList)
{
    std::vector<int> layouts;
    QStringList shown;
    openFromMenu("excelfilesdiscio_exportstandardlayouts", "qvexstd", [&](QDialog* d) {
        auto* s = static_cast<qv::Tqvexstd*>(d);
        auto type = [&](const QString& text) {
            QLineEdit* edit = c(d, "cmbstdreport")->lineEdit();
            // A combo box has a line edit only while it is editable. The ASSERT leaves just this
            // lambda, not the test.
            ASSERT_NE(edit, nullptr);
            edit->setText(text);
            // Emitted by hand because setText() does not raise it.
            emit edit->editingFinished();
            layouts.push_back(s->layout());
            shown << c(d, "cmbstdreport")->currentText() + QLatin1Char('/') + e(d, "edtrepno")->text();
        };
        type(QStringLiteral("loans"));
        type(QStringLiteral("Nothing of the kind"));
        type(QStringLiteral("Leave Allowance"));
    });
    // "loans" finds Loans, layout 10, whatever its case; an unknown name gives layout 1; the third
    // name shows that the lookup still works after that.
    EXPECT_EQ(layouts, (std::vector<int>{10, 1, 20}));
    EXPECT_EQ(shown, QStringList({QStringLiteral("Loans/10"), QStringLiteral("Std Excel Input File/1"), QStringLiteral("Leave Allowance/20")}));
}

} // namespace
