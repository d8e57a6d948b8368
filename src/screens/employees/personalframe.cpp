// The frame of the personal screens.
#include "screens/employees/personalframe.h"
#include "screens/common/namedwidgets.h"
#include "screens/employees/employeelists.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/passwords.h"
#include "common/paystate.h"
#include "common/runlock.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "employees/paymaster.h"
#include "employees/photos.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlrules.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenkeys.h"
#include "screens/common/sortorders.h"
#include "screens/common/subrecords.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeenavigator.h"
#include "screens/employees/personalbuttons.h"
#include "employees/employeerefresh.h"
#include "employees/financialdetails.h"
#include "screens/employees/employeescreentexts.h"

#include <QCloseEvent>
#include <QComboBox>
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

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

using empscr::kSaveQuestion;
using empscr::kGridHint;
using empscr::kLookupHint;

// Moves the shared master cursor to this company's row with the number. Callers depend on the move
// as much as on the result, since the code that follows reads the current row.
bool locateEmployee(const QString& number)
{
    return dm().qvmastertbl.ensureOpen().locate(QStringLiteral("m1comp;m1number"), {ctx().c2comp, number},
                                                Locate::CaseInsensitive);
}

} // namespace

PersonalFrame::PersonalFrame(const QString& name, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    buildFrame(caption);

    auto* keys = new ScreenKeys(this);
    // Leaving goes straight to close() without the focused box's check; the save question is asked
    // later, in closeEvent.
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
    // With access level "E" the key does nothing. The Save button still reaches save(), which
    // shows the enquiry message and refuses.
    keys->on(ScreenKey::Save, [this] {
        if (ctx().accesslevel != QLatin1String("E"))
            keyAction(&PersonalFrame::btnupdateClick);
    });
    keys->on(ScreenKey::Next, [this] { keyAction(&PersonalFrame::btnnextClick); });
    keys->on(ScreenKey::Prior, [this] { keyAction(&PersonalFrame::btnpriorClick); });
}

PersonalFrame::~PersonalFrame() = default;

void PersonalFrame::keyAction(void (PersonalFrame::*action)())
{
    // The box with the focus has not been left: its check runs before the key acts.
    if (!checkFocusedBox())
        return;
    (this->*action)();
}

// ---- building ---------------------------------------------------------------------------------

