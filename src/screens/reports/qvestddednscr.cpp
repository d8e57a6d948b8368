/*
 * Runs the year-to-date standard deduction reports from one screen, where the report number taken
 * from the shared Context on opening decides which options show, how the output file is named and
 * which run and printer are used. activateOptions fills the lists, sets the options and then works
 * out the year and period range. That range lives in Context, and a change of year, semester or
 * period leads back to showPeriods, which redraws the period boxes and the file name. runReport
 * takes a snapshot of the options through stdOptions, picks a route, marks or sums the records and
 * hands over to callOpener. The per-period currencies in modes_ belong to the year last set up and
 * steer the title, the route and the printer.
 */
#include "screens/reports/qvestddednscr.h"

#include "common/paypointrange.h"
#include "common/calendar.h"
#include "common/captions.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "common/paramrec.h"
#include "employees/employeefilters.h"
#include "reports/period/composite.h"
#include "reports/period/earncostlayouts.h"
#include "reports/period/onecodelayouts.h"
#include "reports/statutory/payecalcfile.h"
#include "reports/ytd/stddednfiles.h"
#include "reports/ytd/ytdmedaid.h"
#include "reports/ytd/ytdpension.h"
#include "reports/ytd/ytdnssap4.h"
#include "reports/ytd/ytdzimrasummary.h"
#include "reports/ytd/ytdtransumboth.h"
#include "reports/ytd/ytdshorttime.h"
#include "reports/ytd/ytdstdopeners.h"
#include "returns/nec/necopeners.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTableWidget>
#include <algorithm>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// The grid starts hidden; setoptions or showoptions shows it when the report number and the
// options call for it.
QTableWidget* hiddenGrid(QWidget* parent, const QString& name, const QStringList& headings)
{
    QTableWidget* g = makeGrid(parent, name, headings, {.oneRow = false});
    g->hide();
    return g;
}

// Replaces the whole content of the grid. Query columns go to grid columns by position, so the
// select list must follow the order of the headings given to hiddenGrid. A query without rows
// leaves the grid empty.
void fillGrid(QTableWidget* g, const QString& sql, const QVariantList& binds = {})
{
    g->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(sql, binds);
    while (q.next()) {
        const int row = g->rowCount();
        g->insertRow(row);
        for (int c = 0; c < g->columnCount(); ++c)
            g->setItem(row, c, new QTableWidgetItem(q.value(c).toString().trimmed()));
    }
}

// A row or column without an item gives an empty string, so the click handlers need no check of
// their own.
QString cell(const QTableWidget* g, int row, int column)
{
    const QTableWidgetItem* i = g->item(row, column);
    return i ? i->text() : QString();
}

// The year set-up talks to this screen's year and semester boxes while it runs.
class StdDednYearBoxes {
public:
    // Keeps a copy of the shared year controls and puts its own callbacks in their place; the
    // destructor puts the copy back. The callbacks hold plain pointers to this screen's widgets,
    // so an instance must not outlive the screen. yearSetUp keeps one only for the length of its
    // year call.
    StdDednYearBoxes(QLineEdit* year, QLabel* lbl, QComboBox* sem) : held_(yearControls())
    {
        YearControls& y = yearControls();
        y.showYear = [year](const QString& t) { year->setText(t); };
        y.showSemester = [lbl, sem](bool on) {
            lbl->setVisible(on);
            sem->setVisible(on);
        };
        y.setSemesterText = [sem](const QString& t) {
            const QSignalBlocker b(sem);
            sem->setCurrentText(t);
        };
        // No period list is filled through the controls here; yearSetUp calls showPeriods itself
        // once the year is known.
        y.fillPeriods = nullptr;
    }
    ~StdDednYearBoxes() { yearControls() = held_; }

private:
    YearControls held_;
};

} // namespace

