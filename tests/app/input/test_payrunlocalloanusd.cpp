// A local-currency loan of an employee whose pay is all in US$, in a company paying in both
// currencies: a company made by the take-on run (tax year 2025, cross rate 25) saved in currency
// mode "E" through Currency Flags, one employee made through his own routine with a US$ salary
// alone, a ZWG loan saved as Loan Capture saves it, the periods paid by pay generation and closed
// by the pay update. What is posted to the loan is what came off his pay: the figures of each
// period, loan and net pay alike, add up in the currency they are kept in.
#include "common/context.h"
#include "input/loancapture.h"
#include "support/payruncompany.h"
#include "monthlyloan.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQm2Loaner = QStringLiteral("    5");
constexpr double kQm2UsdSalary = 1000, kQm2Lent = 1200, kQm2Repay = 120;

class Qm2LocalLoanUsdPay : public qvtest::PayRunCompany<> {
protected:
    void SetUp() override
    {
        PayRunCompany::SetUp();
        takeOnCompany();
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(kQm2Loaner, ppt, QStringLiteral("Tendai"));
        setSalary(kQm2Loaner, 0, kQm2UsdSalary, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_TRUE(qvtest::saveMonthlyLoan(kQm2Loaner, kQm2Lent, kQm2Repay)) << dialogs->texts().join('|').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }
    static long long qm2Mtd(const char* column) { return cents(money("qvmtd", "m3", kQm2Loaner, column)); }
    static long long qm2Money(const char* column) { return cents(money("qvmoney", "m2", kQm2Loaner, column)); }
    // What the pay update posted to his loan as repaid, over every period.
    static long long qm2Repaid()
    {
        return cents(num(QStringLiteral("select coalesce(sum(l5amt), 0) from qvlntran where l5comp = 'ABC' and l5number = ? and l5loanno = ? "
                                        "and l5type = 'R'"),
                         {kQm2Loaner, loanKey(QStringLiteral("31"))}));
    }
};

// The run takes the repayment off the pay he has, his US$ pay, at the period's cross rate: his US$
// net is his US$ gross less everything taken off it, the repayment at 120 / 25 = 4.80 among it;
// his local net is nought with no negative pay; and the loan is repaid the full ZWG 120.00.
TEST_F(Qm2LocalLoanUsdPay, TheRepaymentComesOffHisUsdPayAtTheCrossRate)
{
    if (HasFatalFailure())
        return;
    const int year = ctx().c2taxyear;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int period = ctx().c2period;
        generatePeriod();
        if (HasFatalFailure())
            return;
        const long long usdGross = qm2Mtd("m3nstgr"), usdDedns = qm2Mtd("m3nstdedns"), usdOther = qm2Mtd("m3nstodedns");
        const long long usdPaye = qm2Mtd("m3nstpaye"), usdNet = qm2Mtd("m3nstnet");
        ASSERT_EQ(usdGross, cents(kQm2UsdSalary));
        ASSERT_GT(usdPaye, 0);
        // By hand: 120.00 / 25 = 4.80 taken off his US$ pay.
        EXPECT_EQ(usdOther, cents(kQm2Repay / 25));
        EXPECT_EQ(usdGross - usdDedns - usdOther - usdPaye, usdNet);
        EXPECT_GT(usdNet, 0);
        // Nothing is left owing in local currency: no negative pay this period or carried on.
        EXPECT_EQ(qm2Mtd("m3net"), 0);
        EXPECT_EQ(qm2Mtd("m3negall"), 0);
        EXPECT_EQ(qm2Money("m2negall"), 0);
        EXPECT_EQ(qm2Money("m2negbf"), 0);
        // The loan deduction of the period is the US$ one taken.
        EXPECT_EQ(qm2Mtd("m3usdloanamt"), cents(kQm2Repay / 25));
        EXPECT_EQ(qm2Mtd("m3loanamt"), 0);
        // Closed, the loan is repaid the period's ZWG 120.00, once.
        const long long before = qm2Repaid();
        payAndClosePeriod();
        if (HasFatalFailure())
            return;
        EXPECT_EQ(qm2Repaid() - before, cents(kQm2Repay));
        EXPECT_EQ(cents(num(QStringLiteral("select coalesce(sum(l5amt), 0) from qvlntran where l5comp = 'ABC' and l5number = ? "
                                           "and l5type = 'R' and l5taxyear = ? and l5period = ?"),
                            {kQm2Loaner, year, period})),
                  cents(kQm2Repay));
        EXPECT_EQ(cents(num(QStringLiteral("select t1nstnet from qvtran where t1comp = 'ABC' and t1number = ? and t1year = ? and t1period = ?"),
                            {kQm2Loaner, year, period})),
                  usdNet);
        startNextPeriod();
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(qm2Repaid(), cents(2 * kQm2Repay));
}

} // namespace
