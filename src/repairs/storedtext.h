#pragma once
// The text of a stored CHAR key as the repairs compare it.
#include <QString>
#include <QVariant>

namespace qv::repairtext {

// A CHAR key as stored: the blanks in front kept, the server's padding after it dropped.
inline QString stored(const QVariant& v)
{
    QString s = v.toString();
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

} // namespace qv::repairtext
