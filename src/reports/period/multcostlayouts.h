#pragma once
// The two layouts of the multiple cost centre report, as data for the report engine. Both walk
// rows of (cost centre, employee) in cost-centre then employee order, grouped by cost centre, with
// the fields of kMultCostFields:
//   "Multiple Cost Centre Report" (spreadsheet output): a line per employee with his normal time,
//     time and a half, double time, other earnings, employer costs and the totals (the total
//     amount includes the third overtime column's value);
//   "Multiple Cost Centre Analysis" (preview and PDF): the same with his ID number and the cost
//     centre on the line; the total amount leaves the third overtime column's value out, and the
//     sums of the three time values are shown without decimals.
// Each group footer counts its lines and sums every column; the summary does so for the company.
#include "reports/engine/reportlayout.h"

#include <QStringList>

namespace qv {

inline const QStringList kMultCostFields{
    QStringLiteral("cost"),  QStringLiteral("costdesc"), QStringLiteral("number"), QStringLiteral("name"),  QStringLiteral("idno"),
    QStringLiteral("hours"), QStringLiteral("amt"),      QStringLiteral("ot1"),    QStringLiteral("amt1"),  QStringLiteral("ot2"),
    QStringLiteral("amt2"),  QStringLiteral("amt3"),     QStringLiteral("sundry"), QStringLiteral("samt")};

struct MultCostHeads {
    QString company, payDate, period, updates, runOn, employeesPrinted;
};

rep::LayoutPtr multCostSheetLayout(const MultCostHeads& h);
rep::LayoutPtr multCostAnalysisLayout(const MultCostHeads& h);

} // namespace qv
