#include "payroll/calc/statutory.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/sharedvars.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/calc/neclevy.h"
#include "payroll/calc/nssa.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/records/ytdtotals.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using payhelp::trimmedIs;

bool year2020on() { return ctx().c2taxyear >= 2020; }
long double crossrate() { return ctx().c3crossrate; }
bool twoCurrency() { return ctx().bothmode || ctx().pcentmode; }
bool modeEorSplit() { return trimmedIs(ctx().p7flag122, "E") || ctx().pcentmode; }
int paymonth() { return shortTextToDate(ctx().c2paydate).month(); }
// Months left in the tax year, the pay date's month included.
int monthsleft()
{
    const int m = paymonth();
    return m >= 1 && m <= 12 ? 13 - m : 1;
}
int periodsleft() { return paygen().pptsfordays; }
using payhelp::trimmedFinalFds;

// The ZWG deductible pension of the period: NSSA, first and second fund and the pension lines.
long double zwgdeductible(long double lines)
{
    const PayEmployee& e = payemp();
    return e.m2nssae + e.m2pensione + e.pension2e + lines;
}

} // namespace

long double periodstoforecast()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    long double periods = 0;
    if (g.otherjobflag == QLatin1String("Y") && g.forecastpay != QLatin1String("Y"))
        periods = c.c2pdaysleft;
    else
        periods = c.periodsinyear > 0 ? c.periodsinyear : g.freqfactor;
    return periods < 0 ? 1 : periods;
}

long double monthmedcredit(long double monthtotal) { return std::trunc(monthtotal / 2.0L); }

void nssaandpension()
{
    PayEmployee& e = payemp();
    d185calcnssa();
    d191pension();
    minefund();
    pensionforecast();
    e.nssapenflag = QStringLiteral("Y");
    pensioncap();
    e.nssapenflag = QStringLiteral("N");
}

void minefund()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const long double before = e.minefund;
    e.minefund = 0;
    if (trimmedIs(c.p7sector, "Min") && e.m2pensionc != 0)
        e.minefund = b10cents(0.022L * (long double)c.m1salary);
    // A second pass for the same employee replaces his share instead of adding it again.
    payrun().extrafundtotal += e.minefund - before;
}

void pensionforecast()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    long double lines = e.pensiontypetotal;
    if (year2020on() && crossrate() > 0 && trimmedIs(c.q1flag57, "N") && trimmedIs(c.p7flag122, "E") && e.zwgearn == QLatin1String("Y"))
        lines = b10cents(lines / crossrate());
    // The deductible of the local currency holds the lines in the local currency: the cap and the
    // credits convert it themselves, so lines already in US$ would be converted twice.
    e.pendedzwg = zwgdeductible(e.pensiontypetotal);
    e.pendedusd = e.m2penue + e.m2nssaue;
    e.p2extrapension = 0;
    if (trimmedFinalFds())
        return;
    long double periods = periodstoforecast();
    e.periodsforecast = periods;
    const long double zwgpart = e.m2pensione + e.m2nssae + lines;
    const long double usdpart = e.m2penue + e.m2nssaue;
    e.penforecastzwg = e.penforecastusd = 0;
    if (c.usdmode && trimmedIs(c.p7flag122, "A")) {
        e.penforecastusd = zwgpart * periods;
    } else if (modeEorSplit()) {
        e.p2pension = zwgpart + usdpart;
        e.penforecastzwg = zwgpart * periods;
        e.penforecastusd = usdpart * periods;
    } else {
        e.penforecastzwg = zwgpart * periods;
    }
    const bool finalday = e.finalpayday == QLatin1String("Y");
    if (trimmedIs(c.c2paid, "M") || trimmedIs(c.c2f2, "N") || finalday) {
        e.p2pension = zwgpart + usdpart;
        e.p2extrapension = finalday ? e.p2pension : e.p2pension * periods;
    } else {
        e.p2pension = e.m2nssae + e.m2penue + e.m2nssaue;
        e.p2extrapension = periods * e.m2nssae + monthsleft() * e.m2pensione + periods * lines;
    }
    if (e.periodsnow > 1 && periodsleft() == 1 && paygen().forecastpay == QLatin1String("Y"))
        e.p2extrapension *= e.periodsnow;
}

