/*
 * Runs the payslip menu: a modal dialog that gathers the staff range or up to six picked
 * employees, the layout and the print options, then starts a run. The choices live in the shared
 * request (payslipreq()) and the shared context. Opening the screen fills the boxes from them,
 * handlers write some changes back at once, and readslipoptions() copies the option boxes again
 * just before a run. Preview and PDF go through startRun() to b67preview(), which takes no
 * arguments and so depends on that shared state being set first; the spreadsheet goes to
 * writeExcelPayslip(). Both ways of leaving pass through exitSteps(), which takes the filter off
 * the pay master table.
 */
#include "screens/reports/qvqpslipmenuscr.h"

#include "common/boxkey.h"
#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/questrec.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "db/table.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "reports/payslips/excelpayslip.h"
#include "reports/payslips/payslips.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/reports/reportwidgets.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using flagtext::kYes;
using flagtext::kNo;
// Shown when payslipKindAllowed() refuses a change from the type the screen opened with; the box
// then goes back to that type.
const QString kKindMessage = QStringLiteral("If you want to use this option then please change the Company Parameters and rerun the Pay Generation");

using reportwidgets::is;

// Codes are right-justified (pay point "  1"): only the padding on the right goes.
QString yn(const QComboBox* box) { return box->currentText() == kYes ? kY : kN; }

// A combo box signals a text change only when its text really changes, so setting a value it
// already holds runs no handler. Callers that need the handler in either case call it themselves.
void setYesNo(QComboBox* box, bool yes) { box->setCurrentText(yes ? kYes : kNo); }

// The next entry of a fixed list on double click, back to the first after the last.
void stepList(QComboBox* box, const QStringList& order)
{
    // A text that is not in the list gives index -1, and (-1 + 1) % size is 0, so the box goes to
    // the first entry. With four entries the last one gives (3 + 1) % 4 = 0, which is the
    // wrap-around. The list must not be empty, as its size is the divisor.
    const int i = order.indexOf(box->currentText());
    box->setCurrentText(order[(i + 1) % order.size()]);
}

} // namespace

// The widgets must exist before formCreate() runs, since it writes to nearly every group of them.
// Their signals are connected by then too, so values set there already run the change handlers.
Tqvqpslipmenu::Tqvqpslipmenu(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqpslipmenu"));
    setWindowTitle(QStringLiteral("Payslips "));
    setModal(true);
    buildForm();
    formCreate();
}

