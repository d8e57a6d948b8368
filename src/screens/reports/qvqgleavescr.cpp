/*
 * Lets the user choose the options of the leave report and hands them to leaveReportOutput(). The
 * viewed year and period limits live in the shared Context, while the leave type, period and mode
 * are members; leaveOptions() joins them with the text of the boxes just before a run. A change of
 * type or year passes through typeRule() or periodRule(), which set defaults and visibility, and
 * ends in showPeriod(), which refreshes the year, period, payday and file name. activateOptions()
 * must set the mode and leave type before it calls typeRule(), since the rules depend on them.
 */
#include "screens/reports/qvqgleavescr.h"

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
// These texts are both the box entries and the values compared in the rules and in leaveOptions(),
// so changing one of them here keeps the two in step.
const QString kMonth = QStringLiteral("Month to Date");
const QString kYear = QStringLiteral("Year to Date");
const QString kCurrentStaff = QStringLiteral("Current Employees Only");
const QString kYearStaff = QStringLiteral("This Year to Date");

} // namespace

Tqvqgleave::Tqvqgleave(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqgleave"), QStringLiteral("Leave Report"), parent)
{
    btnexcel->setText(QStringLiteral("Excel File (F8)"));
    edtfilename->setReadOnly(true);   // the name follows the options
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edtltype = makeEdit(this, "edtltype", true);
    dbgltype = makeLeaveTypeGrid(this);
    lblscryear = makeLabel(this, "lblscryear", QStringLiteral("Year to View"));
    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period"));
    auto* g = new QGridLayout;
    g->addWidget(lblscryear, 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(lblfromperiod, 1, 0);
    g->addWidget(edtfromperiod, 1, 1);
    g->addWidget(edtfromdate, 1, 2);
    g->addWidget(makeLabel(this, "Label5", QStringLiteral("Leave Type")), 2, 0);
    g->addWidget(edtltype, 2, 1);
    g->addWidget(dbgltype, 3, 0, 1, 3);
    lblmtd = makeLabel(this, "lblmtd", QStringLiteral("Month or Year to Date"));
    cmbmtd = makeCombo(this, "cmbmtd", {kMonth, kYear}, {.editable = true});
    lblallstaff = makeLabel(this, "lblallstaff", QStringLiteral("Current or YTD Employees"));
    cmball = makeCombo(this, "cmball", {kCurrentStaff, kYearStaff}, {.editable = true});
    g->addWidget(lblmtd, 4, 0);
    g->addWidget(cmbmtd, 4, 1);
    g->addWidget(lblallstaff, 5, 0);
    g->addWidget(cmball, 5, 1);
    lblorder = makeLabel(this, "lblorder", QStringLiteral("Pay Point or Cost Centre Order"));
    cmborder = makeCombo(this, "cmborder", {QStringLiteral("Pay Point"), QStringLiteral("Cost Centre")}, {.editable = true});
    g->addWidget(lblorder, 6, 0);
    g->addWidget(cmborder, 6, 1);
    options->addLayout(g, optionRows++, 0, 1, 3);
    // The object names given here are used again: typeRule() finds boxes and labels by them. On
    // this screen lblall is the label of the salary box, while the staff box has lblallstaff.
    cmbsalary = yesNoBox(QStringLiteral("cmbsalary"), QStringLiteral("lblall"), QStringLiteral("Print Salary"), kNo);
    cmbusd = yesNoBox(QStringLiteral("cmbusd"), QStringLiteral("lblusd"), QStringLiteral("Convert All Amounts to ZWG"), kNo);
    lblusd = findChild<QLabel*>(QStringLiteral("lblusd"));
    cmbptotals = yesNoBox(QStringLiteral("cmbptotals"), QStringLiteral("lblptotals"), QStringLiteral("Excel Pay Point Totals"), kNo);
    cmbabsent = yesNoBox(QStringLiteral("cmbabsent"), QStringLiteral("Label1"), QStringLiteral("Include Absent Staff"), kNo);
    cmbzero = yesNoBox(QStringLiteral("cmbzero"), QStringLiteral("lblzero"), QStringLiteral("Include Zero Balances"), kNo);
    connect(dbgltype, &QTableWidget::cellClicked, this, [this](int row, int) { dbgltypeCellClick(row); });
    connect(cmbmtd, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // An editable box reports each typed character, so half-typed text is ignored until it
        // matches one of the two entries.
        if (t != kMonth && t != kYear)
            return;
        // The year box is hidden just for month to date in historical mode; year to date or a
        // non-historical screen shows it.
        edtscryear->setVisible(t == kYear || !historical_);
        buildFileName();
    });
    connect(cmbsalary, &QComboBox::currentTextChanged, this, [this] {
        const Context& c = ctx();
        // The conversion box appears when the period mode is neither A nor N, q1flag34 is Y and
        // salaries are printed. Its visibility is more than looks: leaveOptions() takes a hidden
        // box as No.
        const bool show = !(c.periodmode.trimmed() == QLatin1String("A") || c.periodmode.trimmed() == QLatin1String("N"))
                          && c.q1flag34.trimmed() == QLatin1String("Y") && cmbsalary->currentText() == kYes;
        cmbusd->setVisible(show);
        lblusd->setVisible(show);
    });
    connect(cmbusd, &QComboBox::currentTextChanged, this, [this] { buildFileName(); });
    connect(cmborder, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool cost = t == QLatin1String("Cost Centre");
        if (!cost && t != QLatin1String("Pay Point"))
            return;
        // The order box also rewords the totals and new-page labels, so that they name the group
        // the report is sorted by. Partly typed text was turned away above and leaves them as they
        // are.
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblptotals")))
            l->setText(cost ? QStringLiteral("Cost Centre Totals") : QStringLiteral("Pay Point Totals"));
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
            l->setText(cost ? QStringLiteral("Change Page for New Cost Centre") : QStringLiteral("Change Page for New Pay Point"));
        buildFileName();
    });
    // An editable combo box holds a separate line edit that receives the mouse and focus events,
    // so the filter goes on both; eventFilter() tests for either.
    for (QComboBox* b : {cmbmtd, cmball, cmborder}) {
        b->installEventFilter(this);
        if (b->lineEdit())
            b->lineEdit()->installEventFilter(this);
    }
    // These boxes are read-only and act as buttons: eventFilter() turns a mouse press on them into
    // the matching click method.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtltype), static_cast<QWidget*>(edtfromperiod)})
        w->installEventFilter(this);
}

