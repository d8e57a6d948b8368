/*
 * Maintains a company's pay points on top of RefScreen, which gets a key shape and overrides that
 * load, check, write and clear a row. On activation the bank and NEC grids are filled, the
 * context's switches decide which items are visible, and the current key is shown again. loadRow
 * copies a row into the widgets and into bank_, branch_, nec_, wcif_ and percent_; picks from the
 * side grids change those members, and writeRow stores from them. A write also resets the
 * company's pay-generated switch in the database, and afterShow brings the context into line once
 * that is committed.
 */
#include "screens/codes/qvpptscr.h"

#include "codes/refinuse.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QComboBox>
#include <QEvent>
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
// This key is reserved: openTables filters it out, and it is refused when typed, saved or deleted.
const QString kTotals = QStringLiteral("999");

QString pptYesNo(bool yes) { return yes ? kYes : kNo; }
// The boxes are editable, so any text other than "Yes" counts as "N".
QString letter(const QComboBox* box) { return box->currentText() == kYes ? kY : kN; }

// Replaces the grid's rows with the query's, taking the first columns of the select in order. The
// grid needs at least that many columns.
void pptFill(QTableWidget* grid, QSqlQuery q, int columns)
{
    grid->setRowCount(0);
    while (q.next()) {
        const int r = grid->rowCount();
        grid->insertRow(r);
        for (int i = 0; i < columns; ++i) {
            auto* item = new QTableWidgetItem(q.value(i).toString().trimmed());
            // The choose methods read keys back from the cell text, so the user must not be able
            // to edit it.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            grid->setItem(r, i, item);
        }
    }
}

} // namespace

// Keeps a percentage above 0 and up to 100, and turns all else into 100: 40 stays 40, while 0, -5
// and 150 become 100.
double pptUsdPercent(double typed) { return typed > 100 || typed <= 0 ? 100 : typed; }

// An empty letter takes the company's setting, and an unknown one reads as monthly: "" with a
// company setting of "F" gives "Fortnightly", "X" gives "Monthly".
QString pptPaidText(const QString& letter, const QString& companyPaid)
{
    const QString l = letter.trimmed().isEmpty() ? companyPaid.trimmed() : letter.trimmed();
    if (l == QLatin1String("W")) return QStringLiteral("Weekly");
    if (l == QLatin1String("F")) return QStringLiteral("Fortnightly");
    if (l == QLatin1String("T")) return QStringLiteral("Triweekly");
    return QStringLiteral("Monthly");
}

