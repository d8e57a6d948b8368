/*
 * Builds and runs two PAYE report dialogs: one lists ZIMRA's figures by month and pay-point range,
 * the other the current period's PAYE rows. Both fill their boxes from the shared Context on first
 * show, read lines from the database inside guarded, and pass them with captions to a form whose
 * layout goes out by mode letter. In the larger dialog findFigures sets the found flag and the
 * months, and buildfilename turns year, range choice and month into the output name, so a change
 * to one of these has to end in buildfilename. runreport uses that state and also writes filter
 * settings into the shared Context.
 */
#include "screens/returns/qvqkzimrapayescr.h"

#include "codes/paypoints.h"
#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/outputnotices.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "employees/paymaster.h"
#include "payroll/records/zimrafigures.h"
#include "platform/dialogs.h"
#include "reports/common/commonqueries.h"
#include "reports/engine/reportoutput.h"
#include "reports/engine/reportrender.h"
#include "returns/zimra/zimrapayeprint.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenhelpers.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

using retscr::guarded;
using retscr::rangeBoxes;

namespace {

using retscr::db;

} // namespace

Tqvqkzimrapaye::Tqvqkzimrapaye(QWidget* parent) : QDialog(parent)
{
    // The object name matches the key under which installZimraPayePrintScreen registers this
    // class, so the two are best changed together.
    setObjectName(QStringLiteral("Tqvqkzimrapaye"));
    setWindowTitle(QStringLiteral("Print ZIMRA PAYE "));
    makePeriodHeading(this, CompanyName);
    edtscryear = makeEdit(this, "edtscryear", true);
    cmbrange = makeCombo(this, "cmbrange", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("No")});
    cmbrange->setToolTip(QStringLiteral("Enter Yes if you want a range of Pay Periods"));
    cmbmonth = makeCombo(this, "cmbmonth", {}, {.editable = true, .visibleItems = 12});
    lblmonth = makeLabel(this, "lblmonth", QString());
    cmbnewpage = makeCombo(this, "cmbnewpage", {QStringLiteral("Yes"), QStringLiteral("No")}, {.current = QStringLiteral("No")});
    retscr::makePayPointRange(this, {&edtfromppt, &edtfrompptdesc, &edttoppt, &edttopptdesc, &edtfrommanno, &edtfromname, &edttomanno,
                                     &edttoname});
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfilename->setToolTip(QStringLiteral("This File will be created in the Folder shown below"));
    edtfolder = makeEdit(this, "edtfolder", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    // These boxes act as buttons: eventFilter picks the dialog to open by comparing the widget
    // pointer, so a box added here does nothing until it also gets a branch there.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtfromppt, edtfrompptdesc, edttoppt, edttopptdesc, edtfolder, edtpfolder})
        w->installEventFilter(this);

    retscr::FormRows rows(this);
    QGridLayout* grid = rows.grid;
    auto line = [&](const QString& caption, QWidget* a, QWidget* b = nullptr) { rows.line(caption, a, b); };
    line(QStringLiteral("Company"), edtcompany, edtcompanyname);
    line(QStringLiteral("Tax Year"), edttaxyear);
    line(QStringLiteral("Updates This Year"), edtupdates);
    line(QStringLiteral("Pay Period"), edtperiod);
    line(QStringLiteral("Pay Days Left"), edtpdaysleft);
    line(QStringLiteral("Tax Year"), edtscryear);
    line(QStringLiteral("Print All Updated Months"), cmbrange);
    line(QStringLiteral("Month"), cmbmonth, lblmonth);
    line(QStringLiteral("Change Page for New Pay Point"), cmbnewpage);
    line(QStringLiteral("From Pay Point"), edtfromppt, edtfrompptdesc);
    line(QStringLiteral("To Pay Point"), edttoppt, edttopptdesc);
    line(QStringLiteral("From Employee"), edtfrommanno, edtfromname);
    line(QStringLiteral("To Employee"), edttomanno, edttoname);
    line(QStringLiteral("Excel  / PDF File Name"), edtfilename);
    line(QStringLiteral("Excel Folder"), edtfolder);
    line(QStringLiteral("PDF Folder"), edtpfolder);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Excel  (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    imgpreview = makeImage(this, "imgpreview", QString(), {.hintIsText = false, .clicks = btnpreview});
    imgpdf = makeImage(this, "imgpdf", QString(), {.hintIsText = false, .clicks = btnpdf});
    imgexcel = makeImage(this, "imgexcel", QString(), {.hintIsText = false, .clicks = btnexcel});
    imgexit = makeImage(this, "imgexit", QString(), {.hintIsText = false, .clicks = btnexit});
    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnpreview, btnpdf, btnexcel, btnexit, imgpreview, imgpdf, imgexcel, imgexit})
        buttons->addWidget(w);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);

    connect(btnpreview, &QPushButton::clicked, this, &Tqvqkzimrapaye::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvqkzimrapaye::btnpdfClick);
    connect(btnexcel, &QPushButton::clicked, this, &Tqvqkzimrapaye::btnexcelClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqkzimrapaye::btnexitClick);
    // Typed text is checked on Enter or when the box loses focus, while a pick from the list is
    // checked at once through activated. One choice can therefore run cmbmonthExit twice, which is
    // harmless because it sets the same month and name again.
    connect(cmbmonth->lineEdit(), &QLineEdit::editingFinished, this, &Tqvqkzimrapaye::cmbmonthExit);
    connect(cmbmonth, &QComboBox::activated, this, [this](int) { cmbmonthExit(); });
    connect(cmbrange, &QComboBox::currentTextChanged, this, &Tqvqkzimrapaye::cmbrangeChange);
    // Text other than Yes or No is forced back to No. Setting it raises this signal again, but the
    // nested call sees "No" and stops there.
    connect(cmbnewpage, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (t != QLatin1String("Yes") && t != QLatin1String("No")) cmbnewpage->setCurrentText(QStringLiteral("No"));
    });
    // The three output keys go through click() so that they take the same path as the mouse, with
    // the question asked first; a disabled button would also ignore its key.
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { btnpreview->click(); });
    keys->on(ScreenKey::Pdf, [this] { btnpdf->click(); });
    keys->on(ScreenKey::Spreadsheet, [this] { btnexcel->click(); });
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
}

