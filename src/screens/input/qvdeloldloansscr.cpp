/*
 * Shows the current company and hands the deletion itself to the free function deleteoldloans in
 * namespace qv. The button and the Save key both go through the member deleteoldloans, but only
 * the button path reveals the employee boxes and closes the dialog, and it closes only when the
 * run returns true.
 */
#include "screens/input/qvdeloldloansscr.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "common/startup.h"
#include "input/loanrepairs.h"
#include "screens/common/screenkeys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {


} // namespace

Tqvdeloldloans::Tqvdeloldloans(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvdeloldloans"));
    setWindowTitle(QStringLiteral("Delete Old Zimbabwe $ Loans"));
    auto* top = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    form->addRow(QStringLiteral("Company"), edtcompany);
    form->addRow(QString(), edtcompanyname);
    form->addRow(QStringLiteral("Employee"), edtnumber);
    form->addRow(QString(), edtname);
    edtnumber->hide();
    edtname->hide();
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btngen = makeButton(this, "btngen", QStringLiteral("Delete Zimbabwe$ Loans (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btngen, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btngen, &QPushButton::clicked, this, [this] { btngenClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { deleteoldloans(); });
}

void Tqvdeloldloans::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the dialog is shown again, so the flag limits the startup
    // call and the filling of the boxes to the first one.
    if (!started_) {
        started_ = true;
        a003startup();
        edtcompany->setText(ctx().c2comp);
        edtcompanyname->setText(ctx().c2name);
    }
}

bool Tqvdeloldloans::deleteoldloans()
{
    QStringList undated;
    int deleted = 0;
    // The qv:: is needed: inside the class the plain name finds the member, which takes no
    // arguments and hides the free function.
    return qv::deleteoldloans(&undated, &deleted);
}

void Tqvdeloldloans::btngenClick()
{
    edtnumber->show();
    edtname->show();
    if (deleteoldloans()) accept();
}

} // namespace qv
