/*
 * Turns an employee's tax year into annual bands and credits. b53yfactor settles the semester,
 * lets b52cannualcredits choose the year factor, loads the band set and calls b51annualamts, which
 * gathers the credits and multiplies the bands. The steps hand results on through ctx() and
 * payemp(), so their order matters: the factor has to stand before the bands are multiplied, and
 * the lower limits come last. The credit loops move ctx().viewperiod through the earlier periods,
 * since conversions use the viewed period's rate, and leave it on the period after the last
 * update.
 */
#include "payroll/calc/taxcredits.h"

#include "common/amounts.h"
#include "common/calendar.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/filters.h"
#include "common/release.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/ytdvalues.h"
#include "codes/bandsets.h"
#include "codes/taxyears.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "platform/settings.h"

#include <QSqlQuery>

#include <algorithm>

namespace qv {

namespace {

using payhelp::is;
using payhelp::at;

// The first period of a calendar month with year-to-date allowance amounts (0 when none).
int monthFirstPaid(int month)
{
    const Context& c = ctx();
    const int first = at(c.monthsem1start, month);
    return first > 0 ? first : at(c.monthsem2start, month);
}

bool monthPaid(int month) { return is(at(ctx().ytdmonth, month), "Y"); }

// The local-currency credit of the 2024 semester 1 monthly working: the old credit of 37,500
// at the fixed ZiG rate. The period's own rate (c3zigrate) is left as it is.
long double fixedZigCredit() { return b10cents(37500.0L / (long double)kDefaultZigRate); }

struct Credits {
    long double age = 0, blind = 0, disabled = 0;
};

Credits tableCredits()
{
    const Context& c = ctx();
    return {c.agecredit, c.blindcredit, c.disabledcredit};
}

// The table credits converted at the viewed period's rate.
Credits convertedCredits()
{
    const Context& c = ctx();
    return {b04nstamt(c.agecredit), b04nstamt(c.blindcredit), b04nstamt(c.disabledcredit)};
}

// Adds to running totals, so b54taxcredits zeroes them first; without that a second working of the
// same employee would count the credits twice.
void addYtd(const Credits& k)
{
    Context& c = ctx();
    c.ageytdcredit = double(c.ageytdcredit + k.age);
    c.blindytdcredit = double(c.blindytdcredit + k.blind);
    c.disabledytdcredit = double(c.disabledytdcredit + k.disabled);
}

void addNow(const Credits& k)
{
    PayEmployee& e = payemp();
    e.agenowcredit += k.age;
    e.blindnowcredit += k.blind;
    e.disablednowcredit += k.disabled;
}

// Monthly staff are tested period by period. With yearupdates 4, periods 1 to 4 can add to the
// year-to-date totals and period 5 to the current-period registers.
void monthlyCredits()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    const bool usd = is(c.taxcurrency, "U");
    for (int p = 1; p <= c.yearupdates; ++p) {
        c.viewperiod = p;
        const int m = at(c.periodcalmonth, p);
        // A month without allowance amounts still counts when it lies after firstytdperiod: with
        // firstytdperiod 3, an unpaid month 5 counts and an unpaid month 2 does not. Local tax
        // takes the periods of the semester in hand, US$ tax those of both.
        const bool counts = is(at(c.periodbonusrun, p), "N") && is(at(c.periodfinalfds, p), "N")
                            && (monthPaid(m) || m > e.firstytdperiod)
                            && (at(c.periodsemester, p) == c.semester || usd);
        if (!counts)
            continue;
        if (!usd && c.semester == 1 && c.viewyear == 2024) {
            const long double k = fixedZigCredit();
            addYtd({k, k, k});
        } else if (usd) {
            addYtd(tableCredits());
        } else {
            addYtd(convertedCredits());
        }
    }
    // Moved on before convertedCredits runs below, or the current credits would be converted at an
    // earlier period's rate.
    c.viewperiod = c.yearupdates + 1;
    if (is(payrun().ytdcreditsonly, "N") && is(at(c.periodbonusrun, c.viewperiod), "N")
        && is(at(c.periodfinalfds, c.viewperiod), "N"))
        addNow(usd ? tableCredits() : convertedCredits());
}

// Staff not paid monthly can have several periods in a month, so the month's credits are tied to
// its first paid period. If that is period 5 of periods 5 to 8, only p = 5 passes the test.
void otherFrequencyCredits()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const bool usd = is(c.taxcurrency, "U");
    e.monthagecredit = 0;
    e.creditsused = 0;
    c.prevcalcperiod = 0;
    e.curmonth = at(c.periodcalmonth, c.yearupdates + 1);
    for (int p = 1; p <= c.yearupdates; ++p) {
        const int m = at(c.periodcalmonth, p);
        const int first = monthFirstPaid(m);
        const bool counts = first > 0 && first == p && (monthPaid(m) || p > e.firstytdperiod)
                            && (usd || c.viewyear != 2024);
        c.viewperiod = p;
        if (counts) {
            const Credits k = usd ? tableCredits() : convertedCredits();
            addYtd(k);
            if (m == e.curmonth)
                e.monthagecredit += k.age;
            c.prevcalcperiod = m;
        } else if (c.viewyear == 2024) {
            c.rowperiod = m;
            b175year2024();
        }
    }
    c.viewperiod = c.yearupdates + 1;
    if (!is(payrun().ytdcreditsonly, "N"))
        return;
    e.creditsused = 0;
    // The stored workings are read only when yearendage is above 55: 56 qualifies, 55 does not.
    // Otherwise creditsused stays 0.
    if (is(payrun().skipusedcredits, "N") && (monthPaid(e.curmonth) || c.viewperiod > e.firstytdperiod)
        && vars().yearendage > 55)
        b55creditsused();
    if (usd)
        addNow(tableCredits());
    else if (is(c.taxcurrency, "Z"))
        addNow(c.viewyear == 2024 && c.semester == 1 ? tableCredits() : convertedCredits());
}

} // namespace

