/*
 * Sorts the run switch into ordinary or separate allowance; case matters, so "n" is a separate run
 * and pays code 4.
 */
#include "common/runkind.h"

#include "common/context.h"

namespace qv {

bool isOrdinaryRun(const QString& c2f6)
{
    const QStringView s = QStringView(c2f6).trimmed();
    return s.isEmpty() || s == QLatin1String("N");
}

bool ordinaryRunNow() { return isOrdinaryRun(ctx().c2f6); }

int separateAllowanceCode(const QString& c2f6)
{
    if (isOrdinaryRun(c2f6))
        return 0;
    bool ok = false;
    const int n = c2f6.trimmed().toInt(&ok);
    return ok ? n + 70 : 4;
}

} // namespace qv
