#pragma once
// The routines of the code tables that the work-list runs of common/worktables call through
// WorkListServices, installed into the current session (main() does it for the session it
// begins, after the version check and the menu's services).
namespace qv {

// e00readppts (the pay-point table) and e04updateppt (its totals written back to QVPPT).
void installWorkListServices();

} // namespace qv
