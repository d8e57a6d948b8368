/*
 * Builds the leave correction dialog and turns its ticks, typed values and period choices into one
 * LeaveOptions value. That value supplies the run button's caption, the refusal check, the
 * confirmation and finally runLeaveCorrections, so the question asked and the work done rest on
 * the same choices. The members hold the last accepted numbers and periods, while the boxes only
 * display them; the exit and click handlers keep the two in step. The first show loads the
 * defaults, ticking an option reveals the fields it needs, and a run ends by closing the dialog.
 * While running_ is set, the option boxes, the year box, the exit buttons and the keys handled
 * here do nothing.
 */
#include "screens/repairs/qvfixmaxlvescr.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/repairs/repairscreenparts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kAllowanceMask = QStringLiteral("##,###,###,##0.###");

// Used for both decimal boxes at loading, after an accepted entry and after a refused one, so a
// value looks the same however it got there.
QString threeDecimals(double v) { return formatFloat(v, kAllowanceMask); }

} // namespace

// Listens to clicked, which setChecked does not emit, so boxClicked answers the user and not a
// tick set by code. The box joins no layout here; the constructor places it.
QCheckBox* Tqvfixmaxlve::box(const char* name, const QString& caption, const QString& hint)
{
    auto* b = makeNamed<QCheckBox>(this, name, caption);
    b->setToolTip(hint);
    connect(b, &QCheckBox::clicked, this, [this, b] { boxClicked(b); });
    return b;
}

