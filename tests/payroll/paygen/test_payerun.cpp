// PAYE and the AIDS levy of the run: the taxable income, the PAYE of the period with the credits
// taken once, the AIDS levy under averaging, the US$ share and the split of the PAYE, the PAYE
// settled per currency, the deduction totals and the net pay.
#include "payrolltest.h"

#include "codes/taxyears.h"
#include "common/context.h"
#include "payroll/calc/earninglines.h"
#include "payroll/rules/payebands.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/calc/ytdforecast.h"
#include "payroll/amounts.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

using paytest::cents;

// US$ monthly bands: 0 to 100, 20 % to 300, 25 % to 1000, 30 % to 2000, 35 % to 3000, 40 % above.
void usdBands()
{
    Context& c = ctx();
    const double uppers[] = {100, 300, 1000, 2000, 3000};
    const double rates[] = {0, 20, 25, 30, 35, 40, 0, 0};
    c.bandupper = {};
    c.bandwidth = {};
    double below = 0;
    for (int i = 1; i <= 5; ++i) {
        c.bandupper[size_t(i)] = uppers[i - 1];
        c.bandwidth[size_t(i)] = uppers[i - 1] - below;
        below = uppers[i - 1];
    }
    for (int i = 1; i <= 8; ++i) c.bandrate[size_t(i)] = rates[i - 1];
}

// A cleared employee whose band set is the period's own, not made annual (yfactor 1).
void clearEmployee()
{
    clearPayEmployee();
    payemp().yfactor = 1;
}

class PayeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        Context& c = ctx();
        c.actyear = c.viewyear = c.c2taxyear = 2024;
        c.c2f6 = "N";
        c.c3finalfds = "N";
        c.q1flag94 = "N";
        c.q1flag100 = "N";
        c.m1taxind = "A";
        c.zwgonly = true;
        c.c2pdaysleft = 1;
        c.c3crossrate = 1;
        c.periodmode = "N";
        usdBands();
        PayGen& g = paygen();
        g.forecastpay = "Y";
        g.paycurrency = "Z";
        g.linecurrency = "Z";
        payemp().remainingpays = 1;
        payemp().yfactor = 1;
    }
};

TEST_F(PayeRun, TaxableIncomeOfTheYear)
{
    PayEmployee& e = payemp();
    e.p2expgross = 3000;
    e.p2ytdpension = 100;
    e.p2ytdnec = 20;
    e.p2expnec = 30;
    e.p2ytaxfreeb = 50;
    e.p2utaxfree = 10;
    e.p2ztaxfree = 5;
    payrun().substotal = 15;
    calcpaye();
    // forecast: the deductible pension is the year's pension and NEC
    EXPECT_EQ(cents(e.p2nstpendedn), 120);
    EXPECT_EQ(cents(e.p2taxable), 3000 - 120 - 30 - 15 - 50 - 10 - 5);
    // q1flag94 "Y": the year's gross less pension and NEC; with averaging less the irregular too.
    clearEmployee();
    ctx().q1flag94 = "Y";
    ctx().q1flag100 = "Y";
    e.p2expgross = 3000;
    e.p2ytdpension = 100;
    e.p2ytdnec = 20;
    e.p2irreg = 200;
    calcpaye();
    EXPECT_EQ(cents(e.p2taxable), 2680);
    // A negative taxable amount is kept as 0 and taxed at nothing.
    clearEmployee();
    e.p2expgross = 10;
    e.p2ytdpension = 100;
    calcpaye();
    EXPECT_EQ(e.p2taxable, 0);
    EXPECT_EQ(e.p2payebefore, 0);
}

TEST_F(PayeRun, CreditsComeOffOnce)
{
    // An employee with a medical-aid credit in the last pay of the year: 30 of credits (with their
    // AIDS levy) in the earlier periods, 20 in this one.
    PayEmployee& e = payemp();
    e.p2expgross = 1000;
    e.p2ycredandaids = 50;
    e.p2mcredandaids = 20;
    e.p2ytdpaye = 100;
    calcpaye();
    // Band tax of 1000: 40 + 175 = 215, levy 6.45; nothing taken off in the band step.
    EXPECT_EQ(cents(e.p2payebefore), 215);
    EXPECT_EQ(cents(e.p2payeafter), 215);
    EXPECT_EQ(cents(e.p2naids), 6.45L);
    EXPECT_EQ(cents(e.p2expregpaye), 221.45L);
    // The year's balance takes the earlier credits, the period's PAYE its own credits.
    EXPECT_EQ(cents(e.p2payeleft), 221.45L - 100 - 30);
    EXPECT_EQ(cents(e.p2ipaye), 91.45L);
    EXPECT_EQ(cents(e.p2netpaye), 71.45L);
    EXPECT_EQ(cents(e.p2paye), 71.45L);
    // Over the year: the tax less every credit once, less what was paid before.
    EXPECT_EQ(cents(e.p2netpaye), cents(e.p2expregpaye - e.p2ytdpaye - e.p2ycredandaids));
    // Without credits the same employee pays 20 more.
    clearEmployee();
    e.p2expgross = 1000;
    e.p2ytdpaye = 100;
    calcpaye();
    EXPECT_EQ(cents(e.p2netpaye), 121.45L);
}

