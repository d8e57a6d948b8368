/*
 * Keeps the journals and extra loans of one employee's loan at a time, with number_ and the loan
 * number box as the key to what is on screen. Control runs downhill: showEmployee fills the loan
 * grid and opens a loan through showloan, which has the balance worked out, lists the transactions
 * and puts one into the entry boxes. A save goes through savejournal and then back into showloan,
 * so the screen is refilled from stored data. loading_ is raised while code fills boxes, so their
 * handlers don't take it for typing; changed_ records typed edits for askSave, which runs before
 * leaving an employee.
 */
#include "screens/input/qvlntranscr.h"
#include "screens/common/namedwidgets.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/loancapture.h"
#include "input/loanstatement.h"
#include "platform/dialogs.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using inputscr::kAmountMask;
// edtbal is both shown with this mask and read back through amountOf, so the running balance in
// edtamtExit carries two decimals.
const QString kBalanceMask = QStringLiteral("##,###,###,##0.00");




using inputscr::amountOf;

// Turns the type box's text into the one-letter stored type. The match is exact, capitals
// included; other text gives an empty string, which findtransaction treats as no match because it
// accepts J and E only.
QString typeOfText(const QString& text)
{
    if (text == QLatin1String("Extra Loan")) return QStringLiteral("E");
    if (text == QLatin1String("Journal")) return QStringLiteral("J");
    if (text == QLatin1String("Repayment")) return QStringLiteral("R");
    if (text == QLatin1String("Interest")) return QStringLiteral("I");
    return QString();
}

} // namespace

