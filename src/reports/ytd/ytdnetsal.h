#pragma once
// Report 7 of the Common Reports over a range of periods, `Tqvqdynetsal` "YTD Basic Salary": each
// employee the run selected with his salary, short-time amount, net salary and days summed over
// the range's history (t1salary, t1stamt, t1netsal, t1days; one grouped statement for the
// company), per pay point with pay-point and company totals and the employee counts.
// QuickRep1 printed, QuickRep2 spreadsheet.
#include "reports/engine/engineframe.h"

namespace qv {

// The opener (report 7, scope "P") and its preparer.
bool printytdnetsal();
bool prepytdnetsal();

} // namespace qv