TEST_F(PayeRun, AidsLevyIsWorkedOutUnderAveraging)
{
    ctx().q1flag100 = "Y";
    PayEmployee& e = payemp();
    e.aidslevy = 999;   // nothing of an earlier employee may stay
    e.p2expgross = 1000;
    calcpaye();
    EXPECT_EQ(cents(e.aidslevy), cents(a339aidslevy(215)));
    EXPECT_EQ(cents(e.p2naids), 6.45L);
    EXPECT_EQ(cents(e.p2expregpaye), 221.45L);
    // No PAYE: no levy.
    clearEmployee();
    e.aidslevy = 999;
    e.p2expgross = 50;
    calcpaye();
    EXPECT_EQ(e.aidslevy, 0);
}

TEST_F(PayeRun, NoPaysLeftTakesTheWholeBalance)
{
    ctx().c2pdaysleft = 0;   // a Final FDS period
    PayEmployee& e = payemp();
    e.p2expgross = 1000;
    calcpaye();
    EXPECT_TRUE(std::isfinite(double(e.p2ipaye)));
    EXPECT_EQ(cents(e.p2ipaye), 221.45L);
    ctx().c2pdaysleft = 4;
    calcpaye();
    EXPECT_EQ(cents(e.p2ipaye), cents(221.45L / 4));
}

TEST_F(PayeRun, IrregularIncomeKeepsTheBandsOfTheTaxableIncome)
{
    ctx().q1flag100 = "Y";
    paygen().forecastpay = "N";
    PayEmployee& e = payemp();
    e.p2expgross = 1000;
    e.p2irreg = 1000;
    calcpaye();
    // Taxed on the period alone: the irregular 1000 is taxed on top of the taxable 1000.
    EXPECT_EQ(cents(e.p2payebefore), 215);
    EXPECT_EQ(cents(e.p2iregpaye), 300);   // 2000 taxes at 515
    EXPECT_EQ(cents(e.bandtaxamt[4]), 0);  // the band fields are those of 1000
    EXPECT_EQ(cents(e.bandamt[3]), 700);
}

// In a separate allowance run the taxable income holds the taxable part of the period's bonus
// in the tax currency; the tax on the allowance is the tax of that income less the tax of the
// income without that part. Taxable income 1,000.00 (band tax 40.00 + 175.00 = 215.00); without
// a taxable part of 400.00 it is 600.00, taxed 40.00 + 75.00 = 115.00: irregular PAYE 100.00.
TEST_F(PayeRun, ASeparateRunTaxesTheTaxablePartOfItsAllowance)
{
    struct Case {
        const char* what;
        long double separateamt, bonus, taxedbonus, irregular;
    };
    const Case cases[] = {
        {"a bonus of 600.00 with 200.00 of it tax-free", 600, 600, 400, 100},
        {"a local line of 15,000.00 worth US$ 600.00 to an employee taxed in US$", 15000, 600, 400, 100},
        {"the whole bonus tax-free", 600, 600, 0, 0},
        {"no bonus amount: the separate amount is taken", 400, 0, 0, 100},
    };
    ctx().c2f6 = "1";
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clearEmployee();
        PayEmployee& e = payemp();
        e.bonusswitch1 = e.bonusswitch2 = "Y";
        e.separateamt = k.separateamt;
        e.p2bonus = k.bonus;
        e.p2ctbonus = k.taxedbonus;
        e.p2taxable = 1000;
        e.p2payebefore = taxbands(e.p2taxable);
        ASSERT_EQ(cents(e.p2payebefore), 215);
        irregularpaye();
        EXPECT_EQ(cents(e.p2iregpaye), k.irregular);
        EXPECT_EQ(cents(e.bandamt[3]), 700);   // the band fields stay those of the taxable income
    }
}

TEST_F(PayeRun, UsdShareSplitsTheExpectedPaye)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag94 = "Y";
    c.c3crossrate = 25;
    PayEmployee& e = payemp();
    e.p2regugross = 100;
    e.p2regzgross = 300;
    usdshare();
    EXPECT_EQ(e.usdsharepaye, 0.25L);
    EXPECT_EQ(cents(e.p2nstprata), 25);
    e.p2netpaye = 400;
    e.payebalance = 400;
    splitpaye();
    EXPECT_EQ(cents(e.p2nexpregpaye), 100);
    EXPECT_EQ(cents(e.p2zimpaye), 300);
    EXPECT_EQ(cents(e.p2zexpregpaye), 7500);   // at the cross rate
    EXPECT_EQ(e.p2dpdaysleft, 1);
    EXPECT_EQ(cents(e.p2nstpaye), 100);
    EXPECT_EQ(cents(e.p2zpaye), 7500);
    // A negative balance for the year: nothing in either currency.
    e.payebalance = -1;
    splitpaye();
    EXPECT_EQ(e.p2nexpregpaye, 0);
    EXPECT_EQ(e.p2zpaye, 0);
}

TEST_F(PayeRun, UsdShareWithoutIncomeDividesByNothing)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag94 = "Y";
    usdshare();
    EXPECT_TRUE(std::isfinite(double(payemp().usdsharepaye)));
    EXPECT_EQ(payemp().usdsharepaye, 1);
    // Paid in ZWG only: no US$ share at all.
    c.zwgonly = true;
    c.bothmode = false;
    payemp().p2regugross = 100;
    usdshare();
    EXPECT_EQ(payemp().usdsharepaye, 0);
}