void Tqvqkzimrapaye::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Setup runs for the first show only, so hiding and showing the same dialog again keeps the
    // year, month and ranges the user has chosen.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// Reloads the month list for the year and moves the choice to the highest month with figures. Call
// it before buildfilename, which puts month_ in the name.
void Tqvqkzimrapaye::findFigures()
{
    ZimraMonth z;
    // If the lookup fails inside guarded, z keeps its initial values and the rest of the method
    // still runs on them.
    guarded([&] { z = n484anyzimra(); });
    // Only the answer "N" means there are no figures. cmbmonthExit and runreport both close the
    // screen when found_ is false.
    found_ = z.found != QLatin1String("N");
    highest_ = z.month;
    // Blocks the combo's own signals while the list is emptied and refilled, so that slots do not
    // see half-built contents.
    const QSignalBlocker block(cmbmonth);
    cmbmonth->clear();
    // The list runs from 1 without gaps: a highest month of 4 offers 1, 2, 3 and 4. A highest
    // month of 0 leaves it empty, and cmbmonthExit then refuses every entry.
    for (int m = 1; m <= highest_; ++m) cmbmonth->addItem(QString::number(m));
    month_ = highest_;
    cmbmonth->setEditText(QString::number(month_));
    // Month names are looked up at month + 12 throughout this screen, so month 3 asks monthName
    // for entry 15. The label and the file name have to use the same offset to agree.
    lblmonth->setText(monthName(month_ + 12));
}