void sharedpensioncap(long double cap, long double& zwgshare, long double& usdshare)
{
    const PayEmployee& e = payemp();
    const long double zwg = crossrate() > 0 ? b10cents(e.pendedzwg / crossrate()) : e.pendedzwg;
    const long double usd = e.m2penue + e.m2nssaue;
    const long double total = zwg + usd;
    usdshare = usd;
    zwgshare = zwg;
    if (total > cap) {   // total above a cap that is not negative: never 0 here
        usdshare = b10cents(cap / total * usd);
        zwgshare = cap - usdshare;
    }
}

void pensioncap()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const bool instep = e.nssapenflag == QLatin1String("Y");
    long double cap = 0;
    if (instep) {
        setpensioncap();
        cap = e.pencapperiod;
    } else {
        cap = e.pencapperiod * c.yearupdates;
    }
    e.pencapyear = cap;
    if (trimmedIs(c.q1flag94, "Y")) {
        if (modeEorSplit()) {
            sharedpensioncap(cap, e.penzwgshare, e.penusdshare);
        } else if (!instep) {
            e.p2ytdpension = std::min(e.p2ytdpension, cap);
        } else {
            e.pendedzwg = std::min(e.pendedzwg, cap);
        }
    } else if (e.p2nstpendedn > 0) {
        e.p2nstpendedn = std::min(e.p2nstpendedn, cap);
    }
}

long double paysfundsskip()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    if (trimmedIs(c.c2paid, "M") || trimmedIs(c.c2f2, "N") || e.finalpayday == QLatin1String("Y") || trimmedFinalFds())
        return 0;
    return std::max<long double>(e.remainingpays - monthsleft(), 0);
}

long double pensionnottaken()
{
    const PayEmployee& e = payemp();
    const Context& c = ctx();
    const long double beyond = paysfundsskip();
    // Both funds: the second is taken with the first, once a month.
    const long double funds = (long double)e.m2pensione + e.pension2e;
    if (beyond <= 0 || funds == 0)
        return 0;
    // The converted credit takes the local pension at the cross rate for two currencies taxed in
    // US$ (and for a percentage split), as it stands otherwise.
    const bool converted = !(c.usdmode && !trimmedIs(c.p7flag122, "A")) && twoCurrency() && crossrate() > 0
                           && (c.zwgonly || trimmedIs(c.p7flag122, "N") || trimmedIs(paygen().paycurrency, "U"));
    const long double pension = converted ? b10cents(funds / crossrate()) : funds;
    return beyond * pension;
}

void pensioncredits()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.p2ucpencred = e.m2nssaue + e.m2penue + e.m2usdnece + e.m2usdunion + e.m2uunionb;
    e.p2zcpencred = e.m2nece + e.m3othernec + e.m2nssae + e.m2union + e.m2pensione + e.pension2e + e.pensiontypetotal;
    if (c.usdmode && !trimmedIs(c.p7flag122, "A")) {
        e.p2zconvpencred = e.m2nece + e.m3othernec + e.pendedzwg + e.m2union + e.m2zunionb;
    } else if (c.zwgonly || trimmedIs(c.p7flag122, "N")) {
        long double zwg = e.p2zcpencred;
        if (twoCurrency() && crossrate() > 0)
            zwg = b10cents(zwg / crossrate());
        else if (trimmedIs(c.q1flag94, "Y") && !modeEorSplit() && e.pencapperiod > 0)
            // Paid in one currency, his NSSA and pension come off only within the deductible pension
            // of the period, as the cap limits them for everyone else (a cap not yet set limits nothing).
            zwg -= std::max<long double>(0, zwgdeductible(e.pensiontypetotal) - e.pencapperiod);
        e.p2zconvpencred = e.p2ucpencred + zwg;
    } else if (twoCurrency() && trimmedIs(paygen().paycurrency, "U")) {
        // Taken off a regular gross worked in US$ (P2ALLGROSS): the local credits at the cross rate
        // and the US$ ones beside them, as the US$ share counts them (P2TOTUSD, P2TOTRTGS). The
        // deductible pension of both currencies is limited to the period's cap when the cap is
        // shared between them (q1flag94 "Y").
        long double zwgpension = 0, usdpension = 0;
        if (trimmedIs(c.q1flag94, "Y")) {
            sharedpensioncap(e.pencapperiod, zwgpension, usdpension);
        } else {
            zwgpension = crossrate() > 0 ? b10cents(e.pendedzwg / crossrate()) : e.pendedzwg;
            usdpension = e.pendedusd;
        }
        const long double zwgother = e.m2nece + e.m3othernec + e.m2union;
        e.p2zconvpencred = (crossrate() > 0 ? b10cents(zwgother / crossrate()) : zwgother) + zwgpension + usdpension
                           + e.m2usdnece + e.m2usdunion + e.m2uunionb + e.usddeductible;
    } else {
        e.p2zconvpencred = e.m2nece + e.m3othernec + e.pendedzwg + e.m2union;
    }
}

