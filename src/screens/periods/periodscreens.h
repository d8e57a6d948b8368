#pragma once
// The screens of period processing, registered by class name.

namespace qv {

// The pay calendar "Tqvcodates" (Company Pay Dates, Start of Pay, Year End Pay Date).
void installPeriodScreens();

} // namespace qv
