/*
 * Builds widget groups that several repair screens share, so their grids and button rows look
 * alike. The parent passed in owns the widgets, and the pointers handed back are for the caller to
 * fill or connect.
 */
#include "screens/repairs/repairscreenparts.h"

#include "screens/common/namedwidgets.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

QLineEdit* captionedBox(QWidget* parent, QGridLayout* grid, int& row, const char* name, const QString& caption, QLabel** label,
                        const char* labelName)
{
    QLineEdit* e = makeEdit(parent, name, true);
    QLabel* l = labelName ? makeLabel(parent, labelName, caption) : new QLabel(caption, parent);
    if (label) *label = l;
    grid->addWidget(l, row, 0);
    // The row counter moves on only after caption and box share a row: starting at 3, both land in
    // row 3 and the caller's counter becomes 4 for the next call.
    grid->addWidget(e, row++, 1);
    return e;
}

RunButtons addRunButtons(QWidget* parent, QBoxLayout* layout, const char* runName, const QString& runCaption)
{
    RunButtons b;
    auto* row = new QHBoxLayout;
    b.run = placed(row, makeButton(parent, runName, runCaption));
    b.exit = placed(row, makeButton(parent, "btnexit", QStringLiteral("E&xit Program (Esc)")));
    layout->addLayout(row);
    return b;
}

} // namespace qv
