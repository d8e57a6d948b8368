/*
 * Shows the year-end help screen, a column of buttons beside eight text panels that share one
 * place, with a single panel visible at a time. Seven panels get fixed text from the lists below
 * when the form is built, while Memo5 starts empty and is handed to the shared help routines at
 * each click. The constructor builds and wires the widgets; company details are read only at the
 * first show, which also opens the first panel. The panel handlers go through showOnly(), so the
 * visible memo is the only record of the current choice. The notes button leaves the panels alone
 * and sends a layout to the report engine through the shared context and report variables.
 */
#include "screens/periods/qvnewyearendscr.h"

#include "common/context.h"
#include "common/startup.h"
#include "periods/yearendguide.h"
#include "reports/masterfile/helppanels.h"
#include "reports/engine/reportheads.h"
#include "screens/common/helpmemo.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenkeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The static panels: a title, then numbered topics each with its explanation indented.
const QStringList kChecks = {
    QStringLiteral("Year End Checks"),
    QStringLiteral("1. Summarised Transactions"),
    QStringLiteral("     Every employee paid in the tax year has one summarised transaction for each pay period."),
    QStringLiteral("2. Missing Pay Periods"),
    QStringLiteral("     A pay period without transactions must be recaptured (see Recapture Missing Period)."),
    QStringLiteral("3. Compare File Balances"),
    QStringLiteral("3.1 Transactions"),
    QStringLiteral("     The totals of the monthly transactions of each period."),
    QStringLiteral("3.2 Allowances and Deductions"),
    QStringLiteral("     The individual allowances and deductions of each period; they feed the YTD totals, ITF16 and P6s."),
    QStringLiteral("3.3 Control Totals"),
    QStringLiteral("     The control totals of each period."),
    QStringLiteral("3.4 Imbalances"),
    QStringLiteral("     The three columns should balance; report an imbalance before the returns are made."),
    QStringLiteral("4. Backup"),
    QStringLiteral("     Keep the backup made after the last pay update of the year."),
    QStringLiteral("5. YTD Allowances and Deductions by Period"),
    QStringLiteral("     Print the year to date allowances and deductions by period to check each code."),
};
// Each entry becomes one line of the panel. The topic numbers and the five leading blanks are part
// of the text, so inserting a topic means renumbering the later ones by hand.
const QStringList kOverview = {
    QStringLiteral("Final FDS Overview"),
    QStringLiteral("1. Introduction"),
    QStringLiteral("     The final FDS run settles the PAYE of the tax year for staff who worked only for this company."),
    QStringLiteral("2. Currency Combinations for 2023"),
    QStringLiteral("     Local currency only, US$ only, both currencies, a percentage of gross in US$,"),
    QStringLiteral("     a split US$ salary, and US$ only in selected pay points."),
    QStringLiteral("3. Required Returns for ZIMRA"),
    QStringLiteral("     The ITF16 file and the P6 certificates of the year."),
    QStringLiteral("4. Final FDS Runs"),
    QStringLiteral("     One run for the local-currency periods of each semester and one for the multi-currency periods."),
    QStringLiteral("5. PAYE Calculations"),
    QStringLiteral("5.1 Just ZWL 1st and 2nd Semesters"),
    QStringLiteral("5.2 Addition of Final FDS to YTD Totals"),
    QStringLiteral("5.3 Zimra Communication"),
};
// The indented line straight after the title applies to the whole procedure, not to one topic, so
// it has to stay ahead of step 1.
const QStringList kFinalFds = {
    QStringLiteral("Final FDS Procedure"),
    QStringLiteral("     Repeat for the local-currency periods of each semester and for the multi-currency periods."),
    QStringLiteral("1. Start of Pay"),
    QStringLiteral("     Set the Final FDS flag of the period."),
    QStringLiteral("2. Pay Generation"),
    QStringLiteral("3. PAYE Calculation"),
    QStringLiteral("     Check the PAYE of each employee on the PAYE calculation screen."),
    QStringLiteral("4. Payroll Summary and Control Totals"),
    QStringLiteral("5. Final FDS PAYE Amounts"),
    QStringLiteral("     Decide on a bank transfer run for the amounts owing."),
    QStringLiteral("6. Pay Update"),
    QStringLiteral("7. Compare File Balances"),
};
const QStringList kReturns = {
    QStringLiteral("Year End Returns"),
    QStringLiteral("1. PDF Report placement"),
    QStringLiteral("2. YTD Payroll Summary"),
    QStringLiteral("3. NSSA P4"),
    QStringLiteral("4. Leave Report"),
    QStringLiteral("5. Cost Centre Analysis"),
    QStringLiteral("6. Loans, Pension and Workmen's Compensation Reports (optional)"),
    QStringLiteral("7. Medical Expenses Report"),
    QStringLiteral("8. Complete Year to Date Totals"),
    QStringLiteral("9. ZIMRA Create ITF16 (FDS Disc)"),
    QStringLiteral("10. ZIMRA - P6"),
    QStringLiteral("11. ITF16 Submissions"),
    QStringLiteral("     Send the ITF16 file to the tax authority as it directs."),
    QStringLiteral("12. Backup"),
    QStringLiteral("     Back up the company once the returns are made."),
};
const QStringList kDefinition = {
    QStringLiteral("Final Deduction System (FDS):"),
    QStringLiteral("1. Introduction"),
    QStringLiteral("2. Final Deduction System (FDS)"),
    QStringLiteral("     PAYE deducted during the year is the final tax of staff who had no other income."),
    QStringLiteral("3. Benefits from FDS"),
    QStringLiteral("     Such staff need not file a return of their own."),
};
// This list and the next hold headings only, without indented explanations.
const QStringList kCurrency = {
    QStringLiteral("Notable Currency Flags"),
    QStringLiteral("1. Payment Currency"),
    QStringLiteral("1.1 Zim$"),
    QStringLiteral("1.2 US$"),
    QStringLiteral("1.3 Both Currencies"),
    QStringLiteral("1.4 %age of Gross"),
    QStringLiteral("1.5 Split US$ Salary"),
    QStringLiteral("2. US$ only in Selected Pay Points"),
    QStringLiteral("3. Accumulate Tax Free Bonus from Start of Year"),
    QStringLiteral("3.1 E.G."),
    QStringLiteral("3.2 Alternative"),
    QStringLiteral("3.3 Flag Setting"),
    QStringLiteral("4. Additional US$ Salary"),
    QStringLiteral("5. Leave Rate in ZWL or Pro Rata US$"),
    QStringLiteral("6. Actual or Taxable Income for PAYE"),
    QStringLiteral("6.1 Taxable Income"),
    QStringLiteral("6.2 Actual Gross Income"),
    QStringLiteral("6.3 PAYE Ratio"),
};
const QStringList kOther = {
    QStringLiteral("Other Currency Flags"),
    QStringLiteral("1. US$ %age"),
    QStringLiteral("2. US$ Forex Generator"),
    QStringLiteral("3. Pro Rata Pension in US$"),
    QStringLiteral("4. Salary or Rate for US$ Salary"),
    QStringLiteral("5. Stds Levy in Both Currencies"),
};

} // namespace

