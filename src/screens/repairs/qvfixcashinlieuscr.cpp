/*
 * Shows one dialog in two modes and starts the matching repair run: mode 1 corrects CILL for a
 * year and period range, mode 2 journalises leave for a year. The first show event calls
 * FormActivate, which picks the mode, fills the boxes and decides which controls appear. Each run
 * handler brackets its repair call with showRun(true) and showRun(false). In between, the running_
 * flag blocks a second run, leaving and the range dialog, and lets the shared progress signal fill
 * the progress panel.
 */
#include "screens/repairs/qvfixcashinlieuscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "repairs/cashinlieu.h"
#include "repairs/fixmodes.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/repairs/repairscreenparts.h"

#include <QComboBox>
#include <QMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

Tqvfixcashinlieu::Tqvfixcashinlieu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixcashinlieu"));
    setWindowTitle(QStringLiteral("Correct CILL "));
    auto* outer = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    // The parent, grid and row counter are parameters because the same helper fills both the main
    // form and the progress panel, each with a counter of its own.
    auto box = [&](QWidget* parent, QGridLayout* grid, int& r, const char* name, const QString& caption, QLabel** label = nullptr) {
        return captionedBox(parent, grid, r, name, caption, label);
    };
    edtcompany = box(this, form, row, "edtcompany", QStringLiteral("Company"));
    edtcompanyname = box(this, form, row, "edtcompanyname", QString());
    edtscryear = box(this, form, row, "edtscryear", QStringLiteral("Currrent Tax Year"));
    edtscryear->setReadOnly(false);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = box(this, form, row, "edtfromperiod", QStringLiteral("Pay Period From"), &lblfromperiod);
    edtfromdate = box(this, form, row, "edtfromdate", QString());
    edttoperiod = box(this, form, row, "edttoperiod", QStringLiteral("Pay Period To"), &lbltoperiod);
    edttodate = box(this, form, row, "edttodate", QString());
    // The two period boxes are opened for typing; their dates are looked up from the number, so
    // the date boxes are not.
    for (QLineEdit* e : {edtfromperiod, edttoperiod}) e->setReadOnly(false);
    cmbqty = makeCombo(this, "cmbqty", {QStringLiteral("Quantity"), QStringLiteral("Value")});
    cmbqty->setVisible(false);
    outer->addLayout(form);

    // The progress boxes, the wait label and the gauge sit in one child widget, so showRun can
    // show or hide the whole group with a single call.
    pnlprogress = new QWidget(this);
    auto* pg = new QGridLayout(pnlprogress);
    int prow = 0;
    edtstart = box(pnlprogress, pg, prow, "edtstart", QStringLiteral("Start Time"));
    edtcurrent = box(pnlprogress, pg, prow, "edtcurrent", QStringLiteral("Current Time"));
    edtnumber = box(pnlprogress, pg, prow, "edtnumber", QStringLiteral("Employee Number"));
    edtname = box(pnlprogress, pg, prow, "edtname", QString());
    edtread = box(pnlprogress, pg, prow, "edtread", QStringLiteral("Employees Read"));
    edttotal = box(pnlprogress, pg, prow, "edttotal", QStringLiteral("Total Employees"));
    edtcurrentstaff = box(pnlprogress, pg, prow, "edtcurrentstaff", QStringLiteral("Total Current Staff"));
    lblwait = makeLabel(pnlprogress, "lblwait", QStringLiteral("Please wait whilst we filter the necessary tables"));
    lblwait->setStyleSheet(QStringLiteral("color: red"));
    pg->addWidget(lblwait, prow++, 0, 1, 2);
    gaugePaygen = makeNamed<QProgressBar>(pnlprogress, "gaugePaygen");
    pg->addWidget(gaugePaygen, prow++, 0, 1, 2);
    outer->addWidget(pnlprogress);

    auto* buttons = new QHBoxLayout;
    btncill = makeButton(this, "btncill", QStringLiteral("Correct CILL (F9)"));
    btnjournal = makeButton(this, "btnjournal", QStringLiteral("Journal Leave Allowances CILL (F9)"));
    btnfix = makeButton(this, "btnfix", QStringLiteral("Correct CILL (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.text = QStringLiteral("Exit")});
    for (QPushButton* b : {btncill, btnjournal, btnfix, btnexit})
        buttons->addWidget(b);
    buttons->addWidget(imgexit);
    outer->addLayout(buttons);
    // btnfix stays hidden, but its handler is still in use: the Save key below calls btnfixClick
    // directly.
    btnfix->setVisible(false);
    btnexit->setVisible(false);

    connect(btncill, &QPushButton::clicked, this, &Tqvfixcashinlieu::btncillClick);
    connect(btnjournal, &QPushButton::clicked, this, &Tqvfixcashinlieu::btnjournalClick);
    connect(btnfix, &QPushButton::clicked, this, &Tqvfixcashinlieu::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixcashinlieu::imgexitClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvfixcashinlieu::imgexitClick);
    connect(edtfromperiod, &QLineEdit::editingFinished, this, &Tqvfixcashinlieu::edtfromperiodExit);
    connect(edttoperiod, &QLineEdit::editingFinished, this, &Tqvfixcashinlieu::edttoperiodExit);
    // The progress object is shared by the whole program, so its signal can also arrive for work
    // this screen did not start; the running_ test drops those. The first signal of a run also
    // hides the wait label that showRun put up.
    connect(&progress(), &Progress::changed, this, [this] {
        if (!running_) return;
        const Progress& p = progress();
        lblwait->setVisible(false);
        edtstart->setText(p.startTimeText());
        edtcurrent->setText(p.currentTimeText());
        edtnumber->setText(captionNumber(p.caption()));
        edtname->setText(captionName(p.caption()));
        edtread->setText(QString::number(p.count()));
        // A maximum of at least 1 keeps the gauge out of Qt's busy display, which a range of 0 to
        // 0 would give. The value is capped at the total: with a count of 205 and a total of 200
        // the gauge gets 200.
        gaugePaygen->setMaximum(int(qMax<qint64>(p.total(), 1)));
        gaugePaygen->setValue(int(qMin(p.count(), p.total())));
    });
    // The date boxes are watched along with the year and period boxes, so a click on a date opens
    // the range dialog too.
    for (QLineEdit* e : {edtscryear, edtfromperiod, edtfromdate, edttoperiod, edttodate}) e->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { btnfixClick(); });
    keys_->on(ScreenKey::Leave, [this] { imgexitClick(); });
    // The year and period boxes take digits and signs only (without a beep).
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod}) keepNumberText(e, NumericSet::Amount, false);
}

