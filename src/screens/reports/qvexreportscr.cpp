/*
 * Lists the company's report definitions, lets the user pick one by row or number, and runs it as
 * a preview, a PDF, a spreadsheet or a blank import file. The choice travels as ctx().exportno:
 * after it is set, h04locatereport looks the report up and showDefinition reads userreportdef() to
 * settle the year, periods, staff scope and visible controls. The shared context therefore holds
 * the run's input, and what showDefinition leaves there is what runReport uses. runReport sends
 * 112 and 113 through a120longsumm and the rest through runUserReport, then leaves the screen
 * whether or not the output was made.
 */
#include "screens/reports/qvexreportscr.h"

#include "common/context.h"
#include "common/runtransaction.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/screenregistry.h"
#include "reports/user/predefreports.h"
#include "reports/user/reportdefs.h"
#include "reports/engine/reportheads.h"
#include "reports/user/userreportout.h"
#include "reports/user/userreportrun.h"
#include "reports/ytd/ytdcodesummary.h"
#include "screens/common/rangehandlers.h"
#include "screens/reports/reportwidgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

namespace {

using reportwidgets::kNoReports;
const QString kNoReportsRun = QStringLiteral("No Reports have been set up yet");
using reportwidgets::kNumberRange;
using reportwidgets::kNoSuchNumber;

// Report types "M" and "S" work on the company's current period, so their year and period boxes
// are hidden and a click on them is ignored.
bool current(const QString& reptype) { return reptype == QLatin1String("M") || reptype == QLatin1String("S"); }

} // namespace

Tqvexreport::Tqvexreport(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvexreport"), QStringLiteral("User Defined Reports"), parent)
{
    // Kept because runReport adds the report number to the shared progname; the destructor puts
    // this text back.
    savedprogcaption = repvars().progname;
    dbgreport = makeGrid(this, "dbgreport", {QStringLiteral("Number"), QStringLiteral("Report Name")}, {.oneRow = false});
    dbgreport->setMinimumHeight(200);
    edtrepno = makeEdit(this, "edtrepno", false);
    edtrepno->setMaxLength(2);
    edtrepname = makeEdit(this, "edtrepname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    lblmtdytd = makeLabel(this, "lblmtdytd", QString());
    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst Quorin sets up your requested fields"));
    lblwait->hide();
    auto* g = new QGridLayout;
    g->addWidget(dbgreport, 0, 0, 1, 4);
    g->addWidget(makeLabel(this, "lblrepno", QStringLiteral("Report Number")), 1, 0);
    g->addWidget(edtrepno, 1, 1);
    g->addWidget(makeLabel(this, "lblrepname", QStringLiteral("Report Name")), 1, 2);
    g->addWidget(edtrepname, 1, 3);
    g->addWidget(makeLabel(this, "lblscryear", QStringLiteral("Year to Accumulate")), 2, 0);
    g->addWidget(edtscryear, 2, 1);
    g->addWidget(lblmtdytd, 2, 2, 1, 2);
    g->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 3, 0);
    g->addWidget(edtfromperiod, 3, 1);
    g->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 3, 2);
    g->addWidget(edttoperiod, 3, 3);
    lblallded = makeLabel(this, "lblallded", QString());
    edtcode = makeEdit(this, "edtcode", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description")}, {.oneRow = false});
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")}, {.oneRow = false});
    dbgallow->setToolTip(QStringLiteral("Click on Required Allowance Code"));
    dbgdedn->setToolTip(QStringLiteral("Click on Required Deduction Code"));
    g->addWidget(lblallded, 4, 0);
    g->addWidget(edtcode, 4, 1);
    g->addWidget(edtdesc, 4, 2, 1, 2);
    g->addWidget(dbgallow, 5, 0, 1, 4);
    g->addWidget(dbgdedn, 6, 0, 1, 4);
    g->addWidget(lblwait, 7, 0, 1, 4);
    options->addLayout(g, optionRows++, 0, 1, 3);
    cmbqty = yesNoBox(QStringLiteral("cmbqty"), QStringLiteral("lblqty"), QStringLiteral("Export Quantity"), QStringLiteral("No"));
    cmbimport = yesNoBox(QStringLiteral("cmbimport"), QStringLiteral("lblimport"), QStringLiteral("Export for Reimport"), QStringLiteral("No"));
    cmbusd = yesNoBox(QStringLiteral("cmbusd"), QStringLiteral("lblusd"), QStringLiteral("Convert to US$"), QStringLiteral("No"));
    // The run still reads this box while it is hidden, so conversion stays at "No" unless
    // something shows or sets it.
    cmbusd->hide();
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblusd")))
        l->hide();
    btnblank = makeButton(this, "btnblank", QStringLiteral("Blank Excel Input File (F6)"), {.enterMayPress = true});
    options->addWidget(btnblank, optionRows++, 0);
    // The code lists serve reports 390 and 395 only; fillCodes shows the one that applies.
    for (QWidget* w : {static_cast<QWidget*>(dbgallow), static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(lblallded),
                       static_cast<QWidget*>(edtcode), static_cast<QWidget*>(edtdesc)})
        w->hide();
    connect(dbgreport, &QTableWidget::cellClicked, this, [this](int row, int) { dbgreportCellClick(row); });
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { codeCellClick(row); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { codeCellClick(row); });
    // editingFinished comes on Enter and also when the box loses focus, so the handler has to put
    // up with calls where nothing changed.
    connect(edtrepno, &QLineEdit::editingFinished, this, &Tqvexreport::edtrepnoExit);
    connect(btnblank, &QPushButton::clicked, this, &Tqvexreport::btnblankClick);
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edttoperiod),
                       static_cast<QWidget*>(edtrepno), static_cast<QWidget*>(edtcode)})
        w->installEventFilter(this);
}

