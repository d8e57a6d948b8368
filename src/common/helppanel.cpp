/*
 * Builds the panel's display lines, numbering only headings that hold text: with headings at
 * positions 0 and 2 they read "1." and "2.".
 */
#include "common/helppanel.h"

namespace qv {

QStringList HelpPanel::text() const
{
    QStringList out{title};
    int heading = 0;
    for (int p = 0; p < positions && p < int(headings.size()); ++p) {
        if (!headings[size_t(p)].isEmpty()) out << QString::number(++heading) + QStringLiteral(". ") + headings[size_t(p)];
        if (!lines[size_t(p)].isEmpty()) out << QStringLiteral("     ") + lines[size_t(p)];
    }
    return out;
}

} // namespace qv
