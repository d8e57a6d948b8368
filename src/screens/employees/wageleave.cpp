// The contribution, leave and loan side of the monetary details screen.
#include "screens/employees/wageleave.h"

#include "codes/councils.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/contextservices.h"
#include "common/flagtexts.h"
#include "common/formatting.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leaverates.h"
#include "payroll/calc/loans.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "screens/common/controlhandlers.h"
#include "screens/common/controlwiring.h"
#include "screens/common/widgetfields.h"
#include "screens/employees/employeescreenhelpers.h"
#include "screens/employees/qvwagescr.h"
#include "screens/employees/wagerules.h"

#include <QComboBox>
#include <QEvent>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using empscr::kAmt;
using empscr::kQtyMask;

using empscr::db;
using empscr::txt;
using empscr::num;

// Works out leave, loans, union dues, NEC and rounding for the wage screen, taking the screen's
// figures by reference and reaching its boxes by name through s_. The rules in namespace wage
// decide from plain values; WageLeave fetches those values from the context and the database and
// shows the outcome. loadMoney has to come before showBoxes and writeMoney, since it resets and
// fills the fields they read. The payroll rules share one context and one employee run, so the
// screen's employee is put there before they are called. runLeaveDue serves both the trial
// calculation, which is rolled back, and writeMoney, whose writes stay in the save.
void paintUsd(QLineEdit* box)
{
    // Starting from the box's own palette changes the background only and keeps its other colours,
    // such as a text colour set earlier.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, ctx().highlightcolour);
    box->setPalette(p);
}

// Days worked must be above 0 in both cases. Sectors Agr and Hor also qualify without m1nstsal
// when q1flag60 is Y: m1nstsal 0, Agr, Y and 20 days give true, the same with 0 days gives false.
bool usdSalaryForUnion(const Context& c)
{
    const bool agr = c.p7sector == QLatin1String("Agr") || c.p7sector == QLatin1String("Hor");
    return (c.m1nstsal > 0 || (agr && c.q1flag60 == kY)) && c.m1days > 0;
}

} // namespace

// ---- rules ------------------------------------------------------------------------------------

namespace wage {

// With 20 days, 4 of them short, 2.5 per period and 20 normal days under basis A, the result is 16
// x 2.5 / 20 = 2. Under another basis with a normal time of 25 it is 40 / 25 = 1.6.
std::optional<long double> proRataLeave(long double days, long double shortInNormal, long double perPeriod,
                                        long double normaldays, long double normaltime, const QString& leavewa)
{
    // Tested before the divisor is chosen, so a normal time of 0 gives no result even where the
    // employee's normal days would have been the divisor.
    if (normaltime <= 0)
        return std::nullopt;
    // The test on normaldays also keeps a zero out of the division; such an employee falls back to
    // the company's normal time.
    const bool byNormalDays = (leavewa == QLatin1String("A") || leavewa == QLatin1String("W")) && normaldays > 0;
    const long double earned = (days - shortInNormal) * perPeriod / (byNormalDays ? normaldays : normaltime);
    return b11threedec(earned);
}

QString whichUnion(const QString& stored, const QString& q1flag75)
{
    // Only a stored B can give B. A blank q1flag75 does not block it, and an empty stored value
    // gives A.
    return stored.trimmed() == QLatin1String("B") && q1flag75.trimmed() != QLatin1String("N") ? QStringLiteral("B")
                                                                                               : QStringLiteral("A");
}

NecLayout necLayout(const QString& council, const QString& flag, bool pays, bool pcentOrBoth)
{
    NecLayout out;
    // An employee who pays no NEC still gets the council's name as caption, but every box flag
    // stays false.
    if (!pays) {
        out.caption = QStringLiteral("NEC - ") + council;
        return out;
    }
    // Flag B shows both pairs of boxes only when pcentOrBoth is true. Otherwise B drops to the
    // next branch and is treated like Y, with the US$ boxes and their own caption.
    if (pcentOrBoth && flag == QLatin1String("B")) {
        out.caption = council + QStringLiteral(" NEC");
        out.zwgBoxes = out.usdBoxes = true;
    } else if (flag == QLatin1String("Y") || flag == QLatin1String("B")) {
        out.usdCaption = council + QStringLiteral(" NEC");
        out.usdBoxes = out.usdLabel = true;
    } else {
        // Every flag other than Y and B lands here, N included, and shows the local boxes alone.
        out.caption = QStringLiteral("NEC (") + council + QLatin1Char(')');
        out.zwgBoxes = true;
    }
    return out;
}

// Mode A in period 5 after a period in mode E gives true; after a period in mode A it gives false,
// as the rounding was already joined to the other.
bool usdRoundingJoins(const QString& mode, int period, const QString& previousMode, const QString& lastYearMode)
{
    if (mode != QLatin1String("A"))
        return false;
    // Period 1 has no earlier period in its own tax year, so previousMode is ignored and the year
    // before decides.
    if (period <= 1)
        return lastYearMode != QLatin1String("A");
    // An empty mode would pass this test, which is why loadMoney puts the current mode in its
    // place when the period before has none kept.
    return previousMode != QLatin1String("A") && previousMode != QLatin1String("N");
}

} // namespace wage

