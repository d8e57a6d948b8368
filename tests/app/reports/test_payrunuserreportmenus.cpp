// The user report runner opened from its menu items over what the pay run stored: a company made by
// the take-on run paying the local currency, two employees made through their own routine (a
// housing allowance paid to the first, a standing transport line of the second), periods 1 and 2
// paid by pay generation and closed by the pay update (period 2 started at another cross rate) and
// period 3 generated. A definition's spreadsheet (F8), its preview (F5) and PDF (F10), the blank
// input file of "Create Excel Input Sheet" (F6), the specific allowance export with the code chosen
// in its grid, the client extract, the code summary; the questions (No leaves everything as it
// was) and Esc. Every figure is the stored year to date or history of the range; beside company
// ABC a second company XYZ holds the same numbers, codes and definitions at ten times the amounts:
// none of its figures is read and none of its rows written; the transaction history is never
// written.
#include "../reports/pdftext.h"
#include "app/previewviewers.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "platform/folders.h"
#include "payrunmenufixture.h"
#include "reports/user/reportdefs.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/user/userfields.h"
#include "screens/reports/qvexreportscr.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

using namespace qv;

namespace {

using apptest::CapturedPreviews;

const QString kQpbUrPaid = QStringLiteral("    1"), kQpbUrStanding = QStringLiteral("    2");
constexpr int kQpbUrHousing = 14, kQpbUrTransport = 6;

// A figure as the spreadsheet writes it (no grouping, no trailing zeros), and as the pages print it.
QString qpbUrPlain(double v) { return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))); }
// The company line of the spreadsheet sums under the mask "###,###,##0.##".
QString qpbUrMasked(double v) { return formatFloat(v, QStringLiteral("###,###,##0.##")); }
QString qpbUrGrouped(double v, int decimals = 2) { return QLocale(QLocale::English).toString(v, 'f', decimals); }

