/*
 * Previews the subscriptions of a range of pay periods in one tax year. The chosen year and range
 * live in the shared context, and the boxes on the form are read-only pictures of it that
 * showPeriods redraws. A press on a box goes through eventFilter to periodBoxClick, which opens
 * the period range dialog. runReport turns the context into options, shows the counts and closes
 * the screen. activateOptions must put the range in order before the boxes are filled.
 */
#include "screens/reports/qvqgsubsscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

} // namespace

Tqvqgsubs::Tqvqgsubs(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqgsubs"), QStringLiteral("Subscriptions"), parent)
{
    previewOnly = true;
    pptRangeShown = false;
    employeeRangeShown = false;
    btnpreview->setText(QStringLiteral("Pre&view (F5)"));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "dtpfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "dtptodate", true);
    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to View")), 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 1, 0);
    g->addWidget(edtfromperiod, 1, 1);
    g->addWidget(edtfromdate, 1, 2);
    g->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 2, 0);
    g->addWidget(edttoperiod, 2, 1);
    g->addWidget(edttodate, 2, 2);
    options->addLayout(g, optionRows++, 0, 1, 3);
    // The boxes take no typing, so eventFilter has to see their mouse presses to open the range
    // dialog.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->installEventFilter(this);
}

void Tqvqgsubs::activateOptions()
{
    Context& c = ctx();
    for (QWidget* w : {static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnpdf),
                       static_cast<QWidget*>(btnexcel), static_cast<QWidget*>(edtfilename), static_cast<QWidget*>(edtfolder),
                       static_cast<QWidget*>(edtpfolder)})
        w->hide();
    cmbnewpage->setCurrentText(QStringLiteral("No"));
    c.callmode = QStringLiteral("P");
    a137thisyrlastyr();
    // In the current tax year the range ends at the updates done; in another year the end already
    // held stays. With no updates yet, max turns 0 into 1.
    c.toperiod = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : c.toperiod);
    // Checked after toperiod is settled: a start of 9 against an end of 6 falls back to 1.
    if (c.fromperiod < 1 || c.fromperiod > c.toperiod)
        c.fromperiod = 1;
    showPeriods();
}

void Tqvqgsubs::showPeriods()
{
    const Context& c = ctx();
    // The period number is the index itself; one outside the calendar shows as an empty date.
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edtfromdate->setText(payday(c.fromperiod));
    edttodate->setText(payday(c.toperiod));
}

void Tqvqgsubs::periodBoxClick()
{
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    Context& c = ctx();
    // The end follows the start when they cross: 8 to 5 becomes 8 to 8.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    showPeriods();
}

SubsOptions Tqvqgsubs::subsOptions() const
{
    const Context& c = ctx();
    SubsOptions o;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    o.newPage = cmbnewpage->currentText() == QLatin1String("Yes");
    return o;
}

bool Tqvqgsubs::runReport()
{
    const bool ok = subscriptionsPreview(subsOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    btnexitClick();
    return ok;
}

bool Tqvqgsubs::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress
        && (watched == edtscryear || watched == edtfromperiod || watched == edtfromdate || watched == edttoperiod || watched == edttodate)) {
        // T marks a press on the end of the range, F one on the start or the year.
        ctx().kindletter = watched == edttoperiod || watched == edttodate ? QStringLiteral("T") : QStringLiteral("F");
        periodBoxClick();
        return true;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
