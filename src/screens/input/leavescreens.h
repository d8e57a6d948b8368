#pragma once
// The leave and medical-expense screens of the input folder: the leave capture screen, its
// transaction dialog, the medical expenses take-on and the gratuity transactions enquiry.
namespace qv {

void installLeaveScreens();

} // namespace qv
