// "Staff Warnings".
#include "screens/employees/qvwarningscr.h"

#include "common/context.h"
#include "common/passwords.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "platform/dialogs.h"
#include "reports/masterfile/warningform.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/employees/employeenavigator.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/employees/employeelists.h"
#include "screens/employees/employeescreentexts.h"

#include <QComboBox>
#include <QEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using empscr::kSaveQuestion;

// The match is strict: empty text or any other layout gives an invalid QDate, so each caller tests
// isValid() and falls back to today's date.
QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Builds the widgets first and wires them afterwards, because the connections look the boxes up by
// name through e() and the names are entered in edits_ as the boxes are made. The handlers can
// already fire while the screen is being filled, so those that depend on a settled screen test
// active_ (first activation finished) or loading_ (the code, not the operator, is changing the
// boxes).
Tqvwarning::Tqvwarning(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvwarning"));
    setWindowTitle(QStringLiteral("Staff Warnings"));
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    auto* listSide = new QVBoxLayout;
    body->addLayout(listSide, 1);
    // Column 1 matters beyond its text: its item holds the employee number under Qt::UserRole, and
    // the navigator, the cell click, FormActivate, showEmployeeNumber and step all read the number
    // from there. Moving that column means changing each of them.
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                   QStringLiteral("Surname")}, {.oneRow = false});
    listSide->addWidget(dbgmaster, 1);
    const auto navigated = [this](const QString& w) {
        // The row count is tested first, so an empty list returns without asking the save
        // question.
        if (dbgmaster->rowCount() == 0 || !asktosave())
            return;
        int row = dbgmaster->currentRow();
        // The target is clamped to the list. With 10 rows and row 9 current, Next gives min(10, 9)
        // = 9 and the same employee is loaded again. With no current row (-1), both Next and Prior
        // come to row 0.
        row = w == QLatin1String("First") ? 0
              : w == QLatin1String("Last") ? dbgmaster->rowCount() - 1
              : w == QLatin1String("Next") ? std::min(row + 1, dbgmaster->rowCount() - 1)
                                           : std::max(row - 1, 0);
        showEmployeeNumber(dbgmaster->item(row, 1)->data(Qt::UserRole).toString());
    };
    listSide->addWidget(makeEmployeeNavigator(this, QStringLiteral("DBNav1"), navigated, NavigatorButtons::Tool));
    dbgwarning = makeGrid(this, "dbgwarning", {QStringLiteral("Year"), QStringLiteral("Seq"), QStringLiteral("Date"), QStringLiteral("Job"),
                                     QStringLiteral("Nature"), QStringLiteral("Reference"), QStringLiteral("Author"),
                                     QStringLiteral("Cell")}, {.oneRow = false});
    listSide->addWidget(dbgwarning, 1);

    auto* form = new QFormLayout;
    body->addLayout(form, 1);
    // A field and its caption as a row of the form, the field kept by name.
    auto addField = [&](const char* name, const QString& caption, int max, bool readOnly = false) {
        QLineEdit* ed = makeEdit(this, name, readOnly ? shownOnly(max) : EditForm{.maxLength = max});
        auto* l = new QLabel(caption, this);
        form->addRow(l, ed);
        edits_.insert(QLatin1String(name), ed);
        // The filter is put on each box made here, but eventFilter acts only on edtempno.
        ed->installEventFilter(this);
        return ed;
    };
    addField("edtcompany", QStringLiteral("Company"), 0, true);
    addField("edtcompanyname", QString(), 0, true);
    addField("edtempno", QStringLiteral("Employee Number"), 5);
    dblpname = makeCombo(this, "dblpname", {});
    form->addRow(QStringLiteral("Name"), dblpname);
    // Made without addField because its caption has to be kept in lblfirstname: showEmployee
    // switches it between "First Name" and "Nick Name".
    QLineEdit* first = makeEdit(this, "Edtfirst", shownOnly());
    edits_.insert(QStringLiteral("Edtfirst"), first);
    lblfirstname = makeLabel(this, "lblfirstname", QStringLiteral("First Name"));
    form->addRow(lblfirstname, first);
    addField("edtyear", QStringLiteral("Year"), 0, true);
    addField("edtperiod", QStringLiteral("Period"), 0, true);
    addField("edtpaydate", QStringLiteral("Pay Date"), 0, true);
    addField("edttaxyear", QStringLiteral("Tax Year"), 4);
    addField("edttaxperiod", QStringLiteral("Pay Period"), 2);
    dtpdate = makeDate(this, "dtpdate", QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Warning Date"), dtpdate);
    addField("edtnature", QStringLiteral("Nature of Offence *"), 20);
    // The box accepts up to 500 characters; the limit of the stored text is applied later by
    // checkText, which asks before it cuts anything.
    addField("Memo3", QStringLiteral("Offence Description *"), 500)->setToolTip(QStringLiteral("Press Tab when Message is Complete"));
    addField("Memo1", QStringLiteral("Action Taken"), 500)->setToolTip(QStringLiteral("Press Tab when Message is Complete"));
    addField("edtauthor", QStringLiteral("Authorised by *"), 20);
    // The cell number is split over three boxes of 4, 3 and 3 characters. shown() joins them
    // without a separator, so "0123", "456" and "789" are stored as "0123456789", and showWarning
    // splits the stored text again.
    addField("edtcell1", QStringLiteral("Author Cell No"), 4);
    addField("edtcell2", QString(), 3);
    addField("edtcell3", QString(), 3);
    addField("edtrefer", QStringLiteral("Reference"), 7);

    auto* actions = new QHBoxLayout;
    outer->addLayout(actions);
    btnadd = placed(actions, makeButton(this, "btnadd", QStringLiteral("&Add a Warning")));
    btnupdate = placed(actions, makeButton(this, "btnupdate", QStringLiteral("&Update (F9)")));
    btnpreview = placed(actions, makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)")));
    btnblank = placed(actions, makeButton(this, "btnblank", QStringLiteral("Preview Blank Warning (F8)")));
    imgexit = placed(actions, makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false}));

    connect(btnadd, &QPushButton::clicked, this, [this] { btnaddClick(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnblank, &QPushButton::clicked, this, [this] { btnblankClick(); });
    // close() on a dialog ends in done(), so the save question and the filter reset there cover
    // this button and Esc as well.
    connect(imgexit, &QToolButton::clicked, this, [this] { close(); });
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = dbgmaster->item(row, 1))
            if (asktosave())
                showEmployeeNumber(it->data(Qt::UserRole).toString());
    });
    connect(dbgwarning, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The grid row is used directly as the index into warnings_, which holds because
        // fillWarningGrid adds one row per warning in list order. Sorting the grid would break it.
        if (row >= 0 && row < warnings_.size())
            showWarning(warnings_.at(row));
    });
    // activated comes only from a choice by the operator, so the setCurrentIndex in showEmployee
    // does not load the employee a second time.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0 && asktosave())
            showEmployeeNumber(dblpname->itemData(i).toString());
    });
    connect(e("edtempno"), &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the box merely loses the focus, which can happen before
        // the first activation is complete.
        if (!active_ || loading_)
            return;
        QLineEdit* ed = e("edtempno");
        const QString typed = ed->text().trimmed();
        // The typed number is brought to the five-character form of shownNumber_ before comparing,
        // so leaving the box with the same number does not reload the employee.
        if (typed.isEmpty() || a24rspacejustify(typed, 5) == shownNumber_)
            return;
        Context& c = ctx();
        const QString keep = shownNumber_;
        // The look-up works through the shared context: m1number starts as the employee shown,
        // n13rdempno reads the box through the LineEditField wrapper, and the answer comes back in
        // foundflag and m1number. When nothing is found the box gets its former number back.
        c.m1number = keep;
        LineEditField f(ed);
        n13rdempno(&f);
        if (c.foundflag == QLatin1String("Y"))
            showEmployeeNumber(c.m1number);
        else
            ed->setText(keep);
    });
    for (const char* n : {"edtnature", "Memo3", "Memo1", "edtauthor", "edtcell1", "edtcell2", "edtcell3", "edtrefer"})
        connect(e(n), &QLineEdit::textEdited, this, [this] {
            if (!loading_)
                changed_ = true;
        });
    // Unlike textEdited, dateChanged also fires on setDate. Without the loading_ test, showing any
    // warning with another date would count as a change and bring up the save question.
    connect(dtpdate, &QDateEdit::dateChanged, this, [this] {
        if (!loading_)
            changed_ = true;
    });
    connect(e("Memo3"), &QLineEdit::editingFinished, this, [this] {
        if (active_ && !loading_)
            checkText(true);
    });
    connect(e("Memo1"), &QLineEdit::editingFinished, this, [this] {
        if (active_ && !loading_)
            checkText(false);
    });

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] {
        // Under enquiry access the key does nothing at all, whereas the button goes on to save(),
        // where checkWarning decides and its refusal is shown.
        if (ctx().accesslevel != QLatin1String("E"))
            btnupdateClick();
    });
    keys->on(ScreenKey::Preview, [this] { btnpreviewClick(); });
    keys->on(ScreenKey::Next, [this] { step(true); });
    keys->on(ScreenKey::Prior, [this] { step(false); });
    keys->on(ScreenKey::Delete, [this] { btndeleteClick(); });
}

