// The basic salary found for a required net pay: the search in one currency and in two, its ends
// (tolerance, no progress, 41 rounds), the master fields it writes, and the tax step that runs it.
#include "payrolltest.h"

#include "common/amounts.h"
#include "common/context.h"
#include "payroll/paygen/grossup.h"
#include "payroll/rules/payebands.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/calc/ytdforecast.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qv;

namespace {

// Bands: 0 to 100, 20 % to 300, 25 % to 1000, 30 % to 2000, 35 % to 3000, 40 % above.
void bands()
{
    Context& c = ctx();
    const double uppers[] = {100, 300, 1000, 2000, 3000};
    const double rates[] = {0, 20, 25, 30, 35, 40, 0, 0};
    double below = 0;
    for (int i = 1; i <= 5; ++i) {
        c.bandupper[size_t(i)] = uppers[i - 1];
        c.bandwidth[size_t(i)] = uppers[i - 1] - below;
        below = uppers[i - 1];
    }
    for (int i = 1; i <= 8; ++i) c.bandrate[size_t(i)] = rates[i - 1];
}

long double nssa(double pay) { return b10cents((long double)pay * 4.5L / 100); }

class GrossUp : public paytest::PayrollTest {
protected:
    void SetUp() override
    {
        PayrollTest::SetUp();
        addEmployee("00001");
        addEmployee("00002");
        exec("update qvmaster set m1salary = 111, m1nstsal = 22, m1numtries = 9 where m1comp = 'ABC'");
        Context& c = ctx();
        c.m1number = "00001";
        c.c2f6 = "N";
        c.c3finalfds = "N";
        c.q1flag94 = "N";
        c.q1flag100 = "N";
        c.q1flag77 = "N";
        c.m1taxind = "A";
        c.c2pdaysleft = 1;
        c.c3crossrate = 25;
        c.q1greyrate = 25;
        c.q1zwlmargin = 1;
        c.q1uroundamt = 0.05;
        c.p7flag75 = "Y";
        bands();
        PayGen& g = paygen();
        g.basicfromnet = true;
        g.forecastpay = "Y";
        g.linecurrency = "Z";
        payemp().remainingpays = 1;
        // NSSA of 4.5 % in each currency; the taxable amount is the period's pay in the currency
        // the PAYE is worked in.
        grossupsteps().statutory = [] {
            payemp().m2nssae = nssa(ctx().m1salary);
            payemp().m2nssaue = nssa(ctx().m1nstsal);
        };
        grossupsteps().forecast = [] {
            payemp().p2taxable = paygen().paycurrency == "U" ? ctx().m1nstsal : ctx().m1salary;
        };
    }

    void setMode(const QString& mode)
    {
        Context& c = ctx();
        c.p7flag122 = mode;
        c.periodmode = mode;
        c.zwgonly = mode == "N";
        c.usdmode = mode == "A";
        c.bothmode = mode == "E" || mode == "B";
        paygen().paycurrency = mode == "A" ? "U" : "Z";
    }

