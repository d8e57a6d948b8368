/*
 * Lets the operator click a first and a last pay point, and inside a single pay point a first and
 * a last employee, and writes each pick straight into the shared context. FormActivate shows the
 * range in force, keeps a copy of it through savechoice and opens the grid that the kind letter
 * asks for. A click on a pay point goes through pickRangeEnd to afterPptChoice, which moves on to
 * the employees or closes the dialog; a click on an employee closes it. The event filter sets the
 * kind letter when a box gets the focus, and done applies the pay point range on the way out.
 */
#include "screens/reports/qvaprangescr.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/paymaster.h"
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

// Four rows of label, code and description stand above the four grids, which openPptGrid and
// openEmployeeGrid show one at a time. The eight boxes report to eventFilter, so a click in a box
// opens its grid.
Tqvaprange::Tqvaprange(QWidget* parent)
    : RangeFrame(QStringLiteral("qvaprange"), QStringLiteral("Pay Point / Employee Range"), parent)
{
    auto* boxes = new QGridLayout;
    lblfromppt = makeLabel(this, "lblfromppt", QStringLiteral("From Pay Point"));
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    lbltoppt = makeLabel(this, "lbltoppt", QStringLiteral("To Pay Point"));
    edttoppt = makeEdit(this, "edttoppt", true);
    edttopptdesc = makeEdit(this, "edttopptdesc", true);
    lblfromemp = makeLabel(this, "lblfromemp", QStringLiteral("From Employee"));
    edtfrommanno = makeEdit(this, "edtfrommanno", true);
    edtfromname = makeEdit(this, "edtfromname", true);
    lbltoemp = makeLabel(this, "lbltoemp", QStringLiteral("To Employee"));
    edttomanno = makeEdit(this, "edttomanno", true);
    edttoname = makeEdit(this, "edttoname", true);
    int row = 0;
    for (auto [l, code, desc] : {std::tuple{lblfromppt, edtfromppt, edtfrompptdesc}, std::tuple{lbltoppt, edttoppt, edttopptdesc},
                                  std::tuple{lblfromemp, edtfrommanno, edtfromname}, std::tuple{lbltoemp, edttomanno, edttoname}}) {
        boxes->addWidget(l, row, 0);
        boxes->addWidget(code, row, 1);
        boxes->addWidget(desc, row, 2);
        code->setMaximumWidth(80);
        ++row;
    }
    body->addLayout(boxes);

    lblselect = makeLabel(this, "lblselect", QString());
    body->addWidget(lblselect);
    dbgfrom = grid(QStringLiteral("dbgfrom"), {QStringLiteral("P1PPT"), QStringLiteral("From Description")});
    dbgto = grid(QStringLiteral("dbgto"), {QStringLiteral("P1PPT"), QStringLiteral("To Description")});
    dbgfrommaster = grid(QStringLiteral("dbgfrommaster"), {QStringLiteral("P5PPT"), QStringLiteral("P5NUMBER"), QStringLiteral("From Name")});
    dbgtomaster = grid(QStringLiteral("dbgtomaster"), {QStringLiteral("P5PPT"), QStringLiteral("P5NUMBER"), QStringLiteral("To Name")});
    for (QTableWidget* g : {dbgfrom, dbgto, dbgfrommaster, dbgtomaster})
        body->addWidget(g, 1);
    body->addStretch();

    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Range (Esc)"), {.enterMayPress = true});
    body->addWidget(btnexit, 0, Qt::AlignRight);
    // reject ends in done(), so leaving by the button applies the pay point range too.
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);

    connect(dbgfrom, &QTableWidget::cellClicked, this, [this](int r, int) { dbgfromCellClick(r); });
    connect(dbgto, &QTableWidget::cellClicked, this, [this](int r, int) { dbgtoCellClick(r); });
    connect(dbgfrommaster, &QTableWidget::cellClicked, this, [this](int r, int) { dbgfrommasterCellClick(r); });
    connect(dbgtomaster, &QTableWidget::cellClicked, this, [this](int r, int) { dbgtomasterCellClick(r); });
    for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc, edtfrommanno, edtfromname, edttomanno, edttoname})
        e->installEventFilter(this);
}

