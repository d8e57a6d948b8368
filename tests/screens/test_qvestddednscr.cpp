// The YTD Standard Deductions screen driven offscreen: the options, report name and file name of
// each report the menu opens it with, F1, the run of a report that fills its rows, a report this
// version cannot print refused before anything runs, and report 9's spreadsheet refusal.
#include "screens/reports/qvestddednscr.h"

#include "common/context.h"
#include "common/loaderfixture.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "support/widgetevents.h"
#include "reports/reportheads.h"
#include "../reports/pdftext.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSqlQuery>
#include "reports/ytdtransumboth.h"
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace qv;

namespace {

// Each test gets company ABC with pay points 001 and 002, periods 1 to 3 of 2025 and two
// employees, then opens the screen through open() the way a menu item would. Keys are sent to a
// named widget, and the outcome is read from widgets, recorded dialog texts, database rows or the
// written file. Figures expected over a range are three times the per-period value, because
// employee 1 has the same transaction row in the three periods.
class YtdStdScreen : public h6test::LoaderTest {
protected:
    // The base fixture must be set up first, since the inserts below rely on its database and on
    // the ABC company it connects. Tests add to these rows or update them, so a changed amount or
    // an extra period here shifts the expected totals and file names further down.
    void SetUp() override
    {
        LoaderTest::SetUp();
        connectAbcTraders();
        Context& c = ctx();
        c.c2comp = QStringLiteral("ABC");
        for (const char* ppt : {"001", "002"})
            sql(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, ?)"),
                {QString::fromLatin1(ppt), QStringLiteral("Point ") + QString::fromLatin1(ppt)});
        for (int p = 1; p <= 3; ++p) {
            // Gives 31/01/2025, 28/02/2025 and 31/03/2025. The day is right for these three months
            // alone, so a fourth period would need its own day. The last date is the 310325 seen
            // in the expected file names.
            const QString end = QStringLiteral("%1/%2/2025").arg(p == 2 ? 28 : 31).arg(p, 2, 10, QLatin1Char('0'));
            sql(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE) values ('ABC', 2025, ?, ?, ?, 25)"),
                {p, end, end});
            // The control, date and totals tables get one row per period, so a range of 0-3 and
            // the single period 3 both find their company rows. The 'N' in C7USENOSTRA is the
            // starting state that the both-currencies test replaces with 'E'.
            sql(QStringLiteral("insert into QVCNTR (C8COMP, C8COST, C8TAXYEAR, C8PERIOD, C8PAYDATE) values ('ABC', 'x', 2025, ?, ?)"), {p, end});
            sql(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')"), {p});
        }
        // Employee numbers are text padded on the left to five characters. The SQL in the tests
        // must spell them with the same padding, while values read back are trimmed before they
        // are compared with "1" or "2".
        for (const char* n : {"    1", "    2"}) {
            sql(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1PPT, M1NAME, M1FIRST, M1ABSENT, M1ENDYR, M1ENDDM, M1CURRENT) "
                               "values ('ABC', ?, '001', 'Moyo', 'Tendai', 'N', 0, 0, 'Y')"),
                {QString::fromLatin1(n)});
            // The reports mark the employees they select by setting P5FMEDAID to 'Y' in this
            // table, so both start as 'N'. A 'Y' found after a run was therefore put there by that
            // run.
            sql(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P5ENDYR, P5ENDDM) values ('ABC', '001', ?, 'Moyo', 'N', 0, 0)"),
                {QString::fromLatin1(n)});
        }
        // Employee 1 alone gets transactions. Employee 2 stays without them, which is why the
        // work-row tests expect a single row although two employees exist.
        for (int p = 1; p <= 3; ++p)
            sql(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1FUNE, T1FUNC) values ('ABC', '    1', 2025, ?, 4, 6)"), {p});
    }

    // Stands in for the menu: it fills the shared context first and builds the screen afterwards,
    // because the constructor and show take the report, range and council kind from there. The
    // caller owns the screen, which closes when the pointer goes out of scope.
    std::unique_ptr<Tqvestddedn> open(int reportno, const QString& periodrange, const QString& neckind = QString())
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.periodrange = periodrange;
        // Assigned even when the argument is left out, so a council kind set by an earlier open()
        // in the same test is replaced by an empty one.
        c.necindustry = neckind;
        c.callmode = QStringLiteral("P");
        auto s = std::make_unique<Tqvestddedn>(nullptr);
        // isVisible() is false for children of a window that was not shown, so visibility checks
        // need this call. The pending events are then processed before the test looks at the
        // widgets.
        s->show();
        QApplication::processEvents();
        return s;
    }
    template <class W>
    W* find(QWidget* s, const char* name)
    {
        W* w = s->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Looks the child up as a plain QWidget, so it serves line edits, combo boxes, images and
    // grids alike. The answer also depends on the parents: a child inside a hidden panel counts as
    // not visible.
    bool visible(QWidget* s, const char* name) { return find<QWidget>(s, name)->isVisible(); }
};

