/*
 * Lays out, fills and prints the panel of a stored PAYE working, in a forecasting and an averaging
 * layout told apart by kind_. build creates the boxes by name, showworking reads one working into
 * w_ and writes its figures into them, and panelcolumns then decides from recordcurr_, fds_ and
 * the steer_ rules which of them are visible. printedrows draws partly on w_ and partly on the
 * text and visibility of the boxes, so showworking must have run for the employee being printed.
 * shownperiod_ holds the last period whose working was displayed; when zimraway_ is "N", oldmethod
 * takes over and then brings the screen back to that period.
 */
#include "screens/payroll/qvpayezimracalcscr.h"

#include "common/context.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/namedwidgets.h"
#include "screens/common/screenhelpers.h"
#include "screens/common/screenregistry.h"
#include "screens/common/widgetfields.h"
#include "screens/payroll/payeworkingreport.h"
#include "screens/payroll/payscreenhelpers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payscr::kMoneyMask;
using payscr::kWholeMask;

using payscr::is;

using screenhelpers::setBase;

// One line of the panel: a caption and up to four boxes, given as widget names. In kUpper the
// boxes stand for US$ Amts, ZWG Paid, Z$ in US$ and Total US$; the short tables inside build reuse
// the type with US$ and ZWG in the first two places. A null name means the line has no box in that
// column, so loops over the boxes of kUpper must test before use.
struct PanelRow {
    const char* key;
    const char* lbl;
    const char* caption;
    const char* boxes[4];
};

// The upper block of the working panel, top to bottom.
const PanelRow kUpper[] = {
    {"salary", "lblsalary", "Basic Salary", {"edtnstsal", "edtrsal", "edtsalary", "edttotsalary"}},
    {"regallow", "lblregallow", "Regular Allowances", {"edtnstgr", "edtrallow", "edtregallow", "edttotregallow"}},
    {"reggross", "lblreggross", "Regular Income", {"edtureggross", nullptr, "edtzreggross", "edtreggross"}},
    {"cpencred", "lblcpencred", "Pension / NEC Dedns", {"edtucpencred", nullptr, "edtzcpencred", "edtotcpencred"}},
    {"expgross", "lblexpgross", "Exp Actual Income", {"edtexpnincome", nullptr, "edtexpzincome", "edtexpgross"}},
    {"pdaysleft", "lblpdaysleft", "Pay Days Left", {nullptr, nullptr, nullptr, "edtpdaysleft"}},
    {"extragross", "lblextragross", "Expected Extra", {"edtuextragross", nullptr, "edtzextragross", "edtextragross"}},
    {"taxbonus", "lbltaxablebonus", "Taxable Bonus", {"edtcutaxablebonus", nullptr, "edtcztaxablebonus", "edttaxfree"}},
    {"ytdincome", "lblytdincome", "YTD Taxable Income", {"edtytdnincome", nullptr, "edtytdzincome", "edtytdgross"}},
    {"irreg", "lblirreg", "Irregular Income", {"edtnstirreg", nullptr, "edtrtgsirreg", "edtirreg"}},
    {"pencred", "lblpencred", "YTD Pension / NEC", {"edtupencred", nullptr, "edtzpencred", "edtotpencred"}},
    {"taxable", "lbltaxable", "Exp Taxable Income", {"edtnexplesscred", nullptr, "edtzexplesscred", "edttaxable"}},
};

} // namespace

// Hands on to the constructor below, which the averaging form also uses with its own kind.
Tqvpayezimracalc::Tqvpayezimracalc(QWidget* parent) : Tqvpayezimracalc(Kind::Forecasting, parent) {}

// build runs before FormCreate, so the panel's boxes exist when the shared set-up starts. A
// virtual call made from here does not reach Tqvpayaveragecalc, whose part of the object is not
// constructed yet, so differences between the two forms have to be chosen by kind.
Tqvpayezimracalc::Tqvpayezimracalc(Kind kind, QWidget* parent) : PayeCalcScreen(kind, parent)
{
    setObjectName(kind == Kind::Averaging ? QStringLiteral("qvpayaveragecalc") : QStringLiteral("qvpayezimracalc"));
    setWindowTitle(QStringLiteral("Forecasting PAYE Calculation Screen"));
    build();
    amtmask_ = payescreen::kPanelAmountMask;
    FormCreate();
    // Set a second time so that the panel mask is in force whatever FormCreate leaves in amtmask_.
    // The "No" put into the chooser below has to agree with it.
    amtmask_ = payescreen::kPanelAmountMask;
    // build makes no mask chooser for the averaging form, hence the null test.
    if (cmbmask) cmbmask->setCurrentText(QStringLiteral("No"));
}

