/*
 * Runs the screen on which an industry council's levy rule is looked up, changed, taken on or
 * deleted. The council shown lives in cur_: loadRow or clearRow fills it, showValues paints it,
 * and the box handlers and fieldLeft write the user's changes back into it. relayout then decides
 * from cur_ and the context flags which fields are visible. On saving, fromScreen adds the name
 * and phone texts to cur_, checkRow tests the result and writeMain stores it under the key. While
 * busy_ is set the box handlers do nothing, so code that paints the boxes must hold a Busy.
 */
#include "screens/codes/qvnecscr.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "screens/codes/codescreenhelpers.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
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
// Percentages are shown to three decimals and amounts to two, the same precision fieldLeft reads
// them with. The mask and the precision have to change together, or a value would be stored to a
// different precision from the one displayed.
const QString kPctMask = QStringLiteral("##,###,###,##0.000");
const QString kNecAmtMask = QStringLiteral("##,###,###,##0.00");
// These words are both the items of cmbfixed and what its handler, showValues and doubleClicked
// compare or select by, so each wording must exist in this one place.
const QString kByCompany = QStringLiteral("Fixed Amt by Company");
const QString kByGrade = QStringLiteral("Fixed Amt by Grade");
const QString kPercentage = QStringLiteral("Percentage");

using codescr::yesNo;

using codescr::Busy;

} // namespace

