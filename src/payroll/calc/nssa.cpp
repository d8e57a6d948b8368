/*
 * Works out the employee's and employer's NSSA contributions for the current employee from his
 * salary, his registered allowances and a ceiling on the two. The percentages and the ceiling have
 * to be set first (a126nssapcent, a300maxnssa). calcNssa then tests for exemption, nssaAmounts
 * builds and caps the base in local currency, and d188roundnssa turns it into local and US$
 * contributions. A payroll that is not monthly works on the month so far: d343currentweeks must
 * have listed the month's periods, whose stored pay joins the base and whose stored contributions
 * come off the result. Everything passes through the shared registers of ctx(), payemp() and
 * payrun(), so the order of calls matters. f295ytdnssa sends year-to-date totals through the same
 * steps.
 */
#include "payroll/calc/nssa.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/ytdvalues.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeedates.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;
using payhelp::at;

// Conversions at the period's cross rate. Without a usable rate (0 or below) an amount stays as
// it is, as the shared conversions b04nstamt / b05frate treat it; no division by zero.
using payhelp::rate;
long double perRate(long double x) { return rate() > 0 ? x / rate() : x; }
long double timesRate(long double x) { return b04nstamt(x, rate()); }
long double centsPerRate(long double x) { return b05frate(x, rate()); }
// The ZiG rate of the period (the fixed one when the period has none).
using payhelp::zigRate;

bool nssaType(const QString& type)
{
    return is(type, "D") || is(type, "L") || is(type, "M") || is(type, "T") || is(type, "U");
}

// The pay date's month, split into date register 1.
int payMonth() { return splitIntoRegister(ctx().c2paydate, 1).month; }

// Guards the indexing of the allowance tables. Code 0, which the year-to-date rows use for the
// salary, is outside, so callers have to deal with it before this test.
bool allowCodeInTable(int code) { return code > 0 && size_t(code) < ctx().allowreg.size(); }

// A pre-ZiG period of 2024: amounts still in ZWL.
bool preZig(int period) { return ctx().viewyear == 2024 && is(at(ctx().periodprezig, period), "Y"); }

// The last filled week slot (0 when none).
int lastWeek()
{
    // Gives the period number held in the last filled slot, not the slot's index; it is the upper
    // end of the period range in the month's queries.
    const PayRun& r = payrun();
    int last = 0;
    for (int i = 1; i <= 5; ++i)
        if (r.weekperiod[size_t(i)] > 0)
            last = r.weekperiod[size_t(i)];
    return last;
}

void zeroResults(PayEmployee& e)
{
    e.m2nssai = e.m2nssae = e.m2nssac = e.nssaearn = 0;
    e.m2rtnssai = e.m2rtnssae = e.m2rtnssac = 0;
}

// The NSSA-able allowances of the period as the earnings step counts them.
struct AllowanceTotals {
    // In f295ytdnssa usd holds the US$ lines already converted to local currency, which is why
    // total can be a plain sum of the two.
    long double total = 0, local = 0, usd = 0;
};

// The earnings step with the allowances handed over (from the lines, or from the year-to-date
// rows of a recomputation).
void nssaAmounts(const std::function<void()>& allowances);

// Resets the two flags here because nssaAmounts only ever turns them to "Y"; without it one
// employee's flag would carry over to the next. The callback must fill nssaallow, nssaallowloc and
// nssaallowusd; nssaAmounts calls it halfway through.
void calcNssa(const std::function<void()>& allowances)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    r.nssamaxuse = r.nssamaxset;
    e.nssacapflag = N;
    e.nssaallowflag = N;
    splitIntoRegister(c.c2paydate, 1);
    // Any one of these exempts the employee. The age limit is inclusive: at 64 he still
    // contributes, at 65 he does not.
    if (is(c.m1nssafl, "N") || is(c.p6etype, "N") || is(c.c2autonssa, "Z") || c.empage > 64) {
        zeroResults(e);
        return;
    }
    nssaAmounts(allowances);
    // With c2autonssa "N" nssaAmounts works out the base but does not go on to d188roundnssa, so
    // m2nssae and m2nssac are still the caller's amounts. They are only converted here for the
    // m2rt registers, which nssaAmounts has just set to 0.
    if (is(c.c2autonssa, "N") && c.bothmode && is(c.taxcurrency, "U")) {
        e.m2rtnssae = centsPerRate(e.m2nssae);
        e.m2rtnssac = centsPerRate(e.m2nssac);
    }
}

