/*
 * Builds two dialogs that collect settings for a clock file import and pass them to the import
 * functions, which report whether the data was committed. The first plugs into BankFileScreen
 * through overrides: its first showing loads the overtime codes and the list of allowances, clicks
 * change the codes, and runFile turns the boxes into options. The second is a plain dialog whose
 * button and F9 key both end in run, differing only in the mark flag. Both fill their fields on
 * the first show rather than in the constructor, and a flag keeps later shows from doing it again.
 * The context supplies the company, report number and data folder.
 */
#include "screens/input/timeclockscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/startup.h"
#include "common/textfield.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "input/timeclock.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputcontrols.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// The box starts without a chosen answer; showEvent sets it. Because it is editable, its text can
// be something other than the two list entries, and runFile counts only an exact kYes as yes.
QComboBox* yesNoBox(QWidget* parent, const char* name)
{
    QComboBox* box = makeCombo(parent, name, {kYes, kNo}, ComboForm{.editable = true});
    ComboHandlers h;
    h.everyText = false;
    h.change = [](TextField& f) { n01chgyes(f); };
    h.dblclick = [](TextField& f) { n04dblyes(f); };
    wireCombo(box, std::move(h));
    return box;
}

QString allowanceName(int code)
{
    // A missing row and a null description both give an empty string, so an unknown code shows a
    // blank description instead of stopping the screen.
    const QVariant v = dm().ibquorin.scalar(QStringLiteral("select A1DESC from QVALLOW where A1COMP = ? and A1ALLOW = ?"), {ctx().c2comp, code});
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

} // namespace

// The base class is constructed before baztech_ gets its value, so the title has to test reportno
// itself. From then on baztech_ keeps the choice, and a later change of reportno does not alter
// the file mask or the layout used by this screen.
Tqvtimeezi::Tqvtimeezi(QWidget* parent)
    : BankFileScreen(parent, "qvtimeezi", ctx().reportno == 2 ? QStringLiteral("Read Baztech CSV File") : QStringLiteral("Read Ezi Fingerprint Ascii File"),
                     false),
      baztech_(ctx().reportno == 2)
{
    setFileMask(baztech_ ? QStringLiteral("*.csv") : QStringLiteral("*.asc"));
    readButton()->setText(baztech_ ? QStringLiteral("Read Baztech CSV File") : QStringLiteral("Read Eazi File"));
    cmbstime = yesNoBox(this, "cmbstime");
    cmbabsent = yesNoBox(this, "cmbabsent");
    edtcode1 = makeEdit(this, "edtcode1", true);
    edtdesc1 = makeEdit(this, "edtdesc1", true);
    edtcode2 = makeEdit(this, "edtcode2", true);
    edtdesc2 = makeEdit(this, "edtdesc2", true);
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description")});
    dbgallow->setToolTip(QStringLiteral("Click on Required Allowance Code"));
    dbgallow->verticalHeader()->hide();
    dbgallow->hide();
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Show Short Time"), this), 0, 0);
    g->addWidget(cmbstime, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Assume Absent if no Record?"), this), 0, 2);
    g->addWidget(cmbabsent, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Overtime Code Rate 1.5"), this), 1, 0);
    g->addWidget(edtcode1, 1, 1);
    g->addWidget(edtdesc1, 1, 2, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Overtime Code Rate 2 "), this), 2, 0);
    g->addWidget(edtcode2, 2, 1);
    g->addWidget(edtdesc2, 2, 2, 1, 2);
    // The order matters: the options go in at position 1 first, so that position 2 puts the
    // allowance grid directly beneath them.
    mainLayout()->insertLayout(1, g);
    mainLayout()->insertWidget(2, dbgallow);
    edtcode1->installEventFilter(this);
    edtcode2->installEventFilter(this);
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { chooseCode(row); });
}

// The work after the base call is done once, so showing the screen again keeps the answers and
// codes the user has chosen.
void Tqvtimeezi::showEvent(QShowEvent* e)
{
    BankFileScreen::showEvent(e);
    if (shown_) return;
    shown_ = true;
    cmbstime->setCurrentText(kYes);
    cmbabsent->setCurrentText(kNo);
    const QString comp = ctx().c2comp;
    Database& db = dm().ibquorin;
    QSqlQuery q = db.exec(QStringLiteral("select Q1OTIME1, Q1OTIME2 from QVQUEST where Q1COMP = ? and Q1SEQ = '0'"), {comp});
    // c2 depends on the next() call made for c1, which is completed first. Without a row both
    // codes are 0; with a row holding 5 and 6, c1 is 5 and c2 is 6.
    const int c1 = q.next() ? q.value(0).toInt() : 0, c2 = q.isValid() ? q.value(1).toInt() : 0;
    edtcode1->setText(QString::number(c1));
    edtdesc1->setText(allowanceName(c1));
    edtcode2->setText(QString::number(c2));
    edtdesc2->setText(allowanceName(c2));
    dbgallow->setRowCount(0);
    // Only the company's allowances of type O are offered, so the grid cannot supply a code of
    // another type.
    QSqlQuery a = db.exec(QStringLiteral("select A1ALLOW, A1DESC from QVALLOW where A1COMP = ? and A1TYPE = ? order by A1ALLOW"),
                          {comp, QStringLiteral("O")});
    while (a.next()) appendGridRow(dbgallow, {QString::number(a.value(0).toInt()), a.value(1).toString().trimmed()});
}

// Remembers which code box was clicked before showing the grid, since chooseCode needs it to know
// where to write. The event still goes on to the base class.
bool Tqvtimeezi::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == edtcode1 || watched == edtcode2) && e->type() == QEvent::MouseButtonRelease) {
        choosing_ = static_cast<QLineEdit*>(watched);
        dbgallow->show();
    }
    return BankFileScreen::eventFilter(watched, e);
}

