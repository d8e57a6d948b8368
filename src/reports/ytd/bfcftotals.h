#pragma once
// "Control Totals Bfwd / Cfwd Totals": one line per pay period of a tax year from the company-total
// rows of QVCOTOTS (pay point "999") whose gross and net are both other than 0, with the release
// that generated it, its pay day, gross and net brought forward, of the period and carried forward,
// PAYE, allowances and deductions, and the year's sums. The local list and the US$ list print the
// split fields of their currency; the comma-separated file carries the plain fields. It reads with
// bound values and writes nothing.
#include "reports/engine/reportlayout.h"

#include <QString>
#include <memory>

namespace qv {

// The year's lines in period order: c7rel, c7period, payday and every amount field of the three
// lists (lower-case names as stored).
std::unique_ptr<rep::MemoryRows> bfcfLines(int year);

// QuickRep1 (local), QuickRep3 (US$; `usd`) or, for printmode "E", QuickRep2 (the file).
rep::LayoutPtr bfcfLayout(int year, bool usd, const QString& printmode, rep::MemoryRows* rows);

// The list of `year` in ctx().printmode. False when nothing went out.
bool bfcfReport(int year, bool usd);

} // namespace qv
