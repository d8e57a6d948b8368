/*
 * Works out the figures of the monetary details screen: basic pay and short time, allowance lines,
 * deduction codes, medical aid and category allowances. Each function depends on its arguments
 * alone and keeps no state, so the caller supplies rates, flags and units and stores the results
 * itself. Short time comes first in basic pay, because netBasic and miningUsdSalary need it
 * already converted to normal-time units, as ShortTimeResult::innormal holds it. For an allowance
 * line, lineAmount values the quantity, postedQuantity rounds it, and linePosted decides from
 * those rounded figures whether the line counts.
 */
#include "screens/employees/wagerules.h"

#include "common/amounts.h"
#include "common/formatting.h"

#include <cmath>

namespace qv::wage {

std::optional<long double> rateFromSalary(long double salary, long double days)
{
    if (days == 0)
        return std::nullopt;
    return b09fourdec(salary / days);
}

std::optional<long double> usdRateFromSalary(long double usdsalary, long double days)
{
    if (days == 0)
        return std::nullopt;
    return b10cents(usdsalary / days);
}

std::optional<long double> centsRate(long double amount, long double days)
{
    if (days == 0)
        return std::nullopt;
    return b10cents(amount / days);
}

ShortTimeResult shortTimeAmounts(const ShortTimeInput& in)
{
    ShortTimeResult r;
    r.stamt = b10cents(in.rate * in.shorttime);
    r.zwgshortamt = b10cents(in.zwgrate * in.shorttime);
    r.usdshortamt = b10cents(in.usdrate * in.shorttime);
    r.innormal = in.shorttime;
    const bool shortInDays = in.stimehd == QLatin1String("D");
    const bool normalInHours = in.timehd == QLatin1String("H");
    // Short time in days against normal time in hours: at 10 an hour, 2 days of 8 hours first give
    // 20, then 160, with shortqty 16.
    if (shortInDays && normalInHours) {
        r.shortqty = in.shorttime * in.hpday;
        r.innormal = r.shortqty;
        r.stamt = b10cents(r.stamt * in.hpday);
        // Without hours per day there is nothing to divide by, so the figures stay unconverted and
        // shortqty stays 0.
        r.usdshortamt = b10cents(r.usdshortamt * in.hpday);
    } else if (!shortInDays && !normalInHours && in.hpday > 0) {
        r.shortqty = in.shorttime / in.hpday;
        r.innormal = r.shortqty;
        r.stamt = b10cents(r.stamt / in.hpday);
        r.usdshortamt = b10cents(r.usdshortamt / in.hpday);
    }
    return r;
}

long double netBasic(long double salary, long double stamt, long double shortInNormal, long double periodtime)
{
    // A rounded rate need not multiply back to the salary: 1000 over 240 hours gives 4.1667, and
    // 240 times that is 1000.01. Returning 0 here avoids a leftover of -0.01 when the whole period
    // is short.
    if (periodtime > 0 && shortInNormal == periodtime)
        return 0;
    return salary - stamt;
}

std::optional<long double> usdEquivalent(long double salary, long double marketrate, long double usdsalary)
{
    if (marketrate == 0)
        return std::nullopt;
    return b10cents(salary / marketrate) + usdsalary;
}

QString percentCaption(long double nstamt)
{
    return QStringLiteral("ZWG = ") + floatToStrGeneral(100.0L - nstamt) + QStringLiteral("% of US$");
}

std::optional<long double> miningUsdSalary(long double days, long double shortInNormal, long double fullusd,
                                           long double normaltime)
{
    if (normaltime == 0)
        return std::nullopt;
    // Multiplying before dividing leaves one rounding, at the end: 26 days less 2 short, on 520
    // for 26 normal days, gives 480.
    return b10cents((days - shortInNormal) * fullusd / normaltime);
}

long double storedBaseRate(long double baserate)
{
    // Going through the display format makes the stored rate agree with the one shown; text that
    // does not read back as a number gives 0.
    return textToFloat(formatFloat(baserate, QStringLiteral("0"))).value_or(0);
}

bool quantityTooLarge(long double qty) { return qty > kMaxQuantity; }

bool clearsAllowanceLine(const QString& text, const QString& entrytext)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("0") || t == QLatin1String("100") || t == QLatin1String("101"))
        return true;
    // An empty box clears the line only when entrytext held something, so a box that was blank all
    // along changes nothing.
    return t.isEmpty() && !entrytext.trimmed().isEmpty();
}

