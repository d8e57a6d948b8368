#pragma once
// Pay points (QVPPT, key P1COMP;P1PPT): three-character groups of employees; "999" is the
// company-total row. The default pay-point range of the report screens and of a new employee.
#include <QString>

namespace qv {

// Default range from qvppttbl as the caller filtered it, over the rows of the current company:
// fromppt := "   ", toppt := "zzz"; then toppt and toppttext from the last row (an empty toppt
// when there is none); fromppt, fromppttext, usdflag (P1NOSTRA) and kindletter (P1SELECTNST) from
// the first row; firstppt := fromppt, lastppt := toppt.
void e09pptlist();

} // namespace qv
