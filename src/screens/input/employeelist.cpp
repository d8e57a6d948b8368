#include "screens/input/employeelist.h"
#include "screens/common/namedwidgets.h"

#include <QComboBox>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

QString padless(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

QString employeeOrder(const QString& sortText)
{
    if (sortText == QLatin1String("Surname"))
        return QStringLiteral("m1name, m1number");
    if (sortText == QLatin1String("First Name"))
        return QStringLiteral("m1first, m1number");
    return QStringLiteral("m1number");
}

void fillEmployeeList(QSqlQuery& q, QTableWidget* grid, QComboBox* lookup, QStringList& numbers, QTableWidget* idGrid)
{
    grid->setRowCount(0);
    if (idGrid) idGrid->setRowCount(0);
    lookup->clear();
    numbers.clear();
    while (q.next()) {
        const QString number = padless(q.value(1).toString());
        const QStringList cells{q.value(0).toString().trimmed(), number, q.value(2).toString().trimmed(), q.value(3).toString().trimmed()};
        appendGridRow(grid, cells);
        if (idGrid) appendGridRow(idGrid, cells + QStringList{q.value(4).toString().trimmed()});
        lookup->addItem(q.value(3).toString().trimmed(), number);
        numbers << number;
    }
}

} // namespace qv
