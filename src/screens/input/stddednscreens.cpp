#include "screens/input/stddednscreens.h"

#include "codes/paypoints.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/stddedimport.h"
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
#include <QVBoxLayout>

namespace qv {

namespace {

const QString kYes = QStringLiteral("Yes");
const QString kNo = QStringLiteral("No");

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
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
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
    const std::pair<const char*, QWidget*> rows[] = {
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
    int r = 0;
    for (const auto& [text, box] : rows) {
        g->addWidget(new QLabel(QString::fromLatin1(text), this), r / 2, (r % 2) * 2);
        g->addWidget(box, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    top->addLayout(g);
    cmbspecific->setToolTip(QStringLiteral("Enter Yes if procedure to be carried out for one Pay Point only"));
    auto* mid = new QHBoxLayout;
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    mid->addWidget(dbgdedn, 1);
    Memo1 = new QPlainTextEdit(memoLines(true).join(QLatin1Char('\n')), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    memo2 = new QPlainTextEdit(memoLines(false).join(QLatin1Char('\n')), this);
    memo2->setObjectName(QStringLiteral("memo2"));
    for (QPlainTextEdit* m : {Memo1, memo2}) {
        m->setReadOnly(true);
        mid->addWidget(m, 1);
    }
    top->addLayout(mid);
    top->addWidget(new QLabel(QStringLiteral("Files in Folder"), this));
    flbcurrent = new QListWidget(this);
    flbcurrent->setObjectName(QStringLiteral("flbcurrent"));
    top->addWidget(flbcurrent, 1);
    auto* bar = new QHBoxLayout;
    btnread = makeButton(this, "btnread", QStringLiteral("Read &Excel File (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    bar->addWidget(btnread);
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    gaugePaygen = new QProgressBar(this);
    gaugePaygen->setObjectName(QStringLiteral("gaugePaygen"));
    top->addWidget(gaugePaygen);
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtemployees, gaugePaygen}) w->hide();

    connect(flbcurrent, &QListWidget::itemClicked, this, [this] { takeFile(); });
    connect(flbcurrent, &QListWidget::currentRowChanged, this, [this] { takeFile(); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { chooseDeduction(row); });
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { showPayPoint(); });
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    for (QLineEdit* e : {edtfolder, edtlines, edtfromppt, edtfrompptdesc}) e->installEventFilter(this);
    edtlines->installEventFilter(new NumericKeys(this, true, false));
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

bool Tqvinstddedns::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == edtfolder) pickFolder();
        if (watched == edtlines) edtlines->setText(QStringLiteral("1"));
        if (watched == edtfromppt || watched == edtfrompptdesc) choosePayPoint();
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvinstddedns::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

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
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    LineEditField taxyear(edttaxyear), updates(edtupdates), period(edtperiod), daysleft(edtpdaysleft);
    RangeDisplay status;
    status.showedit1.text = &taxyear;
    status.showedit2.text = &updates;
    status.showedit3.text = &period;
    status.showedit4.text = &daysleft;
    n170showrhs(status);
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
    for (int i = 0; i < dbgdedn->rowCount(); ++i)
        if (dbgdedn->item(i, 0)->text() == QLatin1String("90")) row = i;
    code_ = 90;
    edtdedn->setText(QStringLiteral("90"));
    chooseDeduction(row);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    edtfilename->setText(QDir(c.csvfolder).filePath(c.c2comp + QStringLiteral(" input")));
    listFiles();
}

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

void Tqvinstddedns::showPayPoint()
{
    const bool on = cmbspecific->currentText() == kYes;
    edtfromppt->setVisible(on);
    edtfrompptdesc->setVisible(on);
}

void Tqvinstddedns::choosePayPoint()
{
    Context& c = ctx();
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
    c.toppt = c.fromppt;
    c.toppttext = c.fromppttext;
}

void Tqvinstddedns::pickFolder()
{
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    if (!rangeDialogs().showexfolder()) return;
    edtfolder->setText(ctx().csvfolder);
    listFiles();
}

void Tqvinstddedns::listFiles()
{
    flbcurrent->blockSignals(true);
    flbcurrent->clear();
    flbcurrent->addItems(QDir(edtfolder->text()).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    flbcurrent->blockSignals(false);
}

void Tqvinstddedns::takeFile()
{
    QListWidgetItem* it = flbcurrent->currentItem();
    if (!it) return;
    const QString path = QDir(edtfolder->text()).filePath(it->text());
    edtfilename->setText(path);
    const QFileInfo info(path);
    edtmodified->setText(info.exists() ? info.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString());
}

QString Tqvinstddedns::filePath() const { return edtfilename->text(); }

bool Tqvinstddedns::btnreadClick()
{
    ctx().p7flag109 = QStringLiteral("N");   // the button reads comma-separated fields
    return run();
}

bool Tqvinstddedns::runNow() { return run(); }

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
    o.headerLines = edtlines->text().trimmed().toInt();
    o.pptIncluded = cmbppt->currentText() == kYes;
    o.specificPpt = cmbspecific->currentText() == kYes;
    o.ppt = edtfromppt->text();
    btnread->hide();
    btnexit->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edtnumber, edtcount, edtemployees, gaugePaygen}) w->show();
    edtemployees->setText(QString::number(ctx().c2ytdemp));
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        gaugePaygen->setValue(p.percent());
        edtcount->setText(QString::number(p.count()));
    });
    bool committed = false;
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

void installStdDednScreens()
{
    screens().registerScreen(QStringLiteral("Tqvinstddedns"), [](QWidget* parent) -> QDialog* { return new Tqvinstddedns(parent); });
}

} // namespace qv
