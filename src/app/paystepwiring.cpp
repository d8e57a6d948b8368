// The shared routines that the pay run calls as its steps.
#include "app/paystepwiring.h"

#include "payments/cobank.h"
#include "payments/leaveflag.h"
#include "payroll/records/cashtotals.h"
#include "payroll/records/companytotals.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/controltotals.h"
#include "payroll/records/cotaccum.h"
#include "payroll/records/mtdrecord.h"
#include "payroll/records/runendposting.h"
#include "payroll/records/netpayment.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/oldpay/oldpaytotals.h"
#include "payroll/records/paymasterrecord.h"
#include "payroll/records/payerecord.h"
#include "payroll/records/payslipdedn.h"
#include "payroll/records/payslipfields.h"
#include "payroll/records/writeback.h"
#include "payroll/calc/costsplit.h"
#include "payroll/paygen/costsplitsources.h"
#include "payroll/paygen/earningspass.h"
#include "payroll/paygen/grossup.h"
#include "payroll/calc/leavedue.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/paygen/payerun.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/runcostsplit.h"
#include "payroll/paygen/rundates.h"
#include "payroll/paygen/rundeductions.h"
#include "payroll/paygen/runsteps.h"
#include "payroll/calc/statutory.h"
#include "payroll/calc/ytdforecast.h"
#include "reports/period/controltotals.h"
#include "reports/common/monthendset.h"

