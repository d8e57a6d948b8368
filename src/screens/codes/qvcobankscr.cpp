/*
 * Edits the single row of bank details a company has: five sets of bank, branch and account,
 * contact fields, and a wash account that lives in another table. bank_ and branch_ hold each
 * set's numbers, current_ says which set a click in the grids goes to, and gridBank_ remembers the
 * bank the grid stands on. showRow() fills the screen from the database, with showSet() and
 * takeBranch() fetching a set's names and sort code from the bank and branch tables. save() writes
 * all sets together and then reads them back.
 */
#include "screens/codes/qvcobankscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/codes/codescreenhelpers.h"
#include "screens/codes/refscreen.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenkeys.h"
#include "screens/common/widgetfields.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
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

// The columns of each account set (index 1 to 5).
struct SetColumns {
    // The names are spelled out because they follow no single pattern: the sender ID is b4bsendid
    // in the second set but b4csenderid in the third. save() writes the account to acnt; acno is
    // read when acnt is empty.
    const char *bank, *branch, *sortcode, *recid, *senderid, *acnt, *acno, *curr;
};
// Entry 0 is left empty so that the set number itself is the index, as it is for sets_, bank_ and
// branch_.
constexpr SetColumns kSetColumns[6] = {
    {},
    {"b4bank", "b4branch", "b4sortcode", "b4recid", "b4senderid", "b4acnt", "b4acno", "b4curr1"},
    {"b4bbank", "b4bbranch", "b4bsortcode", "b4brecid", "b4bsendid", "b4bacnt", "b4bacno", "b4curr2"},
    {"b4cbank", "b4cbranch", "b4csortcode", "b4crecid", "b4csenderid", "b4cacnt", "b4cacno", "b4curr3"},
    {"b4dbank", "b4dbranch", "b4dsortcode", "b4drecid", "b4dsenderid", "b4dacnt", "b4dacno", "b4curr4"},
    {"b4ebank", "b4ebranch", "b4esortcode", "b4erecid", "b4esenderid", "b4eacnt", "b4eacno", "b4curr5"},
};
// The longest account that can be saved. A longer one is refused rather than cut, since a
// shortened account number would be a different account.
constexpr int kAccountWidth = 16;

} // namespace

QStringList companyReceiverIdLines()
{
    // The codes are text and not numbers, because several begin with a 0 that would otherwise be
    // lost.
    static const std::pair<const char*, const char*> banks[] = {
        {"Agribank", "10000"},     {"BancAbc", "21021"},     {"Barclays", "02149"},
        {"CABS", "24000"},         {"CBZ", "06000"},         {"Ecobank", "26000"},
        {"FBC Bank", "08101"},     {"MBCA", "18101"},        {"Metropolitan", "09101"},
        {"National Building Soc", "32100"}, {"NMB", "11102"}, {"POSB", "25000"},
        {"Stanbic", "03100"},      {"Standard Chartered", "05195"}, {"Steward", "20000"},
        {"ZB Bank", "04000"}};
    QStringList lines;
    // Pads each name to 24 characters, so a name of 4 gets 20 blanks and every code starts at
    // position 25. The longest name here has 21 characters, so none pushes its code out of line.
    // The columns line up in a fixed-width font.
    for (const auto& [name, code] : banks)
        lines << QString::fromLatin1(name).leftJustified(24, QLatin1Char(' ')) + QString::fromLatin1(code);
    return lines;
}

QString accountSetName(int set)
{
    static const char* const names[] = {"", "First Bank", "Second Bank", "Third Bank", "Fourth Bank", "Fifth Bank"};
    // The range is tested before the array is read; a number outside 1 to 5 gives an empty text.
    return set >= 1 && set <= 5 ? QString::fromLatin1(names[set]) : QString();
}

