/*
 * Collects the details of the ITF16 return on one dialog, hands them to zimra::runItf16 and shows
 * what it wrote. The first show loads the company through the shared Context. A change of pay
 * point, return kind, semester or folder then ends in makeitf16name, so the file shown keeps up
 * with the choices. Creating goes from the ready mark through checkitf16details to createitf16 and
 * showresults. A snapshot of the detail boxes tells typed changes from loaded ones, and running_
 * holds back clicks and keys while a run is on.
 */
#include "screens/returns/qvfdsdiscscr.h"

#include "screens/common/namedwidgets.h"
#include "screens/common/screenfit.h"

#include "common/paypointrange.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/outputnotices.h"
#include "common/paystate.h"
#include "common/questrec.h"
#include "common/runtransaction.h"
#include "common/startup.h"
#include "common/boxkey.h"
#include "common/zwgcolumn.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "returns/zimra/zimraitf16.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenhelpers.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTime>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

using retscr::trimmedText;

// Groups thousands and keeps two decimals whatever the machine's own locale: 1234567.5 becomes
// "1,234,567.50". The value is narrowed to double because QLocale has no long double form.
QString fdsMoney(long double v)
{
    return QLocale(QLocale::English).toString(double(v), 'f', 2);
}

using retscr::db;

} // namespace

