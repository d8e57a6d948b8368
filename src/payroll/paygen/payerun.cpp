#include "payroll/paygen/payerun.h"

#include "payroll/calc/netrounding.h"
#include "payroll/rules/payhelpers.h"

#include "payroll/calc/earninglines.h"

#include "common/amounts.h"
#include "common/context.h"
#include "payroll/rules/payebands.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/paygen/runchecks.h"
#include "payroll/calc/statutory.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

using payhelp::is;
bool payeOrdinaryRun() { return is(ctx().c2f6, "N"); }
bool payeFinalFds() { return is(ctx().c3finalfds, "Y"); }
bool splitEmployee() { return ctx().bothmode || ctx().pcentmode; }
// A rate that is not positive converts one to one.
using payhelp::usableRate;
// Rounding a nil amount leaves a negative zero; the records keep a plain 0.
long double plainZero(long double v) { return v == 0 ? 0.0L : v; }
// The salary of the gross: the salary after its short time. The short-time line, when the payslip
// shows the short time among the allowances, is made after the lines are totalled and lowers no
// allowance, so the gross takes the short time off the salary with or without it. An employee
// paid in both currencies has his local salary after its local short time, and his US$ side takes
// his US$ short time off his US$ salary as this takes the local one off the local salary.
long double grossSalary()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    if (c.zwgonly || c.usdmode || c.bothmode)
        return (long double)c.m1salary - e.zwgshortamt;
    return c.m1salary;
}

// The local gross of an employee paid by a percentage split: the local part of his salary at the
// cross rate after its local short time (his short-time line, made after the lines are totalled,
// lowers no allowance) and the local parts of his lines.
long double pcentLocalGross()
{
    const PayEmployee& e = payemp();
    return (long double)e.rtsalary + e.pcentearn;
}

} // namespace

void calcpaye()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const bool forecast = is(g.forecastpay, "Y");

    // 1. Irregular income of the period.
    if (g.basicfromnet) {
        e.p2iregallow = 0;
        e.p2irreg = 0;
    } else if (payeOrdinaryRun()) {
        e.p2iregallow = (e.remainingpays <= 1 && !is(g.forecastpay, "N")) ? 0 : e.p2irreg + e.p2ytsever;
        e.p2irreg += e.p2ytsever;
    } else if (!is(e.bonusswitch1, "X") && !is(e.bonusswitch2, "X")) {
        e.p2iregallow = e.separateamt;
        e.p2irreg = e.separateamt;
    }
    // 2. With fewer than two pays left the irregular income is part of the year's gross.
    if (is(c.q1flag94, "N") && e.remainingpays < 2 && payeOrdinaryRun() && forecast) {
        e.p2extragross += e.p2irreg;
        e.p2expgross += e.p2irreg;
        e.p5cashallow += e.p2irreg;
    }
    // 3./4. The deductible pension and the taxable income (in basic-from-net mode the gross-up's
    //       round has formed them with the basic it tries).
    if (!g.basicfromnet)
        taxableincome();
    payefromtaxable();
    // A negative annual taxable amount is kept as 0.
    if (e.p2taxable < 0)
        e.p2taxable = 0;
}

void taxableincome()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const bool forecast = is(g.forecastpay, "Y");
    e.p2nstpendedn = forecast ? e.p2ytdpension + e.p2ytdnec : e.p2extrapension;
    if (is(c.q1flag94, "Y")) {
        e.p2taxable = e.p2expgross - e.p2ytdpension - e.p2ytdnec;
        if (is(c.q1flag100, "Y"))
            e.p2taxable -= e.p2irreg;
    } else {
        e.p2taxable = e.p2expgross - e.p2nstpendedn - e.p2expnec - payrun().substotal - e.p2ytaxfreeb - e.p2utaxfree
                      - e.p2ztaxfree;
    }
}