// Makes and wires the controls without reading any bank data. That waits for activate(), when the
// window is shown and the company has been read.
Tqvcobank::Tqvcobank(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcobank"));
    // The fields stand on a page that scrolls on a small display; the buttons stay in view.
    auto* page = new QWidget(this);
    setWindowTitle(QStringLiteral("Company Bank Details"));
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { save(); });

    edtcompany = makeEdit(this, QStringLiteral("edtcompany"), {.readOnly = true, .focus = Qt::NoFocus});
    edtcompanyname = makeEdit(this, QStringLiteral("edtcompanyname"), {.readOnly = true, .focus = Qt::NoFocus});
    Edtemail = makeEdit(this, QStringLiteral("Edtemail"), {.maxLength = 25});
    Edtcontact = makeEdit(this, QStringLiteral("Edtcontact"), {.maxLength = 30});
    Edtphone = makeEdit(this, QStringLiteral("Edtphone"), {.maxLength = 12});
    Edtcell = makeEdit(this, QStringLiteral("Edtcell"), {.maxLength = 12});
    edtwashacnt = makeEdit(this, QStringLiteral("edtwashacnt"), {.maxLength = 16});
    edtpreacnt = makeEdit(this, QStringLiteral("edtpreacnt"), {.maxLength = 8});
    edtfileid = makeEdit(this, QStringLiteral("edtfileid"), {.maxLength = 7});
    // The File ID also moves on without this screen, so save() leaves the stored number alone
    // unless fileIdChanged_ is set, and does not put back the one read at opening.
    edtfileid->setToolTip(QStringLiteral("This is automatically incremented every time you Create the Bank Transfer Disc"));
    edtqemail = makeEdit(this, QStringLiteral("edtqemail"), {.maxLength = 30});

    auto* setsLayout = new QGridLayout;
    const QString letters = QStringLiteral(" abcde");
    const char* const headings[] = {"", "1st Bank Details", "2nd Bank Details", "3rd Bank Details", "4th Bank Details",
                                    "5th Bank Details"};
    const char* const onoffNames[] = {"", "", "cmbsecond", "cmbthird", "cmbfourth", "cmbfifth"};
    for (int i = 1; i <= 5; ++i) {
        SetWidgets& s = sets_[i];
        const QString n = QString::number(i);
        // The first set has no letter in its control names and the others take the one at position
        // i, so set 3 gets edtcsortcode and edtcacno. Names such as edtbank3 use the number
        // instead.
        const QString l = i == 1 ? QString() : QString(letters[i]);
        s.panel = makeNamed<QWidget>(this, QStringLiteral("pnlset") + n);
        // Bank, branch, their names and the sort code are read-only because they are picked in the
        // grids and filled in by showSet() and takeBranch().
        s.bank = makeEdit(this, QStringLiteral("edtbank") + n, {.readOnly = true, .focus = Qt::NoFocus});
        s.bname = makeEdit(this, QStringLiteral("edtbname") + n, {.readOnly = true, .focus = Qt::NoFocus});
        s.branch = makeEdit(this, QStringLiteral("edtbranch") + n, {.readOnly = true, .focus = Qt::NoFocus});
        s.brname = makeEdit(this, QStringLiteral("edtbrname") + n, {.readOnly = true, .focus = Qt::NoFocus});
        s.sortcode = makeEdit(this, QStringLiteral("edt") + l + QStringLiteral("sortcode"), {.readOnly = true, .focus = Qt::NoFocus});
        s.senderid = makeEdit(this, QStringLiteral("edt") + l + QStringLiteral("senderid"), {.maxLength = 9});
        s.recid = makeEdit(this, QStringLiteral("edt") + l + QStringLiteral("recid"), {.maxLength = 9});
        // No length limit on the account: an older account of up to 20 characters is shown as it
        // is, and the save refuses an account that does not fit.
        s.acno = makeEdit(this, QStringLiteral("edt") + l + QStringLiteral("acno"), false);
        s.curr = makeCombo(this, QStringLiteral("cmbcurr") + n, {kYes, kNo}, {.editable = true, .keepList = true});
        auto* g = new QGridLayout(s.panel);
        g->setContentsMargins(0, 0, 0, 0);
        g->addWidget(new QLabel(QString::fromLatin1(headings[i]), s.panel), 0, 0, 1, 4);
        const std::pair<const char*, QWidget*> rows[] = {{"Bank", s.bank},       {"", s.bname},
                                                         {"Branch", s.branch},   {"", s.brname},
                                                         {"Sort Code", s.sortcode}, {"Receiver ID", s.recid},
                                                         {"Sender ID", s.senderid}, {"Account", s.acno},
                                                         {i == 1 ? "US$ Account" : "US$ Acnt", s.curr}};
        int r = 1;
        for (const auto& [caption, w] : rows) {
            // Placed under the panel so that setShown() can hide a whole set by hiding one widget.
            w->setParent(s.panel);
            g->addWidget(new QLabel(QString::fromLatin1(caption), s.panel), r, 0);
            g->addWidget(w, r++, 1);
        }
        // The first set has no switch because it is in use at all times, which is why setInUse()
        // and setShown() treat set 1 apart.
        if (i > 1) {
            s.onoff = makeCombo(this, QString::fromLatin1(onoffNames[i]), {kYes, kNo}, {.editable = true, .keepList = true});
            setsLayout->addWidget(new QLabel(accountSetName(i), this), 0, i - 1);
            setsLayout->addWidget(s.onoff, 1, i - 1);
        }
        setsLayout->addWidget(s.panel, 2, i - 1, Qt::AlignTop);
        // These boxes take no focus, so a click on one is noticed through eventFilter(), which
        // makes its set the current one.
        for (QLineEdit* e : {s.bank, s.bname, s.branch, s.brname}) e->installEventFilter(this);
        s.recid->installEventFilter(this);
    }
    memrecid = codescr::makeNoteList(this, "memrecid", companyReceiverIdLines());
    dbgbank = makeGrid(this, "dbgbank", {QStringLiteral("Bank1"), QStringLiteral("Bank Name")});
    dbgbranch = makeGrid(this, "dbgbranch",
        {QStringLiteral("Bank"), QStringLiteral("Branch"), QStringLiteral("Branch Name")});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"),
                         {.hint = QStringLiteral("Click here or Press the Escape Button to exit this screen")});

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout(page);
    auto* grids = new QVBoxLayout;
    grids->addWidget(dbgbank, 1);
    grids->addWidget(memrecid);
    grids->addWidget(dbgbranch, 1);
    body->addLayout(grids, 1);
    auto* right = new QVBoxLayout;
    right->addLayout(setsLayout);
    auto* common = new QGridLayout;
    const std::pair<const char*, QLineEdit*> commons[] = {
        {"e-mail Address", Edtemail}, {"Contact person", Edtcontact}, {"Phone No", Edtphone},
        {"Cell No", Edtcell},         {"Wash Acnt No", edtwashacnt}, {"Prefix to Cell Phone Account Numbers", edtpreacnt},
        {"File ID", edtfileid},       {"Query e-mail", edtqemail}};
    int r = 0;
    for (const auto& [caption, e] : commons) {
        // Two fields share a row, each with a caption and a box. Counting from 0, field 5 goes to
        // row 2, with its caption in column 2 and its box in column 3.
        common->addWidget(new QLabel(QString::fromLatin1(caption), this), r / 2, (r % 2) * 2);
        common->addWidget(e, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    right->addLayout(common);
    body->addLayout(right, 3);
    outer->addWidget(scrollingPage(page), 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);

    for (int i = 1; i <= 5; ++i) {
        ComboHandlers curr;
        curr.enter = n09entercmb;
        curr.exit = n22cmbbackchg;
        curr.change = n02chgno;
        curr.dblclick = n04dblyes;
        wireCombo(sets_[i].curr, curr);
        if (i == 1) continue;
        // The same handlers as the US$ combo, with setShown() added so that the panel follows the
        // switch. The set number is captured by value, as the loop variable is gone by the time
        // the handler runs.
        ComboHandlers onoff = curr;
        onoff.after = [this, i] { setShown(i); };
        wireCombo(sets_[i].onoff, onoff);
    }
    edtfileid->installEventFilter(this);
    connect(dbgbank, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* item = dbgbank->item(row, 0)) chooseBank(item->data(Qt::UserRole).toInt());
    });
    connect(dbgbranch, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The branch number is in column 1 here, because column 0 repeats the bank.
        if (QTableWidgetItem* item = dbgbranch->item(row, 1)) chooseBranch(item->data(Qt::UserRole).toInt());
    });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
}