// Prepares the screen in a fixed order: startup and company folder first, then the viewed year,
// then the figures, and the file name last because it needs the year, the month and the range
// choice.
void Tqvqkzimrapaye::FormActivate()
{
    Context& c = ctx();
    guarded([] {
        a003startup();
        b58companyfolder();
    });
    // A viewed year of zero or less means none has been chosen, so the current tax year is used.
    // This has to happen before the year is shown or put in the file name.
    if (c.viewyear <= 0) c.viewyear = c.c2taxyear;
    b62months();
    findFigures();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    edtscryear->setText(QString::number(c.viewyear));
    {
        // Blocked so that cmbrangeChange does not build a file name here; buildfilename is called
        // once at the end, when everything is set.
        const QSignalBlocker block(cmbrange);
        cmbrange->setCurrentText(QStringLiteral("No"));
    }
    cmbnewpage->setCurrentText(QStringLiteral("No"));
    guarded([&] { retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, false); });
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
    buildfilename();
}

bool Tqvqkzimrapaye::allMonths() const { return cmbrange->currentText() == QLatin1String("Yes"); }

int Tqvqkzimrapaye::lastUpdatedMonth() const
{
    // The calendar month of the year's last updated period (its end day); its number when the
    // calendar has no day for it.
    const Context& c = ctx();
    QString endDay;
    // A pay period need not equal a calendar month, hence the lookup. With 6 updates and an end
    // day of 25/03/2024 the result is 3. If the query fails or the day is blank or unreadable,
    // endDay gives no valid date and the result is 6.
    guarded([&] {
        endDay = db().scalar(QStringLiteral("select c3endday from qvcodates where c3comp = ? and c3year = ? and c3period = ?"),
                             {c.c2comp, c.viewyear, c.yearupdates})
                     .toString();
    });
    const QDate d = QDate::fromString(endDay.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.month() : c.yearupdates;
}

// Builds the name without an extension; runreport adds ".csv" for the spreadsheet and passes the
// bare name on for the other outputs. It has to run again whenever the year, month or range choice
// changes, because runreport uses the stored basename_ as it stands.
void Tqvqkzimrapaye::buildfilename()
{
    const Context& c = ctx();
    h44filedate();
    QString name = c.c2comp.trimmed() + QStringLiteral(" Zimra PAYE ") + QString::number(c.viewyear);
    if (allMonths()) {
        // For company AB in 2024 with last month 3 the name is "AB Zimra PAYE 2024 Month 1 to 3";
        // with last month 1 the "to" part is dropped.
        const int last = lastUpdatedMonth();
        name += QStringLiteral(" Month 1");
        if (last > 1) name += QStringLiteral(" to ") + QString::number(last);
    } else {
        // The single-month form has two spaces before "Month", where the range form has one.
        // Altering that changes the names of the files produced.
        name += QStringLiteral(" ") + QStringLiteral(" Month ") + QString::number(month_) + QLatin1Char(' ') + monthName(month_ + 12);
    }
    basename_ = name;
    edtfilename->setText(name);
}

// Accepts a month from 1 to highest_. With highest_ at 5, the entries 0, 6, blank and "abc" are
// all refused; month_ and the file name then keep the last accepted month although the box still
// shows the bad text.
void Tqvqkzimrapaye::cmbmonthExit()
{
    const QString text = cmbmonth->currentText().trimmed();
    bool ok = false;
    const int m = text.toInt(&ok);
    if (!ok || m <= 0 || m > highest_) {
        dialogs().message(text + QStringLiteral(" is an Invalid Month - Please reenter a valid one"));
        cmbmonth->setFocus();
        return;
    }
    month_ = m;
    // The month is in range but the year has no figures at all, so the screen closes because no
    // other month would help.
    if (!found_) {
        dialogs().message(kNoZimraFigures + kNoZimraFiguresMonth + QString::number(m));
        close();
        return;
    }
    lblmonth->setText(monthName(m + 12));
    buildfilename();
}

// Switches between one month and all updated months. The month box is only hidden, so month_
// survives and applies again when the choice returns to No.
void Tqvqkzimrapaye::cmbrangeChange()
{
    const QString t = cmbrange->currentText();
    if (t != QLatin1String("Yes") && t != QLatin1String("No")) {
        // The correction raises the signal again, and that nested call sets the visibility and
        // file name, so this one returns.
        cmbrange->setCurrentText(QStringLiteral("No"));
        return;
    }
    cmbmonth->setVisible(!allMonths());
    lblmonth->setVisible(!allMonths());
    buildfilename();
}

// After a change of year the month list is rebuilt, so an earlier month choice is lost and the new
// year's highest month is selected. The file name follows last because it contains both.
void Tqvqkzimrapaye::edtscryearClick()
{
    LineEditField year(edtscryear);
    n25chgyear(year);
    guarded([] { a312storenstusage(); });
    findFigures();
    buildfilename();
}

void Tqvqkzimrapaye::edtpptClick()
{
    retscr::showPayPoints(edtfromppt, edttoppt, edtfrompptdesc, edttopptdesc, true);
    // An employee range is offered only when both ends are the same pay point; it then starts as
    // that pay point's first to last employee. With several pay points the four boxes are hidden
    // and keep their old text. runreport does not read them but takes its filter from the Context.
    const bool onePpt = ctx().fromppt == ctx().toppt;
    if (onePpt) {
        guarded([] { a88firstandlast(); });
        edtfrommanno->setText(vars().firstemp);
        edttomanno->setText(vars().lastemp);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtfrommanno, edtfromname, edttomanno, edttoname}) w->setVisible(onePpt);
}

