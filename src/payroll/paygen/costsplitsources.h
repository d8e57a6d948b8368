#pragma once
// The cost allocation's valuation of the employee's rows, handed to the run's split-cost and
// daily-cost steps (runcostsplit.h): the split rows valued and totalled by f207addmcost with the
// overtime multipliers of f208mcostrates, the daily rows valued by a255anydcosts.
#include "payroll/paygen/runcostsplit.h"

namespace qv {

// The employee's split-cost rows: valued (each row's amounts written back, rows without time
// deleted), the normal hours, the overtime column totals with their multipliers, and the cost
// centre the employee is charged to when none of his rows is for his own cost centre (the first
// cost centre with time).
SplitCostTotals splitcostrows();
// The employee's daily cost rows: valued (QVDAYMAN amounts written), the days worked and the
// amount of the rows.
DailyCostTotals dailycostrows();

// Installs the two sources into costsplitsources() of the current session.
void installCostSplitSources();

} // namespace qv
