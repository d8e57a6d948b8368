// Decision rules of the pay periods in the year and pay periods left (no database, no context).
#include "common/periodsleft.h"

#include "common/texthelpers.h"

namespace qv {

namespace {
using texthelpers::is;
} // namespace

int triWeekGroup(int week)
{
    if (week <= 0)
        return 18;
    // Adding 2 before the whole-number division rounds up: week 3 gives 5 / 3 = 1 and week 4 gives
    // 6 / 3 = 2.
    const int g = (week + 2) / 3;
    return g > 18 ? 18 : g;
}

int twoWeekGroup(int week)
{
    if (week <= 0 || week >= 53)
        return 26;
    // Rounds up in the same way: week 2 gives 3 / 2 = 1 and week 3 gives 4 / 2 = 2.
    const int g = (week + 1) / 2;
    return g > 26 ? 26 : g;
}

// Subtracts the position of the pay date from one more than the last position, so the current
// period is counted. Early 2024 (before April) and early 2022 to 2023 (before August) count to the
// end of that part of the year only.
int standardPeriodsLeft(const StdPeriodsLeftInput& in)
{
    const int m = in.month;
    // Without cumulative tax the position is always the first, which gives the full count whatever
    // the date.
    const int week = in.cumulative ? in.week : 1;
    const bool early2024 = in.yr2024 && m < 4;
    const bool early2022 = in.yr2022to2023 && m < 8;
    if (is(in.taxpaid, "M")) {
        const int pos = in.cumulative ? m : 1;
        const bool local = is(in.taxcurrency, "Z");
        // Monthly pay in February: 4 - 2 = 2 in early 2024 with local-currency tables, otherwise
        // 13 - 2 = 11 for that year.
        if (early2024 && local)
            return 4 - pos;
        if (early2022 && local)
            return 8 - pos;
        return 13 - pos;
    }
    if (is(in.taxpaid, "W")) {
        // Week 10 of early 2024 gives 14 - 10 = 4, that is weeks 10 to 13. Unlike monthly and
        // tri-weekly pay, the currency plays no part here.
        if (early2024)
            return 14 - week;
        if (early2022)
            return 32 - week;
        // ISO week 53 gives 0 here; decidePeriodsLeft applies the lower limit.
        return 53 - week;
    }
    if (is(in.taxpaid, "T")) {
        const int g = triWeekGroup(week);
        const bool local = is(in.p7flag122, "N");
        if (early2024 && local)
            return 5 - g;
        if (early2022 && local)
            return 11 - g;
        return 19 - g;
    }
    // Any other frequency is counted in pairs of weeks: week 9 is group 5, giving 8 - 5 = 3 in
    // early 2024 and 27 - 5 = 22 in a full year.
    const int g = twoWeekGroup(week);
    if (early2024)
        return 8 - g;
    if (early2022)
        return 16 - g;
    return 27 - g;
}

// The first matching case wins, so a finished final run outranks everything and period-by-period
// tax outranks the counts.
int decidePeriodsLeft(const PeriodsLeftInput& in)
{
    int n;
    if (is(in.c3finalfds, "Y"))
        n = 0;
    else if (is(in.cumulativetax, "N"))
        n = 1;
    else if (is(in.taxpaid, "M") || is(in.q1flag80, "Y"))
        n = in.standardCount;
    else if (in.specialFortnightlyCompany && is(in.taxpaid, "F") && in.viewyear == 2024 && is(in.m1otherjob, "N"))
        n = in.yearupdates == 11 ? 2 : 1;
    else
        n = in.storedCount;
    // The limit needs c3finalfds to be exactly "N", so a blank value leaves a count below 1 as it
    // is.
    if (!is(in.c3lastpayrun, "Y") && n < 1 && is(in.c3finalfds, "N"))
        n = 1;
    return n;
}

// Picks a column by pay month for each year; frequencies other than monthly and weekly use the
// fortnightly figures. For 2008, a weekly company in month 5 falls in the middle band and gets 9.
int shortYearPeriods(int taxYear, const QString& c2paid, int m)
{
    const bool monthly = is(c2paid, "M");
    const bool weekly = is(c2paid, "W");
    switch (taxYear) {
    case 2009:
        if (monthly)
            return m == 1 ? 1 : 11;
        if (weekly)
            return m == 1 ? 4 : 48;
        return m == 1 ? 2 : 24;
    case 2008: {
        const int band = m <= 3 ? 0 : (m <= 7 ? 1 : 2);
        static const int mm[3] = {4, 2, 1}, ww[3] = {13, 9, 4}, ff[3] = {6, 4, 2};
        return monthly ? mm[band] : (weekly ? ww[band] : ff[band]);
    }
    case 2007: {
        const int band = m <= 6 ? 0 : (m <= 8 ? 1 : 2);
        static const int mm[3] = {6, 2, 4}, ww[3] = {26, 8, 17}, ff[3] = {12, 4, 9};
        return monthly ? mm[band] : (weekly ? ww[band] : ff[band]);
    }
    default:
        return 0;
    }
}

// The two-semester split is tested first and therefore also applies to 2007 to 2009. Its two parts
// add up to a full year: 7 + 5 months, 15 + 11 fortnights, 32 + 20 weeks. A frequency other than
// "M", "F" or "B" counts as weekly.
PeriodsInYear periodsInTaxYear(const QString& c2paid, int m, bool twosem, const QString& periodmode,
                               int companyTaxYear)
{
    auto byFrequency = [&](int monthly, int fortnightly, int weekly) {
        if (is(c2paid, "M"))
            return monthly;
        if (is(c2paid, "F") || is(c2paid, "B"))
            return fortnightly;
        return weekly;
    };
    if (twosem && !is(periodmode, "N")) {
        if (m < 8)
            return {byFrequency(7, 15, 32), 7};
        return {byFrequency(5, 11, 20), 5};
    }
    if (companyTaxYear >= 2007 && companyTaxYear <= 2009)
        return {shortYearPeriods(companyTaxYear, c2paid, m), 0};
    return {byFrequency(12, 26, 52), 12};
}

int minimumPeriodsLeft(const QString& c2paid, int m, bool twosem)
{
    if (m < 1 || m > 11)
        return 0;
    if (m >= 5 && m <= 7 && twosem)
        return 0;
    // Allows four weekly or two fortnightly periods for each month still to come: in March that is
    // 48 - 12 = 36 or 24 - 6 = 18.
    if (is(c2paid, "W"))
        return 48 - 4 * m;
    if (is(c2paid, "F") || is(c2paid, "B"))
        return 24 - 2 * m;
    return 0;
}

int isoWeekOf(const QDate& d) { return d.isValid() ? d.weekNumber() : 0; }
int dayOfYearOf(const QDate& d) { return d.isValid() ? d.dayOfYear() : 0; }

} // namespace qv
