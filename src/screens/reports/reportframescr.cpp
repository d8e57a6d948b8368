/*
 * Serves as the common base of report screens: the operator settles a pay point and employee
 * range, options and folders, and then starts a preview, PDF or Excel run. The range, folders and
 * file name live in the shared ctx() and vars(); the boxes are copies that showRanges and
 * buildFileName refresh. What differs between reports comes from activateOptions, fileTitle,
 * dateInTitle and runReport. Function keys, images and hidden buttons all lead to run(), which
 * admits one run at a time, while eventFilter turns clicks and focus changes into these calls.
 */
#include "screens/reports/reportframescr.h"

#include "codes/paypoints.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/engine/reportheads.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

// An image of the screen: a clickable label with its hint.
QLabel* frameImage(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    // A QLabel has no clicked signal. The press is caught in eventFilter, so a new image also
    // needs the filter installed on it and a branch there.
    QLabel* l = makeLabel(parent, name, caption);
    l->setToolTip(hint);
    l->setFrameShape(QFrame::Panel);
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

QPushButton* hiddenButton(QWidget* parent, const QString& name, const QString& caption)
{
    // These buttons are in no layout and would otherwise appear in the dialog's corner. click()
    // works on a hidden button as long as it is enabled, and eventFilter relies on that.
    QPushButton* b = makeButton(parent, name, caption);
    b->hide();
    return b;
}

void colour(QWidget* w)
{
    const QColor c = ctx().backcolour;
    // Without a valid colour in the context the widget keeps the palette it has.
    if (c.isValid()) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        w->setPalette(p);
    }
}

} // namespace

