#pragma once

namespace qv {

// Registers the screens of the code and tax tables (the Tax Tables screen, the company parameters,
// the bank tables)
// in the menu's screen registry, and the upgrade's hook that shows the Tax Tables screen. main()
// calls it once, after installAppScreens().
void installCodeScreens();

} // namespace qv
