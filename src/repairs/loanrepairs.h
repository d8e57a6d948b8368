#pragma once
// The loan repairs of the multi-mode repair screen.
//
// "Remove Old Paid Up Loans" (removepaidloans, modes 2 and 12): for each employee of the open
// company not ended before the viewed year, every loan's balance fields (balance, paid so far, paid-up
// mark and date, end year) are written from its transaction history; a loan granted before the viewed year whose balance
// (from its transaction history) is 0 and none of whose transactions falls in the viewed year or
// later is deleted with its transactions. Every other loan stays.
//
// "Spread PAYE with Loan" (spreadpaye, mode 4): for each current employee of the company whose US$
// PAYE of this period (QVMTD) is above that of the previous period (QVTRAN), the increase is paid
// as an earning of the chosen allowance code and recovered by the temporary loan "   101" of the
// chosen loan code, repayment the increase less twice a third of it rounded to a whole number
// (halves to even: 100.00 gives 34.00). Period 1 is never spread. An employee whose earnings
// already hold the allowance code, who already has loan "   101", or whose earnings slots are
// full, or whose month-to-date row has no employee on file, is passed over and named, so no standing earning is overwritten and nothing is paid that
// is not recovered. An allowance or loan code paid in local currency (US$ flag "N" while the
// company does not pay in US$ only) is refused before any change: the increase is US$.
//
// Each is one repair run (repairs/repairrun.h): whole or nothing, the company in every statement.
#include "repairs/repairrun.h"

#include <QString>
#include <QStringList>

namespace qv {

struct PaidLoansResult {
    int employees = 0;
    int loansRemoved = 0;
    int transRemoved = 0;
};

// `mode` 2 or 12 (the run caption is the same).
// Over the employees of `range` (the screen's pay-point and employee ranges).
RepairOutcome removepaidloans(int mode = 2, PaidLoansResult* result = nullptr, const StaffRange& range = {});

struct SpreadPayeOptions {
    int allowCode = 1;
    QString loanCode = QStringLiteral("501");   // the deduction code of the loan (l6acnt)
};

struct SpreadPayeResult {
    int read = 0;            // QVMTD rows read
    int spread = 0;          // employees paid the increase with a loan
    QStringList passedOver;  // "number: reason" of the employees passed over
};

// The instalment and the first repayment of an increase.
double spreadInstalment(double increase);
double spreadRepayment(double increase);

RepairOutcome spreadpaye(const SpreadPayeOptions& options, SpreadPayeResult* result = nullptr);

} // namespace qv
