#pragma once
// Cost centres (QVCOST) and departments (QVDEPART): a new cost centre, the filter that hides the
// total lines, and the read and write of a department. The cost-centre filter without the total
// line (e17filtercost) and the cost-centre reads are with the default records (defaultrecords.h).
#include <QString>

namespace qv {

// Adds cost centre m1cost named costdesc when the company has none of that code (compared without
// regard to case) and reads it (f122readcost); an existing cost centre stays unchanged.
void b39newcost();
// e17filtercost, then the pay points without "999" (e01filterppt).
void e18filtertotals();
// foundflag "N", deptdesc empty; the company's department deptcode (exact): deptdesc, foundflag "Y".
void j73readdept();
// Writes the company's department deptcode with deptdesc (edited when it exists, else inserted).
void j74writedept();

} // namespace qv
