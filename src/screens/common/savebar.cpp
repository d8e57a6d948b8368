#include "screens/common/savebar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace qv {

SaveExitBar saveExitBar(QDialog* screen, const QString& exitCaption)
{
    SaveExitBar bar;
    bar.layout = new QHBoxLayout;
    bar.layout->addStretch(1);
    bar.imgupdate = new QToolButton(screen);
    bar.imgupdate->setObjectName(QStringLiteral("imgupdate"));
    bar.imgupdate->setToolTip(QStringLiteral("Update Record (F9)"));
    bar.btnupdate = new QPushButton(QStringLiteral("Save (F9)"), screen);
    bar.btnupdate->setObjectName(QStringLiteral("btnupdate"));
    bar.btnupdate->setAutoDefault(false);
    bar.imgexit = new QToolButton(screen);
    bar.imgexit->setObjectName(QStringLiteral("imgexit"));
    bar.imgexit->setToolTip(QStringLiteral("Exit Screen (Esc)"));
    bar.btnexit = new QPushButton(exitCaption, screen);
    bar.btnexit->setObjectName(QStringLiteral("btnexit"));
    bar.btnexit->setAutoDefault(false);
    bar.btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{bar.imgupdate, bar.btnupdate, bar.imgexit, bar.btnexit})
        bar.layout->addWidget(w);
    QObject::connect(bar.imgupdate, &QToolButton::clicked, bar.btnupdate, &QPushButton::click);
    QObject::connect(bar.imgexit, &QToolButton::clicked, bar.btnexit, &QPushButton::click);
    QObject::connect(bar.btnexit, &QPushButton::clicked, screen, &QDialog::close);
    return bar;
}

} // namespace qv
