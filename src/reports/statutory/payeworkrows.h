#pragma once
// The PAYE layouts of the Common Reports that print the figures the run's record routines left in
// the employees' pay-master rows, each a table of its columns (heading, work-row field, amount or
// text, switch) walked by one builder into the printed report (pay-point groups, pay-point and
// company totals) and the spreadsheet (pay point first, one line per employee):
//   Tqvqdy3paye    "PAYE for last 3 Periods"                report 31, 33 over a range (printed
//                  with two currencies side by side: each currency's three periods and salary)
//   Tqvqdy3allow   "Specific Allowance for last 3 Periods"  report 46
//   Tqvqdy3cill    "Specific Allowance for last 3 Periods"  report 58 (cash in lieu of leave: each
//                  period's paid, expected by its leave rate and the difference)
//   Tqvqdyroundall "YTD Rounding Reports"                   report 20 over a range
//   Tqvqkzimrapaye "Zimra PAYE Amounts"                     reports 154 and 158 (158 the split with the
//                  adjustments, "Zimra PAYE Split with Adjustments")
//   Tqvqdyusdpaye  "YTD PAYE Both Currencies" (PAYE and adjustments) reports 156 and 157
#include "reports/engine/engineframe.h"

#include <memory>
#include <vector>

namespace qv {

// A column of a work-row layout. `group`: the switch that shows it (0 always; the others by the
// layout's own rules).
struct WorkColumn {
    QString name, head, field;
    bool amount = false;
    int group = 0;
};

class WorkListingForm : public LayoutForm {
public:
    // `columns` in order; `shown(group)` says which groups print.
    WorkListingForm(const QString& className, const QString& title, const QString& sheetTitle, const std::vector<WorkColumn>& columns,
                    const std::function<bool(int)>& shown);
    // Reads the rows the run left (walkRunRows) with the employees' master fields.
    void open();
    int rowCount() const;
};

struct WorkListingForms {
    std::unique_ptr<WorkListingForm> form;
};
WorkListingForms& worklistingforms();

// The month caption of the ZIMRA comparison: "Month 6 June", with " to Month 8 August" for a range
// of months.
QString zimraMonthCaption(int fromMonth, int toMonth);
// The column groups of the ZIMRA comparison by the viewed period's currency mode: 1 "Just US$"
// (every mode but "N"), 2 "ZWG" (every mode but "A"), 3 "Conv Z$" and 4 "Total" (modes "E", "C").
bool zimraGroupShown(int group, const QString& mode);

// The openers. True when the report went out.
bool print3paye();
bool print3allow();
bool print3cill();
bool prepytdrounding();
bool prepzimrapaye();
bool prepusdpayeboth();
// Report 1 with two currencies side by side (Tqvqdyusdpaye "YTD PAYE Both Currencies", or "Current
// PAYE Both Currencies"): each currency's PAYE, the converted amount and the total in the chosen
// currency, the salaries; with "Both" chosen each currency's PAYE, AIDS and PAYE less AIDS.
bool prepytdpayeboth();

} // namespace qv
