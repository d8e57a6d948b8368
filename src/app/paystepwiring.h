#pragma once

namespace qv {

// Installs into the current session the routines that the pay run calls by step name and that
// are built today: the pay-point control accumulators and run totals, the company's bank record,
// the split-cost checks and multipliers, the employee's dates, loans of absent staff, automatic
// cash in lieu of leave, split and daily costs (with the cost allocation's sources), minimum wage,
// the year-to-date amounts, the leave flag, the earnings pass (with its money-record and leave-due
// readers), the deductions pass (with its year-to-date, statutory and medical-aid steps), the first
// deduction row, the tax steps (with the gross-up's statutory and forecast rounds) and the
// company's report folder. main() calls it once; the steps that are not built yet stay
// uninstalled, so a pay run stops at them and keeps nothing.
void installPaySteps();

} // namespace qv
