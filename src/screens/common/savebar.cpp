/*
 * Builds the save and exit row of a settings screen in one call, with the widgets as children of
 * the screen and the layout left for the screen to install.
 */
#include "screens/common/savebar.h"

#include "screens/common/namedwidgets.h"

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
    bar.imgupdate = makeImage(screen, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    bar.btnupdate = makeButton(screen, "btnupdate", QStringLiteral("Save (F9)"));
    bar.imgexit = makeImage(screen, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    bar.btnexit = makeButton(screen, "btnexit", exitCaption);
    // Hidden, yet imgexit can still click it from code.
    bar.btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{bar.imgupdate, bar.btnupdate, bar.imgexit, bar.btnexit})
        bar.layout->addWidget(w);
    // The picture clicks the button rather than saving itself, so while btnupdate is disabled the
    // picture does nothing either.
    QObject::connect(bar.imgupdate, &QToolButton::clicked, bar.btnupdate, &QPushButton::click);
    QObject::connect(bar.imgexit, &QToolButton::clicked, bar.btnexit, &QPushButton::click);
    QObject::connect(bar.btnexit, &QPushButton::clicked, screen, &QDialog::close);
    return bar;
}

} // namespace qv
