#pragma once

namespace qv {

// Registers the payroll screens (the back pay for agricultural allowances, "Tqvbackagric") in the
// menu's screen registry. installAppScreens() calls it.
void installPayrollScreens();

} // namespace qv
