#pragma once
// The leave kind of an employee from his leave letter (QVMASTER m1lveflag), for the pay run, the
// personal and dates screens: the leave-type name and whether he is on leave.
#include <QString>

namespace qv {

struct LeaveFlag {
    QString leaveletter;   // the caller's leave code; "H" or "N" afterwards as the table below says
    QString leavename;     // "Normal", "Maternity", "Study", "Funeral", "Special", "Sick"
    QString onleave;       // "Yes" / "No"
};

LeaveFlag& leaveflag();

// From leaveflag().leaveletter: "H", " " or "" -> "Normal", "No", letter "H"; "M" Maternity, "U"
// Study, "F" Funeral, "S" Special, "I" Sick, each "Yes" with the letter kept; any other letter ->
// "Normal", "Yes" and the letter "N".
void h80leaveflag();

} // namespace qv