// Builds the base in a fixed order: salary less short time, conversion to local currency,
// allowances, the month's earlier pay, the US$ share, the ceiling. The ceiling is compared last
// because it applies to the whole month's base in local currency.
void nssaAmounts(const std::function<void()>& allowances)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    e.monthsal = e.monthallow = e.nssausdearn = e.nssaallowusd = 0;
    // Has to run before the sums below, since it clears and refills monthsal, monthallow and
    // monthusdsal from the stored periods of the month.
    if (!is(c.c2paid, "M"))
        d347accumnssa();

    long double base = c.m1salary;
    if (is(c.c2useperform, "Y"))
        base += e.perfamt;
    e.nssaearn = base + e.backpaysal + e.leavepayamt;

    const bool modeE = is(c.p7flag122, "E");
    // The shortfall is taken off when nssapswitch is on, and also with it off when m1stime equals
    // m1days: 22 of 22 days counts, 5 of 22 does not.
    const bool shortE = c.nssapswitch || (c.m1days == c.m1stime && c.m1stime != 0);
    if (c.pcentmode) {
        // Taken off before the conversion, so that the shortfall is converted at the same rate as
        // the salary it reduces.
        if (c.nssapswitch && e.totshortamt != 0)
            e.nssaearn -= e.totshortamt;
        e.nssaearn = timesRate(e.nssaearn);
    } else if (is(e.salarycurr, "U")) {
        // The US$ salary replaces the local sum built above; it is not added to it.
        e.nssaearn = c.m1nstsal;
        if (c.nssapswitch && c.m1stime != 0)
            e.nssaearn -= e.usdshortamt + e.usdstdedns;
        e.nssaearn = timesRate(e.nssaearn);
    } else if (modeE) {
        if (shortE)
            e.nssaearn -= e.zwgshortamt + e.zwgstdedns;
        if (is(c.q1flag25, "Y") || is(c.q1flag57, "Y")) {
            long double usd = c.m1nstsal + e.usdbackpaysal;
            if (shortE)
                usd -= e.usdshortamt + e.usdstdedns;
            e.nssaearn += timesRate(usd);
        }
    } else if (c.nssapswitch && c.m1stime != 0) {
        e.nssaearn -= c.m1stamt;
    }

    allowances();
    long double allowTotal = e.nssaallow;
    // Here salary and allowances are both US$ amounts. They go to local currency for the
    // comparison with the ceiling, and d188roundnssa brings the results back to US$.
    if (c.usdmode && is(c.p7flag122, "A")) {
        e.nssaearn = timesRate(e.nssaearn);
        allowTotal = timesRate(allowTotal);
    }
    if (modeE) {
        long double usd = c.m1nstsal + e.usdbackpaysal;
        if (shortE)
            usd -= e.usdshortamt;
        // The US$ part is kept in local currency, so that dividing it by nssaearn further down
        // gives a plain fraction.
        e.nssausdearn = timesRate(usd);
    }

    const long double salaryPart = e.monthsal + e.nssaearn;
    const long double allowPart = e.monthallow + allowTotal;
    // Allowances count only when they exceed the salary, and then in full: salary 400 with
    // allowances 300 gives a base of 400, with allowances 500 a base of 900. Equal amounts leave
    // the salary alone. Both sides include the month's earlier periods.
    if (allowPart > salaryPart) {
        e.nssaearn = salaryPart + allowPart;
        e.nssaallowflag = Y;
    } else {
        e.nssaearn = salaryPart;
    }
    // US$ allowances may enter the US$ part only when the allowances entered the base; otherwise
    // the fraction below would be too high.
    if (is(e.nssaallowflag, "Y"))
        e.nssausdearn += timesRate(e.nssaallowusd);
    e.nssausdearn += e.monthusdsal;

    // The first matching case wins, so the two fixed percentages go before the cases derived from
    // earnings. In the derived case a base of 1,000 with 400 of it from US$ gives 0.4, and a base
    // of 0 gives 0 instead of a division by zero. d188roundnssa treats exactly 1 as paid wholly in
    // US$.
    if (is(c.q1flag57, "Y"))
        e.nssausdfrac = c.p1pcentsalary / 100.0L;
    else if (c.pcentmode)
        e.nssausdfrac = c.p7nstamt / 100.0L;
    else if (c.farmusd && modeE && e.nssaallowloc == 0)
        e.nssausdfrac = 1;
    else if (modeE && c.m1nstsal > 0 && c.m1salary == 0 && is(e.nssaallowflag, "N"))
        e.nssausdfrac = 1;
    else if (modeE && e.nssaearn == e.nssausdearn)
        e.nssausdfrac = 1;
    else if (modeE && (c.m1nstsal > 0 || is(e.nssaallowflag, "Y")))
        e.nssausdfrac = e.nssaearn != 0 ? e.nssausdearn / e.nssaearn : 0;
    else
        e.nssausdfrac = 0;

    // A ceiling of 0 or less means no ceiling. With a ceiling of 700 a base of 900 becomes 700; a
    // base of exactly 700 stays but is flagged as capped too.
    if (r.nssamaxuse > 0 && r.nssamaxuse <= e.nssaearn) {
        e.nssacapped = r.nssamaxuse;
        e.nssacapflag = Y;
    } else {
        e.nssacapped = e.nssaearn;
    }
    e.m2nssai = e.nssacapped;
    e.m2rtnssai = e.nssacapped;
    e.m2rtnssae = 0;
    e.m2rtnssac = 0;

    // The exemption is tested again because d187nssaamounts reaches this point without passing
    // through calcNssa.
    if (is(c.m1nssafl, "Y") && !is(c.p6etype, "N") && (is(c.c2autonssa, "Y") || is(c.c2autonssa, "C"))
        && c.empage <= 64)
        d188roundnssa();
}

} // namespace

