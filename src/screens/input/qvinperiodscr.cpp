/*
 * Shows a period heading, a folder's file list and two option boxes, and passes the chosen file to
 * import::runPeriodImport. The constructor makes and wires the widgets; showEvent calls
 * FormActivate once to fill them from the context. The button and F9 meet in run, where the flag
 * ask is the one difference between them. After an import, as on Exit, control goes through leave
 * to reject, and imported_ carries the outcome there.
 */
#include "screens/input/qvinperiodscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "input/importfile.h"
#include "input/periodimport.h"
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

#include <algorithm>

namespace qv {

namespace {

// typeLetter goes by the position in this list, so a change of order here needs the same change in
// its switch: position 1, "Deductions", gives 'D'.
const QStringList kKinds = {QStringLiteral("Earnings"), QStringLiteral("Deductions"), QStringLiteral("Allowance Codes"),
                            QStringLiteral("Deduction Codes")};

QLabel* label(QWidget* parent, const QString& text) { return new QLabel(text, parent); }

} // namespace

Tqvinperiod::Tqvinperiod(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvinperiod"));
    setWindowTitle(QStringLiteral("Read Excel Period File"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, CompanyName | PayDate);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    edtlines = makeEdit(this, "edtlines", false);
    edtcount = makeEdit(this, "edtcount", true);
    const int r = addPairedRows(
        this, g,
        {{"Company", edtcompany},       {"", edtcompanyname},           {"Tax Year", edttaxyear},        {"Updates this Year", edtupdates},
         {"Pay Period", edtperiod},     {"Pay Days Left", edtpdaysleft}, {"Pay Date", edtpaydate},         {"Excel File Name", edtfilename},
         {"Excel Folder", edtfolder},   {"Last Modified", edtmodified}, {"Number of Header Records", edtlines}, {"Lines Read", edtcount}});
    cmbearn = makeCombo(this, "cmbearn", kKinds);
    cmbad = makeCombo(this, "cmbad", {QStringLiteral("Current"), QStringLiteral("YTD")});
    optionBox(cmbearn, kKinds, kKinds.first());
    optionBox(cmbad, {QStringLiteral("Current"), QStringLiteral("YTD")}, QStringLiteral("Current"));
    g->addWidget(label(this, QStringLiteral("Type of Input File")), r / 2 + 1, 0);
    g->addWidget(cmbearn, r / 2 + 1, 1);
    g->addWidget(label(this, QStringLiteral("Select Import Type")), r / 2 + 1, 2);
    g->addWidget(cmbad, r / 2 + 1, 3);
    top->addLayout(g);
    // The foot builds the file list and both buttons, so flbcurrent, btnread and btnexit can be
    // used only after this call; the connections below rely on them.
    const SheetFileFoot foot = addSheetFileFoot(this, top, QStringLiteral("E&xit (Esc)"), [this] { takeFile(); });
    flbcurrent = foot.files;
    btnread = foot.read;
    btnexit = foot.exit;
    gaugePaygen = makeNamed<QProgressBar>(this, "gaugePaygen");
    top->addWidget(gaugePaygen);
    edtcount->hide();
    gaugePaygen->hide();
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { leave(); });
    // When editing ends, text that is no number and a negative number are both replaced by 2: ""
    // and "-1" become "2", while "0" stays and means no header lines.
    connect(edtlines, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int n = edtlines->text().trimmed().toInt(&ok);
        if (!ok || n < 0) edtlines->setText(QStringLiteral("2"));
    });
    edtlines->installEventFilter(new NumericKeys(this));
    onClick(edtlines, [this] { edtlines->setText(QStringLiteral("2")); });
    onClick(edtfolder, [this] { pickFolder(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { leave(); });
}

// The shared "Change Excel Folder" dialog; the list follows the folder chosen.
void Tqvinperiod::pickFolder()
{
    if (pickExcelFolder(edtfolder)) listFiles();
}

// A dialog can be shown more than once. Without the flag, a second showing would run FormActivate
// again and put back the header count, the two option boxes and the file name over what the user
// had chosen.
void Tqvinperiod::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvinperiod::FormActivate()
{
    Context& c = ctx();
    a003startup();
    edtlines->setText(QStringLiteral("2"));
    showPeriodHeading();
    cmbearn->setCurrentIndex(0);
    cmbad->setCurrentIndex(0);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    // Only a proposal: company code "AB" gives "AB inperiod" in the csv folder, and run refuses
    // the path if no such file exists.
    edtfilename->setText(QDir(c.csvfolder).filePath(c.c2comp.trimmed() + QStringLiteral(" inperiod")));
    listFiles();
}

void Tqvinperiod::listFiles()
{
    listSheetFiles(flbcurrent, edtfolder->text());
}

void Tqvinperiod::takeFile()
{
    takeSheetFile(flbcurrent, edtfolder->text(), edtfilename, edtmodified);
}

// The path is whatever the box holds, so a name typed there counts as much as one taken from the
// list.
QString Tqvinperiod::filePath() const { return edtfilename->text(); }

// The first kind and a text not found in kKinds (index -1) both fall to the default, 'C'.
QChar Tqvinperiod::typeLetter() const
{
    switch (kKinds.indexOf(cmbearn->currentText())) {
    case 1: return QLatin1Char('D');
    case 2: return QLatin1Char('A');
    case 3: return QLatin1Char('B');
    default: return QLatin1Char('C');
    }
}

bool Tqvinperiod::btnreadClick() { return run(true); }

bool Tqvinperiod::runNow() { return run(false); }

// The existence check comes before the question, so the user is not asked about a file that is not
// there. Up to the question a refusal keeps the dialog open; after it the dialog closes, whether
// the import committed or not. The result is true only for a committed import.
bool Tqvinperiod::run(bool ask)
{
    const QChar t = typeLetter();
    if (!QFileInfo::exists(filePath())) {
        dialogs().error(import::fileMissingText(filePath()));
        return false;
    }
    const QString phrase = t == 'C' ? QStringLiteral(" Input Current Earnings")
                           : t == 'A' ? QStringLiteral(" Input Allowance Codes")
                           : t == 'B' ? QStringLiteral(" Input Deduction Codes")
                                      : QStringLiteral(" Input Current Deductions ");
    if (ask && !dialogs().okCancel(QStringLiteral("You are about to ") + phrase + QStringLiteral(" from ") + filePath())) {
        cmbad->setFocus();
        return false;
    }
    // The buttons are not shown again, because each path from here on ends in leave().
    btnread->hide();
    btnexit->hide();
    bool committed = false;
    if (t == 'C' || t == 'D') {
        bool ok = false;
        // The box is read again here because a run may start before editingFinished has corrected
        // it. A negative count is raised to 0, and ok, set by toInt, makes the call below use 2
        // when the text is no number: "3" gives 3, "-4" gives 0, "" gives 2.
        const int header = std::max(edtlines->text().trimmed().toInt(&ok), 0);
        edtcount->show();
        gaugePaygen->show();
        Progress& p = progress();
        // The connection is kept so that it can be cut after the import: progress() is shared with
        // the other import screens, and its later changes are no concern of this dialog's gauge.
        auto conn = connect(&p, &Progress::changed, this, [this, &p] {
            gaugePaygen->setValue(p.percent());
            edtcount->setText(QString::number(p.count()));
        });
        committed = import::runPeriodImport(t == 'C' ? import::PeriodFile::Earnings : import::PeriodFile::Deductions, ok ? header : 2,
                                            filePath(), &p)
                        .committed;
        disconnect(conn);
    }
    // This has to be set before leave(), which reaches reject(), where the flag is read. The "or"
    // keeps an earlier commit from being lost.
    imported_ = imported_ || committed;
    leave();
    return committed;
}

void Tqvinperiod::leave() { reject(); }

// Overridden because Exit, Esc and the end of a run all arrive here, so the mark is made in one
// place and before the dialog closes.
void Tqvinperiod::reject()
{
    // Only an import changes the period's pay: left without one, the pay stays generated.
    if (imported_)
        markPayNotGenerated();
    QDialog::reject();
}

// The factory makes a new dialog at each call, so activated_ and imported_ start as false at each
// opening.
void installPeriodFileScreens()
{
    screens().registerScreen(QStringLiteral("Tqvinperiod"), [](QWidget* parent) -> QDialog* { return new Tqvinperiod(parent); });
}

} // namespace qv
