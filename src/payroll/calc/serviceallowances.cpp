/*
 * Works out the pay that depends on years of service, taking its inputs from ctx() and leaving its
 * results in payemp(). The two service allowances end in one posting step that puts the line into
 * the earnings slots, while the gratuity, the long-service award and the COLA total are only left
 * as amounts. The gratuity runs in a fixed order: dates, pay bases, years counted, council
 * percentage, and last the conversion into the currency of the line. Shared fields change on the
 * way: the gratuity overwrites empservice and the posting step overwrites allowcode, so a caller
 * that still needs them must keep its own copy.
 */
#include "payroll/calc/serviceallowances.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;
bool sameText(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

using payhelp::allowUsdFlag;

// Any c2sw other than "S" counts as waged, so basic pay is then the rate times the normal time.
bool wagedCompany() { return !is(ctx().c2sw, "S"); }

// The gratuity made monthly by the pay frequency, to cents.
long double monthly(long double amount)
{
    const QString& paid = ctx().c2paid;
    // A weekly 120 becomes 120 x 52 / 12 = 520.00. Any other value of c2paid leaves the amount
    // unscaled, though it is still rounded.
    if (is(paid, "W"))
        amount = amount * 52 / 12;
    else if (is(paid, "B"))
        amount = amount * 2;
    else if (is(paid, "F"))
        amount = amount * 26 / 12;
    return b10cents(amount);
}

// The employee's last gratuity date as stored (QVPERSONAL P6LASTGRATUITY); empty when none.
QString lastGratuityDate()
{
    const Context& c = ctx();
    const QVariant v = dm().ibquorin.scalar(
        QStringLiteral("select p6lastgratuity from qvpersonal where p6comp = ? and p6number = ?"), {c.c2comp, c.m1number});
    return v.toString().trimmed();
}

} // namespace

// The steps are tested from the top down and the first that fits decides, so 12 years give 6
// percent, 4 to 9 years give 4, and a single year gives 0.
double serviceScalePercent(int years)
{
    if (years >= 25) return 12;
    if (years >= 20) return 10;
    if (years >= 15) return 8;
    if (years >= 10) return 6;
    if (years >= 4) return 4;
    if (years == 3) return 3;
    if (years == 2) return 2;
    return 0;
}

double gratuityPercent(const QString& council, int years, int qualify, double rate)
{
    // This council is settled before the qualifying years are looked at: 5 years give 10 percent
    // and 4 years give 0.
    if (sameText(council, "AGR")) return years > 4 ? years + 5 : 0;
    if (council.trimmed() == QLatin1String("Tex")) return 0;
    if (years < qualify) return years > 49 ? 31.25 : 0;
    if (sameText(council, "Com") || sameText(council, "Sec")) {
        // Five to nine years have steps of their own. Other years that reach `qualify` take the
        // general formula, so 10 years with a rate of 6 give 10 + 6 - 5 = 11 percent.
        switch (years) {
        case 5:
        case 6: return years;
        case 7: return 9;
        case 8: return 11;
        case 9: return 13;
        default: return years + rate - 5;
        }
    }
    if (sameText(council, "Eng")) return years + rate;
    return years + rate - 5;
}

// Settles the basic pay first, then the percentage, then posts. The pay stays behind in
// fullsalary, which d70gratuity takes as its base when secmin is set and the allowance code is a
// local-currency one.
void d173service()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.secmin) {
        if (c.usdmode)
            c.fullsalary = c.g1necminimum;
        else
            c.fullsalary = is(allowUsdFlag(c.q1servallowcode), "Y") ? c.gradeusdmin : c.gradezwgequiv;
    } else {
        // An hourly 1.25 over a normal time of 176 gives 220.00. The US$ pay added below is
        // converted and rounded on its own before it joins this figure.
        c.fullsalary = wagedCompany() ? double(b10cents((long double)c.m1rate * c.c2normaltime)) : c.m1salary;
        if (!c.secfur && !c.secagr && is(c.q1flag57, "N") && !is(c.p7flag122, "A")) {
            if (wagedCompany())
                c.fullsalary += double(b10cents((long double)c.m1nstrate * c.c3crossrate * c.c2normaltime));
            else
                c.fullsalary += double(b10cents((long double)c.m1nstsal * c.c3crossrate));
        }
    }
    e.servbase = c.fullsalary;
    e.servallow = 0;
    if (is(c.p7flag20, "Y") || is(c.p7flag20, "B")) {
        if (c.p7servmaxyrs > 0 && c.empservice > c.p7servmaxyrs) c.empservice = c.p7servmaxyrs;
        // The company's percentage counts once for each year, so 12 years on a base of 500 at 2
        // percent give 120. The scale in the other branch is one percentage for the whole service:
        // the same employee would get 6 percent, or 30.
        e.servallow = (long double)c.empservice * e.servbase * c.p7servpcent / 100;
    } else {
        e.servallow = e.servbase * serviceScalePercent(c.empservice) / 100;
    }
    d177servallow();
}

// The eighth year is the first to pay, at 10 percent: a salary of 600 gives 60.
void d176farmservice()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.servallow = 0;
    if (c.empservice > 7) e.servallow = (long double)c.m1salary * (c.empservice + 2) / 100;
    d177servallow();
}

void d177servallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.allowcode = c.q1servallowcode;
    // Rounding comes before the test, so an amount that rounds to 0.00 posts no line. servallow
    // itself keeps its unrounded value.
    const long double amount = b10cents(e.servallow);
    if (amount > 0) {
        c.rowamount = double(amount);
        e.rowqty = 0;
        f241newearn();
    }
}