// A table of menu items, each opened on a fresh screen that is destroyed at the end of its pass.
// The report number appended to most checks tells which item failed.
TEST_F(YtdStdScreen, OptionsAndFileNamePerMenuItem)
{
    struct Case {
        int reportno;
        const char* periodrange;
        const char* neckind;
        const char* name;
        const char* file;
        bool range, excel, preview, optionsButton;
    };
    // In these rows range "Y" gives "Per 0-3" in the file name, while "N" and "P" give "Per 3".
    // For example, 83 with "Y" becomes "ABC YTD US$ Medaid Per 0-3- 310325 US$.csv". The council
    // kind "T" turns report 92 into "NEC Transport".
    const Case cases[] = {
        {94, "N", "", "Union", "ABC YTD Union Per 3 No Sal- 310325.csv", true, true, true, true},
        {92, "P", "T", "NEC Transport", "ABC YTD NEC Per 3 Sal- 310325 ZWG.csv", true, false, true, true},
        {83, "Y", "", "US$ Medical Aid", "ABC YTD US$ Medaid Per 0-3- 310325 US$.csv", true, true, true, true},
        {151, "Y", "", "NSSA Shortfalls", "ABC YTD NSSA Short Per 0-3 No Sal- 310325.csv", true, true, false, false},
        {101, "N", "", "Export PAYE Calculations", "ABC Tin PAYE Calc Per 3- 310325.csv", false, true, false, false},
    };
    for (const Case& k : cases) {
        auto s = open(k.reportno, QString::fromLatin1(k.periodrange), QString::fromLatin1(k.neckind));
        EXPECT_EQ(find<QLineEdit>(s.get(), "edtrepname")->text(), QString::fromLatin1(k.name)) << k.reportno;
        // The export item 101 shows its bare name as the window title, while the other rows carry
        // the "YTD Reports - " prefix.
        EXPECT_EQ(s->windowTitle(), k.reportno == 101 ? QString::fromLatin1(k.name) : QStringLiteral("YTD Reports - ") + QString::fromLatin1(k.name));
        EXPECT_EQ(find<QLineEdit>(s.get(), "edtfilename")->text(), QString::fromLatin1(k.file)) << k.reportno;
        EXPECT_EQ(visible(s.get(), "cmbrange"), k.range) << k.reportno;
        EXPECT_EQ(visible(s.get(), "imgexcel"), k.excel) << k.reportno;
        EXPECT_EQ(visible(s.get(), "imgpreview"), k.preview) << k.reportno;
        EXPECT_EQ(visible(s.get(), "btnoptions"), k.optionsButton) << k.reportno;
        EXPECT_EQ(visible(s.get(), "cmbtinno"), k.reportno == 101) << k.reportno;
        // The council filter is hidden for 101 and 151, and the tax number choice just above
        // appears for 101 alone. Both follow from the report number, so they are computed here and
        // not kept as columns of the table.
        EXPECT_EQ(visible(s.get(), "cmbneconly"), k.reportno != 101 && k.reportno != 151) << k.reportno;
    }
}