// The order matters: the boxes get their first items before the handlers are connected, so filling
// them cannot write into cur_. The shape is set once the key fields, the grid and the exit button
// exist.
Tqvnec::Tqvnec(QWidget* parent) : RefScreen(parent)
{
    setObjectName(QStringLiteral("qvnec"));
    setWindowTitle(QStringLiteral("NEC Maintenance"));
    edtcompany = makeEdit(this, "edtcompany", false);
    edtcompanyname = makeEdit(this, "edtcompanyname", false);
    edtnecno = makeEdit(this, "edtnecno", false);
    edtaddr1 = makeEdit(this, "edtaddr1", false);
    edtaddr2 = makeEdit(this, "edtaddr2", false);
    edtaddr3 = makeEdit(this, "edtaddr3", false);
    edtcoladesc = makeEdit(this, "edtcoladesc", false);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edtnecno, edtaddr1, edtaddr2, edtaddr3, edtcoladesc}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtthisnec = makeEdit(this, "edtthisnec", {.maxLength = 3});
    edtnec = makeEdit(this, "edtnec", {.maxLength = 3});
    edtname = makeEdit(this, "edtname", {.maxLength = 30});
    edtphone = makeEdit(this, "edtphone", {.maxLength = 12});
    edtcell = makeEdit(this, "edtcell", {.maxLength = 12});
    edtwcif = makeEdit(this, "edtwcif", false);
    edtamt = makeEdit(this, "edtamt", false);
    edtpercent = makeEdit(this, "edtpercent", false);
    edtcpercent = makeEdit(this, "edtcpercent", false);
    edtmaxsalary = makeEdit(this, "edtmaxsalary", false);
    edtmaxnec = makeEdit(this, "edtmaxnec", false);
    edtmaxusdnec = makeEdit(this, "edtmaxusdnec", false);
    edtmaxallowables = makeEdit(this, "edtmaxallowables", false);
    edtcolallow = makeEdit(this, "edtcolallow", false);
    edtcolallow->setReadOnly(true);
    cmbfixed = makeCombo(this, "cmbfixed", {kByCompany, kByGrade, kPercentage});
    cmbcompnec = makeCombo(this, "cmbcompnec", {kYes, kNo});
    cmbnssa = makeCombo(this, "cmbnssa", {kYes, kNo});
    cmbhardship = makeCombo(this, "cmbhardship", {kYes, kNo});
    cmbcola = makeCombo(this, "cmbcola", {kYes, kNo});
    // Starts empty because the currencies on offer depend on context flags; fillCurrencyBox
    // supplies them each time values are shown.
    cmbnstflag = makeCombo(this, "cmbnstflag", {});
    cmbnstflag->setToolTip(QStringLiteral("Is this a Deduction that is used for Paying a US$ amount?"));
    cmbusenecmin = makeCombo(this, "cmbusenecmin", {kYes, kNo});
    dbgnec = makeGrid(this, "dbgnec", {QStringLiteral("NEC"), QStringLiteral("Name")});
    dbgallow = makeGrid(this, "dbgallow", 2,
                        {.oneRow = false, .rowHeads = true, .hint = QStringLiteral("Click on Required Allowance Code")});
    dbgallow->hide();
    // What the kind box means, shown while the box has the focus.
    Memo1 = makeLabel(this, "Memo1",
                      QStringLiteral("NEC can be a percentage of \nSalary or a fixed amount\nby Grade or for the Company"));
    Memo1->hide();
    btnnew = makeButton(this, "btnnew", QStringLiteral("&Take on New NEC"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    CaptionedGrid form(this);
    // Remembers the caption label made for each field, so that relayout can hide a caption
    // together with its field. A widget passed as beside gets no entry in labels_ and has to be
    // shown or hidden by itself.
    auto add = [&](const QString& caption, QWidget* field, QWidget* beside = nullptr) {
        labels_.insert(field, form.add(caption, field, beside));
    };
    add(QStringLiteral("NEC Code"), edtthisnec, edtnec);
    add(QStringLiteral("Name"), edtname);
    add(QStringLiteral("NEC Telephone"), edtphone);
    add(QStringLiteral("NEC Cell Phone"), edtcell);
    add(QStringLiteral("Fixed Amount or Percentage"), cmbfixed, Memo1);
    add(QStringLiteral("Fixed Company NEC Amount"), edtamt);
    add(QStringLiteral("Company Pays all NEC"), cmbcompnec);
    add(QStringLiteral("Employee  Percentage"), edtpercent);
    add(QStringLiteral("Company Percentage"), edtcpercent);
    add(QStringLiteral("Salary Limit for NEC"), edtmaxsalary);
    add(QStringLiteral("Maximum NEC"), edtmaxnec);
    add(QStringLiteral("Maximum US$ NEC"), edtmaxusdnec);
    add(QStringLiteral("Maximum Allowances"), edtmaxallowables);
    add(QStringLiteral("Deduct NSSA + Pension  from Salary for NEC"), cmbnssa);
    add(QStringLiteral("Use Hardship Allowance for NEC and Union"), cmbhardship);
    add(QStringLiteral("APWCS (WCIF) %age"), edtwcif);
    add(QStringLiteral("Paid in US$ "), cmbnstflag);
    add(QStringLiteral("Use NEC Minimum Rates for NEC"), cmbusenecmin);
    add(QStringLiteral("Use Cost of Living Allow"), cmbcola);
    add(QStringLiteral("Cost of Living Allowance"), edtcolallow, edtcoladesc);
    add(QStringLiteral("Company NEC Number"), edtnecno);
    add(QStringLiteral("Company Address 1"), edtaddr1);
    add(QStringLiteral("Address Line 2"), edtaddr2);
    add(QStringLiteral("Address Line 3"), edtaddr3);
    outer->addLayout(form.layout());
    outer->addWidget(dbgnec, 1);
    outer->addWidget(dbgallow, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnnew, btnupdate, btndelete, btnexit}) buttons->addWidget(b);
    outer->addLayout(buttons);

    RefShape s;
    s.table = &dm().qvnectbl;
    s.keyFields = QStringLiteral("n2nec");
    s.justify = KeyJustify::NoBlanks;
    s.keyWidth = 3;
    // The length is tested on the text as typed, blanks included, but a key of blanks alone is
    // refused. "AB" has two characters and is refused, "A B" has three and passes, and three
    // blanks are refused because nothing is left once they are removed.
    s.refusedKey = [](const QString& typed) {
        QString t = typed;
        t.remove(QLatin1Char(' '));
        return t.isEmpty() || typed.size() < 3 ? QStringLiteral("Please Enter 3 Characters") : QString();
    };
    s.missingText = [](const QString&) { return QString(); };
    // The name is read from the table by key rather than from edtname, so the question names the
    // council as stored even when the name on the screen has been edited.
    s.deleteQuestion = [](const QString& key) {
        const QString name =
            dm().ibquorin.scalar(QStringLiteral("select n2name from qvnec where n2nec = ?"), {key}).toString().trimmed();
        return QStringLiteral("Confirm you would like to Delete NEC ") + key.trimmed() + QLatin1Char(' ') + name;
    };
    s.okCancel = false;
    s.askOnClose = true;
    setShape(s, edtthisnec, edtnec, dbgnec, btnexit);

    for (QLineEdit* e : {edtname, edtphone, edtcell}) trackEdit(e);
    // Ties each amount field to its value inside cur_. The pointers stay good because cur_ is a
    // member that is assigned to as a whole and never replaced by another object. showValues and
    // fieldLeft both look values up here, so a new amount field needs an entry here and a place in
    // one of the lists in showValues.
    amounts_ = {{edtwcif, &cur_.wcif},       {edtamt, &cur_.fixedamt},         {edtpercent, &cur_.epcent},
                {edtcpercent, &cur_.cpcent}, {edtmaxsalary, &cur_.maxsal},     {edtmaxnec, &cur_.maxnec},
                {edtmaxusdnec, &cur_.maxusdnec}, {edtmaxallowables, &cur_.maxallows}};
    for (auto it = amounts_.cbegin(); it != amounts_.cend(); ++it) {
        trackEdit(it.key(), Tracking::Colour);
        if (it.key() != edtwcif) numericEdit(it.key(), NumericSet::Amount);
    }

    // The rule boxes: their values are kept; they show or hide the fields they govern.
    connect(cmbfixed, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // showValues selects the kind from cur_ itself, so the handler must not answer it. A
        // user's choice is stored as C for the company amount, Y for the grade amount and P for a
        // percentage, and relayout then swaps the fields that belong to the kind.
        if (busy_) return;
        cur_.fflag = t == kByCompany ? QStringLiteral("C") : t == kByGrade ? kY : QStringLiteral("P");
        relayout();
    });
    // One handler serves three Yes/No boxes; each connection captures its own pointer into cur_.
    // The array is gone after the constructor, but the pointers copied from it still point at the
    // member.
    const std::pair<QComboBox*, QString*> flags[] = {
        {cmbcompnec, &cur_.allcompany}, {cmbnssa, &cur_.dedsal}, {cmbhardship, &cur_.hardship}};
    for (const auto& [box, flag] : flags)
        connect(box, &QComboBox::currentTextChanged, this, [this, flag](const QString& t) {
            if (busy_) return;
            *flag = t == kYes ? kY : kN;
            relayout();
        });
    connect(cmbcola, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (busy_) return;
        cur_.cola = t == kYes ? kY : kN;
        ctx().changed = kY;
        relayout();
    });
    connect(cmbusenecmin, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (busy_) return;
        cur_.usenecrates = t == kNo ? kN : kY;
        ctx().changed = kY;
    });
    connect(cmbnstflag, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (busy_) return;
        // US$ is kept as Y, Both as B and any other text as N. That includes the empty text the
        // box reports when it is cleared, which is why fillCurrencyBox has to hold busy_ while it
        // refills the box.
        cur_.nstflag = t == QLatin1String("US$") ? kY : t == QLatin1String("Both") ? QStringLiteral("B") : kN;
        ctx().changed = kY;
    });
    edtcolallow->installEventFilter(this);
    for (QComboBox* box : {cmbfixed, cmbcompnec, cmbnssa, cmbhardship, cmbcola, cmbnstflag, cmbusenecmin})
        box->installEventFilter(this);
    // The chosen row supplies both code and description, so no query is needed here. The allowance
    // list then gives its place back to the council grid, undoing the swap made in eventFilter.
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (!dbgallow->item(r, 0)) return;
        cur_.colallow = dbgallow->item(r, 0)->text().toInt();
        edtcolallow->setText(dbgallow->item(r, 0)->text());
        edtcoladesc->setText(dbgallow->item(r, 1)->text());
        ctx().changed = kY;
        dbgallow->hide();
        dbgnec->show();
    });
    connect(btnnew, &QPushButton::clicked, this, [this] { takeOn(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { save(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deleteRow(); });
}

// Watches the allowance code field and the seven boxes. Events are passed on to RefScreen after
// the work here, except a double click on a box, which is consumed so that the box does not act on
// it as well.
bool Tqvnec::eventFilter(QObject* watched, QEvent* e)
{
    // A click on the allowance code lists the company's allowance codes in place of the councils.
    if (watched == edtcolallow && e->type() == QEvent::MouseButtonPress) {
        dbgnec->hide();
        dbgallow->show();
    }
    if (watched == cmbfixed && e->type() == QEvent::FocusIn) Memo1->show();
    if (watched == cmbfixed && e->type() == QEvent::FocusOut) {
        // Opening the drop-down list or switching to another window also takes the focus from the
        // box, but the user has not finished with it, so the explanation stays up in those two
        // cases.
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) Memo1->hide();
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* box = qobject_cast<QComboBox*>(watched); box && doubleClicked(box)) return true;
    }
    return RefScreen::eventFilter(watched, e);
}

