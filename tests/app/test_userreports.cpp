// The user report runner opened from its menu items, offscreen: a user definition's spreadsheet
// (F8), the blank input file of "Create Excel Input Sheet" (F6), the specific allowance export
// with the code chosen in its grid, the questions (No leaves everything as it was) and Esc. Beside
// company ABC a second company XYZ holds the same employee numbers, codes and definitions: none of
// its figures is read and none of its rows written; no run writes the transaction history.
#include "inputmenufixture.h"
#include "../reports/pdftext.h"
#include "reports/reportoutput.h"
#include "common/sharedvars.h"
#include "reports/reportdefs.h"
#include "reports/reportheads.h"
#include "reports/userfields.h"
#include "screens/reports/qvexreportscr.h"
#include "app/previewviewers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using qv::ctx;

namespace {

using apptest::CapturedPreviews;

// Each test opens the report screen through openFromMenu, queues the answer to the coming
// question, presses a key and then reads the result: a captured preview, the exported file or the
// dialog texts. SetUp gives both companies the same keys but makes XYZ's amounts ten times ABC's,
// so a query that forgets the company yields a recognisably wrong figure. Most tests finish with
// checkNothingElseWritten, which compares the database with the baselines taken at the end of
// SetUp.
class UserReports : public InputMenuTest {
protected:
    void SetUp() override
    {
        InputMenuTest::SetUp();
        qv::installUserReportScreen();
        // The viewer writes into the previews member through a bare pointer, so it must not
        // outlive the fixture; TearDown takes it out again.
        qv::rep::setReportViewer(std::make_unique<CapturedPreviews>(&previews));
        QDir(root.path()).mkpath(QStringLiteral("files/csv"));
        // periods 1 and 2 of 2025 are updated
        for (int p : {1, 2})
            sql(QStringLiteral("insert into qvcntr (c8comp, c8cost, c8taxyear, c8period, c8paydate) values ('ABC', 'ALL', 2025, ?, ?)"),
                {p, QStringLiteral("28/0%1/2025").arg(p)});
        // ABC is seeded with factor 1 and XYZ with factor 10. Allowance 12 over periods 1 and 2
        // thus comes to 100.25 + 100.25 = 200.5 for ABC and 1002.5 + 1002.5 = 2005 for XYZ, and
        // the tests look for the first and rule out the second.
        for (const char* comp : {"ABC", "XYZ"}) {
            const QString c = QString::fromLatin1(comp);
            const double k = c == QLatin1String("ABC") ? 1 : 10;
            // Only XYZ needs its employees added here. The numbers 00010 and 00011 are the ones
            // the ABC tests look for, so the company code alone tells the two sets of rows apart.
            if (c == QLatin1String("XYZ"))
                for (const char* n : {"00010", "00011"})
                    sql(QStringLiteral("insert into qvmaster (m1comp, m1number, m1ppt, m1name, m1first, m1current, m1absent, m1endyr, m1enddm) "
                                       "values ('XYZ', ?, '  1', 'Other', 'Xy', 'Y', 'N', 0, 0)"),
                        {QString::fromLatin1(n)});
            sql(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values (?, '  1', 'Head Office')"), {c});
            // Codes 12 and 14 are the two allowances of each company. The specific allowance test
            // relies on that count and order: grid row 0 is 12 and row 1 is 14.
            sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 12, 'Housing', 'T')"), {c});
            sql(QStringLiteral("insert into qvallow (a1comp, a1allow, a1desc, a1type) values (?, 14, 'Transport', 'T')"), {c});
            // user report 21: allowance 12 over periods 1 to 2
            sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype1, r2code1, r2width1) values (?, 21, 'Housing YTD', 'Y', 1, 12, 60)"),
                {c});
            for (int period : {1, 2}) {
                // Only 00010 gets history and year-to-date lines. 00011 has just a standing
                // earning, so a report over the period range must leave that number out while a
                // standing data export must show it.
                sql(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1ppt) values (?, '00010', 2025, ?, '  1')"), {c, period});
                // The period is bound twice, as y1period and as y1seq, so the two lines of an
                // employee differ in both columns.
                sql(QStringLiteral("insert into qvytdallow (y1comp, y1number, y1year, y1period, y1seq, y1allow, y1amt) values (?, '00010', 2025, ?, ?, 12, ?)"),
                    {c, period, period, 100.25 * k});
            }
            // standing earnings of the current period
            sql(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, '00011', 1, 14, ?, 0)"), {c, 55.5 * k});
        }
        // The year and period range are set before the screen opens; they come back in the file
        // names as "Per 1 to 2" and in the preview as "YTD from Period 1 to 2".
        ctx().viewyear = 2025;
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        // The baselines come after the last insert. A test that changes qvtran itself has to take
        // tranBefore again before its run.
        tranBefore = tranSum();
        otherBefore = otherRows();
    }
    // The viewer goes first, while the previews vector it points to still exists.
    void TearDown() override
    {
        qv::rep::setReportViewer(nullptr);
        InputMenuTest::TearDown();
    }
    // Renders a captured document to a PDF in the temporary folder and reads its first page back
    // as lines, so the checks see printed text and not the document's internal form. Text on later
    // pages is not returned.
    QStringList previewText(size_t at)
    {
        EXPECT_LT(at, previews.size());
        // EXPECT_LT records the failure but does not stop the function, so this return is what
        // prevents indexing past the end of the vector.
        if (at >= previews.size())
            return {};
        const QString pdf = QDir(root.path()).filePath(QStringLiteral("preview%1.pdf").arg(at));
        EXPECT_TRUE(qv::rep::writePdf(previews[at], pdf));
        return qvtest::pdfPageLines(pdf, 1);
    }
    std::vector<qv::rep::Document> previews;
    qvtest::TempRoot root;

    // Condenses qvtran to one piece per company: its code, its row count and the count of rows
    // where t1mth is not null. Two rows without t1mth add "20|" after the company code. Added or
    // deleted rows and a filled t1mth change the string; changed amounts do not.
    QString tranSum()
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select t1comp, count(*), count(t1mth) from qvtran group by t1comp order by t1comp"));
        QString s;
        while (q.next())
            s += q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + QLatin1Char('|');
        return s;
    }
    // Counts and sums the qvpmaster work rows of XYZ. With no rows the sum is null and reads as
    // empty text, so the usual baseline is "0/".
    QString otherRows()
    {
        QSqlQuery q = qv::dm().ibquorin.exec(QStringLiteral("select count(*), sum(p5amt1) from qvpmaster where p5comp = 'XYZ'"));
        return q.next() ? q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() : QString();
    }
    // Reads the file named by the last export in outfilepath. Blank lines are skipped, so the
    // final line end adds no element and the line counts in the tests cover filled lines only. If
    // the file cannot be opened the path comes back as a single line, which then shows up in the
    // failure message.
    QStringList file()
    {
        QFile f(qv::vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly))
            return {QStringLiteral("<no file ") + qv::vars().outfilepath + QLatin1Char('>')};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Work rows of ABC are left out of the comparison, because a run for ABC may fill qvpmaster.
    void checkNothingElseWritten()
    {
        EXPECT_EQ(tranSum(), tranBefore);
        EXPECT_EQ(otherRows(), otherBefore);
    }
    QString tranBefore, otherBefore;
};

