#pragma once
// Date texts and the four date registers.
//
// Dates are texts, normally "dd/mm/yyyy", but they arrive from operators, import files,
// spreadsheets and older records in other shapes ("7/3/2025", "31-12-2025", "12/31/2025",
// "5-Mar-19"). The caller puts the text in ctx().datetext, chooses a register in ctx().datereg
// (1 to 4), calls z13separatedate and reads the register (day1, month1, year1 ... day4, month4,
// year4) or the rebuilt ctx().datetext. Every result overwrites the previous one, so a caller that
// needs two dates at once separates them into different registers.
//
// Routines that must read a part as a number throw qv::ConversionError (formatting.h) when it is
// not one; z23dates catches it and repairs the date. No text here depends on the machine's locale.
#include "db/qvdtmscr.h"

#include <QDate>
#include <QString>

namespace qv {



// ---- splitting ----
void z11splitdate();          // parts, datetext rebuilt "d/m/y", yeartext2, datebefore, earlier
void z13separatedate();       // z11splitdate, month-first dates turned round, register datereg filled
void z12dateyrfirst();        // as z13separatedate, then datetext = year/month/day
void z14zerofilldate();       // datetext "dd/mm/yyyy" with the century added to a short year
void z21reversedate();        // "yyyy-mm-dd" (10 characters) to "dd/mm/yyyy"
void z27validate();           // missing day or month "01", a year that is not 4 characters c2taxyear

// ---- separators ----
void z15checkdash();          // "-" to "/" in datetext; dashflag "Y" when there was one
QString z16usedash(const QString& wasdate);   // to the separator in use ("-" when usedash is "Y")

// ---- comparing and checking ----
void z17comparedates();       // worknumber 2 when datetext is before datetext2, else 1
void z20checkdate(Tqvdtm& d = dm());   // checkdate, p7forex, workyear of (c2comp, viewyear, viewperiod)
QString z22checkmonth(const QString& wasdate);   // foundflag, datefixed; may throw ConversionError
void z23dates();              // validates an imported date; repairs it or falls back to today
void z24fixdate();
void z25otherdate();
void z26today();
void d00checkdate();          // datecheckflag, checkeddate

// ---- other forms ----
void z06mmmdate();            // datetext2 = "05-Mar-25"; month1
QString z07namedate(const QString& wasdate);
QString z10usdate(const QString& wasdate);
void z09nextday();            // nextdaytext, prevdaytext, paidfromcaption from c2paydate
void a160makelong();          // datevalue; datetext "dd mmmm yyyy"
// a162date and a163showdtp, which fill a screen's date picker and edit: screens/common/datecontrols.h
void a165endleave();          // datevalue moved to the last day of a leave of leavedays days
void a170longdate(Tqvdtm& d = dm());   // normalises normdate; checkdate, sysdate
void c21yearendage();         // yearendage: age at 31 December of viewyear from d3birth

// ---- helpers (no program-wide state) ----
// The numbers of a date text in the common form "dd/mm/yyyy" (ASCII digits, "/" at the third and
// sixth places), as written: day and month are not exchanged. False, with the numbers untouched, for
// any other text (blanks, "-", a short year or a one-digit part included). The splitters take this
// form without splitting it into parts.
bool plainDateNumbers(const QString& text, int& day, int& month, int& year);
// Month name 1-12 "Jan".."Dec", 13-24 "January".."December"; empty outside 1-24. Taken from the
// context's month names when they are loaded.
QString monthName(int index);
// Days of a month (February 29 in a leap year); 0 for a month outside 1-12.
int daysInMonth(int year, int month);
// Whole years from one date to a later one; 0 when negative.
int wholeYears(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay);
// A date text read with the program's short date form (day, month, year separated by "/" or "-";
// a two-digit year in the century window of 50 years); invalid QDate when it is not a date.
QDate shortTextToDate(const QString& text);
// "dd/mm/yyyy" and "dd mmmm yyyy" of a date.
QString shortDateText(const QDate& d);
QString longDateText(const QDate& d);

} // namespace qv
