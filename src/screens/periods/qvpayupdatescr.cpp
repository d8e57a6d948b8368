/*
 * Shows the pay period about to be closed and starts the run that closes it. On first show,
 * FormActivate loads the settings and staff counts; a run then goes through checkandrun, from the
 * button after a question or from F9 without one. The state of the run is shared, not held here:
 * update::payupdate() carries the busy flag, the current employee and the counters, and progress()
 * sends the signal that makes showProgress copy them into the boxes. Once startPayUpdate has
 * returned its outcome, the exit button's handler resets the busy flag and closes the dialog.
 */
#include "screens/periods/qvpayupdatescr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "periods/payupdate.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;

bool updateBusy() { return update::payupdate().runbusy == kY; }

// The code is trimmed first, so "M " still gives "Monthly". A code outside the five is shown as it
// stands, and a blank one leaves the box empty.
QString paidText(const QString& paid)
{
    const QString p = paid.trimmed();
    if (p == QLatin1String("M")) return QStringLiteral("Monthly");
    if (p == QLatin1String("W")) return QStringLiteral("Weekly");
    if (p == QLatin1String("F")) return QStringLiteral("Fortnightly");
    if (p == QLatin1String("B")) return QStringLiteral("Bi-Monthly");
    if (p == QLatin1String("T")) return QStringLiteral("Tri-Weekly");
    return p;
}

} // namespace

Tqvpayupdate::Tqvpayupdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvpayupdate"));
    setWindowTitle(QStringLiteral("Pay Update"));
    buildForm();
    // The shared run state is reset while the screen is being built, so it must come before
    // prepareupdate(), which FormActivate calls at the first show.
    update::resetPayUpdate();
    connect(&progress(), &Progress::changed, this, &Tqvpayupdate::showProgress);
}

void Tqvpayupdate::buildForm()
{
    auto* grid = new QGridLayout;
    int row = 0;
    // Takes the member pointer by reference, so the call itself fills in the edit field. The
    // second box is optional, and its name must be given together with it.
    auto addRow = [&](const QString& caption, QLineEdit*& e, const char* name, QLineEdit** e2 = nullptr, const char* name2 = nullptr) {
        e = makeEdit(this, name, true);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(e, row, 1);
        if (e2) {
            *e2 = makeEdit(this, name2, true);
            grid->addWidget(*e2, row, 2);
        }
        ++row;
    };
    addRow(QStringLiteral("Company"), edtcompany, "edtcompany", &edtcompanyname, "edtcompanyname");
    addRow(QStringLiteral("Tax Year"), edttaxyear, "edttaxyear");
    addRow(QStringLiteral("Pay Period"), edtperiod, "edtperiod");
    addRow(QStringLiteral("Pay Date"), edtpaydate, "edtpaydate");
    addRow(QStringLiteral("Pay Days Left"), edtpdaysleft, "edtpdaysleft");
    addRow(QStringLiteral("Month End"), edtmonthend, "edtmonthend");
    addRow(QStringLiteral("When Paid"), edtpaid, "edtpaid");
    addRow(QStringLiteral("Updates This Year"), edtupdates, "edtupdates");
    addRow(QStringLiteral("Last Pay Update"), edtlastupdate, "edtlastupdate");
    addRow(QStringLiteral("Current Employees"), edtempcount, "edtempcount");
    addRow(QStringLiteral("YTD Staff"), edtytdemp, "edtytdemp");
    addRow(QStringLiteral("Employees in Data Base"), edttotalstaff, "edttotalstaff");
    addRow(QStringLiteral("Employee Number"), edtnumber, "edtnumber");
    addRow(QStringLiteral("Name"), edtname, "edtname");
    addRow(QStringLiteral("Employees Read"), edtcount, "edtcount");
    addRow(QStringLiteral("Current Staff Updated"), edtcurrent, "edtcurrent");
    addRow(QStringLiteral("Start Time"), edtstarttime, "edtstarttime");
    addRow(QStringLiteral("Current Time"), edtcurrenttime, "edtcurrenttime");
    edtfile = makeEdit(this, "edtfile", true);
    grid->addWidget(edtfile, row++, 1);
    // These three have no meaning before a run; checkandrun shows them.
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtfile}) e->hide();

    gaugeUpdate = makeNamed<QProgressBar>(this, "gaugeUpdate");
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Year to Date Totals (F9)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("&Exit Program (Esc)"), {.enterMayPress = true});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnupdate);
    buttons->addStretch();
    buttons->addWidget(imgexit);
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    outer->addWidget(gaugeUpdate);

    connect(btnupdate, &QPushButton::clicked, this, &Tqvpayupdate::btnupdateClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvpayupdate::btnexitClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvpayupdate::imgexitClick);
    btnupdate->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this]() {
        if (!updateBusy()) btnexit->click();
    });
    keys_->on(ScreenKey::Save, [this]() { btnupdateKeyDown(); });
}

