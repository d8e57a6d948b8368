/*
 * Lets a company's numbered report definitions be listed, edited, stored in qvreport and deleted.
 * The definition in hand is shared through userreportdef(), under the number in ctx().exportno.
 * showDefinition() and showRow() paint it on the widgets, and the change and exit handlers write
 * the user's edits back. The catalogue and code grids must be loaded before the first definition
 * is painted, because rows look up names and widths there. eventFilter() turns focus, mouse and
 * key events into calls for the right row. changed_ marks unsaved edits, and showing_ makes the
 * change handlers ignore the screen's own updates.
 */
#include "screens/reports/qvereportscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/user/reportdefs.h"
#include "reports/user/userfields.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportwidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using reportwidgets::kNoReports;
using reportwidgets::kNumberRange;
using reportwidgets::kNoSuchNumber;
const QString kNotAlpha = QStringLiteral("Must be Alphabetic or Numeric Field");
const QString kInvalidField = QStringLiteral("Invalid Field");
const QString kWidthTooSmall = QStringLiteral("Field width must be bigger than 20");
const QString kOperandRange = QStringLiteral("Field must be between 0 & 15");
const QString kSameLine = QStringLiteral("You cannot calculate on the same line");
const QString kBlankOperand = QStringLiteral("Blank Fields not Possible");
const QString kNeedName = QStringLiteral("Please enter a Report Name");
const QString kSaveReportChanges = QStringLiteral("Do you want to save the changes you made? ");

// These numbers are the field types written to R2FTYPE1, R2FTYPE2 and so on, so renumbering one
// changes what stored definitions mean. kCalculation is the highest; saveDefinition() writes
// anything outside 1 to kCalculation as kBlank.
constexpr int kAllowance = 1, kDeduction = 2, kCompany = 3, kMaster = 4, kBlank = 5, kDates = 6, kTimeWorked = 7, kUniform = 8,
              kPayTotal = 9, kCalculation = 10;
// Rows up to this one have an R2WIDTH column to save to. For later rows showRow() keeps the width
// box hidden and saveDefinition() leaves the width out.
constexpr int kStoredWidths = 10;
// The smallest width widthExit() takes: 19 is refused, 20 is accepted.
constexpr int kMinWidth = 20;
// Given to the rows of a cleared definition. It does not last while a row stays Blank, since
// showRow() sets a Blank row's width to 0.
constexpr int kNewWidth = 50;

// The report types as shown, in the order the double click steps through them, with the letter
// a change of type puts in hand and the label of the pay-total fields.
struct ReportType {
    const char* shown;
    const char* letter;   // in hand after a change
    const char* stored;   // written on saving
    // Doubles as the text of the pay-total entry in the field combos, so typeOf() recognises that
    // entry only while mtdlabel_ holds the same label.
    const char* label;
};
// Monthly and Single Field YTD share the in-hand letter T, so the letter alone cannot tell them
// apart. Saving therefore goes from the combo's text to the stored letter, which does differ: A
// for Monthly, T for Single Field YTD.
const ReportType kTypes[] = {
    {"Current", "M", "M", "MTD"},         {"Period", "P", "P", "YTD"},
    {"Monthly", "T", "A", "BMTH"},        {"Single Field MTD", "S", "S", "MTD"},
    {"Single Field YTD", "T", "T", "MTD"}, {"YTD", "Y", "Y", "YTD"},
};

// The match is exact. Text that is no known type gives nullptr, and callers choose their own
// fallback: cmbmyChange() goes to Current, saveDefinition() writes M.
const ReportType* typeByText(const QString& text)
{
    for (const ReportType& t : kTypes)
        if (text == QLatin1String(t.shown)) return &t;
    return nullptr;
}

// The type a stored letter shows as.
QString shownType(const QString& letter)
{
    if (letter == QLatin1String("Y")) return QStringLiteral("YTD");
    if (letter == QLatin1String("A")) return QStringLiteral("Monthly");
    if (letter == QLatin1String("S")) return QStringLiteral("Single Field MTD");
    if (letter == QLatin1String("T")) return QStringLiteral("Single Field YTD");
    if (letter == QLatin1String("P")) return QStringLiteral("Period");
    // M, the C of a cleared definition, an empty letter and unknown letters all end here.
    return QStringLiteral("Current");
}

// The pay-total label of a stored definition, the one its runs print.
QString labelOf(const QString& letter)
{
    if (letter == QLatin1String("P") || letter == QLatin1String("Y")) return QStringLiteral("YTD");
    if (letter == QLatin1String("A")) return QStringLiteral("BMTH");
    // S and T both fall through to here, which agrees with the MTD label that kTypes gives the two
    // single-field types.
    return QStringLiteral("MTD");
}

// Gives a reference into the shared definition, so writing through it changes the report in hand.
// n is a row number from 1 and is not checked here.
ReportColumnDef& column(int n) { return userreportdef().column[std::size_t(n)]; }

// The next item of a combo's list after its text, the first after the last or any other text.
QString nextItem(const QComboBox* c, const QStringList& order)
{
    // indexOf() gives -1 for text outside the list, and the last entry has no successor; both
    // cases lead to the first entry. With the signs +, -, * the text - gives * and * gives +. The
    // list must not be empty.
    const int at = int(order.indexOf(c->currentText()));
    return at < 0 || at + 1 >= order.size() ? order.first() : order[at + 1];
}

const QStringList kSigns{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*")};

} // namespace

// Only the widgets are made here. The data is read at the first show, by FormActivate().
Tqvereport::Tqvereport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvereport"));
    setWindowTitle(QStringLiteral("User Defined Reports"));
    buildForm();
}

Tqvereport::~Tqvereport() = default;

