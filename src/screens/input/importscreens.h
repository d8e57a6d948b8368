#pragma once

namespace qv {

// Registers the standard import screen (Tqvinput) in the menu's screen registry.
void installImportScreens();

} // namespace qv
