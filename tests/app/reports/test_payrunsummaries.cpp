// The payroll summary of the current period over what the pay generation stored: a company made by
// the take-on run paying in the local currency only, four employees made through their own routine
// (one with a bonus, one with a canteen deduction, one with a car benefit), the period generated.
// The spreadsheet has one line per employee with his stored month-to-date figures to the cent and
// a total line that is the sum of the lines and of the stored rows; the preview's lines are the
// same figures in whole amounts, its company totals their sums; report 13 prints the stored NSSA
// and NEC; the composite is the control sheet then the summary; the layout follows what the
// period paid (a company of both currencies with US$ staff in its own); written twice, the same
// bytes; "Print Cents" prints the stored figures to the cent, a period without PAYE no PAYE
// column; the month-end set's read-only sheet then PDF; a freed layout is never output; the
// two-currency summary in cost-centre order leaves its caller's run open; a second company's rows
// under the same numbers (by hand: two companies in one file) never show.
#include "codes/defaultrecords.h"
#include "common/outputnotices.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/worktables.h"
#include "common/textfield.h"
#include "db/table.h"
#include "reports/period/composite.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/period/summaries.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"
#include "payrollsummaryrequest.h"
#include "summaryperiod.h"
#include "../reports/pdftext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>
#include <cmath>
#include <gtest/gtest.h>
#include "support/untimed.h"

using namespace qv;

namespace {

const char* const kPyaSumFields[] = {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3paye", "m3dedns", "m3odedns", "m3net"};

// A figure of the spreadsheet: two decimals.
QString pyaSumCell(double v) { return QString::number(v, 'f', 2); }

using qvtest::summaryCents;
using qvtest::summaryCurrentStaff;
using qvtest::summarySums;
using qvtest::summaryWhole;

class PyaSummaryRun : public qvtest::SummaryPeriodTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany();
        if (HasFatalFailure())
            return;
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 21000, 0, pay);
        addEarning(QStringLiteral("    1"), 1, 4, 1500, 0, QStringLiteral("N"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"), QStringLiteral("F"), QStringLiteral("Banda"));
        setSalary(QStringLiteral("    2"), 9800, 0, pay);
        addDeduction(QStringLiteral("    2"), 1, 6, 120, QStringLiteral("N"));
        createEmployee(QStringLiteral("    3"), ppt, QStringLiteral("Farai"), QStringLiteral("M"), QStringLiteral("Dube"));
        setSalary(QStringLiteral("    3"), 15400, 0, pay);
        addEarning(QStringLiteral("    3"), 1, 10, 800, 0, QStringLiteral("N"));
        createEmployee(QStringLiteral("    4"), ppt, QStringLiteral("Chipo"), QStringLiteral("F"), QStringLiteral("Ncube"));
        setSalary(QStringLiteral("    4"), 6100, 0, pay);
        summaryPeriod([] {
            // Two companies in one file: the other company's pay masters and figures under the same
            // numbers, ten times this company's.
            copyToSecondCompany("QVPMASTER", {}, 1);
            copyToSecondCompany("QVMASTER", {}, 1);
            QStringList scaled;
            for (const char* f : kPyaSumFields)
                scaled << QString::fromLatin1(f).toUpper();
            copyToSecondCompany("QVMTD", scaled, 10);
        });
    }
    void request(const QString& printmode, int report = 2) { qvtest::requestPayrollSummary(pagebox, printmode, report); }
    QByteArray sheet()
    {
        request(QStringLiteral("E"));
        dialogs->clear();
        EXPECT_TRUE(printpayrollsummary()) << dialogs->texts().join('|').toStdString();
        QFile f(vars().outfilepath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QStringList cells(const QString& line) { return line.mid(1, line.size() - 2).split(QStringLiteral("\",\"")); }
    // The employees of the period as the run stored them, in number order.
    static std::vector<QStringList> storedRows()
    {
        std::vector<QStringList> out;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m3number, m3netsal, m3earnings, m3gross, m3ben, m3paye, m3dedns, m3odedns, m3net "
                                                        "from qvmtd where m3comp = 'ABC' and ") + summaryCurrentStaff() + QStringLiteral(" order by m3number"));
        while (q.next()) {
            QStringList r{q.value(0).toString().trimmed()};
            for (int i = 1; i <= 8; ++i)
                r << pyaSumCell(q.value(i).toDouble());
            out.push_back(r);
        }
        return out;
    }
};

TEST_F(PyaSummaryRun, EachSpreadsheetLineIsTheEmployeesStoredFiguresAndTheTotalTheirSum)
{
    const QByteArray file = sheet();
    QStringList lines = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    lines.removeAll(QString());
    const std::vector<QStringList> rows = storedRows();
    ASSERT_EQ(rows.size(), 4u);
    ASSERT_EQ(lines.size(), int(rows.size()) + 3) << file.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"First Name\",\"Grade\",\"Salary\",\"Allowances\","
                                                   "\"Gross\",\"Ben\",\"PAYE\",\"Std Dedns\",\"Sundry Dedns\",\"Net\"")))
        << lines[1].toStdString();
    std::vector<double> sums(8, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        const QStringList c = cells(lines[int(i) + 2]);
        SCOPED_TRACE(lines[int(i) + 2].toStdString());
        ASSERT_GE(c.size(), 14);
        EXPECT_EQ(c[0], QStringLiteral("  1")) << "the pay point as stored";
        EXPECT_EQ(c[2].trimmed(), rows[i][0]);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(c[6 + k], rows[i][1 + k]) << kPyaSumFields[k];
            sums[size_t(k)] += c[6 + k].toDouble();
        }
    }
    EXPECT_GT(sums[2], 50000) << "the salaries are on the lines";
    const QStringList last = cells(lines.last());
    ASSERT_GE(last.size(), 14) << lines.last().toStdString();
    EXPECT_EQ(last[0], QStringLiteral("Totals"));
    EXPECT_EQ(last[2], QString::number(rows.size()));
    for (int k = 0; k < 8; ++k) {
        const double stored = num(QStringLiteral("select sum(%1) from qvmtd where m3comp = 'ABC' and ").arg(QLatin1String(kPyaSumFields[k])) + summaryCurrentStaff());
        EXPECT_EQ(last[6 + k], pyaSumCell(sums[size_t(k)])) << kPyaSumFields[k] << ": the sum of the lines";
        EXPECT_EQ(last[6 + k], pyaSumCell(stored)) << kPyaSumFields[k] << ": the stored rows";
    }
    EXPECT_EQ(qvtest::untimed(sheet()), qvtest::untimed(file)) << "written twice";
}

