/*
 * Runs one dialog for a family of year-to-date reports, exports and imports; the report number in
 * the shared context decides which boxes, buttons and run it offers. The first showing calls
 * FormActivate, which fills the boxes, settles the year and goes through rangeChanged and setscope
 * to the file name. Later changes of year, range or pay point pass through those same functions,
 * so period range and name stay in step. The range itself is held in fromperiod_ and toperiod_,
 * and the boxes show it. A run that writes a file copies boxes and context into an options struct,
 * then calls its worker between startStatus and endStatus. While running_ is set, the button
 * handlers refuse to start another run.
 */
#include "screens/returns/qveytdreportscr.h"

#include "screens/common/namedwidgets.h"
#include "screens/common/screenfit.h"

#include "common/paypointrange.h"
#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/boxkey.h"
#include "common/currency.h"
#include "common/outputnotices.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "reports/user/reportcatalogues.h"
#include "reports/engine/reportoutput.h"
#include "reports/ytd/ytdtotalslayout.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "returns/zimra/zimradetails.h"
#include "returns/zimra/zimrapayeimport.h"
#include "returns/zimra/zimratarms.h"
#include "returns/zimra/zimratins.h"
#include "returns/zimra/zimraytdtotals.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/qvfdsdiscscr.h"
#include "screens/returns/qvqpp6scr.h"
#include "screens/returns/returnscreenhelpers.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

namespace {


// The report's name and the short name that begins its file name, from the catalogue of the
// year-to-date returns (one table for the program).
struct ReportName {
    QString name, shortName;
};

// h40ytdnames() is called before the catalogue is read. The report number is itself the index, so
// slot 0 is not used, and a number below 1 or above kShort gives two empty strings instead of a
// read outside the tables.
ReportName nameOf(int number)
{
    h40ytdnames();
    const ReportCatalogues& c = reportCatalogues();
    if (number < 1 || number > ReportCatalogues::kShort)
        return {};
    return {c.ytdreportnames[size_t(number)], c.ytdreportfiles[size_t(number)]};
}

} // namespace

