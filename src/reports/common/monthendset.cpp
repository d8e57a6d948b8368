#include "reports/common/monthendset.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "codes/paypoints.h"
#include "common/paymethods.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/folders.h"
#include "reports/statutory/agricnec.h"
#include "reports/masterfile/codelistings.h"
#include "reports/common/commonrun.h"
#include "reports/engine/engineframe.h"
#include "reports/period/summaries.h"
#include "reports/period/controlbypoint.h"
#include "reports/masterfile/leavereport.h"
#include "reports/masterfile/loansreport.h"
#include "reports/period/netpaylisting.h"
#include "reports/payslips/payslips.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/period/signaturelists.h"

namespace qv {

MonthEndSet& monthendset() { return currentSession().kept<MonthEndSet>(); }

namespace {

using flagtext::kY;
using flagtext::kN;

bool monthEndYes(const QString& v) { return v == kY; }
bool monthEndTwoCurrencyCompany() { return ctx().p7flag122 == QLatin1String("E") || ctx().p7flag122 == QLatin1String("C"); }

// After a pay run the set's files go to the company's log folder.
void toLogFolder()
{
    Context& c = ctx();
    if (monthendset().calledfromrun != kY)
        return;
    if (c.logfolder.isEmpty())
        b59logfolder();
    c.csvfolder = c.logfolder;
    c.pdffolder = c.logfolder;
}

// The PDF folder as the set set it up (or as the routine found it, before any set-up).
void restorePdfFolder(const QString& held)
{
    const QString& saved = monthendset().savedpdffolder;
    ctx().pdffolder = saved.isEmpty() ? held : saved;
}

// The folders as a routine of the set found them. After a pay run the routine points both at the
// log folder for its own files; once they are written the export folder is put back as found and
// the PDF folder as the set set it up, so the screens opened later write into the company's own
// folders, not among the run's logs. Outside a pay run the folders stay as the routine left them.
class LogFolderHold {
public:
    LogFolderHold() : csv_(ctx().csvfolder), pdf_(ctx().pdffolder) {}
    ~LogFolderHold()
    {
        if (monthendset().calledfromrun != kY)
            return;
        ctx().csvfolder = csv_;
        restorePdfFolder(pdf_);
    }
    LogFolderHold(const LogFolderHold&) = delete;
    LogFolderHold& operator=(const LogFolderHold&) = delete;

private:
    const QString csv_, pdf_;
};

// The batch's range into fromppt/toppt (when the batch set one).
void batchRange()
{
    Context& c = ctx();
    const MonthEndSet& m = monthendset();
    if (m.batchfromppt.isEmpty() && m.batchtoppt.isEmpty())
        return;
    c.fromppt = m.batchfromppt;
    c.toppt = m.batchtoppt;
}

} // namespace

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
    const LogFolderHold folders;
    const QString heldpdf = c.pdffolder;
    toLogFolder();
    if (c.outfileext.isEmpty()) c.outfileext = QStringLiteral("csv");
    n127filename();
    const bool ok = printcontrolbypoint();
    restorePdfFolder(heldpdf);
    return ok;
}

bool d48signature(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    const LogFolderHold folders;
    if (!e09startppt()) return false;
    batchRange();
    toLogFolder();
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
    batchRange();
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

namespace {

// The output file of a set routine: the company code and the report's title (its file date in it).
void setFileName(const QString& title)
{
    Context& c = ctx();
    if (c.outfileext.isEmpty())
        c.outfileext = QStringLiteral("csv");
    c.outfiletitle = c.c2comp + QLatin1Char(' ') + title;
    vars().outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(vars().outfilename).remove(QLatin1Char('/')));
}

} // namespace

bool d86leave(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    const LogFolderHold folders;
    if (!e09startppt()) return false;
    c.callmode = QStringLiteral("C");
    batchRange();
    toLogFolder();
    LeaveReportOptions o;
    o.year = c.c2taxyear;
    o.period = c.c2period;
    o.ranges.fromppt = fromppt.isEmpty() ? c.fromppt : fromppt;
    o.ranges.toppt = toppt.isEmpty() ? c.toppt : toppt;
    if (c.printmode != QLatin1String("P") && c.printmode != QLatin1String("F"))
        c.printmode = QStringLiteral("E");
    setFileName(leaveReportTitle(o));
    LeaveReportResult res;
    return leaveReportOutput(o, res);
}

bool d89loans(const QString& fromppt, const QString& toppt)
{
    Context& c = ctx();
    const LogFolderHold folders;
    if (!e09startppt()) return false;
    c.callmode = QStringLiteral("C");
    batchRange();
    toLogFolder();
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
    const LogFolderHold folders;
    c.callmode = QStringLiteral("C");
    batchRange();
    toLogFolder();
    h44filedate();
    AgricNecOptions o;
    o.nec = c.c2nec;
    setFileName(agricNecTitle(o) + vars().filedate);
    AgricNecTotals t;
    return agricNecOutput(o, t);
}

// ---- the payroll summaries ---------------------------------------------------------------------