// The printed summary: each employee's line his stored figures in whole amounts (net salary,
// earnings, gross, benefits, standard and sundry deductions, PAYE, net), the pay point's and the
// company's totals the sums of the stored rows, "Staff 4"; printed twice, the same lines.
TEST_F(PyaSummaryRun, ThePrintedLinesAndTotalsAreTheStoredFigures)
{
    const auto print = [&] { return summaryPreview([&] { request(QStringLiteral("P")); }); };
    const QStringList lines = print();
    ASSERT_FALSE(lines.isEmpty());
    int found = 0;
    for (const QStringList& r : storedRows()) {
        const QString number = r[0];
        const QString want = summarySums(QStringLiteral("m3number = '%1'").arg(number.rightJustified(5, QLatin1Char(' '))), summaryWhole);
        bool here = false;
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(QLatin1Char(' ') + want + QLatin1Char(' ')))
                here = true;
        EXPECT_TRUE(here) << number.toStdString() << ": " << want.toStdString() << "\n" << lines.join('\n').toStdString();
        found += here;
    }
    EXPECT_EQ(found, 4);
    const QString company = summarySums(summaryCurrentStaff(), summaryWhole);
    EXPECT_TRUE(lines.filter(QStringLiteral("Company Totals ") + company).size() == 1) << company.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Ppt Totals ") + company).size() == 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff 4"))) << lines.join('\n').toStdString();
    EXPECT_EQ(qvtest::untimed(print()), qvtest::untimed(lines)) << "printed twice";
}

// Report 13 prints the NSSA and NEC the run stored in place of the two deduction columns.
TEST_F(PyaSummaryRun, ReportThirteenPrintsTheStoredNssaAndNec)
{
    ctx().nssacaption = QStringLiteral("NSSA");
    ctx().neccaption = QStringLiteral("NEC");
    std::vector<rep::Document> docs;
    rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&docs));
    request(QStringLiteral("P"), 13);
    ASSERT_TRUE(printpayrollsummary()) << dialogs->texts().join('|').toStdString();
    rep::setReportViewer(nullptr);
    ASSERT_EQ(docs.size(), 1u);
    const QStringList lines = rep::pageLines(docs[0], 0);
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Net / NSSA / NEC Summary"))) << lines[0].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Number Name Salary Earnings Gross Benefits NSSA NEC PAYE Pay Time"))) << lines.join('\n').toStdString();
    int found = 0;
    for (const QStringList& r : storedRows()) {
        const QString number = r[0];
        const QString n5 = number.rightJustified(5, QLatin1Char(' '));
        const double nssa = num(QStringLiteral("select m3nssae from qvmtd where m3comp = 'ABC' and m3number = ?"), {n5});
        const double nec = num(QStringLiteral("select m3nece from qvmtd where m3comp = 'ABC' and m3number = ?"), {n5});
        const double ben = num(QStringLiteral("select m3ben from qvmtd where m3comp = 'ABC' and m3number = ?"), {n5});
        const double paye = num(QStringLiteral("select m3paye from qvmtd where m3comp = 'ABC' and m3number = ?"), {n5});
        const QString want = summaryWhole(ben) + QLatin1Char(' ') + summaryWhole(nssa) + QLatin1Char(' ') + summaryWhole(nec) + QLatin1Char(' ') + summaryWhole(paye);
        for (const QString& l : lines)
            if (l.startsWith(number + QLatin1Char(' ')) && l.contains(QLatin1Char(' ') + want + QLatin1Char(' '))) {
                ++found;
                break;
            }
        EXPECT_GT(nssa, 0) << number.toStdString();
    }
    EXPECT_EQ(found, 4) << lines.join('\n').toStdString();
}

