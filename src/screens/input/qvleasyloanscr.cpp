/*
 * Shows the loans of an employee and lets the user add, change, delete and print them. FormCreate
 * picks one of two modes, a list of employees to step through or a single fixed employee, and
 * showEmployee then loads one into the shared context and number_. From there either showloan
 * fills the form from a stored loan or newloandefaults clears it for a new one; both set
 * existing_, the code and type, and the original amount and balance that later handlers rely on.
 * User edits go through markChanged, and askSave settles them before the screen moves to another
 * employee, prints or closes. shownLoan gathers the form into the record handed to saveloan.
 */
#include "screens/input/qvleasyloanscr.h"
#include "screens/common/namedwidgets.h"

#include "common/captions.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/loaninterest.h"
#include "screens/common/helpmemo.h"
#include "input/loanstatement.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using inputscr::kAmountMask;
// The mask groups thousands, so text formatted with it can hold commas; btninterestClick strips
// them before converting.
const QString kPercentMask = QStringLiteral("##,###,###,##0.00");

using inputscr::amountOf;



// The row must already exist, so callers use setRowCount or insertRow first. The table takes
// ownership of the new items and deletes those they replace, which is why refilling a grid needs
// no clean-up here.
void setRow(QTableWidget* g, int row, const QStringList& cells)
{
    for (int i = 0; i < cells.size(); ++i) g->setItem(row, i, new QTableWidgetItem(cells.at(i)));
}


} // namespace

// Shortcuts are bound apart from the buttons and still work when a button is hidden. The
// conditions for one-employee mode are therefore tested inside the handlers for Delete, Next and
// Prior.
Tqvleasyloan::Tqvleasyloan(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvleasyloan"));
    setWindowTitle(QStringLiteral("Loan Capture"));
    build();
    auto* keys = new ScreenKeys(this);
    // With access level "E" the key does nothing, while the Save button reaches btnupdateClick and
    // gets its message.
    keys->on(ScreenKey::Save, [this] {
        if (ctx().accesslevel != QLatin1String("E")) btnupdateClick();
    });
    keys->on(ScreenKey::Preview, [this] { printloan(QStringLiteral("P")); });
    keys->on(ScreenKey::Pdf, [this] { printloan(QStringLiteral("F")); });
    keys->on(ScreenKey::Delete, [this] {
        if (!oneEmployee_) btndeleteClick();
    });
    keys->on(ScreenKey::Next, [this] {
        if (!oneEmployee_) btnnextClick();
    });
    keys->on(ScreenKey::Prior, [this] {
        if (!oneEmployee_) btnpriorClick();
    });
    keys->on(ScreenKey::Leave, [this] { btnexitClick(); });
}

