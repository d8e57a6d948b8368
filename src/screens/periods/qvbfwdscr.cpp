/*
 * Edits one employee's year-to-date take-on totals at a time, in one currency or in two. The base
 * class owns the frame, the employee list, stepping, year change, saving and deletion; the two
 * derived screens supply the amount boxes, the loading, the totals and the record to save. Figures
 * live in the text of the boxes: loading writes them there, recalc refreshes the totals, and
 * saving reads them back. An employee is current while shown_ is not empty, and changed_ decides
 * whether leaving that employee asks to save. A derived constructor must call buildForm, and the
 * first show then fills the list.
 */
#include "screens/periods/qvbfwdscr.h"
#include "screens/common/screenfit.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

Database& db() { return dm().ibquorin; }

// Runs a handler's work: a failure to read or write is shown, never left to leave the handler.
template <class F>
bool guarded(F&& work)
{
    try {
        work();
        return true;
    } catch (const std::exception& e) {
        dialogs().message(QStringLiteral("The take-on could not be read or written: ") + failureCause(e));
        return false;
    }
}

// Drops trailing spaces and keeps leading ones, since a right-justified number carries its padding
// in front: "   12 " becomes "   12", the form edtempnoExit looks up.
QString padless(QString s)
{
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    return s;
}

} // namespace

// ---- the shared frame ----

TakeOnScreen::TakeOnScreen(const QString& name, QWidget* parent) : QDialog(parent)
{
    // The form is not built here: buildForm calls the virtual buildBoxes, which reaches the
    // derived class once that class's own constructor is running.
    setObjectName(name);
    setWindowTitle(QStringLiteral("YTD Totals Takeon"));
}

void TakeOnScreen::buildForm()
{
    // The fields and the employee list stand on a page that scrolls on a small display, made
    // before them so that they keep their tab order on it; the buttons stay in view below.
    auto* page = new QWidget(this);
    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(new QLabel(QStringLiteral("Company"), this), 0, 0);
    head->addWidget(edtcompany, 0, 1);
    head->addWidget(edtcompanyname, 0, 2);
    edtscryear = makeEdit(this, "edtscryear", true);
    head->addWidget(new QLabel(QStringLiteral("Financial Year"), this), 1, 0);
    head->addWidget(edtscryear, 1, 1);
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5});
    head->addWidget(new QLabel(QStringLiteral("Employee Number"), this), 2, 0);
    head->addWidget(edtempno, 2, 1);
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    head->addWidget(new QLabel(QStringLiteral("Surname"), this), 3, 0);
    head->addWidget(edtname, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("First Name"), this), 3, 2);
    head->addWidget(edtfirst, 3, 3);

    auto* amounts = new QGridLayout;
    buildBoxes(amounts);

    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("Name")},
                          {.oneRow = false});

    const ButtonForm enterPresses{.enterMayPress = true};
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"), enterPresses);
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"), enterPresses);
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update (F9)"), enterPresses);
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete Record"), enterPresses);
    // Hidden, but deletion stays within reach through imgdelete and the Delete key, just as
    // leaving does through imgexit and the Leave key.
    btndelete->hide();
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit (Esc)"), enterPresses);
    btnexit->hide();
    imgupdate = makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    imgdelete = makeImage(this, "imgdelete", QStringLiteral("Delete Record (F6)"), {.hintIsText = false});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Click here or Press the Escape Button to exit this screen"), {.hintIsText = false});
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, btnupdate, btndelete, btnexit, imgupdate, imgdelete, imgexit})
        buttons->addWidget(w);

    auto* body = new QHBoxLayout(page);
    body->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addLayout(head);
    left->addLayout(amounts);
    body->addLayout(left);
    body->addWidget(dbgpmaster);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollingPage(page), 1);
    outer->addLayout(buttons);

    connect(btnupdate, &QPushButton::clicked, this, &TakeOnScreen::btnupdateClick);
    connect(imgupdate, &QToolButton::clicked, this, &TakeOnScreen::btnupdateClick);
    connect(btnnext, &QPushButton::clicked, this, &TakeOnScreen::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &TakeOnScreen::btnpriorClick);
    connect(btndelete, &QPushButton::clicked, this, &TakeOnScreen::confirmdelete);
    connect(imgdelete, &QToolButton::clicked, this, &TakeOnScreen::confirmdelete);
    connect(btnexit, &QPushButton::clicked, this, &TakeOnScreen::exitScreen);
    connect(imgexit, &QToolButton::clicked, this, &TakeOnScreen::exitScreen);
    // Qt emits this on Enter as well as on loss of focus, so one typed number can be looked up
    // twice; the second lookup reloads the same employee.
    connect(edtempno, &QLineEdit::editingFinished, this, &TakeOnScreen::edtempnoExit);
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) { dbgpmasterCellClick(row); });
    edtempno->installEventFilter(this);
    edtscryear->installEventFilter(this);
    keys_ = new ScreenKeys(this);
    // The Save key saves and closes the screen, whereas the Update button and image save and go on
    // to the next employee.
    keys_->on(ScreenKey::Save, [this] { saveAndClose(); });
    keys_->on(ScreenKey::Delete, [this] { confirmdelete(); });
    keys_->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys_->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys_->on(ScreenKey::Leave, [this] { exitScreen(); });
}

