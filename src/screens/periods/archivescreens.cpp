/*
 * Runs the year-end clearing jobs of a company from four dialogs: archiving former employees,
 * moving whole groups of records, removing old transactions and deleting old control totals. The
 * dialogs collect a year and show progress, while the work itself is done by the functions in the
 * archive namespace. Their base class calls FormActivate on the first show and keeps running_,
 * which is set around a job so that it can't be started twice or its window closed by the exit
 * controls. The year passes through the context's viewyear into a box, and the job takes it from
 * the text of that box.
 */
#include "screens/periods/archivescreens.h"

#include "common/context.h"
#include "common/paystate.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "periods/archive.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/periods/archivedscreens.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Local time on the 24-hour clock, for example "14:05:09".
QString timeText() { return QTime::currentTime().toString(QStringLiteral("hh:mm:ss")); }

// The year boxes take digits, backspace and "+", ",", "-", "." only.
bool refusedYearKey(QEvent* e)
{
    // The type has to be tested first, since the cast to QKeyEvent is valid for key events alone
    // and event filters receive many other kinds.
    return e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount);
}

// Puts the box into the form under a plain label. Where the label must be reached later, as with
// lblminoryear, the row is built by hand.
QWidget* captioned(QWidget* parent, QFormLayout* form, const QString& caption, QLineEdit* edit)
{
    form->addRow(new QLabel(caption, parent), edit);
    return edit;
}

} // namespace

// Starts FormActivate on the first show and not in a constructor, because a virtual call made
// during construction of the base would not reach the derived dialog. The flag is set before the
// call, so another show event arriving meanwhile does not start it again.
void ArchiveScreenBase::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Lets the user choose a year for the given box and returns it. The result is 0, with the box
// unchanged by this method, while a job is running, when no chooser is installed or when the
// context holds no positive year afterwards.
int ArchiveScreenBase::chooseYear(QLineEdit* box)
{
    if (running_) return 0;
    Context& c = ctx();
    LineEditField field(box);
    const bool chooser = bool(rangeDialogs().showperiodrange);
    n25chgyear(field);
    if (!chooser || c.viewyear <= 0) return 0;
    // The current tax year is the upper limit. With 2020 as the tax year a choice of 2023 brings
    // the message and becomes 2020, while 2020 itself is accepted.
    if (c.viewyear > c.c2taxyear) {
        dialogs().message(archive::kNotThisYear);
        c.viewyear = c.c2taxyear;
    }
    // Written after the limit has been applied, so the box and the context agree on the year.
    box->setText(QString::number(c.viewyear));
    return c.viewyear;
}

// ---------------------------------------------------------------- Tqvdelete

