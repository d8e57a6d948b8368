// "Detailed Employee Takeon".
#include "screens/employees/qvmtmasterscr.h"

#include "employees/sectorminimums.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenfit.h"

#include "codes/costcentres.h"
#include "codes/defaultrecords.h"
#include "codes/gradecategories.h"
#include "codes/grades.h"
#include "codes/paypoints.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paymethods.h"
#include "common/paystate.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "common/boxkey.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/codedescriptions.h"
#include "employees/currentemployee.h"
#include "employees/editmode.h"
#include "employees/employeedates.h"
#include "employees/employeefilters.h"
#include "employees/employeenumbers.h"
#include "employees/employeeremoval.h"
#include "employees/employeetakeon.h"
#include "employees/financialdetails.h"
#include "employees/paymaster.h"
#include "payroll/rules/basicpay.h"
#include "payroll/rules/payrules_basic.h"
#include "platform/dialogs.h"
#include "platform/passwordhash.h"
#include "common/passwords.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/controlrules.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/sortorders.h"
#include "screens/common/subrecords.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeescreenhelpers.h"
#include "screens/employees/employeescreentexts.h"
#include "screens/employees/personalrules.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;

using empscr::kSaveQuestion;
// These three texts are shown word for word in message boxes. The first is the refusal of the key
// filter, the second asks for another try after a wrong supervisor password, and the third belongs
// to the check of the joining date against the date of birth.
const QString kAlphaNumeric = QStringLiteral("Number should be Alphabetic or Numeric only");
const QString kInvalidPassword = QStringLiteral("Invalid Password - Reenter?");
const QString kAfter16 = QStringLiteral("Start Date should be after 16th Birthday - please amend ");
using empscr::kPdfQuestion;
using empscr::kGridHint;

using empscr::kBlankDate;

// A caption is named "lbl" and its control's name without the three-letter prefix in lower case,
// but for the two named apart.
QString takeOnCaptionName(const QString& control)
{
    // The two exceptions come first, because the general rule below would give other names:
    // "edtnumber" would become "lblnumber" and "dtpenddate" would become "lblenddate", which is
    // already the caption of "edtenddate".
    if (control == QLatin1String("edtnumber"))
        return QStringLiteral("lblnew");
    if (control == QLatin1String("dtpenddate"))
        return QStringLiteral("lblterm");
    // For example "edtempno" gives "lblempno" and "Edtfirst" gives "lblfirst". The prefix is cut
    // by length, so "Edt" with a capital works as well, but a control name must have a prefix of
    // exactly three characters.
    return QStringLiteral("lbl") + control.mid(3).toLower();
}

// Edits whose exit marks a change of pay data (names, job, TIN).
const char* const kPayNameEdits[] = {"Edtfirst", "edtname", "edtmidname", "edtnickname", "edtjob", "edttinno"};
// Edits that only mark a change.
const char* const kMasterPlainEdits[] = {"Edtaddr1", "Edtaddr2", "Edtaddr3", "edtkin", "edtcomment", "edtphone",
                                         "edtcell", "edtspouse", "edtkids"};
// The names filter: letters, digits, blank, apostrophe, comma, hyphen, full stop.
const char* const kNameEdits[] = {"Edtfirst", "edtname", "edtmidname", "edtnumber"};
// The same filter without the comma.
const char* const kTextEdits[] = {"Edtaddr1", "Edtaddr2", "Edtaddr3", "edtjob", "edtidno", "edtkin",
                                  "edtcomment", "edtphone", "edtcell", "edtspouse"};
// Numeric edits: Backspace, "+", ",", "-", "." and digits.
const char* const kNumericEdits[] = {"edtsalary", "edtrate", "edtdays", "edtkids", "edttinno"};

// The boxes that hold only Yes or No and share one way of leaving and double-clicking.
// "cmbminwage" and "cmbabsent" stand here too, so code that treats one of them apart must test its
// name before it tests this list, or inside the branch for the list.
const char* const kYesNoBoxes[] = {"cmbminwage", "cmbabsent", "cmblights", "cmbfuel", "cmballow3", "cmballow4",
                                   "cmbdedn1", "cmbdedn2", "cmbdedn3", "cmbdedn4"};
// The buttons that open a sub-record of the employee shown. wireHandlers connects each to openLink
// under its own name, and setButtons shows or hides them together.
const char* const kLinks[] = {"btnpersonal", "btnfinancial", "btnmedical", "btnmonetary", "btnloan", "btnleave"};

// A plain search that compares whole names and tells capitals apart, so "Edtfirst" is found and
// "edtfirst" is not. The lists must spell the names exactly as buildScreen does.
bool in(const char* const* list, size_t n, const QString& name)
{
    for (size_t i = 0; i < n; ++i)
        if (name == QLatin1String(list[i]))
            return true;
    return false;
}
// Takes the length of the list from its type, so a name added to one of the arrays is found
// without a count to be changed anywhere.
template <size_t N_>
bool in(const char* const (&list)[N_], const QString& name)
{
    return in(list, N_, name);
}

// The optional decimals drop trailing zeros: 1234.5 shows as "1,234.5" and 1200 as "1,200". The
// text goes back through takeOnAmount when the amount is read again, so the thousands commas have
// to stay readable there.
QString salaryText(double v) { return formatFloat(v, QStringLiteral("###,###,###,###,##0.##")); }
// Days keep both decimals, so 26 shows as "26.00". A text the operator typed as "26" is therefore
// rewritten when it is accepted, and the entry text has to be kept again after that.
QString daysText(double v) { return formatFloat(v, QStringLiteral("##,##0.00")); }

// Built on the first call and then shared, so the reference handed out stays good for as long as
// the program runs. The first entry is also the one leaveControl passes as the fallback, so the
// order of the list matters.
const QStringList& sexTexts()
{
    static const QStringList t{QStringLiteral("Male"), QStringLiteral("Female")};
    return t;
}

// The first entry, "Mr", is the fallback passed on leaving the box and also the title that
// clearToDefaults and showEmployee put in when none is stored. The double click steps through the
// titles in this order.
const QStringList& titleTexts()
{
    static const QStringList t{QStringLiteral("Mr"), QStringLiteral("Mrs"), QStringLiteral("Miss"), QStringLiteral("Dr")};
    return t;
}

// Which screens have a control: Complete Staff Details, Basic Masterfile, Farm Master, Employee Names.
// A control not listed is on every screen; one a screen lacks is still built, hidden, and never read
// by its save.
enum : unsigned { kC = 1, kB = 2, kF = 4, kG = 8 };
// One row of the table below: the object name of a control and the screens that have it, as a sum
// of the bits above. A name that is missing from the table counts as present everywhere.
struct Presence {
    const char* name;
    unsigned on;
};
// The one place that decides what each screen shows. A row must carry the object name exactly as
// built, since has and hideAbsent go by it. Captions are found through the same name in labels_
// and need no row of their own; "lblsortcode" has one because it stands alone, without an edit.
const Presence kPresence[] = {
    {"cmbtitle", kC},     {"edtmidname", kC},   {"edtinits", kC},      {"edtnickname", kC | kB | kG},
    {"grppersonal", kC},  {"cmbpmethod", kC | kF},
    {"edtbank", kF},      {"edtbname", kF},     {"edtbranch", kF},     {"edtbrname", kF},
    {"lblsortcode", kF},  {"edtacnt", kF},      {"dbgbank", kF},       {"dbgbranch", kF},
    {"edtcat", kG},       {"edtcatname", kG},   {"dbgcat", kG},
    {"edtbaserate", kB},  {"edtbasezim", kB},   {"dblmidno", kB},
    {"edtbaseinzim", kB}, {"edtusdrate", kB},
    {"grpautos", kC | kB | kG},
    {"cmbdedn1", kC},     {"cmbdedn2", kC},     {"cmbdedn3", kC},      {"cmbdedn4", kC},
    {"edtsuperpass", kC | kB | kG},
    {"cmbterm", kC},      {"dtpenddate", kC},
    {"edtenddate", kB | kF | kG},               {"cmbcurrent", kB | kF | kG},
    {"cmbauto", kC | kB},
    {"btnpersonal", kC | kB}, {"btnfinancial", kC | kB | kG}, {"btnmedical", kC | kB},
    {"btnmonetary", kC | kB}, {"btnloan", kC | kB},           {"btnleave", kC | kB},
    {"imgpdf", kC | kB},  {"btnblank", kB | kG},
};

// Turns the variant into the single bit that is tested against the table. Complete leaves the
// switch and takes the return below it, so the function gives a bit for every value.
unsigned variantBit(TakeOnVariant v)
{
    switch (v) {
    case TakeOnVariant::Basic: return kB;
    case TakeOnVariant::Farm: return kF;
    case TakeOnVariant::Names: return kG;
    case TakeOnVariant::Complete: break;
    }
    return kC;
}

// The object name and the window title of one variant. Both point at string literals, so copies of
// this struct need no care about lifetime.
struct VariantNames {
    const char* object;
    const char* caption;
};
// The object name differs for each variant although the class is the same, so the four screens can
// be told apart by it. Complete falls through to the last return, as in variantBit.
VariantNames variantNames(TakeOnVariant v)
{
    switch (v) {
    case TakeOnVariant::Basic: return {"qvmhmaster", "Basic Masterfile and Links"};
    case TakeOnVariant::Farm: return {"qvmfmaster", "Farmers Takeon starting with First Name"};
    case TakeOnVariant::Names: return {"qvmgmaster", "Employee Names"};
    case TakeOnVariant::Complete: break;
    }
    return {"qvmtmaster", "Detailed Employee Takeon"};
}

} // namespace

// ---- construction ----------------------------------------------------------------------------

Tqvmtmaster::Tqvmtmaster(QWidget* parent, TakeOnVariant variant) : QDialog(parent), variant_(variant)
{
    // The order of the calls below matters. The controls must exist before wireHandlers walks the
    // maps that buildScreen fills, and hideAbsent looks controls up by name, so it has to come
    // after both.
    const VariantNames names = variantNames(variant);
    setObjectName(QLatin1String(names.object));
    setWindowTitle(QLatin1String(names.caption));
    buildScreen();
    wireHandlers();
    hideAbsent();

    // The keys object is a child of the dialog and goes with it, so the handlers that capture this
    // do not outlive the screen.
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
    // The key follows its own test instead of the visibility of the Save button: the operator may
    // not be on access level "E", and there must be an employee shown or a new number already
    // accepted. While a take-on still waits for its number the key does nothing.
    keys->on(ScreenKey::Save, [this] {
        if (ctx().accesslevel != QLatin1String("E") && (!shownNumber_.isEmpty() || newEmployee_))
            btnupdateClick();
    });
    // Only the two screens that have the PDF image get the preview and PDF keys. The key makes the
    // PDF at once, whereas a click on the image asks for confirmation first.
    if (variant_ == TakeOnVariant::Complete || variant_ == TakeOnVariant::Basic) {
        keys->on(ScreenKey::Preview, [this] { printSheet(QStringLiteral("P")); });
        keys->on(ScreenKey::Pdf, [this] { printSheet(QStringLiteral("F")); });
    }
}

// Finds the row of the control and tests the bit of this screen. "edtbank" is marked for Farm
// only, so on Basic the test is 4 & 2, which is 0, and the answer is false. "edtname" has no row
// and gives true on all four screens.
bool Tqvmtmaster::has(const QString& name) const
{
    for (const Presence& p : kPresence)
        if (name == QLatin1String(p.name))
            return (p.on & variantBit(variant_)) != 0;
    return true;
}

// Every control this screen lacks hidden, with its label.
void Tqvmtmaster::hideAbsent()
{
    // This only hides and never shows, so it can be run as often as wanted. Routines that set
    // visibility by other rules, such as showEmployee and setButtons, end with it, because they
    // may just have shown a control this screen does not have.
    const unsigned bit = variantBit(variant_);
    for (const Presence& p : kPresence) {
        if (p.on & bit)
            continue;
        const QString name = QLatin1String(p.name);
        // The table also names groups, buttons and images, so the lookup is made for a plain
        // QWidget. Hiding a group hides the controls inside it, which is how the automatic items
        // disappear on Farm.
        if (auto* w = findChild<QWidget*>(name))
            w->hide();
        // Groups and buttons have no entry in labels_, so the lookup gives null for them and the
        // step is skipped.
        if (QLabel* l = labels_.value(name))
            l->hide();
    }
}

// Runs before the base class deletes the child widgets. Deleting a focused widget can still send
// focus events and signals, and by then the maps of this class would be gone.
Tqvmtmaster::~Tqvmtmaster()
{
    // The widgets lose their focus while the dialog goes: none of the handlers runs any more.
    active_ = false;
    // leaveControl and pickerChanged stop on this flag. It is the second guard beside active_,
    // since pickerChanged tests only loading_.
    loading_ = true;
    // Takes this dialog out as event filter and receiver of every child, so nothing reaches the
    // handlers from here on. Connections between the children themselves are left as they are.
    for (QObject* child : findChildren<QObject*>()) {
        child->removeEventFilter(this);
        child->disconnect(this);
    }
}

// Makes an edit with its caption and enters both in the maps under the name of the edit. The maps
// are what the rest of the class works from: e() style access, the loops that wire handlers, the
// background colour and the keeping of entry texts. The display flag makes the edit one that only
// shows a value.
QLineEdit* Tqvmtmaster::addEdit(QWidget* box, const QString& name, const QString& caption, bool display)
{
    QLineEdit* edit = makeEdit(box, name, display ? shownOnly() : EditForm{});
    QLabel* label = makeLabel(box, takeOnCaptionName(name), caption);
    // The cast is unchecked, so the box passed in must have a QFormLayout. The group helper in
    // buildScreen gives one to each box it makes.
    static_cast<QFormLayout*>(box->layout())->addRow(label, edit);
    edit->installEventFilter(this);
    edits_.insert(name, edit);
    labels_.insert(name, label);
    return edit;
}

// Same pattern as addEdit, for a box with a list. A combo made here takes part in leaveControl and
// in the keeping of entry texts; dblpname and dblmidno are made outside it on purpose of their
// different handling and so stay out of combos_.
QComboBox* Tqvmtmaster::addCombo(QWidget* box, const QString& name, const QString& caption, const QStringList& items)
{
    QComboBox* combo = makeCombo(box, name, items, listOnly());
    QLabel* label = makeLabel(box, takeOnCaptionName(name), caption);
    static_cast<QFormLayout*>(box->layout())->addRow(label, combo);
    combo->installEventFilter(this);
    // The focus and the mouse often reach the text part inside the box and not the box itself.
    // Both are watched, and eventFilter turns the inner edit back into its box, so the handlers
    // see one control.
    combo->lineEdit()->installEventFilter(this);
    combos_.insert(name, combo);
    labels_.insert(name, label);
    return combo;
}

// A QDateEdit cannot be empty, so each picker has a text in held_ beside it, and that text is the
// real value: empty for no date. entry reads held_ and never the date shown in the widget.
QDateEdit* Tqvmtmaster::addPicker(QWidget* box, const QString& name, const QString& caption)
{
    QDateEdit* picker = empscr::makePicker(box, name);
    picker->installEventFilter(this);
    QLabel* label = makeLabel(box, takeOnCaptionName(name), caption);
    static_cast<QFormLayout*>(box->layout())->addRow(label, picker);
    labels_.insert(name, label);
    pickers_.insert(name, picker);
    // Starts without a date. Reading the widget instead would give whatever date it happens to
    // show.
    held_.insert(picker, QString());
    return picker;
}

// Adds the button to the layout of the box and enters it in buttons_ under its name. The click is
// connected later in wireHandlers.
QPushButton* Tqvmtmaster::addButton(QWidget* box, const QString& name, const QString& caption)
{
    QPushButton* b = placed(box->layout(), makeButton(box, name, caption));
    buttons_.insert(name, b);
    return b;
}

// The grid is made with the dialog as parent and kept in no map; the caller holds it in a member
// and puts it in a layout.
QTableWidget* Tqvmtmaster::addGrid(const QString& name, const QStringList& heads)
{
    return makeGrid(this, name, heads);
}

