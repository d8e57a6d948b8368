#pragma once
// Events sent straight to a widget, as a screen test drives it by name: the focus arriving and
// leaving (the screens' entry and leave steps) and a key pressed in it; a child found by its name.
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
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

// The child `name` of a screen, of class W; a missing one fails the test (and gives nullptr).
template <class W>
W* childNamed(QWidget* parent, const char* name)
{
    W* found = parent->findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

} // namespace qvtest