// Turns a left click on the year, period or date boxes into the period-range dialog. This happens
// only when the program has set such a dialog and no run is on; otherwise the click goes to the
// box as usual and the user can type. Returning true keeps the click from reaching the box as
// well.
bool Tqvfixcashinlieu::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !running_ &&
        rangeDialogs().showperiodrange &&
        (watched == edtscryear || watched == edtfromperiod || watched == edtfromdate || watched == edttoperiod || watched == edttodate)) {
        edtfromperiodClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tqvfixcashinlieu::edtfromperiodClick()
{
    // A false result leaves the boxes as they were. After a true one the choice is read from the
    // shared context, not from the dialog.
    if (!rangeDialogs().showperiodrange()) return;
    const Context& c = ctx();
    // The year goes in first because the two date look-ups below read it back through year().
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    // setText does not emit editingFinished, so the exit handlers are called by hand to refresh
    // the dates.
    edtfromperiodExit();
    edttoperiodExit();
}

void Tqvfixcashinlieu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once. The flag limits the set-up to the first time, so a
    // later show keeps what the user has entered.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Looks up the pay day of a period in the year typed on the screen, which may differ from the
// context's viewed year.
QString Tqvfixcashinlieu::periodDate(int period) const
{
    return dm().ibquorin
        .scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"), {ctx().c2comp, year(), period})
        .toString()
        .trimmed();
}

// Gives the typed year, or the context's viewed year when the text is not a whole number. With
// "2023" in the box it gives 2023; with an empty box it gives viewyear.
int Tqvfixcashinlieu::year() const
{
    bool ok = false;
    const int y = edtscryear->text().trimmed().toInt(&ok);
    return ok ? y : ctx().viewyear;
}

void Tqvfixcashinlieu::FormActivate()
{
    // Only a report number of 2 selects the journal mode; every other value falls to mode 1.
    mode_ = ctx().reportno == 2 ? 2 : 1;
    a003startup();
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtscryear->setText(QString::number(c.viewyear));
    setWindowTitle(mode_ == 2 ? QStringLiteral("Journalise Annual Leave") : QStringLiteral("Correct CILL"));
    edttotal->setText(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ?"), {c.c2comp}).toString());
    // Current staff are those with no end year; coalesce makes a null end year count the same as
    // 0.
    edtcurrentstaff->setText(
        dm().ibquorin.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and coalesce(m1endyr, 0) = 0"), {c.c2comp}).toString());
    edtfromperiod->setText(QStringLiteral("1"));
    // The range starts as period 1 up to the company's current period. With c2period at 0 the
    // upper end is still 1.
    edttoperiod->setText(QString::number(qMax(1, c.c2period)));
    edtfromperiodExit();
    edttoperiodExit();
    for (QWidget* w : std::initializer_list<QWidget*>{lblfromperiod, edtfromperiod, edtfromdate, lbltoperiod, edttoperiod, edttodate, btncill})
        w->setVisible(mode_ == 1);
    btnjournal->setVisible(mode_ == 2);
    pnlprogress->setVisible(false);
}

void Tqvfixcashinlieu::edtfromperiodExit() { edtfromdate->setText(periodDate(edtfromperiod->text().toInt())); }

void Tqvfixcashinlieu::edttoperiodExit() { edttodate->setText(periodDate(edttoperiod->text().toInt())); }

// Switches the screen between its idle and running states. Only the button that belongs to the
// mode comes back afterwards, and running_ must be false again before imgexitClick will close the
// screen.
void Tqvfixcashinlieu::showRun(bool running)
{
    running_ = running;
    pnlprogress->setVisible(running);
    lblwait->setVisible(running);
    imgexit->setVisible(!running);
    btncill->setVisible(!running && mode_ == 1);
    btnjournal->setVisible(!running && mode_ == 2);
}

void Tqvfixcashinlieu::btncillClick()
{
    if (running_) return;
    showRun(true);
    // The call returns when the run is over, so the lines after it restore the screen and close
    // it. A period box without a number is passed on as 0.
    correctcill(year(), edtfromperiod->text().trimmed().toInt(), edttoperiod->text().trimmed().toInt());
    showRun(false);
    accept();
}

// Unlike btncillClick, this run is given the year alone, without the period range.
void Tqvfixcashinlieu::btnfixClick()
{
    if (running_) return;
    showRun(true);
    rebuildcill(year());
    showRun(false);
    accept();
}

void Tqvfixcashinlieu::btnjournalClick()
{
    if (running_) return;
    showRun(true);
    journalleave(year());
    showRun(false);   // the screen stays open
}

// Does nothing during a run, so the dialog the progress handler writes to stays open until the run
// has ended.
void Tqvfixcashinlieu::imgexitClick()
{
    if (running_) return;
    accept();
}

} // namespace qv
