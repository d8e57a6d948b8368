/*
 * Shows one employee's year-to-date allowance and deduction lines with the matching pay totals,
 * and sends them out as a preview, PDF or spreadsheet. The work starts at the first show:
 * FormActivate loads the employee list, yearSetup prepares the year and its periods, and
 * showEmployee reads the lines of one employee. From there data flows one way: refreshLines fills
 * lines_ from the database, applyFilters cuts it down to shownAllows_ and shownDedns_ by the
 * option boxes, and the grids, captions and file name follow. The screen shares its state with the
 * rest of the program through ctx(), vars() and repvars(), so those fields must be set before the
 * helpers that read them are called. output repeats the reading and filtering before it builds the
 * report, so the report uses the same filtered lines as the grids.
 */
#include "screens/reports/qvytdallowscr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportheads.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportscreens.h"
#include "screens/reports/reportwidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace qv {

using ytdenq::YtdLine;
using ytdenq::YtdOptions;

namespace {

using reportwidgets::is;

// The same list fills the option boxes, gives the double click its order and tells optionChanged
// which texts are allowed, so the three cannot drift apart.
const QStringList kNoYes = {QStringLiteral("No"), QStringLiteral("Yes")};
// The chosen text itself goes to the filters as YtdOptions::currency. Rewording an entry here
// changes what they receive, not just what the user sees.
const QStringList kCurrencies = {QStringLiteral("Just ZWG"), QStringLiteral("Just US$"), QStringLiteral("Both Currencies"), QStringLiteral("All")};

// The pattern asks for thousands separators and two decimals, so 1234.5 is meant to read 1,234.50.
QString money(double v) { return formatFloat(v, QStringLiteral("##,###,###,##0.00")); }

// Rebuilds a grid's model from plain text rows. Cells land in column order, so each row must list
// its values in the order of the headings. An empty row list leaves just the headings.
void fill(QStandardItemModel* m, const QStringList& heads, const std::vector<QStringList>& rows)
{
    // clear() drops the headings along with the rows, so the labels have to be set after it. It
    // also loses the view's selection, which is why showEmployee selects the row again after a
    // reload.
    m->clear();
    m->setHorizontalHeaderLabels(heads);
    for (const QStringList& r : rows) {
        QList<QStandardItem*> items;
        for (const QString& s : r) {
            // The item has no owner until appendRow hands it to the model, which deletes it at the
            // next clear().
            auto* it = new QStandardItem(s);
            it->setEditable(false);
            items << it;
        }
        m->appendRow(items);
    }
}

} // namespace

// Builds the widgets first, because the option boxes exist only after buildForm. No employee is
// loaded here; that waits for the first show.
Tqvytdallow::Tqvytdallow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Allowances and Deductions By Period"));
    buildForm();
    // Option defaults.
    cmbxmas->setCurrentText(QStringLiteral("No"));
    cmbjustpaye->setCurrentText(QStringLiteral("No"));
    cmbtaxable->setCurrentText(QStringLiteral("Yes"));
    cmbcurrency->setCurrentText(QStringLiteral("All"));
    cmbjustdedns->setCurrentText(QStringLiteral("No"));
    cmball->setCurrentText(QStringLiteral("No"));
}

