#pragma once
// The payslip layouts beside the bordered family (payslipforms.h), one class per layout:
//   Tqvqb20allow   "20 Allowances Bordered Payslip "   all twenty earnings and deduction slots and
//                                                      the condensed lines; first part of the
//                                                      twenty-allowance composite
//   Tqvqb20hpe     "20 Allowances %age Net Payslip "   the net divided into its local and US$ parts
//   Tqvqbmini      "Mini Payslip"                      condensed lines, grouped by pay point
//   Tqvqbsmall     "Small Payslip"                     two condensed payslips side by side
//   Tqvqblank      "Blank Pay Slip"                    Letter paper without borders
//   Tqvqbcost      "Cost Centre Payslip "              grouped by cost centre, each followed by
//                                                      the company totals of the period
//   Tqvqanalysisa  "Payroll Analysis"                  one compact block per employee
// Every fill takes its employees from the caller (the run's selection, or one employee of the
// per-employee road) and reads the rows of this company only. QuickRep1 prints the payslips; the
// twenty-allowance layout's totals pages are QuickRep3.
#include "reports/payslips/payslipforms.h"

namespace qv {

class Tqvqb20allow : public Tqvqborderall {
public:
    Tqvqb20allow();
    void fill20allow(const std::vector<SlipEmployee>& emps, const QStringList& printedPpts, bool ranges);
};

class Tqvqb20hpe : public PayslipForm {
public:
    Tqvqb20hpe();
    void fill20hpe(const std::vector<SlipEmployee>& emps);
};

class Tqvqbmini : public PayslipForm {
public:
    Tqvqbmini();
    void fillmini(const std::vector<SlipEmployee>& emps);
};

class Tqvqbsmall : public PayslipForm {
public:
    Tqvqbsmall();
    void fillsmall(const std::vector<SlipEmployee>& emps);
};

class Tqvqblank : public PayslipForm {
public:
    Tqvqblank();
    void fillblank(const std::vector<SlipEmployee>& emps);
};

class Tqvqbcost : public PayslipForm {
public:
    Tqvqbcost();
    // emps: the cost-ordered list (SlipEmployee::cost set), in cost-centre then employee order.
    void fillcost(const std::vector<SlipEmployee>& emps);
};

class Tqvqanalysisa : public PayslipForm {
public:
    Tqvqanalysisa();
    void fillanalysis(const std::vector<SlipEmployee>& emps);
    // Every amount of the layout takes the company's amount mask.
    void setanalysismasks();
};

// The headings of a filled payslip layout by the shared heading routines, its output held: the
// payslip run sends every part of a run (with its totals pages) as one output.
// The name heading: the company, the period's pay date ("from") and program labels; inside a
// composite the version label reads "Ver " and the release.
void payslipNameHeading(PayslipForm& form, bool composite);
// The period heading: pay date, pay updates, period, version, company and program labels.
void payslipPeriodHeading(PayslipForm& form);

} // namespace qv
