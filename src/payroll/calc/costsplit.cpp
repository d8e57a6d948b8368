/*
 * Values an employee's time by cost centre and turns it into earnings. For split costs
 * f208mcostrates loads the multipliers, f207addmcost then values each qvmcost row and builds the
 * column totals, and f212mcostotime posts those totals. For daily costs the routines price day
 * rows through a253findcosts, or through the located cost centre in a270dailycost, and add up days
 * and amounts. Values travel in the shared registers of Context, PayEmployee and PayRun instead of
 * arguments, so the order of calls matters and a borrowed register such as m1cost has to be put
 * back.
 */
#include "payroll/calc/costsplit.h"

#include "codes/defaultrecords.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/sectorminimums.h"
#include "payroll/rules/overtime.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;
using payhelp::db;

// A cost-centre code as stored, without the blanks the fixed-width column pads it with on the
// right. Its leading blanks are part of the code (codes are right-justified), so a code read
// here keys the rows it came from.
QString storedCode(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

// Allowance code of overtime column k (1..7).
int columnCode(int k) { return k <= 2 ? k : 60 + k; }

// The routines here write qvmcost by direct SQL, so an open table cursor is refreshed afterwards
// to show the new rows; a closed one is left closed.
void settleCostCursors()
{
    if (dm().qvmcosttbl.isActive()) dm().qvmcosttbl.refresh();
    if (dm().qvmcostctbl.isActive()) dm().qvmcostctbl.refresh();
}

// The same for the two day tables, after writes to qvdayman or qvdaycost.
void settleDayCursors()
{
    if (dm().qvdaymantbl.isActive()) dm().qvdaymantbl.refresh();
    if (dm().qvdaycosttbl.isActive()) dm().qvdaycosttbl.refresh();
}

// Writes the row registers' amounts to the split row of `cost`.
void writeRowAmounts(const QString& cost, const QString& newcost)
{
    // cost picks the row and newcost is written over its key column, so one call can both value a
    // row and move it to another centre; equal arguments leave the key as it is. The binds follow
    // the placeholders: new code, c10amt, the seven overtime amounts, then the three keys.
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    QVariantList binds{newcost, e.mcamt};
    for (int k = 1; k <= 7; ++k) binds << e.mcotamt[size_t(k)];
    binds << c.c2comp << c.m1number << cost;
    db().exec(QStringLiteral("update qvmcost set c10cost = ?, c10amt = ?, c10amt1 = ?, c10amt2 = ?, c10amt3 = ?, c10amt4 = ?, "
                             "c10amt5 = ?, c10amt6 = ?, c10amt7 = ? where c10comp = ? and c10number = ? and c10cost = ?"),
              binds);
}

// The company has a row in `table` (company column `comp`).
bool companyHasRows(const char* table, const char* comp)
{
    // Table and column names cannot be bound as values, so they are written into the text; the
    // callers pass fixed names only.
    return db().scalar(QStringLiteral("select count(*) from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(comp)),
                       {ctx().c2comp})
               .toInt()
           > 0;
}

// Three outcomes: with rows, ok is "Y"; without rows and the question accepted, p7flag43 becomes
// "N" and ok stays "N"; with the question declined, stoprun is "Y". stoprun is reset on entry, so
// a caller has to test it after one check and before the next.
void checkCompanyRows(const char* table, const char* comp, const QString& question, QString& ok)
{
    Context& c = ctx();
    PayGen& g = paygen();
    g.stoprun = N;
    ok = N;
    if (companyHasRows(table, comp)) {
        ok = Y;
        return;
    }
    if (dialogs().confirm(question)) {
        // The flag is changed in the table and in the context, so the rest of this run sees the
        // same setting as a later one.
        db().exec(QStringLiteral("update qvparam set p7flag43 = ? where p7comp = ?"), {N, c.c2comp});
        c.p7flag43 = N;
    } else {
        g.stoprun = Y;
    }
}

} // namespace

QString tooManySplitCostsText(const QString& number, const QStringList& costs)
{
    // Both values go in through one arg call, so a percent sign in a cost code is not taken for a
    // place marker. The 20 is plain text and has to follow PayEmployee::kMaxSplitCosts if that
    // changes.
    return QStringLiteral("More than 20 cost centres with time for Employee Number %1 - left out of the cost split list: %2")
        .arg(number, costs.join(QStringLiteral(", ")));
}

void a211checkmcost() { checkCompanyRows("qvmcost", "c10comp", kNoSplitCosts, payrun().splitcostsok); }
void a212checkdaily() { checkCompanyRows("qvdaily", "d2comp", kNoDailyCosts, payrun().dailycostsok); }

// ---- split costs ------------------------------------------------------------------------------

void f208mcostrates()
{
    // Columns 1 and 2 take their rate whatever the allowance type; columns 3 to 7 (codes 63 to 67)
    // take it only for type "O" and otherwise get 0, which values their time at nothing. mcanyot
    // looks at columns 3 to 7 only. f209mcvalues and f212mcostotime use these multipliers, so this
    // runs before them.
    const Context& c = ctx();
    PayRun& r = payrun();
    r.mcmult = {};
    r.mcmult[1] = c.allowrate[1];
    r.mcmult[2] = c.allowrate[2];
    r.mcanyot = N;
    for (int k = 3; k <= 7; ++k) {
        const int code = columnCode(k);
        r.mcmult[size_t(k)] = is(c.allowtypes[size_t(code)], "O") ? c.allowrate[size_t(code)] : 0;
        if (r.mcmult[size_t(k)] > 0) r.mcanyot = Y;
    }
}

void f209mcvalues()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    e.mcamt = double(b10cents((long double)e.mchours * c.m1rate));
    // mcotrate is already a rate per unit of overtime (the overtime-rate routine converts it
    // between hours and days), so the quantities are valued without a second conversion.
    for (int k = 1; k <= 7; ++k) {
        // 4 units at a multiplier of 1.5 and an mcotrate of 2.00 give 12.00.
        const long double amount = (long double)e.mcot[size_t(k)] * r.mcmult[size_t(k)] * e.mcotrate;
        e.mcotamt[size_t(k)] = double(b10cents(amount));
    }
}