// Builds the widgets once for all report numbers; setoptions later hides those that a number does
// not use. The number, the NEC kind and the range request are copied into members, so a later
// change of these Context fields does not turn an open screen into another report.
Tqvestddedn::Tqvestddedn(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvestddedn"), QStringLiteral("YTD Standard Deductions "), parent)
{
    Context& c = ctx();
    reportno_ = c.reportno;
    neckind_ = c.necindustry;
    rangewanted_ = c.periodrange;
    // "Composite Reports" asks for the composite report; the request is the menu's, kept for the run.
    composite_ = c.compositeflag == QLatin1String("Y");
    // The request is used up here. Left at Y, the next instance of this screen would also take
    // itself for the composite report.
    c.compositeflag = QStringLiteral("N");

    edtrepname = makeEdit(this, "edtrepname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")}, {.current = QStringLiteral("All")});
    auto* lblsem = makeLabel(this, "lblsem", QStringLiteral("Semester"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* periods = new QGridLayout;
    periods->addWidget(makeLabel(this, "lblrepname", QStringLiteral("Report Name")), 0, 0);
    periods->addWidget(edtrepname, 0, 1, 1, 3);
    periods->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to View")), 1, 0);
    periods->addWidget(edtscryear, 1, 1);
    periods->addWidget(lblsem, 1, 2);
    periods->addWidget(cmbsem, 1, 3);
    periods->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 2, 0);
    periods->addWidget(edtfromperiod, 2, 1);
    periods->addWidget(edtfromdate, 2, 2, 1, 2);
    periods->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 3, 0);
    periods->addWidget(edttoperiod, 3, 1);
    periods->addWidget(edttodate, 3, 2, 1, 2);
    // optionRows is the running row of the options grid. Each block takes the next row, so the
    // order of these statements is the order on the screen.
    options->addLayout(periods, optionRows++, 0, 1, 2);

    cmbrange = yesNoBox(QStringLiteral("cmbrange"), QStringLiteral("lblrange"), QStringLiteral("Pay Period Range"), kNo);
    cmbneconly = yesNoBox(QStringLiteral("cmbneconly"), QStringLiteral("lblneconly"), QStringLiteral("Specific NEC"), kNo);
    edtnec = makeEdit(this, "edtnec", true);
    edtnecdesc = makeEdit(this, "edtnecdesc", true);
    edtwcif = makeEdit(this, "edtwcif", true);
    auto* necrow = new QGridLayout;
    necrow->addWidget(makeLabel(this, "lblnec", QStringLiteral("NEC Code")), 0, 0);
    necrow->addWidget(edtnec, 0, 1);
    necrow->addWidget(makeLabel(this, "lblnecdesc", QStringLiteral("NEC")), 0, 2);
    necrow->addWidget(edtnecdesc, 0, 3);
    necrow->addWidget(makeLabel(this, "lblwcif", QStringLiteral("WCIF %age")), 1, 0);
    necrow->addWidget(edtwcif, 1, 1);
    options->addLayout(necrow, optionRows++, 0, 1, 2);
    dbgnec = hiddenGrid(this, QStringLiteral("dbgnec"), {QStringLiteral("N2NEC"), QStringLiteral("N2NAME"), QStringLiteral("N2WCIF")});
    dbgmedaid = hiddenGrid(this, QStringLiteral("dbgmedaid"), {QStringLiteral("M4MEDAID"), QStringLiteral("M4NAME")});
    options->addWidget(dbgnec, optionRows++, 0, 1, 2);
    options->addWidget(dbgmedaid, optionRows++, 0, 1, 2);
    // Report 5: the allowance of the company-total control rows of the year and range.
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    auto* coderow = new QGridLayout;
    coderow->addWidget(makeLabel(this, "lblcode", QStringLiteral("Allowance Code")), 0, 0);
    coderow->addWidget(edtcode, 0, 1);
    coderow->addWidget(edtdesc, 0, 2);
    options->addLayout(coderow, optionRows++, 0, 1, 2);
    dbgacontrol = hiddenGrid(this, QStringLiteral("dbgacontrol"),
                       {QStringLiteral("C6PERIOD"), QStringLiteral("C6ACODE"), QStringLiteral("c6adesc"), QStringLiteral("C6ANUM"), QStringLiteral("C6AAMT")});
    options->addWidget(dbgacontrol, optionRows++, 0, 1, 2);
    connect(dbgacontrol, &QTableWidget::cellClicked, this, [this](int row, int) { dbgacontrolCellClick(row); });
    cmbsal = yesNoBox(QStringLiteral("cmbsal"), QStringLiteral("lblsal"), QStringLiteral("Print Salaries"), kNo);
    cmbcompef = yesNoBox(QStringLiteral("cmbcompef"), QStringLiteral("lblcompef"), QStringLiteral("Print COMPEF total"), kNo);
    cmbcents = yesNoBox(QStringLiteral("cmbcents"), QStringLiteral("lblcents"), QStringLiteral("Print Cents"), kNo);
    cmbnostra = makeCombo(this, "cmbnostra", {QStringLiteral("ZWG"), QStringLiteral("US$")});
    options->addWidget(makeLabel(this, "lblnostra", QStringLiteral("US$ / ZWG")), optionRows, 0);
    options->addWidget(cmbnostra, optionRows++, 1);
    cmbrtgszig = yesNoBox(QStringLiteral("cmbrtgszig"), QStringLiteral("lblrtgszig"), QStringLiteral("Convert RTGS to ZWG"), QString());
    cmbtinno = yesNoBox(QStringLiteral("cmbtinno"), QStringLiteral("lbltinno"), QStringLiteral("Export in Tin Number Order"), kYes);
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show all Options (F1)"), {.enterMayPress = true});
    options->addWidget(btnoptions, optionRows++, 0, 1, 2);

    connect(btnoptions, &QPushButton::clicked, this, [this] { btnoptionsClick(); });
    // The activated signal comes only from a user's choice, so setoptions can set the boxes with
    // setCurrentText without running these handlers.
    connect(cmbrange, &QComboBox::activated, this, [this] { cmbrangeChange(); });
    connect(cmbneconly, &QComboBox::activated, this, [this] { cmbneconlyChange(); });
    for (QComboBox* b : {cmbsal, cmbcents, cmbnostra, cmbrtgszig, cmbtinno})
        connect(b, &QComboBox::activated, this, [this] { buildFileName(); });
    connect(cmbsem, &QComboBox::activated, this, [this] {
        // A single semester narrows the range to its periods.
        ComboBoxField box(cmbsem);
        // The adapters are locals and d keeps their addresses, so d is good only until this
        // handler ends.
        LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
        RangeDisplay d;
        d.showcombo.box = &box;
        d.showedit1.text = &from;
        d.showedit2.text = &to;
        d.showedit3.text = &fromdate;
        d.showedit4.text = &todate;
        {
            // n164chgsem is given the semester box itself, and the blocker keeps a change it makes
            // there from sending signals back. The block ends before showPeriods, so only that
            // call is covered.
            const QSignalBlocker b(cmbsem);
            n164chgsem(d);
        }
        // Applies the range rule to the semester's periods: with the range at No the start becomes
        // the end period again. It also renews the allowance list and the file name.
        showPeriods();
    });
    connect(dbgnec, &QTableWidget::cellClicked, this, [this](int row, int) { dbgnecCellClick(row); });
    connect(dbgmedaid, &QTableWidget::cellClicked, this, [this](int row, int) { dbgmedaidCellClick(row); });
    // The year, period and file name boxes act as buttons: eventFilter turns a mouse press on them
    // into a picker. The two combos are watched for their keys instead.
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate), static_cast<QWidget*>(cmbnostra),
                       static_cast<QWidget*>(cmbsem), static_cast<QWidget*>(edtfilename)})
        w->installEventFilter(this);
}