// Creates the widgets and connects them, but loads no data; that waits for FormCreate at the first
// show.
void Tqvleasyloan::build()
{
    auto* top = new QVBoxLayout(this);
    auto* status = new QHBoxLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtyear = makeEdit(this, "edtyear", true);
    edtperiod = makeEdit(this, "edtperiod", true);
    edtpaydate = makeEdit(this, "edtpaydate", true);
    for (QLineEdit* e : {edtcompany, edtcompanyname, edtyear, edtperiod, edtpaydate}) status->addWidget(e);
    top->addLayout(status);

    auto* emp = new QHBoxLayout;
    edtempno = makeEdit(this, "edtempno", false);
    edtname = makeEdit(this, "edtname", true);
    edtfirst = makeEdit(this, "edtfirst", true);
    lblppt = makeLabel(this, "lblppt", QString());
    cmbcurrent = makeCombo(this, "cmbcurrent", {QStringLiteral("No"), QStringLiteral("Yes")});
    btnnext = makeButton(this, "btnnext", QStringLiteral("&Next Employee (F3)"));
    btnprior = makeButton(this, "btnprior", QStringLiteral("P&rior Employee (F4)"));
    emp->addWidget(lblppt);
    emp->addWidget(edtempno);
    emp->addWidget(edtname);
    emp->addWidget(edtfirst);
    emp->addWidget(new QLabel(QStringLiteral("Current Staff only"), this));
    emp->addWidget(cmbcurrent);
    emp->addWidget(btnprior);
    emp->addWidget(btnnext);
    top->addLayout(emp);

    auto* body = new QHBoxLayout;
    dbgmaster = makeGrid(this, "dbgmaster", {QStringLiteral("Pay Point"), QStringLiteral("Number"), QStringLiteral("First Name"),
                                             QStringLiteral("Surname")});
    body->addWidget(dbgmaster, 1);

    auto* form = new QGridLayout;
    int row = 0;
    // Adds one caption and edit on the current grid row and moves row on. It captures row by
    // reference, so the calls and the hand-built interest row below share one counter.
    auto field = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        form->addWidget(new QLabel(caption, this), row, 0);
        form->addWidget(w, row, 1);
        if (extra) form->addWidget(extra, row, 2);
        ++row;
    };
    // The two number edits have different jobs: edtloanno looks up a stored loan, and edtnewloan,
    // hidden until Take On New Loan is pressed, accepts a number not yet in use.
    edtloanno = makeEdit(this, "edtloanno", false);
    edtnewloan = makeEdit(this, "edtnewloan", false);
    edtnewloan->hide();
    field(QStringLiteral("Loan Number"), edtloanno, edtnewloan);
    dtpdate = makeDate(this, "dtpdate", QStringLiteral("d/M/yyyy"), DateForm{.calendar = false});
    field(QStringLiteral("Loan Date"), dtpdate);
    edtloancode = makeEdit(this, "edtloancode", true);
    edtlndesc = makeEdit(this, "edtlndesc", true);
    field(QStringLiteral("Loan Code"), edtloancode, edtlndesc);
    edtpcent = makeEdit(this, "edtpcent", false);
    // Built without field() because the caption has to be kept as a member: it is shown and hidden
    // together with edtpcent. The row++ in the second call does the step that field() would have
    // done.
    lblpcent = makeLabel(this, "lblpcent", QStringLiteral("Interest %age"));
    form->addWidget(lblpcent, row, 0);
    form->addWidget(edtpcent, row++, 1);
    edtamt = makeEdit(this, "edtamt", false);
    field(QStringLiteral("Original Amount"), edtamt);
    edtrepay = makeEdit(this, "edtrepay", false);
    field(QStringLiteral("Loan Deduction"), edtrepay);
    edtbal = makeEdit(this, "edtbal", true);
    field(QStringLiteral("Loan Balance"), edtbal);
    edtrefer = makeEdit(this, "edtrefer", EditForm{.maxLength = 7});
    field(QStringLiteral("Reference"), edtrefer);
    edtcomment = makeEdit(this, "edtcomment", EditForm{.maxLength = 40});
    field(QStringLiteral("Comment"), edtcomment);
    auto* formBox = new QVBoxLayout;
    formBox->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Save (F9)"));
    btntakeon = makeButton(this, "btntakeon", QStringLiteral("&Take On New Loan"));
    btninterest = makeButton(this, "btninterest", QStringLiteral("Interest Calculation "));
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Preview Report (F5)"));
    btnpdf = makeButton(this, "btnpdf", QStringLiteral("Create a PDF File of this Report (F10)"));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete Record (F6)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit Screen (Esc)"));
    for (QPushButton* b : {btnupdate, btntakeon, btninterest, btnpreview, btnpdf, btndelete, btnexit}) buttons->addWidget(b);
    formBox->addLayout(buttons);
    edtfilename = makeEdit(this, "edtfilename", true);
    edtpfolder = makeEdit(this, "edtpfolder", true);
    formBox->addWidget(edtfilename);
    formBox->addWidget(edtpfolder);
    lblpreview = makeLabel(this, "lblpreview", QStringLiteral("Setting up Preview of Loan"));
    lblpreview->hide();
    formBox->addWidget(lblpreview);
    Memo1 = makeMemo(this, "Memo1", QString());
    formBox->addWidget(Memo1);
    body->addLayout(formBox, 2);

    auto* grids = new QVBoxLayout;
    // Column 0 must stay the loan number, since a click on a row passes that cell's text to
    // showloan.
    dbgloan = makeGrid(this, "dbgloan", {QStringLiteral("Loan No"), QStringLiteral("Date"), QStringLiteral("Refer"),
                                         QStringLiteral("Original"), QStringLiteral("Balance"), QStringLiteral("Dedn"),
                                         QStringLiteral("Code"), QStringLiteral("Type")});
    dbglntran = makeGrid(this, "dbglntran", {QStringLiteral("Loan No"), QStringLiteral("Period"), QStringLiteral("Date"),
                                             QStringLiteral("Refer"), QStringLiteral("Amount"), QStringLiteral("Type")});
    // Takes the place of the two loan grids while a code is being chosen. Column 0 must stay the
    // numeric code, which pickCode reads back.
    dbgloancode = makeGrid(this, "dbgloancode", {QStringLiteral("Code"), QStringLiteral("Description")});
    dbgloancode->hide();
    grids->addWidget(dbgloan);
    grids->addWidget(dbglntran);
    grids->addWidget(dbgloancode);
    body->addLayout(grids, 2);
    top->addLayout(body);

    connect(btnupdate, &QPushButton::clicked, this, [this] { btnupdateClick(); });
    connect(btntakeon, &QPushButton::clicked, this, [this] { btntakeonClick(); });
    connect(btninterest, &QPushButton::clicked, this, [this] { btninterestClick(); });
    connect(btnpreview, &QPushButton::clicked, this, [this] { printloan(QStringLiteral("P")); });
    connect(btnpdf, &QPushButton::clicked, this, [this] { printloan(QStringLiteral("F")); });
    // This button stays visible in one-employee mode, so it tests the mode itself; the Next and
    // Prior buttons are hidden there and need no test.
    connect(btndelete, &QPushButton::clicked, this, [this] {
        if (!oneEmployee_) btndeleteClick();
    });
    connect(btnexit, &QPushButton::clicked, this, [this] { btnexitClick(); });
    connect(btnnext, &QPushButton::clicked, this, [this] { btnnextClick(); });
    connect(btnprior, &QPushButton::clicked, this, [this] { btnpriorClick(); });
    connect(edtloanno, &QLineEdit::editingFinished, this, [this] { edtloannoExit(); });
    connect(edtnewloan, &QLineEdit::editingFinished, this, [this] { edtnewloanExit(); });
    connect(edtamt, &QLineEdit::editingFinished, this, [this] { edtamtExit(); });
    // Only reformats the text. setText does not emit textEdited, so tidying the number does not
    // count as a change by the user.
    connect(edtrepay, &QLineEdit::editingFinished, this, [this] {
        edtrepay->setText(formatFloat(amountOf(edtrepay->text()), kAmountMask));
    });
    connect(edtpcent, &QLineEdit::editingFinished, this, [this] {
        edtpcent->setText(formatFloat(amountOf(edtpcent->text()), kPercentMask));
    });
    // textEdited fires for typing but not for setText, so filling the form from code leaves these
    // edits unmarked.
    for (QLineEdit* e : {edtrefer, edtcomment, edtrepay, edtpcent})
        connect(e, &QLineEdit::textEdited, this, [this] { markChanged(); });
    // Unlike textEdited, dateChanged also fires when code sets the date. The methods that fill the
    // form therefore raise loading_ around it and clear changed_ as their last step.
    connect(dtpdate, &QDateEdit::dateChanged, this, [this] { markChanged(); });
    connect(edtamt, &QLineEdit::textEdited, this, [this] { markChanged(); });
    // Looks the typed number up among the listed employees, comparing trimmed text but keeping the
    // key as stored. An employee left out by the Current Staff filter is reported as invalid.
    connect(edtempno, &QLineEdit::editingFinished, this, [this] {
        const QString typed = edtempno->text().trimmed();
        if (oneEmployee_ || typed.isEmpty()) return;
        QString number;
        for (const QString& n : employees_)
            if (n.trimmed() == typed) number = n;
        if (number.isEmpty()) {
            dialogs().message(QStringLiteral("Invalid Employee Number"));
            return;
        }
        // editingFinished also fires when the user merely leaves the edit, so an unchanged number
        // must not ask about saving or reload the employee.
        if (number != number_ && askSave()) showEmployee(number);
    });
    // The row index doubles as the index into employees_, because fillEmployees fills both in the
    // same pass. Sorting the grid on its own would open the wrong employee.
    connect(dbgmaster, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (r >= 0 && r < employees_.size() && askSave()) showEmployee(employees_.at(r));
    });
    connect(dbgloan, &QTableWidget::cellClicked, this, [this](int r, int) {
        if (dbgloan->item(r, 0)) showloan(dbgloan->item(r, 0)->text());
    });
    connect(dbgloancode, &QTableWidget::cellClicked, this, [this](int r, int) { pickCode(r); });
    // started_ keeps the list from being read before the first show, when the context has not yet
    // been set up by FormCreate.
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, [this] {
        if (started_ && !oneEmployee_) fillEmployees();
    });
    // Both edits are read-only and QLineEdit has no clicked signal, so eventFilter watches them
    // for the mouse.
    edtloancode->installEventFilter(this);
    edtlndesc->installEventFilter(this);
}

