#pragma once
// A combo box wired to the shared control handlers (controlhandlers.h): its focus-in calls the
// enter handler, its focus-out the exit handler, a changed text the change handler and a
// double-click the double-click handler, each with the box as the Sender. The screen's own work
// (a switch taken from the box, say) follows in `after`, once the shared handler has run. A change
// that a handler makes to the box's text is not taken as a new change. The box's line edit stands
// for the box.
#include <QString>
#include <functional>

class QComboBox;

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

} // namespace qv
