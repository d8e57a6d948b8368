// Split-cost and daily-cost steps of the pay run.
#include "payroll/paygen/runcostsplit.h"

#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/rundates.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using payhelp::db;
using payhelp::is;

// The values for `assignments` come first in `binds`; the company and employee number are appended
// here because their placeholders stand last in the statement. A database error is noted and
// returned as false, not thrown, so the caller's step carries on.
bool postMaster(const QString& assignments, QVariantList binds)
{
    const Context& c = ctx();
    binds << c.c2comp << c.m1number;
    try {
        db().exec(QStringLiteral("update qvmaster set ") + assignments + QStringLiteral(" where m1comp = ? and m1number = ?"), binds);
        return true;
    } catch (const DbError&) {
        // Listed with the run's failures: the run is undone whole, never committed without it.
        noteRunFailure(c.m1number, kQvmasterPostError + c.m1number);
        return false;
    }
}

} // namespace

// Both functions are empty until installed, which is what splitcost and dailycosts test before
// they change anything.
CostSplitSources& costsplitsources() { return currentSession().kept<CostSplitSources>(); }

int costColumnCode(int column)
{
    if (column == 1 || column == 2)
        return column;
    if (column >= 3 && column <= 7)
        return 60 + column;
    return 0;
}

double costLineAmount(int code, double quantity, double rate)
{
    const Context& c = ctx();
    long double amount = (long double)quantity * rate;
    // A code outside the allowance table gets an empty type, so its amount is not converted.
    const QString type = code >= 0 && code < int(c.allowtypes.size()) ? c.allowtypes[size_t(code)].trimmed() : QString();
    // With normal time in days, overtime in another unit and 8 hours a day, 4 units at a daily
    // rate of 80 give 320 / 8 = 40. The test on c2hpday also keeps the division from meeting zero.
    if (is(type, "O") && c.c2timehd != c.c2otimehd && c.c2hpday > 0) {
        if (is(c.c2timehd, "D"))
            amount /= c.c2hpday;
        else
            amount *= c.c2hpday;
    }
    return double(b10cents(amount));
}

void clearcostlines()
{
    Context& c = ctx();
    for (int code : {1, 2, 61, 62, 63, 64, 65, 66, 67}) {
        c.allowcode = code;
        f246zeroiseallow();
    }
}

// The code, amount and quantity reach f241newearn through the shared context and payemp(), so all
// three are set before the call.
void costline(int column, double quantity, double multiplier)
{
    Context& c = ctx();
    const int code = costColumnCode(column);
    if (code == 0)
        return;
    c.allowcode = code;
    c.rowamount = costLineAmount(code, quantity, multiplier * c.m1rate);
    payemp().rowqty = quantity;
    f241newearn();
}

void splitcost()
{
    Context& c = ctx();
    const CostSplitSources& src = costsplitsources();
    if (!src.splitrows)
        throw PayStepMissing(QStringLiteral("f207addmcost"));
    // Cleared first, so that a column without time in these rows keeps no earlier line.
    clearcostlines();
    // Comes before the pricing: the salary and each overtime line below use m1rate as it stands
    // after this call.
    minimumwage();
    const SplitCostTotals rows = src.splitrows();
    // A blank cost centre leaves the employee's own in place.
    if (!rows.costcentre.trimmed().isEmpty() && rows.costcentre != c.m1cost) {
        c.m1cost = rows.costcentre;
        postMaster(QStringLiteral("m1cost = ?"), {c.m1cost});
    }
    c.m1days = rows.hours;
    c.m1salary = double(b10cents((long double)c.m1days * c.m1rate));
    postMaster(QStringLiteral("m1days = ?, m1salary = ?"), {c.m1days, c.m1salary});
    for (int k = 1; k <= 7; ++k) {
        if (rows.columns[size_t(k)] != 0)
            costline(k, rows.columns[size_t(k)], rows.multipliers[size_t(k)]);
    }
}

void dailycosts()
{
    Context& c = ctx();
    const CostSplitSources& src = costsplitsources();
    if (!src.dailyrows)
        throw PayStepMissing(QStringLiteral("a255anydcosts"));
    const DailyCostTotals rows = src.dailyrows();
    if (rows.anyrows) {
        c.m1days = rows.days;
        c.m1salary = rows.amount;
        // With "W" the employee keeps his rate and minimum-wage mark; otherwise 600 over 20 days
        // makes the rate 30, and no days make it 0.
        if (!is(c.p7flag43, "W")) {
            c.m1rate = rows.days != 0 ? rows.amount / rows.days : 0;
            c.m1minwage = QStringLiteral("N");
        }
    } else {
        payemp().daysworked = c.m1days;
    }
    // Tested with or without rows; a salary of zero leaves the mark as it was.
    if (c.m1salary > 0)
        c.m1current = QStringLiteral("Y");
}

} // namespace qv
