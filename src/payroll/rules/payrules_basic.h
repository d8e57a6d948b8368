#pragma once
// Pay rules run for every loaded employee: days worked, the employee's currency switches, salary
// and rate reconciled through the days, the leaver code from the end date and the leaving letters
// of the tax years. They work on the context's current-employee record and company values; they
// read no employee routine, so the employee records may use them. The salary or wage on loading,
// with the minimum wage of the grade, is employees/sectorminimums.h (d197salwag). The period's basic pay is in basicpay.h,
// the US$ account and year-level currency switches in currencyswitches.h, the month-to-date reads
// and earlier-leaver filters in mtdreads.h, the US$ periods of the tax year in usdperiods.h.
#include <QString>

namespace qv {

// m1nettime := cents(m1days - short time in the unit of normal time); shortqty.
void d211daysworked();
// Currency switches (zwgonly, anyusd, bothmode, usdmode, mixmode, pcentmode, usdcodes,
// bothnosplit, farmusd, farmzwg, greyratepay, pptpcent, p1selectnst, p1pcentsalary).
void e162anynostra();
// p1selectnst of the employee's pay point ("N" when the company has no such pay point).
void e167usdinppt();
// Salary and rate reconciled through the days (waged: salary from rate; salaried: rate from salary).
void d75manrate();
void d77hperate();        // in-house overtime rate
// Leaver code m1exemp from d3end, c3endday (c2paydate when empty) and p7lastendday; yearletter.
void z45checkexemp();

// The leaver code of an end date (day, month, year) against the last period end day's year,
// or "" when the rule gives none (the code then stays "N"). country: the company's country.
QString leaverCodeOfYear(int year, int month, const QString& country);

// Leaving letters of the tax years (also the leaver codes of m1exemp).
// yearletter := the letter of c2taxyear; empty when the year has no letter (a year beyond the
// table never borrows an earlier year's letter).
void a82exempyear();
// The letter of a tax year from the table; empty when the year has none.
QString taxYearLetter(int year);

} // namespace qv
