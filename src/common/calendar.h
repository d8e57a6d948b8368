#pragma once
// The period calendar of a tax year: pay days, end days, semesters and exchange rates of the
// periods stored in QVCODATES, turned into the program-wide period tables of the viewed year.
//
// The first half of this header holds the decision rules as plain functions (no database, no
// context) so they can be checked on their own; the routines of the second half work on the
// company context and the data module as the screens and runs call them.
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace qv {

// ---------------------------------------------------------------------------------------------
// Decision rules (no database, no context)
// ---------------------------------------------------------------------------------------------

// A date text "dd/mm/yyyy" (or with "-") split as the shared date splitter does: blanks are
// skipped, and day and month are exchanged when the middle part is above 12. `valid` is false when
// a part is missing or not a number (the parts are then 0).
struct DateParts {
    int day = 0;
    int month = 0;
    int year = 0;
    bool valid = false;
};
DateParts splitDateParts(const QString& text);

// Runs the shared date splitter (z13separatedate) on `text` into date register `reg` and returns
// the parts; `valid` is false (and the register untouched) when the text is not a date.
DateParts splitIntoRegister(const QString& text, int reg);

// The month part of a date text as written ("01" from "31/01/2024"), without any swapping.
QString monthPartAsWritten(const QString& text);

// "dd/mm/yyyy" of the parts; with `separator` "-" the result is "dd-mm-yyyy".
QString dateText(const DateParts& d, QChar separator = QLatin1Char('/'));

// Tax-year class switches of a viewed year. The arrays are indexed from 1 as the program uses
// them: yr2024[1] is 2024, yr2024[2] is 2025; yr2019to2022[1] 2019-2020, [2] 2019-2022, [3] 2019,
// [4] 2020, [5] 2021.
struct YearClass {
    bool yr2020on = false;   // 2020 and every year after it
    bool yr2020to2023 = false;
    bool yr2022to2023 = false;
    bool yr2022to2024 = false;
    std::array<bool, 3> yr2024{};
    std::array<bool, 6> yr2019to2022{};
};
YearClass yearClassOf(int viewyear);

// Two-semester tax years (2019, 2020, 2022, 2023 and 2024).
bool isTwoSemesterYear(int viewyear);

// True for a 2024 date after 5 April (month above 4, or April with a day above 5).
bool after5April(int month, int day);

// Semester of one period: the stored semester of a period whose final FDS run is done;
// otherwise 2 for a 2024 pay day after 5 April, 2 for a pay month of August to December in tax
// years before 2024, else 1 (from 2025 on every period is in semester 1).
int periodSemesterOf(int taxYear, int payMonth, int payDay, const QString& finalFds, int storedSem);

// The current semester at the start of a calendar build, from the company pay date.
int currentSemesterOf(int viewyear, bool twosem, const QString& viewedFinalFds, int viewedSem,
                      int payMonth, int payDay, bool yr2022to2023, const QString& semesterchoice);

// The rate that the 2024 defaults give a period whose rate is exactly 1 (month and day of its
// normalised pay day): January 5903.39, February 8501.28, March and 1-5 April 12313.04, April from
// the 6th 13.4823, later months (periods above 1) the previous period's rate. Empty when the rate
// is kept.
std::optional<double> default2024Rate(int period, double rate, int month, int day, double previousRate);

// "1/1/<year>" (but "1/2/2009" for tax year 2009) and "01/01/<year>" ("01/02/2009").
QString yearStartText(int viewyear);
QString yearStartDateText(int viewyear);

// One year back: "2099" to "2098" ... "2010" to "2009"; any other text (also "2009") gives "2023".
QString yearTextBack(const QString& yeartext);
// "2009" to "2099" kept (a year without tax tables is refused by name where they are needed, not
// turned into another year); anything else "2025".
QString yearTextChecked(const QString& yeartext);

// The semester ranges of a calendar build.
struct SemesterRanges {
    int semfrom = 0, semto = 0;
    int sem1from = 0, sem1to = 0;
    int sem2from = 0, sem2to = 0;
};

// Widens the ranges by period P (its semester, its end day) as one calendar row is read.
void extendSemesterRanges(SemesterRanges& r, int period, int periodSem, const DateParts& endDay,
                          int semester, int viewyear, int yearupdates, const QString& bysemester);

// The period range a screen starts with, after the rows are read.
struct RangeChoice {
    int semfrom = 0, semto = 0;
    int fromperiod = 0, toperiod = 1;
    int semester = 1;
};
RangeChoice chooseSemesterRange(const SemesterRanges& r, int fromperiod, int toperiod, int semester,
                                int viewyear, int yearupdates, int c2period,
                                const QString& bysemester, const QString& semesterchoice);

// End days by calendar row: 51 rows (2000-2050) of 101 columns (periods 0-100).
using YearEndDays = std::array<std::array<QString, 101>, 51>;

// Stores the end day of period P in the row of its year; when the last stored period + 1 is
// below P, one column of the gap (the one right after the last stored period) gets it too.
// `lastStored` is updated. Years outside 2001-2050 and periods outside 0-100 are not stored.
void storeYearEndDay(YearEndDays& table, int& lastStored, int year, int period, const QString& endDay);

// ---------------------------------------------------------------------------------------------
// Routines on the company context and the data module
// ---------------------------------------------------------------------------------------------

// The controls of the screen that shows the viewed year (its year edit, semester label and combo,
// period combo). A screen sets the functions it has when it opens and clears them when it closes;
// a missing function is skipped.
struct YearControls {
    std::function<void(const QString&)> showYear;                          // the year edit
    std::function<void(bool)> showSemester;                                // semester label and combo
    std::function<void(const QString&)> setSemesterText;                   // semester combo text
    std::function<void(const QStringList&, const QString&)> fillPeriods;   // period combo items, text
};
YearControls& yearControls();   // the current session's (common/session.h)

void e70filtercodates();    // QVCODATES of the viewed year
void a132filtercodates();   // ... up to the updated periods
void a139checkdate();       // filter and build
void a143storedates();      // the calendar build
void a136perioddates();     // pay days and end days only
void a130readcodates();     // viewperiod and fromdatetext from the current row
void j69locatecodates();    // (c2comp, viewyear, viewperiod); foundflag
void j70readcodates();      // marks and rate of the viewed period
void j71codatepaydate();    // c2paydate of (c2comp, workyear, viewperiod); foundflag
void a153janday1();         // yearstart, yearstartdate
void a134checkyear();       // viewed year without the screen's conditions
void a137thisyrlastyr();    // viewed year of a report or enquiry screen, semester controls
void e165whichyear();       // tax-year class switches of viewyear
void b12doubleyear();       // yeartext one year back, viewyear, pay updates recounted
void b14chgyear();          // yeartext checked, viewyear, pay updates recounted
void a220semtoactyear();    // actyear := viewyear

// Steps of the build: the month and semester of one period (workyear is the row's year), the
// 2024 default rate of a period (true when one was set), the widening of the semester ranges by
// one period, and the range a screen starts with once the rows are read.
void a145whichsem(int period, const QString& payday, const QString& finalfds, int storedSem);
bool a146correctrates(int period, double& rate);
void a147startend(int period, const DateParts& endDay, SemesterRanges& ranges);
void a144semrange(const SemesterRanges& ranges);

} // namespace qv
