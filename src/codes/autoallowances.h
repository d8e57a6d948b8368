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

// Writes the slots and bases into the company's QVPARAM row, inside the caller's transaction: a
// slot that is off (or has no code) is written as code 0, amount 0, flag "N"; a slot of a "Rate
// per Days" allowance has no default amount. The housing and transport amounts are not touched.
// False (nothing written) when the company has no QVPARAM row.
bool writeAutoAllowances(const QString& comp, const AutoSlots& autos, const QString& housingBasis,
                         const QString& transportBasis);

} // namespace qv
