#include "reports/monthendset.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "reports/payslips.h"

namespace qv {

MonthEndSet& monthendset() { return currentSession().kept<MonthEndSet>(); }

void d03setupfolder()
{
    b58companyfolder();
    monthendset().savedpdffolder = ctx().pdffolder;
}

bool d60monthendpayslips(const QString& fromppt, const QString& toppt)
{
    resetPayslipRequest();
    loadStoredPayslipOptions();
    PayslipRequest& r = payslipreq();
    r.onepdfeach = QStringLiteral("N");
    if (!fromppt.isEmpty()) r.fromppt = fromppt;
    if (!toppt.isEmpty()) r.toppt = toppt;
    return b67preview();
}

} // namespace qv