Tqvfixmaxlve::Tqvfixmaxlve(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixmaxlve"));
    setWindowTitle(QStringLiteral("Adjust Leave Details"));
    namespace lc = leavecaption;
    const QString sameMax = QStringLiteral("Reset the Maximum Leave Allowed for each employee");
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    // Both lambdas below capture this counter by reference and advance it, so it has to go back to
    // 0 before each new grid is filled.
    int row = 0;
    // A read-only box and its caption in the next row, the caption kept under the box.
    auto shownBox = [&](QGridLayout* g, const char* name, const QString& caption) {
        QLabel* label = nullptr;
        QLineEdit* e = captionedBox(this, g, row, name, caption, &label);
        // A box made without a caption may have no label, so it gets no entry in labels_;
        // showField allows for that.
        if (label) labels_[e] = label;
        return e;
    };
    edtcompany = shownBox(top, "edtcompany", QStringLiteral("Company"));
    edtcompanyname = shownBox(top, "edtcompanyname", QString());
    edttaxyear = shownBox(top, "edttaxyear", QStringLiteral("Current Tax Year"));
    edtupdates = shownBox(top, "edtupdates", QStringLiteral("Updates This Year"));
    edtperiod = shownBox(top, "edtperiod", QStringLiteral("Pay Period"));
    edtpdaysleft = shownBox(top, "edtpdaysleft", QStringLiteral("Pay Days Left"));
    outer->addLayout(top);

    auto* boxes = new QGridLayout;
    chbreverse = box("chbreverse", lc::reverse, QStringLiteral("Remove all journals for Employees that had been created when the Maximum Leave Due was Exceeded"));
    chblveallow = box("chblveallow", lc::lveallow, QStringLiteral("Reset Leave Allowance for all Current Employees"));
    chbclear = box("chbclear", lc::clear, QStringLiteral("Clear Out all Leave Records so that you can start again"));
    chbmaximum = box("chbmaximum", lc::maximum, QStringLiteral("Reset the Maximum Leave Allowed for each employee"));
    chbprevious = box("chbprevious", lc::previous, QStringLiteral("Clear Out all Leave Records so that you can start again"));
    chbjournal = box("chbjournal", lc::journal, sameMax);
    chbpastleave = box("chbpastleave", lc::pastleave, sameMax);
    chbrange = box("chbrange", lc::range, sameMax);
    chbremove = box("chbremove", lc::remove, sameMax);
    chbsick = box("chbsick", lc::sick, QStringLiteral("Correct Leave Transactions that were written away as Sick instead of Normal Leave"));
    chbcill = box("chbcill", lc::cill, lc::cill);
    chbjnl = box("chbjnl", lc::jnl, lc::jnl);
    chb2008 = box("chb2008", lc::y2008, QStringLiteral("Remove all CILL Transactions for 2008"));
    chbperiod = box("chbperiod", lc::period, lc::period);
    chbrevcill = box("chbrevcill", lc::revcill, lc::revcill);
    const QList<QCheckBox*> all{chbreverse, chblveallow, chbclear, chbmaximum, chbprevious, chbjournal, chbpastleave, chbrange,
                                chbremove, chbsick, chbcill, chbjnl, chb2008, chbperiod, chbrevcill};
    // Fills downwards, eight to a column: chbrange at index 7 lands in row 7 of column 0, and
    // chbremove at index 8 starts column 1 at row 0. The order of the list is therefore the order
    // on the screen.
    for (int i = 0; i < all.size(); ++i) boxes->addWidget(all[i], i % 8, i / 8);
    outer->addLayout(boxes);

    auto* values = new QGridLayout;
    row = 0;
    edtmaximum = shownBox(values, "edtmaximum", QStringLiteral("Maximum Leave Allowed"));
    edtlveallow = shownBox(values, "edtlveallow", QStringLiteral("Leave Allowance"));
    edtscryear = shownBox(values, "edtscryear", QStringLiteral("Tax Year"));
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    // A list of pay periods and its caption in the next row, the caption kept under the list.
    auto periodList = [&](const char* name, const QString& caption) {
        auto* label = new QLabel(caption, this);
        // The list starts empty; fillPeriods puts the periods in once the company's figures are
        // known.
        QComboBox* c = makeCombo(this, name, {}, {.visibleItems = 20});
        values->addWidget(label, row, 0);
        values->addWidget(c, row, 1);
        ++row;
        labels_[c] = label;
        return c;
    };
    cmbperiod = periodList("cmbperiod", QStringLiteral("Pay period"));
    edtqty = shownBox(values, "edtqty", QStringLiteral("Number of Days"));
    edtdate = shownBox(values, "edtdate", QStringLiteral("Period Pay Date"));
    cmbtoperiod = periodList("cmbtoperiod", QStringLiteral("To Pay Period"));
    edttodate = shownBox(values, "edttodate", QStringLiteral("To Period Pay Date"));
    // Only these three take typing. The year box stays read-only and changes through a click or
    // the chb2008 option, which is why options() can read its text directly.
    for (QLineEdit* e : {edtmaximum, edtlveallow, edtqty}) e->setReadOnly(false);
    outer->addLayout(values);

    auto* progressGrid = new QGridLayout;
    row = 0;
    edtstarttime = shownBox(progressGrid, "edtstarttime", QStringLiteral("Start Time"));
    edtcurrenttime = shownBox(progressGrid, "edtcurrenttime", QStringLiteral("Current Time"));
    edtnumber = shownBox(progressGrid, "edtnumber", QStringLiteral("Employee Number"));
    edtname = shownBox(progressGrid, "edtname", QString());
    edtcount = shownBox(progressGrid, "edtcount", QStringLiteral("Employees Amended"));
    edtactyear = shownBox(progressGrid, "edtactyear", QStringLiteral("Leave Transaction Year"));
    edtlveperiod = shownBox(progressGrid, "edtlveperiod", QStringLiteral("Leave Transaction Period"));
    edtytdemp = shownBox(progressGrid, "edtytdemp", QStringLiteral("Employees Read"));
    edtytd = shownBox(progressGrid, "edtytd", QStringLiteral("Total Employees"));
    outer->addLayout(progressGrid);
    gaugePaygen = placed(outer, makeNamed<QProgressBar>(this, "gaugePaygen"));

    const RunButtons buttons = addRunButtons(this, outer, "btnfix", QStringLiteral("Correct Leave (F9)"));
    btnfix = buttons.run;
    btnexit = buttons.exit;
    // The hidden button still works as the exit: imgexit passes its click on through click(),
    // which needs the button enabled but not visible.
    btnexit->setVisible(false);
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.hint = QStringLiteral("Exit Screen (Esc)")});
    outer->addWidget(imgexit);
    connect(btnfix, &QPushButton::clicked, this, &Tqvfixmaxlve::btnfixClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfixmaxlve::btnexitClick);
    connect(imgexit, &QPushButton::clicked, btnexit, &QPushButton::click);
    // activated comes only from a choice by the user, so the refill and setCurrentText calls in
    // fillPeriods do not run these handlers.
    connect(cmbperiod, &QComboBox::activated, this, &Tqvfixmaxlve::cmbperiodClick);
    connect(cmbtoperiod, &QComboBox::activated, this, &Tqvfixmaxlve::cmbtoperiodClick);
    // editingFinished also fires when the focus leaves. That matters because eventFilter swallows
    // Enter and moves the focus instead, and the entry is then checked on the way out.
    connect(edtmaximum, &QLineEdit::editingFinished, this, &Tqvfixmaxlve::edtmaximumExit);
    connect(edtlveallow, &QLineEdit::editingFinished, this, &Tqvfixmaxlve::edtlveallowExit);
    connect(edtqty, &QLineEdit::editingFinished, this, &Tqvfixmaxlve::edtqtyExit);
    edtscryear->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{edtmaximum, edtlveallow, cmbperiod, edtlveperiod, edtqty, edtdate, cmbtoperiod, edttodate, edtscryear})
        w->installEventFilter(this);

    // Hidden until the ticked options or a run show them.
    for (QLineEdit* e : {edtmaximum, edtlveallow, edtqty, edtdate, edttodate, edtstarttime, edtcurrenttime, edtnumber, edtname, edtcount,
                         edtactyear, edtlveperiod, edtytdemp, edtytd})
        showField(e, false);
    // The lists are hidden by hand because showField takes line edits only. Their captions are
    // sure to be in labels_, since periodList stores one for each.
    for (QComboBox* c : {cmbperiod, cmbtoperiod}) {
        c->setVisible(false);
        labels_[c]->setVisible(false);
    }
    gaugePaygen->setVisible(false);
}

