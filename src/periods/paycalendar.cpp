// The pay calendar's decision rules.
#include "periods/paycalendar.h"

#include "payroll/paygen/runchecks.h"

#include "common/calendar.h"
#include "common/runkind.h"

#include <QStringList>

namespace qv {

namespace {

const QString Y = QStringLiteral("Y");
const QString N = QStringLiteral("N");

// Compares the whole text with no trimming or case folding, so "m" or "M " is not "M" and falls
// through to the branch the callers keep for other codes.
bool is(const QString& value, const char* letter) { return value == QLatin1String(letter); }

// An item's position is its mark: 0 for "All", 1 to 5 for "First" to "Fifth". The three functions
// on the week box convert by index, so reordering or inserting an item changes the marks they
// return.
const QStringList& weekItems()
{
    static const QStringList items{QStringLiteral("All"), QStringLiteral("First"), QStringLiteral("Second"),
                                   QStringLiteral("Third"), QStringLiteral("Fourth"), QStringLiteral("Fifth")};
    return items;
}

} // namespace

// ---- dates ------------------------------------------------------------------------------------

int februaryDays(int year) { return QDate::isLeapYear(year) ? 29 : 28; }

QDate nextPayDate(const QString& c2paid, int lastPeriod, const QString& lastPayDay, int viewyear)
{
    // The day and month come from the last pay date, but the year of the result is `viewyear`; the
    // year inside `lastPayDay` is not looked at here.
    const DateParts last = splitDateParts(lastPayDay);
    if (!last.valid)
        return QDate();
    int day = last.day;
    int month = last.month;
    if (is(c2paid, "M")) {
        // Period 0 keeps its own month, so an opening record dated in January gives 27 January.
        // Later periods move on one month, except that December stays December.
        if (lastPeriod == 0)
            day = 27;
        else if (month != 12)
            ++month;
        // The cut works on the last date alone, so a shortened day is carried forward: 31 March
        // gives 30 April, and 30 April then gives 30 May, not 31 May.
        if (day > 30 && (month == 4 || month == 6 || month == 9 || month == 11))
            day = 30;
        // A monthly date follows the day of the month but is cut to 28 in February, leap year or not.
        if (day > 28 && month == 2)
            day = 28;
    } else {
        const bool weekly = is(c2paid, "W");
        const int step = weekly ? 7 : 14;
        // The stop day is the first December day whose step would pass the 31st: 25 + 7 = 32 for
        // weekly pay, 18 + 14 = 32 for the others. One day earlier still fits, as 24 + 7 and 17 +
        // 14 both give 31.
        const int stopDay = weekly ? 25 : 18;
        if (!(month == 12 && day >= stopDay))
            day += step;
        // The step is added first and the overflow then moved to the next month: weekly pay after
        // 25 April gives day 32, which becomes 2 May. A step of 14 days or less crosses at most
        // one month end, so one subtraction is enough.
        if (month == 4 || month == 6 || month == 9 || month == 11) {
            if (day > 30) {
                day -= 30;
                ++month;
            }
        } else if (month == 2) {
            // The leap year is judged by `viewyear`, the year the result is built in. Weekly pay
            // after 25 February gives day 32, which is 3 March in 2024 and 4 March in 2023.
            const int feb = februaryDays(viewyear);
            if (day > feb) {
                day -= feb;
                ++month;
            }
        } else if (month < 12 && day > 31) {
            day -= 31;
            ++month;
        }
    }
    return QDate(viewyear, month, day);
}

bool yearEndsWith(const QString& c2paid, int lastPeriod, const QString& lastPayDay, int viewyear)
{
    const DateParts last = splitDateParts(lastPayDay);
    // An opening record (period 0) or a pay date of another year cannot close the viewed year, so
    // both answer false before a next date is worked out.
    if (!last.valid || last.year != viewyear || lastPeriod == 0)
        return false;
    const QDate next = nextPayDate(c2paid, lastPeriod, lastPayDay, viewyear);
    // nextPayDate signals the end of the year by not moving forward. Weekly pay on 25 December
    // returns 25 December again, which is not later, so the year ends; on 24 December it returns
    // the 31st and the year goes on.
    return next.isValid() && next <= QDate(last.year, last.month, last.day);
}

QString newTaxYearNote(int year)
{
    // Both %1 places are filled by the first arg call and %2 by the second, so for 2025 the note
    // names 2025 twice and the returns of 2024.
    return QStringLiteral("Period 1 of %1 opens the tax year %1: the year-to-date figures start again from this "
                          "period, and the returns of %2 stay available from Year End")
        .arg(year)
        .arg(year - 1);
}

QString proposedDateText(const QDate& d)
{
    return d.isValid() ? QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year()) : QString();
}

