/*
 * Looks up allowance and deduction codes of the current company and lists both sets in grids. The
 * first show event fills the header boxes, the grids and the shared Context. From then on the
 * event filter drives the screen: entering the capture type or allowance box stores its text, and
 * leaving a code box looks the code up in its table. A click on a deduction row makes the same
 * lookup without typing. A found deduction reaches the boxes through the Context, not straight
 * from the table. Both code tables are closed when the dialog ends.
 */
#include "screens/repairs/qvfixmoneyscr.h"

#include "codes/allowcodes.h"
#include "codes/dedncodes.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Appends one row, with the first cell in column 0, so the caller must give the cells in the order
// of the grid's headings. The grid owns the new items and deletes them when its rows are cleared.
void addRow(QTableWidget* g, const QStringList& cells)
{
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < cells.size(); ++c) g->setItem(r, c, new QTableWidgetItem(cells.at(c).trimmed()));
}

} // namespace

Tqvfixmoney::Tqvfixmoney(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfixmoney"));
    setWindowTitle(QStringLiteral("Correct US$ Flags in YTD Transactions"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // A box and, where it has one, its caption in the next row.
    auto addBox = [&](const char* name, const QString& caption, bool readOnly) {
        QLineEdit* e = makeEdit(this, name, readOnly);
        if (!caption.isEmpty()) grid->addWidget(new QLabel(caption, this), row, 0);
        // The row number moves on only here, so a caption placed just before shares the row of its
        // box.
        grid->addWidget(e, row++, 1);
        return e;
    };
    edtcompany = addBox("edtcompany", QStringLiteral("Company"), true);
    edtcompanyname = addBox("edtcompanyname", QString(), true);
    edtyear = addBox("edtyear", QStringLiteral("Tax Year"), true);
    edtperiod = addBox("edtperiod", QStringLiteral("Pay Period"), true);
    edtpaydate = addBox("edtpaydate", QStringLiteral("Pay Date"), true);
    cmballded = makeCombo(this, "cmballded",
                          {QStringLiteral("Allowance"), QStringLiteral("Deduction"), QStringLiteral("Leave Journal"),
                           QStringLiteral("Short Time"), QStringLiteral("Days Worked")});
    grid->addWidget(new QLabel(QStringLiteral("Select Capture type"), this), row, 0);
    grid->addWidget(cmballded, row++, 1);
    // The label is placed without moving the row on, which puts edtallowcode beside it; edtdedn
    // and edtdesc follow in the two rows below.
    QLabel* lblcode = makeLabel(this, "lblcode", QStringLiteral("Code"));
    grid->addWidget(lblcode, row, 0);
    edtallowcode = addBox("edtallowcode", QString(), false);
    edtdedn = addBox("edtdedn", QString(), false);
    edtdesc = addBox("edtdesc", QString(), false);
    outer->addLayout(grid);

    auto* grids = new QHBoxLayout;
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Cd"), QStringLiteral("Description"), QStringLiteral("Clear"),
                                            QStringLiteral("Type"), QStringLiteral("Reg"), QStringLiteral("Rate")},
                        {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Cd"), QStringLiteral("Description"), QStringLiteral("Clear"),
                                          QStringLiteral("Type")},
                       {.oneRow = false, .rowHeads = true, .stretchLast = true});
    grids->addWidget(dbgallow);
    grids->addWidget(dbgdedn);
    outer->addLayout(grids);

    auto* buttons = new QHBoxLayout;
    // Tab follows the order they are made in; Save stands first in the row.
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"), {.hint = QStringLiteral("Update Record (F9)")});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    imgupdate = makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnexit);
    buttons->addWidget(imgupdate);
    buttons->addWidget(imgexit);
    outer->addLayout(buttons);

    // Save and its image have no action: nothing on this screen is written.
    connect(btnexit, &QPushButton::clicked, this, &QDialog::accept);
    connect(imgexit, &QToolButton::clicked, this, &QDialog::accept);
    // The column is dropped because the code is read from column 0, so a click on any cell of the
    // row picks that deduction.
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) { dbgdednCellClick(r); });
    // A focused child gets its keys before the dialog does, so Enter, Escape and the number check
    // have to be caught on the children themselves.
    for (QWidget* w : std::initializer_list<QWidget*>{cmballded, edtallowcode, edtdedn, edtdesc, dbgallow, dbgdedn, edtyear,
                                                      edtperiod, edtpaydate, edtcompany, edtcompanyname, btnexit, btnupdate})
        w->installEventFilter(this);
    // The drop-down list is a widget of its own and gets the keys while it is open, so it needs
    // the filter as well as the combo box.
    cmballded->view()->installEventFilter(this);
}

