#pragma once
// The Excel payslip: the payslips of the current selection as one comma-separated text file (the
// extension "csv", or "xls" by the company's switch), written through the report engine's CSV
// output from the layout Tqvqbexcelpayslip: per employee six heading lines and fifteen pay lines
// (allowances, sundry deductions, standard deductions and a summary side by side) on a grid of
// eleven columns.
#include "reports/payslips/payslipforms.h"

namespace qv {

// The options of the Excel payslip, read from the Payslips screen at the moment of the run (the
// print-grade and leave-due switches are those of the last preview or PDF run instead).
struct ExcelSlipOptions {
    QString namestyle = QStringLiteral("Y");   // "Y" first name, "N" initials, "W" years worked
    bool lvetaken = true, cost = true, nettime = true, job = true;
    QString idno = QStringLiteral("Y");        // "Y" ID number, "T" TIN, "N" none
    QString comment;
};

class Tqvqbexcelpayslip : public PayslipForm {
public:
    Tqvqbexcelpayslip();
    // The layout's switches from the options (the screen's prepareexcelslip).
    void prepareexcelslip(const ExcelSlipOptions& o);
    void fill(const std::vector<SlipEmployee>& emps);
};

// The print-grade switch of the last preview or PDF run of this session (empty before any).
QString& lastRunShowGrade();

// Writes the Excel payslip of the request's selection to vars().outfilepath. True when the file
// was written, and then said so naming the file; a failure is reported with the file's name and
// leaves no file.
bool writeExcelPayslip(const ExcelSlipOptions& o);

} // namespace qv