// Creates the widgets, lays them out and connects them, in that order, since the layout and the
// connections use the pointers set at the top. Data comes later, from FormActivate.
void Tqvytdallow::buildForm()
{
    // Makes a read-only table and its model together. The model is passed by reference so that the
    // member pointer is set here, and it belongs to the dialog because a Qt view does not take
    // ownership of its model.
    auto grid = [this](const char* name, QStandardItemModel*& model) {
        auto* g = makeNamed<QTableView>(this, name);
        model = new QStandardItemModel(this);
        g->setModel(model);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        return g;
    };
    // Has to come before the next line, which already uses the heading's edits. They are hidden
    // but still filled by FormActivate.
    makePeriodHeading(this, CompanyName);
    for (QLineEdit* e : {edttaxyear, edtupdates, edtperiod, edtpdaysleft}) e->hide();
    edtempno = makeEdit(this, "edtempno", false);
    // Five characters is also the width edtempnoExit pads a typed number to, so the two must
    // change together.
    edtempno->setMaxLength(5);
    edtfirst = makeEdit(this, "edtfirst", true);
    dblpname = makeCombo(this, "dblpname", {});
    dblpname->setToolTip(QStringLiteral("Click on Drop Down Arrow to see list of Employees"));
    dblpname->setMaxVisibleItems(40);
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dbgmaster = grid("dbgmaster", masterModel_);
    dbgidmaster = grid("dbgidmaster", idmasterModel_);
    // The navigator: first, prior, next and last over the employee list.
    DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* navRow = new QHBoxLayout(DBNav1);
    navRow->setContentsMargins(0, 0, 0, 0);
    for (const char* which : {"First", "Prior", "Next", "Last"}) {
        const QString word = QString::fromLatin1(which);
        QPushButton* b = placed(navRow, makeButton(DBNav1, QStringLiteral("DBNav1") + word, word));
        // These buttons stop at the ends of the list: with ten employees, Next on index 9 stays on
        // 9. btnnextClick and btnpriorClick behave differently and close the screen there. With
        // nobody current (index -1), Next and Prior both land on 0.
        connect(b, &QPushButton::clicked, this, [this, word] {
            if (emps_.empty()) return;
            int i = current_;
            if (word == QLatin1String("First")) i = 0;
            else if (word == QLatin1String("Last")) i = int(emps_.size()) - 1;
            else if (word == QLatin1String("Next")) i = std::min(i + 1, int(emps_.size()) - 1);
            else i = std::max(i - 1, 0);
            showEmployee(i);
        });
    }
    edtppt = makeEdit(this, "edtppt", true);
    edtgrade = makeEdit(this, "edtgrade", true);
    edtenddate = makeEdit(this, "edtenddate", true);
    lblenddate = makeLabel(this, "lblenddate", QStringLiteral("Termination Date"));
    lblidno = makeLabel(this, "lblidno", QStringLiteral("Id Number "));
    edtscryear = makeEdit(this, "edtscryear", true);
    cmball = makeCombo(this, "cmball", kNoYes);
    cmbperiod = makeCombo(this, "cmbperiod", {});
    btnnextp = makeButton(this, "btnnextp", QStringLiteral("Next &Period"), {.enterMayPress = true});
    btnlastp = makeButton(this, "btnlastp", QStringLiteral("&Last Period"), {.enterMayPress = true});
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")});
    lblsem = makeLabel(this, "lblsem", QStringLiteral("Semester"));
    cmbxmas = makeCombo(this, "cmbxmas", kNoYes);
    lblxmas = makeLabel(this, "lblxmas", QStringLiteral("Just Xmas Bonuses"));
    cmbjustpaye = makeCombo(this, "cmbjustpaye", kNoYes);
    lbljustpaye = makeLabel(this, "lbljustpaye", QStringLiteral("Just PAYE"));
    cmbjustdedns = makeCombo(this, "cmbjustdedns", kNoYes);
    lbljustdedns = makeLabel(this, "lbljustdedns", QStringLiteral("Just Std Dedns"));
    cmbtaxable = makeCombo(this, "cmbtaxable", kNoYes);
    lbltaxable = makeLabel(this, "lbltaxable", QStringLiteral("Just Taxable Earnings"));
    cmbcurrency = makeCombo(this, "cmbcurrency", kCurrencies);
    // An editable box can hold text outside its list; optionChanged puts such text back to "All".
    cmbcurrency->setEditable(true);
    lblcurrency = makeLabel(this, "lblcurrency", QStringLiteral("Currency Paid"));
    dbgallow = grid("dbgallow", allowModel_);
    dbgdedn = grid("dbgdedn", dednModel_);
    dbgyallow = grid("dbgyallow", yallowModel_);
    dbgydedn = grid("dbgydedn", ydednModel_);
    dbgtran = grid("dbgtran", tranModel_);
    dbgnsttran = grid("dbgnsttran", nsttranModel_);
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show Other Grid"), {.enterMayPress = true});
    edtdays = makeEdit(this, "edtdays", true);
    lbldays = makeLabel(this, "lbldays", QStringLiteral("Days Worked"));
    lblmoney = makeLabel(this, "lblmoney", QString());
    edtfilepathname = makeEdit(this, "edtfilepathname", true);
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview (F5)"));
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("PDF"));
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Excel (F8)"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit (Esc)"));
    imgexit2 = makeImage(this, "imgexit2", QStringLiteral("Exit (Esc)"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"), {.enterMayPress = true});
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"), {.enterMayPress = true});
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel (F8)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), {.enterMayPress = true});
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"), {.enterMayPress = true});
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"), {.enterMayPress = true});
    btnshowallows = makeButton(this, "btnshowallows", QStringLiteral("Just Allows"), {.enterMayPress = true});
    // Hidden buttons keep their connections. The images and the function keys reach the same
    // slots, and code can still fire a hidden button through click().
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit, btnnext, btnprior, btnshowallows}) b->hide();

    // ---- layout ----
    auto* form = new QGridLayout;
    int row = 0;
    // Adds one caption and widget row and moves the row counter on. When a ready label is passed
    // the caption text is ignored; this is used for labels that visibility or showEmployee must
    // hide together with their widget.
    auto put = [&](const QString& caption, QWidget* w, QLabel* lbl = nullptr) {
        QLabel* l = lbl ? lbl : new QLabel(caption, this);
        form->addWidget(l, row, 0);
        form->addWidget(w, row, 1);
        ++row;
    };
    put(QStringLiteral("Company"), edtcompany);
    put(QString(), edtcompanyname);
    put(QStringLiteral("Employee Number"), edtempno);
    put(QStringLiteral("First Name"), edtfirst);
    put(QStringLiteral("Name"), dblpname);
    put(QStringLiteral("Sort Option"), cmbsort);
    put(QStringLiteral("Pay Point"), edtppt);
    put(QStringLiteral("Grade"), edtgrade);
    put(QString(), edtenddate, lblenddate);
    form->addWidget(lblidno, row++, 0, 1, 2);
    put(QStringLiteral("Tax Year"), edtscryear);
    put(QStringLiteral("All Periods"), cmball);
    put(QStringLiteral("Pay Period"), cmbperiod);
    // Both buttons sit on one grid row, so the counter moves on with the second one only.
    form->addWidget(btnnextp, row, 0);
    form->addWidget(btnlastp, row++, 1);
    put(QString(), cmbsem, lblsem);
    put(QString(), cmbxmas, lblxmas);
    put(QString(), cmbjustpaye, lbljustpaye);
    put(QString(), cmbjustdedns, lbljustdedns);
    put(QString(), cmbtaxable, lbltaxable);
    put(QString(), cmbcurrency, lblcurrency);
    put(QString(), edtdays, lbldays);
    form->addWidget(lblmoney, row++, 0, 1, 2);
    put(QStringLiteral("File Name"), edtfilepathname);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addWidget(dbgmaster, 1);
    left->addWidget(dbgidmaster, 1);
    left->addWidget(DBNav1);
    auto* grids = new QGridLayout;
    // The one-period and all-periods grids share their places.
    grids->addWidget(dbgallow, 0, 0);
    grids->addWidget(dbgyallow, 0, 0);
    grids->addWidget(dbgdedn, 1, 0);
    grids->addWidget(dbgydedn, 1, 0);
    // The two pay total grids share a cell as well. showEmployee and btnoptionsClick keep one of
    // them hidden; showing both would draw them on top of each other.
    grids->addWidget(dbgtran, 2, 0);
    grids->addWidget(dbgnsttran, 2, 0);
    auto* images = new QHBoxLayout;
    // Hidden widgets take no room in a Qt layout, so the hidden buttons and heading edits can
    // stand in this row without leaving gaps.
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, btnoptions, imgexit, imgexit2, btnpreview, btnpdf, btnexcel,
                                                      btnexit, btnnext, btnprior, btnshowallows, edttaxyear, edtupdates, edtperiod, edtpdaysleft})
        images->addWidget(w);
    images->addStretch();
    auto* right = new QVBoxLayout;
    right->addLayout(images);
    right->addLayout(grids, 1);
    auto* outer = new QHBoxLayout(this);
    outer->addLayout(left);
    outer->addLayout(right, 1);

    // ---- wiring ----
    connect(btnpreview, &QPushButton::clicked, this, &Tqvytdallow::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvytdallow::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvytdallow::btnexcelClick);
    connect(imgpreview, &QToolButton::clicked, this, &Tqvytdallow::btnpreviewClick);
    connect(imgpdf, &QToolButton::clicked, this, &Tqvytdallow::btnpdfClick);
    connect(imgexcel, &QToolButton::clicked, this, &Tqvytdallow::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    connect(imgexit, &QToolButton::clicked, this, &QDialog::close);
    connect(imgexit2, &QToolButton::clicked, this, &QDialog::close);
    connect(btnnext, &QPushButton::clicked, this, &Tqvytdallow::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &Tqvytdallow::btnpriorClick);
    connect(btnnextp, &QPushButton::clicked, this, &Tqvytdallow::btnnextpClick);
    connect(btnlastp, &QPushButton::clicked, this, &Tqvytdallow::btnlastpClick);
    connect(btnoptions, &QPushButton::clicked, this, &Tqvytdallow::btnoptionsClick);
    // The PAYE screens' entry: the employee's allowances of the period's range previewed.
    connect(btnshowallows, &QPushButton::clicked, this, [this] {
        const Context& c = ctx();
        const QString letter =
            ytdshowperiod_ >= 0 && size_t(ytdshowperiod_) < c.periodcurrency.size() ? c.periodcurrency[size_t(ytdshowperiod_)] : QString();
        if (!number_.isEmpty()) ytdenq::previewPayeYtdAllowances(number_, c.viewyear, ytdshowperiod_, letter);
    });
    // activated comes only from the user's own choice, so yearSetup can clear and refill this box
    // without setting off cmbperiodClick.
    connect(cmbperiod, &QComboBox::activated, this, [this](int) { cmbperiodClick(); });
    // currentTextChanged also fires when code sets the text. The double click in eventFilter
    // relies on that, and it is the reason yearSetup raises busy_ around its own change.
    connect(cmbsem, &QComboBox::currentTextChanged, this, [this](const QString&) { cmbsemChange(); });
    cmbsem->installEventFilter(this);
    for (QComboBox* box : {cmball, cmbjustpaye, cmbtaxable, cmbxmas, cmbjustdedns, cmbcurrency}) {
        connect(box, &QComboBox::currentTextChanged, this, [this, box](const QString&) { optionChanged(box); });
        box->installEventFilter(this);
    }
    connect(dblpname, &QComboBox::activated, this, [this](int) { dblpnameClick(); });
    // A new order gives every employee a new index. loadEmployees finds the current one again by
    // number, and showEmployee then restores the selection lost when the list models were
    // refilled.
    connect(cmbsort, &QComboBox::activated, this, [this](int) {
        loadEmployees();
        showEmployee(current_);
    });
    // A row number in either list is an index into emps_, because loadEmployees fills the lists in
    // the same order and the views are not given their own sorting.
    connect(dbgmaster, &QTableView::clicked, this, [this](const QModelIndex& i) { showEmployee(i.row()); });
    connect(dbgidmaster, &QTableView::clicked, this, [this](const QModelIndex& i) { showEmployee(i.row()); });
    connect(edtempno, &QLineEdit::editingFinished, this, &Tqvytdallow::edtempnoExit);
    edtempno->installEventFilter(this);
    edtscryear->installEventFilter(this);
    for (QLineEdit* e : {edtfirst, edtfilepathname, edtppt, edtgrade, edtdays}) e->installEventFilter(this);

    // The keys call the same slots as the buttons, so the checks and confirmations inside those
    // slots apply to both.
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this]() { close(); });
    keys->on(ScreenKey::Next, [this]() { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this]() { btnpriorClick(); });
    keys->on(ScreenKey::Preview, [this]() { btnpreviewClick(); });
    keys->on(ScreenKey::Spreadsheet, [this]() { btnexcelClick(); });
}