// Builds the controls of all four variants in one pass, whichever variant this is. That lets the
// other methods fetch a control by name without asking first whether it exists; what a variant
// lacks is hidden afterwards.
void Tqvmtmaster::buildScreen()
{
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    for (const char* n : {"edtcompany", "edtcompanyname"}) {
        QLineEdit* ed = makeEdit(this, QLatin1String(n), shownOnly());
        // The eleventh character tells the two names apart. "edtcompany" has ten letters, so n[10]
        // is the closing zero and the code box gets no stretch. In "edtcompanyname" it is "n", so
        // the name box takes the spare width.
        top->addWidget(ed, n[10] ? 1 : 0);
        edits_.insert(QLatin1String(n), ed);
    }
    outer->addLayout(top);

    // The list and the fields stand on a page that scrolls on a small display; the buttons stay
    // in view below it. The page is made before its fields, which keep their tab order on it.
    auto* page = new QWidget(this);
    auto* body = new QHBoxLayout(page);
    body->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scrollingPage(page), 1);

    // The employee list and the look-up grids.
    auto* listSide = new QVBoxLayout;
    body->addLayout(listSide, 1);
    const QStringList heads{QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                            QStringLiteral("Surname")};
    // Both lists hold the same employees, and FormActivate shows one of them. The second has the
    // ID number as a fifth column; the first four are the same, so the click handler below serves
    // both.
    dbgmaster = addGrid(QStringLiteral("dbgmaster"), heads);
    dbgidmaster = addGrid(QStringLiteral("dbgidmaster"), heads + QStringList{QStringLiteral("ID Number")});
    for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
        g->setToolTip(kGridHint);
        listSide->addWidget(g, 1);
        // Column 1 is the employee number in either list. The click goes through
        // showEmployeeNumber, so the save question is asked before another employee is shown.
        connect(g, &QTableWidget::cellClicked, this, [this, g](int row, int) {
            if (QTableWidgetItem* it = g->item(row, 1))
                showEmployeeNumber(it->text());
        });
    }
    dbgbank = addGrid(QStringLiteral("dbgbank"), {QStringLiteral("Bank"), QStringLiteral("Name")});
    dbgbranch = addGrid(QStringLiteral("dbgbranch"), {QStringLiteral("Bank"), QStringLiteral("Branch"), QStringLiteral("Name")});
    dbgcat = addGrid(QStringLiteral("dbgcat"), {QStringLiteral("Category"), QStringLiteral("Description")});
    dbgcat->setToolTip(QStringLiteral("Click on Required Department"));
    // These grids start hidden and come up through showLookup or showCategoryGrid. Since they
    // share the column with the employee list, that list is made lower while one of them is open.
    for (QTableWidget* g : {dbgbank, dbgbranch, dbgcat}) {
        g->hide();
        listSide->addWidget(g, 1);
    }
    connect(dbgbank, &QTableWidget::cellClicked, this, [this](int row, int) { bankClicked(row); });
    connect(dbgbranch, &QTableWidget::cellClicked, this, [this](int row, int) { branchClicked(row); });
    connect(dbgcat, &QTableWidget::cellClicked, this, [this](int row, int) { catClicked(row); });
    dbgppt = addGrid(QStringLiteral("dbgppt"), {QStringLiteral("Pay Point"), QStringLiteral("Description")});
    dbgcost = addGrid(QStringLiteral("dbgcost"), {QStringLiteral("Cost"), QStringLiteral("Description")});
    dbggrade = addGrid(QStringLiteral("dbggrade"), {QStringLiteral("Grade"), QStringLiteral("Description")});
    // The three grids for pay point, cost centre and grade share one handler and differ only in
    // the word handed to lookupClicked, which chooses the edits to fill from it.
    for (auto [grid, which] : {std::pair{dbgppt, "ppt"}, std::pair{dbgcost, "cost"}, std::pair{dbggrade, "grade"}}) {
        grid->hide();
        // With the filter in place eventFilter hides the grid again when it loses the focus. The
        // bank, branch and category grids have no filter and are hidden by their click handlers
        // and by hideLookups.
        grid->installEventFilter(this);
        listSide->addWidget(grid, 1);
        const QString w = QLatin1String(which);
        connect(grid, &QTableWidget::cellClicked, this, [this, w](int row, int) { lookupClicked(w, row); });
    }
    DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* navLayout = new QHBoxLayout(DBNav1);
    navLayout->setContentsMargins(0, 0, 0, 0);
    for (const char* which : {"First", "Prior", "Next", "Last", "Insert"}) {
        auto* b = placed(navLayout, makeNamed<QToolButton>(DBNav1, QStringLiteral("DBNav1") + QLatin1String(which)));
        b->setText(QLatin1String(which));
        // A copy of the word is captured, because the loop variable is gone by the time the button
        // is clicked.
        const QString w = QLatin1String(which);
        connect(b, &QToolButton::clicked, this, [this, w] { navigatorClick(w); });
    }
    listSide->addWidget(DBNav1);

    // Makes a titled group with a form layout and puts it in a column. The layout made here is the
    // one that addEdit, addCombo and addPicker cast to, so a group made in another way could not
    // be handed to them.
    auto group = [this](QBoxLayout* col, const QString& title, QAnyStringView name = {}) {
        auto* g = makeNamed<QGroupBox>(this, name, title);
        new QFormLayout(g);
        col->addWidget(g);
        return g;
    };

    // Choosing an employee, names and identity.
    auto* colA = new QVBoxLayout;
    body->addLayout(colA, 1);
    QGroupBox* who = group(colA, QStringLiteral("Employee"));
    addEdit(who, QStringLiteral("edtempno"), QStringLiteral("Employee Number"))
        ->setToolTip(QStringLiteral("Type in the Employee Number"));
    // The name look-up is not entered in combos_. It picks an employee and holds no data of one,
    // so it must not be treated as a field that was left with a change.
    dblpname = makeCombo(who, "dblpname", {},
                         {.visibleItems = 40, .hint = QStringLiteral("Click on Drop Down Arrow to see list of Employees")});
    dblpname->installEventFilter(this);
    QLabel* lblname = makeLabel(who, "lblname", QStringLiteral("Name"));
    labels_.insert(QStringLiteral("dblpname"), lblname);
    static_cast<QFormLayout*>(who->layout())->addRow(lblname, dblpname);
    // activated comes only from a choice of the operator, not from code that fills the box. The
    // number travels as item data because surnames may occur more than once and cannot identify
    // the employee.
    connect(dblpname, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0)
            showEmployeeNumber(dblpname->itemData(i).toString());
    });
    addCombo(who, QStringLiteral("cmbsort"), QStringLiteral("Sort Option"), {});
    addEdit(who, QStringLiteral("edtnumber"), QStringLiteral("New Number"));
    // Employee numbers are handled in a five-character form: edtempnoExit and entry justify to 5
    // as well, so a longer text must not be possible here.
    e("edtnumber")->setMaxLength(5);

    QGroupBox* names = group(colA, QStringLiteral("Names"));
    addCombo(names, QStringLiteral("cmbtitle"), QStringLiteral("Title"), titleTexts());
    addEdit(names, QStringLiteral("Edtfirst"), QStringLiteral("First Name"))
        ->setToolTip(QStringLiteral("First Name(s). 30 Characters here but some reports only show 20"));
    addEdit(names, QStringLiteral("edtmidname"), QStringLiteral("Middle Name"));
    addEdit(names, QStringLiteral("edtname"), QStringLiteral("Surname"))->setToolTip(QStringLiteral("Surname - Max 35 Characters"));
    addEdit(names, QStringLiteral("edtinits"), QStringLiteral("Initials"));
    addEdit(names, QStringLiteral("edtnickname"), QStringLiteral("Nick Name"))
        ->setToolTip(QStringLiteral("Generally used by Farmers - max 20 characters"));
    e("Edtfirst")->setMaxLength(30);
    e("edtname")->setMaxLength(35);
    e("edtmidname")->setMaxLength(20);
    e("edtnickname")->setMaxLength(20);
    e("edtinits")->setMaxLength(3);

    QGroupBox* ident = group(colA, QStringLiteral("Identity"));
    addEdit(ident, QStringLiteral("edtjob"), QStringLiteral("Job Title"))
        ->setToolTip(QStringLiteral("Short Name for Position of Employee within Company"));
    e("edtjob")->setMaxLength(30);
    addEdit(ident, QStringLiteral("edtidno"), QStringLiteral("ID Number"));
    addEdit(ident, QStringLiteral("edttinno"), QStringLiteral("TIN Number"))->setToolTip(QStringLiteral("TaRMS TIN No"));
    e("edttinno")->setMaxLength(12);
    addCombo(ident, QStringLiteral("cmbsex"), QStringLiteral("Sex"), {QStringLiteral("Male"), QStringLiteral("Female")});
    dblmidno = makeCombo(ident, "dblmidno", {});
    QLabel* lblmidno = makeLabel(ident, "lblmidno", QStringLiteral("ID Table"));
    labels_.insert(QStringLiteral("dblmidno"), lblmidno);
    static_cast<QFormLayout*>(ident->layout())->addRow(lblmidno, dblmidno);
    // The look-up by ID number works like the one by name: the text shown is the ID and the item
    // data is the employee number, filled by fillLists.
    connect(dblmidno, &QComboBox::activated, this, [this](int i) {
        if (!loading_ && i >= 0)
            showEmployeeNumber(dblmidno->itemData(i).toString());
    });

    // Allocation and pay.
    auto* colB = new QVBoxLayout;
    body->addLayout(colB, 1);
    QGroupBox* alloc = group(colB, QStringLiteral("Allocation"));
    addEdit(alloc, QStringLiteral("edtppt"), QStringLiteral("Pay Point"));
    addEdit(alloc, QStringLiteral("edtpdesc"), QString());
    addEdit(alloc, QStringLiteral("edtcost"), QStringLiteral("Cost Centre"));
    addEdit(alloc, QStringLiteral("edtcdesc"), QString());
    addEdit(alloc, QStringLiteral("edtgrade"), QStringLiteral("Grade"));
    addEdit(alloc, QStringLiteral("edtgdesc"), QString());
    addEdit(alloc, QStringLiteral("edtcat"), QStringLiteral("Category"));
    addEdit(alloc, QStringLiteral("edtcatname"), QString());
    // The descriptions follow from the codes beside them and cannot be typed. They still answer a
    // mouse press, which opens the same look-up grid as a press in the code edit.
    for (const char* n : {"edtpdesc", "edtcdesc", "edtgdesc", "edtcatname"})
        e(n)->setReadOnly(true);

    QGroupBox* pay = group(colB, QStringLiteral("Pay"));
    addEdit(pay, QStringLiteral("edtsalary"), QStringLiteral("Basic Salary"));
    addEdit(pay, QStringLiteral("edtrate"), QStringLiteral("Daily Rate"));
    addEdit(pay, QStringLiteral("edtdays"), QStringLiteral("Days Per Month"));
    addCombo(pay, QStringLiteral("cmbminwage"), QStringLiteral("Use Minimum Wage"), {kNo, kYes});
    addEdit(pay, QStringLiteral("edtsuperpass"), QStringLiteral("Supervisor Password"));
    e("edtsuperpass")->setEchoMode(QLineEdit::Password);
    addCombo(pay, QStringLiteral("cmbabsent"), QStringLiteral("Absent"), {kNo, kYes});
    addCombo(pay, QStringLiteral("cmbpmethod"), QStringLiteral("Pay Method"), {});
    addEdit(pay, QStringLiteral("edtbank"), QStringLiteral("Bank"));
    addEdit(pay, QStringLiteral("edtbname"), QString());
    addEdit(pay, QStringLiteral("edtbranch"), QStringLiteral("Branch"));
    addEdit(pay, QStringLiteral("edtbrname"), QString());
    // Bank and branch are chosen in their grids only. What is saved are the numbers in bank_ and
    // branch_, which showBank sets together with these texts, so typing here would part the two.
    for (const char* n : {"edtbank", "edtbname", "edtbranch", "edtbrname"})
        e(n)->setReadOnly(true);
    lblsortcode = makeLabel(pay, "lblsortcode", {});
    // A single widget in the row spans caption and field. The label therefore has no entry in
    // labels_, and showAccountFields shows and hides it directly.
    static_cast<QFormLayout*>(pay->layout())->addRow(lblsortcode);
    addEdit(pay, QStringLiteral("edtacnt"), QStringLiteral("Account Number"));
    addEdit(pay, QStringLiteral("edtbaserate"), QStringLiteral("US$ Base Rate"))
        ->setToolTip(QStringLiteral("Used to Indicate Zim$ equivalent"));
    addEdit(pay, QStringLiteral("edtbasezim"), QStringLiteral("Z$ Equivalent"), true);
    // The stored Zimbabwe $ salary and the employee's US$ rate, shown for reference: the save writes
    // the Zimbabwe $ figure from the base rate and leaves the US$ rate to the pay screens.
    addEdit(pay, QStringLiteral("edtbaseinzim"), QStringLiteral("Zimbabwe $ Salary"), true);
    addEdit(pay, QStringLiteral("edtusdrate"), QStringLiteral("US$ Rate "), true);

    QGroupBox* autos = group(colB, QStringLiteral("Automatic Items"), "grpautos");
    addCombo(autos, QStringLiteral("cmblights"), QStringLiteral("Lights Allowance"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmbfuel"), QStringLiteral("Fuel Allowance"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmballow3"), QStringLiteral("Allowance 3"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmballow4"), QStringLiteral("Allowance 4"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmbdedn1"), QStringLiteral("Auto Dedn 1"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmbdedn2"), QStringLiteral("Auto Dedn 2"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmbdedn3"), QStringLiteral("Auto Dedn 3"), {kNo, kYes});
    addCombo(autos, QStringLiteral("cmbdedn4"), QStringLiteral("Auto Dedn  4"), {kNo, kYes});

    // Personal details and dates.
    auto* colC = new QVBoxLayout;
    body->addLayout(colC, 1);
    // This group and the one for automatic items carry an object name because the presence table
    // hides them as a whole on the screens without them.
    QGroupBox* pers = group(colC, QStringLiteral("Personal"), "grppersonal");
    addEdit(pers, QStringLiteral("Edtaddr1"), QStringLiteral("Address 1"));
    addEdit(pers, QStringLiteral("Edtaddr2"), QStringLiteral("Address 2"));
    addEdit(pers, QStringLiteral("Edtaddr3"), QStringLiteral("Address 3"));
    addEdit(pers, QStringLiteral("edtkin"), QStringLiteral("Next of Kin"));
    addEdit(pers, QStringLiteral("edtcomment"), QStringLiteral("Comment"));
    addEdit(pers, QStringLiteral("edtphone"), QStringLiteral("Phone"));
    addEdit(pers, QStringLiteral("edtcell"), QStringLiteral("Cell"));
    addCombo(pers, QStringLiteral("cmbmstat"), QStringLiteral("Marital Status"), maritalTexts());
    addEdit(pers, QStringLiteral("edtspouse"), QStringLiteral("Spouse's Name"));
    addEdit(pers, QStringLiteral("edtkids"), QStringLiteral("Number of Kids"));
    for (const char* n : {"Edtaddr1", "Edtaddr2", "edtkin", "edtspouse", "edtcomment"})
        e(n)->setMaxLength(30);
    e("Edtaddr3")->setMaxLength(20);
    e("edtphone")->setMaxLength(12);
    e("edtcell")->setMaxLength(12);

    QGroupBox* dates = group(colC, QStringLiteral("Dates"));
    addPicker(dates, QStringLiteral("dtpbirth"), QStringLiteral("Date of Birth"));
    addEdit(dates, QStringLiteral("Edtage"), QStringLiteral("Age"), true);
    addPicker(dates, QStringLiteral("dtpstart"), QStringLiteral("Date Joined"));
    addEdit(dates, QStringLiteral("edtworked"), QStringLiteral("Years Worked"), true);
    addCombo(dates, QStringLiteral("cmbterm"), QStringLiteral("End Date Known"), {kNo, kYes});
    addPicker(dates, QStringLiteral("dtpenddate"), QStringLiteral("Last Work Day"));
    addEdit(dates, QStringLiteral("edtenddate"), QStringLiteral("Last Worked"), true);
    // The last two boxes list Yes before No, the reverse of the other Yes/No boxes, and Yes is
    // also the fallback that leaveControl passes for them.
    addCombo(dates, QStringLiteral("cmbcurrent"), QStringLiteral("Current Staff only"), {kYes, kNo});
    addCombo(dates, QStringLiteral("cmbauto"), QStringLiteral("Automatic Call Up"), {kYes, kNo});
    lblanytrans = makeLabel(this, "lblanytrans", QStringLiteral("There are no Transactions for this Employee"));
    colC->addWidget(lblanytrans);
    colC->addStretch(1);

    // Actions and links.
    auto* actions = new QWidget(this);
    actions->setLayout(new QHBoxLayout);
    outer->addWidget(actions);
    addButton(actions, QStringLiteral("btntakeon"), QStringLiteral("&Take On New Employee"));
    // Built hidden and connected to the same handler as the take-on button.
    addButton(actions, QStringLiteral("btncreate"), QStringLiteral("Create New Record"))->hide();
    addButton(actions, QStringLiteral("btnnext"), QStringLiteral("&Next Employee (F3)"));
    addButton(actions, QStringLiteral("btnprior"), QStringLiteral("P&revious Employee (F4)"));
    addButton(actions, QStringLiteral("btnupdate"), QStringLiteral("Save (F9)"));
    addButton(actions, QStringLiteral("btndelete"), QStringLiteral("Press F6 to Delete Record"));
    addButton(actions, QStringLiteral("btnpreview"), QStringLiteral("Pre&view (F5)"));
    addButton(actions, QStringLiteral("btnedit"), kEnableEditing)->setStyleSheet(QStringLiteral("color: red"));
    addButton(actions, QStringLiteral("btnblank"), QStringLiteral("Print Blank Form (F8)"));
    addButton(actions, QStringLiteral("btnexit"),
              variant_ == TakeOnVariant::Complete ? QStringLiteral("E&xit Screen (Esc)")
              : variant_ == TakeOnVariant::Farm   ? QStringLiteral("E&xit Program")
                                                  : QStringLiteral("E&xit Program (Esc)"));
    // Takes the member pointer by reference and fills it, so one line per image both makes the
    // button and sets the member that wireHandlers and setButtons use afterwards.
    auto image = [&](QToolButton*& img, const char* name, const QString& hint) {
        img = makeImage(actions, name, hint, {.hintIsText = false});
        actions->layout()->addWidget(img);
    };
    image(imgupdate, "imgupdate", QStringLiteral("Update Record (F9)"));
    image(imgdelete, "imgdelete", QStringLiteral("Delete Record (F6)"));
    image(imgexit, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    image(imgpreview, "imgpreview", QStringLiteral("Preview (F5)"));
    image(editpencil, "editpencil", QStringLiteral("Preview (F5)"));
    image(imgpdf, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"));

    auto* links = new QWidget(this);
    links->setLayout(new QHBoxLayout);
    outer->addWidget(links);
    addButton(links, QStringLiteral("btnpersonal"), QStringLiteral("&Personal Details"));
    addButton(links, QStringLiteral("btnfinancial"), QStringLiteral("&Financial Details"));
    addButton(links, QStringLiteral("btnmedical"), QStringLiteral("Medical &Aid "));
    addButton(links, QStringLiteral("btnmonetary"), QStringLiteral("&Monetary Details"));
    addButton(links, QStringLiteral("btnloan"), QStringLiteral("&Loans"));
    addButton(links, QStringLiteral("btnleave"), QStringLiteral("Lea&ve Capture"));
}

// Connects the controls once, after they have all been built. Buttons and images for the same
// action go to the same method, so the checks in that method hold for both ways of starting it.
void Tqvmtmaster::wireHandlers()
{
    connect(btn("btnupdate"), &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnupdateClick(); });
    connect(btn("btndelete"), &QPushButton::clicked, this, [this] { btndeleteClick(); });
    connect(imgdelete, &QToolButton::clicked, this, [this] { btndeleteClick(); });
    connect(btn("btnexit"), &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { btnexitClick(); });
    connect(btn("btntakeon"), &QPushButton::clicked, this, [this] { btntakeonClick(); });
    connect(btn("btncreate"), &QPushButton::clicked, this, [this] { btntakeonClick(); });
    connect(btn("btnnext"), &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btn("btnprior"), &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btn("btnedit"), &QPushButton::clicked, this, [this] { btneditClick(); });
    connect(btn("btnblank"), &QPushButton::clicked, this, [this] { btnblankClick(); });
    connect(btn("btnpreview"), &QPushButton::clicked, this, [this] { printSheet(QStringLiteral("P")); });
    connect(imgpreview, &QToolButton::clicked, this, [this] { printSheet(QStringLiteral("P")); });
    connect(editpencil, &QToolButton::clicked, this, [this] { printSheet(QStringLiteral("P")); });
    // The image asks before it makes the file. The function key for the PDF goes straight to
    // printSheet.
    connect(imgpdf, &QToolButton::clicked, this, [this] {
        if (dialogs().confirm(kPdfQuestion))
            printSheet(QStringLiteral("F"));
    });
    for (const char* l : kLinks) {
        const QString name = QLatin1String(l);
        connect(btn(l), &QPushButton::clicked, this, [this, name] { openLink(name); });
    }

    // One loop wires all the edits, so a field added with addEdit is covered without a line here.
    // What happens on leaving is then decided by name in leaveControl.
    for (auto it = edits_.begin(); it != edits_.end(); ++it) {
        QLineEdit* ed = it.value();
        // An edit that is read only and cannot take the focus has nothing to leave or to type in.
        // The descriptions that are merely read only are still wired.
        if (ed->isReadOnly() && ed->focusPolicy() == Qt::NoFocus)
            continue;
        // Return raises this signal without the focus going anywhere, so the value is also taken
        // then. On an ordinary exit both this signal and the FocusOut event call leaveControl;
        // after an accepted change the entry text has been kept anew, so the second call finds no
        // difference.
        connect(ed, &QLineEdit::editingFinished, this, [this, ed] { leaveControl(ed); });
        connect(ed, &QLineEdit::textEdited, this, [this, ed] {
            // A text that is not empty and differs from the text on entry is a change.
            const QString name = ed->objectName();
            // The employee number, the new number, the supervisor password and the ID number have
            // exits of their own that decide what the text means, so typing in them must not bring
            // up the save question by itself.
            if (loading_ || name == QLatin1String("edtempno") || name == QLatin1String("edtnumber")
                || name == QLatin1String("edtinits") || name == QLatin1String("edtsuperpass")
                || name == QLatin1String("edtidno"))
                return;
            // Marks the change at the first key, before the edit is left. Without this a function
            // key pressed while the cursor is still in the edit would go past asktosave with the
            // typed text unnoticed.
            if (!ed->text().isEmpty() && ed->text() != entryTextOf(ed))
                ctx().changed = Y;
        });
    }
    for (auto it = combos_.begin(); it != combos_.end(); ++it) {
        QComboBox* box = it.value();
        // A choice from the list counts as leaving the box at once, so dependent fields follow
        // without waiting for the focus. Text typed into the box is caught by the signal of the
        // inner edit on the next line.
        connect(box, &QComboBox::textActivated, this, [this, box] { leaveControl(box); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { leaveControl(box); });
    }
    for (auto it = pickers_.begin(); it != pickers_.end(); ++it) {
        QDateEdit* p = it.value();
        // This signal also comes when code sets the date. showPicker therefore raises loading_
        // around its change, and pickerChanged returns while that is set.
        connect(p, &QDateEdit::dateChanged, this, [this, p] { pickerChanged(p); });
    }
}

// ---- events ----------------------------------------------------------------------------------

bool Tqvmtmaster::eventFilter(QObject* watched, QEvent* ev)
{
    // From here on w is the control the handlers know by name. For an edit inside a combo that is
    // the combo, so the name comparisons below and the kept entry texts work on the box.
    QObject* w = watched;
    if (auto* le = qobject_cast<QLineEdit*>(watched))
        if (auto* box = qobject_cast<QComboBox*>(le->parent()))
            w = box;

    switch (ev->type()) {
    case QEvent::FocusIn:
        // While a screen is being filled or set up the focus may move by code. Keeping an entry
        // text then would record a half-filled value.
        if (!loading_ && active_)
            enterControl(w);
        break;
    case QEvent::FocusOut:
        // Pickers are left out because pickerChanged has already dealt with each change of date.
        // Tables hold no text of their own to check.
        if (!loading_ && active_ && qobject_cast<QDateEdit*>(w) == nullptr && !qobject_cast<QTableWidget*>(w))
            leaveControl(w);
        if (qobject_cast<QTableWidget*>(w) && w != dbgmaster && w != dbgidmaster) {
            // Leaving a look-up grid hides it again.
            static_cast<QWidget*>(w)->hide();
        }
        break;
    // The double click is used up here, so the text part of the box does not also select a word.
    // It moves the box to its next value through doubleClick.
    case QEvent::MouseButtonDblClick:
        if (auto* box = qobject_cast<QComboBox*>(w)) {
            doubleClick(box);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // A press in the number box means another employee is wanted. The fields are emptied only
        // when asktosave lets the move go on; after a refused save the number and the edits stay.
        if (w == e("edtempno") && active_) {
            if (asktosave()) {
                e("edtempno")->clear();
                clearToDefaults();
            }
        } else if (w == e("edtppt") || w == e("edtpdesc")) {
            // The grid is opened on the press as well as on entry, so it comes back when the edit
            // already has the focus and the grid was closed by a choice.
            showLookup(QStringLiteral("ppt"));
        } else if (w == e("edtcost") || w == e("edtcdesc")) {
            showLookup(QStringLiteral("cost"));
        } else if (w == e("edtgrade") || w == e("edtgdesc")) {
            showLookup(QStringLiteral("grade"));
        } else if ((w == e("edtbank") || w == e("edtbname")) && has(QStringLiteral("edtbank"))) {
            showLookup(QStringLiteral("bank"));
        } else if ((w == e("edtbranch") || w == e("edtbrname")) && has(QStringLiteral("edtbranch"))) {
            showLookup(QStringLiteral("branch"));
        } else if ((w == e("edtcat") || w == e("edtcatname")) && has(QStringLiteral("edtcat"))) {
            showCategoryGrid();
        }
        break;
    case QEvent::KeyPress:
        // Returning true stops the key here. The dialog then does not get it either, so a function
        // key handled in filterKey does not run a second time in keyPressEvent.
        if (filterKey(w, static_cast<QKeyEvent*>(ev)))
            return true;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, ev);
}

// The key filters of the edits; true when the key is dropped.
bool Tqvmtmaster::filterKey(QObject* w, QKeyEvent* k)
{
    // The keypad flag is taken out, so that a key from the keypad counts as pressed without a
    // modifier.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (k->key()) {
        case Qt::Key_F3: btnnextClick(); return true;
        case Qt::Key_F4: btnpriorClick(); return true;
        // For access level "E" the key is still used up, with nothing done.
        case Qt::Key_F6:
            if (ctx().accesslevel != QLatin1String("E"))
                btndeleteClick();
            return true;
        default: break;
        }
    }
    auto* ed = qobject_cast<QLineEdit*>(w);
    if (!ed)
        return false;
    const QString name = ed->objectName();
    // Amount fields have a filter of their own, which takes over the whole decision, including the
    // report. "edtkids" and "edttinno" are in that list too, though they hold no amounts.
    if (in(kNumericEdits, name))
        return refuseNumberKey(k, NumericSet::Amount);
    const QString t = k->text();
    // Keys without a printable character, such as Backspace, the arrows, Tab and the Ctrl
    // combinations, must pass, or the edit could not be corrected or left.
    if (t.isEmpty() || !t.at(0).isPrint())
        return false;
    const QChar ch = t.at(0);
    auto isAsciiLetter = [](QChar c) { return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); };
    // An edit in neither list, such as "edtacnt", takes every character. A comma shows the
    // difference between the lists: it passes in "Edtfirst" and is refused in "Edtaddr1".
    bool allowed = true;
    QString refusal;
    if (in(kNameEdits, name)) {
        allowed = isAsciiLetter(ch) || ch.isDigit() || QStringLiteral(" ',-.").contains(ch);
        refusal = kAlphaNumeric;
    } else if (in(kTextEdits, name)) {
        allowed = isAsciiLetter(ch) || ch.isDigit() || QStringLiteral(" '-.").contains(ch);
        refusal = kAlphaNumeric;
    }
    if (allowed)
        return false;
    QApplication::beep();
    dialogs().message(refusal);
    return true;
}

