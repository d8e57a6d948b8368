// The old pay generation's totals rules without a database: the numbering of the control-total code
// lines, the NEC councils met in a run, the payslip kind, and the basic pay worked back from a
// required net pay.
#include "payroll/oldpay/oldpaytotals.h"

#include <gtest/gtest.h>
#include <cmath>

using namespace qv::oldpay;

namespace {

using Totals = qv::oldpay::OldPayRun::CodeTotals;

void earning(Totals& t, int code, long double amount, int count, long double usd = 0, long double qty = 0)
{
    t.amount[size_t(code)] += amount;
    t.count[size_t(code)] += count;
    t.usd[size_t(code)] += usd;
    t.quantity[size_t(code)] += qty;
}
void deduction(Totals& t, int code, long double amount, int count, long double employer = 0, long double usd = 0, long double usdemployer = 0)
{
    t.amount[size_t(code)] += amount;
    t.count[size_t(code)] += count;
    t.employer[size_t(code)] += employer;
    t.usd[size_t(code)] += usd;
    t.usdemployer[size_t(code)] += usdemployer;
}

TEST(OldPayCodeLines, EachSideNumbersItsOwnCodesAndTheCountIsTheLongerSide)
{
    Totals a, d;
    earning(a, 0, 30000, 3, 0, 66);      // salary
    earning(a, 14, 2500, 1);             // housing
    deduction(d, 4, 1200, 1);            // a deduction-only code: no left line
    deduction(d, 91, 900, 3, 900);       // NSSA with the employer's share
    deduction(d, 100, 4000, 3);          // PAYE
    deduction(d, 96, 300, 1);            // short time: line 412
    const OldControlLines l = numberCodeLines(a, d, false);
    EXPECT_EQ(l.lines[1].acode, 0);
    EXPECT_EQ(l.lines[2].acode, 14);
    EXPECT_FALSE(l.lines[3].left) << "deduction codes take no left line";
    EXPECT_EQ(l.lines[1].dcode, 4);
    EXPECT_EQ(l.lines[2].dcode, 91);
    EXPECT_EQ(double(l.lines[2].dqty), 900.0) << "the employer's share is the second amount";
    EXPECT_EQ(l.lines[3].dcode, 100);
    EXPECT_EQ(l.count, 3) << "the longer side";
    EXPECT_EQ(l.lines[412].dcode, 96);
    EXPECT_EQ(double(l.lines[1].aqty), 66.0);
    EXPECT_EQ(double(l.lines[1].azwl), 0.0) << "mode N: no currency split";
}

TEST(OldPayCodeLines, CurrencySplitAndTheSpecialLines)
{
    Totals a, d;
    earning(a, 0, 1000, 1, 400);
    deduction(d, 91, 100, 1, 100, 40, 40);
    const OldControlLines l = numberCodeLines(a, d, true);
    EXPECT_EQ(double(l.lines[1].azwl), 600.0);
    EXPECT_EQ(double(l.lines[1].ausd), 400.0);
    EXPECT_EQ(double(l.lines[1].dzwl), 60.0);
    EXPECT_EQ(double(l.lines[1].czwl), 60.0);
    EXPECT_EQ(double(l.lines[1].cusd), 40.0);
    // A pay point without figures: no lines; 408 to 411 filled from their (zero) totals.
    const OldControlLines none = numberCodeLines(Totals{}, Totals{}, true);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.unwalked.empty());
}

TEST(OldPayCodeLines, CodesOutsideTheWalkAreListedNotDropped)
{
    Totals a, d;
    earning(a, 185, 50, 1);      // an other deduction's twin range
    deduction(d, 205, 30, 1);    // a split twin (code + 120)
    deduction(d, 403, 10, 1);
    earning(a, 20, 70, 1);
    const OldControlLines l = numberCodeLines(a, d, false);
    EXPECT_EQ((std::vector<int>{185, 205, 403}), l.unwalked);
    EXPECT_EQ(l.lines[1].acode, 20);
    EXPECT_EQ(l.count, 1);
}

TEST(OldPayNecCouncils, FourSlotsBesideTheCompanysOwn)
{
    std::array<QString, 4> places{};
    const QString own = QStringLiteral("N01");
    EXPECT_FALSE(placeNecCouncil(places, own, own));
    EXPECT_TRUE(places[0].isEmpty()) << "the company's own council takes no slot";
    for (const char* nec : {"N02", "N03", "N02", "N04", "N05"})
        EXPECT_FALSE(placeNecCouncil(places, own, QString::fromLatin1(nec)));
    EXPECT_EQ(places[3], QStringLiteral("N05"));
    EXPECT_TRUE(placeNecCouncil(places, own, QStringLiteral("N06"))) << "a fifth other council is told";
    EXPECT_EQ(places[3], QStringLiteral("N06")) << "and takes the fourth slot";
}