// Creates the controls of all the reports, because the report number is not looked at until
// FormActivate; that function then hides what the current report has no use for. A new control
// therefore needs its visibility rule there.
Tqveytdreport::Tqveytdreport(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qveytdreport"));
    setWindowTitle(QStringLiteral("YTD Reports"));
    auto* top = new QVBoxLayout(this);
    // The status and the options stand on a page that scrolls on a small display, made before
    // its fields so that they keep their tab order on it.
    auto* page = new QWidget(this);
    auto* fields = new QVBoxLayout(page);
    fields->setContentsMargins(0, 0, 0, 0);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 4);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    const std::pair<const char*, QLineEdit*> status[] = {{"Current Pay Date", edtpaydate}, {"Current Tax Year", edttaxyear},
                                                         {"Updates This Year", edtupdates}, {"Pay Days Left", edtpdaysleft},
                                                         {"Current Pay Period", edtperiod}};
    // A caption and its box share one column: col moves on after the box is placed, so the five
    // pairs fill columns 0 to 4, captions in grid row 1 and boxes in row 2.
    int col = 0;
    for (const auto& [caption, edit] : status) {
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), 1, col);
        head->addWidget(edit, 2, col++);
    }
    edtrepno = makeEdit(this, "edtrepno", true);
    edtrepname = makeEdit(this, "edtrepname", true);
    head->addWidget(new QLabel(QStringLiteral("Report Number"), this), 3, 0);
    head->addWidget(edtrepno, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("Report Name"), this), 3, 2);
    head->addWidget(edtrepname, 3, 3, 1, 2);
    fields->addLayout(head);

    auto* opts = new QGridLayout;
    edtscryear = makeEdit(this, "edtscryear", true);
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")}, {.current = QStringLiteral("All")});
    cmbrange = makeCombo(this, "cmbrange", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("Yes")});
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    cmbshorttime = makeCombo(this, "cmbshorttime", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("No")});
    cmbnewpage = makeCombo(this, "cmbnewpage", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("Yes")});
    cmbempno = makeCombo(this, "cmbempno", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("No")});
    cmbempno->setToolTip(QStringLiteral("This is set to Yes for when you want o cross check figures before sending to TaRMS"));
    cmbtemplate = makeCombo(this, "cmbtemplate", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("Yes")});
    cmbnonfds = makeCombo(this, "cmbnonfds", {QStringLiteral("FDS"), QStringLiteral("Non-FDS")}, {.current = QStringLiteral("FDS")});
    cmbadjustamts = makeCombo(this, "cmbadjustamts", {QStringLiteral("ZWG"), QStringLiteral("US$"), QStringLiteral("Both")}, {.current = QStringLiteral("Both")});
    cmbremove = makeCombo(this, "cmbremove", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("Yes")});
    const std::pair<const char*, QWidget*> options[] = {{"Year ", edtscryear},
                                                        {"Semester", cmbsem},
                                                        {"Print a Range of Periods", cmbrange},
                                                        {"Pay Period from", edtfromperiod},
                                                        {"Pay Period to", edttoperiod},
                                                        {"Print Short Time", cmbshorttime},
                                                        {"Change Page for Pay Point", cmbnewpage},
                                                        {"Produce Test/Check Version of Report", cmbempno},
                                                        {"Template with ID No", cmbtemplate},
                                                        {"FDS or Non-FDS (started after 31st Jan)", cmbnonfds},
                                                        {"ZWG / US$ / Both Amounts", cmbadjustamts},
                                                        {"Remove Existing Amounts for all staff", cmbremove}};
    // One row counter runs through both tables and the lines after them: the twelve options take
    // rows 0 to 11, the six entries of `more` rows 12 to 17, then the file name 18 and the folder
    // 19. Adding an option moves the rest down without further changes.
    int row = 0;
    lblsem = nullptr;
    for (const auto& [caption, w] : options) {
        // The semester's caption is kept in a member because yearBoxes_ is handed it together with
        // its box; the other captions need no later access and are left to their parent.
        QLabel* label = w == cmbsem ? (lblsem = makeLabel(this, "lblsem", QString::fromLatin1(caption)))
                                    : new QLabel(QString::fromLatin1(caption), this);
        opts->addWidget(label, row, 0);
        opts->addWidget(w, row++, 1);
    }
    edtfilename = makeEdit(this, "edtfilename", false);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfromppt = makeEdit(this, "edtfromppt", false);
    edttoppt = makeEdit(this, "edttoppt", false);
    edtfrommanno = makeEdit(this, "edtfrommanno", false);
    edttomanno = makeEdit(this, "edttomanno", false);
    edtpfolder = makeEdit(this, "edtpfolder", {.hint = QStringLiteral("Click here if you want to Change the Folder for the PDF File")});
    cmbidno = makeCombo(this, "cmbidno", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("No")});
    cmbidno->setToolTip(QStringLiteral("this is set to yes if you want to export our brelcove header lines"));
    const std::pair<const char*, QWidget*> more[] = {{"From Pay Point", edtfromppt},   {"To Pay Point", edttoppt},
                                                     {"From Employee", edtfrommanno}, {"To Employee", edttomanno},
                                                     {"Sort by ID Number", cmbidno},  {"PDF Folder", edtpfolder}};
    for (const auto& [caption, w] : more) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(w);
        opts->addWidget(label, row, 0);
        opts->addWidget(w, row++, 1);
    }
    opts->addWidget(new QLabel(QStringLiteral("Excel/PDF File Name"), this), row, 0);
    opts->addWidget(edtfilename, row++, 1);
    opts->addWidget(new QLabel(QStringLiteral("Excel Folder"), this), row, 0);
    opts->addWidget(edtfolder, row++, 1);
    fields->addLayout(opts);
    top->addWidget(scrollingPage(page), 1);
    btnfaq = makeButton(this, "btnfaq", QStringLiteral("Frequently Asked Questions"));
    imgf1 = makeButton(this, "imgf1", QStringLiteral("F1"), {.hint = QStringLiteral("Press F1 Once to show and twice to hide")});
    lblhelp = makeLabel(this, "lblhelp", QString());
    lblhelp->setText(QStringList{
        QStringLiteral("This program produces an export for ZIMRA Paye Remittance via TaRMS"), QString(),
        QStringLiteral("You can select the period(s) by clicking the period number next to \u201cexport to period\u201d "),
        QStringLiteral("(non-monthly payrolls should export over a range of periods),"), QString(),
        QStringLiteral("[If necessary] Collate the export of multiple datafiles manually via "),
        QStringLiteral("Excel to save as 1 file,"), QString(),
        QStringLiteral("Log-in to your Zimra employer TaRMS profile and find your PAYE Return under Tax "),
        QStringLiteral("Return Management,"), QString(), QStringLiteral("Fill out the form:"), QString(),
        QStringLiteral("Select your currency (choose between ZWG, USD, or ZWG/USD,)"), QString(),
        QStringLiteral("Enter your PAYE(before Aids levy) and Aids levy amounts acquired "),
        QStringLiteral("from Quorin (as you have always done before),"), QString(),
        QStringLiteral("Attach the merged TaRMS file from exported from Quorin, you can "),
        QStringLiteral("find this in your csv folder in Quorin files,"), QString(),
        QStringLiteral("Attach any other documentation you feel necessary/relevant (PoPs etc.),"), QString(),
        QStringLiteral("Click Submit.")}.join(QLatin1Char('\n')));
    lblhelp->hide();
    auto* help = new QHBoxLayout;
    help->addWidget(btnfaq);
    help->addWidget(imgf1);
    top->addLayout(help);
    top->addWidget(lblhelp);
    ListView1 = makeNamed<QListWidget>(this, "ListView1");
    top->addWidget(ListView1);

    auto* runbox = new QGridLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtytdcount = makeEdit(this, "edtytdcount", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    lblcount = makeLabel(this, "lblcount", QStringLiteral("Employees Read"));
    runbox->addWidget(new QLabel(QStringLiteral("Employee"), this), 0, 0);
    runbox->addWidget(edtnumber, 0, 1, 1, 3);
    runbox->addWidget(lblcount, 1, 0);
    runbox->addWidget(edtcount, 1, 1);
    runbox->addWidget(new QLabel(QStringLiteral("YTD Employees"), this), 1, 2);
    runbox->addWidget(edtytdcount, 1, 3);
    runbox->addWidget(new QLabel(QStringLiteral("Start Time"), this), 2, 0);
    runbox->addWidget(edtstarttime, 2, 1);
    runbox->addWidget(new QLabel(QStringLiteral("Current Time"), this), 2, 2);
    runbox->addWidget(edtcurrenttime, 2, 3);
    gauge = makeNamed<QProgressBar>(this, "gauge");
    // The scale is a percentage, since startStatus feeds the gauge from Progress::percent().
    gauge->setRange(0, 100);
    gauge->hide();
    runbox->addWidget(gauge, 3, 0, 1, 4);
    top->addLayout(runbox);

    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Preview"), {.hint = QStringLiteral("Preview Report (F5)")});
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"), {.hint = QStringLiteral("Create a PDF File of this Report (F10)")});
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel "), {.hint = QStringLiteral("Create an Excel CSV File (F8)")});
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit Program"), {.hint = QStringLiteral("Exit Screen (Esc)")});
    btnread = makeButton(this, "btnread", QStringLiteral("Read &Excel File (F9)"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnread, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);

    connect(btnpreview, &QPushButton::clicked, this, &Tqveytdreport::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqveytdreport::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqveytdreport::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqveytdreport::btnexitClick);
    connect(btnread, &QPushButton::clicked, this, &Tqveytdreport::btnreadClick);
    connect(ListView1, &QListWidget::itemClicked, this, &Tqveytdreport::ListView1Click);
    // QComboBox emits activated for a choice by the user and not for setCurrentText, so the
    // presets made in FormActivate do not start these handlers; FormActivate calls setscope itself
    // once everything is set.
    connect(cmbsem, &QComboBox::activated, this, &Tqveytdreport::cmbsemChange);
    // The pay-point boxes go to rangeChanged and not straight to makefilename, because a change
    // there can also show or hide the employee boxes. editingFinished comes on Enter or when the
    // box loses focus, so half-typed pay points are not looked up.
    for (QLineEdit* e : {edtfromppt, edttoppt})
        connect(e, &QLineEdit::editingFinished, this, &Tqveytdreport::rangeChanged);
    for (QLineEdit* e : {edtfrommanno, edttomanno})
        connect(e, &QLineEdit::editingFinished, this, &Tqveytdreport::makefilename);
    // The folder typed goes into the context, and runpreview takes it from there rather than from
    // the box; the choice therefore outlasts this dialog.
    connect(edtpfolder, &QLineEdit::editingFinished, this, [this] { ctx().pdffolder = edtpfolder->text().trimmed(); });
    connect(cmbidno, &QComboBox::activated, this, &Tqveytdreport::cmbshorttimeChange);
    connect(btnfaq, &QPushButton::clicked, this, &Tqveytdreport::btnfaqClick);
    connect(imgf1, &QPushButton::clicked, this, &Tqveytdreport::imgf1Click);
    // The year box opens the year choice, the period boxes the period-range dialog.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(cmbsem), static_cast<QWidget*>(edtfromperiod),
                       static_cast<QWidget*>(edttoperiod)})
        w->installEventFilter(this);
    edtscryear->setToolTip(QStringLiteral("Click here to choose another tax year"));
    // The helper works on the widgets given here and reports a chosen year through the callback,
    // so that a year picked by click takes the same road through changeYear as one moved in the
    // period dialog.
    yearBoxes_ = YearSemesterBoxes(edtscryear, lblsem, cmbsem, &loading_, [this](int year) { changeYear(year); });
    connect(cmbrange, &QComboBox::activated, this, &Tqveytdreport::cmbrangeChange);
    connect(cmbshorttime, &QComboBox::activated, this, &Tqveytdreport::cmbshorttimeChange);
    for (QComboBox* c : {cmbempno, cmbtemplate, cmbnonfds})
        connect(c, &QComboBox::activated, this, &Tqveytdreport::cmbshorttimeChange);
}

