/*
 * Runs one report per call with no dialogue. Each routine puts into the shared Context, or into an
 * options record, the choices a screen would have collected, works out the output file name and
 * returns the bool of the report's own output function. The Context is not restored afterwards, so
 * modes, titles and a defaulted extension stay set for whatever runs next. Routines that start
 * with e09startppt() return false at once when it fails.
 */
#include "reports/monthendset.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "codes/paypoints.h"
#include "common/paymethods.h"
#include "db/filter.h"
#include "employees/employeefilters.h"
#include "platform/folders.h"
#include "reports/agricnec.h"
#include "reports/controlbypoint.h"
#include "reports/leavereport.h"
#include "reports/loansreport.h"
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
    // Copied after b58companyfolder(), so the saved value is the folder of this company and not
    // one left by earlier work.
    monthendset().savedpdffolder = ctx().pdffolder;
}

bool d09pptcotots()
{
    Context& c = ctx();
    // The period the screen opens on, every pay point.
    c.viewyear = c.workyear = c.c2taxyear;
    c.toperiod = c.viewperiod = c.c2period;
    // The years and periods above are already changed when this fails.
    if (!e09startppt()) return false;
    c.outfiletitle = QStringLiteral("Ppt Control");
    c.callmode = QStringLiteral("C");
    // Forced to "F" here and left so, whereas the signature, net pay and loans routines use the
    // mode they find.
    c.printmode = QStringLiteral("F");
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    n127filename();
    return printcontrolbypoint();
}

// The range goes into the options and leaves the Context as it was. Each end falls back on its
// own: "010" with an empty `toppt` runs from 010 to c.toppt.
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
    // An empty flag counts as "A", so no payment method filter is added.
    const bool allMethods = c.p7flag83.isEmpty() || c.p7flag83 == QLatin1String("A");
    QString caption = QStringLiteral("All");
    if (!allMethods) {
        if (c.pmethodcount == 0) n89savepmethods();
        // The code itself is the caption unless the list, searched from index 1, has a name for
        // it.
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
    // Negative net pay passes too, since the test is <> 0. With a chosen method the text grows by
    // " and p5pmethod = " and the quoted code before e39emplprange() is called.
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
    // Set after the stored options are loaded, so that loading cannot overwrite it; the same holds
    // for the range below.
    r.onepdfeach = QStringLiteral("N");
    if (!fromppt.isEmpty()) r.fromppt = fromppt;
    if (!toppt.isEmpty()) r.toppt = toppt;
    return b67preview();
}

namespace {

// The output file of a set routine: the company code and the report's title (its file date in it).
void setFileName(const QString& title)
{
    Context& c = ctx();
    if (c.outfileext.isEmpty())
        c.outfileext = QStringLiteral("csv");
    c.outfiletitle = c.c2comp + QLatin1Char(' ') + title;
    vars().outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    // Slashes go from the path only, as they would be read as folders: "AB Leave 05/24.csv" stays
    // so in outfilename but ends the path as "AB Leave 0524.csv".
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(vars().outfilename).remove(QLatin1Char('/')));
}

} // namespace

bool d86leave(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    if (!e09startppt()) return false;
    c.callmode = QStringLiteral("C");
    LeaveReportOptions o;
    o.year = c.c2taxyear;
    o.period = c.c2period;
    o.ranges.fromppt = fromppt.isEmpty() ? c.fromppt : fromppt;
    o.ranges.toppt = toppt.isEmpty() ? c.toppt : toppt;
    if (c.printmode != QLatin1String("P") && c.printmode != QLatin1String("F"))
        c.printmode = QStringLiteral("E");
    // Needs the year and period already in `o`, because the title is made from it.
    setFileName(leaveReportTitle(o));
    LeaveReportResult res;
    return leaveReportOutput(o, res);
}

bool d89loans(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    if (!e09startppt()) return false;
    c.callmode = QStringLiteral("C");
    LoansReportOptions o;
    o.loanoption = QStringLiteral("J");
    o.includeCurrent = true;
    o.ranges.fromppt = fromppt.isEmpty() ? c.fromppt : fromppt;
    o.ranges.toppt = toppt.isEmpty() ? c.toppt : toppt;
    setFileName(loansReportTitle(o));
    LoansReportResult res;
    return loansReportOutput(o, res);
}

bool d109agricnec()
{
    Context& c = ctx();
    c.callmode = QStringLiteral("C");
    // Must come before setFileName(), whose title takes vars().filedate.
    h44filedate();
    AgricNecOptions o;
    o.nec = c.c2nec;
    setFileName(agricNecTitle(o) + vars().filedate);
    AgricNecTotals t;
    return agricNecOutput(o, t);
}

} // namespace qv
