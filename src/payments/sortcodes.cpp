/*
 * f90readbranch has to run first, because it supplies the branchsortcode that is shortened here:
 * "12 34567" gives "34567".
 */
#include "payments/sortcodes.h"

#include "codes/banks.h"
#include "common/context.h"

namespace qv {

void f277sortcode()
{
    Context& c = ctx();
    f90readbranch();
    QString code = c.branchsortcode;
    code.remove(QLatin1Char(' '));
    if (code.size() > 5) code = code.right(5);
    c.empsortcode = code;
}

} // namespace qv