void Tqvqgleave::activateOptions()
{
    Context& c = ctx();
    historical_ = c.historymode.trimmed() == QLatin1String("Y");
    ytdEntry_ = c.periodrange.trimmed() == QLatin1String("Y");
    lvetype_ = QStringLiteral("LE");
    lvedesc_ = QStringLiteral("Normal Leave");
    for (QComboBox* b : {cmbsalary, cmbusd, cmbptotals, cmbabsent, cmbzero})
        b->setCurrentText(kNo);
    cmborder->setCurrentText(QStringLiteral("Pay Point"));
    // Hidden directly, because setting the salary box to No sends no change signal when it already
    // reads No, and the handler would then not run.
    cmbusd->hide();
    lblusd->hide();
    reloadLeaveTypes(dbgltype);
    a137thisyrlastyr();
    // This value lasts for historical mode, where a year without updates still gives period 1.
    // Otherwise typeRule() goes on to periodRule(), which works out period_ again.
    period_ = historical_ ? std::max(1, c.yearupdates) : c.c2period;
    for (QWidget* w : {static_cast<QWidget*>(lblfromperiod), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate)})
        w->setVisible(historical_);
    cmball->setCurrentText(kCurrentStaff);
    typeRule();
}

// Normal leave shows its own options and follows the period rule; another type is year to date.
void Tqvqgleave::typeRule()
{
    edtltype->setText(lvedesc_);
    const bool normal = lvetype_ == QLatin1String("LE");
    for (const char* n : {"cmbsalary", "lblall", "cmbptotals", "lblptotals", "cmbzero", "lblzero", "cmborder", "lblorder"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(n)))
            w->setVisible(normal);
    // Shown before the rules run, so that a change of cmbmtd inside periodRule() can still hide
    // the year box in historical mode.
    edtscryear->show();
    lblscryear->show();
    if (normal) {
        periodRule();
        return;
    }
    // Other leave types skip periodRule(), so period_ keeps its value and both boxes are set to
    // year to date here.
    cmball->setCurrentText(kYearStaff);
    cmbmtd->setCurrentText(kYear);
    showPeriod();
}

