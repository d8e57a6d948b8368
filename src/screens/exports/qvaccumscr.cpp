/*
 * Runs the cost centre analysis: a dialog collects the year, periods, pay points, cost centres and
 * options, an accumulation run posts the figures, and report forms then turn them into a preview,
 * a PDF, a spreadsheet or a Pastel file. Most choices live in the shared context, not in the
 * dialog, so a chooser changes the context and FormActivate then brings the boxes and the file
 * name back into line with it. A run freezes the choices into a CostOptions, and the forms read
 * their figures back from the database, so analyse has to succeed before anything is built. The
 * print mode in the context selects the kind of output and part of the file name. The same dialog
 * also serves d83costcentre, which drives it from code for report 2.
 */
#include "screens/exports/qvaccumscr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "exports/costlayouts.h"
#include "employees/paymaster.h"
#include "payroll/calc/costsplit.h"
#include "payroll/paygen/paygen.h"
#include "platform/dialogs.h"
#include "common/passwords.h"
#include "platform/progress.h"
#include "reports/common/commonqueries.h"
#include "reports/engine/reportrequest.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenfit.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportscreens.h"
#include "screens/returns/returnscreenparts.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The two lists differ only in the order the entries are shown; the value is read by its text.
const QStringList kNoYes{QStringLiteral("No"), QStringLiteral("Yes")};
const QStringList kYesNo{QStringLiteral("Yes"), QStringLiteral("No")};

// Compares the text because index 1 is "Yes" in one list and "No" in the other.
bool yes(const QComboBox* c) { return c->currentText() == QLatin1String("Yes"); }

} // namespace

