// The built-in PAYE band sets: every year, semester, currency and pay frequency loads the set the
// tables give, with its limits; the 2022 local sets are spread over weekly and fortnightly pay;
// a year without tables is refused and leaves nothing of an earlier load.
#include "codes/bandsets.h"
#include "codes/taxyears.h"

#include "common/context.h"
#include "support/fixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using qv::ctx;

// The upper limits rise, and the band after the last of them is open at the top. There are always
// eight rates, whatever the number of limits: S2015 has seven limits and an open eighth band, the
// other sets fewer.
struct Set {
    std::vector<double> uppers;
    std::vector<double> rates;   // bands 1-8
};

// Goes with five limits: band 6 at 40 per cent is the open one and bands 7 and 8 must be zero.
const std::vector<double> kStd{0, 20, 25, 30, 35, 40, 0, 0};
const std::vector<double> kR2015{0, 20, 25, 30, 35, 40, 45, 50};
// Used with six limits and with five. The rates beyond the open band are compared as well, so the
// repeated 45 matters.
const std::vector<double> kR2019{0, 20, 25, 30, 35, 40, 45, 45};

// The sets as the tables give them.
const Set S2015{{300, 1500, 3000, 5000, 10000, 15000, 20000}, kR2015};
const Set S2019_1{{350, 1500, 5000, 10000, 15000, 20000}, kR2019};
const Set S2019_2L{{700, 3000, 10000, 20000, 30000}, kR2019};
const Set USD21{{70, 300, 1000, 2000, 3000}, kStd};
const Set L2020_1{{2000, 7500, 15000, 30000, 50000}, kStd};
const Set L2020_2{{5000, 15000, 30000, 60000, 100000}, kStd};
const Set L2021{{10000, 30000, 60000, 120000, 250000}, kStd};
const Set USD22{{100, 300, 1000, 2000, 3000}, kStd};
const Set L2022_1{{25000, 60000, 120000, 240000, 500000}, kStd};
const Set L2022_2{{75000, 143000, 260000, 480000, 1000000}, kStd};
const Set USDW{{23.08, 69.23, 230.77, 461.54, 692.31}, kStd};
const Set USDF{{46.15, 138.46, 461.54, 923.08, 1384.62}, kStd};
// The thirds are cut, not rounded, to three decimals: two thirds of 100 is expected as 66.666.
// Limits are compared to within 1e-9, so rewriting it as 66.667 would fail.
const Set USDT{{66.666, 200, 666.666, 1333.666, 2000}, kStd};
const Set L2023_1M{{91666.666, 320000, 548000, 776000, 1000000}, kStd};
const Set L2023_1W{{21184.11, 73951.80, 126642.46, 179333.11, 231099.37}, kStd};
const Set L2023_1F{{42382.21, 147952.44, 253368.56, 358784.68, 462351.39}, kStd};
const Set L2023_1T{{63552.33, 221855.44, 379927.38, 537999.33, 693298.11}, kStd};
const Set L2023_2M{{500000, 1500000, 5000000, 10000000, 15000000}, kStd};
const Set L2023_2W{{114364.14, 343092.41, 1143641.35, 2287282.71, 3430924.06}, kStd};
const Set L2023_2F{{228728.27, 686184.81, 2287282.71, 4574565.42, 6861848.12}, kStd};
const Set L2023_2T{{343092.42, 1029277.23, 3430924.05, 6861848.13, 10292772.18}, kStd};
// The other three sets of this half-year follow from the monthly one over 52, 26 and 17 periods:
// 750000 * 12 / 52 = 173076.92, and 750000 * 12 / 17 = 529411.76.
const Set L2024_1M{{750000, 2250000, 7500000, 15000000, 22500000}, kStd};
const Set L2024_1W{{173076.92, 519230.77, 1730769.23, 3461538.46, 5192307.69}, kStd};
const Set L2024_1F{{346153.85, 1038461.54, 3461538.46, 6923076.92, 10384615.38}, kStd};
const Set L2024_1T{{529411.76, 1588235.29, 5294117.65, 10588235.29, 15882352.94}, kStd};
// These do not follow from the monthly set in that way: 1356 * 12 / 52 would be 312.92, not
// 310.65. The "T" limits are three times the weekly ones, 3 * 310.65 = 931.95.
const Set L2024_2M{{1356, 4068, 13560, 27120, 40680}, kStd};
const Set L2024_2W{{310.65, 931.94, 3106.47, 6212.95, 9319.42}, kStd};
const Set L2024_2F{{621.29, 1863.88, 6212.95, 12425.89, 18638.84}, kStd};
const Set L2024_2T{{931.95, 2795.82, 9319.41, 18638.85, 27958.26}, kStd};
// Here the monthly set over 52 weeks works again, 2800 * 12 / 52 = 646.15, and "T" is three such
// weeks, 1938.46.
const Set L2025M{{2800, 8400, 28000, 56000, 84000}, kStd};
const Set L2025W{{646.15, 1938.46, 6461.54, 12923.08, 19384.62}, kStd};
const Set L2025F{{1292.31, 3876.92, 12923.08, 25846.15, 38769.23}, kStd};
const Set L2025T{{1938.46, 5815.38, 19384.62, 38769.23, 58153.85}, kStd};

