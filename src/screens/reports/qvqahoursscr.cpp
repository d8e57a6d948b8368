/*
 * Runs the overtime report for two chosen allowance codes, in one of two report variants fixed
 * when the screen is built, and registers both overtime screens. The codes start from the context,
 * and a click on a code or description box opens a hidden pick list whose choice replaces that
 * code. otime1_ and otime2_ hold the choice, showCodes copies it into the boxes, and
 * overtimeOptions reads the boxes back for the run. The file name depends on the variant and on
 * the yes/no box, so it is rebuilt whenever that box changes and again before the report is run.
 */
#include "screens/reports/qvqahoursscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/sharedvars.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/qvqacosthoursscr.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSqlQuery>
#include <QTableWidget>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

QLineEdit* codeBox(QWidget* parent, const QString& name)
{
    QLineEdit* e = makeEdit(parent, name, true);
    e->setCursor(Qt::PointingHandCursor);
    return e;
}

// An allowance code's description and rate, read from QVALLOW.
std::pair<QString, double> allowance(int code)
{
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1desc, a1bigrate from qvallow where a1comp = ? and a1allow = ?"), {ctx().c2comp, code});
    // A code with no row for this company gives an empty description and a rate of 0, so the
    // caller needs no separate test.
    if (!q.next())
        return {};
    return {q.value(0).toString().trimmed(), q.value(1).toDouble()};
}

using reportwidgets::settleYes;

} // namespace

// The variant is taken from the context once, so a later change to ctx().reportno does not affect
// an open screen. Only 2 selects the second variant; 0 or 3, for example, becomes 1.
Tqvqahours::Tqvqahours(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqahours"), QStringLiteral("Overtime Report"), parent), reportno_(ctx().reportno == 2 ? 2 : 1)
{
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->setText(QStringLiteral("Change Page for Each Pay Point"));
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename")))
        l->setText(QStringLiteral("Excel File Name"));
    cmbjust = yesNoBox(QStringLiteral("cmbjust"), QStringLiteral("lbljust"), QStringLiteral("Just Print Employees with Overtime"), kNo);
    // The choice is an argument of overtimeFileName, so the name shown must follow each change of
    // the box.
    connect(cmbjust, &QComboBox::currentTextChanged, this, [this] { fileName(); });
    edtcode1 = codeBox(this, QStringLiteral("edtcode1"));
    edtdesc1 = codeBox(this, QStringLiteral("edtdesc1"));
    edtcode2 = codeBox(this, QStringLiteral("edtcode2"));
    edtdesc2 = codeBox(this, QStringLiteral("edtdesc2"));
    lblallded = makeLabel(this, "lblallded", QStringLiteral("Overtime Code Rate 1.5"));
    lblrate2 = makeLabel(this, "lblrate2", QStringLiteral("Overtime Code Rate 2 "));
    options->addWidget(lblallded, optionRows, 0);
    // optionRows is the next free row of the layout and is stepped only with the last widget of a
    // row. If it stood at 5, the first code would take row 5, the second row 6 and the pick list
    // row 7, across all three columns.
    options->addWidget(edtcode1, optionRows, 1);
    options->addWidget(edtdesc1, optionRows++, 2);
    options->addWidget(lblrate2, optionRows, 0);
    options->addWidget(edtcode2, optionRows, 1);
    options->addWidget(edtdesc2, optionRows++, 2);
    dbgallow = makeGrid(this, "dbgallow", {QStringLiteral("Code"), QStringLiteral("Description")},
                        {.pickRows = false, .oneRow = false, .rowHeads = true, .stretchLast = true});
    dbgallow->setToolTip(QStringLiteral("Click on Required Allowance Code"));
    dbgallow->hide();
    options->addWidget(dbgallow, optionRows++, 0, 1, 3);
    connect(dbgallow, &QTableWidget::cellClicked, this, [this](int row, int) { dbgallowCellClick(row); });
    // The click handling for these four boxes lives in eventFilter, so a box left out here would
    // not open the pick list.
    for (QWidget* w : {static_cast<QWidget*>(edtcode1), static_cast<QWidget*>(edtdesc1), static_cast<QWidget*>(edtcode2),
                       static_cast<QWidget*>(edtdesc2)})
        w->installEventFilter(this);
}

QString Tqvqahours::fileTitle() const
{
    return reportno_ == 2 ? QStringLiteral("Current 4 Overtime") : QStringLiteral("Current Overtime");
}

void Tqvqahours::activateOptions()
{
    const Context& c = ctx();
    cmbnewpage->setCurrentText(kYes);
    cmbjust->setCurrentText(kNo);
    // Taken afresh from the context at each activation, which drops codes picked earlier on this
    // screen.
    otime1_ = c.q1otime1;
    otime2_ = c.q1otime2;
    showCodes();
    // The ordinary allowance codes to choose from.
    dbgallow->setRowCount(0);
    // The three ranges include their end points: 103 and 121 are offered, while 110 and 200 are
    // not.
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select a1allow, a1desc from qvallow where a1comp = ? and ((a1allow between 1 and 103) "
                                                    "or (a1allow between 121 and 180) or (a1allow between 221 and 421)) order by a1allow"),
                                     {c.c2comp});
    while (q.next()) {
        const int row = dbgallow->rowCount();
        dbgallow->insertRow(row);
        dbgallow->setItem(row, 0, new QTableWidgetItem(QString::number(q.value(0).toInt())));
        dbgallow->setItem(row, 1, new QTableWidgetItem(q.value(1).toString().trimmed()));
    }
    // Only read: whatever the connection's transaction holds stays the work of whoever did it.
    q.finish();
}

