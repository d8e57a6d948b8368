/*
 * Offers the import types in one dialog, shows the options that fit the chosen type and hands them
 * with a file to import::runImport. showEvent calls activate once, which loads the context's
 * values, fills the code grids and ends the set-up through toggleOptions and typeChanged. The type
 * is kept only as the text of cmbad; import::mapType turns it into a letter wherever a decision
 * hangs on it. code_ and desc_ hold the code last chosen in either grid, and path_ the file.
 * During a run the import calls back into lineWritten, which reads the file alongside to show each
 * line's value.
 */
#include "screens/input/qvinputscr.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/importfile.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// One of the company's automatic allowances, which the pay run works out itself.
bool automaticAllowance(int code)
{
    const Context& c = ctx();
    // The flag comes first: unless p7flag4 is "Y", none of the four codes counts as automatic,
    // even when a code equals one of them.
    return c.p7flag4 == QLatin1String("Y") && (code == c.p7acode1 || code == c.p7acode2 || code == c.p7acode3 || code == c.p7acode4);
}

// The deduction codes offered in the grid: 1 to 95 without 87 and 89, the single codes 114 and
// 125, and 141 to 180. So 88 and 125 are listed, 87 and 140 are not.
bool deductionGridCode(int code)
{
    return (code >= 1 && code <= 95 && code != 87 && code != 89) || code == 114 || code == 125 || (code >= 141 && code <= 180);
}

// The help texts of the file layouts: each names the fields of a line in their order.
QStringList layoutHelp(const QStringList& fields)
{
    // Each string is one line of the help text, since the constructor joins them with line breaks;
    // the empty strings give the blank lines around the field names.
    QStringList lines{QStringLiteral("The Excel Input file for this program"), QStringLiteral("should be a csv file. Click on the"),
                      QStringLiteral("relevant file in the list."), QStringLiteral("Each record should have the following"),
                      QStringLiteral("fields followed by an extra field like"), QStringLiteral("Name. Numbers should not have"),
                      QStringLiteral("commas"), QString()};
    lines += fields;
    lines << QString() << QStringLiteral("Other Fields are allowed after these but") << QStringLiteral("will not be used for update purposes");
    return lines;
}

// The name serves twice: as the widget's object name and as the key that showLayoutHelp compares,
// capitals included.
struct LayoutMemo {
    const char* name;
    QStringList fields;
};

const std::vector<LayoutMemo>& layoutMemos()
{
    // Built at the first call and kept. A new layout needs an entry here and a branch in
    // showLayoutHelp; a name that differs between the two, even in one capital, leaves its help
    // text hidden.
    static const std::vector<LayoutMemo> memos{
        {"memallow", {QStringLiteral("Pay Point"), QStringLiteral("Employee Number"), QStringLiteral("Amount")}},
        {"Memonoppt", {QStringLiteral("Employee Number"), QStringLiteral("Amount"), QStringLiteral("Name")}},
        {"Memo1", {QStringLiteral("Pay Point (when included)"), QStringLiteral("Employee Number"), QStringLiteral("Account Number"),
                   QStringLiteral("Name"), QStringLiteral("Master Employee Number"), QStringLiteral("Payee Name")}},
        {"Memobank", {QStringLiteral("Pay Point"), QStringLiteral("Employee Number"), QStringLiteral("Bank Number"),
                      QStringLiteral("Branch Number")}},
        {"Memomedaid", {QStringLiteral("Employee Number"), QStringLiteral("Medical Aid No (when chosen)"), QStringLiteral("Name"),
                        QStringLiteral("Employee Amount"), QStringLiteral("Company Amount"), QStringLiteral("Dependants Amount")}},
        {"memolvetaken", {QStringLiteral("Pay Point"), QStringLiteral("Employee Number"), QStringLiteral("Days Taken"),
                          QStringLiteral("From Date (dd/mm/yyyy)"), QStringLiteral("To Date (dd/mm/yyyy)"), QStringLiteral("Reference"),
                          QStringLiteral("Comment"), QStringLiteral("Name")}},
        {"Memopersonal", {QStringLiteral("Pay Point"), QStringLiteral("Employee Number"), QStringLiteral("Start Date"),
                          QStringLiteral("Birth Date"), QStringLiteral("Contract Date"), QStringLiteral("End Date"),
                          QStringLiteral("Pension Start Date"), QStringLiteral("Service Date"), QStringLiteral("Absent Flag"),
                          QStringLiteral("ID Number")}},
        {"Memouniform", {QStringLiteral("Pay Point (when included)"), QStringLiteral("Employee Number"), QStringLiteral("Size"),
                         QStringLiteral("Quantity")}},
    };
    return memos;
}

// The letters the general reading loop reads: a value follows the employee number.
bool readsAValue(QChar l)
{
    // The comparison is case-sensitive, and the doubled backslash in the literal stands for one
    // character. 'K' is not in the list, because lineWritten handles its value separately.
    return QStringLiteral("ABCDEIJOPQRSTUWXY*$?\\&%").contains(l);
}

} // namespace

