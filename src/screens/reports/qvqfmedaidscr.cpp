/*
 * Builds the option panels of the medical aid report screens, fills their society grids from
 * qvmedaid and passes the choices on to the report functions. The year, period range and picked
 * society are held in the shared Context, and the edit boxes only show them, so a change goes to
 * the Context first and the boxes are then rewritten. activateOptions sets the starting state,
 * clicks on the boxes and the grid alter it, and runReport gathers the options, runs the preview,
 * shows the counts and closes the screen. The two by-period screens share one class and differ
 * through nameOrder_.
 */
#include "screens/reports/qvqfmedaidscr.h"

#include "common/calendar.h"
#include "common/captions.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

MedAidByPeriodScreen::MedAidByPeriodScreen(bool nameOrder, QWidget* parent)
    : ReportFrameScreen(nameOrder ? QStringLiteral("qvqfmedaid") : QStringLiteral("qvqfmedaida"),
                        nameOrder ? QStringLiteral("Medical Aid Contributions - Name Order")
                                  : QStringLiteral("Medical Aid Contributions -Employee Number Order"),
                        parent),
      nameOrder_(nameOrder)
{
    previewOnly = true;
    // medAidOptions() passes on no pay-point or employee range, so the frame's boxes for them are
    // left out.
    pptRangeShown = false;
    employeeRangeShown = false;
    btnpreview->setText(QStringLiteral("Pre&view (F5)"));
    btnpdf->setText(QStringLiteral("PD&F (F10)"));
    btnexit->setText(QStringLiteral("E&xit Program (Esc)"));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    // The date boxes carry different object names in the two screens, so a lookup by name must use
    // the one that fits the order; the members are the same for both.
    edtfromdate = makeEdit(this, nameOrder ? QStringLiteral("dtpfromdate") : QStringLiteral("edtfromdate"), true);
    edttodate = makeEdit(this, nameOrder ? QStringLiteral("dtptodate") : QStringLiteral("edttodate"), true);
    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to View")), 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 1, 0);
    g->addWidget(edtfromperiod, 1, 1);
    g->addWidget(edtfromdate, 1, 2);
    g->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 2, 0);
    g->addWidget(edttoperiod, 2, 1);
    g->addWidget(edttodate, 2, 2);
    // optionRows++ takes the next free row of the frame's option grid; a block added without it
    // would land on top of the one before.
    options->addLayout(g, optionRows++, 0, 1, 3);
    cmballmeds = yesNoBox(QStringLiteral("cmballmeds"), QStringLiteral("lblallmeds"), QStringLiteral("Print for All Medical Aid Societies"), kYes);
    edtmaid = makeEdit(this, "edtmaid", true);
    edtmaiddesc = makeEdit(this, "edtmaiddesc", true);
    dbgmedaid = makeGrid(this, "dbgmedaid", {QStringLiteral("Code"), QStringLiteral("Name")}, {.oneRow = false});
    auto* m = new QGridLayout;
    m->addWidget(edtmaid, 0, 0);
    m->addWidget(edtmaiddesc, 0, 1);
    m->addWidget(dbgmedaid, 1, 0, 1, 2);
    options->addLayout(m, optionRows++, 0, 1, 3);
    // Connected only after the grid and edit boxes exist, because the handler shows or hides them
    // through their pointers.
    connect(cmballmeds, &QComboBox::currentTextChanged, this, [this] { cmballmedsChange(); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmedaidCellClick(row); });
    // QLineEdit has no click signal, so eventFilter() catches the mouse press on these boxes and
    // opens the period dialog.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->installEventFilter(this);
}

void MedAidByPeriodScreen::activateOptions()
{
    Context& c = ctx();
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnexcel), static_cast<QWidget*>(edtfolder)})
        w->hide();
    // The name order has no PDF output, so its image, button and folder box go as well.
    if (nameOrder_)
        for (QWidget* w : {static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(btnpdf), static_cast<QWidget*>(edtpfolder)})
            w->hide();
    cmbnewpage->setCurrentText(kYes);
    cmballmeds->setCurrentText(kYes);
    c.callmode = QStringLiteral("P");
    // Emptied first, so that a second activation does not list the societies twice.
    dbgmedaid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {c.c2comp});
    while (q.next()) {
        const int row = dbgmedaid->rowCount();
        dbgmedaid->insertRow(row);
        dbgmedaid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgmedaid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // The first society is picked at once, so switching to "No" without a click still has a code
    // to report on. With no societies on file the code box gets nothing.
    if (dbgmedaid->rowCount() > 0)
        dbgmedaidCellClick(0);
    // The name order starts in the current tax year each time; the number order keeps the year
    // already viewed and falls back on the current one only when that is 0.
    if (nameOrder_)
        c.viewyear = c.c2taxyear;
    if (c.viewyear == 0)
        c.viewyear = c.c2taxyear;
    a139checkdate();
    if (c.fromperiod < 1)
        c.fromperiod = 1;
    // Repairs a missing or reversed range. From 1 to 0 becomes 1 to 5 in the current tax year when
    // c2period is 5, and 1 to 12 in another year; from 8 with c2period 5 gives 8 to 8, so the end
    // does not fall before the start.
    if (c.toperiod < c.fromperiod)
        c.toperiod = std::max(c.fromperiod, c.viewyear == c.c2taxyear ? c.c2period : 12);
    // Called directly because setCurrentText() sends no signal when the text is already "Yes", and
    // the grid would then stay visible.
    cmballmedsChange();
    showPeriods();
}

