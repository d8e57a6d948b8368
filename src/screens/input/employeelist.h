#pragma once
// The employee list of the leave, medical-expense and YTD transaction screens: the grid of pay
// point, number, first name and surname (and ID number on the second grid), the surname look-up and
// the numbers in list order, filled from one read of QVMASTER.
#include <QString>
#include <QStringList>

#include <functional>

class QComboBox;
class QLineEdit;
class QSqlQuery;
class QTableWidget;
class QWidget;

namespace qv {

// A key read back without the blanks the server pads it with (its leading blanks are part of it).
QString padless(QString s);

// The order of the list for the sort box's text: "Number", "Surname" or "First Name".
QString employeeOrder(const QString& sortText);

// Fills the grid (and the ID grid, when given) from a query of m1ppt, m1number, m1first, m1name
// (and m1idno), the look-up with each surname and number, and `numbers` with the numbers in order.
void fillEmployeeList(QSqlQuery& q, QTableWidget* grid, QComboBox* lookup, QStringList& numbers, QTableWidget* idGrid = nullptr);

// The employee `number` chosen on the screen located in QVMASTER (ctx().m1number is he); false,
// with "Invalid Employee Number" said, when he is not there.
bool locateChosenEmployee(const QString& number);
// The chosen employee's number in the number edit and picked in the look-up; `loading` is raised
// meanwhile, so that the screen's own handlers of the two boxes leave the change alone.
void showChosenNumber(QLineEdit* edit, QComboBox* lookup, const QString& number, bool& loading);

// The record navigator beside an employee list: the buttons "First", "Prior", "Next" and "Last",
// each named `name` followed by its word; a click calls `clicked` with the word.
QWidget* makeListNavigator(QWidget* parent, const QString& name, std::function<void(const QString&)> clicked);

// The employee of `numbers` the navigator's button `which` leads to from `shown` (the first when
// `shown` is not listed); Prior on the first and Next on the last stay on it. Empty for an empty list.
QString navigatorStep(const QString& which, const QStringList& numbers, const QString& shown);

} // namespace qv