// FormCreate runs at the first show only. Hiding the dialog and showing it again keeps the
// employee and loan on screen.
void Tqvleasyloan::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        FormCreate();
    }
}

void Tqvleasyloan::FormCreate()
{
    Context& c = ctx();
    a003startup();
    // A calledfrom of "T" means the screen is tied to one employee: no list, no stepping and no
    // deleting.
    oneEmployee_ = c.calledfrom == QLatin1String("T");
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    edtyear->setText(QString::number(c.c2taxyear));
    edtperiod->setText(QString::number(c.c2period));
    edtpaydate->setText(c.c2paydate);
    btntakeon->setVisible(c.accesslevel != QLatin1String("E"));
    // Comes before pdffolder is read; c is a reference to the shared context, so the line below
    // sees the value as it stands after this call.
    b58companyfolder();
    edtpfolder->setText(c.pdffolder);
    dbgloancode->setRowCount(0);
    const std::vector<LoanCode> codes = loanCodes();
    dbgloancode->setRowCount(int(codes.size()));
    for (int i = 0; i < int(codes.size()); ++i) setRow(dbgloancode, i, {QString::number(codes[size_t(i)].code), codes[size_t(i)].desc});
    loading_ = true;
    cmbcurrent->setCurrentText(QStringLiteral("Yes"));
    loading_ = false;
    if (oneEmployee_) {
        for (QWidget* w : {static_cast<QWidget*>(btnnext), static_cast<QWidget*>(btnprior), static_cast<QWidget*>(dbgmaster),
                           static_cast<QWidget*>(cmbcurrent)})
            w->hide();
        edtempno->setReadOnly(true);
        // savedemp takes precedence, and m1number is used only when it is empty.
        showEmployee(c.savedemp.isEmpty() ? c.m1number : c.savedemp);
    } else {
        fillEmployees();
        // Starts on the context's employee if the filter lists it, otherwise on the first one
        // listed. With an empty list no employee is shown and number_ stays empty, a case that
        // saving and printing test for.
        QString first = employees_.contains(c.m1number) ? c.m1number : (employees_.isEmpty() ? QString() : employees_.first());
        if (!first.isEmpty()) showEmployee(first);
    }
}

