// The band figures of every built-in PAYE set and the limits that go with them.
#include "codes/bandsets.h"

namespace qv {

namespace {

// The open top band takes the rate just after the last limit's. With five limits that is the sixth
// entry, 40, and the two closing zeros are only filler for the fixed-size array.
constexpr std::array<double, 8> kStandardRates{0, 20, 25, 30, 35, 40, 0, 0};
constexpr std::array<double, 8> kRates2015{0, 20, 25, 30, 35, 40, 45, 50};
// Shared by two sets of different length. Six limits reach the 45 in the seventh entry above
// 20,000, while the five limits of semester 2 stop at 40 above 30,000.
constexpr std::array<double, 8> kRates2019{0, 20, 25, 30, 35, 40, 45, 45};

// The local sets from 2023: one row per span of years and semester, one set per frequency. A
// budget that leaves the bands as they were extends the span of the row in force.
struct LocalRow {
    // Both years are inclusive.
    int firstyear, lastyear;
    int semester;      // 0: the year's only set
    BandSet monthly, weekly, fortnightly, triweekly;
};

// Searched from the top and the first match wins, so spans of the same semester must not overlap.
// The shorter periods do not all follow one formula: 2024 semester 1 turns 750,000 a month into
// 529,411.76 triweekly (twelve months over 17), while 2025 turns 2,800 into 1,938.46 (three weeks
// out of 52). Enter each frequency's figures separately rather than deriving them from the monthly
// set.
const LocalRow kLocalFrom2023[] = {
    {2023, 2023, 1,
     {"2023 semester 1 local monthly", 5, {91666.666, 320000, 548000, 776000, 1000000}, kStandardRates},
     {"2023 semester 1 local weekly", 5, {21184.11, 73951.80, 126642.46, 179333.11, 231099.37}, kStandardRates},
     {"2023 semester 1 local fortnightly", 5, {42382.21, 147952.44, 253368.56, 358784.68, 462351.39}, kStandardRates},
     {"2023 semester 1 local triweekly", 5, {63552.33, 221855.44, 379927.38, 537999.33, 693298.11}, kStandardRates}},
    {2023, 2023, 2,
     {"2023 semester 2 local monthly", 5, {500000, 1500000, 5000000, 10000000, 15000000}, kStandardRates},
     {"2023 semester 2 local weekly", 5, {114364.14, 343092.41, 1143641.35, 2287282.71, 3430924.06}, kStandardRates},
     {"2023 semester 2 local fortnightly", 5, {228728.27, 686184.81, 2287282.71, 4574565.42, 6861848.12}, kStandardRates},
     {"2023 semester 2 local triweekly", 5, {343092.42, 1029277.23, 3430924.05, 6861848.13, 10292772.18}, kStandardRates}},
    {2024, 2024, 1,
     {"2024 semester 1 ZWL monthly", 5, {750000, 2250000, 7500000, 15000000, 22500000}, kStandardRates},
     {"2024 semester 1 ZWL weekly", 5, {173076.92, 519230.77, 1730769.23, 3461538.46, 5192307.69}, kStandardRates},
     {"2024 semester 1 ZWL fortnightly", 5, {346153.85, 1038461.54, 3461538.46, 6923076.92, 10384615.38}, kStandardRates},
     {"2024 semester 1 ZWL triweekly", 5, {529411.76, 1588235.29, 5294117.65, 10588235.29, 15882352.94}, kStandardRates}},
    {2024, 2024, 2,
     {"2024 semester 2 ZWG monthly", 5, {1356, 4068, 13560, 27120, 40680}, kStandardRates},
     {"2024 semester 2 ZWG weekly", 5, {310.65, 931.94, 3106.47, 6212.95, 9319.42}, kStandardRates},
     {"2024 semester 2 ZWG fortnightly", 5, {621.29, 1863.88, 6212.95, 12425.89, 18638.84}, kStandardRates},
     {"2024 semester 2 ZWG triweekly", 5, {931.95, 2795.82, 9319.41, 18638.85, 27958.26}, kStandardRates}},
    // The 2026 budget changed no band: 2026 keeps the 2025 sets.
    {2025, 2026, 0,
     {"2025 ZWG monthly", 5, {2800, 8400, 28000, 56000, 84000}, kStandardRates},
     {"2025 ZWG weekly", 5, {646.15, 1938.46, 6461.54, 12923.08, 19384.62}, kStandardRates},
     {"2025 ZWG fortnightly", 5, {1292.31, 3876.92, 12923.08, 25846.15, 38769.23}, kStandardRates},
     {"2025 ZWG triweekly", 5, {1938.46, 5815.38, 19384.62, 38769.23, 58153.85}, kStandardRates}},
};

} // namespace

namespace bandsets {

// These constants have external linkage only because the header declares them extern; without that
// include a const at namespace scope would be private to this unit. This set fills all seven
// limits, so its open band above 20,000 uses the eighth rate, 50. An amount of 2,000 lies between
// 1,500 and 3,000, in band 3 at 25 percent.
const BandSet set2015to2018{"2015-2018", 7, {300, 1500, 3000, 5000, 10000, 15000, 20000}, kRates2015};
const BandSet set2019sem1{"2019 semester 1", 6, {350, 1500, 5000, 10000, 15000, 20000}, kRates2019};
const BandSet set2019sem2local{"2019 semester 2 local", 5, {700, 3000, 10000, 20000, 30000}, kRates2019};
const BandSet usdMonthlyTo2021{"US$ monthly to 2021", 5, {70, 300, 1000, 2000, 3000}, kStandardRates};
const BandSet set2020sem1local{"2020 semester 1 local", 5, {2000, 7500, 15000, 30000, 50000}, kStandardRates};
const BandSet set2020sem2local{"2020 semester 2 local", 5, {5000, 15000, 30000, 60000, 100000}, kStandardRates};
const BandSet set2021local{"2021 local", 5, {10000, 30000, 60000, 120000, 250000}, kStandardRates};
const BandSet usdMonthlyFrom2022{"US$ monthly from 2022", 5, {100, 300, 1000, 2000, 3000}, kStandardRates};
const BandSet set2022sem1local{"2022 semester 1 local", 5, {25000, 60000, 120000, 240000, 500000}, kStandardRates};
const BandSet set2022sem2local{"2022 semester 2 local", 5, {75000, 143000, 260000, 480000, 1000000}, kStandardRates};

// Weekly and fortnightly limits are the monthly ones times 12, over 52 and 26: 100 gives 23.08 and
// 46.15. The triweekly set is not three times the weekly one: its first limit is 66.666, not
// 69.24.
const BandSet usdWeekly{"US$ weekly", 5, {23.08, 69.23, 230.77, 461.54, 692.31}, kStandardRates};
const BandSet usdFortnightly{"US$ fortnightly", 5, {46.15, 138.46, 461.54, 923.08, 1384.62}, kStandardRates};
// The fourth limit is 1,333.666 as the tables have always had it.
const BandSet usdTriweekly{"US$ triweekly", 5, {66.666, 200, 666.666, 1333.666, 2000}, kStandardRates};

// Tax-free bonus, bonus 2, bonus 3, tax-free severance, its maximum, pension, NSSA, credit.
const LimitSet limits2015{1000, 1000, std::nullopt, 10000, 60000, 5400, 700, 75};
// Values are matched to LimitSet by position, so a field added or moved there shifts every list
// here. The empty third bonus limit leaves the previous load's figure in force, whereas the tax
// credit is not optional and has a value in every set.
const LimitSet limits2020sem1local{5000, 5000, std::nullopt, 80000, 480000, 43200, 700, 750};
const LimitSet limits2020sem2local{25000, 5000, 320, 80000, 480000, 43200, 5000, 750};
const LimitSet limits2021local{100000, 100000, 700, 800000, 3600000, 240000, 5000, 6000};

} // namespace bandsets

// The comparison is exact, so a lower-case "w", a padded letter or an empty text all count as
// monthly.
PayFrequency frequencyOf(const QString& taxpaid)
{
    if (taxpaid == QLatin1String("W"))
        return PayFrequency::Weekly;
    if (taxpaid == QLatin1String("F"))
        return PayFrequency::Fortnightly;
    if (taxpaid == QLatin1String("T"))
        return PayFrequency::Triweekly;
    return PayFrequency::Monthly;
}

const BandSet& usdSetOf(PayFrequency f)
{
    switch (f) {
    case PayFrequency::Weekly: return bandsets::usdWeekly;
    case PayFrequency::Fortnightly: return bandsets::usdFortnightly;
    case PayFrequency::Triweekly: return bandsets::usdTriweekly;
    // Leaves the switch for the return below, which also ensures that the function returns a set
    // on every path.
    case PayFrequency::Monthly: break;
    }
    return bandsets::usdMonthlyFrom2022;
}

// Returns a pointer into the static table, so the caller must not free it and it stays valid for
// the whole run. Callers must test for nullptr, which is the answer for 2022 or 2027.
const BandSet* localSetOf(int year, int semester, PayFrequency f)
{
    for (const LocalRow& row : kLocalFrom2023) {
        // Any semester other than 2 is treated as 1, and a row with semester 0 accepts both. For
        // 2024, semester 2, weekly, three rows are skipped and the fourth gives the set starting
        // at 310.65; 2026 reaches the last row in either semester.
        if (year < row.firstyear || year > row.lastyear || (row.semester != 0 && row.semester != (semester == 2 ? 2 : 1)))
            continue;
        switch (f) {
        case PayFrequency::Weekly: return &row.weekly;
        case PayFrequency::Fortnightly: return &row.fortnightly;
        case PayFrequency::Triweekly: return &row.triweekly;
        case PayFrequency::Monthly: return &row.monthly;
        }
    }
    return nullptr;
}

// Two different years are at work: the viewed year picks the severance figures and the company's
// own tax year the pension maximum. Viewing 2023 for a company now in 2024 gives severance limits
// of 10,000 and 37,500 with a pension maximum of 3,000. The NSSA maximum is left unset, so the
// previous load's value stays.
LimitSet usdLimits(int viewyear, int c2taxyear)
{
    const bool severance2022 = viewyear == 2022 || viewyear == 2023;
    LimitSet l;
    l.taxfreebonus = 700;
    l.bonuslimit2 = 7500000;
    l.bonuslimit3 = 700;
    l.taxfreesever = severance2022 ? 10000 : 3200;
    l.maxsever = severance2022 ? 37500 : 15100;
    l.maxpension = c2taxyear >= 2022 ? 3000 : 240000;
    l.taxcredit = 75;
    return l;
}

// Bonus and severance limits are the same for every year passed in; only the pension maximum and
// the tax credit vary. As with the US$ limits, the NSSA maximum is not set.
LimitSet localLimits(int viewyear, bool sem1Monthly)
{
    LimitSet l;
    l.taxfreebonus = 7500000;
    l.bonuslimit2 = 7500000;
    l.bonuslimit3 = 700;
    l.taxfreesever = 1300000;
    l.maxsever = 4875000;
    // For 2022 the sem1Monthly argument is ignored and the maximum is 240,000. For any other year
    // it decides: true gives 390,000, false 1,500,000.
    if (viewyear == 2022)
        l.maxpension = bandsets::kMaxPension2022Local;
    else
        l.maxpension = sem1Monthly ? 390000 : 1500000;
    l.taxcredit = viewyear < 2023 ? 9750 : 37500;
    return l;
}

} // namespace qv
