#pragma once
// The dates of the pension fund files.
#include <QString>
#include <QStringList>

namespace qv::funds {

// "d/m/yy" or "dd/mm/yyyy" as ddmmyyyy (a two-digit year 19xx from 20 up, else 20xx); "00000000"
// for an empty date.
inline QString eightDigits(const QString& date)
{
    const QStringList p = date.trimmed().split(QLatin1Char('/'));
    if (p.size() != 3 || p[2].isEmpty()) return QStringLiteral("00000000");
    QString year = p[2].trimmed();
    if (year.size() == 2) year = (year.toInt() >= 20 ? QStringLiteral("19") : QStringLiteral("20")) + year;
    return p[0].trimmed().rightJustified(2, QLatin1Char('0')) + p[1].trimmed().rightJustified(2, QLatin1Char('0')) + year;
}

} // namespace qv::funds
