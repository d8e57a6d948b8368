// Overtime and performance rates of the current employee.
#include "payroll/rules/overtime.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>

namespace qv {

namespace {

using payhelp::is;
using payhelp::cents;
using payhelp::fourdec;
using payhelp::rawCodeText;
QString allowUsd(int code) { return rawCodeText(ctx().allowusd, code); }

bool waged(const Context& c) { return !is(c.c2sw, "S"); }

// US$ of a ZWG amount at the cross rate, unrounded; a cross rate not above 0 leaves it as it is
// (the conversions of the period do the same).
long double toUsd(long double amount)
{
    const long double rate = ctx().c3crossrate;
    return rate > 0 ? amount / rate : amount;
}

// A rate per unit of normal time turned into a rate per unit of overtime: normal time in days
// divides by hours per day, any other unit multiplies; equal units, or hours per day not above
// 0, leave it as it is.
double perOvertimeUnit(double rate)
{
    const Context& c = ctx();
    if (c.c2timehd == c.c2otimehd || c.c2hpday <= 0)
        return rate;
    if (is(c.c2timehd, "D"))
        return fourdec((long double)rate / c.c2hpday);
    return fourdec((long double)rate * c.c2hpday);
}

// Short time that takes the short-time amount off the pay base.
bool shortTimeOff(const Context& c) { return is(c.p7flag41, "Y") || (c.m1stime == c.m1days && c.m1stime != 0); }

// The base salary of the pay base: the rate times normal time for a waged company that bases
// pensions on the rate (q1flag79 "Y"), else the salary.
long double salaryBase(const Context& c)
{
    if (waged(c) && is(c.q1flag79, "Y"))
        return b10cents((long double)c.m1rate * c.c2normaltime);
    return c.m1salary;
}

} // namespace

void d206performamt()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.perfamt = 0;
    e.perf93amt = 0;
    if (!is(c.c2useperform, "Y"))
        return;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select E2ALLOW, E2AMT from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW in (90, 93)"),
        {c.c2comp, c.m1number});
    while (q.next()) {
        const double amount = cents(q.value(1).toDouble());
        e.perfamt += amount;
        if (q.value(0).toInt() == 93)
            e.perf93amt += amount;
    }
}

void d192overtimerates()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    long double amount = c.rowamount;
    if (is(allowUsd(c.allowcode), "Y") && !is(c.p7flag122, "A")) {
        e.perfusd += double(amount);
        amount = b10cents(amount * c.c3crossrate);
        e.perfusdzwg += double(amount);
    } else {
        e.perfzwgsum += double(amount);
        e.perfzwgpay += double(amount);
    }
    e.perfpay += double(amount);
}

void d193performqamt()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.perfamt = e.perf93amt = e.perfusd = e.perfzwgsum = e.perfpay = e.perfzwgpay = e.perfusdzwg = 0;
    const bool perform = !is(c.c2useperform, "N");
    for (int i = 1; i <= 20; ++i) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        if (s.code <= 0 || !is(s.keep, "N"))
            continue;
        c.allowcode = s.code;
        c.rowamount = s.amount;
        const QString type = rawCodeText(c.allowtypes, s.code);
        bool collect = false;
        if (s.code == 90 || s.code == 93)
            collect = perform;
        else if (is(rawCodeText(c.allowuseforrate, s.code), "Y") && (is(type, "T") || is(type, "X")))
            collect = true;
        else if (s.code == c.q1servminecode && is(c.q1flag103, "Y"))
            collect = true;
        if (collect)
            d192overtimerates();
        if (s.code == 93 && perform)
            e.perf93amt += s.amount;
    }
}

void d195performrate()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const QString flag90 = c.dednusd[90];
    e.usdpenbase = 0;
    if (c.bothmode) {
        long double base = salaryBase(c) + e.perfzwgpay;
        if (is(c.c2useperform, "Y"))
            base += e.perfamt;
        if (shortTimeOff(c))
            base -= c.m1stamt;
        e.penbase = base;
        if (is(flag90, "Y")) {
            // The US$ base: the ZWG base at the cross rate plus the US$ pay, each counted in US$
            // (the US$ codes' pay is perfusd; its ZWG value perfusdzwg is not a US$ amount).
            e.usdpenbase = toUsd(e.penbase);
            if (waged(c) && is(c.q1flag79, "Y"))
                e.usdpenbase += b10cents((long double)c.m1nstrate * c.c2normaltime) + e.perfusd;
            else
                e.usdpenbase += c.m1nstsal;
        } else if (((is(c.q1flag25, "Y") && c.m1nstsal != 0) || c.farmusd || is(c.q1flag57, "Y")) && is(flag90, "N")) {
            e.penbase += b10cents((long double)c.m1nstsal * c.c3crossrate) + e.perfusdzwg;
        }
        if (is(c.q1flag71, "Y"))
            e.penbase += c.secmin ? b10cents((long double)e.servallow * c.c3crossrate) : (long double)e.servallow;
    } else if (c.pcentmode) {
        // The local part of the pay; with the first fund's code in US$ the first fund takes nothing
        // from it (its US$ contribution is on the whole pay), but the second fund, which has no US$
        // side, is worked out on it as with the code in both currencies.
        long double base = 0;
        if (is(flag90, "B") || is(flag90, "Y"))
            base = e.zwgnetsal;
        else
            base = b10cents((long double)c.m1salary * c.c3crossrate);
        e.penbase = base + e.perfamt + e.perfzwgpay;
    } else {
        long double base = salaryBase(c);
        if (is(c.c2useperform, "Y"))
            base += e.perfamt;
        if (shortTimeOff(c))
            base -= c.m1stamt;
        e.penbase = base + e.perfpay;
    }
    d194overtimerates();
}

