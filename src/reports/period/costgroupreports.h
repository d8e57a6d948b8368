#pragma once
// The current reports grouped by cost centre or grade: report 35 `Tqvqdneccost` "Current NEC by Cost
// Centre", report 36 `Tqvqdnecgrade` "Current NEC by Grade" and report 66 `Tqvqdcostmed` "Current
// Medical Aid by Cost Centre". The cost-centre list of the month-to-date amounts (QVCMASTER, built
// by f202cmastermtd in its own transaction, which also marks the cost centres or grades used) is
// read with the employee's month-to-date amounts in one statement; a group per cost centre or grade
// marked for printing (this company's, never the total line "zzzzzz") with its totals.
//   35, 36: number, name, grade, NEC and ID numbers, (salary,) NEC employee, company and total.
//   66: number, full name, sex, birth date, society, membership number, total, ID number,
//       employee, dependants and company; US$ amounts when the menu item asked for them
//       (worklistvars().medaidcurrency "Y").
#include "reports/engine/engineframe.h"

namespace qv {

bool printneccost();
bool printnecgrade();
bool printcostmedaid();

} // namespace qv