// The event is passed on to the base class after the blanking, so the click still places the
// cursor in the number box.
bool Tqvwarning::eventFilter(QObject* watched, QEvent* ev)
{
    if (ev->type() == QEvent::MouseButtonPress && watched == e("edtempno") && active_) {
        // A click in the number edit starts a blank warning.
        blankWarning();
    }
    return QDialog::eventFilter(watched, ev);
}

// A dialog can be shown more than once; active_ keeps the set-up to the first time, so a later
// show leaves the employee and his warning as they were.
void Tqvwarning::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    if (!active_)
        FormActivate();
}

// The order counts. The context is read after a003startup, and the table is filtered to current
// employees before fillList copies it. active_ is set only once the boxes hold a blank warning,
// which lets the number box and the text boxes start answering. Then the first employee is opened,
// unless c2showfirst is "N" or the list is empty; in that case the operator starts in the number
// box.
void Tqvwarning::FormActivate()
{
    Context& c = ctx();
    loading_ = true;
    a003startup();
    e("edtcompany")->setText(c.c2comp);
    e("edtcompanyname")->setText(c.c2name);
    e("edtyear")->setText(QString::number(c.c2taxyear));
    e("edtperiod")->setText(QString::number(c.c2period));
    e("edtpaydate")->setText(c.c2paydate);
    btnadd->setVisible(c.accesslevel != QLatin1String("E"));
    e28filtercurrentmaster();
    fillList();
    loading_ = false;
    blankWarning();
    active_ = true;
    if (c.c2showfirst != QLatin1String("N") && dbgmaster->rowCount() > 0)
        showEmployeeNumber(dbgmaster->item(0, 1)->data(Qt::UserRole).toString());
    else
        e("edtempno")->setFocus();
}

