/*
 * Collects the options for the loans report and passes them to loansReportOutput(), in a current
 * or a historic form that is fixed when the screen is built. activateOptions() loads the loan
 * codes and sets the defaults, optionRule() decides which boxes matter for the chosen print
 * option, and showPeriod() displays the year, period and payday. loansOptions() then reads the
 * boxes, members and Context into one structure for runReport() or a35preview(). The historic form
 * hides the print option and reports outstanding balances.
 */
#include "screens/reports/qvqgloandedscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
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
// The order is tied to the letters in loansOptions() and to the index tests in optionRule(), where
// 1 means outstanding balances. A new text has to be added in both places.
const QStringList kOptions{QStringLiteral("Just Print Deductions"), QStringLiteral("Outstanding Balances"), QStringLiteral("Outstanding with No Deduction"),
                           QStringLiteral("Negative Balances Only")};

} // namespace

Tqvqgloanded::Tqvqgloanded(QWidget* parent) : ReportFrameScreen(QStringLiteral("qvqgloanded"), QStringLiteral("Loans Report"), parent)
{
    btnexcel->setText(QStringLiteral("Create Excel CSV File (F8)"));
    // The menu item's mode, set before the screen is made: "P" the historic report.
    historic_ = ctx().callmode.trimmed() == QLatin1String("P");
    // The frame's two range choices are switched off for this screen, yet loansOptions() still
    // passes the pay-point limits held in the Context.
    pptRangeShown = false;
    employeeRangeShown = false;
    auto* g = new QGridLayout;
    lblprint = makeLabel(this, "lblprint", QStringLiteral("Print Option"));
    cmbprint = makeCombo(this, "cmbprint", kOptions, {.editable = true});
    g->addWidget(lblprint, 0, 0);
    g->addWidget(cmbprint, 0, 1);
    lblyear = makeLabel(this, "lblyear", QStringLiteral("Financial Year"));
    edtscryear = makeEdit(this, "edtscryear", true);
    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    g->addWidget(lblyear, 1, 0);
    g->addWidget(edtscryear, 1, 1);
    g->addWidget(lblfromperiod, 2, 0);
    g->addWidget(edtfromperiod, 2, 1);
    g->addWidget(edtfromdate, 2, 2);
    lblminbal = makeLabel(this, "lblminbal", QStringLiteral("Minimum Balance"));
    edtminbal = makeEdit(this, "edtminbal", false);
    g->addWidget(lblminbal, 3, 0);
    g->addWidget(edtminbal, 3, 1);
    lblcode = makeLabel(this, "lblcode", QStringLiteral("Loan Code"));
    edtloancode = makeEdit(this, "edtloancode", true);
    lbldesc = makeLabel(this, "lbldesc", QStringLiteral("Description"));
    edtdesc = makeEdit(this, "edtdesc", true);
    g->addWidget(lblcode, 4, 0);
    g->addWidget(edtloancode, 4, 1);
    g->addWidget(lbldesc, 5, 0);
    g->addWidget(edtdesc, 5, 1);
    dbgdedn = makeGrid(this, "dbgdedn", {QStringLiteral("Code"), QStringLiteral("Description")}, {.pickRows = false, .oneRow = false});
    g->addWidget(dbgdedn, 6, 0, 1, 3);
    options->addLayout(g, optionRows++, 0, 1, 3);
    cmbspecific = yesNoBox(QStringLiteral("cmbspecific"), QStringLiteral("lblspecific"), QStringLiteral("Print Specific Loan Code"), kNo);
    cmbabsent = yesNoBox(QStringLiteral("cmbabsent"), QStringLiteral("lblabsent"), QStringLiteral("Print Absent Employees"), kNo);
    // The labels are fetched by name after yesNoBox() has been given that name; optionRule() uses
    // these pointers without a null test.
    lblabsent = findChild<QLabel*>(QStringLiteral("lblabsent"));
    cmbcurrent = yesNoBox(QStringLiteral("cmbcurrent"), QStringLiteral("lblcurrent"), QStringLiteral("Include Current Deduction"), kYes);
    lblcurrent = findChild<QLabel*>(QStringLiteral("lblcurrent"));
    cmbclear = yesNoBox(QStringLiteral("cmbclear"), QStringLiteral("lblclear"), QStringLiteral("Print if Cleared after Current Dedn"), kNo);
    lblclear = findChild<QLabel*>(QStringLiteral("lblclear"));
    // Shown as it always was; no part of the run reads it (the print option chooses negative balances).
    cmbnegloans = yesNoBox(QStringLiteral("cmbnegloans"), QStringLiteral("Label1"), QStringLiteral("Print Negative Balances"), kYes);
    connect(cmbprint, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        // Typing in the editable box sends a signal for each change, so the rule waits until the
        // text is a full option.
        if (kOptions.contains(t))
            optionRule();
    });
    connect(cmbspecific, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        const bool yes = t == kYes;
        for (QWidget* w : {static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(lblcode), static_cast<QWidget*>(edtloancode),
                           static_cast<QWidget*>(lbldesc), static_cast<QWidget*>(edtdesc)})
            w->setVisible(yes);
        // Turning the specific code on picks the first row at once, so the code, its description
        // and the two boxes agree before the user clicks the grid. With an empty grid code_ stays
        // as it was.
        if (yes && dbgdedn->rowCount() > 0)
            dbgdednCellClick(0);
        buildFileName();
    });
    connect(dbgdedn, &QTableWidget::cellClicked, this, [this](int row, int) { dbgdednCellClick(row); });
    connect(cmbcurrent, &QComboBox::currentTextChanged, this, [this] { buildFileName(); });
    // Brings the amount to two decimals once editing ends: "1,250.5" loses its comma and becomes
    // "1250.50", while text that is no number becomes "0.00".
    connect(edtminbal, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        const double v = edtminbal->text().remove(QLatin1Char(',')).toDouble(&ok);
        edtminbal->setText(QString::number(ok ? v : 0.0, 'f', 2));
    });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtloancode),
                       static_cast<QWidget*>(edtminbal)})
        w->installEventFilter(this);
    if (cmbprint->lineEdit())
        cmbprint->lineEdit()->installEventFilter(this);
    cmbprint->installEventFilter(this);
}

