#pragma once
// Small helpers several input sources share: the database, flag tests, roundings, stored keys and
// the row height and money mask of the printed layouts.
#include "common/amounts.h"
#include "db/database.h"
#include "db/qvdtmscr.h"

#include <QString>
#include <QVariant>

namespace qv::inputhelpers {

inline Database& db() { return dm().ibquorin; }

// A stored one-letter flag compared with its letter.
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

// An amount rounded to the cent (b10cents).
inline double cents(long double v) { return double(b10cents(v)); }

// A quantity rounded to three decimals (b11threedec).
inline double three(double v) { return double(b11threedec(v)); }

// A fixed-width key keeps its leading blanks and loses the blanks the driver pads it with.
inline QString keyText(const QVariant& v)
{
    QString k = v.toString();
    while (k.endsWith(QLatin1Char(' '))) k.chop(1);
    return k;
}

// The quantity column of a stores slot.
inline QString qtyColumn(int slot) { return QStringLiteral("S3QTY") + QString::number(slot); }

// The height of a printed line and the mask of a printed amount.
inline constexpr double kRow = 11;
inline const QString kMoney = QStringLiteral("##,###,###,##0.00");

} // namespace qv::inputhelpers