void payefromtaxable()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();

    // 1. Band tax of the year: no credit comes off here.
    e.p2payebefore = taxbands(e.p2taxable);
    e.p2netpaye = e.p2payebefore;
    e.payeworking = e.p2payebefore;
    e.p2payeafter = 0;
    e.p2iregpaye = 0;

    // 2. Tax on irregular income.
    const bool severance = e.p2ytsever > 0 && e.remainingpays > 1;
    if ((is(c.q1flag100, "Y") && e.p2irreg != 0) || severance || (!payeOrdinaryRun() && e.separateamt != 0))
        irregularpaye();

    // 3. AIDS levy of the PAYE after the irregular tax (worked out under averaging too).
    if (e.p2netpaye == 0) {
        e.aidslevy = 0;
    } else {
        if (severance)
            e.p2netpaye += e.p2iregpaye;
        e.p2payeafter = e.p2netpaye;
        e.aidslevy = a339aidslevy(e.p2payeafter);
    }
    e.p2naids = e.aidslevy;

    // 4. What is left to pay in the year, less the credits of the year's earlier periods (the
    //    period's own credits come off the period's PAYE below), and the period's share of it.
    const long double yearTax = e.p2netpaye;
    e.p2expregpaye = e.p2netpaye + e.aidslevy;
    const long double earlierCredits = e.p2ycredandaids - e.p2mcredandaids;
    e.p2payeleft = e.p2expregpaye - e.p2ytdpaye - e.p2xtrazimrapaye - earlierCredits;
    // No pays left (the final run of the year): the whole balance falls in this period.
    e.p2ipaye = c.c2pdaysleft != 0 ? e.p2payeleft / c.c2pdaysleft : e.p2payeleft;
    e.payebalance = e.p2expregpaye + e.p2iregpaye;

    // 5. The period's PAYE less the period's credits, worked on the tax before the levy: the tax
    //    left in the year (what was paid and credited before carries its levy: its tax part comes
    //    off), the period's share, less the tax part of the period's credits; that tax to the cent,
    //    and the levy 3 % of the rounded tax.
    const long double taxLeft = yearTax - taxbeforelevy(e.p2ytdpaye + e.p2xtrazimrapaye + earlierCredits);
    const long double creditTax = e.p2mcredandaids - a341aidspart(e.p2mcredandaids);
    const long double periodTax = (c.c2pdaysleft != 0 ? taxLeft / c.c2pdaysleft : taxLeft) - creditTax;
    e.p2netpaye = payewithlevy(periodTax).paye;

    // 6./7. One currency, or the split between US$ and ZWG.
    const bool split = splitEmployee() && is(g.paycurrency, "U") && !is(g.linecurrency, "A");
    e.payesplit = false;
    if (split) {
        usdshare();
        e.p2dpdaysleft = c.c2pdaysleft;
        splitpaye();
        e.payesplit = true;
    } else {
        const long double p = e.p2netpaye < 0 ? 0 : e.p2netpaye;
        e.p2zimpaye = p;
        e.p2paye = p;
        e.payeworking = p;
    }
}

void irregularpaye()
{
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    e.p2iregpaye = 0;
    if (g.basicfromnet)
        return;
    const bool separate = !payeOrdinaryRun();
    if (separate && is(e.bonusswitch1, "N") && is(e.bonusswitch2, "N"))
        return;
    if (!separate && e.remainingpays <= 1 && !is(g.forecastpay, "N"))
        return;
    // A second walk; the band results of the taxable income itself are kept.
    const auto amounts = e.bandamt, taxes = e.bandtaxamt;
    const long double total = e.bandtotal, remain = e.bandremain, marginal = e.bandmarginal;
    if (separate && e.separateamt != 0) {
        // The taxable income holds only the taxable part of the separate amount, the period's bonus
        // less its tax-free part, in the tax currency (the bonus of a local line of an employee
        // taxed in US$ is its US$ value): only that part comes off it again. Without a bonus amount
        // the separate amount itself is taken.
        const long double taxed = e.p2bonus != 0 ? std::max(0.0L, e.p2ctbonus) : e.separateamt;
        e.p2iregpaye = e.p2payebefore - taxbands(e.p2taxable - taxed);
    } else
        e.p2iregpaye = taxbands(e.p2taxable + e.p2irreg) - e.p2payebefore;
    e.bandamt = amounts;
    e.bandtaxamt = taxes;
    e.bandtotal = total;
    e.bandremain = remain;
    e.bandmarginal = marginal;
}

