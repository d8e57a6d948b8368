#include "payroll/rules/pensionlevy.h"

#include "common/amounts.h"
#include "common/context.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <cmath>

namespace qv {

namespace {

using payhelp::is;

// The currency flag of the standard pension deduction code 90.
QString pensionCodeFlag() { return ctx().dednusd[90]; }

void clearAll(PayEmployee& e)
{
    e.m2pensione = e.m2pensionc = e.m2penue = e.m2penuc = 0;
    e.pension2e = e.pension2c = 0;
}

// Whether the employee belongs to the first fund: a member of the second fund only pays nothing to
// the first, in either currency, whoever's percentage it is worked out with.
bool inFirstFund(const PayEmployee& e) { return !is(e.penscheme, "2"); }

// Whether the first fund takes a US$ contribution of the employee: in both currencies from his US$
// salary, or from the US$ part of the gross, unless code 90 is kept in local currency.
bool usdContribution(const Context& c, const QString& flag90)
{
    return !is(flag90, "N") && ((c.m1nstsal > 0 && c.bothmode) || c.pcentmode);
}

// The first fund in the payroll's main currency. With code 90 kept in US$ it is paid in US$ alone,
// where the employee has US$ pay to pay it from; paid in local currency alone, he pays it in that.
void firstFund(PayEmployee& e)
{
    const Context& c = ctx();
    const QString flag90 = pensionCodeFlag();
    if (!inFirstFund(e))
        return;
    const bool usdOnly = is(flag90, "Y") && usdContribution(c, flag90);
    if (is(c.q1flag72, "N") && !c.pcentmode) {
        if (!usdOnly) {
            e.m2pensione = pcentOf(e.penbase, e.m2penpcent);
            e.m2pensionc = pcentOf(e.penbase, c.c2pensc);
        }
        return;
    }
    if (!usdOnly && (c.c2pense > 0 || c.c2pensc > 0)) {
        e.m2pensione = pcentOf(e.penbase, c.c2pense);
        e.m2pensionc = pcentOf(e.penbase, c.c2pensc);
    }
}

// The second fund (its amounts are cleared only by the age rule and the end step).
void secondFund(PayEmployee& e)
{
    const Context& c = ctx();
    if (is(e.penscheme, "1"))
        return;
    if (c.pension2ratea > 0 || c.pension2rateb > 0) {
        e.pension2e = pcentOf(e.penbase, c.pension2ratea);
        e.pension2c = pcentOf(e.penbase, c.pension2rateb);
    }
}

// The NSSA taken off the first fund, then the first fund's US$ contributions.
void nssaOffAndUsd(PayEmployee& e)
{
    const Context& c = ctx();
    if ((is(c.c2nssap, "Y") || is(c.c2nssap, "B")) && c.c2pense > 0 && is(c.q1flag72, "Y")) {
        e.m2pensione -= e.m2nssae;
        e.m2pensionc -= e.m2nssac;
        if (e.m2pensione < 0) e.m2pensione = 0;
        if (e.m2pensionc < 0) e.m2pensionc = 0;
    }
    const QString flag90 = pensionCodeFlag();
    if (!inFirstFund(e))
        return;
    // With code 90 in local currency the local first fund is worked out on the whole pay, its US$
    // part at the cross rate, in either two-currency mode: a US$ contribution beside it would charge
    // the US$ part of the pay twice.
    if (!usdContribution(c, flag90))
        return;
    long double base = c.pcentmode ? (long double)c.m1nstsal : (is(flag90, "Y") ? e.usdpenbase : (long double)c.m1nstsal);
    // A US$ code with the US$ part a percentage of the gross: no local contribution is worked out,
    // so the US$ one is on the whole pay, the local part (after its short time) counted in US$.
    if (c.pcentmode && is(flag90, "Y"))
        base += e.zwgpartusd;
    if (is(c.p7flag41, "Y") && c.m1stime != 0)
        base -= e.usdshortamt;
    e.m2penue = pcentOf(base, is(c.q1flag72, "N") ? e.m2penpcent : (long double)c.c2pense);
    e.m2penuc = pcentOf(base, c.c2pensc);
}

} // namespace

void d191pension()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.empage > 64 && is(c.q1flag104, "Y")) {
        clearAll(e);
    } else if (is(c.c2autopension, "Y") && is(c.m1penfl, "Y") && !is(e.penscheme, "N")) {
        e.m2pensione = e.m2pensionc = e.m2penue = e.m2penuc = 0;
        firstFund(e);
        secondFund(e);
        nssaOffAndUsd(e);
    }

    e.pentotal = e.m2pensione + e.pension2e;
    if (c.yr2020on && c.c3crossrate > 0 && ((c.bothmode && is(c.taxcurrency, "U")) || c.pcentmode))
        e.pentotal = b10cents(e.pentotal / (long double)c.c3crossrate);
    if (is(c.m1penfl, "N") || is(c.c2autopension, "Z")) {
        clearAll(e);
        return;
    }
    e.m2pensione = b10cents(e.m2pensione);
    e.m2pensionc = b10cents(e.m2pensionc);
    e.pension2e = b10cents(e.pension2e);
    e.pension2c = b10cents(e.pension2c);
}

QString fundchoice(const QString& autopen)
{
    const QString code = autopen.trimmed();
    return code == QLatin1String("1") || code == QLatin1String("2") || code == QLatin1String("Y") ? code : QStringLiteral("N");
}

long double a339aidslevy(long double amount)
{
    long double levy = 0;
    levy = b10cents(amount * 3.0L / 100.0L);
    return levy;
}

long double taxcents(long double amount)
{
    if (amount < 0)
        return -taxcents(-amount);
    return std::floor(amount * 100.0L + 0.5L + 1e-6L) / 100.0L;
}

PayeAndLevy payewithlevy(long double taxbeforelevy)
{
    PayeAndLevy p;
    p.tax = taxcents(taxbeforelevy);
    p.levy = a339aidslevy(p.tax);
    p.paye = p.tax + p.levy;
    return p;
}

long double a341aidspart(long double amount)
{
    const long double base = amount / 1.03L;
    return b10cents(amount - base);
}

long double taxbeforelevy(long double amountwithlevy) { return amountwithlevy * 100.0L / 103.0L; }

} // namespace qv
