#pragma once
// Small helpers that several payroll screens share, one definition for all of them (a screen names
// the ones it uses: `using payscr::is;` in its file-local namespace).
#include <QString>

namespace qv::payscr {

// The masks of the amounts shown: money with its cents, whole numbers.
inline const QString kMoneyMask = QStringLiteral("##,###,###,##0.00");
inline const QString kWholeMask = QStringLiteral("##,###,###,##0");

// A stored one-letter flag compared with its letter.
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

} // namespace qv::payscr
