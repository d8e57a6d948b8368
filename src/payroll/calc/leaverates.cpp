// Leave rate, leave per period and pro-rata leave of the current employee.
#include "payroll/calc/leaverates.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using payhelp::is;
using payhelp::fourdec;

bool salaried(const Context& c) { return is(c.c2sw, "S"); }
// When this holds, d220lrate sets the local leave rate to 0 and works out the US$ rate even
// without usdcodes.
bool usdOnlyLeave(const Context& c) { return is(c.q1flag34, "U"); }

// a / b; b not above 0 gives 0.
long double per(long double a, long double b) { return b > 0 ? a / b : 0; }

// Short time in the unit of normal time: short time in days times hours per day when normal
// time is in hours, short time in hours over hours per day when normal time is in days.
using payhelp::shortTimeInNormalUnits;

} // namespace

// The test on c2leavewa comes first, so "W" takes the normal time whatever the pay frequency is.
// If that is still 0, c2lvepp stays 0 until d229defaults makes it 22.
void d223leavepp()
{
    Context& c = ctx();
    if (is(c.c2leavewa, "W"))
        c.c2lvepp = c.c2normaltime;
    else if (is(c.c2paid, "M"))
        c.c2lvepp = 30;
    else if (is(c.c2paid, "W"))
        c.c2lvepp = 7;
    else
        c.c2lvepp = 14;
}

// Only zeros are replaced, and the replacements stay in the context for whatever runs later.
void d229defaults()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.c2lvepp == 0)
        c.c2lvepp = (is(c.c2leavewa, "X") || is(c.c2leavewa, "W")) ? 22 : 30;
    if (c.c2hpday == 0)
        c.c2hpday = 8;
    if (c.c2normaltime == 0)
        c.c2normaltime = is(c.c2paid, "M") ? 22 : (is(c.c2paid, "F") ? 10 : 5);
    // For a pay date in 2022 with taxcurr not "Z" the year is split in two: January to July count
    // 7 months, August to December 5. Another year or an invalid date keeps 12.
    const DateParts pay = splitIntoRegister(c.c2paydate, 1);
    e.semmonths = 12;
    if (pay.valid && pay.year == 2022 && !is(e.taxcurr, "Z"))
        e.semmonths = pay.month <= 7 ? 7 : 5;
}

// Finds the pay of a period, divides it by the leave days or hours of that period, and converts
// the result to the unit leave is kept in. Pay of 2200 over 22 days gives 100 a day. The local and
// the US$ part are carried separately, in base and usdlvebase, and meet again only in totlrate.
void d220lrate()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    d229defaults();
    const bool usdOnly = usdOnlyLeave(c);
    const long double nt = c.c2normaltime;
    const long double cross = c.c3crossrate;
    e.zwglrate = c.hperate;
    e.usdleaverate = 0;
    e.usdlrate = 0;
    e.totlrate = 0;
    long double base = 0;

    // Leave in days with time in hours needs the period in hours: 22 days of 8 hours make 176.
    // With c2leavewa "X", pay of 3520 then gives 20 an hour, and the multiplication further down
    // turns it into 160 a day.
    const bool daysLeaveHoursTime = is(c.c2leavehd, "D") && is(c.c2timehd, "H") && c.c2hpday > 0;
    e.lvehours = daysLeaveHoursTime ? c.c2lvepp * c.c2hpday : c.c2lvepp;

    if (is(c.c2leavewa, "A") || is(c.c2leavewa, "B"))
        e.leavedays = c.c2lvepp != 0 ? c.c2lvepp : c.c2normaltime;
    else if (c.m1normaldays == 0)
        e.leavedays = c.c2normaltime;
    else if (is(c.c2leavewa, "X"))
        e.leavedays = e.lvehours;
    else
        e.leavedays = c.m1normaldays;

    if (c.farmusd) {
        base = salaried(c) ? (long double)c.m1nstsal : b10cents((long double)c.m1nstrate * nt);
    } else if (c.bothmode && (c.m1salary != 0 || c.m1nstsal != 0 || c.m1rate != 0 || c.m1nstrate != 0)) {
        base = salaried(c) ? (long double)c.m1salary : (long double)c.m1rate * nt;
        const long double u = salaried(c) ? (long double)c.m1nstsal : b10cents((long double)c.m1nstrate * nt);
        // With local pay 1000, US$ pay 60 and a cross rate of 25 there are three outcomes: US$
        // only gives 1000 / 25 + 60 = 100 in US$; usdcodes keeps 1000 and 60 apart; otherwise the
        // 60 becomes 1500 local and base is 2500.
        if (usdOnly) {
            e.usdlvebase = double(b10cents(cross > 0 ? base / cross : base) + u);
        } else if (c.usdcodes) {
            e.usdlvebase = double(u);
        } else {
            e.usdlvebase = double(b10cents(u * cross));
            base += e.usdlvebase;
        }
    } else if (c.usdsalflag && is(c.m1minwage, "Y") && c.secmin) {
        base = c.m1salary;
    } else {
        if (salaried(c)) {
            const bool net = is(c.q1flag36, "Y") || (is(c.q1flag36, "P") && is(c.p1netovertime, "Y"));
            base = net ? c.netsal : c.m1salary;
        } else {
            base = (long double)c.m1rate * nt;
        }
        // The salary is split by percentage and replaces the base found above. With salary 1000,
        // p7nstamt 40 and cross rate 25, m1nstsal becomes 400 and base 600 * 25 = 15000;
        // usdlvebase is 400, or 1000 when leave is US$ only. m1nstsal is changed in the context,
        // and the US$ rate below depends on it.
        if (c.pcentmode) {
            c.m1nstsal = double(b10cents((long double)c.m1salary * c.p7nstamt / 100));
            base = b10cents(((long double)c.m1salary - c.m1nstsal) * cross);
            // Leave paid in US$ only is worth his whole pay in US$: the local part at the rate
            // beside the US$ part, as the leave of pay in both currencies is.
            e.usdlvebase = usdOnly ? double(b10cents(cross > 0 ? base / cross : base) + c.m1nstsal) : c.m1nstsal;
        } else {
            e.usdlvebase = double(base);
        }
    }

    // These additions come after usdlvebase is settled, so they raise the local rate and not the
    // US$ one.
    base += e.perfpay;
    base += is(c.p7flag50, "Y") ? e.perfamt : e.perf93amt;
    if (is(c.q1flag26, "Y") && c.q1gcola > 0)
        base += e.colaamount;

    if (!usdOnly)
        e.zwglrate = double(e.leavedays > 0 ? base / e.leavedays : per(base, nt));
    if (c.m1nstsal > 0 && (c.usdcodes || usdOnly) && !c.zwgonly)
        e.usdlrate = double(e.leavedays > 0 ? (long double)e.usdlvebase / e.leavedays : per(e.usdlvebase, nt));

    // The rate so far is per hour and becomes one per leave day. "A" is left out because its
    // divisor, c2lvepp, is already in days. In the opposite case, leave in hours and time in days,
    // a local rate of 160 a day becomes 20 an hour.
    if (daysLeaveHoursTime && !is(c.c2leavewa, "W") && !is(c.c2leavewa, "A")) {
        if (!usdOnly)
            e.zwglrate *= c.c2hpday;
        if (c.usdcodes || usdOnly)
            e.usdlrate *= c.c2hpday;
    } else if (is(c.c2leavehd, "H") && is(c.c2timehd, "D") && c.c2hpday > 0) {
        if (!usdOnly)
            e.zwglrate /= c.c2hpday;
        if (c.usdcodes)
            e.usdlrate /= c.c2hpday;
    }

    c.m1lrate = usdOnly ? 0 : fourdec(e.zwglrate);
    if (c.usdcodes || usdOnly) {
        e.usdleaverate = fourdec(e.usdlrate);
        // The total is in local money, from rates already rounded: 100 local and 4 in US$ at 25
        // make 200.
        e.totlrate = c.m1lrate + fourdec((long double)e.usdleaverate * cross);
    } else {
        e.totlrate = c.m1lrate;
    }
}

