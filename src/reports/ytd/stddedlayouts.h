#pragma once
// The two layouts of the standard deductions export, as data for the report engine. Both walk
// the work rows of one standard deduction kind (fields kStdDednFields) in pay-point then employee
// order:
//   the re-import sheet (spreadsheet output): a heading line (program, version, "Comp Name",
//     period, "Run on", the run date and time, the title), the column headings, one line per
//     employee (pay point, number, employee amount, surname, company amount, first names, "End")
//     and the totals line ("Company Totals", the two sums, the count, "Employees Printed").
//     Amounts carry no thousands separator, so the import reads the file back as written;
//   the printed report (preview and PDF): headings, a new page per pay point with its code and
//     name, the employee lines, pay-point totals and the company totals.
#include "reports/engine/reportlayout.h"

#include <QStringList>

namespace qv {

inline const QStringList kStdDednFields{QStringLiteral("ppt"),  QStringLiteral("pptdesc"), QStringLiteral("number"),
                                        QStringLiteral("name"), QStringLiteral("first"),   QStringLiteral("amt2"),
                                        QStringLiteral("amt3")};

struct StdDednHeads {
    QString program, version, company, period, updates, runDate, runTime, title;
    QString society;   // "NEC <council>" / "M/Aid <society>" on the printed report; "" none
};

rep::LayoutPtr stdDednSheetLayout(const StdDednHeads& h);
rep::LayoutPtr stdDednPrintLayout(const StdDednHeads& h);

} // namespace qv
