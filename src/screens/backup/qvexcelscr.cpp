/*
 * Lets the user pick a tax year, a period, a pay-point or employee range and a folder, then writes
 * payroll sections out as csv or xls files. The selection lives partly in the shared ctx() and
 * vars() state, which the range dialogs change, and partly in the dialog's own folder and
 * extension. Whatever the user clicks, choice() gathers both parts afresh, and the result goes
 * either to the file name display or to the section writer. Nearly every box is read-only, so
 * clicks on them arrive through the event filter, which opens the matching dialog and then
 * refreshes the display. The first show event must have loaded the company and its defaults before
 * the choice means anything.
 */
#include "screens/backup/qvexcelscr.h"

#include "backup/sectionlayouts.h"
#include "backup/sectionwriter.h"
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

namespace {
using flagtext::kYes;
using flagtext::kNo;
} // namespace

Tqvexcel::Tqvexcel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvexcel"));
    setWindowTitle(QStringLiteral("Excel File Creation"));
    buildForm();
}

void Tqvexcel::buildForm()
{
    CaptionedGrid rows(this);
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    rows.add(QStringLiteral("Company"), edtcompany, edtcompanyname);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    rows.add(QStringLiteral("Current Tax Year"), edttaxyear);
    edtupdates = makeEdit(this, "edtupdates", true);
    rows.add(QStringLiteral("Updates This Year"), edtupdates);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    rows.add(QStringLiteral("Pay Days Left"), edtpdaysleft);
    edtperiod = makeEdit(this, "edtperiod", true);
    rows.add(QStringLiteral("Pay Period"), edtperiod);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    rows.add(QStringLiteral("Pay Date"), edtpaydate);
    edtscryear = makeEdit(this, "edtscryear",
                          EditForm{.readOnly = true, .hint = QStringLiteral("Click here to See figures for another financial year")});
    rows.add(QStringLiteral("Tax Year"), edtscryear);
    cmbspecific = makeCombo(this, "cmbspecific", {kNo, kYes}, {.editable = true});
    rows.add(QStringLiteral("Specific Period"), cmbspecific);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    rows.add(QStringLiteral("Pay Period"), edtfromperiod, edtfromdate);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    rows.add(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    edttoppt = makeEdit(this, "edttoppt", true);
    edttopptdesc = makeEdit(this, "edttopptdesc", true);
    rows.add(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    edtfrommanno = makeEdit(this, "edtfrommanno", true);
    edtfromname = makeEdit(this, "edtfromname", true);
    rows.add(QStringLiteral("From Employee"), edtfrommanno, edtfromname);
    edttomanno = makeEdit(this, "edttomanno", true);
    edttoname = makeEdit(this, "edttoname", true);
    rows.add(QStringLiteral("To Employee"), edttomanno, edttoname);
    edtfilename = makeEdit(this, "edtfilename", true);
    rows.add(QStringLiteral("Excel File Name"), edtfilename);
    edtfolder = makeEdit(this, "edtfolder",
                         EditForm{.readOnly = true, .hint = QStringLiteral("Click here if you want to Change the Folder for the Excel File")});
    rows.add(QStringLiteral("Excel Folder"), edtfolder);

    auto* buttons = new QGridLayout;
    // Counts the buttons placed so far and so gives the grid cell: the fifth, btntran, has b = 4
    // and lands in row 4 / 3 = 1, column 4 % 3 = 1.
    int b = 0;
    // A button of the grid, three to a row; a click writes the files of its sections.
    auto sectionButton = [&](const char* name, const QString& caption, const QStringList& sections) {
        QPushButton* p = makeButton(this, name, caption, {.enterMayPress = true});
        buttons->addWidget(p, b / 3, b % 3);
        ++b;
        // An empty list gets no writer here; btnleave and btnallfiles pass one because they need
        // steps before the writing and are connected further down. The list is captured by value
        // since the parameter is gone by the time of the click.
        if (!sections.isEmpty()) connect(p, &QPushButton::clicked, this, [this, sections] { writeGroup(sections); });
        return p;
    };
    btnmaster = sectionButton("btnmaster", QStringLiteral("&Masterfile"), {"master"});
    btnpersonal = sectionButton("btnpersonal", QStringLiteral("&Personal Details"), {"personal"});
    btnstd = sectionButton("btnstd", QStringLiteral("Standard &Deductions"), {"money"});
    btncurrent = sectionButton("btncurrent", QStringLiteral("Current &Earnings + Dedns"), {"currearn", "currdedn"});
    btntran = sectionButton("btntran", QStringLiteral("YTD &Transactions"), {"tran"});
    btnytdearn = sectionButton("btnytdearn", QStringLiteral("YTD &Earnings + Dedns"), {"ytdearn", "ytdless"});
    BitBtn2 = sectionButton("BitBtn2", QStringLiteral("YTD &Allowances + Dedns by Period"), {"ytdallow", "ytddedn"});
    btnytdmoney = sectionButton("btnytdmoney", QStringLiteral("YTD &Money"), {"ytdmoney"});
    btnltran = sectionButton("btnltran", QStringLiteral("Loans and Loa&n Transactions"), {"currloan", "currlntran"});
    btnmedexp = sectionButton("btnmedexp", QStringLiteral("Medical &Shortfalls"), {"medexp"});
    btnleave = sectionButton("btnleave", QStringLiteral("Lea&ve Transactions"), {});
    btncotots = sectionButton("btncotots", QStringLiteral("Control Tota&ls"), {"cotots"});
    btnallfiles = sectionButton("btnallfiles", QStringLiteral("Create All Files"), {});
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.enterMayPress = true, .hint = QStringLiteral("Exit Screen (Esc)")});
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.layout());
    outer->addLayout(buttons);
    outer->addWidget(imgexit);

    // The staff scope has to be set and the pay-point and employee filter rerun before the
    // sections are written, so this button can't use the plain connection.
    connect(btnleave, &QPushButton::clicked, this, [this] {
        ctx().staffscope = QStringLiteral("Y");
        e32filterpptman();
        writeGroup({"currltran", "tranlve"});
    });
    connect(btnallfiles, &QPushButton::clicked, this, &Tqvexcel::btnallfilesClick);
    connect(imgexit, &QPushButton::clicked, this, &Tqvexcel::imgexitClick);
    // This fires on every change of the text, typing included, not just when the box is left.
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { cmbspecificExit(); });
    // A QLineEdit has no clicked signal, so the boxes that open a dialog are watched for mouse
    // presses. For the editable combo it is the inner line edit that receives the mouse, so that
    // is watched instead of the combo.
    for (QObject* o : {static_cast<QObject*>(edtscryear), static_cast<QObject*>(edtfromperiod), static_cast<QObject*>(edtfromdate),
                       static_cast<QObject*>(edtfromppt), static_cast<QObject*>(edttoppt), static_cast<QObject*>(edtfolder),
                       static_cast<QObject*>(edtfrommanno), static_cast<QObject*>(edttomanno),
                       static_cast<QObject*>(btnmedexp), static_cast<QObject*>(cmbspecific->lineEdit())})
        o->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this] { close(); });
    // Same path as the Create All Files button, with its question and the closing of the screen
    // afterwards.
    keys_->on(ScreenKey::Save, [this] { btnallfilesClick(); });
}

