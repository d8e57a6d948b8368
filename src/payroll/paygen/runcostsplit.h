#pragma once
// Split-cost and daily-cost steps of the pay run for the current employee: the hours and overtime
// of his split-cost rows turned into his days, salary and overtime earnings lines (allowance codes
// 1, 2 and 63 to 67), and his daily cost rows turned into days, salary and rate.
//
// The valuation of the rows themselves (QVMCOST, QVDAYMAN) is the cost allocation's own; the run
// hands it in through costsplitsources(). A step whose source is not installed stops the run
// (PayStepMissing) and keeps nothing.
#include <QString>
#include <array>
#include <functional>

namespace qv {

// The employee's split-cost rows, valued and totalled.
struct SplitCostTotals {
    double hours = 0;                    // normal hours (the employee's days of the period)
    std::array<double, 8> columns{};     // overtime quantities by column 1..7 (entry 0 unused)
    std::array<double, 8> multipliers{}; // the multipliers of the columns 1..7 (entry 0 unused)
    QString costcentre;                  // the employee's cost centre named by the rows ("" none)
};
// The employee's daily cost rows, valued.
struct DailyCostTotals {
    bool anyrows = false;
    double days = 0;                     // days of the rows
    double amount = 0;                   // amount of the rows
};
struct CostSplitSources {
    std::function<SplitCostTotals()> splitrows;
    std::function<DailyCostTotals()> dailyrows;
};
CostSplitSources& costsplitsources();

// Split-cost allocation: the cost lines cleared, grade and minimum wage, the rows totalled, days
// and salary written to the master record, one earnings line per overtime column with time.
void splitcost();
// Clears the earnings slots of codes 1, 2 and 61 to 67.
void clearcostlines();
// Posts the line of overtime column `column` (1..7) with `quantity` at `multiplier` times the
// employee's rate.
void costline(int column, double quantity, double multiplier);
// Daily costing: days, salary and rate from the daily cost rows.
void dailycosts();

// The allowance code of an overtime column (1 -> 1, 2 -> 2, 3..7 -> 63..67); 0 outside.
int costColumnCode(int column);
// Value of `quantity` of a code at `rate` per unit: an overtime code ("O") whose overtime unit
// differs from the normal-time unit is converted by the hours per day (times c2hpday when normal
// time is not in days, else divided by it); rounded to cents.
double costLineAmount(int code, double quantity, double rate);

inline const QString kQvmasterPostError = QStringLiteral("Qvmaster Posting Error Employee Number ");

} // namespace qv
