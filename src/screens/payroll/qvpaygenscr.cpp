/*
 * Runs the pay generation from a dialog: it shows the company's settings, lets the operator adjust
 * the run switches, starts the run and closes. The constructor builds the widgets and resets the
 * run state in paygen(); the first show then fills them through prepareScreen. A run copies the
 * box texts into paygen() with takeChoices, calls startPayGeneration and ends by clicking the exit
 * button, whatever the outcome. ctx(), paygen() and payrun() hand out shared objects, so values
 * written here stay behind after the dialog closes.
 */
#include "screens/payroll/qvpaygenscr.h"

#include "codes/defaultrecords.h"
#include "common/codereads.h"
#include "common/codesinuse.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/dates.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "codes/gradecategories.h"
#include "common/flagtexts.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/rundates.h"
#include "payroll/paygen/runchecks.h"
#include "payroll/records/zimrafigures.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/payroll/runscreenparts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;

// Asks the shared run state and not the form, so the answer does not depend on which dialog is
// open. This screen only ever sets the flag to N.
bool busy() { return paygen().runbusy == kY; }

// Fixed notation keeps large amounts out of exponent form: 1000000 with 0 decimals gives
// "1000000", and 70 with 2 decimals gives "70.00".
QString amountText(double v, int decimals) { return QString::number(v, 'f', decimals); }

void setYesNo(QComboBox* box, bool yes) { box->setCurrentText(yes ? kYes : kNo); }

} // namespace

// Clears what an earlier run left in the shared PayGen object, so that failures, skipped entries
// and the completion flags start afresh. No settings are read into the boxes yet; that waits for
// the first show.
Tqvpaygen::Tqvpaygen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvpaygen"));
    setWindowTitle(QStringLiteral("Pay Generation "));
    // The form must be built before the progress signal is connected: the widget pointers have no
    // initial value, and the handler below uses them without a check.
    buildForm();
    PayGen& g = paygen();
    // Only "XX" is carried over from the context; any other call mode, an empty one included,
    // becomes "C".
    g.callmode = ctx().callmode == QLatin1String("XX") ? QStringLiteral("XX") : QStringLiteral("C");
    g.failures.clear();
    g.skipped.clear();
    g.runcompleted = kN;
    g.runfinished = kN;
    g.runbusy = kN;
    // Giving the dialog as context object ends this connection when the dialog is destroyed, so a
    // later progress signal cannot reach deleted widgets.
    connect(&progress(), &Progress::changed, this, [this]() {
        const Progress& p = progress();
        // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
        // animation instead of a share. The value is held to the total: a count of 12 with a total
        // of 10 sets 10.
        gaugePaygen->setMaximum(int(qMax<qint64>(1, p.total())));
        gaugePaygen->setValue(int(qMin(p.count(), p.total())));
        edtcurrenttime->setText(p.currentTimeText());
        edtempcount->setText(QString::number(paygen().recordcount));
        // The current staff of the period until the first employee is read, then the current
        // employees calculated so far.
        edtcount->setText(QString::number(paygen().recordcount > 0 ? payrun().curempcount : paygen().currentstaff));
        edtytdemp->setText(QString::number(paygen().ytdempcount));
        // An empty caption leaves the previous one standing.
        if (!p.caption().isEmpty())
            lblcurrent->setText(p.caption());
    });
}

