#pragma once
// A combo box wired to the shared control handlers (controlhandlers.h): its focus-in calls the
// enter handler, its focus-out the exit handler, a changed text the change handler and a
// double-click the double-click handler, each with the box as the Sender. The screen's own work
// (a switch taken from the box, say) follows in `after`, once the shared handler has run. A change
// that a handler makes to the box's text is not taken as a new change. The box's line edit stands
// for the box.
//
// Each wired control keeps its own text of entry: the text it held when it got the focus, or the
// text the screen last showed in it (keepEntryText). The shared handlers compare against
// entrytext, so before any of them runs, entrytext is set back to the control's own text of entry:
// a message box, or a second control entered on the way, does not spoil the comparison.
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace qv {

class TextField;

struct ComboHandlers {
    using Handler = std::function<void(TextField&)>;
    Handler enter = nullptr;      // e.g. n09entercmb
    Handler exit = nullptr;       // e.g. n22cmbbackchg, n19backcolour
    Handler change = nullptr;     // e.g. n01chgyes, n02chgno, n26chggen
    Handler dblclick = nullptr;   // e.g. n04dblyes, n24dblgen
    // The screen's own step after the change or the double-click handler.
    std::function<void()> after;
    // While this answers false (the screen is loading its fields), a change is left alone.
    std::function<bool()> active;
    // A change is taken at every new text (true), or only when a text is chosen from the list or
    // typed and confirmed by leaving the box's line edit or pressing Enter (false).
    bool everyText = true;
};

// Wires the box for the life of the box (the watcher is the box's child).
void wireCombo(QComboBox* box, ComboHandlers handlers);

// An edit wired to the shared handlers: its focus-in calls the enter handler, and leaving it
// (losing the focus, or Enter / Return) the exit handler, once for each leave. The screen's own
// work follows in `after`.
struct EditHandlers {
    using Handler = std::function<void(TextField&)>;
    Handler enter = nullptr;      // e.g. n08enteredit
    Handler exit = nullptr;       // e.g. n21edtbackchg, n40chgamt, n42
    std::function<void()> after;
    // While this answers false (the screen is loading its fields), leaving the edit is left alone.
    std::function<bool()> active;
};
void wireEdit(QLineEdit* edit, EditHandlers handlers);

// The text of entry of a wired control (or of any control): set by its enter handler and by the
// screen when it shows a loaded text in it.
void keepEntryText(QWidget* control, const QString& text);
// ... its text now (a line edit's or a combo box's).
void keepEntryText(QWidget* control);
// Whether its text now differs from its text of entry.
bool differsFromEntry(const QWidget* control);
// Whether the control has a text of entry, and what it is.
bool hasEntryText(const QWidget* control);
QString entryTextOf(const QWidget* control);

} // namespace qv