// After buildForm() the widget pointers can be used, but the company edits have not been filled
// and no panel is showing; that waits for the first show event.
Tqvnewyearend::Tqvnewyearend(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tqvnewyearend"));
    setWindowTitle(QStringLiteral("Year End Procedure"));
    buildForm();
}

// Widgets are created before any layout because the loops below read the member pointers. Creation
// order also sets Qt's default Tab order, so moving a make call changes how the keyboard walks
// through the form.
void Tqvnewyearend::buildForm()
{
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    // Joins a list into one text with a line break between entries, so the six entries of
    // kDefinition give six lines with five breaks. The explicit hide() matters: without it Qt
    // would show all eight memos together with the dialog.
    auto memo = [this](const char* name, const QStringList& text) {
        QPlainTextEdit* m = makeMemo(this, name, text.join(QLatin1Char('\n')));
        m->hide();
        return m;
    };
    Memo1 = memo("Memo1", kChecks);
    Memo2 = memo("Memo2", kOverview);
    Memo3 = memo("Memo3", kFinalFds);
    Memo4 = memo("Memo4", kReturns);
    // Memo5 gets an empty list and so starts blank; it is the panel for text produced at click
    // time.
    Memo5 = memo("Memo5", {});
    Memo6 = memo("Memo6", kDefinition);
    Memo7 = memo("Memo7", kCurrency);
    Memo8 = memo("Memo8", kOther);
    // The & in a caption makes the next letter its Alt key, so this button answers to Alt+E.
    btnchecks = makeButton(this, "btnchecks", QStringLiteral("Year &End Checks"), {.enterMayPress = true});
    btnoverview = makeButton(this, "btnoverview", QStringLiteral("Final F&DS Overview"), {.enterMayPress = true});
    btnfinalfds = makeButton(this, "btnfinalfds", QStringLiteral("&Final FDS Procedure"), {.enterMayPress = true});
    btnyearend = makeButton(this, "btnyearend", QStringLiteral("&Year End Returns"), {.enterMayPress = true});
    btndefinition = makeButton(this, "btndefinition", QStringLiteral("FDS Definition"), {.enterMayPress = true});
    btncurrency = makeButton(this, "btncurrency", QStringLiteral("Notable Currency Fla&gs"), {.enterMayPress = true});
    btnother = makeButton(this, "btnother", QStringLiteral("Other C&urrency Flags"), {.enterMayPress = true});
    btnredo = makeButton(this, "btnredo", QStringLiteral("&Recapture Missing Period"), {.enterMayPress = true});
    btncheckbal = makeButton(this, "btncheckbal", QStringLiteral("Checks and &Balances"), {.enterMayPress = true});
    btnfinalfdsrun = makeButton(this, "btnfinalfdsrun", QStringLiteral("&Final FDS Run"), {.enterMayPress = true});
    btnreturns = makeButton(this, "btnreturns", QStringLiteral("&Recommended Returns"), {.enterMayPress = true});
    btnnotes = makeButton(this, "btnnotes", QStringLiteral("Year End Notes (F5)"), {.enterMayPress = true});
    btnexit = makeButton(this, "btnexit", QStringLiteral("E&xit"), {.enterMayPress = true});
    // Kept out of sight and out of the button column; it exists so that the Leave key has a button
    // to click.
    btnexit->hide();
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    imghelp = makeImage(this, "imghelp", QStringLiteral("Initial Checks"), {.hintIsText = false});
    imghelp->setText(QStringLiteral("?"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Company"), this));
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    top->addWidget(imghelp);
    top->addWidget(imgexit);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {btnchecks, btnoverview, btnfinalfds, btnyearend, btndefinition, btncurrency, btnother, btnredo, btncheckbal,
                           btnfinalfdsrun, btnreturns, btnnotes})
        buttons->addWidget(b);
    // The stretch takes up spare height, which keeps the buttons together at the top when the
    // dialog grows.
    buttons->addStretch();
    // The panels share one spot.
    auto* panels = new QGridLayout;
    // All eight go into cell 0,0, which works because a layout gives hidden widgets no room. A new
    // memo must be added to this list and also to those in showOnly() and shownPanel().
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3, Memo4, Memo5, Memo6, Memo7, Memo8}) panels->addWidget(m, 0, 0);
    auto* body = new QHBoxLayout;
    body->addLayout(buttons);
    // The stretch of 1 gives spare width to the panels, while the buttons keep their own width.
    body->addLayout(panels, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top);
    outer->addLayout(body, 1);

    connect(btnchecks, &QPushButton::clicked, this, &Tqvnewyearend::btnchecksClick);
    connect(btnoverview, &QPushButton::clicked, this, &Tqvnewyearend::btnoverviewClick);
    connect(btnfinalfds, &QPushButton::clicked, this, &Tqvnewyearend::btnfinalfdsClick);
    connect(btnyearend, &QPushButton::clicked, this, &Tqvnewyearend::btnyearendClick);
    connect(btndefinition, &QPushButton::clicked, this, &Tqvnewyearend::btndefinitionClick);
    connect(btncurrency, &QPushButton::clicked, this, &Tqvnewyearend::btncurrencyClick);
    connect(btnother, &QPushButton::clicked, this, &Tqvnewyearend::btnotherClick);
    connect(btnredo, &QPushButton::clicked, this, &Tqvnewyearend::btnredoClick);
    connect(btncheckbal, &QPushButton::clicked, this, &Tqvnewyearend::btncheckbalClick);
    // The help image runs the same handler as btncheckbal, so both end up showing Memo5.
    connect(imghelp, &QToolButton::clicked, this, &Tqvnewyearend::btncheckbalClick);
    connect(btnfinalfdsrun, &QPushButton::clicked, this, &Tqvnewyearend::btnfinalfdsrunClick);
    connect(btnreturns, &QPushButton::clicked, this, &Tqvnewyearend::btnreturnsClick);
    // The lambda drops the bool that btnnotesClick() returns.
    connect(btnnotes, &QPushButton::clicked, this, [this] { btnnotesClick(); });
    connect(btnexit, &QPushButton::clicked, this, &QDialog::close);
    connect(imgexit, &QToolButton::clicked, this, &QDialog::close);
    auto* keys = new ScreenKeys(this);
    // click() works on a hidden button as long as it is enabled, so this key closes the dialog
    // along the same path as the button.
    keys->on(ScreenKey::Leave, [this]() { btnexit->click(); });
    keys->on(ScreenKey::Preview, [this]() { btnnotesClick(); });
}