// Fills employees_ and the grid together in order of number, which is also the order in which
// step() moves. Number 99999 is left out, and any choice other than "No" restricts the list to
// current staff.
void Tqvleasyloan::fillEmployees()
{
    const Context& c = ctx();
    const bool current = cmbcurrent->currentText() != QLatin1String("No");
    QString sql = QStringLiteral("select m1ppt, m1number, m1first, m1name from qvmaster where m1comp = ? and m1number <> '99999'");
    if (current) sql += QStringLiteral(" and m1current = 'Y'");
    sql += QStringLiteral(" order by m1number");
    QSqlQuery q = dm().ibquorin.exec(sql, {c.c2comp});
    employees_.clear();
    dbgmaster->setRowCount(0);
    while (q.next()) {
        const int r = dbgmaster->rowCount();
        dbgmaster->insertRow(r);
        employees_ << storedKey(q.value(1).toString());
        setRow(dbgmaster, r, {q.value(0).toString().trimmed(), employees_.last(), q.value(2).toString().trimmed(),
                              q.value(3).toString().trimmed()});
    }
}

// On an unknown number it reports and returns before touching the form, so the employee shown
// before stays. Otherwise it opens the last loan that employeeLoans returns, or a blank new loan
// if there are none.
void Tqvleasyloan::showEmployee(const QString& number)
{
    if (!loadLoanEmployee(number)) {
        dialogs().message(QStringLiteral("Invalid Employee Number"));
        return;
    }
    const Context& c = ctx();
    // Taken from the context after loading, not from the argument. It must be set before
    // pdfFileName() and fillLoanGrid(), which both read it.
    number_ = ctx().m1number;
    loading_ = true;
    edtempno->setText(number_);
    edtname->setText(c.m1name);
    edtfirst->setText(c.m1first);
    lblppt->setText(c.m1ppt.trimmed() + QStringLiteral(" /"));
    edtfilename->setText(pdfFileName());
    loading_ = false;
    fillLoanGrid();
    const std::vector<LoanDetails> loans = employeeLoans(number);
    if (loans.empty())
        newloandefaults();
    else
        showloan(loans.back().loanno);
    changed_ = false;
}