// Shows or hides a box together with its label, which is looked up by object name. A label that is
// not found is passed over.
void Tqvestddedn::showBox(QWidget* box, const QString& labelName, bool on)
{
    box->setVisible(on);
    if (QLabel* l = findChild<QLabel*>(labelName))
        l->setVisible(on);
}

// Report 92 serves several councils, so its name gets the trade that neckind_ stands for: E gives
// " Engineering", for example. Other letters and other numbers keep the plain name.
QString Tqvestddedn::reportName() const
{
    QString name = h36stdnames(reportno_).name;
    if (reportno_ == 92) {
        if (neckind_ == QLatin1String("E")) name += QStringLiteral(" Engineering");
        else if (neckind_ == QLatin1String("B")) name += QStringLiteral(" Construction");
        else if (neckind_ == QLatin1String("C")) name += QStringLiteral(" Clothing");
        else if (neckind_ == QLatin1String("T")) name += QStringLiteral(" Transport");
    }
    return name;
}

// setoptions must come before yearSetUp, because yearSetUp reads the range box that setoptions
// fills. yearSetUp ends in showPeriods, which builds the first file name from the finished
// options.
void Tqvestddedn::activateOptions()
{
    Context& c = ctx();
    c.callmode = QStringLiteral("P");
    c.outfileext = QStringLiteral("csv");
    setWindowTitle(reportno_ == 101 ? reportName() : QStringLiteral("YTD Reports - ") + reportName());
    edtrepname->setText(reportName());
    // The company's own council is the starting choice, so "Specific NEC" at Yes without a click
    // in the list runs for that council.
    chosennec_ = c.c2nec.trimmed();
    fillGrid(dbgnec, QStringLiteral("select n2nec, n2name, n2wcif from qvnec order by n2nec"));
    fillGrid(dbgmedaid, QStringLiteral("select m4medaid, m4name from qvmedaid where m4comp = ? order by m4medaid"), {c.c2comp});
    showoutputs();
    setoptions();
    yearSetUp();
}

void Tqvestddedn::showoutputs()
{
    // These four numbers offer neither preview nor PDF.
    const bool noPrint = reportno_ == 68 || reportno_ == 101 || reportno_ == 151 || reportno_ == 152;
    imgpreview->setVisible(!noPrint);
    imgpdf->setVisible(!noPrint);
    imgexit->show();
    // Report 9 and the transport, engineering and construction forms of 92 have no Excel button;
    // clothing (C) keeps it. runReport refuses Excel for report 9 a second time.
    const bool noExcel = reportno_ == 9 || (reportno_ == 92 && (neckind_ == QLatin1String("T") || neckind_ == QLatin1String("E") || neckind_ == QLatin1String("B")));
    imgexcel->setVisible(!noExcel);
    btnoptions->setVisible(reportno_ != 101 && reportno_ != 151 && reportno_ != 152);
}