// Kind letter "C" and an all flag of "N" each rule out the employee range. showemprange and
// afterPptChoice both ask here, so the boxes shown and the step after a pick follow the same rule.
bool Tqvaprange::employeeRangeAllowed() const
{
    const Context& c = ctx();
    return !is(c.kindletter, "C") && !is(reportRanges().allflag, "N");
}

// The order matters: savechoice must run before showemprange, which compares the pay points with
// the saved ones and may put them back.
void Tqvaprange::FormActivate()
{
    Context& c = ctx();
    // 1. company, colours, status; the main pay-master view; every pay point but the totals row
    showCompanyAndStatus();
    for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc, edtfrommanno, edtfromname, edttomanno, edttoname})
        colourBox(e);
    c.p7flag1 = QStringLiteral("N");
    e01filterppt();
    showBoxes();
    // 2. the choice to fall back to; the employee range of one pay point
    savechoice();
    // Just after savechoice the current and the saved pay points are equal, so no new employees
    // are looked up here and those already held stay. When none is held the dialog is closed
    // without a choice, hence the test of closing() before a grid is opened.
    showemprange();
    if (closing())
        return;
    // 3. the grid of the end being chosen
    if (is(c.kindletter, "N") || is(c.kindletter, "C"))
        openPptGrid(dbgfrom, QStringLiteral("From Pay Point"), c.fromppt);
    else if (is(c.kindletter, "Y"))
        openPptGrid(dbgto, QStringLiteral("To Pay Point"), c.toppt);
    else if (!is(reportRanges().allflag, "N")) {
        // The letter is none of "N", "C" or "Y" at this point: "A" opens the grid of first
        // employees and any other letter the grid of last employees.
        if (is(c.kindletter, "A"))
            openFromEmployees();
        else
            openToEmployees();
    }
}

// Copies the eight shared values that a pick can change, so that restorechoice can put them back.
// The two pay points also tell showemprange whether the range has moved since the dialog opened,
// so the copy has to be taken before the first pick.
void Tqvaprange::savechoice()
{
    const Context& c = ctx();
    for (QTableWidget* g : {dbgfrom, dbgto, dbgfrommaster, dbgtomaster}) {
        GridWidgetField style(g);
        n80gridfont(style);
    }
    savedfromppt_ = c.fromppt;
    savedtoppt_ = c.toppt;
    savedfromtext_ = c.fromppttext;
    savedtotext_ = c.toppttext;
    savedfirstemp_ = vars().firstemp;
    savedlastemp_ = vars().lastemp;
    savedfirstname_ = c.firstempname;
    savedlastname_ = c.lastempname;
}

// Undoes the picks in the shared values, shows them again and closes without a choice.
// showemprange comes here when there is no first employee, so the pay point just picked does not
// stay in force.
void Tqvaprange::restorechoice()
{
    Context& c = ctx();
    c.fromppt = savedfromppt_;
    c.toppt = savedtoppt_;
    c.fromppttext = savedfromtext_;
    c.toppttext = savedtotext_;
    vars().firstemp = savedfirstemp_;
    vars().lastemp = savedlastemp_;
    c.firstempname = savedfirstname_;
    c.lastempname = savedlastname_;
    showBoxes();
    closeWithoutChoice();
}

// The boxes hold nothing of their own. A handler changes the shared values first and then calls
// this to show them.
void Tqvaprange::showBoxes()
{
    const Context& c = ctx();
    edtfromppt->setText(c.fromppt);
    edtfrompptdesc->setText(c.fromppttext);
    edttoppt->setText(c.toppt);
    edttopptdesc->setText(c.toppttext);
    edtfrommanno->setText(vars().firstemp);
    edtfromname->setText(c.firstempname);
    edttomanno->setText(vars().lastemp);
    edttoname->setText(c.lastempname);
}

void Tqvaprange::showEmployeeBoxes(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lbltoppt, edttoppt, edttopptdesc, lblfromemp, edtfrommanno, edtfromname,
                                                      lbltoemp, edttomanno, edttoname})
        w->setVisible(shown);
}

