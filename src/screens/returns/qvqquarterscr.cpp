/*
 * Runs quarterly salary statistics for a year and pay-point range and sends them to a preview, a
 * PDF or a spreadsheet. The constructor loads the starting values through FormCreate before it
 * connects the combos, and the first show event fills in the captions. After that, each change of
 * quarter, year, range, currency or folder ends in showfilename, which keeps the output name in
 * step with the choices. The year, pay-point range and folders live in the shared context, not in
 * the dialog. A run goes through askandrun, which checks and confirms, and then runstats, which
 * calculates and prints.
 */
#include "screens/returns/qvqquarterscr.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/passwords.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "platform/dialogs.h"
#include "returns/stats/quarterstats.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QDate>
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

namespace {

// Indexed by quarter minus one, so the quarter must be brought into 1 to 4 before use.
const char* const kQuarterNames[] = {"January to March", "April to June", "July to September", "October to December"};

} // namespace

Tqvqquarter::Tqvqquarter(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqquarter"));
    setWindowTitle(QStringLiteral("Quarterly Stats"));
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtytdstaff = makeEdit(this, "edtytdstaff", true);
    edtfromppt = makeEdit(this, "edtfromppt", true);
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    edttoppt = makeEdit(this, "edttoppt", true);
    edttopptdesc = makeEdit(this, "edttopptdesc", true);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    edtread = makeEdit(this, "edtread", true);
    edtemployee = makeEdit(this, "edtemployee", true);
    cmbquarter = makeCombo(this, "cmbquarter", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}, {.current = QStringLiteral("1")});
    // Making a combo editable is what gives it a line edit. The event filter depends on that:
    // lineEdit() would be null otherwise, and the double-click handling would have nothing to
    // watch.
    cmbquarter->setEditable(true);
    cmbcombine = makeCombo(this, "cmbcombine", {QStringLiteral("Combine"), QStringLiteral("Separate")}, {.current = QStringLiteral("Combine")});
    cmbcombine->setEditable(true);
    cmbnostra = makeCombo(this, "cmbnostra", {QStringLiteral("US$"), QStringLiteral("ZWG")}, {.current = QStringLiteral("ZWG")});
    cmbnostra->setEditable(true);
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, edtfolder, edtpfolder})
        w->installEventFilter(this);
    retscr::FormRows rows(this);
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) { rows.line(caption, a, b); };
    // Not kept as a member; setquarter finds this label by its object name, so the name must stay
    // the same in both places.
    QLabel* lblfrom = makeLabel(this, "lblfrom", QString());
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    line(QStringLiteral("Year to View"), edtscryear);
    line(QStringLiteral("Updates This Year"), edtupdates);
    line(QStringLiteral("YTD Staff"), edtytdstaff);
    line(QStringLiteral("Quarter"), cmbquarter, lblfrom);
    line(QStringLiteral("Combine / Separate"), cmbcombine);
    line(QStringLiteral("Currency"), cmbnostra);
    line(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    line(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    line(QStringLiteral("Excel  / PDF File Name"), edtfilename);
    line(QStringLiteral("Excel Folder"), edtfolder);
    line(QStringLiteral("PDF Folder"), edtpfolder);
    line(QStringLiteral("Employee"), edtemployee);
    line(QStringLiteral("Records Read"), edtread);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Preview"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PDF"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"));
    // The push buttons stay hidden but carry the actions: the images are given them as click
    // targets, and the shortcut keys call click() on them, which works on a hidden button.
    for (QPushButton* b : {btnpreview, btnpdf, btnexcel, btnexit}) b->hide();
    imgpreview = makeImage(this, "imgpreview", QStringLiteral("Preview Report (F5)"), {.clicks = btnpreview});
    imgpdf = makeImage(this, "imgpdf", QStringLiteral("Create a PDF File of this Report"), {.clicks = btnpdf});
    imgexcel = makeImage(this, "imgexcel", QStringLiteral("Create an Excel CSV File (F8)"), {.clicks = btnexcel});
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.clicks = btnexit});
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{imgpreview, imgpdf, imgexcel, imgexit}) buttons->addWidget(w);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(rows.grid);
    outer->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqquarter::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqquarter::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqquarter::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqquarter::btnexitClick);
    FormCreate();
    // Connected after FormCreate so that setting the starting values does not run the change
    // handlers before the screen is ready.
    connect(cmbquarter, &QComboBox::currentTextChanged, this, &Tqvqquarter::cmbquarterChange);
    connect(cmbcombine, &QComboBox::currentTextChanged, this, &Tqvqquarter::cmbcombineChange);
    connect(cmbnostra, &QComboBox::currentTextChanged, this, &Tqvqquarter::cmbnostraChange);
    for (QComboBox* c : {cmbquarter, cmbcombine, cmbnostra}) c->lineEdit()->installEventFilter(this);
}

