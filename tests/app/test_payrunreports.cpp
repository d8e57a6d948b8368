// Reports over what the pay run itself stored: a company made by the take-on run paying in both
// currencies, employees made through their own routine, the period paid by pay generation and
// closed by the pay update, then the Common Reports run over that history, its PDF read back and
// compared with the stored figures.
#include "common/sharedvars.h"
#include "periods/payupdate.h"
#include "reports/commonrun.h"
#include "reports/leavereport.h"
#include "reports/reportheads.h"
#include "reports/reportrender.h"
#include "reports/pdftext.h"
#include "reports/reportrequest.h"
#include "reports/ytdcodesummary.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class PayRunReports : public qvtest::PayRunCompany<> {
protected:
    int year = 0, period = 0;   // the period the run paid and closed

    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        // Both currencies, a US$ salary beside the local one.
        exec(QStringLiteral("update qvparam set p7flag122 = 'E' where p7comp = 'ABC'"));
        exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
        exec(QStringLiteral("update qvparam set p7flag68 = 'B' where p7comp = 'ABC'"));
    }

    void employee(const QString& number, double zwg, double usd, const QString& more = QStringLiteral("m1pmethod = 'C'"),
                  const QString& first = QString())
    {
        createEmployee(number, ppt, first);
        setSalary(number, zwg, usd, more);
    }

    // The period generated and closed by the pay update (the fixture's run), remembered as the
    // period the reports read. A failure fails the test: the caller stops on HasFatalFailure().
    void payAndClose()
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        year = ctx().c2taxyear;
        period = ctx().c2period;
        payAndClosePeriod();
    }

    // The PDF lines of report `reportno` over the closed period (callmode "P"); the whole text in `all`.
    QStringList rangeReport(int reportno, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("F");
        c.viewyear = year;
        c.fromperiod = period;
        c.toperiod = period;
        vars().firstemp.clear();
        vars().lastemp.clear();
        vars().outfilename = QStringLiteral("ABC Range.csv");
        vars().outfilepath = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Range.csv"));
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }

    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
    double tranSum(const char* column, const QString& number)
    {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, year, period});
    }
};

// Short time (96) over a year other than 2024 prints the local and the US$ short time that the pay
// update posted from the pay generation's figures.
TEST_F(PayRunReports, ShortTimeRangePrintsTheShortTimeThePayUpdatePosted)
{
    employee(QStringLiteral("00001"), 22000, 440, QStringLiteral("m1pmethod = 'C', m1stime = 2"));
    employee(QStringLiteral("00002"), 11000, 0);   // no short time: not listed
    payAndClose();
    if (HasFatalFailure())
        return;
    const double local = tranSum("t1stamt", QStringLiteral("00001")), usd = tranSum("t1nststamt", QStringLiteral("00001"));
    ASSERT_GT(local, 0);
    ASSERT_GT(usd, 0);
    QString all;
    const QStringList lines = rangeReport(96, &all);
    const QStringList mine = lines.filter(QStringLiteral("Tendai 00001"));
    ASSERT_EQ(mine.size(), 1) << all.toStdString();
    EXPECT_TRUE(mine.first().endsWith(amountText(local) + QLatin1Char(' ') + amountText(usd))) << mine.first().toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("Tendai 00002")).isEmpty()) << all.toStdString();
    const QStringList totals = lines.filter(QStringLiteral("Company Totals"));
    ASSERT_EQ(totals.size(), 1) << all.toStdString();
    EXPECT_TRUE(totals.first().endsWith(amountText(local) + QLatin1Char(' ') + amountText(usd))) << totals.first().toStdString();
    // Run again: the same text.
    QString again;
    const QStringList second = rangeReport(96, &again);
    EXPECT_EQ(second.filter(QStringLiteral("Moyo")) + second.filter(QStringLiteral("Totals")),
              lines.filter(QStringLiteral("Moyo")) + lines.filter(QStringLiteral("Totals")));
}