// Leave earned is the allowance times the share of normal time worked: 13 days less 2 of short
// time, out of 22, with an allowance of 2.5 give 1.25. Without a normal time the stored figure is
// kept.
void d213prorataleave()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    Table* money = nullptr;
    double old = 0;
    if (standOnCurrentEmployee()) {
        Table& t = dm().qvmoneytbl.ensureOpen();
        if (!t.eof()) {
            money = &t;
            old = t.field("m2lveallow").asFloat();
        }
    }
    long double earned = old;
    if (c.c2normaltime > 0) {
        // Short time is taken in the unit of normal time (hours turned into days, or days into
        // hours) before it reduces the days worked.
        earned = ((long double)c.m1days - shortTimeInNormalUnits(c)) * c.lveallow;
        const bool normalDays = (is(c.c2leavewa, "A") || is(c.c2leavewa, "W")) && c.m1normaldays > 0;
        earned /= normalDays ? (long double)c.m1normaldays : (long double)c.c2normaltime;
    }
    e.m2lveallow = double(b11threedec(earned));
    // The register has the new figure in any case. The row is written only in a normal run with
    // c3finalfds "N", when it exists and the rounded figure differs from the stored one.
    if (isSeparateAllowanceRun(c.c2f6) || !is(c.c3finalfds, "N") || e.m2lveallow == old || !money)
        return;
    try {
        money->edit();
        money->field("m2lveallow").setFloat(e.m2lveallow);
        money->post();
        money->close();
        money->open();
    } catch (const DbError&) {
        // An edit still open is dropped before the failure is reported, so the table is not left
        // in the middle of a change.
        if (money->state() != TableState::Browse)
            money->cancel();
        runWriteFailed(c.m1number, QStringLiteral("Qvmoney Posting Error Employee Number ") + c.m1number);
    }
}

void e181leavecode()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.leaveline = false;
    e.leaveusd = false;
    const int code = c.allowcode;
    // A code outside the table gives an empty type, which counts as no leave line.
    const QString type = code >= 0 && code < int(c.allowtypes.size()) ? c.allowtypes[size_t(code)] : QString();
    if (!is(type, "C") && !is(type, "L"))
        return;
    e.leaveline = true;
    if ((c.usdcodes || usdOnlyLeave(c)) && !is(c.p7flag122, "A") && !is(c.p7flag122, "N")) {
        // "Y" marks a line in US$ only, "B" one in both currencies. For a line that is not leave
        // the function has already returned, and lineusdflag keeps its earlier value.
        e.lineusdflag = usdOnlyLeave(c) ? QStringLiteral("Y") : QStringLiteral("B");
        e.leaveusd = true;
    } else {
        e.lineusdflag = QStringLiteral("N");
    }
}

void d190daysandrate()
{
    Context& c = ctx();
    d211daysworked();
    d193performqamt();
    d195performrate();
    // Without an hourly or daily rate above 0 only m1lrate is cleared; d220lrate does not run, so
    // its defaults are not filled in either.
    if (c.hperate <= 0)
        c.m1lrate = 0;
    else
        d220lrate();
}

} // namespace qv