// F1 works as a toggle, and the button caption names what the next press will do. The two presses
// go to different widgets, a line edit and a combo box, to show that the key is handled whichever
// field receives it.
TEST_F(YtdStdScreen, F1ShowsAndHidesTheExtraOptions)
{
    auto s = open(86, QStringLiteral("Y"));
    EXPECT_FALSE(visible(s.get(), "edtfromppt"));
    EXPECT_EQ(s->btnoptions->text(), QStringLiteral("Show all Options (F1)"));
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F1);
    EXPECT_TRUE(visible(s.get(), "edtfromppt"));
    EXPECT_TRUE(visible(s.get(), "edtfolder"));
    EXPECT_EQ(s->btnoptions->text(), QStringLiteral("Hide all Options (F1)"));
    qvtest::press(find<QWidget>(s.get(), "cmbsal"), Qt::Key_F1);
    EXPECT_FALSE(visible(s.get(), "edtfromppt"));
}

// F5 runs the report as far as its work rows in QVASTD, which the test then reads directly from
// the database.
TEST_F(YtdStdScreen, F5FillsTheWorkRowsOfAReportThatPrintsNothing)
{
    auto s = open(86, QStringLiteral("Y"));
    // The answer is queued before the key press because the question is asked while the press is
    // being handled.
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F5);
    EXPECT_EQ(dialogs->texts().first(), ReportFrameScreen::kPreviewQuestion);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a7number, a7amt2, a7amt3 from qvastd where a7comp = 'ABC'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString().trimmed(), QStringLiteral("1"));
    // Three periods at 4 for the employee make 12, and three at 6 for the company make 18.
    EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 12);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 18);
    // No second row may follow: employee 2 has no transactions and must not get a work row. The
    // count shown on the screen agrees with this.
    EXPECT_FALSE(q.next());
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("1"));
}

TEST_F(YtdStdScreen, AReportWithoutItsLayoutIsRefusedBeforeAnythingRuns)
{
    // This row is a tell-tale. A run clears the company's old work rows before filling new ones,
    // so finding 'Kept' afterwards shows that the refusal came before that step.
    sql(QStringLiteral("insert into QVASTD (A7COMP, A7PPT, A7NUMBER, A7NAME) values ('ABC', '001', '    9', 'Kept')"));
    for (const int key : {Qt::Key_F5, Qt::Key_F10}) {
        auto s = open(92, QStringLiteral("N"), QStringLiteral("X"));
        // The recorded texts are emptied for each key, otherwise the refusal from the F5 pass
        // could satisfy the check of the F10 pass.
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), key);
        EXPECT_TRUE(dialogs->texts().contains(kYtdStdNotAvailable)) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC' and a7name = 'Kept'")).toInt(), 1);
    }
}

// Runs the pension fund item with F8 and reads the file back from the shared output path, which
// the run has set.
TEST_F(YtdStdScreen, ThePensionFundItemWritesItsFileUnderTheShownName)
{
    // The deduction sits in period 2, not in the closing period 3, and the 40.00 is still expected
    // in the file.
    sql(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2QTY) values ('ABC', '    1', 2025, 2, 1, 91, 40, 0)"));
    auto s = open(152, QStringLiteral("Y"));
    EXPECT_FALSE(visible(s.get(), "edtfromperiod"));
    // Although the item is opened with range "Y", the name says "Current" and the from-period box
    // is hidden, unlike the other "Y" items, which show "Per 0-3".
    EXPECT_EQ(find<QLineEdit>(s.get(), "edtfilename")->text(), QStringLiteral("ABC YTD Pension Fund Current No Sal- 310325.csv"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F8);
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    // The first line is skipped as the heading. Comparing just the start of the next line leaves
    // its remaining columns and line ending open.
    EXPECT_TRUE(lines[1].startsWith("1,Moyo,Tendai,M,,,,,40.00,1,2,2025")) << lines[1].toStdString();
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("1"));
}

