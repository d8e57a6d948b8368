/*
 * Collects the year, pay points, employees, loan type and folder for a loan journal file and
 * passes them to writeLoanJournal. The first showing fills the boxes from the shared context;
 * later edits, clicks and combo choices change the boxes, and exportcsv checks them and reads them
 * back. The range and folder dialogs take no arguments, so values go out and come back through
 * ctx() and vars(). The employee range depends on the pay points and the file name on the folder,
 * so code that sets those boxes must call showEmployeeRange or buildFileName afterwards.
 */
#include "common/boxkey.h"
#include "common/paypointrange.h"
#include "common/text.h"
#include "screens/input/qvelntranscr.h"
#include "screens/common/namedwidgets.h"

#include "common/connect.h"
#include "common/context.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/loancapture.h"
#include "input/loanjournalfile.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"
#include "common/sharedvars.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {



// A stored key without the blanks the database pads it with (leading blanks are part of the key).
// A pay point or employee number as stored (keys keep their leading blanks or noughts): the typed
// text when the company has no key that reads the same once trimmed.
QString storedKey(const char* table, const char* compField, const char* keyField, const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty()) return QString();
    // Table and field names cannot be bound as parameters, so they are put into the text and must
    // come from constants in the code; the company and the typed key are bound.
    const QString sql = QStringLiteral("select first 1 %1 from %2 where %3 = ? and trim(%1) = ?")
                            .arg(QLatin1String(keyField), QLatin1String(table), QLatin1String(compField));
    QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp, t});
    // Only trailing blanks go, so typing "1" for a stored "    1" gives back the key with its
    // leading blanks, as later comparisons with the table need it.
    if (q.next()) return withoutTrailingBlanks(q.value(0).toString());
    // The second pass compares by value and runs only for typed text that is a whole number;
    // something like "A1" skips it and comes back trimmed as typed.
    bool number = false;
    const int n = t.toInt(&number);
    if (number) {
        // "1" finds "00001" as well as "    1".
        QSqlQuery all = dm().ibquorin.exec(QStringLiteral("select %1 from %2 where %3 = ?")
                                               .arg(QLatin1String(keyField), QLatin1String(table), QLatin1String(compField)),
                                           {ctx().c2comp});
        while (all.next()) {
            bool ok = false;
            // toInt gives 0 for text that is no number, so without ok a typed "0" would match a
            // key such as "ABC". The conversion has to stand left of ok, because it is what sets
            // it.
            if (all.value(0).toString().trimmed().toInt(&ok) == n && ok) return withoutTrailingBlanks(all.value(0).toString());
        }
    }
    return t;
}

} // namespace

