#pragma once
// Three listings of the current period on the Common Reports, each a table of its columns walked
// by one builder (printed: pay-point groups, a line per employee, "Pay Point Totals"/"Totals" per
// pay point and "Company Totals"; spreadsheet: a title line, a heading line, a line per employee
// and a totals line):
//
//   report 13, spreadsheet   Tqvqfsummary  "Excel Payroll Summary" (the Net/NSSA/NEC summary):
//                                          salary, allowances, gross, PAYE, the employee's NSSA
//                                          and council contributions, net pay.
//   report 56                Tqvqbsummcult "Summarised Payrolll": rate, time worked, net salary
//                                          less NSSA and council, net salary, NSSA, council,
//                                          other deductions, overtime and its amount, net pay.
//   report 60 (not SMS)      Tqvqdsmsnet   "SMS Net Pay": the employees the run chose for a net
//                                          pay message (a good cell number, paid by the chosen
//                                          method) with their account and net pay.
//   report 39                Tqvqbsummdept "Summarised Payroll  by Dept": per pay point and, within
//                                          it, per department (cost centre): net salary,
//                                          earnings, gross, benefits, standard and sundry
//                                          deductions, PAYE, net pay; department, pay-point and
//                                          company totals.
//   report 59 (range)        Tqvqyarchearn "Specific Current Allowance": the archived employees'
//                                          year-to-date earnings of the chosen allowance code,
//                                          a line per employee and tax year (quantity, amount).
//   report 60 (range)        Tqvqyarchdedn "Specific Deduction": the same of the archived
//                                          year-to-date deductions of the chosen deduction code.
//
// The rows are the pay-master rows of the run's pay-master list (as the run filtered it) under
// the pay points of the data module's list, with the employee's month-to-date and master figures
// read for this company by bound statements (report 59: the archived pay-master rows of the
// pay-point range with their archived earnings of the code). Nothing is written.
#include "reports/engine/engineframe.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace qv {

inline const QString kExcelSummaryTitle = QStringLiteral("Excel Payroll Summary");
inline const QString kSummCultTitle = QStringLiteral("Summarised Payrolll");
inline const QString kSmsNetPayTitle = QStringLiteral("SMS Net Pay");

class PeriodListingForm : public LayoutForm {
public:
    enum class Kind { ExcelSummary, SummCult, SmsNetPay, ArchAllow, SummDept, ArchDedn };
    explicit PeriodListingForm(Kind kind);
    Kind kind() const { return kind_; }
    // Reads the rows (see above).
    void open();
    int rowCount() const;

private:
    Kind kind_;
};

struct PeriodListingForms {
    std::unique_ptr<PeriodListingForm> qvqfsummary;    // Tqvqfsummary
    std::unique_ptr<PeriodListingForm> qvqbsummcult;   // Tqvqbsummcult
    std::unique_ptr<PeriodListingForm> qvqdsmsnet;     // Tqvqdsmsnet
    std::unique_ptr<PeriodListingForm> qvqyarchearn;   // Tqvqyarchearn
    std::unique_ptr<PeriodListingForm> qvqbsummdept;   // Tqvqbsummdept
    std::unique_ptr<PeriodListingForm> qvqyarchdedn;   // Tqvqyarchdedn
};
PeriodListingForms& periodlistingforms();

// Report 13's spreadsheet (any scope but "P"); nothing for another report number. The version
// captions, the NSSA and council captions and the heading "Net/NSSA/NEC Summary" ("Net/NSSF/NHIF
// Summary" for a company in Kenya). True when the file was written.
bool excelsummary();
// The heading of the Net/NSSA/NEC spreadsheet by the company's country.
QString excelSummaryHeading(const QString& country);

// Report 56: the pay updates of the tax year, the time-unit and overtime headings, the printed or
// spreadsheet layout. The opener lists the current staff of the pay-point and employee ranges who
// were paid this period (gross or net not 0). The form is freed after the output.
bool printsummcult();
bool prepsummpayroll();

// Report 60 printed (any output mode but "S"): the payment-method caption ("All Transfers" for
// "A") in its label; the employees the run selected.
bool printsmsnetpay();

// Report 39 (scope "C"): the run's pay-master list (those paid, within the ranges) per pay point
// and department; printed or spreadsheet. The form is freed after the output.
inline const QString kSummDeptTitle = QStringLiteral("Summarised Payroll  by Dept");
bool printsummdept();

// Report 59 over a range: the archived earnings of the allowance code ctx().allowcode, headed
// "Allowance Code ", the code, " " and its name; printed or spreadsheet. The form is created here.
inline const QString kArchAllowTitle = QStringLiteral("Specific Current Allowance");
bool preparchallow();
// Report 60 over a range (Archived Employees > Specific Deductions): the archived deductions of the
// deduction code ctx().dedncode, headed "Deduction Code ", the code, " " and its name.
inline const QString kArchDednTitle = QStringLiteral("Specific Deduction");
bool preparchdedn();

} // namespace qv