// Turns presses on the read-only boxes into their dialogs; the pay-point and employee boxes share
// one dialog and differ only in the letter passed. The event still goes on to the base class, so
// the boxes keep their normal behaviour. The visibility test on the focus branch keeps a hidden
// screen from writing a file.
bool Tqvexcel::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) edtscryearClick();
        if (watched == edtfromperiod || watched == edtfromdate) edtfromperiodClick();
        if (watched == edtfromppt) pptBoxClick(QStringLiteral("N"));
        if (watched == edttoppt) pptBoxClick(QStringLiteral("Y"));
        if (watched == edtfolder) edtfolderClick();
        if (watched == edtfrommanno) pptBoxClick(QStringLiteral("A"));
        if (watched == edttomanno) pptBoxClick(QStringLiteral("B"));
    } else if (e->type() == QEvent::MouseButtonDblClick && watched == cmbspecific->lineEdit()) {
        // Any text other than Yes turns into Yes; the change signal then shows or hides the period
        // boxes.
        cmbspecific->setCurrentText(cmbspecific->currentText() == kYes ? kNo : kYes);
    } else if (e->type() == QEvent::FocusOut && watched == btnmedexp && isVisible()) {
        // the medical file is also written when its button loses the focus
        writeGroup({"medexp"});
    }
    return QDialog::eventFilter(watched, e);
}

