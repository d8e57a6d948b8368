/*
 * Runs the screen that loads employee figures from a chosen file by way of a numbered report
 * layout. The first show fills the boxes from the shared context and loads a first layout; picking
 * a row or typing a number replaces the layout held in userreportdef(), and showLayout() then fits
 * the option boxes to it. run() checks the file name, gathers the boxes into import options and
 * hands them to import::runUserImport(). The screen then closes through reject(), which marks the
 * pay as not generated if an import was committed. Since the layout in hand is shared state, a
 * failed lookup has to put the former one back.
 */
#include "screens/input/qvinuserscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/importfile.h"
#include "input/userimport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/user/predefreports.h"
#include "reports/user/reportdefs.h"
#include "reports/user/userfields.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

// yes() compares the shown text with the literal "Yes", so these two words and that test must
// change together.
const QStringList kYesNo = {QStringLiteral("Yes"), QStringLiteral("No")};
const QString kHelp10 = QStringLiteral("Each line: the employee number followed by up to 11 layout fields, and one more non-blank column at the end.");
const QString kHelpOther = QStringLiteral("Each line: the employee number, surname and first name followed by up to 8 layout fields, and one more non-blank column at the end.");

bool yes(const QComboBox* b) { return b->currentText() == QLatin1String("Yes"); }

} // namespace

Tqvinuser::Tqvinuser(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvinuser"));
    setWindowTitle(QStringLiteral("Import User Defined CSV File"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtrepno = makeEdit(this, "edtrepno", false);
    edtrepname = makeEdit(this, "edtrepname", true);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    edtlines = makeEdit(this, "edtlines", false);
    edtstart = makeEdit(this, "edtstart", false);
    edtincr = makeEdit(this, "edtincr", false);
    cmbppt = makeCombo(this, "cmbppt", kYesNo);
    cmbcreate = makeCombo(this, "cmbcreate", kYesNo);
    cmbnew = makeCombo(this, "cmbnew", kYesNo);
    cmbremove = makeCombo(this, "cmbremove", kYesNo);
    cmbuseid = makeCombo(this, "cmbuseid", kYesNo);
    cmbusdate = makeCombo(this, "cmbusdate", kYesNo);
    optionBox(cmbppt, kYesNo, QStringLiteral("Yes"));
    optionBox(cmbcreate, kYesNo, QStringLiteral("No"));
    optionBox(cmbnew, kYesNo, QStringLiteral("Yes"));
    optionBox(cmbremove, kYesNo, QStringLiteral("Yes"));
    optionBox(cmbuseid, kYesNo, QStringLiteral("Yes"));
    optionBox(cmbusdate, kYesNo, QStringLiteral("No"));
    const std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Company", edtcompany}, {"", edtcompanyname}, {"Tax Year", edttaxyear}, {"Pay Period", edtperiod}, {"Pay Date", edtpaydate},
        {"Report Number", edtrepno}, {"Report Name", edtrepname}, {"File Name", edtfilename}, {"Folder", edtfolder},
        {"Last Modified", edtmodified}, {"Number of Header Records", edtlines},
        {"Pay Point included in Input Records", cmbppt}, {"Create Employee Numbers ", cmbcreate}, {"ReNumber Blanks from", edtstart},
        {"Increment for New Nos", edtincr}, {"Create New Tables", cmbnew}, {"Remove Existing Amounts for other staff", cmbremove},
        {"Use Id No to Read Masterfile", cmbuseid}, {"Change Dates from US to UK format", cmbusdate}};
    addPairedRows(this, g, rows);
    top->addLayout(g);
    lblhelp = makeLabel(this, "lblhelp", QString());
    lblhelp->setWordWrap(true);
    top->addWidget(lblhelp);
    dbgreport = makeGrid(this, "dbgreport", {QStringLiteral("Number"), QStringLiteral("Name")},
                         GridForm{.oneRow = false, .rowHeads = true, .stretchLast = true});
    auto* lists = new QHBoxLayout;
    lists->addWidget(dbgreport, 1);
    flbcurrent = makeNamed<QListWidget>(this, "flbcurrent");
    lists->addWidget(flbcurrent, 1);
    top->addLayout(lists, 1);
    auto* bar = new QHBoxLayout;
    btnread = makeButton(this, "btnread", QStringLiteral("Import &File (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit (Esc)"));
    bar->addWidget(btnread);
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    gaugePaygen->hide();
    top->addWidget(gaugePaygen);
    for (QLineEdit* e : {edtstart, edtincr}) e->installEventFilter(new NumericKeys(this, true));
    edtlines->installEventFilter(new NumericKeys(this));
    // A click in either column loads the layout, because the number is taken from column 0 of the
    // clicked row, not from the clicked cell.
    connect(dbgreport, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (QTableWidgetItem* it = dbgreport->item(row, 0)) chooseLayout(it->text().toInt());
    });
    // editingFinished also fires when the box merely loses focus, so the text is compared with the
    // number already shown to avoid a reload that would reset the options. Text that is not a
    // number becomes 0 and goes through the same lookup as a typed number.
    connect(edtrepno, &QLineEdit::editingFinished, this, [this] {
        if (edtrepno->text().trimmed() != shownNumber_) chooseLayout(edtrepno->text().trimmed().toInt());
    });
    // Runs when cmbuseid changes its text. Layout 10 keeps its pay-point and create choices; for
    // other layouts both go back to "No".
    const auto resetNew = [this] {
        if (userreportdef().exportno == 10) return;
        cmbppt->setCurrentText(QStringLiteral("No"));
        cmbcreate->setCurrentText(QStringLiteral("No"));
    };
    // The start number and increment matter only when layout 10 creates employee numbers, so both
    // boxes follow this choice.
    connect(cmbcreate, &QComboBox::currentTextChanged, this, [this] {
        const bool shown = userreportdef().exportno == 10 && yes(cmbcreate);
        edtstart->setVisible(shown);
        edtincr->setVisible(shown);
    });
    connect(cmbuseid, &QComboBox::currentTextChanged, this, resetNew);
    // Both signals are needed: clicking the row that is already current does not change the
    // current row, and moving with the arrow keys is not a click.
    connect(flbcurrent, &QListWidget::itemClicked, this, [this] { takeFile(); });
    connect(flbcurrent, &QListWidget::currentRowChanged, this, [this] { takeFile(); });
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvinuser::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the flag keeps a later show from overwriting what the
    // operator has entered.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Fills the screen on its first show. Startup comes first, and c is a reference, so the boxes
// below show the context as startup leaves it.
void Tqvinuser::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    edtstart->setText(QStringLiteral("3"));
    edtincr->setText(QStringLiteral("3"));
    // Changing cmbuseid can set cmbppt and cmbcreate to "No" through its signal, so those two get
    // their "Yes" after this loop. showLayout() turns them back to "No" unless the first layout is
    // number 10.
    for (QComboBox* b : {cmbnew, cmbremove, cmbuseid, cmbusdate}) b->setCurrentText(QStringLiteral("No"));
    cmbppt->setCurrentText(QStringLiteral("Yes"));
    cmbcreate->setCurrentText(QStringLiteral("Yes"));
    h12userfields();
    listLayouts();
    reportdefvars().replistmode = QStringLiteral("M");
    h03firstreport();
    if (c.anyrows == QLatin1String("Y")) {
        showLayout();
    } else {
        edtrepname->setText(QStringLiteral("No Reports Have been set up yet"));
        btnread->setEnabled(false);
    }
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    // This name only fills the box until a file is picked. It is kept so that run() can tell an
    // untouched box from a choice: with folder /data and company "AB" it is "/data/AB infarmer",
    // and run() asks for a file while the box still holds exactly that.
    proposed_ = QDir(c.csvfolder).filePath(c.c2comp.trimmed() + QStringLiteral(" infarmer"));
    edtfilename->setText(proposed_);
    listFiles();
}

