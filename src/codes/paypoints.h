#pragma once
// Pay points (QVPPT, key P1COMP;P1PPT): three-character groups of employees; "999" is the
// company-total row. The in-memory pay-point table (ctx().ppttable), the default pay-point range
// of the report screens and of a new employee, the QVPPT filters of the reports, look-ups, a new
// pay point, the pay points that have data in the chosen periods and the single-pay-point flag.
// Every filter carries the current company's condition.
#include <QString>

namespace qv {

// The message when the company has more pay points than the pay-point table holds.
QString tooManyPptsText();

// Loads the pay-point table from qvppttbl as the caller filtered it (rows of the current company
// only): resets P1PRINT, P1COUNT1, P1COUNT2 and repairs the stored code, description, US$
// switches and pay frequency of each row as it goes; entry pptcount + 1 is the totals entry
// "999". Bank details come from the pay point, or from the company's account when its bank or
// branch is 0. More pay points than the table holds (or own-frequency pay points than their list
// holds) are refused with one message before anything is changed: the table is then left with
// only the totals entry and false is returned.
// With PptLoad::ReadOnly (an enquiry that prints from the history) the table is filled as
// the repairing load fills it and no row is written: marks, counts and stored values stay.
enum class PptLoad { Repair, ReadOnly };
bool e00readppts(PptLoad load = PptLoad::Repair);
// e01filterppt; e09pptlist; filter off; e00readppts; pptlistfirst := fromppt, pptlistlast := toppt.
bool e09startppt(PptLoad load = PptLoad::Repair);
// Default range from qvppttbl as the caller filtered it, over the rows of the current company:
// fromppt := "   ", toppt := "zzz"; then toppt and toppttext from the last row (an empty toppt
// when there is none); fromppt, fromppttext, usdflag (P1NOSTRA) and kindletter (P1SELECTNST) from
// the first row; firstppt := fromppt, lastppt := toppt.
void e09pptlist();
// qvppttbl: filter off, filter text := filtertext, filter on.
void e13pptstring();
// filtertext := "p1ppt <> '999'" and the company; e13pptstring.
void e01filterppt();
// filtertext := the pay points fromppt..toppt of the company; e13pptstring.
void e05pptrange();
// As e05pptrange, only the pay points marked printed (P1PRINT "Y").
void e07okppt();
// The printed pay points of the range, and "999", of the company.
void e07okppt999();
// listindex := the first entry 1..pptcount + 1 whose code is c7ppt, 0 when none.
void e03findppt();
// Entries 1..pptcount searched for c7ppt (an empty c7ppt never matches): foundflag "Y" and its
// entry, else "N" and 1; the entry goes to pptindex and vars().worknumber.
void e08validppt();
// Locates pay point m1ppt: foundflag; pptdescread and pptpcentread (0 read as 100) when found;
// pptdescshown := pptdescread in name case.
void e14readppt();
// m1ppt := fromppt; e14readppt; fromppttext := pptdescread; vars().pptshortname := the text
// before the first blank, at most 18 characters.
void e10shortname();
// Marks pay point m1ppt printed (P1PRINT "Y"); foundflag.
void e15writeppt();
// Marks the pay points of the range fromppt..toppt that have control totals (QVCOTOTS) for the
// report reportno in the chosen periods (callmode "P": fromperiod..toperiod, else toperiod) of
// viewyear, and filters QVPPT to them (e07okppt).
void e15payptcheck();
// The control-total filter of e15payptcheck (without the company, which e16checkpptusage adds).
QString e15usagefilter();
// Marks the pay point of every QVCOTOTS row of the company matching filtertext printed; then
// filters QVCOTOTS to the company's current period of viewyear.
void e16checkpptusage();
// Adds pay point m1ppt with description pptdescread when the company has no such pay point
// (compared without regard to case).
void b37newppt();
// e01filterppt; onepayppt := "Y" when the company has exactly one pay point besides "999".
void d330pptflag();

} // namespace qv