// Builds the boxes, wires them up, then loads the values. The combo boxes get their default texts
// before their signals are connected, so those defaults do not start FormActivate on a half-built
// screen.
Tqvaccum::Tqvaccum(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvaccum"));
    // The fields stand on a page that scrolls; the buttons stay in view below it.
    auto* page = new QWidget(this);
    edtcompany = makeEdit(page, "edtcompany", true);
    edtcompanyname = makeEdit(page, "edtcompanyname", true);
    edtpaydate = makeEdit(page, "edtpaydate", true);
    edttaxyear = makeEdit(page, "edttaxyear", true);
    edtupdates = makeEdit(page, "edtupdates", true);
    edtpdaysleft = makeEdit(page, "edtpdaysleft", true);
    edtperiod = makeEdit(page, "edtperiod", true);
    edtytdemp = makeEdit(page, "edtytdemp", true);
    edtscryear = makeEdit(page, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    edtfromperiod = makeEdit(page, "edtfromperiod", true);
    edttoperiod = makeEdit(page, "edttoperiod", true);
    edtfromdate = makeEdit(page, "edtfromdate", true);
    edttodate = makeEdit(page, "edttodate", true);
    edtfromppt = makeEdit(page, "edtfromppt", true);
    edtfrompptdesc = makeEdit(page, "edtfrompptdesc", true);
    edttoppt = makeEdit(page, "edttoppt", true);
    edttopptdesc = makeEdit(page, "edttopptdesc", true);
    edtfrommanno = makeEdit(page, "edtfrommanno", true);
    edttomanno = makeEdit(page, "edttomanno", true);
    edtfromcost = makeEdit(page, "edtfromcost", false);
    edtfromcostname = makeEdit(page, "edtfromcostname", true);
    edttocost = makeEdit(page, "edttocost", false);
    edttocostname = makeEdit(page, "edttocostname", true);
    edtfilename = makeEdit(page, "edtfilename", true);
    edtfolder = makeEdit(page, "edtfolder", true);
    edtpfolder = makeEdit(page, "edtpfolder", true);
    cmbcurrent = makeCombo(page, "cmbcurrent", kNoYes, {.current = QStringLiteral("Yes")});
    cmbboth = makeCombo(page, "cmbboth",
                        {QStringLiteral("Month to Date Only"), QStringLiteral("Year to Date Only"), QStringLiteral("Both MTD & YTD")},
                        {.current = QStringLiteral("Month to Date Only")});
    cmbactual = makeCombo(page, "cmbactual", {QStringLiteral("Current"), QStringLiteral("Actual")}, {.current = QStringLiteral("Current")});
    cmbactual->setToolTip(QStringLiteral("Actual Cost Centre was the  Cost Centre allocated to each Employee in each Pay Period as opposed "
                                         "to the one allocated now"));
    cmbusd = makeCombo(page, "cmbusd", kYesNo, {.current = QStringLiteral("No")});
    cmbstime = makeCombo(page, "cmbstime", kNoYes, {.current = QStringLiteral("No")});
    cmbaids = makeCombo(page, "cmbaids", kNoYes, {.current = QStringLiteral("No")});
    cmbmedaid = makeCombo(page, "cmbmedaid", kYesNo, {.current = QStringLiteral("No")});
    cmbnewpage = makeCombo(page, "cmbnewpage", kYesNo, {.current = QStringLiteral("Yes")});
    cmbshowbyppt = makeCombo(page, "cmbshowbyppt", kYesNo, {.current = QStringLiteral("No")});
    cmbrange = makeCombo(page, "cmbrange", kYesNo, {.current = QStringLiteral("No")});
    lblstatus = makeLabel(page, "lblstatus", QString());
    // The run boxes: what is being accumulated, the start and current times and the gauge.
    auto* edtstarttime = makeEdit(page, "edtstarttime", true);
    auto* edtcurrenttime = makeEdit(page, "edtcurrenttime", true);
    auto* gauge = makeNamed<QProgressBar>(page, "gauge");
    gauge->setFixedHeight(30);
    // The dialog is the context object of this connection, so Qt drops it with the dialog and the
    // captured boxes are not touched afterwards. The caption is copied only while busy_ is set,
    // which keeps progress reported outside a run of this screen out of the status line.
    connect(&progress(), &Progress::changed, this, [this, edtstarttime, edtcurrenttime, gauge] {
        const Progress& p = progress();
        edtstarttime->setText(p.startTimeText());
        edtcurrenttime->setText(p.currentTimeText());
        gauge->setValue(p.percent());
        if (busy_ && !p.caption().isEmpty()) lblstatus->setText(p.caption());
    });
    // The filter handles the double-click that toggles or cycles a combo box.
    for (QComboBox* c : {cmbcurrent, cmbboth, cmbactual, cmbusd, cmbstime, cmbaids, cmbmedaid, cmbnewpage, cmbshowbyppt, cmbrange})
        c->installEventFilter(this);
    // A mouse press in one of these boxes opens the matching chooser in eventFilter; edtscryear
    // also has its keys checked there.
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate, edtfromppt, edttoppt, edtfrommanno, edtfromcost,
                         edttocost, edtfolder, edtpfolder})
        e->installEventFilter(this);

    retscr::FormRows rows(page);
    rows.line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    rows.line(QStringLiteral("Current Pay Date"), edtpaydate);
    rows.line(QStringLiteral("Current Tax Year"), edttaxyear);
    rows.line(QStringLiteral("Updates This Year"), edtupdates);
    rows.line(QStringLiteral("Pay Days Left"), edtpdaysleft);
    rows.line(QStringLiteral("Pay Period"), edtperiod);
    rows.line(QStringLiteral("YTD Employees"), edtytdemp);
    rows.line(QStringLiteral("Current Month"), cmbcurrent);
    rows.line(QStringLiteral("Month to Date or Year to Date or Both"), cmbboth);
    rows.line(QStringLiteral("Current or Actual Cost Centre"), cmbactual);
    rows.line(QStringLiteral("Convert Amts to ZWG$"), cmbusd);
    rows.line(QStringLiteral("Print Short Time"), cmbstime);
    rows.line(QStringLiteral("Print AIDS Levy"), cmbaids);
    rows.line(QStringLiteral("Separate Medical Aids"), cmbmedaid);
    rows.line(QStringLiteral("New Page for each Cost Centre"), cmbnewpage);
    rows.line(QStringLiteral("Analyse by Pay Point"), cmbshowbyppt);
    rows.line(QStringLiteral("Print a Range of Periods"), cmbrange);
    rows.line(QStringLiteral("Year to View"), edtscryear);
    rows.line(QStringLiteral("Pay Period From"), edtfromperiod, edtfromdate);
    rows.line(QStringLiteral("Pay Period To"), edttoperiod, edttodate);
    rows.line(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    rows.line(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    rows.line(QStringLiteral("From Employee"), edtfrommanno);
    rows.line(QStringLiteral("To Employee"), edttomanno);
    rows.line(QStringLiteral("From Cost Centre"), edtfromcost, edtfromcostname);
    rows.line(QStringLiteral("To Cost Centre"), edttocost, edttocostname);
    rows.line(QStringLiteral("Excel File Name"), edtfilename);
    rows.line(QStringLiteral("Excel Folder"), edtfolder);
    rows.line(QStringLiteral("PDF Folder"), edtpfolder);
    rows.line(QStringLiteral("Start Time"), edtstarttime);
    rows.line(QStringLiteral("Current Time"), edtcurrenttime);

    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view Costs (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("&Export Costs to Excel"));
    btnpastel = makeButton(this, "btnpastel", QStringLiteral("Pastel CSV File"));
    btnfixppt = makeButton(this, "btnfixppt", QStringLiteral("Reset Pay Points"));
    btndisplay = makeButton(this, "btndisplay", QStringLiteral("Display Details"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"), {.clicks = btnpreview});
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"), {.clicks = btnpdf});
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"), {.clicks = btnexcel});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.clicks = btnexit});
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnpreview, btnpdf, btnexcel, btnpastel, btnfixppt, btndisplay, btnexit})
        buttons->addWidget(w);
    auto* images = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, imgexit}) images->addWidget(w);
    auto* fields = new QVBoxLayout(page);
    fields->addLayout(rows.grid);
    fields->addWidget(lblstatus);
    fields->addWidget(gauge);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scrollingPage(page), 1);
    outer->addLayout(buttons);
    outer->addLayout(images);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvaccum::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvaccum::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvaccum::btnexcelClick);
    connect(btnpastel, &QPushButton::clicked, this, &Tqvaccum::btnpastelClick);
    connect(btnfixppt, &QPushButton::clicked, this, &Tqvaccum::btnfixpptClick);
    connect(btndisplay, &QPushButton::clicked, this, &Tqvaccum::btndisplayClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvaccum::btnexitClick);
    // cmbboth and cmbnewpage are left out because neither FormActivate nor setcostfilename reads
    // them.
    for (QComboBox* c : {cmbcurrent, cmbactual, cmbusd, cmbstime, cmbaids, cmbmedaid, cmbshowbyppt, cmbrange})
        connect(c, &QComboBox::currentTextChanged, this, [this] { FormActivate(); });
    // FormCreate puts the starting year, periods and pay points into the context, and FormActivate
    // reads them, so this order must stay.
    FormCreate();
    FormActivate();
}