TEST_F(UserReports, PrintReportAndExcelWritesTheDefinitionsSpreadsheet)
{
    bool closed = false;
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtrepname"))->text(), QStringLiteral("Housing YTD"));
        // Texts recorded while the screen opened are dropped, so the question found below must
        // come from F8.
        dialogs->clear();
        // The answer is queued before the key is sent, because keyClick returns only after the key
        // has been handled and the question has been asked.
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create Excel File for Report Number 21 - Housing YTD?")));
        // Visibility is read inside the callback, while the dialog pointer is still valid; the
        // result is checked after the menu call has returned.
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(qv::vars().outfilepath.endsWith(QStringLiteral("ABC Housing YTD Per 1 to 2.csv"))) << qv::vars().outfilepath.toStdString();
    const QStringList lines = file();
    // The four lines are one heading line that is not checked, the column titles, employee 00010
    // and the total. ASSERT is needed because lines[1] to lines[3] are indexed next.
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Pay Point\",\"Number\",\"Name\",\"First Name\",\"Allow 12 Housing\"")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"  1\",\"00010\",\"Moyo00010\",\"Tendai\",\"200.5\""))) << lines[2].toStdString();
    // The leading "1" is the number of employees: 00011 has no amount in periods 1 and 2 and is
    // not counted, so the total equals the single line's 200.5.
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"1\",\"Company Employees\",\"--\",\"--\",\"200.5\","))) << lines[3].toStdString();
    checkNothingElseWritten();
}

