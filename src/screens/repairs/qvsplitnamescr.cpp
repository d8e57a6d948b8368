/*
 * Collects the options for one of two employee jobs, runs it and shows each employee as the job
 * reports it. The constructor loads the company and the default pay-point range once, while
 * FormActivate picks the job at each show and hides the options of the other. Read-only boxes act
 * as pickers: the event filter turns a click on them into a range or year choice. btngenClick then
 * reads the boxes into the job's arguments. The running flag blocks keys, picker clicks and exit
 * during a job, and must be cleared before the closing btnexitClick.
 */
#include "screens/repairs/qvsplitnamescr.h"

#include "codes/paypoints.h"
#include "common/context.h"
#include "common/boxkey.h"
#include "common/startup.h"
#include "platform/dialogs.h"
#include "screens/repairs/repairscreenparts.h"
#include "platform/progress.h"
#include "repairs/namefixes.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/rangehandlers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace qv {

namespace {

// These texts serve as both the combo entries and the values that yes() compares with, so a change
// here carries through to both.
const QString kYesText = QStringLiteral("Yes");
const QString kNoText = QStringLiteral("No");

} // namespace

Tqvsplitname::Tqvsplitname(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvsplitname"));
    setWindowTitle(QStringLiteral("Split / Swap / Adjust Surname"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    // A read-only box and its caption in the next row.
    auto shownBox = [&](const char* name, const QString& caption, QLabel** label = nullptr) {
        return captionedBox(this, grid, row, name, caption, label);
    };
    // A Yes/No option and its named caption in the next row.
    auto yesNoRow = [&](const char* name, const QString& caption, const QString& initial) {
        QComboBox* b = makeCombo(this, name, {kYesText, kNoText}, {.editable = true, .current = initial});
        // The label's name is derived from the box's: cmbcase gives lblcase. FormActivate finds
        // the labels again by this rule, so a box named without a three-letter prefix would lose
        // its caption there.
        QLabel* l = makeLabel(this, QString(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3)), caption);
        grid->addWidget(l, row, 0);
        grid->addWidget(b, row++, 1);
        return b;
    };
    edtcompany = shownBox("edtcompany", QStringLiteral("Company"));
    edtcompanyname = shownBox("edtcompanyname", QString());
    cmbsurname = yesNoRow("cmbsurname", QStringLiteral("Separate First Name from Surname"), kNoText);
    cmbusesurname = yesNoRow("cmbusesurname", QStringLiteral("Separate Surname"), kYesText);
    cmbcase = yesNoRow("cmbcase", QStringLiteral("Change Uppercase to Lowercase"), kNoText);
    cmbupper = yesNoRow("cmbupper", QStringLiteral("Change Lowercase to Uppercase"), kNoText);
    cmbswap = yesNoRow("cmbswap", QStringLiteral("Swap First Name and Surname"), kNoText);
    cmbinits = yesNoRow("cmbinits", QStringLiteral("Reset First Initial"), kNoText);
    cmbspecific = yesNoRow("cmbspecific", QStringLiteral("Specific Pay Point"), kNoText);
    cmbspecific->setToolTip(QStringLiteral("Enter Yes if procedure to be carried out for one Pay Point only"));
    // Works only after yesNoRow has made the label for cmbspecific; findChild returns null for an
    // unknown name, and the result is used unchecked.
    findChild<QLabel*>(QStringLiteral("lblspecific"))->setToolTip(QStringLiteral("Only used when Company Sold"));
    edtfromppt = shownBox("edtfromppt", QStringLiteral("From Pay Point"), &lblfromppt);
    edtfrompptdesc = shownBox("edtfrompptdesc", QString());
    edttoppt = shownBox("edttoppt", QStringLiteral("To Pay Point"), &lbltoppt);
    edttopptdesc = shownBox("edttopptdesc", QString());
    cmblastpaydate = yesNoRow("cmblastpaydate", QStringLiteral("Evaluate Last Pay Date"), kYesText);
    cmblastpaydate->setToolTip(QStringLiteral("Work out date last paid"));
    cmbenddate = yesNoRow("cmbenddate", QStringLiteral("Set End Date to Last Pay Date"), kNoText);
    edtyear = shownBox("edtyear", QStringLiteral("Termination before Year"));
    edtyear->setVisible(false);
    edtstarttime = shownBox("edtstarttime", QStringLiteral("Start Time"));
    edtcurrenttime = shownBox("edtcurrenttime", QStringLiteral("Current Time"));
    edtnumber = shownBox("edtnumber", QStringLiteral("Employee Number"));
    edtread = shownBox("edtread", QStringLiteral("Employees Read"));
    edtsurname = shownBox("edtsurname", QStringLiteral("Name"));
    edtfirst = shownBox("edtfirst", QStringLiteral("First Name"));
    edtlastpay = shownBox("edtlastpay", QStringLiteral("Last Payment Date"));
    // Progress boxes, shown by btngenClick once a job really starts.
    for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtnumber, edtread, edtsurname, edtfirst, edtlastpay}) e->setVisible(false);
    outer->addLayout(grid);
    const RunButtons buttons = addRunButtons(this, outer, "btngen", QStringLiteral("Change Names as per above Settings (F9)"));
    btngen = buttons.run;
    btnexit = buttons.exit;
    connect(btngen, &QPushButton::clicked, this, &Tqvsplitname::btngenClick);
    connect(btnexit, &QPushButton::clicked, this, &Tqvsplitname::btnexitClick);

    // The option boxes: a double-click toggles; a typed value other than Yes/No becomes Yes for
    // the two surname boxes and No for the others.
    for (QComboBox* b : {cmbsurname, cmbusesurname, cmbcase, cmbupper, cmbswap, cmbinits, cmbspecific, cmblastpaydate, cmbenddate}) {
        ComboHandlers h;
        h.enter = n09entercmb;
        h.exit = n19backcolour;
        h.change = (b == cmbsurname || b == cmbusesurname) ? ComboHandlers::Handler(n01chgyes) : ComboHandlers::Handler(n02chgno);
        h.dblclick = n04dblyes;
        h.everyText = false;
        // Only this option changes other boxes: the To pay point and the caption of the From box
        // depend on it.
        if (b == cmbspecific) h.after = [this] { specificRule(); };
        wireCombo(b, h);
    }
    // These boxes are read-only, so their values change through the mouse clicks caught in
    // eventFilter, not by typing.
    edtfromppt->installEventFilter(this);
    edttoppt->installEventFilter(this);
    edtyear->installEventFilter(this);

    // Creation: the company, the termination year and the default range of every pay point.
    a003startup();
    const Context& c = ctx();
    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    // The default is the year before the tax year, for example 2023 for 2024. It goes to
    // lastpaydates as its year argument.
    terminationyear = c.c2taxyear - 1;
    edtyear->setText(QString::number(terminationyear));
    // Called before the range is read, so the four boxes below show what the context holds after
    // it.
    e09startppt();
    edtfromppt->setText(ctx().fromppt);
    edttoppt->setText(ctx().toppt);
    edtfrompptdesc->setText(ctx().fromppttext);
    edttopptdesc->setText(ctx().toppttext);
}