void PersonalFrame::buildFrame(const QString&)
{
    auto* page = makeNamed<QWidget>(this, "pnlpage");
    auto* body = new QHBoxLayout(page);

    // The employee list.
    auto* listSide = new QVBoxLayout;
    body->addLayout(listSide, 1);
    const QStringList people{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                             QStringLiteral("Surname")};
    dbgmaster = makeGrid(this, "dbgmaster", people);
    dbgidmaster = makeGrid(this, "dbgidmaster", QStringList(people) << QStringLiteral("ID Number"));
    for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
        g->setToolTip(kGridHint);
        // Column 1 holds the number in both grids, so a click on any cell of a row chooses that
        // employee. The cell carries the number as stored, untrimmed, which is what the lookup
        // gets.
        connect(g, &QTableWidget::cellClicked, this, [this, g](int row, int) {
            if (QTableWidgetItem* it = g->item(row, 1))
                showEmployeeNumber(it->text());
        });
    }
    listSide->addWidget(dbgmaster, 1);
    listSide->addWidget(dbgidmaster, 1);
    DBNav1 = makeEmployeeNavigator(this, QStringLiteral("DBNav1"), [this](const QString& which) { navigatorClick(which); });
    listSide->addWidget(DBNav1);

    // The chooser and the screen's own fields.
    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto* who = new QFormLayout;
    right->addLayout(who);
    fields_ = who;
    QLineEdit* empno = addEdit(QStringLiteral("edtempno"), QStringLiteral("Employee No"), 5);
    dblpname = makeCombo(this, "dblpname", {}, {.visibleItems = 40, .hint = kLookupHint});
    who->addRow(new QLabel(QStringLiteral("Surname"), this), dblpname);
    // activated fires for a choice made by the user, not when code changes the index. The item's
    // data is the employee number, which keeps people with the same surname apart.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0)
            showEmployeeNumber(dblpname->itemData(i).toString());
    });
    addEdit(QStringLiteral("edtfirst"), QStringLiteral("Name"), 0, true);
    addEdit(QStringLiteral("edtppt"), QStringLiteral("Pay Point"), 0, true);
    addEdit(QStringLiteral("edtpdesc"), QString(), 0, true);
    QComboBox* current = addCombo(QStringLiteral("cmbcurrent"), QStringLiteral("Current Year's Staff only"), {kYes, kNo});
    QComboBox* sort = addCombo(QStringLiteral("cmbsort"), QStringLiteral("Sort Option"), {});

    // The number box: leaving it finds the typed employee; a click asks the save question and
    // empties it.
    wireEdit(empno, EditHandlers{[](TextField& f) { n08enteredit(f); }, [this](TextField&) { edtempnoExit(); }, nullptr,
                                 [this] { return !loading_ && active_; }});
    // shownNumber_ is not touched here, so leaving the emptied box keeps the employee on screen:
    // edtempnoExit returns at once on blank text.
    onEmployeeNumberClick(empno, [this, empno] {
        if (active_ && asktosave())
            empno->clear();
    });
    ComboHandlers cur;
    cur.enter = [](TextField& f) { n09entercmb(f); };
    cur.exit = [](TextField& f) { n19backcolour(f); };
    cur.change = [](TextField&) {};
    cur.dblclick = [](TextField& f) { f.setText(toggledYesNo(f.text())); };
    // A double click has its toggle in the dblclick handler above, so false is passed here; true
    // would flip the Yes/No text on each run.
    cur.after = [this] { cmbcurrentClick(false); };
    cur.active = [this] { return !loading_ && active_; };
    cur.everyText = false;
    wireCombo(current, cur);
    ComboHandlers srt;
    srt.enter = [](TextField& f) { n09entercmb(f); };
    srt.exit = [](TextField& f) { n19backcolour(f); };
    srt.change = [this](TextField&) { cmbsortChanged(false); };
    srt.dblclick = [this](TextField&) { cmbsortChanged(true); };
    srt.active = [this] { return !loading_ && active_; };
    srt.everyText = false;
    wireCombo(sort, srt);

    // Buttons below the page, always in view.
    auto* buttons = new QHBoxLayout;
    auto* screen = new QVBoxLayout(this);
    screen->addWidget(scrollingPage(page), 1);
    screen->addLayout(buttons);
    // Kept for addButton, which inserts further buttons after the frame is built.
    buttons_ = buttons;
    const PersonalButtons row = makePersonalButtons(this, buttons);
    btnupdate = row.update;
    btnnext = row.next;
    btnprior = row.prior;
    btnshow = row.show;
    btnexit = row.exit;
    imgupdate = row.imgupdate;
    imgexit = row.imgexit;

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnshow, &QPushButton::clicked, this, [this] { openPhoto(QStringLiteral("P")); });
}

// Adds a captioned line edit to the form and registers it with its label under the control's name:
// "edtempno" gets a label named "lblempno", filed in labels_ as "edtempno". Boxes in edits_ are
// coloured in FormActivate and covered by keepShownTexts; one made another way misses both.
// fields_ must be set first, as buildFrame does.
QLineEdit* PersonalFrame::addEdit(const QString& name, const QString& caption, int maxLength, bool display)
{
    QLineEdit* ed = makeEdit(this, name, display ? shownOnly(maxLength) : EditForm{.maxLength = maxLength});
    QLabel* lbl = makeLabel(this, QStringLiteral("lbl") + name.mid(3).toLower(), caption);
    fields_->addRow(lbl, ed);
    edits_.insert(name, ed);
    labels_.insert(name, lbl);
    return ed;
}

// The combo counterpart of addEdit, with the same naming and the same need for fields_. The
// surname box dblpname is made directly and so is not in combos_.
QComboBox* PersonalFrame::addCombo(const QString& name, const QString& caption, const QStringList& items)
{
    QComboBox* box = makeCombo(this, name, items, {.editable = true, .keepList = true});
    QLabel* lbl = makeLabel(this, QStringLiteral("lbl") + name.mid(3).toLower(), caption);
    fields_->addRow(lbl, box);
    combos_.insert(name, box);
    labels_.insert(name, lbl);
    return box;
}

// Runs just before loading_ is cleared in FormActivate, singleEmployeeSetup and showEmployee, so
// texts set by the program are handed to keepEntryText before the handlers become live.
void PersonalFrame::keepShownTexts()
{
    for (QLineEdit* ed : std::as_const(edits_))
        keepEntryText(ed, ed->text());
    for (QComboBox* box : std::as_const(combos_))
        keepEntryText(box, box->currentText());
}