// Places the widgets by running positions, with y walking down the panel. The 12 lines of kUpper
// end at 20 + 12 * 20 = 260. The forecasting form then starts its PAYE block at 260 + 6 + 20 =
// 286; the averaging form adds two lines first and starts it at 326. A line added to kUpper
// therefore moves what is stacked below it, but not the positions written as fixed numbers.
void Tqvpayezimracalc::build()
{
    const bool avg = kind_ == Kind::Averaging;
    // cmbmaskChange, cmbmaskDblClick and maskSwitch use cmbmask without a null test. That holds
    // because they are wired here, to the box just made.
    if (!avg) {
        cmbmask = makeCombo(pnlworking, "cmbmask", {QStringLiteral("Yes"), QStringLiteral("No")},
                            {.editable = true, .current = QStringLiteral("No")});
        cmbmask->setGeometry(890, 0, 60, 20);
        L(QStringLiteral("lblmask"), QStringLiteral("Show 4 Decimal Places"))->setGeometry(760, 0, 125, 18);
        ComboHandlers mask;
        mask.enter = n09entercmb;
        mask.exit = n19backcolour;
        mask.change = [this](TextField&) { cmbmaskChange(); };
        mask.dblclick = [this](TextField&) { cmbmaskDblClick(); };
        mask.everyText = false;
        wireCombo(cmbmask, mask);
    }
    // Left edges of the four box columns, matched by index to PanelRow::boxes. The headings below
    // repeat the same numbers, so a column is moved in both places.
    const int xs[] = {140, 210, 280, 370};
    L(QStringLiteral("lblusdamts"), QStringLiteral("US$ Amts"))->setGeometry(140, 0, 70, 18);
    L(QStringLiteral("lblzwlpaid"), QStringLiteral("ZWG Paid"))->setGeometry(210, 0, 70, 18);
    L(QStringLiteral("lblusdequiv"), QStringLiteral("Z$ in US$"))->setGeometry(280, 0, 70, 18);
    L(QStringLiteral("lbltotusd"), QStringLiteral("Total US$"))->setGeometry(370, 0, 70, 18);
    int y = 20;
    for (const PanelRow& r : kUpper) {
        L(QString::fromLatin1(r.lbl), QString::fromLatin1(r.caption))->setGeometry(0, y, 138, 18);
        for (int k = 0; k < 4; ++k)
            if (r.boxes[k]) E(QString::fromLatin1(r.boxes[k]))->setGeometry(xs[k], y, 70, 18);
        y += 20;
    }
    if (avg) {
        // The averaging rows; "Expected Extra" and the "Pay Days Left" rows are not on this form.
        L(QStringLiteral("lblextragross"))->setText(QStringLiteral("Exp Regular Income"));
        L(QStringLiteral("lblytdincome"))->setText(QStringLiteral("YTD Regular Income"));
        L(QStringLiteral("lblirreg"))->setText(QStringLiteral("Current Irregular"));
        // The list mixes label and box names, so each name is looked up as both kinds and the
        // lookup that finds nothing gives null.
        for (const char* n : {"lblpdaysleft", "edtpdaysleft", "edtextragross", "edtuextragross", "edtzextragross"}) {
            if (QLineEdit* e = edit(QString::fromLatin1(n))) e->hide();
            if (QLabel* l = label(QString::fromLatin1(n))) l->hide();
        }
        // 20 + 20 * 10 = 220 is the line with index 10 in kUpper, "YTD Pension / NEC". The
        // position is fixed, so inserting a line above that one in the table means changing the 10
        // here and for the box below.
        L(QStringLiteral("lbldayssofar"), QStringLiteral("YTD Pay Days"))->setGeometry(206, 20 + 20 * 10, 70, 18);
        E(QStringLiteral("edtdayssofar"))->setGeometry(241 + 40, 20 + 20 * 10, 40, 18);
        L(QStringLiteral("lblaveregular"), QStringLiteral("Average Reg Income"))->setGeometry(0, y, 138, 18);
        E(QStringLiteral("edtaveregular"))->setGeometry(370, y, 70, 18);
        // Shares the line of the average income, between its caption and its total box: the
        // caption runs from 206 to 276 and the box from 281 to 321, short of the total at 370.
        L(QStringLiteral("lblannualdays"), QStringLiteral("Annual PDays"))->setGeometry(206, y, 70, 18);
        E(QStringLiteral("edtannualdays"))->setGeometry(281, y, 40, 18);
        y += 20;
        L(QStringLiteral("lblytdregallow"), QStringLiteral("Annual Regular"))->setGeometry(0, y, 138, 18);
        E(QStringLiteral("edtytdregallow"))->setGeometry(370, y, 70, 18);
        y += 20;
    }
    y += 6;
    // Made without text. showworking fills it from p2nstprata for record currency "U" and clears
    // it for the others.
    L(QStringLiteral("lblpayesplit"))->setGeometry(0, y, 440, 18);
    y += 20;
    // A caption with a single box. The type serves the PAYE block, the lines to its left and the
    // breakdown on the right.
    struct One {
        const char* lbl;
        const char* caption;
        const char* box;
    };
    const One block[] = {{"lblnexpregpaye", avg ? "Cumulative PAYE" : "Expected PAYE", "edtpayebefore"},
                         {"lblnaids", "AIDS Levy", "edtnaids"},
                         {"lblexpregpaye", "Expected PAYE + Aids", "edtexpregpaye"},
                         {"lblytdpaye", "PAYE Paid This Year", "edtytdpaye"},
                         {"lblycredandaids", avg ? "YTD Tax Credits" : "YTD Credits + Aids", "edtycredandaids"},
                         {"lblpayeleft", "PAYE Left to Pay", "edtpayeleft"}};
    // Remembered because y moves on while the lines to the left of the block must start level with
    // it.
    const int blocktop = y;
    for (const One& o : block) {
        L(QString::fromLatin1(o.lbl), QString::fromLatin1(o.caption))->setGeometry(225, y, 140, 18);
        E(QString::fromLatin1(o.box))->setGeometry(370, y, 70, 18);
        y += 20;
    }
    y += 6;
    for (const char* n : {"lbluperiods", "lblotherperiods", "lblperiodsworked", "lblcurrency", "lblfinalpay", "lblbonus", "lblversionused"}) {
        L(QString::fromLatin1(n))->setGeometry(0, y, 440, 18);
        y += 18;
    }
    L(QStringLiteral("lblbonus"))->setText(QStringLiteral("Separate Bonus Run"));
    L(QStringLiteral("lbltaxind"), QStringLiteral("Tax"))->setGeometry(760, 24, 40, 18);
    E(QStringLiteral("edttaxind"))->setGeometry(800, 24, 150, 18);
    // Left of the PAYE block
    int ly = blocktop;
    const One left[] = {{"lblzimraadjust", "Zimra Adjustment", "edtzimraadjust"},
                        {"lblytdmedcred", "YTD Medaid Credit", "edtytdmedcred"},
                        {"lblnontaxable", "Non Taxable", "edtnontaxable"}};
    // These two boxes are filled by afteremployee and not by showworking, since their figures come
    // from qvzimratax and not from the stored working.
    L(QStringLiteral("lblzimratax"), QStringLiteral("Zimra's PAYE"))->setGeometry(0, ly, 90, 18);
    E(QStringLiteral("edtuzimratax"))->setGeometry(90, ly, 65, 18);
    E(QStringLiteral("edtzzimratax"))->setGeometry(158, ly, 65, 18);
    ly += 20;
    for (const One& o : left) {
        L(QString::fromLatin1(o.lbl), QString::fromLatin1(o.caption))->setGeometry(0, ly, 110, 18);
        E(QString::fromLatin1(o.box))->setGeometry(120, ly, 90, 18);
        ly += 20;
    }
    // showworking replaces this caption whenever it makes the line visible, so a change of wording
    // belongs there.
    L(QStringLiteral("lblnstaddback"), QStringLiteral("Minus -ve ZWG PAYE"))->setGeometry(0, ly, 110, 18);
    E(QStringLiteral("edtnstaddback"))->setGeometry(90, ly, 65, 18);
    E(QStringLiteral("edtzwladdback"))->setGeometry(158, ly, 65, 18);
    ly += 20;
    // build does not create edtstime. It must exist before build runs, as the pointer is used
    // untested.
    edit(QStringLiteral("edtstime"))->hide();   // the short time has boxes of its own here
    L(QStringLiteral("lblstime"), QStringLiteral("Short Time"))->setGeometry(0, ly, 70, 18);
    L(QStringLiteral("lblshort"))->setGeometry(70, ly, 40, 18);
    E(QStringLiteral("edtushort"))->setGeometry(110, ly, 55, 18);
    E(QStringLiteral("edtzshort"))->setGeometry(168, ly, 55, 18);

    // The PAYE breakdown on the right
    y = 20;
    // The right-hand part starts again at the top. Its captions stand at 460, clear of the PAYE
    // block, whose boxes end at 370 + 70 = 440.
    const One right[] = {{"lblapayeleft", "PAYE Left to Pay", "edtapayeleft"},
                         {"lblpdleft", "Pay Days Left", "edtpdleft"},
                         {"lblbpayeleft", avg ? "Cumulative PAYE" : "PAYE for Period", "edtbpayeleft"},
                         {"lblmedaidcredit", "Medical Credit (50%)", "edtmedaidcredit"},
                         {"lbltaxcredits", "Age Tax Credits", "edttaxcredits"},
                         {"lbltotalcredits", avg ? "Total Tax Credits" : "Tax Credits + Aids", "edttotalcredits"},
                         {"lblnetpaye", "PAYE - Tax Credits", "edtnetpaye"}};
    for (const One& o : right) {
        L(QString::fromLatin1(o.lbl), QString::fromLatin1(o.caption))->setGeometry(460, y, 138, 18);
        E(QString::fromLatin1(o.box))->setGeometry(680, y, 75, 18);
        y += 20;
    }
    L(QStringLiteral("lblusd1"), QStringLiteral("US$"))->setGeometry(600, y, 70, 18);
    L(QStringLiteral("lblrtgs1"), QStringLiteral("ZWG"))->setGeometry(680, y, 70, 18);
    y += 20;
    // In this table and the next the first box is US$ at 600 and the second is ZWG at 680, unlike
    // the column order of kUpper. Both names are filled in on each line, so the loops use them
    // without a null test; the last two places are null by default.
    const PanelRow two[] = {{"", "lblregpaye", avg ? "PAYE Payable" : "Expected PAYE Split", {"edtnexpregpaye", "edtzimpaye"}},
                            {"", "lblnpayetopay", "Current PAYE to Pay", {"edtnstpaye", "edtpaye"}},
                            {"", "lbllast", "PAYE Last Pay Day", {"edtulast", "edtzlast"}}};
    for (const PanelRow& r : two) {
        L(QString::fromLatin1(r.lbl), QString::fromLatin1(r.caption))->setGeometry(460, y, 138, 18);
        E(QString::fromLatin1(r.boxes[0]))->setGeometry(600, y, 75, 18);
        E(QString::fromLatin1(r.boxes[1]))->setGeometry(680, y, 75, 18);
        y += 20;
    }
    L(QStringLiteral("lblusd2"), QStringLiteral("US$"))->setGeometry(600, y, 70, 18);
    L(QStringLiteral("lblrtgs2"), QStringLiteral("ZWG"))->setGeometry(680, y, 70, 18);
    y += 20;
    // Gross and net have a pair of headings of their own, lblusd2 and lblrtgs2, which panelcolumns
    // keeps in step with the pair above.
    const PanelRow grossnet[] = {{"", "lblnstgross", "Gross Income", {"edtnstgross", "edtgross"}},
                                 {"", "lblnstnet", "Net Pay", {"edtnstnet", "edtnet"}}};
    for (const PanelRow& r : grossnet) {
        L(QString::fromLatin1(r.lbl), QString::fromLatin1(r.caption))->setGeometry(460, y, 138, 18);
        E(QString::fromLatin1(r.boxes[0]))->setGeometry(600, y, 75, 18);
        E(QString::fromLatin1(r.boxes[1]))->setGeometry(680, y, 75, 18);
        y += 20;
    }
    if (avg) {
        // showworking writes to these boxes on both forms, so they are made for the averaging form
        // too and hidden instead of being left out.
        for (const char* n : {"lblapayeleft", "edtapayeleft", "lblpdleft", "edtpdleft", "edtnexpregpaye"}) {
            if (QLineEdit* e = edit(QString::fromLatin1(n))) e->hide();
            if (QLabel* l = label(QString::fromLatin1(n))) l->hide();
        }
    }
}