void Tqvcobank::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Once per opening: a message box handing the focus back does not read the row again.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

void Tqvcobank::activate()
{
    Context& c = ctx();
    // The company as stored now, whatever another screen left in the context.
    if (!a003startup()) {
        // A failed start-up closes the window before showRow() reads or fills anything.
        reject();
        return;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    for (QTableWidget* g : {dbgbank, dbgbranch}) {
        GridWidgetField f(g);
        n80gridfont(f);
    }
    fileIdChanged_ = false;
    current_ = 1;
    showRow();
}

void Tqvcobank::fillBanks()
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select B3BANK, B3NAME from QVBNK where B3COMP = ? order by B3BANK"),
                                     {ctx().c2comp});
    QList<std::pair<int, QString>> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    dbgbank->clearContents();
    dbgbank->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        auto* key = new QTableWidgetItem(QString::number(rows[r].first));
        // Held as an integer beside the visible text, so the click handler and the search for a
        // bank's row need not parse the text.
        key->setData(Qt::UserRole, rows[r].first);
        dbgbank->setItem(r, 0, key);
        dbgbank->setItem(r, 1, new QTableWidgetItem(rows[r].second));
    }
    // Gives showSet() a bank to fall back on for a set that has none. A bank already remembered is
    // kept, and without any banks the value stays 0.
    if (gridBank_ == 0 && !rows.isEmpty()) gridBank_ = rows.first().first;
}

