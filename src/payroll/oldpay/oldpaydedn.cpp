// The old pay generation's payslip deduction lines: PAYE first, the statutory and scheme deductions,
// the employee's own deduction codes, up to the payslip's line limit with a sundry total for what
// does not fit; the statutory deductions go into the totals of his pay point and of the company.
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/worktables.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::codeText;

// A kind of deduction in the totals of his pay point and of the company: counted once when either
// share is not 0, the employee's share in the total deductions, the employer's in the contributions.
void kindTotal(int code, long double employee, long double employer, bool usd)
{
    OldPayRun& r = oldrun();
    if (employee == 0 && employer == 0)
        return;
    for (int place : {r.pptindex, r.totalpptindex}) {
        if (place < 1 || size_t(place) >= r.dedntotals.size() || code < 0 || code > 420)
            continue;
        OldPayRun::CodeTotals& t = r.dedntotals[size_t(place)];
        ++t.count[size_t(code)];
        t.amount[size_t(code)] += employee;
        t.employer[size_t(code)] += employer;
        r.pptdedns[size_t(place)] += employee;
        r.pptemployer[size_t(place)] += employer;
        // Row 409: the pay point's total deductions and employer contributions.
        t.amount[409] += employee;
        t.employer[409] += employer;
        if (usd) {
            t.usd[409] += employee;
            t.usdemployer[409] += employer;
        }
        if (usd) {
            t.usd[size_t(code)] += employee;
            t.usdemployer[size_t(code)] += employer;
            r.pptusddedns[size_t(place)] += employee;
            r.pptusdemployer[size_t(place)] += employer;
        }
        if (r.pptindex == r.totalpptindex)
            break;
    }
}

} // namespace

void DednLines::add(const QString& text, int code, long double amount, LineRule rule, bool counted)
{
    const bool needsSwitch = rule == LineRule::CodeSwitch || rule == LineRule::CodeSwitchLimit;
    const bool limited = rule == LineRule::Limit || rule == LineRule::CodeSwitchLimit;
    if (needsSwitch && !codeswitch)
        return;
    if ((limited && next > limit) || next > 20) {
        sundry += amount;
        return;
    }
    DednLine& l = line[size_t(next)];
    l.text = text;
    l.amount = amount;
    if (codeswitch)
        l.code = code;
    ++next;
    if (counted)
        ++used;
}

int roundAllowSlotOf(const std::array<double, 7>& amounts)
{
    for (int k = 1; k <= 6; ++k)
        if (amounts[size_t(k)] == 0)
            return k;
    return 0;
}

void levycounts()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    const MtdLevies& lv = w.levies;
    const bool mandev = is(c.p7flag37, "Y"), stds = is(c.p7flag57, "Y");
    for (int place : {r.pptindex, r.totalpptindex}) {
        if (place < 1)
            continue;
        if (size_t(place) >= r.levybases.size())
            r.levybases.resize(size_t(place) + 1);
        OldPayRun::LevyBases& b = r.levybases[size_t(place)];
        b.mandevcount += mandev && lv.mandevbase != 0;
        b.usdmandevcount += mandev && lv.usdmandevbase != 0;
        b.stdscount += stds && lv.stds != 0;
        b.usdstdscount += stds && is(c.q1flag63, "Y") && lv.usdstds != 0;
        b.funeralcount += e.m2func != 0;
        b.usdwcifcount += lv.usdwcif != 0;
        if (r.pptindex == r.totalpptindex)
            break;
    }
}

int dednLineLimit(bool usdfigures, const QString& p7flag96, const QString& p7flag68, const QString& layout)
{
    if (usdfigures)
        return 20;
    if (is(p7flag96, "Y"))
        return 5;
    if (is(p7flag68, "P"))
        return 13;
    if (!is(layout, "Y") && !is(layout, "M"))
        return 10;
    return 6;
}