TEST_F(UserReports, PreviewPrintsTheColumnsWithTheirTotals)
{
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F5);
    });
    // Exactly one captured document is required before its text is read; if there is none, the
    // dialog texts in the message show what the screen said instead.
    ASSERT_EQ(previews.size(), 1u) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString text = previewText(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Allow 12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Housing"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Housing YTD"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("YTD from Period 1 to 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("00010"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("00011"))) << text.toStdString();   // nothing in the range
    EXPECT_GE(text.count(QStringLiteral("200.5")), 3) << text.toStdString();   // the line, the pay point's and the company's totals
    // 2,005 is XYZ's total for the same code and range, 2 x 1002.5, as it would be printed with a
    // thousands separator.
    EXPECT_FALSE(text.contains(QStringLiteral("2,005"))) << text.toStdString();
    checkNothingElseWritten();
}

TEST_F(UserReports, PayTotalDefinitionPreviewsDirectlyWithItsTotals)
{
    // The column behind the total is looked up by index 10, the same number the definition below
    // stores in r2code1. h12userfields must run first, as it fills the table that userfields()
    // returns.
    const QString net = [] {
        qv::h12userfields();
        return qv::userfields().totals[10].field;   // "Net Pay" of the transaction history
    }();
    // The name is pasted into the update statement below, so an empty one would make invalid SQL.
    ASSERT_FALSE(net.isEmpty());
    // Both companies get definition 22 and net pay for the two periods. ABC has 1000.5 + 2000 =
    // 3000.5, XYZ ten times that, 30005, which must not appear in the print.
    for (const char* comp : {"ABC", "XYZ"}) {
        const double k = comp[0] == 'A' ? 1 : 10;
        sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype1, r2code1, r2width1) values (?, 22, 'Net YTD', 'Y', 9, 10, 70)"),
            {QString::fromLatin1(comp)});
        for (int period : {1, 2})
            sql(QStringLiteral("update qvtran set ") + net + QStringLiteral(" = ? where t1comp = ? and t1period = ?"),
                {(period == 1 ? 1000.5 : 2000) * k, QString::fromLatin1(comp), period});
    }
    // The updates above belong to the test's own preparation, so the history baseline is taken
    // again before the screen runs.
    tranBefore = tranSum();
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        auto* list = d->findChild<QTableWidget*>(QStringLiteral("dbgreport"));
        // A failed ASSERT leaves only this lambda. No key is then pressed, and the check for one
        // preview below fails too.
        ASSERT_EQ(list->rowCount(), 2);
        // The signal is raised directly in place of a mouse click. Row 0 is definition 21 and row
        // 1 is 22, and exportno shows which one the next key will run.
        emit list->cellClicked(1, 0);
        EXPECT_EQ(ctx().exportno, 22);
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F5);
    });
    ASSERT_EQ(previews.size(), 1u) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QStringList lines = previewText(0);
    const QString text = lines.join(QLatin1Char('\n'));
    // The employee's periods, his sum, the pay point's and the company's totals, the counts.
    for (const char* want : {"Net YTD", "Period 1 1,000.5", "Period 2 2,000", "Employee Total 3,000.5", "Pay Point Totals 3,000.50", "End of Report"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want << '\n' << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Company Totals 3,000.50"))) << text.toStdString();
    // The count appears once under the pay point and once under the company, both 1 because 00010
    // alone has net pay in the range.
    EXPECT_EQ(text.count(QStringLiteral("Employees Printed 1")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("30,005"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Quorin AD022"))) << text.toStdString();   // the program label of report 22
    EXPECT_FALSE(text.contains(QStringLiteral("00011"))) << text.toStdString();   // no net pay in the range
    // A direct run writes no work row.
    EXPECT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster")).toInt(), 0);
    checkNothingElseWritten();

    // F10: the same pages into the PDF file.
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        // The screen has been opened a second time, so the row of report 22 is chosen again before
        // F10.
        emit d->findChild<QTableWidget*>(QStringLiteral("dbgreport"))->cellClicked(1, 0);
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F10);
    });
    const QString pdf = qv::repvars().pdffile;
    // Both conditions must hold before the PDF is read: the name is built from company, report
    // name and period range, and the file is really on disk.
    ASSERT_TRUE(pdf.endsWith(QStringLiteral("ABC Net YTD Per 1 to 2.pdf")) && QFile::exists(pdf)) << pdf.toStdString();
    const QString written = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(written.contains(QStringLiteral("Company Totals 3,000.50"))) << written.toStdString();
    EXPECT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster")).toInt(), 0);
}

TEST_F(UserReports, ConvertToUsdTakesEachPeriodsRateOrNamesThePeriodWithout)
{
    // ABC gets a rate of 0.5 for both periods and XYZ a rate of 100, so a rate taken from the
    // wrong company changes the result visibly.
    for (const char* comp : {"ABC", "XYZ"})
        for (int period : {1, 2})
            sql(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7crossrate) values (?, '999', 2025, ?, 'N', ?)"),
                {QString::fromLatin1(comp), period, comp[0] == 'A' ? 0.5 : 100.0});
    // The same run is used twice, first with both rates present and then with one missing, so the
    // rate is the only thing that differs.
    auto run = [&] {
        openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
            auto* usd = d->findChild<QComboBox*>(QStringLiteral("cmbusd"));
            ASSERT_TRUE(usd);
            EXPECT_FALSE(usd->isVisible());   // kept out of sight, as the screen is laid out
            // The box is hidden, but its value can still be set from code and the run reads it.
            usd->setCurrentText(QStringLiteral("Yes"));
            dialogs->answer(qv::Answer::Yes);
            QTest::keyClick(d, Qt::Key_F8);
        });
    };
    run();
    QStringList lines = file();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    // Amounts are divided by the rate: 100.25 / 0.5 = 200.5 for each period, 401 for the two.
    // XYZ's rate of 100 would have given 2.005.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"  1\",\"00010\",\"Moyo00010\",\"Tendai\",\"401\""))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"1\",\"Company Employees\",\"--\",\"--\",\"401\","))) << lines[3].toStdString();

    // Period 2 without a rate: named, and nothing written.
    sql(QStringLiteral("update qvcotots set c7crossrate = 0 where c7comp = 'ABC' and c7period = 2"));
    // The first run left a file under this name. Without removing it, the check that the refused
    // run writes none would fail on the old file.
    QFile::remove(qv::vars().outfilepath);
    // The work amounts left by the first run are joined into one text. An equal text after the
    // second run shows that the missing rate was found before the work rows were touched.
    const QString before = qv::dm().ibquorin.scalar(QStringLiteral("select list(p5amt1) from qvpmaster where p5comp = 'ABC'")).toString();
    dialogs->clear();
    run();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There is no US$ rate for Period 2 of 2025: its amounts cannot be converted to US$")))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(qv::vars().outfilepath));
    EXPECT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select list(p5amt1) from qvpmaster where p5comp = 'ABC'")).toString(), before);
    checkNothingElseWritten();
}

