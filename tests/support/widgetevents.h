#pragma once
// Events sent straight to a widget, as a screen test drives it by name: the focus arriving and
// leaving (the screens' entry and leave steps) and a key pressed in it; a child found by its name.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

namespace qvtest {

inline void focusIn(QWidget* w)
{
    QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
inline void focusOut(QWidget* w)
{
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}
// A key pressed in the widget; `text` is what the key types (for the key filters that read it).
inline void press(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

// A key pressed in the widget that has the screen's focus (the screen itself when none has it),
// and the events it posts handled.
inline void pressInFocus(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &e);
    QApplication::processEvents();
}
// The left mouse button pressed on the widget, and the events it posts handled.
inline void leftPress(QWidget* w)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
    QApplication::processEvents();
}

// The child `name` of a screen, of class W; a missing one fails the test (and gives nullptr).
template <class W>
W* childNamed(QWidget* parent, const char* name)
{
    W* found = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace qvtest
