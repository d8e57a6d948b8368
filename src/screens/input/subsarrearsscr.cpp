// The uniform names, subscriptions and arrears take-on screens.
#include "screens/input/subsarrearsscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "common/textfield.h"
#include "db/qvdtmscr.h"
#include "employees/employeenumbers.h"
#include "input/arrears.h"
#include "screens/common/helpmemo.h"
#include "input/subscriptions.h"
#include "input/uniformnames.h"
#include "platform/dialogs.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/input/employeelist.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;
// Runs three modal forms that load company data into edit boxes and hand the typed values to save
// functions kept elsewhere. The uniform names form is a plain load and save; the other two work on
// one employee at a time, held in shown_, and step through employees_, whose order matches the
// grid rows. Edits raise changed_, and the ask-and-save methods settle it before another employee
// is loaded, because loading overwrites the boxes and drops the flag. While code fills the boxes,
// loading_ is up so that the change handlers ignore it. Both employee forms run a70salgen as they
// close.
const QString kAsk = QStringLiteral("Do you want to save the changes you made? ");
const QString kArrearsMask = QStringLiteral("#,###,###,###,##0.00");

// One logical column takes two grid columns, the caption in the even one and the box in the odd
// one, so col 2 lands in grid columns 4 and 5. The label is created under the box's own parent, so
// the box must have been given its parent before it comes here.
void place(QGridLayout* g, int row, int col, const QString& caption, QWidget* w)
{
    g->addWidget(new QLabel(caption, w->parentWidget()), row, col * 2);
    g->addWidget(w, row, col * 2 + 1);
}

QString arrearsText(double v) { return formatFloat((long double)v, kArrearsMask); }

} // namespace

// ---- Uniform Names ----