// Handles the mouse and key behaviour that has no signal of its own. Returning true swallows the
// event; everything else goes on to QDialog.
bool Tqvytdallow::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && watched == edtscryear) {
        edtscryearClick();
        return true;
    }
    // Clears the box for a fresh number and lets the event continue. Leaving it empty changes
    // nothing, since edtempnoExit ignores an empty text.
    if (e->type() == QEvent::MouseButtonRelease && watched == edtempno) edtempno->clear();
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* box = qobject_cast<QComboBox*>(watched)) {
            // A double click steps the box to its next choice.
            static const QStringList kSems = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")};
            // The filter is installed here on the currency box, the semester box and the No/Yes
            // boxes, so the last case covers the No/Yes ones. A box with other choices would need
            // its own list here.
            const QStringList& items = box == cmbcurrency ? kCurrencies : box == cmbsem ? kSems : kNoYes;
            // The step wraps round: "All" is index 3 of the four currencies, and (3 + 1) % 4 gives
            // 0, "Just ZWG". A text not in the list gives -1 and so also leads to the first entry.
            const int i = int(items.indexOf(box->currentText()));
            box->setCurrentText(items.at((i + 1) % int(items.size())));
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* le = qobject_cast<QLineEdit*>(watched);
        if (le && (le == edtfirst || le == edtfilepathname || le == edtppt || le == edtgrade || le == edtdays)
            && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Digits))
            return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Qt sends a show event each time the dialog is shown. The flag lets the set-up run at the first
