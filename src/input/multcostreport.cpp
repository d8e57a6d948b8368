// The multiple cost centre report: the valuation and sharing of the split rows, then the layout.
#include "input/multcostreport.h"

#include "codes/allowcodes.h"
#include "codes/defaultrecords.h"
#include "common/amounts.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/keptstatement.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "input/inputhelpers.h"
#include "input/multcost.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/period/multcostlayouts.h"

#include <QHash>
#include <QSqlQuery>

#include <array>
#include <functional>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::cents;

struct Walk {
    QString number;
    double rate = 0, overtimeBase = 0;
};

// An employee's other earnings and employer costs.
struct Figures {
    double other = 0, costs = 0;
};

// Every employee's other earnings (his current earnings other than the overtime codes, plus his
// money row's rounding) and employer costs (his leave allowance at his leave rate, and his
// employer contributions of the month), by his number without its trailing blanks. Read for the
// whole company in one statement a table instead of one per employee; a row he does not have
// counts 0.
QHash<QString, Figures> companyFigures()
{
    const QString comp = ctx().c2comp;
    struct Parts {
        double earnings = 0, rounding = 0, lveallow = 0, lrate = 0, employer = 0;
    };
    QHash<QString, Parts> parts;
    const auto read = [&](const QString& sql, const std::function<void(Parts&, const QSqlQuery&)>& take) {
        QSqlQuery q = db().exec(sql, {comp});
        while (q.next()) take(parts[withoutTrailingSpace(q.value(0).toString())], q);
    };
    read(QStringLiteral("select E2NUMBER, coalesce(sum(E2AMT), 0) from QVEARN where E2COMP = ? and E2ALLOW not in (1, 2, 63, 64, 65, 66, 67) "
                        "group by E2NUMBER"),
         [](Parts& p, const QSqlQuery& q) { p.earnings = q.value(1).toDouble(); });
    read(QStringLiteral("select M2NUMBER, coalesce(M2ROUNDALL, 0), coalesce(M2LVEALLOW, 0) from QVMONEY where M2COMP = ?"),
         [](Parts& p, const QSqlQuery& q) {
             p.rounding = q.value(1).toDouble();
             p.lveallow = q.value(2).toDouble();
         });
    read(QStringLiteral("select M1NUMBER, coalesce(M1LRATE, 0) from QVMASTER where M1COMP = ?"),
         [](Parts& p, const QSqlQuery& q) { p.lrate = q.value(1).toDouble(); });
    read(QStringLiteral("select M3NUMBER, coalesce(M3NECC, 0) + coalesce(M3PENSIONC, 0) + coalesce(M3NSSAC, 0) + coalesce(M3MEDAIDC, 0) "
                        "+ coalesce(M3FUNC, 0) + coalesce(M3PENSION2C, 0) + coalesce(M3WCIFAMT, 0) + coalesce(M3MANDEV, 0) "
                        "+ coalesce(M3STDS, 0) from QVMTD where M3COMP = ?"),
         [](Parts& p, const QSqlQuery& q) { p.employer = q.value(1).toDouble(); });
    QHash<QString, Figures> out;
    out.reserve(parts.size());
    for (auto it = parts.cbegin(); it != parts.cend(); ++it) {
        const Parts& p = it.value();
        Figures f;
        f.other = p.earnings;
        f.other += p.rounding;
        f.costs = cents((long double)p.lveallow * p.lrate);
        f.costs += p.employer;
        f.other = cents(f.other);
        f.costs = cents(f.costs);
        out.insert(it.key(), f);
    }
    return out;
}

double rowTime(const MultRow& r)
{
    double t = 0;
    for (double q : r.qty) t += q;
    return t;
}

