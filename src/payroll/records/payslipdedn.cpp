#include "payroll/records/payslipdedn.h"

#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/calc/earninglines.h"
#include "payroll/calc/netrounding.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipfields.h"
#include "payroll/records/payslipallow.h"
#include "payroll/records/paysliplines.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qv {

namespace {

using payhelp::is;
using payhelp::cents;

struct PaydednCopy {
    std::array<PaydednRecord, 21> lines{};
};
PaydednCopy& copy() { return currentSession().kept<PaydednCopy>(); }

using payhelp::ordinaryRun;
using payhelp::finalFds;
bool itemised() { return is(paygen().twocurrlines, "Y"); }

QString codeFlag(int code)
{
    const Context& c = ctx();
    if (code > 500 && code - 290 < int(c.dednusd.size())) return c.dednusd[size_t(code - 290)].trimmed();
    return code >= 0 && code < int(c.dednusd.size()) ? c.dednusd[size_t(code)].trimmed() : QString();
}

QString codeDesc(int code)
{
    const Context& c = ctx();
    if (code > 500 && code - 290 < int(c.dedndesc.size())) return c.dedndesc[size_t(code - 290)].trimmed();
    return code >= 0 && code < int(c.dedndesc.size()) ? c.dedndesc[size_t(code)].trimmed() : QString();
}

enum class Limit { None, LineNumber, ZwgCount };

// One line of the list. `code` is the code the line carries (0 when codes are not itemised);
// a ZWG line that is limited and above the payslip's limit, or any line that finds no list
// entry, goes to the overflow of its currency.
void addLine(int code, long double amount, const QString& desc, bool usdLine, bool counts, Limit limit, bool usdpay = false)
{
    LinesRegisters& r = linesregs();
    PayEmployee& e = payemp();
    if (amount == 0) return;
    if (!usdLine && limit != Limit::None) {
        const int about = limit == Limit::ZwgCount ? r.zwglinecount : r.linecounter;
        if (about > r.maxdednlines) {
            r.dednoverflow += double(amount);
            return;
        }
    }
    if (r.linecounter < 1 || r.linecounter > 20) {
        if (usdLine)
            e.extraoverflow += double(amount);
        else
            r.dednoverflow += double(amount);
        return;
    }
    PayslipDednLine& l = r.dednlines[size_t(r.linecounter)];
    l.code = code;
    l.amount = double(amount);
    l.desc = desc.left(20);
    const QString flag = code > 0 ? codeFlag(code) : QString();
    l.currency = flag.isEmpty() ? QString(usdLine ? QStringLiteral("Y") : QStringLiteral("N")) : flag;
    l.usdpay = usdpay;
    if (usdpay) l.currency = QStringLiteral("Y");
    ++r.linecounter;
    if (counts) ++r.zwglinecount;
}

// The amount into the control accumulators, with the employer's share.
void control(int code, long double amount, bool usd, long double employer = 0)
{
    if (amount == 0 && employer == 0) return;
    adddeductionline(code, amount, usd, employer, usd);
}

} // namespace

const PaydednRecord& paydednrecord(int line)
{
    static const PaydednRecord none{};
    return line >= 1 && line <= 20 ? copy().lines[size_t(line)] : none;
}

void markusddedncodes()
{
    Context& c = ctx();
    for (int code = 191; code <= 499 && code < int(c.dednusd.size()); ++code)
        c.dednusd[size_t(code)] = QStringLiteral("Y");
}

