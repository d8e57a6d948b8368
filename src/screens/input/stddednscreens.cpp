/*
 * Two dialogs for standard deductions: one reads a csv file of amounts into the payroll, the other
 * sends a listing out as a preview, a PDF or a csv file. Their constructors build the widgets; on
 * the first show the boxes are filled from the shared context, or the dialog closes if
 * a003startup() refuses. A run copies the boxes into an options struct, hands it to the import or
 * export code and follows it through Progress signals. Hidden run buttons mark a run under way,
 * and the run methods test for that. The screens are registered by name for opening elsewhere.
 */
#include "screens/input/stddednscreens.h"

#include "codes/paypoints.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/calendar.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "common/captions.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "input/stddedexport.h"
#include "input/stddedimport.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportoutput.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// Help text on the layout of the input file, where the order of the names is the order of the
// fields. With company true there are five, ending in Surname and Company Amount; otherwise three,
// ending in Amount. chooseDeduction() picks which of the two texts is seen.
QStringList memoLines(bool company)
{
    QStringList l{QStringLiteral("The Excel Input file for this program"), QStringLiteral("should be a csv file. Type in the name"),
                  QStringLiteral("and double click on the relevant folder"), QStringLiteral("Each record should have the following"),
                  QStringLiteral("fields followed by an extra field like"), QStringLiteral("Name. Numbers should not have"),
                  QStringLiteral("commas")};
    if (company)
        l << QStringLiteral("Pay Point") << QStringLiteral("Employee Number") << QStringLiteral("Employee Amount") << QStringLiteral("Surname")
          << QStringLiteral("Company Amount");
    else
        l << QStringLiteral("Pay Point") << QStringLiteral("Employee Number") << QStringLiteral("Amount");
    l << QStringLiteral("Other Fields are allowed after these but") << QStringLiteral("will not be used for update purposes");
    return l;
}

} // namespace

// ---- Import of Standard Deductions ----

