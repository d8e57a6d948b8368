// Multiple cost centre entry: the columns, the valuation, and the writes of QVMCOST, each one run.
#include "input/multcost.h"

#include "codes/allowcodes.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/keptstatement.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/sectorminimums.h"
#include "input/adgen.h"
#include "input/inputhelpers.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>

#include <functional>

namespace qv {

namespace {

using inputhelpers::db;

// Eight quantities, then their eight values. insertRow binds and rowAt reads by this position, so
// a change of order here has to be made in both.
const QString kColumns = QStringLiteral("C10HOURS, C10OTIME1, C10OTIME2, C10OTIME3, C10OTIME4, C10OTIME5, C10OTIME6, C10OTIME7, "
                                        "C10AMT, C10AMT1, C10AMT2, C10AMT3, C10AMT4, C10AMT5, C10AMT6, C10AMT7");

double multCents(double v) { return double(b10cents((long double)v)); }

// Called with false before a run, to post edits still pending in the two cost tables, and with
// true after it, so that open tables show what the run left. Tables that are not open are passed
// over.
void settleCostTables(bool refresh)
{
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmcosttbl, &d.qvmcostctbl}) {
        if (!t->isActive()) continue;
        if (refresh)
            t->refresh();
        else
            t->postPending();
    }
}

// Runs `write` with the pay-generated flag "N" in one run; false when it failed (told, with
// `failure` first).
bool runMult(const QString& failure, const std::function<void()>& write)
{
    // The flag in the database is written inside the run, while the flags in memory change only
    // after the commit. A failure therefore has nothing in memory to put back, and the tables are
    // refreshed on both ways out.
    Context& c = ctx();
    settleCostTables(false);
    try {
        RunTransaction run;
        write();
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = 'N' where P7COMP = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        settleCostTables(true);
        dialogs().error(failure + QLatin1Char('\n') + e.message());
        return false;
    }
    settleCostTables(true);
    c.p7flag87 = QStringLiteral("N");
    c.salgenread = c.p7flag87;
    return true;
}

// A null `amt` stores the eight values as empty, not as zero. The binds are 3 key fields, 8
// quantities and 8 values, 19 in all, and the quantities and any values are rounded to cents here,
// whatever the caller passes.
void insertRow(const QString& number, const QString& cost, const MultFigures& qty, const MultFigures* amt)
{
    QVariantList binds{ctx().c2comp, number, cost};
    for (double q : qty) binds << multCents(q);
    for (int k = 0; k < kMultColumns; ++k) binds << (amt ? QVariant(multCents((*amt)[size_t(k)])) : QVariant());
    db().exec(QStringLiteral("insert into QVMCOST (C10COMP, C10NUMBER, C10COST, ") + kColumns
                  + QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              binds);
}

} // namespace

// Columns 3 to 7 give codes 63 to 67. recreateMultCost turns this round when it sorts earnings
// into columns, so the two must agree.
int multColumnCode(int k) { return k <= 2 ? k : 60 + k; }

MultColumns multColumns()
{
    // The multiplier of column 0 stays 0 because multValues prices normal time at the working rate
    // and does not read it.
    const Context& c = ctx();
    MultColumns out;
    out.caption[0] = QStringLiteral("Normal Time      1 ");
    out.caption[1] = QStringLiteral("Time and Half    1.5 ");
    out.caption[2] = QStringLiteral("Double Time      2 ");
    out.visible[0] = out.visible[1] = out.visible[2] = true;
    out.mult[1] = c.allowrate[1];
    out.mult[2] = c.allowrate[2];
    for (int k = 3; k <= 7; ++k) {
        const size_t code = size_t(multColumnCode(k));
        // A code that is not of type "O" gets multiplier 0, which both hides the column and makes
        // any quantity in it worth nothing. The caption is the description followed directly by
        // the rate, for example 2.5 as "2.5".
        out.mult[size_t(k)] = c.allowtypes[code] == QLatin1String("O") ? c.allowrate[code] : 0;
        out.visible[size_t(k)] = out.mult[size_t(k)] > 0;
        out.caption[size_t(k)] = c.allowdesc[code].trimmed() + QString::number(out.mult[size_t(k)], 'g', 15);
    }
    return out;
}