// Reads the split row of rowcost into the row registers and adds it to the employee's totals. It
// only adds, so the totals have to be cleared first, as f207addmcost does, and a second call for
// the same row would count it twice.
void f210mcosttimes()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    QSqlQuery q = db().exec(QStringLiteral("select c10hours, c10otime1, c10otime2, c10otime3, c10otime4, c10otime5, c10otime6, c10otime7 "
                                           "from qvmcost where c10comp = ? and c10number = ? and c10cost = ?"),
                            {c.c2comp, c.m1number, e.rowcost});
    // Cleared before the row is looked for, so a missing row leaves zero time and not that of the
    // centre before.
    e.mchours = 0;
    e.mcot = {};
    if (!q.next()) return;
    // The comparison is exact, blanks included; one row under the employee's own centre is enough
    // to turn the flag to "N".
    if (e.rowcost == c.m1cost) e.mcowncost = N;
    if (e.mcfirstcost.isEmpty()) e.mcfirstcost = e.rowcost;
    e.mchours = q.value(0).toDouble();
    e.mchourstotal += e.mchours;
    c.m1days += e.mchours;
    for (int k = 1; k <= 7; ++k) {
        e.mcot[size_t(k)] = q.value(k).toDouble();
        e.mccoltotals[size_t(k)] += e.mcot[size_t(k)];
    }
    f209mcvalues();
}

