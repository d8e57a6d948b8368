// Decision rules of the release stamps (no database, no context).
#include "common/release.h"

#include "platform/settings.h"

namespace qv {

namespace {
// position must be 1 or more, as only the upper end is checked.
QChar at(const QString& s, int position)   // 1-based; a blank past the end
{
    return position <= s.size() ? s.at(position - 1) : QLatin1Char(' ');
}
bool inRange(QChar c, char lo, char hi) { return c >= QLatin1Char(lo) && c <= QLatin1Char(hi); }
} // namespace

QString releaseOf(const QString& fileVersion) { return fileVersion.left(9); }

bool isNewPayeRule(const QString& stamp)
{
    if (stamp.isEmpty())
        return false;
    const QChar c1 = at(stamp, 1), c3 = at(stamp, 3), c5 = at(stamp, 5), c7 = at(stamp, 7), c8 = at(stamp, 8);
    if (c1 != QLatin1Char('7') || c3 != QLatin1Char('9'))
        return false;
    if (inRange(c5, '1', '8'))
        return true;
    if (c5 == QLatin1Char('9') && inRange(c7, '2', '9'))
        return true;
    return c5 == QLatin1Char('9') && c7 == QLatin1Char('1') && (c8 == QLatin1Char(' ') || inRange(c8, '0', '2'));
}

bool isOldRelease(const QString& stamp)
{
    const QChar c5 = at(stamp, 5), c7 = at(stamp, 7);
    return c5 == QLatin1Char('1') && (c7 == QLatin1Char('1') || c7 == QLatin1Char('2'));
}

// Blanks around a code and letter case are ignored on both sides; a blank comp matches nothing.
bool isPreZigCompany(const QString& comp)
{
    const QStringList codes = setting(QStringLiteral("Clients/PreZigCompanies")).toString().split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& c : codes)
        if (!comp.trimmed().isEmpty() && c.trimmed().compare(comp.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace qv