void Tqvereport::buildForm()
{
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take On New Report (21-100)"));
    lblnumber = makeLabel(this, "lblnumber", QStringLiteral("New No."));
    edtnumber = makeEdit(this, "edtnumber", false);
    lblrepno = makeLabel(this, "lblrepno", QStringLiteral("Report No."));
    edtrepno = makeEdit(this, "edtrepno", false);
    edtname = makeEdit(this, "edtname", false);
    edtname->setMaxLength(30);
    QStringList shown;
    // The drop-down has its own order, Current, Period, YTD, Single Field MTD, Single Field YTD,
    // Monthly, while a double click steps through the types in the order of kTypes.
    for (const ReportType& t : {kTypes[0], kTypes[1], kTypes[5], kTypes[3], kTypes[4], kTypes[2]}) shown << QLatin1String(t.shown);
    cmbmy = makeCombo(this, "cmbmy", shown, listOnly());
    lblrdnames = makeLabel(this, "lblrdnames", QStringLiteral("Include Names"));
    cmbrdnames = makeCombo(this, "cmbrdnames", {QStringLiteral("Yes"), QStringLiteral("No")}, listOnly());
    // The new-number box stays hidden until btntakeonClick() asks for a number. edtnumberExit()
    // tests this hidden state to know that no number is being asked for.
    lblnumber->hide();
    edtnumber->hide();

    auto* top = new QGridLayout;
    top->addWidget(edtcompany, 0, 0);
    top->addWidget(edtcompanyname, 0, 1, 1, 3);
    top->addWidget(btntakeon, 1, 0);
    top->addWidget(lblnumber, 1, 1);
    top->addWidget(edtnumber, 1, 2);
    top->addWidget(lblrepno, 2, 0);
    top->addWidget(edtrepno, 2, 1);
    top->addWidget(makeLabel(this, "lblname", QStringLiteral("Name")), 2, 2);
    top->addWidget(edtname, 2, 3);
    top->addWidget(makeLabel(this, "lblmy", QStringLiteral("Report Type")), 3, 0);
    top->addWidget(cmbmy, 3, 1);
    top->addWidget(lblrdnames, 3, 2);
    top->addWidget(cmbrdnames, 3, 3);

    auto* rowsGrid = new QGridLayout;
    const QStringList heads{QStringLiteral("Column"), QStringLiteral("Field"), QStringLiteral("Code"), QStringLiteral("Description"),
                            QStringLiteral("Width")};
    for (int i = 0; i < heads.size(); ++i) rowsGrid->addWidget(new QLabel(heads[i], this), 0, i);
    // Entry 0 of rows is left alone, so the index is the number the user sees and the one column()
    // takes.
    for (int n = 1; n <= kRows; ++n) {
        Row& r = rows[std::size_t(n)];
        const QString s = QString::number(n);
        r.lbl = makeLabel(this, QStringLiteral("lbl") + s, s + QStringLiteral("."));
        r.cmbfield = makeCombo(this, QStringLiteral("cmbfield") + s, {}, listOnly());
        r.edtcode = makeEdit(this, QStringLiteral("edtcode") + s, true);
        r.edtdesc = makeEdit(this, QStringLiteral("edtdesc") + s, true);
        r.edtwidth = makeEdit(this, QStringLiteral("Edtwidth") + s, false);
        r.edta = makeEdit(this, QStringLiteral("edta") + s, false);
        r.edtb = makeEdit(this, QStringLiteral("edtb") + s, false);
        r.edtc = makeEdit(this, QStringLiteral("edtc") + s, false);
        r.cmbplus = makeCombo(this, QStringLiteral("cmbplus") + s, kSigns, listOnly());
        r.cmbcplus = makeCombo(this, QStringLiteral("cmbcplus") + s, kSigns, listOnly());
        // eventFilter() reads this property to learn which row a control belongs to. A control
        // without it reads as row 0 and is handled with the screen-wide controls.
        for (QWidget* w : {static_cast<QWidget*>(r.cmbfield), static_cast<QWidget*>(r.edtcode), static_cast<QWidget*>(r.edtdesc),
                           static_cast<QWidget*>(r.edtwidth), static_cast<QWidget*>(r.edta), static_cast<QWidget*>(r.edtb),
                           static_cast<QWidget*>(r.edtc), static_cast<QWidget*>(r.cmbplus), static_cast<QWidget*>(r.cmbcplus)})
            w->setProperty("row", n);
        // Width and calculation boxes start hidden; showRow() shows the ones that suit the row's
        // field type.
        for (QWidget* w : {static_cast<QWidget*>(r.edtwidth), static_cast<QWidget*>(r.edta), static_cast<QWidget*>(r.edtb),
                           static_cast<QWidget*>(r.edtc), static_cast<QWidget*>(r.cmbplus), static_cast<QWidget*>(r.cmbcplus)})
            w->hide();
        rowsGrid->addWidget(r.lbl, n, 0);
        rowsGrid->addWidget(r.cmbfield, n, 1);
        rowsGrid->addWidget(r.edtcode, n, 2);
        rowsGrid->addWidget(r.edtdesc, n, 3);
        rowsGrid->addWidget(r.edtwidth, n, 4);
        auto* calc = new QHBoxLayout;
        for (QWidget* w : {static_cast<QWidget*>(r.edta), static_cast<QWidget*>(r.cmbplus), static_cast<QWidget*>(r.edtb),
                           static_cast<QWidget*>(r.cmbcplus), static_cast<QWidget*>(r.edtc)})
            calc->addWidget(w);
        rowsGrid->addLayout(calc, n, 5);

        // textActivated comes from the user's choice and not from setCurrentText(), so painting a
        // row does not run these handlers. n is captured by value, which gives each connection its
        // own row.
        connect(r.cmbfield, &QComboBox::textActivated, this, [this, n] { cmbfieldChange(n); });
        connect(r.cmbplus, &QComboBox::textActivated, this, [this, n] { signChange(n, 0); });
        connect(r.cmbcplus, &QComboBox::textActivated, this, [this, n] { signChange(n, 1); });
        // lineEdit() is null unless the combo is editable, so makeCombo() has to return editable
        // combos here. A double click on the text lands on the inner edit, not on the combo, so
        // the edit needs the filter and the row number as well.
        for (QWidget* w : {static_cast<QWidget*>(r.cmbfield), static_cast<QWidget*>(r.cmbplus), static_cast<QWidget*>(r.cmbcplus)}) {
            w->installEventFilter(this);
            static_cast<QComboBox*>(w)->lineEdit()->installEventFilter(this);
            static_cast<QComboBox*>(w)->lineEdit()->setProperty("row", n);
        }
        for (QWidget* w : {static_cast<QWidget*>(r.edtwidth), static_cast<QWidget*>(r.edta), static_cast<QWidget*>(r.edtb),
                           static_cast<QWidget*>(r.edtc), static_cast<QWidget*>(r.edtcode), static_cast<QWidget*>(r.edtdesc)})
            w->installEventFilter(this);
    }

    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description")}, {.oneRow = false});
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")}, {.oneRow = false});
    dbgallow->setMinimumHeight(550);
    dbgdedn->setMinimumHeight(550);
    lblmaster = makeLabel(this, "lblmaster", QString());
    cmbmaster = makeCombo(this, "cmbmaster", {}, listOnly());
    cmbdates = makeCombo(this, "cmbdates", {}, listOnly());
    cmbuniforms = makeCombo(this, "cmbuniforms", {}, listOnly());
    cmbmtd = makeCombo(this, "cmbmtd", {}, listOnly());
    auto* pickers = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(lblmaster), static_cast<QWidget*>(cmbmaster), static_cast<QWidget*>(cmbdates),
                       static_cast<QWidget*>(cmbuniforms), static_cast<QWidget*>(cmbmtd), static_cast<QWidget*>(dbgallow),
                       static_cast<QWidget*>(dbgdedn)}) {
        pickers->addWidget(w);
        w->hide();
    }
    // The pickers get no row property, because one set serves all rows: the row they act on is
    // currentrow_.
    for (QComboBox* p : {cmbmaster, cmbdates, cmbuniforms, cmbmtd}) {
        connect(p, &QComboBox::textActivated, this, [this, p] { pickerChange(p); });
        p->installEventFilter(this);
        p->lineEdit()->installEventFilter(this);
    }
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { dbgallowCellClick(row); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { dbgdednCellClick(row); });

    dbgreport = makeGrid(this, "dbgreport", {QStringLiteral("No"), QStringLiteral("Report Name"), QStringLiteral("MTD/P/YTD")}, {.oneRow = false});
    connect(dbgreport, &QTableWidget::cellClicked, this, [this](int row, int) { dbgreportCellClick(row); });
    memo2 = makeMemo(this, "memo2",
                     QStringLiteral("All reports are printed in Employee Number \norder within Pay Point.\nThe Employee Number and "
                                    "Surname are \nautomatically printed before any of the \nfields entered here"));
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    imgupdate = makeButton(this, "imgupdate", QStringLiteral("Update Record (F9)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"));
    btndelete->hide();
    imgdelete = makeButton(this, "imgdelete", QStringLiteral("Delete Record (F6)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    btnexit->hide();
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    // A button and an image button share each of these slots, so an action stays within reach
    // while one of its two buttons is hidden.
    connect(btnupdate, &QPushButton::clicked, this, &Tqvereport::btnupdateClick);
    connect(imgupdate, &QPushButton::clicked, this, &Tqvereport::btnupdateClick);
    connect(btndelete, &QPushButton::clicked, this, &Tqvereport::btndeleteClick);
    connect(imgdelete, &QPushButton::clicked, this, &Tqvereport::btndeleteClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvereport::btnexitClick);
    connect(imgexit, &QPushButton::clicked, this, &Tqvereport::btnexitClick);
    connect(btntakeon, &QPushButton::clicked, this, &Tqvereport::btntakeonClick);
    connect(cmbmy, &QComboBox::textActivated, this, &Tqvereport::cmbmyChange);
    connect(cmbrdnames, &QComboBox::textActivated, this, &Tqvereport::cmbrdnamesChange);
    // editingFinished comes on Enter as well as on loss of focus, so an exit method can run twice
    // for one entry and must cope with text it has already dealt with.
    connect(edtnumber, &QLineEdit::editingFinished, this, &Tqvereport::edtnumberExit);
    connect(edtrepno, &QLineEdit::editingFinished, this, &Tqvereport::edtrepnoExit);
    // textEdited is emitted for typing but not for setText(), so showing a definition does not
    // mark it as changed.
    connect(edtname, &QLineEdit::textEdited, this, [this] { changed_ = kY; });
    for (QWidget* w : {static_cast<QWidget*>(edtnumber), static_cast<QWidget*>(edtrepno), static_cast<QWidget*>(edtname)})
        w->installEventFilter(this);
    for (QComboBox* c : {cmbmy, cmbrdnames}) {
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(btnupdate), static_cast<QWidget*>(imgupdate), static_cast<QWidget*>(btndelete),
                       static_cast<QWidget*>(imgdelete), static_cast<QWidget*>(btnexit), static_cast<QWidget*>(imgexit)})
        buttons->addWidget(w);
    auto* left = new QVBoxLayout;
    left->addLayout(top);
    left->addLayout(rowsGrid);
    left->addLayout(buttons);
    auto* right = new QVBoxLayout;
    right->addWidget(dbgreport);
    right->addWidget(memo2);
    right->addLayout(pickers);
    auto* all = new QHBoxLayout(this);
    all->addLayout(left, 3);
    all->addLayout(right, 2);
}

