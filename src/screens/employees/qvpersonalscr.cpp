// "Personal Details".
#include "screens/employees/qvpersonalscr.h"
#include "screens/common/namedwidgets.h"
#include "screens/employees/employeelists.h"
#include "employees/employeesave.h"
#include "common/passwords.h"

#include "codes/defaultrecords.h"
#include "codes/paypoints.h"
#include "common/calendar.h"
#include "common/context.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeenames.h"
#include "employees/employeenumbers.h"
#include "employees/idindexes.h"
#include "employees/lasttransactions.h"
#include "employees/paymaster.h"
#include "employees/personalfields.h"
#include "employees/photos.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/controlrules.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/sortorders.h"
#include "screens/common/subrecords.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeenavigator.h"
#include "screens/employees/personalbuttons.h"
#include "employees/employeerefresh.h"
#include "employees/financialdetails.h"
#include "screens/employees/employeescreenhelpers.h"
#include "screens/employees/employeescreentexts.h"
#include "screens/employees/personalrules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace qv {

namespace {

// The control that keeps a text of entry (controlwiring.h).
QWidget* widgetOf(QObject* o) { return qobject_cast<QWidget*>(o); }

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

using empscr::kSaveQuestion;
using empscr::kIdDuplicated;
using empscr::kGridHint;
using empscr::kLookupHint;

// a79smallname writes its answer into its second argument; this wrapper returns it, so a shortened
// text can be passed straight into a field. n is the length handed on, for example 12 for the
// phone numbers and 40 for the e-mail address.
QString cut(const QString& text, int n)
{
    QString out;
    a79smallname(text, out, n);
    return out;
}

// The dates the pickers hold are "dd/mm/yyyy"; an empty picker shows its blank minimum.
using empscr::kBlankDate;

// The edits of the personal group whose exit only marks a change.
const char* const kPersonalPlainEdits[] = {"edtpensionno", "Edtmedaidno", "Edtnssano",   "edtnecno",    "edtspouse",
                                           "edtspouseid",  "edtspousecell", "Edtaddr1",  "Edtaddr2",    "Edtaddr3",
                                           "Edtaddr4",     "edtpostcode", "edtcell",     "edtphone",    "edtkin",
                                           "edtkincell",   "edtcomment",  "edtpassport", "edtlicence",  "edtpolicy",
                                           "edtemail",     "edtcategory"};

} // namespace

// ---- construction ----------------------------------------------------------------------------

Tqvpersonal::Tqvpersonal(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvpersonal"));
    setWindowTitle(QStringLiteral("Personal Details"));
    // The controls must exist first: wireHandlers walks through edits_, combos_ and pickers_, and
    // a control that is not in those maps by then gets no handlers from it.
    buildScreen();
    wireHandlers();

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
    // At access level "E" the save key does nothing. The save button has no such test and reaches
    // saveEmployee, which answers with a message.
    keys->on(ScreenKey::Save, [this] {
        if (ctx().accesslevel != QLatin1String("E"))
            BitBtn2Click();
    });
}

Tqvpersonal::~Tqvpersonal() = default;

// Adds a labelled edit to a group. The label name is built in lower case, "Edtaddr1" giving
// "lbladdr1", but both maps are keyed by the name exactly as passed, so e("edtaddr1") would not
// find it. The group must have a QFormLayout, because the cast is not checked.
QLineEdit* Tqvpersonal::addEdit(QWidget* box, const QString& name, const QString& caption, bool display)
{
    QLineEdit* edit = makeEdit(box, name, display ? shownOnly() : EditForm{});
    QLabel* label = makeLabel(box, QStringLiteral("lbl") + name.mid(3).toLower(), caption);
    static_cast<QFormLayout*>(box->layout())->addRow(label, edit);
    // Display-only edits have no entry or exit rules, so they are not watched. edtphoto is one of
    // them and gets its filter separately in buildScreen.
    if (!display)
        edit->installEventFilter(this);
    edits_.insert(name, edit);
    labels_.insert(name, label);
    return edit;
}

QComboBox* Tqvpersonal::addCombo(QWidget* box, const QString& name, const QString& caption, const QStringList& items)
{
    QComboBox* combo = makeCombo(box, name, items, {.editable = true, .keepList = true});
    QLabel* label = makeLabel(box, QStringLiteral("lbl") + name.mid(3).toLower(), caption);
    static_cast<QFormLayout*>(box->layout())->addRow(label, combo);
    // Both the box and its inner line edit are watched, because mouse events over the text go to
    // the line edit. eventFilter turns the line edit back into its box.
    combo->installEventFilter(this);
    combo->lineEdit()->installEventFilter(this);
    combos_.insert(name, combo);
    labels_.insert(name, label);
    return combo;
}

// Adds a date picker, with or without a Yes/No box in front. With a box, the two share one row
// widget that is kept in rows_, so that FormActivate can hide the pair together; pickers without a
// box have no entry there.
QDateEdit* Tqvpersonal::addPicker(QWidget* box, const QString& name, const QString& caption, QComboBox* yesno)
{
    QDateEdit* picker = empscr::makePicker(box, name, QStringLiteral("d/MM/yyyy"));
    picker->installEventFilter(this);
    auto* form = static_cast<QFormLayout*>(box->layout());
    if (yesno) {
        // The Yes/No box and its picker on one line.
        auto* line = makeNamed<QWidget>(box, QStringLiteral("row") + name.mid(3));
        auto* h = new QHBoxLayout(line);
        h->setContentsMargins(0, 0, 0, 0);
        yesno->setParent(line);
        h->addWidget(yesno);
        h->addWidget(picker, 1);
        QLabel* label = empscr::makeCaption(box, name, caption);
        form->addRow(label, line);
        labels_.insert(name, label);
        rows_.insert(name, line);
    } else {
        QLabel* label = empscr::makeCaption(box, name, caption);
        form->addRow(label, picker);
        labels_.insert(name, label);
    }
    pickers_.insert(name, picker);
    // A QDateEdit cannot be without a date, so held_ carries the real value as text, "" when there
    // is none. Loading, change checks and saving read held_ and not the picker's own date.
    held_.insert(picker, QString());
    return picker;
}

