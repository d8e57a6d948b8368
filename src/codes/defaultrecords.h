#pragma once
// The company's first records, the defaults a new employee starts from: first pay point, cost
// centre and grade (with its minimum rate), and the cost-centre filter without the total line.
#include <QString>

namespace qv {

// QVCOST filtered to the current company without the cost-centre total line "zzzzzz":
// filtertext := "c1cost <> 'zzzzzz' and c1comp = '<company>'", applied to qvcosttbl.
void e17filtercost();
// firstcost, firstcostdesc := the first cost centre of the company (costfound "Y"), else empty
// and costfound "N". Leaves qvcosttbl filtered by e17filtercost.
void f101firstcost();
// firstppt, firstpptdesc (pptcount := 0 when the company has no pay point), f101firstcost, and
// firstgrade, firstgradedesc, firstrate: a farming company (p7flag85 "Y") takes grade "    a1"
// when it exists, any other company its first grade. With minimum wages held as salaries
// (p7flag97 "S") firstrate is the minimum per unit of normal time (c2normaltime; 0 when that is 0),
// to four decimals. A farming company sets m1grade to "    a1" (or the stored form found).
void f100firstrecs();

} // namespace qv
