#pragma once

namespace qv {

// Registers the screens of the app folder (the repair screens of the database) in the menu's
// screen registry. main() calls it once, before the start screen.
void installAppScreens();

} // namespace qv
