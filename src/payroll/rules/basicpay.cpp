// The period's basic pay of the current employee in the two currencies.
#include "payroll/rules/basicpay.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/session.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/runrows.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QSqlQuery>

namespace qv {

namespace {

using payhelp::is;

// a / b, 0 when b is 0: a zero divisor (no days, no normal time, no cross rate) gives a zero
// rate or amount rather than an infinity.
using payhelp::over;

using payhelp::cents;
using payhelp::fourdec;
using payhelp::agricsector;

// The companies of the setting as the walk sees them: read once by a full run (the settings do not
// change while it walks its employees), afresh by any other.
struct RunCentsCompanies {
    // Serial 0 means that nothing has been read yet. It cannot be mistaken for a run, because
    // walkCentsCompanies returns before looking here when the serial is 0.
    quint64 run = 0;
    QStringList companies;
};
QStringList walkCentsCompanies()
{
    const quint64 run = fullRunSerial();
    if (run == 0)
        return usdSalaryCentsCompanies();
    RunCentsCompanies& kept = currentSession().kept<RunCentsCompanies>();
    // A different serial means a new full run, so a setting changed between two runs is picked up
    // at the start of the second.
    if (kept.run != run) {
        kept.companies = usdSalaryCentsCompanies();
        kept.run = run;
    }
    return kept.companies;
}

// Applies to salaried companies only (c2sw "S"). Blanks round the company code and differences of
// case do not matter in the comparison.
bool roundsUsdSalaryToCents(const Context& c)
{
    if (!is(c.c2sw, "S"))
        return false;
    const QString comp = c.c2comp.trimmed();
    for (const QString& listed : walkCentsCompanies())
        if (listed.compare(comp, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Short time in the unit of normal time: hours against days divide by the hours per day, any
// other differing unit multiplies; unchanged when the hours per day are not above 0.
using payhelp::shortTimeInNormalUnits;

} // namespace

// Splits the setting at commas, trims each part and drops empty ones: "A1, B2,," gives A1 and B2.
// A setting that is absent gives an empty list, so no company is rounded.
QStringList usdSalaryCentsCompanies()
{
    QStringList list;
    const QString text = setting(QStringLiteral("Clients/UsdSalaryCentsCompanies"), QString()).toString();
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString code = part.trimmed();
        if (!code.isEmpty())
            list << code;
    }
    return list;
}

// Chooses the currency mark of the salary. The first condition that holds wins, so the order of
// the tests is the order of precedence, and "Z" stays when none holds. In bothmode an employee
// with US$ pay gets "U" when his local salary is 0 and "B" when he has both.
void d181whichsalary()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.salarycurr = QStringLiteral("Z");
    if (c.greyratepay)
        e.salarycurr = QStringLiteral("Z");
    else if (c.pcentmode)
        e.salarycurr = QStringLiteral("B");
    else if (c.farmusd)
        e.salarycurr = QStringLiteral("U");
    else if (is(c.q1flag57, "Y"))
        e.salarycurr = QStringLiteral("B");
    else if (c.bothmode && is(c.q1flag25, "Y") && (c.m1nstsal != 0 || is(e.usdytdmark, "Y")))
        e.salarycurr = c.m1salary == 0 ? QStringLiteral("U") : QStringLiteral("B");
    // Done last, because the choice above still looks at the US$ salary that is cleared here.
    if (is(c.p7flag122, "N"))
        c.m1nstsal = 0;
}

// Splits a US$ base into a US$ part of p1pcentsalary per cent and a local part converted at the
// cross rate. With p7flag97 "R" the base is a rate and the salaries follow from it; otherwise the
// base is a salary and the rates follow.
void d182splitmakeup()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const bool byRate = is(c.p7flag97, "R");
    long double base;
    if (is(c.m1minwage, "Y")) {
        base = c.g1newmin;
        // Here the minimum is for the whole normal time and becomes a rate: 260 over a normal time
        // of 26 gives 10, and 20 days then make a full salary of 200.
        if (is(c.p7flag97, "S"))
            base = b09fourdec(over(base, c.c2normaltime));
        c.fullsalary = cents(base * c.m1days);
    } else {
        base = c.m1baserate;
        c.fullsalary = c.m1baserate;
    }
    const long double share = c.p1pcentsalary;
    if (share == 100) {
        c.m1salary = 0;
        c.m1rate = 0;
        if (byRate) {
            // Only the rate is set on this path. For a waged employee d180payesalary multiplies it
            // by the days afterwards, when anyusd is on.
            c.m1nstrate = double(base);
        } else {
            c.m1nstsal = double(base);
            c.m1nstrate = fourdec(over(c.m1nstsal, c.c2normaltime));
        }
    } else if (byRate) {
        // Base 10, share 60, cross rate 25 and 20 days give a US$ rate of 6 and salary of 120, and
        // a local rate of 4 x 25 = 100 and salary of 2000. The local part is taken from what is
        // left after rounding the US$ rate, so the two parts together make up the base.
        c.m1nstrate = fourdec(base * share / 100);
        c.m1nstsal = cents((long double)c.m1nstrate * c.m1days);
        c.m1rate = fourdec((base - c.m1nstrate) * c.c3crossrate);
        c.m1salary = cents((long double)c.m1rate * c.m1days);
    } else {
        // Full salary 500, share 60, cross rate 25 and 20 days give 300 in US$ and 200 x 25 = 5000
        // in local money, with rates of 15 and 250.
        c.m1nstsal = cents((long double)c.fullsalary * share / 100);
        // The local part of a salary basis is kept to four decimals, as the rate is.
        c.m1salary = fourdec(((long double)c.fullsalary - c.m1nstsal) * c.c3crossrate);
        c.m1nstrate = fourdec(over(c.m1nstsal, c.m1days));
        c.m1rate = fourdec(over(c.m1salary, c.m1days));
    }
    // The net salary is the whole base in US$ terms, before the split.
    e.netsalary = byRate ? cents(base * c.m1days) : c.fullsalary;
}

// Works out the pay lost to short time in each currency and takes it off the net figures.
// d180payesalary must first have zeroed the short-time amounts and set netsalary and zwgsalary,
// because this routine subtracts from them. Without short time it changes nothing.
void d183shorttime()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.m1stime == 0)
        return;
    const bool salaried = is(c.c2sw, "S");
    const long double qty = shortTimeInNormalUnits(c);
    c.shortqty = double(qty);

    // Tested before the other cases. Using the full amounts avoids the rounding that a
    // multiplication by rate and days could bring.
    if (c.bothmode && qty == c.m1days) {
        // A whole period lost: the full salaries and the period's performance pay.
        e.usdshortamt = c.m1nstsal + e.perfusd;
        e.zwgshortamt = c.m1salary + e.perfzwgpay;
    } else if (c.pcentmode) {
        // Only performance pay has its amount worked out from the day rate here; otherwise m1stamt
        // is used as it already stands.
        if (e.perfamt > 0)
            c.m1stamt = double((long double)e.perfdayrate * qty);
        // An amount of 100 with p7nstamt 60 and cross rate 25 splits into 60 in US$ and 40 x 25 =
        // 1000 in local money.
        e.usdshortamt = cents((long double)c.m1stamt * c.p7nstamt / 100);
        e.zwgshortamt = cents(((long double)c.m1stamt - e.usdshortamt) * c.c3crossrate);
    } else if (c.bothmode) {
        if (salaried) {
            // A salary of 300 over 20 days with 2 days lost gives 30. The salary is multiplied
            // before it is divided, so no rounded day rate comes into it.
            e.usdshortamt = cents(over((long double)c.m1nstsal * qty, c.m1days));
            e.zwgshortamt = cents(over((long double)c.m1salary * qty, c.m1days));
        } else {
            e.usdshortamt = cents((long double)c.m1nstrate * qty);
            e.zwgshortamt = cents((long double)c.m1rate * qty);
        }
        e.rtgsallow -= e.zwgshortamt;
    } else {
        const long double rate = salaried ? over(c.m1salary, c.m1days) : (long double)c.m1rate;
        c.m1stamt = cents(rate * qty);
        e.totshortamt = c.m1stamt;
    }
    if (c.bothmode || c.pcentmode || is(c.q1flag57, "Y")) {
        // Brings both parts back to US$: 1000 at 25 is 40, and with 60 in US$ the total is 100.
        // From here m1stamt is in US$ for these modes, which d180payesalary relies on when it
        // subtracts it from the net salary.
        e.zshortusd = cents(over(e.zwgshortamt, c.c3crossrate));
        e.totshortamt = e.zshortusd + e.usdshortamt;
        c.m1stamt = e.totshortamt;
    }
    // Added after m1stamt was set, so shorttimetotal reaches the total but not m1stamt.
    e.totshortamt += e.shorttimetotal;

    // A single currency replaces the amounts set above: all of the short time is in m1stamt and
    // the US$ part is 0.
    if (c.zwgonly || c.usdmode) {
        c.m1stamt = salaried ? cents(over((long double)c.m1salary * qty, c.m1days)) : cents((long double)c.m1rate * qty);
        e.zwgshortamt = c.m1stamt;
        e.usdshortamt = 0;
        if (is(c.p7flag62, "N"))
            e.zwgsalary -= c.m1stamt;
        e.zwgnetsal = cents((long double)c.m1salary - c.m1stamt);
        if (is(c.p7flag30, "Y") || is(c.fullyearflag, "N"))
            e.netsalary = cents((long double)e.netsalary - c.m1stamt);
    } else {
        if (is(c.p7flag62, "N"))
            e.zwgsalary -= c.m1stamt;
        e.zwgnetsal = c.m1salary - e.zwgshortamt;
    }
    e.usdnetsal = c.m1nstsal - e.usdshortamt;
}