// ---- the screen glue ----------------------------------------------------------------------------

WageLeave::WageLeave(Tqvwage& screen, QGridLayout* form, int row) : QObject(&screen), s_(screen)
{
    // The second union beside the first, the US$ rounding beside the rounding.
    form->addWidget(makeLabel(QStringLiteral("lblsecondunion"), QStringLiteral("2nd Union")), row, 5);
    form->addWidget(makeBox(QStringLiteral("edtzwlunionb"), false), row, 6);
    // row moves on after the last widget of a form row: starting at row 4, the union boxes sit on
    // 4, the US$ rounding allowance on 5 and the US$ rounding brought forward on 6.
    form->addWidget(makeBox(QStringLiteral("edtusdunionb"), false), row++, 7);
    form->addWidget(makeLabel(QStringLiteral("lblroundbf"), QStringLiteral("Rounding Bfwd")), row, 5);
    form->addWidget(makeLabel(QStringLiteral("lbluroundall"), QStringLiteral("US$ Round Allow")), row, 6);
    form->addWidget(makeBox(QStringLiteral("edturoundall"), true), row++, 7);
    form->addWidget(makeLabel(QStringLiteral("lbluroundbf"), QStringLiteral("US$ Round Bf")), row, 6);
    form->addWidget(makeBox(QStringLiteral("edturoundbf"), true), row++, 7);
    // Labels and boxes start hidden; showBoxes brings out those that apply to the employee shown.
    for (const char* n : {"lblsecondunion", "lblroundbf", "lbluroundall", "lbluroundbf"})
        s_.l(QString::fromLatin1(n))->hide();
    for (const char* n : {"edtzwlunionb", "edtusdunionb", "edturoundall", "edturoundbf"})
        s_.e(QString::fromLatin1(n))->hide();
    // Clicking the leave allowance empties it while it is worked out pro rata.
    s_.e(QStringLiteral("edtlveallow"))->installEventFilter(this);
}

// Adds a box that the screen handles as its own: it gets the screen's event filter and wiring, and
// its entry in edits_ lets s_.e find it by name. The constructor relies on that entry when it
// hides the boxes.
QLineEdit* WageLeave::makeBox(const QString& name, bool readOnly)
{
    QLineEdit* x = makeEdit(&s_, name, readOnly);
    x->installEventFilter(&s_);
    s_.edits_.insert(name, x);
    s_.wireBox(x);
    return x;
}

QLabel* WageLeave::makeLabel(const QString& name, const QString& caption)
{
    // The qv:: prefix is needed because the member of the same name hides the free function inside
    // this class.
    QLabel* x = qv::makeLabel(&s_, name, caption);
    s_.labels_.insert(name, x);
    return x;
}

void WageLeave::finishScreen()
{
    s_.btnleave->setText(QStringLiteral("Enter Leave Taken"));
    QLineEdit* net = s_.e(QStringLiteral("edtnetpay"));
    QPalette pal = net->palette();
    pal.setColor(QPalette::Text, Qt::red);
    net->setPalette(pal);
    // Focus entering either description now passes through eventFilter, which opens the matching
    // picker.
    for (QObject* o : std::initializer_list<QObject*>{s_.e(QStringLiteral("edtpdesc")), s_.e(QStringLiteral("edtcdesc"))})
        o->installEventFilter(this);
}

