// Removal of an employee and the archiving of an employee's old transactions.
#include "employees/employeeremoval.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeehelpers.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QVariant>
#include <functional>
#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
// Rows of tax years above this one are archived whatever the viewed year.
constexpr int kLastRealYear = 2100;

using employeehelpers::is;

Database& db() { return dm().ibquorin; }

using employeehelpers::cancelPending;

// The components over the tables a routine changed by statement: pending edits dropped before, the
// rows re-read after, so a screen sees what the run left.
void settle(std::initializer_list<Table*> tables)
{
    // Runs before a RunTransaction starts. Each pointer is dereferenced, so the list must hold no
    // null.
    for (Table* t : tables)
        cancelPending(*t);
}
void reread(std::initializer_list<Table*> tables)
{
    // A closed table stays closed; it will read the new rows when it is next opened.
    for (Table* t : tables)
        if (t->isActive())
            t->refresh();
}

// The run's commit; a failure is reported and nothing is kept.
using employeehelpers::commitRun;

// Deletes the current employee's rows of one table (company and employee columns given).
void deleteEmployeeRows(const char* table, const char* compColumn, const char* numberColumn)
{
    // The number is taken from ctx() at the moment of the call, so m1number must not change
    // between the deletes of one run. Table and column names go into the text and must be literals
    // from this file; the values are bound. A DbError is left to the caller, who rolls back.
    const Context& c = ctx();
    db().exec(QStringLiteral("delete from %1 where %2 = ? and %3 = ?")
                  .arg(QLatin1String(table), QLatin1String(compColumn), QLatin1String(numberColumn)),
              {c.c2comp, c.m1number});
}

// One archive move: the rows of `source` outside the kept years, each copied into `target` (an
// archived row with the same key is replaced first) and deleted from `source`.
struct ArchiveMove {
    const char* source;
    const char* sourceComp;
    const char* sourceNumber;
    const char* sourceYear;
    const char* sourceCode;      // the fourth key column (period or code)
    // The four key columns of the target stand in the same order as those of the source (company,
    // number, year, code), because moveRow pairs them by position and binds one key list to both.
    const char* target;
    const char* targetComp;
    const char* targetNumber;
    const char* targetYear;
    const char* targetCode;
    // further columns: target <- source
    std::initializer_list<std::pair<const char*, const char*>> columns;
};

// Every QVXTRAN field that a QVTRAN row has a value for.
const ArchiveMove kTranMove{
    "QVTRAN", "T1COMP", "T1NUMBER", "T1YEAR", "T1PERIOD", "QVXTRAN", "X4COMP", "X4NUMBER", "X4TAXYEAR", "X4PERIOD",
    {{"X4ACTYEAR", "T1ACTYEAR"},     {"X4PAYDATE", "T1PAYDATE"},     {"X4SALARY", "T1SALARY"},
     {"X4NETSAL", "T1NETSAL"},       {"X4STAMT", "T1STAMT"},         {"X4ALLOWS", "T1ALLOWS"},
     {"X4GROSS", "T1GROSS"},         {"X4DEDNS", "T1DEDNS"},         {"X4ODEDNS", "T1ODEDNS"},
     {"X4PAYE", "T1PAYE"},           {"X4NET", "T1NET"},             {"X4BEN", "T1BEN"},
     {"X4CDEDNS", "T1CDEDNS"},       {"X4PENSIONE", "T1PENSIONE"},   {"X4PENSION2E", "T1PENSION2E"},
     {"X4PENSIONC", "T1PENSIONC"},   {"X4PENSION2C", "T1PENSION2C"}, {"X4MEDAIDE", "T1MEDAIDE"},
     {"X4MEDAIDDEP", "T1MEDAIDDEP"}, {"X4MEDAIDC", "T1MEDAIDC"},     {"X4NECE", "T1NECE"},
     {"X4NECC", "T1NECC"},           {"X4NSSAE", "T1NSSAE"},         {"X4NSSAC", "T1NSSAC"},
     {"X4NSSAI", "T1NSSAI"},         {"X4UNION", "T1UNION"},         {"X4FUNE", "T1FUNE"},
     {"X4FUNC", "T1FUNC"},           {"X4LVEALLOW", "T1LVEALLOW"},   {"X4LVETAKEN", "T1LVETAKEN"},
     {"X4NETTIME", "T1NETTIME"},     {"X4CILL", "T1CILL"},           {"X4PPT", "T1PPT"},
     {"X4COST", "T1COST"}}};

