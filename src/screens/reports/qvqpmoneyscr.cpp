/*
 * Lets the user pick one master-file report from a grid of radio buttons, shows just the boxes
 * that report needs and hands the choices to runMasterFileReport. A change in a choice box passes
 * through settleBox and boxChanged to arrangePanel or buildFileName, so the panel and the output
 * name follow the boxes. The period range, sort lists and payment-method fields live in the shared
 * context, so the constructor keeps the old values of some of them and the destructor puts them
 * back. activateOptions has to fill the boxes from the company's settings before a run. runReport
 * then names the file and takes one snapshot of the boxes through request().
 */
#include "screens/reports/qvqpmoneyscr.h"

#include "common/captions.h"
#include "common/context.h"
#include "common/paymethods.h"
#include "common/questrec.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/masterfile/masterfilereports.h"
#include "reports/user/reportcatalogues.h"
#include "reports/engine/reportheads.h"
#include "common/calendar.h"
#include "employees/employeefilters.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/common/sortorders.h"
#include "screens/common/widgetfields.h"

#include <QComboBox>
#include <QGridLayout>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qv {

namespace {

// One radio button: the option number used throughout the screen, the widget's object name and the
// text shown beside it.
struct Option {
    int no;
    const char* button;
    const char* caption;
};

// The order here is only the order on screen; the number is what counts. It goes to reportno,
// picks the title in fileTitle and is compared in arrangePanel and request, so a row can be moved
// freely but not renumbered. The numbers are not continuous: there is no 10.
const Option kMasterOptions[] = {
    {1, "rdbname", "Address List"},          {2, "rdbnumbers", "Employee Numbers"},      {3, "rdbbank", "Bank Details by Employee"},
    {4, "rdbdates", "Dates Report"},         {5, "rdbfamily", "Family Details"},         {6, "rdbmaster", "Master File"},
    {7, "rdbnecreg", "NEC Register"},        {8, "rddbalpha", "Alphabetic Masterfile"},  {9, "rdbminwage", "Standard Wage Details"},
    {11, "rdbtfr", "Company Bank Details"},  {12, "rdbcost", "Employees by Cost Centre"}, {13, "rdberegister", "Employee Register"},
    {14, "rdbnssa", "NSSA Register"},        {15, "rdbgrade", "Employees by Grade"},     {16, "rdbidno", "Employees by ID No"},
    {17, "rdbuniform", "Uniform List"},      {18, "rdbpersonal", "Personal Numbers"},    {19, "rdbpdates", "Personal Dates"},
    {20, "rdbmscheme", "Medical Aid Schemes"}, {21, "rdbcontract", "Contract Dates Report"}, {22, "rdbgender", "Gender Report"},
    {23, "rdbacno", "Bank Acnt Numbers"},    {24, "rdbunicost", "Uniforms by Cost Centre"}, {25, "rdppdetails", "Personal Details"},
    {26, "rdbanniversary", "Anniversary Dates"}, {27, "rdbemedaid", "Medical Aid Staff"}, {28, "rdbemail", "Email + Cell Numbers"},
    {29, "rdbtibnno", "Employees by TIN No"}, {30, "rdbbasic", "Basic Master File"},
};

// These texts are compared word for word in cmbselectChange, arrangePanel, scopeLetter,
// buildFileName and request, so a text changed here has to be changed there too.
const QStringList kSelections{"Absent", "Age", "Age at Year End", "All Staff", "Employee Type", "New Employees", "Non-FDS", "NSSA Flag",
                              "Other Employment", "Tax Directive", "Terminated Employees", "Years Worked"};
// scopeLetter turns these into C, Y and A, with C for a text it does not know.
const QStringList kMasterScopes{"Current Employees Only", "This Year to Date", "All Employees"};
const QStringList kStaffTypes{"All", "Permanent", "Temporary", "Contract", "Casual", "Director", "Consultant", "Seasonal"};
// The position is the month number, "Jan" at 1 to "Dec" at 12. "All" has to stay at 0, which
// request() turns into 13.
const QStringList kMonths{"All", "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const QStringList kSkills{"All Skills", "Skilled", "Semi Skilled", "Unskilled", "Skilled Technical"};
const QStringList kYesNo{"Yes", "No"};

// The employee-type code of a type's text.
QString typeCode(const QString& t)
{
    // Temporary and Seasonal share the code T. "Permanent" has no line of its own: it takes the P
    // at the end, as does a text that is not in the list.
    if (t == QLatin1String("Director")) return QStringLiteral("D");
    if (t == QLatin1String("Temporary") || t == QLatin1String("Seasonal")) return QStringLiteral("T");
    if (t == QLatin1String("Casual")) return QStringLiteral("C");
    if (t == QLatin1String("Consultant")) return QStringLiteral("N");
    if (t == QLatin1String("Contract")) return QStringLiteral("R");
    if (t == QLatin1String("All")) return QStringLiteral("A");
    return QStringLiteral("P");
}

// A text of the list, else `fallback`.
void settle(QComboBox* c, const QStringList& items, const QString& fallback)
{
    if (!items.contains(c->currentText())) c->setCurrentText(fallback);
}

} // namespace

// Builds the widgets with neutral contents; the company's own values come later, in
// activateOptions. The event filters go on while later widgets are still missing, which is why
// eventFilter tests cmborder first.
Tqvqpmoney::Tqvqpmoney(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqpmoney"), QStringLiteral("Master File Reports"), parent)
{
    {
        // Taken before anything below touches the shared context. The values are matched to the
        // fields of kept_ by position, so a new one must go in at the same place in both, and be
        // put back in the destructor.
        const Context& c = ctx();
        kept_ = {c.listtype, c.sortcode, c.sorttablename, c.pmethodall, dm().qvpmasterptbl.indexFieldNames(), c.m1nstpmethod,
                 c.choicelist, c.indexlist, c.choiceno, c.listcount, c.choicecount};
    }
    rdgsetup = makeNamed<QGroupBox>(this, "rdgsetup");
    auto* g = new QGridLayout(rdgsetup);
    int i = 0;
    for (const Option& o : kMasterOptions) {
        auto* r = makeNamed<QRadioButton>(rdgsetup, QLatin1String(o.button), QString::fromLatin1(o.caption));
        // Fills downwards, then to the right: the seventh button (i = 6) lands in row 0 of column
        // 1, and the 29th (i = 28) in row 4 of column 4. Hidden buttons are counted too and keep
        // their cell.
        g->addWidget(r, i % 6, i / 6);   // six rows: the screen fits a small display
        ++i;
        // Keyed by option number, not by place in the table, so that buttons_[20] is the medical
        // aid option wherever it stands.
        buttons_[o.no] = r;
        const int no = o.no;
        connect(r, &QRadioButton::clicked, this, [this, no] { optionClick(no); });
        // Family details and the company's bank details are never offered.
        if (no == 5 || no == 11) r->hide();
        else if (no != 30 && !masterFileOptionBuilt(no)) r->setEnabled(false);
    }
    options->addWidget(rdgsetup, optionRows++, 0, 1, 4);
    auto* p = new QGridLayout;
    lblselect = makeLabel(this, "lblselect", QStringLiteral("Selection"));
    cmbselect = makeCombo(this, "cmbselect", kSelections, listOnly(QStringLiteral("All Staff")));
    cmball = makeCombo(this, "cmball", kMasterScopes, listOnly(QStringLiteral("Current Employees Only")));
    lblchoice = makeLabel(this, "lblchoice", QString());
    cmbflag = makeCombo(this, "cmbflag", {QStringLiteral("Yes"), QStringLiteral("No")}, listOnly(QStringLiteral("No")));
    edtfrom = makeEdit(this, "edtfrom", false);
    edtfrom->setText(QStringLiteral("1"));
    edtto = makeEdit(this, "edtto", false);
    edtto->setText(QStringLiteral("99"));
    edtscryear = makeEdit(this, "edtscryear", false);
    cmbmonth = makeCombo(this, "cmbmonth", kMonths, listOnly(QStringLiteral("All")));
    cmbetype = makeCombo(this, "cmbetype", kStaffTypes, listOnly(QStringLiteral("All")));
    n89savepmethods();
    QStringList methods;
    // The method list is read from 1 to pmethodcount; entry 0 is not used.
    for (int m = 1; m <= ctx().pmethodcount; ++m) methods << ctx().pmethodlist[size_t(m)].name;
    lblpmethod = makeLabel(this, "lblpmethod", QStringLiteral("Payment Method"));
    cmbpmethod = makeCombo(this, "cmbpmethod", methods, listOnly(QStringLiteral("All")));
    lblnstpmethod = makeLabel(this, "lblnstpmethod", QStringLiteral("US$ Payment Method"));
    cmbnstpmethod = makeCombo(this, "cmbnstpmethod", methods, listOnly(QStringLiteral("All")));
    cmbsex = makeCombo(this, "cmbsex", {QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("All")}, listOnly(QStringLiteral("All")));
    lblsalary = makeLabel(this, "lblsalary", QStringLiteral("Print Salary/Rate/None"));
    cmbsalary = makeCombo(this, "cmbsalary", {QStringLiteral("Salary"), QStringLiteral("Rate"), QStringLiteral("None")}, listOnly(QStringLiteral("None")));
    cmblastpd = makeCombo(this, "cmblastpd", {QStringLiteral("Yes"), QStringLiteral("No")}, listOnly(QStringLiteral("Yes")));
    cmbnet = makeCombo(this, "cmbnet", {QStringLiteral("Yes"), QStringLiteral("No")}, listOnly(QStringLiteral("No")));
    cmbskilled = makeCombo(this, "cmbskilled", kSkills, listOnly(QStringLiteral("All Skills")));
    lblskilled = makeLabel(this, "lblskilled", QStringLiteral("Skill Level"));
    absentBox = makeCombo(this, "cmbabsent", {QStringLiteral("No"), QStringLiteral("Yes")}, listOnly(QStringLiteral("Yes")));
    absentBox->setToolTip(QStringLiteral("Enter Yes if Employee did not work during this pay period yet is still employed by your company"));
    lblabsent = makeLabel(this, "lblabsent", QStringLiteral("Print Absent"));
    // The row moves on only with the last widget of each line (row++). A widget added after it
    // would land on the next line.
    int row = 0;
    p->addWidget(lblselect, row, 0);
    p->addWidget(cmbselect, row++, 1);
    p->addWidget(makeLabel(this, "lblall", QStringLiteral("Current / YTD / All Employees")), row, 0);
    p->addWidget(cmball, row++, 1);
    p->addWidget(lblchoice, row, 0);
    p->addWidget(cmbflag, row, 1);
    p->addWidget(edtfrom, row, 2);
    p->addWidget(makeLabel(this, "lbltoc", QStringLiteral("To")), row, 3);
    p->addWidget(edtto, row++, 4);
    p->addWidget(edtscryear, row, 1);
    p->addWidget(cmbmonth, row, 2);
    p->addWidget(cmbetype, row++, 3);
    p->addWidget(lblpmethod, row, 0);
    p->addWidget(cmbpmethod, row, 1);
    p->addWidget(lblnstpmethod, row, 2);
    p->addWidget(cmbnstpmethod, row++, 3);
    p->addWidget(cmbsex, row, 1);
    p->addWidget(lblsalary, row, 2);
    p->addWidget(cmbsalary, row, 3);
    p->addWidget(cmblastpd, row, 4);
    p->addWidget(cmbnet, row++, 5);
    p->addWidget(lblabsent, row, 0);
    p->addWidget(absentBox, row, 1);
    p->addWidget(lblskilled, row, 2);
    p->addWidget(cmbskilled, row++, 3);
    // The period range of "New Employees".
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From"));
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To"));
    p->addWidget(lblfromperiod, row, 0);
    p->addWidget(edtfromperiod, row, 1);
    p->addWidget(edtfromdate, row++, 2, 1, 2);
    p->addWidget(lbltoperiod, row, 0);
    p->addWidget(edttoperiod, row, 1);
    p->addWidget(edttodate, row++, 2, 1, 2);
    // The orders are loaded on activation, from the company's print order.
    lblsort = makeLabel(this, "lblsort", QStringLiteral("Sort Option"));
    cmbsort = makeCombo(this, "cmbsort", {}, listOnly());
    p->addWidget(lblsort, row, 0);
    p->addWidget(cmbsort, row++, 1);
    connect(cmbsort, &QComboBox::textActivated, this, [this] { cmbsortChange(); });
    // The box is editable, so events may reach either the combo box or its inner line edit. Both
    // are watched, here and for the boxes below.
    cmbsort->installEventFilter(this);
    cmbsort->lineEdit()->installEventFilter(this);
    lblorder = makeLabel(this, "lblorder", QStringLiteral("Sort Option"));
    cmborder = makeCombo(this, "cmborder", {QStringLiteral("Surname"), QStringLiteral("First Name")}, listOnly());
    // Starts with no order at all. runReport sets the box for option 8, and request() passes its
    // text on as orderText.
    cmborder->setCurrentIndex(-1);
    cmborder->setEditText(QString());
    cmborder->installEventFilter(this);
    cmborder->lineEdit()->installEventFilter(this);
    lblorder->hide();
    cmborder->hide();
    options->addLayout(p, optionRows++, 0, 1, 4);
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show Options (F1)"));
    options->addWidget(btnoptions, optionRows++, 0);
    connect(btnoptions, &QPushButton::clicked, this, &Tqvqpmoney::btnoptionsClick);
    // Each choice box with its items and the text any other text becomes.
    QStringList methodItems;
    for (int m = 1; m <= ctx().pmethodcount; ++m) methodItems << ctx().pmethodlist[size_t(m)].name;
    // The replacement text is not always the one the box opens on: the flag box opens on "No" but
    // falls back to "Yes", the skill box opens on "All Skills" but falls back to "Skilled", and
    // the absent box opens on "Yes" but falls back to "No".
    choices_ = {{cmbselect, {kSelections, QStringLiteral("All Staff")}},
                {cmball, {kMasterScopes, QStringLiteral("Current Employees Only")}},
                {cmbflag, {kYesNo, QStringLiteral("Yes")}},
                {cmbmonth, {kMonths, QStringLiteral("All")}},
                {cmbetype, {kStaffTypes, QStringLiteral("All")}},
                {cmbsex, {QStringList{"Male", "Female", "All"}, QStringLiteral("All")}},
                {cmbskilled, {kSkills, QStringLiteral("Skilled")}},
                {cmbsalary, {QStringList{"Salary", "Rate", "None"}, QStringLiteral("None")}},
                {cmblastpd, {kYesNo, QStringLiteral("No")}},
                {cmbnet, {kYesNo, QStringLiteral("No")}},
                {absentBox, {QStringList{"No", "Yes"}, QStringLiteral("No")}},
                {cmbpmethod, {methodItems, QStringLiteral("All")}},
                {cmbnstpmethod, {methodItems, QStringLiteral("All")}}};
    for (auto& [c, choice] : choices_) {
        // A plain pointer for the lambda to copy, since a structured binding cannot be captured
        // before C++20.
        QComboBox* b = c;
        connect(b, &QComboBox::textActivated, this, [this, b] { settleBox(b); });
        b->installEventFilter(this);
        if (b->lineEdit()) b->lineEdit()->installEventFilter(this);
    }
    // These boxes are not in choices_. eventFilter handles their clicks, the check on leaving
    // edtfrom and edtto, and the keys refused in edtto and edtscryear.
    for (QWidget* w : {static_cast<QWidget*>(edtfrom), static_cast<QWidget*>(edtto), static_cast<QWidget*>(edtscryear),
                       static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttodate)})
        w->installEventFilter(this);
}

// Puts the shared fields and the pay master's index back as they were before the screen opened,
// because other code works on the same context. A field added to kept_ has to be put back here as
// well.
Tqvqpmoney::~Tqvqpmoney()
{
    Context& c = ctx();
    c.listtype = kept_.listtype;
    c.sortcode = kept_.sortcode;
    c.sorttablename = kept_.sorttablename;
    c.pmethodall = kept_.pmethodall;
    c.choicelist = kept_.choicelist;
    c.indexlist = kept_.indexlist;
    c.choiceno = kept_.choiceno;
    c.listcount = kept_.listcount;
    c.choicecount = kept_.choicecount;
    c.m1nstpmethod = kept_.m1nstpmethod;
    dm().qvpmasterptbl.setIndexFieldNames(kept_.payMasterIndex);
}

// Corrects a choice box's text and then lets the screen follow it. It runs on a choice from the
// list, on leaving the box, on Enter and after a double click, so it must stand being repeated
// with nothing changed.
void Tqvqpmoney::settleBox(QComboBox* b)
{
    const auto it = choices_.find(b);
    // Boxes outside choices_, such as the sort and order boxes, have their own handling.
    if (it == choices_.end()) return;
    // The payment-method boxes keep any text (one not in the list reads as a transfer).
    const bool method = b == cmbpmethod || b == cmbnstpmethod;
    if (!method && !it->second.items.contains(b->currentText())) b->setCurrentText(it->second.fallback);
    boxChanged(b);
}

// Sends a settled box to its own handler, and any box without one to arrangePanel. Each branch
// ends in buildFileName, directly or through arrangePanel, so the name shown keeps up with the
// boxes.
void Tqvqpmoney::boxChanged(QComboBox* b)
{
    if (b == cmbselect) cmbselectChange();
    else if (b == cmball) cmballChange();
    else if (b == cmbflag) cmbflagChange();
    else if (b == cmbmonth) {
        // The last part of the file name is either the selection or the month, whichever was
        // settled last: after "Mar" the name ends in Mar until cmbselectChange runs again.
        nameText_ = cmbmonth->currentText();
        buildFileName();
    }
    else arrangePanel();
}

void Tqvqpmoney::boxDblClick(QComboBox* b)
{
    const auto it = choices_.find(b);
    if (it == choices_.end()) return;
    // The selection box is only settled; every other box steps to its next item.
    if (b != cmbselect) {
        const QStringList& items = it->second.items;
        // A text not in the list gives -1, so the step lands on item 0. From the last item it
        // wraps: "No" is at 1 of 2 in the yes/no list, and (1 + 1) % 2 gives 0, "Yes".
        const qsizetype at = items.indexOf(b->currentText());
        if (b == cmbpmethod || b == cmbnstpmethod)
            b->setCurrentText(nextPaymentMethod(b->currentText()));
        else if (!items.isEmpty())
            b->setCurrentText(items[(at + 1) % items.size()]);
    }
    // Needed because setCurrentText does not emit textActivated, so without this call the panel
    // and the file name would stay behind the new text.
    settleBox(b);
}

// Loads the company's settings into the boxes each time the screen is activated. The report
// number, call mode and scope are set ahead of h70moneyreports, and the period range is settled
// before showPeriods displays it.
void Tqvqpmoney::activateOptions()
{
    Context& c = ctx();
    c.reportno = 4;
    c.callmode = QStringLiteral("C");
    c.staffscope = QStringLiteral("C");
    h70moneyreports();
    // The year being viewed, or the company's tax year when no year is being viewed.
    edtscryear->setText(QString::number(c.viewyear > 0 ? c.viewyear : c.c2taxyear));
    // Option 20 only with medical aid kept by the company; option 3 not for a two-currency period
    // without joint accounts.
    if (QRadioButton* b = buttons_[20]) b->setVisible(c.c2automedaid.trimmed() != QLatin1String("Z"));
    // Two currencies means a period mode that is filled in and is neither A nor N. arrangePanel
    // and request() make the same test, and the three have to agree or the US$ box shown would not
    // match the report.
    const bool twoCurrencies = c.periodmode != QLatin1String("A") && c.periodmode != QLatin1String("N") && !c.periodmode.isEmpty();
    // Hidden only when both hold: two currencies and a p7flag99 other than Y. With one currency
    // the flag does not matter.
    if (QRadioButton* b = buttons_[3]) b->setVisible(!(twoCurrencies && c.p7flag99.trimmed() != QLatin1String("Y")));
    cmblastpd->setCurrentText(QStringLiteral("No"));
    // Both payment-method boxes list "All" first; the method box opens on the company's default
    // method, which is also the US$ method in hand.
    c.pmethodall = QStringLiteral("Y");
    ComboBoxField nstMethods(cmbnstpmethod), methods(cmbpmethod);
    n95loadpmethod(nstMethods);
    n95loadpmethod(methods);
    cmbnstpmethod->setCurrentText(QStringLiteral("All"));
    {
        // Only the description is wanted here: the employee fields the routine reads and sets
        // are put back.
        const QString keptMethod = c.m1pmethod, keptChanged = c.changed, keptEntry = c.entrytext;
        c.m1pmethod = c.p7flag83.trimmed();
        c.entrytext = cmbpmethod->currentText();
        n93pmethod();
        // pmethoddesc is what n93pmethod was called for, so it is read before the employee fields
        // go back.
        cmbpmethod->setCurrentText(c.pmethoddesc);
        c.m1pmethod = keptMethod;
        c.changed = keptChanged;
        c.entrytext = keptEntry;
    }
    // Unlike m1pmethod above, this one stays changed while the screen is open; the destructor
    // restores it from kept_.
    c.m1nstpmethod = c.p7flag83;
    // The sort box over the pay-master rows of the pay point, on the company's print order.
    c.listtype = QStringLiteral("P");
    ComboBoxField sortBox(cmbsort);
    LabelWidgetField sortLabel(lblsort);
    n223startmsort(sortBox, &sortLabel);
    refreshRange();
    // The range opens on a single period. With c2period 7 both ends become 7, whatever
    // refreshRange found; with c2period 0 both become the last updated period.
    c.fromperiod = c.toperiod = c.c2period > 0 ? c.c2period : c.toperiod;
    showPeriods();
    cmbselectChange();
    arrangePanel();
}

// Sets the end of the period range to the last updated period of the viewed year and brings the
// start inside it. A start already in range is kept, so a choice of the user's survives.
void Tqvqpmoney::refreshRange()
{
    Context& c = ctx();
    // Runs ahead of the next line, which takes yearupdates as the last period.
    a139checkdate();
    c.toperiod = c.yearupdates;
    if (c.toperiod <= 0) {
        // No pay update yet: period 1, dated today.
        c.fromperiod = c.toperiod = 1;
        c.periodpayday[1] = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    // With an end of 6, a start of 9 or 0 becomes 6 and a start of 3 stays.
    if (c.fromperiod <= 0 || c.fromperiod > c.toperiod) c.fromperiod = c.toperiod;
}

// Shows the context's period range in the four boxes through n160newrange. Code that changes
// fromperiod or toperiod has to call this, as the boxes do not follow by themselves.
void Tqvqpmoney::showPeriods()
{
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    // The display holds the addresses of the local wrappers above, so it must not be kept beyond
    // this call.
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
}

// Opens the period dialog for one end of the range; kindletter tells it which, F for the start and
// T for the end. The boxes and the file name are refreshed only after the dialog has run.
void Tqvqpmoney::periodBoxClick(bool from)
{
    Context& c = ctx();
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    c.entrytext = (from ? edtfromperiod : edttoperiod)->text();
    // An empty box means no range has been shown yet, so there is nothing to change.
    if (c.entrytext.isEmpty()) return;
    // showperiodrange is a hook that may not be set, and calling it empty would fail. The user
    // gets a message instead.
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    rangeDialogs().showperiodrange();
    showPeriods();
    buildFileName();
}

// Called on a mouse press in the year box. The file name is rebuilt last, because for the
// terminated employees of one year it ends in that box's text.
void Tqvqpmoney::edtscryearClick()
{
    // Another year: its terminated employees and its period calendar.
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    e26swapyear();
    a139checkdate();
    buildFileName();
}

// Loads the pay master's sort captions and indexes into the shared context. Both sort handlers
// call it first, since another routine may have left a different list there.
void Tqvqpmoney::printOrders()
{
    Context& c = ctx();
    c.listtype = QStringLiteral("P");
    // request() asks for the same orders, with "P" written out, to find the index of the caption
    // shown. If the arguments differ between the two, the report may be sorted otherwise than the
    // box says.
    const SortOrders o = sortOrdersFor(SortTable::Master, {c.listtype, c.onepayppt, c.p7flag74, c.q1flag21});
    c.choicelist = o.captions;
    c.indexlist = o.indexes;
    c.choicecount = o.choicecount;
    c.listcount = o.listcount;
}

// Runs when an order is chosen, when the sort box is left and on Enter.
void Tqvqpmoney::cmbsortChange()
{
    // The order chosen is the company's print order in memory (q1flag16); the company screens
    // store it.
    printOrders();
    ComboBoxField f(cmbsort);
    n193chgsort(f, nullptr);
}

void Tqvqpmoney::cmbsortDblClick()
{
    printOrders();
    ComboBoxField f(cmbsort);
    n195dblsort(f, nullptr);
}

// Keeps the lower bound from passing the upper one by changing only the box being left: 60 against
// 56 becomes 56. Text that is not a whole number counts as 0.
void Tqvqpmoney::edtfromExit()
{
    const int from = edtfrom->text().toInt(), to = edtto->text().toInt();
    if (from > to) {
        edtfrom->setText(QString::number(to));
        // Sends the user back to see the changed number. The next time the box is left the two are
        // equal, so the focus can move on.
        edtfrom->setFocus();
    }
}

// The counterpart for the upper bound: 40 against a lower bound of 56 becomes 56. An emptied box
// counts as 0, so it too takes the lower bound when that is above 0.
void Tqvqpmoney::edttoExit()
{
    const int from = edtfrom->text().toInt(), to = edtto->text().toInt();
    if (to < from) {
        edtto->setText(QString::number(from));
        edtto->setFocus();
    }
}

// Handles the events of the watched boxes in a fixed order: sort box, order box, choice boxes,
// then the plain edits. Returning true swallows the event. The sort and choice boxes return false
// for the rest, so their other events do not reach the base class's filter.
bool Tqvqpmoney::eventFilter(QObject* watched, QEvent* e)
{
    if (!cmborder) return ReportFrameScreen::eventFilter(watched, e);   // still being built
    if (watched == cmbsort || watched == cmbsort->lineEdit()) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            cmbsortDblClick();
            return true;
        }
        // Only the inner line edit counts, so that leaving the box is handled once and not again
        // for the combo box around it.
        if (e->type() == QEvent::FocusOut && watched == cmbsort->lineEdit()) cmbsortChange();
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_Return:
            // Enter applies the order first and then goes on to the screen's key handling like the
            // function keys below.
            case Qt::Key_Enter: cmbsortChange(); [[fallthrough]];
            case Qt::Key_F5:
            case Qt::Key_F8:
            case Qt::Key_F10:
            case Qt::Key_F1:
            // Handed straight to the screen, so that the function keys work while the cursor is in
            // the box. Swallowed afterwards, or the key could be handled a second time.
            case Qt::Key_Escape: keyPressEvent(k); return true;
            default: return false;
            }
        }
        return false;
    }
    // The hidden order box: leaving it names the file again.
    if ((watched == cmborder || watched == cmborder->lineEdit()) && e->type() == QEvent::FocusOut) buildFileName();
    // The choice boxes: a double click steps, leaving settles, Enter settles and moves on.
    auto* b = qobject_cast<QComboBox*>(watched);
    // When the event comes from the inner line edit, the combo box is its parent.
    if (!b && watched->parent()) b = qobject_cast<QComboBox*>(watched->parent());
    if (b && choices_.count(b)) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            boxDblClick(b);
            return true;
        }
        if (e->type() == QEvent::FocusOut && watched == b->lineEdit()) settleBox(b);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Settled before the key is passed on below, so that what follows from Enter sees the
            // corrected text.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) settleBox(b);
            if (k->key() == Qt::Key_F1) {
                btnoptionsClick();
                return true;
            }
            switch (k->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_F5:
            case Qt::Key_F8:
            case Qt::Key_F10:
            case Qt::Key_Escape: keyPressEvent(k); return true;
            default: return false;
            }
        }
        return false;
    }
    if (e->type() == QEvent::KeyPress && (watched == edtto || watched == edtscryear) && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount)) return true;
    // Not swallowed: the line edit still needs its own focus event, and the base class gets to see
    // it too.
    if (e->type() == QEvent::FocusOut) {
        if (watched == edtfrom) edtfromExit();
        if (watched == edtto) edttoExit();
    }
    // A click in these boxes opens a dialog or changes the year instead of placing the cursor, so
    // the press is swallowed. Either box of a pair, period or date, stands for that end of the
    // range.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate || watched == edttoperiod || watched == edttodate) {
            periodBoxClick(watched == edtfromperiod || watched == edtfromdate);
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

