// Reports over tax year 2024 whose first period was still paid in ZWL and the next in ZWG: a
// company made by the take-on run for 2024, paying in the local currency only, an employee made
// through his own routine, period 1 paid in ZWL and period 2 in ZWG by pay generation and closed by
// the pay update. Over both periods every report prints the ZWL period restated in ZWG (its stored
// figure over 2498.7242, to cents) beside the ZWG period as stored, never the two added as they
// are; the company total is the sum of the lines; run twice, the same text.
#include "common/sharedvars.h"
#include "reports/common/commonrun.h"
#include "reports/pdftext.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "support/payruncompany.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

class ZwlHistoryReports : public qvtest::PayRunCompany<> {
protected:
    const QString number = QStringLiteral("    7");

    void SetUp() override
    {
        PayRunCompany::SetUp();
        // A union member paying medical aid by fixed amounts of his money record; period 1 paid
        // in ZWL, period 2 in ZWG: the same figures without the ZWL factor.
        zwlCompany2024(
            [&] {
                createEmployee(number, ppt);
                exec(QStringLiteral("update qvcompany set c2autonec = 'N' where c2comp = 'ABC'"));
            },
            [&](double factor) {
                setSalary(number, 1000 * factor, 0, QStringLiteral("m1pmethod = 'C', m1unionfl = 'Y', m1paymedaid = 'A', m1stime = 2"));
                setMoney(factor);
            });
    }

    void setMoney(double factor)
    {
        exec(QStringLiteral("update qvmoney set m2union = ?, m2medaide = ?, m2medaidc = ?, m2nece = ?, m2necc = ? where m2comp = 'ABC' and m2number = ?"),
             {std::round(10 * factor * 100) / 100, std::round(20 * factor * 100) / 100, std::round(30 * factor * 100) / 100,
              std::round(4 * factor * 100) / 100, std::round(6 * factor * 100) / 100, number});
    }

    // The PDF lines of report `reportno` over periods 1 and 2 of 2024; the whole text in `all`.
    QStringList zwlRangeReport(int reportno, QString* all, const CommonRunBoxes& boxes = {})
    {
        Context& c = ctx();
        c.reportno = reportno;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("F");
        c.viewyear = 2024;
        c.fromperiod = 1;
        c.toperiod = 2;
        vars().firstemp.clear();
        vars().lastemp.clear();
        dialogs->clear();
        if (!runCommonReport(boxes)) {
            *all = dialogs->texts().join(QLatin1Char('|'));
            return {};
        }
        const QStringList lines = qvtest::pdfLines(repvars().pdffile);
        *all = lines.join(QLatin1Char('\n'));
        return lines;
    }

    // The stored figure of period `p` of `column`, as the pay update posted it.
    double stored(const char* column, int p)
    {
        return num(QStringLiteral("select sum(%1) from qvtran where t1comp = 'ABC' and t1number = ? and t1year = 2024 and t1period = ?")
                       .arg(QLatin1String(column)),
                   {number, p});
    }
    // Both periods in ZWG: period 1's stored ZWL figure restated (cut to cents), period 2's as stored.
    double inZwg(const char* column)
    {
        const double zwl = stored(column, 1), zwg = stored(column, 2);
        return std::trunc(zwl / kZwlPerZwg * 100 + (zwl >= 0 ? 0.5 : -0.5)) / 100 + zwg;
    }
    static QString amountText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }
};

// Each report over both periods: the employee's line (the period lines of the payroll by period)
// and the company total carry his figures in ZWG, the ZWL period restated; the stored ZWL figures
// added to the ZWG ones appear nowhere; run twice, the same lines.
TEST_F(ZwlHistoryReports, EveryReportPrintsTheZwlPeriodRestated)
{
    if (HasFatalFailure())
        return;
    for (const char* col : {"t1salary", "t1netsal", "t1net", "t1union", "t1medaide", "t1medaidc", "t1nssac", "t1stamt"})
        ASSERT_GT(stored(col, 1), 100 * stored(col, 2)) << col;
    struct Case {
        int reportno;
        std::vector<const char*> columns;   // the figures of his line and of the company total
        const char* line;                   // the opening of his line (none: the period lines)
        const char* total = "Company Totals";
        bool convertBox = false;            // "Convert" box "Yes" (medical aid leaves ZWL as is without it)
    };
    const Case cases[] = {
        {7, {"t1salary"}, "7 Moyo"},                        // YTD Basic Salary
        {14, {"t1union"}, "2 63-1234", "Total Employer Contribution"},   // YTD Union
        {32, {"t1medaide", "t1medaidc"}, "7 Moyo"},         // Employee Contributions by Medical Aid
        {62, {"t1netsal"}, nullptr},                        // Payroll Summary by Period
        {3, {"t1nssac", "t1medaidc"}, "7 Moyo"},            // YTD Company Dedns
        {2, {"t1netsal", "t1net"}, "7 Tendai"},            // Payroll Summary over past periods
        {96, {"t1stamt"}, "7 Moyo"},                        // YTD Short Time
        {93, {"t1medaide", "t1medaidc"}, "7 Moyo", "Company Totals", true},   // YTD Medical Aid, converted
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reportno);
        QString all;
        CommonRunBoxes boxes;
        if (k.convertBox)
            boxes.boxes.cmbusd = QStringLiteral("Yes");
        const QStringList lines = zwlRangeReport(k.reportno, &all, boxes);
        ASSERT_FALSE(lines.isEmpty()) << all.toStdString();
        const QStringList totals = lines.filter(QLatin1String(k.total));
        ASSERT_EQ(totals.size(), 1) << all.toStdString();
        for (const char* col : k.columns) {
            const QString zwg = amountText(inZwg(col));
            EXPECT_TRUE(totals.first().contains(QLatin1Char(' ') + zwg)) << col << " " << zwg.toStdString() << "\n" << all.toStdString();
            if (k.line) {
                const QStringList his = lines.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(QLatin1String(k.line))));
                ASSERT_EQ(his.size(), 1) << all.toStdString();
                EXPECT_TRUE(his.first().contains(QLatin1Char(' ') + zwg)) << col << " " << zwg.toStdString() << "\n" << all.toStdString();
            }
            EXPECT_FALSE(all.contains(amountText(stored(col, 1) + stored(col, 2)))) << col << "\n" << all.toStdString();
        }
        if (!k.line) {
            // The period lines: period 1 restated, period 2 as stored.
            for (int p : {1, 2}) {
                const double figure = p == 1 ? inZwg("t1netsal") - stored("t1netsal", 2) : stored("t1netsal", 2);
                const QStringList period = lines.filter(QRegularExpression(QStringLiteral("^2024 %1 ").arg(p)));
                ASSERT_EQ(period.size(), 1) << all.toStdString();
                EXPECT_TRUE(period.first().contains(QLatin1Char(' ') + amountText(figure))) << p << "\n" << all.toStdString();
            }
        }
        // Run again: the same text (the run's own time apart).
        QString again;
        const auto timeless = [](QStringList l) {
            l.removeIf([](const QString& t) { return t.contains(QLatin1String("Run on")) || t.contains(QLatin1String("Version")); });
            return l;
        };
        EXPECT_EQ(timeless(zwlRangeReport(k.reportno, &again, boxes)), timeless(lines));
    }
}

} // namespace