// Works out the period's basic pay. The steps build on one another: currency mark, salaries and
// net salary, a possible change to local currency only, the missing rate or salary, short time,
// then the figures of the split, percentage, two-currency or US$ case. Several context fields,
// among them m1salary, m1nstsal and the mode flags, are rewritten on the way and keep their new
// values.
void d180payesalary()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const bool agric = agricsector(c);
    const bool waged = is(c.c2sw, "W");
    const bool split = is(c.q1flag57, "Y");
    // Totals that this routine adds to start from zero, so that working the same employee again
    // (the calculation screens do) gives the same result.
    e.usdreggross = 0;
    e.usdgrosssal = 0;

    d181whichsalary();

    if (c.greyratepay) {
        // A base of 10 at a grey rate of 25 gives 250. For a waged employee that is the rate, and
        // 20 days make a salary of 5000; for a salaried one it is the salary, and the rate is
        // found by dividing by the normal time.
        const double r = fourdec((long double)c.m1baserate * c.q1greyrate);
        if (waged) {
            c.m1rate = r;
            c.m1salary = cents((long double)r * c.m1days);
        } else {
            c.m1salary = r;
            e.necsalary = r;
            c.m1rate = cents(over(c.m1salary, c.c2normaltime));
        }
        c.fullsalary = c.m1salary;
        e.netsalary = c.m1salary;
        if (!agric) {
            c.m1nstsal = 0;
            c.m1nstrate = 0;
        }
    } else {
        // Rounded first, because the full salary and the US$ rate are worked from it further down.
        if (roundsUsdSalaryToCents(c))
            c.m1nstsal = cents(c.m1nstsal);
        // Local 5000 and US$ 300 at cross rate 25 give a full salary of 12500. With secfur on, and
        // none of the earlier cases, the full salary already held is kept.
        if (c.usdmode || c.zwgonly)
            c.fullsalary = c.m1salary;
        else if (agric)
            c.fullsalary = c.farmzwg ? c.m1salary : c.m1nstsal;
        else if (!c.secfur)
            c.fullsalary = c.m1salary + cents((long double)c.m1nstsal * c.c3crossrate);

        // No days means no net salary, and the split is not worked either.
        if (c.m1days == 0)
            e.netsalary = 0;
        else if (split)
            d182splitmakeup();
        else if (c.farmusd)
            e.netsalary = c.m1nstsal;
        else
            e.netsalary = c.m1salary;
    }

    // Two currencies without anything in US$ this period: paid in the local currency only.
    if (is(e.anyusdearn, "N") && c.m1nstsal == 0 && c.bothmode && is(c.c3finalfds, "N")) {
        // The flags change together, before anything below reads them: the US$ rate step is
        // skipped and short time takes the single-currency path.
        c.zwgonly = true;
        c.bothmode = c.mixmode = c.anyusd = false;
        e.taxinusd = QStringLiteral("N");
        e.taxcurr = QStringLiteral("Z");
    }

    if (c.anyusd) {
        // A waged employee has his rate as the given value and a salaried one his salary; the
        // other value is derived. With no days only the derived value is cleared, so the given one
        // is not lost.
        if (c.m1days > 0) {
            if (waged)
                c.m1nstsal = cents((long double)c.m1nstrate * c.m1days);
            else
                c.m1nstrate = fourdec((long double)c.m1nstsal / c.m1days);
        } else if (!split && !agric) {
            if (waged)
                c.m1nstsal = 0;
            else
                c.m1nstrate = 0;
        }
    }

    // "N" marks an employee of both currencies with no local salary to work levies on; paid in one
    // currency he always has one. Set for each working, so that working the same employee again
    // gives the same mark.
    e.usdcalcmark = (!c.bothmode || c.m1salary != 0) ? QStringLiteral("Y") : QStringLiteral("N");
    if (c.m1nstsal != 0 || split)
        e.anyusdearn = e.usdlinemark = e.usdcodemark = QStringLiteral("Y");
    else if (c.usdmode)
        e.anyusdearn = QStringLiteral("Y");

    // Zeroed here because d183shorttime runs only when there is short time, and the code below
    // reads these amounts in any case.
    e.totshortamt = e.usdshortamt = e.zwgshortamt = 0;
    e.usdnetsal = c.m1nstsal;
    e.zwgnetsal = e.netsalary;
    e.zwgsalary = e.netsalary;
    if (c.m1stime != 0)
        d183shorttime();
    // Taken after the short time, which may have lowered zwgnetsal.
    c.netsal = e.zwgnetsal;
    e.rtsalary = c.netsal;

    if (c.farmusd) {
        e.netsalary = c.m1nstsal - e.usdshortamt;
        c.netsal = 0;
        e.zwgsalary = e.rtsalary = e.zwgpartusd = e.zwgnetsal = 0;
    }
    e.usdsalary = c.m1nstsal;
    e.payesalary = c.m1salary;

    // Set by the split and percentage cases, so that their net salary is not divided by the cross
    // rate again further down.
    bool converted = false;
    if (split) {
        converted = true;
        e.usdsalary = c.m1nstsal;
        e.zwgnetsal = e.rtsalary = e.zwgsalary = c.m1salary - e.zwgshortamt;
        // The net salary of the period in local currency is the local part alone: the US$ base
        // (the net salary in US$ terms) is no local money.
        c.netsal = e.zwgnetsal;
        if (isOrdinaryRun(c.c2f6))
            e.usdgrosssal = c.m1nstsal - e.usdshortamt;
        e.usdreggross = is(c.p7flag30, "Y") ? c.m1nstsal - e.usdshortamt : c.m1nstsal;
    }
    if (c.pcentmode && c.m1salary != 0) {
        // The salary is the whole pay in US$ terms; p7nstamt per cent of it is paid in US$.
        converted = true;
        e.netsalary -= c.m1stamt;
        // A salary of 500 with p7nstamt 60 and cross rate 25 gives 300 in US$ and 200 x 25 = 5000
        // in local money. With short time of 100, split into 60 and 1000, zwgpartusd is 200 - 40 =
        // 160 and rtsalary is 4000.
        c.m1nstsal = cents((long double)c.m1salary * c.p7nstamt / 100);
        e.usdreggross = e.usdgrosssal = c.m1nstsal - e.usdshortamt;
        e.zwgpartusd = ((long double)c.m1salary - c.m1nstsal) - ((long double)c.m1stamt - e.usdshortamt);
        e.payesalary = c.m1salary - c.m1nstsal;
        e.rtsalary = cents(((long double)c.m1salary - c.m1nstsal) * c.c3crossrate) - e.zwgshortamt;
        e.zwgnetsal = e.rtsalary;
        c.m1nstrate = fourdec(over(c.m1nstsal, c.m1days));
        e.usdsalary = cents((long double)c.m1salary * c.p7nstamt / 100);
        e.zwgsalary = cents(((long double)c.m1salary - e.usdsalary) * c.c3crossrate);
        e.zwgtimerate = fourdec(over((long double)c.m1salary - e.usdsalary, c.c2normaltime));
        // Falls back on the company's normal time when the employee has no normal days of his own.
        const long double normaldays = c.m1normaldays != 0 ? c.m1normaldays : c.c2normaltime;
        const long double t = is(c.necslotnst1, "B") ? (long double)e.zwgsalary : b10cents((long double)c.m1salary * c.c3crossrate);
        if (is(c.q1flag76, "N")) {
            // zwgnetsal already has the short time taken off, so it is added back: 4000 + 1000 =
            // 5000.
            e.necsalary = e.zwgnetsal + e.zwgshortamt;
            e.necusdsalary = c.m1nstsal;
        } else {
            // Scales the pay from the days worked to the normal days: 5000 over 20 days is 250 a
            // day, and 26 normal days give 6500.
            e.necsalary = cents(b09fourdec(over(t, c.m1days)) * normaldays);
            e.necusdsalary = cents((long double)c.m1nstrate * normaldays);
        }
    }
    // Restates the net salary in US$: local 5000 at 25 is 200, and US$ 300 on top makes 500, less
    // any short time. payesalary takes the quotient before it is rounded to cents.
    if (!converted && c.bothmode && c.yr2020on && c.c3crossrate > 0) {
        const long double q = (long double)e.netsalary / c.c3crossrate;
        e.netsalary = cents(q);
        e.payesalary = double(q);
        e.netsalary -= c.m1stamt;
        e.zwgtimerate = fourdec(over(c.m1salary, c.c2normaltime));
        e.usdreggross = c.m1nstsal;
        e.netsalary += c.m1nstsal;
        if (isOrdinaryRun(c.c2f6))
            e.usdgrosssal = c.m1nstsal - e.usdshortamt;
    }

    if (c.farmusd) {
        const double r = c.m1nstsal - e.usdshortamt;
        e.usdreggross += r;
        e.netsalary = r;
        if (isOrdinaryRun(c.c2f6))
            e.usdgrosssal = r;
    } else if (c.usdmode) {
        e.usdreggross += c.netsal;
    }

    // The marks below are only ever set here, not put back, so they must have their starting
    // values before each employee is worked.
    if (c.netsal != 0 || c.m1nstsal != 0)
        e.usdpaid = QStringLiteral("Y");
    if (c.m1nstsal != 0) {
        e.zwgonlymark = QStringLiteral("N");
        e.usdearn = QStringLiteral("Y");
    }
    if (c.m1salary != 0) {
        e.zwgearn = QStringLiteral("Y");
        if (!c.usdmode && !c.pcentmode && !split)
            e.usdonlymark = QStringLiteral("N");
    }
    // Comes last so that it overrides the gross set by any of the cases above.
    if (isSeparateAllowanceRun(c.c2f6))
        e.usdgrosssal = 0;
}

