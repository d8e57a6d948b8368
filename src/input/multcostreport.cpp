// The multiple cost centre report: the valuation and sharing of the split rows, then the layout.
#include "input/multcostreport.h"

#include "codes/allowcodes.h"
#include "codes/defaultrecords.h"
#include "common/amounts.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/dberror.h"
#include "db/keptstatement.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "input/inputhelpers.h"
#include "input/multcost.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/period/multcostlayouts.h"

#include <QSqlQuery>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::cents;

struct Walk {
    QString number;
    double rate = 0, overtimeBase = 0;
};

// The employee's other earnings and employer costs.
void employeeFigures(const QString& number, double& other, double& costs)
{
    const QString comp = ctx().c2comp;
    // One read for every employee, through the statement the connection keeps for it: his other
    // earnings, his money row's rounding and leave allowance, his leave rate and his employer costs
    // (0 for a row he does not have).
    QSqlQuery& q = readKept(db(), QStringLiteral(
        "select (select coalesce(sum(E2AMT), 0) from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW not in (1, 2, 63, 64, 65, 66, 67)), "
        "coalesce(m.M2ROUNDALL, 0), coalesce(m.M2LVEALLOW, 0), coalesce(r.M1LRATE, 0), "
        "coalesce(t.M3NECC, 0) + coalesce(t.M3PENSIONC, 0) + coalesce(t.M3NSSAC, 0) + coalesce(t.M3MEDAIDC, 0) + coalesce(t.M3FUNC, 0) "
        "+ coalesce(t.M3PENSION2C, 0) + coalesce(t.M3WCIFAMT, 0) + coalesce(t.M3MANDEV, 0) + coalesce(t.M3STDS, 0) "
        "from RDB$DATABASE "
        "left join QVMONEY m on m.M2COMP = ? and m.M2NUMBER = ? "
        "left join QVMASTER r on r.M1COMP = ? and r.M1NUMBER = ? "
        "left join QVMTD t on t.M3COMP = ? and t.M3NUMBER = ?"),
        {comp, number, comp, number, comp, number, comp, number});
    double lveallow = 0, lrate = 0, employer = 0;
    other = 0;
    if (q.next()) {
        other = q.value(0).toDouble();
        other += q.value(1).toDouble();
        lveallow = q.value(2).toDouble();
        lrate = q.value(3).toDouble();
        employer = q.value(4).toDouble();
    }
    q.finish();
    costs = cents((long double)lveallow * lrate);
    costs += employer;
    other = cents(other);
    costs = cents(costs);
}

double rowTime(const MultRow& r)
{
    double t = 0;
    for (double q : r.qty) t += q;
    return t;
}

// Values and shares one employee's rows; true when one of them is printed.
bool valueMultEmployee(const Walk& w, const MultColumns& cols, MultReportRun& out)
{
    const QString comp = ctx().c2comp;
    double other = 0, costs = 0;
    employeeFigures(w.number, other, costs);
    std::vector<MultRow> rows;
    for (const MultRow& r : multRows(w.number)) {
        if (rowTime(r) == 0)
            execKept(db(), QStringLiteral("delete from QVMCOST where C10COMP = ? and C10NUMBER = ? and C10COST = ?"), {comp, w.number, r.cost});
        else
            rows.push_back(r);
    }
    std::vector<double> weights;
    for (const MultRow& r : rows) weights.push_back(rowTime(r));
    const std::vector<double> sundry = multShares(weights, other), samt = multShares(weights, costs);
    bool printed = false;
    double printedSundry = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        MultRow& r = rows[i];
        r.amt = multValues(r.qty, cols, w.rate, w.overtimeBase);
        r.amt[0] = cents(r.amt[0]);
        bool print = r.qty[0] > 0 && r.amt[0] > 0;
        for (int k = 1; k < kMultColumns; ++k) print = print || r.qty[size_t(k)] > 0;
        QVariantList binds;
        for (double a : r.amt) binds << a;
        binds << sundry[i] << samt[i] << (print ? QStringLiteral("Y") : QStringLiteral("N")) << comp << w.number << r.cost;
        execKept(db(), QStringLiteral("update QVMCOST set C10AMT = ?, C10AMT1 = ?, C10AMT2 = ?, C10AMT3 = ?, C10AMT4 = ?, C10AMT5 = ?, C10AMT6 = ?, "
                                      "C10AMT7 = ?, C10SUNDRY = ?, C10SAMT = ?, C10PRINT = ? where C10COMP = ? and C10NUMBER = ? and C10COST = ?"),
                 binds);
        if (!print) continue;
        printed = true;
        printedSundry += sundry[i];
        execKept(db(), QStringLiteral("insert into QVCMASTER (E3COMP, E3COST, E3NUMBER) values (?, ?, ?)"), {comp, r.cost, w.number});
    }
    if (printedSundry == 0 && other > 0) out.noBreakdown << w.number;
    return printed;
}

} // namespace

