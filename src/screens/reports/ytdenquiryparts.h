#pragma once
// Pieces shared by the one-employee year-to-date enquiries (Tqvytd, Tqvytdearn): the pay-history
// grid, the year chooser and the F3 / F4 step through the employee list.
#include <QString>
#include <QStringList>

class QSqlQuery;
class QLineEdit;
class QTableWidget;

namespace qv {
namespace rep {
class MemoryRows;
}

// The pay-history grid refilled from `rows`, a line per row with the columns `cols` in order: the
// period and pay date as they stand, the amounts masked "###,###,##0.00".
void fillYtdHistoryGrid(QTableWidget* grid, const rep::MemoryRows& rows, const QStringList& cols);
// The current company's employees (m1ppt, m1number, m1first, m1name) in the order the sort box
// names, for `fillEmployeeList`.
QSqlQuery ytdEmployeesQuery(const QString& sortText);
// The year chooser run on the year box; true when it changed the viewed year.
bool chooseYtdYear(QLineEdit* yearBox);
// The place in `employees` `direction` places from `shown`; -1 when the step runs past either end
// (or `shown` is not in the list), where the enquiry closes.
qsizetype steppedYtdEmployee(const QStringList& employees, const QString& shown, int direction);

} // namespace qv