// Makes an amount box and files it in boxes_ under its name, which is how box, val, put and
// clearBoxes reach it. A computed box is read-only, is listed in computed_ and has no amountLeft
// handler, because recalc fills it. The name must be unique within the screen, or the later box
// replaces the earlier one in the map.
QLineEdit* TakeOnScreen::amountBox(const char* name, bool computed)
{
    QLineEdit* e = makeEdit(this, name, EditForm{.readOnly = computed, .alignment = Qt::AlignRight});
    // format is virtual; as the derived constructor is already running, the opening zero appears
    // in that screen's own style, "0.00" or "0".
    e->setText(format(0));
    e->installEventFilter(this);
    boxes_[QLatin1String(name)] = e;
    if (computed) {
        computed_ << QLatin1String(name);
    } else {
        connect(e, &QLineEdit::editingFinished, this, [this, e] { amountLeft(e); });
    }
    return e;
}

QLineEdit* TakeOnScreen::box(const char* name) const
{
    auto it = boxes_.find(QLatin1String(name));
    return it == boxes_.end() ? nullptr : it->second;
}

// Reads the amount from the box's displayed text, so what is saved is what is seen. A name with no
// box counts as zero.
long double TakeOnScreen::val(const char* name) const
{
    const QLineEdit* e = box(name);
    if (!e) return 0;
    return readAmountText(e->text(), 2, true).value;
}

// Setting the text from code does not emit editingFinished, so filling a box this way does not
// mark the employee as changed. A name with no box is ignored.
void TakeOnScreen::put(const char* name, long double v)
{
    if (QLineEdit* e = box(name)) e->setText(format(v));
}

// The English locale is fixed so that the text does not follow the machine's regional settings:
// 1234.5 shows as "1,234.50".
QString TakeOnScreen::format(long double v) const { return QLocale(QLocale::English).toString(double(b10cents(v)), 'f', 2); }

void TakeOnScreen::clearBoxes()
{
    for (auto& [name, e] : boxes_) e->setText(format(0));
}

// Handles focus, keys and clicks for the amount boxes, the number box and the year box. Returning
// true swallows a refused key; the other events go on to the dialog after their work here.
bool TakeOnScreen::eventFilter(QObject* watched, QEvent* e)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && edit != edtempno && e->type() == QEvent::FocusIn) {
        // Remembers the text at entry, so that amountLeft can tell an edit from merely passing
        // through the box.
        entered_ = edit->text();
    } else if (edit && edit != edtempno && e->type() == QEvent::KeyPress && !edit->isReadOnly()) {
        // Digits, sign and point: no thousands separator.
        if (refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Signed)) return true;
    } else if (watched == edtempno && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress)) {
        // A new number is to be typed: the shown employee's changes are asked about first, and
        // until a number is found no employee is current (Update does not save empty boxes
        // over the last one shown).
        if (e->type() == QEvent::FocusIn) asksavechanges();
        // A click in the box when it already has the focus clears it as well, so the next number
        // can be typed without deleting the old one.
        edtempno->clear();
        shown_.clear();
        edtname->clear();
        edtfirst->clear();
        // While loading_ is set, amountLeft returns at once, so clearing the boxes cannot count as
        // typing.
        loading_ = true;
        clearBoxes();
        loading_ = false;
        changed_ = false;
    } else if (watched == edtscryear && e->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
    }
    return QDialog::eventFilter(watched, e);
}

