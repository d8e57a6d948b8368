/*
 * Works out what each employee is owed for a range of past periods at his current pay, and posts
 * it as back-pay earnings and matching back deductions. calcBackPay first marks the codes in use
 * and loads their back-pay pairs, then takes the employees one by one. For each, salaryRows finds
 * the salary difference and the rate increase of every period, allowanceRows and deductionRows
 * apply those increases to stored year-to-date rows, and the post functions enter the sums. The
 * steps share the context and the payemp() record, so their order matters. The whole run is one
 * transaction.
 */
#include "payroll/backpay/backpayrun.h"

#include "codes/allowcodes.h"
#include "codes/councils.h"
#include "codes/dedncodes.h"
#include "common/amounts.h"
#include "common/codesinuse.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "common/sqlhelpers.h"
#include "common/ytdvalues.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "payroll/rules/basicpay.h"
#include "payroll/calc/leaverates.h"
#include "payroll/records/moneyrecord.h"
#include "payroll/calc/neclevy.h"
#include "payroll/rules/overtime.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/rules/pensionlevy.h"
#include "payroll/calc/slots.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>

#include <array>
#include <utility>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::trimmedIs;
using payhelp::db;

// Per period of the range (year, period): whether it was paid in two currencies, and the rate
// increases found for it.
using PeriodKey = std::pair<int, int>;

// The rise of the rate as a part of the old rate, for each currency: 0.2 means the rate went up by
// a fifth.
struct PeriodFractions {
    long double zwg = 0, usd = 0;
};

// What is gathered for one employee before anything is posted. It is made anew for each employee,
// so no amount or fraction passes to the next. The zwg and usd amounts are salary only; allowances
// and service are kept apart.
struct EmployeeBack {
    long double zwg = 0, usd = 0, service = 0;
    struct Slot {
        int code = 0, backcode = 0;
        long double amount = 0;
    };
    std::array<Slot, kMaxBackPaySlots + 1> bpslots{};   // 1..kMaxBackPaySlots
    std::array<long double, 401> dedns{};             // per back-deduction pair 1..backdedncount
    QMap<PeriodKey, PeriodFractions> fractions;
};

// The period's currency mode as the company-total row of its run stored it ("N" when none).
class PeriodModes {
public:
    bool twoCurrency(int year, int period)
    {
        const PeriodKey key{year, period};
        auto it = modes_.find(key);
        // Looked up once per period and kept for the whole run, as each employee's rows ask for
        // the same periods. A period without a company-total row counts as one currency.
        if (it == modes_.end()) {
            const QString mode = db().scalar(QStringLiteral("select c7usenostra from qvcotots where c7comp = ? and c7ppt = '999' "
                                                            "and c7taxyear = ? and c7period = ?"),
                                             {ctx().c2comp, year, period})
                                     .toString()
                                     .trimmed();
            it = modes_.insert(key, mode == QLatin1String("E") || mode == QLatin1String("C") || mode == QLatin1String("B"));
        }
        return it.value();
    }

private:
    QMap<PeriodKey, bool> modes_;
};

bool isBackPayAllowanceCode(int code)
{
    const Context& c = ctx();
    if (code == kZwgBackPayCode || code == kUsdBackPayCode)
        return true;
    if (code > 0 && code == c.servbackpaycode)
        return true;
    for (int k = 1; k <= c.backpaycount; ++k) {
        const size_t i = size_t(k);
        // A code paired with itself has no separate back-pay code; it is an ordinary allowance and
        // must not be cleared as earlier back pay.
        if (c.backpayto[i] == code && c.backpayto[i] != c.backpayfrom[i])
            return true;
    }
    return false;
}

bool isBackPayDeductionCode(int code)
{
    const Context& c = ctx();
    for (int k = 1; k <= c.backdedncount; ++k) {
        const size_t i = size_t(k);
        if (c.backdednto[i] == code && c.backdednto[i] != c.backdednfrom[i])
            return true;
    }
    return false;
}