// Creates the widgets, lays them out and connects them, but loads no data. Object names matter
// here: labels are later found again by a name derived from their box.
void Tqvqpslipmenu::buildForm()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    // Creates and registers in one expression: the widget is returned after this dialog is made
    // its event filter. A box made without it gets neither the double-click stepping nor the click
    // actions of eventFilter().
    const auto watched = [this](auto* w) {
        w->installEventFilter(this);
        return w;
    };
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    int row = 0;
    // Each call fills the next grid row, with an optional second box to the right for a
    // description.
    auto headRow = [&](const QString& caption, QWidget* w, QWidget* w2 = nullptr) {
        head->addWidget(new QLabel(caption, this), row, 0);
        head->addWidget(w, row, 1);
        if (w2) head->addWidget(w2, row, 2);
        ++row;
    };
    headRow(QStringLiteral("Company"), edtcompany, edtcompanyname);
    headRow(QStringLiteral("Tax Year"), edttaxyear);
    headRow(QStringLiteral("Updates This Year"), edtupdates);
    headRow(QStringLiteral("Pay Days Left"), edtpdaysleft);
    headRow(QStringLiteral("Pay Period"), edtperiod);
    headRow(QStringLiteral("Pay Date"), edtpaydate);
    lblversion = makeLabel(this, "lblversion", QString());
    imgphoto = makeLabel(this, "imgphoto", QString());
    head->addWidget(lblversion, 0, 3);
    head->addWidget(imgphoto, 1, 3, 4, 1);
    top->addLayout(head);

    // ---- employees ----
    auto* range = new QGridLayout;
    retscr::makePayPointRange(this, {&edtfromppt, &edtfrompptdesc, &edttoppt, &edttopptdesc, &edtfrommanno, &edtfromname, &edttomanno,
                                     &edttoname});
    // A mouse press on one of these four boxes opens the range dialog through eventFilter().
    for (QLineEdit* e : {edtfromppt, edttoppt, edtfrommanno, edttomanno}) e->installEventFilter(this);
    range->addWidget(new QLabel(QStringLiteral("From Pay Point"), this), 0, 0);
    range->addWidget(edtfromppt, 0, 1);
    range->addWidget(edtfrompptdesc, 0, 2);
    range->addWidget(new QLabel(QStringLiteral("To Pay Point"), this), 1, 0);
    range->addWidget(edttoppt, 1, 1);
    range->addWidget(edttopptdesc, 1, 2);
    range->addWidget(new QLabel(QStringLiteral("From Employee"), this), 2, 0);
    range->addWidget(edtfrommanno, 2, 1);
    range->addWidget(edtfromname, 2, 2);
    range->addWidget(new QLabel(QStringLiteral("To Employee"), this), 3, 0);
    range->addWidget(edttomanno, 3, 1);
    range->addWidget(edttoname, 3, 2);
    cmbspecific = watched(makeCombo(this, "cmbspecific", {kYes, kNo}, {.editable = true}));
    range->addWidget(new QLabel(QStringLiteral("Select Specific Staff"), this), 4, 0);
    range->addWidget(cmbspecific, 4, 1);
    // The employee slots count from 1 to 6 in the widget arrays and in the request arrays alike.
    // Slot i sits on grid row 4 + i, so slot 1 is on row 5, just below the "Select Specific Staff"
    // row.
    for (int i = 1; i <= 6; ++i) {
        lblman[size_t(i)] = makeLabel(this, QStringLiteral("lblman%1").arg(i), QStringLiteral("Employee No %1").arg(i));
        cmbman[size_t(i)] = watched(makeCombo(this, QStringLiteral("cmbman%1").arg(i).toLatin1().constData(), {kYes, kNo}, {.editable = true}));
        edtman[size_t(i)] = makeEdit(this, QStringLiteral("edtman%1").arg(i), false);
        edtname[size_t(i)] = makeEdit(this, QStringLiteral("edtname%1").arg(i), false);
        edtman[size_t(i)]->installEventFilter(this);
        edtname[size_t(i)]->installEventFilter(this);
        range->addWidget(lblman[size_t(i)], 4 + i, 0);
        range->addWidget(cmbman[size_t(i)], 4 + i, 1);
        range->addWidget(edtman[size_t(i)], 4 + i, 2);
        range->addWidget(edtname[size_t(i)], 4 + i, 3);
        // The slot number is captured by value, because the loop variable is gone by the time the
        // signal comes.
        connect(cmbman[size_t(i)], &QComboBox::currentTextChanged, this, [this, i]() { cmbmanChange(i); });
        connect(edtman[size_t(i)], &QLineEdit::editingFinished, this, [this, i]() { edtmanExit(i); });
    }
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"), QStringLiteral("Surname")},
                         {.oneRow = false, .rowHeads = true});
    // The employee grid appears when a slot's box turns to "Yes" and goes away once the slot is
    // filled or cleared.
    dbgmaster->hide();
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int r, int) { dbgmasterCellClick(r); });
    range->addWidget(dbgmaster, 0, 4, 11, 1);
    top->addLayout(range);

    // ---- layout and options ----
    auto* opts = new QGridLayout;
    lblpayslipflag = makeLabel(this, "lblpayslipflag", QStringLiteral("Select Payslip Preference"));
    cmbpayslipflag = watched(makeCombo(this, "cmbpayslipflag", {QStringLiteral("Bordered"), QStringLiteral("Blank"), QStringLiteral("Cost Centre"), QStringLiteral("Dot Matrix"),
                                              QStringLiteral("Logo"), QStringLiteral("Mini"), QStringLiteral("Payroll Analysis"), QStringLiteral("Small")}, {.editable = true}));
    cmbearly = watched(makeCombo(this, "cmbearly", {QStringLiteral("Print All"), QStringLiteral("Already Paid Early"), QStringLiteral("Print Early Paid Only"),
                                  QStringLiteral("Staff Not Paid Yet")}, {.editable = true}));
    cmbfirst = watched(makeCombo(this, "cmbfirst", {QStringLiteral("First Name"), QStringLiteral("Initials"), QStringLiteral("Years Worked")}, {.editable = true}));
    cmblvedue = watched(makeCombo(this, "cmblvedue", {kYes, kNo}, {.editable = true}));
    cmblvetaken = watched(makeCombo(this, "cmblvetaken", {kYes, kNo}, {.editable = true}));
    cmbgrade = watched(makeCombo(this, "cmbgrade", {kYes, kNo}, {.editable = true}));
    cmbidno = watched(makeCombo(this, "cmbidno", {QStringLiteral("Id Number"), QStringLiteral("Tin Number"), QStringLiteral("None")}, {.editable = true}));
    cmbjob = watched(makeCombo(this, "cmbjob", {kYes, kNo}, {.editable = true}));
    cmbcost = watched(makeCombo(this, "cmbcost", {kYes, kNo}, {.editable = true}));
    cmbcolumn = watched(makeCombo(this, "cmbcolumn", {kYes, kNo}, {.editable = true}));
    cmbnettime = watched(makeCombo(this, "cmbnettime", {kYes, kNo}, {.editable = true}));
    cmbpensionno = watched(makeCombo(this, "cmbpensionno", {kYes, kNo}, {.editable = true}));
    cmbmedaid = watched(makeCombo(this, "cmbmedaid", {kYes, kNo}, {.editable = true}));
    cmboldno = watched(makeCombo(this, "cmboldno", {kYes, kNo}, {.editable = true}));
    cmbdaterange = watched(makeCombo(this, "cmbdaterange", {kYes, kNo}, {.editable = true}));
    cmbratetouse = watched(makeCombo(this, "cmbratetouse", {QStringLiteral("Market"), QStringLiteral("Interbank"), QStringLiteral("None"), QStringLiteral("Auction")}, {.editable = true}));
    cmbnewpage = watched(makeCombo(this, "cmbnewpage", {kYes, kNo}, {.editable = true}));
    cmbprintall = watched(makeCombo(this, "cmbprintall", {kYes, kNo}, {.editable = true}));
    cmbemail = watched(makeCombo(this, "cmbemail", {kYes, kNo}, {.editable = true}));
    cmblongcomment = watched(makeCombo(this, "cmblongcomment", {kYes, kNo}, {.editable = true}));
    // The order of this table fixes the positions in optionlabels, counted from 0.
    // optionvisibility() uses 17, 18 and 19 for the labels of cmbprintall, cmbemail and
    // cmblongcomment, so a row added or removed before them means changing those numbers. The
    // first row has no caption because its label was made above.
    const std::pair<QComboBox*, const char*> captions[] = {
        {cmbpayslipflag, nullptr},
        {cmbearly, "Print All / Early Paid"},
        {cmbfirst, "Print First Name"},
        {cmblvedue, "Print Leave Due"},
        {cmblvetaken, "Print Leave Taken"},
        {cmbgrade, "Print Grade"},
        {cmbidno, "ID/Tin Number"},
        {cmbjob, "Print Job"},
        {cmbcost, "Print Cost Centre"},
        {cmbcolumn, "Print Totals"},
        {cmbnettime, "Print Net Time"},
        {cmbpensionno, "Print Pension Number"},
        {cmbmedaid, "1st (or 2nd Medical Aid) "},
        {cmboldno, "Print Old Number"},
        {cmbdaterange, "Print Start and End Dates"},
        {cmbratetouse, "Rate to Print on Payslip"},
        {cmbnewpage, "PayPt Page Change"},
        {cmbprintall, "Create Individual PDF Payslips"},
        {cmbemail, "Email PDF Payslips to Staff"},
        {cmblongcomment, "Add Long Comment "},
    };
    int orow = 0, i = 0;
    for (const auto& [box, caption] : captions) {
        // The label takes its box's name with "lbl" in place of the first three letters: cmbgrade
        // gives lblgrade. optionvisibility() and FormActivate() look labels up by that name, so
        // renaming a box breaks the link.
        QLabel* l = caption ? makeLabel(this, QStringLiteral("lbl") + box->objectName().mid(3), QString::fromLatin1(caption)) : lblpayslipflag;
        optionlabels[size_t(i++)] = l;
        // Two options share a grid row, each using a label column and a box column. The sixth
        // option has orow 5, which gives row 5 / 2 = 2, label column (5 % 2) * 2 = 2 and box
        // column 3.
        opts->addWidget(l, orow / 2, (orow % 2) * 2);
        opts->addWidget(box, orow / 2, (orow % 2) * 2 + 1);
        ++orow;
    }
    edtcomment = makeEdit(this, "edtcomment", false);
    edtcomment->setMaxLength(70);
    edtcomm2 = makeEdit(this, "edtcomm2", false);
    edtcomm3 = makeEdit(this, "edtcomm3", false);
    edtcomm4 = makeEdit(this, "edtcomm4", false);
    edtcomm5 = makeEdit(this, "edtcomm5", false);
    for (QLineEdit* e : {edtcomm2, edtcomm3, edtcomm4, edtcomm5}) e->setMaxLength(70);
    // The first free row below the options, rounded up so that an odd count keeps its half-filled
    // row: 20 options take rows 0 to 9 and give (20 + 1) / 2 = 10.
    int crow = (orow + 1) / 2;
    opts->addWidget(new QLabel(QStringLiteral("Payslip Comment"), this), crow, 0);
    opts->addWidget(edtcomment, crow++, 1, 1, 3);
    QLabel* longLabel = makeLabel(this, "lblcomm2", QStringLiteral("Long Comments"));
    opts->addWidget(longLabel, crow, 0);
    for (QLineEdit* e : {edtcomm2, edtcomm3, edtcomm4, edtcomm5}) opts->addWidget(e, crow++, 1, 1, 3);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtfolder->installEventFilter(this);
    edtpfolder->installEventFilter(this);
    opts->addWidget(new QLabel(QStringLiteral("Excel File Name"), this), crow, 0);
    opts->addWidget(edtfilename, crow++, 1, 1, 3);
    opts->addWidget(new QLabel(QStringLiteral("File Path Name"), this), crow, 0);
    opts->addWidget(edtfolder, crow++, 1, 1, 3);
    opts->addWidget(new QLabel(QStringLiteral("PDF Folder"), this), crow, 0);
    opts->addWidget(edtpfolder, crow++, 1, 1, 3);
    top->addLayout(opts);

    // ---- buttons ----
    auto* buttons = new QHBoxLayout;
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show All Options (F1)"));
    btnsend = makeButton(this, "btnsend", QStringLiteral("Pr&eview then Exit"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel Payslip (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"));
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"));
    for (QWidget* w : {static_cast<QWidget*>(btnoptions), static_cast<QWidget*>(btnsend), static_cast<QWidget*>(imgpreview),
                       static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(imgexit)})
        buttons->addWidget(w);
    // These four stay hidden but remain in use: the image buttons, the keys and btnsend work by
    // clicking them, and a hidden button still accepts click(). Disabling one would silence those
    // routes as well.
    for (QWidget* w : {static_cast<QWidget*>(btnpreview), static_cast<QWidget*>(btnpdf), static_cast<QWidget*>(btnexcel), static_cast<QWidget*>(btnexit)}) {
        buttons->addWidget(w);
        w->hide();
    }
    // ---- the status of a per-employee run ----
    auto* status = new QGridLayout;
    // Makes one label and read-only box pair and adds both to statuswidgets_, the list that is
    // hidden below and shown when a one-PDF-per-employee run starts. Each pair takes two grid
    // columns, so col 1 uses columns 2 and 3. The label is named after the box, edtsent giving
    // lblsent, which startRun() looks up.
    auto statusBox = [&](const char* name, const QString& caption, int r, int col) {
        QLabel* l = makeLabel(this, QString(QStringLiteral("lbl") + QLatin1String(name).mid(3)), caption);
        QLineEdit* e = makeEdit(this, name, true);
        status->addWidget(l, r, col * 2);
        status->addWidget(e, r, col * 2 + 1);
        statuswidgets_ << l << e;
        return e;
    };
    edtnumber = statusBox("edtnumber", QStringLiteral("Employee"), 0, 0);
    // This box has no label of its own, so it is made outside statusBox and must be added to the
    // list by hand to be shown and hidden with the others.
    edtrunname = makeEdit(this, "edtname", true);
    status->addWidget(edtrunname, 0, 2, 1, 2);
    statuswidgets_ << edtrunname;
    edttcount = statusBox("edttcount", QStringLiteral("PDF Files Created"), 1, 0);
    edtempcount = statusBox("edtempcount", QStringLiteral("Current Employees"), 1, 1);
    edtread = statusBox("edtread", QStringLiteral("Employees Read"), 2, 0);
    edtsent = statusBox("edtsent", QStringLiteral("Emails sent"), 2, 1);
    edtstarttime = statusBox("edtstarttime", QStringLiteral("Start Time"), 3, 0);
    edtcurrenttime = statusBox("edtcurrenttime", QStringLiteral("Current Time"), 3, 1);
    gaugeupdate = makeNamed<QProgressBar>(this, "gaugeupdate");
    status->addWidget(gaugeupdate, 4, 0, 1, 4);
    statuswidgets_ << gaugeupdate;
    top->addLayout(status);
    for (QWidget* w : statuswidgets_) w->hide();
    // The progress object is shared, so its signal can come from other work too. The eachrun_ flag
    // limits the refresh to a one-PDF-per-employee run started from this screen.
    connect(&progress(), &Progress::changed, this, [this] {
        if (eachrun_) showRunStatus();
    });

    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please Wait whilst Tables are being Filtered"));
    buttons->addWidget(lblwait);
    top->addLayout(buttons);

    connect(btnpreview, &QPushButton::clicked, this, &Tqvqpslipmenu::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqpslipmenu::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqpslipmenu::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqpslipmenu::btnexitClick);
    connect(btnsend, &QPushButton::clicked, this, &Tqvqpslipmenu::btnsendClick);
    connect(btnoptions, &QPushButton::clicked, this, &Tqvqpslipmenu::btnoptionsClick);
    // The preview image has its own slot because it also clears the picked employees afterwards;
    // the other three images simply click their button.
    connect(imgpreview, &QToolButton::clicked, this, &Tqvqpslipmenu::imgpreviewClick);
    connect(imgpdf, &QToolButton::clicked, btnpdf, &QPushButton::click);
    connect(imgexcel, &QToolButton::clicked, btnexcel, &QPushButton::click);
    connect(imgexit, &QToolButton::clicked, btnexit, &QPushButton::click);
    connect(cmbprintall, &QComboBox::currentTextChanged, this, &Tqvqpslipmenu::cmbprintallChange);
    connect(cmbemail, &QComboBox::currentTextChanged, this, &Tqvqpslipmenu::cmbemailChange);
    connect(cmbspecific, &QComboBox::currentTextChanged, this, &Tqvqpslipmenu::cmbspecificChange);
    connect(cmbearly, &QComboBox::currentTextChanged, this, &Tqvqpslipmenu::cmbearlyChange);
    // The activated signal comes from a choice by the user and not from setCurrentText(), so the
    // corrections cmbpayslipflagExit() makes to the box do not call it again through this
    // connection.
    connect(cmbpayslipflag, &QComboBox::activated, this, [this]() { cmbpayslipflagExit(); });

    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Leave, [this]() { btnexit->click(); });
    keys_->on(ScreenKey::Options, [this]() { btnoptions->click(); });
    // With one PDF per employee the preview, spreadsheet and PDF keys do nothing; btnsend is then
    // the way to start the run.
    keys_->on(ScreenKey::Preview, [this]() {
        if (!onePdfEach()) btnpreview->click();
    });
    // The spreadsheet key is also off when p7flag52 is Y, the setting under which the payslip type
    // box is hidden.
    keys_->on(ScreenKey::Spreadsheet, [this]() {
        if (!onePdfEach() && ctx().p7flag52 != kY) btnexcel->click();
    });
    keys_->on(ScreenKey::Pdf, [this]() {
        if (!onePdfEach()) btnpdf->click();
    });
}

// Loads the screen's starting state in a fixed order: the company settings, a reset request, the
// stored options, the range, and last the boxes. Later steps read what earlier ones left in the
// shared context and request, so moving one can fill the boxes from old values.
void Tqvqpslipmenu::formCreate()
{
    Context& c = ctx();
    // The search goes down through child widgets, so the line edit inside an editable combo box
    // gets the company's background colour as well.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, c.backcolour);
        e->setPalette(p);
    }
    setYesNo(cmbjob, true);
    setYesNo(cmbemail, false);
    setYesNo(cmbnewpage, true);
    a003startup();
    a33rdquest();
    // Reset after the box settings above, since the e-mail box's handler writes to the request.
    // The stored options are loaded into it further down.
    resetPayslipRequest();
    PayslipRequest& r = payslipreq();
    if (c.p7flag96 == kN) edtcomment->clear();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    c.viewyear = c.c2taxyear;
    // Individual mode follows ytdpayslips, and a value other than Y counts as N. The mode turns
    // specific staff on, hides the file and folder boxes, and lifts the limit on changing the
    // payslip type.
    r.individualmode = c.ytdpayslips == kY ? kY : kN;
    if (c.callmode.isEmpty()) c.callmode = QStringLiteral("C");
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    edtpaydate->setText(c.c2paydate);
    // The company's folders of the period: its PDF folder takes the payslips, as it takes the
    // period's other reports.
    try {
        // A folder failure is reported and the screen still opens.
        b58companyfolder();
    } catch (const FolderError& e) {
        dialogs().message(e.message());
    }
    // The stored choices, the type as this company's currency mode allows it.
    loadStoredPayslipOptions();
    // Kept for the life of the screen: cmbpayslipflagExit() judges each new type against this one
    // and returns to it when the change is refused.
    openingkind_ = r.typeletter;
    // With this flag there is no type to choose: the box is hidden and its label carries the fixed
    // name instead.
    if (c.p7flag52 == kY) {
        lblpayslipflag->setText(QStringLiteral("Twenty Allowances"));
        cmbpayslipflag->hide();
    } else {
        cmbpayslipflag->setCurrentText(payslipTypeName(r.typeletter));
    }
    c.outfileext = c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext;
    // Must come before setoptiondefaults(), because deciding whether the employee range is shown
    // compares the request's two pay points.
    showRange();
    btnsend->show();
    imgpreview->show();
    imgexit->show();
    imgexcel->setVisible(is(c.p7flag122, "A") || is(c.p7flag122, "N"));
    setoptiondefaults();
    lblwait->hide();
}