bool clearingAllowanceCode(int code) { return code == 0 || code == 101 || code == 102 || code >= 401; }

LineValue lineAmount(const LineInput& in)
{
    LineValue v;
    const QChar t = in.type;
    const long double q = in.quantity;
    // Both cases return zeros with keep false, so the result does not ask for the old amounts to
    // be held.
    if (quantityTooLarge(q) || in.code == 200)
        return v;
    if (t == QLatin1Char('C') || t == QLatin1Char('L')) {
        v.amount = q * (in.usdleaveline ? in.usdlrate : in.lrate);
        if (in.usdcodes)
            v.usdamount = q * in.usdlrate;
        // Shows the rate that produced the visible figure: the US$ rate also appears when only the
        // US$ column has a value.
        v.rate = (in.usdleaveline || (v.amount == 0 && v.usdamount != 0)) ? in.usdlrate : in.lrate;
    } else if (t == QLatin1Char('F')) {
        v.amount = in.amount;
        v.usdamount = in.usdamount;
        v.keep = true;
    } else if (t == QLatin1Char('R')) {
        // The difference is rounded before it is multiplied, so the shown rate times the quantity
        // gives the amount: 0.126 on 100 units pays 13.00, not 12.60.
        v.rate = b10cents(in.ratediff);
        v.amount = q * v.rate;
    } else if (t == QLatin1Char('U')) {
        // otrate stays the shown rate even when hours per day multiply the amount: 3 units at 5
        // with 8 hours give 120.
        v.rate = in.otrate;
        v.amount = q * in.otrate;
        if (in.timehd == QLatin1String("H"))
            v.amount *= in.hpday;
    } else if (in.automatic) {
        // The order of the branches matters: types C, L, R and U are valued above even for an
        // automatic code; other types keep their amounts here.
        v.amount = in.amount;
        v.usdamount = in.usdamount;
        v.keep = true;
    } else if (t == QLatin1Char('D') && in.inhouserates) {
        v.rate = in.graderate == QLatin1Char('F') ? in.coderate
                 : in.graderate == QLatin1Char('G') ? in.gradebonusrate
                                                    : in.otrate;
        v.amount = v.rate * q;
    } else if (t == QLatin1Char('G') || in.coderate == 0 || t == QLatin1Char('I') || in.colacode) {
        // A code rate of 0 means there is nothing to multiply by, so the amounts held are kept
        // instead of being overwritten with 0.
        v.amount = in.amount;
        v.usdamount = in.usdamount;
        v.keep = true;
    } else {
        v.rate = in.coderate;
        const long double product = in.coderate * q;
        // For overtime the code rate is a multiplier on a base: 1.5 x 4 hours on a base of 10
        // gives 60. Currency "Y" puts the US$ base into the main amount, while "B" fills both
        // columns from their own bases.
        if (t == QLatin1Char('O') && q != 0) {
            if (in.bothmode && in.currency == QLatin1String("Y")) {
                v.amount = product * in.usdotbase;
            } else if (in.bothmode && in.currency == QLatin1String("B")) {
                v.usdamount = product * in.usdotbase;
                v.amount = product * in.zwgotbase;
            } else {
                v.amount = product * in.otrate;
            }
        } else {
            v.amount = product;
        }
    }
    // Kept amounts pass through this rounding too.
    v.amount = b10cents(v.amount);
    v.usdamount = b10cents(v.usdamount);
    return v;
}

long double postedQuantity(QChar type, long double quantity)
{
    if (type == QLatin1Char('I') || type == QLatin1Char('C') || type == QLatin1Char('L'))
        return b11threedec(quantity);
    return b10cents(quantity);
}