Tqvdelete::Tqvdelete(QWidget* parent) : ArchiveScreenBase(parent)
{
    setObjectName(QStringLiteral("Tqvdelete"));
    setWindowTitle(QStringLiteral("Archive Past Employees"));
    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    auto* comprow = new QHBoxLayout;
    comprow->addWidget(edtcompany);
    comprow->addWidget(edtcompanyname);
    form->addRow(new QLabel(QStringLiteral("Company"), this), comprow);
    edtyear = makeEdit(this, "edtyear", true);
    captioned(this, form, QStringLiteral("Archive Employees Terminated  before"), edtyear);

    // The boxes that belong to a run are children of this panel, so a single show() or hide()
    // covers them.
    rundisplay = makeNamed<QWidget>(this, "rundisplay");
    auto* rform = new QFormLayout(rundisplay);
    edtstarttime = makeEdit(rundisplay, "edtstarttime", true);
    edtcurrenttime = makeEdit(rundisplay, "edtcurrenttime", true);
    edtnumber = makeEdit(rundisplay, "edtnumber", true);
    edtname = makeEdit(rundisplay, "edtname", true);
    edtppt = makeEdit(rundisplay, "edtppt", true);
    edtread = makeEdit(rundisplay, "edtread", true);
    edtarchived = makeEdit(rundisplay, "edtarchived", true);
    edtytdemp = makeEdit(rundisplay, "edtytdemp", true);
    captioned(rundisplay, rform, QStringLiteral("Start Time"), edtstarttime);
    captioned(rundisplay, rform, QStringLiteral("Current Time"), edtcurrenttime);
    auto* emprow = new QHBoxLayout;
    emprow->addWidget(edtnumber);
    emprow->addWidget(edtname);
    rform->addRow(new QLabel(QStringLiteral("Employee Number"), rundisplay), emprow);
    captioned(rundisplay, rform, QStringLiteral("Pay Point"), edtppt);
    captioned(rundisplay, rform, QStringLiteral("Employees Read"), edtread);
    captioned(rundisplay, rform, QStringLiteral("Employees Archived"), edtarchived);
    captioned(rundisplay, rform, QStringLiteral("This Years Employees"), edtytdemp);
    gauge = makeNamed<QProgressBar>(rundisplay, "gauge");
    rform->addRow(gauge);
    rundisplay->hide();

    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Number"), QStringLiteral("Pay Point"), QStringLiteral("Surname")});
    // Stays hidden unless a finished run has left employees behind; run() then fills and shows it.
    dbgmaster->hide();
    btngen = makeButton(this, "btngen", QStringLiteral("Archive Ex Employees (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btngen);
    buttons->addStretch();
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(rundisplay);
    outer->addWidget(dbgmaster);
    outer->addLayout(buttons);

    connect(btngen, &QPushButton::clicked, this, &Tqvdelete::btngenClick);
    // Refuses to close during a job, because the job was called from this dialog and returns into
    // it.
    connect(btnexit, &QPushButton::clicked, this, [this] {
        if (!running_) close();
    });
    // progress() is one object shared by the whole program, so running_ filters out signals that
    // belong to another job. Passing this as the receiver ends the connection when the dialog is
    // destroyed.
    connect(&progress(), &Progress::changed, this, [this] {
        if (!running_) return;
        const Progress& p = progress();
        edtcurrenttime->setText(timeText());
        // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator, so the
        // maximum is at least 1. The value is capped at the total as well: a count of 251 out of
        // 250 shows 250.
        gauge->setMaximum(int(qMax<qint64>(1, p.total())));
        gauge->setValue(int(qMin(p.count(), p.total())));
        edtname->setText(p.caption());
    });
    edtyear->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] {
        if (!running_) close();
    });
    keys->on(ScreenKey::Save, [this] { btngenKeyDown(); });
}

// A press on the year box opens the choice of year. The event is then handed on, so the box still
// reacts to the mouse as usual.
bool Tqvdelete::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtyear && e->type() == QEvent::MouseButtonPress) edtyearClick();
    return QDialog::eventFilter(watched, e);
}

// Fills the screen on its first show. With 2020 as the tax year it proposes 2019.
void Tqvdelete::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear - 1;
    a231updatestaxyr();
    // Takes the year from the context after a231updatestaxyr has run and not from the sum above,
    // so the box shows the year that is in force after that call.
    edtyear->setText(QString::number(c.viewyear));
}

void Tqvdelete::edtyearClick() { chooseYear(edtyear); }

// Asks before archiving, naming the year from the box; run() reads the same box again.
void Tqvdelete::btngenClick()
{
    if (running_) return;
    if (dialogs().okCancel(archive::formerStaffQuestion(edtyear->text().trimmed().toInt()))) run();
}

// F9 acts only while the archive button is visible. run() hides that button and does not bring it
// back after a successful run, so the key can't start a second run in the same dialog.
void Tqvdelete::btngenKeyDown()
{
    if (running_ || !btngen->isVisible()) return;
    run();
}

