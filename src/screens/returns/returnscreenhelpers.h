#pragma once
// Small helpers that several return screens share, one definition for all of them (a screen names
// the ones it uses: `using retscr::db;` in its file-local namespace); the boxes and buttons of
// returnscreenparts.h beside them.
#include "db/qvdtmscr.h"

#include <QString>
#include <QVariant>
#include <QWidget>

namespace qv::retscr {

inline Database& db() { return dm().ibquorin; }

// A column's text without the blanks the database pads it with.
inline QString trimmedText(const QVariant& v)
{
    QString t = v.toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace qv::retscr
