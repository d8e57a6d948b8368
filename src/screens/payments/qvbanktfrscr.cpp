/*
 * Runs the bank transfer dialog: it gathers the choices in its boxes into a DiscRun, derives the
 * output file names from them and hands the run to writeTransferDisc or runBankListing. Output
 * buttons and keys, F9 apart, go through runMode, which turns exceptions into an error message;
 * runOutput then parts the listings from the transfer files. The last mode is kept in mode_,
 * because it enters the file name and decides what F9 writes. In a run buildNames must come before
 * options, since the path is read back from the name boxes it fills.
 */
#include "screens/payments/qvbanktfrscr.h"

#include "common/context.h"
#include "common/outputnotices.h"
#include "common/boxkey.h"
#include "common/paymethods.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "payments/banklistings.h"
#include "payments/cobank.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenframe.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

namespace {

// "All" stands for set 0 in buildNames; the other captions are turned into their set by
// discPayingSet, so a changed caption must still be one that function knows.
const QStringList kTransferItems{QStringLiteral("All"), QStringLiteral("First Bank"), QStringLiteral("Second Bank"),
                                 QStringLiteral("Third Bank"), QStringLiteral("Fourth Bank"), QStringLiteral("Fifth Bank")};
const QStringList kEarlyItems{QStringLiteral("Print All"), QStringLiteral("Already Paid Early"), QStringLiteral("Print Early Paid Only"),
                              QStringLiteral("Staff Not Paid Yet")};
// Runs parallel to kEarlyItems: the place of the chosen caption picks the letter, so "Already Paid
// Early" at 1 gives Y and "Staff Not Paid Yet" at 3 gives N. Change both lists together.
const char* const kEarlyLetters[] = {"A", "Y", "E", "N"};

// The comparison is exact, case and blanks included: a flag of "y" or "Y " is not "Y".
bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

} // namespace

QString bankTransferBaseName(const BankTransferNameParts& p)
{
    // With comp AB, set 0, ZWG and a pay date of 25 March 2024 the name becomes "ABbank0 ZWG
    // 250324". With pay point 12 described as Mine it becomes "AB 12 Mine bank1 ZWG 250324"; the 1
    // there is fixed text and the set is not used.
    QString base = p.oneppt ? p.comp + QLatin1Char(' ') + p.ppt.trimmed() + QLatin1Char(' ') + p.pptshort.trimmed() + QStringLiteral(" bank1")
                            : p.comp + QStringLiteral("bank") + QString::number(p.set);
    if (p.pptorder) base += QStringLiteral(" Ppt");
    // The blank after CSV4 meets the one before the currency, so a mode 10 name holds two blanks
    // in a row at that place.
    if (p.mode == 10) base += QStringLiteral(" CSV4 ");
    base += p.usd ? QStringLiteral(" USD") : QStringLiteral(" ZWG");
    // An invalid pay date is left out rather than written as an empty part. The p of an earlier
    // period follows directly, as in "ABbank0 ZWG 250324p".
    if (p.paydate.isValid()) base += QLatin1Char(' ') + p.paydate.toString(QStringLiteral("ddMMyy"));
    if (p.earlier) base += QLatin1Char('p');
    return base;
}

