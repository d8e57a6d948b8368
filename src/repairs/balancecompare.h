#pragma once
// The comparison of the stored year-to-date balances: for the viewed tax year and a range of pay
// periods the same pay figures are added up from the three stores the pay update fills
// independently (the history QVTRAN, the year-to-date rows by period QVYTDALLOW / QVYTDDEDN, the
// company-total control rows QVCONTROL of pay point "999"), each store with a few grouped sums of
// the current company's rows. Disagreeing figures are marked, differences in gross and net shown,
// and a one-line verdict given. It corrects nothing: its only write is the settings switch
// q1flag6 ("Y" once PAYE agrees, or in any year but 2019), in a transaction of its own.
#include <QString>
#include <array>

namespace qv {

enum BalanceRow {
    BrSalary,
    BrShortTime,
    BrNetSalary,
    BrAllowBen,      // allowances plus benefits
    BrGross,
    BrGrossBen,
    BrDiffGross,     // shown only when a difference of at least 1 was found
    BrUsdSalary,     // shown only under the mixed-currency indicator
    BrPaye,
    BrStdDedns,
    BrOthDedns,
    BrTotDedns,
    BrNet,
    BrBenefits,
    BrNetBen,
    BrDiffNet,
    BrRowCount
};

enum BalanceColumn { BcTransactions, BcByPeriod, BcControl, BcColumnCount };

enum class BalanceVerdict {
    None,
    NotBalanced,           // "Gross + Benefits, PAYE or Dedns do not Balance"
    GrossNetBalanced,      // "Gross + Net Amounts Balance - So no need for Concern"
    GrossPayeStdBalanced,  // "Gross + Benefits, PAYE and Std Dedns Balance - So no need for Concern"
};

struct BalanceComparison {
    // The figures shown, [column][row].
    std::array<std::array<long double, BrRowCount>, BcColumnCount> cells{};
    // The marks beside the Transactions figures (against the by-period ones) and beside the
    // control-total figures (against the transactions), [0] and [1], per row.
    std::array<std::array<bool, BrRowCount>, 2> marks{};
    bool diffGross[2] = {false, false};   // "Differences in Gross" under Transactions / Control
    bool diffNet[2] = {false, false};     // "Differences in Net"
    BalanceVerdict verdict = BalanceVerdict::None;
    int employeesIncluded = 0;   // QVTRAN rows of the range
    bool usdSalaryShown = false; // the mixed-currency indicator
    bool paye6Written = false;   // q1flag6 was set
};

// The verdict's two lines ("" for none).
QStringList verdictTexts(BalanceVerdict v);
// The row labels, top to bottom.
QString balanceRowLabel(BalanceRow r);

// Agreement of two figures: their difference is below 0.99 in size (exactly 0.99 disagrees).
bool balancesAgree(long double a, long double b);

// Compares year `year`, periods `from` to `to`, of the current company. The per-period currency
// modes, the viewed period's mode and the mixed-currency indicator come from a312storenstusage
// (run here on the context's viewyear, which the caller sets to `year` with yearupdates), the
// benefit codes from f50readallow. Throws DbError when a statement fails.
BalanceComparison compareBalances(int year, int from, int to);

} // namespace qv