Tqvelntran::Tqvelntran(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvelntran"));
    setWindowTitle(QStringLiteral("Journal Transaction CSV File"));
    auto* top = new QVBoxLayout(this);
    auto* status = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtytd = makeEdit(this, "edtytd", true);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edttaxyear, edtupdates, edtperiod, edtpaydate, edtytd}) status->addWidget(e);
    top->addLayout(status);

    auto* form = new QGridLayout;
    int row = 0;
    auto add = [&](const QString& label, QWidget* a, QWidget* b = nullptr) {
        form->addWidget(new QLabel(label, this), row, 0);
        form->addWidget(a, row, 1);
        if (b) form->addWidget(b, row, 2);
        ++row;
    };
    edtscryear = makeEdit(this, "edtscryear", false);
    add(QStringLiteral("Year to View"), edtscryear);
    cmbperiod = makeCombo(this, "cmbperiod", {});
    add(QStringLiteral("Period"), cmbperiod);
    edtfromppt = makeEdit(this, "edtfromppt", false);
    edttoppt = makeEdit(this, "edttoppt", false);
    add(QStringLiteral("Pay Points"), edtfromppt, edttoppt);
    edtfrommanno = makeEdit(this, "edtfrommanno", false);
    edttomanno = makeEdit(this, "edttomanno", false);
    add(QStringLiteral("Employees"), edtfrommanno, edttomanno);
    cmbspecific = makeCombo(this, "cmbspecific", {QStringLiteral("No"), QStringLiteral("Yes")}, ComboForm{.editable = true});
    add(QStringLiteral("Specific Loan Type"), cmbspecific);
    edtdedn = makeEdit(this, "edtdedn", true);
    edtdesc = makeEdit(this, "edtdesc", true);
    add(QStringLiteral("Loan Code"), edtdedn, edtdesc);
    cmbnewpage = makeCombo(this, "cmbnewpage", {QStringLiteral("No"), QStringLiteral("Yes")}, ComboForm{.editable = true});
    add(QStringLiteral("Change Page for New Pay Point"), cmbnewpage);
    cmbzero = makeCombo(this, "cmbzero", {QStringLiteral("No"), QStringLiteral("Yes")}, ComboForm{.editable = true});
    add(QStringLiteral("Output Zero Balances"), cmbzero);
    cmbemployee = makeCombo(this, "cmbemployee", {QStringLiteral("No"), QStringLiteral("Yes")}, ComboForm{.editable = true});
    add(QStringLiteral("Output Employee Totals"), cmbemployee);
    edtfilename = makeEdit(this, "edtfilename", false);
    add(QStringLiteral("Excel File Name"), edtfilename);
    edtfolder = makeEdit(this, "edtfolder", false);
    add(QStringLiteral("Excel Folder"), edtfolder);
    top->addLayout(form);

    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    top->addWidget(dbgdedn);

    auto* prog = new QFormLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtempcount = makeEdit(this, "edtempcount", true);
    edttcount = makeEdit(this, "edttcount", true);
    prog->addRow(QStringLiteral("Employee"), edtnumber);
    prog->addRow(QString(), edtname);
    prog->addRow(QStringLiteral("Records Read"), edtempcount);
    prog->addRow(QStringLiteral("Employees to Print"), edttcount);
    top->addLayout(prog);

    auto* buttons = new QHBoxLayout;
    btnexcel = makeButton(this, "btnexcel", QStringLiteral("&Create Excel File (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnexcel, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);

    connect(btnexcel, &QPushButton::clicked, this, [this] { exportcsv(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // These combos are editable, so any text can arrive here, even a half-typed word; all but Yes
    // and No turns into No at once. The reset fires the signal again, this time with "No", so it
    // nests one level and stops.
    for (QComboBox* b : {cmbspecific, cmbnewpage, cmbzero, cmbemployee})
        connect(b, &QComboBox::currentTextChanged, this, [this, b](const QString& t) {
            if (t != QLatin1String("Yes") && t != QLatin1String("No")) b->setCurrentText(QStringLiteral("No"));
            if (b == cmbspecific) showCodeChoice();
        });
    connect(cmbperiod, &QComboBox::currentTextChanged, this, [](const QString& t) {
        // Clearing the list sends an empty text, which converts to 0 and must not reach the shared
        // period.
        if (t.toInt() > 0) ctx().c2period = t.toInt();
    });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) { takeCode(r); });
    for (QLineEdit* e : {edtfromppt, edttoppt})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // The typed pay point is swapped for its stored key before showEmployeeRange looks up
            // employees with it. That call also refills the employee boxes, so a range typed there
            // earlier is replaced.
            e->setText(storedKey("qvppt", "p1comp", "p1ppt", e->text()));
            showEmployeeRange();
        });
    for (QLineEdit* e : {edtfrommanno, edttomanno})
        connect(e, &QLineEdit::editingFinished, this, [e] { e->setText(storedKey("qvmaster", "m1comp", "m1number", e->text())); });
    connect(edtfolder, &QLineEdit::editingFinished, this, [this] { buildFileName(); });
    // eventFilter sees the clicks only of boxes registered here; a new box with a pop-up dialog
    // needs adding in both places.
    for (QLineEdit* e : {edtfromppt, edttoppt, edtfrommanno, edttomanno, edtfolder}) e->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { exportcsv(); });
    keys->on(ScreenKey::Preview, [this] { exportcsv(); });
}

void Tqvelntran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        // Set before FormActivate, since buildFileName reads the flag while the form is being
        // filled.
        started_ = true;
        FormActivate();
    }
}

bool Tqvelntran::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == edtfolder) {
            pickFolder();
            // Returning true ends the event here, so the box does not handle the same release
            // after the dialog has closed.
            return true;
        }
        for (QLineEdit* box : {edtfromppt, edttoppt, edtfrommanno, edttomanno})
            if (watched == box) {
                pickRange(box);
                return true;
            }
    }
    return QDialog::eventFilter(watched, e);
}