// Keeps a box and its caption together. The lookup uses find so that a box without a caption does
// not add an empty entry to the map.
void Tqvfixmaxlve::showField(QLineEdit* edit, bool on)
{
    edit->setVisible(on);
    auto it = labels_.find(edit);
    if (it != labels_.end() && it->second) it->second->setVisible(on);
}

void Tqvfixmaxlve::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can receive more than one show event; loading again would overwrite the choices
    // already made.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvfixmaxlve::FormActivate()
{
    a003startup();
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtytd->setText(QString::number(c.c2ytdemp));
    year_ = c.c2taxyear;
    // The year dialog's answer is read back from this shared field in edtscryearClick, so it
    // starts at the company's current tax year.
    c.viewyear = year_;
    edtscryear->setText(QString::number(year_));
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    QSqlQuery leave = dm().ibquorin.exec(QStringLiteral("select l2max, l2lveallow from qvlvetype where l2comp = ? and l2lvetype = 'LE'"), {c.c2comp});
    // Without an 'LE' row for the company, both members keep the values they already had and the
    // boxes show those.
    if (leave.next()) {
        maximumDays_ = leave.value(0).toInt();
        newAllowance_ = leave.value(1).toDouble();
    }
    // The number of days starts out equal to the leave allowance, but is a separate value from
    // here on: editing one box leaves the other alone.
    days_ = newAllowance_;
    edtmaximum->setText(QString::number(maximumDays_));
    edtlveallow->setText(threeDecimals(newAllowance_));
    edtqty->setText(edtlveallow->text());
    // The period range of the calendar load; before any, the company's current period.
    toPeriod_ = std::max(1, c.toperiod > 0 ? c.toperiod : c.c2period);
    fillPeriods();
}

