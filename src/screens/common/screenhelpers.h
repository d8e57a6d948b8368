#pragma once
// Small widget helpers that the screens of several areas share, one definition for all of them (a
// screen names the ones it uses: `using screenhelpers::setBase;` in its file-local namespace).
#include <QColor>
#include <QPalette>
#include <QWidget>

namespace qv::screenhelpers {

// Colours the background of a field's text (its palette's Base role).
inline void setBase(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

} // namespace qv::screenhelpers
