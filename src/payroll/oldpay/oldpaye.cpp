// The old pay generation's PAYE: the expected gross of the year, the PAYE of the year and of the
// period by the forecast of the year, its split between the currencies in a mixed year, and the
// deductions step of a current employee that gathers what the PAYE needs.
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/oldpay/oldpaytotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/records/ytdtotals.h"

#include <algorithm>

namespace qv::oldpay {

namespace {

using oldhelp::is;

} // namespace

// ---- the PAYE of the year and of the period ----------------------------------------------------------

Paye payeOf(const PayeInput& in)
{
    Paye o;
    o.p2taxable = in.expgross - in.nstpendedn - in.expnec - in.otherdeductible - in.ytaxfreeb - in.utaxfree - in.ztaxfree;
    // The tax of the year to the cent as the published tables round it.
    o.p2payebefore = taxcents(in.bandtax(o.p2taxable));
    o.p2payeafter = o.p2payebefore - in.taxcredits;
    o.p2netpaye = o.p2payeafter - in.medaidcredit;
    o.p2naids = o.p2netpaye != 0 ? a339aidslevy(o.p2netpaye) : 0;
    o.p2expregpaye = o.p2netpaye + o.p2naids;
    // Irregular income at the margin.
    if (in.separaterun && is(in.bonusswitch, "N")) {
        o.p2iregpaye = 0;
    } else if ((in.ownpaysleft > 1 && in.ordinary) || in.separaterun || !in.forecast) {
        o.p2iregpaye = taxcents(in.bandtax(o.p2taxable + in.irreg)) - o.p2payebefore;
        if (o.p2iregpaye != 0) {
            const long double levy = a339aidslevy(o.p2iregpaye);
            o.p2iregpaye += levy;
            o.p2naids += levy;
        }
    }
    if (o.p2expregpaye + o.p2iregpaye < 0) {
        o.p2expregpaye = o.p2iregpaye = 0;
    } else {
        o.p2expregpaye = b10cents(o.p2expregpaye);
        o.p2iregpaye = b10cents(o.p2iregpaye);
    }
    o.p2payeleft = in.forecast ? o.p2expregpaye - in.ytdpaye - in.ymedexp : o.p2expregpaye;
    // The divisor: his own pays left on a forecast (the company's when he is paid locally only), the
    // company's without one. None left: the whole of what is left is this period's.
    if (in.forecast)
        o.divisor = in.localonly ? in.paysleft : (in.ownpaysleft == 0 ? 1 : in.ownpaysleft);
    else
        o.divisor = in.paysleft;
    // The period's share of what is left, worked on the tax before the levy (what was paid before
    // carries its levy: its tax part comes off): that tax to the cent, and the levy 3 % of the
    // rounded tax, as every period's PAYE carries its levy.
    if (o.divisor > 0 && o.p2payeleft >= 0) {
        const long double before = in.forecast ? taxbeforelevy(in.ytdpaye + in.ymedexp) : 0;
        o.p2regpaye = payewithlevy((o.p2netpaye - before) / o.divisor).paye;
    } else {
        o.p2regpaye = o.divisor > 0 ? b10cents(o.p2payeleft / o.divisor) : o.p2payeleft;
    }
    if (in.separaterun)
        o.p2paye = o.p2iregpaye;
    else if (o.p2payeleft < 0 && in.forecast)
        o.p2paye = o.p2payeleft + o.p2iregpaye;
    else
        o.p2paye = o.p2regpaye + o.p2iregpaye - in.cmedexp;
    return o;
}

MixedSplit mixedSplitOf(const MixedSplitInput& in)
{
    MixedSplit o;
    o.zmedcred = in.zmedcred;
    o.umedcred = in.umedcred;
    o.nstprata = in.nstprata;
    o.zytdpaye = in.zytdpaye;
    o.nytdpaye = in.nytdpaye;
    o.nexpregpaye = b10cents(in.expregpaye * in.nstprata);
    o.zimpaye = in.expregpaye - o.nexpregpaye;
    o.localpart = b10cents(o.zimpaye);
    if (!in.forecast) {
        o.zpayeleft = std::max<long double>(o.localpart, 0);
        o.npayeleft = std::max<long double>(o.nexpregpaye, 0);
    } else {
        long double localleft = o.localpart - o.zmedcred;
        long double usdleft = o.nexpregpaye - o.umedcred;
        if (in.lastpay) {
            // The last pay: the credit one currency cannot use moves to the other, as far as that
            // one has tax left; the tax left of each falls by what it takes over.
            if (localleft < 0 && usdleft > 0) {
                const long double amount = std::min(-localleft, usdleft);
                o.zmedcred -= amount;
                o.umedcred += amount;
                usdleft -= amount;
                localleft += amount;
            } else if (localleft > 0 && usdleft < 0) {
                const long double amount = std::min(-usdleft, localleft);
                o.umedcred -= amount;
                o.zmedcred += amount;
                localleft -= amount;
                usdleft += amount;
            }
        }
        o.zpayeleft = localleft - o.zytdpaye;
        o.npayeleft = usdleft - o.nytdpaye;
        if (in.lastpay) {
            // No refund beyond what the currency deducted this year.
            if (o.zpayeleft < 0 && o.zpayeleft < -o.zytdpaye)
                o.zpayeleft = -o.zytdpaye;
            if (o.npayeleft < 0 && o.npayeleft < -o.nytdpaye)
                o.npayeleft = -o.nytdpaye;
        }
    }
    if (is(in.usdearnmark, "N") && in.paysleft <= 1 && o.zpayeleft > 0 && o.npayeleft > 0) {
        // The last pay carried in US$ only.
        o.allusd = true;
        o.umedcred += o.zmedcred;
        o.zmedcred = 0;
        o.nstprata = 1;
        o.nytdpaye += o.zytdpaye;
        o.zytdpaye = 0;
        o.payeleft = o.npayeleft + o.zpayeleft;
        o.nregpaye = o.regpaye = o.payeleft;
        return o;
    }
    if (!in.usdpart)
        return o;
    // The local part is deducted in local currency at the period's rate; what is left of the year
    // and the period's PAYE stay in US$ (the two parts added in one currency).
    o.zexpregpaye = b10cents(o.zpayeleft * in.crossrate);
    if (in.paysleft == 0) {
        o.zregpaye = o.zexpregpaye;
        o.nregpaye = o.npayeleft;
        o.regpaye = o.npayeleft + o.zpayeleft;
    } else {
        o.zregpaye = b10cents(o.zexpregpaye / in.paysleft);
        o.nregpaye = b10cents(o.npayeleft / in.paysleft);
        o.regpaye = o.nregpaye + b10cents(o.zpayeleft / in.paysleft);
    }
    o.payeleft = o.regpaye;
    return o;
}

IrregularSplit irregularSplitOf(long double iregpaye, long double usdbase, long double wholebase, long double crossrate)
{
    IrregularSplit o;
    usdbase = std::max<long double>(usdbase, 0);
    if (iregpaye == 0 || wholebase <= 0)
        return o;
    o.share = b09fourdec(usdbase / wholebase);
    o.usd = b10cents(iregpaye * o.share);
    o.local = b10cents((iregpaye - o.usd) * crossrate);
    return o;
}

CurrencyShare currencyShareOf(const CurrencyShareInput& in)
{
    CurrencyShare o;
    o.nstprata = in.nstprata;
    o.totusd = in.totusd;
    o.totrtgs = in.totrtgs;
    o.totzwl = in.totzwl;
    // From 2020 the share is the US$ part of his income of the year, in every later year as well:
    // his PAYE is deducted in each currency as he earns in it.
    const bool y2020on = in.taxyear >= 2020;
    if ((in.taxyear == 2019 && in.semester == 2) || (y2020on && in.localonly)) {
        o.nstprata = 0;
        return o;
    }
    if (in.taxyear == 2019) {
        if (in.crossrate > 0) {
            o.totusd = b10cents(in.totusd * in.crossrate);
            // No income of the year at all: no US$ share.
            o.nstprata = o.totzwl != 0 ? b09fourdec(o.totusd / o.totzwl) : 0;
        }
        return o;
    }
    if (!y2020on)
        return o;
    o.totusd += b10cents(in.periodusd * in.paysleft);
    o.totrtgs += b10cents(in.periodlocal * in.paysleft);
    if (in.addirregular) {
        o.totusd += in.irregusd;
        o.totrtgs += in.irreglocal;
    }
    long double usdbase = o.totusd, localbase = o.totrtgs;
    if (in.netofcredits) {
        usdbase -= in.upencred + in.utaxfree;
        localbase -= in.zpencred + in.ztaxfree;
    }
    usdbase = std::max<long double>(usdbase, 0);
    localbase = std::max<long double>(localbase, 0);
    o.totzwl = usdbase + localbase;
    if (o.totzwl > 0)
        o.nstprata = b09fourdec(usdbase / o.totzwl);
    return o;
}

GrossDedn grossAndDeductionsOf(const GrossDednInput& in)
{
    GrossDedn o;
    const long double m = in.multiplier;
    if (in.finalfds) {
        o.dedns = in.negbf + (in.payeusd ? in.usdnegbf : 0);
        return o;
    }
    if (in.separaterun || !in.normal) {
        o.gross = in.allows;
        return o;
    }
    if (in.netsal == 0 && in.allows == 0) {
        if (in.negativefirst)
            o.untouched = true;
        else
            o.cleared = true;
        return o;
    }
    o.gross = (in.localsalary ? in.localsal : in.netsal) + in.allows;
    o.dedns = in.nssae * m + in.broughtforward + in.negbf;
    // The US$ negative pay brought forward comes off the US$ side: in his deductions and in his US$
    // deductions alike, as the US$ lines below, so that his local deductions hold none of it.
    if (in.usdpart) {
        o.dedns += in.usdnegbf;
        o.usddedns += in.usdnegbf;
    }
    o.employer = in.nssac * m;
    if (in.funeralusd)
        o.usddedns += in.fune * m;
    o.dedns += in.fune * m;
    o.employer += in.func * m;
    if (in.monthly) {
        o.dedns += (in.pensione + in.pension2e + in.nece + in.medaid) * m + in.union1 + in.union2;
        o.employer += (in.pensionc + in.gratuity + in.usdpensionc + in.usdnecc + in.necc + in.medaidc) * m;
    } else {
        if (in.f2) {
            o.dedns += (in.pensione + in.pension2e) * m;
            o.employer += (in.pensionc + in.gratuity) * m;
        }
        if (in.f3) {
            o.dedns += in.nece * m;
            o.employer += in.necc * m;
        }
        if (in.f4)
            o.dedns += (in.union1 + in.union2) * m;
        if (in.f5) {
            o.dedns += in.medaid * m;
            o.employer += in.medaidc * m;
        }
    }
    // The US$ lines, as the payslip's deduction lines take them: in his deductions and in his US$
    // deductions alike, so that his local deductions stay as they were.
    if (in.usdsplit) {
        const auto usd = [&o](long double v) {
            o.dedns += v;
            o.usddedns += v;
        };
        const auto times = [m](long double v) { return b10cents(v * m); };
        if (in.monthly || in.f2)
            usd(times(in.usdpensione));
        if (in.usdstatutory) {
            usd(times(in.usdnssae));
            usd(times(in.usdnece));
            if (in.monthly || in.f5)
                usd(times(in.usdmedaid));
        }
    }
    return o;
}

// ---- the run's routines -------------------------------------------------------------------------------

namespace {

void oldstep(const char* name)
{
    // The routines of other parts of the run are called by name (installOldPayStep).
    runOldPayStep(QString::fromLatin1(name));
}

using oldhelp::forecasting;
using oldhelp::finalFds;
using oldhelp::pcentInUsdTerms;
bool separateRun() { return !is(ctx().c2f6, "N"); }

// The salary of the period in the terms of his PAYE, as the gross of a normal run holds it.
long double periodSalary()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    if (pcentInUsdTerms())
        return e.netsalary;
    if (c.pcentmode)
        return e.zwgnetsal;
    if (c.p1pcentsalary >= 100 && c.pptpcent)
        return e.m3salary;
    return e.netsalary;
}

} // namespace