// The grid and the name box are filled from the same table under the filter in force, so they
// offer the same employees.
void Tqvwarning::fillList()
{
    fillEmployeeGrid(dm().qvmastertbl.ensureOpen(), dbgmaster, dblpname);
}

// The number goes into m1number as the key for e51locatemaster, and e52masterfields then brings
// the record's fields into the context, where showEmployee reads the names. When the number is not
// found, the employee on the screen stays.
void Tqvwarning::showEmployeeNumber(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    if (c.foundflag != QLatin1String("Y"))
        return;
    e52masterfields();
    // Taken from the context after the read, so that shownNumber_ has the form used in the record;
    // the grid and name box searches compare it exactly.
    shownNumber_ = c.m1number;
    for (int r = 0; r < dbgmaster->rowCount(); ++r)
        if (dbgmaster->item(r, 1)->data(Qt::UserRole).toString() == shownNumber_)
            dbgmaster->setCurrentCell(r, 1);
    showEmployee();
}

// Opens on the last warning of the list, or on a blank one when the employee has none. The
// nickname replaces the first name only when p7flag74 is "Y" and the nickname is not just spaces.
void Tqvwarning::showEmployee()
{
    const Context& c = ctx();
    loading_ = true;
    e("edtempno")->setText(shownNumber_);
    // findData gives -1 for an employee who is not in the list, which leaves the name box without
    // a selection.
    const int i = dblpname->findData(shownNumber_);
    dblpname->setCurrentIndex(i);
    const bool nick = c.p7flag74 == QLatin1String("Y") && !c.m1nickname.trimmed().isEmpty();
    e("Edtfirst")->setText(nick ? c.m1nickname : c.m1first);
    lblfirstname->setText(nick ? QStringLiteral("Nick Name") : QStringLiteral("First Name"));
    // Dropped here because showWarning and blankWarning raise and clear loading_ themselves; it is
    // a plain flag, not a counter, so nested use would end early.
    loading_ = false;
    warnings_ = employeeWarnings(shownNumber_);
    fillWarningGrid();
    if (warnings_.isEmpty())
        blankWarning();
    else
        showWarning(warnings_.last());
    changed_ = false;
}

