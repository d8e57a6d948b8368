/*
 * Fills, orders and steps through an employee list held in widgets and a string list that the
 * calling screen owns. fillEmployeeList refills the grids, the look-up and the number list in one
 * pass over the query, so their rows stay in the same order. The employee number without its
 * trailing blanks ties them together: it is the look-up's item data and the text that
 * navigatorStep and showChosenNumber search for.
 */
#include "screens/input/employeelist.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "employees/currentemployee.h"
#include "platform/dialogs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QPushButton>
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
    // Other texts, "Number" included, fall back to number order. In the two name orders the number
    // settles the sequence of employees who share a name.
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
        // Column 4 is read only for the ID grid, so a query without m1idno will do when none is
        // given.
        if (idGrid) appendGridRow(idGrid, cells + QStringList{q.value(4).toString().trimmed()});
        lookup->addItem(q.value(3).toString().trimmed(), number);
        numbers << number;
    }
}

bool locateChosenEmployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    if (c.foundflag != QLatin1String("Y")) {
        dialogs().message(QStringLiteral("Invalid Employee Number"));
        return false;
    }
    return true;
}

void showChosenNumber(QLineEdit* edit, QComboBox* lookup, const QString& number, bool& loading)
{
    loading = true;
    edit->setText(number);
    // The number must match the item data exactly, leading blanks included. When it is not listed,
    // the look-up keeps its earlier choice while the edit shows the new number.
    const int at = lookup->findData(number);
    if (at >= 0)
        lookup->setCurrentIndex(at);
    loading = false;
}

QWidget* makeListNavigator(QWidget* parent, const QString& name, std::function<void(const QString&)> clicked)
{
    auto* nav = makeNamed<QWidget>(parent, name);
    auto* row = new QHBoxLayout(nav);
    row->setContentsMargins(0, 0, 0, 0);
    for (const char* which : {"First", "Prior", "Next", "Last"}) {
        const QString word = QString::fromLatin1(which);
        // Enter moves between the boxes, it does not step the list.
        QPushButton* b = makeButton(nav, name + word, word);
        row->addWidget(b);
        QObject::connect(b, &QPushButton::clicked, nav, [clicked, word] { clicked(word); });
    }
    return nav;
}

QString navigatorStep(const QString& which, const QStringList& numbers, const QString& shown)
{
    if (numbers.isEmpty()) return QString();
    if (which == QLatin1String("First")) return numbers.first();
    if (which == QLatin1String("Last")) return numbers.last();
    const int at = int(numbers.indexOf(shown));
    if (at < 0) return numbers.first();
    const int to = which == QLatin1String("Next") ? at + 1 : at - 1;
    // With three numbers, Next on the last gives 3, which is held to 2.
    return numbers.at(qBound(0, to, int(numbers.size()) - 1));
}

} // namespace qv