void Tqvqgloanded::activateOptions()
{
    Context& c = ctx();
    dbgdedn->setRowCount(0);
    // Both limits are exclusive, so the grid lists this company's codes from 500 to 550.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select d1dedn, d1desc from qvdedn where d1comp = ? and d1dedn > 499 and d1dedn < 551 order by d1dedn"),
                                     {c.c2comp});
    while (q.next()) {
        const int row = dbgdedn->rowCount();
        dbgdedn->insertRow(row);
        dbgdedn->setItem(row, 0, new QTableWidgetItem(q.value(0).toString().trimmed()));
        dbgdedn->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // A starting value that holds until a grid row is picked. It has no effect on a run while the
    // specific-code box reads No, because loansOptions() then passes 0.
    code_ = 501;
    cmbspecific->setCurrentText(kNo);
    // Hidden directly instead of relying on the box's change signal, which does not come when it
    // already reads No.
    for (QWidget* w : {static_cast<QWidget*>(dbgdedn), static_cast<QWidget*>(lblcode), static_cast<QWidget*>(edtloancode),
                       static_cast<QWidget*>(lbldesc), static_cast<QWidget*>(edtdesc)})
        w->hide();
    cmbabsent->setCurrentText(kNo);
    cmbclear->setCurrentText(kNo);
    cmbnegloans->setCurrentText(kYes);
    edtminbal->setText(QStringLiteral("0.00"));
    // The print box is hidden in the historic form, but its text is still set to "Outstanding
    // Balances" so that index tests agree with the report being run.
    cmbprint->setCurrentText(historic_ ? kOptions[1] : kOptions[0]);
    if (historic_)
        setWindowTitle(QStringLiteral("Historic Loans Report"));
    cmbcurrent->setCurrentText(historic_ ? kNo : kYes);
    for (QWidget* w : {static_cast<QWidget*>(lblyear), static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(lblfromperiod),
                       static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate)})
        w->setVisible(historic_);
    lblprint->setVisible(!historic_);
    cmbprint->setVisible(!historic_);
    if (historic_) {
        // The year values are prepared before the period is taken from them. The tax year gives
        // the number of updated periods and another year gives toperiod, at least 1: with no
        // updates yet the period is 1.
        a137thisyrlastyr();
        period_ = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : c.toperiod);
    } else {
        period_ = c.c2period;
    }
    // Called explicitly because setting the print option to the text it already has triggers no
    // signal, and the visibility must be right on opening.
    optionRule();
    showPeriod();
}

// Shows the boxes that apply to the print option. Outside the historic form, option 0 shows
// neither the absent nor the balance boxes, option 1 shows them all, and options 2 and 3 show just
// the absent box. The historic form shows the minimum balance alone.
void Tqvqgloanded::optionRule()
{
    // Unlisted text gives -1, which is raised to 0 and treated as "Just Print Deductions".
    const int k = std::max(0, int(kOptions.indexOf(cmbprint->currentText())));
    const bool outstanding = k == 1 || historic_;
    lblabsent->setVisible(k != 0 && !historic_);
    cmbabsent->setVisible(k != 0 && !historic_);
    for (QWidget* w : {static_cast<QWidget*>(lblcurrent), static_cast<QWidget*>(cmbcurrent), static_cast<QWidget*>(lblclear),
                       static_cast<QWidget*>(cmbclear)})
        w->setVisible(outstanding && !historic_);
    lblminbal->setVisible(outstanding);
    edtminbal->setVisible(outstanding);
    // The minimum is reset each time the outstanding rule is applied, so an amount typed earlier
    // does not carry over when the user comes back to this option.
    if (outstanding)
        edtminbal->setText(QStringLiteral("0.00"));
    buildFileName();
}

void Tqvqgloanded::showPeriod()
{
    const Context& c = ctx();
    edtscryear->setText(QString::number(c.viewyear));
    edtfromperiod->setText(QString::number(period_));
    // The period indexes the payday list directly; one beyond its end shows an empty date.
    edtfromdate->setText(period_ >= 0 && std::size_t(period_) < c.periodpayday.size() ? c.periodpayday[std::size_t(period_)] : QString());
    buildFileName();
}