Tqvbanktfr::Tqvbanktfr(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvbanktfr"));
    setWindowTitle(QStringLiteral("Bank Transfers"));
    // A list of options, wired: a typed text outside the list falls back to `fallback`.
    auto optionList = [this](const char* name, const QStringList& items, const QString& fallback) {
        QComboBox* c = makeCombo(this, name, items, listOnly());
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = n19backcolour;
        // A typed text outside the list falls back to the default; a double click steps on.
        h.change = [items, fallback](TextField& box) {
            if (!items.contains(box.text())) box.setText(fallback);
        };
        h.dblclick = [items](TextField& box) {
            // The remainder makes the last item step to the first: with three items, 2 goes to (2
            // + 1) % 3 = 0. A text not in the list has index -1 and so also goes to the first
            // item.
            const int i = items.indexOf(box.text());
            box.setText(items[(i + 1) % items.size()]);
        };
        // The name boxes are rebuilt through this hook for each list made here, also for those,
        // such as cmbearly, that do not enter the names.
        h.after = [this] { buildNames(); };
        wireCombo(c, h);
        return c;
    };
    const QStringList yesno{QStringLiteral("Yes"), QStringLiteral("No")};
    const CompanyHeading heading = makeCompanyHeading(this);
    edtcompany = heading.company;
    edtcompanyname = heading.name;
    edtpaydate = makeEdit(this, "edtpaydate", shownOnly());
    edtfromppt = makeEdit(this, "edtfromppt", false);
    edttoppt = makeEdit(this, "edttoppt", false);
    edtfromcost = makeEdit(this, "edtfromcost", false);
    edttocost = makeEdit(this, "edttocost", false);
    // The two name boxes are for show only, yet they are also the source of spreadsheetPath and
    // discPath: what buildNames puts here is the name the run is given.
    edtfilename = makeEdit(this, "edtfilename", shownOnly());
    edtdiscname = makeEdit(this, "edtdiscname", shownOnly());
    edtfolder = makeEdit(this, "edtfolder", shownOnly());
    edttotal = makeEdit(this, "edttotal", shownOnly());
    edtscryear = makeEdit(this, "edtscryear", {.wholeUpTo = 9999});
    edttoperiod = makeEdit(this, "edttoperiod", {.wholeUpTo = 9999});
    cmbtransfer = optionList("cmbtransfer", kTransferItems, QStringLiteral("All"));
    cmbcurrent = optionList("cmbcurrent", {QStringLiteral("No"), QStringLiteral("Yes")}, QStringLiteral("Yes"));
    cmbpmethod = makeCombo(this, "cmbpmethod", {});
    cmbearly = optionList("cmbearly", kEarlyItems, QStringLiteral("Staff Not Paid Yet"));
    cmboneppt = optionList("cmboneppt", yesno, QStringLiteral("No"));
    cmbonecost = optionList("cmbonecost", yesno, QStringLiteral("No"));
    cmbnostra = optionList("cmbnostra", {QStringLiteral("ZWG"), QStringLiteral("US$")}, QStringLiteral("ZWG"));
    cmbstanbic = optionList("cmbstanbic", {QStringLiteral("No"), QStringLiteral("Yes")}, QStringLiteral("No"));
    cmbpptorder = optionList("cmbpptorder", {QStringLiteral("No"), QStringLiteral("Yes")}, QStringLiteral("No"));
    dtpshortdate = makeDate(this, "dtpshortdate", QStringLiteral("dd/MM/yyyy"), DateForm{.calendar = false});
    lblminnet = makeLabel(this, "lblminnet", QString());
    btnver3 = makeButton(this, "btnver3", QStringLiteral("&Create Transfer Disc (F2)"));
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("Transfers in Excel "));
    btncsv4 = makeButton(this, "btncsv4", QStringLiteral("Ridezoza Zavivoz CSV4 Excel"));
    btnzbbank = makeButton(this, "btnzbbank", QStringLiteral("ZB Bank "));
    btnoptions = makeButton(this, "btnoptions", QStringLiteral("Show All Options (F1)"));
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"));
    btnbank = makeButton(this, "btnbank", QStringLiteral("Pre&view by Bank (F3)"));
    btnletter = makeButton(this, "btnletter", QStringLiteral("Pre&view Bank Letter (F4)"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view by Pay Point (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F by Pay Point "));
    btnsimple = makeButton(this, "btnsimple", QStringLiteral("Simple Excel File"));
    btnname = makeButton(this, "btnname", QStringLiteral("PDF by &Name"));
    btnallreports = makeButton(this, "btnallreports", QStringLiteral("Show all Reports (F7)"));

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    top->addWidget(edtpaydate);
    outer->addLayout(top);
    outer->addWidget(lblminnet);
    // The options sit in a widget of their own, so that toggleOptions can hide or show the boxes
    // together with their captions in one call.
    options_ = makeNamed<QWidget>(this, "pnloptions");
    CaptionedGrid form(options_);
    options_->setLayout(form.layout());
    form.add(QStringLiteral("Bank Transfer Flag"), cmbtransfer);
    form.add(QStringLiteral("Current Period"), cmbcurrent);
    form.add(QStringLiteral("Tax Year and Period"), edtscryear, edttoperiod);
    form.add(QStringLiteral("Pay Method"), cmbpmethod);
    form.add(QStringLiteral("All/Early Paid Staff"), cmbearly);
    form.add(QStringLiteral("Pay Point Range"), cmboneppt);
    form.add(QStringLiteral("From Pay Point"), edtfromppt, edttoppt);
    form.add(QStringLiteral("Cost Centre Range"), cmbonecost);
    form.add(QStringLiteral("From Cost Centre"), edtfromcost, edttocost);
    form.add(QStringLiteral("US$ / ZWG"), cmbnostra);
    form.add(QStringLiteral("Stanbic"), cmbstanbic);
    form.add(QStringLiteral("Pay Point Order"), cmbpptorder);
    form.add(QStringLiteral("Transfer Date"), dtpshortdate);
    outer->addWidget(options_);
    auto* names = new QGridLayout;
    names->addWidget(new QLabel(QStringLiteral("Excel File Name"), this), 0, 0);
    names->addWidget(edtfilename, 0, 1);
    names->addWidget(new QLabel(QStringLiteral("Disc File Name"), this), 1, 0);
    names->addWidget(edtdiscname, 1, 1);
    names->addWidget(new QLabel(QStringLiteral("Folder"), this), 2, 0);
    names->addWidget(edtfolder, 2, 1);
    names->addWidget(new QLabel(QStringLiteral("Total"), this), 3, 0);
    names->addWidget(edttotal, 3, 1);
    outer->addLayout(names);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnver3, btnexcel, btncsv4, btnzbbank, btnpreview, btnpdf, btnbank, btnletter, btnsimple, btnname, btnoptions,
                           btnallreports})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(imgexit);
    outer->addLayout(buttons);

    // These boxes react when editing ends, not at each keystroke, because buildNames may look up
    // the pay point in the database. Of the four only edtfromppt enters the names.
    for (QLineEdit* e : {edtfromppt, edttoppt, edtfromcost, edttocost})
        connect(e, &QLineEdit::editingFinished, this, [this] { buildNames(); });
    connect(cmbpmethod, &QComboBox::currentTextChanged, this, [this] { buildNames(); });
    connect(btnver3, &QPushButton::clicked, this, [this] { runMode(5); });
    connect(btnexcel, &QPushButton::clicked, this, [this] { runMode(9); });
    connect(btncsv4, &QPushButton::clicked, this, [this] { runMode(10); });
    connect(btnzbbank, &QPushButton::clicked, this, [this] { runMode(11); });
    connect(btnbank, &QPushButton::clicked, this, [this] { runMode(1); });
    connect(btnletter, &QPushButton::clicked, this, [this] { runMode(2); });
    // Both pay-point buttons run mode 4; the second argument alone makes this one a preview and
    // the next one a PDF.
    connect(btnpreview, &QPushButton::clicked, this, [this] { runMode(4, true); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { runMode(4); });
    connect(btnsimple, &QPushButton::clicked, this, [this] { runMode(7); });
    connect(btnname, &QPushButton::clicked, this, [this] { runMode(3); });
    connect(btnallreports, &QPushButton::clicked, this, [this] { toggleReports(); });
    connect(btnoptions, &QPushButton::clicked, this, [this] { toggleOptions(); });
    connect(imgexit, &QPushButton::clicked, this, [this] { reject(); });
}

void Tqvbanktfr::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        // Set before activate runs, so that a later show of the same dialog neither resets the
        // user's choices nor adds the pay methods a second time. It stays set when activate fails;
        // the dialog is then closed with an error message.
        activated_ = true;
        try {
            activate();
        } catch (const std::exception& e) {
            dialogs().error(QString::fromUtf8(e.what()));
            reject();
        }
    }
}