// Sets each option's visibility, label and default from the report number, the year and the
// company's settings. Every call puts the choices back to their defaults, so it belongs to opening
// the screen and not to a later refresh.
void Tqvestddedn::setoptions()
{
    const Context& c = ctx();
    const int r = reportno_;
    const bool y2024 = c.viewyear == 2024;
    // The period's own currency mode comes first; the company flag counts only when the mode is
    // empty.
    const QString mode = c.periodmode.isEmpty() ? c.p7flag122 : c.periodmode;
    showBox(cmbrange, QStringLiteral("lblrange"), r != 101);
    cmbrange->setCurrentText(rangewanted_ == QLatin1String("Y") ? kYes : kNo);
    for (QWidget* w : {static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(edttoperiod),
                       static_cast<QWidget*>(edttodate)})
        w->setVisible(r != 152);
    showBox(cmbneconly, QStringLiteral("lblneconly"), r != 101 && r != 151 && r != 152);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblneconly")))
        l->setText(r == 83 || r == 93 ? QStringLiteral("Specific Medical Aid") : QStringLiteral("Specific NEC"));
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnec")))
        l->setText(r == 83 || r == 93 ? QStringLiteral("Medical Aid Code") : QStringLiteral("NEC Code"));
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnecdesc")))
        l->setText(r == 83 || r == 93 ? QStringLiteral("M/Aid") : QStringLiteral("NEC"));
    cmbneconly->setCurrentText(kNo);
    showBox(cmbnewpage, QStringLiteral("lblnewpage"), r != 101 && r != 151 && r != 152);
    // One box answers four different questions according to the number: transactions for 10, RTGS
    // conversion for 93, archive for 152 and salaries for the rest. Code that reads cmbsal has to
    // keep the report number in mind.
    const bool sal = r == 10 || r == 90 || r == 152 || ((r == 92 || r == 93) && y2024);
    showBox(cmbsal, QStringLiteral("lblsal"), sal);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblsal")))
        l->setText(r == 10 ? QStringLiteral("Print Transactions") : r == 93 ? QStringLiteral("Convert RTGS") : r == 152 ? QStringLiteral("Export Archive")
                                                                                                                   : QStringLiteral("Print Salaries"));
    // Report 92 starts at Yes even in a year when the box is hidden. stdOptions then still reports
    // salaries as false, since it tests for a hidden box first.
    cmbsal->setCurrentText(r == 92 ? kYes : kNo);
    const bool mining = c.p7sector.trimmed() == QLatin1String("Min");
    showBox(cmbcompef, QStringLiteral("lblcompef"), r == 90 && mining);
    // Set to No whenever the box is hidden, because stdOptions reads its text without looking at
    // whether it is shown.
    cmbcompef->setCurrentText(r == 90 && mining ? kYes : kNo);
    showBox(cmbcents, QStringLiteral("lblcents"), r == 2 && mode != QLatin1String("E"));
    cmbcents->setCurrentText(kNo);
    showBox(cmbnostra, QStringLiteral("lblnostra"), r == 93 && mode != QLatin1String("N") && mode != QLatin1String("A"));
    cmbnostra->setCurrentText(QStringLiteral("ZWG"));
    showBox(cmbrtgszig, QStringLiteral("lblrtgszig"), (r == 92 || r == 93) && y2024 && mode != QLatin1String("A"));
    showBox(cmbtinno, QStringLiteral("lbltinno"), r == 101);
    dbgacontrol->setVisible(r == 5);
    for (QWidget* w : {static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc)})
        w->setVisible(r == 5);
    if (QWidget* l = findChild<QWidget*>(QStringLiteral("lblcode")))
        l->setVisible(r == 5);
    optionsshown_ = false;
    showoptions();
}