void Tqvpersonal::buildScreen()
{
    // The fields stand on a page that scrolls when the display is too small for them; the buttons
    // stay in view below it. The page comes first, so the fields keep their tab order on it.
    auto* page = makeNamed<QWidget>(this, "pnlpage");
    auto* outer = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    for (const char* n : {"edtcompany", "edtcompanyname"}) {
        QLineEdit* ed = makeEdit(this, QLatin1String(n), shownOnly());
        // n[10] tells the two names apart: "edtcompany" has ten characters, so n[10] is its
        // closing zero and gives stretch 0, while in "edtcompanyname" it is 'n' and gives stretch
        // 1. The company name thus takes the spare width.
        top->addWidget(ed, n[10] ? 1 : 0);
        edits_.insert(QLatin1String(n), ed);
    }
    outer->addLayout(top);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // The employee list of walk mode.
    auto* listSide = new QVBoxLayout;
    body->addLayout(listSide);
    const QStringList people{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                             QStringLiteral("Surname")};
    // Two grids with the same first four columns; the second adds the ID number. FormActivate
    // shows one of them, by c.q1flag21.
    dbgmaster = makeGrid(this, "dbgmaster", people);
    dbgidmaster = makeGrid(this, "dbgidmaster", QStringList(people) << QStringLiteral("ID Number"));
    for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
        g->setToolTip(kGridHint);
        // Column 1 is the employee number in both grids, whichever cell of the row was clicked. A
        // row without an item there is ignored.
        connect(g, &QTableWidget::cellClicked, this, [this, g](int row, int) {
            if (QTableWidgetItem* it = g->item(row, 1))
                showEmployeeNumber(it->text());
        });
    }
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(dbgidmaster, 1);
    const auto navigatorClicked = [this](const QString& which) { navigatorClick(which); };
    DBNav1 = makeEmployeeNavigator(this, QStringLiteral("DBNav1"), navigatorClicked);
    DBNavigator1 = makeEmployeeNavigator(this, QStringLiteral("DBNavigator1"), navigatorClicked);
    listSide->addWidget(DBNav1);
    listSide->addWidget(DBNavigator1);

    auto group = [this](const QString& title) {
        auto* g = new QGroupBox(title, this);
        new QFormLayout(g);
        return g;
    };

    // Employee, list options and the pay calendar.
    auto* colA = new QVBoxLayout;
    body->addLayout(colA, 1);
    QGroupBox* who = group(QStringLiteral("Employee"));
    colA->addWidget(who);
    addEdit(who, QStringLiteral("edtempno"), QStringLiteral("Employee No"));
    // This box is made directly and not through addCombo, so it is not in combos_ and wireHandlers
    // gives it no exit rule. It picks an employee and holds no data of his.
    dblpname = makeCombo(who, "dblpname", {}, {.visibleItems = 40, .hint = kLookupHint});
    dblpname->installEventFilter(this);
    static_cast<QFormLayout*>(who->layout())->addRow(new QLabel(QStringLiteral("Surname"), who), dblpname);
    // activated fires when the operator chooses an entry, not when a program sets one, so showing
    // an employee's name does not start another load. The employee number is the item data; the
    // visible text is not used.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0)
            showEmployeeNumber(dblpname->itemData(i).toString());
    });
    addEdit(who, QStringLiteral("edtfirst"), QStringLiteral("Name"), true);
    addEdit(who, QStringLiteral("edtppt"), QStringLiteral("Pay Point"), true);
    addEdit(who, QStringLiteral("edtpdesc"), QString(), true);
    addEdit(who, QStringLiteral("edtcost"), QStringLiteral("Cost Centre"), true);
    addEdit(who, QStringLiteral("edtcdesc"), QString(), true);
    addCombo(who, QStringLiteral("cmbcurrent"), QStringLiteral("Current Year's Staff only"), {kNo, kYes});
    addCombo(who, QStringLiteral("cmbsort"), QStringLiteral("Sort Option"), {});
    addEdit(who, QStringLiteral("edtpaydate"), QStringLiteral("Pay Date"), true);
    addEdit(who, QStringLiteral("edtendday"), QStringLiteral("End of Period Date"), true);
    addEdit(who, QStringLiteral("edtlastupdate"), QStringLiteral("Last End Of Period Date"), true);

    // Numbers, family and addresses.
    auto* colB = new QVBoxLayout;
    body->addLayout(colB, 1);
    QGroupBox* pers = group(QStringLiteral("Personal"));
    colB->addWidget(pers);
    addEdit(pers, QStringLiteral("edtidno"), QStringLiteral("Id No"));
    addEdit(pers, QStringLiteral("edtpensionno"), QStringLiteral("Pension No"));
    addEdit(pers, QStringLiteral("Edtmedaidno"), QStringLiteral("Medical Aid No"));
    addEdit(pers, QStringLiteral("Edtnssano"), QStringLiteral("NSSA No"));
    addEdit(pers, QStringLiteral("edtnecno"), QStringLiteral("NEC No"));
    addEdit(pers, QStringLiteral("edtspouse"), QStringLiteral("Spouse's Name"));
    addEdit(pers, QStringLiteral("edtspouseid"), QStringLiteral("Spouse Id Number"));
    addEdit(pers, QStringLiteral("edtspousecell"), QStringLiteral("Spouse Cell Phone"));
    addEdit(pers, QStringLiteral("edtkids"), QStringLiteral("Number of Children"));
    addEdit(pers, QStringLiteral("Edtaddr1"), QStringLiteral("Address 1"));
    addEdit(pers, QStringLiteral("Edtaddr2"), QStringLiteral("Address 2"));
    addEdit(pers, QStringLiteral("Edtaddr3"), QStringLiteral("Address 3"));
    addEdit(pers, QStringLiteral("Edtaddr4"), QStringLiteral("Address 4"));
    addEdit(pers, QStringLiteral("edtpostcode"), QStringLiteral("Post Code"));
    addEdit(pers, QStringLiteral("edtcell"), QStringLiteral("Cell Phone"));
    addEdit(pers, QStringLiteral("edtphone"), QStringLiteral("Telephone"));
    addEdit(pers, QStringLiteral("edtkin"), QStringLiteral("Next of Kin"));
    addEdit(pers, QStringLiteral("edtkincell"), QStringLiteral("Next of Kin Cell Number"));
    addEdit(pers, QStringLiteral("edtcomment"), QStringLiteral("Comment"));

    QGroupBox* docs = group(QStringLiteral("Documents and Status"));
    colB->addWidget(docs);
    addEdit(docs, QStringLiteral("edtpassport"), QStringLiteral("Passport Number"));
    addEdit(docs, QStringLiteral("edtlicence"), QStringLiteral("Driver's Licence Number"));
    addEdit(docs, QStringLiteral("edtpolicy"), QStringLiteral("Funeral Policy Number"));
    addEdit(docs, QStringLiteral("edtemail"), QStringLiteral("eMail Address"));
    addEdit(docs, QStringLiteral("edtcategory"), QStringLiteral("Pension Category"));
    addEdit(docs, QStringLiteral("edtphoto"), QStringLiteral("Photo Name"), true);
    e("edtphoto")->installEventFilter(this);   // a click opens the photo screen
    addCombo(docs, QStringLiteral("cmbmstat"), QStringLiteral("Marital Status"), maritalTexts());
    addCombo(docs, QStringLiteral("cmbetype"), QStringLiteral("Employee Type"), employmentTypeTexts());
    addCombo(docs, QStringLiteral("cmbskilled"), QStringLiteral("Skill Level"), skillTexts());
    addCombo(docs, QStringLiteral("cmbcitizen"), QStringLiteral("Citizenship"), citizenTexts());
    addCombo(docs, QStringLiteral("cmbresident"), QStringLiteral("Resident"), {kYes, kNo});

    // Dates, leave and status.
    auto* colC = new QVBoxLayout;
    body->addLayout(colC, 1);
    QGroupBox* dates = group(QStringLiteral("Dates"));
    colC->addWidget(dates);
    addPicker(dates, QStringLiteral("dtpbirth"), QStringLiteral("Date of Birth"));
    addEdit(dates, QStringLiteral("Edtage"), QStringLiteral("Age on Pay Date"), true);
    addPicker(dates, QStringLiteral("dtpstart"), QStringLiteral("Start Date"));
    addEdit(dates, QStringLiteral("edtworked"), QStringLiteral("Years Worked"), true);
    addCombo(dates, QStringLiteral("cmbterm"), QStringLiteral("Termination Date Known"), {kYes, kNo});
    addPicker(dates, QStringLiteral("dtpenddate"), QStringLiteral("Last Day of Work"));
    addEdit(dates, QStringLiteral("edtcurrent"), QStringLiteral("Current Employee"), true);
    addPicker(dates, QStringLiteral("dtpcontract"), QStringLiteral("Start of Contract Date"));
    // Makes a Yes/No box that stands on its picker's row. It is put into combos_ by hand so that
    // wireHandlers finds it, but it has no label of its own. The two names must match after the
    // first three letters, since optionalComboChanged derives the picker's name from the box's.
    auto optional = [&](const char* combo, const char* picker, const QString& caption) {
        QComboBox* c = makeCombo(dates, combo, {kYes, kNo}, {.editable = true, .keepList = true});
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
        combos_.insert(QLatin1String(combo), c);
        addPicker(dates, QLatin1String(picker), caption, c);
    };
    optional("cmbstartpension", "dtpstartpension", QStringLiteral("Pension Start Date"));
    optional("cmbservicedate", "dtpservicedate", QStringLiteral("Pension Service Date"));
    optional("cmbldate", "dtpldate", QStringLiteral("Licence Date"));
    optional("cmblexpiry", "dtplexpiry", QStringLiteral("Licence Expiry Date"));

    QGroupBox* leave = group(QStringLiteral("Leave"));
    colC->addWidget(leave);
    addCombo(leave, QStringLiteral("cmbisabsent"), QStringLiteral("Absent"), {kYes, kNo});
    addCombo(leave, QStringLiteral("cmblveflag"), QStringLiteral("On Leave"), {kYes, kNo});
    addCombo(leave, QStringLiteral("cmblvetype"), QStringLiteral("Leave Type"), leaveTypeTexts());
    addPicker(leave, QStringLiteral("dtpreturn"), QStringLiteral("Return From Leave Date"));
    colC->addStretch(1);

    // Buttons.
    auto* buttons = new QHBoxLayout;
    // The button row goes into the screen's own layout and not into the page, so it does not
    // scroll away with the fields.
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(buttons);
    const PersonalButtons row = makePersonalButtons(this, buttons);
    btnupdate = row.update;
    btnnext = row.next;
    btnprior = row.prior;
    btnshow = row.show;
    btnexit = row.exit;
    imgupdate = row.imgupdate;
    imgexit = row.imgexit;
}

