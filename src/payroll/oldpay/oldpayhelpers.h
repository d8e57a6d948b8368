#pragma once
// Helpers the sources of the old pay run (namespace qv::oldpay) share. The old run compares every
// stored flag without its blanks: its sources call that test `is` (the sources of namespace qv call
// it payhelp::trimmedIs, their `is` being the exact payhelp::is). A source names the ones it uses
// in its file-local namespace (`using oldhelp::is;`).
#include "common/context.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/rules/payhelpers.h"

#include <QString>

namespace qv::oldpay::oldhelp {

inline bool is(const QString& s, const char* v) { return payhelp::trimmedIs(s, v); }

// The run forecasts the year (the old run's switch).
inline bool forecasting() { return is(oldrun().forecastyear, "Y"); }
// C3FINALFDS is "Y".
inline bool finalFds() { return is(ctx().c3finalfds, "Y"); }
// Two currencies from 2020: his pay is taken in US$ terms (the local salary and lines at the
// period's rate beside the US$ ones), as the period's gross takes it. A split US$ salary is so
// already: his salary is the US$ base, of which his pay point's share is paid in US$ and the rest
// in local currency.
inline bool bothInUsdTerms()
{
    const Context& c = ctx();
    return c.bothmode && c.yr2020on && c.c3crossrate > 0;
}

// Paid a percentage of the gross in US$ and taxed in US$ from 2020: his PAYE is worked on his
// whole pay in US$ terms, his local figures at the period's rate.
inline bool pcentInUsdTerms()
{
    const Context& c = ctx();
    return c.pcentmode && c.yr2020on && c.c3crossrate > 0 && is(c.taxcurrency, "U");
}

} // namespace qv::oldpay::oldhelp