bool WageLeave::eventFilter(QObject* watched, QEvent* event)
{
    // The descriptions open the pickers of their codes.
    if (event->type() == QEvent::FocusIn && s_.employeeShown_) {
        // The result is null for any other watched box, such as the leave allowance, and the grids
        // are then left as they are.
        QTableWidget* grid = watched == s_.e(QStringLiteral("edtpdesc")) ? s_.dbgppt
                             : watched == s_.e(QStringLiteral("edtcdesc")) ? s_.dbgcost
                                                                            : nullptr;
        if (grid) {
            // The allowance and deduction grids give way first; the loop then shows the wanted
            // picker and hides the other two, so one grid at most is open.
            s_.dbgallow->hide();
            s_.dbgdedn->hide();
            for (QTableWidget* g : {s_.dbgppt, s_.dbgcost, s_.dbggrade})
                g->setVisible(g == grid);
        }
    }
    if (event->type() == QEvent::MouseButtonPress && watched == s_.e(QStringLiteral("edtlveallow"))
        && ctx().p7flag81 == kY && s_.employeeShown_) {
        // Only the box is emptied; the leave allowance keeps its value.
        s_.put(s_.e(QStringLiteral("edtlveallow")), QString());
    }
    // The event is passed on, not swallowed, so the box still receives its focus or its click
    // after the work above.
    return QObject::eventFilter(watched, event);
}

// Everything kept from the employee before is reset ahead of the query, so an employee without a
// qvmoney row ends with union A and zeros instead of the previous figures. It changes nothing in
// the database; a rounding that is moved here is cleared in the table by writeMoney.
void WageLeave::loadMoney(long double& roundbf)
{
    Context& c = ctx();
    // The flag limits the font setting to the first load, as later employees use the same grids.
    if (!gridFonts_) {
        // The company's grid font, once the company is read.
        gridFonts_ = true;
        for (QTableWidget* g : {s_.dbgidmaster, s_.dbgppt, s_.dbgcost, s_.dbggrade, s_.dbgallow, s_.dbgdedn}) {
            GridWidgetField grid(g);
            n80gridfont(grid);
        }
    }
    whichunion_ = QStringLiteral("A");
    zunionb_ = uunionb_ = uroundall_ = uroundbf_ = 0;
    usdloanamt_ = usdloanbal_ = 0;
    roundMoved_ = false;
    // A signature built by leaveSignature holds at least the allowance and a bar, so an empty one
    // matches no set of lines and the first comparison after loading cannot be skipped by chance.
    leaveSignature_.clear();
    QSqlQuery q = db().exec(QStringLiteral("select m2whichunion, m2uroundall, m2uroundbf, m2zunionb, m2uunionb from qvmoney "
                                           "where m2comp = ? and m2number = ?"),
                            {c.c2comp, c.m1number});
    if (!q.next())
        return;
    whichunion_ = wage::whichUnion(txt(q.value(0)), c.q1flag75);
    uroundall_ = num(q.value(1));
    uroundbf_ = num(q.value(2));
    zunionb_ = num(q.value(3));
    uunionb_ = num(q.value(4));
    // All US$ now, and not before: the US$ rounding carried joins the rounding carried.
    if (c.p7flag122 == QLatin1String("A") && uroundbf_ != 0) {
        QString previous, lastYear;
        if (c.c2period > 1) {
            // The mode the period before was paid in, as its company totals keep it; a period
            // with none kept counts as paid in the current mode.
            previous = txt(db().scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' "
                                                      "and c7taxyear = ? and c7period = ?"),
                                       {c.c2comp, c.c2taxyear, c.c2period - 1}));
            // With the current mode A put in here, usdRoundingJoins answers false and the rounding
            // stays where it is.
            if (previous.isEmpty())
                previous = c.p7flag122;
        } else {
            // max() returns a row even when the year has no counters, and its value is then null;
            // that null is what tells a missing year from a year with periods.
            const QVariant last = db().scalar(QStringLiteral("select max(c8period) from qvcntr where c8comp = ? and c8taxyear = ?"),
                                              {c.c2comp, c.c2taxyear - 1});
            if (!last.isNull())
                lastYear = txt(db().scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' "
                                                          "and c7taxyear = ? and c7period = ?"),
                                           {c.c2comp, c.c2taxyear - 1, last.toInt()}));
            else
                lastYear = QStringLiteral("A");   // no year before: nothing was carried in another currency
        }
        // A rounding of 0.30 with a US$ rounding of 0.20 becomes 0.50 and 0. Clearing the US$ part
        // keeps it from being counted twice, and roundMoved_ remembers that the stored value has
        // yet to be cleared.
        if (wage::usdRoundingJoins(c.p7flag122, c.c2period, previous, lastYear)) {
            roundbf += uroundbf_;
            uroundbf_ = 0;
            roundMoved_ = true;
        }
    }
}