// ---- rates and ceiling ----------------------------------------------------------------------

long double nssaCeilingOf(int year, int month, long double crossrate)
{
    // A month outside 1 to 12 is moved to the nearest valid one, which keeps the month tables
    // below within their bounds.
    const int m = std::clamp(month, 1, 12);
    // From June 2024 the ceiling is a US$ amount converted at the cross rate: at a rate of 20 it
    // is 14,000. The years below return local amounts and ignore the rate.
    if (year > 2024 || (year == 2024 && m > 5))
        return b04nstamt(700.0L, crossrate);
    switch (year) {
    case 2024:
        // Only January to May get here, the later months having returned above. The drop in April
        // goes with the change from ZWL to ZiG amounts.
        return m <= 3 ? 2414896.00L : 5010.83L;
    case 2023:
        return m <= 3 ? 500966.00L : m <= 6 ? 518239.00L : 2414896.00L;
    case 2022: {
        // Entry 0 is a filler so that the month is the index: month 4 gives 159,530.
        static const long double k[13] = {0, 30032, 31858, 34291, 159530, 159530, 159530,
                                          255675, 255675, 255675, 451499, 451499, 451499};
        return k[m];
    }
    case 2021: {
        static const long double k[13] = {0, 5000, 5000, 5000, 5000, 5000, 21641.25L,
                                          22406, 22973, 23813, 24951, 26693, 28333};
        return k[m];
    }
    case 2020:
        return m > 5 ? 5000.00L : 700.00L;
    default:
        break;
    }
    // The tests run from the newest year down, each relying on the later years having returned:
    // this one is left with 2014 to 2019.
    if (year >= 2014)
        return 700.00L;
    if (year == 2013)
        return m > 5 ? 700.00L : 200.00L;
    if (year >= 2011 || (year == 2010 && m > 4))
        return 200.00L;
    // Reached for 2009 and for January to April 2010. The 0 is read by nssaAmounts as no ceiling,
    // not as nothing insurable.
    if (year >= 2009)
        return 0;
    if (year == 2008)
        return m <= 3 ? 140000000.00L : m <= 7 ? 5000000000.00L : 0;
    if (year == 2007)
        return m <= 6 ? 130000.00L : 2000000.00L;
    // Applies to 2006 and to every year before it.
    return m <= 6 ? 5000.00L : 50000.00L;
}

// Sets the percentage of each side from the tax year and the month of the pay date, newest rule
// first. In 2020 month 5 fails the first test and gets 3.5, month 6 gets 4.5. January to April
// 2010 match no test and keep the starting 3.0.
void a126nssapcent()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    const int y = c.c2taxyear;
    const int m = payMonth();
    long double pcent = 3.0L;
    if (y > 2020 || (y == 2020 && m > 5))
        pcent = 4.5L;
    else if (y > 2013 || (y == 2013 && m > 5))
        pcent = 3.5L;
    else if (y > 2010 || (y == 2010 && m > 4))
        pcent = 3.0L;
    else if (y == 2009)
        pcent = 4.0L;
    r.nssaepcent = pcent;
    r.nssacpcent = pcent;
    // The employer carries both shares, so the total stays the same: 4.5 and 4.5 become 0 and 9.
    if (is(c.c2autonssa, "C")) {
        r.nssaepcent = 0;
        r.nssacpcent = pcent * 2;
    }
}

void a301nanssa()
{
    Context& c = ctx();
    c.maxnssa = double(nssaCeilingOf(c.c2taxyear, payMonth(), c.c3crossrate));
}

// Puts the ceiling into nssamaxset, from which calcNssa takes it; a301nanssa alone sets just
// maxnssa. The tax year, pay date and cross rate must be in place first, and a later change of the
// rate does not reach nssamaxset until this runs again.
void a300maxnssa()
{
    Context& c = ctx();
    if (c.c2taxyear < 2013)
        a301nanssa();
    else
        c.maxnssa = double(nssaCeilingOf(c.c2taxyear, payMonth(), c.c3crossrate));
    payrun().nssamaxset = c.maxnssa;
}