// Catches the same function keys when the focus is on a control without the event filter, such as
// a button or the employee list. Keys pressed in the filtered controls are used up before they get
// here.
void Tqvmtmaster::keyPressEvent(QKeyEvent* ev)
{
    if (ev->modifiers() == Qt::NoModifier) {
        switch (ev->key()) {
        case Qt::Key_F3: btnnextClick(); return;
        case Qt::Key_F4: btnpriorClick(); return;
        case Qt::Key_F6:
            if (ctx().accesslevel != QLatin1String("E"))
                btndeleteClick();
            return;
        default: break;
        }
    }
    QDialog::keyPressEvent(ev);
}

void Tqvmtmaster::showEvent(QShowEvent* ev)
{
    // The set-up waits for the first showing, since it reads the company context and maximises the
    // window. FormActivate sets active_ near its end, so a later showing does not run it again and
    // the edits stay.
    QDialog::showEvent(ev);
    if (!active_)
        FormActivate();
}

// ---- activation ------------------------------------------------------------------------------

void Tqvmtmaster::FormActivate()
{
    Context& c = ctx();
    // Stays set until the fields, lists and filters are ready. The handlers are already connected
    // at this point, and without the flag filling the controls would count as changes made by the
    // operator.
    loading_ = true;
    a003startup();
    a69rdsalgen();
    Tqvdtm& d = dm();
    // The tables must be open before the filters and first records below are worked out.
    // ensureOpen is used throughout, so a table another screen has left open is no problem.
    for (Table* t : {&d.qvmastertbl, &d.qvpmastertbl, &d.qvppttbl, &d.qvdatestbl, &d.qvpersonaltbl})
        t->ensureOpen();
    // The two optional tables are opened under the same switches under which closedown closes
    // them. A change to one condition has to be made in both places.
    if (c.p7flag39 != QLatin1String("I"))
        d.qvidnumbertbl.ensureOpen();
    if (c.p7flag4 == Y)
        d.qvallowtbl.ensureOpen();
    e18filtertotals();
    f100firstrecs();

    c.staffscope = QStringLiteral("C");
    newEmployee_ = false;
    payDataChanged_ = false;
    // Both flags are shared through the context with other screens, so values left by the screen
    // before must not carry over into this one.
    c.changed = N;
    c.regenflag = N;
    cmb("cmbauto")->setCurrentText(kYes);
    e("edtcompany")->setText(c.c2comp);
    e("edtcompanyname")->setText(c.c2name);
    for (QLineEdit* ed : std::as_const(edits_))
        LineEditField(ed).setBackground(c.backcolour);
    // The grids are coloured and given their font through small adapters, which live only for the
    // call. The adapters let the shared routines work without knowing the widget classes.
    for (QTableWidget* g : {dbgmaster, dbgidmaster, dbgppt, dbgcost, dbggrade}) {
        GridWidgetField gf(g);
        n80gridfont(gf);
    }
    showMaximized();

    ComboBoxField pm(cmb("cmbpmethod"));
    // An input of n95loadpmethod, so it has to be set before the call that fills the payment
    // methods.
    c.pmethodall = N;
    n95loadpmethod(pm);
    btn("btntakeon")->setVisible(c.accesslevel != QLatin1String("E"));
    // With no supervisor password set up, salary and rate may be changed freely from the start.
    // Otherwise the first change waits in amountExit until superpassExit accepts the password;
    // from then on it stays unlocked while the screen is up.
    superUnlocked_ = c.c2superpass.trimmed().isEmpty();
    passwordPending_ = false;

    // The company may have its own words for the time worked and for the ID number. When they are
    // empty the captions given in buildScreen stay.
    if (!c.timecaption.isEmpty())
        labels_.value(QStringLiteral("edtdays"))->setText(c.timecaption);
    if (!c.idcaption.isEmpty())
        labels_.value(QStringLiteral("edtidno"))->setText(c.idcaption);
    // Only "H" turns the caption into an hourly rate; with any other value the rate is called a
    // daily one. The caption alone changes here, not the way the rate is worked out.
    labels_.value(QStringLiteral("edtrate"))->setText(c.c2timehd == QLatin1String("H") ? QStringLiteral("Rate/Hr")
                                                                                         : QStringLiteral("Daily Rate"));
    // A switch of the company, on top of the presence table. The nickname shows only when both
    // allow it: the hideAbsent further down takes it away again on a screen that does not have it.
    const bool nick = c.p7flag74 == Y;
    e("edtnickname")->setVisible(nick);
    labels_.value(QStringLiteral("edtnickname"))->setVisible(nick);
    if (variant_ != TakeOnVariant::Complete) {
        // The smaller screens list current staff at first; Farm Master has no supervisor password.
        cmb("cmbcurrent")->setCurrentText(kYes);
        // This overrides the value worked out above. Farm has no box for the password, so a change
        // waiting for one could never be released.
        if (variant_ == TakeOnVariant::Farm)
            superUnlocked_ = true;
        if (variant_ != TakeOnVariant::Basic)
            labels_.value(QStringLiteral("edtsalary"))
                ->setText(c.c2sw == QLatin1String("W") ? QStringLiteral("Basic Wage") : QStringLiteral("Basic Salary"));
        // Only "N" turns the categories off. The three controls are shown here on each of the
        // smaller screens, and hideAbsent then removes them again from all but Employee Names.
        const bool cats = c.p7flag119 != N;
        e("edtcat")->setVisible(cats);
        e("edtcatname")->setVisible(cats);
        labels_.value(QStringLiteral("edtcat"))->setVisible(cats);
        if (variant_ == TakeOnVariant::Farm) {
            d.qvbnktbl.ensureOpen();
            d.qvbranchtbl.ensureOpen();
        }
    }

    // The box for a new number comes up only through btntakeonClick and goes again after a save or
    // a cancelled take-on.
    e("edtnumber")->hide();
    labels_.value(QStringLiteral("edtnumber"))->hide();
    e("edtsuperpass")->hide();
    labels_.value(QStringLiteral("edtsuperpass"))->hide();
    clearToDefaults();

    ComboBoxField sort(cmb("cmbsort"));
    LookupComboField look(dblpname);
    n225startmsort(sort, nullptr, &look);
    // The flag is raised for the one call of g11startmaster and lowered straight after, so later
    // calls of it, as in reactivate, run without it.
    c.screenstart = Y;
    g11startmaster();
    c.screenstart = N;
    // The lists are read in the order and under the filters set by the calls above, so this has to
    // come after them.
    fillLists();
    const bool idGrid = c.q1flag21 == Y;
    // Exactly one of the two employee lists is visible, chosen by the company switch. Both are
    // filled in any case.
    dbgidmaster->setVisible(idGrid);
    dbgmaster->setVisible(!idGrid);
    hideAbsent();
    // From here the focus handlers work. Both flags are changed before the first employee is
    // shown, so that what follows runs in the ordinary state of the screen.
    active_ = true;
    loading_ = false;

    Table& m = d.qvmastertbl.ensureOpen();
    employeeShown_ = true;
    c.anystaff = m.isEmpty() ? N : Y;
    // With the switch on "N", or without employees, the screen opens on the defaults and
    // shownNumber_ stays empty. Save, the links, printing and deleting all test that number and do
    // nothing then.
    if (c.c2showfirst != N && !m.isEmpty()) {
        m.first();
        c.m1number = m.field("m1number").asString();
        e51locatemaster();
        if (c.foundflag == Y)
            showEmployee();
    }
    setButtons();
    // Comes last, since filling the fields and the shared routines may have set the flag. The
    // operator would otherwise be asked to save without having changed anything.
    c.changed = N;
}

