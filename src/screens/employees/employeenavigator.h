#pragma once
// The employee list controls the employee screens share: the navigator (`DBNav1`: First, Prior,
// Next and Last over the employee list in QVMASTER) and the click in the employee-number box.
// The screens ask their save question before they use either.
#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

namespace qv {

// The navigator's buttons, named after it: name + "First", "Prior", "Next", "Last". Each click
// calls `clicked` with the button's word. Push buttons that Enter in a box does not press, or
// tool buttons (the letter screens' navigators).
enum class NavigatorButtons { Push, Tool };
QWidget* makeEmployeeNavigator(QWidget* parent, const QString& name, std::function<void(const QString&)> clicked,
                               NavigatorButtons kind = NavigatorButtons::Push);

// Moves QVMASTER from the employee `from` (the row it stands on when `from` is empty or no longer
// listed) as the navigator's button `which` says: "First", "Prior", "Next" or "Last". Prior on the
// first employee and Next on the last stay where they are. False when the list is empty; otherwise
// QVMASTER stands on the employee to show.
bool stepEmployeeNavigator(const QString& which, const QString& from);

// A click (mouse button released inside) in the employee-number box calls `clicked`.
void onEmployeeNumberClick(QLineEdit* box, std::function<void()> clicked);

} // namespace qv