// A dialog can be shown more than once, for instance after being hidden; the flag keeps a later
// show from resetting the range, folder and period already chosen.
void Tqvexcel::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Loads the company, the status boxes and the default selection. The order matters: the folder and
// extension must be set before buildName at the end, because choice() reads them, and the
// pay-point range before showRange.
void Tqvexcel::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // A year already being viewed is kept; only zero or less falls back to the current tax year.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    a231updatestaxyr();
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.viewyear));
    // the whole pay-point range of the company
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("SELECT MIN(P1PPT), MAX(P1PPT) FROM QVPPT WHERE P1COMP = ?"), {c.c2comp});
    // MIN and MAX return one row even for a company without pay points; the values are then null
    // and both ends become empty strings.
    if (q.next()) {
        c.fromppt = q.value(0).toString();
        c.toppt = q.value(1).toString();
    }
    showRange();
    e29filterytdmaster();
    b58companyfolder();
    folder_ = c.csvfolder;
    ext_ = QStringLiteral("csv");
    cmbspecific->setCurrentText(kNo);
    // Called directly because setting a text the combo already has emits no signal, and the period
    // boxes would stay visible.
    cmbspecificExit();
    a236updatesscryear();
    // Both ends start at the same period, so the default range is a single one.
    c.fromperiod = c.yearupdates;
    c.toperiod = c.yearupdates;
    // The wrappers are locals that the display struct only points to, so they must outlive the
    // n160newrange call.
    LineEditField from(edtfromperiod), fromDate(edtfromdate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit3.text = &fromDate;
    n160newrange(d);
    buildName(QStringLiteral("master"));
}

// Copies the shared range into the boxes; called at activation and after each range dialog.
void Tqvexcel::showRange()
{
    const Context& c = ctx();
    edtfromppt->setText(c.fromppt);
    edttoppt->setText(c.toppt);
    auto name = [&](const QString& ppt) {
        return dm().ibquorin.scalar(QStringLiteral("SELECT P1DESC FROM QVPPT WHERE P1COMP = ? AND P1PPT = ?"), {c.c2comp, ppt}).toString().trimmed();
    };
    edtfrompptdesc->setText(name(c.fromppt));
    edttopptdesc->setText(name(c.toppt));
    edtfrommanno->setText(vars().firstemp);
    edttomanno->setText(vars().lastemp);
    // Employee limits are offered only within a single pay point: from 1 to 2 hides the four
    // boxes, from 1 to 1 shows them unless the report number is 35 or 38.
    const bool onePpt = c.fromppt == c.toppt && c.reportno != 35 && c.reportno != 38;
    for (QWidget* w : {edtfrommanno, edtfromname, edttomanno, edttoname}) w->setVisible(onePpt);
}