// Lists one bank's branches and moves the highlight of the bank grid to the same bank, so that the
// two grids agree.
void Tqvcobank::fillBranches(int bank)
{
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select B1BRANCH, B1NAME from QVBRANCH where B1COMP = ? and B1BANK = ? order by B1BRANCH"),
        {ctx().c2comp, bank});
    QList<std::pair<int, QString>> rows;
    while (q.next()) rows.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    dbgbranch->clearContents();
    dbgbranch->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        dbgbranch->setItem(r, 0, new QTableWidgetItem(QString::number(bank)));
        auto* key = new QTableWidgetItem(QString::number(rows[r].first));
        key->setData(Qt::UserRole, rows[r].first);
        dbgbranch->setItem(r, 1, key);
        dbgbranch->setItem(r, 2, new QTableWidgetItem(rows[r].second));
    }
    // Selecting a row in code does not raise cellClicked, so this does not lead back into
    // chooseBank().
    for (int r = 0; r < dbgbank->rowCount(); ++r)
        if (dbgbank->item(r, 0) && dbgbank->item(r, 0)->data(Qt::UserRole).toInt() == bank) dbgbank->selectRow(r);
}

// The order matters. The banks are listed before any set is shown, because showSet() falls back on
// the gridBank_ that fillBanks() sets. The first set is shown last, so the grids end up on its
// bank and current_ on 1.
void Tqvcobank::showRow()
{
    Context& c = ctx();
    bank_.fill(0);
    branch_.fill(0);
    // Back to 0 so that fillBanks() starts from the first bank again.
    gridBank_ = 0;
    fillBanks();
    Table& t = dm().qvcobanktbl.ensureOpen();
    if (t.locate(QStringLiteral("b4comp"), {c.c2comp})) {
        for (int i = 1; i <= 5; ++i) {
            const SetColumns& k = kSetColumns[i];
            SetWidgets& s = sets_[i];
            bank_[i] = t.field(QLatin1String(k.bank)).asInteger();
            branch_[i] = t.field(QLatin1String(k.branch)).asInteger();
            s.bank->setText(QString::number(bank_[i]));
            s.branch->setText(QString::number(branch_[i]));
            s.recid->setText(t.field(QLatin1String(k.recid)).asString());
            // For set 1, and for any other set with a bank, this stored code is replaced further
            // down when takeBranch() brings the sort code of the branch itself.
            s.sortcode->setText(t.field(QLatin1String(k.sortcode)).asString());
            s.senderid->setText(t.field(QLatin1String(k.senderid)).asString());
            // Reads acnt first and acno when that is empty. As save() writes acnt alone, an
            // account found in acno is in acnt after the first save of a set in use.
            QString account = t.field(QLatin1String(k.acnt)).asString();
            if (account.isEmpty()) account = t.field(QLatin1String(k.acno)).asString();
            s.acno->setText(account);
            // Anything but a stored Y, an empty column included, shows as No.
            s.curr->setCurrentText(t.field(QLatin1String(k.curr)).asString() == kY ? kYes : kNo);
        }
        Edtemail->setText(t.field("b4email").asString());
        Edtcontact->setText(t.field("b4contact").asString());
        Edtphone->setText(t.field("b4phone").asString());
        Edtcell->setText(t.field("b4cell").asString());
        edtpreacnt->setText(t.field("b4preacnt").asString());
        edtfileid->setText(QString::number(t.field("b4fileid").asInteger()));
        edtqemail->setText(t.field("b4qemail").asString());
    } else {
        // Without a stored row the bank and branch numbers keep the zeros given above, and save()
        // appends the row.
        for (int i = 1; i <= 5; ++i) sets_[i].curr->setCurrentText(kNo);
        edtfileid->setText(QStringLiteral("0"));
    }
    // The wash account as stored in the company's settings row.
    const QVariant wash =
        dm().ibquorin.scalar(QStringLiteral("select Q1WASHACNT from QVQUEST where Q1COMP = ? and Q1SEQ = '0'"), {c.c2comp});
    edtwashacnt->setText(wash.toString().trimmed());
    for (int i = 2; i <= 5; ++i) {
        // The switch is not stored: a bank number above 0 is what marks a set as used. That is why
        // save() writes 0 for a set turned off, which then reads back as No.
        if (bank_[i] > 0) {
            current_ = i;
            showSet(i);
            sets_[i].onoff->setCurrentText(kYes);
        } else {
            sets_[i].onoff->setCurrentText(kNo);
        }
        setShown(i);
    }
    current_ = 1;
    showSet(1);
    // Comes last, so that nothing done while filling the controls counts as a change by the user.
    c.changed = kN;
}

