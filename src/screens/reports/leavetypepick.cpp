/*
 * Fills a grid with the company's leave types and turns a picked row into the leave type of the
 * session. The grid is made once, reloaded whenever the list may have changed, and then read by
 * pickLeaveType, which relies on the type being in column 0 and the description in column 1.
 */
#include "screens/reports/leavetypepick.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "screens/common/namedwidgets.h"

#include <QHeaderView>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

QTableWidget* makeLeaveTypeGrid(QWidget* parent)
{
    return makeGrid(parent, "dbgltype", {QStringLiteral("Type"), QStringLiteral("Description")}, {.oneRow = false});
}

void reloadLeaveTypes(QTableWidget* grid)
{
    grid->hide();
    grid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select l2lvetype, l2desc from qvlvetype where l2comp = ? order by l2lvetype"), {ctx().c2comp});
    while (q.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        grid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
}

bool pickLeaveType(QTableWidget* grid, int row, QString& type, QString& desc)
{
    // A row of -1 or one past the end is refused before the cells are read, as item() would return
    // null there.
    if (row < 0 || row >= grid->rowCount())
        return false;
    type = grid->item(row, 0)->text();
    desc = grid->item(row, 1)->text();
    ctx().lvetype = type;
    ctx().lvedesc = desc;
    grid->hide();
    return true;
}

} // namespace qv
