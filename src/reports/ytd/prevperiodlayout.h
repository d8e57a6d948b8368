#pragma once
// "Excel Transactions from Previous period": four report pages over a past pay period, for the
// data repair screen that previews, prints or exports them:
//   1 "Transaction Enquiry": the year-to-date allowance rows (QVYTDALLOW), with the totals of the
//     period's history rows;
//   2 "Export YTD Deductions": the year-to-date deduction rows (QVYTDDEDN), "Totals" only;
//   3 "Transactions": the history rows (QVTRAN), with the same totals as page 1;
//   4 "Transactions": the history rows' second set of columns (local currency, US$ and leave).
// Each page has the heading labels, the employee's name from the master file and amounts with the
// mask "##0.00"; a page whose rows are empty under the filter is not printed (no pages).
#include "reports/engine/reportrender.h"

#include <QString>
#include <array>

namespace qv {

struct PrevPeriodRequest {
    int year = 0;
    int period = 0;
    QString fromNumber, toNumber;   // an employee range ("" both: every employee)
    QString program, version, company, payDate, periodCaption, yearCaption, runOn;
};

// The four pages, filled for the company of the context.
std::array<rep::Document, 4> fillPrevPeriodPages(const PrevPeriodRequest& r);

} // namespace qv