// ---- the calculation ------------------------------------------------------------------------

std::vector<NssaSlot> loadedNssaSlots()
{
    const PayEmployee& e = payemp();
    std::vector<NssaSlot> lines;
    // Slots count from 1, slot 0 being unused, and no more than 20 are taken whatever
    // earnslotcount says.
    for (int i = 1; i <= e.earnslotcount && i <= 20; ++i) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        lines.push_back({s.code, s.amount, s.quantity});
    }
    return lines;
}

void d185calcnssa() { d185calcnssa(loadedNssaSlots()); }
// Skips calcNssa, so nssamaxuse and the two flags are used as they stand and must have been set
// beforehand.
void d187nssaamounts() { d187nssaamounts(loadedNssaSlots()); }
void f234nssaallows() { f234nssaallows(loadedNssaSlots()); }

void d185calcnssa(NssaSlots lines)
{
    // The callback runs before calcNssa returns, so the lines need to stay valid only for the
    // length of this call.
    calcNssa([lines] { f234nssaallows(lines); });
}

void d187nssaamounts(NssaSlots lines)
{
    nssaAmounts([lines] { f234nssaallows(lines); });
}

// The employer's share is the rounded total less the employee's rounded share, so the two always
// add up to the total. At 4.5 % each on 333.00 the employee's 1,498.5 cents become 14.99, the
// small addition pushing the half cent up; the total is 29.97 and the employer pays 14.98.
// nssatotpcent must be set before the call.
void d189nssafirstpart()
{
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    e.m2nssae = roundEven(r.nssaepcent * e.nssacapped + 0.0001L) / 100.0L;
    e.nssatot = b10cents(r.nssatotpcent * e.nssacapped / 100.0L);
    e.m2nssac = e.nssatot - e.m2nssae;
}

