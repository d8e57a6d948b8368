#pragma once
// The small readings of stored texts the returns share: a one-letter flag compared with its
// letter, a stored "dd/mm/yyyy" date as a date.
#include <QDate>
#include <QString>

namespace qv::returns {

inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

inline QDate dmy(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace qv::returns