// Earlier back-pay lines out of the slots.
void clearEarlierBackPay()
{
    PayEmployee& e = payemp();
    for (int i = 1; i <= 20; ++i) {
        auto& s = e.earnslots[size_t(i)];
        // An empty slot in place of the old line, so that back pay of an earlier run is not
        // carried along beside the new amounts.
        if (s.code != 0 && isBackPayAllowanceCode(s.code))
            s = PayEmployee::EarnSlot{};
    }
    for (int i = 1; i <= 20; ++i) {
        auto& s = e.dednslots[size_t(i)];
        if (s.code != 0 && isBackPayDeductionCode(s.code))
            s = PayEmployee::DednSlot{};
    }
}

bool usdAllowance(int code)
{
    const Context& c = ctx();
    // Codes above 220 count as US$ without looking at the allowusd marks, which decide for the
    // lower codes.
    if (code > 220)
        return true;
    return code >= 0 && size_t(code) < c.allowusd.size() && trimmedIs(c.allowusd[size_t(code)], "Y");
}

// Salary back pay and the rate increases of every period of the range.
void salaryRows(const BackPayRange& range, PeriodModes& modes, EmployeeBack& back)
{
    const Context& c = ctx();
    const bool waged = !trimmedIs(c.c2sw, "S");
    const long double curdays = c.m1days;
    const long double zwgnow = c.m1salary, usdnow = c.m1nstsal;
    // A waged employee's current rate is his rate; a salaried one's his salary per day worked.
    const long double zwgratenow = waged ? (long double)c.m1rate : (curdays > 0 ? zwgnow / curdays : 0);
    const long double usdratenow = curdays > 0 ? b10cents(usdnow / curdays) : 0;

    QVariantList binds{c.c2comp, c.m1number};
    const QString where = backPayRangeCondition(QStringLiteral("t1"), range, binds);
    QSqlQuery q = db().exec(QStringLiteral("select t1year, t1period, t1salary, t1rtsalary, t1nstsalary, t1days from qvtran "
                                           "where t1comp = ? and t1number = ? and ")
                                + where + QStringLiteral(" order by t1year, t1period"),
                            binds);
    while (q.next()) {
        const int year = q.value(0).toInt(), period = q.value(1).toInt();
        const bool two = modes.twoCurrency(year, period);
        // For a period paid in two currencies the local part is in t1rtsalary, otherwise in
        // t1salary. The same figure serves for the back pay and for the rate increase below.
        const long double salthen = two ? q.value(3).toDouble() : q.value(2).toDouble();
        const long double usdthen = q.value(4).toDouble();
        const long double days = q.value(5).toDouble();
        // A period without days has no rate to compare and would divide by zero below.
        if (days <= 0)
            continue;
        back.zwg += salaryBackPay(waged, days, salthen, zwgratenow, zwgnow);
        // For a waged employee with US$ 300 now over 20 days the rate is 15; a past 260 over 20
        // days was 13, so the period adds 20 x 2 = 40. A salaried employee gets the plain
        // difference of the two salaries, not below 0.
        if (two) {
            // A waged employee's US$ rate now needs his current days; without them there is none.
            if (waged && curdays > 0)
                back.usd += b10cents(days * (usdratenow - b10cents(usdthen / days)));
            else if (!waged)
                back.usd += std::max<long double>(0, b10cents(usdnow - usdthen));
        }
        if (back.zwg > 0 || back.usd > 0) {
            // A period that gets no entry here reads as an increase of 0 in allowanceRows and
            // deductionRows.
            PeriodFractions f;
            f.zwg = rateIncrease(zwgratenow, salthen / days);
            if (two)
                f.usd = rateIncrease(curdays > 0 ? usdnow / curdays : 0, usdthen / days);
            back.fractions[{year, period}] = f;
        }
    }
}

