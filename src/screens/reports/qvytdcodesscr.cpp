// The company's year-to-date totals per code.
#include "screens/reports/qvytdcodesscr.h"
#include "screens/common/namedwidgets.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/formatting.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "platform/dialogs.h"
#include "reports/engine/reportheads.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// Lists one year's company totals per allowance code and per deduction code in two grids and sends
// either list to a preview. The constructor builds the widgets and calls FormCreate, which settles
// the year; after that a change of year or option box leads to refresh, which reads both lists
// again. The year is held in the shared context as viewyear, not in the screen, so grids and
// previews work from the same one. The previews fetch their rows anew under the current boxes
// instead of copying the grids.
const QString kAmount = QStringLiteral("##,###,###,##0.00");

// A preview of a code-totals form: the heading hand-over and the output.
template <class Form>
bool previewForm(Form& form)
{
    // n114pdatehds takes no arguments and works from shared settings, so these are set on each
    // preview, before the form is selected; another screen may have left other values there.
    Context& c = ctx();
    c.printmode = QStringLiteral("P");
    c.callmode = QStringLiteral("P");
    c.holdoutput = QStringLiteral("N");
    repvars().headingmode = QStringLiteral("Z");
    form.selectPrinted(form.QuickRep1, QString());
    const bool ok = n114pdatehds();
    // The form is a local of the calling handler. The current report is dropped here, while that
    // form still exists, so that it does not stay set once the handler returns.
    repvars().currep.reset();
    return ok;
}

} // namespace