// Needs nssacapped, m2nssai and nssausdfrac from nssaAmounts. With a US$ share, m2nssaue and
// m2nssauc receive the US$ contributions and m2nssae and m2nssac what remains in local currency;
// otherwise the latter two hold the whole contribution.
void d188roundnssa()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    r.nssatotpcent = r.nssaepcent + r.nssacpcent;
    const bool companyPays = is(c.c2autonssa, "C");
    if (companyPays) {
        e.m2nssac = pcentOf(e.nssacapped, r.nssacpcent);
        e.m2nssae = 0;
    } else if (!(c.pcentmode && is(c.dednusd[91], "B") && is(e.nssaallowflag, "Y"))) {
        d189nssafirstpart();
    }

    const bool allUsd = c.usdmode && is(c.p7flag122, "A");
    if (allUsd) {
        e.m2nssae = centsPerRate(e.m2nssae);
        e.m2nssai = centsPerRate(e.m2nssai);
        e.m2rtnssai = e.m2nssai;
        // The total is worked out again on the converted base, and the employer takes the
        // difference, so that the US$ shares add up to it exactly. m2nssai therefore has to be
        // converted first.
        e.nssatot = b10cents(r.nssatotpcent * e.m2nssai / 100.0L);
        e.m2nssac = e.nssatot - e.m2nssae;
        e.m2rtnssae = e.m2nssae;
        e.m2rtnssac = e.m2nssac;
    } else if (c.pcentmode || is(c.q1flag57, "Y") || (is(c.p7flag122, "E") && e.nssausdfrac > 0)) {
        // The US$ share is worked out first and the local share is what it leaves. With 10,000
        // capped, fraction 0.4, rate 20 and 4.5 % each, the total is 900.00, the US$ shares are
        // 9.00 and 9.00, worth 360.00, and the remaining 540.00 is split into 270.00 and 270.00.
        e.nssatot = b10cents(r.nssatotpcent * e.nssacapped / 100.0L);
        e.nssausdbase = e.nssacapped * e.nssausdfrac;
        e.m2nssaue = b10cents(perRate(e.nssausdbase * r.nssaepcent) / 100.0L);
        // When everything is in US$ the employer takes the converted total less the employee's
        // share, so no cent is lost between two separate roundings.
        if (e.nssausdfrac == 1)
            e.m2nssauc = centsPerRate(e.nssatot) - e.m2nssaue;
        else
            e.m2nssauc = b10cents(perRate(e.nssausdbase * r.nssacpcent) / 100.0L);
        // Without a usable rate the factor is 1, matching perRate, which then leaves amounts
        // unconverted.
        const long double rest = b10cents(e.nssatot - (e.m2nssaue + e.m2nssauc) * (rate() > 0 ? rate() : 1.0L));
        // Halving suits the equal percentages of a126nssapcent, with an odd cent falling to the
        // employer. At fraction 1 a remainder is only a rounding difference and is dropped.
        if (rest > 0 && e.nssausdfrac < 1) {
            e.m2nssae = b10cents(rest / 2);
            e.m2nssac = rest - e.m2nssae;
        } else {
            e.m2nssae = e.m2nssac = 0;
        }
        // Joins the halves again when the employer pays everything; the employee's registers must
        // end at 0.
        if (companyPays) {
            e.m2nssac += e.m2nssae;
            e.m2nssae = 0;
            e.m2nssauc += e.m2nssaue;
            e.m2nssaue = 0;
        }
        e.m2rtnssae = centsPerRate(e.m2nssae);
        e.m2rtnssac = centsPerRate(e.m2nssac);
    } else {
        e.m2nssae = b10cents(e.m2nssae);
        e.m2nssac = b10cents(e.m2nssac);
        e.m2rtnssae = e.m2nssae;
        e.m2rtnssac = e.m2nssac;
    }

    // The base covered the month so far, so what the earlier periods already took comes off: 13.50
    // due on the month less 9.00 taken leaves 4.50 for this period.
    if (!is(c.c2paid, "M")) {
        // The month mixes currencies, so the shares converted to US$ above cannot be set against
        // local amounts. They are worked out again in local currency, reduced by the local
        // contributions, converted, and only then reduced by the US$ ones.
        if (c.usdmode && is(e.monthmixflag, "Y") && is(c.p7flag122, "A")) {
            d189nssafirstpart();
            e.m2nssae = centsPerRate(e.m2nssae - e.monthnssae);
            e.m2nssac = centsPerRate(e.m2nssac - e.monthnssac);
            e.m2nssae -= e.monthusdnssae;
            e.m2nssac -= e.monthusdnssac;
        } else {
            e.m2nssae -= e.monthnssae;
            e.m2nssac -= e.monthnssac;
            e.m2rtnssae = centsPerRate(e.m2nssae);
            e.m2rtnssac = centsPerRate(e.m2nssac);
            if (c.pcentmode || is(c.q1flag57, "Y") || (c.bothmode && e.nssausdfrac > 0)) {
                e.m2nssaue -= e.monthusdnssae;
                e.m2nssauc -= e.monthusdnssac;
            }
        }
        e.m2nssai = e.nssacapped;
        e.m2rtnssai = e.nssacapped;
        // In these modes the contributions are already in the currency wanted, so the conversion
        // made just above is replaced by the plain amounts.
        if ((c.zwgonly && is(c.p7flag122, "N")) || allUsd) {
            e.m2rtnssae = e.m2nssae;
            e.m2rtnssac = e.m2nssac;
        }
    }

    // Without a US$ share the plain branch copied local amounts into the m2rt registers; an
    // employee taxed in US$ needs them converted.
    if (is(c.p7flag122, "E") && is(c.q1flag57, "N") && is(c.taxcurrency, "U") && e.nssausdfrac == 0) {
        e.m2rtnssae = centsPerRate(e.m2nssae);
        e.m2rtnssac = centsPerRate(e.m2nssac);
    }
}

// Restarts the three totals before adding, because f236accumallow only adds to them. Lines after
// the twentieth are ignored.
void f234nssaallows(NssaSlots lines)
{
    PayEmployee& e = payemp();
    e.nssaallow = e.nssaallowloc = e.nssaallowusd = 0;
    const size_t count = std::min<size_t>(lines.size(), 20);
    for (size_t i = 0; i < count; ++i)
        f236accumallow(lines[i]);
}

void f236accumallow(const NssaSlot& slot)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int code = slot.code;
    if (!allowCodeInTable(code))
        return;
    // With p7flag62 "Y" a code 3 line that carries a quantity is left out; one without a quantity
    // still counts if it passes the tests below.
    if (is(c.p7flag62, "Y") && code == 3 && slot.quantity != 0)
        return;
    if (!is(c.allowreg[size_t(code)], "Y") || !nssaType(c.allowtypes[size_t(code)]))
        return;
    const QString& usdFlag = c.allowusd[size_t(code)];
    const bool both = (code == 8 && is(c.q1flag34, "Y") && c.bothmode) || is(usdFlag, "B");
    const long double amount = slot.amount;
    // With a single currency nothing is converted here; for US$ pay nssaAmounts converts the
    // finished total where that is needed.
    if (c.zwgonly || c.usdmode) {
        e.nssaallow += amount;
        e.nssaallowloc += amount;
    } else if (both && c.bothmode) {
        // The split of a both-currencies line is worked out only for types that never count here.
    } else if (is(usdFlag, "Y") && c.bothmode) {
        // Kept twice: unconverted for the US$ part of the base, and converted in the overall
        // total. It stays out of nssaallowloc, which nssaAmounts tests for 0 to see that no local
        // allowance was paid.
        e.nssaallowusd += amount;
        e.nssaallow += timesRate(amount);
    } else if (is(usdFlag, "N") && c.pcentmode) {
        e.nssaallow += centsPerRate(amount);
    } else {
        e.nssaallow += amount;
        e.nssaallowloc += amount;
    }
}