// Builds and wires the controls but reads no data; that waits for the first showEvent.
Tqvlntran::Tqvlntran(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvlntran"));
    setWindowTitle(QStringLiteral("Loan Journals"));
    auto* top = new QVBoxLayout(this);
    auto* status = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtyear = makeEdit(this, "edtyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    edtscryear = makeEdit(this, "edtscryear", false);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edtyear, edtperiod, edtpaydate, edtscryear}) status->addWidget(e);
    top->addLayout(status);
    auto* body = new QHBoxLayout;
    dbgpmaster = makeGrid(this, "dbgpmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("Name")});
    body->addWidget(dbgpmaster, 1);
    auto* form = new QFormLayout;
    edtempno = makeEdit(this, "edtempno", false);
    edtname = makeEdit(this, "edtname", true);
    form->addRow(QStringLiteral("Employee"), edtempno);
    form->addRow(QString(), edtname);
    edtloanno = makeEdit(this, "edtloanno", false);
    form->addRow(QStringLiteral("Loan Number"), edtloanno);
    dtpdate = makeDate(this, "dtpdate", QStringLiteral("dd/MM/yyyy"), DateForm{.calendar = false});
    form->addRow(QStringLiteral("Date"), dtpdate);
    // The box has to stay editable: QComboBox gives a null lineEdit() otherwise, and the connect
    // on cmbtype->lineEdit() below depends on it.
    cmbtype = makeCombo(this, "cmbtype", {}, ComboForm{.editable = true});
    cmbtype->addItems({QStringLiteral("Journal"), QStringLiteral("Extra Loan")});
    form->addRow(QStringLiteral("Transaction Type"), cmbtype);
    edtamt = makeEdit(this, "edtamt", false);
    form->addRow(QStringLiteral("Amount"), edtamt);
    edtrefer = makeEdit(this, "edtrefer", EditForm{.maxLength = 7});
    form->addRow(QStringLiteral("Reference"), edtrefer);
    edtcomment = makeEdit(this, "edtcomment", EditForm{.maxLength = 40});
    form->addRow(QStringLiteral("Comment"), edtcomment);
    edtbal = makeEdit(this, "edtbal", true);
    form->addRow(QStringLiteral("Loan Balance"), edtbal);
    auto* formBox = new QVBoxLayout;
    formBox->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("&Update (F9)"));
    btnadd = makeButton(this, "btnadd", QStringLiteral("Add a Transaction"));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view (F5)"));
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Screen (Esc)"));
    for (QPushButton* b : {btnupdate, btnadd, btnpreview, btnnext, btnprior, btnexit}) buttons->addWidget(b);
    formBox->addLayout(buttons);
    body->addLayout(formBox, 2);
    auto* grids = new QVBoxLayout;
    dbgloan = makeGrid(this, "dbgloan", {QStringLiteral("Loan No"), QStringLiteral("Date"), QStringLiteral("Refer"),
                                         QStringLiteral("Original"), QStringLiteral("Dedn"), QStringLiteral("Balance"),
                                         QStringLiteral("Comment")});
    dbglntran = makeGrid(this, "dbglntran", {QStringLiteral("Description"), QStringLiteral("Date"), QStringLiteral("Refer"),
                                             QStringLiteral("Amount"), QStringLiteral("Comment")});
    grids->addWidget(dbgloan);
    grids->addWidget(dbglntran);
    body->addLayout(grids, 2);
    top->addLayout(body);

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btnadd, &QPushButton::clicked, this, [this] { btnaddClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    // The loan is looked up before showloan is called, because showloan returns silently on an
    // unknown number. Here an unknown number empties the entry and brings the focus back; a blank
    // one is ignored so that the operator can tab through.
    connect(edtloanno, &QLineEdit::editingFinished, this, [this] {
        const QString typed = edtloanno->text().trimmed();
        if (typed.isEmpty()) return;
        LoanDetails l;
        if (readLoan(number_, typed, l)) {
            showloan(typed);
            btnexit->setFocus();
        } else {
            edtloanno->clear();
            edtbal->clear();
            defaults();
            edtloanno->setFocus();
        }
    });
    // dateChanged also fires when code sets the date, as defaults and showTransaction do. Without
    // the loading_ test each of those would start a lookup that overwrites the boxes being filled.
    connect(dtpdate, &QDateEdit::dateChanged, this, [this] {
        if (!loading_) findtransaction();
    });
    // Typed text ends in editingFinished and a pick from the list in activated, so both are wired
    // to the same check and lookup.
    connect(cmbtype->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (cmbtypeExit()) findtransaction();
    });
    connect(cmbtype, &QComboBox::activated, this, [this] {
        if (cmbtypeExit()) findtransaction();
    });
    connect(edtamt, &QLineEdit::editingFinished, this, [this] { edtamtExit(); });
    // textEdited fires for typing and not for setText, so boxes filled by code do not count as
    // changes. Date and type are left out: they select a transaction rather than alter one.
    for (QLineEdit* e : {edtrefer, edtcomment, edtamt})
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (!loading_) changed_ = true;
        });
    // A row number is also an index into employees_, since FormCreate adds to the grid and the
    // list in the same loop. Keep the two in step.
    connect(dbgpmaster, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size() && askSave()) showEmployee(employees_.at(r));
    });
    connect(dbgloan, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (dbgloan->item(r, 0)) showloan(dbgloan->item(r, 0)->text());
    });
    connect(dbglntran, &QTableWidget::cellClicked, this, [this](int r, int) { showTransaction(r); });
    // The typed number is compared with the trimmed keys, but the stored key is what gets passed
    // on. Leaving the box with the shown employee's number reloads nothing, and a number outside
    // the list leaves the shown employee in place.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        const QString typed = edtempno->text().trimmed();
        for (const QString& n : employees_)
            if (n.trimmed() == typed && n != number_ && askSave()) showEmployee(n);
    });
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { btnupdateClick(); });
    keys->on(ScreenKey::Preview, [this] { btnpreviewClick(); });
    keys->on(ScreenKey::Next, [this] { btnnextClick(); });
    keys->on(ScreenKey::Prior, [this] { btnpriorClick(); });
    keys->on(ScreenKey::Leave, [this] { reject(); });
}

// FormCreate appends grid rows and connects the year box, so running it again on a later show
// would double both. started_ limits it to the first show.
void Tqvlntran::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        FormCreate();
    }
}

