/*
 * Collects what is to be reversed (year, period, leave only or not, one employee or all) and hands
 * it to reversal::startReversal. FormActivate sets the boxes from the context and the mode, and
 * fillperiods rebuilds the period list whenever the viewed year changes. Both ways to start meet
 * in run(), which packs the boxes into a ReversalChoice: the button asks first and closes the
 * screen, F9 does neither. The busy flag and the current employee live in the shared
 * reversal::reversal(), which showProgress reads on each signal from progress().
 */
#include "screens/periods/qvreversescr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "periods/reversal.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

bool reversalBusy() { return reversal::reversal().runbusy == QLatin1String("Y"); }

// A Yes/No box holds "Yes" or "No": any other text becomes "No".
void normalise(QComboBox* box)
{
    // The comparison is exact, so an empty box or "yes" in small letters also becomes "No".
    // Setting the text can fire currentTextChanged and lead back here; the second call finds a
    // valid text and stops.
    if (box->currentText() != kYes && box->currentText() != kNo) box->setCurrentText(kNo);
}
// Anything other than "Yes" turns into "Yes", so a box holding neither word ends up valid too.
void toggle(QComboBox* box) { box->setCurrentText(box->currentText() == kYes ? kNo : kYes); }

} // namespace

Tqvreverse::Tqvreverse(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvreverse"));
    setWindowTitle(QStringLiteral("Reverse Transaction"));
    // The mode is fixed when the screen is built: a later change of screenmode has no effect on
    // it, and any value other than 2 counts as 1.
    reversemode_ = ctx().screenmode == 2 ? 2 : 1;
    buildForm();
    connect(&progress(), &Progress::changed, this, &Tqvreverse::showProgress);
}

void Tqvreverse::buildForm()
{
    CaptionedGrid rows(this);
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    rows.add(QStringLiteral("Company"), edtcompany, edtcompanyname);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    rows.add(QStringLiteral("Company Tax Year"), edttaxyear);
    edtscryear = makeEdit(this, "edtscryear",
                          EditForm{.readOnly = true, .hint = QStringLiteral("Click here to See figures for another financial year")});
    rows.add(QStringLiteral("Tax Year"), edtscryear);
    edtupdates = makeEdit(this, "edtupdates", true);
    rows.add(QStringLiteral("Last Pay Update"), edtupdates);
    edtperiod = makeEdit(this, "edtperiod", true);
    rows.add(QStringLiteral("Pay Period"), edtperiod);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    rows.add(QStringLiteral("Pay Days Left"), edtpdaysleft);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    rows.add(QStringLiteral("Pay Date"), edtpaydate);
    edtytdemp = makeEdit(this, "edtytdemp", true);
    rows.add(QStringLiteral("YTD Staff"), edtytdemp);
    cmbperiod = makeCombo(this, "cmbperiod", {}, {.editable = true});
    // Two characters limit the period to 99. The box is editable, so a number outside the list can
    // be typed; it is passed on as text and not checked here.
    cmbperiod->lineEdit()->setMaxLength(2);
    rows.add(QStringLiteral("Pay Period to Reverse"), cmbperiod);
    cmbleave = makeCombo(this, "cmbleave", {}, {.editable = true});
    cmbleave->addItems({kNo, kYes});
    rows.add(QStringLiteral("Remove Leave only"), cmbleave);
    cmbspecific = makeCombo(this, "cmbspecific", {}, {.editable = true});
    cmbspecific->addItems({kNo, kYes});
    rows.add(QStringLiteral("Specific Employee"), cmbspecific);
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5, .hint = QStringLiteral("Type in the Employee Number")});
    edtsurname = makeEdit(this, "edtsurname", true);
    rows.add(QStringLiteral("Employee Number"), edtempno, edtsurname);
    edtnumber = makeEdit(this, "edtnumber", true);
    rows.add(QStringLiteral("Employee Number"), edtnumber);
    edtname = makeEdit(this, "edtname", true);
    rows.add(QStringLiteral("Name"), edtname);
    edtcount = makeEdit(this, "edtcount", true);
    rows.add(QStringLiteral("Employees Read"), edtcount);

    gaugeUpdate = makeNamed<QProgressBar>(this, "gaugeUpdate");
    // The caption depends on the mode and is set in FormActivate.
    btnupdate = makeButton(this, "btnupdate", QString(), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("&Exit Program (Esc)"), {.enterMayPress = true});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnupdate);
    buttons->addStretch();
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.layout());
    outer->addLayout(buttons);
    outer->addWidget(gaugeUpdate);

    connect(btnupdate, &QPushButton::clicked, this, &Tqvreverse::btnupdateClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvreverse::btnexitClick);
    connect(cmbspecific->lineEdit(), &QLineEdit::editingFinished, this, &Tqvreverse::cmbspecificExit);
    // Picking from the list does not end an edit, so the change signal is needed as well to show
    // or hide the employee boxes at once.
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { cmbspecificExit(); });
    connect(cmbleave->lineEdit(), &QLineEdit::editingFinished, this, [this] { normalise(cmbleave); });
    connect(edtempno, &QLineEdit::editingFinished, this, &Tqvreverse::edtempnoExit);
    // An editable combo box receives its mouse events in its inner line edit, so the filter has to
    // sit there and not on the combo itself.
    for (QObject* o : {static_cast<QObject*>(edtscryear), static_cast<QObject*>(cmbleave->lineEdit()),
                       static_cast<QObject*>(cmbspecific->lineEdit()), static_cast<QObject*>(edtempno)})
        o->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this]() {
        if (!reversalBusy()) close();
    });
    keys_->on(ScreenKey::Save, [this]() { btnupdateKeyDown(); });
}