// Creates the widgets, then lays them out, then connects the signals. The context's company data
// is left to activate, so the boxes are still blank when this returns.
Tqvinput::Tqvinput(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvinput"));
    setWindowTitle(QStringLiteral("Standard Import of an Excel File"));
    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { runImport(); });
    keys_->on(ScreenKey::Options, [this] { toggleOptions(); });

    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtlines = makeEdit(this, "edtlines", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    // These four boxes are not typed in: eventFilter catches a mouse press on them and opens the
    // pay point or period choice instead.
    for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoperiod, edttodate}) e->installEventFilter(this);
    // Left empty on purpose, because toggleOptions fills it with the short or the full list of
    // types.
    cmbad = makeCombo(this, "cmbad", {});
    cmball = makeCombo(this, "cmball", {kYes, kNo});
    cmbremove = makeCombo(this, "cmbremove", {kYes, kNo});
    cmbppt = makeCombo(this, "cmbppt", {kYes, kNo});
    cmbnegative = makeCombo(this, "cmbnegative", {kYes, kNo});
    cmbspecific = makeCombo(this, "cmbspecific", {kYes, kNo});
    cmbuniform = makeCombo(this, "cmbuniform",
                           {QStringLiteral("Shoes"), QStringLiteral("Overalls"), QStringLiteral("Hat"), QStringLiteral("Shirt"),
                            QStringLiteral("Gumboots"), QStringLiteral("Gloves"), QStringLiteral("Coat")});
    lbluniform = makeLabel(this, "lbluniform", QStringLiteral("Garment Type "));
    cmbtrans = makeCombo(this, "cmbtrans", {QStringLiteral("All"), QStringLiteral("YTD"), QStringLiteral("None")});
    lblall = makeLabel(this, "lblall", QStringLiteral("All Allowances"));
    lblremove = makeLabel(this, "lblremove", QStringLiteral("Remove Existing Amounts for other staff"));
    lblppt = makeLabel(this, "lblppt", QStringLiteral("Pay Point included in Input Records"));
    lblnegative = makeLabel(this, "lblnegative", QStringLiteral("Import Negative Amounts"));
    lblgrid = makeLabel(this, "lblgrid", QString());
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period"));
    dbgallow = makeGrid(this, "dbgallow", 2, {.oneRow = false});
    dbgallow->setHorizontalHeaderLabels({QStringLiteral("Allowance Code"), QStringLiteral("Description")});
    dbgdedn = makeGrid(this, "dbgdedn", 2, {.oneRow = false});
    dbgdedn->setHorizontalHeaderLabels({QStringLiteral("Deduction Code"), QStringLiteral("Description")});
    edtallow = makeEdit(this, "edtallow", false);
    edtadesc = makeEdit(this, "edtadesc", true);
    edtdedn = makeEdit(this, "edtdedn", false);
    edtddesc = makeEdit(this, "edtddesc", true);
    lblallow = makeLabel(this, "lblallow", QStringLiteral("Allowance Code"));
    lbldedn = makeLabel(this, "lbldedn", QStringLiteral("Deduction Code"));
    edtnewnumber = makeEdit(this, "edtnewnumber", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtamt = makeEdit(this, "edtamt", true);
    edtempcount = makeEdit(this, "edtempcount", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    lblaction = makeLabel(this, "lblaction", QString());
    for (const LayoutMemo& m : layoutMemos()) {
        QPlainTextEdit* memo = makeMemo(this, m.name, layoutHelp(m.fields).join(QLatin1Char('\n')));
        // All the help texts start hidden and share one column of the layout; showLayoutHelp makes
        // at most one of them visible.
        memo->hide();
        memos_.append({QString::fromLatin1(m.name), memo});
    }
    // The boxes that take codes or counts refuse other keys with "Non Numeric Field".
    for (QLineEdit* e : {edtallow, edtdedn, edtlines}) e->installEventFilter(new NumericKeys(this));
    ListView1 = makeNamed<QTreeWidget>(this, "ListView1");
    // The file's name, the date and the time it was last written.
    ListView1->setHeaderLabels({QStringLiteral("FileName"), QStringLiteral("Date"), QString()});
    ListView1->setColumnWidth(0, 250);
    ListView1->setColumnWidth(1, 150);
    ListView1->setRootIsDecorated(false);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    gaugePaygen->setRange(0, 100);
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show All Options (F1)"));
    btnread = makeButton(this, "btnread", QStringLiteral("Read &Excel File (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(companyRow(edtcompany, edtcompanyname));
    auto* body = new QHBoxLayout;
    auto* form = new QGridLayout;
    int row = 0;
    // Puts a caption and its widget in one grid row. The row number moves on in the second
    // addWidget, so the caption must be placed first.
    auto add = [&](QWidget* caption, QWidget* w) {
        form->addWidget(caption, row, 0);
        form->addWidget(w, row++, 1);
    };
    add(new QLabel(QStringLiteral("Select Import Type"), this), cmbad);
    add(new QLabel(QString(), this), btnoptions);
    add(new QLabel(QStringLiteral("Number of Header Records"), this), edtlines);
    add(lblall, cmball);
    form->addWidget(cmbtrans, row, 1);   // in the place of cmbremove, for loan transactions
    // The row was not moved on for cmbtrans, so cmbremove lands in the same cell. That works
    // because typeChanged shows cmbtrans only for 'N' and cmbremove only for other letters.
    add(lblremove, cmbremove);
    add(lblppt, cmbppt);
    add(lblnegative, cmbnegative);
    add(lbluniform, cmbuniform);
    add(new QLabel(QStringLiteral("Specific Pay Point"), this), cmbspecific);
    auto* ppt = new QHBoxLayout;
    ppt->addWidget(edtfromppt);
    ppt->addWidget(edtfrompptdesc, 1);
    form->addLayout(ppt, row++, 1);
    auto* period = new QHBoxLayout;
    period->addWidget(edttoperiod);
    period->addWidget(edttodate, 1);
    form->addWidget(lbltoperiod, row, 0);
    form->addLayout(period, row++, 1);
    add(new QLabel(QStringLiteral("New Employee Number"), this), edtnewnumber);
    add(new QLabel(QStringLiteral("Excel Folder"), this), edtfolder);
    add(new QLabel(QStringLiteral("Excel File Name"), this), edtfilename);
    lblmodified = makeLabel(this, "lblmodified", QStringLiteral("Last Modified"));
    add(lblmodified, edtmodified);
    form->addWidget(ListView1, row++, 0, 1, 2);
    body->addLayout(form, 1);
    auto* grids = new QVBoxLayout;
    auto* status = new QGridLayout;
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Tax Year", edttaxyear}, {"Updates This Year", edtupdates}, {"Pay Period", edtperiod}, {"Pay Days Left", edtpdaysleft}};
    // The bound is the size of boxes and has to change with it.
    for (int i = 0; i < 4; ++i) {
        status->addWidget(new QLabel(QString::fromLatin1(boxes[i].first), this), i, 0);
        status->addWidget(boxes[i].second, i, 1);
    }
    grids->addLayout(status);
    auto* codes = new QGridLayout;
    codes->addWidget(lblallow, 0, 0);
    codes->addWidget(edtallow, 0, 1);
    codes->addWidget(edtadesc, 0, 2);
    codes->addWidget(lbldedn, 1, 0);
    codes->addWidget(edtdedn, 1, 1);
    codes->addWidget(edtddesc, 1, 2);
    grids->addLayout(codes);
    grids->addWidget(lblgrid);
    grids->addWidget(dbgallow);
    grids->addWidget(dbgdedn);
    for (const auto& [name, memo] : memos_) grids->addWidget(memo);
    body->addLayout(grids, 1);
    outer->addLayout(body, 1);
    auto* run = new QGridLayout;
    const std::pair<const char*, QLineEdit*> runBoxes[] = {{"Employee Number", edtnumber}, {"Name", edtname},
                                                           {"Records Read", edtcount},     {"Amount", edtamt},
                                                           {"Number of Employees", edtempcount}, {"Start Time", edtstarttime},
                                                           {"Current Time", edtcurrenttime}};
    int col = 0;
    for (const auto& [caption, box] : runBoxes) {
        run->addWidget(new QLabel(QString::fromLatin1(caption), this), 0, col);
        run->addWidget(box, 1, col++);
    }
    outer->addLayout(run);
    outer->addWidget(lblaction);
    outer->addWidget(gaugePaygen);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnread);
    buttons->addStretch(1);
    buttons->addWidget(btnexit);
    outer->addLayout(buttons);

    connect(btnoptions, &QPushButton::clicked, this, [this] { toggleOptions(); });
    connect(btnread, &QPushButton::clicked, this, [this] { runImport(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // This signal also comes when code changes the text, not only when the user does;
    // toggleOptions therefore blocks it while it refills the list.
    connect(cmbad, &QComboBox::currentTextChanged, this, [this] { typeChanged(); });
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { showPayPoint(); });
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int r, int) { chooseAllowance(r); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) { chooseDeduction(r); });
    connect(ListView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { chooseFile(item->data(0, Qt::UserRole).toString()); });
    // The gauge is the receiver, so the connection ends with that widget. An empty caption leaves
    // the last action text standing.
    connect(&progress(), &Progress::changed, gaugePaygen, [this] {
        gaugePaygen->setValue(progress().percent());
        if (!progress().caption().isEmpty()) lblaction->setText(progress().caption());
    });
    connect(cmbppt, &QComboBox::currentTextChanged, this, [this] { showLayoutHelp(); });
    onClick(edtfolder, [this] { changeFolder(); });
    // A click in the header count makes it 1.
    onClick(edtlines, [this] { edtlines->setText(QStringLiteral("1")); });
    // A double-click on the type list steps to its next entry (after the last, the first).
    ComboHandlers step;
    // The entries are collected at each double-click rather than once, because toggleOptions
    // exchanges the list while the dialog is open.
    step.dblclick = [this](TextField& f) {
        QStringList entries;
        for (int i = 0; i < cmbad->count(); ++i) entries << cmbad->itemText(i);
        stepInList(f, entries);
    };
    wireCombo(cmbad, std::move(step));
    // The option boxes take their other value, or their next entry, on a double-click.
    for (QComboBox* box : {cmball, cmbremove, cmbppt, cmbnegative, cmbspecific}) stepOnDoubleClick(box, {kYes, kNo});
    stepOnDoubleClick(cmbtrans, {QStringLiteral("All"), QStringLiteral("YTD"), QStringLiteral("None")});
    QStringList garments;
    for (int i = 0; i < cmbuniform->count(); ++i) garments << cmbuniform->itemText(i);
    stepOnDoubleClick(cmbuniform, garments);
    // A click on the code or on its description brings up the grid to choose from; the deduction
    // boxes below work the same way.
    for (QLineEdit* e : {edtallow, edtadesc})
        onClick(e, [this] {
            dbgallow->show();
            dbgallow->setFocus();
        });
    for (QLineEdit* e : {edtdedn, edtddesc})
        onClick(e, [this] {
            dbgdedn->show();
            dbgdedn->setFocus();
        });
    // The signal comes on Return and when the box loses the focus, so a typed code takes effect
    // without a button.
    connect(edtallow, &QLineEdit::editingFinished, this, [this] { codeTyped(true); });
    connect(edtdedn, &QLineEdit::editingFinished, this, [this] { codeTyped(false); });
}

void Tqvinput::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The flag keeps a second showing of the dialog from running activate again, which would reset
    // the options and the chosen file.
    if (!activated_) {
        activated_ = true;
        activate();
    }
}

void Tqvinput::activate()
{
    Context& c = ctx();
    // Without a successful start the dialog closes at once, and none of the boxes, grids or lists
    // below is filled.
    if (!a003startup()) {
        reject();
        return;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    cmbremove->setCurrentText(kYes);
    cmbppt->setCurrentText(kYes);
    cmball->setCurrentText(kNo);
    cmbnegative->setCurrentText(kNo);
    cmbuniform->setCurrentText(QStringLiteral("Overalls"));
    // Every pay point is the range; the first one is offered for "Specific Pay Point".
    try {
        e09startppt();
    } catch (const DbError& e) {
        // A database error is reported, but the dialog still opens, with the pay point the context
        // holds at that moment.
        dialogs().message(e.message());
    }
    edtfromppt->setText(c.fromppt);
    edtfrompptdesc->setText(c.fromppttext);
    cmbspecific->setCurrentText(kNo);
    // Called directly, since a combo box that already shows "No" sends no change signal when it is
    // set to "No".
    showPayPoint();
    // The grids have to be filled before toggleOptions runs: it ends in typeChanged, which chooses
    // the first row of the grid shown and finds nothing to choose in an empty one.
    fillGrids();
    // Set to the opposite of what is wanted, because toggleOptions flips it before it fills the
    // list.
    allOptions_ = true;
    toggleOptions();   // opens with the short list, "Allowance" chosen
    edtfolder->setText(c.csvfolder);
    // The proposed file may not exist. It becomes path_ all the same, and runImport makes the
    // check.
    chooseFile(joinPath(c.csvfolder, c.c2comp + QStringLiteral(" input")));
    fillFileList();
}

// Empties both grids and loads them again in code order. When a query fails, the message is shown
// and the rows already added stay.
void Tqvinput::fillGrids()
{
    const QString comp = ctx().c2comp;
    dbgallow->setRowCount(0);
    dbgdedn->setRowCount(0);
    try {
        QSqlQuery a = dm().ibquorin.exec(QStringLiteral("select A1ALLOW, A1DESC, A1TYPE from QVALLOW where A1COMP = ? order by A1ALLOW"), {comp});
        while (a.next()) {
            const int code = a.value(0).toInt();
            const QString type = a.value(2).toString().trimmed();
            // The allowance codes offered are 1 to 92, 121 to 180 unless their type is "L", and
            // 221 to 407. Code 130 of type "L" is passed over, code 50 of type "L" is kept, and
            // code 200 is left out whatever its type.
            if (!((code >= 1 && code <= 92) || (code >= 121 && code <= 180 && type != QLatin1String("L")) || (code >= 221 && code <= 407)))
                continue;
            const int r = dbgallow->rowCount();
            dbgallow->insertRow(r);
            dbgallow->setItem(r, 0, new QTableWidgetItem(QString::number(code)));
            dbgallow->setItem(r, 1, new QTableWidgetItem(a.value(1).toString().trimmed()));
        }
        QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? order by D1DEDN"), {comp});
        while (d.next()) {
            const int code = d.value(0).toInt();
            if (!deductionGridCode(code)) continue;
            const int r = dbgdedn->rowCount();
            dbgdedn->insertRow(r);
            dbgdedn->setItem(r, 0, new QTableWidgetItem(QString::number(code)));
            dbgdedn->setItem(r, 1, new QTableWidgetItem(d.value(1).toString().trimmed()));
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// Swaps the short and the full type list and tries to keep the type that was chosen.
void Tqvinput::toggleOptions()
{
    const QString current = cmbad->currentText();
    allOptions_ = !allOptions_;
    // Without the block, clearing and refilling the box would run typeChanged for passing texts,
    // the empty one included. It is called once by hand at the end instead.
    const QSignalBlocker block(cmbad);
    cmbad->clear();
    if (allOptions_) {
        cmbad->addItems(import::fullTypeList());
        btnoptions->setText(QStringLiteral("Show Basic Options (F1)"));
        if (ctx().p7flag121 == QLatin1String("Y")) dialogs().message(QStringLiteral("Some of these options may not work for an AppleMac"));
    } else {
        cmbad->addItems(import::basicTypeList());
        btnoptions->setText(QStringLiteral("Show All Options (F1)"));
    }
    cmbad->setMaxVisibleItems(cmbad->count());
    // An empty box, as at opening, looks for "Allowance". A type that the new list does not have
    // is not found (-1), and the first entry is taken.
    const int at = cmbad->findText(current.isEmpty() ? QStringLiteral("Allowance") : current);
    cmbad->setCurrentIndex(at >= 0 ? at : 0);
    typeChanged();
}

// Brings all the dependent boxes into line with the type. It runs on every change of type and from
// toggleOptions, so it must set each widget both ways, shown and hidden, and not count on the
// state before.
void Tqvinput::typeChanged()
{
    const import::ImportType t = import::mapType(cmbad->currentText());
    const QChar l = t.letter;
    // The type's own header count replaces what the box holds, so a count typed before the type
    // was changed is lost.
    edtlines->setText(QString::number(t.header));
    const bool ad = l == 'A' || l == 'D';
    lblall->setText(l == 'D' ? QStringLiteral("All Deductions") : QStringLiteral("All Allowances"));
    lblall->setVisible(ad);
    cmball->setVisible(ad);
    const bool remove = ad || l == 'O' || l == '\\' || l == 'Y' || l == 'M';
    lblremove->setText(l == 'N' ? QStringLiteral("Remove Existing Trans: All / YTD / None")
                                : QStringLiteral("Remove Existing Amounts for other staff"));
    // One caption serves both cmbremove and cmbtrans, which is why it is visible for 'N' as well,
    // with the other text.
    lblremove->setVisible(remove || l == 'N');
    cmbremove->setVisible(remove);
    cmbtrans->setVisible(l == 'N');
    // The choice goes back to "All" with each change of type, also while the box is hidden.
    cmbtrans->setCurrentIndex(0);
    // These two types start without a pay point in the line. Other types leave the box as it is. A
    // real change of the text also runs showLayoutHelp through its signal.
    if (l == 'M' || l == '\\') cmbppt->setCurrentText(kNo);
    lbluniform->setVisible(l == 'Z');
    cmbuniform->setVisible(l == 'Z');
    // One box, cmbnegative, asks a different question for each group of letters. options() passes
    // the answer on as o.negative in every case, so what a "Yes" means depends on the type: for
    // 'A' negative amounts, for 'P' reversed PAYE amounts, for 'E' old employee numbers.
    QString negative;
    if (ad) negative = QStringLiteral("Import Negative Amounts");
    if (l == 'M' || l == '~') negative = QStringLiteral("Medical Aid No");
    if (l == 'P' || l == '$') negative = QStringLiteral("Reverse PAYE Amounts");
    if (l == 'E' || l == 'I') negative = QStringLiteral("Use Old Employee Numbers");
    lblnegative->setText(negative);
    lblnegative->setVisible(!negative.isEmpty());
    cmbnegative->setVisible(!negative.isEmpty());
    // Back to "No" at each change of type, so that a "Yes" given to one question is not taken as
    // the answer to another.
    if (!negative.isEmpty()) {
        const QSignalBlocker block(cmbnegative);
        cmbnegative->setCurrentText(kNo);
    } else if (l == 'T' || l == 'J' || l == 'Q' || l == 'U' || l == '*') {
        cmbnegative->setCurrentText(kYes);   // hidden: old employee numbers are used
    }
    dbgallow->setVisible(l == 'A' || l == 'Y');
    dbgdedn->setVisible(l == 'D');
    for (QWidget* w : std::initializer_list<QWidget*>{lblallow, edtallow, edtadesc}) w->setVisible(l == 'A' || l == 'Y');
    for (QWidget* w : std::initializer_list<QWidget*>{lbldedn, edtdedn, edtddesc}) w->setVisible(l == 'D');
    edtnewnumber->setVisible(l == 'E' || l == 'I');
    edtnewnumber->clear();
    lblgrid->setText(l == 'D' ? QStringLiteral("Click on Specific Deduction") : QStringLiteral("Click on Specific Allowance"));
    lblgrid->setVisible(l == 'A' || l == 'D' || l == 'Y');
    for (QWidget* w : std::initializer_list<QWidget*>{lbltoperiod, edttoperiod, edttodate}) w->setVisible(l == '%');
    // Read from the context again each time this type is chosen, because options() sends period_
    // and periodYear_ for this letter.
    if (l == '%') showPeriod();
    // code_ is shared by both grids. Choosing the first row of the grid now shown keeps a code of
    // the other grid from being sent with this type. If the first allowance is an automatic one,
    // its message appears already here.
    if (l == 'A' && dbgallow->rowCount() > 0) chooseAllowance(0);
    if (l == 'D' && dbgdedn->rowCount() > 0) chooseDeduction(0);
    showLayoutHelp();
}

// One help text for the chosen type: the layouts of their own, or the general one with or without
// the pay point.
void Tqvinput::showLayoutHelp()
{
    const QChar l = import::mapType(cmbad->currentText()).letter;
    QString shown;
    // The letters with a layout of their own come first; only the remaining ones depend on the pay
    // point box.
    if (l == 'F') shown = QStringLiteral("Memopersonal");
    else if (l == 'K') shown = QStringLiteral("memolvetaken");
    else if (l == 'M' || l == '~') shown = QStringLiteral("Memomedaid");
    else if (l == 'O') shown = QStringLiteral("Memo1");
    else if (l == 'Z') shown = QStringLiteral("Memouniform");
    else if (l == '@') shown = QStringLiteral("Memobank");
    else if (l != 'R') shown = cmbppt->currentText() == kYes ? QStringLiteral("memallow") : QStringLiteral("Memonoppt");
    // For 'R' the name stays empty, matches none of the texts, and so all of them are hidden.
    for (const auto& [name, memo] : memos_) memo->setVisible(name == shown);
}

// "Change Excel Folder": the chosen folder becomes the file list's, with the file name proposed again.
void Tqvinput::changeFolder()
{
    // When no folder is taken, the list and the chosen file stay as they were.
    if (!pickExcelFolder(edtfolder)) return;
    const Context& c = ctx();
    chooseFile(joinPath(edtfolder->text(), c.c2comp + QStringLiteral(" input")));
    fillFileList();
}

// A code typed in the allowance or deduction box chooses its row of the grid; a code not in it
// puts the chosen one back.
void Tqvinput::codeTyped(bool allowance)
{
    QTableWidget* grid = allowance ? dbgallow : dbgdedn;
    QLineEdit* box = allowance ? edtallow : edtdedn;
    // Codes are compared as text after trimming: " 7 " finds the row of code 7, while "07" does
    // not and is replaced by the code chosen before.
    const QString typed = box->text().trimmed();
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == typed) {
            if (allowance) chooseAllowance(r);
            else chooseDeduction(r);
            return;
        }
    // A code_ of 0 means that nothing has been chosen yet, so the box is emptied rather than
    // showing 0.
    box->setText(code_ > 0 ? QString::number(code_) : QString());
}

void Tqvinput::startProgress()
{
    // After a refused run the user may pick another file and try again. Dropping the reader makes
    // lineWritten open the file now in path_ instead of going on in the old one.
    runFile_.reset();
    runLineNo_ = 0;
    runWritten_ = 0;
    for (QLineEdit* e : {edtnumber, edtname, edtcount, edtamt, edtnewnumber}) e->clear();
    int employees = 0;
    try {
        // The number of the company's employees in QVMASTER, not the number of lines in the file.
        employees = dm().ibquorin.scalar(QStringLiteral("select count(*) from QVMASTER where M1COMP = ?"), {ctx().c2comp}).toInt();
    } catch (const DbError&) {
        employees = 0;   // the count is only shown
    }
    edtempcount->setText(QString::number(employees));
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss"));
    edtstarttime->setText(now);
    edtcurrenttime->setText(now);
}

// A line written: its employee with his name, the records read, the line's value, the time; a
// line written to another number than the file's (an old number) shows the new one.
void Tqvinput::lineWritten(int lineNo, const QString& employee)
{
    // One is added for each call, whatever lineNo is, so a line reported twice counts twice.
    edtcount->setText(QString::number(++runWritten_));
    edtcurrenttime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
    edtnumber->setText(employee.trimmed());
    QString name;
    try {
        // The number goes into the query exactly as the import gave it; it is trimmed only for
        // display.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select M1NAME, M1FIRST from QVMASTER where M1COMP = ? and M1NUMBER = ?"),
                                         {ctx().c2comp, employee});
        if (q.next()) name = (q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(0).toString().trimmed()).trimmed();
    } catch (const DbError&) {
        name.clear();   // the name is only shown
    }
    edtname->setText(name);
    // A number below 1 points to no line of the file: employee, name, count and time are shown,
    // and the value is left alone.
    if (lineNo < 1) return;
    // The import reports only a line number, so the text is fetched by a second reader that moves
    // forward with the run. It starts again from the top only when the number goes back. For the
    // calls 3, 5, 4 it reads three lines, then two more, then opens the file again and reads four.
    // A repeated number reads nothing, and runLine_ still holds the line.
    if (!runFile_ || lineNo < runLineNo_) {
        runFile_ = std::make_unique<import::ImportLines>(path_);
        runLineNo_ = 0;
    }
    while (runLineNo_ < lineNo && runFile_->next(runLine_)) ++runLineNo_;
    // The file ended before the wanted line, so runLine_ belongs to another line and must not be
    // shown.
    if (runLineNo_ != lineNo) return;
    const QChar l = import::mapType(cmbad->currentText()).letter;
    import::LineFields f(runLine_);
    // Steps over the pay point. Lines of type 'K' are taken to begin with it whatever the box
    // says, as their help text lays down.
    if (cmbppt->currentText() == kYes || l == 'K') f.next();
    // Each next() moves on by one field, so the number has to be taken before the value. With the
    // pay point included, "10,1234,50.00" gives 1234 here and 50.00 as the amount.
    const QString fileNumber = f.next();
    if (readsAValue(l)) edtamt->setText(f.next());
    else if (l == 'K') edtamt->setText(f.next());
    // The number from the file is turned into a key before it is compared with the one written,
    // and that can yield nothing, hence the test of key before it is used. Equal keys leave
    // edtnewnumber as it is.
    const auto key = import::employeeKey(fileNumber);
    if ((l == 'E' || l == 'I') && key && *key != employee) edtnewnumber->setText(employee.trimmed());
}

void Tqvinput::chooseAllowance(int row)
{
    // A row outside the grid is ignored, and the code chosen before stays.
    if (row < 0 || row >= dbgallow->rowCount()) return;
    dbgallow->selectRow(row);
    code_ = dbgallow->item(row, 0)->text().toInt();
    desc_ = dbgallow->item(row, 1)->text();
    edtallow->setText(QString::number(code_));
    edtadesc->setText(desc_);
    // The code is chosen all the same and the message only warns; the refusal comes in runImport,
    // and there only when "All Allowances" is not "Yes".
    if (automaticAllowance(code_)) {
        dialogs().message(import::kAutomaticAllowance);
        dbgallow->setFocus();
    }
}

void Tqvinput::chooseDeduction(int row)
{
    if (row < 0 || row >= dbgdedn->rowCount()) return;
    dbgdedn->selectRow(row);
    // The same two members that chooseAllowance sets: the later choice of the two is the one
    // imported.
    code_ = dbgdedn->item(row, 0)->text().toInt();
    desc_ = dbgdedn->item(row, 1)->text();
    edtdedn->setText(QString::number(code_));
    edtddesc->setText(desc_);
}

void Tqvinput::showPayPoint()
{
    // Only the visibility changes. The pay point chosen stays in the box and is there again when
    // the answer goes back to "Yes".
    const bool on = cmbspecific->currentText() == kYes;
    edtfromppt->setVisible(on);
    edtfrompptdesc->setVisible(on);
}

void Tqvinput::choosePayPoint()
{
    Context& c = ctx();
    // The range display has places for a first and a last pay point with their texts, but this
    // dialog has boxes only for the first, so the other two fields are made without a widget. d
    // holds pointers to these locals and must not be kept after the call.
    LineEditField from(edtfromppt), to(nullptr), fromText(edtfrompptdesc), toText(nullptr);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromText;
    d.showedit4.text = &toText;
    try {
        n176chgppt(d);
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    // One pay point: the first one chosen is the last one too.
    c.toppt = c.fromppt;
    c.toppttext = c.fromppttext;
}

// The context's chosen period (the last of the range) and the long form of its pay date; the
// import writes into that period of the tax year viewed.
void Tqvinput::showPeriod()
{
    const Context& c = ctx();
    // The reverse of choosePayPoint: here the end of the range is shown, and the two fields for
    // its start have no widget.
    LineEditField from(nullptr), to(edttoperiod), fromDate(nullptr), toDate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromDate;
    d.showedit4.text = &toDate;
    n160newrange(d);
    // Copied when the boxes are filled, so the import gets the period on the screen even if the
    // context's range changes afterwards.
    period_ = c.toperiod;
    periodYear_ = c.viewyear;
}

void Tqvinput::choosePeriod()
{
    // The dialog is reached through a function that may not be set, so it is tested before the
    // call.
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    try {
        // A false result leaves the period shown and the one kept for the import unchanged.
        if (rangeDialogs().showperiodrange()) showPeriod();
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// The press is swallowed (true), so the box itself does not react to it. Both boxes of a pair lead
// to the same choice, and the rest of the events go on to the base class.
bool Tqvinput::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && (watched == edtfromppt || watched == edtfrompptdesc)) {
        choosePayPoint();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && (watched == edttoperiod || watched == edttodate)) {
        choosePeriod();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvinput::fillFileList()
{
    ListView1->clear();
    // QDir::Time puts the file changed last at the top. There is no filter on the name, so files
    // of other kinds are listed as well.
    const QFileInfoList files = QDir(edtfolder->text()).entryInfoList(QDir::Files, QDir::Time);
    for (const QFileInfo& f : files) {
        auto* item = new QTreeWidgetItem(ListView1);
        item->setText(0, f.fileName());
        const QDateTime at = f.lastModified();
        item->setText(1, at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("Unknown"));
        item->setText(2, at.isValid() ? at.toString(QStringLiteral("hh:mm")) : QStringLiteral("Unknown"));
        // The full path is stored in the item's first column, where the click handler looks for it
        // whichever column was clicked.
        item->setData(0, Qt::UserRole, f.absoluteFilePath());
    }
}

// path_ and the box are set together, so the file shown is the one imported. A path without a file
// is accepted here, as the proposed name may not exist yet.
void Tqvinput::chooseFile(const QString& path)
{
    path_ = path;
    edtfilename->setText(path);
    const QFileInfo f(path);
    edtmodified->setText(f.exists() ? f.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString());
    // The date and its caption only for a file that is there.
    edtmodified->setVisible(f.exists());
    lblmodified->setVisible(f.exists());
}

import::ImportOptions Tqvinput::options() const
{
    import::ImportOptions o;
    o.entry = cmbad->currentText();
    // An empty box or a text that is no number gives 0, so no line is treated as a header.
    o.headerLines = edtlines->text().trimmed().toInt();
    o.pptIncluded = cmbppt->currentText() == kYes;
    o.remove = cmbremove->currentText() == kYes;
    // A hidden cmball keeps its last answer: without the visibility test, a "Yes" given for
    // allowances would go along with a type that has no such option. isVisibleTo asks about the
    // box within this dialog, so the answer does not depend on the dialog itself being on screen.
    o.all = cmball->isVisibleTo(this) && cmball->currentText() == kYes;
    o.code = code_;
    o.negative = cmbnegative->currentText() == kYes;
    o.specificPpt = cmbspecific->currentText() == kYes;
    // Sent even when the pay point boxes are hidden; o.specificPpt goes with it and tells whether
    // one was asked for.
    o.ppt = edtfromppt->text();
    o.garment = cmbuniform->currentText();
    o.trans = cmbtrans->currentText();
    // For the other types period and year keep the values that ImportOptions starts with.
    if (import::mapType(o.entry).letter == QLatin1Char('%')) {
        o.period = period_;
        o.year = periodYear_;
    }
    o.fromButton = true;   // F9 makes the button's checks and rebuild too
    return o;
}

// The checks run from the cheapest to the question, and each one that fails returns false with the
// dialog open. True comes back only after a committed import, when the dialog has been accepted.
bool Tqvinput::runImport()
{
    if (!btnread->isVisibleTo(this)) return false;   // a run is under way
    // An automatic allowance is worked out by the pay run: it is not imported (the button and F9 alike).
    if (import::mapType(cmbad->currentText()).letter == QLatin1Char('A') && cmball->currentText() != kYes && automaticAllowance(code_)) {
        dialogs().message(import::kAutomaticAllowance);
        dbgallow->setFocus();
        return false;
    }
    if (path_.isEmpty()) {
        dialogs().error(QStringLiteral("Please highlight a valid file"));
        return false;
    }
    // isFile is false for a folder as well as for a missing path, so both are stopped here.
    if (!QFileInfo(path_).isFile()) {
        dialogs().error(QStringLiteral("File does not exist. Please click on required file"));
        return false;
    }
    import::ImportOptions o = options();
    // Set only here, where a run is about to start, so that the import reports each line back to
    // this dialog.
    o.lineWritten = [this](int lineNo, const QString& employee) { lineWritten(lineNo, employee); };
    if (!dialogs().confirm(import::confirmText(o, path_, desc_))) {
        // After a "no" the focus goes where the choice is most likely to change: the grid for a
        // single code, otherwise the type list.
        if (o.entry == QLatin1String("Allowance"))
            dbgallow->setFocus();
        else if (o.entry == QLatin1String("Deduction"))
            dbgdedn->setFocus();
        else
            cmbad->setFocus();
        return false;
    }
    // Hiding the button also serves as the lock tested at the top of runImport, which makes F9 do
    // nothing during a run. Any path that keeps the dialog open must therefore show it again.
    btnread->hide();
    btnexit->hide();
    startProgress();
    // Cleared first, so that an import ending in an exception does not leave the result of an
    // earlier try to be read below.
    result_ = {};
    try {
        result_ = import::runImport(o, path_, &progress());
    } catch (const DbError& e) {
        // Neither handler returns: both go on to the test below, which brings the buttons back. An
        // exception let through here would leave the dialog without them.
        dialogs().message(e.message());
    } catch (const std::exception& e) {
        dialogs().message(QString::fromLocal8Bit(e.what()));
    }
    if (!result_.committed) {
        // Refused or failed: nothing was written; the screen stays for another choice.
        btnread->show();
        btnexit->show();
        cmbad->setFocus();
        return false;
    }
    // Closes the dialog with the accepted result, which only a committed import reaches.
    accept();
    return true;
}

} // namespace qv
