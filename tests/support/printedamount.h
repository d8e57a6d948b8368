#pragma once
// An amount as the program's reports, payslips and screens print it: thousands marked by commas,
// two decimals.
#include <QLocale>
#include <QString>

namespace qvtest {

inline QString printedAmount(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

} // namespace qvtest
