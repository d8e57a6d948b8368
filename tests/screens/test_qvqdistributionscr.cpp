// The rules of the wage and age distribution returns as tables: the band edges of an income in
// each currency, the income of a period in the currency viewed, and the age bands.
#include "reports/ytd/wagedistribution.h"

#include <gtest/gtest.h>

namespace {

// A band includes its lower edge and excludes its upper one. US$ bands are 100 wide and the others
// 500,000 wide, numbered 0 to 10, with band 10 open at the top: 999.99 falls in band 9 and both
// 1,000 and 250,000 in band 10.
TEST(WageDistributionRule, BandEdges)
{
    struct Case {
        double amount;
        bool usd;
        int band;
    };
    const Case cases[] = {{0.01, true, 0},        {99.99, true, 0},       {100, true, 1},          {999.99, true, 9},
                          {1000, true, 10},       {250000, true, 10},     {499999.99, false, 0},   {500000, false, 1},
                          {4999999.99, false, 9}, {5000000, false, 10}};
    for (const Case& c : cases) EXPECT_EQ(qv::incomeBand(c.amount, c.usd), c.band) << c.amount;
    // The captions are checked at the ends only; they must follow the same currency choice as the
    // bands.
    EXPECT_EQ(qv::incomeBandCaptions(true).front(), "< $100");
    EXPECT_EQ(qv::incomeBandCaptions(true).back(), ">$1,000");
    EXPECT_EQ(qv::incomeBandCaptions(false).back(), ">$5,000,000");
}

// The income depends on the currency viewed, the company's letter, and the letter and rate of the
// period. With letters E and E the two parts, nst and rt, are joined at the rate; in the other
// cases with a rate the gross is taken as it stands.
TEST(WageDistributionRule, IncomeOfAPeriod)
{
    struct Case {
        const char* what;
        bool usd;
        const char* company;
        qv::PeriodCurrency p;
        double gross, nst, rt;
        // False when an amount needs converting and the rate is zero. A zero rate with nothing to
        // convert still succeeds.
        bool ok;
        double income;
    };
    const Case cases[] = {
        {"US$ company, US$ view", true, "A", {"E", 25}, 300, 1, 2, true, 300},
        {"ZIG company, ZIG view", false, "N", {"E", 25}, 300, 1, 2, true, 300},
        {"US$-only period", true, "E", {"A", 25}, 80, 70, 10, true, 80},
        {"two-currency period in US$", true, "E", {"E", 25}, 0, 60, 1000, true, 100},        // 60 + 1,000 / 25
        {"two-currency period in ZIG", false, "E", {"E", 25}, 0, 60, 1000, true, 2500},      // 1,000 + 60 x 25
        {"local-only period in ZIG", false, "E", {"N", 25}, 900, 0, 0, true, 900},
        {"rounded to cents", true, "E", {"E", 3}, 0, 0, 100, true, 33.33},
        {"no rate, amount to convert", true, "E", {"E", 0}, 0, 60, 1000, false, 0},
        {"no rate, nothing to convert", true, "E", {"E", 0}, 0, 60, 0, true, 60},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value no case expects, so a call that reports success without setting
        // the income is caught.
        double income = -1;
        EXPECT_EQ(qv::periodIncome(c.usd, QLatin1String(c.company), c.p, c.gross, c.nst, c.rt, income), c.ok) << c.what;
        if (c.ok) {
            // The tolerance is far below a cent, so 100 / 3 must really come back as 33.33 and not
            // 33.333.
            EXPECT_NEAR(income, c.income, 1e-9) << c.what;
        }
    }
}

// Ages under 15 share band 0, then each band spans five years up to band 10, which takes 60 and
// over. Age 55 gives (55 - 15) / 5 + 1 = 9.
TEST(AgeDistributionRule, AgeBands)
{
    const std::pair<int, int> cases[] = {{0, 0}, {14, 0}, {15, 1}, {19, 1}, {20, 2}, {24, 2}, {25, 3}, {55, 9}, {59, 9}, {60, 10}, {75, 10}};
    for (auto [age, band] : cases) EXPECT_EQ(qv::ageBand(age), band) << age;
    const QStringList c = qv::ageBandCaptions();
    // Asserted because the lines below index the list up to 10; there is one caption for each
    // band, 0 to 10.
    ASSERT_EQ(c.size(), 11);
    EXPECT_EQ(c[0], "< 15");
    EXPECT_EQ(c[1], "15-\n19");
    EXPECT_EQ(c[10], ">60");
}

} // namespace