// Makes every widget first, then the layouts, then the connections, since the connections need the
// finished widgets. Texts set here are only starting values; labels made with an empty text are
// filled by prepareScreen or separateCaption where they apply.
void Tqvpaygen::buildForm()
{
    CaptionedGrid grid(this);
    auto addRow = [&](const QString& caption, QWidget* w, QWidget* w2 = nullptr) { grid.add(caption, w, w2); };

    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    addRow(QStringLiteral("Company"), edtcompany, edtcompanyname);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    addRow(QStringLiteral("Tax Year"), edttaxyear);
    edtupdates = makeEdit(this, "edtupdates", true);
    addRow(QStringLiteral("Updates This Year"), edtupdates);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    lblpdaysleft = makeLabel(this, "lblpdaysleft", QStringLiteral("This Looks Too Low"));
    // Stays hidden until showRunDates gets a warning with the pays left.
    lblpdaysleft->hide();
    addRow(QStringLiteral("Normal Pay Days Left"), edtpdaysleft, lblpdaysleft);
    edtperiod = makeEdit(this, "edtperiod", true);
    addRow(QStringLiteral("Period"), edtperiod);
    edtfirstperiod = makeEdit(this, "edtfirstperiod", true);
    addRow(QStringLiteral("First Period of Year"), edtfirstperiod);
    edtmonthend = makeEdit(this, "edtmonthend", true);
    // A row that can disappear gets a label of its own in a member, so that prepareScreen can hide
    // the caption together with its field. The plain caption rows stay on view.
    lblmonthend = makeLabel(this, "lblmonthend", QStringLiteral("Month End"));
    grid.addRow(lblmonthend, edtmonthend);
    edtroundamt = makeEdit(this, "edtroundamt", true);
    addRow(QStringLiteral("Round to Nearest"), edtroundamt);
    edturoundamt = makeEdit(this, "edturoundamt", true);
    lbluroundamt = makeLabel(this, "lbluroundamt", QStringLiteral("US$ Round to Nearest"));
    grid.addRow(lbluroundamt, edturoundamt);
    edtmaxlve = makeEdit(this, "edtmaxlve", true);
    addRow(QStringLiteral("Maximum Leave"), edtmaxlve);
    edtlongdate = makeEdit(this, "edtlongdate", true);
    addRow(QStringLiteral("Pay Date"), edtlongdate);
    edtlastupdate = makeEdit(this, "edtlastupdate", true);
    addRow(QStringLiteral("Last Update"), edtlastupdate);
    edtendday = makeEdit(this, "edtendday", true);
    dtpendday = makeDate(this, "dtpendday", QStringLiteral("dd/MM/yyyy"));
    dtpendday->setToolTip(QStringLiteral("This is used with the Employee's End Date to see if he has been employed this month"));
    addRow(QStringLiteral("Last End of Period"), edtendday, dtpendday);

    cmbpayslipflag = makeCombo(this, "cmbpayslipflag", payslipChoices());
    lblpayslipflag = makeLabel(this, "lblpayslipflag", QStringLiteral("Payslip"));
    grid.addRow(lblpayslipflag, cmbpayslipflag);
    cmbmandev = runYesNoBox(this, "cmbmandev");
    lblmandev = makeLabel(this, "lblmandev", QStringLiteral("Accumulate Mandev"));
    grid.addRow(lblmandev, cmbmandev);
    cmbstds = runYesNoBox(this, "cmbstds");
    lblstds = makeLabel(this, "lblstds", QStringLiteral("Accumulate Stds Levy"));
    grid.addRow(lblstds, cmbstds);
    cmbotherjob = runYesNoBox(this, "cmbotherjob");
    lblassumenojob = makeLabel(this, "lblassumenojob", QStringLiteral("Auto Override the Other Job Flag"));
    grid.addRow(lblassumenojob, cmbotherjob);
    cmbzimradiffs = runYesNoBox(this, "cmbzimradiffs");
    lblzimradiffs = makeLabel(this, "lblzimradiffs", QStringLiteral("Use Zimra Differences"));
    grid.addRow(lblzimradiffs, cmbzimradiffs);

    CaptionedGrid progressGrid(this);
    auto addProgress = [&](const QString& caption, QLineEdit* e) { progressGrid.add(caption, e); };
    edtstarttime = makeEdit(this, "edtstarttime", true);
    addProgress(QStringLiteral("Start Time"), edtstarttime);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    addProgress(QStringLiteral("Current Time"), edtcurrenttime);
    edtnumber = makeEdit(this, "edtnumber", true);
    addProgress(QStringLiteral("Employee"), edtnumber);
    edtname = makeEdit(this, "edtname", true);
    addProgress(QStringLiteral("Surname"), edtname);
    edtfirst = makeEdit(this, "edtfirst", true);
    addProgress(QStringLiteral("First Name"), edtfirst);
    edtempcount = makeEdit(this, "edtempcount", true);
    addProgress(QStringLiteral("Record"), edtempcount);
    edtcount = makeEdit(this, "edtcount", true);
    addProgress(QStringLiteral("Current Employees Processed"), edtcount);
    edtytdemp = makeEdit(this, "edtytdemp", true);
    addProgress(QStringLiteral("Employees Read"), edtytdemp);
    edtytd = makeEdit(this, "edtytd", true);
    addProgress(QStringLiteral("Employees in Database"), edtytd);
    edthere = makeEdit(this, "edthere", true);
    addProgress(QStringLiteral("Employee Status"), edthere);
    edtppt = makeEdit(this, "edtppt", true);
    edtpdesc = makeEdit(this, "edtpdesc", true);
    addProgress(QStringLiteral("Pay Point"), edtppt);
    addProgress(QString(), edtpdesc);
    edtidno = makeEdit(this, "edtidno", true);
    addProgress(QStringLiteral("ID Number"), edtidno);
    edtytdcount = makeEdit(this, "edtytdcount", true);
    addProgress(QStringLiteral("Count"), edtytdcount);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    gaugePaygen->hide();
    progressGrid.addWide(gaugePaygen);

    lblversion = makeLabel(this, "lblversion", QString());
    lblusenostra = makeLabel(this, "lblusenostra", QString());
    lblcrossrate = makeLabel(this, "lblcrossrate", QString());
    lbluseparallel = makeLabel(this, "lbluseparallel", QString());
    lblauctionrate = makeLabel(this, "lblauctionrate", QString());
    lblstartgen = makeLabel(this, "lblstartgen", QString());
    lbllastversion = makeLabel(this, "lbllastversion", QString());
    lblseparate = makeLabel(this, "lblseparate", QString());
    lblfinalfds = makeLabel(this, "lblfinalfds", QStringLiteral("Final FDS Run "));
    lblautonssa = makeLabel(this, "lblautonssa", QStringLiteral("Automatic NSSA not set to Yes"));
    lblcheck = makeLabel(this, "lblcheck", QStringLiteral("Please wait whilst Quorin Tables are initialised "));
    lblcheck->hide();
    lblcurrent = makeLabel(this, "lblcurrent", QString());

    Memo1 = makeRunNote(this, 1, QStringLiteral("Check the period, pay date and rates above before you run the Pay Generation."));
    Memo2 = makeRunNote(this, 2, QStringLiteral("The Pay Generation may be run as often as needed until the Pay Update."));
    Memo3 = makeRunNote(this, 3, QStringLiteral("Every employee's payslip, PAYE and period totals are made again by each run."));
    Memo4 = makeRunNote(this, 4, QStringLiteral("Take a backup before and after the Pay Generation."));
    Memo5 = makeRunNote(this, 5, QStringLiteral("With Use ZIMRA Differences set to Yes the run writes a PAYE adjustment as deduction "
                                                "code 131 for ZWG or 132 for US$."));

    const RunButtons runButtons = makeRunButtons(this, QStringLiteral("&Pay Generation (F9)"));
    btngen = runButtons.gen;
    btn1gen = runButtons.oneGen;
    // Hidden but still usable from code: QPushButton::click() works on a button that is enabled,
    // whether or not it is visible.
    btn1gen->hide();
    btnexit = runButtons.exit;
    imgexit = runButtons.imgexit;

    auto* labels = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblversion, lblusenostra, lblcrossrate, lbluseparallel, lblauctionrate,
                                                      lblstartgen, lbllastversion, lblseparate, lblfinalfds, lblautonssa,
                                                      lblcheck, lblcurrent})
        labels->addWidget(w);
    for (QWidget* w : std::initializer_list<QWidget*>{Memo1, Memo2, Memo3, Memo4, Memo5}) labels->addWidget(w);
    auto* columns = new QHBoxLayout;
    columns->addLayout(grid.layout());
    columns->addLayout(progressGrid.layout());
    columns->addLayout(labels);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addLayout(runButtonRow(runButtons));

    connect(btngen, &QPushButton::clicked, this, &Tqvpaygen::btngenClick);
    connect(btn1gen, &QPushButton::clicked, this, &Tqvpaygen::btn1genClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvpaygen::btnexitClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvpaygen::imgexitClick);
    // The switches' boxes: entry, exit, change and double-click through the shared handlers. The
    // texts the screen puts in while it prepares are no change.
    const auto active = [this] { return activated_ && !preparing_; };
    // Binds a box's change and double-click methods to this form. What else differs between the
    // boxes is the exit handler: the payslip box takes n22cmbbackchg, the four Yes/No boxes
    // n19backcolour.
    const auto handlers = [active](void (Tqvpaygen::*change)(), void (Tqvpaygen::*dbl)(), Tqvpaygen* self,
                                   ComboHandlers::Handler exit) {
        return runSwitchHandlers(active, [self, change] { (self->*change)(); }, [self, dbl] { (self->*dbl)(); }, std::move(exit));
    };
    wireCombo(cmbpayslipflag, handlers(&Tqvpaygen::cmbpayslipflagChange, &Tqvpaygen::cmbpayslipflagDblClick, this, n22cmbbackchg));
    wireCombo(cmbotherjob, handlers(&Tqvpaygen::cmbotherjobChange, &Tqvpaygen::cmbotherjobDblClick, this, n19backcolour));
    wireCombo(cmbmandev, handlers(&Tqvpaygen::cmbmandevChange, &Tqvpaygen::cmbmandevDblClick, this, n19backcolour));
    wireCombo(cmbstds, handlers(&Tqvpaygen::cmbstdsChange, &Tqvpaygen::cmbstdsDblClick, this, n19backcolour));
    wireCombo(cmbzimradiffs, handlers(&Tqvpaygen::cmbzimradiffsChange, &Tqvpaygen::cmbzimradiffsDblClick, this, n19backcolour));
    // The picker is wired directly, without the check on preparing_. Code that sets its date must
    // therefore block its signals, as showRunDates does.
    connect(dtpendday, &QDateEdit::dateChanged, this, &Tqvpaygen::dtpenddayChange);

    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this]() {
        // Leaving is ignored during a run, because btnexitClick would reset the busy flag and
        // close the form while the run is still going.
        if (!busy()) btnexit->click();
    });
    keys_->on(ScreenKey::Save, [this]() { btngenKeyDown(); });
}

