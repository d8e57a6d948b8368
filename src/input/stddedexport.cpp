// The standard deductions export: work rows, then the layout of the output chosen.
#include "input/stddedexport.h"

#include "common/amounts.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/runkind.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "common/texthelpers.h"
#include "db/dberror.h"
#include "db/filteredselect.h"
#include "common/filters.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>

namespace qv {

// Turns one standard deduction kind into a printable or sheet document in stages. gatherListed
// reads staff and figures and keeps the employees with something to show, then runStdDednExport
// replaces the company's work rows with that list in one transaction. The document is built from
// those rows read back, joined to the pay point descriptions. The table of kinds drives the whole
// run: its expressions become part of the SQL, and a kind's position in it is the number the
// options and the file name use. Company and currency mode come from the shared context, which
// must be set beforehand.
const std::vector<StdDednKind>& stdDednKinds()
{
    // These strings are pasted into SQL as text, not bound, so they must stay fixed expressions.
    // An empty company expression selects a literal 0, and an empty month-to-date employee
    // expression makes gatherListed list nobody. Inserting a kind in the middle shifts the
    // positions that callers pass.
    static const std::vector<StdDednKind> kinds = {
        {"Funeral", 86, "M3FUNE", "M3FUNC", "T1FUNE", "T1FUNC"},
        {"2ndPension", 88, "M3PENSION2E", "M3PENSION2C", "T1PENSION2E", "T1PENSION2C"},
        {"Pension", 90, "M3PENSIONE", "M3PENSIONC", "T1PENSIONE", "T1PENSIONC"},
        {"NSSA", 91, "M3NSSAE", "M3NSSAC", "T1NSSAE", "T1NSSAC"},
        {"NEC", 92, "M3NECE", "M3NECC", "T1NECE", "T1NECC"},
        {"MedicalAid", 93, "coalesce(M3MEDAIDE, 0) + coalesce(M3MEDAIDDEP, 0)", "M3MEDAIDC",
         "coalesce(T1MEDAIDE, 0) + coalesce(T1MEDAIDDEP, 0)", "T1MEDAIDC",
         "coalesce(M3NSTMEDAIDE, 0) + coalesce(M3UMEDAIDDEP, 0)", "M3NSTMEDAIDC",
         "coalesce(T1NSTMEDAIDE, 0) + coalesce(T1UMEDAIDDEP, 0)", "T1NSTMEDAIDC"},
        {"Union", 94, "M3UNION", "", "T1UNION", ""},
        {"Savings", 95, "M3SAVINGS", "", "T1SAVINGS", ""},
        {"ShortTime", 96, "M3STIME", "", "T1STIME", ""},
        {"PAYE", 100, "", "", "", ""},
    };
    return kinds;
}

QString stdDednFileName(int kind, QChar mode)
{
    // The name below ends in the shared vars().filedate, so this call has to come before it is
    // read.
    h44filedate();
    const auto& kinds = stdDednKinds();
    // A position outside the table gives an empty name instead of reading past its end. Company
    // "AB", mode C and position 2 give "AB C Pension" with the date stamp joined on directly,
    // without a space.
    const QString name = kind >= 0 && kind < int(kinds.size()) ? kinds[size_t(kind)].name : QString();
    return ctx().c2comp.trimmed() + QLatin1Char(' ') + mode + QLatin1Char(' ') + name + vars().filedate;
}

QString stdDednCaption(QChar mode)
{
    return QStringLiteral("CSV files for Reimport") + (mode == QLatin1Char('P') ? QStringLiteral(" Year to Date") : QStringLiteral(" Current Period"));
}

namespace {

struct Listed {
    QString ppt, number, name, first;
    double amt2 = 0, amt3 = 0;
};

// The employees of the period, absent ones left out, as the master file's filter gives them.
QString currentEmployeesFilter()
{
    // e28filtercurrentmaster takes its choices from the shared context, so absentmode is switched
    // for the call, and both saved values are put back for whatever reads them next.
    Context& c = ctx();
    const QString scope = c.staffscope, absent = c.absentmode;
    c.absentmode = QStringLiteral("N");
    e28filtercurrentmaster();
    c.staffscope = scope;
    c.absentmode = absent;
    Table& t = dm().qvmastertbl;
    // The text has to be copied out before applyFilter empties the shared table's filter.
    const QString filter = t.filtered() ? t.filter() : QString();
    applyFilter(&t, QString());
    return filter;
}

// SQL's sum gives NULL when it meets no non-null value; the coalesce turns that into 0.
QString sumExpr(const QString& expr) { return expr.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce(sum(") + expr + QStringLiteral("), 0)"); }

// A share's terms over one record: the kind's own, with its US$ terms when `usdOnly` (a period
// paid in US$ only, where they are the company's currency too).
QString shareExpr(const QString& own, const QString& usd, const QString& usdOnly)
{
    // Each part gets its own coalesce because NULL plus a number is NULL in SQL. With no own
    // amount and a US$ amount of 12 in a US$-only period, the result is 12 and not NULL.
    const QString base = own.isEmpty() ? QStringLiteral("0") : QStringLiteral("coalesce(") + own + QStringLiteral(", 0)");
    if (usd.isEmpty()) return base;
    return base + QStringLiteral(" + (case when ") + usdOnly + QStringLiteral(" then coalesce(") + usd + QStringLiteral(", 0) else 0 end)");
}

std::vector<Listed> gatherListed(const StdDednExportOptions& o, const StdDednKind& kind, Progress* progress)
{
    std::vector<Listed> out;
    // This month-to-date expression decides for both modes, so a kind without it is not looked up
    // in the history either.
    if (kind.mtdEmployee.isEmpty()) return out;   // PAYE: no rows
    Context& c = ctx();
    Database& db = dm().ibquorin;
    const bool medical = kind.name == QLatin1String("MedicalAid");
    // Values are bound by position, so each condition added below must append its values in the
    // order of its question marks.
    QString condition = QStringLiteral("M1COMP = ?");
    QVariantList binds{c.c2comp};
    if (!o.fromPpt.isEmpty() || !o.toPpt.isEmpty()) {
        condition += QStringLiteral(" and M1PPT >= ? and M1PPT <= ?");
        binds << o.fromPpt << o.toPpt;
    }
    // The one council field holds either a society or a council code; the kind decides which
    // master column it is compared with.
    if (o.specific) {
        condition += medical ? QStringLiteral(" and M1MEDAID = ?") : QStringLiteral(" and M1NEC = ?");
        binds << o.council;
    }
    QSqlQuery m = selectFiltered(db, QStringLiteral("QVMASTER"), QStringLiteral("M1NUMBER, M1PPT, M1NAME, M1FIRST"), condition, binds,
                                 currentEmployeesFilter(), QStringLiteral("M1NUMBER"));
    std::vector<Listed> staff;
    while (m.next()) {
        Listed l;
        // Cut to five characters exactly as the keys of the figures are, otherwise the look-up by
        // number would miss.
        l.number = m.value(0).toString().left(5);
        l.ppt = m.value(1).toString().left(3);
        l.name = m.value(2).toString().trimmed();
        l.first = m.value(3).toString().trimmed().left(20);
        if (l.first.isEmpty()) l.first = l.name;
        staff.push_back(l);
    }
    // One statement for the figures of every employee.
    QHash<QString, std::pair<double, double>> figures;
    // A history row's period was paid in US$ only when its company-total row says so; the current
    // period by the company's currency mode.
    const QString usdPeriod = QStringLiteral("coalesce((select first 1 C7USENOSTRA from QVCOTOTS where C7COMP = T1COMP and C7PPT = '999' "
                                             "and C7TAXYEAR = T1YEAR and C7PERIOD = T1PERIOD), '') = 'A'");
    // The mode is the same for the whole company, so a constant condition is enough here, and
    // shareExpr can serve both tables.
    const QString usdNow = texthelpers::is(c.p7flag122, "A") ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
    // The history is grouped by employee, so any period range yields one row each: periods 3 to 5
    // with 10, 10 and 12 give 32. Neither statement applies the employee filter; figures of people
    // outside the staff list are simply never looked up.
    QSqlQuery f = o.mode == QLatin1Char('P')
                      ? db.exec(QStringLiteral("select T1NUMBER, ") + sumExpr(shareExpr(kind.tranEmployee, kind.usdTranEmployee, usdPeriod))
                                    + QStringLiteral(", ")
                                    + (kind.tranCompany.isEmpty() ? QStringLiteral("0") : sumExpr(shareExpr(kind.tranCompany, kind.usdTranCompany, usdPeriod)))
                                    + QStringLiteral(" from QVTRAN where T1COMP = ? and T1YEAR = ? and T1PERIOD >= ? and T1PERIOD <= ? group by T1NUMBER"),
                                {c.c2comp, o.year, o.fromPeriod, o.toPeriod})
                      : db.exec(QStringLiteral("select M3NUMBER, ") + shareExpr(kind.mtdEmployee, kind.usdMtdEmployee, usdNow) + QStringLiteral(", ")
                                    + (kind.mtdCompany.isEmpty() ? QStringLiteral("0") : shareExpr(kind.mtdCompany, kind.usdMtdCompany, usdNow))
                                    + QStringLiteral(" from QVMTD where M3COMP = ?"),
                                {c.c2comp});
    // Rounding through b10cents happens once, after SQL has added the terms, so the zero test
    // below judges the same value that is stored.
    while (f.next())
        figures.insert(f.value(0).toString().left(5), {double(b10cents(f.value(1).toDouble())), double(b10cents(f.value(2).toDouble()))});
    if (progress) progress->start(qint64(staff.size()), QStringLiteral("Employees to Print"));
    for (Listed& l : staff) {
        if (progress) progress->step();
        const auto it = figures.constFind(l.number);
        // An employee with no figures row is dropped without a message.
        if (it == figures.constEnd()) continue;
        l.amt2 = it->first;
        l.amt3 = kind.mtdCompany.isEmpty() ? 0 : it->second;
        // Each share is tested by itself, not their sum: 0 with a company share of 12.50 is
        // listed, and so are 5 and -5.
        if (l.amt2 == 0 && l.amt3 == 0) continue;
        out.push_back(l);
    }
    return out;
}

} // namespace

// When this returns false, out.ran tells the cases apart. If it is true, the old work rows are
// gone and nobody qualified; if it is false, the work rows were not replaced.
bool runStdDednExport(const StdDednExportOptions& o, const QString& outputMode, StdDednExportRun& out, Progress* progress)
{
    Context& c = ctx();
    out = {};
    if (!isOrdinaryRun(c.c2f6)) {
        dialogs().message(kNoStdDednSeparateRun);
        return false;
    }
    const auto& kinds = stdDednKinds();
    if (o.kind < 0 || o.kind >= int(kinds.size())) return false;
    const StdDednKind& kind = kinds[size_t(o.kind)];
    std::vector<Listed> listed;
    try {
        // Gathering comes before the transaction opens, so the transaction spans only the delete
        // and the inserts, while the catch below still covers a failed read.
        listed = gatherListed(o, kind, progress);
        RunTransaction run;
        Database& db = dm().ibquorin;
        // Runs for an empty list too, so rows of an earlier run cannot remain and pass for this
        // one's.
        db.exec(QStringLiteral("delete from QVASTD where A7COMP = ?"), {c.c2comp});
        for (const Listed& l : listed)
            db.exec(QStringLiteral("insert into QVASTD (A7COMP, A7PPT, A7NUMBER, A7NAME, A7FIRST, A7AMT1, A7AMT2, A7AMT3, A7AMT4) "
                                   "values (?, ?, ?, ?, ?, 0, ?, ?, 0)"),
                    {c.c2comp, l.ppt, l.number, l.name.left(30), l.first, l.amt2, l.amt3});
        run.commit();
    } catch (const DbError& e) {
        // This path returns before the finish call further down, so it closes the progress itself,
        // ahead of the message.
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The standard deductions could not be listed; nothing was changed: ") + e.message());
        return false;
    }
    if (progress) progress->finish();
    out.ran = true;
    out.listed = int(listed.size());
    if (listed.empty()) {
        dialogs().message(kNoRecordsToPrint);
        return false;
    }
    // The stored work rows, pay point by pay point, employees by number.
    rep::MemoryRows rows(kStdDednFields);
    // The left join keeps employees whose pay point has no description record; the description is
    // then empty. The rows went in by employee number, so the order clause is what groups them by
    // pay point. The columns must follow the order of kStdDednFields.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select A7PPT, P1DESC, A7NUMBER, A7NAME, A7FIRST, A7AMT2, A7AMT3 from QVASTD "
                                                    "left join QVPPT on P1COMP = A7COMP and P1PPT = A7PPT where A7COMP = ? "
                                                    "order by A7PPT, A7NUMBER"),
                                     {c.c2comp});
    while (q.next())
        rows.append({q.value(0).toString().left(3), q.value(1).toString().trimmed(), q.value(2).toString().left(5), q.value(3).toString(),
                     q.value(4).toString(), q.value(5).toDouble(), q.value(6).toDouble()});
    StdDednHeads h = o.heads;
    h.company = c.c2comp.trimmed() + QStringLiteral("  ") + c.c2name.trimmed();
    h.title = kStdDednTitle + kind.name;
    if (o.specific)
        h.society = (kind.name == QLatin1String("MedicalAid") ? QStringLiteral("M/Aid ") : QStringLiteral("NEC ")) + o.councilName.trimmed();
    // Only "E" takes the sheet layout; every other mode gets the print layout.
    rep::LayoutPtr layout = outputMode == QLatin1String("E") ? stdDednSheetLayout(h) : stdDednPrintLayout(h);
    // The layout holds only the address of this local object, so rows must stay alive until render
    // has returned.
    layout->rows = &rows;
    out.doc = rep::render(*layout, outputMode != QLatin1String("E"));
    return true;
}

} // namespace qv