// Builds the widgets first, then the layout, then the key shape and the change tracking, because
// each later step is handed widgets made in an earlier one.
Tqvppt::Tqvppt(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvppt"));
    setWindowTitle(QStringLiteral("Pay Point Maintenance"));
    edtcompany = makeEdit(this, "edtcompany", {.readOnly = true, .focus = Qt::ClickFocus});
    edtcompanyname = makeEdit(this, "edtcompanyname", {.readOnly = true, .focus = Qt::ClickFocus});
    for (QLineEdit* e : {edtcompany, edtcompanyname}) e->setFocusPolicy(Qt::NoFocus);
    edtpaypoint = makeEdit(this, "edtpaypoint", {.maxLength = 3});
    edtppt = makeEdit(this, "edtppt", {.maxLength = 3});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 30});
    edtaddr1 = makeEdit(this, "edtaddr1", {.maxLength = 30});
    edtaddr2 = makeEdit(this, "edtaddr2", {.maxLength = 30});
    edtaddr3 = makeEdit(this, "edtaddr3", {.maxLength = 20});
    edttin = makeEdit(this, "edttin", {.maxLength = 10});
    edttin->setToolTip(QStringLiteral("Zimra need this Number for the FDS Disc and PAYE returns"));
    edtpayeno = makeEdit(this, "edtpayeno", {.maxLength = 10});
    edtpayeno->setToolTip(QStringLiteral("This Field is no longer required by Zimra"));
    edtnssa = makeEdit(this, "edtnssa", {.maxLength = 10});
    edtpcent = makeEdit(this, "edtpcent", false);
    // Bank, branch and NEC edits are read-only since their values come from the side grids; a
    // click on one opens the grid, through eventFilter.
    edtbank1 = makeEdit(this, "edtbank1", {.readOnly = true, .focus = Qt::ClickFocus});
    edtbname1 = makeEdit(this, "edtbname1", {.readOnly = true, .focus = Qt::ClickFocus});
    edtbranch1 = makeEdit(this, "edtbranch1", {.readOnly = true, .focus = Qt::ClickFocus});
    edtbrname1 = makeEdit(this, "edtbrname1", {.readOnly = true, .focus = Qt::ClickFocus});
    edtacnt1 = makeEdit(this, "edtacnt1", {.maxLength = 20});
    edtbank2 = makeEdit(this, "edtbank2", {.readOnly = true, .focus = Qt::ClickFocus});
    edtbname2 = makeEdit(this, "edtbname2", {.readOnly = true, .focus = Qt::ClickFocus});
    edtbranch2 = makeEdit(this, "edtbranch2", {.readOnly = true, .focus = Qt::ClickFocus});
    edtbrname2 = makeEdit(this, "edtbrname2", {.readOnly = true, .focus = Qt::ClickFocus});
    edtacnt2 = makeEdit(this, "edtacnt2", {.maxLength = 20});
    edtnec = makeEdit(this, "edtnec", {.readOnly = true, .focus = Qt::ClickFocus});
    edtndesc = makeEdit(this, "edtndesc", {.readOnly = true, .focus = Qt::ClickFocus});
    edtwcif = makeEdit(this, "edtwcif", {.readOnly = true, .focus = Qt::ClickFocus});
    cmbsalwag = makeCombo(this, "cmbsalwag", {QStringLiteral("Salary"), QStringLiteral("Rate")}, {.editable = true, .keepList = true});
    // A hidden item is still filled by loadRow and written by writeRow, so its setting is carried
    // through a save. Removing such a widget means changing both methods.
    cmbsalwag->hide();
    edtpayeno->hide();
    cmbautocill = makeCombo(this, "cmbautocill", {kNo, kYes}, {.editable = true, .keepList = true});
    cmbautocill->setToolTip(QStringLiteral("Clear Negative Pay in Pay Generation"));
    cmbnetovertime = makeCombo(this, "cmbnetovertime", {kNo, kYes}, {.editable = true, .keepList = true});
    cmbselectnst = makeCombo(this, "cmbselectnst", {kNo, kYes}, {.editable = true, .keepList = true});
    cmbselectnst->setToolTip(QStringLiteral("Pay Salaries with US$"));
    cmbnostra = makeCombo(this, "cmbnostra", {kNo, kYes}, {.editable = true, .keepList = true});
    cmbnostra->hide();
    cmbpaidhere = makeCombo(this, "cmbpaidhere", {QStringLiteral("Weekly"), QStringLiteral("Fortnightly"), QStringLiteral("Monthly"),
                                        QStringLiteral("Triweekly")}, {.editable = true, .keepList = true});
    dbgppt = makeGrid(this, "dbgppt", {QStringLiteral("Pay Point"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgbank = makeGrid(this, "dbgbank", {QStringLiteral("Bank1"), QStringLiteral("Name")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgbranch = makeGrid(this, "dbgbranch", {QStringLiteral("Bank"), QStringLiteral("Branch"), QStringLiteral("Name")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    dbgnec = makeGrid(this, "dbgnec", {QStringLiteral("NEC"), QStringLiteral("Name")}, {.pickRows = false, .oneRow = false, .rowHeads = true});
    // The side grids share the column with the pay point list and appear only when a bank, branch
    // or NEC item is clicked.
    for (QTableWidget* g : {dbgbank, dbgbranch, dbgnec}) g->hide();
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take On New Pay Point"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Press F6 to Delete"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btndelete->hide();
    btnexit->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    auto* grids = new QVBoxLayout;
    for (QTableWidget* g : {dbgppt, dbgbank, dbgbranch, dbgnec}) grids->addWidget(g, 1);
    body->addLayout(grids, 1);
    CaptionedGrid form(this);
    form.add(QStringLiteral("Pay Point"), keyPair(this, edtpaypoint, edtppt));
    form.add(QStringLiteral("Pay Point Name"), edtdesc);
    form.add(QStringLiteral("Address 1"), edtaddr1);
    form.add(QStringLiteral("Address 2"), edtaddr2);
    form.add(QStringLiteral("Address 3"), edtaddr3);
    form.add(QStringLiteral("Zimra Tin Number"), edttin);
    form.add(QStringLiteral("Zimra PAYE No"), edtpayeno)->hide();
    // The captions are kept so that layoutItems can hide each one together with its field.
    lblnssa = form.add(QStringLiteral("NSSA Number"), edtnssa);
    form.add(QStringLiteral("Use Rate or Salary for Basic"), cmbsalwag)->hide();
    lblautocill = form.add(QStringLiteral("Automatic CILL Generation"), cmbautocill);
    lblnetovertime = form.add(QStringLiteral("Use Net Pay for Overtime and CILL"), cmbnetovertime);
    lblselectnst = form.add(QStringLiteral("Allow US$ Payments"), cmbselectnst);
    form.add(QStringLiteral("US$ Account"), cmbnostra)->hide();
    lblpcent = form.add(QStringLiteral("%age US$ Salary"), edtpcent);
    lblpaidhere = form.add(QStringLiteral("When Paid"), cmbpaidhere);
    lblbank1 = form.add(QStringLiteral("Bank Number"), edtbank1, edtbname1);
    lblbranch1 = form.add(QStringLiteral("Branch Number"), edtbranch1, edtbrname1);
    lblacnt1 = form.add(QStringLiteral("Account Number"), edtacnt1);
    lblbank2 = form.add(QStringLiteral("US$ Bank Number"), edtbank2, edtbname2);
    lblbranch2 = form.add(QStringLiteral("US$ Branch Number"), edtbranch2, edtbrname2);
    lblacnt2 = form.add(QStringLiteral("US$ Account Number"), edtacnt2);
    lblnec = form.add(QStringLiteral("NEC"), edtnec, edtndesc);
    lblwcif = form.add(QStringLiteral("WCIF %age"), edtwcif);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvppttbl;
    s.keyFields = QStringLiteral("p1comp;p1ppt");
    s.justify = KeyJustify::RightJustify;
    s.keyWidth = 3;
    s.abandonsEntry = [](const QString& key) { return key == kTotals; };
    // The typed text is justified to the key width first, so the comparison is made on the form
    // the key has in the table.
    s.refusedKey = [](const QString& typed) {
        return justifiedKey(typed, 3, KeyJustify::RightJustify) == kTotals ? QStringLiteral("Cannot use Pay Point 999")
                                                                             : QString();
    };
    s.missingText = [](const QString& typed) { return QStringLiteral("Invalid Pay Point ") + typed; };
    // The description is read from the edit when the question is asked, so it names the row then
    // on the screen. The key's padding is trimmed for display.
    s.deleteQuestion = [this](const QString& key) {
        return QStringLiteral("Confirm you would like to Delete  Pay Point ") + key.trimmed() + QLatin1Char(' ')
               + edtdesc->text();
    };
    // The shape's functions are complete before this call, and the key edits, list and exit button
    // it is given already exist.
    setShape(s, edtpaypoint, edtppt, dbgppt, btnexit);

    trackEdit(edtdesc);
    for (QLineEdit* e : {edtaddr1, edtaddr2, edtaddr3, edttin, edtpayeno, edtnssa}) trackEdit(e, Tracking::Colour);
    for (QLineEdit* e : {edtacnt1, edtacnt2, edtpcent}) trackEdit(e);
    numericEdit(edtpcent, NumericSet::Amount);
    for (QComboBox* b : {cmbautocill, cmbnetovertime, cmbselectnst, cmbnostra}) trackYesNo(b);
    trackYesNo(cmbpaidhere, QStringLiteral("Monthly"));
    // These edits cannot be typed in, but their mouse presses must reach eventFilter to open the
    // side grids.
    for (QLineEdit* e : {edtbank1, edtbname1, edtbranch1, edtbrname1, edtbank2, edtbname2, edtbranch2, edtbrname2, edtnec,
                         edtndesc, edtwcif})
        e->installEventFilter(this);

    connect(dbgbank, &QTableWidget::cellClicked, this, [this](int r, int) { bankChosen(r); });
    connect(dbgbranch, &QTableWidget::cellClicked, this, [this](int r, int) { branchChosen(r); });
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int r, int) { necChosen(r); });
    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

// Limits the shared table to the current company and leaves out the reserved key. It reopens the
// table only if it is closed or its filter is not this one, for instance after a change of
// company.
void Tqvppt::openTables()
{
    Table& t = dm().qvppttbl;
    const QString filter = QStringLiteral("p1comp = ") + quoted(ctx().c2comp) + QStringLiteral(" and p1ppt <> ") + quoted(kTotals);
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
}

void Tqvppt::onActivate()
{
    Context& c = ctx();
    Database& db = dm().ibquorin;
    // Banks belong to a company, while the NEC list is the same for all. Branches are not filled
    // here because they depend on the bank chosen; chooseFor reads them.
    pptFill(dbgbank, db.exec(QStringLiteral("select b3bank, b3name from qvbnk where b3comp = ? order by b3bank"), {c.c2comp}), 2);
    pptFill(dbgnec, db.exec(QStringLiteral("select n2nec, n2name from qvnec order by n2nec")), 2);
    layoutItems();
    // The first pay point again, now that the items are laid out by the switches.
    showKey(shownKey());
}

// Shows or hides each item with its caption by the context's switches. It changes only visibility
// and three captions: hidden edits keep their values, and writeRow applies its own tests.
void Tqvppt::layoutItems()
{
    const Context& c = ctx();
    const bool banks = c.p7flag60 == kY;
    // The US$ account needs the bank switch as well, so it cannot appear without the first
    // account.
    const bool usd = banks && c.p7flag122 != kN;
    for (QWidget* w : std::initializer_list<QWidget*>{lblbank1, edtbank1, edtbname1, lblbranch1, edtbranch1, edtbrname1,
                                                     lblacnt1, edtacnt1})
        w->setVisible(banks);
    for (QWidget* w : std::initializer_list<QWidget*>{lblbank2, edtbank2, edtbname2, lblbranch2, edtbranch2, edtbrname2,
                                                     lblacnt2, edtacnt2})
        w->setVisible(usd);
    // With these two settings the US$ account is shown too if banks are on, so the first account's
    // captions name their currency to tell the two apart.
    if (c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")) {
        lblbank1->setText(QStringLiteral("ZWL Bank Number"));
        lblbranch1->setText(QStringLiteral("ZWL Branch Number"));
        lblacnt1->setText(QStringLiteral("ZWL Account Number"));
    }
    // loadRow and writeRow test the same switch, so these items are looked up and stored just when
    // they are visible.
    const bool nec = c.p7flag118 == kY;
    for (QWidget* w : std::initializer_list<QWidget*>{lblnec, edtnec, edtndesc, lblwcif, edtwcif}) w->setVisible(nec);
    lblnssa->setVisible(c.p7flag84 == kY);
    edtnssa->setVisible(c.p7flag84 == kY);
    const bool cill = c.p7flag82 == QLatin1String("P") || c.p7flag82 == kY;
    lblautocill->setVisible(cill);
    cmbautocill->setVisible(cill);
    const bool pcent = c.p7flag122 == QLatin1String("E") && c.q1flag57 == kY;
    lblpcent->setVisible(pcent);
    edtpcent->setVisible(pcent);
    // This needs q1flag57 to differ from "Y" while the percentage above needs it to be "Y", so the
    // two items never show together.
    const bool select = c.p7flag122 != kN && c.p7flag122 != QLatin1String("A") && c.q1flag1 != kN && c.q1flag57 != kY;
    lblselectnst->setVisible(select);
    cmbselectnst->setVisible(select);
    lblnetovertime->setVisible(c.q1flag36 == QLatin1String("P"));
    cmbnetovertime->setVisible(c.q1flag36 == QLatin1String("P"));
    lblpaidhere->setVisible(c.q1flag80 == kY);
    cmbpaidhere->setVisible(c.q1flag80 == kY);
}

// Redraws one account's numbers and names from bank_ and branch_. The account is 1 or 2 and
// indexes the arrays directly. Run it after any change to either array, as the edits do not follow
// by themselves.
void Tqvppt::showBankNames(int account)
{
    QLineEdit* bank = account == 1 ? edtbank1 : edtbank2;
    QLineEdit* bname = account == 1 ? edtbname1 : edtbname2;
    QLineEdit* branch = account == 1 ? edtbranch1 : edtbranch2;
    QLineEdit* brname = account == 1 ? edtbrname1 : edtbrname2;
    Database& db = dm().ibquorin;
    const QString comp = ctx().c2comp;
    // Number 0 stands for no bank or no branch and is shown as an empty edit.
    bank->setText(bank_[account] > 0 ? QString::number(bank_[account]) : QString());
    branch->setText(branch_[account] > 0 ? QString::number(branch_[account]) : QString());
    bname->setText(db.scalar(QStringLiteral("select b3name from qvbnk where b3comp = ? and b3bank = ?"), {comp, bank_[account]})
                       .toString()
                       .trimmed());
    // A branch number is looked up together with its bank, since it identifies a branch only
    // within that bank.
    brname->setText(db.scalar(QStringLiteral("select b1name from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                              {comp, bank_[account], branch_[account]})
                        .toString()
                        .trimmed());
}

// Fills the widgets and the members behind the read-only items from the table's current row, with
// company values standing in for some empty fields. The members must be set before the show calls
// that draw them.
void Tqvppt::loadRow(Table& t)
{
    Context& c = ctx();
    c.m1ppt = t.field("p1ppt").asString();
    edtdesc->setText(t.field("p1desc").asString());
    edtaddr1->setText(t.field("p1addr1").asString());
    edtaddr2->setText(t.field("p1addr2").asString());
    edtaddr3->setText(t.field("p1addr3").asString());
    // The cut to 10 characters matches the edit's maximum length and the cut made in writeRow.
    edttin->setText(t.field("p1tinnumber").asString().left(10));
    edtpayeno->setText(t.field("p1payeno").asString().left(10));
    edtnssa->setText(t.field("p1nssano").asString().left(10));
    cmbsalwag->setCurrentText(t.field("p1salwag").asString().trimmed() == QLatin1String("S") ? QStringLiteral("Salary")
                                                                                           : QStringLiteral("Rate"));
    cmbautocill->setCurrentText(pptYesNo(t.field("p1autocill").asString().trimmed() == kY));
    cmbnetovertime->setCurrentText(pptYesNo(t.field("p1netovertime").asString().trimmed() == kY));
    const QString select = t.field("p1selectnst").asString().trimmed();
    // An empty field takes its default from the company: "Yes" if p7flag122 is "A", otherwise
    // "No". A stored letter decides for itself.
    cmbselectnst->setCurrentText(pptYesNo(select.isEmpty() ? c.p7flag122 == QLatin1String("A") : select == kY));
    const QString nostra = t.field("p1nostra").asString().trimmed();
    // Here any letter except "N" counts as "Yes", unlike the boxes above, which need a "Y".
    cmbnostra->setCurrentText(pptYesNo(!nostra.isEmpty() && nostra != kN));
    percent_ = t.field("p1pcentsalary").isNull() ? 0 : t.field("p1pcentsalary").asFloat();
    // A null or zero percentage means the full salary, in line with pptUsdPercent.
    if (percent_ == 0) percent_ = 100;
    edtpcent->setText(formatFloat(percent_, QStringLiteral("##0.00")));
    cmbpaidhere->setCurrentText(pptPaidText(t.field("p1paidhere").asString(), c.c2paid));
    // Null becomes 0, which the rest of the class takes as no bank chosen.
    bank_[1] = t.field("p1bank").isNull() ? 0 : int(t.field("p1bank").asInteger());
    branch_[1] = t.field("p1branch").isNull() ? 0 : int(t.field("p1branch").asInteger());
    edtacnt1->setText(t.field("p1bankacnt").asString().left(20));
    bank_[2] = t.field("p1usdbank").isNull() ? 0 : int(t.field("p1usdbank").asInteger());
    branch_[2] = t.field("p1usdbranch").isNull() ? 0 : int(t.field("p1usdbranch").asInteger());
    edtacnt2->setText(t.field("p1usdbankacnt").asString().left(20));
    // One missing number is enough to replace all three values: bank 5 with branch 0 takes the
    // company's bank, branch and account together, so they stay consistent. The values land in
    // bank_ and branch_, so the next save stores them in the pay point's own row.
    if (c.p7flag60 == kY && (bank_[1] == 0 || branch_[1] == 0)) {
        // No bank of its own: the company's paying bank, branch and account.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select b4bank, b4branch, b4acnt from qvcobank where b4comp = ?"),
                                         {c.c2comp});
        if (q.next()) {
            bank_[1] = q.value(0).toInt();
            branch_[1] = q.value(1).toInt();
            edtacnt1->setText(q.value(2).toString().trimmed().left(20));
        }
    }
    showBankNames(1);
    showBankNames(2);
    nec_ = t.field("p1nec").asString().trimmed();
    wcif_ = t.field("p1wcif").isNull() ? 0 : t.field("p1wcif").asFloat();
    if (c.p7flag118 == kY) {
        // An empty NEC takes the company's code, which a later save then stores in the row.
        if (nec_.isEmpty()) nec_ = c.c2nec.trimmed();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select n2name, n2wcif from qvnec where n2nec = ?"), {nec_});
        edtndesc->clear();
        if (q.next()) {
            edtndesc->setText(q.value(0).toString().trimmed());
            // The NEC table's current percentage wins over the one stored in the row. The row's
            // own value remains only if the code is not found there.
            wcif_ = q.value(1).toDouble();
        }
    }
    edtnec->setText(nec_);
    edtwcif->setText(formatFloat(wcif_, QStringLiteral("##0.00")));
}

// Empties the screen in two degrees. For a new key it clears the names, the address, the numbers
// and the first account, and leaves the US$ account, NEC, percentage and switches as the last row
// had them. Without a pay point it goes on to reset those too.
void Tqvppt::clearRow(bool forNewKey)
{
    for (QLineEdit* e : {edtdesc, edtaddr1, edtaddr2, edtaddr3, edttin, edtpayeno, edtnssa, edtacnt1})
        e->clear();
    bank_[1] = branch_[1] = 0;
    // Zeroing the arrays does not touch the edits; this call empties the numbers on the screen.
    showBankNames(1);
    if (forNewKey) return;
    // No pay point: every item empty, the switches at their defaults.
    bank_[2] = branch_[2] = 0;
    showBankNames(2);
    edtacnt2->clear();
    nec_.clear();
    wcif_ = 0;
    percent_ = 100;
    edtnec->clear();
    edtndesc->clear();
    edtwcif->clear();
    edtpcent->clear();
    for (QComboBox* b : {cmbautocill, cmbnetovertime, cmbselectnst, cmbnostra}) b->setCurrentText(kNo);
}

bool Tqvppt::checkRow()
{
    // Clears the mark before each attempt, so that one left by an earlier write cannot make
    // afterShow act for this save.
    payMarked_ = false;
    if (shownKey().trimmed().isEmpty() || shownKey() == kTotals) {
        dialogs().message(QStringLiteral("Please enter a valid Pay Point and Description"));
        return false;
    }
    return true;
}

// Only the percentage needs work on leaving. "40" gives 40.00 and "150" gives 100.00, while "abc"
// brings a message and the former value. percent_ is what writeRow stores, so the edit's text
// alone has no effect on the row.
void Tqvppt::fieldLeft(QLineEdit* edit)
{
    if (edit != edtpcent) return;
    // The text is copied first because remove() changes the string it is called on.
    const auto typed = textToFloat(QString(edtpcent->text()).remove(QLatin1Char(',')));
    if (!typed) {
        // Not a number: the percentage kept is shown again.
        dialogs().message(QStringLiteral("Non Numeric Field"));
    } else {
        percent_ = pptUsdPercent(double(*typed));
    }
    edtpcent->setText(formatFloat(percent_, QStringLiteral("##0.00")));
}

// Moves the screen's values into the table's fields and marks the pay as not generated. Text is
// cut to the same lengths as the edits allow, and picked values come from the members, not from
// the edits.
void Tqvppt::writeRow(Table& t)
{
    Context& c = ctx();
    // Each slash becomes a space, so "Head/Office" is stored as "Head Office". The swap is one for
    // one and keeps the length within 30.
    t.field("p1desc").setString(edtdesc->text().left(30).replace(QLatin1Char('/'), QLatin1Char(' ')));
    t.field("p1salwag").setString(cmbsalwag->currentText() == QLatin1String("Salary") ? QStringLiteral("S")
                                                                                       : QStringLiteral("R"));
    t.field("p1addr1").setString(edtaddr1->text().left(30));
    t.field("p1addr2").setString(edtaddr2->text().left(30));
    t.field("p1addr3").setString(edtaddr3->text().left(20));
    t.field("p1tinnumber").setString(edttin->text().left(10));
    t.field("p1payeno").setString(edtpayeno->text().left(10));
    t.field("p1nssano").setString(edtnssa->text().left(10));
    t.field("p1autocill").setString(letter(cmbautocill));
    t.field("p1netovertime").setString(letter(cmbnetovertime));
    // Without a bank, or with the switch off, the three fields are left alone and the row keeps
    // what it had; the account number is written only along with a bank.
    if (c.p7flag60 == kY && bank_[1] > 0) {
        t.field("p1bank").setInteger(bank_[1]);
        t.field("p1branch").setInteger(branch_[1]);
        t.field("p1bankacnt").setString(edtacnt1->text().left(20));
    }
    // This is the same test by which layoutItems shows the US$ account, plus a chosen bank.
    if (c.p7flag60 == kY && c.p7flag122 != kN && bank_[2] > 0) {
        t.field("p1usdbank").setInteger(bank_[2]);
        t.field("p1usdbranch").setInteger(branch_[2]);
        t.field("p1usdbankacnt").setString(edtacnt2->text().left(20));
    }
    if (c.p7flag118 == kY) {
        t.field("p1nec").setString(nec_.left(3));
        t.field("p1wcif").setFloat(wcif_);
    }
    t.field("p1selectnst").setString(letter(cmbselectnst));
    t.field("p1pcentsalary").setFloat(pptUsdPercent(percent_));
    t.field("p1nostra").setString(letter(cmbnostra));
    // The four texts begin with different letters, W, F, M and T, which pptPaidText turns back
    // into the same texts.
    t.field("p1paidhere").setString(cmbpaidhere->currentText().left(1));
    // The period's pay must be generated again: marked in the same transaction as the row.
    dm().ibquorin.exec(QStringLiteral("update qvparam set p7flag87 = ? where p7comp = ?"), {kN, c.c2comp});
    // Tells afterShow that this write touched the switch; the context itself is not changed yet,
    // as the write may still be rolled back.
    payMarked_ = true;
}

void Tqvppt::afterShow()
{
    // The context follows the pay-generated switch only once the save that wrote it is committed.
    if (!payMarked_) return;
    // The mark is used up here, so showing further rows does not query the switch again.
    payMarked_ = false;
    Context& c = ctx();
    // The stored value is read back instead of being assumed. If the write was rolled back, the
    // query returns the earlier value and the context is changed only if that is "N" as well.
    const QString stored =
        dm().ibquorin.scalar(QStringLiteral("select p7flag87 from qvparam where p7comp = ?"), {c.c2comp}).toString().trimmed();
    if (stored == kN) {
        c.p7flag87 = kN;
        // Both context fields change together, so code that reads either one sees that the pay has
        // to be generated again.
        c.salgenread = kN;
    }
}

// The reserved key is refused outright, before any search for uses; for other keys the text from
// payPointInUse is the answer.
QString Tqvppt::undeletable(const QString& key) const
{
    if (key == kTotals) return QStringLiteral("Cannot Delete Pay Point 999");
    return payPointInUse(key);
}

// Gives only the description for the two-column list; the pay point itself is not part of the
// result.
QStringList Tqvppt::gridColumns(Table& t) const { return {t.field("p1desc").asString()}; }

QWidget* Tqvppt::firstField() const { return edtdesc; }

// Undoes what chooseFor and the NEC click do to the grids, so that just the pay point list is
// left.
void Tqvppt::backToList()
{
    for (QTableWidget* g : {dbgbank, dbgbranch, dbgnec}) g->hide();
    dbgppt->show();
}

// Opens the bank and branch grids for one account and puts the focus on the grid asked for. The
// branch grid is filled anew each time because it lists only the branches of that account's
// present bank.
void Tqvppt::chooseFor(int account, bool branch)
{
    // The grids serve both accounts, so bankChosen and branchChosen learn from account_ which one
    // a click is for.
    account_ = account;
    dbgppt->hide();
    dbgnec->hide();
    dbgbank->show();
    dbgbranch->show();
    pptFill(dbgbranch,
            dm().ibquorin.exec(QStringLiteral("select b1bank, b1branch, b1name from qvbranch where b1comp = ? and b1bank = ? "
                                              "order by b1branch"),
                               {ctx().c2comp, bank_[account]}),
            3);
    (branch ? dbgbranch : dbgbank)->setFocus();
}

// Takes a bank for the current account, settles its branch and moves on to the branch grid.
// Picking the bank already set changes nothing and does not mark the row as changed.
void Tqvppt::bankChosen(int row)
{
    if (row < 0 || row >= dbgbank->rowCount()) return;
    const int bank = dbgbank->item(row, 0)->text().toInt();
    if (bank != bank_[account_]) {
        bank_[account_] = bank;
        // The bank's first branch, unless the branch shown belongs to it.
        const QVariant first = dm().ibquorin.scalar(
            QStringLiteral("select min(b1branch) from qvbranch where b1comp = ? and b1bank = ?"), {ctx().c2comp, bank});
        const bool kept = dm().ibquorin
                              .scalar(QStringLiteral("select count(*) from qvbranch where b1comp = ? and b1bank = ? and b1branch = ?"),
                                      {ctx().c2comp, bank, branch_[account_]})
                              .toInt()
                          > 0;
        // Say the new bank has branches 12 and 30: a present branch 30 stays, while 7 is replaced
        // by 12. A bank without branches gives a null minimum, which becomes 0, meaning no branch.
        if (!kept) branch_[account_] = first.toInt();
        ctx().changed = kY;
    }
    showBankNames(account_);
    // Fills the branch grid again, now for the new bank, and gives it the focus for the next pick.
    chooseFor(account_, true);
}

// Takes the branch from the second column, as the first holds the bank. The grids stay open, so
// another bank or branch can be picked straight away.
void Tqvppt::branchChosen(int row)
{
    if (row < 0 || row >= dbgbranch->rowCount()) return;
    const int branch = dbgbranch->item(row, 1)->text().toInt();
    // The comparison must come before the assignment, or the change would go unnoticed.
    if (branch != branch_[account_]) ctx().changed = kY;
    branch_[account_] = branch;
    showBankNames(account_);
}

void Tqvppt::necChosen(int row)
{
    if (row < 0 || row >= dbgnec->rowCount()) return;
    const QString nec = dbgnec->item(row, 0)->text();
    // Both sides are trimmed, by pptFill and by loadRow, so padding in the database does not count
    // as a change.
    if (nec != nec_) ctx().changed = kY;
    nec_ = nec;
    edtnec->setText(nec);
    edtndesc->setText(dbgnec->item(row, 1)->text());
    // The grid holds only code and name, so the percentage is fetched here. It goes into wcif_,
    // from which writeRow stores it.
    wcif_ = dm().ibquorin.scalar(QStringLiteral("select n2wcif from qvnec where n2nec = ?"), {nec})
                .toDouble();
    edtwcif->setText(formatFloat(wcif_, QStringLiteral("##0.00")));
    // One pick completes the NEC, so the list returns at once, unlike after a bank or a branch.
    backToList();
}

// Turns a press on a read-only item into the matching side grid: number and name open the same
// one. The account number edits are absent because they are typed in. The event always goes on to
// RefScreen, which has its own handling.
bool Tqvppt::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtbank1 || watched == edtbname1) chooseFor(1, false);
        if (watched == edtbranch1 || watched == edtbrname1) chooseFor(1, true);
        if (watched == edtbank2 || watched == edtbname2) chooseFor(2, false);
        if (watched == edtbranch2 || watched == edtbrname2) chooseFor(2, true);
        if (watched == edtnec || watched == edtndesc || watched == edtwcif) {
            // The NEC grid was filled on activation and depends on no account, so it only has to
            // be swapped in for the others.
            dbgppt->hide();
            dbgbank->hide();
            dbgbranch->hide();
            dbgnec->show();
        }
    }
    return RefScreen::eventFilter(watched, e);
}

} // namespace qv
