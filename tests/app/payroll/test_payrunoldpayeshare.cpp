// An employee of a take-on company paid in both currencies (mode "E", cross rate 25) through the old
// pay run, against pay generation: the PAYE each currency deducts, a basic grossed up from a required
// net in each currency with his US$ NSSA off the US$ side, and a US$ negative net of the last month
// taken off this month's US$ pay alone.
#include "payroll/oldpay/oldpaytotals.h"
#include "splitpayruns.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qv;
using namespace qv::oldpay;

namespace {

class QopOldTwoCurrencies : public qvtest::SplitPayRuns<> {
protected:
    const QString who = QStringLiteral("00001");

    // The take-on company of tax year `year` paying both currencies, its one employee earning
    // `local` and US$ `usd` a month.
    void makeCompany(double local, double usd, int year = 2025)
    {
        takeOnCompany(QStringLiteral("M"), year);
        if (HasFatalFailure())
            return;
        setCurrencyMode(QStringLiteral("E"));
        if (HasFatalFailure())
            return;
        createEmployee(who, ppt);
        setSalary(who, local, usd, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
        dm().ibquorin.commit();
        ASSERT_TRUE(a003startup());
        ASSERT_EQ(cents(periodRate()), cents(25));
    }

    double mtd(const char* col) const { return money("qvmtd", "m3", who, col); }

    struct QopPaye {
        long long local = 0, usd = 0;
    };
    QopPaye payeOfRun(bool old)
    {
        QopPaye p;
        if (!generateBy(old)) {
            ADD_FAILURE() << dialogs->texts().join('\n').toStdString();
            return p;
        }
        p.local = cents(mtd("m3paye"));
        p.usd = cents(mtd("m3nstpaye"));
        return p;
    }
};

// 16,000.00 and US$ 640.00 in 2025: half his pay in each currency. Pay generation deducts half his
// PAYE in each: of the year's US$ 3,578.84 (on 1,280.00 x 12 less his NSSA of US$ 31.50 a month),
// US$ 149.12 a month in US$ and the other US$ 149.12 at 25 in local currency, 3,728.00. The old run
// deducts the same in each currency: the year's half (US$ 1,789.42) over the 12 pays, 149.12, in
// US$ and at 25 in local currency.
TEST_F(QopOldTwoCurrencies, EachCurrencyDeductsThePayeOfWhatItPays)
{
    makeCompany(16000, 640);
    ASSERT_FALSE(HasFatalFailure());
    const QopPaye byNew = payeOfRun(false);
    EXPECT_EQ(byNew.local, 372800);
    EXPECT_EQ(byNew.usd, 14912);
    const QopPaye byOld = payeOfRun(true);
    EXPECT_EQ(byOld.usd, byNew.usd);
    EXPECT_EQ(byOld.local, byNew.local);
    EXPECT_EQ(cents(mtd("m3rtgspaye")), byOld.local);
    EXPECT_EQ(cents(mtd("m3net")), cents(mtd("m3gross") - mtd("m3dedns") - mtd("m3odedns") - mtd("m3paye")));
}

// A basic found from a required net of 1,000.00 and US$ 50.00, below the first tax band (no PAYE in
// either currency): the search takes his US$ NSSA off the US$ side as the run does, so the run on
// that basic pays him US$ 50.00 to the cent, his US$ basic the required net with his US$ NSSA.
TEST_F(QopOldTwoCurrencies, GrossUpTakesTheUsdNssaOffTheUsdNet)
{
    makeCompany(1000, 50);
    ASSERT_FALSE(HasFatalFailure());
    exec(QStringLiteral("update qvquest set q1greyrate = 25, q1zwlmargin = 0.01, q1flag77 = 'N', q1uroundamt = 0"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    installPaySteps();
    const QString number = who;
    installOldPayStep(QStringLiteral("taxandnet"), [number] {
        taxandnet();
        if (ctx().m1number != number)
            return;
        paygen().m1usdnetreqd = 50;
        paygen().m1zwlnetreqd = 1000;
        netgrossup();
    });
    resetPayGen();
    resetOldRun();
    oldrun().fullrun = true;
    dialogs->clear();
    ASSERT_EQ(startOldPayGeneration(), Outcome::Finished) << dialogs->texts().join('\n').toStdString();
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    const double usdbasic = money("qvmaster", "m1", who, "m1nstsal");
    EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1usdbasicreqd")), cents(usdbasic));

    ASSERT_TRUE(generateBy(true)) << dialogs->texts().join('\n').toStdString();
    EXPECT_EQ(cents(money("qvmaster", "m1", who, "m1nstsal")), cents(usdbasic));
    EXPECT_EQ(cents(mtd("m3nstpaye")), 0);
    EXPECT_EQ(cents(mtd("m3paye")), 0);
    EXPECT_EQ(cents(mtd("m3uroundall")), 0);
    ASSERT_GT(mtd("m3usdnssae"), 0);
    EXPECT_EQ(cents(usdbasic), cents(50 + mtd("m3usdnssae")));
    EXPECT_EQ(cents(mtd("m3nstnet")), cents(50)) << "US$ basic " << usdbasic << ", US$ NSSA " << mtd("m3usdnssae");
}

// Last month his US$ deductions (US$ 300.00 of code 4 with his NSSA and PAYE) came to more than his
// US$ pay (US$ 100.00); pay generation carried the shortfall and the pay update brought it forward.
// This month, the deduction gone and his US$ salary US$ 640.00, the old run takes it off his US$ pay:
// each currency's net is its gross less its own deductions and PAYE.
TEST_F(QopOldTwoCurrencies, UsdNegativePayBroughtForwardComesOffTheUsdSide)
{
    makeCompany(16000, 100);
    ASSERT_FALSE(HasFatalFailure());
    // Deduction code 4 taken in US$, as the deduction codes screen marks it.
    exec(QStringLiteral("update qvdedn set d1nstflag = 'Y' where d1comp = 'ABC' and d1dedn = 4"));
    addDeduction(who, 1, 4, 300, QStringLiteral("N"));
    dm().ibquorin.commit();
    ASSERT_TRUE(a003startup());
    generatePeriod();
    ASSERT_FALSE(HasFatalFailure());
    const double carried = mtd("m3nstnegall");
    ASSERT_LT(carried, 0);
    closeMonth();
    ASSERT_FALSE(HasFatalFailure());
    startNextPeriod();
    ASSERT_FALSE(HasFatalFailure());
    const double negbf = money("qvmoney", "m2", who, "m2nstnegbf");
    ASSERT_GT(negbf, 0);
    EXPECT_EQ(cents(negbf), cents(-carried));
    // This month the deduction is stopped and his US$ salary raised to US$ 640.00.
    exec(QStringLiteral("delete from qvless where l1comp = 'ABC' and l1number = ?"), {who});
    setSalary(who, 16000, 640, QStringLiteral("m1pmethod = 'C', m1nstpmethod = 'C'"));
    dm().ibquorin.commit();

    ASSERT_TRUE(generateBy(true)) << dialogs->texts().join('\n').toStdString();
    // The local side: no US$ amount among its deductions.
    EXPECT_EQ(cents(mtd("m3dedns")), cents(mtd("m3nssae")));
    EXPECT_EQ(cents(mtd("m3net")), cents(mtd("m3gross") - mtd("m3dedns") - mtd("m3odedns") - mtd("m3paye")));
    // The US$ side: his salary less his US$ NSSA, the amount brought forward and his US$ PAYE.
    EXPECT_EQ(cents(mtd("m3nstnegall")), 0);
    EXPECT_EQ(cents(mtd("m3nstdedns")), cents(mtd("m3usdnssae") + negbf));
    EXPECT_EQ(cents(mtd("m3nstnet")), cents(640 - mtd("m3nstdedns") - mtd("m3nstodedns") - mtd("m3nstpaye") + mtd("m3uroundall")))
        << "brought forward US$ " << negbf;
}

} // namespace
