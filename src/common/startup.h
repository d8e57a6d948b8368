#pragma once
// The start-up load of the company context and the small date, period-record and caption
// routines it uses. Every screen runs a003startup (or a part of it) when it is created or
// activated, so that it starts from the company's stored state.
#include <QString>

namespace qv {

// ---- the load ----
// The loads return false when the company c2comp is not in its database: the operator is told
// ("Company ... does not exist") and nothing of the company is loaded or written.
bool a003startup();         // the whole load: basic load, currency usage, the rest
bool a01rdcompandparam();   // company and parameter records with the basic settings (no period reads)
bool a00basicstart();       // the basic load
void a02rdrest();           // leave type, pay dates of the year, weeks left, pay updates, archive check
void a004basics();          // today, folders and defaults
// The company record. Returns false (and foundflag "N") when the company is not in QVCOMPANY; the
// company values are then cleared, never taken from another company's row.
bool a04rdcompany();
void a06defaults();         // c2f2 .. c2f5
void a08rdcodate();         // period record of the viewed period
void a09endpayday();        // a08rdcodate; an empty c3endday becomes c2paydate
void a08onlyzigrate();      // only C3ZIGRATE of the viewed period (0 reads as 2498.7242), nothing written
void a10version();          // releaseno and versioncaption from the program's version label
void a11today();            // today and timenow

// ---- dates ----
void a005checkdates();
// Normalises a date text to "dd/mm/yyyy" (dashes, swapped day and month); `changed` is "Y" when
// the result differs from the text given.
void a05checkpaydate(const QString& date, QString& newdate, QString& changed);
void a05swappaydate();      // converts checkdate and sets datechanged
void a16startdob();
void a31comparedates();     // earlier := "Y" when comparedate2 is before comparedate1
void a32cfdates();
int b67monthnumber();       // month of startpaydate, 1 when 0 or above 12
int b181whichmonth(const QString& longMonthName);   // 1..12; 12 for any other text
void b79lastupdate();

// ---- change of the number of pay updates ("Add 1 to Period", "Subtract 1 from Period") ----
// reportno 1 raises the count, any other value lowers it.
void a07increaseperiod();

// ---- tables and captions ----
void b62months();
void b62endmonth();
void b66usebase();

// ---- tax credits of 2024 ----
// Adds the credits of one month of the changeover year to the year's credit totals. The month is
// in rowperiod and the period looked at in viewperiod: the credits count when that period is the
// month's first period with allowance amounts (monthsem1start / monthsem2start) in the semester
// being worked, the period lies in that semester of the calendar, tax is worked in the local
// currency (taxcurrency "Z") and the month has allowance amounts (ytdmonth "Y"). Semester 1 adds
// the per-period credits as they stand, semester 2 converted at the period's rate (b04nstamt);
// prevcalcperiod then holds the month.
void b175year2024();

// The program's version label (the main menu shows it). Tests may replace it.
QString programVersionLabel();
void setProgramVersionLabel(const QString& label);

// The ZiG rate a period without one is given.
constexpr double kDefaultZigRate = 2498.7242;

} // namespace qv
