/*
 * Runs the medical expenses report for either the current figures or a range of periods,
 * optionally for one medical aid. The year and the periods are held in the shared ctx() and copied
 * to the boxes by showPeriods(), while the chosen medical aid is read back from the code box. The
 * change handlers show or hide the boxes that belong to a choice, and medExpOptions() turns the
 * whole state into the options used for both the file title and the run. The handlers touch many
 * widgets, so they may run only once the constructor has made them.
 */
#include "screens/reports/qvqgmedexpscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "screens/common/lineeditfield.h"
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
using reportwidgets::kCurrent;
// Serves as list entry and as comparison value, so cmbytdChange() and the double click depend on
// this one spelling.
const QString kYtd = QStringLiteral("YTD");

} // namespace

Tqvqgmedexp::Tqvqgmedexp(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqgmedexp"), QStringLiteral("Medical Expenses Report"), parent)
{
    // medExpOptions() carries no pay-point or employee range, so the frame's two range blocks are
    // switched off.
    pptRangeShown = false;
    employeeRangeShown = false;
    btnpreview->setText(QStringLiteral("Pre&view (F5)"));
    btnpdf->setText(QStringLiteral("PD&F (F10)"));
    btnexcel->setText(QStringLiteral("Excel (F10)"));
    btnexit->setText(QStringLiteral("E&xit (Esc)"));
    edtscryear = makeEdit(this, "edtscryear", true);
    cmbytd = makeCombo(this, "cmbytd", {kCurrent, kYtd}, {.editable = true});
    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From"));
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* g = new QGridLayout;
    g->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to View")), 0, 0);
    g->addWidget(edtscryear, 0, 1);
    g->addWidget(makeLabel(this, "lblytd", QStringLiteral("Current or YTD")), 1, 0);
    g->addWidget(cmbytd, 1, 1);
    g->addWidget(lblfromperiod, 2, 0);
    g->addWidget(edtfromperiod, 2, 1);
    g->addWidget(edtfromdate, 2, 2);
    g->addWidget(lbltoperiod, 3, 0);
    g->addWidget(edttoperiod, 3, 1);
    g->addWidget(edttodate, 3, 2);
    options->addLayout(g, optionRows++, 0, 1, 3);
    cmbmedaid = yesNoBox(QStringLiteral("cmbmedaid"), QStringLiteral("lblmedaid"), QStringLiteral("Specific Medical Aid"), kNo);
    lblallded = makeLabel(this, "lblallded", QStringLiteral("Medical Aid"));
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    // Column 0 holds the code and column 1 the name; dbgmedaidCellClick() reads them by these
    // positions.
    dbgmedaid = makeGrid(this, "dbgmedaid", {QStringLiteral("Code"), QStringLiteral("Name")}, {.oneRow = false});
    auto* m = new QGridLayout;
    m->addWidget(lblallded, 0, 0);
    m->addWidget(edtcode, 0, 1);
    m->addWidget(edtdesc, 0, 2);
    m->addWidget(dbgmedaid, 1, 0, 1, 3);
    options->addLayout(m, optionRows++, 0, 1, 3);
    // The signals are connected after the widgets exist, because cmbytdChange() and
    // cmbmedaidChange() use the labels, edits and grid made above.
    connect(cmbytd, &QComboBox::currentTextChanged, this, [this] { cmbytdChange(); });
    connect(cmbmedaid, &QComboBox::currentTextChanged, this, [this] { cmbmedaidChange(); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmedaidCellClick(row); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate), static_cast<QWidget*>(cmbytd)})
        w->installEventFilter(this);
}

// Fills the grid for the current company, then sets the range and the starting choices. The
// periods are set before cmbytdChange() runs, since that handler displays them.
void Tqvqgmedexp::activateOptions()
{
    Context& c = ctx();
    cmbnewpage->setCurrentText(kNo);
    cmbmedaid->setCurrentText(kNo);
    // The rows are removed first, so a second activation does not list the medical aids twice.
    dbgmedaid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {c.c2comp});
    while (q.next()) {
        const int row = dbgmedaid->rowCount();
        dbgmedaid->insertRow(row);
        dbgmedaid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgmedaid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // Choosing the first row gives the code box a value before "Specific Medical Aid" is turned
    // on. With no rows nothing is chosen, and an empty code box keeps medExpOptions() from asking
    // for a specific one.
    if (dbgmedaid->rowCount() > 0)
        dbgmedaidCellClick(0);
    c.callmode = QStringLiteral("P");
    a137thisyrlastyr();
    c.fromperiod = 1;
    // The range ends at the last update in the current tax year and at the stored end period in
    // another year, but never below 1: 0 updates gives 1 to 1, 5 updates gives 1 to 5.
    c.toperiod = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : c.toperiod);
    cmbytd->setCurrentText(kYtd);
    // Setting a combo to the text it already has sends no change signal, so both handlers are
    // called directly to bring the visible boxes into line.
    cmbmedaidChange();
    cmbytdChange();
}