Tqvuname::Tqvuname(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvuname"));
    setWindowTitle(QStringLiteral("Uniform Names"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    g->addWidget(edtcompany, 0, 0, 1, 2);
    // Box i sits in grid row i but in array element i - 1, so Item 1 is edtitem[0] and Item 8 is
    // edtitem[7] in row 8. The two hide steps after the loop depend on this numbering.
    for (int i = 1; i <= 8; ++i) {
        QLineEdit* e = makeEdit(this, ("edtitem" + QByteArray::number(i)).constData(), EditForm{.maxLength = 10});
        edtitem[size_t(i - 1)] = e;
        place(g, i, 0, QStringLiteral("Item %1").arg(i), e);
    }
    // The eighth box is not a uniform item.
    edtitem[7]->hide();
    // The caption was created inside place(), which hands back no pointer, so it is fetched from
    // its grid cell. Without this the text "Item 8" would stand beside an empty space.
    if (QWidget* label = g->itemAtPosition(8, 0)->widget()) label->hide();
    top->addLayout(g);
    auto* bar = new QHBoxLayout;
    BitBtn2 = makeButton(this, "BitBtn2", QStringLiteral("&Update Record (F9)"));
    BitBtn4 = makeButton(this, "BitBtn4", QStringLiteral("E&xit Program (Esc)"));
    bar->addWidget(BitBtn2);
    bar->addWidget(BitBtn4);
    top->addLayout(bar);
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(BitBtn4, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { BitBtn2Click(); });
    keys->on(ScreenKey::Leave, [this] { BitBtn4->click(); });
}

// Qt can send a show event more than once in a dialog's life, for instance after it was hidden.
// activated_ keeps the load to the first one, so names typed but not yet saved are not overwritten
// by the stored ones.
void Tqvuname::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    Context& c = ctx();
    a01rdcompandparam();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    const std::array<QString, 7> names = uniformNames();
    for (int i = 0; i < 7; ++i) edtitem[size_t(i)]->setText(names[size_t(i)]);
}

// Only the seven visible boxes are gathered, as the array handed over has seven places. The result
// is that of saveUniformNames, and the screen stays open whichever way it goes.
bool Tqvuname::BitBtn2Click()
{
    std::array<QString, 7> names;
    for (int i = 0; i < 7; ++i) names[size_t(i)] = edtitem[size_t(i)]->text();
    return saveUniformNames(names);
}

// ---- Subscriptions ----

Tqvsubs::Tqvsubs(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvsubs"));
    setWindowTitle(QStringLiteral("Subscriptions"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtyear = makeEdit(this, "edtyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5});
    edtfirst = makeEdit(this, "edtfirst", true);
    dblpname = makeCombo(this, "dblpname", {});
    cmbperiod = makeCombo(this, "cmbperiod", {});
    edtrefer = makeEdit(this, "edtrefer", EditForm{.maxLength = 7});
    dtpsubdate = makeDate(this, "dtpsubdate", QStringLiteral("d/MM/yyyy"), DateForm{.calendar = false});
    edtamt = makeEdit(this, "edtamt", false);
    cmbnstflag = makeCombo(this, "cmbnstflag", {kYes, kNo}, ComboForm{.editable = true});
    cmbnstflag->setToolTip(QStringLiteral("Is this a Deduction that is used for Paying a US$ amount?"));
    g->addWidget(edtcompany, 0, 0, 1, 4);
    place(g, 1, 0, QStringLiteral("Tax Year"), edtyear);
    place(g, 1, 1, QStringLiteral("Pay Period"), edtperiod);
    place(g, 1, 2, QStringLiteral("Pay Date"), edtpaydate);
    place(g, 2, 0, QStringLiteral("Employee Number"), edtempno);
    place(g, 2, 1, QStringLiteral("Name"), dblpname);
    place(g, 2, 2, QStringLiteral("First Name"), edtfirst);
    place(g, 3, 0, QStringLiteral("Pay Period"), cmbperiod);
    place(g, 3, 1, QStringLiteral("Reference"), edtrefer);
    place(g, 3, 2, QStringLiteral("Subs Date"), dtpsubdate);
    place(g, 4, 0, QStringLiteral("Amount"), edtamt);
    place(g, 4, 1, QStringLiteral("Paid in US$ "), cmbnstflag);
    left->addLayout(g);
    auto* bar = new QHBoxLayout;
    BitBtn3 = makeButton(this, "BitBtn3", QStringLiteral("&Update Subs (F9)"));
    // Hidden, yet the centre of saving: the visible Save button, the image and F9 all click this
    // button, and its handler calls BitBtn3Click. click() works on a hidden button but not on a
    // disabled one, so disabling it would silence all three.
    BitBtn3->hide();
    BitBtn1 = makeButton(this, "BitBtn1", QStringLiteral("Save (F9)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    // The stepping buttons are not shown on this screen, but F3 and F4 call the same methods
    // directly and so still work.
    btnnext->hide();
    btnprior->hide();
    imgupdate = makeImage(this, "imgupdate", "Save (F9)");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    for (QWidget* w : std::initializer_list<QWidget*>{BitBtn3, BitBtn1, btnnext, btnprior}) bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(imgupdate);
    bar->addWidget(imgexit);
    left->addLayout(bar);
    left->addStretch();
    top->addLayout(left, 2);
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")});
    dbgmaster->setToolTip(QStringLiteral("Scroll up or down till you see the employee you want to work on then click the Employee Number on the grid"));
    // The record navigator under the list: the pending question, then the employee it leads to.
    DBNav1 = makeListNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) {
        const QString to = navigatorStep(which, employees_, shown_);
        // An empty answer means there is nowhere to go. Leaving here also when the target is the
        // employee already shown avoids a needless question and keeps the unsaved boxes as they
        // are.
        if (to.isEmpty() || to == shown_) return;
        asksavesubs();
        showsubsemployee(to);
    });
    auto* listSide = new QVBoxLayout;
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(DBNav1);
    top->addLayout(listSide, 1);

    edtamt->installEventFilter(new NumericKeys(this));
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(BitBtn1, &QPushButton::clicked, BitBtn3, &QPushButton::click);
    connect(imgupdate, &QToolButton::clicked, BitBtn3, &QPushButton::click);
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row < 0 || row >= employees_.size()) return;
        // The question has to come before the new employee is shown: a save files the boxes under
        // shown_, which showsubsemployee replaces, and that method also drops changed_.
        asksavesubs();
        showsubsemployee(employees_[row]);
    });
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0) showsubsemployee(dblpname->itemData(i).toString());
    });
    edtempno->installEventFilter(this);
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) return;
        // Employee numbers are compared in their five-character form, padded with blanks on the
        // left, so a typed "12" becomes "   12" before it is matched with shown_. Leaving the box
        // with the number unchanged therefore does nothing.
        if (typed.rightJustified(5, QLatin1Char(' ')) == shown_) return;
        // The shared reader: an unknown number, or an absentee while absentees are not shown, is
        // refused (the box emptied) and the employee shown stays.
        Context& c = ctx();
        c.m1number = shown_;
        c.entrytext = shown_;
        LineEditField f(edtempno);
        n13rdempno(&f);
        const QString number = c.m1number;
        // The context goes back to the employee still on screen while the question is asked and a
        // save may run. showsubsemployee then moves both c.m1number and shown_ on to the new
        // number.
        c.m1number = shown_;
        if (c.foundflag != QLatin1String("Y") || number == shown_) return;
        asksavesubs();
        showsubsemployee(number);
    });
    // textActivated comes only from a choice by the user, so the setCurrentText calls in showsubs
    // and showlatestsubs do not lead back into this handler.
    connect(cmbperiod, &QComboBox::textActivated, this, [this] {
        if (loading_) return;
        changed_ = true;
        showsubsperiod();
    });
    // textEdited reports typing only; a setText from showsubs or clearsubs does not raise changed_
    // here.
    connect(edtrefer, &QLineEdit::textEdited, this, [this] { changed_ = true; });
    EditHandlers amount;
    amount.active = [this] { return !loading_; };
    amount.exit = [](TextField&) {};
    amount.after = [this] {
        // Compares the box with the text kept by the last keepEntryText, so passing through the
        // amount without altering it neither raises changed_ nor reformats it.
        if (!differsFromEntry(edtamt)) return;
        changed_ = true;
        const auto v = subsAmount(edtamt->text());
        if (!v) {
            // Not taken: the amount stays as it was.
            loading_ = true;
            edtamt->setText(entryTextOf(edtamt));
            loading_ = false;
            edtamt->setFocus();
            return;
        }
        // An accepted but emptied box stays empty instead of being filled with a formatted zero.
        // The new text is then kept as the entry text, so that the reformatting itself is not
        // taken for an edit the next time the box is left.
        edtamt->setText(edtamt->text().trimmed().isEmpty() ? QString() : subsAmountText(*v));
        keepEntryText(edtamt);
    };
    wireEdit(edtamt, std::move(amount));
    connect(cmbnstflag, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loading_) return;
        // The combo is editable, so half-typed words arrive here as well. Whatever is neither of
        // the two flag texts is replaced by kYes at once, which leaves only two possible values
        // for the save. loading_ stops the replacement from entering this handler again.
        if (t != kYes && t != kNo) {
            loading_ = true;
            cmbnstflag->setCurrentText(kYes);
            loading_ = false;
        }
        changed_ = true;
    });
    stepOnDoubleClick(cmbnstflag, {kYes, kNo}, [this] { changed_ = true; });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { BitBtn3->click(); });
    keys->on(ScreenKey::Delete, [this] { deletesubs(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvsubs::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// The press is passed on to the base class after the boxes are emptied, so the number box still
// gets its cursor. The question must precede the clear(), because BitBtn3Click takes an empty
// number box to mean that no employee is chosen and would not file the amount under shown_.
bool Tqvsubs::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == edtempno && ev->type() == QEvent::MouseButtonPress && activated_ && !loading_) {
        // A click in the number is the choice of another employee: the pending question, then the
        // number box and the subscription boxes emptied.
        asksavesubs();
        loading_ = true;
        edtempno->clear();
        loading_ = false;
        clearsubs();
    }
    return QDialog::eventFilter(watched, ev);
}

void Tqvsubs::FormActivate()
{
    Context& c = ctx();
    a003startup();
    // Absent employees are left out of the list and refused by the number box.
    c.absentmode = QStringLiteral("N");
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edtyear->setText(QString::number(subsYear()));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    loading_ = true;
    cmbperiod->clear();
    // Only periods up to the current one can be chosen: with c2period at 5 the list offers 1 to 5,
    // and 5 is preselected.
    for (int p = 1; p <= c.c2period; ++p) cmbperiod->addItem(QString::number(p));
    cmbperiod->setCurrentText(QString::number(c.c2period));
    // Leaves out the number 99999, employees who are not current and absentees. The coalesce
    // counts a missing absent flag as "N"; without it a null would fail the comparison and drop
    // the employee from the list.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and m1number <> '99999' "
                                                    "and m1current = 'Y' and coalesce(m1absent, 'N') <> 'Y' order by m1number"),
                                     {c.c2comp});
    fillEmployeeList(q, dbgmaster, dblpname, employees_);
    loading_ = false;
    clearsubs();
    changed_ = false;
    // Unless the setting is "N", the screen opens on the employee the context already holds, if
    // that one is in the list, and otherwise on the first. With "N" or an empty list it waits for
    // a number to be typed.
    if (c.c2showfirst != QLatin1String("N") && !employees_.isEmpty())
        showsubsemployee(employees_.contains(c.m1number) ? c.m1number : employees_.first());
    else
        edtempno->setFocus();
}