// Values and shares one employee's rows; true when one of them is printed.
bool valueMultEmployee(const Walk& w, const Figures& figures, const std::vector<MultRow>& stored, const MultColumns& cols, MultReportRun& out)
{
    const QString comp = ctx().c2comp;
    const double other = figures.other, costs = figures.costs;
    std::vector<MultRow> rows;
    for (const MultRow& r : stored) {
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

// The layout's rows: the work list in its key's order (cost centre, employee) over the cost
// centres of the range, each row with its cost centre's description, its printed split row's
// figures and its employee's name and ID number; a row any of those is missing for is left out.
// The cost centres, split rows and employees are each read once for the company and matched by
// their keys here: joined in the engine, every row of the list was four keyed reads (about three
// times the time of these plain reads together).
void multLayoutRows(const MultReportOptions& o, rep::MemoryRows& rows)
{
    const QString comp = ctx().c2comp;
    QHash<QString, QString> centres;
    {
        QSqlQuery q = db().exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ?"), {comp});
        while (q.next()) centres.insert(withoutTrailingSpace(q.value(0).toString()), q.value(1).toString().trimmed());
    }
    struct Person {
        QString name, idno;
    };
    QHash<QString, Person> people;
    {
        QSqlQuery q = db().exec(QStringLiteral("select M1NUMBER, M1NAME, M1IDNO from QVMASTER where M1COMP = ?"), {comp});
        while (q.next()) people.insert(withoutTrailingSpace(q.value(0).toString()), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    }
    constexpr int kFigures = 9;   // hours, amount, overtime 1 and its amount, overtime 2 and its amount, amount 3, sundry, share
    const auto splitKey = [](const QString& number, const QString& cost) { return number + QChar(0) + cost; };
    QHash<QString, std::array<double, kFigures>> split;
    {
        QSqlQuery q = db().exec(QStringLiteral("select C10NUMBER, C10COST, C10HOURS, C10AMT, C10OTIME1, C10AMT1, C10OTIME2, C10AMT2, C10AMT3, "
                                               "C10SUNDRY, C10SAMT from QVMCOST where C10COMP = ? and C10PRINT = 'Y'"),
                                {comp});
        while (q.next()) {
            std::array<double, kFigures> f{};
            for (int i = 0; i < kFigures; ++i) f[size_t(i)] = q.value(2 + i).toDouble();
            split.insert(splitKey(withoutTrailingSpace(q.value(0).toString()), withoutTrailingSpace(q.value(1).toString())), f);
        }
    }
    // The whole key in the order: the engine walks the list by its index and sorts nothing.
    QSqlQuery q = db().exec(QStringLiteral("select E3COST, E3NUMBER from QVCMASTER where E3COMP = ? and E3COST <> 'zzzzzz' and E3COST >= ? "
                                           "and E3COST <= ? order by E3COMP, E3COST, E3NUMBER"),
                            {comp, o.fromCost, o.toCost});
    while (q.next()) {
        const QString cost = withoutTrailingSpace(q.value(0).toString()), number = withoutTrailingSpace(q.value(1).toString());
        const auto centre = centres.constFind(cost);
        const auto person = people.constFind(number);
        const auto figures = split.constFind(splitKey(number, cost));
        if (centre == centres.cend() || person == people.cend() || figures == split.cend()) continue;
        QVariantList row;
        row << cost.trimmed() << *centre << number.trimmed() << person->name << person->idno;
        for (double f : *figures) row << f;
        rows.append(row);
    }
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
        // Each employee's split rows and figures as the run begins; his step writes his own rows
        // only, so what the walk has written is never read again.
        const QHash<QString, std::vector<MultRow>> splitRows = multRowsByEmployee();
        const QHash<QString, Figures> figures = companyFigures();
        const std::vector<MultRow> none;
        for (const Walk& w : walk) {
            ++out.read;
            if (progress) {
                progress->setCaption(w.number);
                progress->breathe();
            }
            const QString key = withoutTrailingSpace(w.number);
            const auto rowsOf = splitRows.constFind(key);
            if (valueMultEmployee(w, figures.value(key), rowsOf == splitRows.cend() ? none : *rowsOf, cols, out)) ++out.printed;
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
    multLayoutRows(o, rows);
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
