#pragma once
// Archives: former employees out of the payroll (into QVXMASTER, QVXPMASTER, QVXTRAN) and back,
// the bulk move of old rows into their archive twins, the removal of old years and the deletion
// of old company totals.
//
// Every run is one qv::RunTransaction holding the company's major-run lock: it commits whole or,
// on any failure, keeps nothing, reports the failure once and shows no closing message. Every
// statement names the current company (c2comp): a file may hold other companies' rows. The runs
// are set-based: one statement per table and step, never a statement per employee.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

namespace qv::archive {

enum class Outcome {
    Refused,   // a check refused the run (message shown); nothing written
    Held,      // the major-run lock is held elsewhere; nothing written
    Failed,    // the run failed and was rolled back; the failure was shown
    Done,      // committed
};

inline const QString kNotThisYear = QStringLiteral("You are not allowed to Archive for This Year");
inline const QString kLastRealYear = QStringLiteral("2100");

// A test hook: called with the name of each step before it runs (a test throws from it to fail a
// run part-way through).
std::function<void(const QString& step)>& stepHook();
// When set, every statement the runs execute is added to it with its values (the benchmark
// replays them alone).
struct LoggedStatement {
    QString sql;
    QVariantList binds;
};
std::vector<LoggedStatement>*& statementLog();

// ---- former employees (Tqvdelete) ----
struct LeftEmployee {
    QString number, ppt, name;
};
struct FormerStaffResult {
    Outcome outcome = Outcome::Refused;
    int read = 0;       // employees whose end year qualifies
    int archived = 0;   // of them, archived
    std::vector<LeftEmployee> left;   // read but kept: history from the archive year on
};
// The employees of the company whose end year is before `year` (or above 2100) and, of those,
// the ones without history from `year` on: their master, pay-point index and history rows go to
// the archive, their old year rows are deleted and their current records removed.
FormerStaffResult archiveFormerEmployees(int year);
// "There were N Employees that had Transactions after Y and were therefore not deleted".
QString leftBehindMessage(int count, const QString& yearText);
// The confirmation of the archive screen.
QString formerStaffQuestion(int year);

// ---- the bulk move (Tqvnewarchive) ----
enum class MoveKind { AllowancesAndDeductions, Employees, Transactions };
struct MoveResult {
    Outcome outcome = Outcome::Refused;
    QStringList addedColumns;   // "TABLE.COLUMN TYPE" added to an archive table
    int moved = 0;              // rows copied (and deleted from the source)
};
// Source column name -> archive column name: the leading source prefix becomes the archive prefix.
QString archiveColumnName(const QString& source, const QString& sourcePrefix, const QString& archivePrefix);
// The column type text for an archive column made after a source column of this stored type
// (RDB$FIELD_TYPE, sub type, scale, character length); empty for a type without a mapping.
QString archiveColumnType(int fieldType, int subType, int scale, int charLength);
MoveResult bulkMove(MoveKind kind, int year);
QString moveQuestion(MoveKind kind, const QString& yearText);
QString moveStatus(MoveKind kind);

// ---- return of an archived employee (Tqvmarchive) ----
// Brings `number` back into the payroll: master, pay master and dates from the archive, the
// archive master rows removed. Refused (nothing changes) when the number is a current employee
// or not archived.
Outcome returnEmployee(const QString& number);
QString returnQuestion(const QString& number);

// ---- removal of old years (Tqvdeltran) ----
struct RemovalResult {
    Outcome outcome = Outcome::Refused;
    QStringList deletes;   // the DELETE statements run, in order
};
RemovalResult removeOldRecords(int majorsYear, int minorsYear);
QString removalQuestion(const QString& majorsText);

// ---- deletion of old company totals (Tqvdelcomp) ----
Outcome deleteOldTotals(int year);
inline const QString kDeleteTotalsQuestion = QStringLiteral("Are you sure you want to delete these old Control Totals? ");

} // namespace qv::archive