// Qt sends a show event each time the dialog is shown again, so activated_ limits the start-up
// work to the first one, and a reopened dialog keeps the panel last chosen. The flag is set before
// the call so that a show event arriving during FormActivate() cannot start it a second time.
void Tqvnewyearend::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

void Tqvnewyearend::FormActivate()
{
    // Runs before the context is read, so the edits show the company as it stands after start-up.
    a003startup();
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    showOnly(Memo1);
}

// Expects one of the eight memos. With Memo5, for example, seven calls pass false and one passes
// true; a null or foreign pointer would hide them all.
void Tqvnewyearend::showOnly(QPlainTextEdit* panel)
{
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3, Memo4, Memo5, Memo6, Memo7, Memo8}) m->setVisible(m == panel);
}

// isVisible() also depends on the dialog itself, so the result is null while the dialog is not
// shown, even if a panel has been chosen. Callers must allow for null.
QPlainTextEdit* Tqvnewyearend::shownPanel() const
{
    for (QPlainTextEdit* m : {Memo1, Memo2, Memo3, Memo4, Memo5, Memo6, Memo7, Memo8})
        if (m->isVisible()) return m;
    return nullptr;
}

// The fixed-text handlers only switch visibility, since their text was loaded in buildForm().
void Tqvnewyearend::btnchecksClick() { showOnly(Memo1); }
void Tqvnewyearend::btnoverviewClick() { showOnly(Memo2); }
void Tqvnewyearend::btnfinalfdsClick() { showOnly(Memo3); }
void Tqvnewyearend::btnyearendClick() { showOnly(Memo4); }
// The numbering skips from Memo4 to Memo6 because Memo5 is reserved for the four handlers below.
void Tqvnewyearend::btndefinitionClick() { showOnly(Memo6); }
void Tqvnewyearend::btncurrencyClick() { showOnly(Memo7); }
void Tqvnewyearend::btnotherClick() { showOnly(Memo8); }

