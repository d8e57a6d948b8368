#pragma once
// One pay period's history rows of the open company carried between two databases of the company
// through comma-separated transfer files (the multi-mode repair screen, modes 7 to 10), and the
// removal of one employee's rows of one period ("Remove Records").
#include "repairs/repairrun.h"

#include <QString>
#include <QStringList>

namespace qv {

// The rows "Remove Records" would remove of employee `number` in `period` of the viewed year.
struct PeriodRows {
    int trans = 0, allows = 0, dedns = 0;
};
PeriodRows periodrowsof(const QString& number, int period);

// "Remove Records": asks first, naming the employee, the period and the rows, then removes his
// QVTRAN row and his QVYTDALLOW and QVYTDDEDN rows of that period of the viewed year, in one run.
RepairOutcome removeperiodrows(const QString& number, const QString& name, int period, PeriodRows* removed = nullptr);

// Modes 7 ("Export Missing Transactions": the four sections of `period`) and 9 ("Export YTD
// Allowances": the allowance section of the current period): files only, each written whole; a
// file that cannot be written is reported and the next section follows. Asks first.
struct TransferExport {
    QStringList written;   // paths
    QStringList failed;    // messages
};
bool exportsections(int mode, int period, TransferExport* result = nullptr);

// Modes 8 ("Import Missing Transactions": transactions, extra transactions, deductions and
// allowances) and 10 ("Import YTD Allowances": allowances) for `period` of the viewed year. Every
// section's file is read whole (quotes honoured) and checked before anything is deleted: a missing
// file or a bad line (named by its number) refuses the import with nothing changed. Then, in one
// repair run, the period's rows of the company are replaced by the files' rows; a row whose
// employee is not on file is passed over and named; an extra-transactions line fills the period's
// transaction row of its employee, the rebuilt row carrying the period's pay date and the
// program's release.
struct TransferImport {
    int rows = 0;            // rows written
    QStringList passedOver;  // "file line n: employee x is not on file"
};
RepairOutcome importsections(int mode, int period, TransferImport* result = nullptr);

} // namespace qv