class QpbUserReportMenus : public PayRunMenuTest {
protected:
    void SetUp() override
    {
        PayRunMenuTest::SetUp();
        takeOnCompany();
        if (HasFatalFailure()) return;
        setCurrencyMode(QStringLiteral("N"));
        if (HasFatalFailure()) return;
        createEmployee(kQpbUrPaid, ppt, QStringLiteral("Tendai"));
        createEmployee(kQpbUrStanding, ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(kQpbUrPaid, 22000, 0, QStringLiteral("m1pmethod = 'C'"));
        setSalary(kQpbUrStanding, 11000, 0, QStringLiteral("m1pmethod = 'C'"));
        addEarning(kQpbUrPaid, 1, kQpbUrHousing, 1500.25, 0, QStringLiteral("N"));
        payHistory(2, {QStringLiteral("30")});
        if (HasFatalFailure()) return;
        ASSERT_EQ(closedPeriods, (std::vector<int>{1, 2}));
        // The housing line taken out of the pay of the generated period, a standing transport
        // line of the second employee, as the earnings screen keeps them.
        exec(QStringLiteral("delete from qvearn where e2comp = 'ABC' and e2allow = ?"), {kQpbUrHousing});
        addEarning(kQpbUrStanding, 1, kQpbUrTransport, 55.5, 0, QStringLiteral("N"));
        // The definitions as the user-defined reports screen saves them: report 21 the housing
        // allowance of the range, 22 the net pay, 33 the client extract, 112 the code summary.
        exec(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype1, r2code1, r2width1) values ('ABC', 21, 'Housing YTD', 'Y', 1, ?, 60)"),
             {kQpbUrHousing});
        // Two companies in one file: the take-on gives each company a database file of its own, so
        // a second company "XYZ" with this company's pay point, codes, staff, definitions, lines and
        // history under the same numbers, each amount ten times this company's, is copied by hand.
        const struct {
            const char* table;
            QStringList tenfold;
        } copies[] = {{"QVPPT", {}},
                      {"QVALLOW", {}},
                      {"QVMASTER", {}},
                      {"QVPMASTER", {}},
                      {"QVREPORT", {}},
                      {"QVEARN", {QStringLiteral("E2AMT")}},
                      {"QVYTDALLOW", {QStringLiteral("Y1AMT")}},
                      {"QVTRAN", {QStringLiteral("T1NET"), QStringLiteral("T1NETTIME")}},
                      {"QVCOTOTS", {QStringLiteral("C7CROSSRATE")}}};
        for (const auto& k : copies) copyToSecondCompany(k.table, k.tenfold, 10);
        ASSERT_FALSE(HasFatalFailure());
        openMenu([] { installUserReportScreen(); });
        if (HasFatalFailure()) return;
        rep::setReportViewer(std::make_unique<CapturedPreviews>(&previews));
        // The company's spreadsheet folder, as the folders screen makes it.
        QDir().mkpath(QDir(filesFolder()).filePath(QStringLiteral("ABC/csv")));
        ctx().viewyear = historyYear;
        ctx().fromperiod = 1;
        ctx().toperiod = 2;
        tranBefore = tranSum();
        otherBefore = otherRows();
        ASSERT_GT(cents(housing()), 0);
    }
    void TearDown() override
    {
        rep::setReportViewer(nullptr);
        PayRunMenuTest::TearDown();
    }
    QStringList previewText(size_t at)
    {
        EXPECT_LT(at, previews.size());
        if (at >= previews.size()) return {};
        const QString pdf = QDir(root.path()).filePath(QStringLiteral("preview%1.pdf").arg(at));
        EXPECT_TRUE(rep::writePdf(previews[at], pdf));
        return qvtest::pdfPageLines(pdf, 1);
    }
    // The stored housing of the range, of one period when `period` is given; the stored net pay.
    double housing(int period = 0) const
    {
        return num(QStringLiteral("select coalesce(sum(y1amt), 0) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? and y1allow = ? "
                                  "and y1period between ? and ?"),
                   {kQpbUrPaid, historyYear, kQpbUrHousing, period ? period : 1, period ? period : 2});
    }
    double net(const QString& number, int period) const
    {
        return num(QStringLiteral("select coalesce(sum(t1net), 0) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                   {number, historyYear, period});
    }
    double crossRate(int period) const
    {
        return num(QStringLiteral("select c7crossrate from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                   {historyYear, period});
    }
    QString tranSum()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select t1comp, count(*), sum(t1net), count(t1mth) from qvtran group by t1comp order by t1comp"));
        QString s;
        while (q.next()) s += q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString() + QLatin1Char('|');
        return s;
    }
    QString otherRows()
    {
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select count(*), sum(p5amt1) from qvpmaster where p5comp = 'XYZ'"));
        return q.next() ? q.value(0).toString() + QLatin1Char('/') + q.value(1).toString() : QString();
    }
    QStringList file()
    {
        QFile f(vars().outfilepath);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file ") + vars().outfilepath + QLatin1Char('>')};
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    void checkNothingElseWritten()
    {
        EXPECT_EQ(tranSum(), tranBefore);
        EXPECT_EQ(otherRows(), otherBefore);
    }
    // The first line of the employee (his stored number, quoted) in `lines`.
    static QString lineOf(const QStringList& lines, const QString& number)
    {
        for (const QString& l : lines)
            if (l.contains(QLatin1Char('"') + number + QLatin1Char('"'))) return l;
        return QString();
    }
    int workRows() const { return scalar(QStringLiteral("select count(*) from qvpmaster where p5comp = 'ABC' and p5amt1 <> 0")).toInt(); }

    std::vector<rep::Document> previews;
    qvtest::TempRoot root;
    QString tranBefore, otherBefore;
};

TEST_F(QpbUserReportMenus, PrintReportAndExcelWritesTheDefinitionsSpreadsheetOfTheStoredHousing)
{
    bool closed = false;
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        EXPECT_EQ(e(d, "edtrepname")->text(), QStringLiteral("Housing YTD"));
        dialogs->clear();
        dialogs->answer(Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
        EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create Excel File for Report Number 21 - Housing YTD?")));
        closed = !d->isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(vars().outfilepath.endsWith(QStringLiteral("ABC Housing YTD Per 1 to 2.csv"))) << vars().outfilepath.toStdString();
    const QStringList lines = file();
    const QString all = lines.join(QLatin1Char('|'));
    ASSERT_EQ(lines.size(), 4) << all.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Pay Point\",\"Number\",\"Name\",\"First Name\",\"Allow 14 Housing Allowance\""))) << lines[1].toStdString();
    const QString sum = qpbUrPlain(housing());
    // The pay point as stored, without the blanks the server pads its CHAR column with.
    QString point = ppt;
    while (point.endsWith(QLatin1Char(' '))) point.chop(1);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("\"%1\",\"%2\",\"Moyo\",\"Tendai\",\"%3\"").arg(point, kQpbUrPaid, sum))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"1\",\"Company Employees\",\"--\",\"--\",\"%1\",").arg(qpbUrMasked(housing()))))
        << lines[3].toStdString();
    EXPECT_FALSE(all.contains(qpbUrPlain(housing() * 10))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(QpbUserReportMenus, PreviewPrintsTheColumnsWithTheirTotals)
{
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        dialogs->answer(Answer::Yes);
        QTest::keyClick(d, Qt::Key_F5);
    });
    ASSERT_EQ(previews.size(), 1u) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString text = previewText(0).join(QLatin1Char('\n'));
    for (const char* want : {"Allow 14", "Housing", "Housing YTD", "YTD from Period 1 to 2"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(want))) << want << '\n' << text.toStdString();
    EXPECT_TRUE(text.contains(kQpbUrPaid.trimmed())) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Banda"))) << text.toStdString();   // no housing in the range
    // The line, the pay point's and the company's totals (the line without its trailing zero).
    const QString sum = qpbUrGrouped(housing()).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    EXPECT_GE(text.count(sum), 3) << sum.toStdString() << '\n' << text.toStdString();
    EXPECT_FALSE(text.contains(qpbUrGrouped(housing() * 10))) << text.toStdString();
    checkNothingElseWritten();
}

