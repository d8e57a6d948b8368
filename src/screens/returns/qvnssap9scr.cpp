/*
 * Runs two dialogs that show an employee's NSSA P9 particulars with the contribution rows beneath
 * and print the form: one reads the master table, the other the archive table. Both fill a list of
 * stored employee numbers on first show, and the grid, the name look-up and the number box all
 * lead to showEmployee. It records the number in shown_, which print later uses to read the
 * particulars and rows again rather than taking them from the boxes. The helpers at the top serve
 * both dialogs, and each dialog relies on its number list staying in step with the grid rows.
 */
#include "screens/returns/qvnssap9scr.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "common/startup.h"
#include "common/text.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "reports/statutory/nssap9.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"
#include "screens/returns/returnscreenhelpers.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace qv {

namespace {

using retscr::db;

nssa::P9Captions captions()
{
    const Context& c = ctx();
    nssa::P9Captions cap;
    // A blank company heading falls back to the company code, a space and the trimmed name. The
    // test trims, but a heading that has text is passed on exactly as stored.
    cap.company = c.compheading.trimmed().isEmpty() ? c.c2comp + QLatin1Char(' ') + c.c2name.trimmed() : c.compheading;
    cap.companyName = c.c2name.trimmed();
    cap.companyNssa = c.c2nssano.trimmed();
    cap.address1 = c.c2addr1;
    cap.address2 = c.c2addr2;
    cap.address3 = c.c2addr3;
    cap.version = c.versioncaption;
    return cap;
}

// Names the output by the trimmed company code, the fixed text and the file date. h44filedate is
// called first because the name ends with vars().filedate.
QString fileName()
{
    h44filedate();
    return ctx().c2comp.trimmed() + QStringLiteral(" NSSA P9") + vars().filedate;
}

// Brings a typed number to the width of a stored key: "42" becomes "   42", five characters with
// leading blanks. Numbers of five characters or more are not cut, and an empty entry stays empty
// instead of becoming five blanks.
QString employeeNumber(const QString& typed)
{
    const QString t = typed.trimmed();
    return t.isEmpty() ? t : t.rightJustified(5, QLatin1Char(' '));
}

// Shows rows of text in a grid whose columns already exist. Cells beyond the grid's column count
// are dropped. The row count is set first because setItem needs the row to exist; the grid then
// owns each item and deletes the one it replaces.
void fillGrid(QTableWidget* g, const std::vector<QStringList>& rows)
{
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()) && c < g->columnCount(); ++c) {
            auto* item = new QTableWidgetItem(rows[size_t(r)][c]);
            // Only the contribution grid gets right-aligned cells, and there neither column 0 nor
            // a column with "Date" in its heading. In the former employee's grid "Period" and "Pay
            // Date" therefore stay left-aligned and the three amounts line up on the right. The
            // test depends on the object name given in the constructors.
            if (c >= 1 && g->objectName() == QLatin1String("dbgrows") && !g->horizontalHeaderItem(c)->text().contains(QLatin1String("Date")))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
}

// Fixed notation with two decimals and no thousands separator, so 1234.5 shows as "1234.50".
QString money(double v) { return QString::number(v, 'f', 2); }

// The employee grid and the name look-up over the same employees (number, surname, first name).
// The grid shows each employee's number without its blanks; the look-up's entries carry the
// number as stored, leading blanks kept (`keys`, in the same order), which the screen reads the
// employee by.
void fillEmployees(QTableWidget* g, QComboBox* lookup, const std::vector<QStringList>& employees, const QStringList& keys)
{
    fillGrid(g, employees);
    // Keeps the look-up from sending signals while it is emptied and refilled; the block ends when
    // the function returns.
    const QSignalBlocker block(lookup);
    lookup->clear();
    for (size_t i = 0; i < employees.size(); ++i) {
        const QStringList& e = employees[i];
        // Builds an entry such as "Surname, First (42)" with "   42" as its data. The value()
        // calls give an empty string for a missing element, so a short row does not fail.
        lookup->addItem(e.value(1) + QStringLiteral(", ") + e.value(2) + QStringLiteral(" (") + e.value(0).trimmed() + QLatin1Char(')'),
                        keys.value(qsizetype(i)));
    }
    // Qt selects the first entry when one is added to an empty combo box, so the selection is
    // cleared here; pointAt sets it once an employee is really shown.
    lookup->setCurrentIndex(-1);
}