bool isYearFactorClient(const QString& comp)
{
    // A blank company code matches nothing. Letter case and outer spaces are ignored in the
    // comparison.
    const QString own = comp.trimmed();
    if (own.isEmpty())
        return false;
    const QStringList codes = setting(QStringLiteral("Clients/FortnightlyYearFactor")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& code : codes)
        if (code.trimmed().compare(own, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool b53yfactor()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.twosem) {
        // The stored semester is taken over only for a final-FDS period and only when it reads as
        // 1 or 2; blank text reads as 0 and changes nothing. It has to be settled before the year
        // factor, whose caps depend on it.
        const int storedSem = c.c3sem.trimmed().toInt();
        if (is(c.c3finalfds, "Y") && (storedSem == 1 || storedSem == 2))
            c.semester = storedSem;
        e.semestertext = QString::number(c.semester);
    }
    splitIntoRegister(c.c2paydate, 1);
    const QString& annualise = payrun().annualise;
    // With any other value of annualise, b51annualamts multiplies by whatever yfactor already
    // holds.
    if (is(annualise, "Y") || is(annualise, "Z"))
        b52cannualcredits();
    if (!a07thistaxyear())
        return false;
    b51annualamts();
    // Taken from upper limits that are annual by now: a band ending at 100 with factor 12 ends at
    // 1200, so the next one starts at 1201.
    c.bandlower[1] = 1;
    for (int k = 1; k <= 10; ++k)
        c.bandlower[size_t(k + 1)] = c.bandupper[size_t(k)] + 1;
    return true;
}

void b52cannualcredits()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // Only a starting value, which later steps may replace before one of the returns. For
    // annualise "Z" it stays 12, or becomes 1 when yearstartflag is "N".
    e.yfactor = 12;
    e.maxfactor = 12;
    // The band set in force is one of the pay frequency (a week's, a fortnight's ...) for US$ tax
    // and, from 2023, for local tax as well: it is made annual by the pays in a year, the number by
    // which the taxable income is a year's. A monthly set (local tax before 2023) by 12.
    if (is(c.taxcurrency, "U") || localSetOf(c.viewyear, c.semester, frequencyOf(c.c2paid))) {
        if (is(c.c2paid, "W"))
            e.maxfactor = 52;
        else if (is(c.c2paid, "F"))
            e.maxfactor = 26;
        else if (is(c.c2paid, "T"))
            e.maxfactor = 18;
    }
    // Has to follow the frequency caps above, because its own caps for 2022 to 2024 overwrite
    // them.
    b52pastyears();
    if (is(c.q1flag80, "Y"))
        e183whenpaid();
    else
        c.taxpaid = c.c2paid;
    // Summed before countAndLeft, which can overwrite usperiods or zwlperiods when there is back
    // pay.
    e.periodsdone = e.usperiods + e.zwlperiods;
    e.periodsdonenext = e.periodsdone + 1;

    const QString& annualise = payrun().annualise;
    if (is(e.singlecurrperiod, "Y") && is(e.yearstartflag, "Y") && is(c.q1flag51, "Y")
        && e.periodsdone < c.yearupdates && is(c.taxpaid, "M") && is(annualise, "Y")) {
        e.yfactor = 12;
        return;
    }
    if (is(e.yearstartflag, "N")) {
        e.yfactor = 1;
        return;
    }
    if (!(c.yr2020on && !e.taxinusd.isEmpty() && is(annualise, "Y") && is(e.yearstartflag, "Y")))
        return;

    // The periods of the tax currency done so far plus the periods left.
    auto countAndLeft = [&] {
        // Back pay makes all updated periods count as done in the tax currency. With usperiods 3,
        // yearupdates 5 and 7 periods left, the factor is 3 + 7 = 10; with back pay it is 5 + 7 =
        // 12.
        const bool local = is(c.taxcurrency, "Z");
        if (e.ytdbackpay != 0)
            (local ? e.zwlperiods : e.usperiods) = c.yearupdates;
        if (local)
            e.yfactor = e.zwlperiods + c.c2pdaysleft;
        else if (is(c.taxcurrency, "U"))
            e.yfactor = e.usperiods + c.c2pdaysleft;
    };
    if (is(c.taxpaid, "M")) {
        countAndLeft();
        if (e.yfactor > 12)
            e.yfactor = 12;
        return;
    }
    if (isYearFactorClient(c.c2comp) && is(c.c2paid, "F") && c.viewyear == 2024 && is(c.m1otherjob, "N")) {
        e.yfactor = 12;
        return;
    }
    countAndLeft();
    // A weekly US$ employee with 10 periods done and 45 left would reach 55 and is held at 52; in
    // 2024 semester 1 the cap is 13.
    if (e.yfactor > e.maxfactor)
        e.yfactor = e.maxfactor;
}