// Turns the stored letters of the request into box texts; readslipoptions() is the way back. Some
// choices ignore what was stored and start at a fixed value, such as grade at "Yes" and the
// early-paid choice at "Staff Not Paid Yet".
void Tqvqpslipmenu::setoptiondefaults()
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    // Rate to print.
    QString rate = (c.q1flag60 == kY && is(c.p7flag122, "N")) ? QStringLiteral("Market") : QStringLiteral("Interbank");
    // For type B the stored rate letter is not looked at, and the default chosen above stands. For
    // other types a stored M also needs q1greyrate above 1: with M and a rate of 1 no branch
    // applies, so the box keeps the default, which is "Interbank" unless q1flag60 is Y and the
    // mode is N.
    if (!is(r.typeletter, "B")) {
        if (is(r.ratetouse, "M") && c.q1greyrate > 1) rate = QStringLiteral("Market");
        else if (is(r.ratetouse, "A")) rate = QStringLiteral("Auction");
        else if (is(r.ratetouse, "N")) rate = QStringLiteral("None");
        else if (is(r.ratetouse, "I")) rate = QStringLiteral("Interbank");
    }
    cmbratetouse->setCurrentText(rate);
    // One PDF per employee starts off at each opening. When this changes the box, its handler also
    // turns e-mail off and corrects the caption of btnsend.
    setYesNo(cmbprintall, false);
    applyMode();
    cmbearly->setCurrentText(QStringLiteral("Staff Not Paid Yet"));
    cmbfirst->setCurrentText(is(r.namestyle, "W") ? QStringLiteral("Years Worked") : is(r.namestyle, "N") ? QStringLiteral("Initials") : QStringLiteral("First Name"));
    // Two kinds of default are mixed in this block. Leave due, leave taken and net time are on
    // unless stored as N, while pension number, medical aid, old number and date range are off
    // unless stored as Y. A value that is neither letter therefore gives "Yes" in the first group
    // and "No" in the second.
    setYesNo(cmblvedue, !is(r.lvedue, "N"));
    setYesNo(cmblvetaken, !is(r.lvetaken, "N"));
    setYesNo(cmbgrade, true);
    cmbidno->setCurrentText(is(r.idno, "Y") ? QStringLiteral("Id Number") : is(r.idno, "N") ? QStringLiteral("None") : QStringLiteral("Tin Number"));
    setYesNo(cmbnettime, !is(r.nettime, "N"));
    setYesNo(cmbpensionno, is(r.pensionno, "Y"));
    setYesNo(cmbmedaid, is(r.medaid, "Y"));
    setYesNo(cmboldno, is(r.oldno, "Y"));
    setYesNo(cmbdaterange, is(r.daterange, "Y"));
    // Totals start at "No" just for types T and B in mode E; other combinations start at "Yes".
    setYesNo(cmbcolumn, !((is(r.typeletter, "T") || is(r.typeletter, "B")) && is(c.p7flag122, "E")));
    setYesNo(cmblongcomment, false);
    // The company logo.
    Context& cc = ctx();
    // A logo that cannot be read as an image is reported once and its path cleared in the shared
    // context, so later code there finds no logo file. A readable one is scaled to 80 pixels high
    // and keeps its proportions.
    if (!cc.logofile.isEmpty()) {
        const QImage logo(cc.logofile);
        if (logo.isNull()) {
            dialogs().message(QStringLiteral("No Company Logo Available ") + cc.logofile);
            cc.logofile.clear();
        } else {
            imgphoto->setPixmap(QPixmap::fromImage(logo.scaledToHeight(80)));
        }
    }
    // Last, because what is shown depends on the request and on the boxes set above.
    optionvisibility();
}