void Tqvereport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // FormActivate() sets activated_, so hiding and showing the dialog again does not reload the
    // data over edits in hand.
    if (!activated_) FormActivate();
}

void Tqvereport::FormActivate()
{
    activated_ = true;
    Context& c = ctx();
    ReportDefVars& rv = reportdefvars();
    rv.replistmode = c.userreportmode.isEmpty() ? QStringLiteral("V") : c.userreportmode;
    setWindowState(windowState() | Qt::WindowMaximized);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showing_ = true;
    setTypeText(QStringLiteral("Current"));
    showing_ = false;
    // A company's first use of the definitions gets the sample input layouts.
    h163createlayouts();
    // Works as a flag more than a count: above 0 there is a report whose name saveDefinition()
    // insists on and which btndeleteClick() may delete. It becomes 0 when the company has no
    // reports.
    reportcount_ = 1;
    // The definition and the number live outside the dialog and can hold values from an earlier
    // use, so both are reset before the first report is looked up.
    userreportdef() = UserReportDef{};
    c.exportno = 0;
    h03firstreport();
    h12userfields();
    const UserFieldCatalogue& cat = userfields();
    // Catalogue entries count from 1 and combo items from 0, so field n becomes item n - 1.
    // showPicker() and pickerChange() rely on this when they select an item by code.
    auto fill = [](QComboBox* p, const auto& entries, int count) {
        p->clear();
        for (int n = 1; n <= count; ++n) p->addItem(entries[std::size_t(n)].listText);
        p->setCurrentIndex(0);
    };
    fill(cmbmaster, cat.master, kMasterFields);
    fill(cmbdates, cat.dates, kDateFields);
    fill(cmbmtd, cat.totals, kPayTotalFields);
    // The uniform fields can be picked like the others.
    fill(cmbuniforms, cat.uniform, kUniformFields);
    // Has to come before showDefinition(), because describe() takes allowance and deduction names
    // from these grids.
    fillCodes();
    fillList();
    // With no report to show, the screen stays on an empty definition and the delete and number
    // controls are hidden. edtnumberExit() shows them again and raises reportcount_ once a new
    // number is accepted.
    if (c.anyrows != kY) {
        clearDefinition();
        edtname->setText(kNoReports);
        reportcount_ = 0;
        btndelete->hide();
        imgdelete->hide();
        edtrepno->hide();
        lblrepno->hide();
        fillRowCombos();
        for (int n = 1; n <= kRows; ++n) showRow(n);
        changed_ = kN;
        return;
    }
    showDefinition();
}

void Tqvereport::fillList()
{
    dbgreport->setRowCount(0);
    const QString mode = reportdefvars().replistmode;
    // Stays empty for mode M and for any mode not named below, which lists all reports of the
    // company. The limits are fixed text; the company number is the bound value.
    QString range;
    if (mode == QLatin1String("V"))
        range = QStringLiteral(" and ((r2repno > 20 and r2repno < 101) or r2repno = 10)");
    else if (mode == QLatin1String("U"))
        range = QStringLiteral(" and r2repno < 21");
    else if (mode == QLatin1String("P"))
        range = QStringLiteral(" and r2repno > 100 and r2repno < 1000");
    else if (mode == QLatin1String("T"))
        range = QStringLiteral(" and r2repno > 1000");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select r2repno, r2name, r2my from qvreport where r2comp = ?") + range +
                                         QStringLiteral(" order by r2repno"),
                                     {ctx().c2comp});
    while (q.next()) appendGridRow(dbgreport, {q.value(0).toString(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
}

void Tqvereport::fillCodes()
{
    // Code goes in column 0 and description in column 1. describe() and the cell-click handlers
    // read the grids by these positions.
    for (QTableWidget* g : {dbgallow, dbgdedn}) g->setRowCount(0);
    QSqlQuery a = dm().ibquorin.exec(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? order by a1allow"), {ctx().c2comp});
    while (a.next()) appendGridRow(dbgallow, {a.value(0).toString(), a.value(1).toString().trimmed()});
    QSqlQuery d = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? order by d1dedn"), {ctx().c2comp});
    while (d.next()) appendGridRow(dbgdedn, {d.value(0).toString(), d.value(1).toString().trimmed()});
}

// Goes by the combo's text, not by the letter in hand, so cmbmy must show the new type before
// this, or fillRowCombos() which uses it, is called. The same holds for monthly() and showRow().
bool Tqvereport::singleField() const
{
    const QString t = cmbmy->currentText();
    return t == QLatin1String("Single Field MTD") || t == QLatin1String("Single Field YTD");
}

bool Tqvereport::monthly() const { return cmbmy->currentText() == QLatin1String("Monthly"); }

void Tqvereport::setTypeText(const QString& text)
{
    // Puts back the earlier value instead of clearing it, so a caller that is in the middle of
    // painting stays guarded after this returns.
    const bool was = showing_;
    showing_ = true;
    cmbmy->setCurrentText(text);
    showing_ = was;
}

QString Tqvereport::typeName(int type) const
{
    switch (type) {
    case kAllowance: return QStringLiteral("Allowance");
    case kDeduction: return QStringLiteral("Deduction");
    case kCompany: return QStringLiteral("Company");
    case kMaster: return QStringLiteral("Masterfile");
    case kDates: return QStringLiteral("Dates");
    case kTimeWorked: return QStringLiteral("Time Worked");
    case kUniform: return QStringLiteral("Uniforms");
    // Type 9 has no fixed text: it reads MTD, YTD or BMTH according to the report type.
    case kPayTotal: return mtdlabel_;
    case kCalculation: return QStringLiteral("Calculation");
    default: return QStringLiteral("Blank");
    }
}

// The way back from typeName(). mtdlabel_ must agree with the text in the combo: with mtdlabel_ at
// YTD, a row still showing MTD would be taken as Blank.
int Tqvereport::typeOf(const QString& text) const
{
    if (text == QLatin1String("Dates")) return kDates;
    if (text == QLatin1String("Masterfile")) return kMaster;
    if (text == QLatin1String("Allowance")) return kAllowance;
    if (text == QLatin1String("Deduction")) return kDeduction;
    if (text == mtdlabel_) return kPayTotal;
    if (text == QLatin1String("Time Worked")) return kTimeWorked;
    if (text == QLatin1String("Uniforms")) return kUniform;
    if (text == QLatin1String("Calculation")) return kCalculation;
    return kBlank;
}

// Gives the catalogue width of the field itself, or the general width of its type when the code is
// outside the catalogue. Allowances, deductions, time worked and calculations have just the width
// of their type.
int Tqvereport::defaultWidth(int type, int code) const
{
    const UserFieldCatalogue& cat = userfields();
    // A negative code turns into a huge index here, but each use below stands behind a range check
    // on code.
    const auto i = std::size_t(code);
    switch (type) {
    case kBlank: return 0;
    case kMaster: return code >= 1 && code <= kMasterFields ? cat.master[i].width : cat.typeWidth[std::size_t(type)];
    case kDates: return code >= 1 && code <= kDateFields ? cat.dates[i].width : cat.typeWidth[std::size_t(type)];
    case kUniform: return code >= 1 && code <= kUniformFields ? cat.uniform[i].width : cat.typeWidth[std::size_t(type)];
    case kPayTotal: return code >= 1 && code <= kPayTotalFields ? cat.totals[i].width : cat.typeWidth[std::size_t(type)];
    default: return type >= 1 && type <= kCalculation ? cat.typeWidth[std::size_t(type)] : 0;
    }
}

QString Tqvereport::describe(int type, int code) const
{
    const UserFieldCatalogue& cat = userfields();
    const auto i = std::size_t(code);
    // Searches the grid that fillCodes() loaded. A code that is not in it gives an empty
    // description and no message.
    auto fromGrid = [code](const QTableWidget* g) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 0)->text().toInt() == code) return g->item(r, 1)->text();
        return QString();
    };
    switch (type) {
    case kAllowance: return fromGrid(dbgallow);
    case kDeduction:
    // Company fields share their codes and names with the deductions.
    case kCompany: return fromGrid(dbgdedn);
    case kMaster: return code >= 1 && code <= kMasterFields ? cat.master[i].name : QString();
    case kDates: return code >= 1 && code <= kDateFields ? cat.dates[i].name : QString();
    case kUniform: return code >= 1 && code <= kUniformFields ? cat.uniform[i].name : QString();
    case kPayTotal: return code >= 1 && code <= kPayTotalFields ? cat.totals[i].name : QString();
    case kTimeWorked: return QStringLiteral("Time Worked");
    default: return QString();
    }
}

