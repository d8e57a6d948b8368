#pragma once
// "Read Allowances and Deductions": every employee's current earnings, or current deductions,
// replaced by the rows of a CSV file, one line per employee and code, on the import frame.
//
// Line: pay point, employee number, code, any text, (earnings: quantity,) amount. The first line is
// always a heading. A line of a pay point not on file or of amount 0 is passed over (listed); a code
// that is no whole number refuses the file. An employee's lines take the sequence numbers 1, 2, ...
// in file order, wherever they stand in the file; a line beyond the last sequence refuses the file.
// A deduction code not on file is passed over and keeps its sequence number. For each employee not
// on file the operator is asked whether to go on; No cancels the import with nothing written.
#include "input/importrun.h"

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

enum class AllDedKind { Earnings, Deductions };

ImportResult runAllowDednImport(AllDedKind kind, const QString& path, Progress* progress = nullptr,
                                std::function<void(int)> afterWrite = {});

QString notOnFileQuestion(const QString& number);   // "Employee <number> not on file - do you want to continue? "

} // namespace qv::import
