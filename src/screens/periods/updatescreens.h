#pragma once
namespace qv {
// Registers the pay update screen ("Tqvpayupdate") in the menu's screen registry.
// installAppScreens() calls it.
void installUpdateScreens();
} // namespace qv