// What a separate run taxes at the margin, in the currency of his PAYE: of a bonus (and of any award
// under the bonus switch "X") its taxable part, the year's tax-free bonus off it first; of another
// award the whole. Paid in both currencies and taxed in US$, the run's local total holds the awards
// of local codes in local currency, taxed at their US$ value at the period's rate, and the awards of
// US$ codes are his US$ allowances of the run, taxed as they stand.
long double separateIrregular()
{
    const Context& c = ctx();
    const OldWork& w = oldwork();
    if (is(c.c2sepbonus, "X") || w.p2bonus != 0)
        return w.bonus.ctbonus;
    if (c.bothmode && is(c.taxcurrency, "U")) {
        const long double local = c.yr2020on && c.c3crossrate > 0 ? b10cents(w.septotal / c.c3crossrate) : w.septotal;
        return local + w.m3nstallow;
    }
    return w.septotal;
}

void periodgross()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    if (finalFds()) {
        w.p2gross = 0;
    } else if (separateRun()) {
        // Paid in both currencies and taxed in US$, the award of a local code (the run's local total)
        // is taken in US$ terms at the period's rate, as an ordinary run takes his local lines; the
        // award of a US$ code as it stands.
        long double gross = w.t1allows;
        if (c.bothmode && c.yr2020on && c.c3crossrate > 0 && is(c.taxcurrency, "U"))
            gross = b10cents(w.septotal / c.c3crossrate) + (w.t1allows - w.septotal);
        w.p2gross = (w.p2bonus != 0 || w.septotal != 0 || w.m3nstallow != 0) ? gross : 0;
    } else if (pcentInUsdTerms()) {
        // A percentage of the gross in US$: his pay is one salary in US$ terms (less its short
        // time), of which a share is paid in US$ and the rest in local currency; the year is taxed
        // on all of it in US$ terms. His lines' local parts are taken at the period's rate with
        // their US$ parts, the irregular ones among them.
        // The bonus (in US$ terms already) is apart from the irregular income: its US$ part is not
        // counted twice.
        w.p2gross = b10cents((long double)w.t1allows / c.c3crossrate) + e.netsalary + w.t1nstearn + w.p2nstirreg;
        w.p2irreg = b10cents((long double)w.p2irreg / c.c3crossrate) + w.p2nstirreg - w.usdirregbonus;
    } else if (c.pcentmode) {
        w.p2gross = w.t1allows + e.zwgnetsal;
    } else if (c.p1pcentsalary >= 100 && c.pptpcent) {
        w.p2gross = w.t1allows + e.m3salary;
    } else if (oldhelp::bothInUsdTerms()) {
        // Both currencies: his salary is taken in US$ terms (the local one at the period's rate with
        // the US$ one), and so are his local lines, the irregular ones among them; his US$ lines,
        // regular and irregular, are his pay beside them. A US$ irregular bonus line is his bonus,
        // which comes off the regular income apart: not his irregular income too.
        w.p2gross = b10cents((long double)w.t1allows / c.c3crossrate) + e.netsalary + w.t1nstearn + w.p2nstirreg;
        w.p2irreg = b10cents((long double)w.p2irreg / c.c3crossrate) + w.p2nstirreg - w.usdirregbonus;
    } else {
        w.p2gross = w.t1allows + e.netsalary;
    }
    // The regular income of the period: its gross less the irregular part and the bonus (taxed at
    // the margin as irregular income, never forecast over the pays left). A separate run pays none
    // of it, but taxes its award at the margin on top of the year's regular income all the same:
    // his salary as his ordinary pay takes it (the award taxed on a year of the award alone falls
    // in the bands taxed at nothing).
    if (finalFds())
        w.regincome = 0;
    else if (separateRun())
        w.regincome = periodSalary();
    else
        w.regincome = w.p2gross - w.p2irreg - w.p2bonus;
    // The rest of the year: the pays left count this one, which the year so far already holds, so
    // the forecast takes the pays after it (none on his final pay day). The year so far holds no
    // salary of a separate run's period: its pays left are all to come.
    if (!forecasting())
        w.forecastpays = c.c2pdaysleft;
    else if (finalFds() || is(e.finalpayday, "Y"))
        w.forecastpays = 0;
    else if (separateRun())
        w.forecastpays = std::max(w.divisor, 0);
    else
        w.forecastpays = std::max(w.divisor - 1, 0);
    w.p2extragross = w.forecastpays * w.regincome;
}

