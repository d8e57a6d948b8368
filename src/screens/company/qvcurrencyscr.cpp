// "Currency Options".
#include "screens/company/qvcurrencyscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "company/currencyflags.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/captionedrow.h"
#include "screens/common/numberkeys.h"
#include "screens/common/savebar.h"
#include "screens/common/screenfit.h"
#include "screens/common/widgetfields.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/screenhelpers.h"
#include "screens/company/settingspage.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

using screenhelpers::setBase;

// The boxes that hold a list of their own rather than "Yes" and "No".
QStringList ownItems(const QString& name)
{
    // The names tested here must be matched by those in typedText. A box with a list of its own
    // that is missing from either would be treated as a yes/no box there, and its texts turned
    // into no.
    if (name == QLatin1String("cmbusd"))
        return currencyModeItems();
    if (name == QLatin1String("cmbusdlrate"))
        return leaveRateItems();
    if (name == QLatin1String("cmbaverageway"))
        return {QStringLiteral("Forecasting"), QStringLiteral("Averaging")};
    if (name == QLatin1String("cmbincomeratio"))
        return {QStringLiteral("Actual Gross"), QStringLiteral("Taxable Income")};
    if (name == QLatin1String("cmbnstsalwag"))
        return {QStringLiteral("Salary"), QStringLiteral("Rate")};
    // Any name not tested above ends here, so a new yes/no box needs no entry.
    return {kYes, kNo};
}

// A text typed or picked, as the box keeps it.
QString typedText(const QString& name, const QString& text)
{
    if (name == QLatin1String("cmbusd"))
        return currencyModeTyped(text);
    if (name == QLatin1String("cmbusdlrate"))
        return leaveRateTyped(text);
    // An unknown text falls back to one fixed item rather than being refused. Here that is the
    // first item of the list, but for the income ratio below it is the second, "Taxable Income".
    if (name == QLatin1String("cmbaverageway"))
        return text == QLatin1String("Averaging") ? text : QStringLiteral("Forecasting");
    if (name == QLatin1String("cmbincomeratio"))
        return text == QLatin1String("Actual Gross") ? text : QStringLiteral("Taxable Income");
    if (name == QLatin1String("cmbnstsalwag"))
        return text == QLatin1String("Rate") ? text : QStringLiteral("Salary");
    // The match is exact: a text in other capitals counts as unknown and becomes no.
    return text == kYes || text == kNo ? text : kNo;
}

// Gives the item that follows a text in its box's list, going round at the end. boxDoubleClicked
// uses it to step through the choices.
QString nextText(const QString& name, const QString& text)
{
    if (name == QLatin1String("cmbusd"))
        return currencyModeNext(text);
    if (name == QLatin1String("cmbusdlrate"))
        return leaveRateNext(text);
    const QStringList items = ownItems(name);
    const int i = items.indexOf(text);
    // With two items, index 1 gives 2 % 2 = 0, back to the first. A text not in the list has index
    // -1, which gives 0 as well, so it also leads to the first item.
    return items[(i + 1) % items.size()];
}

} // namespace

// Sets up the frame of the screen; the settings themselves are filled by loadstep when it is
// shown. The widgets are built first because the lines below write to them, and a003startup comes
// before the company's code and name are taken from the context.
Tqvcurrency::Tqvcurrency(QWidget* parent) : SettingsScreen(parent)
{
    setObjectName(QStringLiteral("qvcurrency"));
    setWindowTitle(QStringLiteral("Currency Options"));
    buildScreen();
    Context& c = ctx();
    c.regenflag = N;
    a003startup();
    a69rdsalgen();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    lblversion->setText(c.versioncaption);
    for (QComboBox* b : std::as_const(combos_))
        setBase(b, c.backcolour);
    for (QLineEdit* e : std::as_const(edits_))
        setBase(e, c.backcolour);
}

Tqvcurrency::~Tqvcurrency() = default;

// ---- layout -------------------------------------------------------------------------------

