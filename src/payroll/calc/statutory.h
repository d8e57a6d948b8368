#pragma once
// Statutory and fund deductions of the employee in hand and the forecast of the deductions that
// lower the year's taxable income: NSSA and pension with their forecast and the deductible cap,
// the pension and NEC credits, the NEC levy with subscriptions and union dues, funeral insurance,
// the medical aid of the year with the medical-aid credit, and the AIDS levy on the credits.
//
// Every routine works on the company context, paygen() and the registers of payemp() (the block
// "money record, year-to-date amounts, income forecast and statutory deductions" of payrun.h).
// The routines can run more than once for the same employee (the gross-up works the deductions
// again in every round): each result is worked afresh from its inputs, nothing is added twice.
#include <QString>

namespace qv {

// NSSA (d185calcnssa), pension (d191pension), the mining-sector employer addition, the pension
// forecast and the deductible cap of the period.
void nssaandpension();
// Mining sector: 2.2 % of the salary, rounded to cents, added to the run's extra employer-fund
// total when the employee has an employer pension.
void minefund();
// The pension forecast of the year and the extra pension of the remaining periods.
void pensionforecast();
// The deductible pension limited to the cap (of the period inside nssaandpension, of the year
// otherwise).
void pensioncap();
// The deductible pension of an employee in both currencies or on a percentage split, in US$: the
// local deductible at the cross rate and the US$ one (pension and NSSA), shared out when together
// they are above `cap` (the US$ part cap / total of it, to the cent, the local part the rest).
void sharedpensioncap(long double cap, long double& zwgshare, long double& usdshare);
// The pension and NEC credits of the period (US$, ZWG and the converted figure). The converted
// figure comes off the regular gross (P2ALLGROSS), so it is in the currency the PAYE is worked
// in: for staff in both currencies taxed in US$ the US$ credits with the local ones at the cross rate.
void pensioncredits();
// A weekly or fortnightly payroll that takes the funds at the month end only: the pension of
// the pays left that the fund does not take, one pay's pension of both funds for each pay left beyond
// the months left (the pay date's month counted), in the currency of the converted credit
// (P2ZCONVPENCRED), which holds that pension every pay; 0 for everyone else.
long double pensionnottaken();
// The pays left that the funds take nothing in: a weekly or fortnightly payroll that takes them at
// the month end only, the pays left beyond the months left (the pay date's month counted); 0 for
// everyone else.
long double paysfundsskip();
// The employee's council found and the NEC levies worked out.
void necstep();
// Subscriptions, the NEC column of the period and its forecast.
void subsandnec();
// Funeral insurance of the employee and the employer.
void funeral();
// Whether the employee in hand has the tax credits (the medical-aid credit and the elderly, blind
// and disabled persons' credits) in this period: staff taxed on a forecast of the year, and a
// starter taxed on the period alone, who has the credits of each month he is paid in. Staff with
// another job or a tax override have none.
bool periodcreditsdue();
// The year's medical aid, its forecast, the medical-aid credit and the credits with their AIDS levy.
void medicalaidforecast();
// The medical-aid credit of the period and of the year.
void medicalaidcredit();

// Periods to forecast: the periods left for an employee with another job taxed on the period alone,
// else the pay periods of the year; 1 when negative.
long double periodstoforecast();
// Medical-aid credit of one month's contributions: half, cut to a whole number.
long double monthmedcredit(long double monthtotal);

} // namespace qv
