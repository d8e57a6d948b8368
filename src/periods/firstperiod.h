#pragma once
// The first pay period of a tax year in the pay calendar (QVCODATES): its pay date, the last day
// of the period, the month-end mark, the month, and the end of the period before it. The rules
// are plain functions (no database); writeFirstPeriod stores the row for the current company.
#include <QDate>
#include <QString>

namespace qv {

// The pay date the calendar gives period 1 of a year that has no row yet: 27/01 for monthly pay,
// 07/01 for weekly pay and 14/01 for every other frequency.
QDate firstPeriodPayDate(int taxYear, const QString& c2paid);

// The last day of a period paid on `payDate`: for monthly pay the last day of the pay date's month
// (February 29 days in a leap year), for every other frequency the pay date itself.
QDate periodEndDay(const QString& c2paid, const QDate& payDate);

// The end of the period before a first period paid on `payDate`: for monthly pay the last day of
// the month before (31/12 of the year before for January), for weekly pay the pay date less 7 days,
// for every other frequency less 14 days.
QDate endOfPeriodBefore(const QString& c2paid, const QDate& payDate);

// Everything of a first period that depends only on the frequency and the pay date.
struct FirstPeriod {
    QDate payDay, endDay, lastEndDay;
    QString monthEnd;   // C3MONTHEND: "Y" for monthly pay, else "N" (no week of the month chosen)
    QString mdesc;      // C3MDESC: "Yes" / "No"
    int month = 0;      // C3MONTH: the month of the end day
};
// `payDate` invalid or outside the tax year: the calendar's own period-1 pay date is used.
FirstPeriod firstPeriodOf(int taxYear, const QString& c2paid, const QDate& payDate);

// The values of the row besides the dates.
struct FirstPeriodRow {
    QString comp;
    int taxYear = 0;
    FirstPeriod period;
    int pdaysLeft = 0;             // C3PDAYSLEFT
    double crossRate = 1;          // C3CROSSRATE (Start of Pay sets the interbank rate)
    double zigRate = 2498.7242;    // C3ZIGRATE
    QString currencyMode;          // C3USENOSTRA: the company's currency mode
    // C3CURRENCY: the second currency of the period. A new company pays in its own currency until
    // the clerk chooses another mode, so the first period carries the local letter, as a start
    // writes it for a period whose currency was left empty.
    QString currency = QStringLiteral("Y");
};

// Writes (or rewrites) period 1 of the tax year for the company through the data module's
// calendar component: pay day, end day, month, semester "1", month-end mark, pays left, rates,
// the currency letter, final FDS and last pay run "N". Throws qv::DbError when the row cannot be written.
void writeFirstPeriod(const FirstPeriodRow& row);

// "dd/mm/yyyy", the form the calendar and the company record keep dates in.
QString calendarDate(const QDate& d);

} // namespace qv
