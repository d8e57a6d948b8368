// The daily cost valuation and the conversion of the old daily table.
#include "input/dailycost.h"

#include "common/text.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/keptstatement.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/sectorminimums.h"
#include "input/adgen.h"
#include "input/dailywork.h"
#include "input/inputhelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/common/commonqueries.h"
#include "reports/period/dailycostlayouts.h"
#include "reports/engine/reportshared.h"
#include "codes/allowcodes.h"
#include "codes/defaultrecords.h"
#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "common/sharedvars.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <array>
#include <memory>
#include <vector>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::cents;

struct Centre {
    QString task, nosplit;
    double taskQty = 0, taskAmt = 0;
};

struct Person {
    QString number, pmethod, cost, ppt;
    double cashpd = 0, net = 0, days = 0, rate = 0;
};

// The employees with the rate the employee-rate routine leaves (in-house or grade minimum where
// those apply); looking at them keeps nothing.
std::vector<Person> people()
{
    Context& c = ctx();
    std::vector<Person> out;
    AdgenRequest current;
    current.option = 13;   // current staff who are not absent
    const QList<AdgenEmployee> staff = adgenSelect(current);
    if (dm().qvmastertbl.isActive()) dm().qvmastertbl.refresh();
    // The cash paid and net pay as stored, for the whole company in one read.
    QHash<QString, std::pair<double, double>> paid;
    {
        QSqlQuery q = db().exec(QStringLiteral("select M1NUMBER, coalesce(M1CASHPD, 0), coalesce(M1NET, 0) from QVMASTER where M1COMP = ?"),
                                {c.c2comp});
        while (q.next()) paid.insert(withoutTrailingSpace(q.value(0).toString()), {q.value(1).toDouble(), q.value(2).toDouble()});
    }
    RunTransaction look;
    const CostCentresHeldScope costCentres;   // the loads read them once, not per employee
    // The employees' details (their earnings) are read for the whole company at once, not per
    // employee; the read goes with the look.
    db().setReadAhead(true);
    for (const AdgenEmployee& e : staff) {
        Person p;
        p.number = e.number;
        c.m1number = e.number;
        e51locatemaster();
        if (c.foundflag != QLatin1String("Y")) continue;
        p.pmethod = c.m1pmethod.trimmed();
        p.cost = withoutTrailingSpace(c.m1cost);   // keys in their stored form ("     1")
        p.ppt = c.m1ppt;
        p.days = c.m1days;
        d80minwage();
        p.rate = c.m1rate;
        const auto stored = paid.constFind(withoutTrailingSpace(e.number));
        if (stored != paid.cend()) {
            p.cashpd = stored->first;
            p.net = stored->second;
        }
        out.push_back(p);
    }
    look.rollback();
    return out;
}

bool taken(const DailyRunOptions& o, const Person& p)
{
    if (o.pmethod != QLatin1String("All") && p.pmethod != o.pmethod) return false;
    if (o.select == QLatin1String("Cash Paid")) return p.cashpd > 0;
    if (o.select == QLatin1String("Net")) return p.net > 0;
    return true;
}

struct DayRow {
    int day;
    QString cost, split;
    double qty;
};

// The daily rows the run values (the one day's only for the cost-centre report of a specific day),
// each employee's in day and cost-centre order, by his number without its trailing blanks: read
// for the whole company in one statement as the run begins. An employee's step writes his own
// rows only, so nothing the walk writes is read again.
QHash<QString, std::vector<DayRow>> dailyRows(const DailyRunOptions& o)
{
    const QString comp = ctx().c2comp;
    const bool oneDay = o.reportNo == 2 && o.specificDay;
    QHash<QString, std::vector<DayRow>> out;
    QSqlQuery q = db().exec(QStringLiteral("select D9NUMBER, D9DAY, D9COST, D9SPLIT, coalesce(D9QTY, 0) from QVDAYMAN where D9COMP = ?")
                                + (oneDay ? QStringLiteral(" and D9DAY = ?") : QString()) + QStringLiteral(" order by D9NUMBER, D9DAY, D9COST"),
                            oneDay ? QVariantList{comp, o.day} : QVariantList{comp});
    while (q.next())
        out[withoutTrailingSpace(q.value(0).toString())].push_back(
            {q.value(1).toInt(), withoutTrailingSpace(q.value(2).toString()), q.value(3).toString().trimmed(), q.value(4).toDouble()});
    return out;
}