TEST(OldPayPayslipKind, ByLayoutLinesAndCurrency)
{
    struct Case {
        const char* layout;
        bool pcent, both, usdonly;
        int lines;
        double usdsal;
        const char* kind;
    } cases[] = {
        {"T", false, false, false, 9, 0, "B"},  {"T", false, false, false, 10, 0, "T"}, {"T", false, true, false, 12, 0, "B"},
        {"T", true, false, false, 12, 0, "B"},  {"P", false, false, false, 0, 0, "B"},  {"Y", false, false, false, 0, 0, "Y"},
        {"Y", false, false, false, 0, 50, "B"}, {"M", false, false, true, 0, 50, "M"},  {"X", false, false, false, 0, 0, "M"},
    };
    for (const Case& k : cases) {
        OldSlipKindInput in;
        in.p7flag68 = QString::fromLatin1(k.layout);
        in.pcentsplit = k.pcent;
        in.bothcurr = k.both;
        in.usdonly = k.usdonly;
        in.earningslines = k.lines;
        in.usdsalary = k.usdsal;
        EXPECT_EQ(oldPayslipKindOf(in), QString::fromLatin1(k.kind)) << k.layout << " lines " << k.lines;
    }
}

// A flat 20 % tax on the basic over 1,000 and 10 % NSSA: net = basic - 0.2 (basic - 1000) - 0.1 basic.
GrossUpTry flat(long double basic)
{
    const long double tax = basic > 1000 ? 0.2L * (basic - 1000) : 0;
    return {basic - tax - 0.1L * basic, basic};
}
long double rate20(long double) { return 20; }

TEST(OldPayGrossUp, OneCurrencyConvergesWithinTheTolerance)
{
    const GrossUpOne o = grossUpOneOf(2000, 1, flat, rate20);
    EXPECT_FALSE(o.guarded);
    EXPECT_NEAR(double(flat(o.basic).net), 2000.0, 1.0);
    EXPECT_GT(o.tries, 0);
    EXPECT_LE(o.tries, 41);
    // A required net the first try already meets: the basic is the net, no correction.
    const GrossUpOne first = grossUpOneOf(800, 100, flat, rate20);
    EXPECT_EQ(double(first.basic), 800.0);
    EXPECT_EQ(first.tries, 0);
}

TEST(OldPayGrossUp, EqualShortfallStopsAndFortyOneTriesAtMost)
{
    // A net that never moves: the second try's shortfall equals the first's.
    int calls = 0;
    const GrossUpOne stuck = grossUpOneOf(
        500, 0.001, [&calls](long double) { ++calls; return GrossUpTry{100, 0}; }, rate20);
    EXPECT_EQ(stuck.tries, 1);
    EXPECT_EQ(calls, 2);
    // A net that never settles: 41 tries, each corrected, then the basic stands as the last
    // correction left it.
    calls = 0;
    const GrossUpOne runaway = grossUpOneOf(
        500, 0.001, [&calls](long double) { ++calls; return GrossUpTry{(long double)(calls % 2 ? 0 : 1000) + calls, 0}; }, rate20);
    EXPECT_EQ(calls, 41);
    EXPECT_EQ(runaway.tries, 41);
}

TEST(OldPayGrossUp, GuardsAgainstAFactorOfNothingAndAMarketRateOfNothing)
{
    const GrossUpOne hundred = grossUpOneOf(2000, 1, flat, [](long double) { return (long double)100; });
    EXPECT_TRUE(hundred.guarded);
    EXPECT_EQ(double(hundred.basic), 2000.0) << "the basic of the last try";
    EXPECT_EQ(hundred.tries, 0);
    const GrossUpTwo norate = grossUpTwoOf(
        100, 5000, 2, 0, [](long double u, long double l) { return GrossUpTwoTry{u * 0.8L, l * 0.8L, l}; }, rate20);
    EXPECT_TRUE(norate.guarded);
    EXPECT_EQ(double(norate.usdbasic), 100.0);
    EXPECT_EQ(double(norate.localbasic), 5000.0);
}

TEST(OldPayGrossUp, TwoCurrenciesEachAgainstItsOwnNetWithTheLocalToleranceRaisedToFive)
{
    // 20 % off each side.
    const auto trial = [](long double u, long double l) { return GrossUpTwoTry{u * 0.8L, l * 0.8L, l}; };
    const GrossUpTwo o = grossUpTwoOf(100, 50000, 2, 25, trial, rate20);
    EXPECT_FALSE(o.guarded);
    EXPECT_NEAR(double(o.usdbasic * 0.8L), 100.0, 0.011);
    // The local side stops within 5, not within the 2 the setting holds, or on the stall test.
    EXPECT_LE(std::fabs(double(o.localbasic * 0.8L) - 50000.0), 5.0 + 0.0001 + 50000 * 0.2 * 0.2);
    EXPECT_EQ(double(o.basicinusd), std::round(double(o.localbasic) / 25 * 100) / 100 + double(o.usdbasic));
}

TEST(OldPayGrossUp, MarginalRateByTheFirstFiveLimits)
{
    const std::array<long double, 6> l{0, 100, 300, 1000, 2000, 3000};
    const std::array<long double, 7> r{0, 0, 20, 25, 30, 35, 40};
    EXPECT_EQ(double(marginalRateOf(50, l, r)), 15.0);
    EXPECT_EQ(double(marginalRateOf(100, l, r)), 20.0);
    EXPECT_EQ(double(marginalRateOf(999, l, r)), 25.0);
    EXPECT_EQ(double(marginalRateOf(1500, l, r)), 30.0);
    EXPECT_EQ(double(marginalRateOf(2500, l, r)), 35.0);
    EXPECT_EQ(double(marginalRateOf(3000, l, r)), 40.0);
}

} // namespace
