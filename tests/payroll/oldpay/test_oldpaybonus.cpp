// The tax-free bonus of the old pay run: the year's tax-free amount, the share of the limits the
// earlier periods used, the tax-free and taxable bonus of the year and the period, and the split of
// the tax-free amount between the currencies (with the divisions that find no bonus).
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/amounts.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace qv::oldpay;

namespace {

using paytest::centsOf;

// Each expected limit either matches the table passed to bonusLimitsOf or replaces it. The rows
// pin which happens: 2019 keeps all three table values, 2020 and 2021 replace the bonus and keep
// the limits, 2022 and 2023 replace all three, and 2025 keeps the bonus but replaces the limits.
TEST(OldPayBonus, YearLimits)
{
    struct Case {
        const char* what;
        int year, semester;
        // The rows fill these four strings by position, so two swapped values would still compile.
        // In the 2020 rows, the US$ amount of 320 appears in both semesters, while the local
        // amount changes from 5,000 to 25,000.
        const char *periodmode, *usdpaye, *payecurr, *usdyear;
        long double taxfree, limitlocal, limitusd;
    } cases[] = {
        {"2022 local PAYE", 2022, 1, "N", "N", "Z", "N", 500000, 7500000, 700},
        {"2023 local PAYE in a two-currency period", 2023, 2, "E", "Y", "Z", "N", 500000, 7500000, 700},
        {"2022 US$ PAYE", 2022, 1, "E", "Y", "U", "N", 700, 7500000, 700},
        {"2021", 2021, 1, "N", "N", "Z", "N", 100000, 11, 12},
        {"2020 first semester", 2020, 1, "N", "N", "Z", "N", 5000, 11, 12},
        {"2020 second semester", 2020, 2, "N", "N", "Z", "N", 25000, 11, 12},
        {"2020 US$ PAYE, a US$ period in the year", 2020, 2, "N", "Y", "Z", "Y", 320, 11, 12},
        {"2020 US$ PAYE, a US$-only period", 2020, 1, "A", "Y", "U", "N", 320, 11, 12},
        {"2019 keeps the table", 2019, 1, "N", "Y", "U", "Y", 1234, 11, 12},
        {"2025 keeps the table's bonus", 2025, 1, "E", "Y", "U", "N", 1234, 7500000, 700},
    };
    for (const Case& k : cases) {
        // The table values 1234, 11 and 12 differ from the amounts the function sets itself, so an
        // expected value shows at once whether it came from the table.
        const BonusLimits l = bonusLimitsOf(k.year, k.semester, k.periodmode, k.usdpaye, k.payecurr, k.usdyear, {1234, 11, 12});
        // centsOf gives hundredths, so 50 compares as 5000. The k.what label names the failing
        // row, since one loop runs them all.
        EXPECT_EQ(centsOf(l.taxfreebonus), centsOf(k.taxfree)) << k.what;
        EXPECT_EQ(centsOf(l.limitlocal), centsOf(k.limitlocal)) << k.what;
        EXPECT_EQ(centsOf(l.limitusd), centsOf(k.limitusd)) << k.what;
    }
}

TEST(OldPayBonus, TaxFreeAndTaxableBonus)
{
    // The expected values cover the earlier periods first (ytaxfree, ytbonus), then this period
    // (ctaxfree, ctbonus) and last the irregular part. With 300,000 earlier and 400,000 now
    // against 500,000, the earlier bonus is all free, 200,000 of the new one is free and 200,000
    // is taxable.
    struct Case {
        const char* what;
        TaxFreeInput in;
        long double ytaxfree, ytbonus, ctaxfree, ctbonus, irregular;
    };
    // The whole bonus is entered as marked, so a row that needs an unmarked part must reset marked
    // and unmarked itself and keep their sum equal to p2bonus.
    const auto local = [](long double yearlocal, long double bonus) {
        TaxFreeInput in;
        in.taxfreebonus = 500000;
        in.yearlocal = yearlocal;
        in.p2bonus = bonus;
        in.marked = bonus;
        return in;
    };
    // The earlier bonuses in the two currencies, 300 and 500, together pass the limit of 700, so
    // nothing of this period's 100 stays free.
    TaxFreeInput usdyear = local(300, 100);
    usdyear.taxfreebonus = 700;
    usdyear.yearusd = 500;
    usdyear.usdyear = "Y";
    usdyear.usdpaye = "Y";
    usdyear.payecurr = "U";
    usdyear.periodmode = "E";
    usdyear.usdpaid = true;
    // Copied once usdyear is fully set, so the period mode is the sole difference. The earlier 500
    // in US$ then drops out: 300 plus 100 stays under 700 and the whole 100 is free.
    TaxFreeInput usdonlyperiod = usdyear;
    usdonlyperiod.periodmode = "A";
    // Of the bonus of 500, 450 is free, which is 50 more than the marked 400. Taking that 50 off
    // the unmarked 100 leaves 50 as irregular.
    TaxFreeInput irregular = local(0, 500);
    irregular.taxfreebonus = 450;
    irregular.marked = 400;
    irregular.unmarked = 100;
    // The amounts already split by currency are added up here: 200 + 100 = 300 free earlier,
    // leaving 600 of the 900 paid as taxable. For the period, 80 + 30 = 110 is free and 40 of the
    // 150 is taxable.
    TaxFreeInput mixed;
    mixed.mixedyear = mixed.usdpaid = true;
    mixed.payecurr = "U";
    mixed.firstusd = 200;
    mixed.firstlocal = 100;
    mixed.yearusd = 500;
    mixed.yearlocal = 400;
    mixed.periodfreeusd = 80;
    mixed.periodusdmarked = 50;
    mixed.periodfreelocal = 30;
    mixed.periodlocalmarked = 40;
    mixed.p2bonus = 150;
    mixed.marked = 150;
    const Case cases[] = {
        {"2022 local: 600,000 with no earlier bonus", local(0, 600000), 0, 0, 500000, 100000, 0},
        {"earlier 300,000: 200,000 of this one free", local(300000, 400000), 300000, 0, 200000, 200000, 0},
        {"earlier bonus above the limit: nothing free", local(700000, 50000), 500000, 200000, 0, 50000, 0},
        {"a year below the limit", local(100, 50), 100, 0, 50, 0, 0},
        {"US$ PAYE with a US$ period: both currencies count", usdyear, 700, -200, 0, 100, 0},
        {"a US$-only period: the local bonus alone counts", usdonlyperiod, 300, 0, 100, 0, 0},
        {"the excess over the marked bonus comes off the irregular part", irregular, 0, 0, 450, 50, 50},
        {"mixed year, US$ PAYE, forecast", mixed, 300, 600, 110, 40, 0},
    };
    for (const Case& k : cases) {
        const TaxFreeBonuses b = taxFreeBonusesOf(k.in);
        EXPECT_EQ(centsOf(b.ytaxfree), centsOf(k.ytaxfree)) << k.what;
        EXPECT_EQ(centsOf(b.ytbonus), centsOf(k.ytbonus)) << k.what;
        EXPECT_EQ(centsOf(b.ctaxfree), centsOf(k.ctaxfree)) << k.what;
        EXPECT_EQ(centsOf(b.ctbonus), centsOf(k.ctbonus)) << k.what;
        EXPECT_EQ(centsOf(b.irregular), centsOf(k.irregular)) << k.what;
    }
    // These three results have no column in Case, so the mixed input is run again. In each
    // currency the free amount is capped by the marked bonus: 50 of the 80 in US$, with 30 over as
    // the remainder, and 30 of the 40 in local currency.
    const TaxFreeBonuses m = taxFreeBonusesOf(mixed);
    EXPECT_EQ(centsOf(m.secondusd), 5000);
    EXPECT_EQ(centsOf(m.secondlocal), 3000);
    EXPECT_EQ(centsOf(m.usdremainder), 3000);
}

TEST(OldPayBonus, CurrencySplit)
{
    struct Case {
        const char* what;
        CurrencySplitInput in;
        long double firstusd, firstlocal, periodfreeusd, periodfreelocal;
    };
    const auto make = [](long double local, long double usd, long double earlierlocal, long double earlierusd, const char* forecast,
                         int paysleft) {
        CurrencySplitInput in;
        in.periodlocal = local;
        in.periodusd = usd;
        in.earlierlocal = earlierlocal;
        in.earlierusd = earlierusd;
        in.taxfreebonus = 320;
        in.forecastyear = forecast;
        in.paysleft = paysleft;
        // 7 and 9 are markers. A row that expects them back shows that the function left the
        // period's free amounts as they came in.
        in.periodfreeusd = 7;
        in.periodfreelocal = 9;
        return in;
    };
    // The bonuses total 570, above 320. With 120 already free, 200 is left to divide. The US$
    // share 50 / 150 is cut to 0.3333, giving 66.66, and the local part takes the rest, 133.34, so
    // the two still add up to 200.
    CurrencySplitInput last = make(100, 50, 10, 20, "N", 5);
    last.earlierlocal = 400;
    last.ytaxfree = 120;
    // The earlier 400 is already above the limit and this period paid nothing, so the share would
    // be 0 / 0. The expected zeros and the kept 7 and 9 show that no division takes place.
    CurrencySplitInput nobonus = make(0, 0, 400, 0, "N", 5);
    // The total of 400 exceeds 320, and the US$ share is 100 / 400 = 0.25. The limit of 320 and
    // the period's ctaxfree of 320 both divide into 80 and 240.
    CurrencySplitInput forecast = make(300, 100, 0, 0, "Y", 3);
    forecast.ctaxfree = 320;
    // With one pay left the year is still divided, but the period's own amounts stay at 7 and 9.
    CurrencySplitInput onepay = forecast;
    onepay.paysleft = 1;
    const Case cases[] = {
        {"below the limit, forecast: the sums", make(100, 50, 10, 20, "Y", 5), 70, 110, 50, 100},
        {"below the limit, one pay left: the period's free bonus stays", make(100, 50, 10, 20, "Y", 1), 70, 110, 7, 9},
        {"below the limit, no forecast: the period's bonus", make(100, 50, 10, 20, "N", 5), 50, 100, 7, 9},
        {"above, no forecast: the rest by the period's US$ share 0.3333", last, 66.66L, 133.34L, 66.66L, 133.34L},
        {"above, no forecast, no bonus this period: no share", nobonus, 0, 0, 7, 9},
        {"above, forecast: the year's share, the period's by q", forecast, 80, 240, 80, 240},
        {"above, forecast, one pay left", onepay, 80, 240, 7, 9},
    };
    for (const Case& k : cases) {
        const CurrencySplit s = bonusCurrencySplitOf(k.in);
        EXPECT_EQ(centsOf(s.firstusd), centsOf(k.firstusd)) << k.what;
        EXPECT_EQ(centsOf(s.firstlocal), centsOf(k.firstlocal)) << k.what;
        EXPECT_EQ(centsOf(s.periodfreeusd), centsOf(k.periodfreeusd)) << k.what;
        EXPECT_EQ(centsOf(s.periodfreelocal), centsOf(k.periodfreelocal)) << k.what;
    }
}

TEST(OldPayBonus, PercentagesOfTheLimitsUsed)
{
    BonusPercentInput in;
    in.limitlocal = 7500000;
    in.limitusd = 700;
    in.payecurr = "U";
    in.yearlocal = 1500000;
    in.yearusd = 700;
    BonusPeriod p1;
    p1.mode = "N";
    p1.local = 1500000;
    p1.rate = 25;
    BonusPeriod fds;
    fds.mode = "E";
    fds.finalfds = "Y";
    fds.usd = 100;
    BonusPeriod p2;
    p2.mode = "E";
    p2.usd = 700;
    p2.rate = 25;
    // The order matters, because each period takes from what the ones before it left. p1 uses 20 %
    // of the local limit, so p2's 700, a full US$ limit by itself, is cut to the remaining 80 %,
    // or 560.
    in.periods = {p1, fds, p2};
    in.periodusd = 50;
    BonusPercentages b = bonusPercentagesOf(in);
    // Percentages go through centsOf as well, so 2000 here means 20.00 %.
    EXPECT_EQ(centsOf(b.usedusd), 2000) << "1,500,000 of 7,500,000";
    EXPECT_EQ(centsOf(b.companion), 2000);
    EXPECT_EQ(centsOf(b.convlocal), 6000000) << "1,500,000 at 25";
    EXPECT_EQ(centsOf(b.firstusd), 56000) << "80 % of 700 left; the final FDS period adds nothing";
    EXPECT_EQ(centsOf(b.usedlocal), 8000);
    EXPECT_EQ(centsOf(b.pcentxbonus), 8000);
    EXPECT_EQ(centsOf(b.left), 0);
    EXPECT_EQ(b.periodfreeusd, 0) << "nothing left for this period";

    // Two currencies in one period above the limit: divided by the US$ share.
    BonusPercentInput split = in;
    BonusPeriod both;
    both.mode = "E";
    both.local = 300;
    both.usd = 600;
    split.periods = {both};
    split.periodusd = 0;
    b = bonusPercentagesOf(split);
    // The share 600 / 900 is rounded to four decimals before it is multiplied, which gives 466.69
    // and not 466.67. The local side is the remainder, 700 - 466.69 = 233.31.
    EXPECT_EQ(centsOf(b.firstusd), 46669) << "700 x 0.6667";
    EXPECT_EQ(centsOf(b.firstlocal), 23331);

    // 0.05 % left: the next period adds nothing; this period takes 0.05 % of the limit.
    BonusPercentInput almost;
    almost.limitlocal = 1000;
    almost.payecurr = "Z";
    almost.yearlocal = 1000;
    BonusPeriod used;
    // 999.5 of 1,000 is 99.95 %, just short of the full limit. The next period's 300 is not added,
    // so firstlocal stays at 999.50, while this period still gets 0.50.
    used.local = 999.5L;
    BonusPeriod next;
    next.local = 300;
    almost.periods = {used, next};
    almost.periodlocal = 300;
    b = bonusPercentagesOf(almost);
    EXPECT_EQ(centsOf(b.firstlocal), 99950);
    EXPECT_EQ(centsOf(b.periodfreelocal), 50);

    // Local PAYE this period: the limit left, to four decimals.
    BonusPercentInput half = almost;
    half.periods = {next};
    b = bonusPercentagesOf(half);
    EXPECT_EQ(centsOf(b.firstlocal), 30000);
    EXPECT_EQ(centsOf(b.periodfreelocal), 30000) << "70 % of 1,000 left";
    // The free amount is the smaller of the bonus and the limit left: a bonus of 300 fits within
    // the 700, while 900 is cut to 700.
    half.periodlocal = 900;
    EXPECT_EQ(centsOf(bonusPercentagesOf(half).periodfreelocal), 70000);

    // A limit of 0: nothing tax-free, no division by it.
    BonusPercentInput nolimit = almost;
    nolimit.limitlocal = 0;
    b = bonusPercentagesOf(nolimit);
    // These zeros are compared exactly, without centsOf, so even a tiny leftover would fail.
    EXPECT_EQ(b.firstlocal, 0);
    EXPECT_EQ(b.usedusd, 0);
    EXPECT_EQ(b.periodfreelocal, 0);
    EXPECT_FALSE(std::isnan(double(b.left)));
}

} // namespace