// Applies individual mode to the screen: the file and folder boxes and the Excel image are hidden,
// and specific staff is set to "Yes". Outside that mode the Excel image still depends on the
// company's mode being A or N, so the general setting in the loop is corrected right after it.
void Tqvqpslipmenu::applyMode()
{
    PayslipRequest& r = payslipreq();
    const bool individual = is(r.individualmode, "Y");
    for (QWidget* w : {static_cast<QWidget*>(edtfilename), static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(edtpfolder),
                       static_cast<QWidget*>(imgexcel)})
        w->setVisible(!individual);
    if (individual) imgexcel->hide();
    else imgexcel->setVisible(is(ctx().p7flag122, "A") || is(ctx().p7flag122, "N"));
    setYesNo(cmbspecific, individual);
    // Called directly because the line above sends no signal when the box already holds the value,
    // and the picks and visible boxes must be brought into line either way. When the box did
    // change, the handler runs twice with the same outcome.
    cmbspecificChange();
}

// Empties the six slots in the request and on the screen together. Clearing one side alone would
// let a run print employees the screen no longer shows.
void Tqvqpslipmenu::resetpicks()
{
    PayslipRequest& r = payslipreq();
    for (int i = 1; i <= 6; ++i) {
        r.picked[size_t(i)].clear();
        r.pickedppt[size_t(i)].clear();
        // Without the block, a box going from "Yes" to "No" would run cmbmanChange(), which clears
        // the same fields this loop clears itself.
        const QSignalBlocker block(cmbman[size_t(i)]);
        setYesNo(cmbman[size_t(i)], false);
        edtman[size_t(i)]->clear();
        edtname[size_t(i)]->clear();
    }
    dbgmaster->hide();
}

// Switches between the pay-point range and the six employee slots. Each call drops the picks
// first, so changing the choice, or the range, means picking the employees again.
void Tqvqpslipmenu::cmbspecificChange()
{
    PayslipRequest& r = payslipreq();
    resetpicks();
    r.specificstaff = yn(cmbspecific);
    const bool picked = is(r.specificstaff, "Y");
    for (int i = 1; i <= 6; ++i) {
        lblman[size_t(i)]->setVisible(picked);
        cmbman[size_t(i)]->setVisible(picked);
        edtman[size_t(i)]->setVisible(picked);
        edtname[size_t(i)]->setVisible(picked);
    }
    for (QWidget* w : {edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc}) w->setVisible(!picked);
    // An employee range makes sense within one pay point: from "  1" to "  1" shows the employee
    // boxes, from "  1" to "  3" hides them. Individual mode hides them even if specific staff is
    // set to "No".
    const bool empRange = !picked && r.fromppt == r.toppt && !is(r.individualmode, "Y");
    for (QWidget* w : {edtfrommanno, edtfromname, edttomanno, edttoname}) w->setVisible(empRange);
    // The file title is rebuilt before it is copied to the box, because the box shows what is in
    // the shared context at that moment.
    pslipfilename();
    edtfilename->setText(ctx().outfiletitle);
}