void f207addmcost()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // The employee's rate per unit of overtime (in the unit of overtime when it differs from
    // that of normal time), on his days before they are counted again.
    d194overtimerates();
    e.mcotrate = c.hperate;

    // f210mcosttimes only adds to these registers, so what the employee before left is cleared
    // here. mcowncost starts at "Y" and stays so unless a row of the own centre turns up.
    e.mclist = {};
    e.mccount = 0;
    e.mcleftout.clear();
    e.mctotaltime = e.mchourstotal = 0;
    e.mccoltotals = {};
    e.mcfirstcost.clear();
    e.mcowncost = Y;
    // m1days is rebuilt as the sum of the rows' c10hours: rows of 12 and 10 leave 22.
    c.m1days = 0;

    // The codes are collected before any row is handled, because the loop below deletes from and
    // updates the same table.
    QStringList costs;
    QSqlQuery q = db().exec(QStringLiteral("select c10cost from qvmcost where c10comp = ? and c10number = ? order by c10cost"),
                            {c.c2comp, c.m1number});
    while (q.next()) costs << storedCode(q.value(0));
    for (const QString& cost : costs) {
        e.rowcost = cost;
        f210mcosttimes();
        double total = e.mchours;
        for (int k = 1; k <= 7; ++k) total += e.mcot[size_t(k)];
        // A row without time is deleted and not listed; the test is on the sum of its hours and
        // all seven overtime columns.
        if (total == 0) {
            db().exec(QStringLiteral("delete from qvmcost where c10comp = ? and c10number = ? and c10cost = ?"),
                      {c.c2comp, c.m1number, cost});
            continue;
        }
        // The amounts are stored and the time is counted before the limit is tested, so a centre
        // left out of the list is still valued and still part of the totals; only the list in
        // memory is limited.
        writeRowAmounts(cost, cost);
        e.mctotaltime += total;
        if (e.mccount >= PayEmployee::kMaxSplitCosts) {
            e.mcleftout << cost;
            continue;
        }
        // Entries are numbered from 1, so entry 0 stays unused and mccount is also the number of
        // the last entry.
        PayEmployee::SplitCost& s = e.mclist[size_t(++e.mccount)];
        s.cost = cost;
        s.amount = e.mcamt;
        s.totaltime = total;
        s.hours = e.mchours;
        s.ot1 = e.mcot[1];
        s.ot2 = e.mcot[2];
    }
    settleCostCursors();
    if (!e.mcleftout.isEmpty())
        dialogs().message(tooManySplitCostsText(c.m1number, e.mcleftout));
}

void f213postearning()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // foundslot carries the overtime column here, not a cost-centre number as in a253findcosts; a
    // value outside 1 to 7 posts a quantity of 0.
    const int k = e.foundslot;   // the column being posted
    const double q = k >= 1 && k <= 7 ? e.mccoltotals[size_t(k)] : 0;
    long double amount = (long double)q * e.costrate;
    // The code is held within 0 to 422 before it is used as an index. For type "O" 4 units at a
    // costrate of 1.5 and an mcotrate of 2.00 post 12.00; for another type costrate is the whole
    // price and they post 6.00.
    if (is(c.allowtypes[size_t(qBound(0, c.allowcode, 422))], "O"))
        amount *= e.mcotrate;   // per unit of overtime already (f207addmcost)
    c.rowamount = double(b10cents(amount));
    e.rowqty = q;
    f241newearn();
}

// Posts each column that has time as one earning of the employee, all his centres together.
// f213postearning takes its input from costrate, allowcode and foundslot, so the three are set
// anew for each column.
void f212mcostotime()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    for (int k = 1; k <= 7; ++k) {
        if (e.mccoltotals[size_t(k)] == 0) continue;
        e.costrate = r.mcmult[size_t(k)];
        c.allowcode = columnCode(k);
        e.foundslot = k;
        f213postearning();
    }
}

// Moves the row of rowcost to the employee's own centre and stores the amounts held in the row
// registers, so f209mcvalues has to have run for this row. When he already has a row under m1cost
// the move would give two rows with one key, so the row then keeps its code and only the amounts
// change.
void f209postcostamts()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const bool taken = e.rowcost != c.m1cost
                       && db().scalar(QStringLiteral("select count(*) from qvmcost where c10comp = ? and c10number = ? and c10cost = ?"),
                                      {c.c2comp, c.m1number, c.m1cost})
                                  .toInt()
                              > 0;
    writeRowAmounts(e.rowcost, taken ? e.rowcost : c.m1cost);
    settleCostCursors();
}

// The same for the row already under the own centre; the key does not change.
void f211mcostamts()
{
    const Context& c = ctx();
    writeRowAmounts(c.m1cost, c.m1cost);
    settleCostCursors();
}

// ---- daily costs --------------------------------------------------------------------------------

void a253findcosts()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // 0 stands for a centre that is not in the list. Codes are compared without their blanks on
    // either side, so padding makes no difference here, unlike in the SQL keys.
    e.foundslot = 0;
    for (int i = 1; i <= c.costcount && i <= Context::kMaxCostCentres; ++i) {
        if (c.costcodes[size_t(i)].trimmed() == e.rowcost.trimmed()) {
            e.foundslot = i;
            break;
        }
    }
    const size_t i = size_t(e.foundslot);
    // The centre's own rate applies unless one of its two flags rules it out; otherwise the
    // employee's rate is used. d80minwage is called before m1rate is read, and that order has to
    // stay.
    if (e.foundslot > 0 && !is(c.costtasks[i], "N") && !is(c.costnosplits[i], "F")) {
        e.taskrate = Y;
        e.costrate = c.costrates[i];
    } else {
        e.taskrate = N;
        d80minwage();
        e.costrate = c.m1rate;
    }
    // For an unknown centre costdesc keeps its earlier text.
    if (e.foundslot > 0) c.costdesc = c.costdescs[i];
}