// The slot of an allowance's back-pay code; 0 when the allowance has none (told).
int backPaySlotOf(EmployeeBack& back, int code)
{
    const Context& c = ctx();
    int entry = 0;
    for (int k = 1; k <= c.backpaycount; ++k)
        if (c.backpayfrom[size_t(k)] == code) {
            // The first pair for the code wins; later pairs with the same code are not looked at.
            entry = k;
            break;
        }
    if (entry == 0) {
        dialogs().message(kNoBackPayMatch + QString::number(code) + QStringLiteral(" - Please contact Quorin Support"));
        return 0;
    }
    const int backcode = c.backpayto[size_t(entry)];
    if (backcode <= 0 || backcode == code) {
        dialogs().message(kNoBackPayCode + QString::number(code) + QStringLiteral(" Seq ") + QString::number(entry));
        return 0;
    }
    // Slots fill from the front without gaps, so the first empty one means the code is new.
    // postEarnings relies on this when it stops at the first empty slot.
    for (int i = 1; i <= kMaxBackPaySlots; ++i) {
        auto& s = back.bpslots[size_t(i)];
        if (s.code == code)
            return i;
        if (s.code == 0) {
            s.code = code;
            s.backcode = backcode;
            return i;
        }
    }
    return 0;
}

void allowanceRows(const BackPayRange& range, PeriodModes& modes, EmployeeBack& back)
{
    const Context& c = ctx();
    // Code 91 stands in when the company has set no service allowance code.
    const int servcode = c.q1servallowcode > 0 ? c.q1servallowcode : 91;
    QVariantList binds{c.c2comp, c.m1number};
    const QString where = backPayRangeCondition(QStringLiteral("y1"), range, binds);
    QSqlQuery q = db().exec(QStringLiteral("select y1year, y1period, y1allow, ") + ytdAllowValue() + QStringLiteral(", y1qty from qvytdallow where y1comp = ? and "
                                           "y1number = ? and ")
                                + where + QStringLiteral(" order by y1year, y1period, y1allow"),
                            binds);
    while (q.next()) {
        const int year = q.value(0).toInt(), period = q.value(1).toInt();
        const int code = q.value(2).toInt();
        const long double amount = q.value(3).toDouble();
        const double qty = q.value(4).toDouble();
        if (amount <= 0)
            continue;
        const PeriodFractions f = back.fractions.value({year, period});
        const bool known = code >= 1 && size_t(code) < c.allowrate.size();
        const double multiplier = known ? c.allowrate[size_t(code)] : 0;
        // Only type "O" allowances with a quantity and a multiplier other than 0 and 1 are raised.
        // With an increase of 0.2 an amount of 50 adds 10.00 to the slot of its back-pay code.
        if (code != 100 && known && multiplier != 0 && multiplier != 1 && trimmedIs(c.allowtypes[size_t(code)], "O") && qty != 0) {
            // The US$ increase is used only when the code is a US$ one and the period was paid in
            // two currencies; otherwise the local increase applies.
            const long double fraction = (usdAllowance(code) && modes.twoCurrency(year, period)) ? f.usd : f.zwg;
            const long double amt = b10cents(amount * fraction);
            const int slot = backPaySlotOf(back, code);
            if (slot > 0)
                back.bpslots[size_t(slot)].amount += amt;
        } else if (code == servcode && trimmedIs(c.p7flag12, "Y")) {
            back.service += b10cents(amount * f.zwg);
        }
    }
}

void putEarning(int code, long double amount)
{
    // f241newearn takes no arguments: code, amount and quantity are handed over in shared fields.
    // The quantity is set to 0 so that none is left from an earlier line.
    ctx().allowcode = code;
    ctx().rowamount = double(b10cents(amount));
    payemp().rowqty = 0;
    f241newearn();
}

// The QVALLOW row of a back-pay twin (code above 220) made from its ordinary code when missing.
void ensureBackPayTwin(int backcode)
{
    // Code 225 is the twin of 5. Only bases 1 to 180 are handled, that is codes 221 to 400.
    const int base = backcode - 220;
    if (base < 1 || base > 180)
        return;
    const int rows = db().scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"),
                                 {ctx().c2comp, backcode})
                         .toInt();
    if (rows > 0)
        return;
    ctx().backpaybase = base;
    f99newballow();
}