// one only, so hiding and showing again keeps the employee, year and options.
void Tqvytdallow::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Sets up the screen once, and the order matters: viewyear must be set before yearSetup reads it,
// the employee list must exist before one is picked, and the period must be known before
// showEmployee filters the lines by it.
void Tqvytdallow::FormActivate()
{
    Context& c = ctx();
    a003startup();
    busy_ = true;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.callmode = QStringLiteral("P");
    c.showabsent = QStringLiteral("Y");
    c.staffscope = QStringLiteral("P");
    // Each opening starts on the company's current tax year, whatever year was viewed before.
    c.viewyear = c.c2taxyear;
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(c.updatestext);
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    lblmoney->hide();
    // The menu's mode: the boxes, the grid set-up and "Show Other Grid".
    btnoptions->setVisible(is(c.ytdallowflag, "N") || c.ytdallowflag.isEmpty());
    b58companyfolder();
    loadEmployees();
    busy_ = false;
    yearSetup();
    // The employee in hand when the company shows him first, else the first of the list.
    int first = emps_.empty() ? -1 : 0;
    // Both numbers lose only their trailing blanks, so the leading ones still count in the match.
    // Without a match the first employee stays chosen; with an empty list the index is -1 and
    // showEmployee returns at once.
    if (!is(c.c2showfirst, "N"))
        for (size_t i = 0; i < emps_.size(); ++i)
            if (emps_[i].number == withoutTrailingSpace(c.m1number)) first = int(i);
    showEmployee(first);
}

// Reads the company's employees in the chosen order and refills both lists and the name box.
// Afterwards current_ points to the employee shown before, or is -1 when he is no longer in the
// list, so callers follow with showEmployee.
void Tqvytdallow::loadEmployees()
{
    const Context& c = ctx();
    // The order text is joined into the SQL, so it must come from these fixed strings and never
    // from the box's text. The number ends each order, which keeps employees with the same name in
    // a steady sequence.
    QString order = QStringLiteral("m1number");
    if (cmbsort->currentText() == QLatin1String("Surname")) order = QStringLiteral("m1name, m1first, m1number");
    else if (cmbsort->currentText() == QLatin1String("First Name")) order = QStringLiteral("m1first, m1name, m1number");
    emps_.clear();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1name, m1first, m1ppt, m1idno from qvmaster where m1comp = ? order by ")
                                         + order,
                                     {c.c2comp});
    // Each employee by his stored number (a right-justified "    9" and a "9" are two employees, and
    // his rows are read by it); the lists show it without its blanks.
    while (q.next())
        emps_.push_back({withoutTrailingSpace(q.value(0).toString()), q.value(1).toString().trimmed(), q.value(2).toString().trimmed(),
                         q.value(3).toString().trimmed(), q.value(4).toString().trimmed()});
    // The list with the ID numbers unless the company lists employees without them.
    const bool plain = is(c.q1flag21, "Y");
    // Both lists are filled either way; the flag decides just which one is seen.
    dbgmaster->setVisible(plain);
    dbgidmaster->setVisible(!plain);
    std::vector<QStringList> rows, idrows;
    const QSignalBlocker block(dblpname);
    dblpname->clear();
    for (const Emp& e : emps_) {
        rows.push_back({e.ppt, e.number.trimmed(), e.first, e.name});
        idrows.push_back({e.ppt, e.number.trimmed(), e.first, e.name, e.idno});
        // Entry i of the box is emps_[i], which lets dblpnameClick pass its index straight to
        // showEmployee. The stored number goes along as the entry's data.
        dblpname->addItem(e.name + QStringLiteral(", ") + e.first, e.number);
    }
    const QStringList heads{QStringLiteral("Ppt"), QStringLiteral("Number"), QStringLiteral("First"), QStringLiteral("Name")};
    fill(masterModel_, heads, rows);
    fill(idmasterModel_, heads + QStringList{QStringLiteral("Id No")}, idrows);
    // Keep standing on the employee shown.
    current_ = -1;
    for (size_t i = 0; i < emps_.size(); ++i)
        if (emps_[i].number == number_) current_ = int(i);
}

