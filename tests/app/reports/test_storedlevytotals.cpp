// The AIDS levy printed from the company's totals is the levy the run stored with them (c7aidsamt,
// the sum of the employees' own levies, beside the PAYE without it), never 3/103 of the total PAYE:
// the ZIMRA PAYE remittance advice and the one-period reconciliation of the YTD PAYE report, after
// pay generation and after the old pay run of a company made by the take-on run; the cost-centre
// analysis's AIDS levy lines of the current period and, after the pay update, of the updated one;
// in a company paying both currencies, the advice's local and US$ levies.
#include "common/amounts.h"
#include "exports/costanalysis.h"
#include "periods/payupdate.h"
#include "payroll/oldpay/oldpaygen.h"
#include "reports/statutory/payefigures.h"
#include "reports/statutory/payelistings.h"
#include "reports/statutory/zimraadvice.h"
#include "support/payruncompany.h"

#include <gtest/gtest.h>
#include <vector>

using namespace qv;

namespace {

class StoredLevyTotals : public qvtest::PayRunCompany<::testing::TestWithParam<bool>> {
protected:
    bool run()
    {
        bool finished = false;
        if (GetParam()) {
            installPaySteps();
            resetPayGen();
            oldpay::resetOldRun();
            dialogs->clear();
            finished = oldpay::startOldPayGeneration() == oldpay::Outcome::Finished;
        } else {
            finished = startRun() == PayGenOutcome::Finished;
        }
        dm().ibquorin.commit();
        return finished;
    }

    // A company made by the take-on and paid by the run, with salaries whose levies, each to the
    // cent, do not add up to 3/103 of their PAYE's sum.
    void paid()
    {
        takeOnCompany();
        ASSERT_FALSE(HasFatalFailure());
        // Both runs levy each month's tax alike, so the same seven salaries serve both.
        const std::vector<double> salaries = {21733.33, 18456.77, 30999.41, 25512.19, 19877.63, 27341.07, 33118.91};
        int i = 0;
        for (double salary : salaries) {
            const QString number = QStringLiteral("%1").arg(++i, 5, 10, QLatin1Char('0'));
            createEmployee(number, ppt);
            setSalary(number, salary, 0, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        }
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_TRUE(run()) << dialogs->texts().join('\n').toStdString();
    }
    static double costCell(int code, const char* column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdcost where y9comp = 'ABC' and y9cost = 'zzzzzz' and y9code = ?")
                       .arg(QLatin1String(column)),
                   {code});
    }
    static double costCells(int code, const char* column)
    {
        return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdcost where y9comp = 'ABC' and y9cost <> 'zzzzzz' and y9code = ?")
                       .arg(QLatin1String(column)),
                   {code});
    }
};