// ---- activation and the list ------------------------------------------------------------------

void PersonalFrame::showEvent(QShowEvent* ev)
{
    QDialog::showEvent(ev);
    // active_ is set at the end of the set-up and not reset in this code, so hiding and showing
    // the dialog again does not reload it and the employee on screen stays.
    if (!active_)
        FormActivate();
}

// Opens the tables, then applies filter and sort, then fills the lists, and only after that clears
// loading_ and sets active_. The box handlers test both flags, so the Yes/No and sort boxes can be
// set here without refiltering or asking to save. In single-employee mode singleEmployeeSetup
// finishes the job and none of the list work below it runs.
void PersonalFrame::FormActivate()
{
    Context& c = ctx();
    loading_ = true;
    for (QLineEdit* ed : std::as_const(edits_))
        LineEditField(ed).setBackground(c.backcolour);
    c.navdirection = QStringLiteral("P");
    a003startup();
    a69rdsalgen();
    GridWidgetField g1(dbgmaster), g2(dbgidmaster);
    n80gridfont(g1);
    n80gridfont(g2);

    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvppttbl, &d.qvpmastertbl})
        t->ensureOpen();
    openTables();
    e01filterppt();

    single_ = c.calledfrom == QLatin1String("T") && singleEmployeeMode();
    if (single_) {
        singleEmployeeSetup();
        return;
    }
    // The box and staffscope must agree: Yes goes with Y, and No with "A", as in cmbcurrentClick.
    combo("cmbcurrent")->setCurrentText(kYes);
    c.staffscope = Y;
    c.regenflag = N;
    {
        ComboBoxField sortBox(combo("cmbsort"));
        LookupComboField look(dblpname);
        c.listtype = QStringLiteral("I");
        n225startmsort(sortBox, nullptr, &look);
    }
    // Both grids are filled but one is shown at a time: the one with the ID number when q1flag21
    // is Y.
    const bool idGrid = c.q1flag21 == Y;
    dbgidmaster->setVisible(idGrid);
    dbgmaster->setVisible(!idGrid);
    c.screenstart = Y;
    g11startmaster();
    c.screenstart = N;
    fillLists();
    listFiltered();

    // This comes after fillLists, which moves the cursor. With c2showfirst N firstEmployee() is
    // not called at all, and the screen opens with the focus in the number box.
    const bool show = c.c2showfirst != N && firstEmployee();

    c.photokind = QStringLiteral("P");
    bool folder = true;
    // A PhotoFolderError is reported but does not close the screen: it opens without showing an
    // employee, even if one was found.
    try {
        d51photofolder();
    } catch (const PhotoFolderError& err) {
        dialogs().error(err.text());
        folder = false;
    }
    keepShownTexts();
    loading_ = false;
    active_ = true;
    c.changed = N;
    if (folder && show)
        showEmployee();
    else
        edit("edtempno")->setFocus();
    // Filling the boxes is not an edit. If the flag left here as Y, the first move to another
    // employee would ask to save.
    c.changed = N;
}

void PersonalFrame::singleEmployeeSetup()
{
    // The opener's current employee, alone: the list and the ways to another employee are hidden.
    Context& c = ctx();
    setWindowState(windowState() | Qt::WindowMaximized);
    edit("edtempno")->setReadOnly(true);
    dblpname->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{btnnext, btnprior, label("cmbcurrent"), combo("cmbcurrent"),
                                                      dbgmaster, dbgidmaster, DBNav1})
        w->hide();
    // Copied before a80readmaster, which works through the same shared context, so that the locate
    // below uses the opener's number.
    const QString number = c.m1number;
    a80readmaster();
    // Both the read and the locate must succeed. Otherwise the screen stays open and active with
    // no employee shown.
    const bool found = c.foundflag == Y && locateEmployee(number);
    keepShownTexts();
    loading_ = false;
    active_ = true;
    c.changed = N;
    if (found)
        showEmployee();
    c.changed = N;
}

bool PersonalFrame::firstEmployee()
{
    // The answer comes back in the shared foundflag, so it has to be read before another call sets
    // it.
    e51locatemaster();
    return ctx().foundflag == Y;
}

