/*
 * Collects an interest percentage and, if wanted, one loan code, then hands both to the free
 * function runinterest and follows its progress in the count and name boxes. percent_ and code_
 * hold the accepted choices; the boxes are only their display, and takePercent is what carries a
 * typed percentage across. FormActivate fills the code grid before showCodeChoice runs, because
 * choosing a specific code starts from the grid's first row. A completed run closes the screen,
 * while a refused one leaves it open for correction.
 */
#include "screens/input/qvloanintscr.h"
#include "screens/common/namedwidgets.h"

#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "input/loancapture.h"
#include "input/loaninterest.h"
#include "screens/common/helpmemo.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {



} // namespace

// Builds and wires the controls; the figures and the code grid are filled on the first show.
Tqvloanint::Tqvloanint(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvloanint"));
    setWindowTitle(QStringLiteral("Calculate Interest on Loans"));
    auto* top = new QVBoxLayout(this);
    status_.build(this, top);
    auto* form = new QFormLayout;
    edtamt = makeEdit(this, "edtamt", false);
    form->addRow(QStringLiteral("Interest Percentage"), edtamt);
    cmbspecific = makeCombo(this, "cmbspecific", {QStringLiteral("No"), QStringLiteral("Yes")}, ComboForm{.editable = true});
    form->addRow(QStringLiteral("Specific Loan Code"), cmbspecific);
    cmbcurrent = makeCombo(this, "cmbcurrent", {QStringLiteral("No"), QStringLiteral("Yes")}, ComboForm{.editable = true});
    form->addRow(QStringLiteral("Include Current Repayment"), cmbcurrent);
    edtloancode = makeEdit(this, "edtloancode", true);
    edtloandesc = makeEdit(this, "edtloandesc", true);
    form->addRow(QStringLiteral("Loan Code"), edtloancode);
    form->addRow(QStringLiteral("Description"), edtloandesc);
    top->addLayout(form);
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")});
    top->addWidget(dbgdedn);
    auto* prog = new QFormLayout;
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    edtcount = makeEdit(this, "edtcount", true);
    edtempcount = makeEdit(this, "edtempcount", true);
    prog->addRow(QStringLiteral("Employee"), edtnumber);
    prog->addRow(QString(), edtname);
    prog->addRow(QStringLiteral("Employees Read"), edtcount);
    prog->addRow(QStringLiteral("Total Staff"), edtempcount);
    top->addLayout(prog);
    auto* buttons = new QHBoxLayout;
    btncalc = makeButton(this, "btncalc", QStringLiteral("&Calculate Loan Interest (F9)"));
    btninterest = makeButton(this, "btninterest", QStringLiteral("Interest Calculation Memo "));
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit Program (Esc)"));
    for (QPushButton* b : {btncalc, btninterest, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);
    Memo1 = makeMemo(this, "Memo1", QString());
    top->addWidget(Memo1);

    connect(btncalc, &QPushButton::clicked, this, [this] { btncalcClick(); });
    connect(btninterest, &QPushButton::clicked, this, [this] { btninterestClick(); });
    connect(btnexit, &QPushButton::clicked, this, [this] { reject(); });
    connect(edtamt, &QLineEdit::editingFinished, this, [this] { takePercent(); });
    // Text other than Yes or No is turned into No at once. That setCurrentText raises the signal
    // again, so the handler is re-entered with No and must accept it without a further change, or
    // it would never settle.
    for (QComboBox* b : {cmbspecific, cmbcurrent})
        connect(b, &QComboBox::currentTextChanged, this, [this, b](const QString& t) {
            if (t != QLatin1String("Yes") && t != QLatin1String("No")) b->setCurrentText(QStringLiteral("No"));
            if (b == cmbspecific) showCodeChoice();
        });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int r, int) { takeCode(r); });
    auto* keys = new ScreenKeys(this);
    // Only the save key is wired; Escape needs no entry because QDialog rejects on it by itself.
    keys->on(ScreenKey::Save, [this] { runinterest(); });
}

// started_ keeps a later show from putting the percentage and the two choices back to their
// starting values.
void Tqvloanint::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!started_) {
        started_ = true;
        FormActivate();
    }
}

