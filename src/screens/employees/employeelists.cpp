/*
 * Refills the employee choosers from a table: both fillers clear their widgets, walk the table
 * once from first row to last and copy the rows whose m1comp equals the context's c2comp. The
 * widgets hold plain copies, so a later change to the table shows after another fill, and a caller
 * that needs a current row must locate it again afterwards.
 */
#include "screens/employees/employeelists.h"

#include "common/context.h"
#include "db/table.h"

#include <QComboBox>
#include <QStringList>
#include <QTableWidget>

namespace qv {

void fillEmployeeLists(Table& m, QTableWidget* numbers, QTableWidget* idnumbers, QComboBox* names)
{
    const Context& c = ctx();
    numbers->setRowCount(0);
    idnumbers->setRowCount(0);
    names->clear();
    for (m.first(); !m.eof(); m.next()) {
        if (m.field("m1comp").asString() != c.c2comp)
            continue;
        const QString number = m.field("m1number").asString();
        // The order here is the grid's column order: a four-column grid stops before the ID
        // number, and a grid may have at most five columns.
        const QStringList cols{m.field("m1ppt").asString(), number, m.field("m1first").asString(),
                               m.field("m1name").asString(), m.field("m1idno").asString()};
        for (QTableWidget* g : {numbers, idnumbers}) {
            const int row = g->rowCount();
            g->insertRow(row);
            for (int i = 0; i < g->columnCount(); ++i)
                g->setItem(row, i, new QTableWidgetItem(cols.at(i)));
        }
        names->addItem(cols.at(3), number);
    }
}

void fillEmployeeGrid(Table& m, QTableWidget* grid, QComboBox* names)
{
    const Context& c = ctx();
    grid->setRowCount(0);
    names->clear();
    for (m.first(); !m.eof(); m.next()) {
        const QString number = m.field("m1number").asString();
        // Trimmed for the comparison, so a padded "99999 " is left out too.
        if (m.field("m1comp").asString() != c.c2comp || number.trimmed() == QLatin1String("99999"))
            continue;
        const int row = grid->rowCount();
        grid->insertRow(row);
        const QStringList cols{m.field("m1ppt").asString(), number, m.field("m1first").asString(), m.field("m1name").asString()};
        for (int i = 0; i < 4; ++i)
            grid->setItem(row, i, new QTableWidgetItem(cols.at(i).trimmed()));
        grid->item(row, 1)->setData(Qt::UserRole, number);
        names->addItem(cols.at(3).trimmed(), number);
    }
}

} // namespace qv