// Reads the employee table once and fills both grids and both look-up boxes from it. What appears
// depends on the filter and the order the table has at that moment, so callers set those first.
void Tqvmtmaster::fillLists()
{
    Context& c = ctx();
    Table& m = dm().qvmastertbl.ensureOpen();
    // The former value is put back at the end instead of false, because this is also called while
    // a larger fill is under way, which must stay quiet until its own end.
    const bool was = loading_;
    loading_ = true;
    dbgmaster->setRowCount(0);
    dbgidmaster->setRowCount(0);
    dblpname->clear();
    dblmidno->clear();
    QList<std::pair<QString, QString>> byId;
    for (m.first(); !m.eof(); m.next()) {
        const QString number = m.field("m1number").asString();
        // Rows of another company are passed over, and so is number 99999, which is no employee to
        // be chosen.
        if (m.field("m1comp").asString() != c.c2comp || number.trimmed() == QLatin1String("99999"))
            continue;
        const QStringList cols{m.field("m1ppt").asString(), number, m.field("m1first").asString(),
                               m.field("m1name").asString(), m.field("m1idno").asString()};
        // Each grid takes as many of the five values as it has columns. The one with four columns
        // stops at the surname; the other goes on to the ID number, so the order of cols must
        // match the headings.
        for (QTableWidget* g : {dbgmaster, dbgidmaster}) {
            const int row = g->rowCount();
            g->insertRow(row);
            for (int i = 0; i < g->columnCount(); ++i)
                g->setItem(row, i, new QTableWidgetItem(cols.at(i)));
        }
        dblpname->addItem(cols.at(3), number);
        byId.append({cols.at(4), number});
    }
    // Sorts by the text of the ID and, for equal IDs, by employee number. Employees without an ID
    // come first. The grids and the name look-up keep the order of the table instead.
    std::sort(byId.begin(), byId.end());
    for (const auto& [idno, number] : std::as_const(byId))
        dblmidno->addItem(idno, number);
    // The loop has run the table to its end. It is put back on the employee shown, as other
    // methods read the current row; without an employee shown it stays where the loop left it.
    if (!shownNumber_.isEmpty())
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive);
    loading_ = was;
}

// ---- showing ---------------------------------------------------------------------------------

void Tqvmtmaster::showPicker(QDateEdit* picker, const QString& date)
{
    // Setting the date raises dateChanged. With loading_ set, pickerChanged ignores it, so showing
    // a date is not taken for a change of the operator.
    const bool was = loading_;
    loading_ = true;
    const QDate d = pickerDateOf(date);
    // held_ gets the date in its stored form, or an empty text when the date is empty or cannot be
    // read. The widget shows kBlankDate in that case, and pickerChanged translates that same date
    // back to empty.
    held_[picker] = d.isValid() ? storedDateText(d) : QString();
    picker->setDate(d.isValid() ? d : kBlankDate);
    // The value shown is also the value on entry. pickerChanged compares with it and, when it
    // refuses a date, goes back to it.
    keepEntryText(picker, held_[picker]);
    loading_ = was;
}

// Puts every field into the state of a new employee. It leaves the number boxes, shownNumber_ and
// the change flags alone, so the callers decide whether this is a take-on, an emptied screen or
// the start.
void Tqvmtmaster::clearToDefaults()
{
    Context& c = ctx();
    const bool was = loading_;
    loading_ = true;
    for (const char* n : {"edtname", "edtinits", "Edtfirst", "edtmidname", "edtnickname", "edtjob", "edtidno",
                          "edttinno", "edtsalary", "edtrate", "edtspouse", "edtkids", "Edtaddr1", "Edtaddr2",
                          "Edtaddr3", "edtphone", "edtcell", "edtkin", "edtcomment", "Edtage", "edtworked"})
        e(n)->clear();
    cmb("cmbsex")->setCurrentText(QStringLiteral("Male"));
    cmb("cmbtitle")->setCurrentText(QStringLiteral("Mr"));
    cmb("cmbabsent")->setCurrentText(kNo);
    // The codes of a new employee start from the first pay point, cost centre and grade held in
    // the context, with their descriptions, so a take-on can be saved without choosing them.
    e("edtppt")->setText(c.firstppt);
    e("edtpdesc")->setText(c.firstpptdesc);
    e("edtcost")->setText(c.firstcost);
    e("edtcdesc")->setText(c.firstcostdesc);
    e("edtgrade")->setText(c.firstgrade);
    e("edtgdesc")->setText(c.firstgradedesc);
    cmb("cmbmstat")->setCurrentText(QStringLiteral("Single"));
    // The company's normal time is the starting value unless p7flag85 is "Y", when days start at
    // 0. With a normal time of 26 the edit shows "26.00".
    e("edtdays")->setText(daysText(c.p7flag85 != Y ? c.c2normaltime : 0));
    idAccepted_ = false;
    cmb("cmbterm")->setCurrentText(kNo);
    // n93pmethod turns the method code in the context into its description, so the default code is
    // put there first. The entry text is emptied beforehand because the shared routines look at
    // it.
    c.m1pmethod = c.p7flag83;
    c.entrytext.clear();
    n93pmethod();
    cmb("cmbpmethod")->setCurrentText(c.pmethoddesc);
    // Both dates are emptied so nothing of the employee shown before is left; the pickers then
    // show what the context holds after a16startdob.
    c.d3birth.clear();
    c.d3start.clear();
    a16startdob();
    showPicker(dtp("dtpstart"), c.d3start);
    showPicker(dtp("dtpbirth"), c.d3birth);
    showPicker(dtp("dtpenddate"), QString());
    showTerm(false);
    // The same switch that starts the days at 0 also starts a new employee on the minimum wage.
    // The box and the context are set together, as shared routines read the context.
    const bool minimum = c.p7flag85 == Y;
    cmb("cmbminwage")->setCurrentText(minimum ? kYes : kNo);
    c.m1minwage = minimum ? Y : N;
    for (const char* n : {"cmblights", "cmbfuel", "cmballow3", "cmballow4", "cmbdedn1", "cmbdedn2", "cmbdedn3", "cmbdedn4"})
        cmb(n)->setCurrentText(kNo);
    showAutomatics();
    // Needs the minimum-wage box in its final state, since that decides which of the two amounts
    // can be typed.
    setTypedAmountEdits();
    // The amounts to fall back on belong to the employee shown before and must not be put into a
    // new one after a wrong password. A waiting change is dropped for the same reason.
    acceptedSalary_.clear();
    acceptedRate_.clear();
    passwordPending_ = false;
    e("edtsuperpass")->hide();
    labels_.value(QStringLiteral("edtsuperpass"))->hide();
    // The variants' own fields.
    bank_ = 0;
    branch_ = 0;
    masterman_.clear();
    e("edtacnt")->clear();
    e("edtcat")->clear();
    e("edtcatname")->clear();
    e("edtbaserate")->clear();
    e("edtbasezim")->clear();
    e("edtbaseinzim")->clear();
    e("edtusdrate")->clear();
    // Shows bank 0 and branch 0 and sets the two members as well. The sort code line then says it
    // is not set up, unless such a branch exists.
    showBank(0, 0);
    showEndDate(QString());
    if (variant_ == TakeOnVariant::Names) {
        e("edtsalary")->setText(QStringLiteral("0"));
        e("edtrate")->setText(QStringLiteral("0"));
    }
    // Both calls depend on fields set above: the account fields on the payment method, the base
    // rate on the minimum-wage box.
    showAccountFields();
    showBaseRate();
    // The defaults count as the text on entry, so leaving a field untouched marks nothing. This
    // has to come after the last field has been set.
    for (QLineEdit* ed : std::as_const(edits_))
        keepEntryText(ed);
    for (QComboBox* box : std::as_const(combos_))
        keepEntryText(box);
    hideAbsent();
    loading_ = was;
}

// Lets the shared routines decide which of the four allowance boxes and four deduction boxes are
// in use and how they are captioned. They know controls only through adapters, so each box is
// handed over twice, once for its text and once for its visibility.
void Tqvmtmaster::showAutomatics()
{
    Context& c = ctx();
    // One box per automatic code in use, captioned with it; the rest hidden.
    ComboBoxField a1(cmb("cmblights")), a2(cmb("cmbfuel")), a3(cmb("cmballow3")), a4(cmb("cmballow4"));
    WidgetControl s1(cmb("cmblights")), s2(cmb("cmbfuel")), s3(cmb("cmballow3")), s4(cmb("cmballow4"));
    LabelWidgetField l1(labels_.value(QStringLiteral("cmblights"))), l2(labels_.value(QStringLiteral("cmbfuel"))),
        l3(labels_.value(QStringLiteral("cmballow3"))), l4(labels_.value(QStringLiteral("cmballow4")));
    // The adapters are local and the display struct holds only their addresses. Both have to live
    // in this method until the call has returned.
    RangeDisplay d;
    d.showcombo = {&a1, &s1};
    d.showcombo2 = {&a2, &s2};
    d.showcombo3 = {&a3, &s3};
    d.showcombo4 = {&a4, &s4};
    d.showlabel = &l1;
    d.showlabel2 = &l2;
    d.showlabel3 = &l3;
    d.showlabel4 = &l4;
    n181showautos(d);
    ComboBoxField b1(cmb("cmbdedn1")), b2(cmb("cmbdedn2")), b3(cmb("cmbdedn3")), b4(cmb("cmbdedn4"));
    WidgetControl t1(cmb("cmbdedn1")), t2(cmb("cmbdedn2")), t3(cmb("cmbdedn3")), t4(cmb("cmbdedn4"));
    LabelWidgetField m1(labels_.value(QStringLiteral("cmbdedn1"))), m2(labels_.value(QStringLiteral("cmbdedn2"))),
        m3(labels_.value(QStringLiteral("cmbdedn3"))), m4(labels_.value(QStringLiteral("cmbdedn4")));
    // The deductions have a display struct of their own and go through a different routine. Using
    // the first one again would mix allowance labels with deduction boxes.
    RangeDisplay dd;
    dd.showcombo = {&b1, &t1};
    dd.showcombo2 = {&b2, &t2};
    dd.showcombo3 = {&b3, &t3};
    dd.showcombo4 = {&b4, &t4};
    dd.showlabel = &m1;
    dd.showlabel2 = &m2;
    dd.showlabel3 = &m3;
    dd.showlabel4 = &m4;
    n185showautodedns(dd);
    // Without the switch there are no automatic deductions, and the four boxes go, whatever the
    // routine above has shown. The caption must go with each box, as it is a separate widget in
    // the form.
    if (c.p7flag4 != Y)
        for (const char* n : {"cmbdedn1", "cmbdedn2", "cmbdedn3", "cmbdedn4"}) {
            cmb(n)->hide();
            labels_.value(QLatin1String(n))->hide();
        }
}

// Wages companies type the rate, others the salary; on the minimum wage the typed one is read only.
void Tqvmtmaster::setTypedAmountEdits()
{
    const Context& c = ctx();
    const bool wages = c.c2sw == QLatin1String("W");
    const bool minimum = cmb("cmbminwage")->currentText() == kYes;
    e("edtsalary")->setReadOnly(wages || (minimum && c.c2sw == QLatin1String("S")));
    e("edtrate")->setReadOnly(!wages || (minimum && c.c2sw != QLatin1String("S")));
}

// Shows or hides the picker for the last work day with its caption. The date itself is not
// touched, so a caller who wants it empty has to do that as well.
void Tqvmtmaster::showTerm(bool ended)
{
    dtp("dtpenddate")->setVisible(ended);
    labels_.value(QStringLiteral("dtpenddate"))->setVisible(ended);
}

// Expects the number in the context and the table standing on that employee; the callers locate
// first. It fills the fields, keeps each text as the text on entry, sets the buttons and ends with
// nothing marked as changed.
void Tqvmtmaster::showEmployee()
{
    Context& c = ctx();
    loading_ = true;
    // Loads the master row into the context, from which most fields below are taken. It must run
    // before shownNumber_ and the rest are read from there.
    e52masterfields();
    shownNumber_ = c.m1number;
    employeeShown_ = true;
    newEmployee_ = false;
    payDataChanged_ = false;
    c.regenflag = N;
    LookupComboField look(dblpname);
    n238showname(look);
    Table& m = dm().qvmastertbl.ensureOpen();
    // Puts the table back on the employee after the look-up routine, because some figures further
    // down are read from the row directly.
    m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);

    // The edit button is offered only where edit locking is in use and the employee is not already
    // in edit mode.
    btn("btnedit")->setVisible(c.q1flag64 == Y && c.m1editmode == N);
    e("edtempno")->setText(c.m1number);
    e("Edtfirst")->setText(c.m1first);
    e("edtmidname")->setText(c.m1midname);
    e("edtnickname")->setText(c.m1nickname);
    e("edtppt")->setText(c.m1ppt);
    e("edtcost")->setText(c.m1cost);
    e("edtinits")->setText(c.m1inits);
    e("edtgrade")->setText(c.m1grade);
    e("edtname")->setText(c.m1name);
    e("edtidno")->setText(c.m1idno);
    e("edtjob")->setText(c.m1job);
    e("edttinno")->setText(c.m1tinno);
    // The pay point and ID number as stored are remembered, so that entry can hand them on beside
    // the texts now in the edits and the save can tell old from new.
    shownPpt_ = c.m1ppt;
    shownIdno_ = c.m1idno;
    c.oldidno = c.m1idno;
    c.idvalid = Y;
    // A stored ID counts as accepted, so saving another field does not make the operator enter it
    // again. Only idnoExit can turn this off.
    idAccepted_ = true;
    // Only "F" shows as Female; any other stored value, an empty one included, shows as Male.
    cmb("cmbsex")->setCurrentText(c.m1sex == QLatin1String("F") ? QStringLiteral("Female") : QStringLiteral("Male"));
    cmb("cmbtitle")->setCurrentText(c.m1title.trimmed().isEmpty() ? QStringLiteral("Mr") : c.m1title);
    c.entrytext.clear();
    n93pmethod();
    cmb("cmbpmethod")->setCurrentText(c.pmethoddesc);
    cmb("cmbabsent")->setCurrentText(c.m1absent == Y ? kYes : kNo);
    cmb("cmbminwage")->setCurrentText(c.m1minwage == Y ? kYes : kNo);
    e("edtdays")->setText(daysText(c.m1days));
    {
        LineEditField sal(e("edtsalary")), rate(e("edtrate"));
        // Writes salary and rate into the two edits from the figures in the context. Days, minimum
        // wage and method have been loaded by now.
        d76calcrate(&sal, &rate);
    }
    // Taken from the edits after the calculation, so the amounts to fall back on have the same
    // form as those shown.
    acceptedSalary_ = e("edtsalary")->text();
    acceptedRate_ = e("edtrate")->text();
    passwordPending_ = false;
    e("edtsuperpass")->hide();
    labels_.value(QStringLiteral("edtsuperpass"))->hide();
    // The three look-ups answer through the context. foundflag is shared by them all and must be
    // read before the next look-up overwrites it. An unknown pay point or grade leaves the
    // description empty and the code as stored.
    f123locatecost();
    e("edtcdesc")->setText(c.costdesc);
    e14readppt();
    e("edtpdesc")->setText(c.foundflag == Y ? c.pptdescread : QString());
    f129locategrade();
    e("edtgdesc")->setText(c.foundflag == Y ? c.g1desc : QString());
    e("edtgrade")->setText(c.m1grade);
    showAutomatics();
    // The boxes were set up by showAutomatics just before; here they get the Yes or No of this
    // employee. Only the text adapters are passed this time, as visibility is already settled.
    if (c.p7flag4 == Y) {
        ComboBoxField a1(cmb("cmblights")), a2(cmb("cmbfuel")), a3(cmb("cmballow3")), a4(cmb("cmballow4"));
        RangeDisplay d;
        d.showcombo.box = &a1;
        d.showcombo2.box = &a2;
        d.showcombo3.box = &a3;
        d.showcombo4.box = &a4;
        n183showautoflags(d);
        ComboBoxField b1(cmb("cmbdedn1")), b2(cmb("cmbdedn2")), b3(cmb("cmbdedn3")), b4(cmb("cmbdedn4"));
        RangeDisplay dd;
        dd.showcombo.box = &b1;
        dd.showcombo2.box = &b2;
        dd.showcombo3.box = &b3;
        dd.showcombo4.box = &b4;
        n186showdedns(dd);
    }

    // Dates: an empty date shows blank and stays empty.
    d05readdates();
    showPicker(dtp("dtpbirth"), c.d3birth);
    showPicker(dtp("dtpstart"), c.d3start);
    // An age is shown only when there is a date of birth. Otherwise the edit would carry a figure
    // from an empty date, or the one of the employee shown before.
    e("Edtage")->setText(c.d3birth.trimmed().isEmpty() ? QString() : QString::number(c.empage));
    e("edtworked")->setText(c.d3start.trimmed().isEmpty() ? QString() : QString::number(c.empservice));
    // "End Date Known" is not stored here as a value of its own but follows from whether an end
    // date is present.
    const bool ended = !c.d3end.trimmed().isEmpty();
    cmb("cmbterm")->setCurrentText(ended ? kYes : kNo);
    showPicker(dtp("dtpenddate"), ended ? c.d3end : QString());
    showTerm(ended);

    m10anytrans();
    const bool trans = c.anytran == Y;
    lblanytrans->setVisible(!trans);
    // The delete image is offered only for an employee without transactions. setButtons, called at
    // the end, can hide it further but does not bring it back.
    imgdelete->setVisible(!trans);

    // The personal row.
    Table& p = dm().qvpersonaltbl.ensureOpen();
    // The personal details are in a table of their own and an employee may have no row there. The
    // helper below then gives empty texts, so nothing is read from the row of somebody else.
    const bool found = p.locate(QStringLiteral("p6comp;p6number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    auto txt = [&](const char* f) { return found ? p.field(f).asString() : QString(); };
    // The marital code goes through the context to get its description. A code without one shows
    // as "Single".
    c.p6mstat = txt("p6mstat");
    d106mstat();
    cmb("cmbmstat")->setCurrentText(c.mstatname.isEmpty() ? QStringLiteral("Single") : c.mstatname);
    e("edtspouse")->setText(txt("p6spouse"));
    e("Edtaddr1")->setText(txt("p6addr1"));
    e("Edtaddr2")->setText(txt("p6addr2"));
    e("Edtaddr3")->setText(txt("p6addr3"));
    e("edtcell")->setText(txt("p6cell"));
    e("edtphone")->setText(txt("p6phone"));
    // A missing row leaves the box empty, while a stored 0 shows as "0", so the two can be told
    // apart.
    e("edtkids")->setText(found ? QString::number(p.field("p6kids").asInteger()) : QString());
    e("edtkin")->setText(txt("p6kin"));
    e("edtcomment")->setText(txt("p6comment"));

    // The variants' own fields.
    heldEnd_ = c.d3end.trimmed().isEmpty() ? QString() : c.d3end;
    showEndDate(heldEnd_);
    masterman_ = c.m1masterman;
    e("edtacnt")->setText(c.m1acnt);
    if (variant_ == TakeOnVariant::Farm) {
        showBank(c.m1bank, c.m1branch);
        showAccountFields();
    }
    e("edtcat")->setText(c.m1cat);
    e("edtcatname")->clear();
    if (variant_ == TakeOnVariant::Names && c.p7flag119 != N) {
        // The category is kept aside across the look-up and put back, so the context still holds
        // the employee's own code whatever the look-up leaves there.
        const QString cat = c.m1cat;
        f290locatecat();
        e("edtcatname")->setText(c.foundflag == Y ? c.c11desc : QString());
        c.m1cat = cat;
    }
    // The Zimbabwe $ figures as stored for this employee (the context holds them only under some
    // currency switches).
    const double storedZim = m.field("m1baseinzim").asFloat();
    e("edtbaserate")->setText(formatFloat(c.m1baserate, QStringLiteral("##,###,###,##0")));
    e("edtbasezim")->setText(formatFloat(storedZim, QStringLiteral("##,###,###,##0")));
    e("edtbaseinzim")->setText(salaryText(storedZim));
    e("edtusdrate")->setText(formatFloat(m.field("m1nstrate").asFloat(), QStringLiteral("###,##0.####")));
    showBaseRate();

    setTypedAmountEdits();
    // The look-ups above may have moved the table. It is left on the employee shown, which is
    // where navigation starts from.
    m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive);
    for (QLineEdit* ed : std::as_const(edits_))
        keepEntryText(ed);
    for (QComboBox* box : std::as_const(combos_))
        keepEntryText(box);
    hideAbsent();
    // Set to false outright, not to its former value. A caller that needs the screen quiet
    // afterwards has to raise the flag again.
    loading_ = false;
    setButtons();
    c.changed = N;
}