void Tqvwarning::fillWarningGrid()
{
    dbgwarning->setRowCount(0);
    for (const Warning& w : std::as_const(warnings_)) {
        const int row = dbgwarning->rowCount();
        dbgwarning->insertRow(row);
        // The order must match the headings given to dbgwarning in the constructor. The "Seq"
        // column shows the warning's period.
        const QStringList cols{QString::number(w.year), QString::number(w.period), w.date, w.job, w.nature, w.refer,
                               w.author, w.cell};
        for (int i = 0; i < cols.size(); ++i)
            dbgwarning->setItem(row, i, new QTableWidgetItem(cols.at(i)));
    }
}

// Makes a stored warning the current one. year_ and period_ become the key used by shown() and
// btndeleteClick, and clearing blank_ allows deletion.
void Tqvwarning::showWarning(const Warning& w)
{
    loading_ = true;
    year_ = w.year;
    period_ = w.period;
    blank_ = false;
    e("edttaxyear")->setText(QString::number(w.year));
    e("edttaxperiod")->setText(QString::number(w.period));
    e("edtauthor")->setText(w.author);
    e("edtnature")->setText(w.nature);
    e("edtrefer")->setText(w.refer);
    e("Memo3")->setText(w.description);
    e("Memo1")->setText(w.action);
    // entry_ keeps the texts as loaded. checkText compares against it, so passing through a box
    // without altering it is not a change.
    entry_[e("Memo3")] = w.description;
    entry_[e("Memo1")] = w.action;
    const QDate d = dateOf(w.date);
    // A stored date that cannot be read is shown as today, because the date box cannot be empty.
    dtpdate->setDate(d.isValid() ? d : QDate::currentDate());
    const QStringList parts = warningCellParts(w.cell);
    e("edtcell1")->setText(parts.at(0));
    e("edtcell2")->setText(parts.at(1));
    e("edtcell3")->setText(parts.at(2));
    loading_ = false;
    changed_ = false;
}

// Prepares a new warning for the current tax year and period, dated with the pay date, or today
// when that cannot be read. It leaves changed_ alone; callers that need it cleared do so
// themselves.
void Tqvwarning::blankWarning()
{
    const Context& c = ctx();
    loading_ = true;
    const QDate d = dateOf(c.c2paydate);
    dtpdate->setDate(d.isValid() ? d : QDate::currentDate());
    year_ = c.c2taxyear;
    period_ = c.c2period;
    // Needed besides the key, because the current year and period may well belong to a warning
    // already stored; btndeleteClick relies on this flag to tell the two apart.
    blank_ = true;
    e("edttaxyear")->setText(QString::number(year_));
    e("edttaxperiod")->setText(QString::number(period_));
    for (const char* n : {"edtrefer", "edtnature", "edtauthor", "edtcell1", "edtcell2", "edtcell3", "Memo3", "Memo1"})
        e(n)->clear();
    entry_[e("Memo3")].clear();
    entry_[e("Memo1")].clear();
    loading_ = false;
}

