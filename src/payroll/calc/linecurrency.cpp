/*
 * Works out how a year-to-date allowance or deduction line divides between US$, ZWG and ZiG, and
 * restates 2024 ZWL amounts in ZiG. Except for the restatements, which answer through reference
 * parameters, results are left in payemp(); period, code and amount must be in place before a
 * call. The rewrite of stored allowance rows loads those inputs row by row, settles the US$
 * decision, then splits the amount, because the split reads that decision. The separate line rules
 * for reports choose a currency flag first, fill the amounts from it, and for callmode "P" finally
 * sort the local part into local-only or mixed.
 */
#include "payroll/calc/linecurrency.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "payroll/calc/leaverates.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/calc/slots.h"
#include "payroll/rules/usdperiods.h"
#include "payroll/records/ytdtotals.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::is;
using payhelp::at;

QString periodCurrency(int p) { return at(ctx().periodcurrency, p); }
QString usdPeriod(int p) { return at(payemp().usdperiod, p); }
QString allowType(int code) { return at(ctx().allowtypes, code); }
using payhelp::allowUsdFlag;
QString leaveRateCurrency(int p) { return at(ctx().periodusdlrate, p); }

// A code's stored US$ flag in a period (the company-total control rows); "X" when not used.
QString periodFlag(const std::array<std::array<char, 200>, 423>& table, int code, int p)
{
    // Valid codes are 0 to 422 and valid periods 0 to 199; anything outside reads as "X" instead
    // of running off the table.
    if (code < 0 || size_t(code) >= table.size() || p < 0 || size_t(p) >= table[0].size()) return QStringLiteral("X");
    const char letter = table[size_t(code)][size_t(p)];
    // A zero byte means nothing was stored and gives "X"; a stored blank is trimmed to an empty
    // text instead.
    return letter == 0 ? QStringLiteral("X") : QString(QLatin1Char(letter)).trimmed();
}

// A 2024 period still paid in the old currency.
bool zwlPeriod2024(int p) { return ctx().viewyear == 2024 && is(at(ctx().periodprezig, p), "Y"); }

// cents(amount / rate); the fixed rate of the changeover when the period holds none.
long double zigCents(long double amount, long double rate)
{
    // The test on the rate also prevents a division by zero: 249872.42 with a rate of 0 gives
    // 249872.42 / 2498.7242 = 100.00.
    return b10cents(amount / (rate > 0 ? rate : kZigChangeoverRate));
}

// Both results of a restatement: copies of the inputs, or amount 1 converted at the fixed rate of
// the changeover when `convert`. The period's own rate (c3zigrate) is left as it is.
void restate(bool convert, long double& result, long double amount1, long double amount2, long double& result2)
{
    // The amounts arrive by value, so a caller may pass the same variable as input and result. On
    // conversion amount2 is dropped and both results come from amount1: 4997.4484 gives 2.00
    // twice.
    result = amount1;
    result2 = amount2;
    if (!convert) return;
    result = result2 = b10cents(amount1 / kZigChangeoverRate);
}

// The rule of deductions and company contributions: a local-currency period, or a line that is
// not a US$ line in a period paid in both currencies.
bool deductionConverts(const QString& usdflag, const QString& pc)
{
    // In an "N" period even a line flagged "Y" converts; in an "E" or "C" period only a line not
    // flagged "Y" does; an "A" period gives false.
    return is(pc, "N") || (!is(usdflag, "Y") && (is(pc, "E") || is(pc, "C")));
}

} // namespace

// Settles y1money by the first rule that fits, so the order of the tests is part of the rule. The
// caller must have set lineusdflag, which is the answer when no rule overrides it.
void e180usedus()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int p = c.viewperiod;
    const int code = c.allowcode;
    const QString pc = periodCurrency(p);
    const QString up = usdPeriod(p);
    const int base = payrun().usdallowfrom;
    const QString type = allowType(code);
    e181leavecode();   // marks a leave-pay line (leaveline, leaveusd) and may change lineusdflag
    // Copied after e181leavecode because that call may change the flag.
    e.y1money = e.lineusdflag;

    if (is(pc, "A") && is(up, "Y")) {
        e.y1money = Y;
        return;
    }
    const bool ordinaryCode = code <= base;
    const bool code95or100 = code == 95 || code == 100;
    // Here the code number decides more than the flag. In a "C" period with usdallowfrom at 120, a
    // plain allowance 50 gives N, 121 gives Y, and 100 gives Y although it is below the boundary.
    if (is(pc, "C") || (is(pc, "E") && is(up, "Y") && (is(type, "O") || is(type, "C")))) {
        if (code == 128 && is(type, "C"))
            e.y1money = Y;
        else if (e.leaveline && is(c.q1flag60, "N"))
            e.y1money = N;
        else if (ordinaryCode && !code95or100 && is(pc, "C"))
            e.y1money = N;
        else if (ordinaryCode && is(pc, "E") && is(allowUsdFlag(code), "B") && is(type, "O"))
            e.y1money = N;
        else
            e.y1money = (!ordinaryCode || code95or100) ? Y : N;
        return;
    }
    // Reached by "E" periods the block above did not take, and by the remaining currencies. The
    // leave tests come before the usdPeriod test, so a leaveusd line with q1flag60 "Y" counts as
    // US$ even where the employee's period is "N".
    if (is(pc, "E") && e.leaveusd && is(c.q1flag60, "Y"))
        e.y1money = Y;
    else if (is(pc, "E") && e.leaveline)
        e.y1money = N;
    else if (code == 0 && is(pc, "E"))
        e.y1money = N;
    else if (is(pc, "N") || is(up, "N"))
        e.y1money = N;
    else if (is(e.lineusdflag, "B"))
        e.y1money = ordinaryCode ? N : Y;
    else
        e.y1money = e.lineusdflag;
}

