#pragma once
namespace qv {
// Registers the loan screens under their class names: Tqvleasyloan, Tqvlntran, Tqvloanint,
// Tqvelntran, Tqvfixlntran, Tqvdeloldloans.
void installLoanScreens();
} // namespace qv
