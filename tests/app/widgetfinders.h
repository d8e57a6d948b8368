#pragma once
// The widgets of a screen found by name, and a click on one, as the program's tests drive them.
#include <QApplication>
#include <QLatin1String>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace apptest {

// True when `w` is the widget named `name`.
inline bool is(QWidget* w, const QString& name) { return w && w->objectName() == name; }

// The child of `s` named `name`; a failure of the test when there is none.
template <class W>
W* child(QWidget* s, const char* name)
{
    W* w = s->findChild<W*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The left button pressed on the widget.
inline void click(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace apptest