QDate endNotBeforePay(const QDate& endDay, const QDate& payDay)
{
    // An invalid end date also gives the pay date, even when that is invalid too. An invalid pay
    // date sets no lower limit, so a valid end date is then kept.
    if (!endDay.isValid() || (payDay.isValid() && endDay < payDay))
        return payDay;
    return endDay;
}

int openingPaysLeft(const QString& c2paid)
{
    if (is(c2paid, "W"))
        return 52;
    if (is(c2paid, "M"))
        return 12;
    return 26;
}

int lastChoosablePeriod(const QString& c2paid)
{
    if (is(c2paid, "M"))
        return 14;
    if (is(c2paid, "F"))
        return 30;
    if (is(c2paid, "B"))
        return 28;
    return 56;
}

// A total of exactly 55 passes: with 5 updates done, 50 pays left are accepted and 51 are refused.
bool paysLeftTooMany(int entered, int yearupdates) { return entered + yearupdates > 55; }

// ---- month-end mark ---------------------------------------------------------------------------

QString weekMarkOf(const QString& weekText)
{
    const int i = weekItems().indexOf(weekText);
    if (i < 0)
        return QString();
    return i == 0 ? N : QString::number(i);
}

QString weekTextOf(const QString& mark)
{
    bool ok = false;
    // "N" and an empty mark fail the conversion and show as "All". The range test must come before
    // at(n), which would otherwise be asked for an item outside the list.
    const int n = mark.toInt(&ok);
    return ok && n >= 1 && n <= 5 ? weekItems().at(n) : weekItems().at(0);
}

QString nextWeekText(const QString& weekText, const QString& c2paid)
{
    const int i = weekItems().indexOf(weekText);
    if (i < 0)
        return weekItems().at(0);
    // The last item is tested with >=, so a "Fourth" or "Fifth" left in the box for a frequency
    // other than weekly also goes back to "All".
    const int last = is(c2paid, "W") ? 5 : 3;
    return weekItems().at(i >= last ? 0 : i + 1);
}

MonthEndMark monthEndMarkOf(const QString& mark, const QString& c2paid, const QString& weekText)
{
    // A month end wins over the week box, whatever week is chosen there.
    if (mark == Y)
        return {Y, QStringLiteral("Yes")};
    MonthEndMark m{N, QStringLiteral("No")};
    if (!is(c2paid, "M")) {
        static const char* const ordinals[] = {"", "1st", "2nd", "3rd", "4th", "5th"};
        const QString week = weekMarkOf(weekText);
        bool ok = false;
        // "All" gives "N" and an unknown text gives an empty mark; neither converts, so the row
        // keeps "N"/"No". "Third" gives "3" and "3rd", the empty first ordinal keeping index and
        // week number equal.
        const int n = week.toInt(&ok);
        if (ok && n >= 1 && n <= 5)
            m = {week, QString::fromLatin1(ordinals[n])};
    }
    return m;
}

// ---- start mode -------------------------------------------------------------------------------

StartMode decideStartMode(const StartModeInput& in)
{
    StartMode m;
    // Three years back or more is closed to every action: with today in 2025, the years up to 2022
    // return the defaults, mode "N" and no buttons.
    if (in.viewyear <= in.todayYear - 3)
        return m;
    // The next period to start gets mode "S" from two years before the latest updated year to one
    // year after it. Its date pickers stay off for a final FDS run.
    if (in.editperiod == in.yearupdates + 1 && in.viewyear >= in.latestyear - 2 && in.viewyear <= in.latestyear + 1) {
        m.btnstart = true;
        m.pickers = !in.finalFds;
        m.startmode = QStringLiteral("S");
        return m;
    }
    if (in.viewyear <= in.latestyear)
        return m;
    // What is left lies after the latest updated year. A period beyond the next one gets mode "Y",
    // and can be deleted if it has a stored row; any other period gets the update button alone.
    m.btnupdate = true;
    if (in.editperiod > in.yearupdates + 1) {
        m.btnstart = true;
        m.startmode = Y;
        m.imgdelete = in.storedRecord;
    }
    return m;
}