// A dialog can get further show events, for instance when its window is restored. The flag keeps
// those from running FormActivate again and overwriting what has been typed.
void Tqvfixmoney::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Accepting, rejecting and closing the window all come through here, so this one place closes the
// tables for each way out.
void Tqvfixmoney::done(int r)
{
    closeTables();
    QDialog::done(r);
}

void Tqvfixmoney::closeTables()
{
    dm().qvallowtbl.close();
    dm().qvdedntbl.close();
}

void Tqvfixmoney::paint(QWidget* w, bool editing)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, editing ? ctx().editcolour : ctx().backcolour);
    w->setPalette(p);
}

// Loads the screen in a fixed order: header, capture types, grids, then the first codes. The grids
// come before the first allowance is read because filling them moves the cursor of the same table.
void Tqvfixmoney::FormActivate()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cmballded, edtallowcode, edtdedn, edtdesc}) paint(w, false);
    a003startup();
    Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    // Replaces the five entries made in the constructor, leaving Allowance and Deduction as the
    // choices.
    cmballded->clear();
    cmballded->addItems({QStringLiteral("Allowance"), QStringLiteral("Deduction")});
    cmballded->setCurrentText(QStringLiteral("Allowance"));
    fillGrids();
    // The first allowance code is read as a screen that only shows it reads it (nothing written).
    e90filterallow();
    // fillGrids has walked this table to its end, so the cursor must go back to the first row
    // before e89allowvalues is called.
    Table& allow = dm().qvallowtbl;
    allow.first();
    // Holds 1 when the company has at least one allowance and 0 when it has none; it is not a
    // count of the rows.
    c.allowrowcount = allow.eof() ? 0 : 1;
    if (!allow.eof()) e89allowvalues();
    f96firstdedn();
    // Set after both first-row reads so that 1 is the value left standing, whatever those reads
    // put there. The click handlers offer these codes when a box is empty.
    c.dedncode = 1;
    c.allowcode = 1;
    c.entrytext.clear();
    c.changed = QStringLiteral("N");
}

