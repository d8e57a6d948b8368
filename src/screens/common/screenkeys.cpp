/*
 * Turns key presses in a screen into screen actions, through one event filter set on the screen
 * and the widgets inside it. A press goes from eventFilter through screenKeyOf to handle, which
 * runs the action stored by on or, for leaving and moving to the next field, falls back to a
 * built-in one. A result of true consumes the press; false lets the widget have it as usual.
 */
#include "screens/common/screenkeys.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace qv {

std::optional<ScreenKey> screenKeyOf(int key)
{
    switch (key) {
    case Qt::Key_Escape: return ScreenKey::Leave;
    case Qt::Key_Return:
    case Qt::Key_Enter: return ScreenKey::NextField;
    case Qt::Key_F1: return ScreenKey::Options;
    case Qt::Key_F5: return ScreenKey::Preview;
    case Qt::Key_F8: return ScreenKey::Spreadsheet;
    case Qt::Key_F9: return ScreenKey::Save;
    case Qt::Key_F10: return ScreenKey::Pdf;
    case Qt::Key_F3: return ScreenKey::Next;
    case Qt::Key_F4: return ScreenKey::Prior;
    case Qt::Key_F6: return ScreenKey::Delete;
    default: return std::nullopt;
    }
}

ScreenKeys::ScreenKeys(QWidget* screen) : QObject(screen), screen_(screen)
{
    if (screen) watch(screen);
}

void ScreenKeys::on(ScreenKey key, std::function<void()> action) { actions_[key] = std::move(action); }

void ScreenKeys::watch(QObject* object)
{
    // Qt holds a given filter once per object, so watching a widget again does not handle its keys
    // twice.
    object->installEventFilter(this);
    for (QObject* child : object->children())
        if (child->isWidgetType()) watch(child);
}

void ScreenKeys::nextField(QWidget* from)
{
    if (!screen_) return;
    QWidget* start = from ? from : screen_.data();
    QWidget* w = start->nextInFocusChain();
    // Stops after one round of the focus chain, so the focus stays put when no other field
    // qualifies.
    while (w && w != start) {
        if (screen_->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(screen_) && (w->focusPolicy() & Qt::TabFocus) &&
            !w->focusProxy()) {
            // The Tab reason makes a line edit select its text, as tabbing into it does.
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        w = w->nextInFocusChain();
    }
}

bool ScreenKeys::handle(ScreenKey key, QWidget* from)
{
    auto it = actions_.find(key);
    // An empty function stored under a key counts as no action.
    const bool hasAction = it != actions_.end() && it->second;
    switch (key) {
    case ScreenKey::Leave:
        if (hasAction) {
            it->second();
        } else if (auto* dialog = qobject_cast<QDialog*>(screen_.data())) {
            dialog->reject();
        } else if (screen_) {
            screen_->close();
        }
        return true;
    case ScreenKey::NextField:
        if (hasAction) {
            it->second();
            return true;
        }
        // Enter on a button presses it; in a text box of several lines it starts a new line.
        if (auto* button = qobject_cast<QAbstractButton*>(from)) {
            button->click();
            return true;
        }
        if (qobject_cast<QTextEdit*>(from) || qobject_cast<QPlainTextEdit*>(from)) return false;
        nextField(from);
        return true;
    default:
        if (!hasAction) return false;
        it->second();
        return true;
    }
}

bool ScreenKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        // Widgets added after the constructor ran are picked up here, together with their own
        // children.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child && child->isWidgetType()) watch(child);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift is not tested, so Shift+Enter still counts as Enter; Ctrl and Alt combinations stay
    // with the widget.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    const std::optional<ScreenKey> meaning = screenKeyOf(key->key());
    if (!meaning) return false;
    // A key is handled once, by the widget that has it (the events that travel on to the parent
    // widgets are not seen again).
    QWidget* from = qobject_cast<QWidget*>(watched);
    if (!from || !screen_) return false;
    // The drop-down list of a combo box is a window of its own: its keys are its own.
    if (from->window() != screen_->window()) return false;
    // The press has come up from a focused child that left it unhandled; taking it here would, for
    // Enter, move on from the parent instead of that child.
    if (QWidget* focused = from->window() ? from->window()->focusWidget() : nullptr; focused && focused != from &&
                                                                                      from->isAncestorOf(focused))
        return false;
    return handle(*meaning, from);
}

} // namespace qv
