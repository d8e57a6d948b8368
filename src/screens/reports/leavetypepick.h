#pragma once
// The leave-type list shared by the leave report screens (Tqvqgleave, Tqvqgltran): the company's
// leave types in a grid the operator picks one of, hidden until the type box is clicked.
#include <QString>

class QTableWidget;
class QWidget;

namespace qv {

// The grid "dbgltype": type and description, never edited in place, a row picked whole.
QTableWidget* makeLeaveTypeGrid(QWidget* parent);
// The grid hidden and refilled with the current company's leave types in type order.
void reloadLeaveTypes(QTableWidget* grid);
// Row `row` picked: its type and description into `type`/`desc` and the session's leave type, the
// grid hidden. False (nothing changed) for a row outside the grid.
bool pickLeaveType(QTableWidget* grid, int row, QString& type, QString& desc);

} // namespace qv