// Moves the whole screen to one employee: the context and shown_ first, since the queries that
// follow read shown_, then the heading boxes under loading_, then the latest subscription.
// changed_ falls last, so a pending edit has to be settled by the caller beforehand.
void Tqvsubs::showsubsemployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    shown_ = number;
    loading_ = true;
    edtempno->setText(number);
    const int at = dblpname->findData(number);
    if (at >= 0) dblpname->setCurrentIndex(at);
    edtfirst->setText(dm().ibquorin.scalar(QStringLiteral("select m1first from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, number})
                          .toString()
                          .trimmed());
    loading_ = false;
    showlatestsubs();
    changed_ = false;
}

// Picks the period to open with: an employee with rows in periods 2 and 4 is shown at period 4.
// max() over no rows still returns one row holding null, hence the isNull test; in that case the
// boxes are emptied and the current period is set, ready for a new entry.
void Tqvsubs::showlatestsubs()
{
    const QVariant last = dm().ibquorin.scalar(QStringLiteral("select max(s1period) from qvsubs where s1comp = ? and s1number = ? and s1actyear = ?"),
                                               {ctx().c2comp, shown_, subsYear()});
    if (last.isNull()) {
        clearsubs();
        loading_ = true;
        cmbperiod->setCurrentText(QString::number(ctx().c2period));
        loading_ = false;
        return;
    }
    showsubs(last.toInt());
}

void Tqvsubs::showsubsperiod() { showsubs(cmbperiod->currentText().toInt()); }

void Tqvsubs::showsubs(int period)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select s1amt, s2refer, s2date, s2nstflag from qvsubs where s1comp = ? and s1number = ? and "
                                                    "s1year = ? and s1period = ?"),
                                     {ctx().c2comp, shown_, subsYear(), period});
    // No row for this period is a normal case: the boxes are emptied for a new entry, while the
    // period combo keeps the choice that led here.
    if (!q.next()) {
        clearsubs();
        return;
    }
    loading_ = true;
    cmbperiod->setCurrentText(QString::number(period));
    edtamt->setText(subsAmountText(q.value(0).toDouble()));
    keepEntryText(edtamt);
    edtrefer->setText(q.value(1).toString().trimmed());
    // The date is held as text with a two-digit day and month, the same form BitBtn3Click writes.
    // A blank or unreadable one gives an invalid QDate, and today is shown in its place.
    const QDate d = QDate::fromString(q.value(2).toString().trimmed(), QStringLiteral("dd/MM/yyyy"));
    dtpsubdate->setDate(d.isValid() ? d : QDate::currentDate());
    cmbnstflag->setCurrentText(q.value(3).toString().trimmed() == QLatin1String("Y") ? kYes : kNo);
    loading_ = false;
}