void Tqvpersonal::wireHandlers()
{
    connect(btnupdate, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnshow, &QPushButton::clicked, this, [this] {
        // Leaving "T" in calledfrom before the photo is opened distinguishes this button from a
        // click on the photo name, which does not set it. openPhoto sets calledfrom to "N"
        // afterwards in both cases.
        ctx().calledfrom = QStringLiteral("T");
        openPhoto();
    });

    // Ties the common handlers to the controls found in the maps. Leaving a control can reach
    // leaveText twice, by editingFinished and again by FocusOut in eventFilter; the kept entry
    // text makes the second call find nothing new.
    for (auto it = edits_.begin(); it != edits_.end(); ++it) {
        QLineEdit* ed = it.value();
        if (ed->isReadOnly())
            continue;
        connect(ed, &QLineEdit::editingFinished, this, [this, ed] { leaveText(ed); });
        connect(ed, &QLineEdit::textEdited, this, [this, ed] {
            // n17chg: a text that is not empty and differs from the text on entry is a change.
            if (loading_ || ed == e("edtempno") || ed == e("edtidno") || ed == e("edtkids"))
                return;
            // Typing marks the screen changed at once, so a save question is asked even if the
            // edit was never left. The number, the ID and the children are left out above because
            // their own exit routines deal with them.
            if (!ed->text().isEmpty() && ed->text() != entryTextOf(ed))
                markChanged();
        });
    }
    for (auto it = combos_.begin(); it != combos_.end(); ++it) {
        QComboBox* box = it.value();
        connect(box, &QComboBox::textActivated, this, [this, box] { leaveText(box); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { leaveText(box); });
    }
    for (auto it = pickers_.begin(); it != pickers_.end(); ++it) {
        QDateEdit* p = it.value();
        // dateChanged also fires when the program sets a date. pickerChanged therefore depends on
        // loading_, which showPicker switches on around its setDate.
        connect(p, &QDateEdit::dateChanged, this, [this, p] { pickerChanged(p); });
        // The end date has a check that can refuse it. It runs when the entry is finished, not on
        // every date the picker passes through while the operator types.
        if (p == dtp("dtpenddate"))
            connect(p, &QDateEdit::editingFinished, this, [this] { dtpenddateExit(); });
    }
}

// ---- control behaviour -----------------------------------------------------------------------

QString Tqvpersonal::textOf(QObject* w) const
{
    if (auto* ed = qobject_cast<QLineEdit*>(w))
        return ed->text();
    if (auto* box = qobject_cast<QComboBox*>(w))
        return box->currentText();
    // For a picker the held text is returned and not the date on view, so a blank picker counts as
    // "" and not as its minimum date.
    if (auto* p = qobject_cast<QDateEdit*>(w))
        return held_.value(p);
    return QString();
}

void Tqvpersonal::markChanged() { ctx().changed = Y; }

// Notes what a control holds when the operator enters it. The text is kept per control for
// leaveText and also copied to the shared c.entrytext, which the entry and exit rules work with.
void Tqvpersonal::enterText(QObject* w)
{
    Context& c = ctx();
    keepEntryText(widgetOf(w), textOf(w));
    c.entrytext = entryTextOf(widgetOf(w));
    if (auto* ed = qobject_cast<QLineEdit*>(w)) {
        LineEditField f(ed);
        n08enteredit(f);
        if (ed == e("edtempno")) {
            // The number box: the save question first; a click in walk mode clears the box.
            if (!asktosave())
                return;
        }
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        ComboBoxField f(box);
        n09entercmb(f);
    }
}

// A control left (or its text taken): the change and exit rules of that control. Runs once per
// new text: a text already taken in is not taken again.
void Tqvpersonal::leaveText(QObject* w)
{
    if (loading_)
        return;
    Context& c = ctx();
    const QString name = w->objectName();
    // The text kept for this control is put back into c.entrytext, since another control may have
    // written there since this one was entered.
    const QString before = entryTextOf(widgetOf(w));
    c.entrytext = before;

    if (auto* ed = qobject_cast<QLineEdit*>(w)) {
        // An unchanged edit only gets its colour back. None of the exit rules below runs, so
        // passing through with Tab does not mark the screen changed.
        if (ed->text() == before) {
            LineEditField f(ed);
            n18edtback(f);
            return;
        }
        if (name == QLatin1String("edtempno"))
            edtempnoExit();
        else if (name == QLatin1String("edtidno"))
            edtidnoExit();
        else if (name == QLatin1String("edtkids"))
            edtkidsExit();
        else {
            LineEditField f(ed);
            n21edtbackchg(f);
        }
        // The text is kept after the rule has run, so it is what the rule left in the edit and not
        // what was typed. Example: "2" becomes "3" and Enter is pressed; the first call takes "3"
        // in, and the FocusOut that follows finds "3" equal to "3" and stops.
        keepEntryText(widgetOf(w), ed->text());
        return;
    }

    auto* box = qobject_cast<QComboBox*>(w);
    // Pickers end here. Their changes are taken in by pickerChanged, and the end date by
    // dtpenddateExit.
    if (!box)
        return;
    ComboBoxField f(box);
    const QString now = box->currentText();
    if (name == QLatin1String("cmbstartpension") || name == QLatin1String("cmblexpiry")) {
        // These two run their date rule on every exit, which marks the screen changed.
        optionalComboChanged(box, false);
    } else if (now == before) {
        n19backcolour(f);
        return;
    } else if (name == QLatin1String("cmbservicedate") || name == QLatin1String("cmbldate")) {
        optionalComboChanged(box, false);
    } else if (name == QLatin1String("cmbmstat")) {
        n31chgmstat(f);
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbetype")) {
        n34chgetype(f);
        n15genflag(f);
    } else if (name == QLatin1String("cmbskilled")) {
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbcitizen")) {
        n36dchgcitizen(f);
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbresident")) {
        box->setCurrentText(keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kNo));
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbisabsent")) {
        n02chgno(f);
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbterm")) {
        cmbtermChanged(false);
        n15genflag(f);
    } else if (name == QLatin1String("cmblveflag")) {
        // The text is brought to a list entry before applyOnLeave, which compares it with "Yes"
        // exactly. Anything else there hides the leave type and the return date.
        box->setCurrentText(keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kNo));
        applyOnLeave(false);
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmblvetype")) {
        box->setCurrentText(keptOrReset(leaveTypeTexts(), box->currentText(), QStringLiteral("Normal")));
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbcurrent")) {
        cmbcurrentClick(false);
    } else if (name == QLatin1String("cmbsort")) {
        // The new order applies to the name box as well, hence the extra argument; the lists are
        // then filled again so that the grids follow it.
        LookupComboField look(dblpname);
        n232chgorder(f, &look);
        fillLists();
    }
    // As with the edits, the final text of the box is kept, so a second exit event for the same
    // choice does not run its rule again.
    keepEntryText(widgetOf(w), box->currentText());
}

bool Tqvpersonal::eventFilter(QObject* watched, QEvent* ev)
{
    QObject* w = watched;
    // A combo box's own line edit stands for the box.
    if (auto* le = qobject_cast<QLineEdit*>(watched))
        if (auto* box = qobject_cast<QComboBox*>(le->parent()))
            w = box;

    switch (ev->type()) {
    case QEvent::FocusIn:
        // The name box is left out of enterText. Entering it means another employee may be chosen,
        // so the save question is put instead, just below.
        if (!loading_ && w != e("edtphoto") && w != dblpname)
            enterText(w);
        if (w == dblpname && !loading_)
            asktosave();
        break;
    case QEvent::FocusOut:
        if (!loading_ && w != e("edtphoto"))
            leaveText(w);
        // editingFinished may already have called this. After an accepted or a refused date the
        // held text equals the kept one, so the second call returns at once and the operator is
        // not told twice.
        if (w == dtp("dtpenddate") && !loading_)
            dtpenddateExit();
        break;
    case QEvent::MouseButtonDblClick:
        // A double click steps a box to another value. Returning true at the end keeps the line
        // edit from also selecting a word.
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            Context& c = ctx();
            // The text before the step is put into c.entrytext so that the rules, and the
            // comparisons below, can see whether the value really moved.
            c.entrytext = entryTextOf(box);
            ComboBoxField f(box);
            const QString name = box->objectName();
            if (name == QLatin1String("cmbmstat")) {
                n30dblmstat(f);
            } else if (name == QLatin1String("cmbetype")) {
                n33dbletype(f);
            } else if (name == QLatin1String("cmbskilled")) {
                box->setCurrentText(nextSkill(box->currentText()));
            } else if (name == QLatin1String("cmbcitizen")) {
                n35dblcitizen(f);
            } else if (name == QLatin1String("cmbisabsent") || name == QLatin1String("cmbresident")) {
                n04dblyes(f);
                if (box->currentText() != c.entrytext)
                    markChanged();
            } else if (name == QLatin1String("cmbterm")) {
                cmbtermChanged(true);
            } else if (name == QLatin1String("cmbstartpension") || name == QLatin1String("cmbservicedate")
                       || name == QLatin1String("cmbldate") || name == QLatin1String("cmblexpiry")) {
                optionalComboChanged(box, true);
            } else if (name == QLatin1String("cmblveflag")) {
                box->setCurrentText(toggledYesNo(box->currentText()));
                applyOnLeave(false);
            } else if (name == QLatin1String("cmblvetype")) {
                box->setCurrentText(nextInCycle(leaveTypeTexts(), box->currentText()));
                if (box->currentText() != c.entrytext)
                    markChanged();
            } else if (name == QLatin1String("cmbcurrent")) {
                cmbcurrentClick(true);
            } else if (name == QLatin1String("cmbsort")) {
                LookupComboField look(dblpname);
                n233dblorder(f, &look);
                fillLists();
            }
            // The stepped value becomes the new entry text. The FocusOut that comes later then
            // sees no difference and does not run the exit rule on top of the double click.
            keepEntryText(box, box->currentText());
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (w == e("edtphoto")) {
            openPhoto();
            return true;
        }
        // In walk mode a click empties the number box for a new number, once pending changes are
        // saved or given up. If the save was refused, the number stays. The press itself is not
        // swallowed, so the cursor still goes into the box.
        if (w == e("edtempno") && !oneEmployee_ && active_) {
            if (asktosave())
                e("edtempno")->clear();
        }
        break;
    case QEvent::KeyPress:
        // Only typed keys are stopped here; text that comes in another way, such as a paste, is
        // checked in edtkidsExit and again in saveEmployee.
        if (w == e("edtkids") && refuseNumberKey(static_cast<QKeyEvent*>(ev), NumericSet::Digits)) return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, ev);
}

