/*
 * Shows a company's pay periods of one tax year, lets the operator edit them and starts the next
 * period. The pair viewyear_ and editperiod_ says which record is on screen: showperiod reads it
 * into shown_, the working members and the boxes, and periodFromScreen goes the other way, laying
 * the boxes over shown_. Handlers mostly change the members, and the shared routines write the
 * record on a start, a past rate update or a deletion. A change of viewyear_ has to be followed by
 * loadyear, which refreshes ctx().yearupdates. Shared routines take their input from ctx(), so
 * several methods lend it values and put the old ones back.
 */
#include "screens/periods/qvcodatesscr.h"

#include "common/calendar.h"
#include "common/context.h"
#include "common/cototals.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/paramrec.h"
#include "common/paystate.h"
#include "common/periodsleft.h"
#include "common/startup.h"
#include "db/qvdtmscr.h"
#include "payroll/rules/currencyswitches.h"
#include "payroll/calc/nssa.h"
#include "payroll/paygen/runchecks.h"
#include "periods/firstperiod.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/lineeditfield.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/numberkeys.h"
#include "screens/common/rangehandlers.h"
#include "screens/common/screenkeys.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using flagtext::kYes;
using flagtext::kNo;
// Masks of the rate boxes, with up to four decimals, the same number readRate asks the amount
// check for. The first also serves the auction rate and the rate column of the grid.
const QString kCrossMask = QStringLiteral("##,###,###,##0.####");
const QString kMarketMask = QStringLiteral("###,##0.####");
const QString kZigMask = QStringLiteral("###,###,##0.####");
// The central bank's page of published exchange rates.
const QString kInterbankRatesPage = QStringLiteral("https://www.rbz.co.zw/index.php/research/markets/exchange-rates");

// Gives an invalid QDate for text splitDateParts cannot read and also for an impossible day such
// as 31 February, so callers need to test isValid() and nothing else.
QDate dateOfText(const QString& text)
{
    const DateParts d = splitDateParts(text);
    return d.valid ? QDate(d.year, d.month, d.day) : QDate();
}

bool isMonthly(const QString& c2paid) { return c2paid == QLatin1String("M"); }

// The character rule of the three contact boxes. The message is filled in before the test, so it
// is meaningful only when the result is false; a widget without a rule here accepts every key.
bool allowedKey(QObject* w, QChar ch, const Tqvcodates* s, QString& message)
{
    const bool digit = ch.isDigit();
    if (w == s->edtcontact) {
        message = QStringLiteral("Characters should be Alphabetic or Numeric only");
        return ch.isLetterOrNumber() || QStringLiteral(" ',-.").contains(ch);
    }
    if (w == s->edtcell) {
        message = QStringLiteral("Invalid Character");
        return digit || ch == QLatin1Char('-');
    }
    if (w == s->edtemail) {
        message = QStringLiteral("Invalid Character");
        return ch.isLetterOrNumber() || QStringLiteral(" +,-.@").contains(ch);
    }
    return true;
}

} // namespace

Tqvcodates::Tqvcodates(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("qvcodates"));
    setWindowTitle(QStringLiteral("Company Pay Dates"));
    buildForm();
}

