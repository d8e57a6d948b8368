/*
 * Compares an employer's pay figures from three sources for one year and a range of periods, and
 * marks where they differ. FormActivate loads the year and hides the figure columns; picking
 * another year runs setupYear again, while picking periods only refreshes the range and its
 * totals. btnaccumClick checks the range, clears the last result and calls compare, which fills
 * the grid, the verdict and the staff count. The shared context carries year and range between
 * these steps, so the boxes and the context have to be kept in step. Leaving through btnexitClick
 * also closes the database side.
 */
#include "screens/repairs/qvytdcfscr.h"

#include "common/calendar.h"
#include "common/connect.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/paystate.h"
#include "common/sqlhelpers.h"
#include "common/startup.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "repairs/balancecompare.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace qv {

namespace {

// The figure grid: the transactions with their marks, the by-period figures, the control totals
// with their marks.
enum GridColumn { GcTransactions, GcTransactionMark, GcByPeriod, GcControl, GcControlMark, GcCount };

// "#,###,###,###,##0.00"
QString money(long double v)
{
    // QLocale has no long double overload, hence the cast. The fixed English locale gives the same
    // separators on every machine: 1234567.5 becomes 1,234,567.50.
    return QLocale(QLocale::English).toString(double(v), 'f', 2);
}

// A grid of the control totals by period: cells picked one at a time, as Qt picks them.
QTableWidget* totalsGrid(QWidget* parent, const char* name, bool withUsd)
{
    // The headings must keep the order of the columns selected in fillTotals, which fills cells by
    // position. The optional fifth heading belongs to c7nstamt.
    QStringList heads{QStringLiteral("C7PERIOD"), QStringLiteral("Count"), QStringLiteral("Date"), QStringLiteral("UseN")};
    if (withUsd) heads << QStringLiteral("%age US$");
    return makeGrid(parent, name, heads, {.pickRows = false, .oneRow = false});
}

// The company's currency mode in words.
QString currencyCaption(int year, const QString& mode, const QString& q1flag41)
{
    // 2019 has its own set of mode letters, so the year is tested first. A mode without a match
    // reads "No US$" in 2019 and "Salaries in US$" in other years.
    if (year == 2019) {
        if (mode == QLatin1String("I")) return QStringLiteral("Included in Basic");
        if (mode == QLatin1String("B")) return QStringLiteral("All Basic");
        if (mode == QLatin1String("A")) return QStringLiteral("Just US$");
        if (mode == QLatin1String("C")) return QStringLiteral("%age of Gross");
        if (mode == QLatin1String("E")) return QStringLiteral("Both Currencies");
        return QStringLiteral("No US$");
    }
    // This flag wins over the mode: with mode C the caption is "Percentage of Net" if it is Y, and
    // "Percentage of Gross" if not.
    if (q1flag41 == QLatin1String("Y")) return QStringLiteral("Percentage of Net");
    if (mode == QLatin1String("C")) return QStringLiteral("Percentage of Gross");
    if (mode == QLatin1String("E")) return QStringLiteral("Both Currencies");
    if (mode == QLatin1String("N")) return QStringLiteral("ZWG Salaries");
    return QStringLiteral("Salaries in US$");
}

} // namespace