// Only builds and wires the widgets. Company data is loaded by FormCreate on the first show, so
// nothing here may rely on the boxes holding values.
Tqvfdsdisc::Tqvfdsdisc(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvfdsdisc"));
    setWindowTitle(QStringLiteral("Create ITF16 Files"));
    auto* top = new QVBoxLayout(this);
    // The fields stand on a page that scrolls on a small display, made before them so that they
    // keep their tab order on it; the buttons stay in view below.
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    // Puts a caption in col and its box in the next column, so a second pair on the same row
    // starts at column 2. It leaves row alone: the caller steps it once the row is full. The grid
    // moves each widget from the dialog onto the page.
    auto add = [&](const QString& caption, QWidget* w, int col = 0) {
        grid->addWidget(new QLabel(caption, this), row, col);
        grid->addWidget(w, row, col + 1);
    };

    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    grid->addWidget(edtcompany, row, 0);
    grid->addWidget(edtcompanyname, row++, 1, 1, 3);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtscryear = makeEdit(this, "edtscryear", true);
    add(QStringLiteral("Pay Date"), edtpaydate);
    add(QStringLiteral("Financial Tax Year"), edtscryear, 2);
    ++row;
    edtupdates = makeEdit(this, "edtupdates", true);
    edtupdates->setToolTip(QStringLiteral("This should equal the number of Pay Periods plus any Separate Bonus or Final "
                                          "FDS Pay Runs that you have had this year"));
    // The choice boxes are editable, so any text can stand in them. Their change handlers put an
    // unknown text back to a valid one, and the code reads the text, not the index.
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("All")}, {.editable = true, .current = QStringLiteral("All")});
    add(QStringLiteral("Payroll Updates This Year"), edtupdates);
    add(QStringLiteral("Semester"), cmbsem, 2);
    ++row;
    cmbspecific = makeCombo(this, "cmbspecific", {kYes, kNo}, {.editable = true, .current = kNo});
    cmbspecific->setToolTip(QStringLiteral("Used to set up a separate ITF 16 for a given pay point"));
    cmbpart = makeCombo(this, "cmbpart", {kYes, kNo}, {.editable = true, .current = kNo});
    cmbpart->setToolTip(QStringLiteral("Only used when Company Sold"));
    add(QStringLiteral("Specific Pay Point"), cmbspecific);
    add(QStringLiteral("Part Year Only"), cmbpart, 2);
    ++row;
    lblfromppt = new QLabel(QStringLiteral("From Pay Point"), this);
    edtfromppt = makeEdit(this, "edtfromppt", {.maxLength = 3});
    edtfrompptdesc = makeEdit(this, "edtfrompptdesc", true);
    grid->addWidget(lblfromppt, row, 0);
    grid->addWidget(edtfromppt, row, 1);
    grid->addWidget(edtfrompptdesc, row++, 2, 1, 2);
    edttoppt = makeEdit(this, "edttoppt", {.maxLength = 3});
    edttopptdesc = makeEdit(this, "edttopptdesc", true);
    grid->addWidget(new QLabel(QStringLiteral("To Pay Point"), this), row, 0);
    grid->addWidget(edttoppt, row, 1);
    grid->addWidget(edttopptdesc, row++, 2, 1, 2);
    edtfromperiod = makeEdit(this, "edtfromperiod", {.maxLength = 3});
    edttoperiod = makeEdit(this, "edttoperiod", {.maxLength = 3});
    add(QStringLiteral("Pay Period From"), edtfromperiod);
    add(QStringLiteral("Pay Period To"), edttoperiod, 2);
    ++row;

    edttinnumber = makeEdit(this, "edttinnumber", {.maxLength = 10});
    edttinnumber->setToolTip(QStringLiteral("All companies registered with Zimra will have a BP Number"));
    add(QStringLiteral("Zimra Tin Number"), edttinnumber);
    ++row;
    edtpaddr1 = makeEdit(this, "edtpaddr1", {.maxLength = 30});
    edtpaddr1->setToolTip(QStringLiteral("Zimra want your Physical Address"));
    edtpaddr2 = makeEdit(this, "edtpaddr2", {.maxLength = 20});
    edtpaddr3 = makeEdit(this, "edtpaddr3", {.maxLength = 20});
    grid->addWidget(new QLabel(QStringLiteral("Physical Address"), this), row++, 0);
    add(QStringLiteral("Line 1"), edtpaddr1);
    ++row;
    add(QStringLiteral("Line 2"), edtpaddr2);
    ++row;
    add(QStringLiteral("Line 3"), edtpaddr3);
    ++row;
    edtcontact = makeEdit(this, "edtcontact", {.maxLength = 30});
    edtcell = makeEdit(this, "edtcell", {.maxLength = 12});
    // 45 characters is what saveitf16details can store: 25 in c2email and the next 20 in p7xemail.
    Edtemail = makeEdit(this, "Edtemail", {.maxLength = 45});
    add(QStringLiteral("Contact Person"), edtcontact);
    add(QStringLiteral("Contact Cell Number"), edtcell, 2);
    ++row;
    add(QStringLiteral("E-Mail Address"), Edtemail);
    ++row;
    edtfilename = makeEdit(this, "edtfilename", true);
    edtfolder = makeEdit(this, "edtfolder", true);
    edtfilepathname = makeEdit(this, "edtfilepathname", true);
    add(QStringLiteral("ITF16 File Name"), edtfilename);
    ++row;
    add(QStringLiteral("Destination Folder"), edtfolder);
    ++row;
    add(QStringLiteral("File Path Name"), edtfilepathname);
    ++row;

    edtread = makeEdit(this, "edtread", true);
    edtytdemps = makeEdit(this, "edtytdemps", true);
    edtstarttime = makeEdit(this, "edtstarttime", true);
    edtcurrenttime = makeEdit(this, "edtcurrenttime", true);
    add(QStringLiteral("Employees Read"), edtread);
    add(QStringLiteral("YTD Employees"), edtytdemps, 2);
    ++row;
    add(QStringLiteral("Start Time"), edtstarttime);
    add(QStringLiteral("Current Time"), edtcurrenttime, 2);
    ++row;
    lblpay1 = makeLabel(this, "lblpay1", QStringLiteral("Just ZWG Payments"));
    lblpay2 = makeLabel(this, "lblpay2", QStringLiteral("Payments made in Both US$ and ZWG"));
    grid->addWidget(lblpay1, row, 1);
    grid->addWidget(lblpay2, row++, 3);
    // Two sets of result boxes, one under each payment caption. showresults decides which set a
    // pass of the run fills and rewrites the caption above it.
    edtoutput1 = makeEdit(this, "edtoutput1", true);
    edtpaye1 = makeEdit(this, "edtpaye1", true);
    edtsalary1 = makeEdit(this, "edtsalary1", true);
    edtgross1 = makeEdit(this, "edtgross1", true);
    edtstaff1 = makeEdit(this, "edtstaff1", true);
    edtoutput2 = makeEdit(this, "edtoutput2", true);
    edtpaye2 = makeEdit(this, "edtpaye2", true);
    edtsalary2 = makeEdit(this, "edtsalary2", true);
    edtgross2 = makeEdit(this, "edtgross2", true);
    edtstaff2 = makeEdit(this, "edtstaff2", true);
    const std::tuple<const char*, QLineEdit*, QLineEdit*> results[] = {
        {"Employees Output", edtoutput1, edtoutput2}, {"Total PAYE", edtpaye1, edtpaye2},
        {"Total Salary", edtsalary1, edtsalary2},    {"Overall Gross", edtgross1, edtgross2},
        {"PAYE Staff", edtstaff1, edtstaff2}};
    for (const auto& [caption, one, two] : results) {
        add(QString::fromLatin1(caption), one);
        grid->addWidget(two, row++, 3);
    }
    top->addWidget(scrollingPage(page), 1);

    auto* buttons = new QHBoxLayout;
    btncreate = makeButton(this, "btncreate", QStringLiteral("&Create ITF16  (F5)"), {.hint = QStringLiteral("Click here to create the ITF16 in both Excel and Ascii formats")});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"), {.hint = QStringLiteral("Update Record (F9)")});
    btnitf16 = makeButton(this, "btnitf16", QStringLiteral("Visit the Zimra Website for the ITF16 Layout"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"), {.hint = QStringLiteral("Exit Screen (Esc)")});
    for (QPushButton* b : {btncreate, btnupdate, btnitf16, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    // Stays hidden until detailChange finds a text that differs from the loaded one. F9 looks at
    // this visibility too.
    btnupdate->hide();

    connect(btncreate, &QPushButton::clicked, this, &Tqvfdsdisc::btncreateClick);
    connect(btnupdate, &QPushButton::clicked, this, &Tqvfdsdisc::btnupdateClick);
    connect(btnitf16, &QPushButton::clicked, this, &Tqvfdsdisc::btnitf16Click);
    connect(btnexit, &QPushButton::clicked, this, &Tqvfdsdisc::btnexitClick);
    // activated comes from the user's choice and not from setCurrentText, so the handlers can
    // correct the text of their own box without being called again.
    connect(cmbspecific, &QComboBox::activated, this, &Tqvfdsdisc::cmbspecificChange);
    connect(cmbpart, &QComboBox::activated, this, &Tqvfdsdisc::cmbpartChange);
    connect(cmbsem, &QComboBox::activated, this, &Tqvfdsdisc::cmbsemChange);
    connect(edtfromppt, &QLineEdit::editingFinished, this, &Tqvfdsdisc::pptChange);
    connect(edttoppt, &QLineEdit::editingFinished, this, &Tqvfdsdisc::pptChange);
    for (QLineEdit* e : {edttinnumber, edtpaddr1, edtpaddr2, edtpaddr3, edtcontact, edtcell, Edtemail})
        connect(e, &QLineEdit::editingFinished, this, &Tqvfdsdisc::detailChange);
    // A click in one of these boxes opens its dialog through eventFilter. The folder and path
    // boxes are read-only, so for them the dialog is the way to change the value.
    for (QLineEdit* e : {edtfromppt, edttoppt, edtfromperiod, edttoperiod, edtfolder, edtfilepathname})
        e->installEventFilter(this);
}

// Turns a mouse release in a range or folder box into its dialog and consumes the event. Clicks
// during a run fall through to the normal handling, so the options cannot move under it.
// Exceptions are shown here because they must not pass out into Qt's event loop.
bool Tqvfdsdisc::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease && !running_) {
        try {
            if (watched == edtfromppt || watched == edttoppt) {
                pickppt(static_cast<QLineEdit*>(watched));
                return true;
            }
            if (watched == edtfromperiod || watched == edttoperiod) {
                pickperiods();
                return true;
            }
            if (watched == edtfolder || watched == edtfilepathname) {
                pickfolder();
                return true;
            }
        } catch (const std::exception& ex) {
            dialogs().error(failureCause(ex));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The pay-point range dialog, started at the range shown; a pay-point return takes one pay point.
void Tqvfdsdisc::pickppt(QLineEdit* box)
{
    Context& c = ctx();
    if (!rangeDialogs().showpprange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // The context carries the range both ways: the boxes go in as the dialog's starting point and
    // the answer is read back from the same fields. After a cancel the boxes stay as they were,
    // though the context keeps the values set here.
    c.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    // A pay-point return has one pay point, so both ends start equal and the "to" answer is
    // dropped below.
    c.toppt = pptreturn() ? c.fromppt : boxKey(edttoppt->text(), KeyKind::PayPoint);
    // Tells the dialog which end was clicked: "Y" for the To box, "N" for the From box.
    c.kindletter = box == edttoppt ? QStringLiteral("Y") : QStringLiteral("N");
    if (!rangeDialogs().showpprange())
        return;
    edtfromppt->setText(c.fromppt.trimmed());
    edttoppt->setText(pptreturn() ? c.fromppt.trimmed() : c.toppt.trimmed());
    // setText does not raise editingFinished, so the details and the file name are refreshed by
    // hand.
    chooseitf16ppt();
}

// The period range dialog for the part-year medical expenses.
void Tqvfdsdisc::pickperiods()
{
    Context& c = ctx();
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    // A box that is empty or holds no number goes in as 0; the answer is brought into range below.
    c.fromperiod = edtfromperiod->text().toInt();
    c.toperiod = edttoperiod->text().toInt();
    c.kindletter = QStringLiteral("T");
    const int year = c.viewyear;
    if (!rangeDialogs().showperiodrange())
        return;
    c.viewyear = year;  // the return's tax year stays the one on the screen
    // Keeps the range at 1 or above and in order: an answer of 0 to 0 becomes 1 to 1, and 5 to 3
    // becomes 5 to 5.
    const int from = std::max(c.fromperiod, 1);
    edtfromperiod->setText(QString::number(from));
    edttoperiod->setText(QString::number(std::max(c.toperiod, from)));
}

// The output-folder dialog: the return's files go to the folder chosen.
void Tqvfdsdisc::pickfolder()
{
    Context& c = ctx();
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    c.outfileext = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    if (!rangeDialogs().showexfolder())
        return;
    // From now on this folder wins over the company's default in makeitf16name, also when the pay
    // point or the semester changes later.
    chosenfolder_ = c.csvfolder;
    makeitf16name();
}

// Loads the data on the first show only, so hiding and showing the dialog again keeps what was
// typed. The flag is set before the load, so a load that failed is not tried again on a later
// show.
void Tqvfdsdisc::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!created_) {
        created_ = true;
        FormCreate();
    }
}

// The keys go through the buttons, so they meet the same checks as a click. QAbstractButton::click
// also works on a hidden button, so hiding Create and Exit during a run does not stop F5 or Esc;
// the running_ test in their handlers does. Esc is taken here because QDialog's own handling would
// close the dialog without offering to save changes. Enter moves to the next box instead of
// pressing a default button.
void Tqvfdsdisc::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5: btncreate->click(); return;
    case Qt::Key_F9:
        if (btnupdate->isVisible())
            btnupdate->click();
        return;
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

bool Tqvfdsdisc::pptreturn() const { return cmbspecific->currentText() == kYes; }

// 0 stands for the whole year: "All" gives it, and so does any text other than "1" or "2".
int Tqvfdsdisc::semesternumber() const
{
    const QString s = cmbsem->currentText();
    return (s == QLatin1String("1") || s == QLatin1String("2")) ? s.toInt() : 0;
}

// Fills the screen from the company in the context. The order counts: the tax year is settled
// before the year's updates are asked for, a33rdquest runs before its ready mark is read, and the
// file name is made last. A DbError at one step is shown and leaves the later boxes unfilled.
void Tqvfdsdisc::FormCreate()
{
    Context& c = ctx();
    try {
        a003startup();
        // The year-end returns take the local-currency column of a currency pair.
        zwgcolumn() = QStringLiteral("Y");
        edtcompany->setText(c.c2comp);
        edtcompanyname->setText(c.c2name);
        edtpaydate->setText(c.c2paydate);
        edtytdemps->setText(db().scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ?"), {c.c2comp}).toString());
        const int taxyear = db().scalar(QStringLiteral("select p7taxyear from qvparam where p7comp = ?"), {c.c2comp}).toInt();
        // A tax year of 0 in qvparam, or none that reads as a number, falls back to the company's
        // own year.
        c.viewyear = taxyear > 0 ? taxyear : c.c2taxyear;
        edtscryear->setText(QString::number(c.viewyear));
        a236updatesscryear();
        edtupdates->setText(QString::number(c.yearupdates));
        a33rdquest();
        // The semester of the return: the YTD totals' ready mark ("A" the whole year).
        const QString mark = c.q1flag52.trimmed();
        cmbsem->setCurrentText(mark == QLatin1String("1") || mark == QLatin1String("2") ? mark : QStringLiteral("All"));
        // The context's semester is 1 or 2 and has no value for the whole year: mark "A" shows
        // "All" and makes semesternumber() 0, yet sets 1 here. It is set before a312storenstusage
        // is called, as in cmbsemChange.
        c.semester = mark == QLatin1String("2") ? 2 : 1;
        a312storenstusage();
        // The company's own pay points (999 is the company-total row), kept as stored: the range
        // the boxes show is compared with them through the same key form.
        const PayPointRange own = companyPayPointRange(db(), c.c2comp);
        firstppt_ = boxKey(own.first, KeyKind::PayPoint);
        lastppt_ = boxKey(own.last, KeyKind::PayPoint);
        edtfromppt->setText(firstppt_.trimmed());
        edttoppt->setText(lastppt_.trimmed());
        edtfromperiod->setText(QStringLiteral("1"));
        // With no updates yet in the year the range is still the valid 1 to 1. Both boxes stay
        // hidden until a part year is chosen.
        edttoperiod->setText(QString::number(std::max(c.yearupdates, 1)));
        edtfromperiod->hide();
        edttoperiod->hide();
        b58companyfolder();
        chooseitf16ppt();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
}

// Loads the detail boxes from the tables that fit the choice. A pay-point return takes TIN,
// address and PAYE number from its qvppt row. A part range takes the TIN from its first pay point
// but the address from qvparam. The whole company takes the TIN from qvquest and the address from
// qvparam. The contact details are the company's in all three cases. A DbError is left to the
// caller.
void Tqvfdsdisc::readdetails()
{
    Context& c = ctx();
    QString tin, a1, a2, a3;
    pptdesc_.clear();
    pptpayeno_.clear();
    const QString ppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    // True when the boxes show less than the company's full range: with own pay points 1 to 9, the
    // range 3 to 9 is partial and the TIN comes from pay point 3. Both sides go through boxKey, as
    // a typed "3" need not equal the stored form.
    const bool partial = !pptreturn() && (ppt != firstppt_ || boxKey(edttoppt->text(), KeyKind::PayPoint) != lastppt_);
    if (pptreturn() || partial) {
        QSqlQuery q = db().exec(QStringLiteral("select p1desc, p1tinnumber, p1addr1, p1addr2, p1addr3, p1payeno from qvppt "
                                               "where p1comp = ? and p1ppt = ?"),
                                {c.c2comp, ppt});
        if (q.next()) {
            pptdesc_ = trimmedText(q.value(0));
            tin = trimmedText(q.value(1));
            if (pptreturn()) {
                a1 = trimmedText(q.value(2));
                a2 = trimmedText(q.value(3));
                a3 = trimmedText(q.value(4));
                pptpayeno_ = trimmedText(q.value(5));
            }
        }
    }
    if (!pptreturn()) {
        if (!partial)
            tin = trimmedText(db().scalar(QStringLiteral("select q1tinnumber from qvquest where q1comp = ? and q1seq = '0'"),
                                          {c.c2comp}));
        QSqlQuery p = db().exec(QStringLiteral("select p7paddr1, p7paddr2, p7paddr3, p7xemail from qvparam where p7comp = ?"),
                                {c.c2comp});
        if (p.next()) {
            a1 = trimmedText(p.value(0));
            a2 = trimmedText(p.value(1));
            a3 = trimmedText(p.value(2));
        }
    }
    QSqlQuery co = db().exec(QStringLiteral("select c2contact, c2cell, c2email from qvcompany where c2comp = ?"), {c.c2comp});
    QString contact, cell, email;
    if (co.next()) {
        contact = trimmedText(co.value(0));
        cell = trimmedText(co.value(1));
        email = trimmedText(co.value(2));
    }
    // The address is stored in two columns; the end kept in p7xemail is joined on without a space.
    // saveitf16details splits it the same way.
    email += trimmedText(db().scalar(QStringLiteral("select p7xemail from qvparam where p7comp = ?"), {c.c2comp}));
    // Keeps the TIN as loaded. createitf16 passes it along beside the one on the screen, so the
    // run gets both.
    tinatchoice_ = tin.left(10);
    edttinnumber->setText(tin.left(10));
    edtpaddr1->setText(a1);
    edtpaddr2->setText(a2);
    edtpaddr3->setText(a3);
    edtcontact->setText(contact);
    edtcell->setText(cell);
    Edtemail->setText(email);
    edtfrompptdesc->setText(pptdesc_);
    // The snapshot is read back from the boxes, not from the database values, because a box cuts a
    // text to its maximum length: an address line of 40 characters shows 30 and would otherwise
    // count as changed at once. The list is compared by position, so its order must match the
    // lists in detailChange and saveitf16details.
    detailtexts_.clear();
    for (QLineEdit* e : {edttinnumber, edtpaddr1, edtpaddr2, edtpaddr3, edtcontact, edtcell, Edtemail})
        detailtexts_ << e->text();
    changed_ = false;
    btnupdate->hide();
}

// The common step after any change of return kind or pay point: fits the labels and boxes to the
// kind, reloads the details, then makes the file name. The order matters, since the name of a
// pay-point return uses the pptdesc_ that readdetails has just set. If the read fails, the name is
// still made.
void Tqvfdsdisc::chooseitf16ppt()
{
    if (pptreturn()) {
        lblfromppt->setText(QStringLiteral("Pay Point"));
        edttoppt->hide();
        edttopptdesc->hide();
    } else {
        lblfromppt->setText(QStringLiteral("From Pay Point"));
        edttoppt->show();
        edttopptdesc->show();
    }
    try {
        readdetails();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    makeitf16name();
}

// Shows the name and path the return will get. The run reports its own path for each pass, and
// those are the ones listed as written; this one is for the screen, apart from the folder, which
// createitf16 takes from its box.
void Tqvfdsdisc::makeitf16name()
{
    Context& c = ctx();
    const bool single = c.periodmode == QLatin1String("A") || c.periodmode == QLatin1String("N");
    const int sem = semesternumber();
    // The name shown is that of pass 1 only for a mixed-currency year taken whole in a mode other
    // than "A" or "N". So "All" in such a year names pass 1, while semester 1 of the same year
    // names pass 2.
    const int pass = (c.mixedcurrency && sem == 0 && !single) ? 1 : 2;
    const QString name = zimra::itf16FileName(c.c2comp, pptreturn() ? edtfromppt->text().trimmed() : QString(),
                                              pptreturn() ? pptdesc_ : c.c2name, c.viewyear, c.twosem, sem, c.periodmode,
                                              pass);
    QString folder = c.csvfolder;
    // Spreadsheets go to the xls folder beside the CSV folder: /data/csv gives /data/csv/../xls,
    // which cleanPath turns into /data/xls. A folder picked by the user replaces either default.
    if (c.p7flag109 == QLatin1String("Y"))
        folder = QDir(c.csvfolder).absoluteFilePath(QStringLiteral("../xls"));
    if (!chosenfolder_.isEmpty())
        folder = chosenfolder_;
    folder = QDir::cleanPath(folder);
    edtfilename->setText(name);
    edtfolder->setText(folder);
    edtfilepathname->setText(QDir(folder).filePath(name + QStringLiteral(".fds")));
}

void Tqvfdsdisc::cmbspecificChange()
{
    if (cmbspecific->currentText() != kYes && cmbspecific->currentText() != kNo)
        cmbspecific->setCurrentText(kNo);
    // Back to the whole company the full range is restored. Otherwise the single pay point would
    // stay in the From box and the return would count as a part range.
    if (!pptreturn()) {
        edtfromppt->setText(firstppt_.trimmed());
        edttoppt->setText(lastppt_.trimmed());
    }
    chooseitf16ppt();
}

// Leaves the screen alone during a run, since a reload would replace the details and file name
// being used.
void Tqvfdsdisc::pptChange()
{
    if (!running_)
        chooseitf16ppt();
}

void Tqvfdsdisc::cmbpartChange()
{
    if (cmbpart->currentText() != kYes && cmbpart->currentText() != kNo)
        cmbpart->setCurrentText(kNo);
    const bool part = cmbpart->currentText() == kYes;
    // A part year needs at least one pay update to choose periods from, so without one the choice
    // goes back to No. The period boxes are hidden at this point, as the load leaves them, and
    // stay so.
    if (part && ctx().yearupdates <= 0) {
        dialogs().message(QStringLiteral("There are no Pay Dates for this Tax Year"));
        cmbpart->setCurrentText(kNo);
        return;
    }
    edtfromperiod->setVisible(part);
    edttoperiod->setVisible(part);
}

void Tqvfdsdisc::cmbsemChange()
{
    const QString s = cmbsem->currentText();
    if (s != QLatin1String("1") && s != QLatin1String("2") && s != QLatin1String("All"))
        cmbsem->setCurrentText(QStringLiteral("1"));
    // "All" leaves the context's semester at its last value, because the context has no number for
    // the whole year.
    if (semesternumber() != 0)
        ctx().semester = semesternumber();
    try {
        a312storenstusage();
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
    // The semester takes part in the file name, so the name is made again even when the call above
    // failed.
    makeitf16name();
}

// Compares the boxes with the snapshot of the last load or save. It sets the mark and does not
// clear it, so typing the old text back still counts as a change until a save or a reload.
void Tqvfdsdisc::detailChange()
{
    QStringList now;
    for (QLineEdit* e : {edttinnumber, edtpaddr1, edtpaddr2, edtpaddr3, edtcontact, edtcell, Edtemail})
        now << e->text();
    if (now != detailtexts_) {
        changed_ = true;
        btnupdate->show();
    }
}

// Stores the detail boxes and returns false when the database refuses, with the texts still marked
// as changed. The TIN goes to the pay point's row for a pay-point return and otherwise to the
// company's qvquest row.
bool Tqvfdsdisc::saveitf16details()
{
    Context& c = ctx();
    const QString email = Edtemail->text().trimmed();
    try {
        RunTransaction tx(db());
        if (pptreturn())
            db().exec(QStringLiteral("update qvppt set p1tinnumber = ? where p1comp = ? and p1ppt = ?"),
                      {edttinnumber->text().trimmed(), c.c2comp, boxKey(edtfromppt->text(), KeyKind::PayPoint)});
        else
            db().exec(QStringLiteral("update qvquest set q1tinnumber = ? where q1comp = ? and q1seq = '0'"),
                      {edttinnumber->text().trimmed().left(10), c.c2comp});
        // The e-mail address is split by length: of 30 characters the first 25 go to c2email and
        // the last 5 to p7xemail. Up to 25 characters the second part is empty, which also clears
        // an older ending.
        db().exec(QStringLiteral("update qvcompany set c2contact = ?, c2cell = ?, c2email = ? where c2comp = ?"),
                  {edtcontact->text().trimmed(), edtcell->text().trimmed(), email.left(25), c.c2comp});
        db().exec(QStringLiteral("update qvparam set p7paddr1 = ?, p7paddr2 = ?, p7paddr3 = ?, p7xemail = ? where p7comp = ?"),
                  {edtpaddr1->text().trimmed(), edtpaddr2->text().trimmed(), edtpaddr3->text().trimmed(),
                   email.mid(25, 20), c.c2comp});
        tx.commit();
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    // The context is brought up to date only after the commit, so it does not hold texts the
    // database refused.
    c.c2contact = edtcontact->text().trimmed();
    c.c2cell = edtcell->text().trimmed();
    c.c2email = email.left(25);
    c.p7xemail = email.mid(25, 20);
    // The saved texts become the new point of comparison, so the same change is not offered for
    // saving twice.
    detailtexts_.clear();
    for (QLineEdit* e : {edttinnumber, edtpaddr1, edtpaddr2, edtpaddr3, edtcontact, edtcell, Edtemail})
        detailtexts_ << e->text();
    changed_ = false;
    btnupdate->hide();
    return true;
}

void Tqvfdsdisc::btnupdateClick() { saveitf16details(); }

// Decides whether the run may start: unsaved changes first, then the required boxes, then the
// Final FDS marks and a last question. Answering No to saving does not stop the run, which then
// uses the typed texts, as createitf16 reads the boxes. A save that fails does stop it.
bool Tqvfdsdisc::checkitf16details()
{
    // F5 leaves the focus where it is, so editingFinished may not have come for the box being
    // typed in. The comparison is made here for that reason.
    detailChange();
    if (changed_ && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? ")) && !saveitf16details())
        return false;
    const std::pair<QLineEdit*, QString> required[] = {
        {edttinnumber, pptreturn() ? QStringLiteral("Please check the Zimra Tin Number for this Pay Point")
                                   : QStringLiteral("Please check the Zimra Tin Number for the Company")},
        {edtpaddr1, QStringLiteral("Please enter your Companys Physical Address")},
        {Edtemail, QStringLiteral("Please complete your Email Address")},
        {edtcontact, QStringLiteral("Please complete your Contact name")},
        {edtcell, QStringLiteral("Please complete your Contact Cell Number")},
    };
    // Stops at the first empty box in list order and puts the focus there, so the user is led
    // through them one at a time.
    for (const auto& [box, message] : required) {
        if (box->text().trimmed().isEmpty()) {
            dialogs().message(message);
            box->setFocus();
            return false;
        }
    }
    Context& c = ctx();
    QString f68, f69, f70;
    try {
        QSqlQuery q = db().exec(QStringLiteral("select q1flag68, q1flag69, q1flag70 from qvquest where q1comp = ? and q1seq = '0'"),
                                {c.c2comp});
        if (q.next()) {
            f68 = trimmedText(q.value(0));
            f69 = trimmedText(q.value(1));
            f70 = trimmedText(q.value(2));
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    const int sem = semesternumber();
    const bool n68 = f68 == QLatin1String("N"), n69 = f69 == QLatin1String("N"), n70 = f70 == QLatin1String("N");
    // Semester 1 warns only for a company with c3finalfds "Y", when q1flag68 or q1flag70 is "N".
    // Semester 2 looks at q1flag69 alone. For "All" the number is 0 and neither part can hold, so
    // no warning comes.
    const bool notRun = (c.c3finalfds == QLatin1String("Y") && sem == 1 && (n68 || n70)) || (sem == 2 && n69);
    if (notRun) {
        // The first mark that fits names the run: in semester 1, q1flag68 "N" gives the
        // first-semester text even if q1flag70 is "N" too. "Both Currencies" is left for q1flag70
        // alone.
        const QString caption = (n68 && sem == 1)   ? QStringLiteral(" ZWG 1st Semester ")
                                : (n69 && sem == 2) ? QStringLiteral(" ZWG 2nd Semester ")
                                                    : QStringLiteral(" Both Currencies ");
        if (!dialogs().confirm(QStringLiteral("You do not appear to have run the ") + QStringLiteral("Final FDS Pay Update for ")
                               + caption + QStringLiteral(" - Do you want to continue?"))) {
            // No closes the whole screen here, unlike the other refusals, which leave it open. Yes
            // counts as the final consent, so the closing question below is not put as well.
            reject();
            return false;
        }
        return true;
    }
    return dialogs().confirm(QStringLiteral("Are you sure you want to Create the ITF16 File for ") + QString::number(c.viewyear)
                             + QLatin1Char('?'));
}

// Starts the return after asking for the ready mark afresh, as the one read when the screen opened
// may be out of date. The mark "N" refuses; the checks of checkitf16details follow, and
// createitf16 expects them to have passed.
void Tqvfdsdisc::btncreateClick()
{
    if (running_)
        return;
    Context& c = ctx();
    // The return is built from the YTD totals: refused until they are ready.
    try {
        a33rdquest();
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return;
    }
    if (c.q1flag52.trimmed() == QLatin1String("N")) {
        dialogs().message(QStringLiteral("Please run the Complete YTD Totals Report"));
        return;
    }
    if (!checkitf16details())
        return;
    createitf16();
}

// Gathers the context and the boxes into one options record, runs the return and shows its
// outcome. The call returns when the run is over, with a failure told in the result.
void Tqvfdsdisc::createitf16()
{
    Context& c = ctx();
    zimra::Itf16Options o;
    o.comp = c.c2comp;
    o.companyCode = c.c2comp;
    o.companyName = c.c2name;
    o.year = c.viewyear;
    o.semester = semesternumber();
    o.twoSemesters = c.twosem;
    o.periodMode = c.periodmode;
    o.bothCurrencyYear = c.mixedcurrency;
    o.zwgColumn = zwgcolumn();
    // One of three scopes is set: pptReturn for a single pay point, fromPpt and toPpt for a part
    // range, or neither for the whole company. With own pay points 1 to 9, the boxes 1 to 9 leave
    // all three empty, while 3 to 9 fill the range.
    if (pptreturn()) {
        o.pptReturn = boxKey(edtfromppt->text(), KeyKind::PayPoint);
        o.fileNamePart = pptdesc_;
        o.payeNumber = pptpayeno_;
    } else if (boxKey(edtfromppt->text(), KeyKind::PayPoint) != firstppt_
               || boxKey(edttoppt->text(), KeyKind::PayPoint) != lastppt_) {
        o.fromPpt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
        o.toPpt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    }
    // The whole company: every employee, also one whose pay point is missing from the pay point
    // table (the run stops on him by name rather than leave him out).
    o.tinAtChoice = tinatchoice_;
    o.tinOnScreen = edttinnumber->text().trimmed().left(10);
    o.postal1 = c.c2addr1;
    o.postal2 = c.c2addr2;
    o.postal3 = c.c2addr3;
    // A pay point's address replaces the company's postal address as a whole, and only if its
    // first line is filled, so lines of two addresses are not mixed.
    if (pptreturn() && !edtpaddr1->text().trimmed().isEmpty()) {
        o.postal1 = edtpaddr1->text().trimmed();
        o.postal2 = edtpaddr2->text().trimmed();
        o.postal3 = edtpaddr3->text().trimmed();
    }
    o.runDate = QDate::currentDate();
    o.currentPeriod = c.c2period;
    // The month comes from the pay date, written day first with dashes or slashes; the replacing
    // is done on a copy, so the context keeps its text. A date that cannot be read gives month 0.
    o.semesterCode = zimra::previousSemesterCount(
        c.c2taxyear, QDate::fromString(QString(c.c2paydate).trimmed().replace(QLatin1Char('-'), QLatin1Char('/')),
                                       QStringLiteral("dd/MM/yyyy"))
                         .month());
    // The periods are passed on even when their boxes are hidden; partYear tells whether a part
    // year was chosen.
    o.partYear = cmbpart->currentText() == kYes;
    o.fromPeriod = edtfromperiod->text().toInt();
    o.toPeriod = edttoperiod->text().toInt();
    o.folder = edtfolder->text();
    QDir().mkpath(o.folder);
    o.spreadsheetExt = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    o.version = c.versioncaption;
    o.runTime = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    o.contact = edtcontact->text().trimmed();
    o.cell = edtcell->text().trimmed();
    o.email = Edtemail->text().trimmed();
    o.physical1 = edtpaddr1->text().trimmed();
    o.physical2 = edtpaddr2->text().trimmed();
    o.physical3 = edtpaddr3->text().trimmed();

    // Set before the run, as the dialog may get events while progress is shown. The mark blocks
    // the range dialogs, a pay-point reload, a second run and leaving by the exit button.
    running_ = true;
    btncreate->hide();
    btnexit->hide();
    btnupdate->hide();
    edtstarttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    const zimra::Itf16Result r = zimra::runItf16(db(), o, &progress());
    edtcurrenttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // The mark and the buttons are put back before the result is looked at, so a failed run leaves
    // a screen that can be used again. The list of files is emptied as well, so it does not keep
    // those of an earlier run.
    running_ = false;
    btncreate->show();
    btnexit->show();
    lastfiles_.clear();
    if (!r.ok) {
        dialogs().error(r.failure);
        return;
    }
    c.p7flag87 = QStringLiteral("N");
    for (const auto& p : r.passes)
        if (p.records > 0 || p.employeesRead > 0)
            lastfiles_ << p.path;
    // The figures are shown before the test for records, so an empty return still shows its zeros
    // along with the message.
    showresults(r);
    changed_ = false;
    if (!r.anyRecords()) {
        dialogs().message(QStringLiteral("Please note that there were no records to export"));
        return;
    }
    QStringList written;
    for (const QString& f : std::as_const(lastfiles_))
        if (QFileInfo::exists(f) && !written.contains(f)) written << f;   // two passes may share a file
    reportFilesWritten(written);
}

// Puts each pass into one of the two sets of boxes. Pass 2 goes to the ZWG set unless the period
// mode is "A"; anything else goes to the other set, whose caption then reads "US$ Payments" in
// mode "A" and "Both US$ and ZWG" otherwise. Employees read are added up over the passes.
void Tqvfdsdisc::showresults(const zimra::Itf16Result& r)
{
    const QString mode = ctx().periodmode;
    int read = 0;
    for (const auto& p : r.passes) {
        read += p.employeesRead;
        const bool zwgSet = p.pass == 2 && mode != QLatin1String("A");
        QLineEdit *output = zwgSet ? edtoutput1 : edtoutput2, *paye = zwgSet ? edtpaye1 : edtpaye2,
                  *salary = zwgSet ? edtsalary1 : edtsalary2, *gross = zwgSet ? edtgross1 : edtgross2,
                  *staff = zwgSet ? edtstaff1 : edtstaff2;
        if (zwgSet)
            lblpay1->setText(QStringLiteral("Just ZWG Payments"));
        else
            lblpay2->setText(mode != QLatin1String("A") ? QStringLiteral("Payments made in Both US$ and ZWG")
                                                        : QStringLiteral("US$ Payments"));
        // From 2009 on, PAYE and salary come in hundredths: 12345 units show as 123.45, while for
        // an earlier year they show as 12,345.00. The overall gross is shown without this
        // division.
        const long double unitsPerWhole = ctx().viewyear >= 2009 ? 100.0L : 1.0L;
        output->setText(QString::number(p.records));
        paye->setText(fdsMoney(p.payeUnits / unitsPerWhole));
        salary->setText(fdsMoney(p.salaryUnits / unitsPerWhole));
        gross->setText(fdsMoney(p.overallGross));
        staff->setText(QString::number(p.payeStaff));
    }
    edtread->setText(QString::number(read));
}

void Tqvfdsdisc::btnitf16Click()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to visit the Zimra Website?")))
        screens().openWeb(QStringLiteral("zimraitf16"));
}

// Esc comes here too, so the running_ test keeps the dialog open during a run. The boxes are
// compared once more because Esc does not take the focus from the box being typed in.
void Tqvfdsdisc::btnexitClick()
{
    if (running_)
        return;
    detailChange();
    if (changed_ && dialogs().confirm(QStringLiteral("Do you want to save the changes you made? ")))
        saveitf16details();
    reject();
}

// Registers a maker under the screen's name, not a dialog: each call builds a new one owned by the
// parent given, so every opening loads its data afresh.
void installFdsDiscScreen()
{
    screens().registerScreen(QStringLiteral("Tqvfdsdisc"), [](QWidget* parent) -> QDialog* { return new Tqvfdsdisc(parent); });
}

} // namespace qv