// Steps a box to its next choice. The kind box and the Yes/No boxes go through setCurrentText with
// their handlers active, so cur_ and the layout follow; the currency box is set under Busy and has
// to update cur_ itself.
bool Tqvnec::doubleClicked(QComboBox* box)
{
    const QString t = box->currentText();
    if (box == cmbfixed) {
        // Fixed Amt by Grade, Fixed Amt by Company, Percentage and round again.
        box->setCurrentText(t == kByGrade ? kByCompany : t == kByCompany ? kPercentage : kByGrade);
        return true;
    }
    if (box == cmbnstflag) {
        // The cycle depends on the flags. With q1flag25 at Y and p7flag122 at E it runs ZWG, Both,
        // US$ and back to ZWG. With p7flag122 at E and neither q1flag25 nor q1flag57 at Y, it
        // alternates between ZWG and US$.
        const Context& c = ctx();
        QString to = t;
        if (t == QLatin1String("US$"))
            to = QStringLiteral("ZWG");
        else if (t == QLatin1String("ZWG"))
            to = c.p7flag122 == QLatin1String("C") || c.q1flag25 == kY || c.q1flag57 == kY ? QStringLiteral("Both")
                                                                                          : QStringLiteral("US$");
        else if (t == QLatin1String("Both"))
            to = QStringLiteral("US$");
        // Only a word the box offers can be shown; the step does not mark the council changed.
        if (to != t && box->findText(to) >= 0) {
            // Keeps the connected handler from running, since that handler would set
            // ctx().changed.
            Busy busy(busy_);
            box->setCurrentText(to);
            cur_.nstflag = to == QLatin1String("US$") ? kY : to == QLatin1String("Both") ? QStringLiteral("B") : kN;
        }
        return true;
    }
    // The Yes/No boxes toggle.
    box->setCurrentText(t == kYes ? kNo : kYes);
    return true;
}

