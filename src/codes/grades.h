#pragma once
// Grades (QVGRADE, key G1COMP;G1GRADE): the look-up and read of one grade into the grade
// variables of the context, and the default grade of an employee who has none.
#include <QString>

namespace qv {

// foundflag "N", g1newmin and g1nece 0; an empty m1grade first gets the employee a grade
// (f181nogrades). Locates (c2comp, m1grade) exactly, then in any letter case, then once more
// exactly with the code's blanks removed and the code left-justified in six places; found:
// foundflag "Y" and f130readgrade.
void f129locategrade();
// The current QVGRADE row into the grade variables (m1grade, g1desc, g1newmin, ...), with the
// currency portions adjusted for the company's sector and currency settings; necgradefound and
// necgradepos from the loaded council wage table (f171checknecgrade).
void f130readgrade();
// Gives the current employee (m1number) the company's first grade, creating "  WGR1" named
// "Worker Grade 1" when the company has no grade; the code is written to the employee's QVMASTER
// row and to m1grade.
void f181nogrades();

} // namespace qv
