#pragma once
// The ZIMRA return of the YTD Standard Deductions screen (report 68), "Summarised US$ Payroll
// using both Currencies": a spreadsheet only, one line per employee the ZIMRA walk wrote into the
// work table (QVASTD A7AMT1 .. A7AMT22: the allowances of the range by kind, the US$ allowances of
// a two-currency company, the tax credits, half the medical aid and half the medical expenses),
// and the totals line.
#include <QString>
#include <QStringList>

namespace qv {

// The nine amount captions (Gross .. Benefits), "US$ " before each when `periodmode` is "A".
QStringList ytdZimraAmountCaptions(const QString& periodmode);
// "ZWG Tax Credits" when `periodmode` is "N", else "US$ Tax Credits".
QString ytdZimraCreditCaption(const QString& periodmode);

// Writes the spreadsheet (ctx().printmode becomes "E"). True when it went out.
bool printytdzimrasummary();

} // namespace qv
