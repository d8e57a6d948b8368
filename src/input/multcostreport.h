#pragma once
// The multiple cost centre report (Tqvqkmult): every current employee's split rows valued again,
// his other earnings (his current earnings other than the overtime codes 1, 2 and 63 to 67, plus
// his rounding) and his employer costs (the month-to-date employer contributions, the leave
// provision and the levies) shared over his rows in proportion to each row's time, each share in
// cents with the last row taking what is left, so an employee's shares add up to his figures.
// Rows without time are deleted; a row is printed when it has normal time with a value, or any
// overtime. The values, shares, print marks, deletions and the work list QVCMASTER (this company's
// rows only) are written in one qv::RunTransaction before anything is output: a failure keeps
// nothing. The layouts (reports/period/multcostlayouts.h) then read the stored rows of the cost centres
// in the chosen range.
#include "reports/engine/reportrender.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qv {

class Progress;

// `amount` shared by the weights: each share = weight / total x amount in cents, the last row
// with a weight taking the rest; all 0 when the weights add up to 0 or less.
std::vector<double> multShares(const std::vector<double>& weights, double amount);

struct MultReportOptions {
    QString fromCost, toCost;
    QString runOn;   // the "Run on" text of the heading
};

struct MultReportRun {
    bool ran = false;
    int read = 0;       // employees read
    int printed = 0;    // employees with a printed row
    QStringList noBreakdown;   // employees whose other earnings no printed row carries
    rep::Document doc;
};

// The run and the layout of the output mode ("P" preview, "F" PDF, "E" spreadsheet). False when
// it failed (told; nothing kept).
bool runMultCostReport(const MultReportOptions& o, const QString& outputMode, MultReportRun& out, Progress* progress = nullptr);

// The file name without folder and extension: company code, " Current Split Costs ", date stamp.
QString multCostFileName();

inline const QString kMultReportFailed = QStringLiteral("The Multiple Cost Centre Report could not be run; nothing was changed.");

} // namespace qv
