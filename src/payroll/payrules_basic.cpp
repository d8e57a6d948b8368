// Pay rules run for every loaded employee.
#include "payroll/payrules_basic.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "employees/employeedates.h"

#include <QSqlQuery>

namespace qv {

namespace {

// Compares exactly, without trimming: an empty switch or one with a trailing blank matches no
// letter.
bool is(const QString& v, const char* letter) { return v == QLatin1String(letter); }

// a / b, 0 when b is 0 (a zero divisor gives a zero rate, as the rules state for days).
long double over(long double a, long double b) { return b == 0 ? 0 : a / b; }

bool agricsector(const Context& c) { return c.secagr || c.sechor; }
bool bigsector(const Context& c) { return c.sectorgroup; }

// The US$ share of the employee's pay point in percent (0 stored reads as 100; 100 when the
// company has no such pay point).
double pptShare(const Context& c)
{
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select P1PCENTSALARY from QVPPT where P1COMP = ? and P1PPT = ?"), {c.c2comp, c.m1ppt});
    const double share = v.isNull() ? 0 : v.toDouble();
    return share == 0 ? 100 : share;
}

} // namespace

// Brings the short time to the unit of the normal time before taking it off. With time in days,
// short time in hours and 8 hours a day, 4 hours become 0.5, and 22 days leave 21.5; the other way
// round, 2 days become 16 hours. If c2hpday is not above 0 the quantity is taken off unconverted.
// m1days itself is not changed.
void d211daysworked()
{
    Context& c = ctx();
    c.shortqty = c.m1stime;
    if (c.c2timehd != c.c2stimehd && c.c2hpday > 0) {
        if (is(c.c2stimehd, "H"))
            c.shortqty = double(c.shortqty / c.c2hpday);
        else
            c.shortqty = c.shortqty * c.c2hpday;
    }
    c.m1nettime = double(b10cents((long double)c.m1days - c.shortqty));
}

void e167usdinppt()
{
    Context& c = ctx();
    c.p1selectnst = QStringLiteral("N");
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select P1SELECTNST from QVPPT where P1COMP = ? and P1PPT = ?"), {c.c2comp, c.m1ppt});
    // A null result means either no pay point or an empty column, and the count tells them apart:
    // without a pay point the "N" set above stands, while an empty column goes on to become "Y".
    if (v.isNull() && !dm().ibquorin.scalar(QStringLiteral("select count(*) from QVPPT where P1COMP = ? and P1PPT = ?"),
                                            {c.c2comp, c.m1ppt}).toInt())
        return;
    // The pay-point list takes an empty switch as "Y".
    const QString sw = v.toString().trimmed();
    c.p1selectnst = sw.isEmpty() ? QStringLiteral("Y") : sw;
}

// Derives the employee's currency flags from the mode p7flag122 and the company switches. All the
// flags are reset first, so nothing carries over from the employee before. The minimum wage steps
// and d197salwag() read these flags, so this has to run ahead of them. In mode "N", p1selectnst
// and the US$ salary are left as they were.
void e162anynostra()
{
    Context& c = ctx();
    const bool agric = agricsector(c);
    c.greyratepay = c.anyusd = c.usdmode = c.mixmode = c.bothmode = false;
    c.usdcodes = c.pcentmode = c.pptpcent = c.bothnosplit = c.farmusd = false;
    c.zwgonly = true;
    c.farmzwg = agric;
    const QString& mode = c.p7flag122;
    if (!is(mode, "N")) {
        if (is(c.q1flag1, "Y") && is(c.q1flag57, "N"))
            e167usdinppt();
        else
            c.p1selectnst = QStringLiteral("Y");
        // With the US$ salary at 0, d75manrate() later gives a US$ rate of 0 as well.
        if (is(c.p1selectnst, "N"))
            c.m1nstsal = 0;
        if (is(c.p1selectnst, "Y")) {
            c.anyusd = true;
            c.zwgonly = false;
            if (is(mode, "E") || is(mode, "B"))
                c.bothmode = true;
            if (is(mode, "C"))
                c.pcentmode = true;
        }
        if (c.pcentmode)
            c.usdcodes = true;
        else
            c.usdcodes = is(c.q1flag34, "Y")
                         && (((is(c.q1flag25, "Y") || agric) && c.bothmode) || is(c.q1flag60, "Y") || is(c.q1flag57, "Y"));
        // usdmode and mixmode follow the mode alone, whatever the pay point selects; anyusd,
        // bothmode and pcentmode also need the selection "Y".
        if (is(mode, "A"))
            c.usdmode = true;
        if (is(mode, "E") || is(mode, "C"))
            c.mixmode = true;
        c.bothnosplit = is(c.q1flag57, "N") && c.bothmode;
        c.farmusd = is(c.q1flag60, "Y") && is(c.q1flag57, "N") && agric;
        if (c.farmusd)
            c.farmzwg = false;
        if (is(c.q1flag57, "Y") && is(c.splitppt, "Y")) {
            c.p1pcentsalary = pptShare(c);
            // A share of 100, which is also what a missing or zero share reads as, means there is
            // no split by percentage.
            c.pptpcent = c.p1pcentsalary < 100;
        }
    }
    c.greyratepay = is(c.q1flag60, "Y") && is(c.q1flag1, "N") && !agric && is(c.q1flag57, "N");
    // Together with farmusd this leaves exactly one of the two farm flags on for an agricultural
    // employee, and neither for others.
    c.farmzwg = agric && !c.farmusd;
}

void d75manrate()
{
    Context& c = ctx();
    if (is(c.c2sw, "W"))
        c.m1salary = double(b10cents((long double)c.m1rate * c.m1days));
    else
        c.m1rate = c.m1days == 0 ? 0 : double(b09fourdec((long double)c.m1salary / c.m1days));
    c.m1nstrate = c.m1days == 0 ? 0 : double(b09fourdec((long double)c.m1nstsal / c.m1days));
}

// Needs the grade's figures that d80minwage() has just read. With q1flag42 on, a kind other than
// "A", "I" or "H" leaves hperate unchanged.
void d77hperate()
{
    Context& c = ctx();
    // The grade's A-kind rate is a value no routine fills: it reads as 0.
    if (is(c.q1flag42, "N") || is(c.m1inhouse, "A"))
        c.hperate = 0;
    else if (is(c.m1inhouse, "I"))
        c.hperate = c.g1ourmin;
    else if (is(c.m1inhouse, "H"))
        c.hperate = c.g1hortmin;
}

// Converts the grade's minimum between a rate and an amount for the normal time. For "R" it
// multiplies: 10.00 at a normal time of 22 gives 220.00. Otherwise it divides, without rounding,
// and the result for g1minwage goes to minwageday while g1minwage stays. It changes the registers
// in place, so a second call on the same grade would convert twice.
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
        c.minwageday = double(c.g1minwage / nt);
        c.g1usdportion = double(c.g1usdportion / nt);
        c.g1rtgsportion = double(c.g1rtgsportion / nt);
        c.g1mining = double(c.g1mining / nt);
    } else {
        c.g1newmin = 0;
        c.minwageday = 0;
    }
}

