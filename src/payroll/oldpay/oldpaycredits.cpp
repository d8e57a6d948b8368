// The old pay generation's deductibles and credits of the PAYE: the medical-aid and medical-expenses
// credits of the year, the deductible NEC and union dues, NSSA and pension of the period with the
// pension deductible for the rest of the year, and the year's pension limits.
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "payroll/calc/nssa.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"

#include <algorithm>

namespace qv::oldpay {

namespace {

using oldhelp::is;

int periodsInYear(const QString& paid) { return is(paid, "W") ? 52 : is(paid, "F") ? 26 : 12; }

// No other job and no tax directive: the year is forecast for him.
bool fdsEmployee()
{
    const Context& c = ctx();
    return !is(c.m1otherjob, "Y") && !is(c.m1taxind, "C") && !is(c.m1taxind, "D");
}

int monthsLeft()
{
    const QDate pay = shortTextToDate(ctx().c2paydate);
    return pay.isValid() ? 12 - pay.month() + 1 : 0;
}

// Two currencies in 2020 to 2023 with the employee taxed in US$, or a percentage of the gross in
// US$ taxed in US$ from 2020: local figures are taken in US$.
bool convertsToUsd()
{
    const Context& c = ctx();
    return (c.yr2020to2023 && (c.bothmode || c.pcentmode) && c.c3crossrate > 0 && is(c.taxcurrency, "U")) || oldhelp::pcentInUsdTerms();
}

// Taxed in US$ on pay in two currencies (or a percentage of the gross) from 2024 as from 2020 to
// 2023: his local deductibles and medical aid are taken in US$ at the period's rate, as his local
// pay is; added as they stand they would take the local amount off his US$ income.
bool localInUsdTerms()
{
    const Context& c = ctx();
    return convertsToUsd() || (c.c2taxyear >= 2024 && (c.bothmode || c.pcentmode) && c.c3crossrate > 0 && is(c.taxcurrency, "U"));
}

long double toUsd(long double local) { return b05frate(local, ctx().c3crossrate); }

} // namespace

// ---- medical credits ------------------------------------------------------------------------------

void medicalCreditsOf(const MedCreditInput& in, Credits& o)
{
    long double local = in.local, other = in.other;
    if (in.convert && in.crossrate > 0) {
        local = b05frate(local, in.crossrate);
        other = b05frate(other, in.crossrate);
    }
    const long double deductible = local + in.usd + other;
    o.p2medaidded = deductible;
    if (in.paysleft <= 0)
        o.p2extramedaid = 0;
    else if (!in.fds)
        o.p2extramedaid = in.periodsinyear * deductible;
    else if (in.local < 0 || in.finalpay)
        o.p2extramedaid = deductible;
    else if (in.monthly || in.monthend)
        o.p2extramedaid = in.paysleft * deductible;
    else if (in.f5)
        o.p2extramedaid = in.monthsleft * deductible;
    else
        o.p2extramedaid = in.paysleft * deductible;
    o.p2expmedaid = in.fds ? in.ytdmedaid + o.p2extramedaid : in.periodsinyear * deductible;
    o.p2medaidcredit = o.p2expmedaid / 2;
    // The local and US$ credits of the medical aid, by the share of each in the deductible.
    o.zmedcred = deductible != 0 ? o.p2medaidcredit * (local + other) / deductible : 0;
    o.umedcred = o.p2medaidcredit - o.zmedcred;
    o.cmedexp = in.cmedexp;
    o.ymedexp = in.ymedexp;
    long double zc = in.zcmedexp, uc = in.ucmedexp;
    if (!in.fds) {
        o.p2cmedexpt = in.cmedexp / 2;
    } else if (!in.finalfds && in.paysleft > 1) {
        o.p2cmedexpt = in.cmedexp != 0 ? in.cmedexp / 2 * 1.03L : 0;
    } else {
        o.zmedcred += zc;
        o.umedcred += uc;
    }
    zc = zc / 2 * 1.03L;
    uc = uc / 2 * 1.03L;
    o.zmedcred = o.zmedcred / 2 * 1.03L;
    o.umedcred = o.umedcred / 2 * 1.03L;
    o.ymedexp = o.ymedexp / 2 * 1.03L;
    o.cmedexp = o.cmedexp / 2 * 1.03L;
    if (in.fds) {
        o.p2medaidcredit = b10cents(o.p2medaidcredit);
        o.p2cmedexpt = b10cents(in.usdshare && in.crossrate > 0 ? b05frate(o.p2cmedexpt, in.crossrate) : o.p2cmedexpt);
        o.zmedcred = b10cents(o.zmedcred);
        o.umedcred = b10cents(o.umedcred);
        // The credit of each currency's expenses is half of them with the levy, halved once
        // above: only rounded here.
        zc = b10cents(zc);
        uc = b10cents(uc);
    }
    o.p2zcmedexp = zc;
    o.p2ucmedexp = uc;
}

void medicalcredits()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    MedCreditInput in;
    in.fds = fdsEmployee();
    in.finalpay = is(payemp().finalpayday, "Y");
    in.monthly = is(c.c2paid, "M");
    in.monthend = is(c.c2monthend, "Y");
    in.f5 = !is(c.c2f5, "N");
    in.finalfds = is(c.c3finalfds, "Y");
    in.paysleft = c.c2pdaysleft;
    in.periodsinyear = periodsInYear(c.c2paid);
    in.monthsleft = monthsLeft();
    in.local = c.m2medaide;
    in.usd = (long double)c.m2nstmedaide + c.m2umedaiddep;
    in.other = c.m2medaiddep;
    in.convert = localInUsdTerms();
    in.crossrate = c.c3crossrate;
    in.ytdmedaid = w.ytdd.p2ytdmedaid;
    medicalexpenses();
    in.cmedexp = w.medexp.cmedexp;
    in.ymedexp = w.medexp.ymedexp;
    in.zcmedexp = w.medexp.zcmedexp;
    in.ucmedexp = w.medexp.ucmedexp;
    in.usdshare = c.bothmode || c.pcentmode || c.usdmode;
    medicalCreditsOf(in, w.cred);
}

