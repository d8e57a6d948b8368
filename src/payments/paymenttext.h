#pragma once
// Small text helpers the payment sources share: the flag test, an account or sort code without its
// blanks and an amount in cents as the transfer files write it. A source names the ones it uses
// (`using paymenttext::money;` in its file-local namespace).
#include <QString>

namespace qv::paymenttext {

// The flag holds exactly the letter (no trimming).
inline bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

inline QString noBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

// "-1234.05" of -123405 cents.
inline QString money(long long cents)
{
    const long long a = cents < 0 ? -cents : cents;
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.') +
           QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

} // namespace qv::paymenttext