bool isPastPeriod(int editperiod, int yearupdates, int viewyear, int latestyear)
{
    return editperiod < yearupdates + 1 && viewyear <= latestyear + 1;
}

bool mayStartPeriod(int editperiod, int yearupdates, int viewyear, int latestyear, const QString& startmode)
{
    // The period and year window is the one that gives mode "S" in decideStartMode. The age limit
    // against today's year is not repeated here and reaches this test through `startmode`.
    return editperiod == yearupdates + 1 && viewyear >= latestyear - 2 && viewyear <= latestyear + 1 && startmode != N;
}

// ---- rates ------------------------------------------------------------------------------------

QString interbankRefusal(double rate, int taxyear, int paymonth)
{
    // The pay run's own rule (interbankRateCheck): a start never stores a rate the run refuses.
    switch (interbankRateCheck(rate, taxyear, paymonth)) {
    case InterbankRate::TooHigh: return QStringLiteral("Your Rates should not be higher than 4000 - please amend");
    case InterbankRate::TooLow: return QStringLiteral("Your Rates should not be Lower than 10 - please amend");
    case InterbankRate::Accepted: break;
    }
    return QString();
}

double enteredRate(double rate) { return rate <= 0 ? 1.0 : rate; }

double enteredZigRate(double rate) { return rate <= 2000 ? 2500.0 : rate; }

QString paymentCurrencyText(const QString& currencyMode, const QString& q1flag41)
{
    if (is(currencyMode, "A"))
        return QStringLiteral("US $");
    if (is(currencyMode, "E"))
        return QStringLiteral("US$ and ZWG");
    if (is(currencyMode, "C"))
        return QStringLiteral("%age of Gross");
    // The flag counts in mode "N" only. Mode "N" without it, and every mode not tested above, fall
    // to "ZWG".
    if (currencyMode == N && q1flag41 == Y)
        return QStringLiteral("%age of Net");
    return QStringLiteral("ZWG");
}

QString interbankCaption(const QString& localName)
{
    return QStringLiteral("US /") + localName + QStringLiteral(" Interbank Rate");
}

QString secondCurrencyOf(bool currentLocal, const QString& storedCode)
{
    if (currentLocal)
        return Y;
    // A stored "Y" is not in this list, so a period that is not in the local currency turns it
    // into "U".
    if (is(storedCode, "P") || is(storedCode, "R") || is(storedCode, "B") || is(storedCode, "E"))
        return storedCode;
    return QStringLiteral("U");
}

QString marketRateSwitch(const QString& q1flag55) { return q1flag55 == Y ? Y : N; }

QString salaryRateSwitch(const QString& q1flag58) { return is(q1flag58, "I") ? QStringLiteral("I") : QStringLiteral("A"); }

// ---- year-end options -------------------------------------------------------------------------

bool isSeparateRun(const QString& c2f6) { return isSeparateAllowanceRun(c2f6); }

int separateRunCode(const QString& c2f6) { return separateAllowanceCode(c2f6); }