// Tidies an amount when its box is left: text that does not read as an amount becomes zero, the
// rest is rewritten in the screen's format, and the totals follow. With "0.00" at entry and
// "1250.5" typed, changed_ is set and the box shows "1,250.50".
void TakeOnScreen::amountLeft(QLineEdit* e)
{
    if (loading_) return;
    if (e->text() != entered_) changed_ = true;
    QString after, good;
    long double v = 0;
    c01formatamt(e->text(), after, v, good, 2);
    if (good != QLatin1String("Y")) v = 0;
    e->setText(format(v));
    // Takes the rewritten text as the new starting point; otherwise Enter followed by leaving the
    // box would compare against the old text and report a second change.
    entered_ = e->text();
    recalc();
}

void TakeOnScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once, for instance after being hidden; the list and the
    // opening employee are set up on the first show alone.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void TakeOnScreen::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // A year already being viewed wins; with none set (zero or less) the company's tax year is
    // used.
    year_ = c.viewyear > 0 ? c.viewyear : c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtscryear->setText(QString::number(year_));
    guarded([this] {
        takeon::ensureTakeOnCodes();
        fillEmployees();
    });
    // Runs even when the list could not be read, so the boxes still get their read-only state and
    // labels.
    opening();
    changed_ = false;
    if (c.c2showfirst.trimmed() == QLatin1String("Y") && !numbers_.isEmpty()) checkandshowemployee(numbers_.first());
}

// Rebuilds the grid and numbers_ together. Row i of the grid is numbers_[i], and clicking,
// stepping and row selection rely on that, so the grid must not be sorted or filtered on its own.
// The query's order is also the order of Next and Prior.
void TakeOnScreen::fillEmployees()
{
    dbgpmaster->setRowCount(0);
    numbers_.clear();
    QSqlQuery q = db().exec(QStringLiteral("select m1ppt, m1number, m1name, m1first from qvmaster where m1comp = ? and m1number <> '99999' "
                                           "and m1ppt <> '999' order by m1ppt, m1number"),
                            {ctx().c2comp});
    while (q.next()) {
        const QString number = padless(q.value(1).toString());
        appendGridRow(dbgpmaster, {q.value(0).toString().trimmed(), number, q.value(2).toString().trimmed()});
        numbers_ << number;
    }
}

// Shows an employee and cleans up if reading fails. An exception can leave showemployee before it
// resets loading_, so the flag is reset here too. Dropping shown_ then keeps Update from saving
// the emptied boxes over that employee's record.
void TakeOnScreen::checkandshowemployee(const QString& number)
{
    const bool shown = guarded([&] { showemployee(number); });
    loading_ = false;
    if (!shown) {
        shown_.clear();
        clearBoxes();
    }
}

// Loads one employee in a fixed order: name and number, list row, zeroed boxes, figures, then
// totals. A number that is not in the master file leaves no employee current and the boxes at
// zero, while the typed number stays visible.
void TakeOnScreen::showemployee(const QString& number)
{
    QSqlQuery q = db().exec(QStringLiteral("select m1name, m1first, m1nickname from qvmaster where m1comp = ? and m1number = ?"),
                            {ctx().c2comp, number});
    if (!q.next()) {
        shown_.clear();
        edtname->clear();
        edtfirst->clear();
        clearBoxes();
        return;
    }
    // Must be set before loadEmployee: in zeroise mode the single-currency screen may save from
    // inside the load, and that save goes to shown_.
    shown_ = number;
    edtempno->setText(number.trimmed());
    edtname->setText(q.value(0).toString().trimmed());
    const QString nick = q.value(2).toString().trimmed();
    // The nickname replaces the first name when p7flag74 is "Y" and a nickname exists; a blank one
    // falls back to the first name.
    edtfirst->setText(ctx().p7flag74.trimmed() == QLatin1String("Y") && !nick.isEmpty() ? nick : q.value(1).toString().trimmed());
    const int row = int(numbers_.indexOf(number));
    // An employee left out of the list, such as number 99999, can still be shown by typing the
    // number; then no row is selected here.
    if (row >= 0) dbgpmaster->selectRow(row);
    loading_ = true;
    clearBoxes();
    loadEmployee(number);
    recalc();
    loading_ = false;
    changed_ = false;
}

