#pragma once
// The employee chooser's lists shared by the personal screens: the employee grid, the ID-number grid
// and the name look-up box, filled from the employee master's rows of the current company.
class QComboBox;
class QTableWidget;

namespace qv {

class Table;

// Empties the two grids and the name box and fills them, in the table's order, with this company's
// employees (grid columns: pay point, number, first name, surname, ID number; the name box shows
// the surname and carries the number). The table's cursor is left past the last row.
void fillEmployeeLists(Table& master, QTableWidget* numbers, QTableWidget* idnumbers, QComboBox* names);

// Empties the grid and the name box and fills them with this company's employees, the totals row
// 99999 left out: grid columns pay point, number, first name, surname, trimmed, the stored number
// carried by the number cell (Qt::UserRole); the name box shows the surname and carries the number.
void fillEmployeeGrid(Table& master, QTableWidget* grid, QComboBox* names);

} // namespace qv