// Call this inside the save's transaction once the screen's lines are final: the leave run takes
// them from the screen's memory, and what it writes is kept or undone together with the save.
void WageLeave::writeMoney()
{
    const Context& c = ctx();
    // The US$ rounding that joined the rounding carried is carried no more.
    if (roundMoved_)
        db().exec(QStringLiteral("update qvmoney set m2uroundbf = 0 where m2comp = ? and m2number = ?"),
                  {c.c2comp, s_.shownNumber_});
    // The period's leave transactions, from the lines just saved.
    runLeaveDue();
}

// Returns false with both figures untouched unless p7flag81 is Y. Otherwise it refills the shared
// run from the screen, works out the leave earned, then the rate, and shows both.
bool WageLeave::proRata(long double& lveallow, long double& lrate)
{
    Context& c = ctx();
    if (c.p7flag81 != kY)
        return false;
    try {
        clearEmployeeRun();
        s_.basicToContext();
        // Taken from the screen, so normal days typed but not yet saved already count.
        c.m1normaldays = double(s_.emp_normaldays());
        // The leave type is read again only when another type is in the context or its allowance
        // is 0; otherwise the values already there are used.
        if (c.lvetype.trimmed() != QLatin1String("LE") || c.lveallow == 0) {
            c.lvetype = QStringLiteral("LE");
            c.lvemax = 0;
            d15rdlvetype();
        }
        d229defaults();
        wage::ShortTimeInput st;
        st.shorttime = c.m1stime;
        st.stimehd = c.c2stimehd;
        st.timehd = c.c2timehd;
        st.hpday = c.c2hpday;
        // Short time is first turned into normal-time units, because proRataLeave subtracts it
        // from days worked.
        const long double inNormal = wage::shortTimeAmounts(st).innormal;
        // When no result comes back, because the company has no normal time, lveallow keeps the
        // value the caller passed in.
        if (const auto earned = wage::proRataLeave(c.m1days, inNormal, c.lveallow, c.m1normaldays, c.c2normaltime, c.c2leavewa))
            lveallow = *earned;
        // The leave rate of the pay as it now stands.
        d190daysandrate();
        lrate = c.m1lrate;
    } catch (const DbError& err) {
        // A database error does not end the method: the boxes below show whatever the two figures
        // hold by then, and the result is still true.
        dialogs().message(err.message());
    }
    s_.put(s_.e(QStringLiteral("edtlveallow")), formatFloat(lveallow, kQtyMask));
    // Rates above 999,999 use a mask without decimals, which keeps long figures within the box.
    s_.put(s_.e(QStringLiteral("edtlrate")),
           formatFloat(lrate, lrate > 999999 ? QStringLiteral("##,###,###,##0") : QStringLiteral("##,###,###,##0.####")));
    return true;
}