// The one way to change the employee: lists, name box, number entry and buttons all end here. An
// index outside the list, such as -1, leaves the screen as it was.
void Tqvytdallow::showEmployee(int index)
{
    Context& c = ctx();
    if (index < 0 || size_t(index) >= emps_.size()) return;
    // Several stations: what others posted is seen after a commit.
    if (is(c.p7flag89, "Y")) n00commit();
    current_ = index;
    const Emp& e = emps_[size_t(index)];
    number_ = e.number;
    // The shared context must hold this employee before applyFilters runs, because fileName takes
    // the name for the output file from c.m1name.
    c.m1number = e.number;
    c.m1name = e.name;
    c.m1first = e.first;
    c.m1ppt = e.ppt;
    c.m1idno = e.idno;
    edtempno->setText(e.number.trimmed());
    {
        const QSignalBlocker block(dblpname);
        dblpname->setCurrentIndex(index);
    }
    edtfirst->setText(e.first);
    edtppt->setText(e.ppt);
    // The grade is not part of the list query, so it is read for each employee as he is shown.
    edtgrade->setText(dm().ibquorin.scalar(QStringLiteral("select m1grade from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, e.number})
                          .toString()
                          .trimmed());
    lblidno->setText(QStringLiteral("Id Number ") + e.idno);
    const QString end =
        dm().ibquorin.scalar(QStringLiteral("select d3end from qvdates where d3comp = ? and d3number = ?"), {c.c2comp, e.number}).toString().trimmed();
    edtenddate->setText(end);
    // Box and caption hide together when no end date is found, so nothing stays from the employee
    // shown before.
    edtenddate->setVisible(!end.isEmpty());
    lblenddate->setVisible(!end.isEmpty());
    dbgmaster->selectRow(index);
    dbgidmaster->selectRow(index);
    // The new lines must be read before they are filtered; the other way round the grids would
    // show the previous employee's lines.
    refreshLines();
    applyFilters();
    // The currency letter of the shown period picks the pay total grid: "A" or "N" brings dbgtran,
    // another letter dbgnsttran. The bounds check gives an empty letter to a period outside the
    // list, and that also leads to dbgnsttran.
    const QString pc = ytdshowperiod_ >= 0 && size_t(ytdshowperiod_) < c.periodcurrency.size() ? c.periodcurrency[size_t(ytdshowperiod_)]
                                                                                                  : QString();
    const bool both = !is(pc, "A") && !is(pc, "N");
    dbgnsttran->setVisible(both);
    dbgtran->setVisible(!both);
}

// Prepares the year in c.viewyear: its tables, the period list and the starting semester and
// period. It does not read the employee's lines, so callers go on to showEmployee.
void Tqvytdallow::yearSetup()
{
    Context& c = ctx();
    const int year = c.viewyear;
    ytdenq::loadYearTables(year);
    periodmode_ = c.periodmode;
    // Setting the semester box fires cmbsemChange, which would filter the old lines against a
    // half-changed year. busy_ makes it return at once.
    busy_ = true;
    cmbsem->setCurrentText(is(c.periodmode, "N") ? QStringLiteral("1") : QStringLiteral("All"));
    // An older year opens at period 1, the current and the previous one at their last update. With
    // company year 2023, viewing 2021 gives 1 because 2021 is below 2022, while 2022 gives
    // c.yearupdates.
    ytdshowperiod_ = year < c.c2taxyear - 1 ? 1 : c.yearupdates;
    cmbperiod->clear();
    for (int p = 1; p <= c.yearupdates; ++p) cmbperiod->addItem(QString::number(p));
    cmbperiod->setCurrentText(QString::number(ytdshowperiod_));
    edtscryear->setText(QString::number(year));
    busy_ = false;
    visibility();
}

// Reads the employee's lines for the whole viewed year and replaces lines_. Since they cover the
// year, a change of period or semester needs only applyFilters.
void Tqvytdallow::refreshLines()
{
    const Context& c = ctx();
    if (number_.isEmpty()) return;
    lines_ = ytdenq::readYtdLines(c.c2comp, number_, c.viewyear);
    ytdenq::deriveYtdLines(lines_);
}

// Takes a snapshot of the option boxes. Each user of the options asks for a fresh one, so a box
// changed in between is picked up. The period comes from ytdshowperiod_, which the box and the two
// period buttons all set.
YtdOptions Tqvytdallow::options() const
{
    YtdOptions o;
    o.allPeriods = cmball->currentText() == QLatin1String("Yes");
    o.period = ytdshowperiod_;
    o.semester = cmbsem->currentText();
    o.xmas = cmbxmas->currentText() == QLatin1String("Yes");
    o.justPaye = cmbjustpaye->currentText() == QLatin1String("Yes");
    o.justStdDedns = cmbjustdedns->currentText() == QLatin1String("Yes");
    o.taxable = cmbtaxable->currentText() == QLatin1String("Yes");
    o.currency = cmbcurrency->currentText();
    o.periodmode = periodmode_;
    return o;
}

// Rebuilds everything that depends on the options from lines_, without reading the lines again.
// fillGrids must follow the two shown lists it draws from.
void Tqvytdallow::applyFilters()
{
    const YtdOptions o = options();
    shownAllows_ = ytdenq::shownAllows(lines_, o);
    shownDedns_ = ytdenq::shownDedns(lines_, o);
    fillGrids();
    fillTran();
    periodDetails();
    fileName();
}

// Fills the one-period and the all-periods grids from the same lines, whichever pair is visible,
// so visibility can swap them without a refill. The all-periods rows start with the period.
void Tqvytdallow::fillGrids()
{
    std::vector<QStringList> a, ya, d, yd;
    for (const YtdLine& l : shownAllows_) {
        const QString qty = money(l.qty), amt = money(l.amt);
        a.push_back({QString::number(l.code), l.desc, qty, amt, l.type, l.reg, l.nstflag});
        ya.push_back({QString::number(l.period), QString::number(l.code), l.desc, qty, amt, l.reg, l.nstflag});
    }
    for (const YtdLine& l : shownDedns_) {
        d.push_back({QString::number(l.code), l.desc, money(l.amt)});
        yd.push_back({QString::number(l.period), QString::number(l.code), l.desc, money(l.amt)});
    }
    fill(allowModel_, {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Amount"), QStringLiteral("Typ"),
                       QStringLiteral("Reg"), QStringLiteral("US")},
         a);
    fill(yallowModel_, {QStringLiteral("Period"), QStringLiteral("Cd"), QStringLiteral("Description"), QStringLiteral("Qty"),
                        QStringLiteral("Amount"), QStringLiteral("Reg"), QStringLiteral("US")},
         ya);
    fill(dednModel_, {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount")}, d);
    fill(ydednModel_, {QStringLiteral("Period"), QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount")}, yd);
}

// Builds one condition and runs it for both pay total grids. Binds are added in the order of the
// question marks, so every added condition needs its value appended at the same point.
void Tqvytdallow::fillTran()
{
    const Context& c = ctx();
    const YtdOptions o = options();
    QString where = QStringLiteral("t1comp = ? and t1number = ? and t1actyear = ?");
    QVariantList binds{c.c2comp, number_, c.viewyear};
    if (!o.allPeriods) {
        where += QStringLiteral(" and t1period = ?");
        // With all periods off this is the shown period. With them on and semester 2 chosen, t1sem
        // is bound to "2" instead; with "All", or period mode "A", no further condition is added
        // and the whole year is listed.
        binds << ytdshowperiod_;
    } else if (o.semester != QLatin1String("All") && !is(periodmode_, "A")) {
        where += QStringLiteral(" and t1sem = ?");
        binds << o.semester;
    }
    const QStringList one = {QStringLiteral("t1paydate"), QStringLiteral("t1netsal"), QStringLiteral("t1allows"), QStringLiteral("t1gross"),
                             QStringLiteral("t1dedns"),   QStringLiteral("t1odedns"), QStringLiteral("t1paye"),   QStringLiteral("t1net"),
                             QStringLiteral("t1ben"),     QStringLiteral("t1days"),   QStringLiteral("t1monthend")};
    const QStringList two = {QStringLiteral("t1period"),    QStringLiteral("t1paydate"),   QStringLiteral("t1nstsalary"), QStringLiteral("t1nstearn"),
                             QStringLiteral("t1nstben"),    QStringLiteral("t1nstgross"),  QStringLiteral("t1nstdedns"),  QStringLiteral("t1nstodedns"),
                             QStringLiteral("t1nstpaye"),   QStringLiteral("t1nstnet"),    QStringLiteral("t1rtsalary"),  QStringLiteral("t1rtearn"),
                             QStringLiteral("t1rtben"),     QStringLiteral("t1rtgross"),   QStringLiteral("t1rtdedns"),   QStringLiteral("t1rtodedns"),
                             QStringLiteral("t1rtpaye"),    QStringLiteral("t1rtnet")};
    auto load = [&](QStandardItemModel* m, const QStringList& cols) {
        std::vector<QStringList> rows;
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" from qvtran where ") + where
                                             + QStringLiteral(" order by t1year, t1period"),
                                         binds);
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < cols.size(); ++i) r << q.value(i).toString().trimmed();
            rows.push_back(r);
        }
        QStringList heads;
        // Headings come from the column names without their two-character prefix: t1paydate
        // becomes PAYDATE. A column added to a list gets its heading this way.
        for (const QString& col : cols) heads << col.mid(2).toUpper();
        fill(m, heads, rows);
    };
    load(tranModel_, one);
    load(nsttranModel_, two);
}

// Shows the days worked and the exchange rate caption of the single period in ytdshowperiod_. The
// days box is emptied when the employee has no row for it.
void Tqvytdallow::periodDetails()
{
    Context& c = ctx();
    const YtdOptions o = options();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select t1days, t1lveperiods, t1zimorusd from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = ?"),
        {c.c2comp, number_, c.viewyear, ytdshowperiod_});
    edtdays->setText(q.next() ? formatFloat(q.value(0).toDouble(), QStringLiteral("##0.##")) : QString());
    // The shared period and pay point are set before a08rdcodate is called, so that it does not
    // run with values left by an earlier period.
    c.viewperiod = ytdshowperiod_;
    c.c7ppt = QStringLiteral("999");
    a08rdcodate();
    // The rate of this company's total row of the shown period; none without that row.
    QSqlQuery r = dm().ibquorin.exec(QStringLiteral("select c7usenostra, c7crossrate from qvcotots where c7comp = ? and c7taxyear = ? and "
                                                    "c7period = ? and c7ppt = ?"),
                                     {c.c2comp, c.viewyear, ytdshowperiod_, QStringLiteral("999")});
    // r.next() may be called once only, since a second call would move off the row. The result is
    // kept and guards both values, and rateCaption is told whether the row was there.
    const bool row = r.next();
    lblmoney->setText(ytdenq::rateCaption(row ? r.value(0).toString().trimmed() : QString(), c.q1flag41, row ? r.value(1).toDouble() : 0, row));
    // One rate belongs to one period, so the caption is hidden while all periods are listed.
    lblmoney->setVisible(!o.allPeriods);
}

// Derives the output title, name and path from the employee, year and options, and leaves them in
// the context and vars() for the report run. It has to run again after any of these change, which
// applyFilters sees to.
void Tqvytdallow::fileName()
{
    Context& c = ctx();
    const YtdOptions o = options();
    c.outfiletitle = ytdenq::fileTitle(c.c2comp, number_, c.m1name, c.viewyear, o, cmbperiod->currentText());
    // Called before the folder is read from c.csvfolder two lines on.
    b161whichfolder();
    c.outfileext = QStringLiteral("csv");
    vars().outfilename = c.outfiletitle + QStringLiteral(".csv");
    vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), vars().outfilename);
    edtfilepathname->setText(vars().outfilepath);
}

