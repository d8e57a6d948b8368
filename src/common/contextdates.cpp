// Date, version and caption routines of the company context.
#include "common/calendar.h"
#include "common/context.h"
#include "common/session.h"
#include "common/startup.h"
#include "common/texthelpers.h"

#include <QCoreApplication>
#include <QDate>
#include <QTime>

namespace qv {

namespace {

// The label lives in the session and is returned by reference, so setProgramVersionLabel writes
// through it.
QString& versionLabel() { return currentSession().versionLabel(); }

// `to` made the decimal digits of `value`, with leading zeros up to `width` characters (as
// QString::arg(value, width, 10, '0') writes it). Its own buffer is written over when it has one
// of its own that is large enough: the date texts are made several times per employee.
void setZeroPadded(QString& to, unsigned value, int width)
{
    // Twelve places are more than the ten digits a 32-bit unsigned value can need.
    char16_t digits[12];
    int n = 0;
    // The digits come out last first. The test stands at the end so that 0 still gives one digit.
    do {
        digits[n++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    // A value longer than the width is kept whole. With value 7 and width 2, n is 1 and size is 2,
    // so one "0" is written before the "7"; 2024 with width 2 stays "2024".
    const int size = n > width ? n : width;
    if (!to.isDetached() || to.capacity() < size)
        to = QString(size, Qt::Uninitialized);
    else
        to.resize(size);
    QChar* out = to.data();
    int k = 0;
    for (; k < size - n; ++k) out[k] = QLatin1Char('0');
    while (n > 0) out[k++] = QChar(digits[--n]);
}

using texthelpers::joinDate;

// Splits `text` into date register `reg` (1 to 4) and the day, month and year texts.
void fillDateRegister(const QString& text, int reg)
{
    Context& c = ctx();
    const DateParts d = splitDateParts(text);
    // A text that can't be split gives zeros, so its register holds 0, 0, 0 and the texts become
    // "00", "00" and "0000".
    const auto day = std::uint16_t(d.valid ? d.day : 0);
    const auto month = std::uint16_t(d.valid ? d.month : 0);
    const auto year = std::uint16_t(d.valid ? d.year : 0);
    // A register number other than 2, 3 or 4 falls to register 1.
    switch (reg) {
    case 2: c.day2 = day; c.month2 = month; c.year2 = year; break;
    case 3: c.day3 = day; c.month3 = month; c.year3 = year; break;
    case 4: c.day4 = day; c.month4 = month; c.year4 = year; break;
    default: c.day1 = day; c.month1 = month; c.year1 = year; break;
    }
    // The three texts are shared by the four registers, so they show the date of the latest call,
    // whichever register it filled.
    setZeroPadded(c.daytext, day, 2);
    setZeroPadded(c.monthtext, month, 2);
    setZeroPadded(c.yeartext4, year, 4);
}

bool isEmptyDate(const QString& s)
{
    const QStringView t = QStringView(s).trimmed();
    return t.isEmpty() || t == QLatin1String("//");
}

} // namespace

QString programVersionLabel()
{
    // A label set through setProgramVersionLabel wins over the application's own version, and the
    // fixed text serves when both are empty.
    if (!versionLabel().isEmpty())
        return versionLabel();
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QStringLiteral("1.0.0.0") : v;
}

void setProgramVersionLabel(const QString& label) { versionLabel() = label; }

void a10version()
{
    Context& c = ctx();
    c.versiontext = programVersionLabel();
    c.releaseno.clear();
    for (QChar ch : c.versiontext.left(9))
        if (ch.isDigit() || ch == QLatin1Char('+') || ch == QLatin1Char(',') || ch == QLatin1Char('-') ||
            ch == QLatin1Char('.') || ch == QChar(8))
            c.releaseno.append(ch);
    c.versioncaption = QStringLiteral("Version ") + c.releaseno;
}

void a11today()
{
    // a005checkdates and a16startdob read `today`, so this has to run before them.
    Context& c = ctx();
    c.dateformat = QStringLiteral("dd/mm/yyyy");
    c.today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).replace(QLatin1Char('-'), QLatin1Char('/'));
    c.timenow = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
}

void a005checkdates()
{
    Context& c = ctx();
    // The comparison dates are copied before the loop below rewrites the two fields, so they keep
    // the texts as they were entered.
    c.comparedate1 = c.c2paydate;
    c.comparedate2 = c.c2lastupdate;
    c.savedendday = c.p7lastendday;
    // Both dates get slashes as separators, "05-03.2024" becoming "05/03/2024", and an empty one
    // takes today's date.
    for (QString* s : {&c.c2paydate, &c.c2lastupdate}) {
        s->replace(QLatin1Char('-'), QLatin1Char('/')).replace(QLatin1Char('.'), QLatin1Char('/'));
        if (s->isEmpty())
            *s = c.today;
    }
}

// Puts a date into day, month, year order. The result goes to `newdate` and stays in checkdate;
// `changed` tells whether it differs from the text given. A blank date gives an empty result with
// "N".
void a05checkpaydate(const QString& date, QString& newdate, QString& changed)
{
    Context& c = ctx();
    changed = QStringLiteral("N");
    c.checkdate = isEmptyDate(date) ? QString() : date;
    // The day, month and year texts are left empty unless the date is split (which makes them all).
    bool split = false;
    if (!c.checkdate.isEmpty()) {
        c.datetext = c.checkdate;
        c.datetext.replace(QLatin1Char('-'), QLatin1Char('/'));
        const DateParts d = splitDateParts(c.datetext);
        if (d.valid) {
            split = true;
            fillDateRegister(c.datetext, 1);
            // A month over 12 means that the first two parts stand the other way round: day 12 and
            // month 25 of 2023 are joined with 25 first. Only the joined text is turned; daytext,
            // monthtext and register 1 keep the order in which they were split.
            c.checkdate = c.month1 > 12 ? joinDate(c.monthtext, c.daytext, c.yeartext4)
                                        : joinDate(c.daytext, c.monthtext, c.yeartext4);
        } else {
            // A text that can't be split is passed on with its dashes turned to slashes, which
            // alone is enough to count as a change.
            c.checkdate = c.datetext;
        }
        if (c.checkdate != date)
            changed = QStringLiteral("Y");
    }
    if (!split) {
        c.daytext.clear();
        c.monthtext.clear();
        c.yeartext4.clear();
    }
    newdate = c.checkdate;
    // datechanged is raised here but not lowered, so it still tells of a change after later calls
    // that made none.
    if (changed == QLatin1String("Y"))
        c.datechanged = QStringLiteral("Y");
}

void a05swappaydate()
{
    Context& c = ctx();
    QString out, changed;
    a05checkpaydate(c.checkdate, out, changed);
    c.checkdate = out;
}

void a16startdob()
{
    // Both results are the first of a month: d3start that of the pay date, d3birth that of the
    // current month 25 years back. With today at 14/06/2024, d3birth is 01/06/1999.
    Context& c = ctx();
    const DateParts pay = splitDateParts(c.c2paydate);
    const DateParts now = splitDateParts(c.today);
    c.d3end.clear();
    c.d3start = QStringLiteral("01/%1/%2").arg(pay.month, 2, 10, QLatin1Char('0')).arg(pay.year, 4, 10, QLatin1Char('0'));
    c.d3birth =
        QStringLiteral("01/%1/%2").arg(now.month, 2, 10, QLatin1Char('0')).arg(now.year - 25, 4, 10, QLatin1Char('0'));
}

void a31comparedates()
{
    Context& c = ctx();
    fillDateRegister(c.comparedate1, 2);
    fillDateRegister(c.comparedate2, 3);
    // The tuples compare year first, then month, then day, so 31/01/2024 comes before 01/02/2024
    // although its day is higher. `earlier` is "Y" when the second date lies before the first;
    // equal dates give "N", and a date that couldn't be split counts as zeros and sorts before any
    // real one.
    const auto first = std::make_tuple(c.year2, c.month2, c.day2);
    const auto second = std::make_tuple(c.year3, c.month3, c.day3);
    c.earlier = second < first ? QStringLiteral("Y") : QStringLiteral("N");
}

void a32cfdates()
{
    Context& c = ctx();
    // `earlier` becomes "Y" when the pay date lies before the last end day. The comparison dates
    // left by a005checkdates are overwritten.
    c.comparedate1 = c.p7lastendday;
    c.comparedate2 = c.c2paydate;
    a31comparedates();
}

int b67monthnumber()
{
    const int m = splitDateParts(ctx().startpaydate).month;
    // A start date without a usable month counts as January, so callers get a number from 1 to 12.
    return (m <= 0 || m > 12) ? 1 : m;
}

int b181whichmonth(const QString& longMonthName)
{
    // The name table is filled first, so the search doesn't depend on an earlier call. The match
    // is exact, capitals included.
    b62months();
    for (int m = 1; m <= 12; ++m)
        if (ctx().longmonths[size_t(m)] == longMonthName)
            return m;
    // An unknown name gives 12 as well, so the result alone doesn't tell it from "December".
    return 12;
}

void b62months()
{
    static const char* shortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* longNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
    Context& c = ctx();
    // The context arrays are indexed by month number and entry 0 isn't touched, while the name
    // lists start at 0, hence m - 1.
    for (int m = 1; m <= 12; ++m) {
        c.shortmonths[size_t(m)] = QString::fromLatin1(shortNames[m - 1]);
        c.longmonths[size_t(m)] = QString::fromLatin1(longNames[m - 1]);
    }
}

void b62endmonth()
{
    // Days from the start of a 365-day year to each month's end: 31 for January, then 31 + 28 = 59
    // for February. Leap years aren't taken into account.
    static const int ends[] = {31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (int m = 1; m <= 12; ++m)
        ctx().endmonth[size_t(m)] = ends[m - 1];
}

void b66usebase()
{
    Context& c = ctx();
    const QString& l = c.currletter;
    auto set = [&c](const char* name, const char* code) {
        c.basecurrname = QString::fromUtf8(name);
        c.basecurrcode = QString::fromUtf8(code);
    };
    // The order of the tests matters. Country "Bot" wins over any currency letter, and the "N"
    // cases run from the narrow to the general: country first, then p7flag122, then plain "US$".
    // Moving the general "N" test up would hide those after it.
    if (c.c2country == QLatin1String("Bot"))
        set("Pula", "Pul");
    else if (l == QLatin1String("N") && c.c2country == QLatin1String("Zam"))
        set("Kwacha", "KWA");
    else if (l == QLatin1String("N") && c.c2country == QLatin1String("Ken"))
        set("Kenya Sh", "KSh");
    else if (l == QLatin1String("N") && c.p7flag122 == QLatin1String("N"))
        set("ZWG", "ZWG");
    else if (l == QLatin1String("N"))
        set("US$", "US$");
    else if (l == QLatin1String("E"))
        set("Euros", "Eur");
    else if (l == QLatin1String("R"))
        set("Rand", "ZAR");
    else if (l == QLatin1String("B"))
        set("Pula", "BWP");
    else if (l == QLatin1String("P"))
        set("Pounds", "GBP");
    else if (l == QLatin1String("U"))
        set("US$", "USD");
    else
        set("RTGS", "ZWG");
    // Any time code but "H" is captioned as a daily rate, shifts included.
    c.ratecaption = c.c2timehd == QLatin1String("H") ? QStringLiteral("Rate/Hr") : QStringLiteral("Daily Rate");
}

} // namespace qv