// Which set each case loads; the first matching row counts. Semester 0: either; currencies and
// frequencies: the letters that match.
struct Choice {
    // Both years are included in the span.
    int fromYear, toYear, semester;
    const char* currencies;
    const char* frequencies;
    const Set* set;
};
// Together the rows must cover all years from 2015 to 2026 in both semesters, both currencies and
// the four frequencies. A combination left out stops the first test at its null check.
const Choice kChoices[] = {
    {2015, 2018, 0, "UZ", "MWFT", &S2015},
    {2019, 2019, 1, "UZ", "MWFT", &S2019_1},
    {2019, 2019, 2, "U", "MWFT", &USD21},
    {2019, 2019, 2, "Z", "MWFT", &S2019_2L},
    {2020, 2021, 0, "U", "MWFT", &USD21},
    {2020, 2020, 1, "Z", "MWFT", &L2020_1},
    {2020, 2020, 2, "Z", "MWFT", &L2020_2},
    {2021, 2021, 0, "Z", "MWFT", &L2021},
    {2022, 2022, 0, "U", "MWFT", &USD22},
    {2022, 2022, 1, "Z", "MWFT", &L2022_1},   // currency mode "N": never converted
    {2022, 2022, 2, "Z", "MWFT", &L2022_2},
    {2023, 2026, 0, "U", "M", &USD22},
    {2023, 2026, 0, "U", "W", &USDW},
    {2023, 2026, 0, "U", "F", &USDF},
    {2023, 2026, 0, "U", "T", &USDT},
    {2023, 2023, 1, "Z", "M", &L2023_1M},
    {2023, 2023, 1, "Z", "W", &L2023_1W},
    {2023, 2023, 1, "Z", "F", &L2023_1F},
    {2023, 2023, 1, "Z", "T", &L2023_1T},
    {2023, 2023, 2, "Z", "M", &L2023_2M},
    {2023, 2023, 2, "Z", "W", &L2023_2W},
    {2023, 2023, 2, "Z", "F", &L2023_2F},
    {2023, 2023, 2, "Z", "T", &L2023_2T},
    {2024, 2024, 1, "Z", "M", &L2024_1M},
    {2024, 2024, 1, "Z", "W", &L2024_1W},
    {2024, 2024, 1, "Z", "F", &L2024_1F},
    {2024, 2024, 1, "Z", "T", &L2024_1T},
    {2024, 2024, 2, "Z", "M", &L2024_2M},
    {2024, 2024, 2, "Z", "W", &L2024_2W},
    {2024, 2024, 2, "Z", "F", &L2024_2F},
    {2024, 2024, 2, "Z", "T", &L2024_2T},
    // The 2026 budget changed no band: 2026 loads the 2025 sets.
    {2025, 2026, 0, "Z", "M", &L2025M},
    {2025, 2026, 0, "Z", "W", &L2025W},
    {2025, 2026, 0, "Z", "F", &L2025F},
    {2025, 2026, 0, "Z", "T", &L2025T},
};