void Tqvpersonal::keyPressEvent(QKeyEvent* ev)
{
    // F3 goes to the next employee and F4 to the one before, in walk mode and without a modifier
    // key. Other keys go on to QDialog, which needs them for Escape and Enter.
    if (!oneEmployee_ && ev->modifiers() == Qt::NoModifier) {
        if (ev->key() == Qt::Key_F3) {
            btnnextClick();
            return;
        }
        if (ev->key() == Qt::Key_F4) {
            btnpriorClick();
            return;
        }
    }
    QDialog::keyPressEvent(ev);
}

// ---- activation and the list -----------------------------------------------------------------

void Tqvpersonal::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // A dialog can receive a show event more than once, for example after being hidden. active_
    // lets the set-up run for the first one only, so a later show does not reset the employee and
    // his edits.
    if (!active_)
        FormActivate();
}

// Sets the screen up for one of two modes. Walk mode sorts and fills the lists and steps through
// the staff; one-employee mode hides those controls and shows the number found in the context.
// loading_ stays on until the set-up is over, so that filling the controls does not run their
// rules.
void Tqvpersonal::FormActivate()
{
    Context& c = ctx();
    active_ = true;
    answeredNo_ = false;
    loading_ = true;
    // The mode is decided once, here, and kept in a member, because calledfrom changes later:
    // openPhoto overwrites it.
    oneEmployee_ = c.calledfrom == QLatin1String("T");
    // The number is saved before the start-up routines run, since they share the context.
    // One-employee mode puts it back before looking the employee up.
    const QString remembered = c.m1number;

    for (QLineEdit* ed : std::as_const(edits_))
        LineEditField(ed).setBackground(c.backcolour);
    // Stands for "the next employee is the first one". showEmployee and navigate skip the fresh
    // read while it is true, and showEmployee clears it.
    recordShown_ = true;
    c.navdirection = QStringLiteral("P");
    a003startup();
    a69rdsalgen();
    GridWidgetField g1(dbgmaster), g2(dbgidmaster);
    n80gridfont(g1);
    n80gridfont(g2);

    Tqvdtm& d = dm();
    if (!oneEmployee_)
        d.qvmastertbl.setFiltered(false);
    for (Table* t : {&d.qvmastertbl, &d.qvdatestbl, &d.qvpersonaltbl, &d.qvppttbl, &d.qvidnumbertbl})
        t->ensureOpen();

    e("edtcompany")->setText(c.c2comp);
    e("edtcompanyname")->setText(c.c2name);
    cmb("cmbcurrent")->setCurrentText(kYes);
    c.viewperiod = c.c2period;
    a09endpayday();
    e("edtpaydate")->setText(c.c2paydate);
    e("edtendday")->setText(c.c3endday);
    e("edtlastupdate")->setText(c.p7lastendday);
    a139checkdate();
    // The captions of these two numbers come from the context. The map key must be written
    // "Edtnssano" with its capital, as it was passed to addEdit.
    labels_.value(QStringLiteral("Edtnssano"))->setText(c.nssacaption + QStringLiteral(" No"));
    labels_.value(QStringLiteral("edtnecno"))->setText(c.neccaption + QStringLiteral(" No"));
    e01filterppt();
    c.changed = N;

    bool show = true;
    if (!oneEmployee_) {
        c.regenflag = N;
        ComboBoxField sort(cmb("cmbsort"));
        LookupComboField look(dblpname);
        c.listtype = QStringLiteral("I");
        n225startmsort(sort, nullptr, &look);
        c.staffscope = cmb("cmbcurrent")->currentText() == kYes ? QStringLiteral("P") : QStringLiteral("A");
        dblpname->setVisible(true);
        const bool idGrid = c.q1flag21 == Y;
        dbgidmaster->setVisible(idGrid);
        dbgmaster->setVisible(!idGrid);
        // screenstart is "Y" only around this one call and goes back to "N" before the lists are
        // filled.
        c.screenstart = Y;
        g11startmaster();
        c.screenstart = N;
        fillLists();
        // With c2showfirst at "N" the screen opens without an employee and with the focus on the
        // update button. shownNumber_ is not set by this path, and saveEmployee refuses to run
        // while it is empty.
        if (c.c2showfirst != N) {
            e51locatemaster();
            show = c.foundflag == Y;
        } else {
            show = false;
            btnupdate->setFocus();
        }
    } else {
        // The list, the navigators, the step buttons and the list options serve walk mode only.
        // The name box has no entry in labels_, so only the two option boxes have labels to hide
        // here.
        for (QWidget* w : {static_cast<QWidget*>(DBNav1), static_cast<QWidget*>(DBNavigator1),
                           static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior),
                           static_cast<QWidget*>(cmb("cmbcurrent")), static_cast<QWidget*>(cmb("cmbsort")),
                           static_cast<QWidget*>(dbgmaster), static_cast<QWidget*>(dbgidmaster),
                           static_cast<QWidget*>(dblpname)})
            w->hide();
        labels_.value(QStringLiteral("cmbcurrent"))->hide();
        labels_.value(QStringLiteral("cmbsort"))->hide();
        e("edtempno")->setReadOnly(true);
        c.m1number = remembered;
        // Reads the employee by the number put back above. Only if that finds him is
        // e51locatemaster called, and foundflag is then tested again, so the screen shows an
        // employee only when both succeeded.
        e48justreadpm();
        if (c.foundflag == Y)
            e51locatemaster();
        show = c.foundflag == Y;
    }

    c.photokind = QStringLiteral("P");
    // A missing photo folder is reported but does not stop the screen; the employee's other data
    // can still be shown and edited.
    try {
        d51photofolder();
    } catch (const PhotoFolderError& err) {
        dialogs().message(err.text());
    }

    // At "Z" the two pension dates are taken off the screen together with their Yes/No boxes, by
    // hiding the whole row. Their held values are still loaded and saved.
    const bool pension = c.c2autopension != QLatin1String("Z");
    for (const char* n : {"dtpstartpension", "dtpservicedate"}) {
        rows_.value(QLatin1String(n))->setVisible(pension);
        labels_.value(QLatin1String(n))->setVisible(pension);
    }
    loading_ = false;
    if (show)
        showEmployee();
    // Cleared again at the very end: when no employee was shown, showEmployee did not clear it,
    // and a "Y" left by the set-up would bring up a save question without an edit.
    c.changed = N;
}

void Tqvpersonal::fillLists()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl.ensureOpen();
    // Filling the lists works on the master table itself, so the current number is noted first and
    // the table is put back on that employee afterwards. Other methods read fields from the row it
    // stands on.
    const QString keep = c.m1number;
    // The earlier state is restored and not simply set to false: FormActivate calls this in the
    // middle of its set-up, where the rules have to stay off.
    const bool wasLoading = loading_;
    loading_ = true;
    fillEmployeeLists(m, dbgmaster, dbgidmaster, dblpname);
    if (!keep.isEmpty())
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, keep}, Locate::CaseInsensitive);
    loading_ = wasLoading;
}

// Changes between current staff and the whole list. A double click turns the answer round, an
// ordinary exit checks the typed text and falls back to "Yes". The save question comes before the
// filter changes, because the employee on screen may not be in the new list.
void Tqvpersonal::cmbcurrentClick(bool toggle)
{
    Context& c = ctx();
    QComboBox* box = cmb("cmbcurrent");
    if (toggle)
        box->setCurrentText(toggledYesNo(box->currentText()));
    else
        box->setCurrentText(keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kYes));
    if (!asktosave())
        return;
    c.staffscope = box->currentText() == kYes ? Y : QStringLiteral("A");
    c.optionyn = Y;
    // The show-first option is kept across e25swapfilter and put back, so changing the filter does
    // not alter how the screen starts.
    const QString showfirst = c.c2showfirst;
    c.m1number = shownNumber_;
    e25swapfilter();
    c.c2showfirst = showfirst;
    fillLists();
    if (c.foundflag == Y || !c.m1number.isEmpty()) {
        e51locatemaster();
        if (c.foundflag == Y)
            showEmployee();
    }
}

// Steps to another employee, "Y" for the next and "N" for the one before. A refused save stops the
// step and leaves the edits on screen.
void Tqvpersonal::navigate(const QString& direction)
{
    Context& c = ctx();
    if (!asktosave())
        return;
    // Stand on the employee shown before stepping; in multi-user use the list is read afresh first.
    if (!shownNumber_.isEmpty() && !recordShown_) {
        Tqvdtm& d = dm();
        c.m1number = shownNumber_;
        refreshEmployeeForOtherStations({&d.qvdatestbl, &d.qvpersonaltbl, &d.qvppttbl, &d.qvidnumbertbl});
    }
    Table& m = dm().qvmastertbl.ensureOpen();
    // The table may have been moved since the employee was shown, so it is placed on him again.
    // Stepping from another row would skip or repeat employees.
    if (!shownNumber_.isEmpty())
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive);
    c.navdirection = direction;
    a11nextmaster();
    // Running off the end of the list closes the screen. asktosave has already settled pending
    // changes, so closing does not ask a second time. This is also how the screen ends after the
    // last employee is saved with the update button.
    if (c.foundflag != Y) {
        btnexitClick();
        return;
    }
    showEmployee();
}