// Does not call the base class's step, so setting the title is all that happens. The averaging
// form overrides this again; until that runs it carries the forecasting title its constructors
// give it.
void Tqvpayezimracalc::FormActivate()
{
    setWindowTitle(QStringLiteral("Forecasting PAYE Calculation Screen"));
}

// The order matters: n02chgno gets the box first, and maskSwitch then reads whatever text the box
// holds.
void Tqvpayezimracalc::cmbmaskChange()
{
    ComboBoxField box(cmbmask);
    n02chgno(box);
    maskSwitch();
}

// The double click calls maskSwitch itself, so the new choice takes effect without relying on a
// change event from the box.
void Tqvpayezimracalc::cmbmaskDblClick()
{
    ComboBoxField box(cmbmask);
    n04dblyes(box);
    maskSwitch();
}

// Changing amtmask_ alters no box by itself, because the boxes hold formatted text. The employee
// has to be shown again for the new mask to appear.
void Tqvpayezimracalc::maskSwitch()
{
    // Anything but the exact text "Yes", including a half-typed or empty entry, gives the normal
    // panel mask.
    amtmask_ = cmbmask->currentText() == QLatin1String("Yes") ? payescreen::kPanelFourDecimals : payescreen::kPanelAmountMask;
    // Before a first employee has been shown there is nothing to redraw.
    if (!lastshown_.isEmpty()) showemployee(lastshown_);
}

// False tells the caller that the employee has already been dealt with and that it must not go on
// to display him. This happens when zimraway_ is "N"; oldmethod has by then shown the screen's own
// employee and period again.
bool Tqvpayezimracalc::workingfound(bool employeechanged)
{
    if (is(zimraway_, "N")) {
        oldmethod(employeechanged);
        return false;
    }
    // The stamp is set after the old-method test, so a period that was handed over does not become
    // the one to return to.
    shownperiod_ = calcperiod_;
    return true;
}

// A missing working is first put to the same zimraway_ test as one that was found. Otherwise the
// base class's noworking handles it.
void Tqvpayezimracalc::workingmissing(const QString& number, bool employeechanged)
{
    // The stamp of the last working found stays in force.
    if (is(zimraway_, "N")) {
        oldmethod(employeechanged);
        return;
    }
    noworking(number, employeechanged);
}

// Opens the plain calculation screen on the employee and period that this form does not lay out,
// waits until it is closed, and then restores this form. The flag for a changed employee is
// ignored here; the averaging override uses it in its message.
void Tqvpayezimracalc::oldmethod(bool)
{
    Context& c = ctx();
    // Employee, year and period are copied before the other screen opens, because the context is
    // shared and may hold other values once that screen has been used.
    const QString number = c.m1number;
    const int year = c.viewyear, period = calcperiod_;
    std::unique_ptr<QDialog> d(screens().create(QStringLiteral("Tqvpayeallnewcalc"), this));
    auto* plain = dynamic_cast<Tqvpayeallnewcalc*>(d.get());
    // True both when the registry gives no dialog and when it gives one of another type. The code
    // then still goes on to the restoring steps below, so the period is put back in this case too.
    if (!plain) {
        dialogs().message(kScreenNotBuilt);
    } else {
        plain->handover(number, year, period);
        screens().runModal(plain);
    }
    // The plain screen is destroyed before anything is restored, so whatever it does to shared
    // state on its way out cannot undo the lines below.
    d.reset();
    // Back at the period this screen last showed, with the employee shown again.
    c.viewyear = year;
    // With period 5 displayed and a step to 6 that needs the old method, the plain screen gets 6
    // while shownperiod_ is still 5, so calcperiod_ returns to 5. A shownperiod_ of 0 means that
    // no working has been displayed yet, and calcperiod_ is left alone.
    if (shownperiod_ > 0) calcperiod_ = shownperiod_;
    {
        // The list is set to match calcperiod_ with its signals blocked; otherwise the new text
        // would count as a period change by the user and start another reading of the employee.
        const QSignalBlocker block(cmbpayperiod);
        cmbpayperiod->setCurrentText(QString::number(calcperiod_));
    }
    periodheader();
    // lastshown_ is set from the saved number before the employee is shown, since showworking and
    // afteremployee read the employee from lastshown_.
    lastshown_ = number;
    showemployee(number);
    edtempno->setFocus();
}

// Return path of the averaging form's oldmethod. No other screen has been opened, so the year is
// not restored and the employee is taken from lastshown_; when that is empty, only the period is
// put back.
void Tqvpayezimracalc::backtoshownperiod()
{
    if (shownperiod_ > 0) calcperiod_ = shownperiod_;
    {
        const QSignalBlocker block(cmbpayperiod);
        cmbpayperiod->setCurrentText(QString::number(calcperiod_));
    }
    readperiod();
    if (!lastshown_.isEmpty()) showemployee(lastshown_);
    edtempno->setFocus();
}

