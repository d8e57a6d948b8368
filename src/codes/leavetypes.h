#pragma once
// Leave types (QVLVETYPE, key L2COMP;L2LVETYPE) and the one-letter leave flag that an employee on
// leave carries. d15rdlvetype (one type of the current company) and d17lvefields (the current row
// into lvetype, lvemax, lvedesc, lveallow) are in common/contextservices.h.
#include "common/contextservices.h"

#include <QString>

namespace qv {

// The leave flag of a leave-type name: "Normal" N, "Maternity" M, "Study" U, "Funeral" F,
// "Special" S, "Sick" I, any other text H (exact comparison).
QString leaveFlagOf(const QString& name);
// p7flag34 := leaveFlagOf(lvedesc).
void d16leavetype();

} // namespace qv
