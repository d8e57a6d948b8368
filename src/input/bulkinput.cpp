// Bulk input: the amount of an entry and its save.
#include "input/bulkinput.h"

#include "codes/allowcodes.h"
#include "codes/dedncodes.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/sectorminimums.h"
#include "input/adgen.h"
#include "input/inputhelpers.h"
#include "payroll/calc/leavedue.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/overtime.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"

#include <QSqlQuery>
#include <QVariant>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::is;

bool hours(const QString& unit) { return is(unit, "H"); }

// Makes the employee the context's current one (his master row loaded, the line stamp of his
// status); false when he has no master row.
bool loadEmployee(const QString& number)
{
    Context& c = ctx();
    c.m1number = number;
    e51locatemaster();
    if (!is(c.foundflag, "Y")) return false;
    payrun().empstatus = is(c.m1absent, "Y") ? QStringLiteral("A") : (is(c.m1current, "Y") ? QStringLiteral("Y") : QStringLiteral("N"));
    return true;
}

// The slots carry no currency split of their lines (the pay run works it out again); the lines not
// changed here keep the split stored with them when the slots are written back.
void keepCurrencySplit(const QString& comp, const QString& number, int changedSlot)
{
    struct Row {
        int code;
        double usd, zwg;
        bool taken;
    };
    QList<Row> rows;
    QSqlQuery q = db().exec(QStringLiteral("select E2ALLOW, E2NTSAMT, E2RTGSAMT from QVEARN where E2COMP = ? and E2NUMBER = ? "
                                           "order by E2SEQ"),
                            {comp, number});
    while (q.next()) rows << Row{q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), false};
    auto& held = payemp().earnslots;
    for (int i = 1; i <= 20; ++i) {
        PayEmployee::EarnSlot& s = held[size_t(i)];
        if (s.code == 0 || i == changedSlot) continue;
        for (Row& r : rows)
            if (!r.taken && r.code == s.code) {
                r.taken = true;
                s.usdtwin = r.usd;
                s.zwgtwin = r.zwg;
                break;
            }
    }
}

// The deduction lines are written back whole from the slots, which hold code and amount only: the
// other columns of the lines not changed here (currency split, moved mark, end year) are read
// before and set again after.
struct DednExtras {
    int code;
    QVariant rtgs, nts, moved, endyr;
    bool taken;
};

QList<DednExtras> readDednExtras(const QString& comp, const QString& number)
{
    QList<DednExtras> out;
    QSqlQuery q = db().exec(QStringLiteral("select L1DEDN, L1RTGSAMT, L1NTSAMT, L1MOVED, L1ENDYR from QVLESS where L1COMP = ? and "
                                           "L1NUMBER = ? order by L1SEQ"),
                            {comp, number});
    while (q.next()) out << DednExtras{q.value(0).toInt(), q.value(1), q.value(2), q.value(3), q.value(4), false};
    return out;
}

void restoreDednExtras(QList<DednExtras> extras, const QString& comp, const QString& number, int changedCode)
{
    QSqlQuery q = db().exec(QStringLiteral("select L1SEQ, L1DEDN from QVLESS where L1COMP = ? and L1NUMBER = ? order by L1SEQ"),
                            {comp, number});
    QList<std::pair<int, int>> lines;
    while (q.next()) lines << std::pair{q.value(0).toInt(), q.value(1).toInt()};
    for (const auto& [seq, code] : lines) {
        if (code == changedCode) continue;
        for (DednExtras& x : extras)
            if (!x.taken && x.code == code) {
                x.taken = true;
                db().exec(QStringLiteral("update QVLESS set L1RTGSAMT = ?, L1NTSAMT = ?, L1MOVED = ?, L1ENDYR = ? where L1COMP = ? "
                                         "and L1NUMBER = ? and L1SEQ = ?"),
                          {x.rtgs, x.nts, x.moved, x.endyr, comp, number, seq});
                break;
            }
    }
}

} // namespace