// Adds what is not part of the panel's main working: the PAYE from qvzimratax, the short time and
// the period stamp. It needs lastshown_ and w_ to belong to the same employee.
void Tqvpayezimracalc::afteremployee()
{
    const Context& c = ctx();
    // Zimra's own PAYE and AIDS levy of the month.
    setShown({QStringLiteral("lblzimratax"), QStringLiteral("edtuzimratax"), QStringLiteral("edtzzimratax")}, false);
    // The month is the part after the first slash of the pay date, so a date beginning 25/06/
    // gives 6. Without a slash, or with text that is not a number, it becomes 0.
    const QStringList parts = c.c2paydate.split(QLatin1Char('/'));
    const int month = parts.size() >= 2 ? parts[1].toInt() : 0;
    QSqlQuery q = dm().ibquorin.exec(QStringLiteral("select z2zimusd, z2zimuaids, z2zimzwg, z2zimzaids from qvzimratax where z2comp = ? "
                                                    "and z2number = ? and z2year = ? and z2month = ?"),
                                     {c.c2comp, lastshown_, c.viewyear, month});
    // The boxes were hidden above, so an employee without a row for the month does not keep the
    // figures of the one before.
    if (q.next()) {
        // The averaging form has no mask chooser and uses two fixed decimals; the forecasting form
        // follows the chooser through amtmask_.
        const QString mask = kind_ == Kind::Averaging ? QStringLiteral("##,###,##0.00") : amtmask_;
        L(QStringLiteral("lblzimratax"))->show();
        // Each box is the PAYE plus its AIDS levy: 100.00 and 3.00 show as 103.00. tranletter_ "N"
        // leaves out the US$ box and "A" leaves out the ZWG box; other values show both.
        if (!is(tranletter_, "N")) {
            E(QStringLiteral("edtuzimratax"))->setText(formatFloat(q.value(0).toDouble() + q.value(1).toDouble(), mask));
            setBase(E(QStringLiteral("edtuzimratax")), c.highlightcolour);
            E(QStringLiteral("edtuzimratax"))->show();
        }
        if (!is(tranletter_, "A")) {
            E(QStringLiteral("edtzzimratax"))->setText(formatFloat(q.value(2).toDouble() + q.value(3).toDouble(), mask));
            E(QStringLiteral("edtzzimratax"))->show();
        }
    }
    // Short time.
    setShown({QStringLiteral("lblstime"), QStringLiteral("lblshort"), QStringLiteral("edtushort"), QStringLiteral("edtzshort")}, false);
    // One currency with short time is enough to show both boxes, so the other may read zero.
    // c2stimehd "H" gives hours, anything else days.
    if (w_.d("p2ushort") != 0 || w_.d("p2zshort") != 0) {
        setNum(QStringLiteral("edtushort"), w_.d("p2ushort"));
        setBase(E(QStringLiteral("edtushort")), c.highlightcolour);
        setNum(QStringLiteral("edtzshort"), w_.d("p2zshort"));
        L(QStringLiteral("lblstime"))->setText(QStringLiteral("Short Time"));
        L(QStringLiteral("lblshort"))->setText(is(c.c2stimehd, "H") ? QStringLiteral("Hours") : QStringLiteral("Days"));
        setShown({QStringLiteral("lblstime"), QStringLiteral("lblshort"), QStringLiteral("edtushort"), QStringLiteral("edtzshort")}, true);
    }
    // oldmethod and backtoshownperiod return to the period stamped here.
    shownperiod_ = calcperiod_;
}

// Sets visibility in two passes: first the per-currency boxes and the lines that depend on the
// record are hidden, then those that apply are shown. Without the first pass, boxes from an
// employee with another currency or fds_ value would stay on screen. It uses recordcurr_, fds_ and
// steer_, so showworking must set them before calling it.
void Tqvpayezimracalc::panelcolumns()
{
    const Context& c = ctx();
    const PayeWorking& w = w_;
    const bool U = is(recordcurr_, "U");
    const bool avg = kind_ == Kind::Averaging;
    const bool uscol = payescreen::usColumnRule(steer_, w);
    const bool usres = payescreen::usResultRule(steer_, w);
    // The fourth box of each line, the total, is left out of this list; the totals that can
    // disappear are named one by one further down.
    QStringList usdzwg;
    for (const PanelRow& r : kUpper) {
        if (r.boxes[0]) usdzwg << QString::fromLatin1(r.boxes[0]);
        if (r.boxes[1]) usdzwg << QString::fromLatin1(r.boxes[1]);
        if (r.boxes[2]) usdzwg << QString::fromLatin1(r.boxes[2]);
    }
    setShown(usdzwg, false);
    btnshowytd->hide();
    setShown({QStringLiteral("lblusd1"), QStringLiteral("lblrtgs1"), QStringLiteral("lblusd2"), QStringLiteral("lblrtgs2"),
              QStringLiteral("lblytdincome"), QStringLiteral("edtytdgross"), QStringLiteral("lblpencred"), QStringLiteral("edtotpencred"),
              QStringLiteral("lblpayesplit"), QStringLiteral("lblregpaye"), QStringLiteral("edtnexpregpaye"), QStringLiteral("edtzimpaye"),
              QStringLiteral("lblnpayetopay"), QStringLiteral("edtnstpaye"), QStringLiteral("edtpaye"), QStringLiteral("edtnstgross"),
              QStringLiteral("edtgross"), QStringLiteral("edtnstnet"), QStringLiteral("edtnet"), QStringLiteral("lblusdamts"),
              QStringLiteral("lblzwlpaid"), QStringLiteral("lblusdequiv")},
             false);
    if (U) {
        // The salary paid in ZWG is shown for a "U" record even when it is zero, whereas the
        // allowance box needs an amount.
        E(QStringLiteral("edtrsal"))->show();
        E(QStringLiteral("edtrallow"))->setVisible(w.d("p2rtgsallow") != 0);
    }
    if (is(fds_, "Y")) setShown({QStringLiteral("edtytdgross"), QStringLiteral("lblytdincome")}, true);
    if (U) {
        setShown({QStringLiteral("edtsalary"), QStringLiteral("edtregallow"), QStringLiteral("lblusdamts"), QStringLiteral("lblzwlpaid"),
                  QStringLiteral("lblusdequiv")},
                 true);
        // uscol opens the per-currency boxes of the upper lines. The forecasting form gains the
        // expected extra here and shows its expected income for any "U" record further down; the
        // averaging form shows expected income under this rule alone.
        if (uscol) {
            setShown({QStringLiteral("edtnstsal"), QStringLiteral("edtureggross"), QStringLiteral("edtzreggross"), QStringLiteral("edtucpencred"),
                      QStringLiteral("edtzcpencred")},
                     true);
            if (avg)
                setShown({QStringLiteral("edtexpnincome"), QStringLiteral("edtexpzincome")}, true);
            else
                setShown({QStringLiteral("edtuextragross"), QStringLiteral("edtzextragross")}, true);
        }
    }
    if (is(yesno(c.c2f6), "N")) L(QStringLiteral("lblnpayetopay"))->show();
    // The US$ gross and net follow usres, a separate rule from the one for the upper columns,
    // while the second column is shown for every record.
    setShown({QStringLiteral("edtnstgross"), QStringLiteral("edtnstnet")}, usres);
    setShown({QStringLiteral("lblrtgs1"), QStringLiteral("lblrtgs2"), QStringLiteral("edtgross"), QStringLiteral("edtnet")}, true);
    setShown({QStringLiteral("lblusd1"), QStringLiteral("lblusd2")}, U);
    // For record currency "A" the second column holds US$ figures, so the heading over it changes
    // from ZWG.
    const QString zhead = is(recordcurr_, "A") ? QStringLiteral("US$") : QStringLiteral("ZWG");
    L(QStringLiteral("lblrtgs1"))->setText(zhead);
    L(QStringLiteral("lblrtgs2"))->setText(zhead);
    setShown({QStringLiteral("lblnexpregpaye"), QStringLiteral("lblpayeleft"), QStringLiteral("lblytdpaye")}, true);
    if (!U) {
        setShown({QStringLiteral("edtpaye"), QStringLiteral("lblnpayetopay")}, true);
    } else {
        if (!avg) setShown({QStringLiteral("edtexpnincome"), QStringLiteral("edtexpzincome")}, true);
        setShown({QStringLiteral("lblpayesplit"), QStringLiteral("lblregpaye"), QStringLiteral("edtzimpaye"), QStringLiteral("edtpaye"),
                  QStringLiteral("edtnstpaye")},
                 true);
        // The averaging form shows the ZWG half of the split without the US$ half.
        E(QStringLiteral("edtnexpregpaye"))->setVisible(!avg);
        if (is(fds_, "Y")) {
            setShown({QStringLiteral("edtytdnincome"), QStringLiteral("edtytdzincome"), QStringLiteral("edtnexplesscred"),
                      QStringLiteral("edtzexplesscred")},
                     true);
            // The split pension line needs a positive credit in either currency. showworking can
            // still bring back the caption and the total afterwards under a wider test.
            if (w.d("p2upencred") > 0 || w.d("p2zpencred") > 0)
                setShown({QStringLiteral("lblpencred"), QStringLiteral("edtupencred"), QStringLiteral("edtzpencred"), QStringLiteral("edtotpencred")},
                         true);
        }
    }
    if (avg) {
        // The "Current PAYE to Pay" boxes only in a normal pay run.
        const bool f6N = is(yesno(c.c2f6), "N");
        if (!f6N) setShown({QStringLiteral("edtpaye"), QStringLiteral("edtnstpaye")}, false);
    }
    L(QStringLiteral("lbltotusd"))->setText(U ? QStringLiteral("Total US$") : is(recordcurr_, "Z") ? QStringLiteral("ZWG Paid") : QStringLiteral("US$ Paid"));
}