// The composite of the pay points chosen written to a PDF file, employees absent or not, as the
// Common Reports screen asks for it: the file its one notice names.
QString pyaCompositeFile(PlainTextField& pagebox, qvtest::ScriptedDialogsGuard& dialogs)
{
    Context& c = ctx();
    c.absentmode = QStringLiteral("Y");
    c.printmode = QStringLiteral("F");
    c.outfiletitle = kCompositeFileTitle;
    c.outfileext = QStringLiteral("csv");
    n127filename();
    repvars().newpagebox = &pagebox;
    dialogs->clear();
    EXPECT_TRUE(printcomposite()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    return dialogs->texts().value(0).section(QStringLiteral(" file written: "), 1);
}

// The composite: the period's control sheet, then the summary of the employees paid, in one PDF
// and nothing else: the sheet carries the stored company gross of the period, the summary each
// employee's stored figures and the company totals their sums.
TEST_F(PyaSummaryRun, TheCompositeIsTheControlSheetThenTheSummaryOfTheStoredPeriod)
{
    Context& c = ctx();
    c.fromppt = QStringLiteral("   ");
    c.toppt = QStringLiteral("zzz");
    const QString file = pyaCompositeFile(pagebox, dialogs);
    ASSERT_TRUE(QFileInfo(file).isFile()) << dialogs->texts().join('|').toStdString();
    QStringList sheet, summary;
    for (int p = 1; p <= qvtest::pdfPageCount(file); ++p) {
        const QStringList page = qvtest::pdfPageLines(file, p);
        (summary.isEmpty() && !page.join('\n').contains(QStringLiteral("Payroll Summary")) ? sheet : summary) += page;
    }
    ASSERT_FALSE(sheet.isEmpty());
    ASSERT_FALSE(summary.isEmpty());
    const QString sheetText = sheet.join('\n');
    EXPECT_TRUE(sheetText.contains(QStringLiteral("Control Totals Report"))) << sheetText.toStdString();
    const double gross = num(QStringLiteral("select c7gross from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                             {c.c2taxyear, c.c2period});
    EXPECT_GT(gross, 50000);
    EXPECT_TRUE(sheetText.contains(QLocale(QLocale::English).toString(gross, 'f', 2))) << gross << "\n" << sheetText.toStdString();
    EXPECT_EQ(summary.filter(QStringLiteral("Company Totals ") + summarySums(summaryCurrentStaff(), summaryWhole)).size(), 1) << summary.join('\n').toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("Staff 4"))) << summary.join('\n').toStdString();
    EXPECT_EQ(QDir(c.pdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList{QFileInfo(file).fileName()});
}

// The layout follows what the period paid: one currency in the local-currency layout, US$ staff
// in a company of both currencies in the two-currency layout, the rounding switch in its own
// whatever the currency.
TEST_F(PyaSummaryRun, OneCurrencyPeriodPrintsTheLocalLayout)
{
    request(QStringLiteral("E"));
    ASSERT_TRUE(printpayrollsummary()) << dialogs->texts().join('|').toStdString();
    ASSERT_NE(summaryforms().payrollsummary, nullptr);
    EXPECT_EQ(summaryforms().payrollsummary->className(), QStringLiteral("Tqvqbsummary"));
    ctx().q1flag41 = QStringLiteral("Y");
    request(QStringLiteral("E"));
    ASSERT_TRUE(printpayrollsummary());
    EXPECT_EQ(summaryforms().payrollsummary->className(), QStringLiteral("Tqvqbhpesummary"));
    ctx().q1flag41 = QStringLiteral("N");
}

class PyaSummaryTwo : public qvtest::SummaryPeriodTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 21000, 300, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        createEmployee(QStringLiteral("    2"), ppt, QStringLiteral("Rudo"));
        setSalary(QStringLiteral("    2"), 9800, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        summaryPeriod();
    }
};

TEST_F(PyaSummaryTwo, UsdStaffInAPeriodOfBothCurrenciesPrintTheTwoCurrencyLayout)
{
    ASSERT_GT(scalar(QStringLiteral("select c7nstnonet from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"),
                     {ctx().c2taxyear, ctx().c2period})
                  .toInt(),
              0)
        << "the run counted its US$ staff";
    Context& c = ctx();
    c.q1flag41 = QStringLiteral("N");
    qvtest::requestPayrollSummary(pagebox, QStringLiteral("E"));
    ASSERT_TRUE(printpayrollsummary()) << dialogs->texts().join('|').toStdString();
    ASSERT_NE(summaryforms().payrollsummary, nullptr);
    EXPECT_EQ(summaryforms().payrollsummary->className(), QStringLiteral("Tqvqbnstsummary"));
}

// "Print Cents": each employee's line and the company's totals are his stored figures to the cent
// (net salary, earnings, gross, benefits, standard and sundry deductions, PAYE, net).
TEST_F(PyaSummaryRun, PrintCentsPrintsTheStoredFiguresToTheCent)
{
    repvars().printsalary = QStringLiteral("Y");
    const QStringList lines = summaryPreview([&] { request(QStringLiteral("P")); });
    repvars().printsalary = QStringLiteral("N");
    ASSERT_FALSE(lines.isEmpty());
    bool cents = false;
    for (const QStringList& r : storedRows()) {
        const QString want = summarySums(QStringLiteral("m3number = '%1'").arg(r[0].rightJustified(5, QLatin1Char(' '))), summaryCents);
        cents = cents || want.contains(QLatin1Char('.'));
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^") + r[0] + QStringLiteral(" .* ") + QRegularExpression::escape(want) + QStringLiteral(" "))).size(), 1)
            << want.toStdString() << "\n" << lines.join('\n').toStdString();
    }
    EXPECT_TRUE(cents) << "a stored figure with cents, to tell the masks apart";
    const QString company = summarySums(summaryCurrentStaff(), summaryCents);
    EXPECT_EQ(lines.filter(QStringLiteral("Company Totals ") + company).size(), 1) << company.toStdString() << "\n" << lines.join('\n').toStdString();
}

// The PDF beside the spreadsheet the request names.
QString pybSumPdf()
{
    QString f = vars().outfilepath;
    return f.left(f.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".pdf");
}

// The month-end set's double output of the summary of the generated period: it creates the layout
// itself and writes the read-only spreadsheet, then the PDF, twice over; the set names the four
// files once at its end and no step says anything; the sheet's total line and the PDF's company
// totals are the stored figures. Without protection the read-only sheet is not replaced (reported);
// a protected output whose folder is gone is reported once.
TEST_F(PyaSummaryRun, MonthEndWritesTheReadOnlySheetThenThePdfOfTheStoredFigures)
{
    const QString current = QStringLiteral("m3comp = 'ABC' and ") + summaryCurrentStaff();
    const double net = num(QStringLiteral("select sum(m3net) from qvmtd where ") + current);
    const double gross = num(QStringLiteral("select sum(m3gross) from qvmtd where ") + current);
    ASSERT_GT(net, 0);
    dialogs->clear();
    QStringList files;
    {
        OutputNoticeHold setNotices;
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run);
            createqvqbsummary();
            request(QStringLiteral("E"));
            repvars().protectexcel = QStringLiteral("Y");
            ASSERT_TRUE(preppayrollsummary());
            ctx().printmode = QStringLiteral("F");
            repvars().protectexcel = QStringLiteral("N");
            ASSERT_TRUE(preppayrollsummary());
            freepayrollsummary();
            EXPECT_FALSE(QFileInfo(vars().outfilepath).permissions() & QFileDevice::WriteOwner);
            ASSERT_TRUE(QFileInfo::exists(pybSumPdf()));
            QFile sheetFile(vars().outfilepath);
            ASSERT_TRUE(sheetFile.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromLatin1(sheetFile.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            ASSERT_FALSE(lines.isEmpty());
            const QStringList total = cells(lines.last());
            EXPECT_EQ(total.value(0), QStringLiteral("Totals")) << lines.last().toStdString();
            EXPECT_TRUE(total.contains(pyaSumCell(net)) && total.contains(pyaSumCell(gross))) << lines.last().toStdString();
            QStringList text;
            for (int p = 1; p <= qvtest::pdfPageCount(pybSumPdf()); ++p)
                text += qvtest::pdfPageLines(pybSumPdf(), p);
            EXPECT_EQ(text.filter(QRegularExpression(QStringLiteral("^Company Totals .*") + QRegularExpression::escape(summaryWhole(gross)) + QStringLiteral(" .* ") +
                                                     QRegularExpression::escape(summaryWhole(net)) + QStringLiteral("( |$)")))
                          .size(),
                      1)
                << text.join('\n').toStdString();
        }
        files = setNotices.files();
    }
    EXPECT_EQ(files, (QStringList{vars().outfilepath, pybSumPdf(), vars().outfilepath, pybSumPdf()})) << files.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dialogs->texts().isEmpty()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    // Without protection the read-only file is not replaced: reported, the run goes on.
    createqvqbsummary();
    request(QStringLiteral("E"));
    const QString sheetPath = vars().outfilepath;
    EXPECT_FALSE(preppayrollsummary());
    EXPECT_TRUE(dialogs->last().startsWith(QStringLiteral("Cannot Create Excel  File "))) << dialogs->texts().join('|').toStdString();
    // A protected output whose folder is gone: reported once as a failure.
    dialogs->clear();
    ctx().csvfolder = QDir(qv::filesFolder()).filePath(QStringLiteral("gone"));
    vars().outfilepath = QDir(ctx().csvfolder).filePath(QStringLiteral("x.csv"));
    repvars().protectexcel = QStringLiteral("Y");
    EXPECT_FALSE(preppayrollsummary());
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    freepayrollsummary();
    repvars().protectexcel = QStringLiteral("N");
    QFile::setPermissions(sheetPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The preparer outputs only the layout its caller created: before one is created nothing goes out,
// and a layout freed after a held output is never output.
TEST_F(PyaSummaryRun, AFreedLayoutIsNeverOutput)
{
    request(QStringLiteral("F"));
    dialogs->clear();
    EXPECT_FALSE(preppayrollsummary());
    createqvqbsummary();
    ctx().holdoutput = QStringLiteral("Y");
    ASSERT_TRUE(preppayrollsummary());
    freepayrollsummary();
    ctx().holdoutput.clear();
    EXPECT_FALSE(n120pfore());
    EXPECT_EQ(dialogs->texts().size(), 1) << dialogs->texts().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(pybSumPdf()));
}

// A period of low pay made by the runs: "    1" under the tax threshold, "    2" whose canteen
// deduction is more than his pay (negative pay); the period generated, no PAYE deducted.
class PybSummaryLow : public qvtest::SummaryPeriodTest {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany();
        if (HasFatalFailure())
            return;
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        createEmployee(QStringLiteral("    1"), ppt, QStringLiteral("Tendai"));
        setSalary(QStringLiteral("    1"), 300, 0, pay);
        negativePayEmployee(QStringLiteral("    2"));
        summaryPeriod();
    }
    void request() { qvtest::requestPayrollSummary(pagebox, QStringLiteral("P")); }
};

// No PAYE deducted in the period: the one-currency layout prints no PAYE column, and each line is
// the employee's stored figures without it (net salary, earnings, gross, benefits, standard and
// sundry deductions, net), the negative pay carried in his standard deductions as the run stored
// them; the company totals are the sums of the lines; printed twice, the same.
TEST_F(PybSummaryLow, NoPayeColumnWhenThePeriodDeductedNoPaye)
{
    ASSERT_EQ(num(QStringLiteral("select sum(m3paye) from qvmtd where m3comp = 'ABC'")), 0.0) << "pay under the tax threshold";
    ASSERT_LT(num(QStringLiteral("select m3negall from qvmtd where m3comp = 'ABC' and m3number = '    2'")), 0) << "the canteen deduction is more than his pay";
    const QStringList lines = summaryPreview([&] { request(); });
    ASSERT_GT(lines.size(), 6) << lines.join('\n').toStdString();
    const QString head = lines.mid(0, 5).join('\n');
    EXPECT_FALSE(head.contains(QStringLiteral("PAYE"))) << head.toStdString();
    const auto figures = [](const QString& where) { return summarySums(where, summaryWhole, false); };
    for (const char* number : {"1", "2"}) {
        SCOPED_TRACE(number);
        const QString want = figures(QStringLiteral("m3number = '    %1'").arg(QLatin1String(number)));
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^%1 .* %2 ").arg(QLatin1String(number), QRegularExpression::escape(want)))).size(), 1)
            << want.toStdString() << "\n" << lines.join('\n').toStdString();
    }
    const QString company = figures(QStringLiteral("m3number in ('    1', '    2')"));
    EXPECT_EQ(lines.filter(QStringLiteral("Company Totals ") + company).size(), 1) << company.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_EQ(qvtest::untimed(summaryPreview([&] { request(); })), qvtest::untimed(lines)) << "printed twice";
}

// In cost-centre order the two-currency summary of the generated period prints the pay point's cost
// centre under it with the employees the run paid, the period's US$ rate in its heading, and
// leaves the run it was called in open and the cost-centre filter it used off again.
TEST_F(PyaSummaryTwo, CostOrderPrintsTheCostCentreWithinThePayPointAndLeavesTheRunOpen)
{
    Context& c = ctx();
    c.q1flag41 = QStringLiteral("N");
    c.q1flag87 = QStringLiteral("Y");
    repvars().costorder = QStringLiteral("Y");
    // The cost centres to print, as the cost-centre screen marks them.
    exec(QStringLiteral("update qvcost set c1print = 'Y' where c1comp = 'ABC'"));
    dm().ibquorin.commit();
    dm().qvcosttbl.applyFilter(QStringLiteral("c1print = 'Y'"));
    qvtest::requestPayrollSummary(pagebox, QStringLiteral("F"));
    const QString costDesc = scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {cost}).toString().trimmed();
    const QString pptDesc = scalar(QStringLiteral("select p1desc from qvppt where p1comp = 'ABC' and p1ppt = ?"), {ppt}).toString().trimmed();
    RunTransaction run;
    ASSERT_TRUE(printpayrollsummary()) << dialogs->texts().join('|').toStdString();
    EXPECT_TRUE(dm().ibquorin.inRun());
    EXPECT_FALSE(dm().qvcosttbl.filtered());
    const QString file = pybSumPdf();
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(file); ++p)
        lines += qvtest::pdfPageLines(file, p);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Cost Centre within Pay Point"))) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^US\\$ Rate %1( |$)").arg(c.c3crossrate))).size(), 1) << lines.join('\n').toStdString();
    const int pptLine = lines.indexOf(QRegularExpression(QStringLiteral("^Pay Point +") + QRegularExpression::escape(ppt.trimmed() + QLatin1Char(' ') + pptDesc) + QStringLiteral("$")));
    const int costLine = lines.indexOf(QRegularExpression(QStringLiteral("^Cost Centre +") + QRegularExpression::escape(cost.trimmed() + QLatin1Char(' ') + costDesc) + QStringLiteral("$")));
    ASSERT_GE(pptLine, 0) << lines.join('\n').toStdString();
    EXPECT_GT(costLine, pptLine) << lines.join('\n').toStdString();
    const QString text = lines.join('\n');
    EXPECT_TRUE(text.contains(QStringLiteral("Tendai")) && text.contains(QStringLiteral("Rudo"))) << text.toStdString();
    // The cost centre's, the pay point's and the company's totals are the same line of figures, the
    // stored gross and net of the period in each currency among them.
    const QStringList company = lines.filter(QRegularExpression(QStringLiteral("^Company Totals ")));
    ASSERT_EQ(company.size(), 1) << text.toStdString();
    const QString figures = company[0].mid(QStringLiteral("Company Totals ").size());
    EXPECT_EQ(lines.filter(QStringLiteral("Cost Centre Totals ") + figures).size(), 1) << text.toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Pay Point Totals ") + figures).size(), 1) << text.toStdString();
    for (const char* f : {"m3gross", "m3net", "m3nstgr", "m3nstnet"}) {
        const double v = num(QStringLiteral("select sum(%1) from qvmtd where m3comp = 'ABC'").arg(QLatin1String(f)));
        EXPECT_GT(v, 0) << f;
        EXPECT_TRUE((QLatin1Char(' ') + figures + QLatin1Char(' ')).contains(QLatin1Char(' ') + summaryWhole(v) + QLatin1Char(' '))) << f << " " << figures.toStdString();
    }
}