// Creates the widgets, then the layout, then the connections and event filters. The connections
// come late on purpose: filling a combo box changes its text, and a handler running at that point
// would meet boxes that do not exist yet.
void Tqvcodates::buildForm()
{
    edtcompany = makeEdit(this, "edtcompany", true);
    edtcompanyname = makeEdit(this, "edtcompanyname", true);
    edtscryear = makeEdit(this, "edtscryear",
                          EditForm{.readOnly = true, .hint = QStringLiteral("Click here to See Pay Dates for another financial year")});
    edtupdates = makeEdit(this, "edtupdates", true);
    // Left empty here because the range of periods depends on how often the company pays;
    // FormActivate fills it.
    cmbperiod = makeCombo(this, "cmbperiod", {}, {.keepList = true});
    dtppaydate = makeDate(this, "dtppaydate", QStringLiteral("d/M/yyyy"));
    edtpayday = makeEdit(this, "edtpayday", true);
    dtpendday = makeDate(this, "dtpendday", QStringLiteral("d/M/yyyy"));
    dtplastendday = makeDate(this, "dtplastendday", QStringLiteral("d/M/yyyy"));
    edtpdaysleft = makeEdit(this, "edtpdaysleft", false);
    lblpdaysleft = makeLabel(this, "lblpdaysleft", QStringLiteral("This Looks Too Low"));
    lblpdaysleft->setStyleSheet(QStringLiteral("color: red"));
    lblpdaysleft->hide();
    cmbmonthend = makeCombo(this, "cmbmonthend", {kYes, kNo}, {.editable = true, .keepList = true});
    cmbweek = makeCombo(this, "cmbweek", {QStringLiteral("All"), QStringLiteral("First"), QStringLiteral("Second"),
                                QStringLiteral("Third"), QStringLiteral("Fourth"), QStringLiteral("Fifth")}, {.editable = true, .keepList = true});
    edtday = makeEdit(this, "edtday", EditForm{.hint = QStringLiteral("Day of the Month for Daily Costing")});
    lblmonthend = makeLabel(this, "lblmonthend", QStringLiteral("Month End"));
    lblweek = makeLabel(this, "lblweek", QStringLiteral("Week of Month"));
    lblday = makeLabel(this, "lblday", QStringLiteral("Day of Month"));
    lblendday = makeLabel(this, "lblendday", QStringLiteral("End of Period Date"));
    lbllastendday = makeLabel(this, "lbllastendday", QStringLiteral("Last End of Pay Date"));

    lblcrossrate = makeLabel(this, "lblcrossrate", QStringLiteral("US /ZWG Interbank Rate"));
    edtcrossrate = makeEdit(this, "edtcrossrate", false);
    lblusdrate = makeLabel(this, "lblusdrate", QStringLiteral("Market Rate "));
    edtusdrate = makeEdit(this, "edtusdrate", false);
    lblauctionrate = makeLabel(this, "lblauctionrate", QStringLiteral("US $ Auction Rate"));
    edtauctionrate = makeEdit(this, "edtauctionrate", false);
    lblzigrate = makeLabel(this, "lblzigrate", QStringLiteral("ZWG/ZWL Rate"));
    edtzigrate = makeEdit(this, "edtzigrate", false);
    lblnostra = makeLabel(this, "lblnostra", QStringLiteral("Payment  Currency"));
    edtnostra = makeEdit(this, "edtnostra", true);
    btninterbank = makeButton(this, "btninterbank", QStringLiteral("Visit Website for Interbank Rates"), {.enterMayPress = true});
    btnRatesLookup = makeButton(this, "btnRatesLookup", QStringLiteral("Lookup Rates"), {.enterMayPress = true});
    btnRatesLookup->hide();

    // Boxes the screen keeps hidden; their values are set when a period is shown and written back.
    lblusebase = makeLabel(this, "lblusebase", QStringLiteral("Currency Used"));
    cmbusebase = makeCombo(this, "cmbusebase", {QStringLiteral("US$"), QStringLiteral("Pound"), QStringLiteral("Euro"), QStringLiteral("Rand"),
                                      QStringLiteral("Pula")}, {.editable = true, .keepList = true});
    lblcurrind = makeLabel(this, "lblcurrind", QStringLiteral("Currency Indicator"));
    // Hidden, yet not idle: startValues turns the text of this box into the salary currency of the
    // start, so showsecondcurrency has to keep it in step with the period shown.
    cmbcurrind = makeCombo(this, "cmbcurrind", {}, {.editable = true, .keepList = true});
    lblforex = makeLabel(this, "lblforex", QStringLiteral("Paid in Forex"));
    cmbforex = makeCombo(this, "cmbforex", {kYes, kNo}, {.editable = true, .keepList = true});
    lbluseparallel = makeLabel(this, "lbluseparallel", QStringLiteral("Use Market Rate for Overtime / CILL"));
    cmbuseparallel = makeCombo(this, "cmbuseparallel", {kYes, kNo}, {.editable = true, .keepList = true});
    lblratetouse = makeLabel(this, "lblratetouse", QStringLiteral("Rate to Use for Salaries"));
    cmbratetouse = makeCombo(this, "cmbratetouse", {QStringLiteral("Interbank"), QStringLiteral("Auction")}, {.editable = true, .keepList = true});
    for (QWidget* w : std::initializer_list<QWidget*>{lblusebase, cmbusebase, lblcurrind, cmbcurrind, lblforex, cmbforex,
                                                      lbluseparallel, cmbuseparallel, lblratetouse, cmbratetouse})
        w->hide();

    lblfinalrun = makeLabel(this, "lblfinalrun", QStringLiteral("Final FDS Pay Run of Tax Year"));
    cmbfinalrun = makeCombo(this, "cmbfinalrun", {kYes, kNo}, {.editable = true, .keepList = true});
    lblzimorusd = makeLabel(this, "lblzimorusd", QStringLiteral("US$ or ZWG for Final FDS"));
    cmbzimorusd = makeCombo(this, "cmbzimorusd", {QStringLiteral("ZWG"), QStringLiteral("US$")}, {.editable = true, .keepList = true});
    lblsem = makeLabel(this, "lblsem", QStringLiteral("Semester"));
    cmbsem = makeCombo(this, "cmbsem", {QStringLiteral("1"), QStringLiteral("2")}, {.editable = true, .keepList = true});
    lbllastpayrun = makeLabel(this, "lbllastpayrun", QStringLiteral("Last Pay Run of Tax Year"));
    cmblastpayrun = makeCombo(this, "cmblastpayrun", {kYes, kNo}, {.editable = true, .keepList = true});
    // The year-end boxes stay out of sight until showyearendoptions decides which of them the
    // shown period needs.
    for (QWidget* w : std::initializer_list<QWidget*>{lblfinalrun, cmbfinalrun, lblzimorusd, cmbzimorusd, lblsem, cmbsem,
                                                      lbllastpayrun, cmblastpayrun})
        w->hide();

    lblcontact = makeLabel(this, "lblcontact", QStringLiteral("Contact Person"));
    edtcontact = makeEdit(this, "edtcontact", EditForm{.maxLength = 30});
    lblcell = makeLabel(this, "lblcell", QStringLiteral("Cell Number"));
    edtcell = makeEdit(this, "edtcell", EditForm{.maxLength = 12});
    lblemail = makeLabel(this, "lblemail", QStringLiteral("Email Address"));
    edtemail = makeEdit(this, "edtemail", EditForm{.maxLength = 45});
    // The contact boxes appear with the first start of a period, when startperiod calls
    // showcontact.
    for (QWidget* w : std::initializer_list<QWidget*>{lblcontact, edtcontact, lblcell, edtcell, lblemail, edtemail})
        w->hide();

    dbgcodate = makeGrid(this, "dbgcodate",
                         {QStringLiteral("Per"), QStringLiteral("Pay Date"), QStringLiteral("M/E Date"), QStringLiteral("Currency"),
                          QStringLiteral("Interbank Rate"), QStringLiteral("Days Left"), QStringLiteral("M/End")});
    dbgcodate->setMinimumHeight(300);
    DBNav1 = makeNamed<QWidget>(this, "DBNav1");
    auto* nav = new QHBoxLayout(DBNav1);
    nav->setContentsMargins(0, 0, 0, 0);
    const QStyle::StandardPixmap navIcons[] = {QStyle::SP_MediaSkipBackward, QStyle::SP_MediaSeekBackward,
                                               QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
    const char* const navNames[] = {"navfirst", "navprior", "navnext", "navlast"};
    // The index is captured by value and is the button number DBNav1Click switches on: 0 first, 1
    // prior, 2 next, 3 last. The order of both arrays has to match it.
    for (int i = 0; i < 4; ++i) {
        auto* b = makeNamed<QToolButton>(DBNav1, navNames[i]);
        b->setIcon(style()->standardIcon(navIcons[i]));
        nav->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, i] { DBNav1Click(i); });
    }

    btnstart = makeButton(this, "btnstart", QStringLiteral("Update and Start Pay"), {.enterMayPress = true, .hint = QStringLiteral("Click here to close last period and start the new one")});
    btnupdate = makeButton(this, "btnupdate", QStringLiteral("Update"), {.enterMayPress = true, .hint = QStringLiteral("Update Record (F9)")});
    imgupdate = makeImage(this, "imgupdate", QStringLiteral("Update Record (F9)"), {.hintIsText = false});
    imgupdate->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    btndelete = makeButton(this, "btndelete", QStringLiteral("Delete"), {.enterMayPress = true, .hint = QStringLiteral("F6 Button to Delete a Pay Date Record")});
    imgdelete = makeImage(this, "imgdelete", QStringLiteral("Delete Record (F6)"), {.hintIsText = false});
    imgdelete->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    imgexit = makeImage(this, "imgexit", QStringLiteral("Exit Screen (Esc)"), {.hintIsText = false});
    imgexit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    btndelete->hide();

    // ---- layout ----
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(edtcompany);
    top->addWidget(edtcompanyname, 1);
    top->addWidget(imgupdate);
    top->addWidget(imgdelete);
    top->addWidget(imgexit);
    outer->addLayout(top);
    auto* body = new QHBoxLayout;
    auto* left = new QGridLayout;
    int row = 0;
    // Caption in column 0, field in column 1. The row counter is captured by reference, so the
    // widgets without a caption below can take a row of their own with row++ and the next add
    // continues after them.
    auto add = [&](QWidget* caption, QWidget* field) {
        left->addWidget(caption, row, 0);
        left->addWidget(field, row, 1);
        ++row;
    };
    add(makeLabel(this, "lblscryear", QStringLiteral("Tax Year")), edtscryear);
    add(makeLabel(this, "lblupdates", QStringLiteral("Updates This Year")), edtupdates);
    add(makeLabel(this, "lblperiod", QStringLiteral("Pay Period")), cmbperiod);
    add(makeLabel(this, "lblpaydate", QStringLiteral("Pay Date")), dtppaydate);
    add(makeLabel(this, "lblpayday", QStringLiteral("Current Pay Date")), edtpayday);
    add(lblendday, dtpendday);
    add(lbllastendday, dtplastendday);
    add(makeLabel(this, "lblpdays", QStringLiteral("Normal Pay Days Left")), edtpdaysleft);
    left->addWidget(lblpdaysleft, row++, 1);
    add(lblmonthend, cmbmonthend);
    add(lblweek, cmbweek);
    add(lblday, edtday);
    add(lblcrossrate, edtcrossrate);
    left->addWidget(btninterbank, row++, 1);
    left->addWidget(btnRatesLookup, row++, 1);
    add(lblusdrate, edtusdrate);
    add(lblauctionrate, edtauctionrate);
    add(lblzigrate, edtzigrate);
    add(lblnostra, edtnostra);
    add(lblusebase, cmbusebase);
    add(lblcurrind, cmbcurrind);
    add(lblforex, cmbforex);
    add(lbluseparallel, cmbuseparallel);
    add(lblratetouse, cmbratetouse);
    add(lblfinalrun, cmbfinalrun);
    add(lblzimorusd, cmbzimorusd);
    add(lblsem, cmbsem);
    add(lbllastpayrun, cmblastpayrun);
    add(lblcontact, edtcontact);
    add(lblcell, edtcell);
    add(lblemail, edtemail);
    // The counter now stands one past the last used row; stretching that empty row keeps the boxes
    // together at the top.
    left->setRowStretch(row, 1);
    body->addLayout(left);
    auto* right = new QVBoxLayout;
    right->addWidget(dbgcodate, 1);
    right->addWidget(DBNav1);
    body->addLayout(right, 1);
    outer->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btndelete);
    buttons->addWidget(btnupdate);
    buttons->addWidget(btnstart);
    outer->addLayout(buttons);

    // ---- events ----
    connect(cmbperiod, qOverload<int>(&QComboBox::activated), this, [this](int) { cmbperiodChange(); });
    connect(dbgcodate, &QTableWidget::cellClicked, this, [this](int r, int) { dbgcodateCellClick(r); });
    connect(dtppaydate, &QDateEdit::dateChanged, this, [this] { dtppaydateChange(); });
    connect(dtpendday, &QDateEdit::dateChanged, this, [this] { dtpenddayChange(); });
    connect(dtplastendday, &QDateEdit::dateChanged, this, [this] { dtplastenddayChange(); });
    // For an editable box currentTextChanged comes with each typed character as well as with a
    // choice from the list, so the handlers connected here must cope with half-typed text.
    connect(cmbmonthend, &QComboBox::currentTextChanged, this, [this] { cmbmonthendChange(); });
    connect(cmbweek, &QComboBox::currentTextChanged, this, [this] { cmbweekChange(); });
    connect(cmbfinalrun, &QComboBox::currentTextChanged, this, [this] { cmbfinalrunChange(); });
    connect(cmbzimorusd, &QComboBox::currentTextChanged, this, [this] { cmbzimorusdChange(); });
    connect(cmbsem, &QComboBox::currentTextChanged, this, [this] { cmbsemChange(); });
    connect(cmblastpayrun, &QComboBox::currentTextChanged, this, [this] { cmblastpayrunChange(); });
    // Both buttons, the picture and F9 run the same handler. Whether it starts a period or only
    // updates a past rate follows from the period shown, not from what was pressed.
    connect(btnstart, &QPushButton::clicked, this, [this] { btnstartClick(); });
    connect(btnupdate, &QPushButton::clicked, this, [this] { btnstartClick(); });
    connect(imgupdate, &QToolButton::clicked, this, [this] { btnstartClick(); });
    connect(btndelete, &QPushButton::clicked, this, [this] { deletepaydate(); });
    connect(imgdelete, &QToolButton::clicked, this, [this] { deletepaydate(); });
    connect(imgexit, &QToolButton::clicked, this, [this] { imgexitClick(); });
    connect(btninterbank, &QPushButton::clicked, this, [this] { btninterbankClick(); });
    connect(btnRatesLookup, &QPushButton::clicked, this, [this] { btnRatesLookupClick(); });

    keys_ = new ScreenKeys(this);
    keys_->on(ScreenKey::Save, [this] { btnstartClick(); });
    // eventFilter can serve only the widgets listed here: a box that gets a new enter, exit, click
    // or key rule there must be added to this list too.
    for (QWidget* w : std::initializer_list<QWidget*>{edtscryear, edtday, edtpdaysleft, edtcrossrate, edtusdrate, edtauctionrate,
                                                      edtzigrate, edtcontact, edtcell, edtemail, cmbmonthend, cmbweek,
                                                      cmbfinalrun, cmbzimorusd, cmbsem, cmblastpayrun, dtppaydate})
        w->installEventFilter(this);
    // The mouse over the text of an editable combo box goes to its inner line edit and not to the
    // box, so without a filter on that edit the double-click handlers would not run.
    for (QComboBox* box : {cmbmonthend, cmbweek, cmbfinalrun, cmbzimorusd, cmbsem, cmblastpayrun})
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
}

// ---- events ---------------------------------------------------------------------------------

void Tqvcodates::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown, but the opening work may run once only.
    // The flag is set before the call so that a show event arriving during it does not begin a
    // second opening.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
}