// Built from the company, the employee number and today's date, so a second PDF for the same
// employee on the same day gets the same name.
QString Tqvleasyloan::pdfFileName() const
{
    const Context& c = ctx();
    return joinPath(c.pdffolder, c.c2comp + QStringLiteral(" Loan Details ") + number_.trimmed() + QLatin1Char(' ')
                                     + QDate::currentDate().toString(QStringLiteral("ddMMyy")) + QStringLiteral(".pdf"));
}

void Tqvleasyloan::fillLoanGrid()
{
    const std::vector<LoanDetails> loans = employeeLoans(number_);
    dbgloan->setRowCount(int(loans.size()));
    for (int i = 0; i < int(loans.size()); ++i) {
        const LoanDetails& l = loans[size_t(i)];
        setRow(dbgloan, i, {l.loanno.trimmed(), l.date.toString(QStringLiteral("dd/MM/yyyy")), l.refer, formatFloat(l.amt, kAmountMask),
                            formatFloat(l.bal, kAmountMask), formatFloat(l.repay, kAmountMask), QString::number(l.code), l.type});
    }
}

// Depends on existing_ and edtloanno, so callers set both first. For a new loan the list is empty
// and the grid loses its rows. A transaction without its own description shows the text for its
// type.
void Tqvleasyloan::fillTransactions()
{
    const std::vector<LoanTransaction> trans = existing_ ? loanTransactions(number_, edtloanno->text()) : std::vector<LoanTransaction>{};
    dbglntran->setRowCount(int(trans.size()));
    for (int i = 0; i < int(trans.size()); ++i) {
        const LoanTransaction& t = trans[size_t(i)];
        setRow(dbglntran, i, {edtloanno->text().trimmed(), QString::number(t.period), t.trandate, t.refer, formatFloat(t.amt, kAmountMask),
                              t.tdesc.isEmpty() ? journalTypeText(t.type) : t.tdesc});
    }
}

// Fills the form from the stored loan, falling back to a blank new loan when it cannot be read.
void Tqvleasyloan::showloan(const QString& loanno)
{
    LoanDetails l;
    if (!readLoan(number_, loanno, l)) {
        newloandefaults();
        return;
    }
    const Context& c = ctx();
    // The mode is the reverse of the flag: "Y" gives "N", and anything else, an empty flag
    // included, gives "Y".
    const QString mode = c.p7flag88 == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
    bool ok = false;
    // The balance is worked out afresh; the stored l.bal is used only when ok comes back false.
    // The edit and origBal_ get the same figure.
    const double bal = workLoanBalance(number_, l.loanno, mode, &ok);
    loading_ = true;
    existing_ = true;
    edtloanno->setText(l.loanno.trimmed());
    dtpdate->setDate(l.date.isValid() ? l.date : QDate::currentDate());
    edtamt->setText(formatFloat(l.amt, kAmountMask));
    // Remembers the text as formatted, because edtamtExit detects a change by comparing text, not
    // numbers.
    amtEntry_ = edtamt->text();
    edtpcent->setText(formatFloat(l.pcent, kPercentMask));
    edtrepay->setText(formatFloat(l.repay, kAmountMask));
    edtcomment->setText(l.comment);
    edtrefer->setText(l.refer);
    edtbal->setText(formatFloat(ok ? bal : l.bal, kAmountMask));
    origAmt_ = l.amt;
    origBal_ = ok ? bal : l.bal;
    code_ = l.code;
    const LoanCode code = loanCodeOf(code_);
    type_ = code.type;
    edtloancode->setText(QString::number(code_));
    edtlndesc->setText(code.desc);
    // The interest percentage is shown for loan type "F" only.
    edtpcent->setVisible(type_ == QLatin1String("F"));
    lblpcent->setVisible(type_ == QLatin1String("F"));
    loading_ = false;
    fillLoanGrid();
    fillTransactions();
    changed_ = false;
}

