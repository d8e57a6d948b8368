// Reports over what the pay run itself stored: a company made by the take-on run paying in both
// currencies, employees made through their own routine, the period paid by pay generation and
// closed by the pay update, then the Common Reports run over that history, its PDF read back and
// compared with the stored figures.
#include "common/sharedvars.h"
#include "periods/payupdate.h"
#include "reports/commonrun.h"
#include "reports/pdftext.h"
#include "reports/reportrequest.h"
#include "support/payruncompany.h"

#include <QFile>
#include <QLocale>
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

    void employee(const QString& number, double zwg, double usd, const QString& more = QStringLiteral("m1pmethod = 'C'"))
    {
        createEmployee(number, ppt);
        setSalary(number, zwg, usd, more);
    }

    // The period generated and closed by the pay update, committed as their screens commit them.
    // A failure fails the test: the caller stops on HasFatalFailure().
    void payAndClose()
    {
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        year = ctx().c2taxyear;
        period = ctx().c2period;
        ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        update::resetPayUpdate();
        dialogs->clear();
        ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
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

} // namespace