bool Tqvqkzimrapaye::eventFilter(QObject* watched, QEvent* e)
{
    // Reacts to a press of any mouse button. The event is still passed on afterwards, so the box
    // also handles the press itself.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) edtscryearClick();
        else if (watched == edtfromppt || watched == edttoppt || watched == edtfrompptdesc || watched == edttopptdesc) edtpptClick();
        else if (watched == edtfolder || watched == edtpfolder) {
            // The cast cannot give null here, since watched has just been matched against two
            // QLineEdit members. The same call serves both folders.
            LineEditField f(qobject_cast<QLineEdit*>(watched));
            n200chgfolder(f);
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Reads the lines, builds the layouts and sends one out: "E" writes the CSV file, other modes go
// to sendLayout. Returns false when there are no figures, when the read fails or when the output
// fails.
bool Tqvqkzimrapaye::runreport(const QString& printmode)
{
    Context& c = ctx();
    if (!found_) {
        QString text = QStringLiteral("It does not look like you have imported the Zimra  PAYE figures for ") + QString::number(c.viewyear);
        if (!allMonths()) text += QStringLiteral(" for Month ") + QString::number(month_);
        dialogs().message(text);
        close();
        return false;
    }
    zimra::ZimraPayeListOptions o;
    o.comp = c.c2comp;
    o.year = c.viewyear;
    o.allMonths = allMonths();
    // For all months this is the upper end of the range: if the last updated period ends in April
    // it is 4. For a single month it is the month itself.
    o.month = o.allMonths ? lastUpdatedMonth() : month_;
    std::vector<zimra::ZimraPayeLine> lines;
    // The year's employees of the ranges, absentees among them, whatever another screen left.
    const QString absent = c.absentmode;
    c.staffscope = QStringLiteral("Y");
    c.callmode = QStringLiteral("P");
    c.absentmode = QStringLiteral("Y");
    // The filter calls have to come before filtertext is copied, because the query uses the copy
    // taken at that moment.
    const bool read = guarded([&] {
        e01filterppt();   // the pay points without the company's totals row
        e39emplprange();
        o.pmasterFilter = c.filtertext;
        lines = zimra::zimraPayeLines(db(), o);
    });
    // Put back before the result is tested, so a failed read restores it too. The staffscope and
    // callmode settings are not put back, so later users of the Context find "Y" and "P" there.
    c.absentmode = absent;
    if (!read) return false;
    c.fromperiod = c.toperiod = o.month;
    zimra::ZimraPayeCaptions cap;
    // A blank heading falls back to code and name: AB and Demo give "AB Demo".
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.payDate = c.c2paydate;
    cap.period = QString::number(c.c2period);
    cap.updates = QString::number(c.yearupdates);
    cap.version = c.versioncaption;
    cap.yearCaption = QStringLiteral("Printed for Year ") + QString::number(c.viewyear);
    if (!o.allMonths) cap.yearCaption += QStringLiteral(" and Month ") + QString::number(month_) + QLatin1Char(' ') + monthName(month_ + 12);
    cap.newPagePerPayPoint = cmbnewpage->currentText() == QLatin1String("Yes");
    zimra::Tqvqkzimrapayeform form;
    form.build(lines, cap);
    // Reached with a single month only, because btnexcelClick turns away a run of all months. The
    // CSV has its own layout, QuickRep6, built from the same lines as the printed ones.
    if (printmode == QLatin1String("E")) {
        // The spreadsheet is comma-separated text, whatever extension another screen left.
        QDir().mkpath(c.csvfolder);
        const QString path = QDir(c.csvfolder).filePath(basename_ + QStringLiteral(".csv"));
        QString error;
        if (!rep::writeCsv(rep::render(*form.QuickRep6, false), path, &error)) {
            dialogs().error(error.isEmpty() ? QStringLiteral("The file ") + path + QStringLiteral(" could not be written") : error);
            return false;
        }
        // Recorded only after a successful write, so lastFile() does not name a file that failed.
        lastfile_ = path;
        reportFileWritten(path, true);
        return true;
    }
    // All months and a single month use different layouts, so a change to one printed form has to
    // be considered for the other and for the CSV layout.
    return retscr::sendLayout(printmode, o.allMonths ? *form.QuickRep5 : *form.QuickRep1, nullptr, basename_, &lastfile_);
}

void Tqvqkzimrapaye::btnpreviewClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Print this Report?"))) runreport(QStringLiteral("P"));
}

void Tqvqkzimrapaye::btnpdfClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?"))) runreport(QStringLiteral("F"));
}

