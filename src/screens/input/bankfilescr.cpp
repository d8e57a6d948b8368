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
    std::vector<std::pair<const char*, QLineEdit*>> rows = {
        {"Company", edtcompany},   {"", edtcompanyname},           {"Tax Year", edttaxyear},         {"Updates this Year", edtupdates},
        {"Pay Period", edtperiod}, {"Pay Days Left", edtpdaysleft}, {"Excel File Name", edtfilename}, {"Excel Folder", edtfolder},
        {"Last Modified", edtmodified}};
    if (headerBox) {
        edtlines = makeEdit(this, "edtlines", false);
        edtlines->installEventFilter(new NumericKeys(this));
        edtlines->installEventFilter(this);
        rows.push_back({"Number of Header Records", edtlines});
    }
    int r = 0;
    for (const auto& [text, box] : rows) {
        g->addWidget(new QLabel(QString::fromLatin1(text), this), r / 2, (r % 2) * 2);
        g->addWidget(box, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    top->addLayout(g);
    top->addWidget(new QLabel(QStringLiteral("Files in Folder"), this));
    flbcurrent = new QListWidget(this);
    flbcurrent->setObjectName(QStringLiteral("flbcurrent"));
    top->addWidget(flbcurrent, 1);
    auto* bar = new QHBoxLayout;
    btnread = makeButton(this, "btnread", QStringLiteral("Read &Excel File (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit (Esc)"));
    bar->addWidget(btnread);
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    edtfolder->installEventFilter(this);
    connect(flbcurrent, &QListWidget::itemClicked, this, [this] { takeFile(); });
    connect(flbcurrent, &QListWidget::currentRowChanged, this, [this] { takeFile(); });
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void BankFileScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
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
    proposeDefaultFile();
    listFiles();
}

void BankFileScreen::proposeDefaultFile() { edtfilename->setText(QDir(edtfolder->text()).filePath(defaultName())); }

void BankFileScreen::listFiles()
{
    flbcurrent->blockSignals(true);
    flbcurrent->clear();
    flbcurrent->addItems(QDir(edtfolder->text()).entryList({mask_}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    flbcurrent->blockSignals(false);
}

bool BankFileScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtfolder && e->type() == QEvent::MouseButtonRelease) pickFolder();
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
    edtfolder->setText(ctx().csvfolder);
    listFiles();
}

void BankFileScreen::takeFile()
{
    QListWidgetItem* it = flbcurrent->currentItem();
    if (!it) return;
    const QString path = QDir(edtfolder->text()).filePath(it->text());
    edtfilename->setText(path);
    const QFileInfo info(path);
    edtmodified->setText(info.exists() ? info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
}

QString BankFileScreen::filePath() const { return edtfilename->text(); }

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
    asked_ = ask;
    if (ask && !confirmRun()) {
        if (closesOnDecline()) reject();
        return false;
    }
    btnread->hide();
    btnexit->hide();
    const bool committed = runFile(filePath());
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