// Makes an option the current one and sets the boxes it shares with other options to its own
// starting values. arrangePanel comes last, since it reads option_ and those boxes.
void Tqvqpmoney::optionClick(int no)
{
    // The same exception for option 30 as in the constructor; the two tests have to stay alike, or
    // a button could be enabled and do nothing.
    if (!masterFileOptionBuilt(no) && no != 30) return;
    option_ = no;
    ctx().reportno = no;
    // The dates report starts without the last pay date, the register in landscape.
    if (no == 4) cmblastpd->setCurrentText(QStringLiteral("No"));
    if (no == 13) cmblastpd->setCurrentText(QStringLiteral("Yes"));
    // For 12 and 15 the box asks about a new page, for 13 about blank names. All three start on
    // "No", so an answer given under another option is not carried over.
    if (no == 12 || no == 13 || no == 15) cmbnewpage->setCurrentText(QStringLiteral("No"));
    // The payment-method box comes up on "All" for the options that show it.
    if (no == 3 || no == 23 || cmbselect->currentText() == QLatin1String("Employee Type")) cmbpmethod->setCurrentText(QStringLiteral("All"));
    if (no == 23) cmbnstpmethod->setCurrentText(QStringLiteral("All"));
    // Matters when the option is set from code rather than by a click. setChecked does not emit
    // clicked, so this does not call the method again.
    if (QRadioButton* b = buttons_[no]) b->setChecked(true);
    arrangePanel();
}

