#pragma once
// "Summarised Earnings for NSSA" (report 67 of the Common Reports): each employee's NSSA-able
// allowances, in the local currency and in US$, per pay point with pay-point and company totals.
// The run's record check stored them in the employee's pay-master row (p6btotal1 local, p6btotal2
// US$, and for the current period the net salary in p5amt3); the forms only print those rows as
// the run filtered them and are never shown.
//
//   Tqvqbsummearn   the current period: number, surname, first name, ID number, NSSA number,
//                   net salary and the two allowance totals.
//   Tqvqbysummearn  a range of periods: the same without the net salary.
// Each has a printed report (QuickRep1: pay-point groups, "Employees Printed", "Pay Point Totals",
// "Company Totals", the end line) and a spreadsheet (QuickRep2: a title line, a heading line, a line
// per employee, a totals line).
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

inline const QString kSummEarnNssaTitle = QStringLiteral("Summarised Earnings for NSSA");

class SummEarnNssaForm : public LayoutForm {
public:
    // `current`: the current-period layout (with the net salary), else the range's.
    SummEarnNssaForm(const QString& className, bool current);
    // Reads the rows: the pay points of the data module's pay-point list and, under each, the
    // pay-master rows of the run's filter with the employee's ID and NSSA numbers.
    void open();
    int rowCount() const;
    bool current() const { return current_; }

private:
    bool current_;
};

struct SummEarnNssaForms {
    std::unique_ptr<SummEarnNssaForm> qvqbsummearn;    // Tqvqbsummearn
    std::unique_ptr<SummEarnNssaForm> qvqbysummearn;   // Tqvqbysummearn
};
SummEarnNssaForms& summearnforms();

// The opener of report 67: the current layout for scope "C", else the range's; the heading mode
// "X"; the printed or spreadsheet layout by printmode, headed and output by n114pdatehds. The form
// is freed after the output. True when the report went out.
bool printsummearnnssa();

struct CommonRunBoxes;
// The Common Reports run's record of report 67 (the employee's NSSA-able allowances) and its
// set-up before the walk.
void summearnrecord();
void summEarnNssaSetup(const CommonRunBoxes&);

} // namespace qv
