/*
 * Builds two leave report screens on the common report frame and turns their boxes into option
 * structs for the report code. The viewed year and the period range live in the shared ctx(),
 * while the leave type of the first screen lives in its own members, so a choice is stored first
 * and then written to the boxes by showType() or showPeriods(). activateOptions() sets the
 * starting values, the event filters turn clicks on the boxes into choices, and runReport()
 * gathers the options, runs the report and calls the exit handler.
 */
#include "screens/reports/qvqgltranscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/leavetypepick.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

// ---- Tqvqgltran ----------------------------------------------------------------------------------

Tqvqgltran::Tqvqgltran(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqgltran"), QStringLiteral("Leave Transaction Report"), parent)
{
    // The caption names F9 because keyPressEvent() below starts the spreadsheet with that key and
    // swallows F8 and F10.
    btnexcel->setText(QStringLiteral("&Create Excel File (F9)"));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtltype = makeEdit(this, "edtltype", true);
    dbgltype = makeLeaveTypeGrid(this);
    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, "Label4", QStringLiteral("Year to View")), 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(makeLabel(this, "lblltype", QStringLiteral("Leave Type")), 1, 0);
    g->addWidget(edtltype, 1, 1);
    g->addWidget(dbgltype, 2, 0, 1, 2);
    // The increment moves the frame's row counter on, so the next block placed by it lands below
    // this grid and not on top of it.
    options->addLayout(g, optionRows++, 0, 1, 2);
    cmbcurrent = yesNoBox(QStringLiteral("cmbcurrent"), QStringLiteral("lblcurrent"), QStringLiteral("Current Employees Only"), kYes);
    lblcurrent = findChild<QLabel*>(QStringLiteral("lblcurrent"));
    // The single-period choice stays hidden at "No".
    cmbspecific = yesNoBox(QStringLiteral("cmbspecific"), QStringLiteral("lblspecific"), QStringLiteral("Specific Period Only"), kNo);
    cmbspecific->hide();
    // The label is looked up by the object name given in the call above, and the test covers a
    // lookup that finds nothing.
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblspecific")))
        l->hide();
    connect(dbgltype, &QTableWidget::cellClicked, this, [this](int row, int) { dbgltypeCellClick(row); });
    // fileTitle() is made from leaveOptions(), which reads this box, so the file name has to be
    // built again when the box changes.
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, [this] { buildFileName(); });
    // The filter sees a mouse press in these boxes before they do, and opens the year or
    // leave-type choice instead.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtltype)})
        w->installEventFilter(this);
}

// Puts the screen back to normal leave for current employees. The leave type is set before the
// boxes, because a change of cmbcurrent calls buildFileName() at once and leaveOptions() copies
// lvetype_. showType() comes last, since it displays ctx().viewyear after a137thisyrlastyr() has
// run.
void Tqvqgltran::activateOptions()
{
    Context& c = ctx();
    lvetype_ = QStringLiteral("LE");
    lvedesc_ = QStringLiteral("Normal Leave");
    cmbcurrent->setCurrentText(kYes);
    cmbspecific->setCurrentText(kNo);
    reloadLeaveTypes(dbgltype);
    c.callmode = QStringLiteral("C");
    a137thisyrlastyr();
    showType();
}

// Brings the boxes into line with lvetype_, lvedesc_ and ctx().viewyear. Call it after a change to
// any of these, as the edits do not follow them by themselves.
void Tqvqgltran::showType()
{
    const Context& c = ctx();
    edtltype->setText(lvedesc_);
    edtscryear->setText(QString::number(c.viewyear));
    const bool normal = lvetype_ == QLatin1String("LE");
    // The spreadsheet is made for "LE" alone, so with another type its image and the file boxes
    // disappear. The same test guards F9 in keyPressEvent() and mode "E" in runReport(); keep the
    // three in step.
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(edtfilename), static_cast<QWidget*>(edtfolder)})
        w->setVisible(normal);
    // The choice is offered when the viewed year equals the current tax year. Hiding the box
    // leaves its text as it was, and leaveOptions() reads that text for other years too.
    cmbcurrent->setVisible(c.viewyear == c.c2taxyear);
    lblcurrent->setVisible(c.viewyear == c.c2taxyear);
    buildFileName();
}

// The focus goes to the grid so that the next key acts on its rows and not on the edit.
void Tqvqgltran::edtltypeClick()
{
    dbgltype->show();
    dbgltype->setFocus();
}

// The boxes are refreshed only if pickLeaveType() reports a choice, so a row it turns down leaves
// the display as it was.
void Tqvqgltran::dbgltypeCellClick(int row)
{
    if (pickLeaveType(dbgltype, row, lvetype_, lvedesc_))
        showType();
}

// n25chgyear() works on a field object, so the edit is wrapped first. showType() then writes the
// year from ctx() into the box, which keeps the box equal to the value the report will use, and
// shows or hides the current-employees choice for that year.
void Tqvqgltran::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    showType();
}