// Each database step handles its own failure, so one that fails does not stop the rest from
// filling in the screen.
void Tqvqquarter::FormCreate()
{
    Context& c = ctx();
    try {
        a003startup();
        b58companyfolder();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
    // Keeps a year already chosen in the shared context and falls back to the company's tax year
    // when there is none.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    edtytdstaff->setText(QString::number(c.c2ytdemp));
    retscr::guarded([&] { c.yearupdates = retscr::updatesOfYear(c.c2comp, c.viewyear); });
    c.fromperiod = c.toperiod = c.yearupdates;
    c.callmode = QStringLiteral("P");
    // The quarter of the last updated period's pay day.
    int month = 0;
    try {
        const QString day = dm().ibquorin
                                .scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                                        {c.c2comp, c.viewyear, c.yearupdates})
                                .toString();
        // The month is the second part of the slash-separated pay day, taken only when quarterOf
        // accepts the day. "25/08/2023" gives 8; a missing or unusable day gives 0.
        month = stats::quarterOf(day) > 0 ? day.trimmed().split(QLatin1Char('/')).value(1).toInt() : 0;
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
    // Month 8 is above 6 but not above 9, so it gives quarter 3. Month 0, meaning no usable pay
    // day, falls through to quarter 1.
    cmbquarter->setCurrentText(QString::number(month > 9 ? 4 : month > 6 ? 3 : month > 3 ? 2 : 1));
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, false); });
    // Remembers the starting range so that showfilename can tell later whether the user has chosen
    // a different one.
    fullFrom_ = c.fromppt;
    fullTo_ = c.toppt;
    // Separate US$ figures are the starting choice only when both marks are "A". A period mode of
    // "A" with another company mark starts as Combine in US$, and mode "N" starts as Combine in
    // ZWG.
    if (c.periodmode == QLatin1String("A") && c.p7flag122 == QLatin1String("A")) {
        cmbcombine->setCurrentText(QStringLiteral("Separate"));
        cmbnostra->setCurrentText(QStringLiteral("US$"));
    } else {
        cmbcombine->setCurrentText(QStringLiteral("Combine"));
        cmbnostra->setCurrentText(c.periodmode == QLatin1String("N") ? QStringLiteral("ZWG") : QStringLiteral("US$"));
    }
}

void Tqvqquarter::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Done at the first show only. setquarter is needed here because the combos were set before
    // their signals were connected, so no title or file name has been made yet.
    if (!activated_) {
        activated_ = true;
        edtcompany->setText(ctx().c2comp);
        edtcompanyname->setText(ctx().c2name);
        setquarter();
    }
}

// Refreshes all that depends on the quarter or the year: the title, the number of updates and,
// last, the file name. The title is kept in title_ because runstats prints it in the report
// heading.
void Tqvqquarter::setquarter()
{
    Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    // Text that is not a number converts to 0 and becomes quarter 1, and a number above 4 becomes
    // 4, so the index into the names stays in range.
    const int q = std::clamp(cmbquarter->currentText().toInt(), 1, 4);
    title_ = QStringLiteral("Salary Statistics for the period from ") + QString::fromLatin1(kQuarterNames[q - 1]);
    findChild<QLabel*>(QStringLiteral("lblfrom"))->setText(title_);
    retscr::guarded([&] { c.yearupdates = retscr::updatesOfYear(c.c2comp, c.viewyear); });
    edtupdates->setText(QString::number(c.yearupdates));
    showfilename();
}

