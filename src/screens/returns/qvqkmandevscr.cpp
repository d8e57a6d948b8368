/*
 * Produces the current-period manpower development and standards levy report, from the dialog or,
 * through d45mandev, without showing it. Construction already loads the screen from the shared
 * context, which also carries the pay-point range and the print mode to the later steps. The
 * output buttons set the mode and call a33preview, which settles the title and file name;
 * a36makepdf then filters the pay master, fetches the lines, builds the layouts and sends the one
 * that fits the company's currency mode.
 */
#include "screens/returns/qvqkmandevscr.h"

#include "common/calendar.h"
#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/runkind.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "employees/paymaster.h"
#include "platform/dialogs.h"
#include "returns/stats/mandev.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

Tqvqkmandev::Tqvqkmandev(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqkmandev"));
    setWindowTitle(QStringLiteral("Current Mandev & Stds Levy"));
    makePeriodHeading(this, CompanyName);
    // Creates the eight range boxes and stores them through these member addresses, so it must
    // come before the filters and rows that use them.
    retscr::makePayPointRange(this, {&edtfromppt, &edtfrompptdesc, &edttoppt, &edttopptdesc, &edtfrommanno, &edtfromname, &edttomanno,
                                     &edttoname});
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    // The combo is hidden at once, so it stays at No for the user, and a36makepdf reads it as no
    // page change per pay point.
    cmbnewpage = makeCombo(this, "cmbnewpage", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("No")});
    cmbnewpage->hide();
    cmbzimd = makeCombo(this, "cmbzimd", {QStringLiteral("ZIG"), QStringLiteral("US$"), QStringLiteral("Both")}, {.current = QStringLiteral("Both")});
    cmbzimd->hide();   // the currency follows the company's mode
    for (QWidget* w : std::initializer_list<QWidget*>{edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc, edtfrommanno, edtfromname,
                                                      edttomanno, edttoname})
        w->installEventFilter(this);
    retscr::FormRows rows(this);
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) { rows.line(caption, a, b); };
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    line(QStringLiteral("Tax Year"), edttaxyear);
    line(QStringLiteral("Updates This Year"), edtupdates);
    line(QStringLiteral("Pay Period"), edtperiod);
    line(QStringLiteral("Pay Days Left"), edtpdaysleft);
    line(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    line(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    line(QStringLiteral("From Employee"), edtfrommanno, edtfromname);
    line(QStringLiteral("To Employee"), edttomanno, edttoname);
    line(QStringLiteral("Excel  / PDF File Name"), edtfilename);
    line(QStringLiteral("Excel Folder"), edtfolder);
    line(QStringLiteral("PDF Folder"), edtpfolder);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Preview"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PDF"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"));
    // The real buttons stay hidden but enabled, as both the pictures and the shortcut keys work by
    // clicking them; click() also works on a hidden button.
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit})
        b->hide();
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"), {.clicks = btnpreview});
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report (F10)"), {.clicks = btnpdf});
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"), {.clicks = btnexcel});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.clicks = btnexit});
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, imgexit})
        buttons->addWidget(w);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.grid);
    outer->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqkmandev::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqkmandev::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqkmandev::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqkmandev::btnexitClick);
    // Comes last because it fills the boxes made above. Constructing the form therefore changes
    // the shared context even if it is never shown.
    FormCreate();
}

void Tqvqkmandev::FormCreate()
{
    Context& c = ctx();
    c.staffscope = QStringLiteral("C");
    c.callmode = QStringLiteral("C");
    try {
        a003startup();
        // Sits in the same block as the startup, so the folders are not looked up when the startup
        // fails.
        b58companyfolder();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    // The final argument is false while loading and true when a box is pressed; the two calls are
    // otherwise the same.
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, false); });
    showemployeerange();
    c.outfiletitle = c.c2comp + QStringLiteral(" Current ManDev ");
    showfilename();
}

void Tqvqkmandev::showemployeerange()
{
    // Compares the range in the context, not the texts in the boxes. Equal ends count as one pay
    // point, and only then is the employee range worked out and shown.
    const bool onePpt = ctx().fromppt == ctx().toppt;
    if (onePpt) {
        try {
            a88firstandlast();
        } catch (const std::exception& e) {
            dialogs().error(failureCause(e));
        }
        // a88firstandlast leaves the first and last employee in vars(), from where the boxes are
        // filled.
        edtfrommanno->setText(vars().firstemp);
        edttomanno->setText(vars().lastemp);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtfrommanno, edtfromname, edttomanno, edttoname}) w->setVisible(onePpt);
}

void Tqvqkmandev::showfilename()
{
    Context& c = ctx();
    h44filedate();
    // The title must be set and the date prepared before this line. The joined name is kept in
    // basename_, which is what the output uses; the box only displays it.
    basename_ = c.outfiletitle + vars().filedate;
    edtfilename->setText(basename_);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvqkmandev::edtpptClick()
{
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, true); });
    showemployeerange();
}

bool Tqvqkmandev::eventFilter(QObject* watched, QEvent* e)
{
    // The cast limits this to line edits. A press on any of the eight range boxes, the employee
    // ones included, opens the same pay-point selection, and the event is then passed on.
    if (e->type() == QEvent::MouseButtonPress && qobject_cast<QLineEdit*>(watched)) edtpptClick();
    return QDialog::eventFilter(watched, e);
}

