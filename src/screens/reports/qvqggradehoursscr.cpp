/*
 * Reports hours worked by grade, for the current period or for a range of periods in the current
 * tax year. The combo decides which: its handlers call showPeriods, which shows or hides the range
 * boxes and rebuilds the file name. The range itself is held in the shared Context, is set by
 * activateOptions and is changed by clicks caught in eventFilter. gradeOptions combines it with
 * the frame's pay-point range for runReport, which closes the screen only when the report went
 * out.
 */
#include "screens/reports/qvqggradehoursscr.h"

#include "common/context.h"
#include "common/paypointrange.h"
#include "db/qvdtmscr.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportwidgets.h"
#include "screens/returns/returnscreenparts.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace qv {

namespace {

const QString kYearToDate = QStringLiteral("Year-To-Date");
using reportwidgets::kCurrent;

} // namespace

Tqvqggradehours::Tqvqggradehours(QWidget* parent)
    : ReportFrameScreen(QStringLiteral("qvqggradehours"), QStringLiteral("Hours Worked by Grade"), parent)
{
    setObjectName(QStringLiteral("Tqvqggradehours"));
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblfilename"))) l->setText(QStringLiteral("Excel File Name"));
    cmbytd = makeCombo(this, "cmbytd", {kCurrent, kYearToDate}, {.current = kYearToDate});
    // Being editable, the combo can hold free text, which the change handler below has to settle.
    cmbytd->setEditable(true);
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* lblytd = new QLabel(QStringLiteral("Current or YTD"), this);
    lblfromperiod = new QLabel(QStringLiteral("Pay Period From"), this);
    lbltoperiod = new QLabel(QStringLiteral("Pay Period To"), this);
    // The counter moves on only with the last widget of a row, so a caption and its boxes share
    // one row.
    options->addWidget(lblytd, optionRows, 0);
    options->addWidget(cmbytd, optionRows++, 1);
    options->addWidget(lblfromperiod, optionRows, 0);
    options->addWidget(edtfromperiod, optionRows, 1);
    options->addWidget(edtfromdate, optionRows++, 2);
    options->addWidget(lbltoperiod, optionRows, 0);
    options->addWidget(edttoperiod, optionRows, 1);
    options->addWidget(edttodate, optionRows++, 2);
    for (QLineEdit* e : {edtfromperiod, edttoperiod, edtfromdate, edttodate}) e->installEventFilter(this);
    ComboHandlers h;
    // Text that is neither choice becomes the current period, so later comparisons with
    // kYearToDate have a clear answer.
    h.change = [this](TextField&) {
        if (cmbytd->currentText() != kYearToDate && cmbytd->currentText() != kCurrent) cmbytd->setCurrentText(kCurrent);
    };
    h.dblclick = [this](TextField&) { cmbytd->setCurrentText(cmbytd->currentText() == kYearToDate ? kCurrent : kYearToDate); };
    h.after = [this] { showPeriods(); };
    wireCombo(cmbytd, h);
}

void Tqvqggradehours::activateOptions()
{
    Context& c = ctx();
    cmbnewpage->setCurrentText(QStringLiteral("Yes"));
    cmbytd->setCurrentText(kYearToDate);
    c.viewyear = c.c2taxyear;
    // Starts at 0, so a lookup that assigns nothing is treated like a year without updates.
    int last = 0;
    retscr::guarded([&] { last = retscr::updatesOfYear(c.c2comp, c.viewyear); });
    // Covers all updates run so far: 7 updates give periods 1 to 7, none gives 0 to 0.
    c.fromperiod = last > 0 ? 1 : 0;
    c.toperiod = last;
    showPeriods();
}

void Tqvqggradehours::showPeriods()
{
    const bool ytd = cmbytd->currentText() == kYearToDate;
    retscr::showRange(retscr::rangeBoxes(nullptr, edtfromperiod, edttoperiod, edtfromdate, edttodate));
    // The boxes are only hidden for the current period; the range stays in the Context and returns
    // with "Year-To-Date".
    for (QWidget* w : std::initializer_list<QWidget*>{lblfromperiod, lbltoperiod, edtfromperiod, edttoperiod, edtfromdate, edttodate})
        w->setVisible(ytd);
    buildFileName();
}

bool Tqvqggradehours::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        const retscr::RangeBoxes b = retscr::rangeBoxes(nullptr, edtfromperiod, edttoperiod, edtfromdate, edttodate);
        if (watched == edtfromperiod || watched == edtfromdate) {
            // The flag names the end being chosen: false for the from period, true for the to
            // period.
            retscr::chooseRange(b, false);
            buildFileName();
            // Unlike a result of true, false lets the edit box handle the press as well once the
            // choice is made.
            return false;
        }
        if (watched == edttoperiod || watched == edttodate) {
            retscr::chooseRange(b, true);
            buildFileName();
            return false;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

GradeHoursOptions Tqvqggradehours::gradeOptions() const
{
    const Context& c = ctx();
    GradeHoursOptions o;
    o.comp = c.c2comp;
    o.ytd = cmbytd->currentText() == kYearToDate;
    o.year = c.viewyear;
    o.fromperiod = c.fromperiod;
    o.toperiod = c.toperiod;
    // The whole list of pay points is no range: a pay point not on file counts under its own code.
    // The list, as the frame starts it, leaves out the company-total row "999".
    const FrameOptions f = frameOptions();
    QString first, last;
    retscr::guarded([&] {
        const PayPointRange own = companyPayPointRange(dm().ibquorin, c.c2comp);
        first = own.first.trimmed();
        last = own.last.trimmed();
    });
    // Only a narrowed range is passed on. If the company's pay points run from 001 to 050,
    // choosing 001 to 050 leaves both fields unset, while 001 to 020 sets both. If the lookup gave
    // nothing, first and last are empty and whatever the frame holds counts as a range.
    if (f.fromppt.trimmed() != first || f.toppt.trimmed() != last) {
        o.fromppt = f.fromppt;
        o.toppt = f.toppt;
    }
    o.newPage = cmbnewpage->currentText() == QLatin1String("Yes");
    return o;
}

QString Tqvqggradehours::fileTitle() const { return QStringLiteral("cgradehrs"); }

bool Tqvqggradehours::runReport()
{
    // Must come before gradeOptions(), which accepts only the exact text "Yes" for a new page.
    settleYesNo(cmbnewpage);
    const bool sent = gradeHoursReport(gradeOptions(), &last_);
    FrameCounts n;
    n.ran = true;
    // The report returns a single count, so it serves as both the read and the marked figure.
    n.read = n.marked = last_.counted;
    showCounts(n);
    if (sent) reject();   // closes once the report went out
    return sent;
}

void installGradeHoursScreen()
{
    // One factory serves both names, so either opens the same dialog; the parent passed in owns
    // it.
    const auto make = [](QWidget* parent) -> QDialog* { return new Tqvqggradehours(parent); };
    screens().registerScreen(QStringLiteral("Tqvqggradehours"), make);
    screens().registerScreen(QStringLiteral("Tqvqhoursgrade"), make);
}

} // namespace qv