// ---- NEC and union --------------------------------------------------------------------------------

void necuniondeductible()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    Credits& o = w.cred;
    // The period's NEC levy and union dues (the second union's too) with the other deductible part
    // (before-tax deductions).
    long double local = (long double)e.m2nece + e.m2union + e.m2zunionb + w.localbeforetax;
    const long double usd = (long double)e.m2usdnece + e.m2usdunion + e.m2uunionb + w.othernec;
    // Taxed in US$ on pay in two currencies, the local levy and dues are deductible at the
    // period's rate, as his local pay is taxed.
    if (localInUsdTerms())
        local = toUsd(local);
    o.p2nec = local + ((c.usdmode || c.bothmode || c.pcentmode) ? usd : 0);
    const bool ahead = c.c2pdaysleft > 0 && !is(c.c3finalfds, "Y");
    if (ahead && (c.bothmode || c.pcentmode || c.usdmode))
        o.expusdnec = c.c2pdaysleft * usd;
    if (!ahead)
        return;
    o.p2extranec = is(payemp().finalpayday, "Y") ? o.p2nec : c.c2pdaysleft * o.p2nec;
    if (fdsEmployee() && c.c2pdaysleft <= 1 && w.periodscovered >= 2) {
        o.p2extranec *= w.periodscovered;
        return;
    }
    o.p2expnec = fdsEmployee() ? o.p2extranec + w.ytdd.p2ytdnec : o.p2extranec;
}

// ---- NSSA and pension ------------------------------------------------------------------------------

void nssaandpension()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    d185calcnssa();
    d191pension();
    // The run deducts, posts and prints the second fund from the money fields.
    e.m2gratuity = e.pension2e;
    e.m2taxable = e.pension2c;
    if (is(c.p7sector, "Min") && e.m2pensionc != 0)
        oldrun().miningpension += b10cents(0.022L * c.m1salary);
    extrapension();
}

long double paysFundsSkip(long double pays)
{
    const Context& c = ctx();
    if (is(c.c2paid, "M") || is(c.c2f2, "N") || is(payemp().finalpayday, "Y") || is(c.c3finalfds, "Y"))
        return 0;
    return std::max<long double>(pays - monthsLeft(), 0);
}