TEST_F(PayeRun, WithoutAveragingTheZwgPartIsSpreadOverThePaysLeft)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag94 = "N";
    c.c2pdaysleft = 3;
    c.c3crossrate = 10;
    PayEmployee& e = payemp();
    e.usdsharepaye = 0.5L;
    e.p2expregpaye = 600;
    e.payebalance = 600;
    splitpaye();
    EXPECT_EQ(e.p2dpdaysleft, 3);
    EXPECT_EQ(cents(e.p2zregpaye), 1000);   // 300 x 10 / 3
    EXPECT_EQ(cents(e.p2nregpaye), 100);
    // The period's PAYE of both sides in US$, as the year's figures are: 10.00 at 10 and 1.00.
    EXPECT_EQ(cents(e.p2payeleft), 200);
    EXPECT_EQ(cents(e.p2regpaye), 200);
    // No pays left: the parts are taken whole.
    c.c2pdaysleft = 0;
    splitpaye();
    EXPECT_EQ(cents(e.p2zregpaye), 3000);
    EXPECT_EQ(cents(e.p2nregpaye), 300);
}

TEST_F(PayeRun, SettledPayeWithItsAidsParts)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // ZWG only: all of it in ZWG, the AIDS levy 3/103 of it.
    e.payeworking = 1000.17L;
    settlepaye();
    EXPECT_EQ(cents(e.zwgpayeamt), 1000.17L);
    EXPECT_EQ(e.usdpayeamt, 0);
    EXPECT_EQ(cents(e.zwgaidspart), 29.13L);
    EXPECT_EQ(cents(e.p2aids), 29.13L);
    EXPECT_EQ(cents(e.payelessaids), 971.04L);
    // Wholly in US$: a negative working with pays left becomes 0.
    c.zwgonly = false;
    c.usdmode = true;
    c.c2pdaysleft = 3;
    e.payeworking = -5;
    settlepaye();
    EXPECT_EQ(e.payeworking, 0);
    EXPECT_EQ(e.usdpayeamt, 0);
    e.payeworking = 103;
    settlepaye();
    EXPECT_EQ(cents(e.usdpayeamt), 103);
    EXPECT_EQ(cents(e.usdaidspart), 3);
    EXPECT_EQ(e.zwgpayeamt, 0);
    // Both currencies taxed in US$: the split's parts; a side without earnings pays none.
    c.usdmode = false;
    c.bothmode = true;
    c.c3crossrate = 25;
    paygen().paycurrency = "U";
    paygen().linecurrency = "U";
    e.p2nregpaye = 100;
    e.p2zregpaye = 7500;
    e.usdearn = "Y";
    e.zwgearn = "Y";
    settlepaye();
    EXPECT_EQ(cents(e.usdpayeamt), 100);
    EXPECT_EQ(cents(e.zwgpayeamt), 7500);
    EXPECT_EQ(cents(e.allcurrpaye), 400);
    e.zwgearn = "N";
    settlepaye();
    EXPECT_EQ(e.zwgpayeamt, 0);
}

class PayeRunTotals : public PayeRun {};

TEST_F(PayeRunTotals, DeductionTotalsAndNetPay)
{
    Context& c = ctx();
    c.c2paid = "M";
    c.m1salary = 1000;
    c.m1current = "Y";
    c.m1days = 22;
    c.p7flag122 = "N";
    paygen().currentpay = "Y";
    PayEmployee& e = payemp();
    e.t1allows = 200;
    e.m2nssae = 45;
    e.m2nssac = 45;
    e.m2pensione = 50;
    e.m2pensionc = 60;
    e.m2savings = 10;
    e.m2fune = 5;
    deductiontotals();
    EXPECT_EQ(cents(e.p2gross), 1200);
    EXPECT_EQ(cents(e.empdedns), 45 + 10 + 5 + 50);
    EXPECT_EQ(cents(e.emprcontribs), 45 + 60);
    e.payeworking = 103;
    calcnetpay();
    EXPECT_EQ(cents(e.companypaye), 103);
    EXPECT_EQ(cents(e.zwgnet), 1200 - 103 - 110);
    EXPECT_EQ(paygen().netpay, 987);
    // Deductions above the pay: the net is 0 and the shortfall is carried.
    e.m2savings = 2000;
    deductiontotals();
    e.payeworking = 103;
    calcnetpay();
    EXPECT_EQ(e.zwgnet, 0);
    EXPECT_EQ(cents(e.m2negall), -cents(103 + 2100 - 1200)) << "the negative net itself";
    // With a rounding amount of 5 the net is rounded up: 985.00 stays (a multiple), 986.20 -> 990.00.
    c.p7roundamt = 5;
    c.p7flag19 = "N";
    c.q1flag17 = "N";
    e.m2savings = 12;
    deductiontotals();
    e.payeworking = 103;
    calcnetpay();
    EXPECT_EQ(paygen().netpay, 985);
    e.m2savings = 10.80;
    deductiontotals();
    e.payeworking = 103;
    calcnetpay();
    EXPECT_DOUBLE_EQ(paygen().netpay, 990.00);
    EXPECT_DOUBLE_EQ(double(e.netrounding), 3.80);
    EXPECT_DOUBLE_EQ(e.roundallow, 3.80);   // the payslip's rounding line
}