void expectedgross()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    periodgross();
    oldstep("bonusworking");
    w.p2ytdgross = b10cents(w.ytda.ytdgross() + w.p2gross);
    if (finalFds())
        w.expgross = w.p2ytdgross;
    else
        w.expgross = forecasting() ? w.p2extragross + w.p2ytdgross : w.p2extragross;
    // The period's bonus is no part of the forecast: its tax-free part is free and the rest is taxed
    // at the margin as irregular income (added back in his last pay). So is a separate run's award,
    // a bonus or not: what of it is taxed is taxed on top of the year, not in it as well.
    if (!finalFds() && forecasting())
        w.expgross -= separateRun() ? w.p2gross : w.p2bonus;
    if (!finalFds() && !separateRun() && c.c2pdaysleft > 1 && forecasting() && is(c.p7flag30, "N"))
        w.expgross -= w.t1stamt;
    // The rounding brought forward: in a normal run, and in any other with the company's switch
    // once his leave and time have been valued.
    if ((!finalFds() && !separateRun()) || (is(c.p7flag125, "Y") && w.leavepaymarker)) {
        w.localotherdedns += e.m2roundbf;
        if (c.bothmode || c.pcentmode)
            w.usdotherdedns += e.m2uroundbf;
    }
}

namespace {

long double yearcredits(long double periodcredits)
{
    const Context& c = ctx();
    if (periodcredits == 0)
        return 0;
    const bool forecast = forecasting();
    // The pays the year's PAYE is spread over, as payeOf divides it.
    int pays = forecast ? (c.zwgonly ? c.c2pdaysleft : oldwork().divisor) : c.c2pdaysleft;
    if (pays < 1)
        pays = 1;
    long double earlier = 0;
    if (forecast) {
        if (vars().yearendage > 55)
            earlier += c.ageytdcredit;
        if (is(c.m1blind, "Y"))
            earlier += c.blindytdcredit;
        if (is(c.m1disabled, "Y"))
            earlier += c.disabledytdcredit;
    }
    return earlier + periodcredits * pays;
}

} // namespace