// Builds the widgets and connections but reads no data. That waits for the first show, because a
// virtual call made from a base constructor does not reach the derived class.
ReportFrameScreen::ReportFrameScreen(const QString& objectName, const QString& caption, QWidget* parent) : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 3);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    const std::pair<const char*, QLineEdit*> status[] = {
        {"Tax Year", edttaxyear}, {"Updates This Year", edtupdates}, {"Pay Period", edtperiod}, {"Pay Days Left", edtpdaysleft}};
    int col = 0;
    for (const auto& [text, edit] : status) {
        head->addWidget(new QLabel(QString::fromLatin1(text), this), 1, col);
        // The column moves on here, after the label has used it, so each label stands right above
        // its box.
        head->addWidget(edit, 2, col++);
    }
    top->addLayout(head);

    auto* range = new QGridLayout;
    lblfromppt = makeLabel(this, "lblfromppt", QStringLiteral("From Pay Point"));
    lbltoppt = makeLabel(this, "lbltoppt", QStringLiteral("To Pay Point"));
    lblfrommanno = makeLabel(this, "lblfrommanno", QStringLiteral("From Employee"));
    lbltomanno = makeLabel(this, "lbltomanno", QStringLiteral("To Employee"));
    // The eight pointers are set through their addresses by this call, so it must come before they
    // are laid out below.
    retscr::makePayPointRange(this, {&edtfromppt, &edtfrompptdesc, &edttoppt, &edttopptdesc, &edtfrommanno, &edtfromname, &edttomanno,
                                     &edttoname});
    range->addWidget(lblfromppt, 0, 0);
    range->addWidget(edtfromppt, 0, 1);
    range->addWidget(edtfrompptdesc, 0, 2);
    range->addWidget(lbltoppt, 1, 0);
    range->addWidget(edttoppt, 1, 1);
    range->addWidget(edttopptdesc, 1, 2);
    range->addWidget(lblfrommanno, 2, 0);
    range->addWidget(edtfrommanno, 2, 1);
    range->addWidget(edtfromname, 2, 2);
    range->addWidget(lbltomanno, 3, 0);
    range->addWidget(edttomanno, 3, 1);
    range->addWidget(edttoname, 3, 2);
    top->addLayout(range);

    // yesNoBox places its label and box in this grid, so the grid has to exist before the first
    // option is made.
    options = new QGridLayout;
    cmbnewpage = yesNoBox(QStringLiteral("cmbnewpage"), QStringLiteral("lblnewpage"), QStringLiteral("Change Page for New Pay Point"), kNo);
    top->addLayout(options);

    auto* files = new QGridLayout;
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfilename->setToolTip(QStringLiteral("This File will be created in the Folder shown below"));
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfolder->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the Excel File"));
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtpfolder->setToolTip(QStringLiteral("Click here if you want to Change the Folder for the PDF File"));
    files->addWidget(makeLabel(this, "lblfilename", QStringLiteral("Excel  / PDF File Name")), 0, 0);
    files->addWidget(edtfilename, 0, 1);
    files->addWidget(makeLabel(this, "lblfolder", QStringLiteral("Excel Folder")), 1, 0);
    files->addWidget(edtfolder, 1, 1);
    files->addWidget(makeLabel(this, "lblpfolder", QStringLiteral("PDF Folder")), 2, 0);
    files->addWidget(edtpfolder, 2, 1);
    top->addLayout(files);

    auto* progress = new QGridLayout;
    lblnumber = makeLabel(this, "lblnumber", QStringLiteral("Employee"));
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    lblempcount = makeLabel(this, "lblempcount", QStringLiteral("Records Read"));
    edtempcount = makeEdit(this, "edtempcount", true);
    lblcount = makeLabel(this, "lblcount", QStringLiteral("Employees to Print"));
    edttcount = makeEdit(this, "edttcount", true);
    progress->addWidget(lblnumber, 0, 0);
    progress->addWidget(edtnumber, 0, 1);
    progress->addWidget(edtname, 0, 2);
    progress->addWidget(lblempcount, 1, 0);
    progress->addWidget(edtempcount, 1, 1);
    progress->addWidget(lblcount, 2, 0);
    progress->addWidget(edttcount, 2, 1);
    // The progress fields stay out of sight until run() shows them. The casts give the list one
    // element type, which a braced list of mixed pointers lacks.
    for (QWidget* w : {static_cast<QWidget*>(lblnumber), static_cast<QWidget*>(edtnumber), static_cast<QWidget*>(edtname),
                       static_cast<QWidget*>(lblempcount), static_cast<QWidget*>(edtempcount), static_cast<QWidget*>(lblcount),
                       static_cast<QWidget*>(edttcount)})
        w->hide();
    top->addLayout(progress);

    auto* images = new QHBoxLayout;
    imgpreview = frameImage(this, QStringLiteral("imgpreview"), QStringLiteral("Preview"), QStringLiteral("Preview Report (F5)"));
    imgpdf = frameImage(this, QStringLiteral("imgpdf"), QStringLiteral("PDF"), QStringLiteral("Create a PDF File of this Report (F10)"));
    imgexcel = frameImage(this, QStringLiteral("imgexcel"), QStringLiteral("Excel"), QStringLiteral("Create an Excel CSV File (F8)"));
    imgexit = frameImage(this, QStringLiteral("imgexit"), QStringLiteral("Exit"), QStringLiteral("Exit Screen (Esc)"));
    for (QLabel* l : {imgpreview, imgpdf, imgexcel, imgexit})
        images->addWidget(l);
    btnpreview = hiddenButton(this, QStringLiteral("btnpreview"), QStringLiteral("Pre&view (F5)"));
    btnpdf = hiddenButton(this, QStringLiteral("btnpdf"), QStringLiteral("PD&F (F10)"));
    btnexcel = hiddenButton(this, QStringLiteral("btnexcel"), QStringLiteral("Excel  (F8)"));
    btnexit = hiddenButton(this, QStringLiteral("btnexit"), QStringLiteral("E&xit Program (Esc)"));
    top->addLayout(images);

    // The caption is split at its first space: "1234 First Last" gives number "1234" and name
    // "First Last". A caption without a space leaves the name empty.
    connect(&runprogress, &Progress::changed, this, [this] {
        edtnumber->setText(runprogress.caption().section(QLatin1Char(' '), 0, 0));
        edtname->setText(runprogress.caption().section(QLatin1Char(' '), 1));
        edtempcount->setText(QString::number(runprogress.count()));
    });
    connect(btnpreview, &QPushButton::clicked, this, &ReportFrameScreen::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &ReportFrameScreen::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &ReportFrameScreen::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &ReportFrameScreen::btnexitClick);
    // Comes after all these widgets are made. The yes/no boxes are not listed because yesNoBox
    // installs the filter on them itself.
    for (QWidget* w : {static_cast<QWidget*>(imgpreview), static_cast<QWidget*>(imgpdf), static_cast<QWidget*>(imgexcel),
                       static_cast<QWidget*>(imgexit), static_cast<QWidget*>(edtfromppt), static_cast<QWidget*>(edtfrompptdesc),
                       static_cast<QWidget*>(edttoppt), static_cast<QWidget*>(edttopptdesc), static_cast<QWidget*>(edtfrommanno),
                       static_cast<QWidget*>(edtfromname), static_cast<QWidget*>(edttomanno), static_cast<QWidget*>(edttoname),
                       static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(edtpfolder)})
        w->installEventFilter(this);
}

