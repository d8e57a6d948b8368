// The tax-free bonus of the old pay run: the year's tax-free amount and limits, the share of the
// limits the bonuses of earlier periods used, the tax-free and taxable bonus of the year and of
// the period, and the division of the tax-free amount between the local and the US$ bonus; and
// the medical expenses of the tax year.
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <algorithm>

namespace qv::oldpay {

namespace {

using oldhelp::is;

// The `limit` divided between a local and a US$ bonus whose sum is above it: all to the one when
// the other is 0, else by the US$ share to four decimals.
void divideLimit(long double limit, long double& local, long double& usd)
{
    if (local + usd <= limit)
        return;
    if (local == 0) {
        usd = limit;
    } else if (usd == 0) {
        local = limit;
    } else {
        const long double share = b09fourdec(usd / (local + usd));
        usd = b10cents(limit * share);
        // Taking the local part as what is left, not rounding it by itself, makes the two parts
        // add up to the limit exactly.
        local = limit - usd;
    }
}

// Divides by the rate to cents. A rate of 0 or below gives 0, so a period without a rate adds
// nothing and never divides by zero.
long double atRate(long double amount, long double rate) { return rate > 0 ? b10cents(amount / rate) : 0; }

} // namespace

// Starts from the limits passed in and replaces only what the year calls for. The year's tax-free
// amount is replaced for 2020 to 2023 alone; before and after those years the caller's figure
// stands. The two limits are replaced from 2022 on, with no last year.
BonusLimits bonusLimitsOf(int taxyear, int semester, const QString& periodmode, const QString& usdpaye,
                          const QString& payecurr, const QString& usdyear, const BonusLimits& current)
{
    BonusLimits out = current;
    if (taxyear >= 2022) {
        out.limitlocal = 7500000;
        out.limitusd = 700;
    }
    if (taxyear >= 2020 && taxyear <= 2023) {
        // This test comes before the year tests, so a US$ taxpayer gets 700 in each of the four
        // years, whatever local amount the year has.
        if (!is(periodmode, "N") && is(usdpaye, "Y") && is(payecurr, "U"))
            out.taxfreebonus = 700;
        else if (taxyear == 2021)
            out.taxfreebonus = 100000;
        else if (taxyear >= 2022)
            out.taxfreebonus = 500000;
        else
            out.taxfreebonus = semester == 2 ? 25000 : 5000;
    }
    // Must stay after the block above, as it replaces the 700 or the local amount set there. In
    // 2020 a US$ payer in mode "A", or with usdyear "Y", ends with 320.
    if (taxyear == 2020 && is(usdpaye, "Y") && (is(periodmode, "A") || is(usdyear, "Y")))
        out.taxfreebonus = 320;
    return out;
}

// Limits in two currencies can't be added, so the use of the year's exemption is kept in percent:
// each period takes its bonus from the percentage still left and adds what it took. A local period
// measures against limitlocal, another against limitusd. The order of in.periods matters, since
// early periods use up the limit first.
BonusPercentages bonusPercentagesOf(const BonusPercentInput& in)
{
    BonusPercentages out;
    const bool localpaye = is(in.payecurr, "Z");
    // Worked afresh at each call from the running sums, so a period sees what the periods before
    // it took.
    const auto left = [&out]() { return 100 - out.usedusd - out.usedlocal; };
    if (in.yearlocal != 0 || in.yearusd != 0) {
        for (const BonusPeriod& p : in.periods) {
            const long double r = left();
            // A tenth of a percent or less counts as used up, which keeps rounding remnants from
            // giving tiny exemptions. Above 100, which a negative local bonus can cause, the
            // period is passed over too.
            if (!(r > 0.1L && r <= 100) || !is(p.finalfds, "N"))
                continue;
            if (is(p.mode, "N")) {
                // A limit of 0 leaves nothing tax-free.
                if (p.local == 0 || in.limitlocal == 0)
                    continue;
                // With limitlocal 7500000 and nothing used, a bonus of 3000000 is wholly free and
                // takes 40 percent. The next local period then has 60 percent left, at most
                // 4500000.
                const long double free = b10cents(r * in.limitlocal / 100);
                const long double taken = std::min(p.local, free);
                const long double pct = taken / in.limitlocal * 100;
                out.usedusd += pct;
                // pcentxbonus gathers the percentages of periods paid in the mode that matches the
                // tax currency, companion those of the other mode. The amounts of the other mode
                // go to the conv sums at the period's own rate. The choice of sum further down is
                // the mirror of this one.
                if (localpaye) {
                    out.firstlocal += taken;
                    out.pcentxbonus += pct;
                } else {
                    out.companion += pct;
                    out.convlocal += atRate(taken, p.rate);
                }
                continue;
            }
            if ((p.local == 0 && p.usd == 0) || in.limitusd == 0)
                continue;
            long double lb = p.local, ub = p.usd;
            // The period's local and US$ bonus share one limit here, so they are cut together
            // before their percentages are taken. With 60 percent of 700 left they may come to 420
            // between them.
            divideLimit(b10cents(r * in.limitusd / 100), lb, ub);
            if (is(in.payecurr, "U")) {
                out.firstlocal += lb;
                out.firstusd += ub;
            } else {
                out.convlocal += atRate(lb, p.rate);
                out.convusd += atRate(ub, p.rate);
            }
            long double& sum = localpaye ? out.companion : out.pcentxbonus;
            if (lb > 0) {
                out.usedusd += lb / in.limitusd * 100;
                sum += lb / in.limitusd * 100;
            }
            if (ub > 0) {
                out.usedlocal += ub / in.limitusd * 100;
                sum += ub / in.limitusd * 100;
            }
        }
    }
    // The percentage left to the period in hand, after the earlier periods and before its own
    // bonus is taken off.
    out.left = left();
    out.periodfreelocal = out.periodfreeusd = 0;
    const long double r = out.left;
    // The period gets no exemption in a final run, without a bonus of its own, or when a hundredth
    // of a percent or less is left. This floor is lower than the one for the earlier periods.
    if (!in.normalrun || (in.periodlocal == 0 && in.periodusd == 0) || !(r > 0.01L && r <= 100))
        return out;
    if (localpaye) {
        out.periodfreelocal += std::min(in.periodlocal, b09fourdec(r * in.limitlocal / 100));
    } else {
        long double lb = in.periodlocal, ub = in.periodusd;
        divideLimit(b09fourdec(r * in.limitusd / 100), lb, ub);
        if (is(in.payecurr, "U")) {
            out.periodfreelocal += lb;
            out.periodfreeusd += ub;
        }
    }
    return out;
}

// Takes the exemption in one of two ways. For a mixed year taxed in US$, with US$ paid and a
// forecast, it builds on the parts bonusPercentagesOf worked per period; otherwise it sets the
// year's bonus against the one tax-free amount and gives the period what remains.
TaxFreeBonuses taxFreeBonusesOf(const TaxFreeInput& in)
{
    TaxFreeBonuses out;
    const bool usdpayeU = is(in.usdpaye, "Y") && is(in.payecurr, "U") && !is(in.periodmode, "A");
    if (in.mixedyear && is(in.payecurr, "U") && in.usdpaid && in.forecast) {
        out.ytaxfree = in.firstusd + in.firstlocal;
        out.ytbonus = in.yearusd + in.yearlocal - out.ytaxfree;
        // The period's free part is used first on the marked bonus of the same currency. What the
        // marked US$ bonus can't take up is kept in usdremainder.
        out.secondusd = std::min(in.periodfreeusd, in.periodusdmarked);
        out.secondlocal = std::min(in.periodfreelocal, in.periodlocalmarked);
        out.usdremainder = in.periodfreeusd - out.secondusd;
        out.ctaxfree = in.periodfreelocal + in.periodfreeusd;
    } else {
        const long double year = (is(in.usdyear, "Y") && usdpayeU) ? in.yearusd + in.yearlocal : in.yearlocal;
        out.ytaxfree = std::min(year, in.taxfreebonus);
        out.ytbonus = (in.usdpaid && usdpayeU ? in.yearusd : in.yearlocal) - out.ytaxfree;
        // With a tax-free amount of 700, a year's bonus of 500 and 400 in this period, ytaxfree is
        // 500 and ctaxfree 200, which leaves a ctbonus of 200. The floor of 0 guards against an
        // exemption already used up.
        out.ctaxfree = std::min(in.p2bonus, std::max<long double>(0, in.taxfreebonus - out.ytaxfree));
    }
    // The inner minimum keeps the taxable part from going below 0 when the exemption is larger
    // than the bonus.
    out.ctbonus = in.p2bonus - std::min(in.p2bonus, out.ctaxfree);
    out.irregular = in.unmarked;
    // The exemption covers the marked bonus first and only the excess lowers the unmarked. With
    // 100 marked, 300 unmarked and 250 free, irregular is 300 less 150, so 150. A shortfall on the
    // marked bonus is not added.
    if (out.ctaxfree >= in.marked)
        out.irregular -= out.ctaxfree - in.marked;
    return out;
}

// Divides the tax-free amount by the currencies in which the bonus was paid. The period parts
// passed in are returned unchanged wherever no branch sets them.
CurrencySplit bonusCurrencySplitOf(const CurrencySplitInput& in)
{
    CurrencySplit out;
    out.periodfreeusd = in.periodfreeusd;
    out.periodfreelocal = in.periodfreelocal;
    out.localsum = in.earlierlocal + in.periodlocal;
    out.usdsum = in.earlierusd + in.periodusd;
    const long double total = out.localsum + out.usdsum;
    const bool forecast = is(in.forecastyear, "Y");
    // Below the tax-free amount nothing has to be cut, so the bonuses are taken whole. A total
    // equal to it goes on to the division by share.
    if (total < in.taxfreebonus) {
        if (forecast) {
            out.firstusd = out.usdsum;
            out.firstlocal = out.localsum;
            if (in.paysleft > 1) {
                out.periodfreeusd = in.periodusd;
                out.periodfreelocal = in.periodlocal;
            }
        } else {
            out.firstusd = in.periodusd;
            out.firstlocal = in.periodlocal;
        }
        return out;
    }
    // No bonus in a divisor: no share, both parts 0.
    if (is(in.forecastyear, "N")) {
        // Without a forecast only the period's bonus is divided, over what the year has left. When
        // nothing is left, the period parts stay as they were passed in.
        const long double rest = in.taxfreebonus - in.ytaxfree;
        const long double divisor = in.periodlocal + in.periodusd;
        if (rest > 0 && divisor != 0) {
            const long double share = b09fourdec(in.periodusd / divisor);
            out.firstusd = b10cents(rest * share);
            out.firstlocal = b10cents(rest * (1 - share));
            out.periodfreeusd = out.firstusd;
            out.periodfreelocal = out.firstlocal;
        }
        return out;
    }
    if (total != 0) {
        // A limit of 700 with 400 local and 600 US$ in the year gives a share of 0.6: 420 to US$
        // and 280 to local.
        const long double share = b09fourdec(out.usdsum / total);
        out.firstusd = b10cents(in.taxfreebonus * share);
        out.firstlocal = b10cents(in.taxfreebonus * (1 - share));
    }
    if (in.paysleft > 1) {
        const long double divisor = out.localsum + in.periodusd;
        if (divisor != 0) {
            const long double q = b10cents(in.periodusd / divisor);
            out.periodfreeusd = b10cents(q * in.ctaxfree);
            // The local part is the remainder of ctaxfree, so both parts together equal it to the
            // cent.
            out.periodfreelocal = in.ctaxfree - out.periodfreeusd;
        } else {
            out.periodfreeusd = out.periodfreelocal = 0;
        }
    }
    return out;
}

} // namespace qv::oldpay