void buildstatlines()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const PayGen& g = paygen();
    markusddedncodes();
    const bool item = itemised();
    const bool ordinary = ordinaryRun(c);
    const bool fds = finalFds(c);

    // PAYE and its adjustments
    const double zwgpaye = cents(e.zwgpayeamt);
    if (!c.usdmode) {
        addLine(item ? 100 : 0, zwgpaye, QStringLiteral("PAYE"), false, true, Limit::None);
        control(100, zwgpaye, false);
    }
    if (is(c.q1flag96, "Y")) {
        const double adj = cents(e.zwgpayeadjust);
        addLine((item || is(c.p7flag122, "N")) ? 131 : 0, adj, QStringLiteral("ZWG PAYE Adj"), false, true, Limit::None);
        control(131, adj, false);
    }
    const double usdpaye = cents(e.usdpayeamt);
    addLine(item ? 111 : 0, usdpaye, QStringLiteral("US$ PAYE"), true, false, Limit::None);
    control(111, usdpaye, true);
    if (is(c.q1flag96, "Y")) {
        const double adj = cents(e.usdpayeadjust);
        addLine(132, adj, QStringLiteral("US$ PAYE Adj"), true, false, Limit::None);
        control(132, adj, true);
    }

    if (ordinary && !fds) buildcontriblines();

    // negative pay
    if (ordinary) {
        const double negbf = cents(e.m2negbf);
        addLine(item ? 89 : 0, negbf, QStringLiteral("Negative B/F"), false, c.bothmode, Limit::None);
        control(89, negbf, false);
        if (is(g.paycurrency, "U")) {
            const double usdnegbf = cents(e.m2nstnegbf);
            addLine(item ? 118 : 0, usdnegbf, QStringLiteral("US$ Neg B/F"), true, false, Limit::None);
            control(118, usdnegbf, true);
        }
    }
    // The net rounded last period comes back off this one (the net took it off): the control
    // totals count it as the rounding deduction, so that their net pay is the gross less the
    // deductions, the nets stored. The US$ one, where the US$ net took it, as deduction 85.
    if (runroundsnet() && !is(c.c3finalfds, "Y") && hasperiodpay()) {
        control(99, cents(e.m2roundbf), false);
        if (c.bothmode || c.pcentmode)
            control(85, cents(e.m2uroundbf), true);
    }
    const QString kind = linesregs().payslipkind;
    if (!is(kind, "Y") && !is(kind, "M") && (c.bothmode || c.pcentmode)) {
        const double usdneg = cents(e.m2nstnegall);
        addLine(117, usdneg, QStringLiteral("US$ Neg Pay"), true, false, Limit::None);
        control(117, usdneg, true);
    }

    if (ordinary && !fds) {
        buildslotlines();
        const double savings = cents(e.m2savings);
        const bool counts = is(codeFlag(95), "N") || is(c.p7flag122, "E") || is(c.p7flag122, "C");
        addLine(95, savings, QStringLiteral("Savings"), false, counts, Limit::ZwgCount);
        control(95, savings, false);
    }
}

void buildcontriblines()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const bool item = itemised();
    const long double periods = e.periodsnow > 0 ? e.periodsnow : 1;
    auto times = [&](long double v) { return cents(v * periods); };
    const bool monthly = is(c.c2paid, "M") || is(c.c2monthend, "Y");
    const bool pensionOk = monthly || is(c.c2f2, "N");
    const bool necOk = monthly || is(c.c2f3, "N");
    const bool unionOk = monthly || is(c.c2f4, "N");
    const bool medOk = monthly || is(c.c2f5, "N");

    struct Row {
        bool built;        // the company's pay frequency allows the line
        bool always;       // added whether itemised or not
        int code;
        long double amount, employer;
        QString desc;
        bool usd;
        Limit limit;
    };
    const int funeralCode = is(codeFlag(86), "Y") ? 124 : 86;
    // With loan code names printed, the loans repaid from his US$ pay stand on their own codes'
    // lines: the US$ loan line carries only what none of those lines does.
    long double usdloanline = e.usdloanrepaytotal;
    if (is(c.q1flag46, "Y"))
        for (const PayEmployee::DednSlot& s : e.dednslots)
            if (s.code > 500 && s.usdpay) usdloanline -= s.amount;
    const std::vector<Row> rows = {
        {true, false, 91, times(e.m2nssae), times(e.m2nssac), c.nssacaption, false, Limit::None},
        {true, false, 81, times(e.m2nssaue), times(e.m2nssauc), c.nssacaption, true, Limit::None},
        {pensionOk, false, 90, times(e.m2pensione), times(e.m2pensionc), QStringLiteral("Pension"), false, Limit::LineNumber},
        {pensionOk, false, 88, times(e.pension2e), times(e.pension2c), QStringLiteral("2nd Pension"), false, Limit::LineNumber},
        {pensionOk, true, 84, times(e.m2penue), times(e.m2penuc), QStringLiteral("US$ Pension"), true, Limit::None},
        {true, true, 82, times(e.m2usdnece), times(e.m2usdnecc), c.neccaption, true, Limit::None},
        {necOk, false, 92, times(e.m2nece), times(e.m2necc), c.neccaption, false, Limit::LineNumber},
        {medOk, false, 93, times(c.m2medaide), times(c.m2medaidc), QStringLiteral("Medical Aid"), false, Limit::LineNumber},
        {medOk, false, 83, times(c.m2nstmedaide), times(c.m2nstmedaidc), QStringLiteral("US$ Med Aid"), true, Limit::None},
        {unionOk, false, 94, times(e.m2union), 0, QStringLiteral("Union"), false, Limit::LineNumber},
        {true, true, 115, times(e.m2usdunion), 0, QStringLiteral("US$ Union"), true, Limit::None},
        {true, false, 125, times(e.m2zunionb), 0, QStringLiteral("Union2"), false, Limit::LineNumber},
        {true, true, 126, times(e.m2uunionb), 0, QStringLiteral("US$ Union2"), true, Limit::None},
        {is(c.q1flag46, "N"), true, 98, cents(e.loanrepaytotal), 0, QStringLiteral("Loan Dedn"), false, Limit::LineNumber},
        {true, true, 114, cents(e.usdloanrepaytotal), 0,
         codeDesc(114).isEmpty() ? QStringLiteral("US$ Loan") : codeDesc(114), true, Limit::None},
        {true, false, funeralCode, times(e.m2fune), times(e.m2func), QStringLiteral("Funeral Ins"), funeralCode == 124,
         Limit::LineNumber},
    };
    for (const Row& row : rows) {
        if (!row.built) continue;
        control(row.code, row.amount, row.usd, row.employer);
        const long double printed = row.code == 114 ? cents(usdloanline) : row.amount;
        if (row.always || item) addLine(row.code, printed, row.desc, row.usd, !row.usd, row.limit);
    }
}