// A filter left on the shared table would hide councils from the grid and from locateKey, so the
// table is closed, cleared of its filter and opened again. A table already open and unfiltered is
// left as it is.
void Tqvnec::openTables()
{
    Table& t = dm().qvnectbl;
    if (!t.isActive() || t.filtered()) {
        t.close();
        t.setFiltered(false);
        t.setFilter(QString());
        t.open();
    }
}

void Tqvnec::closeTables() { dm().qvnectbl.close(); }

// Brings the screen up to date with the current company: its address lines, the councils in use,
// the allowance list and the council to show first. inUse_ has to be set before a council is
// shown, because relayout uses it to decide on the currency box.
void Tqvnec::onActivate()
{
    Context& c = ctx();
    edtnecno->setText(c.c2necno);
    edtaddr1->setText(c.c2addr1);
    edtaddr2->setText(c.c2addr2);
    edtaddr3->setText(c.c2addr3);
    // The councils the company's current employees are in.
    const QString callmode = c.callmode;
    // b91numnec takes its mode from the shared context, so the mode is set to P for this one call
    // and the caller's value put back. The count is then picked up from necinuse.
    c.callmode = QStringLiteral("P");
    b91numnec();
    c.callmode = callmode;
    inUse_ = c.necinuse;
    openTables();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? order by a1allow"), {c.c2comp});
    QList<QStringList> rows;
    while (q.next()) rows << QStringList{q.value(0).toString(), q.value(1).toString().trimmed()};
    dbgallow->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int col = 0; col < 2; ++col) dbgallow->setItem(r, col, new QTableWidgetItem(rows[r][col]));
    // An empty table gets the default council, made the company's own.
    if (dm().ibquorin.scalar(QStringLiteral("select count(*) from qvnec")).toInt() == 0) {
        try {
            RunTransaction run;
            f75firstnec();
            run.commit();
        } catch (const DbError& e) {
            dialogs().message(failureCause(e));
        }
        openTables();
    }
    // The company's own council first, else the first council its employees are in, else the first.
    const QString own = justifiedKey(c.c2nec, 3, KeyJustify::NoBlanks);
    // Both candidates are justified in the same way as the screen's keys before they are looked
    // up. necslot1 is consulted only when at least one council is in use, and an empty candidate
    // is passed over without a lookup.
    const QString firstInUse = inUse_ > 0 ? justifiedKey(c.necslot1, 3, KeyJustify::NoBlanks) : QString();
    if (!own.isEmpty() && locateKey(own)) showKey(own);
    else if (!firstInUse.isEmpty() && locateKey(firstInUse)) showKey(firstInUse);
    else showKey(QString());
    relayout();
}