namespace qv::oldpay {

// Sorts the year's rows into the period in hand and the rest of the year. A row goes to one side
// at most, because the first branch ends with continue.
MedExpenses medicalExpensesOf(const MedExpInput& in)
{
    MedExpenses out;
    for (const MedExpRow& row : in.rows) {
        if (row.year != in.taxyear)
            continue;
        const long double amount = row.amount;
        const long double converted = (in.usdpaye && row.local) ? b05frate(amount, in.rate) : amount;
        // In a final run, or with fewer than two pays left, the period's own rows are not taken as
        // current. They fall through to the year's part, which counts them only under a forecast.
        if (row.period == in.period && !in.finalfds && in.paysleft >= 2) {
            out.cmedexp += amount;
            if (!in.usdpaye) {
                out.current += converted;
                out.zcmedexp += row.local ? amount : b04nstamt(amount, in.rate);
            } else if (row.local && !is(in.periodmode, "A")) {
                out.current += converted;
                out.zcmedexp += amount;
            } else {
                out.ucmedexp += amount;
                out.current += amount;
            }
            continue;
        }
        if (!in.forecast)
            continue;
        // The three callbacks may be left unset: the period then counts as not US$, its mode as
        // "N" and its semester as 1.
        const bool usdperiod = in.usdperiod && in.usdperiod(row.period);
        const QString mode = in.modeof ? in.modeof(row.period) : QStringLiteral("N");
        // Mode "A" periods enter whatever the tax currency. Other periods enter here only when
        // both the employee's PAYE and the period are in US$; the local case below also asks for
        // the same semester.
        if ((in.usdpaye && usdperiod) || is(mode, "A")) {
            out.ytd += converted;
            out.ymedexp += converted;
            if (row.local)
                out.yearlocal += converted;
            else
                out.yearusd += amount;
        } else if (!in.usdpaye && !usdperiod && (in.semesterof ? in.semesterof(row.period) : 1) == in.semester) {
            out.cmedexp += amount;
            out.ymedexp += converted;
            out.yearlocal += row.local ? amount : b04nstamt(amount, in.rate);
        }
    }
    out.medexp = in.forecast ? out.current + out.ymedexp : out.current;
    return out;
}

} // namespace qv::oldpay