// Clears the form for a loan not yet stored and writes nothing to the database. The type is preset
// to "M", so the interest edit is hidden, yet it already holds the default rate in case a type "F"
// code is picked later.
void Tqvleasyloan::newloandefaults()
{
    const Context& c = ctx();
    loading_ = true;
    existing_ = false;
    // The pay date may be written with dashes or slashes; both are brought to slashes before
    // parsing. If it still does not parse, today's date is used.
    QDate pay = QDate::fromString(QString(c.c2paydate).replace(QLatin1Char('-'), QLatin1Char('/')), QStringLiteral("dd/MM/yyyy"));
    dtpdate->setDate(pay.isValid() ? pay : QDate::currentDate());
    code_ = 501;
    type_ = QStringLiteral("M");
    edtloancode->setText(QStringLiteral("501"));
    edtlndesc->setText(loanCodeOf(501).desc);
    edtpcent->setText(formatFloat(c.p7loanint, QStringLiteral("##,##0.00")));
    for (QLineEdit* e : {edtamt, edtrepay, edtbal, edtcomment, edtrefer, edtloanno}) e->clear();
    amtEntry_.clear();
    // With both at zero, the balance worked out in edtamtExit equals the amount typed.
    origAmt_ = origBal_ = 0;
    edtpcent->setVisible(false);
    lblpcent->setVisible(false);
    loading_ = false;
    fillTransactions();
    changed_ = false;
}

// Opens a stored loan by number. An unknown number clears the form and returns the focus here,
// since new numbers are entered through edtnewloan.
void Tqvleasyloan::edtloannoExit()
{
    const QString typed = edtloanno->text().trimmed();
    if (typed.isEmpty()) return;
    LoanDetails l;
    if (readLoan(number_, typed, l)) {
        showloan(typed);
        dtpdate->setFocus();
    } else {
        newloandefaults();
        edtloanno->setFocus();
    }
}

void Tqvleasyloan::btntakeonClick()
{
    newloandefaults();
    edtnewloan->clear();
    edtnewloan->show();
    edtnewloan->setFocus();
}

// Takes the number for a new loan. If the employee already has it, that loan is shown behind the
// message, then the form is cleared for another try.
void Tqvleasyloan::edtnewloanExit()
{
    // Hiding an edit that has the focus can emit editingFinished again. This test and the clear()
    // before hide() make such a second call return without doing anything.
    if (!edtnewloan->isVisible()) return;
    const QString typed = edtnewloan->text().trimmed();
    if (typed.isEmpty()) return;
    LoanDetails l;
    if (readLoan(number_, typed, l)) {
        showloan(typed);
        dialogs().message(QStringLiteral("Loan Number Already Exists for this Employee"));
        newloandefaults();
        edtnewloan->clear();
        edtnewloan->setFocus();
        return;
    }
    // The number passes through loanKey first, so the form shows it in key form without its
    // padding.
    edtloanno->setText(loanKey(typed).trimmed());
    edtnewloan->clear();
    edtnewloan->hide();
    dtpdate->setFocus();
}