Tqvexreport::~Tqvexreport()
{
    repvars().progname = savedprogcaption;
}

void Tqvexreport::activateOptions()
{
    Context& c = ctx();
    ReportDefVars& rv = reportdefvars();
    rv.replistmode = c.userreportmode.isEmpty() ? QStringLiteral("V") : c.userreportmode;
    specifickind = rv.specifickind;
    cmbqty->setCurrentText(QStringLiteral("No"));
    cmbimport->setCurrentText(QStringLiteral("No"));
    // The year's period range: its updated periods (every period of an earlier year).
    c.fromperiod = 1;
    // The floor of 1 keeps the range valid before the year's first update. With 7 updates in the
    // current year the range is 1 to 7; an earlier year with a periodcount of 26 gives 1 to 26,
    // and 12 stands in when no count is known.
    c.toperiod = c.viewyear == c.c2taxyear ? std::max(1, c.yearupdates) : std::max(1, c.periodcount > 0 ? c.periodcount : 12);
    // Mode "P" keeps the exportno already in the context and locates it after the set-up; the
    // other modes start from the first report found.
    if (rv.replistmode == QLatin1String("P")) {
        setWindowTitle(QStringLiteral("Export Pre-Defined Reports"));
        k07setupreports();
        h04locatereport();
    } else {
        h03firstreport();
        if (c.anyrows == QLatin1String("Y"))
            c.exportno = userreportdef().exportno;
    }
    fillList();
    // These two numbers override the specifickind taken above. It must be set before fillCodes,
    // which chooses its table and grid by it.
    if (c.exportno == 390 || c.exportno == 395) {
        specifickind = c.exportno == 390 ? QStringLiteral("A") : QStringLiteral("D");
        fillCodes();
    }
    showDefinition();
}