// The report engine's pay-point and employee range dialog, started at the range shown.
void Tqvelntran::pickRange(QLineEdit* box)
{
    Context& c = ctx();
    // The dialog is a hook that may be unset, so it is tested before use; without it the user gets
    // a message and the range stays as it is.
    if (!rangeDialogs().showpprange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    c.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    c.toppt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    vars().firstemp = edtfrommanno->text();
    vars().lastemp = edttomanno->text();
    // The letter tells the dialog which box was clicked: a click in edttoppt sends "Y", one in
    // edttomanno falls through to "B".
    c.kindletter = box == edtfromppt   ? QStringLiteral("N")
                   : box == edttoppt   ? QStringLiteral("Y")
                   : box == edtfrommanno ? QStringLiteral("A")
                                         : QStringLiteral("B");
    if (!rangeDialogs().showpprange()) return;
    edtfromppt->setText(withoutTrailingBlanks(c.fromppt));
    edttoppt->setText(withoutTrailingBlanks(c.toppt));
    // This must come before the employee boxes are set below, because it refills them with the
    // full range of the pay point and would overwrite the choice. The choice is taken only if the
    // click was in an employee box and the range is still one pay point.
    showEmployeeRange();
    if (edtfrommanno->isVisibleTo(this) && (box == edtfrommanno || box == edttomanno)) {
        edtfrommanno->setText(withoutTrailingBlanks(vars().firstemp));
        edttomanno->setText(withoutTrailingBlanks(vars().lastemp));
    }
}

// The report engine's folder dialog; the file name follows the folder's extension.
void Tqvelntran::pickFolder()
{
    Context& c = ctx();
    if (!rangeDialogs().showexfolder) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    c.outfileext = c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    if (!rangeDialogs().showexfolder()) return;
    // The box is about to receive the same text as c.csvfolder, so buildFileName could not see a
    // change by comparing the two; this flag tells it that a folder was picked.
    folderPicked_ = true;
    edtfolder->setText(c.csvfolder);
    // setText does not emit editingFinished, so the name has to be rebuilt by hand.
    buildFileName();
}

void Tqvelntran::FormActivate()
{
    a003startup();
    Context& c = ctx();
    Database& db = dm().ibquorin;
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtupdates->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    edtscryear->setText(QString::number(c.c2taxyear));
    // Counts employees who have not left before the tax year, leaving out number 99999. An end
    // year of 0 or null means no end: for tax year 2020, end years 0, null, 2020 and 2021 count,
    // while 2019 does not.
    edtytd->setText(db.scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number <> '99999' and "
                                             "(m1endyr = 0 or m1endyr is null or m1endyr >= ?)"),
                              {c.c2comp, c.c2taxyear})
                        .toString());
    cmbnewpage->setCurrentText(QStringLiteral("No"));
    cmbzero->setCurrentText(QStringLiteral("Yes"));
    cmbemployee->setCurrentText(QStringLiteral("No"));
    // All pay points of the company to start with.
    const PayPointRange own = companyPayPointRange(db, c.c2comp);
    edtfromppt->setText(withoutTrailingBlanks(own.first));
    edttoppt->setText(withoutTrailingBlanks(own.last));
    showEmployeeRange();
    const int last = c.c2period;
    // Adding the first item to an empty combo selects it, and unblocked that would write period 1
    // into the shared context for a moment. With period 7 the list runs from 1 to 7 and shows 7.
    cmbperiod->blockSignals(true);
    cmbperiod->clear();
    for (int p = 1; p <= last; ++p) cmbperiod->addItem(QString::number(p));
    cmbperiod->setCurrentIndex(cmbperiod->count() - 1);
    cmbperiod->blockSignals(false);
    b58companyfolder();
    edtfolder->setText(c.csvfolder);
    buildFileName();
    const std::vector<LoanCode> codes = loanCodes();
    dbgdedn->setRowCount(int(codes.size()));
    for (int i = 0; i < int(codes.size()); ++i) {
        dbgdedn->setItem(i, 0, new QTableWidgetItem(QString::number(codes[size_t(i)].code)));
        dbgdedn->setItem(i, 1, new QTableWidgetItem(codes[size_t(i)].desc));
    }
    cmbspecific->setCurrentText(QStringLiteral("No"));
    // Called directly because setCurrentText emits nothing when the combo already reads "No", and
    // the code grid would then stay visible.
    showCodeChoice();
}