bool Tqvreverse::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbleave->lineEdit()) cmbleaveDblClick();
        if (watched == cmbspecific->lineEdit()) cmbspecificDblClick();
    } else if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) edtscryearClick();
        // A press empties the number for a fresh entry. The surname stays until the edit ends,
        // when edtempnoExit finds the box empty and clears it.
        if (watched == edtempno) edtempno->clear();
    }
    // The event is passed on in all cases, so the boxes still place the cursor and select text as
    // usual.
    return QDialog::eventFilter(watched, e);
}

void Tqvreverse::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvreverse::FormActivate()
{
    Context& c = ctx();
    a003startup();
    n412mastercount();
    // Without a viewed year in the context the company's tax year is used: viewyear 0 with tax
    // year 2024 gives 2024.
    viewyear_ = c.viewyear > 0 ? c.viewyear : c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtpaydate->setText(c.c2paydate);
    edtytdemp->setText(QString::number(c.c2ytdemp));
    cmbspecific->setCurrentText(kNo);
    cmbleave->setCurrentText(reversemode_ == 2 ? kYes : kNo);
    btnupdate->setText(reversemode_ == 2 ? QStringLiteral("Remove Leave Transaction") : QStringLiteral("Reverse Transaction"));
    // Called directly because the box already holds "No" from its first item; setting the same
    // text again sends no signal, and the employee boxes would stay visible.
    cmbspecificExit();
    fillperiods();
    btnupdate->show();
    btnexit->show();
}

// The periods of the viewed year: 1 to the number of its pay updates, the last one chosen.
void Tqvreverse::fillperiods()
{
    Context& c = ctx();
    // The viewed year must be in the context before a236updatesscryear(), as yearupdates is read
    // for that year right after it.
    c.viewyear = viewyear_;
    edtscryear->setText(QString::number(viewyear_));
    a236updatesscryear();
    const int updates = c.yearupdates;
    edtupdates->setText(QString::number(updates));
    cmbperiod->clear();
    // With 3 updates the list is 1, 2, 3 and 3 is chosen. With none, both the list and the box are
    // empty.
    for (int p = 1; p <= updates; ++p) cmbperiod->addItem(QString::number(p));
    cmbperiod->setCurrentText(updates > 0 ? QString::number(updates) : QString());
}

