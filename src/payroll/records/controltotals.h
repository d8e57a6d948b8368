#pragma once
// The company counts and the period's control code totals of a full pay run, after the last
// employee: the company record's counts and period state (QVCOMPANY), the pay-generated and
// pay-update flags in the context, and the rebuild of the period's QVCONTROL rows: for every pay
// point, and for the company under "999", numbered lines that pair the k-th earnings code with the
// k-th deduction code of the run's control accumulators (controlaccum.h), with amounts, quantities,
// counts and the ZWG and US$ parts. Lines 408 to 411 carry the total rows, 412 the short time
// (deduction 96) and 413 the US$ short time (deduction 116).
//
// Every row that cannot be written is listed with the run's failures, so the run is undone whole:
// the period's control totals are never left with rows missing.
#include <QString>
#include <functional>
#include <vector>

namespace qv {

// The step "controltotals": postcompanycounts.
void postcompanycounts();
// The QVCONTROL rows of the period deleted and written again from the control accumulators.
void updatecontroltotals();
// The pay point "999" named "Company Totals".
void namecompanypaypoint();

// The employer levies of one pay point (ctx().pptindex) at the control stage: worked out by the
// month-to-date record's routines and added to the levy rows and the company-total accumulators.
// Called for every pay point but "999" while pays are left in the year; when no routine is
// installed such a run stops (PayStepMissing "pptlevies") and nothing of it is kept.
void installControlLevies(std::function<void()> routine);

// The employer levies of one pay point as the month-to-date record's levy step leaves them: the
// pay the levies are worked on and the levies it accumulated employee by employee (the WCIF levy
// only when more than one council is in use; the manpower-development and standards levies only
// when they are worked per employee, levy mode 2 or more).
struct PayPointLevies {
    int levymode = 1;
    long double mandevbase = 0, usdmandevbase = 0, stdsbase = 0, usdstdsbase = 0;
    long double mandev = 0, usdmandev = 0, stds = 0, usdstds = 0;
    long double wcifpay = 0, usdwcifpay = 0, wciflevy = 0, usdwciflevy = 0;
};
// The control stage of the levies for the pay point ctx().pptindex: with the levy switch on and
// levy mode 1 the manpower-development levy is the base / 100 and the standards levy the base / 200,
// each to the cent; otherwise the accumulated levies are taken. With one council in use the WCIF
// levy is the pay at the company's council rate. The levies are employer contributions of their
// control rows (108 manpower development, 109 standards, 110 WCIF; 122, 123 and 121 in US$) and
// of the deduction total row 409, at the pay point and the company column; the pays and levies go
// to the pay point's company-total accumulators (c7mandevamt the pay, c7mandev the levy, ...).
void controllevies(const PayPointLevies& levies);

// One control line of a pay point.
struct ControlLine {
    int acode = 0, anum = 0;
    long double aamt = 0, aqty = 0, azwl = 0, ausd = 0;
    int dcode = 0, dnum = 0;
    long double damt = 0, dqty = 0, dzwl = 0, dusd = 0, czwl = 0, cusd = 0;
};
struct ControlLines {
    std::vector<ControlLine> lines = std::vector<ControlLine>(423);   // lines 1..422
    int count = 0;                                                     // ordinary lines in use
};
// The lines of one pay-point index from the control accumulators (currencyparts: the ZWG and US$
// parts are filled, currency mode "E" or "C", or "A" with q1flag1 "Y").
ControlLines compactcontrollines(int index, bool currencyparts);

inline const QString kCompanyTotalsName = QStringLiteral("Company Totals");

} // namespace qv