// A separate allowance run deducts only the tax on its allowance with the 3 % levy (irregular
// PAYE 50.00: levy 1.50, PAYE 51.50), in the currency the employee is taxed in; nothing of the
// regular PAYE that settling the split gave (US$ 100.00, local 7,500.00) stays on either side.
// Taxed in US$ and paid in both currencies, each award's share of it by the awards' US$ values at
// the rate of 25 is deducted with the award, the local share locally at the rate.
TEST_F(PayeRunTotals, ASeparateRunDeductsItsOwnTaxInTheTaxCurrency)
{
    struct Case {
        const char* what;
        const char* paycurrency;
        long double localaward, usdaward;
        long double usd, local, usdlevy, locallevy, allcurr;
    };
    const Case cases[] = {
        {"a US$ award, taxed in US$", "U", 0, 40, 51.50L, 0, 1.50L, 0, 51.50L},
        {"a local award of 5,000.00, taxed in US$: 51.50 at 25", "U", 5000, 0, 0, 1287.50L, 0, 37.50L, 51.50L},
        {"local 1,000.00 (US$ 40.00) beside US$ 60.00: 60 % in US$", "U", 1000, 60, 30.90L, 515.00L, 0.90L, 15.00L, 51.50L},
        {"a local award, taxed locally", "Z", 1000, 0, 0, 51.50L, 0, 1.50L, 2.06L},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        clearEmployee();
        payrun() = PayRun{};
        Context& c = ctx();
        c.c2f6 = "1";
        c.zwgonly = false;
        c.bothmode = true;
        c.c3crossrate = 25;
        c.c2pdaysleft = 3;
        c.p7flag122 = "E";
        paygen().paycurrency = k.paycurrency;
        paygen().linecurrency = "U";
        PayEmployee& e = payemp();
        e.usdearn = "Y";
        e.zwgearn = "Y";
        e.p2nregpaye = 100;
        e.p2zregpaye = 7500;
        e.payeworking = 400;
        e.p2iregpaye = 50;
        // The run's awards: the run's gross and its local and US$ totals.
        e.p2gross = double(k.localaward + k.usdaward);
        e.t1allows = double(k.localaward + k.usdaward);
        linesregs() = LinesRegisters{};
        linesregs().zwgseptotal = double(k.localaward);
        linesregs().usdseptotal = double(k.usdaward);
        calcnetpay();
        EXPECT_EQ(cents(e.payeworking), 51.50L);
        EXPECT_EQ(cents(e.p2paye), 51.50L);
        EXPECT_EQ(cents(e.p2aids), 1.50L);
        EXPECT_EQ(cents(e.usdpayeamt), k.usd);
        EXPECT_EQ(cents(e.usdportion), k.usd);
        EXPECT_EQ(cents(e.usdaidspart), k.usdlevy);
        EXPECT_EQ(cents(e.zwgpayeamt), k.local);
        EXPECT_EQ(cents(e.zwgaidspart), k.locallevy);
        EXPECT_EQ(cents(e.companypaye), k.local);
        // The PAYE over both currencies in US$: the local part at the cross rate.
        EXPECT_EQ(cents(e.allcurrpaye), k.allcurr);
        EXPECT_EQ(cents(payrun().usdpayetotal), k.usd);
        EXPECT_EQ(cents(e.zwgnet), k.localaward - k.local);
    }
}

TEST_F(PayeRunTotals, NothingToPayClearsTheTotals)
{
    Context& c = ctx();
    c.m1salary = 0;
    c.m1nstsal = 0;
    PayEmployee& e = payemp();
    e.t1allows = 0;
    e.m2nssae = 45;
    installPayStep("checklessrows", [] { paygen().firstlessamt = 0; });
    deductiontotals();
    EXPECT_EQ(e.p2gross, 0);
    EXPECT_EQ(e.empdedns, 0);
}