void Tqvcobank::takeBranch(int set, int bank, int branch)
{
    Context& c = ctx();
    SetWidgets& s = sets_[set];
    // The branch of that number, else the bank's first branch, else none.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select B1BRANCH, B1NAME, B1SORTCODE from QVBRANCH where B1COMP = ? and "
                                                    "B1BANK = ? order by case when B1BRANCH = ? then 0 else 1 end, B1BRANCH"),
                                     {c.c2comp, bank, branch});
    // The branch asked for sorts first and the rest follow by number, so one query serves both
    // cases. With branches 1, 4 and 7 on file, asking for 4 gives 4 and asking for 5 gives 1.
    if (q.next()) {
        branch_[set] = q.value(0).toInt();
        s.brname->setText(q.value(1).toString().trimmed());
        s.sortcode->setText(q.value(2).toString().trimmed());
    } else {
        // The name and sort code have to go along with the number, or save() would store the sort
        // code of the branch shown before.
        branch_[set] = 0;
        s.brname->clear();
        s.sortcode->clear();
    }
    // By now branch_[set] may differ from the number passed in, so the settled one is used from
    // here on.
    s.branch->setText(QString::number(branch_[set]));
    c.m1branch = branch_[set];
    // Done before the search below, because it replaces all the rows that are searched.
    fillBranches(bank);
    for (int r = 0; r < dbgbranch->rowCount(); ++r)
        if (dbgbranch->item(r, 1) && dbgbranch->item(r, 1)->data(Qt::UserRole).toInt() == branch_[set]) dbgbranch->selectRow(r);
}

// Settles on a bank that exists for the set, then leaves the branch, its sort code and the grids
// to takeBranch().
void Tqvcobank::showSet(int set)
{
    Context& c = ctx();
    SetWidgets& s = sets_[set];
    // The set's bank, or (none or not on file) the bank the grid stands on.
    int bank = bank_[set];
    QVariant name;
    if (bank > 0)
        name = dm().ibquorin.scalar(QStringLiteral("select B3NAME from QVBNK where B3COMP = ? and B3BANK = ?"), {c.c2comp, bank});
    // Suppose the set holds bank 6, which is not on file, while gridBank_ is 3: the name is looked
    // up again for 3 and the set becomes bank 3. If that finds nothing either, the set ends at
    // bank 0 with a blank name.
    if (!name.isValid() || name.isNull()) {
        bank = gridBank_;
        name = bank > 0 ? dm().ibquorin.scalar(QStringLiteral("select B3NAME from QVBNK where B3COMP = ? and B3BANK = ?"),
                                               {c.c2comp, bank})
                        : QVariant();
    }
    bank_[set] = name.isValid() && !name.isNull() ? bank : 0;
    // A set left without a bank keeps the grid's bank as it was instead of resetting it to 0.
    gridBank_ = bank_[set] > 0 ? bank_[set] : gridBank_;
    c.m1bank = bank_[set];
    s.bank->setText(QString::number(bank_[set]));
    s.bname->setText(name.toString().trimmed());
    takeBranch(set, bank_[set], branch_[set]);
}

