#include "payroll/records/payslipfields.h"

#include "common/runkind.h"
#include "common/context.h"
#include "common/text.h"
#include "common/paymethods.h"
#include "payroll/records/netpayment.h"
#include "common/worktables.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/earninglines.h"
#include "payroll/paygen/paygen.h"
#include "payroll/calc/netrounding.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipallow.h"
#include "payroll/records/payslipdedn.h"
#include "payroll/records/paysliplines.h"
#include "payroll/rules/runrows.h"

#include <QSqlQuery>
#include <QStringList>
#include <algorithm>

namespace qv {

namespace {

using payhelp::is;
using payhelp::db;

void refreshComponent(Table* t)
{
    if (t && t->isActive()) t->refresh();
}

// The code's short description, else the line's own (the first 12 characters of its long one).
QString shortText(const PayEmployee::EarnLine& l)
{
    const Context& c = ctx();
    const QString s = l.code > 0 && l.code < int(c.allowshort.size()) ? c.allowshort[size_t(l.code)].trimmed() : QString();
    return s.isEmpty() ? l.shortdesc : s.left(12);
}

} // namespace

namespace {

// The statement of one shape of an employee's payslip row (its table, update or insert, its columns
// in their order): a run writes a few shapes for thousands of employees, so each text is made once.
struct RowShape {
    QString table;
    bool update = false;
    std::vector<QString> columns;
    QString text;
};

QString rowShapeText(const QString& table, const QString& comp, const QString& number, const RowFields& fields, bool update)
{
    static std::vector<RowShape> shapes;
    for (const RowShape& s : shapes) {
        if (s.update != update || s.columns.size() != fields.size() || s.table != table)
            continue;
        bool same = true;
        for (size_t i = 0; i < fields.size() && same; ++i)
            same = s.columns[i] == fields[i].first;
        if (same)
            return s.text;
    }
    RowShape shape;
    shape.table = table;
    shape.update = update;
    shape.columns.reserve(fields.size());
    for (const auto& f : fields)
        shape.columns.push_back(f.first);
    if (update) {
        QStringList sets;
        for (const auto& f : fields)
            sets << f.first + QStringLiteral(" = ?");
        shape.text = QStringLiteral("update %1 set %2 where %3 = ? and %4 = ?").arg(table, sets.join(QStringLiteral(", ")), comp, number);
    } else {
        QStringList names{comp, number}, marks{QStringLiteral("?"), QStringLiteral("?")};
        for (const auto& f : fields) {
            names << f.first;
            marks << QStringLiteral("?");
        }
        shape.text = QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), marks.join(','));
    }
    if (shapes.size() >= 64)
        shapes.clear();
    shapes.push_back(std::move(shape));
    return shapes.back().text;
}

} // namespace

void writeemployeerow(const QString& table, const QString& prefix, const RowFields& fields, Table* component)
{
    const Context& c = ctx();
    const QString comp = prefix + QStringLiteral("COMP"), number = prefix + QStringLiteral("NUMBER");
    if (component && component->isActive() && (component->state() == TableState::Edit || component->state() == TableState::Insert))
        component->cancel();
    // A full run emptied the table as it started: the employee's row is there only once written.
    bool present = !knownAbsent(table, c.m1number);
    // The row this run inserted for him a step before and still holds back (seen by no statement
    // since) is written whole in one insert, its values joined by these, instead of being sent,
    // counted and updated.
    RowFields joined;
    const RowFields* write = &fields;
    QStringList heldColumns;
    QVariantList heldValues;
    if (present && db().takeHeldInsert(table, {comp, number}, {c.c2comp, c.m1number}, heldColumns, heldValues)) {
        present = false;
        joined = fields;
        for (qsizetype k = 0; k < heldColumns.size(); ++k) {
            const QString& column = heldColumns[k];
            if (column.compare(comp, Qt::CaseInsensitive) == 0 || column.compare(number, Qt::CaseInsensitive) == 0)
                continue;
            const bool set = std::any_of(fields.begin(), fields.end(),
                                         [&column](const auto& f) { return f.first.compare(column, Qt::CaseInsensitive) == 0; });
            if (!set)
                joined.emplace_back(column, heldValues[k]);
        }
        write = &joined;
    } else if (present) {
        present = db().scalar(QStringLiteral("select count(*) from %1 where %2 = ? and %3 = ?").arg(table, comp, number),
                              {c.c2comp, c.m1number}).toLongLong() > 0;
    }
    noteWritten(table, c.m1number);
    const QString text = rowShapeText(table, comp, number, *write, present);
    QSqlQuery& q = db().prepared(text);
    int at = 0;
    if (!present) {
        q.bindValue(at++, c.c2comp);
        q.bindValue(at++, c.m1number);
    }
    for (const auto& f : *write)
        q.bindValue(at++, f.second);
    if (present) {
        q.bindValue(at++, c.c2comp);
        q.bindValue(at++, c.m1number);
    }
    if (!q.exec())
        throw queryError(q, text);
    q.finish();
    refreshComponent(component);
}