// F6 is handled here and F9 by ScreenKeys. With Ctrl or Alt held the key goes on to the dialog;
// with Shift it still deletes.
void Tqvcodates::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        deletepaydate();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Returns true when the key is to be swallowed. The number boxes leave the decision to
// refuseNumberKey; the others go through allowedKey, with a beep and a message on refusal.
bool Tqvcodates::filterKey(QObject* watched, QKeyEvent* e)
{
    // The number boxes: the day digits only, the days left and the rates digits, "," and ".".
    if (watched == edtday) return refuseNumberKey(e, NumericSet::Digits);
    if (watched == edtpdaysleft || watched == edtcrossrate || watched == edtusdrate || watched == edtauctionrate || watched == edtzigrate)
        return refuseNumberKey(e, NumericSet::Code);
    // Shortcuts such as Ctrl+C and Ctrl+V carry no character to judge and must keep working.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = e->text();
    // Arrow keys, Home, Shift and the like produce no text.
    if (text.isEmpty())
        return false;
    const QChar ch = text.at(0);
    // Backspace, Delete, Tab and Enter arrive as control characters. Without this exception
    // allowedKey would refuse them and the text could not be corrected or the box left.
    if (ch == QLatin1Char('\b') || ch.category() == QChar::Other_Control)
        return false;
    QString message;
    if (allowedKey(watched, ch, this, message))
        return false;
    QApplication::beep();
    dialogs().message(message);
    return true;
}

