#pragma once
// The employee's money record (QVMONEY) in the pay run: which of its amounts the run takes as
// entered, the carried amounts (negative pay, PAYE adjustments, rounding) with the 2024 conversion
// into ZWG, leave, funeral, the medical aid from the society and scheme table, the deductions
// allowed against taxable income and the deductible pension cap of the period.
//
// Results go to the registers of payemp() (the money-record block of payrun.h, and the pension,
// NSSA, NEC and union registers), and the medical-aid amounts to the context (m2medaide ...).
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
// The total of deductions allowed against taxable income (taxablededns, pensioncontrib).
void taxabledeductions();
// The deductible pension cap of the period (pencapperiod), then the NSSA ceiling again.
void setpensioncap();

// The cap per period for a tax year, the tax currency ("U" US$, else ZWG), settings switch
// q1flag94, cross rate and pay frequency ("W", "F", else monthly).
long double pensionCapOf(int taxyear, const QString& taxcurrency, const QString& q1flag94, long double crossrate,
                         const QString& frequency);

} // namespace qv
