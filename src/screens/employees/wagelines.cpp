// The line side of the monetary details screen, apart from its widgets.
#include "screens/employees/wagelines.h"

#include "codes/councils.h"
#include "codes/dedncodes.h"
#include "codes/paypoints.h"
#include "common/currency.h"
#include "payroll/calc/nssa.h"
#include "codes/grades.h"
#include "codes/stores.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/contextservices.h"
#include "common/release.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "employees/employeedates.h"
#include "payroll/calc/costsplit.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/serviceallowances.h"
#include "payroll/calc/slots.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"

namespace qv::wagelines {

namespace {

bool lineIs(const QString& value, const char* letter) { return value.trimmed() == QLatin1String(letter); }

QString typeOf(int code)
{
    const Context& c = ctx();
    return code >= 0 && code < int(c.allowtypes.size()) ? c.allowtypes[size_t(code)].trimmed() : QString();
}

bool freeLine(const WageLine& l) { return l.code == 0 && l.amount == 0 && l.usdamount == 0 && l.qty == 0; }

// The slot of `code` among the earnings slots, 0 when none holds it.
int slotOf(int code)
{
    const PayEmployee& e = payemp();
    for (int i = 1; i <= 20; ++i)
        if (e.earnslots[size_t(i)].code == code)
            return i;
    return 0;
}

} // namespace

void toRules(const EmployeeState& st, const Lines& lines, int count)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.m1inhouse = st.inhouse;
    c.m1stamt = double(st.stamt);
    c.netsal = double(st.netsal);
    c.m1nettime = double(st.nettime);
    c.m1normaldays = double(st.normaldays);
    c.m1lrate = double(st.lrate);
    c.empservice = 0;
    if (!st.start.trimmed().isEmpty()) {
        try {
            d20age(st.start, c.empservice);
        } catch (const std::exception&) {
            c.empservice = 0;   // a start date that is not a date gives no service
        }
    }
    e.earnslots = {};
    e.earnslotcount = 0;
    for (int n = 1; n <= 20 && n <= count; ++n) {
        const WageLine& l = lines[size_t(n)];
        e.earnslots[size_t(n)] = PayEmployee::EarnSlot{l.code, double(l.amount), double(l.qty), 0, 0, QStringLiteral("N")};
        if (l.code != 0)
            e.earnslotcount = n;
    }
}

void openingTables()
{
    Context& c = ctx();
    c.viewyear = c.c2taxyear;
    e72maxallow();
    if (c.c2taxyear == 2024) {
        // The periods of 2024 still paid in ZWL; the routine moves the pay point and the viewed
        // period while it reads, the screen keeps its own.
        const QString ppt = c.m1ppt;
        const int period = c.viewperiod;
        z70version();
        c.m1ppt = ppt;
        c.viewperiod = period;
    }
    if (!lineIs(c.p7flag43, "N") && !c.p7flag43.trimmed().isEmpty())
        f208mcostrates();
    if (lineIs(c.p7flag102, "Y")) {
        c.storesallmode = QStringLiteral("N");
        f152read50items();
    }
    // The company's defaults for leave days, hours a day and normal time, as the pay run takes them.
    d229defaults();
    d65whichnec();
    c.lvetype = QStringLiteral("LE");
    d15rdlvetype();
    // The pay points (with their cash-in-lieu switches), the currency used period by period, the
    // councils of the employees, the weeks of the month of a weekly or fortnightly payroll and the
    // loan types. (The grade list is not loaded here: its loader rewrites grade codes, which is
    // the grade maintenance's business, not a screen's opening.)
    e09startppt();
    a312storenstusage();
    c.callmode = QStringLiteral("P");
    b91numnec();
    if (!lineIs(c.c2paid, "M"))
        d343currentweeks();
    f58storeloantype();
}

bool automaticCashInLieu(const QString& ppt)
{
    Context& c = ctx();
    const QString keep = c.m1ppt;
    c.m1ppt = ppt;
    b117setupcill();
    c.m1ppt = keep;
    return lineIs(payrun().autocill, "Y");
}

void readGrade()
{
    Context& c = ctx();
    if (c.m1grade.trimmed().isEmpty())
        return;   // a grade is given by the masterfile, not by this screen
    f129locategrade();
}

LineRates lineRates(int code)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    LineRates r;
    d193performqamt();
    d195performrate();
    c.allowcode = code;
    d194overtimerates();
    r.inhouse = c.hperate;
    r.usdot = e.usdotrate;
    r.zwgot = e.zwgotrate;
    r.gradebonus = c.g1bonusrate;
    // The US$ leave rate from the leave rule, on the rates just worked out.
    const double lrate = c.m1lrate, nstsal = c.m1nstsal;
    d220lrate();
    r.usdlrate = e.usdleaverate;
    c.m1lrate = lrate;
    c.m1nstsal = nstsal;
    c.allowcode = code;
    return r;
}

int placeLine(Lines& lines, int count, const WageLine& line, int avoid)
{
    int at = 0;
    for (int n = 1; n <= count && n <= 20; ++n)
        if (lines[size_t(n)].code == line.code && n != avoid)
            at = n;
    for (int n = 1; at == 0 && n <= count && n <= 20; ++n)
        if (freeLine(lines[size_t(n)]) && n != avoid)
            at = n;
    if (at > 0)
        lines[size_t(at)] = line;
    return at;
}