void Tqvereport::fillRowCombos()
{
    QStringList items{QStringLiteral("Masterfile"), QStringLiteral("Allowance"), QStringLiteral("Deduction"), mtdlabel_,
                      QStringLiteral("Dates"), QStringLiteral("Time Worked")};
    // The single-field types do not offer these two. A row that already shows Blank keeps that
    // text, since setCurrentText() on an editable combo accepts text outside its list.
    if (!singleField()) items << QStringLiteral("Calculation") << QStringLiteral("Blank");
    const bool was = showing_;
    showing_ = true;
    for (int n = 1; n <= kRows; ++n) {
        QComboBox* c = rows[std::size_t(n)].cmbfield;
        // clear() empties the edit text too, so the text is kept and put back after the refill. It
        // can still be an old pay-total label; showRow() corrects that from the field type.
        const QString text = c->currentText();
        c->clear();
        c->addItems(items);
        c->setCurrentText(text);
    }
    showing_ = was;
}

// Paints the definition now in userreportdef() under the number in c.exportno, so both must be
// loaded before the call. It ends with changed_ reset, which is why unsaved edits have to be
// offered for saving earlier.
void Tqvereport::showDefinition()
{
    Context& c = ctx();
    const UserReportDef& d = userreportdef();
    showing_ = true;
    lblrepno->show();
    edtrepno->show();
    edtrepno->setText(QString::number(c.exportno));
    edtname->show();
    edtname->setText(d.repname);
    cmbrdnames->setCurrentText(d.includenames == kY ? QStringLiteral("Yes") : QStringLiteral("No"));
    // Comes before fillRowCombos() and showRow(), which read the type from this combo through
    // singleField() and monthly().
    setTypeText(shownType(d.reptype));
    // A stored definition's pay-total fields carry the label its runs print.
    mtdlabel_ = labelOf(d.reptype);
    const bool single = d.reptype == QLatin1String("S") || d.reptype == QLatin1String("T");
    memo2->setVisible(!single);
    // Single-field reports and report 10 get no choice about names. The value stays in the hidden
    // combo and is still written by saveDefinition().
    lblrdnames->setVisible(!single && c.exportno != 10);
    cmbrdnames->setVisible(!single && c.exportno != 10);
    fillRowCombos();
    for (int n = 1; n <= kRows; ++n) showRow(n);
    changed_ = kN;
    hidePickers();
    showing_ = false;
}

// Paints row n and also tidies its definition: a missing type becomes Blank, a Blank row gets
// width 0 and a missing width gets its default. changed_ is left alone, so callers mark real edits
// themselves.
void Tqvereport::showRow(int n)
{
    Row& r = rows[std::size_t(n)];
    ReportColumnDef& col = column(n);
    if (col.fieldtype == 0) col.fieldtype = kBlank;
    const int type = col.fieldtype;
    const bool was = showing_;
    showing_ = true;
    r.cmbfield->setCurrentText(typeName(type));
    r.edtcode->setText(QString::number(col.code));
    // Masterfile field 3 with width 0 takes that field's catalogue width, while with width 80 it
    // keeps 80. The exception is the current row after a picker changed its field: then the new
    // field's width replaces the old one.
    if (type == kBlank)
        col.width = 0;
    else if ((col.code > 0 && col.width == 0) || (pickerchanged_ == kY && n == currentrow_))
        col.width = defaultWidth(type, col.code);
    r.edtwidth->setText(QString::number(col.width));
    r.edtdesc->setText(describe(type, col.code));
    r.edta->setText(QString::number(col.operanda));
    r.edtb->setText(QString::number(col.operandb));
    r.edtc->setText(QString::number(col.operandc));
    r.cmbplus->setCurrentText(col.signa);
    r.cmbcplus->setCurrentText(col.signb);
    // A Monthly report shows row 1 alone. The other rows are hidden but keep their values, and
    // saveDefinition() still writes them.
    const bool shown = n == 1 || !monthly();
    for (QWidget* w : {static_cast<QWidget*>(r.lbl), static_cast<QWidget*>(r.cmbfield)}) w->setVisible(shown);
    // A pay-total row hides its code number but, by the next test, still shows the description.
    r.edtcode->setVisible(shown && type != kBlank && type != kTimeWorked && type != kPayTotal && type != kCalculation);
    r.edtdesc->setVisible(shown && type != kBlank && type != kTimeWorked && type != kCalculation);
    // The test on the code leaves out Time Worked and Calculation rows, which get code 0 when they
    // are chosen.
    r.edtwidth->setVisible(shown && n <= kStoredWidths && col.code > 0 && type != kBlank);
    // A Monthly report shows no operand or sign boxes, not even on row 1.
    const bool calc = shown && type == kCalculation && !monthly();
    for (QWidget* w : {static_cast<QWidget*>(r.edta), static_cast<QWidget*>(r.edtb), static_cast<QWidget*>(r.edtc),
                       static_cast<QWidget*>(r.cmbplus), static_cast<QWidget*>(r.cmbcplus)})
        w->setVisible(calc);
    showing_ = was;
}

