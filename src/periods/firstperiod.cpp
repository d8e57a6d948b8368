// The first pay period of a tax year.
#include "periods/firstperiod.h"

#include "db/qvdtmscr.h"

#include <algorithm>

namespace qv {

namespace {

// Padding and letter case are ignored, so " m " counts as monthly. A code that is neither M nor W,
// an empty one included, takes the 14-day branches below.
bool monthly(const QString& c2paid) { return c2paid.trimmed().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0; }
bool weekly(const QString& c2paid) { return c2paid.trimmed().compare(QLatin1String("W"), Qt::CaseInsensitive) == 0; }

// Days in a month as the calendar counts them: February 29 in a leap year, else 28.
int calendarDaysInMonth(int year, int month)
{
    switch (month) {
    case 2: return QDate::isLeapYear(year) ? 29 : 28;
    case 4: case 6: case 9: case 11: return 30;
    default: return 31;
    }
}

} // namespace

QString calendarDate(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QDate firstPeriodPayDate(int taxYear, const QString& c2paid)
{
    if (monthly(c2paid))
        return QDate(taxYear, 1, 27);
    if (weekly(c2paid))
        return QDate(taxYear, 1, 7);
    return QDate(taxYear, 1, 14);
}

QDate periodEndDay(const QString& c2paid, const QDate& payDate)
{
    if (!payDate.isValid())
        return QDate();
    if (!monthly(c2paid))
        return payDate;
    return QDate(payDate.year(), payDate.month(), calendarDaysInMonth(payDate.year(), payDate.month()));
}

QDate endOfPeriodBefore(const QString& c2paid, const QDate& payDate)
{
    if (!payDate.isValid())
        return QDate();
    if (monthly(c2paid)) {
        // Stepping back one day from the 1st avoids needing the previous month's length and
        // crosses the year by itself: 27/01/2025 gives 01/01/2025, then 31/12/2024.
        const QDate first(payDate.year(), payDate.month(), 1);
        const QDate prev = first.addDays(-1);
        return QDate(prev.year(), prev.month(), std::min(prev.day(), calendarDaysInMonth(prev.year(), prev.month())));
    }
    // With the default pay dates both steps land on 31 December: 07/01 less 7 days, 14/01 less 14.
    return payDate.addDays(weekly(c2paid) ? -7 : -14);
}

FirstPeriod firstPeriodOf(int taxYear, const QString& c2paid, const QDate& payDate)
{
    FirstPeriod p;
    // Settled first, because the end days and the month below derive from it. For tax year 2025 a
    // pay date of 03/01/2026 is dropped and the default used.
    p.payDay = payDate.isValid() && payDate.year() == taxYear ? payDate : firstPeriodPayDate(taxYear, c2paid);
    p.endDay = periodEndDay(c2paid, p.payDay);
    p.lastEndDay = endOfPeriodBefore(c2paid, p.payDay);
    p.monthEnd = monthly(c2paid) ? QStringLiteral("Y") : QStringLiteral("N");
    p.mdesc = monthly(c2paid) ? QStringLiteral("Yes") : QStringLiteral("No");
    p.month = p.endDay.month();
    return p;
}

void writeFirstPeriod(const FirstPeriodRow& row)
{
    Table& t = dm().qvcodatestbl.ensureOpen();
    // A filter could hide an existing period 1 row, and the locate would then miss it and lead to
    // an insert. The filter is not put back afterwards.
    if (t.filtered())
        t.setFiltered(false);
    // The key is company, year and period, so a second call for the same year overwrites the row
    // found here.
    if (t.locate(QStringLiteral("C3COMP;C3YEAR;C3PERIOD"), {row.comp, row.taxYear, 1}))
        t.edit();
    else
        t.insert();
    t.field("c3comp").setString(row.comp);
    t.field("c3year").setInteger(row.taxYear);
    t.field("c3period").setInteger(1);
    t.field("c3payday").setString(calendarDate(row.period.payDay));
    t.field("c3endday").setString(calendarDate(row.period.endDay));
    t.field("c3month").setInteger(row.period.month);
    t.field("c3sem").setString(QStringLiteral("1"));
    t.field("c3monthend").setString(row.period.monthEnd);
    t.field("c3mdesc").setString(row.period.mdesc);
    t.field("c3pdaysleft").setInteger(row.pdaysLeft);
    t.field("c3crossrate").setFloat(row.crossRate);
    t.field("c3zigrate").setFloat(row.zigRate);
    t.field("c3currency").setString(row.currency.isEmpty() ? QStringLiteral("Y") : row.currency);
    t.field("c3finalfds").setString(QStringLiteral("N"));
    t.field("c3lastpayrun").setString(QStringLiteral("N"));
    // An empty mode leaves the field untouched, so a row being rewritten keeps the mode it already
    // had.
    if (!row.currencyMode.isEmpty())
        t.field("c3usenostra").setString(row.currencyMode);
    t.post();
}

} // namespace qv