// The earnings lines; true when anything was put in.
bool postEarnings(EmployeeBack& back)
{
    const Context& c = ctx();
    bool any = false;
    if (back.zwg > 0) {
        putEarning(kZwgBackPayCode, back.zwg);
        any = true;
    }
    if (back.usd > 0) {
        putEarning(kUsdBackPayCode, back.usd);
        any = true;
    }
    // Several allowances may share one back-pay code: their amounts go on one line.
    QMap<int, long double> bycode;
    for (int i = 1; i <= kMaxBackPaySlots; ++i) {
        const auto& s = back.bpslots[size_t(i)];
        // The first empty slot ends the list, see backPaySlotOf.
        if (s.code == 0)
            break;
        if (s.amount > 0)
            bycode[s.backcode] += s.amount;
    }
    for (auto it = bycode.begin(); it != bycode.end(); ++it) {
        // The allowance row of the twin has to exist before a line with its code is put in.
        if (it.key() > 220)
            ensureBackPayTwin(it.key());
        putEarning(it.key(), it.value());
        any = true;
    }
    if (back.service > 0 && c.servbackpaycode > 0) {
        putEarning(c.servbackpaycode, back.service);
        any = true;
    }
    return any;
}

// The current amount of a deduction worked again on the current salary.
long double currentDeduction(int code)
{
    const PayEmployee& e = payemp();
    switch (code) {
    case 82: return e.m2usdnece;
    case 84: return e.m2penue;
    case 90: return e.m2pensione;
    case 92: return e.m2nece;
    case 94: return e.m2union;
    case 115: return e.m2usdunion;
    default: return 0;
    }
}

// Must name the same codes as the switch in currentDeduction. A code listed only here would be
// compared with 0 and never give back pay; one listed only there would be raised by the period's
// increase instead.
bool recalculated(int code) { return code == 82 || code == 84 || code == 90 || code == 92 || code == 94 || code == 115; }

void deductionRows(const BackPayRange& range, EmployeeBack& back)
{
    const Context& c = ctx();
    if (locatemoney())
        readmoney();
    // The pensionable pay of the current salary, as the pay run works it before the pension.
    d193performqamt();
    d195performrate();
    d191pension();
    // The employee's council for his levy (his own, else the company's), read only.
    Context& cc = ctx();
    cc.neccode = cc.m1nec;
    f70readnec();
    // The second read replaces the first, so f65necdedn works with whichever council was read
    // last.
    if (cc.foundflag != Y) {
        cc.neccode = cc.c2nec;
        f70readnec();
    }
    f65necdedn();

    QVariantList binds{c.c2comp, c.m1number};
    const QString where = backPayRangeCondition(QStringLiteral("y2"), range, binds);
    QSqlQuery q = db().exec(QStringLiteral("select y2year, y2period, y2dedn, y2amt from qvytddedn where y2comp = ? and "
                                           "y2number = ? and ")
                                + where + QStringLiteral(" order by y2year, y2period, y2dedn"),
                            binds);
    while (q.next()) {
        const int year = q.value(0).toInt(), period = q.value(1).toInt();
        const int code = q.value(2).toInt();
        const long double amount = q.value(3).toDouble();
        // A recalculated deduction of 30 now against 25 in the period gives 5. Another one of 40
        // in a period with an increase of 0.2 gives 8. The local increase is used for every code.
        const long double bp = recalculated(code) ? b10cents(currentDeduction(code) - amount)
                                                  : b10cents(amount * back.fractions.value({year, period}).zwg);
        // A period in which the deduction was higher than now is skipped and does not reduce the
        // other periods.
        if (code < 1 || code > 120 || bp <= 0)
            continue;
        // Sums are kept by pair number, the same index postDeductions reads. A deduction without a
        // pair adds nothing and gives no message.
        for (int k = 1; k <= c.backdedncount; ++k)
            if (c.backdednfrom[size_t(k)] == code) {
                back.dedns[size_t(k)] += bp;
                break;
            }
    }
}