// Fills the screen on the first show only; showing it again keeps the operator's choices. The flag
// is set before the call, so a second show event during preparation cannot start it again. Until
// then the switch boxes' handlers are quiet too, since they also ask activated_.
void Tqvpaygen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvpaygen::FormActivate() { prepareScreen(); }

void Tqvpaygen::prepareScreen()
{
    // Must come before any box is filled. Otherwise putting in a text would count as the
    // operator's change, and the ZIMRA box, for one, would write q1flag96. The scope object resets
    // the flag on every way out, an exception included.
    const PreparingScope preparing(preparing_);
    Context& c = ctx();
    PayGen& g = paygen();
    paintRunFields(this);
    lblversion->setText(QStringLiteral("Quorin ") + c.versioncaption);
    // These modes live in the shared PayGen object, so values left by another run are put back to
    // a full, ordinary run here.
    g.basicfromnet = false;
    g.netpaymode = false;
    g.fullrun = true;
    a003startup();
    n412mastercount();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // Starting values only: takeChoices overwrites all four from the boxes when a run begins.
    g.mandev = g.stds = g.zimradiffs = kN;
    g.otherjob = kY;
    cmbotherjob->hide();
    lblassumenojob->hide();
    // The box is hidden, yet its text still counts, as takeChoices reads it regardless. Any
    // q1flag7 other than N gives Yes.
    setYesNo(cmbotherjob, c.q1flag7 != kN);

    edtupdates->setText(QString::number(c.yearupdates));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtperiod->setText(QString::number(c.startperiod));
    edttaxyear->setText(QString::number(c.c2taxyear));
    a09endpayday();

    static const QStringList noMonthEnd{QStringLiteral("N"), QStringLiteral("1"), QStringLiteral("2"),
                                        QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    // Only the listed values mean No: "3" shows No, while "Y" or an empty setting shows Yes.
    edtmonthend->setText(noMonthEnd.contains(c.c2monthend) ? kNo : kYes);
    const bool showMonthEnd = c.c2paid != QLatin1String("M");
    lblmonthend->setVisible(showMonthEnd);
    edtmonthend->setVisible(showMonthEnd);

    g.freqfactor = frequencyFactor(c.c2paid, g.freqfactor);
    // Set before a315readcotots is called. If that leaves foundflag at anything but Y, the two
    // labels below keep the empty text they were built with.
    c.c7ppt = QStringLiteral("999");
    a315readcotots();
    if (c.foundflag == kY)
        lblstartgen->setText(QStringLiteral("Started ") + c.c7starttime + QStringLiteral(" Ended ") + c.c7endtime);
    if (c.foundflag == kY)
        lbllastversion->setText(QStringLiteral("Last Pay Generation Used Version ") + c.c7rel);

    const QString mode = c.p7flag122;
    // For "C" the ZWG share is what p7nstamt leaves of 100: 30 shows "ZWG is 70.00% of US$ Gross".
    // The last branch takes every remaining value, so an unknown or empty mode also reads as US$.
    if (mode == QLatin1String("C"))
        lblusenostra->setText(QStringLiteral("ZWG is ") + amountText(100 - c.p7nstamt, 2) + QStringLiteral("% of US$ Gross "));
    else if (mode == QLatin1String("E"))
        lblusenostra->setText(QStringLiteral("Both Currencies Used"));
    else if (mode == kN)
        lblusenostra->setText(QStringLiteral("All Payments in ZWG"));
    else
        lblusenostra->setText(QStringLiteral("All Payments in US$"));
    lblautonssa->setVisible(c.c2autonssa != kY);
    g.mixedyear = mixedCurrencyYear();
    // Modes other than N and A always show the rate. Those two show it only in a mixed-currency
    // year with a final FDS run of kind "U", which is why mixedyear is worked out just before.
    const bool showCross = (mode != kN && mode != QLatin1String("A"))
                           || (g.mixedyear == kY && c.c3finalfds == kY && c.c3zfinalfds == QLatin1String("U"));
    lblcrossrate->setText(QStringLiteral("Interbank Rate = ") + QString::number(c.c3crossrate));
    lblcrossrate->setVisible(showCross);
    lbluroundamt->setVisible(mode == QLatin1String("E"));
    edturoundamt->setVisible(mode == QLatin1String("E"));
    lbluseparallel->setVisible(c.q1flag60 == kY);
    lbluseparallel->setText(QStringLiteral("Market Rate = ") + QString::number(c.q1greyrate, 'f', 4));
    edtfirstperiod->setText(c.p7flag6 == kY ? kYes : kNo);
    edtroundamt->setText(amountText(c.p7roundamt, 0));
    edturoundamt->setText(amountText(c.p7nstroundamt, 0));

    // The flag decides both text and visibility. Y gives Yes with the box hidden, so the operator
    // cannot change it; N gives No with the box shown; anything else gives Yes with the box shown.
    // A hidden box still supplies its text to the run. The Standards levy below follows the same
    // pattern with p7flag57.
    setYesNo(cmbmandev, c.p7flag37 != kN);
    cmbmandev->setVisible(c.p7flag37 != kY);
    lblmandev->setVisible(c.p7flag37 != kY);
    setYesNo(cmbstds, c.p7flag57 != kN);
    cmbstds->setVisible(c.p7flag57 != kY);
    lblstds->setVisible(c.p7flag57 != kY);

    // The caption is built in parts. In a mixed year with c3zfinalfds "R" and c3sem "1" it reads
    // "Final FDS Run for ZWG Pay Days Semester 1"; outside a mixed year the currency part is left
    // out.
    if (c.c3finalfds == kY) {
        QString text = QStringLiteral("Final FDS Run");
        if (g.mixedyear == kY)
            text += c.c3zfinalfds != QLatin1String("U") ? QStringLiteral(" for ZWG Pay Days") : QStringLiteral(" for Combined US$ + ZWG");
        if (c.c3zfinalfds == QLatin1String("R"))
            text += QStringLiteral(" Semester ") + c.c3sem;
        lblfinalfds->setText(text);
        lblfinalfds->show();
    } else {
        lblfinalfds->hide();
    }

    // In modes other than A and N, only payslip kinds Y, M and T are kept. Any other kind is
    // changed to "B" in the shared context and the choice is hidden, so mode "E" with kind "C"
    // ends as "B". This comes before d141pslipname so that the name is fetched with the kind
    // already settled.
    if (mode != QLatin1String("A") && mode != kN && c.p7flag68 != kY && c.p7flag68 != QLatin1String("M")
        && c.p7flag68 != QLatin1String("T")) {
        c.p7flag68 = QStringLiteral("B");
        lblpayslipflag->hide();
        cmbpayslipflag->hide();
    } else {
        lblpayslipflag->show();
        cmbpayslipflag->show();
    }
    d141pslipname();
    {
        const QSignalBlocker block(cmbpayslipflag);
        cmbpayslipflag->setCurrentText(c.pslipname);
    }

    runscreenstart();

    btngen->show();
    imgexit->show();
    m93storecodes();
    f50readallow();
    separateCaption();

    f100firstrecs();
    e186filterzimratax();
    // The ZIMRA choice is offered only if the company has rows for this tax year. The box's text
    // is set from q1flag96 either way, because takeChoices reads it even when hidden.
    const int zimra = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvzimratax where z2comp = ? and z2year = ?"),
                                           {c.c2comp, c.c2taxyear}).toInt();
    lblzimradiffs->setVisible(zimra > 0);
    cmbzimradiffs->setVisible(zimra > 0);
    setYesNo(cmbzimradiffs, c.q1flag96 == kY);
}