void Tqvcobank::chooseSet(int set)
{
    // Sets are numbered from 1, and the number goes on to index the arrays, so anything else is
    // ignored and the current set stays.
    if (set < 1 || set > 5) return;
    current_ = set;
    showSet(set);
}

// Gives the current set another bank. The bank is looked up before anything changes, so false
// means the set is as it was. The old branch number stays and is tried at the new bank: going from
// branch 3 to a bank that has only 1 and 2 lands on branch 1.
bool Tqvcobank::chooseBank(int bank)
{
    const QVariant name =
        dm().ibquorin.scalar(QStringLiteral("select B3NAME from QVBNK where B3COMP = ? and B3BANK = ?"), {ctx().c2comp, bank});
    if (!name.isValid() || name.isNull()) return false;
    gridBank_ = bank;
    bank_[current_] = bank;
    showSet(current_);
    ctx().changed = kY;
    return true;
}

// True when the set ends on the branch asked for. If the bank does not have it, takeBranch() has
// put the bank's first branch, or 0, in its place; the screen is then marked as changed although
// the answer is false. A set without a bank has no branches to choose from.
bool Tqvcobank::chooseBranch(int branch)
{
    const int bank = bank_[current_];
    if (bank <= 0) return false;
    branch_[current_] = branch;
    takeBranch(current_, bank, branch);
    ctx().changed = kY;
    return branch_[current_] == branch;
}

bool Tqvcobank::setInUse(int set) const
{
    // Set 1 is tested first because it has no switch. For the others any text but No counts as in
    // use, so save() blanks a set only when its switch plainly says No.
    return set == 1 || (sets_[set].onoff && sets_[set].onoff->currentText() != kNo);
}

// Changes what is visible and nothing else. The set's numbers and texts remain, so turning it off
// and on again before a save loses nothing.
void Tqvcobank::setShown(int set)
{
    if (set < 2) return;
    sets_[set].panel->setVisible(sets_[set].onoff->currentText() == kYes);
}

bool Tqvcobank::checkAccounts()
{
    for (int i = 1; i <= 5; ++i) {
        // Skipped because save() writes a blank account for such a set, whatever its box contains.
        if (!setInUse(i)) continue;
        // 16 characters pass and 17 are refused. Blanks count too, as the text is not trimmed. The
        // first account that fails gets the focus and ends the check.
        if (sets_[i].acno->text().size() > kAccountWidth) {
            dialogs().message(QStringLiteral("The account of the ") + accountSetName(i) + QStringLiteral(" has more than ") +
                              QString::number(kAccountWidth) + QStringLiteral(" characters"));
            sets_[i].acno->setFocus();
            return false;
        }
    }
    return true;
}

