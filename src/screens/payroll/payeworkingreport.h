#pragma once
// The printed PAYE working ("PAYE Calculation for FDS Employees", report object QuickRep5:
// landscape, Letter paper): the page heading, the working's left part and PAYE breakdown as the
// screen shows them, the standard deductions, the bonus lines, the tax table and the end line.
// The screen hands over the texts; an empty text prints nothing.
#include "reports/engine/engineframe.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qv {

struct PayePrintLine {
    QString caption;
    QStringList cells;   // one per column; "" leaves the column empty
};

struct PayePrintedWorking {
    // page heading
    QString employee, fullname, printperiod, rate, age, daysleft;
    // left part
    QStringList leftheadings;   // "US$ Amounts", "ZWG Paid", "US$ Equivalent", "Total US$" ("" not printed)
    std::vector<PayePrintLine> left;
    QStringList captionlines;   // the split line, the periods line and the currency caption
    // PAYE breakdown
    QStringList breakdownheadings;   // "US$", "ZWG" ("" not printed)
    std::vector<PayePrintLine> breakdown;
    // standard deductions: rows "Current", "Extra", "YTD", "Forecast"; one column per kind
    QStringList deductionheadings;
    std::vector<PayePrintLine> deductions;
    std::vector<PayePrintLine> bonus;
    std::vector<PayePrintLine> taxtable;   // "From", "To", "Amount", "%age", "Range", "PAYE"
};

class PayeWorkingForm : public LayoutForm {
public:
    PayeWorkingForm();
    rep::LayoutPtr QuickRep5;
    // Lays the working out on QuickRep5 (the heading labels qrlprog5 ... qrlyear5 stay for the
    // heading routine to fill).
    void build(const PayePrintedWorking& p);
};

inline const QString kPayeEndLine = QString(77, QLatin1Char('*')) + QStringLiteral(" End of Report ") + QString(90, QLatin1Char('*'));

} // namespace qv