// Takes a snapshot of the choices. Both the file title and the run go through here, so the name
// and the contents of a report rest on the same values.
LeaveTransOptions Tqvqgltran::leaveOptions() const
{
    const Context& c = ctx();
    LeaveTransOptions o;
    o.year = c.viewyear;
    o.lvetype = lvetype_;
    o.lvedesc = lvedesc_;
    o.currentOnly = cmbcurrent->currentText() == kYes;
    o.ranges = frameOptions();
    return o;
}

// Only the spreadsheet needs its own wording; the frame supplies the question for the other print
// modes.
QString Tqvqgltran::question(const QString& printmode) const
{
    if (printmode == QLatin1String("E"))
        return QStringLiteral("Are you sure you want to create this Excel File?");
    return ReportFrameScreen::question(printmode);
}

// A spreadsheet of another leave type is refused before anything runs: the method returns false,
// result_ keeps its old contents and the screen stays open.
bool Tqvqgltran::runReport()
{
    // The spreadsheet is of normal leave only.
    if (ctx().printmode == QLatin1String("E") && lvetype_ != QLatin1String("LE"))
        return false;
    const bool ok = leaveTransPreview(leaveOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    // The exit handler is called whether or not the report succeeded, after the counts have been
    // taken from result_; the return value still carries the outcome.
    btnexitClick();
    return ok;
}

void Tqvqgltran::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F9) {
        // With another leave type F9 does nothing, but the return below still keeps it from the
        // frame's handler.
        if (lvetype_ == QLatin1String("LE"))
            btnexcelClick();
        return;
    }
    // F8 and F10 are swallowed here so that the frame's own handling of them does not run on this
    // screen.
    if (e->key() == Qt::Key_F8 || e->key() == Qt::Key_F10) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// Handles clicks on the two boxes and the function keys typed while one of them has the focus.
// Returning true ends the event there; what is not handled goes to the frame's filter.
bool Tqvqgltran::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtltype) {
            edtltypeClick();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // The watched edits get their keys before the screen does, so these three are handed
        // straight to keyPressEvent() and follow the same rules wherever the focus is.
        if (k == Qt::Key_F9 || k == Qt::Key_F8 || k == Qt::Key_F10) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

// ---- Tqvqglptran ---------------------------------------------------------------------------------

namespace {
// The order matters: journalOptions() turns the position in this list, 0 to 3, into the report
// kind, and a double click steps through it. A new entry needs a matching branch there.
const QStringList kLeaveReportTypes{QStringLiteral("Leave Journals"), QStringLiteral("Leave Allowances"), QStringLiteral("All Transactions"),
                         QStringLiteral("Maximum Leave")};
}

// Lays out the year, the period range and the type boxes. The combos are editable, so their text
// may be something outside their lists; eventFilter() corrects it when the focus leaves, and
// journalOptions() copes with it as well.
Tqvqglptran::Tqvqglptran(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqglptran"), QStringLiteral("Leave Journal Transaction Listing"), parent)
{
    previewOnly = true;
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, "Label4", QStringLiteral("Year to View")), 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 1, 0);
    g->addWidget(edtfromperiod, 1, 1);
    g->addWidget(edtfromdate, 1, 2);
    g->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 2, 0);
    g->addWidget(edttoperiod, 2, 1);
    g->addWidget(edttodate, 2, 2);
    cmbtype = makeCombo(this, "cmbtype", kLeaveReportTypes, {.editable = true});
    g->addWidget(makeLabel(this, "Label1", QStringLiteral("Transaction Type")), 3, 0);
    g->addWidget(cmbtype, 3, 1);
    options->addLayout(g, optionRows++, 0, 1, 3);
    cmball = yesNoBox(QStringLiteral("cmball"), QStringLiteral("lblall"), QStringLiteral("Print All Leave Types"), kYes);
    cmbltype = makeCombo(this, "cmbltype", {QStringLiteral("Normal Leave"), QStringLiteral("Sundry Leave")}, {.editable = true});
    lblltype = makeLabel(this, "lblltype", QStringLiteral("Leave Type"));
    auto* t = new QGridLayout;
    t->addWidget(lblltype, 0, 0);
    t->addWidget(cmbltype, 0, 1);
    options->addLayout(t, optionRows++, 0, 1, 3);
    cmbcurrent = yesNoBox(QStringLiteral("cmbcurrent"), QStringLiteral("Label10"), QStringLiteral("Current Employees Only"), kYes);
    connect(cmball, &QComboBox::currentTextChanged, this, [this] {
        const bool all = cmball->currentText() == kYes;
        cmbltype->setVisible(all);
        lblltype->setVisible(all);
    });
    // The list mixes edits and combos, so the casts are needed to give the braces a single element
    // type.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate), static_cast<QWidget*>(cmbtype),
                       static_cast<QWidget*>(cmbltype)})
        w->installEventFilter(this);
}

// Lets fileTitle(), which is inline in the header, read the viewed year without naming ctx()
// itself.
int Tqvqglptran::ctx_viewyear() { return ctx().viewyear; }