// ---- the month of a non-monthly payroll ------------------------------------------------------

void d343currentweeks()
{
    // Lists the periods paid in the month of the current pay date, at most five. It must run
    // before d347accumnssa, which adds up nothing while slot 1 is empty. The first and last slots
    // later serve as a period range, so the rows need to come in period order.
    Context& c = ctx();
    PayRun& r = payrun();
    r.weekperiod.fill(0);
    const int month = payMonth();
    Table& t = dm().qvcodatestbl;
    t.ensureOpen();
    if (is(r.weekfilter, "Y"))
        a132filtercodates();
    else
        t.applyFilter(withCompany(QStringLiteral("c3year = ") + QString::number(c.viewyear) + QStringLiteral(" and c3period >= ")
                                      + QString::number(c.fromperiod) + QStringLiteral(" and c3period <= ") + QString::number(c.toperiod),
                                  QStringLiteral("c3")));
    int slot = 0;
    for (t.first(); !t.eof() && slot < 5; t.next()) {
        // A row whose pay date cannot be read is skipped and takes no slot, so the filled slots
        // stay without gaps.
        const DateParts pay = splitDateParts(t.field("c3payday").asString());
        if (pay.valid && pay.month == month)
            r.weekperiod[size_t(++slot)] = t.field("c3period").asInteger();
    }
    e70filtercodates();
}

void d337endweeks()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Periods without a row in the table keep these defaults: month 1 and a factor of 1.
    for (int p = 1; p <= 60; ++p)
        c.periodmonth[size_t(p)] = 1;
    for (int p = 1; p <= 12; ++p)
        r.periodfactor[size_t(p)] = 1;
    Table& t = dm().qvcodatestbl;
    t.ensureOpen();
    e70filtercodates();
    for (t.first(); !t.eof(); t.next()) {
        const int p = t.field("c3period").asInteger();
        if (p < 1 || size_t(p) >= c.periodmonth.size())
            continue;
        const DateParts pay = splitDateParts(t.field("c3payday").asString());
        c.periodmonth[size_t(p)] = pay.valid ? pay.month : 1;
        if (p <= 12) {
            // This changes the shared viewperiod, which is left at the last period from 1 to 12
            // that was read.
            c.viewperiod = p;
            r.periodfactor[size_t(p)] = at(c.periodrate, p);
        }
    }
}

// Clears the month's totals before the early return, so that a month without listed periods adds
// nothing to the base and takes nothing off the contributions.
void d347accumnssa()
{
    PayEmployee& e = payemp();
    e.monthsal = e.monthusdsal = e.monthallow = e.monthallowraw = 0;
    e.monthnssae = e.monthnssac = e.monthnssai = e.monthusdnssae = e.monthusdnssac = 0;
    e.monthmixflag = N;
    if (payrun().weekperiod[1] <= 0)
        return;
    d359nssaweek();
    d353weekallows();
}

void d359nssaweek()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int first = payrun().weekperiod[1];
    const int last = lastWeek();
    if (first <= 0)
        return;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select t1period, t1nssae, t1nssac, t1nssai, t1usdnssae, t1usdnssac from qvtran "
                       "where t1comp = ? and t1number = ? and t1year = ? and t1period >= ? and t1period <= ?"),
        {c.c2comp, c.m1number, c.viewyear, first, last});
    while (q.next()) {
        const int p = q.value(0).toInt();
        long double ne = q.value(1).toDouble(), nc = q.value(2).toDouble(), ni = q.value(3).toDouble();
        const long double ue = q.value(4).toDouble(), uc = q.value(5).toDouble();
        const QString mode = at(c.periodcurrency, p);
        // Stored ZWL amounts are brought to ZiG before being added: 5,000 at a zigRate of 2,500
        // counts as 2.00. Contributions of a mode "A" period are left as they are; the insurable
        // amount is divided in either case.
        if (preZig(p)) {
            ni = b10cents(ni / zigRate());
            if (!is(mode, "A")) {
                ne = b10cents(ne / zigRate());
                nc = b10cents(nc / zigRate());
            }
        }
        e.monthnssai += ni;
        e.monthnssae += ne;
        e.monthnssac += nc;
        // For a mode "A" period the main columns have been counted and its US$ columns are passed
        // over. It does not mark the month as mixed either.
        if (is(mode, "A"))
            continue;
        e.monthusdnssae += ue;
        e.monthusdnssac += uc;
        // A mode other than "A" or "N" marks the month as mixed, which sends d188roundnssa through
        // its recalculation in local currency.
        if (!is(mode, "N"))
            e.monthmixflag = Y;
    }
}

