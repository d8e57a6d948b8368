/*
 * Runs the agricultural NEC return in one of two forms, for the current period or for a chosen
 * range of periods, as settled by the call mode when the screen is built. The year and range are
 * held in the shared Context, while the council picked in the grid is held in nec_ and necname_.
 * activateOptions fills the grid and shows only the boxes that fit the form, and necOptions
 * gathers the state for the return. runReport checks that there is something to report, runs the
 * return and closes the screen; a12preview gives the same return without those checks and leaves
 * the screen open.
 */
#include "screens/reports/qvqgagricnecscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

namespace {

} // namespace

Tqvqgagricnec::Tqvqgagricnec(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqgagricnec"), QStringLiteral("NEC Agricultural Industry"), parent)
{
    // Read once here, so callmode must be set before the screen is created; a later change does
    // not switch the form.
    periods_ = ctx().callmode.trimmed() == QLatin1String("P");
    pptRangeShown = false;
    employeeRangeShown = false;
    auto* g = new QGridLayout;
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    g->addWidget(makeLabel(this, "lblyear", QStringLiteral("Year to View")), 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 1, 0);
    g->addWidget(edtfromperiod, 1, 1);
    g->addWidget(edtfromdate, 1, 2);
    g->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 2, 0);
    g->addWidget(edttoperiod, 2, 1);
    g->addWidget(edttodate, 2, 2);
    lblnec = makeLabel(this, "lblnec", QStringLiteral("NEC Code"));
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    g->addWidget(lblnec, 3, 0);
    g->addWidget(edtcode, 3, 1);
    g->addWidget(edtdesc, 3, 2);
    dbgnec = makeGrid(this, "dbgnec", {QStringLiteral("NEC"), QStringLiteral("Name")}, {.pickRows = false, .oneRow = false});
    g->addWidget(dbgnec, 4, 0, 1, 3);
    options->addLayout(g, optionRows++, 0, 1, 3);
    cmbnec = yesNoBox(QStringLiteral("cmbnec"), QStringLiteral("lblspecnec"), QStringLiteral("Specific NEC"), QStringLiteral("No"));
    // yesNoBox() makes this caption itself, so it is fetched by name to be hidden along with the
    // combo.
    lblspecnec = findChild<QLabel*>(QStringLiteral("lblspecnec"));
    connect(cmbnec, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool yes = t == QLatin1String("Yes");
        for (QWidget* w : {static_cast<QWidget*>(dbgnec), static_cast<QWidget*>(lblnec), static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc)})
            w->setVisible(yes);
    });
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int row, int) { dbgnecCellClick(row); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edttoperiod),
                       static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(edttodate)})
        w->installEventFilter(this);
}

void Tqvqgagricnec::activateOptions()
{
    Context& c = ctx();
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnexcel), static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(cmbnewpage)})
        w->hide();
    if (QWidget* l = findChild<QWidget*>(QStringLiteral("lblnewpage")))
        l->hide();
    dbgnec->setRowCount(0);
    // The company's own council is the starting choice. Its name stays empty when its code is not
    // among the rows read below.
    nec_ = c.c2nec;
    necname_.clear();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2nec, n2name from qvnec order by n2nec"));
    // The grid takes at most 20 councils, in code order; one sorted after those can neither be
    // picked nor give its name to the company's code.
    while (q.next() && dbgnec->rowCount() < 20) {
        const int row = dbgnec->rowCount();
        dbgnec->insertRow(row);
        dbgnec->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgnec->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        // Both sides are trimmed, so padding blanks in either code do not spoil the match.
        if (q.value(0).toString().trimmed() == c.c2nec.trimmed())
            necname_ = q.value(1).toString().trimmed();
    }
    edtcode->setText(nec_.trimmed());
    edtdesc->setText(necname_);
    // With one council or none there is nothing to choose, so the question is not shown and
    // necOptions() treats the return as not specific.
    const bool several = dbgnec->rowCount() >= 2;
    cmbnec->setVisible(several);
    lblspecnec->setVisible(several);
    cmbnec->setCurrentText(QStringLiteral("No"));
    // Hidden directly, because setting "No" on a combo that already reads "No" sends no signal to
    // do it.
    for (QWidget* w : {static_cast<QWidget*>(dbgnec), static_cast<QWidget*>(lblnec), static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc)})
        w->hide();
    for (const char* n : {"lblyear", "lblfromperiod", "lbltoperiod"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(n)))
            w->setVisible(periods_);
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edttoperiod),
                       static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(edttodate)})
        w->setVisible(periods_);
    if (periods_)
        a137thisyrlastyr();
    // Also run for the current-period form, where the boxes are hidden, because it builds the file
    // name.
    showPeriods();
}

