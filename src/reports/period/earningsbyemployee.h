#pragma once
// Report 69 of the Common Reports over the current period, "Earnings by Employee" (layout
// Tqvqdearn, whose form caption is "YTD PAYE Report"): the current earnings lines (QVEARN) of each
// employee the run left in the pay-master view, grouped by pay point and employee: code,
// description, quantity, amount and, for a company paying US$, the US$ amount, with each
// employee's, each pay point's and the company's totals. The spreadsheet has one line per earnings
// line, pay point and employee first. The lines, the allowance names and the master fields are
// read with one statement each for the company (bound values); nothing is written.
#include "reports/engine/engineframe.h"

namespace qv {

inline const QString kEarningsByEmployeeForm = QStringLiteral("YTD PAYE Report");
inline const QString kEarningsByEmployeeTitle = QStringLiteral("Earnings by Employee");

class EarningsByEmployeeForm : public LayoutForm {
public:
    explicit EarningsByEmployeeForm(bool usd);
    void open();
    int rowCount() const;
};

// The opener (printytdearn): the printed report or, for print mode "E", the spreadsheet. True when
// it went out.
bool printytdearn();

// The Common Reports run's selection of the current period: the current pay masters of the range.
void currentEarningsSelection();

} // namespace qv
