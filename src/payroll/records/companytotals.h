#pragma once
// The period's company totals of a full pay run (QVCOTOTS): one row for every pay point that had
// employees in the run and one for the company under "999", with the counts of employees by kind,
// the money totals of the period in both currencies, the brought-forward and carried-forward gross
// and net, and the settings under which the run was made; and each pay point's employee counts in
// QVPPT. Written after the control totals (which add the pay points' employer levies) from the
// accumulators of cotaccum.h.
//
// A row that cannot be written is listed with the run's failures, so the run is undone whole.
#include "payroll/records/cotaccum.h"

#include <QString>

namespace qv {

// The step "companytotals".
void writecompanytotals();

// The totals that other steps of the run keep in registers of their own (payment methods,
// starters, leavers, absentees, leave paid in advance, cash paid, gross and net) and the
// brought-forward gross and net, set into the accumulators of a pay-point index.
void takeotherparts(int index);
// The company sums: a pay point's accumulators added by the rules of the company row (some
// counts only while pays are left, some amounts only outside a Final FDS period, the levies and
// arrears under their switches).
void addcompanysums(CototsAccum& company, const CototsAccum& ppt);

} // namespace qv