// The PAYE of a period to the cent of the published tables, worked from the 2025 band sets (and
// 2026, which keeps them) in exact decimals by the tables' rule: the pay at the rate of the band it
// reaches less that band's deduct (the sum over the lower limits of limit x the step of the rate
// above it) printed to the cent, an exact half cent up; that tax to the nearest cent (a half cent
// up); the AIDS levy 3 % of the rounded tax, to the cent; the PAYE their sum. US$ weekly 230.78:
// 30 % is 69.234, deduct 23.08 x 20 % + 69.23 x 5 % + 230.77 x 5 % = 19.616 printed 19.62, tax
// 49.614 = 49.61, levy 1.49, PAYE 51.10 (keeping the deduct's fractions gives 49.618 = 49.62). The
// rows are every upper limit of each set and a pay just above it; a note gives the PAYE of a walk
// that keeps every fraction of a cent ("fractions of a cent kept") or that rounds each band down
// before adding them ("rounded band by band") where that differs.
struct PeriodPayeCase {
    const char* currency;
    const char* paid;
    long double pay, tax, levy, paye;
};
const PeriodPayeCase kPeriodPaye[] = {
    // US$ weekly
    {"U", "W", 23.08L, 0.00L, 0.00L, 0.00L},
    {"U", "W", 23.11L, 0.00L, 0.00L, 0.00L},  // fractions of a cent kept: 0.01
    {"U", "W", 69.23L, 9.23L, 0.28L, 9.51L},
    {"U", "W", 69.26L, 9.24L, 0.28L, 9.52L},  // rounded band by band: 9.51
    {"U", "W", 230.77L, 49.61L, 1.49L, 51.10L},  // fractions of a cent kept: 51.11
    {"U", "W", 230.78L, 49.61L, 1.49L, 51.10L},  // fractions of a cent kept: 51.11
    {"U", "W", 461.54L, 118.84L, 3.57L, 122.41L},  // fractions of a cent kept: 122.42
    {"U", "W", 461.55L, 118.85L, 3.57L, 122.42L},  // rounded band by band: 122.41
    {"U", "W", 692.31L, 199.62L, 5.99L, 205.61L},  // rounded band by band: 205.59
    {"U", "W", 692.32L, 199.62L, 5.99L, 205.61L},  // rounded band by band: 205.59
    {"U", "W", 1384.99L, 476.69L, 14.30L, 490.99L},  // rounded band by band: 490.97
    // US$ fortnightly
    {"U", "F", 46.15L, 0.00L, 0.00L, 0.00L},
    {"U", "F", 46.18L, 0.01L, 0.00L, 0.01L},  // rounded band by band: 0.00
    {"U", "F", 138.46L, 18.46L, 0.55L, 19.01L},
    {"U", "F", 138.49L, 18.47L, 0.55L, 19.02L},  // rounded band by band: 19.01
    {"U", "F", 461.54L, 99.24L, 2.98L, 102.22L},  // fractions of a cent kept: 102.21
    {"U", "F", 461.55L, 99.24L, 2.98L, 102.22L},  // rounded band by band: 102.21
    {"U", "F", 923.08L, 237.69L, 7.13L, 244.82L},
    {"U", "F", 923.09L, 237.70L, 7.13L, 244.83L},  // rounded band by band: 244.82
    {"U", "F", 1384.62L, 399.24L, 11.98L, 411.22L},  // fractions of a cent kept: 411.21
    {"U", "F", 1384.63L, 399.23L, 11.98L, 411.21L},  // fractions of a cent kept: 411.22
    {"U", "F", 2769.61L, 953.22L, 28.60L, 981.82L},  // fractions of a cent kept: 981.83
    // US$ monthly
    {"U", "M", 100.00L, 0.00L, 0.00L, 0.00L},
    {"U", "M", 100.03L, 0.01L, 0.00L, 0.01L},  // rounded band by band: 0.00
    {"U", "M", 300.00L, 40.00L, 1.20L, 41.20L},
    {"U", "M", 300.03L, 40.01L, 1.20L, 41.21L},  // rounded band by band: 41.20
    {"U", "M", 1000.00L, 215.00L, 6.45L, 221.45L},
    {"U", "M", 1000.03L, 215.01L, 6.45L, 221.46L},  // rounded band by band: 221.45
    {"U", "M", 2000.00L, 515.00L, 15.45L, 530.45L},
    {"U", "M", 2000.13L, 515.05L, 15.45L, 530.50L},  // rounded band by band: 530.49
    {"U", "M", 3000.00L, 865.00L, 25.95L, 890.95L},
    {"U", "M", 3000.07L, 865.03L, 25.95L, 890.98L},  // rounded band by band: 890.97
    {"U", "M", 6000.37L, 2065.15L, 61.95L, 2127.10L},  // rounded band by band: 2127.09
    // ZWG weekly
    {"Z", "W", 646.15L, 0.00L, 0.00L, 0.00L},
    {"Z", "W", 646.18L, 0.01L, 0.00L, 0.01L},  // rounded band by band: 0.00
    {"Z", "W", 1938.46L, 258.46L, 7.75L, 266.21L},
    {"Z", "W", 1938.49L, 258.47L, 7.75L, 266.22L},  // rounded band by band: 266.21
    {"Z", "W", 6461.54L, 1389.24L, 41.68L, 1430.92L},  // fractions of a cent kept: 1430.91
    {"Z", "W", 6461.55L, 1389.24L, 41.68L, 1430.92L},  // rounded band by band: 1430.91
    {"Z", "W", 12923.08L, 3327.69L, 99.83L, 3427.52L},
    {"Z", "W", 12923.09L, 3327.70L, 99.83L, 3427.53L},  // rounded band by band: 3427.52
    {"Z", "W", 19384.62L, 5589.24L, 167.68L, 5756.92L},  // fractions of a cent kept: 5756.91
    {"Z", "W", 19384.63L, 5589.23L, 167.68L, 5756.91L},  // fractions of a cent kept: 5756.92
    {"Z", "W", 38769.61L, 13343.22L, 400.30L, 13743.52L},  // fractions of a cent kept: 13743.53
    // ZWG fortnightly
    {"Z", "F", 1292.31L, 0.00L, 0.00L, 0.00L},
    {"Z", "F", 1292.34L, 0.01L, 0.00L, 0.01L},  // rounded band by band: 0.00
    {"Z", "F", 3876.92L, 516.92L, 15.51L, 532.43L},
    {"Z", "F", 3876.95L, 516.93L, 15.51L, 532.44L},  // rounded band by band: 532.43
    {"Z", "F", 12923.08L, 2778.46L, 83.35L, 2861.81L},
    {"Z", "F", 12923.09L, 2778.47L, 83.35L, 2861.82L},  // rounded band by band: 2861.81
    {"Z", "F", 25846.15L, 6655.39L, 199.66L, 6855.05L},  // fractions of a cent kept: 6855.04
    {"Z", "F", 25846.16L, 6655.39L, 199.66L, 6855.05L},  // rounded band by band: 6855.04
    {"Z", "F", 38769.23L, 11178.46L, 335.35L, 11513.81L},  // rounded band by band: 11513.80
    {"Z", "F", 38769.24L, 11178.47L, 335.35L, 11513.82L},  // rounded band by band: 11513.80
    {"Z", "F", 77538.83L, 26686.30L, 800.59L, 27486.89L},  // rounded band by band: 27486.88
    // ZWG monthly
    {"Z", "M", 2800.00L, 0.00L, 0.00L, 0.00L},
    {"Z", "M", 2800.03L, 0.01L, 0.00L, 0.01L},  // rounded band by band: 0.00
    {"Z", "M", 8400.00L, 1120.00L, 33.60L, 1153.60L},
    {"Z", "M", 8400.03L, 1120.01L, 33.60L, 1153.61L},  // rounded band by band: 1153.60
    {"Z", "M", 28000.00L, 6020.00L, 180.60L, 6200.60L},
    {"Z", "M", 28000.03L, 6020.01L, 180.60L, 6200.61L},  // rounded band by band: 6200.60
    {"Z", "M", 56000.00L, 14420.00L, 432.60L, 14852.60L},
    {"Z", "M", 56000.13L, 14420.05L, 432.60L, 14852.65L},  // rounded band by band: 14852.64
    {"Z", "M", 84000.00L, 24220.00L, 726.60L, 24946.60L},
    {"Z", "M", 84000.07L, 24220.03L, 726.60L, 24946.63L},  // rounded band by band: 24946.62
    {"Z", "M", 168000.37L, 57820.15L, 1734.60L, 59554.75L},  // rounded band by band: 59554.74
};