// A hidden year box does nothing, which keeps the two-currency screen on the year it opened with.
void TakeOnScreen::edtscryearClick()
{
    // Another tax year from the range dialog; the shown employee's take-on of that year.
    if (!edtscryear->isVisible() || !asksavechanges()) return;
    LineEditField year(edtscryear);
    n25chgyear(year);
    // The chosen year comes back through the context's viewyear. No year, or the same one, leaves
    // the figures on screen untouched.
    if (ctx().viewyear <= 0 || ctx().viewyear == year_) return;
    year_ = ctx().viewyear;
    edtscryear->setText(QString::number(year_));
    if (!shown_.isEmpty()) checkandshowemployee(shown_);
}

// Turns what was typed into a stored number. "12" is tried as "   12" first, then as "00012" if
// the first is not in the list. If neither is listed, the space-padded form goes on to the master
// file lookup. An empty box is ignored, so passing through it gives no message.
void TakeOnScreen::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty()) return;
    // The number as the master file keys it: right-justified, else with leading zeros.
    QString number = a24rspacejustify(typed, 5);
    if (!numbers_.contains(number) && typed.size() < 5) {
        const QString zeros = typed.rightJustified(5, QLatin1Char('0'));
        if (numbers_.contains(zeros)) number = zeros;
    }
    checkandshowemployee(number);
}

void TakeOnScreen::dbgpmasterCellClick(int row)
{
    if (row < 0 || row >= numbers_.size()) return;
    if (!asksavechanges()) return;
    checkandshowemployee(numbers_[row]);
}

// Offers to save pending edits before the screen moves to something else. Without a current
// employee there is nothing to save to, so the mark is simply dropped.
bool TakeOnScreen::asksavechanges()
{
    if (!changed_ || shown_.isEmpty()) {
        changed_ = false;
        return true;
    }
    // Cleared before the question, because the dialog moves the focus and the focus handler of the
    // number box calls this method again; that call must not ask twice.
    changed_ = false;
    if (dialogs().okCancel(kSaveChanges)) savetakeon();
    return true;
}

// Saves the boxes for the current employee and reports success. Failures arrive in two ways: an
// exception while the record is built, shown by guarded, and a message text returned by
// saveTakeOn, where empty means saved. Callers must make sure that an employee is current.
bool TakeOnScreen::savetakeon()
{
    changed_ = false;
    // The Save key can be pressed with the cursor still in a box, before amountLeft has run, so
    // the totals are refreshed from the text as it stands.
    recalc();
    takeon::TakeOn t;
    if (!guarded([&] { t = takeOn(); })) return false;
    const QString failure = takeon::saveTakeOn(t);
    if (!failure.isEmpty()) {
        dialogs().message(failure);
        return false;
    }
    return true;
}

// Saves and moves on to the next employee; after the last one the step closes the screen. When the
// save fails, the employee stays in place with the figures still in the boxes.
void TakeOnScreen::btnupdateClick()
{
    if (shown_.isEmpty()) {
        dialogs().message(kBfwdNoEmployee);
        edtempno->setFocus();
        return;
    }
    if (savetakeon()) btnnextClick();
}

// Saves whether or not changed_ is set. The screen stays open if no employee is current or the
// save fails.
void TakeOnScreen::saveAndClose()
{
    if (shown_.isEmpty()) {
        dialogs().message(kBfwdNoEmployee);
        return;
    }
    if (savetakeon()) {
        // close ends up in reject for a QDialog, and closing_ tells reject that the question about
        // changes has been dealt with.
        closing_ = true;
        close();
    }
}

void TakeOnScreen::stepemployee(int direction)
{
    asksavechanges();
    int row = int(numbers_.indexOf(shown_));
    // With no current employee indexOf gives -1, so Next starts at the first row and Prior at the
    // last. Otherwise the row moves by one: in a list of three, Next from row 2 gives 3, which is
    // past the end. An empty list is out of range in both directions.
    row = row < 0 ? (direction > 0 ? 0 : int(numbers_.size()) - 1) : row + direction;
    if (row < 0 || row >= numbers_.size()) {
        // Past either end of the list the screen closes.
        closing_ = true;
        close();
        return;
    }
    checkandshowemployee(numbers_[row]);
}

