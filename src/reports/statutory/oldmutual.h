#pragma once
// Report 8 of the Common Reports, `Tqvqfoldmutual` "Old Mutual Excel File": the pension figures of
// each employee the run selected as a spreadsheet: a heading row, a row per employee and the
// company totals (the count and the sums of the six amount columns). Columns: Number, Pension No,
// Name (the surname), Inits, ID No, Sex, DOBirth, Salary, Curr Emp Pension, Curr Comp Pension, Emp
// Pension, Comp Pension, Total, End Date. The salary is the one the run's pension rule worked out
// (its work row's p5amt8; the row's p6btotal1 is never filled by that rule), the pension figures
// its p6total1 and p6total2 and their sum (the rule leaves p6btotal2 at 0 for the current period);
// the current contributions the master's m1amount1 and 2.
#include "reports/engine/engineframe.h"

namespace qv {

// The column headings, left to right.
QStringList oldMutualHeadings();

bool printoldmutual();

} // namespace qv