Tqvytdcf::Tqvytdcf(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvytdcf"));
    setWindowTitle(QStringLiteral("Compare File Balances"));
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    lblversion = makeLabel(this, "lblversion", QString());
    head->addWidget(edtcompany, 0, 0);
    head->addWidget(edtcompanyname, 0, 1, 1, 3);
    head->addWidget(lblversion, 0, 4);
    edttaxyear = makeEdit(this, "edttaxyear", true);
    edtupdates = makeEdit(this, "edtupdates", true);
    edtscryear = makeEdit(this, "edtscryear",
                          EditForm{.readOnly = true, .hint = QStringLiteral("Click here to See figures for another financial year")});
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    edtcurrent = makeEdit(this, "edtcurrent", true);
    edtytd = makeEdit(this, "edtytd", true);
    edtstaff = makeEdit(this, "edtstaff", true);
    edtcotstaff = makeEdit(this, "edtcotstaff", true);
    // The position in this table is the grid column. The two date boxes placed below in columns 3
    // and 4 rely on it to stand under Pay Period From and To.
    const std::pair<const char*, QLineEdit*> boxes[] = {
        {"Tax Year", edttaxyear},        {"Updates", edtupdates},          {"Year", edtscryear},
        {"Pay Period From", edtfromperiod}, {"Pay Period To", edttoperiod}, {"YTD Employees", edtcurrent},
        {"Total Employees", edtytd},     {"Employees Included", edtstaff}, {"Staff in Control Totals", edtcotstaff}};
    int col = 0;
    for (const auto& [caption, edit] : boxes) {
        QLabel* l = makeLabel(this, QString(QStringLiteral("lbl") + edit->objectName().mid(3)), QString::fromLatin1(caption));
        head->addWidget(l, 1, col);
        head->addWidget(edit, 2, col++);
    }
    head->addWidget(edtfromdate, 3, 3);
    head->addWidget(edttodate, 3, 4);
    lblusenostra = makeLabel(this, "lblusenostra", QStringLiteral("Currency Flag"));
    head->addWidget(lblusenostra, 3, 0, 1, 3);
    top->addLayout(head);

    auto* middle = new QHBoxLayout;
    dbgcotots = totalsGrid(this, "dbgcotots", false);
    dbgpcotots = totalsGrid(this, "dbgpcotots", true);
    middle->addWidget(dbgcotots);
    middle->addWidget(dbgpcotots);
    grdfigures = makeGrid(this, "grdfigures", GcCount, {.pickRows = false, .oneRow = false, .rowHeads = true});
    // One row for each BalanceRow value. compare uses the same numbers to index cells and marks,
    // so labels and figures line up only while both follow that enum.
    grdfigures->setRowCount(BrRowCount);
    grdfigures->setHorizontalHeaderLabels({QStringLiteral("Transactions\n(qvtran)"), QString(),
                                           QStringLiteral("Allows/Dedns\nby Period\n(qvytdallow/dedn)\nUsed for FDS / P6"),
                                           QStringLiteral("Control Totals\n(qvcotots)"), QString()});
    QStringList rows;
    for (int r = 0; r < BrRowCount; ++r) rows << balanceRowLabel(BalanceRow(r));
    grdfigures->setVerticalHeaderLabels(rows);
    middle->addWidget(grdfigures, 1);
    top->addLayout(middle, 1);

    lblwait = makeLabel(this, "lblwait", QStringLiteral("Please wait whilst we accumulate the amounts"));
    lblverdict1 = makeLabel(this, "lblverdict1", QString());
    lblverdict2 = makeLabel(this, "lblverdict2", QString());
    // Hidden at first: the wait text appears during a comparison, the verdict lines after one that
    // has something to say.
    for (QLabel* l : {lblwait, lblverdict1, lblverdict2}) {
        l->hide();
        top->addWidget(l);
    }

    auto* buttons = new QHBoxLayout;
    btnaccum = makeButton(this, "btnaccum", QStringLiteral("&Compare Files (F9)"));
    imgexit = makeButton(this, "imgexit", QStringLiteral("Exit"), {.hint = QStringLiteral("Exit Screen (Esc)")});
    btnexit = makeButton(this, "btnexit", QStringLiteral("Exit"));
    btnexit->hide();
    for (QPushButton* b : {btnaccum, imgexit, btnexit})
        buttons->addWidget(b);
    top->addLayout(buttons);

    connect(btnaccum, &QPushButton::clicked, this, &Tqvytdcf::btnaccumClick);
    // The visible Exit button forwards to the hidden one, so both end in btnexitClick. click()
    // works on a hidden button as long as it is enabled.
    connect(imgexit, &QPushButton::clicked, btnexit, &QPushButton::click);
    connect(btnexit, &QPushButton::clicked, this, &Tqvytdcf::btnexitClick);
    for (QLineEdit* e : {edtscryear, edtfromperiod, edttoperiod}) e->installEventFilter(this);
}