// Accepts a new original amount only while the loan is not yet stored; for a stored loan the old
// amount is put back.
void Tqvleasyloan::edtamtExit()
{
    // Leaving the edit without changing it must not bring up the message for stored loans or mark
    // the form as changed.
    if (edtamt->text() == amtEntry_) return;
    if (existing_) {
        dialogs().message(QStringLiteral("You cannot change the original Loan Amount. Please enter a Loan Journal"));
        edtamt->setText(formatFloat(origAmt_, kAmountMask));
        amtEntry_ = edtamt->text();
        btnupdate->setFocus();
        return;
    }
    const double amt = amountOf(edtamt->text());
    edtamt->setText(formatFloat(amt, kAmountMask));
    amtEntry_ = edtamt->text();
    // Works from the original figures, not from the balance on screen, so repeated corrections do
    // not add up. For a new loan, typing 5000 gives 0 + 5000 - 0 = 5000, and correcting it to 6000
    // gives 6000, not 11000.
    edtbal->setText(formatFloat(origBal_ + amt - origAmt_, kAmountMask));
    markChanged();
}

// Ends the choice that eventFilter began: takes the code, brings the loan grids back and puts the
// focus on the interest edit for type "F", otherwise on the reference. Picking the code already
// set does not mark the form as changed.
void Tqvleasyloan::pickCode(int row)
{
    if (!dbgloancode->item(row, 0)) return;
    const int code = dbgloancode->item(row, 0)->text().toInt();
    const LoanCode lc = loanCodeOf(code);
    if (code != code_) markChanged();
    code_ = code;
    type_ = lc.type;
    edtloancode->setText(QString::number(code));
    edtlndesc->setText(lc.desc);
    const bool fixed = type_ == QLatin1String("F");
    edtpcent->setVisible(fixed);
    lblpcent->setVisible(fixed);
    dbgloancode->hide();
    dbgloan->show();
    dbglntran->show();
    (fixed ? static_cast<QWidget*>(edtpcent) : static_cast<QWidget*>(edtrefer))->setFocus();
}

// Code and type come from the members that showloan, newloandefaults and pickCode keep, not from
// the edits. The percentage is included even while its edit is hidden.
LoanDetails Tqvleasyloan::shownLoan() const
{
    LoanDetails d;
    d.loanno = edtloanno->text();
    d.date = dtpdate->date();
    d.code = code_;
    d.type = type_;
    d.amt = amountOf(edtamt->text());
    d.repay = amountOf(edtrepay->text());
    d.pcent = amountOf(edtpcent->text());
    d.bal = amountOf(edtbal->text());
    d.refer = edtrefer->text();
    d.comment = edtcomment->text();
    return d;
}

void Tqvleasyloan::btnupdateClick()
{
    if (ctx().accesslevel == QLatin1String("E")) {
        dialogs().message(kEnquiryOnly);
        edtempno->setFocus();
        return;
    }
    if (number_.isEmpty()) return;
    // Checked in this order, and the first empty edit gets the message and the focus. Only
    // emptiness is tested here, so an amount of 0.00 passes.
    const struct {
        QLineEdit* edit;
        const char* text;
    } required[] = {{edtloanno, "Please enter a Loan Number"},
                    {edtamt, "Please enter Original Amount"},
                    {edtrepay, "Please enter a Deduction Amount"}};
    for (const auto& r : required)
        if (r.edit->text().trimmed().isEmpty()) {
            dialogs().message(QString::fromLatin1(r.text));
            r.edit->setFocus();
            return;
        }
    // If the save is refused, the form and changed_ stay as they are, so the entry can be
    // corrected or is asked about again.
    if (!saveloan(number_, shownLoan())) return;
    changed_ = false;
    showEmployee(number_);
}

// A new loan has nothing stored to delete, so deleteloan gets an empty number instead of the text
// on the form. The form and grid are refreshed only when it reports success.
void Tqvleasyloan::btndeleteClick()
{
    const QString loanno = existing_ ? edtloanno->text() : QString();
    if (deleteloan(number_, loanno)) {
        fillLoanGrid();
        const std::vector<LoanDetails> loans = employeeLoans(number_);
        if (loans.empty())
            newloandefaults();
        else
            showloan(loans.back().loanno);
    }
    edtloanno->setFocus();
}

// Calls deleteallloans without an employee or loan number, and afterwards leaves a blank new loan
// on the form.
void Tqvleasyloan::deleteAllClick()
{
    if (oneEmployee_) return;
    if (deleteallloans()) {
        fillLoanGrid();
        newloandefaults();
    }
}