void Tqvqgagricnec::showPeriods()
{
    const Context& c = ctx();
    // Guards the index: a period of 0 or more reads the element of that number, and one beyond the
    // list gives an empty date.
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edtfromdate->setText(payday(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edttodate->setText(payday(c.toperiod));
    buildFileName();
}

void Tqvqgagricnec::dbgnecCellClick(int row)
{
    if (row < 0 || row >= dbgnec->rowCount())
        return;
    // These members, not the edit boxes, are what necOptions() passes on, so both must be updated
    // together.
    nec_ = dbgnec->item(row, 0)->text();
    necname_ = dbgnec->item(row, 1)->text();
    edtcode->setText(nec_);
    edtdesc->setText(necname_);
}

void Tqvqgagricnec::periodBoxClick(const QString& kind)
{
    Context& c = ctx();
    c.kindletter = kind;
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // Keeps the range in order: from 9 to 4 becomes 9 to 9.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    showPeriods();
}

void Tqvqgagricnec::edtscryearClick()
{
    LineEditField sender(edtscryear);
    // The year must change first; the period set-up of activateOptions() is then repeated for it
    // before the boxes are redrawn.
    n25chgyear(sender);
    a137thisyrlastyr();
    showPeriods();
}

AgricNecOptions Tqvqgagricnec::necOptions() const
{
    const Context& c = ctx();
    AgricNecOptions o;
    o.periods = periods_;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    // isVisibleTo(this) asks whether the combo itself is hidden, not whether the dialog is on
    // screen, so the answer also holds when the return runs without the screen being shown.
    o.specific = cmbnec->isVisibleTo(this) && cmbnec->currentText() == QLatin1String("Yes");
    o.nec = nec_;
    o.necname = necname_;
    o.includeAbsent = periods_;
    return o;
}

bool Tqvqgagricnec::runReport()
{
    Context& c = ctx();
    bool ok = false;
    // The period form needs at least one update in the viewed year. Otherwise the range is reset
    // to 0 to 0 and no return is made.
    if (periods_ && c.yearupdates < 1) {
        dialogs().message(QStringLiteral("No Pay Updates Run this Year "));
        c.fromperiod = c.toperiod = 0;
    } else if (!periods_ && !agricNecDeductionsThisPeriod()) {
        // Reached only in the current-period form, when the check finds no deductions; ok stays
        // false, as it does after the message above.
        dialogs().message(kNoNecDeductions);
    } else {
        ok = agricNecOutput(necOptions(), totals_, &runprogress);
        FrameCounts n;
        n.read = totals_.read;
        n.marked = totals_.printed;
        showCounts(n);
    }
    // Closes the screen after either message as well as after a run.
    btnexitClick();
    return ok;
}

bool Tqvqgagricnec::a12preview()
{
    // Done here because this entry goes straight to the return; it shows no counts either.
    buildFileName();
    return agricNecOutput(necOptions(), totals_, &runprogress);
}

void Tqvqgagricnec::keyPressEvent(QKeyEvent* e)
{
    // Swallows both keys so that the frame's own key handling does not get them. eventFilter()
    // does the same for keys sent to a watched box, which would otherwise see them first.
    if (e->key() == Qt::Key_F10 || e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqgagricnec::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_F10 || k == Qt::Key_F8)
            return true;
    }
    // The period boxes react only in the period form; the current-period form passes the press on
    // to the frame.
    if (e->type() == QEvent::MouseButtonPress && periods_) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(QStringLiteral("F"));
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(QStringLiteral("T"));
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