// Uses the table row just for its code; the full set of values comes from readCouncil. They are
// read into a separate object first, so cur_ is replaced as a whole and only after a successful
// read.
void Tqvnec::loadRow(Table& t)
{
    CouncilValues v;
    if (readCouncil(t.field("n2nec").asString(), v)) cur_ = v;
    showValues();
}

// Paints cur_ into the fields. Busy is held throughout because setting a box fires its handler,
// which would write back into cur_ and could mark the council changed although nobody touched it.
void Tqvnec::showValues()
{
    Busy busy(busy_);
    edtname->setText(cur_.name);
    edtphone->setText(cur_.phone);
    edtcell->setText(cur_.cell);
    for (QLineEdit* e : {edtpercent, edtcpercent}) e->setText(formatFloat(*amounts_.value(e), kPctMask));
    for (QLineEdit* e : {edtwcif, edtmaxsalary, edtmaxnec, edtmaxusdnec, edtmaxallowables, edtamt})
        e->setText(formatFloat(*amounts_.value(e), kNecAmtMask));
    cmbfixed->setCurrentText(cur_.fflag == QLatin1String("C") ? kByCompany : cur_.fflag == kY ? kByGrade : kPercentage);
    cmbcompnec->setCurrentText(yesNo(cur_.allcompany));
    cmbnssa->setCurrentText(yesNo(cur_.dedsal));
    cmbhardship->setCurrentText(yesNo(cur_.hardship));
    cmbcola->setCurrentText(yesNo(cur_.cola));
    cmbusenecmin->setCurrentText(yesNo(cur_.usenecrates));
    // Zero stands for no allowance: both the code and the description are then left empty and no
    // query is made.
    edtcolallow->setText(cur_.colallow ? QString::number(cur_.colallow) : QString());
    edtcoladesc->setText(cur_.colallow ? dm().ibquorin
                                             .scalar(QStringLiteral("select a1desc from qvallow where a1comp = ? and a1allow = ?"),
                                                     {ctx().c2comp, cur_.colallow})
                                             .toString()
                                             .trimmed()
                                       : QString());
    fillCurrencyBox();
    relayout();
}

