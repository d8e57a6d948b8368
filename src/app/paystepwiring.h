#pragma once

namespace qv {

// Installs into the current session the routines that the pay run calls by step name and that
// are built today: the pay-point control accumulators, the company's bank record, the employee's
// leave flag and the company's report folder. main() calls it once; the steps of the calculation
// that are not built yet stay uninstalled, so a pay run stops at them and keeps nothing.
void installPaySteps();

} // namespace qv