    QVariant master(const char* field, const QString& number = "00001")
    {
        return scalar(QStringLiteral("select %1 from qvmaster where m1comp = 'ABC' and m1number = ?").arg(field), {number});
    }
};

TEST_F(GrossUp, OneCurrencyReachesTheRequiredNet)
{
    struct Case {
        const char* mode;
        double required, tolerance;
    } cases[] = {{"N", 2000, 1}, {"A", 1000, 0.05}, {"N", 150, 1}};
    for (const Case& k : cases) {
        setMode(k.mode);
        paygen().m1netreqd = k.required;
        dialogs->clear();
        grossup();
        const GrossUpResult& r = grossupresult();
        EXPECT_FALSE(r.twoCurrencies);
        EXPECT_EQ(r.end, GrossUpResult::End::Tolerance) << k.mode << k.required;
        EXPECT_LE(std::fabs(double(r.computednet) - k.required), k.tolerance) << k.mode << k.required;
        EXPECT_GT(r.basic, k.required);
        EXPECT_GT(r.tries, 0);
        EXPECT_TRUE(dialogs->texts().isEmpty());
        commit();
        EXPECT_DOUBLE_EQ(master("m1salary").toDouble(), double(r.basic));
        EXPECT_DOUBLE_EQ(master("m1basicreqd").toDouble(), double(r.basic));
        EXPECT_EQ(master("m1numtries").toInt(), r.tries);
        EXPECT_DOUBLE_EQ(master("m1salary", "00002").toDouble(), 111);   // nobody else changes
    }
}

TEST_F(GrossUp, MetAtOnceStoresTheRequiredNet)
{
    setMode("N");
    grossupsteps().statutory = [] { payemp().m2nssae = 0; };
    grossupsteps().forecast = [] { payemp().p2taxable = 0; };
    paygen().m1netreqd = 850;
    grossup();
    EXPECT_EQ(grossupresult().tries, 0);
    EXPECT_EQ(grossupresult().rounds, 1);
    commit();
    EXPECT_DOUBLE_EQ(master("m1salary").toDouble(), 850);
    EXPECT_DOUBLE_EQ(master("m1basicreqd").toDouble(), 850);
    EXPECT_EQ(master("m1numtries").toInt(), 0);
}

TEST_F(GrossUp, NetThatStopsChangingEndsWithTheLastBasicAndSaysSo)
{
    setMode("N");
    // Everything earned goes in deductions: the net never moves.
    grossupsteps().statutory = [] { payemp().m2nssae = ctx().m1salary; };
    grossupsteps().forecast = [] { payemp().p2taxable = 0; };
    paygen().m1netreqd = 500;
    grossup();
    const GrossUpResult& r = grossupresult();
    EXPECT_EQ(r.end, GrossUpResult::End::NoProgress);
    EXPECT_EQ(r.rounds, 2);
    EXPECT_EQ(r.tries, 1);
    EXPECT_TRUE(dialogs->saw(kGrossUpNoProgress));
    commit();
    EXPECT_DOUBLE_EQ(master("m1salary").toDouble(), double(r.basic));
    EXPECT_EQ(master("m1numtries").toInt(), 1);
}

TEST_F(GrossUp, StopsAfter41Rounds)
{
    setMode("N");
    // The net falls as the basic rises: the search never settles.
    grossupsteps().statutory = [] { payemp().m2nssae = 2 * ctx().m1salary; };
    grossupsteps().forecast = [] { payemp().p2taxable = 0; };
    paygen().m1netreqd = 100;
    grossup();
    const GrossUpResult& r = grossupresult();
    EXPECT_EQ(r.end, GrossUpResult::End::Rounds);
    EXPECT_EQ(r.rounds, 41);
    EXPECT_EQ(r.tries, 41);
    EXPECT_TRUE(dialogs->saw(kGrossUpRounds));
    commit();
    EXPECT_DOUBLE_EQ(master("m1salary").toDouble(), double(r.basic));
    EXPECT_EQ(master("m1numtries").toInt(), 41);
}

TEST_F(GrossUp, TwoCurrenciesReachBothRequiredNets)
{
    for (const char* mode : {"E", "B"}) {
        setMode(mode);
        paygen().m1usdnetreqd = 300;
        paygen().m1zwlnetreqd = 2000;
        dialogs->clear();
        grossup();
        const GrossUpResult& r = grossupresult();
        EXPECT_TRUE(r.twoCurrencies);
        EXPECT_EQ(r.end, GrossUpResult::End::Tolerance) << mode;
        EXPECT_LE(std::fabs(double(r.computedusdnet) - 300), 0.01) << mode;
        EXPECT_LE(std::fabs(double(r.computedzwgnet) - 2000), 5) << mode;
        EXPECT_TRUE(dialogs->texts().isEmpty());
        commit();
        EXPECT_DOUBLE_EQ(master("m1salary").toDouble(), double(r.zwgbasic));
        EXPECT_DOUBLE_EQ(master("m1zwlbasicreqd").toDouble(), double(r.zwgbasic));
        EXPECT_DOUBLE_EQ(master("m1nstsal").toDouble(), double(r.usdbasic));
        EXPECT_DOUBLE_EQ(master("m1usdbasicreqd").toDouble(), double(r.usdbasic));
        EXPECT_EQ(master("m1numtries").toInt(), r.tries);
    }
}

TEST_F(GrossUp, UsdOnlyRequirementIsNotLeftBehindByTheZwgSide)
{
    setMode("E");
    paygen().m1usdnetreqd = 500;
    paygen().m1zwlnetreqd = 0;
    grossupsteps().forecast = [] { payemp().p2taxable = 0; };
    grossup();
    const GrossUpResult& r = grossupresult();
    EXPECT_EQ(r.end, GrossUpResult::End::Tolerance);
    EXPECT_LE(std::fabs(double(r.computedusdnet) - 500), 0.01);
    EXPECT_GT(r.usdbasic, 500);
}

TEST_F(GrossUp, RequiredNetSplitAtTheCompanyPercentage)
{
    setMode("E");
    Context& c = ctx();
    c.q1flag77 = "Y";
    c.p7nstamt = 40;
    paygen().m1netreqd = 1000;
    grossup();
    EXPECT_EQ(grossupresult().requiredusdnet, 400);
    EXPECT_EQ(grossupresult().requiredzwgnet, 15000);
    // Without a market rate the ZWG part is taken one to one, never lost or divided by 0.
    c.q1greyrate = 0;
    grossup();
    EXPECT_EQ(grossupresult().requiredzwgnet, 600);
    EXPECT_TRUE(std::isfinite(double(grossupresult().combinednet)));
}

TEST_F(GrossUp, ZwgMarginBelowFiveIsTakenAsFive)
{
    setMode("E");
    ctx().q1zwlmargin = 2;
    // A fixed ZWG deduction of 3 and no tax: within a margin of 5 at once.
    grossupsteps().statutory = [] {
        payemp().m2nssae = 3;
        payemp().m2nssaue = 0;
    };
    grossupsteps().forecast = [] { payemp().p2taxable = 0; };
    paygen().m1usdnetreqd = 100;
    paygen().m1zwlnetreqd = 1000;
    grossup();
    EXPECT_EQ(grossupresult().end, GrossUpResult::End::Tolerance);
    EXPECT_EQ(grossupresult().tries, 0);
    EXPECT_EQ(grossupresult().zwgbasic, 1000);
}

// Both pension funds are a percentage of the pension base, which each round works from its own
// basic; both come off the net of the round, the second fund as the round worked it (the money
// record's field holds what was last written back, 999 here). The run that pays the basic found
// deducts the same funds and PAYE, so the net it pays is the net the round reached.
TEST_F(GrossUp, EachRoundTakesBothFundsOfItsOwnBasicOffTheNet)
{
    struct Case {
        const char* mode;
        double required, usdrequired, tolerance;
    } cases[] = {{"N", 2000, 0, 1}, {"A", 1000, 0, 0.05}, {"E", 2000, 300, 5}};
    for (const Case& k : cases) {
        setMode(k.mode);
        const bool two = std::string(k.mode) == "E";
        grossupsteps().statutory = [] {
            PayEmployee& e = payemp();
            e.m2nssae = nssa(ctx().m1salary);
            e.m2nssaue = nssa(ctx().m1nstsal);
            e.m2pensione = pcentOf(e.penbase, 7.5);
            e.pension2e = pcentOf(e.penbase, 5);
            e.m2gratuity = 999;
        };
        paygen().m1netreqd = two ? 0 : k.required;
        paygen().m1zwlnetreqd = two ? k.required : 0;
        paygen().m1usdnetreqd = k.usdrequired;
        grossup();
        const GrossUpResult& r = grossupresult();
        const PayEmployee& e = payemp();
        ASSERT_EQ(r.end, GrossUpResult::End::Tolerance) << k.mode;
        // The last round was worked on the basic found.
        const long double local = two ? r.zwgbasic : r.basic;
        EXPECT_DOUBLE_EQ(double(e.penbase), double(local)) << k.mode;
        EXPECT_DOUBLE_EQ(double(e.m2pensione), double(pcentOf(local, 7.5))) << k.mode;
        EXPECT_DOUBLE_EQ(double(e.pension2e), double(pcentOf(local, 5))) << k.mode;
        const long double paye = two && e.payesplit ? e.p2zregpaye : e.payeworking;
        const long double paid = local - paye - e.m2nssae - e.m2pensione - e.pension2e;
        EXPECT_EQ(std::llround(double(paid) * 100), std::llround(double(two ? r.computedzwgnet : r.computednet) * 100)) << k.mode;
        EXPECT_LE(std::fabs(double(paid) - k.required), k.tolerance) << k.mode << ": the run would pay " << double(paid);
    }
}

TEST_F(GrossUp, RoundWithoutItsStepsStops)
{
    setMode("N");
    grossupsteps().forecast = nullptr;
    paygen().m1netreqd = 100;
    EXPECT_THROW(grossup(), PayStepMissing);
}

TEST_F(GrossUp, TaxStepRunsTheSearchOnlyWhereItMay)
{
    installPayStep("grossup", [] { grossup(); });
    struct Case {
        const char* mode;
        const char* netoption;
        bool runs;
    } cases[] = {{"N", "Y", true}, {"C", "Y", false}, {"N", "N", false}};
    for (const Case& k : cases) {
        exec("update qvmaster set m1salary = 111, m1basicreqd = 0, m1numtries = 9 where m1comp = 'ABC'");
        setMode(k.mode);
        ctx().p7flag75 = k.netoption;
        paygen().m1netreqd = 2000;
        calculatetax();
        commit();
        EXPECT_EQ(master("m1numtries").toInt() != 9, k.runs) << k.mode << k.netoption;
        EXPECT_EQ(master("m1salary").toDouble() != 111, k.runs) << k.mode << k.netoption;
    }
}

} // namespace