// Shows the boxes that belong to the option and the selection, and hides the others. Several boxes
// and labels serve more than one question, so a label has to change together with the meaning of
// its box. It only arranges; the boxes' texts are left to the other handlers.
void Tqvqpmoney::arrangePanel()
{
    const QString sel = cmbselect->currentText();
    const bool etype = sel == QLatin1String("Employee Type");
    // The employee-type choice uses the same label as the payment method. When both would apply,
    // for example option 3 with "Employee Type" selected, the type box takes the place of the
    // method box.
    const bool methods = option_ == 3 || option_ == 23 || etype;
    lblpmethod->setVisible(methods);
    lblpmethod->setText(etype ? QStringLiteral("Employee Type") : QStringLiteral("Payment Method"));
    cmbpmethod->setVisible((option_ == 3 || option_ == 23) && !etype);
    cmbetype->setVisible(etype);
    const Context& c = ctx();
    const bool twoCurrencies = c.periodmode != QLatin1String("A") && c.periodmode != QLatin1String("N") && !c.periodmode.isEmpty();
    lblnstpmethod->setVisible(option_ == 23 && twoCurrencies);
    cmbnstpmethod->setVisible(option_ == 23 && twoCurrencies);
    cmbsex->setVisible(option_ == 22);
    lblselect->setVisible(option_ == 4 || option_ == 6);
    cmbselect->setVisible(option_ == 4 || option_ == 6);
    const bool nonFds = sel == QLatin1String("Non-FDS");
    // One yes/no box with two meanings: the last pay date for option 4 and landscape for option
    // 13. request() reads it as lastPaid or monthlyRegister according to the option.
    cmblastpd->setVisible((option_ == 4 || option_ == 13) && !nonFds);
    // One label in front of three boxes: cmbsalary for options 6 and 14, cmblastpd for 4 and 13,
    // cmbnet for 23.
    lblsalary->setVisible((option_ == 4 || option_ == 6 || option_ == 13 || option_ == 14 || option_ == 23) && !nonFds);
    lblsalary->setText(option_ == 4    ? QStringLiteral("Print Last Pay Date")
                       : option_ == 13 ? QStringLiteral("Print in Landscape (Sideways)")
                       : option_ == 23 ? QStringLiteral("Print Net Salary")
                                       : QStringLiteral("Print Salary/Rate/None"));
    cmbsalary->setVisible((option_ == 6 || option_ == 14) && !nonFds);
    cmbnet->setVisible(option_ == 23);
    lblabsent->setVisible(option_ == 3);
    lblskilled->setVisible(option_ == 15);
    cmbskilled->setVisible(option_ == 15);
    absentBox->setVisible(option_ == 3);
    // Only options 22 and 26 set this label here. Otherwise it keeps the text cmbselectChange gave
    // it.
    if (option_ == 22) lblchoice->setText(QStringLiteral("Specific Gender"));
    // The anniversaries of one month, or of all; the terminated employees of a year by month.
    const bool yearMonths = sel == QLatin1String("Terminated Employees") && cmbflag->currentText() == QLatin1String("Yes");
    if (option_ == 26) lblchoice->setText(QStringLiteral("Enter Month"));
    cmbmonth->setVisible(option_ == 26 || yearMonths);
    // The options that ask about a page change. Option 13 is left out because it uses the same box
    // for another question and under a condition of its own.
    static const QList<int> pageOptions{1, 2, 3, 4, 5, 6, 7, 9, 12, 14, 15, 17, 19, 20, 21, 22, 26, 28};
    // The register's box asks for blank names; it shows while the landscape box reads "Yes".
    cmbnewpage->setVisible(pageOptions.contains(option_) || (option_ == 13 && cmblastpd->currentText() == QLatin1String("Yes")));
    // Looked up by its object name, and skipped when there is no such label.
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->setText(option_ == 13 ? QStringLiteral("Print Blank Names")
                   : option_ == 12 ? QStringLiteral("Change Page for New Cost Centre")
                   : option_ == 15 ? QStringLiteral("Change Page for New Grade")
                                   : QStringLiteral("Change Page for New Pay Point"));
    // The title depends on the option, so callers of arrangePanel need not rebuild the name
    // themselves.
    buildFileName();
}