// Jumps to the first or last employee. Unlike stepping, it leaves the screen open when the list is
// empty.
void TakeOnScreen::showEnd(bool last)
{
    asksavechanges();
    if (!numbers_.isEmpty()) checkandshowemployee(last ? numbers_.last() : numbers_.first());
}

void TakeOnScreen::btnnextClick() { stepemployee(1); }
void TakeOnScreen::btnpriorClick() { stepemployee(-1); }

// Deletes the shown employee's take-on for the year on screen after a confirmation. On success the
// boxes go back to zero with no change pending, so no later question offers to save the deleted
// figures again.
void TakeOnScreen::confirmdelete()
{
    if (!shown_.isEmpty() && dialogs().okCancel(kBfwdDelete)) {
        const QString failure = takeon::deleteTakeOn(shown_, year_);
        if (!failure.isEmpty()) dialogs().message(failure);
        else {
            loading_ = true;
            clearBoxes();
            recalc();
            loading_ = false;
            changed_ = false;
        }
    }
    // When the number box gains the focus here, the event filter empties it and drops the current
    // employee, ready for another number.
    edtempno->setFocus();
}

void TakeOnScreen::exitScreen()
{
    asksavechanges();
    closing_ = true;
    close();
}

// The way out for closes that did not come through this screen's own exit paths, such as the
// window's close button; those still get the question about changes.
void TakeOnScreen::reject()
{
    if (!closing_) asksavechanges();
    QDialog::reject();
}

// ---- one currency ----

Tqvbfwd::Tqvbfwd(QWidget* parent) : TakeOnScreen(QStringLiteral("Tqvbfwd"), parent)
{
    // The mode is read once, at construction, so the context must hold it before the screen is
    // created. "Y" is entry and "Z" is zeroise; other values just show the figures.
    mode_ = ctx().bfwdmode.trimmed();
    TakeOnScreen::buildForm();
}

void Tqvbfwd::buildBoxes(QGridLayout* g)
{
    int row = 0;
    // Adds one captioned row with one or two boxes. The optional last argument hands the label
    // back, for rows whose caption is hidden or changed later.
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr, QLabel** label = nullptr) {
        auto* l = new QLabel(caption, this);
        if (label) *label = l;
        g->addWidget(l, row, 0);
        g->addWidget(a, row, 1);
        if (b) g->addWidget(b, row, 2);
        ++row;
    };
    line(QStringLiteral("Salary"), amountBox("edtsalary"));
    line(QStringLiteral("Xmas Bonus"), amountBox("edtbonus"));
    line(QStringLiteral("Earnings"), amountBox("edtallows"));
    line(QStringLiteral("Gross"), amountBox("edtgross", true));
    line(QStringLiteral("Benefits"), amountBox("edtbenefit"));
    line(QStringLiteral("PAYE"), amountBox("edtpaye"));
    QLabel* aidsLabel = nullptr;
    line(QStringLiteral("AIDS Levy"), amountBox("edtaids", true), nullptr, &aidsLabel);
    aidsLabel->hide();
    // The levy box is hidden but stays in boxes_, so recalc can still write it and figures can
    // still read it.
    box("edtaids")->hide();
    g->addWidget(new QLabel(QStringLiteral("Employee"), this), row, 1);
    g->addWidget(new QLabel(QStringLiteral("Company"), this), row, 2);
    ++row;
    line(QStringLiteral("Medical Aid"), amountBox("edtmedaide"), amountBox("edtmedaidc"));
    line(QStringLiteral("Pension"), amountBox("edtpensione"), amountBox("edtpensionc"));
    line(QStringLiteral("NSSA"), amountBox("edtnssae"), amountBox("edtnssac"), &lblnssa);
    line(QStringLiteral("NEC"), amountBox("edtnece"), amountBox("edtnecc"), &lblnec);
    line(QStringLiteral("Other Deductions"), amountBox("edtodedns"));
    line(QStringLiteral("Net"), amountBox("edtnet", true));
}