void extrapension()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    Credits& o = w.cred;
    // The period's pension (the first and second fund), in US$ for two currencies from 2020 when he
    // is taxed in US$, a split US$ salary as well (and for a percentage of the gross in US$), with
    // his local NSSA at the period's rate, as his taxable income holds the local salary at that
    // rate, and his US$ NSSA and US$ pension with them: his taxable income holds his US$ pay as well.
    // His pension deduction lines (pension-type codes kept in local currency) count with the funds.
    const long double part = (long double)e.m2pensione + e.pension2e + w.pensiontype;
    const bool usdterms = c.bothmode && c.c3crossrate > 0 && is(c.taxcurrency, "U");
    const bool conv = ((c.yr2020to2023 || c.c2taxyear >= 2024) && usdterms) || oldhelp::pcentInUsdTerms();
    const long double localpart = conv ? 0 : part;
    const long double convpart = conv ? toUsd(part) : 0;
    // What comes off every pay: his NSSA, in the currency the rest is in, with his US$ NSSA and US$
    // pension when that currency is US$ (in local terms they are no part of it, as above).
    const long double everypay = (conv ? toUsd(e.m2nssae) : (long double)e.m2nssae) + (conv ? (long double)e.m2nssaue + e.m2penue : 0);
    o.p2pension = localpart + convpart + everypay;
    if (is(c.c3finalfds, "Y"))
        return;
    const int left = c.c2pdaysleft;
    const bool finalpay = is(payemp().finalpayday, "Y");
    // Paid in US$ only, his pension and NSSA are the company's own figures, which are in US$ (the
    // US$ twins, m2penue and m2nssaue, are those of an employee of both currencies and stay 0):
    // the period's pension above is his US$ one.
    if (c.bothmode || c.pcentmode)
        o.extrausdpension = ((long double)e.m2penue + e.m2nssaue + convpart) * left;
    if (!is(c.c2paid, "M") && !is(c.c2f2, "N") && !finalpay) {
        // A pension taken at the month end only from a weekly or fortnightly payroll: the period's
        // deductible is what every pay takes, his NSSA and his pension deduction lines (lines are
        // deducted from every pay, the month end or not), and the two funds count once for each
        // month left, in US$ terms as well, where they are taken at the period's rate. The NSSA
        // stays in the currency of the rest: local NSSA taken as it stands into a US$ figure would
        // take local money off his US$ income.
        const long double funds = (long double)e.m2pensione + e.pension2e;
        const long double fundsnow = conv ? toUsd(funds) : funds;
        const long double lines = conv ? toUsd(w.pensiontype) : w.pensiontype;
        o.p2pension = everypay + lines;
        o.p2extrapension = left * (everypay + lines) + monthsLeft() * fundsnow;
    } else {
        o.p2extrapension = finalpay ? o.p2pension : left * o.p2pension;
    }
    if (fdsEmployee() && left == 1 && w.periodscovered >= 2)
        o.p2extrapension *= w.periodscovered;
}

void pensionLimitOf(const PensionLimitInput& in, Credits& o, long double& periodlocal)
{
    if (in.taxyear == 2019) {
        if (o.p2exppension > 0 && in.expgross > 0) {
            const long double cap = in.expgross * 0.075L;
            if (o.p2nstpendedn > cap)
                o.p2nstpendedn = cap;
        }
        return;
    }
    if (in.taxyear < 2020 || o.p2nstpendedn <= 0)
        return;
    if (in.fds && in.usdpaye) {
        // The year's expected deductible (the year so far with this period's for each pay left, in
        // both currencies once) against the year's cap; the period's part is limited in proportion.
        const long double total = o.p2nstpendedn;
        if (total > in.maxpension) {
            periodlocal = b10cents(in.maxpension / total * in.periodlocal);
            o.p2nstpendedn = in.maxpension;
        }
    } else if (o.p2nstpendedn > in.maxpension) {
        o.p2nstpendedn = in.maxpension;
    }
}

void pensionlimit()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    maxpension();
    PensionLimitInput in;
    in.taxyear = c.c2taxyear;
    in.fds = fdsEmployee();
    in.usdpaye = is(c.taxcurrency, "U");
    in.maxpension = oldrun().maxpension;
    in.expgross = w.expgross;
    in.periodlocal = w.cred.p2pension;
    long double local = in.periodlocal;
    pensionLimitOf(in, w.cred, local);
    w.cred.p2pension = local;
}

} // namespace qv::oldpay