void Tqvreverse::edtscryearClick()
{
    if (reversalBusy()) return;
    LineEditField year(edtscryear);
    // Noted before the call: the year in the context is taken over only if a chooser is installed
    // and has left a year above 0. Otherwise the period list stays as it is.
    const bool chooser = bool(rangeDialogs().showperiodrange);
    n25chgyear(year);
    if (!chooser || ctx().viewyear <= 0) return;
    viewyear_ = ctx().viewyear;
    fillperiods();
}

void Tqvreverse::cmbleaveDblClick() { toggle(cmbleave); }
void Tqvreverse::cmbspecificDblClick() { toggle(cmbspecific); }

void Tqvreverse::cmbspecificExit()
{
    normalise(cmbspecific);
    const bool specific = cmbspecific->currentText() == kYes;
    // Hiding the number does not clear it. run() still passes the text, but with specific set to
    // false.
    edtempno->setVisible(specific);
    edtsurname->setVisible(specific);
}

void Tqvreverse::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty()) {
        edtsurname->clear();
        return;
    }
    const QString number = a24rspacejustify(typed, 5);
    const QString name = dm().ibquorin.scalar(QStringLiteral("select m1name from qvmaster where m1comp = ? and m1number = ?"),
                                              {ctx().c2comp, number})
                             .toString()
                             .trimmed();
    // An unknown number gives no message: the surname is emptied, while the typed text and the
    // context's m1number stay as they were.
    if (name.isEmpty()) {
        edtsurname->clear();
        return;
    }
    edtempno->setText(number);
    edtsurname->setText(name);
    ctx().m1number = number;
}

void Tqvreverse::showProgress()
{
    const Progress& p = progress();
    const reversal::ReversalRun& r = reversal::reversal();
    // The maximum never drops below 1, because a range of 0 to 0 would show a busy bar; a total of
    // 0 therefore gives an empty one.
    gaugeUpdate->setMaximum(int(qMax<qint64>(1, p.total())));
    gaugeUpdate->setValue(int(qMin(p.count(), p.total())));
    edtnumber->setText(r.number);
    edtname->setText(r.name);
    edtcount->setText(QString::number(r.readcount));
}

void Tqvreverse::run()
{
    // F9 does not move the focus, so text still being typed in a box may not have been checked
    // yet.
    normalise(cmbleave);
    normalise(cmbspecific);
    reversal::ReversalChoice choice;
    choice.year = viewyear_;
    choice.periodText = cmbperiod->currentText();
    choice.leaveOnly = cmbleave->currentText() == kYes;
    choice.specific = cmbspecific->currentText() == kYes;
    choice.employee = edtempno->text();
    // Neither button comes back after this. As btnupdateKeyDown asks whether the run button is
    // visible, a second F9 on the same screen does nothing.
    btnupdate->hide();
    btnexit->hide();
    reversal::startReversal(choice);
}

void Tqvreverse::btnupdateClick()
{
    if (reversalBusy()) return;
    reversal::ReversalChoice choice;
    choice.leaveOnly = cmbleave->currentText() == kYes;
    choice.specific = cmbspecific->currentText() == kYes;
    choice.employee = edtempno->text().trimmed();
    // This choice serves only to word the question; run() builds its own with year and period. A
    // period box without a valid number counts as 0 here.
    if (dialogs().confirm(reversal::reversalQuestion(choice, cmbperiod->currentText().trimmed().toInt()))) run();
    // Reached after a "no" as well, so refusing the question also closes the screen.
    close();
}

void Tqvreverse::btnupdateKeyDown()
{
    if (reversalBusy() || !btnupdate->isVisible()) return;
    run();
}

void Tqvreverse::btnexitClick()
{
    if (!reversalBusy()) close();
}

} // namespace qv