// For 2019, semester 2, "Z" and "W" the semester 1 row and the "U" row are passed over and
// S2019_2L is returned. The pointer is to one of the constants above, or null when no row matches.
const Set* expectedSet(int year, int semester, QChar currency, QChar frequency)
{
    for (const Choice& c : kChoices) {
        if (year < c.fromYear || year > c.toYear || (c.semester != 0 && c.semester != semester))
            continue;
        if (QString::fromLatin1(c.currencies).contains(currency) && QString::fromLatin1(c.frequencies).contains(frequency))
            return c.set;
    }
    return nullptr;
}

// To the cent as the program rounds: the amount in cents less 0.01, to the nearest whole number
// (an exact half cent goes down).
double cents(double v) { return std::round(v * 100 - 0.01) / 100; }

// A company context for one load.
void prepare(int year, int semester, const QString& currency, const QString& paid, const QString& periodmode = QStringLiteral("N"))
{
    // The context is shared by all these tests, so what the load reads is set afresh each time.
    // This puts back the defaults for the mode and the two 2022 switches, which is why tests that
    // want other values set them after this call.
    qv::Context& c = ctx();
    c.viewyear = year;
    c.c2taxyear = year;
    c.semester = semester;
    c.taxcurrency = currency;
    c.c2paid = paid;
    c.c2paydate = QStringLiteral("15/05/%1").arg(year);
    c.periodmode = periodmode;
    c.q1flag41 = QStringLiteral("N");
    // Worked out from the year, inclusive at both ends; together with the mode it decides whether
    // the 2022 local sets are spread.
    c.yr2022to2024 = year >= 2022 && year <= 2024;
    c.zwgonly = true;
}

// Works out the expected width and full-band tax from the limits and compares all eight bands. For
// band 2 of S2015 the width is 1500 - 300 = 1200, and 20 per cent of it is 240.
void expectBands(const Set& s, const std::string& what)
{
    const qv::Context& c = ctx();
    double below = 0;
    for (int b = 1; b <= 8; ++b) {
        SCOPED_TRACE(what + " band " + std::to_string(b));
        const double rate = s.rates[size_t(b - 1)];
        EXPECT_DOUBLE_EQ(c.bandrate[size_t(b)], rate);
        // The open band and those above it have no limit, and are expected with upper limit, width
        // and tax of 0; only their rate may differ from 0.
        const bool listed = b <= int(s.uppers.size());
        const double upper = listed ? s.uppers[size_t(b - 1)] : 0;
        const double width = listed ? upper - below : 0;
        EXPECT_NEAR(c.bandupper[size_t(b)], upper, 1e-9);
        EXPECT_NEAR(c.bandwidth[size_t(b)], width, 1e-6);
        // The tolerance is far below a cent, so the direction of rounding counts. Band 3 of USDW
        // is 161.54 wide at 25 per cent, 40.385, and must come out as 40.38.
        EXPECT_NEAR(c.bandtax[size_t(b)], cents(width * rate / 100), 1e-6);
        below = upper;
    }
}

TEST(BandSets, EveryYearSemesterCurrencyAndFrequencyLoadsItsSet)
{
    const QString frequencies = QStringLiteral("MWFT");
    int checked = 0;
    for (int year = 2015; year <= 2026; ++year) {
        for (int semester = 1; semester <= 2; ++semester) {
            for (QChar currency : {QChar('U'), QChar('Z')}) {
                for (QChar frequency : frequencies) {
                    const std::string what = std::to_string(year) + " semester " + std::to_string(semester) + " " +
                                             char(currency.toLatin1()) + " " + char(frequency.toLatin1());
                    const Set* s = expectedSet(year, semester, currency, frequency);
                    // Stops before the pointer is used, and shows a combination missing from
                    // kChoices.
                    ASSERT_NE(s, nullptr) << what;
                    // The loads follow one another on the same context, so figures that a load
                    // failed to replace would show up in a later case.
                    prepare(year, semester, QString(currency), QString(frequency));
                    ASSERT_TRUE(qv::a07thistaxyear()) << what;
                    // The load must also record the pay frequency it was made for.
                    EXPECT_EQ(ctx().taxpaid, QString(frequency)) << what;
                    expectBands(*s, what);
                    ++checked;
                }
            }
        }
    }
    // 192 cases: a loop that ran short would otherwise pass unnoticed.
    EXPECT_EQ(checked, 12 * 2 * 2 * 4);
}