// Refreshes the rates, shows them and derives the leave rate. Either box may be null, in which
// case only the figures are worked.
void d76calcrate(TextField* salarybox, TextField* ratebox)
{
    Context& c = ctx();
    if (is(c.q1flag42, "Y"))
        d77hperate();
    d75manrate();
    if (c.farmusd) {
        if (salarybox)
            salarybox->setText(formatFloat(c.m1nstsal, QStringLiteral("###,##0.##")));
        if (ratebox)
            ratebox->setText(formatFloat(c.m1nstrate, QStringLiteral("###,##0.####")));
    } else {
        if (salarybox)
            salarybox->setText(formatFloat(c.m1salary, QStringLiteral("##,###,###,##0.##")));
        if (ratebox)
            ratebox->setText(formatFloat(c.m1rate, QStringLiteral("##,###,###,##0.####")));
    }
    // A salary of 5200 over a c2lvepp of 26 gives 200, and when c2leavehd is "H" with 8 hours a
    // day, 25 an hour. A divisor that is not above 0 gives a leave rate of 0. The salary must be
    // up to date, so this follows d75manrate.
    long double lrate = c.c2lvepp > 0 ? (long double)c.m1salary / c.c2lvepp : 0;
    if (is(c.c2leavehd, "H") && c.c2hpday > 0)
        lrate /= c.c2hpday;
    c.m1lrate = fourdec(lrate);
}

