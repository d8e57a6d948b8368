#pragma once
// The past payslips printed from the records rebuilt in memory (pastslips.h):
//   PastPayslipForm  the Past Payslip screen's own payslip of a one-currency period (a header and
//                    four columns: allowances, sundry deductions, standard deductions, summary)
//   Tqvqbnstpast     "Bordered Payslip for Both Currencies" of a two-currency period
// and the run of the screen: the data check, the rebuild, the leave pass and the output. The run
// reads only: no table is written, emptied or marked, so the current period's payslips stay as the
// pay run left them.
#include "reports/engine/engineframe.h"
#include "reports/payslips/pastslips.h"

namespace qv {

class Progress;

// The printed rows of the slips, one per slip in order: the rebuilt slots and amounts under the
// payslip tables' own field names (p3..., p4..., p7...), the employee's master fields, his history
// row's pay point, cost centre, pay date and the other fields the layouts print, the names of pay
// point, cost centre, banks and branches, and the payment method's description (p3paymethod).
std::unique_ptr<rep::MemoryRows> pastSlipRows(const std::vector<PastSlip>& slips, const PastSlipRequest& rq);

class PastPayslipForm : public LayoutForm {
public:
    PastPayslipForm();
    void fillpast(const std::vector<PastSlip>& slips, const PastSlipRequest& rq);
};

class Tqvqbnstpast : public LayoutForm {
public:
    Tqvqbnstpast();
    // crossrate: the chosen period's cross rate, shown as "Interbank Rate ".
    void fillnstpast(const std::vector<PastSlip>& slips, const PastSlipRequest& rq, double crossrate);
};

// The chosen period's cross rate (QVCODATES c3crossrate of this company), 1 when it has no row.
double pastCrossRate(const QString& comp, int year, int period);

// "<code> Past Payslip <yyyy> <ddmmyy>" of the period's pay day (dd/mm/yyyy).
QString pastFileTitle(const QString& comp, const QString& paydate);

enum class PastRunResult { NoData, NoSlips, Printed, NotPrinted };

// The past payslips of `rq` to the output of ctx().printmode ("P" preview, "F" the PDF file
// repvars().pdffile built from vars().outfilename in ctx().pdffolder). Shows "No Allowances or
// Deductions in the Database for that period" or "There are no Payslips to Print for this Period"
// when there is nothing to print. `printed` receives the number of payslips.
// Each employee the rebuild reads is told to `shown`.
PastRunResult runpastslips(const PastSlipRequest& rq, Progress* progress, int* printed = nullptr, const PastSlipReadShown& shown = {});

inline const QString kNoPastData = QStringLiteral("No Allowances or Deductions in the Database for that period");
inline const QString kNoPastSlips = QStringLiteral("There are no Payslips to Print for this Period");
inline const QString kNoUpdatesThisYear = QStringLiteral("No Pay Updates Run This Year");

} // namespace qv
