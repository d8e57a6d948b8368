/*
 * Lets the operator pick a first and a last cost centre from two identical lists and runs the
 * earnings allocation report over that range. activateOptions fills both grids and sets the widest
 * range; eventFilter brings up the grid that belongs to the box being entered, and a click on a
 * row copies it into the boxes. The boxes hold the range: allocationOptions reads them, not the
 * grids, when runReport starts. The print mode in the shared context decides whether the run is
 * refused and whether the screen closes after it.
 */
#include "screens/reports/qvqkmcostscr.h"

#include "common/boxkey.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"

#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

namespace {

// The cost-centre lists, shown only while the operator picks a centre.
const GridForm kCostList{.oneRow = false, .rowHeads = true, .stretchLast = true};

} // namespace

Tqvqkmcost::Tqvqkmcost(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqkmcost"), QStringLiteral("Earnings Allocation Report - Multiple Cost Centres"), parent)
{
    setObjectName(QStringLiteral("Tqvqkmcost"));
    pptRangeShown = false;
    employeeRangeShown = false;
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage"))) l->setText(QStringLiteral("Change Page for New Cost Centre"));
    imgexcel->hide();
    edtcost = makeEdit(this, "edtcost", true);
    edtcostdesc = makeEdit(this, "edtcostdesc", true);
    edttocost = makeEdit(this, "edttocost", true);
    edttocostdesc = makeEdit(this, "edttocostdesc", true);
    auto* from = makeLabel(this, "lblfromcost", QStringLiteral("From Cost Centre"));
    auto* to = makeLabel(this, "lbltocost", QStringLiteral("To Cost Centre"));
    // optionRows moves on with the last cell of a line, so three widgets share a row. Starting at
    // 4, the first centre stands on row 4, the last on row 5 and the grids on rows 6 and 7.
    options->addWidget(from, optionRows, 0);
    options->addWidget(edtcost, optionRows, 1);
    options->addWidget(edtcostdesc, optionRows++, 2);
    options->addWidget(to, optionRows, 0);
    options->addWidget(edttocost, optionRows, 1);
    options->addWidget(edttocostdesc, optionRows++, 2);
    const QStringList heads{QStringLiteral("C1COST"), QStringLiteral("C1DESC")};
    dbgfrom = makeGrid(this, "dbgfrom", heads, kCostList);
    dbgto = makeGrid(this, "dbgto", heads, kCostList);
    dbgfrom->hide();
    dbgto->hide();
    options->addWidget(dbgfrom, optionRows++, 0, 1, 3);
    options->addWidget(dbgto, optionRows++, 0, 1, 3);
    connect(dbgfrom, &QTableWidget::cellClicked, this, [this](int row, int) { dbgfromCellClick(row); });
    connect(dbgto, &QTableWidget::cellClicked, this, [this](int row, int) { dbgtoCellClick(row); });
    // The description boxes are watched too, so entering either box of a pair brings up its grid.
    for (QLineEdit* e : {edtcost, edtcostdesc, edttocost, edttocostdesc}) e->installEventFilter(this);
}

void Tqvqkmcost::activateOptions()
{
    cmbnewpage->setCurrentText(QStringLiteral("No"));
    // The cost centres but the total line, first and last as the range.
    for (QTableWidget* g : {dbgfrom, dbgto}) g->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ? and C1COST <> 'zzzzzz' order by C1COST"),
                                     {ctx().c2comp});
    // Both grids get the same rows in the same order.
    while (q.next())
        for (QTableWidget* g : {dbgfrom, dbgto}) {
            const int r = g->rowCount();
            g->insertRow(r);
            g->setItem(r, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
            g->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        }
    // The list is sorted by code, so the first and last rows give the whole range: centres 10, 20
    // and 30 give 10 to 30. Without centres the boxes are left as they are.
    if (dbgfrom->rowCount() > 0) {
        dbgfromCellClick(0);
        dbgtoCellClick(dbgto->rowCount() - 1);
    }
    dbgfrom->hide();
    dbgto->hide();
}

void Tqvqkmcost::dbgfromCellClick(int row)
{
    if (row < 0 || row >= dbgfrom->rowCount()) return;
    edtcost->setText(dbgfrom->item(row, 0)->text());
    edtcostdesc->setText(dbgfrom->item(row, 1)->text());
}

void Tqvqkmcost::dbgtoCellClick(int row)
{
    if (row < 0 || row >= dbgto->rowCount()) return;
    edttocost->setText(dbgto->item(row, 0)->text());
    edttocostdesc->setText(dbgto->item(row, 1)->text());
}

bool Tqvqkmcost::eventFilter(QObject* watched, QEvent* e)
{
    // Focus counts as well as a click, so moving into a box with the keyboard also opens its list.
    if (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress) {
        if (watched == edtcost || watched == edtcostdesc) {
            dbgto->hide();
            dbgfrom->show();
            dbgfrom->setFocus();
            // The event is not consumed: the box still handles it after the grid is shown.
            return false;
        }
        if (watched == edttocost || watched == edttocostdesc) {
            dbgfrom->hide();
            dbgto->show();
            dbgto->setFocus();
            return false;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

AllocationOptions Tqvqkmcost::allocationOptions() const
{
    AllocationOptions o;
    // The company comes from the context at the time of the run.
    o.comp = ctx().c2comp;
    // The range in the cost centres' stored, right-justified form.
    o.fromcost = boxKey(edtcost->text(), KeyKind::CostCentre);
    o.tocost = boxKey(edttocost->text(), KeyKind::CostCentre);
    o.newPage = cmbnewpage->currentText() == QLatin1String("Yes");
    return o;
}

QString Tqvqkmcost::fileTitle() const { return QStringLiteral("Earnings Allocation"); }

QString Tqvqkmcost::question(const QString& printmode) const
{
    // The preview has its own wording; the other modes keep the question of the base screen.
    if (printmode == QLatin1String("P")) return QStringLiteral("Are you sure you want to Print this Report?");
    return ReportFrameScreen::question(printmode);
}

bool Tqvqkmcost::runReport()
{
    // The spreadsheet mode is refused before anything is read, and the screen stays open for
    // another choice.
    if (ctx().printmode == QLatin1String("E")) {
        dialogs().message(QStringLiteral("Sorry but this option is not available in Excel Format"));
        return false;
    }
    // This has to come before allocationOptions, which compares the box with the exact text "Yes";
    // other text there counts as No.
    settleYesNo(cmbnewpage);
    const bool sent = earningsAllocationReport(allocationOptions(), &last_, &runprogress);
    FrameCounts n;
    n.ran = true;
    // The result's single count serves for both figures.
    n.read = n.marked = last_.read;
    showCounts(n);
    // A preview that was not sent leaves the screen open, as do the other modes.
    if (sent && ctx().printmode == QLatin1String("P")) reject();   // the screen closes after its preview
    return sent;
}

void installEarningsAllocationScreen()
{
    // The registry keeps a function, not a screen, so a new one is made at each call for the
    // caller's parent.
    screens().registerScreen(QStringLiteral("Tqvqkmcost"), [](QWidget* parent) -> QDialog* { return new Tqvqkmcost(parent); });
}

} // namespace qv