QComboBox* Tqvcurrency::addCombo(QVBoxLayout* column, const QString& name, const QString& caption, const QStringList& items,
                                 const QString& hint)
{
    // The name becomes the key in combos_ and labels_. It is also the key used by
    // currencyTextsFromContext and evaluateCurrency, so the spelling has to agree in all of them.
    const auto [row, label, box] = captionedCombo(this, column, name, caption, items, hint);
    combos_.insert(name, box);
    labels_.insert(name, label);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
    // One change can arrive by more than one route: a pick, the end of typing, the focus leaving
    // or a save. They all meet in boxChanged, which compares with settled_ and does nothing the
    // second time.
    connect(box, &QComboBox::textActivated, this, [this, box] { boxChanged(box); });
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { boxChanged(box); });
    return box;
}

QLineEdit* Tqvcurrency::addEdit(QVBoxLayout* column, const QString& name, const QString& caption, const QString& hint)
{
    const auto [row, label, edit] = captionedEdit(this, column, name, caption, hint);
    edit->setAlignment(Qt::AlignRight);
    edits_.insert(name, edit);
    labels_.insert(name, label);
    edit->installEventFilter(this);
    // The number is taken when editing ends and not at each key, so a half-typed figure never
    // reaches the context.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { editExit(edit); });
    return edit;
}

// Adds every row the screen can have, in one column. Which of them are seen is decided afterwards
// by evaluate, so a row is not left out here because some setting makes it pointless.
void Tqvcurrency::buildScreen()
{
    auto* page = makeNamed<QWidget>(this, "pnlpage");
    auto* outer = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    const CompanyHeading company = makeCompanyHeading(this);
    edtcompany = company.company;
    edtcompanyname = company.name;
    lblversion = makeLabel(this, "lblversion", QString());
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    top->addWidget(lblversion);
    outer->addLayout(top);
    QLabel* heading = makeLabel(this, "lblheading", QStringLiteral("Currency Options"));
    outer->addWidget(heading);

    const QStringList yn{kYes, kNo};
    addCombo(outer, QStringLiteral("cmbusd"), QStringLiteral("Payment Currency"), currencyModeItems(),
             QStringLiteral("Set to Yes if paying staff in US$"));
    addEdit(outer, QStringLiteral("edtamt"), QStringLiteral("US$ Percentage"),
            QStringLiteral("This is the Percentage to be applied for the %age Gross option"));
    addCombo(outer, QStringLiteral("cmbselectnst"), QStringLiteral("US$ only in Selected Pay Points"), yn);
    addCombo(outer, QStringLiteral("cmbzimradiffs"), QStringLiteral("Use Zimra Differences"), yn);
    addCombo(outer, QStringLiteral("cmbusdstds"), QStringLiteral("Stds Levy in Both Currencies"), yn);
    addCombo(outer, QStringLiteral("cmbforexearner"), QStringLiteral("US$ Forex Generator"), yn);
    addEdit(outer, QStringLiteral("edtminingpcent"), QStringLiteral("Percentage of Std Mining Salary"));
    addCombo(outer, QStringLiteral("cmbsalaryinusd"), QStringLiteral("Pay Basic Salary in US$"), yn);
    addCombo(outer, QStringLiteral("cmbuseaddback"), QStringLiteral("Add PAYE Shortfalls to other Currency"), yn);
    addCombo(outer, QStringLiteral("cmbaddusdsal"), QStringLiteral("Additional US$ Salary"), yn);
    addCombo(outer, QStringLiteral("cmbusdlrate"), QStringLiteral("Leave Rate in ZWG, US$ or Both Currencies"), leaveRateItems());
    addCombo(outer, QStringLiteral("cmbsplitmoney"), QStringLiteral("Separate ZWG and US$ Periods for PAYE"), yn);
    addCombo(outer, QStringLiteral("cmballtogether"), QStringLiteral("Include US$ Values from Initial ZWG Periods"), yn);
    addCombo(outer, QStringLiteral("cmbworkoutbasic"), QStringLiteral("Use Net Pay Calculator"), yn);
    addEdit(outer, QStringLiteral("edtzwlmargin"), QStringLiteral("ZWL Margin for Net Pay"));
    addCombo(outer, QStringLiteral("cmbsplitnetreqd"), QStringLiteral("Split Net Reqd by %age"), yn);
    addCombo(outer, QStringLiteral("cmbdiffnetpcents"), QStringLiteral("Different %ages per Pay Point"), yn);
    addEdit(outer, QStringLiteral("edtnetpcent"), QStringLiteral("US$ Percentage"));
    addCombo(outer, QStringLiteral("cmbaverageway"), QStringLiteral("Use Forecasting or Averaging PAYE"),
             ownItems(QStringLiteral("cmbaverageway")));
    addCombo(outer, QStringLiteral("cmbbothfds"), QStringLiteral("Use FDS to determine Net PAYE"), yn);
    addCombo(outer, QStringLiteral("cmbzimraway"), QStringLiteral("Use Zimra PAYE Method"), yn);
    addCombo(outer, QStringLiteral("cmbincomeratio"), QStringLiteral("Use Gross or Taxable Income for PAYE Ratio"),
             ownItems(QStringLiteral("cmbincomeratio")));
    addCombo(outer, QStringLiteral("cmbfirstbonus"), QStringLiteral("Accumulate Tax Free Bonus from Start of Year"), yn);
    addCombo(outer, QStringLiteral("cmbnstsalwag"), QStringLiteral("Enter Salary or Rate for US$ Salary"),
             ownItems(QStringLiteral("cmbnstsalwag")));
    outer->addStretch(1);

    const SaveExitBar bar = placeSettingsPage(this, page, QStringLiteral("E&xit "));
    imgupdate = bar.imgupdate;
    btnupdate = bar.btnupdate;
    imgexit = bar.imgexit;
    btnexit = bar.btnexit;
    connect(btnupdate, &QPushButton::clicked, this, &Tqvcurrency::btnupdateClick);
}