namespace {

class GrossUpForecast : public GrossUp {};

// With the forecast of the remaining periods itself as the forecast step, each trial's taxable
// income is the trial's basic with the regular allowances less the NSSA worked on it, and the
// search meets the required net.
TEST_F(GrossUpForecast, TrialTaxableIncomeFollowsTheBasic)
{
    setMode("N");
    Context& c = ctx();
    c.c2period = 4;
    c.periodcurrency[4] = QStringLiteral("N");
    grossupsteps().statutory = [] { payemp().m2nssae = nssa(ctx().m1salary); };
    grossupsteps().forecast = [] { forecastremaining(); };
    paygen().pptsfordays = 1;
    PayEmployee& e = payemp();
    e.p5cashallow = 100;
    paygen().m1netreqd = 2000;
    grossup();
    const GrossUpResult& r = grossupresult();
    EXPECT_EQ(r.end, GrossUpResult::End::Tolerance);
    EXPECT_LE(std::fabs(double(r.computednet) - 2000), 1);
    EXPECT_DOUBLE_EQ(double(e.zwgbasic), double(r.basic));
    const long double taxable = r.basic + 100 - nssa(double(r.basic));
    EXPECT_DOUBLE_EQ(double(e.p2taxable), double(b10cents(taxable)));
    // The PAYE of the last trial is the band tax of that income with the 3 % AIDS levy.
    const long double tax = taxbands(taxable);
    EXPECT_NEAR(double(e.payeworking), double(tax + b10cents(tax * 3 / 100)), 0.01);
}

} // namespace