// For company ABC, quarter 2 of 2024 and the full range, the name is "ABC Quarterly Stats2 2024
// Combine ZWG". Narrowed to pay points 01 to 05 it becomes "ABC Quarterly Stats2 2024 Ppt 01-05
// Combine ZWG", and a single pay point is written without the dash.
void Tqvqquarter::showfilename()
{
    Context& c = ctx();
    QString t = c.c2comp + QStringLiteral(" Quarterly Stats") + cmbquarter->currentText() + QLatin1Char(' ') + QString::number(c.viewyear);
    if (c.fromppt != fullFrom_ || c.toppt != fullTo_) {
        t += QStringLiteral(" Ppt ") + c.fromppt.trimmed();
        if (c.fromppt != c.toppt) t += QLatin1Char('-') + c.toppt.trimmed();
    }
    t += QLatin1Char(' ') + cmbcombine->currentText() + QLatin1Char(' ') + cmbnostra->currentText();
    c.outfiletitle = t;
    // runstats passes this copy to the output, so the file is named as shown in the box even if
    // another routine changes outfiletitle.
    basename_ = t;
    edtfilename->setText(t);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

// The combo is editable, so this runs at each keystroke. Setting "1" changes the text and calls
// this method again, and that inner call does the refresh; returning here avoids doing it twice.
void Tqvqquarter::cmbquarterChange()
{
    const QString t = cmbquarter->currentText();
    if (t != QLatin1String("1") && t != QLatin1String("2") && t != QLatin1String("3") && t != QLatin1String("4")) {
        cmbquarter->setCurrentText(QStringLiteral("1"));
        return;
    }
    setquarter();
}

// Half-typed text is replaced at once: deleting the last letter of "Separate" leaves "Separat",
// which turns into "Combine".
void Tqvqquarter::cmbcombineChange()
{
    const QString t = cmbcombine->currentText();
    if (t != QLatin1String("Separate") && t != QLatin1String("Combine")) {
        cmbcombine->setCurrentText(QStringLiteral("Combine"));
        return;
    }
    showfilename();
}

// Works like cmbcombineChange, with ZWG as the value for unknown text.
void Tqvqquarter::cmbnostraChange()
{
    const QString t = cmbnostra->currentText();
    if (t != QLatin1String("US$") && t != QLatin1String("ZWG")) {
        cmbnostra->setCurrentText(QStringLiteral("ZWG"));
        return;
    }
    showfilename();
}

// The chosen range comes back in the shared context, so the file name is rebuilt afterwards to
// show it.
void Tqvqquarter::pickppts()
{
    ctx().kindletter = QStringLiteral("N");
    retscr::guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, true); });
    showfilename();
}