void deductionlines()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    OldWork& w = oldwork();
    OldPayRun& r = oldrun();
    const bool usdshare = c.bothmode || c.pcentmode;
    const bool usdfigures = usdshare && w.usdpayment;
    const bool ordinary = is(c.c2f6, "N") && !is(c.c3finalfds, "Y");
    const bool separate = !is(c.c2f6, "N");
    DednLines& d = w.dedn;
    d = DednLines{};
    d.limit = dednLineLimit(usdfigures, c.p7flag96, c.p7flag68, w.payslipkind);
    // His local rounding on the earnings side of the payslip of US$ pay.
    w.sundry = 0;
    w.roundallowslot = 0;
    if (ordinary && w.usdpayment && w.roundall != 0) {
        std::array<double, 7> amounts{};
        for (int k = 1; k <= 6; ++k)
            amounts[size_t(k)] = e.earnslots[size_t(k)].amount;
        w.roundallowslot = roundAllowSlotOf(amounts);
        if (w.roundallowslot == 0) {
            w.sundry += w.roundall;
        } else {
            PayEmployee::EarnSlot& s = e.earnslots[size_t(w.roundallowslot)];
            s = PayEmployee::EarnSlot{};
            s.code = 99;
            s.amount = double(w.roundall);
            // A line of this payslip only: never written to his earnings, or the next run of the
            // period would pay the rounding again.
            s.keep = QStringLiteral("Y");
        }
    }
    d.codeswitch = usdfigures || c.pcentmode || is(c.p7flag68, "P") || is(c.p7flag68, "N") || is(c.p7flag68, "M")
                   || is(c.p7flag68, "Y");

    // PAYE in each currency: always a line, never in the sundry total.
    const long double zpaye = b10cents(w.payesplit.zpaye), nstpaye = b10cents(w.payesplit.nstpaye);
    if (zpaye != 0 && !c.usdmode) {
        d.add(QStringLiteral("PAYE"), 100, zpaye, LineRule::Always, true);
        kindTotal(100, zpaye, 0, false);
    }
    if (nstpaye != 0) {
        d.add(QStringLiteral("US$ PAYE"), 111, nstpaye, LineRule::Always, false);
        kindTotal(111, nstpaye, 0, true);
    }

    // The statutory and scheme deductions, for the periods covered.
    if (ordinary) {
        const long double m = w.periodscovered;
        auto times = [m](long double v) { return b10cents(v * m); };
        const bool monthly = is(c.c2paid, "M") || is(c.c2monthend, "Y");
        auto every = [monthly](const QString& sw) { return monthly || is(sw, "N"); };
        struct Statutory {
            QString text;
            int code;
            long double employee, employer;
            bool when;
            LineRule rule;
            bool counted, usd;
        };
        const long double fune = times(e.m2fune);
        const bool usdfuneral = usdshare && is(codeText(c.dednusd, 86), "Y");
        const Statutory rows[] = {
            {c.nssacaption, 91, times(e.m2nssae), times(e.m2nssac), e.m2nssae != 0, LineRule::CodeSwitch, true, false},
            {c.nssacaption, 81, times(e.m2nssaue), times(e.m2nssauc), e.m2nssaue != 0, LineRule::CodeSwitch, true, true},
            {QStringLiteral("Pension"), 90, times(e.m2pensione), times(e.m2pensionc), every(c.c2f2), LineRule::CodeSwitchLimit, true, false},
            {QStringLiteral("2nd Pension"), 88, times(e.m2gratuity), times(e.m2taxable), every(c.c2f2), LineRule::CodeSwitchLimit, true, false},
            {QStringLiteral("US$ Pension"), 84, times(e.m2penue), times(e.m2penuc), every(c.c2f2), LineRule::Always, false, true},
            {c.neccaption, 82, times(e.m2usdnece), times(e.m2usdnecc), e.m2usdnece != 0, LineRule::Always, false, true},
            {c.neccaption, 92, times(e.m2nece), times(e.m2necc), every(c.c2f3), LineRule::CodeSwitchLimit, true, false},
            {QStringLiteral("Medical Aid"), 93, times((long double)c.m2medaide + c.m2medaiddep), times(c.m2medaidc), every(c.c2f5),
             LineRule::CodeSwitchLimit, true, false},
            {QStringLiteral("US$ Med Aid"), 83, times((long double)c.m2nstmedaide + c.m2umedaiddep), times(c.m2nstmedaidc), every(c.c2f5),
             LineRule::CodeSwitchLimit, false, true},
            {QStringLiteral("Union"), 94, times(e.m2union), 0, every(c.c2f4) && e.m2union != 0, LineRule::CodeSwitchLimit, true, false},
            {QStringLiteral("US$ Union"), 115, times(e.m2usdunion), 0, e.m2usdunion != 0, LineRule::Always, false, true},
            {QStringLiteral("Union2"), 125, times(e.m2zunionb), 0, e.m2zunionb != 0, LineRule::CodeSwitchLimit, true, false},
            {QStringLiteral("US$ Union2"), 126, times(e.m2uunionb), 0, e.m2uunionb != 0, LineRule::Always, false, true},
        };
        for (const Statutory& s : rows) {
            if (!s.when)
                continue;
            if (s.employee != 0)
                d.add(s.text, s.code, s.employee, s.rule, s.counted);
            kindTotal(s.code, s.employee, s.employer, s.usd);
        }
        // Loans: one line of the period's repayments (unless each loan code is its own line).
        const long double loans = b10cents(e.loanrepaytotal), usdloans = b10cents(e.usdloanrepaytotal);
        if (loans > 0 && is(c.q1flag46, "N")) {
            d.add(QStringLiteral("Loan Dedn"), 98, loans, LineRule::Limit, true);
            kindTotal(98, loans, 0, false);
        }
        if (usdloans > 0) {
            if (d.next <= d.limit && d.next <= 20) {
                d.line[size_t(d.next)].code = 114;
                d.line[size_t(d.next)].amount = usdloans;
            }
            if (d.next <= 20)
                ++d.next;
            kindTotal(114, usdloans, 0, true);
        }
        const int funcode = usdfuneral ? 124 : 86;
        if (fune != 0)
            d.add(QStringLiteral("Funeral Ins"), funcode, fune, LineRule::CodeSwitchLimit, true);
        kindTotal(funcode, fune, times(e.m2func), usdfuneral);
    }

    // Negative pay brought forward.
    if (!separate && e.m2negbf != 0) {
        d.add(QStringLiteral("Negative B/F"), 89, b10cents(e.m2negbf), LineRule::Always, c.bothmode);
        kindTotal(89, b10cents(e.m2negbf), 0, false);
    }
    if (!separate && e.m2nstnegbf != 0 && is(c.taxcurrency, "U")) {
        d.add(QStringLiteral("US$ Neg B/F"), 118, b10cents(e.m2nstnegbf), LineRule::Always, c.bothmode);
        kindTotal(118, b10cents(e.m2nstnegbf), 0, true);
    }

    // Totals without a line: the rounding brought forward (a deduction, code 99; the US$ one, code
    // 85, where his deductions take it) and the short time of each currency (codes 96 and 116,
    // outside the total deductions).
    if (ordinary && e.m2roundbf != 0)
        kindTotal(99, b10cents(e.m2roundbf), 0, false);
    if (ordinary && e.m2uroundbf != 0 && usdshare)
        kindTotal(85, b10cents(e.m2uroundbf), 0, true);
    if (!separate && c.c2pdaysleft > 0) {
        const long double shorttime = b10cents(w.t1stamt != 0 ? w.t1stamt : w.mtdlocalst);
        const long double usdshorttime = b10cents(w.m3nststamt);
        for (int place : {r.pptindex, r.totalpptindex}) {
            if (shorttime != 0 && c.m1salary != 0)
                adddedntotal(place, 96, shorttime, 0, 1, false);
            if (usdshorttime != 0 && c.m1nstsal != 0)
                adddedntotal(place, 116, usdshorttime, usdshorttime, 1, false);
            if (r.pptindex == r.totalpptindex)
                break;
        }
    }

    // His own deduction codes while the limit allows; the rest of codes 1-500 into the sundry total.
    if (ordinary) {
        int i = 1;
        for (; i <= 10 && d.used < d.limit; ++i) {
            const PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
            if (s.code == 0 || (s.code > 500 && is(c.q1flag46, "Y")))
                continue;
            const QString letter = codeText(c.dednusd, s.code);
            if (d.next <= 20) {
                DednLine& l = d.line[size_t(d.next)];
                l.code = s.code;
                l.amount = b10cents(s.amount);
                l.text = codeText(c.dedndesc, s.code);
                l.usdpay = s.usdpay;
                ++d.next;
            } else {
                d.sundry += b10cents(s.amount);
            }
            if (!s.usdpay && !(c.bothmode && letter != QLatin1String("N")))
                ++d.used;
        }
        for (; i <= 10; ++i) {
            const PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
            if (s.code >= 1 && s.code <= 500 && s.amount != 0 && !s.usdpay && (!c.bothmode || codeText(c.dednusd, s.code) == QLatin1String("N")))
                d.sundry += b10cents(s.amount);
        }
        // Savings.
        if (e.m2savings != 0)
            d.add(QStringLiteral("Savings"), 95, b10cents(e.m2savings), LineRule::Limit,
                  usdshare || codeText(c.dednusd, 95) == QLatin1String("N"));
    }

    // The payslip deduction record and line records; the employee on the payslip list.
    runOldPayStep(QStringLiteral("paydednrecord"));
    if ((is(w.payslipkind, "T") || is(w.payslipkind, "Y") || is(w.payslipkind, "M") || usdfigures)
        && (c.bothmode || c.pcentmode || c.usdmode || is(w.payslipkind, "T"))) {
        // The twenty-allowance payslip prints the employees of its list alone, in whatever
        // currency the company pays. A run of one employee lists him too: it has taken his row
        // off the list (clearemployeepayslips) with the rest of his payslip.
        // The payslip list carries his payslip kind: the twenty-allowance layout prints the kind "T".
        worklistvars().psliptype = w.payslipkind;
        f201createtmaster();
    }
}

} // namespace qv::oldpay
