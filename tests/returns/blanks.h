#pragma once
// Runs of blanks in the fixed-width records that the return tests expect.
#include <QByteArray>

namespace returntest {

inline QByteArray b(int n) { return QByteArray(n, ' '); }

} // namespace returntest