// Sends the events of the watched boxes to their enter, exit and double-click handlers. Apart from
// a refused key, the event still goes on to the widget, so its normal behaviour is kept.
bool Tqvcodates::eventFilter(QObject* watched, QEvent* e)
{
    // A combo box's own edit speaks for the box.
    QObject* w = watched;
    for (QComboBox* box : {cmbmonthend, cmbweek, cmbfinalrun, cmbzimorusd, cmbsem, cmblastpayrun})
        if (box->lineEdit() && watched == box->lineEdit())
            w = box;

    switch (e->type()) {
    case QEvent::KeyPress:
        if (filterKey(w, static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::MouseButtonPress:
        // The year box is read-only, so a press on it serves as a button that opens the year
        // chooser.
        if (w == edtscryear)
            edtscryearClick();
        break;
    case QEvent::MouseButtonDblClick:
        if (w == cmbmonthend) cmbmonthendDblClick();
        else if (w == cmbweek) cmbweekDblClick();
        else if (w == cmbfinalrun) cmbfinalrunDblClick();
        else if (w == cmbzimorusd) cmbzimorusdDblClick();
        else if (w == cmbsem) cmbsemDblClick();
        else if (w == cmblastpayrun) cmblastpayrunDblClick();
        break;
    case QEvent::FocusIn: {
        // Focus moved by the screen itself runs no handler.
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::OtherFocusReason)
            break;
        // The enter handlers keep the text the box had on entry in entrytext_, against which the
        // exit handlers compare or to which they go back. One member is enough because one box has
        // the focus at a time.
        if (w == edtday) edtdayEnter();
        else if (w == edtpdaysleft) edtpdaysleftEnter();
        else if (w == edtcrossrate) edtcrossrateEnter();
        else if (w == edtusdrate) edtusdrateEnter();
        else if (w == edtauctionrate) edtauctionrateEnter();
        else if (w == edtzigrate) edtzigrateEnter();
        else if (w == cmbfinalrun || w == cmbzimorusd || w == cmblastpayrun) ctx().entrytext = entrytext_ = static_cast<QComboBox*>(w)->currentText();
        else if (w == dtppaydate) entrypaydate_ = dtppaydate->date();
        break;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        // Opening a drop-down list or a message box also takes the focus away, but the operator
        // has not left the field. Without this test an exit handler's own message could set off
        // the exit checks again.
        if (reason == Qt::OtherFocusReason || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            break;
        if (w == edtday) edtdayExit();
        else if (w == edtpdaysleft) edtpdaysleftExit();
        else if (w == edtcrossrate) edtcrossrateExit();
        else if (w == edtusdrate) edtusdrateExit();
        else if (w == edtauctionrate) edtauctionrateExit();
        else if (w == edtzigrate) edtzigrateExit();
        else if (w == edtcontact) EdtcontactExit();
        else if (w == edtcell) EdtcellExit();
        else if (w == edtemail) edtemailExit();
        else if (w == cmbmonthend) cmbmonthendChange();
        else if (w == cmbweek) cmbweekChange();
        else if (w == cmbfinalrun || w == cmbzimorusd || w == cmblastpayrun) cmblastpayrunExit();
        else if (w == dtppaydate) dtppaydateExit();
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, e);
}

// Accepting and rejecting both end here, so this is where the shared tables are given back: the
// filters set for this screen are lifted before the base class finishes the dialog, otherwise the
// next user of the tables would see only part of the rows.
void Tqvcodates::done(int result)
{
    Table& codates = dm().qvcodatestbl;
    codates.setFiltered(false);
    dm().qvtrantbl.setFiltered(false);
    codates.close();
    QDialog::done(result);
}

void Tqvcodates::imgexitClick() { reject(); }

// ---- opening --------------------------------------------------------------------------------

void Tqvcodates::FormActivate()
{
    Context& c = ctx();
    // findChildren searches all levels, so the inner edits of the editable combo boxes get the
    // background colour as well.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, c.backcolour);
        e->setPalette(p);
    }
    // A failed startup closes the dialog before the period table is opened or a year is loaded.
    if (!a003startup()) {
        reject();
        return;
    }
    GridWidgetField grid(dbgcodate);
    n80gridfont(grid);
    grid.setFontSize(8);
    dm().qvcodatestbl.ensureOpen();

    edtcompany->setText(c.c2comp);
    edtcompanyname->setText(c.c2name);
    startmode_ = N;
    contactstate_ = N;
    dbgcodate->show();
    viewyear_ = c.c2taxyear;
    edtscryear->setText(QString::number(viewyear_));
    edtupdates->setText(QString::number(c.yearupdates));

    // A provisional value, replaced by loadyear at the end of this method. companyperiod_ keeps
    // the company's own period and decides when the current pay date box follows the screen.
    editperiod_ = c.c2period;
    companyperiod_ = c.c2period;
    // An empty last end date becomes today, so that the date picker and later calculations have a
    // readable date to begin with.
    if (c.p7lastendday.trimmed().isEmpty())
        c.p7lastendday = calendarDate(QDate::currentDate());

    c2paid_ = c.c2paid;
    screenmode_ = c.p7flag122;
    setBox(cmbsem, QStringLiteral("1"));
    showcurrencylabels();
    // The day box is there for costing by day ("D") or by week ("W"); the two share the box and
    // differ in its caption.
    const bool costing = c.p7flag43 == QLatin1String("D") || c.p7flag43 == QLatin1String("W");
    lblday->setText(c.p7flag43 == QLatin1String("W") ? QStringLiteral("Week of Month") : QStringLiteral("Day of Month"));
    lblday->setVisible(costing);
    edtday->setVisible(costing);
    {
        QSignalBlocker block(cmbperiod);
        cmbperiod->clear();
        // Period 0 is included: it is the year's opening record, which cmbperiodChange creates
        // when it is chosen and missing.
        for (int p = 0; p <= lastChoosablePeriod(c2paid_); ++p)
            cmbperiod->addItem(QString::number(p));
    }
    // Only a company that does not pay monthly has to say which pay ends the month. A monthly
    // period is a month end by itself, so its mark is set to Y and the boxes are hidden.
    if (!isMonthly(c2paid_) && c.c3finalfds != Y) {
        monthendmark_ = N;
        cmbmonthend->show();
        lblmonthend->show();
    } else {
        monthendmark_ = Y;
        for (QWidget* w : std::initializer_list<QWidget*>{cmbmonthend, lblmonthend, cmbweek, lblweek})
            w->hide();
    }
    lblweek->setText(c2paid_ == QLatin1String("F") ? QStringLiteral("Fortnight of Month") : QStringLiteral("Week of Month"));
    loadyear();
}

// Brings the context and the screen to viewyear_. The order matters: the years go into the context
// first, then the shared routines work on them, and only then is the next period worked out.
void Tqvcodates::loadyear()
{
    Context& c = ctx();
    c.viewyear = viewyear_;
    c.workyear = viewyear_;
    e165whichyear();
    e163twosem();
    a230latestyr();
    a236updatesscryear();
    a312storenstusage();
    // The period after the last updated one is offered: with 4 updates in the year that is period
    // 5, and in an untouched year period 1. This relies on the count having just been refreshed
    // for viewyear_.
    editperiod_ = c.yearupdates + 1;
    edtupdates->setText(QString::number(c.yearupdates));
    edtscryear->setText(QString::number(viewyear_));
    shownextperiod();
    // Comes after the period is shown because it judges stored_, finalfds_ and editperiod_, all of
    // which shownextperiod may have changed.
    setstartmode();
}

// ---- the period shown -----------------------------------------------------------------------

void Tqvcodates::shownextperiod()
{
    Context& c = ctx();
    e70filtercodates();
    // A record that already exists is shown as it stands; everything below prepares a new one.
    if (readperiodrecord(c.c2comp, viewyear_, editperiod_)) {
        showperiod();
        return;
    }
    const std::optional<PeriodRecord> last = lastperiodrecord(c.c2comp, viewyear_);
    // The company's year is done once its last period (December's) is updated: the next period is
    // the first of the next tax year, offered with what opening that year does.
    if (last && viewyear_ == c.c2taxyear && last->period < editperiod_
        && yearEndsWith(c2paid_, last->period, last->payDay, viewyear_)) {
        // loadyear comes back into this method for the new year. With viewyear_ now past the
        // company's tax year the test above no longer holds, so the roll goes one year forward and
        // stops.
        viewyear_ += 1;
        loadyear();
        // The note comes after loadyear, so the operator reads it with the new year already on the
        // screen.
        dialogs().message(newTaxYearNote(viewyear_));
        return;
    }
    // Rates below 1 are not used on this screen; 1 stands in until a previous period supplies a
    // better one.
    crossrate_ = 1;
    QDate pay;
    if (!last) {
        pay = firstperiodofyear();
    } else {
        // Has to run before setDates below, because it also moves the context's last end date to
        // the end of the previous period.
        pay = nextpaydate(*last);
        crossrate_ = std::max(1.0, last->crossRate);
        shown_ = *last;   // the rates and currency of the period before carry over
    }
    // Periods that are not monthly end on their pay date; for monthly ones periodEndDay works the
    // end out.
    const QDate end = isMonthly(c2paid_) ? periodEndDay(c2paid_, pay) : pay;
    setDates(pay, end, dateOfText(c.p7lastendday));

    // The standard pays left of the new pay date.
    const QString keptPayDate = c.companypaydate;
    // a58stdpdaysleft looks at the company's pay date in the context, so the new date is lent to
    // it and the old one is put back straight after the call.
    c.companypaydate = calendarDate(pay);
    const int left = a58stdpdaysleft();
    c.companypaydate = keptPayDate;
    edtpdaysleft->setText(QString::number(left));

    shown_.comp = c.c2comp;
    shown_.year = viewyear_;
    shown_.period = editperiod_;
    // Month 0 means not settled yet: showperiod replaces any month below 1 by that of the pay
    // date.
    shown_.month = 0;
    shown_.pdaysLeft = left;
    shown_.crossRate = crossrate_;
    finalfds_ = N;
    zfinalfds_ = N;
    lastpayrun_ = N;
    // The boxes are reset together with the members because periodFromScreen reads the final and
    // last run from the box texts. A "Yes" left from the period shown before would otherwise go
    // into the new record.
    setBox(cmbfinalrun, kNo);
    setBox(cmblastpayrun, kNo);
    // The record is stored before it is shown, and showperiod then reads it back, so the new
    // period counts as stored. If storing fails, the proposal stays on the screen without a
    // record.
    if (!storeperiodrecord(periodFromScreen(screenmode_)))
        return;
    showperiod();
}

// Works out the pay date after the given record. As a side effect the record's end date, when
// there is one, becomes the context's last end date.
QDate Tqvcodates::nextpaydate(const PeriodRecord& last)
{
    Context& c = ctx();
    if (!last.endDay.isEmpty())
        c.p7lastendday = last.endDay;
    const QDate next = nextPayDate(c2paid_, last.period, last.payDay, viewyear_);
    // A last row without a readable pay date: the calendar starts the year afresh.
    return next.isValid() ? next : firstPeriodPayDate(viewyear_, c2paid_);
}

// Returns the first pay date of viewyear_ and sets editperiod_ to 1. On the way it takes the cross
// rate from the year before: for 2025 after 12 updates in 2024 it reads period 12 of 2024, and
// without that record the rate stays at 1.
QDate Tqvcodates::firstperiodofyear()
{
    Context& c = ctx();
    // The starting rate: that of the previous year's last updated period.
    c.viewyear = viewyear_ - 1;
    a236updatesscryear();
    if (const std::optional<PeriodRecord> r = readperiodrecord(c.c2comp, viewyear_ - 1, c.yearupdates))
        crossrate_ = std::max(1.0, r->crossRate);
    // The count of updates now belongs to the previous year, so setting the year back is not
    // enough; the count has to be worked out again.
    c.viewyear = viewyear_;
    a236updatesscryear();
    editperiod_ = 1;
    return firstPeriodPayDate(viewyear_, c2paid_);
}

// Creates the year's period 0 from the values on the screen and shows it. If storing fails, the
// screen stays on what it showed.
void Tqvcodates::openingrecord()
{
    Context& c = ctx();
    if (!storeopeningrecord(c.c2comp, viewyear_, c2paid_, periodFromScreen(screenmode_)))
        return;
    editperiod_ = 0;
    showperiod();
}

// Fills the whole screen from the record of viewyear_ and editperiod_. Without a record shown_
// keeps its earlier content, which is then displayed with stored_ false.
void Tqvcodates::showperiod()
{
    Context& c = ctx();
    c.viewyear = viewyear_;
    e61rdparam();
    {
        QSignalBlocker b1(edtemail), b2(edtcontact), b3(edtcell);
        // The address is kept in two parts, joined here for the box; startperiod takes it apart
        // again with splitEmail.
        edtemail->setText(c.c2email + c.p7xemail);
        edtcontact->setText(c.c2contact);
        edtcell->setText(c.c2cell);
    }

    const std::optional<PeriodRecord> rec = readperiodrecord(c.c2comp, viewyear_, editperiod_);
    stored_ = rec.has_value();
    if (rec)
        shown_ = *rec;
    // A reference, not a copy: the month filled in further down changes shown_ itself and so
    // reaches startValues.
    PeriodRecord& r = shown_;
    crossrate_ = std::max(1.0, r.crossRate);
    setRateText(edtcrossrate, crossrate_, kCrossMask);
    zigrate_ = r.zigRate;
    // A record without a usable rate gets the default, and an existing record is corrected in the
    // table at once, so other readers find the same rate the screen shows.
    if (zigrate_ <= 0) {
        zigrate_ = kDefaultZigRate;
        if (stored_)
            storezigrate(c.c2comp, viewyear_, editperiod_, zigrate_);
    }
    setRateText(edtzigrate, zigrate_, kZigMask);
    // An empty mark counts as N, but other values are kept as they are; the last pay run mark is
    // narrowed to exactly Y or N.
    finalfds_ = r.finalFds.isEmpty() ? N : r.finalFds;
    lastpayrun_ = r.lastPayRun == Y ? Y : N;
    zfinalfds_ = r.zfinalFds.isEmpty() ? N : r.zfinalFds;
    currencycode_ = r.currency;
    // The market and auction rates belong to the settings, not to the period's record, so they are
    // the same whichever period is chosen.
    marketrate_ = c.q1greyrate;
    auctionrate_ = c.q1auctionrate;
    setBox(cmbforex, r.forex == Y ? kYes : kNo);
    setBox(cmbuseparallel, c.q1flag55 == Y ? kYes : kNo);
    setBox(cmbratetouse, c.q1flag58 == QLatin1String("I") ? QStringLiteral("Interbank") : QStringLiteral("Auction"));

    // Must come before the next two calls: it settles screenmode_ and zigused_ for the period, and
    // they choose boxes and currency names by them.
    showcurrencylabels();
    showmarketrate();
    showsecondcurrency();

    // The year-end marks of the period.
    setBox(cmblastpayrun, lastpayrun_ == Y ? kYes : kNo);
    if (finalfds_ != Y) {
        zfinalfds_ = N;
        setBox(cmbfinalrun, kNo);
    } else {
        setBox(cmbfinalrun, kYes);
        if (zfinalfds_ == QLatin1String("U")) {
            setBox(cmbzimorusd, QStringLiteral("US$"));
        } else if (c.q1flag91 != N || c.q1flag93 != Y) {
            setBox(cmbzimorusd, QStringLiteral("ZWG"));
            setBox(cmbsem, r.semester == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
        } else {
            // Reached when the stored mark is not "U" but the two settings flags, N and Y, still
            // point to the US$ form.
            setBox(cmbzimorusd, QStringLiteral("US$"));
        }
        if (c.periodmode == N)
            zfinalfds_ = QStringLiteral("R");
    }

    // This box describes the company's current period, so viewing another one leaves it alone.
    if (editperiod_ == companyperiod_)
        edtpayday->setText(r.payDay);
    // A pay date that cannot be read becomes today, and a missing or unreadable end date becomes
    // the pay date, because a date picker cannot be left empty.
    const QDate pay = dateOfText(r.payDay).isValid() ? dateOfText(r.payDay) : QDate::currentDate();
    const QDate end = r.endDay.isEmpty() || !dateOfText(r.endDay).isValid() ? pay : dateOfText(r.endDay);
    setDates(pay, end, dateOfText(c.p7lastendday));
    enddatecheck();
    // A day number of 0 means none was set and is shown as 1, the lowest day edtdayExit accepts.
    if (c.p7flag43 == QLatin1String("D"))
        edtday->setText(QString::number(c.p7dayno == 0 ? 1 : c.p7dayno));
    if (r.month < 1)
        r.month = pay.month();

    // The month-end mark.
    if (isMonthly(c2paid_)) {
        monthendmark_ = Y;
    } else if (r.monthEnd == Y) {
        monthendmark_ = Y;
        setBox(cmbmonthend, kYes);
        cmbweek->hide();
        lblweek->hide();
    } else {
        monthendmark_ = N;
        setBox(cmbmonthend, kNo);
        // When the period is not a month end, the same column carries the week mark, from which
        // the text of the week box is made.
        setBox(cmbweek, weekTextOf(r.monthEnd));
        cmbweek->show();
        lblweek->show();
    }

    // Comes before showpaysleft because it can change finalfds_, and the pays left of a monthly
    // period are worked out with that mark.
    showyearendoptions();
    showpaysleft();
    fillgrid();
    setstartmode();
}

// For monthly pay the number follows from the pay date and the year-end marks, so it is calculated
// and locked. For other frequencies it is the operator's figure, taken from shown_.
void Tqvcodates::showpaysleft()
{
    if (!isMonthly(c2paid_)) {
        edtpdaysleft->setReadOnly(false);
        edtpdaysleft->setText(QString::number(shown_.pdaysLeft));
        return;
    }
    edtpdaysleft->setText(QString::number(paysleftofshownperiod()));
    edtpdaysleft->setReadOnly(true);
}

int Tqvcodates::paysleftofshownperiod()
{
    // a60pdaysleft works on the company's pay date and the viewed period's marks: it is given the
    // shown period's, and the context keeps its own afterwards.
    Context& c = ctx();
    const QString keptPayDate = c.companypaydate, keptFinal = c.c3finalfds, keptLast = c.c3lastpayrun;
    const int keptLeft = c.c2pdaysleft;
    c.companypaydate = calendarDate(dtppaydate->date());
    c.c3finalfds = finalfds_;
    c.c3lastpayrun = lastpayrun_;
    a60pdaysleft();
    // The result comes back in a context field that is itself put back below, so it has to be
    // picked up first.
    const int left = c.c2pdaysleft;
    c.companypaydate = keptPayDate;
    c.c3finalfds = keptFinal;
    c.c3lastpayrun = keptLast;
    c.c2pdaysleft = keptLeft;
    return left;
}

// Collects the facts about the shown period and lets decideStartMode choose the start mode and
// which buttons and date boxes are visible. It replaces startmode_, so an "S" set by an earlier
// rate entry does not outlast this call.
void Tqvcodates::setstartmode()
{
    Context& c = ctx();
    StartModeInput in;
    in.viewyear = viewyear_;
    in.todayYear = qv::today().year();
    in.editperiod = editperiod_;
    in.yearupdates = c.yearupdates;
    in.latestyear = c.latestyear;
    in.finalFds = finalfds_ == Y;
    in.storedRecord = stored_;
    const StartMode m = decideStartMode(in);
    startmode_ = m.startmode;
    btnupdate->setVisible(m.btnupdate);
    imgupdate->setVisible(m.btnupdate);
    imgdelete->setVisible(m.imgdelete);
    btnstart->setVisible(m.btnstart);
    for (QWidget* w : std::initializer_list<QWidget*>{dtpendday, lblendday, dtplastendday, lbllastendday})
        w->setVisible(m.pickers);
}

// Rebuilds the grid from the table and marks the row of editperiod_. The column order is relied on
// elsewhere: dbgcodateCellClick reads the period number from column 0.
void Tqvcodates::fillgrid()
{
    Context& c = ctx();
    const std::vector<PeriodRecord> rows = yearrecords(c.c2comp, viewyear_);
    QSignalBlocker block(dbgcodate);
    dbgcodate->setRowCount(int(rows.size()));
    // Stays -1 when the period shown has no record yet; no row is selected then.
    int current = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        const PeriodRecord& r = rows[size_t(i)];
        const QStringList cells{QString::number(r.period), r.payDay, r.endDay, r.currencyMode,
                                formatFloat(r.crossRate, kCrossMask), QString::number(r.pdaysLeft), r.mdesc};
        // The grid takes ownership of each item and deletes the one it replaces, so nothing is to
        // be freed here.
        for (int col = 0; col < cells.size(); ++col)
            dbgcodate->setItem(i, col, new QTableWidgetItem(cells[col]));
        if (r.period == editperiod_)
            current = i;
    }
    if (current >= 0)
        dbgcodate->selectRow(current);
    QSignalBlocker chooser(cmbperiod);
    cmbperiod->setCurrentText(QString::number(editperiod_));
}

// Fills the screen with a suggestion for a chosen period that has no record. Nothing is written;
// the suggestion lives in shown_ and the boxes until a start stores it.
void Tqvcodates::proposeperiod()
{
    Context& c = ctx();
    const QDate shownPay = dtppaydate->date();
    c.p7lastendday = calendarDate(shownPay);
    // The month after the shown pay date (a December date stays in December: the year does not roll).
    const int month = std::min(12, shownPay.month() + 1);
    // The 27th exists in each month, so the date is valid whatever the month: a shown pay date of
    // 25 March gives 27 April, and 20 December gives 27 December.
    const QDate pay(viewyear_, month, 27);
    setDates(pay, pay, shownPay);
    setBox(cmbmonthend, kYes);
    monthendmark_ = Y;
    cmbweek->hide();
    lblweek->hide();
    // Tells setstartmode, which cmbperiodChange calls afterwards, that there is no record behind
    // the screen.
    stored_ = false;
    shown_.period = editperiod_;
    shown_.payDay = calendarDate(pay);
    shown_.endDay = calendarDate(pay);
    shown_.month = 0;
    finalfds_ = N;
    lastpayrun_ = N;
    zfinalfds_ = N;
    showyearendoptions();
}

// The screen after the last record of a year is deleted. For 2025 it shows a pay date of 27
// January 2025, an end date of 31 January 2025 and a last end date of 31 December 2024.
void Tqvcodates::showdefaultfirstperiod()
{
    editperiod_ = 1;
    stored_ = false;
    const QDate pay(viewyear_, 1, 27);
    setDates(pay, QDate(viewyear_, 1, 31), QDate(viewyear_ - 1, 12, 31));
    // setDates blocks the signals, so dtplastenddayChange does not run and the context has to be
    // told here.
    ctx().p7lastendday = calendarDate(QDate(viewyear_ - 1, 12, 31));
    shown_.period = 1;
    shown_.payDay = calendarDate(pay);
    shown_.endDay = calendarDate(QDate(viewyear_, 1, 31));
    shown_.month = 0;
    fillgrid();
    setstartmode();
}

// ---- currency and rates -----------------------------------------------------------------------

void Tqvcodates::showcurrencylabels()
{
    Context& c = ctx();
    cmbusebase->hide();
    lblusebase->hide();
    // An updated period has control totals, and the currency mode they were made with is what
    // counts for it, not the company's present mode. Later periods keep the mode the screen
    // already has.
    if (editperiod_ <= c.yearupdates) {
        c.c7ppt = QStringLiteral("999");
        c.viewyear = viewyear_;
        c.viewperiod = editperiod_;
        // The read leaves the period's own value in c.zigused. It is copied to the member when
        // totals were found, and the context gets its earlier value back either way.
        const QString keptZig = c.zigused;
        a315readcotots();
        if (c.foundflag == Y) {
            screenmode_ = c.c7usenostra;
            zigused_ = c.zigused;
        }
        c.zigused = keptZig;
    }
    zigused_ = zigUsedOf(viewyear_, zigused_);
    lblcrossrate->setText(interbankCaption(localNameOf(viewyear_, zigused_)));
    for (QWidget* w : std::initializer_list<QWidget*>{lblcrossrate, edtcrossrate, btninterbank})
        w->show();
    // The ZWG/ZWL rate is offered in 2024 alone, the year the caption's two currencies met.
    lblzigrate->setVisible(viewyear_ == 2024);
    edtzigrate->setVisible(viewyear_ == 2024);
    edtnostra->setText(paymentCurrencyText(screenmode_, c.q1flag41));
}

// Decides whether the market and auction rates are shown and whether the auction rate may be
// changed. The market rate is hidden in currency mode "A".
void Tqvcodates::showmarketrate()
{
    Context& c = ctx();
    for (QWidget* w : std::initializer_list<QWidget*>{cmbuseparallel, lbluseparallel, cmbratetouse, lblratetouse})
        w->hide();
    const bool market = screenmode_ != QLatin1String("A");
    lblusdrate->setVisible(market);
    edtusdrate->setVisible(market);
    setRateText(edtusdrate, marketrate_, kMarketMask);

    c.c7ppt = QStringLiteral("999");
    c.viewyear = viewyear_;
    c.viewperiod = editperiod_;
    // Read again for this period even if showcurrencylabels has just done so, since that method
    // skips the read for periods not yet updated and foundflag would be left from another one.
    a315readcotots();
    const bool controlRate = c.foundflag == Y && c.c7auctionrate > 0;
    const bool mining = c.p7sector == QLatin1String("Min");
    // Outside the sector "Min" the auction rate is a matter of the years before 2023: in 2022 with
    // 6 updates, period 6 shows it, period 4 only if its totals hold a rate above 0, and no period
    // of 2023 does.
    const bool shown = mining || (viewyear_ < 2023 && (editperiod_ == c.yearupdates || controlRate));
    lblauctionrate->setVisible(shown);
    edtauctionrate->setVisible(shown);
    const bool updated = editperiod_ <= c.yearupdates;
    // An updated period shows the rate its totals were made with, or 0 without totals, and is
    // locked. A later period shows the rate of the settings, which can be edited.
    edtauctionrate->setReadOnly(updated);
    setRateText(edtauctionrate, updated ? (c.foundflag == Y ? c.c7auctionrate : 0) : auctionrate_, kCrossMask);
}

// Settles currencycode_, which periodFromScreen stores, and the two hidden currency boxes that go
// with it.
void Tqvcodates::showsecondcurrency()
{
    Context& c = ctx();
    const QString local = localNameOf(viewyear_, zigused_);
    // A period outside the list gives an empty mode, which matches neither N nor "A" in the tests
    // below.
    const QString periodmode = editperiod_ >= 0 && editperiod_ < int(c.periodcurrency.size()) ? c.periodcurrency[size_t(editperiod_)] : QString();
    if (periodmode != N || finalfds_ != Y) {
        setBox(cmbusebase, currencyBoxText(shown_.currency, local));
        if (periodmode == QLatin1String("A"))
            setBox(cmbcurrind, QStringLiteral("US$"));
    }
    if (periodmode == N && finalfds_ == Y)
        zfinalfds_ = QStringLiteral("R");
    // True for the company's current period when the screen is in mode N, and for any updated
    // period that was run in mode N.
    const bool currentLocal = (screenmode_ == N && editperiod_ == companyperiod_ && viewyear_ == c.c2taxyear)
                              || (periodmode == N && editperiod_ <= c.yearupdates);
    currencycode_ = secondCurrencyOf(currentLocal, shown_.currency);
    if (!currentLocal)
        setBox(cmbusebase, currencyBoxText(currencycode_, local));
    // In mode "A" the indicator keeps the US$ set above.
    if (periodmode != QLatin1String("A"))
        setBox(cmbcurrind, currencyBoxText(currencycode_, local));
}

// Applies what yearEndOptionsOf decides for the month of the pay date and the marks. It can change
// finalfds_ and zfinalfds_ as well as the boxes, so the pay date and both marks have to be set
// before the call.
void Tqvcodates::showyearendoptions()
{
    Context& c = ctx();
    YearEndInput in;
    in.c2f6 = c.c2f6;
    in.viewyear = viewyear_;
    in.c2taxyear = c.c2taxyear;
    in.payMonth = dtppaydate->date().month();
    in.c2paid = c2paid_;
    in.finalFds = finalfds_;
    in.zfinalFds = zfinalfds_;
    in.periodmode = c.periodmode;
    in.q1flag91 = c.q1flag91;
    in.q1flag93 = c.q1flag93;
    const YearEndOptions o = yearEndOptionsOf(in);
    // An empty caption asks for the usual wording; it is set each time because an earlier period
    // may have left another caption.
    lblfinalrun->setText(o.finalRunCaption.isEmpty() ? QStringLiteral("Final FDS Pay Run of Tax Year") : o.finalRunCaption);
    lblfinalrun->setVisible(o.finalRunLabelShown);
    cmbfinalrun->setVisible(o.finalRunShown);
    setBox(cmbfinalrun, o.finalRunText);
    finalfds_ = o.finalFds;
    zfinalfds_ = o.zfinalFds;
    lblzimorusd->setVisible(o.zimOrUsdShown);
    cmbzimorusd->setVisible(o.zimOrUsdShown);
    // An empty text means no decision, and the operator's choice in the box stays.
    if (!o.zimOrUsdText.isEmpty())
        setBox(cmbzimorusd, o.zimOrUsdText);
    lblsem->setVisible(o.semesterShown);
    cmbsem->setVisible(o.semesterShown);
    lbllastpayrun->setVisible(o.lastPayRunShown);
    cmblastpayrun->setVisible(o.lastPayRunShown);
}

// Corrects the end date against the pay date. The signals are blocked while it is set because a
// change of the end date calls this method again.
void Tqvcodates::enddatecheck()
{
    const QDate end = endNotBeforePay(dtpendday->date(), dtppaydate->date());
    if (end != dtpendday->date()) {
        QSignalBlocker block(dtpendday);
        dtpendday->setDate(end);
    }
}

// ---- the start ----------------------------------------------------------------------------------

PeriodRecord Tqvcodates::periodFromScreen(const QString& mode) const
{
    const Context& c = ctx();
    // Starts from the record shown so that columns without a box of their own keep their values.
    // Nothing is stored here; the callers decide what to do with the result.
    PeriodRecord p = shown_;
    p.comp = c.c2comp;
    p.year = viewyear_;
    p.period = editperiod_;
    p.payDay = calendarDate(dtppaydate->date());
    p.endDay = calendarDate(dtpendday->date());
    YearEndMarksInput marks;
    marks.finalRunYes = cmbfinalrun->currentText() == kYes;
    marks.lastPayRunYes = cmblastpayrun->currentText() == kYes;
    marks.zimOrUsdText = cmbzimorusd->currentText();
    marks.semesterText = cmbsem->currentText();
    marks.mixedcurrency = c.mixedcurrency;
    marks.q1flag91 = c.q1flag91;
    marks.q1flag93 = c.q1flag93;
    marks.periodmode = c.periodmode;
    marks.screenZfinalFds = zfinalfds_;
    marks.viewyear = viewyear_;
    marks.payMonth = dtppaydate->date().month();
    const YearEndMarks m = yearEndMarksOf(marks);
    p.finalFds = m.finalFds;
    p.lastPayRun = m.lastPayRun;
    p.zfinalFds = m.zfinalFds;
    p.semester = m.semester;
    const MonthEndMark me = monthEndMarkOf(monthendmark_, c2paid_, cmbweek->currentText());
    p.monthEnd = me.mark;
    p.mdesc = me.desc;
    p.crossRate = std::max(1.0, crossrate_);
    p.zigRate = zigrate_;
    // A record needs a currency, and Y stands for none chosen.
    p.currency = currencycode_.isEmpty() ? Y : currencycode_;
    // An empty box counts as 0.
    p.pdaysLeft = edtpdaysleft->text().trimmed().toInt();
    // The caller supplies the mode: the screen's own for stored and opening records, the company's
    // for a period being started.
    p.currencyMode = mode;
    return p;
}

// Gathers everything a start writes, in one value taken before anything is stored, so the later
// steps of startperiod use exactly what was written.
StartValues Tqvcodates::startValues() const
{
    const Context& c = ctx();
    StartValues v;
    // The period started takes the company's currency mode, whatever period was shown before.
    v.period = periodFromScreen(c.p7flag122);
    v.settings.greyRate = marketrate_;
    v.settings.auctionRate = auctionrate_;
    v.settings.q1flag55 = c.q1flag55;
    v.settings.q1flag58 = c.q1flag58;
    const QString base = currencyCodeOf(cmbcurrind->currentText());
    // Y when the company runs in mode "A" or when the hidden indicator box yields no code.
    v.salaryCurrency = c.p7flag122 == QLatin1String("A") || base.isEmpty() ? Y : base;
    // A suggested period has month 0 and takes the month of its pay date.
    v.month = shown_.month >= 1 ? shown_.month : dtppaydate->date().month();
    v.lastEndDay = calendarDate(dtplastendday->date());
    v.writeDayNo = c.p7flag43 == QLatin1String("D");
    v.dayNo = edtday->text().trimmed().toInt();
    // State "C" is set by startperiod once the contact boxes have been shown. Until then they hold
    // only what showperiod read, and there is nothing new to write.
    v.writeContact = contactstate_ == QLatin1String("C");
    // The three lengths are those of the boxes: 30, 12 and 45 characters.
    v.contact = edtcontact->text().left(30);
    v.cell = edtcell->text().left(12);
    v.email = edtemail->text().left(45);
    return v;
}

// Takes one of two ways. A period already updated gets its rate changed and the screen goes on to
// the next one; for the others the interbank rate is checked first and the period is started if
// mayStartPeriod agrees.
void Tqvcodates::btnstartClick()
{
    Context& c = ctx();
    a300maxnssa();
    if (isPastPeriod(editperiod_, c.yearupdates, viewyear_, c.latestyear)) {
        updatepastrate();
    } else {
        // The pay run's own rule, whatever the currency mode, for the period shown.
        const int paymonth = dtppaydate->date().isValid() ? dtppaydate->date().month() : 0;
        const QString refusal = interbankRefusal(crossrate_, viewyear_, paymonth);
        if (!refusal.isEmpty()) {
            dialogs().message(refusal);
            // mayStartPeriod below is given this N, so a refused rate reaches it as a screen that
            // is not ready to start.
            startmode_ = N;
            // The cursor goes to the rate box only when the rate is too high, the case the
            // operator can correct there.
            if (interbankRateCheck(crossrate_, viewyear_, paymonth) == InterbankRate::TooHigh)
                edtcrossrate->setFocus();
        }
    }
    if (mayStartPeriod(editperiod_, c.yearupdates, viewyear_, c.latestyear, startmode_)) {
        startperiod();
        return;
    }
    // With a record the screen is read afresh, which drops unsaved entries. Without one there is
    // nothing to read, so the suggestion stays and only the buttons are decided again.
    if (readperiodrecord(c.c2comp, viewyear_, editperiod_))
        showperiod();
    else
        setstartmode();
}

void Tqvcodates::updatepastrate()
{
    Context& c = ctx();
    // The qv:: is needed: inside the class the plain name means this method, which hides the free
    // function of the same name.
    qv::updatepastrate(c.c2comp, viewyear_, editperiod_, crossrate_, screenmode_);
    // On to the period after the last updated one, which btnstartClick then shows; N keeps that
    // period from being started by the same click.
    editperiod_ = c.yearupdates + 1;
    startmode_ = N;
}

// Starts the shown period and closes the dialog when all went well. Each way out before that has
// to show btnstart and imgexit again, or the operator would be left without buttons.
void Tqvcodates::startperiod()
{
    Context& c = ctx();
    btnstart->hide();
    bool bonusWithoutRate = false;
    if (c.mixedcurrency) {
        bonusWithoutRate = checkbonusrates();
        // With mixed currencies the period started is the next one due, whatever period was on the
        // screen.
        editperiod_ = c.yearupdates + 1;
    }
    if (bonusWithoutRate) {
        btnstart->show();
        imgexit->show();
        return;
    }
    // contactstate_ goes from N (boxes not shown) to "C" (shown, to be written) to Y (written and
    // accepted). After a failed start it stays at "C", so the next attempt writes the details
    // again.
    if (contactstate_ == N) {
        showcontact();
        contactstate_ = QStringLiteral("C");
    }
    imgexit->hide();
    // Taken after the contact state has changed, since that decides whether the contact details
    // are part of the start.
    const StartValues v = startValues();
    if (qv::startperiod(v) != StartOutcome::Started) {
        btnstart->show();
        imgexit->show();
        return;
    }
    c.p7xemail = splitEmail(v.email).second;
    // Set as soon as the records are written and before the contact check, because the period
    // counts as started even if a contact field still has to be corrected.
    companyperiod_ = editperiod_;
    imgexit->show();
    if (!checkcontact()) {
        // The records are written; the operator corrects the field and starts again. The contact
        // details are written again with that start, so the corrected ones are the ones kept.
        btnstart->show();
        return;
    }
    if (contactstate_ == QLatin1String("C"))
        contactstate_ = Y;
    // The context takes over the contact details only after they have passed the check.
    c.c2cell = v.cell;
    c.c2contact = v.contact;
    c.c2email = v.email;
    accept();
}

void Tqvcodates::showcontact()
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblcontact, edtcontact, lblcell, edtcell, lblemail, edtemail})
        w->show();
    edtcontact->setFocus();
}

