#pragma once
// Report 63 of the Common Reports, "Gratuity Report" (Tqvqkcgratuity): the gratuity each current
// employee has earned, worked out by the pay rules of his council (d69calcgratuity), with the
// years counted, his salary and start date; totals per group and for the company.
//
//   printed      QuickRep4 by pay point, or QuickRep1 by cost centre ("Cost Centre Order" Yes)
//   spreadsheet  QuickRep3 by pay point (with "Excel Pay Point Totals" Yes the re-import shape:
//                no title line, the gratuity beside the pay point), or QuickRep2 by cost centre
//
// Heading: "Excl Staff paying Pension " or "Incl Staff paying Pension ", then "- using End of Yr
// Dates" or "- using Anniversary Date"; the years are counted the same way (to the year end, or
// to the pay date). With "Specific NEC" only the chosen council's employees are listed and its
// code and name are shown.
//
// The record check (gratuityrecord) keeps the figures in the employee's work row: the gratuity in
// P6BTOTAL1, the years in P6BTOTAL2, the US$ gratuity in P6TOTAL1. Whatever the pay rules write
// while they work is undone: the report writes no stored figure.
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

inline const QString kGratuityTitle = QStringLiteral("Gratuity Report");

class GratuityForm : public LayoutForm {
public:
    GratuityForm();
    // Reads the rows of the run's pay-master list, by pay point or by cost centre.
    void open(bool byCost);
    int rowCount() const;
};

// The heading of the report by "Excl"/"Incl" (printstaffnopaye "Y" excludes) and the end-of-year
// flag.
QString gratuityHeading(const QString& printstaffnopaye, const QString& endofyear);

// The record check of report 63 for the employee in hand.
void gratuityrecord();

// The opener and preparer. True when the report went out.
bool printgratuity();

} // namespace qv