bool PersonalFrame::stepList()
{
    // The direction is not an argument: navigate puts it in navdirection just before, Y for Next
    // and N for Prior.
    a11nextmaster();
    return ctx().foundflag == Y;
}

void PersonalFrame::hideEmployeeGrids()
{
    dbgmaster->hide();
    dbgidmaster->hide();
}

// Filling walks the master past its last row, so the employee in m1number is located again
// afterwards; with no number the cursor stays at the end. loading_ is put back to its earlier
// value rather than cleared, because FormActivate calls this while still loading.
void PersonalFrame::fillLists()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl.ensureOpen();
    const QString keep = c.m1number;
    const bool was = loading_;
    loading_ = true;
    fillEmployeeLists(m, dbgmaster, dbgidmaster, dblpname);
    if (!keep.isEmpty())
        locateEmployee(keep);
    loading_ = was;
}

void PersonalFrame::cmbcurrentClick(bool toggle)
{
    Context& c = ctx();
    QComboBox* box = combo("cmbcurrent");
    if (toggle)
        box->setCurrentText(toggledYesNo(box->currentText()));
    else
        box->setCurrentText(keptOrReset(fixedListEntries(FixedList::YesNo), box->currentText(), kYes));
    keepEntryText(box, box->currentText());
    // The question comes before the filter changes, while the cursor and the context still belong
    // to the employee being edited.
    if (!asktosave())
        return;
    c.staffscope = box->currentText() == kYes ? Y : QStringLiteral("A");
    c.optionyn = Y;
    // Kept across e25swapfilter, so that changing the staff filter cannot alter the user's
    // show-first setting.
    const QString showfirst = c.c2showfirst;
    c.m1number = shownNumber_;
    e25swapfilter();
    c.c2showfirst = showfirst;
    fillLists();
    {
        // Saved around listFiltered, so that the test below sees the flag as it stood before that
        // call.
        const QString found = c.foundflag;
        listFiltered();
        c.foundflag = found;
    }
    if (c.foundflag == Y) {
        e51locatemaster();
        if (c.foundflag == Y)
            showEmployee();
    }
}

void PersonalFrame::cmbsortChanged(bool toggle)
{
    ComboBoxField f(combo("cmbsort"));
    LookupComboField look(dblpname);
    // fillLists uses m1number to put the cursor back after the new order is set. showEmployee is
    // not called on this path, so unsaved entries stay in the boxes and no save question is asked.
    ctx().m1number = shownNumber_;
    if (toggle)
        n233dblorder(f, &look);
    else
        n232chgorder(f, &look);
    fillLists();
    keepEntryText(combo("cmbsort"), combo("cmbsort")->currentText());
}

void PersonalFrame::navigate(const QString& direction)
{
    Context& c = ctx();
    if (!asktosave())
        return;
    // The refresh and openTables may move the cursor, so the shown employee is located again: the
    // step has to start from him. Before anyone has been shown there is nothing to refresh.
    if (!shownNumber_.isEmpty()) {
        c.m1number = shownNumber_;
        refreshEmployeeForOtherStations();
        openTables();
        locateEmployee(shownNumber_);
    }
    c.navdirection = direction;
    // With 00010 and 00020 in the list, Next on 00020 closes the screen, whereas the DBNav1
    // buttons stay on the last employee. The save question has already been settled above.
    if (!stepList()) {
        btnexitClick();   // past either end of the list
        return;
    }
    showEmployee();
}

void PersonalFrame::btnnextClick() { navigate(Y); }
void PersonalFrame::btnpriorClick() { navigate(N); }

void PersonalFrame::navigatorClick(const QString& which)
{
    if (!asktosave())
        return;
    // m1number need not be set here: after the first display showEmployee takes the number from
    // the row under the cursor.
    if (stepEmployeeNavigator(which, shownNumber_))
        showEmployee();
}

void PersonalFrame::showEmployeeNumber(const QString& number)
{
    if (number.isEmpty() || !asktosave())
        return;
    // Set after asktosave, which puts the old number back into m1number when it saves. If the new
    // number is not in the list, the display stays as it is.
    ctx().m1number = number;
    if (locateEmployee(number))
        showEmployee();
}