// Shows the widgets that fit the "All Periods" choice. It touches no data, so it may run before or
// after the grids are filled.
void Tqvytdallow::visibility()
{
    const YtdOptions o = options();
    const bool all = o.allPeriods;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbperiod, btnnextp, btnlastp, dbgallow, dbgdedn, edtdays, lbldays}) w->setVisible(!all);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbxmas, lblxmas, dbgyallow, dbgydedn, cmbjustdedns, lbljustdedns, cmbjustpaye, lbljustpaye,
                                                      cmbtaxable, lbltaxable})
        w->setVisible(all);
    // The semester and currency boxes need all periods, a two-semester year and a period mode
    // other than "A". "Just Xmas Bonuses" on Yes hides them unless "Just PAYE" is Yes too.
    const bool semCur = all && (!o.xmas || o.justPaye) && !is(periodmode_, "A") && ctx().twosem;
    for (QWidget* w : std::initializer_list<QWidget*>{cmbsem, lblsem, cmbcurrency, lblcurrency}) w->setVisible(semCur);
}

// Corrects the changed box, then reads and filters again. Text outside the list falls back to
// "All" for the currency and to "No" for the other boxes.
void Tqvytdallow::optionChanged(QComboBox* box)
{
    if (busy_) return;
    // The corrections below set box texts, which fires this slot again. With busy_ raised the
    // inner calls return at once, and the reload runs once, after the boxes agree.
    busy_ = true;
    if (box == cmbcurrency && !kCurrencies.contains(cmbcurrency->currentText())) cmbcurrency->setCurrentText(QStringLiteral("All"));
    if (box != cmbcurrency && !kNoYes.contains(box->currentText())) box->setCurrentText(QStringLiteral("No"));
    // "Just PAYE" and "Just Std Dedns" exclude each other: the box changed last wins.
    if (box == cmbjustpaye && cmbjustpaye->currentText() == QLatin1String("Yes")) cmbjustdedns->setCurrentText(QStringLiteral("No"));
    if (box == cmbjustdedns && cmbjustdedns->currentText() == QLatin1String("Yes")) cmbjustpaye->setCurrentText(QStringLiteral("No"));
    busy_ = false;
    refreshLines();
    applyFilters();
    visibility();
}