void a255anydcosts()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // Removes rows beyond day 31, rows marked as not split and rows without quantity before
    // anything is valued. Rows written by a280postdman carry "Y" in d9split, so they pass the
    // split test.
    db().exec(QStringLiteral("delete from qvdayman where d9comp = ? and d9number = ? and (d9day > ? or d9split = ? or d9qty = ?)"),
              {c.c2comp, c.m1number, 31, N, 0});
    e.dcostamt = e.dcostqty = 0;
    e.dayno = 0;
    e.rowqty = 0;
    e.daysworked = 0;
    e.anydcost = N;
    e.taskrate = N;
    struct Day {
        int day = 0;
        QString cost;
        double qty = 0;
    };
    // The rows are copied first, because the loop updates the table it would otherwise still be
    // reading.
    std::vector<Day> days;
    QSqlQuery q = db().exec(QStringLiteral("select d9day, d9cost, d9qty from qvdayman where d9comp = ? and d9number = ? order by d9day, d9cost"),
                            {c.c2comp, c.m1number});
    while (q.next()) days.push_back({q.value(0).toInt(), storedCode(q.value(1)), q.value(2).toDouble()});
    for (const Day& d : days) {
        e.rowcost = d.cost;
        e.rowqty = d.qty;
        e.anydcost = Y;
        a253findcosts();
        if (d.day > e.dayno || is(c.p7flag43, "W"))
            e.daysworked += is(e.taskrate, "Y") ? 1 : d.qty;
        const double amount = double(b10cents((long double)d.qty * e.costrate));
        db().exec(QStringLiteral("update qvdayman set d9amt = ? where d9comp = ? and d9number = ? and d9day = ? and d9cost = ?"),
                  {amount, c.c2comp, c.m1number, d.day, d.cost});
        e.dcostamt += amount;
        e.dcostqty += d.qty;
    }
    settleDayCursors();
}

QString a290fieldname(bool quantity)
{
    // Builds a column name from dayno: day 7 gives d2qty7 or d2cost7. dayno has to be 1 to 31,
    // which a260anycosts tests before it puts the name into its SQL.
    return (quantity ? QStringLiteral("d2qty") : QStringLiteral("d2cost")) + QString::number(payemp().dayno);
}

// Handles the single day in dayno. dcostamt and daysworked only grow here, so they have to be
// cleared before an employee's first day.
void a260anycosts()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    if (e.dayno < 1 || e.dayno > 31) return;
    QSqlQuery q = db().exec(QStringLiteral("select %1, %2 from qvdcost where d2comp = ? and d2number = ?")
                                .arg(a290fieldname(true), a290fieldname(false)),
                            {c.c2comp, c.m1number});
    if (!q.next() || q.value(0).isNull()) return;
    const double qty = q.value(0).toDouble();
    if (qty == 0) return;
    e.anydcost = Y;
    // m1cost is borrowed for the day's centre, because a280postdman and a283postdcost key their
    // rows on it, and is put back at the end; a return added in between would leave the employee
    // on the wrong centre.
    const QString owncost = c.m1cost;
    c.m1cost = storedCode(q.value(1));
    e.rowcost = c.m1cost;
    a253findcosts();
    c.rowamount = double(b10cents((long double)qty * e.costrate));
    e.rowqty = double(b10cents(qty));
    e.dcostamt += c.rowamount;
    const size_t i = size_t(e.foundslot);
    const bool task = e.foundslot > 0 && !is(c.costnosplits[i], "N") && !is(c.costtasks[i], "N");
    // A task counts as one day whatever its quantity: 50 units add 1, while 0.5 at another centre
    // adds 0.5.
    e.daysworked += task ? 1 : qty;
    // The totals above are built either way; a row is written only when the switch is "N", to
    // qvdaycost for report 2 and to qvdayman for the others.
    if (is(r.costpostswitch, "N")) {
        if (r.costreportno == 2)
            a283postdcost();
        else
            a280postdman();
    }
    c.m1cost = owncost;
}