// Checks the three contact fields, puts the cursor in the one at fault and brings the buttons
// back, so the caller has only to return on false.
bool Tqvcodates::checkcontact()
{
    const ContactCheck k = checkContact(edtcontact->text(), edtcell->text(), edtemail->text());
    if (k.field == ContactField::None)
        return true;
    dialogs().message(k.message);
    if (k.field == ContactField::Name)
        edtcontact->setFocus();
    else if (k.field == ContactField::Cell)
        edtcell->setFocus();
    else
        edtemail->setFocus();
    btnstart->show();
    imgexit->show();
    return false;
}

// Deletes the record shown, after a question, and moves to a neighbour. Until the table confirms
// the deletion nothing on the screen changes.
void Tqvcodates::deletepaydate()
{
    Context& c = ctx();
    const QString payday = calendarDate(dtppaydate->date());
    if (payday.isEmpty())
        return;
    if (!dialogs().okCancel(QStringLiteral("Deleting Pay Date ") + payday))
        return;
    const int deleted = editperiod_;
    if (!deleteperiodrecord(c.c2comp, viewyear_, deleted))
        return;
    const std::vector<PeriodRecord> rows = yearrecords(c.c2comp, viewyear_);
    if (rows.empty()) {
        // A year is not left without rows: the opening record is written again, based on the
        // values still on the screen.
        storeopeningrecord(c.c2comp, viewyear_, c2paid_, periodFromScreen(screenmode_));
        showdefaultfirstperiod();
    } else {
        // The following period takes the place of the deleted one, or the last if there is none:
        // of 1, 2 and 3, deleting 2 shows 3 and deleting 3 shows 2. This counts on yearrecords
        // giving the rows in order of period.
        auto next = std::find_if(rows.begin(), rows.end(), [deleted](const PeriodRecord& r) { return r.period > deleted; });
        editperiod_ = next != rows.end() ? next->period : rows.back().period;
        showperiod();
    }
    cmbperiod->setFocus();
}