class PeriodPaye : public PayeRun {
protected:
    // The band set of the year, currency and frequency, as the PAYE working loads it.
    static void load(int year, const char* currency, const char* paid)
    {
        Context& c = ctx();
        c.viewyear = c.c2taxyear = c.actyear = year;
        c.semester = 1;
        c.taxcurrency = currency;
        c.c2paid = paid;
        c.q1flag80 = "N";
        c.c2paydate = QStringLiteral("15/05/%1").arg(year);
        ASSERT_TRUE(a07thistaxyear()) << year;
    }
    // The set made annual as the year's working makes it for an employee taxed on a forecast of
    // the year: each upper limit times the pays of the year.
    static void annualise(int pays)
    {
        Context& c = ctx();
        double below = 0;
        for (int b = 1; b <= 8; ++b) {
            double& upper = c.bandupper[size_t(b)];
            upper *= pays;
            c.bandwidth[size_t(b)] = upper != 0 ? upper - below : 0;
            below = upper;
        }
    }
    static int paysOfYear(const QString& paid) { return paid == "W" ? 52 : paid == "F" ? 26 : 12; }
};

TEST_F(PeriodPaye, PublishedTablesToTheCent)
{
    for (int year : {2025, 2026}) {
        for (const PeriodPayeCase& k : kPeriodPaye) {
            // The period alone, and the period's share of a year of such pays.
            for (int pays : {1, paysOfYear(k.paid)}) {
                SCOPED_TRACE(testing::Message() << year << " " << k.currency << " " << k.paid << " " << double(k.pay)
                                                << " over " << pays << " pays");
                load(year, k.currency, k.paid);
                annualise(pays);
                clearPayEmployee();
                ctx().c2pdaysleft = pays;
                PayEmployee& e = payemp();
                e.yfactor = pays;
                e.p2expgross = k.pay * pays;
                calcpaye();
                applytaxindicator();
                settlepaye();
                EXPECT_EQ(cents(e.p2paye), k.paye);
                EXPECT_EQ(cents(e.p2aids), k.levy);
                EXPECT_EQ(cents(e.aidslevy), k.levy);
                EXPECT_EQ(cents(e.p2paye - e.p2aids), k.tax);
            }
        }
    }
}

// The levy that the run, the gross-up and the PAYE screens find in a PAYE amount is the levy the
// PAYE was made with, for every tax to the cent up to 3,000.00.
TEST(AidsLevyRule, LevyPartGivesBackTheLevyOfEveryPaye)
{
    for (long long tc = 0; tc <= 300000; ++tc) {
        const PayeAndLevy p = payewithlevy(tc / 100.0L);
        ASSERT_EQ(cents(p.tax), tc / 100.0L);
        ASSERT_EQ(cents(p.paye), cents(p.tax + p.levy)) << tc;
        ASSERT_EQ(cents(a341aidspart(p.paye)), cents(p.levy)) << tc;
    }
    // The tax is rounded before the levy is worked on it: 10.0925 is 10.09, levy 0.30 (3 % of
    // 10.09 = 0.3027), PAYE 10.39; with the levy added first, 10.395275 would be 10.40. An exact
    // half cent of tax goes up: 157.125 is 157.13, levy 4.71, PAYE 161.84.
    const struct {
        long double taxbeforelevy, tax, levy, paye;
    } cases[] = {{10.0925L, 10.09L, 0.30L, 10.39L}, {157.125L, 157.13L, 4.71L, 161.84L}, {0.004L, 0, 0, 0}};
    for (const auto& k : cases) {
        const PayeAndLevy a = payewithlevy(k.taxbeforelevy);
        EXPECT_EQ(cents(a.tax), k.tax) << double(k.taxbeforelevy);
        EXPECT_EQ(cents(a.levy), k.levy) << double(k.taxbeforelevy);
        EXPECT_EQ(cents(a.paye), k.paye) << double(k.taxbeforelevy);
    }
}

} // namespace

