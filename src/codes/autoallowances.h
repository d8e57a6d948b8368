#pragma once
// The company's automatic allowances: up to four nominated allowance codes with a default amount
// each, and the housing and transport bases, in its QVPARAM row.
#include <QString>
#include <array>

namespace qv {

struct AutoSlot {
    bool on = false;     // the slot's box reads "Yes"
    int code = 0;
    double amount = 0;
};
using AutoSlots = std::array<AutoSlot, 4>;

// Whether `code` may be nominated: codes 1-90 and 94 of types T, B, N and D of the company.
bool autoAllowanceAllowed(const QString& comp, int code);
// A basis letter as the screen keeps it: "C", "G", "I"; any other letter "C".
QString autoBasis(const QString& letter);

// Writes the slots into the company's QVPARAM row, inside the caller's transaction: a slot that is
// off (or has no code) is written as code 0, amount 0, flag "N"; a slot of a "Rate per Days"
// allowance has no default amount. The housing and transport bases are written back as autoBasis
// of the stored letters; their amounts are not touched. False (nothing written) when the company
// has no QVPARAM row.
bool writeAutoAllowances(const QString& comp, const AutoSlots& autos);
// The same for the automatic deductions in the company's QVQUEST settings row (Q1SEQ "0"):
// Q1DCODE1-4, Q1DAMT1-4 and the in-use flags Q1FLAG5, Q1FLAG2, Q1FLAG3, Q1FLAG4.
bool writeAutoDeductions(const QString& comp, const AutoSlots& autos);

} // namespace qv