// ---- choosing a period or a year -----------------------------------------------------------------

void Tqvcodates::cmbperiodChange()
{
    Context& c = ctx();
    // From here a stored period is shown, a missing period 0 is created, and any other missing
    // period is only suggested.
    editperiod_ = cmbperiod->currentText().toInt();
    if (readperiodrecord(c.c2comp, viewyear_, editperiod_))
        showperiod();
    else if (editperiod_ == 0)
        openingrecord();
    else
        proposeperiod();
    // Needed for the suggestion, which does not decide the buttons itself.
    setstartmode();
}

void Tqvcodates::dbgcodateCellClick(int row)
{
    const QTableWidgetItem* item = dbgcodate->item(row, 0);
    if (!item)
        return;
    editperiod_ = item->text().toInt();
    showperiod();
}

void Tqvcodates::DBNav1Click(int button)
{
    const int rows = dbgcodate->rowCount();
    if (rows == 0)
        return;
    // With no current row this is -1, and both prior and next then end up on row 0.
    int row = dbgcodate->currentRow();
    switch (button) {
    case 0: row = 0; break;
    case 1: row = std::max(0, row - 1); break;
    case 2: row = std::min(rows - 1, row + 1); break;
    default: row = rows - 1; break;
    }
    // Moving the current cell from code does not count as a click, so the click handler is called
    // by hand.
    dbgcodate->setCurrentCell(row, 0);
    dbgcodateCellClick(row);
}