// Fills the range, file and folder boxes from the request and the shared context. It can also
// change the request, since it works out the first and last employee when they are not set or when
// several pay points are covered.
void Tqvqpslipmenu::showRange()
{
    const Context& c = ctx();
    PayslipRequest& r = payslipreq();
    auto pptName = [&](const QString& code) {
        return dm().ibquorin.scalar(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"), {c.c2comp, code}).toString().trimmed();
    };
    edtfromppt->setText(r.fromppt);
    edttoppt->setText(r.toppt);
    edtfrompptdesc->setText(pptName(r.fromppt));
    edttopptdesc->setText(pptName(r.toppt));
    // Looks for the lowest and highest employee number in the pay points, leaving out 99999. An
    // aggregate query returns one row even when nothing matches, and its nulls then read as empty
    // text.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select min(p5number), max(p5number) from qvpmaster where p5comp = ? and p5ppt >= ? and p5ppt <= ? "
                                                    "and p5number <> ?"),
                                     {c.c2comp, r.fromppt, r.toppt, QStringLiteral("99999")});
    if (q.next()) {
        // A chosen employee range survives as long as both ends are the same pay point. With pay
        // points "  1" to "  1" and first employee "   12", that number stays; with "  1" to "  2"
        // it is replaced by the lowest number found. Just the trailing blanks are cut, as the
        // leading ones belong to the key.
        if (r.firstemp.isEmpty() || r.fromppt != r.toppt) r.firstemp = withoutTrailingSpace(q.value(0).toString());
        if (r.lastemp.isEmpty() || r.fromppt != r.toppt) r.lastemp = withoutTrailingSpace(q.value(1).toString());
    }
    // The outer trim removes the joining blank when one of the two names is empty. A number that
    // is not on file gives an empty text.
    auto empName = [&](const QString& number) {
        QSqlQuery n = dm().ibquorin.exec(QStringLiteral("select m1first, m1name from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, number});
        return n.next() ? (n.value(0).toString().trimmed() + QLatin1Char(' ') + n.value(1).toString().trimmed()).trimmed() : QString();
    };
    edtfrommanno->setText(r.firstemp);
    edttomanno->setText(r.lastemp);
    edtfromname->setText(empName(r.firstemp));
    edttoname->setText(empName(r.lastemp));
    pslipfilename();
    edtfilename->setText(ctx().outfiletitle);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// Passes the range to the dialog through the shared context and takes it back when the dialog
// returns true. The letter tells which box was clicked: N and Y for the from and to pay point, A
// and B for the from and to employee.
void Tqvqpslipmenu::rangeClick(const QString& end)
{
    Context& c = ctx();
    PayslipRequest& r = payslipreq();
    c.fromppt = r.fromppt;
    c.toppt = r.toppt;
    vars().firstemp = r.firstemp;
    vars().lastemp = r.lastemp;
    c.kindletter = end;
    RangeDialogs& d = rangeDialogs();
    // Two cases leave the request as it was: no dialog is registered, or the dialog returned
    // false.
    if (!d.showpprange || !d.showpprange()) return;
    r.fromppt = c.fromppt;
    r.toppt = c.toppt;
    r.firstemp = vars().firstemp;
    r.lastemp = vars().lastemp;
    // showRange() comes first because it may replace the employee ends for the new pay points;
    // cmbspecificChange() then decides from the new range which boxes show, and clears the picks.
    showRange();
    cmbspecificChange();
}

// "Yes" opens the employee grid for this slot, and another text empties the slot. The boxes are
// editable, so a half-typed word also counts as not "Yes".
void Tqvqpslipmenu::cmbmanChange(int slot)
{
    if (cmbman[size_t(slot)]->currentText() == kYes) {
        // One grid serves all six slots; this remembers which one the next click on it fills.
        pickedslot_ = slot;
        const Context& c = ctx();
        // Rows from an earlier opening are dropped, so the list is read afresh each time. It holds
        // employees with m1current Y and m1absent N, in pay point and number order.
        dbgmaster->setRowCount(0);
        QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and m1current = ? "
                                                        "and m1absent = ? and m1number <> ? order by m1ppt, m1number"),
                                         {c.c2comp, kY, kN, QStringLiteral("99999")});
        while (q.next()) {
            const int row = dbgmaster->rowCount();
            dbgmaster->insertRow(row);
            // The columns of the select stand in the same order as the grid's headings, so the
            // loop copies them by position.
            for (int col = 0; col < 4; ++col) dbgmaster->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
            // The number as stored, which the grid shows without its blanks.
            dbgmaster->item(row, 1)->setData(Qt::UserRole, q.value(1).toString());
        }
        dbgmaster->show();
        dbgmaster->setFocus();
    } else {
        dbgmaster->hide();
        PayslipRequest& r = payslipreq();
        r.picked[size_t(slot)].clear();
        r.pickedppt[size_t(slot)].clear();
        edtman[size_t(slot)]->clear();
        edtname[size_t(slot)]->clear();
    }
}

// The one place that puts an employee into a slot, for a click on the grid and for a typed number
// alike. The lookup uses the company and the number alone, so a typed number may be one the grid
// does not list. A number that is not found empties the slot.
void Tqvqpslipmenu::fillSlot(int slot, const QString& number)
{
    const Context& c = ctx();
    PayslipRequest& r = payslipreq();
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1number, m1first, m1name, m1ppt from qvmaster where m1comp = ? and m1number = ?"),
                                     {c.c2comp, withoutTrailingSpace(number)});
    if (!q.next()) {
        r.picked[size_t(slot)].clear();
        r.pickedppt[size_t(slot)].clear();
        edtman[size_t(slot)]->clear();
        edtname[size_t(slot)]->clear();
        return;
    }
    // The number and pay point are taken from the table rather than from the argument, and keep
    // their leading blanks, so the request holds the keys as stored.
    r.picked[size_t(slot)] = withoutTrailingSpace(q.value(0).toString());
    r.pickedppt[size_t(slot)] = withoutTrailingSpace(q.value(3).toString());
    edtman[size_t(slot)]->setText(r.picked[size_t(slot)]);
    edtname[size_t(slot)]->setText((q.value(1).toString().trimmed() + QLatin1Char(' ') + q.value(2).toString().trimmed()).trimmed());
    dbgmaster->hide();
    pslipfilename();
    edtfilename->setText(ctx().outfiletitle);
}

// Follows editingFinished, which also comes when the focus simply leaves the box; an empty box
// therefore starts no lookup.
void Tqvqpslipmenu::edtmanExit(int slot)
{
    const QString typed = edtman[size_t(slot)]->text().trimmed();
    if (typed.isEmpty()) return;
    // A typed number in the stored, right-justified form of the key.
    fillSlot(slot, boxKey(typed, KeyKind::Employee));
}

// A click on a slot's number or name starts its choice again: the slot is emptied, its box set to
// "Yes" and the grid opened.
void Tqvqpslipmenu::edtmanClick(int slot)
{
    pickedslot_ = slot;
    PayslipRequest& r = payslipreq();
    r.picked[size_t(slot)].clear();
    r.pickedppt[size_t(slot)].clear();
    edtman[size_t(slot)]->clear();
    edtname[size_t(slot)]->clear();
    // The signal is blocked and the handler called by hand, so the grid is filled exactly once,
    // whether the box was at "No" or already at "Yes". Relying on the signal would do nothing in
    // the second case.
    const QSignalBlocker block(cmbman[size_t(slot)]);
    setYesNo(cmbman[size_t(slot)], true);
    cmbmanChange(slot);
}

// Fills the slot that opened the grid. The number kept under UserRole is preferred to the cell's
// text, because the text was trimmed and has lost the leading blanks of the key.
void Tqvqpslipmenu::dbgmasterCellClick(int row)
{
    if (pickedslot_ < 1 || pickedslot_ > 6 || row < 0 || row >= dbgmaster->rowCount()) return;
    const QVariant stored = dbgmaster->item(row, 1)->data(Qt::UserRole);
    fillSlot(pickedslot_, stored.isValid() ? stored.toString() : dbgmaster->item(row, 1)->text());
}