void Tqvbfwd::opening()
{
    // Only entry types figures in; zeroise and view show them.
    for (auto& [name, e] : boxes_) e->setReadOnly(mode_ != QLatin1String("Y") || computed_.contains(name));
    // The country decides what is visible and how it is named, not what is stored: hidden NEC
    // boxes still take part in loading and saving, and the box names stay the same under the NAPSA
    // and NSSF captions.
    const QString country = ctx().c2country.trimmed();
    const bool zim = country == QLatin1String("Zim");
    lblnec->setVisible(zim);
    box("edtnece")->setVisible(zim);
    box("edtnecc")->setVisible(zim);
    lblnssa->setText(country == QLatin1String("Zam") ? QStringLiteral("NAPSA") : country == QLatin1String("Ken") ? QStringLiteral("NSSF")
                                                                                                                 : QStringLiteral("NSSA"));
}

// Collects the boxes into one record. Gross and net are not read back, since the record works them
// out from its parts.
takeon::SingleFigures Tqvbfwd::figures() const
{
    takeon::SingleFigures f;
    f.salary = val("edtsalary");
    f.bonus = val("edtbonus");
    f.allows = val("edtallows");
    f.benefit = val("edtbenefit");
    f.paye = val("edtpaye");
    f.aids = val("edtaids");
    f.medaide = val("edtmedaide");
    f.medaidc = val("edtmedaidc");
    f.pensione = val("edtpensione");
    f.pensionc = val("edtpensionc");
    f.nssae = val("edtnssae");
    f.nssac = val("edtnssac");
    f.nece = val("edtnece");
    f.necc = val("edtnecc");
    f.odedns = val("edtodedns");
    return f;
}

// Fills the boxes from the saved take-on or, in zeroise mode, from the figures that zeroiseFigures
// works out. The saved take-on is read in both cases, because found decides whether a mismatch is
// worth a question.
void Tqvbfwd::loadEmployee(const QString& number)
{
    bool found = false;
    takeon::SingleFigures f = takeon::loadSingle(number, year_, &found);
    long double grossSum = 0, netSum = 0;
    // Kept in zeroised_ because recalc and takeOn later need the history's own gross and net,
    // which the boxes alone cannot supply.
    if (mode_ == QLatin1String("Z")) f = zeroised_ = takeon::zeroiseFigures(number, year_, &grossSum, &netSum);
    const std::pair<const char*, long double> shown[] = {
        {"edtsalary", f.salary},     {"edtbonus", f.bonus},       {"edtallows", f.allows},   {"edtbenefit", f.benefit},
        {"edtpaye", f.paye},         {"edtaids", f.aids},         {"edtmedaide", f.medaide}, {"edtmedaidc", f.medaidc},
        {"edtpensione", f.pensione}, {"edtpensionc", f.pensionc}, {"edtnssae", f.nssae},     {"edtnssac", f.nssac},
        {"edtnece", f.nece},         {"edtnecc", f.necc},         {"edtodedns", f.odedns}};
    // The history sums have the opposite sign to the zeroising figures: a history gross of 500.00
    // matches a gross of -500.00, while -480.00 brings up the question. Both sides go through
    // b10cents so that tiny floating-point differences do not count.
    if (mode_ == QLatin1String("Z") && found
        && (b10cents(-grossSum) != b10cents(f.gross()) || b10cents(-netSum) != b10cents(f.net()))) {
        // The history's own gross or net is not what its parts add up to.
        if (dialogs().confirm(kBalancesDiffer)) {
            for (const auto& [name, v] : shown) put(name, v);
            recalc();
            // Accepting saves at once and steps to the next employee from inside this load.
            // Declining leaves the entry boxes at the zeros set by clearBoxes.
            btnupdateClick();
        }
        return;
    }
    for (const auto& [name, v] : shown) put(name, v);
}

void Tqvbfwd::recalc()
{
    takeon::SingleFigures f = figures();
    // The levy follows PAYE during entry alone; in the other modes the loaded amount is left as it
    // is.
    if (mode_ == QLatin1String("Y")) put("edtaids", takeon::aidsLevyOf(f.paye));
    // Zeroise saves the history's own gross and net (the boxes cannot be typed in).
    const bool own = mode_ == QLatin1String("Z") && zeroised_.own;
    put("edtgross", own ? zeroised_.own->gross : f.gross());
    put("edtnet", own ? zeroised_.own->net : f.net());
}