BulkAmount bulkAmount(const BulkAmountInput& in)
{
    BulkAmount out;
    auto convert = [&out, &in](double v, bool fromHours) {
        // v is in the entry's unit; the rate is per unit of normal time
        if (hours(in.timeUnit) == fromHours) return v;
        if (!(in.hoursPerDay > 0)) {
            out.needsHoursPerDay = true;
            return v;
        }
        return fromHours ? v / in.hoursPerDay : v * in.hoursPerDay;
    };
    switch (in.type) {
    case BulkType::ShortTime: out.amount = convert(in.rate * in.qty, hours(in.shortTimeUnit)); break;
    case BulkType::DaysWorked: out.amount = double(b10cents(in.rate * in.qty)); break;
    case BulkType::LeaveJournal: out.amount = 0; break;
    case BulkType::Deduction: out.amount = in.typedAmount; break;
    case BulkType::Allowance:
        if (is(in.allowType, "C") || is(in.allowType, "L"))
            out.amount = in.leaveRate * in.qty;
        else if (is(in.allowType, "O")) {
            bool unconverted = false;
            if (in.gradeBase) {
                out.amount = overtimeValue(in.qty, in.gradeMinRate, in.allowRate, in.timeUnit, in.overtimeUnit, in.hoursPerDay,
                                           &unconverted);
            } else {
                // the rate routines have already brought the rate to the unit of overtime
                out.amount = in.qty * in.overtimeBase * in.allowRate;
                unconverted = hours(in.timeUnit) != hours(in.overtimeUnit) && !(in.hoursPerDay > 0);
            }
            out.needsHoursPerDay = unconverted;
        } else if (in.allowRate != 0)
            out.amount = in.allowRate * in.qty;
        else
            out.amount = in.typedAmount;
        break;
    }
    return out;
}

void bulkPrepare()
{
    // The loads also bring stored code rows into line (missing built-in codes, currency and
    // regular switches). Inside a run, a save's or the allowance generation's, that is kept with
    // the run; the screen loading its lists only reads, so what the loads wrote is undone.
    if (RunTransaction::active()) {
        f48storeallows();
        f61storededn();
        return;
    }
    RunTransaction look;
    f48storeallows();
    f61storededn();
    look.rollback();
}

BulkEmployee bulkEmployeeInRun(const QString& number)
{
    Context& c = ctx();
    BulkEmployee out;
    if (!loadEmployee(number)) return out;
    out.found = true;
    out.name = c.m1name.trimmed();
    out.first = c.m1first.trimmed();
    out.grade = c.m1grade.trimmed();
    out.stime = c.m1stime;
    out.stamt = c.m1stamt;
    out.days = c.m1days;
    b117setupcill();
    f237storeallow();
    d80minwage();
    out.gradeMinRate = c.grademinrate;
    d190daysandrate();
    d193performqamt();
    d195performrate();
    out.overtimeBase = c.hperate;
    out.salary = c.m1salary;
    out.rate = c.m1rate;
    out.leaveRate = c.m1lrate;
    return out;
}

BulkEmployee bulkEmployee(const QString& number)
{
    BulkEmployee out;
    // Inside a run the caller's transaction holds what the routines stamp; it is not undone here.
    if (RunTransaction::active()) return bulkEmployeeInRun(number);
    try {
        // The routines stamp the rows they read; showing an employee keeps none of it.
        RunTransaction look;
        out = bulkEmployeeInRun(number);
        look.rollback();
    } catch (const DbError& err) {
        dialogs().message(err.message());
        out = BulkEmployee{};
    }
    return out;
}

double bulkLeaveDays(const QString& number)
{
    Context& c = ctx();
    PayRun& r = payrun();
    c.m1number = number;
    c.rowperiod = c.viewperiod;
    c.lvetype = QStringLiteral("LE");
    r.lvettype = QStringLiteral("B");
    r.lvefrom = leaveKeyDate(c.c2paydate);
    b96readltran();
    return is(c.foundflag, "Y") ? r.lveqty : 0.0;
}

bool bulkQuantityRefused(BulkType type, double qty)
{
    return (type == BulkType::ShortTime || type == BulkType::LeaveJournal || type == BulkType::DaysWorked) && qty > kBulkMaxDays;
}

