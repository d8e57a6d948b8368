#pragma once
// Pay rules run for every loaded employee: days worked, the employee's currency switches, the
// salary or wage on loading (with the minimum wage of the grade, sectorminimums.h), salary and
// rate reconciled through the days, and the leaver code from the end date. They work on the
// context's current-employee record and company values. The period's basic pay is in basicpay.h,
// the US$ account and year-level currency switches in currencyswitches.h, the month-to-date reads
// and earlier-leaver filters in mtdreads.h, the US$ periods of the tax year in usdperiods.h.
#include "payroll/sectorminimums.h"   // the minimum wage of the grade (d80minwage ...)

#include <QString>

namespace qv {

// m1nettime := cents(m1days - short time in the unit of normal time); shortqty.
void d211daysworked();
// Currency switches (zwgonly, anyusd, bothmode, usdmode, mixmode, pcentmode, usdcodes,
// bothnosplit, farmusd, farmzwg, greyratepay, pptpcent, p1selectnst, p1pcentsalary).
void e162anynostra();
// p1selectnst of the employee's pay point ("N" when the company has no such pay point).
void e167usdinppt();
// Salary or wage of a freshly loaded employee (minimum wage, farm US$ salary, short time, netsal).
void d197salwag();
// Salary and rate reconciled through the days (waged: salary from rate; salaried: rate from salary).
void d75manrate();
void d77hperate();        // in-house overtime rate
// Leaver code m1exemp from d3end, c3endday (c2paydate when empty) and p7lastendday; yearletter.
void z45checkexemp();

// The leaver code of an end date (day, month, year) against the last period end day's year,
// or "" when the rule gives none (the code then stays "N"). country: the company's country.
QString leaverCodeOfYear(int year, int month, const QString& country);

} // namespace qv