void paye()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    const bool finalpay = is(e.finalpayday, "Y");
    // The irregular income: a separate run's allowance, else what the earnings step gathered with
    // the irregular part of the bonus.
    // The run's bonus switch is the company's separate-bonus switch (c2sepbonus); c2f6 names the
    // run's allowance code and is never "N" or "X" in a separate run.
    long double irreg = separateRun() ? separateIrregular() : w.p2irreg + w.bonus.irregular;
    // A percentage of the gross in US$: the irregular income of the period and its bonus, in US$
    // terms, whose US$ parts share its PAYE.
    const long double pcentirregular = w.p2irreg + w.p2bonus;
    // The irregular earnings of a normal period are in his gross, so the year so far holds them
    // already when the year is forecast (the bonus is out of the expected gross, only its taxable
    // part comes in as irregular income).
    const long double held = !separateRun() && !finalFds() && forecasting() ? w.p2irreg : 0;
    w.p2irreg = irreg;
    // The period's regular income, before the last pay takes the irregular income into it: the
    // currency share below adds the irregular income of each currency to it once.
    const long double regularincome = w.regincome;
    if ((!separateRun() && !finalFds() && w.divisor < 2 && forecasting()) || finalpay) {
        // Taxed with the year: what the year holds already is not added to it again.
        w.p2extragross += irreg;
        w.expgross += irreg - held;
        w.regincome += irreg;
        irreg = 0;
    } else {
        // Taxed at the margin on top of the year's income: out of that income, or it is taxed twice.
        w.expgross -= held;
    }
    w.cred.p2nstpendedn = w.p2exppension;
    pensionlimit();
    PayeInput in;
    in.expgross = w.expgross;
    in.nstpendedn = w.cred.p2nstpendedn;
    in.expnec = w.cred.p2expnec;
    in.medaidcredit = w.cred.p2medaidcredit;
    // His blind, aged and disabled credits (countcategories) are the period's amounts: the year's
    // PAYE takes those of the periods paid so far with this period's for each pay it is spread over.
    in.taxcredits = yearcredits(oldcategories().taxcredits);
    in.ytaxfreeb = w.bonus.offTaxable();
    in.irreg = irreg;
    in.ytdpaye = w.ytdd.p2ytdpaye;
    in.ymedexp = w.cred.ymedexp;
    in.cmedexp = w.cred.p2cmedexpt;
    in.ordinary = !finalFds() && !separateRun();
    in.separaterun = separateRun();
    in.bonusswitch = c.c2sepbonus;
    in.forecast = forecasting();
    in.localonly = c.zwgonly;
    in.ownpaysleft = w.divisor;
    in.paysleft = c.c2pdaysleft;
    in.bandtax = [](long double taxable) {
        oldwork().taxamount = taxable;
        taxbands();
        return oldwork().bandtotal;
    };
    w.tax = payeOf(in);
    savebands();
    if (w.tax.p2iregpaye != 0 && (c.bothmode || c.pcentmode || c.usdmode) && is(c.taxcurrency, "U")) {
        long double usdbase = separateRun() ? w.t1usdbonus - w.usdbonusfree : w.p2nstirreg - w.ytaxfrees;
        long double whole = separateRun() ? w.localbonus + w.t1usdbonus - w.localbonusfree - w.usdbonusfree : w.p2irreg;
        if (pcentInUsdTerms() && !separateRun() && !finalFds()) {
            // Each irregular line and bonus is paid in the two currencies by its own share: the
            // PAYE on them is shared as they are, their tax-free part off both alike.
            usdbase = w.p2nstirreg;
            whole = pcentirregular;
        }
        w.irregsplit = irregularSplitOf(w.tax.p2iregpaye, usdbase, whole, c.c3crossrate);
    }
    if (is(paygen().mixedyear, "Y") && is(c.taxcurrency, "U")) {
        CurrencyShareInput cs;
        cs.taxyear = c.c2taxyear;
        cs.semester = r.semester;
        cs.localonly = c.zwgonly;
        cs.crossrate = c.c3crossrate;
        cs.nstprata = w.p2nstprata;
        cs.totusd = w.totusd;
        cs.totrtgs = w.totrtgs;
        cs.totzwl = w.totzwl;
        // The period's US$ income: his regular US$ lines and, in both currencies, his US$ salary
        // (less its short time), which his regular income holds in US$ terms beside the local
        // salary. His US$ irregular earnings are no part of it: they are no income of the pays to
        // come (with fewer than two pays left they come in once below).
        const long double usdsalary = c.bothmode && !c.farmusd ? (long double)c.m1nstsal - w.m3nststamt : 0;
        cs.periodusd = w.t1nstgross - (c.bothmode ? w.p2nstirreg : 0) + usdsalary;
        cs.periodlocal = std::max<long double>(regularincome - cs.periodusd, 0);
        cs.paysleft = c.c2pdaysleft;
        cs.netofcredits = !is(c.q1flag66, "N");
        if (forecasting() && !c.zwgonly) {
            // The pension, NSSA, NEC and union deductions over the same pays as the income they come
            // off (the period's over the pays left): the local ones at the period's rate.
            const long double pays = std::max(c.c2pdaysleft, 1);
            const long double usdcred = (long double)e.m2nssaue + e.m2penue + e.m2usdnece + e.m2usdunion + e.m2uunionb + w.othernec;
            const long double localcred =
                (long double)e.m2nece + w.localbeforetax + e.m2nssae + e.m2union + e.m2pensione + e.pension2e + w.pensiontype;
            // The funds taken at the month end only come off once a month, not every pay: the
            // pays they skip take them out again.
            const long double skip = paysFundsSkip(pays);
            const long double localfunds = (long double)e.m2pensione + e.pension2e;
            const long double usdfunds = b10cents(c.c3crossrate > 0 ? localfunds / c.c3crossrate : localfunds);
            cs.upencred = b10cents(usdcred * pays - e.m2penue * skip);
            cs.zpencred = b10cents(b10cents(c.c3crossrate > 0 ? localcred / c.c3crossrate : localcred) * pays - usdfunds * skip);
        } else {
            cs.upencred = w.ytdd.ytdusdpension + w.ytdd.ytdusdnec + w.ytdd.ytdusdunion + w.ytdd.ytdusdbeforetax;
            cs.zpencred = w.ytdd.ytdlocalpension + w.ytdd.ytdlocalnec;
        }
        w.upencred = cs.upencred;
        w.zpencred = cs.zpencred;
        // Without a forecast the bonus's tax-free parts are divided afresh by this period's bonus.
        if (!forecasting() && c.c2taxyear >= 2020 && c.c2taxyear <= 2023 && !c.zwgonly)
            bonuscurrencysplit();
        cs.utaxfree = w.bonus.utaxfree();
        cs.ztaxfree = w.bonus.ztaxfree();
        cs.irregusd = w.p2nstirreg;
        // His local irregular income beside his income in US$ terms (both currencies from 2020,
        // as the period's gross takes them) at the period's rate.
        // A percentage of the gross in US$ taxed in US$ terms likewise: its lines' local parts are
        // in local currency.
        const bool usdterms = oldhelp::bothInUsdTerms() || pcentInUsdTerms();
        cs.irreglocal = usdterms ? b10cents((long double)w.p2rtgsirreg / c.c3crossrate) : w.p2rtgsirreg;
        cs.addirregular = c.c2pdaysleft < 2 || finalFds();
        // From 2024 the share of the year's income is worked for pay in both currencies, whose US$
        // salary the period's US$ income holds; any other pay keeps the share as it stands.
        CurrencyShare share;
        if (pcentInUsdTerms()) {
            // A percentage of the gross in US$: the PAYE is shared as his pay is, his US$ salary (less
            // its short time) and the US$ parts of his regular lines beside the rest of his regular
            // pay, all in US$ terms as his regular income is (the irregular parts are added apart:
            // his regular income before his last pay took them into it, or they count twice).
            cs.periodusd = w.t1nstearn + (long double)c.m1nstsal - e.usdshortamt;
            cs.periodlocal = std::max<long double>(regularincome - cs.periodusd, 0);
            share = currencyShareOf(cs);
        } else if (c.c2taxyear < 2024 || c.bothmode) {
            share = currencyShareOf(cs);
        } else {
            share.nstprata = cs.nstprata;
            share.totusd = cs.totusd;
            share.totrtgs = cs.totrtgs;
            share.totzwl = cs.totzwl;
        }
        w.p2nstprata = share.nstprata;
        w.totusd = share.totusd;
        w.totrtgs = share.totrtgs;
        w.totzwl = share.totzwl;
        MixedSplitInput m;
        // The split is worked in US$ (its local part goes back to local currency at the cross rate).
        // A percentage split's PAYE worked on his pay in local currency (before 2020) is brought
        // to US$ first, not taken as US$ as it stands.
        m.expregpaye = c.pcentmode && !pcentInUsdTerms() ? b05frate(w.tax.p2expregpaye, c.c3crossrate) : w.tax.p2expregpaye;
        m.nstprata = w.p2nstprata;
        m.forecast = forecasting();
        // The medical-aid credit is already off the year's PAYE (payeOf): the split shares what is
        // left, and takes no credit off either currency a second time.
        m.zmedcred = 0;
        m.umedcred = 0;
        m.zytdpaye = w.ytdd.p2zytdpaye;
        m.nytdpaye = w.ytdd.p2nytdpaye;
        m.lastpay = w.divisor <= 1;
        m.usdearnmark = c.bothmode ? (is(e.usdearn, "Y") || c.m1nstsal != 0 ? QStringLiteral("Y") : QStringLiteral("N"))
                                   : QStringLiteral("X");
        m.paysleft = c.c2pdaysleft;
        m.usdpart = c.bothmode || c.pcentmode || c.usdmode;
        m.crossrate = c.c3crossrate;
        w.mixed = mixedSplitOf(m);
        // From 2024, with the pension credits shared as the year's method has them (q1flag94), the
        // period's local PAYE is its share of the period's PAYE in US$ at the period's rate, as pay
        // generation deducts it: the local part of the year over the pays left, then converted.
        // A percentage of the gross in US$ on that method shares the period's PAYE itself (the
        // year's left over his pays left, in US$ terms): its US$ part to the cent, the rest in local
        // currency at the period's rate, so that the two parts make the period's PAYE.
        if (pcentInUsdTerms() && is(c.q1flag94, "Y") && !w.mixed.allusd && c.c2pdaysleft > 0) {
            const long double period = w.tax.p2regpaye;
            w.mixed.nregpaye = b10cents(period * w.mixed.nstprata);
            w.mixed.zregpaye = b10cents((period - w.mixed.nregpaye) * c.c3crossrate);
            w.mixed.regpaye = w.mixed.payeleft = period;
        } else if (c.c2taxyear >= 2024 && c.bothmode && is(c.q1flag94, "Y") && !w.mixed.allusd && c.c2pdaysleft > 0) {
            // The period's PAYE is what is left of the year's over the pays left, to the cent; the
            // US$ part is its own share of it and the local part the rest, so that the two parts add
            // up to the period's PAYE (each part rounded apart may add up to a cent more or less).
            const long double period = b10cents((w.mixed.zpayeleft + w.mixed.npayeleft) / c.c2pdaysleft);
            w.mixed.zregpaye = b10cents((period - w.mixed.nregpaye) * c.c3crossrate);
            w.mixed.regpaye = w.mixed.payeleft = period;
        }
        w.cred.zmedcred = w.mixed.zmedcred;
        w.cred.umedcred = w.mixed.umedcred;
        w.p2nstprata = w.mixed.nstprata;
        if (w.mixed.allusd)
            r.payemode = QStringLiteral("A");
        if (w.mixed.allusd || m.usdpart) {
            w.tax.p2payeleft = w.mixed.payeleft;
            w.tax.p2regpaye = w.mixed.regpaye;
            w.tax.p2paye = (w.tax.p2payeleft < 0 && forecasting() && !separateRun())
                               ? w.tax.p2payeleft + w.tax.p2iregpaye
                               : (separateRun() ? w.tax.p2iregpaye : w.tax.p2regpaye + w.tax.p2iregpaye - in.cmedexp);
        }
    }
    if (is(r.payemode, "A")) {
        w.cred.umedcred += w.cred.zmedcred;
        w.cred.zmedcred = 0;
        w.p2nstprata = 1;
    }
}

