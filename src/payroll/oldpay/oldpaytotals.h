#pragma once
// The old pay generation's totals: the per-employee steps that clear his working values and count
// him into the totals of his pay point, and the steps after the last employee that write the
// company record, the control totals (QVCONTROL), the cash analysis (QVCASH) and the company
// totals (QVCOTOTS), all inside the run's transaction. A post that fails fails the run: nothing of
// it is kept.
//
// The QVCOTOTS accumulators are the pay run's (cotaccum.h), at the company's pay-point index
// (ctx().pptindex); the code totals, the payment analysis, the levy bases and the cash analysis are
// the old run's own, by position in its pay-point list (OldPayRun), pay point 999 among them.
#include "payroll/oldpay/oldpaygen.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace qv::oldpay {

// ---- per employee -------------------------------------------------------------------------------
// The employee's working amounts cleared (the month-to-date working values with them) and the
// year's tax-free bonus limits set.
void clearworkvalues();
// The month-to-date working values of the employee in hand to 0 (a full run has emptied QVMTD).
void readmtd();
// The payslip kind of the employee ("B", "T", "Y" or "M") into oldwork().payslipkind.
void paysliptype();
// The employee counted by payslip kind, sex, age band, blind, aged, other job or FDS, tax directive
// and disabled, at his pay point; his credits of the period summed in oldcategories().taxcredits.
void countcategories();
// The pay figures of a current employee of a full run added into the totals of his pay point: the
// month-to-date figures, levies, NEC councils met and, when arrears are kept, his own arrears.
void addppttotals();

// The employee's salary of his last updated period (QVTRAN t1salary; 0 without a row).
long double lastSalaryOf(const QString& comp, const QString& number, int taxyear, int updates);

struct OldCategories {
    long double taxcredits = 0;     // the blind, aged and disabled persons' credits of the period
};
OldCategories& oldcategories();

// The payslip kind from the layout letter and the employee's switches (no database).
struct OldSlipKindInput {
    QString p7flag68;
    bool pcentsplit = false, bothcurr = false, usdonly = false;
    int earningslines = 0;
    double usdsalary = 0;
};
QString oldPayslipKindOf(const OldSlipKindInput& in);

// The NEC councils met in the run: `slots` (four, "" when free) beside the company's own. Returns
// true when a fifth other council arrived (the fourth slot then holds it).
bool placeNecCouncil(std::array<QString, 4>& places, const QString& company, const QString& council);
inline const QString kTooManyNecCodes = QStringLiteral("More Than 5 NEC Codes - Please contact Brelcove");

// The pay-master keys the run reads once (at its first employee) forgotten: called as a run starts.
void forgetpmasterkeys();

// ---- control-total code lines ------------------------------------------------------------------
struct OldControlLine {
    int acode = 0, anum = 0;
    long double aamt = 0, aqty = 0, azwl = 0, ausd = 0;
    int dcode = 0, dnum = 0;
    long double damt = 0, dqty = 0, dzwl = 0, dusd = 0, czwl = 0, cusd = 0;
    bool left = false, right = false;   // the side was filled
};
struct OldControlLines {
    std::vector<OldControlLine> lines = std::vector<OldControlLine>(414);   // lines 1..413
    int count = 0;                                                         // the longer side
    // Codes left out of the walk (181-220, 401-407) that carry figures: listed, never dropped silently.
    std::vector<int> unwalked;
};
// The numbered lines of one pay point from its earnings and deduction code totals; `currencyparts`
// fills the local and US$ split columns (mode "E" or "C", or "A" with q1flag1 "Y").
OldControlLines numberCodeLines(const OldPayRun::CodeTotals& earnings, const OldPayRun::CodeTotals& deductions, bool currencyparts);
// The lines of list position `position` (ctx()'s currency switches).
OldControlLines numbercodelines(int position);

// ---- after the run ---------------------------------------------------------------------------------
// The company record (QVCOMPANY) with the run's counts, then the control totals.
void postcompany();
// The control totals (QVCONTROL) of the period: the previous rows of the company deleted, the levies
// of each pay point worked, the code lines numbered and written.
void controltotals();
// The levies of list position `position` into its control totals and its company-total accumulators.
void ppttlevies(int position);
// The cash analysis row (QVCASH) of the company.
void postcash();
// The company totals (QVCOTOTS) of every pay point with staff and of the company, with the pay
// points' counts in QVPPT.
void postcotots();
// The run's three after-run steps: the company record and control totals, the cash record, the
// company totals.
void companyandcontrols();
void cashrecord();
void cototsrecords();
// The codes outside the walk that carried figures, "<ppt> code <n>", in the order met.
QStringList unwalkedcodes();

inline const QString kCompanyPostingError = QStringLiteral("Company File Posting Error ");
inline const QString kControlPostingError = QStringLiteral("Qvcontrol Posting Error This Ppt");
inline const QString kCodesLeftOut = QStringLiteral("Not in the Control Totals (codes 181 to 220 and 401 to 407): ");
inline const QString kCashPostingError = QStringLiteral("Qvcash Posting Error ");

// ---- basic pay from a required net pay ---------------------------------------------------------------
// One try of the one-currency iteration: the net of a trial basic and the taxable amount it gave.
struct GrossUpTry {
    long double net = 0, taxable = 0;
};
struct GrossUpTwoTry {
    long double usdnet = 0, localnet = 0, taxable = 0;
};
// The marginal rate of a taxable amount from the first five band limits and band rates 1..6.
long double marginalRateOf(long double taxable, const std::array<long double, 6>& limits, const std::array<long double, 7>& rates);
struct GrossUpOne {
    long double basic = 0;
    int tries = 0;
    bool guarded = false;           // stopped by a factor or a rate of 0
};
// The one-currency iteration: at most 41 tries; stops within the tolerance, on an equal shortfall
// or on a gross-up factor of 0 (a marginal rate of 100).
GrossUpOne grossUpOneOf(long double required, long double tolerance, const std::function<GrossUpTry(long double)>& trial,
                        const std::function<long double(long double)>& rateof);
struct GrossUpTwo {
    long double usdbasic = 0, localbasic = 0, basicinusd = 0;
    int tries = 0;
    bool guarded = false;
};
// The two-currency iteration: the local tolerance raised to 5; the stall test of the local side; a
// market rate of 0 or a factor of 0 stops it.
GrossUpTwo grossUpTwoOf(long double usdrequired, long double localrequired, long double localmargin, long double marketrate,
                        const std::function<GrossUpTwoTry(long double usd, long double local)>& trial,
                        const std::function<long double(long double)>& rateof);
// The employee's basic pay from his required net (m1netreqd and its parts), written to his master
// row with the number of tries.
void netgrossup();
inline const QString kGrossUpFactorZero = QStringLiteral("The marginal tax rate is 100%: the basic pay cannot be worked out from the net pay");
inline const QString kGrossUpNoMarketRate = QStringLiteral("The market rate is 0: the basic pay cannot be worked out from the net pay");

} // namespace qv::oldpay