void Tqvcodates::edtscryearClick()
{
    LineEditField year(edtscryear);
    // Looked up before the call so that, when no chooser is installed, the method can stop after
    // the message of n25chgyear instead of reloading the year.
    const bool chooser = bool(rangeDialogs().showperiodrange);
    n25chgyear(year);
    if (!chooser)
        return;   // the chooser said it is not available: the year stays
    const int chosen = ctx().viewyear;
    if (chosen <= 0)
        return;
    viewyear_ = chosen;
    loadyear();
}

// ---- dates ----------------------------------------------------------------------------------

void Tqvcodates::setDates(const QDate& pay, const QDate& end, const QDate& lastEnd)
{
    // The change handlers would otherwise run after the first date, comparing a new pay date with
    // the old end date and working out year-end marks halfway.
    QSignalBlocker b1(dtppaydate), b2(dtpendday), b3(dtplastendday);
    dtppaydate->setDate(pay);
    dtpendday->setDate(end);
    // An invalid last end date leaves the picker as it was.
    if (lastEnd.isValid())
        dtplastendday->setDate(lastEnd);
    // Noted as already known, so that dtppaydateChange reacts to the operator's next change and
    // not to this one.
    entrypaydate_ = pay;
}

// A new pay date moves the current pay date box, if the company's own period is shown, and the end
// date. The pays left and the year-end choices depend on the date too and are worked out again
// after it.
void Tqvcodates::dtppaydateChange()
{
    const QDate pay = dtppaydate->date();
    if (pay != entrypaydate_) {
        if (editperiod_ == companyperiod_)
            edtpayday->setText(calendarDate(pay));
        enddatecheck();
        entrypaydate_ = pay;
    }
    showpaysleft();
    showyearendoptions();
}

void Tqvcodates::dtppaydateExit()
{
    const QDate pay = dtppaydate->date();
    if (!pay.isValid()) {
        dialogs().message(QStringLiteral("Invalid Pay Date"));
        QSignalBlocker block(dtppaydate);
        dtppaydate->setDate(QDate::currentDate());
    } else if (pay.year() != viewyear_) {
        // On yes the typed date itself is not kept: loadyear shows the next period of the new year
        // with that period's own dates. On no the date stays, although it lies outside the tax
        // year shown.
        if (dialogs().confirm(QStringLiteral("Do you want to Change the Tax Year to ") + QString::number(pay.year())
                              + QStringLiteral("?"))) {
            viewyear_ = pay.year();
            loadyear();
        }
    }
    showcurrencylabels();
    showpaysleft();
}

void Tqvcodates::dtpenddayChange() { enddatecheck(); }

// The context holds the last end date between periods, and shownextperiod and showperiod fill the
// picker from it, so a picked date has to go there or it would be lost with the next period shown.
void Tqvcodates::dtplastenddayChange() { ctx().p7lastendday = calendarDate(dtplastendday->date()); }

// ---- month end, week, day and pays left ---------------------------------------------------------

void Tqvcodates::yesNoBox(QComboBox* box, void (*handler)(TextField&))
{
    // The handler rewrites the text of the box, and the change signal would call the very method
    // this was called from. Callers therefore do their own follow-up work afterwards.
    QSignalBlocker block(box);
    ComboBoxField field(box);
    handler(field);
}

// Sets a box from code without running its change handler, so the member behind the box has to be
// set by the caller. A text not in the list is shown in an editable box; another box keeps its
// choice.
void Tqvcodates::setBox(QComboBox* box, const QString& text)
{
    QSignalBlocker block(box);
    const int i = box->findText(text);
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (box->isEditable())
        box->setEditText(text);
}

void Tqvcodates::setMonthEndMark(const QString& mark)
{
    monthendmark_ = mark;
    if (mark == Y) {
        cmbweek->hide();
        lblweek->hide();
    } else {
        // The week question starts again from "All" when the period stops being a month end.
        setBox(cmbweek, QStringLiteral("All"));
        cmbweek->show();
        lblweek->show();
    }
}

void Tqvcodates::cmbmonthendChange()
{
    const QString text = cmbmonthend->currentText();
    // Any text but "No", in capitals or not, counts as yes, so a half-typed or foreign text cannot
    // remain in the box.
    const QString normal = text.compare(kNo, Qt::CaseInsensitive) == 0 ? kNo : kYes;
    if (normal != text)
        setBox(cmbmonthend, normal);
    setMonthEndMark(normal == kYes ? Y : N);
}

void Tqvcodates::cmbmonthendDblClick()
{
    yesNoBox(cmbmonthend, n04dblyes);
    // yesNoBox kept the signal back, so the mark and the week box are brought up to date here.
    cmbmonthendChange();
}

void Tqvcodates::cmbweekChange()
{
    // A text without a week mark falls back to "All", which monthEndMarkOf can then turn into a
    // mark.
    if (weekMarkOf(cmbweek->currentText()).isEmpty()) {
        setBox(cmbweek, QStringLiteral("All"));
        cmbweek->setFocus();
    }
}

void Tqvcodates::cmbweekDblClick() { setBox(cmbweek, nextWeekText(cmbweek->currentText(), c2paid_)); }

void Tqvcodates::edtdayEnter() { entrytext_ = edtday->text(); }

void Tqvcodates::edtdayExit()
{
    if (edtday->text() == entrytext_)
        return;
    bool ok = false;
    const int day = edtday->text().trimmed().toInt(&ok);
    // Not a number, or not between 1 and 31: the text from before the entry comes back without a
    // message.
    if (!ok || day < 1 || day > 31)
        edtday->setText(entrytext_);
}

void Tqvcodates::edtpdaysleftEnter() { entrytext_ = edtpdaysleft->text(); }