// The fourth key column is Y7ALLOW here, so a year holds one archived row per Y7ALLOW value.
// Beyond the key only the quantity and the amount are carried.
const ArchiveMove kEarnMove{"QVYTDEARN", "Y7COMP", "Y7NUMBER", "Y7YEAR", "Y7ALLOW",
                            "QVXYTDEARN", "X3COMP", "X3NUMBER", "X3TAXYEAR", "X3ALLOW",
                            {{"X3QTY", "Y7QTY"}, {"X3AMT", "Y7AMT"}}};

// Built like kEarnMove, with Y8DEDN as the fourth key column.
const ArchiveMove kLessMove{"QVYTDLESS", "Y8COMP", "Y8NUMBER", "Y8YEAR", "Y8DEDN",
                            "QVXYTDLESS", "X5COMP", "X5NUMBER", "X5TAXYEAR", "X5DEDN",
                            {{"X5QTY", "Y8QTY"}, {"X5AMT", "Y8AMT"}}};

// The source rows of the current employee and company outside the kept years: (year, code) pairs
// and, for the message, the actual year of a transaction row.
struct SourceRow {
    // Year and code identify the row again in moveRow; actyear stays 0 unless it was asked for and
    // serves the error message alone.
    int year = 0;
    int code = 0;
    int actyear = 0;
};

// withActYear adds a QVTRAN column to the select, so it may be true only for kTranMove.
std::vector<SourceRow> sourceRows(const ArchiveMove& m, bool withActYear)
{
    const Context& c = ctx();
    // With viewyear 2024 the rows of 2023 and 2101 are chosen, while those of 2024 and 2100 stay.
    // %1 and %2 are each filled in at several places by the one arg() call.
    const QString sql = QStringLiteral("select %1, %2%3 from %4 where %5 = ? and %6 = ? and (%1 < ? or %1 > ?) order by %1, %2")
                            .arg(QLatin1String(m.sourceYear), QLatin1String(m.sourceCode),
                                 withActYear ? QStringLiteral(", T1ACTYEAR") : QString(), QLatin1String(m.source),
                                 QLatin1String(m.sourceComp), QLatin1String(m.sourceNumber));
    QSqlQuery q = db().exec(sql, {c.c2comp, c.m1number, c.viewyear, kLastRealYear});
    // The whole list is gathered before anything moves, so moveRow never deletes from a table that
    // this query is still reading.
    std::vector<SourceRow> rows;
    while (q.next())
        rows.push_back({q.value(0).toInt(), q.value(1).toInt(), withActYear ? q.value(2).toInt() : 0});
    return rows;
}