// Two employees whose numbers differ only by blanks, "    9" and "9", each made by the employee
// routine and paid by the run: each has his own sums in the reports keyed by employee number.
TEST_F(PayRunReports, NumbersThatDifferOnlyByBlanksKeepTheirOwnSums)
{
    employee(QStringLiteral("    9"), 22000, 440, QStringLiteral("m1pmethod = 'C', m1stime = 2"), QStringLiteral("Rudo"));
    employee(QStringLiteral("9"), 11000, 0, QStringLiteral("m1pmethod = 'C', m1stime = 1"), QStringLiteral("Farai"));
    payAndClose();
    if (HasFatalFailure())
        return;
    const QString justified = QStringLiteral("    9"), bare = QStringLiteral("9");
    ASSERT_NE(cents(tranSum("t1stamt", justified)), cents(tranSum("t1stamt", bare)));

    // Short time (96): his own local and US$ short time on each line.
    QString all;
    const QStringList lines = rangeReport(96, &all);
    for (const auto& [number, first] : {std::pair{justified, QStringLiteral("Rudo")}, std::pair{bare, QStringLiteral("Farai")}}) {
        const QStringList his = lines.filter(QStringLiteral("Moyo ") + first);
        ASSERT_EQ(his.size(), 1) << all.toStdString();
        EXPECT_TRUE(his.first().endsWith(amountText(tranSum("t1stamt", number)) + QLatin1Char(' ') + amountText(tranSum("t1nststamt", number))))
            << number.toStdString() << ": " << his.first().toStdString();
    }

    // The year-to-date allowances summary (112): his own salary on each line.
    CodeSummaryOptions o;
    o.report = 112;
    o.year = year;
    o.fromperiod = period;
    o.toperiod = period;
    o.path = QDir(qv::filesFolder()).filePath(QStringLiteral("ABC Summary.csv"));
    const CodeSummaryResult r = a120longsumm(o);
    ASSERT_TRUE(r.ok) << dialogs->texts().join('|').toStdString();
    QFile f(o.path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList file = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& number : {justified, bare}) {
        const double salary = num(QStringLiteral("select sum(y1amt) from qvytdallow where y1comp = 'ABC' and y1number = ? and y1year = ? "
                                                 "and y1period = ? and y1allow = 0"),
                                  {number, year, period});
        ASSERT_GT(salary, 0) << number.toStdString();
        QStringList mine;
        for (const QString& l : file)
            if (l.section(QLatin1Char(','), 1, 1) == number || l.section(QLatin1Char(','), 1, 1) == number.trimmed())
                mine << l;
        EXPECT_TRUE(std::any_of(mine.cbegin(), mine.cend(), [&](const QString& l) {
            return l.section(QLatin1Char(','), 2, 2).toDouble() == salary;
        })) << number.toStdString() << " " << salary << "\n" << file.join('\n').toStdString();
    }
}

// The leave report over the same two employees: a line each, with the leave due the leave routine
// gives him alone (one set of leave rows for both would print one line with their sum).
TEST_F(PayRunReports, LeaveReportKeepsEachNumbersOwnLeave)
{
    employee(QStringLiteral("    9"), 22000, 440, QStringLiteral("m1pmethod = 'C', m1days = 22"), QStringLiteral("Rudo"));
    employee(QStringLiteral("9"), 11000, 0, QStringLiteral("m1pmethod = 'C', m1days = 22"), QStringLiteral("Farai"));
    payAndClose();
    if (HasFatalFailure())
        return;
    LeaveReportOptions o;
    o.year = year;
    o.yearToDate = true;
    LeaveReportResult res;
    ASSERT_TRUE(runLeaveReport(o, res)) << dialogs->texts().join('\n').toStdString();
    QStringList lines;
    const rep::Document doc = rep::render(*leaveReportLayout(o, QStringLiteral("P")), true);
    for (int p = 0; p < int(doc.pages.size()); ++p)
        lines << rep::pageLines(doc, p);
    const QString all = lines.join('\n');
    double total = 0;
    for (const QString& first : {QStringLiteral("Rudo"), QStringLiteral("Farai")}) {
        const QStringList his = lines.filter(QRegularExpression(QStringLiteral("^9 ") + first + QStringLiteral(" Moyo ")));
        ASSERT_EQ(his.size(), 1) << first.toStdString() << "\n" << all.toStdString();
        const double due = his.first().section(QLatin1Char(' '), 3, 3).toDouble();
        EXPECT_GT(due, 0) << his.first().toStdString();
        total += due;
    }
    // The two dues are each his own: together the report's total.
    const QStringList totals = lines.filter(QRegularExpression(QStringLiteral("^Totals ")));
    ASSERT_FALSE(totals.isEmpty()) << all.toStdString();
    EXPECT_NEAR(totals.first().section(QLatin1Char(' '), 1, 1).toDouble(), total, 0.0005) << all.toStdString();
    EXPECT_EQ(res.marked, 2);
}

} // namespace