// Empties the entry boxes only; shown_, the number box and the period stay. loading_ is a plain
// flag and not a counter, so calling this inside another loading section would end that section
// early. The empty amount is kept as the entry text so that leaving the box is not seen as an
// edit.
void Tqvsubs::clearsubs()
{
    loading_ = true;
    edtamt->clear();
    keepEntryText(edtamt);
    edtrefer->clear();
    dtpsubdate->setDate(QDate::currentDate());
    cmbnstflag->setCurrentText(kNo);
    loading_ = false;
}

// Collects the boxes into a Subscription and acts on the text saveSubscription returns: empty
// means saved, a box name says where to put the cursor, and "-" means the stored rows have to be
// shown again. On success the employee is reloaded too, which goes to the latest period and not
// necessarily the one just saved.
bool Tqvsubs::BitBtn3Click()
{
    // F9 inside the amount box saves what the box shows.
    if (focusWidget() == edtamt) edtamt->clearFocus();
    Subscription s;
    s.number = edtempno->text().trimmed().isEmpty() ? QString() : shown_;   // emptied by a click: no employee
    s.period = cmbperiod->currentText().toInt();
    s.amountText = edtamt->text();
    s.refer = edtrefer->text();
    s.date = dtpsubdate->date().toString(QStringLiteral("dd/MM/yyyy"));
    s.usd = cmbnstflag->currentText() == kYes;
    const QString out = saveSubscription(s);
    if (out == QLatin1String("edtempno")) edtempno->setFocus();
    if (out == QLatin1String("edtamt")) edtamt->setFocus();
    if (out == QLatin1String("-")) {
        // Refused under the lock or failed: the employee is shown again from the stored rows.
        showsubsemployee(shown_);
        return false;
    }
    // After a refusal that names a box, the typed values and changed_ are left alone, so the user
    // can correct the entry and save again.
    if (!out.isEmpty()) return false;
    changed_ = false;
    showsubsemployee(shown_);
    return true;
}