DaysAndRates daysAndRates(Lines& lines, int count, int avoid)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    DaysAndRates out;
    const int code = c.allowcode;
    const bool finalfds = !c.c3finalfds.trimmed().isEmpty() && !lineIs(c.c3finalfds, "N");   // empty reads as "N"
    if (lineIs(c.p7flag12, "Y") && c.empservice >= 1 && !finalfds) {
        if (lineIs(c.p7flag85, "Y"))
            d176farmservice();
        else
            d173service();
        const int servcode = c.q1servallowcode;
        const int slot = servcode > 0 ? slotOf(servcode) : 0;
        if (slot > 0) {
            const PayEmployee::EarnSlot& s = e.earnslots[size_t(slot)];
            out.serviceLine = placeLine(lines, count, WageLine{servcode, s.quantity, s.amount, 0}, avoid);
            if (out.serviceLine == 0)
                dialogs().message(slotFullText(true, servcode, s.amount, c.m1number));
        }
    }
    const double nstsal = c.m1nstsal;
    d190daysandrate();
    c.m1nstsal = nstsal;   // the screen keeps its own US$ salary
    out.lrate = c.m1lrate;
    out.nettime = c.m1nettime;
    c.allowcode = code;
    return out;
}

bool isColaCode(int code)
{
    const Context& c = ctx();
    return code > 0 && lineIs(c.q1flag26, "Y") && code == c.q1gcola;
}

int rebuildColaLine(Lines& lines, int count)
{
    Context& c = ctx();
    if (!lineIs(c.q1flag26, "Y") || c.q1gcola <= 0 || !lineIs(c.q1flag29, "Y"))
        return -1;
    d211daysworked();
    // Days worked: the net days and the overtime quantities of the lines.
    long double days = c.m1nettime;
    for (int n = 1; n <= count && n <= 20; ++n) {
        const WageLine& l = lines[size_t(n)];
        if (l.code == c.q1gcola)
            lines[size_t(n)] = WageLine{};
        else if (l.code != 0 && lineIs(typeOf(l.code), "O"))
            days += l.qty;
    }
    PayEmployee& e = payemp();
    e.daysworked = double(days);
    e.colaamount = double(b10cents((long double)c.g1gcolaamt * days));
    if (e.colaamount <= 0)
        return 0;
    const int at = placeLine(lines, count, WageLine{c.q1gcola, 0, e.colaamount, 0});
    if (at == 0)
        dialogs().message(slotFullText(true, c.q1gcola, e.colaamount, c.m1number));
    return at;
}

bool isStoresLine(int code) { return code == kStoresDeduction && lineIs(ctx().p7flag102, "Y"); }

int placeStores(Deductions& dedns, const QString& number)
{
    Context& c = ctx();
    if (!lineIs(c.p7flag102, "Y"))
        return 0;
    c.storesallmode = QStringLiteral("N");
    if (!standOnCurrentEmployee())
        return 0;
    f157valuestores();
    const long double value = b10cents(c.storesvalue);
    // A stores line kept from before gives way to the value of the stores now.
    for (int n = 1; n <= 10; ++n)
        if (dedns[size_t(n)].code == kStoresDeduction)
            dedns[size_t(n)] = WageDeduction{};
    if (value == 0)
        return 0;
    for (int n = 1; n <= 10; ++n)
        if (dedns[size_t(n)].code == 0 && dedns[size_t(n)].amount == 0) {
            dedns[size_t(n)] = WageDeduction{kStoresDeduction, value};
            return n;
        }
    dialogs().message(kTooManyDeductions + number);
    return -1;
}

SplitCosts splitCosts(Lines& lines, int count)
{
    Context& c = ctx();
    SplitCosts out;
    if (!lineIs(c.p7flag43, "Y"))
        return out;
    PayEmployee& e = payemp();
    const double days = c.m1days;
    try {
        RunTransaction run;
        d193performqamt();
        d195performrate();
        f207addmcost();
        // An operator who may only enquire sees the rows valued; they are stored for the others.
        if (!lineIs(c.accesslevel, "E"))
            run.commit();
    } catch (const DbError& err) {
        c.m1days = days;
        dialogs().message(err.message());
        return out;
    }
    out.done = true;
    out.days = c.m1days;
    // The cost lines are made again from the rows: the lines of the cost codes go, then the
    // overtime columns come in as allowance lines (the slots take them, the screen's lines follow).
    static const int kCostCodes[] = {1, 2, 61, 62, 63, 64, 65, 66, 67};
    for (int code : kCostCodes) {
        c.allowcode = code;
        f246zeroiseallow();
        for (int n = 1; n <= count && n <= 20; ++n)
            if (lines[size_t(n)].code == code)
                lines[size_t(n)] = WageLine{};
    }
    f212mcostotime();
    for (int code : kCostCodes) {
        const int slot = slotOf(code);
        if (slot == 0)
            continue;
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(slot)];
        if (placeLine(lines, count, WageLine{code, s.quantity, s.amount, 0}) == 0)
            dialogs().message(slotFullText(true, code, s.amount, c.m1number));
    }
    return out;
}

std::optional<Carried> carriedInZig(const Carried& stored)
{
    const Context& c = ctx();
    if (c.c2taxyear != 2024 || c.c2period <= 1 || c.c3zigrate <= 0)
        return std::nullopt;
    const int prev = c.c2period - 1;
    const QString prevMode = prev < int(c.periodcurrency.size()) ? c.periodcurrency[size_t(prev)].trimmed() : QString();
    if (prevMode == QLatin1String("A") || prev >= int(c.periodprezig.size())
        || c.periodprezig[size_t(prev)].trimmed() != QLatin1String("Y"))
        return std::nullopt;
    if (c.periodprezig[size_t(c.c2period)].trimmed() == QLatin1String("Y"))
        return std::nullopt;   // still in ZWL now: nothing changes currency
    const long double rate = c.c3zigrate;
    return Carried{b10cents(stored.roundbf / rate), b10cents(stored.negbf / rate)};
}

} // namespace qv::wagelines
