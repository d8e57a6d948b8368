#pragma once
// The current payroll summaries: one line per employee with net basic salary, earnings, gross,
// deductions, PAYE and net pay, totals per pay point (or cost centre) and for the company, and
// the approval block. Five layout forms:
//   Tqvqbsummary     "Summarised Payroll" (one currency; also "Net / NSSA / NEC Summary")
//   Tqvqbnstsummary  "Combined Payroll Summary" (US$ and local currency side by side; QuickRep3
//                    by cost centre within pay point)
//   Tqvqbhpesummary  "Combined Payroll Summary" with rounding and RTGS columns
//   Tqvqbsummcost    "Summarised Payroll by Cost Centre"
//   Tqvqbpersonnel   the personnel summary
// The pay-point layouts print the pay points of the data module's pay-point table in key order
// and, per pay point, the rows of the pay-master view as the caller filtered it, with each
// employee's month-to-date and master rows; the cost-centre layout prints the filtered cost
// centres with the rows of the cost-centre master.
#include "reports/engine/engineframe.h"

#include <memory>

namespace qv {

class Tqvqbsummary : public LayoutForm {
public:
    Tqvqbsummary();
    void open();   // reads the rows
};

class Tqvqbnstsummary : public LayoutForm {
public:
    Tqvqbnstsummary();
    void open(bool costWithinPayPoint);
};

class Tqvqbhpesummary : public LayoutForm {
public:
    Tqvqbhpesummary();
    void open();
};

class Tqvqbsummcost : public LayoutForm {
public:
    Tqvqbsummcost();
    void open();
};

class Tqvqbpersonnel : public LayoutForm {
public:
    Tqvqbpersonnel();
    void open();
};

// The instance variables of the forms (one of each per session). Creating a form frees the
// previous instance of that class; a freed form leaves currep/excelrep empty, never dangling.
struct SummaryForms {
    std::unique_ptr<Tqvqbsummary> qvqbsummary;
    std::unique_ptr<Tqvqbnstsummary> qvqbnstsummary;
    std::unique_ptr<Tqvqbhpesummary> qvqbhpesummary;
    std::unique_ptr<Tqvqbsummcost> qvqbsummcost;
    std::unique_ptr<Tqvqbpersonnel> qvqbpersonnel;
    LayoutForm* payrollsummary = nullptr;   // the summary form its caller created last
};
SummaryForms& summaryforms();

Tqvqbsummary& createqvqbsummary();
Tqvqbnstsummary& createqvqbnstsummary();
Tqvqbhpesummary& createqvqbhpesummary();
Tqvqbsummcost& createqvqbsummcost();
Tqvqbpersonnel& createqvqbpersonnel();
// Frees the payroll summary form that its caller created (the month-end set does this).
void freepayrollsummary();

// ---- preparers (true when the report went out; "held" output counts as out) ----
bool preppayrollsummary();
bool prepsummarycost();
bool preppersonnelsummary();

// ---- openers ----
// Reports 2, 45 (scope "C") and 13: the currency set-up, protectexcel off, the layout by the
// currency switches, then the preparer.
bool printpayrollsummary();
// Report 38 (scope "C"), after the caller built and filtered the cost-centre master.
bool printsummcost();
// Report 18 (scope "C").
bool printpersonnel();

// The Common Reports run's period rule of the payroll summary (report 2): the period's pay into
// the report row, by the currency of the period.
void summaryaccum();
// Report 2 over a range: the year's staff per pay point posted to the pay points, before the walk;
// after it, the pay points that still have staff are printed.
void postYearStaff();
void staffedPayPointsSelection();

// Report 45 of the current period: the current payroll summary of the employees who left before
// the viewed year ("No Information to Print " without any).
bool leaversummaryopen();
// Report 38: the summarised payroll by cost centre.
bool costcentreopen();

} // namespace qv