// Loads the company's status and sets the range the screen opens with. It runs once, from the
// constructor, when the signals are already connected; that is why the combo boxes it sets are
// blocked meanwhile.
void Tqvaccum::FormCreate()
{
    Context& c = ctx();
    // Until a pay point box is clicked or an analysis by pay point is chosen, options() passes no
    // pay point limits and the file name mentions none.
    c.pptrangeon = QStringLiteral("N");
    retscr::guarded([&] {
        a003startup();
        b58companyfolder();
    });
    retscr::guarded([&] { costs::ensureAnalysisCodes(dm().ibquorin, c.c2comp, c.c2country); });
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    edtytdemp->setText(QString::number(c.c2ytdemp));
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, false); });
    // Current Month: "Yes" while pay is generated and not updated; otherwise "No" and hidden.
    const bool generated = c.p7flag87 == QLatin1String("Y") && c.p7flag88 == QLatin1String("N");
    // Without the block, the change of text would run FormActivate here, before the period range
    // and the cost centres have been loaded.
    cmbcurrent->blockSignals(true);
    cmbcurrent->setCurrentText(generated ? QStringLiteral("Yes") : QStringLiteral("No"));
    cmbcurrent->setVisible(generated);
    cmbcurrent->blockSignals(false);
    // A caller that sets periodrange to "Y" opens the screen on the year so far instead of on one
    // period.
    const bool ytdcall = c.periodrange == QLatin1String("Y");
    cmbrange->blockSignals(true);
    cmbrange->setCurrentText(ytdcall ? QStringLiteral("Yes") : QStringLiteral("No"));
    cmbrange->blockSignals(false);
    if (c.viewyear == 0) c.viewyear = c.c2taxyear;
    // With 5 updates this year the range becomes 1 to 5 for a year-to-date call and 5 to 5
    // otherwise. When the current month is shown and no such call was made, the range is left
    // alone here, because setcostfilename sets it to the current period.
    if (!generated || ytdcall) {
        c.fromperiod = ytdcall ? 1 : c.yearupdates;
        c.toperiod = c.yearupdates;
    }
    // The cost-centre range: the first cost centre to the last real one (the total line sorts last).
    retscr::guarded([&] {
        // The rows come in code order: the first fills the "from" boxes and each row overwrites
        // the "to" boxes, so the last one stays. A single cost centre fills both ends; with none,
        // both stay empty and options() passes empty limits.
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c1cost, c1desc from qvcost where c1comp = ? and c1cost <> 'zzzzzz' order by c1cost"),
                                         {c.c2comp});
        bool first = true;
        while (q.next()) {
            if (first) {
                edtfromcost->setText(q.value(0).toString().trimmed());
                edtfromcostname->setText(q.value(1).toString().trimmed());
                first = false;
            }
            edttocost->setText(q.value(0).toString().trimmed());
            edttocostname->setText(q.value(1).toString().trimmed());
        }
    });
    cmbaids->setVisible(c.printmode == QLatin1String("P"));
    cmbnewpage->setVisible(c.printmode == QLatin1String("P"));
}

