/*
 * Shows and outputs the control totals of one period, for the whole company or, with bypoint, for
 * a range of pay points. The first show loads the year, the period list and the calendar grid; the
 * period box, the grid and the year box then change the year and period in the shared context.
 * Buttons, images, keys and the navigator all lead to run, which settles the period that can be
 * shown, and from there to print, which calls the matching report. The running flag blocks further
 * input until print has finished. The control sheet is created at opening and before each company
 * print, and freed with the screen.
 */
#include "screens/reports/qvqcototsscr.h"

#include "codes/paypoints.h"
#include "common/calendar.h"
#include "common/boxkey.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/texthelpers.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/period/controlbypoint.h"
#include "reports/period/controlexcel.h"
#include "reports/period/controltotals.h"
#include "reports/engine/reportheads.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/widgetfields.h"
#include "screens/common/numberkeys.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// Blanks around the stored flag do not count but case does: "N " matches "N", while "n" and an
// empty flag do not.
bool trimmedIs(const QString& v, const char* letter) { return v.trimmed() == QLatin1String(letter); }

// The company row of a period exists.
bool hasCompanyRow(int year, int period)
{
    // Pay point 999 carries the company totals. A count gives 0 rather than no row when nothing
    // matches, so the comparison needs no null test.
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from qvcotots where c7comp = ? and c7ppt = '999' and "
                                               "c7taxyear = ? and c7period = ?"),
                                {ctx().c2comp, year, period})
               .toInt()
           > 0;
}

} // namespace

// Both screens create the same edits and hide those they do not use, because filename and
// showicons work on the widgets without asking whether they are in view.
Tqvqcotots::Tqvqcotots(QWidget* parent, bool bypoint) : QDialog(parent), bypoint_(bypoint)
{
    setObjectName(bypoint ? QStringLiteral("qvqcotota") : QStringLiteral("qvqcotots"));
    setWindowTitle(bypoint ? QStringLiteral("Control Totals Report by Pay Point") : kControlTotalsCaption);
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 3);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    const std::pair<const char*, QLineEdit*> status[] = {{"Tax Year", edttaxyear},     {"Updates This Year", edtupdates},
                                                         {"Pay Days Left", edtpdaysleft}, {"Pay Period", edtperiod},
                                                         {"Pay Date", edtpaydate}};
    int col = 0;
    for (const auto& [caption, edit] : status) {
        head->addWidget(new QLabel(QString::fromLatin1(caption), this), 1, col);
        head->addWidget(edit, 2, col++);
    }
    top->addLayout(head);

    auto* choice = new QGridLayout;
    auto* lblscryear = makeLabel(this, "lblscryear", QStringLiteral("Year to View"));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    auto* lblperiod = makeLabel(this, "lblperiod", QStringLiteral("Pay Period"));
    cmbperiod = makeCombo(this, "cmbperiod", {}, {.visibleItems = 25, .hint = QStringLiteral("Change Pay Period")});
    lblformat = makeLabel(this, "lblformat", QStringLiteral("Old Format"));
    cmbformat = makeCombo(this, "cmbformat", {QStringLiteral("No"), QStringLiteral("Yes")});
    lblformat->hide();
    cmbformat->hide();
    choice->addWidget(lblscryear, 0, 0);
    choice->addWidget(edtscryear, 0, 1);
    choice->addWidget(lblperiod, 0, 2);
    choice->addWidget(cmbperiod, 0, 3);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edttoppt = makeEdit(this, "edttoppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    edttopptdesc = makeEdit(this, "edttopptdesc", true);
    if (bypoint) {
        choice->addWidget(new QLabel(QStringLiteral("From Pay Point"), this), 1, 0);
        choice->addWidget(edtfromppt, 1, 1);
        choice->addWidget(edtfrompptdesc, 1, 2, 1, 2);
        choice->addWidget(new QLabel(QStringLiteral("To Pay Point"), this), 2, 0);
        choice->addWidget(edttoppt, 2, 1);
        choice->addWidget(edttopptdesc, 2, 2, 1, 2);
        for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc}) {
            e->setToolTip(QStringLiteral("Click here to change the Pay Point Range"));
            e->installEventFilter(this);
        }
    } else {
        // These edits are in no layout here; left visible they would lie over the top left corner
        // of the dialog.
        for (QLineEdit* e : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc}) e->hide();
    }
    top->addLayout(choice);

    // The three columns have to keep the order of the select in periodlist, which fills them by
    // position.
    dbgcodate = makeGrid(this, "dbgcodate", {QStringLiteral("Period"), QStringLiteral("Pay Day"), QStringLiteral("Use US$")},
                         {.oneRow = false, .rowHeads = true, .stretchLast = true});
    top->addWidget(dbgcodate);
    // The calendar's navigator.
    DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* nav = new QHBoxLayout(DBNav1);
    nav->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> navs[] = {{"nbFirst", "First record"}, {"nbPrior", "Prior record"},
                                                        {"nbNext", "Next record"},   {"nbLast", "Last record"}};
    // The index is the button number DBNav1Click receives, so this order has to match nbFirst,
    // nbPrior and nbNext, with the last button as its default case.
    for (int i = 0; i < 4; ++i) {
        QToolButton* b = placed(nav, makeImage(DBNav1, QLatin1String(navs[i].first), QLatin1String(navs[i].second)));
        connect(b, &QToolButton::clicked, this, [this, i] { DBNav1Click(i); });
    }
    nav->addStretch();
    top->addWidget(DBNav1);

    auto* files = new QGridLayout;
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    files->addWidget(new QLabel(bypoint ? QStringLiteral("PDF File Name") : QStringLiteral("Excel File Name"), this), 0, 0);
    files->addWidget(edtfilename, 0, 1);
    if (bypoint) {
        // Hidden rather than left out, since filename fills it on both screens.
        edtfolder->hide();
    } else {
        files->addWidget(new QLabel(QStringLiteral("Excel Folder"), this), 1, 0);
        files->addWidget(edtfolder, 1, 1);
    }
    files->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), 2, 0);
    files->addWidget(edtpfolder, 2, 1);
    top->addLayout(files);

    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst the Table is being filtered"));
    lblwait->hide();
    top->addWidget(lblwait);

    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit}) buttons->addWidget(b);
    // The output images, the screen's usual way to run it; the company screen's buttons are only
    // reached through the images and keys.
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"));
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) buttons->addWidget(b);
    top->addLayout(buttons);
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
        b->setVisible(bypoint && trimmedIs(ctx().p7flag23, "N"));
    connect(imgpreview, &QToolButton::clicked, this, &Tqvqcotots::btnpreviewClick);
    connect(imgpdf, &QToolButton::clicked, this, &Tqvqcotots::btnpdfClick);
    connect(imgexcel, &QToolButton::clicked, this, &Tqvqcotots::btnexcelClick);
    connect(imgexit, &QToolButton::clicked, this, &Tqvqcotots::btnexitClick);

    connect(btnpreview, &QPushButton::clicked, this, &Tqvqcotots::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqcotots::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqcotots::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqcotots::btnexitClick);
    // The activated signal comes only from a choice by the user. periodlist and run can therefore
    // set the box without starting cmbperiodClick, and code that wants its effect has to call it,
    // as dbgcodateCellClick does.
    connect(cmbperiod, &QComboBox::activated, this, &Tqvqcotots::cmbperiodClick);
    connect(dbgcodate, &QTableWidget::cellClicked, this, [this](int row, int) { dbgcodateCellClick(row); });
    edtscryear->installEventFilter(this);
}