// ---- load and rules -------------------------------------------------------------------------

void Tqvcurrency::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Runs at each show, so the boxes are filled from the context as it stands at that moment.
    loadstep();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Fills the boxes from the context and marks the result as unchanged. It is called when the screen
// is shown and after a written save, which makes the newly saved state the one that later edits
// are compared with.
void Tqvcurrency::loadstep()
{
    Context& c = ctx();
    // While this is set, boxChanged and editExit return at once, so filling the boxes is not taken
    // for edits by the operator.
    loading_ = true;
    // The payment currency is remembered twice: the code goes to saveCurrencyFlags, and the text
    // lets btnupdateClick put the box back exactly as it was shown.
    storedMode_ = c.p7flag122;
    const CurrencyTexts t = currencyTextsFromContext();
    storedModeText_ = t.value(QStringLiteral("cmbusd"));
    for (auto it = t.begin(); it != t.end(); ++it) {
        // A key that belongs to neither a combo nor an edit is passed over.
        if (QComboBox* b = combos_.value(it.key()))
            setBox(b, it.value());
        else if (QLineEdit* e = edits_.value(it.key())) {
            e->setText(it.value());
            settled_[e] = it.value();
        }
    }
    loading_ = false;
    evaluate();
    // Cleared after evaluate, at the very end: with nothing changed, closedown neither asks to
    // save nor reads the context again.
    c.changed = N;
    c.regenflag = N;
    unsaved_ = false;
}

// Hands the combos' texts to evaluateCurrency and puts the outcome on screen: corrected texts,
// visible rows, one enabled state and one caption. It must run after any change to a box, since
// one choice can alter other boxes and rows. It does not call mark, so corrections made here do
// not by themselves count as an edit.
void Tqvcurrency::evaluate()
{
    CurrencyTexts t;
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        t[it.key()] = it.value()->currentText();
    CurrencyLayout l = evaluateCurrency(t);
    // evaluateCurrency may have altered the texts in t. setBox records the new text as settled
    // too, so leaving a corrected box later does not look like a change by the operator.
    for (auto it = combos_.begin(); it != combos_.end(); ++it)
        if (t.value(it.key()) != it.value()->currentText())
            setBox(it.value(), t.value(it.key()));
    for (const char* e : {"edtamt", "edtnetpcent"}) {
        QLineEdit* edit = edits_.value(QString::fromLatin1(e));
        // The map was filled from the combos alone, so one of these keys is in it only if
        // evaluateCurrency put it there. A box with the focus is left as it is, so that typing is
        // not overwritten.
        if (t.contains(QString::fromLatin1(e)) && !edit->hasFocus()) {
            edit->setText(t.value(QString::fromLatin1(e)));
            settled_[edit] = edit->text();
        }
    }
    // Replaces whatever evaluateCurrency said about this row: it stays hidden until F11 sets
    // averagingShown_ in ownKey.
    l.shown[QStringLiteral("cmbaverageway")] = averagingShown_;
    for (auto it = l.shown.begin(); it != l.shown.end(); ++it) {
        QWidget* w = combos_.contains(it.key()) ? static_cast<QWidget*>(combos_.value(it.key())) : edits_.value(it.key());
        if (w)
            w->parentWidget()->setVisible(it.value());
    }
    combos_.value(QStringLiteral("cmbaddusdsal"))->setEnabled(l.addUsdSalaryEnabled);
    // An empty caption means no new wording, so the label keeps the one it has.
    if (!l.salaryInUsdCaption.isEmpty())
        labels_.value(QStringLiteral("cmbsalaryinusd"))->setText(l.salaryInUsdCaption);
}