ReportFrameScreen::~ReportFrameScreen() = default;

// Adds one labelled row to the options grid and moves optionRows on, so rows appear in the order
// of the calls.
QComboBox* ReportFrameScreen::yesNoBox(const QString& name, const QString& labelName, const QString& caption, const QString& initial)
{
    QComboBox* box = makeCombo(this, name, {kYes, kNo}, listOnly());
    box->setCurrentText(initial); // an empty initial text leaves the box blank
    box->installEventFilter(this);
    // In an editable combo the typing and clicks go to the inner line edit, so it needs the filter
    // as well. lineEdit() is null for a box that is not editable, so listOnly() must leave it
    // editable.
    box->lineEdit()->installEventFilter(this);
    connect(box, &QComboBox::activated, this, [box] { settleYesNo(box); });
    options->addWidget(makeLabel(this, labelName, caption), optionRows, 0);
    options->addWidget(box, optionRows, 1);
    ++optionRows;
    return box;
}

// The new widgets are written through the pointers in `into`, so the caller's own members are set
// and all five targets must be valid. The panel takes a single row of the options grid, whatever
// its height: placed at row 1, it leaves row 2 for the next option.
void ReportFrameScreen::makeLoanCodePanel(const LoanCodePanel& into, const char* codeName, const char* descName)
{
    *into.lblcode = makeLabel(this, "lblcode", QStringLiteral("Loan Code"));
    *into.lbldesc = makeLabel(this, "lbldesc", QStringLiteral("Description"));
    *into.code = makeEdit(this, codeName, true);
    *into.desc = makeEdit(this, descName, true);
    *into.list = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")}, {.oneRow = false});
    auto* g = new QGridLayout;
    g->addWidget(*into.lblcode, 0, 0);
    g->addWidget(*into.code, 0, 1);
    g->addWidget(*into.lbldesc, 1, 0);
    g->addWidget(*into.desc, 1, 1);
    g->addWidget(*into.list, 2, 0, 1, 2);
    options->addLayout(g, optionRows++, 0, 1, 2);
}

void ReportFrameScreen::settleYesNo(QComboBox* box)
{
    // The comparison is exact, so a blank, a half-typed word or another case becomes kNo. A box
    // that began blank stays so until it is settled by a choice, by Enter or by losing the focus.
    if (box->currentText() != kYes && box->currentText() != kNo)
        box->setCurrentText(kNo);
}

void ReportFrameScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        // Set first, so that a second show event during FormActivate, or a later one after hiding,
        // does not start the screen over.
        activated_ = true;
        FormActivate();
    }
}

// Brings the shared context and the boxes to their starting state. The order matters: call
// settings, startup, pay point range, employee range, folders, options, and last the file name,
// which draws on what went before.
void ReportFrameScreen::FormActivate()
{
    Context& c = ctx();
    for (QWidget* w : {static_cast<QWidget*>(edtfolder), static_cast<QWidget*>(edtpfolder), static_cast<QWidget*>(edtfilename),
                       static_cast<QWidget*>(edtfromppt), static_cast<QWidget*>(edttoppt), static_cast<QWidget*>(edtfrommanno),
                       static_cast<QWidget*>(edttomanno), static_cast<QWidget*>(cmbnewpage)})
        colour(w);
    cmbnewpage->setCurrentText(kNo);
    // These three are set before a003startup and e09startppt, so both run with this screen's
    // settings and not with those of the screen before.
    c.callmode = QStringLiteral("C");
    c.staffscope = QStringLiteral("C");
    c.showabsent = QStringLiteral("N");
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtupdates->setText(QString::number(c.yearupdates));
    edtperiod->setText(QString::number(c.c2period));
    edtpdaysleft->setText(QString::number(c.c2pdaysleft));
    e09startppt();
    // Numbers left by an earlier screen must not narrow this report. They are looked up again only
    // for a single pay point: a range 10 to 10 calls a88firstandlast, while 10 to 20 leaves both
    // empty.
    vars().firstemp.clear();
    vars().lastemp.clear();
    if (employeeRangeShown && c.fromppt == c.toppt)
        a88firstandlast();
    showRanges();
    // The extension must be set before buildFileName puts it into the name. activateOptions also
    // precedes that call, so a title may depend on the options.
    c.outfileext = QStringLiteral("csv");
    b58companyfolder();
    activateOptions();
    buildFileName();
}