// Clears the three parts and then fills at most one, so they never add up to more than the line.
// y1money matters only in the last branch, which is why e180usedus must run first.
void e178usdvalues()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int p = c.viewperiod;
    const QString pc = periodCurrency(p);
    const long double amount = c.rowamount;
    e.justamt = e.rtgsamt = e.linenstamt = 0;
    if (is(pc, "A")) {
        e.linenstamt = double(amount);
    } else if (is(pc, "N")) {
        e.justamt = double(amount);
    } else if (is(pc, "E") && is(usdPeriod(p), "N")) {
        // Without mixedcurrency all three parts stay 0 for such a period.
        if (c.mixedcurrency) e.rtgsamt = double(b05frate(amount));
    } else if (is(pc, "C")) {
        if (c.allowcode > payrun().usdallowfrom || c.allowcode == 100)
            e.linenstamt = double(amount);
        else
            e.rtgsamt = double(b05frate(amount));
    } else if (is(usdPeriod(p), "Y")) {
        if (is(e.y1money, "Y"))
            e.linenstamt = double(amount);
        else
            e.rtgsamt = double(b05frate(amount));
    }
}

bool e177convertytdallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    try {
        RunTransaction run;
        b31anyusd();
        // For 2024 up to period 6 this reads "(y1year = 2024) and (y1period >= 0 and y1period <=
        // 6)". The loop edits none of the filtered fields, so a posted row stays in the set being
        // walked.
        c.filtertext = QStringLiteral("(y1year = ") + QString::number(c.viewyear) + QStringLiteral(")") +
                       QStringLiteral(" and (y1period >= ") + QStringLiteral("0") + QStringLiteral(" and y1period <= ") +
                       QString::number(c.toperiod) + QStringLiteral(")");
        e71fytdallow();
        Table& t = dm().qvytdallowtbl;
        forgetytdallowrows();   // the rows are edited below
        for (t.first(); !t.eof(); t.next()) {
            // These assignments are the inputs of the two rules below and are not put back
            // afterwards: ctx() keeps the last row's period, code and amount.
            c.workyear = t.field("y1year").asInteger();
            c.viewperiod = t.field("y1period").asInteger();
            c.allowcode = t.field("y1allow").asInteger();
            c.rowamount = t.field("y1amt").asFloat();
            e.y1money = t.field("y1money").asString();
            c.allowtype = allowType(c.allowcode);
            // Must be set afresh for each row before e180usedus, or the previous row's flag would
            // carry over.
            e.lineusdflag = allowUsdFlag(c.allowcode);
            e180usedus();
            e178usdvalues();
            t.edit();
            t.field("y1justrtgs").setFloat(e.justamt);
            t.field("y1rtgsamt").setFloat(e.rtgsamt);
            t.field("y1nstamt").setFloat(e.linenstamt);
            // Stores the flag as e181leavecode left it, not the y1money decision, which is used
            // only to split the amount.
            t.field("y1usdflag").setString(e.lineusdflag);
            t.post();
        }
        // Reached only after the last row has been posted; a DbError on the way skips it.
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("The year to date allowances of employee ") + c.m1number +
                          QStringLiteral(" could not be updated: ") + QString::fromUtf8(err.what()));
        return false;
    }
    return true;
}

bool e175posnytdallow()
{
    e51locatemaster();
    if (ctx().foundflag != Y) return false;
    payrun().ytdmode = Y;
    // The outcome is held until the end so that the QVALLOW filter is cleared after a failed
    // rewrite too.
    const bool done = e177convertytdallow();
    Table& allow = dm().qvallowtbl;
    allow.setFiltered(false);
    allow.setFilter(QString());
    return done;
}

