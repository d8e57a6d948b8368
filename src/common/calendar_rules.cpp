// Decision rules of the period calendar (no database, no context).
#include "common/calendar.h"

#include <QStringList>

namespace qv {

namespace {

// A typed year is kept up to here. A kept year without tax tables is refused by name where the
// tables are needed (the Tax Tables screen, the PAYE working, the pay run); it is never turned
// into another year.
constexpr int kLastYearKept = 2099;

// On failure toInt leaves 0 in `out`; an empty part or a value too large for an int fails, too.
bool toNumber(const QString& s, int& out)
{
    bool ok = false;
    out = s.toInt(&ok);
    return ok;
}

// Blanks go everywhere in the text, not just at its ends. Empty parts are kept, so "31//2024"
// still gives three parts and its empty month is then refused by toNumber.
QStringList dateSplit(const QString& text)
{
    QString t = text;
    t.remove(QLatin1Char(' '));
    t.replace(QLatin1Char('-'), QLatin1Char('/'));
    return t.split(QLatin1Char('/'));
}

} // namespace

// `valid` says only that three numbers were read; day and month are not checked against a
// calendar. The quick scan and the split below it must give the same answer for any text, so a
// change to one belongs in the other as well.
DateParts splitDateParts(const QString& text)
{
    DateParts d;
    // The common text (ASCII digits, blanks, "/" and "-" only) read in one pass, as the split
    // below reads it: blanks dropped, "-" taken as "/", the year of at most 5 digits. A part of
    // more than 9 digits, or any other character, takes the split below.
    {
        int value[3] = {0, 0, 0};
        int digits[3] = {0, 0, 0};
        int part = 0;
        bool plain = true;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == u' ')
                continue;
            if (u == u'/' || u == u'-') {
                ++part;
                continue;
            }
            if (u < u'0' || u > u'9') {
                plain = false;
                break;
            }
            // The year stops after five digits and a fourth part is ignored, matching left(5) and
            // parts[2] in the split below. Leaving here when `part` is above 2 also keeps the
            // index inside the three-element arrays.
            if (part > 2 || (part == 2 && digits[2] >= 5))
                continue;
            // Nine digits fit an int without overflow. A longer part is left to toInt, which
            // reports a value out of range instead of wrapping.
            if (digits[part] >= 9) {
                plain = false;
                break;
            }
            value[part] = value[part] * 10 + int(u - u'0');
            ++digits[part];
        }
        if (plain) {
            if (part < 2 || digits[0] == 0 || digits[1] == 0 || digits[2] == 0)
                return d;
            int day = value[0], month = value[1];
            // "04/25/2024" becomes day 25, month 4, while "04/05/2024" stays day 4, month 5,
            // because only a middle part above 12 shows that the order is reversed.
            if (month > 12)
                std::swap(day, month);
            d.day = day;
            d.month = month;
            d.year = value[2];
            d.valid = true;
            return d;
        }
    }
    const QStringList parts = dateSplit(text);
    if (parts.size() < 3)
        return d;
    int day = 0, month = 0, year = 0;
    if (!toNumber(parts[0], day) || !toNumber(parts[1], month) || !toNumber(parts[2].left(5), year))
        return d;
    if (month > 12)
        std::swap(day, month);
    d.day = day;
    d.month = month;
    d.year = year;
    d.valid = true;
    return d;
}

// Two parts are enough here, so a text without a year still gives its month; with fewer the result
// is empty.
QString monthPartAsWritten(const QString& text)
{
    const QStringList parts = dateSplit(text);
    return parts.size() >= 2 ? parts[1] : QString();
}

