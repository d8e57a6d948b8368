#pragma once

namespace qv {

// Registers the screens of bank and cash payments (the transfer layouts, the cash analysis) in the
// menu's screen registry. main() calls it once.
void installPaymentScreens();

} // namespace qv