// Releases the sheet of createqvqcotots. It also runs for a screen that was never shown, so
// freeing has to work without a create before it.
Tqvqcotots::~Tqvqcotots() { freeqvqcotots(); }

void Tqvqcotots::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show activates; showing the screen again keeps the chosen year and period.
    if (!activated) {
        activated = true;
        FormActivate();
    }
}

void Tqvqcotots::FormActivate()
{
    Context& c = ctx();
    a003startup();
    ensureNetSalaryCode();
    // The images at opening; the buttons by pay point by the company's icon setting.
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->show();
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit}) b->setVisible(bypoint_ && trimmedIs(c.p7flag23, "N"));
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // The opening state is the current tax year and current period; by pay point the year may
    // still move back below.
    c.viewyear = c.c2taxyear;
    c.workyear = c.viewyear;
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.viewyear));
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    edtperiod->setText(QString::number(c.c2period));
    c.toperiod = c.c2period;
    c.viewperiod = c.toperiod;
    c.callmode = QStringLiteral("C");
    c.printmode = QStringLiteral("P");
    cmbformat->setCurrentText(QStringLiteral("No"));
    b58companyfolder();
    if (bypoint_) {
        // The latest year of this company's totals, this tax year or the one before, is shown.
        const QVariant latest = dm().ibquorin.scalar(
            QStringLiteral("select max(c7taxyear) from qvcotots where c7comp = ? and c7ppt = '999' and c7taxyear > ? and c7taxyear < ?"),
            {c.c2comp, c.c2taxyear - 2, c.c2taxyear + 1});
        // The bounds leave two years: for tax year 2024 the query looks above 2022 and below 2025,
        // so at 2023 and 2024. Without any totals the maximum is null and the current tax year
        // stays.
        if (!latest.isNull() && latest.toInt() > 0) {
            c.viewyear = c.workyear = latest.toInt();
            edtscryear->setText(QString::number(c.viewyear));
            // Called only when the year has moved, and before periodlist, which goes by
            // yearupdates for a year other than the current one.
            if (c.viewyear != c.c2taxyear) a231updatestaxyr();
        }
    }
    // In this order, because the file name carries the toperiod that periodlist sets.
    periodlist();
    filename();
    dbgcodate->setMinimumHeight(trimmedIs(c.c2paid, "M") ? 300 : 646);
    if (bypoint_) {
        // Every pay point; another range through the range dialog.
        e09startppt();
        showppts();
    }
    createqvqcotots();
    // Starts the preview from within the first show, after the list, the range and the sheet are
    // ready; the flag has to be set before the screen is shown.
    if (runonopen)
        run(QStringLiteral("P"));
}