// Reads the stored working, fills the boxes and sets their visibility. The order is part of the
// logic: currencies and rules first, then the figures, then panelcolumns, and last the lines whose
// visibility panelcolumns has just reset. The amounts come from the stored row, and the arithmetic
// here is limited to totals of its columns.
void Tqvpayezimracalc::showworking()
{
    Context& c = ctx();
    const bool avg = kind_ == Kind::Averaging;
    setShown({QStringLiteral("lbllast"), QStringLiteral("edtulast"), QStringLiteral("edtzlast")}, false);
    // Period 1 has no earlier period in the year, so its last-pay line stays hidden.
    if (calcperiod_ > 1) showlastpaye();

    w_ = readPayeWorking(c.c2comp, lastshown_, c.viewyear, calcperiod_);
    // Without a row nothing below runs, and the boxes filled further down keep the text they had.
    if (!w_.found()) return;
    const PayeWorking& w = w_;
    // Must precede the helper calls. recordcurr_, payecurr_ and fds_ are copied into members
    // because panelcolumns and printedrows read them from there.
    steer_ = payescreen::steerOf(w, c.periodmode, c.c2f6, c.c3finalfds, c.p7flag122, c.p7flag30, c.q1flag57, c.q1flag60);
    recordcurr_ = steer_.recordcurr;
    payecurr_ = steer_.payecurr;
    fds_ = w.s("p2fds");
    const bool U = is(recordcurr_, "U"), A = is(recordcurr_, "A");
    // Kept in the shared context and read from there for both boxes of days left and for the
    // irregular income test further down.
    c.c2pdaysleft = w.i("p2pdaysleft");
    setNum(QStringLiteral("edtnstnet"), w.d("p2nstnet"));
    captionlines();
    prepareTaxWorking();

    // Upper block.
    const double usdsal = steer_.usdsalary;
    setNum(QStringLiteral("edtnstsal"), usdsal);
    setNum(QStringLiteral("edtrsal"), w.d("p2rtgssal"));
    setNum(QStringLiteral("edtsalary"), w.d("p2salary"));
    // The ZWG amount paid is not added, since p2salary is the same money in US$ terms on a "U"
    // record. With US$ 300 salary, ZWG 5,400 paid and p2salary 200, the total is 500.
    setNum(QStringLiteral("edttotsalary"), usdsal + w.d("p2salary"));
    // Cleared first because neither branch below runs for a record that is neither "U" nor "A", or
    // for a "U" record with both tested allowances at zero. The figures of the employee before
    // would otherwise remain.
    for (const char* n : {"edtnstgr", "edtrallow", "edtregallow", "edttotregallow"}) E(QString::fromLatin1(n))->clear();
    if (U && (w.d("p2nstallow") != 0 || w.d("p2regallow") != 0)) {
        setNum(QStringLiteral("edtnstgr"), w.d("p2nstallow"));
        setNum(QStringLiteral("edtrallow"), w.d("p2rtgsallow"));
        setNum(QStringLiteral("edtregallow"), w.d("p2regallow"));
        setNum(QStringLiteral("edttotregallow"), w.d("p2nstallow") + w.d("p2regallow"));
    } else if (A) {
        setNum(QStringLiteral("edttotregallow"), w.d("p2regallow"));
    }
    setNum(QStringLiteral("edtureggross"), w.d("p2regugross"));
    setNum(QStringLiteral("edtzreggross"), w.d("p2regzgross"));
    setNum(QStringLiteral("edtreggross"), w.d("p2reggross"));
    setNum(QStringLiteral("edtucpencred"), w.d("p2ucpencred"));
    setNum(QStringLiteral("edtzcpencred"), w.d("p2zcpencred"));
    setNum(QStringLiteral("edtotcpencred"), w.d("p2zconvpencred"));
    setNum(QStringLiteral("edtexpnincome"), w.d("p2allugross"));
    setNum(QStringLiteral("edtexpzincome"), w.d("p2allzgross"));
    setNum(QStringLiteral("edtexpgross"), w.d("p2allgross"));
    setNum(QStringLiteral("edtpdaysleft"), c.c2pdaysleft, kWholeMask);
    // The averaging form leaves the expected extra boxes unfilled, which is why printedrows takes
    // other boxes for that line there.
    if (!avg) {
        setNum(QStringLiteral("edtuextragross"), w.d("p2extraugross"));
        setNum(QStringLiteral("edtzextragross"), w.d("p2extrazgross"));
        setNum(QStringLiteral("edtextragross"), w.d("p2extragross"));
    }
    setNum(QStringLiteral("edtytdnincome"), w.d("p2ytdnincome"));
    setNum(QStringLiteral("edtytdzincome"), w.d("p2ytdzincome"));
    setNum(QStringLiteral("edtytdgross"), w.d("p2ytdgross"));
    setNum(QStringLiteral("edtupencred"), w.d("p2upencred"));
    setNum(QStringLiteral("edtzpencred"), w.d("p2zpencred"));
    // A record in a single currency has its pension total in p2nstpendedn; otherwise the total is
    // the sum of the two per-currency credits.
    setNum(QStringLiteral("edtotpencred"), (A || is(recordcurr_, "Z")) ? w.d("p2nstpendedn") : w.d("p2zpencred") + w.d("p2upencred"));
    for (const PanelRow& r : kUpper) {
        QLabel* l = label(QString::fromLatin1(r.lbl));
        // Without the currency columns the captions move next to the total: from 225 they end at
        // 225 + 138 = 363, just short of the box at 370. They move back for the next "U" record,
        // and the line's height is kept.
        l->move(U ? 0 : 225, l->y());
    }
    if (avg)
        for (const char* n : {"lblaveregular", "lblytdregallow"}) label(QString::fromLatin1(n))->move(U ? 0 : 225, label(QString::fromLatin1(n))->y());
    // The caption has to be reset in both directions, because the averaging form uses a different
    // wording for "U" records than for the others.
    if (!U) L(QStringLiteral("lblirreg"))->setText(QStringLiteral("Irregular Income"));
    else if (avg) L(QStringLiteral("lblirreg"))->setText(QStringLiteral("Current Irregular"));

    showbonus();

    // PAYE rows.
    setShown({QStringLiteral("lbltaxablebonus"), QStringLiteral("edtcutaxablebonus"), QStringLiteral("edtcztaxablebonus"),
              QStringLiteral("edttaxfree"), QStringLiteral("edtotpencred")},
             false);
    if (U) {
        setNum(QStringLiteral("edtnexplesscred"), w.d("p2totusd"));
        setNum(QStringLiteral("edtzexplesscred"), w.d("p2totrtgs"));
        setNum(QStringLiteral("edtcutaxablebonus"), w.d("p2utaxablebonus"));
        setNum(QStringLiteral("edtcztaxablebonus"), w.d("p2ztaxablebonus"));
        // The forecasting form gives the split caption a mask of its own, so that caption does not
        // follow the four-decimals chooser.
        const QString pcmask = avg ? amtmask_ : QStringLiteral("#,###,###,##0.####");
        L(QStringLiteral("lblpayesplit"))->setText(payescreen::payeSplitCaption(w.d("p2nstprata"), pcmask, c.q1flag66));
        setNum(QStringLiteral("edtnstaddback"), w.d("p2nstaddback"));
        setNum(QStringLiteral("edtzwladdback"), w.d("p2zwladdback"));
        setNum(QStringLiteral("edtnexpregpaye"), w.d("p2nexpregpaye"));
        setNum(QStringLiteral("edtzimpaye"), w.d("p2zimpaye"));
        // The same box takes p2zpaye on a "U" record and p2paye otherwise, so its meaning depends
        // on recordcurr_.
        setNum(QStringLiteral("edtpaye"), w.d("p2zpaye"));
        const bool tb = w.d("p2utaxablebonus") > 0 || w.d("p2ztaxablebonus") > 0;
        setShown({QStringLiteral("lbltaxablebonus"), QStringLiteral("edtcutaxablebonus"), QStringLiteral("edtcztaxablebonus"),
                  QStringLiteral("edttaxfree")},
                 tb);
    } else {
        L(QStringLiteral("lblpayesplit"))->clear();
        setNum(QStringLiteral("edtpaye"), w.d("p2paye"));
    }
    setNum(QStringLiteral("edttaxfree"), w.d("p2taxablebonus"));
    if (w.d("p2taxablebonus") > 0) setShown({QStringLiteral("lbltaxablebonus"), QStringLiteral("edttaxfree")}, true);
    setNum(QStringLiteral("edttaxable"), w.d("p2taxable"));
    setNum(QStringLiteral("edtytdpaye"), w.d("p2ytdpaye"));
    setNum(QStringLiteral("edtzimraadjust"), w.d("p2xtrazimrapaye"));
    // The test is for not zero, so a negative adjustment is shown as well. The credit lines below
    // are tested in the same way.
    setShown({QStringLiteral("lblzimraadjust"), QStringLiteral("edtzimraadjust")}, w.d("p2xtrazimrapaye") != 0);
    setNum(QStringLiteral("edtpayeleft"), w.d("p2payeleft"));
    // The amount left to pay appears twice, at the foot of the PAYE block and at the head of the
    // breakdown on the right.
    setNum(QStringLiteral("edtapayeleft"), w.d("p2payeleft"));
    setNum(QStringLiteral("edtbpayeleft"), w.d("p2ipaye"));
    setNum(QStringLiteral("edttaxcredits"), w.d("p2currtaxcredits"));
    setShown({QStringLiteral("lbltaxcredits"), QStringLiteral("edttaxcredits")}, w.d("p2currtaxcredits") != 0);
    setNum(QStringLiteral("edtpdleft"), c.c2pdaysleft, kWholeMask);
    setNum(QStringLiteral("edtpayebefore"), w.d("p2payebefore"));
    setNum(QStringLiteral("edtnaids"), w.d("p2naids"));
    setNum(QStringLiteral("edtexpregpaye"), w.d("p2expregpaye"));
    setNum(QStringLiteral("edtycredandaids"), w.d("p2ycredandaids"));
    setShown({QStringLiteral("lblycredandaids"), QStringLiteral("edtycredandaids")}, w.d("p2ycredandaids") != 0);
    setNum(QStringLiteral("edtmedaidcredit"), w.d("p2medaidcredit"));
    setShown({QStringLiteral("lblmedaidcredit"), QStringLiteral("edtmedaidcredit")}, w.d("p2medaidcredit") != 0);
    setNum(QStringLiteral("edttotalcredits"), w.d("p2mcredandaids"));
    setShown({QStringLiteral("lbltotalcredits"), QStringLiteral("edttotalcredits")}, w.d("p2mcredandaids") != 0);
    setNum(QStringLiteral("edtnetpaye"), w.d("p2netpaye"));
    setNum(QStringLiteral("edtytdmedcred"), w.d("p2ymedaidcredit"));
    setShown({QStringLiteral("lblytdmedcred"), QStringLiteral("edtytdmedcred")}, w.d("p2ymedaidcredit") != 0);
    // The working's own version field is not kept by this database.
    L(QStringLiteral("lblversionused"))->hide();
    mfinalpayday_ = yesno(w.s("p2finalpayday"));
    finalruncaption();
    // The text is tested after finalruncaption has run; an empty caption keeps the label hidden
    // even when the working is marked "Y".
    L(QStringLiteral("lblfinalpay"))->setVisible(is(w.s("p2finalpayday"), "Y") && !L(QStringLiteral("lblfinalpay"))->text().isEmpty());
    if (avg) {
        setNum(QStringLiteral("edtdayssofar"), w.i("p2dayssofar"), kWholeMask);
        setNum(QStringLiteral("edtannualdays"), w.i("p2annualdays"), kWholeMask);
        setNum(QStringLiteral("edtaveregular"), w.d("p2averegallow"));
        setNum(QStringLiteral("edtytdregallow"), w.d("p2ytdregallow"));
        // Keeps the day boxes clear of the captions moved above. Without currency columns the
        // captions start at 225, and a box at 106 + 75 = 181 with a width of 40 ends at 221. With
        // them, 206 + 75 = 281 is the position given in build.
        const int x = U ? 206 : 106;
        label(QStringLiteral("lbldayssofar"))->move(x, label(QStringLiteral("lbldayssofar"))->y());
        edit(QStringLiteral("edtdayssofar"))->move(x + 35 + 40, edit(QStringLiteral("edtdayssofar"))->y());
        label(QStringLiteral("lblannualdays"))->move(x, label(QStringLiteral("lblannualdays"))->y());
        edit(QStringLiteral("edtannualdays"))->move(x + 35 + 40, edit(QStringLiteral("edtannualdays"))->y());
    }

    // Must come before the pension and irregular income steps below, because it hides boxes that
    // those steps may show again.
    panelcolumns();
    // Add-back of negative PAYE, record currency "U" only.
    const bool ub = U && w.d("p2nstaddback") != 0, zb = U && w.d("p2zwladdback") != 0;
    E(QStringLiteral("edtnstaddback"))->setVisible(ub);
    E(QStringLiteral("edtzwladdback"))->setVisible(zb);
    L(QStringLiteral("lblnstaddback"))->setVisible(ub || zb);
    if (ub || zb) L(QStringLiteral("lblnstaddback"))->setText(QStringLiteral("Subtract -ve PAYE"));
    showsubs();
    showseverance();
    showdeductions();
    // No per-currency boxes for the medical credit and the current medical expenses here.
    setShown({QStringLiteral("lblumedcred"), QStringLiteral("edtumedcred"), QStringLiteral("edtzmedcred"), QStringLiteral("lblcmedexp"),
              QStringLiteral("edtucmedexp"), QStringLiteral("edtzcmedexp")},
             false);
    if (avg && w.d("p2medaid") == 0) setShown({QStringLiteral("lbldcol3a"), QStringLiteral("edtmedaid")}, false);
    // Wider than the test in panelcolumns: any pension figure that is not zero shows the total,
    // whatever the record currency, as long as fds_ is "Y".
    if (is(fds_, "Y") && (w.d("p2pension") != 0 || w.d("p2ytdpension") != 0 || w.d("p2exppension") != 0 || w.d("p2extrapension") != 0))
        setShown({QStringLiteral("lblpencred"), QStringLiteral("edtotpencred")}, true);

    // Irregular income.
    setShown({QStringLiteral("lblirreg"), QStringLiteral("edtirreg"), QStringLiteral("edtnstirreg"), QStringLiteral("edtrtgsirreg")}, false);
    setNum(QStringLiteral("edtirreg"), w.d("p2irreg"));
    if (w.d("p2irreg") != 0) setShown({QStringLiteral("lblirreg"), QStringLiteral("edtirreg")}, true);
    // The split by currency depends on the currency of the PAYE as well as that of the record:
    // payecurr_ must be "U" and recordcurr_ must not be "A".
    if (is(payecurr_, "U") && !A) {
        setNum(QStringLiteral("edtnstirreg"), w.d("p2nstirreg"));
        setNum(QStringLiteral("edtrtgsirreg"), w.d("p2rtgsirreg"));
        if (w.d("p2nstirreg") != 0 || w.d("p2rtgsirreg") != 0) {
            L(QStringLiteral("lblirreg"))->show();
            // On the last pay day of a normal run the two currency boxes stay hidden and just the
            // caption and the total appear. With two or more days left, or in another kind of run,
            // each box shows if its amount is not zero.
            if (c.c2pdaysleft > 1 || !is(yesno(c.c2f6), "N")) {
                E(QStringLiteral("edtnstirreg"))->setVisible(w.d("p2nstirreg") != 0);
                E(QStringLiteral("edtrtgsirreg"))->setVisible(w.d("p2rtgsirreg") != 0);
            }
        }
    }
    setNum(QStringLiteral("edtnstpaye"), w.d("p2nstpaye"));
    setNum(QStringLiteral("edtnontaxable"), w.d("p2nontaxable"), QStringLiteral("###,##0.00"));
    setShown({QStringLiteral("lblnontaxable"), QStringLiteral("edtnontaxable")}, w.d("p2nontaxable") != 0);
    showtaxtable();
    for (const char* n : {"edtnstnet", "edtnet", "edtnstpaye", "edtpaye", "edttaxable"}) setBase(E(QString::fromLatin1(n)), QColor(Qt::yellow));
    // Repeated at the end so that none of the calls above can leave these lines visible on the
    // averaging form.
    if (avg) setShown({QStringLiteral("lblpdaysleft"), QStringLiteral("edtpdaysleft"), QStringLiteral("lblpdleft"), QStringLiteral("edtpdleft"),
                       QStringLiteral("lblapayeleft"), QStringLiteral("edtapayeleft"), QStringLiteral("lblextragross"),
                       QStringLiteral("edtextragross"), QStringLiteral("edtuextragross"), QStringLiteral("edtzextragross")},
                      false);
    if (avg) {
        // "Exp Regular Income" takes the row of the year's forecast.
        L(QStringLiteral("lblexpgross"))->setText(QStringLiteral("Exp Regular Income"));
    }
}