// A period made by the runs over two pay points: the take-on's own and a second, "  2", each with
// two employees; the period generated.
class PybSummaryPoints : public qvtest::SummaryPeriodTest {
protected:
    const QString second = QStringLiteral("  2");
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany();
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {second});
        const QString pay = QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'");
        const struct {
            const char* number;
            bool farm;
            double salary;
        } staff[] = {{"    1", false, 21000}, {"    2", false, 9800}, {"    3", true, 15400}, {"    4", true, 6100}};
        for (const auto& e : staff) {
            createEmployee(QString::fromLatin1(e.number), e.farm ? second : ppt);
            setSalary(QString::fromLatin1(e.number), e.salary, 0, pay);
        }
        summaryPeriod();
    }
    // The summary's PDF, page by page.
    std::vector<QStringList> pages(const QString& change)
    {
        pagebox.setText(change);
        qvtest::requestPayrollSummary(pagebox, QStringLiteral("F"));
        dialogs->clear();
        EXPECT_TRUE(printpayrollsummary()) << dialogs->texts().join('|').toStdString();
        std::vector<QStringList> out;
        for (int p = 1; p <= qvtest::pdfPageCount(pybSumPdf()); ++p)
            out.push_back(qvtest::pdfPageLines(pybSumPdf(), p));
        return out;
    }
    // The sums of the stored period figures over `where`, whole, as the totals print them.
    static QString stored(const QString& where) { return summarySums(where, summaryWhole); }
};