// Sets up the boxes that go with the selection: number bounds, a yes/no flag, a year or a period
// range. Each run puts the bounds and the flag back to the defaults of that selection, so values
// meant to last must be set after it. The month box is left to arrangePanel at the end.
void Tqvqpmoney::cmbselectChange()
{
    settle(cmbselect, kSelections, QStringLiteral("All Staff"));
    const QString sel = cmbselect->currentText();
    nameText_ = sel;
    const bool numbers = sel == QLatin1String("Age") || sel == QLatin1String("Age at Year End") || sel == QLatin1String("Years Worked");
    const bool flag = sel == QLatin1String("NSSA Flag") || sel == QLatin1String("Tax Directive") || sel == QLatin1String("Other Employment");
    const bool terminated = sel == QLatin1String("Terminated Employees");
    edtfrom->setVisible(numbers);
    edtto->setVisible(numbers);
    // The opening bounds differ by selection: 56 to 56 for the age, 56 to 99 for the age at year
    // end, 11 to 99 for the years worked. The other selections get 1 to 99 in hidden boxes, which
    // request() still reads.
    if (sel == QLatin1String("Age")) {
        edtfrom->setText(QStringLiteral("56"));
        edtto->setText(QStringLiteral("56"));
        lblchoice->setText(QStringLiteral("Enter Age"));
    } else if (sel == QLatin1String("Age at Year End")) {
        edtfrom->setText(QStringLiteral("56"));
        edtto->setText(QStringLiteral("99"));
        lblchoice->setText(QStringLiteral("Enter Age"));
    } else if (sel == QLatin1String("Years Worked")) {
        edtfrom->setText(QStringLiteral("11"));
        edtto->setText(QStringLiteral("99"));
        lblchoice->setText(QStringLiteral("Enter Years Worked"));
    } else {
        edtfrom->setText(QStringLiteral("1"));
        edtto->setText(QStringLiteral("99"));
    }
    // The flag box either asks for the value of an employee flag or, for terminated employees,
    // whether a single year is wanted.
    cmbflag->setVisible(flag || terminated);
    if (flag) {
        lblchoice->setText(sel + QStringLiteral(" Flag"));
        cmbflag->setCurrentText(QStringLiteral("Yes"));
    }
    if (terminated) {
        lblchoice->setText(QStringLiteral("Specific Year?"));
        cmbflag->setCurrentText(QStringLiteral("No"));
        // cmballChange drops the terminated selection under any other scope, so the two have to be
        // set together. The scope box is then hidden, as there is no choice left in it.
        cmball->setCurrentText(QStringLiteral("All Employees"));
    }
    cmball->setVisible(!terminated);
    // Terminated employees start on "No" for a specific year, so the year is not wanted yet;
    // cmbflagChange shows it on a "Yes".
    edtscryear->setVisible(false);
    cmbmonth->setVisible(false);
    // The period range of the new employees, from the viewed year's calendar.
    const bool newOnes = sel == QLatin1String("New Employees");
    if (newOnes) {
        refreshRange();
        showPeriods();
    }
    for (QWidget* w : {static_cast<QWidget*>(lblfromperiod), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(lbltoperiod), static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->setVisible(newOnes);
    arrangePanel();
}

// Keeps the scope and the terminated selection in step from the other side: terminated employees
// exist only under "All Employees".
void Tqvqpmoney::cmballChange()
{
    settle(cmball, kMasterScopes, QStringLiteral("Current Employees Only"));
    // Away from "All Employees" the terminated selection goes back to the whole staff.
    if (cmbselect->currentText() == QLatin1String("Terminated Employees") && cmball->currentText() != QLatin1String("All Employees")) {
        cmbselect->setCurrentText(QStringLiteral("All Staff"));
        // Called directly because setting the text in code does not emit textActivated. It hides
        // the flag and year boxes and shows the scope box again.
        cmbselectChange();
    }
    buildFileName();
}

// For terminated employees the flag means one year or all years, and opens or closes the year box.
// For the other flag selections only the panel is arranged again.
void Tqvqpmoney::cmbflagChange()
{
    if (cmbflag->currentText() != QLatin1String("Yes") && cmbflag->currentText() != QLatin1String("No")) cmbflag->setCurrentText(QStringLiteral("Yes"));
    if (cmbselect->currentText() == QLatin1String("Terminated Employees")) {
        const bool year = cmbflag->currentText() == QLatin1String("Yes");
        edtscryear->setVisible(year);
        // buildFileName and request() read the month box even when it is hidden, so a "Mar" left
        // behind would still end up in the name and the request.
        if (!year) cmbmonth->setCurrentText(QStringLiteral("All"));
    }
    arrangePanel();
}

// Switches the folder boxes and the ranges together, from the button or from F1. pptRangeShown is
// set before showRanges is called to apply it.
void Tqvqpmoney::btnoptionsClick()
{
    optionsShown_ = !optionsShown_;
    for (QWidget* w : {static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(edtpfolder)}) w->setVisible(optionsShown_);
    pptRangeShown = optionsShown_;
    showRanges();
    btnoptions->setText(optionsShown_ ? QStringLiteral("Hide all Options (F1)") : QStringLiteral("Show all Options (F1)"));
}

// Gives the scope as one letter: T for the employees terminated in one year, U for all terminated
// ones, otherwise Y, A or C from the scope box. The terminated selection is tested first, because
// the scope box then reads "All Employees" and would give A. request() takes the year from the
// year box only for T.
QString Tqvqpmoney::scopeLetter() const
{
    if (cmbselect->currentText() == QLatin1String("Terminated Employees"))
        return cmbflag->currentText() == QLatin1String("Yes") ? QStringLiteral("T") : QStringLiteral("U");
    const QString s = cmball->currentText();
    return s == QLatin1String("This Year to Date") ? QStringLiteral("Y") : s == QLatin1String("All Employees") ? QStringLiteral("A") : QStringLiteral("C");
}

// The option number is used as the index unchecked, so the catalogue needs an entry for each
// option in the table.
QString Tqvqpmoney::fileTitle() const { return reportCatalogues().moneyreportnames[size_t(option_)]; }

// Builds the output name from the company, the report title and the choices, and sets the shared
// name and path used for the file. Because the boxes can change up to the last moment, runReport
// calls it once more before the run.
void Tqvqpmoney::buildFileName()
{
    Context& c = ctx();
    SharedVars& v = vars();
    // Has to come before v.filedate is read below.
    h44filedate();
    c.outfiletitle = c.c2comp + QLatin1Char(' ') + fileTitle();
    QString name;
    if (cmbselect->currentText() == QLatin1String("Terminated Employees")) {
        // Month and year are optional here: March 2024 gives "Terminated Employees  Mar 2024" with
        // two spaces before the month, "All" with a year leaves the month out, and without a year
        // neither part appears unless a month is set. The file date is not used.
        name = c.outfiletitle + QStringLiteral(" Terminated Employees ");
        if (cmbmonth->currentText() != QLatin1String("All")) name += QLatin1Char(' ') + cmbmonth->currentText() + QLatin1Char(' ');
        if (cmbflag->currentText() == QLatin1String("Yes")) name += edtscryear->text();
    } else {
        name = c.outfiletitle + v.filedate + QLatin1Char(' ') + nameText_;
    }
    v.outfilename = name + QLatin1Char('.') + c.outfileext;
    // A slash in the name would be read as a folder, so it is taken out of the path: "A/B" becomes
    // "AB". The name shown in the box keeps it.
    v.outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(v.outfilename).remove(QLatin1Char('/')));
    edtfilename->setText(v.outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// Gives the question to ask before a run in the given mode, P for preview and F for PDF; other
// modes get the Excel question. An empty text means nothing is asked.
QString Tqvqpmoney::question(const QString& printmode) const
{
    if (printmode == QLatin1String("P")) return QStringLiteral("Are you sure you want to Preview this Report?");
    if (printmode == QLatin1String("F")) return kPdfQuestion;
    // The register and the take-on sheets have no spreadsheet: no question, the run says so.
    if (option_ == 13 || option_ == 25) return QString();
    return kExcelQuestion;
}

// Copies the boxes and the context values into one request. The order of some lines matters,
// because later fields and captions are built from earlier ones.
MasterFileRequest Tqvqpmoney::request() const
{
    const Context& c = ctx();
    MasterFileRequest r;
    r.option = option_;
    r.selection = cmbselect->currentText();
    r.scope = scopeLetter();
    r.fromnumber = edtfrom->text().toInt();
    r.tonumber = edtto->text().toInt();
    r.flagchoice = cmbflag->currentText() == QLatin1String("Yes") ? QStringLiteral("Y") : QStringLiteral("N");
    r.etypecode = typeCode(cmbetype->currentText());
    r.etypeText = cmbetype->currentText();
    const qsizetype month = kMonths.indexOf(cmbmonth->currentText());
    // "Mar" gives 3. "All" at position 0 and an unknown text at -1 both give 13, which stands for
    // no single month.
    r.month = month >= 1 ? int(month) : 13;
    r.salary = cmbsalary->currentText();
    r.sex = cmbsex->currentText();
    r.twoCurrencies = c.periodmode != QLatin1String("A") && c.periodmode != QLatin1String("N") && !c.periodmode.isEmpty();
    r.oldNumbers = c.p7flag54.trimmed() == QLatin1String("Y");
    r.viewyear = r.scope == QLatin1String("T") ? edtscryear->text().toInt() : c.viewyear;
    r.paydate = QDate::fromString(c.c2paydate, QStringLiteral("dd/MM/yyyy"));
    // A missing or unreadable pay date becomes today, so the date fallbacks below have a valid
    // date to end on.
    if (!r.paydate.isValid()) r.paydate = QDate::currentDate();
    // New Employees: the pay days of the chosen periods.
    const auto payday = [&c](int p) {
        // A period outside the calendar, or one with an unreadable pay day, gives an invalid date
        // for the two checks below to replace.
        return p >= 0 && size_t(p) < c.periodpayday.size() ? QDate::fromString(c.periodpayday[size_t(p)].trimmed(), QStringLiteral("dd/MM/yyyy")) : QDate();
    };
    r.firstdate = payday(c.fromperiod);
    r.lastdate = payday(c.toperiod);
    // First date before last date: the last one falls back on the first, which must be valid by
    // then. With neither pay day known, both become the pay date.
    if (!r.firstdate.isValid()) r.firstdate = r.paydate;
    if (!r.lastdate.isValid()) r.lastdate = r.firstdate;
    // The index of the print order the sort box shows (the first when it shows none).
    const SortOrders orders = sortOrdersFor(SortTable::Master, {QStringLiteral("P"), c.onepayppt, c.p7flag74, c.q1flag21});
    // Captions and indexes run side by side from 1. The first index is the default, and the loop
    // replaces it when the box's caption is found.
    r.sortIndex = orders.indexes[1];
    for (int k = 1; k <= orders.choicecount; ++k)
        if (orders.captions[size_t(k)] == cmbsort->currentText()) r.sortIndex = orders.indexes[size_t(k)];
    r.orderText = cmborder->currentText();
    r.fromppt = c.fromppt;
    r.toppt = c.toppt;
    // An employee range has a meaning only within one pay point. Over several, the request keeps
    // its own initial range.
    if (c.fromppt == c.toppt) {
        r.firstemp = vars().firstemp;
        r.lastemp = vars().lastemp;
    }
    r.newPage = cmbnewpage->currentText() == QLatin1String("Yes");
    // Grows in steps, for example "Printed Current Employees Only - Employee Type Casual". Option
    // 15 adds the skill level further down.
    r.optioncaption = QStringLiteral("Printed ") + cmball->currentText();
    if (r.selection != QLatin1String("All Staff")) r.optioncaption += QStringLiteral(" - ") + r.selection;
    if (r.selection == QLatin1String("Employee Type")) r.optioncaption += QLatin1Char(' ') + cmbetype->currentText();
    // Passed the request as filled so far, so a field that the caption comes to depend on has to
    // be set above this line.
    r.selectioncaption = selectionCaptionOf(r, cmball->currentText());
    r.lastPaid = option_ == 4 && cmblastpd->currentText() == QLatin1String("Yes");
    r.monthlyRegister = option_ == 13 && cmblastpd->currentText() == QLatin1String("Yes");
    r.blankRegister = option_ == 13 && cmbnewpage->currentText() == QLatin1String("Yes");
    r.scopeText = cmball->currentText();
    const auto code = [](const QString& text) { return paymentMethodCode(text, true); };
    r.pmethod = code(cmbpmethod->currentText());
    r.usdpmethod = code(cmbnstpmethod->currentText());
    r.pmethodText = cmbpmethod->currentText();
    r.usdpmethodText = cmbnstpmethod->currentText();
    r.printNet = cmbnet->currentText() == QLatin1String("Yes");
    r.firstNameOrder = c.p7sector.trimmed() == QLatin1String("Agr");
    // Only an exact "No" leaves the absent employees out.
    r.printAbsent = absentBox->currentText() != QLatin1String("No");
    r.jointAccounts = c.p7flag99.trimmed() == QLatin1String("Y");
    r.cellAccounts = c.p7flag100.trimmed() == QLatin1String("Y");
    r.payGenerated = c.p7flag87.trimmed() == QLatin1String("Y");
    const QString skill = cmbskilled->currentText();
    // "All Skills" gets no code, so the caption line below adds nothing for it.
    r.skill = skill == QLatin1String("Skilled")          ? QStringLiteral("S")
              : skill == QLatin1String("Semi Skilled")    ? QStringLiteral("E")
              : skill == QLatin1String("Unskilled")       ? QStringLiteral("U")
              : skill == QLatin1String("Skilled Technical") ? QStringLiteral("T")
                                                          : QString();
    if (option_ == 15 && !r.skill.isEmpty()) r.optioncaption += QStringLiteral(" - ") + skill;
    return r;
}

// Last step before the report: refuses the spreadsheet for options 13 and 25, brings the order box
// and the file name up to date and runs. Returns false after a refusal, otherwise the result of
// runMasterFileReport.
bool Tqvqpmoney::runReport()
{
    // question() returns an empty text for the same two options, so this message is what the user
    // sees. A new option without a spreadsheet has to be added in both places.
    if (ctx().printmode == QLatin1String("E") && (option_ == 13 || option_ == 25)) {
        dialogs().message(QStringLiteral("Sorry but this option is not available in Excel Format"));
        return false;
    }
    // The alphabetic master file is read by surname, or by first name in the agricultural sector;
    // the order box its heading reads says which.
    if (option_ == 8)
        cmborder->setCurrentText(ctx().p7sector.trimmed() == QLatin1String("Agr") ? QStringLiteral("First Name") : QStringLiteral("Surname"));
    buildFileName();
    // request() reads the order box, so it is called only after that box has been set above.
    return runMasterFileReport(request(), &runprogress);
}

// Also called directly by eventFilter with the keys typed in the sort and choice boxes. F1 is
// handled here, the rest by the base class.
void Tqvqpmoney::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        btnoptionsClick();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// Makes the screen known under its name. The registered function builds a new dialog at each call,
// so each one keeps and restores the shared values for itself.
void installMasterFileScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqpmoney"), [](QWidget* parent) -> QDialog* { return new Tqvqpmoney(parent); });
}

} // namespace qv
