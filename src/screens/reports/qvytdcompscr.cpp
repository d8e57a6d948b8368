// The company's year-to-date totals enquiry.
#include "screens/reports/qvytdcompscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

// Shows the company's money totals of one tax year in a set of summary boxes. The constructor only
// lays out the widgets; the first show event runs FormActivate, which fills the heading, settles
// the year and calls showTotals. A press on the year edit leads through edtscryearClick and
// changeYear to the same showTotals. The year is kept in the shared context as viewyear, so it has
// to be set there before the totals are read.
Tqvytdcomp::Tqvytdcomp(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvytdcomp"));
    setWindowTitle(QStringLiteral("Company Year To Date Totals"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    g->addWidget(edtcompany, 0, 0);
    g->addWidget(edtcompanyname, 0, 1, 1, 3);
    const CellGrid cells = addCaptionedCells(this, g, 1, 3, {{"Tax Year", &edttaxyear, "edttaxyear", true},   {"Pay Updates", &edtupdates, "edtupdates", true},
                                                             {"Pay Period", &edtperiod, "edtperiod", true},   {"Pay Days Left", &edtpdaysleft, "edtpdaysleft", true},
                                                             {"Financial Year", &edtscryear, "edtscryear", false}});
    top->addLayout(g);
    auto* sg = new QGridLayout;
    boxes.build(this, sg, 0, true);
    top->addLayout(sg);
    auto* bar = new QHBoxLayout;
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btnexit->hide();
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addStretch();
    bar->addWidget(imgexit);
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnexit, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    // edtscryear gets its widget from addCaptionedCells above, through the address passed to it,
    // so the filter cannot be installed earlier.
    edtscryear->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
}

bool Tqvytdcomp::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtscryear && event->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tqvytdcomp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        // Set before the call, so a further show event, even one arriving while FormActivate runs,
        // does not start the set-up again. Hiding and showing the dialog therefore keeps the
        // totals already on it.
        activated_ = true;
        FormActivate();
    }
}

void Tqvytdcomp::FormActivate()
{
    Context& c = ctx();
    a003startup();
    c.callmode = QStringLiteral("P");
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    boxes.countryRule();
    // The order matters: viewyear starts at the current tax year, the next call may move it back,
    // and only then are the year edit and the boxes filled from it.
    c.viewyear = c.c2taxyear;
    a137thisyrlastyr();   // last tax year while this one has no pay update
    edtscryear->setText(QString::number(c.viewyear));
    showTotals();
}

void Tqvytdcomp::showTotals()
{
    try {
        boxes.fill(readCompanyYtd(ctx().viewyear));
    } catch (const DbError& err) {
        // Without this, the boxes would keep the former year's totals beneath the newly chosen
        // year.
        boxes.clear();
        dialogs().error(QStringLiteral("Cannot read the Company Year To Date Totals\n") + err.message());
    }
}

void Tqvytdcomp::edtscryearClick()
{
    Context& c = ctx();
    LineEditField year(edtscryear);
    // The year before the change is kept because n25chgyear leaves its result in viewyear; an
    // unchanged year causes no new read.
    const int before = c.viewyear;
    n25chgyear(year);
    if (c.viewyear != before)
        changeYear(c.viewyear);
}

void Tqvytdcomp::changeYear(int year)
{
    ctx().viewyear = year;
    edtscryear->setText(QString::number(year));
    showTotals();
}

} // namespace qv