// Reads the same period range as d359nssaweek, so that the pay added to the base and the
// contributions taken off belong to the same periods.
void d353weekallows()
{
    const Context& c = ctx();
    const int first = payrun().weekperiod[1];
    const int last = lastWeek();
    if (first <= 0)
        return;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(", y1money from qvytdallow "
                       "where y1comp = ? and y1number = ? and y1year = ? and y1period >= ? and y1period <= ? "
                       "order by y1period, y1seq"),
        {c.c2comp, c.m1number, ytdYear(c.viewyear), first, last});
    while (q.next())
        d355accumoneperiod(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDouble(), q.value(3).toString().trimmed());
}

// Sorts one stored line into the month's salary or allowances, in local currency. The ZiG division
// comes first so that each later step works on current amounts.
void d355accumoneperiod(int period, int code, long double amount, const QString& money)
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const QString mode = at(c.periodcurrency, period);
    if (preZig(period) && !is(money, "A"))
        amount = b10cents(amount / zigRate());
    if (code == 0) {
        if (is(mode, "A")) {
            amount = timesRate(amount);
            e.monthusdsal += amount;
        }
        e.monthsal += amount;
        return;
    }
    // These two codes count as US$ salary in every currency mode. The converted amount goes into
    // monthusdsal as well, because the US$ part of the base is also held in local currency.
    if (code == 100 || code == 95) {
        const long double converted = timesRate(amount);
        e.monthsal += converted;
        e.monthusdsal += converted;
        return;
    }
    if (!allowCodeInTable(code) || !is(c.allowreg[size_t(code)], "Y") || !nssaType(c.allowtypes[size_t(code)]))
        return;
    e.monthallowraw += amount;
    // A line is treated as US$ when its whole period was in mode "A", when it is marked "Y" in a
    // mode "E" period, or when its code lies above usdallowfrom in a mode "C" period.
    const bool convert = is(mode, "A") || (is(money, "Y") && is(mode, "E"))
                         || (code > payrun().usdallowfrom && is(mode, "C"));
    e.monthallow += convert ? timesRate(amount) : amount;
}

// ---- year-to-date recomputation and month totals ---------------------------------------------

YtdNssaAllowances ytdNssaAllowances()
{
    const Context& c = ctx();
    YtdNssaAllowances out;
    QSqlQuery ya = dm().ibquorin.exec(
        QStringLiteral("select y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(" from qvytdallow "
                       "where y1comp = ? and y1number = ? and y1year = ? and y1period >= ? and y1period <= ?"),
        {c.c2comp, c.m1number, ytdYear(c.viewyear), c.fromperiod, c.toperiod});
    while (ya.next()) {
        const int p = ya.value(0).toInt();
        const int code = ya.value(1).toInt();
        const long double amount = ya.value(2).toDouble();
        if (!allowCodeInTable(code) || !is(c.allowreg[size_t(code)], "Y"))
            continue;
        // The US$ salary's line is salary: the recomputation takes it from the history rows' US$
        // salary, and an allowance of it would count the US$ salary twice.
        if (code == 100)
            continue;
        if (is(at(c.periodcurrency, p), "E") && is(c.allowusd[size_t(code)], "Y")) {
            out.usd += amount;
            // Each line is converted at its own period's rate and rounded by itself: 10.00 at 20
            // and 10.00 at 25 give 450.00, whatever the rate of the last period.
            out.usdlocal += b10cents(amount * at(c.periodrate, p));
        } else {
            out.local += amount;
        }
    }
    return out;
}