void Tqvereport::hidePickers()
{
    for (QWidget* w : {static_cast<QWidget*>(lblmaster), static_cast<QWidget*>(cmbmaster), static_cast<QWidget*>(cmbdates),
                       static_cast<QWidget*>(cmbuniforms), static_cast<QWidget*>(cmbmtd), static_cast<QWidget*>(dbgallow),
                       static_cast<QWidget*>(dbgdedn)})
        w->hide();
}

// Shows the one picker that suits the type and marks the row's present choice. currentrow_ must be
// set first, as the choice made in the picker goes to that row.
void Tqvereport::showPicker(int type)
{
    hidePickers();
    const int code = column(currentrow_).code;
    auto pick = [&](QComboBox* p, const QString& caption) {
        lblmaster->setText(caption);
        lblmaster->show();
        p->show();
        // Codes count from 1 and items from 0, so code 3 selects item 2. With code 0, or a code
        // past the list, the picker keeps its earlier selection.
        if (code >= 1 && code <= p->count()) {
            const bool was = showing_;
            showing_ = true;
            p->setCurrentIndex(code - 1);
            showing_ = was;
        }
    };
    switch (type) {
    case kAllowance: dbgallow->show(); break;
    case kDeduction:
    case kCompany: dbgdedn->show(); break;
    case kMaster: pick(cmbmaster, QStringLiteral("Masterfile Field")); break;
    case kDates: pick(cmbdates, QStringLiteral("Dates Field")); break;
    case kUniform: pick(cmbuniforms, QStringLiteral("Uniform Field")); break;
    case kPayTotal: pick(cmbmtd, QStringLiteral("MTD Field")); break;
    default: break;
    }
}

// Empties the definition and its boxes but not ctx().exportno, and does not decide which boxes are
// visible. Callers set the number themselves and go on to showRow() or showDefinition().
void Tqvereport::clearDefinition()
{
    UserReportDef& d = userreportdef();
    d = UserReportDef{};
    d.includenames = kY;
    // C is not one of the letters in kTypes. shownType() shows it as Current, and saving writes M
    // because it starts from the combo's text.
    d.reptype = QStringLiteral("C");
    for (int n = 1; n <= kRows; ++n) {
        ReportColumnDef& col = column(n);
        col.fieldtype = kBlank;
        col.code = 0;
        col.width = kNewWidth;
    }
    mtdlabel_ = QStringLiteral("MTD");
    showing_ = true;
    edtname->clear();
    cmbrdnames->setCurrentText(QStringLiteral("Yes"));
    setTypeText(QStringLiteral("Current"));
    for (int n = 1; n <= kRows; ++n) {
        Row& r = rows[std::size_t(n)];
        r.cmbfield->setCurrentText(QStringLiteral("Blank"));
        for (QLineEdit* e : {r.edtcode, r.edtdesc, r.edtwidth, r.edta, r.edtb, r.edtc}) e->clear();
        r.cmbplus->setCurrentText(QStringLiteral("+"));
        r.cmbcplus->setCurrentText(QStringLiteral("+"));
    }
    showing_ = false;
}

// ---- the list and the numbers ----

void Tqvereport::offerSave()
{
    // Either answer ends with the mark cleared, so the user is asked once about the same edits.
    if (changed_ == kY && dialogs().confirm(kSaveReportChanges)) saveDefinition();
    changed_ = kN;
}

void Tqvereport::dbgreportCellClick(int row)
{
    if (row < 0 || row >= dbgreport->rowCount()) return;
    offerSave();
    clearDefinition();
    ctx().exportno = dbgreport->item(row, 0)->text().toInt();
    h04locatereport();
    if (ctx().foundflag == kY) showDefinition();
}

void Tqvereport::btntakeonClick()
{
    // Edits are offered for saving while the definition and its number are still in place; the
    // lines below wipe both.
    offerSave();
    lblnumber->show();
    edtnumber->show();
    edtnumber->clear();
    clearDefinition();
    // Number 0 means that none has been given yet. saveDefinition() and F9 do nothing with it
    // until edtnumberExit() accepts a number.
    ctx().exportno = 0;
    edtrepno->hide();
    lblrepno->hide();
    // The cleared definition is of type Current, so the lists are rebuilt with Calculation and
    // Blank even if a single-field report was shown before.
    fillRowCombos();
    for (int n = 1; n <= kRows; ++n) showRow(n);
    hidePickers();
    changed_ = kN;
    edtnumber->setFocus();
}

void Tqvereport::edtnumberExit()
{
    // Hiding the box after a number is accepted can itself end its editing and call this again.
    // Without this test the same number would be checked a second time.
    if (edtnumber->isHidden()) return;
    // An empty box takes the focus back, so a new report cannot be worked on without a number.
    if (edtnumber->text().trimmed().isEmpty()) {
        edtnumber->setFocus();
        return;
    }
    Context& c = ctx();
    const int n = edtnumber->text().trimmed().toInt();
    // New definitions are user reports: 21 to 100 whichever list is shown.
    QString refusal;
    // Both ends are allowed: 21 and 100 pass, 20 and 101 do not. Text that is no whole number
    // converts to 0 and is refused here too.
    if (n < 21 || n > 100) {
        refusal = kNumberRange;
    } else {
        const bool exists = dm().ibquorin.scalar(QStringLiteral("select count(*) from qvreport where r2comp = ? and r2repno = ?"), {c.c2comp, n})
                                .toInt() > 0;
        if (exists) refusal = QStringLiteral("Report Number ") + QString::number(n) + QStringLiteral(" already exists");
    }
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        edtnumber->clear();
        edtnumber->setFocus();
        return;
    }
    // Nothing is written to qvreport yet. The record is inserted by saveDefinition(), which finds
    // none under this number.
    c.exportno = n;
    userreportdef().exportno = n;
    ++reportcount_;
    lblrepno->show();
    edtrepno->show();
    edtrepno->setText(QString::number(n));
    imgdelete->show();
    btnupdate->show();
    imgupdate->show();
    edtnumber->hide();
    lblnumber->hide();
    edtname->setFocus();
}

void Tqvereport::edtrepnoExit()
{
    Context& c = ctx();
    // The number of the report on show, put back in the box when the entry is empty or refused.
    const QString before = QString::number(c.exportno);
    if (edtrepno->text().trimmed().isEmpty()) {
        edtrepno->setText(before);
        return;
    }
    const int n = edtrepno->text().trimmed().toInt();
    // Leaving the box without changing the number must not reload the report, as that would drop
    // the edits in hand. It also absorbs a second editingFinished for the same entry.
    if (n == c.exportno) return;
    const QString mode = reportdefvars().replistmode;
    if ((mode == QLatin1String("U") && (n <= 20 || n > 100 || n == 10)) || (mode == QLatin1String("M") && n <= 100)) {
        dialogs().message(kNumberRange);
        edtrepno->setText(before);
        return;
    }
    // Comes before exportno changes, because saveDefinition() stores the edits under the number
    // found there.
    offerSave();
    const int held = c.exportno;
    c.exportno = n;
    h04locatereport();
    if (c.foundflag != kY) {
        dialogs().message(kNoSuchNumber);
        c.exportno = held;
        edtrepno->setText(before);
        return;
    }
    showDefinition();
}

// ---- report type ----