void Tqvtimeezi::chooseCode(int row)
{
    // Without a remembered box there is nowhere to write, and the row must exist: with 4 rows, 0
    // to 3 pass and 4 is refused.
    if (!choosing_ || row < 0 || row >= dbgallow->rowCount()) return;
    choosing_->setText(dbgallow->item(row, 0)->text());
    (choosing_ == edtcode1 ? edtdesc1 : edtdesc2)->setText(dbgallow->item(row, 1)->text());
    // Cleared only after the description is written, because the line above still compares it. The
    // next choice then needs a new click on a code box.
    choosing_ = nullptr;
    dbgallow->hide();
}

QString Tqvtimeezi::defaultName() const { return ctx().c2comp.trimmed() + QStringLiteral(" input"); }
QString Tqvtimeezi::question() const { return QStringLiteral("Are you sure you want to Read this File?"); }
bool Tqvtimeezi::confirmRun() { return dialogs().confirm(question()); }

// The codes are read back from the boxes' text, so "12" becomes 12 and text that is not a number
// becomes 0. The result is true only when the import reports a commit.
bool Tqvtimeezi::runFile(const QString& path)
{
    import::ClockOptions o;
    o.layout = baztech_ ? import::ClockLayout::Baztech : import::ClockLayout::EziTime;
    o.showShortTime = cmbstime->currentText() == kYes;
    o.assumeAbsent = cmbabsent->currentText() == kYes;
    o.code1 = edtcode1->text().toInt();
    o.code2 = edtcode2->text().toInt();
    return import::runClockImport(o, path, &progress()).committed;
}

// ---- Time Link ----

Tqvtimelink::Tqvtimelink(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvtimelink"));
    setWindowTitle(QStringLiteral("Time Link Input"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    makePeriodHeading(this, CompanyName);
    // The box must be created before the list of rows below, which uses its pointer; the class
    // gives it no starting value.
    edtfilename = makeEdit(this, "edtfilename", true);
    addPairedRows(this, g,
                  {{"Company", edtcompany},
                   {"", edtcompanyname},
                   {"Tax Year", edttaxyear},
                   {"Updates this Year", edtupdates},
                   {"Pay Period", edtperiod},
                   {"Pay Days Left", edtpdaysleft},
                   {"File Name", edtfilename}});
    top->addLayout(g);
    auto* bar = new QHBoxLayout;
    btnread = makeButton(this, "btnread", QStringLiteral("Read &Timelink Files (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    bar->addWidget(btnread);
    bar->addStretch();
    bar->addWidget(btnexit);
    top->addLayout(bar);
    connect(btnread, &QPushButton::clicked, this, [this] { btnreadClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    auto* keys = new ScreenKeys(this);
    // F9 goes to runNow and not to the button's handler, because the two pass a different mark
    // value to run.
    keys->on(ScreenKey::Save, [this] { runNow(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

void Tqvtimelink::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    Context& c = ctx();
    a003startup();
    showPeriodHeading();
    // c is a reference, so the folder is read as it stands after a003startup. A folder "D:/pay"
    // gives "D:/pay/timeclk.csv".
    edtfilename->setText(QDir(c.filesfolder).filePath(QStringLiteral("timeclk.csv")));
}

bool Tqvtimelink::btnreadClick() { return run(true); }
bool Tqvtimelink::runNow() { return run(false); }

// Hides the buttons so that neither can be clicked during the import, then closes whatever the
// outcome. The dialog's own result is Rejected even after a commit, so success can be told only
// from the returned value.
bool Tqvtimelink::run(bool mark)
{
    btnread->hide();
    btnexit->hide();
    const bool committed = import::runTimeLinkImport(mark, edtfilename->text(), &progress()).committed;
    reject();
    return committed;
}

// The functions registered here create a screen only when called. The report number must therefore
// be set before Tqvtimeezi is opened, not before this registration.
void installTimeClockScreens()
{
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvtimeezi"), [](QWidget* parent) -> QDialog* { return new Tqvtimeezi(parent); });
    r.registerScreen(QStringLiteral("Tqvtimelink"), [](QWidget* parent) -> QDialog* { return new Tqvtimelink(parent); });
}

} // namespace qv
