// The PAYE working pay generation stores for an employee paid in both currencies (a take-on company
// in mode "E", cross rate 25) when the year's PAYE is not shared by the income of each currency
// (the older method, "Use Zimra PAYE Method" No): the period's PAYE of the two sides is held in
// US$, as the expected PAYE of the year and the PAYE paid so far are, its local part converted back
// at the period's rate; never the local amount and the US$ amount added as they stand.
#include "common/context.h"
#include "payroll/records/controlaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "support/payruncompany.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;

namespace {

const QString kQpsWho = QStringLiteral("    1");

class QpsPayeSplitCurrency : public qvtest::PayRunCompany<> {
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
        createEmployee(kQpsWho, ppt);
        setSalary(kQpsWho, 16000, 640, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    // Pay generation of the current period with the year's PAYE worked by the older method: the
    // settings loader always turns the switch on, so it is put back to "N" as each employee's pay
    // starts.
    void generateOlderMethod()
    {
        installPaySteps();
        installPayStep(QStringLiteral("findpptindex"), [] {
            ctx().q1flag94 = QStringLiteral("N");
            findpptindex();
        });
        resetPayGen();
        dialogs->clear();
        ASSERT_EQ(startPayGeneration(), PayGenOutcome::Finished) << dialogs->texts().join('\n').toStdString();
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
    }

    static double paye(int period, const char* name)
    {
        return num(QStringLiteral("select %1 from qvpaye where p2comp = 'ABC' and p2number = ? and p2period = ?").arg(QLatin1String(name)),
                   {kQpsWho, period});
    }
    static long long usdCents(double local) { return std::llround(local / 25.0 * 100); }
};

// The local PAYE deducted and the US$ PAYE deducted are the period's two parts; the period's PAYE
// and the PAYE left stored beside them are the two in US$, the local one at 25, to the cent; twelve
// of them make the year's expected PAYE (in US$) to within the rounding of each month.
TEST_F(QpsPayeSplitCurrency, ThePeriodsPayeOfBothSidesIsStoredInUsd)
{
    generateOlderMethod();
    if (HasFatalFailure())
        return;
    const int period = ctx().c2period;
    EXPECT_EQ(scalar(QStringLiteral("select p2zimorusd from qvpaye where p2comp = 'ABC' and p2number = ?"), {kQpsWho}).toString().trimmed(),
              QStringLiteral("U"));
    const double local = paye(period, "p2zregpaye"), usd = paye(period, "p2nregpaye");
    ASSERT_GT(cents(local), 0) << "a local part of the PAYE";
    EXPECT_EQ(cents(money("qvmtd", "m3", kQpsWho, "m3paye")), cents(local)) << "the local PAYE deducted";
    EXPECT_EQ(cents(money("qvmtd", "m3", kQpsWho, "m3nstpaye")), cents(usd)) << "the US$ PAYE deducted";
    const long long inUsd = usdCents(local) + cents(usd);
    EXPECT_EQ(cents(paye(period, "p2regpaye")), inUsd);
    EXPECT_EQ(cents(paye(period, "p2payeleft")), inUsd);
    EXPECT_LE(std::llabs(12 * inUsd - cents(paye(period, "p2expregpaye"))), 12) << "the year's PAYE in US$ over twelve pays";
}

// The year's regular PAYE so far, stored with the next period's working, adds the earlier periods'
// PAYE in the same US$ terms: the closed month's two parts, the local one at 25.
TEST_F(QpsPayeSplitCurrency, TheYearsRegularPayeSoFarAddsThePeriodsInUsd)
{
    generateOlderMethod();
    if (HasFatalFailure())
        return;
    const int first = ctx().c2period;
    const long long firstInUsd = usdCents(paye(first, "p2zregpaye")) + cents(paye(first, "p2nregpaye"));
    ASSERT_GT(firstInUsd, 0);
    qv::update::resetPayUpdate();
    dialogs->clear();
    ASSERT_EQ(qv::update::startPayUpdate(), qv::update::PayUpdateOutcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    startNextPeriod();
    if (HasFatalFailure())
        return;
    generateOlderMethod();
    if (HasFatalFailure())
        return;
    const int second = ctx().c2period;
    ASSERT_NE(second, first);
    EXPECT_EQ(cents(paye(second, "p2ytdregpaye")), firstInUsd);
}

} // namespace