void Tqvereport::cmbmyChange()
{
    if (showing_) return;
    // Taken before the letter is replaced, so the old type can be compared with the new text at
    // the end.
    const QString before = shownType(userreportdef().reptype);
    const ReportType* t = typeByText(cmbmy->currentText());
    // Text typed by hand may match no type; it is replaced by Current and the change goes on with
    // that.
    if (!t) {
        setTypeText(QStringLiteral("Current"));
        t = &kTypes[0];
    }
    UserReportDef& d = userreportdef();
    // The label is compared as well as the letter, because Monthly and Single Field YTD both have
    // T in hand and differ only in BMTH and MTD.
    const bool differs = QLatin1String(t->letter) != d.reptype || mtdlabel_ != QLatin1String(t->label);
    d.reptype = QLatin1String(t->letter);
    mtdlabel_ = QLatin1String(t->label);
    const bool single = singleField();
    memo2->setVisible(!single);
    lblrdnames->setVisible(!single && ctx().exportno != 10);
    cmbrdnames->setVisible(!single && ctx().exportno != 10);
    // The pay-total rows take the new label.
    fillRowCombos();
    // After the refill a pay-total row still shows the old label. showRow() writes the new one
    // from the field type, and also hides or shows rows for a change to or from Monthly.
    for (int n = 1; n <= kRows; ++n) showRow(n);
    if (differs || before != cmbmy->currentText()) changed_ = kY;
}

void Tqvereport::cmbmyDblClick()
{
    const QStringList order{QStringLiteral("Current"), QStringLiteral("Period"), QStringLiteral("Monthly"),
                            QStringLiteral("Single Field MTD"), QStringLiteral("Single Field YTD"), QStringLiteral("YTD")};
    setTypeText(nextItem(cmbmy, order));
    // setCurrentText() does not emit textActivated, so the handler is called by hand.
    cmbmyChange();
}

void Tqvereport::cmbrdnamesChange()
{
    if (showing_) return;
    const QString t = cmbrdnames->currentText();
    // Any text other than Yes or No counts as No.
    if (t != QLatin1String("Yes") && t != QLatin1String("No")) cmbrdnames->setCurrentText(QStringLiteral("No"));
    const QString flag = cmbrdnames->currentText() == QLatin1String("Yes") ? kY : kN;
    if (flag != userreportdef().includenames) changed_ = kY;
    userreportdef().includenames = flag;
}

// ---- the rows' field types ----

void Tqvereport::cmbfieldEnter(int n)
{
    // From here on the pickers and grids write to this row, until another row is entered or
    // clicked.
    currentrow_ = n;
    pickerchanged_ = kN;
    ReportColumnDef& col = column(n);
    // Kept for cmbfieldChange(): choosing the same field type again puts this code back.
    previouscode_ = col.code;
    entrytext_ = rows[std::size_t(n)].cmbfield->currentText();
    const int type = col.fieldtype == 0 ? kBlank : col.fieldtype;
    // A field that takes a code starts on its first entry.
    if (col.code == 0 && type != kBlank && type != kTimeWorked && type != kCalculation) {
        col.code = 1;
        changed_ = kY;
        // Makes showRow() give the row the width of its first field instead of keeping the width
        // it had.
        pickerchanged_ = kY;
        showRow(n);
    }
    showPicker(type);
}

void Tqvereport::cmbfieldChange(int n)
{
    if (showing_) return;
    currentrow_ = n;
    ReportColumnDef& col = column(n);
    const QString text = rows[std::size_t(n)].cmbfield->currentText();
    const int type = typeOf(text);
    col.fieldtype = type;
    // Changing Allowance 5 to Dates gives code 1 and the width of the first date field. Uniforms
    // starts at code 0 with no field chosen, and cmbfieldExit() turns that into 1 if nothing was
    // picked.
    if (text != entrytext_) {
        col.width = defaultWidth(type, 1);
        col.code = type == kBlank || type == kTimeWorked || type == kUniform || type == kCalculation ? 0 : 1;
        changed_ = kY;
        entrytext_ = text;
    } else {
        col.code = previouscode_;
    }
    showRow(n);
    showPicker(type);
}

void Tqvereport::cmbfieldDblClick(int n)
{
    // Uniforms is in this order but not in the lists that fillRowCombos() makes, so the double
    // click is the way to reach it.
    const QStringList order{QStringLiteral("Masterfile"), QStringLiteral("Allowance"), QStringLiteral("Deduction"), mtdlabel_,
                            QStringLiteral("Dates"), QStringLiteral("Time Worked"), QStringLiteral("Uniforms"),
                            QStringLiteral("Calculation"), QStringLiteral("Blank")};
    QComboBox* c = rows[std::size_t(n)].cmbfield;
    const QString next = nextItem(c, order);
    const bool was = showing_;
    showing_ = true;
    c->setCurrentText(next);
    showing_ = was;
    // showing_ has to be restored before this call, since cmbfieldChange() returns at once while
    // it is set.
    cmbfieldChange(n);
}

void Tqvereport::cmbfieldExit(int n)
{
    ReportColumnDef& col = column(n);
    const QString text = rows[std::size_t(n)].cmbfield->currentText();
    const int type = col.fieldtype == 0 ? kBlank : col.fieldtype;
    // Leaving a row whose type needs a code but has none settles on code 1. Blank, Time Worked and
    // Calculation are left at 0 because they have no code.
    if (col.code == 0 && type != kBlank && type != kTimeWorked && type != kCalculation) {
        col.code = 1;
        changed_ = kY;
        showRow(n);
    }
    if (text != entrytext_) changed_ = kY;
}

// ---- pickers ----

void Tqvereport::dbgallowCellClick(int row)
{
    if (row < 0 || row >= dbgallow->rowCount()) return;
    // The grid becomes visible through showPicker(), and its callers set currentrow_ first, so a
    // click here has a row to go to.
    ReportColumnDef& col = column(currentrow_);
    const int code = dbgallow->item(row, 0)->text().toInt();
    // Clicking the code the row already holds is not an edit and must not lead to the save
    // question.
    if (col.fieldtype != kAllowance || col.code != code) changed_ = kY;
    col.fieldtype = kAllowance;
    col.code = code;
    showRow(currentrow_);
}

void Tqvereport::dbgdednCellClick(int row)
{
    if (row < 0 || row >= dbgdedn->rowCount()) return;
    ReportColumnDef& col = column(currentrow_);
    const int code = dbgdedn->item(row, 0)->text().toInt();
    // The grid also serves Company rows. A click turns such a row into a Deduction, and that
    // counts as a change even when the code stays the same.
    if (col.fieldtype != kDeduction || col.code != code) changed_ = kY;
    col.fieldtype = kDeduction;
    col.code = code;
    showRow(currentrow_);
}

