#pragma once
// The built-in rows of the code tables: the allowance codes, deduction codes and company deduction
// components that the pay run, the period totals and the reports book amounts under by number.
// Each routine writes the rows of its own set, most only when the row is missing, a few on every
// call. The sets are tables (systemcodes.cpp) that the routines walk.
#include <QString>

namespace qv {

// Writes every missing built-in allowance code (80, 93-95, 100-111, 408-411) of the current
// company; the filter of qvallowtbl is switched off and the table closed and reopened.
void f95allow93();
// The name of built-in allowance code `code` as the set writes it ("US$ Salary" for 100); empty
// for a code outside the set. Readers use it for a company whose table lacks the row.
QString builtInAllowName(int code);
// The name and letters of a built-in allowance code (its type, register and US$ flags), for a
// report of a company that keeps no row of its own for it; false for any other code.
struct BuiltInAllowFacts {
    QString name, type, reg, usd;
};
bool builtInAllowFacts(int code, BuiltInAllowFacts& facts);
// A built-in allowance code that the system books in US$ (US$ Backpay, Rounding, Salary,
// Rounddown, Service, the brought-forward US$ earnings and benefits, the US$ Xmas bonus).
bool builtInUsdAllowance(int code);
// The deduction check: filter of qvdedntbl off; the set of 101-111 when code 103 is missing; the
// check's own codes (when missing, or always for 117, 118 and 131-135); then 409-422 when missing.
void c30checkdcomp();
// Writes 101, 102, 103, 105-111 unconditionally (US$ flag "N").
void c31compdedns();
// Writes 85, 86, 105 and 107, each only when missing.
void c34provisiondedns();
// When company component 86 is missing: deduction 106 (when it exists) is renamed "Leave
// Provision" and components 86, 96, 105 and 107 are written (c38createdcomp).
void c32chgleaveprov();
void c38createdcomp();
// For the components 108, 109 and 110: when missing or without description, the component and the
// deduction code are written.
void c43checkdcomp();
// foundflag "N" and the current deduction set to 501 "Standard Loan"; written when the company has
// no deduction 501.
void c37loan501();
// Writes deduction 20 "Stores".
void c39storesdedn();
// Writes the PAYE adjustment lines 381-392 and 393-404.
void c28extradedns();
// When the company has no allowance code of type "R", c110firstblank.
void c111anybackincr();
// Creates a "Backpay Increase" code (type "R") at the first free code of 21-80 or 121-180; when
// none is free the operator is told and nothing is written.
void c110firstblank();

inline const QString kNoFreeBackpayCode =
    QStringLiteral("There is no free allowance code (21-80, 121-180) for the Backpay Increase code");

} // namespace qv
