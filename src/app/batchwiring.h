#pragma once

namespace qv {

// Registers "Tqvqpeports" and installs the month-end routines of this build into its batch.
void installRecommendedReports();

} // namespace qv
