/*
 * Holds the stateless helpers of the year-to-date enquiries: filling the history grid, querying
 * the employee list, running the year chooser and working out the next employee. The company and
 * the viewed year come from the shared context, so both must be set before the query or the
 * chooser is used.
 */
#include "screens/reports/ytdenquiryparts.h"

#include "common/context.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "reports/engine/reportlayout.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/input/employeelist.h"

#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

void fillYtdHistoryGrid(QTableWidget* grid, const rep::MemoryRows& rows, const QStringList& cols)
{
    static const QString kGridMask = QStringLiteral("###,###,##0.00");
    grid->setRowCount(0);
    for (int r = 0; r < rows.count(); ++r) {
        QStringList cells;
        for (const QString& col : cols) {
            const QVariant v = rows.at(r, col.toLower());
            // The test is case-sensitive although the lookup uses lower case, so callers must pass
            // these two names in capitals or they are formatted as amounts. A null amount converts
            // to 0.
            cells << (col == QLatin1String("T1PERIOD") || col == QLatin1String("T1PAYDATE") ? v.toString().trimmed()
                                                                                             : formatFloat(v.toDouble(), kGridMask));
        }
        appendGridRow(grid, cells);
    }
}

QSqlQuery ytdEmployeesQuery(const QString& sortText)
{
    // A sort order cannot be a bound parameter, so its text is joined on; the company is bound.
    return dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and "
                                             "m1number <> '99999' order by ")
                                  + employeeOrder(sortText),
                              {ctx().c2comp});
}

bool chooseYtdYear(QLineEdit* yearBox)
{
    LineEditField year(yearBox);
    const int before = ctx().viewyear;
    n25chgyear(year);
    return ctx().viewyear != before;
}

qsizetype steppedYtdEmployee(const QStringList& employees, const QString& shown, int direction)
{
    const qsizetype at = employees.indexOf(shown);
    const qsizetype next = at + direction;
    // The test on `at` is needed because a missing employee gives -1, and a step of +1 would then
    // land on 0, a valid place. With three employees and the last shown, 2 + 1 = 3 is past the end
    // and gives -1.
    return at < 0 || next < 0 || next >= employees.size() ? -1 : next;
}

} // namespace qv