// Runs d75manrate and writes the master row only when the salary or rate really moved. One field
// is stored, the rate for a waged company and the salary otherwise. When the write fails the
// context still holds the new values.
void d207fixsalrate()
{
    Context& c = ctx();
    const double oldSalary = c.m1salary;
    const double oldRate = c.m1rate;
    d75manrate();
    if (c.m1salary == oldSalary && c.m1rate == oldRate)
        return;
    const QString failed = QStringLiteral("Qvmaster Posting Error Employee Number ") + c.m1number;
    try {
        Table& m = dm().qvmastertbl.ensureOpen();
        if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number})) {
            dialogs().message(failed);
            return;
        }
        m.edit();
        if (is(c.c2sw, "W"))
            m.field("m1rate").setFloat(c.m1rate);
        else
            m.field("m1salary").setFloat(c.m1salary);
        m.post();
    } catch (const std::exception&) {
        // Drops the half-made edit, so the shared master table is not left in edit mode for the
        // next user.
        dm().qvmastertbl.cancel();
        dialogs().message(failed);
    }
}

// Finds how far the present rate is from the one paid in the last updated period. Net 800 over a
// time of 160 is 5, so a rate of 5.50 gives 0.50. With no such record, or no time on it, the last
// rate is 0 and the whole present rate becomes the difference.
void f138diffrate()
{
    Context& c = ctx();
    long double lastRate = 0;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select T1NETSAL, T1NETTIME from QVTRAN where T1COMP = ? and T1NUMBER = ? and T1YEAR = ? and T1PERIOD = ?"),
        {c.c2comp, c.m1number, c.viewyear, c.yearupdates});
    if (q.next()) {
        const long double net = q.value(0).toDouble();
        const long double time = q.value(1).toDouble();
        lastRate = time > 0 ? net / time : 0;
    }
    payemp().diffrate = fourdec((long double)c.m1rate - lastRate);
}

