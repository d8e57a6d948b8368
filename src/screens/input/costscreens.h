#pragma once
// The cost allocation screens: multiple cost centre entry (and the daily-cost screens beside it).
namespace qv {

// Registers the cost allocation screens by name for the menu.
void installCostScreens();

} // namespace qv
