#pragma once
// Codes in use and bonus runs: the allowance and deduction codes that carry company totals in a
// period or range, and the per-period bonus-run and final-run tables of the tax year.
#include <QString>
#include <array>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Decision rules (no database, no context)
// ---------------------------------------------------------------------------------------------

// The codes collected when only the listed codes are wanted: allowances below 92, 93, 94, 95, 100,
// 121-180 and 221-407; deductions below 87, 89, 98, 100, 111-120 and 141-180.
bool isListedAllowanceCode(int code);
bool isListedDeductionCode(int code);

// Adds a code to a list (kept in the order first met) when it is not there yet; a full list
// (420 codes) takes no more. Returns true when the code was added.
bool addCodeOnce(std::array<int, 421>& list, int& count, int code);

// ---------------------------------------------------------------------------------------------
// Routines on the company context and the data module
// ---------------------------------------------------------------------------------------------

void m93storecodes();
void m94checkifused();     // adds allowcode (kindletter "A") or dedncode to its list once
void m101anybonuses();

} // namespace qv