TEST_F(QpbUserReportMenus, PayTotalDefinitionPreviewsTheStoredNetPayDirectlyWithItsTotals)
{
    const QString netField = [] {
        h12userfields();
        return userfields().totals[10].field;   // "Net Pay" of the transaction history
    }();
    ASSERT_EQ(netField, QStringLiteral("t1net"));
    exec(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype1, r2code1, r2width1) values ('ABC', 22, 'Net YTD', 'Y', 9, 10, 70)"));
    // Two companies in one file: the other company's definition 22, by hand.
    exec(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype1, r2code1, r2width1) values ('XYZ', 22, 'Net YTD', 'Y', 9, 10, 70)"));
    dm().ibquorin.commit();
    const auto run = [&](Qt::Key key) {
        openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
            auto* list = w<QTableWidget>(d, "dbgreport");
            ASSERT_EQ(list->rowCount(), 2);
            emit list->cellClicked(1, 0);
            EXPECT_EQ(ctx().exportno, 22);
            dialogs->answer(Answer::Yes);
            QTest::keyClick(d, key);
        });
    };
    run(Qt::Key_F5);
    ASSERT_EQ(previews.size(), 1u) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString text = previewText(0).join(QLatin1Char('\n'));
    // Each employee's periods and his sum, the pay point's and the company's totals, the counts.
    double company = 0;
    for (const QString& number : {kQpbUrPaid, kQpbUrStanding}) {
        const double p1 = net(number, 1), p2 = net(number, 2);
        ASSERT_GT(cents(p1), 0);
        ASSERT_NE(cents(p1), cents(p2));
        for (const QString& want : {QStringLiteral("Period 1 ") + qpbUrGrouped(p1).remove(QRegularExpression(QStringLiteral("\\.?0+$"))),
                                    QStringLiteral("Period 2 ") + qpbUrGrouped(p2).remove(QRegularExpression(QStringLiteral("\\.?0+$"))),
                                    QStringLiteral("Employee Total ") + qpbUrGrouped(p1 + p2).remove(QRegularExpression(QStringLiteral("\\.?0+$")))})
            EXPECT_TRUE(text.contains(want)) << want.toStdString() << '\n' << text.toStdString();
        company += p1 + p2;
    }
    for (const QString& want : {QStringLiteral("Pay Point Totals ") + qpbUrGrouped(company), QStringLiteral("Company Totals ") + qpbUrGrouped(company),
                                QStringLiteral("Net YTD"), QStringLiteral("End of Report"), QStringLiteral("Quorin AD022")})
        EXPECT_TRUE(text.contains(want)) << want.toStdString() << '\n' << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("Employees Printed 2")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(qpbUrGrouped(company * 10))) << text.toStdString();
    // A direct run writes no work row.
    EXPECT_EQ(workRows(), 0);
    checkNothingElseWritten();

    // F10: the same pages into the PDF file.
    run(Qt::Key_F10);
    const QString pdf = repvars().pdffile;
    ASSERT_TRUE(pdf.endsWith(QStringLiteral("ABC Net YTD Per 1 to 2.pdf")) && QFile::exists(pdf)) << pdf.toStdString();
    const QString written = qvtest::pdfPageLines(pdf, 1).join(QLatin1Char('\n'));
    EXPECT_TRUE(written.contains(QStringLiteral("Company Totals ") + qpbUrGrouped(company))) << written.toStdString();
    EXPECT_EQ(workRows(), 0);
}

