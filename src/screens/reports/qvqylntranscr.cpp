/*
 * Collects the options of the loan transaction report and runs it once. activateOptions sets the
 * defaults, fills the loan code grid and brings the period range into the current year; the period
 * boxes and the grid then change the context and chosenCode_. loanOptions gathers controls,
 * context and frame ranges into one request, which serves both the file title and runReport. The
 * period range lives in the context, where the period dialog changes it, so showPeriods has to
 * follow such a change to bring the boxes and the file name up to date.
 */
#include "screens/reports/qvqylntranscr.h"

#include "screens/common/namedwidgets.h"
#include "screens/reports/qvqfmedaidscr.h"
#include "screens/reports/qvqgagricnecscr.h"
#include "screens/reports/qvqgidnoscr.h"
#include "screens/reports/qvqgleavescr.h"
#include "screens/reports/qvqgloandedscr.h"
#include "screens/reports/qvqgltranscr.h"
#include "screens/reports/qvqgmedexpscr.h"
#include "screens/reports/qvqgsubsscr.h"
#include "screens/reports/qvqkloanintscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

Tqvqylntran::Tqvqylntran(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqylntran"), QStringLiteral("Loan Transaction Report"), parent)
{
    // The number is copied while the screen is built, so a later change of reportno in the context
    // does not switch the kind of report. A value other than 2 counts as 1.
    reportno_ = ctx().reportno == 2 ? 2 : 1;
    btnpreview->setText(QStringLiteral("Pre&view"));
    btnpdf->setText(QStringLiteral("PD&F (F10)"));
    btnexcel->setText(QStringLiteral("Excel File (F9)"));
    btnexit->setText(QStringLiteral("E&xit"));

    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->hide();
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* periods = new QGridLayout;
    periods->addWidget(makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From")), 0, 0);
    periods->addWidget(edtfromperiod, 0, 1);
    periods->addWidget(edtfromdate, 0, 2);
    periods->addWidget(makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To")), 1, 0);
    periods->addWidget(edttoperiod, 1, 1);
    periods->addWidget(edttodate, 1, 2);
    options->addLayout(periods, optionRows++, 0, 1, 2);

    cmbpdup = yesNoBox(QStringLiteral("cmbpdup"), QStringLiteral("lblspecific"), QStringLiteral("Include Paid Up Loans"), kYes);
    cmbtrans = yesNoBox(QStringLiteral("cmbtrans"), QStringLiteral("lbltrans"), QStringLiteral("Print Transactions"), kYes);
    cmbspecific = yesNoBox(QStringLiteral("cmbspecific"), QStringLiteral("lblspecifictype"), QStringLiteral("Print Specific Loan Type"), kNo);
    // The helper fills the five pointers through their addresses, so it has to come before the
    // connections and event filters below that use the grid and the boxes.
    makeLoanCodePanel({&lblcode, &lbldesc, &edtdedn, &edtdesc, &dbgdedn}, "edtdedn", "edtdesc");
    cmbemployee = yesNoBox(QStringLiteral("cmbemployee"), QStringLiteral("lblemployee"), QStringLiteral("Print Employee Totals"), kNo);

    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { cmbspecificChange(); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { dbgdednCellClick(row); });
    for (QWidget* w : {static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(edttoperiod),
                       static_cast<QWidget*>(edttodate), static_cast<QWidget*>(edtdedn), static_cast<QWidget*>(edtdesc)})
        w->installEventFilter(this);
}

void Tqvqylntran::activateOptions()
{
    Context& c = ctx();
    c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.c2taxyear));
    imgpreview->setVisible(reportno_ == 1);
    cmbpdup->setCurrentText(kYes);
    cmbtrans->setCurrentText(kYes);
    cmbspecific->setCurrentText(kNo);
    cmbemployee->setCurrentText(kNo);
    cmbnewpage->setCurrentText(kNo);
    // Zero means that no loan code is chosen; loanOptions then leaves specific false even with the
    // combo at yes.
    chosenCode_ = 0;
    // The loan codes of the company.
    dbgdedn->setRowCount(0);
    // The bounds are exclusive, so codes 500 to 550 are listed. The grid is emptied first because
    // each activation fills it anew.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn < 551 and d1dedn > 499 "
                                                    "order by d1dedn"),
                                     {c.c2comp});
    while (q.next()) {
        const int row = dbgdedn->rowCount();
        dbgdedn->insertRow(row);
        dbgdedn->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
        dbgdedn->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // The start is put right first because the end is tested against it. With c2period 9, a range
    // of 12 to 3 becomes 1 to 3, and a range of 4 to 3 becomes 4 to 9.
    if (c.fromperiod < 1 || c.fromperiod > c.c2period)
        c.fromperiod = 1;
    if (c.toperiod < c.fromperiod || c.toperiod > c.c2period)
        c.toperiod = c.c2period;
    // Called directly because the combo sends no change signal when it already stood at no, and
    // the code panel would then keep its earlier visibility.
    cmbspecificChange();
    showPeriods();
}