// Does more than write the label: it sets bonuscode and usdbonuscode in the shared PayRun, so a
// run depends on it having been called. A blank or N in c2f6 makes both codes 0 and empties the
// label.
void Tqvpaygen::separateCaption()
{
    const Context& c = ctx();
    PayRun& r = payrun();
    r.bonuscode = (c.c2f6.trimmed().isEmpty() || c.c2f6 == kN) ? 0 : c.c2f6value;
    // The US$ code lies 220 above the bonus code: 15 gives 235. Without a positive bonus code it
    // is 0.
    r.usdbonuscode = r.bonuscode > 0 ? r.bonuscode + 220 : 0;
    if (r.bonuscode == 0) {
        lblseparate->clear();
        return;
    }
    // A code outside the description table gives an empty text instead of reading past its end.
    auto desc = [&c](int code) { return (code >= 0 && code < int(c.allowdesc.size())) ? c.allowdesc[size_t(code)] : QString(); };
    QString text = QStringLiteral("Separate Allowance Run for Code ") + QString::number(r.bonuscode) + QStringLiteral(" - ") + desc(r.bonuscode);
    // The second code is named only when both currencies are in use and q1flag89 is Y, although
    // usdbonuscode itself is set in any mode.
    if (c.p7flag122 == QLatin1String("E") && r.usdbonuscode > 0 && c.q1flag89 == kY)
        text += QStringLiteral(" and ") + QString::number(r.usdbonuscode) + QStringLiteral(" - ") + desc(r.usdbonuscode);
    lblseparate->setText(text);
}

