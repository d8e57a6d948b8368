/*
 * Builds the bank form, tells the base screen through a RefShape which table, key and messages to
 * use, and moves one bank row between the table and the boxes. The overrides are the base's way
 * in: loadRow and clearRow fill the boxes, writeRow stores them, and the field hooks show the
 * receiver list and restore a clicked name. The transfer flag is held twice, as text in the box
 * and as a letter in transferLetter_; transferChanged keeps the letter in step, and the letter is
 * what gets saved. Edits are marked in the shared context by comparing a box with ctx().entrytext.
 */
#include "screens/codes/qvbankscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "screens/codes/codescreenhelpers.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;

// Pairs the letter stored in the row with the text shown in the transfer box.
struct TransferFlag {
    const char* letter;
    const char* text;
};
// The order matters twice: it is the order of the box's list and the order a double-click steps
// through. Texts and letters must each stay unique, because the lookups below stop at the first
// match.
constexpr TransferFlag kTransferFlags[] = {{"Y", "Yes"},         {"N", "No"},          {"F", "First Bank"},
                                           {"S", "Second Bank"}, {"T", "Third Bank"},  {"4", "Fourth Bank"},
                                           {"5", "Fifth Bank"}};

} // namespace

QString transferFlagText(const QString& letter)
{
    // The comparison is exact, so "F" gives "First Bank", while a blank or a lower-case "f" falls
    // through to "Yes".
    for (const TransferFlag& f : kTransferFlags)
        if (letter == QLatin1String(f.letter)) return QString::fromLatin1(f.text);
    return kYes;
}

QString transferFlagLetter(const QString& text)
{
    for (const TransferFlag& f : kTransferFlags)
        if (text == QLatin1String(f.text)) return QString::fromLatin1(f.letter);
    // The empty result is how the callers recognise a text that isn't in the table, such as a
    // half-typed one.
    return QString();
}

QString nextTransferFlagText(const QString& text)
{
    const int n = int(std::size(kTransferFlags));
    // Stops one short of the end so that i + 1 stays inside the table. "Yes" steps to "No"; "Fifth
    // Bank" is never matched and wraps to "Yes" through the final return, as does an unknown text.
    for (int i = 0; i + 1 < n; ++i)
        if (text == QLatin1String(kTransferFlags[i].text)) return QString::fromLatin1(kTransferFlags[i + 1].text);
    return kYes;
}

QString defaultPrefixFlag(const QString& bankName)
{
    QString s = bankName;
    // Blanks go from the copy before the comparison, so "C B Z" counts as "CBZ" and gives "Y". The
    // case still has to match, and a longer name such as "CBZ Bank" gives "N".
    s.remove(QLatin1Char(' '));
    return s == QLatin1String("CBZ") ? kY : kN;
}

QStringList bankReceiverIdLines()
{
    // The codes are text, not numbers: "08101" keeps its leading zero and "Texta" has no digits.
    // None is longer than the five characters edtrecid accepts.
    static const std::pair<const char*, const char*> banks[] = {
        {"Reserve Bank", "1000"},          {"First Capital", "2000"},       {"Stanbic", "3000"},
        {"ZB Financial Holdings", "4000"}, {"Standard bank", "5000"},       {"CBZ", "6000"},
        {"FBC Bank", "8000"},              {"Metropolitan", "9000"},        {"Agricultural Bank", "10000"},
        {"African Century", "31000"},      {"Getbucks", "33000"},           {"FBC Building Society", "08101"},
        {"Banc ABC", "21021"},             {"Success Microfinance", "36000"}, {"POSB", "25000"},
        {"NMB", "11000"},                  {"Nedbank", "18101"},            {"Infrastructure", "30000"},
        {"National Building Soc", "32100"}, {"Ecobank", "26000"},           {"Textacash", "Texta"}};
    QStringList lines;
    // Padding to 24 puts each code at the 25th character, since the longest name here has 21.
    // leftJustified doesn't cut, so a name over 24 characters would push its code out of the
    // column.
    for (const auto& [name, code] : banks)
        lines << QString::fromLatin1(name).leftJustified(24, QLatin1Char(' ')) + QString::fromLatin1(code);
    return lines;
}