QString Tqvqpslipmenu::typeLetter() const { return payslipreq().typeletter; }

// Notes the type on entering the box, so that leaving it can tell whether the user moved to type C
// or was there already.
void Tqvqpslipmenu::cmbpayslipflagEnter() { enteredkind_ = payslipreq().typeletter; }

// Settles the type box after a choice, a double click or a loss of focus: a text outside the list
// becomes "Bordered", then the type is checked and stored. Until this runs, the request keeps the
// former type, whatever the box shows.
void Tqvqpslipmenu::cmbpayslipflagExit()
{
    PayslipRequest& r = payslipreq();
    static const QStringList kListed = {QStringLiteral("Bordered"), QStringLiteral("Cost Centre"), QStringLiteral("Blank"), QStringLiteral("Logo"),
                                        QStringLiteral("Mini"), QStringLiteral("Payroll Analysis"), QStringLiteral("Small")};
    if (!kListed.contains(cmbpayslipflag->currentText())) cmbpayslipflag->setCurrentText(QStringLiteral("Bordered"));
    const QString letter = payslipTypeLetter(cmbpayslipflag->currentText());
    // Individual mode accepts any listed type, and going back to the opening type is accepted
    // without a check. Otherwise payslipKindAllowed() decides between the opening type and the new
    // one, and a refusal restores the opening type in both the request and the box.
    if (!is(r.individualmode, "Y") && letter != openingkind_ && !payslipKindAllowed(openingkind_, letter)) {
        dialogs().message(kKindMessage);
        r.typeletter = openingkind_;
        cmbpayslipflag->setCurrentText(payslipTypeName(openingkind_));
    } else {
        // Changing to the cost-centre layout rebuilds its employee list at the run.
        if (letter != enteredkind_ && is(letter, "C")) r.changed = kY;
        r.typeletter = letter;
    }
    // Many options depend on the type, so their boxes are shown or hidden again after either
    // outcome.
    optionvisibility();
}

// Steps the text alone; the caller must run cmbpayslipflagExit() afterwards to check and store the
// type.
void Tqvqpslipmenu::cmbpayslipflagDblClick()
{
    stepList(cmbpayslipflag, {QStringLiteral("Bordered"), QStringLiteral("Cost Centre"), QStringLiteral("Blank"), QStringLiteral("Logo"),
                              QStringLiteral("Mini"), QStringLiteral("Payroll Analysis"), QStringLiteral("Small")});
}

// Stores the early-paid choice as a letter. A text that matches none of the three tested counts as
// "Print All" (A), which includes a word still being typed.
void Tqvqpslipmenu::cmbearlyChange()
{
    PayslipRequest& r = payslipreq();
    const QString t = cmbearly->currentText();
    r.earlychoice = t == QLatin1String("Already Paid Early") ? QStringLiteral("Y")
                    : t == QLatin1String("Print Early Paid Only") ? QStringLiteral("E")
                    : t == QLatin1String("Staff Not Paid Yet") ? kN
                                                                  : QStringLiteral("A");
}

void Tqvqpslipmenu::cmbearlyDblClick()
{
    stepList(cmbearly, {QStringLiteral("Print All"), QStringLiteral("Staff Not Paid Yet"), QStringLiteral("Print Early Paid Only"),
                        QStringLiteral("Already Paid Early")});
}

bool Tqvqpslipmenu::onePdfEach() const { return cmbprintall->currentText() == kYes; }

// Keeps the e-mail choice and the screen in step with one PDF per employee. E-mail cannot stay on
// without it, because what is sent is the single PDF.
void Tqvqpslipmenu::cmbprintallChange()
{
    const bool each = onePdfEach();
    payslipreq().onepdfeach = each ? kY : kN;
    if (!each) setYesNo(cmbemail, false);
    // Called even though setting the box above may have run it, because an e-mail box already at
    // "No" sends no signal and the caption of btnsend still has to change.
    cmbemailChange();
    optionvisibility();
}

// E-mail is offered with one PDF each when the last pay run found an employee with an address.
bool Tqvqpslipmenu::emailOffered() const { return onePdfEach() && ctx().q1flag18 == kY; }

// E-mail counts as on when it is offered and the box says "Yes"; a "Yes" left in a hidden box has
// no effect. The long comment lines serve as the e-mail's comment in that case, so their label
// changes with it, and btnsend names what it will do.
void Tqvqpslipmenu::cmbemailChange()
{
    const bool each = onePdfEach();
    const bool email = emailOffered() && cmbemail->currentText() == kYes;
    payslipreq().emailslips = email ? kY : kN;
    if (auto* l = findChild<QLabel*>(QStringLiteral("lblcomm2")))
        l->setText(email ? QStringLiteral("Comment for Email") : QStringLiteral("Long Comments"));
    btnsend->setText(email ? QStringLiteral("Email PDFs then Exit") : each ? QStringLiteral("Create PDFs then Exit") : QStringLiteral("Pr&eview then Exit"));
}

// Decides which options show, from the payslip type, the company's mode and flags, the one-PDF
// choice and the "Show All Options" switch. It has to run again after a change to one of these,
// which the handlers of the type, the one-PDF choice and the switch do.
void Tqvqpslipmenu::optionvisibility()
{
    const Context& c = ctx();
    const PayslipRequest& r = payslipreq();
    const QString t = r.typeletter;
    const QString mode = c.p7flag122;
    const bool shown = optionsShown();
    const bool ppts = !is(r.individualmode, "Y");
    // Shows or hides a box together with its label, found by name. The options switch comes first:
    // while the options are hidden, a box handled here stays hidden whatever its own condition
    // says.
    auto set = [this, shown](QComboBox* box, bool on) {
        box->setVisible(shown && on);
        for (QLabel* l : optionlabels)
            if (l && l->objectName() == QStringLiteral("lbl") + box->objectName().mid(3)) l->setVisible(shown && on);
    };
    set(cmbmedaid, is(t, "B") && is(mode, "A"));
    set(cmbcolumn, !is(t, "Y") && !is(t, "C") && !is(t, "T") && ppts);
    set(cmbcost, !is(t, "Y") && !is(c.callmode, "P"));
    // A widget counts as visible only once its window is on the screen, so the pass made while the
    // form is being created does not touch this value.
    if (cmbcost->isVisible()) setYesNo(cmbcost, true);
    set(cmbnettime, is(c.c2sw, "W") || is(mode, "E") || (is(t, "B") && is(mode, "C")));
    set(cmboldno, c.p7flag54 == kY);
    set(cmbdaterange, is(t, "B"));
    set(cmbratetouse, !is(t, "B"));
    set(cmbfirst, !is(t, "Y"));
    for (QComboBox* b : {cmbearly, cmblvedue, cmblvetaken, cmbgrade, cmbidno, cmbjob, cmbpensionno}) set(b, true);
    set(cmbpayslipflag, c.p7flag52 != kY);
    // Has to follow the call for the type box, which hides the label along with the box when
    // p7flag52 is Y. The label must come back in that case because it then carries the text
    // "Twenty Allowances".
    lblpayslipflag->setVisible(shown);
    set(cmbnewpage, false);
    // Always on the screen: the run's output choice, and the e-mail choice with one PDF each.
    cmbprintall->setVisible(true);
    // The number is the label's position in the caption table of buildForm(), as are 18 and 19
    // below.
    optionlabels[17]->setVisible(true);
    cmbemail->setVisible(emailOffered());
    optionlabels[18]->setVisible(emailOffered());
    // The long comment choice is offered for type B in mode A, and not with one PDF per employee,
    // where the comment lines are shown without asking.
    const bool longc = is(t, "B") && !onePdfEach() && is(mode, "A");
    cmblongcomment->setVisible(longc);
    optionlabels[19]->setVisible(longc);
    for (QLineEdit* e : {edtcomm2, edtcomm3, edtcomm4, edtcomm5}) e->setVisible(onePdfEach() || cmblongcomment->currentText() == kYes);
}