// Removes the shown employee's subscription for the selected period. The rows are counted first so
// that no confirmation appears when there is nothing to delete. False covers four cases: no
// employee, no row, a declined question and a failed delete.
bool Tqvsubs::deletesubs()
{
    if (shown_.isEmpty()) return false;
    const int period = cmbperiod->currentText().toInt();
    const int rows = dm().ibquorin
                         .scalar(QStringLiteral("select count(*) from qvsubs where s1comp = ? and s1number = ? and s1year = ? and s1period = ?"),
                                 {ctx().c2comp, shown_, subsYear(), period})
                         .toInt();
    if (rows == 0) return false;
    if (!dialogs().okCancel(QStringLiteral("Deleting Expense"))) return false;
    if (!deleteSubscription(shown_, period)) return false;
    clearsubs();
    changed_ = false;
    return true;
}

// Settles a pending edit before the screen moves on. changed_ falls whatever the answer or the
// outcome of the save, so the same edit is not asked about twice, and the fixed true result never
// holds a caller back.
bool Tqvsubs::asksavesubs()
{
    if (changed_ && dialogs().confirm(kAsk)) BitBtn3Click();
    changed_ = false;
    return true;
}

// Stepping past either end closes the screen: with three employees and the last one shown, next is
// 3 and fails the range test. The test on at is needed as well, because an employee not in the
// list gives -1, and a step forward from there would otherwise land on row 0.
void Tqvsubs::step(int direction)
{
    asksavesubs();
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    if (at < 0 || next < 0 || next >= employees_.size()) {
        reject();
        return;
    }
    showsubsemployee(employees_[next]);
}

void Tqvsubs::btnnextClick() { step(1); }
void Tqvsubs::btnpriorClick() { step(-1); }

// Escape, the exit image, the window's close box and stepping off the list all arrive here, so
// a70salgen runs on each of these ways out before the dialog closes.
void Tqvsubs::reject()
{
    a70salgen();
    QDialog::reject();
}

// ---- Takeon of Arrears to Employees ----

