/*
 * Shows the company and pay year figures and previews the cheque report once, then closes. The
 * first show fills the boxes from the context after the startup call; F5 or the button sets the
 * printmode and runs the report. A failure is reported in a dialog, and the screen closes after it
 * just as after a good run.
 */
#include "screens/reports/qvqchqscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "reports/period/chequereport.h"
#include "reports/engine/workrowframe.h"
#include "screens/common/namedwidgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

namespace qv {

Tqvqchq::Tqvqchq(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvqchq"));
    setWindowTitle(kChequeReportTitle);
    auto* grid = new QGridLayout(this);
    // Has to come before the grid and the status array: both take the heading's edit pointers as
    // they stand at that moment.
    makePeriodHeading(this, CompanyName | PayDate);
    grid->addWidget(edtcompany, 0, 0);
    grid->addWidget(edtcompanyname, 0, 1, 1, 3);
    const std::pair<const char*, QLineEdit*> status[] = {{"Tax Year", edttaxyear},       {"Updates This Year", edtupdates},
                                                         {"Pay Period", edtperiod},      {"Pay Days Left", edtpdaysleft},
                                                         {"Pay Date", edtpaydate}};
    int row = 1;
    for (const auto& [caption, e] : status) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(e, row++, 1);
    }
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    grid->addWidget(btnpreview, row, 0);
    grid->addWidget(btnexit, row, 1);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqchq::btnpreviewClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqchq::btnexitClick);
}

void Tqvqchq::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event on every show; the flag keeps the startup call and the filling to the
    // first one.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvqchq::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtpaydate->setText(c.c2paydate);
}

void Tqvqchq::btnpreviewClick()
{
    // A second F5 or click that arrives while the report is still running is dropped.
    if (running_)
        return;
    running_ = true;
    ctx().printmode = QStringLiteral("P");
    // Catching here keeps the exception out of Qt's event loop and lets the lines below clear
    // running_ and close the screen.
    try {
        printChequeReport();
    } catch (const std::exception& e) {
        dialogs().error(kWorkRowsFailed + failureCause(e));
    }
    running_ = false;
    btnexit->click();
}

void Tqvqchq::btnexitClick() { close(); }

void Tqvqchq::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    // Enter moves to the next field; QDialog's own handling would press the default button
    // instead.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

} // namespace qv
