/*
 * Lets the operator look up, add, change and delete cost centres, each with a department, pay
 * point, split setting and an optional task quantity, amount and allowance. RefScreen is given the
 * table, key shape, message texts and widgets in the constructor, and the overrides below supply
 * what is particular to cost centres. A row travels from the context through loadRow into the
 * boxes and the held values quantity_, amount_, allow_ and unit_, and writeRow puts it back into
 * the table's fields. The task figures are saved from those held values, not from the box texts,
 * so fieldLeft has to take a typed amount in before a save can carry it. Company flags in the
 * context decide which boxes are offered and which fields are written.
 */
#include "screens/codes/qvcostscr.h"

#include "codes/costcentres.h"
#include "codes/defaultrecords.h"
#include "codes/paypoints.h"
#include "codes/refinuse.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "platform/dialogs.h"
#include "common/formatting.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;
const QString kQtyMask = QStringLiteral("##,###,###,##0.##");
const QString kCostAmtMask = QStringLiteral("##,###,###,##0.####");
const QString kCostRateMask = QStringLiteral("##,###,###,##0.#####");

// Empties the grid and appends one row per record in query order. Values are taken by position, so
// the select list must match the grid's headings; the code has to come first because the click
// handlers read it back from column 0 and the description from column 1.
void costFill(QTableWidget* grid, QSqlQuery q, int columns)
{
    grid->setRowCount(0);
    while (q.next()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        for (int i = 0; i < columns; ++i) {
            auto* item = new QTableWidgetItem(q.value(i).toString());
            // Qt items are editable by default; clearing the flag stops a double click from
            // altering a code that the click handlers later copy into the record.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, i, item);
        }
    }
}

} // namespace

// Amount per unit of quantity, passed through b09fourdec. A zero or negative quantity gives 0
// instead of a division, so an empty task shows and stores a rate of 0; quantity 4 with amount 10
// gives 2.5.
long double costUnitRate(long double quantity, long double amount)
{
    return quantity > 0 ? b09fourdec(amount / quantity) : 0;
}