Tqvytdcodes::Tqvytdcodes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvytdcodes"));
    setWindowTitle(QStringLiteral("Company Totals for Allowances and Deductions"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtscryear = makeEdit(this, "edtscryear", false);
    cmbsalary = makeCombo(this, "cmbsalary", {QStringLiteral("Yes"), QStringLiteral("No")});
    cmbselect = makeCombo(this, "cmbselect", dednSelections());
    g->addWidget(edtcompany, 0, 0, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Tax Year"), this), 1, 0);
    g->addWidget(edttaxyear, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Pay Updates"), this), 1, 2);
    g->addWidget(edtupdates, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Year to View"), this), 2, 0);
    g->addWidget(edtscryear, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Exclude Salary"), this), 3, 0);
    g->addWidget(cmbsalary, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Deduction Selection"), this), 3, 2);
    g->addWidget(cmbselect, 3, 3);
    top->addLayout(g);
    auto* grids = new QHBoxLayout;
    auto* la = new QVBoxLayout;
    la->addWidget(new QLabel(QStringLiteral("Allowances"), this));
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Quantity"), QStringLiteral("Amount")});
    la->addWidget(dbgallow);
    btnpreview = makeButton(this, "btnpreview", QStringLiteral("Pre&view Allowances (F5)"));
    la->addWidget(btnpreview);
    auto* ld = new QVBoxLayout;
    ld->addWidget(new QLabel(QStringLiteral("Deductions"), this));
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Amount")});
    ld->addWidget(dbgdedn);
    btnvdedn = makeButton(this, "btnvdedn", QStringLiteral("Pre&view Deductions (F5)"));
    ld->addWidget(btnvdedn);
    grids->addLayout(la);
    grids->addLayout(ld);
    top->addLayout(grids);
    auto* bar = new QHBoxLayout;
    imgexit = makeImage(this, "imgexit", "Exit Screen (Esc)");
    bar->addStretch();
    bar->addWidget(imgexit);
    top->addLayout(bar);

    connect(btnpreview, &QPushButton::clicked, this, [this] { btnpreviewClick(); });
    connect(btnvdedn, &QPushButton::clicked, this, [this] { btnvdednClick(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { QDialog::reject(); });
    // Both boxes are connected after makeCombo has received their entries, so filling them starts
    // no read. loading_ is true only while a change handler is correcting the text itself.
    connect(cmbsalary, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            cmbsalaryChange();
    });
    connect(cmbselect, &QComboBox::currentTextChanged, this, [this] {
        if (!loading_)
            cmbselectChange();
    });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(cmbsalary), static_cast<QWidget*>(cmbselect)})
        w->installEventFilter(this);
    auto* keys = new ScreenKeys(this);
    keys->on(ScreenKey::Leave, [this] { QDialog::reject(); });
    // The results are ignored, so an allowance preview that returns false does not hold back the
    // deductions.
    keys->on(ScreenKey::Preview, [this] {
        btnpreviewClick();
        btnvdednClick();
    });
    // Must stay last: it writes to the edits, and its refresh reads both combo boxes and fills
    // both grids. The totals are thus read during construction, before the dialog is shown.
    FormCreate();
}

bool Tqvytdcodes::eventFilter(QObject* watched, QEvent* event)
{
    // The press is consumed, so the edit itself does not receive it and the year is changed
    // through edtscryearClick.
    if (watched == edtscryear && event->type() == QEvent::MouseButtonPress) {
        edtscryearClick();
        return true;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == cmbsalary) {
            // "Yes" becomes "No" and any other text becomes "Yes". The change signal then runs
            // cmbsalaryChange, so no refresh is needed here.
            cmbsalary->setCurrentText(cmbsalary->currentText() == QLatin1String("Yes") ? QStringLiteral("No") : QStringLiteral("Yes"));
            return true;
        }
        if (watched == cmbselect) {
            // The order in which a double click steps. Each text must also be in dednSelections(),
            // which supplies the box's entries and against which cmbselectChange checks.
            static const QStringList order = {QStringLiteral("All Deductions"), QStringLiteral("Standard only"), QStringLiteral("Short Time only"),
                                              QStringLiteral("All Except PAYE"), QStringLiteral("All Except Short Time"), QStringLiteral("Sundry only")};
            const int at = int(order.indexOf(cmbselect->currentText()));
            // The remainder wraps the step round: "Sundry only" is at 5, and (5 + 1) % 6 gives 0,
            // "All Deductions". A text that is not in the list has index -1, which also leads to
            // 0.
            cmbselect->setCurrentText(order[(at + 1) % order.size()]);
            return true;
        }
    }
    // The year and the two option boxes take digits only: their options change by the list or a double click.
    if (event->type() == QEvent::KeyPress && refuseNumberKey(static_cast<QKeyEvent*>(event), NumericSet::Digits)) return true;
    return QDialog::eventFilter(watched, event);
}

void Tqvytdcodes::FormCreate()
{
    Context& c = ctx();
    a003startup();
    edtcompany->setText(c.c2comp + QStringLiteral("  ") + c.c2name);
    edttaxyear->setText(QString::number(c.c2taxyear));
    c.callmode = QStringLiteral("P");
    c.viewyear = c.c2taxyear;
    // Needs viewyear set to the current tax year beforehand and may move it back one year when
    // that year has no pay update, so 2024 would become 2023. The year edit and the grids are
    // filled afterwards for that reason.
    a137thisyrlastyr();
    edtupdates->setText(QString::number(c.yearupdates));
    edtscryear->setText(QString::number(c.viewyear));
    refresh();
}

void Tqvytdcodes::refresh()
{
    const int year = ctx().viewyear;
    try {
        // Each grid is emptied just before its own read, so rows do not pile up over repeated
        // calls and a read that fails leaves that grid empty.
        dbgallow->setRowCount(0);
        for (const YtdCodeTotal& t : companyAllowTotals(year, cmbsalary->currentText() == QLatin1String("Yes")))
            appendGridRow(dbgallow, {QString::number(t.code), t.desc, formatFloat(t.qty, kAmount), formatFloat(t.amt, kAmount)});
        dbgdedn->setRowCount(0);
        for (const YtdCodeTotal& t : companyDednTotals(year, cmbselect->currentText()))
            appendGridRow(dbgdedn, {QString::number(t.code), t.desc, formatFloat(t.amt, kAmount)});
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot read the Company Year To Date Totals\n") + err.message());
    }
}

void Tqvytdcodes::cmbsalaryChange()
{
    if (cmbsalary->currentText() != QLatin1String("Yes") && cmbsalary->currentText() != QLatin1String("No")) {
        // The correction changes the text and would call this handler again through the signal.
        // With loading_ set, the nested signal is passed over and the totals are read once, by the
        // refresh below.
        loading_ = true;
        cmbsalary->setCurrentText(QStringLiteral("Yes"));
        loading_ = false;
    }
    refresh();
}

void Tqvytdcodes::cmbselectChange()
{
    // A text outside the known selections falls back to "All Deductions" before it can reach
    // companyDednTotals.
    if (!dednSelections().contains(cmbselect->currentText())) {
        loading_ = true;
        cmbselect->setCurrentText(QStringLiteral("All Deductions"));
        loading_ = false;
    }
    refresh();
}

void Tqvytdcodes::edtscryearClick()
{
    Context& c = ctx();
    LineEditField year(edtscryear);
    // n25chgyear reports its outcome through viewyear, so the old value is kept for comparison. If
    // the year stays the same, nothing is read again.
    const int before = c.viewyear;
    n25chgyear(year);
    if (c.viewyear != before)
        changeYear(c.viewyear);
}

void Tqvytdcodes::changeYear(int year)
{
    // Already set when the call comes from edtscryearClick, but other callers pass only the year,
    // and refresh takes it from the context.
    ctx().viewyear = year;
    edtscryear->setText(QString::number(year));
    refresh();
}

bool Tqvytdcodes::btnpreviewClick()
{
    try {
        YtdCodesForm form;
        // The form is filled before previewForm selects and outputs it. A database error in either
        // step ends in the message below and a result of false.
        form.open(companyAllowTotals(ctx().viewyear, cmbsalary->currentText() == QLatin1String("Yes")));
        return previewForm(form);
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Company Year to Date Allowances\n") + err.message());
        return false;
    }
}

bool Tqvytdcodes::btnvdednClick()
{
    try {
        YtdCdednsForm form;
        form.open(companyDednTotals(ctx().viewyear, cmbselect->currentText()));
        return previewForm(form);
    } catch (const DbError& err) {
        dialogs().error(QStringLiteral("Cannot print the Company Year to Date Company Deductions\n") + err.message());
        return false;
    }
}

} // namespace qv