// Flips the switch and then applies it; the caption names what the next click will do.
void Tqvqpslipmenu::btnoptionsClick()
{
    if (optionsShown()) {
        optionsshown_ = kN;
        btnoptions->setText(QStringLiteral("Show All Options (F1)"));
    } else {
        optionsshown_ = kY;
        btnoptions->setText(QStringLiteral("Hide Options (F1)"));
    }
    optionvisibility();
}

// Copies the option boxes into the request just before a run, because most of them have no change
// handler of their own. A new option box has to be added here, or the run will not see it.
void Tqvqpslipmenu::readslipoptions()
{
    const Context& c = ctx();
    PayslipRequest& r = payslipreq();
    r.onepdfeach = onePdfEach() ? kY : kN;
    r.specificstaff = yn(cmbspecific);
    // The old number is printed only where p7flag54 allows it; a "Yes" in the hidden box is turned
    // into N.
    r.oldno = c.p7flag54 == kY ? yn(cmboldno) : kN;
    r.nettime = yn(cmbnettime);
    r.lvedue = yn(cmblvedue);
    r.lvetaken = yn(cmblvetaken);
    const QString id = cmbidno->currentText();
    r.idno = id == QLatin1String("Id Number") ? kY : id == QLatin1String("Tin Number") ? QStringLiteral("T") : kN;
    r.pensionno = yn(cmbpensionno);
    r.daterange = yn(cmbdaterange);
    r.medaid = yn(cmbmedaid);
    r.showgrade = yn(cmbgrade);
    r.emailslips = emailOffered() && cmbemail->currentText() == kYes ? kY : kN;
    r.longcomment = yn(cmblongcomment);
    const QString rate = cmbratetouse->currentText();
    // A text other than the three tested is stored as M, so "Market" gives M without being named.
    r.ratetouse = rate == QLatin1String("Interbank") ? QStringLiteral("I") : rate == QLatin1String("None") ? kN
                  : rate == QLatin1String("Auction") ? QStringLiteral("A") : QStringLiteral("M");
    const QString first = cmbfirst->currentText();
    r.namestyle = first == QLatin1String("First Name") ? kY : first == QLatin1String("Years Worked") ? QStringLiteral("W") : kN;
    // These four are stored as the box's full text, unlike the options above, which are stored as
    // letters. Code that reads them has to compare with the text.
    r.job = cmbjob->currentText();
    r.cost = cmbcost->currentText();
    r.column = cmbcolumn->currentText();
    r.newpage = cmbnewpage->currentText();
    // Comment lines are held to 70 characters here as in the boxes: a text of 75 characters would
    // lose its last five.
    r.comment = edtcomment->text().left(70);
    r.longcomments = {edtcomm2->text().left(70), edtcomm3->text().left(70), edtcomm4->text().left(70), edtcomm5->text().left(70)};
    cmbearlyChange();
}

// Common path of preview and PDF: it reads the options, refuses choices that cannot be run, runs
// b67preview() and closes the screen if that printed something. The caller sets printmode first.
void Tqvqpslipmenu::startRun()
{
    readslipoptions();
    PayslipRequest& r = payslipreq();
    // Type A has no version for picked employees, so the run stops before it starts and the focus
    // goes to the type box.
    if (is(r.specificstaff, "Y") && is(r.typeletter, "A")) {
        dialogs().message(QStringLiteral("Payslip Option not possible for Specific Employees"));
        cmbpayslipflag->setFocus();
        return;
    }
    // One filled slot among the six is enough; gaps between slots do not matter.
    bool anyPicked = false;
    for (int i = 1; i <= 6; ++i) anyPicked = anyPicked || !r.picked[size_t(i)].isEmpty();
    if (is(r.specificstaff, "Y") && !anyPicked) {
        dialogs().message(QStringLiteral("Nothing to Print"));
        return;
    }
    lblwait->show();
    // A run of one PDF per employee shows its progress in the status boxes.
    eachrun_ = is(r.onepdfeach, "Y") && !is(r.typeletter, "C");
    // The status boxes replace the image buttons for the length of the run. The e-mail count and
    // its label show only when mails are being sent, and the two counts are emptied so that
    // figures of an earlier run do not remain.
    if (eachrun_) {
        for (QWidget* w : statuswidgets_) w->show();
        const bool mailing = is(r.emailslips, "Y");
        edtsent->setVisible(mailing);
        findChild<QLabel*>(QStringLiteral("lblsent"))->setVisible(mailing);
        for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgexcel), static_cast<QWidget*>(imgexit),
                           static_cast<QWidget*>(imgpdf)})
            w->hide();
        edttcount->clear();
        edtsent->clear();
    }
    bool done = false;
    // On an exception the flag is cleared before it is passed on; otherwise later progress signals
    // would go on filling the status boxes with no run under way.
    try {
        done = b67preview();
    } catch (...) {
        eachrun_ = false;
        throw;
    }
    // One last refresh while the flag is still set, so the boxes show the final counts even if no
    // progress signal followed the last employee.
    if (eachrun_) showRunStatus();
    eachrun_ = false;
    lblwait->hide();
    // A run that printed closes the screen; one that printed nothing leaves it open.
    if (done) {
        // Set before the click, because the click closes the dialog and the value has to be right
        // by then.
        closedAfterRun_ = true;
        btnexit->click();
    }
}

// Copies the run's counters from the request to the status boxes. It is called on each progress
// signal during the run and once at its end; a count of zero PDFs or mails is shown as an empty
// box.
void Tqvqpslipmenu::showRunStatus()
{
    const PayslipRequest& r = payslipreq();
    edtnumber->setText(r.eachnumber);
    edtrunname->setText(r.eachname);
    edtread->setText(QString::number(r.eachread));
    edtempcount->setText(QString::number(r.currentempcount));
    edttcount->setText(r.pdfcount > 0 ? QString::number(r.pdfcount) : QString());
    edtsent->setText(r.emailcount > 0 ? QString::number(r.emailcount) : QString());
    edtstarttime->setText(r.eachstart);
    edtcurrenttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // A progress bar with minimum and maximum both 0 shows a busy animation instead of a position,
    // so the maximum is at least 1. The value is capped because the bar ignores one beyond its
    // range: 130 read out of 120 is shown as 120.
    gaugeupdate->setMaximum(qMax(1, r.currentempcount));
    gaugeupdate->setValue(qMin(r.eachread, gaugeupdate->maximum()));
}

void Tqvqpslipmenu::btnpreviewClick()
{
    // The kind of output travels in the shared context, P here and F for a PDF, and must be set
    // before startRun().
    ctx().printmode = QStringLiteral("P");
    startRun();
}

void Tqvqpslipmenu::btnpdfClick()
{
    ctx().printmode = QStringLiteral("F");
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?"))) return;
    startRun();
}