// Writes the text and its settled copy together. With setCurrentText alone, boxChanged would find
// a difference when the focus leaves and mark a change that nobody made.
void Tqvcurrency::setBox(QComboBox* box, const QString& text)
{
    box->setCurrentText(text);
    settled_[box] = text;
}

// ---- the operator's changes -----------------------------------------------------------------

void Tqvcurrency::mark()
{
    // changed makes closedown offer a save; unsaved_ makes it read the context again. Both are
    // needed because closedown clears changed before it looks at unsaved_.
    Context& c = ctx();
    c.changed = Y;
    c.regenflag = Y;   // every setting here changes how the pay is worked out
    unsaved_ = true;
}

void Tqvcurrency::boxChanged(QComboBox* box)
{
    if (loading_)
        return;
    // Leaving a box (or saving from it) without a change keeps what it shows: a text outside the
    // items, the payment currency's stored "%age of Net", is turned into an item only when changed.
    if (box->currentText() == settled_.value(box))
        return;
    const QString name = box->objectName();
    // The text is brought to an allowed item before it is compared a second time. If a box stands
    // at "No" and "maybe" is typed, the text turns back to "No", equals the settled one, and
    // nothing is marked.
    const QString t = typedText(name, box->currentText());
    if (box->currentText() != t)
        box->setCurrentText(t);
    if (t == settled_.value(box))
        return;
    // Recorded before evaluate runs, so that if the rules correct this same box, the corrected
    // text is the one that remains settled.
    settled_[box] = t;
    mark();
    evaluate();
}

void Tqvcurrency::boxDoubleClicked(QComboBox* box)
{
    if (!box->isEnabled())
        return;
    const QString name = box->objectName();
    // The shown text is first brought to an item and then moved one on. For the averaging box an
    // unknown text counts as "Forecasting", so a double click gives "Averaging".
    const QString t = nextText(name, typedText(name, box->currentText()));
    setBox(box, t);
    mark();
    evaluate();
}

// Checks a typed number, stores it in the context and shows it as the reader returns it. An
// unchanged text returns early, so passing through a box neither marks a change nor reformats it.
void Tqvcurrency::editExit(QLineEdit* edit)
{
    if (loading_)
        return;
    const QString t = edit->text();
    if (t == settled_.value(edit))
        return;
    Context& c = ctx();
    const QString name = edit->objectName();
    const PercentEntry e = name == QLatin1String("edtzwlmargin") ? readMargin(t) : readPercent(t, true);
    if (!e.ok) {
        // Refused: the text of entry again, the setting as it was.
        edit->setText(settled_.value(edit));
        // The focus returns to the box so that the number can be typed again. The context and
        // settled_ have not been touched at this point.
        edit->setFocus();
        return;
    }
    // Two boxes feed this one setting, so the figure entered last in either of them is the one in
    // force.
    if (name == QLatin1String("edtamt") || name == QLatin1String("edtnetpcent"))
        c.p7nstamt = e.value;
    else if (name == QLatin1String("edtminingpcent"))
        c.q1pcntsalary = e.value;
    else if (name == QLatin1String("edtzwlmargin"))
        c.q1zwlmargin = e.value;
    // The shown form may differ from what was typed. It is stored as settled in that form, or the
    // next time the focus leaves the box the difference would count as another edit.
    edit->setText(e.shown);
    settled_[edit] = e.shown;
    mark();
    LineEditField left(edit);
    n18edtback(left);
    evaluate();
}