// Puts the grid's cursor and the look-up on the employee shown.
void pointAt(QTableWidget* g, QComboBox* lookup, const QString& number)
{
    const QSignalBlocker block(lookup);
    // The search is by the stored number, leading blanks included, so the caller must pass it in
    // that form. Without a match findData gives -1, which leaves the look-up with no selection.
    lookup->setCurrentIndex(lookup->findData(number));
    // The grid holds trimmed numbers, so the comparison trims too. If the employee is not in the
    // list, the grid's cursor stays where it was.
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->text() == number.trimmed()) {
            // Moving the cursor from code does not raise cellClicked, so this does not call
            // showEmployee again.
            g->setCurrentCell(r, 0);
            return;
        }
}

// Lays out one caption and widget per grid row, in the order given. The row counter moves on in
// the second addWidget, after both cells have used the same value.
void addRows(QDialog* d, QGridLayout* grid, const std::vector<std::pair<const char*, QWidget*>>& rows)
{
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), d), r, 0);
        grid->addWidget(w, r++, 1);
    }
}

} // namespace

// ---- current employee ----

Tqvnssap9::Tqvnssap9(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvnssap9"));
    setWindowTitle(QStringLiteral("NSSA P9 Termination Report"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtempno = makeEdit(this, "edtempno", false);
    edtfirst = makeEdit(this, "edtfirst", true);
    edt65 = makeEdit(this, "edt65", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtbirth = makeEdit(this, "edtbirth", true);
    edtage = makeEdit(this, "edtage", true);
    edtend = makeEdit(this, "edtend", true);
    cmbcurrent = makeCombo(this, "cmbcurrent", {QStringLiteral("No"), QStringLiteral("Yes")}, {.current = QStringLiteral("Yes")});
    cmbsort = makeCombo(this, "cmbsort", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")}, {.current = QStringLiteral("Number")});
    dblpname = makeCombo(this, "dblpname", {});
    dbgemp = makeGrid(this, "dbgemp", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    dbgemp->setToolTip(QStringLiteral("Scroll up or down till you see the employee you want to work on then click the Employee "
                                      "Number on the grid"));
    // The object name matters here: fillGrid recognises the contribution grid by "dbgrows", and
    // finds date columns by the word "Date" in these headings.
    dbgrows = makeGrid(this, "dbgrows", {QStringLiteral("Pay Date"), QStringLiteral("Insurable Earnings"), QStringLiteral("Employee ZWL"),
                                         QStringLiteral("Company ZWL"), QStringLiteral("Employee US$"), QStringLiteral("Company US$")});
    addRows(this, grid, {{"Company", edtcompany}, {"", edtcompanyname}, {"Employee Name", dblpname}, {"Employee Number", edtempno},
                         {"First Name", edtfirst}, {"65th Birthday", edt65}, {"Paydate", edtpaydate}, {"Date of Birth", edtbirth},
                         {"Age", edtage}, {"Termination Date", edtend}, {"Current Year's Staff only", cmbcurrent},
                         {"Sort Option", cmbsort}});
    top->addLayout(grid);
    top->addWidget(dbgemp);
    top->addWidget(dbgrows);
    auto* buttons = new QHBoxLayout;
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PD&F (F10)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btnnext, btnprior, btnpreview, btnpdf, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btnnext, &QPushButton::clicked, this, &Tqvnssap9::btnnextClick);
    connect(btnprior, &QPushButton::clicked, this, &Tqvnssap9::btnpriorClick);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvnssap9::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvnssap9::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvnssap9::btnexitClick);
    // The two list choices are connected only after their starting values are set, so building the
    // dialog does not read the employee list; the first read comes from FormCreate.
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, &Tqvnssap9::listChange);
    connect(cmbsort, &QComboBox::currentTextChanged, this, &Tqvnssap9::listChange);
    // The typed number is padded to the stored width before the look-up, since the employee is
    // read by the stored key.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] { showEmployee(employeeNumber(edtempno->text())); });
    connect(dbgemp, &QTableWidget::cellClicked, this, [this](int row, int) { dbgempCellClick(row); });
    // activated is raised by a user's choice and not by setCurrentIndex, so showEmployee can move
    // the look-up without being called again.
    connect(dblpname, qOverload<int>(&QComboBox::activated), this, &Tqvnssap9::dblpnameClick);
}

void Tqvnssap9::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!created_) {
        // Set before the call, so that another show event, during FormCreate or when the dialog is
        // shown again later, does not start the set-up twice.
        created_ = true;
        FormCreate();
    }
}