Tqvinstddedns::Tqvinstddedns(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvinstddedns"));
    setWindowTitle(QStringLiteral("Import of Standard Deductions"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    // Creates the heading boxes that the rows table below lists, so it has to come before that
    // table is built.
    makePeriodHeading(this, CompanyName);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    edtlines = makeEdit(this, "edtlines", false);
    edtdedn = makeEdit(this, "edtdedn", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtemployees = makeEdit(this, "edtemployees", true);
    cmbppt = makeCombo(this, "cmbppt", {kYes, kNo});
    cmbspecific = makeCombo(this, "cmbspecific", {kYes, kNo});
    optionBox(cmbppt, {kYes, kNo}, kYes);
    optionBox(cmbspecific, {kYes, kNo}, kNo);
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Company", edtcompany},          {"", edtcompanyname},
        {"Tax Year", edttaxyear},         {"Updates this Year", edtupdates},
        {"Pay Period", edtperiod},        {"Pay Days Left", edtpdaysleft},
        {"Excel File Name", edtfilename}, {"Excel Folder", edtfolder},
        {"Last Modified", edtmodified},   {"Number of Header Records", edtlines},
        {"Deduction", edtdedn},           {"", edtdesc},
        {"Pay Point included in Input Records", cmbppt}, {"Specific Pay Point", cmbspecific},
        {"Pay Point", edtfromppt},        {"", edtfrompptdesc},
        {"Employee Number", edtnumber},   {"Records Read", edtcount},
        {"Number of Employees", edtemployees}};
    addPairedRows(this, g, rows);
    top->addLayout(g);
    cmbspecific->setToolTip(QStringLiteral("Enter Yes if procedure to be carried out for one Pay Point only"));
    auto* mid = new QHBoxLayout;
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    mid->addWidget(dbgdedn, 1);
    Memo1 = makeMemo(this, "Memo1", memoLines(true).join(QLatin1Char('\n')));
    memo2 = makeMemo(this, "memo2", memoLines(false).join(QLatin1Char('\n')));
    for (QPlainTextEdit* m : {Memo1, memo2}) mid->addWidget(m, 1);
    top->addLayout(mid);
    // The file list and the two buttons are made by the helper. They must be stored in the members
    // before the connections below and before run(), which hides and shows the buttons.
    const SheetFileFoot foot = addSheetFileFoot(this, top, QStringLiteral("E&xit Program (Esc)"), [this] { takeFile(); });
    flbcurrent = foot.files;
    btnread = foot.read;
    btnexit = foot.exit;
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtemployees, gaugePaygen}) w->hide();

    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { chooseDeduction(row); });
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { showPayPoint(); });
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    onClick(edtfolder, [this] { pickFolder(); });
    // A click replaces whatever the box held by 1; FormActivate() starts it at 2. Other counts
    // have to be typed.
    onClick(edtlines, [this] { edtlines->setText(QStringLiteral("1")); });
    for (QLineEdit* e : {edtfromppt, edtfrompptdesc}) onClick(e, [this] { choosePayPoint(); });
    edtlines->installEventFilter(new NumericKeys(this, true, false));
    auto* keys = new ScreenKeys(this);
    // The key goes through runNow() and leaves p7flag109 as it is, unlike the button, which sets
    // it first.
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvinstddedns::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Fills the screen for the company in hand. The context is prepared before it is read:
// e09startppt() before the pay point boxes, b58companyfolder() before the folder and file name. A
// database error is shown and the rest still runs, with whatever deductions were listed by then.
void Tqvinstddedns::FormActivate()
{
    Context& c = ctx();
    if (!a003startup()) {
        reject();
        return;
    }
    cmbppt->setCurrentText(kYes);
    cmbspecific->setCurrentText(kNo);
    edtlines->setText(QStringLiteral("2"));
    showPeriodHeading();
    try {
        e09startppt();
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select D1DEDN, D1DESC from QVDEDN where D1COMP = ? order by D1DEDN"), {c.c2comp});
        dbgdedn->setRowCount(0);
        while (q.next()) appendGridRow(dbgdedn, {QString::number(q.value(0).toInt()), q.value(1).toString().trimmed()});
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    edtfromppt->setText(c.fromppt);
    edtfrompptdesc->setText(c.fromppttext);
    showPayPoint();
    int row = 0;
    // Looks for deduction 90 as the default. If it is not listed, row stays 0 and
    // chooseDeduction() replaces the 90 set below by the first code in the grid: with 91 and 95
    // listed, code_ becomes 91. The 90 survives on its own only when the grid is empty.
    for (int i = 0; i < dbgdedn->rowCount(); ++i)
        if (dbgdedn->item(i, 0)->text() == QLatin1String("90")) row = i;
    code_ = 90;
    edtdedn->setText(QStringLiteral("90"));
    chooseDeduction(row);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    // A full path with no extension, such as 'C:/out/ABC input' for company 'ABC'. It is a
    // starting text: run() goes on only if a file of exactly that name exists.
    edtfilename->setText(QDir(c.csvfolder).filePath(c.c2comp + QStringLiteral(" input")));
    listFiles();
}

// Takes the deduction of a grid row; a row outside the grid leaves code_ and the boxes as they
// were. The help text is switched in either case: code 93 shows the company amount layout, code 94
// the short one.
void Tqvinstddedns::chooseDeduction(int row)
{
    if (row >= 0 && row < dbgdedn->rowCount()) {
        dbgdedn->selectRow(row);
        code_ = dbgdedn->item(row, 0)->text().toInt();
        edtdedn->setText(dbgdedn->item(row, 0)->text());
        edtdesc->setText(dbgdedn->item(row, 1)->text());
    }
    Memo1->setVisible(code_ < 94);
    memo2->setVisible(code_ >= 94);
}

// Hiding the boxes does not empty them. run() still passes the pay point on, and specificPpt tells
// the import whether it counts.
void Tqvinstddedns::showPayPoint()
{
    const bool on = cmbspecific->currentText() == kYes;
    edtfromppt->setVisible(on);
    edtfrompptdesc->setVisible(on);
}

// One pay point is chosen here, so the end of the range in the shared context is set equal to its
// start.
void Tqvinstddedns::choosePayPoint()
{
    Context& c = ctx();
    choosePayPointBoxes(edtfromppt, edtfrompptdesc);
    c.toppt = c.fromppt;
    c.toppttext = c.fromppttext;
}

void Tqvinstddedns::pickFolder()
{
    if (pickExcelFolder(edtfolder)) listFiles();
}

void Tqvinstddedns::listFiles()
{
    listSheetFiles(flbcurrent, edtfolder->text());
}

void Tqvinstddedns::takeFile()
{
    takeSheetFile(flbcurrent, edtfolder->text(), edtfilename, edtmodified);
}

// The box holds the whole path, not just a name; the folder box is not added to it.
QString Tqvinstddedns::filePath() const { return edtfilename->text(); }

// The flag is set in the shared context and not put back afterwards, so later readers of p7flag109
// see 'N' as well.
bool Tqvinstddedns::btnreadClick()
{
    ctx().p7flag109 = QStringLiteral("N");   // the button reads comma-separated fields
    return run();
}

bool Tqvinstddedns::runNow() { return run(); }

// Checks the file, asks, runs the import and closes the dialog if it was committed. The blank name
// is tested before the file itself, since a blank path is no file either and would get the less
// fitting message. Refusing the question puts the focus on the deductions.
bool Tqvinstddedns::run()
{
    if (!btnread->isVisibleTo(this)) return false;   // a read is under way
    const QString path = filePath();
    if (path.trimmed().isEmpty()) {
        dialogs().error(QStringLiteral("Please highlight a valid file"));
        return false;
    }
    if (!QFileInfo(path).isFile()) {
        dialogs().error(QStringLiteral("File does not exist. Please click on required file"));
        return false;
    }
    if (!dialogs().confirm(import::stdDednConfirmText(path))) {
        dbgdedn->setFocus();
        return false;
    }
    import::StdDednImportOptions o;
    o.code = code_;
    // toInt() gives 0 for a blank or unreadable text, which stands for no header records.
    o.headerLines = edtlines->text().trimmed().toInt();
    o.pptIncluded = cmbppt->currentText() == kYes;
    o.specificPpt = cmbspecific->currentText() == kYes;
    o.ppt = edtfromppt->text();
    // Hiding btnread is also the lock tested at the top of run(): if the key is handled while the
    // import reports progress, the second call returns at once.
    btnread->hide();
    btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtemployees, gaugePaygen}) w->show();
    edtemployees->setText(QString::number(ctx().c2ytdemp));
    // This Progress object is reached by reference and outlives the run, so the connection is cut
    // again after the import. Left in place, a second try on the same screen would update the
    // boxes twice for one signal.
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    bool committed = false;
    // Both handlers leave committed false, so an exception ends in the same way as a refused
    // import: a message, then the buttons come back.
    try {
        committed = import::runStdDednImport(o, path, &p).committed;
    } catch (const DbError& e) {
        dialogs().message(e.message());
    } catch (const std::exception& e) {
        dialogs().message(QString::fromLocal8Bit(e.what()));
    }
    disconnect(conn);
    if (!committed) {
        // Refused or failed: nothing was written; the screen stays for another choice.
        btnread->show();
        btnexit->show();
        return false;
    }
    accept();
    return true;
}