void postDeductions(const EmployeeBack& back)
{
    Context& c = ctx();
    for (int k = 1; k <= c.backdedncount; ++k) {
        const long double amount = back.dedns[size_t(k)];
        const int backcode = c.backdednto[size_t(k)];
        // A pair without a code of its own is passed over: posting it would put the back amount on
        // the ordinary deduction.
        if (amount <= 0 || backcode <= 0 || backcode == c.backdednfrom[size_t(k)])
            continue;
        c.dedncode = backcode;
        c.rowamount = double(b10cents(amount));
        // Back deductions are fixed amounts, so no percentage from an earlier deduction may go
        // along with them.
        payemp().dednpcent = 0;
        f242newdedn();
    }
    // Once, after all the lines are in, and also when there were none.
    f357postless();
}

// Every employee of the year (absentees too), in table order.
QStringList yearEmployees()
{
    Context& c = ctx();
    const QString absentmode = c.absentmode, staffscope = c.staffscope;
    c.absentmode = Y;
    c.staffscope = Y;
    e29filterytdmaster();
    c.absentmode = absentmode;
    c.staffscope = staffscope;
    // The numbers are collected before any work starts, because calcBackPay locates each employee
    // again by number and the walk must not depend on where that leaves the table.
    QStringList numbers;
    Table& master = dm().qvmastertbl.ensureOpen();
    for (master.first(); !master.eof(); master.next()) {
        const QString number = master.field("m1number").asString();
        // Number 99999 is not treated as an employee of the run.
        if (number.trimmed() != QLatin1String("99999"))
            numbers << number;
    }
    return numbers;
}

} // namespace

QString backPayRangeError(const BackPayRange& range)
{
    if (range.fromyear > range.toyear)
        return kFromYearLater;
    // Periods are compared only within one year: from period 11 of one year to period 2 of the
    // next is a valid range. An empty text means the range is accepted.
    if (range.fromyear == range.toyear && range.fromperiod > range.toperiod)
        return kFromPeriodLater;
    return QString();
}

QString backPayRangeCondition(const QString& prefix, const BackPayRange& range, QVariantList& binds)
{
    // Across years the period limits do not apply: from 2023 period 5 to 2024 period 2 takes all
    // periods of both years. The values are added at the end of binds, so the caller must already
    // have bound every mark that stands before this condition.
    if (range.fromyear == range.toyear) {
        binds << range.fromyear << range.fromperiod << range.toperiod;
        return QStringLiteral("%1year = ? and %1period >= ? and %1period <= ?").arg(prefix);
    }
    binds << range.fromyear << range.toyear;
    return QStringLiteral("%1year >= ? and %1year <= ?").arg(prefix);
}

QString backPayRangeFilter(const QString& prefix, const BackPayRange& range)
{
    QVariantList binds;
    QString text = backPayRangeCondition(prefix, range, binds);
    // Each value replaces the first mark left, which keeps values and marks in step. For prefix
    // "y1", year 2024 and periods 3 to 5 the text is "y1year = 2024 and y1period >= 3 and y1period
    // <= 5".
    for (const QVariant& v : binds)
        text.replace(text.indexOf(QLatin1Char('?')), 1, QString::number(v.toInt()));
    return text;
}

long double rateIncrease(long double ratenow, long double ratethen)
{
    // An old rate of 0 or below has no increase and would otherwise be divided by. From 10 to 12
    // gives 0.2; from 10 to 9 gives -0.1, so a fall is negative.
    if (ratethen <= 0)
        return 0;
    return b09fourdec((ratenow - b09fourdec(ratethen)) / b09fourdec(ratethen));
}

long double salaryBackPay(bool waged, long double days, long double salarythen, long double ratenow, long double salarynow)
{
    if (days <= 0)
        return 0;
    // Waged: 20 days at 12 now against 200 then, a rate of 10, gives 20 x 2 = 40; a lower rate now
    // gives a negative amount. Salaried: 1100 now against 1000 then gives 100 whatever the days,
    // and never less than 0.
    if (waged)
        return b10cents(days * (ratenow - b09fourdec(salarythen / days)));
    return std::max<long double>(0, b10cents(salarynow - salarythen));
}

