/*
 * Maintains the branches of one bank at a time: the upper grid picks the bank, the lower grid and
 * the form show its branches. bank_ is the centre of it, because it is half of parentKey, decides
 * the bank table's current row and, through setBank, the sort-code length in sortLength_. The
 * branch table follows the bank table's position, so code that moves through the banks has to
 * return to bank_ afterwards. A bank change runs in a fixed order: ask to save, set the bank,
 * refill its grid, then show the branches. Sort codes are normalised on leaving the box and again
 * before a save.
 */
#include "screens/codes/qvbranchscr.h"

#include "common/context.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/widgetfields.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

int bankSortLength(const QString& stored, int bank)
{
    // toInt gives 0 for a blank or non-numeric text, so those fall to the default along with zero:
    // 5 for bank 3, otherwise 7. A stored "5" gives 5 whatever the bank.
    const int n = stored.trimmed().toInt();
    if (n > 0) return n;
    return bank == 3 ? 5 : 7;
}

QString normalisedSortCode(const QString& typed, int length, bool* tooLong)
{
    QString s = typed;
    s.remove(QLatin1Char(' '));
    // Measured after the blanks are removed, so "12 34 567" has seven digits and fits a length of
    // 7.
    const bool longer = s.size() > length;
    if (tooLong) *tooLong = longer;
    // An empty code stays empty instead of turning into zeros, which lets checkRow still see that
    // it is missing. A code that is too long comes back without blanks but uncut. Otherwise zeros
    // fill the left: "1234" at length 7 becomes "0001234".
    if (s.isEmpty() || longer) return s;
    return s.rightJustified(length, QLatin1Char('0'));
}

QString sortCodeTooLongText(int length)
{
    return QStringLiteral("The Sort Code of this bank has only ") + QString::number(length) + QStringLiteral(" digits");
}

Tqvbranch::Tqvbranch(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvbranch"));
    setWindowTitle(QStringLiteral("Bank Branch Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtbank = makeEdit(this, "edtbank", {.readOnly = true, .focus = Qt::NoFocus});
    edtbankdesc = makeEdit(this, "edtbankdesc", {.readOnly = true, .focus = Qt::NoFocus});
    edtbankno = makeEdit(this, "edtbankno", {.readOnly = true, .focus = Qt::NoFocus});
    edtbrnch = makeEdit(this, "edtbrnch", {.maxLength = 2});
    edtbranch = makeEdit(this, "edtbranch", {.maxLength = 2});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 35});
    edtsortcode = makeEdit(this, "edtsortcode", {.maxLength = 16});
    edtsendid = makeEdit(this, "edtsendid", {.maxLength = 10});
    edtacnt = makeEdit(this, "edtacnt", {.maxLength = 16});
    edtbranchno = makeEdit(this, "edtbranchno", {.maxLength = 3});
    dbgbank = makeGrid(this, "dbgbank", {QStringLiteral("Bank"), QStringLiteral("Bank Name")});
    dbgbranch = makeGrid(this, "dbgbranch", {QStringLiteral("Branch"), QStringLiteral("Branch Name")});
    dbgbranch->setMinimumHeight(240);
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take on New Branch"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    auto* grids = new QVBoxLayout;
    grids->addWidget(dbgbank, 1);
    grids->addWidget(dbgbranch, 2);
    body->addLayout(grids, 1);
    CaptionedGrid form(this);
    form.add(QStringLiteral("Bank  Number"), edtbank, edtbankdesc);
    form.add(QStringLiteral("Bank Number"), edtbankno);
    form.add(QStringLiteral("Branch Number"), edtbrnch, edtbranch);
    form.add(QStringLiteral("Description"), edtdesc);
    form.add(QStringLiteral("Branch Sort Code"), edtsortcode);
    form.add(QStringLiteral("Company Sender ID "), edtsendid);
    form.add(QStringLiteral("Company Acnt Number"), edtacnt);
    form.add(QStringLiteral("Branch Number"), edtbranchno);
    form.layout()->setRowStretch(form.rows(), 1);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btnexit}));

    RefShape s;
    s.table = &dm().qvbranchtbl;
    // A three-part key: parentKey supplies company and bank, and the typed branch number completes
    // it.
    s.keyFields = QStringLiteral("b1comp;b1bank;b1branch");
    s.justify = KeyJustify::Number;
    s.keyWidth = 2;
    s.minNumber = 1;
    s.maxNumber = 80;
    s.outOfRangeText = QStringLiteral("Choose Branch Number < 81");
    s.duplicateText = [](const QString& typed) {
        return QStringLiteral("Branch Number ") + typed + QStringLiteral(" already exists");
    };
    s.missingText = [](const QString& typed) {
        return QStringLiteral("Branch Number ") + typed.trimmed() + QStringLiteral(" does not exist");
    };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting Branch ") + key; };
    s.postErrorText = [](const QString&) { return QStringLiteral("Bank Branch Table Posting Error "); };
    s.okCancel = true;
    setShape(s, edtbrnch, edtbranch, dbgbranch, btnexit);

    trackEdit(edtdesc);
    trackEdit(edtsendid);
    trackEdit(edtacnt);
    trackEdit(edtsortcode, Tracking::Colour);   // marked after its normalising (fieldLeft)
    trackEdit(edtbranchno, Tracking::Colour);   // the branch's own number is not tracked

    connect(dbgbank, &QTableWidget::cellClicked, this, [this](int r, int) {
        // The number is read from the item's data, where fillBanks put it as an integer, so the
        // shown text needn't be parsed.
        if (QTableWidgetItem* item = dbgbank->item(r, 0)) chooseBank(item->data(Qt::UserRole).toInt());
    });
    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
}

