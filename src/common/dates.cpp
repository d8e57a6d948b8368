/*
 * Takes date texts apart into shared day, month and year texts, joins them again day first and
 * stores their numbers in one of four registers. The central routine takes no arguments: the
 * caller sets `datetext` and `datereg`, calls z13separatedate, then reads the part texts, the
 * tidied `datetext` and the register. These fields live in the context, so a later split
 * overwrites them and a caller must save what it still needs. Texts already in dd/mm/yyyy form
 * take a short path, others a general splitter that also knows month names. A part that is not a
 * number raises ConversionError, which some routines turn into a repaired date or a default and
 * others let through. The remaining routines build on this for comparing, repairing, captions,
 * leave and age.
 */
#include "common/dates.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"

#include <QVarLengthArray>


namespace qv {

namespace {

const char* const kShortMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[12] = {"January", "February", "March", "April", "May", "June",
                                     "July", "August", "September", "October", "November", "December"};

using flagtext::Y;
using flagtext::N;

// The number in the month-name list 1-12 whose name equals `text` exactly (the last match), or 0.
int monthNumberOf(const QString& text)
{
    int found = 0;
    // The match is exact, case included, so with the built-in names "Mar" gives 3 while "MAR"
    // gives 0.
    for (int m = 1; m <= 12; ++m)
        if (monthName(m) == text) found = m;
    return found;
}

// Splits `text` into day, month and year parts at any of `separators`. Blanks are skipped when
// `skipBlanks`; the year keeps at most `yearLimit` characters (0: no limit).
struct Parts {
    QString day, month, year;
};
Parts splitParts(const QString& text, const QString& separators, bool skipBlanks, int yearLimit)
{
    // Each part gathered on the stack and made a string once (not grown a character at a time).
    QVarLengthArray<QChar, 16> part[3];
    int seps = 0;
    for (QChar c : text) {
        if (separators.contains(c)) {
            ++seps;
            continue;
        }
        if (skipBlanks && c == ' ') continue;
        // Separators after the second are dropped and what follows them runs on in the year: with
        // a limit of 5, "1/2/2020/77" gives the year "20207".
        if (seps == 0)
            part[0].append(c);
        else if (seps == 1)
            part[1].append(c);
        else if (yearLimit <= 0 || part[2].size() < yearLimit)
            part[2].append(c);
    }
    // An empty part stays a null string, as a part never added to.
    Parts p;
    QString* out[3] = {&p.day, &p.month, &p.year};
    for (int k = 0; k < 3; ++k)
        if (!part[k].isEmpty())
            *out[k] = QString(part[k].constData(), part[k].size());
    return p;
}

using texthelpers::joinDate;

// `to` made the `n` characters at `from`; its own buffer is written over when it has one of its own
// that is large enough (the date registers are split thousands of times per run, always to parts
// of the same few sizes).
void setText(QString& to, const QChar* from, qsizetype n)
{
    // Writing in place saves an allocation. A buffer shared with another string is not reused,
    // because the write would first have to copy it. `from` must lie outside `to`, as the resize
    // can end the text before it is read.
    if (to.isDetached() && to.capacity() >= n) {
        to.resize(n);
        std::copy(from, from + n, to.data());
    } else {
        to = QString(from, n);
    }
}

// The common date text "dd/mm/yyyy" (ASCII digits, "/" at the third and sixth places) split as
// splitInto splits it, without making the text again: its parts are two, two and four digits, so
// no zero is prefixed and no month name is looked up, and the text joined again is the text itself.
// Returns false, having changed nothing, for any other text. `day` and `month` are the numbers as
// written (not exchanged).
bool splitPlainDate(Context& c, SharedVars& v, int& day, int& month, int& year)
{
    const QString& t = c.datetext;
    if (!plainDateNumbers(t, day, month, year)) return false;
    // This pointer stays good through the writes below because `datetext` itself is not changed.
    // For "05/03/2021" the parts become "05", "03", "2021" and "21".
    const QChar* d = t.constData();
    v.datebefore = t;
    c.earlier = t;
    setText(c.daytext, d, 2);
    setText(c.monthtext, d + 3, 2);
    setText(c.yeartext4, d + 6, 4);
    setText(v.yeartext2, d + 8, 2);
    return true;
}

// The split of z11splitdate, with or without the month-name step.
void splitInto(Context& c, SharedVars& v, bool monthNames)
{
    int day = 0, month = 0, year = 0;
    if (splitPlainDate(c, v, day, month, year)) return;
    c.daytext.clear();
    c.monthtext.clear();
    c.yeartext4.clear();
    // Both copies are taken before the split, so they hold the text as it was given.
    v.datebefore = c.datetext;
    c.earlier = c.datetext;
    const Parts p = splitParts(c.datetext, QStringLiteral("/-"), true, 5);
    c.daytext = p.day;
    c.monthtext = p.month;
    c.yeartext4 = p.year;
    if (c.daytext.size() == 1) c.daytext.prepend('0');
    if (c.monthtext.size() == 1) {
        // A one-digit month is padded above; this branch takes three characters starting with a
        // capital. "5-Mar-98" gives month "3", without a zero, and year "1998". A name that
        // matches no month stays as it is, but the year is still widened and `dateconverted` still
        // set.
        c.monthtext.prepend('0');
    } else if (monthNames && c.monthtext.size() == 3 && c.monthtext[0] >= 'A' && c.monthtext[0] <= 'Z') {
        if (const int m = monthNumberOf(c.monthtext)) c.monthtext = QString::number(m);
        if (c.yeartext4.size() == 2) c.yeartext4.prepend(c.yeartext4 >= QStringLiteral("20") ? QStringLiteral("19") : QStringLiteral("20"));
        v.dateconverted = Y;
    }
    c.datetext = joinDate(c.daytext, c.monthtext, c.yeartext4);
    // Cut from the third and fourth characters, so a year still at two digits leaves `yeartext2`
    // empty.
    v.yeartext2 = c.yeartext4.mid(2, 2);
}

void storeRegister(Context& c, int reg, const QString& year, const QString& month, const QString& day)
{
    std::uint16_t* y = nullptr;
    std::uint16_t* m = nullptr;
    std::uint16_t* d = nullptr;
    switch (reg) {
    case 1: y = &c.year1; m = &c.month1; d = &c.day1; break;
    case 2: y = &c.year2; m = &c.month2; d = &c.day2; break;
    case 3: y = &c.year3; m = &c.month3; d = &c.day3; break;
    case 4: y = &c.year4; m = &c.month4; d = &c.day4; break;
    // An unknown register returns before any part is read, so text that is not a number raises
    // nothing in that case.
    default: return;
    }
    // in this order: a part that is not a number leaves the parts before it stored
    *y = std::uint16_t(strToInt(year));
    *m = std::uint16_t(strToInt(month));
    *d = std::uint16_t(strToInt(day));
}

// The same with the parts' numbers already read.
void storeRegister(Context& c, int reg, int year, int month, int day)
{
    std::uint16_t* y = nullptr;
    std::uint16_t* m = nullptr;
    std::uint16_t* d = nullptr;
    switch (reg) {
    case 1: y = &c.year1; m = &c.month1; d = &c.day1; break;
    case 2: y = &c.year2; m = &c.month2; d = &c.day2; break;
    case 3: y = &c.year3; m = &c.month3; d = &c.day3; break;
    case 4: y = &c.year4; m = &c.month4; d = &c.day4; break;
    default: return;
    }
    *y = std::uint16_t(year);
    *m = std::uint16_t(month);
    *d = std::uint16_t(day);
}

// Sets both inputs of z13separatedate and returns the tidied text. The shared part texts,
// `datetext` and `datereg` are left changed, which callers have to allow for.
QString separateDate(const QString& text, int reg)
{
    Context& c = ctx();
    c.datetext = text;
    c.datereg = reg;
    z13separatedate();
    return c.datetext;
}

} // namespace

// =============================================================================================
// Helpers
// =============================================================================================

bool plainDateNumbers(const QString& text, int& day, int& month, int& year)
{
    if (text.size() != 10) return false;
    const QChar* d = text.constData();
    int value[8];
    static constexpr int kDigitAt[8] = {0, 1, 3, 4, 6, 7, 8, 9};
    for (int k = 0; k < 8; ++k) {
        const char16_t u = d[kDigitAt[k]].unicode();
        // Compared with ASCII digits, so digits of other scripts are refused and the text takes
        // the general path.
        if (u < u'0' || u > u'9') return false;
        value[k] = int(u - u'0');
    }
    if (d[2] != QLatin1Char('/') || d[5] != QLatin1Char('/')) return false;
    // The outputs are written after the last check, so a refused text leaves them as they were.
    // Ranges are not checked: "03/25/2021" passes with month 25, and z13separatedate turns it
    // round.
    day = value[0] * 10 + value[1];
    month = value[2] * 10 + value[3];
    year = ((value[4] * 10 + value[5]) * 10 + value[6]) * 10 + value[7];
    return true;
}

QString monthName(int index)
{
    const Context& c = ctx();
    if (index >= 1 && index <= 12) {
        // A name set in the context wins over the built-in one. The context lists count from 1 and
        // the built-in tables from 0: index 14 reads longmonths[2], or kLongMonths[1], "February".
        const QString& n = c.shortmonths[std::size_t(index)];
        return n.isEmpty() ? QString::fromLatin1(kShortMonths[index - 1]) : n;
    }
    if (index >= 13 && index <= 24) {
        const QString& n = c.longmonths[std::size_t(index - 12)];
        return n.isEmpty() ? QString::fromLatin1(kLongMonths[index - 13]) : n;
    }
    return QString();
}

int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Leap years follow the calendar rule: February has 29 days in 2000 but 28 in 1900.
    if (month == 2 && QDate::isLeapYear(year)) return 29;
    return days[month - 1];
}