// The regular gross of the period holds the salary as the salary step leaves it, besides the
// cash allowances; the forecast of the remaining pays is built on it.
TEST_F(PayeRun, RegularGrossCountsTheSalary)
{
    Context& c = ctx();
    c.c2paid = "W";
    c.c2pdaysleft = 3;
    c.m1salary = 1000;
    PayEmployee& e = payemp();
    e.remainingpays = 3;
    e.netsalary = 1000;
    e.p5cashallow = 200;
    e.p2zconvpencred = 50;
    regulargross();
    EXPECT_EQ(cents(e.p2reggross), 1200);
    EXPECT_EQ(cents(e.p2allgross), 1150);
    EXPECT_EQ(cents(e.p2extragross), 3 * 1150);
    EXPECT_EQ(cents(e.zwgtotalfigure), 1000);
    EXPECT_EQ(cents(e.p2annualdays), 52);   // a weekly payroll
    // Averaging: this period's regular gross with the year's regular allowances over the year's pays.
    c.q1flag100 = "Y";
    c.c2paid = "M";
    e.p2ytdregallow = 410;
    regulargross();
    EXPECT_EQ(cents(e.p2extragross), 1560);
    EXPECT_EQ(cents(e.p2annualdays), 12);
    EXPECT_EQ(cents(e.p2averegallow), 130);
}

TEST_F(PayeRun, RegularGrossOfEachCurrency)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.c2pdaysleft = 2;
    PayGen& g = paygen();
    g.paycurrency = "U";
    g.runrate = 25;
    PayEmployee& e = payemp();
    e.remainingpays = 2;
    // Both currencies: the US$ salary and regular US$ lines; the regular ZWG allowances (60, in
    // US$) with the ZWG salary of 5,000.00 at 25.
    c.bothmode = true;
    c.m1salary = 5000;
    e.usdreggross = 300;
    e.usdshare1 = 40;
    e.regzwgallow = 60;
    regulargross();
    EXPECT_EQ(cents(e.p2regugross), 340);
    EXPECT_EQ(cents(e.p2regzgross), 260);
    // A percentage split: the ZWG part of the salary less the short time not paid in US$.
    c.bothmode = false;
    c.pcentmode = true;
    e.regzwgallow = 60;
    e.zwgpartusd = 90;
    regulargross();
    EXPECT_EQ(cents(e.p2regzgross), 150);
    // A Final FDS period has no regular gross.
    c.c3finalfds = "Y";
    e.p2regugross = e.p2regzgross = 0;
    regulargross();
    EXPECT_EQ(e.p2regugross, 0);
    EXPECT_EQ(e.p2regzgross, 0);
}

// The pension and NEC credits of each currency are projected with the gross and come off the
// expected income of their currency before the US$ share is taken.
TEST_F(PayeRun, UsdShareTakesThePensionCreditsOfEachCurrency)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.q1flag94 = "Y";
    c.c3crossrate = 25;
    PayEmployee& e = payemp();
    e.remainingpays = 2;
    e.p2regugross = 100;
    e.p2regzgross = 300;
    // An ordinary run's bonus of 80.00 paid 50.00 in US$ by the line split, on an irregular
    // code: its US$ part stands among the US$ irregular earnings too, and counts once.
    e.usdirregearn = 30 + 50;
    e.usdirregbonus = 50;
    e.usdbonuspart = 50;
    e.p2bonus = 80;
    e.p2rtgsirreg = 20;
    e.p2ucpencred = 10;
    e.usddeductible = 5;
    e.p2zcpencred = 250;   // 10.00 in US$
    usdshare();
    EXPECT_EQ(cents(e.p2upencred), 30);
    EXPECT_EQ(cents(e.p2zpencred), 20);
    EXPECT_EQ(cents(e.p2totusd), 200 + 30 + 50 - 30);
    EXPECT_EQ(cents(e.p2totrtgs), 600 + 20 + 30 - 20);
    EXPECT_NEAR(double(e.usdsharepaye), 250.0 / 880.0, 1e-12);
    // Taxed on the period alone: no credits are formed.
    paygen().forecastpay = "N";
    usdshare();
    EXPECT_EQ(e.p2upencred, 0);
    EXPECT_EQ(e.p2zpencred, 0);
    EXPECT_EQ(cents(e.p2totusd), 280);
}