void b52pastyears()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    struct Caps {
        int m, w, f, t;
    };
    const Caps* caps = nullptr;
    static const Caps y2024s1{3, 13, 7, 4}, y2024s2{9, 39, 19, 14}, y2223s1{7, 30, 15, 10}, y2223s2{5, 22, 11, 8};
    if (c.viewyear == 2024)
        caps = c.semester == 1 ? &y2024s1 : c.semester == 2 ? &y2024s2 : nullptr;
    else if (c.viewyear == 2022 || c.viewyear == 2023)
        caps = c.semester == 1 ? &y2223s1 : c.semester == 2 ? &y2223s2 : nullptr;
    if (caps) {
        if (is(c.c2paid, "M"))
            e.maxfactor = caps->m;
        else if (is(c.c2paid, "W"))
            e.maxfactor = caps->w;
        else if (is(c.c2paid, "F"))
            e.maxfactor = caps->f;
        else if (is(c.c2paid, "T"))
            e.maxfactor = caps->t;
    }
    if (!(c.twosem && is(payrun().annualise, "Y")))
        return;
    // For local tax each pair of semester factors makes up twelve months: 3 and 9 in 2024, 7 and 5
    // otherwise. b52cannualcredits may still replace the value after this returns.
    if (is(c.taxcurrency, "U"))
        e.yfactor = 12;
    else if (c.viewyear == 2024)
        e.yfactor = c.semester == 1 ? 3 : 9;
    else
        e.yfactor = c.semester == 1 ? 7 : 5;
}

