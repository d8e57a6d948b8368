/*
 * Plain value rules for period and range choices, with no state kept here; pickRangeEnd alone
 * changes anything, writing to the caller's strings through the references its two ends hold.
 */
#include "reports/engine/rangerules.h"

#include "common/calendar.h"

#include <algorithm>

namespace qv {

namespace {
constexpr int kFirstYear = 2010;
}

QStringList periodYearList(int c2taxyear, int currentyear)
{
    const int newest = std::max((c2taxyear > 0 ? c2taxyear : currentyear) + 1, kFirstYear);
    QStringList years;
    for (int y = newest; y >= kFirstYear; --y)
        years << QString::number(y);
    return years;
}

QString chosenYear(const QString& text, const QStringList& years)
{
    if (years.contains(text))
        return text;
    return yearTextChecked(text);
}

QString yearOneBack(const QString& text, const QStringList& years)
{
    if (years.contains(text))
        return QString::number(text.toInt() - 1);
    return yearTextBack(text);
}

int compareRangeCodes(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const qlonglong na = a.trimmed().toLongLong(&okA);
    const qlonglong nb = b.trimmed().toLongLong(&okB);
    // As numbers, 9 comes before 10 and 007 equals 7; as texts neither would hold.
    if (okA && okB)
        return na < nb ? -1 : (na > nb ? 1 : 0);
    return QString::compare(a.trimmed(), b.trimmed());
}

void pickRangeEnd(RangeEnd picked, RangeEnd other, bool pickedFrom, const QString& code, const QString& text)
{
    picked.code = code;
    picked.text = text;
    // Both calls compare the last end with the first, so a negative result means a backwards
    // range: picking 30 as the first end of 10 to 20 gives 30 to 30.
    const int order = pickedFrom ? compareRangeCodes(other.code, picked.code) : compareRangeCodes(picked.code, other.code);
    if (order < 0) {
        other.code = picked.code;
        other.text = picked.text;
    }
}

} // namespace qv

