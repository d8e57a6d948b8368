// Pay rules run for every loaded employee.
#include "payroll/rules/payrules_basic.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"

#include <QSqlQuery>

namespace qv {

namespace {

using payhelp::is;

// a / b, 0 when b is 0 (a zero divisor gives a zero rate, as the rules state for days).
using payhelp::over;

using payhelp::agricsector;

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

// Short time is first brought to the unit of m1days, then taken off. With 22 days, 12 hours short
// and c2hpday 8, shortqty is 1.5 and m1nettime 20.5. Only the difference is rounded; shortqty
// keeps its fraction.
void d211daysworked()
{
    Context& c = ctx();
    c.shortqty = c.m1stime;
    // Without a positive c2hpday the units can't be converted, so the short time is taken off as
    // entered.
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
    // Set before the query so that the early return for a missing pay point leaves "N".
    c.p1selectnst = QStringLiteral("N");
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select P1SELECTNST from QVPPT where P1COMP = ? and P1PPT = ?"), {c.c2comp, c.m1ppt});
    // scalar gives null both for a missing row and for an empty column, so the count tells them
    // apart: no row keeps "N", an empty switch becomes "Y".
    if (v.isNull() && !dm().ibquorin.scalar(QStringLiteral("select count(*) from QVPPT where P1COMP = ? and P1PPT = ?"),
                                            {c.c2comp, c.m1ppt}).toInt())
        return;
    // The pay-point list takes an empty switch as "Y".
    const QString sw = v.toString().trimmed();
    c.p1selectnst = sw.isEmpty() ? QStringLiteral("Y") : sw;
}

// Every boolean switch is reset first because the context still holds the previous employee's
// values. Mode "N" then leaves zwgonly true and touches neither p1selectnst nor p1pcentsalary.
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
        // Clearing the US$ salary here means that d75manrate, run afterwards, works out a US$ rate
        // of 0.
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
        // The percentage mode turns the US$ codes on by itself; otherwise q1flag34 must be "Y"
        // along with one of the alternatives. bothmode and pcentmode must already be settled at
        // this point.
        if (c.pcentmode)
            c.usdcodes = true;
        else
            c.usdcodes = is(c.q1flag34, "Y")
                         && (((is(c.q1flag25, "Y") || agric) && c.bothmode) || is(c.q1flag60, "Y") || is(c.q1flag57, "Y"));
        // usdmode and mixmode follow the mode letter alone, not p1selectnst, so either can be true
        // while anyusd is false.
        if (is(mode, "A"))
            c.usdmode = true;
        if (is(mode, "E") || is(mode, "C"))
            c.mixmode = true;
        c.bothnosplit = is(c.q1flag57, "N") && c.bothmode;
        c.farmusd = is(c.q1flag60, "Y") && is(c.q1flag57, "N") && agric;
        if (c.farmusd)
            c.farmzwg = false;
        if (is(c.q1flag57, "Y") && is(c.pctpptflag, "Y")) {
            c.p1pcentsalary = pptShare(c);
            // Only a share below 100 counts as a split: 60 sets pptpcent, a stored 0 has already
            // become 100 and does not.
            c.pptpcent = c.p1pcentsalary < 100;
        }
    }
    c.greyratepay = is(c.q1flag60, "Y") && is(c.q1flag1, "N") && !agric && is(c.q1flag57, "N");
    c.farmzwg = agric && !c.farmusd;
}

// Salaries are kept to the cent and rates to four decimals: a salary of 1000 over 22 days gives
// 45.4545. Zero days give a zero rate instead of a division by zero. The US$ rate is derived from
// the US$ salary for waged staff too.
void d75manrate()
{
    Context& c = ctx();
    if (is(c.c2sw, "W"))
        c.m1salary = double(b10cents((long double)c.m1rate * c.m1days));
    else
        c.m1rate = c.m1days == 0 ? 0 : double(b09fourdec((long double)c.m1salary / c.m1days));
    c.m1nstrate = c.m1days == 0 ? 0 : double(b09fourdec((long double)c.m1nstsal / c.m1days));
}

// q1flag42 "N" overrides the employee's own letter. A letter other than "A", "I" or "H" leaves
// hperate as it was.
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

// ---- leaving letters of the tax years ----

QString taxYearLetter(int year)
{
    struct YearLetter {
        int year;
        const char* letter;
    };
    // "E" and "N" are absent here and z45checkexemp gives both a meaning of their own in m1exemp,
    // so a letter added for a new year must be neither.
    static constexpr YearLetter kLetters[] = {
        {2009, "9"}, {2010, "A"}, {2011, "B"}, {2012, "C"}, {2013, "D"}, {2014, "F"},
        {2015, "G"}, {2016, "H"}, {2017, "I"}, {2018, "J"}, {2019, "K"}, {2020, "L"},
        {2021, "M"}, {2022, "P"}, {2023, "Q"}, {2024, "R"}, {2025, "T"}, {2026, "U"},
    };
    for (const YearLetter& y : kLetters)
        if (y.year == year)
            return QString::fromLatin1(y.letter);
    return QString();
}

void a82exempyear() { ctx().yearletter = taxYearLetter(ctx().c2taxyear); }

// ---- leaver codes ----

QString leaverCodeOfYear(int year, int month, const QString& country)
{
    const bool zam = country == QLatin1String("Zam");
    if (year < 2006)
        return QStringLiteral("4");
    switch (year) {
    case 2006: return month < 9 ? QStringLiteral("5") : QStringLiteral("6");
    case 2007: return QStringLiteral("7");
    // The country matters only for January to March of 2008 and 2009, which take the previous
    // year's code: March 2009 gives "8" for "Zam" and "9" otherwise.
    case 2008: return (month < 4 && zam) ? QStringLiteral("7") : QStringLiteral("8");
    case 2009: return (month < 4 && zam) ? QStringLiteral("8") : QStringLiteral("9");
    default: break;
    }
    // 2010 onwards: the letters of the tax years.
    return taxYearLetter(year);
}

// The end date is tested first against the last period end, then, if the code is still "N",
// against the current end day. With a last end of 31 March 2025 and a current one of 30 April,
// leaving on 28 February 2025 gives "T", on 15 April "E", and on 5 May "N".
void z45checkexemp()
{
    Context& c = ctx();
    c.m1exemp = QStringLiteral("N");
    // The fallback is stored in the context, so later readers of c3endday see the pay date as
    // well.
    if (c.c3endday.trimmed().isEmpty())
        c.c3endday = c.c2paydate;
    const DateParts endday = splitIntoRegister(c.c3endday, 1);
    const DateParts last = splitIntoRegister(c.p7lastendday, 2);
    a82exempyear();
    c.taxyearletter = c.yearletter;
    // The year letters are set above this return, so employees without an end date get them too.
    if (c.d3end.trimmed().isEmpty())
        return;
    const DateParts end = splitIntoRegister(c.d3end, 3);
    // An unreadable leaving date stops the calculation, whereas an invalid period date merely
    // skips its own comparison.
    if (!end.valid)
        throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(c.d3end));
    if (last.valid) {
        // Only the same year is tested here; earlier years go to leaverCodeOfYear below. The day
        // itself counts as on or before.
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
    if (c.m1exemp == QLatin1String("N") && endday.valid) {
        const bool onOrBeforeEnd = end.year < endday.year || (end.year == endday.year && end.month < endday.month)
                                   || (end.year == endday.year && end.month == endday.month && end.day <= endday.day);
        if (onOrBeforeEnd)
            c.m1exemp = QStringLiteral("E");
    }
}

} // namespace qv
