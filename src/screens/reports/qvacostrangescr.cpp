/*
 * Lets the operator choose one end of a cost centre range. FormActivate shows the current range
 * and opens the grid for the end named by kindletter; a click on a box of either end switches to
 * that end's grid. A click on a grid row passes the choice to pickRangeEnd, which works on the
 * shared report ranges, and closes the dialog. The boxes only mirror those shared values, so
 * showBoxes follows a change to them.
 */
#include "screens/reports/qvacostrangescr.h"

#include "codes/defaultrecords.h"
#include "common/context.h"
#include "db/qvdtmscr.h"
#include "reports/engine/rangerules.h"
#include "reports/engine/reportrequest.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/widgetfields.h"
#include "screens/reports/reportwidgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace qv {

namespace {
using reportwidgets::is;
} // namespace

Tqvacostrange::Tqvacostrange(QWidget* parent)
    : RangeFrame(QStringLiteral("qvacostrange"), QStringLiteral("Cost Centre Range"), parent)
{
    auto* boxes = new QGridLayout;
    lblfromcost = makeLabel(this, "lblfromcost", QStringLiteral("From Cost Centre"));
    edtfromcost = makeEdit(this, "edtfromcost", true);
    edtfromcostdesc = makeEdit(this, "edtfromcostdesc", true);
    lbltocost = makeLabel(this, "lbltocost", QStringLiteral("To Cost Centre"));
    edttocost = makeEdit(this, "edttocost", true);
    edttocostdesc = makeEdit(this, "edttocostdesc", true);
    boxes->addWidget(lblfromcost, 0, 0);
    boxes->addWidget(edtfromcost, 0, 1);
    boxes->addWidget(edtfromcostdesc, 0, 2);
    boxes->addWidget(lbltocost, 1, 0);
    boxes->addWidget(edttocost, 1, 1);
    boxes->addWidget(edttocostdesc, 1, 2);
    body->addLayout(boxes);

    lblselect = makeLabel(this, "lblselect", QString());
    body->addWidget(lblselect);
    // Both grids have the same columns, code first and description second, and the click handlers
    // read them by those positions.
    dbgfrom = grid(QStringLiteral("dbgfrom"), {QStringLiteral("C1COST"), QStringLiteral("C1DESC")});
    dbgto = grid(QStringLiteral("dbgto"), {QStringLiteral("C1COST"), QStringLiteral("C1DESC")});
    body->addWidget(dbgfrom, 1);
    body->addWidget(dbgto, 1);
    body->addStretch();

    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Range (Esc)"), {.enterMayPress = true});
    body->addWidget(btnexit, 0, Qt::AlignRight);
    // Leaving by the button rejects the dialog, while a row click ends in closeWithChoice, so the
    // range is not touched on this path.
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgfrom, &QTableWidget::cellClicked, this, [this](int r, int) { dbgfromCellClick(r); });
    connect(dbgto, &QTableWidget::cellClicked, this, [this](int r, int) { dbgtoCellClick(r); });
    // The boxes are read-only and QLineEdit has no clicked signal, so mouse presses on them are
    // caught through the event filter.
    for (QLineEdit* e : {edtfromcost, edtfromcostdesc, edttocost, edttocostdesc})
        e->installEventFilter(this);
}

void Tqvacostrange::showBoxes()
{
    const ReportRanges& r = reportRanges();
    edtfromcost->setText(r.fromcost);
    edtfromcostdesc->setText(r.fromcosttext);
    edttocost->setText(r.tocost);
    edttocostdesc->setText(r.tocosttext);
}

// Prepares the form each time it is activated. A kindletter other than "N" or "Y" opens no grid
// here, and the operator then starts by clicking a box.
void Tqvacostrange::FormActivate()
{
    const Context& c = ctx();
    showCompanyAndStatus();
    for (QLineEdit* e : {edtfromcost, edtfromcostdesc, edttocost, edttocostdesc})
        colourBox(e);
    // The filter is applied before openGrid walks the cost table, because openGrid copies whatever
    // rows the table offers without checking them.
    e17filtercost();
    showBoxes();
    for (QTableWidget* g : {dbgfrom, dbgto}) {
        GridWidgetField style(g);
        n80gridfont(style);
    }
    if (is(c.kindletter, "N"))
        openGrid(dbgfrom, QStringLiteral("From Cost Centre"), reportRanges().fromcost);
    else if (is(c.kindletter, "Y"))
        openGrid(dbgto, QStringLiteral("To Cost Centre"), reportRanges().tocost);
}

// Rebuilds the chosen grid from the table on each call and hides the other, so that one grid at a
// time takes clicks. The row of the current code is selected if it is found; otherwise the grid
// opens with no row selected by this method.
void Tqvacostrange::openGrid(QTableWidget* g, const QString& caption, const QString& current)
{
    lblselect->setText(caption);
    (g == dbgfrom ? dbgto : dbgfrom)->hide();
    g->setRowCount(0);
    Table& t = dm().qvcosttbl;
    t.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        g->setItem(r, 0, new QTableWidgetItem(t.field("c1cost").asString()));
        g->setItem(r, 1, new QTableWidgetItem(t.field("c1desc").asString()));
    }
    const int row = findGridRow(g, current);
    if (row >= 0)
        g->selectRow(row);
    g->show();
    g->setFocus();
}

void Tqvacostrange::dbgfromCellClick(int row)
{
    // The reference points into the shared ranges, so pickRangeEnd changes the stored values
    // themselves. With a range of 100 to 200, picking 300 as the first cost centre makes it 300 to
    // 300.
    ReportRanges& r = reportRanges();
    // a first cost centre past the last one takes the last one along
    pickRangeEnd({r.fromcost, r.fromcosttext}, {r.tocost, r.tocosttext}, true, gridText(dbgfrom, row, 0),
                 gridText(dbgfrom, row, 1));
    showBoxes();
    closeWithChoice();
}

void Tqvacostrange::dbgtoCellClick(int row)
{
    ReportRanges& r = reportRanges();
    // The same rule with the two ends swapped and the flag false: the last cost centre is the one
    // picked, and the first is the one that may have to follow.
    pickRangeEnd({r.tocost, r.tocosttext}, {r.fromcost, r.fromcosttext}, false, gridText(dbgto, row, 0),
                 gridText(dbgto, row, 1));
    showBoxes();
    closeWithChoice();
}

// Code and description box of an end act alike. The press is passed on to the base class
// afterwards, so the box still gets its normal mouse handling.
bool Tqvacostrange::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromcost || watched == edtfromcostdesc)
            openGrid(dbgfrom, QStringLiteral("From Cost Centre"), reportRanges().fromcost);
        else if (watched == edttocost || watched == edttocostdesc)
            openGrid(dbgto, QStringLiteral("To Cost Centre"), reportRanges().tocost);
    }
    return RangeFrame::eventFilter(watched, e);
}

} // namespace qv