TEST_F(QpbUserReportMenus, ConvertToUsdTakesEachPeriodsStoredRateOrNamesThePeriodWithout)
{
    ASSERT_EQ(cents(crossRate(1)), 2500);
    ASSERT_EQ(cents(crossRate(2)), 3000);
    auto run = [&] {
        openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
            auto* usd = c(d, "cmbusd");
            ASSERT_TRUE(usd);
            EXPECT_FALSE(usd->isVisible());   // kept out of sight, as the screen is laid out
            usd->setCurrentText(QStringLiteral("Yes"));
            dialogs->answer(Answer::Yes);
            QTest::keyClick(d, Qt::Key_F8);
        });
    };
    run();
    QStringList lines = file();
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('|')).toStdString();
    const double usd = std::round(housing(1) / 25 * 100) / 100 + std::round(housing(2) / 30 * 100) / 100;
    EXPECT_TRUE(lineOf(lines, kQpbUrPaid).contains(QStringLiteral("\"") + qpbUrPlain(usd) + QStringLiteral("\""))) << qpbUrPlain(usd).toStdString() << '\n'
                                                                                                               << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("\"1\",\"Company Employees\",\"--\",\"--\",\"%1\",").arg(qpbUrMasked(usd)))) << lines[3].toStdString();

    // Period 2 without a rate: named, and nothing written. By hand: Start of Pay starts no period
    // without its cross rate, so no run leaves a period's company row without one.
    exec(QStringLiteral("update qvcotots set c7crossrate = 0 where c7comp = 'ABC' and c7taxyear = ? and c7period = 2"), {historyYear});
    dm().ibquorin.commit();
    QFile::remove(vars().outfilepath);
    const QString before = scalar(QStringLiteral("select list(p5amt1) from qvpmaster where p5comp = 'ABC'")).toString();
    dialogs->clear();
    run();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("There is no US$ rate for Period 2 of %1: its amounts cannot be converted to US$").arg(historyYear)))
        << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(vars().outfilepath));
    EXPECT_EQ(scalar(QStringLiteral("select list(p5amt1) from qvpmaster where p5comp = 'ABC'")).toString(), before);
    checkNothingElseWritten();
}

TEST_F(QpbUserReportMenus, AnsweringNoRunsNothingAndEscCloses)
{
    bool open = false, closed = false;
    const QString work = rows(QStringLiteral("select * from qvpmaster order by p5comp, p5number"));
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_F8, Qt::Key_F10, Qt::Key_F6}) {
            dialogs->answer(Answer::No);
            QTest::keyClick(d, key);
        }
        open = d->isVisible();
        QTest::keyClick(d, Qt::Key_Escape);
        closed = !d->isVisible();
    });
    EXPECT_TRUE(open);
    EXPECT_TRUE(closed) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Preview Report Number 21 - Housing YTD?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create this PDF?")));
    EXPECT_TRUE(dialogs->saw(QStringLiteral("Are you sure you want to Create Blank Excel Import File for Report Number 21 - Housing YTD?")));
    EXPECT_EQ(previews.size(), 0u);
    EXPECT_EQ(rows(QStringLiteral("select * from qvpmaster order by p5comp, p5number")), work);
}