void grossanddeductions()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    GrossDednInput in;
    in.finalfds = finalFds();
    in.separaterun = separateRun();
    in.normal = !in.finalfds && !in.separaterun;
    if (in.normal && e.netsalary == 0 && w.t1allows == 0) {
        negativededuction();
        in.negativefirst = w.negdedn == QLatin1String("Y");
    }
    in.netsal = e.netsalary;
    in.localsal = e.zwgnetsal;
    in.allows = w.t1allows;
    in.localsalary = c.pcentmode || is(c.q1flag57, "Y");
    in.usdpart = c.bothmode || c.pcentmode || c.usdmode;
    in.funeralusd = (c.bothmode || c.pcentmode) && c.dednusd[86].trimmed() == QLatin1String("Y");
    in.payeusd = !is(c.taxcurrency, "Z");
    in.multiplier = w.periodscovered;
    in.nssae = e.m2nssae;
    in.nssac = e.m2nssac;
    // The deduction lines of the period are his other deductions, which his net takes off apart;
    // only a net worked as a percentage (q1flag41), which takes no other deductions, has them among
    // his deductions. Taken in both, each line came off the net twice.
    in.broughtforward = is(c.q1flag41, "N") ? 0 : w.totaldedns;
    in.negbf = e.m2negbf;
    in.usdnegbf = e.m2nstnegbf;
    in.fune = e.m2fune;
    in.func = e.m2func;
    in.pensione = e.m2pensione;
    in.pension2e = e.m2gratuity;
    in.nece = e.m2nece;
    // Paid in US$ alone, his medical aid is the US$ one: it comes off his pay as the local one would.
    in.medaid = w.medaiddedn + (c.usdmode ? w.usdmedaiddedn : 0);
    // The union dues with the second union's, in each currency.
    in.union1 = (long double)e.m2union + e.m2zunionb;
    in.union2 = (long double)e.m2usdunion + e.m2uunionb;
    in.pensionc = e.m2pensionc;
    in.gratuity = e.m2taxable;
    in.usdpensionc = e.m2penuc;
    in.usdnecc = e.m2usdnecc;
    in.necc = e.m2necc;
    in.medaidc = (long double)c.m2medaidc + (c.usdmode ? (long double)c.m2nstmedaidc : 0);
    in.monthly = is(c.c2paid, "M") || is(c.c2monthend, "Y");
    in.f2 = is(c.c2f2, "N");
    in.f3 = is(c.c2f3, "N");
    in.f4 = is(c.c2f4, "N");
    in.f5 = is(c.c2f5, "N");
    in.usdsplit = c.bothmode || c.pcentmode;
    in.usdstatutory = in.usdsplit && is(c.q1flag41, "N");
    in.usdnssae = e.m2nssaue;
    in.usdnece = e.m2usdnece;
    in.usdpensione = e.m2penue;
    in.usdmedaid = w.usdmedaiddedn;
    const GrossDedn o = grossAndDeductionsOf(in);
    if (o.untouched)
        return;
    w.p2gross = o.gross;
    w.perioddedns = o.dedns;
    w.periodusddedns = o.usddedns;
    w.employer = o.employer;
    if (o.cleared) {
        w.localotherdedns = w.usdotherdedns = 0;
        w.tax.p2paye = 0;
    }
}

