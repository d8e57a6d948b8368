/*
 * Collects the settings of a ZB Life run in a dialog, hands them to the writers in funds and
 * reports the outcome. The first show fills the boxes from the shared context and the database;
 * from then on the boxes hold the settings, and a click on certain read-only ones leads to the
 * choice of year, period or folder. Both create buttons follow one path: confirm, options() to
 * turn the boxes into a ZbLifeRun, a writer, showcounts(), then close on success. options() has to
 * come before the writer because it settles the employee filter and the progress callback.
 */
#include "screens/returns/qvzblifescr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/outputnotices.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "returns/funds/zblife.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenhelpers.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QProgressBar>
#include <QFileInfo>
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

using retscr::guarded;
using retscr::rangeBoxes;

// The header names this struct only inside the parameter list of options(), which declares it in
// namespace qv. It therefore has to be defined here and not in the unnamed namespace below, where
// it would be a different type.
struct ZbLifeRun {
    funds::ZbLifeOptions options;
    QString date;   // the run's pay date
};

namespace {

using retscr::db;

} // namespace

// Creates, lays out and connects the widgets; the data comes with the first show. The combo box
// gets its start value before its signal is connected, so cmbcurrentChange does not run here and
// FormActivate has to call it.
Tqvzblife::Tqvzblife(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvzblife"));
    setWindowTitle(QStringLiteral("ZB Life"));
    makePeriodHeading(this, CompanyName | PayDate);
    cmbcurrent = makeCombo(this, "cmbcurrent", {QStringLiteral("Current"), QStringLiteral("YTD")}, {.current = QStringLiteral("Current")});
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    dtpfromdate = makeEdit(this, "dtpfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    dtptodate = makeEdit(this, "dtptodate", true);
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfilepathname = makeEdit(this, "edtfilepathname", true);
    edtempno = makeEdit(this, "edtempno", true);
    edtprocessed = makeEdit(this, "edtprocessed", true);
    edtstaff = makeEdit(this, "edtstaff", true);
    edtoutput = makeEdit(this, "edtoutput", true);
    gaugebanktfr = makeNamed<QProgressBar>(this, "gaugebanktfr");
    gaugebanktfr->hide();
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false});
    dbgdedn->setToolTip(QStringLiteral("Click on Required Allowance Code"));
    // These read-only boxes work as buttons: eventFilter() catches the mouse press on them. A box
    // left out of this list would not react, even if eventFilter() tests for it.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, dtpfromdate, edttoperiod, dtptodate, edtfolder, edtfilepathname})
        w->installEventFilter(this);

    retscr::FormRows rows(this);
    QGridLayout* grid = rows.grid;
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) { rows.line(caption, a, b); };
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    line(QStringLiteral("Current Tax Year"), edttaxyear);
    line(QStringLiteral("Updates This Year"), edtupdates);
    line(QStringLiteral("Pay Period"), edtperiod);
    line(QStringLiteral("Pay Days Left"), edtpdaysleft);
    line(QStringLiteral("Pay Date"), edtpaydate);
    line(QStringLiteral("Current / YTD"), cmbcurrent);
    line(QStringLiteral("Year to View"), edtscryear);
    line(QStringLiteral("Pay Period From"), edtfromperiod, dtpfromdate);
    line(QStringLiteral("Pay Period To"), edttoperiod, dtptodate);
    line(QStringLiteral("Deduction Code"), edtcode, edtdesc);
    line(QStringLiteral("Excel File Name"), edtfilename);
    line(QStringLiteral("Excel Folder"), edtfolder);
    line(QStringLiteral("File Path Name"), edtfilepathname);
    line(QStringLiteral("Employee Number"), edtempno);
    line(QStringLiteral("Current Employees Processed"), edtprocessed);
    line(QStringLiteral("Total Current Staff"), edtstaff);
    line(QStringLiteral("Employees to Output"), edtoutput);
    line(QString(), gaugebanktfr);
    btncreate = makeButton(this, "btncreate", QStringLiteral("&Create ZB Life Ascii File (F9)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Create &ZB Life Excel File (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btncreate, btnexcel, btnexit}) buttons->addWidget(b);
    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(dbgdedn);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body);
    outer->addLayout(buttons);
    connect(btncreate, &QPushButton::clicked, this, &Tqvzblife::btncreateClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvzblife::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvzblife::reject);
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, &Tqvzblife::cmbcurrentChange);
    // textEdited is emitted for typing but not for setText, so code that sets the name or the
    // folder has to call buildpath() itself.
    connect(edtfilename, &QLineEdit::textEdited, this, [this] { buildpath(); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) {
        // item() returns null for a cell that was never filled, hence the test before text(); such
        // a cell empties the box.
        edtcode->setText(dbgdedn->item(row, 0) ? dbgdedn->item(row, 0)->text() : QString());
        edtdesc->setText(dbgdedn->item(row, 1) ? dbgdedn->item(row, 1)->text() : QString());
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnexcelClick(); });
}