YearEndOptions yearEndOptionsOf(const YearEndInput& in)
{
    YearEndOptions o;
    o.zfinalFds = in.zfinalFds.isEmpty() ? N : in.zfinalFds;
    const QString finalFds = in.finalFds.isEmpty() ? N : in.finalFds;

    // A separate allowance run of the current tax year returns before the final-run tests, so it
    // can't be offered as a final FDS run and `finalFds` stays "N".
    if (isSeparateRun(in.c2f6) && in.viewyear == in.c2taxyear) {
        o.lastPayRunShown = true;
        o.finalRunLabelShown = true;
        o.finalRunCaption = QStringLiteral("Separate Allowance Run for Code ") + QString::number(separateRunCode(in.c2f6));
        return o;
    }
    // These are the last months that normalRunSemester counts as semester 1, so a final run can be
    // offered there as well as in November and December.
    const bool firstSemesterEnd = (in.payMonth == 7 && (in.viewyear == 2022 || in.viewyear == 2023))
                                  || (in.payMonth == 3 && in.viewyear == 2024);
    if (in.payMonth <= 10 && !firstSemesterEnd)
        return o;

    o.finalRunShown = true;
    o.finalRunLabelShown = true;
    o.finalRunCaption = QStringLiteral("Final FDS Pay Run of Tax Year");
    // Until the period is marked final, the FDS currency is reset to "N" and the last-pay-run box
    // is offered to frequencies other than monthly.
    if (finalFds != Y) {
        o.zfinalFds = N;
        o.lastPayRunShown = !is(in.c2paid, "M");
        return o;
    }
    o.finalFds = Y;
    o.finalRunText = QStringLiteral("Yes");
    if (in.periodmode == N)
        o.zfinalFds = QStringLiteral("R");
    if (in.viewyear < 2022 || in.viewyear > 2024 || is(in.periodmode, "C"))
        return o;
    // False only for "N" in `q1flag91` together with "Y" in `q1flag93`. Blank flags therefore
    // count as local first, although the currency box below stays hidden for them.
    const bool localFirst = in.q1flag91 != N || in.q1flag93 != Y;
    if (in.periodmode != N && !is(in.periodmode, "A")) {
        o.zimOrUsdShown = in.q1flag91 == Y || in.q1flag93 == N;
        if (is(o.zfinalFds, "U")) {
            o.zimOrUsdText = QStringLiteral("US$");
        } else if (localFirst) {
            o.zimOrUsdText = QStringLiteral("ZWG");
            o.zfinalFds = QStringLiteral("R");
        } else {
            o.zimOrUsdText = QStringLiteral("US$");
        }
    }
    // An "R" set above or brought in is settled here: local first opens the semester box,
    // otherwise it becomes "U". With mode "E", `q1flag91` "Y" and currency "N", the block above
    // gives "ZWG" and "R", and this one shows the semester.
    if (is(o.zfinalFds, "R") && !is(in.periodmode, "A")) {
        if (localFirst)
            o.semesterShown = true;
        else
            o.zfinalFds = QStringLiteral("U");
    }
    return o;
}

int normalRunSemester(int viewyear, int payMonth)
{
    if (viewyear == 2024 && payMonth > 3)
        return 2;
    if ((viewyear == 2022 || viewyear == 2023) && payMonth > 7)
        return 2;
    return 1;
}

YearEndMarks yearEndMarksOf(const YearEndMarksInput& in)
{
    YearEndMarks m;
    m.finalFds = in.finalRunYes ? Y : N;
    m.lastPayRun = in.lastPayRunYes ? Y : N;
    if (!in.finalRunYes) {
        m.semester = QString::number(normalRunSemester(in.viewyear, in.payMonth));
        m.zfinalFds = in.screenZfinalFds.isEmpty() ? N : in.screenZfinalFds;
        return m;
    }
    // && binds tighter than ||, so period mode "N" is enough on its own; the ZWG text counts only
    // with mixed currency and one of the two flags.
    const bool local = (in.zimOrUsdText == QLatin1String("ZWG") && in.mixedcurrency && (in.q1flag91 == Y || in.q1flag93 == N))
                       || in.periodmode == N;
    if (local) {
        m.zfinalFds = QStringLiteral("R");
        // Any text other than "1", an empty one included, is written as semester 2.
        m.semester = in.semesterText == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("2");
    } else {
        m.zfinalFds = QStringLiteral("U");
        m.semester = QStringLiteral("1");
    }
    return m;
}

// ---- contact details --------------------------------------------------------------------------

ContactCheck checkContact(const QString& name, const QString& cell, const QString& email)
{
    if (name.size() <= 2)
        return {ContactField::Name, QStringLiteral("Please enter a Valid Contact Name")};
    QString digits = cell;
    // Only hyphens are taken out; spaces and a plus sign count towards the length. "077-123-4567"
    // leaves 10 characters and passes.
    digits.remove(QLatin1Char('-'));
    if (digits.size() <= 9)
        return {ContactField::Cell, QStringLiteral("Please enter a Valid Cell Phone Name")};
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.')))
        return {ContactField::Email, QStringLiteral("Please enter a Valid Email Address")};
    return {};
}

std::pair<QString, QString> splitEmail(const QString& email)
{
    // For an address of 25 characters or fewer the second part is empty; joining the two parts
    // gives the address back.
    return {email.left(25), email.mid(25)};
}

} // namespace qv
