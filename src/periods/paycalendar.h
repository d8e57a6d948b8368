#pragma once
// The pay calendar's decision rules as plain functions (no database, no context): the next pay
// date of a year, the month-end mark, the start mode of the Company Pay Dates screen, the limits
// of the period's rates, the year-end options (final FDS run, semester, last pay run, separate
// allowance run), the payment-currency captions and the contact details of a start.
#include "common/startup.h"   // kDefaultZigRate

#include <QDate>
#include <QString>
#include <utility>

namespace qv {

// ---- dates ------------------------------------------------------------------------------------

// Days of February as the calendar counts them when a date rolls over or a month ends: 29 in a
// leap year, else 28.
int februaryDays(int year);

// The pay date after the last stored row of the viewed year. `lastPeriod` and `lastPayDay` are the
// last row's period and pay date. Monthly pay: after period 0 the 27th of the same month, else the
// next month (December repeated) with the day cut to 30 in April, June, September and November
// and to 28 in February. Weekly pay adds 7 days (not once December has reached the 25th), every
// other frequency 14 days (not once December has reached the 18th); a day past the month's end
// rolls into the next month, never past December. Invalid when the pay date is not a date.
QDate nextPayDate(const QString& c2paid, int lastPeriod, const QString& lastPayDay, int viewyear);

// True when the last row's pay date closes the tax year: the calendar gives no later date in the
// year (monthly pay in December, weekly pay from 25 December, other frequencies from 18 December),
// so the next period is period 1 of the next tax year.
bool yearEndsWith(const QString& c2paid, int lastPeriod, const QString& lastPayDay, int viewyear);

// What opening the next tax year does, said when the calendar offers its first period:
// "Period 1 of <year> opens the tax year <year>: ..."
QString newTaxYearNote(int year);

// "d/m/yyyy" without leading zeros, as the calendar proposes dates.
QString proposedDateText(const QDate& d);

// The end-of-period date may not lie before the pay date: the pay date is returned then.
QDate endNotBeforePay(const QDate& endDay, const QDate& payDay);

// Pays left of the opening record (period 0) of a year: 52 weekly, 12 monthly, else 26.
int openingPaysLeft(const QString& c2paid);

// The highest period number the period chooser lists: 14 monthly, 30 fortnightly, 28 bi-monthly,
// 56 for every other frequency.
int lastChoosablePeriod(const QString& c2paid);

// Entered pays left for a frequency other than monthly: refused when they and the updates done
// exceed 55.
bool paysLeftTooMany(int entered, int yearupdates);

// ---- month-end mark ---------------------------------------------------------------------------

// The week box's items and the mark each gives: "All" "N", "First" .. "Fifth" "1" .. "5".
QString weekMarkOf(const QString& weekText);   // empty for a text that is not an item
QString weekTextOf(const QString& mark);       // "All" for a mark that is not "1" .. "5"
// The week box's double-click: "All", "First", "Second", "Third", then for weekly pay "Fourth",
// "Fifth" and back to "All"; every other frequency back to "All" after "Third".
QString nextWeekText(const QString& weekText, const QString& c2paid);

// C3MONTHEND and C3MDESC of a row: "Y"/"Yes" for a month end; otherwise "N"/"No", and for a
// frequency other than monthly the week box's mark with "1st" .. "5th".
struct MonthEndMark {
    QString mark;   // C3MONTHEND
    QString desc;   // C3MDESC
};
MonthEndMark monthEndMarkOf(const QString& mark, const QString& c2paid, const QString& weekText);

// ---- start mode -------------------------------------------------------------------------------

struct StartModeInput {
    int viewyear = 0;
    int todayYear = 0;
    int editperiod = 0;
    int yearupdates = 0;
    int latestyear = 0;
    bool finalFds = false;       // the shown period is a final FDS run
    bool storedRecord = false;   // the shown period has a stored calendar row
};
struct StartMode {
    QString startmode = QStringLiteral("N");   // "N", "S" or "Y"
    bool btnstart = false, btnupdate = false, imgdelete = false, pickers = false;
};
StartMode decideStartMode(const StartModeInput& in);

// Whether "Update and Start Pay" on the shown period stores a corrected past rate: a period below
// the next one to start, in a year not after the latest updated year + 1.
bool isPastPeriod(int editperiod, int yearupdates, int viewyear, int latestyear);
// Whether the shown period is the one a start may open.
bool mayStartPeriod(int editperiod, int yearupdates, int viewyear, int latestyear, const QString& startmode);

// ---- rates ------------------------------------------------------------------------------------

// The refusal of a start's interbank rate (empty when the rate is accepted): the pay run's rule
// (interbankRateCheck, payroll/paygen/runchecks.h) in every currency mode, above 4000 or 10 or less, with
// no ceiling for a period of tax year `taxyear` paid in month `paymonth` in ZWL (2024 before April).
QString interbankRefusal(double rate, int taxyear, int paymonth);
// Interbank, market and auction rates entered as 0 or less become 1.
double enteredRate(double rate);
// A ZWG/ZWL rate of 2000 or less becomes 2500.
double enteredZigRate(double rate);

// "Payment  Currency" by the currency mode.
QString paymentCurrencyText(const QString& currencyMode, const QString& q1flag41);
// "US /" and the local name and " Interbank Rate".
QString interbankCaption(const QString& localName);

// The second currency of a period (C3CURRENCY): "Y" when the period is paid in the local currency
// (`currentLocal`: the screen's mode "N" on the company's current period, or an updated period
// recorded in mode "N"); otherwise P, R, B and E keep their code and any other code becomes U.
QString secondCurrencyOf(bool currentLocal, const QString& storedCode);

// "Use Market Rate for Overtime / CILL" and "Rate to Use for Salaries" written back at a start.
QString marketRateSwitch(const QString& q1flag55);   // "Y" stays, else "N"
QString salaryRateSwitch(const QString& q1flag58);   // "I" stays, else "A"

// ---- year-end options -------------------------------------------------------------------------

// The allowance code of a separate allowance run from the company switch C2F6: 0 for "N" or an
// empty switch, 4 for "Y", a digit n gives n + 70.
int separateRunCode(const QString& c2f6);
bool isSeparateRun(const QString& c2f6);

struct YearEndInput {
    QString c2f6;
    int viewyear = 0, c2taxyear = 0;
    int payMonth = 0;
    QString c2paid;
    QString finalFds = QStringLiteral("N");    // the period's mark
    QString zfinalFds = QStringLiteral("N");   // the FDS currency
    QString periodmode;
    QString q1flag91, q1flag93;
};
struct YearEndOptions {
    bool finalRunShown = false;      // cmbfinalrun
    bool finalRunLabelShown = false;
    bool zimOrUsdShown = false;      // cmbzimorusd
    bool semesterShown = false;      // cmbsem
    bool lastPayRunShown = false;    // cmblastpayrun
    QString finalRunCaption;
    QString finalRunText = QStringLiteral("No");
    QString zimOrUsdText;            // empty: left as it is
    QString finalFds = QStringLiteral("N");
    QString zfinalFds = QStringLiteral("N");
};
// Which boxes the screen offers for the shown period, and the marks that follow.
YearEndOptions yearEndOptionsOf(const YearEndInput& in);

// The semester of a normal run: 2 in 2024 after March and in 2022 and 2023 after July, else 1.
int normalRunSemester(int viewyear, int payMonth);

// The marks a start writes for the year-end boxes.
struct YearEndMarksInput {
    bool finalRunYes = false;
    bool lastPayRunYes = false;
    QString zimOrUsdText;            // "ZWG" or "US$"
    QString semesterText;            // "1" or "2"
    bool mixedcurrency = false;
    QString q1flag91, q1flag93, periodmode;
    QString screenZfinalFds;         // the FDS currency worked out on the screen
    int viewyear = 0, payMonth = 0;
};
struct YearEndMarks {
    QString finalFds, lastPayRun, zfinalFds, semester;
};
YearEndMarks yearEndMarksOf(const YearEndMarksInput& in);

// ---- contact details --------------------------------------------------------------------------

enum class ContactField { None, Name, Cell, Email };
struct ContactCheck {
    ContactField field = ContactField::None;
    QString message;
};
// Contact name of 2 characters or fewer, cell number (hyphens removed) of 9 or fewer, e-mail
// address without "@" or ".": the first failure in that order.
ContactCheck checkContact(const QString& name, const QString& cell, const QString& email);
// The company record keeps 25 characters of the e-mail address; the rest is its continuation.
std::pair<QString, QString> splitEmail(const QString& email);

} // namespace qv