// Fills the grid with the report numbers of the current list mode. A mode without a range here,
// such as "M", lists every report of the company.
void Tqvexreport::fillList()
{
    dbgreport->setRowCount(0);
    const QString mode = reportdefvars().replistmode;
    QString range;
    if (mode == QLatin1String("V"))
        range = QStringLiteral(" and ((r2repno >= 21 and r2repno <= 100) or r2repno = 10)");
    else if (mode == QLatin1String("U"))
        range = QStringLiteral(" and r2repno >= 1 and r2repno <= 20");
    else if (mode == QLatin1String("P"))
        range = QStringLiteral(" and r2repno > 100 and r2repno <= 999");
    else if (mode == QLatin1String("T"))
        range = QStringLiteral(" and r2repno > 1000");
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select r2repno, r2name from qvreport where r2comp = ?") + range + QStringLiteral(" order by r2repno"),
                                     {ctx().c2comp});
    while (q.next())
        appendGridRow(dbgreport, {q.value(0).toString(), q.value(1).toString().trimmed()});
}

void Tqvexreport::fillCodes()
{
    const bool allow = specifickind == QLatin1String("A");
    QTableWidget* g = allow ? dbgallow : dbgdedn;
    g->setRowCount(0);
    QSqlQuery q = dm().ibquorin.exec(allow ? QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? order by a1allow")
                                           : QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? order by d1dedn"),
                                     {ctx().c2comp});
    while (q.next())
        appendGridRow(g, {q.value(0).toString(), q.value(1).toString().trimmed()});
    lblallded->setText(allow ? QStringLiteral("Allowance Code") : QStringLiteral("Deduction Code"));
    for (QWidget* w : {static_cast<QWidget*>(g), static_cast<QWidget*>(lblallded), static_cast<QWidget*>(edtcode),
                       static_cast<QWidget*>(edtdesc)})
        w->show();
    // Takes the first code at once, so the run has one even if the user never clicks. With no
    // codes the box keeps its text, and an empty box reads as code 0 in runReport.
    if (g->rowCount() > 0)
        codeCellClick(0);
}

void Tqvexreport::codeCellClick(int row)
{
    QTableWidget* g = specifickind == QLatin1String("A") ? dbgallow : dbgdedn;
    if (row < 0 || row >= g->rowCount())
        return;
    edtcode->setText(g->item(row, 0)->text());
    edtdesc->setText(g->item(row, 1)->text());
}

// Brings the context and the screen into line with the located report. It changes viewyear,
// fromperiod, toperiod and staffscope as well as the boxes, so call it after h04locatereport and
// before a run.
void Tqvexreport::showDefinition()
{
    Context& c = ctx();
    const UserReportDef& d = userreportdef();
    if (c.exportno == 0) {
        edtrepname->setText(kNoReports);
        return;
    }
    edtrepno->setText(QString::number(c.exportno));
    edtrepname->setText(d.repname);
    const bool summary = c.exportno == 112 || c.exportno == 113;
    lblmtdytd->setVisible(!summary);
    if (current(d.reptype)) {
        c.staffscope = QStringLiteral("C");
        lblmtdytd->setText(QStringLiteral("Current Amounts"));
        c.viewyear = c.c2taxyear;
        // This replaces any range chosen earlier. With current period 5, a range report picked
        // next starts out as 5 to 5.
        c.fromperiod = c.toperiod = c.c2period;
    } else {
        c.staffscope = QStringLiteral("Y");
        lblmtdytd->setText(d.reptype == QLatin1String("P")   ? QStringLiteral("Single Period")
                           : d.reptype == QLatin1String("A") ? QStringLiteral("Monthly")
                                                             : QStringLiteral("YTD Range"));
        if (c.viewyear <= 0)
            c.viewyear = c.c2taxyear;
        // Repairs only values that cannot be used: a toperiod of 0 in an earlier year becomes 12,
        // and a range of 9 to 4 becomes 1 to 4. A valid range survives a change of report.
        if (c.toperiod < 1)
            c.toperiod = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : 12);
        if (c.fromperiod < 1 || c.fromperiod > c.toperiod)
            c.fromperiod = 1;
        // A single-period report runs on the "to" period, the only one of the two that showPeriods
        // leaves visible.
        if (d.reptype == QLatin1String("P"))
            c.fromperiod = c.toperiod;
    }
    // Types "T" and "S" offer no preview, PDF or blank file. Hiding btnblank also turns off F6,
    // since btnblankClick tests its visibility. The controls come back when another type is
    // chosen.
    const bool single = d.reptype == QLatin1String("T") || d.reptype == QLatin1String("S");
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(btnblank)})
        w->setVisible(!single);
    // Has to follow the loop above, which would otherwise show the preview and PDF images again.
    if (c.exportno == 33) {
        imgpreview->hide();
        imgpdf->hide();
        dbgreport->hide();
        edtrepno->hide();
    }
    showPeriods();
    buildFileName();
}

