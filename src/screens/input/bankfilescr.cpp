/*
 * Runs a file import from a dialog: the base screen handles the folder, file name, question and
 * closing, and each derived screen supplies the default name, the question text and the import
 * itself. The first showing fills the boxes and lists the folder. The button and F9 then meet in
 * run(), which calls the derived runFile() and closes the screen whatever the result. The account
 * number screen also remembers a committed import, because its reject() acts on it.
 */
#include "screens/input/bankfilescr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "input/bankimport.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputcontrols.h"

#include <QDateTime>
#include <QEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

BankFileScreen::BankFileScreen(QWidget* parent, const char* name, const QString& caption, bool headerBox) : QDialog(parent)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    auto* top = top_ = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, CompanyName);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtmodified = makeEdit(this, "edtmodified", true);
    std::vector<std::pair<const char*, QWidget*>> rows = {
        {"Company", edtcompany},   {"", edtcompanyname},           {"Tax Year", edttaxyear},         {"Updates this Year", edtupdates},
        {"Pay Period", edtperiod}, {"Pay Days Left", edtpdaysleft}, {"Excel File Name", edtfilename}, {"Excel Folder", edtfolder},
        {"Last Modified", edtmodified}};
    if (headerBox) {
        edtlines = makeEdit(this, "edtlines", false);
        // Qt calls the filter installed last first, so this screen's eventFilter sees the box's
        // events before NumericKeys does.
        edtlines->installEventFilter(new NumericKeys(this));
        edtlines->installEventFilter(this);
        rows.push_back({"Number of Header Records", edtlines});
    }
    addPairedRows(this, g, rows);
    top->addLayout(g);
    const SheetFileFoot foot = addSheetFileFoot(this, top, QStringLiteral("E&xit (Esc)"), [this] { takeFile(); });
    flbcurrent = foot.files;
    btnread = foot.read;
    btnexit = foot.exit;
    edtfolder->installEventFilter(this);
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void BankFileScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the flag keeps a later showing from overwriting the
    // file name and header count already entered.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void BankFileScreen::FormActivate()
{
    Context& c = ctx();
    a003startup();
    if (edtlines) edtlines->setText(QStringLiteral("2"));
    showPeriodHeading();
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    // Both calls read the folder box, so they must follow the line that fills it.
    proposeDefaultFile();
    listFiles();
}

// The default name is joined to the folder with a slash: folder "C:/pay" and company "AB " give
// "C:/pay/AB bankacnts" on the bank details screen.
void BankFileScreen::proposeDefaultFile() { edtfilename->setText(QDir(edtfolder->text()).filePath(defaultName())); }

void BankFileScreen::listFiles() { listSheetFiles(flbcurrent, edtfolder->text(), mask_); }

bool BankFileScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtfolder && e->type() == QEvent::MouseButtonRelease) pickFolder();
    // A click puts the header count back to 2; the event is not consumed, so the box still handles
    // the click itself.
    if (edtlines && watched == edtlines && e->type() == QEvent::MouseButtonRelease) edtlines->setText(QStringLiteral("2"));
    return QDialog::eventFilter(watched, e);
}

void BankFileScreen::pickFolder()
{
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    if (!rangeDialogs().showexfolder()) return;
    // The folder dialog leaves its choice in the context, so the box is refilled from there before
    // the files are listed.
    edtfolder->setText(ctx().csvfolder);
    listFiles();
}

void BankFileScreen::takeFile() { takeSheetFile(flbcurrent, edtfolder->text(), edtfilename, edtmodified); }

QString BankFileScreen::filePath() const { return edtfilename->text(); }

// Without the header box the answer is 1. With it, " 3 " gives 3 and "0" gives 0, while blank,
// non-numeric, overflowing or negative text falls back to 2.
int BankFileScreen::headerLines() const
{
    bool ok = false;
    const int n = edtlines ? edtlines->text().trimmed().toInt(&ok) : 1;
    return edtlines && (!ok || n < 0) ? 2 : n;
}

bool BankFileScreen::btnreadClick() { return run(true); }

bool BankFileScreen::runNow() { return run(false); }

bool BankFileScreen::confirmRun() { return dialogs().okCancel(question() + QStringLiteral(" from ") + filePath()); }

bool BankFileScreen::run(bool ask)
{
    // Set before the question so that a derived confirmRun() or runFile() can already ask
    // askedFirst().
    asked_ = ask;
    if (ask && !confirmRun()) {
        if (closesOnDecline()) reject();
        return false;
    }
    // The buttons are not shown again, because the screen closes straight after the run.
    btnread->hide();
    btnexit->hide();
    const bool committed = runFile(filePath());
    // The call is virtual and comes after runFile(), so Tqvinacnt::reject() sees whether the
    // import committed. The dialog result is therefore Rejected even after a success; only the
    // return value tells the two apart.
    reject();
    return committed;
}

Tqvbankinput::Tqvbankinput(QWidget* parent) : BankFileScreen(parent, "qvbankinput", QStringLiteral("Read Bank Account Details"), false) {}
QString Tqvbankinput::defaultName() const { return ctx().c2comp.trimmed() + QStringLiteral(" bankacnts"); }
QString Tqvbankinput::question() const { return QStringLiteral("You are about to Input Read Bank Account Details"); }
bool Tqvbankinput::runFile(const QString& path) { return import::runBankDetailsImport(path, &progress()).committed; }

Tqvinacnt::Tqvinacnt(QWidget* parent) : BankFileScreen(parent, "qvinacnt", QStringLiteral("Import Account Numbers"), true) {}
QString Tqvinacnt::defaultName() const { return ctx().c2comp.trimmed() + QStringLiteral(" infarmer"); }
QString Tqvinacnt::question() const { return QStringLiteral("You are about to Import Employee Account Numbers "); }
void Tqvinacnt::reject()
{
    // Only an import changes what the pay run reads: left without one, the pay stays generated.
    if (imported_)
        markPayNotGenerated();
    BankFileScreen::reject();
}

bool Tqvinacnt::runFile(const QString& path)
{
    const bool committed = import::runAccountNumberImport(headerLines(), path, &progress()).committed;
    // Once set, the flag stays set, so a later run that does not commit cannot hide an earlier one
    // that did.
    imported_ = imported_ || committed;
    return committed;
}

void installBankFileScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvbankinput"), [](QWidget* parent) -> QDialog* { return new Tqvbankinput(parent); });
    r.registerScreen(QStringLiteral("Tqvinacnt"), [](QWidget* parent) -> QDialog* { return new Tqvinacnt(parent); });
}

} // namespace qv