void PersonalFrame::edtempnoExit()
{
    Context& c = ctx();
    QLineEdit* ed = edit("edtempno");
    // A blank or unchanged number asks for nobody else, and padding does not count as a change.
    if (ed->text().trimmed().isEmpty() || ed->text().trimmed() == shownNumber_.trimmed())
        return;
    c.absentmode = combo("cmbcurrent")->currentText() == kNo ? N : Y;
    LineEditField f(ed);
    // Preset to the shown number, so that the comparison below can tell whether the lookup
    // delivered a different employee.
    c.m1number = shownNumber_;
    n13rdempno(&f);
    // With 00012 on screen, a lookup that finds 00034 locates and shows him; one that finds nobody
    // puts the number and the cursor back to 00012, so a later save still works on the employee
    // displayed.
    if (c.foundflag == Y && c.m1number != shownNumber_) {
        locateEmployee(c.m1number);
        showEmployee();
    } else if (c.foundflag != Y && !shownNumber_.isEmpty()) {
        c.m1number = shownNumber_;
        locateEmployee(shownNumber_);
    }
}

// ---- showing an employee ------------------------------------------------------------------------

void PersonalFrame::showEmployee()
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    // Stops the box handlers from reacting while the fields are filled. The early return below has
    // to clear it as well, or the screen would stop responding to its boxes.
    loading_ = true;
    // Callers must place the cursor before calling: from the second display on, the number comes
    // from the current row and not from what they left in m1number. The first display skips this
    // re-read because the tables have just been opened.
    if (!firstShow_ && !d.qvmastertbl.ensureOpen().isEmpty()) {
        // Another station may have written since: his row is read afresh (multi-user use).
        c.m1number = d.qvmastertbl.field("m1number").asString();
        const bool there = refreshEmployeeForOtherStations();
        openTables();
        // The row is gone. shownNumber_ still names the employee in the boxes, so number and
        // cursor go back to him and the display is left alone.
        if (!there) {
            c.m1number = shownNumber_;
            if (!shownNumber_.isEmpty())
                locateEmployee(shownNumber_);
            loading_ = false;
            return;
        }
    }
    e52masterfields();
    firstShow_ = false;
    shownNumber_ = c.m1number;
    // Context and cursor must stand on the same employee before the remaining fields are read.
    if (d.qvmastertbl.isEmpty() || d.qvmastertbl.field("m1number").asString() != c.m1number)
        locateEmployee(c.m1number);
    edit("edtempno")->setText(c.m1number);
    {
        LookupComboField look(dblpname);
        n238showname(look);
    }
    edit("edtfirst")->setText(knownAsName(c.m1nickname, c.m1first, c.m1name));
    edit("edtppt")->setText(c.m1ppt);
    // This read reuses foundflag for the pay point: an unknown one gives a blank description, and
    // after showEmployee the flag no longer says whether the employee was found.
    e14readppt();
    edit("edtpdesc")->setText(c.foundflag == Y ? c.pptdescread : QString());
    showFields();
    keepShownTexts();
    loading_ = false;
    c.changed = N;
    c.regenflag = N;
    c.navdirection = QStringLiteral("P");
    if (focusSaveAfterShow())
        btnupdate->setFocus();
}

// ---- saving -------------------------------------------------------------------------------------

bool PersonalFrame::save()
{
    // The checks run from access level through saveCheck, the employee number and the run lock,
    // and a refusal returns before writeFields is reached. save() clears changed only on success,
    // so after a refusal the entries still count as unsaved and the question comes up again.
    Context& c = ctx();
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        edit("edtempno")->setFocus();
        return false;
    }
    if (!saveCheck())
        return false;
    if (shownNumber_.isEmpty()) {
        dialogs().message(kEnterEmployeeNumber);
        edit("edtempno")->setFocus();
        return false;
    }
    if (majorRunLocked())
        return false;
    openTables();
    c.m1number = shownNumber_;
    // Writing may have moved the cursor or changed the number, so after a failure both return to
    // the employee still on screen.
    if (!writeFields()) {
        c.m1number = shownNumber_;
        locateEmployee(shownNumber_);
        return false;
    }
    c.changed = N;
    c.regenflag = N;
    c.navdirection = QStringLiteral("P");
    return true;
}