namespace qv {

void installPaySteps()
{
    // ---- the run's parameters and totals ----------------------------------------------------
    installPayStep(QStringLiteral("findpptindex"), [] { findpptindex(); });
    // The control accumulators, the run's counts and the run totals, to 0 for a new run.
    installPayStep(QStringLiteral("clearcodetotals"), [] { clearruntotals(); });
    installPayStep(QStringLiteral("clearcontrolfigures"), [] { clearcontrolfigures(); });
    installPayStep(QStringLiteral("cleararrearstotals"), [] { cleararrearstotals(); });
    installPayStep(QStringLiteral("f17readcobank"), [] { f17readcobank(); });
    // Split costs: the company's rows checked, then the overtime multipliers of the columns.
    installPayStep(QStringLiteral("a211checkmcost"), [] { a211checkmcost(); });
    installPayStep(QStringLiteral("preparesplitcosttables"), [] { f208mcostrates(); });

    // ---- the employee -----------------------------------------------------------------------
    // The year's tax-free bonus limits and the month-to-date working values, to 0 per employee.
    installPayStep(QStringLiteral("clearworkvalues"), [] { clearworkvalues(); });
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

    // The deductions pass, with the year-to-date and statutory steps it calls; its first step
    // settles the payslip kind and the statistics counts.
    installPayStep(QStringLiteral("calcdeductions"), [] { calcdeductions(); });
    installDeductionPassStep(kStepStartCounts, [] { startcounts(); });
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
    // What the write-back calls by name: the payment of the net pay, the payslip's deduction
    // record and the month-to-date record (whole, or its short update on the last updated period).
    installWriteBackCall(QStringLiteral("netpaypayment"), [] { paymentanalysis(); });
    installWriteBackCall(QStringLiteral("payslipextralines"), [] { writepaydedn(); });
    installWriteBackCall(QStringLiteral("writemtd"), [] { mtdprepare(); });
    installWriteBackCall(QStringLiteral("shortmtd"), [] { writemtdshort(); });
    // The counts and money of the employee written back, into the company totals.
    installPayStep(QStringLiteral("addcountcategories"), [] { addcountcategories(); });
    installPayStep(QStringLiteral("accumulatecompanytotals"), [] { accumulatecompanytotals(); });

    // ---- after the run ----------------------------------------------------------------------
    installPayStep(QStringLiteral("controltotals"), [] { postcompanycounts(); });
    // The employer levies of each pay point, worked at the control stage.
    installControlLevies([] { pptlevies(); });
    installPayStep(QStringLiteral("cashtotals"), [] { postcashtotals(); });
    installPayStep(QStringLiteral("companytotals"), [] { writecompanytotals(); });
    installPayStep(QStringLiteral("runendposting"), [] { postparameters(); });
    // A pay run's set writes into the company's log folder (and so does the menu's log step after it).
    installPayStep(QStringLiteral("d03setupfolder"), [] {
        monthendset().calledfromrun = QStringLiteral("Y");
        d03setupfolder();
    });
    // The control totals of the period as a PDF in the company's log folder.
    installPayStep(QStringLiteral("d11printcotots"), [] { d11printcotots(); });

    // ---- the old pay generation's steps built so far ----------------------------------------
    oldpay::installOldPayStep(QStringLiteral("ytdallowances"), [] { oldpay::ytdallowances(); });
    oldpay::installOldPayStep(QStringLiteral("earnings"), [] { oldpay::earnings(); });
    oldpay::installOldPayStep(QStringLiteral("deductions"), [] { oldpay::deductions(); });
    oldpay::installOldPayStep(QStringLiteral("taxandnet"), [] { oldpay::taxandnet(); });
    oldpay::installOldPayStep(QStringLiteral("netpay"), [] { oldpay::netpay(); });
    oldpay::installOldPayStep(QStringLiteral("prepaye"), [] { oldpay::prepaye(); });
    oldpay::installOldPayStep(QStringLiteral("paymethods"), [] { oldpay::paymethods(); });
    oldpay::installOldPayStep(QStringLiteral("deductionlines"), [] { oldpay::deductionlines(); });
    oldpay::installOldPayStep(QStringLiteral("paydednrecord"), [] { oldpay::paylinerecord(); });
    oldpay::installOldPayStep(QStringLiteral("postemployee"), [] { oldpay::postemployee(); });
    oldpay::installOldPayStep(QStringLiteral("postmoney"), [] { oldpay::postmoney(); });
    oldpay::installOldPayStep(QStringLiteral("postmtd"), [] { oldpay::postmtd(); });
    oldpay::installOldPayStep(QStringLiteral("postshortmtd"), [] { oldpay::postshortmtd(); });
    oldpay::installOldPayStep(QStringLiteral("paymentanalysis"), [] { oldpay::paymentanalysis(); });
    oldpay::installOldPayStep(QStringLiteral("postpmaster"), [] { oldpay::postpmaster(); });
    oldpay::installOldPayStep(QStringLiteral("deletepayerow"), [] { deletepayerow(); });
    oldpay::installOldPayStep(QStringLiteral("bonusworking"), [] { oldpay::bonusworking(); });
    oldpay::installOldPayStep(QStringLiteral("mixedbonus"), [] { oldpay::mixedbonus(); });
    // The old run's working values, its totals per pay point and the records after the last employee.
    oldpay::installOldPayStep(QStringLiteral("clearworkvalues"), [] { oldpay::clearworkvalues(); });
    oldpay::installOldPayStep(QStringLiteral("readmtd"), [] { oldpay::readmtd(); });
    oldpay::installOldPayStep(QStringLiteral("loaninterest"), [] { oldpay::loanlines(); });
    oldpay::installOldPayStep(QStringLiteral("paysliptype"), [] { oldpay::paysliptype(); });
    oldpay::installOldPayStep(QStringLiteral("countcategories"), [] { oldpay::countcategories(); });
    oldpay::installOldPayStep(QStringLiteral("addppttotals"), [] { oldpay::addppttotals(); });
    oldpay::installOldPayStep(QStringLiteral("companyandcontrols"), [] { oldpay::companyandcontrols(); });
    oldpay::installOldPayStep(QStringLiteral("cashrecord"), [] { oldpay::cashrecord(); });
    oldpay::installOldPayStep(QStringLiteral("cototsrecords"), [] { oldpay::cototsrecords(); });
}

} // namespace qv