// Covers both outcomes of the export: a normal run that marks an employee and writes the file, and
// a run whose marking statement fails and which must leave no file behind.
TEST_F(YtdStdScreen, PayeCalculationsExportMarksAndWritesOrStopsOnAFailedStatement)
{
    // Employee 2 gets the tax row, while employee 1 has the transactions. The mark must therefore
    // land on number 2, which shows that the export selects by QVPAYE and not by QVTRAN.
    sql(QStringLiteral("insert into QVPAYE (P2COMP, P2NUMBER, P2TAXYEAR, P2PERIOD, P2ZIMORUSD, P2PAYE) values ('ABC', '    2', 2025, 3, 'Z', 10)"));
    auto s = open(101, QStringLiteral("N"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F8);
    EXPECT_EQ(value(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")).toString().trimmed(), QStringLiteral("2"));
    const QFileInfo written(vars().outfilepath);
    EXPECT_TRUE(written.exists()) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(written.fileName().startsWith(QLatin1String("ABC Tin PAYE Calc Per 3- 310325"))) << written.fileName().toStdString();
    // The first file has to go, because the last check looks for an empty directory listing and
    // would otherwise find this file instead of proving that the failed run wrote none.
    QFile::remove(vars().outfilepath);
    // The mark statement fails: nothing is exported.
    sql(QStringLiteral("create exception qvtestfail 'forced failure'"));
    // The trigger raises its exception solely when a row is being marked 'Y'. Updates that set the
    // column to another value still pass, so the failure hits the marking step itself.
    sql(QStringLiteral("create trigger qvtestpm for qvpmaster before update as begin if (new.p5fmedaid = 'Y') then exception qvtestfail; end"));
    auto again = open(101, QStringLiteral("N"));
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(again.get(), "edtcompanyname"), Qt::Key_F8);
    EXPECT_TRUE(dialogs->texts().join('|').contains(kYtdStdRunFailed)) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(QDir(QFileInfo(vars().outfilepath).absolutePath()).entryList({QStringLiteral("*PAYE Calc*")}).isEmpty());
}

// Follows a council from the filter box to the grid, the file name and the chosen employees, and
// then checks that the run leaves three company switches in the shared context as it found them.
TEST_F(YtdStdScreen, ACouncilChosenNamesTheFileAndTheRunLeavesTheCompanySwitches)
{
    sql(QStringLiteral("insert into QVNEC (N2NEC, N2NAME, N2WCIF) values ('N1', 'Council One', 1.5)"));
    sql(QStringLiteral("update QVMASTER set M1NEC = 'N1' where M1COMP = 'ABC' and M1NUMBER = '    1'"));
    auto s = open(86, QStringLiteral("Y"));
    Context& c = ctx();
    // The switches are set after the screen is open, so the comparison at the end covers the
    // clicks and the run and not the opening.
    c.p7flag15 = QStringLiteral("Y");
    c.p7flag84 = QStringLiteral("Y");
    c.p7flag1 = QStringLiteral("Y");
    s->cmbneconly->setCurrentText(QStringLiteral("Yes"));
    // The change handler is called directly after the text is set. It is what shows the council
    // grid, which must hold its one row before the click on row 0 below.
    s->cmbneconlyChange();
    EXPECT_TRUE(visible(s.get(), "dbgnec"));
    ASSERT_EQ(s->dbgnec->rowCount(), 1);
    s->dbgnecCellClick(0);
    EXPECT_EQ(s->edtwcif->text(), QStringLiteral("1.5"));
    EXPECT_TRUE(find<QLineEdit>(s.get(), "edtfilename")->text().endsWith(QLatin1String(" NEC N1.csv")))
        << find<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F5);
    // Employee 1 belongs to N1 and has transactions, so one work row appears.
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")).toInt(), 1);
    EXPECT_EQ(c.p7flag15, QStringLiteral("Y"));
    EXPECT_EQ(c.p7flag84, QStringLiteral("Y"));
    EXPECT_EQ(c.p7flag1, QStringLiteral("Y"));
    // Another council: nobody is chosen.
    sql(QStringLiteral("update QVMASTER set M1NEC = 'N2' where M1COMP = 'ABC' and M1NUMBER = '    1'"));
    dialogs->clear();
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F5);
    EXPECT_TRUE(dialogs->texts().contains(kYtdStdNoRecords)) << dialogs->texts().join('|').toStdString();
    // Zero rows also shows that the row of the previous run was cleared, even though the new run
    // found nobody to replace it. The screen still has N1 chosen at this point.
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC'")).toInt(), 0);
}