void d69calcgratuity()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    payrun().yesflag = N;
    c.empservice = 0;
    e.gratuity = e.usdgratuity = 0;
    // The dates must be in place before d70gratuity, because d71gratyears falls back on d3start
    // when no gratuity has been paid yet.
    d05readdates();
    d70gratuity();
}

// Builds a local and a US$ base, applies one percentage and one count of years to both, and only
// then brings them together. yesflag is raised here but not lowered, so d69calcgratuity sets it to
// "N" beforehand.
void d70gratuity()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // The US$ flag of the code being worked on.
    const QString codeflag = allowUsdFlag(c.allowcode);
    e.gratbase = e.usdgratbase = 0;
    if (c.zwgonly) {
        e.gratbase = c.m1salary;
    } else if (c.pcentmode) {
        if (is(codeflag, "B")) {
            // p7nstamt is the US$ percentage of the pay. With netsal 1000, p7nstamt 40 and a rate
            // of 10, the local base is 60 x 1000 x 10 / 100 = 6000 and the US$ base is 400.
            e.gratbase = b10cents((100 - (long double)c.p7nstamt) * c.netsal * c.c3crossrate) / 100;
            e.usdgratbase = b10cents((long double)c.netsal * c.p7nstamt) / 100;
        } else {
            e.gratbase = b10cents((long double)c.netsal * c.c3crossrate);
        }
    } else if (c.secmin && is(codeflag, "N")) {
        e.gratbase = c.fullsalary;
    } else {
        e.gratbase = c.m1salary;
        if (is(c.q1flag25, "Y") || is(c.q1flag57, "Y")) e.usdgratbase = c.m1nstsal;
    }

    d71gratyears();

    e.gratuity = e.workpcent = e.usdgratuity = 0;
    d65whichnec();
    const int years = e.gratyears;
    // The same names mean different things in the two structures: payemp().gratyears is the years
    // counted, while ctx().gratyears is the qualifying years and ctx().gratbase the council's
    // rate, both set by d65whichnec just above.
    e.workpcent = gratuityPercent(c.m1nec, years, c.gratyears, c.gratbase);
    e.gratuity = e.workpcent * e.gratbase * years / 100;
    e.usdgratuity = e.workpcent * e.usdgratbase * years / 100;
    if (e.gratuity > 0) {
        e.gratuity = monthly(e.gratuity);
        payrun().yesflag = Y;
    }
    if (e.usdgratuity > 0) {
        e.usdgratuity = monthly(e.usdgratuity);
        payrun().yesflag = Y;
    }
    if (c.bothmode) {
        // A line in one currency must carry both parts. For a US$ line at a rate of 25, a local
        // 1000 and a US$ 60 become 60 + 40 = 100. usdgratuity keeps its value afterwards, so
        // adding it to gratuity again would count it twice. A rate of 0 skips the division.
        if (is(e.lineusdflag, "Y")) {
            const long double rate = c.c3crossrate;
            e.gratuity = e.usdgratuity + (rate > 0 ? b10cents(e.gratuity / rate) : e.gratuity);
        } else if (is(e.lineusdflag, "N")) {
            e.gratuity = e.gratuity + b10cents(e.usdgratuity * c.c3crossrate);
        }
    }
}

void d71gratyears()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.gratyears = 0;
    e.p6lastgratuity = lastGratuityDate();
    const QString from = e.p6lastgratuity.isEmpty() ? c.d3start : e.p6lastgratuity;
    if (!from.trimmed().isEmpty()) {
        try {
            if (is(payrun().gratmode, "Y")) {
                QString normalised, changed;
                a05checkpaydate(from, normalised, changed);
                d20age(normalised, e.gratyears);
            } else {
                const QString start = c.d3start;
                // d25workedlastyear takes no argument and leaves its years in empservice, so the
                // chosen date stands in for d3start during the call.
                c.d3start = from;
                d25workedlastyear();
                c.d3start = start;
                e.gratyears = c.empservice;
            }
        } catch (const ConversionError&) {
            // A date that cannot be read counts no years.
            e.gratyears = 0;
        }
    }
    c.empservice = e.gratyears;
}

void d73longservice()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    e.lsaward = 0;
    // Set before the read so that an employee without a stored value counts as not yet awarded.
    c.p6longservice = N;
    e60readpersonal();
    if (c.p6longservice.trimmed().isEmpty()) c.p6longservice = N;
    const bool none = is(c.p6longservice, "N");
    // A stored "T" shuts out the five-year award but still lets the ten-year one through; any
    // value other than "N" or "T" shuts out both. At a rate of 2.50 the awards are 2.50 x 88 =
    // 220.00 and 2.50 x 132 = 330.00.
    const bool tenYearDue = none || is(c.p6longservice, "T");
    const int years = c.empservice;
    const long double rate = c.m1rate;
    if (is(c.p7flag46, "F")) {
        r.lscaption = QStringLiteral("Five Years");
        if (years > 4 && none) e.lsaward = rate * 88;
    } else if (is(c.p7flag46, "T")) {
        r.lscaption = QStringLiteral("Ten Years");
        if (years > 9 && tenYearDue) e.lsaward = rate * 132;
    } else if (is(c.p7flag46, "A")) {
        r.lscaption = QStringLiteral("All Eligible Employees");
        if (years >= 5 && years <= 9 && none)
            e.lsaward = rate * 88;
        else if (years >= 10 && tenYearDue)
            e.lsaward = rate * 132;
    }
    e.lsaward = b10cents(e.lsaward);
}

void d254cola()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.colaamt = 0;
    if (!is(c.neccola, "Y")) return;
    for (int i = 1; i <= 20; ++i) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        // Only slots whose keep is "N" count, so lines held for the run alone stay out of the
        // total.
        if (s.code > 0 && is(s.keep, "N") && s.code == c.neccolallow) e.colaamt += s.amount;
    }
}

} // namespace qv