void Tqvexreport::showPeriods()
{
    const Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    const bool range = !current(userreportdef().reptype);
    edtscryear->setVisible(range);
    edtfromperiod->setVisible(range && userreportdef().reptype != QLatin1String("P"));
    edttoperiod->setVisible(range);
}

void Tqvexreport::dbgreportCellClick(int row)
{
    if (row < 0 || row >= dbgreport->rowCount())
        return;
    ctx().exportno = dbgreport->item(row, 0)->text().toInt();
    h04locatereport();
    showDefinition();
}

// Accepts a typed report number, or puts the former one back when the box is empty, the number is
// outside the mode's range or no such report is found.
void Tqvexreport::edtrepnoExit()
{
    Context& c = ctx();
    const QString before = QString::number(c.exportno);
    if (edtrepno->text().isEmpty()) {
        edtrepno->setText(before);
        return;
    }
    const int n = edtrepno->text().toInt();
    // Without a change there is nothing to look up, and the periods already set are left alone.
    if (n == c.exportno)
        return;
    const QString mode = reportdefvars().replistmode;
    if ((mode == QLatin1String("U") && (n <= 20 || n > 100 || n == 10)) || (mode == QLatin1String("M") && n <= 100)) {
        dialogs().message(kNumberRange);
        edtrepno->setText(before);
        return;
    }
    const int held = c.exportno;
    // h04locatereport takes the number from the context, so it is set before the lookup and put
    // back from held if foundflag is not "Y".
    c.exportno = n;
    h04locatereport();
    if (c.foundflag != QLatin1String("Y")) {
        dialogs().message(kNoSuchNumber);
        c.exportno = held;
        edtrepno->setText(before);
        return;
    }
    showDefinition();
}

void Tqvexreport::periodBoxClick()
{
    if (current(userreportdef().reptype))
        return;
    // The range dialog is an optional handler; when none is installed the periods are only checked
    // and shown again.
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    Context& c = ctx();
    // A reversed range is closed up to its start: 8 to 5 becomes 8 to 8.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    if (userreportdef().reptype == QLatin1String("P"))
        c.fromperiod = c.toperiod;
    // Called once the range is final, after the corrections above. 112 and 114 take the allowance
    // routine, 113 and 115 the deduction one.
    if (c.exportno == 112 || c.exportno == 114)
        k54ytdallows();
    else if (c.exportno == 113 || c.exportno == 115)
        k55ytddedns();
    showPeriods();
    buildFileName();
}

// Builds the title from the report name and its periods. A "Y" report named "Hours" over 3 to 6
// gives "Hours Per 3 to 6"; types "P" and "S" give one period, as in "Hours Per 6"; other types
// carry no period.
QString Tqvexreport::fileTitle() const
{
    const Context& c = ctx();
    const QString t = userreportdef().reptype;
    QString title = userreportdef().repname;
    if (t == QLatin1String("P") || t == QLatin1String("S"))
        title += QStringLiteral(" Per ") + QString::number(c.toperiod);
    else if (t == QLatin1String("Y") || t == QLatin1String("T"))
        title += QStringLiteral(" Per ") + QString::number(c.fromperiod) + QStringLiteral(" to ") + QString::number(c.toperiod);
    if (blank_)
        title += QStringLiteral(" Blank");
    return title;
}