// Turns the minimum for the full normal time into pay for m1days. A US$ minimum of 220 at a normal
// time of 22 gives a rate of 10, and 11 days give 110. The salary goes the same way, so calling
// this again without reloading the minimum would reduce it twice.
void d83mineminimum()
{
    Context& c = ctx();
    const long double nt = c.c2normaltime;
    c.m1nstsal = c.usdmin;
    c.m1nstrate = double(b09fourdec(over(c.usdmin, nt)));
    if (c.m1days != c.c2normaltime)
        c.m1nstsal = double(b10cents((long double)c.m1nstrate * c.m1days));
    // Leaves before the plain division by nt further down; the US$ rate above is already guarded
    // by over().
    if (nt == 0) {
        c.m1nstsal = 0;
        c.netsal = 0;
        c.m1salary = 0;
        c.m1rate = 0;
        return;
    }
    if (is(c.c2sw, "W")) {
        c.m1salary = double(b10cents((long double)c.m1rate * c.m1days));
    } else {
        c.m1rate = double(b09fourdec(c.m1salary / nt));
        c.m1salary = double(b10cents((long double)c.m1rate * c.m1days));
    }
    // Must come before the negative salary is set to 0. When the US$ part exceeds the minimum, say
    // 350 of 300 at a cross rate of 25, the salary is -1250 and the US$ part is worth 8750; their
    // sum of 7500 is still the whole minimum of 300 converted.
    c.fullsalary = double(c.m1salary + b10cents((long double)c.m1nstsal * c.c3crossrate));
    if (c.m1salary < 0)
        c.m1salary = 0;
}

// Only the g1rtgsportion part is converted: portions of 100 and 50 at a cross rate of 25 give a
// salary of 2500, a US$ salary of 50 and a full salary of 3750.
void d84mintextile()
{
    Context& c = ctx();
    c.m1salary = double(b10cents((long double)c.g1rtgsportion * c.c3crossrate));
    c.m1nstsal = c.g1usdportion;
    c.fullsalary = double(c.m1salary + b10cents((long double)c.m1nstsal * c.c3crossrate));
}