void Tqvwarning::btnaddClick()
{
    if (!asktosave())
        return;
    blankWarning();
    dtpdate->setFocus();
}

// Over its limit a text is offered for condensing: Yes keeps its first characters, No keeps the
// operator in the box and stops whatever was under way.
bool Tqvwarning::checkText(bool description)
{
    // Called both when a text box is left and from save and preview, so a text still being typed
    // when a function key is pressed is checked too.
    QLineEdit* box = e(description ? "Memo3" : "Memo1");
    const QString text = box->text();
    if (text != entry_.value(box))
        changed_ = true;
    // Recorded before the limit is tested: if the operator answers No, the long text is already
    // the known one and changed_ stays set for it.
    entry_[box] = text;
    const int limit = description ? kWarningDescriptionLimit : kWarningActionLimit;
    const int count = warningTextCount(text);
    if (count <= limit)
        return true;
    if (!dialogs().confirm(warningCondenseQuestion(description, count))) {
        box->setFocus();
        return false;
    }
    loading_ = true;
    box->setText(text.left(limit));
    // The shortened text becomes the new reference, so the cut is not taken for another edit when
    // the box is next left.
    entry_[box] = box->text();
    loading_ = false;
    return true;
}

// Gathers the warning as it stands on the screen, saved or not; save and preview both work from
// this copy.
Warning Tqvwarning::shown() const
{
    Warning w;
    w.year = year_;
    w.period = period_;
    w.date = dtpdate->date().toString(QStringLiteral("dd/MM/yyyy"));
    w.nature = e("edtnature")->text();
    w.refer = e("edtrefer")->text();
    w.author = e("edtauthor")->text();
    w.cell = e("edtcell1")->text() + e("edtcell2")->text() + e("edtcell3")->text();
    w.description = e("Memo3")->text();
    w.action = e("Memo1")->text();
    return w;
}

// Returns true when the warning is stored or needs no writing, and false when a check, the
// operator or the write stops it. A failed write leaves changed_ set, so the edits still count as
// unsaved.
bool Tqvwarning::save(bool fromQuestion)
{
    Q_UNUSED(fromQuestion);
    if (shownNumber_.isEmpty())
        return false;
    // Must come before shown(), since checkText may shorten the boxes. The description is settled
    // first, and a No there means the action text is not asked about.
    if (!checkText(true) || !checkText(false))
        return false;
    const Warning w = shown();
    const QString refusal = checkWarning(w);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        (refusal == kEnquireOnly ? e("edtempno") : e("edtnature"))->setFocus();
        return false;
    }
    // Employee, year and period identify a warning. If one exists and nothing was changed, the
    // save succeeds without writing; if something was changed, the operator must agree to
    // overwrite. A new key is written whether or not changed_ is set.
    if (warningExists(shownNumber_, w.year, w.period)) {
        if (!changed_)
            return true;   // nothing to write
        if (!dialogs().okCancel(kWarningOverwrite))
            return false;
    }
    if (!saveWarning(shownNumber_, w))
        return false;
    changed_ = false;
    // Read back so that the grid and warnings_ stay in step, as the click on dbgwarning depends on
    // their rows matching.
    warnings_ = employeeWarnings(shownNumber_);
    fillWarningGrid();
    blank_ = false;
    return true;
}

void Tqvwarning::btnupdateClick() { save(false); }

bool Tqvwarning::asktosave()
{
    if (!changed_)
        return true;
    const bool yes = dialogs().confirm(kSaveQuestion);
    if (yes)
        save(true);
    changed_ = false;
    return true;
}