// Archives the employees who left before the chosen year and reports the result. The call to the
// archive function does not return until the job has ended; meanwhile the screen is kept up to
// date by the progress signal.
void Tqvdelete::run()
{
    const int year = edtyear->text().trimmed().toInt();
    // Must be set before the job starts, as the progress handler ignores signals while it is
    // false.
    running_ = true;
    rundisplay->show();
    edtstarttime->setText(timeText());
    edtcurrenttime->setText(timeText());
    edtytdemp->setText(QString::number(ctx().c2ytdemp));
    btngen->hide();
    btnexit->hide();
    const archive::FormerStaffResult r = archive::archiveFormerEmployees(year);
    // Cleared as soon as the job returns, so that the exit controls work again for the rest of the
    // method.
    running_ = false;
    edtcurrenttime->setText(timeText());
    edtread->setText(QString::number(r.read));
    edtarchived->setText(QString::number(r.archived));
    // Some employees may be read but not archived. With 12 read and 10 archived the grid lists the
    // entries of r.left and the message speaks of 2. The comparison is made for a completed run
    // only.
    if (r.outcome == archive::Outcome::Done && r.read != r.archived) {
        dbgmaster->setRowCount(0);
        for (const archive::LeftEmployee& l : r.left)
            appendGridRow(dbgmaster, {l.number, l.ppt.trimmed(), l.name});
        dbgmaster->show();
        dialogs().message(archive::leftBehindMessage(r.read - r.archived, edtyear->text()));
    }
    btnexit->show();
    // After success the exit button carries the result as its caption and the archive button stays
    // hidden. After another outcome the archive button returns, so that the user can try again.
    if (r.outcome == archive::Outcome::Done) btnexit->setText(QStringLiteral("Archive Complete"));
    else btngen->show();
    btnexit->setFocus();
}

// ---------------------------------------------------------------- Tqvnewarchive

Tqvnewarchive::Tqvnewarchive(QWidget* parent) : ArchiveScreenBase(parent)
{
    setObjectName(QStringLiteral("Tqvnewarchive"));
    setWindowTitle(QStringLiteral("Archive Screen"));
    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    auto* comprow = new QHBoxLayout;
    comprow->addWidget(edtcompany);
    comprow->addWidget(edtcompanyname);
    form->addRow(new QLabel(QStringLiteral("Company"), this), comprow);
    edttoyear = makeEdit(this, "edttoyear", true);
    captioned(this, form, QStringLiteral("&Archive Prior To:"), edttoyear);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    captioned(this, form, QStringLiteral("Start Time"), edtstarttime);
    captioned(this, form, QStringLiteral("Current Time"), edtcurrenttime);
    lblarchivestatus = makeLabel(this, "lblarchivestatus", QString());
    lblarchivestatus->hide();
    btnArchiveAllowandDedn = makeButton(this, "btnArchiveAllowandDedn", QStringLiteral("Archive Allowances and Deductions"));
    btnArchiveMaster = makeButton(this, "btnArchiveMaster", QStringLiteral("Archive Ex Employees "));
    btnArchiveTransactions = makeButton(this, "btnArchiveTransactions", QStringLiteral("Archive Transactions "));
    // The one exit control of this screen besides the Leave key; move() hides it while a job is
    // running.
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnArchiveAllowandDedn);
    buttons->addWidget(btnArchiveMaster);
    buttons->addWidget(btnArchiveTransactions);
    buttons->addStretch();
    buttons->addWidget(imgexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(lblarchivestatus);
    outer->addLayout(buttons);

    // The clock of a move: the time of day every second while the move's statements run.
    clock = makeNamed<QTimer>(this, "clock");
    // The interval is in milliseconds. The timer is only set up here and runs between start() and
    // stop() in move().
    clock->setInterval(1000);
    connect(clock, &QTimer::timeout, this, [this] { edtcurrenttime->setText(timeText()); });
    // A QTimer can fire only when events are processed. The progress signal therefore updates the
    // time as well, for the stretches in which the job reports progress but the event loop does
    // not get its turn.
    connect(&progress(), &Progress::changed, this, [this] {
        if (running_) edtcurrenttime->setText(timeText());
    });

    connect(btnArchiveAllowandDedn, &QPushButton::clicked, this, &Tqvnewarchive::btnArchiveAllowandDednClick);
    connect(btnArchiveMaster, &QPushButton::clicked, this, &Tqvnewarchive::btnArchiveMasterClick);
    connect(btnArchiveTransactions, &QPushButton::clicked, this, &Tqvnewarchive::btnArchiveTransactionsClick);
    connect(imgexit, &QToolButton::clicked, this, [this] {
        if (!running_) close();
    });
    edttoyear->installEventFilter(this);
    // There is no F9 on this screen, since three different jobs could be meant; each is started by
    // its own button.
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] {
        if (!running_) close();
    });
}