// Offers the currencies the flags allow. p7flag122 at C gives US$, ZWG and Both; at E it gives US$
// and ZWG, with Both added when q1flag25 is Y; at other values it gives ZWG alone. q1flag57 at Y
// adds Both in any mode. doubleClicked checks its step against this list.
void Tqvnec::fillCurrencyBox()
{
    Busy busy(busy_);
    const Context& c = ctx();
    const QString mode = c.p7flag122;
    QStringList items;
    if (mode == QLatin1String("E") || mode == QLatin1String("C")) items << QStringLiteral("US$");
    items << QStringLiteral("ZWG");
    if (mode == QLatin1String("C") || (mode == QLatin1String("E") && c.q1flag25 == kY) || c.q1flag57 == kY)
        items << QStringLiteral("Both");
    // Clearing and refilling the box changes its text. Without the Busy above, the handler would
    // overwrite cur_.nstflag before it is read below to select the stored choice.
    cmbnstflag->clear();
    cmbnstflag->addItems(items);
    cmbnstflag->setCurrentText(cur_.nstflag == kY ? QStringLiteral("US$")
                               : cur_.nstflag == QLatin1String("B") ? QStringLiteral("Both")
                                                                    : QStringLiteral("ZWG"));
}

// Works from cur_, inUse_ and the context alone, never from the texts in the boxes, so a handler
// has to store its value before calling this. Hiding a field does not clear its value: a
// percentage hidden by a change of kind stays in cur_ and is still part of what fromScreen
// returns.
void Tqvnec::relayout()
{
    const Context& c = ctx();
    auto show = [this](QWidget* w, bool on) {
        w->setVisible(on);
        if (QLabel* l = labels_.value(w)) l->setVisible(on);
    };
    const bool percentage = cur_.fflag == QLatin1String("P");
    for (QWidget* w : {static_cast<QWidget*>(edtcpercent), static_cast<QWidget*>(edtmaxsalary),
                       static_cast<QWidget*>(edtmaxnec), static_cast<QWidget*>(cmbnssa)})
        show(w, percentage);
    // When the company pays the whole levy there is no employee share to enter, so the employee
    // percentage needs both the percentage kind and allcompany other than Y.
    show(edtpercent, percentage && cur_.allcompany != kY);
    show(edtamt, cur_.fflag == QLatin1String("C"));
    // A choice of currency is offered only when employees are in more than one council and
    // p7flag122 is not A. With a single council in use the box stays hidden.
    show(cmbnstflag, inUse_ > 1 && c.p7flag122 != QLatin1String("A"));
    show(edtmaxusdnec, c.periodmode == QLatin1String("E"));
    show(edtmaxallowables, c.p7sector == QLatin1String("Com"));
    show(cmbusenecmin, c.q1flag73 == kN);
    show(edtcolallow, cur_.cola == kY);
    // Stands beside the allowance code without a caption of its own, so it is switched directly.
    edtcoladesc->setVisible(cur_.cola == kY);
}