void Tqvytdallow::cmbsemChange()
{
    // Also returns while yearSetup sets the box itself; showEmployee filters afterwards in that
    // case.
    if (busy_) return;
    applyFilters();
}

void Tqvytdallow::cmbperiodClick()
{
    ytdshowperiod_ = cmbperiod->currentText().toInt();
    applyFilters();
}

void Tqvytdallow::btnnextpClick()
{
    ++ytdshowperiod_;
    applyFilters();
}

void Tqvytdallow::btnlastpClick()
{
    if (ytdshowperiod_ > 0) --ytdshowperiod_;
    applyFilters();
}

void Tqvytdallow::edtscryearClick()
{
    Context& c = ctx();
    // Set before the dialog opens, as the dialog works from the shared context. yearSetup then
    // takes whatever year c.viewyear holds, changed or not, and showEmployee reads that year's
    // lines.
    c.kindletter = QStringLiteral("G");
    if (rangeDialogs().showperiodrange) rangeDialogs().showperiodrange();
    yearSetup();
    showEmployee(current_);
}

// Runs on Enter and when the box loses focus. An empty text or the number already shown is
// ignored, so merely passing through the box does not reload the employee.
void Tqvytdallow::edtempnoExit()
{
    const QString typed = edtempno->text().trimmed();
    if (typed.isEmpty() || typed == number_.trimmed()) return;
    // The number as typed, right-justified as the program stores numbers first, then as it stands
    // (a number an older release kept without its blanks).
    for (const QString& wanted : {typed.rightJustified(5, QLatin1Char(' ')), typed})
        for (size_t i = 0; i < emps_.size(); ++i)
            if (emps_[i].number.compare(wanted, Qt::CaseInsensitive) == 0) {
                // Typing 9 first looks for the number padded to five places and shows that
                // employee if he exists; a plain "9" is tried only after the whole list has
                // failed.
                showEmployee(int(i));
                return;
            }
    // number_ and current_ are untouched, so the previous employee stays on the screen while the
    // user types again.
    dialogs().message(kEmployeeNotFound);
    edtempno->clear();
    edtempno->setFocus();
}