MultUnits multUnits()
{
    const Context& c = ctx();
    return MultUnits{c.c2timehd, c.c2otimehd, c.c2hpday};
}

double multDays(double normalQty, const MultUnits& u)
{
    // Equal units, or hours per day that are not above 0, return the quantity unchanged, which
    // also rules out a division by zero. Otherwise, with 8 hours a day, 40 gives 5 when the time
    // unit is "D", and 5 gives 40 when it is not.
    if (u.timeUnit == u.overtimeUnit || !(u.hoursPerDay > 0)) return normalQty;
    return u.timeUnit == QLatin1String("D") ? normalQty / u.hoursPerDay : normalQty * u.hoursPerDay;
}

MultEmployee multEmployee(const QString& number, double days)
{
    Context& c = ctx();
    MultEmployee out;
    out.number = number;
    // A blank number returns with `found` false before the database is touched.
    if (number.trimmed().isEmpty()) return out;
    try {
        // The rate routines stamp what they read; looking at an employee keeps none of it.
        RunTransaction look;
        c.m1number = number;
        e51locatemaster();
        if (c.foundflag == QLatin1String("Y")) {
            out.found = true;
            out.name = c.m1name.trimmed();
            out.first = c.m1first.trimmed();
            out.cost = withoutTrailingSpace(c.m1cost);   // the key as stored ("     1")
            // Rate, salary and days are copied before the rate routines run, so the caller gets
            // the figures as located, not as worked on.
            out.rate = c.m1rate;
            out.salary = c.m1salary;
            out.days = c.m1days;
            // Replaces the days for the calculation only; out.days already holds the stored
            // figure. Zero counts as given days, and only a negative value leaves the employee's
            // own days in use.
            if (days >= 0) c.m1days = days;
            f237storeallow();
            d80minwage();
            // The leave-rate step takes 8 hours a day when the company has none; the valuation
            // converts nothing then, so the company's own figure is put back before the rate.
            const double hoursPerDay = c.c2hpday;
            d190daysandrate();
            c.c2hpday = hoursPerDay;
            d193performqamt();
            d195performrate();
            // Read last, since hperate is the result of the routines above, which work on the days
            // set before them.
            out.overtimeBase = c.hperate;
        }
        look.rollback();
    } catch (const DbError& e) {
        // A fresh result is returned so that a failure halfway does not hand back an employee
        // marked as found with only some of his figures.
        dialogs().message(e.message());
        return MultEmployee{};
    }
    return out;
}

void multWorkingPay(bool salaried, double days, double& rate, double& salary)
{
    // A salary of 900 over 20 days sets the rate to 45; without a salary, a rate of 45 over 20
    // days sets the salary to 900. A salaried employee with no days keeps both figures as they
    // came in, which avoids dividing by zero.
    if (salaried && days > 0)
        rate = double((long double)salary / days);
    else if (!salaried)
        salary = double((long double)rate * days);
}

MultFigures multValues(const MultFigures& qty, const MultColumns& cols, double workingRate, double overtimeBase)
{
    MultFigures v{};
    // Left unrounded here; insertRow rounds it to cents when the row is stored.
    v[0] = double((long double)qty[0] * workingRate);
    // The base rate is per unit of overtime already (the rate routines convert it between hours
    // and days), so the quantities are valued without a second conversion.
    for (int k = 1; k < kMultColumns; ++k)
        v[size_t(k)] = double(b10cents((long double)qty[size_t(k)] * cols.mult[size_t(k)] * overtimeBase));
    return v;
}

