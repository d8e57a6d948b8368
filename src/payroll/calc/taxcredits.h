#pragma once
// The year's tax working of an employee: the semester, the year factor (how many pay periods the
// tax year counts for the employee), the PAYE bands of the tax year turned into annual amounts by
// that factor, and the tax credits for persons over 55, blind and disabled persons, split into the
// credits of the year's earlier periods and of the current period.
//
// They work on the company context (the viewed year and period, the per-period tables, the band
// set, the per-period credits agecredit / blindcredit / disabledcredit and the year's totals
// ageytdcredit ...), the employee registers payemp() (usperiods, zwlperiods, firstytdperiod,
// ytdbackpay, taxinusd, singlecurrperiod, yearstartflag in; yfactor, maxfactor, periodsdone, the
// current-period credits and creditsused out) and the callers' switches of payrun() (annualise,
// ytdcreditsonly, skipusedcredits). The employee's months with year-to-date allowance amounts are
// ctx().ytdmonth, the first paid period of a month ctx().monthsem1start (else monthsem2start).
// The bands are ctx().bandupper (upper limits), bandlower (lower limits), bandwidth and bandtax.
#include <QString>

namespace qv {

// The entry point: semester, year factor (annualise "Y" or "Z"), the band set of the tax year,
// credits and annual bands, lower limits. False when the tax year has no built-in band set (the
// bands are then all 0 and msgtext names the year; nothing further is worked out).
bool b53yfactor();
// yfactor, maxfactor, taxpaid, periodsdone and periodsdonenext.
void b52cannualcredits();
// Caps and factors of the two-semester years.
void b52pastyears();
// The credits (b54taxcredits) and the bands as annual amounts.
void b51annualamts();
// The credits of the year's earlier periods and of the current period.
void b54taxcredits();
// creditsused: the credits used in the earlier pay periods of the current month, from the stored
// PAYE workings.
void b55creditsused();
// bonusytd: the year's Christmas-bonus amounts (allowance type "X").
void b233lastyrbonus();
// ageytdcredit := the period's age credit in local currency times yfactor.
void b247annualzwgcredits();

// The client companies whose fortnightly staff in 2024 always get the year factor 12: company
// codes from the setting "Clients/FortnightlyYearFactor" (comma separated; empty by default).
bool isYearFactorClient(const QString& comp);

} // namespace qv