TEST_F(YtdStdScreen, SecondPensionPrintsTheMarkedEmployeesWithTheirHistory)
{
    // The update names no period, so it reaches the three rows: 3 x 5 gives the 15.00 and 3 x 7
    // the 21.00 looked for in the PDF.
    sql(QStringLiteral("update QVTRAN set T1PENSION2E = 5, T1PENSION2C = 7 where T1COMP = 'ABC' and T1NUMBER = '    1'"));
    auto s = open(88, QStringLiteral("Y"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    EXPECT_EQ(value(QStringLiteral("select p5number from qvpmaster where p5comp = 'ABC' and p5fmedaid = 'Y'")).toString().trimmed(), QStringLiteral("1"));
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Moyo"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("15.00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("21.00"))) << text.toStdString();
}

// The allowance is not typed in but picked from a grid built from the control rows, so the test
// needs control rows, the allowance's description and the employee's own allowance rows under the
// same code 12.
TEST_F(YtdStdScreen, SpecificAllowanceChosenFromTheControlRowsListsItsRange)
{
    sql(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 12, 'Housing', 'T')"));
    for (int p = 1; p <= 3; ++p) {
        sql(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6ACODE, C6ANUM, C6AAMT) values ('ABC', '999', 2025, ?, 1, 12, 1, 100)"),
            {p});
        sql(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1QTY) values ('ABC', '    1', 2025, ?, 1, 12, 100, 0)"),
            {p});
    }
    auto s = open(5, QStringLiteral("Y"));
    ASSERT_TRUE(visible(s.get(), "dbgacontrol"));
    ASSERT_GE(s->dbgacontrol->rowCount(), 1);
    // The click selects the code that the run will total, and the description box shows the name
    // from QVALLOW as proof that the right row was taken.
    s->dbgacontrolCellClick(0);
    EXPECT_EQ(s->edtdesc->text(), QStringLiteral("Housing"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    // The run leaves its total on the marked employee row: 100 in each of three periods makes 300,
    // the same figure the PDF must print.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("select p5amt1 from qvpmaster where p5comp = 'ABC' and p5number = '    1' and p5fmedaid = 'Y'")).toDouble(), 300);
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("Housing"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("300.00"))) << text.toStdString();
}

TEST_F(YtdStdScreen, CompositeReportsRunsTheCompositeWhateverNumberWasLeft)
{
    sql(QStringLiteral("insert into QVASTD (A7COMP, A7PPT, A7NUMBER, A7NAME) values ('ABC', '001', '    9', 'Kept')"));
    // The flag is a one-time request. Opening the screen resets it to 'N' and keeps the request in
    // the screen itself, so a later opening does not run the composite by mistake.
    ctx().compositeflag = QStringLiteral("Y");
    auto s = open(92, QStringLiteral("N"), QStringLiteral("X"));   // a number another screen left, not built here
    EXPECT_EQ(ctx().compositeflag, QStringLiteral("N"));
    EXPECT_TRUE(s->compositeAsked());
    dialogs->answer(Answer::Yes);
    // The path is emptied so that the existence check below cannot be met by a PDF from an earlier
    // report.
    repvars().pdffile.clear();
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    EXPECT_FALSE(dialogs->texts().contains(kYtdStdNotAvailable)) << dialogs->texts().join('|').toStdString();
    // The composite is the control sheet and the summary as one PDF; no work row of this screen is touched.
    EXPECT_TRUE(QFileInfo::exists(repvars().pdffile)) << repvars().pdffile.toStdString() << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from qvastd where a7comp = 'ABC' and a7name = 'Kept'")).toInt(), 1);
}

