#pragma once
// Split-cost and daily-cost allocation of the current employee.
//
// Split costs (p7flag43 "Y"): the employee's hours and overtime of the period per cost centre
// (QVMCOST rows) are valued, listed for the cost split of the pay run (payemp().mclist, at most 20
// cost centres) and their overtime columns turned into earnings lines. Daily costing ("D"/"W"):
// the days worked per cost centre (QVDAYMAN, or the daily tables QVDAILY and QVDCOST) are valued
// at the cost centre's task rate or at the employee's own rate.
//
// Parameterless, as the run has always been: the employee and his values are the context's
// (c2comp, m1number, m1cost, m1rate, m1days, m1salary), the company's cost-centre table in memory
// ctx().costcodes ... costrates (f121storecosts), the registers payemp()'s and payrun()'s.
//
// Overtime columns and their multipliers (f208mcostrates): column 1 the rate of allowance code 1,
// column 2 of code 2, columns 3 to 7 of codes 63 to 67 when those are of type "O" (else 0).
#include <QString>
#include <QStringList>

namespace qv {

// ---- the company's rows (run parameters) --------------------------------------------------------
// splitcostsok / dailycostsok "Y" when the company has split (daily) rows; without rows the operator
// is asked whether the switch p7flag43 should be set to "N": Yes posts it, No stops the run.
void a211checkmcost();
void a212checkdaily();

// ---- split costs --------------------------------------------------------------------------------
void f208mcostrates();
// Values every split row of the employee (the overtime rate of the employee worked out first),
// deletes rows without any time, writes each row's amounts back and lists the cost centres. The
// employee's days become the sum of the rows' normal hours. Cost centres beyond the 20 of the list
// still count in the days and column totals and keep their amounts; they are reported.
void f207addmcost();
// Reads the split row of cost centre rowcost into the row registers and values it.
void f210mcosttimes();
void f209mcvalues();
// The overtime column totals into the earnings slots (f213postearning for each non-zero column).
void f212mcostotime();
void f213postearning();
// The row amounts (mcamt, mcotamt) written back: f209postcostamts to the row of rowcost, which
// takes the employee's cost centre m1cost unless another row has it; f211mcostamts to the row of
// the employee's cost centre.
void f209postcostamts();
void f211mcostamts();

// ---- daily costs --------------------------------------------------------------------------------
// rowcost in the cost-centre table: foundslot, costdesc, taskrate and costrate (the centre's task
// rate when its task switch is not "N" and its no-split switch not "F", else the employee's rate).
void a253findcosts();
// Values the employee's QVDAYMAN rows (rows of day above 31, split "N" or quantity 0 are deleted
// first): d9amt, dcostamt, dcostqty, daysworked, anydcost.
void a255anydcosts();
// One day (dayno) of the employee's QVDCOST day columns; writes a QVDAYMAN or QVDAYCOST row when
// the calling screen's posting switch (payrun().costpostswitch) is "N".
void a260anycosts();
// The field names of day dayno of QVDCOST: "d2qty" and "d2cost" followed by the day.
QString a290fieldname(bool quantity);
// Daily costing from QVDAILY: earnings lines of codes 61-67, the employee's days and salary.
void a270dailycost();
void a263addcosts();
void a251clearcosts();   // deletes the employee's QVEARN rows of codes 1, 2 and 61 to 67
// The line (allowcode, rowamount, rowqty) straight to QVEARN at the first free line number; a line
// without a free number is reported.
void a285findspace();
void a278rddayman();     // (dayno, rowcost): rowqty, foundflag
void a277ldayman();      // (dayno, m1cost): foundflag
void a280postdman();     // (dayno, m1cost) written with rowqty, rowamount
void a283postdcost();    // QVDAYCOST row (m1cost, dayno) with rowqty, rowamount
void a250rddaily();      // (rowcost, dayno) in QVDAILY: foundflag

// ---- the cost-centre list -------------------------------------------------------------------------
void a248numcosts();     // costlist and costlistdepts, ending in "zzzzzz"
void a249findcost();     // foundslot := position of rowcost in costlist (1-based, 0 absent)

inline const QString kNoSplitCosts = QStringLiteral("No Split Costs. Should Multiple Cost Centre flag set to No");
inline const QString kNoDailyCosts = QStringLiteral("No Daily Costs. Should Daily Cost Centre flag set to No");
inline const QString kCostListEnd = QStringLiteral("zzzzzz");

QString tooManySplitCostsText(const QString& number, const QStringList& costs);

} // namespace qv