// Applies the grade's minimum in a fixed order: unit, clothing council step, currency, salary and
// rate, US$ part, then the sector's own finish. Each stage works on the g1 registers the one
// before has changed, so the order matters. It expects the grade loaded by d80minwage() and the
// currency flags already set.
void d79rdmin()
{
    Context& c = ctx();
    const long double nt = c.c2normaltime;
    // Converts only when the grade's basis p7flag97 differs from the employee's c2sw. The secfur
    // sector is left out because it divides by the normal time itself below.
    if (((is(c.c2sw, "S") && is(c.p7flag97, "R")) || (is(c.c2sw, "W") && is(c.p7flag97, "S"))) && !c.secfur)
        d82minsw();
    if (is(c.m1nec, "Clo")) {
        // The clothing council's service increase works on the grade's minimum in force here.
        c.grademinrate = c.g1newmin;
        // grademinrate was reloaded just above because the unit conversion may have changed
        // g1newmin since d80minwage() stored it.
        d88clothingnec();
        c.g1newmin = c.grademinrate;
    }
    // Kept before the exchange rates below are applied, so m1baserate stays in the grade's own
    // currency.
    c.m1baserate = c.g1newmin;
    // At most one of the two rates is applied, so the minimum is not converted twice.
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
        // Here the minimum is a rate, so the salary and the currency portions are all raised to
        // the full normal time.
        c.m1rate = c.g1newmin;
        c.m1salary = double(b10cents((long double)c.m1rate * nt));
        c.g1usdportion = double(b10cents(c.g1usdportion * nt));
        c.g1rtgsportion = double(b10cents(c.g1rtgsportion * nt));
        c.g1mining = double(b10cents(c.g1mining * nt));
    }

    // Cleared first so that d83mineminimum() finds no US$ minimum left from another employee
    // outside bothmode.
    c.usdmin = 0;
    if (c.bothmode) {
        c.usdmin = c.g1usdportion;
        if (bigsector(c)) {
            if (is(c.q1flag73, "N"))
                c.usdmin = c.g1mining;
            if (is(c.q1flag61, "Y")) {
                // The part not paid in US$ is either the grade's own portion or the minimum less
                // the US$ part. In the second case a minimum of 300 with 100 in US$ leaves 200,
                // which at a cross rate of 25 becomes a salary of 5000.
                c.m1salary = (is(c.q1flag73, "N") && is(c.q1flag86, "N")) ? c.g1rtgsportion : c.m1salary - c.usdmin;
                c.m1salary = double(b10cents((long double)c.m1salary * c.c3crossrate));
                c.m1rate = double(b09fourdec(over(c.m1salary, nt)));
                c.m1nstrate = double(b09fourdec(over(c.usdmin, nt)));
                c.minezwgrate = c.m1rate;
                c.mineusdrate = c.m1nstrate;
            } else {
                // Without q1flag61 the US$ part is not taken off: the whole minimum is converted.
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
    else
        d75manrate();
}

// Loads the employee's grade and applies its minimum. Without a grade row g1newmin is 0, while the
// other grade registers and the salary stay as they were. With q1flag42 on, the grade only
// supplies hperate and the minimum is not applied.
void d80minwage()
{
    Context& c = ctx();
    c.g1newmin = 0;
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select G1NEWMIN, G1MINWAGE, G1USDPORTION, G1RTGSPORTION, G1MINING, G1EXCLUDE, G1OURMIN, "
                       "G1HORTMIN from QVGRADE where G1COMP = ? and G1GRADE = ?"),
        {c.c2comp, c.m1grade});
    if (q.next()) {
        c.g1newmin = q.value(0).toDouble();
        c.g1minwage = q.value(1).toDouble();
        c.g1usdportion = q.value(2).toDouble();
        c.g1rtgsportion = q.value(3).toDouble();
        c.g1mining = q.value(4).toDouble();
        c.g1exclude = q.value(5).toString().trimmed();
        c.g1ourmin = q.value(6).toDouble();
        c.g1hortmin = q.value(7).toDouble();
        c.grademinrate = c.g1newmin;
        if (is(c.q1flag42, "Y"))
            d77hperate();
        else if (is(c.m1minwage, "Y"))
            d79rdmin();
    }
    // Worked last, because applying the minimum can change the US$ salary.
    c.usdsalflag = c.bothmode && c.m1nstsal > 0;
}