// Padding never shortens: day 5, month 3, year 2024 gives "05/03/2024", and unfilled parts give
// "00/00/0000".
QString dateText(const DateParts& d, QChar separator)
{
    auto two = [](int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return two(d.day) + separator + two(d.month) + separator + QString::number(d.year).rightJustified(4, QLatin1Char('0'));
}

// Several switches can be on together: 2020 sets yr2020on, yr2020to2023 and entries 1, 2 and 4 of
// yr2019to2022. Entry 0 of both arrays stays false.
YearClass yearClassOf(int y)
{
    YearClass c;
    c.yr2020on = y >= 2020;
    c.yr2020to2023 = y >= 2020 && y <= 2023;
    c.yr2022to2023 = y == 2022 || y == 2023;
    c.yr2022to2024 = y >= 2022 && y <= 2024;
    c.yr2024[1] = y == 2024;
    c.yr2024[2] = y == 2025;
    c.yr2019to2022[1] = y == 2019 || y == 2020;
    c.yr2019to2022[2] = y >= 2019 && y <= 2022;
    c.yr2019to2022[3] = y == 2019;
    c.yr2019to2022[4] = y == 2020;
    c.yr2019to2022[5] = y == 2021;
    return c;
}

bool isTwoSemesterYear(int y)
{
    return y == 2019 || y == 2020 || y == 2022 || y == 2023 || y == 2024;
}

bool after5April(int month, int day)
{
    return month > 4 || (month == 4 && day > 5);
}

// The final FDS test comes first so that a finished period keeps its semester whatever its pay day
// says. For an open period in 2024, a pay day of 5 April gives 1 and 6 April gives 2; in 2023,
// July gives 1 and August gives 2.
int periodSemesterOf(int taxYear, int payMonth, int payDay, const QString& finalFds, int storedSem)
{
    if (finalFds == QLatin1String("Y"))
        return storedSem;
    if (taxYear == 2024)
        return after5April(payMonth, payDay) ? 2 : 1;
    if (taxYear < 2024)
        return payMonth > 7 ? 2 : 1;
    return 1;
}

// A finished viewed period decides first, and a stored semester other than 1 then counts as 2. For
// an open period, 2024 goes by the pay date alone, while 2022 and 2023 move to semester 2 only
// when semesterchoice is "Y".
int currentSemesterOf(int viewyear, bool twosem, const QString& viewedFinalFds, int viewedSem,
                      int payMonth, int payDay, bool yr2022to2023, const QString& semesterchoice)
{
    if (viewedFinalFds == QLatin1String("Y") && twosem)
        return viewedSem == 1 ? 1 : 2;
    if (viewyear == 2024 && after5April(payMonth, payDay))
        return 2;
    if (yr2022to2023 && payMonth > 7 && semesterchoice == QLatin1String("Y"))
        return 2;
    return 1;
}

// A rate of exactly 1 is the mark for a rate to be filled in. The tax year is not looked at, so
// the caller must ask only for 2024 periods. Month 0, from a date that could not be split, gives
// no rate.
std::optional<double> default2024Rate(int period, double rate, int month, int day, double previousRate)
{
    if (rate != 1.0)
        return std::nullopt;
    if (month == 1)
        return 5903.39;
    if (month == 2)
        return 8501.28;
    if (month == 3 || (month == 4 && day <= 5))
        return 12313.04;
    if (month == 4)
        return 13.4823;
    if (month > 4 && period > 1)
        return previousRate;
    return std::nullopt;
}

QString yearStartText(int viewyear)
{
    if (viewyear == 2009)
        return QStringLiteral("1/2/2009");
    return QStringLiteral("1/1/") + QString::number(viewyear);
}

QString yearStartDateText(int viewyear)
{
    const QString start = yearStartText(viewyear);
    // Position 2 of the start text is its one-digit month, "2" in "1/2/2009". This holds only
    // while day and month are single digits there.
    return QStringLiteral("01/0") + start.mid(2, 1) + QLatin1Char('/') + QString::number(viewyear);
}

QString yearTextBack(const QString& yeartext)
{
    bool ok = false;
    const int y = yeartext.trimmed().toInt(&ok);
    // Comparing with the number written back refuses forms such as "02024" that toInt accepts.
    // Blanks around the year are allowed here, but not in yearTextChecked.
    if (ok && y >= 2010 && y <= kLastYearKept && yeartext.trimmed() == QString::number(y))
        return QString::number(y - 1);
    return QStringLiteral("2023");
}

QString yearTextChecked(const QString& yeartext)
{
    bool ok = false;
    const int y = yeartext.toInt(&ok);
    if (ok && y >= 2009 && y <= kLastYearKept && yeartext == QString::number(y))
        return yeartext;
    return QStringLiteral("2025");
}

// Call it once per row in ascending period order, since the first period that fits becomes the
// start of a range. A start of 0 means "not set", so period 0 never holds a start and the next
// fitting period takes it.
void extendSemesterRanges(SemesterRanges& r, int p, int periodSem, const DateParts& end, int semester,
                          int viewyear, int yearupdates, const QString& bysemester)
{
    if (bysemester == QLatin1String("N")) {
        if (r.semfrom == 0)
            r.semfrom = p;
        r.semto = p;
        r.sem1from = r.semfrom;
        r.sem1to = r.semto;
    } else {
        if (periodSem == 1) {
            if (r.sem1from == 0)
                r.sem1from = p;
            if (p > r.sem1to)
                r.sem1to = p;
        } else {
            if (periodSem == 2 && r.sem2from == 0)
                r.sem2from = p;
            if (p > r.sem2to)
                r.sem2to = p;
        }
        const bool endInYear = end.year == viewyear;
        // Before 2024 a period counts only if its end day lies in the viewed year and in the
        // current semester's months. With 2023 and semester 2, end days in August to December for
        // periods 8 to 12 give 8 to 12. From 2025 neither branch applies, and chooseSemesterRange
        // sets the range.
        if ((semester == 1 && endInYear && end.month < 8 && viewyear < 2024)
            || (viewyear == 2024 && !after5April(end.month, end.day))) {
            if (r.semfrom == 0)
                r.semfrom = p;
            if (p > r.semto)
                r.semto = p;
        } else if ((semester == 2 && endInYear && end.month > 7 && viewyear < 2024)
                   || (viewyear == 2024 && after5April(end.month, end.day))) {
            if (r.semfrom == 0)
                r.semfrom = p;
            r.semto = p;
        }
    }
    // Only semto is held to the updated periods; sem1to and sem2to keep the full reach of the
    // rows.
    if (r.semto > yearupdates)
        r.semto = yearupdates;
}

RangeChoice chooseSemesterRange(const SemesterRanges& r, int fromperiod, int toperiod, int semester,
                                int viewyear, int yearupdates, int c2period,
                                const QString& bysemester, const QString& semesterchoice)
{
    RangeChoice c;
    c.semfrom = r.semfrom;
    c.semto = r.semto;
    c.fromperiod = fromperiod;
    c.toperiod = toperiod;
    c.semester = semester;
    if (c.semfrom == 0)
        c.semfrom = c2period;
    if (c.semto == 0)
        c.semto = c.semfrom;
    // This replaces the fallback to c2period above, so semfrom can be 0 again when the chosen
    // semester has no periods; the test for 0 further down relies on that.
    if (bysemester == QLatin1String("Y") && viewyear <= 2024) {
        if (semester == 1) {
            c.semfrom = r.sem1from;
            c.semto = r.sem1to;
        } else {
            c.semfrom = r.sem2from;
            c.semto = r.sem2to;
        }
    } else if (bysemester == QLatin1String("N") || viewyear >= 2025) {
        c.semfrom = 1;
        c.semto = yearupdates;
        c.fromperiod = 1;
        c.toperiod = yearupdates;
    }
    // With 5 updated periods and none in the chosen semester, the screen starts at period 5 to 5
    // in semester 1, while semfrom and semto stay as they are.
    if (c.semfrom == 0 && semesterchoice == QLatin1String("Y")) {
        c.fromperiod = yearupdates;
        c.toperiod = yearupdates;
        c.semester = 1;
    } else if (viewyear <= 2024) {
        c.fromperiod = c.semfrom;
        c.toperiod = c.semto;
    }
    return c;
}

// With lastStored 3 and period 6, columns 4 and 6 get the end day and column 5 stays as it was. A
// refused year or period leaves lastStored unchanged. lastStored carries no year, so a value kept
// from another year would decide which gap column is filled.
void storeYearEndDay(YearEndDays& table, int& lastStored, int year, int period, const QString& endDay)
{
    if (year <= 2000 || year > 2050 || period < 0 || period > 100)
        return;
    auto& row = table[size_t(year - 2000)];
    if (lastStored + 1 < period && lastStored + 1 >= 0 && lastStored + 1 <= 100)
        row[size_t(lastStored + 1)] = endDay;
    row[size_t(period)] = endDay;
    lastStored = period;
}

} // namespace qv