// Copies one source row into the archive table (replacing an archived row of the same key) and
// deletes the source row.
void moveRow(const ArchiveMove& m, const SourceRow& r)
{
    const Context& c = ctx();
    // The two lists grow in step: the nth target column receives the nth source column, the keys
    // first and then the further columns.
    QStringList targets{QLatin1String(m.targetComp), QLatin1String(m.targetNumber), QLatin1String(m.targetYear),
                        QLatin1String(m.targetCode)};
    QStringList sources{QLatin1String(m.sourceComp), QLatin1String(m.sourceNumber), QLatin1String(m.sourceYear),
                        QLatin1String(m.sourceCode)};
    for (const auto& [target, source] : m.columns) {
        targets << QLatin1String(target);
        sources << QLatin1String(source);
    }
    // The order company, number, year, code fits the placeholders of all three statements below.
    const QVariantList key{c.c2comp, c.m1number, r.year, r.code};
    // The archived row is matched without regard to letter case, unlike the source row: an
    // archived "   a1" gives way to a source "   A1" instead of staying beside it.
    db().exec(QStringLiteral("delete from %1 where upper(%2) = upper(?) and upper(%3) = upper(?) and %4 = ? and %5 = ?")
                  .arg(QLatin1String(m.target), QLatin1String(m.targetComp), QLatin1String(m.targetNumber),
                       QLatin1String(m.targetYear), QLatin1String(m.targetCode)),
              key);
    // Shared by the copy and the last delete, so the row deleted is the one that was copied.
    const QString where = QStringLiteral(" where %1 = ? and %2 = ? and %3 = ? and %4 = ?")
                              .arg(QLatin1String(m.sourceComp), QLatin1String(m.sourceNumber),
                                   QLatin1String(m.sourceYear), QLatin1String(m.sourceCode));
    // For kEarnMove this reads "insert into QVXYTDEARN (X3COMP, ..., X3QTY, X3AMT) select Y7COMP,
    // ..., Y7QTY, Y7AMT from QVYTDEARN where ...". The database copies the values itself, so none
    // passes through a C++ type.
    db().exec(QStringLiteral("insert into %1 (%2) select %3 from %4")
                      .arg(QLatin1String(m.target), targets.join(QStringLiteral(", ")), sources.join(QStringLiteral(", ")),
                           QLatin1String(m.source))
                  + where,
              key);
    // Must come last, since the insert reads the row from the source table.
    db().exec(QStringLiteral("delete from ") + QLatin1String(m.source) + where, key);
}

// One archive run over a move; `failure` gives the message of a row that cannot be moved.
bool archive(const ArchiveMove& m, Table& sourceTable, Table& targetTable, bool withActYear,
             const std::function<QString(const SourceRow&)>& failure)
{
    settle({&sourceTable, &targetTable});
    RunTransaction run;
    std::vector<SourceRow> rows;
    try {
        // A failed select has no row to name, so the database's own message is shown instead of
        // `failure`.
        rows = sourceRows(m, withActYear);
    } catch (const DbError& e) {
        run.rollback();
        dialogs().message(e.message());
        return false;
    }
    // The first row that fails ends the run. If the seventh of twelve fails, the rollback also
    // brings back the six moved before it.
    for (const SourceRow& r : rows) {
        try {
            moveRow(m, r);
        } catch (const DbError&) {
            run.rollback();
            dialogs().message(failure(r));
            return false;
        }
    }
    // With no rows to move the run still commits and the result is true, so an employee without
    // old rows is no error.
    const bool ok = commitRun(run);
    if (ok)
        reread({&sourceTable, &targetTable});
    return ok;
}

} // namespace

// A sex that does not match "F", an empty one included, gives "him".
QString cannotDeleteMessage(const QString& number, const QString& first, const QString& surname, const QString& sex)
{
    return QStringLiteral("Cannot Delete Employee Number ") + number + QLatin1Char(' ') + first + QLatin1Char(' ') + surname
           + QStringLiteral(" as payments have been made to") + (is(sex, "F") ? QStringLiteral(" her") : QStringLiteral(" him"));
}

// The answer stays in the context, where m05deleterecords reads it later.
void m10anytrans()
{
    Context& c = ctx();
    const int rows = db().scalar(QStringLiteral("select count(*) from QVTRAN where T1COMP = ? and T1NUMBER = ?"),
                                 {c.c2comp, c.m1number})
                         .toInt();
    c.anytran = rows > 0 ? kY : kN;
}