// The buttons of the two states (an employee shown, a new number being taken on).
void Tqvmtmaster::setButtons()
{
    Context& c = ctx();
    // Shown needs both: the screen in the state for an existing employee and a number. While a
    // take-on waits for its number employeeShown_ is false, and the links, printing and deleting
    // disappear.
    const bool shown = employeeShown_ && !shownNumber_.isEmpty();
    dblpname->setVisible(employeeShown_);
    labels_.value(QStringLiteral("dblpname"))->setVisible(employeeShown_);
    e("edtempno")->setVisible(employeeShown_);
    labels_.value(QStringLiteral("edtempno"))->setVisible(employeeShown_);
    // The links are for current employees only. Only "N" counts as left; any other value still
    // shows them.
    const bool current = c.m1current != N;
    for (const char* l : kLinks)
        btn(l)->setVisible(shown && current);
    // These company switches come after the loop over the links, so they can take single buttons
    // away again that the loop has just shown.
    if (c.p7flag99 == Y)
        btn("btnfinancial")->setVisible(false);
    if (c.c2automedaid == QLatin1String("Z"))
        btn("btnmedical")->setVisible(false);
    imgpdf->setVisible(shown);
    imgpreview->setVisible(shown);
    editpencil->setVisible(shown && editOn_);
    if (!employeeShown_)
        lblanytrans->setVisible(false);
    btn("btndelete")->setVisible(shown && c.accesslevel != QLatin1String("E"));
    // The image is only hidden here. Whether it may be seen depends on the transactions, which
    // showEmployee has looked up.
    if (!shown || c.accesslevel == QLatin1String("E"))
        imgdelete->setVisible(false);
    // Save: in edit mode, or always where edit locking is not in use.
    c.anystaff = employeeShown_ || newEmployee_ ? Y : N;
    // Saving is allowed in edit mode, or always when locking is not in use. Both values are inputs
    // of b352updatebtn, so they are set before it decides about the Save button and image.
    c.editallowed = editOn_ || c.q1flag64 != Y ? Y : N;
    WidgetControl img(imgupdate), b(btn("btnupdate"));
    b352updatebtn(img, b);
    // Neither an employee nor an accepted number means there is nothing to write yet. This
    // overrides what the shared routine has just shown.
    if (!employeeShown_ && !newEmployee_) {
        btn("btnupdate")->hide();
        imgupdate->hide();
    }
    hideAbsent();
}

// ---- choosing an employee --------------------------------------------------------------------

void Tqvmtmaster::showEmployeeNumber(const QString& number)
{
    Context& c = ctx();
    if (number.isEmpty() || !asktosave())
        return;
    // The edit mode belongs to the employee being left and is ended before the number in the
    // context changes to the new one.
    resetEditMode();
    c.m1number = number;
    e51locatemaster();
    if (c.foundflag == Y)
        showEmployee();
}

void Tqvmtmaster::edtempnoExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtempno");
    // The box was emptied by a click and then left without a number, so the number of the employee
    // shown is put back.
    if (ed->text().trimmed().isEmpty()) {
        ed->setText(shownNumber_);
        return;
    }
    // The typed text is brought to the five-character form before it is compared, so a short form
    // of the same number is not taken for another employee.
    const QString typed = a24rspacejustify(ed->text(), 5);
    if (typed == shownNumber_)
        return;
    const QString keep = shownNumber_;
    LineEditField f(ed);
    // The context is set to the employee shown before the shared routine reads the typed number,
    // so that routine starts from a known state and leaves the number it found there.
    c.m1number = keep;
    n13rdempno(&f);
    if (c.foundflag == Y) {
        const QString found = c.m1number;
        // While edit mode is being ended the context holds the employee being left, and only then
        // the one found. The row is located afresh afterwards, because ending edit mode moves the
        // table.
        c.m1number = keep;
        resetEditMode();
        c.m1number = found;
        e51locatemaster();
        if (c.foundflag == Y) {
            showEmployee();
            return;
        }
    }
    // Nothing found: the box is emptied and the context and the table go back to the employee
    // whose details are still on the screen.
    ed->clear();
    c.m1number = keep;
    if (!keep.isEmpty())
        e51locatemaster();
}

bool Tqvmtmaster::navigate(const QString& direction, bool closeAtEnd)
{
    Context& c = ctx();
    // Asked before anything moves. False is returned for a refused save as well as for the end of
    // the list, so a caller cannot tell the two apart.
    if (!asktosave())
        return false;
    resetEditMode();
    Table& m = dm().qvmastertbl.ensureOpen();
    // Other routines may have moved the table since the employee was shown. Starting from the
    // shown one makes next and previous relative to what the operator sees.
    if (!shownNumber_.isEmpty())
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive);
    // "Y" goes forward and "N" back; a11nextmaster reads the direction from the context and
    // answers in foundflag.
    c.navdirection = direction;
    a11nextmaster();
    if (c.foundflag != Y) {
        // At the end of the list the screen closes only when the caller wants that. The automatic
        // call-up after a save passes false, so it stays on the employee saved.
        if (closeAtEnd)
            btnexitClick();
        return false;
    }
    c.m1number = m.field("m1number").asString();
    showEmployee();
    return true;
}

void Tqvmtmaster::btnnextClick() { navigate(Y); }
void Tqvmtmaster::btnpriorClick() { navigate(N); }

void Tqvmtmaster::navigatorClick(const QString& which)
{
    Context& c = ctx();
    if (!asktosave())
        return;
    // btntakeonClick asks the save question itself. It has been answered above by then and the
    // change flag is down, so the operator is not asked twice.
    if (which == QLatin1String("Insert")) {
        btntakeonClick();
        return;
    }
    resetEditMode();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!shownNumber_.isEmpty())
        m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive);
    if (which == QLatin1String("First"))
        m.first();
    else if (which == QLatin1String("Last"))
        m.last();
    else if (which == QLatin1String("Next"))
        m.next();
    else
        m.prior();
    if (m.isEmpty())
        return;
    // Going on from the last employee puts the table past its end, where there is no row to read.
    // It is brought back, so the last employee is simply shown again.
    if (m.eof())
        m.last();
    c.m1number = m.field("m1number").asString();
    showEmployee();
}

// ---- taking on -------------------------------------------------------------------------------

void Tqvmtmaster::btntakeonClick()
{
    Context& c = ctx();
    // Access level "E" may not take on employees. The button is hidden for it, but the navigator's
    // Insert and the other button lead here as well.
    if (c.accesslevel == QLatin1String("E"))
        return;
    if (!asktosave())
        return;
    resetEditMode();
    // Set while the number box is shown and the fields are emptied, so these steps are not taken
    // for entries. It is lowered before the focus is set, because the entry handler has to run
    // then.
    loading_ = true;
    labels_.value(QStringLiteral("edtnumber"))->show();
    e("edtnumber")->show();
    e("edtnumber")->clear();
    dblpname->setCurrentIndex(-1);
    labels_.value(QStringLiteral("dblpname"))->hide();
    // Both flags false is the third state of the screen: waiting for a new number. setButtons
    // reads it, hides Save and the other actions, and entry gives an empty number.
    employeeShown_ = false;
    newEmployee_ = false;
    shownNumber_.clear();
    shownPpt_.clear();
    shownIdno_.clear();
    clearToDefaults();
    setButtons();
    loading_ = false;
    // The number box starts with an empty text on entry, so a number left in it from an earlier
    // take-on is not compared with.
    keepEntryText(e("edtnumber"), QString());
    e("edtnumber")->setFocus();
}

// Leaving the box for a new number has three outcomes: an empty box cancels the take-on, a refused
// number empties the box, and an accepted one opens the fields for the new employee.
void Tqvmtmaster::edtnumberExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtnumber");
    if (ed->text().trimmed().isEmpty()) {
        if (newEmployee_)
            return;
        // The take-on is cancelled: back to the employee read before.
        ed->hide();
        labels_.value(QStringLiteral("edtnumber"))->hide();
        labels_.value(QStringLiteral("dblpname"))->show();
        employeeShown_ = true;
        // The employee comes from the row on which the table still stands, since btntakeonClick
        // has cleared shownNumber_.
        Table& m = dm().qvmastertbl.ensureOpen();
        if (!m.isEmpty()) {
            c.m1number = m.field("m1number").asString();
            e51locatemaster();
            if (c.foundflag == Y)
                showEmployee();
        }
        setButtons();
        (c.q1flag21 == Y ? dbgidmaster : dbgmaster)->setFocus();
        return;
    }
    // Going through the box again with the number already accepted must change nothing. Without
    // this test the defaults below would wipe out what has been typed since.
    if (newEmployee_ && a24rspacejustify(ed->text(), 5) == c.m1number)
        return;
    LineEditField f(ed);
    n10empno(&f);
    // n10empno answers through the context: anyrows "Y" for a number in use, or an empty number
    // for another refusal. Only the first keeps the operator in the box.
    if (c.anyrows == Y || c.m1number.trimmed().isEmpty()) {
        // Refused (in use, archived, 99999): the edit is empty; a number in use keeps the focus.
        newEmployee_ = false;
        ed->clear();
        if (c.anyrows == Y)
            ed->setFocus();
        setButtons();
        return;
    }
    // The number is held aside because the defaults are set through the same context, and is put
    // back afterwards.
    const QString number = c.m1number;
    clearToDefaults();
    c.m1number = number;
    ed->setText(number);
    keepEntryText(ed, number);
    newEmployee_ = true;
    // A new employee always counts as a change of pay data, even when only the defaults are saved.
    // The general change flag is not touched by this.
    payDataChanged_ = true;
    setButtons();
}

// ---- field behaviour -------------------------------------------------------------------------

void Tqvmtmaster::enterControl(QObject* w)
{
    Context& c = ctx();
    const QString name = w->objectName();
    if (auto* ed = qobject_cast<QLineEdit*>(w)) {
        keepEntryText(static_cast<QWidget*>(w), ed->text());
        // The shared handlers read the text on entry from the context, while the screen keeps one
        // for each control. Both are set, since the context has room for only one.
        c.entrytext = ed->text();
        LineEditField f(ed);
        n08enteredit(f);
        if (name == QLatin1String("edtppt") || name == QLatin1String("edtpdesc"))
            showLookup(QStringLiteral("ppt"));
        else if (name == QLatin1String("edtcost") || name == QLatin1String("edtcdesc"))
            showLookup(QStringLiteral("cost"));
        else if (name == QLatin1String("edtgrade") || name == QLatin1String("edtgdesc"))
            showLookup(QStringLiteral("grade"));
        else
            hideLookups();
        if (name == QLatin1String("edtnumber") && !loading_ && !newEmployee_) {
            // Entering the number of a take-on starts from the defaults; once a number is
            // accepted, what the operator typed stays.
            clearToDefaults();
        } else if (name == QLatin1String("edtsalary") && c.c2sw == QLatin1String("W")) {
            // A wages company types the rate, so the focus goes on from the salary at once. Coming
            // into the rate may in turn send it on to the days.
            e("edtrate")->setFocus();
        } else if (name == QLatin1String("edtrate") && !(c.c2sw != QLatin1String("S") && cmb("cmbminwage")->currentText() != kYes)) {
            e("edtdays")->setFocus();
        }
    } else if (auto* box = qobject_cast<QComboBox*>(w)) {
        hideLookups();
        ComboBoxField f(box);
        n09entercmb(f);
        keepEntryText(static_cast<QWidget*>(w), box->currentText());
        // The question comes on entering the look-up, before a name is chosen. The answer need not
        // be looked at: after a refused save the change flag is up again, and the choice itself
        // asks once more.
        if (box == dblpname)
            asktosave();
    } else if (auto* p = qobject_cast<QDateEdit*>(w)) {
        hideLookups();
        // The text comes from held_ and not from the widget, which shows a date even when there is
        // none.
        keepEntryText(static_cast<QWidget*>(w), held_.value(p));
    }
}

