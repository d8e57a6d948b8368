/*
 * Keeps one company's deduction codes by moving a row between the table and the boxes for the
 * shared reference-table base, which calls the overrides here. Loading a row fills shown_ and the
 * boxes; a save rebuilds the row from shown_ plus whatever the boxes changed, so untouched
 * settings keep their stored letters. Box handlers record edits in the shared context's change
 * mark and then run applyRules, which decides which boxes show. While code fills the boxes,
 * filling_ keeps the combo handlers quiet, so it must be set before and cleared after.
 */
#include "screens/codes/qvdednscr.h"

#include "codes/codeuse.h"
#include "codes/systemcodes.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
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
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;
using codescr::kUsd;
const QString kZwg = QStringLiteral("ZWG");
const QString kBoth = QStringLiteral("Both");

// The English locale is fixed so that the text does not depend on the machine: 1234.5 shows as
// "1,234.50", which dednParseAmount reads back by dropping the comma.
QString dednPercentText(double v) { return QLocale(QLocale::English).toString(v, 'f', 2); }

// Empty text is accepted as 0. Commas are dropped wherever they stand, so "1,234.50" gives 1234.5;
// for text that is no number the result is false and value is left at 0.
bool dednParseAmount(const QString& text, double& value)
{
    QString s = text.trimmed();
    s.remove(QLatin1Char(','));
    if (s.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    value = QLocale::c().toDouble(s, &ok);
    return ok;
}

// The currency box's words and the letters they are stored as. A letter that is none of them shows
// as "Both"; a word that is none of them is saved as "N".
struct UsdWord {
    const char* letter;
    const char* word;
};
// Each letter and each word stands here once, so a word found for a letter leads back to that
// letter: "Y" gives "US$" and "US$" gives "Y".
constexpr UsdWord kDednUsdWords[] = {{"N", "ZWG"}, {"Y", "US$"}, {"B", "Both"}};

} // namespace

QString dednUsdWord(const QString& letter, int code, const QString& p7flag122)
{
    // For code 91 under these two settings the word is "Both" whatever letter is stored. The
    // stored letter can therefore not be worked out from the word, and the screen keeps it apart
    // in usdStored_.
    if (code == 91 && (p7flag122 == QLatin1String("C") || p7flag122 == QLatin1String("E"))) return kBoth;
    for (const UsdWord& w : kDednUsdWords)
        if (letter == QLatin1String(w.letter)) return QString::fromLatin1(w.word);
    return kBoth;
}

QString dednUsdLetter(const QString& word)
{
    for (const UsdWord& w : kDednUsdWords)
        if (word == QLatin1String(w.word)) return QString::fromLatin1(w.letter);
    return kN;
}