// Rebuilds both lists from 1 to toPeriod_ and resets the two selections, so toPeriod_ and the text
// of edtscryear must be set before the call.
void Tqvfixmaxlve::fillPeriods()
{
    for (QComboBox* cmb : {cmbperiod, cmbtoperiod}) {
        cmb->clear();
        for (int p = 1; p <= toPeriod_; ++p) cmb->addItem(QString::number(p));
    }
    // Removal starts at the latest period and the other options at the first: with toPeriod_ 9 the
    // first list opens on 9 when chbremove is ticked, otherwise on 1.
    fromPeriod_ = chbremove->isChecked() ? toPeriod_ : 1;
    cmbperiod->setCurrentText(QString::number(fromPeriod_));
    cmbtoperiod->setCurrentText(QString::number(toPeriod_));
    year_ = edtscryear->text().trimmed().toInt();
    showDates();
}

// Reads the members and not the lists, so each caller updates year_, fromPeriod_ or toPeriod_
// first.
void Tqvfixmaxlve::showDates()
{
    edtdate->setText(leavePeriodPayDate(year_, fromPeriod_));
    edttodate->setText(leavePeriodPayDate(year_, toPeriod_));
}

// Reacts to a tick being set or cleared: renews the run caption, shows or hides the fields that go
// with the option and moves the focus to the next likely stop.
void Tqvfixmaxlve::boxClicked(QCheckBox* b)
{
    if (running_) return;
    btnfix->setText(leaveRunCaption(options()));
    if (b == chbmaximum || b == chblveallow) {
        QLineEdit* field = b == chbmaximum ? edtmaximum : edtlveallow;
        showField(field, b->isChecked());
        if (b->isChecked())
            field->setFocus();
        else
            btnfix->setFocus();
    }
    if (b == chb2008) {
        year_ = 2010;
        edtscryear->setText(QStringLiteral("2010"));
        // options() takes the year from edtscryear, which has just changed, so the caption set at
        // the top was built with the earlier year and is built again.
        btnfix->setText(leaveRunCaption(options()));
    }
    if (b == chbjournal || b == chbpastleave || b == chbremove || b == chbjnl || b == chbrevcill || b == chbcill || b == chb2008 || b == chbperiod
        || b == chbrange) {
        // The starting period depends on this tick, so the lists are reset before the fields are
        // shown, both when it is set and when it is cleared.
        if (b == chbremove) fillPeriods();
        showValueFields();
    }
    if (b == chbreverse || b == chbclear || b == chbprevious || b == chbperiod || b == chbsick || b == chbcill || b == chb2008) btnfix->setFocus();
}

// Works out the visible fields from all the ticks together, not from the last one clicked. The
// first matching branch decides the year, first period, days and date: with chbperiod and chbrange
// both ticked, the days box stays hidden because chbperiod is tested first. If no branch matches,
// as with chbcill alone, all of them are hidden.
void Tqvfixmaxlve::showValueFields()
{
    auto period = [this](bool on) {
        cmbperiod->setVisible(on);
        labels_[cmbperiod]->setVisible(on);
    };
    bool year = false, from = false, qty = false, date = false;
    if (chbperiod->isChecked()) {
        year = from = date = true;
    } else if (chb2008->isChecked()) {
        year = true;
        btnfix->setText(leaveRunCaption(options()));
    } else if (chbjnl->isChecked() || chbrevcill->isChecked()) {
        year = from = qty = date = true;
    } else if (chbjournal->isChecked() || chbpastleave->isChecked() || chbrange->isChecked() || chbremove->isChecked()) {
        from = qty = date = true;
        year = chbremove->isChecked();
    }
    showField(edtscryear, year);
    period(from);
    showField(edtqty, qty);
    showField(edtdate, date);
    // Tested apart from the branches above, so the captions change to their "From" wording
    // whenever chbrange is ticked, whichever branch was taken.
    const bool range = chbrange->isChecked();
    labels_[cmbperiod]->setText(range ? QStringLiteral("From Pay period") : QStringLiteral("Pay period"));
    labels_[edtdate]->setText(range ? QStringLiteral("From Period Pay Date") : QStringLiteral("Period Pay Date"));
    const bool to = range || chbperiod->isChecked();
    cmbtoperiod->setVisible(to);
    labels_[cmbtoperiod]->setVisible(to);
    showField(edttodate, to);
}