// Brings visibility, title, range boxes and file name into line with the context and the combo
// boxes. It can be called any number of times and has to be called after code changes the range,
// the report number or the print mode in the context.
void Tqvaccum::FormActivate()
{
    Context& c = ctx();
    const bool current = yes(cmbcurrent);
    c.callmode = current ? QStringLiteral("C") : QStringLiteral("P");
    cmbusd->setVisible(c.p7flag122 == QLatin1String("E"));
    // The choice is hidden for report 1 and for a current month with split costs. Hiding it also
    // switches it off, since options() accepts "Actual" only from a visible box.
    cmbactual->setVisible(c.reportno != 1 && !(c.p7flag43 == QLatin1String("Y") && current));
    cmbmedaid->setVisible(current);
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromperiod, edtfromdate, cmbrange}) w->setVisible(!current);
    // With the range box at "No", a range of 3 to 7 becomes 3 to 3. The old upper end is not kept,
    // so going back to "Yes" starts again from 3 to 3.
    if (!yes(cmbrange)) c.toperiod = c.fromperiod;
    edttoperiod->setVisible(!current && yes(cmbrange));
    edttodate->setVisible(!current && yes(cmbrange));
    btnpastel->setVisible(c.printmode == QLatin1String("A"));
    // "Reset Pay Points" rewrites the year-to-date lines: not for an operator who may only enquire.
    btnfixppt->setVisible(c.accesslevel != QLatin1String("E"));
    setWindowTitle(c.reportno == 3 ? QStringLiteral("Cost Journal in ZWG") : QStringLiteral("Cost Centre Analysis"));
    // One pay point: its first and last employee are shown.
    const bool onePpt = c.fromppt == c.toppt;
    // a88firstandlast leaves its result in the shared variables, so they are read only when the
    // call succeeded; otherwise the boxes keep their former text. For several pay points the two
    // boxes are hidden below.
    if (onePpt && retscr::guarded([] { a88firstandlast(); })) {
        edtfrommanno->setText(vars().firstemp);
        edttomanno->setText(vars().lastemp);
    }
    edtfrommanno->setVisible(onePpt);
    edttomanno->setVisible(onePpt);
    imgexcel->setVisible(c.p7flag72 != QLatin1String("Y"));
    // The boxes are filled before setcostfilename, which may overwrite the period range. That
    // happens only for the current month, when the period boxes are hidden.
    showRange();
    setcostfilename();
}

void Tqvaccum::showRange()
{
    const Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
}

