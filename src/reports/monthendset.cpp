#include "reports/monthendset.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "codes/paypoints.h"
#include "common/paymethods.h"
#include "db/filter.h"
#include "employees/employeefilters.h"
#include "reports/controlbypoint.h"
#include "reports/netpaylisting.h"
#include "reports/payslips.h"
#include "reports/reportheads.h"
#include "reports/reportrequest.h"
#include "reports/signaturelists.h"

namespace qv {

MonthEndSet& monthendset() { return currentSession().kept<MonthEndSet>(); }

void d03setupfolder()
{
    b58companyfolder();
    monthendset().savedpdffolder = ctx().pdffolder;
}

bool d09pptcotots()
{
    Context& c = ctx();
    // The period the screen opens on, every pay point.
    c.viewyear = c.workyear = c.c2taxyear;
    c.toperiod = c.viewperiod = c.c2period;
    if (!e09startppt()) return false;
    c.outfiletitle = QStringLiteral("Ppt Control");
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("F");
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    n127filename();
    return printcontrolbypoint();
}

bool d48signature(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    if (!e09startppt()) return false;
    SignatureOptions o;
    o.mode = 1;
    o.ranges.fromppt = fromppt.isEmpty() ? c.fromppt : fromppt;
    o.ranges.toppt = toppt.isEmpty() ? c.toppt : toppt;
    c.reportno = 1;
    c.callmode = QStringLiteral("C");
    c.outfiletitle = signatureFileTitle(1, false) + QLatin1Char(' ');
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    n127filename();
    FrameCounts counts;
    return signaturePreview(o, counts);
}

bool d92netpay(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    if (!e09startppt()) return false;
    c.callmode = QStringLiteral("C");
    if (!fromppt.isEmpty()) c.fromppt = fromppt;
    if (!toppt.isEmpty()) c.toppt = toppt;
    // The listing of the net pay itself, whatever kind the last Common Reports run left.
    c.netpaykind = QStringLiteral("N");
    const bool allMethods = c.p7flag83.isEmpty() || c.p7flag83 == QLatin1String("A");
    QString caption = QStringLiteral("All");
    if (!allMethods) {
        if (c.pmethodcount == 0) n89savepmethods();
        caption = c.p7flag83;
        for (int i = 1; i <= c.pmethodcount && i < int(c.pmethodlist.size()); ++i)
            if (c.pmethodlist[size_t(i)].code == c.p7flag83) {
                caption = c.pmethodlist[size_t(i)].name;
                break;
            }
    }
    request().pmethodcaption = caption;
    // The listing reads the pay points as filtered: those of the range.
    e05pptrange();
    c.filtertext = QStringLiteral("p5net <> 0 ");
    if (!allMethods) c.filtertext += QStringLiteral(" and p5pmethod = ") + quoted(c.p7flag83);
    e39emplprange();
    createqvqknet();
    c.outfiletitle = kNetPayTitle;
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    n127filename();
    return prepnetpay();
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