// Prepares the leave rule's input from the screen rather than from the tables. The run is cleared
// before the employee and slots are filled, so that nothing of an earlier calculation mixes with
// the new one.
void WageLeave::linesToRun()
{
    Context& c = ctx();
    clearEmployeeRun();
    s_.basicToContext();
    c.m1lrate = double(s_.emp_lrate());
    c.m1normaldays = double(s_.emp_normaldays());
    PayEmployee& pe = payemp();
    const bool autocill = s_.autocill_;
    // The kind and leave type of each code on the lines, as the leave rule reads them.
    for (int n = 1; n <= s_.linecount_; ++n) {
        const int code = s_.lines_[size_t(n)].code;
        // The code serves as an index into both tables, so 0, negative codes and codes beyond
        // either table's end are passed over.
        if (code <= 0 || code >= int(c.allowtypes.size()) || code >= int(c.allowlvetype.size()))
            continue;
        c.allowtypes[size_t(code)] = s_.allowcodes_.value(code).type;
        const QString lve = txt(db().scalar(QStringLiteral("select a1lvetype from qvallow where a1comp = ? and a1allow = ?"),
                                            {c.c2comp, code}));
        // A code without a leave type counts as LE, the same type runLeaveDue works with.
        c.allowlvetype[size_t(code)] = lve.isEmpty() ? QStringLiteral("LE") : lve;
    }
    // All 20 slots are written, used or not. With 3 lines, slots 4 to 20 are emptied, which
    // removes any line left from an earlier run.
    for (int n = 1; n <= 20; ++n) {
        const WageLine& line = s_.lines_[size_t(n)];
        // Automatic cash in lieu is put in by the leave rule itself.
        const bool skip = n > s_.linecount_ || (autocill && line.code == 8);
        // Slot n always stands for line n: a line left out leaves an empty slot and the later
        // lines do not move up.
        pe.earnslots[size_t(n)] = skip ? PayEmployee::EarnSlot{}
                                       : PayEmployee::EarnSlot{line.code, double(line.amount), double(line.qty), 0, 0, kN};
    }
}

// Runs the leave rule for the current tax year and period on the screen's lines. It writes to the
// database, so the caller's transaction decides whether the result stays: leaveDaysAndValue rolls
// it back, writeMoney leaves it to the save.
void WageLeave::runLeaveDue()
{
    Context& c = ctx();
    PayRun& r = payrun();
    // The year and period being viewed are shared through the context, so they are set aside here
    // and put back after the rule has run on the current period.
    const int keepView = c.viewyear, keepAct = c.actyear, keepWork = c.workyear, keepPeriod = c.viewperiod;
    linesToRun();
    c.viewyear = c.actyear = c.workyear = c.c2taxyear;
    c.viewperiod = c.c2period;
    // The leave type and a maximum of 0 are set before the type is read, so values left by another
    // type do not carry over into this run.
    c.lvetype = QStringLiteral("LE");
    c.lvemax = 0;
    d15rdlvetype();
    b117setupcill();
    r.lvemode = QStringLiteral("M");
    r.lveinclude = kN;
    r.lveyearmode = kY;
    r.lveaddallow = kY;
    b100lvedue();
    r.slotsactive = kN;
    c.viewyear = keepView;
    c.actyear = keepAct;
    c.workyear = keepWork;
    c.viewperiod = keepPeriod;
}