void Tqvytdallow::dblpnameClick() { showEmployee(dblpname->currentIndex()); }

// Stepping past the last employee closes the screen, and so does an empty list. When the employee
// shown has dropped out of the list, current_ is -1 and this goes to the first one.
void Tqvytdallow::btnnextClick()
{
    if (current_ + 1 >= int(emps_.size())) {
        close();
        return;
    }
    showEmployee(current_ + 1);
}

void Tqvytdallow::btnpriorClick()
{
    if (current_ <= 0) {
        close();
        return;
    }
    showEmployee(current_ - 1);
}

// Swaps the two pay total grids. The choice lasts until showEmployee runs again and picks the grid
// by the period's currency letter.
void Tqvytdallow::btnoptionsClick()
{
    const bool one = dbgtran->isVisible();
    dbgtran->setVisible(!one);
    dbgnsttran->setVisible(one);
}

void Tqvytdallow::btnpreviewClick() { output(QStringLiteral("P")); }

void Tqvytdallow::btnpdfClick()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?"))) return;
    output(QStringLiteral("F"));
}

void Tqvytdallow::btnexcelClick()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?"))) return;
    output(QStringLiteral("E"));
}

// Produces the report in the given mode: "P" preview, "F" PDF, "E" spreadsheet. It returns false
// with no employee chosen, otherwise the result of n123comprep.
bool Tqvytdallow::output(const QString& printmode)
{
    Context& c = ctx();
    if (number_.isEmpty()) return false;
    // Must be read before the next line hides the button. The button is shown in some menu modes
    // only, so the end of the method puts back this value instead of simply showing it.
    const bool menu = btnoptions->isVisible();
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, DBNav1, btnoptions}) w->hide();
    c.printmode = printmode;
    // Reads and filters again, so the report has the lines as they stand now and the shown lists
    // match the options taken next.
    refreshLines();
    applyFilters();
    const YtdOptions o = options();
    ytdenq::YtdHeadings h;
    h.companyName = c.c2name;
    h.compheading = c.compheading.isEmpty() ? c.c2name : c.compheading;
    h.version = c.versioncaption;
    h.prog = repvars().progname;
    // The pay date of the period printed (not of the company's current period).
    c.fromperiod = c.toperiod = ytdshowperiod_;
    // Runs after the period range is set and before the year and date captions are read, because
    // they are taken from vars() straight after it.
    b40periodcaption();
    h.yearCaption = vars().yearcaption;
    h.updatesCaption = c.updatescaption;
    h.allPeriods = o.allPeriods;
    h.from = ytdenq::fromCaption(o.allPeriods, ytdshowperiod_, o.semester);
    // A single pay date makes sense for one period only, so the heading's date stays empty for all
    // periods.
    if (!o.allPeriods) h.date = vars().datecaption;
    h.xmas = o.xmas;
    h.daysleft = ytdenq::daysLeftCaption(c.c3finalfds, c.twosem, c.c3zfinalfds, c.c3sem, c.periodmode, c.c2pdaysleft);
    h.suppressCurrency = is(periodmode_, "N") || is(periodmode_, "A");
    const Emp& e = emps_[size_t(current_)];
    h.empNumber = e.number;
    h.empPpt = e.ppt;
    h.empFirst = e.first;
    h.empName = e.name;
    // The last argument is true for the spreadsheet alone, so the layouts are built differently
    // for "E" than for preview and PDF.
    ytdenq::YtdReport r = ytdenq::buildYtdReport(shownAllows_, shownDedns_, h, is(printmode, "E"));
    ReportVars& rv = repvars();
    rv.headingmode = QStringLiteral("N");
    // Allowances and deductions go out as two layouts of one combined run, so compcount has to
    // match the number of layouts set here.
    rv.comprep1 = r.allowLayout;
    rv.comprep2 = r.dednLayout;
    rv.compboth = QStringLiteral("Y");
    rv.compcount = 2;
    fileName();
    // The company's file folder for the output, made when missing.
    if (is(printmode, "E")) QDir().mkpath(folderUnderRoot(c.csvfolder));
    if (is(printmode, "F")) QDir().mkpath(folderUnderRoot(c.pdffolder));
    const bool ok = n123comprep();
    // Undoes the hiding from the top of the method. A return added between the two places would
    // leave the screen without its images and navigator.
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, DBNav1}) w->show();
    btnoptions->setVisible(menu);
    showEmployee(current_);
    return ok;
}

// Makes the screen available by name, so the code that opens it needs no knowledge of the class.
// It must run before the name is asked for. Each request builds a new dialog, owned by the parent
// passed in, if there is one.
void installYtdAllowScreen()
{
    screens().registerScreen(QStringLiteral("Tqvytdallow"), [](QWidget* parent) -> QDialog* { return new Tqvytdallow(parent); });
}

} // namespace qv