// Any print mode other than "P", "F" and "I" gets the Excel question. The PDF question is a fixed
// text without the report number.
QString Tqvexreport::question(const QString& printmode) const
{
    const QString which = QString::number(ctx().exportno) + QStringLiteral(" - ") + userreportdef().repname + QLatin1Char('?');
    if (printmode == QLatin1String("P"))
        return QStringLiteral("Are you sure you want to Preview Report Number ") + which;
    if (printmode == QLatin1String("F"))
        return kPdfQuestion;
    if (printmode == QLatin1String("I"))
        return QStringLiteral("Are you sure you want to Create Blank Excel Import File for Report Number ") + which;
    return QStringLiteral("Are you sure you want to Create Excel File for Report Number ") + which;
}

void Tqvexreport::btnblankClick()
{
    // F6 arrives here too, even when the button is hidden for this report, so visibility is tested
    // before asking.
    if (!btnblank->isVisible() || !dialogs().confirm(question(QStringLiteral("I"))))
        return;
    ctx().printmode = QStringLiteral("I");
    // Set before the name is rebuilt, because fileTitle adds " Blank" only when this is on;
    // runReport then reads the finished outfilepath.
    blank_ = true;
    buildFileName();
    runReport();
}

// Runs the chosen report in the context's printmode and returns whether the output was made. The
// options are read from the controls, so they must be settled before the call.
bool Tqvexreport::runReport()
{
    Context& c = ctx();
    const QString mode = c.printmode;
    // Number 0 means that no report is selected; the screen closes after the message and no
    // transaction is opened.
    if (c.exportno == 0) {
        dialogs().message(kNoReportsRun);
        btnexitClick();
        return false;
    }
    lblwait->show();
    // Numbers below 100 get one leading zero: 33 gives " AD033" and 112 gives " AD112". Starting
    // from savedprogcaption keeps a second run from adding to the first one's text.
    repvars().progname = savedprogcaption + QStringLiteral(" AD") + (c.exportno < 100 ? QStringLiteral("0") : QString()) + QString::number(c.exportno);
    // The code and its kind are handed over first, then the set-up is repeated and the report
    // located again, so that the run works from the code now in the box.
    if (c.exportno == 390 || c.exportno == 395) {
        reportdefvars().specificcode = edtcode->text().toInt();
        reportdefvars().specifickind = specifickind;
        k07setupreports();
        h04locatereport();
    }
    if (c.exportno == 33) {
        // The client extract: master-file columns 1 to 4 (their texts), allowances 5 to 8.
        UserReportDef& d = userreportdef();
        // Columns are counted from 1, so element 0 is left as it is. This changes the shared
        // definition and must come before runUserReport.
        for (int n = 1; n <= 8; ++n)
            d.column[size_t(n)].fieldtype = n <= 4 ? 4 : 1;
    }
    const FrameOptions f = frameOptions();
    bool ok = false;
    // The run fills the work fields of the pay-master rows (figures and print marks, missing rows
    // added) and the pay points' counts for this output only. They are written in one transaction
    // that is rolled back once the output is made, whether it was made or not: the period's
    // pay-master rows stay as the pay run stored them.
    RunTransaction workRows;
    if (c.exportno == 112 || c.exportno == 113) {
        CodeSummaryOptions o;
        o.report = c.exportno;
        o.year = c.viewyear;
        o.fromperiod = c.fromperiod;
        o.toperiod = c.toperiod;
        // The summary run is given "E" in place of "I", while the other branch passes "I" through
        // unchanged.
        o.printmode = mode == QLatin1String("I") ? QStringLiteral("E") : mode;
        o.path = vars().outfilepath;
        ok = a120longsumm(o).ok;
        // Only preview and PDF need the separate output step; for the other modes the result of
        // a120longsumm is final.
        if (ok && (mode == QLatin1String("P") || mode == QLatin1String("F"))) {
            UserOutputOptions out;
            out.printmode = mode;
            out.fromppt = f.fromppt;
            out.toppt = f.toppt;
            out.newPage = cmbnewpage->currentText() == QLatin1String("Yes");
            ok = outputUserReport(out);
        }
    } else {
        UserRunOptions o;
        o.printmode = mode;
        o.year = c.viewyear;
        // Current-period types take the company's period straight from c2period, whatever range
        // the context holds.
        o.fromperiod = current(userreportdef().reptype) ? c.c2period : c.fromperiod;
        o.toperiod = current(userreportdef().reptype) ? c.c2period : c.toperiod;
        o.fromppt = f.fromppt;
        o.toppt = f.toppt;
        o.firstemp = f.firstemp;
        o.lastemp = f.lastemp;
        o.staffscope = c.staffscope;
        o.quantity = cmbqty->currentText() == QLatin1String("Yes");
        o.convertusd = cmbusd->currentText() == QLatin1String("Yes");
        o.progress = &runprogress;
        const UserRunResult r = runUserReport(o);
        FrameCounts n;
        n.read = r.read;
        n.marked = r.printed;
        // The counts are shown for a failed run too, before its result is tested.
        showCounts(n);
        // A failed run skips the output, and ok stays false.
        if (r.ok) {
            UserOutputOptions out;
            out.printmode = mode;
            out.fromppt = f.fromppt;
            out.toppt = f.toppt;
            out.firstemp = f.firstemp;
            out.lastemp = f.lastemp;
            out.newPage = cmbnewpage->currentText() == QLatin1String("Yes");
            out.direct = r.direct;
            ok = outputUserReport(out);
        }
    }
    // Comes after both branches because outputUserReport still has to run inside the transaction.
    workRows.rollback();
    lblwait->hide();
    btnexitClick();
    return ok;
}