// cashlieu is always worked out from the lines. lvedue changes only when the trial run succeeds;
// inside another transaction it keeps its value, and its boxes are not refreshed.
void WageLeave::leaveDaysAndValue(long double& cashlieu, long double& lvedue, long double lveallow, long double lrate)
{
    // The cash-in-lieu days: the quantities of the leave lines among the first ten.
    long double days = 0;
    for (int n = 1; n <= std::min(10, s_.linecount_); ++n) {
        const WageLine& line = s_.lines_[size_t(n)];
        const QString type = s_.allowcodes_.value(line.code).type;
        if (line.code != 0 && (type == QLatin1String("I") || type == QLatin1String("C") || type == QLatin1String("L")))
            days += line.qty;
    }
    cashlieu = days;
    // Inside another run (a save, a pay run) nothing is worked out here: undoing this would undo it.
    if (RunTransaction::active())
        return;
    try {
        // Worked as the save will write it, then undone: nothing is kept before the save.
        RunTransaction run;
        // The leave earned as the screen holds it, as the save will have written it.
        const Context& c = ctx();
        // The typed allowance goes to the table only while c2f6 is N and c3finalfds is blank or N;
        // in other states the trial run works from the stored one. The update comes before the run
        // so that the rule can read it.
        if (c.c2f6.trimmed() == kN && (c.c3finalfds.trimmed().isEmpty() || c.c3finalfds.trimmed() == kN))
            db().exec(QStringLiteral("update qvmoney set m2lveallow = ? where m2comp = ? and m2number = ?"),
                      {double(lveallow), c.c2comp, s_.shownNumber_});
        runLeaveDue();
        // Copied from the run's memory; the rollback that follows undoes database writes only.
        lvedue = payrun().lvedue;
        run.rollback();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    s_.locateCurrent();
    s_.put(s_.e(QStringLiteral("edtlvedue")), formatFloat(lvedue, kQtyMask));
    // Leave due of 5 at a rate of 12.50 is worth 62.50. Above 9,999,999 the box drops the
    // decimals.
    const long double worth = b10cents(lvedue * lrate);
    s_.put(s_.e(QStringLiteral("edtlvevalue")),
           formatFloat(worth, worth > 9999999 ? QStringLiteral("##,##0") : QStringLiteral("##,##0.00")));
}

QString WageLeave::leaveSignature(long double lveallow) const
{
    QString sig = QString::number(double(lveallow), 'g', 12) + QLatin1Char('|');
    for (int n = 1; n <= std::min(10, s_.linecount_); ++n) {
        const WageLine& line = s_.lines_[size_t(n)];
        const QString type = s_.allowcodes_.value(line.code).type;
        // The same lines as in leaveDaysAndValue must be chosen here; a type added to one and not
        // the other would leave the leave due stale or recalculate it for nothing.
        if (line.code != 0 && (type == QLatin1String("I") || type == QLatin1String("C") || type == QLatin1String("L")))
            sig += QStringLiteral("%1:%2:%3;").arg(n).arg(line.code).arg(double(line.qty), 0, 'g', 12);
    }
    return sig;
}

void WageLeave::leaveLines(long double& cashlieu, long double& lvedue, long double lveallow, long double lrate)
{
    const QString sig = leaveSignature(lveallow);
    // The lines are noted without a run, so merely opening an employee does not replace the stored
    // leave due.
    if (s_.loading_) {
        leaveSignature_ = sig;
        return;
    }
    if (sig == leaveSignature_)
        return;
    // Noted before the run, so if the run ends in an error message, the same lines do not start it
    // and bring the message again.
    leaveSignature_ = sig;
    leaveDaysAndValue(cashlieu, lvedue, lveallow, lrate);
}

// Runs the loan calculation for the employee on screen and takes its totals. Within another
// transaction it returns at once and all four figures stand, because its commit or rollback
// belongs to that outer work.
void WageLeave::refreshLoans(long double& loanamt, long double& loanbal)
{
    Context& c = ctx();
    if (RunTransaction::active())
        return;
    // Zeroed before the calculation, so after an error the US$ figures are 0, while the two the
    // caller passed in keep their values if the error came before they were set.
    usdloanamt_ = usdloanbal_ = 0;
    try {
        RunTransaction run;
        clearEmployeeRun();
        s_.basicToContext();
        b215calculateinterest();
        const PayEmployee& pe = payemp();
        loanamt = pe.loanrepaytotal;
        loanbal = pe.loanbaltotal;
        usdloanamt_ = pe.usdloanrepaytotal;
        usdloanbal_ = pe.usdloanbaltotal;
        // An operator who may only look changes nothing.
        if (c.accesslevel == QLatin1String("E"))
            run.rollback();
        else
            run.commit();
    } catch (const DbError& err) {
        dialogs().message(err.message());
    }
    s_.locateCurrent();
}

// Reads the shared employee run, so it has to follow the rule that fills the dues and come before
// the run is used for something else. The copies kept here let leaveBox and showBoxes show the
// dues later.
void WageLeave::takeUnionDues()
{
    const PayEmployee& pe = payemp();
    zunionb_ = pe.m2zunionb;
    uunionb_ = pe.m2uunionb;
    s_.showAmount(s_.e(QStringLiteral("edtzwlunionb")), zunionb_);
    s_.showAmount(s_.e(QStringLiteral("edtusdunionb")), uunionb_);
}

void WageLeave::showBoxes(long double roundall, long double roundbf, long double negbf, bool secondPension)
{
    Context& c = ctx();
    const QString emp_unionfl = s_.emp_unionfl();
    // Union: the first or the second, with its US$ box where the dues are paid in US$.
    const QString unionName = c.p7unionname.simplified().remove(QLatin1Char(' '));
    // Spaces are taken out altogether, so "First  Union" is shown as "FirstUnion"; an empty name
    // gives the plain word.
    s_.l(QStringLiteral("lblunion"))->setText(unionName.isEmpty() ? QStringLiteral("Union") : unionName);
    {
        QLineEdit* old = s_.e(QStringLiteral("edtoldnumber"));
        QPalette p = old->palette();
        p.setColor(QPalette::Base, QColor(Qt::cyan));   // aqua
        old->setPalette(p);
    }
    // All four boxes are hidden first, so the branch below only has to show what applies and
    // nothing stays open from the employee before.
    for (const char* n : {"edtunion", "edtusdunion", "edtzwlunionb", "edtusdunionb"})
        s_.e(QString::fromLatin1(n))->hide();
    s_.l(QStringLiteral("lblunion"))->hide();
    s_.l(QStringLiteral("lblsecondunion"))->hide();
    if (emp_unionfl == kY && c.c2f7 != QLatin1String("Z")) {
        const bool first = whichunion_ == QLatin1String("A");
        s_.l(QStringLiteral("lblunion"))->setVisible(first);
        s_.e(QStringLiteral("edtunion"))->setVisible(first);
        s_.l(QStringLiteral("lblsecondunion"))->setVisible(!first);
        s_.e(QStringLiteral("edtzwlunionb"))->setVisible(!first);
        // usdSalaryForUnion reads the employee from the context, so the screen's current values
        // must be there first.
        s_.basicToContext();
        if (usdSalaryForUnion(c)) {
            // Deduction 94 carries the currency of the first union and 125 that of the second; a
            // blank or N keeps the US$ box hidden.
            const QString flag94 = s_.dedncodes_.value(94).currency, flag125 = s_.dedncodes_.value(125).currency;
            s_.e(QStringLiteral("edtusdunion"))->setVisible(first && flag94 != kN && !flag94.isEmpty());
            s_.e(QStringLiteral("edtusdunionb"))->setVisible(!first && c.q1flag75 == kY && flag125 != kN && !flag125.isEmpty());
        }
    }
    for (const char* n : {"edtzwlunionb", "edtusdunionb"})
        s_.e(QString::fromLatin1(n))->setReadOnly(c.c2f7 == kY);
    s_.showAmount(s_.e(QStringLiteral("edtzwlunionb")), zunionb_);
    s_.showAmount(s_.e(QStringLiteral("edtusdunionb")), uunionb_);

    // NEC: the caption and the boxes by the council's currency.
    const QString council = c.m1nec.trimmed().isEmpty() ? c.c2nec.trimmed() : c.m1nec.trimmed();
    // N stands in US$-only and local-only companies, where no council currency is looked up, and
    // also when the lookup fails.
    QString flag = kN;
    if (!c.usdmode && !c.zwgonly) {
        try {
            b91numnec();
            // With one council at most, deduction 92 holds the currency; with several, it depends
            // on the council, which b91whichnec finds.
            if (c.necinuse <= 1) {
                flag = s_.dedncodes_.value(92).currency;
            } else {
                // The company's council stands in for a missing one during the lookup only; the
                // employee's own value is put back so that the substitute is not taken for theirs.
                const QString keep = c.m1nec;
                c.m1nec = c.m1nec.trimmed().isEmpty() ? c.c2nec : c.m1nec;
                b91whichnec();
                c.m1nec = keep;
                flag = c.empnecnst;
            }
        } catch (const DbError& err) {
            dialogs().message(err.message());
        }
        flag = flag.trimmed().isEmpty() ? kN : flag.trimmed();
    }
    const bool pays = s_.emp_paynec() == kY && c.c2autonec != QLatin1String("Z");
    // Both-currency mode counts only together with q1flag25 Y, while percentage mode counts by
    // itself.
    const wage::NecLayout nec = wage::necLayout(council, flag, pays, c.pcentmode || (c.bothmode && c.q1flag25 == kY));
    s_.l(QStringLiteral("lblnec"))->setText(nec.caption);
    s_.l(QStringLiteral("lblnec"))->setVisible(!nec.caption.isEmpty());
    s_.l(QStringLiteral("lblusdnec"))->setText(nec.usdCaption.isEmpty() ? QStringLiteral("US$ NEC") : nec.usdCaption);
    s_.l(QStringLiteral("lblusdnec"))->setVisible(nec.usdLabel);
    for (const char* n : {"Edtnece", "Edtnecc"})
        s_.e(QString::fromLatin1(n))->setVisible(nec.zwgBoxes);
    for (const char* n : {"edtusdnece", "edtusdnecc"})
        s_.e(QString::fromLatin1(n))->setVisible(nec.usdBoxes);

    // The second-pension row shows the US$ loan when there is no second pension.
    QLabel* pen2 = s_.l(QStringLiteral("lblpen2e"));
    // Set back on each showing, since the row may still carry the loan caption of the employee
    // before.
    pen2->setText(QStringLiteral("2nd Pension"));
    // A second pension takes precedence, and the loan then goes unshown here. With neither, this
    // part leaves the row's visibility as the screen set it.
    if (!secondPension && (usdloanamt_ != 0 || usdloanbal_ != 0)) {
        pen2->setText(QStringLiteral("US$ Loan Bal/Ded"));
        pen2->show();
        QLineEdit* bal = s_.e(QStringLiteral("edtpen2e"));
        QLineEdit* ded = s_.e(QStringLiteral("edtpen2c"));
        s_.put(bal, wage::loanText(usdloanbal_));
        s_.put(ded, wage::loanText(usdloanamt_));
        for (QLineEdit* x : {bal, ded}) {
            x->show();
            x->setReadOnly(true);   // loan figures, never the second pension's
        }
    } else if (secondPension) {
        // Also lifts the read-only state that the loan figures may have left on these boxes, when
        // c2autopension is N.
        for (const char* n : {"edtpen2e", "edtpen2c"})
            s_.e(QString::fromLatin1(n))->setReadOnly(c.c2autopension != kN);
    }

    // Rounding and negative pay: shown only when there is some.
    s_.e(QStringLiteral("edtroundall"))->setVisible(roundall != 0);
    s_.l(QStringLiteral("lblroundall"))->setVisible(roundall != 0);
    s_.e(QStringLiteral("edtroundbf"))->setVisible(roundbf != 0);
    s_.l(QStringLiteral("lblroundbf"))->setVisible(roundbf != 0);
    // The US$ rounding boxes need mode E as well as an amount; in mode A, for example, they stay
    // hidden even if an amount is held.
    const bool modeE = c.p7flag122 == QLatin1String("E");
    for (const char* n : {"edtusdunionb", "edturoundall", "edturoundbf"})
        paintUsd(s_.e(QString::fromLatin1(n)));
    s_.showAmount(s_.e(QStringLiteral("edturoundall")), uroundall_);
    s_.showAmount(s_.e(QStringLiteral("edturoundbf")), uroundbf_);
    s_.e(QStringLiteral("edturoundall"))->setVisible(modeE && uroundall_ != 0);
    s_.l(QStringLiteral("lbluroundall"))->setVisible(modeE && uroundall_ != 0);
    s_.e(QStringLiteral("edturoundbf"))->setVisible(modeE && uroundbf_ != 0);
    s_.l(QStringLiteral("lbluroundbf"))->setVisible(modeE && uroundbf_ != 0);
    QLineEdit* neg = s_.e(QStringLiteral("edtnegbf"));
    neg->setVisible(negbf != 0);
    s_.l(QStringLiteral("lblnegbfa"))->setVisible(negbf != 0);
    // The hidden box is emptied too, so no old amount is left in it.
    if (negbf == 0)
        s_.put(neg, QString());
}

bool WageLeave::leaveBox(QLineEdit* box)
{
    const QString name = box->objectName();
    // Any other box is refused with false, which leaves its handling to the caller.
    if (name != QLatin1String("edtzwlunionb") && name != QLatin1String("edtusdunionb"))
        return false;
    // The union boxes share the local union box's exit: the second union's dues are worked out
    // only, the box shows them again.
    s_.showAmount(box, name == QLatin1String("edtzwlunionb") ? zunionb_ : uunionb_);
    // Painted again after the text is put back, so the box keeps its US$ colour.
    if (name == QLatin1String("edtusdunionb"))
        paintUsd(box);
    QLineEdit* local = s_.e(QStringLiteral("edtunion"));
    // The local box's exit work runs only if its text has changed since it was entered, so passing
    // through the second union's boxes does not trigger it.
    if (differsFromEntry(local))
        s_.leaveBox(local);
    return true;
}

} // namespace qv
