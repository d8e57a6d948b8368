#pragma once
// "Excel file for Control Totals" (form Tqvqfcontrol): the control lines of one pay period as a
// spreadsheet, written by both control-totals screens. Four reports: the company's lines in one
// currency with their converted amounts (first), every pay point's lines in one currency
// (second), every pay point's lines in US$ and the local currency (third), the company's lines in
// both currencies (fourth). Viewing writes nothing: the converted amounts and the currency split
// of lines of 2021 kept before the split fields existed are worked out here, for the file only.
#include "common/convertcontrols.h"   // the converted pair of each line (w01convertcontrols)
#include "reports/engine/engineframe.h"

#include <QString>
#include <memory>

namespace qv {

class ControlExcelForm : public LayoutForm {
public:
    ControlExcelForm();
    // Reads the lines of (year, period): every pay point when bypoint, else the company's ("999");
    // line 96 left out and, with q1flag41 "Y", the deduction side of codes 100 and 111 (the total
    // deductions line then the sum of the deduction lines written).
    void open(int year, int period, bool bypoint);

private:
    std::unique_ptr<rep::MemoryRows> rows_;
};

// Writes the control lines of period ctx().toperiod of ctx().viewyear to vars().outfilepath:
// ctx().reportno 2 every pay point (the second or third report), any other number the company's
// lines (the first or fourth); one or two currencies by the period's currency mode. True when the
// file was written (a failure has been shown).
bool prepcontrolexcel();

} // namespace qv