// The comparison is exact and case-sensitive: "yes", an empty box or other text counts as No.
bool Tqvsplitname::yes(QComboBox* box) const { return box->currentText() == kYesText; }

void Tqvsplitname::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Sets the screen up for its job at each show. A reportno other than 2 selects the name fixes, so
// an unset or unexpected number ends up in mode 1.
void Tqvsplitname::FormActivate()
{
    mode = ctx().reportno == 2 ? 2 : 1;
    const bool names = mode == 1;
    for (QComboBox* b : {cmbsurname, cmbusesurname, cmbcase, cmbupper, cmbswap, cmbinits, cmbspecific}) {
        b->setVisible(names);
        findChild<QLabel*>(QStringLiteral("lbl") + b->objectName().mid(3))->setVisible(names);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{edtfromppt, edtfrompptdesc, lblfromppt}) w->setVisible(names);
    for (QComboBox* b : {cmblastpaydate, cmbenddate}) {
        b->setVisible(!names);
        findChild<QLabel*>(QStringLiteral("lbl") + b->objectName().mid(3))->setVisible(!names);
    }
    if (names) {
        // The last-pay options are hidden in this mode, and are put to No so that no Yes from an
        // earlier show stays behind.
        cmblastpaydate->setCurrentText(kNoText);
        cmbenddate->setCurrentText(kNoText);
        // Decides whether the To boxes are visible, which the loops above leave open.
        specificRule();
    } else {
        // Mode 2 takes no pay-point range. The To boxes are hidden here because specificRule,
        // which otherwise handles them, isn't called on this path.
        for (QWidget* w : std::initializer_list<QWidget*>{edttoppt, edttopptdesc, lbltoppt}) w->setVisible(false);
        cmblastpaydate->setCurrentText(kYesText);
        cmbenddate->setCurrentText(kNoText);
        btngen->setText(lastPayText(false));
        setWindowTitle(lastPayText(false));
    }
}

// Switches between one pay point and a range. With one pay point the To boxes are hidden and take
// the From values: a range of 010 to 050 becomes 010 to 010. Going back to No shows them again but
// doesn't bring 050 back; a new range has to be picked. The test on mode keeps the To boxes hidden
// in mode 2 whatever the option says.
void Tqvsplitname::specificRule()
{
    const bool one = yes(cmbspecific);
    lblfromppt->setText(one ? QStringLiteral("Pay Point") : QStringLiteral("From Pay Point"));
    for (QWidget* w : std::initializer_list<QWidget*>{edttoppt, edttopptdesc, lbltoppt}) w->setVisible(!one && mode == 1);
    if (one) {
        edttoppt->setText(edtfromppt->text());
        edttopptdesc->setText(edtfrompptdesc->text());
    }
}