// Adds up the stored contributions of the period range and works them out afresh on the range's
// total salary and allowances, for comparison. The pay date, cross rate and bothmode are put back
// at the end; m1salary, the age, the short-time amounts, leavepayamt, perfamt and the m2
// contribution registers keep the range's values, so the employee has to be loaded again before
// his ordinary calculation.
void f295ytdnssa()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const int from = c.fromperiod, to = c.toperiod;
    if (!c.d3birth.trimmed().isEmpty()) {
        try {
            int years = 0;
            d20age(c.d3birth, years);
            c.empage = years;
        } catch (const ConversionError&) {
            // A birth date that is not a date leaves the age as loaded.
        }
    }
    const bool savedBoth = c.bothmode;
    const double savedRate = c.c3crossrate;
    // The currency mode of the range's last period decides for the whole range.
    c.bothmode = is(at(c.periodcurrency, to), "E");
    AllowanceTotals allow;
    c.m1stamt = 0;
    e.usdshortamt = 0;
    e.ytdnssae = e.ytdnssac = e.ytdnssai = e.ytdnssatot = e.ytdnssasal = 0;
    e.ytdcalcnssae = e.ytdcalcnssac = e.ytdcalcnssai = 0;

    const YtdNssaAllowances read = ytdNssaAllowances();
    allow.local = read.local;
    allow.usd = read.usdlocal;
    allow.total = allow.local + allow.usd;

    // The recomputation runs at the pay date of the range's last row; the company's own pay date
    // is given back afterwards.
    const QString companyPayDate = c.c2paydate;
    long double salary = 0;
    QSqlQuery tr = dm().ibquorin.exec(
        QStringLiteral("select t1period, t1paydate, t1nssae, t1nssac, t1nssai, t1netsal, t1nstsalary from qvtran "
                       "where t1comp = ? and t1number = ? and t1year = ? and t1period >= ? and t1period <= ? "
                       "order by t1period"),
        {c.c2comp, c.m1number, c.viewyear, from, to});
    while (tr.next()) {
        const int p = tr.value(0).toInt();
        const QString paydate = tr.value(1).toString().trimmed();
        // The query's order by period makes the latest period's date the one that remains; an
        // empty date does not replace an earlier one.
        if (!paydate.isEmpty())
            c.c2paydate = paydate;
        e.ytdnssae += tr.value(2).toDouble();
        e.ytdnssac += tr.value(3).toDouble();
        e.ytdnssai += tr.value(4).toDouble();
        salary += tr.value(5).toDouble() + b05frate(tr.value(6).toDouble(), at(c.periodrate, p));
    }
    e.ytdnssatot = e.ytdnssae + e.ytdnssac;
    e.ytdnssasal = salary;

    e.leavepayamt = 0;
    e.perfamt = 0;
    e.totshortamt = 0;
    c.m1salary = double(salary);
    // The range is worked at the rate of its last period.
    c.c3crossrate = double(at(c.periodrate, to));
    calcNssa([&allow] {
        PayEmployee& emp = payemp();
        emp.nssaallow = allow.total;
        emp.nssaallowloc = allow.local;
        emp.nssaallowusd = 0;   // the US$ lines are counted converted in the total
    });
    // Copied out at once, because the m2 registers are shared with the ordinary calculation and
    // the next one overwrites them.
    e.ytdcalcnssae = e.m2nssae;
    e.ytdcalcnssac = e.m2nssac;
    e.ytdcalcnssai = e.m2nssai;
    c.c2paydate = companyPayDate;
    c.c3crossrate = savedRate;
    c.bothmode = savedBoth;
}

// Totals the calendar month of the pay date from the stored lines, choosing periods by
// periodcalmonth and not by the week slots. It shares monthsal and monthallow with nssaAmounts,
// which clears them, so they have to be read before the next calculation.
void f224accumfornssa()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.monthsal = e.monthallow = e.monthnssadedn = 0;
    const int month = payMonth();
    const bool convert = c.bothmode || c.pcentmode;
    QSqlQuery ya = dm().ibquorin.exec(
        QStringLiteral("select y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(" from qvytdallow "
                       "where y1comp = ? and y1number = ? and y1year = ? and y1period >= ?"),
        {c.c2comp, c.m1number, ytdYear(c.c2taxyear), c.startperiod});
    while (ya.next()) {
        const int p = ya.value(0).toInt();
        if (at(c.periodcalmonth, p) != month)
            continue;
        const int code = ya.value(1).toInt();
        long double amount = ya.value(2).toDouble();
        const bool usdCode = code == 0 || (allowCodeInTable(code) && is(c.allowusd[size_t(code)], "Y"));
        const long double periodRate = at(c.periodrate, p);
        // A period without a rate keeps its amount as stored, which avoids a division by zero.
        if (convert && usdCode && periodRate > 0)
            amount /= periodRate;
        const QString type = allowCodeInTable(code) ? c.allowtypes[size_t(code)] : QString();
        // Types "P" and "R" count as salary here without the allowreg test; other codes need
        // allowreg "Y" or are left out of both totals.
        if (code == 0 || code == 100 || is(type, "P") || is(type, "R"))
            e.monthsal += amount;
        else if (allowCodeInTable(code) && is(c.allowreg[size_t(code)], "Y"))
            e.monthallow += amount;
    }
    QSqlQuery yd = dm().ibquorin.exec(
        QStringLiteral("select y2period, y2amt from qvytddedn "
                       "where y2comp = ? and y2number = ? and y2year = ? and y2period >= ? and y2dedn = ?"),
        {c.c2comp, c.m1number, ytdYear(c.c2taxyear), c.startperiod, 91});
    while (yd.next())
        if (at(c.periodcalmonth, yd.value(0).toInt()) == month)
            e.monthnssadedn += yd.value(1).toDouble();
}

} // namespace qv