void b51annualamts()
{
    Context& c = ctx();
    const long double f = payemp().yfactor;
    // Forced to "N" so that the current period's credits are worked as well; the switch keeps this
    // value after the call.
    payrun().ytdcreditsonly = QStringLiteral("N");
    b54taxcredits();
    // The bands are multiplied in place, so the set must be freshly loaded. A second pass with
    // factor 12 would make them 144 times the set's amounts.
    for (size_t k = 1; k <= 7; ++k)
        c.bandupper[k] = double(c.bandupper[k] * f);
    c.bandupper[8] = 0;
    c.bandwidth[1] = c.bandupper[1];
    // Bands 6 and 7 may have no upper limit; subtracting the band below from 0 would give a
    // negative width, so theirs is then left alone.
    for (size_t k = 2; k <= 7; ++k)
        if (k <= 5 || c.bandupper[k] > 1)
            c.bandwidth[k] = c.bandupper[k] - c.bandupper[k - 1];
    c.bandtax[1] = 0;
    for (size_t k = 2; k <= 6; ++k)
        c.bandtax[k] = double(c.bandtax[k] * f);
}

void b54taxcredits()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.ageytdcredit = c.blindytdcredit = c.disabledytdcredit = 0;
    e.agenowcredit = e.blindnowcredit = e.disablednowcredit = 0;
    if (is(c.c2paid, "M"))
        monthlyCredits();
    else
        otherFrequencyCredits();
}

// Sums what the earlier periods of the current calendar month used of their credits, without the
// AIDS part. Periods with no stored working are passed over, and a total below zero becomes 0. The
// viewed period is put back to the current one at the end.
void b55creditsused()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.creditsused = 0;
    const int current = c.yearupdates + 1;
    const int month = at(c.periodcalmonth, current);
    long double used = 0;
    for (int p = 1; p <= c.yearupdates; ++p) {
        if (at(c.periodcalmonth, p) != month)
            continue;
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select p2ipaye, p2mcredandaids, p2pdaysleft from qvpaye "
                           "where p2comp = ? and p2number = ? and p2taxyear = ? and p2period = ?"),
            {c.c2comp, c.m1number, c.viewyear, p});
        if (!q.next())
            continue;
        const long double ipaye = q.value(0).toDouble();
        const long double mcred = q.value(1).toDouble();
        const int daysleft = q.value(2).toInt();
        c.viewperiod = p;
        c.c7ppt = QStringLiteral("999");
        c.c7rel.clear();   // a period without a company-total row has no release stamp
        a315readcotots();
        z77payeversion();
        if (is(c.payenewrule, "Y")) {
            // A working without periods left counts its whole amount (nothing to spread it over).
            const long double perPeriod = daysleft != 0 ? mcred / daysleft : mcred;
            // With credits of 120 and 4 periods left, the period's share is 30, less its AIDS
            // part.
            used += mcred - a341aidspart(perPeriod);
        } else {
            // Here the credit counts only up to the PAYE: 20 of PAYE against 30 of credits uses
            // 20.
            const long double a = std::min(ipaye, mcred);
            used += a - a341aidspart(a);
        }
    }
    c.viewperiod = current;
    e.creditsused = used > 0 ? used : 0;
}

void b233lastyrbonus()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.bonusytd = 0;
    const int payMonth = splitIntoRegister(c.c2paydate, 1).month;
    QString sql = QStringLiteral("select y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(" from qvytdallow "
                                 "where y1comp = ? and y1number = ? and y1year = ?");
    QVariantList binds{c.c2comp, c.m1number, ytdYear(c.viewyear)};
    const bool year2019 = c.c2taxyear == 2019;
    // For 2019 a pay date after July reads only the periods before sem2from and leaves the amounts
    // undivided; up to July no period limit applies and the loop divides by each period's rate.
    if (year2019 && payMonth > 7) {
        sql += QStringLiteral(" and y1period >= ? and y1period <= ?");
        binds << 1 << c.sem2from - 1;
    }
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        const int period = q.value(0).toInt();
        const int code = q.value(1).toInt();
        if (code <= 0 || !is(at(c.allowtypes, code), "X"))
            continue;
        long double amount = q.value(2).toDouble();
        if (year2019 && payMonth <= 7) {
            // An amount of 500 at a rate of 2.5 counts as 200; a zero rate leaves it undivided.
            const long double rate = at(c.periodrate, period);
            if (rate != 0)
                amount /= rate;
        }
        e.bonusytd += amount;
    }
}

// Replaces the total instead of adding to it, so it belongs after b53yfactor, which fills both
// yfactor and ageytdcredit. A converted credit of 50 with factor 12 gives 600.
void b247annualzwgcredits() { ctx().ageytdcredit = double(b04nstamt(ctx().agecredit) * payemp().yfactor); }

} // namespace qv