void necstep()
{
    f71findnec();
    f65necdedn();
}

void subsandnec()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    e129subs();
    e.p2nec = e.p2extranec = 0;
    e.usdnecforecast = e.usdunionforecast = 0;
    const bool monthly = trimmedIs(c.c2paid, "M");
    const bool monthend = trimmedIs(c.c2monthend, "Y");
    const bool neccounts = trimmedIs(c.c2f3, "N") || monthend || monthly;
    const bool unioncounts = trimmedIs(c.c2f4, "N") || monthend || monthly;
    const long double nece = neccounts ? e.m2nece + e.m3othernec : 0;
    const long double usdnece = neccounts ? e.m2usdnece : 0;
    const long double unions = unioncounts ? e.m2union + e.m2zunionb : 0;
    const long double usdunions = unioncounts ? e.m2usdunion + e.m2uunionb : 0;
    e.p2nec = nece + unions;
    if (twoCurrency() && year2020on()) {
        long double usd = usdnece + usdunions;
        if (g.paycurrency != QLatin1String("U") && crossrate() > 0)
            usd = b10cents(usd * crossrate());
        e.p2nec += usd;
    }
    const long double periods = periodstoforecast();
    if (periodsleft() > 0 && !trimmedFinalFds()) {
        if (c.anyusd || c.usdmode || twoCurrency()) {
            e.usdnecforecast = usdnece * periods;
            e.usdunionforecast = usdunions * periods;
        }
        e.p2extranec = e.finalpayday == QLatin1String("Y") ? e.p2nec : e.p2nec * periods;
    }
    // The year's NEC as read from the year-to-date deductions, with this period's subscriptions.
    e.p2ytdnec = e.ytdnecread + payrun().substhis;
    if (e.periodsnow >= 2 && periodsleft() == 1 && g.forecastpay != QLatin1String("Y"))
        e.p2extranec *= e.periodsnow;
    e.p2expnec = g.forecastpay == QLatin1String("Y") ? e.p2extranec : e.p2extranec + e.p2ytdnec;
}

void funeral()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const QString empflag = paygen().m1deductfun.trimmed();
    if (trimmedIs(c.p7autofun, "Z") || empflag == QLatin1String("N")) {
        e.m2fune = e.m2func = 0;
        return;
    }
    if (trimmedIs(c.p7autofun, "Y") && empflag == QLatin1String("Y")) {
        const long double net = c.netsal;
        e.m2fune = b10cents(roundEven(net * (long double)c.p7fune) / 100.0L);
        e.m2func = b10cents(roundEven(net * (long double)c.p7func) / 100.0L);
    }
}

bool periodcreditsdue()
{
    const PayGen& g = paygen();
    if (g.forecastpay == QLatin1String("Y"))
        return true;
    const Context& c = ctx();
    return g.starter == QLatin1String("Y") && g.otherjobflag != QLatin1String("Y") && !trimmedIs(c.m1otherjob, "Y")
           && !trimmedIs(c.m1taxind, "C") && !trimmedIs(c.m1taxind, "D") && !trimmedIs(c.c3finalfds, "Y");
}