// The function keys press the buttons themselves, so keyboard and mouse take the same path and a
// disabled button ignores its key too.
void Tqvnssap9::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F3: btnnext->click(); return;
    case Qt::Key_F4: btnprior->click(); return;
    case Qt::Key_F5: btnpreview->click(); return;
    case Qt::Key_F10: btnpdf->click(); return;
    case Qt::Key_Escape: btnexit->click(); return;
    // Enter moves to the next field. Left to QDialog, it could press a default button instead.
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvnssap9::FormCreate()
{
    Context& c = ctx();
    try {
        a003startup();
        b58companyfolder();
    } catch (const DbError& e) {
        // A database error in the start-up steps is reported, and the screen is still filled from
        // whatever the context holds.
        dialogs().error(e.message());
    }
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtpaydate->setText(c.c2paydate);
    listChange();
}

// Reads the employee list again for the chosen filter and sort, then refills the grid and look-up.
// It runs at start-up and whenever either choice changes.
void Tqvnssap9::listChange()
{
    const Context& c = ctx();
    list_.clear();
    // Number '99999' is kept out of the list whatever the filter.
    QString sql = QStringLiteral("select m1number, m1name, m1first from qvmaster where m1comp = ? and m1number <> '99999'");
    QVariantList binds{c.c2comp};
    if (cmbcurrent->currentText() == QLatin1String("Yes")) {
        // An end year that is null or 0 counts as not ended. With tax year 2024, employees with
        // end year 0, 2024 or later are listed and one with 2023 is left out.
        sql += QStringLiteral(" and (coalesce(m1endyr, 0) = 0 or m1endyr >= ?)");
        binds << c.c2taxyear;
    }
    const QString sort = cmbsort->currentText();
    // Names are followed by the number as the last sort key, so employees with the same name keep
    // a fixed order. Next and Prior walk the list in this same order.
    sql += sort == QLatin1String("Surname")      ? QStringLiteral(" order by m1name, m1first, m1number")
           : sort == QLatin1String("First Name") ? QStringLiteral(" order by m1first, m1name, m1number")
                                                  : QStringLiteral(" order by m1number");
    std::vector<QStringList> employees;
    try {
        QSqlQuery q = db().exec(sql, binds);
        while (q.next()) {
            // list_ and employees grow together, so a grid row number is also an index into list_.
            // Only list_ keeps the leading blanks that the look-up by key needs.
            list_ << withoutTrailingSpace(q.value(0).toString());
            employees.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        }
    } catch (const DbError& e) {
        // After an error the rows read so far are still shown; list_ and employees hold the same
        // number of them.
        dialogs().error(e.message());
    }
    fillEmployees(dbgemp, dblpname, employees, list_);
    // The employee on screen stays if the new list still has them; otherwise the first one is
    // shown. An empty list leaves the particulars as they were.
    if (!list_.isEmpty())
        showEmployee(list_.contains(shown_) ? shown_ : list_.first());
}