// ---- save and close -------------------------------------------------------------------------

void Tqvcurrency::btnupdateClick()
{
    // A control still being typed in is taken first.
    if (QWidget* w = QApplication::focusWidget()) {
        // Saving with a key does not move the focus, so the box being typed in has not reported
        // its text yet. The calls return early when there is nothing new. A number that is refused
        // here is put back, and the save goes on with the setting as it was.
        for (QComboBox* b : std::as_const(combos_))
            if (w == b || w == b->lineEdit())
                boxChanged(b);
        for (QLineEdit* e : std::as_const(edits_))
            if (w == e)
                editExit(e);
    }
    Context& c = ctx();
    switch (saveCurrencyFlags(storedMode_)) {
    case CurrencySave::Written:
        // Takes the written state as the new starting point, stored mode included, so a second
        // save compares with what was just saved.
        loadstep();
        return;
    case CurrencySave::ModeKept: {
        // The stored mode goes back on the box as it was shown (a stored "%age of Net" with the
        // PAYE apart, which the box's rule keeps only while it shows it); the other edits stay
        // for another save.
        setBox(combos_.value(QStringLiteral("cmbusd")), storedModeText_);
        // Needed after setBox, which changes the box alone: the other rows and texts still follow
        // the mode that was turned down.
        evaluate();
        // Keeps the question on closing alive for the edits that are still waiting.
        c.changed = Y;
        return;
    }
    case CurrencySave::Refused:
    case CurrencySave::Failed:
        return;   // the edits stay on screen
    }
}

void Tqvcurrency::closedown()
{
    if (closed_)
        return;
    // Set before the question is put, so a second call, even one made while the message is open,
    // neither asks again nor closes the tables twice.
    closed_ = true;
    Context& c = ctx();
    // The question appears only when something was changed. A written save runs loadstep, which
    // clears unsaved_; if the operator cancels or the save is refused, unsaved_ stays set and the
    // context is read again at the end.
    if (c.changed == Y && dialogs().okCancel(QStringLiteral("Do you want to save the changes you made? ")))
        btnupdateClick();
    c.changed = N;
    a70salgen();
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvparamtbl, &d.qvquesttbl})
        t->close();
    // What was not saved does not stay in the context: it is read again from the rows.
    if (unsaved_)
        a003startup();
}

bool Tqvcurrency::ownKey(QKeyEvent* e)
{
    if (e->key() != Qt::Key_F11)
        return false;
    // Remembered as well as shown, because evaluate sets this row's visibility anew after each
    // change and would otherwise hide it at the next one.
    averagingShown_ = true;
    combos_.value(QStringLiteral("cmbaverageway"))->parentWidget()->show();
    return true;
}

bool Tqvcurrency::eventFilter(QObject* watched, QEvent* e)
{
    // Tells which control the event belongs to. The branches below test box and edit for null, as
    // an event concerns one kind of control or the other.
    const auto [box, edit] = watchedControl(watched);
    switch (e->type()) {
    case QEvent::FocusIn:
        enterColour({box, edit});
        break;
    case QEvent::FocusOut:
        // The same text may already have been taken when editing ended; boxChanged then finds it
        // settled and returns.
        if (box && watched == box->lineEdit()) {
            boxChanged(box);
            ComboBoxField left(box);
            n19backcolour(left);
        } else if (edit) {
            LineEditField left(edit);
            n18edtback(left);
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (box) {
            // Steps to the next item, and the event stops here so that the inner line edit does
            // not select the text. On a disabled box nothing changes.
            boxDoubleClicked(box);
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        // The number check applies to the plain edits alone; the combos take letters. A key it
        // refuses is swallowed before the line edit sees it, and one it lets pass is then tried as
        // a save or leave key.
        if (edit && refuseNumberKey(k, NumericSet::Amount))
            return true;
        if (saveOrLeaveKey(k))
            return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
