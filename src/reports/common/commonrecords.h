#pragma once
// Record routines of the Common Reports run for the cash in lieu of leave of the last three
// periods (report 58) and the payee index (report 57), with the used mark of a medical-aid scheme in
// the run's list of schemes. The records read this company's rows of the employee in hand (ctx().m1number), fill the
// report row (commonrun().rowamt) and select the employee (ctx().willprint "Y"); the payee index
// rows (QVALPHA) go into the run's transaction.
#include "reports/common/commonprep.h"

#include <QString>
#include <vector>

namespace qv {

// ---- the option reader --------------------------------------------------------------------------
// Report 44's compared field (the run's fieldletter) from the "Field to Print" box: "Net Basic"
// (and "Basic", which the box also accepts) "B", "Allowance" "A", "Deduction" "D", "Net Pay" "N",
// "Gross" "G", "PAYE" "P", any other text "N". (The file name takes "P" for any other text: the
// box itself turns one into "PAYE".)
QString fieldletterfromwhat(const QString& cmbwhat);

// ---- report 58 ---------------------------------------------------------------------------------
// The expected cash in lieu of leave of `quantity` days in period `period` of tax year `year`:
// the employee's history row of that period (b130readtran) gives the salary, which with his days
// (m1days above 0) gives the daily rate and the leave rate (d220lrate); the amount is the leave
// rate times the quantity, to cents. 0 without a history row or days. Nothing of the employee's
// loaded figures changes.
long double cillexpected(int year, int period, long double quantity);
// The paid CILL (allowance 8) of the last three periods (commonrun().last3, latest first) into
// rowamt1, rowamt3 and rowamt4; the expected amounts into monthamt7 .. 9 and the differences
// (expected - paid) into monthamt10 .. 12. Selected when any of them is not 0. The viewed year,
// period and rowperiod are given back afterwards.
void last3cillrecord();
inline constexpr int kCillCode = 8;

// ---- report 57 ---------------------------------------------------------------------------------
// An employee paid neither in cash nor by cheque, by the run's method (p7flag83, "A" any), with a
// net above 0 gets his payee index row (a194createamaster) under the payee first name with "First
// Name Order" at "Yes" (salaryflag "Y"), else the payee name; his surname when that is empty.
// A row that cannot be written stops the run (the message has been shown).
void addpayeeindex();

// ---- the medical-aid scheme list ---------------------------------------------------------------
// The first scheme of the list whose key (society code and scheme code) equals `key` gets the used
// mark "Y"; a list whose first key is empty is left as it is. True when one was marked.
bool markmedscheme(std::vector<MedaidScheme>& list, const QString& key);

} // namespace qv