void taxandnet()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    const bool current = is(c.m1current, "Y");
    if (current && !is(c.m1taxind, "C") && !is(c.m1taxind, "D"))
        paye();
    if (w.expgross < 0)
        w.expgross = 0;
    if (current) {
        grossanddeductions();
        // The tax by his tax indicator (a directive's own amounts), with the levy it holds.
        const PayEmployee& e = payemp();
        IndicatorInput ind;
        ind.taxind = c.m1taxind;
        ind.finalfds = c.c3finalfds;
        ind.bothcurr = c.bothmode;
        ind.tax = w.tax.p2paye;
        ind.taxamt = e.m2taxamt;
        ind.nsttaxamt = e.m2nsttaxamt;
        ind.gross = w.p2gross;
        ind.benefits = w.p2ben;
        const IndicatorTax t = taxByIndicator(ind);
        w.tax.p2paye = t.tax;
        w.levy = t.levy;
        if (t.directive) {
            w.directiveusd = t.usdpaye;
            w.directivelocal = t.localpaye;
        }
        oldstep("netpay");
    }
}

void subscriptions()
{
    Context& c = ctx();
    e129subs();
    oldstep("paysliptype");
    c.viewperiod = c.c2period;
    oldstep("countcategories");
}

void deductions()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    subscriptions();
    ytddeductions();
    w.divisor = c.c2pdaysleft;
    w.anypay = finalFds() || e.netsalary != 0 || e.usdnetsal != 0 || c.m1salary != 0 || c.m1nstsal != 0 ? QStringLiteral("Y")
                                                                                                       : QStringLiteral("N");
    if (!finalFds() && !separateRun()) {
        if (w.anypay != QLatin1String("N")) {
            currentdeductions();
            nssaandpension();
            funeral();
            necdeduction();
        } else {
            negativededuction();
            if (w.negdedn == QLatin1String("Y"))
                currentdeductions();
        }
    }
    // The deductible pension of the year: what the closed periods took (in a year not forecast none
    // of them counts) and this period's contribution over the periods the expected gross counts. A
    // year taxed on the period alone counts the period's pension over the same whole year as its
    // gross, so the employee with another job has his pension off his taxable pay too.
    w.p2exppension = w.ytdd.p2ytdpension + w.cred.p2extrapension;
    medicalcredits();
    necuniondeductible();
    pensionlimit();
    if (is(paygen().mixedyear, "Y") && is(oldrun().usdpaid, "Y") && forecasting())
        oldstep(is(c.q1flag67, "Y") ? "bonusworking" : "mixedbonus");
    expectedgross();
}

} // namespace qv::oldpay