TEST_P(StoredLevyTotals, TheRemittanceAdviceAndTheReconciliationPrintTheStoredLevy)
{
    paid();
    ASSERT_FALSE(HasFatalFailure());

    const Context& c = ctx();
    const QVariantList key{c.c2taxyear, c.c2period};
    const double payeamt = num(QStringLiteral("select c7payeamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key);
    const double stored = num(QStringLiteral("select c7aidsamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key);
    const double levies = num(QStringLiteral("select sum(m3aids) from qvmtd where m3comp = 'ABC'"));
    ASSERT_GT(payeamt, 0);
    EXPECT_EQ(cents(stored), cents(levies)) << "the stored levy is the sum of the employees' levies";
    ASSERT_NE(cents(stored), cents(double(b10cents((long double)payeamt * 3 / 103))))
        << "the case must tell the stored levy from the split of the total: " << payeamt << " " << stored;

    ctx().callmode = QStringLiteral("C");
    ctx().viewyear = c.c2taxyear;
    ctx().toperiod = c.c2period;
    ctx().fromperiod = c.c2period;
    const ZimraAdvice advice = zimraAdviceFigures(QStringLiteral("N"), QStringLiteral("N"));
    ASSERT_EQ(advice.rows(), 1);
    EXPECT_EQ(cents(double(advice.paid.levy)), cents(stored));
    EXPECT_EQ(cents(double(advice.paid.excl + advice.paid.levy)), cents(payeamt));
    EXPECT_EQ(cents(double(advice.total.levy)), cents(stored));

    const PayeReconciliation rec = payeReconciliation(c.c2taxyear, c.c2period, QStringLiteral("N"), QStringLiteral("N"), 25);
    ASSERT_TRUE(rec.found);
    EXPECT_EQ(cents(double(rec.aids)), cents(stored));
    EXPECT_EQ(cents(double(rec.payeexcl + rec.aids)), cents(payeamt));
}

TEST_P(StoredLevyTotals, TheCostAnalysisSplitsThePayeByTheStoredLevy)
{
    paid();
    ASSERT_FALSE(HasFatalFailure());
    const Context& c = ctx();
    const int year = c.c2taxyear, period = c.c2period;
    const QVariantList key{year, period};
    const double payeamt = num(QStringLiteral("select c7payeamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key);
    const double stored = num(QStringLiteral("select c7aidsamt from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key);
    ASSERT_NE(cents(stored), cents(double(b10cents((long double)payeamt * 3 / 103))));

    costs::CostOptions o;
    o.comp = QStringLiteral("ABC");
    o.current = true;
    o.year = year;
    o.currentPeriod = period;
    o.payDate = c.c2paydate;
    o.aids = true;
    o.currencyMode = QStringLiteral("N");
    auto analyse = [&](const char* which) {
        SCOPED_TRACE(which);
        costs::CostResult r;
        QString error;
        ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, o, r, &error)) << error.toStdString();
        EXPECT_EQ(cents(costCell(102, "y9dmtd")), cents(stored)) << "the levy line is the stored levy";
        EXPECT_EQ(cents(costCell(101, "y9dmtd") + costCell(102, "y9dmtd")), cents(payeamt)) << "its two parts are the PAYE";
        EXPECT_EQ(cents(costCells(102, "y9dmtd")), cents(costCell(102, "y9dmtd"))) << "the total line is the sum of its rows";
        EXPECT_EQ(cents(costCells(101, "y9dmtd")), cents(costCell(101, "y9dmtd")));
    };
    analyse("the current period");

    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(cents(num(QStringLiteral("select sum(t1aids) from qvtran where t1comp = 'ABC' and t1year = ? and t1period = ?"), key)), cents(stored));
    o.current = false;
    o.fromPeriod = period;
    o.toPeriod = period;
    analyse("the updated period");
}

// A company paying both currencies: the advice's local PAYE takes the levy stored with it, its US$
// PAYE the US$ levies the run stored with the employees' US$ PAYE, in the current period and, after
// the pay update, in the updated one.
class StoredLevyTwoCurrencies : public qvtest::PayRunCompany<> {};

TEST_F(StoredLevyTwoCurrencies, TheAdvicePrintsEachCurrencysStoredLevy)
{
    takeOnCompany();
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvparam set p7flag122 = 'E', p7flag68 = 'B' where p7comp = 'ABC'"));
    exec(QStringLiteral("update qvquest set q1flag25 = 'Y'"));
    // Salaries whose levies, each to the cent, add up to neither currency's 3/103 of its PAYE.
    const double usd[] = {1733.33, 1456.77, 2999.41, 2512.19, 1877.63, 2341.07, 3118.91};
    const double local[] = {21733.33, 18456.77, 30999.41, 25512.19, 19877.63, 27341.07, 33118.91};
    for (int i = 0; i < 7; ++i) {
        const QString number = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
        createEmployee(number, ppt);
        setSalary(number, local[i] + 13.7 * i, usd[i], QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    }
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    ASSERT_EQ(startRun(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());

    const Context& c = ctx();
    const int year = c.c2taxyear, period = c.c2period;
    const QVariantList key{year, period};
    const double nstpaye = num(QStringLiteral("select c7nstpaye from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key);
    const double rtpaye = num(QStringLiteral("select c7rtpaye from qvcotots where c7comp = 'ABC' and c7ppt = '999' and c7taxyear = ? and c7period = ?"), key);
    const double usdLevies = num(QStringLiteral("select sum(m3nstaids) from qvmtd where m3comp = 'ABC'"));
    const double localLevies = num(QStringLiteral("select sum(m3rtaids) from qvmtd where m3comp = 'ABC'"));
    ASSERT_GT(nstpaye, 0);
    ASSERT_GT(rtpaye, 0);
    EXPECT_EQ(cents(num(QStringLiteral("select sum(m3nstpaye) from qvmtd where m3comp = 'ABC'"))), cents(nstpaye));
    ASSERT_NE(cents(usdLevies), cents(double(b10cents((long double)nstpaye * 3 / 103))))
        << "the case must tell the stored US$ levy from the split of the total: " << nstpaye << " " << usdLevies;
    ASSERT_NE(cents(localLevies), cents(double(b10cents((long double)rtpaye * 3 / 103))))
        << "the case must tell the stored local levy from the split of the total: " << rtpaye << " " << localLevies;

    auto advise = [&](const char* which, const char* callmode) {
        SCOPED_TRACE(which);
        ctx().callmode = QString::fromLatin1(callmode);
        ctx().viewyear = year;
        ctx().fromperiod = period;
        ctx().toperiod = period;
        const ZimraAdvice advice = zimraAdviceFigures(QStringLiteral("E"), QStringLiteral("E"));
        ASSERT_EQ(advice.rows(), 1);
        EXPECT_EQ(cents(double(advice.usdPaid.levy)), cents(usdLevies)) << "the US$ levy is the stored one";
        EXPECT_EQ(cents(double(advice.usdPaid.excl + advice.usdPaid.levy)), cents(nstpaye));
        EXPECT_EQ(cents(double(advice.paid.levy)), cents(localLevies)) << "the local levy is the stored one";
        EXPECT_EQ(cents(double(advice.paid.excl + advice.paid.levy)), cents(rtpaye));
    };
    // The cost analysis: the local levy line (102, first column) and the US$ one (112, second).
    costs::CostOptions o;
    o.comp = QStringLiteral("ABC");
    o.current = true;
    o.year = year;
    o.currentPeriod = period;
    o.payDate = c.c2paydate;
    o.aids = true;
    o.currencyMode = QStringLiteral("E");
    o.mixedCurrency = true;   // as the screen sets it for a period, or a year, paid in both currencies
    auto analyse = [&](const char* which, bool local) {
        SCOPED_TRACE(which);
        costs::CostResult r;
        QString error;
        ASSERT_TRUE(costs::runCostAnalysis(dm().ibquorin, o, r, &error)) << error.toStdString();
        const auto cell = [](int code, const char* column) {
            return num(QStringLiteral("select coalesce(sum(%1), 0) from qvytdcost where y9comp = 'ABC' and y9cost = 'zzzzzz' and y9code = ?")
                           .arg(QLatin1String(column)),
                       {code});
        };
        EXPECT_EQ(cents(cell(112, "y9dytd")), cents(usdLevies)) << "the US$ levy line is the stored US$ levy";
        EXPECT_EQ(cents(cell(111, "y9dytd") + cell(112, "y9dytd")), cents(nstpaye));
        if (local)
            EXPECT_EQ(cents(cell(102, "y9dmtd")), cents(localLevies)) << "the local levy line is the stored local levy";
    };

    advise("the current period", "C");
    analyse("the current period", true);

    update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(update::startPayUpdate(), update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    advise("the updated period", "P");
    // The history keeps no local levy of a two-currency period apart: only the US$ line is compared.
    o.current = false;
    o.fromPeriod = period;
    o.toPeriod = period;
    analyse("the updated period", false);
}

INSTANTIATE_TEST_SUITE_P(PayRuns, StoredLevyTotals, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return std::string(i.param ? "OldPayRun" : "PayGeneration"); });

} // namespace