// Chooses the month or year default and the period for normal leave. Historical mode is fixed to
// month to date with its box hidden; the current tax year opened without year-to-date entry starts
// at month to date and offers the staff box; the remaining cases start at year to date. It runs
// again after a year change, so an earlier choice in these boxes is replaced.
void Tqvqgleave::periodRule()
{
    const Context& c = ctx();
    lblmtd->show();
    cmbmtd->show();
    lblallstaff->hide();
    cmball->hide();
    if (historical_) {
        lblmtd->hide();
        cmbmtd->hide();
        cmbmtd->setCurrentText(kMonth);
    } else if (c.viewyear == c.c2taxyear && !ytdEntry_) {
        cmbmtd->setCurrentText(kMonth);
        lblallstaff->show();
        cmball->show();
        cmball->setCurrentText(kCurrentStaff);
    } else {
        cmbmtd->setCurrentText(kYear);
    }
    // Historical mode keeps the period the user picked. Otherwise the current tax year uses
    // c2period unless p7flag88 is Y, and the other cases use toperiod, at least 1: with tax year
    // 2024, viewed year 2023 and toperiod 12, the period is 12.
    if (!historical_)
        period_ = c.viewyear == c.c2taxyear && c.p7flag88.trimmed() != QLatin1String("Y") ? c.c2period : std::max(1, c.toperiod);
    showPeriod();
}

void Tqvqgleave::showPeriod()
{
    const Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(period_));
    // The period is a direct index into the payday list. With 13 entries, period 12 shows the last
    // one and period 13 leaves the date blank instead of reading past the end.
    const QString payday = period_ >= 0 && std::size_t(period_) < c.periodpayday.size() ? c.periodpayday[std::size_t(period_)] : QString();
    edtfromdate->setText(payday);
    buildFileName();
}

void Tqvqgleave::edtltypeClick()
{
    dbgltype->show();
    dbgltype->setFocus();
}

void Tqvqgleave::dbgltypeCellClick(int row)
{
    // The rules run again only after a successful pick; a refused row leaves the options as they
    // were.
    if (pickLeaveType(dbgltype, row, lvetype_, lvedesc_))
        typeRule();
}

void Tqvqgleave::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    // Normal leave needs the full rule, since both the default range and the period depend on
    // whether the viewed year is the tax year. Other types just show the new year.
    if (lvetype_ == QLatin1String("LE"))
        periodRule();
    else
        showPeriod();
}

void Tqvqgleave::dtpfromdateClick()
{
    if (!historical_)
        return;
    Context& c = ctx();
    // The letter must be in the Context before the period dialog opens. The dialog hook may be
    // unset, in which case the code goes on with the fromperiod already there.
    c.kindletter = QStringLiteral("F");
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // In the current tax year the choice cannot pass the last updated period: with 7 updates, a
    // choice of 9 becomes 7, also in the Context. With no updates it becomes 0, which the next
    // step raises to 1.
    if (c.viewyear == c.c2taxyear && c.fromperiod > c.yearupdates)
        c.fromperiod = c.yearupdates;
    period_ = std::max(1, c.fromperiod);
    showPeriod();
}