void clearemployeepayslips()
{
    const Context& c = ctx();
    Tqvdtm& d = dm();
    static const char* const kTables[][2] = {
        {"QVPAYALLOW", "P3"}, {"QVPAYDEDN", "P4"}, {"QVPAYLINE", "P7"}, {"QVTMASTER", "T6"}};
    for (const auto& t : kTables)
        db().exec(QStringLiteral("delete from %1 where %2COMP = ? and %2NUMBER = ?").arg(QLatin1String(t[0]), QLatin1String(t[1])),
                  {c.c2comp, c.m1number});
    for (Table* t : {&d.qvpayallowtbl, &d.qvpaydedntbl, &d.qvpaylinetbl, &d.qvtmastertbl})
        refreshComponent(t);
}

PayReceiver payreceiver()
{
    const Context& c = ctx();
    PayReceiver out;
    const QString who = c.m1masterman.trimmed();
    if (who.isEmpty() || who == QLatin1String("99999")) return out;
    // The receiver by his number as stored (right-justified: "    1" is not "1").
    QSqlQuery q = db().exec(QStringLiteral("select M1BANK, M1BRANCH, M1NAME, M1FIRST from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                            {c.c2comp, withoutTrailingSpace(c.m1masterman)});
    out.found = true;
    out.account = c.m1masteracnt.trimmed();
    if (q.next()) {
        out.bank = q.value(0).toInt();
        out.branch = q.value(1).toInt();
        out.fullname = (q.value(3).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()).trimmed();
    }
    return out;
}

QString returnfromleavetext(const QString& leaveflag)
{
    const QString f = leaveflag.trimmed();
    if (f.isEmpty() || f == QLatin1String("H")) return QString();
    QString kind = QStringLiteral("Normal");
    if (f == QLatin1String("M"))
        kind = QStringLiteral("Maternity");
    else if (f == QLatin1String("U"))
        kind = QStringLiteral("Study");
    else if (f == QLatin1String("F"))
        kind = QStringLiteral("Funeral");
    else if (f == QLatin1String("S"))
        kind = QStringLiteral("Special");
    else if (f == QLatin1String("I"))
        kind = QStringLiteral("Sick");
    return QStringLiteral("On ") + kind + QStringLiteral(" Leave Until ");
}

void makelinedescriptions()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const bool ordinary = isOrdinaryRun(c.c2f6);
    const bool sw = ordinary && c.c2pdaysleft >= 1 && (is(c.p7flag62, "Y") || c.bothmode);
    for (int n = 1; n <= 20; ++n) {
        const PayEmployee::EarnLine& l = e.earnlines[size_t(n)];
        QString text;
        if (!sw || n > 1 || e.totshortamt == 0) {
            const QString shortdesc = shortText(l);
            if (l.code == 101)
                text = kRoundUp;
            else if (l.code == 102)
                text = kRoundDown;
            else if (is(l.type, "B") && !shortdesc.trimmed().isEmpty() && is(c.p7flag55, "Y"))
                text = shortdesc.trimmed() + kBenefitSuffix;
            else if (l.quantity == 0 || (!is(l.type, "T") && !is(l.type, "C")))
                text = l.desc;
            else
                text = l.desc.left(16);
        } else {
            text = l.desc;
        }
        e.printdesc[size_t(n)] = text.left(20);
    }
}

void makepayment()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (!paygen().fullrun) clearemployeepayslips();
    c.q1flag33 = QStringLiteral("Y");
    if (is(c.callmode, "C")) makelinedescriptions();

    {
        // "Paid By" names the method the net is paid by: an employee without an account is paid
        // in cash, whatever his stored method says.
        const QString stored = c.m1pmethod;
        c.m1pmethod = settledpmethod();
        n93pmethod();
        c.m1pmethod = stored;
    }
    e.zwgpaytext = c.pmethoddesc.left(8);
    e.usdpaytext.clear();
    if ((is(c.m1nstpmethod, "B") || is(c.m1nstpmethod, "Z")) && (c.bothmode || c.pcentmode)) {
        const QString own = c.m1pmethod;
        const QString owndesc = c.pmethoddesc;
        c.m1pmethod = c.m1nstpmethod;
        n93pmethod();
        e.usdpaytext = c.pmethoddesc.left(8);
        c.m1pmethod = own;
        c.pmethoddesc = owndesc;
    }

    const QString kind = linesregs().payslipkind;
    if (is(kind, "T") || is(kind, "B") || is(kind, "M") || is(c.callmode, "P")) writepayallow();
}