bool m00removemaster()
{
    Context& c = ctx();
    // Set beforehand because m05deleterecords only ever changes it to "N", when no pay-master row
    // follows.
    c.anystaff = kY;
    m10anytrans();
    if (is(c.anytran, "Y")) {
        dialogs().message(cannotDeleteMessage(c.m1number, c.m1first, c.m1name, c.m1sex));
        return false;
    }
    return m01deletemaster();
}

bool m01deletemaster()
{
    Context& c = ctx();
    // Read before the question, as m05deleterecords needs the employee's m1ppt to find the
    // pay-master row. Cancel gives the same false as a failed removal.
    a80readmaster();
    if (!dialogs().okCancel(QStringLiteral("Deleting Employee ") + c.m1number))
        return false;
    return m05deleterecords();
}

bool m03deleteall()
{
    // Does not set anytran or anystaff itself: whoever calls this must have them right, for
    // anytran decides whether the QVPAYE and QVNORM rows go too.
    a80readmaster();
    return m05deleterecords();
}

bool m05deleterecords()
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    const std::initializer_list<Table*> details{&d.qvmoneytbl,  &d.qvdatestbl, &d.qvpersonaltbl, &d.qvearntbl,
                                                &d.qvlesstbl,   &d.qvltrantbl, &d.qvpayetbl,     &d.qvnormtbl,
                                                &d.qvlntrantbl, &d.qvloantbl,  &d.qvmcosttbl,    &d.qvidnumbertbl,
                                                &d.qvmastertbl, &d.qvpmastertbl, &d.qvparamtbl};
    settle(details);
    // Copies, not references: moving to the next employee overwrites the context, and both failure
    // paths put these values back.
    const QString number = c.m1number;
    const QString ppt = c.m1ppt;
    RunTransaction run;
    try {
        c.p7flag87 = kN;
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = ? where P7COMP = ?"), {kN, c.c2comp});
        deleteEmployeeRows("QVMONEY", "M2COMP", "M2NUMBER");
        deleteEmployeeRows("QVDATES", "D3COMP", "D3NUMBER");
        deleteEmployeeRows("QVPERSONAL", "P6COMP", "P6NUMBER");
        deleteEmployeeRows("QVEARN", "E2COMP", "E2NUMBER");
        deleteEmployeeRows("QVLESS", "L1COMP", "L1NUMBER");
        deleteEmployeeRows("QVLTRAN", "L3COMP", "L3NUMBER");
        // Anything but "Y" removes these rows, so an anytran that was never worked out counts as
        // no transactions.
        if (!is(c.anytran, "Y")) {
            deleteEmployeeRows("QVPAYE", "P2COMP", "P2NUMBER");
            deleteEmployeeRows("QVNORM", "N1COMP", "N1NUMBER");
        }
        // Must run before the QVLOAN delete: the subselect finds the loan numbers there and would
        // return none afterwards.
        db().exec(QStringLiteral("delete from QVLNTRAN where L5COMP = ? and L5NUMBER = ? and L5LOANNO in "
                                 "(select L6LOANNO from QVLOAN where L6COMP = ? and L6NUMBER = ?)"),
                  {c.c2comp, number, c.c2comp, number});
        deleteEmployeeRows("QVLOAN", "L6COMP", "L6NUMBER");
        // A number used again later must not inherit the split or be named by an ID check.
        deleteEmployeeRows("QVMCOST", "C10COMP", "C10NUMBER");
        deleteEmployeeRows("QVIDNUMBER", "I2COMP", "I2NUMBER");
        deleteEmployeeRows("QVMASTER", "M1COMP", "M1NUMBER");

        // Done inside the run, so the open tables drop the deleted rows before the pay-master row
        // is looked up.
        reread(details);
        Table& pm = d.qvpmastertbl.ensureOpen();
        // When there is no such row the removal still succeeds, and m1number and anystaff stay as
        // they were.
        if (pm.locate(QStringLiteral("p5comp;p5ppt;p5number"), {c.c2comp, ppt, number})) {
            pm.remove();
            // After the removal the table is taken to stand on the following row. With "   12" and
            // "   15" in that order, removing "   12" makes "   15" current; at the end of the
            // table there is no next employee.
            if (pm.eof()) {
                c.anystaff = kN;
            } else {
                c.m1number = pm.field("p5number").asString();
                e49justrdmaster();
            }
        }
    } catch (const DbError& e) {
        // The rollback covers rows only, so the number and pay point are put back by hand.
        run.rollback();
        c.m1number = number;
        c.m1ppt = ppt;
        dialogs().message(QStringLiteral("Employee Number ") + number + QStringLiteral(" could not be deleted: ") + e.message());
        return false;
    }
    // commitRun has already reported the failure; only the context remains to be restored.
    if (!commitRun(run)) {
        c.m1number = number;
        c.m1ppt = ppt;
        return false;
    }
    return true;
}