// The counterpart of enterControl: it compares the control with its text on entry and sends a
// changed one to the handler for its name. It can run twice for one exit, so each path that
// accepts a value keeps it as the new entry text.
void Tqvmtmaster::leaveControl(QObject* w)
{
    if (loading_ || !active_)
        return;
    Context& c = ctx();
    const QString name = w->objectName();
    const QString before = entryTextOf(static_cast<QWidget*>(w));
    c.entrytext = before;

    if (auto* ed = qobject_cast<QLineEdit*>(w)) {
        LineEditField f(ed);
        // The two number boxes and the password are dealt with before the test for an unchanged
        // text. An empty number box that was empty on entry still has to cancel the take-on or
        // bring the old number back.
        if (name == QLatin1String("edtnumber")) {
            edtnumberExit();
            return;
        }
        if (name == QLatin1String("edtempno")) {
            edtempnoExit();
            return;
        }
        if (name == QLatin1String("edtsuperpass")) {
            superpassExit();
            return;
        }
        // Nothing was changed, so nothing is checked or marked. A stored value that would not pass
        // today's checks therefore does not hold up an operator who only tabs through.
        if (ed->text() == before) {
            n18edtback(f);
            return;
        }
        if (name == QLatin1String("edtidno")) {
            idnoExit();
            return;
        }
        if (name == QLatin1String("edtcat")) {
            catExit();
            return;
        }
        if (name == QLatin1String("edtbaserate")) {
            baserateExit();
            return;
        }
        if (name == QLatin1String("edtacnt")) {
            n21edtbackchg(f);
            markChanged(true);
            keepEntryText(ed, ed->text());
            return;
        }
        // Only Farm checks a typed cost centre at this point. The comparison with the entry text
        // comes after the check, so a code that was put back marks nothing.
        if (name == QLatin1String("edtcost") && variant_ == TakeOnVariant::Farm) {
            // A typed cost centre must be on file: an unknown one puts the one on entry back.
            LineEditField desc(e("edtcdesc"));
            n250exitcost(f, desc);
            if (ed->text() != before)
                markChanged(true);
            keepEntryText(ed, ed->text());
            return;
        }
        if (name == QLatin1String("edtsalary") || name == QLatin1String("edtrate") || name == QLatin1String("edtdays")) {
            amountExit(ed);
            return;
        }
        // Names, job and TIN also appear in the pay data, so a change in them marks that too. The
        // fields in the second list only need the employee to be saved.
        if (in(kPayNameEdits, name)) {
            n15genflag(f);
            markChanged(true);
        } else if (in(kMasterPlainEdits, name)) {
            n21edtbackchg(f);
        } else if (name == QLatin1String("edtppt") || name == QLatin1String("edtcost") || name == QLatin1String("edtgrade")) {
            // A code typed is saved as typed.
            markChanged(true);
        } else {
            n18edtback(f);
        }
        keepEntryText(static_cast<QWidget*>(w), ed->text());
        return;
    }

    auto* box = qobject_cast<QComboBox*>(w);
    if (!box || box == dblpname)
        return;
    ComboBoxField f(box);
    const QString now = box->currentText();
    // Tested before the comparison of the texts, because termChanged compares for itself after it
    // has brought the text to Yes or No.
    if (name == QLatin1String("cmbterm")) {
        termChanged(false, false);
    } else if (now == before) {
        n19backcolour(f);
        return;
    } else if (name == QLatin1String("cmbsex")) {
        // The box can be typed in, so its text is first held against the list. Whether something
        // changed is judged on the result and not on the typed text.
        resetUnlisted(f, sexTexts(), sexTexts().first());
        if (box->currentText() != before)
            markChanged(true);
    } else if (name == QLatin1String("cmbtitle")) {
        resetUnlisted(f, titleTexts(), titleTexts().first());
        if (box->currentText() != before)
            markChanged();
    } else if (name == QLatin1String("cmbmstat")) {
        n31chgmstat(f);
        n22cmbbackchg(f);
    } else if (name == QLatin1String("cmbpmethod")) {
        n86chgpmethod(f);
        markChanged(true);
        // The payment method decides which account fields Farm shows, so they have to follow it at
        // once.
        showAccountFields();
    } else if (name == QLatin1String("cmbcurrent")) {
        resetUnlisted(f, fixedListEntries(FixedList::YesNo), kYes);
        // The choice is kept before the lists are filled again, since showing the employee anew
        // would otherwise meet a box that still looks changed. It is no data of the employee and
        // marks nothing.
        keepEntryText(box, box->currentText());
        if (box->currentText() != before)
            currentChanged();
        return;
    } else if (name == QLatin1String("cmbminwage")) {
        // This box needs its own branch before the one for all Yes/No boxes, because the amounts
        // and the fields that can be typed in depend on it.
        n02chgno(f);
        minwageChanged();
    } else if (name == QLatin1String("cmbabsent")) {
        n02chgno(f);
        if (box->currentText() != before)
            markChanged(true);
    } else if (in(kYesNoBoxes, name)) {
        n02chgno(f);
        if (box->currentText() != before)
            markChanged(true);
    } else if (name == QLatin1String("cmbauto")) {
        resetUnlisted(f, fixedListEntries(FixedList::YesNo), kYes);
    } else if (name == QLatin1String("cmbsort")) {
        LookupComboField look(dblpname);
        // The order of the table has changed, so the lists are read again. The employee shown
        // stays, as fillLists returns to it.
        n232chgorder(f, &look);
        fillLists();
    }
    keepEntryText(static_cast<QWidget*>(w), box->currentText());
}

// A double click moves a box to its next value and then does what leaving it with that value would
// do. The names that need more than a new text each have their branch, as in leaveControl.
void Tqvmtmaster::doubleClick(QComboBox* box)
{
    Context& c = ctx();
    const QString name = box->objectName();
    const QString before = entryTextOf(box);
    c.entrytext = before;
    ComboBoxField f(box);
    if (name == QLatin1String("cmbsex")) {
        stepInList(f, sexTexts());
        markChanged(true);
    } else if (name == QLatin1String("cmbtitle")) {
        stepInList(f, titleTexts());
        markChanged();
    } else if (name == QLatin1String("cmbmstat")) {
        n30dblmstat(f);
        markChanged();
    } else if (name == QLatin1String("cmbpmethod")) {
        n87dblpmethod(f);
        markChanged(true);
        showAccountFields();
    } else if (name == QLatin1String("cmbcurrent")) {
        stepInList(f, fixedListEntries(FixedList::YesNo));
        // Kept before the call, which fills the lists and shows an employee, and the return skips
        // the keeping at the end, as nothing is left to do.
        keepEntryText(box);
        currentChanged();
        return;
    } else if (name == QLatin1String("cmbterm")) {
        termChanged(true, true);
    } else if (name == QLatin1String("cmbauto")) {
        stepInList(f, fixedListEntries(FixedList::YesNo));
    } else if (name == QLatin1String("cmbsort")) {
        LookupComboField look(dblpname);
        n233dblorder(f, &look);
        fillLists();
    } else if (in(kYesNoBoxes, name)) {
        n04dblyes(f);
        if (name == QLatin1String("cmbminwage"))
            minwageChanged();
        else
            markChanged(true);
    }
    // The new value becomes the text on entry, so leaving the box afterwards does not handle the
    // same change again.
    keepEntryText(box);
}

// Two levels of change: the flag in the context brings up the save question, and with payData set
// the save is also told that pay data has changed, through payDataChanged_ and entry. Nothing is
// written here.
void Tqvmtmaster::markChanged(bool payData)
{
    Context& c = ctx();
    c.changed = Y;
    if (payData) {
        payDataChanged_ = true;
        c.regenflag = Y;
    }
}

// The statement must take the company as its only parameter and give the code in the first column
// and the description in the second. The code is shown untrimmed as stored, the description
// trimmed.
void Tqvmtmaster::fillLookup(QTableWidget* grid, const QString& sql)
{
    grid->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
    while (q.next()) {
        const int row = grid->rowCount();
        grid->insertRow(row);
        grid->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
        grid->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
}

void Tqvmtmaster::showLookup(const QString& which)
{
    // Only one look-up grid is open at a time. This call also sets the employee lists back to full
    // height, so it must come before they are lowered below.
    hideLookups();
    // Makes room in the shared column. hideLookups gives the height back, so every way of closing
    // a grid for good has to end there or leave the lists low until the next entry.
    for (QTableWidget* g : {dbgmaster, dbgidmaster})
        g->setMaximumHeight(89);
    if (which == QLatin1String("bank")) {
        fillLookup(dbgbank, QStringLiteral("select B3BANK, B3NAME from QVBNK where B3COMP = ? order by B3BANK"));
        dbgbank->show();
        return;
    }
    // Lists only the branches of the bank now chosen, so the bank comes first. The grid has three
    // columns and is filled here, because fillLookup handles two columns and one parameter.
    if (which == QLatin1String("branch")) {
        dbgbranch->setRowCount(0);
        QSqlQuery q = dm().ibquorin.exec(
            QStringLiteral("select B1BANK, B1BRANCH, B1NAME from QVBRANCH where B1COMP = ? and B1BANK = ? order by B1BRANCH"),
            {ctx().c2comp, bank_});
        while (q.next()) {
            const int row = dbgbranch->rowCount();
            dbgbranch->insertRow(row);
            for (int col = 0; col < 3; ++col)
                dbgbranch->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
        }
        dbgbranch->show();
        return;
    }
    if (which == QLatin1String("ppt")) {
        // The pay point '999' and, below, the cost centre 'zzzzzz' are left out of the choice. The
        // grades have no such row to leave out.
        fillLookup(dbgppt, QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ? and P1PPT <> '999' order by P1PPT"));
        dbgppt->show();
    } else if (which == QLatin1String("cost")) {
        fillLookup(dbgcost, QStringLiteral("select C1COST, C1DESC from QVCOST where C1COMP = ? and C1COST <> 'zzzzzz' order by C1COST"));
        dbgcost->show();
    } else {
        fillLookup(dbggrade, QStringLiteral("select G1GRADE, G1DESC from QVGRADE where G1COMP = ? order by G1GRADE"));
        dbggrade->show();
    }
}

// Hides all six look-up grids and gives the employee lists their full height again. It does no
// harm when none is open, so it is called on entering most fields and after each save attempt.
void Tqvmtmaster::hideLookups()
{
    for (QTableWidget* g : {dbgppt, dbgcost, dbggrade, dbgbank, dbgbranch, dbgcat})
        g->hide();
    for (QTableWidget* g : {dbgmaster, dbgidmaster})
        g->setMaximumHeight(643);
}

void Tqvmtmaster::lookupClicked(const QString& which, int row)
{
    Context& c = ctx();
    // Three choices by the same word: the grid, the code edit and the description edit. Any word
    // other than "ppt" or "cost" means the grade, as in showLookup.
    QTableWidget* grid = which == QLatin1String("ppt") ? dbgppt : which == QLatin1String("cost") ? dbgcost : dbggrade;
    QTableWidgetItem* code = grid->item(row, 0);
    QTableWidgetItem* desc = grid->item(row, 1);
    if (!code)
        return;
    const char* codeEdit = which == QLatin1String("ppt") ? "edtppt" : which == QLatin1String("cost") ? "edtcost" : "edtgrade";
    const char* descEdit = which == QLatin1String("ppt") ? "edtpdesc" : which == QLatin1String("cost") ? "edtcdesc" : "edtgdesc";
    // Read before the new code is kept as entry text, since the comparison below needs the old
    // one. Clicking the code already there then marks nothing.
    const QString before = entryTextOf(e(codeEdit));
    e(codeEdit)->setText(code->text());
    e(descEdit)->setText(desc ? desc->text() : QString());
    // With the code kept as the entry text, leaving the edit later finds no difference and does
    // not treat the choice as typed text.
    keepEntryText(e(codeEdit), code->text());
    if (code->text() != before)
        markChanged(true);
    hideLookups();
    if (which == QLatin1String("grade")) {
        // The minimum wage comes from the grade, so a new grade for an employee on the minimum
        // wage means new amounts. minwageChanged also moves the focus, and the steps below may
        // move it again.
        c.m1grade = boxKey(code->text(), KeyKind::Grade);
        if (cmb("cmbminwage")->currentText() == kYes)
            minwageChanged();
    }
    // Where the focus goes next.
    if (!newEmployee_) {
        if (which == QLatin1String("cost") && c.p7flag89 == N)
            btn("btnupdate")->setFocus();
        else if (which == QLatin1String("grade") && editOn_)
            btn("btnupdate")->setFocus();
    } else if (which == QLatin1String("cost")) {
        e("edtgrade")->setFocus();
    } else if (which == QLatin1String("grade")) {
        if (c.p7flag85 != Y)
            cmb("cmbminwage")->setFocus();
        else
            e("edtdays")->setFocus();
    }
}

// Salary, rate and days left with a changed text: the rate through the shared four-decimal amount
// handler (which reports a bad rate), salary and days refused with "Invalid Amount" when they are
// no amount, else through the shared amount handler and shown in their own masks. A refused
// amount puts the text of entry back and keeps the focus; a good one marks the pay data changed.
void Tqvmtmaster::amountExit(QLineEdit* ed)
{
    Context& c = ctx();
    const QString name = ed->objectName();
    const QString before = entryTextOf(ed);
    c.entrytext = before;
    LineEditField f(ed);
    const bool rate = name == QLatin1String("edtrate");
    bool good = true;
    // The text is tested before the shared handler sees it. The formatter is called only for the
    // message it gives; its results are not used.
    if (rate && !amountTextReadable(ed->text())) {
        // The formatter reports the bad rate; nothing is marked.
        QString shown, valid;
        long double read = 0;
        c01formatamt(ed->text(), shown, read, valid, 4);
        good = false;
    } else if (rate) {
        n41chgamt4(f);
    } else if (amountTextReadable(ed->text())) {
        n40chgamt(f);
    } else {
        dialogs().message(kTakeOnInvalidAmount);
        good = false;
    }
    double value = 0;
    // The last test, on the text as the handlers above have left it. value is needed below for the
    // masks, so only an amount that can be read gets any further.
    if (!good || !takeOnAmount(ed->text(), value)) {
        ed->setText(before);
        ed->setFocus();
        return;
    }
    markChanged(true);
    // Days need no supervisor password. They do change the relation between salary and rate, so
    // the two are worked out again.
    if (name == QLatin1String("edtdays")) {
        ed->setText(daysText(value));
        keepEntryText(ed);
        recalc();
        return;
    }
    // The salary is put into its own mask; the rate keeps the text with up to four decimals that
    // its handler gave it, as the mask with two would cut it.
    if (!rate)
        ed->setText(salaryText(value));
    // Unlocked means no password is needed or it has been given. The amounts after the calculation
    // then become the ones a later refusal would go back to.
    if (superUnlocked_) {
        recalc();
        acceptedSalary_ = e("edtsalary")->text();
        acceptedRate_ = e("edtrate")->text();
        keepEntryText(ed);
        return;
    }
    // The change waits for the supervisor password; until then the amount on entry stands.
    passwordPending_ = true;
    pendingName_ = name;
    pendingText_ = ed->text();
    e("edtsuperpass")->clear();
    e("edtsuperpass")->show();
    labels_.value(QStringLiteral("edtsuperpass"))->show();
    e("edtsuperpass")->setFocus();
}

// Salary and rate worked out from each other with the days.
void Tqvmtmaster::recalc()
{
    Context& c = ctx();
    // All three start at 0, so an empty box does not bring in a figure left in the context by
    // another employee.
    double salary = 0, rate = 0, days = 0;
    takeOnAmount(e("edtsalary")->text(), salary);
    takeOnAmount(e("edtrate")->text(), rate);
    takeOnAmount(e("edtdays")->text(), days);
    c.m1salary = salary;
    c.m1rate = rate;
    c.m1days = days;
    const bool was = loading_;
    // d76calcrate writes into both edits. The flag keeps the handlers quiet while it does so.
    loading_ = true;
    LineEditField sal(e("edtsalary")), rt(e("edtrate"));
    d76calcrate(&sal, &rt);
    loading_ = was;
    // Worked-out amounts are no entries of the operator. Keeping them as entry texts means tabbing
    // through the fields later does not ask for the password.
    keepEntryText(e("edtsalary"), e("edtsalary")->text());
    keepEntryText(e("edtrate"), e("edtrate")->text());
}

void Tqvmtmaster::superpassExit()
{
    Context& c = ctx();
    QLineEdit* pw = e("edtsuperpass");
    // The exit can be reported twice, and hiding the box also takes its focus away. Once the
    // change has been settled, later calls end here.
    if (!pw->isVisible() || !passwordPending_)
        return;
    QLineEdit* amount = pendingName_ == QLatin1String("edtsalary") ? e("edtsalary") : e("edtrate");
    if (passwordMatches(pw->text(), c.c2superpass)) {
        // Unlocks salary and rate for as long as the screen is up, for other employees as well.
        // The next showing of the screen starts afresh in FormActivate.
        superUnlocked_ = true;
        passwordPending_ = false;
        // The waiting amount is put into its edit before recalc reads it, and the accepted amounts
        // are taken only after the calculation. In another order the old figures would be kept.
        amount->setText(pendingText_);
        recalc();
        acceptedSalary_ = e("edtsalary")->text();
        acceptedRate_ = e("edtrate")->text();
        pw->clear();
        pw->hide();
        labels_.value(QStringLiteral("edtsuperpass"))->hide();
        e("edtdays")->setFocus();
        return;
    }
    // Wrong: the amount goes back to what it was; another try keeps the typed amount waiting.
    amount->setText(pendingName_ == QLatin1String("edtsalary") ? acceptedSalary_ : acceptedRate_);
    keepEntryText(amount);
    // With OK the flag and pendingText_ stay, so a right password on the next try still brings in
    // the typed amount. With Cancel the change is dropped and the accepted amount stands.
    if (dialogs().okCancel(kInvalidPassword)) {
        pw->clear();
        pw->setFocus();
        return;
    }
    passwordPending_ = false;
    pw->clear();
    pw->hide();
    labels_.value(QStringLiteral("edtsuperpass"))->hide();
    e("edtdays")->setFocus();
}

// Called when the box has changed and also when the grade changes while it is on "Yes". Switching
// it off leaves the amounts as they are and only opens the edit for typing.
void Tqvmtmaster::minwageChanged()
{
    Context& c = ctx();
    QComboBox* box = cmb("cmbminwage");
    c.m1minwage = box->currentText() == kYes ? Y : N;
    setTypedAmountEdits();
    markChanged(true);
    if (c.m1minwage != Y)
        return;
    double days = 0;
    takeOnAmount(e("edtdays")->text(), days);
    // The calculation reads days and grade from the context, so the values now on the screen are
    // put there first. The stored ones may be older.
    c.m1days = days;
    c.m1grade = boxKey(e("edtgrade")->text(), KeyKind::Grade);
    f129locategrade();
    // The minimum is read only for a grade on file. With an unknown grade salary and rate in the
    // context stay as they were.
    if (c.foundflag == Y)
        d79rdmin();
    const bool was = loading_;
    loading_ = true;
    LineEditField sal(e("edtsalary")), rt(e("edtrate"));
    d76calcrate(&sal, &rt);
    loading_ = was;
    // Amounts from the minimum wage need no supervisor password, so they count as accepted at once
    // and are what a later refusal falls back on.
    acceptedSalary_ = e("edtsalary")->text();
    acceptedRate_ = e("edtrate")->text();
    keepEntryText(e("edtsalary"), acceptedSalary_);
    keepEntryText(e("edtrate"), acceptedRate_);
    // The base rate is hidden while the minimum wage is in use.
    showBaseRate();
    if (variant_ == TakeOnVariant::Farm || variant_ == TakeOnVariant::Names)
        e("edtdays")->setFocus();
    else
        cmb("cmbsex")->setFocus();
}

void Tqvmtmaster::pickerChanged(QDateEdit* picker)
{
    if (loading_)
        return;
    Context& c = ctx();
    // The blank date stands for no date, so choosing it empties the value. The other dates are
    // held in the stored form, as showPicker does.
    const QString text = picker->date() == kBlankDate ? QString() : storedDateText(picker->date());
    const QString before = entryTextOf(picker);
    held_[picker] = text;
    // held_ is already set by now, so a picker turned back to its old date is right without
    // marking a change.
    if (text == before)
        return;
    const QString name = picker->objectName();
    if (variant_ == TakeOnVariant::Farm || variant_ == TakeOnVariant::Names) {
        // Age and years worked are worked out by the save.
        keepEntryText(picker, text);
        markChanged(true);
        return;
    }
    try {
        if (name == QLatin1String("dtpbirth")) {
            int age = 0;
            d20age(text, age);
            e("Edtage")->setText(QString::number(age));
        } else if (name == QLatin1String("dtpstart")) {
            int years = 0;
            // The same routine counts whole years since a date, so it gives the years worked from
            // the joining date and the age from the date of birth.
            d20age(text, years);
            int age = 0;
            d20age(held_.value(dtp("dtpbirth")), age);
            // The years since the 16th birthday are age less 16. At age 30 that is 14, so 14 years
            // worked pass and 15 are refused. The test is left out without a date of birth or
            // below the age of 16.
            if (!held_.value(dtp("dtpbirth")).isEmpty() && age >= 16 && years > age - 16) {
                dialogs().message(kAfter16);
                // Puts the former date back into picker and held_ together, and the years worked
                // are set to match it. The return comes before the date is kept or marked.
                showPicker(picker, before);
                int back = 0;
                d20age(before, back);
                e("edtworked")->setText(before.isEmpty() ? QString() : QString::number(back));
                picker->setFocus();
                return;
            }
            e("edtworked")->setText(QString::number(years));
        } else if (name == QLatin1String("dtpenddate")) {
            // z45checkexemp reads the end date from the context, so it is set first. The employee
            // then counts as current when the result is "N" or "E", and as left otherwise.
            c.d3end = text;
            z45checkexemp();
            c.m1current = c.m1exemp == N || c.m1exemp == QLatin1String("E") ? Y : N;
        }
    } catch (const ConversionError& err) {
        dialogs().message(err.message());
    }
    keepEntryText(picker, text);
    markChanged(true);
}

// Two ways in: a double click turns the answer round, while leaving the box only brings typed text
// to Yes or No. After that both go the same way, and an unchanged answer ends it.
void Tqvmtmaster::termChanged(bool toggle, bool clicked)
{
    Context& c = ctx();
    QComboBox* box = cmb("cmbterm");
    const QString before = entryTextOf(box);
    if (toggle)
        box->setCurrentText(toggledYesNo(box->currentText()));
    else
        box->setCurrentText(keptOrReset({kNo, kYes}, box->currentText(), kNo));
    const QString now = box->currentText();
    // Kept before the focus is moved below, so the exit that this causes finds nothing left to do.
    keepEntryText(box, now);
    if (now == before)
        return;
    markChanged(true);
    if (now == kYes) {
        showTerm(true);
        // A first "Yes" proposes the date held in p7lastendday. showPicker keeps pickerChanged
        // quiet, so the context and the exemption check have to be brought up to date here.
        showPicker(dtp("dtpenddate"), c.p7lastendday);
        c.d3end = held_.value(dtp("dtpenddate"));
        try {
            z45checkexemp();
        } catch (const ConversionError&) {
        }
        dtp("dtpenddate")->setFocus();
    } else {
        // "No" takes the end date out of the context and out of the picker. Hiding the picker
        // alone would leave the date in held_, from which entry reads it.
        c.d3end.clear();
        c.m1exemp = N;
        showPicker(dtp("dtpenddate"), QString());
        showTerm(false);
        if (clicked)
            cmb("cmbmstat")->setFocus();
    }
}

void Tqvmtmaster::idnoExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtidno");
    // The shared ID check works through the context: it is given the text on entry and the stored
    // ID, and idvalid starts as "Y" and is "N" after a refusal.
    c.entrytext = entryTextOf(ed);
    c.oldidno = shownIdno_;
    c.idvalid = Y;
    LineEditField f(ed);
    n53enteridno(f);
    // A refused ID is put back and keeps the focus; an accepted one is a change of pay data.
    idAccepted_ = c.idvalid != N;
    if (idAccepted_)
        markChanged(true);
    keepEntryText(ed);
}

// ---- edit mode -------------------------------------------------------------------------------

void Tqvmtmaster::btneditClick()
{
    Context& c = ctx();
    if (shownNumber_.isEmpty())
        return;
    // b343editmode works on the employee in the context, so number and row are set to the one
    // shown before it is called.
    c.m1number = shownNumber_;
    Table& m = dm().qvmastertbl.ensureOpen();
    m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive);
    QPushButton* b = btn("btnedit");
    if (!editOn_ && c.m1editmode != Y) {
        if (b343editmode(Y)) {
            editOn_ = true;
            // The number put into edit mode is remembered apart from the one shown, because
            // resetEditMode may run when the context already points at somebody else.
            editNumber_ = shownNumber_;
            c.m1editmode = Y;
            c.editmodeon = true;
        }
        b->setText(kDisableEditMode);
        b->setStyleSheet(QStringLiteral("color: green"));
    } else {
        b343editmode(N);
        editOn_ = false;
        editNumber_.clear();
        c.m1editmode = N;
        c.editmodeon = false;
        b->setText(kEnableEditing);
        b->setStyleSheet(QStringLiteral("color: red"));
    }
    editpencil->setVisible(editOn_);
    // The same rule as in setButtons: edit mode on, or locking not in use. It must be set before
    // b347showhide, which shows or hides Save and the navigator by it.
    c.editallowed = editOn_ || c.q1flag64 != Y ? Y : N;
    WidgetControl img(imgupdate), sb(btn("btnupdate")), nav(DBNav1);
    b347showhide(img, sb, &nav);
}

