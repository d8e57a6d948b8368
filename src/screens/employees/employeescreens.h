#pragma once

namespace qv {

// Registers the employee screens in the screen registry under their class names, so the
// employee sub-record openers and the menu reach them. main() calls it once.
void installEmployeeScreens();

} // namespace qv