void makepayslip()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    LinesRegisters& r = linesregs();
    PayGen& g = paygen();

    linelimits();
    e.zwgsundryallow = e.usdsundryallow = e.extraoverflow = 0;
    r.dednoverflow = 0;

    const bool fds = !c.c3finalfds.isEmpty() && !is(c.c3finalfds, "N");
    if (runroundsnet() && !fds && hasperiodpay() && !is(e.zwgforusd, "N") && e.roundallow != 0) {
        bool placed = false;
        for (int n = 1; n <= 6 && !placed; ++n) {
            PayEmployee::EarnLine& l = e.earnlines[size_t(n)];
            if (l.amount != 0 || l.usd != 0) continue;
            l.amount = e.roundallow;
            l.desc = l.shortdesc = kRoundAllow;
            e.printdesc[size_t(n)] = kRoundAllow;
            placed = true;
        }
        if (!placed) e.zwgsundryallow += e.roundallow;
    }

    buildstatlines();

    const QString kind = r.payslipkind;
    if (is(kind, "T")) {
        // The two-column form carries the lines past the tenth for a twenty-allowance payslip
        // whose allowance record holds ten; one that walked all twenty holds them already, and
        // their copy here would print each of them a second time (and lines 16 to 20 among the
        // deductions).
        if (payallowWalk() < 20) writepaylinewide();
    } else if (is(kind, "Y") || is(kind, "M") || is(kind, "N")) {
        writepayline();
    } else if (is(kind, "B") && (is(c.p7flag68, "Y") || is(c.p7flag68, "M") || is(c.p7flag68, "N"))) {
        // The mini, small and analysis layouts print the condensed lines of every employee they
        // select, the bordered kind among them (an employee with a US$ salary beside his local
        // pay): without them his payslip would show his gross and net and none of its lines.
        writepayline();
    }

    if (!is(kind, "T") && !is(kind, "Y") && !is(kind, "M") && !is(g.usdslip, "Y")) return;
    // The twenty-allowance payslip prints the employees of its list alone, in whatever currency the
    // company pays: an employee of that kind left off it would get no payslip at all.
    if (c.usdmode || c.bothmode || c.pcentmode || (is(c.p7flag52, "Y") && is(c.p7flag122, "E") && g.fullrun) || is(kind, "T")) {
        // The payslip list carries his payslip kind: the twenty-allowance layout prints the kind "T".
        worklistvars().psliptype = kind;
        f201createtmaster();
    }
}

} // namespace qv
