/*
 * Lets the operator choose a CSV file and a kind, allowances or deductions, and runs the import on
 * them. The first showing fills the heading, the folder and a default path; the file list then
 * follows the folder, and a file taken from it replaces the path. The button and the Save key meet
 * in run(), which differs for them just in the question asked first. Progress signals feed the
 * gauge and the line count during the import, and run() closes the screen whatever the outcome.
 */
#include "screens/input/qvinalldedscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "input/alldedimport.h"
#include "input/importfile.h"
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
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

Tqvinallded::Tqvinallded(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvinallded"));
    setWindowTitle(QStringLiteral("Read Allowances and Deductions "));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, CompanyName);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtemployees = makeEdit(this, "edtemployees", true);
    const int r = addPairedRows(
        this, g,
        {{"Company", edtcompany},     {"", edtcompanyname},           {"Tax Year", edttaxyear},         {"Updates this Year", edtupdates},
         {"Pay Period", edtperiod},   {"Pay Days Left", edtpdaysleft}, {"Excel File Name", edtfilename}, {"Excel Folder", edtfolder},
         {"Last Modified", edtmodified}, {"Lines Read", edtcount},    {"Number of Employees", edtemployees}});
    cmbad = makeCombo(this, "cmbad", {QStringLiteral("Salary"), QStringLiteral("Allowance"), QStringLiteral("Deduction"), QStringLiteral("S/Time")});
    // Only the two kinds take effect: any other text reads "Allowance"; a double-click toggles.
    optionBox(cmbad, {QStringLiteral("Allowance"), QStringLiteral("Deduction")}, QStringLiteral("Allowance"));
    g->addWidget(new QLabel(QStringLiteral("Allowances / Deductions"), this), r / 2 + 1, 0);
    g->addWidget(cmbad, r / 2 + 1, 1);
    top->addLayout(g);
    // The shared foot supplies the file list and both buttons; the lambda handed over is what it
    // calls to take a file.
    const SheetFileFoot foot = addSheetFileFoot(this, top, QStringLiteral("E&xit (Esc)"), [this] { takeFile(); });
    flbcurrent = foot.files;
    btnread = foot.read;
    btnexit = foot.exit;
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    onClick(edtfolder, [this] { pickFolder(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

// The shared "Change Excel Folder" dialog; the list follows the folder chosen.
void Tqvinallded::pickFolder()
{
    // The list is refilled just when the dialog reports a change. The path in edtfilename is left
    // alone here, so it may still point to the earlier folder until a file is taken or typed.
    if (pickExcelFolder(edtfolder)) listFiles();
}

void Tqvinallded::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The load happens once; a repeat would overwrite the kind, folder and path the operator has
    // chosen since.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvinallded::FormActivate()
{
    Context& c = ctx();
    a003startup();
    cmbad->setCurrentText(QStringLiteral("Allowance"));
    showPeriodHeading();
    // Has to come before csvfolder is read, as the folder box, the default path and the list all
    // start from it.
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    // A starting path only: "adallow" inside the folder, whether or not such a file exists.
    edtfilename->setText(QDir(c.csvfolder).filePath(QStringLiteral("adallow")));
    listFiles();
}

void Tqvinallded::listFiles()
{
    listSheetFiles(flbcurrent, edtfolder->text());
}

void Tqvinallded::takeFile()
{
    // The modified time is shown only if the path taken exists on disk, since the file may have
    // gone after the list was filled.
    if (takeSheetFile(flbcurrent, edtfolder->text(), edtfilename, edtmodified))
        edtmodified->setVisible(QFileInfo::exists(edtfilename->text()));
}

// The question and the import both read the path through here, so they name the same file, typed
// or picked.
QString Tqvinallded::filePath() const { return edtfilename->text(); }

bool Tqvinallded::btnreadClick() { return run(true); }

bool Tqvinallded::runNow() { return run(false); }

bool Tqvinallded::run(bool ask)
{
    // Read once, before the question, so the kind the operator confirms is the kind that is
    // imported.
    const QString option = cmbad->currentText();
    // Cancel closes the screen as well as the question. The Save key passes ask as false and never
    // gets here.
    if (ask && !dialogs().okCancel(QStringLiteral("You are about to Input old ") + option + QStringLiteral(" from ") + filePath())) {
        reject();
        return false;
    }
    btnread->hide();
    btnexit->hide();
    // The total comes from the context, not from the file, so it can be shown before any line is
    // read.
    edtemployees->setText(QString::number(ctx().c2ytdemp));
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    // "Allowance" selects Earnings and any other text selects Deductions, so a third choice in
    // cmbad would need its own case here.
    const bool committed = import::runAllowDednImport(option == QLatin1String("Allowance") ? import::AllDedKind::Earnings
                                                                                           : import::AllDedKind::Deductions,
                                                      filePath(), &p)
                               .committed;
    disconnect(conn);
    // Closes with the rejected code even after a committed import; callers learn the outcome from
    // the return value.
    reject();
    return committed;
}

void installAllDedScreens()
{
    // The factory makes a new dialog at each call, so every opening starts again from the
    // defaults.
    screens().registerScreen(QStringLiteral("Tqvinallded"), [](QWidget* parent) -> QDialog* { return new Tqvinallded(parent); });
}

} // namespace qv
