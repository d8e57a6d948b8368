// The employee's US$ account and the year-level currency switches.
#include "payroll/rules/currencyswitches.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/currency.h"
#include "db/keyedread.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

#include <QSqlQuery>

namespace qv {

namespace {
using payhelp::is;
} // namespace

// When the employee has no row, empty texts and zeros are passed on, so the previous employee's
// account fields are overwritten and the payment method becomes "C".
void e164nostroamts()
{
    const Context& c = ctx();
    // Read from the stored row (a run reads the whole company's once; its writes of an employee's
    // master row are his alone, see KeyedWritesOf).
    static const KeyedSelect nostro{"M1NSTACNT, M1NSTBANK, M1NSTBRANCH, M1NSTPMETHOD, M1NSTPCENT, M1NSTSAL", "QVMASTER", "M1COMP",
                                    "M1NUMBER", "", ""};
    KeyRows q = keyedRows(dm().ibquorin, nostro, c.c2comp, c.m1number);
    const bool found = q.next();
    // The two lambdas read q by reference, so they must be called while it still stands on this
    // row; e164nostrofrom calls them before it returns.
    e164nostrofrom(found ? q.value(0).toString() : QString(), found ? q.value(1).toInt() : 0, found ? q.value(2).toInt() : 0,
                   found ? q.value(3).toString() : QString(), [&] { return found ? q.value(4).toDouble() : 0; },
                   [&] { return found ? q.value(5).toDouble() : 0; });
}

void e164nostrofrom(const QString& acnt, int bank, int branch, const QString& pmethod, const std::function<double()>& pcent,
                    const std::function<double()>& sal)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.m1nstacnt = acnt.trimmed();
    e.m1nstbank = bank;
    e.m1nstbranch = branch;
    c.m1nstpmethod = pmethod.trimmed();
    if (c.m1nstpmethod.isEmpty())
        c.m1nstpmethod = QStringLiteral("C");
    // Any other p7flag123 leaves m1nstsal and m1nstpcent as they were.
    if (is(c.p7flag122, "I")) {
        if (is(c.p7flag123, "M"))
            c.m1nstsal = sal();
        else if (is(c.p7flag123, "P"))
            c.m1nstpcent = pcent();
        else if (is(c.p7flag123, "B"))
            c.m1nstpcent = c.p7nstamt;
        // Runs after the percentage is chosen and needs netsal already worked out: netsal 1000 at
        // 30 percent gives 300.00.
        if (is(c.p7flag123, "P") || is(c.p7flag123, "B"))
            c.m1nstsal = double(b10cents((long double)c.m1nstpcent * c.netsal / 100));
    }
    // Coming last, this replaces any salary set above; m1nstpcent is not updated to match
    // p7nstamt.
    if (c.pcentmode)
        c.m1nstsal = double(b10cents((long double)c.netsal * c.p7nstamt / 100));
}

void e163twosem()
{
    Context& c = ctx();
    const int y = c.viewyear;
    // 2021 is not in the list, so a plain range of years would not do.
    c.twosem = y == 2019 || y == 2020 || y == 2022 || y == 2023 || y == 2024;
}

void e166zigflag()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // Both flags are reset before the early return, so no "Y" from an earlier call survives for
    // another year.
    r.zigflag = QStringLiteral("N");
    c.anyrows = QStringLiteral("N");
    if (c.viewyear != 2024 || !is(c.zigused, "Y"))
        return;
    a169anyrtgs();
    if (is(c.anyrows, "Y")) {
        r.zigflag = QStringLiteral("Y");
        return;
    }
    // Consulted only when no local amounts were found; "N" here then counts as in use.
    a171anycotots();
    if (is(c.anycotots, "N") && !is(c.p7flag122, "A"))
        r.zigflag = QStringLiteral("Y");
}

} // namespace qv
