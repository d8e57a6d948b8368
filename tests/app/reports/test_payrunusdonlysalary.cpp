// A company made by the take-on run paying in US$ only (saved as the Currency Flags screen saves
// it), with two employees made through their own routine on the same pay: one whose 1,000.00 is
// held as his salary, one whose 1,000.00 is held as his US$ salary alone (as it stays from a month
// the company paid in both currencies). Pay generation pays them alike: the same salary, gross,
// PAYE and net, the gross less the deductions his net, and the payslip prints his pay.
#include "reports/payslips/payslips.h"
#include "reports/pdftext.h"
#include "support/payruncompany.h"

#include <QDir>
#include <QLocale>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kPmtHeld = QStringLiteral("    1");      // his salary
const QString kPmtUsdOnly = QStringLiteral("    2");   // his US$ salary alone
constexpr double kPmtPay = 1000;

QString pmtAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

class PmtUsdOnlyRun : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        setCurrencyMode(QStringLiteral("A"));
        ASSERT_FALSE(HasFatalFailure());
        createEmployee(kPmtHeld, ppt);
        createEmployee(kPmtUsdOnly, ppt);
        setSalary(kPmtHeld, kPmtPay, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        setSalary(kPmtUsdOnly, 0, kPmtPay, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C', m1nstrate = 0"));
        generatePeriod();
    }
    static double pmtMtd(const QString& number, const char* name) { return money("QVMTD", "M3", number, name); }
};

TEST_F(PmtUsdOnlyRun, AUsdSalaryAloneIsPaidAsHisSalary)
{
    ASSERT_FALSE(HasFatalFailure());
    for (const QString& who : {kPmtHeld, kPmtUsdOnly}) {
        SCOPED_TRACE(who.toStdString());
        EXPECT_EQ(cents(pmtMtd(who, "M3SALARY")), cents(kPmtPay));
        EXPECT_GE(cents(pmtMtd(who, "M3GROSS")), cents(kPmtPay));
        EXPECT_EQ(cents(pmtMtd(who, "M3GROSS")), cents(pmtMtd(who, "M3SALARY")) + cents(pmtMtd(who, "M3EARNINGS")));
        EXPECT_GT(cents(pmtMtd(who, "M3PAYE")), 0);
        EXPECT_EQ(cents(pmtMtd(who, "M3GROSS")) - cents(pmtMtd(who, "M3TOTDEDNS")), cents(pmtMtd(who, "M3NET")));
        EXPECT_GT(cents(pmtMtd(who, "M3NET")), 0);
    }
    // Held either way, the same pay is worked alike.
    for (const char* f : {"M3SALARY", "M3GROSS", "M3EARNINGS", "M3PAYE", "M3TOTDEDNS", "M3NET", "M3NSSAE", "M3NSTGR", "M3NSTPAYE",
                          "M3NSTNET"})
        EXPECT_EQ(cents(pmtMtd(kPmtUsdOnly, f)), cents(pmtMtd(kPmtHeld, f))) << f;
}

TEST_F(PmtUsdOnlyRun, ThePayslipPrintsTheUsdSalaryAlone)
{
    ASSERT_FALSE(HasFatalFailure());
    Context& c = ctx();
    c.printmode = QStringLiteral("F");
    c.pdffolder = QDir(qv::filesFolder()).filePath(QStringLiteral("pdf"));
    QDir().mkpath(c.pdffolder);
    resetPayslipRequest();
    loadStoredPayslipOptions();
    payslipreq().earlychoice = QStringLiteral("A");
    dialogs->clear();
    ASSERT_TRUE(b67preview()) << dialogs->texts().join(QLatin1Char('|')).toStdString();
    const QString pdf = payslipreq().pdffile;
    QString slip, all;
    for (int p = 1; p <= qvtest::pdfPageCount(pdf); ++p) {
        const QStringList lines = qvtest::pdfPageLines(pdf, p);
        all += lines.join(QLatin1Char('\n')) + QStringLiteral("\n----\n");
        for (const QString& l : lines)
            if (l == QStringLiteral("Employee No. ") + kPmtUsdOnly.trimmed() || l.endsWith(QStringLiteral(" Employee No. ") + kPmtUsdOnly.trimmed()))
                slip = lines.join(QLatin1Char('\n'));
    }
    ASSERT_FALSE(slip.isEmpty()) << all.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Basic Salary ") + pmtAmount(kPmtPay))) << slip.toStdString();
    for (const auto& [caption, field] : {std::pair{"Gross ", "M3PRGROSS"}, std::pair{"PAYE ", "M3PAYE"}, std::pair{"Net Pay Due ", "M3NET"}}) {
        EXPECT_NE(cents(pmtMtd(kPmtUsdOnly, field)), 0) << field;
        EXPECT_TRUE(slip.contains(QLatin1String(caption) + pmtAmount(pmtMtd(kPmtUsdOnly, field)))) << caption << "\n" << slip.toStdString();
    }
}

} // namespace