void Tqvfixmoney::fillGrids()
{
    // addRow only appends, so old rows must go first or a second fill would list each code twice.
    dbgallow->setRowCount(0);
    dbgdedn->setRowCount(0);
    e90filterallow();
    Table& allow = dm().qvallowtbl;
    // Walks the shared table itself, leaving its cursor past the last row. Rates are shown with
    // two decimals, so 12.5 reads 12.50.
    for (allow.first(); !allow.eof(); allow.next())
        addRow(dbgallow, {QString::number(allow.field("a1allow").asInteger()), allow.field("a1desc").asString(),
                          allow.field("a1cdesc").asString(), allow.field("a1tdesc").asString(), allow.field("a1rdesc").asString(),
                          QString::number(allow.field("a1rate").asFloat(), 'f', 2)});
    // Deductions come from a separate query, so listing them does not move the cursor of
    // qvdedntbl.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc, d1cdesc, d1tdesc from qvdedn where d1comp = ? "
                                                    "order by d1dedn"),
                                     {ctx().c2comp});
    while (q.next())
        addRow(dbgdedn, {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
}

// Swaps the two capture types; a text other than Allowance becomes Allowance.
void Tqvfixmoney::cmballdedDblClick()
{
    cmballded->setCurrentText(cmballded->currentText() == QLatin1String("Allowance") ? QStringLiteral("Deduction")
                                                                                       : QStringLiteral("Allowance"));
}

// Empties the box for a new code. The focus event has already stored the text the box held, so a
// box entered empty is offered the current allowance code instead.
void Tqvfixmoney::edtallowcodeClick()
{
    edtallowcode->clear();
    if (ctx().entrytext.isEmpty()) edtallowcode->setText(QString::number(ctx().allowcode));
}

void Tqvfixmoney::edtdednClick()
{
    edtdedn->clear();
    if (ctx().entrytext.isEmpty()) edtdedn->setText(QString::number(ctx().dedncode));
}

// Acts only when the text differs from the one stored on entry. With 5 on entry and 12 on leaving,
// allowcode becomes 12 and the row is looked up; with 5 still there only the colour is reset.
void Tqvfixmoney::edtallowcodeExit()
{
    Context& c = ctx();
    const QString text = edtallowcode->text();
    if (text != c.entrytext) {
        if (text.trimmed().isEmpty()) {
            // Focus is still moving while this runs, so the return to the box is queued until the
            // change is complete. Leaving early also keeps the editing colour.
            QMetaObject::invokeMethod(edtallowcode, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
            return;
        }
        c.allowcode = text.trimmed().toInt();
        // The code is looked up under the allowance filter; a lookup writes nothing.
        c.foundflag = QStringLiteral("N");
        // Cleared before the lookup so that a code that is not found does not keep the description
        // of the one before.
        c.a1desc.clear();
        if (dm().qvallowtbl.ensureOpen().locate(QStringLiteral("a1comp;a1allow"), {c.c2comp, c.allowcode})) {
            c.foundflag = QStringLiteral("Y");
            e89allowvalues();
        }
    }
    paint(edtallowcode, false);
}

// Looks the deduction up each time the box is left, changed or not, and sends the focus back if it
// is empty.
void Tqvfixmoney::edtdednExit()
{
    const QString text = edtdedn->text();
    if (text.trimmed().isEmpty()) {
        QMetaObject::invokeMethod(edtdedn, qOverload<>(&QWidget::setFocus), Qt::QueuedConnection);
        return;
    }
    // Two characters, as the deduction codes of this screen are held: "131" is taken as "13".
    const QString selcode = a22rightjustify(text, 2);
    edtdedn->setText(selcode);
    Context& c = ctx();
    Table& t = dm().qvdedntbl.ensureOpen();
    // showDeduction reads the Context alone, so f63ldednfields must come between finding the row
    // and showing it.
    if (t.locate(QStringLiteral("d1comp;d1dedn"), {c.c2comp, selcode.trimmed().toInt()})) {
        f63ldednfields();
        showDeduction();
    }
    paint(edtdedn, false);
}

// Takes the same path as a typed code, but leaves the boxes as they were when the cell is empty or
// the code is no longer in the table.
void Tqvfixmoney::dbgdednCellClick(int row)
{
    const QTableWidgetItem* item = dbgdedn->item(row, 0);
    if (!item) return;
    Table& t = dm().qvdedntbl.ensureOpen();
    if (!t.locate(QStringLiteral("d1comp;d1dedn"), {ctx().c2comp, item->text().toInt()})) return;
    f63ldednfields();
    showDeduction();
}

void Tqvfixmoney::showDeduction()
{
    edtdesc->setText(ctx().d1desc.trimmed());
    edtdedn->setText(QString::number(ctx().dedncode));
}

// Sees the keys the focused child left unhandled. Enter is taken here because QDialog would
// otherwise press its default button.
void Tqvfixmoney::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: break;   // F9 is not handled: the screen saves nothing
    }
    QDialog::keyPressEvent(e);
}

// Returning true swallows the event; returning false lets the widget handle it as well, which
// focus changes and single clicks need in order to work normally.
bool Tqvfixmoney::eventFilter(QObject* watched, QEvent* e)
{
    QWidget* w = qobject_cast<QWidget*>(watched);
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool code = w == edtallowcode || w == edtdedn;
        const bool amount = w == dbgallow || w == dbgdedn;
        if (k->key() == Qt::Key_Escape) {
            if (code || amount)
                accept();
            else
                btnexit->click();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        // Code boxes are held to the Digits set and the grids to the Amount set; other widgets
        // take their keys unchecked.
        if ((code || amount) && refuseNumberKey(k, code ? NumericSet::Digits : NumericSet::Amount)) return true;
        return false;
    }
    case QEvent::FocusIn:
        // The text stored here is what edtallowcodeExit compares with, so it must be taken before
        // any typing or click changes the box.
        if (w == cmballded) {
            paint(cmballded, true);
            ctx().entrytext = cmballded->currentText();
        } else if (w == edtallowcode) {
            paint(edtallowcode, true);
            ctx().entrytext = edtallowcode->text();
        } else if (w == edtdedn || w == edtdesc) {
            paint(w, true);
        }
        return false;
    case QEvent::FocusOut:
        if (w == cmballded)
            paint(cmballded, false);
        else if (w == edtallowcode)
            edtallowcodeExit();
        else if (w == edtdedn)
            edtdednExit();
        return false;
    case QEvent::MouseButtonPress:
        if (w == edtallowcode)
            edtallowcodeClick();
        else if (w == edtdedn)
            edtdednClick();
        return false;
    case QEvent::MouseButtonDblClick:
        // Swallowed, because the combo box would otherwise treat the double click as another press
        // and open its list.
        if (w == cmballded) {
            cmballdedDblClick();
            return true;
        }
        return false;
    default: return false;
    }
}

} // namespace qv