// Redraws the part of the options that F1 opens and closes. It changes visibility only and clears
// no choice, so a council, society or range picked earlier stays in force while the options are
// closed.
void Tqvestddedn::showoptions()
{
    const Context& c = ctx();
    btnoptions->setText(optionsshown_ ? QStringLiteral("Hide all Options (F1)") : QStringLiteral("Show all Options (F1)"));
    pptRangeShown = optionsshown_;
    employeeRangeShown = optionsshown_;
    showRanges();
    for (const char* name : {"edtfolder", "edtpfolder", "lblfolder", "lblpfolder"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(optionsshown_);
    // The code lists need both the options open and the box at Yes. Reports 83 and 93 then show
    // the medical aids, the others the councils; the two lists are never shown together.
    const bool specific = optionsshown_ && cmbneconly->currentText() == kYes;
    const bool medaid = reportno_ == 83 || reportno_ == 93;
    dbgnec->setVisible(specific && !medaid);
    dbgmedaid->setVisible(specific && medaid);
    for (QWidget* w : {static_cast<QWidget*>(edtnec), static_cast<QWidget*>(edtnecdesc)})
        w->setVisible(specific);
    for (const char* name : {"lblnec", "lblnecdesc"})
        if (QWidget* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(specific);
    // The percentage stays hidden whatever is chosen, although dbgnecCellClick fills the box.
    edtwcif->hide();
    if (QWidget* w = findChild<QWidget*>(QStringLiteral("lblwcif")))
        w->hide();
    Q_UNUSED(c);
}

void Tqvestddedn::btnoptionsClick()
{
    optionsshown_ = !optionsshown_;
    showoptions();
}

// Sets the year, its currencies and the default period range, and so drops a range picked before.
// The Context switches must be set before a137thisyrlastyr, which runs with this screen's boxes
// behind the shared year controls.
void Tqvestddedn::yearSetUp()
{
    Context& c = ctx();
    c.lastyearok = QStringLiteral("Y");
    c.semallok = QStringLiteral("Y");
    c.semshowrange = QStringLiteral("Y");
    c.semchosen = reportno_ == 2 && rangewanted_ != QLatin1String("N") ? QStringLiteral("Y") : QStringLiteral("N");
    auto* lblsem = findChild<QLabel*>(QStringLiteral("lblsem"));
    lblsem->hide();
    cmbsem->hide();
    {
        // The extra block ends the life of boxes right after the call, which gives the year
        // controls back before anything else runs.
        const StdDednYearBoxes boxes(edtscryear, lblsem, cmbsem);
        a137thisyrlastyr();
    }
    // The call may have shown the semester through its callback; only report 2 opened for a range
    // keeps it.
    if (reportno_ != 2 || rangewanted_ == QLatin1String("N")) {
        lblsem->hide();
        cmbsem->hide();
    }
    edtscryear->setText(QString::number(c.viewyear));
    modes_ = ytdStdPeriodCurrency(c.viewyear, c.p7flag122);
    // A year without any updates still counts as period 1, so the end period is never below 1
    // here.
    const int last = std::max(1, c.yearupdates);
    if (reportno_ == 101) {
        // Report 101 covers a single period: the company's current one when p7flag87 is Y,
        // otherwise the last updated one.
        c.fromperiod = c.toperiod = c.p7flag87 == QLatin1String("Y") ? c.c2period : last;
    } else {
        c.toperiod = last;
        // With 7 updates and a range wanted, report 2 or 93 gets periods 1 to 7, and another
        // number such as 90 gets 0 to 7. With the range at No, the next step makes it 7 to 7.
        c.fromperiod = (reportno_ == 2 || reportno_ == 93) ? 1 : 0;
        if (rangewanted_ == QLatin1String("N") || cmbrange->currentText() == kNo)
            c.fromperiod = c.toperiod;
    }
    showPeriods();
}

// The common end of each change to the range. The start period is settled first, because the
// boxes, the allowance list and the file name all take the range from Context afterwards.
void Tqvestddedn::showPeriods()
{
    Context& c = ctx();
    // With the range at No only the end period counts. Report 101 is left out since its range box
    // is hidden and yearSetUp has already set both ends alike.
    if (cmbrange->currentText() == kNo && reportno_ != 101)
        c.fromperiod = c.toperiod;
    edttoperiod->setVisible(reportno_ != 152 && (cmbrange->currentText() == kYes));
    edttodate->setVisible(edttoperiod->isVisible());
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
    fillAllowances();
    buildFileName();
}

// Switching to No makes the start equal to the end in Context. Switching back to Yes does not by
// itself bring the earlier start back; it has to be picked again.
void Tqvestddedn::cmbrangeChange()
{
    settleYesNo(cmbrange);
    showPeriods();
}

void Tqvestddedn::cmbneconlyChange()
{
    settleYesNo(cmbneconly);
    // The code lists show only while the options are open, so a Yes opens them for the user to
    // pick from.
    if (cmbneconly->currentText() == kYes && !optionsshown_)
        optionsshown_ = true;
    showoptions();
    buildFileName();
}

// The run and the file name use chosennec_, not the text boxes. Those are shared with the medical
// aid list, which keeps its own choice in chosenmedaid_.
void Tqvestddedn::dbgnecCellClick(int row)
{
    chosennec_ = cell(dbgnec, row, 0);
    edtnec->setText(chosennec_);
    edtnecdesc->setText(cell(dbgnec, row, 1));
    edtwcif->setText(cell(dbgnec, row, 2));
    buildFileName();
}

void Tqvestddedn::dbgmedaidCellClick(int row)
{
    chosenmedaid_ = cell(dbgmedaid, row, 0);
    edtnec->setText(chosenmedaid_);
    edtnecdesc->setText(cell(dbgmedaid, row, 1));
    buildFileName();
}

// Lists the amounts that report 5 can print, and has to run again whenever the year or the range
// changes. Both ends of the range are included, codes run from 1 to 91 and zero amounts are left
// out. The left join keeps a code that has no allowance record, with an empty description.
void Tqvestddedn::fillAllowances()
{
    if (reportno_ != 5)
        return;
    const Context& c = ctx();
    fillGrid(dbgacontrol,
             QStringLiteral("select k.c6period, k.c6acode, a.a1desc, k.c6anum, k.c6aamt from qvcontrol k left join qvallow a on a.a1comp = k.c6comp "
                            "and a.a1allow = k.c6acode where k.c6comp = ? and k.c6ppt = '999' and k.c6taxyear = ? and k.c6period >= ? "
                            "and k.c6period <= ? and k.c6acode > 0 and k.c6acode < 92 and k.c6aamt <> 0 order by k.c6period, k.c6acode"),
             {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
}

// The choice goes into the shared Context, where stdOptions picks it up. Until a row is clicked,
// allowcode keeps the value it already had.
void Tqvestddedn::dbgacontrolCellClick(int row)
{
    Context& c = ctx();
    c.allowcode = cell(dbgacontrol, row, 1).toInt();
    edtcode->setText(cell(dbgacontrol, row, 1));
    edtdesc->setText(cell(dbgacontrol, row, 2));
    buildFileName();
}

// After the year dialog yearSetUp runs in full, so the period range returns to the defaults of the
// year.
void Tqvestddedn::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    yearSetUp();
}

void Tqvestddedn::periodBoxClick(bool from)
{
    Context& c = ctx();
    // Tells the shared dialog which end of the range is being picked, so it must be set before the
    // dialog opens.
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    rangeDialogs().showperiodrange();
    showPeriods();
}

// Puts the file title together from the choices in force. A report titled Pension for periods 1 to
// 7, with all pay points, no salaries and pay date 25/03/2024, gives "YTD Pension Per 1-7 No Sal-
// 250324". A choice that has a part in the name must call buildFileName when it changes, or the
// old name stays on the screen.
QString Tqvestddedn::fileTitle() const
{
    const Context& c = ctx();
    const int r = reportno_;
    QString t;
    if (r == 101)
        t = cmbtinno->currentText() == kYes ? QStringLiteral("Tin ") : QStringLiteral("No. ");
    else
        t = QStringLiteral("YTD ");
    t += h36stdnames(r).title;
    // Report 152 names archive or current in place of periods and pay points.
    if (r == 152) {
        t += cmbsal->currentText() == kYes ? QStringLiteral(" Archived") : QStringLiteral(" Current");
    } else {
        t += QStringLiteral(" Per ") + QString::number(c.fromperiod);
        if (c.toperiod != c.fromperiod)
            t += QLatin1Char('-') + QString::number(c.toperiod);
        // The company's own pay points: the whole list is the default range that the name leaves out.
        const PayPointRange own = companyPayPointRange(dm().ibquorin, c.c2comp);
        const QString first = own.first.trimmed(), last = own.last.trimmed();
        // The pay points appear only when they differ from the company's full range: 010 to 020
        // gives " Ppt 010-020", and 010 alone gives " Ppt 010". An empty start leaves the part
        // out.
        if (!(c.fromppt.trimmed() == first && c.toppt.trimmed() == last) && !c.fromppt.trimmed().isEmpty()) {
            t += QStringLiteral(" Ppt ") + c.fromppt.trimmed();
            if (c.toppt.trimmed() != c.fromppt.trimmed())
                t += QLatin1Char('-') + c.toppt.trimmed();
        }
    }
    if (r != 83 && r != 93 && r != 101)
        t += cmbsal->currentText() == kYes ? QStringLiteral(" Sal") : QStringLiteral(" No Sal");
    // The date stamp of the company's current pay date.
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // A pay date that cannot be read as dd/MM/yyyy leaves only the dash and a space.
    t += QLatin1Char('-') + (pay.isValid() ? QStringLiteral(" ") + pay.toString(QStringLiteral("ddMMyy")) : QStringLiteral(" "));
    if (c.twosem && !cmbsem->isHidden() && rangewanted_ == QLatin1String("Y") && cmbsem->currentText() != QLatin1String("All"))
        t += QStringLiteral(" Sem ") + cmbsem->currentText();
    // modes_ is indexed by period number. An end period outside it gives an empty mode instead of
    // a read past the end.
    const QString viewmode = c.toperiod >= 0 && c.toperiod < int(modes_.size()) ? modes_[size_t(c.toperiod)] : QString();
    if (r == 93) {
        const QString rc = ytdStdRangeCurrency(modes_, c.fromperiod, c.toperiod);
        // US$ is named when the box asks for it or when the whole range has currency Y; otherwise
        // the title says ZWG.
        t += cmbnostra->currentText() == QLatin1String("US$") || rc == QLatin1String("Y") ? QStringLiteral(" US$") : QStringLiteral(" ZWG");
    } else if (r == 83) {
        t += QStringLiteral(" US$");
    } else if (r == 191) {
        t += QStringLiteral("Split SSR ") + c.c2nssano.trimmed();
    } else if (r == 92 && viewmode == QLatin1String("N")) {
        t += QStringLiteral(" ZWG");
    }
    if (!cmbcents->isHidden() && cmbcents->currentText() == kYes)
        t += QStringLiteral(" Cents");
    if (cmbneconly->currentText() == kYes)
        t += QStringLiteral(" NEC ") + (reportno_ == 83 || reportno_ == 93 ? chosenmedaid_ : chosennec_);
    return t;
}

// For Excel, report 9 returns no question, since runReport turns that output down with its own
// message.
QString Tqvestddedn::question(const QString& printmode) const
{
    if (printmode == QLatin1String("E"))
        return reportno_ == 9 ? QString() : QStringLiteral("Are you sure you want to create this Excel file?");
    return ReportFrameScreen::question(printmode);
}

// Gathers the screen, the base frame's ranges and Context into one value. runReport takes it
// before it changes any flag and works from this copy, so everything a run needs from the screen
// belongs in here. council and society are both always filled; specific tells the run whether a
// single code is wanted.
YtdStdOptions Tqvestddedn::stdOptions() const
{
    const Context& c = ctx();
    YtdStdOptions o;
    o.reportno = reportno_;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    const FrameOptions f = frameOptions();
    o.fromppt = f.fromppt;
    o.toppt = f.toppt;
    o.firstemp = f.firstemp;
    o.lastemp = f.lastemp;
    // isHidden looks only at whether the box itself was hidden, unlike isVisible, which is also
    // false while the window is not on the screen.
    o.salaries = !cmbsal->isHidden() && cmbsal->currentText() == kYes;
    o.compef = cmbcompef->currentText() == kYes;
    o.specific = cmbneconly->currentText() == kYes;
    o.council = chosennec_;
    o.society = chosenmedaid_;
    o.usd = reportno_ == 93 && cmbnostra->currentText() == QLatin1String("US$");
    o.neckind = neckind_;
    o.printmode = c.printmode;
    o.periodcurrency = modes_;
    o.rangecurrency = ytdStdRangeCurrency(modes_, c.fromperiod, c.toperiod);
    o.viewmode = c.toperiod >= 0 && c.toperiod < int(modes_.size()) ? modes_[size_t(c.toperiod)] : QString();
    // The rate is that of the last period of the range. A missing row, or a rate of zero or less,
    // keeps 1, so amounts are not multiplied or divided by zero.
    double rate = 1;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c3crossrate from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                     {c.c2comp, c.viewyear, c.toperiod});
    if (q.next() && q.value(0).toDouble() > 0)
        rate = q.value(0).toDouble();
    o.crossrate = rate;
    o.mining = c.p7sector.trimmed() == QLatin1String("Min");
    o.allowcode = c.allowcode;
    o.sem2of2019 = c.viewyear == 2019 && c.semester == 2;
    return o;
}

// Calls the printer that ytdStdOpener named. Names are tested first, then reports 94 and 96 by
// number, and whatever is left goes to the standard layout. Printers that read the number from
// Context get it set for the call and the former number is put back afterwards; a new branch of
// that kind must do the same.
bool Tqvestddedn::callOpener(const QString& opener)
{
    if (opener == QLatin1String("printtransummary")) {
        // The marked pay-master rows of the ranges; over a range that paid both currencies, the
        // local and US$ sums the run posted into them.
        e41filterallpmasterp();
        if (ytdStdRangeCurrency(modes_, ctx().fromperiod, ctx().toperiod) == QLatin1String("N"))
            return printtransummaryboth();
        return printtransummary();
    }
    if (opener == QLatin1String("printytdallow")) {
        Context& c = ctx();
        const int held = c.reportno;
        // This printer runs under number 5 whatever number the screen has.
        c.reportno = 5;
        const bool ok = printytdallow();
        c.reportno = held;
        return ok;
    }
    if (opener == QLatin1String("printytdmedaid")) {
        // The work-table rows of the society chosen here, in the currency the run summed.
        YtdMedaidOptions m;
        m.reportno = reportno_;
        m.specific = cmbneconly->currentText() == kYes;
        m.society = chosenmedaid_;
        m.payusd = reportno_ == 93 && cmbnostra->currentText() == QLatin1String("US$") ? QStringLiteral("U") : QStringLiteral("N");
        return printytdmedaid(m);
    }
    if (opener == QLatin1String("printytdzimrasummary"))
        return printytdzimrasummary();
    if (opener == QLatin1String("printytdnssa"))
        return printytdnssa();
    if (opener == QLatin1String("printnecclothing"))
        return printnecclothing();
    if (opener == QLatin1String("printnecengtransport"))
        return printnecengtransport();
    if (reportno_ == 94 || reportno_ == 96) {
        // Union and short time in the standard deductions' layout, under the screen's number.
        Context& c = ctx();
        const int held = c.reportno;
        c.reportno = reportno_;
        const bool ok = printytdshorttime(ytdStdRangeCurrency(modes_, c.fromperiod, c.toperiod));
        c.reportno = held;
        return ok;
    }
    // The pension, NEC and medical-aid layouts of the year.
    Context& c = ctx();
    const int held = c.reportno;
    c.reportno = reportno_;
    const bool ok = printytdstdreport(neckind_);
    c.reportno = held;
    return ok;
}

// Checks the request, sets the run's flags, follows the route for the report and currency, then
// prints. False means refused, failed or nothing to print. The order matters: refusals come before
// any flag or folder is touched, and the records are marked or summed before a printer reads them.
bool Tqvestddedn::runReport()
{
    Context& c = ctx();
    if (reportno_ == 9 && c.printmode == QLatin1String("E")) {
        dialogs().message(kNoExcelForUnion);
        return false;
    }
    // Brings the boxes to a settled Yes or No first, because stdOptions compares their text with
    // the exact word.
    for (QComboBox* b : {cmbsal, cmbcompef, cmbcents, cmbneconly, cmbnewpage})
        settleYesNo(b);
    if (composite_) {
        // The composite report the menu item asked for, whatever number another screen left.
        return printcomposite();
    }
    const YtdStdOptions o = stdOptions();
    if (!ytdStdAvailable(reportno_, o.rangecurrency, neckind_)) {
        dialogs().message(kYtdStdNotAvailable);
        return false;
    }
    // The page change per pay point is asked now and saved at each run, inside the run's
    // transaction (a run that fails keeps the setting as it was).
    QString newpage;
    if (reportno_ != 101 && reportno_ != 152) {
        bool declined = false;
        // The answer is only held here. An empty string means that there is nothing to save; a
        // refusal also turns the box back to No.
        newpage = b86askchgppt(cmbnewpage->currentText(), &declined);
        if (declined)
            cmbnewpage->setCurrentText(kNo);
    }
    // The run's own switches, given back to the company's values afterwards.
    const QString flag15 = c.p7flag15, flag84 = c.p7flag84, flag1 = c.p7flag1;
    // The destructor puts the three flags back on every way out below, early returns included.
    // periodmode and periodcurrency are not among them and keep this run's values.
    struct Restore {
        Context& c;
        QString f15, f84, f1;
        ~Restore()
        {
            c.p7flag15 = f15;
            c.p7flag84 = f84;
            c.p7flag1 = f1;
        }
    } restore{c, flag15, flag84, flag1};
    c.p7flag15 = cmbcents->currentText() == kYes ? QStringLiteral("Y") : QStringLiteral("N");
    c.p7flag84 = QStringLiteral("N");
    c.periodmode = o.viewmode;

    const YtdStdRoute route = ytdStdRoute(reportno_, o.rangecurrency);
    if (route == YtdStdRoute::NssaFile || route == YtdStdRoute::PensionFile) {
        // The files the screen writes itself, whatever output was asked for, in the company's folder.
        QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
        StdFileResult written;
        if (route == YtdStdRoute::NssaFile) {
            NssaFileOptions f;
            f.year = o.year;
            f.fromperiod = o.fromperiod;
            f.toperiod = o.toperiod;
            f.fromppt = o.fromppt;
            f.toppt = o.toppt;
            f.firstemp = o.firstemp;
            f.lastemp = o.lastemp;
            f.periodcurrency = o.periodcurrency;
            f.viewmode = o.viewmode;
            written = writeNssaAdjustments(f, vars().outfilepath, &runprogress);
            // The new setting is saved only after the file was written, in a transaction of its
            // own, because this route does not pass through the work-table run that saves it
            // otherwise.
            if (!newpage.isEmpty() && written.ok) {
                RunTransaction save;
                b86savechgppt(newpage);
                save.commit();
            }
        } else {
            written = writePensionContributions(cmbsal->currentText() == kYes, vars().outfilepath, &runprogress);
        }
        FrameCounts n;
        n.ran = true;
        n.marked = written.lines;
        showCounts(n);
        return written.ok;
    }
    // Copies as many periods as both lists hold; entries beyond that stay as they were.
    for (size_t p = 0; p < modes_.size() && p < c.periodcurrency.size(); ++p)
        c.periodcurrency[p] = modes_[p];
    if (route == YtdStdRoute::PayeExport) {
        // The marks first; a failed statement exports nothing.
        QDir().mkpath(QFileInfo(vars().outfilepath).absolutePath());
        if (!runYtdStdPayeMarks(o.year, o.fromperiod))
            return false;
        return preppayeexcel(cmbtinno->currentText() == kYes);
    }
    // A copy, so that o keeps the options as they were read and only this run gets the marking,
    // new-page and credit settings.
    YtdStdOptions run = o;
    // The filter route only marks; the engineering and transport returns print the grade table,
    // which is rebuilt for the range in either route, never left from an earlier run.
    if (route == YtdStdRoute::TransFilter && !(reportno_ == 92 && (neckind_ == QLatin1String("E") || neckind_ == QLatin1String("T")))) {
        run.marksonly = true;
        // Staff scope "Y": the current employees of the ranges only, else all of them.
        if (c.staffscope == QLatin1String("Y"))
            run.currentcondition = currentMasterCondition();
    }
    run.newpage = newpage;
    run.blindcredit = c.blindcredit;
    run.disabledcredit = c.disabledcredit;
    YtdStdResult result;
    // The allowance route has its own summing run; all other routes reaching this point fill the
    // work table. If either run fails, nothing is printed.
    if (route == YtdStdRoute::AllowWalk ? !runYtdStdZimra(run, result, &runprogress) : !runYtdStdWorkTable(run, result, &runprogress))
        return false;
    FrameCounts n;
    n.ran = true;
    n.read = result.read;
    n.marked = result.printcount;
    showCounts(n);
    const QString opener = ytdStdOpener(reportno_, o.rangecurrency, neckind_);
    // These numbers go on to their printer even when no record was counted. The others stop with
    // the "no records" message.
    const bool alwaysCalls = reportno_ == 2 || reportno_ == 5 || reportno_ == 9 || reportno_ == 10 || reportno_ == 90 || reportno_ == 92
                             || reportno_ == 94;
    if (result.printcount == 0 && !alwaysCalls) {
        dialogs().message(kYtdStdNoRecords);
        return false;
    }
    if (opener.isEmpty())
        return true;   // the numbers that fill their rows and print nothing
    // The pension layouts print the COMPEF this run summed when "Print COMPEF total" asks for it.
    if (reportno_ == 88 || reportno_ == 90)
        setYtdPensionScreenRun({o.salaries, o.rangecurrency, o.compef && o.mining, result.company.compef});
    const bool printed = callOpener(opener);
    // Cleared after every printer, so that figures of this run cannot turn up in a later one. The
    // result is held in printed so that this step comes before the return.
    clearYtdPensionScreenRun();
    return printed;
}

// A company with p7flag109 at Y gets its Excel output as csv, any other value gives xls.
QString Tqvestddedn::excelExtension() const
{
    return ctx().p7flag109.trimmed() == QLatin1String("Y") ? QStringLiteral("csv") : QStringLiteral("xls");
}

void Tqvestddedn::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F1) {
        btnoptionsClick();
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// Handles keys and clicks before the watched box sees them; returning true stops the event there.
// F1 is tested first, so it toggles the options from a watched box as well.
bool Tqvestddedn::eventFilter(QObject* watched, QEvent* e)
{
    // The test works only because cmbnostra is null until the constructor creates it.
    if (!cmbnostra)   // still being built
        return ReportFrameScreen::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
        btnoptionsClick();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
        if (watched == edtfilename) {
            // The file name box chooses the Excel folder as the folder box does.
            edtfolderClick();
            return true;
        }
    }
    // Screen keys pressed in these two combos go to the screen's own key handler and not to the
    // combo. Other keys, such as the arrows, return false so that the combo can still change its
    // value.
    if (watched == cmbnostra || watched == cmbsem) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            switch (k->key()) {
            case Qt::Key_F5:
            case Qt::Key_F8:
            case Qt::Key_F10:
            case Qt::Key_Escape:
            case Qt::Key_Return:
            case Qt::Key_Enter: keyPressEvent(k); return true;
            default: return false;
            }
        }
        return false;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

// Ties the name to a function that makes a new screen on each request. It has to run before the
// screen can be opened by that name.
void installYtdStdScreen()
{
    screens().registerScreen(QStringLiteral("Tqvestddedn"), [](QWidget* parent) -> QDialog* { return new Tqvestddedn(parent); });
}

} // namespace qv