// Handles the mouse press alone and passes the event on; keys are not filtered here.
bool Tqvnewarchive::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edttoyear && e->type() == QEvent::MouseButtonPress) edttoyearClick();
    return QDialog::eventFilter(watched, e);
}

// Proposes the current tax year itself, which is also the latest year chooseYear accepts.
void Tqvnewarchive::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear;
    edttoyear->setText(QString::number(c.viewyear));
}

void Tqvnewarchive::edttoyearClick() { chooseYear(edttoyear); }
// The three buttons differ only in the kind they pass. It travels as an int and is turned back
// into a MoveKind in move(), so a number given there must come from that enumeration.
void Tqvnewarchive::btnArchiveAllowandDednClick() { move(int(archive::MoveKind::AllowancesAndDeductions)); }
void Tqvnewarchive::btnArchiveMasterClick() { move(int(archive::MoveKind::Employees)); }
void Tqvnewarchive::btnArchiveTransactionsClick() { move(int(archive::MoveKind::Transactions)); }

// Asks, runs one bulk move and restores the screen. Cancelling returns before anything has been
// changed, so there is nothing to undo.
void Tqvnewarchive::move(int k)
{
    // The three archive buttons stay visible during a move; this test is what keeps a second click
    // from starting another one.
    if (running_) return;
    const auto kind = archive::MoveKind(k);
    if (!dialogs().okCancel(archive::moveQuestion(kind, edttoyear->text()))) return;
    running_ = true;
    edtstarttime->setText(timeText());
    edtcurrenttime->setText(timeText());
    clock->start();
    imgexit->hide();
    lblarchivestatus->setText(archive::moveStatus(kind));
    lblarchivestatus->show();
    // The year is converted from the same text that was named in the question. Text that is not a
    // number would be passed as 0.
    const archive::MoveResult r = archive::bulkMove(kind, edttoyear->text().trimmed().toInt());
    clock->stop();
    running_ = false;
    edtcurrenttime->setText(timeText());
    lblarchivestatus->hide();
    // Only a completed move is announced here. After other outcomes the screen simply returns to
    // its resting state.
    if (r.outcome == archive::Outcome::Done) dialogs().message(QStringLiteral("archive complete"));
    imgexit->show();
}

// ---------------------------------------------------------------- Tqvdeltran