// The pay-point page change: "Yes" starts each pay point on a page of its own, "No" runs them on;
// either way each pay point's totals are its employees' stored figures, and the company's the
// stored figures of all four.
TEST_F(PybSummaryPoints, PayPointPageChangeYesStartsEachPayPointOnANewPage)
{
    const QString first = stored(QStringLiteral("m3number in ('    1', '    2')"));
    const QString farm = stored(QStringLiteral("m3number in ('    3', '    4')"));
    const QString all = stored(QStringLiteral("m3number in ('    1', '    2', '    3', '    4')"));
    const QRegularExpression farmHead(QStringLiteral("^Pay Point +2 Farm$"));
    for (const char* change : {"No", "Yes"}) {
        SCOPED_TRACE(change);
        const std::vector<QStringList> out = pages(QString::fromLatin1(change));
        ASSERT_FALSE(out.empty());
        QStringList lines;
        for (const QStringList& p : out)
            lines += p;
        const bool yes = QLatin1String(change) == QLatin1String("Yes");
        ASSERT_EQ(int(out.size()), yes ? 2 : 1) << lines.join('\n').toStdString();
        if (yes) {
            EXPECT_TRUE(out[0].filter(farmHead).isEmpty()) << out[0].join('\n').toStdString();
            EXPECT_EQ(out[1].filter(farmHead).size(), 1) << out[1].join('\n').toStdString();
            EXPECT_EQ(out[0].filter(QStringLiteral("Ppt Totals ") + first).size(), 1) << out[0].join('\n').toStdString();
            EXPECT_EQ(out[1].filter(QStringLiteral("Ppt Totals ") + farm).size(), 1) << out[1].join('\n').toStdString();
        }
        EXPECT_EQ(lines.filter(QStringLiteral("Ppt Totals ") + first).size(), 1) << first.toStdString() << "\n" << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("Ppt Totals ") + farm).size(), 1) << farm.toStdString() << "\n" << lines.join('\n').toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("Company Totals ") + all).size(), 1) << all.toStdString() << "\n" << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains(QStringLiteral("Staff 4"))) << lines.join('\n').toStdString();
    }
}