// Rebuilds the period box and the calendar grid for viewyear and moves toperiod and viewperiod to
// the last period offered, so a period chosen earlier is lost.
void Tqvqcotots::periodlist()
{
    Context& c = ctx();
    a139checkdate();
    // The current tax year lists up to the current period, another year up to its updates: with
    // c2period 5 the box offers 1 to 5, and with yearupdates 0 in another year it offers just 1.
    c.toperiod = c.viewyear == c.c2taxyear ? c.c2period : c.yearupdates;
    if (c.toperiod < 1) c.toperiod = 1;
    cmbperiod->clear();
    for (int p = 1; p <= c.toperiod; ++p) cmbperiod->addItem(QString::number(p));
    cmbperiod->setCurrentText(QString::number(c.toperiod));
    c.viewperiod = c.toperiod;
    dbgcodate->setRowCount(0);
    // The currency of a paid period is the letter the pay run marked it with on its company totals;
    // a period without them shows its calendar row's (the take-on's letter, which a later change
    // of the payment currency leaves as it was).
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d.c3period, d.c3payday, coalesce(nullif(trim(t.c7usenostra), ''), d.c3usenostra) "
                                                    "from qvcodates d left join qvcotots t on t.c7comp = d.c3comp and t.c7taxyear = d.c3year "
                                                    "and t.c7period = d.c3period and t.c7ppt = ? where d.c3comp = ? and d.c3year = ? "
                                                    "order by d.c3period"),
                                     {texthelpers::kCompanyTotal, c.c2comp, c.viewyear});
    // The left join keeps periods that have no totals row. A blank c7usenostra counts as missing
    // too: trim makes it empty, nullif makes it null, and coalesce falls back to c3usenostra.
    while (q.next()) {
        const int row = dbgcodate->rowCount();
        dbgcodate->insertRow(row);
        // Trimmed, because dbgcodateCellClick looks for the period text among the entries of the
        // period box.
        for (int col = 0; col < 3; ++col) dbgcodate->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
    }
}

// Copies the range from the context to the boxes. print reads it back from the boxes, so a change
// of range has to pass through here to take effect.
void Tqvqcotots::showppts()
{
    const Context& c = ctx();
    edtfromppt->setText(c.fromppt.trimmed());
    edtfrompptdesc->setText(c.fromppttext.trimmed());
    edttoppt->setText(c.toppt.trimmed());
    edttopptdesc->setText(c.toppttext.trimmed());
}

void Tqvqcotots::pptboxClick(QObject* box)
{
    Context& c = ctx();
    const bool from = box == edtfromppt || box == edtfrompptdesc;
    // The letter and entrytext tell the dialog which end is being changed and what it holds now.
    // With an empty end, or no dialog installed, the click does nothing more.
    c.kindletter = from ? QStringLiteral("N") : QStringLiteral("Y");
    c.entrytext = from ? c.fromppt : c.toppt;
    if (c.entrytext.trimmed().isEmpty() || !rangeDialogs().showpprange) return;
    rangeDialogs().showpprange();
    showppts();
}