BackPayCalcResult calcBackPay(const BackPayRange& range, Progress* progress)
{
    Context& c = ctx();
    BackPayCalcResult result;
    const int fromperiod = c.fromperiod, toperiod = c.toperiod;
    const QString periodrange = c.periodrange;
    try {
        RunTransaction run;
        // The lock is asked for only when p7flag89 holds something other than "N". When it is not
        // granted the run ends with done false and nothing posted.
        if (!trimmedIs(c.p7flag89, "N") && !c.p7flag89.isEmpty() && !run.takeMajorRunLock())
            return result;
        n412mastercount();
        // The codes in use over the range's first year, then the allowance and deduction codes
        // with their back-pay pairs. Codes met in the range's rows count as in use too, so that a
        // code of a later year of the range finds its back-pay code.
        c.fromperiod = range.fromyear == range.toyear ? range.fromperiod : 1;
        c.toperiod = range.fromyear == range.toyear ? range.toperiod : 200;
        c.periodrange = N;
        m93storecodes();
        c.fromperiod = fromperiod;
        c.toperiod = toperiod;
        c.periodrange = periodrange;
        {
            QVariantList binds{c.c2comp};
            const QString where = backPayRangeCondition(QStringLiteral("y1"), range, binds);
            QSqlQuery q = db().exec(QStringLiteral("select distinct y1allow from qvytdallow where y1comp = ? and ") + where, binds);
            while (q.next()) {
                const int code = q.value(0).toInt();
                if (code >= 0 && size_t(code) < c.allowused.size())
                    c.allowused[size_t(code)] = Y;
            }
        }
        // Has to follow the marking of allowused above, or codes met only in later years would be
        // without their pairs.
        f48storeallows();
        f60readdedn();

        const QStringList numbers = yearEmployees();
        if (progress)
            progress->start(numbers.size(), kBackPayRunCaption);
        PeriodModes modes;
        for (const QString& number : numbers) {
            c.m1number = number;
            e51locatemaster();
            // An employee who can no longer be located is passed over and not counted.
            if (c.foundflag != Y)
                continue;
            ++result.employees;
            if (progress) {
                progress->setCaption(c.m1number + QLatin1Char(' ') + c.m1name);
                progress->breathe();
            }
            EmployeeBack back;
            clearPayEmployee();
            // His switches as pay generation loads them (the money record and his fund choice read them).
            readRunFields();
            f237storeallow();
            f350storeless();
            d180payesalary();
            d190daysandrate();
            // Needs the slots already loaded, as salaryRows needs the current salary, days and
            // rate, so both come after the steps above.
            clearEarlierBackPay();

            // Must run before allowanceRows and deductionRows: it fills the increases per period,
            // and without them the raised amounts would all be 0.
            salaryRows(range, modes, back);
            allowanceRows(range, modes, back);
            if (!postEarnings(back))
                continue;   // nothing to pay: his lines stay as they are
            f261postearnings();
            // Deductions come after the earnings, so an employee without back earnings gets no
            // back deduction either.
            deductionRows(range, back);
            postDeductions(back);
            ++result.posted;
            // The two totals hold salary back pay only; allowance and service amounts are posted
            // but not added here.
            result.zwgtotal += back.zwg > 0 ? b10cents(back.zwg) : 0;
            result.usdtotal += back.usd > 0 ? b10cents(back.usd) : 0;
        }
        c.p7flag87 = N;
        // Part of the run, so the stored flag changes only when the commit succeeds.
        db().exec(QStringLiteral("update qvparam set p7flag87 = ? where p7comp = ?"), {N, c.c2comp});
        run.commit();
    } catch (const std::exception& err) {
        // A database error or a stored value that cannot be read: nothing of the run is kept.
        c.fromperiod = fromperiod;
        c.toperiod = toperiod;
        c.periodrange = periodrange;
        if (progress)
            progress->finish();
        dialogs().message(kBackPayFailed + QString::fromUtf8(err.what()));
        return BackPayCalcResult{};
    }
    if (progress)
        progress->finish();
    result.done = true;
    return result;
}

} // namespace qv