// Prices one earnings line from its quantity and code. The tests run from the most particular to
// the general and the first match decides, so moving one changes which rule a code falls under.
// Codes outside the tables have an empty type and rate 0, and unless an earlier test catches them
// they keep the amount as entered.
void f455qty(EarnLineValues& line, QString& amounttext)
{
    Context& c = ctx();
    ensureAllowTables();
    const bool knownCode = line.code >= 0 && line.code < int(c.allowtypes.size());
    const QString type = knownCode ? c.allowtypes[std::size_t(line.code)] : QString();
    const double coderate = knownCode ? c.allowrate[std::size_t(line.code)] : 0;
    const bool automatic = is(c.p7flag4, "Y") && line.code != 0
                           && (line.code == c.p7acode1 || line.code == c.p7acode2 || line.code == c.p7acode3 || line.code == c.p7acode4);
    long double amount = line.amount;
    // A quantity this large is not priced: the line is emptied, code included.
    if (line.qty > 99999) {
        line.qty = 0;
        line.code = 0;
        amount = 0;
    } else if (line.code == 200) {
        amount = 0;
    } else if (is(type, "C") || is(type, "L")) {
        amount = (long double)line.qty * c.m1lrate;
        line.rate = c.m1lrate;
    } else if (is(type, "F")) {
        line.rate = 0;
    } else if (is(type, "R") && line.code == c.allowcode) {
        // Uses the difference that f138diffrate leaves in diffrate, so that has to be worked
        // first.
        amount = (long double)line.qty * payemp().diffrate;
        line.rate = payemp().diffrate;
    } else if (automatic) {
        line.rate = coderate;
    } else if (coderate == 0 || is(type, "I") || is(type, "G")) {
        // the amount as entered
    } else {
        line.rate = coderate;
        amount = line.qty == 0 ? 0 : (long double)line.qty * coderate;
        if (is(type, "O") && line.qty != 0) {
            // For type "O" the code's rate is a multiple of the hourly or daily pay: 4 at rate 1.5
            // and hperate 10 gives 60.
            amount *= c.hperate;
            // The quantity and hperate are in different units here. Overtime in hours divides by
            // the hours per day, so 60 with 8 hours becomes 7.50; the other way round it
            // multiplies. Without hours per day the operator is told and the amount stays
            // unconverted.
            if (c.c2timehd != c.c2otimehd) {
                if (c.c2hpday <= 0)
                    dialogs().message(QStringLiteral("Please Correct Company Hours Per Day"));
                else if (is(c.c2otimehd, "H"))
                    amount /= c.c2hpday;
                else
                    amount *= c.c2hpday;
            }
        }
    }
    line.amount = cents(amount);
    if (line.amount == 0)
        amounttext.clear();
}

// Sets the viewed period from the calendar row of the pay date. If no row has that date the first
// row is used, and an empty calendar leaves viewperiod as it was.
void d196whichmonth()
{
    Context& c = ctx();
    e70filtercodates();
    Table& cal = dm().qvcodatestbl;
    cal.first();
    if (cal.eof())
        return;
    if (!cal.locate(QStringLiteral("c3payday"), {c.c2paydate}))
        cal.first();
    c.viewperiod = cal.field("c3period").asInteger();
}

} // namespace qv
