/*
 * Connects widget events to handler functions through two watcher objects, one for combo boxes and
 * one for line edits, each an event filter owned by its control. On focus-in the enter handler
 * runs and the resulting entrytext in the shared context is stored on the widget; before a change,
 * double-click or exit handler runs, it is copied back. Flags in each watcher stop a handler from
 * setting itself off again and keep one visit from being handled twice.
 */
#include "screens/common/controlwiring.h"

#include "common/context.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace qv {

namespace {

// Key of a dynamic property on the widget, so the text of entry lives and dies with the control
// and needs no separate table.
const char* const kEntryText = "qvEntryText";

// Before a shared handler runs: entrytext := the control's own text of entry (when it has one).
void restoreEntryText(const QWidget* control)
{
    if (hasEntryText(control)) ctx().entrytext = entryTextOf(control);
}

// Treats the box and its line edit as one control. The after step follows change and double-click
// handlers, but not enter or exit.
class ComboWatcher : public QObject {
public:
    ComboWatcher(QComboBox* box, ComboHandlers handlers) : QObject(box), box_(box), h_(std::move(handlers))
    {
        box->installEventFilter(this);
        // In an editable box, mouse events land on the line edit, a separate child widget, so it
        // needs the filter too. It is looked up once here, so make the box editable before wiring
        // it.
        if (QLineEdit* edit = box->lineEdit()) edit->installEventFilter(this);
        if (h_.everyText) {
            // This signal also fires when code sets the text, which is why changed() checks busy_
            // and active.
            connect(box, &QComboBox::currentTextChanged, this, [this] { changed(); });
        } else {
            connect(box, &QComboBox::textActivated, this, [this] { changed(); });
            if (QLineEdit* edit = box->lineEdit()) connect(edit, &QLineEdit::editingFinished, this, [this] { changed(); });
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::FocusIn:
            // Moving between the box and its own line edit is no entry.
            if (!inside_ && h_.enter) {
                inside_ = true;
                ComboBoxField f(box_);
                h_.enter(f);
                // Stored after the handler, because the handler may itself set entrytext.
                keepEntryText(box_, ctx().entrytext);
            }
            inside_ = true;
            break;
        case QEvent::FocusOut:
            // Focus that only moved between the box and its line edit has not left the control, so
            // the visit goes on.
            if (box_->hasFocus() || (box_->lineEdit() && box_->lineEdit()->hasFocus())) break;
            inside_ = false;
            if (h_.exit) {
                restoreEntryText(box_);
                ComboBoxField f(box_);
                h_.exit(f);
            }
            break;
        case QEvent::MouseButtonDblClick:
            if (h_.dblclick) {
                run(h_.dblclick);
                // Consuming the event keeps Qt's own double-click action, such as selecting a
                // word, from following the handler.
                return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, ev);
    }

private:
    void changed()
    {
        // When a handler sets the text, the signal arrives while run() is still on the stack;
        // busy_ drops it there, which prevents recursion.
        if (!h_.change || busy_ || (h_.active && !h_.active())) return;
        run(h_.change);
    }
    void run(const ComboHandlers::Handler& handler)
    {
        busy_ = true;
        restoreEntryText(box_);
        ComboBoxField f(box_);
        handler(f);
        busy_ = false;
        // busy_ is already false here, so with everyText a text that the after step sets in the
        // box counts as a new change.
        if (h_.after) h_.after();
    }

    QComboBox* box_;
    ComboHandlers h_;
    bool busy_ = false;
    // True from the first focus-in until the focus leaves both box and line edit, so enter runs
    // once a visit.
    bool inside_ = false;
};

// Several signals can report one leave. Enter emits editingFinished and runs the exit handler;
// tabbing away then brings a FocusOut and possibly another editingFinished, which handled_ turns
// away.
class EditWatcher : public QObject {
public:
    EditWatcher(QLineEdit* edit, EditHandlers handlers) : QObject(edit), edit_(edit), h_(std::move(handlers))
    {
        edit->installEventFilter(this);
        // Enter / Return, or a leave the edit reports itself.
        connect(edit, &QLineEdit::editingFinished, this, [this] { leave(); });
        // A new text is a new leave to handle.
        connect(edit, &QLineEdit::textChanged, this, [this] { handled_ = false; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() == QEvent::FocusIn) {
            handled_ = false;
            if (h_.enter && active()) {
                LineEditField f(edit_);
                h_.enter(f);
                keepEntryText(edit_, ctx().entrytext);
            }
        } else if (ev->type() == QEvent::FocusOut) {
            leave();
        }
        return QObject::eventFilter(watched, ev);
    }

private:
    bool active() const { return !h_.active || h_.active(); }
    // Once for each leave: losing the focus after Enter, or the edit reporting the leave it has
    // just been handled for, runs nothing again while the text stays as the handler left it.
    void leave()
    {
        // Without an exit handler the after step does not run either.
        if (busy_ || handled_ || !h_.exit || !active()) return;
        busy_ = true;
        restoreEntryText(edit_);
        LineEditField f(edit_);
        h_.exit(f);
        busy_ = false;
        // Must come after the handler: a text set by the handler fires textChanged, which clears
        // handled_, and the same leave would run again.
        handled_ = true;
        if (h_.after) h_.after();
    }

    QLineEdit* edit_;
    EditHandlers h_;
    bool busy_ = false;
    bool handled_ = false;
};

} // namespace

void wireCombo(QComboBox* box, ComboHandlers handlers)
{
    // The box is the watcher's parent and deletes it. Wiring a box twice adds a second watcher,
    // and both would run their handlers.
    if (box) new ComboWatcher(box, std::move(handlers));
}

void wireEdit(QLineEdit* edit, EditHandlers handlers)
{
    if (edit) new EditWatcher(edit, std::move(handlers));
}

void keepEntryText(QWidget* control, const QString& text)
{
    if (control) control->setProperty(kEntryText, text);
}

namespace {
QString textNow(const QWidget* control)
{
    // Widgets other than combo boxes and line edits give an empty text.
    if (auto* box = qobject_cast<const QComboBox*>(control)) return box->currentText();
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) return edit->text();
    return QString();
}
} // namespace

void keepEntryText(QWidget* control) { keepEntryText(control, textNow(control)); }

// A control with no stored text of entry is compared with an empty text, so any text in it counts
// as different.
bool differsFromEntry(const QWidget* control) { return textNow(control) != entryTextOf(control); }

// Validity, not emptiness, is tested: a stored empty text still counts as a text of entry.
bool hasEntryText(const QWidget* control) { return control && control->property(kEntryText).isValid(); }

QString entryTextOf(const QWidget* control) { return control ? control->property(kEntryText).toString() : QString(); }

} // namespace qv