void Tqvereport::pickerChange(QComboBox* picker)
{
    if (showing_) return;
    const UserFieldCatalogue& cat = userfields();
    int type = 0, count = 0;
    const UserField* entries = nullptr;
    // Finds the type, the number of fields and the catalogue list that belong to the picker.
    // entries stays null for any other combo, which ends the call below.
    if (picker == cmbmaster) type = kMaster, count = kMasterFields, entries = cat.master.data();
    else if (picker == cmbdates) type = kDates, count = kDateFields, entries = cat.dates.data();
    else if (picker == cmbuniforms) type = kUniform, count = kUniformFields, entries = cat.uniform.data();
    else if (picker == cmbmtd) type = kPayTotal, count = kPayTotalFields, entries = cat.totals.data();
    if (!entries) return;
    const QString text = picker->currentText();
    int found = 0;
    // Entry 0 of the catalogue lists is skipped, so 0 can stand for no match. If two entries had
    // the same text, the first would win.
    for (int i = 1; i <= count && !found; ++i)
        if (entries[i].listText == text) found = i;
    ReportColumnDef& col = column(currentrow_);
    if (!found) {
        dialogs().message(kInvalidField);
        const bool was = showing_;
        showing_ = true;
        // After a refusal the picker returns to the row's own field when the row has this picker's
        // type, and otherwise to the first entry. The definition is not touched.
        if (col.fieldtype == type && col.code >= 1 && col.code <= count)
            picker->setCurrentIndex(col.code - 1);
        else
            picker->setCurrentIndex(0);
        showing_ = was;
        picker->setFocus();
        return;
    }
    // eventFilter() also calls this when the picker loses focus, so an unchanged choice must
    // neither mark the report as changed nor reset the row's width.
    if (col.fieldtype != type || col.code != found) {
        changed_ = kY;
        pickerchanged_ = kY;
    }
    col.fieldtype = type;
    col.code = found;
    showRow(currentrow_);
}

// ---- widths and calculations ----

QLineEdit* Tqvereport::operandBox(int n, int which) const
{
    const Row& r = rows[std::size_t(n)];
    return which == 0 ? r.edta : which == 1 ? r.edtb : r.edtc;
}

QComboBox* Tqvereport::signBox(int n, int which) const
{
    const Row& r = rows[std::size_t(n)];
    return which == 0 ? r.cmbplus : r.cmbcplus;
}

// entrytext_ is shared by the field, width and operand boxes. That works because it belongs to the
// control entered last, so each Exit method needs its Enter method to have run just before.
void Tqvereport::widthEnter(int n) { entrytext_ = rows[std::size_t(n)].edtwidth->text(); }

void Tqvereport::widthExit(int n)
{
    QLineEdit* e = rows[std::size_t(n)].edtwidth;
    // An unchanged width is not checked, so a default or stored width below kMinWidth can be kept
    // by leaving the box as it was.
    if (e->text() == entrytext_) return;
    // An empty box or text that is no number converts to 0 and falls under the minimum.
    const int width = e->text().trimmed().toInt();
    if (width < kMinWidth) {
        dialogs().message(kWidthTooSmall);
        e->setText(entrytext_);
        e->setFocus();
        return;
    }
    column(n).width = width;
    entrytext_ = e->text();
    changed_ = kY;
}

void Tqvereport::operandEnter(int n, int which) { entrytext_ = operandBox(n, which)->text(); }

void Tqvereport::operandExit(int n, int which)
{
    QLineEdit* e = operandBox(n, which);
    if (e->text() == entrytext_) return;
    const int v = e->text().trimmed().toInt();
    QString refusal;
    // The range comes first because column(v) below indexes with v. On row 5, operand 5 is refused
    // as the same line, and operand 3 is refused while row 3 is Blank. 0 passes all three tests.
    if (v < 0 || v > kRows)
        refusal = kOperandRange;
    else if (v == n)
        refusal = kSameLine;
    else if (v > 0 && (column(v).fieldtype == 0 || column(v).fieldtype == kBlank))
        refusal = kBlankOperand;
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        e->setText(entrytext_);
        e->setFocus();
        return;
    }
    ReportColumnDef& col = column(n);
    (which == 0 ? col.operanda : which == 1 ? col.operandb : col.operandc) = v;
    entrytext_ = e->text();
    changed_ = kY;
}

void Tqvereport::signChange(int n, int which)
{
    // Only corrects the text in the combo. The sign goes into the definition, and the change is
    // marked, in signExit().
    if (showing_) return;
    QComboBox* c = signBox(n, which);
    if (!kSigns.contains(c->currentText())) {
        const bool was = showing_;
        showing_ = true;
        c->setCurrentText(QStringLiteral("+"));
        showing_ = was;
    }
}

void Tqvereport::signDblClick(int n, int which)
{
    QComboBox* c = signBox(n, which);
    const bool was = showing_;
    showing_ = true;
    c->setCurrentText(nextItem(c, kSigns));
    showing_ = was;
    signChange(n, which);
}

void Tqvereport::signExit(int n, int which)
{
    signChange(n, which);
    const QString sign = signBox(n, which)->currentText();
    // A reference to the sign in the shared definition, so the assignment at the end stores it.
    QString& held = which == 0 ? column(n).signa : column(n).signb;
    if (held != sign) changed_ = kY;
    held = sign;
}

// ---- save, delete, leave ----

bool Tqvereport::saveDefinition()
{
    Context& c = ctx();
    // No report is chosen and no new number has been accepted, so there is no key to save under.
    if (c.exportno == 0) return false;
    // A blank name stops the save. Answering yes returns to the name box, and answering no closes
    // the screen without saving.
    if (reportcount_ > 0 && edtname->text().trimmed().isEmpty()) {
        if (dialogs().confirm(kNeedName))
            edtname->setFocus();
        else
            reject();
        return false;
    }
    UserReportDef& d = userreportdef();
    const ReportType* t = typeByText(cmbmy->currentText());
    // names and values are matched by position, so whatever is added to one list must be added at
    // the same place in the other.
    QStringList names{QStringLiteral("R2NAME"), QStringLiteral("R2RDNAMES"), QStringLiteral("R2MY")};
    QVariantList values{edtname->text().left(30), cmbrdnames->currentText() == QLatin1String("Yes") ? kY : kN,
                        QLatin1String(t ? t->stored : "M")};
    for (int n = 1; n <= kRows; ++n) {
        const ReportColumnDef& col = column(n);
        // A type outside the known range is stored as Blank.
        const int type = col.fieldtype > kCalculation || col.fieldtype < 1 ? kBlank : col.fieldtype;
        const QString s = QString::number(n);
        names << QStringLiteral("R2FTYPE") + s << QStringLiteral("R2CODE") + s << QStringLiteral("R2A") + s << QStringLiteral("R2B") + s
              << QStringLiteral("R2C") + s << QStringLiteral("R2ASIGN") + s << QStringLiteral("R2BSIGN") + s;
        values << type << col.code << col.operanda << col.operandb << col.operandc << col.signa.left(1) << col.signb.left(1);
        // qvreport gets a width for the first kStoredWidths rows only. A Blank row stores 0
        // whatever width it has in hand.
        if (n <= kStoredWidths) {
            names << QStringLiteral("R2WIDTH") + s;
            values << (type == kBlank ? 0 : col.width);
        }
    }
    // Bound last in the update, where the key stands in the where clause, and first in the insert,
    // where its two columns lead. The order of the joined lists below follows from that.
    const QVariantList key{c.c2comp, c.exportno};
    Database& db = dm().ibquorin;
    RunTransaction run;
    // The number may be new or already stored, so the record's existence decides between update
    // and insert.
    const bool found = db.scalar(QStringLiteral("select count(*) from qvreport where r2comp = ? and r2repno = ?"), key).toInt() > 0;
    if (found) {
        QStringList sets;
        for (const QString& n : names) sets << n + QStringLiteral(" = ?");
        db.exec(QStringLiteral("update qvreport set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where r2comp = ? and r2repno = ?"),
                values + key);
    } else {
        // The first two placeholders are for the key; the repeat adds one more for each name in
        // the list.
        db.exec(QStringLiteral("insert into qvreport (R2COMP, R2REPNO, ") + names.join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?") +
                    QStringLiteral(", ?").repeated(names.size()) + QStringLiteral(")"),
                key + values);
    }
    run.commit();
    changed_ = kN;
    hidePickers();
    // The list is read again because the name or type may have changed, or the report may be new.
    fillList();
    // The definition as stored.
    h04locatereport();
    showDefinition();
    d.exportno = c.exportno;
    btnupdate->setFocus();
    return true;
}