// The year picked comes back through ctx().viewyear and not as a return value; zero or less leaves
// the screen as it was.
void Tqvfixmaxlve::edtscryearClick()
{
    if (running_) return;
    LineEditField field(edtscryear);
    n25chgyear(field);
    if (ctx().viewyear <= 0) return;
    // The text goes in before fillPeriods, which takes year_ from this box and looks up the pay
    // dates with it.
    edtscryear->setText(QString::number(ctx().viewyear));
    toPeriod_ = std::max(1, ctx().toperiod);
    fillPeriods();
    showValueFields();
}

void Tqvfixmaxlve::cmbperiodClick()
{
    fromPeriod_ = cmbperiod->currentText().toInt();
    showDates();
}

void Tqvfixmaxlve::cmbtoperiodClick()
{
    toPeriod_ = cmbtoperiod->currentText().toInt();
    showDates();
}

void Tqvfixmaxlve::edtmaximumExit()
{
    bool ok = false;
    const int v = edtmaximum->text().trimmed().toInt(&ok);
    // Whole numbers only: " 21 " is trimmed and accepted, while "12.5" or an empty box brings the
    // message and puts the last accepted number back.
    if (!ok) {
        dialogs().error(QStringLiteral("'") + edtmaximum->text() + QStringLiteral("' is not a valid whole number"));
        edtmaximum->setText(QString::number(maximumDays_));
        return;
    }
    maximumDays_ = v;
}

void Tqvfixmaxlve::edtlveallowExit()
{
    QString after, good;
    long double v = 0;
    c01formatamt(edtlveallow->text(), after, v, good, 3);
    // Anything but "Y" means the text was not accepted; the previous allowance returns to the box
    // without a message from this method.
    if (good != QLatin1String("Y")) {
        edtlveallow->setText(threeDecimals(newAllowance_));
        return;
    }
    newAllowance_ = double(v);
    edtlveallow->setText(threeDecimals(newAllowance_));
}

void Tqvfixmaxlve::edtqtyExit()
{
    QString after, good;
    long double v = 0;
    c01formatamt(edtqty->text(), after, v, good, 3);
    if (good != QLatin1String("Y")) {
        edtqty->setText(threeDecimals(days_));
        return;
    }
    // The box is rewritten from the stored number, so what the user sees afterwards is the value
    // the run will get.
    days_ = double(v);
    edtqty->setText(threeDecimals(days_));
}

// Numbers and periods come from the members, so typed text counts only after its exit handler has
// accepted it. They are filled in whether or not their fields are visible; the flags tell which
// options were chosen.
LeaveOptions Tqvfixmaxlve::options() const
{
    LeaveOptions o;
    o.reverse = chbreverse->isChecked();
    o.lveallow = chblveallow->isChecked();
    o.clear = chbclear->isChecked();
    o.maximum = chbmaximum->isChecked();
    o.previous = chbprevious->isChecked();
    o.journal = chbjournal->isChecked();
    o.pastleave = chbpastleave->isChecked();
    o.range = chbrange->isChecked();
    o.remove = chbremove->isChecked();
    o.sick = chbsick->isChecked();
    o.cill = chbcill->isChecked();
    o.jnl = chbjnl->isChecked();
    o.y2008 = chb2008->isChecked();
    o.period = chbperiod->isChecked();
    o.revcill = chbrevcill->isChecked();
    o.maximumDays = maximumDays_;
    o.newAllowance = newAllowance_;
    o.days = days_;
    o.year = edtscryear->text().trimmed().toInt();
    o.fromPeriod = fromPeriod_;
    o.toPeriod = toPeriod_;
    return o;
}