// Qt sends a show event each time the dialog is shown again, so activated_ limits the set-up to
// the first one and keeps later showings from overwriting what the user chose. The flag is set
// before FormActivate runs, so a show event arriving during the set-up cannot start it a second
// time.
void Tqveytdreport::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// During a run the clicks fall through to the normal handling, so neither year nor periods can be
// changed under a worker that is using them. Otherwise yearBoxes_ looks first, then a press on a
// period box opens the range dialog; returning true consumes the press. The argument tells whether
// the "to" box was the one clicked.
bool Tqveytdreport::eventFilter(QObject* watched, QEvent* event)
{
    if (!running_ && yearBoxes_.filter(watched, event))
        return true;
    if (!running_ && (watched == edtfromperiod || watched == edttoperiod) && event->type() == QEvent::MouseButtonPress) {
        edtperiodClick(watched == edttoperiod);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The year the screen shows: the company's tax year, or last year while the new one has no pay
// update yet (reports 2, 15 and 16, and the TaRMS and employee lists when their entry point asks
// for the whole year), so that last year's returns can be built after the roll to the new year.
void Tqveytdreport::setupyear()
{
    Context& c = ctx();
    const int r = c.reportno;
    // For reports 10 to 14 every periodrange other than "N" counts as asking for the whole year,
    // an empty one included. Report 10 opened with "N" thus stores "N" in lastyearok, while report
    // 2 stores "Y" whatever periodrange holds.
    const bool lastYear = r == 2 || r == 15 || r == 16 || (r >= 10 && r <= 14 && c.periodrange != QLatin1String("N"));
    c.lastyearok = lastYear ? QStringLiteral("Y") : QStringLiteral("N");
    // The callback passes no arguments, so lastyearok has to be in the context before this call.
    // The updates box is written after it, from the count the context then holds.
    yearBoxes_.setUpYear([] { a137thisyrlastyr(); });
    edtupdates->setText(QString::number(c.yearupdates));
}

void Tqveytdreport::edtscryearClick() { yearBoxes_.yearClick(); }

// Another tax year chosen: its updates, calendar and currency usage, then its range and file name.
void Tqveytdreport::changeYear(int year)
{
    Context& c = ctx();
    // The year is stored first because the three refresh calls below take no argument and have the
    // context alone to go by. setscope comes last, as it derives the range from the refreshed
    // yearupdates.
    c.viewyear = year;
    a236updatesscryear();
    a139checkdate();
    a312storenstusage();
    edtscryear->setText(QString::number(c.viewyear));
    edtupdates->setText(QString::number(c.yearupdates));
    // Works the range out anew, so periods picked for the former year are not carried into a year
    // with another number of updates.
    setscope();
}

// The dialog is reached through a function slot that may be empty, in which case a message is all
// that happens. Values travel both ways in the context: kindletter says which end was clicked ("T"
// or "F"), and fromperiod and toperiod carry the present range in and the chosen one out. When the
// dialog returns false, fromperiod_ and toperiod_ stay as they were.
void Tqveytdreport::edtperiodClick(bool last)
{
    Context& c = ctx();
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // Remembered because the dialog can move viewyear in the context; comparing afterwards is how
    // such a move is noticed.
    const int year = c.viewyear;
    c.kindletter = last ? QStringLiteral("T") : QStringLiteral("F");
    c.fromperiod = fromperiod_;
    c.toperiod = toperiod_;
    if (!rangeDialogs().showperiodrange())
        return;
    if (c.viewyear != year) {
        // the dialog's year box moved the year: that year's range
        changeYear(c.viewyear);
        return;
    }
    // Keeps the choice within the updated periods. With 5 updates, a choice of 3 to 9 becomes 3 to
    // 5. With none, top is 0 and a choice of 1 to 4 becomes 1 to 1, so the first period can still
    // be picked. The upper bound for toperiod_ is raised to fromperiod_ because std::clamp
    // requires its low bound not to exceed its high one.
    const int top = std::max(c.yearupdates, 0);
    fromperiod_ = std::clamp(c.fromperiod, 0, std::max(top, 1));
    toperiod_ = std::clamp(c.toperiod, fromperiod_, std::max(top, fromperiod_));
    // Without a range one period is meant, and the first of the two is the one kept, whichever box
    // was clicked.
    if (cmbrange->currentText() != QLatin1String("Yes"))
        toperiod_ = fromperiod_;
    edtfromperiod->setText(QString::number(fromperiod_));
    edttoperiod->setText(QString::number(toperiod_));
    makefilename();
}

// A run's status boxes: the start time, then the employee read, the count and the current time as
// the run steps, the gauge while it runs; the buttons wait meanwhile.
void Tqveytdreport::startStatus()
{
    running_ = true;
    Progress& p = progress();
    // Callers must set printmode before startStatus, since "E" is what turns the caption from
    // employees read to employees created.
    lblcount->setText(ctx().printmode == QLatin1String("E") ? QStringLiteral("Employees Created") : QStringLiteral("Employees Read"));
    edtnumber->clear();
    edtcount->setText(QStringLiteral("0"));
    edtstarttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    edtcurrenttime->setText(edtstarttime->text());
    gauge->setValue(0);
    gauge->show();
    // The total is taken back from the box that FormActivate filled with the employee count; text
    // that is not a number converts to 0.
    p.start(edtytdcount->text().toLongLong());
    // The connection is kept so that endStatus can cut it. Left in place, it would be joined by
    // another at the next run, and each step would then update the boxes twice. An empty caption
    // is skipped, which leaves the last employee on show.
    statusConn_ = connect(&p, &Progress::changed, this, [this, &p] {
        gauge->setValue(p.percent());
        edtcurrenttime->setText(p.currentTimeText());
        if (!p.caption().isEmpty())
            edtnumber->setText(p.caption());
        edtcount->setText(QString::number(p.count()));
    });
}

// Each startStatus needs this call, on failure as well, or running_ stays set and the buttons
// refuse every later run; that is why the runs call it before they look at the result. The final
// count is read before finish(), so it does not depend on what that does to the counter.
void Tqveytdreport::endStatus()
{
    Progress& p = progress();
    edtcount->setText(QString::number(p.count()));
    edtcurrenttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    p.finish();
    disconnect(statusConn_);
    gauge->hide();
    running_ = false;
}

// The pay-point boxes hold a pay point as shown ("1"); the run meets it in its stored form ("  1").
QString Tqveytdreport::pptKey(const QLineEdit* box) const { return boxKey(box->text(), KeyKind::PayPoint); }

// Both sides are in stored form, so a typed "1" equals a stored "  1". A true result keeps the pay
// points out of the file name and leaves the pay-point limits of a run unset.
bool Tqveytdreport::wholePptRange() const
{
    return pptKey(edtfromppt) == firstPpt_ && pptKey(edttoppt) == lastPpt_;
}

// Two blank boxes are equal but name no pay point, so they do not count as one. The employee boxes
// and the employee limits of the lists and the totals depend on this answer.
bool Tqveytdreport::onePayPoint() const
{
    const QString from = pptKey(edtfromppt);
    return !from.trimmed().isEmpty() && from == pptKey(edttoppt);
}

void Tqveytdreport::rangeChanged()
{
    const bool one = onePayPoint();
    // Read before the visibility changes below, to tell a newly shown pair from one already there.
    // isVisibleTo is used because isVisible is false for every child while the dialog itself is
    // not on screen, as in monthEndTarms.
    const bool wasShown = edtfrommanno->isVisibleTo(this);
    for (QLineEdit* e : {edtfrommanno, edttomanno})
        e->setVisible(one && ctx().reportno != 16);
    // Employees are looked up when the boxes go from hidden to shown, so numbers typed later
    // survive further edits of the same pay point. Going from 1-1 to 2-2 still refreshes them:
    // after the first edit the range is 2-1 and the boxes hide, and after the second they return
    // and the query runs.
    if (one && !wasShown) {
        // The pay point's first and last employee, shown as typed.
        try {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select min(m1number), max(m1number) from qvmaster where m1comp = ? "
                                                            "and m1ppt = ? and m1number <> '99999'"),
                                             {ctx().c2comp, pptKey(edtfromppt)});
            // min and max over no rows still return one row, holding nulls, so the null test is
            // what recognises a pay point without employees; the boxes then keep their text.
            if (q.next() && !q.value(0).isNull()) {
                edtfrommanno->setText(q.value(0).toString().trimmed());
                edttomanno->setText(q.value(1).toString().trimmed());
            }
        } catch (const DbError& e) {
            dialogs().error(e.message());
        }
    }
    makefilename();
}