void usdshare()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.c2taxyear < 2020)
        return;
    e.usdsharepaye = 0;
    e.p2nstprata = 0;
    if (c.zwgonly)
        return;
    const long double pays = e.remainingpays > 0 ? e.remainingpays : 1;
    const long double projusd = e.p2regugross * pays;
    const long double projzwg = e.p2regzgross * pays;
    // The pension and NEC credits of each currency over the same pays: the US$ ones with the
    // US$ before-tax deductions, the ZWG ones in the PAYE currency.
    e.p2upencred = e.p2zpencred = 0;
    if (is(paygen().forecastpay, "Y")) {
        // The funds taken at the month end only come off the pays left once a month, not every
        // pay: the pays they skip take them out again.
        const long double skip = std::min(paysfundsskip(), pays);
        const long double zwgfunds = b10cents(((long double)e.m2pensione + e.pension2e) / usableRate(c.c3crossrate));
        e.p2upencred = b10cents((e.p2ucpencred + e.usddeductible) * pays - e.m2penue * skip);
        e.p2zpencred = b10cents(b10cents(e.p2zcpencred / usableRate(c.c3crossrate)) * pays - zwgfunds * skip);
    }
    if (splitEmployee() && is(c.q1flag94, "Y")) {
        // The severance counts once, in the currency of its lines, as the period pays it: the
        // severance step's taxable part of the year is not added again (it would count a US$
        // severance twice, and put a local one into the US$ income). A severance line is never
        // regular, so its US$ stands among the US$ irregular earnings as well: taken from there.
        // The bonus of the period counts once, in each currency by the part of it paid there: in an
        // ordinary run the line split gives its US$ part (an irregular bonus line's US$ stands among
        // the US$ irregular earnings as well: taken from there), the rest is local; a separate
        // allowance run has the bonus of each currency from its lines.
        long double usdbonus = e.usdbonus, zwgbonus = e.zwgbonus;
        if (payeOrdinaryRun()) {
            usdbonus = e.usdbonuspart;
            zwgbonus = e.p2bonus - e.usdbonuspart;
        }
        e.p2totusd = projusd + e.usdirregearn - e.usdirregsever - e.usdirregbonus + e.severanceother + usdbonus
                     - e.p2upencred;
        e.p2totrtgs = projzwg + e.p2rtgsirreg + e.severancezwg + zwgbonus - e.p2zpencred;
        // A currency whose credits exceed its income has no share of the PAYE: a negative base
        // would give the other currency more than the whole year's PAYE.
        e.p2totusd = std::max<long double>(e.p2totusd, 0);
        e.p2totrtgs = std::max<long double>(e.p2totrtgs, 0);
        const long double total = e.p2totusd + e.p2totrtgs;
        // Without income in either currency the PAYE stays in the currency it is worked in (US$).
        e.usdsharepaye = total != 0 ? e.p2totusd / total : 1;
        e.p2nstprata = e.usdsharepaye * 100;
    }
}

void splitpaye()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const bool averaged = is(c.q1flag94, "Y");
    const long double expected = averaged ? e.p2netpaye : e.p2expregpaye;
    long double zwgpart = 0;
    if (e.payebalance < 0) {
        e.p2nexpregpaye = 0;
        e.p2zimpaye = 0;
    } else if (splitEmployee()) {
        e.p2nexpregpaye = b10cents(expected * e.usdsharepaye);
        e.p2zimpaye = expected - e.p2nexpregpaye;
        zwgpart = b10cents(e.p2zimpaye);
    }
    e.p2zpayeleft = zwgpart;
    e.p2npayeleft = e.p2nexpregpaye;
    if (is(g.forecastpay, "N")) {
        if (e.p2zpayeleft < 0)
            e.p2zpayeleft = 0;
        if (e.p2npayeleft < 0)
            e.p2npayeleft = 0;
    }
    if (splitEmployee()) {
        e.p2zexpregpaye = b10cents(e.p2zpayeleft * usableRate(c.c3crossrate));
        if (c.c2pdaysleft != 0) {
            e.p2dpdaysleft = averaged ? 1 : c.c2pdaysleft;
            e.p2zregpaye = b10cents(e.p2zexpregpaye / e.p2dpdaysleft);
            e.p2nregpaye = b10cents(e.p2npayeleft / e.p2dpdaysleft);
        } else {
            e.p2zregpaye = e.p2zexpregpaye;
            e.p2nregpaye = e.p2npayeleft;
        }
    }
    if (averaged) {
        e.payeworking = e.p2expregpaye;
        e.p2zpaye = e.p2zregpaye;
        e.p2nstpaye = e.p2nregpaye;
    } else {
        // The period's PAYE of both sides, held in US$ as the rest of the year's working is (the
        // expected PAYE and the PAYE paid so far): the local part back at the period's rate.
        e.p2payeleft = b05frate(e.p2zregpaye, usableRate(c.c3crossrate)) + e.p2nregpaye;
        e.p2regpaye = e.p2payeleft;
    }
}