void Tqvqylntran::showPeriods()
{
    const Context& c = ctx();
    // A period outside the payday table gives an empty date instead of reading past its end.
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    edtfromdate->setText(payday(c.fromperiod));
    edttodate->setText(payday(c.toperiod));
    buildFileName();
}

// Shows or hides the whole code panel. Turning it on picks the first code at once, so a code is in
// hand without a click; with an empty grid chosenCode_ keeps its value. Turning it off also keeps
// the code, which loanOptions then does not count as specific.
void Tqvqylntran::cmbspecificChange()
{
    const bool on = cmbspecific->currentText() == kYes;
    for (QWidget* w : {static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(lblcode), static_cast<QWidget*>(lbldesc),
                       static_cast<QWidget*>(edtdedn), static_cast<QWidget*>(edtdesc)})
        w->setVisible(on);
    if (on) {
        if (dbgdedn->rowCount() > 0) {
            dbgdednCellClick(0);
            dbgdedn->setFocus();
        }
    } else {
        btnpreview->setFocus();
    }
}

void Tqvqylntran::dbgdednCellClick(int row)
{
    if (row < 0 || row >= dbgdedn->rowCount())
        return;
    dbgdedn->selectRow(row);
    // The code is held here for loanOptions and also put into the context.
    chosenCode_ = dbgdedn->item(row, 0)->text().toInt();
    ctx().dedncode = chosenCode_;
    edtdedn->setText(dbgdedn->item(row, 0)->text());
    edtdesc->setText(dbgdedn->item(row, 1)->text());
}

void Tqvqylntran::periodBoxClick(bool from)
{
    Context& c = ctx();
    // The letter tells the period dialog which end is being chosen, so it is set before the call.
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // The start wins when the ends cross. With a start of 6, choosing 3 as the end gives 6 to 6,
    // and moving the start to 8 with an end of 5 gives 8 to 8.
    if (c.toperiod < c.fromperiod)
        c.toperiod = c.fromperiod;
    showPeriods();
}

LoanTransOptions Tqvqylntran::loanOptions() const
{
    const Context& c = ctx();
    LoanTransOptions o;
    o.reportno = reportno_;
    o.year = c.c2taxyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    o.paidUp = cmbpdup->currentText() == kYes;
    o.transactions = cmbtrans->currentText() == kYes;
    o.specific = cmbspecific->currentText() == kYes && chosenCode_ != 0;
    o.code = chosenCode_;
    o.employeeTotals = cmbemployee->currentText() == kYes;
    o.newPage = cmbnewpage->currentText() == kYes;
    o.ranges = frameOptions();
    return o;
}