void Tqvqahours::showCodes()
{
    // Descriptions and rates are looked up again on each call, so the labels follow the codes just
    // set and replace the fixed wording given in the constructor.
    const auto [desc1, rate1] = allowance(otime1_);
    const auto [desc2, rate2] = allowance(otime2_);
    edtcode1->setText(QString::number(otime1_));
    edtdesc1->setText(desc1);
    lblallded->setText(QStringLiteral("Overtime Code ") + formatFloat(rate1, QStringLiteral("##0.####")));
    edtcode2->setText(QString::number(otime2_));
    edtdesc2->setText(desc2);
    lblrate2->setText(QStringLiteral("Overtime Code ") + formatFloat(rate2, QStringLiteral("##0.####")));
}

void Tqvqahours::edtcode1Click()
{
    // Both codes share one pick list; this letter tells dbgallowCellClick which of them the next
    // pick replaces.
    ctx().kindletter = QStringLiteral("A");
    dbgallow->show();
    dbgallow->setFocus();
}

void Tqvqahours::edtcode2Click()
{
    ctx().kindletter = QStringLiteral("B");
    dbgallow->show();
    dbgallow->setFocus();
}

void Tqvqahours::dbgallowCellClick(int row)
{
    const QTableWidgetItem* item = dbgallow->item(row, 0);
    if (!item)
        return;
    const int code = item->text().toInt();
    // With "A" the pick goes to the first code, and any other letter sends it to the second.
    // Picking 45 after a click on edtcode2 sets otime2_ to 45 and leaves otime1_ alone.
    if (ctx().kindletter == QLatin1String("A"))
        otime1_ = code;
    else
        otime2_ = code;
    // Needed for more than display: overtimeOptions takes the codes from the boxes, so a pick not
    // shown there would not reach the report.
    showCodes();
    dbgallow->hide();
}

void Tqvqahours::fileName()
{
    Context& c = ctx();
    // A box not yet created counts as No. The call comes before the boxes are filled because the
    // name is read back from vars().
    overtimeFileName(reportno_, cmbjust && cmbjust->currentText() == kYes);
    c.outfiletitle = c.c2comp + QLatin1Char(' ') + fileTitle();
    edtfilename->setText(vars().outfilename);
    edtfolder->setText(c.csvfolder);
    edtpfolder->setText(c.pdffolder);
}

void Tqvqahours::showEvent(QShowEvent* e)
{
    ReportFrameScreen::showEvent(e);
    fileName();
}

bool Tqvqahours::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        for (QComboBox* box : {cmbnewpage, cmbjust})
            if (box && (watched == box || watched == box->lineEdit()))
                settleYes(box);
    }
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtcode1 || watched == edtdesc1) {
            edtcode1Click();
            // Returning true ends the event here: neither the frame's filter nor the box itself
            // receives the click.
            return true;
        }
        if (watched == edtcode2 || watched == edtdesc2) {
            edtcode2Click();
            return true;
        }
    }
    const bool handled = ReportFrameScreen::eventFilter(watched, e);
    // A folder chosen: the name is built again with the screen's own words.
    if (e->type() == QEvent::MouseButtonPress && watched == edtfolder)
        fileName();
    return handled;
}

QString Tqvqahours::question(const QString& printmode) const
{
    if (printmode == QLatin1String("P"))
        return QStringLiteral("Are you sure you want to Print this Report?");
    return ReportFrameScreen::question(printmode);
}

OvertimeOptions Tqvqahours::overtimeOptions() const
{
    OvertimeOptions o;
    o.reportno = reportno_;
    o.ranges = frameOptions();
    // The two tests differ: any text other than kNo turns the page change on, while justOvertime
    // needs exactly kYes.
    o.newPage = cmbnewpage->currentText() != kNo;
    o.justOvertime = cmbjust->currentText() == kYes;
    o.otime1 = edtcode1->text().toInt();
    o.otime2 = edtcode2->text().toInt();
    return o;
}

bool Tqvqahours::runReport()
{
    // The boxes are settled first because both the file name and the options are worked out from
    // their text, and a run started from the keyboard may leave focus in one of them.
    settleYes(cmbnewpage);
    settleYes(cmbjust);
    fileName();
    FrameCounts n;
    const bool sent = overtimeReport(overtimeOptions(), n, &runprogress);
    // The counts are shown whether or not the report went out; the result only goes back to the
    // caller.
    showCounts(n);
    return sent;
}

void installOvertimeScreens()
{
    // The registered names are the keys for opening these screens, so they must match what callers
    // ask for. Each call builds a new dialog owned by the given parent, if there is one.
    screens().registerScreen(QStringLiteral("Tqvqahours"), [](QWidget* parent) -> QDialog* { return new Tqvqahours(parent); });
    screens().registerScreen(QStringLiteral("Tqvqacosthours"), [](QWidget* parent) -> QDialog* { return new Tqvqacosthours(parent); });
}

} // namespace qv
