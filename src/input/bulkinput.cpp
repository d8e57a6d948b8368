// Bulk input: the amount of an entry and its save.
#include "input/bulkinput.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "input/adgen.h"
#include "payroll/leavedue.h"
#include "payroll/payrun.h"
#include "platform/dialogs.h"

#include <QSqlQuery>

namespace qv {

namespace {

Database& db() { return dm().ibquorin; }
bool is(const QString& s, const char* v) { return s == QLatin1String(v); }

bool hours(const QString& unit) { return is(unit, "H"); }

// The free line of the code: its own line when it has one, else the lowest free line 1..10 (0: none).
int lineFor(const char* table, const char* p, const QString& comp, const QString& number, int code, int* own)
{
    const QString seqCol = QString::fromLatin1(p) + QStringLiteral("SEQ");
    const QString codeCol = QString::fromLatin1(p) + (QLatin1String(p) == QLatin1String("E2") ? QStringLiteral("ALLOW")
                                                                                              : QStringLiteral("DEDN"));
    QSqlQuery q = db().exec(QStringLiteral("select %1, %2 from %3 where %4COMP = ? and %4NUMBER = ? order by %1")
                                .arg(seqCol, codeCol, QLatin1String(table), QLatin1String(p)),
                            {comp, number});
    QList<int> seqs;
    *own = 0;
    while (q.next()) {
        seqs << q.value(0).toInt();
        if (q.value(1).toInt() == code && *own == 0) *own = q.value(0).toInt();
    }
    return *own ? *own : freeSequence(seqs);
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
            out.amount = overtimeValue(in.qty, in.overtimeBase, in.allowRate, in.timeUnit, in.overtimeUnit, in.hoursPerDay,
                                       &unconverted);
            out.needsHoursPerDay = unconverted;
        } else if (in.allowRate != 0)
            out.amount = in.allowRate * in.qty;
        else
            out.amount = in.typedAmount;
        break;
    }
    return out;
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
        switch (e.type) {
        case BulkType::Allowance: {
            int own = 0;
            const int seq = lineFor("QVEARN", "E2", comp, e.number, e.code, &own);
            const double qty = e.usesQuantity ? double(b10cents(e.qty)) : 0.0;
            const double amount = double(b10cents(e.amount));
            if (qty == 0 && amount == 0) {
                db().exec(QStringLiteral("delete from QVEARN where E2COMP = ? and E2NUMBER = ? and E2ALLOW = ?"), {comp, e.number, e.code});
            } else if (seq == 0) {
                dialogs().message(QStringLiteral("This Update cannot be done as the Employee already has 10 Allowances"));
                return false;
            } else if (own) {
                db().exec(QStringLiteral("update QVEARN set E2QTY = ?, E2AMT = ? where E2COMP = ? and E2NUMBER = ? and E2SEQ = ?"),
                          {qty, amount, comp, e.number, own});
            } else {
                db().exec(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values (?, ?, ?, ?, ?, ?)"),
                          {comp, e.number, seq, e.code, qty, amount});
            }
            break;
        }
        case BulkType::Deduction: {
            int own = 0;
            const int seq = lineFor("QVLESS", "L1", comp, e.number, e.code, &own);
            const double amount = double(b10cents(e.amount));
            if (amount == 0) {
                db().exec(QStringLiteral("delete from QVLESS where L1COMP = ? and L1NUMBER = ? and L1DEDN = ?"), {comp, e.number, e.code});
            } else if (seq == 0) {
                dialogs().message(QStringLiteral("This Update cannot be done at the Employee already has 10 Deductions"));
                return false;
            } else if (own) {
                db().exec(QStringLiteral("update QVLESS set L1AMT = ? where L1COMP = ? and L1NUMBER = ? and L1SEQ = ?"),
                          {amount, comp, e.number, own});
            } else {
                db().exec(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values (?, ?, ?, ?, ?)"),
                          {comp, e.number, seq, e.code, amount});
            }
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
            const QString keepNumber = c.m1number;
            const double keepRate = c.m1lrate;
            c.m1number = e.number;
            c.m1lrate = db().scalar(QStringLiteral("select M1LRATE from QVMASTER where M1COMP = ? and M1NUMBER = ?"), {comp, e.number})
                            .toDouble();
            r.rowlvetype = QStringLiteral("LE");
            r.lvettype = QStringLiteral("B");
            r.lvetaxyear = c.viewyear;
            r.lveqty = e.qty;
            r.lvetdesc = QStringLiteral("Journal");
            r.lvecomment = QStringLiteral("Leave Bfwd");
            r.lverefer = QStringLiteral("Bfwd");
            b112writeltran();
            c.m1number = keepNumber;
            c.m1lrate = keepRate;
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