TEST_F(YtdStdScreen, ConstructionUnionHasNoSpreadsheet)
{
    auto s = open(9, QStringLiteral("C"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F8);
    // The whole list is compared, so the refusal must be the one dialog shown. A question asked
    // before it would fail the test, and the queued Yes stays unused.
    EXPECT_EQ(dialogs->texts(), QStringList{kNoExcelForUnion});
}

TEST_F(YtdStdScreen, UsMedicalAidPrintsTheWorkRowsOfTheRange)
{
    // Over three periods 10, 5 and 20 become 30.00, 15.00 and 60.00, and their sum is 105.00.
    sql(QStringLiteral("update QVTRAN set T1ZIMORUSD = 'A', T1MEDAIDE = 10, T1MEDAIDDEP = 5, T1MEDAIDC = 20 where T1COMP = 'ABC' and T1NUMBER = '    1'"));
    auto s = open(83, QStringLiteral("Y"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("YTD US$ Medical Aid Contributions"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("All Medical Aids US$ Code 83"))) << text.toStdString();
    // The surname under "Surname", the first name beside it.
    EXPECT_TRUE(text.contains(QLatin1String("\n1 Moyo Tendai "))) << text.toStdString();
    // Employee, dependants and company of the three periods and their total.
    for (const char* amount : {"30.00", "15.00", "60.00", "105.00"})
        EXPECT_TRUE(text.contains(QLatin1String(amount))) << amount << text.toStdString();
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("1"));
}

TEST_F(YtdStdScreen, YtdNssaByCurrencyPrintsTheP4OfTheRange)
{
    // The report joins several tables: the company supplies its registration number, the council
    // its rate, and the employee's M1NEC leads to that council. The codes must agree or the rate
    // line has nothing to print.
    sql(QStringLiteral("update QVCOMPANY set C2NSSANO = 'SSR4411', C2NEC = 'N01' where C2COMP = 'ABC'"));
    sql(QStringLiteral("insert into QVNEC (N2NEC, N2NAME, N2WCIF, N2ALLCOMPANY) values ('N01', 'Commercial', 1.25, 'Y')"));
    sql(QStringLiteral("update QVMASTER set M1NEC = 'N01', M1NSSANO = 'SSN77', M1IDNO = '63-111' where M1COMP = 'ABC' and M1NUMBER = '    1'"));
    // The three periods hold the same amounts, so the figures tell how many were added: the single
    // period gives 100.00, and a range would give 300.00.
    sql(QStringLiteral("update QVTRAN set T1NETSAL = 100, T1NSSAE = 4.5, T1NSSAC = 4.5, T1NSSAI = 100 where T1COMP = 'ABC' and T1NUMBER = '    1'"));
    auto s = open(191, QStringLiteral("N"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QLatin1String("YTD NSSA P4"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Company SSR Number SSR4411"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("NSSA Employees 1 WCIF Total 1.25"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("SSN77"))) << text.toStdString();
    // The item's single period: insurable and actual earnings 100, contributions 9, WCIF 1.25% of 100.
    for (const char* amount : {"100.00 9.00 1.25 100.00"})
        EXPECT_TRUE(text.contains(QLatin1String(amount))) << amount << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("WCIF 1.25% N01 Commercial"))) << text.toStdString();
}

// The YTD NSSA P4 spreadsheet (F8): the upload's 14 columns byte for byte, one line per employee
// of the work rows, ordered by surname across the pay points.
TEST_F(YtdStdScreen, YtdNssaByCurrencySpreadsheetHasTheUploadColumns)
{
    sql(QStringLiteral("update QVCOMPANY set C2NSSANO = 'SSR4411', C2NEC = 'N01' where C2COMP = 'ABC'"));
    sql(QStringLiteral("insert into QVNEC (N2NEC, N2NAME, N2WCIF, N2ALLCOMPANY) values ('N01', 'Commercial', 1.25, 'Y')"));
    sql(QStringLiteral("update QVMASTER set M1NEC = 'N01', M1NSSANO = 'SSN77', M1IDNO = '63-111' where M1COMP = 'ABC' and M1NUMBER = '    1'"));
    // Employee 2 gets a surname that sorts before employee 1's but a later number and pay point.
    // The expected order can therefore come from the surname alone, not from number or pay point.
    // The pay point and surname are repeated in QVPMASTER below.
    sql(QStringLiteral("update QVMASTER set M1NEC = 'N01', M1NSSANO = 'SSN12', M1IDNO = '63-222', M1PPT = '002', M1NAME = 'Banda', "
                       "M1FIRST = 'Rudo' where M1COMP = 'ABC' and M1NUMBER = '    2'"));
    sql(QStringLiteral("update QVPMASTER set P5PPT = '002', P5NAME = 'Banda' where P5COMP = 'ABC' and P5NUMBER = '    2'"));
    // No end date is given for employee 1, and the file is expected to show 31/12/9999 in its
    // place. Employee 2 has a real end date, which must pass through unchanged.
    sql(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START) values ('ABC', '    1', '02/03/1980', '01/01/2010')"));
    sql(QStringLiteral("insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3END) values ('ABC', '    2', '04/05/1990', '01/06/2015', "
                       "'30/06/2025')"));
    sql(QStringLiteral("update QVTRAN set T1NETSAL = 100, T1NSSAE = 4.5, T1NSSAC = 4.5, T1NSSAI = 100 where T1COMP = 'ABC' and T1NUMBER = '    1'"));
    // Employee 2 has no transactions from the fixture, so these are inserted and not updated.
    // Period 3 gives 200 insurable, 9 + 9 = 18.00 contribution and 1.25% of 200 = 2.50.
    for (int p = 1; p <= 3; ++p)
        sql(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1NSSAE, T1NSSAC, T1NSSAI) "
                           "values ('ABC', '    2', 2025, ?, 200, 9, 9, 200)"),
            {p});
    ctx().p7flag109 = QStringLiteral("N");
    auto s = open(191, QStringLiteral("N"));
    // The output path is known once the screen is open, and its folder is created here so that the
    // file can be written on a fresh machine.
    QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F8);
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 4) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].contains("\"YTD NSSA P4 SSR4411\"")) << lines[0].toStdString();
    // The text is split at the line feed, so the carriage return of each line ending stays on the
    // line and belongs to the comparison.
    EXPECT_EQ(lines[1].toStdString(), "\"SSR Number\",\"Work's Number\",\"SSN No\",\"National ID\",\"Period\",\"Birthdate\",\"Surname\","
                                      "\"First Name\",\"Start Date\",\"End Date\",\"NPS Insurable\",\"NPS Contribution\",\"Basic WCIF\","
                                      "\"Actual Insurable\"\r");
    EXPECT_EQ(lines[2].toStdString(), "\"SSR4411\",\"2\",\"SSN12\",\"63-222\",\"3\",\"04/05/1990\",\"Banda\",\"Rudo\",\"01/06/2015\","
                                      "\"30/06/2025\",\"200.00\",\"18.00\",\"2.50\",\"200.00\"\r");
    EXPECT_EQ(lines[3].toStdString(), "\"SSR4411\",\"1\",\"SSN77\",\"63-111\",\"3\",\"02/03/1980\",\"Moyo\",\"Tendai\",\"01/01/2010\","
                                      "\"31/12/9999\",\"100.00\",\"9.00\",\"1.25\",\"100.00\"\r");
}

