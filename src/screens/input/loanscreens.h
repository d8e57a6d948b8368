#pragma once
namespace qv {
// Registers the loan screens under their class names: Tqvleasyloan, Tqvlntran, Tqvloanint.
void installLoanScreens();
} // namespace qv