std::vector<double> multShares(const std::vector<double>& weights, double amount)
{
    std::vector<double> out(weights.size(), 0.0);
    long double total = 0;
    for (double w : weights) total += w;
    if (!(total > 0)) return out;
    int last = -1;
    for (int i = 0; i < int(weights.size()); ++i)
        if (weights[size_t(i)] != 0) last = i;
    long double given = 0;
    for (int i = 0; i < int(weights.size()); ++i) {
        if (weights[size_t(i)] == 0) continue;
        out[size_t(i)] = i == last ? cents((long double)amount - given) : cents((long double)weights[size_t(i)] / total * amount);
        given += out[size_t(i)];
    }
    return out;
}

QString multCostFileName()
{
    h44filedate();
    return ctx().c2comp.trimmed() + QStringLiteral("  Current Split Costs  ") + vars().filedate.trimmed();
}

bool runMultCostReport(const MultReportOptions& o, const QString& outputMode, MultReportRun& out, Progress* progress)
{
    Context& c = ctx();
    out = MultReportRun{};
    std::vector<Walk> walk;
    MultColumns cols;
    try {
        // The employees are read afresh: what other stations wrote since is valued too.
        if (dm().qvmastertbl.isActive()) dm().qvmastertbl.refresh();
        f48storeallows();
        cols = multColumns();
        AdgenRequest current;
        current.option = 13;   // current staff who are not absent
        const QList<AdgenEmployee> staff = adgenSelect(current);
        if (progress) progress->start(staff.size() * 2, QStringLiteral("Multiple Cost Centre Report"));
        // The rates first: the rate routines look at each employee without keeping anything. One
        // look over all of them: rolled back once, the employee table is read once, not per employee.
        {
            RunTransaction look;
            const CostCentresHeldScope costCentres;   // the loads read them once, not per employee
            // The employees' details (their earnings) are read for the whole company at once, not per
            // employee; the read goes with the look.
            db().setReadAhead(true);
            for (const AdgenEmployee& e : staff) {
                const MultEmployee m = multEmployee(e.number);
                walk.push_back({e.number, m.rate, m.overtimeBase});
                if (progress) progress->breathe();
            }
            look.rollback();
        }
        RunTransaction run;
        db().exec(QStringLiteral("delete from QVCMASTER where E3COMP = ?"), {c.c2comp});
        for (const Walk& w : walk) {
            ++out.read;
            if (progress) {
                progress->setCaption(w.number);
                progress->breathe();
            }
            if (valueMultEmployee(w, cols, out)) ++out.printed;
        }
        run.commit();
    } catch (const DbError& e) {
        if (progress) progress->finish();
        dialogs().error(kMultReportFailed + QLatin1Char('\n') + e.message());
        out = MultReportRun{};
        return false;
    }
    if (progress) progress->finish();
    if (dm().qvmcosttbl.isActive()) dm().qvmcosttbl.refresh();
    for (const QString& n : out.noBreakdown)
        dialogs().message(QStringLiteral("There is no cost centre breakdown for Employee ") + n + QStringLiteral(" - Press enter to continue"));

    rep::MemoryRows rows(kMultCostFields);
    QSqlQuery q = db().exec(QStringLiteral("select k.E3COST, t.C1DESC, k.E3NUMBER, m.M1NAME, m.M1IDNO, s.C10HOURS, s.C10AMT, s.C10OTIME1, s.C10AMT1, "
                                           "s.C10OTIME2, s.C10AMT2, s.C10AMT3, s.C10SUNDRY, s.C10SAMT from QVCMASTER k "
                                           "join QVCOST t on t.C1COMP = k.E3COMP and t.C1COST = k.E3COST "
                                           "join QVMCOST s on s.C10COMP = k.E3COMP and s.C10NUMBER = k.E3NUMBER and s.C10COST = k.E3COST "
                                           "join QVMASTER m on m.M1COMP = k.E3COMP and m.M1NUMBER = k.E3NUMBER "
                                           "where k.E3COMP = ? and k.E3COST <> 'zzzzzz' and k.E3COST >= ? and k.E3COST <= ? and s.C10PRINT = 'Y' "
                                           "order by k.E3COST, k.E3NUMBER"),
                            {c.c2comp, o.fromCost, o.toCost});
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < 5; ++i) row << q.value(i).toString().trimmed();
        for (int i = 5; i < 14; ++i) row << q.value(i).toDouble();
        rows.append(row);
    }
    MultCostHeads h;
    h.company = c.c2comp.trimmed() + QLatin1Char(' ') + c.c2name.trimmed();
    h.payDate = c.c2paydate;
    h.period = QString::number(c.c2period);
    h.updates = QString::number(c.yearupdates);
    h.runOn = o.runOn;
    h.employeesPrinted = QString::number(out.printed) + QStringLiteral(" Employees printed");
    const bool sheet = outputMode == QLatin1String("E");
    rep::LayoutPtr lay = sheet ? multCostSheetLayout(h) : multCostAnalysisLayout(h);
    lay->rows = &rows;
    out.doc = rep::render(*lay, !sheet);
    lay->rows = nullptr;
    out.ran = true;
    return true;
}

} // namespace qv