void Tqvqgloanded::dbgdednCellClick(int row)
{
    // Guards the item access below. Rows inside the range have both cells, because
    // activateOptions() fills code and description for each row it inserts.
    if (row < 0 || row >= dbgdedn->rowCount())
        return;
    code_ = dbgdedn->item(row, 0)->text().toInt();
    codedesc_ = dbgdedn->item(row, 1)->text();
    edtloancode->setText(QString::number(code_));
    edtdesc->setText(codedesc_);
    buildFileName();
}

void Tqvqgloanded::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    const Context& c = ctx();
    // A new year replaces the period chosen before. With tax year 2024 and 5 updates, viewing 2024
    // gives period 5, while viewing 2023 takes toperiod.
    period_ = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : c.toperiod);
    showPeriod();
}

void Tqvqgloanded::edtfromperiodClick()
{
    Context& c = ctx();
    // The letter has to be set before the dialog opens, and the result is read back from
    // fromperiod. If no dialog is installed, the value already in the Context is used.
    c.kindletter = QStringLiteral("F");
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    period_ = std::max(1, c.fromperiod);
    showPeriod();
}

LoansReportOptions Tqvqgloanded::loansOptions() const
{
    const Context& c = ctx();
    LoansReportOptions o;
    const int k = std::max(0, int(kOptions.indexOf(cmbprint->currentText())));
    static const char* letters[] = {"J", "A", "N", "M"};
    // The index selects the letter, so option 2 gives N. The historic form uses A without looking
    // at the box.
    o.loanoption = historic_ ? QStringLiteral("A") : QString::fromLatin1(letters[k]);
    o.historic = historic_;
    o.year = c.viewyear;
    o.period = period_;
    o.includeCurrent = !historic_ && cmbcurrent->currentText() == kYes;
    o.clearedToo = cmbclear->currentText() == kYes;
    // Commas are removed again here, as a run can start before the edit box has tidied its text.
    // An empty or unreadable amount counts as 0, and options other than outstanding balances pass
    // 0.
    o.minbalance = (k == 1 || historic_) ? edtminbal->text().remove(QLatin1Char(',')).toDouble() : 0;
    // Code 0 stands for no specific loan code; code_ itself is kept, so it is not a sign that one
    // was asked for.
    o.code = cmbspecific->currentText() == kYes ? code_ : 0;
    o.codedesc = codedesc_;
    // A hidden box counts as No, so a Yes left from another print option does not reach a report
    // that does not offer it.
    o.includeAbsent = cmbabsent->isVisibleTo(this) && cmbabsent->currentText() == kYes;
    o.newPage = cmbnewpage->currentText() == kYes;
    o.ranges.fromppt = c.fromppt;
    o.ranges.toppt = c.toppt;
    return o;
}

QString Tqvqgloanded::question(const QString& printmode) const
{
    if (printmode == QLatin1String("E"))
        return QStringLiteral("Are you sure you want to create this Excel File?");
    return ReportFrameScreen::question(printmode);
}

bool Tqvqgloanded::runReport()
{
    // The code grid is put away for the run; a press on the loan code box brings it back through
    // eventFilter().
    dbgdedn->hide();
    const bool ok = loansReportOutput(loansOptions(), result_, &runprogress);
    FrameCounts n;
    n.read = result_.read;
    n.marked = result_.employees;
    showCounts(n);
    return ok;
}

// Previews with the present options, without the question and without updating the counts on the
// screen. The file name is rebuilt first so that it matches those options.
bool Tqvqgloanded::a35preview()
{
    buildFileName();
    return loansReportOutput(loansOptions(), result_, &runprogress);
}

bool Tqvqgloanded::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        // The year and period boxes respond to a press in the historic form alone; otherwise the
        // event goes on to the frame.
        if (watched == edtscryear && historic_) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod && historic_) {
            edtfromperiodClick();
            return true;
        }
        if (watched == edtloancode) {
            dbgdedn->show();
            return true;
        }
        // Clears the old amount for fresh typing and does not return, so the press still reaches
        // the box and places the cursor.
        if (watched == edtminbal)
            edtminbal->clear();
    }
    if (e->type() == QEvent::MouseButtonDblClick && (watched == cmbprint || watched == cmbprint->lineEdit())) {
        const int k = std::max(0, int(kOptions.indexOf(cmbprint->currentText())));
        // Moves to the next option and wraps around: with four entries index 3 goes to (3 + 1) % 4
        // = 0.
        cmbprint->setCurrentText(kOptions[(k + 1) % kOptions.size()]);
        return true;
    }
    // Unlisted text becomes "Outstanding Balances" when the focus leaves. That change fires the
    // box's signal, so optionRule() runs and the visible boxes follow.
    if (e->type() == QEvent::FocusOut && (watched == cmbprint || watched == cmbprint->lineEdit()) && !kOptions.contains(cmbprint->currentText()))
        cmbprint->setCurrentText(kOptions[1]);
    return ReportFrameScreen::eventFilter(watched, e);
}

} // namespace qv