// Builds the title under which output is saved, without extension, and refreshes the folder boxes.
// For company ABC, report 2, updated periods paid on 31/03/2024 to 31/05/2024 and no other
// options, it gives "ABC CostcentreA 31 03 2024 to 31 05 2024 Y". It also has a side effect on the
// period range for the current month.
void Tqvaccum::setcostfilename()
{
    Context& c = ctx();
    const bool current = yes(cmbcurrent);
    QString t = c.c2comp;
    if (c.printmode == QLatin1String("A"))
        t += QStringLiteral(" Pastel");
    else
        t += c.reportno == 3 ? QStringLiteral(" ZWG Journal") : (QStringLiteral(" Costcentre") + (c.reportno == 2 ? QStringLiteral("A") : QString()));
    if (yes(cmbshowbyppt)) t += QStringLiteral(" Ppt");
    // Gives the pay date of a period in the year being viewed. For the current month the period is
    // ignored and the company's pay date is used; a period without a calendar row gives an empty
    // text.
    auto payDay = [&](int period) -> QString {
        if (current) return c.c2paydate;
        QString day;
        retscr::guarded([&] {
            day = dm().ibquorin.scalar(QStringLiteral("select first 1 c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                       {c.c2comp, c.viewyear, period})
                      .toString()
                      .trimmed();
        });
        return day;
    };
    // The current month always means the company's current period, so the range is forced to it.
    // The previous range is not remembered: when "Current Month" goes back to "No", the screen
    // continues from this period.
    if (current) c.fromperiod = c.toperiod = c.c2period;
    // The slashes of the date are replaced because the title becomes a file name, where a slash
    // would separate folders.
    t += QLatin1Char(' ') + payDay(c.fromperiod).replace(QLatin1Char('/'), QLatin1Char(' '));
    if (c.toperiod != c.fromperiod) t += QStringLiteral(" to ") + payDay(c.toperiod).replace(QLatin1Char('/'), QLatin1Char(' '));
    t += current ? QStringLiteral(" C") : QStringLiteral(" Y");
    // Stored pay points "01 " and "05 " give " Ppts 01-05"; the same pay point at both ends gives
    // " Ppt 01". An analysis by pay point has already added its own " Ppt" further up, so such a
    // name carries both parts.
    if (c.pptrangeon == QLatin1String("Y") || yes(cmbshowbyppt))
        // The pay points as other file names give them: without their stored blanks.
        t += c.fromppt != c.toppt ? QStringLiteral(" Ppts ") + c.fromppt.trimmed() + QLatin1Char('-') + c.toppt.trimmed()
                                  : QStringLiteral(" Ppt ") + c.toppt.trimmed();
    if (yes(cmbstime)) t += QStringLiteral(" Stime");
    if (yes(cmbaids)) t += QStringLiteral(" AIDS");
    if (yes(cmbmedaid)) t += QStringLiteral(" medaid");
    filetitle_ = t;
    edtfilename->setText(t);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// The currency usage of the chosen periods (a303currentusd) reads "N".
bool Tqvaccum::periodsUsageReadsN(const costs::CostOptions& o)
{
    // a303currentusd takes its year and periods from the context, not from arguments, so the
    // options' values are put there for the call and the user's are put back afterwards. The
    // restore stands outside the guarded block so that it also follows a failed call, in which
    // case the answer is false.
    Context& c = ctx();
    const int year = c.viewyear, from = c.fromperiod, to = c.toperiod;
    c.viewyear = o.year;
    c.fromperiod = o.fromPeriod;
    c.toperiod = o.toPeriod;
    bool none = false;
    retscr::guarded([&] {
        a303currentusd();
        none = c.rangeusage == QLatin1String("N");
    });
    c.viewyear = year;
    c.fromperiod = from;
    c.toperiod = to;
    return none;
}

// Takes a snapshot of the boxes and the context for one run. It is called again after the run, for
// the choice of layout and the captions, so nothing that it reads may change between analyse and
// the building of the report.
costs::CostOptions Tqvaccum::options() const
{
    const Context& c = ctx();
    costs::CostOptions o;
    o.comp = c.c2comp;
    o.current = yes(cmbcurrent);
    // For the current month the year and period come from the company's own status, so a year
    // chosen earlier for viewing has no effect.
    o.year = o.current ? c.c2taxyear : c.viewyear;
    o.fromPeriod = o.current ? c.c2period : c.fromperiod;
    o.toPeriod = o.current ? c.c2period : c.toperiod;
    o.currentPeriod = c.c2period;
    o.payDate = c.c2paydate;
    // isVisible() is also false while the dialog itself is not on screen, as when d83costcentre
    // drives it, so "Actual" can only be picked by someone using the screen.
    o.actual = cmbactual->currentText() == QLatin1String("Actual") && cmbactual->isVisible();
    o.shortTime = yes(cmbstime);
    o.aids = yes(cmbaids);
    o.separateMedAid = yes(cmbmedaid);
    o.byPayPoint = yes(cmbshowbyppt);
    o.convertUsd = yes(cmbusd);
    // Only a filled box goes through costKey; an empty one stays empty instead of becoming a key.
    o.fromCost = edtfromcost->text().isEmpty() ? QString() : costs::costKey(edtfromcost->text());
    o.toCost = edttocost->text().isEmpty() ? QString() : costs::costKey(edttocost->text());
    // Otherwise the limits keep their defaults, even though the pay point boxes show a range.
    if (c.pptrangeon == QLatin1String("Y") || o.byPayPoint) {
        o.fromPpt = c.fromppt;
        o.toPpt = c.toppt;
    }
    o.reportno = c.reportno;
    o.currencyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    // The current month decides from the company's currency mode, where an empty mode counts as
    // "N"; past periods use the mark held in the context.
    o.mixedCurrency = o.current ? (o.currencyMode == QLatin1String("E") || o.currencyMode == QLatin1String("C")) : c.mixedcurrency;
    // periodcurrency is indexed by period number, so entry 0 is skipped and the size is checked.
    // With a range of 2 to 4 and "A" only at 3, usdPeriods holds just 3.
    if (!o.current && o.year == 2024)
        for (int p = o.fromPeriod; p <= o.toPeriod && p < int(c.periodcurrency.size()); ++p)
            if (p > 0 && c.periodcurrency[size_t(p)] == QLatin1String("A")) o.usdPeriods.insert(p);
    o.c2f6 = o.current ? (c.c2f6.isEmpty() ? QStringLiteral("N") : c.c2f6) : QStringLiteral("N");
    o.country = c.c2country;
    o.splitCosts = o.current && c.p7flag43 == QLatin1String("Y");
    o.companyNec = c.c2nec;
    o.bonusProvision = c.p7flag53 == QLatin1String("Y");
    o.payFrequency = c.c2paid;
    o.usdPercent = c.p7nstamt;
    // An empty flag counts the same as "N"; any other value turns the option on.
    o.localForTypesCL = !c.q1flag34.isEmpty() && c.q1flag34 != QLatin1String("N");
    o.mandev = c.p7flag37 == QLatin1String("Y");
    o.stds = c.p7flag57 == QLatin1String("Y");
    o.stdsUsdApart = c.q1flag63 == QLatin1String("Y");
    {
        // One rate stands for the whole run: that of the current period, or of the first period in
        // the range. For periods 4 to 6 with nothing positive stored at 4, the context's
        // c3crossrate is used, whatever 5 and 6 hold.
        const int p = o.current ? c.c2period : o.fromPeriod;
        const double rate = p > 0 && p < int(c.periodrate.size()) ? c.periodrate[size_t(p)] : 0;
        o.crossRate = rate > 0 ? rate : c.c3crossrate;
    }
    // This must follow the setting of year and periods above, because the check reads them from o.
    if (o.currencyMode == QLatin1String("A")) o.usdOnlyCodes = periodsUsageReadsN(o);
    if (!o.current && o.year == 2024) {
        // Records mode and rate for each period, so that a 2024 range may mix currencies. The rate
        // has its own size check because the two vectors need not be equally long.
        for (int p = o.fromPeriod; p <= o.toPeriod; ++p) {
            if (p <= 0 || p >= int(c.periodcurrency.size())) continue;
            o.periodModes[p] = c.periodcurrency[size_t(p)];
            if (p < int(c.periodrate.size())) o.periodRates[p] = c.periodrate[size_t(p)];
        }
        // The periods of the range still paid in ZWL, as the history's company totals mark them (the
        // restatement every report over past periods uses; the session's marks may be of another
        // year), restated at the fixed ZiG rate of the changeover (0: the run's 2498.7242), not at
        // the period's US$ cross rate.
        retscr::guarded([&] {
            for (int p : zwlPeriods2024(o.fromPeriod, o.toPeriod)) o.zwlPeriods[p] = 0;
        });
    }
    return o;
}

// Showing the images again does not bring btnpastel back; FormActivate decides that from the print
// mode.
void Tqvaccum::hideImages(bool hide)
{
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, imgexit}) w->setVisible(!hide);
    if (hide) btnpastel->hide();
}

// The split-cost check: a company marked for split costs without any split rows is asked whether
// the switch should go; No refuses the run before anything is cleared.
bool Tqvaccum::splitCostCheck()
{
    // a211checkmcost reports its outcome through stoprun of the pay run object, not through a
    // return value.
    if (ctx().p7flag43 != QLatin1String("Y")) return true;
    bool ok = true;
    retscr::guarded([&] {
        a211checkmcost();
        ok = paygen().stoprun != QLatin1String("Y");
    });
    return ok;
}

// Runs the accumulation that every output here depends on; journal is true for the Pastel file and
// the journal preview. False means that nothing may be built. After an error the user has already
// been told, so callers just return. busy_ stays set after the run, which keeps the keys off until
// btnexitClick clears it.
bool Tqvaccum::analyse(bool journal)
{
    // This comes first so that a refusal leaves the images, the status line and the keys as they
    // were.
    if (!splitCostCheck()) return false;
    busy_ = true;
    hideImages(true);
    lblstatus->setText(QStringLiteral("Please wait whilst the values are being accumulated"));
    costs::CostOptions o = options();
    o.journal = journal;
    costs::CostResult r;
    QString error;
    const bool ok = costs::runCostAnalysis(dm().ibquorin, o, r, &error, &progress());
    lblstatus->clear();
    cmbaids->show();
    cmbnewpage->show();
    if (!ok) {
        dialogs().error(error);
        return false;
    }
    // Messages from a successful run are shown before any report opens.
    for (const QString& m : r.messages) dialogs().message(m);
    // Kept for a09preview, which hands it to the captions of the report.
    wcif_ = r.wcif;
    return true;
}

namespace {

// Collects the headings the report forms print. The caller passes the number of cost centres, so
// that it can be counted after the run.
costs::CostCaptions captionsOf(const Tqvaccum& screen, bool newPage, int rows)
{
    Context& c = ctx();
    costs::CostCaptions cap;
    // This fills the year, date and period captions in the shared variables, so it has to run
    // before they are read below.
    retscr::guarded([&] { b40periodcaption(); });
    // Without a company heading, code and name are joined: "ABC" and "Mill  " give "ABC Mill".
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.version = c.versioncaption;
    const bool current = screen.options().current;
    cap.current = current;
    cap.yearCaption = vars().yearcaption;
    cap.dateCaption = current ? QStringLiteral("Paydate ") + c.c2paydate : vars().datecaption;
    cap.fromCaption = current ? QStringLiteral("Current Period ") + QString::number(c.c2period) : vars().periodcaption;
    cap.updates = QStringLiteral("Pay Updates ") + QString::number(c.yearupdates);
    cap.shortTimeHead = screen.options().shortTime ? QStringLiteral("Short Time Printed") : QStringLiteral("Net Salary is Basic less Short Time");
    cap.currency = c.p7flag122 == QLatin1String("A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    cap.overtimeUnit = c.c2otimehd == QLatin1String("H") ? QStringLiteral("Hours") : QStringLiteral("Days");
    cap.shortTimeUnit = c.c2stimehd == QLatin1String("H") ? QStringLiteral("Hours") : QStringLiteral("Days");
    cap.newPage = newPage;
    cap.costCentres = rows;
    return cap;
}

// Counts the company's cost centres flagged for printing; callers ask only after analyse has
// succeeded.
int postedRows(const QString& comp)
{
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from qvcost where c1comp = ? and c1print = 'Y'"), {comp}).toInt();
}

} // namespace

// Produces both the preview and the PDF: the steps are the same, and sendLayout is told which by
// the print mode, so that must be set before the call.
bool Tqvaccum::a09preview()
{
    if (!analyse(false)) return false;
    Context& c = ctx();
    const costs::CostOptions o = options();
    costs::Tqvaccumform form;
    // Report 1 over updated periods: the month (last period) and year (the range) columns.
    const bool monthYear = o.reportno == 1 && !o.current;
    bool built = retscr::guarded([&] {
        costs::CostCaptions cap = captionsOf(*this, yes(cmbnewpage), postedRows(c.c2comp));
        cap.wcif = wcif_;
        if (monthYear) {
            cap.first = QStringLiteral("MTD");
            cap.second = QStringLiteral("YTD");
        }
        form.build(dm().ibquorin, c.c2comp, o.byPayPoint, cap);
    });
    if (!built) return false;
    // Two amount columns are needed for month and year together, or for two currencies. For report
    // 1 over past periods the pair is MTD and YTD.
    const bool both = monthYear || (o.current && (o.currencyMode == QLatin1String("E") || o.currencyMode == QLatin1String("C")))
                      || (!o.current && o.mixedCurrency);
    // Analysis by pay point takes precedence: with it on, QuickRep3 is used even when two columns
    // would apply. The layout belongs to the local form, which therefore has to live until
    // sendLayout returns.
    rep::Layout& layout = o.byPayPoint ? *form.QuickRep3 : (both ? *form.QuickRep2 : *form.QuickRep1);
    return retscr::sendLayout(c.printmode, layout, nullptr, filetitle_, &lastfile_);
}

// Builds two forms from the same run and passes a layout of each to sendLayout. The mode is fixed
// at "E", and the report is built without pay points or new pages, whatever the boxes say.
bool Tqvaccum::b60excelcosts()
{
    if (!analyse(false)) return false;
    Context& c = ctx();
    costs::Tqvecostform form;
    costs::Tqvaccumform report;
    bool built = retscr::guarded([&] {
        const costs::CostCaptions cap = captionsOf(*this, false, postedRows(c.c2comp));
        form.build(dm().ibquorin, c.c2comp, cap, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        report.build(dm().ibquorin, c.c2comp, false, cap);
    });
    if (!built) return false;
    return retscr::sendLayout(QStringLiteral("E"), *report.QuickRep1, form.QuickRep2.get(), filetitle_, &lastfile_);
}

bool Tqvaccum::writePastel()
{
    Context& c = ctx();
    // The print mode is part of the file name, so it is set and the name rebuilt before the run;
    // otherwise the file would carry the name of the cost report.
    c.printmode = QStringLiteral("A");
    setcostfilename();
    if (!analyse(true)) return false;
    // The flag changes the extension only; the same writer is called for both.
    const QString ext = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    // mkpath also creates missing parent folders and does nothing when the folder exists.
    QDir().mkpath(c.csvfolder);
    const QString path = QDir(c.csvfolder).filePath(filetitle_ + QLatin1Char('.') + ext);
    QString error;
    if (!costs::writePastelFile(dm().ibquorin, c.c2comp, c.c2paydate, yes(cmbusd), path, &error)) {
        dialogs().error(error);
        return false;
    }
    // Set only after a successful write, so lastFile() does not name a Pastel file that failed.
    lastfile_ = path;
    return true;
}

// Shows the journal on screen in mode "P" whatever print mode the context holds; it writes no
// Pastel file.
bool Tqvaccum::previewJournal()
{
    if (!analyse(true)) return false;
    Context& c = ctx();
    costs::Tqvjournalform form;
    bool built = retscr::guarded([&] {
        form.build(dm().ibquorin, c.c2comp, captionsOf(*this, false, postedRows(c.c2comp)),
                   QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    });
    if (!built) return false;
    return retscr::sendLayout(QStringLiteral("P"), *form.QuickRep1, nullptr, filetitle_, &lastfile_);
}

void Tqvaccum::btnpreviewClick()
{
    Context& c = ctx();
    c.printmode = QStringLiteral("P");
    // An analysis by pay point switches the pay point range on; without it, a range chosen earlier
    // stays in force.
    c.pptrangeon = yes(cmbshowbyppt) ? QStringLiteral("Y") : c.pptrangeon;
    if (dialogs().confirm(QStringLiteral("Are you sure you want to preview the Cost Centre Analysis?"))) a09preview();
}

void Tqvaccum::btnpdfClick()
{
    ctx().printmode = QStringLiteral("F");
    if (dialogs().confirm(QStringLiteral("Are you sure you want to create the Cost Centre Analysis PDF?"))) a09preview();
}

// "Yes" closes the screen after the run whether or not a file was made; "No" leaves it open.
void Tqvaccum::btnexcelClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create the Excel File?"))) {
        ctx().printmode = QStringLiteral("E");
        b60excelcosts();
        btnexit->click();
    }
}

// Unlike the Excel button, this one closes the screen on either answer.
void Tqvaccum::btnpastelClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to ") + QStringLiteral("Create the Pastel CSV Journal?"))) writePastel();
    btnexit->click();
}

void Tqvaccum::btnfixpptClick()
{
    const Context& c = ctx();
    // The button is already hidden at this access level; the test is repeated because the slot
    // changes stored lines and can be reached without the button.
    if (c.accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquireOnly);
        return;
    }
    costs::resetYtdPayPoints(c.viewyear, c.fromperiod, c.toperiod);
}

