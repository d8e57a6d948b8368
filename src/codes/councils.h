#pragma once
// Industry councils (QVNEC): the council read into the context's council variables (with the
// dated levy percentages of the farm councils and the sector rules), the employee's and the
// company's council with their fallbacks, the default council of an empty table, the councils
// that have employees with their WCIF percentages, the council list of the reports and the
// gratuity parameters of a council. Results go to ctx() ("councils and minimum wages").
// The company council code is padded by f214companynec (common/contextservices.h).
#include <QString>

#include <functional>

namespace qv {

// foundflag "N"; locates N2NEC = neccode (exact) and, when found, loads it (f78necfields) and
// sets foundflag "Y".
void f70readnec();
// Copies the row qvnectbl stands on into the council variables. In a commercial-sector company
// the NSSA ceiling is turned into the local currency at the period's cross rate once: reading
// councils again converts the same ceiling again rather than the converted one.
void f78necfields();
// The dated levy percentage of the agricultural and horticultural councils (agrnecpcent); with
// necallcompany "Y" the company pays twice it and the employee nothing. Other councils keep
// their stored percentages.
void f76necpercent();
// The levy percentage of the farm councils for a pay date's year and month.
double farmLevyPercent(int year, int month);
// The current employee's council (m1nec; else c2nec; else the first council). An employee whose
// council is missing is moved to the council found: M1NEC saved, the names read again.
void f71findnec();
// The company's council: c2nec, else necslot1, else the first council.
void f77startnec();
// The first council row, or the default council of an empty table; necslot1 := neccode.
void f75firstnec();
// Writes the default council (f74initialnec) and makes it the company's council (C2NEC).
void f73createnectable();
// Inserts (or rewrites) the default row of neccode with the sector's defaults.
void f74initialnec();
// The councils that have employees, in code order, into slots 1..5 with their US$ flags and
// WCIF percentages; companywcif. Month-to-date rows when callmode is "C", else master rows
// ("P": current employees only). A council beyond the fifth is reported and left out.
void b91numnec();
// The councils in use counted over the current staff's master rows, whatever the caller's mode:
// a pay run counts them before it writes the period's month-to-date rows, so the first period of
// a council (a new company, an employee moved to another council) finds its own rate.
void numnecOfCurrentStaff();
// empwcif := the WCIF percentage of the slot of m1nec (companywcif when none).
void b89whichnec();
// necwcif, empnecnst := those of the slot of m1nec (unchanged when none).
void b91whichnec();
// The council list (entries 1..20): codes, names, WCIF percentages; more are reported.
void b90necwcif();
// As b90necwcif, with necindex of the company council, neccount and manynecs; `showControls`
// (when given) is told whether the caller's council combo and label are shown (two or more
// councils; the combo then shows "No").
void b92anynec(const std::function<void(bool shown)>& showControls = {});
// necindex, necwcif (to cents), displayname and neccode of the list entry of m1nec.
void b93findnec();
// gratyears and gratbase of the council m1nec.
void d65whichnec();

} // namespace qv