// Takes the flag from the narrowest source that applies: period 0 uses the code's general flag,
// codes above 220 are US$, types "C" and "L" follow the period's leave-rate currency, and the rest
// use the flag stored for that period. The amounts come from linevalue.
void e190allownstflag()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int p = c.viewperiod;
    const int code = c.allowcode;
    const QString pc = periodCurrency(p);
    const long double value = e.linevalue;
    e.linezwgamt = c.rowamount;
    e.linenstamt = 0;
    e.linezigamt = 0;

    const QString type = allowType(code);
    if (p == 0)
        e.lineusdflag = allowUsdFlag(code);
    else if (code > 220)
        e.lineusdflag = Y;
    else if (is(type, "C") || is(type, "L"))
        e.lineusdflag = is(leaveRateCurrency(p), "U") ? Y : N;
    else
        e.lineusdflag = periodFlag(c.allowmoney, code, p);

    if (is(pc, "A") || (is(e.lineusdflag, "Y") && code > 0)) {
        e.linenstamt = double(value);
        e.linezwgamt = 0;
        e.linezigamt = 0;
    } else if (!is(e.lineusdflag, "Y")) {
        e.linezwgamt = double(b05frate(value));
        // Unlike the deduction rule, this converts only when convertamt is "Y", and at the
        // period's own rate if it has one: 5000 at 2500 gives 2.00. Otherwise linezigamt is the
        // value unchanged.
        const bool convert = zwlPeriod2024(p) && is(payrun().convertamt, "Y");
        e.linezigamt = convert ? double(zigCents(value, c.c3zigrate)) : double(value);
    } else {
        // An empty line (code 0) marked as US$: no amount in any currency.
        e.linezwgamt = 0;
    }

    e.zwgonlyamt = e.zwgmixamt = 0;
    // Needs linezigamt already worked out. A local-only period moves the amount to zwgonlyamt and
    // clears linezwgamt; a mixed one fills zwgmixamt and keeps linezwgamt.
    if (is(c.callmode, "P") && !is(pc, "A") && !is(e.lineusdflag, "Y")) {
        if (is(pc, "N") || is(usdPeriod(p), "N")) {
            e.zwgonlyamt = e.linezigamt;
            e.linezwgamt = 0;
        } else {
            e.zwgmixamt = e.linezigamt;
        }
    }
}

void e195dednnstflag()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    // A lasting side effect: the setting stays "Y" in payrun() after the call.
    payrun().whole2024view = Y;
    const int p = c.viewperiod;
    const int code = c.dedncode;
    const QString pc = periodCurrency(p);
    const long double value = e.linevalue;
    e.linezwgamt = c.rowamount;
    e.linenstamt = 0;
    e.linezigamt = 0;

    e.lineusdflag = p == 0 ? at(c.dednusd, code) : periodFlag(c.dednmoney, code, p);

    // There is no test on the code here, so a US$ flag puts the value in linenstamt even for code
    // 0.
    if (is(pc, "A") || is(e.lineusdflag, "Y")) {
        e.linenstamt = double(value);
        e.linezwgamt = 0;
        e.linezigamt = 0;
    } else {
        e.linezwgamt = double(b05frate(value));
        e.linezigamt = zwlPeriod2024(p) ? double(zigCents(value, kZigChangeoverRate)) : double(value);
    }

    e.zwgonlyamt = e.zwgmixamt = 0;
    if (is(c.callmode, "P") && !is(pc, "A") && !is(e.lineusdflag, "Y")) {
        if (is(pc, "N") || is(usdPeriod(p), "N")) {
            e.zwgonlyamt = e.linezigamt;
            e.linezwgamt = 0;
        } else {
            e.zwgmixamt = e.linezigamt;
        }
    }
}

void b33convertallrtgs(const QString& usdflag, long double& result, long double amount1, long double amount2,
                       long double& result2)
{
    const Context& c = ctx();
    const int p = c.viewperiod;
    const QString pc = periodCurrency(p);
    bool convert = false;
    if (zwlPeriod2024(p)) {
        // Type "C" ignores usdflag: codes up to 220 convert unless the leave rate is in US$. In an
        // "A" period it falls to the general rule, which never converts there. ctx().allowcode
        // must therefore be current.
        if (is(allowType(c.allowcode), "C") && !is(pc, "A"))
            convert = c.allowcode < 221 && !is(leaveRateCurrency(p), "U");
        else
            convert = deductionConverts(usdflag, pc);
    }
    restate(convert, result, amount1, amount2, result2);
}

void b34convertdedrtgs(const QString& usdflag, long double& result, long double amount1, long double amount2,
                       long double& result2)
{
    const int p = ctx().viewperiod;
    // Depends on the period and the flag alone; no deduction code is read.
    restate(zwlPeriod2024(p) && deductionConverts(usdflag, periodCurrency(p)), result, amount1, amount2, result2);
}

void b34convertcomprtgs(const QString& usdflag, long double& result, long double amount1, long double amount2,
                        long double& result2)
{
    // Contributions share the deduction rule, so a change to that rule alters both.
    b34convertdedrtgs(usdflag, result, amount1, amount2, result2);
}

} // namespace qv
