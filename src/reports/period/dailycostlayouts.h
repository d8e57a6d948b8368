#pragma once
// The four layouts of the daily cost reports, as data for the report engine.
//   By cost centre (rows of kDailyCostCentreFields, in cost centre, employee and day order, grouped
//   by cost centre): the spreadsheet form (the day column left out on a specific day, the four
//   automatic allowance columns only where `allowanceColumns` says) and the print form (every
//   column). Footers "Line Items" with the count and sums; summary "Company Totals".
//   By employee (rows of kDailyEmployeeFields, grouped by pay point, each on a new page in print,
//   then by employee): the employee footer "Total" with the count of his lines ("Days Worked", or
//   "Total Entries" when costs are kept by week) and sums; pay-point footer "Employees in Pay
//   Point" and summary "Employees" with the count of employees (the sum of "empstart", 1 on each
//   employee's first row and 0 on his others) and the sums. An employee is his stored number
//   ("numberkey", reportshared::numberKey): "9" and "    9" are two, each with his own total.
#include "reports/engine/reportlayout.h"

#include <QStringList>

#include <array>

namespace qv {

inline const QStringList kDailyCostCentreFields{
    QStringLiteral("cost"), QStringLiteral("costdesc"), QStringLiteral("number"), QStringLiteral("name"), QStringLiteral("first"),
    QStringLiteral("idno"), QStringLiteral("day"),      QStringLiteral("qty"),    QStringLiteral("amt"),  QStringLiteral("a1"),
    QStringLiteral("a2"),   QStringLiteral("a3"),       QStringLiteral("a4")};
inline const QStringList kDailyEmployeeFields{
    QStringLiteral("ppt"),  QStringLiteral("pptdesc"), QStringLiteral("number"), QStringLiteral("name"),     QStringLiteral("first"),
    QStringLiteral("idno"), QStringLiteral("day"),     QStringLiteral("cost"),   QStringLiteral("costdesc"), QStringLiteral("qty"),
    QStringLiteral("amt"),  QStringLiteral("empstart"), QStringLiteral("numberkey")};

struct DailyCostHeads {
    QString company, payDate, runOn;
    QString unitWord = QStringLiteral("Day ");     // "Day " or "Week "
    QString prefix = QStringLiteral("Daily ");     // "Daily " or "Weekly "
    bool byWeek = false;
    bool specificDay = false;
    int day = 1;
    std::array<bool, 4> allowanceColumns{};        // the spreadsheet's automatic allowance columns
    std::array<QString, 4> allowanceHeads{};
};

rep::LayoutPtr dailyCostCentreLayout(const DailyCostHeads& h, bool sheet);
rep::LayoutPtr dailyEmployeeLayout(const DailyCostHeads& h, bool sheet);

} // namespace qv