Tqvdeltran::Tqvdeltran(QWidget* parent) : ArchiveScreenBase(parent)
{
    setObjectName(QStringLiteral("Tqvdeltran"));
    setWindowTitle(QStringLiteral("Archive Past Transactions"));
    // Report number 1 selects mode 1, where one year serves for both kinds of record. Any other
    // number selects mode 2, with a separate year for the minors.
    mode_ = ctx().reportno == 1 ? 1 : 2;
    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    auto* comprow = new QHBoxLayout;
    comprow->addWidget(edtcompany);
    comprow->addWidget(edtcompanyname);
    form->addRow(new QLabel(QStringLiteral("Company"), this), comprow);
    edtscryear = makeEdit(this, "edtscryear", false);
    captioned(this, form, QStringLiteral("Remove Majors Prior to"), edtscryear);
    edtminoryear = makeEdit(this, "edtminoryear", false);
    // Kept as a member because FormActivate hides it together with its box in mode 1.
    lblminoryear = makeLabel(this, "lblminoryear", QStringLiteral("Remove Minors Prior to"));
    form->addRow(lblminoryear, edtminoryear);
    edtytdemp = makeEdit(this, "edtytdemp", true);
    captioned(this, form, QStringLiteral("This Years Employees"), edtytdemp);
    Memo1 = makeMemo(this, "Memo1", QStringLiteral("This program will Summarise all \ntransactions and accumulations prior \nto the Screen "
                                                   "Year. It will then post \none Transaction per Employee for \neach Pay Period he worked"));
    dbgcodates = makeGrid(this, "dbgcodates", {QStringLiteral("Year"), QStringLiteral("Period"), QStringLiteral("Pay Day")});

    rundisplay = makeNamed<QWidget>(this, "rundisplay");
    auto* rform = new QFormLayout(rundisplay);
    edtstarttime = makeEdit(rundisplay, "edtstarttime", true);
    edtcurrenttime = makeEdit(rundisplay, "edtcurrenttime", true);
    captioned(rundisplay, rform, QStringLiteral("Start Time"), edtstarttime);
    captioned(rundisplay, rform, QStringLiteral("Current Time"), edtcurrenttime);
    lblstep = makeLabel(rundisplay, "lblstep", QString());
    edtfile = makeEdit(rundisplay, "edtfile", true);
    rform->addRow(lblstep, edtfile);
    // Mode 1 shows the employee boxes of the archive display; this run fills none of them.
    employeeboxes = makeNamed<QWidget>(rundisplay, "employeeboxes");
    auto* eform = new QFormLayout(employeeboxes);
    for (const char* caption : {"Employee Number", "Employees Read", "Employees Archived", "Pay Point"})
        eform->addRow(new QLabel(QLatin1String(caption), employeeboxes), new QLineEdit(employeeboxes));
    rform->addRow(employeeboxes);
    rundisplay->hide();

    // The caption depends on the mode and is set in FormActivate.
    btngen = makeButton(this, "btngen", QString());
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btngen);
    buttons->addStretch();
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Memo1);
    outer->addWidget(dbgcodates);
    outer->addWidget(rundisplay);
    outer->addLayout(buttons);

    connect(btngen, &QPushButton::clicked, this, &Tqvdeltran::btngenClick);
    connect(btnexit, &QPushButton::clicked, this, [this] {
        if (!running_) close();
    });
    // The caption of the shared progress object names the current step and goes to both the label
    // and the box beside it.
    connect(&progress(), &Progress::changed, this, [this] {
        if (!running_) return;
        edtcurrenttime->setText(timeText());
        lblstep->setText(progress().caption());
        edtfile->setText(progress().caption());
    });
    edtscryear->installEventFilter(this);
    edtminoryear->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] {
        if (!running_) close();
    });
    keys->on(ScreenKey::Save, [this] { btngenKeyDown(); });
}

// Serves both year boxes: a press opens the choice for the box that was hit, and a refused key is
// swallowed by returning true, so it never reaches the text.
bool Tqvdeltran::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtscryear || watched == edtminoryear) {
        if (e->type() == QEvent::MouseButtonPress) {
            if (watched == edtscryear) edtscryearClick();
            else edtminoryearClick();
        }
        if (refusedYearKey(e)) return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Proposes the years and adapts the screen to the mode. With 2020 as the tax year, mode 1 starts
// with 2019 for both, while mode 2 starts with 2014 for the majors and 2018 for the minors.
void Tqvdeltran::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    const int majors = mode_ == 1 ? c.c2taxyear - 1 : c.c2taxyear - 6;
    const int minors = mode_ == 1 ? c.c2taxyear - 1 : c.c2taxyear - 2;
    // The context carries the majors year; edtminoryearClick restores it after a choice for the
    // other box.
    c.viewyear = majors;
    edtscryear->setText(QString::number(majors));
    edtminoryear->setText(QString::number(minors));
    edtminoryear->setVisible(mode_ != 1);
    lblminoryear->setVisible(mode_ != 1);
    btngen->setText(mode_ == 1 ? QStringLiteral("Archive Past Transactions (F9)") : QStringLiteral("Delete Old Transactions (F9)"));
    edtytdemp->setText(QString::number(c.c2ytdemp));
    fillcodates();
}

// Lists the pay periods on file for the company. It is called again after a successful run, so the
// table is emptied first and then shows what is left.
void Tqvdeltran::fillcodates()
{
    dbgcodates->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C3YEAR, C3PERIOD, C3PAYDAY from QVCODATES where C3COMP = ? "
                                                    "order by C3YEAR, C3PERIOD"),
                                     {ctx().c2comp});
    while (q.next())
        appendGridRow(dbgcodates, {q.value(0).toString(), q.value(1).toString(), q.value(2).toString().trimmed()});
}