bool bulkSave(const BulkEntry& e)
{
    Context& c = ctx();
    if (e.needsHoursPerDay) {
        dialogs().message(kBulkHoursPerDayText);
        return false;
    }
    if (bulkQuantityRefused(e.type, e.qty)) {
        dialogs().message(kBulkMaxDaysText);
        return false;
    }
    if (!is(c.p7flag89, "N") && majorRunLocked()) return false;
    const QString comp = c.c2comp;
    try {
        RunTransaction run;
        // The code tables as the save uses them, their rows brought into line as the loads do.
        bulkPrepare();
        switch (e.type) {
        case BulkType::Allowance: {
            if (!loadEmployee(e.number)) {
                dialogs().message(kInvalidEmployeeNumber);
                return false;
            }
            PayEmployee& pe = payemp();
            b117setupcill();
            f237storeallow();
            c.allowcode = e.code;
            f239findallow();
            const double qty = e.usesQuantity ? double(b10cents(e.qty)) : 0.0;
            const double amount = double(b10cents(e.amount));
            const int slot = pe.foundslot ? pe.foundslot : pe.freeslot;
            if (pe.foundslot == 0 && qty == 0 && amount == 0) break;   // nothing held, nothing to hold
            if (slot == 0 || slot > 10) {
                dialogs().message(QStringLiteral("This Update cannot be done as the Employee already has 10 Allowances"));
                return false;
            }
            keepCurrencySplit(comp, e.number, slot);
            PayEmployee::EarnSlot& s = pe.earnslots[size_t(slot)];
            s.code = e.code;
            s.quantity = qty;
            s.amount = amount;
            s.usdtwin = s.zwgtwin = 0;   // worked out again by the pay run
            f261postearnings();
            break;
        }
        case BulkType::Deduction: {
            if (e.code == 20 && is(c.p7flag102, "Y")) {
                dialogs().message(kBulkStoresCodeText);
                return false;
            }
            if (!loadEmployee(e.number)) {
                dialogs().message(kInvalidEmployeeNumber);
                return false;
            }
            PayEmployee& pe = payemp();
            const QList<DednExtras> extras = readDednExtras(comp, e.number);
            f350storeless();
            c.dedncode = e.code;
            f353finddedn();
            const double amount = double(b10cents(e.amount));
            const int slot = pe.foundslot ? pe.foundslot : pe.freeslot;
            if (pe.foundslot == 0 && amount == 0) break;
            if (slot == 0 || slot > 10) {
                dialogs().message(QStringLiteral("This Update cannot be done at the Employee already has 10 Deductions"));
                return false;
            }
            PayEmployee::DednSlot& s = pe.dednslots[size_t(slot)];
            s.code = e.code;
            s.amount = amount;
            if (!f357postless()) return false;
            restoreDednExtras(extras, comp, e.number, e.code);
            break;
        }
        case BulkType::ShortTime:
            db().exec(QStringLiteral("update QVMASTER set M1STIME = ?, M1STAMT = ? where M1COMP = ? and M1NUMBER = ?"),
                      {e.qty, e.amount, comp, e.number});
            break;
        case BulkType::DaysWorked:
            db().exec(QStringLiteral("update QVMASTER set M1DAYS = ? where M1COMP = ? and M1NUMBER = ?"), {e.qty, comp, e.number});
            break;
        case BulkType::LeaveJournal: {
            PayRun& r = payrun();
            // the journal is valued at the leave rate the rate routines work out
            if (!bulkEmployeeInRun(e.number).found) {
                dialogs().message(kInvalidEmployeeNumber);
                return false;
            }
            r.rowlvetype = QStringLiteral("LE");
            r.lvettype = QStringLiteral("B");
            r.lvetaxyear = c.viewyear;
            r.lveqty = e.qty;
            r.lvetdesc = QStringLiteral("Journal");
            r.lvecomment = QStringLiteral("Leave Bfwd");
            r.lverefer = QStringLiteral("Bfwd");
            b112writeltran();
            break;
        }
        }
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = ? where P7COMP = ?"), {QStringLiteral("N"), comp});
        run.commit();
        c.p7flag87 = QStringLiteral("N");
        return true;
    } catch (const DbError& err) {
        dialogs().message(err.message());
        return false;
    }
}

} // namespace qv