void deductiontotals()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    const long double periods = e.periodsnow;
    const auto clearTotals = [&] {
        e.p2gross = 0;
        e.empdedns = 0;
        e.emprcontribs = 0;
    };
    e.usddedns = 0;
    if (!payeFinalFds()) {
        if (payeOrdinaryRun()) {
            if (c.m1salary == 0 && c.m1nstsal == 0 && e.t1allows == 0) {
                paystep::checklessrows();
                if (g.firstlessamt == 0)
                    clearTotals();
                e.zwgdedns = e.empdedns;
                return;
            }
            // The salary in the employee's own currency: a company paying wholly in US$ keeps it in
            // m1salary, as the salary routine reads it. An employee paid in both currencies is paid
            // his US$ lines on the US$ side (his US$ gross): his gross here is the local side's.
            e.p2gross = grossSalary() + e.t1allows;
            if (c.bothmode)
                e.p2gross -= e.t1usdallows;
            // A percentage split's salary is his whole pay in US$ terms: his gross here is the
            // local side's, the local part of the salary at the cross rate and the local parts of
            // his lines, as his local PAYE and deductions are.
            if (c.pcentmode)
                e.p2gross = pcentLocalGross();
            e.empdedns = periods * e.m2nssae + e.m2savings + e.m2negbf + periods * e.m2fune;
            e.emprcontribs = periods * (e.m2nssac + e.m2func);
            const bool monthlyOrMonthEnd = is(c.c2paid, "M") || is(c.c2monthend, "Y");
            if (!monthlyOrMonthEnd) {
                if (is(c.c2f2, "N")) {
                    e.empdedns += periods * (e.m2pensione + e.pension2e);
                    e.emprcontribs += periods * (e.m2pensionc + e.pension2c + e.m2penuc);
                }
                if (is(c.c2f3, "N")) {
                    e.empdedns += periods * e.m2nece;
                    e.emprcontribs += periods * e.m2necc;
                }
                if (is(c.c2f4, "N"))
                    e.empdedns += e.m2union + e.m2zunionb;
                if (is(c.c2f5, "N")) {
                    e.empdedns += periods * (long double)c.m2medaide;
                    e.emprcontribs += periods * (long double)c.m2medaidc;
                }
            } else {
                // The second fund is deducted with the first, as its payslip line shows it.
                e.empdedns += periods * (e.m2pensione + e.pension2e + e.m2nece + (long double)c.m2medaide);
                e.emprcontribs += periods * (e.m2pensionc + e.pension2c + e.emprsubs + e.m2penuc + e.m2necc + (long double)c.m2medaidc);
                e.empdedns += e.m2union + e.m2zunionb;
            }
            // A company paying in US$ only keeps two of its own amounts in the US$ columns: the
            // second union's dues (the dues step moves them there) and the US$ medical aid that
            // Monetary Details takes. Both are its own currency and come off his pay under the
            // same switches as the rest, as his payslip lists them.
            if (c.usdmode && is(c.p7flag122, "A")) {
                if (monthlyOrMonthEnd || is(c.c2f4, "N"))
                    e.empdedns += e.m2uunionb;
                if (monthlyOrMonthEnd || is(c.c2f5, "N"))
                    e.empdedns += periods * (long double)c.m2nstmedaide;
            }
            // The US$ deductions of an employee paid in both currencies or by a percentage split,
            // under the same switches: NSSA and the US$ negative pay brought forward always.
            if (splitEmployee()) {
                e.usddedns = periods * e.m2nssaue + e.m2nstnegbf;
                if (monthlyOrMonthEnd || is(c.c2f2, "N"))
                    e.usddedns += periods * e.m2penue;
                if (monthlyOrMonthEnd || is(c.c2f3, "N"))
                    e.usddedns += periods * e.m2usdnece;
                if (monthlyOrMonthEnd || is(c.c2f4, "N"))
                    e.usddedns += e.m2usdunion + e.m2uunionb;
                if (monthlyOrMonthEnd || is(c.c2f5, "N"))
                    e.usddedns += periods * (long double)c.m2nstmedaide;
            }
        } else {
            e.p2gross = e.t1allows;
            e.emprcontribs = 0;
        }
    } else {
        e.empdedns = e.m2negbf + (is(g.paycurrency, "Z") ? 0 : e.m2nstnegbf);
        e.p2gross = 0;
        e.emprcontribs = 0;
    }
    e.zwgdedns = e.empdedns;
    g.gross = double(e.p2gross);
    g.dedns = double(e.empdedns);
}