// Reads the particulars first and changes shown_ and the particulars boxes only when that
// succeeds, so an unknown number or a database error leaves the previous employee current. The
// number must be in stored form.
void Tqvnssap9::showEmployee(const QString& number)
{
    nssa::P9Particulars p;
    try {
        if (!nssa::readP9Current(db(), ctx().c2comp, number, p)) {
            dialogs().message(QStringLiteral("Employee Number ") + number.trimmed() + QStringLiteral(" not found"));
            return;
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return;
    }
    // Must come before options() below, which takes the employee for the run from shown_.
    shown_ = number;
    edtempno->setText(number.trimmed());
    edtfirst->setText(p.first);
    edtbirth->setText(p.birth);
    edtage->setText(QString::number(p.age));
    edt65->setText(nssa::p9SixtyFifth(p.birth, ctx().c2paydate));
    edtend->setText(p.end);
    // The termination date box is hidden for an employee without one and comes back for the next
    // who has it.
    edtend->setVisible(!p.end.isEmpty());
    pointAt(dbgemp, dblpname, number);
    // The look-back rows the form will print (QVTEMP holds them for the employee shown).
    const nssa::P9Result r = nssa::runP9Current(db(), options());
    // When the run fails, the grid is emptied so that the previous employee's rows do not stand
    // under the new name. The particulars stay on screen.
    if (!r.ok) {
        dbgrows->setRowCount(0);
        dialogs().error(r.failure);
        return;
    }
    std::vector<QStringList> rows;
    for (const nssa::P9Row& row : r.rows)
        rows.push_back({row.payDate, money(row.insurable), money(row.employee), money(row.employer), money(row.usdEmployee),
                        money(row.usdEmployer)});
    fillGrid(dbgrows, rows);
}

// Gathers the settings for a P9 run from the context and shown_. showEmployee and print both use
// it, so the grid and the printed form are worked out from the same inputs.
nssa::P9CurrentOptions Tqvnssap9::options() const
{
    const Context& c = ctx();
    nssa::P9CurrentOptions o;
    o.comp = c.c2comp;
    o.number = shown_;
    // A company without this flag set is run as "N".
    o.companyMode = c.p7flag122.isEmpty() ? QStringLiteral("N") : c.p7flag122;
    o.year = c.c2taxyear;
    o.fromPeriod = 1;
    // The run covers period 1 up to the current one and never ends before period 1: period 7 gives
    // 1 to 7, and period 0 gives 1 to 1.
    o.toPeriod = std::max(c.c2period, 1);
    return o;
}

void Tqvnssap9::dbgempCellClick(int row)
{
    // The row indexes list_ and not the grid text, because the grid shows the number without its
    // leading blanks.
    if (row >= 0 && row < list_.size())
        showEmployee(list_[row]);
}

void Tqvnssap9::dblpnameClick(int index)
{
    if (index >= 0)
        showEmployee(dblpname->itemData(index).toString());
}

void Tqvnssap9::btnnextClick()
{
    const qsizetype i = list_.indexOf(shown_);
    // Next on the last employee closes the dialog: with three in the list, index 2 gives 3 >= 3.
    // An index of -1, for an employee typed in who is outside the current filter, closes it as
    // well.
    if (i < 0 || i + 1 >= list_.size()) {
        reject();
        return;
    }
    showEmployee(list_[i + 1]);
}

void Tqvnssap9::btnpriorClick()
{
    const qsizetype i = list_.indexOf(shown_);
    // Covers both the first employee (0) and one not in the list (-1); either way the dialog
    // closes.
    if (i <= 0) {
        reject();
        return;
    }
    showEmployee(list_[i - 1]);
}

// Prints the employee in shown_ and returns true only when the layout was sent. Particulars and
// rows are read afresh, so the form does not depend on the text in the boxes.
bool Tqvnssap9::print(const QString& printmode)
{
    Context& c = ctx();
    nssa::P9Particulars p;
    try {
        // With no employee shown, or one no longer found, it returns without a message.
        if (shown_.isEmpty() || !nssa::readP9Current(db(), c.c2comp, shown_, p))
            return false;
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    // This is only a warning; the form is still printed after it.
    if (p.age < 18)
        dialogs().message(QStringLiteral("Please check Date of Birth - age is only ") + QString::number(p.age));
    const nssa::P9Result r = nssa::runP9Current(db(), options());
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    // A run can succeed and still give no rows. inRange picks the reason: the employee has no
    // contributions in the look-back, or did not leave within the periods run.
    if (r.rows.empty()) {
        dialogs().message(QStringLiteral("Employee ") + shown_.trimmed()
                          + (r.inRange ? QStringLiteral(" has no NSSA contributions in the 12 months before the last pay: "
                                                        "no P9 was printed")
                                       : QStringLiteral(" did not leave in this tax year's pay periods: no P9 was printed")));
        return false;
    }
    nssa::Tqvqnssap9 form;
    // The last argument is false for a current employee, and the layout sent is QuickRep1; the
    // former employee's screen passes true and sends QuickRep2.
    form.build(p, r, captions(), false);
    if (!retscr::sendLayout(printmode, *form.QuickRep1, nullptr, fileName(), &lastfile_))
        return false;
    // Counts previews as well as PDFs, but only those where sendLayout succeeded.
    ++printed_;
    return true;
}

void Tqvnssap9::btnpreviewClick() { print(QStringLiteral("P")); }

void Tqvnssap9::btnpdfClick()
{
    // Only the PDF asks first; the preview goes straight to print.
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Create this PDF?")))
        print(QStringLiteral("F"));
}

void Tqvnssap9::btnexitClick() { reject(); }

// ---- former employee ----

Tqvnssaxp9::Tqvnssaxp9(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvnssaxp9"));
    setWindowTitle(QStringLiteral("NSSA P9 Termination Report"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtempno = makeEdit(this, "edtempno", false);
    edtfirst = makeEdit(this, "edtfirst", true);
    edt65 = makeEdit(this, "edt65", true);
    edtbirth = makeEdit(this, "edtbirth", true);
    edtage = makeEdit(this, "edtage", true);
    edtend = makeEdit(this, "edtend", true);
    edtsex = makeEdit(this, "edtsex", true);
    edtmstat = makeEdit(this, "edtmstat", true);
    dblpname = makeCombo(this, "dblpname", {});
    dbgemp = makeGrid(this, "dbgemp", {QStringLiteral("Number"), QStringLiteral("Surname"), QStringLiteral("First Name")});
    // Unlike the current employee's grid, this one starts with the period, so the pay date is
    // column 1 and is kept left-aligned by its heading.
    dbgrows = makeGrid(this, "dbgrows", {QStringLiteral("Period"), QStringLiteral("Pay Date"), QStringLiteral("Insurable NSSA"),
                                         QStringLiteral("Employee NSSA"), QStringLiteral("Company NSSA")});
    addRows(this, grid, {{"Company", edtcompany}, {"", edtcompanyname}, {"Employee Name", dblpname}, {"Employee Number", edtempno},
                         {"First Name", edtfirst}, {"65th Birthday", edt65}, {"Date of Birth", edtbirth}, {"Age", edtage},
                         {"Termination Date", edtend}, {"Sex", edtsex}, {"Marital Status", edtmstat}});
    top->addLayout(grid);
    top->addWidget(dbgemp);
    top->addWidget(dbgrows);
    auto* buttons = new QHBoxLayout;
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("PDF"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("exit"));
    for (QPushButton* b : {btnpreview, btnpdf, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(btnpreview, &QPushButton::clicked, this, &Tqvnssaxp9::btnpreviewClick);
    connect(btnpdf, &QPushButton::clicked, this, &Tqvnssaxp9::btnpdfClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvnssaxp9::btnexitClick);
    connect(edtempno, &QLineEdit::editingFinished, this, [this] { showEmployee(employeeNumber(edtempno->text())); });
    connect(dbgemp, &QTableWidget::cellClicked, this, [this](int row, int) { dbgempCellClick(row); });
    connect(dblpname, qOverload<int>(&QComboBox::activated), this, &Tqvnssaxp9::dblpnameClick);
}

void Tqvnssaxp9::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!created_) {
        // Set before FormCreate for the same reason as in the other dialog: the set-up runs once,
        // however often the dialog is shown.
        created_ = true;
        FormCreate();
    }
}

void Tqvnssaxp9::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape: btnexit->click(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// Everything sits in one try block, so an error in the start-up steps also skips the company boxes
// and the list. The current employee's screen goes on after such an error.
void Tqvnssaxp9::FormCreate()
{
    Context& c = ctx();
    try {
        a003startup();
        b58companyfolder();
        edtcompany->setText(c.c2comp);
        edtcompanyname->setText(c.c2name);
        std::vector<QStringList> employees;
        QSqlQuery q = db().exec(QStringLiteral("select x2number, x2name, x2first from qvxmaster where x2comp = ? order by x2number"),
                                {c.c2comp});
        while (q.next()) {
            // archive_ keeps the stored numbers in grid row order, as list_ does in the other
            // dialog. It is filled just once, since this screen has no filter or sort choice.
            archive_ << withoutTrailingSpace(q.value(0).toString());
            employees.push_back({q.value(0).toString().trimmed(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
        }
        fillEmployees(dbgemp, dblpname, employees, archive_);
        // Unless the setting is "N", the screen opens on the lowest archived number. min() over no
        // rows gives null, so with an empty archive no employee is looked up and no "not in the
        // Archive File" message appears.
        if (c.c2showfirst != QLatin1String("N")) {
            const QVariant first = db().scalar(QStringLiteral("select min(x2number) from qvxmaster where x2comp = ?"), {c.c2comp});
            if (!first.isNull())
                showEmployee(first.toString());
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
    }
}

// Returns true once the particulars are found and shown, even if reading the rows then fails. When
// it returns false, shown_ and the other boxes still belong to the previous employee.
bool Tqvnssaxp9::showEmployee(const QString& number)
{
    nssa::P9Particulars p;
    try {
        if (!nssa::readP9Former(db(), ctx().c2comp, number, p)) {
            dialogs().message(QStringLiteral("Employee Number ") + number.trimmed() + QStringLiteral(" is not in the Archive File"));
            return false;
        }
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    shown_ = number;
    edtempno->setText(number.trimmed());
    edtfirst->setText(p.first);
    edtbirth->setText(p.birth);
    edtage->setText(QString::number(p.age));
    // An empty date is passed here where the current employee's screen passes the pay date.
    edt65->setText(nssa::p9SixtyFifth(p.birth, QString()));
    edtend->setText(p.end);
    edtsex->setText(nssa::p9SexWord(p.sex));
    edtmstat->setText(nssa::p9MaritalWord(p.marital));
    pointAt(dbgemp, dblpname, number);
    const nssa::P9Result r = nssa::readP9FormerRows(db(), ctx().c2comp, number);
    std::vector<QStringList> rows;
    for (const nssa::P9Row& row : r.rows)
        rows.push_back({row.period, row.payDate, money(row.insurable), money(row.employee), money(row.employer)});
    fillGrid(dbgrows, rows);
    // Reported after the grid is filled, so the rows that did arrive are visible behind the
    // message and the previous employee's are gone.
    if (!r.ok)
        dialogs().error(r.failure);
    return true;
}

void Tqvnssaxp9::dbgempCellClick(int row)
{
    if (row >= 0 && row < archive_.size())
        showEmployee(archive_[row]);
}

void Tqvnssaxp9::dblpnameClick(int index)
{
    // A negative index means no entry is chosen. The entry's data is the stored number, so it
    // needs no padding.
    if (index >= 0)
        showEmployee(dblpname->itemData(index).toString());
}

// Reads the archive again for shown_ and sends the former employee's form. A failed row read stops
// it before any layout is built.
bool Tqvnssaxp9::print(const QString& printmode)
{
    nssa::P9Particulars p;
    try {
        if (shown_.isEmpty() || !nssa::readP9Former(db(), ctx().c2comp, shown_, p))
            return false;
    } catch (const DbError& e) {
        dialogs().error(e.message());
        return false;
    }
    const nssa::P9Result r = nssa::readP9FormerRows(db(), ctx().c2comp, shown_);
    if (!r.ok) {
        dialogs().error(r.failure);
        return false;
    }
    nssa::Tqvqnssap9 form;
    form.build(p, r, captions(), true);
    return retscr::sendLayout(printmode, *form.QuickRep2, nullptr, fileName(), &lastfile_);
}

void Tqvnssaxp9::btnpreviewClick() { print(QStringLiteral("P")); }
void Tqvnssaxp9::btnpdfClick() { print(QStringLiteral("F")); }
void Tqvnssaxp9::btnexitClick() { reject(); }

// Registers both dialogs under their class names. Each request builds a new dialog, owned by the
// parent it is given, if there is one.
void installP9Screens()
{
    screens().registerScreen(QStringLiteral("Tqvnssap9"), [](QWidget* parent) -> QDialog* { return new Tqvnssap9(parent); });
    screens().registerScreen(QStringLiteral("Tqvnssaxp9"), [](QWidget* parent) -> QDialog* { return new Tqvnssaxp9(parent); });
}

} // namespace qv
