#pragma once
// Filter texts of the pay history (QVTRAN, prefix t1), its archive (QVXTRAN, prefix x4), the
// year-to-date allowance and deduction tables (y1, y2) and the temporary employee list (QVTMASTER,
// t6), built in ctx().filtertext from the viewed year, the period range and the pay-point and
// employee ranges, and applied to the data module's tables (filter off, text, filter on).
// Numbers are written as plain integers; texts go through qv::quoted.
#include "db/qvdtmscr.h"

#include <QString>

namespace qv {

class Table;

// ---- the texts (each starts ctx().filtertext afresh unless it says it extends it) ----
// "t1year = Y"
QString tranYearText(int viewyear);
// "t1year = Y and t1period >= F and t1period <= T"
QString tranPeriodText(int viewyear, int fromperiod, int toperiod);
// Y' of the year-to-date tables: the tax year 2009 is kept under 3009.
int ytdYear(int viewyear);

// Applies a filter text to a table: filter off, text, filter on. A missing table is an error.
void applyFilter(Table* table, const QString& text);

// A filter text narrowed by one more condition: "(<filter>) and <condition>", or the condition
// alone when the filter is empty. The filter is bracketed, so that an "or" in it cannot reach past
// the condition ("a or b" narrowed by c is "(a or b) and c", never "a or (b and c)").
QString andCondition(const QString& filter, const QString& condition);
// A filter text narrowed to the current company (c2comp): andCondition with "(<prefix>comp = 'X')".
// Every filter of a table that holds several companies' rows takes its company condition so.
QString withCompany(const QString& filter, const QString& prefix);

void z28tstring();                        // t1year, not applied
void z28transem(Tqvdtm& d = dm());        // t1year (and t1sem of a chosen semester) on qvtrantbl
void z29perstring();                      // t1year and period range, not applied
void z30filtertran(Tqvdtm& d = dm());     // as z28tstring, on qvtrantbl
void z32tranperiod(Tqvdtm& d = dm());     // as z29perstring, on qvtrantbl
void z33transtring(Tqvdtm& d = dm());     // filtertext as it is, on qvtrantbl
void z31tranpptfilter(Tqvdtm& d = dm());  // extends filtertext; qvtranpptbl in pay-point order, opened
void z31tranfilter();                     // extends filtertext with periodfilter; on filtertable
void z31tranpfilter(Tqvdtm& d = dm());    // as z31tranfilter on qvtranptbl (which becomes filtertable)
void z34filtertranc(Tqvdtm& d = dm());    // t1year (and the range when rangemode is "P") on qvtranctbl
void z37filtersemtranc(Tqvdtm& d = dm()); // as z34filtertranc
void z35ytdallowst();                     // y1year = Y' and y1number = the current employee, not applied
void z36ytddednst();                      // y2year = Y', not applied
void z58filterxtranyr();                  // t1actyear = Y (t1) or x4taxyear = Y (x4) on filtertable
void z59filterperiod();                   // year and period range of tranprefix on filtertable
void z60filtertable();                    // filtertext as it is, on filtertable
void z42filtertbl(Table& ftable);         // filtertext as it is, on ftable
void z65filtertmaster(Tqvdtm& d = dm());  // pay-point (and employee) range on qvtmastertbl

} // namespace qv