// Builds the record to save from the boxes. In entry mode the levy is worked out again from PAYE,
// and in zeroise mode the history's own totals go along with the parts.
takeon::TakeOn Tqvbfwd::takeOn()
{
    takeon::SingleFigures f = figures();
    if (mode_ == QLatin1String("Y")) f.aids = takeon::aidsLevyOf(f.paye);
    if (mode_ == QLatin1String("Z")) f.own = zeroised_.own;
    return takeon::singleTakeOn(shown_, year_, f);
}

// ---- two currencies ----

namespace {

// One line of the two-currency form: its caption, the names of its US$ and ZWG boxes, and whether
// recalc fills them.
struct BothRow {
    const char* caption;
    const char* usd;
    const char* zwg;
    bool computed;
};
// The order matters beyond the layout: figures and loadEmployee address these rows by position,
// with Gross at 5, PAYE at 6 and Net at 17. Adding or moving a row means changing the indexes in
// figures and the value list in loadEmployee as well.
const BothRow kBothRows[] = {
    {"Salary", "edtnstsal", "edtsalary", false},
    {"Xmas Bonus", "edtnstbonus", "edtbonus", false},
    {"Regular Earnings", "edturegallow", "edtallows", false},
    {"Irregular Earnings", "edtuirreg", "edtzirreg", false},
    {"Benefits", "edtnstben", "edtbenefit", false},
    {"Gross", "edtnstgross", "edtgross", true},
    {"PAYE", "edtnstpaye", "edtpaye", false},
    {"Medical Aid Employee", "edtumedaide", "edtmedaide", false},
    {"Medical Aid Company", "edtumedaidc", "edtmedaidc", false},
    {"Pension Employee", "edtupensione", "edtpensione", false},
    {"Pension Company", "edtupensionc", "edtpensionc", false},
    {"NSSA Employee", "edtunssae", "edtnssae", false},
    {"NSSA Company", "edtunssac", "edtnssac", false},
    {"NEC Employee", "edtunece", "edtnece", false},
    {"NEC Company", "edtunecc", "edtnecc", false},
    {"Union", "edtuunion", "edtunion", false},
    {"Other Deductions", "edtuodedns", "edtodedns", false},
    {"Net", "edtnstnet", "edtnet", true},
};

} // namespace

Tqvbfboth::Tqvbfboth(QWidget* parent) : TakeOnScreen(QStringLiteral("Tqvbfboth"), parent) { TakeOnScreen::buildForm(); }

void Tqvbfboth::buildBoxes(QGridLayout* g)
{
    g->addWidget(new QLabel(QStringLiteral("US$"), this), 0, 1);
    g->addWidget(new QLabel(QStringLiteral("ZWG"), this), 0, 2);
    int row = 1;
    for (const BothRow& r : kBothRows) {
        g->addWidget(new QLabel(QLatin1String(r.caption), this), row, 0);
        g->addWidget(amountBox(r.usd, r.computed), row, 1);
        g->addWidget(amountBox(r.zwg, r.computed), row, 2);
        ++row;
    }
    lblrate = makeLabel(this, "lblrate", QString());
    lblrate->hide();
    g->addWidget(lblrate, row, 0);
    // The navigator over the employees; its Prior and Next click the (hidden) step buttons.
    DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* nav = new QHBoxLayout(DBNav1);
    nav->setContentsMargins(0, 0, 0, 0);
    for (const auto& [name, caption] : {std::pair<const char*, const char*>{"navFirst", "First"}, {"navPrior", "Prior"},
                                        {"navNext", "Next"}, {"navLast", "Last"}}) {
        auto* b = makeNamed<QToolButton>(DBNav1, name);
        b->setText(QLatin1String(caption));
        nav->addWidget(b);
        // Copied for the click handler, which runs long after the loop variables are gone.
        const QString which = QLatin1String(caption);
        connect(b, &QToolButton::clicked, this, [this, which] {
            if (which == QLatin1String("First")) showEnd(false);
            else if (which == QLatin1String("Last")) showEnd(true);
            else if (which == QLatin1String("Prior")) btnpriorClick();
            else btnnextClick();
        });
    }
    g->addWidget(DBNav1, row + 1, 0, 1, 3);
}