// Values one employee's daily rows; true when he is marked. `total`: the value of his kept rows,
// or his standard cost.
bool valueEmployee(const DailyRunOptions& o, const Person& p, const std::vector<DayRow>& rows, const QHash<QString, Centre>& centres,
                   double& total)
{
    total = 0;
    const QString comp = ctx().c2comp;
    const bool oneDay = o.reportNo == 2 && o.specificDay;
    using Row = DayRow;
    bool valued = false;
    for (const Row& r : rows) {
        if (r.split == QLatin1String("N") || r.day < 1 || r.day > 31) {
            execKept(db(), QStringLiteral("delete from QVDAYMAN where D9COMP = ? and D9NUMBER = ? and D9DAY = ? and D9COST = ?"), {comp, p.number, r.day, r.cost});
            continue;
        }
        const auto c = centres.constFind(r.cost);
        const bool found = c != centres.constEnd();
        const double rate = found ? dailyRowRate(true, c->task, c->nosplit, c->taskQty, c->taskAmt, p.rate) : p.rate;
        const double amount = cents((long double)r.qty * rate);
        execKept(db(), QStringLiteral("update QVDAYMAN set D9AMT = ? where D9COMP = ? and D9NUMBER = ? and D9DAY = ? and D9COST = ?"),
                {amount, comp, p.number, r.day, r.cost});
        if (!oneDay) setDailyDay(r.day);
        total += amount;
        if (amount > 0) {
            valued = true;
            if (o.reportNo == 2 && r.qty > 0)
                execKept(db(), QStringLiteral("insert into QVDAYCOST (D8COMP, D8COST, D8NUMBER, D8DAY, D8QTY, D8AMT) values (?, ?, ?, ?, ?, ?)"),
                        {comp, r.cost, p.number, r.day, r.qty, amount});
        }
    }
    if (valued) return true;
    const double standard = cents((long double)p.days * p.rate);
    if (!(standard > 0)) return false;
    total = standard;
    if (o.reportNo == 2 && p.days > 0) {
        execKept(db(), QStringLiteral("insert into QVDAYCOST (D8COMP, D8COST, D8NUMBER, D8DAY, D8QTY, D8AMT) values (?, ?, ?, 1, ?, ?)"),
                {comp, p.cost, p.number, p.days, standard});
    } else {
        execKept(db(), QStringLiteral("update or insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9QTY, D9AMT, D9SPLIT) values (?, ?, 1, ?, ?, ?, 'N') "
                               "matching (D9COMP, D9NUMBER, D9DAY, D9COST)"),
                {comp, p.number, p.cost, p.days, standard});
    }
    return true;
}

// The daily rows of the pay masters that `condition` takes (binds after the company), by pay
// point, employee, day and cost centre.
std::unique_ptr<rep::MemoryRows> employeeRows(const QString& condition, const QVariantList& binds)
{
    auto rows = std::make_unique<rep::MemoryRows>(kDailyEmployeeFields);
    QSqlQuery q = db().exec(QStringLiteral("select p.P5PPT, pp.P1DESC, p.P5NUMBER, p.P5NAME, p.P5FIRSTNAME, m.M1IDNO, d.D9DAY, d.D9COST, k.C1DESC, "
                                           "d.D9QTY, d.D9AMT from QVPMASTER p "
                                           "join QVDAYMAN d on d.D9COMP = p.P5COMP and d.D9NUMBER = p.P5NUMBER "
                                           "left join QVMASTER m on m.M1COMP = p.P5COMP and m.M1NUMBER = p.P5NUMBER "
                                           "left join QVPPT pp on pp.P1COMP = p.P5COMP and pp.P1PPT = p.P5PPT "
                                           "left join QVCOST k on k.C1COMP = d.D9COMP and k.C1COST = d.D9COST "
                                           "where p.P5COMP = ? and ")
                                + condition + QStringLiteral(" order by p.P5PPT, p.P5NUMBER, d.D9DAY, d.D9COST"),
                            QVariantList{ctx().c2comp} + binds);
    QString lastNumber;
    bool first = true;
    while (q.next()) {
        QVariantList r;
        for (int i = 0; i < 6; ++i) r << q.value(i).toString().trimmed();
        r << q.value(6).toDouble() << q.value(7).toString().trimmed() << q.value(8).toString().trimmed() << q.value(9).toDouble()
          << q.value(10).toDouble();
        // Rows come by employee, told by his stored number ("9" and "    9" are two): his first
        // row counts him.
        const QString key = reportshared::numberKey(q.value(2));
        const bool starts = first || key != lastNumber;
        first = false;
        lastNumber = key;
        r << (starts ? 1 : 0) << key;
        rows->append(r);
    }
    return rows;
}

} // namespace