void Tqvbanktfr::activate()
{
    Context& c = ctx();
    // When startup reports false the dialog closes at once, before a box is filled from the
    // context.
    if (!a003startup()) {
        reject();
        return;
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    n89savepmethods();
    QStringList methods{QStringLiteral("All")};
    QString defaultMethod = QStringLiteral("Bank Transfer");
    QString deflt = c.p7flag83;
    // The codes C and Q select the same default as B. The letter A is handled after the loop,
    // where it selects "All" whatever the loop found.
    if (is(deflt, "C") || is(deflt, "Q")) deflt = QStringLiteral("B");
    // Entry 0 is passed over, and the second limit keeps the index inside the list: a count of 5
    // with a list of 4 entries reads only 1, 2 and 3.
    for (int i = 1; i <= c.pmethodcount && i < int(c.pmethodlist.size()); ++i) {
        const auto& m = c.pmethodlist[size_t(i)];
        const QString caption = m.name == QLatin1String("Transfer") ? QStringLiteral("Bank Transfer") : m.name;
        methods << caption;
        if (m.code == deflt) defaultMethod = caption;
    }
    if (is(deflt, "A")) defaultMethod = QStringLiteral("All");
    // The starting value of defaultMethod must be in the box even if the list of methods lacks it,
    // or setCurrentText would have no item to select.
    if (!methods.contains(QStringLiteral("Bank Transfer"))) methods << QStringLiteral("Bank Transfer");
    // Filling the box changes its current text, which would call buildNames while the other boxes
    // are still unset. The names are built once instead, at the end of activate.
    cmbpmethod->blockSignals(true);
    cmbpmethod->addItems(methods);
    cmbpmethod->setCurrentText(defaultMethod);
    cmbpmethod->blockSignals(false);
    cmbtransfer->setCurrentText(QStringLiteral("All"));
    cmbtransfer->setVisible(!is(c.p7flag60, "Y"));
    cmbcurrent->setCurrentText(QStringLiteral("Yes"));
    cmbearly->setCurrentText(QStringLiteral("Staff Not Paid Yet"));
    // With p7flag60 at Y the screen starts on a single pay point and the transfer flag is hidden
    // at "All"; options then also takes the end of the range from its start.
    cmboneppt->setCurrentText(is(c.p7flag60, "Y") ? QStringLiteral("Yes") : QStringLiteral("No"));
    cmbonecost->setCurrentText(QStringLiteral("No"));
    cmbnostra->setCurrentText(is(c.p7flag122, "A") ? QStringLiteral("US$") : QStringLiteral("ZWG"));
    // The currency can be chosen only when p7flag122 is E or C. Otherwise the hidden box still
    // counts: buildNames and options read US$ from it for A, and ZWG for other values.
    cmbnostra->setVisible(is(c.p7flag122, "E") || is(c.p7flag122, "C"));
    cmbstanbic->setCurrentText(QStringLiteral("No"));
    cmbpptorder->setCurrentText(QStringLiteral("No"));
    edtscryear->setText(QString::number(c.c2taxyear));
    edttoperiod->setText(QString::number(c.c2period));
    edtfromppt->setText(c.fromppt.isEmpty() ? QStringLiteral("  1") : c.fromppt);
    edttoppt->setText(c.toppt.isEmpty() ? QStringLiteral("999") : c.toppt);
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The transfer date needs a value, so an unreadable pay date is replaced by today's date. The
    // file names do not follow this: they leave the date out.
    dtpshortdate->setDate(pay.isValid() ? pay : QDate::currentDate());
    // The same country test guards F2 in keyPressEvent, because hiding the button does not stop
    // the key. Keep the two alike.
    btnver3->setVisible(is(c.c2country, "Zim"));
    lblminnet->setVisible(c.p7minbank > 0);
    lblminnet->setText(QStringLiteral("Transfers only done for those with a Minimum Net of $") + QString::number(c.p7minbank, 'f', 2));
    options_->hide();
    for (QPushButton* b : {btnbank, btnletter, btnsimple, btnname}) b->hide();
    edtfolder->setText(c.csvfolder);
    f17readcobank();
    buildNames();
}

void Tqvbanktfr::toggleOptions()
{
    options_->setVisible(!options_->isVisible());
    btnoptions->setText(options_->isVisible() ? QStringLiteral("Hide all Options (F1)") : QStringLiteral("Show All Options (F1)"));
}

void Tqvbanktfr::toggleReports()
{
    // One button stands for all four, which holds as long as activate and this method move them
    // together. isHidden tells whether the button itself was hidden, without regard to whether the
    // dialog is on screen.
    const bool show = btnbank->isHidden();
    for (QPushButton* b : {btnbank, btnletter, btnsimple, btnname}) b->setVisible(show);
    btnallreports->setText(show ? QStringLiteral("Hide all Reports (F7)") : QStringLiteral("Show all Reports (F7)"));
}

void Tqvbanktfr::keyPressEvent(QKeyEvent* e)
{
    // Keys handled here return without reaching QDialog; the rest, such as Enter, keep the usual
    // dialog behaviour. F2 is swallowed without an output when the country is not Zim.
    switch (e->key()) {
    case Qt::Key_F3:
        runMode(1);
        return;
    case Qt::Key_F4:
        runMode(2);
        return;
    case Qt::Key_F5:
        runMode(4, true);
        return;
    case Qt::Key_F10:
        runMode(4);
        return;
    case Qt::Key_F7:
        toggleReports();
        return;
    case Qt::Key_F9:
        runSpreadsheet();
        return;
    case Qt::Key_F1:
        toggleOptions();
        return;
    case Qt::Key_F2:
        if (is(ctx().c2country, "Zim")) runMode(5);
        return;
    case Qt::Key_Escape:
        reject();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void Tqvbanktfr::buildNames()
{
    Context& c = ctx();
    BankTransferNameParts p;
    p.comp = c.c2comp;
    // "All" is tested first, so discPayingSet is asked only about the captions of a single bank.
    p.set = is(cmbtransfer->currentText(), "All") ? 0 : discPayingSet(cmbtransfer->currentText());
    p.oneppt = cmboneppt->currentText() == QLatin1String("Yes");
    p.ppt = edtfromppt->text();
    if (p.oneppt) {
        try {
            QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select p1desc from qvppt where p1comp = ? and p1ppt = ?"),
                                             {c.c2comp, boxKey(edtfromppt->text(), KeyKind::PayPoint)});
            // A pay point that is not found leaves the description empty, and the name is still
            // built: "AB 12  bank1 ZWG 250324", with two blanks. A database error is shown and has
            // the same effect on the name.
            if (q.next()) p.pptshort = q.value(0).toString().trimmed();
        } catch (const std::exception& e) {
            dialogs().error(QString::fromUtf8(e.what()));
        }
    }
    p.pptorder = cmbpptorder->currentText() == QLatin1String("Yes");
    p.mode = mode_;
    p.usd = cmbnostra->currentText() == QLatin1String("US$");
    p.paydate = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    p.earlier = cmbcurrent->currentText() == QLatin1String("No");
    base_ = bankTransferBaseName(p);
    const bool stanbic = cmbstanbic->currentText() == QLatin1String("Yes");
    const QString ext = c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext;
    // The word Stanbic follows the base name without a blank, as in "ABbank0 ZWG
    // 250324Stanbic.csv". Only the spreadsheet takes its extension from the context; the disc file
    // keeps tfr.
    edtfilename->setText(base_ + (stanbic ? QStringLiteral("Stanbic.") : QStringLiteral(".")) + ext);
    edtdiscname->setText(base_ + (stanbic ? QStringLiteral("Stanbic.") : QStringLiteral(".")) + QStringLiteral("tfr"));
    // Besides the names this sets callmode in the shared context, P for an earlier period and C
    // for the current one. A run therefore depends on this method having been called after the
    // last change of cmbcurrent.
    c.callmode = p.earlier ? QStringLiteral("P") : QStringLiteral("C");
}

// Reads the name box, so the result belongs to the mode of the last buildNames call. Asked for
// mode 10 before the names are rebuilt, it would still give the name without CSV4.
QString Tqvbanktfr::spreadsheetPath() const { return joinPath(folderUnderRoot(ctx().csvfolder), edtfilename->text()); }

QString Tqvbanktfr::discPath() const { return joinPath(folderUnderRoot(ctx().csvfolder), edtdiscname->text()); }

DiscRun Tqvbanktfr::options(int mode) const
{
    const Context& c = ctx();
    DiscRun r;
    r.mode = mode;
    r.pmethod = paymentMethodLetter(cmbpmethod->currentText());
    const bool oneppt = cmboneppt->currentText() == QLatin1String("Yes");
    // No pay-point range: every pay point, whatever its code.
    r.fromppt = oneppt ? boxKey(edtfromppt->text(), KeyKind::PayPoint) : QString();
    // With p7flag60 at Y the range is one pay point, whatever stands in edttoppt: from 12 to 12,
    // not 12 to 999.
    r.toppt = oneppt ? (is(c.p7flag60, "Y") ? r.fromppt : boxKey(edttoppt->text(), KeyKind::PayPoint))
                     : QString();
    // The two cost centre keys are filled in either case; costrange carries whether the range was
    // chosen.
    r.costrange = cmbonecost->currentText() == QLatin1String("Yes");
    r.fromcost = boxKey(edtfromcost->text(), KeyKind::CostCentre);
    r.tocost = boxKey(edttocost->text(), KeyKind::CostCentre);
    const int early = kEarlyItems.indexOf(cmbearly->currentText());
    // A caption that is not in the list gives -1 and falls back to 3, the letter N, in line with
    // the default of the box.
    r.early = QString::fromLatin1(kEarlyLetters[early < 0 ? 3 : early]);
    r.transferbox = cmbtransfer->currentText();
    r.currencybox = cmbnostra->currentText();
    r.stanbic = cmbstanbic->currentText() == QLatin1String("Yes");
    r.pptorder = cmbpptorder->currentText() == QLatin1String("Yes");
    r.transferdate = dtpshortdate->date();
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The month is named in English whatever the language of the computer, giving for example
    // "March Salary" or "March Wage". Without a valid pay date only " Salary" or " Wage" is left,
    // with its leading blank.
    r.reference = (pay.isValid() ? QLocale(QLocale::English).monthName(pay.month()) : QString()) +
                  (is(c.c2sw, "S") ? QStringLiteral(" Salary") : QStringLiteral(" Wage"));
    // Only mode 5 gets the tfr path. runListing makes use of this when it asks for mode 5 on
    // behalf of mode 0.
    r.path = mode == 5 ? discPath() : spreadsheetPath();
    // Year and period are filled only for an earlier period; for the current one the fields keep
    // the values DiscRun starts with. Text that is not a number becomes 0.
    if (cmbcurrent->currentText() == QLatin1String("No")) {
        r.year = edtscryear->text().toInt();
        r.period = edttoperiod->text().toInt();
    }
    return r;
}

bool Tqvbanktfr::runMode(int mode, bool preview)
{
    // The callers are button and key handlers, and an exception must not pass from them into Qt's
    // event loop. A failure is shown and returned as false, the same value as a refused question.
    try {
        return runOutput(mode, preview);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}

bool Tqvbanktfr::runSpreadsheet()
{
    try {
        // The line files of modes 9 (without payee postings), 10 and 11 are their buttons' own.
        if (mode_ == 10 || mode_ == 11 || (mode_ == 9 && !is(ctx().p7flag99, "Y"))) return false;
        // Modes 7 and 9 are repeated as they are and the others become 0: F9 straight after
        // opening finds mode_ at 5 and runs mode 0. After a mode 10 or 11 run F9 does nothing
        // until another output changes mode_.
        const int mode = mode_ == 7 || mode_ == 9 ? mode_ : 0;
        return runListing(mode, false, true);
    } catch (const std::exception& e) {
        dialogs().error(QString::fromUtf8(e.what()));
        return false;
    }
}

bool Tqvbanktfr::runListing(int mode, bool preview, bool asked)
{
    Context& c = ctx();
    // Modes 0 and 9 come from F9 and leave mode_ alone. If 0 were stored, a later buildNames would
    // name the files for a mode that no button has.
    if (mode != 0 && mode != 9) mode_ = mode;
    buildNames();
    if (cmbcurrent->currentText() == QLatin1String("No")) {
        dialogs().message(QStringLiteral("An earlier period is written to the transfer disc only"));
        return false;
    }
    // F9 passes asked as true and skips the questions; the buttons and the other keys pass false.
    if (!asked) {
        if (mode == 7) {
            if (!dialogs().okCancel(QStringLiteral("Are you sure you want to create the Simple Excel File ") + QStringLiteral("?"))) return false;
        } else if (preview) {
            if (!dialogs().confirm(QStringLiteral("Are you sure you want to Preview this report?"))) return false;
        } else if (!dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?"))) {
            return false;
        }
    }
    BankListingOptions o;
    // Mode 0 borrows the options of mode 5, disc path included, and the next line puts the true
    // mode back. The spreadsheet path travels separately, in headerpath and outfilepath.
    o.run = options(mode == 0 ? 5 : mode);
    o.run.mode = mode;
    o.pmethodcaption = cmbpmethod->currentText();
    o.newpage = is(c.p7flag61, "Y");
    const QDate pay = QDate::fromString(c.c2paydate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QString ext = c.outfileext.isEmpty() ? QStringLiteral("csv") : c.outfileext;
    o.simplepath = joinPath(folderUnderRoot(c.csvfolder), c.compfolder + QStringLiteral(" simple") +
                                                              (pay.isValid() ? QLatin1Char(' ') + pay.toString(QStringLiteral("ddMMyy")) : QString()) +
                                                              QLatin1Char('.') + ext);
    o.headerpath = spreadsheetPath();
    // The PDF is named after the base name; the spreadsheets go to the spreadsheet path.
    vars().outfilename = mode == 4 && !preview ? base_ + QStringLiteral(".csv") : edtfilename->text();
    vars().outfilepath = spreadsheetPath();
    const QString printmode = c.printmode;
    // E goes with the spreadsheet modes 0, 7 and 9, and is tested first, so preview has no effect
    // on them. For the listings and the letter P is a preview and F a PDF.
    c.printmode = mode == 0 || mode == 7 || mode == 9 ? QStringLiteral("E") : preview ? QStringLiteral("P") : QStringLiteral("F");
    const BankListingResult r = runBankListing(o);
    c.printmode = printmode;
    // The total is kept in whole cents and divided only for display: 123456 is shown as 1,234.56.
    edttotal->setText(QLocale(QLocale::English).toString(double(r.totalcents) / 100.0, 'f', 2));
    QString text = r.message;
    if (!r.leftout.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("Left out, paid nothing: ") +
                r.leftout.join(QStringLiteral("; "));
    if (!text.isEmpty()) dialogs().message(text);
    return r.written;
}

bool Tqvbanktfr::runOutput(int mode, bool preview)
{
    // The listings leave here, before mode_ is set, because runListing does its own naming, period
    // check and question.
    if (mode == 1 || mode == 2 || mode == 3 || mode == 4 || mode == 7) return runListing(mode, preview, false);
    // Order matters: the mode enters the base name, buildNames writes that name to the boxes, and
    // options below takes the path from them. Refusing the question leaves the new mode and names
    // in place.
    mode_ = mode;
    buildNames();
    // Only the disc accepts an earlier period, so the line files are turned away before the
    // question is put.
    if (cmbcurrent->currentText() == QLatin1String("No") && mode != 5) {
        dialogs().message(QStringLiteral("An earlier period is written to the transfer disc only"));
        return false;
    }
    const QString question = mode == 5    ? QStringLiteral("Are you sure you want to create the Bank Transfer Disc ?")
                             : mode == 10 ? QStringLiteral("Are you sure you want to create the  Ridezoza Zavivoz CSV4 Excel File ?")
                             : mode == 11 ? QStringLiteral("Are you sure you want to create the  Excel File for ZB Bank?")
                                          : QStringLiteral("Are you sure you want to create the Excel File ?");
    if (!dialogs().okCancel(question)) return false;
    const DiscResult r = writeTransferDisc(options(mode));
    edttotal->setText(QLocale(QLocale::English).toString(double(r.totalcents) / 100.0, 'f', 2));
    QString text = r.message;
    if (!r.leftout.isEmpty())
        text += QStringLiteral("\nLeft out, paid nothing: ") + r.leftout.join(QStringLiteral("; "));
    // The path is put in front of the run's own message, so the text built so far, with its list
    // of those left out, follows the closing words.
    if (r.written && mode != 5) text = QStringLiteral("The file ") + spreadsheetPath() + QStringLiteral(" has been created") + text;
    // A written disc names its file on the line after the closing words.
    if (r.written && mode == 5)
        reportDoneAndWritten(text, discPath());
    else
        dialogs().message(text);
    // The disc run ends the screen, done or not.
    if (mode == 5) accept();
    return r.written;
}

} // namespace qv
