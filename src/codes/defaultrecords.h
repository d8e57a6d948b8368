#pragma once
// The company's first records, the defaults a new employee starts from (first pay point, cost
// centre, department and grade with its minimum rate), the company-total pay point "999", the
// reads of a pay point and a cost centre, the cost centres in memory for the runs and the count
// of employees a report prints.
#include <QString>

namespace qv {

// QVCOST filtered to the current company without the cost-centre total line "zzzzzz":
// filtertext := "c1cost <> 'zzzzzz' and c1comp = '<company>'", applied to qvcosttbl.
void e17filtercost();
// A pay run's employee loop holds the cost centres e17filtercost read: while the hold is on, a later
// e17filtercost with the same filter, in the same transaction, on the cursor still filtered by it,
// keeps the rows the cursor holds instead of reading them again (the cursor follows its own posts;
// a detail re-reads when its pay point moves). Every other write of QVCOST in the loop lets them go
// (forgetcostcentres); the end of the hold does too.
void holdcostcentres(bool on);
void forgetcostcentres();
// The hold for the life of a scope: an employee loop that writes no cost centre (the cost reports'
// looks at their employees).
class CostCentresHeldScope {
public:
    CostCentresHeldScope() { holdcostcentres(true); }
    ~CostCentresHeldScope() { holdcostcentres(false); }
    CostCentresHeldScope(const CostCentresHeldScope&) = delete;
    CostCentresHeldScope& operator=(const CostCentresHeldScope&) = delete;
};
// firstcost, firstcostdesc := the first cost centre of the company (costfound "Y"), else empty
// and costfound "N". Leaves qvcosttbl filtered by e17filtercost.
void f101firstcost();
// firstppt, firstpptdesc (pptcount := 0 when the company has no pay point), f101firstcost, and
// firstgrade, firstgradedesc, firstrate: a farming company (p7flag85 "Y") takes grade "    a1"
// (f129locategrade) when it exists, any other company its first grade. With minimum wages held as
// salaries (p7flag97 "S") firstrate is the minimum per unit of normal time (c2normaltime; 0 when
// that is 0), to four decimals. A farming company sets m1grade to "    a1" (or the stored form found).
void f100firstrecs();
// firstdept, firstdeptdesc := the first department of the company in qvdeparttbl as filtered.
void f103firstdept();
// Makes sure the company has pay point "999" (c7ppt := "999"; the QVPPT filter is switched off).
void f119ppt999();
// The current QVPPT row into m1ppt, pptdescread, p1nssano, p1autocill, p1netovertime ("N" unless
// stored "Y") and pptdescshown.
void f120readppt();
// The message when the company has more cost centres than the run's tables hold.
QString tooManyCostsText();
// Loads the company's cost centres (without "zzzzzz") into costcodes, costdescs, costnosplits,
// costtasks and costrates (entries 1..costcount). More than kMaxCostCentres are refused with one
// message and nothing is loaded (costcount 0, false).
bool f121storecosts();
// foundflag; costdesc := the description of cost centre m1cost, or "Cost Centre Removed";
// costdescname := costdesc in name case.
void f122readcost();
// foundflag "N", costdesc and deptcode empty; cost centre m1cost read (f125readcost) when found.
void f123locatecost();
// Writes cost centre m1cost with description costdesc (edited when it exists, else inserted).
void f124newcost();
// The current QVCOST row into the cost-centre variables.
void f125readcost();
// willprint := "Y"; printcount + 1, shown as the count of the run's progress.
void f19willprint();

} // namespace qv