// Copies the shared range into the boxes; nothing flows the other way. Call it after each change
// of the range.
void ReportFrameScreen::showRanges()
{
    const Context& c = ctx();
    edtfromppt->setText(c.fromppt);
    edtfrompptdesc->setText(c.fromppttext);
    edttoppt->setText(c.toppt);
    edttopptdesc->setText(c.toppttext);
    for (QWidget* w : {static_cast<QWidget*>(lblfromppt), static_cast<QWidget*>(lbltoppt), static_cast<QWidget*>(edtfromppt),
                       static_cast<QWidget*>(edtfrompptdesc), static_cast<QWidget*>(edttoppt), static_cast<QWidget*>(edttopptdesc)})
        w->setVisible(pptRangeShown);
    // An employee range has meaning only within one pay point. Otherwise the boxes are emptied as
    // well as hidden, while the values in vars() are left alone.
    const bool one = employeeRangeShown && c.fromppt == c.toppt;
    edtfrommanno->setText(one ? vars().firstemp : QString());
    edtfromname->setText(one ? c.firstempname : QString());
    edttomanno->setText(one ? vars().lastemp : QString());
    edttoname->setText(one ? c.lastempname : QString());
    for (QWidget* w : {static_cast<QWidget*>(lblfrommanno), static_cast<QWidget*>(lbltomanno), static_cast<QWidget*>(edtfrommanno),
                       static_cast<QWidget*>(edtfromname), static_cast<QWidget*>(edttomanno), static_cast<QWidget*>(edttoname)})
        w->setVisible(one);
}

// Reads the range from the shared values and not from the boxes. When the two pay points differ,
// firstemp and lastemp stay empty in the result.
FrameOptions ReportFrameScreen::frameOptions() const
{
    const Context& c = ctx();
    FrameOptions o;
    o.fromppt = c.fromppt;
    o.toppt = c.toppt;
    if (c.fromppt == c.toppt) {
        o.firstemp = vars().firstemp;
        o.lastemp = vars().lastemp;
    }
    o.showabsent = c.showabsent;
    return o;
}