// Activation happens on the first show only. Showing the dialog again, for example after it was
// minimised, must not throw away the chosen year and result.
void Tqvytdcf::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!activated) {
        activated = true;
        FormActivate();
    }
}

void Tqvytdcf::FormActivate()
{
    Context& c = ctx();
    setWindowState(windowState() | Qt::WindowMaximized);
    for (QTableWidget* g : {dbgcotots, dbgpcotots}) g->setMinimumHeight(300);
    // The grid stays without figure columns until a comparison has filled it.
    for (int col = 0; col < GcCount; ++col) grdfigures->setColumnHidden(col, true);
    a003startup();
    edttaxyear->setText(QString::number(c.viewyear));
    // Must be set before setupYear, which reads the year back from this box.
    edtscryear->setText(QString::number(c.viewyear));
    lblversion->setText(programVersionLabel());
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // Qt doesn't support exceptions that escape from an event handler, so a failure is reported
    // here and the screen stays open.
    try {
        setupYear();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
}

// Reloads everything that depends on the year in edtscryear: staff counts, number of updates,
// period range, totals and currency caption. It runs at activation and after a new year is picked.
// The context fields are set in between the calls, so the order of the steps matters.
void Tqvytdcf::setupYear()
{
    Context& c = ctx();
    n412mastercount();
    edtcurrent->setText(QString::number(sqlvars().empcountyear));
    edtytd->setText(QString::number(sqlvars().empcountall));
    // toInt returns 0 for empty or non-numeric text.
    c.viewyear = edtscryear->text().toInt();
    a236updatesscryear();
    edtupdates->setText(QString::number(c.yearupdates));
    c.viewperiod = c.yearupdates;
    c.workyear = c.viewyear;
    a08rdcodate();
    c.lastyearok = QStringLiteral("Y");
    a137thisyrlastyr();
    // Written a second time so that the boxes show the year and updates the context holds after
    // the calls above.
    edtscryear->setText(QString::number(c.viewyear));
    edtupdates->setText(QString::number(c.yearupdates));
    // Repairs an unset or reversed range. With 0 to 0 and 7 updates the result is 1 to 7; with 3
    // to 2 and 1 update it is 3 to 3, because the end may not fall before the start. A valid range
    // is kept.
    if (c.fromperiod < 1) c.fromperiod = 1;
    if (c.toperiod < c.fromperiod) c.toperiod = qMax(c.fromperiod, c.yearupdates);
    showRange();
    lblusenostra->setText(currencyCaption(c.viewyear, c.p7flag122, c.q1flag41));
    a312storenstusage();
    grdfigures->setColumnHidden(GcControl, true);
    // Both grids receive the same rows, and only one is visible: the one with the percentage
    // column in period mode C, the other in the rest.
    const bool percentage = c.periodmode == QLatin1String("C");
    dbgpcotots->setVisible(percentage);
    dbgcotots->setVisible(!percentage);
}

// Passes the four boxes to n160newrange and then reloads the totals for the range in the context.
// The wrappers are locals that the struct points to, so the struct must not be kept beyond this
// call.
void Tqvytdcf::showRange()
{
    RangeDisplay d;
    LineEditField from(edtfromperiod), to(edttoperiod), fromdate(edtfromdate), todate(edttodate);
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdate;
    d.showedit4.text = &todate;
    n160newrange(d);
    fillTotals();
}

void Tqvytdcf::fillTotals()
{
    const Context& c = ctx();
    // Emptied before the query, so a query that fails leaves no rows of an earlier range on view.
    for (QTableWidget* g : {dbgcotots, dbgpcotots}) g->setRowCount(0);
    // The left join keeps a period that has no matching qvcodates row; its date cell is then
    // blank. Both ends of the range are included.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select c7period, c7count, c3payday, c7usenostra, c7nstamt from qvcotots left join qvcodates on "
                                                    "c3comp = c7comp and c3year = c7taxyear and c3period = c7period where c7comp = ? "
                                                    "and c7taxyear = ? and c7period >= ? and c7period <= ? and c7ppt = '999' order by c7period"),
                                     {c.c2comp, c.viewyear, c.fromperiod, c.toperiod});
    while (q.next()) {
        for (QTableWidget* g : {dbgcotots, dbgpcotots}) {
            const int row = g->rowCount();
            g->insertRow(row);
            // Stops at each grid's own column count: the four-column grid never reaches c7nstamt,
            // the fifth value of the query.
            for (int col = 0; col < g->columnCount(); ++col) g->setItem(row, col, new QTableWidgetItem(q.value(col).toString().trimmed()));
        }
    }
}

