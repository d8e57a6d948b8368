#pragma once
#include <vector>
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

// One QVYTDALLOW row of the employee as the year-to-date reads take it.
struct YtdAllowRow {
    int period = 0, allow = 0, seq = 0;
    double amt = 0;
};
// The rows that b32chkytdallows read in the employee's working in progress (employeeworking.h), in
// period and sequence order: given once, to the next reader of the same company, employee, year
// and periods in that working (true); false, and nothing given, in any other case.
bool takeytdallowrows(int year, int fromPeriod, int toPeriod, std::vector<YtdAllowRow>& rows);
// Forgets them: every write of QVYTDALLOW calls it first.
void forgetytdallowrows();

} // namespace qv