// F2 is handled here because it is not among the keys bound in the constructor. Keys passed on to
// QDialog include Esc, which ends in reject().
void Tqvleasyloan::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F2 && e->modifiers() == Qt::NoModifier) {
        deleteAllClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Shows the code list in place of the loan grids. The event is still passed on, so the edits
// handle the mouse as usual.
bool Tqvleasyloan::eventFilter(QObject* watched, QEvent* e)
{
    if ((watched == edtloancode || watched == edtlndesc) && e->type() == QEvent::MouseButtonRelease) {
        dbgloan->hide();
        dbglntran->hide();
        dbgloancode->show();
        dbgloancode->setFocus();
    }
    return QDialog::eventFilter(watched, e);
}

// Returns true when the caller may go on: nothing was changed, the user answered No, or the save
// succeeded. It returns false when a required edit is empty or saveloan refuses.
bool Tqvleasyloan::askSave()
{
    if (!changed_) return true;
    // Cleared before the question is put, so a handler set off by the dialog taking the focus does
    // not ask a second time.
    changed_ = false;
    if (dialogs().confirm(QStringLiteral("Do you want to save the changes you made? "))) {
        if (number_.isEmpty()) return true;
        if (edtloanno->text().trimmed().isEmpty() || edtamt->text().trimmed().isEmpty() || edtrepay->text().trimmed().isEmpty()) {
            // Called for its message and focus on the empty edit; with one of the three missing it
            // stops before saving.
            btnupdateClick();
            return false;
        }
        return saveloan(number_, shownLoan());
    }
    return true;
}

// Moves by one place in employees_, and going past either end closes the screen. With 3 employees,
// Next on the last gives 2 + 1 = 3, which is outside 0 to 2. btnexitClick does not repeat the
// question, because askSave has already cleared changed_.
void Tqvleasyloan::step(int by)
{
    if (!askSave()) return;
    const int at = int(employees_.indexOf(number_));
    const int to = at + by;
    if (to < 0 || to >= employees_.size()) {
        btnexitClick();
        return;
    }
    showEmployee(employees_.at(to));
}

void Tqvleasyloan::btnnextClick() { step(1); }
void Tqvleasyloan::btnpriorClick() { step(-1); }

// Mode "F" creates the PDF and "P" shows the preview. Pending changes are settled after the user
// confirms and before the loan is read for the report.
void Tqvleasyloan::printloan(const QString& printmode)
{
    if (number_.isEmpty() || employeeLoans(number_).empty()) {
        dialogs().message(QStringLiteral("There are no Loans to print for this Employee"));
        return;
    }
    const QString question = printmode == QLatin1String("F") ? QStringLiteral("Are you sure you want to Create this PDF?")
                                                              : QStringLiteral("Are you sure you want to Preview this report?");
    if (!dialogs().confirm(question)) return;
    if (!askSave()) return;
    // With a new, unstored loan on the form, the employee's last stored loan is printed instead,
    // with its stored balance.
    const QString loanno = existing_ ? edtloanno->text() : employeeLoans(number_).back().loanno;
    lblpreview->show();
    dbgloan->hide();
    dbglntran->hide();
    LoanDetails l;
    readLoan(number_, loanno, l);
    // The qv:: is needed: inside the class the plain name finds this member and not the free
    // function.
    qv::printloan(number_, loanno, existing_ ? amountOf(edtbal->text()) : l.bal, printmode, pdfFileName());
    lblpreview->hide();
    dbgloan->show();
    dbglntran->show();
    showloan(loanno);
    edtempno->setFocus();
}

void Tqvleasyloan::btninterestClick() { j50loaninterest(Memo1, edtpcent->text().trimmed().remove(QLatin1Char(',')).toDouble()); }

void Tqvleasyloan::btnexitClick()
{
    askSave();
    changed_ = false;
    // Calls the base class by name, because the override of reject() below leads back here and
    // would recurse without end.
    QDialog::reject();
}

// Sends Esc and the window's close button through the same save question as the Exit button.
void Tqvleasyloan::reject() { btnexitClick(); }

} // namespace qv
