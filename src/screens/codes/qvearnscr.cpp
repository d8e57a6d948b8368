/*
 * Lets an operator view, add, change and delete a company's allowance codes, on top of the key,
 * grid and save handling of RefScreen. loadRow copies the current row into shown_ and into the
 * boxes, and applyType then decides from the allowance type and the currency settings which boxes
 * show and which words they offer. For a save, checkRow validates, fromScreen lays the boxes over
 * shown_, and writeRow and writeOther store the result. The rate, the percentage and the currency
 * letter are kept in members beside their boxes, because the boxes show rounded or translated
 * text. openTables has to run before a row is shown, since it also fills the leave types that
 * loadRow looks up. The wired handlers share ctx().entrytext, the text a box held on entry, and
 * ctx().changed, the mark of an unsaved change.
 */
#include "screens/codes/qvearnscr.h"
#include "screens/codes/codescreenhelpers.h"

#include "codes/allowcodes.h"
#include "codes/codeuse.h"
#include "codes/systemcodes.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/widgetfields.h"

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

// True when the letter is exactly one character and occurs in the list. An empty or longer text
// gives false, so a missing type falls into none of the type groups.
bool earnOneOf(const QString& letter, const char* letters)
{
    return letter.size() == 1 && QByteArray(letters).contains(letter.at(0).toLatin1());
}

// A stored letter with the word shown for it. The order of a table's rows is the order of the
// words in its box, and so also the order in which a double-click steps through them.
struct Word {
    const char* letter;
    const char* word;
};
constexpr Word kBenefits[] = {{"V", "Vehicle"}, {"E", "Education"}, {"L", "Loan"}, {"H", "Housing"}, {"S", "Sundry"}};
constexpr Word kGradeRates[] = {{"F", "Fixed Rate"}, {"G", "Rate per Grade"}, {"I", "In-House Rate"}};

// The array size is deduced, so a row added to a table reaches the box's list and both
// translations without another change.
template <size_t N>
QStringList wordsOf(const Word (&words)[N])
{
    QStringList list;
    for (const Word& w : words) list << QString::fromLatin1(w.word);
    return list;
}
// The word of a stored letter; a letter that is none of them shows as the box's default word.
template <size_t N>
QString wordFor(const Word (&words)[N], const QString& letter, const char* fallback)
{
    // The comparison is exact and case-sensitive: "L" gives "Loan", while "l" gives the fallback.
    for (const Word& w : words)
        if (letter == QLatin1String(w.letter)) return QString::fromLatin1(w.word);
    return QString::fromLatin1(fallback);
}
// Several letters can show the same word: "S" and a letter that is not in the table both give
// "Sundry". That is why fromScreen compares words before it replaces a stored letter.
QString benefitWord(const QString& letter) { return wordFor(kBenefits, letter, "Sundry"); }
QString gradeRateWord(const QString& letter) { return wordFor(kGradeRates, letter, "Fixed Rate"); }
// The reverse of wordFor, without a fallback: "Housing" gives "H", and a word that is not in the
// table gives a null string.
template <size_t N>
QString letterFor(const Word (&words)[N], const QString& word)
{
    for (const Word& w : words)
        if (word == QLatin1String(w.word)) return QString::fromLatin1(w.letter);
    return QString();
}
QStringList benefitWords() { return wordsOf(kBenefits); }
QStringList gradeRateWords() { return wordsOf(kGradeRates); }

// The currency box's words. The box speaks one of two vocabularies: "ZWG", "US$", "Both" (mode
// "E" or a split US$ salary) or "Yes", "No", "Just US$". Each table is read top down for the
// vocabulary; the first row whose text matches (null: any text) and whose type group holds the
// allowance's type letter (null: every type) gives the result. Codes paid in either or both
// currencies (CILL, leave pay, gratuity, commission; for the words shown also overtime) reach the
// third word.
enum class UsdWords { Zwg, YesNo, Any };
// In each table the rows of a vocabulary end with one that has neither text nor type group, so a
// lookup always finds a result. A row added below that one would not be reached, and a row limited
// to a type group must stand above the general row for the same text.
struct UsdRow {
    UsdWords words;
    const char* text;
    const char* types;
    const char* result;
};
// The word shown for a stored letter.
constexpr UsdRow kUsdShown[] = {
    {UsdWords::Zwg, "Y", nullptr, "US$"},     {UsdWords::Zwg, "B", "CLOGM", "Both"},
    {UsdWords::Zwg, nullptr, nullptr, "ZWG"}, {UsdWords::YesNo, "Y", nullptr, "Yes"},
    {UsdWords::YesNo, "J", "CLGM", "Just US$"}, {UsdWords::YesNo, nullptr, nullptr, "No"}};
// The letter a word is saved as, in either vocabulary.
constexpr UsdRow kUsdLetters[] = {{UsdWords::Any, "Both", nullptr, "B"},
                                  {UsdWords::Any, "US$", nullptr, "Y"},
                                  {UsdWords::Any, "Yes", nullptr, "Y"},
                                  {UsdWords::Any, "Just US$", nullptr, "J"},
                                  {UsdWords::Any, nullptr, nullptr, "N"}};
// A double-click's next word.
constexpr UsdRow kUsdSteps[] = {
    {UsdWords::Zwg, "US$", nullptr, "ZWG"},   {UsdWords::Zwg, "ZWG", "CLGM", "Both"},
    {UsdWords::Zwg, "ZWG", nullptr, "US$"},   {UsdWords::Zwg, nullptr, nullptr, "US$"},
    {UsdWords::YesNo, "Yes", nullptr, "No"},  {UsdWords::YesNo, "No", "CLGM", "Just US$"},
    {UsdWords::YesNo, "No", nullptr, "Yes"},  {UsdWords::YesNo, nullptr, nullptr, "Yes"}};
// The word a typed or chosen text becomes.
constexpr UsdRow kUsdTyped[] = {
    {UsdWords::Zwg, "ZWG", nullptr, "ZWG"},     {UsdWords::Zwg, "US$", nullptr, "US$"},
    {UsdWords::Zwg, nullptr, "CLGM", "Both"},   {UsdWords::Zwg, nullptr, nullptr, "ZWG"},
    {UsdWords::YesNo, "Yes", nullptr, "Yes"},   {UsdWords::YesNo, "No", nullptr, "No"},
    {UsdWords::YesNo, nullptr, "CLGM", "Just US$"}, {UsdWords::YesNo, nullptr, nullptr, "Yes"}};

