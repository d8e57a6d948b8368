#pragma once

namespace qv {

// Registers the payroll screens (pay generation "Tqvpaygen", the back pay for agricultural
// allowances "Tqvbackagric") in the menu's screen registry. installAppScreens() calls it.
void installPayrollScreens();

} // namespace qv