namespace {

// A row from a select of C10COST and kColumns from column `first` on.
MultRow rowAt(const QSqlQuery& q, int first)
{
    // `first` is the position of C10COST. With first = 1 the quantities are read from 2 to 9 and
    // the values from 10 to 17. Empty values, as recreateMultCost stores them, read as 0.
    MultRow r;
    r.cost = withoutTrailingSpace(q.value(first).toString());
    for (int k = 0; k < kMultColumns; ++k) {
        r.qty[size_t(k)] = q.value(first + 1 + k).toDouble();
        r.amt[size_t(k)] = q.value(first + 1 + kMultColumns + k).toDouble();
    }
    return r;
}

} // namespace

std::vector<MultRow> multRows(const QString& number)
{
    std::vector<MultRow> out;
    // Read for every employee a run values: through the statement the connection keeps for it.
    QSqlQuery& q = readKept(db(), QStringLiteral("select C10COST, ") + kColumns
                                      + QStringLiteral(" from QVMCOST where C10COMP = ? and C10NUMBER = ? order by C10COST"),
                            {ctx().c2comp, number});
    while (q.next()) out.push_back(rowAt(q, 0));
    // q refers to the statement the connection keeps, not to a copy, so the read is ended here to
    // leave it free for the next call.
    q.finish();
    return out;
}

QHash<QString, std::vector<MultRow>> multRowsByEmployee()
{
    // Rows are appended in the order read, so the sort by cost centre in the select is what orders
    // each list. An employee without rows has no entry in the result.
    QHash<QString, std::vector<MultRow>> out;
    QSqlQuery q = db().exec(QStringLiteral("select C10NUMBER, C10COST, ") + kColumns
                                + QStringLiteral(" from QVMCOST where C10COMP = ? order by C10NUMBER, C10COST"),
                            {ctx().c2comp});
    while (q.next()) out[withoutTrailingSpace(q.value(0).toString())].push_back(rowAt(q, 1));
    return out;
}

// Adds up quantities only, not values. No rows give eight zeros, which saveMultRow does not count
// as below zero.
MultFigures multTotals(const std::vector<MultRow>& rows)
{
    MultFigures t{};
    for (const MultRow& r : rows)
        for (int k = 0; k < kMultColumns; ++k) t[size_t(k)] += r.qty[size_t(k)];
    return t;
}

QString saveMultRow(const QString& number, const MultRow& row, const MultFigures& totals)
{
    if (row.cost.trimmed().isEmpty()) {
        dialogs().message(kMultNoCost);
        return QStringLiteral("edtcost");
    }
    bool allBelow = true;
    // One column at zero or above is enough to let the save go on; only when all eight totals are
    // negative does it stop, without a message.
    for (double t : totals) allBelow = allBelow && t < 0;
    if (allBelow) return QStringLiteral("-");
    if (number.trimmed().isEmpty()) {
        dialogs().message(kMultNoEmployee);
        return QStringLiteral("edtempno");
    }
    if (majorRunLocked()) return QStringLiteral("-");
    const bool ok = runMult(QStringLiteral("Multiple Cost Centre Posting Error Employee Number ") + number, [&] {
        // Delete and insert stand in one run, so a failed insert brings the old row back. The cost
        // centre is matched as passed, leading blanks included, since these are part of the stored
        // key.
        db().exec(QStringLiteral("delete from QVMCOST where C10COMP = ? and C10NUMBER = ? and C10COST = ?"), {ctx().c2comp, number, row.cost});
        insertRow(number, row.cost, row.qty, &row.amt);
    });
    return ok ? QString() : QStringLiteral("-");
}

bool deleteMultRow(const QString& number, const QString& cost)
{
    if (majorRunLocked()) return false;
    // Success means that the run was committed; a cost centre without a row also returns true.
    return runMult(QStringLiteral("The Multiple Cost Centre Record could not be deleted."), [&] {
        db().exec(QStringLiteral("delete from QVMCOST where C10COMP = ? and C10NUMBER = ? and C10COST = ?"), {ctx().c2comp, number, cost});
    });
}