Tqvbank::Tqvbank(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvbank"));
    setWindowTitle(QStringLiteral("Bank Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtoldbank = makeEdit(this, "edtoldbank", {.maxLength = 2});
    edtbank = makeEdit(this, "edtbank", {.maxLength = 2});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 40});
    edtsortcode = makeEdit(this, "edtsortcode", {.maxLength = 7});
    edtsenderid = makeEdit(this, "edtsenderid", {.maxLength = 9});
    // Both boxes stay hidden but still take part in loadRow and writeRow, which is how a save
    // carries the stored sort code and sender ID through.
    edtsortcode->hide();
    edtsenderid->hide();
    edtrecid = makeEdit(this, "edtrecid", {.maxLength = 5});
    edtbiccode = makeEdit(this, "edtbiccode", {.maxLength = 11});
    edtbankno = makeEdit(this, "edtbankno", {.maxLength = 2});
    QStringList transferTexts;
    // The list comes from the same table as the lookups, so each entry offered has a letter.
    for (const TransferFlag& f : kTransferFlags) transferTexts << QString::fromLatin1(f.text);
    cmbtransfer = makeCombo(this, "cmbtransfer", transferTexts, {.editable = true, .keepList = true});
    cmbsortlength = makeCombo(this, "cmbsortlength", {QStringLiteral("5"), QStringLiteral("7")}, {.editable = true, .keepList = true});
    cmbsortlength->setToolTip(QStringLiteral("Stanbic uses only 5 digits as opposed to 7"));
    cmbqacnt = makeCombo(this, "cmbqacnt", {kYes, kNo}, {.editable = true, .keepList = true});
    Memo1 = codescr::makeNoteList(this, "Memo1", bankReceiverIdLines());
    dbgbank = makeGrid(this, "dbgbank", {QStringLiteral("Bank"), QStringLiteral("Bank Name")});
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take on New Bank (1-80)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    body->addWidget(dbgbank, 1);
    CaptionedGrid form(this);
    form.add(QStringLiteral("Bank Number"), keyPair(this, edtoldbank, edtbank));
    form.add(QStringLiteral("Bank Name"), edtdesc);
    form.add(QStringLiteral("Bank Transfer Flag"), cmbtransfer);
    form.add(QStringLiteral("Receiver ID"), edtrecid);
    form.add(QStringLiteral("5 or 7 Digit Sort Code"), cmbsortlength);
    form.add(QStringLiteral("Settlement Bank BIC Code"), edtbiccode);
    form.add(QStringLiteral("Prefix Account with a Single Quote"), cmbqacnt);
    form.add(QStringLiteral("Bank Number"), edtbankno);
    form.addRow(edtsortcode, edtsenderid);
    form.addWide(Memo1);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btnexit}));

    RefShape s;
    s.table = &dm().qvbnktbl;
    s.keyFields = QStringLiteral("b3comp;b3bank");
    // The key number is limited to 1 to 80 and two characters wide, which matches the maxLength of
    // both key boxes.
    s.justify = KeyJustify::Number;
    s.keyWidth = 2;
    s.minNumber = 1;
    s.maxNumber = 80;
    s.duplicateText = [](const QString& typed) {
        return QStringLiteral("Bank Number ") + typed + QStringLiteral(" already exists");
    };
    s.missingText = [](const QString&) { return QStringLiteral("Invalid Bank"); };
    s.deleteQuestion = [](const QString& key) { return QStringLiteral("Deleting Bank ") + key; };
    s.postErrorText = [](const QString& key) { return QStringLiteral("Posting Error Bank File Code ") + key; };
    s.okCancel = true;
    setShape(s, edtoldbank, edtbank, dbgbank, btnexit);

    trackEdit(edtdesc, Tracking::ChangedNotEmpty);
    // Needed besides the tracking: eventFilter has to see the mouse press on the name to put the
    // old name aside.
    edtdesc->installEventFilter(this);
    trackEdit(edtrecid);
    trackEdit(edtbiccode, Tracking::ChangedNotEmpty);
    trackEdit(edtbankno, Tracking::ChangedNotEmpty);
    trackEdit(edtsortcode, Tracking::ChangedNotEmpty);
    trackEdit(edtsenderid, Tracking::ChangedNotEmpty);
    trackYesNo(cmbqacnt);

    ComboHandlers transfer;
    // The receiver list is hidden here as well as in fieldLeft, so it is gone once the transfer
    // box is entered.
    transfer.enter = [this](TextField& box) {
        Memo1->hide();
        n09entercmb(box);
    };
    transfer.change = [this](TextField& box) {
        // The box is editable, so its text may be none of the table's; such a text becomes "Yes"
        // before it is compared with the text on entry.
        if (transferFlagLetter(box.text()).isEmpty()) box.setText(kYes);
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    transfer.exit = [](TextField& box) { n19backcolour(box); };
    transfer.dblclick = [](TextField& box) {
        box.setText(nextTransferFlagText(box.text()));
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    transfer.after = [this] { transferChanged(); };
    // Turns the handlers off while a row is being loaded, so that filling the box isn't taken for
    // an edit.
    transfer.active = [this] { return !loading(); };
    wireCombo(cmbtransfer, transfer);

    ComboHandlers length;
    length.enter = n09entercmb;
    length.exit = n22cmbbackchg;
    // Only two lengths are possible; whatever else is typed turns into "7", the length loadRow
    // also uses for a blank column.
    length.change = [](TextField& box) {
        if (box.text() != QLatin1String("5") && box.text() != QLatin1String("7")) box.setText(QStringLiteral("7"));
    };
    length.dblclick = [](TextField& box) {
        box.setText(box.text() == QLatin1String("7") ? QStringLiteral("5") : QStringLiteral("7"));
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    length.active = [this] { return !loading(); };
    wireCombo(cmbsortlength, length);

    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
}

void Tqvbank::transferChanged()
{
    const QString letter = transferFlagLetter(cmbtransfer->currentText());
    // A text without a letter leaves the last good one standing: with "S" held, a partial "Sec" in
    // the box still saves as "S".
    if (!letter.isEmpty()) transferLetter_ = letter;
}

void Tqvbank::loadRow(Table& t)
{
    Context& c = ctx();
    c.m1bank = t.field("b3bank").asInteger();
    edtsortcode->setText(t.field("b3sortcode").asString());
    edtsenderid->setText(t.field("b3senderid").asString());
    edtrecid->setText(t.field("b3recid").asString());
    edtbiccode->setText(t.field("b3bic").asString());
    edtbankno->setText(t.field("b3bankno").asString());
    const QString name = t.field("b3name").asString();
    edtdesc->setText(name.left(40));
    QString qacnt = t.field("b3qacnt").asString().trimmed();
    // The default is worked out from the whole stored name, not from the 40 characters shown, and
    // reaches the row only when the bank is saved.
    if (qacnt.isEmpty()) qacnt = defaultPrefixFlag(name);
    cmbqacnt->setCurrentText(qacnt == kY ? kYes : kNo);
    const QString length = t.field("b3sortlength").asString().trimmed();
    cmbsortlength->setCurrentText(length.isEmpty() ? QStringLiteral("7") : length);
    // Going from letter to text and back turns a blank or unknown letter into "Y": a stored "X"
    // shows as "Yes" and is written as "Y" at the next save.
    transferLetter_ = transferFlagLetter(transferFlagText(t.field("b3bnumber").asString().trimmed()));
    cmbtransfer->setCurrentText(transferFlagText(transferLetter_));
}

void Tqvbank::clearRow(bool forNewKey)
{
    // A new bank starts with the settings of the bank shown before; only its name, sort code and
    // sender ID start empty.
    edtdesc->clear();
    edtsortcode->clear();
    edtsenderid->clear();
    // For a new key the remaining boxes and transferLetter_ keep the previous bank's values.
    // Without one, everything goes to its default, and ctx().m1bank becomes 0 for no bank.
    if (forNewKey) return;
    ctx().m1bank = 0;
    edtrecid->clear();
    edtbiccode->clear();
    edtbankno->clear();
    cmbqacnt->setCurrentText(kNo);
    cmbsortlength->setCurrentText(QStringLiteral("7"));
    transferLetter_ = kY;
    cmbtransfer->setCurrentText(kYes);
}

void Tqvbank::writeRow(Table& t)
{
    // The cuts repeat the boxes' maxLength, because that limit holds for typing but setText from
    // code is a separate way in.
    t.field("b3name").setString(edtdesc->text().left(40));
    t.field("b3sortcode").setString(edtsortcode->text().left(7));
    t.field("b3senderid").setString(edtsenderid->text().left(9));
    // Taken from the held letter and not from the box, whose text might have no letter.
    t.field("b3bnumber").setString(transferLetter_);
    t.field("b3recid").setString(edtrecid->text().left(5));
    t.field("b3sortlength").setString(cmbsortlength->currentText().left(1));
    t.field("b3bic").setString(edtbiccode->text().left(11));
    t.field("b3qacnt").setString(cmbqacnt->currentText() == kYes ? kY : kN);
    t.field("b3bankno").setString(edtbankno->text().left(2));
}

void Tqvbank::deleteDependants(const QString& key)
{
    // Both company and bank are in the condition, since bank numbers repeat between companies.
    // toInt turns a key such as "07" into 7 for the numeric column.
    dm().ibquorin.exec(QStringLiteral("delete from QVBRANCH where B1COMP = ? and B1BANK = ?"), {ctx().c2comp, key.toInt()});
}

QString Tqvbank::undeletable(const QString& key) const
{
    // An empty old-number box means no bank is selected by key, so there is a refusal text;
    // otherwise the result is empty.
    if (edtoldbank->text().trimmed().isEmpty()) return QStringLiteral("Cannot Delete Bank ") + key;
    return QString();
}

QStringList Tqvbank::gridColumns(Table& t) const { return {t.field("b3name").asString()}; }

QWidget* Tqvbank::firstField() const { return edtdesc; }

void Tqvbank::newKeyAccepted(const QString& key) { ctx().m1bank = key.toInt(); }

void Tqvbank::afterShow() { btnupdate->setFocus(); }

void Tqvbank::fieldEntered(QLineEdit* edit)
{
    if (edit == edtrecid) Memo1->show();
}

void Tqvbank::fieldLeft(QLineEdit* edit)
{
    if (edit == edtrecid) Memo1->hide();
    if (edit == edtdesc) nameLeft();
}

void Tqvbank::nameLeft()
{
    // A click empties the name for retyping; leaving it empty puts the name back.
    if (edtdesc->text().isEmpty() && !nameOnEntry_.isEmpty()) edtdesc->setText(nameOnEntry_);
    // Emptied on each leave, so that a name put aside for one bank can't be put back later into
    // another.
    nameOnEntry_.clear();
}

bool Tqvbank::eventFilter(QObject* watched, QEvent* e)
{
    // A press on an already empty box is ignored; without that test a second click would overwrite
    // the name put aside with nothing.
    if (watched == edtdesc && e->type() == QEvent::MouseButtonPress && !edtdesc->text().isEmpty()) {
        nameOnEntry_ = edtdesc->text();
        edtdesc->clear();
    }
    // The press is still passed on, so the click goes on to place the cursor as usual.
    return RefScreen::eventFilter(watched, e);
}

} // namespace qv
