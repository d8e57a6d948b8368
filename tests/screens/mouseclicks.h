#pragma once
// Mouse clicks of the screen tests: on a widget, and on the first cell of a row of a grid.
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace screentest {

inline void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

inline void clickRow(QTableWidget* grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
}

} // namespace screentest