void a251clearcosts()
{
    if (!standOnCurrentEmployee()) return;
    Table& t = dm().qvearntbl.ensureOpen();
    t.first();
    while (!t.eof()) {
        // Codes 1, 2 and 61 to 67 are cleared so that running a270dailycost again does not put its
        // lines beside the old ones; the employee's other earnings stay.
        const int code = t.field("e2allow").asInteger();
        if (code == 1 || code == 2 || (code >= 61 && code <= 67))
            t.remove();
        else
            t.next();
    }
    t.refresh();
}

void a263addcosts()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.taskrate = Y;
    // The price of a unit is c1mbudg over c1cbudg: 500 over 100 gives 5.00, so 20 units add
    // 100.00. Without a c1cbudg above 0 the price is 0, which also avoids the division.
    const long double rate = c.c1cbudg > 0 ? (long double)c.c1mbudg / c.c1cbudg : 0;
    // An allowance of 63 goes to column 3; a code outside 61 to 67 goes to column 0, which
    // a270dailycost turns into salary.
    const int column = (c.c1allow >= 61 && c.c1allow <= 67) ? c.c1allow - 60 : 0;
    e.dailycols[size_t(column)] += double((long double)e.rowqty * rate);
    e.daysworked += 1;
}

// Stores the earning held in allowcode, rowamount and rowqty, which the caller sets first.
// f251findspace leaves the line number in lineseq; without a free one the operator is told and the
// amount is not stored.
void a285findspace()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    f251findspace();
    if (e.lineseq <= 0) {
        dialogs().message(QStringLiteral("No free earnings line for Employee Number %1 - code %2 amount %3 not added")
                              .arg(c.m1number, QString::number(c.allowcode), QString::number(c.rowamount, 'f', 2)));
        return;
    }
    f255newearning();
}

// Rebuilds the employee's days, salary and task earnings from his qvdaily rows: the old lines are
// cleared, each row is added to a task column or to the days, and the columns are then posted.
// m1days and m1salary are overwritten.
void a270dailycost()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.daysworked = 0;
    e.taskrate = N;
    a251clearcosts();
    e.dailycols = {};
    const QString owncost = c.m1cost;
    struct Day {
        QString cost;
        int day = 0;
        double qty = 0;
    };
    std::vector<Day> days;
    QSqlQuery q = db().exec(QStringLiteral("select d2cost, d2day, d2qty from qvdaily where d2comp = ? and d2number = ? order by d2cost, d2day"),
                            {c.c2comp, c.m1number});
    while (q.next()) days.push_back({storedCode(q.value(0)), q.value(1).toInt(), q.value(2).toDouble()});
    for (const Day& d : days) {
        e.rowcost = d.cost;
        e.rowqty = d.qty;
        e.dayno = d.day;
        // f123locatecost works on m1cost, so the row's centre is put there for the search; the
        // employee's own is restored after the loop.
        c.m1cost = d.cost;
        f123locatecost();
        const bool task = is(c.foundflag, "Y") && !c.c1task.isEmpty() && !is(c.c1task, "N");
        if (task)
            a263addcosts();
        else
            e.daysworked += d.qty;
    }
    c.m1cost = owncost;
    // Column 0 is passed over here because it is paid as salary below; columns 1 to 7 become codes
    // 61 to 67.
    for (int k = 1; k <= 7; ++k) {
        if (e.dailycols[size_t(k)] == 0) continue;
        c.allowcode = 60 + k;
        c.rowamount = double(b10cents(e.dailycols[size_t(k)]));
        e.rowqty = 0;
        a285findspace();
    }
    c.m1days = e.daysworked;
    // One task row is enough to set taskrate to "Y", and the salary is then the total of column 0.
    // Without tasks it is days x rate: 22 days at 10.00 give 220.00.
    c.m1salary = double(is(e.taskrate, "Y") ? b10cents(e.dailycols[0]) : b10cents((long double)e.daysworked * c.m1rate));
}

void a278rddayman()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    QSqlQuery q = db().exec(QStringLiteral("select d9qty from qvdayman where d9comp = ? and d9number = ? and d9day = ? and d9cost = ?"),
                            {c.c2comp, c.m1number, e.dayno, e.rowcost});
    // foundflag tells a missing row from one with an empty quantity, since rowqty is 0 for both.
    c.foundflag = N;
    e.rowqty = 0;
    if (!q.next()) return;
    c.foundflag = Y;
    e.rowqty = q.value(0).isNull() ? 0 : q.value(0).toDouble();
}

