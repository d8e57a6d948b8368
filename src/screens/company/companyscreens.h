#pragma once

namespace qv {

// Registers the screens of company set-up (the company take-on "Tqvnewcomp") in the screen
// registry. main() calls it once, next to installEmployeeScreens().
void installCompanyScreens();

} // namespace qv
