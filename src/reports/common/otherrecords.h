#pragma once
// The remaining record routines of the Common Reports run: the last three periods of PAYE
// (report 31) and of a chosen allowance (report 46), the comparison of the history with the
// year's allowance and deduction rows (report 19), the NSSA master data (report 37) and the
// termination check (reports 41 and 42). Each reads this company's rows of the employee in hand
// (ctx().m1number), fills the report row (commonrun().rowamt) and selects the employee
// (ctx().willprint "Y"). The layouts read the work rows they leave (report 19's comparison:
// reports/period/periodlistings.h).
#include <QString>

namespace qv {

// Report 31: the latest PAYE and US$ PAYE (the month-to-date record once pay is generated, else
// the history row of the first of the last three periods) into rowamt1 and 2; the second and
// third periods' PAYE into rowamt3 and 7 with the differences in rowamt5 and 9; with mixed
// currencies also the US$ PAYE into rowamt4 and 8, differences in rowamt6 and 10.
void last3payerecord();
// Report 46: the current lines of the chosen allowance into rowamt1, the year's rows of the code
// in the first and second of the last three periods into rowamt3 and 4, the differences into
// rowamt5 (1 - 3) and rowamt6 (3 - 4).
void last3allowrecord();
// Report 19 over past periods (the run's compareperiodsrecord reads the history of the range and
// the year's allowance and deduction rows into the report row first): six differences of the
// two, each to cents; the employee is selected when one lies outside -1.00 .. 1.00 (d4 and d5
// only with "Just Print Gross Diffs" at "No" and the "all" box not "Yes").
struct CompareDiffs {
    long double d[7]{};   // d1 .. d6 (entry 0 unused)
};
CompareDiffs comparediffs();
bool compareSelects(const CompareDiffs& d, bool allbox, bool grossdiffs);
// Report 37: the personal fields and their texts, the first salary into rowamt3; selected.
void nssamasterrecord();
// Reports 41 and 42: whether the employee's leaving date lies before the pay day of toperiod and
// (report 41) after the pay day of the period before the range (the tax year's opening date when
// the range starts at period 1). Each date is read as dd/mm/yyyy or d/m/yyyy (the opening date as
// the calendar keeps it, "1/1/2025"); dates that cannot be read never select.
bool leftInRange(int reportno, const QString& leaving, const QString& todate, const QString& fromdate);
void terminationrecord();

} // namespace qv
