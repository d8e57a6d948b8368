#pragma once
// The loan interest run ("Calculate Interest on Loans"): the loan routine over every current
// employee of the period (absent employees left out): each loan's deduction capped at its
// balance, the interest of interest-bearing loans written as the period's transactions, the loan
// rows' balances and deductions rewritten.
//
// The run is one qv::RunTransaction under the company's major-run lock, with the pay-generated flag
// (QVPARAM P7FLAG87 "N": the period's loan deductions changed, so the pay must be generated
// again). A failure keeps nothing and is reported as one. The percentage typed applies to this run
// only: the stored company percentage and the context's are as before when the run ends.
#include <QString>
#include <QStringList>

namespace qv {

class Progress;

struct LoanInterestOptions {
    double percent = 0;          // the yearly percentage of loans bearing the company rate
    bool specificCode = false;   // only the loans of `code`
    int code = 0;
};

// The percentage box's check: "" when 0 <= p <= 100, else "Invalid Percentage".
QString interestPercentRefusal(double percent);

// Runs the interest over the company's current employees. A percentage of 0 or less is refused
// ("Please enter a valid percentage") before anything is read. True when committed; the count of
// employees read is put in `employees`.
bool runinterest(const LoanInterestOptions& o, Progress* progress = nullptr, int* employees = nullptr);

} // namespace qv