bool Tqvpayupdate::eventFilter(QObject* watched, QEvent* e)
{
    // Focus that arrives before the first show is ignored, because btnupdateEnter judges flags in
    // the context that FormActivate has yet to refresh.
    if (watched == btnupdate && e->type() == QEvent::FocusIn && activated_) btnupdateEnter();
    return QDialog::eventFilter(watched, e);
}

void Tqvpayupdate::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event again whenever the dialog is shown anew; the flag keeps the loading to
    // the first one.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvpayupdate::FormActivate()
{
    Context& c = ctx();
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, c.backcolour);
        e->setPalette(p);
    }
    a003startup();
    update::prepareupdate();
    const update::UpdateSettings& s = update::payupdate().s;
    // Counts the staff into sqlvars(), so it has to run before the three counts are read from
    // there.
    n412mastercount();
    const SqlVars& v = sqlvars();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtempcount->setText(QString::number(v.empcountpresent));
    edtytdemp->setText(QString::number(v.empcountyear));
    edttotalstaff->setText(QString::number(v.empcountall));
    edttaxyear->setText(QString::number(s.c2taxyear));
    edtperiod->setText(QString::number(s.c2period));
    edtpaydate->setText(s.c2paydate);
    edtpdaysleft->setText(QString::number(s.c2pdaysleft));
    edtmonthend->setText(s.c2monthend.trimmed() == kY ? QStringLiteral("Yes") : QStringLiteral(" No"));
    edtpaid->setText(paidText(s.c2paid));
    edtupdates->setText(QString::number(c.yearupdates));
    edtlastupdate->setText(c.p7lastendday);
    // At least 1, since a QProgressBar whose minimum and maximum are both 0 turns into a moving
    // busy bar.
    gaugeUpdate->setMaximum(qMax(1, v.empcountpresent));
    gaugeUpdate->setValue(0);
    btnupdate->show();
    btnupdate->setFocus();
}

// Runs on each progress signal and once more from checkandrun, so the boxes end on the final
// figures.
void Tqvpayupdate::showProgress()
{
    const Progress& p = progress();
    const update::PayUpdate& u = update::payupdate();
    gaugeUpdate->setMaximum(int(qMax<qint64>(1, p.total())));
    // The value is capped at the total: a count of 130 against a total of 120 shows a full bar at
    // 120. With a total of 0 the maximum is 1 and the value 0, an empty bar.
    gaugeUpdate->setValue(int(qMin(p.count(), p.total())));
    edtcurrenttime->setText(p.currentTimeText());
    edtnumber->setText(u.number);
    edtname->setText(u.name);
    edtcount->setText(QString::number(u.readcount));
    edtcurrent->setText(QString::number(u.postedcount));
    edtfile->setText(u.step);
}

void Tqvpayupdate::btnupdateClick()
{
    if (!dialogs().confirm(update::kPayUpdateQuestion)) return;
    checkandrun();
}

void Tqvpayupdate::btnupdateKeyDown()
{
    if (!updateBusy()) checkandrun();
}

// Only informs; it does not stop the button from being pressed. A flag 87 of "N" is reported
// first, so at most one of the two messages appears.
void Tqvpayupdate::btnupdateEnter()
{
    Context& c = ctx();
    if (c.p7flag87.trimmed() == kN)
        dialogs().message(update::kRunPayGeneration);
    else if (c.p7flag88.trimmed() == kY)
        dialogs().message(update::kUpdateAlreadyDone);
}

void Tqvpayupdate::checkandrun()
{
    Context& c = ctx();
    edtstarttime->setText(progress().currentTimeText());
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtfile}) e->show();
    // Hidden for the length of the run and not shown again, as the dialog closes at the end.
    btnupdate->hide();
    imgexit->hide();
    // The period being closed, as the screen shows it.
    const int period = edtperiod->text().trimmed().toInt(), year = edttaxyear->text().trimmed().toInt();
    // The period and year were taken from the boxes before this call, so the closing message names
    // the period that was closed even if the run changes the settings.
    const bool done = update::startPayUpdate() == update::PayUpdateOutcome::Finished;
    showProgress();
    if (done) {
        c.updatedone = kY;
        dialogs().message(update::payUpdateDoneMessage(period, year, update::payupdate().postedcount));
    }
    // Leaves through the exit button for every outcome, so the busy flag is reset in one place,
    // btnexitClick.
    btnexit->click();
}

void Tqvpayupdate::btnexitClick()
{
    update::payupdate().runbusy = kN;
    // The dialog result is Accepted whether a run finished, failed or was never started. A caller
    // that needs to know must look at updatedone in the context.
    accept();
}

} // namespace qv