void Tqvfixmaxlve::btnfixClick()
{
    // F9 reaches this method without going through the button, so the button's visibility has to
    // be tested here as well.
    if (running_ || !btnfix->isVisible()) return;
    // The typed values count even when the field still has the focus.
    if (edtmaximum->hasFocus()) edtmaximumExit();
    if (edtlveallow->hasFocus()) edtlveallowExit();
    if (edtqty->hasFocus()) edtqtyExit();
    // One copy serves the check, the question and the run. A period list touched during the run
    // changes the members but not the work under way.
    const LeaveOptions o = options();
    const QString refusal = leaveChoiceRefusal(o);
    if (!refusal.isEmpty()) {
        // OK goes back to the screen to change the choices; Cancel closes it without a run.
        if (dialogs().okCancel(refusal))
            btnfix->setFocus();
        else
            reject();
        return;
    }
    if (!dialogs().okCancel(leaveConfirmation(o))) {
        reject();
        return;
    }
    // Set before any work begins, because the handlers test it to ignore clicks and keys that
    // arrive while progress is being displayed.
    running_ = true;
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtnumber, edtname}) showField(e, true);
    btnfix->setVisible(false);
    btnexit->setVisible(false);
    // Only these two options show the transaction year and period boxes; for other runs they stay
    // hidden.
    const bool history = o.clear || o.previous;
    showField(edtactyear, history);
    showField(edtlveperiod, history);
    showField(edtcount, o.jnl);
    gaugePaygen->setVisible(true);
    gaugePaygen->setValue(0);
    edtytdemp->setText(QStringLiteral("0"));
    edtcount->setText(QStringLiteral("0"));
    Progress& p = progress();
    // The connection is kept so that it can be dropped after the run; progress() is shared, and
    // later changes to it should not write into this dialog.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        edtstarttime->setText(p.startTimeText());
        edtcurrenttime->setText(p.currentTimeText());
        // A maximum of 0 makes Qt draw a moving busy bar, used while the total is unknown;
        // otherwise the bar counts in percent.
        gaugePaygen->setMaximum(p.total() > 0 ? 100 : 0);
        gaugePaygen->setValue(p.percent());
        showTranRow();
    });
    // -1 stands for no row reached yet. Resetting both pairs makes the first reported row differ
    // from the shown one, so it gets displayed.
    tranRow_ = shownTranRow_ = {-1, -1};
    // The first callback fills the employee boxes directly. The second only remembers the row, and
    // showTranRow writes it out when progress next changes.
    runLeaveCorrections(
        o, nullptr,
        [this](const QString& number, const QString& name, int read, int amended) {
            edtnumber->setText(number.trimmed());
            edtname->setText(name);
            edtytdemp->setText(QString::number(read));
            edtcount->setText(QString::number(amended));
        },
        QString(), [this](int tranYear, int tranPeriod) { tranRow_ = {tranYear, tranPeriod}; });
    disconnect(conn);
    showTranRow();   // the last row walked
    running_ = false;
    // accept() is reached only after a run; the other ways out in these handlers use reject(), so
    // the dialog's result tells the two apart.
    accept();
}

// "Leave Transaction Year" and "Leave Transaction Period": the history row the run has reached,
// shown as the run's progress is shown (at most every 50 ms), never for each row.
void Tqvfixmaxlve::showTranRow()
{
    // Nothing is written before the first row is reported or when the row is the one already on
    // screen, which saves needless repainting.
    if (tranRow_.first < 0 || tranRow_ == shownTranRow_) return;
    shownTranRow_ = tranRow_;
    edtactyear->setText(QString::number(tranRow_.first));
    edtlveperiod->setText(QString::number(tranRow_.second));
}

void Tqvfixmaxlve::btnexitClick()
{
    if (running_) return;
    reject();
}

// Enter moves to the next field instead of pressing a button. During a run each key is dropped
// here, Escape included, so QDialog's own closing on Escape is not reached.
void Tqvfixmaxlve::keyPressEvent(QKeyEvent* e)
{
    if (running_) return;
    switch (e->key()) {
    case Qt::Key_F9: btnfixClick(); return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvfixmaxlve::eventFilter(QObject* watched, QEvent* e)
{
    // The press is consumed: the read-only year box opens the year choice instead of taking the
    // cursor.
    if (watched == edtscryear && e->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // These four keys are handled before the number check, so F9, Escape and Enter behave the same
    // inside a field as elsewhere on the screen.
    if (k->key() == Qt::Key_F9 || k->key() == Qt::Key_Escape || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        keyPressEvent(k);
        return true;
    }
    // The result is the filter's answer: true stops the key before the field receives it, false
    // lets it through.
    return refuseNumberKey(k, NumericSet::Amount);
}

} // namespace qv
