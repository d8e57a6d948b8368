#pragma once
// The PAYE band sets built into the program: for every tax year with tables, by semester, by the
// currency whose tax is worked out (US$ or the local currency) and, from 2022, by pay frequency.
// A set is a list of upper limits, each with the rate of its band; the band above the last listed
// limit is the open top band. The limits that go with a set (bonuses, severance pay, pension,
// insurable earnings, the tax credit) are listed beside them. This is data only: taxyears.h
// chooses the set of a year and loads it into the band variables of the context.
//
// Amounts are in the currency of the set, per pay period of its frequency. A tax year is added by
// adding its sets here and its row to the year table of taxyears.cpp; a year whose budget left the
// bands as they were extends the span of the sets in force instead.
#include <QString>
#include <array>
#include <optional>

namespace qv {

enum class PayFrequency { Monthly, Weekly, Fortnightly, Triweekly };

// "W" weekly, "F" fortnightly, "T" triweekly; anything else is monthly.
PayFrequency frequencyOf(const QString& taxpaid);

struct BandSet {
    const char* name;
    int count;                       // upper limits listed (at most 7)
    std::array<double, 7> uppers;    // band 1 first
    std::array<double, 8> rates;     // percent, band 1 first
};

// A limit that is std::nullopt is not written: it keeps the value of the previous load.
struct LimitSet {
    std::optional<double> taxfreebonus, bonuslimit2, bonuslimit3, taxfreesever, maxsever, maxpension, maxnssa;
    double taxcredit = 0;
};

namespace bandsets {
// Monthly sets of 2015 to 2022 and the US$ monthly sets.
extern const BandSet set2015to2018;
extern const BandSet set2019sem1;
extern const BandSet set2019sem2local;
extern const BandSet usdMonthlyTo2021;
extern const BandSet set2020sem1local;
extern const BandSet set2020sem2local;
extern const BandSet set2021local;
extern const BandSet usdMonthlyFrom2022;
extern const BandSet set2022sem1local;
extern const BandSet set2022sem2local;
// US$ sets by frequency from 2023 (monthly: usdMonthlyFrom2022).
extern const BandSet usdWeekly;
extern const BandSet usdFortnightly;
extern const BandSet usdTriweekly;

// Limits written with the sets.
extern const LimitSet limits2015;
extern const LimitSet limits2020sem1local;
extern const LimitSet limits2020sem2local;
extern const LimitSet limits2021local;

// The maximum pension of the 2022 local sets, which carry none of their own: the last local
// maximum before them (2021), so a 2022 local run never uses what an earlier load left.
inline constexpr double kMaxPension2022Local = 240000;
// The maximum pension that the years from 2023 set before they choose a set.
inline constexpr double kMaxPensionUsdFrom2023 = 3000;
inline constexpr double kMaxPensionLocalFrom2023 = 1500000;
} // namespace bandsets

// The US$ set of a pay frequency (2023 on; monthly is the US$ monthly set from 2022).
const BandSet& usdSetOf(PayFrequency f);
// The local set of a year from 2023 on, of its semester and frequency; nullptr when the year has
// no such table. Years with one set a year (2025 and 2026) take it for either semester.
const BandSet* localSetOf(int year, int semester, PayFrequency f);

// The US$ limits of a viewed year: severance figures of 2022-2023 or the others, and the maximum
// pension by the company's own tax year.
LimitSet usdLimits(int viewyear, int c2taxyear);
// The local limits of 2022 and 2023. `sem1Monthly`: the 2023 semester-1 monthly set is loaded.
LimitSet localLimits(int viewyear, bool sem1Monthly);

} // namespace qv