// ---- the bonus routines of the run ----------------------------------------------------------------

namespace qv::oldpay {

namespace {

using payhelp::at;
using oldhelp::forecasting;
using oldhelp::finalFds;
bool mixedYear() { return is(paygen().mixedyear, "Y"); }
long double rateOf(int period) { return periodRate(ctx().periodrate, period); }

} // namespace

// Takes the amounts of the context as the starting point and leaves the result in
// oldwork().bonus.limits, which the other bonus routines read. It therefore has to run before
// them.
void bonuslimits()
{
    const Context& c = ctx();
    BonusLimits table;
    table.taxfreebonus = c.taxfreebonus;
    table.limitlocal = c.bonuslimit2;
    table.limitusd = c.bonuslimit3;
    oldwork().bonus.limits = bonusLimitsOf(c.c2taxyear, oldrun().semester, c.periodmode, paygen().usdpaye,
                                           c.taxcurrency, payemp().anyusdperiod, table);
}

void bonuspercentages()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    BonusWork& b = w.bonus;
    BonusPercentInput in;
    // Periods count from 1, and the size test keeps the loop inside the bonus vector when it is
    // shorter than yearupdates.
    for (int p = 1; p <= c.yearupdates && p < int(w.ytda.periodlocalbonus.size()); ++p) {
        BonusPeriod period;
        period.mode = at(c.periodcurrency, p).trimmed().isEmpty() ? QStringLiteral("N") : at(c.periodcurrency, p);
        // bonusPercentagesOf counts a period only when this flag is "N", so a blank flag is passed
        // as "N".
        period.finalfds = at(c.periodfinalfds, p).trimmed().isEmpty() ? QStringLiteral("N") : at(c.periodfinalfds, p);
        period.local = at(w.ytda.periodlocalbonus, p);
        period.usd = at(w.ytda.periodusdbonus, p);
        period.rate = rateOf(p);
        in.periods.push_back(period);
    }
    in.yearlocal = w.ytda.yearlocalbonus;
    in.yearusd = w.ytda.yearusdbonus;
    in.limitlocal = b.limits.limitlocal;
    in.limitusd = b.limits.limitusd;
    in.payecurr = c.taxcurrency;
    in.normalrun = !finalFds();
    in.periodlocal = w.localbonus;
    in.periodusd = w.t1usdbonus;
    const BonusPercentages o = bonusPercentagesOf(in);
    b.firstlocal = o.firstlocal;
    b.firstusd = o.firstusd;
    b.pcentxbonus = o.pcentxbonus;
    b.companion = o.companion;
    b.convlocal = o.convlocal;
    b.convusd = o.convusd;
    b.left = o.left;
    b.periodfreelocal = o.periodfreelocal;
    b.periodfreeusd = o.periodfreeusd;
}