void Tqvereport::btnupdateClick() { saveDefinition(); }

void Tqvereport::btndeleteClick()
{
    Context& c = ctx();
    // Nothing to delete when the company has no reports or while a new report still waits for its
    // number.
    if (reportcount_ <= 0 || c.exportno == 0) return;
    if (!dialogs().okCancel(QStringLiteral("Deleting Report Number ") + QString::number(c.exportno))) return;
    RunTransaction run;
    dm().ibquorin.exec(QStringLiteral("delete from qvreport where r2comp = ? and r2repno = ?"), {c.c2comp, c.exportno});
    run.commit();
    changed_ = kN;
    clearDefinition();
    c.exportno = 0;
    // After a delete the screen moves to the company's first remaining report. anyrows, read
    // below, tells whether there is one.
    h03firstreport();
    fillList();
    if (c.anyrows == kY) {
        showDefinition();
    } else {
        // Stops further deletes, and drops the demand for a name, until edtnumberExit() accepts a
        // new number.
        reportcount_ = 0;
        edtname->setText(kNoReports);
        edtrepno->hide();
        lblrepno->hide();
        btndelete->hide();
        imgdelete->hide();
        for (int n = 1; n <= kRows; ++n) showRow(n);
    }
}

void Tqvereport::btnexitClick()
{
    offerSave();
    reject();
}

// ---- keys ----

void Tqvereport::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F6: btndeleteClick(); return;
    case Qt::Key_F9:
        // F9 saves and closes, unlike the save buttons, which save and stay. When the save is
        // refused, for example for a blank name, F9 does not go on to close the screen itself.
        if (ctx().exportno != 0 && saveDefinition()) reject();
        return;
    case Qt::Key_F11: {
        // A reference to the shared mode, so the new value holds for fillList() and for
        // edtrepnoExit(). F11 goes from V to U, M, P and back to U; it does not return to V.
        QString& mode = reportdefvars().replistmode;
        mode = mode == QLatin1String("V")   ? QStringLiteral("U")
               : mode == QLatin1String("U") ? QStringLiteral("M")
               : mode == QLatin1String("M") ? QStringLiteral("P")
                                            : QStringLiteral("U");
        h09filterreports();
        fillList();
        return;
    }
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    // Enter moves to the next control. Passing it on to QDialog would press the default button
    // instead.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvereport::nameKeyAllowed(QKeyEvent* k) const
{
    const QString t = k->text();
    // Keys without text, such as arrows and function keys, must pass, as must the keys that move
    // on or erase.
    if (t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
        return true;
    if (t.size() != 1) return false;
    const QChar ch = t[0];
    // Besides letters and digits of any script, the blank, apostrophe, comma, hyphen and full stop
    // are accepted.
    return ch.isLetterOrNumber() || QStringLiteral(" ',-.").contains(ch);
}

bool Tqvereport::eventFilter(QObject* watched, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w) return QDialog::eventFilter(watched, e);
    // 0 when the property is not set, which sends the event on to the screen-wide part below.
    const int n = w->property("row").toInt();
    // The combo itself, whether the event came to it or to its edit line.
    QWidget* owner = qobject_cast<QComboBox*>(w->parentWidget()) ? w->parentWidget() : w;
    const int row = owner->property("row").toInt() > 0 ? owner->property("row").toInt() : n;
    if (row > 0) {
        const Row& r = rows[std::size_t(row)];
        // 0, 1 and 2 stand for the first, second and third operand; a sign has the number of the
        // operand box before it. For the row's other controls the value is not used.
        const int which = owner == r.edta || owner == r.cmbplus ? 0 : owner == r.edtb || owner == r.cmbcplus ? 1 : 2;
        // Acted on only when the event reached the control itself, so a combo and its inner edit
        // cannot both run the Enter step. The same test guards the Exit steps below.
        if (e->type() == QEvent::FocusIn && w == owner) {
            if (owner == r.cmbfield) cmbfieldEnter(row);
            else if (owner == r.edtwidth) widthEnter(row);
            else if (owner == r.edta || owner == r.edtb || owner == r.edtc) operandEnter(row, which);
        } else if (e->type() == QEvent::FocusOut && w == owner) {
            if (owner == r.cmbfield) cmbfieldExit(row);
            else if (owner == r.edtwidth) widthExit(row);
            else if (owner == r.edta || owner == r.edtb || owner == r.edtc) operandExit(row, which);
            else if (owner == r.cmbplus || owner == r.cmbcplus) signExit(row, which);
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            if (owner == r.cmbfield) cmbfieldDblClick(row);
            else if (owner == r.cmbplus || owner == r.cmbcplus) signDblClick(row, which);
            // Returning true for the combos keeps the double click from also selecting a word in
            // their edit text.
            return owner == r.cmbfield || owner == r.cmbplus || owner == r.cmbcplus;
        } else if (e->type() == QEvent::MouseButtonPress && (owner == r.edtcode || owner == r.edtdesc)) {
            // Clicking the code or description opens the row's picker without entering the field
            // combo, so the current row has to be set here as well.
            currentrow_ = row;
            showPicker(column(row).fieldtype);
        } else if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape) {
                reject();
                // The key ends here, so keyPressEvent() does not see it and reject() runs once.
                return true;
            }
            const bool digits = owner == r.edtwidth || owner == r.edta || owner == r.edtb || owner == r.edtc;
            const bool names = owner == r.edtdesc || owner == r.cmbplus || owner == r.cmbcplus;
            if (digits && refuseNumberKey(k, NumericSet::Digits)) return true;
            if (names && !nameKeyAllowed(k)) {
                QApplication::beep();
                dialogs().message(kNotAlpha);
                return true;
            }
        }
        return QDialog::eventFilter(watched, e);
    }
    if (e->type() == QEvent::MouseButtonDblClick && (owner == cmbmy || owner == cmbrdnames)) {
        if (owner == cmbmy) {
            cmbmyDblClick();
        } else {
            // The change handler is called by hand because setCurrentText() does not emit
            // textActivated.
            cmbrdnames->setCurrentText(cmbrdnames->currentText() == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes"));
            cmbrdnamesChange();
        }
        return true;
    }
    if (e->type() == QEvent::FocusOut && w == owner && (owner == cmbmy || owner == cmbrdnames)) {
        // Catches text typed into the combo, which may not have run the handler. It is left alone
        // when it matches the letter in hand. cmbrdnamesChange() needs no such test, as it marks a
        // change only when the flag differs.
        if (owner == cmbmy && cmbmy->currentText() != shownType(userreportdef().reptype)) cmbmyChange();
        if (owner == cmbrdnames) cmbrdnamesChange();
    }
    // Leaving a picker checks its text like a choice from the list, so a typed entry that matches
    // no field is refused here.
    if (e->type() == QEvent::FocusOut && w == owner && (owner == cmbmaster || owner == cmbdates || owner == cmbuniforms || owner == cmbmtd))
        pickerChange(static_cast<QComboBox*>(owner));
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        const bool number = owner == edtnumber || owner == edtrepno;
        const bool name = owner == edtname;
        if (number && refuseNumberKey(k, NumericSet::Amount)) return true;
        if (name && !nameKeyAllowed(k)) {
            QApplication::beep();
            dialogs().message(kNotAlpha);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void installDefineReportScreen()
{
    // The screen can be opened by this name once the function has run. The lambda builds a new
    // dialog at each call, with its own widgets but the same shared definition.
    screens().registerScreen(QStringLiteral("Tqvereport"), [](QWidget* parent) -> QDialog* { return new Tqvereport(parent); });
}

} // namespace qv