void settlepaye()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    const QString& ind = c.m1taxind;
    const bool override = is(ind, "C") || is(ind, "D");
    const long double cross = usableRate(c.c3crossrate);

    // 1. Everything in the company currency to begin with.
    e.zwgpayeamt = e.payeworking;
    e.companypaye = e.payeworking;
    e.allcurrpaye = e.payeworking;
    e.usdpayeamt = 0;
    e.usdportion = 0;
    e.usdaidspart = 0;
    bool allcurrSet = false;

    // 2. Employees with US$ PAYE.
    if (c.usdmode || (c.bothmode && is(g.paycurrency, "U")) || c.pcentmode) {
        if (override) {
            e.companypaye = e.m2taxamt;
            if (c.usdmode) {
                e.usdpayeamt = e.m2taxamt;
                e.zwgpayeamt = 0;
            } else {
                e.zwgpayeamt = e.m2taxamt;
                e.usdpayeamt = e.m2nsttaxamt;
            }
            if (c.c2taxyear >= 2020 && c.bothmode && is(g.usdpaye, "Y")) {
                e.allcurrpaye = b05frate(e.zwgpayeamt, g.runrate) + e.usdpayeamt;
                allcurrSet = true;
            }
        } else if (splitEmployee() && is(g.paycurrency, "U") && is(g.linecurrency, "U")) {
            e.usdpayeamt = e.p2nregpaye;
            e.zwgpayeamt = e.p2zregpaye;
            if (c.c2pdaysleft > 1 || !payeOrdinaryRun()) {
                if (e.usdpayeamt < 0 || (!payeFinalFds() && is(e.usdearn, "N")))
                    e.usdpayeamt = 0;
                if (e.zwgpayeamt < 0 || (!payeFinalFds() && is(e.zwgearn, "N")))
                    e.zwgpayeamt = 0;
            }
        } else {
            if (e.payeworking < 0 && (c.c2pdaysleft > 1 || is(g.forecastpay, "N")))
                e.payeworking = 0;
            if (c.zwgonly) {
                e.zwgpayeamt = e.payeworking;
                e.usdpayeamt = 0;
            } else if (c.usdmode || is(g.linecurrency, "A")) {
                e.usdpayeamt = e.payeworking;
                e.zwgpayeamt = 0;
            }
        }
        e.usdportion = e.usdpayeamt;
        e.usdaidspart = a341aidspart(e.usdpayeamt);
        payrun().usdpayetotal += e.usdpayeamt;
    }
    e.zwgaidspart = a341aidspart(e.zwgpayeamt);

    // 3. Rounded PAYE, its AIDS part and the PAYE in US$ over both currencies.
    e.payeworking = b10cents(e.payeworking);
    e.aidspart = a341aidspart(e.payeworking);
    e.payelessaids = e.payeworking - e.aidspart;
    if (!allcurrSet)
        e.allcurrpaye = e.usdpayeamt + b10cents(e.zwgpayeamt / cross);

    // 4. The working record's PAYE and AIDS.
    const bool twoCurrencyPeriod = !is(c.periodmode, "A") && !is(c.periodmode, "N");
    const bool zwgFinal = payeFinalFds() && is(c.c3zfinalfds, "R");
    if (!(c.zwgonly && twoCurrencyPeriod) || zwgFinal) {
        e.p2paye = e.payeworking;
        e.p2aids = e.aidspart;
    }

    // 5. Tax year 2024: the first semester's ZWG PAYE in ZiG in the Final FDS run for ZWG.
    if (c.viewyear == 2024 && c.taxsemester == 1 && zwgFinal) {
        e.p2zigfromsem1 = b10cents(e.p2paye / usableRate(c.c3zigrate));
        e.payeworking = e.p2zigfromsem1;
        e.zwgpayeamt = e.p2zigfromsem1;
    }
}