// A dialog can get more than one show event, for instance after being minimised. Without
// activated_ a repeat would append the deduction rows a second time and overwrite what the user
// has set.
void Tqvzblife::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

bool Tqvzblife::ytd() const { return cmbcurrent->currentText() == QLatin1String("YTD"); }

void Tqvzblife::FormActivate()
{
    Context& c = ctx();
    guarded([] {
        a003startup();
        b58companyfolder();
    });
    // A year of zero or below counts as not chosen. The company's tax year takes its place in the
    // context too, not just in the box.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    guarded([&] {
        // This count later becomes the top of the progress bar. If the query fails the box stays
        // empty, which options() reads as 0.
        edtstaff->setText(db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1current = 'Y' and m1number <> '99999'"),
                                      {c.c2comp})
                              .toString());
        QSqlQuery q = db().exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? order by d1dedn"), {c.c2comp});
        while (q.next()) appendGridRow(dbgdedn, {q.value(0).toString(), q.value(1).toString().trimmed()});
    });
    // The range runs from the chosen first period (1 when none was chosen) to the year's updates.
    c.fromperiod = std::max(1, c.fromperiod);
    // fromperiod has to be settled first because the end is built on it. With fromperiod 0 and
    // yearupdates 5 the range is 1 to 5; with 7 and 5 it is 7 to 7, so the end is not below the
    // start.
    c.toperiod = std::max(c.fromperiod, c.yearupdates);
    edtscryear->setText(QString::number(c.viewyear));
    retscr::showRange(rangeBoxes(edtscryear, edtfromperiod, edttoperiod, dtpfromdate, dtptodate));
    // For a compfolder of "ABC" the box shows "ABC zblife". The extension is left out here because
    // buildpath() adds it.
    edtfilename->setText(c.compfolder.trimmed() + QStringLiteral(" zblife"));
    edtfolder->setText(c.csvfolder);
    buildpath();
    cmbcurrentChange();
}

// QDir puts in the separator: folder /pay and name "ABC zblife" give "/pay/ABC zblife.csv". A name
// typed as an absolute path is kept as it is and the folder box is then ignored. btnexcelClick
// writes to the path shown here.
void Tqvzblife::buildpath()
{
    // The spreadsheet is comma-separated text, whatever another screen left.
    edtfilepathname->setText(QDir(edtfolder->text()).filePath(edtfilename->text() + QStringLiteral(".csv")));
}

void Tqvzblife::cmbcurrentChange()
{
    if (cmbcurrent->currentText() != QLatin1String("Current") && !ytd()) {
        // Setting the text emits currentTextChanged, which enters this method again with a valid
        // choice. That inner call sets the visibility, so this one can stop.
        cmbcurrent->setCurrentText(QStringLiteral("Current"));
        return;
    }
    // The range boxes are hidden, not cleared, so a range chosen earlier is still there when the
    // user goes back to YTD.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, dtpfromdate, edttoperiod, dtptodate}) w->setVisible(ytd());
}

