// The code-table routines of the work-list runs.
#include "app/worklistwiring.h"

#include "codes/paypoints.h"
#include "codes/pptreporttotals.h"
#include "common/worktables.h"
#include "employees/employeefilters.h"
#include "payroll/records/mtdreads.h"

namespace qv {

void installWorkListServices()
{
    WorkListServices& s = workListServices();
    // A company with more pay points than the table holds has been told so by e00readppts; the
    // run then goes on with the totals entry only, and nothing is written back for its pay points.
    s.e00readppts = [] { e00readppts(); };
    s.e04updateppt = [] { e04updateppt(); };
    // The month-to-date steps of one employee: the standard-deductions listing and the earnings
    // check for the chosen allowance code.
    s.f10readstd = [] { f10readstd(); };
    s.f13readearn = [] { f13readearn(); };
    // The employee filters of the cost master and the other lists by staff scope.
    s.e33fpptandmaster = [] { e33fpptandmaster(); };
    s.e32filterpptman = [] { e32filterpptman(); };
    s.e28filtercurrentmaster = [] { e28filtercurrentmaster(); };
}

} // namespace qv