void Tqvqkzimrapaye::btnexcelClick()
{
    // Tested before the question, so the user is not asked to confirm a file that will not be
    // made.
    if (allMonths()) {
        dialogs().message(kNotYetAvailable);
        return;
    }
    if (dialogs().confirm(QStringLiteral("Are you sure you want to create this Excel File?"))) runreport(QStringLiteral("E"));
}

void Tqvqkzimrapaye::btnexitClick() { reject(); }

// ---- Current PAYE Report ----

Tqvqkcfpaye::Tqvqkcfpaye(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvqkcfpaye"));
    setWindowTitle(QStringLiteral("Current PAYE Report"));
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpdaysleft = makeEdit(this, "edtpdaysleft", true);
    dtppaydate = makeEdit(this, "dtppaydate", true);
    dbedtcomp = makeEdit(this, "dbedtcomp", true);
    dbedtname = makeEdit(this, "dbedtname", true);
    cmbmonth1 = makeCombo(this, "cmbmonth1", {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("All")}, {.current = QStringLiteral("All")});
    // The combo has to be editable before the next line, since lineEdit() is null otherwise. The
    // filter sits on the inner edit because that is the widget which receives the double-click.
    cmbmonth1->setEditable(true);
    cmbmonth1->lineEdit()->installEventFilter(this);
    auto* grid = new QGridLayout;
    int r = 0;
    const std::pair<const char*, QWidget*> rows[] = {{"Company", dbedtcomp},          {"", dbedtname},
                                                     {"Tax Year", edttaxyear},         {"Updates This Year", edtupdates},
                                                     {"Pay Period", edtperiod},        {"Pay Days Left", edtpdaysleft},
                                                     {"Pay Date", dtppaydate},         {"Print Month1 (Yes/No/All)", cmbmonth1}};
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        // The row number advances here, after the label has used it, so caption and box share a
        // row.
        grid->addWidget(w, r++, 1);
    }
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnprint = makeButton(this, "btnprint", QStringLiteral("&Print (F8)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnpreview, btnprint, btnexit}) buttons->addWidget(b);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvqkcfpaye::btnpreviewClick);
    connect(btnprint, &QPushButton::clicked, this, &Tqvqkcfpaye::btnprintClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvqkcfpaye::reject);
    // The Spreadsheet key (F8) prints on this screen. Escape needs no entry, because QDialog
    // rejects on it by itself.
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Preview, [this] { btnpreview->click(); });
    keys->on(ScreenKey::Spreadsheet, [this] { btnprint->click(); });
}