TEST_F(QpbUserReportMenus, CreateExcelInputSheetWritesTheBlankFileOfTheRange)
{
    openFromMenu("reports_otheroptions_userdefinedreports_createexcelinputsheet", "qvexreport", [&](QDialog* d) {
        dialogs->answer(Answer::Yes);
        QTest::keyClick(d, Qt::Key_F6);
    });
    EXPECT_TRUE(vars().outfilepath.endsWith(QStringLiteral(" Blank.csv"))) << vars().outfilepath.toStdString();
    const QString all = file().join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"%1\"").arg(kQpbUrHousing))) << all.toStdString();   // the codes row
    EXPECT_TRUE(all.contains(QStringLiteral("\"%1\"").arg(kQpbUrPaid)) && all.contains(QStringLiteral("\"%1\"").arg(kQpbUrStanding))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(QpbUserReportMenus, SpecificAllowanceExportTakesTheCodeChosenInTheGrid)
{
    openFromMenu("excelfilesdiscio_exportnewstdsforreimporting_currentspecificallowance", "qvexreport", [&](QDialog* d) {
        auto* grid = w<QTableWidget>(d, "dbgallow");
        ASSERT_TRUE(grid && grid->isVisible());
        int row = -1;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0) && grid->item(r, 0)->text().trimmed() == QString::number(kQpbUrTransport)) row = r;
        ASSERT_GE(row, 0);
        emit grid->cellClicked(row, 0);
        EXPECT_EQ(e(d, "edtcode")->text(), QString::number(kQpbUrTransport));
        dialogs->answer(Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
    });
    const QString all = file().join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("\"%1\"").arg(kQpbUrStanding)) && all.contains(QStringLiteral("55.5"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("555"))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(QpbUserReportMenus, ClientExtractOfDefinition33TakesItsStoredAllowancesIntoTheExtract)
{
    exec(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my, r2ftype5, r2code5, r2width5) values ('ABC', 33, 'Extract', 'Y', 1, ?, 60)"),
         {kQpbUrHousing});
    dm().ibquorin.commit();
    openFromMenu("ClientExtract1", "qvexreport", [&](QDialog* d) {
        auto* list = w<QTableWidget>(d, "dbgreport");
        ASSERT_EQ(list->rowCount(), 2);
        EXPECT_EQ(list->item(1, 0)->text(), QStringLiteral("33"));
        emit list->cellClicked(1, 0);
        EXPECT_EQ(ctx().exportno, 33);
        dialogs->answer(Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
    });
    const QString all = file().join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("Housing"))) << all.toStdString();
    EXPECT_TRUE(all.contains(qpbUrPlain(housing()))) << qpbUrPlain(housing()).toStdString() << '\n' << all.toStdString();
    EXPECT_FALSE(all.contains(qpbUrPlain(housing() * 10))) << all.toStdString();
    checkNothingElseWritten();
}

TEST_F(QpbUserReportMenus, ReportNumberBoxTakesDigitsOnlyAndChecksTheNumber)
{
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        auto* number = e(d, "edtrepno");
        number->setFocus();
        QTest::keyClick(number, Qt::Key_A);
        EXPECT_EQ(dialogs->last(), QStringLiteral("Non Numeric Field"));
        EXPECT_EQ(number->text(), QStringLiteral("21"));
        number->setText(QStringLiteral("55"));
        emit number->editingFinished();
        EXPECT_EQ(dialogs->last(), QStringLiteral("Please enter an existing report number"));
        EXPECT_EQ(number->text(), QStringLiteral("21"));
        EXPECT_EQ(ctx().exportno, 21);
    });
}

// Definition 112 writes the code summary of the year's allowances: a column per code of the
// company's stored totals rows, each employee's line his stored year to date, the end line their
// sums.
TEST_F(QpbUserReportMenus, AllYtdAllowancesWritesTheStoredCodeSummary)
{
    exec(QStringLiteral("insert into qvreport (r2comp, r2repno, r2name, r2my) values ('ABC', 112, 'All YTD Allowances', 'Y')"));
    dm().ibquorin.commit();
    openFromMenu("reports_otheroptions_userdefinedreports_printreportandexcel", "qvexreport", [&](QDialog* d) {
        QTest::keyClick(d, Qt::Key_F11);   // input layouts
        QTest::keyClick(d, Qt::Key_F11);   // every row
        auto* list = w<QTableWidget>(d, "dbgreport");
        ASSERT_EQ(list->rowCount(), 2);
        emit list->cellClicked(1, 0);
        EXPECT_EQ(ctx().exportno, 112);
        dialogs->answer(Answer::Yes);
        QTest::keyClick(d, Qt::Key_F8);
    });
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString();
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 4) << lines.join('\n').toStdString();
    const QStringList head = lines[0].split(QLatin1Char(','));
    const qsizetype at = head.indexOf(QStringLiteral("  Cd %1").arg(kQpbUrHousing));
    ASSERT_GE(at, 3) << lines[0].toStdString();
    double total = 0;
    for (const QString& number : {kQpbUrPaid, kQpbUrStanding}) {
        QString line;
        for (const QString& l : lines)
            if (l.section(QLatin1Char(','), 1, 1) == number) line = l;
        ASSERT_FALSE(line.isEmpty()) << number.toStdString() << '\n' << lines.join('\n').toStdString();
        const double stored = number == kQpbUrPaid ? housing() : 0;
        EXPECT_EQ(cents(line.split(QLatin1Char(',')).value(at).toDouble()), cents(stored)) << line.toStdString();
        total += stored;
    }
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral(",end,"))) << lines.last().toStdString();
    EXPECT_EQ(cents(lines.last().split(QLatin1Char(',')).value(at).toDouble()), cents(total)) << lines.last().toStdString();
    checkNothingElseWritten();
}

} // namespace