void buildslotlines()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    LinesRegisters& r = linesregs();
    // Every slot the employee's deduction lines were loaded into, not the first ten alone: a line
    // in a later slot is deducted from his pay like any other, so it is a line of his payslip too
    // (past the payslip's limit, on its sundry line).
    for (int i = 1; i <= 20; ++i) {
        const PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
        if (s.code == 0 || s.amount == 0) continue;
        if (s.code > 500 && !is(c.q1flag46, "Y")) continue;
        // A loan code's line stands in the currency it was repaid from (the flags the code table
        // keeps at the loan codes' places are those of codes 211 on, which this run marks US$).
        const bool counts = s.code > 500 ? !s.usdpay : !s.usdpay && !(c.bothmode && !is(codeFlag(s.code), "N"));
        if (counts && r.zwglinecount >= r.maxdednlines) {
            r.dednoverflow += s.amount;
            continue;
        }
        QString desc = codeDesc(s.code);
        if (s.code > 500)
            for (const PayEmployee::LoanLine& l : e.loanlines)
                if (l.code == s.code && !l.loanno.isEmpty()) {
                    const QString ownDesc = codeDesc(s.code);
                    desc = ownDesc.isEmpty() ? l.loanno : ownDesc;
                    break;
                }
        addLine(s.code, s.amount, desc, !counts, counts, Limit::None, s.usdpay);
    }
}