void Tqvpersonal::btnnextClick() { navigate(Y); }
void Tqvpersonal::btnpriorClick() { navigate(N); }

void Tqvpersonal::navigatorClick(const QString& which)
{
    if (!asktosave())
        return;
    // The navigator gets the number on screen as its starting point, and the employee is shown
    // only if it reports a move.
    if (stepEmployeeNavigator(which, shownNumber_))
        showEmployee();
}

void Tqvpersonal::showEmployeeNumber(const QString& number)
{
    Context& c = ctx();
    if (number.isEmpty() || !asktosave())
        return;
    // The number is set after the save question on purpose: saving puts shownNumber_ back into
    // c.m1number, which would overwrite a number set earlier.
    c.m1number = number;
    // showEmployee reads his row (afresh in multi-user use).
    if (dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, number}, Locate::CaseInsensitive))
        showEmployee();
}

// ---- showing an employee ---------------------------------------------------------------------

void Tqvpersonal::showEmployee()
{
    // Shows the employee the master table stands on. The caller must have placed the table;
    // shownNumber_ then remembers him, and saving, stepping and failed look-ups go back to that
    // number, because c.m1number is shared and changes on the way.
    Context& c = ctx();
    loading_ = true;
    // In multi-user use every employee after the first is read afresh before his row is used.
    if (!recordShown_ && !dm().qvmastertbl.ensureOpen().isEmpty()) {
        Tqvdtm& d = dm();
        c.m1number = d.qvmastertbl.field("m1number").asString();
        if (!refreshEmployeeForOtherStations({&d.qvdatestbl, &d.qvpersonaltbl, &d.qvppttbl, &d.qvidnumbertbl})) {
            // Another station removed him: the employee on screen stays.
            c.m1number = shownNumber_;
            if (!shownNumber_.isEmpty())
                d.qvmastertbl.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive);
            loading_ = false;
            return;
        }
    }
    e52masterfields();
    recordShown_ = false;
    shownNumber_ = c.m1number;
    e("edtempno")->setText(c.m1number);
    // The ID as loaded is kept so that writeEmployee can tell whether the ID index needs updating.
    // idvalid starts at "Y", so a refused ID of the employee before does not block this one.
    c.oldidno = c.m1idno;
    c.idvalid = Y;
    LookupComboField look(dblpname);
    n238showname(look);
    // The routines above may have moved the table. The tests stand in this order so that the field
    // is not read while the table is closed or empty. Spouse and leave fields are read from this
    // row further down, so it has to be the right one.
    if (dm().qvmastertbl.isActive() == false || dm().qvmastertbl.isEmpty()
        || dm().qvmastertbl.field("m1number").asString() != c.m1number)
        dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number},
                                             Locate::CaseInsensitive);
    e("edtfirst")->setText(knownAsName(c.m1nickname, c.m1first, c.m1name));

    // The pay point at the time of showing. writeEmployee compares it with the row read at the
    // save, to notice that it was changed in between.
    notedPpt_ = c.m1ppt;
    e("edtidno")->setText(c.m1idno);
    e("edtpensionno")->setText(c.m1pensionno);
    e("Edtmedaidno")->setText(c.m1medaidno);
    e("Edtnssano")->setText(c.m1nssano);
    e("edtnecno")->setText(c.m1necno);
    f122readcost();
    e("edtcost")->setText(c.m1cost);
    e("edtcdesc")->setText(c.costdesc);
    Table& m = dm().qvmastertbl;
    e("edtspousecell")->setText(m.field("m1spousecell").asString());
    e("edtspouseid")->setText(m.field("m1spouseidno").asString());
    e14readppt();
    e("edtppt")->setText(c.m1ppt);
    // foundflag now tells whether the pay point was found, no longer whether the employee was.
    // Without a pay point the description is blank and does not show the one read before.
    e("edtpdesc")->setText(c.foundflag == Y ? c.pptdescread : QString());

    loadDatesAndStatus();
    loadPersonal();

    // What each control holds now is what the operator starts from.
    for (QLineEdit* ed : std::as_const(edits_))
        keepEntryText(ed, ed->text());
    for (QComboBox* box : std::as_const(combos_))
        keepEntryText(box, box->currentText());
    for (QDateEdit* p : std::as_const(pickers_))
        keepEntryText(p, held_.value(p));
    // The rules go on again only after the entry texts are kept; in between, a control could be
    // compared with the employee before. The changed flag is cleared last, after the loading that
    // may have touched it.
    loading_ = false;
    c.changed = N;
}

void Tqvpersonal::showPicker(QDateEdit* picker, const QString& date)
{
    // The picker shows the date it holds; without one it stays blank.
    const bool was = loading_;
    loading_ = true;
    const QDate d = pickerDateOf(date);
    // The date is stored in one fixed text form, whatever form it came in. Change checks compare
    // texts, so two spellings of one day must not look different. A text that is no valid date is
    // held as "".
    held_[picker] = d.isValid() ? storedDateText(d) : QString();
    picker->setDate(d.isValid() ? d : kBlankDate);
    if (!d.isValid()) {
        const QDate today = QDate::currentDate();
        // A blank picker stands on its minimum date, and its calendar would open there. It is
        // turned to the present month; the date itself is not set, so nothing is held.
        if (QCalendarWidget* cal = picker->calendarWidget())
            cal->setCurrentPage(today.year(), today.month());
    }
    // Restores the state found on entry. Called during a load it must leave loading_ on, or the
    // controls filled next would run their rules.
    loading_ = was;
}

// Fills the date pickers, the leave and absence boxes and the working status. Each Yes/No box is
// set before showOptionalDate or applyOnLeave runs, because those read the box to decide what is
// visible.
void Tqvpersonal::loadDatesAndStatus()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl;

    // Leave.
    const QString code = m.field("m1lveflag").asString();
    QString ret = m.field("m1returnlve").asString();
    const LeaveBoxes lb = leaveBoxesOf(code);
    cmb("cmblveflag")->setCurrentText(lb.onLeave);
    cmb("cmblvetype")->setCurrentText(lb.type);
    // With code "H" a stored return date is dropped. writeEmployee does the same, so the old date
    // does not come back on the next load.
    if (lb.code == QLatin1String("H"))
        ret.clear();
    if (!ret.trimmed().isEmpty()) {
        QString out, changedFlag;
        a05checkpaydate(ret, out, changedFlag);
        ret = out;
    }
    // The picker is filled before applyOnLeave, which puts the pay date in when the picker holds
    // nothing. In the other order the proposal would be overwritten by the stored date, even an
    // empty one.
    showPicker(dtp("dtpreturn"), ret);
    applyOnLeave(true);

    // Absent.
    cmb("cmbisabsent")->setCurrentText(c.m1absent == Y ? kYes : kNo);

    // Dates.
    d05readdates();
    showPicker(dtp("dtpbirth"), c.d3birth);
    showPicker(dtp("dtpstart"), c.d3start);
    showPicker(dtp("dtpcontract"), c.d3contract);
    e("Edtage")->setText(QString::number(c.empage));
    e("edtworked")->setText(QString::number(c.empservice));

    // Licence dates of the personal row.
    Table& p = dm().qvpersonaltbl.ensureOpen();
    const bool personal = p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    const QString ldate = personal ? p.field("p6ldate").asString() : QString();
    const QString lexpiry = personal ? p.field("p6lexpiry").asString() : QString();
    showPicker(dtp("dtpldate"), ldate);
    showPicker(dtp("dtplexpiry"), lexpiry);
    // The answer is not stored anywhere; it follows from whether a date is held. It is taken after
    // showPicker, so a stored text that is not a valid date gives "No".
    cmb("cmbldate")->setCurrentText(held_.value(dtp("dtpldate")).isEmpty() ? kNo : kYes);
    cmb("cmblexpiry")->setCurrentText(held_.value(dtp("dtplexpiry")).isEmpty() ? kNo : kYes);
    showOptionalDate(cmb("cmbldate"), dtp("dtpldate"));
    showOptionalDate(cmb("cmblexpiry"), dtp("dtplexpiry"));

    // Termination.
    const bool ended = !c.d3end.trimmed().isEmpty();
    // The end date has no row of its own with its box, so the picker and its label are shown and
    // hidden separately. "ended" rests on the stored text having something in it besides blanks.
    showPicker(dtp("dtpenddate"), ended ? c.d3end : QString());
    dtp("dtpenddate")->setVisible(ended);
    labels_.value(QStringLiteral("dtpenddate"))->setVisible(ended);
    cmb("cmbterm")->setCurrentText(ended ? kYes : kNo);

    // Pension start and service dates.
    showPicker(dtp("dtpstartpension"), c.d3startpension);
    showPicker(dtp("dtpservicedate"), c.d3servicedate);
    cmb("cmbstartpension")->setCurrentText(held_.value(dtp("dtpstartpension")).isEmpty() ? kNo : kYes);
    cmb("cmbservicedate")->setCurrentText(held_.value(dtp("dtpservicedate")).isEmpty() ? kNo : kYes);
    showOptionalDate(cmb("cmbstartpension"), dtp("dtpstartpension"));
    showOptionalDate(cmb("cmbservicedate"), dtp("dtpservicedate"));

    // Status.
    if (ended) {
        // With an end date z45checkexemp works out m1exemp, and "N" or "E" shows as a current
        // employee. Without one the status is set to "N" directly. The value matters beyond the
        // display, since writeEmployee stores c.m1exemp in the master and pay-master rows.
        z45checkexemp();
        e("edtcurrent")->setText(c.m1exemp == N || c.m1exemp == QLatin1String("E") ? kYes : kNo);
    } else {
        c.m1exemp = N;
        e("edtcurrent")->setText(kYes);
    }
}