LeaveReportOptions Tqvqgleave::leaveOptions() const
{
    const Context& c = ctx();
    LeaveReportOptions o;
    o.year = c.viewyear;
    o.period = period_;
    o.lvetype = lvetype_;
    o.lvedesc = lvedesc_;
    o.historical = historical_;
    // A historical report is not year to date whatever the box says; outside that mode other leave
    // types are year to date even if the box reads month.
    o.yearToDate = !historical_ && (lvetype_ != QLatin1String("LE") || cmbmtd->currentText() == kYear);
    // Text other than "This Year to Date" counts as current employees, including text that is not
    // in the list.
    o.currentOnly = cmball->currentText() != kYearStaff;
    o.printSalary = cmbsalary->currentText() == kYes;
    // isVisibleTo() asks whether the box would show if the screen did, so the test also works when
    // the options are gathered before the screen is on display.
    o.convert = cmbusd->isVisibleTo(this) && cmbusd->currentText() == kYes;
    o.pptTotals = cmbptotals->currentText() == kYes;
    o.includeZero = cmbzero->currentText() == kYes;
    o.includeAbsent = cmbabsent->currentText() == kYes;
    o.newPage = cmbnewpage->currentText() == kYes;
    o.costOrder = cmborder->currentText() == QLatin1String("Cost Centre");
    o.ranges = frameOptions();
    return o;
}

QString Tqvqgleave::question(const QString& printmode) const
{
    if (printmode == QLatin1String("E"))
        return QStringLiteral("Are you sure you want to create this Excel File?");
    return ReportFrameScreen::question(printmode);
}

bool Tqvqgleave::runReport()
{
    // The counts are shown and the screen closed whether or not the output succeeded; ok just
    // tells the caller the outcome.
    const bool ok = leaveReportOutput(leaveOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    btnexitClick();
    return ok;
}

// Runs straight from the present options, with the print mode the caller has left in the Context.
// Unlike runReport() it neither shows counts nor closes the screen.
bool Tqvqgleave::a29preview()
{
    buildFileName();
    return leaveReportOutput(leaveOptions(), result_, &runprogress);
}

bool Tqvqgleave::a31excel()
{
    // Sets the spreadsheet mode itself, before the file name is built and the report starts, so
    // the caller need not do it.
    ctx().printmode = QStringLiteral("E");
    buildFileName();
    return leaveReportOutput(leaveOptions(), result_, &runprogress);
}

void Tqvqgleave::keyPressEvent(QKeyEvent* e)
{
    // The spreadsheet closes the screen whatever the answer to its question.
    if (e->key() == Qt::Key_F8 && isVisible() && btnexcel->isEnabled()) {
        const bool wasVisible = isVisible();
        btnexcelClick();
        // A completed run has already closed the screen through runReport(). Visibility is tested
        // again so that btnexitClick() is called here just when the screen is still open, as after
        // a No.
        if (wasVisible && isVisible())
            btnexitClick();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqgleave::eventFilter(QObject* watched, QEvent* e)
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
        if (watched == edtfromperiod) {
            dtpfromdateClick();
            return true;
        }
    }
    // F8 pressed inside a filtered box is sent to the screen's key handler, so that it follows the
    // same close-after-question path.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F8) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        for (QComboBox* b : {cmbmtd, cmball, cmborder})
            if (watched == b || watched == b->lineEdit()) {
                // With two entries a double click swaps them; text without an index (-1) goes to
                // the first.
                b->setCurrentIndex(b->currentIndex() == 0 ? 1 : 0);
                return true;
            }
    }
    // Unlisted text typed in the order or range box is replaced when the focus leaves, with "Pay
    // Point" or "Month to Date". The event then goes on to the frame's filter, because the box
    // still has to handle losing the focus.
    if (e->type() == QEvent::FocusOut) {
        if (watched == cmborder || watched == cmborder->lineEdit())
            if (cmborder->currentText() != QLatin1String("Pay Point") && cmborder->currentText() != QLatin1String("Cost Centre"))
                cmborder->setCurrentText(QStringLiteral("Pay Point"));
        if (watched == cmbmtd || watched == cmbmtd->lineEdit())
            if (cmbmtd->currentText() != kMonth && cmbmtd->currentText() != kYear)
                cmbmtd->setCurrentText(kMonth);
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