void Tqvloanint::FormActivate()
{
    const Context& c = ctx();
    a003startup();
    status_.show();
    cmbspecific->setCurrentText(QStringLiteral("No"));
    cmbcurrent->setCurrentText(QStringLiteral("Yes"));
    const std::vector<LoanCode> codes = loanCodes();
    dbgdedn->setRowCount(int(codes.size()));
    for (int i = 0; i < int(codes.size()); ++i) {
        dbgdedn->setItem(i, 0, new QTableWidgetItem(QString::number(codes[size_t(i)].code)));
        dbgdedn->setItem(i, 1, new QTableWidgetItem(codes[size_t(i)].desc));
    }
    // The total leaves out number 99999 and staff whose m1endyr lies before the current tax year.
    // For tax year 2024, rows with 0, null or 2024 count and one with 2023 does not.
    edtempcount->setText(dm().ibquorin
                             .scalar(QStringLiteral("select count(*) from qvmaster where m1comp = ? and m1number <> '99999' and "
                                                    "(m1endyr = 0 or m1endyr is null or m1endyr >= ?)"),
                                     {c.c2comp, c.c2taxyear})
                             .toString());
    // The company's percentage is only a starting figure. It is not checked here, but runinterest
    // passes it through takePercent like a typed one.
    percent_ = c.p7loanint;
    edtamt->setText(formatFloat(percent_, QStringLiteral("###,##0.00")));
    // Called outright because setting a combo box to the text it already shows raises no signal,
    // so the handler cannot be relied on to hide the code controls.
    showCodeChoice();
}

// Reads the percentage box into percent_ and says whether it may be used. A refusal gives the
// reason, sets percent_ to zero and empties the box, so the refused figure cannot linger.
bool Tqvloanint::takePercent()
{
    QString t = edtamt->text();
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double p = t.trimmed().isEmpty() ? 0 : t.trimmed().toDouble(&ok);
    // A blank box leaves ok false although it stands for zero, hence the second test. Zero then
    // goes to interestPercentRefusal like any other figure.
    const QString refusal = (!ok && !t.trimmed().isEmpty()) ? QStringLiteral("Invalid Percentage") : interestPercentRefusal(p);
    if (!refusal.isEmpty()) {
        dialogs().message(refusal);
        edtamt->clear();
        percent_ = 0;
        edtamt->setFocus();
        return false;
    }
    percent_ = p;
    edtamt->setText(formatFloat(p, QStringLiteral("###,##0.00")));
    return true;
}

// Shows the code grid and boxes only for a specific code. Switching to Yes takes the first code at
// once, so a code is in hand even if the operator clicks none.
void Tqvloanint::showCodeChoice()
{
    const bool on = cmbspecific->currentText() == QLatin1String("Yes");
    // The casts give the list a single element type; the grid and the edits are different classes.
    for (QWidget* w : {static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(edtloancode), static_cast<QWidget*>(edtloandesc)})
        w->setVisible(on);
    if (on) {
        takeCode(0);
        dbgdedn->setFocus();
    } else {
        btncalc->setFocus();
    }
}

void Tqvloanint::takeCode(int row)
{
    // There is no item when the grid is empty, and code_ then keeps its value.
    if (!dbgdedn->item(row, 0)) return;
    code_ = dbgdedn->item(row, 0)->text().toInt();
    edtloancode->setText(dbgdedn->item(row, 0)->text());
    edtloandesc->setText(dbgdedn->item(row, 1)->text());
}

void Tqvloanint::btncalcClick()
{
    if (dialogs().confirm(QStringLiteral("Are you sure you want to Calculate Interest on outstanding loans?"))) runinterest();
}

void Tqvloanint::runinterest()
{
    // F9 can arrive while the percentage box still has the focus and editingFinished has not
    // fired, so the box is read here again.
    if (!takePercent()) return;
    LoanInterestOptions o;
    o.percent = percent_;
    o.specificCode = cmbspecific->currentText() == QLatin1String("Yes");
    // The code is passed along either way; specificCode tells whether it was asked for.
    o.code = code_;
    Progress& p = progress();
    // The Progress object is not this method's own, so the connection is kept and dropped after
    // the run. Left in place, a second run would update the boxes twice.
    auto conn = connect(&p, &Progress::changed, this, [this, &p] {
        edtcount->setText(QString::number(p.count()));
        edtname->setText(p.caption());
    });
    int count = 0;
    // The qualifier is required: inside the class, the plain name finds the member of the same
    // name and not the free function.
    const bool done = qv::runinterest(o, &p, &count);
    disconnect(conn);
    // An incomplete run keeps the screen open, with the focus on the percentage when that is zero
    // or less.
    if (!done) {
        if (percent_ <= 0) edtamt->setFocus();
        return;
    }
    edtcount->setText(QString::number(count));
    accept();
}

// Works from the last accepted percentage, which is zero after a refusal.
void Tqvloanint::btninterestClick() { j50loaninterest(Memo1, percent_); }

} // namespace qv