void MedAidByPeriodScreen::showPeriods()
{
    const Context& c = ctx();
    // The period number is itself the index, so period 1 reads element 1. A number outside the
    // list gives an empty date instead of a read past its end.
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edtfromdate->setText(payday(c.fromperiod));
    edttodate->setText(payday(c.toperiod));
    buildFileName();
}

void MedAidByPeriodScreen::cmballmedsChange()
{
    // Only the exact "No" opens the society choice; other text counts as all societies, as it does
    // in medAidOptions().
    const bool one = cmballmeds->currentText() == kNo;
    for (QWidget* w : {static_cast<QWidget*>(dbgmedaid), static_cast<QWidget*>(edtmaid), static_cast<QWidget*>(edtmaiddesc)})
        w->setVisible(one);
}

void MedAidByPeriodScreen::dbgmedaidCellClick(int row)
{
    // Also keeps the item() calls below from returning null: activateOptions() fills both cells of
    // each row it inserts.
    if (row < 0 || row >= dbgmedaid->rowCount())
        return;
    dbgmedaid->selectRow(row);
    Context& c = ctx();
    c.medaidcode = dbgmedaid->item(row, 0)->text();
    c.medaidname = dbgmedaid->item(row, 1)->text();
    edtmaid->setText(c.medaidcode);
    edtmaiddesc->setText(c.medaidname);
}

void MedAidByPeriodScreen::periodBoxClick(const QString& kind)
{
    Context& c = ctx();
    // Set before the dialog opens, to tell which box was clicked: "G" for the year, "F" for the
    // from period, "T" for the to period.
    c.kindletter = kind;
    // The dialog is a hook that may not be installed; without it the boxes are just redrawn.
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // A range chosen backwards collapses to its start: from 7 to 3 becomes 7 to 7.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    showPeriods();
}

MedAidOptions MedAidByPeriodScreen::medAidOptions() const
{
    const Context& c = ctx();
    MedAidOptions o;
    o.nameOrder = nameOrder_;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    // An empty code also means all societies. With "No" chosen and an empty grid, the report
    // therefore covers them all instead of searching for a blank code.
    o.allSocieties = cmballmeds->currentText() != kNo || edtmaid->text().isEmpty();
    o.medaid = edtmaid->text();
    return o;
}

QString MedAidByPeriodScreen::question(const QString& printmode) const
{
    // The name order previews at once.
    if (nameOrder_)
        return {};
    return ReportFrameScreen::question(printmode);
}

bool MedAidByPeriodScreen::runReport()
{
    // The result stays in the member, so lastResult() can still be read after the screen has
    // closed. The counts are shown whether or not the preview succeeded.
    const bool ok = medAidByPeriodPreview(medAidOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    btnexitClick();
    return ok;
}

bool MedAidByPeriodScreen::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true uses up the press, so the edit box does not see it. A date box acts like the
    // period box beside it, and other events go on to the frame.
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
    return ReportFrameScreen::eventFilter(watched, e);
}