Tqvcost::Tqvcost(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvcost"));
    setWindowTitle(QStringLiteral("Cost Centre Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtcentre = makeEdit(this, "edtcentre", {.maxLength = 6});
    edtcentre->setToolTip(QStringLiteral("Cost Centre Number"));
    edtcost = makeEdit(this, "edtcost", {.maxLength = 6});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 30});
    edtdesc->setToolTip(QStringLiteral("Name of Cost Centre"));
    edtdept = makeEdit(this, "edtdept", {.maxLength = 6});
    edtdeptdesc = makeEdit(this, "edtdeptdesc", {.readOnly = true, .focus = Qt::NoFocus});
    edtppt = makeEdit(this, "edtppt", {.maxLength = 3});
    edtpdesc = makeEdit(this, "edtpdesc", {.readOnly = true, .focus = Qt::NoFocus});
    edttqty = makeEdit(this, "edttqty", false);
    edttamt = makeEdit(this, "edttamt", false);
    edttrate = makeEdit(this, "edttrate", {.readOnly = true, .focus = Qt::NoFocus});
    edtallow = makeEdit(this, "edtallow", false);
    edtadesc = makeEdit(this, "edtadesc", {.readOnly = true, .focus = Qt::NoFocus});
    cmbnosplit = makeCombo(this, "cmbnosplit", {kNo, kYes}, {.editable = true, .keepList = true});
    cmbnosplit->setToolTip(QStringLiteral("Assumes Normal Hours for just 1 cost centre if set to Yes"));
    cmbtask = makeCombo(this, "cmbtask", {kNo, kYes}, {.editable = true, .keepList = true});
    cmbtask->setToolTip(QStringLiteral("Set to No if Hourly Rate used for Quantities"));
    dbgcost = makeGrid(this, "dbgcost", {QStringLiteral("Cost Centre"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgcost->setToolTip(QStringLiteral("Click On Required Cost Centre"));
    dbgdept = makeGrid(this, "dbgdept", {QStringLiteral("Department"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgdept->setToolTip(QStringLiteral("Click on Required Department"));
    dbgppt = makeGrid(this, "dbgppt", {QStringLiteral("Pay Point"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgppt->setToolTip(QStringLiteral("Scroll Up or Down till you find the correct Pay Point"));
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Allowance"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    for (QTableWidget* g : {dbgdept, dbgppt, dbgallow}) g->hide();
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take On New Cost Centre"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete Record"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Cost Centre (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Cost Centre (F4)"));
    for (QPushButton* b : {btndelete, btnexit, btnnext, btnprior}) b->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    auto* grids = new QVBoxLayout;
    // The four grids share one column of the layout. Qt gives hidden widgets no space, so
    // whichever grid is showing takes the full height; showLookup and the click handlers do the
    // swapping.
    for (QTableWidget* g : {dbgcost, dbgdept, dbgppt, dbgallow}) grids->addWidget(g, 1);
    body->addLayout(grids, 1);
    CaptionedGrid form(this);
    form.add(QStringLiteral("Cost Centre"), keyPair(this, edtcentre, edtcost));
    form.add(QStringLiteral("Description"), edtdesc);
    lbldept = form.add(QStringLiteral("Department"), edtdept, edtdeptdesc);
    form.add(QStringLiteral("Pay Point"), edtppt, edtpdesc);
    lblnosplit = form.add(QStringLiteral("Allow Split Costs"), cmbnosplit);
    lbltask = form.add(QStringLiteral("Set Task"), cmbtask);
    lbltqty = form.add(QStringLiteral("Task Quantity"), edttqty);
    lbltamt = form.add(QStringLiteral("Task Amount"), edttamt);
    lbltrate = form.add(QStringLiteral("Unit Rate"), edttrate);
    lblallow = form.add(QStringLiteral("Allowance Code"), edtallow, edtadesc);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addLayout(buttonRow(btntakeon, {btnprior, btnnext, btnupdate, btndelete, btnexit}));

    // The shape and setShape come after the widgets are built, because setShape is handed the key
    // boxes, the grid and the exit button as pointers.
    RefShape s;
    s.table = &dm().qvcosttbl;
    s.keyFields = QStringLiteral("c1comp;c1cost");
    s.justify = KeyJustify::SpaceJustify;
    s.keyWidth = 6;
    s.duplicateText = [](const QString& typed) {
        return QStringLiteral("Cost Centre ") + justifiedKey(typed, 6, KeyJustify::SpaceJustify)
               + QStringLiteral(" already exists");
    };
    s.missingText = [](const QString&) { return QString(); };
    // The question names the description from the box as it stands on screen, so it shows text
    // typed but not yet saved.
    s.deleteQuestion = [this](const QString& key) {
        return QStringLiteral("Confirm you would like to Delete Cost Centre ") + key.trimmed() + QLatin1Char(' ')
               + edtdesc->text();
    };
    s.exitPastEnd = true;
    setShape(s, edtcentre, edtcost, dbgcost, btnexit);

    trackEdit(edtdesc, Tracking::Colour);
    for (QLineEdit* e : {edtdept, edtppt, edttqty, edttamt, edtallow}) trackEdit(e, Tracking::Colour);
    for (QLineEdit* e : {edttqty, edttamt, edtallow}) numericEdit(e, NumericSet::Amount);
    trackYesNo(cmbnosplit);
    trackYesNo(cmbtask);
    // Either box can change which task fields apply, so both lead to layoutTask. The signal also
    // fires when code sets the text, which means loadRow and clearRow trigger it part way through
    // their work.
    connect(cmbnosplit, &QComboBox::currentTextChanged, this, [this] { layoutTask(); });
    connect(cmbtask, &QComboBox::currentTextChanged, this, [this] { layoutTask(); });

    connect(dbgdept, &QTableWidget::cellClicked, this, [this](int r, int) { deptChosen(r); });
    connect(dbgppt, &QTableWidget::cellClicked, this, [this](int r, int) { pptChosen(r); });
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) { allowChosen(r); });
    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { step(true); });
    connect(btnprior, &QPushButton::clicked, this, [this] { step(false); });
}

// True when the company flag is W or D. layoutTask and writeRow both ask here, so the split box is
// offered under the same condition that lets the task figures be written.
bool Tqvcost::splitting() const
{
    const QString& f = ctx().p7flag43;
    return f == QLatin1String("W") || f == QLatin1String("D");
}

void Tqvcost::openTables()
{
    Table& t = dm().qvcosttbl;
    const QString filter = QStringLiteral("c1comp = ") + quoted(ctx().c2comp) + QStringLiteral(" and c1cost <> ")
                           + quoted(QStringLiteral("zzzzzz"));
    // The table is reopened when it is closed, unfiltered or filtered for something else, such as
    // another company's code. If the filter already matches, the open table is left alone.
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
}

void Tqvcost::closeTables() { RefScreen::closeTables(); }

void Tqvcost::onActivate()
{
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.showcents = kY;
    // The pay point list is prepared before showKey runs at the end, since the row shown again
    // there relies on the default pay point.
    if (c.q1flag87 == kY) e09pptlist();
    const bool depts = c.p7flag2 == kY;
    // Departments disappear altogether when the company does not use them, while the pay point
    // boxes stay visible and are merely disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{lbldept, edtdept, edtdeptdesc}) w->setVisible(depts);
    const bool ppts = c.q1flag87 == kY;
    for (QWidget* w : std::initializer_list<QWidget*>{edtppt, edtpdesc}) w->setEnabled(ppts);
    fillLookups();
    // The first row again, now that the default pay point is known.
    showKey(shownKey());
}

// Refills the three lookup grids for the current company. It runs on each activation, so codes
// added elsewhere turn up when the screen is next activated.
void Tqvcost::fillLookups()
{
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    costFill(dbgdept, db.exec(QStringLiteral("select d7dept, d7desc from qvdepart where d7comp = ? order by d7dept"), {comp}), 2);
    costFill(dbgppt,
             db.exec(QStringLiteral("select p1ppt, p1desc from qvppt where p1comp = ? and p1ppt <> ? order by p1ppt"),
                     {comp, QStringLiteral("999")}),
             2);
    // Offers allowance codes 61 to 67 of type T whose a1bigrate is zero; coalesce lets a null
    // a1bigrate count as zero, where a plain comparison would drop the row.
    costFill(dbgallow,
             db.exec(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and a1allow > 60 and a1allow < 68 "
                                    "and a1type = ? and coalesce(a1bigrate, 0) = 0 order by a1allow"),
                     {comp, QStringLiteral("T")}),
             2);
}

// Works out visibility in three steps, each needing the one before: the company splits costs, the
// split box says Yes, the task box says Yes. With flag W, split Yes and task No, the task box
// shows but quantity, amount, rate and allowance are hidden.
void Tqvcost::layoutTask()
{
    const bool split = splitting();
    for (QWidget* w : std::initializer_list<QWidget*>{lblnosplit, cmbnosplit}) w->setVisible(split);
    const bool taskBox = split && cmbnosplit->currentText() == kYes;
    for (QWidget* w : std::initializer_list<QWidget*>{lbltask, cmbtask}) w->setVisible(taskBox);
    const bool task = taskBox && cmbtask->currentText() == kYes;
    for (QWidget* w : std::initializer_list<QWidget*>{lbltqty, edttqty, lbltamt, edttamt, lbltrate, edttrate, lblallow,
                                                     edtallow, edtadesc})
        w->setVisible(task);
    // Turning the task off drops its allowance, but hiding the task box itself does not. The
    // loading() test matters because loadRow sets allow_ before the boxes: going from a row with
    // task No to one with split and task both Yes, the split box changes first, and the allowance
    // just read would otherwise be cleared.
    if (taskBox && !task && !loading()) {
        allow_ = 0;
        edtallow->clear();
        edtadesc->clear();
    }
}

// Redraws all three figures from the held values. The rate is worked out afresh each time and has
// no member of its own, so it cannot drift from the quantity and amount.
void Tqvcost::showAmounts()
{
    edttqty->setText(formatFloat(quantity_, kQtyMask));
    edttamt->setText(formatFloat(amount_, kCostAmtMask));
    edttrate->setText(formatFloat(costUnitRate(quantity_, amount_), kCostRateMask));
}

QString Tqvcost::pptName(const QString& ppt) const
{
    return dm().ibquorin.scalar(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {ctx().c2comp, ppt})
        .toString();
}

// Fills the screen from the context, not from the table passed in, so f125readcost has to run
// before any field is read. The held values are set before the boxes because showAmounts and
// layoutTask work from them.
void Tqvcost::loadRow(Table&)
{
    Context& c = ctx();
    f125readcost();
    quantity_ = c.c1cbudg;
    amount_ = c.c1mbudg;
    allow_ = c.c1allow;
    // The unit has no box on this screen; it is held here so that writeRow can put the same value
    // back.
    unit_ = c.c1unit;
    showAmounts();
    edtdesc->setText(c.costdesc);
    if (c.q1flag87 == kY) {
        edtppt->setText(c.c1ppt);
        edtpdesc->setText(pptName(c.c1ppt));
    } else {
        edtppt->clear();
        edtpdesc->clear();
    }
    cmbnosplit->setCurrentText(c.c1nosplit == kY ? kYes : kNo);
    cmbtask->setCurrentText(c.c1task == kY ? kYes : kNo);
    edtdept->setText(c.deptcode);
    // Cleared first so that the previous row's department name does not linger when departments
    // are off or the code is not found.
    edtdeptdesc->clear();
    if (c.p7flag2 == kY) {
        j73readdept();
        if (c.foundflag == kY) edtdeptdesc->setText(c.deptdesc);
    }
    // An allowance of 0 means none and shows as blank. The name is looked up without the limits
    // used for the grid, so a stored code that the grid does not offer can still show its
    // description.
    edtallow->setText(allow_ > 0 ? QString::number(allow_) : QString());
    edtadesc->setText(allow_ > 0 ? dm().ibquorin
                                        .scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"),
                                                {c.c2comp, allow_})
                                        .toString()
                                  : QString());
    // Called directly as well, because the boxes send no signal when a row has the same settings
    // as the one before it.
    layoutTask();
}

void Tqvcost::clearRow(bool forNewKey)
{
    // A new cost centre keeps the department, pay point and split setting on screen; its task
    // values, allowance and unit start empty.
    quantity_ = 0;
    amount_ = 0;
    allow_ = 0;
    unit_.clear();
    edtdesc->clear();
    showAmounts();
    edtallow->clear();
    edtadesc->clear();
    if (forNewKey) return;
    Context& c = ctx();
    // The full clear also empties the department code held in the context, in step with the box.
    c.deptcode.clear();
    for (QLineEdit* e : {edtdept, edtdeptdesc, edtppt, edtpdesc}) e->clear();
    cmbnosplit->setCurrentText(kNo);
    cmbtask->setCurrentText(kNo);
    layoutTask();
}

// A new cost centre begins with its task set to No, even though the split setting carries over
// from the row before. layoutTask is called explicitly since the box sends no signal if it already
// said No.
void Tqvcost::newKeyAccepted(const QString& key)
{
    ctx().m1cost = key;
    cmbtask->setCurrentText(kNo);
    layoutTask();
}

// A description made up of spaces counts as empty. Returning false reports the row as not fit to
// save, with the cursor put back in the description.
bool Tqvcost::checkRow()
{
    if (edtdesc->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a Cost Centre Name"));
        edtdesc->setFocus();
        return false;
    }
    return true;
}

void Tqvcost::writeRow(Table& t)
{
    Context& c = ctx();
    t.field("c1desc").setString(edtdesc->text().left(30));
    t.field("c1nosplit").setString(cmbnosplit->currentText() == kYes ? kY : kN);
    // When the company does not split costs, the task figures, unit and allowance are left out, so
    // whatever the record holds for them stays untouched. The rate is recalculated from the held
    // values and not read from its box.
    if (splitting()) {
        t.field("c1cbudg").setFloat(b10cents(quantity_));
        t.field("c1mbudg").setFloat(b09fourdec(amount_));
        t.field("c1ybudg").setFloat(costUnitRate(quantity_, amount_));
        t.field("c1unit").setString(unit_.left(7));
        t.field("c1allow").setInteger(allow_);
    }
    // Written even when the department boxes are hidden; loadRow filled the box from the record's
    // code, so an unseen department goes back unchanged.
    t.field("c1dept").setString(edtdept->text().left(6));
    t.field("c1task").setString(cmbtask->currentText() == kYes ? kY : kN);
    // Without pay points offered the stored pay point stays as it is.
    if (c.q1flag87 == kY) t.field("c1ppt").setString(edtppt->text().left(3));
}

QString Tqvcost::undeletable(const QString& key) const { return costCentreInUse(key); }

QStringList Tqvcost::gridColumns(Table& t) const { return {t.field("c1desc").asString()}; }

QWidget* Tqvcost::firstField() const { return edtdesc; }

// Shows one lookup in place of the cost centre grid. The cost centre grid returns when a row is
// picked in deptChosen, pptChosen or allowChosen.
void Tqvcost::showLookup(QTableWidget* grid)
{
    dbgcost->hide();
    for (QTableWidget* g : {dbgdept, dbgppt, dbgallow}) g->setVisible(g == grid);
}

// Entering any other box leaves the current grid where it is.
void Tqvcost::fieldEntered(QLineEdit* edit)
{
    if (edit == edtdept) showLookup(dbgdept);
    if (edit == edtppt) showLookup(dbgppt);
    if (edit == edtallow) showLookup(dbgallow);
}

// Takes a typed quantity or amount into the held values, with 2 decimals for the quantity and 4
// for the amount; other boxes are ignored.
void Tqvcost::fieldLeft(QLineEdit* edit)
{
    if (edit != edttqty && edit != edttamt) return;
    const int decimals = edit == edttqty ? 2 : 4;
    QString after;
    long double value = 0;
    QString good;
    c01formatamt(edit->text(), after, value, good, decimals);
    if (good == kY) {
        if (edit == edttqty) {
            // The comparison uses the rounded value, the form in which it is held, so retyping
            // 12.5 as 12.50 does not mark the record as changed.
            if (b10cents(value) != quantity_) ctx().changed = kY;
            quantity_ = b10cents(value);
        } else {
            if (b09fourdec(value) != amount_) ctx().changed = kY;
            amount_ = b09fourdec(value);
        }
    }
    // A text that is not an amount is refused: the amount kept is shown again.
    showAmounts();
}

// Copies the chosen code to the context as well as the box, brings back the cost centre grid and
// moves on to the Save button.
void Tqvcost::deptChosen(int row)
{
    if (row < 0 || row >= dbgdept->rowCount()) return;
    Context& c = ctx();
    c.deptcode = dbgdept->item(row, 0)->text();
    edtdept->setText(c.deptcode);
    edtdeptdesc->setText(dbgdept->item(row, 1)->text());
    dbgdept->hide();
    dbgcost->show();
    btnupdate->setFocus();
}

void Tqvcost::pptChosen(int row)
{
    if (row < 0 || row >= dbgppt->rowCount()) return;
    const QString ppt = dbgppt->item(row, 0)->text();
    // Compared before the box is overwritten; afterwards the two would be equal and a new choice
    // would go unmarked.
    if (ppt != edtppt->text()) ctx().changed = kY;
    edtppt->setText(ppt);
    edtpdesc->setText(dbgppt->item(row, 1)->text());
    dbgppt->hide();
    dbgcost->show();
}

// Keeps the code as a number in allow_, which is what writeRow stores; the box and description
// only display it. Picking the code already held does not mark the record as changed.
void Tqvcost::allowChosen(int row)
{
    if (row < 0 || row >= dbgallow->rowCount()) return;
    const int code = dbgallow->item(row, 0)->text().toInt();
    if (code != allow_) ctx().changed = kY;
    allow_ = code;
    edtallow->setText(QString::number(code));
    edtadesc->setText(dbgallow->item(row, 1)->text());
    dbgallow->hide();
    dbgcost->show();
}

} // namespace qv