namespace {

TEST(OldPayMedicalExpenses, CurrentAndYearToDate)
{
    struct Case {
        const char* what;
        // Each row's change to the common input. std::function lets lambdas of different types
        // share one column, and an empty lambda keeps the defaults.
        std::function<void(MedExpInput&)> change;
        MedExpRow row;
        // These nine amounts are filled by position. At the rate of 25, a US$ 40 expense gives a
        // zcmedexp of 1,000, and a local 1,000 under US$ PAYE gives a current of 40.
        long double cmedexp, ymedexp, zcmedexp, ucmedexp, current, ytd, yearlocal, yearusd, medexp;
    };
    const Case cases[] = {
        {"local PAYE, a local expense of the period", [](MedExpInput&) {}, {1000, 2025, 5, true}, 1000, 0, 1000, 0, 1000, 0, 0, 0, 1000},
        {"local PAYE, a US$ expense of the period at the rate", [](MedExpInput&) {}, {40, 2025, 5, false}, 40, 0, 1000, 0, 40, 0, 0, 0, 40},
        {"US$ PAYE, a local expense converted", [](MedExpInput& in) { in.usdpaye = true; }, {1000, 2025, 5, true}, 1000, 0, 1000, 0, 40,
         0, 0, 0, 40},
        {"US$ PAYE, a US$ expense", [](MedExpInput& in) { in.usdpaye = true; }, {40, 2025, 5, false}, 40, 0, 0, 40, 40, 0, 0, 0, 40},
        {"US$ PAYE in a US$-only period: a local expense as US$",
         [](MedExpInput& in) {
             // In a period of mode A the local 1,000 is taken as US$ without conversion, so
             // ucmedexp and current are both 1,000 instead of 40.
             in.usdpaye = true;
             in.periodmode = "A";
         },
         {1000, 2025, 5, true}, 1000, 0, 0, 1000, 1000, 0, 0, 0, 1000},
        {"the period's expense in the last period counts as year-to-date", [](MedExpInput& in) { in.paysleft = 1; },
         {1000, 2025, 5, true}, 1000, 1000, 0, 0, 0, 0, 1000, 0, 1000},
        {"a final FDS run: year-to-date too", [](MedExpInput& in) { in.finalfds = true; }, {40, 2025, 5, false}, 40, 40, 0, 0, 0, 0, 1000,
         0, 40},
        {"US$ PAYE, an earlier US$ period", [](MedExpInput& in) { in.usdpaye = true; }, {500, 2025, 2, true}, 0, 20, 0, 0, 0, 20, 20, 0, 20},
        {"an earlier US$-only period", [](MedExpInput&) {}, {30, 2025, 3, false}, 0, 30, 0, 0, 0, 30, 0, 30, 30},
        {"no forecast: earlier expenses do not count", [](MedExpInput& in) { in.forecast = false; }, {500, 2025, 2, true}, 0, 0, 0, 0, 0,
         0, 0, 0, 0},
        {"an earlier period of the other semester", [](MedExpInput& in) { in.semester = 2; }, {500, 2025, 1, true}, 0, 0, 0, 0, 0, 0, 0, 0,
         0},
        {"another year", [](MedExpInput&) {}, {500, 2024, 5, true}, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MedExpInput in;
        in.taxyear = 2025;
        in.period = 5;
        in.semester = 1;
        in.paysleft = 8;
        in.rate = 25;
        in.periodmode = "E";
        // Periods 2 and 3 each stand for one special case, a US$ period and one of mode A, so a
        // row picks its case by its period number.
        in.usdperiod = [](int p) { return p == 2; };
        in.modeof = [](int p) { return p == 3 ? QStringLiteral("A") : QStringLiteral("E"); };
        // Periods 1 to 6 belong to semester 1. A row of period 1 is therefore left out when the
        // run's semester is 2.
        in.semesterof = [](int p) { return p <= 6 ? 1 : 2; };
        // Runs after the defaults so that the row's settings win over them.
        k.change(in);
        in.rows = {k.row};
        const MedExpenses m = medicalExpensesOf(in);
        EXPECT_EQ(centsOf(m.cmedexp), centsOf(k.cmedexp));
        EXPECT_EQ(centsOf(m.ymedexp), centsOf(k.ymedexp));
        EXPECT_EQ(centsOf(m.zcmedexp), centsOf(k.zcmedexp));
        EXPECT_EQ(centsOf(m.ucmedexp), centsOf(k.ucmedexp));
        EXPECT_EQ(centsOf(m.current), centsOf(k.current));
        EXPECT_EQ(centsOf(m.ytd), centsOf(k.ytd));
        EXPECT_EQ(centsOf(m.yearlocal), centsOf(k.yearlocal));
        EXPECT_EQ(centsOf(m.yearusd), centsOf(k.yearusd));
        EXPECT_EQ(centsOf(m.medexp), centsOf(k.medexp));
    }
}

} // namespace