// Loads the company figures, the tax year and balance mode used by later saves, and the list of
// current staff, then opens the first employee. The list has to be complete before an employee is
// shown, as the choice is made from it.
void Tqvlntran::FormCreate()
{
    const Context& c = ctx();
    // c is a reference to the shared context, so the lines below see whatever this call leaves
    // there.
    a003startup();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    // New transactions belong to last tax year while this year has no pay update yet.
    ctx().viewyear = c.c2taxyear;
    // Works on viewyear, which is why that is set to the current tax year first and copied into
    // taxyear_ only afterwards.
    a137thisyrlastyr();
    taxyear_ = c.viewyear;
    // The mode handed to workLoanBalance by showloan. It starts as N or Y from the company flag,
    // and the first successful save replaces it with R for as long as this screen object lives.
    balanceMode_ = c.p7flag88 == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
    edtscryear->setText(QString::number(taxyear_));
    // A year is taken only when it is a number above 1900; otherwise the box goes back to the last
    // good one. With taxyear_ at 2024, typing 24 fails the test and the box shows 2024 again.
    connect(edtscryear, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const int y = edtscryear->text().trimmed().toInt(&ok);
        if (ok && y > 1900) taxyear_ = y;
        edtscryear->setText(QString::number(taxyear_));
    });
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select m1ppt, m1number, m1name from qvmaster where m1comp = ? and m1current = 'Y' "
                                                    "and m1number <> '99999' order by m1number"),
                                     {c.c2comp});
    while (q.next()) {
        const int r = dbgpmaster->rowCount();
        dbgpmaster->insertRow(r);
        // The list keeps the key in its stored form because it is compared with the context's
        // m1number and passed to the loan functions; only the grid text is trimmed.
        employees_ << storedKey(q.value(1).toString());
        for (int i = 0; i < 3; ++i) dbgpmaster->setItem(r, i, new QTableWidgetItem(q.value(i).toString().trimmed()));
    }
    // The employee remembered in the context is preferred if he is in the list, then the first in
    // number order. With no current staff nothing is shown.
    const QString first = employees_.contains(c.m1number) ? c.m1number : (employees_.isEmpty() ? QString() : employees_.first());
    if (!first.isEmpty()) showEmployee(first);
}

// Makes an employee the current one and fills the loan grid. If he cannot be loaded, the method
// returns before touching number_ or the boxes, so the previous employee stays on screen.
void Tqvlntran::showEmployee(const QString& number)
{
    if (!loadLoanEmployee(number)) return;
    // Taken from the context after the load rather than from the argument; step looks this value
    // up in employees_.
    number_ = ctx().m1number;
    loading_ = true;
    edtempno->setText(number_);
    edtname->setText(ctx().m1name);
    loading_ = false;
    const std::vector<LoanDetails> loans = employeeLoans(number);
    dbgloan->setRowCount(int(loans.size()));
    for (int i = 0; i < int(loans.size()); ++i) {
        const LoanDetails& l = loans[size_t(i)];
        const QStringList cells{l.loanno.trimmed(), l.date.toString(QStringLiteral("dd/MM/yyyy")), l.refer, formatFloat(l.amt, kBalanceMask),
                                formatFloat(l.repay, kBalanceMask), formatFloat(l.bal, kBalanceMask), l.comment};
        for (int k = 0; k < cells.size(); ++k) dbgloan->setItem(i, k, new QTableWidgetItem(cells.at(k)));
    }
    // Without loans the previous employee's loan, balance and transactions must be removed, or
    // they would appear to belong to this one.
    if (loans.empty()) {
        loading_ = true;
        edtloanno->clear();
        edtbal->clear();
        loading_ = false;
        dbglntran->setRowCount(0);
        defaults();
    } else {
        // Opens the last loan in the order employeeLoans gives; btnpreviewClick falls back on the
        // same one.
        showloan(loans.back().loanno);
    }
}

