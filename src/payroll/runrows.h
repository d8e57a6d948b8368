#pragma once
// Rows a full run knows are not there. A full run empties the company's payslip, MTD and coinage
// tables as it starts (a06emptytables); until the run ends, an employee's row in one of them exists
// only once the run itself has written it. The writers ask first, so a full run does not count or
// delete, employee by employee, rows it knows are absent. Outside a full run nothing is known and
// every writer looks as before.
//
// The QVPAYE row of the period is removed when an employee's calculation starts
// (preparepayerow); until a row of that employee and period is written, it is known absent too.
#include <QString>
#include <QtGlobal>

namespace qv {

// The full run's tables are empty for the company from now on (called right after they are emptied).
void beginEmptiedTables();
// Nothing is known any longer (the run ended, or it never began).
void endEmptiedTables();
// True only inside a full run, for a table emptied at its start, when the run has not written the
// employee's row of `table` since (table as in the statements, any case).
bool knownAbsent(const QString& table, const QString& number);
// The run wrote (or may have written) the employee's row of `table`.
void noteWritten(const QString& table, const QString& number);

// The full run in progress, numbered afresh by each beginEmptiedTables (0 outside a full run):
// a reader keeps what cannot change during the walk (code tables) under it and reads it again in
// the next run.
quint64 fullRunSerial();

// Ends what is known when the scope ends, however it ends (a run that throws included).
struct EmptiedTablesScope {
    EmptiedTablesScope() = default;
    ~EmptiedTablesScope() { endEmptiedTables(); }
    EmptiedTablesScope(const EmptiedTablesScope&) = delete;
    EmptiedTablesScope& operator=(const EmptiedTablesScope&) = delete;
};

// The QVPAYE row of company `comp`, employee `number`, tax year and period was just removed, or
// some QVPAYE row was written; payeRowKnownAbsent answers true only inside a full run, for the key
// last removed, when nothing was written to QVPAYE since.
void notePayeRowRemoved(const QString& comp, const QString& number, int taxyear, int period);
void notePayeRowWritten();
bool payeRowKnownAbsent(const QString& comp, const QString& number, int taxyear, int period);

} // namespace qv