// An employee paid wholly in US$ has his pay in the company's own figures (his salary, his lines,
// his deductions, his PAYE, all in US$) and his US$ PAYE in the US$ figures, which the pay update
// posts as his PAYE. His US$ side is his whole pay: the gross, deductions and net beside that PAYE,
// so that it adds up as every other currency's does (a US$ gross of his US$-flagged lines alone, less
// his whole PAYE, left a negative US$ net). His loan repayments are his US$ other deductions
// already; the other deductions of the period join them.
namespace {

void usdsideofwholeusdpay()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    if (!c.usdmode || c.zwgonly)
        return;
    e.usdgross = e.p2gross;
    e.usddedns = e.zwgdedns;
    e.usdotherdedns += e.zwgotherdedns;
    e.usdnet = b10cents(e.usdgross - e.usddedns - e.usdotherdedns - e.usdpayeamt);
    e.usddedntotal = e.usddedns + e.usdotherdedns + e.usdpayeamt;
    g.usdgross = double(e.usdgross);
}

} // namespace

void calcnetpay()
{
    const Context& c = ctx();
    PayGen& g = paygen();
    PayEmployee& e = payemp();
    const QString& ind = c.m1taxind;
    const bool override = is(ind, "C") || is(ind, "D");

    applytaxindicator();
    settlepaye();

    // 1. A separate allowance run pays the tax on the irregular income with its levy, and nothing
    //    of the regular PAYE settled above: the tax and its levy sit wholly in the currency the
    //    employee is taxed in (US$ unless he is taxed in the local currency), the other side is 0.
    if (!payeOrdinaryRun()) {
        const PayeAndLevy irregular = payewithlevy(e.p2iregpaye);
        e.payeworking = irregular.paye;
        e.p2paye = irregular.paye;
        e.p2aids = irregular.levy;
    }
    // The directive amounts of an override (below) stand as settled; any other employee's parts
    // follow the separate run's tax.
    if (!payeOrdinaryRun() && !override) {
        const long double paye = e.payeworking, levy = e.p2aids;
        const bool local = c.zwgonly || is(g.paycurrency, "Z");
        const long double settledUsd = e.usdportion;
        const long double cross = usableRate(c.c3crossrate);
        e.usdpayeamt = local ? 0 : paye;
        e.zwgpayeamt = local ? paye : 0;
        e.usdaidspart = local ? 0 : levy;
        e.zwgaidspart = local ? levy : 0;
        // Paid in both currencies (or by a percentage split) and taxed in US$: the tax is deducted
        // from the awards it is due on, in the currency each is paid in, shared as the run pays
        // them (the US$ awards beside the local ones at the period's rate); the local part in local
        // currency at the period's rate. A run that pays him no US$ deducts no US$ PAYE.
        const long double usdpaid = linesregs().usdseptotal, localpaid = linesregs().zwgseptotal / cross;
        if (!local && splitEmployee() && paye != 0 && usdpaid + localpaid > 0) {
            const long double share = b09fourdec(usdpaid / (usdpaid + localpaid));
            e.usdpayeamt = b10cents(paye * share);
            e.zwgpayeamt = b10cents((paye - e.usdpayeamt) * cross);
            e.usdaidspart = a341aidspart(e.usdpayeamt);
            e.zwgaidspart = a341aidspart(e.zwgpayeamt);
        }
        e.usdportion = e.usdpayeamt;
        // The working record holds the run's tax in each currency, not the month's regular split.
        e.p2nstpaye = e.usdpayeamt;
        e.p2zpaye = e.zwgpayeamt;
        e.aidspart = levy;
        e.payelessaids = paye - levy;
        e.allcurrpaye = e.usdpayeamt + b10cents(e.zwgpayeamt / usableRate(c.c3crossrate));
        payrun().usdpayetotal += e.usdpayeamt - settledUsd;
    }
    // 2. PAYE per currency to the cent; the PAYE in the company's currency.
    e.usdpayeamt = plainZero(b10cents(e.usdpayeamt));
    e.zwgpayeamt = plainZero(b10cents(e.zwgpayeamt));
    e.payeworking = plainZero(b10cents(e.payeworking));
    if (c.usdmode && is(c.p7flag122, "A"))
        e.companypaye = e.usdpayeamt;
    else if (c.zwgonly && is(c.p7flag122, "N"))
        e.companypaye = e.payeworking;
    else
        e.companypaye = e.zwgpayeamt;
    if (override) {
        e.companypaye = e.m2taxamt;
        if (c.usdmode)
            e.usdpayeamt = e.m2taxamt;
        else if (!c.zwgonly)
            e.usdpayeamt = e.m2nsttaxamt;
    }
    // 3. ZWG gross and earnings. The earnings are the period's allowances alone, never the salary.
    if (payeFinalFds() || (c.m1days == 0 && e.t1allows == 0)) {
        e.zwggross = 0;
        e.zwgearnings = 0;
    } else if (!payeOrdinaryRun()) {
        // The award of the run; paid wholly in US$ by a company paying in US$ only, his US$ award
        // is the company-currency gross, as his whole gross of an ordinary run is.
        const LinesRegisters& l = linesregs();
        e.zwggross = l.zwgseptotal + (c.usdmode && is(c.p7flag122, "A") ? l.usdseptotal : 0);
        e.zwgearnings = e.zwggross;
    } else if (c.pcentmode) {
        e.zwggross = pcentLocalGross();
        e.zwgearnings = e.pcentearn;
    } else {
        // The gross of the period holds the salary in the employee's currency besides the
        // allowances: the company-currency gross is that, less what was paid in US$ (already left
        // out of the gross of an employee paid in both currencies), and the earnings are that
        // gross without the salary.
        const bool whole = (c.usdmode && is(c.p7flag122, "A")) || (c.zwgonly && is(c.p7flag122, "N")) || c.bothmode;
        e.zwggross = whole ? e.p2gross : e.p2gross - e.usdregearn - e.usdirregearn;
        e.zwgearnings = e.zwggross - grossSalary();
    }
    // 4. PAYE adjustments carried in. Paid wholly in US$ by a company paying in US$ only, his US$
    //    adjustment comes off the company's own figures, whose net he is paid (his US$ side takes
    //    it from there with the rest of his pay).
    if (c.usdmode && is(c.p7flag122, "A"))
        e.zwgotherdedns += e.m2usdadjust;
    else
        e.usdotherdedns += e.m2usdadjust;
    e.zwgotherdedns += e.m2zwgadjust;
    // The net rounded up last period comes back off this one, as the payslip's "Rounding Dedn" and
    // the journal's deduction 99 show it (the month-to-date record writes it under these terms).
    if (runroundsnet() && !payeFinalFds() && hasperiodpay() && e.m2roundbf != 0)
        e.zwgotherdedns += b10cents(e.m2roundbf);
    // So does the US$ net rounded last period, for an employee whose US$ net the run rounds (paid
    // in both currencies or by a percentage split): the month-to-date record carries it and the
    // pay update and the journal take it as deduction 85.
    if (runroundsnet() && !payeFinalFds() && hasperiodpay() && (c.bothmode || c.pcentmode) && e.m2uroundbf != 0)
        e.usdotherdedns += b10cents(e.m2uroundbf);
    // 5. Net pay. In a separate allowance run an employee paid in both currencies has his US$
    //    allowances of the run on his US$ side (his US$ gross) alone: his local gross and net hold
    //    his local ones (the run's gross holds both, as the tax on them is worked).
    if (!payeOrdinaryRun() && c.bothmode)
        g.gross = double(e.zwggross);
    const long double localgross = !payeOrdinaryRun() && c.bothmode ? e.zwggross : e.p2gross;
    if (!c.zwgonly)
        e.usdnet = e.usdgross - e.usddedns - e.usdotherdedns - e.usdpayeamt;
    e.zwgnet = b10cents(localgross - e.companypaye - e.zwgotherdedns - e.zwgdedns);
    // 6. Negative pay is carried to the next period.
    const bool hasPay = e.p2gross != 0 || e.usdgross != 0;
    if (payeOrdinaryRun() && is(c.m1current, "Y") && is(g.currentpay, "Y") && hasPay) {
        // The negative pay of the period is kept as the negative net itself (the payslip, the
        // control totals and the pay update all read it so); what is carried to the next period
        // is the amount to take off then, 0 less it.
        if (e.zwgnet < 0) {
            e.m2negall = double(e.zwgnet);
            e.zwgdedns += e.zwgnet;
            e.zwgnet = 0;
        }
        if (e.usdnet < 0 && is(g.usdpaye, "Y") && (is(c.p7flag122, "E") || c.pcentmode)) {
            e.m2nstnegall = e.usdnet;
            e.usddedns += e.usdnet;
            e.usdnet = 0;
        }
    }
    // 8. Net of the transaction record and the deduction totals of each currency.
    e.zwgnettran = e.p2reggross - e.zwgpayeamt - e.zwgotherdedns - e.zwgdedns;
    e.usddedntotal = e.usddedns + e.usdotherdedns + e.usdpayeamt;
    e.zwgdedntotal = e.zwgdedns + e.zwgotherdedns + e.zwgpayeamt;

    e.companypaye = plainZero(e.companypaye);
    g.paye = double(e.companypaye);
    g.dedns = double(e.zwgdedns);
    g.otherdedns = double(e.zwgotherdedns);
    // The company-currency total takes the PAYE the company-currency net takes (the US$ PAYE of
    // an employee paid wholly in US$ in mode "A"), so gross less this total is the net.
    g.totaldedns = double(e.zwgdedns + e.zwgotherdedns + e.companypaye);
    g.netpay = double(e.zwgnet);
    g.usdgross = double(e.usdgross);
    g.zwggross = double(e.zwggross);
    g.negpaybf = double(e.m2negbf + e.m2nstnegbf);
    // 7. Rounding of net pay, on the totals above, which it adjusts: the ZWG rounding when there is
    // a net, a rounding amount and pay outside a Final FDS period, in an ordinary run or in a
    // separate allowance run that pays the employee his allowance when the company rounds that
    // allowance (p7flag125 "Y", as the month-to-date record, the payslip and the pay update take
    // it); the US$ rounding likewise for employees paid in both currencies or by a percentage split.
    if (runroundsnet() && !payeFinalFds() && hasPay) {
        if (g.netpay != 0 && c.p7roundamt > 0)
            roundnetpay();
        if ((c.bothmode || c.pcentmode) && c.q1uroundamt > 0)
            roundusdnetpay();
        g.usdgross = double(e.usdgross);
        g.zwggross = double(e.zwggross);
    }
    usdsideofwholeusdpay();
}