// Needs the limits, and in the mixed case the first and period parts of bonuspercentages, already
// in the work area.
void taxfreebonuses()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    BonusWork& b = w.bonus;
    TaxFreeInput in;
    in.mixedyear = mixedYear();
    in.usdpaid = is(oldrun().usdpaid, "Y");
    in.forecast = forecasting();
    in.payecurr = c.taxcurrency;
    in.periodmode = c.periodmode;
    in.usdpaye = paygen().usdpaye;
    in.usdyear = payemp().anyusdperiod;
    in.taxfreebonus = b.limits.taxfreebonus;
    // From 2024 the tax tables of the local currency carry the year's tax-free bonus in US$: for an
    // employee taxed locally it is its local value at the period's rate, not the US$ figure taken
    // as local money.
    if (c.c2taxyear >= 2024 && is(c.taxcurrency, "Z") && c.c3crossrate > 0)
        in.taxfreebonus = b10cents(in.taxfreebonus * c.c3crossrate);
    in.yearusd = w.ytda.yearusdbonus;
    in.yearlocal = w.ytda.yearlocalbonus;
    in.firstusd = b.firstusd;
    in.firstlocal = b.firstlocal;
    in.periodfreeusd = b.periodfreeusd;
    in.periodfreelocal = b.periodfreelocal;
    in.periodusdmarked = w.usdbonusnotn;
    in.periodlocalmarked = w.localbonusnotn;
    in.p2bonus = w.p2bonus;
    in.unmarked = w.taxablebonus;
    in.marked = w.taxfreebonus;
    const TaxFreeBonuses o = taxFreeBonusesOf(in);
    b.ytaxfree = o.ytaxfree;
    b.ytbonus = o.ytbonus;
    b.ctaxfree = o.ctaxfree;
    b.ctbonus = o.ctbonus;
    b.irregular = o.irregular;
    // Repeats the condition of the first branch in taxFreeBonusesOf and must change with it. The
    // other branch does not work out the three values below, so they are stored only when this is
    // false.
    b.fromyeartotals = !(in.mixedyear && is(in.payecurr, "U") && in.usdpaid && in.forecast);
    if (!b.fromyeartotals) {
        b.secondusd = o.secondusd;
        b.secondlocal = o.secondlocal;
        b.usdremainder = o.usdremainder;
    }
}