// Builds the boxes first, because the shape, the layout and the handlers all refer to them; the
// handlers are wired last.
Tqvdedn::Tqvdedn(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvdedn"));
    setWindowTitle(QStringLiteral("Deduction Code Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtdeduct = makeEdit(this, "edtdeduct", {.maxLength = 3});
    edtdedn = makeEdit(this, "edtdedn", {.maxLength = 3});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 20});
    edtshort = makeEdit(this, "edtshort", {.maxLength = 20});
    edtpercent = makeEdit(this, "edtpercent", false);
    edtbackpaydedn = makeEdit(this, "edtbackpaydedn", {.maxLength = 3});
    edtbackpaydesc = makeEdit(this, "edtbackpaydesc", false);
    edtusdbackdedn = makeEdit(this, "edtusdbackdedn", {.maxLength = 3});
    edtusddesc = makeEdit(this, "edtusddesc", false);
    // These two show the names of the back-pay codes looked up in the table. They take no typing
    // and no focus, so tabbing passes from code box to code box.
    for (QLineEdit* e : {edtbackpaydesc, edtusddesc}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    // The boxes are editable, so the operator can type a word that is not in the list. The change
    // handlers wired further down replace such a word with a listed one.
    cmbtype = makeCombo(this, "cmbtype", typeWords(), {.editable = true, .keepList = true});
    cmbclear = makeCombo(this, "cmbclear", {kYes, kNo}, {.editable = true, .keepList = true});
    cmbweek = makeCombo(this, "cmbweek", dednTimingWords(QStringLiteral("W")), {.editable = true, .keepList = true});
    cmbmend = makeCombo(this, "cmbmend", dednTimingWords(QStringLiteral("F")), {.editable = true, .keepList = true});
    cmbnstflag = makeCombo(this, "cmbnstflag", {}, {.editable = true, .keepList = true});
    cmbnstflag->setToolTip(QStringLiteral("Is this a Deduction that is used for Paying a US$ amount?"));
    dbgdedn = makeGrid(this, "dbgdedn",
        {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Type"), QStringLiteral("Clear")});
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take on New Code (21 - 80) or (141-180)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btndelete->hide();
    btnexit->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    body->addWidget(dbgdedn, 1);
    // The captions have to be buddies of their boxes: openTables and applyRules find the label to
    // hide or show by asking each label for its buddy.
    CaptionedGrid form(this, CaptionedGrid::Buddies);
    form.add(QStringLiteral("Deduction Code"), edtdeduct, edtdedn);
    form.add(QStringLiteral("Description"), edtdesc);
    form.add(QStringLiteral("Abbreviation"), edtshort);
    form.add(QStringLiteral("Type of Deduction"), cmbtype);
    form.add(QStringLiteral("Clear at End of Pay Period"), cmbclear);
    form.add(QStringLiteral("Deduct Flag"), cmbweek);
    form.add(QStringLiteral("Deduct at Month End or \nMid Month or Always"), cmbmend);
    form.add(QStringLiteral("Percentage of Basic"), edtpercent);
    form.add(QStringLiteral("Paid in US$ "), cmbnstflag);
    form.add(QStringLiteral("Backpay Deduction Code"), edtbackpaydedn, edtbackpaydesc);
    form.add(QStringLiteral("US$ Backpay Code"), edtusdbackdedn, edtusddesc);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addWidget(makeNavigator(QStringLiteral("DBNav1"), true));
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvdedntbl;
    s.keyFields = QStringLiteral("d1comp;d1dedn");
    s.justify = KeyJustify::Number;
    s.keyWidth = 3;
    s.minNumber = 1;
    s.maxNumber = 180;
    s.numberAllowed = dednCodeNew;
    s.outOfRangeText = QStringLiteral("Invalid Deduction");
    s.duplicateText = [](const QString&) { return QStringLiteral("Record already exists"); };
    s.missingText = [](const QString&) { return QStringLiteral("Invalid Deduction Code - Please re-enter"); };
    // The description is read from the box when the question is put, not when the shape is set up,
    // so the text names the code being deleted.
    s.deleteQuestion = [this](const QString& key) {
        return QStringLiteral("Please confirm you would like to Delete Deduction Code ") + key + QLatin1Char(' ') +
               edtdesc->text();
    };
    s.postErrorText = [](const QString& key) { return QStringLiteral("Deduction Code ") + key + QStringLiteral(" was not saved"); };
    s.okCancel = true;
    setShape(s, edtdeduct, edtdedn, dbgdedn, btnexit);

    trackEdit(edtdesc);
    trackEdit(edtshort);
    trackEdit(edtpercent);
    trackEdit(edtbackpaydedn);
    trackEdit(edtusdbackdedn);
    for (QLineEdit* e : {edtdeduct, edtdedn, edtbackpaydedn, edtusdbackdedn, edtpercent}) numericEdit(e, NumericSet::Code);

    // Boxes of words that step on a double-click; another typed text gives the first word.
    auto wordBox = [this](QComboBox* box, std::function<QStringList()> words) {
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = n19backcolour;
        h.change = [words](TextField& f) {
            // The list is asked for afresh at each change instead of being kept, since the last
            // type word depends on a caption in the context.
            if (!words().contains(f.text())) f.setText(words().value(0));
            if (f.text() != ctx().entrytext) ctx().changed = kY;
        };
        h.dblclick = [words](TextField& f) {
            const QStringList list = words();
            const int i = list.indexOf(f.text());
            // Steps to the next word and wraps at the end. With the eight type words, index 7
            // would go to 8, which is past the list, so the first word comes back; a text not in
            // the list has index -1 and also gives the first.
            f.setText(list.value(i >= 0 && i + 1 < list.size() ? i + 1 : 0));
            if (f.text() != ctx().entrytext) ctx().changed = kY;
        };
        h.after = [this] { applyRules(); };
        // Without this test, filling the boxes for a row would run the change handler and mark the
        // record as changed before the operator touched it.
        h.active = [this] { return !loading() && !filling_; };
        h.everyText = false;
        wireCombo(box, h);
    };
    wordBox(cmbtype, [this] { return typeWords(); });
    wordBox(cmbweek, [] { return dednTimingWords(QStringLiteral("W")); });
    wordBox(cmbmend, [] { return dednTimingWords(QStringLiteral("F")); });

    ComboHandlers clear;
    clear.enter = n09entercmb;
    clear.exit = n19backcolour;
    clear.change = [](TextField& f) {
        if (f.text() != kYes && f.text() != kNo) f.setText(kYes);
        if (f.text() != ctx().entrytext) ctx().changed = kY;
    };
    clear.dblclick = [](TextField& f) {
        f.setText(f.text() == kYes ? kNo : kYes);
        if (f.text() != ctx().entrytext) ctx().changed = kY;
    };
    clear.after = [this] {
        // Clear set to "No" afresh: the deduction is taken every period until a timing is chosen.
        if (cmbclear->currentText() == kNo && clearWordShown_ != kNo && timingBox())
            timingBox()->setCurrentIndex(0);
        applyRules();
    };
    clear.active = [this] { return !loading() && !filling_; };
    clear.everyText = false;
    wireCombo(cmbclear, clear);

    ComboHandlers usd;
    usd.enter = n09entercmb;
    usd.exit = n19backcolour;
    usd.change = [this](TextField& f) {
        if (f.text() != ctx().entrytext) ctx().changed = kY;
        const Context& c = ctx();
        const int code = shownKey().toInt();
        QString t = f.text();
        // Settles which words may stand. "Both" falls back to "ZWG" under the first set of flags,
        // and codes above 160 take neither "US$" nor "Both": for code 165 a typed "US$" becomes
        // "ZWG". Any word outside the three also becomes "ZWG".
        if (t == kBoth && c.q1flag25 == kN && c.p7flag122 == QLatin1String("E") && c.q1flag57 == kN)
            t = kZwg;
        else if ((t == kUsd || t == kBoth) && code > 160)
            t = kZwg;
        else if (t != kUsd && t != kBoth)
            t = kZwg;
        if (t != f.text()) f.setText(t);
    };
    usd.dblclick = [this](TextField& f) {
        const Context& c = ctx();
        const QString t = f.text();
        // Where "Both" is allowed the clicks go "ZWG", "Both", "US$" and round again; elsewhere
        // they alternate between "ZWG" and "US$". Code 30 with p7flag122 "C" takes the longer
        // round. A text that is none of the three is left alone.
        if (t == kUsd)
            f.setText(kZwg);
        else if (t == kZwg)
            f.setText((c.p7flag122 == QLatin1String("C") || c.q1flag25 == kY || c.q1flag57 == kY) && shownKey().toInt() < 161
                          ? kBoth
                          : kUsd);
        else if (t == kBoth)
            f.setText(kUsd);
        if (f.text() != ctx().entrytext) ctx().changed = kY;
    };
    usd.after = [this] { usdChanged(); };
    usd.active = [this] { return !loading() && !filling_; };
    usd.everyText = false;
    wireCombo(cmbnstflag, usd);

    // The currency box's words, once for the opening.
    const Context& c = ctx();
    // With q1flag57 not "Y", "C" gets all three words, "A" only "US$", and "E" gets "US$" and
    // "ZWG", with "Both" added when q1flag25 is "Y". Other settings get "ZWG" alone. A q1flag57 of
    // "Y" adds "Both" in every case.
    QStringList words;
    if (c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C") || c.p7flag122 == QLatin1String("A"))
        words << kUsd;
    if (c.p7flag122 != QLatin1String("A")) words << kZwg;
    if (c.p7flag122 == QLatin1String("C") || (c.p7flag122 == QLatin1String("E") && c.q1flag25 == kY) || c.q1flag57 == kY)
        words << kBoth;
    cmbnstflag->addItems(words);

    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

// The first letter of a word is what is stored as the type: loadRow finds the word by it and
// fromScreen takes it from the word. The words must therefore begin with different letters, here
// A, B, C, S, M, P, U and, with the default caption, N.
QStringList Tqvdedn::typeWords() const
{
    const QString nssa = ctx().nssacaption.trimmed().isEmpty() ? QStringLiteral("NSSA") : ctx().nssacaption.trimmed();
    return {QStringLiteral("After Tax"),  QStringLiteral("Before Tax"), QStringLiteral("Cash Advance"),
            QStringLiteral("Short Time"), QStringLiteral("Medical Aid"), QStringLiteral("Pension"),
            QStringLiteral("Union"),      nssa};
}

// Gives null for monthly pay, where no timing is asked, so callers have to test the result before
// using the box.
QComboBox* Tqvdedn::timingBox() const
{
    const QString f = ctx().c2paid;
    if (f == QLatin1String("M")) return nullptr;
    return f == QLatin1String("W") ? cmbweek : cmbmend;
}

void Tqvdedn::makeSystemRows()
{
    if (systemRowsMade_) return;
    // Set before the attempt, so a failure is reported once and not tried again each time this
    // screen opens its tables.
    systemRowsMade_ = true;
    try {
        RunTransaction run;
        c30checkdcomp();
        // An error thrown by the call above skips this commit and goes to the message; the screen
        // then opens with the codes that are there.
        run.commit();
    } catch (const DbError& e) {
        dialogs().message(QStringLiteral("The built-in deduction codes were not written\n") + e.message());
    }
}

void Tqvdedn::openTables()
{
    // Goes first, so that any rows it writes are already there when the table is opened and its
    // first row is examined below.
    makeSystemRows();
    // The company's codes the screen keeps, also after every commit.
    Table& t = dm().qvdedntbl;
    const QString filter = QStringLiteral("d1comp = ") + quoted(ctx().c2comp) +
                           QStringLiteral(" and ((d1dedn > 0 and d1dedn < 95 and d1dedn <> 85 and d1dedn <> 87 and "
                                          "d1dedn <> 89) or d1dedn = 124 or d1dedn = 125 or (d1dedn > 140 and d1dedn < 191))");
    // The table is closed before its filter is changed, and left untouched when it is already open
    // with exactly this filter, which is the usual case on a repeated call.
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
    // Whether the currency box shows is decided once, from the first row (the lowest code).
    if (!cmbnstflag->property("decided").toBool()) {
        // The mark sits on the box itself and is set before the decision, so later calls leave the
        // box as first decided even if the first row has changed since.
        cmbnstflag->setProperty("decided", true);
        const Context& c = ctx();
        const bool union_ = !t.isEmpty() && t.field("d1type").asString().trimmed() == QLatin1String("U");
        bool shown = false;
        if (!union_) {
            // The first test needs yr2020on as well as one of the modes or flags. With periodmode
            // "B" and yr2020on false it fails, the "N" or "A" test fails too, and the box then
            // shows only when the tax year is 2019.
            if ((c.periodmode == QLatin1String("B") || c.periodmode == QLatin1String("C") ||
                 c.p7flag122 == QLatin1String("E") || c.p7flag122 == QLatin1String("C")) &&
                c.yr2020on)
                shown = true;
            else if (c.periodmode == QLatin1String("N") || c.periodmode == QLatin1String("A"))
                shown = false;
            else
                shown = c.c2taxyear == 2019;
        }
        cmbnstflag->setVisible(shown);
        for (QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == cmbnstflag) label->setVisible(shown);
    }
}

void Tqvdedn::loadRow(Table& t)
{
    // The row as the code reads deliver it (which also makes it the current deduction code).
    const Context& c = ctx();
    // Must come before the reads below: c refers to the shared context, so they see the values
    // this call puts there.
    f63ldednfields();
    DeductionRow r;
    r.code = c.dedncode;
    r.desc = c.d1desc;
    r.shortName = c.d1short;
    r.type = c.d1type.trimmed();
    r.typeWord = t.field("d1tdesc").asString();
    r.clear = c.d1clear.trimmed();
    r.clearWord = t.field("d1cdesc").asString();
    // The stored currency letter, kept as stored unless the operator changes it.
    r.nstflag = t.field("d1nstflag").asString().trimmed();
    // From here on an empty letter counts as "N", both in shown_ and in usdStored_.
    if (r.nstflag.isEmpty()) r.nstflag = kN;
    r.backdedn = c.d1backdedn;
    r.usdbackdedn = c.d1usdbackdedn;
    r.percent = c.d1percent;
    // The row as read is kept whole: fromScreen starts from it, and checkRow compares the type and
    // currency with it.
    shown_ = r;
    filling_ = true;
    edtdesc->setText(r.desc.trimmed());
    edtshort->setText(r.shortName);
    const QStringList words = typeWords();
    for (const QString& w : words)
        if (w.left(1) == r.type) cmbtype->setCurrentText(w);
    // Clear: only "Y" reads "Yes"; for other frequencies the second box shows the letter.
    const QString f = ctx().c2paid;
    cmbclear->setCurrentText(r.clear == kY ? kYes : kNo);
    // With weekly pay a row cleared by "Y" leaves the timing box as it was, which does no harm
    // since applyRules hides the box while Clear reads "Yes". For other frequencies such a row
    // goes to the first entry.
    if (QComboBox* box = timingBox()) {
        if (r.clear == QLatin1String("M"))
            box->setCurrentText(QStringLiteral("Month End Only"));
        else if (r.clear == QLatin1String("U"))
            box->setCurrentIndex(2);
        else if (r.clear == kN || f != QLatin1String("W"))
            box->setCurrentIndex(0);
    }
    // These are the texts the boxes ended up with, not the stored letters. fromScreen compares
    // text with text, so a stored letter that has no word of its own is not mistaken for a change.
    clearWordShown_ = cmbclear->currentText();
    timingShown_ = timingBox() ? timingBox()->currentText() : QString();
    typeShown_ = cmbtype->currentText();
    percentValue_ = r.percent;
    edtpercent->setText(dednPercentText(r.percent));
    edtbackpaydedn->setText(QString::number(r.backdedn));
    edtusdbackdedn->setText(QString::number(r.usdbackdedn));
    edtbackpaydesc->clear();
    edtusddesc->clear();
    // Reads through a separate query instead of searching the table, so the table stays on the row
    // being shown. A code that no longer exists gives an empty description.
    auto descOf = [](int code) {
        return dm().ibquorin.scalar(QStringLiteral("select D1DESC from QVDEDN where D1COMP = ? and D1DEDN = ?"),
                                    {ctx().c2comp, code}).toString().trimmed();
    };
    if (r.backdedn > 0) edtbackpaydesc->setText(descOf(r.backdedn));
    if (r.usdbackdedn > 0) edtusddesc->setText(descOf(r.usdbackdedn));
    // The stored letter is what a refused change goes back to, usdLetter_ is the choice now in
    // force, and usdTouched_ tells fromScreen whether to use that choice. The three are set
    // together so that nothing carries over from the row before.
    usdStored_ = r.nstflag;
    usdLetter_ = usdStored_;
    usdTouched_ = false;
    cmbnstflag->setCurrentText(dednUsdWord(usdStored_, r.code, ctx().p7flag122));
    cmbnstflag->setEnabled(!dednCurrencyFixed(r.code));
    // Code 14 and codes 21 to 80 let the operator change these boxes; code 81, for instance, shows
    // them locked. clearRow has to unlock them again for a new code.
    const bool editable = r.code == 14 || (r.code >= 21 && r.code <= 80);
    edtdesc->setReadOnly(!editable);
    edtshort->setReadOnly(!editable);
    cmbtype->setEnabled(editable);
    cmbmend->setEnabled(editable);
    filling_ = false;
    // Called directly, because the handlers that would normally run it were held back while the
    // boxes were filled.
    applyRules();
}

void Tqvdedn::clearRow(bool forNewKey)
{
    // A new code starts from the defaults: no back-pay codes, local currency.
    shown_ = DeductionRow();
    filling_ = true;
    // For a new key the key box keeps its text. Clear also starts differently: "Yes" for a new
    // code, "No" when the screen is merely emptied.
    if (!forNewKey) edtdeduct->clear();
    edtdedn->clear();
    edtdesc->clear();
    edtshort->clear();
    // The row shown before may have locked these boxes, so they are opened again here.
    edtdesc->setReadOnly(false);
    edtshort->setReadOnly(false);
    cmbtype->setEnabled(true);
    cmbmend->setEnabled(true);
    cmbtype->setCurrentText(QStringLiteral("After Tax"));
    cmbclear->setCurrentText(forNewKey ? kYes : kNo);
    if (timingBox()) timingBox()->setCurrentIndex(0);
    clearWordShown_ = cmbclear->currentText();
    timingShown_ = timingBox() ? timingBox()->currentText() : QString();
    percentValue_ = 0;
    edtpercent->setText(dednPercentText(0));
    for (QLineEdit* e : {edtbackpaydedn, edtbackpaydesc, edtusdbackdedn, edtusddesc}) e->clear();
    usdStored_ = kN;
    usdLetter_ = kN;
    usdTouched_ = false;
    cmbnstflag->setCurrentText(kZwg);
    cmbnstflag->setEnabled(true);
    filling_ = false;
    applyRules();
}

// No row exists yet for a new code, so loadRow does not set the current deduction code; it is set
// here in shown_ and in the context.
void Tqvdedn::newKeyAccepted(const QString& key)
{
    shown_.code = key.toInt();
    ctx().dedncode = shown_.code;
}

QWidget* Tqvdedn::firstField() const { return edtdesc; }

// Shows the percentage for type "U" only, the timing box only when Clear is "No", and the US$
// back-pay boxes only for letter "B". It goes by usdLetter_, not by the word, because code 91 can
// read "Both" with another letter stored. A hidden box keeps its value, and fromScreen still uses
// it.
void Tqvdedn::applyRules()
{
    // A field and the label that names it show together.
    auto show = [this](QWidget* field, bool shown) {
        field->setVisible(shown);
        for (QLabel* label : findChildren<QLabel*>())
            if (label->buddy() == field) label->setVisible(shown);
    };
    show(edtpercent, cmbtype->currentText().left(1) == QLatin1String("U"));
    const bool timing = timingBox() && cmbclear->currentText() == kNo;
    show(cmbweek, timing && timingBox() == cmbweek);
    show(cmbmend, timing && timingBox() == cmbmend);
    const bool both = usdLetter_ == QLatin1String("B");
    show(edtusdbackdedn, both);
    // The description has no caption of its own; it shares the one of the code box, so only the
    // field itself is switched.
    edtusddesc->setVisible(both);
}

// Runs after each change of the currency box and stops early when the letter is the same. With "N"
// stored and "US$" chosen, the wanted letter is "Y"; if that is refused, the box returns to the
// word for "N" and the row counts as untouched.
void Tqvdedn::usdChanged()
{
    const QString wanted = dednUsdLetter(cmbnstflag->currentText());
    if (wanted == usdLetter_) return;
    const Context& c = ctx();
    if (currencyChangeRefused(CodeKind::Deduction, c.c2comp, c.viewyear, c.yearupdates, shownKey().toInt(), usdStored_,
                              wanted)) {
        dialogs().message(kCurrencyUsedText);
        usdLetter_ = usdStored_;
        usdTouched_ = false;
        // Putting the old word back must not run the box's own handlers, which would come back to
        // this method.
        filling_ = true;
        cmbnstflag->setCurrentText(dednUsdWord(usdStored_, shownKey().toInt(), c.p7flag122));
        filling_ = false;
        applyRules();
        return;
    }
    usdLetter_ = wanted;
    usdTouched_ = true;
    applyRules();
}

// A save takes percentValue_, not the text in the box, so a typed percentage counts only once this
// has run. checkRow therefore calls it before fromScreen.
bool Tqvdedn::percentValid() { return codescr::keepTypedAmount(edtpercent, percentValue_, dednParseAmount, dednPercentText); }

bool Tqvdedn::backPayValid(QLineEdit* code, QLineEdit* desc, const QString& previous)
{
    const QString text = code->text().trimmed();
    const int n = text.toInt();
    // A "0" means no back-pay code, since loadRow shows 0 for a row without one. It stays in the
    // box and is saved as 0.
    if (text.isEmpty() || n <= 0) {
        desc->clear();
        return true;
    }
    // Codes above 80 and the deduction itself are not even looked up and so end as not found. On
    // deduction 30, typing 30 or 95 is refused, while 31 is accepted if the company has it.
    const QVariant found = (n <= 80 && n != shownKey().toInt())
                               ? dm().ibquorin.scalar(QStringLiteral("select D1DESC from QVDEDN where D1COMP = ? and D1DEDN = ?"),
                                                      {ctx().c2comp, n})
                               : QVariant();
    if (found.isNull()) {
        dialogs().message(QStringLiteral("Invalid Deduction Code - Please re-enter"));
        code->setText(previous);
        desc->clear();
        code->setFocus();
        return false;
    }
    desc->setText(found.toString().trimmed());
    return true;
}

void Tqvdedn::backPayLeft(QLineEdit* code, QLineEdit* desc, bool usd)
{
    // The text the box had when it was entered, before a click emptied it.
    const QString entry = ctx().entrytext;
    const bool clicked = emptiedByClick_ == code;
    // The mark is used up here, so leaving the box a second time without a click does not bring an
    // old code back.
    emptiedByClick_ = nullptr;
    // The US$ back-pay code of a new code (empty on entry) is judged by the save alone.
    if (usd && entry.isEmpty()) return;
    if (code->text().trimmed().isEmpty()) {
        // Only a box the click emptied gets its code back (and is then no change): a box emptied by
        // showing a new code stays empty.
        if (clicked) {
            code->setText(entry);
            ctx().changed = changedBeforeClick_;
        }
        return;
    }
    // An unchanged code is not looked up again. With "25" on entry, typing "26" has it checked,
    // and "25" is put back if it is refused.
    if (code->text() != entry) backPayValid(code, desc, entry);
}

bool Tqvdedn::eventFilter(QObject* watched, QEvent* e)
{
    // A click in a back-pay code box empties it for a new code to be typed.
    if (e->type() == QEvent::MouseButtonPress && (watched == edtbackpaydedn || watched == edtusdbackdedn)) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (!edit->isReadOnly()) {
            // Read before the box is emptied, because emptying it can set the change mark;
            // backPayLeft puts this value back if nothing is typed.
            changedBeforeClick_ = ctx().changed;
            edit->clear();
            emptiedByClick_ = edit;
        }
    }
    // The click still goes on to the base, so the box handles it as usual after being emptied.
    return RefScreen::eventFilter(watched, e);
}

void Tqvdedn::fieldLeft(QLineEdit* edit)
{
    // A description that can be edited is copied over the abbreviation when it is left. fromScreen
    // saves the first 12 characters of that: "Medical Contribution" becomes "Medical Cont".
    if (edit == edtdesc && !edtdesc->isReadOnly() && !edtdesc->text().isEmpty()) edtshort->setText(edtdesc->text());
    if (edit == edtpercent && percentValid()) edtpercent->setText(dednPercentText(percentValue_));
    if (edit == edtbackpaydedn) backPayLeft(edtbackpaydedn, edtbackpaydesc, false);
    if (edit == edtusdbackdedn) backPayLeft(edtusdbackdedn, edtusddesc, true);
}

DeductionRow Tqvdedn::fromScreen() const
{
    // Starting from the row as shown carries over whatever the boxes do not hold or the operator
    // did not change.
    DeductionRow r = shown_;
    r.code = shownKey().toInt();
    r.desc = edtdesc->text();
    r.shortName = edtshort->text().left(12);
    // A stored type letter none of the words carries stays unless the type was changed.
    const QString word = cmbtype->currentText();
    // A new code has no stored letters to keep, so its type always comes from the box. The same
    // holds for Clear below.
    if (state() == State::Pending || word != typeShown_) {
        r.type = word.left(1);
        r.typeWord = word;
    }
    // Clear and its timing: the stored letter stays unless either box was changed.
    const QString timing = timingBox() ? timingBox()->currentText() : QString();
    if (state() == State::Pending || cmbclear->currentText() != clearWordShown_ || timing != timingShown_) {
        const DednClearing d = dednClearing(cmbclear->currentText() == kYes, ctx().c2paid, timing);
        r.clear = d.letter;
        r.clearWord = d.word;
    }
    r.nstflag = usdTouched_ ? usdLetter_ : shown_.nstflag;
    const QString back = edtbackpaydedn->text().trimmed();
    // An empty box leaves the stored code in place; a typed 0 is what removes it. The US$ code
    // works the same way.
    if (!back.isEmpty()) r.backdedn = back.toInt();
    const QString usdBack = edtusdbackdedn->text().trimmed();
    if (!usdBack.isEmpty()) r.usdbackdedn = usdBack.toInt();
    r.percent = percentValue_;
    return r;
}

bool Tqvdedn::checkRow()
{
    if (edtdesc->text().trimmed().isEmpty() || edtshort->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a valid name"));
        edtdesc->setFocus();
        return false;
    }
    if (!percentValid()) return false;
    if (!backPayValid(edtbackpaydedn, edtbackpaydesc, QString::number(shown_.backdedn))) return false;
    // Checked only while the box shows, so a code kept in the hidden box does not stop the save.
    if (edtusdbackdedn->isVisible() && !backPayValid(edtusdbackdedn, edtusddesc, QString::number(shown_.usdbackdedn)))
        return false;
    const Context& c = ctx();
    const DeductionRow r = fromScreen();
    // A type change of a code with amounts this year asks first; No keeps the stored type.
    if (state() != State::Pending && r.type != shown_.type &&
        amountsInUpdatedPeriods(CodeKind::Deduction, c.c2comp, c.viewyear, c.yearupdates, r.code) &&
        !dialogs().confirm(typeChangeQuestion(QStringLiteral("Deduction Code ") + QString::number(r.code)))) {
        // The stored type goes back without running the handlers, so applyRules is called by hand
        // to show or hide the percentage box again.
        filling_ = true;
        cmbtype->setCurrentText(typeShown_);
        filling_ = false;
        applyRules();
        return false;
    }
    // The same test as in usdChanged, made again with the amounts as they stand at the save.
    if (state() != State::Pending &&
        currencyChangeRefused(CodeKind::Deduction, c.c2comp, c.viewyear, c.yearupdates, r.code, shown_.nstflag, r.nstflag)) {
        dialogs().message(kCurrencyUsedText);
        cmbnstflag->setFocus();
        return false;
    }
    return true;
}

// This and writeOther each build the row anew from the boxes, so the boxes must still hold the row
// being saved when either runs.
void Tqvdedn::writeRow(Table& t) { writeDeductionRow(t, fromScreen()); }

void Tqvdedn::writeOther(const QString&) { writeDeductionOther(ctx().c2comp, fromScreen()); }

void Tqvdedn::rowSaved(const QString&)
{
    ctx().p7flag87 = kN;
    ctx().salgenread = kN;
}

QString Tqvdedn::undeletable(const QString& key) const
{
    const int code = key.toInt();
    // The code number is judged first, so a code that may not be deleted is refused without
    // looking for its use.
    if (!dednCodeDeletable(code)) return QStringLiteral("Cannot Delete Code ") + key;
    return codeInUse(CodeKind::Deduction, ctx().c2comp, code);
}

QStringList Tqvdedn::gridColumns(Table& t) const
{
    // The order follows the grid's headings after "Code", which is not among these values.
    return {t.field("d1desc").asString(), t.field("d1tdesc").asString(), t.field("d1cdesc").asString()};
}

} // namespace qv