void Tqvpersonal::loadPersonal()
{
    Context& c = ctx();
    g25personalfields();   // also copies a missing long e-mail and normalises a mobile-money cell
    Table& p = dm().qvpersonaltbl.ensureOpen();
    const bool found = p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    // Fields not carried in the context are read from the row. The test on found matters: after a
    // failed locate the table may stand on someone else's row.
    auto txt = [&](const char* f) { return found ? p.field(f).asString() : QString(); };

    cmb("cmbmstat")->setCurrentText(c.mstatname);
    e("edtspouse")->setText(c.p6spouse);
    e("Edtaddr1")->setText(c.p6addr1);
    e("Edtaddr2")->setText(c.p6addr2);
    e("Edtaddr3")->setText(c.p6addr3);
    e("Edtaddr4")->setText(txt("p6addr4"));
    // The cell number is shown to 12 characters, the same length writeEmployee cuts it to.
    e("edtcell")->setText(c.cellno.left(12));
    e("edtphone")->setText(txt("p6phone"));
    e("edtkincell")->setText(txt("p6kinphone"));
    e("edtkids")->setText(QString::number(c.p6kids));
    e("edtkin")->setText(c.p6kin);
    e("edtpostcode")->setText(txt("p6postcode"));
    e("edtcomment")->setText(txt("p6comment"));
    e("edtpassport")->setText(txt("p6passport"));
    e("edtlicence")->setText(txt("p6licence"));
    e("edtpolicy")->setText(txt("p6policy"));
    e("edtcategory")->setText(txt("p6category"));
    e("edtemail")->setText(c.p6longemail);

    // Citizenship: the stored code, an empty one by the company's country.
    c.p6flag1 = citizenCodeShown(txt("p6flag1"), c.c2country);
    // Runs after c.p6flag1 is set above, since the country name shown further down comes from that
    // code.
    d111homecountry();
    d118resident();
    cmb("cmbresident")->setCurrentText(c.residentyn);
    cmb("cmbcitizen")->setCurrentText(c.empcountryname);
    e("edtphoto")->setText(c.p6photo.isEmpty() ? QString()
                                               : c.photofolder + QLatin1Char('/') + c.p6photo + QStringLiteral(".jpg"));
    d103etype();
    cmb("cmbetype")->setCurrentText(c.etypename);
    d108skillname();
    cmb("cmbskilled")->setCurrentText(c.skillname);
}

// ---- dates, leave and status -----------------------------------------------------------------

void Tqvpersonal::applyOnLeave(bool fromLoad)
{
    // Shows the leave type and return date only while "On Leave" is "Yes".
    Context& c = ctx();
    const bool on = cmb("cmblveflag")->currentText() == kYes;
    cmb("cmblvetype")->setVisible(on);
    labels_.value(QStringLiteral("cmblvetype"))->setVisible(on);
    dtp("dtpreturn")->setVisible(on);
    labels_.value(QStringLiteral("dtpreturn"))->setVisible(on);
    // An employee on leave without a return date is given the pay date as a proposal. It is held
    // like a chosen date, so it is saved unless the operator changes it; the optional dates, in
    // contrast, stay blank.
    if (on && held_.value(dtp("dtpreturn")).isEmpty())
        showPicker(dtp("dtpreturn"), c.c2paydate);
    Q_UNUSED(fromLoad);
}

void Tqvpersonal::showOptionalDate(QComboBox* combo, QDateEdit* picker)
{
    const bool yes = combo->currentText() == kYes;
    picker->setVisible(yes);
    // Answering "No" drops the held date and does not just hide it. Going from "Yes" with
    // 05/03/2020 to "No" and back to "Yes" therefore ends with a blank picker, and an empty date
    // is what would be saved.
    if (!yes) {
        showPicker(picker, QString());
        return;
    }
    // The picker shows the date held; without one it stays blank and its calendar opens on
    // today: a date is held (and saved) only when the operator picks one.
    showPicker(picker, held_.value(picker));
    // The cursor goes to the picker only after the operator's own change; during a load it would
    // jump around the screen.
    if (!loading_)
        picker->setFocus();
}

void Tqvpersonal::optionalComboChanged(QComboBox* combo, bool toggle)
{
    const QString name = combo->objectName();
    // The picker's name comes from the box's by changing the first three letters: "cmbldate" loses
    // "cmb" and gives "dtpldate". A new pair has to keep this pattern.
    const QString pickerName = QStringLiteral("dtp") + name.mid(3);
    QDateEdit* picker = dtp(pickerName.toLatin1().constData());
    if (toggle)
        combo->setCurrentText(toggledYesNo(combo->currentText()));
    else
        combo->setCurrentText(keptOrReset(fixedListEntries(FixedList::YesNo), combo->currentText(), kNo));
    // The entry handler of these boxes remembers the box's own text, never the date: the rule
    // always finds a difference.
    markChanged();
    showOptionalDate(combo, picker);
}

void Tqvpersonal::pickerChanged(QDateEdit* picker)
{
    if (loading_)
        return;
    Context& c = ctx();
    // The blank minimum date stands for "no date" and is turned into "", so it is never held or
    // saved as a real day.
    const QString text = picker->date() == kBlankDate ? QString() : storedDateText(picker->date());
    held_[picker] = text;
    const QString before = entryTextOf(picker);
    // Returning to the date held on entry is not a change, though held_ has already been brought
    // up to date above.
    if (text == before)
        return;
    markChanged();
    const QString name = picker->objectName();
    try {
        if (name == QLatin1String("dtpbirth")) {
            // The birth date is the one picker that asks here for pay to be generated again;
            // writeEmployee acts on the flag when the employee is saved.
            c.regenflag = Y;
            int age = 0;
            d20age(text, age);
            e("Edtage")->setText(QString::number(age));
        } else if (name == QLatin1String("dtpstart")) {
            // The same routine that gives the age from the birth date gives the years worked from
            // the start date. If the text cannot be converted, the message appears, the old figure
            // stays and the new date remains held.
            int years = 0;
            d20age(text, years);
            e("edtworked")->setText(QString::number(years));
        }
    } catch (const ConversionError& err) {
        dialogs().message(err.message());
    }
    // The end date keeps its old entry text here. dtpenddateExit needs it to see that the date
    // changed and to put it back if the new one is refused; for the other pickers the new date is
    // the entry text from now on.
    if (name != QLatin1String("dtpenddate"))
        keepEntryText(picker, text);
}

void Tqvpersonal::cmbtermChanged(bool toggle)
{
    Context& c = ctx();
    QComboBox* box = cmb("cmbterm");
    if (toggle)
        box->setCurrentText(toggledYesNo(box->currentText()));
    else
        box->setCurrentText(keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kNo));
    QDateEdit* p = dtp("dtpenddate");
    const bool yes = box->currentText() == kYes;
    p->setVisible(yes);
    labels_.value(QStringLiteral("dtpenddate"))->setVisible(yes);
    // "Yes" proposes the last end-of-period date and "No" clears the held date. A date already
    // entered is replaced in both cases.
    showPicker(p, yes ? c.p7lastendday : QString());
    // The proposal counts as the entry text, so leaving the picker with it unchanged returns early
    // in dtpenddateExit; only a different date goes through the check there.
    keepEntryText(p, held_.value(p));
    // Only the double click sets the two flags here. When the box is left in the ordinary way,
    // leaveText calls n15genflag after this method.
    if (toggle && box->currentText() != c.entrytext) {
        c.changed = Y;
        c.regenflag = Y;
    }
}