// Here j33redopayrun() returns the content and showPanel() puts it into Memo5, whereas the next
// three routines are given the memo itself.
void Tqvnewyearend::btnredoClick()
{
    showOnly(Memo5);
    showPanel(Memo5, j33redopayrun());
}

void Tqvnewyearend::btncheckbalClick()
{
    showOnly(Memo5);
    j30checkbal(Memo5);
}

void Tqvnewyearend::btnfinalfdsrunClick()
{
    showOnly(Memo5);
    j35finalfds(Memo5);
}

void Tqvnewyearend::btnreturnsClick()
{
    showOnly(Memo5);
    j40yendreturns(Memo5);
}

// Passes back the result of n120pfore(), so a caller can tell whether the notes were shown. The
// visible panel is not changed.
bool Tqvnewyearend::btnnotesClick()
{
    Context& c = ctx();
    g30checks();
    const rep::LayoutPtr notes = yearendnoteslayout(keptpanel());
    // Held as a copy, because the next line overwrites the print mode in the context shared with
    // other code.
    const QString held = c.printmode;
    c.printmode = QStringLiteral("P");
    // The report must be set before n120pfore(), which takes no arguments. Unlike the print mode,
    // currep is not put back afterwards and still points to the notes.
    repvars().currep = notes;
    const bool shown = n120pfore();
    // Restored before returning whether shown is true or false, so later printing does not inherit
    // the P mode set here.
    c.printmode = held;
    return shown;
}

} // namespace qv