// Offers the employees when both ends are the same pay point. If the dialog opened on 001 to 001
// and nothing was picked, the employees already held are kept; once a pick has made it 005 to 005,
// the range differs from the saved one and a88firstandlast finds the first and last employee anew.
void Tqvaprange::showemprange()
{
    const Context& c = ctx();
    if (c.fromppt != c.toppt || !employeeRangeAllowed()) {
        showEmployeeBoxes(false);
        return;
    }
    showEmployeeBoxes(true);
    if (c.fromppt != savedfromppt_ || c.toppt != savedtoppt_)
        a88firstandlast();
    if (vars().firstemp.isEmpty()) {
        restorechoice();
        return;
    }
    showBoxes();
    openFromEmployees();
}

// The grid is emptied first, so opening it again does not list the rows twice. The click handlers
// read the code from column 0 and the description from column 1.
void Tqvaprange::fillPpts(QTableWidget* g)
{
    g->setRowCount(0);
    Table& t = dm().qvppttbl;
    t.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        g->setItem(r, 0, new QTableWidgetItem(t.field("p1ppt").asString()));
        g->setItem(r, 1, new QTableWidgetItem(t.field("p1desc").asString()));
    }
}

// Column 0 is the pay point here, so the number and name stand in columns 1 and 2, where the click
// handlers and openEmployeeGrid look for them.
void Tqvaprange::fillEmployees(QTableWidget* g)
{
    const Context& c = ctx();
    g->setRowCount(0);
    Table& t = dm().qvpmastertbl;
    // the pay-master rows of the range, without the absent staff when the run leaves them out
    QString filter = QStringLiteral("p5comp = ") + quoted(c.c2comp) + QStringLiteral(" and p5ppt >= ") + quoted(c.fromppt)
                     + QStringLiteral(" and p5ppt <= ") + quoted(c.toppt);
    // Mode "N" drops the rows marked "Y", mode "X" drops those marked "N", and any other mode adds
    // no condition.
    if (is(c.absentmode, "N"))
        filter += QStringLiteral(" and p5absent <> ") + quoted(QStringLiteral("Y"));
    else if (is(c.absentmode, "X"))
        filter += QStringLiteral(" and p5absent <> ") + quoted(QStringLiteral("N"));
    // The filter goes on the shared pay-master table and is still on it when this function
    // returns.
    t.applyFilter(filter);
    for (t.first(); !t.eof(); t.next()) {
        const int r = g->rowCount();
        g->insertRow(r);
        g->setItem(r, 0, new QTableWidgetItem(t.field("p5ppt").asString()));
        g->setItem(r, 1, new QTableWidgetItem(t.field("p5number").asString()));
        g->setItem(r, 2, new QTableWidgetItem(t.field("p5name").asString()));
    }
}

// Hides the other three grids, so one list is on view at a time. A current pay point that is not
// in the list gives a negative row, and then no row is selected.
void Tqvaprange::openPptGrid(QTableWidget* g, const QString& caption, const QString& current)
{
    lblselect->setText(caption);
    for (QTableWidget* other : {dbgfrom, dbgto, dbgfrommaster, dbgtomaster})
        if (other != g)
            other->hide();
    fillPpts(g);
    const int row = findGridRow(g, current);
    if (row >= 0)
        g->selectRow(row);
    g->show();
    g->setFocus();
}

void Tqvaprange::openEmployeeGrid(QTableWidget* g, const QString& caption, const QString& current)
{
    lblselect->setText(caption);
    for (QTableWidget* other : {dbgfrom, dbgto, dbgfrommaster, dbgtomaster})
        if (other != g)
            other->hide();
    fillEmployees(g);
    // The search is in column 1, because the employee number is there and column 0 repeats the pay
    // point.
    const int row = findGridRow(g, current, 1);
    if (row >= 0)
        g->selectRow(row);
    g->show();
    // Kind letter "C" asks for no employee, so the dialog closes with the values held and waits
    // for no click.
    if (is(ctx().kindletter, "C")) {
        closeWithChoice();
        return;
    }
    g->setFocus();
}

void Tqvaprange::openFromEmployees() { openEmployeeGrid(dbgfrommaster, QStringLiteral("From Employee"), vars().firstemp); }
void Tqvaprange::openToEmployees() { openEmployeeGrid(dbgtomaster, QStringLiteral("To Employee"), vars().lastemp); }

