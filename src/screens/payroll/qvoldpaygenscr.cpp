/*
 * Sets up, starts and follows an old pay generation, for the whole staff or for one employee. The
 * first show runs FormActivate, which carries the company's settings from the shared context into
 * the boxes. Both start buttons and the Save key end in runOld, which copies the user's choices
 * into the shared run record oldpay::oldrun(), calls startOldPayGeneration, prints the control
 * totals after a finished full run and then leaves the form. During the run, the progress signal
 * repaints the boxes from that record and the context. The record's runopen field is the lock:
 * while it is kY, a second start and the screen keys are refused.
 */
#include "screens/payroll/qvoldpaygenscr.h"

#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/screenfit.h"

#include "codes/defaultrecords.h"
#include "codes/gradecategories.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/outputnotices.h"
#include "common/periodsleft.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "payroll/oldpay/oldpaygen.h"
#include "payroll/paygen/paygen.h"
#include "payroll/paygen/paysteps.h"
#include "payroll/paygen/rundates.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/screenkeys.h"
#include "screens/common/widgetfields.h"
#include "screens/payroll/runscreenparts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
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

// Asks the shared run record and not a member of the form, so the answer follows what the run
// itself has set. setupscreen and btnexitClick put the field back to kN.
bool runBegun() { return oldpay::oldrun().runopen == kY; }

// The control totals report of a committed run; the run stands whatever the report does.
void printcontroltotals()
{
    // As the pay generation: the run's one closing message names the report it wrote; a report
    // that failed has said so and nothing more is said.
    OutputNoticeHold written;
    // Nothing of the failures handled below gets out to runOld, which still has to close the form.
    // Each failure message begins by saying that the run is posted, so that a lost report is not
    // taken for a lost run and the run repeated.
    try {
        paystep::d03setupfolder();
        paystep::d11printcotots();
        if (!written.files().isEmpty())
            dialogs().message(QStringLiteral("The pay generation is posted; the control totals report is in ")
                              + QDir::toNativeSeparators(written.files().join(QStringLiteral(", "))));
    } catch (const PayStepMissing& e) {
        dialogs().message(QStringLiteral("The pay generation is posted; the control totals report was not written: the step ") + e.step()
                          + QStringLiteral(" is not available in this version"));
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("The pay generation is posted; the control totals report was not written: ") + e.message());
    } catch (const std::exception& e) {
        dialogs().message(QStringLiteral("The pay generation is posted; the control totals report was not written: ")
                          + QString::fromUtf8(e.what()));
    }
}

} // namespace

// The form is built before the progress signal is connected, because the handler writes to its
// boxes without testing them.
Tqvoldpaygen::Tqvoldpaygen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvoldpaygen"));
    setWindowTitle(QStringLiteral("Old Pay Generation "));
    buildForm();
    oldpay::resetOldRun();
    // The dialog is the context object of the connection, so Qt drops the connection when the
    // dialog is destroyed; the progress object is not created here.
    connect(&progress(), &Progress::changed, this, [this]() {
        const Progress& p = progress();
        const oldpay::OldPayRun& r = oldpay::oldrun();
        // Keeps the bar in range: 12 counted of a total of 10 shows 10, and a total of 0 gives a
        // maximum of 1 with the value 0 instead of a busy animation.
        gaugePaygen->setMaximum(int(qMax<qint64>(1, p.total())));
        gaugePaygen->setValue(int(qMin(p.count(), p.total())));
        edtcurrenttime->setText(p.currentTimeText());
        edtempcount->setText(QString::number(r.reccount));
        // The current staff of the period until the first current employee is calculated, then
        // the current employees calculated so far.
        edtcount->setText(QString::number(r.currentcount > 0 ? r.currentcount : r.currentstaff));
        edtytdemp->setText(QString::number(r.readcount));
        // Until the run has a count of its own, the number that setupscreen read from the employee
        // table stays in the box.
        if (r.staffindb > 0)
            edtytd->setText(QString::number(r.staffindb));
        // The employee in hand: his number, and his first name, surname and ID number once the
        // run has read his record (the walks that only count employees read no names).
        const Context& c = ctx();
        // Keeps one man's name from standing beside another's number: when m1number has moved on
        // to 102 while printnumber is still 101, the three name boxes are blank.
        const bool read = !c.m1number.isEmpty() && c.m1number == r.printnumber;
        edtnumber->setText(c.m1number);
        edtfirst->setText(read ? r.printfirst.trimmed() : QString());
        edtname->setText(read ? r.printsurname.trimmed() : QString());
        edtidno->setText(read ? c.m1idno.trimmed() : QString());
        edtppt->setText(ctx().m1ppt);
        // Index 0 counts as no pay point and shows nothing, as does an index past the end of the
        // list.
        edtpdesc->setText(r.pptindex > 0 && r.pptindex < r.pptnames.size() ? r.pptnames.at(r.pptindex).trimmed() : QString());
        edthere->setText(r.statustext);
        // An empty caption leaves the last one standing.
        if (!p.caption().isEmpty())
            lblcurrent->setText(p.caption());
    });
}

