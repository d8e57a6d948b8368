#pragma once

namespace qv {

// Registers "Tqvqpeports" and installs the month-end routines of this build into its batch; registers
// the earnings allocation report "Tqvqkmcost" and the wage distribution "Tqvqdistribution".
void installRecommendedReports();

} // namespace qv
