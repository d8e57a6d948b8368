/*
 * Builds the dialog that raises, lowers or fixes basic pay and starts the run with what the
 * operator chose. The constructor loads the company record, creates the boxes and wires their
 * signals; setLabels then keeps captions and visible boxes in step with the choices. A click or F9
 * ends in calculate, which checks the supervisor password and the amount, lets request turn the
 * box texts into an IncrRequest and hands that to runIncrease with the shared Progress object. A
 * run over one pay point or grade leaves the screen open for the next group.
 */
#include "screens/input/qvincrbasicscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "platform/progress.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"
#include "screens/input/inputcontrols.h"
#include "screens/input/inputscreenhelpers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;



} // namespace

// The order matters here: the company record is read before the boxes that show it, the lists are
// filled before their first rows are used, and the signals are connected last, so that setting the
// starting values does not call the handlers on a half-built screen.
Tqvincrbasic::Tqvincrbasic(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvincrbasic"));
    setWindowTitle(QStringLiteral("Increase Basic Salary"));
    // the company as stored (its supervisor password and kind of pay) and the pay-generated flags
    a04rdcompany();
    a69rdsalgen();
    const Context& c = ctx();
    auto* top = new QVBoxLayout(this);
    auto* form = new QGridLayout;
    int row = 0;
    // Puts a label and one or two boxes on the next grid row; row is captured by reference, so the
    // order of the add calls is the order on the screen.
    auto add = [&](QLabel* l, QWidget* a, QWidget* b = nullptr) {
        form->addWidget(l, row, 0);
        form->addWidget(a, row, 1);
        if (b) form->addWidget(b, row, 2);
        ++row;
    };
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    add(makeLabel(this, "lblcompany", QStringLiteral("Company")), edtcompany, edtcompanyname);
    lblsuperpass = makeLabel(this, "lblsuperpass", QStringLiteral("Supervisor Password"));
    edtsuperpass = makeEdit(this, "edtsuperpass", false);
    edtsuperpass->setEchoMode(QLineEdit::Password);
    add(lblsuperpass, edtsuperpass);
    // The company's kind of pay picks the starting value: "W" gives "Rate", another code gives
    // "Salary". The operator can still change it.
    cmbratesal = makeCombo(this, "cmbratesal", {QStringLiteral("Salary"), QStringLiteral("Rate")},
                           ComboForm{.editable = true,
                                     .current = c.c2sw == QLatin1String("W") ? QStringLiteral("Rate") : QStringLiteral("Salary")});
    add(makeLabel(this, "lblratesal", QStringLiteral("Increase Salary or Rate ")), cmbratesal);
    cmbchoice = makeCombo(this, "cmbchoice", {QStringLiteral("Amount"), QStringLiteral("Percentage"), QStringLiteral("Fixed Amount")},
                          ComboForm{.editable = true, .current = QStringLiteral("Percentage")});
    add(makeLabel(this, "lblincrease", QStringLiteral("Increase by Amount or by")), cmbchoice);
    cmbincrease = makeCombo(this, "cmbincrease", {QStringLiteral("Increase"), QStringLiteral("Decrease")},
                            ComboForm{.editable = true, .current = QStringLiteral("Increase")});
    add(makeLabel(this, "lblincdec", QStringLiteral("Increase or Decrease")), cmbincrease);
    lblamt = makeLabel(this, "lblamt", QStringLiteral("%age Increase"));
    edtamt = makeEdit(this, "edtamt", false);
    edtamt->setText(QStringLiteral("0.00"));
    add(lblamt, edtamt);
    lblround = makeLabel(this, "lblround", QStringLiteral("Roundup to Nearest $1"));
    cmbround = makeCombo(this, "cmbround", {kNo, kYes}, ComboForm{.editable = true, .current = kNo});
    add(lblround, cmbround);
    lblcurrency = makeLabel(this, "lblcurrency", QStringLiteral("ZIG / US$ / Both"));
    cmbcurrency = makeCombo(this, "cmbcurrency", {QStringLiteral("ZIG"), QStringLiteral("US$"), QStringLiteral("Both")},
                            ComboForm{.editable = true, .current = QStringLiteral("Both")});
    add(lblcurrency, cmbcurrency);
    cmballppts = makeCombo(this, "cmballppts", {kYes, kNo}, ComboForm{.editable = true, .current = kYes});
    edtppt = makeEdit(this, "edtppt", true);
    edtpdesc = makeEdit(this, "edtpdesc", true);
    add(makeLabel(this, "lblallppts", QStringLiteral("All Pay Points")), cmballppts, edtppt);
    cmballgrades = makeCombo(this, "cmballgrades", {kYes, kNo}, ComboForm{.editable = true, .current = kYes});
    edtgrade = makeEdit(this, "edtgrade", true);
    edtgdesc = makeEdit(this, "edtgdesc", true);
    add(makeLabel(this, "lblallgrades", QStringLiteral("All Grades")), cmballgrades, edtgrade);
    edtnumber = makeEdit(this, "edtnumber", true);
    edtname = makeEdit(this, "edtname", true);
    add(makeLabel(this, "lblnumber", QStringLiteral("Employee")), edtnumber, edtname);
    top->addLayout(form);
    dbgppt = makeGrid(this, "dbgppt", 2, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbggrade = makeGrid(this, "dbggrade", 2, {.oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgppt->hide();
    dbggrade->hide();
    top->addWidget(dbgppt);
    top->addWidget(dbggrade);
    auto* buttons = new QHBoxLayout;
    btngen = makeButton(this, "btngen", QStringLiteral("&Calculate Increases (F9)"));
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"));
    for (QPushButton* b : {btngen, btnexit}) buttons->addWidget(b);
    top->addLayout(buttons);

    // Must come before the loop below, which takes the starting codes from row 0 of both grids.
    fillLists();
    // The first pay point and grade are put in their boxes at once, so that a code is already
    // there when "All" is turned to "No". The code comes from the item's UserRole data and not
    // from its trimmed text, as the stored key may begin with blanks.
    for (auto [g, code, desc] : {std::tuple{dbgppt, edtppt, edtpdesc}, std::tuple{dbggrade, edtgrade, edtgdesc}}) {
        if (g->rowCount() > 0) {
            code->setText(g->item(0, 0)->data(Qt::UserRole).toString());
            desc->setText(g->item(0, 1)->text());
        }
        // The pointers are copied into the lambda because the loop's names are gone by the time a
        // cell is clicked.
        connect(g, &QTableWidget::cellClicked, this, [g = g, code = code, desc = desc](int r, int) {
            code->setText(g->item(r, 0)->data(Qt::UserRole).toString());
            desc->setText(g->item(r, 1)->text());
        });
    }
    // "All" starts as "Yes" for both, so the code boxes stay hidden until one of them is turned to
    // "No".
    for (QWidget* w : {static_cast<QWidget*>(edtppt), static_cast<QWidget*>(edtpdesc), static_cast<QWidget*>(edtgrade),
                       static_cast<QWidget*>(edtgdesc)})
        w->hide();
    const bool currency = incrCurrencyShown();
    lblcurrency->setVisible(currency);
    cmbcurrency->setVisible(currency);
    // A blank stored password means that there is nothing to ask for, and the run is open from the
    // start.
    allowed_ = c.c2superpass.trimmed().isEmpty();
    lblsuperpass->setVisible(!allowed_);
    edtsuperpass->setVisible(!allowed_);
    if (!allowed_) edtsuperpass->setFocus();

    // The button asks for confirmation first, while F9, wired further down, goes straight to the
    // checks.
    connect(btngen, &QPushButton::clicked, this, [this] { calculate(true); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtamt, &QLineEdit::editingFinished, this, [this] { edtamtExit(); });
    connect(edtsuperpass, &QLineEdit::editingFinished, this, [this] { edtsuperpassExit(); });
    connect(cmbchoice, &QComboBox::currentTextChanged, this, [this] { setLabels(); });
    connect(cmbincrease, &QComboBox::currentTextChanged, this, [this] { setLabels(); });
    connect(cmbratesal, &QComboBox::currentTextChanged, this, [this] { setLabels(); });
    // "No" opens the pay-point boxes and their grid. The grade grid is closed either way, so that
    // the two grids do not stand open together; the grade code box keeps its state, and a run can
    // be limited by both.
    connect(cmballppts, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool one = t == kNo;
        for (QWidget* w : {static_cast<QWidget*>(edtppt), static_cast<QWidget*>(edtpdesc), static_cast<QWidget*>(dbgppt)})
            w->setVisible(one);
        dbggrade->hide();
    });
    connect(cmballgrades, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool one = t == kNo;
        for (QWidget* w : {static_cast<QWidget*>(edtgrade), static_cast<QWidget*>(edtgdesc), static_cast<QWidget*>(dbggrade)})
            w->setVisible(one);
        dbgppt->hide();
    });
    // double-clicks step each box; the amount, pay-point and grade boxes take only number keys
    stepOnDoubleClick(cmbchoice, {QStringLiteral("Amount"), QStringLiteral("Percentage"), QStringLiteral("Fixed Amount")});
    stepOnDoubleClick(cmbincrease, {QStringLiteral("Increase"), QStringLiteral("Decrease")});
    stepOnDoubleClick(cmbratesal, {QStringLiteral("Salary"), QStringLiteral("Rate")});
    stepOnDoubleClick(cmbround, {kNo, kYes});
    stepOnDoubleClick(cmbcurrency, {QStringLiteral("ZIG"), QStringLiteral("US$"), QStringLiteral("Both")});
    for (QComboBox* b : {cmballppts, cmballgrades}) stepOnDoubleClick(b, {kYes, kNo});
    // One key filter serves the three boxes; the dialog owns it.
    auto* numeric = new NumericKeys(this);
    for (QLineEdit* x : {edtamt, edtppt, edtgrade}) x->installEventFilter(numeric);

    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Save, [this] { calculate(false); });
    progress_ = new Progress(this);
    // During a run the progress caption is shown in the employee number box, which calculate
    // clears afterwards.
    connect(progress_, &Progress::changed, this, [this] { edtnumber->setText(progress_->caption()); });
    // The boxes got their values before the signals were connected, so the captions have to be set
    // once by hand.
    setLabels();
}

void Tqvincrbasic::fillLists()
{
    fillList(dbgppt, QStringLiteral("select P1PPT, P1DESC from QVPPT where P1COMP = ? order by P1PPT"));
    fillList(dbggrade, QStringLiteral("select G1GRADE, G1DESC from QVGRADE where G1COMP = ? order by G1GRADE"));
}

// Refills one grid with code and description for the current company. A database error is shown to
// the operator and leaves the grid with the rows read so far, which is none if the query itself
// failed.
void Tqvincrbasic::fillList(QTableWidget* g, const QString& sql)
{
    g->setRowCount(0);
    try {
        QSqlQuery q = dm().ibquorin.exec(sql, {ctx().c2comp});
        while (q.next()) {
            const int r = g->rowCount();
            g->insertRow(r);
            // Trailing blanks are padding and go, but leading ones belong to the key: " 5  " is
            // kept as " 5" for the request and shown as "5".
            QString key = q.value(0).toString();
            while (key.endsWith(QLatin1Char(' '))) key.chop(1);
            auto* item = new QTableWidgetItem(key.trimmed());
            item->setData(Qt::UserRole, key);
            g->setItem(r, 0, item);
            g->setItem(r, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
        }
    } catch (const DbError& e) {
        dialogs().message(e.message());
    }
}

// Matches the amount label, the button and the rounding box to the three choices. "Amount" with
// "Decrease" gives "Decrease Amount", while a fixed amount has no direction and so reads "New
// Amount". Text that is neither "Amount" nor "Fixed Amount" is treated as a percentage, as in
// request.
void Tqvincrbasic::setLabels()
{
    const QString choice = cmbchoice->currentText();
    const QString word = cmbincrease->currentText() + QLatin1Char(' ');
    if (choice == QLatin1String("Amount")) {
        lblamt->setText(word + QStringLiteral("Amount"));
        btngen->setText(QStringLiteral("Calculate (F9) ") + cmbincrease->currentText());
    } else if (choice == QLatin1String("Fixed Amount")) {
        lblamt->setText(QStringLiteral("New Amount"));
        btngen->setText(QStringLiteral("Change Amounts (F9)"));
    } else {
        lblamt->setText(QStringLiteral("%age ") + word);
        btngen->setText(QStringLiteral("Calculate (F9) ") + cmbincrease->currentText());
    }
    // Rounding is offered just for a percentage on a salary; rates and plain amounts hide the box.
    const bool round = choice == QLatin1String("Percentage") && cmbratesal->currentText() == QLatin1String("Salary");
    lblround->setVisible(round);
    cmbround->setVisible(round);
}

// Tidies the amount when the operator leaves the box: "1,234.5" becomes "1,234.50", and text that
// is no number becomes "0.00".
void Tqvincrbasic::edtamtExit()
{
    QString t = edtamt->text();
    t.remove(QLatin1Char(','));
    const double v = t.trimmed().toDouble();
    // The range 0 to 999999 is checked for percentages alone; the other two choices accept what
    // was typed.
    if (cmbchoice->currentText() == QLatin1String("Percentage") && (v < 0 || v > 999999)) {
        dialogs().message(QStringLiteral("Invalid Percentage"));
        // The box is left empty, not set to zero, and calculate refuses an empty amount.
        edtamt->clear();
        edtamt->setFocus();
        return;
    }
    // The English locale writes thousands commas, which is why they are taken out before a
    // conversion both here and in request.
    edtamt->setText(QLocale(QLocale::English).toString(v, 'f', 2));
}

// Runs when the password box is left. An empty box passes without a question, so the operator can
// move about the screen, but calculate still holds back the run.
void Tqvincrbasic::edtsuperpassExit()
{
    if (allowed_ || edtsuperpass->text().isEmpty()) return;
    if (incrPasswordMatches(edtsuperpass->text())) {
        // Set before the box is hidden: hiding it can move the focus and fire editingFinished
        // again, and the test at the top then returns at once.
        allowed_ = true;
        lblsuperpass->hide();
        edtsuperpass->hide();
        cmbchoice->setFocus();
        return;
    }
    if (dialogs().okCancel(QStringLiteral("Invalid Password - Reenter?"))) {
        edtsuperpass->clear();
        edtsuperpass->setFocus();
    } else {
        // Declining to try again closes the whole screen.
        reject();
    }
}

// Turns the box texts into the run's settings. The combo boxes are editable, so unlisted text can
// stand in them; it falls back to salary, percentage, increase, both currencies, and all pay
// points and grades.
IncrRequest Tqvincrbasic::request() const
{
    IncrRequest r;
    r.salary = cmbratesal->currentText() != QLatin1String("Rate");
    const QString choice = cmbchoice->currentText();
    r.by = choice == QLatin1String("Amount") ? IncrBy::Amount
           : choice == QLatin1String("Fixed Amount") ? IncrBy::Fixed
                                                      : IncrBy::Percentage;
    r.decrease = cmbincrease->currentText() == QLatin1String("Decrease");
    QString t = edtamt->text();
    t.remove(QLatin1Char(','));
    r.value = t.trimmed().toDouble();
    r.roundUp = cmbround->currentText() == kYes;
    // Whether the currency box applies is asked first, because the combo holds "Both" even while
    // hidden.
    if (!incrCurrencyShown())
        r.currency = IncrCurrency::Hidden;
    else if (cmbcurrency->currentText() == QLatin1String("ZIG"))
        r.currency = IncrCurrency::Zig;
    else if (cmbcurrency->currentText() == QLatin1String("US$"))
        r.currency = IncrCurrency::Usd;
    else
        r.currency = IncrCurrency::Both;
    // The code is passed along even when "All" is chosen, so the flag and not the code says
    // whether the run is limited.
    r.allPpts = cmballppts->currentText() != kNo;
    r.ppt = edtppt->text();
    r.allGrades = cmballgrades->currentText() != kNo;
    r.grade = edtgrade->text();
    return r;
}

// Goes through the checks in order: no run under way, the question if asked for, the password, the
// amount. A failed check returns before anything is changed.
void Tqvincrbasic::calculate(bool ask)
{
    // A second click or F9 while the run is still working is ignored.
    if (progress_->running()) return;
    if (ask && !dialogs().confirm(QStringLiteral("Are you sure you want to Amend these Salaries?"))) return;
    // Without the password the screen closes with no message and nothing is run.
    if (!allowed_) {
        reject();
        return;
    }
    if (edtamt->text().trimmed().isEmpty()) {
        dialogs().message(QStringLiteral("Please enter an amount"));
        edtamt->setFocus();
        return;
    }
    const IncrRequest r = request();
    const IncrOutcome out = runIncrease(r, progress_);
    edtnumber->clear();
    edtname->clear();
    // If nothing was run, the screen stays as it is so that the operator can correct the entries.
    if (!out.ran) return;
    // A run over all staff leaves no further group to do, so the screen closes.
    if (r.allPpts && r.allGrades) {
        accept();
        return;
    }
    // The screen stays for the next group: with several users at work the lists are read again so
    // that what others changed meanwhile shows.
    if (ctx().p7flag89 == QLatin1String("Y")) fillLists();
    // Rereading the lists touches the grids alone, so the chosen codes stay in their boxes; the
    // focus goes back to the first choice for the next group.
    cmbchoice->setFocus();
}

} // namespace qv