// Builds the writer's input from the state at this moment, so a displayed name and the files
// written follow the same rules. The period is the start of the period range only; the end is not
// passed on.
sections::WriterChoice Tqvexcel::choice() const
{
    sections::WriterChoice w;
    const Context& c = ctx();
    w.folder = folder_;
    w.ext = ext_;
    w.allYears = edtscryear->text().trimmed() == QLatin1String("All");
    w.viewyear = c.viewyear;
    // Zero or less means no actual year is set: with actyear 0 and viewyear 2024 the writer gets
    // 2024.
    w.actyear = c.actyear > 0 ? c.actyear : c.viewyear;
    w.specific = cmbspecific->currentText() == kYes;
    w.period = c.fromperiod;
    w.fromppt = c.fromppt;
    w.toppt = c.toppt;
    // The company's outer pay points go along beside the chosen range, read again on each call.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("SELECT MIN(P1PPT), MAX(P1PPT) FROM QVPPT WHERE P1COMP = ?"), {c.c2comp});
    if (q.next()) {
        w.firstppt = q.value(0).toString();
        w.lastppt = q.value(1).toString();
    }
    return w;
}

// Only updates the display; nothing is written to disk.
void Tqvexcel::buildName(const QString& section)
{
    edtfilename->setText(sections::sectionFileName(section, choice()));
    edtfolder->setText(folder_);
}

// Creates the folder with any missing parents first. The name box can hold one name, so a group
// shows its last section: currearn and currdedn leave the name for currdedn. Each run replaces the
// previous lastWritten_.
void Tqvexcel::writeGroup(const QStringList& list)
{
    QDir().mkpath(folder_);
    if (!list.isEmpty()) buildName(list.last());
    lastWritten_ = sections::writeSections(list, choice());
}

// The filter text is cleared before the filter is rebuilt, and only then are the files written.
// The screen closes whether the answer is yes or no.
void Tqvexcel::btnallfilesClick()
{
    if (dialogs().confirm(QStringLiteral("Do you want to Create All the Excel Files? "))) {
        ctx().filtertext.clear();
        e32filterpptman();
        writeGroup(sections::createAllOrder());
    }
    close();
}

void Tqvexcel::edtscryearClick()
{
    LineEditField year(edtscryear);
    n25chgyear(year);
    buildName(QStringLiteral("master"));
}

// Forces free text back to No. That assignment fires the change signal and re-enters this method
// once, where the text is already valid and the recursion ends.
void Tqvexcel::cmbspecificExit()
{
    if (cmbspecific->currentText() != kYes && cmbspecific->currentText() != kNo) cmbspecific->setCurrentText(kNo);
    const bool yes = cmbspecific->currentText() == kYes;
    edtfromperiod->setVisible(yes);
    edtfromdate->setVisible(yes);
}

// The letter is set before the dialog opens; if no period dialog is installed the method stops
// there and the boxes stay as they are.
void Tqvexcel::edtfromperiodClick()
{
    ctx().kindletter = QStringLiteral("F");
    if (!rangeDialogs().showperiodrange) return;
    rangeDialogs().showperiodrange();
    LineEditField from(edtfromperiod), fromDate(edtfromdate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit3.text = &fromDate;
    n160newrange(d);
    buildName(QStringLiteral("master"));
}

void Tqvexcel::pptBoxClick(const QString& kind)
{
    ctx().kindletter = kind;
    if (!rangeDialogs().showpprange) return;
    rangeDialogs().showpprange();
    showRange();
    buildName(QStringLiteral("master"));
}

// The extension is decided again here, from flag 109, replacing the csv set at activation. An
// empty output path keeps the previous folder, and buildName then puts folder_ back into the box.
void Tqvexcel::edtfolderClick()
{
    ext_ = ctx().p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    LineEditField f(edtfolder);
    n200chgfolder(f);
    if (!vars().outfilepath.isEmpty()) folder_ = vars().outfilepath;
    buildName(QStringLiteral("master"));
}

void Tqvexcel::imgexitClick() { close(); }

// The two tables belong to the shared data module, not to this dialog, so a filter left on would
// outlast the screen.
void Tqvexcel::closeEvent(QCloseEvent* e)
{
    dm().qvearntbl.setFiltered(false);
    dm().qvlesstbl.setFiltered(false);
    QDialog::closeEvent(e);
}

} // namespace qv