TEST(BandSets, FullBandTaxesLowerLimitsAndCumulativeTax)
{
    prepare(2017, 1, QStringLiteral("U"), QStringLiteral("M"));
    ASSERT_TRUE(qv::a07thistaxyear());
    // Lower limits and cumulative tax are derived from the loaded bands in a second step, so this
    // must come after the load.
    qv::deriveBandDisplay();
    const qv::Context& c = ctx();
    // Band 5 runs from 5000 to 10000 at 35 per cent, which gives 1750. The open eighth band has no
    // full tax.
    const double taxes[] = {0, 240, 375, 600, 1750, 2000, 2250, 0};
    // A band starts one above the upper limit before it, and the first one starts at 1.
    const double lowers[] = {1, 301, 1501, 3001, 5001, 10001, 15001, 20001};
    // A running total of the taxes above: 240 + 375 = 615. The eighth band adds nothing and
    // repeats 7215.
    const double cumulative[] = {0, 240, 615, 1215, 2965, 4965, 7215, 7215};
    for (int b = 1; b <= 8; ++b) {
        EXPECT_DOUBLE_EQ(c.bandtax[size_t(b)], taxes[b - 1]) << b;
        EXPECT_DOUBLE_EQ(c.bandlower[size_t(b)], lowers[b - 1]) << b;
        EXPECT_DOUBLE_EQ(c.bandcumtax[size_t(b)], cumulative[b - 1]) << b;
    }
    EXPECT_DOUBLE_EQ(c.bandrate[8], 50);   // the eighth band, above 20,000
}

// A fewer-band set loaded over a longer one leaves nothing of it above its open top band.
TEST(BandSets, ShorterSetClearsTheBandsAboveIt)
{
    // The 2015 set has seven limits and rates up to band 8; the set loaded over it has five limits
    // and rates up to band 6, so there is something to clear.
    prepare(2015, 1, QStringLiteral("Z"), QStringLiteral("M"));
    ASSERT_TRUE(qv::a07thistaxyear());
    prepare(2020, 2, QStringLiteral("Z"), QStringLiteral("M"));
    qv::a479new2020();   // directly, as the Tax Tables screen does
    expectBands(L2020_2, "2020/2 over 2015");
}