// Stepping on from "No" shows the use of the row order: with type "C" the row for "CLGM" matches
// first and gives "Just US$", while type "T" fails that group and falls to the next "No" row,
// which gives "Yes".
template <size_t N>
QString usdLookup(const UsdRow (&rows)[N], UsdWords words, const QString& text, const QString& type)
{
    for (const UsdRow& r : rows) {
        // Any is not a wildcard here. It matches rows marked Any and nothing else, so a caller has
        // to pass the vocabulary its table was written for.
        if (r.words != words) continue;
        if (r.text && text != QLatin1String(r.text)) continue;
        // An empty type fails a row with a type group, so the lookup goes on to the general row.
        if (r.types && !earnOneOf(type, r.types)) continue;
        return QString::fromLatin1(r.result);
    }
    // The four tables above do not get this far, as each vocabulary ends in a catch-all row; a new
    // table without one would yield a null word.
    return QString();
}

// Three decimals with thousands commas: 1234.5 reads "1,234.500". earnParseAmount removes the
// commas again, so the shown text can be read back.
QString rateText(double v) { return QLocale(QLocale::English).toString(v, 'f', 3); }
// No decimals are shown: 33.4 reads "33". The text must therefore not be taken for the stored
// percentage, which pcentValue_ holds.
QString earnPercentText(double v) { return QLocale(QLocale::English).toString(v, 'f', 0); }

// A typed amount: digits with at most one point, thousands commas and a sign allowed.
bool earnParseAmount(const QString& text, double& value)
{
    // Commas and plus signs are dropped wherever they stand, so "+1,234.5" is read as 1234.5. A
    // minus sign is left for the conversion to read.
    QString s = text.trimmed();
    s.remove(QLatin1Char(','));
    s.remove(QLatin1Char('+'));
    // A blank text counts as a valid 0. A caller that wants a number to be typed has to test for
    // blank itself, as percentLeft does.
    if (s.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    // The C locale fixes the point as the decimal sign, whatever the machine's regional settings.
    // value is assigned even when the conversion fails, so a caller that must keep its old number
    // passes a local variable.
    value = QLocale::c().toDouble(s, &ok);
    return ok;
}

} // namespace

// Translates a stored letter for display: "Y" reads "US$" in mode "E" and "Yes" in the other
// modes. "B" reads "Both" in mode "E" for a type in "CLOGM", and "ZWG" there for type "T".
QString allowUsdWord(const QString& letter, const QString& type, const QString& p7flag122)
{
    // Only mode "E" shows a stored letter in the ZWG words.
    return usdLookup(kUsdShown, p7flag122 == QLatin1String("E") ? UsdWords::Zwg : UsdWords::YesNo, letter, type);
}

// The letter does not depend on type or vocabulary, so no type is passed. "ZWG", "No" and an
// unknown text all end as "N", which means that a change between those words is no change of the
// letter.
QString allowUsdLetter(const QString& word) { return usdLookup(kUsdLetters, UsdWords::Any, word, QString()); }

// With the ZWG words a type in "CLGM" goes round from "ZWG" to "Both" to "US$" and back to "ZWG";
// other types alternate between "ZWG" and "US$".
QString allowUsdStepped(const QString& word, const QString& type, bool zwgWords)
{
    return usdLookup(kUsdSteps, zwgWords ? UsdWords::Zwg : UsdWords::YesNo, word, type);
}

// Forces a free text into the vocabulary. With the Yes and No words an unknown text becomes "Just
// US$" for a type in "CLGM" and "Yes" for the others; with the ZWG words it becomes "Both" or
// "ZWG".
QString allowUsdTyped(const QString& word, const QString& type, bool zwgWords)
{
    return usdLookup(kUsdTyped, zwgWords ? UsdWords::Zwg : UsdWords::YesNo, word, type);
}