void Tqvqkcfpaye::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    // Held as a reference, so the boxes filled below show the values as they are after
    // a003startup.
    const Context& c = ctx();
    guarded([] { a003startup(); });
    dbedtcomp->setText(c.c2comp);
    dbedtname->setText(c.c2name);
    dtppaydate->setText(c.c2paydate);
    showStatusBoxes(edttaxyear, edtupdates, edtperiod, edtpdaysleft);
    cmbmonth1->setCurrentText(QStringLiteral("All"));
}

bool Tqvqkcfpaye::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == cmbmonth1->lineEdit() && e->type() == QEvent::MouseButtonDblClick) {
        cmbmonth1DblClick();
        // Consumes the double-click, so the edit does not also select the word under the cursor.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Steps the choice from Yes to No to All and back to Yes. Any other typed text also goes to Yes.
void Tqvqkcfpaye::cmbmonth1DblClick()
{
    const QString t = cmbmonth1->currentText();
    cmbmonth1->setCurrentText(t == QLatin1String("Yes") ? QStringLiteral("No") : t == QLatin1String("No") ? QStringLiteral("All") : QStringLiteral("Yes"));
}

// Uses the current tax year and period, not the viewed year. A failed read leaves the screen open
// for another try; otherwise it closes after sendLayout, whatever that call returns.
void Tqvqkcfpaye::run(const QString& printmode)
{
    const Context& c = ctx();
    std::vector<zimra::CurrentPayeLine> lines;
    if (!guarded([&] { lines = zimra::currentPayeLines(db(), c.c2comp, c.c2taxyear, c.c2period); })) return;
    zimra::ZimraPayeCaptions cap;
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.payDate = c.c2paydate;
    cap.period = QString::number(c.c2period);
    cap.version = c.versioncaption;
    zimra::Tqvqkcfpayeform form;
    form.build(lines, cap);
    retscr::sendLayout(printmode, *form.QuickRep1, nullptr, QString());
    reject();
}

void Tqvqkcfpaye::btnpreviewClick() { run(QStringLiteral("P")); }
void Tqvqkcfpaye::btnprintClick() { run(QStringLiteral("S")); }

// Registers a factory for each dialog under its class name. Each factory call makes a new dialog,
// so its first-show setup runs afresh, and the parent passed in owns it in the usual Qt way.
void installZimraPayePrintScreen()
{
    screens().registerScreen(QStringLiteral("Tqvqkcfpaye"), [](QWidget* parent) -> QDialog* { return new Tqvqkcfpaye(parent); });
    screens().registerScreen(QStringLiteral("Tqvqkzimrapaye"), [](QWidget* parent) -> QDialog* { return new Tqvqkzimrapaye(parent); });
}

} // namespace qv
