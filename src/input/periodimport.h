#pragma once
// "Read Excel Period File": a whole period's current earnings, or current deductions, of the
// company's employees from a CSV file prepared outside the payroll, on the import frame (one check
// pass, then one write transaction).
//
// Every data line starts with pay point, its description, employee number, surname, cost centre,
// its description, grade and ID number. Pay points, cost centres and grades new to the company are
// added (also for lines whose employee is then passed over). An employee not on file is offered for
// creation after the check pass. An employee may appear once: a second line of his is refused.
//
// Earnings: everybody of the tax year is marked absent and the company's current earnings are
// cleared; each listed employee gets his salary, rate, days, PAYE, leave allowance and up to ten
// earnings rows. Deductions: the company's current deductions are cleared; each listed employee
// gets his statutory amounts, short time and up to ten deduction rows (codes below 88 and 96; a
// pair of another code with an amount is written nowhere and listed after the run).
#include "input/importrun.h"

#include <QString>

#include <functional>

namespace qv {
class Progress;
}

namespace qv::import {

enum class PeriodFile { Earnings, Deductions };

// `afterWrite` is called after each line written (its number in the file); the tests stop a run there.
ImportResult runPeriodImport(PeriodFile kind, int headerLines, const QString& path, Progress* progress = nullptr,
                             std::function<void(int)> afterWrite = {});

inline const QString kPeriodEntry = QStringLiteral("Period File");

} // namespace qv::import
