#pragma once
// Rows a full run knows are not there. A full run empties the company's payslip, MTD and coinage
// tables as it starts (a06emptytables); until the run ends, an employee's row in one of them exists
// only once the run itself has written it. The writers ask first, so a full run does not count or
// delete, employee by employee, rows it knows are absent. Outside a full run nothing is known and
// every writer looks as before.
//
// The QVPAYE row of the period is removed when an employee's calculation starts
// (preparepayerow); until a row of that employee and period is written, it is known absent too.
#include <QSet>
#include <QString>
#include <QStringList>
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

// The run wrote the employee's money record (QVMONEY) with its current mark; moneyMarksWritten
// lists the employees (trimmed) written so inside the full run in progress (none outside one).
void noteMoneyMarkWritten(const QString& number);
QSet<QString> moneyMarksWritten();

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
// last removed, when nothing was written to QVPAYE since, or for an employee who held no row of
// the period the run read its holders of (notePayeRowHolders) and has not been written since.
void notePayeRowRemoved(const QString& comp, const QString& number, int taxyear, int period);
// A row of an employee not named was written: what is known of the period's holders is dropped.
void notePayeRowWritten();
// The row of this key was written (or may have been): the employee holds one of the period.
void notePayeRowWritten(const QString& comp, const QString& number, int taxyear, int period);
// Inside a full run: the employees (numbers, any padding) holding a QVPAYE row of company `comp`,
// tax year and period as read now; every other employee's row of that period is known absent
// until the run writes it.
void notePayeRowHolders(const QString& comp, int taxyear, int period, const QStringList& numbers);
bool payeRowKnownAbsent(const QString& comp, const QString& number, int taxyear, int period);

} // namespace qv