// Makes the widgets and wires them, with no company data; setupscreen fills them later. The order
// of the make calls is also the tab order.
void Tqvoldpaygen::buildForm()
{
    // The settings, the run's progress and its captions stand on a page that scrolls on a small
    // display, made before them so that they keep their tab order on it; the buttons stay below.
    auto* page = new QWidget(this);
    CaptionedGrid grid(this);

    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    grid.add(QStringLiteral("Company"), edtcompany, edtcompanyname);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    grid.add(QStringLiteral("Tax Year"), edttaxyear);
    edtupdates = makeEdit(this, "edtupdates",
                          EditForm{.readOnly = true, .hint = QStringLiteral("Check that this is the correct number of Completed Pay Dates so far this year")});
    grid.add(QStringLiteral("Updates This Year"), edtupdates);
    edtpdaysleft = makeEdit(this, "edtpdaysleft",
                            EditForm{.readOnly = true, .hint = QStringLiteral("This number is used to forecast the Expected Income for each Employee")});
    // Starts hidden; showdates passes it to showRunDates along with the box it stands beside.
    lblpdaysleft = makeLabel(this, "lblpdaysleft", QStringLiteral("This Looks Too Low"));
    lblpdaysleft->hide();
    grid.add(QStringLiteral("Normal Pay Days Left"), edtpdaysleft, lblpdaysleft);
    edtperiod = makeEdit(this, "edtperiod",
                         EditForm{.readOnly = true, .hint = QStringLiteral("Make sure that this is the correct Pay Period for this year")});
    grid.add(QStringLiteral("Pay Period"), edtperiod);
    edtfirstperiod = makeEdit(this, "edtfirstperiod", true);
    grid.add(QStringLiteral("First Period of Year"), edtfirstperiod);
    edtmonthend = makeEdit(this, "edtmonthend", true);
    // The label is kept as a member where the caption has to be hidden together with its box, as
    // showrunsettings does with this one.
    lblmonthend = makeLabel(this, "lblmonthend", QStringLiteral("Month End"));
    grid.addRow(lblmonthend, edtmonthend);
    edtroundamt = makeEdit(this, "edtroundamt", true);
    grid.add(QStringLiteral("Round to Nearest"), edtroundamt);
    edturoundamt = makeEdit(this, "edturoundamt", true);
    lbluroundamt = makeLabel(this, "lbluroundamt", QStringLiteral("US$ Round to Nearest"));
    grid.addRow(lbluroundamt, edturoundamt);
    edtmaxlve = makeEdit(this, "edtmaxlve", true);
    lblmaxlve = makeLabel(this, "lblmaxlve", QStringLiteral("Maximum Leave Days"));
    grid.addRow(lblmaxlve, edtmaxlve);
    edtlongdate = makeEdit(this, "edtlongdate", true);
    grid.add(QStringLiteral("Current Pay Date"), edtlongdate);
    edtlastupdate = makeEdit(this, "edtlastupdate", true);
    grid.add(QStringLiteral("Last Pay Date"), edtlastupdate);
    edtendday = makeEdit(this, "edtendday", true);
    // The box beside it is read-only and shows the long date, so the date is changed through this
    // control; dtpenddayChange keeps the two in step.
    dtpendday = makeDate(this, "dtpendday", QStringLiteral("d/M/yyyy"));
    dtpendday->setToolTip(QStringLiteral("This is used with the Employee's End Date to see if he has been employed this month"));
    grid.add(QStringLiteral("Last End of Period Date"), edtendday, dtpendday);

    cmbpayslipflag = makeCombo(this, "cmbpayslipflag", payslipChoices(),
                               {.visibleItems = 11, .hint = QStringLiteral("Enter your Preferred Payslip")});
    lblpayslipflag = makeLabel(this, "lblpayslipflag", QStringLiteral("Payslip Preference"));
    lblpayslipflag->setToolTip(QStringLiteral("Smaller Payslip suitable for farmers"));
    grid.addRow(lblpayslipflag, cmbpayslipflag);
    cmbmandev = runYesNoBox(this, "cmbmandev");
    lblmandev = makeLabel(this, "lblmandev", QStringLiteral("Accumulate Mandev"));
    grid.addRow(lblmandev, cmbmandev);
    cmbstds = runYesNoBox(this, "cmbstds");
    lblstds = makeLabel(this, "lblstds", QStringLiteral("Accumulate Stds Levy"));
    grid.addRow(lblstds, cmbstds);
    cmbotherjob = runYesNoBox(this, "cmbotherjob");
    cmbotherjob->setToolTip(QStringLiteral("Useful for Farmers or Clock Card Time Input"));
    lblotherjob = makeLabel(this, "lblotherjob", QStringLiteral("Auto Override the Other Job Flag"));
    grid.addRow(lblotherjob, cmbotherjob);

    CaptionedGrid progressGrid(this);
    auto addProgress = [&](const QString& caption, QLineEdit* e) { progressGrid.add(caption, e); };
    edtstarttime = makeEdit(this, "edtstarttime", true);
    addProgress(QStringLiteral("Start Time"), edtstarttime);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    addProgress(QStringLiteral("Current Time"), edtcurrenttime);
    edtppt = makeEdit(this, "edtppt", true);
    addProgress(QStringLiteral("Pay Point"), edtppt);
    edtpdesc = makeEdit(this, "edtpdesc", true);
    // The empty caption lets the description stand under the pay point it belongs to.
    addProgress(QString(), edtpdesc);
    edtnumber = makeEdit(this, "edtnumber", true);
    addProgress(QStringLiteral("Employee Number"), edtnumber);
    edtfirst = makeEdit(this, "edtfirst", true);
    addProgress(QString(), edtfirst);
    edtname = makeEdit(this, "edtname", true);
    addProgress(QStringLiteral("Name"), edtname);
    edtidno = makeEdit(this, "edtidno", true);
    addProgress(QStringLiteral("ID Number"), edtidno);
    edtempcount = makeEdit(this, "edtempcount", true);
    addProgress(QStringLiteral("Current Employees Processed"), edtempcount);
    edtcount = makeEdit(this, "edtcount", true);
    addProgress(QStringLiteral("Total Current Staff"), edtcount);
    edtytdemp = makeEdit(this, "edtytdemp", true);
    addProgress(QStringLiteral("Employees Read"), edtytdemp);
    edtytd = makeEdit(this, "edtytd", true);
    addProgress(QStringLiteral("Employees in Database"), edtytd);
    edtytdcount = makeEdit(this, "edtytdcount", true);
    addProgress(QStringLiteral("YTD Employees Processed"), edtytdcount);
    edthere = makeEdit(this, "edthere", true);
    addProgress(QStringLiteral("Employee Status"), edthere);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    // runOld shows the bar for the length of the run.
    gaugePaygen->hide();
    progressGrid.addWide(gaugePaygen);

    // These labels start empty. setupscreen fills lblversion, showseparaterun fills lblseparate
    // when a run starts, and showrunsettings fills or hides the others of this group that have no
    // text yet.
    lblversion = makeLabel(this, "lblversion", QString());
    lblusenostra = makeLabel(this, "lblusenostra", QString());
    lblcrossrate = makeLabel(this, "lblcrossrate", QString());
    lbluseparallel = makeLabel(this, "lbluseparallel", QString());
    lblauctionrate = makeLabel(this, "lblauctionrate", QString());
    lblstartgen = makeLabel(this, "lblstartgen", QString());
    lbllastversion = makeLabel(this, "lbllastversion", QString());
    lblseparate = makeLabel(this, "lblseparate", QString());
    lblfinalfds = makeLabel(this, "lblfinalfds", QString());
    lblautonssa = makeLabel(this, "lblautonssa", QStringLiteral("Automatic NSSA not set to Yes"));
    lblassumenojob = makeLabel(this, "lblassumenojob", QStringLiteral("Program will assume Other Job is Yes if Employee's Start Date is later "
                                                            "than January in this Tax Year"));
    lblcheck = makeLabel(this, "lblcheck", QStringLiteral("Please wait whilst Quorin Tables are initialised "));
    lblcheck->hide();
    lblcurrent = makeLabel(this, "lblcurrent", QString());

    Memo1 = makeRunNote(this, 1, QStringLiteral("The Last End of Period Date decides who is current: an employee whose End Date "
                                                "is after it has been employed this period."));
    Memo2 = makeRunNote(this, 2, QStringLiteral("A run that pays in US$ and ZWL works each employee's pay in both currencies at "
                                                "the period's Interbank Rate."));
    Memo3 = makeRunNote(this, 3, QStringLiteral("This program reads the Employee Master File, calculates PAYE and recalculates "
                                                "Overtime and similar Allowances. It can be run as often as you like"));

    const RunButtons runButtons = makeRunButtons(this, QStringLiteral("&Old Pay Generation (F9)"));
    btngen = runButtons.gen;
    btn1gen = runButtons.oneGen;
    btnexit = runButtons.exit;
    imgexit = runButtons.imgexit;

    auto* labels = new QVBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{lblversion, lblusenostra, lblcrossrate, lbluseparallel, lblauctionrate,
                                                      lblstartgen, lbllastversion, lblseparate, lblfinalfds, lblautonssa,
                                                      lblassumenojob, lblcheck, lblcurrent, Memo1, Memo2, Memo3})
        labels->addWidget(w);
    // The widgets were made with the dialog as parent. Adding their layouts to one that belongs to
    // the page makes the page their parent, and that is what lets them scroll.
    auto* columns = new QHBoxLayout(page);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->addLayout(grid.layout());
    columns->addLayout(progressGrid.layout());
    columns->addLayout(labels);
    auto* outer = new QVBoxLayout(this);
    // The stretch of 1 gives spare height to the scrolling page, so the button row keeps its own.
    outer->addWidget(scrollingPage(page), 1);
    outer->addLayout(runButtonRow(runButtons));

    connect(btngen, &QPushButton::clicked, this, &Tqvoldpaygen::btngenClick);
    connect(btn1gen, &QPushButton::clicked, this, &Tqvoldpaygen::btn1genClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvoldpaygen::btnexitClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvoldpaygen::imgexitClick);
    // Evaluated at the time of each event, not at wiring. It is false until the first show and
    // while setupscreen fills the boxes, so the program's own changes are not handled as the
    // user's.
    const auto active = [this] { return activated_ && !preparing_; };
    // Binds a box's change and double-click methods to the form and adds the handler passed as
    // exit. The payslip box brings a different exit handler from the three Yes/No boxes.
    const auto handlers = [active](void (Tqvoldpaygen::*change)(), void (Tqvoldpaygen::*dbl)(), Tqvoldpaygen* self,
                                   ComboHandlers::Handler exit) {
        return runSwitchHandlers(active, [self, change] { (self->*change)(); }, [self, dbl] { (self->*dbl)(); }, std::move(exit));
    };
    wireCombo(cmbpayslipflag, handlers(&Tqvoldpaygen::cmbpayslipflagChange, &Tqvoldpaygen::cmbpayslipflagDblClick, this, n22cmbbackchg));
    wireCombo(cmbotherjob, handlers(&Tqvoldpaygen::cmbotherjobChange, &Tqvoldpaygen::cmbotherjobDblClick, this, n19backcolour));
    wireCombo(cmbmandev, handlers(&Tqvoldpaygen::cmbmandevChange, &Tqvoldpaygen::cmbmandevDblClick, this, n19backcolour));
    wireCombo(cmbstds, handlers(&Tqvoldpaygen::cmbstdsChange, &Tqvoldpaygen::cmbstdsDblClick, this, n19backcolour));
    // Connected directly and not through active, so a date set by code also calls the handler
    // unless signals are blocked at that moment.
    connect(dtpendday, &QDateEdit::dateChanged, this, &Tqvoldpaygen::dtpenddayChange);

    // Once the run has begun the keys do nothing: the form is left by its exit button or image.
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this]() {
        // Goes through the button and not straight to btnexitClick, so a disabled button would
        // stop the key as well.
        if (!runBegun()) btnexit->click();
    });
    keys_->on(ScreenKey::NextField, [this]() {
        if (!runBegun()) keys_->nextField(focusWidget());
    });
    // Needs no runBegun test here, as runOld makes it.
    keys_->on(ScreenKey::Save, [this]() { btngenKeyDown(); });
}