bool linePosted(int code, long double amount, long double usdamount, long double postedqty)
{
    // The quantity tested is the rounded one, so 0.004 of a type posted in cents does not make a
    // line count by itself.
    return code > 0 && (amount != 0 || usdamount != 0 || postedqty != 0);
}

long double cashInLieu(long double days, long double lrate) { return b10cents(days * lrate); }

std::optional<int> deductionCodeFromText(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    QString digits;
    // Length is taken before trimming, and four characters guarantee that both positions read
    // below exist. "123" reads as 123, "12 Union" as 12 and "5 Union" as 5.
    if (text.size() < 4) {
        digits = text.trimmed();
    } else {
        digits = text.at(0);
        if (text.at(1) != QLatin1Char(' '))
            digits += text.at(1);
    }
    const std::optional<int> v = textToInt(digits);
    if (!v)
        return std::nullopt;
    return *v;
}

bool typedDeductionCodeRefused(int code) { return (code >= 88 && code <= 140) || code > 190; }
bool pickedDeductionCodeRefused(int code) { return code == 0 || (code >= 88 && code <= 139) || code > 190; }

MedicalAid automaticMedicalAid(const MedicalMembers& who, const SchemeRates& r, int maxdeps, long double maxemployer)
{
    MedicalAid m;
    if (who.self) {
        m.employee += r.self;
        m.employer += r.cself;
    }
    if (who.spouse) {
        m.employee += r.spouse;
        m.employer += r.cspouse;
    }
    if (who.kids > 0) {
        m.employee += who.kids * r.kids;
        m.employer += who.kids * r.ckids;
    }
    // For these children the employee carries the employer's share as well; they are counted in
    // addition to `kids`.
    if (who.kidsOnEmployee > 0)
        m.employee += who.kidsOnEmployee * (r.kids + r.ckids);
    int n = who.deps;
    if (n > 0) {
        m.dependants += n * r.deps;
        // Dependants above the limit cost their employer share to the dependants' column. With 5
        // dependants, a limit of 3 and rates of 10 and 4, dependants come to 50 + 8 = 58 and the
        // employer pays 12.
        if (maxdeps > 0 && maxdeps < n) {
            m.dependants += (n - maxdeps) * r.cdeps;
            n = maxdeps;
        }
        m.employer += n * r.cdeps;
    }
    if (maxemployer > 0 && maxemployer < m.employer) {
        const long double excess = m.employer - maxemployer;
        m.employer = maxemployer;
        if (m.dependants - excess < 0) {
            m.dependants = 0;
            m.employee += excess;
        } else {
            m.dependants -= excess;
        }
    }
    return m;
}

QString loanText(long double value)
{
    return formatFloat(value, value > 10000 ? QStringLiteral("#,###,###,##0") : QStringLiteral("#,###,###,##0.##"));
}

long double categoryDayRate(int daysoff, const std::array<long double, 7>& day)
{
    switch (daysoff) {
    case 0: return day[0];
    case 1: return day[6];
    case 2: case 3: case 4: case 5: case 6: return day[size_t(daysoff - 1)];
    default: return 0;
    }
}

std::optional<long double> categoryAllowance(long double rate, long double usdportion, long double normaltime,
                                             long double days)
{
    if (normaltime <= 0)
        return std::nullopt;
    // The daily portion is rounded before it is subtracted: 260 over 26 days is 10, so a rate of
    // 20 for 3 days gives 30. A portion above the rate gives a negative allowance.
    const long double daily = b10cents(usdportion / normaltime);
    return b10cents((rate - daily) * days);
}

int categoryLine(const std::array<int, 10>& codes, const std::array<long double, 10>& amounts, int catcode)
{
    // Searching from the end makes the last line win when the code appears twice.
    for (int n = 10; n >= 1; --n)
        if (codes[size_t(n - 1)] == catcode)
            return n;
    // Only the amount is tested here, so a line that has another code but no amount can be taken.
    for (int n = 1; n <= 10; ++n)
        if (amounts[size_t(n - 1)] == 0)
            return n;
    return 0;
}

bool leaveAllowanceFeasible(long double days) { return days >= 0 && days <= 300; }

} // namespace qv::wage
