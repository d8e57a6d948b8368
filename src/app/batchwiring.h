#pragma once

namespace qv {

// Registers "Tqvqpeports" and installs the month-end routines of this build into its batch; registers
// the earnings allocation report "Tqvqkmcost" the wage and age distributions
// "Tqvqdistribution", "Tqvqages" and the hours by grade "Tqvqggradehours".
void installRecommendedReports();

} // namespace qv
