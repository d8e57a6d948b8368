/*
 * Collects the amounts and counts of a pay run in a table of code rows by pay-point columns, held
 * by the session. The table is cleared once before the employees; for each employee the column is
 * found, the figures cleared and filled, and the payslip lines added before the totals are drawn
 * from them. That order matters because the net pay of rows 410 and 411 is worked out from the
 * deductions already standing on row 409. The levy rows get their counts here, per employee, while
 * their amounts are added later for each pay point.
 */
#include "payroll/records/controlaccum.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "payroll/rules/payhelpers.h"

namespace qv {

namespace {

using payhelp::is;

// Runs `f` on the accumulator of `row` at the employee's pay point and at the company column.
template <typename F>
void atBoth(int row, F f)
{
    // The two columns are the same when no pay points are loaded: pptcount 0 makes the company
    // column 1, which is also the index findpptindex falls back to. The test keeps such a line
    // from being counted twice.
    const int index = ctx().pptindex;
    const int company = companycolumn();
    f(codetotal(row, index));
    if (company != index) f(codetotal(row, company));
}

} // namespace

ControlAccumulators& controls() { return currentSession().kept<ControlAccumulators>(); }

int companycolumn() { return ctx().pptcount + 1; }

CodeTotal& codetotal(int row, int index)
{
    ControlAccumulators& a = controls();
    // Outside the table the caller gets an entry that is zeroed at every call, so additions to it
    // are lost and reads give 0. All such calls on a thread share the one entry.
    if (row < 0 || row >= ControlAccumulators::kRows || index < 0 || index >= ControlAccumulators::kColumns) {
        static thread_local CodeTotal scratch;
        scratch = CodeTotal{};
        return scratch;
    }
    // Reading a column creates it as well, filled with zeros. The reference returned stays good
    // until clearcodetotals frees the column, so it must not be kept across a clear.
    std::unique_ptr<ControlAccumulators::Column>& column = a.columns[size_t(index)];
    if (!column)
        column = std::make_unique<ControlAccumulators::Column>();
    return (*column)[size_t(row)];
}

void clearcodetotals()
{
    ControlAccumulators& a = controls();
    for (auto& column : a.columns) column.reset();
    a.runzwgearnings = a.rungross = 0;
    a.emp = ControlFigures{};
}

void clearcontrolfigures() { controls().emp = ControlFigures{}; }

void addearningline(int code, long double amount, long double quantity, bool usd)
{
    atBoth(code, [&](CodeTotal& t) {
        t.aamt += amount;
        t.aqty += quantity;
        t.anum += 1;
        if (usd) t.ausd += amount;
    });
}

// A deduction of 50 with an employer share of 20 on code 90 puts 50 in damt, 20 in dqty and 1 in
// dnum of row 90. Row 409 gets the 50 and the 20 but no count, so its dnum cannot be used to tell
// whether there were deductions.
void adddeductionline(int code, long double amount, bool usd, long double employer, bool employerusd)
{
    const bool shorttime = code == 96 || code == 116;
    atBoth(code, [&](CodeTotal& t) {
        t.damt += amount;
        t.dnum += 1;
        if (usd) t.dusd += amount;
        t.dqty += employer;
        if (employerusd) t.cusd += employer;
    });
    if (shorttime) return;
    atBoth(409, [&](CodeTotal& t) {
        t.damt += amount;
        if (usd) t.dusd += amount;
        t.dqty += employer;
        if (employerusd) t.cusd += employer;
    });
}

// No count is raised, because the local part of the line has counted it: 30 local and then 10 in
// US$ leave damt 40, dusd 10 and dnum 1. The amount here must be the US$ part alone, or the local
// part would be added twice.
void adddeductionusdshare(int code, long double usd)
{
    const auto add = [usd](CodeTotal& t) {
        t.damt += usd;
        t.dusd += usd;
    };
    atBoth(code, add);
    if (code == 96 || code == 116) return;
    atBoth(409, add);
}

void findpptindex()
{
    Context& c = ctx();
    // Set first, so a code that is not in the table lands in column 1. The comparison is exact,
    // without trimming.
    c.pptindex = 1;
    for (int i = 1; i <= c.pptcount && i <= Context::kMaxPptEntries; ++i) {
        if (c.ppttable[size_t(i)].pptcode == c.m1ppt) {
            c.pptindex = i;
            return;
        }
    }
}

// Called once for each employee, after the deduction lines are in. The two salary line figures
// remember what was really posted to rows 0 and 100, and the allowances are what remains of the
// gross after them.
void addcontroltotals()
{
    const Context& c = ctx();
    ControlAccumulators& a = controls();
    const ControlFigures& e = a.emp;
    const bool finalfds = is(c.c3finalfds, "Y");
    const bool separaterun = isSeparateAllowanceRun(c.c2f6);
    const bool ordinary = !separaterun && !finalfds;
    const bool twocurr = c.pcentmode || c.bothmode;
    const bool splitseparate = c.pcentmode && separaterun;

    // 1. The salary figure.
    const long double salary = (c.pcentmode || c.p1pcentsalary > 100) ? e.mtdsalary : e.salary;

    // 2. Salary row.
    long double salaryline = 0, usdsalaryline = 0;   // what the employee's salary lines hold
    if (ordinary && salary != 0) {
        salaryline = salary;
        atBoth(0, [&](CodeTotal& t) {
            t.aamt += salary;
            t.anum += 1;
            t.aqty += e.daysworked;
        });
    }

    // 3. US$ salary row.
    if (ordinary && (e.usdsalary != 0 || e.usdshorttime != 0) &&
        (is(c.p7flag122, "E") || c.pcentmode || (c.usdmode && is(c.q1flag1, "Y")))) {
        long double usd = e.usdsalary;
        // US$ 500 of salary with 40 of short time is posted as 460. Short time without any salary
        // gives a negative line, which is posted too.
        if (is(c.p7flag122, "E") && e.usdshorttime != 0) usd = (long double)e.usdsalary - e.usdshorttime;
        if (usd != 0) {
            usdsalaryline = usd;
            atBoth(100, [&](CodeTotal& t) {
                t.anum += 1;
                t.aamt += usd;
                t.ausd += usd;
            });
            // Only the amount is raised here. The US$ part of rows 410 and 411 comes from grossusd
            // in step 6, and adding it here as well would count it twice.
            atBoth(410, [&](CodeTotal& t) { t.aamt += usd; });
            atBoth(411, [&](CodeTotal& t) { t.aamt += usd; });
        }
    }

    // 4. Benefits.
    if (e.zwgbenefits != 0 || (e.usdbenefits != 0 && !finalfds))
        atBoth(408, [&](CodeTotal& t) {
            t.anum += 1;
            t.aamt += e.zwgbenefits;
            t.ausd += e.usdbenefits;
        });

    // The employee's gross as rows 410 and 411 take it (benefits apart), with its US$ part.
    const long double grossamt = (splitseparate ? (long double)e.zwgsepamt : (long double)e.gross)
                                 + (twocurr ? (splitseparate ? (long double)e.usdsepamt : (long double)e.usdearnings + e.usdirregearn) : 0);
    const long double grossusd = twocurr ? (splitseparate ? (long double)e.usdsepamt : (long double)e.usdgross) : 0;
    const bool anygross = !finalfds && (e.gross != 0 || e.usdgross != 0);

    // 5. Allowances: the earnings other than the salary, that is the gross less the salary lines,
    // so that the allowance total is the sum of the code lines of its earnings (the net rounding
    // and every allowance code), whatever the employee's currencies.
    if (!finalfds) {
        // Row 410 holds the gross and the US$ salary line (step 3) besides.
        const long double amt = anygross ? grossamt - salaryline : 0;
        const long double usd = anygross && twocurr ? grossusd - usdsalaryline : 0;
        // He is counted once on the row when he has allowances, the net rounding among them: the
        // row's staff are those whose earnings its amount holds.
        if (e.allowances != 0 || e.usdregearn != 0 || e.usdirregearn != 0 || e.lastsplitusd != 0 || amt != 0 || usd != 0)
            atBoth(409, [&](CodeTotal& t) { t.anum += 1; });
        // In pcentmode, a gross of 1,000 with usdearnings 200, usdgross 200, salary 700 and US$
        // salary 150 gives an amount of 1,200 - 700 = 500, of which 200 - 150 = 50 is US$. The
        // run's local earnings then rise by 450.
        if (amt != 0 || usd != 0) {
            atBoth(409, [&](CodeTotal& t) {
                t.aamt += amt;
                t.ausd += usd;
            });
            a.runzwgearnings += amt - usd;
        }
    }

    // 6. Gross; 8. gross with benefits.
    auto addGross = [&](int row, long double zwgextra, long double usdextra) {
        atBoth(row, [&](CodeTotal& t) {
            t.anum += 1;
            t.aamt += grossamt + zwgextra + (twocurr ? usdextra : 0);
            if (twocurr) t.ausd += grossusd + usdextra;
        });
    };
    if (anygross) addGross(410, 0, 0);
    // 7. The run's gross.
    a.rungross += e.gross;
    // Wider than the test for row 410: an employee with benefits and no gross is counted on row
    // 411 only.
    if (!finalfds && (e.zwgbenefits != 0 || e.gross != 0 || e.usdgross != 0 || e.usdbenefits != 0))
        addGross(411, e.zwgbenefits, e.usdbenefits);

    // 9 and 10. Net pay from the running sums.
    const int index = c.pptindex;
    const int company = companycolumn();
    // The net is assigned from the running totals of the column, not added per employee, so it is
    // right after every employee: 12,000 earned and 3,000 deducted so far give 9,000. Levies added
    // later raise only the employer side of row 409 and leave this net as it is.
    for (int column : {index, company}) {
        const CodeTotal& deductions = codetotal(409, column);
        for (int row : {410, 411}) {
            CodeTotal& t = codetotal(row, column);
            t.damt = t.aamt - deductions.damt;
            t.dusd = t.ausd - deductions.dusd;
        }
        if (company == index) break;
    }
    if (e.zwgnet != 0 || e.usdnet != 0) atBoth(410, [&](CodeTotal& t) { t.dnum += 1; });
    if (e.zwgnet != 0 || e.zwgbenefits != 0 || e.usdnet != 0 || e.usdbenefits != 0) atBoth(411, [&](CodeTotal& t) { t.dnum += 1; });
}

void countlevies()
{
    const Context& c = ctx();
    const ControlFigures& e = controls().emp;
    // Only counts are raised here. A levy counts when the employee has an amount and its switch is
    // on; the US$ row 123 needs q1flag63 at "Y" besides.
    const struct {
        int row;
        bool when;
    } levies[] = {
        {108, e.zwgmandev != 0 && is(c.p7flag37, "Y")},
        {122, e.usdmandev != 0 && is(c.p7flag37, "Y")},
        {109, e.zwgstds != 0 && is(c.p7flag57, "Y")},
        {123, e.usdstds != 0 && is(c.p7flag57, "Y") && is(c.q1flag63, "Y")},
        {110, e.wcifamt != 0},
        {121, e.usdwcifamt != 0},
    };
    for (const auto& l : levies)
        if (l.when) atBoth(l.row, [](CodeTotal& t) { t.dnum += 1; });
}

} // namespace qv