void Tqvpersonal::dtpenddateExit()
{
    Context& c = ctx();
    QDateEdit* p = dtp("dtpenddate");
    const QString before = entryTextOf(p);
    const QString now = held_.value(p);
    // An end date that equals the kept one needs no check. This also makes the double call from
    // editingFinished and FocusOut harmless.
    if (now == before)
        return;
    c.entrytext = before;
    QString current;
    bool ok = false;
    try {
        // ok starts as false, so an exception from the check counts as a refusal. The message is
        // shown, and the code below puts the earlier date back.
        ok = d295validend(now, current);
    } catch (const std::exception& err) {
        dialogs().message(QString::fromUtf8(err.what()));
    }
    if (!ok) {
        // The earlier date is restored before the focus returns, so the picker again agrees with
        // its entry text and the refused date cannot be saved.
        showPicker(p, before);
        p->setFocus();
        return;
    }
    // The check also returns the text for "Current Employee", which is shown only once the date is
    // accepted.
    e("edtcurrent")->setText(current);
    keepEntryText(p, now);
}

// ---- edits with rules of their own -----------------------------------------------------------

void Tqvpersonal::edtempnoExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtempno");
    // "No" in the current-staff box gives "N"; anything else, "Yes" included, gives "Y". It is set
    // before n13rdempno looks the number up.
    c.absentmode = cmb("cmbcurrent")->currentText() == kNo ? N : Y;
    LineEditField f(ed);
    c.m1number = shownNumber_;
    n13rdempno(&f);
    // The employee is loaded again only if another one was found. Typing the same number leaves
    // the screen, and what was edited on it, alone.
    if (c.foundflag == Y && c.m1number != shownNumber_) {
        dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number},
                                             Locate::CaseInsensitive);
        showEmployee();
    } else if (c.foundflag != Y) {
        // The typed number was not found, so the context and the table go back to the employee
        // still on screen. A later save or step would otherwise start from the wrong row.
        c.m1number = shownNumber_;
        e51locatemaster();
    }
}

void Tqvpersonal::edtidnoExit()
{
    LineEditField f(e("edtidno"));
    n53enteridno(f);
}

void Tqvpersonal::edtkidsExit()
{
    QLineEdit* ed = e("edtkids");
    int value = 0;
    // Text that is not a whole number, or a negative one, is refused: the entry text comes back
    // and the focus returns to the edit. The screen is marked changed only for an accepted number.
    if (!readWholeNumber(ed->text(), value) || value < 0) {
        dialogs().message(QStringLiteral("Non Numeric Field"));
        ed->setText(entryTextOf(ed));
        ed->setFocus();
        return;
    }
    markChanged();
}

// ---- saving ----------------------------------------------------------------------------------

bool Tqvpersonal::asktosave()
{
    // Settles pending edits before the screen moves on. True means the caller may go on, because
    // there was nothing to save, the operator gave the edits up, or they were saved; false means
    // the caller must stop.
    Context& c = ctx();
    if (c.changed != Y)
        return true;
    if (!dialogs().confirm(kSaveQuestion)) {
        // "No" clears the changed flag without reloading, so the edited texts stay in the controls
        // until the caller shows an employee. answeredNo_ lets afterSave know about it.
        answeredNo_ = true;
        c.changed = N;
        return true;
    }
    answeredNo_ = false;
    if (!saveEmployee())
        return false;   // refused or failed: the edits stay on screen, the employee stays
    // The save moved the tables and the context, so the employee is looked up and shown again.
    // Callers that go elsewhere set their own number after this call.
    c.m1number = shownNumber_;
    e51locatemaster();
    if (c.foundflag == Y)
        showEmployee();
    return true;
}

bool Tqvpersonal::saveEmployee()
{
    // Checks first, then writes. The checks run from access level to run lock before the save is
    // started, so a refusal has not touched a row. Most refusals also put the focus on the control
    // concerned.
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        e("edtempno")->setFocus();
        return false;
    }
    if (c.idvalid == N) {
        dialogs().message(kIdDuplicated);
        e("edtidno")->setFocus();
        return false;
    }
    // An empty number box is refused even if an employee is loaded: the click in walk mode clears
    // it, and saving then would write to an employee whose number is no longer on view.
    if (e("edtempno")->text().trimmed().isEmpty() || shownNumber_.isEmpty()) {
        dialogs().message(kEnterEmployeeNumber);
        e("edtempno")->setFocus();
        return false;
    }
    int kids = 0;
    if (!readWholeNumber(e("edtkids")->text(), kids) || kids < 0) {
        dialogs().message(QStringLiteral("Non Numeric Field"));
        e("edtkids")->setFocus();
        return false;
    }
    if (majorRunLocked())
        return false;

    // writeEmployee gives up by throwing; runEmployeeSave turns the outcome into a text, empty
    // when the save went through. The steps belong together, so a write added to the save should
    // go inside writeEmployee.
    const QString failure = runEmployeeSave([&] { writeEmployee(); });
    if (!failure.isEmpty()) {
        // Nothing of the save is kept (the flags in memory went back with the rows).
        if (failure != kEmployeeSaveStopped)
            dialogs().message(QStringLiteral("Cannot save the personal details of Employee ") + shownNumber_
                              + QStringLiteral(": ") + failure);
        // After a failure the context and the master table are placed on the shown employee again,
        // so the operator can correct the entry and save once more.
        c.m1number = shownNumber_;
        dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number},
                                             Locate::CaseInsensitive);
        return false;
    }
    c.changed = N;
    c.regenflag = N;
    // The saved ID becomes the one to compare with. Without this a second save of the same screen
    // would see a changed ID again and update the index twice.
    c.oldidno = e("edtidno")->text();
    return true;
}