// Runs the choice that belongs to the pressed box, then passes the event on so that the box still
// gets its own mouse press. The number and the date of a period lead to the same choice; the flag
// is false for the start of the range and true for its end.
bool Tqvzblife::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const retscr::RangeBoxes b = rangeBoxes(edtscryear, edtfromperiod, edttoperiod, dtpfromdate, dtptodate);
        if (watched == edtscryear) retscr::chooseYear(b);
        else if (watched == edtfromperiod || watched == dtpfromdate) retscr::chooseRange(b, false);
        else if (watched == edttoperiod || watched == dtptodate) retscr::chooseRange(b, true);
        else if (watched == edtfolder || watched == edtfilepathname) {
            LineEditField f(edtfolder);
            n200chgfolder(f);
            // The folder box was handed over to be changed, and a change made by code does not
            // emit textEdited, so the path is rebuilt here.
            buildpath();
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Returns false when the pay date or the employee filter could not be had, and the callers then
// stop before writing. Besides filling run it resets the progress bar and leaves the filter it
// made in the shared context.
bool Tqvzblife::options(ZbLifeRun& run)
{
    Context& c = ctx();
    run.options.comp = c.c2comp;
    // The marks of the employees written are pay-point rows stored (made when missing): an operator
    // who may only enquire stores nothing, and gets the file alone.
    run.options.markRows = c.accesslevel != QLatin1String("E");
    run.options.ytd = ytd();
    run.options.year = edtscryear->text().toInt();
    run.options.fromPeriod = edtfromperiod->text().toInt();
    run.options.toPeriod = edttoperiod->text().toInt();
    // The counters follow the run, employee by employee.
    gaugebanktfr->setRange(0, std::max(1, edtstaff->text().toInt()));
    gaugebanktfr->setValue(0);
    gaugebanktfr->show();
    run.options.progress = [this](const QString& number, int read, int output) {
        if (read > gaugebanktfr->maximum()) gaugebanktfr->setMaximum(read);
        gaugebanktfr->setValue(read);
        edtempno->setText(number.trimmed());
        edtprocessed->setText(QString::number(read));
        edtoutput->setText(QString::number(output));
        // Lets the window repaint during the run while user input stays queued, so a click cannot
        // start a second run or close the dialog in the middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The current period's pay date, or the first pay date of the range (the company's own pay
    // date is left as it is).
    run.date = c.c2paydate;
    if (ytd() && !guarded([&] {
            QSqlQuery q = db().exec(QStringLiteral("select c3payday, c3endday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                    {c.c2comp, run.options.year, run.options.fromPeriod});
            // A blank c3payday falls back to c3endday, and a period without a row gives an empty
            // date. For a range of periods 3 to 6 the date is that of period 3.
            run.date = q.next() ? (q.value(0).toString().trimmed().isEmpty() ? q.value(1).toString() : q.value(0).toString()) : QString();
        }))
        return false;
    // The employees of the period (or of the year), absentees among them whatever another screen left.
    const QString absent = c.absentmode;
    c.absentmode = QStringLiteral("Y");
    const bool ok = guarded([&] {
        if (ytd()) {
            c.staffscope = QStringLiteral("Y");
            e29filterytdmaster();
        } else {
            e28filtercurrentmaster();
        }
        // The filter call leaves its condition in the shared context. The run takes its own copy
        // at once, so a later filter call cannot change it.
        run.options.masterFilter = c.lastmasterfilter;
    });
    // Put back whether or not the filter succeeded, so that a failure does not leave the mode
    // changed for other screens.
    c.absentmode = absent;
    return ok;
}

// The text file goes to the csvfolder of the context under a name made from the company and
// run.date, so the name and path boxes play no part. options() has to run first because it finds
// that date.
void Tqvzblife::btncreateClick()
{
    if (!dialogs().confirm(QStringLiteral("Do you want to Create ZB Life Disc File?"))) {
        btnexit->setFocus();
        return;
    }
    ZbLifeRun run;
    if (!options(run)) return;
    QDir().mkpath(ctx().csvfolder);
    const QString path = QDir(ctx().csvfolder).filePath(funds::zbLifeFileName(ctx().c2comp, run.date));
    funds::ZbLifeResult r;
    guarded([&] { r = funds::writeZbLifeFile(db(), run.options, path); });
    // Called before the test of ok so that the progress bar goes away after a failure as well.
    showcounts(r);
    if (!r.ok) {
        if (!r.failure.isEmpty()) dialogs().message(r.failure);
        return;
    }
    // Set for a successful run only: after a failure lastFile() keeps its earlier value and the
    // dialog stays open.
    lastfile_ = r.file;
    reportFileWritten(r.file);
    reject();
}

void Tqvzblife::showcounts(const funds::ZbLifeResult& r)
{
    gaugebanktfr->hide();
    if (!r.ok) return;   // the counters stay where the run stopped
    edtprocessed->setText(QString::number(r.read));
    edtoutput->setText(QString::number(r.written));
}

void Tqvzblife::btnexcelClick()
{
    // Read once, before the question, so the file written is the one the user confirmed. The
    // folder to create is likewise taken from this path, since a typed name may itself contain a
    // folder.
    const QString path = edtfilepathname->text();
    if (!dialogs().okCancel(QStringLiteral("Do you want to Create ZB Life Disc File? ") + path + QStringLiteral("?"))) {
        btnexit->setFocus();
        return;
    }
    ZbLifeRun run;
    if (!options(run)) return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    funds::ZbLifeResult r;
    guarded([&] { r = funds::writeZbLifeSheet(db(), run.options, path); });
    showcounts(r);
    if (!r.ok) {
        if (!r.failure.isEmpty()) dialogs().message(r.failure);
        return;
    }
    lastfile_ = r.file;
    reportFileWritten(r.file);
    reject();
}

void installZbLifeScreen()
{
    // Registers a factory, so a dialog is built only when the factory is called. The parent is
    // passed on because Qt deletes a child together with its parent.
    screens().registerScreen(QStringLiteral("Tqvzblife"), [](QWidget* parent) -> QDialog* { return new Tqvzblife(parent); });
}

} // namespace qv