// picked is compared with the entry text, the value held when the box got the focus. With 001 on
// entry, a pick that leaves 004 to 004 goes on to the employees if they are allowed; picking 001
// again, or leaving two different ends, closes the dialog.
void Tqvaprange::afterPptChoice(const QString& picked)
{
    const Context& c = ctx();
    if (picked != c.entrytext && c.fromppt == c.toppt && employeeRangeAllowed()) {
        showemprange();
        return;
    }
    closeWithChoice();
}

void Tqvaprange::dbgfromCellClick(int row)
{
    Context& c = ctx();
    // one pay point only, or a first pay point past the last one: the last one follows
    pickRangeEnd({c.fromppt, c.fromppttext}, {c.toppt, c.toppttext}, true, gridText(dbgfrom, row, 0), gridText(dbgfrom, row, 1));
    // This follows pickRangeEnd, so the last pay point takes the code and text just picked and not
    // the former ones.
    if (is(reportRanges().onepptonly, "Y")) {
        c.toppt = c.fromppt;
        c.toppttext = c.fromppttext;
    }
    showBoxes();
    dbgfrom->hide();
    afterPptChoice(c.fromppt);
}

void Tqvaprange::dbgtoCellClick(int row)
{
    Context& c = ctx();
    // The end being picked is passed first and the other end second; the flag is true for a first
    // end and false for a last one.
    pickRangeEnd({c.toppt, c.toppttext}, {c.fromppt, c.fromppttext}, false, gridText(dbgto, row, 0), gridText(dbgto, row, 1));
    showBoxes();
    dbgto->hide();
    afterPptChoice(c.toppt);
}

void Tqvaprange::dbgfrommasterCellClick(int row)
{
    Context& c = ctx();
    SharedVars& v = vars();
    pickRangeEnd({v.firstemp, c.firstempname}, {v.lastemp, c.lastempname}, true, gridText(dbgfrommaster, row, 1),
                 gridText(dbgfrommaster, row, 2));
    showBoxes();
    closeWithChoice();
}

void Tqvaprange::dbgtomasterCellClick(int row)
{
    Context& c = ctx();
    SharedVars& v = vars();
    pickRangeEnd({v.lastemp, c.lastempname}, {v.firstemp, c.firstempname}, false, gridText(dbgtomaster, row, 1),
                 gridText(dbgtomaster, row, 2));
    showBoxes();
    closeWithChoice();
}

void Tqvaprange::applypptrange() { e05pptrange(); }

void Tqvaprange::done(int result)
{
    // Esc, the button and every choice close through here: the pay points are filtered to the range.
    if (!rangeapplied_) {
        // Set before the call, so a second pass through done does not apply the range again.
        rangeapplied_ = true;
        applypptrange();
    }
    RangeFrame::done(result);
}

// Getting the focus records which end is being chosen and its value at that moment, which
// afterPptChoice needs later. A mouse press opens the matching grid. The event then goes on to the
// base class, so the box still gets its normal handling.
bool Tqvaprange::eventFilter(QObject* watched, QEvent* e)
{
    Context& c = ctx();
    struct BoxKind {
        QLineEdit* box;
        const char* kind;
    };
    const BoxKind kinds[] = {{edtfromppt, "N"}, {edtfrompptdesc, "N"}, {edttoppt, "Y"},     {edttopptdesc, "Y"},
                             {edtfrommanno, "A"}, {edtfromname, "A"}, {edttomanno, "B"}, {edttoname, "B"}};
    for (const BoxKind& k : kinds) {
        if (watched != k.box)
            continue;
        if (e->type() == QEvent::FocusIn) {
            c.kindletter = QString::fromLatin1(k.kind);
            if (is(c.kindletter, "N"))
                c.entrytext = c.fromppt;
            else if (is(c.kindletter, "Y"))
                c.entrytext = c.toppt;
            else if (is(c.kindletter, "A"))
                c.entrytext = vars().firstemp;
            else
                c.entrytext = vars().lastemp;
        } else if (e->type() == QEvent::MouseButtonPress) {
            if (is(k.kind, "N"))
                openPptGrid(dbgfrom, QStringLiteral("From Pay Point"), c.fromppt);
            else if (is(k.kind, "Y"))
                openPptGrid(dbgto, QStringLiteral("To Pay Point"), c.toppt);
            else if (is(k.kind, "A"))
                openFromEmployees();
            else
                openToEmployees();
        }
        break;
    }
    return RangeFrame::eventFilter(watched, e);
}

} // namespace qv
