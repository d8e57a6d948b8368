#pragma once
// Amounts as the report tests expect to see them printed.
#include "reports/payslips/payslipforms.h"

#include <QLatin1Char>
#include <QString>
#include <cmath>

namespace reporttest {

// A report's money mask: thousands separated by commas, two decimals, a leading minus.
inline QString money(double v)
{
    const long long cents = std::llround(std::fabs(v) * 100);
    QString whole = QString::number(cents / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return (v < 0 && cents ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

// An amount in a spreadsheet cell: two decimals, no separators.
inline QString sheetMoney(double v) { return QString::number(v, 'f', 2); }

// An amount as the payslips print it.
inline QString two(double v) { return qv::payslipAmountText(v); }

} // namespace reporttest
