#pragma once
// The composite report: the company's control sheet of the current period followed by the
// current payroll summary of the employees paid (gross, net or PAYE not 0, within the chosen
// pay-point and employee ranges), sent out as ONE output of ctx().printmode ("P" preview, "F"
// one PDF file, "E" one spreadsheet file). Neither member is sent out on its own: both are
// prepared with the output held and joined once. The caller names the file (outfiletitle /
// outfileext, n127filename). The run gives back what it changes for itself: the output hold and
// composite switches, the report number, scope and filter text, and the pay-master list's filter.
#include <QString>

namespace qv {

// The Common Reports "Composite Report" button and the composite of the standard deductions
// screens: compcotots, compsummary, one output, the control-sheet form freed. True when it went
// out; a failure of either member is reported and nothing is output.
bool printcomposite();

// The composite's first member: the current period's control sheet, set up and held (comprep1).
bool compcotots();
// The composite's second member: report 2 scope "C" over the pay masters with pay within the
// ranges, the current payroll summary set up and held (comprep2).
bool compsummary();

// The pay-master condition of the composite's summary.
inline const QString kCompositePayFilter = QStringLiteral("(p5gross <> 0) or (p5net <> 0)  or (p5paye <> 0)");
// The file word of the composite.
inline const QString kCompositeFileTitle = QStringLiteral("Composite");

} // namespace qv