void Tqvqcotots::filename()
{
    Context& c = ctx();
    // For period 5 the title begins "Control Per 5-", or " Ppt Control Per 5-" by pay point,
    // followed by the suffix from the two company flags. toperiod has to be final before this.
    c.outfiletitle = (bypoint_ ? QStringLiteral(" Ppt Control Per ") : QStringLiteral("Control Per ")) + QString::number(c.toperiod) + QLatin1Char('-')
                     + controlFileSuffix(c.q1flag91, c.q1flag93);
    c.callmode = QStringLiteral("C");
    // Chosen only while no extension is set; one already in the context is kept, whatever
    // p7flag109 says.
    if (c.outfileext.isEmpty()) c.outfileext = trimmedIs(c.p7flag109, "Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    // Builds the name from the context, so the title, callmode and extension come before it and
    // the boxes are filled after it.
    n127filename();
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvqcotots::cmbperiodClick()
{
    Context& c = ctx();
    // The year and period go into the context first, since the pay date lookup and the file name
    // that follow work from there.
    c.toperiod = cmbperiod->currentText().toInt();
    c.viewperiod = c.toperiod;
    c.workyear = c.viewyear;
    j71codatepaydate();
    filename();
}

void Tqvqcotots::dbgcodateCellClick(int row)
{
    // A click outside the rows or on a row without a period cell changes nothing.
    if (row < 0 || row >= dbgcodate->rowCount() || !dbgcodate->item(row, 0)) return;
    const QString period = dbgcodate->item(row, 0)->text();
    // The calendar can hold periods beyond those in the box, and a box that cannot be edited
    // ignores a text it does not list. With 1 to 5 listed, a click on period 8 adds 8 and then
    // selects it.
    if (cmbperiod->findText(period) < 0) cmbperiod->addItem(period);
    cmbperiod->setCurrentText(period);
    cmbperiodClick();
}

void Tqvqcotots::DBNav1Click(int button)
{
    if (running || dbgcodate->rowCount() == 0) return;
    // Without a current row this is -1: Prior gives max(0, -2) = 0 and Next goes to 0 as well. At
    // either end the row stays put, with 12 rows Next on row 11 gives 11, and the preview still
    // runs.
    int row = dbgcodate->currentRow();
    switch (button) {
    case nbFirst: row = 0; break;
    case nbPrior: row = std::max(0, row - 1); break;
    case nbNext: row = row < 0 ? 0 : std::min(dbgcodate->rowCount() - 1, row + 1); break;
    default: row = dbgcodate->rowCount() - 1; break;
    }
    dbgcodate->setCurrentCell(row, 0);
    // Selecting a cell from code does not send cellClicked, so the period is taken over by this
    // call.
    dbgcodateCellClick(row);
    // By pay point the preview goes through its button, as F5 does.
    if (bypoint_)
        btnpreview->click();
    else
        run(QStringLiteral("P"));
}

void Tqvqcotots::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    edtscryear->setText(QString::number(ctx().viewyear));
    // The new year changes how many periods there are, so the list comes first and the name, which
    // needs its toperiod, second.
    periodlist();
    filename();
}

void Tqvqcotots::btnpreviewClick() { run(QStringLiteral("P")); }
void Tqvqcotots::btnpdfClick() { run(QStringLiteral("F")); }

void Tqvqcotots::btnexcelClick()
{
    // The question belongs to the button and the image; F8 goes straight to excel.
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to output an Excel file with the Control Totals?"))) return;
    excel();
}

void Tqvqcotots::excel()
{
    ctx().callmode = QStringLiteral("C");
    ctx().reportno = bypoint_ ? 2 : 1;   // every pay point's lines, or the company's
    run(QStringLiteral("E"));
}

void Tqvqcotots::btnexitClick() { close(); }

void Tqvqcotots::showcontrols(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(btnpreview), static_cast<QWidget*>(btnpdf), static_cast<QWidget*>(btnexcel),
                       static_cast<QWidget*>(cmbperiod), static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(dbgcodate)})
        w->setEnabled(on);
    // The waiting text is the reverse of the controls: visible while they are disabled.
    lblwait->setVisible(!on);
}

void Tqvqcotots::showicons()
{
    WidgetControl preview(imgpreview), pdf(imgpdf), excel(imgexcel), exit(imgexit);
    // The order preview, PDF, Excel, exit is what n137showicon receives. The wrappers are local
    // and last only for this call.
    ShownControl* images[4] = {&preview, &pdf, &excel, &exit};
    n137showicon(images);
    if (bypoint_)
        for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit}) b->setVisible(trimmedIs(ctx().p7flag23, "N"));
}