// Shows one loan of the current employee: balance, transactions, and the first journal or extra
// loan ready for change. An unknown loan leaves the screen as it is.
void Tqvlntran::showloan(const QString& loanno)
{
    LoanDetails l;
    if (!readLoan(number_, loanno, l)) return;
    bool ok = false;
    const double bal = workLoanBalance(number_, l.loanno, balanceMode_, &ok);
    // Read again so that l holds the loan as it stands after the balance has been worked out. Its
    // balance is what the box shows when ok is false, and its interest goes into the next save.
    readLoan(number_, loanno, l);
    loading_ = true;
    edtloanno->setText(l.loanno.trimmed());
    edtbal->setText(formatFloat(ok ? bal : l.bal, kBalanceMask));
    interest_ = l.interest;
    loading_ = false;
    const std::vector<LoanTransaction> trans = loanTransactions(number_, l.loanno);
    dbglntran->setRowCount(int(trans.size()));
    for (int i = 0; i < int(trans.size()); ++i) {
        const LoanTransaction& t = trans[size_t(i)];
        const QStringList cells{journalTypeText(t.type), t.trandate, t.refer, formatFloat(t.amt, kAmountMask), t.comment};
        for (int k = 0; k < cells.size(); ++k) {
            auto* item = new QTableWidgetItem(cells.at(k));
            // Each cell carries the key that showTransaction splits, stored date and type joined
            // by a bar, such as 2024/03/25|J. The visible text will not do, since it shows
            // trandate and a worded type.
            item->setData(Qt::UserRole, t.date + QLatin1Char('|') + t.type);
            dbglntran->setItem(i, k, item);
        }
    }
    defaults();
    for (int i = 0; i < int(trans.size()); ++i)
        if (trans[size_t(i)].type == QLatin1String("J") || trans[size_t(i)].type == QLatin1String("E")) {
            showTransaction(i);
            break;
        }
}

// Resets the entry to a blank Journal on the pay date, or on today's date when the pay date cannot
// be read. prevAmt_ goes to zero because a new transaction has nothing in the balance yet.
void Tqvlntran::defaults()
{
    const Context& c = ctx();
    loading_ = true;
    prevAmt_ = 0;
    cmbtype->setCurrentText(QStringLiteral("Journal"));
    const QDate pay = QDate::fromString(c.c2paydate, QStringLiteral("dd/MM/yyyy"));
    dtpdate->setDate(pay.isValid() ? pay : QDate::currentDate());
    edtrefer->clear();
    edtamt->clear();
    edtcomment->clear();
    loading_ = false;
    changed_ = false;
}

// Puts the clicked or chosen grid row into the entry boxes, using the key stored in its first
// cell.
void Tqvlntran::showTransaction(int row)
{
    QTableWidgetItem* item = dbglntran->item(row, 0);
    if (!item) return;
    const QStringList key = item->data(Qt::UserRole).toString().split(QLatin1Char('|'));
    if (key.size() != 2) return;
    loading_ = true;
    // Repayments and interest only blank the amount, reference and comment, so their figures are
    // not offered for change.
    if (key[1] != QLatin1String("J") && key[1] != QLatin1String("E")) {
        edtamt->clear();
        edtrefer->clear();
        edtcomment->clear();
        loading_ = false;
        return;
    }
    // The transaction is fetched again by its key, so the boxes and prevAmt_ get the stored amount
    // and not the rounded text of the grid.
    for (const LoanTransaction& t : loanTransactions(number_, edtloanno->text()))
        if (t.date == key[0] && t.type == key[1]) {
            dtpdate->setDate(QDate::fromString(t.date, QStringLiteral("yyyy/MM/dd")));
            cmbtype->setCurrentText(journalTypeText(t.type));
            edtamt->setText(formatFloat(t.amt, kAmountMask));
            edtrefer->setText(t.refer);
            edtcomment->setText(t.comment);
            prevAmt_ = t.amt;
        }
    loading_ = false;
    changed_ = false;
}

// True only for the two types that may be entered. Repayment and Interest can be typed into the
// editable box and get a message; anything else just returns the focus.
bool Tqvlntran::cmbtypeExit()
{
    const QString t = cmbtype->currentText();
    if (t == QLatin1String("Repayment") || t == QLatin1String("Interest")) {
        dialogs().message(QStringLiteral("Transaction cannot be amended"));
        cmbtype->setFocus();
        return false;
    }
    if (t != QLatin1String("Journal") && t != QLatin1String("Extra Loan")) {
        cmbtype->setFocus();
        return false;
    }
    return true;
}

// Looks up the loan's transaction for the date and type in the boxes. A match is loaded for
// change; without one the boxes stay blank and prevAmt_ stays zero, which makes the entry a new
// transaction.
void Tqvlntran::findtransaction()
{
    if (cmbtype->currentText().trimmed().isEmpty()) {
        defaults();
        cmbtype->setFocus();
        return;
    }
    const QString key = dtpdate->date().toString(QStringLiteral("yyyy/MM/dd"));
    const QString type = typeOfText(cmbtype->currentText());
    loading_ = true;
    edtrefer->clear();
    edtamt->clear();
    edtcomment->clear();
    prevAmt_ = 0;
    for (const LoanTransaction& t : loanTransactions(number_, edtloanno->text()))
        if (t.date == key && t.type == type && (type == QLatin1String("J") || type == QLatin1String("E"))) {
            edtamt->setText(formatFloat(t.amt, kAmountMask));
            edtrefer->setText(t.refer);
            edtcomment->setText(t.comment);
            prevAmt_ = t.amt;
        }
    loading_ = false;
}