TEST_F(YtdStdScreen, ZimraReturnWritesItsSummarySpreadsheet)
{
    sql(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 12, 'Wages', 'T')"));
    sql(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE) values ('ABC', 20, 'Bonus', 'X')"));
    for (int p = 1; p <= 3; ++p)
        sql(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1QTY) values ('ABC', '    1', 2025, ?, 1, 12, 100, 0)"),
            {p});
    // The second allowance, of type 'X', is paid once in period 2. The expected line keeps it in a
    // column of its own: 3 x 100 = 300.00 first, then 50.00.
    sql(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1QTY) values ('ABC', '    1', 2025, 2, 2, 20, 50, 0)"));
    ctx().reportno = 68;
    auto s = open(68, QStringLiteral("Y"));
    QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F8);
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString() << dialogs->texts().join('|').toStdString();
    const QString all = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(all.contains(QLatin1String("Summarised US$ Payroll using both Currencies"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("ZWG Tax Credits"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1String("\"1\",\"Tendai Moyo\",\"\",\"\",\"300.00\",\"50.00\",\"0.00\""))) << all.toStdString();
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("1"));
}

TEST_F(YtdStdScreen, PayrollSummaryOverARangePayingBothCurrenciesPrintsBothSides)
{
    // With 'E' in place of the fixture's 'N' the summary prints a local and a US$ side, which the
    // title check below confirms.
    sql(QStringLiteral("update QVCOTOTS set C7USENOSTRA = 'E' where C7COMP = 'ABC'"));
    sql(QStringLiteral("update QVTRAN set T1RTSALARY = 100, T1RTNET = 80, T1NSTSALARY = 10, T1NSTNET = 8 where T1COMP = 'ABC' and T1NUMBER = '    1'"));
    auto s = open(2, QStringLiteral("Y"));
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    EXPECT_FALSE(dialogs->texts().contains(kYtdStdNotAvailable));
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString() << dialogs->texts().join('|').toStdString();
    const QString text = qvtest::pdfLines(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(kTranSummaryBothTitle)) << text.toStdString();
    // The three periods: local salary 300 and net 240, US$ salary 30 and net 24.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n1 Moyo 300\\.00 .*240\\.00 30\\.00 .*24\\.00\\n")))) << text.toStdString();
    EXPECT_EQ(find<QLineEdit>(s.get(), "edttcount")->text(), QStringLiteral("1"));
}