void Tqveytdreport::btnfaqClick()
{
    // The page comes from the settings, with a built-in one when none is set. n75rdweb takes no
    // argument, so the address reaches it through the context.
    ctx().weblink = setting(QStringLiteral("returns/tarmsfaqpage"), QStringLiteral("https://www.quorin.co.zw/help/tarms-paye-return"))
                        .toString()
                        .trimmed();
    n75rdweb();
}

void Tqveytdreport::imgf1Click()
{
    // The report is tested here and not just by hiding the button, because the F1 key calls this
    // function directly for every report.
    if (ctx().reportno == 10)
        lblhelp->setVisible(!lblhelp->isVisibleTo(this));
}

// The outputs each report has: report 2 preview, PDF and the spreadsheet; 10, 11 and 14 the
// spreadsheet; the imports none (their file is read by "Read Excel File").
void Tqveytdreport::showOutputs()
{
    const int r = ctx().reportno;
    btnpreview->setVisible(r == 2);
    btnpdf->setVisible(r == 2);
    btnexcel->setVisible(r == 2 || r == 10 || r == 11 || r == 14);
}

// The function keys press the buttons instead of calling the handlers, and do so just while the
// button is visible; the rules in showOutputs and FormActivate thereby govern the keys too. The
// key of a hidden button is still consumed and does nothing.
void Tqveytdreport::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        if (btnpreview->isVisible())
            btnpreview->click();
        return;
    case Qt::Key_F10:
        if (btnpdf->isVisible())
            btnpdf->click();
        return;
    case Qt::Key_F8:
        if (btnexcel->isVisible())
            btnexcel->click();
        return;
    case Qt::Key_F9:
        if (btnread->isVisible())
            btnread->click();
        return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_F1: imgf1Click(); return;
    // QDialog would answer Enter by pressing its default button; caught here, it moves to the next
    // field, so finishing an entry does not start a report.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Prepares the screen for the current report, and the order matters. The context is started and