// The order is fixed: limits, then percentages, then the tax-free parts built on both. When the
// percentages step is passed over, taxfreebonuses reads the parts as they already stand in the
// work area.
void bonusworking()
{
    const Context& c = ctx();
    bonuslimits();
    if (mixedYear() && is(oldrun().usdpaid, "Y") && forecasting() && is(c.q1flag67, "Y"))
        bonuspercentages();
    taxfreebonuses();
}

// Serves the period in hand first and then the earlier periods, with b.used as the running total
// that mixedbonuspart checks and raises. The totals are reset here because the steps below add to
// them.
void mixedbonus()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    BonusWork& b = w.bonus;
    bonuslimits();
    const long double limit = b.limits.taxfreebonus;
    const bool usdpaye = is(c.taxcurrency, "U");
    b.periodfreelocal = b.periodfreeusd = b.secondlocal = b.secondusd = b.used = 0;
    if ((w.t1usdbonus != 0 || w.localbonus != 0) && !finalFds()) {
        if (c.zwgonly) {
            b.periodfreelocal += std::min(b05frate(w.localbonus), limit);
            b.used += b.periodfreelocal;
        } else {
            long double local = w.localbonus, usd = w.t1usdbonus;
            divideLimit(limit, local, usd);
            if (usdpaye) {
                b.periodfreelocal += local;
                b.periodfreeusd += usd;
            }
            b.used += b.periodfreelocal + b.periodfreeusd;
        }
    }
    if (w.ytda.yearlocalbonus != 0 || w.ytda.yearusdbonus != 0) {
        const PayEmployee& e = payemp();
        // Goes from the latest period back, so the most recent bonuses get what is left of the
        // limit first. An empty vector gives a start of -1 and no pass at all. Periods marked
        // other than "N" in usdperiod are left out.
        for (int p = std::min<int>(c.yearupdates, int(w.ytda.periodlocalbonus.size()) - 1); p >= 1; --p) {
            if (is(at(e.usdperiod, p), "N"))
                mixedbonuspart(p);
        }
    }
}