// The picker gets the year box to work on, and setupYear then takes the year from that same box.
void Tqvytdcf::edtscryearClick()
{
    LineEditField sender(edtscryear);
    try {
        n25chgyear(sender);
        setupYear();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
}

void Tqvytdcf::periodClick()
{
    // The range dialog is a hook that may be unset, and calling an empty one would fail; the user
    // gets a message instead.
    if (!rangeDialogs().showperiodrange) {
        dialogs().message(kScreenNotBuilt);
        return;
    }
    try {
        // A false result leaves the range and the totals as they were.
        if (rangeDialogs().showperiodrange()) showRange();
    } catch (const std::exception& e) {
        dialogs().error(failureCause(e));
    }
}

// Starts a comparison from the button or F9. The running flag stops a second start, which matters
// for F9 because hiding the button doesn't disable the key.
void Tqvytdcf::btnaccumClick()
{
    if (running) return;
    Context& c = ctx();
    const int from = edtfromperiod->text().toInt(), to = edttoperiod->text().toInt();
    // Only a single period is refused. With 7 updates, 8 to 8 gets the message, but 6 to 8 goes on
    // and compares what exists.
    if (from == to && from > c.yearupdates) {
        dialogs().message(QStringLiteral("No Updates Run for this Period"));
        return;
    }
    running = true;
    lblwait->show();
    lblverdict1->hide();
    lblverdict2->hide();
    btnaccum->hide();
    imgexit->hide();
    // Old figures are hidden and cleared first, so that a comparison that fails can't leave an
    // earlier result looking like the new one.
    for (int col = 0; col < GcCount; ++col) grdfigures->setColumnHidden(col, true);
    grdfigures->clearContents();
    n412mastercount();
    edtcurrent->setText(QString::number(sqlvars().empcountyear));
    edtytd->setText(QString::number(sqlvars().empcountall));
    // The staff of the control totals only for a single period; without its company-total row the
    // box is emptied rather than left at an earlier run's count.
    edtcotstaff->setVisible(from == to);
    if (from == to) {
        const QVariant count = dm().ibquorin.scalar(QStringLiteral("select c7count from qvcotots where c7comp = ? and c7ppt = '999' and "
                                                                   "c7taxyear = ? and c7period = ?"),
                                                    {c.c2comp, c.viewyear, from});
        // An invalid value and a null column both count as no figure; a stored 0 is still shown as
        // 0.
        edtcotstaff->setText(count.isValid() && !count.isNull() ? QString::number(count.toInt()) : QString());
    }
    try {
        compare();
    } catch (const std::exception& e) {
        dialogs().error(QStringLiteral("The balances could not be compared: ") + failureCause(e));
    }
    // Reached after success and after a caught failure alike, so the buttons come back and the
    // screen can be used again.
    lblwait->hide();
    btnaccum->show();
    imgexit->show();
    running = false;
}

void Tqvytdcf::compare()
{
    Context& c = ctx();
    const int from = edtfromperiod->text().toInt(), to = edttoperiod->text().toInt();
    const int year = edtscryear->text().toInt();
    c.viewyear = year;
    // Everything below only displays this result. If the call throws, none of the grid, verdict or
    // staff boxes is touched.
    const BalanceComparison r = compareBalances(year, from, to);
    // Puts the compared range into the context, whatever it held when the comparison ended.
    c.fromperiod = from;
    c.toperiod = to;

    for (int row = 0; row < BrRowCount; ++row) {
        const bool diff = row == BrDiffGross || row == BrDiffNet;
        // Maps a result column to its grid column. The mark column in between shifts the last one,
        // so the control figures land in GcControl. The list has three entries, and BcColumnCount
        // must not exceed that.
        const int cols[] = {GcTransactions, GcByPeriod, GcControl};
        for (int i = 0; i < BcColumnCount; ++i) {
            // The difference rows have no by-period figure, so that cell is left out.
            if (diff && i == BcByPeriod) continue;
            // The difference flags hold two entries, index 0 for the transactions and 1 for the
            // control totals; the comparison with BcControl yields that index. Ordinary rows are
            // shown without a test.
            const bool shown = !diff || (row == BrDiffGross ? r.diffGross[i == BcControl] : r.diffNet[i == BcControl]);
            if (!shown) continue;
            auto* item = new QTableWidgetItem(money(r.cells[size_t(i)][size_t(row)]));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdfigures->setItem(row, cols[i], item);
        }
        // Side 0 is the transactions, marked in red, and side 1 the control totals, marked in dark
        // yellow. A row can carry both marks.
        for (int side = 0; side < 2; ++side)
            if (r.marks[size_t(side)][size_t(row)]) {
                auto* mark = new QTableWidgetItem(QStringLiteral("*"));
                mark->setForeground(side == 0 ? Qt::red : Qt::darkYellow);
                grdfigures->setItem(row, side == 0 ? GcTransactionMark : GcControlMark, mark);
            }
    }
    // A difference row is useful only if at least one side has a difference, so otherwise the
    // whole row goes. This is set both ways on each run, which brings back a row hidden earlier.
    grdfigures->setRowHidden(BrDiffGross, !(r.diffGross[0] || r.diffGross[1]));
    grdfigures->setRowHidden(BrDiffNet, !(r.diffNet[0] || r.diffNet[1]));
    grdfigures->setRowHidden(BrUsdSalary, !r.usdSalaryShown);
    for (int col : {GcTransactions, GcTransactionMark, GcByPeriod, GcControlMark}) grdfigures->setColumnHidden(col, false);

    const QStringList verdict = verdictTexts(r.verdict);
    if (!verdict.isEmpty()) {
        lblverdict1->setText(verdict.value(0));
        // value() returns an empty string past the end of the list, so a verdict of one line
        // leaves the second label blank.
        lblverdict2->setText(verdict.value(1));
        lblverdict1->show();
        lblverdict2->show();
    }
    edtstaff->setText(QString::number(r.employeesIncluded));
    // The counts are compared as text, so an empty control box counts as different: "" against
    // "52" turns red. The else branch removes the red of an earlier run.
    if (r.verdict == BalanceVerdict::NotBalanced && edtcotstaff->text() != edtstaff->text())
        edtcotstaff->setStyleSheet(QStringLiteral("background: red"));
    else
        edtcotstaff->setStyleSheet(QString());
}

// Closes the data module's datasets and calls n404sqlfalse before the window goes. Escape is
// routed here too, as the QDialog default would skip these two steps.
void Tqvytdcf::btnexitClick()
{
    dm().closeAll();
    n404sqlfalse();
    close();
}

void Tqvytdcf::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F9: btnaccumClick(); return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// A click on either period box opens the same range dialog, since start and end are chosen
// together. The press is consumed, so the read-only box doesn't react to it.
bool Tqvytdcf::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edttoperiod) {
            periodClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Registers a factory under the screen's class name; it has to run before that name is looked up.
// Each call of the factory makes a new dialog, owned by the parent if there is one.
void installRepairScreens()
{
    screens().registerScreen(QStringLiteral("Tqvytdcf"), [](QWidget* parent) -> QDialog* { return new Tqvytdcf(parent); });
}

} // namespace qv
