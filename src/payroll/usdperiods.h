#pragma once
// Which periods of the viewed tax year count as US$ periods for the current employee, and how
// many US$ and local-currency periods there were. Inputs: the context's period tables of the
// viewed year (periodcurrency, periodsemester, periodcalmonth, periodbonusrun, periodfinalfds,
// periodusdfinal), the code tables (allowtypes, allowusd), the semester choice (semchosen,
// semfrom, semto) and the employee registers (anyusdearn, taxcurr, anyusdperiod, anyzwlperiod;
// the caller sets the last two, they are not cleared here). Results: the US$-period registers of
// payrun.h and the context's ytdmonth, monthsem1start and monthsem2start.
namespace qv {

// US$ periods and counts (usdperiod, usperiods, zwlperiods, ...); runs b32chkytdallows.
void b31anyusd();
// The walk over the employee's year-to-date allowance rows (called by b31anyusd).
void b32chkytdallows();
// usddedperiod: the periods whose deductions count as US$; anyusdded.
void b35anyusddedns();

} // namespace qv