bool m20delmcost()
{
    Context& c = ctx();
    settle({&dm().qvmcosttbl});
    RunTransaction run;
    try {
        // Matching no row is not an error: the result is still true.
        db().exec(QStringLiteral("delete from QVMCOST where C10COMP = ? and C10NUMBER = ? and C10COST = ?"),
                  {c.c2comp, c.m1number, c.m1cost});
    } catch (const DbError& e) {
        run.rollback();
        dialogs().message(e.message());
        return false;
    }
    const bool ok = commitRun(run);
    if (ok)
        reread({&dm().qvmcosttbl});
    return ok;
}

bool m60archivetran()
{
    // Copied into the lambda for the message. The year shown is T1ACTYEAR, not the tax year of the
    // key: a row of tax year 2023 with actual year 2022 and period 9 reads "Year 2022 Period 9".
    const QString number = ctx().m1number;
    return archive(kTranMove, dm().qvtrantbl, dm().qvxtrantbl, true, [number](const SourceRow& r) {
        return QStringLiteral("Xtran Posting Error for Employee ") + number + QStringLiteral(" Year ") + QString::number(r.actyear)
               + QStringLiteral(" Period ") + QString::number(r.code);
    });
}

bool m80archytdearn()
{
    // The message names the employee alone, so the row passed to the lambda is not used.
    const QString number = ctx().m1number;
    return archive(kEarnMove, dm().qvytdearntbl, dm().qvxytdearntbl, false,
                   [number](const SourceRow&) { return QStringLiteral("xytdearn Posting error Employee Number ") + number; });
}

bool m86archytdless()
{
    const QString number = ctx().m1number;
    return archive(kLessMove, dm().qvytdlesstbl, dm().qvxytdlesstbl, false,
                   [number](const SourceRow&) { return QStringLiteral("xytdless Posting error Employee Number ") + number; });
}

namespace {

// Shared by both renumbering calls. The prefix completes the field name: "m1" gives "m1number".
bool writeNumber(Table& t, const QString& prefix, bool everyRow)
{
    const QString field = prefix + QStringLiteral("number");
    RunTransaction run;
    try {
        t.ensureOpen();
        auto write = [&] {
            t.edit();
            t.field(field).setString(ctx().newempno);
            t.post();
        };
        if (everyRow) {
            // Every row the table shows is written, so the caller must first have narrowed it to
            // the one employee.
            for (t.first(); !t.eof(); t.next())
                write();
        } else if (!t.isEmpty()) {
            // An empty table is left alone and counts as success.
            write();
        }
    } catch (const DbError& e) {
        // Drops the half-made edit, which would otherwise stay pending on the component after the
        // rollback.
        cancelPending(t);
        run.rollback();
        dialogs().message(e.message());
        return false;
    }
    return commitRun(run);
}

} // namespace

// The caller must have placed the table on the right row; nothing is located here.
bool n150chgman(Table& sTable, const QString& sPrefix) { return writeNumber(sTable, sPrefix, false); }

bool n153chgyear(Table& sTable, const QString& sPrefix) { return writeNumber(sTable, sPrefix, true); }

} // namespace qv