void Tqvqkmandev::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_F8: btnexcel->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Runs the report in the mode found in the context and returns whether output was produced. The
// pictures are hidden for the length of the run and shown again before the result is returned.
bool Tqvqkmandev::a33preview()
{
    Context& c = ctx();
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->hide();
    c.toperiod = c.c2period;
    // N gives ZIG, A gives US$ and any other value both currencies. a36makepdf splits the layouts
    // by the same flag, so title and layout must be changed together.
    const QString mode = c.p7flag122;
    const QString title = QStringLiteral(" Current Mandev and Stds Levies ")
                          + (mode == QLatin1String("N")   ? QStringLiteral("ZIG")
                             : mode == QLatin1String("A") ? QStringLiteral("US$")
                                                          : QStringLiteral("Both Currencies"));
    c.outfiletitle = c.c2comp + title;
    // Has to follow the new title, since the file name is built from it: company AB in mode N
    // gives "AB Current Mandev and Stds Levies ZIG" and the date part.
    showfilename();
    const bool ok = a36makepdf();
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->show();
    return ok;
}

bool Tqvqkmandev::a36makepdf()
{
    Context& c = ctx();
    stats::MandevOptions o;
    o.comp = c.c2comp;
    o.taxYear = c.c2taxyear;
    o.period = c.c2period;
    std::vector<stats::MandevLine> lines;
    // The current, present pay-master rows of the ranges, without absentees.
    const QString absent = c.absentmode;
    // The shared absentee mode is replaced for the query only and restored below, before the
    // failure return.
    c.absentmode = QStringLiteral("N");
    // The fixed conditions are placed in filtertext before e39emplprange runs, and the text is
    // read back after it; turning the order round would lose one part or the other.
    c.filtertext = QStringLiteral(" (p5current = ") + quoted(QStringLiteral("Y")) + QStringLiteral(")") + QStringLiteral(" and (p5herenow = ")
                   + quoted(QStringLiteral("Y")) + QStringLiteral(")");
    bool ok = true;
    try {
        e39emplprange();
        o.pmasterFilter = c.filtertext;
        lines = stats::mandevLines(dm().ibquorin, o);
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
        ok = false;
    }
    c.absentmode = absent;
    if (!ok) return false;
    // The captions are made for a range of one, so both ends and the year are set to the current
    // period first.
    c.fromperiod = c.toperiod = c.c2period;
    c.viewyear = c.c2taxyear;
    try {
        // A caption error is reported, but the report continues with the texts that vars() holds.
        b40periodcaption();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
    stats::MandevCaptions cap;
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.date = vars().periodcaption + QStringLiteral("  ") + vars().datecaption;
    cap.range = vars().yearcaption;
    cap.updates = QStringLiteral("Pay Updates ") + edtupdates->text();
    cap.version = c.versioncaption;
    // A blank NSSA caption is not copied, which leaves the default of the captions in place.
    if (!c.nssacaption.trimmed().isEmpty()) cap.nssa = c.nssacaption.trimmed();
    cap.newPagePerPayPoint = cmbnewpage->currentText() == QLatin1String("Yes");
    stats::Tqvqkmandevform form;
    form.build(lines, cap);
    // A company with one currency, A or N, gets QuickRep1 and the others QuickRep3. QuickRep2 is
    // handed over in both cases.
    const bool one = c.p7flag122 == QLatin1String("A") || c.p7flag122 == QLatin1String("N");
    return retscr::sendLayout(c.printmode, one ? *form.QuickRep1 : *form.QuickRep3, form.QuickRep2.get(), basename_, &lastfile_);
}

void Tqvqkmandev::btnpreviewClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Preview this report?"))) {
        // The mode travels in the context because a36makepdf reads it there; d45mandev supplies it
        // the same way.
        ctx().printmode = QStringLiteral("P");
        a33preview();
    }
    // Preview and PDF close the screen even when the question is answered with no or the run
    // fails; the Excel button leaves it open.
    reject();
}

void Tqvqkmandev::btnpdfClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF"))) {
        ctx().printmode = QStringLiteral("F");
        a33preview();
    }
    reject();
}

void Tqvqkmandev::btnexcelClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?"))) {
        ctx().printmode = QStringLiteral("E");
        a33preview();
    }
}

void Tqvqkmandev::btnexitClick() { reject(); }

bool d45mandev()
{
    Context& c = ctx();
    // A separate allowance run pays no levy: the set produces nothing for it, silently.
    if (isSeparateAllowanceRun(c.c2f6))
        return false;
    // Constructing the form reloads the screen state and may change these shared values, so the
    // caller's range and print mode are saved first and put back before the run.
    const QString from = c.fromppt, to = c.toppt, printmode = c.printmode;
    Tqvqkmandev form;
    c.callmode = QStringLiteral("C");
    c.fromppt = from;
    c.toppt = to;
    c.printmode = printmode;
    // The form is never shown: it serves as a holder for the boxes and captions the run reads, and
    // it is destroyed on return.
    return form.a33preview();
}

// The registry receives a factory, so each call builds a fresh dialog that reloads its state from
// the context.
void installMandevScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqkmandev"), [](QWidget* parent) -> QDialog* { return new Tqvqkmandev(parent); });
}

} // namespace qv