TEST_F(UserReports, AnsweringNoRunsNothingAndEscCloses)
{
    bool open = false, closed = false;
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        // Each key asks its own question and so gets its own No, queued just before it.
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F10, Qt::Key_F6}) {
            dialogs->answer(qv::Answer::No);
            QTest::keyClick(d, key);
        }
        // Taken after the four refusals and before Esc, so it shows that No leaves the screen open
        // and that it is Esc that closes it.
        open = d->isVisible();
        QTest::keyClick(d, Qt::Key_Escape);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Preview Report Number 21 - Housing YTD?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create Blank Excel Import File for Report Number 21 - Housing YTD?")));
    // Nothing in SetUp puts rows in qvpmaster, so zero for all companies means that no refused run
    // got as far as building work rows.
    EXPECT_EQ(qv::dm().ibquorin.scalar(QStringLiteral("select count(*) from qvpmaster")).toInt(), 0);
}

TEST_F(UserReports, CreateExcelInputSheetWritesTheBlankFileOfTheRange)
{
    openFromMenu("reports_otheroptions_userdefinedreports_createexcelinputsheet", "qvexreport", [&](QDialog* d) {
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F6);
    });
    // The path ends in " Blank.csv", which tells the input sheet apart from an export holding
    // figures.
    EXPECT_TRUE(qv::vars().outfilepath.endsWith(QStringLiteral(" Blank.csv"))) << qv::vars().outfilepath.toStdString();
    const QString all = file().join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"12\""))) << all.toStdString();   // the codes row
    // Here 00011 must be listed although it has no amount in the range, unlike in the report
    // itself: the sheet is for entering figures, so it lists employees and not existing lines.
    EXPECT_TRUE(all.contains(QStringLiteral("00010")) && all.contains(QStringLiteral("00011"))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(UserReports, SpecificAllowanceExportTakesTheCodeChosenInTheGrid)
{
    openFromMenu("excelfilesdiscio_exportnewstdsforreimporting_currentspecificallowance", "qvexreport", [&](QDialog* d) {
        auto* grid = d->findChild<QTableWidget*>(QStringLiteral("dbgallow"));
        // The allowance grid must exist and be visible for this menu item; stopping here also
        // keeps a null pointer from being used below.
        ASSERT_TRUE(grid && grid->isVisible());
        ASSERT_EQ(grid->rowCount(), 2);
        // Row 1 is code 14, for which 00011 has the standing amount of 55.5. The code box must
        // follow the click before F8 is pressed.
        emit grid->cellClicked(1, 0);
        EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtcode"))->text(), QStringLiteral("14"));
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
    });
    const QString all = file().join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"00011\"")) && all.contains(QStringLiteral("55.5"))) << all.toStdString();
    // XYZ's standing amount for the same employee number and code is 55.5 x 10 = 555.
    EXPECT_FALSE(all.contains(QStringLiteral("555"))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(UserReports, ClientExtractOfDefinition33TakesItsAllowancesIntoTheExtract)
{
    // The allowance sits in the fifth column set of the definition and the first four are left
    // unset, so the extract has to look beyond the first set. Only ABC gets this definition.
    sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype5, r2code5, r2width5) values ('ABC', 33, 'Extract', 'Y', 1, 12, 60)"));
    openFromMenu("ClientExtract1", "qvexreport", [&](QDialog* d) {
        auto* list = d->findChild<QTableWidget*>(QStringLiteral("dbgreport"));
        // The list holds definitions 21 and 33, in that order, so row 1 is the one to choose.
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("33"));
        emit list->cellClicked(1, 0);
        EXPECT_EQ(ctx().exportno, 33);
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
    });
    const QStringList lines = file();
    const QString all = lines.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("Housing"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("200.5"))) << all.toStdString();
    // The file is searched for 2005 without a separator, where the preview test looks for 2,005;
    // both are XYZ's total.
    EXPECT_FALSE(all.contains(QStringLiteral("2005"))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(UserReports, ReportNumberBoxTakesDigitsOnlyAndChecksTheNumber)
{
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        auto* number = d->findChild<QLineEdit*>(QStringLiteral("edtrepno"));
        number->setFocus();
        // The letter is refused with a message and the box keeps 21, the number it opened with.
        QTest::keyClick(number, Qt::Key_A);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        EXPECT_EQ(number->text(), QStringLiteral("21"));
        number->setText(QStringLiteral("55"));
        // setText does not raise editingFinished, so the signal is sent by hand to start the
        // check. 55 is not a defined report: the box returns to 21 and exportno stays with it.
        emit number->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter an existing report number"));
        EXPECT_EQ(number->text(), QStringLiteral("21"));
        EXPECT_EQ(ctx().exportno, 21);
    });
}

