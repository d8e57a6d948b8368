/*
 * Drives one options screen for two listings, allowances and sundry deductions, with the
 * deductions flag choosing the wording, the boxes and the defaults. The mode is taken from the
 * shared context at construction; activateOptions then puts the opening year, periods and choices
 * into the context and the boxes. Periods and year live in the context, the Yes/No choices in the
 * boxes, and listingOptions joins both into the options of a run. The handlers change one side and
 * end by rebuilding the file name. The last function registers these two screens and two other
 * report screens.
 */
#include "screens/reports/qvqallbscr.h"

#include "screens/common/namedwidgets.h"
#include "screens/reports/qvqchqscr.h"
#include "screens/reports/qvqcurrentpmenuscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/currency.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "platform/dialogs.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenregistry.h"
#include "screens/reports/reportwidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace qv {

namespace {

using flagtext::kYes;
using flagtext::kNo;

} // namespace

CodeListingScreen::CodeListingScreen(bool deductions, QWidget* parent)
    : ReportFrameScreen(deductions ? QStringLiteral("qvqdedb") : QStringLiteral("qvqallb"),
                        deductions ? QStringLiteral("Print All Sundry Deductions") : QStringLiteral("Print All Allowances"), parent),
      deductions_(deductions)
{
    // Read once, at construction: callmode has to be set before the screen is created, and a later
    // change of it leaves this screen's mode as it was.
    periodMode_ = ctx().callmode.trimmed() == QLatin1String("P");
    pptRangeShown = false;
    employeeRangeShown = deductions;
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->setText(deductions ? QStringLiteral("Change Page for Each Deduction") : QStringLiteral("Change Page for Each Allowance"));
    btnexcel->setText(deductions ? QStringLiteral("Create Excel CSV File (F8)") : QStringLiteral("Excel File (F8)"));

    edtpaydate = makeEdit(this, "edtpaydate", true);
    lblscryear = makeLabel(this, "lblscryear", QStringLiteral("Year to View"));
    edtscryear = makeEdit(this, "edtscryear", true);
    edtscryear->setToolTip(QStringLiteral("Click here to See figures for another financial year"));
    lblfromperiod = makeLabel(this, "lblfromperiod", QStringLiteral("Pay Period From"));
    edtfromperiod = makeEdit(this, "edtfromperiod", true);
    edtfromdate = makeEdit(this, "edtfromdate", true);
    lbltoperiod = makeLabel(this, "lbltoperiod", QStringLiteral("Pay Period To"));
    edttoperiod = makeEdit(this, "edttoperiod", true);
    edttodate = makeEdit(this, "edttodate", true);
    auto* periods = new QGridLayout;
    periods->addWidget(makeLabel(this, "lblpaydate", QStringLiteral("Current Pay Date")), 0, 0);
    periods->addWidget(edtpaydate, 0, 1);
    periods->addWidget(lblscryear, 1, 0);
    periods->addWidget(edtscryear, 1, 1);
    periods->addWidget(lblfromperiod, 2, 0);
    periods->addWidget(edtfromperiod, 2, 1);
    periods->addWidget(edtfromdate, 2, 2);
    periods->addWidget(lbltoperiod, 3, 0);
    periods->addWidget(edttoperiod, 3, 1);
    periods->addWidget(edttodate, 3, 2);
    options->addLayout(periods, optionRows++, 0, 1, 2);

    cmbrange = yesNoBox(QStringLiteral("cmbrange"), QStringLiteral("lblrange"), QStringLiteral("Pay Period Range"), kNo);
    lblrange = findChild<QLabel*>(QStringLiteral("lblrange"));
    cmbtotals = yesNoBox(QStringLiteral("cmbtotals"), QStringLiteral("lbltotals"), QStringLiteral("Totals Only"), kNo);
    // Each listing gets one box of its own and the other box pointer stays null, so the methods
    // below test cmbbasic and cmbconvertamt before using them.
    if (deductions) {
        cmbbasic = yesNoBox(QStringLiteral("cmbbasic"), QStringLiteral("lblbasic"), QStringLiteral("Basic CSV Layout for Reimport"), kNo);
        lblbasic = findChild<QLabel*>(QStringLiteral("lblbasic"));
        lblconvertamt = nullptr;
    } else {
        cmbconvertamt = yesNoBox(QStringLiteral("cmbconvertamt"), QStringLiteral("lblconvertamt"), QStringLiteral("Convert RTGS to ZWG"), kYes);
        lblconvertamt = findChild<QLabel*>(QStringLiteral("lblconvertamt"));
        lblbasic = nullptr;
    }
    // Connected only after the boxes exist, because the file title is made from listingOptions,
    // which reads them.
    connect(cmbrange, &QComboBox::currentTextChanged, this, [this] { cmbrangeChange(); });
    connect(cmbtotals, &QComboBox::currentTextChanged, this, [this] { cmbtotalsChange(); });
    if (cmbconvertamt)
        connect(cmbconvertamt, &QComboBox::currentTextChanged, this, [this] { buildFileName(); });
    for (QWidget* w : {static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate),
                       static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->installEventFilter(this);
}

void CodeListingScreen::activateOptions()
{
    Context& c = ctx();
    edtpaydate->setText(c.c2paydate);
    const bool ytdrange = c.periodrange.trimmed() == QLatin1String("Y");
    cmbnewpage->setCurrentText(deductions_ ? kYes : kNo);
    // Totals Only opens on Yes just for deductions by period; the other three combinations of
    // listing and mode open on No.
    cmbtotals->setCurrentText(deductions_ && periodMode_ ? kYes : kNo);
    for (QWidget* w : {static_cast<QWidget*>(lblscryear), static_cast<QWidget*>(edtscryear), static_cast<QWidget*>(lblfromperiod),
                       static_cast<QWidget*>(edtfromperiod), static_cast<QWidget*>(edtfromdate), static_cast<QWidget*>(lblrange),
                       static_cast<QWidget*>(cmbrange)})
        w->setVisible(periodMode_);
    if (cmbbasic) {
        cmbbasic->setVisible(!periodMode_);
        lblbasic->setVisible(!periodMode_);
    }
    if (periodMode_) {
        a137thisyrlastyr();
        // In the current tax year the last updated period is offered, in another year the period
        // already in the context, and never less than 1: with yearupdates 0 the screen opens on
        // period 1.
        c.toperiod = std::max(1, c.viewyear == c.c2taxyear ? c.yearupdates : c.toperiod);
        // With yearupdates 7 and periodrange "Y", allowances open on 1 to 7; deductions ignore the
        // "Y" and open on 7 to 7.
        c.fromperiod = ytdrange && !deductions_ ? 1 : c.toperiod;
        // A changed text fires cmbrangeChange, which does no harm to the periods just set: Yes
        // leaves an allowance range alone, and No copies a toperiod that fromperiod already
        // equals.
        cmbrange->setCurrentText(ytdrange && !deductions_ ? kYes : kNo);
        a312storenstusage();
    } else {
        c.viewyear = c.c2taxyear;
        c.fromperiod = c.toperiod = c.c2period;
    }
    edtscryear->setText(QString::number(c.viewyear));
    if (cmbconvertamt) {
        // The box and the conversion agree from the start: the run reads the box.
        cmbconvertamt->setCurrentText(kYes);
        cmbconvertamt->setVisible(periodMode_ && c.viewyear == 2024);
        lblconvertamt->setVisible(periodMode_ && c.viewyear == 2024);
    }
    // Called directly because the box signals only a change of text: if it already stood at the
    // default, the page change box would not be shown or hidden to match.
    cmbtotalsChange();
    showPeriods();
}

void CodeListingScreen::showPeriods()
{
    const Context& c = ctx();
    const bool range = periodMode_ && cmbrange->currentText() == kYes;
    edtfromperiod->setText(QString::number(c.fromperiod));
    edttoperiod->setText(QString::number(c.toperiod));
    // The period number itself is the index. A number outside the list gives an empty date instead
    // of reading past the end: with 13 entries, periods 0 to 12 have a date and 13 has none.
    auto payday = [&](int p) { return p >= 0 && std::size_t(p) < c.periodpayday.size() ? c.periodpayday[std::size_t(p)] : QString(); };
    edtfromdate->setText(payday(c.fromperiod));
    edttodate->setText(payday(c.toperiod));
    // Without a range the From boxes alone stand for the single period.
    for (QWidget* w : {static_cast<QWidget*>(lbltoperiod), static_cast<QWidget*>(edttoperiod), static_cast<QWidget*>(edttodate)})
        w->setVisible(range);
    buildFileName();
}

CodeListingOptions CodeListingScreen::listingOptions() const
{
    const Context& c = ctx();
    CodeListingOptions o;
    o.deductions = deductions_;
    o.callmode = periodMode_ ? QStringLiteral("P") : QStringLiteral("C");
    // Current mode takes the year and period of the pay run and ignores the viewed ones, so it
    // also works before activateOptions has run. Period mode relies on viewyear, fromperiod and
    // toperiod being set in the context.
    o.year = periodMode_ ? c.viewyear : c.c2taxyear;
    o.fromperiod = periodMode_ ? c.fromperiod : c.c2period;
    o.toperiod = periodMode_ ? c.toperiod : c.c2period;
    o.totalsOnly = cmbtotals->currentText() == kYes;
    // Totals only prints no page per code.
    o.newPage = !o.totalsOnly && cmbnewpage->currentText() == kYes;
    o.basic = cmbbasic && !periodMode_ && cmbbasic->currentText() == kYes;
    // Read even while the box is hidden. It stands at Yes from the start, so an allowance run
    // outside 2024 passes true as well.
    o.convert = cmbconvertamt && cmbconvertamt->currentText() == kYes;
    o.ranges = frameOptions();
    return o;
}

void CodeListingScreen::cmbrangeChange()
{
    Context& c = ctx();
    if (cmbrange->currentText() == kYes) {
        // A deduction range starts as one period, for example 5 to 5, and is widened through the
        // period boxes. Allowances keep the two periods they have.
        if (deductions_)
            c.toperiod = c.fromperiod;
    } else {
        // Turning the range off keeps its end: 3 to 8 becomes 8 to 8.
        c.fromperiod = c.toperiod;
    }
    showPeriods();
}

void CodeListingScreen::cmbtotalsChange()
{
    const bool totals = cmbtotals->currentText() == kYes;
    cmbnewpage->setVisible(!totals);
    if (QLabel* l = findChild<QLabel*>(QStringLiteral("lblnewpage")))
        l->setVisible(!totals);
    buildFileName();
}

void CodeListingScreen::periodBoxClick(bool from)
{
    Context& c = ctx();
    // Tells the dialog which end was clicked, "F" for from and "T" for to, so it has to be set
    // before the call.
    c.kindletter = from ? QStringLiteral("F") : QStringLiteral("T");
    if (rangeDialogs().showperiodrange)
        rangeDialogs().showperiodrange();
    // Here the From value wins, the reverse of cmbrangeChange, because without a range only the
    // From boxes are visible: 4 in From gives 4 to 4.
    if (cmbrange->currentText() != kYes)
        c.toperiod = c.fromperiod;
    showPeriods();
}

void CodeListingScreen::edtscryearClick()
{
    LineEditField sender(edtscryear);
    n25chgyear(sender);
    a312storenstusage();
    // Activating again resets the periods, Totals Only and the page change to their opening
    // values, so choices made before the year change are lost.
    activateOptions();
}

QString CodeListingScreen::question(const QString& printmode) const
{
    if (printmode == QLatin1String("E"))
        return deductions_ ? QStringLiteral("Are you sure you want to Create this Excel File ") : kExcelQuestion;
    if (printmode == QLatin1String("F"))
        return kPdfQuestion;
    return QStringLiteral("Are you sure you want to Print this Report?");
}

bool CodeListingScreen::a30preview()
{
    buildFileName();
    CodeListingResult r;
    const bool ok = codeListingPreview(listingOptions(), r, &runprogress);
    // The counts are shown whether or not the run succeeded; the result goes back to the caller
    // separately.
    FrameCounts n;
    n.read = r.read;
    n.marked = r.posted;
    showCounts(n);
    return ok;
}

bool CodeListingScreen::runReport()
{
    // listingOptions already drops the page change for totals; this brings the hidden box into
    // line. It stays at No if Totals Only is turned off later.
    if (cmbtotals->currentText() == kYes)
        cmbnewpage->setCurrentText(kNo);
    return a30preview();
}

bool CodeListingScreen::eventFilter(QObject* watched, QEvent* e)
{
    // Returning true ends the press here, so the edit box itself does not see it. Presses on other
    // widgets go on to the frame's own filter.
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == edtscryear) {
            edtscryearClick();
            return true;
        }
        if (watched == edtfromperiod || watched == edtfromdate) {
            periodBoxClick(true);
            return true;
        }
        if (watched == edttoperiod || watched == edttodate) {
            periodBoxClick(false);
            return true;
        }
    }
    return ReportFrameScreen::eventFilter(watched, e);
}

void installCurrentReportScreens()
{
    ScreenRegistry& r = screens();
    // The lambda creates the screen when it is opened, not at registration, so the constructor
    // reads the callmode of that moment.
    r.registerScreen(QStringLiteral("Tqvqallb"), [](QWidget* parent) -> QDialog* { return new Tqvqallb(parent); });
    r.registerScreen(QStringLiteral("Tqvqdedb"), [](QWidget* parent) -> QDialog* { return new Tqvqdedb(parent); });
    r.registerScreen(QStringLiteral("Tqvqchq"), [](QWidget* parent) -> QDialog* { return new Tqvqchq(parent); });
    r.registerScreen(QStringLiteral("Tqvqcurrentpmenu"), [](QWidget* parent) -> QDialog* { return new Tqvqcurrentpmenu(parent); });
}

} // namespace qv
