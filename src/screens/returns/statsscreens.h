#pragma once
// The labour-statistics and levy return screens: the mining labour return, the manpower
// development and standards levies and the quarterly employment statistics.
namespace qv {
void installStatsScreens();
}