// Ends the edit mode this screen has set, and does nothing otherwise. It runs before each move to
// another employee and on closing, so no employee stays in edit mode after the screen has left.
void Tqvmtmaster::resetEditMode()
{
    Context& c = ctx();
    if (!editOn_)
        return;
    // Lowered first, so the method cannot do the work twice should anything below lead back to it.
    editOn_ = false;
    c.editmodeon = false;
    const QString keep = c.m1number;
    Table& m = dm().qvmastertbl.ensureOpen();
    // This moves the table to the employee in edit mode. The context number is put back at the
    // end, but the table is not, so callers locate their row afterwards.
    if (m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, editNumber_}, Locate::CaseInsensitive)) {
        c.m1number = editNumber_;
        if (b343editmode(N)) {
            try {
                // The end of edit mode is committed by itself, since no save goes with it. A
                // failure is reported, and the screen still goes on as not in edit mode.
                n00commit();
            } catch (const DbError& err) {
                dialogs().message(err.message());
            }
        }
    }
    editNumber_.clear();
    c.m1number = keep;
    c.m1editmode = N;
    btn("btnedit")->setText(kEnableEditing);
    btn("btnedit")->setStyleSheet(QStringLiteral("color: red"));
    editpencil->hide();
}

// ---- saving and removing ---------------------------------------------------------------------

TakeOnEntry Tqvmtmaster::entry() const
{
    TakeOnEntry t;
    // A new employee has its number in the take-on box, an existing one in shownNumber_. While a
    // number is still awaited the lines below leave it empty.
    t.number = newEmployee_ ? a24rspacejustify(e("edtnumber")->text(), 5) : shownNumber_;
    if (!newEmployee_ && !employeeShown_)
        t.number.clear();
    t.isNew = newEmployee_;
    t.shownPpt = shownPpt_;
    t.shownIdno = shownIdno_;
    // An ID that equals the stored one also counts as accepted, so an entry that was turned back
    // to the old ID does not block the save.
    t.idAccepted = idAccepted_ || e("edtidno")->text() == shownIdno_;
    t.payDataChanged = payDataChanged_;
    t.title = cmb("cmbtitle")->currentText();
    t.surname = e("edtname")->text();
    t.first = e("Edtfirst")->text();
    t.midname = e("edtmidname")->text();
    t.nickname = e("edtnickname")->text();
    t.inits = e("edtinits")->text();
    t.job = e("edtjob")->text();
    t.idno = e("edtidno")->text();
    t.tinno = e("edttinno")->text();
    t.sex = cmb("cmbsex")->currentText();
    // The codes are brought to the form of their keys, since a code that was typed may lack the
    // padding of one chosen in the grid.
    t.ppt = boxKey(e("edtppt")->text(), KeyKind::PayPoint);
    t.cost = boxKey(e("edtcost")->text(), KeyKind::CostCentre);
    t.grade = boxKey(e("edtgrade")->text(), KeyKind::Grade);
    // An amount that waits for the supervisor password is not taken.
    t.salary = passwordPending_ ? acceptedSalary_ : e("edtsalary")->text();
    t.rate = passwordPending_ ? acceptedRate_ : e("edtrate")->text();
    t.days = e("edtdays")->text();
    t.minwage = cmb("cmbminwage")->currentText();
    t.absent = cmb("cmbabsent")->currentText();
    t.pmethod = cmb("cmbpmethod")->currentText();
    t.autos = {cmb("cmblights")->currentText(), cmb("cmbfuel")->currentText(), cmb("cmballow3")->currentText(),
               cmb("cmballow4")->currentText()};
    t.dedns = {cmb("cmbdedn1")->currentText(), cmb("cmbdedn2")->currentText(), cmb("cmbdedn3")->currentText(),
               cmb("cmbdedn4")->currentText()};
    t.addr1 = e("Edtaddr1")->text();
    t.addr2 = e("Edtaddr2")->text();
    t.addr3 = e("Edtaddr3")->text();
    t.phone = e("edtphone")->text();
    t.cell = e("edtcell")->text();
    t.kin = e("edtkin")->text();
    t.comment = e("edtcomment")->text();
    t.mstat = cmb("cmbmstat")->currentText();
    t.spouse = e("edtspouse")->text();
    t.kids = e("edtkids")->text();
    // held_ gives an empty text for a date that is not known, where the picker itself would give
    // the blank date.
    t.birth = held_.value(dtp("dtpbirth"));
    t.start = held_.value(dtp("dtpstart"));
    t.endKnown = cmb("cmbterm")->currentText() == kYes;
    t.end = held_.value(dtp("dtpenddate"));
    t.variant = variant_;
    if (variant_ != TakeOnVariant::Complete) {
        // These screens keep the end date as read.
        t.endKnown = !heldEnd_.isEmpty();
        t.end = heldEnd_;
    }
    t.baserate = e("edtbaserate")->text();
    // The numbers are set by showBank together with the texts shown, so there is nothing to
    // convert here.
    t.bank = bank_;
    t.branch = branch_;
    t.acnt = e("edtacnt")->text();
    t.masterman = masterman_;
    t.cat = e("edtcat")->text();
    return t;
}

// Writes the employee and brings the screen to the state after a save. fromQuestion tells that the
// operator is already on the way somewhere else, so the automatic move to the next employee is
// left out.
bool Tqvmtmaster::saveNow(bool fromQuestion)
{
    Context& c = ctx();
    TakeOnCheck refused;
    const TakeOnEntry t = entry();
    // Taken before the save, because newEmployee_ is cleared further down and the decision about
    // the automatic call-up still needs it.
    const bool wasNew = t.isNew;
    const bool ok = saveTakeOn(t, &refused);
    hideLookups();
    if (!ok) {
        // The check names the edit that caused the refusal, and the focus goes there if such an
        // edit exists. The fields and the flags stay as they are, so the operator can correct and
        // save again.
        if (!refused.focus.isEmpty())
            if (QLineEdit* ed = edits_.value(refused.focus))
                ed->setFocus();
        return false;
    }
    // Written: the edit mode the screen set went with the save.
    if (editOn_ && editNumber_ == t.number) {
        editOn_ = false;
        editNumber_.clear();
        c.editmodeon = false;
        btn("btnedit")->setText(kEnableEditing);
        btn("btnedit")->setStyleSheet(QStringLiteral("color: red"));
    }
    e("edtnumber")->hide();
    labels_.value(QStringLiteral("edtnumber"))->hide();
    labels_.value(QStringLiteral("dblpname"))->show();
    employeeShown_ = true;
    newEmployee_ = false;
    // A new number becomes the employee shown, so fillLists below finds it and leaves the table
    // there.
    shownNumber_ = t.number;
    // Must be lowered before navigate is called, which asks the save question and would otherwise
    // ask about the data just written.
    c.changed = N;
    e18filtertotals();
    fillLists();
    // Automatic call-up moves on to the next employee; after the last one the saved employee stays
    // shown: a save never closes the screen.
    if (!fromQuestion && !wasNew && cmb("cmbauto")->currentText() == kYes && c.q1flag40 == Y && navigate(Y, false))
        return true;
    // Shows the employee as stored now, so values the save has worked out appear on the screen.
    c.m1number = t.number;
    e51locatemaster();
    if (c.foundflag == Y)
        showEmployee();
    return true;
}

void Tqvmtmaster::btnupdateClick()
{
    // While the save question is open a second save must not start from a focus change or a key
    // behind it.
    if (inQuestion_)
        return;
    saveNow(false);
}

// Stands before each move away from the employee. True means the move may go on: nothing was
// changed, the operator said no, or the save succeeded. False comes only from a save that was
// refused or failed.
bool Tqvmtmaster::asktosave()
{
    Context& c = ctx();
    // While the question is open this answers true at once, so focus changes caused by the message
    // box do not open a second one.
    if (c.changed != Y || inQuestion_)
        return true;
    inQuestion_ = true;
    const bool yes = dialogs().confirm(kSaveQuestion);
    // Lowered for both answers. After "No" the edits are given up, and the steps that follow must
    // not ask about them again.
    c.changed = N;
    bool ok = true;
    if (yes) {
        // The flag covers only the message box. It is lowered before the save, so that the save
        // runs under the same conditions as one from the button.
        inQuestion_ = false;
        ok = saveNow(true);
        if (!ok)
            c.changed = Y;   // the edits stay on screen for another try
    }
    inQuestion_ = false;
    return ok;
}

void Tqvmtmaster::btndeleteClick()
{
    Context& c = ctx();
    if (!employeeShown_ || shownNumber_.isEmpty())
        return;
    c.m1number = shownNumber_;
    // Reads the row afresh, so the removal works on the employee shown and not on one to which a
    // look-up has moved the context.
    e51locatemaster();
    const QString was = shownNumber_;
    const bool removed = removeTakeOnEmployee();
    // Refused or cancelled: context and table go back to the employee, whose details are still on
    // the screen unchanged.
    if (!removed) {
        c.m1number = was;
        e51locatemaster();
        return;
    }
    // The mode went with the employee. It is only forgotten here, because resetEditMode would look
    // for a row that is gone.
    if (editNumber_ == was) {
        editOn_ = false;
        editNumber_.clear();
        c.editmodeon = false;
    }
    // Cleared before the lists are filled, since fillLists would otherwise look for the removed
    // employee.
    shownNumber_.clear();
    fillLists();
    Table& m = dm().qvmastertbl.ensureOpen();
    if (!m.isEmpty() && c.anystaff != N) {
        // The context number after the removal is tried first and the first employee is taken if
        // it is not on file. With nobody left the screen goes to the defaults, with the actions
        // hidden.
        if (!m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number}, Locate::CaseInsensitive))
            m.first();
        c.m1number = m.field("m1number").asString();
        e51locatemaster();
        if (c.foundflag == Y) {
            showEmployee();
            return;
        }
    }
    clearToDefaults();
    employeeShown_ = false;
    setButtons();
}