// The result of chooseYear is not needed, as both the box and the context already hold the year.
void Tqvdeltran::edtscryearClick() { chooseYear(edtscryear); }

// The minors box has its own choice: the dialog's year becomes the minors year, the majors year
// stays as it was.
void Tqvdeltran::edtminoryearClick()
{
    Context& c = ctx();
    // Read before the choice, because chooseYear overwrites viewyear. If the majors box holds 2014
    // and 2018 is chosen here, the minors box shows 2018 and the context goes back to 2014. The
    // same happens when the choice is given up.
    const int majors = edtscryear->text().trimmed().toInt();
    chooseYear(edtminoryear);
    c.viewyear = majors;
}

// Asks with the majors year and starts the run on consent. The dialog closes afterwards whatever
// the answer or the result was.
void Tqvdeltran::btngenClick()
{
    if (running_) return;
    if (dialogs().okCancel(archive::removalQuestion(edtscryear->text()))) run();
    close();
}

// Uses the visible button as the sign that a run may start, as run() hides it for the duration of
// the job.
void Tqvdeltran::btngenKeyDown()
{
    if (running_ || !btngen->isVisible()) return;
    run();
}

// Removes the old records up to the chosen years. Both modes use the same archive function; the
// mode reaches it only through the two years passed.
void Tqvdeltran::run()
{
    running_ = true;
    rundisplay->show();
    employeeboxes->setVisible(mode_ == 1);
    edtstarttime->setText(timeText());
    edtcurrenttime->setText(timeText());
    btngen->hide();
    btnexit->hide();
    const int majors = edtscryear->text().trimmed().toInt();
    // In mode 1 the minors box is hidden and keeps its first value. If the user changes the year
    // from 2019 to 2017, taking the majors year here makes both 2017, while the hidden box still
    // says 2019.
    const int minors = mode_ == 1 ? majors : edtminoryear->text().trimmed().toInt();
    const archive::RemovalResult r = archive::removeOldRecords(majors, minors);
    running_ = false;
    edtcurrenttime->setText(timeText());
    btnexit->show();
    if (r.outcome == archive::Outcome::Done) {
        // The table is refreshed before the message appears, so the remaining periods can be seen
        // behind it.
        fillcodates();
        dialogs().message(QStringLiteral("Removal of Old records Complete"));
        close();
    } else {
        // The screen is ready for another attempt, with the years still in their boxes.
        btngen->show();
    }
}

// ---------------------------------------------------------------- Tqvdelcomp

Tqvdelcomp::Tqvdelcomp(QWidget* parent) : ArchiveScreenBase(parent)
{
    setObjectName(QStringLiteral("Tqvdelcomp"));
    setWindowTitle(QStringLiteral("Delete Old Control Totals"));
    auto* form = new QFormLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    auto* comprow = new QHBoxLayout;
    comprow->addWidget(edtcompany);
    comprow->addWidget(edtcompanyname);
    form->addRow(new QLabel(QStringLiteral("Company"), this), comprow);
    // This box is made with an EditForm to give it a hint; the keys it accepts are limited in
    // eventFilter.
    edtscryear = makeEdit(this, "edtscryear",
                          EditForm{.hint = QStringLiteral("Click here to See figures for another financial year")});
    captioned(this, form, QStringLiteral("Tax Year"), edtscryear);
    Memo1 = makeMemo(this, "Memo1", QStringLiteral("This program will Delete all Company Total \nRecord that have for Tax Years prior to or\n "
                                                   "during the Tax Year entered above. You \nwill then have no record of these Totals on\n this data base"));
    rundisplay = makeNamed<QWidget>(this, "rundisplay");
    auto* rform = new QFormLayout(rundisplay);
    edtstarttime = makeEdit(rundisplay, "edtstarttime", true);
    edtcurrenttime = makeEdit(rundisplay, "edtcurrenttime", true);
    edtfile = makeEdit(rundisplay, "edtfile", true);
    captioned(rundisplay, rform, QStringLiteral("Start Time"), edtstarttime);
    captioned(rundisplay, rform, QStringLiteral("Current Time"), edtcurrenttime);
    captioned(rundisplay, rform, QStringLiteral("File Name"), edtfile);
    // Shown by run() when the deletion starts.
    rundisplay->hide();
    btngen = makeButton(this, "btngen", QStringLiteral("Delete Old Company Totals (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btngen);
    buttons->addStretch();
    buttons->addWidget(btnexit);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(form);
    outer->addWidget(Memo1);
    outer->addWidget(rundisplay);
    outer->addLayout(buttons);

    connect(btngen, &QPushButton::clicked, this, &Tqvdelcomp::btngenClick);
    connect(btnexit, &QPushButton::clicked, this, [this] {
        if (!running_) close();
    });
    // Signals that arrive while this dialog has no job of its own are ignored, as the progress
    // object is shared.
    connect(&progress(), &Progress::changed, this, [this] {
        if (!running_) return;
        edtcurrenttime->setText(timeText());
        edtfile->setText(progress().caption());
    });
    edtscryear->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] {
        if (!running_) close();
    });
    keys->on(ScreenKey::Save, [this] { btngenKeyDown(); });
}

