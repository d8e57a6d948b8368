#pragma once
// Small helpers that several return screens share, one definition for all of them (a screen names
// the ones it uses: `using retscr::db;` in its file-local namespace); the boxes and buttons of
// returnscreenparts.h beside them.
#include "db/qvdtmscr.h"

#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace qv::retscr {

inline Database& db() { return dm().ibquorin; }

// A button named `name` with `hint` as its tooltip, not pressed by Enter in a field.
inline QPushButton* hintedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// A column's text without the blanks the database pads it with.
inline QString trimmedText(const QVariant& v)
{
    QString t = v.toString();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace qv::retscr
