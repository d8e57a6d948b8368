// The shared routines that the pay run calls as its steps.
#include "app/paystepwiring.h"

#include "payments/cobank.h"
#include "payments/leaveflag.h"
#include "payroll/controlaccum.h"
#include "payroll/netpayment.h"
#include "payroll/paymasterrecord.h"
#include "payroll/payerecord.h"
#include "payroll/payslipdedn.h"
#include "payroll/payslipfields.h"
#include "payroll/writeback.h"
#include "payroll/costsplit.h"
#include "payroll/costsplitsources.h"
#include "payroll/earningspass.h"
#include "payroll/grossup.h"
#include "payroll/leavedue.h"
#include "payroll/moneyrecord.h"
#include "payroll/payerun.h"
#include "payroll/paygen.h"
#include "payroll/paysteps.h"
#include "payroll/runcostsplit.h"
#include "payroll/rundates.h"
#include "payroll/rundeductions.h"
#include "payroll/runsteps.h"
#include "payroll/statutory.h"
#include "payroll/ytdforecast.h"
#include "reports/monthendset.h"

namespace qv {

void installPaySteps()
{
    // ---- the run's parameters and totals ----------------------------------------------------
    installPayStep(QStringLiteral("findpptindex"), [] { findpptindex(); });
    // The control accumulators, the run's counts and the run totals, to 0 for a new run.
    installPayStep(QStringLiteral("clearcodetotals"), [] { clearruntotals(); });
    installPayStep(QStringLiteral("clearcontrolfigures"), [] { clearcontrolfigures(); });
    installPayStep(QStringLiteral("f17readcobank"), [] { f17readcobank(); });
    // Split costs: the company's rows checked, then the overtime multipliers of the columns.
    installPayStep(QStringLiteral("a211checkmcost"), [] { a211checkmcost(); });
    installPayStep(QStringLiteral("preparesplitcosttables"), [] { f208mcostrates(); });

    // ---- the employee -----------------------------------------------------------------------
    installPayStep(QStringLiteral("processdates"), [] { employeedates(); });
    installPayStep(QStringLiteral("absentloans"), [] { loansandinterest(); });
    installPayStep(QStringLiteral("e19findautocill"), [] { e19findautocill(); });
    installPayStep(QStringLiteral("splitcosts"), [] { splitcost(); });
    installPayStep(QStringLiteral("dailycosts"), [] { dailycosts(); });
    installCostSplitSources();
    installPayStep(QStringLiteral("minimumwage"), [] { minimumwage(); });
    installPayStep(QStringLiteral("readytdamounts"), [] { readytdamounts(); });
    // The leave kind of the employee in hand, from the leave letter of his master row.
    installPayStep(QStringLiteral("h80leaveflag"), [] {
        leaveflag().leaveletter = paygen().m1lveflag;
        h80leaveflag();
    });

    // The earnings pass, with the money record and the leave due it starts with.
    installPayStep(QStringLiteral("calcearnings"), [] { calcearnings(); });
    earningsreaders().readmoney = [] { readmoneyrecord(); };
    earningsreaders().readleavedue = [] { readleavedue(); };

    // The deductions pass, with the year-to-date and statutory steps it calls. The payslip kind
    // and statistics counts of its first step are not built yet: until they are, the pass stops
    // the run there and nothing is kept.
    installPayStep(QStringLiteral("calcdeductions"), [] { calcdeductions(); });
    installDeductionPassStep(kStepYtdDeductions, [] { readytddeductions(); });
    installDeductionPassStep(kStepZimraDifferences, [] { zimradifferences(); });
    installDeductionPassStep(kStepContributions, [] { contributions(); });
    installDeductionPassStep(kStepAlwaysContribution, [] { alwayscontribution(); });
    installDeductionPassStep(kStepMedicalAid, [] { medicalaidstep(); });
    installDeductionPassStep(kStepYtdGross, [] { forecastincome(); });
    installPayStep(QStringLiteral("checklessrows"), [] { checklessrows(); });

    // The tax of the employee: gross-up from a required net, PAYE with the AIDS levy, totals, net pay.
    installPayStep(QStringLiteral("grossup"), [] { grossup(); });
    grossupsteps().statutory = [] { nssaandpension(); };
    grossupsteps().forecast = [] { forecastremaining(); };
    installPayStep(QStringLiteral("calcpaye"), [] { calcpaye(); });
    installPayStep(QStringLiteral("deductiontotals"), [] { deductiontotals(); });
    installPayStep(QStringLiteral("calcnetpay"), [] { calcnetpay(); });

    // ---- the records of the employee's pay ----------------------------------------------------
    installPayStep(QStringLiteral("preparepayerow"), [] { preparepayerow(); });
    installPayStep(QStringLiteral("makepayment"), [] { makepayment(); });
    installPayStep(QStringLiteral("writepayerow"), [] { writepayerow(); });
    installPayStep(QStringLiteral("makepayslip"), [] { makepayslip(); });
    // A pay-master row that cannot be written is noted as the run's failure by the writer.
    installPayStep(QStringLiteral("writepaymaster"), [] { writepaymaster(); });
    installPayStep(QStringLiteral("writeback"), [] { writeback(); });
    // What the write-back calls by name: the payment of the net pay and the payslip's deduction
    // record; the month-to-date record is not built yet, so a write-back stops there.
    installWriteBackCall(QStringLiteral("netpaypayment"), [] { paymentanalysis(); });
    installWriteBackCall(QStringLiteral("payslipextralines"), [] { writepaydedn(); });

    // ---- after the run ----------------------------------------------------------------------
    installPayStep(QStringLiteral("d03setupfolder"), [] { d03setupfolder(); });
}

} // namespace qv