void Tqvelntran::showEmployeeRange()
{
    // The employee range applies within one pay point only.
    const QString ppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    // Two empty boxes are equal as well, so the empty key is ruled out first.
    const bool one = !ppt.isEmpty() && ppt == boxKey(edttoppt->text(), KeyKind::PayPoint);
    edtfrommanno->setVisible(one);
    edttomanno->setVisible(one);
    if (!one) {
        // Emptied as well as hidden, so that a range from an earlier pay point is not left behind
        // in the boxes.
        edtfrommanno->clear();
        edttomanno->clear();
        return;
    }
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select min(m1number), max(m1number) from qvmaster where m1comp = ? and m1ppt = ? "
                                                    "and m1number <> '99999'"),
                                     {ctx().c2comp, ppt});
    // An aggregate query gives one row even when nobody matches; both values are then null and the
    // boxes become empty.
    if (q.next()) {
        edtfrommanno->setText(withoutTrailingBlanks(q.value(0).toString()));
        edttomanno->setText(withoutTrailingBlanks(q.value(1).toString()));
    }
}

void Tqvelntran::buildFileName()
{
    const Context& c = ctx();
    // The content is comma-separated either way; the extension follows the company's choice once the
    // folder has been changed.
    const bool changed = started_ && (folderPicked_ || edtfolder->text() != c.csvfolder);
    const QString ext = changed && c.p7flag109 == QLatin1String("Y") ? QStringLiteral("xls") : QStringLiteral("csv");
    // Company "12" gives "12LoanJnl.csv", or "12LoanJnl.xls" when the other extension applies.
    edtfilename->setText(c.c2comp.trimmed() + QStringLiteral("LoanJnl.") + ext);
}

QString Tqvelntran::filePath() const { return QDir(edtfolder->text()).filePath(edtfilename->text()); }

void Tqvelntran::showCodeChoice()
{
    const bool on = cmbspecific->currentText() == QLatin1String("Yes");
    for (QWidget* w : {static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(edtdedn), static_cast<QWidget*>(edtdesc)})
        w->setVisible(on);
    if (on) {
        // Starts with the first code, so after switching to Yes a loan type is already set unless
        // the list is empty.
        takeCode(0);
        dbgdedn->setFocus();
    } else {
        btnexcel->setFocus();
    }
}

void Tqvelntran::takeCode(int row)
{
    // item() returns null for a row the grid does not have, as with row 0 of an empty list; the
    // earlier code_ then stays.
    if (!dbgdedn->item(row, 0)) return;
    code_ = dbgdedn->item(row, 0)->text().toInt();
    edtdedn->setText(dbgdedn->item(row, 0)->text());
    edtdesc->setText(dbgdedn->item(row, 1)->text());
}

bool Tqvelntran::exportcsv()
{
    bool ok = false;
    const int year = edtscryear->text().trimmed().toInt(&ok);
    if (!ok || year <= 0) {
        dialogs().message(QStringLiteral("Please enter the Year to View"));
        edtscryear->setFocus();
        return false;
    }
    // code_ is still 0 here if the code list was empty and takeCode had nothing to take.
    if (cmbspecific->currentText() == QLatin1String("Yes") && code_ == 0) {
        dialogs().message(QStringLiteral("Please choose the Loan Type"));
        return false;
    }
    const QString folder = edtfolder->text().trimmed();
    // mkpath creates missing parent folders too and also succeeds when the folder already exists.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        dialogs().message(QStringLiteral("Cannot create ") + folder);
        return false;
    }
    LoanJournalOptions o;
    o.taxyear = year;
    o.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
    o.toppt = boxKey(edttoppt->text(), KeyKind::PayPoint);
    // isVisibleTo asks whether the box was hidden by showEmployeeRange, not whether it is on the
    // screen at this moment. When hidden, the employee limits keep their defaults.
    if (edtfrommanno->isVisibleTo(this)) {
        // Trimming serves only to test for blanks; the text itself is passed untrimmed because
        // leading blanks belong to the key.
        o.fromemp = edtfrommanno->text().trimmed().isEmpty() ? QString() : edtfrommanno->text();
        o.toemp = edttomanno->text().trimmed().isEmpty() ? QString() : edttomanno->text();
    }
    // code_ keeps its last pick after a switch back to No, so the combo decides and 0 is passed
    // instead.
    o.code = cmbspecific->currentText() == QLatin1String("Yes") ? code_ : 0;
    o.runOn = QDateTime::currentDateTime();
    Progress& p = progress();
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        edtempcount->setText(QString::number(p.count()));
        edtname->setText(p.caption());
    });
    const bool written = writeLoanJournal(o, filePath(), &p);
    // Disconnected on success and failure alike: a failed run leaves the dialog open, and a second
    // try would otherwise add another connection to the same progress object.
    disconnect(conn);
    if (!written) return false;
    accept();
    return true;
}

} // namespace qv