// The settings are loaded at the first show alone, so showing the form again keeps the user's
// choices. The flag is set first, which leaves preparing_ to hold off the handlers during the
// loading.
void Tqvoldpaygen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// One try covers all the steps: when setupscreen fails, f100firstrecs is not called, and the form
// stays open after the message.
void Tqvoldpaygen::FormActivate()
{
    try {
        setupscreen();
        oldpay::oldrun().reccount = 0;
        f100firstrecs();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    } catch (const std::exception& e) {
        dialogs().message(QString::fromUtf8(e.what()));
    }
}

void Tqvoldpaygen::setupscreen()
{
    // Lives to the end of the method, through an exception too, so the combo handlers stay quiet
    // while the boxes are being filled.
    const PreparingScope preparing(preparing_);
    Context& c = ctx();
    oldpay::OldPayRun& r = oldpay::oldrun();
    setWindowTitle(QStringLiteral("Old Pay Generation"));
    c.q1flag94 = QStringLiteral("X");
    paintRunFields(this);
    lblversion->setText(QStringLiteral("Quorin ") + c.versioncaption);
    r.basicfromnet = false;
    // A full run is the default. btn1genClick switches this off for the length of its own run.
    r.fullrun = true;
    r.runcompleted = kN;
    r.runopen = kN;
    // The boxes below show values of the shared context, so the startup calls come before them.
    a003startup();
    n412mastercount();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    {
        const QSignalBlocker block(cmbotherjob);
        // Any flag but kN sets the box to Yes, yet it is shown only for kY outside the two farming
        // sectors. runOld reads the text of a hidden box as well, so this line also decides the
        // value for companies that never see the box.
        cmbotherjob->setCurrentText(c.q1flag7 != kN ? kYes : kNo);
    }
    const bool agri = c.p7sector.trimmed() == QLatin1String("Agr") || c.p7sector.trimmed() == QLatin1String("Hor");
    cmbotherjob->setVisible(c.q1flag7 == kY && !agri);
    lblotherjob->setVisible(c.q1flag7 == kY && !agri);
    edtupdates->setText(QString::number(c.yearupdates));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtperiod->setText(QString::number(c.startperiod));
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtytd->setText(QString::number(dm().ibquorin.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ?"), {c.c2comp}).toInt()));
    // The month-end box shows monthendrun as it stands after these two calls, so they may not move
    // below it.
    a09endpayday();
    oldpay::weekofmonth();
    edtmonthend->setText(oldpay::oldrun().monthendrun ? kYes : kNo);
    showrunsettings();
    showdates();
    btngen->show();
    imgexit->show();
    f50readallow();
}

// Must run after the startup calls. It does more than show: it may change p7flag68 in the shared
// context, and the payslip name is worked out after that.
void Tqvoldpaygen::showrunsettings()
{
    Context& c = ctx();
    c.c7ppt = QStringLiteral("999");
    // The answer comes back in foundflag and the c7 fields of the context, not as a return value.
    a315readcotots();
    // Without totals for the current period, the one before is tried: period 5 looks at period 4.
    // The period is put back at once, because the rest of the form and the run read it from the
    // context. Period 1 has none before it in the year and is not tried again.
    if (c.foundflag != kY && c.c2period > 1) {
        const int period = c.c2period;
        c.c2period = period - 1;
        a315readcotots();
        c.c2period = period;
    }
    // When neither period has totals, both captions are left as they were.
    if (c.foundflag == kY) {
        lblstartgen->setText(QStringLiteral("Started ") + c.c7starttime + QStringLiteral(" Ended ") + c.c7endtime);
        lbllastversion->setText(QStringLiteral("Last Pay Generation Used Version ") + c.c7rel);
    }
    const QString mode = c.p7flag122.trimmed();
    // The mode letters have captions of their own for 2019. In other years C, E and kN are told
    // apart and any other letter means US$: "I" reads "Included in Basic" in 2019, but "All
    // Payments in US$" in 2020.
    if (c.c2taxyear == 2019) {
        if (mode == QLatin1String("I")) lblusenostra->setText(QStringLiteral("Included in Basic"));
        else if (mode == QLatin1String("B")) lblusenostra->setText(QStringLiteral("All Basic"));
        else if (mode == QLatin1String("A")) lblusenostra->setText(QStringLiteral("Just US$"));
        else if (mode == QLatin1String("C")) lblusenostra->setText(QStringLiteral("%age of Gross"));
        else if (mode == QLatin1String("E")) lblusenostra->setText(QStringLiteral("Both Currencies"));
        else lblusenostra->setText(QStringLiteral("No US$"));
    } else if (mode == QLatin1String("C")) {
        // The setting holds the US$ share, so the caption shows what is left: 60 gives "ZWL is
        // 40.00% of US$ Gross".
        lblusenostra->setText(QStringLiteral("ZWL is ") + QString::number(100 - c.p7nstamt, 'f', 2) + QStringLiteral("% of US$ Gross "));
    } else if (mode == QLatin1String("E")) {
        lblusenostra->setText(QStringLiteral("Both Currencies Used"));
    } else if (mode == kN) {
        lblusenostra->setText(QStringLiteral("All Payments in ZWL"));
    } else {
        lblusenostra->setText(QStringLiteral("All Payments in US$"));
    }
    lblautonssa->setVisible(c.c2autonssa != kY);
    lblauctionrate->hide();
    // False only when periodmode and mode are the same and that value is kN or "A". Both at "A"
    // give false; periodmode kN with mode "A" gives true, as does "E" with "E".
    const bool mixedyear = (c.periodmode != kN && c.periodmode != QLatin1String("A")) || c.periodmode != mode;
    // With mode kN or "A" the rate is still shown for a mixed year whose final FDS run combines
    // the two currencies.
    const bool showCross = (mode != kN && mode != QLatin1String("A")) || (mixedyear && c.c3finalfds == kY && c.c3zfinalfds == QLatin1String("U"));
    lblcrossrate->setText(QStringLiteral("Interbank Rate = ") + QString::number(c.c3crossrate));
    lblcrossrate->setVisible(showCross);
    lbluroundamt->setVisible(mode == QLatin1String("E"));
    edturoundamt->setVisible(mode == QLatin1String("E"));
    const bool agri = c.p7sector.trimmed() == QLatin1String("Agr") || c.p7sector.trimmed() == QLatin1String("Hor");
    lbluseparallel->setVisible(c.q1flag60 == kY && !agri);
    lbluseparallel->setText(QStringLiteral("Market Rate = ") + QLocale(QLocale::English).toString(c.q1greyrate, 'f', 4));
    // The flag has the opposite sense to the caption: kY shows "No".
    edtfirstperiod->setText(c.p7flag6 == kY ? kNo : kYes);
    edtroundamt->setText(QString::number(c.p7roundamt, 'f', 0));
    edturoundamt->setText(QString::number(c.p7nstroundamt, 'f', 0));
    // The levy accumulations are offered only where the company keeps them, starting at "No".
    cmbmandev->setCurrentText(kNo);
    cmbmandev->setVisible(c.p7flag37 == kY);
    lblmandev->setVisible(c.p7flag37 == kY);
    cmbstds->setCurrentText(kNo);
    cmbstds->setVisible(c.p7flag57 == kY);
    lblstds->setVisible(c.p7flag57 == kY);
    if (c.c3finalfds == kY) {
        // The caption is put together from parts. A mixed year with flag "R" and semester 1 reads
        // "Final FDS Run for ZWL Pay Days Semester 1"; with neither it stays "Final FDS Run".
        QString text = QStringLiteral("Final FDS Run");
        if (mixedyear)
            text += c.c3zfinalfds == QLatin1String("U") ? QStringLiteral(" for Combined US$ + ZWL") : QStringLiteral(" for ZWL Pay Days");
        if (c.c3zfinalfds == QLatin1String("R"))
            text += QStringLiteral(" Semester ") + c.c3sem;
        lblfinalfds->setText(text);
        lblfinalfds->show();
    } else {
        lblfinalfds->hide();
    }
    lblmonthend->setVisible(c.c2paid != QLatin1String("M"));
    edtmonthend->setVisible(c.c2paid != QLatin1String("M"));
    // In the modes other than "A" and kN, a payslip flag outside the three accepted values is
    // replaced by "B" in the shared context and the choice is taken away. With the box hidden,
    // runOld passes an empty payslip name.
    if (mode != QLatin1String("A") && mode != kN && c.p7flag68 != kY && c.p7flag68 != QLatin1String("M") && c.p7flag68 != QLatin1String("T")) {
        c.p7flag68 = QStringLiteral("B");
        lblpayslipflag->hide();
        cmbpayslipflag->hide();
    }
    // Comes after the flag may have been replaced, so that the name shown goes with the flag in
    // force.
    d141pslipname();
    const QSignalBlocker block(cmbpayslipflag);
    cmbpayslipflag->setCurrentText(c.pslipname);
}

void Tqvoldpaygen::showdates()
{
    // The list is matched by position, so its order must stay that of the structure showRunDates
    // takes.
    showRunDates({edtstarttime, edtcurrenttime, edtlongdate, edtlastupdate, edtendday, edtpdaysleft, dtpendday, lblpdaysleft});
}

void Tqvoldpaygen::clearcostprint() { clearCostCentrePayslips(); }

// Called when a run starts and not at setup. A blank or kN setting counts as code 0, which clears
// and hides the caption.
void Tqvoldpaygen::showseparaterun()
{
    const Context& c = ctx();
    const int code = (c.c2f6.trimmed().isEmpty() || c.c2f6 == kN) ? 0 : c.c2f6value;
    if (code <= 0) {
        lblseparate->clear();
        lblseparate->hide();
        return;
    }
    // Gives an empty text for a code outside the table. The check is needed because the twin's
    // code, 220 higher, may lie past its end: code 12 looks up 232.
    auto desc = [&c](int k) { return (k >= 0 && k < int(c.allowdesc.size())) ? c.allowdesc[size_t(k)].trimmed() : QString(); };
    QString text = QStringLiteral("Separate Allowance Run for Code ") + QString::number(code) + QStringLiteral(" - ") + desc(code);
    // The both-currencies mode with the US$ codes of their own pays the code's US$ twin beside it,
    // as pay generation's caption says.
    const int usdcode = code + 220;
    if (c.p7flag122 == QLatin1String("E") && c.q1flag89 == kY)
        text += QStringLiteral(" and ") + QString::number(usdcode) + QStringLiteral(" - ") + desc(usdcode);
    lblseparate->setText(text);
    lblseparate->show();
}

// Shared by the full run and the single-employee run; the caller sets fullrun and runempno
// beforehand. The call into the run blocks until it ends, and the form is then left whatever the
// outcome, so messages have to be shown before the last line.
void Tqvoldpaygen::runOld()
{
    if (runBegun())
        return;
    oldpay::OldPayRun& r = oldpay::oldrun();
    // A hidden box means the user had no choice, so an empty name is passed and not the text the
    // box still holds.
    r.payslipname = cmbpayslipflag->isVisible() ? cmbpayslipflag->currentText() : QString();
    r.mandev = cmbmandev->currentText();
    r.stds = cmbstds->currentText();
    r.otherjob = cmbotherjob->currentText();
    // Taken from the context, where dtpenddayChange stores the picked date in its short form.
    r.lastendday = ctx().p7lastendday;
    showseparaterun();
    btngen->hide();
    imgexit->hide();
    gaugePaygen->show();
    // Starts as Failed, so that an exception, which leaves it unassigned, also keeps the report
    // from being printed.
    oldpay::Outcome outcome = oldpay::Outcome::Failed;
    try {
        outcome = oldpay::startOldPayGeneration();
    } catch (const std::exception& e) {
        dialogs().message(QString::fromUtf8(e.what()));
    }
    gaugePaygen->hide();
    edtcurrenttime->setText(progress().currentTimeText());
    // All three must hold: the run came to its end, it covered the whole staff, and it marked
    // itself completed. A single-employee run therefore prints no control totals.
    if (outcome == oldpay::Outcome::Finished && r.fullrun && r.runcompleted == kY)
        printcontroltotals();
    btnexit->click();
}

void Tqvoldpaygen::btngenClick() { runOld(); }

void Tqvoldpaygen::btngenKeyDown() { runOld(); }

// The dates are shown afresh first. If that fails, the method returns before the run record has
// been touched.
void Tqvoldpaygen::btn1genClick()
{
    if (runBegun())
        return;
    try {
        showdates();
    } catch (const std::exception& e) {
        dialogs().message(QString::fromUtf8(e.what()));
        return;
    }
    oldpay::OldPayRun& r = oldpay::oldrun();
    r.fullrun = false;
    // The employee is the one whose number the context holds at this moment.
    r.runempno = ctx().m1number;
    runOld();
    // The record is shared and outlives this call, so the default is put back. It has to wait
    // until runOld returns, because runOld tests the flag after the run to decide on the report.
    r.fullrun = true;
}

// Releases the lock in the shared record before the form goes. runOld and the Leave key also end
// here, through the button's click, and the dialog result is Accepted whether or not a run took
// place.
void Tqvoldpaygen::btnexitClick()
{
    oldpay::oldrun().runopen = kN;
    accept();
}

// The wrapper lets the shared handler work on this form's box. A change of payslip, by list or by
// double click, also clears the cost centre payslips.
void Tqvoldpaygen::cmbpayslipflagChange()
{
    ComboBoxField box(cmbpayslipflag);
    n61chgpayslip(box);
    clearcostprint();
}

void Tqvoldpaygen::cmbpayslipflagDblClick()
{
    ComboBoxField box(cmbpayslipflag);
    n60dblpayslip(box);
    clearcostprint();
}

// The two levy boxes use the same pair of shared handlers, n02chgno for a change and n04dblyes for
// a double click, so a change to either handler affects both.
void Tqvoldpaygen::cmbmandevChange()
{
    ComboBoxField box(cmbmandev);
    n02chgno(box);
}

void Tqvoldpaygen::cmbmandevDblClick()
{
    ComboBoxField box(cmbmandev);
    n04dblyes(box);
}

void Tqvoldpaygen::cmbstdsChange()
{
    ComboBoxField box(cmbstds);
    n02chgno(box);
}

void Tqvoldpaygen::cmbstdsDblClick()
{
    ComboBoxField box(cmbstds);
    n04dblyes(box);
}

// A change goes to a handler of its own, unlike the levy boxes, while the double click shares
// theirs.
void Tqvoldpaygen::cmbotherjobChange()
{
    ComboBoxField box(cmbotherjob);
    n26chggen(box);
}

void Tqvoldpaygen::cmbotherjobDblClick()
{
    ComboBoxField box(cmbotherjob);
    n04dblyes(box);
}

// Stores the date twice: in short form in the context, where runOld picks it up for the run, and
// in long form in the read-only box. The focus then moves to the start button.
void Tqvoldpaygen::dtpenddayChange()
{
    Context& c = ctx();
    c.p7lastendday = shortDateText(dtpendday->date());
    edtendday->setText(longDateText(dtpendday->date()));
    QPalette p = edtendday->palette();
    p.setColor(QPalette::Base, c.backcolour);
    edtendday->setPalette(p);
    btngen->setFocus();
}

} // namespace qv
