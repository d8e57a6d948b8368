#pragma once
// The two companies of the code tests' databases: ABC, whose codes are worked on, and AAA, whose
// rows must be left as they were.
#include <QString>

namespace codetest {

inline const QString ABC = QStringLiteral("ABC");
inline const QString OTHER = QStringLiteral("AAA");

} // namespace codetest