void regulargross()
{
    Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    e.p2annualdays = frequencyFactor(c.c2paid, g.freqfactor);
    // 1. Gross of the period.
    if (payeFinalFds())
        e.p2gross = 0;
    else if (!payeOrdinaryRun())
        e.p2gross = (e.p2bonus == 0 && e.separateamt == 0) ? 0 : e.t1allows;
    else
        e.p2gross = e.t1allows + grossSalary();
    // 2. Regular gross.
    if (!payeFinalFds()) {
        c.viewperiod = c.c2period;
        e.p2reggross = e.p5cashallow + e.netsalary;
        e.regbasicusd = c.m1nstsal;
        e.regzwgsalary = 0;
        if (c.c2pdaysleft != 0) {
            if (c.pcentmode)
                e.regzwgallow += e.zwgpartusd;
            else if (is(c.q1flag57, "Y") || !c.usdmode)
                e.regzwgallow += e.regzwgsalary = (long double)c.m1salary / usableRate(g.runrate);
            if (payeOrdinaryRun())
                e.zwgtotalfigure += e.netsalary;
        }
        // The regular gross of each currency: the US$ salary and regular US$ lines, and the
        // regular ZWG allowances with the ZWG salary (both in the PAYE currency).
        e.p2regugross = e.usdreggross + e.usdshare1;
        e.p2regzgross = e.regzwgallow;
    }
    forecastregulargross();
}

void forecastregulargross()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    // 3. Less the converted ZWG pension credit.
    e.p2allgross = e.p2reggross - e.p2zconvpencred;
    // 4.-7. The forecast of the remaining periods.
    if (is(g.forecastpay, "N")) {
        e.p2extragross = c.c2pdaysleft * e.p2allgross;
        return;
    }
    if (payeFinalFds()) {
        e.p2extragross = 0;
        return;
    }
    if (e.remainingpays < 2) {
        e.p2extragross = e.p2allgross;
    } else if (is(c.q1flag100, "N")) {
        // The pension the month-end-only fund does not take comes off no pay's gross.
        e.p2extragross = e.remainingpays * e.p2allgross + pensionnottaken();
    } else {
        e.p2extragross = e.p2allgross + e.p2ytdregallow;
        // Averaging over the year's days; a year without days has nothing to average.
        e.p2averegallow = e.p2annualdays != 0 ? e.p2extragross / e.p2annualdays : 0;
    }
}

} // namespace qv