// Sets the default choices and then a usable period range. The range is worked out after
// a137thisyrlastyr(), because it depends on the viewed year, the number of updates and the stored
// end period.
void Tqvqglptran::activateOptions()
{
    Context& c = ctx();
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnexcel)})
        w->hide();
    cmbcurrent->setCurrentText(kYes);
    cmball->setCurrentText(kYes);
    cmbtype->setCurrentText(kLeaveReportTypes[0]);
    cmbltype->setCurrentText(QStringLiteral("Normal Leave"));
    c.callmode = QStringLiteral("P");
    a137thisyrlastyr();
    // The current tax year ends at its last update; another year keeps the end period already in
    // the context. The lower limit is 1, so a current year with 0 updates gives 1 and one with 7
    // updates gives 7.
    c.toperiod = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : c.toperiod);
    // A start outside 1 to toperiod falls back to 1: with toperiod 7, a stored start of 9 becomes
    // 1 while 3 is kept.
    if (c.fromperiod < 1 || c.fromperiod > c.toperiod)
        c.fromperiod = 1;
    // The index is checked against the size of the list before use. An end period without a pay
    // day brings up the message, and the screen still opens with its dates shown as far as they
    // are known.
    const QString payday = c.toperiod >= 0 && std::size_t(c.toperiod) < c.periodpayday.size() ? c.periodpayday[std::size_t(c.toperiod)] : QString();
    if (payday.isEmpty())
        dialogs().message(QStringLiteral("To period = ") + QString::number(c.toperiod) + QStringLiteral(" Either Call Brelcove or Exit Menu and try again"));
    showPeriods();
}

// Copies the year and the range from the context to the boxes. A period outside the pay-day list
// shows an empty date instead of reading past the end.
void Tqvqglptran::showPeriods()
{
    const Context& c = ctx();
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edtfromdate->setText(payday(c.fromperiod));
    edttodate->setText(payday(c.toperiod));
    buildFileName();
}

// Opens the shared period dialog for the year ("G"), the start ("F") or the end ("T"). The letter
// has to be in the context before the dialog is called, as the call takes no arguments.
void Tqvqglptran::periodBoxClick(const QString& kind)
{
    Context& c = ctx();
    c.kindletter = kind;
    // The dialog is a replaceable hook and may be unset; then the range is merely put in order and
    // shown again.
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // The end follows the start upwards: a start of 8 with an end of 5 gives 8 to 8.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    showPeriods();
}

LeaveJournalOptions Tqvqglptran::journalOptions() const
{
    const Context& c = ctx();
    LeaveJournalOptions o;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    // indexOf() gives -1 for text that is not in the list, and the lower limit turns this into 0,
    // "Leave Journals". The index is therefore valid for the caption lookup below.
    const int kind = std::max(0, int(kLeaveReportTypes.indexOf(cmbtype->currentText())));
    o.kind = kind == 0 ? LeaveJournalKind::Journals : kind == 1 ? LeaveJournalKind::Allowances : kind == 2 ? LeaveJournalKind::All : LeaveJournalKind::Maximum;
    o.typeCaption = kLeaveReportTypes[kind];
    // Anything but "No" counts as all types, whereas the next line needs the exact text "Normal
    // Leave".
    o.allTypes = cmball->currentText() != kNo;
    o.normalLeave = cmbltype->currentText() == QLatin1String("Normal Leave");
    return o;
}

bool Tqvqglptran::runReport()
{
    const bool ok = printLeaveJournals(journalOptions());
    // The exit handler runs after a failed listing too; the caller learns of the failure from the
    // return value.
    btnexitClick();
    return ok;
}

// Routes clicks on the year and period boxes to the dialog, steps the combos on a double click and
// repairs typed text when the focus leaves them.
bool Tqvqglptran::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            periodBoxClick(QStringLiteral("G"));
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
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbtype || watched->parent() == cmbtype) {
            // The remainder closes the circle: from index 3 the next is 4 % 4 = 0. Unknown text
            // counts as index 0 and so moves on to "Leave Allowances".
            const int i = std::max(0, int(kLeaveReportTypes.indexOf(cmbtype->currentText())));
            // Leave Journals -> Leave Allowances -> All Transactions -> Maximum Leave -> Leave Journals
            cmbtype->setCurrentText(kLeaveReportTypes[(i + 1) % kLeaveReportTypes.size()]);
            return true;
        }
        if (watched == cmbltype || watched->parent() == cmbltype) {
            cmbltype->setCurrentText(cmbltype->currentText() == QLatin1String("Normal Leave") ? QStringLiteral("Sundry Leave")
                                                                                              : QStringLiteral("Normal Leave"));
            return true;
        }
    }
    // There is no return in this branch, so the combo still gets its own focus event after its
    // text has been put right.
    if (e->type() == QEvent::FocusOut) {
        if (watched == cmbtype && !kLeaveReportTypes.contains(cmbtype->currentText()))
            cmbtype->setCurrentText(kLeaveReportTypes[0]);
        // Only the exact text "Sundry Leave" is kept; an empty or misspelt entry becomes "Normal
        // Leave".
        if (watched == cmbltype && cmbltype->currentText() != QLatin1String("Sundry Leave"))
            cmbltype->setCurrentText(QStringLiteral("Normal Leave"));
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
