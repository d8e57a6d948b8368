#pragma once
// Employee numbers of the report tests' companies as stored: right-justified in five places.
#include <QString>

namespace reporttest {

inline const QString E1 = QStringLiteral("    1");
inline const QString E2 = QStringLiteral("    2");
inline const QString E3 = QStringLiteral("    3");

} // namespace reporttest