// Moves the displayed balance by the difference between the new amount and the one already
// counted. With a balance of 1,000.00 and a journal of 200.00 changed to 250.00 it becomes
// 1,050.00. prevAmt_ is then 250.00, so leaving the box again adds nothing. This is display only;
// showloan has the balance worked out afresh after a save.
void Tqvlntran::edtamtExit()
{
    if (loading_) return;
    const double amt = amountOf(edtamt->text());
    edtamt->setText(formatFloat(amt, kAmountMask));
    edtbal->setText(formatFloat(amountOf(edtbal->text()) + amt - prevAmt_, kBalanceMask));
    prevAmt_ = amt;
}

// Checks the entry, saves it and shows the loan again. A refused save returns early, leaving the
// typed values in the boxes.
void Tqvlntran::btnupdateClick()
{
    const struct {
        QWidget* w;
        QString text;
        const char* message;
    } required[] = {{edtloanno, edtloanno->text(), "Enter Loan Number"},
                    {edtamt, edtamt->text(), "Enter Amount"},
                    {cmbtype, cmbtype->currentText(), "Enter Type"}};
    // The first blank box in table order gives the message and ends the save. A blank type is set
    // back to Journal, and the employee box is put back to the employee the save would apply to.
    for (const auto& r : required)
        if (r.text.trimmed().isEmpty()) {
            dialogs().message(QString::fromLatin1(r.message));
            if (r.w == cmbtype) cmbtype->setCurrentText(QStringLiteral("Journal"));
            edtempno->setText(number_);
            return;
        }
    if (!cmbtypeExit()) return;
    LoanJournal j;
    j.loanno = edtloanno->text();
    j.date = dtpdate->date();
    j.type = typeOfText(cmbtype->currentText());
    j.amt = amountOf(edtamt->text());
    j.refer = edtrefer->text();
    j.comment = edtcomment->text();
    j.taxyear = taxyear_;
    j.interest = interest_;
    if (!savejournal(number_, j)) return;
    changed_ = false;
    // From now on the balance is worked out with the repayment capped only.
    balanceMode_ = QStringLiteral("R");
    showloan(edtloanno->text());
}

void Tqvlntran::btnaddClick() { defaults(); }

// changed_ is lowered before the question, so the same edits are asked about once, whatever the
// answer. The result is true in every case.
bool Tqvlntran::askSave()
{
    if (!changed_) return true;
    changed_ = false;
    if (dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) btnupdateClick();
    return true;
}

// Moves through employees_ and closes the screen past either end: from index 2 of three, Next
// gives 3 and closes. It calls QDialog::reject directly because its own askSave has already put
// the question.
void Tqvlntran::step(int by)
{
    askSave();
    const int to = int(employees_.indexOf(number_)) + by;
    if (to < 0 || to >= employees_.size()) {
        QDialog::reject();
        return;
    }
    showEmployee(employees_.at(to));
}

void Tqvlntran::btnnextClick() { step(1); }
void Tqvlntran::btnpriorClick() { step(-1); }

void Tqvlntran::btnpreviewClick()
{
    if (employeeLoans(number_).empty()) {
        dialogs().message(QStringLiteral("There are no Loans to print for this Employee"));
        btnexit->setFocus();
        return;
    }
    // Pending edits are settled before the loan number and balance are read, since a save reloads
    // both boxes through showloan.
    askSave();
    const QString loanno = edtloanno->text().trimmed().isEmpty() ? employeeLoans(number_).back().loanno : edtloanno->text();
    printloan(number_, loanno, amountOf(edtbal->text()), QStringLiteral("P"), QString());
    showloan(loanno);
}

// The exit button, the Leave key and closing the window all arrive here, so this one place covers
// the question about unsaved changes.
void Tqvlntran::reject()
{
    askSave();
    QDialog::reject();
}

} // namespace qv