// A run that printed has closed the screen by the time click() returns, and exited_ says so. If
// the screen is still open after a run for specific staff, the picks are emptied ready for the
// next selection.
void Tqvqpslipmenu::imgpreviewClick()
{
    btnpreview->click();
    if (is(payslipreq().specificstaff, "Y") && !exited_) resetpicks();
}

// Chooses the run by the one-PDF setting: the PDF button, which asks its question first, or the
// preview button. With q1flag33 at N there is nothing to print and neither is clicked.
void Tqvqpslipmenu::btnsendClick()
{
    if (ctx().q1flag33 == kN) {
        dialogs().message(QStringLiteral("There are no Payslips to Print"));
        return;
    }
    if (onePdfEach())
        btnpdf->click();
    else
        btnpreview->click();
}

void Tqvqpslipmenu::btnexcelClick()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?"))) return;
    // The options are read after the question, so a "No" leaves the request untouched.
    readslipoptions();
    const PayslipRequest& r = payslipreq();
    ExcelSlipOptions o;
    o.namestyle = r.namestyle;
    // These come straight from the boxes because the structure takes true or false, while the
    // request holds letters or texts. The two taken from the request are three-way choices.
    o.lvetaken = cmblvetaken->currentText() == kYes;
    o.cost = cmbcost->currentText() == kYes;
    o.nettime = cmbnettime->currentText() == kYes;
    o.job = cmbjob->currentText() == kYes;
    o.idno = r.idno;
    o.comment = edtcomment->text();
    lblwait->show();
    // A failure to write ends in a message naming the file and the reason, and the code below
    // still hides the wait label.
    try {
        writeExcelPayslip(o);
    } catch (const std::exception& e) {
        dialogs().message(QStringLiteral("Cannot Create Excel File ") + vars().outfilepath + QLatin1Char(' ') + QString::fromUtf8(e.what()));
    }
    // The screen stays open with its selection and options.
    lblwait->hide();
}

// Runs on a click on the folder box. The extension is chosen first, xls or csv by p7flag109, then
// the folder, and the file name is rebuilt last so that it can take up both.
void Tqvqpslipmenu::edtfilenameClick()
{
    Context& c = ctx();
    c.outfileext = c.p7flag109 == kY ? QStringLiteral("xls") : QStringLiteral("csv");
    LineEditField field(edtfolder);
    n200chgfolder(field);
    pslipfilename();
    edtfilename->setText(c.outfiletitle);
    edtfolder->setText(c.csvfolder);
}

// Work to be done once on leaving, by either route. The flag makes a second call do nothing, and
// imgpreviewClick() reads it to learn whether the screen has closed.
void Tqvqpslipmenu::exitSteps()
{
    if (exited_) return;
    exited_ = true;
    // Leaving writes nothing: the year-to-date payslips print what the runs stored and leave the
    // pay's state (generated or not) as it was.
    Table& t = dm().qvpmasterptbl;
    // The shared pay master table outlives this screen, so a filter left on would hide rows from
    // the next user of it. A table that is not open is left alone.
    if (t.isActive()) t.setFiltered(false);
}

void Tqvqpslipmenu::btnexitClick()
{
    exitSteps();
    accept();
}

// Esc and the window's close button end a QDialog through reject(), so the leaving steps are
// repeated here for those routes.
void Tqvqpslipmenu::reject()
{
    exitSteps();
    QDialog::reject();
}

void Tqvqpslipmenu::edtpfolderClick()
{
    Context& c = ctx();
    const QString chosen = dialogs().folderName(QStringLiteral("PDF Folder"), c.pdffolder);
    // An empty answer means no folder was chosen, and the former one stays. A chosen folder goes
    // into the shared context as well as the box, so it holds beyond this screen.
    if (chosen.isEmpty()) return;
    c.pdffolder = chosen;
    edtpfolder->setText(chosen);
}

// First showing of the screen: hides the options and sets the captions that depend on company
// flags.
void Tqvqpslipmenu::FormActivate()
{
    // Set to shown so that the click handler, which flips the switch, ends with the options hidden
    // and the caption "Show All Options (F1)".
    optionsshown_ = kY;
    btnoptionsClick();
    lblversion->setText(QStringLiteral("Quorin ") + ctx().versioncaption);
    // Two captions vary. The net time option reads "Print Absent Days" when p7flag119 holds
    // something other than N, and the first name option reads "Print Nick Name" when p7flag74 is
    // Y. The labels are found by the names buildForm() gave them.
    for (QLabel* l : optionlabels)
        if (l && l->objectName() == QLatin1String("lblnettime"))
            l->setText(ctx().p7flag119 != kN && !ctx().p7flag119.isEmpty() ? QStringLiteral("Print Absent Days") : QStringLiteral("Print Net Time"));
        else if (l && l->objectName() == QLatin1String("lblfirst"))
            l->setText(ctx().p7flag74 == kY ? QStringLiteral("Print Nick Name") : QStringLiteral("Print First Name"));
}

void Tqvqpslipmenu::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event can come more than once in a dialog's life. The flag keeps a later one from
    // hiding options the user has opened.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Gives the watched boxes their mouse and focus behaviour. Double clicks that step a box are
// consumed by returning true; focus changes and single clicks are acted on and then passed on to
// the widget.
bool Tqvqpslipmenu::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbpayslipflag) {
            // Stepping changes the text by program, which does not send activated, so the check
            // and storing of the type are called here.
            cmbpayslipflagDblClick();
            cmbpayslipflagExit();
            return true;
        }
        if (watched == cmbearly) {
            cmbearlyDblClick();
            return true;
        }
        if (watched == cmbfirst) {
            stepList(cmbfirst, {QStringLiteral("First Name"), QStringLiteral("Years Worked"), QStringLiteral("Initials")});
            return true;
        }
        if (watched == cmbidno) {
            stepList(cmbidno, {QStringLiteral("Tin Number"), QStringLiteral("Id Number"), QStringLiteral("None")});
            return true;
        }
        if (watched == cmbratetouse) {
            stepList(cmbratetouse, {QStringLiteral("Market"), QStringLiteral("Interbank"), QStringLiteral("None"), QStringLiteral("Auction")});
            return true;
        }
        // Recognises a Yes/No box by its shape, two entries with "Yes" first, so a new one needs
        // no code here if it is watched. A text other than "Yes" turns into "Yes". For an employee
        // slot this change runs cmbmanChange() and so opens or closes the grid.
        if (auto* box = qobject_cast<QComboBox*>(watched); box && box->count() == 2 && box->itemText(0) == kYes) {
            setYesNo(box, box->currentText() != kYes);
            return true;
        }
    }
    // Entering and leaving work as a pair: the first notes the type, the second compares with it.
    if (e->type() == QEvent::FocusIn && watched == cmbpayslipflag) cmbpayslipflagEnter();
    if (e->type() == QEvent::FocusOut && watched == cmbpayslipflag) cmbpayslipflagExit();
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromppt) rangeClick(QStringLiteral("N"));
        else if (watched == edttoppt) rangeClick(QStringLiteral("Y"));
        else if (watched == edtfrommanno) rangeClick(QStringLiteral("A"));
        else if (watched == edttomanno) rangeClick(QStringLiteral("B"));
        // Either box of a slot, the number or the name, starts the choice of its employee.
        for (int i = 1; i <= 6; ++i)
            if (watched == edtman[size_t(i)] || watched == edtname[size_t(i)]) edtmanClick(i);
        if (watched == edtpfolder) edtpfolderClick();
        if (watched == edtfolder) edtfilenameClick();
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