int wholeYears(int fromYear, int fromMonth, int fromDay, int toYear, int toMonth, int toDay)
{
    int years = toYear - fromYear;
    // The last year counts once its anniversary is reached: from 15/06/1980, 14/06/2020 gives 40 -
    // 1 = 39 and 15/06/2020 gives 40.
    if (toMonth < fromMonth || (toMonth == fromMonth && toDay < fromDay)) --years;
    return years < 0 ? 0 : years;
}

QDate shortTextToDate(const QString& text)
{
    const Parts p = splitParts(text.trimmed(), QStringLiteral("/-"), false, 0);
    const auto d = textToInt(p.day);
    const auto m = textToInt(p.month);
    auto y = textToInt(p.year);
    if (!d || !m || !y) return QDate();
    int year = *y;
    // A year of one or two digits is placed between 49 years back and 50 years ahead of today. If
    // this year is 2024, "30" becomes 2030, while "80" becomes 2080, which is beyond 2074, and so
    // 1980. The length of the text decides, so "0080" is taken as written.
    if (p.year.trimmed().size() <= 2) {
        const int now = QDate::currentDate().year();
        year += (now / 100) * 100;
        if (year > now + 50) year -= 100;
        if (year <= now - 50) year += 100;
    }
    // A day or month that does not exist gives an invalid QDate, so callers test isValid().
    return QDate(year, *m, *d);
}