// Exempts one earlier period's bonus up to what b.used leaves of the limit. With a limit of 700
// and 500 used, at most 200 is exempted, and later calls find nothing left.
void mixedbonuspart(int period)
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    BonusWork& b = w.bonus;
    const long double remaining = b.limits.taxfreebonus - b.used;
    if (remaining <= 0)
        return;
    // Copies, since divideLimit overwrites its arguments and the year-to-date amounts must stay
    // whole.
    long double local = at(w.ytda.periodlocalbonus, period);
    long double usd = at(w.ytda.periodusdbonus, period);
    const QString mode = at(c.periodcurrency, period);
    if (is(mode, "N") || mode.trimmed().isEmpty()) {
        if (local == 0)
            return;
        // Only what fits under the limit is tax-free, whichever currency the PAYE is in.
        const long double capped = std::min(b05frate(local, rateOf(period)), remaining);
        // The capped amount is counted as used in either case; the tax currency decides only
        // whether it is kept as a direct or a second part.
        b.used += capped;
        (is(c.taxcurrency, "Z") ? b.directlocal : b.secondlocal) += capped;
        return;
    }
    if (local == 0 && usd == 0)
        return;
    divideLimit(remaining, local, usd);
    if (is(c.taxcurrency, "U")) {
        b.directlocal += local;
        b.directusd += usd;
    } else {
        b.secondlocal += local;
        b.secondusd += usd;
    }
    b.used += local + usd;
}

// Belongs after taxfreebonuses, whose ytaxfree and ctaxfree it reads. It replaces the first and
// period parts in the work area, which are also inputs of taxfreebonuses, so running that again
// afterwards would start from the divided amounts.
void bonuscurrencysplit()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    BonusWork& b = w.bonus;
    CurrencySplitInput in;
    in.periodlocal = w.localbonus;
    in.periodusd = w.t1usdbonus;
    in.earlierlocal = w.ytda.earlierlocalbonus;
    in.earlierusd = w.ytda.earlierusdbonus;
    in.taxfreebonus = b.limits.taxfreebonus;
    in.ytaxfree = b.ytaxfree;
    in.ctaxfree = b.ctaxfree;
    in.forecastyear = oldrun().forecastyear;
    in.paysleft = c.c2pdaysleft;
    in.periodfreeusd = b.periodfreeusd;
    in.periodfreelocal = b.periodfreelocal;
    const CurrencySplit o = bonusCurrencySplitOf(in);
    b.firstusd = o.firstusd;
    b.firstlocal = o.firstlocal;
    b.periodfreeusd = o.periodfreeusd;
    b.periodfreelocal = o.periodfreelocal;
}

} // namespace qv::oldpay