// Lists the current company's layouts by number. The grid is emptied first because chooseLayout()
// calls this again after predefined layouts have been written.
void Tqvinuser::listLayouts()
{
    dbgreport->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select R2REPNO, R2NAME from QVREPORT where R2COMP = ? order by R2REPNO"), {ctx().c2comp});
    while (q.next()) {
        const int row = dbgreport->rowCount();
        dbgreport->insertRow(row);
        dbgreport->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
        dbgreport->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
}

// Makes the given number the layout in hand and returns whether that worked. The lookup reports
// through c.foundflag; a first miss leads to an attempt to build the predefined layouts and, if
// any were built, a second lookup. Only a found number reaches showLayout().
bool Tqvinuser::chooseLayout(int number)
{
    Context& c = ctx();
    // The layout shown stays the one in hand unless the number is found.
    const UserReportDef shown = userreportdef();
    // Restores the shared definition, the context's number and the number box together, so that
    // all three agree again. This works because shown is a copy; a reference would have followed
    // the lookup's changes.
    const auto refuse = [&](const QString& text, bool error) {
        userreportdef() = shown;
        c.exportno = shown.exportno;
        error ? dialogs().error(text) : dialogs().message(text);
        edtrepno->setText(shownNumber_);
        return false;
    };
    c.exportno = number;
    h04locatereport();
    if (c.foundflag != QLatin1String("Y")) {
        // A predefined number not yet on file: its definition is written, then looked up again.
        try {
            k07setupreports();
        } catch (const DbError& e) {
            return refuse(e.message(), true);
        }
        // The filter, the lookup and the grid are repeated only if something was built. Otherwise
        // the flag is still not "Y" and the test below refuses the number.
        if (reportdefvars().predefbuilt == QLatin1String("Y")) {
            h09filterreports();
            h04locatereport();
            listLayouts();
        }
    }
    if (c.foundflag != QLatin1String("Y")) return refuse(kValidReportNumber, false);
    // Done once the new layout is in hand, because the box's change signal reads userreportdef()
    // to decide whether to reset the other options.
    cmbuseid->setCurrentText(QStringLiteral("No"));
    showLayout();
    return true;
}

// Fits the screen to the layout in userreportdef() and records its number in shownNumber_, which
// the number box is later compared with and restored from.
void Tqvinuser::showLayout()
{
    const UserReportDef& d = userreportdef();
    shownNumber_ = QString::number(d.exportno);
    edtrepno->setText(shownNumber_);
    edtrepname->setText(d.repname);
    btnread->setEnabled(true);
    const bool ten = d.exportno == 10, period = d.reptype == QLatin1String("P");
    if (!ten) {
        // Signals are held back so that the change handler does not run halfway through; the
        // visibility of the start and increment boxes is set further down from the final values.
        cmbppt->blockSignals(true);
        cmbcreate->blockSignals(true);
        cmbppt->setCurrentText(QStringLiteral("No"));
        cmbcreate->setCurrentText(QStringLiteral("No"));
        cmbppt->blockSignals(false);
        cmbcreate->blockSignals(false);
    }
    // Choosing a layout replaces any header count typed before: 1 for layout 12, 2 for the others.
    edtlines->setText(d.exportno == 12 ? QStringLiteral("1") : QStringLiteral("2"));
    lblhelp->setText(ten || d.exportno == 12 ? kHelp10 : kHelpOther);
    cmbcreate->setVisible(ten);
    cmbnew->setVisible(ten);
    edtstart->setVisible(ten && yes(cmbcreate));
    edtincr->setVisible(ten && yes(cmbcreate));
    // Hiding a box does not clear its text, so run() repeats these layout conditions when it reads
    // the options.
    cmbremove->setVisible(d.exportno <= 9);
    cmbuseid->setVisible(period);
}

void Tqvinuser::listFiles()
{
    listSheetFiles(flbcurrent, edtfolder->text());
}

void Tqvinuser::takeFile()
{
    takeSheetFile(flbcurrent, edtfolder->text(), edtfilename, edtmodified);
}

QString Tqvinuser::filePath() const { return edtfilename->text(); }

// Checks the file, asks for confirmation if wanted, imports and closes the screen. Returns true
// only if the import was committed. The early returns leave the screen open for a correction.
bool Tqvinuser::run(bool ask)
{
    if (filePath().isEmpty() || filePath() == proposed_) {
        dialogs().message(kDoubleClickFile);
        flbcurrent->setFocus();
        return false;
    }
    if (!QFileInfo::exists(filePath())) {
        dialogs().error(import::fileMissingText(filePath()));
        return false;
    }
    // A copy, so the confirmation, the options and the import all work from the same definition
    // even if the shared one changes meanwhile.
    const UserReportDef layout = userreportdef();
    if (ask && !dialogs().okCancel(import::userConfirmText(layout, filePath()))) {
        edtrepno->setFocus();
        return false;
    }
    // Hidden so that neither can be clicked while the import runs. They are not shown again, as
    // the screen closes at the end whatever the outcome.
    btnread->hide();
    btnexit->hide();
    import::UserImportOptions o;
    o.layout = layout;
    bool ok = false;
    const int lines = edtlines->text().trimmed().toInt(&ok);
    // Blank, non-numeric or negative text falls back to 2 header lines, while "0" is accepted:
    // "abc" and "-1" give 2, "0" gives 0 and "3" gives 3.
    o.headerLines = ok && lines >= 0 ? lines : 2;
    const bool ten = layout.exportno == 10;
    o.ppt = yes(cmbppt);
    o.create = ten && yes(cmbcreate);
    o.start = edtstart->text().trimmed().toInt();
    o.incr = edtincr->text().trimmed().toInt();
    o.newTables = ten && yes(cmbnew);
    o.remove = layout.exportno <= 9 && yes(cmbremove);
    o.useId = layout.reptype == QLatin1String("P") && yes(cmbuseid);
    o.usDate = yes(cmbusdate);
    gaugePaygen->show();
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] { gaugePaygen->setValue(p.percent()); });
    const bool committed = import::runUserImport(o, filePath(), &p).committed;
    // Has to be set before reject() below, which reads it.
    imported_ = imported_ || committed;
    disconnect(conn);
    reject();
    return committed;
}

// Overrides the dialog's own reject so that the exit button, the leave key and the end of a run
// pass through the same step. The dialog result is therefore Rejected even after a committed
// import; success shows in what run() returns.
void Tqvinuser::reject()
{
    // Only an import changes the period's pay: a screen left without one leaves the pay as
    // generated (menu items that need generated pay would refuse otherwise).
    if (imported_)
        markPayNotGenerated();
    QDialog::reject();
}

void installUserImportScreen()
{
    // Registers a factory under the screen's name, so each opening builds a fresh dialog with its
    // own first-show setup.
    screens().registerScreen(QStringLiteral("Tqvinuser"), [](QWidget* parent) -> QDialog* { return new Tqvinuser(parent); });
}

} // namespace qv