void d194overtimerates()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // Rates per day are 0 without days.
    const bool days = c.m1days > 0;
    e.perfdayrate = (e.perfpay != 0 && days) ? fourdec((long double)e.perfpay / c.m1days) : 0;

    if (c.farmusd) {
        e.prate = double(e.penbase);
    } else {
        long double p = (long double)c.m1salary + e.perfamt + e.perfzwgpay;
        if (c.bothmode)
            p += b10cents((long double)c.m1nstsal * c.c3crossrate) + e.perfusdzwg;
        e.prate = double(p);
    }

    c.hperate = 0;
    if (is(c.q1flag42, "Y")) {
        if (is(c.m1inhouse, "A"))
            c.hperate = c.m1rate;
        else if (is(c.m1inhouse, "H"))
            c.hperate = c.g1hortmin;
        else
            c.hperate = c.g1ourmin;
    } else if (c.bothmode && is(c.q1flag36, "N")) {
        // The grade's minimum in ZWG (gradezwgequiv) replaces the pay of a minimum-wage employee.
        if (is(c.m1minwage, "Y") && c.gradezwgequiv > 0)
            e.prate = c.gradezwgequiv + e.perfzwgpay;
        c.hperate = c.c2normaltime != 0 ? fourdec((long double)e.prate / c.c2normaltime) : 0;
    } else if (waged(c)) {
        long double base = c.m1rate;
        if ((is(c.c2useperform, "Y") || is(c.c2useperform, "P")) && days)
            base = (long double)e.perfamt / c.m1days + c.m1rate;
        if (is(c.q1flag103, "Y"))
            base += e.servallow;
        if (e.perfdayrate != 0)
            base += e.perfdayrate;
        c.hperate = fourdec(base);
    } else if (days) {
        e.prate = c.m1salary + e.perfamt + e.perfpay;
        const bool net = is(c.q1flag36, "Y") || (is(c.q1flag36, "P") && is(c.p1netovertime, "Y"));
        c.hperate = fourdec(((long double)e.prate - (net ? c.m1stamt : 0)) / c.m1days);
    }

    e.zwgotrate = 0;
    e.usdotrate = 0;
    c.hperate = perOvertimeUnit(c.hperate);

    const QString flag = allowUsd(c.allowcode);
    if (c.usdmode) {
        e.usdotrate = c.hperate;
    } else if (c.bothmode && is(flag, "Y")) {
        // Each amount once: the US$ salary and the US$ codes' pay in US$, the ZWG salary and the
        // other codes' pay converted to US$.
        const long double a = (long double)c.m1nstsal + e.perfusd;
        long double b = (long double)c.m1salary + e.perfzwgsum;
        if (b > 0)
            b = b10cents(toUsd(b));
        if (a + b > 0 && days)
            e.usdotrate = fourdec((a + b) / c.m1days);
    } else if (c.secmin || (c.secagr && c.farm2025 && !is(flag, "B"))) {
        e.usdotrate = c.mineusdrate;
        e.zwgotrate = is(flag, "N") ? c.hperate : perOvertimeUnit(c.minezwgrate);
    } else if (c.bothmode || c.farmusd || is(c.q1flag57, "Y")) {
        if (is(flag, "N")) {
            e.zwgotrate = c.hperate;
        } else {
            const long double usd = (long double)c.m1nstsal + e.perfusd;
            const long double zwg = (long double)c.m1salary + e.perfzwgsum;
            if (usd > 0 && days)
                e.usdotrate = fourdec(usd / c.m1days);
            if (zwg > 0 && days)
                e.zwgotrate = fourdec(zwg / c.m1days);
            e.zwgotrate = perOvertimeUnit(e.zwgotrate);
        }
    }
    if (c.bothmode || c.farmusd)
        e.usdotrate = perOvertimeUnit(e.usdotrate);
    e.ratesave = c.m1rate;
}

void d200prate()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    long double p = (long double)c.m1salary + e.perfamt;
    if (is(c.q1flag26, "Y") && c.q1gcola > 0 && is(c.q1flag30, "Y"))
        p += e.colaamount;
    e.prate = double(p);
    c.hperate = c.m1days > 0 ? fourdec(p / c.m1days) : 0;
}

} // namespace qv
