#pragma once
// The company codes, pay point and employee numbers that several employee tests use, as stored:
// pay points and employee numbers right-justified in their columns.
#include <QString>

namespace emptest {

inline const QString kAbc = QStringLiteral("ABC");
inline const QString kXyz = QStringLiteral("XYZ");
inline const QString kPpt = QStringLiteral("  1");
inline const QString kEmp = QStringLiteral("    1");

// An employee number as stored: right-justified in five places.
inline QString num(int n) { return QStringLiteral("%1").arg(n, 5); }

} // namespace emptest