void writepaydedn()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    LinesRegisters& r = linesregs();
    markusddedncodes();
    const bool ordinary = ordinaryRun(c);
    const bool fds = finalFds(c);
    const bool twoBlocks = is(c.p7flag122, "E") || c.pcentmode;

    struct Entry {
        int code;
        double amount;
        QString desc;
    };
    std::vector<Entry> zwg, usd;
    if (is(c.callmode, "C")) {
        for (int n = 1; n <= 20; ++n) {
            const PayslipDednLine& l = r.dednlines[size_t(n)];
            QString desc;
            if (l.code <= 500)
                desc = codeDesc(l.code);
            else
                desc = is(c.q1flag46, "Y") ? l.desc : codeDesc(l.code);
            if (l.code == 90 && !c.p7penname.trimmed().isEmpty()) desc = c.p7penname.trimmed();
            if (l.code == 94 && !c.p7unionname.trimmed().isEmpty()) desc = c.p7unionname.trimmed();
            if (desc.isEmpty()) desc = l.desc;

            bool write = l.amount != 0 && l.code >= 1 && ordinary;
            if (!ordinary)
                write = (l.code == 99 && l.amount != 0 && is(c.p7flag125, "Y")) || l.code == 100 || l.code == 111;
            if (!write) continue;
            QString flag = codeFlag(l.code);
            if (l.code == 81 || l.code == 82 || l.code == 126 || l.usdpay) flag = QStringLiteral("Y");
            else if (l.code > 500) flag = QStringLiteral("N");
            const bool usdLine = is(flag, "Y") && twoBlocks;
            (usdLine ? usd : zwg).push_back(Entry{l.code, l.amount, desc.left(20)});
        }
        // The local lines past the payslip's limit went to the overflow, which only the condensed
        // record prints: this record keeps it as one sundry line of its own, so that its lines
        // are every deduction taken. The company layout "P" prints the overflow from the
        // condensed record beside these lines, so it is left out there.
        if (ordinary && r.dednoverflow != 0 && !is(c.p7flag68, "P"))
            zwg.push_back(Entry{0, cents(r.dednoverflow), kSundryDedns});
    }

    std::array<PaydednRecord, 21> rec{};
    // ZWG block: lines 1 to 10 beside a US$ block, else the whole row.
    const int zwgLast = twoBlocks ? 10 : 20;
    const bool zwgFits = int(zwg.size()) <= zwgLast;
    double zwgSundry = 0;
    int k = 1;
    for (const Entry& p : zwg) {
        if (zwgFits || k < zwgLast)
            rec[size_t(k++)] = PaydednRecord{p.code, p.amount, p.desc};
        else
            zwgSundry += p.amount;
    }
    if (!zwgFits) rec[size_t(zwgLast)] = PaydednRecord{0, zwgSundry, kSundryZwg};
    // US$ block: lines 11 to 19, the tenth and later US$ lines summed on line 20.
    double usdSundry = 0;
    int usdSummed = 0;
    QString singleDesc;
    int singleCode = 0;
    k = 11;
    for (const Entry& p : usd) {
        if (k <= 19) {
            rec[size_t(k++)] = PaydednRecord{p.code, p.amount, p.desc};
        } else {
            usdSundry += p.amount;
            ++usdSummed;
            singleDesc = p.desc;
            singleCode = p.code;
        }
    }
    if (usdSummed > 0 && usdSundry != 0)
        rec[20] = usdSummed > 1 ? PaydednRecord{20, usdSundry, kSundryUsd} : PaydednRecord{singleCode, usdSundry, singleDesc};
    copy().lines = rec;

    // The slots' column names, made once rather than for every employee.
    struct SlotNames {
        QString code, desc, amount;
    };
    static const std::array<SlotNames, 21> names = [] {
        std::array<SlotNames, 21> a;
        for (int n = 1; n <= 20; ++n) {
            const QString s = QString::number(n);
            a[size_t(n)] = {QStringLiteral("P4DED") + s, QStringLiteral("P4DESC") + s, QStringLiteral("P4AMT") + s};
        }
        return a;
    }();
    RowFields f;
    f.reserve(80);
    for (int n = 1; n <= 20; ++n) {
        const SlotNames& slot = names[size_t(n)];
        f.emplace_back(slot.code, rec[size_t(n)].code);
        f.emplace_back(slot.desc, rec[size_t(n)].desc.left(20));
        f.emplace_back(slot.amount, rec[size_t(n)].amount);
    }
    f.emplace_back(QStringLiteral("P4LVEDUE"), double(e.m2lvedue));
    if (ordinary && !fds) {
        f.emplace_back(QStringLiteral("P4LVETAKEN"), double(e.m2lvetaken));
        f.emplace_back(QStringLiteral("P4LOANAMT"), cents(e.loanrepaytotal));
        f.emplace_back(QStringLiteral("P4LOANBAL"), cents(e.loanbaltotal));
        f.emplace_back(QStringLiteral("P4USLOANAMT"), cents(e.usdloanrepaytotal));
        f.emplace_back(QStringLiteral("P4USLOANBAL"), cents(e.usdloanbaltotal));
    }
    f.emplace_back(QStringLiteral("P4RETURNLVE"), returnfromleavetext(paygen().m1lveflag).left(25));

    // the account that receives the pay
    const PayReceiver rc = payreceiver();
    const bool cashOrCheque = is(c.m1pmethod, "C") || is(c.m1pmethod, "Q");
    if (rc.found && is(c.p7flag99, "Y")) {
        if (is(c.m1pmethod, "B") || is(c.m1pmethod, "Z")) {
            f.emplace_back(QStringLiteral("P4BANK"), rc.bank);
            f.emplace_back(QStringLiteral("P4BRANCH"), rc.branch);
            f.emplace_back(QStringLiteral("P4ACNT"), rc.account.left(20));
        }
    } else if (!cashOrCheque) {
        if (c.usdmode && is(c.m1whichacnt, "Y")) {
            f.emplace_back(QStringLiteral("P4BANK"), e.m1nstbank);
            f.emplace_back(QStringLiteral("P4BRANCH"), e.m1nstbranch);
            f.emplace_back(QStringLiteral("P4ACNT"), e.m1nstacnt.left(20));
        } else {
            f.emplace_back(QStringLiteral("P4BANK"), c.m1bank);
            f.emplace_back(QStringLiteral("P4BRANCH"), c.m1branch);
            if (c.m1bank > 0) f.emplace_back(QStringLiteral("P4ACNT"), c.m1acnt.left(20));
        }
    }
    if ((c.bothmode || c.pcentmode) && !is(c.m1nstpmethod, "C") && !is(c.m1nstpmethod, "Q")) {
        f.emplace_back(QStringLiteral("P4USDBANK"), e.m1nstbank);
        f.emplace_back(QStringLiteral("P4USDBRANCH"), e.m1nstbranch);
        f.emplace_back(QStringLiteral("P4USDACNT"), e.m1nstacnt.left(16));
    }
    if (rc.found && !cashOrCheque) f.emplace_back(QStringLiteral("P4PAYEE"), rc.fullname.left(30));

    try {
        writeemployeerow(QStringLiteral("QVPAYDEDN"), QStringLiteral("P4"), f, &dm().qvpaydedntbl);
    } catch (const DbError& err) {
        noteRunFailure(c.m1number, kPaydednError + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what()));
        return;
    }
    if (is(c.p7flag68, "P")) writepaylinededn();
}

} // namespace qv