namespace {

enum class SummaryKind { Chosen, Combined };

bool runSummary(SummaryKind kind)
{
    Context& c = ctx();
    const LogFolderHold folders;
    ReportVars& r = repvars();
    MonthEndSet& m = monthendset();
    m.savedpdffolder = c.pdffolder;
    // The summary of the run lists every payment method: the method left in the context (the last
    // employee's, after a pay run) is no report choice and is not printed as one.
    struct MethodKept {
        Context& c;
        QString method = c.m1pmethod;
        ~MethodKept() { c.m1pmethod = method; }
    } methodKept{c};
    c.m1pmethod = QStringLiteral("A");
    c.reportno = 2;
    c.callmode = QStringLiteral("C");
    // The currency facts of the period (captions, company totals), then the layout of the routine.
    prepcurrentcurrency();
    r.protectexcel = kN;
    if (kind == SummaryKind::Combined) {
        createqvqbnstsummary();
        r.combinedcurr = kY;
    } else if (monthEndYes(c.q1flag41)) {
        createqvqbhpesummary();
    } else if (monthEndTwoCurrencyCompany()) {
        createqvqbnstsummary();
        r.combinedcurr = kY;
    } else {
        createqvqbsummary();
        r.combinedcurr = kN;
    }
    toLogFolder();
    c.staffscope = QStringLiteral("C");
    if (kind == SummaryKind::Chosen)
        c.showabsent = kN;
    c.outfiletitle = QStringLiteral("Current Payroll Summary");
    if (c.outfileext.isEmpty())
        c.outfileext = QStringLiteral("csv");
    n127filename();
    if (m.calledfromrun != kY)
        batchRange();
    e15payptcheck();
    const QString qy = quoted(kY);
    // The employees with pay in either currency: the local figures or US$ lines (an employee paid
    // in US$ only has no local figure to show).
    QString f = QStringLiteral("((p5gross <> 0) or (p5net <> 0)  or (p5paye <> 0) or (p5dedns <> 0) or (p5odedns <> 0) or (p5anynts = ")
                + qy + QStringLiteral("))");
    if (kind == SummaryKind::Chosen) {
        f = QLatin1Char('(') + f + QStringLiteral(") and ((p5herenow = ") + qy + QStringLiteral("))");
        // Staff paid only in US$ are listed even when absent; bracketed as a whole so that the
        // pay-point and employee ranges and the company apply to them too.
        if (c.p7flag122 == QLatin1String("E") && monthEndYes(c.q1flag57))
            f += QStringLiteral(" or ((p5anynts = ") + qy + QStringLiteral("))");
        f = QLatin1Char('(') + f + QLatin1Char(')');
    }
    // On the pay-master rows the summary layouts read, with the pay-point and employee ranges.
    c.filtertext = f;
    c.pptrangeon = kY;
    c.emprangeon = kY;
    c.p7flag1 = kN;
    e43filterpmaster();
    bool ok = false;
    try {
        if (c.printmode == QLatin1String("B")) {
            // The spreadsheet first (an earlier one replaced, the new one left read-only), then the PDF.
            c.printmode = QStringLiteral("E");
            r.protectexcel = kY;
            const bool sheet = preppayrollsummary();
            r.protectexcel = kN;
            c.printmode = QStringLiteral("F");
            const bool pdf = preppayrollsummary();
            c.printmode = QStringLiteral("B");
            ok = sheet && pdf;
        } else {
            ok = preppayrollsummary();
        }
    } catch (...) {
        r.protectexcel = kN;
        dm().qvpmastertbl.setFiltered(false);
        freepayrollsummary();
        c.pdffolder = m.savedpdffolder;
        throw;
    }
    dm().qvpmastertbl.setFiltered(false);
    freepayrollsummary();
    c.pdffolder = m.savedpdffolder;
    return ok;
}

} // namespace

bool d12printsummary() { return runSummary(SummaryKind::Chosen); }
bool d14printnstsummary() { return runSummary(SummaryKind::Combined); }

// ---- the listings of all current allowances and deductions -------------------------------------

namespace {

bool allCurrentListing(bool deductions)
{
    Context& c = ctx();
    const LogFolderHold folders;
    // The current listing itself, whatever number and scope the last routine left.
    c.reportno = deductions ? 1 : 101;
    c.callmode = QStringLiteral("C");
    batchRange();
    toLogFolder();
    CodeListingOptions o;
    o.deductions = deductions;
    o.callmode = QStringLiteral("C");
    o.newPage = true;
    setFileName(codeListingTitle(o));
    c.outfiletitle = c.c2comp + (deductions ? QStringLiteral(" All Current Deductions") : QStringLiteral(" All Current Allowances"));
    CodeListingResult res;
    return codeListingPreview(o, res);
}

} // namespace

bool d30allallows() { return allCurrentListing(false); }
bool d40alldedns() { return allCurrentListing(true); }

// ---- the Common Reports of the set ----------------------------------------------------------------

bool d02showeper(int reportno)
{
    Context& c = ctx();
    const LogFolderHold folders;
    const MonthEndSet& m = monthendset();
    const QString printmode = c.printmode;
    const bool batch = !m.batchfromppt.isEmpty() || !m.batchtoppt.isEmpty();
    requestMonthEndReport(reportno, m.calledfromrun, batch ? m.batchfromppt : c.fromppt, batch ? m.batchtoppt : c.toppt);
    c.printmode = printmode;
    if (c.outfileext.isEmpty())
        c.outfileext = QStringLiteral("csv");
    const CommonRunBoxes boxes;
    if (!buildReportFileName(boxes.boxes))
        return false;
    // The name's rule points the PDF folder at the pay date's; after a pay run both go to the log.
    if (m.calledfromrun == kY) {
        toLogFolder();
        vars().outfilepath = joinPath(c.csvfolder, QString(vars().outfilename).remove(QLatin1Char('/')));
    }
    return runCommonReport(boxes);
}

bool d20zimraremittance() { return d02showeper(22); }
bool d55nssaremit() { return d02showeper(23); }
bool d60pension() { return d02showeper(ctx().reportno == 10 ? 10 : 4); }
bool d69funeral() { return d02showeper(25); }
bool d70union() { return d02showeper(14); }
bool d101stdnec() { return d02showeper(9); }

} // namespace qv
