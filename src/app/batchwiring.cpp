// The month-end routines the recommended reports batch calls, wired by name to the ones this build
// has. A name left out is a step the batch reports as not available.
#include "app/batchwiring.h"

#include "common/context.h"
#include "reports/period/controltotals.h"
#include "reports/common/monthendset.h"
#include "reports/common/recommendedbatch.h"
#include "screens/exports/qvaccumscr.h"
#include "screens/reports/qvqdistributionscr.h"
#include "screens/reports/qvnsttranscr.h"
#include "screens/reports/qvqggradehoursscr.h"
#include "screens/reports/qvqkmcostscr.h"
#include "screens/reports/qvqpeportsscr.h"
#include "screens/returns/qvqkmandevscr.h"
#include "screens/returns/qveytdreportscr.h"
#include "screens/returns/qvqknssascr.h"


namespace qv {

namespace {

// The NSSA P4 of the batch without a question: its PDF ("F") or its P4 file ("E").
bool batchNssaP4()
{
    Context& c = ctx();
    c.reportno = 2;
    c.callmode = QStringLiteral("C");
    c.periodrange = QStringLiteral("N");
    return d53currnssap4();
}

} // namespace

void installRecommendedReports()
{
    installRecommendedReportsScreen();
    installEarningsAllocationScreen();
    installWageDistributionScreen();
    installGradeHoursScreen();
    installNstTranScreen();   // the two-currency transaction enquiry of the YTD Enquiries menu
    auto& r = batch::routines();
    r[QStringLiteral("d11printcotots")] = [] { return d11printcotots(); };
    r[QStringLiteral("d09pptcotots")] = [] { return d09pptcotots(); };
    r[QStringLiteral("d75payslips")] = [] { return d60monthendpayslips(); };
    r[QStringLiteral("d83costcentre")] = [] { return d83costcentre(); };
    r[QStringLiteral("d48signature")] = [] { return d48signature(); };
    r[QStringLiteral("d92netpay")] = [] { return d92netpay(); };
    r[QStringLiteral("d109agricnec")] = [] { return d109agricnec(); };
    r[QStringLiteral("d45mandev")] = [] { return d45mandev(); };
    r[QStringLiteral("d53currnssap4")] = [] { return batchNssaP4(); };
    r[QStringLiteral("d12printsummary")] = [] { return d12printsummary(); };
    r[QStringLiteral("d95tarms")] = [] { return d95tarms(); };
    r[QStringLiteral("d60pension")] = [] { return d60pension(); };
    r[QStringLiteral("d69funeral")] = [] { return d69funeral(); };
    r[QStringLiteral("d101stdnec")] = [] { return d101stdnec(); };
    r[QStringLiteral("d70union")] = [] { return d70union(); };
    r[QStringLiteral("d30allallows")] = [] { return d30allallows(); };
    r[QStringLiteral("d40alldedns")] = [] { return d40alldedns(); };
    r[QStringLiteral("d55nssaremit")] = [] { return d55nssaremit(); };
    r[QStringLiteral("d20zimraremittance")] = [] { return d20zimraremittance(); };
    r[QStringLiteral("d86leave")] = [] { return d86leave(); };
    r[QStringLiteral("d89loans")] = [] { return d89loans(); };
}

} // namespace qv