void Tqvaccum::btndisplayClick() { FormActivate(); }

// The dialog always ends as rejected, also after a successful run, so a caller learns about output
// from lastFile() and not from the dialog's result.
void Tqvaccum::btnexitClick()
{
    busy_ = false;
    reject();
}

// Opens the choosers for the range boxes and handles the double-click on combo boxes. Returning
// true swallows an event; a mouse press is passed on, so the box still receives it after its
// chooser has closed.
bool Tqvaccum::eventFilter(QObject* watched, QEvent* e)
{
    // A double-click toggles a Yes/No box; "Month to Date or Year to Date or Both" cycles.
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* c = qobject_cast<QComboBox*>(watched)) {
            if (c == cmbboth) {
                const QString t = c->currentText();
                // The order is month, both, year and back to month.
                c->setCurrentText(t == QLatin1String("Month to Date Only")   ? QStringLiteral("Both MTD & YTD")
                                  : t == QLatin1String("Both MTD & YTD") ? QStringLiteral("Year to Date Only")
                                                                         : QStringLiteral("Month to Date Only"));
            } else if (c->count() == 2) {
                // Turns index 0 into 1 and 1 into 0. For the boxes connected in the constructor
                // the change of text also runs FormActivate.
                c->setCurrentIndex(1 - c->currentIndex());
            }
            return true;
        }
    }
    // The year box takes digits and the signs of a number only.
    if (e->type() == QEvent::KeyPress && watched == edtscryear && refuseNumberKey(static_cast<QKeyEvent*>(e), NumericSet::Amount))
        return true;
    if (e->type() == QEvent::MouseButtonPress) {
        Context& c = ctx();
        if (watched == edtfromppt || watched == edttoppt || watched == edtfrommanno) {
            retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, true); });
            // From this click on, the pay points count as a chosen range, so they limit the run
            // and appear in the file name.
            c.pptrangeon = QStringLiteral("Y");
            FormActivate();
        } else if (watched == edtfromcost || watched == edttocost) {
            // The cost centre range is kept in the boxes, where options() reads it, so a chosen
            // range has to be copied there.
            if (showcostrange()) {
                edtfromcost->setText(reportRanges().fromcost.trimmed());
                edttocost->setText(reportRanges().tocost.trimmed());
                edtfromcostname->setText(reportRanges().fromcosttext);
                edttocostname->setText(reportRanges().tocosttext);
                setcostfilename();
            }
        } else if (watched == edtfromperiod || watched == edttoperiod || watched == edtfromdate || watched == edttodate) {
            // With the range box at "No", FormActivate cuts a chosen range back to its first
            // period.
            if (showperiodrange()) FormActivate();
        } else if (watched == edtscryear) {
            const retscr::RangeBoxes b = retscr::rangeBoxes(edtscryear, edtfromperiod, edttoperiod, edtfromdate, edttodate);
            if (retscr::chooseYear(b)) FormActivate();
        } else if (watched == edtfolder || watched == edtpfolder) {
            // The extension is set before showexfolder is called, so that the context tells which
            // of the two folder boxes was clicked.
            c.outfileext = watched == edtpfolder ? QStringLiteral("pdf") : QStringLiteral("csv");
            if (showexfolder()) setcostfilename();
        }
    }
    return QDialog::eventFilter(watched, e);
}