// Hands guardedSave() the check and the writing as two separate steps; both tables are written
// inside the second. On any outcome but Saved, neither the context nor the screen is refreshed
// below.
bool Tqvcobank::save()
{
    Context& c = ctx();
    const SaveOutcome outcome = guardedSave(
        [this] { return checkAccounts(); },
        [&] {
            Table& t = dm().qvcobanktbl.ensureOpen();
            // An existing row is found by the company code and edited. A new one needs that code
            // filled in, or the next locate would not find it.
            if (t.locate(QStringLiteral("b4comp"), {c.c2comp})) {
                t.edit();
            } else {
                t.append();
                t.field("b4comp").setString(c.c2comp);
            }
            // Only the first set's names are written. Those of the other sets are looked up from
            // their numbers in showSet() and takeBranch().
            t.field("b4name").setString(sets_[1].bname->text().left(40));
            t.field("b4brname").setString(sets_[1].brname->text().left(30));
            for (int i = 1; i <= 5; ++i) {
                const SetColumns& k = kSetColumns[i];
                const SetWidgets& s = sets_[i];
                // A set not in use gets zeros and blank texts even though its hidden controls may
                // still be filled. The bank number of 0 is what showRow() later reads as switched
                // off.
                const bool used = setInUse(i);
                t.field(QLatin1String(k.bank)).setInteger(used ? bank_[i] : 0);
                t.field(QLatin1String(k.branch)).setInteger(used ? branch_[i] : 0);
                t.field(QLatin1String(k.recid)).setString(used ? s.recid->text().left(9) : QString());
                t.field(QLatin1String(k.sortcode)).setString(used ? s.sortcode->text().left(7) : QString());
                t.field(QLatin1String(k.senderid)).setString(used ? s.senderid->text().left(9) : QString());
                // Not cut with left() like its neighbours, because checkAccounts() refuses an
                // account that is too long.
                t.field(QLatin1String(k.acnt)).setString(used ? s.acno->text() : QString());
                t.field(QLatin1String(k.curr)).setString(s.curr->currentText() == kYes ? kY : kN);
            }
            // An empty File ID leaves the stored number as it is.
            if (fileIdChanged_ && !edtfileid->text().trimmed().isEmpty())
                t.field("b4fileid").setInteger(edtfileid->text().trimmed().toInt());
            t.field("b4email").setString(Edtemail->text().left(25));
            t.field("b4contact").setString(Edtcontact->text().left(30));
            t.field("b4phone").setString(Edtphone->text().left(12));
            t.field("b4cell").setString(Edtcell->text().left(12));
            t.field("b4preacnt").setString(edtpreacnt->text().left(8));
            t.field("b4qemail").setString(edtqemail->text().left(30));
            t.post();
            // The wash account lives in the company's settings row, made when it is missing.
            Table& q = dm().qvquesttbl.ensureOpen();
            if (q.locate(QStringLiteral("q1comp;q1seq"), {c.c2comp, QStringLiteral("0")})) {
                q.edit();
            } else {
                q.append();
                // showRow() reads the wash account from the row with sequence 0, so a new row must
                // carry the same key to be found again.
                q.field("q1comp").setString(c.c2comp);
                q.field("q1seq").setString(QStringLiteral("0"));
            }
            q.field("q1washacnt").setString(edtwashacnt->text().left(16));
            q.post();
        },
        QStringLiteral("Posting Error Company Bank File"));
    if (outcome != SaveOutcome::Saved) return false;
    // Updated only after a successful save, and cut to the same 16 characters, so the context
    // agrees with what was stored.
    c.q1washacnt = edtwashacnt->text().left(16);
    fileIdChanged_ = false;
    // showRow() goes back to the first set, so the set being worked on is noted beforehand and
    // chosen again afterwards.
    const int set = current_;
    showRow();
    chooseSet(set);
    return true;
}

// Watches the File ID box and, for each set, its bank and branch boxes and its receiver ID. Events
// are observed and passed on to the dialog, except a refused key in the File ID.
bool Tqvcobank::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtfileid) {
        if (e->type() == QEvent::FocusIn) {
            fileIdOnEntry_ = edtfileid->text();
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                edtfileid->text() != fileIdOnEntry_)
                fileIdChanged_ = true;
        } else if (e->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::DigitsNoBackspace)) {
            // True ends the event here, so the refused key does not reach the box.
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    for (int i = 1; i <= 5; ++i) {
        const SetWidgets& s = sets_[i];
        if (e->type() == QEvent::MouseButtonPress) {
            if (watched == s.bank || watched == s.bname) {
                // The set is made current before the focus moves, so that the next click in the
                // bank grid applies to it. The branch boxes below do the same with the branch
                // grid.
                chooseSet(i);
                dbgbank->setFocus();
            } else if (watched == s.branch || watched == s.brname) {
                chooseSet(i);
                dbgbranch->setFocus();
            }
        } else if (watched == s.recid && e->type() == QEvent::FocusIn) {
            // A bank clicked after entering a receiver ID goes to the set that receiver ID belongs
            // to.
            current_ = i;
            if (ctx().c2country == QLatin1String("Zim")) {
                memrecid->show();
                // The list of receiver IDs stands under the bank grid in the same column, so the
                // grid is held low to make room for it while the box has the focus.
                dbgbank->setMaximumHeight(i == 1 ? 100 : 136);
            }
        } else if (watched == s.recid && e->type() == QEvent::FocusOut) {
            memrecid->hide();
            // QWIDGETSIZE_MAX is Qt's value for no limit, which hands the height of the grid back
            // to the layout.
            dbgbank->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
