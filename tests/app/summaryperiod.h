#pragma once
// The payroll summary of a period the runs made: a company made by the take-on run, its staff made
// by the fixture through their own routine, the period generated; the summary's preview read back
// page by page, and the period's stored figures summed as the summary's lines and totals print them.
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "platform/folders.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "reports/period/summaries.h"
#include "support/payruncompany.h"
#include "support/previewviewers.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace qvtest {

// A whole amount as the summary prints it: thousands marked, half away from zero ("-59", "1,235").
inline QString summaryWhole(double v) { return QLocale(QLocale::English).toString(std::llround(v)); }

// An amount as the summary prints it with its cents: thousands marked, up to two decimals
// ("1,234.5", "1,234").
inline QString summaryCents(double v)
{
    QString t = QLocale(QLocale::English).toString(v, 'f', 2);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The employees on the company's pay master now: a condition on the month-to-date rows.
inline QString summaryCurrentStaff()
{
    return QStringLiteral("m3number in (select p5number from qvpmaster where p5comp = 'ABC' and p5current = 'Y')");
}

// The period's stored figures of the month-to-date rows `where` picks, each summed and shown by
// `shown`, in the order of the summary's columns: net salary, earnings, gross, benefits, standard
// and sundry deductions, PAYE (left out when `paye` is false), net.
inline QString summarySums(const QString& where, const std::function<QString(double)>& shown, bool paye = true)
{
    QStringList parts;
    for (const char* f : {"m3netsal", "m3earnings", "m3gross", "m3ben", "m3dedns", "m3odedns", "m3paye", "m3net"})
        if (paye || QLatin1String(f) != QLatin1String("m3paye"))
            parts << shown(qv::dm().ibquorin.scalar(QStringLiteral("select coalesce(sum(%1), 0) from qvmtd where m3comp = 'ABC' and ").arg(QLatin1String(f)) + where)
                               .toDouble());
    return parts.join(QLatin1Char(' '));
}

class SummaryPeriodTest : public PayRunCompany<> {
protected:
    qv::PlainTextField pagebox{QStringLiteral("No")};

    // The take-on company of tax year `taxYear` paying in currency `mode` ("N" the local currency
    // alone, "E" both). A failure fails the test: the caller stops on HasFatalFailure().
    void summaryCompany(const QString& mode = QStringLiteral("N"), int taxYear = 2025)
    {
        takeOnCompany(QStringLiteral("M"), taxYear);
        if (HasFatalFailure())
            return;
        setCurrencyMode(mode);
    }
    // Farai Dube as `number`, paid 200 in cash, whose canteen deduction (code 6) of 250 is more
    // than his pay: the run carries his negative pay.
    void negativePayEmployee(const QString& number)
    {
        createEmployee(number, ppt, QStringLiteral("Farai"), QStringLiteral("M"), QStringLiteral("Dube"));
        setSalary(number, 200, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        addDeduction(number, 1, 6, 250, QStringLiteral("N"));
    }
    // The period generated, `then` run on it (the rows of a second company), the company read
    // again and its files written to the test's folder. A failure fails the test.
    void summaryPeriod(const std::function<void()>& then = {})
    {
        generatePeriod();
        if (HasFatalFailure())
            return;
        if (then)
            then();
        qv::dm().ibquorin.commit();
        ASSERT_TRUE(qv::a003startup());
        qv::ctx().csvfolder = qv::filesFolder();
        qv::ctx().pdffolder = qv::filesFolder();
    }
    // The lines of every page of the summary `request` asks for, previewed.
    QStringList summaryPreview(const std::function<void()>& request)
    {
        std::vector<qv::rep::Document> docs;
        qv::rep::setReportViewer(std::make_unique<DocumentCapture>(&docs));
        request();
        dialogs->clear();
        const bool out = qv::printpayrollsummary();
        qv::rep::setReportViewer(nullptr);
        EXPECT_TRUE(out) << dialogs->texts().join('|').toStdString();
        QStringList lines;
        if (!docs.empty())
            for (int p = 0; p < int(docs.back().pages.size()); ++p)
                lines += qv::rep::pageLines(docs.back(), p);
        return lines;
    }
};

} // namespace qvtest
