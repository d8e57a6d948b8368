/*
 * Gathers the choices for a loan interest report, runs it once and closes the screen.
 * activateOptions resets the boxes and reads the company's loan codes into a grid;
 * cmbspecificChange and dbgdednCellClick then keep the grid, the code boxes and chosenCode_ in
 * step. runReport takes the choices through interestOptions at the moment of the run. The year is
 * shared state: it lives in ctx().viewyear, and the box on the screen displays it but is not read
 * back.
 */
#include "screens/reports/qvqkloanintscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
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

Tqvqkloanint::Tqvqkloanint(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqkloanint"), QStringLiteral("Current Loan Interest Transactions"), parent)
{
    pptRangeShown = false;
    employeeRangeShown = false;
    btnpreview->setText(QStringLiteral("Pre&view (F5)"));
    btnpdf->setText(QStringLiteral("PD&F (F10)"));
    btnexit->setText(QStringLiteral("E&xit Program (Esc)"));
    btnexcel->hide();
    edtscryear = makeEdit(this, "edtscryear", true);
    auto* year = new QGridLayout;
    year->addWidget(makeLabel(this, "lblyear", QStringLiteral("Tax Year to Print")), 0, 0);
    year->addWidget(edtscryear, 0, 1);
    options->addLayout(year, optionRows++, 0, 1, 2);
    cmball = yesNoBox(QStringLiteral("cmball"), QStringLiteral("lblall"), QStringLiteral("Print All Periods"), kNo);
    cmbspecific = yesNoBox(QStringLiteral("cmbspecific"), QStringLiteral("lblspecific"), QStringLiteral("Print Specific Loan Code"), kNo);
    // The panel fills these member pointers, so it has to come before the connect on dbgdedn and
    // the filter loop below, which use them.
    makeLoanCodePanel({&lblcode, &lbldesc, &edtloan, &edtldesc, &dbgdedn}, "edtloan", "edtldesc");
    cmbabsent = yesNoBox(QStringLiteral("cmbabsent"), QStringLiteral("lblabsent"), QStringLiteral("Print Absent Employees"), kNo);
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this] { cmbspecificChange(); });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { dbgdednCellClick(row); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtloan), static_cast<QWidget*>(edtldesc)})
        w->installEventFilter(this);
}

void Tqvqkloanint::activateOptions()
{
    Context& c = ctx();
    imgexcel->hide();
    cmbabsent->hide();
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblabsent")))
        l->hide();
    cmbspecific->setCurrentText(kNo);
    cmbnewpage->setCurrentText(kNo);
    cmbabsent->setCurrentText(kNo);
    cmball->setCurrentText(kNo);
    // Zero means that no year is being viewed yet; the current tax year takes its place, and
    // interestOptions falls back in the same way.
    if (c.viewyear == 0)
        c.viewyear = c.c2taxyear;
    edtscryear->setText(QString::number(c.viewyear));
    chosenCode_ = 0;
    dbgdedn->setRowCount(0);
    // Both bounds are strict, so the grid holds codes 500 to 550, while 499 and 551 are left out.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn < 551 and d1dedn > 499 "
                                                    "order by d1dedn"),
                                     {c.c2comp});
    while (q.next()) {
        const int row = dbgdedn->rowCount();
        dbgdedn->insertRow(row);
        dbgdedn->setItem(row, 0, new QTableWidgetItem(q.value(0).toString()));
        dbgdedn->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // Called directly, because setting a box to the text it already holds emits no change signal.
    // It has to follow the filling of the grid, since it counts the rows.
    cmbspecificChange();
    buildFileName();
}

void Tqvqkloanint::cmbspecificChange()
{
    const bool on = cmbspecific->currentText() == kYes;
    for (QWidget* w : {static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(lblcode), static_cast<QWidget*>(lbldesc),
                       static_cast<QWidget*>(edtloan), static_cast<QWidget*>(edtldesc)})
        w->setVisible(on);
    // Yes picks the first code at once. With an empty grid chosenCode_ stays 0 and interestOptions
    // does not ask for a specific code.
    if (on && dbgdedn->rowCount() > 0) {
        dbgdednCellClick(0);
        dbgdedn->setFocus();
    }
}

void Tqvqkloanint::dbgdednCellClick(int row)
{
    // item() gives null outside the grid, so the row is checked before its cells are read.
    if (row < 0 || row >= dbgdedn->rowCount())
        return;
    dbgdedn->selectRow(row);
    chosenCode_ = dbgdedn->item(row, 0)->text().toInt();
    ctx().dedncode = chosenCode_;
    edtloan->setText(dbgdedn->item(row, 0)->text());
    edtldesc->setText(dbgdedn->item(row, 1)->text());
}

void Tqvqkloanint::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    edtscryear->setText(QString::number(ctx().viewyear));
}

LoanInterestReportOptions Tqvqkloanint::interestOptions() const
{
    const Context& c = ctx();
    LoanInterestReportOptions o;
    o.year = c.viewyear ? c.viewyear : c.c2taxyear;
    o.period = c.c2period;
    o.allPeriods = cmball->currentText() == kYes;
    // Yes alone is not enough, a code must be chosen as well. With No and chosenCode_ at 510 the
    // flag is false, although 510 still goes along in code.
    o.specific = cmbspecific->currentText() == kYes && chosenCode_ != 0;
    o.code = chosenCode_;
    o.newPage = cmbnewpage->currentText() == kYes;
    return o;
}

bool Tqvqkloanint::runReport()
{
    const bool ok = loanInterestPreview(interestOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.marked;
    showCounts(n);
    // One run, then the screen closes.
    btnexitClick();
    return ok;
}

void Tqvqkloanint::keyPressEvent(QKeyEvent* e)
{
    // No spreadsheet output.
    if (e->key() == Qt::Key_F8) {
        e->accept();
        return;
    }
    ReportFrameScreen::keyPressEvent(e);
}

bool Tqvqkloanint::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true keeps the press from the box itself: the year box opens the year choice, and
    // the code boxes pass the focus to the grid.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtloan || watched == edtldesc) {
            dbgdedn->setFocus();
            return true;
        }
    }
    // A key pressed in a filtered box arrives here before keyPressEvent can see it, so F8 is
    // dropped in both places.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F8)
        return true;
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