// The summary by cost centre over the cost master its caller builds from the employees of the
// period (the take-on's first cost centre holds all four): the cost centre's and the company's
// staff counts; the personnel sheet with pay-point totals: one totals line per pay point, its
// total line the company's four employees.
TEST_F(PybSummaryPoints, CostCentreAndPersonnelSummariesCountTheStaffOfThePeriod)
{
    Context& c = ctx();
    qvtest::requestPayrollSummary(pagebox, QStringLiteral("F"), 38);
    // The cost centres to print, as the cost-centre screen marks them.
    exec(QStringLiteral("update qvcost set c1print = 'Y' where c1comp = 'ABC'"));
    dm().ibquorin.commit();
    // The current staff of every pay point, as the report screen's choices leave them.
    c.staffscope = QStringLiteral("C");
    c.fromppt = QStringLiteral("   ");
    c.toppt = QStringLiteral("zzz");
    dialogs->clear();
    f200createcmaster();
    e17filtercost();
    ASSERT_TRUE(printsummcost()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(summaryforms().qvqbsummcost, nullptr) << "freed by its preparer";
    QStringList all;
    for (int p = 1; p <= qvtest::pdfPageCount(pybSumPdf()); ++p)
        all << qvtest::pdfPageLines(pybSumPdf(), p);
    const QString costDesc = scalar(QStringLiteral("select c1desc from qvcost where c1comp = 'ABC' and c1cost = ?"), {cost}).toString().trimmed();
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^Cost Centre +") + QRegularExpression::escape(cost.trimmed() + QLatin1Char(' ') + costDesc) + QStringLiteral("$"))).size(), 1)
        << all.join('\n').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Employees in Cost Centre 4"))) << all.join('\n').toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Employees in Company 4"))) << all.join('\n').toStdString();
    const QString net = summaryWhole(num(QStringLiteral("select sum(m3net) from qvmtd where m3comp = 'ABC'")));
    EXPECT_EQ(all.filter(QRegularExpression(QStringLiteral("^Company Totals .* ") + QRegularExpression::escape(net) + QStringLiteral("( |$)"))).size(), 1)
        << net.toStdString() << "\n" << all.join('\n').toStdString();

    c.reportno = 18;
    c.printmode = QStringLiteral("E");
    n127filename();
    repvars().ppttotals = QStringLiteral("Y");
    ASSERT_TRUE(printpersonnel()) << dialogs->texts().join('|').toStdString();
    QFile f(vars().outfilepath);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << vars().outfilepath.toStdString();
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GT(lines.size(), 5);
    EXPECT_TRUE(lines[1].startsWith("\"Pay Point\",\"Desc\",\"Number\",\"Name\",\"ID No\",\"Joined\",\"Left\",\"Grade\",\"Basic\"")) << lines[1].constData();
    int payPointTotals = 0;
    for (const QByteArray& l : lines)
        if (l.startsWith("\"Pay Point Totals\""))
            ++payPointTotals;
    EXPECT_EQ(payPointTotals, 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith("\"Totals\",\"Employees in Company\",\"4\"")) << lines[lines.size() - 2].constData();
}