void medicalaidforecast()
{
    const Context& c = ctx();
    const PayGen& g = paygen();
    PayEmployee& e = payemp();
    long double emp = c.m2medaide;
    long double deps = c.m2medaiddep;
    const long double usdemp = c.m2nstmedaide;
    const long double usddeps = c.m2umedaiddep;
    // Worked in the currency of the tax: an employee taxed in US$ has his ZWG contributions at the
    // cross rate, whether his ZWG pay is paid in ZWG or not, as the year's earlier months are read;
    // the year's figures and his credit never add ZWG to US$.
    if (year2020on() && crossrate() > 0 && (c.anyusd || twoCurrency()) && g.paycurrency == QLatin1String("U")) {
        emp = b10cents(emp / crossrate());
        deps = b10cents(deps / crossrate());
    }
    e.yearmedaid = e.p2ytdmedaid + emp + usdemp;
    e.p2medaid = emp + usdemp + deps + usddeps;
    e.medcreditbase = emp + usdemp;

    const long double left = periodsleft();
    e.p2extramedaid = 0;
    if (left > 0 && g.forecastpay == QLatin1String("N") && e.medcreditbase >= 0) {
        long double count = left;
        if (e.finalpayday == QLatin1String("Y") && trimmedIs(c.c2paid, "M") && trimmedIs(c.c2monthend, "Y"))
            count = trimmedIs(c.c2f5, "N") ? monthsleft() : left;
        e.p2extramedaid = count * e.p2medaid;
    }
    if (g.forecastpay == QLatin1String("Y"))
        e.p2expmedaid = periodstoforecast() * e.p2medaid;
    else
        e.p2expmedaid = e.yearmedaid + e.p2extramedaid;

    medicalaidcredit();

    // The tax credits of the persons entitled to them: the elderly credit over 55 at the end of
    // the year, the blind and the disabled persons' credits by the master's marks, for staff taxed
    // on a forecast of the year with the credits of the year's earlier periods, for a starter (his
    // tax worked on the period alone) the period's own. Everyone else has none.
    e.p2taxcredits = e.p2ytaxcredits = 0;
    if (periodcreditsdue()) {
        const bool year = g.forecastpay == QLatin1String("Y");
        if (vars().yearendage > 55) {
            e.p2taxcredits += e.agenowcredit;
            e.p2ytaxcredits += year ? c.ageytdcredit : 0;
        }
        if (trimmedIs(c.m1blind, "Y")) {
            e.p2taxcredits += e.blindnowcredit;
            e.p2ytaxcredits += year ? c.blindytdcredit : 0;
        }
        if (trimmedIs(c.m1disabled, "Y")) {
            e.p2taxcredits += e.disablednowcredit;
            e.p2ytaxcredits += year ? c.disabledytdcredit : 0;
        }
    }
    e.credittotal = e.p2taxcredits + e.p2medaidcredit;
    const QDate birth = shortTextToDate(c.d3birth);
    const int ageatyearend = birth.isValid() ? c.c2taxyear - birth.year() : c.empage;
    if (!trimmedIs(c.c2paid, "M") && ageatyearend > 55 && c.agecredit > 0) {
        e.p2taxcredits = std::max(0.0L, e.p2taxcredits - (long double)c.agecredit);
        e.p2ytaxcredits = std::max(0.0L, e.p2ytaxcredits - (long double)c.agecredit);
        e.credittotal = std::max(0.0L, e.credittotal - (long double)c.agecredit);
    }

    // The medical expenses of the year are credited by half, as the medical aid is (the credit the
    // PAYE working shows as the medical expense credit): the period's own expenses with the
    // period's credits, the year's with the year's. In the last pay of the year the period's
    // expenses count with the year's, so their credit comes off what is left of the year's PAYE.
    const long double expensecredit = b10cents(e.medexpperiod / 2);
    const long double yearexpensecredit = b10cents((e.medexpyear + e.medexpperiod) / 2);
    const long double monthbase = e.p2medaidcredit + e.p2taxcredits + expensecredit;
    e.p2mcredaids = a339aidslevy(monthbase);
    e.p2mcredandaids = monthbase + e.p2mcredaids;
    // The year's credits to date, this period's included (as the year's medical-aid credit already
    // includes this month's): the PAYE step takes the period's own credits back off this figure to
    // find the credits of the earlier periods, so a credit left out here would be paid back.
    const long double yearbase = e.p2ymedaidcredit + e.p2ytaxcredits + e.p2taxcredits + yearexpensecredit;
    e.p2ycredaids = a339aidslevy(yearbase);
    e.p2ycredandaids = yearbase + e.p2ycredaids;
}

void medicalaidcredit()
{
    PayEmployee& e = payemp();
    const int month = paymonth();
    e.p2medaidcredit = e.p2ymedaidcredit = 0;
    if (!periodcreditsdue() || month < 1 || month > 12)
        return;
    // The months of the year to date as read, with this period's employee medical aid in its month
    // (worked here, not stored, so a second pass does not count the period twice). A starter's
    // tax is worked on the period alone: his year is his month.
    auto monthtotal = [&e, month](int m) { return e.monthmedaid[size_t(m)] + (m == month ? e.medcreditbase : 0.0L); };
    e.p2medaidcredit = monthmedcredit(monthtotal(month));
    if (paygen().forecastpay != QLatin1String("Y")) {
        e.p2ymedaidcredit = e.p2medaidcredit;
        return;
    }
    for (int m = 1; m <= month; ++m)
        e.p2ymedaidcredit += monthmedcredit(monthtotal(m));
}

} // namespace qv