// Settles salary, rate, short time and net salary. The minimum wage or the farm switch to US$
// comes first, since the short time is valued at the rate they leave.
void d197salwag()
{
    Context& c = ctx();
    if (is(c.m1minwage, "Y")) {
        d80minwage();
    } else if (c.farmusd && c.m1nstsal == 0) {
        // Moves the whole salary to US$, but only while no US$ salary is held, so an existing one
        // is not overwritten. The rate is cleared too, or d75manrate() would rebuild the salary
        // from it for "W".
        c.m1nstsal = c.m1salary;
        c.m1salary = 0;
        c.m1rate = 0;
        c.m1nstrate = double(b09fourdec(over(c.m1nstsal, c.m1days)));
    }
    // Valued first as if the quantity were in the rate's unit, then corrected together with the
    // quantity. At 2.50 an hour and 8 hours a day, 2 days short give 5.00, then 40.00 and 16
    // hours; at 20 a day, 4 hours short give 80, then 10 and 0.5 days.
    long double stamt = b10cents((long double)c.m1rate * c.m1stime);
    long double qty = c.m1stime;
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
    c.m1salary = double(b10cents(c.m1salary));
    c.m1stamt = double(b10cents(c.m1stamt));
    // In every other case the net salary is set to 0, so no earlier value stays. The switches must
    // be exactly "N"; an empty one also gives 0.
    if (c.m1days != 0 && is(c.c2f6, "N") && c.c2pdaysleft > 0 && is(c.c3finalfds, "N"))
        c.netsal = c.m1salary - c.m1stamt;
    else
        c.netsal = 0;
}

// ---- leaver codes ----

QString leaverCodeOfYear(int year, int month, const QString& country)
{
    const bool zam = country == QLatin1String("Zam");
    if (year < 2006)
        return QStringLiteral("4");
    switch (year) {
    // 2006 is split at September: August gives "5" and September "6".
    case 2006: return month < 9 ? QStringLiteral("5") : QStringLiteral("6");
    case 2007: return QStringLiteral("7");
    // For Zambia the first three months still belong to the code before: March 2008 gives "7"
    // there and "8" elsewhere.
    case 2008: return (month < 4 && zam) ? QStringLiteral("7") : QStringLiteral("8");
    case 2009: return (month < 4 && zam) ? QStringLiteral("8") : QStringLiteral("9");
    default: break;
    }
    // 2010 onwards: the letters of the tax years.
    return taxYearLetter(year);
}

// Sets the leaver code from the end date. With a last period end of 31 March 2024 and a current
// one of 30 April 2024, leaving on 15 March 2024 gives the letter of 2024, in November 2023 the
// code of that year, on 10 April "E", and on 5 May it stays "N".
void z45checkexemp()
{
    Context& c = ctx();
    c.m1exemp = QStringLiteral("N");
    // The pay date stands in for an empty period end, and it stays in the context for later steps.
    if (c.c3endday.trimmed().isEmpty())
        c.c3endday = c.c2paydate;
    const DateParts endday = splitIntoRegister(c.c3endday, 1);
    const DateParts last = splitIntoRegister(c.p7lastendday, 2);
    a82exempyear();
    // Done before the return below, so an employee without an end date gets the letter too.
    c.taxyearletter = c.yearletter;
    if (c.d3end.trimmed().isEmpty())
        return;
    const DateParts end = splitIntoRegister(c.d3end, 3);
    // An end date that is filled but unreadable stops the check with an error. An unreadable last
    // or current period end only skips its own comparison.
    if (!end.valid)
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(c.d3end));
    if (last.valid) {
        const bool onOrBeforeLast = end.year == last.year
                                    && (end.month < last.month || (end.month == last.month && end.day <= last.day));
        if (onOrBeforeLast) {
            // The leaver code of the year of the last period end. Years before 2019 keep the
            // code "J"; a year beyond the table of letters has no code and never borrows an
            // earlier year's: the employee is then a leaver of the current year ("E" below).
            if (end.year < 2019) {
                c.m1exemp = QStringLiteral("J");
            } else {
                const QString code = taxYearLetter(end.year);
                if (!code.isEmpty())
                    c.m1exemp = code;
            }
        } else if (end.year < last.year) {
            const QString code = leaverCodeOfYear(end.year, end.month, c.c2country);
            if (!code.isEmpty())
                c.m1exemp = code;
        }
    }
    // Also reached when no code was found above, so such an employee can still become "E".
    if (c.m1exemp == QLatin1String("N") && endday.valid) {
        const bool onOrBeforeEnd = end.year < endday.year || (end.year == endday.year && end.month < endday.month)
                                   || (end.year == endday.year && end.month == endday.month && end.day <= endday.day);
        if (onOrBeforeEnd)
            c.m1exemp = QStringLiteral("E");
    }
}

} // namespace qv
