/*
 * Gives the dialogs derived from RangeFrame their common top rows, an empty body for their own
 * widgets, and one way to open and close. The constructor lays out widgets without data; the first
 * showEvent then runs the derived FormActivate. Both ways of closing meet in closeDialog, whose
 * flags let one close through and hold it back while FormActivate runs. Two free functions read
 * grid rows and cells.
 */
#include "screens/reports/rangeframe.h"

#include "common/context.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

RangeFrame::RangeFrame(const QString& objectName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompany->setMaximumWidth(60);
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    outer->addLayout(top);

    auto* status = new QGridLayout;
    int col = 0;
    // The label's name swaps the first three letters: "edttaxyear" gives "lbltaxyear". The column
    // moves on after the box, so label and box share one.
    auto statusBox = [&](const char* name, const QString& caption) {
        QLineEdit* e = makeEdit(this, QString::fromLatin1(name), true);
        status->addWidget(makeLabel(this, QStringLiteral("lbl") + QString::fromLatin1(name).mid(3), caption), 0, col);
        status->addWidget(e, 1, col++);
        return e;
    };
    edttaxyear = statusBox("edttaxyear", QStringLiteral("Current Tax Year"));
    edtupdates = statusBox("edtupdates", QStringLiteral("Updates This Year"));
    edtdaysleft = statusBox("edtdaysleft", QStringLiteral("Pay Days Left"));
    edtpayperiod = statusBox("edtpayperiod", QStringLiteral("Pay Period"));
    edtpaydate = statusBox("edtpaydate", QStringLiteral("Pay Date"));
    outer->addLayout(status);

    body = new QVBoxLayout;
    outer->addLayout(body, 1);
    keys = new ScreenKeys(this);
}

void RangeFrame::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_)
        return;
    // Set before FormActivate, so a show event that arrives while it runs cannot start it again.
    activated_ = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    activating_ = true;
    FormActivate();
    activating_ = false;
}

void RangeFrame::closeWithChoice()
{
    choicemade_ = true;
    closeDialog(QDialog::Accepted);
}

void RangeFrame::closeWithoutChoice() { closeDialog(QDialog::Rejected); }

void RangeFrame::closeDialog(int result)
{
    if (closing_)
        return;
    closing_ = true;
    // choiceMade() already answers true while the queued call waits. With this as context, the
    // call is dropped if the dialog is destroyed first.
    if (activating_)
        QMetaObject::invokeMethod(this, [this, result] { done(result); }, Qt::QueuedConnection);
    else
        done(result);
}

void RangeFrame::showCompanyAndStatus()
{
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    colourBox(edtcompany);
    colourBox(edtcompanyname);
    // These wrappers are locals and the display holds their addresses, so it must not be used
    // after this function returns.
    LineEditField year(edttaxyear), updates(edtupdates), period(edtpayperiod), left(edtdaysleft), paydate(edtpaydate);
    RangeDisplay d;
    d.showedit1.text = &year;
    d.showedit2.text = &updates;
    d.showedit3.text = &period;
    d.showedit4.text = &left;
    d.showdatebox = &paydate;
    n171rhsdate(d);
}

QTableWidget* RangeFrame::grid(const QString& name, const QStringList& headings)
{
    QTableWidget* g = makeGrid(this, name, headings, {.stretchLast = true});
    g->hide();
    return g;
}

void RangeFrame::colourBox(QWidget* box)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Base, ctx().backcolour);
    box->setPalette(p);
}

int findGridRow(const QTableWidget* grid, const QString& key, int column)
{
    // The match is exact, case included, and the first row wins. A cell without an item reads as
    // empty, so an empty key finds it.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (gridText(grid, r, column) == key)
            return r;
    return -1;
}

QString gridText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace qv