QString Tqvbfboth::format(long double v) const
{
    // Up to two decimals, without the trailing zeros.
    QString s = QLocale(QLocale::English).toString(double(b10cents(v)), 'f', 2);
    while (s.endsWith(QLatin1Char('0'))) s.chop(1);
    // The decimal point stops the loop before it reaches the whole number, so "100.00" becomes
    // "100" and not "1", while "1,250.50" becomes "1,250.5".
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// A missing or negative cross rate counts as 1, so the label and the saved record get a positive
// rate.
long double Tqvbfboth::rate() const
{
    const double r = ctx().c3crossrate;
    return r > 0 ? r : 1;
}

void Tqvbfboth::opening()
{
    // The screen always works on the viewed tax year; its year box is not shown. It steps with
    // its navigator and F3/F4.
    edtscryear->hide();
    btnnext->hide();
    btnprior->hide();
    lblrate->setText(QStringLiteral("Interbank Rate ") + QLocale(QLocale::English).toString(double(rate()), 'f', 4));
    // Clears the employee fields when the company does not want the first employee shown;
    // FormActivate opens the first one after this step when the setting is "Y".
    if (ctx().c2showfirst.trimmed() == QLatin1String("N")) {
        edtempno->clear();
        edtname->clear();
        edtfirst->clear();
    }
}

takeon::BothFigures Tqvbfboth::figures() const
{
    takeon::BothFigures f;
    // Fills one currency from its column of kBothRows. Rows 5 and 17 are skipped because they hold
    // the computed gross and net.
    auto side = [&](takeon::CurrencyFigures& c, bool usd) {
        auto v = [&](int row) { return val(usd ? kBothRows[row].usd : kBothRows[row].zwg); };
        c.salary = v(0), c.bonus = v(1), c.regular = v(2), c.irregular = v(3), c.benefit = v(4), c.paye = v(6);
        c.medaide = v(7), c.medaidc = v(8), c.pensione = v(9), c.pensionc = v(10), c.nssae = v(11), c.nssac = v(12);
        c.nece = v(13), c.necc = v(14), c.unionamt = v(15), c.odedns = v(16);
    };
    side(f.usd, true);
    side(f.zwg, false);
    return f;
}

void Tqvbfboth::loadEmployee(const QString& number)
{
    const takeon::BothFigures f = takeon::loadBoth(number, year_);
    auto side = [&](const takeon::CurrencyFigures& c, bool usd) {
        // One value for each row of kBothRows, in the same order. The two zeros hold the places of
        // gross and net, which showemployee fills by calling recalc after the load.
        const long double vals[] = {c.salary, c.bonus,    c.regular,  c.irregular, c.benefit, 0,        c.paye,     c.medaide, c.medaidc,
                                    c.pensione, c.pensionc, c.nssae, c.nssac,     c.nece,    c.necc,   c.unionamt, c.odedns,  0};
        for (int i = 0; i < int(std::size(kBothRows)); ++i) put(usd ? kBothRows[i].usd : kBothRows[i].zwg, vals[i]);
    };
    side(f.usd, true);
    side(f.zwg, false);
}

// Totals each currency on its own; no conversion happens here, as the rate is handed over in
// takeOn when the record is built.
void Tqvbfboth::recalc()
{
    const takeon::BothFigures f = figures();
    put("edtnstgross", f.usd.gross());
    put("edtnstnet", f.usd.net());
    put("edtgross", f.zwg.gross());
    put("edtnet", f.zwg.net());
}

takeon::TakeOn Tqvbfboth::takeOn() { return takeon::bothTakeOn(shown_, year_, figures(), rate()); }

// Makes both screens available by class name. Nothing is built until a factory runs, so the
// context is read when a screen is opened and not at registration.
void installTakeOnScreens()
{
    screens().registerScreen(QStringLiteral("Tqvbfwd"), [](QWidget* parent) -> QDialog* { return new Tqvbfwd(parent); });
    screens().registerScreen(QStringLiteral("Tqvbfboth"), [](QWidget* parent) -> QDialog* { return new Tqvbfboth(parent); });
}

} // namespace qv