// Both pay-point boxes lead here, as the range is chosen as a whole. The field wrappers are locals
// that the display struct only points to, so they must outlive the n176chgppt call.
void Tqvsplitname::edtfrompptClick()
{
    LineEditField from(edtfromppt), to(edttoppt), fromdesc(edtfrompptdesc), todesc(edttopptdesc);
    RangeDisplay d;
    d.showedit1.text = &from;
    d.showedit2.text = &to;
    d.showedit3.text = &fromdesc;
    d.showedit4.text = &todesc;
    n176chgppt(d);
    // Applied again after the choice, so that with a single pay point the To values follow the new
    // From values.
    specificRule();
}

void Tqvsplitname::edtyearClick()
{
    LineEditField year(edtyear);
    n25chgyear(year);
    if (ctx().viewyear >= ctx().c2taxyear) {
        dialogs().message(QStringLiteral("Please choose an earlier Year"));
        ctx().viewyear = ctx().c2taxyear;
    }
    // The year is taken from the context, not from the box, and the box is rewritten from it so
    // that the two agree.
    terminationyear = ctx().viewyear;
    edtyear->setText(QString::number(terminationyear));
}

// Returning true consumes the press, so the box itself never sees it. During a job the press goes
// to the default handling and no picker opens.
bool Tqvsplitname::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress && !running) {
        if (watched == edtfromppt || watched == edttoppt) {
            edtfrompptClick();
            return true;
        }
        if (watched == edtyear) {
            edtyearClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// F9 takes the same path as the run button. Enter moves the focus and so can't start a job by
// accident.
void Tqvsplitname::keyPressEvent(QKeyEvent* e)
{
    if (running) return;
    switch (e->key()) {
    case Qt::Key_F9: btngenClick(); return;
    case Qt::Key_Escape: btnexitClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void Tqvsplitname::btngenClick()
{
    if (running) return;
    running = true;
    const QTime start = QTime::currentTime();
    // Opens the progress display for either job: names selects the surname and first-name boxes,
    // otherwise the last-payment box is shown. Both buttons disappear until the screen closes.
    auto showRun = [&](bool names) {
        edtstarttime->setText(start.toString(QStringLiteral("hh:mm:ss")));
        for (QLineEdit* e : {edtstarttime, edtcurrenttime, edtnumber, edtread}) e->setVisible(true);
        edtsurname->setVisible(names);
        edtfirst->setVisible(names);
        edtlastpay->setVisible(!names);
        btngen->setVisible(false);
        btnexit->setVisible(false);
    };
    if (mode == 2) {
        const bool setEnd = yes(cmbenddate);
        btngen->setText(lastPayText(setEnd));
        showRun(false);
        // Called back with an employee's number, pay date and running count; the clock is
        // refreshed with each report.
        lastpaydates(setEnd, terminationyear, nullptr, [this](const QString& number, const QString& paydate, int read) {
            edtnumber->setText(number);
            edtlastpay->setText(paydate);
            edtread->setText(QString::number(read));
            edtcurrenttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
        });
    } else {
        NameFixOptions o;
        o.split = yes(cmbsurname);
        o.useSurname = yes(cmbusesurname);
        o.lower = yes(cmbcase);
        o.upper = yes(cmbupper);
        o.swap = yes(cmbswap);
        o.inits = yes(cmbinits);
        o.fromppt = boxKey(edtfromppt->text(), KeyKind::PayPoint);
        // With a single pay point both ends come from the From box, so the job covers just that
        // one whatever the To box holds. From 010 gives 010 to 010.
        o.toppt = boxKey(yes(cmbspecific) ? edtfromppt->text() : edttoppt->text(), KeyKind::PayPoint);
        const QString text = nameFixText(o);
        // An empty text means there is nothing to run for these options: the job and its display
        // are skipped, yet the screen still closes below.
        if (!text.isEmpty()) {
            btngen->setText(text);
            showRun(true);
            fixnames(o, nullptr, [this](const QString& number, const QString& surname, const QString& first, int read) {
                edtnumber->setText(number);
                edtsurname->setText(surname);
                edtfirst->setText(first);
                edtread->setText(QString::number(read));
                edtcurrenttime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
            });
        }
    }
    for (QLineEdit* e : {edtnumber, edtsurname, edtfirst}) e->setVisible(false);
    // Has to come before btnexitClick, which ignores the call while a job is marked as running.
    running = false;
    btnexitClick();
}

// Exit for the button, Escape and the end of a job alike; the dialog result is accepted in each
// case.
void Tqvsplitname::btnexitClick()
{
    if (running) return;
    accept();
}

} // namespace qv
