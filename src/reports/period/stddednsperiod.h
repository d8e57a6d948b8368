#pragma once
// Report 3 of the Common Reports, `Tqvqdydedns`: the standard deductions of each employee the run
// selected, summed over the range of periods (the transaction history) or for the current period
// (the month-to-date record), per pay point with pay-point and company totals.
//   employee deductions (request().menuoption "Y", the year-to-date menu): Pension, NSSA, Med Aid,
//     NEC, Union, Funeral, 2nd Pension and their total, with the US$ amounts beside them in a
//     period of both currencies;
//   otherwise the company's contributions: Pension, NSSA, Med Aid, NEC, Funeral, 2nd Pension.
// Report objects: QuickRep1 employee, both currencies; QuickRep5 employee, one currency;
// QuickRep3 company, both currencies; QuickRep4 company, one currency; QuickRep2 and QuickRep6
// the spreadsheets "Std Dedns by Period" and "Std Company Dedns by Period".
// The amounts are read with one grouped statement for the company, never per employee.
#include "reports/engine/columnlayouts.h"
#include "reports/engine/engineframe.h"

#include <memory>
#include <vector>

namespace qv {

enum class Amt;   // a period amount of the Common Reports run (reports/common/commonrun.h)

// One amount column: its caption and the history fields added into it, local and US$ ("" none).
struct StdDednColumn {
    QString name, caption;
    QStringList local, usd;
};
const std::vector<StdDednColumn>& stdDednColumns(bool employee);
// The month-to-date field of a history field (t1pensione -> m3pensione); the medical-aid total of
// the history is the employee's and dependants' amounts of the month-to-date record.
QStringList stdDednCurrentFields(const QString& tranField);

// The sums of the history over the range, one per column, local then US$, as report 3 reads them
// (one grouped statement); the run's walk reads them with its own amounts (commonrun().rangesums).
QStringList stdDednRangeSums(bool employee);

// The title of report 3 by scope and menu switch.
QString stdDednTitle(const QString& callmode, bool employee);
// The report object: printed by the two-currency switch (combinedcurr), or the spreadsheet.
QString stdDednObject(bool employee, bool combined, bool sheet);

class Tqvqdydedns : public LayoutForm {
public:
    Tqvqdydedns();
    // Reads the rows of the run: the marked pay-master rows of this company with their amounts
    // over the range (scope "P") or of the current period.
    void open(bool employee, bool current);
    int rowCount() const;
    rep::LayoutPtr QuickRep5, QuickRep6;
    rep::LayoutPtr object(const QString& name) const;
};

struct StdDednForms {
    std::unique_ptr<Tqvqdydedns> qvqdydedns;
};
StdDednForms& stddednforms();

// prepstddedns: title, currency set-up, the layout chosen and sent out by ctx().printmode.
bool prepstddedns();
// The openers: preview or PDF (printstddedns) and the spreadsheet, output by the opener itself.
bool printstddedns();
bool excelstddedns();

// The Common Reports run's rule of report 3: the amounts by which it selects an employee (his
// deductions, or the company's contributions with `employee` false), the rule that selects by
// them and adds nothing, and the amounts it reads.
const std::vector<Amt>& stdDednSelectAmounts(bool employee);
void stddednselectrule();
std::vector<Amt> stdDednAmounts();

} // namespace qv