// True means the caller may go on. Nothing changed gives true at once; No clears the flag and
// gives true, leaving the boxes for the caller to refill; Yes gives true only if save() succeeds.
// Callers must stop on false, before they move the cursor.
bool PersonalFrame::asktosave()
{
    Context& c = ctx();
    if (c.changed != Y)
        return true;
    advanceAfterSave_ = false;
    if (!dialogs().confirm(kSaveQuestion)) {
        c.changed = N;
        return true;
    }
    if (!save())
        return false;   // refused or failed: the edits stay on screen and so does the employee
    // The saved employee is located and shown again, so the caller carries on from the row as the
    // table now holds it.
    c.m1number = shownNumber_;
    if (locateEmployee(shownNumber_))
        showEmployee();
    c.changed = N;
    advanceAfterSave_ = true;
    return true;
}

void PersonalFrame::btnupdateClick()
{
    if (!save())
        return;
    afterSave();
}

void PersonalFrame::afterSave()
{
    Context& c = ctx();
    // When this is false the saved employee is simply shown again. Otherwise the single-employee
    // screen closes and the list screen moves to the next employee, which after the last one
    // closes it too.
    if (!advanceAfterSave_) {
        c.m1number = shownNumber_;
        if (locateEmployee(shownNumber_))
            showEmployee();
        return;
    }
    if (single_) {
        btnexitClick();
        return;
    }
    navigate(Y);
}

// ---- photo and closing --------------------------------------------------------------------------

QPushButton* PersonalFrame::addButton(const QString& name, const QString& caption)
{
    QPushButton* b = makeButton(this, name, caption);
    // Inserting at the Exit button's position pushes Exit along, so buttons appear in the order of
    // the calls: adding A and then B gives Show Photo, A, B, Exit.
    buttons_->insertWidget(buttons_->indexOf(btnexit), b);
    return b;
}

void PersonalFrame::openPhoto(const QString& kind)
{
    Context& c = ctx();
    if (!asktosave())
        return;
    if (shownNumber_.isEmpty()) {
        dialogs().message(kEnterEmployeeNumber);
        return;
    }
    c.photokind = kind;
    // calledfrom is lent to the photo call as "T" and then restored, since this screen's opener
    // set it for its own purpose.
    const QString calledfrom = c.calledfrom;
    c.calledfrom = QStringLiteral("T");
    c.m1number = shownNumber_;
    j33readphoto();
    c.calledfrom = calledfrom;
    Tqvdtm& d = dm();
    // The photo call shares these tables and may have closed or moved them, so they are opened,
    // read and sorted anew before the employee is located again.
    for (Table* t : {&d.qvmastertbl, &d.qvppttbl, &d.qvpmastertbl})
        t->ensureOpen();
    openTables();
    c.m1number = shownNumber_;
    a80readmaster();
    {
        ComboBoxField sortBox(combo("cmbsort"));
        LookupComboField look(dblpname);
        c.listtype = QStringLiteral("I");
        n225startmsort(sortBox, nullptr, &look);
    }
    if (locateEmployee(shownNumber_))
        showEmployee();
}

void PersonalFrame::btnexitClick() { close(); }

void PersonalFrame::closedown()
{
    // Closing can pass through both closeEvent and done, so the clean-up must run just once.
    if (closed_)
        return;
    closed_ = true;
    a70salgen();
    Tqvdtm& d = dm();
    if (!single_)   // the opener's list stays open under it
        for (Table* t : {&d.qvmastertbl, &d.qvppttbl, &d.qvpmastertbl})
            t->close();
    closeTables();
    n198resetsort();
}

void PersonalFrame::closeEvent(QCloseEvent* ev)
{
    // When no question is wanted, the flag is cleared first; asktosave then returns true at once
    // and unsaved entries are dropped.
    if (!askOnClose())
        ctx().changed = N;
    // A refused or failed save keeps the window open with its entries.
    if (!closed_ && !asktosave()) {
        ev->ignore();
        return;
    }
    // This sets closed_ before the base class runs. QDialog's closeEvent rejects a visible dialog,
    // which leads to done(); there closed_ prevents a second question and a second clean-up.
    closedown();
    QDialog::closeEvent(ev);
}

void PersonalFrame::done(int r)
{
    if (!askOnClose())
        ctx().changed = N;
    // Returning without calling QDialog::done leaves the dialog open, the counterpart of ignoring
    // the event in closeEvent.
    if (!closed_ && !asktosave())
        return;
    closedown();
    QDialog::done(r);
}

} // namespace qv