Tqvqkamedaid::Tqvqkamedaid(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqkamedaid"), QStringLiteral("Current Medical Aid Deductions in Name Order"), parent)
{
    previewOnly = true;
    cmbbirth = yesNoBox(QStringLiteral("cmbbirth"), QStringLiteral("lblbirth"), QStringLiteral("Print Date of Birth"), kYes);
    cmbmedaid = yesNoBox(QStringLiteral("cmbmedaid"), QStringLiteral("lblspecific"), QStringLiteral("Specific Medical Aid"), kNo);
    lblmedaid = makeLabel(this, "lblmedaid", QStringLiteral("Medical Aid"));
    edtmedaid = makeEdit(this, "edtmedaid", true);
    edtmeddesc = makeEdit(this, "edtmeddesc", true);
    dbgmedaid = makeGrid(this, "dbgmedaid", {QStringLiteral("Code"), QStringLiteral("Name")}, {.oneRow = false});
    auto* m = new QGridLayout;
    m->addWidget(lblmedaid, 0, 0);
    m->addWidget(edtmedaid, 0, 1);
    m->addWidget(edtmeddesc, 0, 2);
    m->addWidget(dbgmedaid, 1, 0, 1, 3);
    options->addLayout(m, optionRows++, 0, 1, 3);
    connect(cmbmedaid, &QComboBox::currentTextChanged, this, [this] { cmbmedaidChange(); });
    // While the box has the focus, half-typed text is left alone; currentOptions() reads it as
    // "Yes" until then, since only "No" turns the birth date off.
    connect(cmbbirth, &QComboBox::currentTextChanged, this, [this] {
        // Any text other than "Yes" or "No" reads "Yes".
        if (cmbbirth->currentText() != kYes && cmbbirth->currentText() != kNo && !cmbbirth->hasFocus())
            cmbbirth->setCurrentText(kYes);
    });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmedaidCellClick(row); });
}

void Tqvqkamedaid::activateOptions()
{
    Context& c = ctx();
    for (QWidget* w : {static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(btnexcel), static_cast<QWidget*>(edtfolder),
                       static_cast<QWidget*>(cmbnewpage)})
        w->hide();
    // The caption is found by its object name and hidden with its combo, or it would stand alone
    // on the screen.
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->hide();
    cmbnewpage->setCurrentText(kNo);
    cmbbirth->setCurrentText(kYes);
    cmbmedaid->setCurrentText(kNo);
    c.callmode = QStringLiteral("C");
    dbgmedaid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {c.c2comp});
    while (q.next()) {
        const int row = dbgmedaid->rowCount();
        dbgmedaid->insertRow(row);
        dbgmedaid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgmedaid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    if (dbgmedaid->rowCount() > 0)
        dbgmedaidCellClick(0);
    // Needed even though "No" was set above: an unchanged text sends no signal, and this call
    // hides the grid and builds the file name.
    cmbmedaidChange();
}

QString Tqvqkamedaid::fileTitle() const
{
    // Must run before vars().filedate is read on the next line.
    h44filedate();
    QString t = QStringLiteral("Medaid Names ") + vars().filedate;
    // The code follows the date with no space, and only for a specific society, so each society's
    // report gets its own title.
    if (cmbmedaid->currentText() == kYes)
        t += edtmedaid->text();
    return t;
}

void Tqvqkamedaid::cmbmedaidChange()
{
    const bool on = cmbmedaid->currentText() == kYes;
    for (QWidget* w : {static_cast<QWidget*>(dbgmedaid), static_cast<QWidget*>(lblmedaid), static_cast<QWidget*>(edtmedaid),
                       static_cast<QWidget*>(edtmeddesc)})
        w->setVisible(on);
    // The title depends on this choice, so the file name is rebuilt here and again when another
    // society is clicked.
    buildFileName();
}

void Tqvqkamedaid::dbgmedaidCellClick(int row)
{
    if (row < 0 || row >= dbgmedaid->rowCount())
        return;
    dbgmedaid->selectRow(row);
    Context& c = ctx();
    c.medaidcode = dbgmedaid->item(row, 0)->text();
    c.medaidname = dbgmedaid->item(row, 1)->text();
    edtmedaid->setText(c.medaidcode);
    edtmeddesc->setText(c.medaidname);
    buildFileName();
}

CurrentMedAidOptions Tqvqkamedaid::currentOptions() const
{
    CurrentMedAidOptions o;
    o.birth = cmbbirth->currentText() != kNo;
    // Both conditions are needed: "Yes" with no society on file still gives the report for all.
    // The code is passed on either way, so specific decides whether it counts.
    o.specific = cmbmedaid->currentText() == kYes && !edtmedaid->text().isEmpty();
    o.medaid = edtmedaid->text();
    o.ranges = frameOptions();
    return o;
}

bool Tqvqkamedaid::runReport()
{
    // read_ and printed_ are filled by the preview and feed the count display below; printed_ also
    // answers lastPrinted() afterwards.
    const bool ok = currentMedAidPreview(currentOptions(), read_, printed_, &runprogress);
    FrameCounts n;
    n.read = read_;
    n.marked = printed_;
    showCounts(n);
    // One report (or a refusal), then the screen closes.
    btnexitClick();
    return ok;
}

} // namespace qv