// Creates the boxes first, then the layout, then the shape handed to RefScreen, and wires the
// handlers last. setShape and the wiring take pointers to the widgets, so a new box has to be
// created before them.
Tqvearn::Tqvearn(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvearn"));
    setWindowTitle(QStringLiteral("Allowance Code Maintenance"));
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtearning = makeEdit(this, "edtearning", {.maxLength = 3});
    edtallow = makeEdit(this, "edtallow", {.maxLength = 3});
    edtdesc = makeEdit(this, "edtdesc", {.maxLength = 20});
    edtshort = makeEdit(this, "edtshort", {.maxLength = 12});
    edtrate = makeEdit(this, "edtrate", false);
    edtnstpcent = makeEdit(this, "edtnstpcent", false);
    edtbackpayallow = makeEdit(this, "edtbackpayallow", {.maxLength = 3});
    cmbtype = makeCombo(this, "cmbtype", h71earntypes(), {.editable = true, .keepList = true});
    cmbreg = makeCombo(this, "cmbreg", {kYes, kNo}, {.editable = true, .keepList = true});
    cmbclear = makeCombo(this, "cmbclear", {kYes, kNo}, {.editable = true, .keepList = true});
    // The list stays empty here because the words depend on the allowance type and the currency
    // mode; applyType fills it and refills it when the type changes.
    cmbnstflag = makeCombo(this, "cmbnstflag", {}, {.editable = true, .keepList = true});
    cmbuseforrate = makeCombo(this, "cmbuseforrate", {kYes, kNo}, {.editable = true, .keepList = true});
    cmbgrossup = makeCombo(this, "cmbgrossup", {kYes, kNo}, {.editable = true, .keepList = true});
    cmbnecallowflag = makeCombo(this, "cmbnecallowflag", {kYes, kNo}, {.editable = true, .keepList = true});
    cmballxmas = makeCombo(this, "cmballxmas", {kYes, kNo}, {.editable = true, .keepList = true});
    cmbbentype = makeCombo(this, "cmbbentype", benefitWords(), {.editable = true, .keepList = true});
    cmbgraderate = makeCombo(this, "cmbgraderate", gradeRateWords(), {.editable = true, .keepList = true});
    // makeSystemRows fills this list from the company's leave types.
    cmblvetype = makeCombo(this, "cmblvetype", {}, {.editable = true, .keepList = true});
    edtbackpaydesc = makeEdit(this, "edtbackpaydesc", false);
    edtbackpaydesc->setReadOnly(true);
    edtbackpaydesc->setFocusPolicy(Qt::NoFocus);
    // The description of the leave type; a click on it brings the leave-type grid back.
    edtlvedesc = makeEdit(this, "edtlvedesc", false);
    edtlvedesc->setReadOnly(true);
    edtlvedesc->installEventFilter(this);
    cmbnstflag->setToolTip(QStringLiteral("Is this an Allowance that is used for Paying a US$ Amount?"));
    dbgallow = makeGrid(this, "dbgallow",
        {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Type"), QStringLiteral("Clear"),
         QStringLiteral("Reg"), QStringLiteral("US$"), QStringLiteral("Rate"), QStringLiteral("Otime Use"),
         QStringLiteral("GrossUp")});
    dbglvetype = makeGrid(this, "dbglvetype", {QStringLiteral("Leave Type"), QStringLiteral("Description")},
                          {.rowHeads = true});
    // Hidden until applyType finds an allowance type that needs a leave type.
    dbglvetype->hide();
    connect(dbglvetype, &QTableWidget::cellClicked, this, [this](int r, int) { leaveTypeChosen(r); });
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take On New Code (21-80) or (121-180)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral(" Delete"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit "));
    btndelete->hide();
    btnexit->hide();

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    // The allowance grid makes room for the leave-type grid while that shows.
    auto* grids = new QVBoxLayout;
    grids->addWidget(dbgallow, 2);
    grids->addWidget(dbglvetype, 1);
    body->addLayout(grids, 1);
    CaptionedGrid form(this);
    // A caption named where the screen shows, hides or recolours it; each is its field's buddy.
    auto add = [&](const QString& caption, QWidget* w, const char* labelName = nullptr) {
        QLabel* label = labelName ? makeLabel(this, labelName, caption) : new QLabel(caption, this);
        // showField finds a caption through this link. Without it the caption would stay on the
        // screen after its field is hidden. Fields added with a null label have no caption, so
        // applyType sets their visibility directly.
        label->setBuddy(w);
        form.addRow(label, w);
    };
    add(QStringLiteral("Allowance Code"), edtearning);
    form.addRow(nullptr, edtallow);
    add(QStringLiteral("Description"), edtdesc);
    add(QStringLiteral("Abbreviation"), edtshort);
    add(QStringLiteral("Allowance Type"), cmbtype);
    add(QStringLiteral("Regular Allowance"), cmbreg);
    add(QStringLiteral("Clear at End of Pay Period"), cmbclear);
    add(QStringLiteral("Allowance Rate"), edtrate, "lblrate");
    add(QStringLiteral("Enter Amount in US$ "), cmbnstflag, "lblnostra");
    add(QStringLiteral("%age Paid in US$"), edtnstpcent, "lblnstpcent");
    add(QStringLiteral("Backpay Allowance Code"), edtbackpayallow, "lblbackpayallow");
    form.addRow(nullptr, edtbackpaydesc);
    add(QStringLiteral("Use for Overtime Calculation"), cmbuseforrate, "lbluseforrate");
    add(QStringLiteral("Gross Up to include PAYE"), cmbgrossup, "lblgrossup");
    add(QStringLiteral("Include for NEC Calculation"), cmbnecallowflag, "lblnecallowflag");
    add(QStringLiteral("Was this a Xmas Bonus in 1st Semester"), cmballxmas, "lblallxmas");
    add(QStringLiteral("Type of Benefit"), cmbbentype, "lblbentype");
    add(QStringLiteral("Specify Rate to be Used"), cmbgraderate, "lblgraderate");
    add(QStringLiteral("Leave Type"), cmblvetype, "lbllvetype");
    form.addRow(nullptr, edtlvedesc);
    body->addLayout(form.layout(), 1);
    outer->addLayout(body, 1);
    outer->addWidget(makeNavigator(QStringLiteral("DBNav1"), false));
    outer->addLayout(buttonRow(btntakeon, {btnupdate, btndelete, btnexit}));

    RefShape s;
    s.table = &dm().qvallowtbl;
    s.keyFields = QStringLiteral("a1comp;a1allow");
    s.justify = KeyJustify::Number;
    s.keyWidth = 3;
    // The minimum and maximum describe one span and cannot leave out 81 to 120, which the caption
    // of the take-on button excludes; numberAllowed is a separate rule for single codes.
    s.minNumber = 21;
    s.maxNumber = 180;
    s.numberAllowed = allowCodeNew;
    s.outOfRangeText = QStringLiteral("Invalid Allowance Code");
    s.duplicateText = [](const QString&) { return QStringLiteral("Record already exists"); };
    s.missingText = [](const QString&) { return QStringLiteral("Invalid Allowance Code - Please re-enter"); };
    // The description is read when the question is asked, not when the shape is built, so it is
    // the one on the screen at that moment.
    s.deleteQuestion = [this](const QString& key) {
        return QStringLiteral("Please confirm that you would like to delete Allowance Code ") + key +
               QLatin1Char(' ') + edtdesc->text();
    };
    s.postErrorText = [](const QString& key) { return QStringLiteral("Allowance Code ") + key + QStringLiteral(" was not saved"); };
    setShape(s, edtearning, edtallow, dbgallow, btnexit);

    trackEdit(edtdesc);
    trackEdit(edtshort);
    trackEdit(edtrate);
    trackEdit(edtnstpcent, Tracking::Colour);
    trackEdit(edtbackpayallow);
    numericEdit(edtearning, NumericSet::Code);
    numericEdit(edtallow, NumericSet::Code);
    numericEdit(edtbackpayallow, NumericSet::Code);
    numericEdit(edtrate, NumericSet::Signed);
    numericEdit(edtnstpcent, NumericSet::Signed);
    trackYesNo(cmbreg);
    trackYesNo(cmbclear);
    // Leaving the type, Clear, Regular or benefit box applies the rule of the types cleared
    // every period.
    for (QComboBox* box : {cmbtype, cmbreg, cmbclear, cmbbentype}) {
        // eventFilter accepts the box or its line edit as the watched object, so the filter is
        // installed on both.
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    for (QComboBox* box : {cmbuseforrate, cmbgrossup, cmbnecallowflag, cmballxmas}) trackYesNo(box);
    // Boxes of words that step on a double-click; a text that is none of them gives `fallback`.
    auto wordBox = [this](QComboBox* box, const QString& fallback) {
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = n19backcolour;
        h.change = [box, fallback](TextField& f) {
            // findText matches the whole text and its case, so "loan" is not found and becomes the
            // fallback word.
            if (box->findText(f.text()) < 0) f.setText(fallback);
            if (f.text() != ctx().entrytext) ctx().changed = kY;
        };
        h.dblclick = [box](TextField& f) {
            const int i = box->findText(f.text());
            // Steps to the next word and wraps round: "Sundry", the last benefit, leads to
            // "Vehicle", the first. A text that is not in the list also goes to the first word.
            f.setText(box->itemText(i >= 0 && i + 1 < box->count() ? i + 1 : 0));
            if (f.text() != ctx().entrytext) ctx().changed = kY;
        };
        // Needed after the grade rate box too, as applyType shows the rate box according to the
        // word chosen there.
        h.after = [this] { applyType(); };
        // While a row is being loaded the boxes are filled by code; taking that for input would
        // mark an untouched row as changed.
        h.active = [this] { return !loading(); };
        h.everyText = false;
        wireCombo(box, h);
    };
    wordBox(cmbbentype, QStringLiteral("Sundry"));
    wordBox(cmbgraderate, QStringLiteral("Fixed Rate"));

    // The leave type: typed, chosen or double-clicked, it is looked up among this company's types.
    ComboHandlers leave;
    leave.enter = n09entercmb;
    leave.exit = n19backcolour;
    // No fallback word is put in here: lookUpLeaveType, which runs afterwards, reports an unknown
    // type and restores the earlier one.
    leave.change = [](TextField& f) {
        if (f.text() != ctx().entrytext) ctx().changed = kY;
    };
    leave.dblclick = leave.change;
    leave.after = [this] { lookUpLeaveType(); };
    leave.active = [this] { return !loading(); };
    leave.everyText = false;
    wireCombo(cmblvetype, leave);

    ComboHandlers type;
    type.enter = n09entercmb;
    type.exit = n19backcolour;
    type.change = [](TextField& box) {
        // A text that is no type word is replaced before applyType runs, so the layout follows a
        // known type.
        if (earnTypeLetter(box.text()).isEmpty()) box.setText(QStringLiteral("Taxable"));
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    type.dblclick = [](TextField& box) {
        const QStringList words = h71earntypes();
        const int i = words.indexOf(box.text());
        // indexOf gives -1 for an unknown text, so the step lands on the first word, as it does
        // after the last one.
        box.setText(words.value(i + 1 < words.size() ? i + 1 : 0));
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    type.after = [this] { applyType(); };
    type.active = [this] { return !loading(); };
    type.everyText = false;
    wireCombo(cmbtype, type);

    ComboHandlers usd;
    usd.enter = n09entercmb;
    usd.exit = n19backcolour;
    usd.change = [this](TextField& box) {
        // The type and the vocabulary are read at the time of the change, so the same text can be
        // corrected differently after the type box has changed.
        const QString word = allowUsdTyped(box.text(), typeLetter(), zwgWords());
        if (word != box.text()) box.setText(word);
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    usd.dblclick = [this](TextField& box) {
        box.setText(allowUsdStepped(box.text(), typeLetter(), zwgWords()));
        if (box.text() != ctx().entrytext) ctx().changed = kY;
    };
    usd.after = [this] { usdChanged(); };
    usd.active = [this] { return !loading() && !filling_; };
    usd.everyText = false;
    wireCombo(cmbnstflag, usd);

    connect(btntakeon, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

void Tqvearn::openTables()
{
    // Runs before the table is opened below, so that the rows it adds are there to be read.
    makeSystemRows();
    // The company's codes 1-99 and 121-180, also after every commit.
    Table& t = dm().qvallowtbl;
    const QString filter = QStringLiteral("a1comp = ") + quoted(ctx().c2comp) +
                           QStringLiteral(" and ((a1allow < 100 and a1allow > 0) or (a1allow > 120 and a1allow < 181))");
    // An open table that already has this filter is left alone. Another company gives another
    // filter text, which closes and reopens the table.
    if (!t.isActive() || t.filter() != filter || !t.filtered()) {
        t.close();
        t.setFilter(filter);
        t.setFiltered(true);
        t.open();
    }
}

void Tqvearn::makeSystemRows()
{
    // The work is done once for the life of the screen. The flag is set before the work starts, so
    // a failed write is reported once and not tried again on the next openTables.
    if (systemRowsMade_) return;
    systemRowsMade_ = true;
    const QString comp = ctx().c2comp;
    try {
        RunTransaction run;
        // The built-in codes a company lacks, written through the code load so that they are
        // stored as every later load keeps them (the company's currency reading, the regular
        // switch of a benefit): opening another screen after this one finds nothing to change.
        f48storeallows();
        Database& db = dm().ibquorin;
        // Inserted when the company has no 'LE' row, so that an existing one keeps its own
        // description and limit. clearRow gives a new code this leave type.
        if (db.scalar(QStringLiteral("select count(*) from QVLVETYPE where L2COMP = ? and L2LVETYPE = 'LE'"), {comp}).toInt() == 0)
            db.exec(QStringLiteral("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX) values (?, 'LE', 'Normal', 66)"),
                    {comp});
        run.commit();
    } catch (const DbError& e) {
        // A failed write does not stop the screen: the leave types on file are still read below.
        dialogs().message(QStringLiteral("The built-in allowance codes were not written\n") + e.message());
    }
    // This company's leave types with a description.
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select L2LVETYPE, L2DESC from QVLVETYPE where L2COMP = ? and L2DESC <> '' order by L2LVETYPE"), {comp});
    QStringList types;
    // leaveTypes_ maps a leave type to its description and decides what lookUpLeaveType accepts: a
    // type the query did not return is refused.
    leaveTypes_.clear();
    dbglvetype->setRowCount(0);
    while (q.next()) {
        // The texts are trimmed because the later lookups use the trimmed text of the box as the
        // key; padding left in place here would make them miss.
        const QString type = q.value(0).toString().trimmed(), desc = q.value(1).toString().trimmed();
        types << type;
        leaveTypes_.insert(type, desc);
        const int r = dbglvetype->rowCount();
        dbglvetype->insertRow(r);
        dbglvetype->setItem(r, 0, new QTableWidgetItem(type));
        dbglvetype->setItem(r, 1, new QTableWidgetItem(desc));
    }
    cmblvetype->clear();
    cmblvetype->addItems(types);
}

void Tqvearn::onActivate() { cmbtype->setEnabled(true); }

void Tqvearn::loadRow(Table& t)
{
    // The row as the code reads deliver it, mended where they mend it; showing it writes nothing
    // (a save writes what is shown).
    Context& c = ctx();
    // Has to come before the reads of c below, which take the values of this row from the context.
    // The fields read through t come straight from the table row instead.
    e89allowvalues();
    AllowanceRow r;
    r.code = c.allowcode;
    r.desc = c.a1desc;
    r.shortName = c.a1short;
    r.type = c.a1type.trimmed();
    // Whatever is not "Y" counts as "N", so the comparison with the box in typeChangeAllowed deals
    // with two values only.
    r.reg = c.a1reg.trimmed() == kY ? kY : kN;
    r.clear = t.field("a1clear").asString().trimmed() == kY ? kY : kN;
    r.rate = c.a1bigrate;
    // The stored currency letter and 2019 share: kept as stored unless the operator changes them.
    r.nstflag = t.field("a1nstflag").asString().trimmed();
    if (r.nstflag.isEmpty()) r.nstflag = kN;
    r.nstpcent = t.field("a1nstpcent").asFloat();
    pcentValue_ = r.nstpcent;
    edtnstpcent->setText(earnPercentText(r.nstpcent));
    // Remembers the rounded text as the starting point. With 33.4 stored the box shows "33";
    // leaving it untouched finds the same text, and percentLeft then keeps 33.4 rather than
    // storing 33.
    pcentEntry_ = edtnstpcent->text();
    r.mayflag = c.mayflag;
    r.useforrate = c.useforrate;
    r.grossup = c.grossupflag;
    r.allxmas = t.field("a1allxmas").asString().trimmed();
    if (r.allxmas.isEmpty()) r.allxmas = kN;
    r.graderate = c.graderate;
    r.bentype = c.bentype;
    r.lvetype = c.a1lvetype;
    r.necflag = c.necflag;
    r.backpaycode = c.a1backpaycode;
    // The baseline for the rest of the visit: fromScreen starts from it, so a value without a box,
    // such as mayflag, survives a save, and typeChangeAllowed compares with it.
    shown_ = r;
    edtdesc->setText(r.desc.trimmed());
    edtshort->setText(r.shortName);
    // An unknown type letter is shown as the first word but kept unless the type is changed.
    cmbtype->setCurrentText(earnTypeLetter(allowTypeCaption(r.type)) == r.type ? allowTypeCaption(r.type)
                                                                              : QStringLiteral("Taxable"));
    // Severance pay is cleared every period and never regular, whatever the row says.
    const bool severance = r.type == QLatin1String("S");
    cmbreg->setCurrentText(r.reg == kY && !severance ? kYes : kNo);
    cmbclear->setCurrentText(r.clear == kY || severance ? kYes : kNo);
    // The unrounded rate is what fromScreen saves; the box shows it to three decimals.
    rateValue_ = r.rate;
    edtrate->setText(rateText(r.rate));
    edtbackpayallow->setText(r.backpaycode > 0 ? QString::number(r.backpaycode) : QString());
    edtbackpaydesc->setText(r.backpaycode > 0
                                ? dm().ibquorin.scalar(QStringLiteral("select A1DESC from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                                       {c.c2comp, r.backpaycode}).toString().trimmed()
                                : QString());
    cmbuseforrate->setCurrentText(r.useforrate == kY ? kYes : kNo);
    cmbgrossup->setCurrentText(r.grossup == kY ? kYes : kNo);
    cmbnecallowflag->setCurrentText(r.necflag == kY ? kYes : kNo);
    // A letter other than "N" reads as "Yes" here, and an empty one was turned into "N" above.
    cmballxmas->setCurrentText(r.allxmas == kN ? kNo : kYes);
    cmbbentype->setCurrentText(benefitWord(r.bentype));
    cmbgraderate->setCurrentText(gradeRateWord(r.graderate));
    cmblvetype->setCurrentText(r.lvetype);
    edtlvedesc->setText(leaveTypes_.value(r.lvetype));
    // The letter as the pay run reads it: a company paying in one currency only reads its own.
    usdStored_ = c.usdflag;
    // usdLetter_ follows the operator's choice while usdStored_ stays as the value to return to.
    // The row's own letter is kept apart in shown_.nstflag, and an untouched box writes that one
    // back.
    usdLetter_ = usdStored_;
    usdTouched_ = false;
    // Comes after the type, the grade rate and the currency members are set, since it reads all of
    // them.
    applyType();
    // Codes whose description and abbreviation may be changed: 90 and 93 are among them, 91 and 92
    // are not. Code 13 keeps its texts but may change type, and codes 1 and 2 have a locked rate.
    const bool editable = r.code == 3 || r.code == 4 || r.code == 5 || r.code == 10 || (r.code >= 14 && r.code <= 17) ||
                          (r.code >= 21 && r.code <= 90) || r.code == 93 || r.code == 94 || (r.code >= 121 && r.code <= 180);
    edtdesc->setReadOnly(!editable);
    edtshort->setReadOnly(!editable);
    cmbtype->setEnabled(editable || r.code == 13);
    edtrate->setEnabled(r.code != 1 && r.code != 2);
    // A leave type that is not on file is reported each time such a code is shown; the stored
    // type stays unless the operator chooses another.
    if (leaveTypeRule()) lookUpLeaveType();
}

void Tqvearn::clearRow(bool forNewKey)
{
    // A new code starts from the defaults, never from the settings of the code shown before.
    AllowanceRow r;
    // fromScreen copies shown_, so the old row must be replaced here as well as in the boxes, or
    // its settings without a box would be saved under the new code.
    shown_ = r;
    // With a new key the number has just been entered and must stay.
    if (!forNewKey) edtearning->clear();
    edtallow->clear();
    edtdesc->clear();
    edtshort->clear();
    // The code shown before may have locked these fields, so they are opened again.
    edtdesc->setReadOnly(false);
    edtshort->setReadOnly(false);
    cmbtype->setEnabled(true);
    edtrate->setEnabled(true);
    cmbtype->setCurrentText(QStringLiteral("Taxable"));
    cmbreg->setCurrentText(kYes);
    cmbclear->setCurrentText(kNo);
    rateValue_ = 0;
    edtrate->setText(rateText(0));
    pcentValue_ = 0;
    edtnstpcent->setText(earnPercentText(0));
    pcentEntry_ = edtnstpcent->text();
    edtbackpayallow->clear();
    edtbackpaydesc->clear();
    for (QComboBox* box : {cmbuseforrate, cmbgrossup, cmbnecallowflag, cmballxmas}) box->setCurrentText(kNo);
    cmbbentype->setCurrentText(QStringLiteral("Sundry"));
    cmbgraderate->setCurrentText(QStringLiteral("Fixed Rate"));
    cmblvetype->setCurrentText(QStringLiteral("LE"));
    edtlvedesc->setText(leaveTypes_.value(QStringLiteral("LE")));
    usdStored_ = kN;
    usdLetter_ = kN;
    // Must be reset before applyType, which would otherwise show the letter chosen for the
    // previous code.
    usdTouched_ = false;
    applyType();
}

void Tqvearn::newKeyAccepted(const QString& key) { shown_.code = key.toInt(); }

QWidget* Tqvearn::firstField() const { return edtdesc; }

QString Tqvearn::typeLetter() const
{
    const QString letter = earnTypeLetter(cmbtype->currentText());
    // When the box holds no known type word, the letter of the loaded row stands in, so the layout
    // does not jump while a word is incomplete.
    return letter.isEmpty() ? shown_.type : letter;
}

bool Tqvearn::zwgWords() const { return ctx().p7flag122 == QLatin1String("E") || ctx().q1flag57 == kY; }

// Fits the screen to the allowance type: it rebuilds the currency words and shows or hides the
// fields that depend on the type, the company's settings and the code. It runs after a load or a
// clear, after a change of type, benefit or grade rate, and after a refused change is undone. It
// reads the boxes and the currency members, so these have to be up to date first.
void Tqvearn::applyType()
{
    const QString type = typeLetter();
    const Context& c = ctx();
    QStringList words;
    if (zwgWords()) {
        words << QStringLiteral("ZWG") << QStringLiteral("US$");
        if (earnOneOf(type, "CLOGM")) words << QStringLiteral("Both");
    } else {
        words << kYes << kNo;
        if (earnOneOf(type, "CLGM")) words << QStringLiteral("Just US$");
    }
    // Clearing and refilling the list changes the box's text. The flag keeps the currency handler
    // from taking this for a choice of the operator, which would lead through usdChanged back into
    // this method.
    filling_ = true;
    cmbnstflag->clear();
    cmbnstflag->addItems(words);
    // A choice already made by the operator survives a change of type; otherwise the stored letter
    // is shown.
    cmbnstflag->setCurrentText(allowUsdWord(usdTouched_ ? usdLetter_ : usdStored_, type, c.p7flag122));
    // The viewed period is paid in both currencies, or in one other than the company's mode now.
    const QString mode = c.periodmode.isEmpty() ? c.p7flag122 : c.periodmode;
    // Mode "E" passes by itself. A period in mode "A" passes when the company is now in "N",
    // because the two differ, but not when both are "A".
    const bool bothcurrencies =
        (mode != QLatin1String("N") && mode != QLatin1String("A")) || mode != c.p7flag122;
    // This outranks the conditions below: for types "C" and "L" the currency box stays hidden even
    // when q1flag57 is "Y".
    const bool hiddenForType = (c.q1flag25 == kY || c.p7flag122 == QLatin1String("C")) && earnOneOf(type, "CL");
    const bool shown = !hiddenForType && (c.q1flag57 == kY || ((bothcurrencies || c.p7flag122 == QLatin1String("E") ||
                                                                c.p7flag122 == QLatin1String("C")) &&
                                                               c.q1flag60 == kN));
    filling_ = false;
    showField(cmbnstflag, shown);
    const bool gradeRate = c.p7sector == QLatin1String("Agr") && c.q1flag42 == kY && type == QLatin1String("D");
    showField(cmbgraderate, gradeRate);
    // The rate applies to types "D", "O", "T" and "N". Where the grade rate box is in use, the
    // rate is asked for only while that box reads "Fixed Rate".
    showField(edtrate, earnOneOf(type, "DOTN") && (!gradeRate || cmbgraderate->currentText() == QLatin1String("Fixed Rate")));
    // Code 91 stands in when the company has set no code of its own, so with nothing set the
    // backpay fields show for code 91 as well as for type "O".
    const int service = c.q1servallowcode > 0 ? c.q1servallowcode : 91;
    const int code = shownKey().toInt();
    const bool backPay = type == QLatin1String("O") || (code > 0 && code == service);
    showField(edtbackpayallow, backPay);
    edtbackpaydesc->setVisible(backPay);
    showField(cmbuseforrate, earnOneOf(type, "TX"));
    showField(cmballxmas, type == QLatin1String("X") && c.twosem && c.c2taxyear < 2020);
    showField(cmbgrossup, c.p7flag75 == kY && earnOneOf(type, "TIBEMF"));
    showField(cmbbentype, type == QLatin1String("B"));
    const bool leave = leaveTypeRule();
    showField(cmblvetype, leave);
    edtlvedesc->setVisible(leave);
    // The grid comes back on a run of this method for a leave allowance, even if a choice in it
    // had hidden it.
    dbglvetype->setVisible(leave);
    showField(cmbnecallowflag, c.p7sector == QLatin1String("Com"));
    cmbreg->setEnabled(!earnOneOf(type, "BS"));
    // Stays last, because the percentage box depends on the visibility and the word of the
    // currency box set above.
    applyPercent();
}

bool Tqvearn::clearedEachPeriod() const
{
    const QString letter = earnTypeLetter(cmbtype->currentText());
    const QString type = letter.isEmpty() ? shown_.type : letter;
    // Severance pay always; back pay at a rate when the code is new.
    return type == QLatin1String("S") || (type == QLatin1String("R") && state() == State::Pending);
}

// Puts Clear to "Yes" and Regular to "No" for the types that demand it. It runs when one of four
// boxes loses the focus, and does nothing during a load, where loadRow sets both boxes itself.
void Tqvearn::clearRule()
{
    if (loading() || !clearedEachPeriod()) return;
    // Marked as changed only if the rule alters a box; passing through boxes that already agree
    // leaves the mark alone.
    if (cmbclear->currentText() != kYes || cmbreg->currentText() != kNo) ctx().changed = kY;
    cmbclear->setCurrentText(kYes);
    cmbreg->setCurrentText(kNo);
    keepEntryText(cmbclear);
    keepEntryText(cmbreg);
}

void Tqvearn::applyPercent()
{
    // isVisibleTo asks whether the box would show once the screen does. isVisible would give false
    // while the screen itself is still hidden, as it may be during a load. The word "Yes" belongs
    // to the Yes and No vocabulary, so the percentage does not show with the ZWG words.
    showField(edtnstpcent, ctx().c2taxyear == 2019 && cmbnstflag->isVisibleTo(this) && cmbnstflag->currentText() == kYes);
}

void Tqvearn::fieldEntered(QLineEdit* edit)
{
    if (edit == edtnstpcent) pcentEntry_ = edit->text();
}

// Takes over the typed percentage when the box is left, and again from checkRow. It returns false
// after a refusal, with the focus back in the box, so that a save stops there.
bool Tqvearn::percentLeft()
{
    const QString text = edtnstpcent->text();
    // The texts are compared, not the numbers, because the box shows a rounded value; an unchanged
    // text must not replace the exact one.
    if (text == pcentEntry_) return true;
    ctx().changed = kY;
    double v = 0;
    // A blank box is refused here although earnParseAmount reads it as 0.
    if (!earnParseAmount(text, v) || text.trimmed().isEmpty()) {
        // Not a number: the percentage keeps its value.
        dialogs().message(QStringLiteral("Invalid Percentage"));
        edtnstpcent->setText(earnPercentText(pcentValue_));
        // The restored text becomes the new starting point, so leaving the box again without
        // typing raises no second message.
        pcentEntry_ = edtnstpcent->text();
        edtnstpcent->setFocus();
        return false;
    }
    // Both ends are allowed: 0 and 100 pass, 100.5 does not.
    if (v < 0 || v > 100) {
        // Outside 0-100: the box reads 0, and 0 is what a save writes.
        dialogs().message(QStringLiteral("Invalid Percentage"));
        pcentValue_ = 0;
        edtnstpcent->setText(QStringLiteral("0"));
        pcentEntry_ = edtnstpcent->text();
        edtnstpcent->setFocus();
        return false;
    }
    // The typed decimals are kept: 12.6 is stored as 12.6 and shown as "13".
    pcentValue_ = v;
    edtnstpcent->setText(earnPercentText(v));
    pcentEntry_ = edtnstpcent->text();
    return true;
}

void Tqvearn::showField(QWidget* field, bool shown)
{
    field->setVisible(shown);
    for (QLabel* label : findChildren<QLabel*>())
        if (label->buddy() == field) label->setVisible(shown);
}

bool Tqvearn::leaveTypeRule() const
{
    const QString letter = earnTypeLetter(cmbtype->currentText());
    const QString type = letter.isEmpty() ? shown_.type : letter;
    // Code 7 is exempt: it shows no leave type fields even with type "L", and loadRow looks up no
    // leave type for it.
    return type == QLatin1String("L") && shownKey().toInt() != 7;
}

bool Tqvearn::lookUpLeaveType()
{
    const QString type = cmblvetype->currentText().trimmed();
    // The lookup is exact, so case matters; blanks around the typed text do not.
    auto it = leaveTypes_.constFind(type);
    if (it == leaveTypes_.cend()) {
        dialogs().message(QStringLiteral("Invalid Leave Type"));
        // Typed by the operator: the box returns to the type it held on entry.
        if (!loading() && cmblvetype->currentText() != ctx().entrytext) {
            cmblvetype->setCurrentText(ctx().entrytext);
            edtlvedesc->setText(leaveTypes_.value(ctx().entrytext.trimmed()));
            cmblvetype->setFocus();
        } else {
            // During a load, or when the text is the one held on entry, there is no earlier type
            // to go back to. The box keeps its text and just the description is cleared.
            edtlvedesc->clear();
        }
        return false;
    }
    edtlvedesc->setText(it.value());
    return true;
}

void Tqvearn::leaveTypeChosen(int row)
{
    const QTableWidgetItem* item = dbglvetype->item(row, 0);
    if (!item) return;
    cmblvetype->setCurrentText(item->text());
    edtlvedesc->setText(dbglvetype->item(row, 1) ? dbglvetype->item(row, 1)->text() : QString());
    keepEntryText(cmblvetype);
    dbglvetype->hide();
    // Marked as changed for whatever row is clicked, even if it holds the type already in the box.
    ctx().changed = kY;
    btnupdate->setFocus();
}

bool Tqvearn::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        for (QComboBox* box : {cmbtype, cmbreg, cmbclear, cmbbentype})
            if (watched == box || watched == box->lineEdit()) {
                clearRule();
                break;
            }
    // A click on the leave type's description shows the leave-type controls again.
    if (watched == edtlvedesc && e->type() == QEvent::MouseButtonPress) {
        // Asked again at the click, since the type may have changed since the controls were last
        // shown.
        const bool leave = leaveTypeRule();
        showField(cmblvetype, leave);
        edtlvedesc->setVisible(leave);
        dbglvetype->setVisible(leave);
    }
    // Handled events are passed on as well, so the base class still does its own work on them.
    return RefScreen::eventFilter(watched, e);
}

void Tqvearn::usdChanged()
{
    const QString wanted = allowUsdLetter(cmbnstflag->currentText());
    // Letters are compared rather than words, so a change from "ZWG" to "No" ends here.
    if (wanted == usdLetter_) return;
    const Context& c = ctx();
    const int code = shownKey().toInt();
    // The comparison is with the stored letter, not with the previous choice, so what counts is
    // the difference a save would make.
    if (currencyChangeRefused(CodeKind::Allowance, c.c2comp, c.viewyear, c.yearupdates, code, usdStored_, wanted)) {
        dialogs().message(kCurrencyUsedText);
        usdLetter_ = usdStored_;
        usdTouched_ = false;
        // With usdTouched_ off, this puts the stored letter's word back into the box and resets
        // the fields that depend on it.
        applyType();
        return;
    }
    usdLetter_ = wanted;
    // From here on fromScreen writes usdLetter_ instead of the letter in the row.
    usdTouched_ = true;
    applyPercent();
}

bool Tqvearn::rateValid() { return codescr::keepTypedAmount(edtrate, rateValue_, earnParseAmount, rateText); }

void Tqvearn::fieldLeft(QLineEdit* edit)
{
    // The abbreviation follows the description, cut to the 12 characters its box can hold:
    // "Housing Allowance" gives "Housing Allo". This happens each time the description is left
    // while it may be edited, and replaces what the abbreviation held.
    if (edit == edtdesc && !edtdesc->isReadOnly()) edtshort->setText(edtdesc->text().left(12));
    if (edit == edtrate && rateValid()) edtrate->setText(rateText(rateValue_));
    if (edit == edtnstpcent) percentLeft();
    if (edit == edtbackpayallow) backPayValid();
}

bool Tqvearn::backPayValid()
{
    const QString text = edtbackpayallow->text().trimmed();
    const int code = text.toInt();
    // A blank or zero code means no backpay code and is accepted; only the description is cleared.
    if (text.isEmpty() || code <= 0) {
        edtbackpaydesc->clear();
        return true;
    }
    // A code cannot name itself, and it must be below 81 or from 121 to 180: 80 and 121 can be
    // used, 81 and 120 cannot.
    const bool usable = code != shownKey().toInt() && (code < 81 || (code >= 121 && code <= 180));
    const QVariant desc = usable ? dm().ibquorin.scalar(QStringLiteral("select A1DESC from QVALLOW where A1COMP = ? and A1ALLOW = ?"),
                                                        {ctx().c2comp, code})
                                 : QVariant();
    // An unusable code was not looked up and is null too, so it gets the same refusal as a code
    // that is not on file.
    if (desc.isNull()) {
        dialogs().message(QStringLiteral("Invalid Allowance Code ") + text + QStringLiteral(" - Please re-enter"));
        // Goes back to the code loaded with the row, not to one typed earlier in the same visit.
        edtbackpayallow->setText(shown_.backpaycode > 0 ? QString::number(shown_.backpaycode) : QString());
        edtbackpayallow->setFocus();
        return false;
    }
    edtbackpaydesc->setText(desc.toString().trimmed());
    return true;
}

bool Tqvearn::typeChangeAllowed()
{
    // A code that is still being taken on has no stored type to protect.
    if (state() == State::Pending) return true;
    const AllowanceRow r = fromScreen();
    // Severance pay's Regular "No" is the type's rule, not a change of the operator's.
    if (r.type == shown_.type && (r.reg == shown_.reg || clearedEachPeriod())) return true;
    const Context& c = ctx();
    // The question is asked only when the code has amounts in updated periods; without them the
    // change goes through silently.
    if (!amountsInUpdatedPeriods(CodeKind::Allowance, c.c2comp, c.viewyear, c.yearupdates, r.code)) return true;
    if (dialogs().confirm(typeChangeQuestion(QStringLiteral("Allowance Code ") + QString::number(r.code)))) return true;
    // No: the stored type and regular mark stay.
    cmbtype->setCurrentText(allowTypeCaption(shown_.type));
    cmbreg->setCurrentText(shown_.reg == kY ? kYes : kNo);
    // Has to follow the return to the stored type, so that the fields and currency words fit it
    // again.
    applyType();
    return false;
}

AllowanceRow Tqvearn::fromScreen() const
{
    AllowanceRow r = shown_;
    r.code = shownKey().toInt();
    r.desc = edtdesc->text();
    r.shortName = edtshort->text();
    const QString letter = earnTypeLetter(cmbtype->currentText());
    // An unknown stored letter stays unless the operator chose another type.
    if (!letter.isEmpty() && allowTypeCaption(shown_.type) != cmbtype->currentText()) r.type = letter;
    if (r.type.isEmpty()) r.type = QStringLiteral("T");
    r.reg = cmbreg->currentText() == kYes ? kY : kN;
    r.clear = cmbclear->currentText() == kYes ? kY : kN;
    // Repeats clearRule for a save made before the focus has left the box, when the boxes may not
    // show the rule yet.
    if (clearedEachPeriod()) {
        r.clear = kY;
        r.reg = kN;
    }
    r.rate = rateValue_;
    r.nstpcent = pcentValue_;
    // The stored letter is written back unless the operator changed the box.
    r.nstflag = usdTouched_ ? usdLetter_ : shown_.nstflag;
    const QString back = edtbackpayallow->text().trimmed();
    if (!back.isEmpty()) r.backpaycode = back.toInt();
    r.useforrate = cmbuseforrate->currentText() == kYes ? kY : kN;
    r.grossup = cmbgrossup->currentText() == kYes ? kY : kN;
    r.necflag = cmbnecallowflag->currentText() == kYes ? kY : kN;
    r.allxmas = cmballxmas->currentText() == kNo ? kN : kY;
    // A stored letter the boxes do not know stays unless its box was changed.
    if (cmbbentype->currentText() != benefitWord(shown_.bentype))
        r.bentype = letterFor(kBenefits, cmbbentype->currentText());
    // For example, a stored letter missing from the table shows "Fixed Rate"; an untouched box
    // keeps that letter, while a choice of "In-House Rate" writes "I".
    if (cmbgraderate->currentText() != gradeRateWord(shown_.graderate))
        r.graderate = letterFor(kGradeRates, cmbgraderate->currentText());
    if (!cmblvetype->currentText().trimmed().isEmpty()) r.lvetype = cmblvetype->currentText().trimmed();
    return r;
}

// Runs the checks that need no decision first, so the operator is not asked to confirm a type
// change on a row that would then be refused for its name, rate or percentage.
bool Tqvearn::checkRow()
{
    if (edtdesc->text().trimmed().isEmpty() || edtshort->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter a valid name"));
        edtdesc->setFocus();
        return false;
    }
    // The boxes are checked here as well as on leaving them, because a save can start while the
    // focus is still in one.
    if (!rateValid() || !backPayValid()) return false;
    // A hidden percentage is not checked; fromScreen still writes pcentValue_, so the loaded value
    // is kept.
    if (edtnstpcent->isVisibleTo(this) && !percentLeft()) return false;
    if (!typeChangeAllowed()) return false;
    const Context& c = ctx();
    const AllowanceRow r = fromScreen();
    // For a new code the letter is passed as both the old and the new one, as there is no stored
    // letter to differ from. For an existing code the row's own letter is the old one.
    if (currencyChangeRefused(CodeKind::Allowance, c.c2comp, c.viewyear, c.yearupdates, r.code,
                              state() == State::Pending ? r.nstflag : shown_.nstflag, r.nstflag)) {
        dialogs().message(kCurrencyUsedText);
        cmbnstflag->setFocus();
        return false;
    }
    return true;
}

void Tqvearn::writeRow(Table& t) { writeAllowanceRow(t, fromScreen()); }

// Reads the screen a second time, so the boxes must not change between writeRow and this call, or
// the two writes would disagree.
void Tqvearn::writeOther(const QString&) { writeAllowanceOther(ctx().c2comp, fromScreen()); }

void Tqvearn::rowSaved(const QString&)
{
    Context& c = ctx();
    c.p7flag87 = kN;
    c.salgenread = kN;
}

QString Tqvearn::undeletable(const QString& key) const
{
    const int code = key.toInt();
    // Tested before the use of the code is looked up, so a code that may not be deleted gets its
    // own message whether it is in use or not.
    if (!allowCodeDeletable(code)) return QStringLiteral("Cannot Delete Allowance Code ") + key;
    return codeInUse(CodeKind::Allowance, ctx().c2comp, code);
}

QStringList Tqvearn::gridColumns(Table& t) const
{
    // The values follow the grid's headings from "Description" on; the "Code" column is not
    // supplied here. A column added to the grid needs its value at the same place in this list.
    return {t.field("a1desc").asString(),       t.field("a1tdesc").asString(),      t.field("a1cdesc").asString(),
            t.field("a1rdesc").asString(),       t.field("a1nstflag").asString(),    rateText(t.field("a1bigrate").asFloat()),
            t.field("a1useforrate").asString(), t.field("a1grossup").asString()};
}

} // namespace qv