void Tqvpersonal::writeEmployee()
{
    // Writes the employee's rows in a fixed order: personal row, ID index, dates, master and
    // pay-master. Later steps use what earlier ones left in the context, such as the flags and the
    // pay point. It must run inside runEmployeeSave, because it throws part-way when a step fails.
    Context& c = ctx();
    Tqvdtm& d = dm();
    c.m1number = shownNumber_;

    // 1. The master and pay-master rows of the employee, read again.
    e48justreadpm();
    // The employee may have gone since he was shown. The reason is told here, and the exception
    // then ends the save before a row is written.
    if (c.foundflag != Y) {
        dialogs().message(c.msgtext);
        throw EmployeeSaveStopped();
    }
    Table& m = d.qvmastertbl.ensureOpen();
    if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive))
        throw EmployeeSaveStopped();
    // The payment method is taken from the row as it is now and decides in step 6 whether the cell
    // number is also the account.
    c.m1absent = m.field("m1absent").asString();
    c.m1pmethod = m.field("m1pmethod").asString();

    // 2. Leave code and the dates the pickers hold.
    const QString leavecode = leaveCodeOf(cmb("cmblveflag")->currentText(), cmb("cmblvetype")->currentText());
    const QString returndate = leavecode == QLatin1String("H") ? QString() : held_.value(dtp("dtpreturn"));
    c.d3birth = held_.value(dtp("dtpbirth"));
    c.d3start = held_.value(dtp("dtpstart"));
    c.d3contract = held_.value(dtp("dtpcontract"));
    const bool ended = cmb("cmbterm")->currentText() == kYes;
    // The answer in the box counts, not the picker: with "No" an empty end date is saved. The
    // conversion below is skipped for an empty date.
    c.d3end = ended ? held_.value(dtp("dtpenddate")) : QString();
    c.d3startpension = held_.value(dtp("dtpstartpension"));
    c.d3servicedate = held_.value(dtp("dtpservicedate"));
    const QString ldate = held_.value(dtp("dtpldate"));
    const QString lexpiry = held_.value(dtp("dtplexpiry"));
    if (!c.d3end.isEmpty())
        d90convertdate();

    // 3. The personal row.
    Table& p = d.qvpersonaltbl.ensureOpen();
    // An employee without a personal row gets a new one, and its two key fields are filled only in
    // that case.
    if (p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive)) {
        p.edit();
    } else {
        p.append();
        p.field("p6comp").setString(c.c2comp);
        p.field("p6number").setString(c.m1number);
    }
    auto setText = [](Table& t, const char* f, const QString& v) { t.field(f).setString(v); };
    setText(p, "p6flag1", citizenCodeOf(cmb("cmbcitizen")->currentText()));
    // The inputs go into the context before the routine that turns them into a code: the resident
    // answer before d117visatype, and likewise the marital status before d107whatstat. In the
    // other order the code of the previous value would be stored.
    c.residentyn = cmb("cmbresident")->currentText();
    d117visatype();
    setText(p, "p6visatype", c.p6visatype);
    setText(p, "p6longemail", cut(e("edtemail")->text(), 40));
    setText(p, "p6kinphone", cut(e("edtkincell")->text(), 12));
    // The shortened cell number is kept in a variable because step 6 may store the same text as
    // the account number.
    const QString cell = cut(e("edtcell")->text(), 12);
    setText(p, "p6cell", cell);
    c.mstatname = cmb("cmbmstat")->currentText();
    d107whatstat();
    setText(p, "p6mstat", c.p6mstat);
    setText(p, "p6spouse", e("edtspouse")->text());
    setText(p, "p6addr1", e("Edtaddr1")->text());
    setText(p, "p6addr2", e("Edtaddr2")->text());
    setText(p, "p6addr3", e("Edtaddr3")->text());
    setText(p, "p6addr4", e("Edtaddr4")->text());
    setText(p, "p6phone", e("edtphone")->text());
    setText(p, "p6postcode", e("edtpostcode")->text());
    setText(p, "p6kin", e("edtkin")->text());
    setText(p, "p6comment", e("edtcomment")->text());
    setText(p, "p6passport", e("edtpassport")->text());
    setText(p, "p6licence", e("edtlicence")->text());
    setText(p, "p6policy", e("edtpolicy")->text());
    int kids = 0;
    // The result is not tested because saveEmployee has already refused anything but a whole
    // number from zero up.
    readWholeNumber(e("edtkids")->text(), kids);
    p.field("p6kids").setInteger(kids);
    c.p6etype = p.field("p6etype").asString();
    c.etypename = cmb("cmbetype")->currentText();
    d104whattype();
    setText(p, "p6etype", c.p6etype);
    setText(p, "p6ldate", ldate);
    setText(p, "p6lexpiry", lexpiry);
    // Only the first character of the category is stored: "AB" is saved as "A", and an empty edit
    // as empty.
    setText(p, "p6category", e("edtcategory")->text().left(1));
    p.post();

    // 4. The ID index.
    const QString idno = e("edtidno")->text();
    // The index is touched only when the ID differs from the one loaded or last saved, and not at
    // all when p7flag39 is "I". If the update fails, the exception ends the save, so the master
    // row does not get the new ID.
    if (idno != c.oldidno && c.p7flag39 != QLatin1String("I")) {
        c.longidno = idno;
        if (!d38updateidno())
            throw EmployeeSaveStopped();
    }
    c.m1idno = idno;

    // 5. Absent flag, dates row, leaving state and status.
    c.m1absent = cmb("cmbisabsent")->currentText() == kYes ? Y : N;
    // Step 4 and the calls before it may have moved the table, so the row is found again before
    // its pay point is read. That fresh pay point is what step 8 compares.
    m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    c.m1ppt = m.field("m1ppt").asString();
    d87storedate();
    {
        Table& t = d.qvdatestbl.ensureOpen();
        if (t.locate(QStringLiteral("d3comp;d3number"), {c.c2comp, c.m1number}))
            t.edit();
        else {
            t.append();
            t.field("d3comp").setString(c.c2comp);
            t.field("d3number").setString(c.m1number);
        }
        setText(t, "d3birth", c.d3birth);
        setText(t, "d3start", c.d3start);
        // Age and years worked are stored from the texts on screen, which pickerChanged keeps in
        // step with the dates. toInt gives 0 for an empty text.
        t.field("d3age").setInteger(e("Edtage")->text().toInt());
        t.field("d3worked").setInteger(e("edtworked")->text().toInt());
        setText(t, "d3end", c.d3end);
        setText(t, "d3startpension", c.d3startpension);
        setText(t, "d3servicedate", c.d3servicedate);
        setText(t, "d3contract", c.d3contract);
        t.post();
    }

    // 6. The master row.
    m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    m.edit();
    setText(m, "m1exemp", c.m1exemp);
    setText(m, "m1absent", c.m1absent);
    setText(m, "m1current", c.m1current);
    // The numbers are shortened before they are stored, to 12 characters here and to 15 for the
    // spouse's ID.
    setText(m, "m1pensionno", cut(e("edtpensionno")->text(), 12));
    setText(m, "m1medaidno", cut(e("Edtmedaidno")->text(), 12));
    setText(m, "m1nssano", cut(e("Edtnssano")->text(), 12));
    setText(m, "m1necno", cut(e("edtnecno")->text(), 12));
    setText(m, "m1spousecell", cut(e("edtspousecell")->text(), 12));
    setText(m, "m1spouseidno", cut(e("edtspouseid")->text(), 15));
    setText(m, "m1idno", idno);
    setText(m, "m1lveflag", leavecode);
    setText(m, "m1returnlve", returndate);
    c.skillname = cmb("cmbskilled")->currentText();
    d105skilltype();
    setText(m, "m1skilled", c.m1skilled);
    m.field("m1endyr").setInteger(c.endyr);
    m.field("m1enddm").setInteger(c.enddm);
    m.field("m1startyr").setInteger(c.startyr);
    m.field("m1startdm").setInteger(c.startdm);
    // Mobile money pays into the cell number; a bank account number is never replaced by it.
    if (c.p7flag100 == Y && takesCellAsAccount(c.m1pmethod))
        setText(m, "m1acnt", cell);
    // Ends the edit begun above. Fields added to the master row have to be set before this call.
    m.post();

    // 7. The pay-master row.
    e50locatepmaster();
    Table& pm = d.qvpmastertbl;
    // The three status flags are stored here as well as in the master row, from the same context
    // values, so the two rows agree after a save.
    pm.edit();
    setText(pm, "p5absent", c.m1absent);
    setText(pm, "p5current", c.m1current);
    setText(pm, "p5exemp", c.m1exemp);
    pm.post();

    // 8. A pay point changed since the employee was shown moves his pay-master row.
    if (!notedPpt_.isEmpty() && c.m1ppt != notedPpt_) {
        // Example: the employee was shown at pay point "01" and the row now says "02". oldppt
        // becomes "01", c7ppt "02", and b80chgpmaster moves his pay-master row. An empty noted pay
        // point skips the step.
        c.oldppt = notedPpt_;
        c.c7ppt = c.m1ppt;
        b80chgpmaster();
    }

    // 9. Pay has to be generated again after a pay-relevant change: the flag goes with the rows.
    if (c.regenflag == Y) {
        // The flag is lowered and handed to a70salgen within the save, so it is undone together
        // with the rows if the save fails. saveEmployee clears regenflag only after success.
        c.p7flag87 = N;
        a70salgen();
    }
}

void Tqvpersonal::BitBtn2Click()
{
    // After a refused or failed save the screen stays on this employee with the edits in place;
    // only a good save moves on.
    if (!saveEmployee())
        return;
    afterSave();
}

void Tqvpersonal::afterSave()
{
    Context& c = ctx();
    // If the operator had answered "No" to the last save question, the same employee is loaded
    // again and the screen does not step on.
    if (answeredNo_) {
        c.m1number = shownNumber_;
        e51locatemaster();
        if (c.foundflag == Y)
            showEmployee();
        return;
    }
    // One-employee mode closes after the save, while walk mode goes to the next employee, so a
    // whole list can be worked through with the update button.
    if (oneEmployee_)
        btnexitClick();
    else {
        navigate(Y);
    }
}

// ---- photo, closing --------------------------------------------------------------------------

void Tqvpersonal::openPhoto()
{
    Context& c = ctx();
    // The photo screen shares the context and the tables, so the edits are settled first. If the
    // save is refused, the photo is not opened.
    if (!asktosave())
        return;
    c.m1number = shownNumber_;
    j33readphoto();
    Tqvdtm& d = dm();
    // The tables are opened again if the photo screen closed them, and the number is then restored
    // from shownNumber_, since the context may by now name someone else.
    for (Table* t : {&d.qvmastertbl, &d.qvdatestbl, &d.qvpersonaltbl})
        t->ensureOpen();
    c.calledfrom = N;
    c.m1number = shownNumber_;
    a80readmaster();
    // The sort box and the name box are set up afresh, which only walk mode needs as they are
    // hidden otherwise. oneEmployee_ still tells the mode, although calledfrom was just
    // overwritten.
    if (!oneEmployee_) {
        ComboBoxField sort(cmb("cmbsort"));
        LookupComboField look(dblpname);
        n225startmsort(sort, nullptr, &look);
    }
    e51locatemaster();
    if (c.foundflag == Y)
        showEmployee();
}

void Tqvpersonal::btnexitClick() { close(); }

void Tqvpersonal::closedown()
{
    // Closing reaches this from closeEvent and again from done, which QDialog::closeEvent calls
    // for a visible dialog. The flag makes the tables close and the sort order reset once.
    if (closed_)
        return;
    closed_ = true;
    a70salgen();
    Tqvdtm& d = dm();
    // In one-employee mode the master, pay point and pay-master tables are left open; the dates
    // and personal tables are closed in both modes.
    if (!oneEmployee_)
        for (Table* t : {&d.qvmastertbl, &d.qvppttbl, &d.qvpmastertbl})
            t->close();
    d.qvdatestbl.close();
    d.qvpersonaltbl.close();
    n198resetsort();
}

void Tqvpersonal::closeEvent(QCloseEvent* ev)
{
    // Ignoring the event keeps the window open when the save was refused, so the edits are not
    // lost.
    if (!closed_ && !asktosave()) {
        ev->ignore();
        return;
    }
    closedown();
    QDialog::closeEvent(ev);
}

void Tqvpersonal::done(int r)
{
    // Escape ends a dialog through done without a close event, so the save question is needed here
    // too. When closeEvent came first, closed_ is already set and the question is not repeated.
    if (!closed_ && !asktosave())
        return;
    closedown();
    QDialog::done(r);
}

void installPersonalScreen()
{
    // A new screen is made on each request. FormActivate runs once per screen, so a screen opened
    // again needs a new object to pick up its mode from the context.
    screens().registerScreen(QStringLiteral("Tqvpersonal"), [](QWidget* parent) -> QDialog* {
        return new Tqvpersonal(parent);
    });
}

} // namespace qv