// F6: the warning shown is deleted after its confirmation; refused under enquiry access and for a
// blank warning (nothing stored is shown).
void Tqvwarning::btndeleteClick()
{
    if (shownNumber_.isEmpty())
        return;
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return;
    }
    // blank_ is tested first: a blank warning carries the current year and period, so the
    // existence test alone could find, and then delete, a stored warning that is not on the
    // screen.
    if (blank_ || !warningExists(shownNumber_, year_, period_)) {
        dialogs().message(kWarningCannotDelete);
        return;
    }
    if (!dialogs().okCancel(kWarningDeleting + QString::number(year_) + QLatin1Char(' ') + QString::number(period_)))
        return;
    if (!deleteWarning(shownNumber_, year_, period_))
        return;
    warnings_ = employeeWarnings(shownNumber_);
    fillWarningGrid();
    // The deleted warning must not stay in the boxes. Clearing changed_ as well prevents a save
    // question that could write it back.
    blankWarning();
    changed_ = false;
}

// Prints what is in the boxes without saving it.
void Tqvwarning::btnpreviewClick()
{
    if (shownNumber_.isEmpty() || !checkText(true))
        return;
    Context& c = ctx();
    const Warning w = shown();
    WarningFormText t;
    t.date = w.date;
    t.author = w.author;
    t.cell = QStringList{e("edtcell1")->text(), e("edtcell2")->text(), e("edtcell3")->text()}.join(QStringLiteral(" - "));
    // Padded with spaces, or cut, to exactly the limit, then divided over the two lines of the
    // form. A text of 180 characters puts the first 150 in offence1 and the other 30, followed by
    // spaces, in offence2.
    const QString description = w.description.leftJustified(kWarningDescriptionLimit, QLatin1Char(' '), true);
    t.offence1 = description.left(150);
    t.offence2 = description.mid(150, 100);
    t.action = w.action;
    c.printmode = QStringLiteral("P");
    // Previewing is not saving, so the pending-change mark is put back after the printing and the
    // later save question still comes.
    const bool keepChanged = changed_;
    printWarningForm(shownNumber_, t);
    // The list is widened to every employee afterwards; the employee stays as shown.
    e27filterallmaster();
    const QString number = shownNumber_;
    // Changing the filter can move the table off the employee, so he is located again by number.
    c.m1number = number;
    e51locatemaster();
    changed_ = keepChanged;
}

// Prints the form with no warning text under the number "99999", then returns the table to current
// employees and to the employee on the screen.
void Tqvwarning::btnblankClick()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("P");
    printWarningForm(QStringLiteral("99999"), {});
    e28filtercurrentmaster();
    c.m1number = shownNumber_;
    e51locatemaster();
}

void Tqvwarning::step(bool next)
{
    if (!asktosave())
        return;
    const int rows = dbgmaster->rowCount();
    // The row is searched by number instead of taken from the grid's current cell. If the employee
    // is not in the list, row stays -1: Next then opens row 0, while Prior gives -2 and does
    // nothing.
    int row = -1;
    for (int r = 0; r < rows; ++r)
        if (dbgmaster->item(r, 1)->data(Qt::UserRole).toString() == shownNumber_)
            row = r;
    const int to = next ? row + 1 : row - 1;
    // With 3 rows and the last one shown, Next gives 3, which is outside 0 to 2. The navigator
    // differs here: it clamps and reloads.
    if (to < 0 || to >= rows)
        return;   // past either end the employee shown stays
    showEmployeeNumber(dbgmaster->item(to, 1)->data(Qt::UserRole).toString());
}

// Accept, reject and close all end here. closed_ makes the save question and the filter reset
// happen once, even if done() is entered again.
void Tqvwarning::done(int r)
{
    if (!closed_) {
        if (changed_ && dialogs().okCancel(kSaveQuestion))
            save(true);
        closed_ = true;
        // Undoes the current-employees filter set in FormActivate; the table is shared, so other
        // screens would otherwise inherit it. It comes after the save, which still works on the
        // employee shown.
        e27filterallmaster();
    }
    QDialog::done(r);
}

// Has to run before the screen is opened by name. The registry receives a factory, so each opening
// makes a new dialog owned by the parent given.
void installWarningScreen()
{
    screens().registerScreen(QStringLiteral("Tqvwarning"), [](QWidget* parent) -> QDialog* { return new Tqvwarning(parent); });
}

} // namespace qv