void Tqvaccum::keyPressEvent(QKeyEvent* e)
{
    const Context& c = ctx();
    // Enter moves to the next field and is never passed to QDialog, which would otherwise press
    // the default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!busy_) focusNextChild();
        return;
    }
    // Escape is dropped here too, so once a run has started the screen is left through the exit
    // button.
    if (busy_) return;   // the keys act only until a run has taken place
    switch (e->key()) {
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_F5:
        // F5 starts the preview without the question that the button asks, whereas F10 goes
        // through its button and does ask.
        if (c.printmode == QLatin1String("P")) a09preview();
        return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_F8:
        // F8 shows the journal preview, outside preview and PDF mode only, and closes the screen
        // afterwards.
        if (c.printmode != QLatin1String("P") && c.printmode != QLatin1String("F")
            && dialogs().confirm(QStringLiteral("Are you sure you want to Create the Journal?"))) {
            previewJournal();
            btnexit->click();
        }
        return;
    default: QDialog::keyPressEvent(e);
    }
}

// Produces report 2 without showing the dialog. The print mode and pay points are saved first
// because constructing the dialog loads values into the same context. Print mode "F" gives the PDF
// and any other mode the spreadsheet.
bool d83costcentre(QString* file)
{
    Context& c = ctx();
    const QString printmode = c.printmode, from = c.fromppt, to = c.toppt;
    Tqvaccum form;
    c.reportno = 2;
    c.printmode = printmode;
    // When both ends are empty, the pay points loaded by the constructor stay.
    if (!from.isEmpty() || !to.isEmpty()) {   // the set's pay-point range, when it gives one
        c.fromppt = from;
        c.toppt = to;
    }
    form.btndisplayClick();   // the file name of report 2
    const bool ok = printmode == QLatin1String("F") ? form.a09preview() : form.b60excelcosts();
    // The caller may pass a null pointer when it does not need the path. The value is handed over
    // after a failure too, so the returned flag has to be checked first.
    if (file) *file = form.lastFile();
    return ok;
}

void installCostAnalysisScreens()
{
    // The screen is created by name on demand, and the parent passed in owns it.
    screens().registerScreen(QStringLiteral("Tqvaccum"), [](QWidget* parent) -> QDialog* { return new Tqvaccum(parent); });
}

} // namespace qv
