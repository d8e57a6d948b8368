#pragma once
// The steps of the pay run that other routines provide: the per-employee calculation (earnings,
// deductions, tax, payment, payslip and write-back), the totals after the last employee, and a
// few shared routines that the run calls by name. The driver (paygen.h) calls each by its name
// below; the routine that does the work is installed into the session under the same name.
//
// These are filled by the next issues of the pay run (the calculation, the records it writes and
// the totals after the run) and by the shared routines as they land; the pay run itself computes
// none of them. A step that has not been installed yet stops the run (PayStepMissing) and nothing
// of the run is kept, so a run never posts a period whose calculation was skipped.
//
// Every step takes no arguments and returns nothing: it reads and writes the company context, the
// calculation registers (payrun.h) and the run switches (paygen.h), as the run has always done.
#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace qv {

// Thrown by a step that has no routine installed.
class PayStepMissing : public std::runtime_error {
public:
    explicit PayStepMissing(const QString& step);
    QString step() const { return step_; }

private:
    QString step_;
};

// Installs (or, with an empty function, removes) the routine of a step in the current session.
void installPayStep(const QString& name, std::function<void()> routine);
bool payStepInstalled(const QString& name);
// Every step name the run calls, in the order of the list in this header.
QStringList payStepNames();

// The steps, called as paystep::calcearnings() and so on (a namespace of their own, so that a
// shared routine of the same name can be installed as its step).
namespace paystep {

// ---- per employee ----------------------------------------------------------------------------
void findpptindex();          // pay-point index of the employee (pay-point control accumulators)
void clearcontrolfigures();   // the employee's control figures to 0 (pay-point control accumulators)
void clearworkvalues();       // tax-free bonus limits of the year and month-to-date working values
void processdates();          // dates record read and processed; sets datesok (employee dates)
void preparepayerow();        // PAYE working row prepared (PAYE working record)
void absentloans();           // loan interest and loan lines of an absent employee
void splitcosts();            // split costs of the employee
void dailycosts();            // daily costs of the employee
void e19findautocill();       // automatic cash in lieu of leave by pay point
void minimumwage();           // grade found and minimum wage applied
void readytdamounts();        // year-to-date amounts and income forecast for PAYE
void h80leaveflag();          // the employee's leave flag
void calcearnings();          // earnings pass
void calcdeductions();        // deductions pass
void grossup();               // gross-up from required net pay
void calcpaye();              // taxable income and PAYE of the period
void deductiontotals();       // deduction and contribution totals of the period
void calcnetpay();            // PAYE per currency with the AIDS levy, net pay
void checklessrows();         // first deduction row of the employee (sets firstlessamt)
void makepayment();           // payment method and payment step
void writepayerow();          // PAYE working record
void makepayslip();           // payslip records
void writepaymaster();        // pay-master row of the period
void writeback();             // master, money, month-to-date, pay-master and transaction records
void addcountcategories();    // counts of employees with an amount per category, write-back totals
void accumulatecompanytotals();   // company-total accumulators with the NEC codes

// ---- whole run -------------------------------------------------------------------------------
void f17readcobank();         // the company's bank record
void clearcodetotals();       // every per-pay-point control accumulator and run total to 0
void a211checkmcost();        // split-cost rows checked (may set stoprun)
void preparesplitcosttables();    // split-cost tables of the run
void cleararrearstotals();    // the four arrears totals
void controltotals();         // company counts and the period's control totals
void cashtotals();            // cash and coinage totals
void companytotals();         // company totals per pay point
void runendposting();         // run-end parameter posting
void d03setupfolder();        // the company's report folder
void d11printcotots();        // control-totals report of the period as a PDF file

} // namespace paystep

} // namespace qv