// Limits: -1 marks a limit that the load leaves as it was.
struct LimitCase {
    // The first four fields are the load's input; companyYear goes to c2taxyear, which may differ
    // from the year being loaded. The figures after it are in the order in which the test compares
    // them.
    int year, semester;
    const char* currency;
    const char* paid;
    int companyYear;
    double bonus, bonus2, bonus3, sever, maxsever, pension, nssa, credit;
};
// The two rows for 2024, semester 2, differ only in the company's year: 2024 gives a maximum
// pension of 3000 and 2021 gives 240000, so that limit does not depend on the loaded year alone.
const LimitCase kLimits[] = {
    {2016, 1, "U", "M", 2016, 1000, 1000, -1, 10000, 60000, 5400, 700, 75},
    {2019, 1, "U", "M", 2019, 1000, 1000, -1, 10000, 60000, 5400, 700, 75},
    {2019, 2, "U", "M", 2019, 700, 7500000, 700, 3200, 15100, 240000, -1, 75},
    {2019, 2, "Z", "M", 2019, 1000, 1000, -1, 10000, 60000, 5400, 700, 75},
    {2020, 1, "U", "M", 2020, 700, 7500000, 700, 3200, 15100, 240000, -1, 75},
    {2020, 1, "Z", "M", 2020, 5000, 5000, -1, 80000, 480000, 43200, 700, 750},
    {2020, 2, "Z", "M", 2020, 25000, 5000, 320, 80000, 480000, 43200, 5000, 750},
    {2021, 1, "Z", "M", 2021, 100000, 100000, 700, 800000, 3600000, 240000, 5000, 6000},
    {2022, 1, "U", "W", 2022, 700, 7500000, 700, 10000, 37500, 3000, -1, 75},
    // The 2022 local sets carry their own maximum pension, not the one of an earlier load.
    {2022, 1, "Z", "M", 2022, 7500000, 7500000, 700, 1300000, 4875000, 240000, -1, 9750},
    {2022, 2, "Z", "W", 2022, 7500000, 7500000, 700, 1300000, 4875000, 240000, -1, 9750},
    {2023, 1, "U", "T", 2023, 700, 7500000, 700, 10000, 37500, 3000, -1, 75},
    {2023, 1, "Z", "M", 2023, 7500000, 7500000, 700, 1300000, 4875000, 390000, -1, 37500},
    {2023, 1, "Z", "W", 2023, 7500000, 7500000, 700, 1300000, 4875000, 1500000, -1, 37500},
    {2023, 2, "Z", "M", 2023, 7500000, 7500000, 700, 1300000, 4875000, 1500000, -1, 37500},
    {2024, 1, "Z", "M", 2024, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
    {2024, 2, "Z", "F", 2024, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
    {2024, 2, "Z", "F", 2021, 700, 7500000, 700, 3200, 15100, 240000, -1, 75},
    {2025, 1, "Z", "T", 2025, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
    {2025, 2, "U", "M", 2025, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
    // 2026 keeps the limits of 2025.
    {2026, 1, "Z", "W", 2026, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
    {2026, 1, "U", "F", 2026, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
    {2026, 2, "Z", "M", 2026, 700, 7500000, 700, 3200, 15100, 3000, -1, 75},
};

TEST(BandSets, LimitsOfEachSet)
{
    for (const LimitCase& l : kLimits) {
        const std::string what = std::to_string(l.year) + "/" + std::to_string(l.semester) + " " + l.currency + " " + l.paid;
        prepare(l.year, l.semester, QString::fromLatin1(l.currency), QString::fromLatin1(l.paid));
        qv::Context& c = ctx();
        // Comes after prepare, which sets both years alike.
        c.c2taxyear = l.companyYear;
        // No limit in the table is negative, so a -1 still there after the load means that the
        // load did not write that limit. Without this, figures of the case before could pass for
        // freshly loaded ones.
        c.taxfreebonus = c.bonuslimit2 = c.bonuslimit3 = c.taxfreesever = c.maxsever = -1;
        c.maxpension = c.maxnssa = c.taxcredit = c.splitcredit = -1;
        c.agecredit = c.blindcredit = c.disabledcredit = -1;
        ASSERT_TRUE(qv::a07thistaxyear()) << what;
        EXPECT_DOUBLE_EQ(c.taxfreebonus, l.bonus) << what;
        EXPECT_DOUBLE_EQ(c.bonuslimit2, l.bonus2) << what;
        EXPECT_DOUBLE_EQ(c.bonuslimit3, l.bonus3) << what;
        EXPECT_DOUBLE_EQ(c.taxfreesever, l.sever) << what;
        EXPECT_DOUBLE_EQ(c.maxsever, l.maxsever) << what;
        EXPECT_DOUBLE_EQ(c.maxpension, l.pension) << what;
        EXPECT_DOUBLE_EQ(c.maxnssa, l.nssa) << what;
        EXPECT_DOUBLE_EQ(c.taxcredit, l.credit) << what;
        // A load gives all the credits one amount, so a single column of the table serves for five
        // fields.
        for (double credit : {c.splitcredit, c.agecredit, c.blindcredit, c.disabledcredit})
            EXPECT_DOUBLE_EQ(credit, l.credit) << what;
    }
}

// 2022 local pay after a US$ load: the maximum pension is the local one, not the US$ 3,000.
TEST(BandSets, Local2022PensionDoesNotCarryAnEarlierLoad)
{
    prepare(2022, 1, QStringLiteral("U"), QStringLiteral("M"));
    ASSERT_TRUE(qv::a07thistaxyear());
    // Makes sure that the US$ figure is really there to be carried over; without it the last check
    // would prove little.
    EXPECT_DOUBLE_EQ(ctx().maxpension, 3000);
    // Only the currency changes between the two loads.
    ctx().taxcurrency = QStringLiteral("Z");
    ASSERT_TRUE(qv::a07thistaxyear());
    // kLimits expects 240000 for the same set.
    EXPECT_DOUBLE_EQ(ctx().maxpension, qv::bandsets::kMaxPension2022Local);
}

TEST(BandSets, Local2021OnTheUsdSetWhenTheSettingSaysSo)
{
    prepare(2021, 1, QStringLiteral("Z"), QStringLiteral("M"));
    // Set after prepare, which puts it to "N".
    ctx().q1flag41 = QStringLiteral("Y");
    ASSERT_TRUE(qv::a07thistaxyear());
    expectBands(USD21, "2021 local on US$");
    // The credit comes from the US$ set too; the local 2021 set has 6000.
    EXPECT_DOUBLE_EQ(ctx().taxcredit, 75);
}

// The 2022 local sets for weekly and fortnightly pay, spread over the pay periods of the span.
struct Conversion {
    // A limit is spread by multiplying it by the months and dividing it by the pay periods: in
    // semester 1 the weekly first limit is 25000 * 7 / 30 = 5833.33.
    int semester;
    const char* paid;
    const char* periodmode;
    bool yr2022to2024, zwgonly;
    // What the load must leave in yearmonths and yearperiods.
    int months, periods;
    std::vector<double> uppers;
};
// The rows change one condition at a time. Only weekly and fortnightly pay is spread, in modes "E"
// and "B" and with yr2022to2024 set. In semester 2, turning zwgonly off takes the span from 5
// months and 22 weeks to 7 and 30, so 75000 gives 17500 and not 17045.45.
const Conversion kConversions[] = {
    {1, "W", "E", true, true, 7, 30, {5833.33, 14000, 28000, 56000, 116666.67}},
    {1, "W", "N", true, true, 7, 30, {25000, 60000, 120000, 240000, 500000}},
    {1, "W", "A", true, true, 7, 30, {25000, 60000, 120000, 240000, 500000}},
    {1, "W", "E", false, true, 7, 30, {25000, 60000, 120000, 240000, 500000}},
    {1, "T", "E", true, true, 7, 10, {25000, 60000, 120000, 240000, 500000}},
    {1, "M", "E", true, true, 7, 7, {25000, 60000, 120000, 240000, 500000}},
    {1, "F", "B", true, true, 7, 15, {11666.67, 28000, 56000, 112000, 233333.33}},
    {2, "W", "E", true, true, 5, 22, {17045.45, 32500, 59090.91, 109090.91, 227272.73}},
    {2, "W", "E", true, false, 7, 30, {17500, 33366.67, 60666.67, 112000, 233333.33}},
    {2, "F", "E", true, true, 5, 11, {34090.91, 65000, 118181.82, 218181.82, 454545.45}},
    {2, "T", "E", true, true, 5, 7, {75000, 143000, 260000, 480000, 1000000}},
};

TEST(BandSets, Local2022SpreadOverWeeklyAndFortnightlyPay)
{
    for (const Conversion& v : kConversions) {
        const std::string what = std::string("semester ") + std::to_string(v.semester) + " " + v.paid + " mode " + v.periodmode;
        prepare(2022, v.semester, QStringLiteral("Z"), QString::fromLatin1(v.paid), QString::fromLatin1(v.periodmode));
        // Both switches are set after prepare, which would turn them on for 2022.
        ctx().yr2022to2024 = v.yr2022to2024;
        ctx().zwgonly = v.zwgonly;
        ASSERT_TRUE(qv::a07thistaxyear()) << what;
        // The span is worked out even where the limits stay whole, so it is checked in all rows.
        EXPECT_EQ(ctx().yearmonths, v.months) << what;
        EXPECT_EQ(ctx().yearperiods, v.periods) << what;
        // The rates are not spread; the widths and taxes are expected to follow from the new
        // limits.
        expectBands(Set{v.uppers, kStd}, what);
    }
}

TEST(BandSets, YearsBeforeTheTablesAreRefused)
{
    EXPECT_EQ(qv::firstTaxTableYear(), 2015);
    EXPECT_EQ(qv::lastTaxTableYear(), 2026);
    // 2014 is the last year before the tables begin, and 2009 lies well before them.
    for (int year : {2009, 2014}) {
        SCOPED_TRACE(year);
        // An earlier load leaves bands, rates and limits behind...
        prepare(2023, 1, QStringLiteral("Z"), QStringLiteral("M"));
        ASSERT_TRUE(qv::a07thistaxyear());
        qv::deriveBandDisplay();
        // Shows that there is something to clear, so that the zeros below mean the refusal cleared
        // it.
        ASSERT_GT(ctx().maxpension, 0);
        // ...none of which a year without tables may use.
        prepare(year, 1, QStringLiteral("Z"), QStringLiteral("M"));
        EXPECT_FALSE(qv::hasTaxTables(year));
        EXPECT_FALSE(qv::a07thistaxyear());
        // The year stands in the text twice, and one arg call fills both places.
        const QString message = QStringLiteral("There are no built-in PAYE tax tables for the tax year %1 (this version "
                                               "has 2015 to 2026, and later years use the 2026 tables): PAYE "
                                               "cannot be worked out for %1")
                                    .arg(year);
        // The load only leaves its message in the context; showing it is the task of
        // loadTaxYearOrTell below.
        EXPECT_EQ(ctx().msgtext, message);
        const qv::Context& c = ctx();
        // These four tables are checked past the eight bands, up to slot 11; the rates and
        // cumulative taxes below only up to 8.
        for (int b = 1; b <= 11; ++b) {
            EXPECT_EQ(c.bandupper[size_t(b)], 0) << b;
            EXPECT_EQ(c.bandwidth[size_t(b)], 0) << b;
            EXPECT_EQ(c.bandtax[size_t(b)], 0) << b;
            EXPECT_EQ(c.bandlower[size_t(b)], 0) << b;
        }
        for (int b = 1; b <= 8; ++b) {
            EXPECT_EQ(c.bandrate[size_t(b)], 0) << b;
            EXPECT_EQ(c.bandcumtax[size_t(b)], 0) << b;
        }
        // Unlike a normal load, which may leave some limits as they were, a refusal must set all
        // twelve to 0.
        for (double limit : {c.taxfreebonus, c.bonuslimit2, c.bonuslimit3, c.taxfreesever, c.maxsever, c.maxpension,
                             c.maxnssa, c.taxcredit, c.splitcredit, c.agecredit, c.blindcredit, c.disabledcredit})
            EXPECT_EQ(limit, 0);

        // Where the tables are first needed the operator is told, and the caller stops.
        qvtest::ScriptedDialogsGuard dialogs;
        EXPECT_FALSE(qv::loadTaxYearOrTell());
        // The list must hold exactly this one message. The guard is made anew for each year, so
        // the message of the year before is not in it.
        EXPECT_EQ(dialogs->texts(qv::ScriptedDialogs::Kind::Error), QStringList{message});
    }
}

// Everything a load writes: bands, rates, limits and credits.
std::vector<double> loadedFigures()
{
    // Gives 44 figures in a fixed order, four for each of eight bands and then twelve limits, so
    // two loads can be compared as whole vectors. The figures that deriveBandDisplay works out are
    // not among them.
    const qv::Context& c = ctx();
    std::vector<double> all;
    for (int b = 1; b <= 8; ++b)
        for (double v : {c.bandupper[size_t(b)], c.bandwidth[size_t(b)], c.bandtax[size_t(b)], c.bandrate[size_t(b)]})
            all.push_back(v);
    for (double v : {c.taxfreebonus, c.bonuslimit2, c.bonuslimit3, c.taxfreesever, c.maxsever, c.maxpension, c.maxnssa,
                     c.taxcredit, c.splitcredit, c.agecredit, c.blindcredit, c.disabledcredit})
        all.push_back(v);
    return all;
}

// The table of years: before 2015 none; 2015 to 2026 their own; a later year the 2026 tables,
// loaded for every currency and frequency exactly as 2026's, with viewyear left on the year.
TEST(BandSets, TableOfYearsCarriesTheLastBuiltInYearForward)
{
    // Own and carried years both count as having tables, but only an own year has built-in ones.
    enum class Has { None, Own, Carried };
    struct Row {
        int year;
        Has has;
        int tables;
    };
    // 2014 and 2027 are the years next to the built-in span on either side; the built-in years are
    // added in the loop.
    std::vector<Row> rows = {{2014, Has::None, 0}, {2027, Has::Carried, 2026}, {2030, Has::Carried, 2026},
                             {2099, Has::Carried, 2026}};
    for (int year = 2015; year <= 2026; ++year)
        rows.push_back({year, Has::Own, year});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.year);
        EXPECT_EQ(qv::hasTaxTables(r.year), r.has != Has::None);
        EXPECT_EQ(qv::hasBuiltInTaxTables(r.year), r.has == Has::Own);
        EXPECT_EQ(qv::taxTablesCarriedForward(r.year), r.has == Has::Carried);
        EXPECT_EQ(qv::taxTableYearOf(r.year), r.tables);
        // The comparison of loads is only for carried years; the others are done once the four
        // answers above are checked.
        if (r.has != Has::Carried)
            continue;
        EXPECT_EQ(qv::carriedForwardNote(r.year),
                  QStringLiteral("This version has no PAYE tax tables of its own for the tax year %1: the 2026 tables "
                                 "are carried forward and used for %1")
                      .arg(r.year));
        for (const char* currency : {"U", "Z"})
            for (const char* paid : {"W", "F", "T", "M"}) {
                SCOPED_TRACE(std::string(currency) + paid);
                // Each load follows one of 2015, so that the limits a set leaves unchanged are alike
                // and nothing of 2026's load is simply left standing.
                prepare(2015, 1, QString::fromLatin1(currency), QString::fromLatin1(paid));
                ASSERT_TRUE(qv::a07thistaxyear());
                const std::vector<double> of2015 = loadedFigures();
                prepare(2026, 1, QString::fromLatin1(currency), QString::fromLatin1(paid));
                ASSERT_TRUE(qv::a07thistaxyear());
                const std::vector<double> of2026 = loadedFigures();
                // If the two years gave the same figures, a later load that did nothing would also
                // pass, so the test stops here in that case.
                ASSERT_NE(of2015, of2026);
                prepare(2015, 1, QString::fromLatin1(currency), QString::fromLatin1(paid));
                ASSERT_TRUE(qv::a07thistaxyear());
                prepare(r.year, 1, QString::fromLatin1(currency), QString::fromLatin1(paid));
                ctx().c2taxyear = r.year;
                EXPECT_TRUE(qv::a07thistaxyear());
                // The load uses the 2026 tables, but the context must still say which year was
                // asked for.
                EXPECT_EQ(ctx().viewyear, r.year);
                // The figures are compared exactly, without a tolerance, since both loads should
                // go through the same tables and arithmetic.
                EXPECT_EQ(loadedFigures(), of2026);
                // The screen's direct load gives the same.
                prepare(2015, 1, QString::fromLatin1(currency), QString::fromLatin1(paid));
                ASSERT_TRUE(qv::a07thistaxyear());
                // The steps before this went back to 2015, so the figures of the carried load just
                // checked cannot stand in for this one's.
                prepare(r.year, 1, QString::fromLatin1(currency), QString::fromLatin1(paid));
                EXPECT_TRUE(qv::loadYearRoutine(r.year));
                EXPECT_EQ(ctx().viewyear, r.year);
                EXPECT_EQ(loadedFigures(), of2026);
            }
    }
}

TEST(BandSets, SplitCreditsCopiesTheCreditOnly)
{
    qv::Context& c = ctx();
    // 12 is a mark unlike the credit being copied, so a write to any of these three would show. A
    // full load sets them to the tax credit as well, but this routine alone must not.
    c.agecredit = c.blindcredit = c.disabledcredit = 12;
    c.taxcredit = 37500;
    qv::a64splitcredits();
    EXPECT_DOUBLE_EQ(c.splitcredit, 37500);
    EXPECT_DOUBLE_EQ(c.agecredit, 12);
    EXPECT_DOUBLE_EQ(c.blindcredit, 12);
    EXPECT_DOUBLE_EQ(c.disabledcredit, 12);
}

} // namespace