// ---- links and printing ----------------------------------------------------------------------

void Tqvmtmaster::openLink(const QString& which)
{
    Context& c = ctx();
    // The other screen reads the employee from the tables, so the edits have to be saved or given
    // up before it opens. After a refused save it does not open.
    if (shownNumber_.isEmpty() || !asktosave())
        return;
    c.m1number = shownNumber_;
    // "T" tells the screen opened that it was called for one employee, the one in the context. The
    // number must be set before the call, and reactivate puts calledfrom back to "N".
    c.calledfrom = QStringLiteral("T");
    if (which == QLatin1String("btnpersonal"))
        j50personal();
    else if (which == QLatin1String("btnfinancial"))
        j01readfinancial();
    else if (which == QLatin1String("btnmedical"))
        j30readmedical();
    else if (which == QLatin1String("btnmonetary"))
        j10readmoney();
    else if (which == QLatin1String("btnloan"))
        j45simpleloan();
    else if (which == QLatin1String("btnleave"))
        j20readleave();
    // The sub-record screen may have changed the employee and the shared state, so the lists and
    // the employee are read again after any of the links.
    reactivate();
}

void Tqvmtmaster::printSheet(const QString& printmode)
{
    Context& c = ctx();
    // The sheet is made from the stored data, so changes are saved or given up first. printmode is
    // "P" for the preview and "F" for the PDF.
    if (shownNumber_.isEmpty() || !employeeShown_ || !asktosave())
        return;
    c.m1number = shownNumber_;
    j60previewmaster(printmode);
    reactivate();
}

// Brings the screen back after another form has been up. That form may have closed tables, changed
// the order or the filter and moved the context, so all of this is set again in the order
// FormActivate uses.
void Tqvmtmaster::reactivate()
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    // Kept first, because the calls below may leave another number in the context.
    const QString number = shownNumber_;
    for (Table* t : {&d.qvmastertbl, &d.qvpmastertbl, &d.qvppttbl, &d.qvdatestbl, &d.qvpersonaltbl})
        t->ensureOpen();
    c.calledfrom = N;
    j44recall();
    g11startmaster();
    ComboBoxField sort(cmb("cmbsort"));
    LookupComboField look(dblpname);
    n225startmsort(sort, nullptr, &look);
    fillLists();
    // When the employee is no longer found the screen keeps the details it had; otherwise they are
    // read afresh, with anything the other form has written.
    c.m1number = number;
    e51locatemaster();
    if (c.foundflag == Y)
        showEmployee();
}

// ---- leaving ---------------------------------------------------------------------------------

void Tqvmtmaster::btnexitClick() { close(); }

void Tqvmtmaster::closedown()
{
    // Both closeEvent and done lead here, and closing the dialog passes through both. The flag
    // makes the clean-up run once and also tells them that the save question is settled.
    if (closed_)
        return;
    closed_ = true;
    Context& c = ctx();
    // Has to come before the tables are closed, as it looks the employee up in the master table
    // and writes to it.
    resetEditMode();
    a70salgen();
    Tqvdtm& d = dm();
    for (Table* t : {&d.qvmastertbl, &d.qvpmastertbl, &d.qvppttbl, &d.qvcosttbl, &d.qvgradetbl, &d.qvdatestbl,
                     &d.qvpersonaltbl})
        t->close();
    // The same conditions as for opening in FormActivate, so only tables this screen had a use for
    // are closed.
    if (c.p7flag4 == Y)
        d.qvallowtbl.close();
    if (c.p7flag39 != QLatin1String("I"))
        d.qvidnumbertbl.close();
    if (variant_ == TakeOnVariant::Farm) {
        d.qvbnktbl.close();
        d.qvbranchtbl.close();
    }
    if (variant_ == TakeOnVariant::Names)
        d.qvcattbl.close();
    n198resetsort();
}

void Tqvmtmaster::closeEvent(QCloseEvent* ev)
{
    // A refused save keeps the window open with the edits. Once closedown has run the question is
    // not asked again.
    if (!closed_ && !asktosave()) {
        ev->ignore();
        return;
    }
    closedown();
    QDialog::closeEvent(ev);
}

void Tqvmtmaster::done(int r)
{
    // Escape and reject reach the dialog through here without a close event, so the question and
    // the clean-up are needed in this place too. When it comes from closeEvent, closed_ is already
    // set and only the base call remains.
    if (!closed_ && !asktosave())
        return;
    closedown();
    QDialog::done(r);
}

// Registers the one class under four names, one for each variant. The opener asks by name and gets
// a plain QDialog, which belongs to the parent passed in.
void installMtMasterScreen()
{
    screens().registerScreen(QStringLiteral("Tqvmtmaster"), [](QWidget* parent) -> QDialog* {
        return new Tqvmtmaster(parent);
    });
    screens().registerScreen(QStringLiteral("Tqvmhmaster"), [](QWidget* parent) -> QDialog* {
        return new Tqvmtmaster(parent, TakeOnVariant::Basic);
    });
    screens().registerScreen(QStringLiteral("Tqvmfmaster"), [](QWidget* parent) -> QDialog* {
        return new Tqvmtmaster(parent, TakeOnVariant::Farm);
    });
    screens().registerScreen(QStringLiteral("Tqvmgmaster"), [](QWidget* parent) -> QDialog* {
        return new Tqvmtmaster(parent, TakeOnVariant::Names);
    });
}

// ---- the variants' own controls ----------------------------------------------------------------

void Tqvmtmaster::showEndDate(const QString& end)
{
    // The date is shown only when there is one and the screen has the field. The text is set in
    // any case, so no date of an earlier employee is left behind; heldEnd_ is the caller's
    // business.
    const bool shown = !end.trimmed().isEmpty() && has(QStringLiteral("edtenddate"));
    e("edtenddate")->setText(end);
    e("edtenddate")->setVisible(shown);
    labels_.value(QStringLiteral("edtenddate"))->setVisible(shown);
}

// Farm Master: which account fields the payment method shows.
void Tqvmtmaster::showAccountFields()
{
    if (!has(QStringLiteral("edtacnt")))
        return;
    const Context& c = ctx();
    // The description in the box is turned back into the method code, so this can be called at
    // once after a choice, before anything is saved.
    const QString method = takeOnMethodCode(cmb("cmbpmethod")->currentText());
    const bool account = farmNeedsAccount(method, masterman_);
    // A cell phone account is a kind of account, so it is tested only when an account is needed at
    // all. From the two follow three layouts: no account, a cell number alone, or an account with
    // bank and branch.
    const bool cell = account && farmCellAccount(method, c.p7flag100);
    const bool bank = account && !cell;
    e("edtacnt")->setVisible(account);
    labels_.value(QStringLiteral("edtacnt"))->setVisible(account);
    // A cell number comes first, then methods "T" and "M", which show a plain account number; each
    // other method is taken as a bank account.
    labels_.value(QStringLiteral("edtacnt"))
        ->setText(cell ? QStringLiteral("Cell Phone Number")
                  : method == QLatin1String("T") || method == QLatin1String("M") ? QStringLiteral("Account Number")
                                                                                   : QStringLiteral("Bank Account Number"));
    for (const char* n : {"edtbank", "edtbname", "edtbranch", "edtbrname"}) {
        e(n)->setVisible(bank);
        if (QLabel* l = labels_.value(QLatin1String(n)))
            l->setVisible(bank);
    }
    lblsortcode->setVisible(bank);
}

// The one place that sets bank_ and branch_, together with the texts belonging to them. An unknown
// bank or branch still shows its number, with an empty name.
void Tqvmtmaster::showBank(int bank, int branch)
{
    bank_ = bank;
    branch_ = branch;
    const QString comp = ctx().c2comp;
    QString bankName, branchName, sort;
    bool branchFound = false;
    QSqlQuery b = dm().ibquorin.exec(QStringLiteral("select B3NAME from QVBNK where B3COMP = ? and B3BANK = ?"), {comp, bank});
    if (b.next())
        bankName = b.value(0).toString().trimmed();
    QSqlQuery r = dm().ibquorin.exec(
        QStringLiteral("select B1NAME, B1SORTCODE from QVBRANCH where B1COMP = ? and B1BANK = ? and B1BRANCH = ?"),
        {comp, bank, branch});
    if (r.next()) {
        branchFound = true;
        branchName = r.value(0).toString().trimmed();
        sort = r.value(1).toString().trimmed();
    }
    e("edtbank")->setText(QString::number(bank));
    e("edtbname")->setText(bankName);
    e("edtbranch")->setText(QString::number(branch));
    e("edtbrname")->setText(branchName);
    // The sort code is shown only for a branch on file that has one. A missing branch and an empty
    // sort code give the same text.
    lblsortcode->setText(branchFound && !sort.isEmpty() ? QStringLiteral("Sortcode ") + sort
                                                        : QStringLiteral("Sortcode not set up yet"));
}

// A bank chosen takes its first branch; a bank without branches is refused and the bank on entry stays.
void Tqvmtmaster::bankClicked(int row)
{
    QTableWidgetItem* code = dbgbank->item(row, 0);
    if (!code)
        return;
    const int bank = code->text().toInt();
    // The branches are read in ascending order and only the first row is used: a bank with
    // branches 3 and 7 gets branch 3. The operator can then choose another in the branch grid.
    QSqlQuery first = dm().ibquorin.exec(
        QStringLiteral("select B1BRANCH from QVBRANCH where B1COMP = ? and B1BANK = ? order by B1BRANCH"), {ctx().c2comp, bank});
    if (!first.next()) {
        dialogs().message(kNoBranches);
        // The members have not been changed yet, so this shows the former bank and branch again.
        // The grid stays open with the focus for another choice.
        showBank(bank_, branch_);
        dbgbank->setFocus();
        return;
    }
    showBank(bank, first.value(0).toInt());
    markChanged(true);
    dbgbank->hide();
}

void Tqvmtmaster::branchClicked(int row)
{
    // In this grid column 0 is the bank and column 1 the branch, unlike the other look-up grids,
    // where the code is in column 0.
    QTableWidgetItem* code = dbgbranch->item(row, 1);
    if (!code)
        return;
    const int branch = code->text().toInt();
    // Compared before showBank, which overwrites branch_ with the new value.
    if (branch != branch_)
        markChanged(true);
    showBank(bank_, branch);
    dbgbranch->hide();
}

// Employee Names: a click on the category empties the code and shows the grade's categories.
void Tqvmtmaster::showCategoryGrid()
{
    hideLookups();
    // The code is kept before the edit is emptied. With "A1" in the edit, leaving it empty
    // afterwards differs from the kept "A1", so leaveControl calls catExit, which puts "A1" back.
    keepEntryText(e("edtcat"), e("edtcat")->text());
    const bool was = loading_;
    loading_ = true;
    e("edtcat")->clear();
    loading_ = was;
    dbgcat->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select C11CAT, C11DESC from QVCAT where C11COMP = ? and C11GRADE = ? order by C11CAT"),
        {ctx().c2comp, boxKey(e("edtgrade")->text(), KeyKind::Grade)});
    while (q.next()) {
        const int row = dbgcat->rowCount();
        dbgcat->insertRow(row);
        dbgcat->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgcat->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    dbgcat->show();
}

void Tqvmtmaster::catClicked(int row)
{
    QTableWidgetItem* code = dbgcat->item(row, 0);
    if (!code)
        return;
    // The edit was emptied when the grid opened, so the comparison uses the kept entry text.
    // Choosing the same category again then marks nothing.
    const QString before = entryTextOf(e("edtcat"));
    e("edtcat")->setText(code->text());
    e("edtcatname")->setText(dbgcat->item(row, 1) ? dbgcat->item(row, 1)->text() : QString());
    keepEntryText(e("edtcat"), code->text());
    if (code->text() != before)
        markChanged(true);
    dbgcat->hide();
}

// A category typed must exist for the employee's grade; an empty one or an unknown one puts the code
// on entry back and keeps the focus.
void Tqvmtmaster::catExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtcat");
    const QString before = entryTextOf(ed);
    const QString code = ed->text().trimmed();
    if (code.isEmpty()) {
        ed->setText(before);
        ed->setFocus();
        return;
    }
    // The look-up takes grade and category from the context. The grade is set from the edit in the
    // form of its key, as a category exists only within a grade.
    c.m1grade = boxKey(e("edtgrade")->text(), KeyKind::Grade);
    c.m1cat = code;
    f290locatecat();
    if (c.foundflag != Y) {
        dialogs().message(QStringLiteral("Category ") + code + QStringLiteral(" does not exist for grade ") + c.m1grade);
        ed->setText(before);
        ed->setFocus();
        return;
    }
    // The description is read from the context straight after the look-up, before another one can
    // change it.
    e("edtcatname")->setText(c.c11desc);
    keepEntryText(ed, ed->text());
    markChanged(true);
}

// Basic Masterfile: the US$ base rate, shown when the period pays in the base currency and the
// employee is not on the minimum wage.
void Tqvmtmaster::showBaseRate()
{
    if (!has(QStringLiteral("edtbaserate")))
        return;
    const Context& c = ctx();
    // Both conditions are needed: the company pays on the base currency, and the amounts do not
    // come from the minimum wage. The equivalent below also needs a rate above 0.
    const bool shown = c.c2usebase == Y && cmb("cmbminwage")->currentText() != kYes;
    e("edtbaserate")->setVisible(shown);
    labels_.value(QStringLiteral("edtbaserate"))->setVisible(shown);
    // Starts at 0, so an empty box hides the equivalent.
    double base = 0;
    takeOnAmount(e("edtbaserate")->text(), base);
    const bool zim = shown && base > 0;
    e("edtbasezim")->setVisible(zim);
    labels_.value(QStringLiteral("edtbasezim"))->setVisible(zim);
}

void Tqvmtmaster::baserateExit()
{
    Context& c = ctx();
    QLineEdit* ed = e("edtbaserate");
    QString shown, valid;
    long double read = 0;
    c01formatamt(ed->text(), shown, read, valid, 2);
    // The text on entry is put back and nothing is marked. The formatter has been given two
    // decimals here, where the daily rate uses four.
    if (valid != Y) {
        ed->setText(entryTextOf(ed));
        ed->setFocus();
        return;
    }
    // A negative rate can be read but makes no sense here. It becomes 0, and that is kept as the
    // entry text, so the next exit does not start from the negative figure.
    if (read < 0) {
        dialogs().message(QStringLiteral("Invalid Value"));
        ed->setText(QStringLiteral("0"));
        keepEntryText(ed, ed->text());
        ed->setFocus();
        return;
    }
    ed->setText(shown);
    keepEntryText(ed, shown);
    markChanged(true);
    // The equivalent is the base rate times q1greyrate, put through b10cents. A base rate of 100
    // with a rate of 25.5 gives 2550, shown as "2,550". Only the shown figure is set here; entry
    // hands the base rate to the save.
    const double zim = read > 0 ? double(b10cents(read * (long double)c.q1greyrate)) : 0.0;
    e("edtbasezim")->setText(formatFloat(zim, QStringLiteral("##,###,###,##0")));
    showBaseRate();
}

// "Current Staff only": "Yes" lists current staff, "No" every employee; the employee is shown again.
void Tqvmtmaster::currentChanged()
{
    Context& c = ctx();
    if (cmb("cmbcurrent")->currentText() == kYes)
        e28filtercurrentmaster();
    else
        e27filterallmaster();
    // The filter just set decides which rows the lists get, so they are filled after it.
    fillLists();
    Table& m = dm().qvmastertbl.ensureOpen();
    // The employee shown stays if the new filter still has it. When the list goes from all staff
    // to current staff and the employee has left, the first one is shown; an empty list leaves the
    // screen as it is.
    if (!shownNumber_.isEmpty() && m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, shownNumber_}, Locate::CaseInsensitive)) {
        c.m1number = shownNumber_;
    } else if (!m.isEmpty()) {
        m.first();
        c.m1number = m.field("m1number").asString();
    } else {
        return;
    }
    e51locatemaster();
    if (c.foundflag == Y)
        showEmployee();
}

// The blank take-on form: Basic Masterfile asks the save question first and comes back as after a
// link; Employee Names hides itself while the form shows.
void Tqvmtmaster::btnblankClick()
{
    if (!has(QStringLiteral("btnblank")))
        return;
    // Only Basic asks the save question here. In both cases reactivate follows, because the print
    // form may have closed tables or moved the context.
    if (variant_ == TakeOnVariant::Basic) {
        if (!asktosave())
            return;
        j64previewblank();
        reactivate();
        return;
    }
    j64previewblank();
    reactivate();
}

} // namespace qv
