// Minimum wages by NEC sector, and the salary or wage of a freshly loaded employee.
#include "employees/sectorminimums.h"

#include "codes/grades.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/runkind.h"
#include "common/sharedvars.h"
#include "common/textfield.h"
#include "employees/employeedates.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrules_basic.h"

#include <algorithm>

namespace qv {

namespace {

using payhelp::is;

// a / b, 0 when b is 0 (a zero divisor gives a zero rate).
using payhelp::over;

using payhelp::agricsector;
bool bigsector(const Context& c) { return c.sectorgroup; }

// True when the pay date is on or after `date` ("dd/mm/yyyy").
bool payDateFrom(const char* date)
{
    // The comparison takes its dates from the shared datetext and datetext2 and leaves its answer
    // in worknumber, so calling this overwrites what a caller kept there.
    Context& c = ctx();
    c.datetext = c.c2paydate;
    vars().datetext2 = QString::fromLatin1(date);
    z17comparedates();
    return vars().worknumber == 1;
}

} // namespace

// Scales the grade amounts in place: rates ("R") are multiplied by the normal time, period amounts
// divided by it. With a normal time of 176, a rate of 2.50 becomes 440.00, and 440.00 becomes
// 2.50. A second call on the same amounts would scale them again, so d79rdmin calls it once, and
// only when the grade's unit differs from the company's.
void d82minsw()
{
    Context& c = ctx();
    c.minwageday = 0;
    const long double nt = c.c2normaltime;
    if (is(c.p7flag97, "R")) {
        c.g1newmin = double(b10cents(c.g1newmin * nt));
        c.g1minwage = double(b10cents(c.g1minwage * nt));
        c.g1usdportion = double(b10cents(c.g1usdportion * nt));
        c.g1rtgsportion = double(b10cents(c.g1rtgsportion * nt));
        c.g1mining = double(b10cents(c.g1mining * nt));
    } else if (nt > 0) {
        c.g1newmin = double(c.g1newmin / nt);
        // The quotient goes to minwageday and g1minwage keeps its period amount, unlike the other
        // fields, which are replaced. In the "R" branch minwageday stays 0.
        c.minwageday = double(c.g1minwage / nt);
        c.g1usdportion = double(c.g1usdportion / nt);
        c.g1rtgsportion = double(c.g1rtgsportion / nt);
        c.g1mining = double(c.g1mining / nt);
    } else {
        c.g1newmin = 0;
        c.minwageday = 0;
    }
}

// Expects d79rdmin to have set usdmin, m1salary and m1rate. It brings both currencies down to the
// days worked and adds them up in fullsalary, the US$ part converted at c3crossrate.
void d83mineminimum()
{
    Context& c = ctx();
    const long double nt = c.c2normaltime;
    c.m1nstsal = c.usdmin;
    // The US$ rate comes before the normal-time test below: no normal time gives a 0 rate.
    c.m1nstrate = double(b09fourdec(over(c.usdmin, nt)));
    // With full time the US$ minimum is paid as it stands. Otherwise it follows the days: 100 over
    // a normal time of 40 is a rate of 2.50, and 20 worked give 50.00.
    if (c.m1days != c.c2normaltime)
        c.m1nstsal = double(b10cents((long double)c.m1nstrate * c.m1days));
    if (nt == 0) {
        c.m1nstsal = 0;
        c.netsal = 0;
        c.m1salary = 0;
        c.m1rate = 0;
        return;
    }
    // For wages the rate is given and the salary follows from it. For salaries the rate is first
    // drawn from the full salary: 440 over 176 is 2.50, and 88 worked give 220.00.
    if (is(c.c2sw, "W")) {
        c.m1salary = double(b10cents((long double)c.m1rate * c.m1days));
    } else {
        c.m1rate = double(b09fourdec(c.m1salary / nt));
        c.m1salary = double(b10cents((long double)c.m1rate * c.m1days));
    }
    c.fullsalary = double(c.m1salary + b10cents((long double)c.m1nstsal * c.c3crossrate));
    if (c.m1salary < 0)
        c.m1salary = 0;
}

// Takes the place of the salary d79rdmin has worked out. With portions of 100 and 50 and a cross
// rate of 10, the salary is 1000, the US$ salary 50 and fullsalary 1500. The days worked play no
// part.
void d84mintextile()
{
    Context& c = ctx();
    c.m1salary = double(b10cents((long double)c.g1rtgsportion * c.c3crossrate));
    c.m1nstsal = c.g1usdportion;
    c.fullsalary = double(c.m1salary + b10cents((long double)c.m1nstsal * c.c3crossrate));
}

// Turns the located grade's amounts into pay in a fixed order: unit, clothing increase, currency,
// salary and rate, US$ split, then the sector's own routine. It changes the g1 amounts as it goes,
// so the grade must be located afresh before each call, as d80minwage does.
void d79rdmin()
{
    Context& c = ctx();
    const long double nt = c.c2normaltime;
    // Furniture is left out because its minimum is taken as a period amount further down, where
    // the rate is found by dividing it.
    if (((is(c.c2sw, "S") && is(c.p7flag97, "R")) || (is(c.c2sw, "W") && is(c.p7flag97, "S"))) && !c.secfur)
        d82minsw();
    if (is(c.m1nec, "Clo")) {
        // The clothing council's service increase works on the grade's minimum in force here.
        c.grademinrate = c.g1newmin;
        d88clothingnec();
        c.g1newmin = c.grademinrate;
    }
    // Keeps the minimum before any currency factor. After this either the grey rate or the cross
    // rate is applied, not both.
    c.m1baserate = c.g1newmin;
    if (c.greyratepay)
        c.g1newmin = double(b09fourdec((long double)c.g1newmin * c.q1greyrate));
    else if (is(c.q1flag60, "Y") && !c.farm2025 && is(c.p7flag122, "N") && !c.secagr)
        c.g1newmin = double(b09fourdec((long double)c.g1newmin * c.c3crossrate));

    if (is(c.c2sw, "S")) {
        c.m1salary = c.g1newmin;
    } else if (c.secfur) {
        c.m1salary = c.g1newmin;
        c.m1rate = double(b09fourdec(over(c.g1newmin, nt)));
    } else {
        c.m1rate = c.g1newmin;
        c.m1salary = double(b10cents((long double)c.m1rate * nt));
        // The portions are still per unit here. They are raised to the whole period so that the
        // split below subtracts and converts amounts of the same kind as m1salary.
        c.g1usdportion = double(b10cents(c.g1usdportion * nt));
        c.g1rtgsportion = double(b10cents(c.g1rtgsportion * nt));
        c.g1mining = double(b10cents(c.g1mining * nt));
    }

    c.usdmin = 0;
    if (c.bothmode) {
        c.usdmin = c.g1usdportion;
        if (bigsector(c)) {
            if (is(c.q1flag73, "N"))
                c.usdmin = c.g1mining;
            if (is(c.q1flag61, "Y")) {
                // What is left after the US$ part is converted, unless the grade's own
                // g1rtgsportion is used. A minimum of 300 with 100 in US$ and a cross rate of 20
                // gives a salary of 4000 beside the 100.
                c.m1salary = (is(c.q1flag73, "N") && is(c.q1flag86, "N")) ? c.g1rtgsportion : c.m1salary - c.usdmin;
                c.m1salary = double(b10cents((long double)c.m1salary * c.c3crossrate));
                c.m1rate = double(b09fourdec(over(c.m1salary, nt)));
                c.m1nstrate = double(b09fourdec(over(c.usdmin, nt)));
                c.minezwgrate = c.m1rate;
                c.mineusdrate = c.m1nstrate;
            } else {
                c.m1salary = double(b10cents((long double)c.m1salary * c.c3crossrate));
                c.m1rate = double(b09fourdec(over(c.m1salary, nt)));
                c.minezwgrate = c.m1rate;
            }
        }
        if (c.secfur) {
            c.m1nstsal = c.g1usdportion + c.g1mining;
            c.m1nstrate = double(b09fourdec(over(c.m1nstsal, nt)));
        }
    }
    if (c.secfur)
        c.fullsalary = double(c.m1salary + b10cents((long double)c.m1nstsal * c.c3crossrate));
    if (c.sectex) {
        d84mintextile();
        return;
    }
    if (bigsector(c))
        d83mineminimum();
    else if (agricsector(c) && payDateFrom("01/06/2022"))
        // The farm split of agricultural companies. Agriculture and horticulture are large
        // sectors too, so they take the large-sector pay above and do not come here.
        d81farmminimum();
    else
        d75manrate();
}

// g1newmin is cleared first so that the amount of an earlier grade cannot remain when none is
// found. usdsalflag comes last because the steps before it may change m1nstsal.
void d80minwage()
{
    Context& c = ctx();
    c.g1newmin = 0;
    f129locategrade();
    if (is(c.foundflag, "Y")) {
        c.grademinrate = c.g1newmin;
        if (is(c.q1flag42, "Y"))
            d77hperate();
        else if (is(c.m1minwage, "Y"))
            d79rdmin();
    }
    c.usdsalflag = c.bothmode && c.m1nstsal > 0;
}


// Either splits the pay between the currencies (farmzwg) or moves all of it to US$. Without
// farmzwg, q1flag57 "N" or sechor leaves the amounts as they came.
void d81farmminimum()
{
    Context& c = ctx();
    const long double nt = c.c2normaltime;
    c.usdsalflag = c.bothmode && c.m1nstsal > 0;
    if (c.farmzwg) {
        if (is(c.g1exclude, "Y")) {
            c.m1nstsal = c.usdmin;
            // The US$ minimum is part of the salary here and is taken out of it: 300 less 100
            // leaves 200, while 80 less 100 gives 0.
            c.m1salary = std::max(0.0, c.m1salary - c.m1nstsal);
        } else if (!c.bothnosplit || c.zwgonly) {
            c.m1nstsal = 0;
            c.usdsalflag = false;
        } else if (c.m1days == c.c2normaltime) {
            c.m1nstsal = c.usdmin;
        } else {
            c.m1nstsal = double(b10cents(over((long double)c.usdmin * c.m1days, nt)));
        }
        if (!c.usdmode && !c.sechor) {
            c.m1salary = double(b10cents((long double)c.m1salary * c.c3crossrate));
            // The rate is drawn from the full converted salary before the days are applied. With
            // 260, a cross rate of 10, a normal time of 26 and 13 days, the rate is 100 and the
            // salary 1300.
            c.m1rate = double(b09fourdec(over(c.m1salary, nt)));
            c.m1salary = double(b10cents((long double)c.m1days * c.m1rate));
        }
        return;
    }
    if (is(c.q1flag57, "N") || c.sechor)
        return;
    if (is(c.p7flag97, "R")) {
        // The rate has to be copied before m1rate is cleared two lines on.
        c.m1nstrate = c.m1rate;
        c.m1salary = 0;
        c.m1rate = 0;
        c.m1nstsal = double(b10cents((long double)c.m1nstrate * c.m1days));
    } else {
        c.m1nstsal = c.g1newmin;
        c.m1salary = 0;
        c.m1rate = 0;
        c.m1nstrate = double(b09fourdec(over(c.m1nstsal, nt)));
        c.m1nstsal = double(b10cents((long double)c.m1nstrate * c.m1days));
    }
    if (is(c.q1flag60, "Y"))
        c.m1nstsal += c.usdmin;
}

// A null box is ignored.
void d78minname(TextField* box)
{
    if (box)
        box->setText(is(ctx().m1minwage, "Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
}

// First settles salary and rate by one of three exclusive cases, or leaves them alone, then prices
// the short time with that rate, and last draws netsal from both.
void d197salwag()
{
    Context& c = ctx();
    if (is(c.m1minwage, "Y")) {
        d80minwage();
    } else if (c.farmusd && c.m1nstsal == 0) {
        c.m1nstsal = c.m1salary;
        c.m1salary = 0;
        c.m1rate = 0;
        c.m1nstrate = double(b09fourdec(over(c.m1nstsal, c.m1days)));
    } else if (c.usdmode && c.m1salary == 0 && c.m1rate == 0 && (c.m1nstsal != 0 || c.m1nstrate != 0)) {
        // Paid in US$ only, every figure is read as US$ and the US$ salary box is no longer shown:
        // an employee whose pay is held as his US$ salary alone (entered while the company paid in
        // both currencies) is paid it as his salary, not nothing.
        c.m1salary = c.m1nstsal;
        c.m1rate = c.m1nstrate != 0 ? c.m1nstrate : double(b09fourdec(over(c.m1salary, c.m1days)));
        c.m1nstsal = 0;
        c.m1nstrate = 0;
    }
    long double stamt = b10cents((long double)c.m1rate * c.m1stime);
    long double qty = c.m1stime;
    // Short time is brought to the unit of the pay. With c2hpday 8, 2 days at a rate of 3 become
    // 16 and 48; the other way, 4 hours at a rate of 24 become 0.5 and 12. A c2hpday of 0 leaves
    // the second case unconverted.
    if (c.c2stimehd != c.c2timehd) {
        if (is(c.c2stimehd, "D")) {
            qty *= c.c2hpday;
            stamt *= c.c2hpday;
        } else if (c.c2hpday != 0) {
            qty /= c.c2hpday;
            stamt /= c.c2hpday;
        }
    }
    c.shortqty = double(qty);
    c.m1stamt = double(stamt);
    d75manrate();
    // Rounded after d75manrate, so that netsal is the difference of two rounded amounts.
    c.m1salary = double(b10cents(c.m1salary));
    c.m1stamt = double(b10cents(c.m1stamt));
    // A salary of 500 with short time of 48 gives 452. When one of the four conditions fails,
    // netsal is 0 rather than a value left by the employee before.
    if (c.m1days != 0 && isOrdinaryRun(c.c2f6) && c.c2pdaysleft > 0 && is(c.c3finalfds, "N"))
        c.netsal = c.m1salary - c.m1stamt;
    else
        c.netsal = 0;
}

} // namespace qv
