#pragma once
// The company's note and coin analysis of the period's cash pay (QVCASH, one row per company):
// how many notes or coins of each of the seven denominations the cash pay of every employee needs,
// the amount paid in each and the amount not broken down. Written once after the employee loop of
// a full run from the coinage totals of the run (the company column of the per-pay-point coinage).
namespace qv {

// The step "cashtotals": the company's QVCASH row replaced by the run's analysis (a run without
// cash pay writes a row of zeros). A row that cannot be written is listed with the run's failures,
// so the run is undone whole and the previous analysis stays.
void postcashtotals();

} // namespace qv
