/*
 * Builds the frame the settings screens share, in two steps. makeSettingsPage returns a page with
 * its heading and empty columns for the caller to fill; placeSettingsPage then installs that page
 * and the save-and-exit row as the dialog's layout.
 */
#include "screens/company/settingspage.h"

#include "screens/common/namedwidgets.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenhelpers.h"

#include <QColor>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qv {

SettingsPage makeSettingsPage(QWidget* screen, int columns, VersionLabel version)
{
    SettingsPage p;
    p.page = makeNamed<QWidget>(screen, "pnlpage");
    auto* outer = new QVBoxLayout(p.page);
    auto* top = new QHBoxLayout;
    p.company = makeCompanyHeading(screen);
    for (QLineEdit* e : {p.company.company, p.company.name})
        screenhelpers::setBase(e, QColor(QStringLiteral("#A6CAF0")));   // sky blue
    if (version == VersionLabel::Shown) {
        // Without the label p.version stays null, so callers must not use it unless they asked for
        // Shown.
        p.version = makeLabel(screen, "lblversion", QString());
        top->addWidget(p.company.company);
        top->addWidget(p.company.name, 1);
        top->addWidget(p.version);
    } else {
        top->addWidget(p.company.company);
        top->addWidget(p.company.name);
    }
    outer->addLayout(top);
    p.row = new QHBoxLayout;
    outer->addLayout(p.row, 1);
    for (int i = 0; i < columns; ++i) {
        auto* w = new QWidget(screen);
        auto* c = new QVBoxLayout(w);
        c->setAlignment(Qt::AlignTop);
        // The row already belongs to the page's layout, so adding w moves it from the screen to
        // the page.
        p.row->addWidget(w);
        p.columns << c;
    }
    return p;
}

SaveExitBar placeSettingsPage(QDialog* screen, QWidget* page, const QString& exitCaption)
{
    const SaveExitBar bar = saveExitBar(screen, exitCaption);
    // This becomes the screen's own layout, and a widget holds just one, so call this once per
    // screen.
    auto* column = new QVBoxLayout(screen);
    column->addWidget(scrollingPage(page), 1);
    column->addLayout(bar.layout);
    return bar;
}

} // namespace qv