QString shortDateText(const QDate& d)
{
    if (!d.isValid()) return QString();
    return QStringLiteral("%1/%2/%3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString longDateText(const QDate& d)
{
    if (!d.isValid()) return QString();
    // Adding 12 to the month selects the long names in monthName.
    return QStringLiteral("%1 %2 %3").arg(d.day(), 2, 10, QLatin1Char('0')).arg(monthName(d.month() + 12)).arg(d.year(), 4, 10, QLatin1Char('0'));
}

// =============================================================================================
// Splitting
// =============================================================================================

void z11splitdate() { splitInto(ctx(), vars(), true); }

// Day and month are exchanged when the month is above 12: "03/25/2021" is stored as 25 March. A
// text such as "05/03/2021" gives no such sign and is read day first, as 5 March. The caller must
// have set `datereg`.
void z13separatedate()
{
    Context& c = ctx();
    int day = 0, month = 0, year = 0;
    if (splitPlainDate(c, vars(), day, month, year)) {
        // As below, with the parts' numbers already read.
        if (month > 12) {
            // Texts and numbers are exchanged together, since `datetext` is rebuilt from the texts
            // and the register is filled from the numbers.
            std::swap(c.daytext, c.monthtext);
            std::swap(day, month);
            c.datetext = joinDate(c.daytext, c.monthtext, c.yeartext4);
        }
        storeRegister(c, c.datereg, year, month, day);
        return;
    }
    // A month that is still a word raises ConversionError in the test below, before the register
    // is touched but after `datetext` and the parts were rewritten. z24fixdate picks up from that
    // rewritten text.
    z11splitdate();
    // The split left "day/month/year" in datetext already; it is made again only when turned round.
    if (strToInt(c.monthtext) > 12) {
        std::swap(c.daytext, c.monthtext);
        c.datetext = joinDate(c.daytext, c.monthtext, c.yeartext4);
    }
    storeRegister(c, c.datereg, c.yeartext4, c.monthtext, c.daytext);
}

void z12dateyrfirst()
{
    // The split comes first because it puts day and month the right way round: "03/25/2021" ends
    // as "2021/03/25".
    z13separatedate();
    Context& c = ctx();
    c.datetext = c.yeartext4 + '/' + c.monthtext + '/' + c.daytext;
}

// Pads without storing a register or reading month names: "5/3/98" gives "05/03/1998". Only "/"
// separates here, so a dash stays inside its part.
void z14zerofilldate()
{
    Context& c = ctx();
    const Parts p = splitParts(c.datetext, QStringLiteral("/"), true, 5);
    c.daytext = p.day;
    c.monthtext = p.month;
    c.yeartext4 = p.year;
    if (c.daytext.size() == 1) c.daytext.prepend('0');
    if (c.monthtext.size() == 1) c.monthtext.prepend('0');
    if (c.yeartext4.size() < 3) {
        // a short year that is not a number is left as it is
        if (const auto y = textToInt(c.yeartext4)) c.yeartext4.prepend(*y >= 20 ? QStringLiteral("19") : QStringLiteral("20"));
    }
    c.datetext = c.daytext + '/' + c.monthtext + '/' + c.yeartext4;
}

void z21reversedate()
{
    Context& c = ctx();
    // Cut by position, so the text must be year first: "2021-03-05" gives "05/03/2021". Any other
    // length is left alone.
    if (c.datetext.size() == 10) c.datetext = c.datetext.mid(8, 2) + '/' + c.datetext.mid(5, 2) + '/' + c.datetext.left(4);
}

// Fills gaps by the length of each part, without looking at digits or ranges. With tax year 2023,
// "7//21" gives "07/01/2023": the empty month becomes "01" and a year not of four characters is
// replaced by the tax year.
void z27validate()
{
    Context& c = ctx();
    const Parts p = splitParts(c.datetext, QStringLiteral("/"), false, 0);
    QString day = p.day, month = p.month, year = p.year;
    if (day.isEmpty()) day = QStringLiteral("01");
    else if (day.size() == 1) day.prepend('0');
    if (month.isEmpty()) month = QStringLiteral("01");
    else if (month.size() == 1) month.prepend('0');
    if (year.size() != 4) year = QString::number(c.c2taxyear);
    c.daytext = day;
    c.monthtext = month;
    c.yeartext4 = year;
    c.datetext = day + '/' + month + '/' + year;
}

// =============================================================================================
// Separators
// =============================================================================================

void z15checkdash()
{
    Context& c = ctx();
    // Reset first, so that "Y" afterwards means this very text held a dash.
    vars().dashflag = N;
    if (c.datetext.contains('-')) {
        c.datetext.replace('-', '/');
        vars().dashflag = Y;
    }
}

QString z16usedash(const QString& wasdate)
{
    QString d = wasdate;
    if (vars().usedash == Y)
        d.replace('/', '-');
    else
        d.replace('-', '/');
    return d;
}

// =============================================================================================
// Comparing and checking
// =============================================================================================

void z17comparedates()
{
    Context& c = ctx();
    SharedVars& v = vars();
    // 1 is the answer for a later or equal `datetext`; 2 is set below when it is the earlier of
    // the two.
    v.worknumber = 1;
    // Both splits overwrite `datetext`, so it is kept here and put back. The part texts are left
    // holding the second date.
    const QString saved = c.datetext;
    separateDate(saved, 1);
    separateDate(v.datetext2, 2);
    c.datetext = saved;
    if (c.year1 < c.year2 || (c.year1 == c.year2 && c.month1 < c.month2) || (c.year1 == c.year2 && c.month1 == c.month2 && c.day1 < c.day2))
        v.worknumber = 2;
}

void z20checkdate(Tqvdtm& d)
{
    Context& c = ctx();
    Table& t = d.qvcodatestbl;
    // A filter could hide the wanted period from the lookup. It is not put back afterwards.
    t.setFiltered(false);
    if (!t.isActive()) t.open();
    // When no row matches, `checkdate`, `p7forex` and `workyear` keep their earlier values.
    if (t.locate(QStringLiteral("c3comp;c3year;c3period"), {c.c2comp, c.viewyear, c.viewperiod})) {
        c.checkdate = t.field(QStringLiteral("c3payday")).asString();
        c.p7forex = t.field(QStringLiteral("c3forex")).asString();
        c.workyear = c.viewyear;
    }
}

QString z22checkmonth(const QString& wasdate)
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.daytext.clear();
    c.monthtext.clear();
    c.yeartext4.clear();
    v.datefixed = N;
    const Parts p = splitParts(wasdate, QStringLiteral("-./"), false, 0);
    c.daytext = p.day;
    c.monthtext = p.month;
    c.yeartext4 = p.year;
    c.foundflag = Y;
    if (strToInt(c.monthtext) > 12) {
        std::swap(c.monthtext, c.daytext);
        c.foundflag = N;
    }
    // A day of 32 or more is taken for a year: "2021-03-05" splits as day 2021 and year 05, and
    // the exchange gives "05/03/2021".
    if (strToInt(c.daytext) >= 32) {
        std::swap(c.daytext, c.yeartext4);
        c.foundflag = N;
    }
    // Padded with a blank, not a zero, unlike the other routines: "5.3.2021" gives " 5/ 3/2021".
    if (c.daytext.size() == 1) c.daytext.prepend(' ');
    if (c.monthtext.size() == 1) c.monthtext.prepend(' ');
    if (c.foundflag == N) v.datefixed = Y;
    return c.daytext + '/' + c.monthtext + '/' + c.yeartext4;
}

void z23dates()
{
    Context& c = ctx();
    c.foundflag = Y;
    if (c.datetext.isEmpty()) {
        // Only `datetext` is filled; the part texts and registers still hold the date split
        // before.
        c.datetext = c.today;
        return;
    }
    if (c.datetext.size() >= 11) {
        c.foundflag = N;
        return;
    }
    c.datetext.replace('-', '/');
    c.datereg = 1;
    // Three attempts in turn: day first into register 1, then month first through z24fixdate, then
    // today's date. The later two store in register 4, so after a repair register 1 does not hold
    // the date.
    try {
        z13separatedate();
    } catch (const ConversionError&) {
        z24fixdate();
    }
}

// Called after z13separatedate has failed. "Mar/5/2021" arrives as "Mar/05/2021"; its first part
// becomes the month, giving "05/Mar/2021", which the second split reads as 5 March in register 4.
void z24fixdate()
{
    Context& c = ctx();
    // read month first: month / day / year
    const Parts p = splitParts(c.datetext, QStringLiteral("/"), false, 0);
    c.monthtext = p.day;
    c.daytext = p.month;
    c.yeartext4 = p.year;
    if (c.daytext.size() == 3)
        z25otherdate();
    else
        c.datetext = c.daytext + '/' + c.monthtext + '/' + c.yeartext4;
    // Set before the second attempt, so it is "Y" also when that fails and today's date is used.
    vars().datefixed = Y;
    c.datereg = 4;
    try {
        z13separatedate();
    } catch (const ConversionError&) {
        z26today();
    }
}

void z25otherdate()
{
    Context& c = ctx();
    // Works on the parts z24fixdate has just set; a month text that matches no name is kept.
    if (const int m = monthNumberOf(c.monthtext)) c.monthtext = QString::number(m);
    c.datetext = c.daytext + '/' + c.monthtext + '/' + c.yeartext4;
}

void z26today()
{
    Context& c = ctx();
    c.datetext = c.today;
    c.datereg = 4;
    // Splitting today's date as well brings the part texts and register 4 into line with
    // `datetext`.
    z13separatedate();
}

void d00checkdate()
{
    Context& c = ctx();
    SharedVars& v = vars();
    v.datecheckflag = Y;
    // Dots become slashes before the scan, so "5.3.2021" keeps the flag at "Y", while the letters
    // and dashes of "5-Mar-2021" give "N".
    c.datetext.replace('.', '/');
    for (QChar ch : c.datetext) {
        if (ch == ' ' || ch == '/' || (ch >= '0' && ch <= '9')) continue;
        v.datecheckflag = N;
        break;
    }
    // `checkeddate` is written in this case alone; with "Y" it keeps its earlier value.
    if (v.datecheckflag == N) {
        z14zerofilldate();
        v.checkeddate = c.datetext;
    }
}

// =============================================================================================
// Other forms
// =============================================================================================

void z06mmmdate()
{
    Context& c = ctx();
    SharedVars& v = vars();
    // Month names are left unread because the number is needed to look the name up: "05/03/2021"
    // gives "05-Mar-21" in `datetext2`. A month that is not a number counts as 0 and gives an
    // empty name instead of an error.
    splitInto(c, v, false);
    c.month1 = std::uint16_t(textToInt(c.monthtext).value_or(0));
    c.monthtext = (c.month1 >= 1 && c.month1 <= 12) ? monthName(c.month1) : QString();
    c.yeartext4 = c.yeartext4.mid(2, 2);
    v.dateconverted = Y;
    v.datetext2 = c.daytext + '-' + c.monthtext + '-' + c.yeartext4;
}

QString z07namedate(const QString& wasdate)
{
    Context& c = ctx();
    c.datetext = wasdate;
    // Split without storing a register or exchanging day and month: "05/Mar/1998" gives
    // "05/3/1998".
    z11splitdate();
    return c.daytext + '/' + c.monthtext + '/' + c.yeartext4;
}

QString z10usdate(const QString& wasdate)
{
    Context& c = ctx();
    c.datereg = 1;
    // The split sets this to "Y" but does not clear it, so the reset makes "Y" mean that this date
    // had its month name handled.
    vars().dateconverted = N;
    c.datetext = wasdate;
    z11splitdate();
    return c.daytext + '/' + c.monthtext + '/' + c.yeartext4;
}

void z09nextday()
{
    Context& c = ctx();
    SharedVars& v = vars();
    // next day into register 1
    separateDate(c.c2paydate, 1);
    // For a pay date of 31/12/2021 the day restarts at 1, the month at 1 and the year becomes
    // 2022, giving "2022/1/1", unpadded and year first.
    if (c.day1 < daysInMonth(c.year1, c.month1)) {
        ++c.day1;
    } else {
        c.day1 = 1;
        if (c.month1 >= 12) {
            c.month1 = 1;
            ++c.year1;
        } else {
            ++c.month1;
        }
    }
    v.nextdaytext = QStringLiteral("%1/%2/%3").arg(c.year1).arg(c.month1).arg(c.day1);
    // previous day into register 2
    separateDate(c.c2paydate, 2);
    if (c.day2 >= 2) {
        --c.day2;
    } else {
        if (c.month2 <= 1) {
            c.month2 = 12;
            --c.year2;
        } else {
            --c.month2;
        }
        // Month and year are stepped back first, so the length is that of the earlier month:
        // 01/03/2020 gives 29 February.
        c.day2 = std::uint16_t(daysInMonth(c.year2, c.month2));
    }
    v.prevdaytext = QStringLiteral("%1/%2/%3").arg(c.year2).arg(c.month2).arg(c.day2);
    // the caption: pay date and next day
    separateDate(c.c2paydate, 2);
    // Register 2 held the previous day, so the pay date was split into it again, while register 1
    // still holds the next day. For 05/03/2021 the caption is "Paid From 5/3/21-6/3 /21".
    const QString yy = v.yeartext2;
    v.paidfromcaption = QStringLiteral("Paid From ") + QString::number(c.day2) + '/' + QString::number(c.month2) + '/' + yy + '-' +
                        QString::number(c.day1) + '/' + QString::number(c.month1) + QStringLiteral(" /") + yy;
}

void a160makelong()
{
    Context& c = ctx();
    const QDate d = shortTextToDate(c.datetext);
    // Raised before anything is stored, so a text that cannot be read leaves `datetext` and
    // `datevalue` as they were.
    if (!d.isValid()) throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(c.datetext));
    vars().datevalue = d;
    c.datetext = longDateText(d);
}