QVariantList Tqvbranch::parentKey() const { return {ctx().c2comp, bank_}; }

void Tqvbranch::openTables()
{
    Table& b = dm().qvbnktbl;
    const QString filter = QStringLiteral("b3comp = ") + quoted(ctx().c2comp);
    // Reopens only when the table is closed or filtered differently. An open table with the right
    // filter keeps its current row, which makes this cheap and harmless to call from several
    // methods.
    if (!b.isActive() || b.filter() != filter || !b.filtered()) {
        b.close();
        b.setFilter(filter);
        b.setFiltered(true);
        b.open();
    }
    // The branch table follows the bank table's current row.
    if (bank_ > 0 && (b.isEmpty() || b.field("b3bank").asInteger() != bank_))
        b.locate(QStringLiteral("b3comp;b3bank"), {ctx().c2comp, bank_});
    RefScreen::openTables();
}

void Tqvbranch::closeTables()
{
    // The branch side closes first, while the bank table it follows is still open. The filter is
    // then removed because the Bank Maintenance screen uses this same table object.
    RefScreen::closeTables();
    Table& b = dm().qvbnktbl;
    b.close();
    b.setFiltered(false);
    b.setFilter(QString());
}

void Tqvbranch::fillBanks()
{
    Table& b = dm().qvbnktbl;
    openTables();
    QList<std::pair<int, QString>> banks;
    // The walk leaves the table past its last row, so the banks are collected first and the
    // position is put right at the end of the method.
    for (b.first(); !b.eof(); b.next()) banks.push_back({b.field("b3bank").asInteger(), b.field("b3name").asString()});
    dbgbank->clearContents();
    dbgbank->setRowCount(int(banks.size()));
    for (int r = 0; r < banks.size(); ++r) {
        auto* key = new QTableWidgetItem(QString::number(banks[r].first));
        key->setData(Qt::UserRole, banks[r].first);
        dbgbank->setItem(r, 0, key);
        dbgbank->setItem(r, 1, new QTableWidgetItem(banks[r].second));
        // selectRow doesn't emit cellClicked, so marking the current bank here doesn't lead back
        // into chooseBank.
        if (banks[r].first == bank_) dbgbank->selectRow(r);
    }
    // Returns to the current bank's row after the walk; otherwise the branch table would follow
    // the wrong position.
    if (bank_ > 0) b.locate(QStringLiteral("b3comp;b3bank"), {ctx().c2comp, bank_});
}

void Tqvbranch::setBank(int bank)
{
    Context& c = ctx();
    // Cleared before openTables, which would otherwise move the table back to the old bank. It
    // also means that a number locate can't find leaves no bank chosen and the three boxes empty.
    bank_ = 0;
    Table& b = dm().qvbnktbl;
    openTables();
    edtbank->clear();
    edtbankdesc->clear();
    edtbankno->clear();
    if (bank > 0 && b.locate(QStringLiteral("b3comp;b3bank"), {c.c2comp, bank})) {
        bank_ = bank;
        edtbank->setText(QString::number(bank));
        edtbankdesc->setText(b.field("b3name").asString());
        edtbankno->setText(b.field("b3bankno").asString());
        // Must be set with the bank, since the same typed code is padded differently: "1234"
        // becomes "01234" at length 5 and "0001234" at 7.
        sortLength_ = bankSortLength(b.field("b3sortlength").asString(), bank);
    }
    c.m1bank = bank_;
}

bool Tqvbranch::chooseBank(int bank)
{
    // Asked before anything moves, because unsaved entries belong to the branch of the bank still
    // selected.
    if (!askSave()) return false;
    setBank(bank);
    fillBanks();
    showKey(QString());
    if (!hasRow()) btntakeon->setFocus();
    // False when the bank wasn't found, in which case setBank has left bank_ at 0.
    return bank_ == bank;
}