TEST_F(YtdStdScreen, ExcelFolderClickChoosesCsvOrXlsBySpreadsheetSwitch)
{
    auto s = open(94, QStringLiteral("N"));
    auto click = [](QWidget* w) {
        // The press is sent straight to the widget and handled before sendEvent returns, so an
        // event on the stack is enough.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    };
    const struct {
        const char* flag;
        const char* box;
        const char* ext;
    } cases[] = {{"Y", "edtfolder", ".csv"}, {"N", "edtfolder", ".xls"}, {"N", "edtfilename", ".xls"}, {"Y", "edtfilename", ".csv"}};
    for (const auto& k : cases) {
        ctx().p7flag109 = QString::fromLatin1(k.flag);
        click(find<QWidget>(s.get(), k.box));
        EXPECT_TRUE(find<QLineEdit>(s.get(), "edtfilename")->text().endsWith(QLatin1String(k.ext)))
            << k.flag << k.box << find<QLineEdit>(s.get(), "edtfilename")->text().toStdString();
        // The shared path must change together with the name on the screen, because the
        // spreadsheet is written to that path.
        EXPECT_TRUE(vars().outfilepath.endsWith(QLatin1String(k.ext))) << vars().outfilepath.toStdString();
    }
}

TEST_F(YtdStdScreen, NewPageChoiceIsSavedWithTheRun)
{
    // Updates the company's parameter row if there is one and inserts it otherwise, so the saved
    // switch starts as 'N' in either case.
    sql(QStringLiteral("update or insert into QVPARAM (P7COMP, P7FLAG61) values ('ABC', 'N') matching (P7COMP)"));
    auto s = open(86, QStringLiteral("Y"));
    // The value in memory starts as 'N' as well. The 'Y' checked at the end, in the table and in
    // the context, can then come only from the choice made on this screen.
    ctx().p7flag61 = QStringLiteral("N");
    find<QComboBox>(s.get(), "cmbnewpage")->setCurrentText(QStringLiteral("Yes"));
    dialogs->answer(Answer::Yes);
    // A second Yes is queued in case this run asks a further question after the first.
    dialogs->answer(Answer::Yes);
    qvtest::press(find<QWidget>(s.get(), "edtcompanyname"), Qt::Key_F10);
    EXPECT_EQ(value(QStringLiteral("select P7FLAG61 from QVPARAM where P7COMP = 'ABC'")).toString().trimmed(), QStringLiteral("Y"))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ctx().p7flag61, QStringLiteral("Y"));
}

} // namespace