double dailyRowRate(bool found, const QString& task, const QString& nosplit, double taskQty, double taskAmt, double employeeRate)
{
    if (!found || task == QLatin1String("N") || nosplit == QLatin1String("F")) return employeeRate;
    return task == QLatin1String("Y") && taskQty > 0 ? double((long double)taskAmt / taskQty) : 0;
}

bool runDailyValuation(const DailyRunOptions& o, DailyRunResult& out, Progress* progress)
{
    Context& c = ctx();
    out = DailyRunResult{};
    try {
        const std::vector<Person> staff = people();
        QHash<QString, Centre> centres;
        QSqlQuery k = db().exec(QStringLiteral("select C1COST, C1TASK, C1NOSPLIT, coalesce(C1CBUDG, 0), coalesce(C1MBUDG, 0) from QVCOST "
                                               "where C1COMP = ? and C1COST <> 'zzzzzz'"),
                                {c.c2comp});
        while (k.next())
            centres.insert(withoutTrailingSpace(k.value(0).toString()),
                           {k.value(1).toString().trimmed(), k.value(2).toString().trimmed(), k.value(3).toDouble(), k.value(4).toDouble()});
        if (progress) progress->start(qint64(staff.size()), QStringLiteral("Please wait whilst the Table is being Created"));
        RunTransaction run;
        db().exec(QStringLiteral("update QVCOST set C1PRINT = 'N' where C1COMP = ?"), {c.c2comp});
        if (o.reportNo == 2) db().exec(QStringLiteral("delete from QVDAYCOST where D8COMP = ?"), {c.c2comp});
        // The pay-point results start from nothing; the run has no report number of the shared
        // totals, so it adds each marked employee's count and value only.
        c.reportno = 0;
        c.callmode = QStringLiteral("C");
        if (!e00readppts()) throw DbError(QStringLiteral("The pay points could not be loaded."));
        QStringList marked;
        const QHash<QString, std::vector<DayRow>> rows = dailyRows(o);
        const std::vector<DayRow> none;
        for (const Person& p : staff) {
            ++out.read;
            if (progress) {
                progress->setCaption(p.number);
                progress->breathe();
            }
            double total = 0;
            if (!taken(o, p)) continue;
            const auto own = rows.constFind(withoutTrailingSpace(p.number));
            if (!valueEmployee(o, p, own == rows.cend() ? none : *own, centres, total)) continue;
            ++out.marked;
            marked << p.number;
            c.c7ppt = p.ppt;
            c.willprint = QStringLiteral("Y");
            c.repcounted = QStringLiteral("N");
            c.repbtotal1 = total;
            c.repbtotal2 = 0;
            vars().repamt2 = 0;
            e03pptflag();
        }
        c.willprint = QStringLiteral("N");
        // Every pay master row of a marked employee is marked "Y", in whichever pay point it is, and
        // every other row of the company "N". The pay masters have no index by employee, and a list
        // of numbers in the statement is compared with every row of the company (a cost of rows
        // times numbers): the company's pay master keys are read once. The mark most rows take is
        // written by one statement for the company; the rows of the other mark are then written
        // by their key.
        QSet<QString> markedNumbers;
        for (const QString& n : marked) markedNumbers.insert(withoutTrailingSpace(n));
        std::vector<std::pair<QVariant, QVariant>> markedRows, otherRows;   // pay point, number, as stored
        {
            QSqlQuery keys = db().exec(QStringLiteral("select P5PPT, P5NUMBER from QVPMASTER where P5COMP = ?"), {c.c2comp});
            while (keys.next())
                (markedNumbers.contains(withoutTrailingSpace(keys.value(1).toString())) ? markedRows : otherRows)
                    .emplace_back(keys.value(0), keys.value(1));
        }
        const bool mostMarked = markedRows.size() > otherRows.size();
        if (mostMarked)
            db().exec(QStringLiteral("update QVPMASTER set P5FMEDAID = 'Y' where P5COMP = ? and (P5FMEDAID is null or P5FMEDAID <> 'Y')"), {c.c2comp});
        else
            n490resetfmedaid();
        for (const auto& [ppt, number] : mostMarked ? otherRows : markedRows)
            execKept(db(), mostMarked ? QStringLiteral("update QVPMASTER set P5FMEDAID = 'N' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?")
                                      : QStringLiteral("update QVPMASTER set P5FMEDAID = 'Y' where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
                     {c.c2comp, ppt, number});
        e04updateppt();
        if (o.reportNo == 1) db().exec(QStringLiteral("update QVPARAM set P7FLAG111 = 'Y' where P7COMP = ?"), {c.c2comp});
        run.commit();
    } catch (const DbError& e) {
        if (progress) progress->finish();
        dialogs().error(kDailyRunFailed + QLatin1Char('\n') + e.message());
        out = DailyRunResult{};
        return false;
    }
    if (progress) progress->finish();
    if (o.reportNo == 1) c.p7flag111 = QStringLiteral("Y");
    if (dm().qvdaymantbl.isActive()) dm().qvdaymantbl.refresh();
    if (dm().qvdaycosttbl.isActive()) dm().qvdaycosttbl.refresh();
    out.ran = true;
    return true;
}

bool convertDailyTable(DailyConvertResult& out, Progress* progress)
{
    const Context& c = ctx();
    out = DailyConvertResult{};
    try {
        AdgenRequest current;
        current.option = 13;   // current staff who are not absent
        const QList<AdgenEmployee> staff = adgenSelect(current);
        if (progress) progress->start(qint64(staff.size()), QStringLiteral("Convert Daily Table"));
        RunTransaction run;
        db().exec(QStringLiteral("delete from QVDAYMAN where D9COMP = ?"), {c.c2comp});
        for (const AdgenEmployee& e : staff) {
            if (progress) {
                progress->setCaption(e.number);
                progress->breathe();
            }
            QSqlQuery q = db().exec(QStringLiteral("select D2DAY, D2COST, D2QTY from QVDAILY where D2COMP = ? and D2NUMBER = ? and D2QTY > 0"),
                                    {c.c2comp, e.number});
            while (q.next()) {
                ++out.records;
                const QVariantList key{c.c2comp, e.number, q.value(0).toInt(), q.value(1).toString()};
                db().exec(QStringLiteral("delete from QVDAYMAN where D9COMP = ? and D9NUMBER = ? and D9DAY = ? and D9COST = ?"), key);
                db().exec(QStringLiteral("insert into QVDAYMAN (D9COMP, D9NUMBER, D9DAY, D9COST, D9QTY, D9SPLIT) values (?, ?, ?, ?, ?, 'Y')"),
                          key + QVariantList{q.value(2).toDouble()});
            }
        }
        run.commit();
    } catch (const DbError& e) {
        if (progress) progress->finish();
        dialogs().error(kDailyConvertFailed + QLatin1Char('\n') + e.message());
        out = DailyConvertResult{};
        return false;
    }
    if (progress) progress->finish();
    if (dm().qvdaymantbl.isActive()) dm().qvdaymantbl.refresh();
    out.ran = true;
    return true;
}

rep::Document dailyCostDocument(const DailyRunOptions& o, const QString& outputMode, const QString& fromCost, const QString& toCost,
                                const QString& runOn)
{
    Context& c = ctx();
    f48storeallows();
    DailyCostHeads h;
    h.company = c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed();
    h.payDate = c.c2paydate;
    h.runOn = runOn;
    h.byWeek = c.p7flag43 == QLatin1String("W");
    h.unitWord = h.byWeek ? QStringLiteral("Week ") : QStringLiteral("Day ");
    h.prefix = h.byWeek ? QStringLiteral("Weekly ") : QStringLiteral("Daily ");
    h.specificDay = o.specificDay;
    h.day = o.day;
    const int codes[4] = {c.p7acode1, c.p7acode2, c.p7acode3, c.p7acode4};
    for (int k = 0; k < 4; ++k) {
        const int code = codes[k];
        const bool known = code > 0 && code < int(c.allowtypes.size());
        h.allowanceColumns[size_t(k)] = known && c.allowtypes[size_t(code)] == QLatin1String("D");
        h.allowanceHeads[size_t(k)] = known ? c.allowdesc[size_t(code)].trimmed() : QString();
    }
    const bool sheet = outputMode == QLatin1String("E");
    std::unique_ptr<rep::MemoryRows> rows;
    rep::LayoutPtr lay;
    if (o.reportNo == 2) {
        rows = std::make_unique<rep::MemoryRows>(kDailyCostCentreFields);
        // The work table in its key's order (the whole key in the order, so the engine walks its
        // index and sorts nothing), each row with its cost centre's description and its employee's
        // details ("" and 0 when either is not on file). The cost centres and employees are read
        // once for the company and matched by key here: joined in the engine every row was two
        // keyed reads more (about three times the time of the plain reads together).
        QHash<QString, QString> centres;
        {
            QSqlQuery q = db().exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ?"), {c.c2comp});
            while (q.next()) centres.insert(withoutTrailingSpace(q.value(0).toString()), q.value(1).toString().trimmed());
        }
        struct Employee {
            QString name, first, idno;
            std::array<double, 4> amounts{};
        };
        QHash<QString, Employee> employees;
        {
            QSqlQuery q = db().exec(QStringLiteral("select M1NUMBER, M1NAME, M1FIRST, M1IDNO, M1AMOUNT1, M1AMOUNT2, M1AMOUNT3, M1AMOUNT4 "
                                                   "from QVMASTER where M1COMP = ?"),
                                    {c.c2comp});
            while (q.next()) {
                Employee e{q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed(), {}};
                for (int i = 0; i < 4; ++i) e.amounts[size_t(i)] = q.value(4 + i).toDouble();
                employees.insert(withoutTrailingSpace(q.value(0).toString()), e);
            }
        }
        const Employee nobody;
        QSqlQuery q = db().exec(QStringLiteral("select D8COST, D8NUMBER, D8DAY, D8QTY, D8AMT from QVDAYCOST "
                                               "where D8COMP = ? and D8COST >= ? and D8COST <= ? and D8COST <> 'zzzzzz' "
                                               "order by D8COMP, D8COST, D8NUMBER, D8DAY"),
                                {c.c2comp, fromCost, toCost});
        while (q.next()) {
            const QString cost = q.value(0).toString(), number = q.value(1).toString();
            const auto found = employees.constFind(withoutTrailingSpace(number));
            const Employee& e = found == employees.cend() ? nobody : *found;
            QVariantList r;
            r << cost.trimmed() << centres.value(withoutTrailingSpace(cost)) << number.trimmed() << e.name << e.first << e.idno;
            for (int i = 2; i < 5; ++i) r << q.value(i).toDouble();
            for (double a : e.amounts) r << a;
            rows->append(r);
        }
        lay = dailyCostCentreLayout(h, sheet);
    } else {
        // The pay points the run marked for printing only (a pay-master row left in a pay point
        // where the run found nobody does not print the employee a second time).
        rows = employeeRows(QStringLiteral("p.P5FMEDAID = 'Y' and coalesce(p.P5ABSENT, 'N') = 'N' and coalesce(p.P5COST, m.M1COST) >= ? "
                                           "and coalesce(p.P5COST, m.M1COST) <= ? and pp.P1PRINT = 'Y' and pp.P1PPT <> '999'"),
                            {fromCost, toCost});
        lay = dailyEmployeeLayout(h, sheet);
    }
    lay->rows = rows.get();
    rep::Document doc = rep::render(*lay, !sheet);
    lay->rows = nullptr;
    return doc;
}

rep::Document dailyEmployeeDocument(const QString& number, const QString& outputMode, const QString& runOn)
{
    const Context& c = ctx();
    DailyCostHeads h;
    h.company = c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed();
    h.payDate = c.c2paydate;
    h.runOn = runOn;
    h.byWeek = c.p7flag43 == QLatin1String("W");
    h.unitWord = h.byWeek ? QStringLiteral("Week ") : QStringLiteral("Day ");
    h.prefix = h.byWeek ? QStringLiteral("Weekly ") : QStringLiteral("Daily ");
    const bool sheet = outputMode == QLatin1String("E");
    std::unique_ptr<rep::MemoryRows> rows = employeeRows(QStringLiteral("p.P5NUMBER = ?"), {number});
    rep::LayoutPtr lay = dailyEmployeeLayout(h, sheet);
    lay->rows = rows.get();
    rep::Document doc = rep::render(*lay, !sheet);
    lay->rows = nullptr;
    return doc;
}

} // namespace qv