void Tqvbranch::onActivate()
{
    Context& c = ctx();
    c.m1branch = 0;
    c.m1bank = 0;
    GridWidgetField g(dbgbank);
    n80gridfont(g);
    Table& b = dm().qvbnktbl;
    openTables();
    b.first();
    // Starts on the first row of the filtered table; with no banks, 0 makes setBank just empty the
    // boxes.
    setBank(b.isEmpty() ? 0 : b.field("b3bank").asInteger());
    fillBanks();
    showKey(QString());
}

void Tqvbranch::loadRow(Table& t)
{
    Context& c = ctx();
    c.m1branch = t.field("b1branch").asInteger();
    edtdesc->setText(t.field("b1name").asString());
    edtsendid->setText(t.field("b1sendid").asString());
    edtsortcode->setText(t.field("b1sortcode").asString());
    QString account = t.field("b1longacnt").asString();
    // Rows without a long account show the older column. writeRow then stores the shown text in
    // b1longacnt and blanks b1acnt, so the account moves over at the first save.
    if (account.isEmpty()) account = t.field("b1acnt").asString();
    edtacnt->setText(account);
    edtbranchno->setText(t.field("b1branchno").asString());
}

void Tqvbranch::clearRow(bool forNewKey)
{
    edtdesc->clear();
    edtsendid->clear();
    edtacnt->clear();
    edtsortcode->clear();
    edtbranchno->clear();
    // With a new key the number is left alone here, as newKeyAccepted is what sets it.
    if (!forNewKey) ctx().m1branch = 0;
    if (forNewKey) edtbrnch->clear();
}

bool Tqvbranch::normaliseSortCode(bool markChange)
{
    bool tooLong = false;
    const QString code = normalisedSortCode(edtsortcode->text(), sortLength_, &tooLong);
    // Leaves the box as typed, so the user can correct the code instead of finding it cut.
    if (tooLong) return false;
    edtsortcode->setText(code);
    // The padded code is what gets compared: if the box held "0001234" on entry and "1234" is
    // typed over it, nothing counts as changed.
    if (markChange && code != ctx().entrytext) ctx().changed = QStringLiteral("Y");
    return true;
}

void Tqvbranch::fieldLeft(QLineEdit* edit)
{
    // Filling the boxes from a row must not pad the code or mark the row as changed, hence the
    // test for loading.
    if (edit != edtsortcode || loading()) return;
    if (!normaliseSortCode(true)) {
        // Kept as typed: the save refuses it until it is mended.
        ctx().changed = QStringLiteral("Y");
        dialogs().message(sortCodeTooLongText(sortLength_));
    }
}

bool Tqvbranch::checkRow()
{
    Context& c = ctx();
    if (c.m1branch == 0) {
        dialogs().message(QStringLiteral("Please enter a Branch Number"));
        edtbrnch->setFocus();
        return false;
    }
    if (bank_ == 0) {
        dialogs().message(QStringLiteral("Please enter a Bank Number"));
        edtbank->setFocus();
        return false;
    }
    // Needs its own test, because normaliseSortCode accepts an empty code.
    if (edtsortcode->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter Sort Code"));
        edtsortcode->setFocus();
        return false;
    }
    // Runs again here without marking a change, since the row is already being saved; it leaves
    // the padded code in the box for writeRow.
    if (!normaliseSortCode(false)) {
        dialogs().message(sortCodeTooLongText(sortLength_));
        edtsortcode->setFocus();
        return false;
    }
    return true;
}

void Tqvbranch::writeRow(Table& t)
{
    t.field("b1name").setString(edtdesc->text().left(35));
    t.field("b1sendid").setString(edtsendid->text().left(10));
    t.field("b1longacnt").setString(edtacnt->text().left(16));
    // Not cut like its neighbours: checkRow has already limited it to sortLength_ digits, and
    // cutting would alter the code.
    t.field("b1sortcode").setString(edtsortcode->text());
    t.field("b1branchno").setString(edtbranchno->text().left(3));
    // The older account column is no longer kept: the row holds the account in B1LONGACNT.
    t.field("b1acnt").setString(QString());
}

QStringList Tqvbranch::gridColumns(Table& t) const { return {t.field("b1name").asString()}; }

QWidget* Tqvbranch::firstField() const { return edtdesc; }

void Tqvbranch::newKeyAccepted(const QString& key) { ctx().m1branch = key.toInt(); }

void Tqvbranch::afterDelete()
{
    // The bank's last branch gone: the screen closes.
    if (!hasRow()) btnexit->click();
}

} // namespace qv