QString Tqvqylntran::question(const QString& printmode) const
{
    // The empty text stands for no question, which is how the F5 and F9 runs skip the
    // confirmation.
    if (atOnce_)
        return {};
    if (printmode == QLatin1String("E"))
        return QStringLiteral("Are you sure you want to create this Excel File?");
    return ReportFrameScreen::question(printmode);
}

bool Tqvqylntran::runReport()
{
    // The name is built again here so that it reflects the options as they stand at the run.
    buildFileName();
    const bool ok = loanTransPreview(loanOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    // One run, then the screen closes.
    btnexitClick();
    return ok;
}

void Tqvqylntran::runAtOnce(const QString& printmode)
{
    // The flag covers just this one call, since question reads it while the click handler runs. A
    // mode other than "E" goes to the preview.
    atOnce_ = true;
    if (printmode == QLatin1String("E"))
        btnexcelClick();
    else
        btnpreviewClick();
    atOnce_ = false;
}

void Tqvqylntran::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        runAtOnce(QStringLiteral("P"));
        return;
    }
    if (e->key() == Qt::Key_F9) {
        runAtOnce(QStringLiteral("E"));
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

// A click on either box of a period end opens the period dialog for that end, and a click on the
// loan code boxes sends the focus to the grid, where the code is picked. These clicks are consumed
// here.
bool Tqvqylntran::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
        if (watched == edtdedn || watched == edtdesc) {
            dbgdedn->setFocus();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // F5 and F9 pressed inside a watched box are passed to the screen's own key handler and
        // stopped there, so they act the same wherever the focus is among those boxes.
        if (k->key() == Qt::Key_F5 || k->key() == Qt::Key_F9) {
            keyPressEvent(k);
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

void installLoanReportScreens()
{
    // Registers a factory under each class name; a screen is built when its factory is called,
    // with the parent given then.
    ScreenRegistry& r = screens();
    r.registerScreen(QStringLiteral("Tqvqylntran"), [](QWidget* parent) -> QDialog* { return new Tqvqylntran(parent); });
    r.registerScreen(QStringLiteral("Tqvqkloanint"), [](QWidget* parent) -> QDialog* { return new Tqvqkloanint(parent); });
    r.registerScreen(QStringLiteral("Tqvqgsubs"), [](QWidget* parent) -> QDialog* { return new Tqvqgsubs(parent); });
    r.registerScreen(QStringLiteral("Tqvqgmedexp"), [](QWidget* parent) -> QDialog* { return new Tqvqgmedexp(parent); });
    r.registerScreen(QStringLiteral("Tqvqfmedaid"), [](QWidget* parent) -> QDialog* { return new Tqvqfmedaid(parent); });
    r.registerScreen(QStringLiteral("Tqvqfmedaida"), [](QWidget* parent) -> QDialog* { return new Tqvqfmedaida(parent); });
    r.registerScreen(QStringLiteral("Tqvqkamedaid"), [](QWidget* parent) -> QDialog* { return new Tqvqkamedaid(parent); });
    r.registerScreen(QStringLiteral("Tqvqgidno"), [](QWidget* parent) -> QDialog* { return new Tqvqgidno(parent); });
    r.registerScreen(QStringLiteral("Tqvqgagricnec"), [](QWidget* parent) -> QDialog* { return new Tqvqgagricnec(parent); });
    r.registerScreen(QStringLiteral("Tqvqgloanded"), [](QWidget* parent) -> QDialog* { return new Tqvqgloanded(parent); });
    r.registerScreen(QStringLiteral("Tqvqgleave"), [](QWidget* parent) -> QDialog* { return new Tqvqgleave(parent); });
    r.registerScreen(QStringLiteral("Tqvqgltran"), [](QWidget* parent) -> QDialog* { return new Tqvqgltran(parent); });
    r.registerScreen(QStringLiteral("Tqvqglptran"), [](QWidget* parent) -> QDialog* { return new Tqvqglptran(parent); });
}

} // namespace qv