// The fields are handed over by position, in the order RunDateFields declares them. Most have the
// same type, so two swapped boxes would still compile and show each other's dates.
void Tqvpaygen::runscreenstart()
{
    edtpdaysleft->setToolTip(kPaysLeftHint);
    showRunDates({edtstarttime, edtcurrenttime, edtlongdate, edtlastupdate, edtendday, edtpdaysleft, dtpendday, lblpdaysleft});
}

void Tqvpaygen::payslipkindchange() { clearCostCentrePayslips(); }

// Moves the choices from the boxes to the run. It has to happen just before the start, since the
// Mandev, Standards and other-job handlers here store nothing themselves.
void Tqvpaygen::takeChoices()
{
    PayGen& g = paygen();
    // isVisible() is false for a hidden box and also while the whole form is unseen, so in both
    // cases the run gets an empty payslip name. The other switches are read whether visible or
    // not.
    g.payslipname = cmbpayslipflag->isVisible() ? cmbpayslipflag->currentText() : QString();
    g.mandev = cmbmandev->currentText();
    g.stds = cmbstds->currentText();
    g.otherjob = cmbotherjob->currentText();
    g.zimradiffs = cmbzimradiffs->currentText();
}

// The common path of the button, F9 and the one-employee run. A call during a run returns at once,
// before any choice is overwritten. The run button and exit image are hidden meanwhile, and are
// not shown again because the form closes afterwards.
void Tqvpaygen::runChosenMode()
{
    if (busy())
        return;
    takeChoices();
    btngen->hide();
    imgexit->hide();
    gaugePaygen->show();
    const PayGenOutcome outcome = startPayGeneration();
    (void)outcome;
    gaugePaygen->hide();
    PayGen& g = paygen();
    // With recordcount back at 0, a later progress signal shows the current staff again instead of
    // this run's employee count.
    g.recordcount = g.ytdempcount = 0;
    edtcurrenttime->setText(progress().currentTimeText());
    g.runbusy = kN;
    // Closes the form through the exit button for every outcome, so a run cannot be repeated from
    // the same showing.
    btnexit->click();
}

