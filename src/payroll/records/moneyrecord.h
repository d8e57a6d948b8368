#pragma once
// The employee's money record (QVMONEY) in the pay run: which of its amounts the run takes as
// entered, the carried amounts (negative pay, PAYE adjustments, rounding) with the 2024 conversion
// into ZWG, leave, funeral, the medical aid from the society and scheme table, the deductions
// allowed against taxable income and the deductible pension cap of the period.
//
// Results go to the registers of payemp() (the money-record block of payrun.h, and the pension,
// NSSA, NEC and union registers), and the medical-aid amounts to the context (m2medaide ...).
#include "payroll/paygen/paygen.h"

#include <QString>

namespace qv {

// Reads the QVMONEY row the data module stands on (qvmoneytbl; the caller positions it) into the run.
void readmoney();
// Positions qvmoneytbl on the current employee (c2comp, m1number); false when he has no row.
bool locatemoney();
// The 2024 conversion of the carried rounding and negative pay into ZiG (called by readmoney).
void convertcarried();
// Leave due of normal leave ("LE") worked from the leave transactions (b100lvedue, mode "M", the
// year's and the allowance's switches "Y") into payrun()'s leave registers.
void normalleavedue();
// Leave due of normal leave worked from the leave transactions (b100lvedue, mode "M"), which
// replaces the money record's leave due, brought forward and taken; its value and the value of the
// leave taken; and the count of employees on leave paid in advance.
void readleavedue();
// Employee, company and dependants' medical aid from the society and scheme table of the run.
void medicalaidscheme();
// The employee's scheme in the run's table (his society, or the only one the run has; the scheme
// by its code), nullptr when there is none; `schemecurr` the society's US$ switch.
const PayGen::Scheme* employeescheme(QString* schemecurr);
// The shares of a scheme: own, company and dependants' amounts for the members counted, the
// dependants beyond `maxdeps` (when above 0) at the company's dependant amount to the employee,
// and a company share above `maxmedaid` (when above 0) moved to the dependants' share, or to his
// own when the dependants' share is smaller than the excess.
struct SchemeMembers {
    bool self = false, wife = false;
    int kids = 0, nkids = 0, deps = 0;          // kids with company share, kids without, dependants
};
struct SchemeShares {
    long double own = 0, company = 0, deps = 0;
};
SchemeShares schemeShares(const PayGen::Scheme& scheme, const SchemeMembers& members, int maxdeps, double maxmedaid);
// The shares into the medical-aid amounts of the money record (m2medaide ...), or into the US$
// ones for an employee paid in two currencies whose society is in US$ (schemecurr "Y").
void placeschemeshares(const SchemeShares& shares, const QString& schemecurr);
// The total of deductions allowed against taxable income (taxablededns, pensioncontrib).
void taxabledeductions();
// The deductible pension cap of the period (pencapperiod), then the NSSA ceiling again.
void setpensioncap();

// The cap per period for a tax year, the tax currency ("U" US$, else ZWG), cross rate and pay
// frequency ("W", "F", else monthly).
long double pensionCapOf(int taxyear, const QString& taxcurrency, long double crossrate, const QString& frequency);
// The US$ 450 monthly pension cap in the tax currency ("U" US$, else local at the cross rate, to
// the cent; a rate not above 0 counts as 1).
long double monthlyUsdPensionCapIn(const QString& taxcurrency, long double crossrate);

} // namespace qv