Tqvarrears::Tqvarrears(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvarrears"));
    setWindowTitle(QStringLiteral("Takeon of Arrears to Employees"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtempno = makeEdit(this, "edtempno", EditForm{.maxLength = 5, .hint = QStringLiteral("Enter Employee Number")});
    edtempno->installEventFilter(this);   // a click empties the number and the initial arrears
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    edtarrears = makeEdit(this, "edtarrears", EditForm{.hint = QStringLiteral("Initial Arrears owed to Employee")});
    edtxtranet = makeEdit(this, "edtxtranet", EditForm{.readOnly = true, .hint = QStringLiteral("Net Pay due since Arrears Started")});
    edtpdtodate = makeEdit(this, "edtpdtodate", EditForm{.readOnly = true, .hint = QStringLiteral("Money paid since Arrears started")});
    edtnet = makeEdit(this, "edtnet", EditForm{.readOnly = true, .hint = QStringLiteral("Current Net Pay")});
    edtpdnow = makeEdit(this, "edtpdnow", EditForm{.hint = QStringLiteral("Amount to be paid back this month")});
    edtoutst = makeEdit(this, "edtoutst", true);
    g->addWidget(edtcompany, 0, 0, 1, 4);
    place(g, 1, 0, QStringLiteral("Employee Number"), edtempno);
    place(g, 2, 0, QStringLiteral("Name"), edtname);
    place(g, 2, 1, QStringLiteral("First Name"), edtfirst);
    place(g, 3, 0, QStringLiteral("Initial Arrears"), edtarrears);
    place(g, 4, 0, QStringLiteral("Extra Net Pay"), edtxtranet);
    place(g, 5, 0, QStringLiteral("Paid to Date"), edtpdtodate);
    place(g, 6, 0, QStringLiteral("Current Net Pay"), edtnet);
    place(g, 7, 0, QStringLiteral("Paid this Month"), edtpdnow);
    place(g, 8, 0, QStringLiteral("Outstanding"), edtoutst);
    left->addLayout(g);
    auto* bar = new QHBoxLayout;
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update Record (F9)"));
    imgf1 = makeImage(this, "imgf1", "Press F1 Once to show and twice to hide");
    imgupdate = makeImage(this, "imgupdate", "Click or Press F9 to Update any Changes to this Screen");
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, btnupdate}) bar->addWidget(w);
    bar->addStretch();
    for (QToolButton* b : {imgf1, imgupdate, imgexit}) bar->addWidget(b);
    left->addLayout(bar);
    Memo1 = makeMemo(this, "Memo1", QString());
    Memo1->hide();
    left->addWidget(Memo1);
    left->addStretch();
    top->addLayout(left, 2);
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("Name")});
    top->addWidget(dbgpmaster, 1);

    // Both boxes that can be typed in share one handler; the captured box decides whether initial_
    // or paidnow_ is meant. These two members hold the amounts that count, and the texts are only
    // their display.
    for (QLineEdit* box : {edtarrears, edtpdnow}) {
        EditHandlers h;
        h.active = [this] { return !loading_; };
        h.exit = [](TextField&) {};
        h.after = [this, box] {
            if (!differsFromEntry(box)) return;
            QString after, good;
            long double v = 0;
            c01formatamt(box->text(), after, v, good, 2);
            if (good != QLatin1String("Y")) {
                // Not taken: the box shows the amount held.
                loading_ = true;
                // The text is rebuilt from the member, which a refused entry has not touched, so
                // the box and the amount to be saved agree again.
                box->setText(arrearsText(box == edtarrears ? initial_ : paidnow_));
                loading_ = false;
                keepEntryText(box);
                return;
            }
            changed_ = true;
            (box == edtarrears ? initial_ : paidnow_) = double(v);
            // Either amount can alter the outstanding figure, so the whole position is worked out
            // again. This also puts the typed text into the standard format.
            showbalance();
        };
        wireEdit(box, std::move(h));
    }
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, btnupdate, &QPushButton::click);
    connect(imgexit, &QToolButton::clicked, this, [this] {
        asksavearrears();
        closearrears();
    });
    connect(imgf1, &QToolButton::clicked, this, [this] { toggleHelp(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (row < 0 || row >= employees_.size()) return;
        asksavearrears();
        showarrearsemployee(employees_[row]);
    });
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        if (loading_) return;
        const QString typed = edtempno->text().trimmed();
        if (typed.isEmpty()) return;
        const QString number = typed.rightJustified(5, QLatin1Char(' '));
        // After a click has emptied the boxes, typing the same number again must reload the
        // employee, so an equal number is ignored only while cleared_ is down.
        if (number == shown_ && !cleared_) return;
        // Only numbers loaded into the grid are accepted. After a refusal the box returns to the
        // employee shown, or stays empty if a click had emptied it, so it does not suggest an
        // employee whose figures are not in hand.
        if (!employees_.contains(number)) {
            dialogs().message(QStringLiteral("Invalid Employee Number"));
            edtempno->setText(cleared_ ? QString() : shown_);
            return;
        }
        asksavearrears();
        showarrearsemployee(number);
    });
    auto* keys = new ScreenKeys(this);
    // F9 saves and closes the screen, whereas the update button and its image save and move on to
    // the next employee.
    keys->on(ScreenKey::Save, [this] { saveAndClose(); });
    keys->on(ScreenKey::Options, [this] { toggleHelp(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Leave, [this] { closearrears(); });
}

bool Tqvarrears::eventFilter(QObject* watched, QEvent* ev)
{
    if (watched == edtempno && ev->type() == QEvent::MouseButtonPress && activated_ && !loading_) {
        // A click in the number is the choice of another employee: a pending change is asked
        // about while its employee is still in hand, then the number and the initial arrears are
        // emptied; until a number is taken nothing is stored.
        asksavearrears();
        loading_ = true;
        edtempno->clear();
        edtarrears->clear();
        keepEntryText(edtarrears);
        loading_ = false;
        // shown_ still holds the previous number after the boxes are emptied. This flag is what
        // makes writearrears refuse to store under that number, until showarrearsemployee takes a
        // new one and lowers it.
        cleared_ = true;
    }
    return QDialog::eventFilter(watched, ev);
}

void Tqvarrears::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvarrears::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    // Once a pay update has written history from the arrears start, the initial amounts stand.
    edtarrears->setReadOnly(arrearsHistoryExists());
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p5ppt, p5number, p5name from qvpmaster where p5comp = ? and p5number <> '99999' "
                                                    "order by p5name, p5number"),
                                     {c.c2comp});
    // The grid and employees_ are emptied and filled together, one entry each per record. The
    // click handler uses the grid row as the index into employees_, so sorting or filtering one
    // without the other would bring up the wrong employee.
    dbgpmaster->setRowCount(0);
    employees_.clear();
    while (q.next()) {
        const QString number = padless(q.value(1).toString());
        appendGridRow(dbgpmaster, {q.value(0).toString().trimmed(), number, q.value(2).toString().trimmed()});
        employees_ << number;
    }
    changed_ = false;
    // Here only "Y" opens the first employee; a blank or any other setting waits for a number.
    if (c.c2showfirst == QLatin1String("Y") && !employees_.isEmpty())
        showarrearsemployee(employees_.first());
    else
        edtempno->setFocus();
}

