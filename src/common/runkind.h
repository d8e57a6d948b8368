#pragma once
// The kind of pay run the company switch C2F6 marks for the period.
#include <QString>

namespace qv {

// "N" or an empty switch (any spaces around it ignored) is an ordinary pay run; any other value is
// a separate allowance run, which pays one allowance code and nothing else.
bool isOrdinaryRun(const QString& c2f6);
inline bool isSeparateAllowanceRun(const QString& c2f6) { return !isOrdinaryRun(c2f6); }
// The run of the current company context.
bool ordinaryRunNow();

// The allowance code a separate allowance run pays: 0 in an ordinary run, 4 for "Y" (and for a
// value that is not a number), n + 70 for a number n ("3" pays code 73).
int separateAllowanceCode(const QString& c2f6);

} // namespace qv