void Tqvpaygen::btngenClick() { runChosenMode(); }

void Tqvpaygen::btngenKeyDown()
{
    // F9 is the run button in the chosen mode: a rebuild in mode "XX", else the pay generation.
    runChosenMode();
}

// The form may be unseen here, in which case prepareScreen has not run; the bonus codes and dates
// are therefore set first. fullrun is false only around the call, which returns when the run is
// over, so the next run is a full one again.
void Tqvpaygen::btn1genClick()
{
    separateCaption();
    runscreenstart();
    paygen().fullrun = false;
    btngenClick();
    paygen().fullrun = true;
}

// Serves a plain exit as well as the end of a run, so the dialog result is Accepted in both cases
// and does not tell whether a run took place.
void Tqvpaygen::btnexitClick()
{
    paygen().runbusy = kN;
    accept();
}

// The run switches behave as every screen's boxes: the shared change and double-click handlers
// with their marks, then the switch the run takes from the box.

void Tqvpaygen::cmbpayslipflagChange()
{
    ComboBoxField box(cmbpayslipflag);
    n61chgpayslip(box);
    // Comes after the shared handler, because the clearing goes by p7flag68 as it stands at this
    // moment.
    payslipkindchange();
}

void Tqvpaygen::cmbpayslipflagDblClick()
{
    ComboBoxField box(cmbpayslipflag);
    n60dblpayslip(box);
    payslipkindchange();
}