void Tqvcodates::edtpdaysleftExit()
{
    // For monthly pay the number is calculated, so the cursor is sent on to the start button.
    if (isMonthly(c2paid_)) {
        dialogs().message(QStringLiteral("This field cannot be changed"));
        btnstart->setFocus();
        return;
    }
    if (paysLeftTooMany(edtpdaysleft->text().trimmed().toInt(), ctx().yearupdates)) {
        dialogs().message(QStringLiteral("Total days for the year cannot exceed 55"));
        edtpdaysleft->setText(entrytext_);
        // This focus change runs no enter handler, so entrytext_ still holds the last good text
        // for a second refusal.
        edtpdaysleft->setFocus();
        return;
    }
    // Kept in shown_ because showpaysleft fills the box from there again, for example after a
    // change of the pay date.
    shown_.pdaysLeft = edtpdaysleft->text().trimmed().toInt();
}

// ---- rates --------------------------------------------------------------------------------------

void Tqvcodates::setRateText(QLineEdit* edit, double value, const QString& mask)
{
    QSignalBlocker block(edit);
    edit->setText(formatFloat(value, mask));
}

// A rate edit entered: the focus colour and its text remembered (shared entry handler).
void Tqvcodates::rateEnter(QLineEdit* edit)
{
    LineEditField f(edit);
    n08enteredit(f);
    // n08enteredit leaves the text of entry in the context, where another screen's box may
    // overwrite it; the copy here belongs to this dialog.
    entrytext_ = ctx().entrytext;
}

// A rate edit left: back to the normal colour (shared exit handler), then the amount read with four
// decimals by the amount check, which reports a bad one; a bad one puts the text of entry back.
bool Tqvcodates::readRate(QLineEdit* edit, double& value)
{
    LineEditField f(edit);
    n18edtback(f);
    QString after;
    long double amount = 0;
    QString good;
    c01formatamt(edit->text(), after, amount, good, 4);
    // On a bad amount the caller's value is not touched, so the exit handlers can simply return
    // and the rate in use stays.
    if (good != Y) {
        edit->setText(entrytext_);
        return false;
    }
    value = double(amount);
    return true;
}

void Tqvcodates::edtcrossrateEnter() { rateEnter(edtcrossrate); }

void Tqvcodates::edtcrossrateExit()
{
    Context& c = ctx();
    double v = 0;
    if (!readRate(edtcrossrate, v))
        return;
    crossrate_ = enteredRate(v);
    // enteredRate has put another value in place of the typed one, and the box has to show that
    // value; the text here must agree with what it returns.
    if (crossrate_ != v) {
        QSignalBlocker block(edtcrossrate);
        edtcrossrate->setText(QStringLiteral("1"));
    } else {
        setRateText(edtcrossrate, crossrate_, kCrossMask);
    }
    // Compared as formatted text: a rate typed differently but shown the same is no change and
    // leaves the start mode alone.
    if (edtcrossrate->text() == entrytext_)
        return;
    startmode_ = QStringLiteral("S");
    // The rate of an updated period can still be corrected, so the update button is offered. With
    // 5 updates and 2023 as the latest year, period 5 of 2024 qualifies and period 6 does not.
    if (editperiod_ <= c.yearupdates && viewyear_ <= c.latestyear + 1) {
        btnupdate->show();
        imgupdate->show();
        btnupdate->setFocus();
    }
}

void Tqvcodates::edtusdrateEnter() { rateEnter(edtusdrate); }

void Tqvcodates::edtusdrateExit()
{
    double v = 0;
    if (!readRate(edtusdrate, v))
        return;
    // Only a member changes here; the rate reaches the settings with the next start, through
    // startValues.
    marketrate_ = enteredRate(v);
    setRateText(edtusdrate, marketrate_, kMarketMask);
}

void Tqvcodates::edtauctionrateEnter() { rateEnter(edtauctionrate); }

void Tqvcodates::edtauctionrateExit()
{
    // The enter handler coloured the box even though it is locked, so the colour is set back, but
    // the text is not read as an entry.
    if (edtauctionrate->isReadOnly()) {
        LineEditField f(edtauctionrate);
        n18edtback(f);
        return;
    }
    double v = 0;
    if (!readRate(edtauctionrate, v))
        return;
    auctionrate_ = enteredRate(v);
    setRateText(edtauctionrate, auctionrate_, kCrossMask);
    if (edtauctionrate->text() != entrytext_)
        startmode_ = QStringLiteral("S");
}

void Tqvcodates::edtzigrateEnter() { rateEnter(edtzigrate); }

void Tqvcodates::edtzigrateExit()
{
    double v = 0;
    if (!readRate(edtzigrate, v))
        return;
    zigrate_ = enteredZigRate(v);
    if (zigrate_ != v) {
        QSignalBlocker block(edtzigrate);
        // Shown when enteredZigRate did not accept the typed rate. The text has to agree with the
        // rate it returns instead, or the box and zigrate_ would differ.
        edtzigrate->setText(QStringLiteral("2500"));
    } else {
        setRateText(edtzigrate, zigrate_, kZigMask);
    }
}

void Tqvcodates::btninterbankClick()
{
    ctx().weblink = kInterbankRatesPage;
    n75rdweb();
}

void Tqvcodates::btnRatesLookupClick() { dialogs().message(kScreenNotBuilt); }

// ---- year-end boxes ----------------------------------------------------------------------------

void Tqvcodates::cmbfinalrunChange()
{
    yesNoBox(cmbfinalrun, n02chgno);
    // Set before the two calls because showyearendoptions starts from this mark. It may also
    // change the mark and the box again if the pay month does not allow a final run.
    finalfds_ = cmbfinalrun->currentText() == kYes ? Y : N;
    showcurrencylabels();
    showyearendoptions();
}

void Tqvcodates::cmbfinalrunDblClick()
{
    yesNoBox(cmbfinalrun, n04dblyes);
    cmbfinalrunChange();
}

void Tqvcodates::cmbzimorusdChange()
{
    const QString text = cmbzimorusd->currentText();
    if (text != QLatin1String("ZWG") && text != QLatin1String("US$"))
        setBox(cmbzimorusd, QStringLiteral("US$"));
    // For a final run "ZWG" gives "R" and "US$" gives "U", except that a period in mode N gives
    // "R" either way. Without a final run the mark is N.
    if (finalfds_ == Y)
        zfinalfds_ = cmbzimorusd->currentText() != QLatin1String("US$") || ctx().periodmode == N ? QStringLiteral("R") : QStringLiteral("U");
    else
        zfinalfds_ = N;
    // The semester is asked only for a final run marked "R" in the tax years 2022 to 2024.
    const bool semester = zfinalfds_ == QLatin1String("R") && viewyear_ >= 2022 && viewyear_ <= 2024;
    cmbsem->setVisible(semester);
    lblsem->setVisible(semester);
}

void Tqvcodates::cmbzimorusdDblClick()
{
    setBox(cmbzimorusd, cmbzimorusd->currentText() == QLatin1String("ZWG") ? QStringLiteral("US$") : QStringLiteral("ZWG"));
    // setBox ran no handler, so the mark and the semester box are updated by this call.
    cmbzimorusdChange();
}

void Tqvcodates::cmbsemChange()
{
    const QString text = cmbsem->currentText();
    if (text != QLatin1String("1") && text != QLatin1String("2"))
        setBox(cmbsem, QStringLiteral("1"));
}

void Tqvcodates::cmbsemDblClick() { setBox(cmbsem, cmbsem->currentText() == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1")); }

void Tqvcodates::cmblastpayrunChange() { yesNoBox(cmblastpayrun, n02chgno); }

void Tqvcodates::cmblastpayrunDblClick() { yesNoBox(cmblastpayrun, n04dblyes); }

void Tqvcodates::cmblastpayrunExit()
{
    // eventFilter runs this on leaving any of the three year-end boxes, and the mark is read from
    // the last pay run box each time. It has to be set before the pays left are worked out, since
    // the calculation is given it.
    lastpayrun_ = cmblastpayrun->currentText() == kYes ? Y : N;
    shown_.pdaysLeft = paysleftofshownperiod();
    edtpdaysleft->setText(QString::number(shown_.pdaysLeft));
    lblpdaysleft->setVisible(!isMonthly(c2paid_) && !stored_ && finalfds_ != Y);
}

// ---- contact details ------------------------------------------------------------------------------

void Tqvcodates::EdtcontactExit()
{
    // The contact exits only warn and put the cursor back while the operator is typing; whether a
    // start is complete is decided by checkcontact.
    if (edtcontact->text().size() < 3) {
        dialogs().message(QStringLiteral("Please enter a Valid Contact Name"));
        edtcontact->setFocus();
    }
}

void Tqvcodates::EdtcellExit()
{
    QString digits = edtcell->text();
    // Dashes are not counted: the 12 characters the box holds leave room for 10 digits and two
    // dashes.
    digits.remove(QLatin1Char('-'));
    if (digits.size() < 10) {
        dialogs().message(QStringLiteral("Please enter a Valid Cell Phone Name"));
        edtcell->setFocus();
    }
}

void Tqvcodates::edtemailExit()
{
    const QString email = edtemail->text();
    if (!email.contains(QLatin1Char('@')) || !email.contains(QLatin1Char('.'))) {
        dialogs().message(QStringLiteral("Please enter a Valid Email Address"));
        edtemail->setFocus();
    }
}

void Tqvcodates::refreshCalendarCursor()
{
    // A closed table is left alone, since done closes it with the dialog and there would be
    // nothing to refresh.
    Table& t = dm().qvcodatestbl;
    if (t.isActive())
        t.refresh();
}

} // namespace qv