void Tqvexreport::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6) {
        btnblankClick();
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F11) {
        // The lists in turn: user reports, input layouts, every row, predefined.
        QString& mode = reportdefvars().replistmode;
        // "V" is only a starting list: the cycle goes U, M, P and back to U, and any other mode
        // also leads to U. Just the grid is refilled; the chosen report and its boxes stay until a
        // row or number is picked.
        mode = mode == QLatin1String("V")   ? QStringLiteral("U")
               : mode == QLatin1String("U") ? QStringLiteral("M")
               : mode == QLatin1String("M") ? QStringLiteral("P")
                                            : QStringLiteral("U");
        fillList();
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvexreport::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear || watched == edtfromperiod || watched == edttoperiod) {
            // Tells which end of the range was clicked, "T" for the "to" box and "F" for the year
            // and "from" boxes; it is set before the range dialog is called.
            ctx().kindletter = watched == edttoperiod ? QStringLiteral("T") : QStringLiteral("F");
            periodBoxClick();
            // The press is used up here, so the box itself never handles it.
            return true;
        }
        if (watched == edtcode) {
            (specifickind == QLatin1String("A") ? dbgallow : dbgdedn)->setFocus();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && watched == edtrepno) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            btnexitClick();
            return true;
        }
        if (refuseNumberKey(k, NumericSet::Digits)) return true;
    }
    // Returning true stops the key here; passed on, it could reach keyPressEvent and ask the
    // question a second time.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F6) {
        btnblankClick();
        return true;
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

// Registers a factory under the class name. Each call makes a new screen, which a non-null parent
// owns by Qt's rules.
void installUserReportScreen()
{
    screens().registerScreen(QStringLiteral("Tqvexreport"), [](QWidget* parent) -> QDialog* { return new Tqvexreport(parent); });
}

} // namespace qv
