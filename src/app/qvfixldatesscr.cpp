/*
 * Runs the change of transaction dates for the company in hand from a small dialog and shows how
 * far it has got. Showing the dialog fills in the company's code and name from the context; F9 or
 * the first button starts fixTransactionDates, whose progress object drives the times, the caption
 * and the bar through a temporary connection. When the run ends, well or badly, its message is
 * shown and the dialog leaves through btnexitClick, the same exit that Esc takes, so the tables
 * are closed in one place.
 */
#include "app/qvfixldatesscr.h"
#include "common/passwords.h"

#include "common/context.h"
#include "common/fixldates.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tqvfixldates::Tqvfixldates(Tqvdtm& dm, QWidget* parent) : QDialog(parent), dm_(dm)
{
    setObjectName(QStringLiteral("qvfixldates"));
    setWindowTitle(QStringLiteral("Change Leave and Loan Transaction Dates"));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto edit = [this, form](const char* name, const QString& label) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        form->addRow(label, e);
        return e;
    };
    edtcompany = edit("edtcompany", QStringLiteral("Company"));
    edtcompanyname = edit("edtcompanyname", QString());
    edtstarttime = edit("edtstarttime", QStringLiteral("Start Time"));
    edtcurrenttime = edit("edtcurrenttime", QStringLiteral("Current Time"));
    edtfile = edit("edtfile", QString());
    outer->addLayout(form);
    gaugePaygen = new QProgressBar(this);
    gaugePaygen->setObjectName(QStringLiteral("gaugePaygen"));
    outer->addWidget(gaugePaygen);
    auto* buttons = new QHBoxLayout;
    btnfix = new QPushButton(QStringLiteral("Correct Date Format (F9)"), this);
    btnfix->setObjectName(QStringLiteral("btnfix"));
    btnexit = new QPushButton(QStringLiteral("E&xit Program (Esc)"), this);
    btnexit->setObjectName(QStringLiteral("btnexit"));
    // Push buttons in a QDialog would otherwise take Enter as a click, while keyPressEvent uses
    // Enter to move to the next control.
    btnfix->setAutoDefault(false);
    btnexit->setAutoDefault(false);
    buttons->addWidget(btnfix);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);
    connect(btnfix, &QPushButton::clicked, this, &Tqvfixldates::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixldates::btnexitClick);
}

void Tqvfixldates::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void Tqvfixldates::FormActivate()
{
    edtcompany->setText(ctx().c2comp);
    edtcompanyname->setText(ctx().c2name);
}

void Tqvfixldates::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: btnfixClick(); return;
    // Handled before QDialog sees it, since its own Esc would reject the dialog without closing
    // the tables.
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvfixldates::btnfixClick()
{
    // Access level E may look but not change, so the run is refused before it starts.
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return;
    }
    btnfix->setVisible(false);
    btnexit->setVisible(false);
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        edtfile->setText(p.caption());
        edtstarttime->setText(p.startTimeText());
        edtcurrenttime->setText(p.currentTimeText());
        // A maximum of 0 makes QProgressBar show a busy bar while there is no total; with a total
        // the bar runs to 100 as a percentage.
        gaugePaygen->setMaximum(p.total() > 0 ? 100 : 0);
        gaugePaygen->setValue(p.percent());
    });
    FixDatesResult r;
    try {
        r = fixTransactionDates(dm_, ctx().c2comp, &p);
    } catch (const std::exception& e) {
        r.message = QStringLiteral("The dates could not be changed: ") + QString::fromUtf8(e.what());
    }
    // The progress object is shared with other screens, so the link made for this run is taken off
    // before the result is shown.
    disconnect(conn);
    if (r.ok)
        dialogs().message(r.message);
    else
        dialogs().error(r.message);
    btnexitClick();
}

void Tqvfixldates::btnexitClick()
{
    for (Table* t : {&dm_.qvmastertbl, &dm_.qvmedexptbl, &dm_.qvltrantbl, &dm_.qvtemptbl, &dm_.qvlntrantbl, &dm_.qvloantbl}) t->close();
    accept();
}

} // namespace qv