// Switches between the current figures and the year-to-date range, and keeps the text to one of
// these two values.
void Tqvqgmedexp::cmbytdChange()
{
    if (cmbytd->currentText() != kCurrent && cmbytd->currentText() != kYtd) {
        // This assignment sends the change signal and so runs the handler again with a valid text.
        // That inner call does the work, and the outer one just returns.
        cmbytd->setCurrentText(kCurrent);
        return;
    }
    const bool ytd = cmbytd->currentText() == kYtd;
    // The current figures belong to the current tax year, so the shared viewed year is moved
    // there. Going back to "YTD" does not restore a year picked before.
    if (!ytd)
        ctx().viewyear = ctx().c2taxyear;
    for (QWidget* w : {static_cast<QWidget*>(lblfromperiod), static_cast<QWidget*>(lbltoperiod), static_cast<QWidget*>(edtfromperiod),
                       static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->setVisible(ytd);
    showPeriods();
}

void Tqvqgmedexp::showPeriods()
{
    const Context& c = ctx();
    // A period outside the list gives an empty date, which keeps the index within bounds.
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edtfromdate->setText(payday(c.fromperiod));
    edttodate->setText(payday(c.toperiod));
    buildFileName();
}

// Hiding the boxes does not clear the code. medExpOptions() therefore tests the "Yes" as well as
// the code.
void Tqvqgmedexp::cmbmedaidChange()
{
    const bool on = cmbmedaid->currentText() == kYes;
    for (QWidget* w : {static_cast<QWidget*>(dbgmedaid), static_cast<QWidget*>(lblallded), static_cast<QWidget*>(edtcode),
                       static_cast<QWidget*>(edtdesc)})
        w->setVisible(on);
}

void Tqvqgmedexp::dbgmedaidCellClick(int row)
{
    // Guards against a row that is not in the grid. For a valid row both items exist, as
    // activateOptions() fills the two columns of each row it inserts.
    if (row < 0 || row >= dbgmedaid->rowCount())
        return;
    dbgmedaid->selectRow(row);
    // The code goes to two places: the shared context and the edit box, and medExpOptions() reads
    // the latter.
    ctx().medaidcode = dbgmedaid->item(row, 0)->text();
    edtcode->setText(dbgmedaid->item(row, 0)->text());
    edtdesc->setText(dbgmedaid->item(row, 1)->text());
}

// The letter tells the shared dialog which end of the range is being chosen, so it is set before
// the call. If no dialog is installed, the present range is just shown again.
void Tqvqgmedexp::periodBoxClick(bool from)
{
    Context& c = ctx();
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // A start chosen beyond the end pulls the end along: 9 to 4 becomes 9 to 9.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    showPeriods();
}

// showPeriods() runs after the year change so that the year, the dates and the file name come from
// the context as n25chgyear() left it.
void Tqvqgmedexp::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    showPeriods();
}

MedExpOptions Tqvqgmedexp::medExpOptions() const
{
    const Context& c = ctx();
    MedExpOptions o;
    o.current = cmbytd->currentText() == kCurrent;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    // Both conditions are needed: "Yes" with an empty code gives false. The code itself is copied
    // below in either case.
    o.specific = cmbmedaid->currentText() == kYes && !edtcode->text().isEmpty();
    o.medaid = edtcode->text();
    o.newPage = cmbnewpage->currentText() == kYes;
    return o;
}

// Replaces the wording for preview and spreadsheet; another print mode gets the frame's question.
QString Tqvqgmedexp::question(const QString& printmode) const
{
    if (printmode == QLatin1String("P"))
        return QStringLiteral("Are you sure you want to Create this Report?");
    if (printmode == QLatin1String("E"))
        return QStringLiteral("Are you sure you want to create this Excel File?");
    return ReportFrameScreen::question(printmode);
}

// Copies the counts to the frame's boxes even if the report failed. There is no exit call here, so
// the screen stays open for another run.
bool Tqvqgmedexp::runReport()
{
    const bool ok = medExpPreview(medExpOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    return ok;
}

void Tqvqgmedexp::keyPressEvent(QKeyEvent* e)
{
    // F10 starts the spreadsheet on this screen and F8 is swallowed, so neither key reaches the
    // frame's handler.
    if (e->key() == Qt::Key_F10) {
        btnexcelClick();
        return;
    }
    if (e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// Clicks on the year and period boxes open their choices, and a double click flips the current/YTD
// combo.
bool Tqvqgmedexp::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick && watched == cmbytd) {
        // The change signal runs cmbytdChange(), so the period boxes and the viewed year follow
        // without a further call.
        cmbytd->setCurrentText(cmbytd->currentText() == kCurrent ? kYtd : kCurrent);
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // A focused watched box would get these keys first; they are passed to keyPressEvent() so
        // that they act the same as elsewhere on the screen.
        if (k == Qt::Key_F10 || k == Qt::Key_F8) {
            keyPressEvent(static_cast<QKeyEvent*>(e));
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
