#include "reports/monthendset.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"

namespace qv {

MonthEndSet& monthendset() { return currentSession().kept<MonthEndSet>(); }

void d03setupfolder()
{
    b58companyfolder();
    monthendset().savedpdffolder = ctx().pdffolder;
}

} // namespace qv