// viewyear set to the tax year before setupyear may choose another; the combo presets and the
// company's pay points come before rangeChanged and setscope, which read them to work out the
// periods and the file name. Database errors are shown and the set-up goes on, so the screen opens
// even when a default could not be read.
void Tqveytdreport::FormActivate()
{
    Context& c = ctx();
    a003startup();
    c.callmode = QStringLiteral("P");
    c.viewyear = c.c2taxyear;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtperiod->setText(QString::number(c.c2period));
    edtrepno->setText(QString::number(c.reportno));
    edtrepname->setText(nameOf(c.reportno).name);
    if (c.reportno == 2)
        setWindowTitle(QStringLiteral("Complete YTD Totals Report"));
    const bool tarms = c.reportno == 10;
    if (tarms) {
        setWindowTitle(QStringLiteral("ZIMRA TaRMS Export"));
        // A periodrange of "Y" presets both the range box and the check-version box to Yes, and
        // anything else presets both to No. This precedes setscope because tarmsrange reads the
        // range box.
        const bool whole = c.periodrange == QLatin1String("Y");
        cmbrange->setCurrentText(whole ? QStringLiteral("Yes") : QStringLiteral("No"));
        cmbempno->setCurrentText(whole ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    // Hides the three boxes for every report but 10. The blocks for reports 11, 13 and 14 come
    // after it because they show cmbempno again.
    for (QComboBox* box : {cmbempno, cmbtemplate, cmbnonfds})
        box->setVisible(tarms);
    if (c.reportno == 11 || c.reportno == 14) {
        setWindowTitle(c.reportno == 11 ? QStringLiteral("TaRMS Employee Details Export") : QStringLiteral("Tin Number Template"));
        cmbempno->setVisible(true);
    }
    if (c.reportno == 12)
        setWindowTitle(QStringLiteral("Read Zimra Tin Numbers"));
    // The four reports that read a file: they get the file list and the read button, and the list
    // is filled at the end of the set-up.
    const bool payeImport = c.reportno == 12 || c.reportno == 13 || c.reportno == 15 || c.reportno == 16;
    if (c.reportno == 16)
        setWindowTitle(QStringLiteral("Import Zimras Calculated PAYE"));
    if (c.reportno == 13) {
        setWindowTitle(QStringLiteral("Import Tin Numbers"));
        cmbempno->setCurrentText(QStringLiteral("Yes"));
        cmbempno->setVisible(true);
    }
    if (c.reportno == 15) {
        setWindowTitle(QStringLiteral("Importing Zimra PAYE Amounts"));
        // The company's flag presets the choice: "A" gives US$, "N" gives ZWG, and anything else,
        // an empty flag included, gives Both. The box is visible for this report, so the user can
        // still choose otherwise.
        cmbadjustamts->setCurrentText(c.p7flag122 == QLatin1String("A")   ? QStringLiteral("US$")
                                      : c.p7flag122 == QLatin1String("N") ? QStringLiteral("ZWG")
                                                                          : QStringLiteral("Both"));
    }
    for (QWidget* w : {static_cast<QWidget*>(ListView1), static_cast<QWidget*>(btnread)})
        w->setVisible(payeImport);
    cmbadjustamts->setVisible(c.reportno == 15);
    cmbremove->setVisible(c.reportno == 15);
    showOutputs();
    setupyear();
    edtscryear->setVisible(c.reportno != 11 && c.reportno != 12);
    b58companyfolder();
    // The whole list of the company's own pay points is the default range (the total row "999"
    // is no one's).
    try {
        const PayPointRange own = companyPayPointRange(dm().ibquorin, c.c2comp);
        // Kept in stored form because wholePptRange compares them with the keys of the boxes,
        // while the boxes get the trimmed form. A company without pay points leaves both members
        // as they were.
        if (!own.first.isEmpty()) {
            firstPpt_ = boxKey(own.first, KeyKind::PayPoint);
            lastPpt_ = boxKey(own.last, KeyKind::PayPoint);
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    edtfromppt->setText(firstPpt_.trimmed());
    edttoppt->setText(lastPpt_.trimmed());
    // The employees a run walks, the gauge's whole.
    try {
        edtytdcount->setText(QString::number(
            dm().ibquorin.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number <> '99999'"), {c.c2comp})
                .toLongLong()));
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    for (QLineEdit* e : {edtfromppt, edttoppt})
        e->setVisible(c.reportno != 16);
    edtpfolder->setText(c.pdffolder);
    edtpfolder->setVisible(c.reportno == 2);
    cmbidno->setVisible(c.reportno == 11 && cmbempno->currentText() == QLatin1String("Yes"));
    btnfaq->setVisible(c.reportno == 10);
    imgf1->setVisible(c.reportno == 10);
    lblhelp->hide();
    // Sets the employee boxes for the default range. The name it builds still lacks the settled
    // periods; setscope works these out and builds the name again, so it has to come second.
    rangeChanged();
    setscope();
    if (payeImport)
        FillListViewWithFiles();
}

// The CSV files of the company's folder, newest first; a click chooses the file to read.
void Tqveytdreport::FillListViewWithFiles()
{
    ListView1->clear();
    // The kinds of file offered follow the report: 12 takes workbooks and CSV files, 16 workbooks
    // alone, and the others CSV files alone.
    const QFileInfoList files =
        QDir(ctx().csvfolder).entryInfoList(ctx().reportno == 12   ? QStringList{QStringLiteral("*.xlsx"), QStringLiteral("*.csv")}
                                            : ctx().reportno == 16 ? QStringList{QStringLiteral("*.xlsx")}
                                                                   : QStringList{QStringLiteral("*.csv")},
                                            QDir::Files, QDir::Time);
    for (const QFileInfo& f : files) {
        // Made with the list as parent, the item adds itself to the list and is deleted by the
        // next clear(). The full path goes into its user data, because the text shown has the
        // file's date added and could not serve as a path.
        auto* item = new QListWidgetItem(f.fileName() + QStringLiteral("  ")
                                             + f.lastModified().toString(QStringLiteral("dd/MM/yyyy hh:mm")),
                                         ListView1);
        item->setData(Qt::UserRole, f.absoluteFilePath());
    }
}

void Tqveytdreport::ListView1Click()
{
    QListWidgetItem* item = ListView1->currentItem();
    if (!item)
        return;
    // The import reads importpath_ and not the box, so editing the name on screen afterwards does
    // not change which file is read.
    importpath_ = item->data(Qt::UserRole).toString();
    if (ctx().reportno != 12)  // report 12 writes its own file under the name shown
        edtfilename->setText(importpath_);
}

void Tqveytdreport::btnreadClick()
{
    const int reportno = ctx().reportno;
    if (running_ || (reportno != 12 && reportno != 13 && reportno != 15 && reportno != 16))
        return;
    // The list was read when the screen opened, so a file moved or deleted since is caught here,
    // before the user is asked to confirm.
    if (importpath_.isEmpty() || !QFileInfo::exists(importpath_)) {
        dialogs().message(QStringLiteral("Please choose the file to import"));
        return;
    }
    const QString kind = reportno == 12   ? QStringLiteral("Zimra Tin Numbers")
                         : reportno == 13 ? QStringLiteral("Tin Number spreadsheet")
                         : reportno == 15 ? QStringLiteral("Zimra PAYE Amounts")
                                          : QStringLiteral("Import Zimra PAYE Amounts from Employee Earnings File");
    if (!dialogs().confirm(QStringLiteral("You are about to Import ") + kind + QStringLiteral(" from ") + importpath_))
        return;
    // Report 12 runs through runlists like the exports, with gauge and status boxes, and
    // startStatus sets running_ for it. It therefore leaves before the flag is set by hand below.
    if (reportno == 12) {
        if (runlists())
            accept();
        return;
    }
    // The three importers are given no progress object, so the flag alone is set and the gauge
    // stays hidden. It is cleared as soon as they return, ahead of the messages.
    running_ = true;
    zimra::PayeImportResult r;
    if (reportno == 15) {
        zimra::PayeImportOptions o;
        o.comp = ctx().c2comp;
        o.path = importpath_;
        o.choice = cmbadjustamts->currentText();
        // Everything but an explicit "No" removes the existing amounts, and the box starts at
        // "Yes".
        o.removeExisting = cmbremove->currentText() != QLatin1String("No");
        r = zimra::importZimraPaye(dm().ibquorin, o);
    } else if (reportno == 13) {
        r = zimra::importTins(dm().ibquorin, {ctx().c2comp, importpath_, cmbempno->currentText() == QLatin1String("Yes")});
    } else {
        r = zimra::importZimraTax(dm().ibquorin, {ctx().c2comp, importpath_});
    }
    running_ = false;
    // Refused entries are tested before ok, so the user sees which ones stopped the import instead
    // of the general failure text. Both exits leave the screen open for another file.
    if (!r.refused.isEmpty()) {
        dialogs().error(QStringLiteral("Nothing was imported:\n") + r.refused.join(QLatin1Char('\n')));
        return;
    }
    if (!r.ok) {
        dialogs().error(r.failure);
        return;
    }
    QString done = reportno == 15   ? QString::number(r.written) + QStringLiteral(" Zimra PAYE Amounts imported")
                   : reportno == 13 ? QString::number(r.written) + QStringLiteral(" Tin Numbers imported")
                                    : QStringLiteral("ZIMRA CSV import complete.");
    // A successful import may still name entries that matched nothing on file; they are added to
    // the closing message and do not turn it into a failure.
    if (!r.unknown.isEmpty())
        done += QStringLiteral("\n\nNot on file:\n") + r.unknown.join(QLatin1Char('\n'));
    dialogs().message(done);
    accept();
}

// The TaRMS return's periods: the year so far when its entry point asks for the whole year; the
// period just generated of a monthly company; else the last updated period, with the one before
// for fortnightly pay and the three before for weekly pay.
void Tqveytdreport::tarmsrange()
{
    Context& c = ctx();
    const int updates = c.yearupdates;
    if (c.periodrange == QLatin1String("Y")) {
        fromperiod_ = 1;
        toperiod_ = updates;
    } else if (c.viewyear == c.c2taxyear && c.p7flag87 == QLatin1String("Y") && c.c2paid == QLatin1String("M")) {
        fromperiod_ = toperiod_ = c.c2period;
    } else {
        toperiod_ = updates;
        // With 26 updates this gives 26 to 26 for monthly pay, 25 to 26 for fortnightly and 23 to
        // 26 for weekly, where weekly is every c2paid other than "M" and "F".
        fromperiod_ = c.c2paid == QLatin1String("M") ? updates : c.c2paid == QLatin1String("F") ? updates - 1 : updates - 3;
    }
    // Early in a year the subtraction can fall below the first period: weekly pay with 2 updates
    // yields -1 to 2, which becomes 1 to 2. With no update at all the second line lifts the end as
    // well, giving 1 to 1.
    fromperiod_ = std::max(fromperiod_, 1);
    toperiod_ = std::max(toperiod_, fromperiod_);
    if (cmbrange->currentText() == QLatin1String("No"))
        toperiod_ = fromperiod_;
}

// Derives the period range from the year, the range box and the semester, shows it and rebuilds
// the file name. Report 10 has rules of its own in tarmsrange and leaves early, so the semester
// has no effect on it. A range picked in the period dialog is replaced whenever this runs.
void Tqveytdreport::setscope()
{
    Context& c = ctx();
    if (c.viewyear == 0)
        c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    if (c.reportno == 10) {
        tarmsrange();
        edtfromperiod->setText(QString::number(fromperiod_));
        edttoperiod->setText(QString::number(toperiod_));
        edttoperiod->setVisible(cmbrange->currentText() == QLatin1String("Yes"));
        makefilename();
        return;
    }
    const int updates = c.yearupdates;
    const QString sem = cmbsem->currentText();
    // Without a range the last updated period stands alone: 7 updates give 7 to 7, and none give 0
    // to 0.
    if (cmbrange->currentText() == QLatin1String("No")) {
        fromperiod_ = toperiod_ = std::max(updates, 0);
    } else if (sem == QLatin1String("1") || sem == QLatin1String("2")) {
        // the semester's periods from the pay calendar
        fromperiod_ = toperiod_ = 0;
        try {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select min(c3period), max(c3period) from qvcodates where "
                                                            "c3comp = ? and c3year = ? and c3sem = ?"),
                                             {c.c2comp, c.viewyear, sem});
            // The aggregate returns a row even when the calendar has none for this semester, so
            // null is the test and the range then stays 0 to 0. The end is cut at the updates
            // made: a semester of periods 7 to 12 with 9 updates gives 7 to 9.
            if (q.next() && !q.value(0).isNull()) {
                fromperiod_ = q.value(0).toInt();
                toperiod_ = std::min(q.value(1).toInt(), updates);
            }
        } catch (const DbError& e) {
            dialogs().error(e.message());
        }
    } else {
        fromperiod_ = updates > 0 ? 1 : 0;
        toperiod_ = updates;
    }
    edtfromperiod->setText(QString::number(fromperiod_));
    edttoperiod->setText(QString::number(toperiod_));
    edttoperiod->setVisible(cmbrange->currentText() == QLatin1String("Yes"));
    makefilename();
}

// Builds the proposed name from the report, pay points, periods and options, and is called after
// each change that can affect it. It overwrites the box, so a name typed by hand lasts until the
// next such change. The name carries no extension; the runs add theirs.
void Tqveytdreport::makefilename()
{
    Context& c = ctx();
    if (c.reportno == 10) {
        const QString name = zimra::tarmsFileName(c.c2comp, pptKey(edtfromppt), pptKey(edttoppt), wholePptRange(), c.viewyear,
                                                  fromperiod_, toperiod_,
                                                  c.mixedcurrency, cmbtemplate->currentText() == QLatin1String("Yes"),
                                                  cmbnonfds->currentText() != QLatin1String("Non-FDS"),
                                                  cmbempno->currentText() == QLatin1String("Yes"),
                                                  c.ytdexportflag == QLatin1String("Y"));
        // runtarms appends ".csv" to the text of this box, so the four characters of the extension
        // are taken off here to avoid having it twice.
        edtfilename->setText(name.chopped(4));
        edtfolder->setText(c.csvfolder);
        return;
    }
    QString name = c.c2comp.trimmed() + QLatin1Char(' ') + nameOf(c.reportno).shortName;
    if (c.reportno != 16 && !wholePptRange()) {
        // The stored keys lose their padding for the name: "  1" for both ends gives " Ppt 1", and
        // "  1" with " 12" gives " Ppts 1 to 12".
        QString from = pptKey(edtfromppt), to = pptKey(edttoppt);
        from.remove(QLatin1Char(' '));
        to.remove(QLatin1Char(' '));
        name += from == to ? QStringLiteral(" Ppt ") + from : QStringLiteral(" Ppts ") + from + QStringLiteral(" to ") + to;
    }
    if (c.reportno == 11 || c.reportno == 12 || c.reportno == 14) {
        // the current pay date as ddmmyy
        const QStringList d = c.c2paydate.trimmed().split(QLatin1Char('/'));
        // A pay date of 25/03/2024 becomes 250324. A date that does not split into three parts
        // adds nothing, rather than being read past its end.
        name += QStringLiteral(" -  ") + (d.size() == 3 ? d[0] + d[1] + d[2].right(2) : QString());
        if (c.reportno == 11 && cmbempno->currentText() == QLatin1String("Yes"))
            name += QStringLiteral(" EmpNo");
    } else {
        // Year 2024 with periods 1 to 7 adds " 2024 Per 1-7"; a single period 7 adds " 2024 Per
        // 7".
        name += QLatin1Char(' ') + QString::number(c.viewyear) + QStringLiteral(" Per ") + QString::number(fromperiod_);
        if (toperiod_ != fromperiod_)
            name += QLatin1Char('-') + QString::number(toperiod_);
    }
    const QString sem = cmbsem->currentText();
    if (c.reportno == 2 && cmbrange->currentText() == QLatin1String("Yes")
        && (sem == QLatin1String("1") || sem == QLatin1String("2")))
        name += QStringLiteral(" Semester ") + sem;
    if (c.reportno == 2 && cmbshorttime->currentText() == QLatin1String("Yes"))
        name += QStringLiteral(" STime");
    // one file name: nothing in it is taken for a folder
    for (const QChar ch : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.remove(ch);
    edtfilename->setText(name);
    edtfolder->setText(c.csvfolder);
}

// Text other than the three choices falls back to "1". The correction does not call this handler
// again, as setCurrentText does not emit activated; setscope therefore runs once.
void Tqveytdreport::cmbsemChange()
{
    const QString s = cmbsem->currentText();
    if (s != QLatin1String("1") && s != QLatin1String("2") && s != QLatin1String("All"))
        cmbsem->setCurrentText(QStringLiteral("1"));
    setscope();
}

void Tqveytdreport::cmbrangeChange()
{
    if (cmbrange->currentText() != QLatin1String("Yes"))
        cmbrange->setCurrentText(QStringLiteral("No"));
    setscope();
}

// Serves all the option boxes that change the name without touching the periods. The rule for
// cmbidno is the one in FormActivate and must be kept equal to it: the box appears when report 11
// is switched to its check version.
void Tqveytdreport::cmbshorttimeChange()
{
    cmbidno->setVisible(ctx().reportno == 11 && cmbempno->currentText() == QLatin1String("Yes"));
    makefilename();
}

void Tqveytdreport::btnpreviewClick()
{
    if (running_)
        return;
    if (ctx().reportno != 2) {
        dialogs().message(notInThisVersionText(ctx().reportno));
        return;
    }
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this Report?")))
        runpreview(false);
}

void Tqveytdreport::btnpdfClick()
{
    if (running_)
        return;
    if (ctx().reportno != 2) {
        dialogs().message(notInThisVersionText(ctx().reportno));
        return;
    }
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        runpreview(true);
}

// Report 2 printed: the totals run (with the final-FDS-ready mark and the tax year in its
// transaction), then the YTD Totals layout previewed or written as a PDF file.
bool Tqveytdreport::runpreview(bool pdf)
{
    Context& c = ctx();
    zimra::YtdTotalsOptions o = ytdoptions();
    o.spreadsheet = false;
    // The ready mark: "A" for a US$-only view or the whole year so far, else the semester chosen
    // ("N" when none is).
    const QString sem = cmbsem->currentText();
    // With 9 updates and semester All, periods 1 to 9 count as the whole year and give "A", while
    // 2 to 9 do not and give "N" unless periodmode is "A". With semester 1 chosen the mark is "1".
    const bool wholeYear = sem == QLatin1String("All") && fromperiod_ <= 1 && toperiod_ >= c.yearupdates;
    o.readyMark = (c.periodmode == QLatin1String("A") || wholeYear) ? QStringLiteral("A")
                  : o.semester == 0                                ? QStringLiteral("N")
                                                                   : QString::number(o.semester);
    // Set before startStatus, which reads it for the caption; neither letter is "E", so the count
    // is labelled as employees read.
    c.printmode = pdf ? QStringLiteral("F") : QStringLiteral("P");
    startStatus();
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o, &progress());
    endStatus();
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    // Changed after the run has succeeded, so that a failed run leaves the former mark in the
    // context.
    c.q1flag52 = o.readyMark;
    rep::YtdTotalsLayoutOptions l;
    l.comp = c.c2comp;
    l.companyName = c.c2name;
    l.viewYear = c.viewyear;
    l.periodMode = r.viewMode;
    l.rangeCaption = QStringLiteral("Periods ") + QString::number(fromperiod_) + QStringLiteral(" to ")
                     + QString::number(toperiod_);
    l.semesterCaption = rep::ytdSemesterCaption(c.viewyear, o.semesterFilter, o.semester);
    l.version = c.versioncaption;
    l.runDate = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    l.updates = QString::number(c.yearupdates);
    l.newPagePerPayPoint = cmbnewpage->currentText() == QLatin1String("Yes");
    rep::Document doc;
    try {
        // The layout is given the database and the captions, not figures from the run, so it
        // relies on runYtdTotals having finished first; a failed run returned before reaching this
        // point.
        doc = rep::buildYtdTotalsDocument(dm().ibquorin, l);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    // A preview ends here with the viewer's own result: no file is written, and lastfile_ keeps
    // its former value.
    if (!pdf)
        return rep::previewDocument(doc, 100);
    QDir().mkpath(c.pdffolder);
    const QString path = QDir(c.pdffolder).filePath(edtfilename->text() + QStringLiteral(".pdf"));
    QString error;
    if (!rep::writePdf(doc, path, &error)) {
        dialogs().error(error);
        return false;
    }
    lastfile_ = path;
    reportFileWritten(path, false);
    return true;
}

void Tqveytdreport::btnexcelClick()
{
    if (running_)
        return;
    const int reportno = ctx().reportno;
    const bool tarms = reportno == 10;
    const bool lists = reportno == 11 || reportno == 14;
    if (reportno != 2 && !tarms && !lists) {
        dialogs().message(notInThisVersionText(ctx().reportno));
        return;
    }
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Create this Excel File?")))
        return;
    QStringList duplicates;
    try {
        // Looked up before any of the exports, by company alone, so a duplicate outside the chosen
        // pay points also stops the run. The user gets the list and the screen closes; a failed
        // lookup leaves it open.
        duplicates = zimra::duplicateTinLines(dm().ibquorin, ctx().c2comp);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return;
    }
    if (!duplicates.isEmpty()) {
        dialogs().message(zimra::duplicateTinMessage(duplicates));
        reject();
        return;
    }
    // The screen closes on success alone, so after a failure the options are still there to be
    // changed and tried again.
    if (lists ? runlists() : tarms ? runtarms() : runexcel())
        accept();
}

// Runs the TaRMS export without the dialog being shown or a confirmation asked. The context fields
// set first are what FormActivate reads to choose report and range, so they must precede it, and
// they keep these values after the run. As no show event arrives, the set-up is called by hand,
// under the same activated_ flag so that a later showing would not repeat it.
bool Tqveytdreport::monthEndTarms()
{
    Context& c = ctx();
    // As the menu item "TaRMS Earnings Export" opens the screen.
    c.ytdexportflag = QStringLiteral("N");
    c.bysemester = QStringLiteral("N");
    c.periodrange = QStringLiteral("N");
    c.reportno = 10;
    c.callmode = QStringLiteral("P");
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
    QStringList duplicates;
    try {
        duplicates = zimra::duplicateTinLines(dm().ibquorin, c.c2comp);
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    if (!duplicates.isEmpty()) {
        dialogs().message(zimra::duplicateTinMessage(duplicates));
        return false;
    }
    return runtarms();
}

// The form lives on the stack and is never shown; it is gone when the call returns, and the result
// tells whether the export was completed.
bool d95tarms()
{
    Tqveytdreport form;
    return form.monthEndTarms();
}

// Reports 11, 14 and 12: the employee lists for ZIMRA over the current employees.
bool Tqveytdreport::runlists()
{
    Context& c = ctx();
    const int reportno = c.reportno;
    // The three list runs share one options struct. listPath comes from the file list, which is
    // shown for the import reports and so matters for report 12.
    zimra::DetailsOptions o;
    o.comp = c.c2comp;
    o.checkVersion = cmbempno->currentText() == QLatin1String("Yes");
    o.periodEndDay = c.c3endday.trimmed();
    QDir().mkpath(c.csvfolder);
    o.csvPath = QDir(c.csvfolder).filePath(edtfilename->text() + QStringLiteral(".csv"));
    o.templatePath = QDir(progFolder()).filePath(QStringLiteral("employeetemplate.xlsx"));
    o.listPath = importpath_;
    // Pay-point limits are passed for a narrowed range; for the whole range they stay at their
    // defaults. runtarms and ytdoptions follow the same rule.
    if (!wholePptRange()) {
        o.fromPpt = pptKey(edtfromppt);
        o.toPpt = pptKey(edttoppt);
    }
    // The employee boxes are offered for a single pay point alone, so their text is used in that
    // case and otherwise ignored, even when numbers from an earlier choice are still in them.
    if (onePayPoint()) {
        o.fromEmployee = boxKey(edtfrommanno->text(), KeyKind::Employee);
        o.toEmployee = boxKey(edttomanno->text(), KeyKind::Employee);
    }
    c.printmode = QStringLiteral("E");
    startStatus();
    const zimra::DetailsResult r = reportno == 11   ? zimra::runEmployeeDetails(dm().ibquorin, o, &progress())
                                   : reportno == 14 ? zimra::runTinTemplate(dm().ibquorin, o, &progress())
                                                    : zimra::runAltTinRead(dm().ibquorin, o, &progress());
    endStatus();
    if (!r.refused.isEmpty()) {
        dialogs().error(QStringLiteral("The list was not read:\n") + r.refused.join(QLatin1Char('\n')));
        return false;
    }
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    lastfile_ = r.file;
    if (reportno == 11)
        reportDoneAndWritten(QStringLiteral("Zimra Export Upload Complete!"), r.file);
    else
        reportFileWritten(r.file);
    return true;
}

bool Tqveytdreport::runtarms()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    startStatus();
    zimra::TarmsOptions o;
    o.comp = c.c2comp;
    o.year = c.viewyear;
    o.fromPeriod = fromperiod_;
    o.toPeriod = toperiod_;
    // A past year has no period being paid: every period comes from its history.
    const bool thisYear = c.viewyear == c.c2taxyear;
    // -1 matches no period. With a tax year of 2025 and 2024 on screen, currentPeriod is -1 and
    // payGenerated is false even when the flag is "Y", because that flag concerns the current
    // year's pay.
    o.currentPeriod = thisYear ? c.c2period : -1;
    o.paysMonthly = c.c2paid == QLatin1String("M");
    o.payGenerated = thisYear && c.p7flag87 == QLatin1String("Y");
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.viewMode = c.periodmode;
    o.withIds = cmbtemplate->currentText() == QLatin1String("Yes");
    o.checkVersion = cmbempno->currentText() == QLatin1String("Yes");
    o.fds = cmbnonfds->currentText() != QLatin1String("Non-FDS");
    if (!wholePptRange()) {
        o.fromPpt = pptKey(edtfromppt);
        o.toPpt = pptKey(edttoppt);
    }
    QDir().mkpath(c.csvfolder);
    o.csvPath = QDir(c.csvfolder).filePath(edtfilename->text() + QStringLiteral(".csv"));
    // The template has to agree with withIds, so both follow from the same box.
    o.templatePath = QDir(progFolder()).filePath(o.withIds ? QStringLiteral("paye_template_3.xlsx")
                                                           : QStringLiteral("paye_template_2.xlsx"));
    // The Original TaRMS Export stores its records in the pay-master rows and lists them.
    const bool original = c.ytdexportflag == QLatin1String("Y");
    const zimra::TarmsResult r = original ? zimra::runOriginalTarms(dm().ibquorin, o, &progress())
                                          : zimra::runTarms(dm().ibquorin, o, &progress());
    endStatus();
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    // The file reported to the user is the workbook named by the result, not the CSV path passed
    // in.
    lastfile_ = r.workbook;
    QString done = original ? QStringLiteral("Zimra Export Upload Complete!") : QStringLiteral("Tarms Export Complete!");
    // A return without employees counts as a success, so the message says why it is empty. For
    // FDS, year 2025 and period 3 it reads that nobody employed before 01/02/2025 (FDS) was paid
    // in period 3; for Non-FDS the wording turns to employed from that date.
    if (r.lines == 0) {
        const QString feb = QStringLiteral("01/02/") + QString::number(o.year);
        done += QStringLiteral("\nThe return holds no employee: nobody ") +
                (o.fds ? QStringLiteral("employed before ") + feb : QStringLiteral("employed from ") + feb) +
                QStringLiteral(" (") + (o.fds ? QStringLiteral("FDS") : QStringLiteral("Non-FDS")) +
                QStringLiteral(") of the chosen pay points was paid in ") +
                (o.fromPeriod == o.toPeriod ? QStringLiteral("period ") + QString::number(o.fromPeriod)
                                            : QStringLiteral("periods ") + QString::number(o.fromPeriod) + QStringLiteral(" to ") +
                                                  QString::number(o.toPeriod));
    }
    if (!r.notice.isEmpty())
        done += QLatin1Char('\n') + r.notice;
    reportDoneAndWritten(done, r.workbook);
    return true;
}

// Collects what the preview and the spreadsheet of report 2 have in common. The callers add the
// rest: both set the spreadsheet flag, runpreview the ready mark and runexcel the CSV path.
zimra::YtdTotalsOptions Tqveytdreport::ytdoptions() const
{
    Context& c = ctx();
    zimra::YtdTotalsOptions o;
    o.comp = c.c2comp;
    o.year = c.viewyear;
    o.fromPeriod = fromperiod_;
    o.toPeriod = toperiod_;
    const QString sem = cmbsem->currentText();
    // 0 stands for no semester, which is what "All" gives; runpreview tests for it when it chooses
    // the ready mark.
    o.semester = (sem == QLatin1String("1") || sem == QLatin1String("2")) ? sem.toInt() : 0;
    // Four conditions must hold together: a semester chosen, no period range, a company flag other
    // than "A" and a year up to 2024. Semester 2 of 2024 with the range at No and flag "N"
    // filters; the same choice for 2025 does not.
    o.semesterFilter = o.semester != 0 && cmbrange->currentText() != QLatin1String("Yes")
                       && c.p7flag122 != QLatin1String("A") && c.viewyear <= 2024;
    o.printShortTime = cmbshorttime->currentText() == QLatin1String("Yes");
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.q1flag91 = c.q1flag91;
    o.q1flag93 = c.q1flag93;
    o.paysMonthly = c.c2paid == QLatin1String("M");
    if (!wholePptRange()) {
        o.fromPpt = pptKey(edtfromppt);
        o.toPpt = pptKey(edttoppt);
    }
    if (onePayPoint()) {
        o.fromEmployee = boxKey(edtfrommanno->text(), KeyKind::Employee);
        o.toEmployee = boxKey(edttomanno->text(), KeyKind::Employee);
    }
    return o;
}

// Writes report 2 as a spreadsheet through the same totals run as the preview. Unlike runpreview
// it leaves the ready mark at its default and q1flag52 untouched, and it needs no layout step,
// since the run is given the CSV path itself.
bool Tqveytdreport::runexcel()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("E");
    startStatus();
    zimra::YtdTotalsOptions o = ytdoptions();
    o.spreadsheet = true;
    QDir().mkpath(c.csvfolder);
    o.csvPath = QDir(c.csvfolder).filePath(edtfilename->text() + QStringLiteral(".csv"));
    const zimra::YtdTotalsResult r = zimra::runYtdTotals(dm().ibquorin, o, &progress());
    endStatus();
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    lastfile_ = o.csvPath;
    reportFileWritten(o.csvPath, true);
    return true;
}

// The Exit button and Escape both end here with a rejected result, whereas a completed export or
// import accepts. A preview or PDF does neither and leaves the screen open.
void Tqveytdreport::btnexitClick() { reject(); }

// Registers a factory under the screen's name, so a dialog is built each time one is asked for and
// not at registration. The new dialog belongs to the parent passed in; with a null parent the
// receiver has to delete it.
void installReturnScreens()
{
    screens().registerScreen(QStringLiteral("Tqveytdreport"),
                             [](QWidget* parent) -> QDialog* { return new Tqveytdreport(parent); });
    installFdsDiscScreen();
    installP6Screen();
}

} // namespace qv