// The composite over a range of the second pay point alone: its summary's company totals are the
// stored figures of that pay point's two employees, and the other pay point's never print;
// previewed, the control sheet and the summary are one document and no file is written.
TEST_F(PybSummaryPoints, TheCompositeOfOnePayPointSummarisesItAloneAndPreviewsAsOneDocument)
{
    Context& c = ctx();
    c.fromppt = c.toppt = second;
    c.pptfieldswitch = QStringLiteral("N");
    const QString file = pyaCompositeFile(pagebox, dialogs);
    ASSERT_TRUE(QFileInfo(file).isFile()) << dialogs->texts().join('|').toStdString();
    QStringList lines;
    for (int p = 1; p <= qvtest::pdfPageCount(file); ++p)
        lines << qvtest::pdfPageLines(file, p);
    const QString farm = stored(QStringLiteral("m3number in ('    3', '    4')"));
    EXPECT_EQ(lines.filter(QStringLiteral("Company Totals ") + farm).size(), 1) << farm.toStdString() << "\n" << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff 2"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^[12] "))).isEmpty()) << "the first pay point's staff\n" << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^[34] "))).size(), 2) << lines.join('\n').toStdString();

    // Previewed: one document, the control sheet first and the summary's end last, no file.
    const QStringList before = QDir(c.pdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    std::vector<rep::Document> seen;
    rep::setReportViewer(std::make_unique<qvtest::DocumentCapture>(&seen));
    c.printmode = QStringLiteral("P");
    ASSERT_TRUE(printcomposite()) << dialogs->texts().join('|').toStdString();
    rep::setReportViewer(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    const rep::Document& doc = seen.front();
    ASSERT_GE(doc.pages.size(), 2u);
    EXPECT_TRUE(rep::pageLines(doc, 0).join('\n').contains(QStringLiteral("Control Totals Report"))) << rep::pageLines(doc, 0).join('\n').toStdString();
    EXPECT_TRUE(rep::pageLines(doc, int(doc.pages.size()) - 1).contains(QStringLiteral("********** End of Report **********")));
    EXPECT_EQ(QDir(c.pdffolder).entryList({QStringLiteral("*.pdf")}, QDir::Files), before);
}

// A period made by the runs over 48 employees, "    1" to "   30" at the take-on's pay point and
// "   31" to "   48" at a second, "  2"; the period generated.
class PybSummaryMany : public PybSummaryPoints {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        summaryCompany();
        if (HasFatalFailure())
            return;
        // A second pay point, a code table row as the Pay Points screen saves it.
        exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, 'Farm')"), {second});
        for (int i = 1; i <= 48; ++i) {
            const QString number = QString::number(i).rightJustified(5, QLatin1Char(' '));
            createEmployee(number, i <= 30 ? ppt : second);
            setSalary(number, 5000 + 100 * i, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        summaryPeriod();
    }
};

// Over 48 employees the summary runs to pages of at most 24 employee lines each, every employee
// printed once in number order, each pay point's totals and the company's the stored figures.
TEST_F(PybSummaryMany, FortyEightEmployeesRunOnPagesOfTwentyFourLines)
{
    const std::vector<QStringList> out = pages(QStringLiteral("No"));
    ASSERT_GE(out.size(), 2u);
    QStringList lines;
    std::vector<int> numbers;
    const QRegularExpression employee(QStringLiteral("^(\\d+) Tendai "));
    for (const QStringList& page : out) {
        int here = 0;
        for (const QString& l : page) {
            const auto m = employee.match(l);
            if (m.hasMatch()) {
                ++here;
                numbers.push_back(m.captured(1).toInt());
            }
        }
        EXPECT_LE(here, 24) << page.join('\n').toStdString();
        lines += page;
    }
    EXPECT_EQ(out.size(), 3u) << lines.join('\n').toStdString();
    int first = 0;
    for (const QString& l : out[0])
        first += employee.match(l).hasMatch();
    EXPECT_EQ(first, 24) << out[0].join('\n').toStdString();
    std::vector<int> want(48);
    for (int i = 0; i < 48; ++i)
        want[size_t(i)] = i + 1;
    EXPECT_EQ(numbers, want);
    EXPECT_EQ(lines.filter(QStringLiteral("Ppt Totals ") + stored(QStringLiteral("cast(m3number as integer) <= 30"))).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Ppt Totals ") + stored(QStringLiteral("cast(m3number as integer) > 30"))).size(), 1) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral("Company Totals ") + stored(QStringLiteral("1 = 1"))).size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff in Pay Point 30"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff in Pay Point 18"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Staff 48"))) << lines.join('\n').toStdString();
}

} // namespace