// Prepares cur_ either for a council being taken on or for having no council to show, then
// repaints.
void Tqvnec::clearRow(bool forNewKey)
{
    // Whatever is not reset here carries over from the council shown. If that one has kind P, a
    // company percentage of 2.5 and an employee percentage of 3, the new council starts with P and
    // 2.5, but with an employee percentage of 1. A field added to CouncilValues carries over too
    // unless it is reset here.
    if (forNewKey) {
        // The settings of the council shown stay; what is the new council's own starts afresh.
        cur_.code.clear();
        cur_.name.clear();
        cur_.phone.clear();
        cur_.cell.clear();
        cur_.useminwage = kN;
        cur_.dedsal = kN;
        cur_.allcompany = kN;
        cur_.epcent = 1.0;
        cur_.maxsal = 0;
        cur_.unionpcent = 1.0;
        cur_.fixedamt = 0;
        cur_.minnec = cur_.minnssa = 0;
        cur_.colanec = cur_.colaunion = 0;
        cur_.usenecrates = kN;
    } else {
        cur_ = CouncilValues{};
    }
    showValues();
}

// Turns the text of an amount field into its value in cur_ and shows it again through the mask;
// fields without an entry in amounts_ are ignored. Amounts reach cur_ by this route and not
// through fromScreen.
void Tqvnec::fieldLeft(QLineEdit* edit)
{
    double* value = amounts_.value(edit);
    if (!value || loading()) return;
    const bool percent = edit == edtpercent || edit == edtcpercent;
    // A text equal to entrytext is not read again, so passing through a field does not cut its
    // value to the decimals shown. A stored 1.2345 in a percentage field keeps its fourth decimal
    // this way.
    if (edit->text() != ctx().entrytext) {
        QString after;
        long double v = 0;
        QString good;
        c01formatamt(edit->text(), after, v, good, percent ? 3 : 2);
        // A text that is not an amount is refused: the value kept is shown again.
        if (good == kY) {
            const double taken = percent ? double(b11threedec(v)) : double(b10cents(v));
            // Values are compared, not texts: typing 2.50 over an amount of 2.5 does not mark the
            // council changed.
            if (taken != *value) ctx().changed = kY;
            *value = taken;
        }
    }
    Busy busy(busy_);
    edit->setText(formatFloat(*value, percent ? kPctMask : kNecAmtMask));
}

// Starts from cur_, which the box handlers and fieldLeft keep current, so only the three plain
// text fields have to be collected here. The code is still that of cur_; writeMain replaces it
// with the key being saved.
CouncilValues Tqvnec::fromScreen() const
{
    CouncilValues v = cur_;
    v.name = edtname->text();
    v.phone = edtphone->text();
    v.cell = edtcell->text();
    return v;
}

// councilSaveRefusal returns the reason as text, and an empty text means the values may be saved.
// Otherwise the reason is shown and the user is put back on the name.
bool Tqvnec::checkRow()
{
    const QString refusal = councilSaveRefusal(fromScreen());
    if (refusal.isEmpty()) return true;
    dialogs().message(refusal);
    edtname->setFocus();
    return false;
}

// Does nothing on purpose: writeMain stores the council through writeCouncil, so there are no
// fields to set on the table row.
void Tqvnec::writeRow(Table&) {}

// The key passed in takes the place of cur_.code, which clearRow leaves empty for a new council.
void Tqvnec::writeMain(const QString& key, bool pending)
{
    CouncilValues v = fromScreen();
    v.code = key;
    writeCouncil(v, pending);
}

void Tqvnec::rowSaved(const QString&)
{
    ctx().p7flag87 = kN;
    ctx().salgenread = kN;
}

QString Tqvnec::undeletable(const QString& key) const { return councilInUse(key); }

void Tqvnec::afterDelete()
{
    // The last council gone: the screen closes.
    if (!hasRow()) btnexit->click();
}

// Gives just the name for a grid of two columns; the council code of the first column is not part
// of this list.
QStringList Tqvnec::gridColumns(Table& t) const { return {t.field("n2name").asString().trimmed()}; }

QWidget* Tqvnec::firstField() const { return edtname; }

} // namespace qv