// Keeps no copy of the choice: the run reads the box's text when it starts.
void Tqvpaygen::cmbmandevChange()
{
    ComboBoxField box(cmbmandev);
    n02chgno(box);
}

void Tqvpaygen::cmbmandevDblClick()
{
    ComboBoxField box(cmbmandev);
    n04dblyes(box);
}

void Tqvpaygen::cmbstdsChange()
{
    ComboBoxField box(cmbstds);
    n02chgno(box);
}

void Tqvpaygen::cmbstdsDblClick()
{
    ComboBoxField box(cmbstds);
    n04dblyes(box);
}

void Tqvpaygen::cmbzimradiffsChange()
{
    ComboBoxField box(cmbzimradiffs);
    n26chggen(box);
    // Read from the box after the shared handler, so that any text it puts in is the one that
    // counts. Everything but the exact Yes text, such as a half-typed word, stores N.
    ctx().q1flag96 = cmbzimradiffs->currentText() == kYes ? kY : kN;
}

void Tqvpaygen::cmbzimradiffsDblClick()
{
    ComboBoxField box(cmbzimradiffs);
    n24dblgen(box);
    // Stored here too, so the context agrees with the box after a double-click.
    ctx().q1flag96 = cmbzimradiffs->currentText() == kYes ? kY : kN;
}

void Tqvpaygen::cmbotherjobChange()
{
    ComboBoxField box(cmbotherjob);
    n26chggen(box);
}

void Tqvpaygen::cmbotherjobDblClick()
{
    ComboBoxField box(cmbotherjob);
    n04dblyes(box);
}

// Stores the date as short text, the form showRunDates reads back, and shows it in long form. The
// last-update box keeps the earlier date until the dates are shown again. Focus then moves to the
// run button.
void Tqvpaygen::dtpenddayChange()
{
    Context& c = ctx();
    c.p7lastendday = shortDateText(dtpendday->date());
    edtendday->setText(longDateText(dtpendday->date()));
    btngen->setFocus();
}


} // namespace qv