// Double-clicks on a combo's text step to the next choice and are swallowed, so the text is not
// selected as well. Single presses open a chooser and are still passed on to the box.
bool Tqvqquarter::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbquarter->lineEdit()) {
            // The remainder makes the step wrap round: 1 gives 2, and 4 gives 4 % 4 + 1 = 1.
            cmbquarter->setCurrentText(QString::number(cmbquarter->currentText().toInt() % 4 + 1));
            return true;
        }
        if (watched == cmbcombine->lineEdit()) {
            cmbcombine->setCurrentText(cmbcombine->currentText() == QLatin1String("Combine") ? QStringLiteral("Separate") : QStringLiteral("Combine"));
            return true;
        }
        if (watched == cmbnostra->lineEdit()) {
            cmbnostra->setCurrentText(cmbnostra->currentText() == QLatin1String("US$") ? QStringLiteral("ZWG") : QStringLiteral("US$"));
            return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            LineEditField year(edtscryear);
            retscr::guarded([&] { n25chgyear(year); });
            // Runs whether or not the year was changed, and rewrites the year box from the shared
            // viewyear.
            setquarter();
        } else if (watched == edtfromppt || watched == edttoppt || watched == edtfrompptdesc || watched == edttopptdesc) {
            pickppts();
        } else if (watched == edtfolder || watched == edtpfolder) {
            // Both folder boxes share this branch; the cast gives the one that was pressed.
            LineEditField f(qobject_cast<QLineEdit*>(watched));
            retscr::guarded([&] { n200chgfolder(f); });
            showfilename();
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Enter moves to the next field instead of reaching QDialog, which would press a default button.
// Preview, Excel and exit have keys; the PDF is started from its image.
void Tqvqquarter::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F8: btnexcel->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Counts the updates afresh instead of trusting the number on the screen. A failed count returns
// with the screen still open, whereas a year without updates closes it after the message. The
// question is asked last, once a run is known to be possible.
void Tqvqquarter::askandrun(const QString& printmode, const QString& question)
{
    Context& c = ctx();
    int updates = 0;
    if (!retscr::guarded([&] { updates = retscr::updatesOfYear(c.c2comp, c.viewyear); })) return;
    if (updates == 0) {
        dialogs().message(QStringLiteral("No Pay Updates Run this Year "));
        reject();
        return;
    }
    if (dialogs().confirm(question)) runstats(printmode);
}

// The failure paths fall through to the end instead of returning early, because the images hidden
// here have to be shown again. The result is true only if the report was sent.
bool Tqvqquarter::runstats(const QString& printmode)
{
    Context& c = ctx();
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->hide();
    stats::QuarterOptions o;
    o.comp = c.c2comp;
    o.year = c.viewyear;
    o.quarter = std::clamp(cmbquarter->currentText().toInt(), 1, 4);
    o.combine = cmbcombine->currentText() == QLatin1String("Combine");
    o.usd = cmbnostra->currentText() == QLatin1String("US$");
    o.fromPpt = c.fromppt;
    o.toPpt = c.toppt;
    o.companyMode = c.p7flag122;
    // The pay points' employees, absentees among them, whatever another screen left.
    const QString absent = c.absentmode;
    c.absentmode = QStringLiteral("Y");
    c.staffscope = QStringLiteral("P");
    stats::QuarterResult r;
    try {
        // The two modes must be set before this call, and lastmasterfilter read after it, so that
        // the statistics use the filter for this pay-point range and not one left from earlier.
        e31filtermasterppts();
        o.masterFilter = c.lastmasterfilter;
        r = stats::runQuarterStats(dm().ibquorin, o);
    } catch (const std::exception& e) {
        // Turns an exception into a failed result, so both kinds of failure are reported in one
        // place below.
        r.ok = false;
        r.failure = failureCause(e);
    }
    // Placed after the catch block so that the old value comes back even when the calculation
    // threw.
    c.absentmode = absent;
    bool sent = false;
    if (!r.ok) {
        dialogs().error(r.failure);
    } else {
        edtread->setText(QString::number(r.read));
        stats::QuarterCaptions cap;
        cap.company = c.c2name;
        cap.code = c.c2comp;
        cap.version = c.versioncaption;
        // For quarter 2 of 2024 this reads "Salary Statistics for the period from April to June of
        // 2024".
        cap.quarter = title_ + QStringLiteral(" of ") + QString::number(c.viewyear);
        cap.head = cmbcombine->currentText() + QLatin1Char(' ') + cmbnostra->currentText();
        QString ppt = QStringLiteral("Pay Points ") + c.fromppt.trimmed();
        if (c.toppt != c.fromppt) ppt += QStringLiteral(" to ") + c.toppt.trimmed();
        cap.ppt = QStringLiteral("Printed ") + ppt;
        cap.address1 = c.c2addr1;
        cap.address2 = c.c2addr2;
        cap.address3 = c.c2addr3;
        cap.phone = c.c2phone;
        cap.cell = c.c2cell;
        cap.contact = c.c2contact;
        cap.email = c.c2email;
        stats::Tqvqquarterform form;
        try {
            // In enquiry-only mode the report uses the rows held in the result; otherwise they are
            // read back from the database for this company.
            form.build(enquiryOnly() ? r.rows : stats::readQuarterRows(dm().ibquorin, c.c2comp), cap);
            // The layouts belong to the local form, so the output has to be finished with them
            // before this method ends. An exception leaves sent false.
            sent = retscr::sendLayout(printmode, *form.QuickRep1, form.QuickRep2.get(), basename_, &lastfile_);
        } catch (const std::exception& e) {
            dialogs().error(failureCause(e));
        }
    }
    for (QToolButton* b : {imgpreview, imgpdf, imgexcel, imgexit}) b->show();
    // Puts the cursor back on the quarter, ready for another run.
    cmbquarter->setFocus();
    return sent;
}

// The letters P, F and E pass unchanged through askandrun and runstats to sendLayout, which
// receives them as the kind of output.
void Tqvqquarter::btnpreviewClick() { askandrun(QStringLiteral("P"), QStringLiteral("Are you sure you want to Preview this report?")); }
void Tqvqquarter::btnpdfClick() { askandrun(QStringLiteral("F"), QStringLiteral("Are you sure you want to Create a PDF of this report?")); }
void Tqvqquarter::btnexcelClick() { askandrun(QStringLiteral("E"), QStringLiteral("Are you sure you want to create this Excel File?")); }
void Tqvqquarter::btnexitClick() { reject(); }

// Registers a factory under the class name; each dialog it creates is owned by the parent it is
// given.
void installQuarterStatsScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqquarter"), [](QWidget* parent) -> QDialog* { return new Tqvqquarter(parent); });
}

} // namespace qv