// Collects the printed working row by row and hands it to the form at the end. Because the rows
// ask which boxes are visible, the paper follows the layout currently on screen for this employee.
void Tqvpayezimracalc::printedrows(PayeWorkingForm& form)
{
    const PayeWorking& w = w_;
    const bool U = is(recordcurr_, "U");
    const bool uscol = payescreen::usColumnRule(steer_, w);
    // Three ways to fill a cell: text copies a visible box with the mask it was shown in, money
    // formats the stored field in the money mask whatever the screen shows, and fig does the same
    // but leaves the cell blank when the box is hidden. A figure copied by text can therefore have
    // four decimals beside one with the money mask.
    auto text = [this](const QString& n) { return shown(n) ? E(n)->text() : QString(); };
    auto money = [&](const char* f) { return formatFloat(w.d(f), kMoneyMask); };
    auto fig = [&](const char* f, const QString& box) { return shown(box) ? money(f) : QString(); };
    PayePrintedWorking p = printedHeading(uscol);
    const bool avg = kind_ == Kind::Averaging;
    // The four cells follow the column order of kUpper: US$, ZWG paid, ZWG in US$ and total.
    p.left.push_back({QStringLiteral("Salary"),
                      {fig("p2nstsal", QStringLiteral("edtnstsal")), uscol ? money("p2rtgssal") : QString(), uscol ? text(QStringLiteral("edtsalary")) : QString(),
                       E(QStringLiteral("edttotsalary"))->text()}});
    p.left.push_back({QStringLiteral("Regular Allowances"),
                      {(shown(QStringLiteral("edtnstgr")) || uscol) ? money("p2nstallow") : QString(), fig("p2rtgsallow", QStringLiteral("edtrallow")),
                       shown(QStringLiteral("edtrallow")) ? E(QStringLiteral("edtregallow"))->text() : QString(),
                       E(QStringLiteral("edttotregallow"))->text()}});
    p.left.push_back({QStringLiteral("Regular Income"),
                      {text(QStringLiteral("edtureggross")), QString(), text(QStringLiteral("edtzreggross")), money("p2reggross")}});
    p.left.push_back({QStringLiteral("Curr Pension/ NEC"), {money("p2ucpencred"), QString(), money("p2zcpencred"), money("p2zconvpencred")}});
    p.left.push_back({QStringLiteral("Exp Actual Income"), {money("p2allugross"), QString(), money("p2allzgross"), money("p2allgross")}});
    p.left.push_back({QStringLiteral("Pay Days Left"), {QString(), QString(), QString(), formatFloat(w.d("p2pdaysleft"), kWholeMask)}});
    // On the averaging form this line carries the expected income boxes, since showworking does
    // not fill the expected extra ones there.
    if (avg)
        p.left.push_back({QStringLiteral("Expected Extra"),
                          {text(QStringLiteral("edtexpnincome")), QString(), text(QStringLiteral("edtexpzincome")), E(QStringLiteral("edtexpgross"))->text()}});
    else
        p.left.push_back({QStringLiteral("Expected Extra"),
                          {text(QStringLiteral("edtuextragross")), QString(), text(QStringLiteral("edtzextragross")), E(QStringLiteral("edtextragross"))->text()}});
    // The bonus, year to date and irregular income lines are dropped when their caption is hidden.
    // The pension line further down is printed in any case, with blank cells where its boxes are
    // hidden.
    if (shown(QStringLiteral("lbltaxablebonus")))
        p.left.push_back({QStringLiteral("Taxable Bonus"),
                          {fig("p2utaxablebonus", QStringLiteral("edtcutaxablebonus")), QString(),
                           fig("p2ztaxablebonus", QStringLiteral("edtcztaxablebonus")), money("p2taxablebonus")}});
    if (shown(QStringLiteral("lblytdincome")))
        p.left.push_back({QStringLiteral("Year to Date Income"),
                          {fig("p2ytdnincome", QStringLiteral("edtytdnincome")), QString(), fig("p2ytdzincome", QStringLiteral("edtytdzincome")),
                           text(QStringLiteral("edtytdgross"))}});
    if (shown(QStringLiteral("lblirreg")))
        p.left.push_back({QStringLiteral("Irregular Income"),
                          {fig("p2nstirreg", QStringLiteral("edtnstirreg")), QString(), fig("p2rtgsirreg", QStringLiteral("edtrtgsirreg")),
                           fig("p2irreg", QStringLiteral("edtirreg"))}});
    p.left.push_back({QStringLiteral("Pension + NEC Credits"),
                      {fig("p2upencred", QStringLiteral("edtupencred")), QString(), fig("p2zpencred", QStringLiteral("edtzpencred")),
                       text(QStringLiteral("edtotpencred"))}});
    p.left.push_back({QStringLiteral("Exp Taxable Income"),
                      {U ? money("p2totusd") : QString(), QString(), U ? money("p2totrtgs") : QString(), money("p2taxable")}});
    // A line with a single figure, placed in the total column.
    auto one = [&](const QString& caption, const QString& value) { p.left.push_back({caption, {QString(), QString(), QString(), value}}); };
    one(QStringLiteral("Expected PAYE"), money("p2payebefore"));
    one(QStringLiteral("AIDS Levy"), money("p2naids"));
    one(QStringLiteral("Exp PAYE + Aids"), money("p2expregpaye"));
    one(QStringLiteral("PAYE Paid this year"), money("p2ytdpaye"));
    if (w.d("p2ycredandaids") != 0) one(QStringLiteral("YTD Credits + Aids"), formatFloat(w.d("p2ycredandaids"), kWholeMask));
    if (w.d("p2ymedaidcredit") != 0) one(QStringLiteral("YTD Medaid Credit (50%)"), money("p2ymedaidcredit"));
    one(QStringLiteral("PAYE Left to Pay"), money("p2payeleft"));
    p.captionlines = {L(QStringLiteral("lblpayesplit"))->text(), L(QStringLiteral("lbluperiods"))->text(), L(QStringLiteral("lblcurrency"))->text()};

    // The headings stand for the two value columns of the breakdown. Only record currency "U"
    // names both; for currencies other than "U" and "A" the list is empty.
    p.breakdownheadings = U ? QStringList{QStringLiteral("US$"), QStringLiteral("ZWG")}
                            : is(recordcurr_, "A") ? QStringList{QStringLiteral("US$"), QString()} : QStringList{};
    // Single figures go into the second column, where the second figure of the two-currency lines
    // also stands.
    auto b1 = [&](const QString& caption, const QString& v) { p.breakdown.push_back({caption, {QString(), v}}); };
    b1(QStringLiteral("PAYE Left to Pay"), money("p2payeleft"));
    b1(QStringLiteral("Pay Days Left"), formatFloat(w.d("p2pdaysleft"), kWholeMask));
    b1(QStringLiteral("PAYE for the Period"), money("p2ipaye"));
    if (w.d("p2medaidcredit") != 0) b1(QStringLiteral("Medical Credit (50%)"), money("p2medaidcredit"));
    b1(QStringLiteral("Age Tax Credits"), formatFloat(w.d("p2currtaxcredits"), kWholeMask));
    b1(QStringLiteral("Tax Credits + Aids"), money("p2mcredandaids"));
    b1(QStringLiteral("PAYE - Tax Credits"), money("p2netpaye"));
    if (U) {
        p.breakdown.push_back({QStringLiteral("Expected PAYE"), {money("p2nexpregpaye"), money("p2zimpaye")}});
        p.breakdown.push_back({QStringLiteral("Current PAYE to pay"), {money("p2nstpaye"), money("p2zpaye")}});
    }
    if (shown(QStringLiteral("lbllast")))
        p.breakdown.push_back({QStringLiteral("PAYE Last Pay Day"), {text(QStringLiteral("edtulast")), text(QStringLiteral("edtzlast"))}});
    // The first cell stays blank unless the record currency is "U", even though showworking fills
    // edtnstnet for every record.
    p.breakdown.push_back({QStringLiteral("Gross Income"), {U ? E(QStringLiteral("edtnstgross"))->text() : QString(), E(QStringLiteral("edtgross"))->text()}});
    p.breakdown.push_back({QStringLiteral("Net Pay"), {U ? E(QStringLiteral("edtnstnet"))->text() : QString(), E(QStringLiteral("edtnet"))->text()}});
    // The rounding comes from the totals held in totals_ and not from the stored working, so those
    // must belong to the same employee. A currency without rounding leaves its cell blank.
    if (totals_.uroundall != 0 || totals_.zroundall != 0)
        p.breakdown.push_back({QStringLiteral("Rounding Allowance"),
                               {totals_.uroundall != 0 ? QStringLiteral("US$ ") + formatFloat(totals_.uroundall, QStringLiteral("###,##0.00")) : QString(),
                                totals_.zroundall != 0 ? QStringLiteral("ZWG ") + formatFloat(totals_.zroundall, QStringLiteral("###,##0.00")) : QString()}});

    printedDeductions(p);
    if (shown(QStringLiteral("edtbonus")))
        p.bonus.push_back({QStringLiteral("Current Xmas Bonus"),
                           {QStringLiteral("Curr Amt Pd ") + money("p2bonus"), QStringLiteral("Curr Tax Free ") + money("p2ctaxfreeb"),
                            QStringLiteral("Curr Taxable ") + money("p2ctbonus")}});
    if (shown(QStringLiteral("edtytdbonus")))
        p.bonus.push_back({QStringLiteral("YTD Xmas Bonus"),
                           {QStringLiteral("YTD Amt Pd ") + money("p2ytdbonus"), QStringLiteral("YTD Tax Free ") + money("p2ytaxfreeb"),
                            QStringLiteral("YTD Taxable ") + money("p2ytbonus")}});
    if (w.d("p2ushort") != 0 || w.d("p2zshort") != 0)
        p.bonus.push_back({QStringLiteral("Shortime/ Reg Tax Free"), {money("p2shorttime")}});
    // The six tax bands are numbered 1 to 6 in both the box names and the field names: band 3
    // joins edtfrom3, edtto3 and edtpc3 with p2ramt3, p2tamt3 and p2cumtax3. Limits and
    // percentages are copied from the boxes, hidden or not; the amounts are formatted from the
    // working.
    for (int b = 1; b <= 6; ++b) {
        const QString n = QString::number(b);
        p.taxtable.push_back({QString(),
                              {edit(QStringLiteral("edtfrom") + n)->text(), edit(QStringLiteral("edtto") + n)->text(),
                               formatFloat(w.value(QStringLiteral("p2ramt") + n).toDouble(), kMoneyMask), edit(QStringLiteral("edtpc") + n)->text(),
                               formatFloat(w.value(QStringLiteral("p2tamt") + n).toDouble(), kMoneyMask),
                               formatFloat(w.value(QStringLiteral("p2cumtax") + n).toDouble(), kMoneyMask)}});
    }
    // Called last, when the rows, breakdown, deductions, bonus lines and tax table have all been
    // added.
    form.build(p);
}

// ---------------------------------------------------------------------------------------------

Tqvpayaveragecalc::Tqvpayaveragecalc(QWidget* parent) : Tqvpayezimracalc(Kind::Averaging, parent)
{
    setWindowTitle(QStringLiteral("Forecasting PAYE Calculation Screen"));
}

// This is where the averaging title replaces the forecasting one set by both constructors.
void Tqvpayaveragecalc::FormActivate() { setWindowTitle(QStringLiteral("Averaging PAYE Calculation Screen")); }

// Unlike the forecasting form, this opens no other screen: it tells the user and goes back to the
// last period displayed. The ending of the message depends on whether the employee or just the
// period was changed.
void Tqvpayaveragecalc::oldmethod(bool employeechanged)
{
    dialogs().message(QStringLiteral("Old Method Used for last period - See Useful Options for layout")
                      + (employeechanged ? QStringLiteral(" - Reading the last Number") : QStringLiteral(" - ReReading the last Period")));
    // Clears before going back, so that if lastshown_ is empty and nothing is shown again, the
    // panel does not keep old figures.
    clearworking();
    backtoshownperiod();
}

} // namespace qv