// Names come from qvmaster and amounts from storedArrears. loading_ is lowered before showbalance,
// which raises and lowers the flag itself, and both members are set before that call because it
// works from them and not from the boxes. Unsaved edits must be settled first, since changed_ is
// dropped.
void Tqvarrears::showarrearsemployee(const QString& number)
{
    Context& c = ctx();
    shown_ = number;
    c.m1number = number;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1name, m1first, m1nickname from qvmaster where m1comp = ? and m1number = ?"),
                                     {c.c2comp, number});
    loading_ = true;
    cleared_ = false;
    edtempno->setText(number);
    if (q.next()) {
        edtname->setText(q.value(0).toString().trimmed());
        const QString nick = q.value(2).toString().trimmed();
        // The nickname takes the place of the first name only when the flag is "Y" and a nickname
        // is stored; a blank one falls back to m1first.
        edtfirst->setText(c.p7flag74 == QLatin1String("Y") && !nick.isEmpty() ? nick : q.value(1).toString().trimmed());
    }
    const int row = int(employees_.indexOf(number));
    if (row >= 0) dbgpmaster->setCurrentCell(row, 1);
    loading_ = false;
    const auto [initial, paidnow] = storedArrears(number);
    initial_ = initial;
    paidnow_ = paidnow;
    showbalance();
    changed_ = false;
    edtarrears->setFocus();
}