// Rebuilds the shared title, file name and path, then the three boxes. The title starts afresh
// from fileTitle() each time, so repeated calls do not pile up company prefixes.
void ReportFrameScreen::buildFileName()
{
    Context& c = ctx();
    c.outfiletitle = fileTitle();
    if (dateInTitle()) {
        c.outfiletitle = c.c2comp + QLatin1Char(' ') + c.outfiletitle;
        vars().outfilename = c.outfiletitle + QLatin1Char('.') + c.outfileext;
        // A slash in a date would split the path into folders, so it is removed, but from a copy.
        // With company "AB", title "Loans 2024/03/31" and extension csv, the box shows "AB Loans
        // 2024/03/31.csv" while the file is "AB Loans 20240331.csv".
        vars().outfilepath = joinPath(folderUnderRoot(c.csvfolder), QString(vars().outfilename).remove(QLatin1Char('/')));
    } else {
        n127filename();
    }
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void ReportFrameScreen::rangeBoxClick()
{
    Context& c = ctx();
    // entrytext is set by the focus branch of eventFilter; when it is empty there is no value to
    // start from, and no dialog opens.
    if (c.entrytext.isEmpty())
        return;
    RangeDialogs& d = rangeDialogs();
    // The dialog is reached through a replaceable function that may be unset, and calling an empty
    // one would fail.
    if (!d.showpprange) {
        dialogs().message(QStringLiteral("The range dialog is not available"));
        return;
    }
    d.showpprange();
    showRanges();
}

QString ReportFrameScreen::excelExtension() const
{
    // Trimmed because the flag may carry blanks: "Y " still gives xls. Other values, blank
    // included, give csv.
    return ctx().p7flag109.trimmed() == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
}

// The extension is set before the dialog opens. The name is rebuilt afterwards even if no dialog
// is installed, since both the extension and the folder may have changed.
void ReportFrameScreen::edtfolderClick()
{
    Context& c = ctx();
    c.outfileext = excelExtension();
    if (rangeDialogs().showexfolder)
        rangeDialogs().showexfolder();
    buildFileName();
}

void ReportFrameScreen::edtpfolderClick()
{
    Context& c = ctx();
    // The extension is lent to the folder dialog as "pdf" and then put back, so the Excel file
    // name stays as it was. For the same reason only the folder box is refreshed here.
    const QString ext = c.outfileext;
    c.outfileext = QStringLiteral("pdf");
    if (rangeDialogs().showexfolder)
        rangeDialogs().showexfolder();
    c.outfileext = ext;
    edtpfolder->setText(c.pdffolder);
}

// run() skips the confirmation when this text is empty. A mode other than "F" or "E" gets the
// preview question.
QString ReportFrameScreen::question(const QString& printmode) const
{
    if (printmode == QLatin1String("F"))
        return kPdfQuestion;
    if (printmode == QLatin1String("E"))
        return kExcelQuestion;
    return kPreviewQuestion;
}

void ReportFrameScreen::btnpreviewClick() { run(QStringLiteral("P")); }
void ReportFrameScreen::btnpdfClick() { run(QStringLiteral("F")); }
void ReportFrameScreen::btnexcelClick() { run(QStringLiteral("E")); }
void ReportFrameScreen::btnexitClick() { close(); }

// edtempcount is also written by the progress signal connected in the constructor, so the later of
// the two writes is the one seen.
void ReportFrameScreen::showCounts(const FrameCounts& n)
{
    edtempcount->setText(QString::number(n.read));
    edttcount->setText(QString::number(n.marked));
}

void ReportFrameScreen::showImages(bool on)
{
    for (QLabel* l : {imgpreview, imgpdf, imgexcel, imgexit})
        l->setEnabled(on);
}

// Asks first, then runs. printmode changes only after the answer, so a refusal leaves the context
// untouched.
void ReportFrameScreen::run(const QString& printmode)
{
    if (running_)
        return;
    const QString ask = question(printmode);
    if (!ask.isEmpty() && !dialogs().confirm(ask))
        return;
    Context& c = ctx();
    c.printmode = printmode;
    // Set before the report begins, because events may be handled while it works and a second
    // request must find the flag up.
    running_ = true;
    showImages(false);
    for (QWidget* w : {static_cast<QWidget*>(lblnumber), static_cast<QWidget*>(edtnumber), static_cast<QWidget*>(edtname),
                       static_cast<QWidget*>(lblempcount), static_cast<QWidget*>(edtempcount), static_cast<QWidget*>(lblcount),
                       static_cast<QWidget*>(edttcount)})
        w->show();
    // Clears the counts of the run before. The fields stay visible afterwards, so the final
    // figures can be read.
    edtempcount->setText(QStringLiteral("0"));
    edttcount->setText(QStringLiteral("0"));
    try {
        // Repeated at each run to pick up options changed since the screen opened. It stands
        // inside the try so that its failure is reported like one of the report.
        buildFileName();
        runReport();
    } catch (const std::exception& e) {
        // Nothing leaves the handler: the run has undone its own writes.
        dialogs().error(kWorkRowsFailed + failureCause(e));
    }
    // Reached after success and after a caught exception, so the screen can be used again either
    // way.
    showImages(true);
    running_ = false;
}

void ReportFrameScreen::keyPressEvent(QKeyEvent* e)
{
    // Accepting the event without acting swallows the key, so a screen limited to previews has no
    // PDF or Excel by keyboard.
    if (previewOnly && (e->key() == Qt::Key_F8 || e->key() == Qt::Key_F10)) {
        e->accept();
        return;
    }
    // During a run all keys stop here, Esc included, so the keyboard cannot close the dialog under
    // a working report.
    if (running_) {
        e->accept();
        return;
    }
    switch (e->key()) {
    case Qt::Key_F5: btnpreviewClick(); return;
    case Qt::Key_F10: btnpdfClick(); return;
    case Qt::Key_F8: btnexcelClick(); return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    // Handled here because QDialog would otherwise treat Enter as a press of its default button.
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Returning true ends the event here; returning through QDialog lets the widget have it. Yes/no
// boxes are dealt with first and leave early, so the branches below concern the images and the
// range and folder boxes.
bool ReportFrameScreen::eventFilter(QObject* watched, QEvent* e)
{
    if (previewOnly && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_F8 || k == Qt::Key_F10)
            return true;
    }
    Context& c = ctx();
    auto* box = qobject_cast<QComboBox*>(watched);
    // For a yes/no box the event may come from its inner line edit, whose parent is the combo. The
    // other watched widgets fail both casts and go on to the later branches.
    if (!box && watched->parent())
        box = qobject_cast<QComboBox*>(watched->parent());
    if (box && box->isEditable()) {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // A double click swaps the two answers; a blank box becomes kNo.
            box->setCurrentText(box->currentText() == kNo ? kYes : kNo);
            return true;
        }
        // Not consumed: the widget still needs the event for its own focus handling.
        if (e->type() == QEvent::FocusOut)
            settleYesNo(box);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                // Settled before the focus moves on, so a half-typed answer is corrected at once.
                settleYesNo(box);
                keyPressEvent(k);
                return true;
            }
            if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F8 || k->key() == Qt::Key_F10 || k->key() == Qt::Key_Escape) {
                keyPressEvent(k);
                return true;
            }
        }
        return QDialog::eventFilter(watched, e);
    }
    // Notes which box is meant, for rangeBoxClick and the dialog it opens: kindletter is N or Y
    // for the from and to pay points, A or B for the from and to employees. The event itself goes
    // on to the widget.
    if (e->type() == QEvent::FocusIn) {
        if (watched == edtfromppt || watched == edtfrompptdesc) {
            c.kindletter = QStringLiteral("N");
            c.entrytext = c.fromppt;
        } else if (watched == edttoppt || watched == edttopptdesc) {
            c.kindletter = QStringLiteral("Y");
            c.entrytext = c.toppt;
        } else if (watched == edtfrommanno || watched == edtfromname) {
            c.kindletter = QStringLiteral("A");
            c.entrytext = vars().firstemp;
        } else if (watched == edttomanno || watched == edttoname) {
            c.kindletter = QStringLiteral("B");
            c.entrytext = vars().firstemp;
        } else if (watched == edtfolder) {
            c.entrytext = edtfolder->text();
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == imgpreview) {
            // Going through the hidden button keeps one path to the action for image and button
            // alike.
            btnpreview->click();
            return true;
        }
        if (watched == imgpdf) {
            btnpdf->click();
            return true;
        }
        if (watched == imgexcel) {
            btnexcel->click();
            return true;
        }
        if (watched == imgexit) {
            btnexit->click();
            return true;
        }
        if (watched == edtfolder) {
            edtfolderClick();
            return true;
        }
        if (watched == edtpfolder) {
            edtpfolderClick();
            return true;
        }
        if (watched == edtfromppt || watched == edtfrompptdesc || watched == edttoppt || watched == edttopptdesc
            || watched == edtfrommanno || watched == edtfromname || watched == edttomanno || watched == edttoname) {
            static_cast<QWidget*>(watched)->setFocus();
            // setFocus sends no event to a box that already has the focus, so one is made and
            // passed in directly. If both arrive, the second merely sets the same values. It must
            // precede rangeBoxClick, which reads them.
            QFocusEvent in(QEvent::FocusIn);
            eventFilter(watched, &in);
            rangeBoxClick();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The filter sees keys before the focused widget does, so the screen's own keys work from
        // any of these boxes. Other keys go on to the widget.
        switch (k->key()) {
        case Qt::Key_F5:
        case Qt::Key_F8:
        case Qt::Key_F10:
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: keyPressEvent(k); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, e);
}

} // namespace qv