// Every output passes here. It takes the period from the box, and for the current period with
// p7flag87 at "N" decides by yearupdates whether to print, step back or stop; every other period
// goes straight to print.
void Tqvqcotots::run(const QString& printmode)
{
    if (running) return;
    Context& c = ctx();
    c.printmode = printmode;
    c.toperiod = cmbperiod->currentText().toInt();
    // The current period before its pay generation: the last generated period instead.
    if (c.viewyear == c.c2taxyear && c.toperiod == c.c2period && trimmedIs(c.p7flag87, "N")) {
        // With yearupdates 4 and period 5 chosen: if period 5 has no company row, period 4 is
        // shown; if it has one, 5 stays. The message appears in both cases. toperiod is at least 2
        // here, so stepping back never reaches 0.
        if (c.yearupdates > 0 && c.yearupdates < c.toperiod) {
            if (!hasCompanyRow(c.viewyear, c.toperiod)) --c.toperiod;
            const ControlPeriod p = readControlPeriod(c.viewyear, c.toperiod);
            dialogs().message(QStringLiteral("Showing details for last Pay Run until Pay Generation rerun. \n\r"
                                             "Last Pay Generation used Version ")
                              + c.c7rel + QStringLiteral(" of Quorin for Period ") + QString::number(c.toperiod)
                              + QStringLiteral(" of ") + QString::number(c.viewyear) + QStringLiteral(" - Pay Date ")
                              + p.checkdate);
            if (cmbperiod->findText(QString::number(c.toperiod)) < 0) cmbperiod->addItem(QString::number(c.toperiod));
            cmbperiod->setCurrentText(QString::number(c.toperiod));
        } else if (c.yearupdates == 0) {
            // No updates this year: if this call moves the view to a year that has some, the
            // screen is refilled for its last period and the run ends without output, so the user
            // has to start it again. Otherwise only the message appears.
            a137thisyrlastyr();
            if (c.viewyear != c.c2taxyear && c.yearupdates > 0) {
                edtscryear->setText(QString::number(c.viewyear));
                periodlist();
                cmbperiod->setCurrentText(QString::number(c.yearupdates));
                c.toperiod = c.yearupdates;
                filename();
            } else {
                dialogs().message(QStringLiteral("Please run Pay Generation First"));
            }
            return;
        } else if (bypoint_) {
            // The current period with pay updates at or beyond it: nothing to show yet.
            cmbperiod->setFocus();
            // This stop is for the pay point screen alone; the company screen goes on to print in
            // the same state.
            return;
        }
    }
    print();
}

void Tqvqcotots::print()
{
    Context& c = ctx();
    // Set before anything else and cleared last: run, the navigator, the keys and the pay point
    // boxes all test it, so no second run or range change starts in between.
    running = true;
    // Named again because run may have gone back a period since the name was last built.
    filename();
    showcontrols(false);
    // The images (and the buttons) are hidden while the run lasts; afterwards the company's icon
    // setting says which come back.
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel),
                       static_cast<QWidget*>(imgexit)})
        w->hide();
    if (bypoint_)
        for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit}) b->hide();
    c.viewperiod = c.toperiod;
    // Unsplit control lines of 2021 are split by the sheet as it reads them; viewing writes nothing.
    if (bypoint_) {
        // The boxes, not the context, decide the range that is printed; boxKey turns their text
        // into pay point keys.
        c.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
        c.toppt = boxKey(edttoppt->text(), KeyKind::PayPoint);
        printcontrolbypoint();
    } else if (c.printmode == QLatin1String("E")) {
        prepcontrolexcel();   // the control lines' own spreadsheet
    } else {
        createqvqcotots();   // a fresh sheet: every print sets its lines again
        printcontroltotals(c.viewyear, c.toperiod);
    }
    showcontrols(true);
    showicons();
    edtcompanyname->setFocus();
    running = false;
}

void Tqvqcotots::keyPressEvent(QKeyEvent* e)
{
    // Swallows every key during a run, Esc included, so the keyboard cannot close the screen under
    // the report.
    if (running) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F5: btnpreviewClick(); return;
    case Qt::Key_F10: btnpdfClick(); return;
    case Qt::Key_F8:
        // By pay point F8 does nothing; there the spreadsheet is reached through the image or the
        // button, with its question.
        if (!bypoint_) excel();
        return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default:
        // By pay point, a key that refuseNumberKey turns down ends here and does not reach
        // QDialog.
        if (bypoint_ && refuseNumberKey(e, NumericSet::Digits)) {
            e->accept();
            return;
        }
        QDialog::keyPressEvent(e);
    }
}

bool Tqvqcotots::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == edtscryear && e->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    if (bypoint_ && e->type() == QEvent::MouseButtonPress
        && (watched == edtfromppt || watched == edtfrompptdesc || watched == edttoppt || watched == edttopptdesc)) {
        // During a run the press is still swallowed but opens no range dialog, so the range cannot
        // change under the report.
        if (!running) pptboxClick(watched);
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