// Searches by m1cost and not by rowcost as a278rddayman does, because a280postdman writes its row
// under m1cost.
void a277ldayman()
{
    Context& c = ctx();
    const int n = db().scalar(QStringLiteral("select count(*) from qvdayman where d9comp = ? and d9number = ? and d9day = ? and d9cost = ?"),
                              {c.c2comp, c.m1number, payemp().dayno, c.m1cost})
                      .toInt();
    c.foundflag = n > 0 ? Y : N;
}

// Posting the same day and centre again replaces the quantity and amount and does not add to them.
// A database error is shown to the operator and the run goes on.
void a280postdman()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    try {
        a277ldayman();
        if (is(c.foundflag, "Y")) {
            db().exec(QStringLiteral("update qvdayman set d9qty = ?, d9amt = ?, d9split = ? where d9comp = ? and d9number = ? and d9day = ? "
                                     "and d9cost = ?"),
                      {e.rowqty, c.rowamount, Y, c.c2comp, c.m1number, e.dayno, c.m1cost});
        } else {
            db().exec(QStringLiteral("insert into qvdayman (d9comp, d9number, d9day, d9cost, d9qty, d9amt, d9split) values (?, ?, ?, ?, ?, ?, ?)"),
                      {c.c2comp, c.m1number, e.dayno, c.m1cost, e.rowqty, c.rowamount, Y});
        }
    } catch (const DbError&) {
        dialogs().message(QStringLiteral("d9cost - ") + c.m1cost + QStringLiteral(" d9dayno = ") + QString::number(e.dayno) +
                          QStringLiteral(" Invalid Update of Dayman"));
    }
    settleDayCursors();
}

// Always inserts, with no search for an earlier row as in a280postdman; a database error is
// reported and the run goes on.
void a283postdcost()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    f123locatecost();
    try {
        db().exec(QStringLiteral("insert into qvdaycost (d8comp, d8cost, d8number, d8day, d8qty, d8amt) values (?, ?, ?, ?, ?, ?)"),
                  {c.c2comp, c.m1cost, c.m1number, e.dayno, e.rowqty, c.rowamount});
    } catch (const DbError&) {
        dialogs().message(QStringLiteral("d8cost - ") + c.m1cost + QStringLiteral(" d8dayno = ") + QString::number(e.dayno) +
                          QStringLiteral(" Invalid Update of DayCost"));
    }
    settleDayCursors();
}

void a250rddaily()
{
    Context& c = ctx();
    // The key here is rowcost and dayno, so both are set before the call; the answer is left in
    // foundflag.
    const int n = db().scalar(QStringLiteral("select count(*) from qvdaily where d2comp = ? and d2number = ? and d2cost = ? and d2day = ?"),
                              {c.c2comp, c.m1number, payemp().rowcost, payemp().dayno})
                      .toInt();
    c.foundflag = n > 0 ? Y : N;
}

// ---- the cost-centre list -------------------------------------------------------------------------

void a248numcosts()
{
    // The two lists run in parallel, so each append to one needs its partner in the other. The end
    // mark is kept out of the query and added last with an empty department, so it appears exactly
    // once.
    const Context& c = ctx();
    PayRun& r = payrun();
    r.costlist.clear();
    r.costlistdepts.clear();
    QSqlQuery q = db().exec(QStringLiteral("select c1cost, c1dept from qvcost where c1comp = ? and c1cost <> ? order by c1cost"),
                            {c.c2comp, kCostListEnd});
    while (q.next()) {
        r.costlist << q.value(0).toString().trimmed();
        r.costlistdepts << q.value(1).toString().trimmed();
    }
    r.costlist << kCostListEnd;
    r.costlistdepts << QString();
}

void a249findcost()
{
    PayEmployee& e = payemp();
    // indexOf counts from 0 and gives -1 for no match, so adding 1 makes the third centre 3 and an
    // unknown one 0. The number belongs to costlist, which a248numcosts has to fill first, and not
    // to the costcodes table of a253findcosts.
    const int i = payrun().costlist.indexOf(e.rowcost.trimmed());
    e.foundslot = i + 1;
}

} // namespace qv