void a165endleave()
{
    SharedVars& v = vars();
    // The first day counts as leave: 5 days from 10 March end on 10 + 4 = 14 March. `leavedays`
    // stays lowered, so a second call would give a different date.
    if (v.leavedays > 0) --v.leavedays;
    v.datevalue = v.datevalue.addDays(v.leavedays);
}

void a170longdate(Tqvdtm& d)
{
    Context& c = ctx();
    SharedVars& v = vars();
    c.datetext = v.normdate;
    // The split stores in the register named by `datereg`, while the test below reads `month1`, so
    // `datereg` must be 1 for it to see this date.
    z13separatedate();
    v.normdate = c.datetext;
    if (c.month1 > 12) {
        v.normdate = c.monthtext + '/' + c.daytext + '/' + c.yeartext4;
        Table& t = d.qvcodatestbl;
        if (t.isActive() && !t.isEmpty()) {
            t.edit();
            t.field(QStringLiteral("c3payday")).setString(v.normdate);
            t.post();
        }
    }
    c.checkdate = v.normdate;
    // `checkdate` keeps the joined form and `normdate` takes the separator chosen by `usedash`.
    // shortTextToDate reads either one, and `sysdate` comes out with slashes.
    v.normdate = z16usedash(c.checkdate);
    const QDate date = shortTextToDate(v.normdate);
    if (!date.isValid()) throw ConversionError(QStringLiteral("'%1' is not a valid date").arg(v.normdate));
    v.sysdate = shortDateText(date);
}

void c21yearendage()
{
    Context& c = ctx();
    SharedVars& v = vars();
    try {
        separateDate(c.d3birth, 1);
        // On the last day of the year every birthday has passed: born 15/06/1980, viewed year
        // 2023, gives 43. A birth after that day gives 0 through wholeYears. Registers 1 and 2 are
        // overwritten.
        separateDate(QStringLiteral("31/12/") + QString::number(c.viewyear), 2);
        v.ageyears = wholeYears(c.year1, c.month1, c.day1, c.year2, c.month2, c.day2);
    } catch (const ConversionError&) {
        v.ageyears = 0;   // no usable birth date: no age
    }
    v.yearendage = v.ageyears;
}

} // namespace qv
