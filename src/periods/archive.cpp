// Archives: former employees out of the payroll and back, bulk moves, removal of old years.
#include "periods/archive.h"

#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/idindexes.h"
#include "periods/periodhelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QDate>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>
#include <exception>
#include <stdexcept>

namespace qv::archive {

namespace {

using periodhelp::db;
// Read-only view of the context; code that sets registers calls ctx() itself.
const Context& c() { return ctx(); }

// Every statement of the runs goes through here (and into the statement log when one is kept).
QSqlQuery exec(const QString& sql, const QVariantList& binds = {})
{
    // Logged before it runs, so a statement that throws is in the log too. The counts read through
    // db().scalar do not pass here and are not logged.
    if (std::vector<LoggedStatement>* log = statementLog()) log->push_back({sql, binds});
    return db().exec(sql, binds);
}
using periodhelp::comp;

void step(const QString& name)
{
    // The hook runs inside the body of a run, so a standard exception thrown by it ends the run
    // and rolls it back like a failed statement.
    if (stepHook()) stepHook()(name);
    progress().breathe(name);
}

// Runs `body` as one transaction under the major-run lock; a failure rolls everything back and is
// shown once.
Outcome runWhole(const std::function<void()>& body, int steps)
{
    // Holds the error text until the inner block has ended. The dialog therefore opens only after
    // the rollback and after `run` is gone, and does not keep the transaction waiting for the
    // user.
    QString failure;
    {
        RunTransaction run;
        // A lock left set (another station's run, or one stopped part way) is said, with the
        // override, as pay generation says it.
        QString why;
        // Without the lock the body never starts, so Held means that nothing was changed and the
        // progress display was never opened.
        const RunLockAnswer answer = run.tryMajorRunLock(&why);
        if (answer != RunLockAnswer::Taken) {
            run.rollback();
            refuseHeldLock(answer, why);
            return Outcome::Held;
        }
        progress().start(steps);
        try {
            body();
            // Inside the try, so a commit that fails is rolled back and reported in the same way
            // as a failing statement.
            run.commit();
        } catch (const DbError& e) {
            failure = e.message();
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        }
        if (!failure.isEmpty()) {
            // An error in the rollback itself is dropped, so the user sees the first failure,
            // which is the cause.
            try {
                run.rollback();
            } catch (const DbError&) {
            }
        }
    }
    progress().finish();
    if (!failure.isEmpty()) {
        dialogs().error(failure);
        return Outcome::Failed;
    }
    return Outcome::Done;
}

// ---- former employees ----

// The employees that the archive run takes (alias m of QVMASTER); binds: company, year, year.
const QString kArchivable = QStringLiteral(
    "m.M1COMP = ? and m.M1NUMBER <> '99999' and m.M1ENDYR > 0 and (m.M1ENDYR < ? or m.M1ENDYR > 2100) "
    "and not exists (select 1 from QVTRAN h where h.T1COMP = m.M1COMP and h.T1NUMBER = m.M1NUMBER "
    "and h.T1YEAR >= ? and h.T1YEAR < 2100)");

// The order follows the question marks in kArchivable: company, limit for the end year, limit for
// the transactions. With 2020, an employee who left in 2018 goes if the last transaction is of
// 2019, and stays if there is one of 2020.
QVariantList archivableBinds(int year) { return {comp(), year, year}; }

// "exists an archivable master of the number in `numberColumn`"
QString ofArchivable(const QString& numberColumn)
{
    // The test reads QVMASTER, so it finds employees only while their master rows exist.
    // Statements using it must run before the masters are deleted.
    return QStringLiteral("exists (select 1 from QVMASTER m where m.M1NUMBER = ") + numberColumn + QStringLiteral(" and ")
           + kArchivable + QLatin1Char(')');
}

// Deletes the rows of the archivable employees from one table; `extra` narrows it further.
void deleteOfArchivable(const char* table, const char* compCol, const char* numberCol, int year,
                        const QString& extra = QString(), const QVariantList& extraBinds = {})
{
    step(QLatin1String(table));
    // Binds go by position and must follow the text: the company, then those of `extra`, then the
    // three of the archivable test. An `extra` with a question mark needs its value in extraBinds.
    QVariantList binds{comp()};
    binds << extraBinds << archivableBinds(year);
    exec(QStringLiteral("delete from %1 o where o.%2 = ?%3 and %4")
                  .arg(QLatin1String(table), QLatin1String(compCol), extra,
                       ofArchivable(QStringLiteral("o.") + QLatin1String(numberCol))),
              binds);
}

// QVXTRAN <- QVTRAN, every column the archive row has a place for.
const std::pair<const char*, const char*> kTranColumns[] = {
    {"X4COMP", "T1COMP"},         {"X4NUMBER", "T1NUMBER"},     {"X4TAXYEAR", "T1YEAR"},      {"X4PERIOD", "T1PERIOD"},
    {"X4ACTYEAR", "T1ACTYEAR"},   {"X4PAYDATE", "T1PAYDATE"},   {"X4SALARY", "T1SALARY"},     {"X4NETSAL", "T1NETSAL"},
    {"X4STAMT", "T1STAMT"},       {"X4ALLOWS", "T1ALLOWS"},     {"X4GROSS", "T1GROSS"},       {"X4DEDNS", "T1DEDNS"},
    {"X4ODEDNS", "T1ODEDNS"},     {"X4PAYE", "T1PAYE"},         {"X4NET", "T1NET"},           {"X4BEN", "T1BEN"},
    {"X4CDEDNS", "T1CDEDNS"},     {"X4PENSIONE", "T1PENSIONE"}, {"X4PENSION2E", "T1PENSION2E"}, {"X4PENSIONC", "T1PENSIONC"},
    {"X4PENSION2C", "T1PENSION2C"}, {"X4MEDAIDE", "T1MEDAIDE"}, {"X4MEDAIDDEP", "T1MEDAIDDEP"}, {"X4MEDAIDC", "T1MEDAIDC"},
    {"X4NECE", "T1NECE"},         {"X4NECC", "T1NECC"},         {"X4NSSAE", "T1NSSAE"},       {"X4NSSAC", "T1NSSAC"},
    {"X4NSSAI", "T1NSSAI"},       {"X4UNION", "T1UNION"},       {"X4NETTIME", "T1NETTIME"},   {"X4LVEALLOW", "T1LVEALLOW"},
    {"X4CILL", "T1CILL"},
};

// Copies first and deletes afterwards, choosing the employees anew in each statement with the same
// condition instead of keeping a list. This works because the transactions deleted on the way are
// not of the years that hold an employee back, so the choice stays the same until QVMASTER itself
// is emptied last.
void archiveEmployees(int year, FormerStaffResult& r)
{
    const QVariantList a = archivableBinds(year);
    const QString key = comp();

    // The archive master: an earlier archive of the number is replaced.
    step(QStringLiteral("QVXMASTER"));
    exec(QStringLiteral("delete from QVXMASTER x where x.X2COMP = ? and ") + ofArchivable(QStringLiteral("x.X2NUMBER")),
              QVariantList{key} + a);
    // Salary to cents and rate to four places as b10cents / b09fourdec round them: the nearest of
    // (amount x 100 - 0.01), and of (rate x 10000 - 0.1) below 1e9.
    exec(QStringLiteral(
                  "insert into QVXMASTER (X2COMP, X2NUMBER, X2NAME, X2FIRST, X2PPT, X2COST, X2GRADE, X2SEX, X2IDNO, X2JOB, "
                  "X2BLIND, X2DISABLED, X2OTHERJOB, X2SALARY, X2RATE, X2DAYS, X2PENSIONNO, X2MEDAIDNO, X2NECNO, X2NSSANO, "
                  "X2ENDDATE, X2START, X2BIRTH, X4REASON, X4ENDYR, X4ENDDM) "
                  "select m.M1COMP, m.M1NUMBER, trim(m.M1NAME), trim(m.M1FIRST), trim(trailing from m.M1PPT), trim(m.M1COST), "
                  "trim(m.M1GRADE), trim(m.M1SEX), trim(m.M1IDNO), trim(m.M1JOB), trim(m.M1BLIND), trim(m.M1DISABLED), "
                  "trim(m.M1OTHERJOB), round(coalesce(m.M1SALARY, 0) * 100 - 0.01, 0) / 100, "
                  "case when abs(coalesce(m.M1RATE, 0)) > 1e9 then m.M1RATE "
                  "else round(coalesce(m.M1RATE, 0) * 10000 - 0.1, 0) / 10000 end, "
                  "coalesce(m.M1DAYS, 0), trim(m.M1PENSIONNO), trim(m.M1MEDAIDNO), trim(m.M1NECNO), trim(m.M1NSSANO), "
                  "trim(d.D3END), d.D3START, d.D3BIRTH, m.M1WHYLEFT, m.M1ENDYR, m.M1ENDDM "
                  "from QVMASTER m left join QVDATES d on d.D3COMP = m.M1COMP and d.D3NUMBER = m.M1NUMBER where ")
                  + kArchivable,
              a);

    // The pay-point index of the archive.
    step(QStringLiteral("QVXPMASTER"));
    // Replaces only the index row under the employee's present pay point; one archived under
    // another pay point stays.
    exec(QStringLiteral("delete from QVXPMASTER x where x.X3COMP = ? and exists (select 1 from QVMASTER m where "
                             "m.M1NUMBER = x.X3NUMBER and m.M1PPT = x.X3PPT and ")
                  + kArchivable + QLatin1Char(')'),
              QVariantList{key} + a);
    // The first name is trimmed before it is cut, so leading blanks do not use up the 20
    // characters.
    exec(QStringLiteral("insert into QVXPMASTER (X3COMP, X3PPT, X3NUMBER, X3NAME, X3FIRSTNAME, X3COST, X3GRADE) "
                             "select m.M1COMP, m.M1PPT, m.M1NUMBER, trim(m.M1NAME), substring(trim(m.M1FIRST) from 1 for 20), "
                             "trim(m.M1COST), trim(m.M1GRADE) from QVMASTER m where ")
                  + kArchivable,
              a);

    // The history of years before the archive year (and above 2100), replacing archived rows of
    // the same year and period.
    step(QStringLiteral("QVXTRAN"));
    // Both lists are filled from the same pairs in one loop, which keeps each target column
    // opposite its source in the insert.
    QStringList targets, sources;
    for (const auto& [t, s] : kTranColumns) {
        targets << QLatin1String(t);
        sources << QStringLiteral("t.") + QLatin1String(s);
    }
    // Shared by the archive delete, the copy and the source delete, so the rows removed from
    // QVTRAN are those that were copied. Its binds are the year and then the archivable ones. With
    // 2020, rows of 2019 and of 2101 qualify and rows of 2020 do not.
    const QString oldYears = QStringLiteral(" and (t.T1YEAR < ? or t.T1YEAR > 2100) and ") + ofArchivable(QStringLiteral("t.T1NUMBER"));
    exec(QStringLiteral("delete from QVXTRAN x where x.X4COMP = ? and exists (select 1 from QVTRAN t where "
                             "t.T1COMP = x.X4COMP and t.T1NUMBER = x.X4NUMBER and t.T1YEAR = x.X4TAXYEAR and "
                             "t.T1PERIOD = x.X4PERIOD")
                  + oldYears + QLatin1Char(')'),
              QVariantList{key, year} + a);
    exec(QStringLiteral("insert into QVXTRAN (") + targets.join(QStringLiteral(", ")) + QStringLiteral(") select ")
                  + sources.join(QStringLiteral(", ")) + QStringLiteral(" from QVTRAN t where t.T1COMP = ?") + oldYears,
              QVariantList{key, year} + a);
    step(QStringLiteral("QVTRAN"));
    // Has to follow the insert above, which reads these same rows.
    exec(QStringLiteral("delete from QVTRAN t where t.T1COMP = ?") + oldYears, QVariantList{key, year} + a);

    // The old year rows, deleted, not archived; the PAYE working rows outside 2009 to 2100.
    deleteOfArchivable("QVYTDEARN", "Y7COMP", "Y7NUMBER", year, QStringLiteral(" and o.Y7YEAR < ?"), {year});
    deleteOfArchivable("QVYTDLESS", "Y8COMP", "Y8NUMBER", year, QStringLiteral(" and o.Y8YEAR < ?"), {year});
    deleteOfArchivable("QVYTDALLOW", "Y1COMP", "Y1NUMBER", year, QStringLiteral(" and o.Y1YEAR < ?"), {year});
    deleteOfArchivable("QVYTDDEDN", "Y2COMP", "Y2NUMBER", year, QStringLiteral(" and o.Y2YEAR < ?"), {year});
    deleteOfArchivable("QVPAYE", "P2COMP", "P2NUMBER", year, QStringLiteral(" and (o.P2TAXYEAR < 2009 or o.P2TAXYEAR > 2100)"));

    // The employee's current records (the PAYE working and norm rows stay: the employee had
    // transactions).
    deleteOfArchivable("QVMONEY", "M2COMP", "M2NUMBER", year);
    // The archive master took its end, start and birth dates from these rows through the left
    // join, so this delete must stay after that insert.
    deleteOfArchivable("QVDATES", "D3COMP", "D3NUMBER", year);
    deleteOfArchivable("QVPERSONAL", "P6COMP", "P6NUMBER", year);
    deleteOfArchivable("QVEARN", "E2COMP", "E2NUMBER", year);
    deleteOfArchivable("QVLESS", "L1COMP", "L1NUMBER", year);
    deleteOfArchivable("QVLTRAN", "L3COMP", "L3NUMBER", year);
    // Goes before QVLOAN because the extra condition looks the loan up there. With the loans gone
    // first, no loan transaction would match and all would stay.
    deleteOfArchivable("QVLNTRAN", "L5COMP", "L5NUMBER", year,
                       QStringLiteral(" and o.L5LOANNO in (select l.L6LOANNO from QVLOAN l where l.L6COMP = o.L5COMP "
                                      "and l.L6NUMBER = o.L5NUMBER)"));
    deleteOfArchivable("QVLOAN", "L6COMP", "L6NUMBER", year);
    deleteOfArchivable("QVMCOST", "C10COMP", "C10NUMBER", year);
    deleteOfArchivable("QVIDNUMBER", "I2COMP", "I2NUMBER", year);
    step(QStringLiteral("QVPMASTER"));
    // Compares the pay point with the master's, so it too needs QVMASTER still filled.
    exec(QStringLiteral("delete from QVPMASTER o where o.P5COMP = ? and exists (select 1 from QVMASTER m where "
                             "m.M1NUMBER = o.P5NUMBER and m.M1PPT = o.P5PPT and ")
                  + kArchivable + QLatin1Char(')'),
              QVariantList{key} + a);
    step(QStringLiteral("QVMASTER"));
    // Comes last because the statements above find their employees through QVMASTER. The number of
    // rows removed is the check on the whole run.
    const int gone = exec(QStringLiteral("delete from QVMASTER m where ") + kArchivable, a).numRowsAffected();
    // The count was taken in archiveFormerEmployees with a separate select. If 12 were counted and
    // 11 are removed, the exception makes runWhole undo everything, including the rows already
    // archived.
    if (gone != r.archived)
        throw std::runtime_error(QStringLiteral("The archive removed %1 employees where %2 were to be archived")
                                     .arg(gone)
                                     .arg(r.archived)
                                     .toStdString());
    ctx().p7flag87 = QStringLiteral("N");
    exec(QStringLiteral("update QVPARAM set P7FLAG87 = ? where P7COMP = ?"), {QStringLiteral("N"), key});
}

// ---- the bulk move ----

struct SourceColumn {
    QString name;
    int type = 0, subType = 0, scale = 0, length = 0;
};

// Reads the columns from Firebird's system tables in their stored order, on which planMove depends
// for the first and third column. A table that does not exist gives an empty list, not an error.
std::vector<SourceColumn> storedColumns(const QString& table)
{
    // Firebird keeps unquoted names in upper case, hence the toUpper. The length is in characters
    // where the field has one, otherwise the stored length, so a multi-byte text column is not
    // declared too wide.
    QSqlQuery q = exec(QStringLiteral(
                                "select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, coalesce(f.RDB$FIELD_SUB_TYPE, 0), "
                                "coalesce(f.RDB$FIELD_SCALE, 0), coalesce(f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH) "
                                "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                "where rf.RDB$RELATION_NAME = ? order by rf.RDB$FIELD_POSITION"),
                            {table.toUpper()});
    std::vector<SourceColumn> out;
    while (q.next())
        out.push_back({q.value(0).toString().trimmed().toUpper(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
                       q.value(4).toInt()});
    return out;
}

struct Move {
    const char* source;
    const char* archive;
    const char* yearColumn;
    const char* presetThird;   // the archive name of the third column, or null
};

// One kind can cover several table pairs; bulkMove handles them all in one transaction. The year
// column decides which rows move.
std::vector<Move> movesOf(MoveKind kind)
{
    switch (kind) {
    case MoveKind::AllowancesAndDeductions:
        return {{"QVYTDALLOW", "QVXYTDALLOW", "Y1YEAR", "X7TAXYEAR"}, {"QVYTDDEDN", "QVXYTDDEDN", "Y2YEAR", "X8TAXYEAR"}};
    case MoveKind::Employees:
        return {{"QVMASTER", "QVXMASTER", "M1ENDYR", nullptr}};
    case MoveKind::Transactions:
        return {{"QVTRAN", "QVXTRAN", "T1YEAR", "X4TAXYEAR"}};
    }
    return {};
}

// The matched column lists of a move and the columns the archive lacks.
struct Plan {
    Move move;
    QString sourceComp;
    QStringList sourceColumns, archiveColumns;
    QStringList additions;   // "NAME TYPE"
};

// Pairs each source column with an archive column and lists those that the archive lacks, without
// changing the database. On false, `failure` holds the text for the user and the plan is
// incomplete.
bool planMove(const Move& m, Plan& plan, QString& failure)
{
    plan.move = m;
    const std::vector<SourceColumn> src = storedColumns(QLatin1String(m.source));
    const std::vector<SourceColumn> arc = storedColumns(QLatin1String(m.archive));
    // An unknown table shows up here as an empty list. Three source columns are the least that the
    // rules below need, as the first is taken for the company and the third may have a preset
    // name.
    if (src.size() < 3 || arc.empty()) {
        failure = QStringLiteral("Error matching columns and adding missing columns: the table ") + QLatin1String(m.source)
                  + QStringLiteral(" or ") + QLatin1String(m.archive) + QStringLiteral(" cannot be read");
        return false;
    }
    QSet<QString> archiveNames;
    for (const SourceColumn& a : arc)
        archiveNames.insert(a.name);
    // The two-letter prefixes come from the first column of each table, so those columns must
    // carry the prefix of their table.
    const QString sp = src.front().name.left(2), ap = arc.front().name.left(2);
    plan.sourceComp = src.front().name;
    for (std::size_t i = 0; i < src.size(); ++i) {
        const SourceColumn& s = src[i];
        QString name = archiveColumnName(s.name, sp, ap);
        // The year column does not follow the prefix rule: T1YEAR would become X4YEAR, but the
        // archive calls it X4TAXYEAR. The test goes by position, so the year must stay the third
        // column of the source.
        if (i == 2 && m.presetThird) name = QLatin1String(m.presetThird);
        if (!archiveNames.contains(name)) {
            // The type is worked out only for a column that the archive lacks, so an unmapped type
            // does no harm where the column already exists.
            const QString type = archiveColumnType(s.type, s.subType, s.scale, s.length);
            if (type.isEmpty()) {
                failure = QStringLiteral("Error getting type for column ") + s.name + QStringLiteral(": its stored type (")
                          + QString::number(s.type) + QStringLiteral(") has no archive type; nothing was archived");
                return false;
            }
            plan.additions << name + QLatin1Char(' ') + type;
            // Noted at once, so a later source column that maps to the same name does not ask for
            // a second ADD.
            archiveNames.insert(name);
        }
        plan.sourceColumns << s.name;
        plan.archiveColumns << name;
    }
    if (plan.sourceColumns.size() != plan.archiveColumns.size()) {
        failure = QStringLiteral("The number of columns in the original table and the archive table do not match.");
        return false;
    }
    return true;
}

} // namespace

std::function<void(const QString&)>& stepHook()
{
    // One hook for the whole process, returned by reference so that a caller sets or clears it by
    // assignment. It starts empty, and step tests for that.
    static std::function<void(const QString&)> hook;
    return hook;
}

std::vector<LoggedStatement>*& statementLog()
{
    // Only a pointer is held here; the vector belongs to whoever sets it, who must put null back
    // before the vector is destroyed.
    static std::vector<LoggedStatement>* log = nullptr;
    return log;
}

// ---- former employees ----

QString leftBehindMessage(int count, const QString& yearText)
{
    return QStringLiteral("There were ") + QString::number(count) + QStringLiteral(" Employees that had Transactions after ")
           + yearText + QStringLiteral(" and were therefore not deleted");
}

QString formerStaffQuestion(int year)
{
    return QStringLiteral("This program will Delete all Employees Terminated before ") + QString::number(year)
           + QStringLiteral(" from your Current Data Base");
}

FormerStaffResult archiveFormerEmployees(int year)
{
    FormerStaffResult r;
    // The current tax year itself is accepted, since the limit is exclusive: in 2024, the year
    // 2024 takes leavers up to 2023 and 2025 is refused.
    if (year > c().c2taxyear) {
        dialogs().message(kNotThisYear);
        return r;
    }
    r.outcome = runWhole(
        [&] {
            step(QStringLiteral("Filtering Masterfile"));
            // Repeats the master conditions of kArchivable but returns the transaction test as a
            // column, so those held back can be listed. The two must be changed together, or the
            // count check in archiveEmployees fails. The year is bound first because its question
            // mark stands in the select list.
            QSqlQuery q = exec(
                QStringLiteral("select m.M1NUMBER, m.M1PPT, m.M1NAME, case when exists (select 1 from QVTRAN h where "
                               "h.T1COMP = m.M1COMP and h.T1NUMBER = m.M1NUMBER and h.T1YEAR >= ? and h.T1YEAR < 2100) "
                               "then 1 else 0 end from QVMASTER m where m.M1COMP = ? and m.M1NUMBER <> '99999' and "
                               "m.M1ENDYR > 0 and (m.M1ENDYR < ? or m.M1ENDYR > 2100) order by m.M1NUMBER"),
                {year, comp(), year});
            while (q.next()) {
                ++r.read;
                if (q.value(3).toInt() == 1)
                    r.left.push_back({q.value(0).toString().trimmed(), q.value(1).toString(), q.value(2).toString().trimmed()});
                else
                    ++r.archived;
            }
            // With nobody to archive the run still commits and counts as done, and QVPARAM is left
            // untouched.
            if (r.archived > 0) archiveEmployees(year, r);
        },
        24);
    // The figures were filled while the transaction was open; after a rollback they would describe
    // changes that no longer exist.
    if (r.outcome != Outcome::Done) {
        r.read = r.archived = 0;
        r.left.clear();
    }
    return r;
}

// ---- the bulk move ----

QString archiveColumnName(const QString& source, const QString& sourcePrefix, const QString& archivePrefix)
{
    // Swaps the prefix and keeps the rest: T1GROSS with T1 and X4 becomes X4GROSS. The
    // empty-prefix test is needed because every name starts with an empty string, so the archive
    // prefix would be put in front of the full name.
    if (!sourcePrefix.isEmpty() && source.startsWith(sourcePrefix, Qt::CaseInsensitive))
        return archivePrefix + source.mid(sourcePrefix.size());
    return source;
}

QString archiveColumnType(int fieldType, int subType, int scale, int charLength)
{
    // Maps Firebird's stored field type to a column declaration. An empty result means "no
    // mapping" and makes planMove stop the move.
    switch (fieldType) {
    case 14: return QStringLiteral("CHAR(%1)").arg(charLength);
    case 37: return QStringLiteral("VARCHAR(%1)").arg(charLength);
    case 7:
    // A scale other than 0 means stored decimals, which a plain INTEGER column would lose, so no
    // type is given. Type 16 below is treated likewise.
    case 8: return scale == 0 ? QStringLiteral("INTEGER") : QString();
    case 16: return scale == 0 ? QStringLiteral("BIGINT") : QString();
    case 23: return QStringLiteral("BOOLEAN");
    case 27: return QStringLiteral("DOUBLE PRECISION");
    case 10: return QStringLiteral("FLOAT");
    case 12:
    case 13:
    case 35: return QStringLiteral("TIMESTAMP");
    case 261: return subType == 1 ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("BLOB");
    default: return QString();
    }
}

QString moveQuestion(MoveKind kind, const QString& yearText)
{
    return (kind == MoveKind::Employees
                ? QStringLiteral("This program will archive old employees with termination dates from before ")
                : QStringLiteral("This program will archive old transactions from before "))
           + yearText + QStringLiteral(" from the database");
}

QString moveStatus(MoveKind kind)
{
    return kind == MoveKind::Employees ? QStringLiteral("Please wait while ex-employees are archived...")
                                       : QStringLiteral("Please wait while allowances and deductions are archived...");
}

// Works in three stages: plan all table pairs, add missing archive columns in a run of their own,
// then copy and delete in a second run. Only the last stage moves rows.
MoveResult bulkMove(MoveKind kind, int year)
{
    MoveResult r;
    if (year > c().c2taxyear) {
        dialogs().message(kNotThisYear);
        return r;
    }
    // The plans first: a type without a mapping or unequal lists stop the move before anything.
    std::vector<Plan> plans;
    for (const Move& m : movesOf(kind)) {
        Plan p;
        QString failure;
        // Planning happens outside runWhole, so a database error has to be caught and shown here.
        try {
            if (!planMove(m, p, failure)) {
                dialogs().error(failure);
                return r;
            }
        } catch (const DbError& e) {
            dialogs().error(QStringLiteral("Error matching columns and adding missing columns: ") + e.message());
            r.outcome = Outcome::Failed;
            return r;
        }
        plans.push_back(p);
    }
    // The archive's missing columns, committed before the move's own transaction.
    bool anyAddition = false;
    for (const Plan& p : plans)
        anyAddition = anyAddition || !p.additions.isEmpty();
    if (anyAddition) {
        // Comes before the ALTER TABLE statements because Firebird can refuse to change a table
        // that is still in use.
        dm().closeAll();
        // A separate run because Firebird makes a new column usable only once the change is
        // committed. If the move later fails, the columns remain and addedColumns still names
        // them; the next attempt finds them in place.
        const Outcome added = runWhole(
            [&] {
                for (const Plan& p : plans)
                    for (const QString& a : p.additions) {
                        step(QStringLiteral("add ") + a);
                        exec(QStringLiteral("ALTER TABLE ") + QLatin1String(p.move.archive) + QStringLiteral(" ADD ") + a);
                        r.addedColumns << QLatin1String(p.move.archive) + QLatin1Char('.') + a;
                    }
            },
            0);
        db().forgetMeta();
        // The columns were noted while the run was open, so after a rollback the list must be
        // emptied. The move cannot go on without them.
        if (added != Outcome::Done) {
            r.addedColumns.clear();
            r.outcome = added;
            return r;
        }
    }
    // Kept apart from the result, so a run that is rolled back part way does not report rows as
    // moved.
    int moved = 0;
    r.outcome = runWhole(
        [&] {
            for (const Plan& p : plans) {
                // The insert and the delete share this condition, so what is removed is what was
                // copied. With 2020, rows of 2019 move, while those of 2020 and of year 0 stay; an
                // employee without an end year has 0 and is not touched.
                const QString where = QStringLiteral(" where %1 = ? and %2 < ? and %2 > 0")
                                          .arg(p.sourceComp, QLatin1String(p.move.yearColumn));
                step(QLatin1String(p.move.archive));
                try {
                    // Counts the rows inserted, added up over all table pairs of the kind.
                    moved += exec(QStringLiteral("insert into ") + QLatin1String(p.move.archive) + QStringLiteral(" (")
                                           + p.archiveColumns.join(QLatin1Char(',')) + QStringLiteral(") select ")
                                           + p.sourceColumns.join(QLatin1Char(',')) + QStringLiteral(" from ")
                                           + QLatin1String(p.move.source) + where,
                                       {comp(), year})
                                 .numRowsAffected();
                } catch (const DbError& e) {
                    // Thrown on with a prefix that tells the user which half failed. runWhole then
                    // undoes the pairs already finished as well.
                    throw DbError(QStringLiteral("Error copying data: ") + e.message());
                }
                step(QLatin1String(p.move.source));
                try {
                    exec(QStringLiteral("delete from ") + QLatin1String(p.move.source) + where, {comp(), year});
                } catch (const DbError& e) {
                    throw DbError(QStringLiteral("Error clearing ") + QString::fromLatin1(p.move.source).toLower()
                                  + QStringLiteral(": ") + e.message());
                }
            }
        },
        int(plans.size()) * 2);
    if (r.outcome == Outcome::Done) r.moved = moved;
    return r;
}

// ---- return of an archived employee ----

QString returnQuestion(const QString& number)
{
    return QStringLiteral("Are you sure you want to bring Employee Number ") + number
           + QStringLiteral(" back into the main payroll?");
}

namespace {

// Year and day of the year of a "dd/mm/yyyy" date; false when the text is not such a date.
bool yearAndDay(const QString& text, int& year, int& day)
{
    // Leaves year and day alone when the text is not a date, which returnEmployee uses for its
    // defaults. 01/02/2020 gives 2020 and day 32.
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return false;
    year = d.year();
    day = d.dayOfYear();
    return true;
}

} // namespace

// Checks and reads the archive first, then rebuilds the master, ID index, pay-point index and
// dates in one run and removes the archive rows last. The archived transactions in QVXTRAN are not
// brought back.
Outcome returnEmployee(const QString& number)
{
    const Context& x = c();
    const QString key = comp();
    if (number.trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter an Employee Number"));
        return Outcome::Refused;
    }
    // Only the test for an empty number trims it. Here and below it is used as given, so its
    // padding must match the stored form.
    if (db().scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {key, number}).toInt() > 0) {
        dialogs().message(QStringLiteral("Employee Number ") + number
                          + QStringLiteral(" is a current employee: the archived employee was not brought back"));
        return Outcome::Refused;
    }
    QSqlQuery a = exec(QStringLiteral(
                                "select X2NAME, X2FIRST, X2PPT, X2COST, X2GRADE, X2SEX, X2IDNO, X2JOB, X2SALARY, X2RATE, "
                                "X2BIRTH, X2START, X2ENDDATE, X4ENDYR, X4ENDDM from QVXMASTER where X2COMP = ? and X2NUMBER = ?"),
                            {key, number});
    if (!a.next()) {
        dialogs().message(QStringLiteral("Employee Number ") + number + QStringLiteral(" is not in the Archive"));
        return Outcome::Refused;
    }
    const QString surname = a.value(0).toString().trimmed(), first = a.value(1).toString().trimmed();
    QString ppt = a.value(2).toString();
    while (ppt.endsWith(QLatin1Char(' '))) ppt.chop(1);   // a pay point is kept right-justified
    const QString cost = a.value(3).toString().trimmed(), grade = a.value(4).toString().trimmed();
    const QString sex = a.value(5).toString().trimmed(), idno = a.value(6).toString().trimmed(), job = a.value(7).toString().trimmed();
    const double salary = a.value(8).toDouble(), rate = a.value(9).toDouble();
    QString birth = a.value(10).toString().trimmed(), start = a.value(11).toString().trimmed();
    const QString end = a.value(12).toString().trimmed();
    const int endyr = a.value(13).toInt(), enddm = a.value(14).toInt();
    // Ends the read of the archive row before the run starts, as the run deletes that row.
    a.finish();
    // Start and birth dates that the archive lacks come from a dates row left behind.
    if (birth.isEmpty() || start.isEmpty()) {
        QSqlQuery d = exec(QStringLiteral("select D3BIRTH, D3START from QVDATES where D3COMP = ? and D3NUMBER = ?"), {key, number});
        if (d.next()) {
            if (birth.isEmpty()) birth = d.value(0).toString().trimmed();
            if (start.isEmpty()) start = d.value(1).toString().trimmed();
        }
    }
    // Defaults for a start date that is missing or cannot be read: the current tax year and day 0.
    // The result of yearAndDay is not needed because it changes neither on failure.
    int startyr = x.c2taxyear, startdm = 0;
    yearAndDay(start, startyr, startdm);
    // Sets both the M1MINWAGE mark and M1DAYS: 0 days with the mark, otherwise the company's
    // normal time. The days held in the archive are not read.
    const bool minwage = x.p7flag85 == QLatin1String("Y");
    const QString pptKey = ppt.isEmpty() ? QString() : ppt;

    return runWhole(
        [&] {
            step(QStringLiteral("QVMASTER"));
            // The employee is current again, but the end year and day return as archived. An end
            // year left in place still meets the end-year test of a later archive run.
            exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1NICKNAME, M1ABSENT, M1MINWAGE, "
                                     "M1SALARY, M1RATE, M1DAYS, M1SEX, M1IDNO, M1JOB, M1PPT, M1COST, M1GRADE, M1INITS, "
                                     "M1CURRENT, M1ENDYR, M1ENDDM, M1STARTYR, M1STARTDM) values "
                                     "(?, ?, ?, ?, '', 'N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 'Y', ?, ?, ?, ?)"),
                      {key, number, surname, first, minwage ? QStringLiteral("Y") : QStringLiteral("N"), salary, rate,
                       minwage ? 0.0 : x.c2normaltime, sex, idno, job, pptKey, cost, grade, endyr, enddm, startyr, startdm});
            // The ID-number index learns the number again.
            if (!idno.isEmpty()) {
                // d38updateidno takes no arguments, so the employee is set in the context
                // registers first. oldidno is cleared because there is no earlier number to
                // replace. Nothing here puts the registers back afterwards.
                Context& w = ctx();
                w.m1number = number;
                w.m1name = surname;
                w.m1first = first;
                w.m1ppt = pptKey;
                w.m1cost = cost;
                w.m1grade = grade;
                w.d3end = end;
                w.oldidno.clear();
                w.longidno = idno;
                // A plain false would let the run commit with a master but no index entry; the
                // exception makes runWhole undo the master too.
                if (!d38updateidno())
                    throw DbError(QStringLiteral("The ID Number ") + idno + QStringLiteral(" could not be indexed for Employee ") + number);
            }
            step(QStringLiteral("QVPMASTER"));
            // An index row may still be there, so one is inserted only when the count is 0; an
            // existing row keeps its names.
            if (db().scalar(QStringLiteral("select count(*) from QVPMASTER where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
                            {key, pptKey, number})
                    .toInt()
                == 0)
                exec(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5ABSENT) "
                                         "values (?, ?, ?, ?, ?, 'N')"),
                          {key, pptKey, number, surname.left(25), first.left(20)});
            step(QStringLiteral("QVDATES"));
            // A dates row may have stayed behind, as the fallback above allows for, so it is
            // updated where present. D3LEFT follows from whether an end date came back.
            exec(QStringLiteral("update or insert into QVDATES (D3COMP, D3NUMBER, D3BIRTH, D3START, D3END, D3LEFT) "
                                     "values (?, ?, ?, ?, ?, ?) matching (D3COMP, D3NUMBER)"),
                      {key, number, birth, start, end, end.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y")});
            step(QStringLiteral("QVXPMASTER"));
            // Removes the number under all its pay points, as an earlier archive may have filed it
            // under another one.
            exec(QStringLiteral("delete from QVXPMASTER where X3COMP = ? and X3NUMBER = ?"), {key, number});
            exec(QStringLiteral("delete from QVXMASTER where X2COMP = ? and X2NUMBER = ?"), {key, number});
            exec(QStringLiteral("update QVPARAM set P7FLAG87 = ? where P7COMP = ?"), {QStringLiteral("N"), key});
            ctx().p7flag87 = QStringLiteral("N");
        },
        4);
}

// ---- removal of old years ----

QString removalQuestion(const QString& majorsText)
{
    return QStringLiteral("This program will remove old Transactions from before ") + majorsText
           + QStringLiteral(" from the data base");
}

RemovalResult removeOldRecords(int majorsYear, int minorsYear)
{
    RemovalResult r;
    // Either year later than the current tax year refuses the whole removal, even if the other
    // would do.
    if (majorsYear > c().c2taxyear || minorsYear > c().c2taxyear) {
        dialogs().message(kNotThisYear);
        return r;
    }
    struct Step {
        const char* caption;
        const char* table;
        const char* compColumn;
        const char* yearColumn;
        // Chooses which of the caller's two years limits the table: majorsYear when true,
        // minorsYear when false.
        bool majors;
    };
    static const Step kSteps[] = {
        {"YTD Money", "qvytdmoney", "y3comp", "y3year", true},
        {"Norms", "qvnorm", "n1comp", "n1taxyear", true},
        {"YTD Transactions", "qvtran", "t1comp", "t1year", true},
        {"Ytd Allowances", "qvytdallow", "y1comp", "y1year", true},
        {"Ytd Deductions", "qvytddedn", "y2comp", "y2year", true},
        {"Ytd Earnings", "qvytdearn", "y7comp", "y7year", false},
        {"Ytd Less", "qvytdLess", "y8comp", "y8year", false},
        {"Control", "qvcontrol", "c6comp", "c6taxyear", false},
        {"Cotots", "qvcotots", "c7comp", "c7taxyear", false},
        {"Codates", "qvcodates", "c3comp", "c3year", true},
        {"qvytdcallow", "qvytdcallow", "y6comp", "y6year", false},
        {"qvcntr", "qvcntr", "c8comp", "c8taxyear", false},
        {"qvpaye", "qvpaye", "p2comp", "p2taxyear", true},
        {"qvmedexp", "qvmedexp", "m5comp", "m5year", true},
        {"qvytdcdedn", "qvytdcdedn", "y7comp", "y7year", false},
    };
    // Collected apart from the result and handed over only after a commit, so a rolled-back run
    // lists no deletes.
    QStringList deletes;
    r.outcome = runWhole(
        [&] {
            for (const Step& s : kSteps) {
                step(QLatin1String(s.caption));
                const int y = s.majors ? majorsYear : minorsYear;
                // The two money tables lose old years only; the rest also rows above 2100.
                const bool both = QLatin1String(s.table) != QLatin1String("qvytdmoney") && QLatin1String(s.table) != QLatin1String("qvnorm");
                // Each condition carries its own binds, as the one for years above 2100 needs only
                // the company. With a majors year of 2019, qvtran loses 2018 and 2101 and keeps
                // 2019, whereas qvnorm loses 2018 and keeps 2101.
                std::vector<std::pair<QString, QVariantList>> wheres{
                    {QStringLiteral(" where %1 = ? and %2 < ?").arg(QLatin1String(s.compColumn), QLatin1String(s.yearColumn)),
                     {comp(), y}}};
                if (both)
                    wheres.push_back({QStringLiteral(" where %1 = ? and %2 > 2100").arg(QLatin1String(s.compColumn), QLatin1String(s.yearColumn)),
                                      {comp()}});
                for (const auto& [where, binds] : wheres) {
                    // Counted first so that only deletes that have rows to remove are run and
                    // listed. The same condition and binds serve both statements.
                    const int n = db().scalar(QStringLiteral("select count(*) from ") + QLatin1String(s.table) + where, binds).toInt();
                    if (n == 0) continue;
                    const QString sql = QStringLiteral("delete from ") + QLatin1String(s.table) + where;
                    exec(sql, binds);
                    deletes << sql;
                }
            }
        },
        int(std::size(kSteps)));
    if (r.outcome == Outcome::Done) r.deletes = deletes;
    return r;
}

// ---- deletion of old company totals ----

Outcome deleteOldTotals(int year)
{
    // Refuses the current tax year as well, unlike the other runs, because the deletes below
    // include the year given. In 2024 the highest year allowed is 2023, and rows of 2023 go with
    // it.
    if (year >= c().c2taxyear) {
        dialogs().message(kNotThisYear);
        return Outcome::Refused;
    }
    return runWhole(
        [&] {
            const QVariantList b{comp(), year};
            step(QStringLiteral("qvcontrol"));
            // A missing year needs its own test, as in SQL a comparison with null is not true and
            // such rows would stay.
            exec(QStringLiteral("delete from QVCONTROL where C6COMP = ? and (C6ACTYEAR <= ? or C6ACTYEAR is null)"), b);
            step(QStringLiteral("qvcotots"));
            exec(QStringLiteral("delete from QVCOTOTS where C7COMP = ? and (C7ACTYEAR <= ? or C7ACTYEAR is null)"), b);
            step(QStringLiteral("qvcodates"));
            exec(QStringLiteral("delete from QVCODATES where C3COMP = ? and (C3YEAR <= ? or C3YEAR = 0)"), b);
            step(QStringLiteral("qvytdcallow"));
            // The upper limit differs from removeOldRecords, which takes years above 2100: a row
            // of 2500 is removed there but kept here.
            exec(QStringLiteral("delete from QVYTDCALLOW where Y6COMP = ? and (Y6YEAR <= ? or Y6YEAR >= 3000)"), b);
            step(QStringLiteral("qvytdcdedn"));
            exec(QStringLiteral("delete from QVYTDCDEDN where Y7COMP = ? and (Y7YEAR <= ? or Y7YEAR >= 3000)"), b);
        },
        5);
}

} // namespace qv::archive
