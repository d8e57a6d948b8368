/*
 * Works out one employee's category allowance and carries it into his earnings. f232catallow reads
 * the absence, locates the grade and then the category, leaves the amount in catallow and posts it
 * to the earnings slots; outside the monetary screen it goes on to f233catallow, which replaces
 * the stored line. Everything passes through the shared context and pay registers, so the employee
 * has to be current before either routine is called.
 */
#include "payroll/calc/categoryallowance.h"

#include "codes/gradecategories.h"
#include "codes/grades.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

// The category rate for the days absent (0 when there is none).
double categoryRate(int daysoff)
{
    const Context& c = ctx();
    switch (daysoff) {
    case 0: return c.c11day0;
    case 1: return c.c11day6;
    case 2: return c.c11day1;
    case 3: return c.c11day2;
    case 4: return c.c11day3;
    case 5: return c.c11day4;
    case 6: return c.c11day5;
    default: return 0;
    }
}

// An employee without a master row gives 0, the same as no absence, so categoryRate then picks
// c11day0.
int daysOff()
{
    if (!standOnCurrentEmployee())
        return 0;
    return dm().qvmastertbl.field("m1daysoff").asInteger();
}

} // namespace


QString categoryNoLineText(const QString& number)
{
    return QStringLiteral("No free allowance line for the category allowance of ") + number
           + QStringLiteral(": the allowance was not stored");
}

void f232catallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    PayRun& r = payrun();
    const int daysoff = daysOff();
    f129locategrade();
    f290locatecat();
    // Cleared before the tests below, so an employee without a category or rate does not keep the
    // amount of the one before.
    e.catallow = 0;
    if (c.foundflag == QLatin1String("Y")) {
        const double rate = categoryRate(daysoff);
        if (rate != 0) {
            if (c.c2normaltime > 0) {
                // With a US$ portion of 260 over 26 normal days the daily portion is 10.00; a
                // category rate of 12.00 over 22 days worked then gives 2.00 x 22 = 44.00.
                const long double daily = b10cents((long double)c.g1usdportion / c.c2normaltime);
                e.catallow = b10cents(((long double)rate - daily) * c.m1days);
            } else if (!r.catnormalreported) {
                r.catnormalreported = true;
                dialogs().message(kCategoryNoNormalDays);
            }
        }
    }
    if (c.p7catallow <= 0)
        return;
    c.rowamount = double(e.catallow);
    e.rowqty = 0;
    c.allowcode = c.p7catallow;
    f241newearn();   // a full slot table is reported there, for the run to list
    if (r.onwagescreen == QLatin1String("N"))
        f233catallow();
}

void f233catallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (c.p7catallow <= 0 || !standOnCurrentEmployee())
        return;
    RunTransaction run;
    Table& t = dm().qvearntbl;
    t.ensureOpen();
    t.first();
    while (!t.eof()) {
        // The cursor is moved on only when the row stays; after a removal the loop tests the row
        // it then stands on.
        const int code = t.field("e2allow").asInteger();
        if (code > 0 && code == c.p7catallow)
            t.remove();
        else
            t.next();
    }
    t.close();
    t.open();
    if (e.catallow > 0) {
        f251findspace();
        if (e.lineseq == 0) {
            dialogs().message(categoryNoLineText(c.m1number));
        } else {
            c.rowamount = double(e.catallow);
            e.rowqty = 0;
            c.allowcode = c.p7catallow;
            f255newearning();   // a failed post is reported there
        }
    }
    run.commit();
}

} // namespace qv
