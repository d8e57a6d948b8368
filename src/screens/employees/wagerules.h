#pragma once
// The arithmetic of the monetary details screen (Tqvwage), kept apart from the widgets: the rate
// and US$ rate from the salary and days, short time, the US$ equivalent and percentage caption,
// the values of allowance lines worked out from their quantity, how a line is posted, the reading
// of a deduction code box, the automatic medical aid, cash in lieu of leave and the checks on
// typed quantities and leave figures. A division by a value that may be 0 answers "not possible"
// (std::nullopt); the screen then refuses the change and keeps the old value.
#include <QString>
#include <array>
#include <optional>

namespace qv::wage {

// ---- basic pay --------------------------------------------------------------------------------

// Salary / days to four decimals; none when the days are 0.
std::optional<long double> rateFromSalary(long double salary, long double days);
// US$ salary / days in cents; none when the days are 0.
std::optional<long double> usdRateFromSalary(long double usdsalary, long double days);
// Salary / days in cents (the days box of a salaries company); none when the days are 0.
std::optional<long double> centsRate(long double amount, long double days);

struct ShortTimeInput {
    long double rate = 0, usdrate = 0, zwgrate = 0;   // per unit of normal time
    long double shorttime = 0;                        // in the short-time unit
    QString stimehd;                                  // "D" short time in days, else hours
    QString timehd;                                   // "H" normal time in hours, else days/shifts
    long double hpday = 0;                            // hours per day
};
struct ShortTimeResult {
    long double stamt = 0;        // m1stamt, local column
    long double usdshortamt = 0;
    long double zwgshortamt = 0;
    long double shortqty = 0;     // short time in normal-time units when the units differ (else 0)
    long double innormal = 0;     // short time in normal-time units (unchanged when the units agree)
};
ShortTimeResult shortTimeAmounts(const ShortTimeInput& in);
// Salary less the short-time amount; 0 when the short time takes the whole period.
long double netBasic(long double salary, long double stamt, long double shortInNormal, long double periodtime);

// The US$ equivalent: salary / market rate in cents, plus the US$ salary; none for a rate of 0.
std::optional<long double> usdEquivalent(long double salary, long double marketrate, long double usdsalary);
// "ZWG = 60% of US$" for a US$ percentage of 40.
QString percentCaption(long double nstamt);
// Mining: the US$ salary after short time: (days - short time in normal units) x full-period US$
// salary / normal time, in cents; none when the normal time is 0.
std::optional<long double> miningUsdSalary(long double days, long double shortInNormal, long double fullusd,
                                           long double normaltime);
// The base rate as stored: a whole number (rounded as the "##,##0" display rounds).
long double storedBaseRate(long double baserate);

// ---- allowance lines --------------------------------------------------------------------------

// Quantities above this are refused.
constexpr long double kMaxQuantity = 99999999.0L;
bool quantityTooLarge(long double qty);

// A typed allowance code box that clears its line: "0", "100", "101" (and an emptied box).
bool clearsAllowanceLine(const QString& text, const QString& entrytext);
// A code applied that clears the line: 0, 101, 102 and 401 upwards.
bool clearingAllowanceCode(int code);

struct LineInput {
    QChar type;                       // a1type
    int code = 0;
    long double quantity = 0;
    QString currency = QStringLiteral("N");   // a1nstflag
    long double coderate = 0;         // a1bigrate (the time multiplier of overtime codes)
    QChar graderate;                  // a1graderate: 'F' fixed, 'G' per grade, other in-house
    long double amount = 0, usdamount = 0;    // what the line holds now
    long double lrate = 0, usdlrate = 0;      // leave rates per day
    bool usdleaveline = false;        // q1flag34 "U" and currency mode not "A"
    bool usdcodes = false;            // US$ amounts kept per code
    bool bothmode = false;
    long double otrate = 0;           // in-house rate for overtime lines
    long double usdotbase = 0, zwgotbase = 0;
    QString timehd;                   // "H": normal time in hours
    long double hpday = 0;
    long double ratediff = 0;         // type R: the grade's new rate less its old
    long double gradebonusrate = 0;   // type D by grade
    bool inhouserates = false;        // q1flag42 "Y"
    bool automatic = false;           // an automatic code of the employee
    bool colacode = false;            // the cost-of-living code while q1flag26 is "Y"
};
struct LineValue {
    long double amount = 0, usdamount = 0;
    long double rate = 0;             // the rate shown beside the quantity
    bool keep = false;                // the line keeps the amounts it holds
};
// The line's amount (and US$ amount) from its quantity, both in cents.
LineValue lineAmount(const LineInput& in);

// The quantity a line is posted with: three decimals for types I, C and L, cents otherwise.
long double postedQuantity(QChar type, long double quantity);
// Is a line posted? A code above 0 and an amount, a US$ amount or a posted quantity.
bool linePosted(int code, long double amount, long double usdamount, long double postedqty);

// Cash in lieu of leave: days x leave rate in cents.
long double cashInLieu(long double days, long double lrate);

// ---- deduction lines --------------------------------------------------------------------------

// A deduction code box read at save: empty 0; fewer than four characters read whole; a longer
// text from its first character and, when the second is not a blank, its second. None when the
// text read is not a number.
std::optional<int> deductionCodeFromText(const QString& text);
// Typed codes 88 to 140 and above 190 are refused; picked ones 0, 88 to 139 and above 190.
bool typedDeductionCodeRefused(int code);
bool pickedDeductionCodeRefused(int code);

// ---- contributions ----------------------------------------------------------------------------

struct MedicalMembers {
    bool self = false, spouse = false;
    int kids = 0, kidsOnEmployee = 0, deps = 0;
};
struct SchemeRates {
    long double self = 0, cself = 0, spouse = 0, cspouse = 0, kids = 0, ckids = 0, deps = 0, cdeps = 0;
};
struct MedicalAid {
    long double employee = 0, employer = 0, dependants = 0;
};
// The automatic medical aid of the employee on a scheme; maxdeps and maxemployer 0 mean no limit.
MedicalAid automaticMedicalAid(const MedicalMembers& who, const SchemeRates& rates, int maxdeps, long double maxemployer);

// The loan deduction and balance as shown: whole units above 10,000, else the amount mask.
QString loanText(long double value);

// ---- leave ------------------------------------------------------------------------------------

// Leave allowance days: a number from 0 to 300 (three decimals).
bool leaveAllowanceFeasible(long double days);
inline const QString kFeasibleQuantity = QStringLiteral("Please enter a feasible quantity");

// ---- category allowance -----------------------------------------------------------------------

// The category's rate for the days absent: day0 .. day6 are the category's amounts in the order
// they are stored (c11day0 .. c11day6); 0 absent days take day0, 1 takes day6, 2 to 6 take day1 to
// day5; other numbers have no rate.
long double categoryDayRate(int daysoff, const std::array<long double, 7>& day);
// (rate - the grade's US$ portion per normal day, in cents) x days, in cents; none when the
// company has no normal time.
std::optional<long double> categoryAllowance(long double rate, long double usdportion, long double normaltime,
                                             long double days);
// The line (1 to 10) that takes the category allowance: the last holding the category code, else
// the first whose amount is 0; 0 when there is none. `codes` and `amounts` hold lines 1 to 10 at
// index 0 to 9.
int categoryLine(const std::array<int, 10>& codes, const std::array<long double, 10>& amounts, int catcode);
inline const QString kTooManyAllowances = QStringLiteral("Too Many Allowances");

// ---- messages ---------------------------------------------------------------------------------

inline const QString kQuantityTooLarge = QStringLiteral("The quantity cannot be more than 99,999,999");
inline const QString kDaysZero = QStringLiteral("The days are 0: the rate cannot be worked out");
inline const QString kMarketRateZero = QStringLiteral("The market rate is 0: the US$ equivalent cannot be worked out");
inline const QString kNormalTimeZero = QStringLiteral("The normal time is 0: the US$ salary cannot be worked out");

} // namespace qv::wage