bool emptyMultCost()
{
    if (majorRunLocked()) return false;
    return runMult(QStringLiteral("The Multiple Cost Centre Table could not be emptied."),
                   [] { db().exec(QStringLiteral("delete from QVMCOST where C10COMP = ?"), {ctx().c2comp}); });
}

MultRecreate recreateMultCost(Progress* progress)
{
    Context& c = ctx();
    MultRecreate out;
    // The result is still in its initial state here: not run, no rows, nothing invalid.
    if (majorRunLocked()) return out;
    AdgenRequest current;
    current.option = 13;   // current staff who are not absent
    // The staff list is read before the run begins, so the old rows are not removed until it is
    // known whom to write for.
    const QList<AdgenEmployee> staff = adgenSelect(current);
    if (progress) progress->start(staff.size(), QStringLiteral("Recreating the Multiple Cost Centre File"));
    QStringList invalid;
    int written = 0;
    const bool ok = runMult(kMultRecreateFailed, [&] {
        // The old rows go first, so employees skipped in the loop below end up with no row at all.
        db().exec(QStringLiteral("delete from QVMCOST where C10COMP = ?"), {c.c2comp});
        for (const AdgenEmployee& e : staff) {
            QSqlQuery m = db().exec(QStringLiteral("select M1COST, M1NAME, M1FIRST from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                    {c.c2comp, e.number});
            // The employee's cost centre as stored: its leading blanks are part of the key.
            const QString cost = m.next() ? withoutTrailingSpace(m.value(0).toString()) : QString();
            if (progress) {
                progress->setCaption(e.number + QLatin1Char(' ') + m.value(1).toString().trimmed() + QLatin1Char(' ')
                                     + m.value(2).toString().trimmed());
                progress->breathe();
            }
            QSqlQuery k = db().exec(QStringLiteral("select C1NOSPLIT from QVCOST where C1COMP = ? and C1COST = ?"), {c.c2comp, cost});
            if (!k.next()) {
                // Noted once per employee, so a missing cost centre shared by three of them
                // appears three times. The messages wait until the run has ended, so no dialog
                // holds the transaction open.
                invalid << cost;
                continue;
            }
            // An empty switch reads "N", as the company's cost-centre load reads it.
            const QString nosplit = k.value(0).toString().trimmed();
            // A cost centre that may not be split is passed over without being listed as invalid.
            if (!nosplit.isEmpty() && nosplit != QLatin1String("N")) continue;
            MultFigures qty{};
            qty[0] = c.c2normaltime;
            // The grouping gives at most one sum per code, so each column is set once; codes
            // without earnings leave their column at 0.
            QSqlQuery earn = db().exec(QStringLiteral("select E2ALLOW, sum(E2QTY) from QVEARN where E2COMP = ? and E2NUMBER = ? and "
                                                      "E2ALLOW in (1, 2, 63, 64, 65, 66, 67) group by E2ALLOW"),
                                       {c.c2comp, e.number});
            while (earn.next()) {
                const int code = earn.value(0).toInt();
                // Codes 1 and 2 are their own columns, and 63 to 67 become 3 to 7. The code list
                // in the select keeps the index within the eight columns.
                const int col = code <= 2 ? code : code - 60;
                qty[size_t(col)] = earn.value(1).toDouble();
            }
            insertRow(e.number, cost, qty, nullptr);
            ++written;
        }
    });
    if (progress) progress->finish();
    for (const QString& cost : invalid) dialogs().message(QStringLiteral("Invalid Cost Centre ") + cost.trimmed());
    out.ran = ok;
    // Rows counted before a failure were undone with the run, so the count is then given as 0. The
    // invalid cost centres are returned either way.
    out.rows = ok ? written : 0;
    out.invalid = invalid;
    return out;
}

} // namespace qv