// A pay that covers two periods (one period of leave paid in advance) takes the contributions of
// both periods.
TEST_F(PayeRunTotals, PeriodsCoveredMultiplyTheContributions)
{
    Context& c = ctx();
    c.c2paid = "M";
    c.m1salary = 1000;
    paygen().currentpay = "Y";
    PayEmployee& e = payemp();
    e.t1allows = 100;
    e.m2nssae = 10;
    e.m2nssac = 12;
    e.m2fune = 3;
    e.m2func = 4;
    e.m2savings = 5;
    e.m2pensione = 20;
    e.m2pensionc = 25;
    e.m2nece = 2;
    e.m2necc = 3;
    // The medical aid where the money record's routine puts it (the context).
    c.m2medaide = 7;
    c.m2medaidc = 8;
    e.m2union = 4;
    e.m2zunionb = 1;
    const struct {
        int periods;
        long double empdedns, emprcontribs;
    } cases[] = {
        {1, 10 + 5 + 3 + 29 + 5, 16 + 36},
        {2, 20 + 5 + 6 + 58 + 5, 32 + 72},   // savings and union dues are taken once
    };
    for (const auto& k : cases) {
        e.periodsnow = k.periods;
        deductiontotals();
        EXPECT_EQ(cents(e.p2gross), 1100) << k.periods;
        EXPECT_EQ(cents(e.empdedns), k.empdedns) << k.periods;
        EXPECT_EQ(cents(e.emprcontribs), k.emprcontribs) << k.periods;
    }
}

// An employee without tax keeps a plain 0 as his PAYE, never a negative zero.
TEST_F(PayeRunTotals, NoTaxIsAPlainZero)
{
    Context& c = ctx();
    c.c2paid = "M";
    c.m1salary = 100;
    c.m1days = 22;
    c.m1current = "Y";
    paygen().currentpay = "Y";
    PayEmployee& e = payemp();
    e.payeworking = -0.001L;   // what a nil tax rounds from
    deductiontotals();
    calcnetpay();
    EXPECT_EQ(paygen().paye, 0);
    EXPECT_FALSE(std::signbit(paygen().paye));
    EXPECT_FALSE(std::signbit(double(e.companypaye)));
    EXPECT_FALSE(std::signbit(double(e.zwgpayeamt)));
}

// The US$ deductions of an employee paid in both currencies come off his US$ net pay, for the
// periods the pay covers, under the same switches as the ZWG ones.
TEST_F(PayeRunTotals, UsdDeductionsOfATwoCurrencyEmployee)
{
    Context& c = ctx();
    c.zwgonly = false;
    c.bothmode = true;
    c.c3crossrate = 25;
    c.c2paid = "M";
    c.m1salary = 1000;
    c.m1nstsal = 300;
    c.m1days = 22;
    c.m2nstmedaide = 6;
    PayGen& g = paygen();
    g.currentpay = "Y";
    g.paycurrency = "U";
    g.linecurrency = "U";
    PayEmployee& e = payemp();
    e.periodsnow = 2;
    e.m2nssaue = 4.5;
    e.m2penue = 10;
    e.m2usdnece = 1;
    e.m2usdunion = 2;
    e.m2uunionb = 1;
    e.m2nstnegbf = 3;
    deductiontotals();
    EXPECT_EQ(cents(e.usddedns), 2 * 4.5 + 3 + 2 * (10 + 1 + 6) + 2 + 1);
    e.usdgross = 500;
    e.p2nregpaye = 20;
    e.usdearn = e.zwgearn = "Y";
    calcnetpay();
    EXPECT_EQ(cents(e.usdnet), 500 - 49 - 20);
    // A weekly company outside its month end takes the pension, NEC and medical aid only when
    // their switches say so; NSSA and the carried negative pay always.
    c.c2paid = "W";
    c.c2monthend = "N";
    c.c2f2 = c.c2f3 = c.c2f4 = c.c2f5 = "Y";
    deductiontotals();
    EXPECT_EQ(cents(e.usddedns), 2 * 4.5 + 3);
    // Paid in ZWG only: no US$ deductions.
    c.bothmode = false;
    c.zwgonly = true;
    deductiontotals();
    EXPECT_EQ(e.usddedns, 0);
}

// The salary reaches the PAYE: a ZWG employee paid 1,000.00 a month with twelve pays left and no
// earlier pay in the year is taxed on 12,000.00 for the year, a twelfth of it in this period.
TEST_F(PayeRun, SalaryIsTaxedThroughTheForecastOfTheYear)
{
    Context& c = ctx();
    c.c2paid = "M";
    c.c2pdaysleft = 12;
    c.m1salary = 1000;
    c.p7flag30 = "Y";
    PayGen& g = paygen();
    g.pptsfordays = 12;
    PayEmployee& e = payemp();
    e.remainingpays = 12;
    e.netsalary = 1000;
    forecastincome();
    EXPECT_EQ(cents(e.p2reggross), 1000);
    EXPECT_EQ(cents(e.p2expgross), 12000);
    calcpaye();
    // 40 + 175 + 300 + 350 + 40 % of 9,000 = 4,465.00, with the AIDS levy 4,598.95 for the year
    EXPECT_EQ(cents(e.p2payebefore), 4465);
    EXPECT_EQ(cents(e.p2expregpaye), 4598.95L);
    // The period's tax 372.08 (a twelfth of 4,465.00) with its levy 11.16.
    EXPECT_EQ(cents(e.p2paye), 383.24L);
}