// ---- CSV files for Reimport ----

Tqvecurrstddedn::Tqvecurrstddedn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvecurrstddedn"));
    // Fixed for the life of the dialog, so ctx().callmode has to be set before the dialog is
    // created. A value other than 'P' gives 'C'.
    mode_ = ctx().callmode == QLatin1String("P") ? QLatin1Char('P') : QLatin1Char('C');
    setWindowTitle(stdDednCaption(mode_));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edttcount = makeEdit(this, "edttcount", true);
    int r = 0;
    g->addWidget(edtcompany, r++, 0, 1, 4);
    g->addWidget(edttaxyear, r, 0);
    g->addWidget(edtupdates, r, 1);
    g->addWidget(edtperiod, r, 2);
    g->addWidget(edtpdaysleft, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("File Name"), this), r, 0);
    g->addWidget(edtfilename, r++, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Employee"), this), r, 0);
    g->addWidget(edtnumber, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Records Read"), this), r, 2);
    g->addWidget(edtcount, r++, 3);
    g->addWidget(new QLabel(QStringLiteral("Employees to Print"), this), r, 2);
    g->addWidget(edttcount, r++, 3);
    top->addLayout(g);

    // The choices sit on a panel of their own so that toggleOptions() can show or hide them in one
    // step. They keep their values while hidden, and output() reads them all the same.
    options_ = new QWidget(this);
    auto* og = new QGridLayout(options_);
    QStringList reports;
    // The names go in with the order of stdDednKinds(), because the combo index is later used as
    // the number of the kind in output() and rebuildName(). Sorting the combo would select the
    // wrong deduction.
    for (const StdDednKind& k : stdDednKinds()) reports << k.name;
    cmbreport = makeCombo(options_, "cmbreport", reports, ComboForm{.editable = true});
    cmbneconly = makeCombo(options_, "cmbneconly", {kYes, kNo});
    optionBox(cmbneconly, {kYes, kNo}, kNo);
    lblnec = makeLabel(options_, "lblnec", QStringLiteral("Specific NEC"));
    lblneccode = makeLabel(options_, "lblneccode", QStringLiteral("NEC Code"));
    edtneccode = makeEdit(options_, "edtneccode", true);
    edtnecname = makeEdit(options_, "edtnecname", true);
    dbgnec = makeGrid(options_, "dbgnec", {QStringLiteral("NEC"), QStringLiteral("Name")});
    dbgmedaid = makeGrid(options_, "dbgmedaid", {QStringLiteral("M/Aid"), QStringLiteral("Name")});
    edtfromppt = makeEdit(options_, "edtfromppt", true);
    edtfrompptdesc = makeEdit(options_, "edtfrompptdesc", true);
    edttoppt = makeEdit(options_, "edttoppt", true);
    edttopptdesc = makeEdit(options_, "edttopptdesc", true);
    edtfolder = makeEdit(options_, "edtfolder", true);
    edtpfolder = makeEdit(options_, "edtpfolder", true);
    edtscryear = makeEdit(options_, "edtscryear", true);
    edtfromperiod = makeEdit(options_, "edtfromperiod", true);
    edttoperiod = makeEdit(options_, "edttoperiod", true);
    int o = 0;
    og->addWidget(new QLabel(QStringLiteral("Standard Deduction"), options_), o, 0);
    og->addWidget(cmbreport, o++, 1);
    og->addWidget(lblnec, o, 0);
    og->addWidget(cmbneconly, o++, 1);
    og->addWidget(lblneccode, o, 0);
    og->addWidget(edtneccode, o, 1);
    og->addWidget(edtnecname, o++, 2);
    og->addWidget(dbgnec, o, 0, 1, 2);
    og->addWidget(dbgmedaid, o++, 2, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("From Pay Point"), options_), o, 0);
    og->addWidget(edtfromppt, o, 1);
    og->addWidget(edtfrompptdesc, o++, 2);
    og->addWidget(new QLabel(QStringLiteral("To Pay Point"), options_), o, 0);
    og->addWidget(edttoppt, o, 1);
    og->addWidget(edttopptdesc, o++, 2);
    og->addWidget(new QLabel(QStringLiteral("Excel Folder"), options_), o, 0);
    og->addWidget(edtfolder, o++, 1, 1, 2);
    og->addWidget(new QLabel(QStringLiteral("PDF Folder"), options_), o, 0);
    og->addWidget(edtpfolder, o++, 1, 1, 2);
    auto* lblyear = new QLabel(QStringLiteral("Year to View"), options_);
    auto* lblperiods = new QLabel(QStringLiteral("Pay Period From / To"), options_);
    og->addWidget(lblyear, o, 0);
    og->addWidget(edtscryear, o++, 1);
    og->addWidget(lblperiods, o, 0);
    og->addWidget(edtfromperiod, o, 1);
    og->addWidget(edttoperiod, o++, 2);
    // Year and periods apply to mode 'P'; in mode 'C' their boxes stay hidden and FormStart() does
    // not fill them.
    for (QWidget* w : std::initializer_list<QWidget*>{lblyear, lblperiods, edtscryear, edtfromperiod, edttoperiod}) w->setVisible(mode_ == QLatin1Char('P'));
    top->addWidget(options_);

    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    auto* bar = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create Excel File (F8)"));
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show all Options (F1)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpreview = makeImage(this, "imgpreview", "Preview Report (F5)");
    imgpdf = makeImage(this, "imgpdf", "Create a PDF File of this Report (F10)");
    imgexcel = makeImage(this, "imgexcel", "Create an Excel CSV File (F8)");
    imgexit = makeImage(this, "imgexit", "Exit (Esc)");
    bar->addWidget(btnoptions);
    bar->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{btnpreview, btnpdf, btnexcel, btnexit}) {
        bar->addWidget(w);
        w->hide();   // the images carry the actions
    }
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) bar->addWidget(b);
    top->addLayout(bar);

    // A button and an image share the letter of their output. The letter is copied into a QString
    // that the lambda keeps for itself, as the loop variables are gone by the time of a click.
    const std::pair<QAbstractButton*, const char*> actions[] = {{btnpreview, "P"}, {imgpreview, "P"}, {btnpdf, "F"},
                                                                {imgpdf, "F"},     {btnexcel, "E"},   {imgexcel, "E"}};
    for (const auto& [b, m] : actions) {
        const QString letter = QString::fromLatin1(m);
        connect(b, &QAbstractButton::clicked, this, [this, letter] { output(letter); });
    }
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { reject(); });
    connect(btnoptions, &QPushButton::clicked, this, [this] { toggleOptions(); });
    connect(cmbreport, &QComboBox::currentTextChanged, this, [this] { kindChanged(); });
    // The combo can be typed in. Text that matches no kind exactly, including upper and lower
    // case, goes back to the first kind, so that a listed kind is left selected.
    connect(cmbreport->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cmbreport->findText(cmbreport->currentText()) < 0) cmbreport->setCurrentIndex(0);
    });
    QStringList kindNames;
    for (const StdDednKind& k : stdDednKinds()) kindNames << k.name;
    stepOnDoubleClick(cmbreport, kindNames);
    // The two grids share one handler; chooseCouncil() finds the grid in use from the chosen
    // deduction.
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int row, int) { chooseCouncil(row); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int row, int) { chooseCouncil(row); });
    for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc}) onClick(e, [this] { choosePayPoints(); });
    onClick(edtfolder, [this] { pickFolder(false); });
    onClick(edtpfolder, [this] { pickFolder(true); });
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod}) onClick(e, [this] { choosePeriods(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { output(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { output(QStringLiteral("F")); });
    keys->on(ScreenKey::Spreadsheet, [this] { output(QStringLiteral("E")); });
    keys->on(ScreenKey::Options, [this] { toggleOptions(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvecurrstddedn::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        FormStart();
    }
}

// First-show filling, called once because showEvent() keeps started_. e09startppt(),
// a137thisyrlastyr() and b58companyfolder() are each called before the context values they precede
// are copied to the boxes. If a003startup() refuses, the dialog closes with nothing filled.
void Tqvecurrstddedn::FormStart()
{
    Context& c = ctx();
    if (!a003startup()) {
        reject();
        return;
    }
    showPeriodHeading();
    // The two lists share one handler, so an error on the first also skips the second; the screen
    // then opens with what was read.
    try {
        e09startppt();
        QSqlQuery n = dm().ibquorin.exec(QStringLiteral("select N2NEC, N2NAME from QVNEC order by N2NEC"));   // the councils are every company's
        while (n.next()) appendGridRow(dbgnec, {n.value(0).toString().trimmed(), n.value(1).toString().trimmed()});
        QSqlQuery m = dm().ibquorin.exec(QStringLiteral("select M4MEDAID, M4NAME from QVMEDAID where M4COMP = ? order by M4MEDAID"), {c.c2comp});
        while (m.next()) appendGridRow(dbgmedaid, {m.value(0).toString().trimmed(), m.value(1).toString().trimmed()});
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
    edtfromppt->setText(c.fromppt);
    edtfrompptdesc->setText(c.fromppttext);
    edttoppt->setText(c.toppt);
    edttopptdesc->setText(c.toppttext);
    cmbneconly->setCurrentText(kNo);
    if (mode_ == QLatin1Char('P')) {
        a137thisyrlastyr();
        edtscryear->setText(QString::number(c.viewyear));
        edtfromperiod->setText(QString::number(c.fromperiod));
        edttoperiod->setText(QString::number(c.toperiod));
    }
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    options_->hide();
    cmbreport->setCurrentIndex(2);   // Pension
    // Called directly as well, because setCurrentIndex() sends no signal when the index is already
    // 2. It must come after the grids are filled, as it picks a row from them.
    kindChanged();
}

// Adapts the screen to the deduction: 'MedicalAid' works with the medical aid grid and its labels,
// the other kinds with the NEC grid. It then picks a default row and rebuilds the file name, which
// depends on the kind.
void Tqvecurrstddedn::kindChanged()
{
    const bool medical = cmbreport->currentText() == QLatin1String("MedicalAid");
    lblnec->setText(medical ? QStringLiteral("Specific Medical Aid") : QStringLiteral("Specific NEC"));
    lblneccode->setText(medical ? QStringLiteral("Med Aid Code") : QStringLiteral("NEC Code"));
    dbgnec->setVisible(!medical);
    dbgmedaid->setVisible(medical);
    // The company's default council, or the first society.
    QTableWidget* grid = medical ? dbgmedaid : dbgnec;
    // Row 0 is used if the company's NEC is not in the list. For medical aid no search is made, so
    // the first row is taken.
    int row = 0;
    if (!medical)
        for (int i = 0; i < grid->rowCount(); ++i)
            if (grid->item(i, 0)->text() == ctx().c2nec.trimmed()) row = i;
    // Emptied first because chooseCouncil() changes nothing when the grid has no rows; the code of
    // the previous kind would otherwise go out with the new one.
    council_.clear();
    councilName_.clear();
    edtneccode->clear();
    edtnecname->clear();
    chooseCouncil(row);
    rebuildName();
}

// Keeps the chosen code and name in council_ and councilName_, which output() passes on. A row
// outside the grid is ignored and the former choice stays.
void Tqvecurrstddedn::chooseCouncil(int row)
{
    QTableWidget* grid = cmbreport->currentText() == QLatin1String("MedicalAid") ? dbgmedaid : dbgnec;
    if (row < 0 || row >= grid->rowCount()) return;
    grid->selectRow(row);
    council_ = grid->item(row, 0)->text();
    councilName_ = grid->item(row, 1)->text();
    edtneccode->setText(council_);
    edtnecname->setText(councilName_);
}

void Tqvecurrstddedn::rebuildName()
{
    edtfilename->setText(stdDednFileName(cmbreport->currentIndex(), mode_));
    setWindowTitle(stdDednCaption(mode_));
}

// isVisible() is asked again after the change, so the caption follows what is really shown.
void Tqvecurrstddedn::toggleOptions()
{
    options_->setVisible(!options_->isVisible());
    btnoptions->setText(options_->isVisible() ? QStringLiteral("Hide all Options (F1)") : QStringLiteral("Show all Options (F1)"));
}

void Tqvecurrstddedn::choosePayPoints() { choosePayPointBoxes(edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc); }

// The period dialog leaves its choice in the shared context, from which the boxes are refreshed. A
// cancelled dialog, a database error or a dialog that was not installed leaves the boxes as they
// were.
void Tqvecurrstddedn::choosePeriods()
{
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    try {
        if (!rangeDialogs().showperiodrange()) return;
    } catch (const DbError& e) {
        dialogs().message(e.message());
        return;
    }
    const Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    rebuildName();
}

// The extension belongs to the spreadsheet file, so picking the PDF folder leaves ext_ alone.
// Without a choice nothing is changed.
void Tqvecurrstddedn::pickFolder(bool pdf)
{
    if (!pickExcelFolder(pdf ? edtpfolder : edtfolder)) return;
    if (!pdf) ext_ = ctx().p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    rebuildName();
}

QString Tqvecurrstddedn::excelPath() const { return QDir(edtfolder->text()).filePath(edtfilename->text() + QLatin1Char('.') + ext_); }

QString Tqvecurrstddedn::pdfPath() const { return QDir(edtpfolder->text()).filePath(edtfilename->text() + QStringLiteral(".pdf")); }

// Asks, collects the options and report heads, runs the export and then previews or writes the
// document. True means that it was sent; a refused question, a failed run, an exception or a
// failed write gives false. The dialog stays open in each case, ready for another output.
bool Tqvecurrstddedn::output(const QString& mode)
{
    // isVisible() is true only while the dialog itself is on screen, so a call before it is shown
    // also returns false here.
    if (!imgexcel->isVisible()) return false;   // a run is under way
    const QString question = mode == QLatin1String("P")   ? QStringLiteral("Are you sure you want to Preview this report?")
                             : mode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                          : QStringLiteral("Are you sure you want to Create this Excel file?");
    if (!dialogs().confirm(question)) return false;
    Context& c = ctx();
    StdDednExportOptions o;
    o.kind = cmbreport->currentIndex();
    o.mode = mode_;
    // The council in hand is passed on even when No is chosen; specific tells the export whether
    // to limit itself to it.
    o.specific = cmbneconly->currentText() == kYes;
    o.council = council_;
    o.councilName = councilName_;
    o.fromPpt = edtfromppt->text();
    o.toPpt = edttoppt->text();
    // An empty box gives 0 through toInt(), which is what year and periods become when the boxes
    // were not filled.
    o.year = edtscryear->text().toInt();
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    // One of the two caption routines runs before vars().periodcaption is copied into the heads
    // below, picked by mode: the viewed periods for 'P', the current period otherwise.
    if (mode_ == QLatin1Char('P'))
        b40periodcaption();
    else
        b41thisperiod();
    const QDateTime now = QDateTime::currentDateTime();
    o.heads.program = repvars().progname;
    o.heads.version = c.versioncaption;
    o.heads.period = vars().periodcaption;
    o.heads.updates = QStringLiteral("Pay Updates ") + QString::number(c.yearupdates);
    o.heads.runDate = now.toString(QStringLiteral("dd/MM/yyyy"));
    o.heads.runTime = now.toString(QStringLiteral("hh:mm"));
    // Hiding the images locks out a second run, since output() tests imgexcel on entry. Every path
    // from here on has to reach the show() near the end, or no further output would start.
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->hide();
    // Unlike in the import, p is local here, so its connection ends with it and is not cut by
    // hand.
    Progress p;
    connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    StdDednExportRun r;
    bool sent = false;
    // A failure in the export, the preview or the writing is caught here as a message, so that the
    // images are shown again below.
    try {
        if (runStdDednExport(o, mode, r, &p)) {
            edttcount->setText(QString::number(r.listed));
            if (mode == QLatin1String("P")) {
                sent = rep::previewDocument(r.doc, 100);
            } else {
                const QString path = mode == QLatin1String("F") ? pdfPath() : excelPath();
                QDir().mkpath(QFileInfo(path).path());
                QString error;
                sent = mode == QLatin1String("F") ? rep::writePdf(r.doc, path, &error) : rep::writeCsv(r.doc, path, &error);
                if (!sent) dialogs().error(QStringLiteral("Cannot write ") + path + QStringLiteral(": ") + error);
            }
        }
    } catch (const std::exception& e) {
        dialogs().message(QString::fromLocal8Bit(e.what()));
    }
    // Lifts the lock set above. The focus then goes to the grid in use when a specific council or
    // medical aid was asked for, otherwise to the company box.
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->show();
    (cmbneconly->currentText() == kYes ? static_cast<QWidget*>(cmbreport->currentText() == QLatin1String("MedicalAid") ? dbgmedaid : dbgnec)
                                       : static_cast<QWidget*>(edtcompany))
        ->setFocus();
    return sent;
}

// Registers a factory for each screen under its class name; callers have to ask by exactly these
// strings. A dialog is built when its factory is called, so the context, callmode included, has to
// be ready by then and not at registration. The parent passed in owns the new dialog in the usual
// Qt way.
void installStdDednScreens()
{
    screens().registerScreen(QStringLiteral("Tqvinstddedns"), [](QWidget* parent) -> QDialog* { return new Tqvinstddedns(parent); });
    screens().registerScreen(QStringLiteral("Tqvecurrstddedn"), [](QWidget* parent) -> QDialog* { return new Tqvecurrstddedn(parent); });
}

} // namespace qv