TEST_F(UserReports, AllYtdAllowancesWritesItsCodeSummaryFile)
{
    sql(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my) values ('ABC', 112, 'All YTD Allowances', 'Y')"));
    // The control row names allowance code 12, and that code becomes the "Cd 12" column of the
    // expected file.
    sql(QStringLiteral("insert into qvcontrol (c6comp, c6ppt, c6taxyear, c6period, c6seq, c6acode, c6anum, c6dcode, c6dnum) "
                       "values ('ABC', '999', 2025, 1, 1, 12, 1, 0, 0)"));
    // The work row is given to ABC only, so the XYZ count behind otherBefore stays as it was.
    sql(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5endyr) values ('ABC', '  1', '00010', 'Moyo', 0)"));
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        // F11 changes which definitions are listed. After two presses the list shows both 21 and
        // 112, and row 1 is the one needed.
        QTest::keyClick(d, Qt::Key_F11);   // input layouts
        QTest::keyClick(d, Qt::Key_F11);   // every row
        auto* list = d->findChild<QTableWidget*>(QStringLiteral("dbgreport"));
        ASSERT_EQ(list->rowCount(), 2);
        emit list->cellClicked(1, 0);
        EXPECT_EQ(ctx().exportno, 112);
        dialogs->answer(qv::Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
    });
    QFile f(qv::vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qv::vars().outfilepath.toStdString();
    // The whole file is compared byte for byte, including the CRLF line ends and the trailing
    // comma of the first two lines. 200.5 is 100.25 for each of periods 1 and 2, and the end line
    // repeats it as the total of the single employee.
    EXPECT_EQ(f.readAll(), QByteArray("Ppt,Number,Salary,  Cd 12,\r\n  1,00010,0,200.5,\r\n,end,0,200.5\r\n"));
    checkNothingElseWritten();
}

} // namespace