// A press opens the choice of year, and keys that refusedYearKey rejects are stopped here before
// the box sees them.
bool Tqvdelcomp::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtscryear) {
        if (e->type() == QEvent::MouseButtonPress) edtscryearClick();
        if (refusedYearKey(e)) return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Puts a fixed starting year into the context, lets a231updatestaxyr work on it and shows the year
// found there afterwards. The proposal does not depend on the current tax year, unlike in the
// other dialogs of this group.
void Tqvdelcomp::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = 2014;
    a231updatestaxyr();
    edtscryear->setText(QString::number(c.viewyear));
}

// Does not go through chooseYear, so the choice is not compared with the current tax year. This
// method does not write the box itself either; a change to its text comes through the field handed
// to n25chgyear.
void Tqvdelcomp::edtscryearClick()
{
    if (running_) return;
    LineEditField field(edtscryear);
    n25chgyear(field);
}

// Asks for confirmation, deletes on consent and closes the dialog in either case.
void Tqvdelcomp::btngenClick()
{
    if (running_) return;
    if (dialogs().confirm(archive::kDeleteTotalsQuestion)) run();
    close();
}

// Does nothing during a job or while the button is hidden, so holding F9 down can't start a second
// deletion.
void Tqvdelcomp::btngenKeyDown()
{
    if (running_ || !btngen->isVisible()) return;
    run();
}

// Deletes the totals for the year in the box. The archive function reports an outcome and no
// counts, so there is nothing to display at the end: success closes the dialog, and another
// outcome brings the button back.
void Tqvdelcomp::run()
{
    running_ = true;
    rundisplay->show();
    edtstarttime->setText(timeText());
    edtcurrenttime->setText(timeText());
    btngen->hide();
    btnexit->hide();
    // The year is taken from the text of the box and not from viewyear, so a year typed by hand
    // counts as well.
    const archive::Outcome o = archive::deleteOldTotals(edtscryear->text().trimmed().toInt());
    running_ = false;
    btnexit->show();
    if (o == archive::Outcome::Done) close();
    else btngen->show();
}

// Registers the four dialogs above and then the two screens of archived employees, so a single
// call makes all six available.
void installArchiveScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvdelete"), [](QWidget* p) -> QDialog* { return new Tqvdelete(p); });
    r.registerScreen(QStringLiteral("Tqvnewarchive"), [](QWidget* p) -> QDialog* { return new Tqvnewarchive(p); });
    r.registerScreen(QStringLiteral("Tqvdeltran"), [](QWidget* p) -> QDialog* { return new Tqvdeltran(p); });
    r.registerScreen(QStringLiteral("Tqvdelcomp"), [](QWidget* p) -> QDialog* { return new Tqvdelcomp(p); });
    installArchivedScreens();
}

} // namespace qv