// Redraws every figure from initial_ and paidnow_, the derived ones through arrearsPosition. The
// two entry texts are kept afresh, so figures written here do not count as edits when the boxes
// are left. The current net pay box is hidden when the position says it does not apply.
void Tqvarrears::showbalance()
{
    const ArrearsPosition p = arrearsPosition(shown_, initial_, paidnow_);
    loading_ = true;
    edtarrears->setText(arrearsText(initial_));
    edtpdnow->setText(arrearsText(paidnow_));
    keepEntryText(edtarrears);
    keepEntryText(edtpdnow);
    edtxtranet->setText(arrearsText(p.extranet));
    edtpdtodate->setText(arrearsText(p.paidtodate));
    edtnet->setText(arrearsText(p.currentnet));
    edtnet->setVisible(p.showCurrent);
    edtoutst->setText(arrearsText(p.outstanding));
    loading_ = false;
}

// Needed because saveArrears is given the members and not the texts: a figure still being typed
// reaches initial_ or paidnow_ only when its box is left. If the figure is refused, the amount
// held before is the one that gets saved.
void Tqvarrears::takeBoxes()
{
    // F9 inside a box stores what the box shows, as if it had been left first.
    QWidget* f = focusWidget();
    if (f == edtarrears || f == edtpdnow) f->clearFocus();
}

// Common path of all arrears saves; callers go on only when it returns true. An empty result from
// saveArrears means stored. The amounts are then read back, so the screen shows what the database
// holds, and changed_ is lowered so that a following step asks nothing.
bool Tqvarrears::writearrears()
{
    takeBoxes();
    if (shown_.isEmpty() || cleared_) {
        dialogs().message(kArrearsEmployee);
        edtempno->setFocus();
        return false;
    }
    const QString out = saveArrears(shown_, initial_, paidnow_);
    if (!out.isEmpty()) {
        if (out == QLatin1String("edtempno")) edtempno->setFocus();
        return false;
    }
    changed_ = false;
    const auto [initial, paidnow] = storedArrears(shown_);
    initial_ = initial;
    paidnow_ = paidnow;
    showbalance();
    return true;
}

// A failed save keeps the employee on screen. After a good one the step forward raises no
// question, as writearrears has lowered changed_, and saving the last employee closes the screen.
bool Tqvarrears::btnupdateClick()
{
    if (!writearrears()) return false;
    steparrears(1);
    return true;
}

bool Tqvarrears::saveAndClose()
{
    if (!writearrears()) return false;
    closearrears();
    return true;
}

// Declining, or a save that fails, also lowers changed_, so callers go on in either case and the
// edit is not asked about again.
void Tqvarrears::asksavearrears()
{
    if (changed_ && dialogs().okCancel(kAsk)) writearrears();
    changed_ = false;
}

// Steps off either end close the screen. With no employee shown yet, indexOf gives -1, so a step
// forward arrives at row 0, the first employee, while a step back gives -2 and closes.
void Tqvarrears::steparrears(int direction)
{
    asksavearrears();
    const int at = int(employees_.indexOf(shown_));
    const int next = at + direction;
    if (next < 0 || next >= employees_.size()) {
        closearrears();
        return;
    }
    showarrearsemployee(employees_[next]);
}

void Tqvarrears::btnnextClick() { steparrears(1); }
void Tqvarrears::btnpriorClick() { steparrears(-1); }

void Tqvarrears::toggleHelp()
{
    if (Memo1->isVisible()) {
        Memo1->hide();
        return;
    }
    // The help text is fetched each time the panel opens; a second press only hides it.
    showPanel(Memo1, j03arrears1());
}

void Tqvarrears::closearrears()
{
    // A repeated call while the screen is already closing returns here, so a70salgen is not run a
    // second time.
    if (closing_) return;
    closing_ = true;
    a70salgen();
    QDialog::reject();
}

} // namespace qv
