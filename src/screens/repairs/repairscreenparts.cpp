#include "screens/repairs/repairscreenparts.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

QLineEdit* captionedBox(QWidget* parent, QGridLayout* grid, int& row, const char* name, const QString& caption, QLabel** label)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(true);
    auto* l = new QLabel(caption, parent);
    if (label) *label = l;
    grid->addWidget(l, row, 0);
    grid->addWidget(e, row++, 1);
    return e;
}

RunButtons addRunButtons(QWidget* parent, QBoxLayout* layout, const char* runName, const QString& runCaption)
{
    RunButtons b;
    auto* row = new QHBoxLayout;
    b.run = new QPushButton(runCaption, parent);
    b.run->setObjectName(QString::fromLatin1(runName));
    b.exit = new QPushButton(QStringLiteral("E&xit Program (Esc)"), parent);
    b.exit->setObjectName(QStringLiteral("btnexit"));
    for (QPushButton* p : {b.run, b.exit}) {
        p->setAutoDefault(false);
        row->addWidget(p);
    }
    layout->addLayout(row);
    return b;
}

} // namespace qv
