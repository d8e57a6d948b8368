// The old pay generation's payslip deduction record (QVPAYDEDN) and payline record (QVPAYLINE).
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipallow.h"
#include "payroll/records/payslipfields.h"

#include <QSqlQuery>
#include <array>
#include <stdexcept>

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::codeText;

const QString kPaydednPostError = QStringLiteral("Paydedn Posting Error Employee Number ");
const QString kPaylinePostError = QStringLiteral("Payline Posting Error Employee Number ");

// Passes the row to writeemployeerow and turns a failure into a runtime_error that names the
// employee, so the message shows whose row stopped the run. The error is not swallowed: whatever
// the caller had still to write after this row is not reached.
void writeRow(const QString& table, const QString& prefix, const RowFields& f, Table* component, const QString& error)
{
    try {
        writeemployeerow(table, prefix, f, component);
    } catch (const std::exception& err) {
        // A run commits whole or not at all.
        throw std::runtime_error((error + ctx().m1number + QStringLiteral(": ") + QString::fromUtf8(err.what())).toStdString());
    }
}

// Whoever receives the employee's pay: the payee named on his own master row, read for him.
struct Payee {
    // True once m1masterman names somebody, even when no master row is found for that number; the
    // bank and branch then stay 0 and the method and name stay empty.
    bool named = false;
    QString method, account, name;
    int bank = 0, branch = 0;
};
// The account comes from the employee's own record (m1masteracnt), while the bank, branch, pay
// method and name come from the payee's master row in the same company. A blank payee number or
// 99999 means that he is paid himself, and no query is made.
Payee payeeOf()
{
    const Context& c = ctx();
    Payee p;
    const QString who = c.m1masterman.trimmed();
    if (who.isEmpty() || who == QLatin1String("99999"))
        return p;
    p.named = true;
    p.account = c.m1masteracnt.trimmed();
    QSqlQuery q = dm().ibquorin.exec(
        QStringLiteral("select m1bank, m1branch, m1pmethod, m1first, m1name from qvmaster where m1comp = ? and m1number = ?"),
        {c.c2comp, who});
    if (q.next()) {
        p.bank = q.value(0).toInt();
        p.branch = q.value(1).toInt();
        p.method = q.value(2).toString().trimmed();
        // The outer trim drops the joining blank when the first name or the surname is empty.
        p.name = (q.value(3).toString().trimmed() + QLatin1Char(' ') + q.value(4).toString().trimmed()).trimmed();
    }
    return p;
}

// The caption of one earnings slot, numbered from 1.
QString slotShort(int slot)
{
    const Context& c = ctx();
    const int code = payemp().earnslots[size_t(slot)].code;
    // Tested before the codes, because deductionlines gives its rounding slot code 99, which would
    // otherwise take its caption from allowshort. The slot number is 0 when no rounding was
    // placed, and so matches no slot.
    if (slot == oldwork().roundallowslot)
        return kRoundAllow;
    if (code == 101)
        return QStringLiteral("Round Up");
    if (code == 102)
        return QStringLiteral("Round Down");
    QString s;
    a79smallname(codeText(c.allowshort, code), s, 12);
    return s;
}

} // namespace

// Lays the entries out in 20 columns, local ones from column 1 and US$ ones from column 11, each
// side in the order of the entries. With 3 local and 2 US$ entries, columns 1 to 3 and 11 to 12
// are filled. What finds no column is added to the sundry amount, which is placed last, when it is
// known which columns are free.
DednColumns dednColumnsOf(const std::vector<DednEntry>& entries, int limit, long double sundry)
{
    DednColumns o;
    int local = 0, usd = 10;
    for (const DednEntry& e : entries) {
        const int col = e.usd ? ++usd : ++local;
        // A column counts as taken by its text or its amount, so an entry of 0 with a caption
        // keeps its place. The counter has moved on even when the entry goes to the sundry amount,
        // so the next one tries the following column.
        if (col > 20 || !o.col[size_t(col)].text.isEmpty() || o.col[size_t(col)].amount != 0) {
            sundry += e.amount;
            continue;
        }
        o.col[size_t(col)] = DednLine{e.code, e.amount, e.text};
        o.usdside[size_t(col)] = e.usd;
    }
    if (sundry != 0) {
        // The sundry amount goes just after the line limit, held within columns 1 to 20: a limit
        // of 6 gives column 7, and a limit of 20 gives column 20.
        int col = std::min(std::max(limit, 0) + 1, 20);
        const auto taken = [&o](int k) { return !o.col[size_t(k)].text.isEmpty() || o.col[size_t(k)].amount != 0; };
        // With a limit of 10 the sundry column is 11, the first US$ one. If a US$ deduction is
        // there and only 4 local columns are filled, the search goes down from 11 and stops at
        // column 10.
        if (taken(col) && o.usdside[size_t(col)]) {
            // Never into a US$ column: the free column nearest below, else the last local one.
            int k = col;
            while (k >= 1 && taken(k))
                --k;
            // No column from the sundry one down is free: the search restarts at 20 and stops at
            // the highest column not marked as US$, which can be an empty one.
            if (k < 1)
                for (k = 20; k >= 1 && o.usdside[size_t(k)]; --k) {
                }
            col = std::max(k, 1);
        }
        // A local deduction already in the column is merged, not overwritten, so the columns still
        // add up to the same total. With 20 in column 7 and a sundry amount of 50, the column
        // becomes 70 with code 0 and the general caption.
        if (taken(col))
            sundry += o.col[size_t(col)].amount;
        o.col[size_t(col)] = DednLine{0, sundry, kOtherDedns};
        o.usdside[size_t(col)] = false;
    }
    return o;
}

// Turns the lines that deductionlines left in w.dedn into the columns of the deduction record,
// then adds the leave, loan, bank and payee fields and writes the row. It must therefore run after
// the lines are complete. The lines themselves are only read, as paylinerecord takes its
// deductions from them too.
void postpaydedn()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    const OldWork& w = oldwork();
    const bool ordinary = is(c.c2f6, "N");
    const bool twocurr = c.bothmode || c.pcentmode;
    std::vector<DednEntry> entries;
    for (int i = 1; i <= 20; ++i) {
        const DednLine& l = w.dedn.line[size_t(i)];
        const int code = l.code;
        // Codes above 500 are looked up 290 lower in the caption and currency tables, so 501 reads
        // entry 211. The code stored on the record is not shifted.
        const int index = code > 500 ? code - 290 : code;
        // An ordinary run writes each line that has both a code and an amount. Any other run keeps
        // only the PAYE lines, 100 and 111, and a code 99 amount when p7flag125 is Y.
        const bool write = ordinary ? (l.amount != 0 && code > 0)
                                    : (code == 100 || code == 111 || (code == 99 && l.amount != 0 && is(c.p7flag125, "Y")));
        if (!write)
            continue;
        // The caption comes from the code table, except that codes above 500 keep the line's own
        // text when q1flag46 is Y.
        QString text = code > 500 && is(c.q1flag46, "Y") ? l.text : codeText(c.dedndesc, index);
        // The pension and the union show the names set up for them instead of the table's caption.
        if (code == 90)
            text = c.p7penname.trimmed();
        else if (code == 94)
            text = c.p7unionname.trimmed();
        // A code without a caption falls back on the text the line was given; an empty text with
        // an amount would print a figure with nothing beside it.
        if (text.isEmpty())
            text = l.text;
        // Codes 81, 82 and 126 count as US$ whatever their letter in the currency table, and so
        // does a line marked as US$ pay.
        const bool letterY = code == 81 || code == 82 || code == 126 || l.usdpay || codeText(c.dednusd, index) == QLatin1String("Y");
        DednEntry d;
        // With q1flag9 at N the codes are stored as 0; the currency side and the caption were
        // worked out from the real code above.
        d.code = is(c.q1flag9, "N") ? 0 : code;
        d.amount = l.amount;
        d.text = text;
        // Two-currency pay keeps its US$ deductions on the US$ side.
        d.usd = twocurr && code != 97 && letterY;
        entries.push_back(d);
    }
    const DednColumns cols = dednColumnsOf(entries, w.dedn.limit, w.dedn.sundry);
    RowFields f;
    f.reserve(72);   // 20 lines of three columns and the rest: one allocation
    for (int k = 1; k <= 20; ++k) {
        const QString n = QString::number(k);
        const DednLine& col = cols.col[size_t(k)];
        f.emplace_back(QStringLiteral("P4DED") + n, col.code);
        f.emplace_back(QStringLiteral("P4AMT") + n, double(col.amount));
        f.emplace_back(QStringLiteral("P4DESC") + n, col.text.left(20));
    }
    f.emplace_back(QStringLiteral("P4LVEDUE"), double(e.m2lvedue));
    if (ordinary && !is(c.c3finalfds, "Y")) {
        f.emplace_back(QStringLiteral("P4LVETAKEN"), double(e.m2lvetaken));
        f.emplace_back(QStringLiteral("P4LOANAMT"), double(b10cents(e.loanrepaytotal)));
        f.emplace_back(QStringLiteral("P4LOANBAL"), double(b10cents(e.loanbaltotal)));
        f.emplace_back(QStringLiteral("P4USLOANAMT"), double(b10cents(e.usdloanrepaytotal)));
        f.emplace_back(QStringLiteral("P4USLOANBAL"), double(b10cents(e.usdloanbaltotal)));
    }
    f.emplace_back(QStringLiteral("P4RETURNLVE"), returnfromleavetext(paygen().m1lveflag).left(25));
    // Whoever receives the pay: the payee read for this employee, never one an earlier employee left.
    const Payee payee = payeeOf();
    if (payee.named && is(c.p7flag99, "Y")) {
        // Only methods B and Z carry bank details; for another method the fields are written as 0
        // and blank, not left out of the row.
        const bool bank = is(payee.method, "B") || is(payee.method, "Z");
        f.emplace_back(QStringLiteral("P4BANK"), bank ? payee.bank : 0);
        f.emplace_back(QStringLiteral("P4BRANCH"), bank ? payee.branch : 0);
        f.emplace_back(QStringLiteral("P4ACNT"), bank ? payee.account.left(20) : QString());
    } else if ((c.usdmode && is(c.m1whichacnt, "Y"))
               || (is(paygen().mixedyear, "Y") && is(c.m1whichacnt, "Y") && is(c.m1pmethod, "C"))) {
        f.emplace_back(QStringLiteral("P4BANK"), e.m1nstbank);
        f.emplace_back(QStringLiteral("P4BRANCH"), e.m1nstbranch);
        f.emplace_back(QStringLiteral("P4ACNT"), e.m1nstacnt.left(20));
    } else {
        f.emplace_back(QStringLiteral("P4BANK"), c.m1bank);
        f.emplace_back(QStringLiteral("P4BRANCH"), c.m1branch);
        f.emplace_back(QStringLiteral("P4ACNT"), c.m1bank > 0 ? c.m1acnt.left(20) : QString());
    }
    // The US$ account has its own columns beside the main bank fields, and its number is cut at 16
    // characters, not 20.
    if (twocurr) {
        f.emplace_back(QStringLiteral("P4USDBANK"), e.m1nstbank);
        f.emplace_back(QStringLiteral("P4USDBRANCH"), e.m1nstbranch);
        f.emplace_back(QStringLiteral("P4USDACNT"), e.m1nstacnt.left(16));
    }
    // The payee's name does not depend on p7flag99 as the bank fields do, and it is the employee's
    // own pay method, C or Q, that leaves it blank.
    f.emplace_back(QStringLiteral("P4PAYEE"),
                   payee.named && !is(c.m1pmethod, "C") && !is(c.m1pmethod, "Q") ? payee.name.left(30) : QString());
    writeRow(QStringLiteral("QVPAYDEDN"), QStringLiteral("P4"), f, &dm().qvpaydedntbl, kPaydednPostError);
    if (is(c.p7flag68, "P")) {
        // The pre-printed layout: lines 11 to 13 and the sundry total on the payline record.
        RowFields p;
        // These come straight from w.dedn, in the order the lines were added, and not from the
        // columns laid out above. P7QTY holds the deduction code here, not a quantity.
        for (int k = 1; k <= 3; ++k) {
            const DednLine& l = w.dedn.line[size_t(10 + k)];
            p.emplace_back(QStringLiteral("P7AMT%1").arg(k), double(l.amount));
            p.emplace_back(QStringLiteral("P7QTY%1").arg(k), double(l.code));
            p.emplace_back(QStringLiteral("P7ADESC%1").arg(k), l.text);
        }
        if (w.dedn.sundry > 0) {
            p.emplace_back(QStringLiteral("P7AMT4"), double(w.dedn.sundry));
            p.emplace_back(QStringLiteral("P7ADESC4"), QStringLiteral("Sundry Dedns"));
        }
        writeRow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), p, &dm().qvpaylinetbl, kPaylinePostError);
    }
}

namespace {

// The payslip line record's numbered columns' names (P7QTY1, P7DAMT11, ...), made once.
struct PaylineNames {
    // Indexed from 1 like the columns, so element 0 stays empty.
    std::array<QString, 12> qty, amt, adesc, damt, ddesc;
    PaylineNames()
    {
        for (int k = 1; k <= 11; ++k) {
            const QString n = QString::number(k);
            qty[size_t(k)] = QStringLiteral("P7QTY") + n;
            amt[size_t(k)] = QStringLiteral("P7AMT") + n;
            adesc[size_t(k)] = QStringLiteral("P7ADESC") + n;
            damt[size_t(k)] = QStringLiteral("P7DAMT") + n;
            ddesc[size_t(k)] = QStringLiteral("P7DDESC") + n;
        }
    }
};
const PaylineNames& paylineNames()
{
    static const PaylineNames names;
    return names;
}

} // namespace

// Writes one of two forms: for layout T the earnings slots past the tenth, for the condensed
// layouts five earnings, a sundry earning, the deductions and the bank. Other layouts get no row
// from here.
void paylinerecord()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    OldWork& w = oldwork();
    const QString layout = w.payslipkind.trimmed();
    const PaylineNames& nm = paylineNames();
    RowFields f;
    f.reserve(80);   // the payline row's columns: one allocation
    if (layout == QLatin1String("T")) {
        // The two-column form carries the lines past the tenth only for an allowance record that
        // walked ten; one that walked twenty holds them already, and their copy here would print
        // lines 11 to 15 a second time and 16 to 20 among the deductions.
        if (payallowWalk(layout) >= 20) return;
        // Slots 11 to 15 use the allowance columns and slots 16 to 20 borrow the deduction
        // columns, with the quantity in P7DAMT1 to 5 and the amount five columns on. Slot 17 has
        // its quantity in P7DAMT2, its amount in P7DAMT7 and its caption in P7DDESC2.
        for (int k = 1; k <= 5; ++k) {
            const PayEmployee::EarnSlot& s = e.earnslots[size_t(10 + k)];
            f.emplace_back(nm.qty[size_t(k)], s.quantity);
            f.emplace_back(nm.amt[size_t(k)], s.amount);
            f.emplace_back(nm.adesc[size_t(k)], slotShort(10 + k));
            const PayEmployee::EarnSlot& t = e.earnslots[size_t(15 + k)];
            f.emplace_back(nm.damt[size_t(k)], t.quantity);
            f.emplace_back(nm.damt[size_t(k + 5)], t.amount);
            f.emplace_back(nm.ddesc[size_t(k)], slotShort(15 + k));
        }
        writeRow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), f, &dm().qvpaylinetbl, kPaylinePostError);
        return;
    }
    // The mini, small and analysis layouts print the condensed lines of every employee they
    // select, the bordered kind among them (an employee with a US$ salary beside his local pay),
    // as pay generation writes them.
    const bool condensed = layout == QLatin1String("Y") || layout == QLatin1String("M") || layout == QLatin1String("N");
    const bool borderedInSmall = layout == QLatin1String("B") && (is(c.p7flag68, "Y") || is(c.p7flag68, "M") || is(c.p7flag68, "N"));
    if (!condensed && !borderedInSmall)
        return;
    // A copy, because the captions may be padded below for this record alone; the lines in w.dedn
    // must keep their plain text.
    std::array<DednLine, 21> lines = w.dedn.line;
    if (is(c.p7flag68, "N"))
        for (int k = 1; k <= 20; ++k)
            lines[size_t(k)].text = a22rightjustify(lines[size_t(k)].text, 12);
    for (int k = 1; k <= 5; ++k) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(k)];
        f.emplace_back(nm.qty[size_t(k)], s.quantity);
        f.emplace_back(nm.amt[size_t(k)], s.amount);
        f.emplace_back(nm.adesc[size_t(k)], slotShort(k));
    }
    // Slots 6 to 10 in one sundry amount, with the local sundry allowance (his rounding when slots
    // 1 to 6 are taken).
    long double sundryallow = w.sundry;
    for (int k = 6; k <= 10; ++k)
        sundryallow += e.earnslots[size_t(k)].amount;
    const PayEmployee::EarnSlot& six = e.earnslots[6];
    f.emplace_back(QStringLiteral("P7AMT6"), double(sundryallow));
    // The slot's own caption is kept only when the sum equals slot 6 alone. With 40 in slot 6 and
    // nothing else it keeps its name; with 15 more in slot 7 the amount is 55 and reads "Sundry".
    f.emplace_back(QStringLiteral("P7ADESC6"), sundryallow == (long double)six.amount ? slotShort(6) : QStringLiteral("Sundry"));
    f.emplace_back(QStringLiteral("P7QTY6"), six.quantity);
    const long double sundry = w.dedn.sundry;
    // "Paid By" of every layout that prints these lines, the payroll analysis among them.
    f.emplace_back(QStringLiteral("P7PAYMETHOD"), w.paytext);
    if (layout == QLatin1String("N")) {
        f.emplace_back(QStringLiteral("P7DAMT6"), double(lines[6].amount));
        f.emplace_back(QStringLiteral("P7DDESC6"), lines[6].text);
        f.emplace_back(QStringLiteral("P7DAMT7"), double(lines[7].amount));
        f.emplace_back(QStringLiteral("P7DDESC7"), lines[7].text);
        f.emplace_back(QStringLiteral("P7DAMT11"), double(sundry));
    } else {
        const QString other = sundry != 0 ? kOtherDedns : QString();
        if (w.net.m2negall < 0) {
            f.emplace_back(QStringLiteral("P7DAMT7"), double(w.net.m2negall));
            f.emplace_back(QStringLiteral("P7DDESC7"), QStringLiteral("Negative Pay"));
            f.emplace_back(QStringLiteral("P7DAMT6"), double(lines[6].amount + sundry));
            f.emplace_back(QStringLiteral("P7DDESC6"), sundry != 0 ? other : lines[6].text);
        } else {
            f.emplace_back(QStringLiteral("P7DAMT6"), double(lines[6].amount));
            f.emplace_back(QStringLiteral("P7DDESC6"), lines[6].text);
            f.emplace_back(QStringLiteral("P7DAMT7"), double(lines[7].amount + sundry));
            f.emplace_back(QStringLiteral("P7DDESC7"), sundry != 0 ? other : lines[7].text);
        }
        // Columns 6 and 7 are left out because they were filled above; adding them here would put
        // the same column into the row twice.
        for (int k : {1, 2, 3, 4, 5, 8, 9, 10}) {
            f.emplace_back(nm.damt[size_t(k)], double(lines[size_t(k)].amount));
            f.emplace_back(nm.ddesc[size_t(k)], lines[size_t(k)].text);
        }
    }
    // The bank of every layout that prints these lines, the payroll analysis among them.
    const Payee payee = payeeOf();
    // A named payee is used here whatever p7flag99 says, and the account is passed at its full
    // length, unlike on the deduction record.
    if (payee.named) {
        const bool bank = is(payee.method, "B") || is(payee.method, "Z");
        f.emplace_back(QStringLiteral("P7BANK"), bank ? payee.bank : 0);
        f.emplace_back(QStringLiteral("P7BRANCH"), bank ? payee.branch : 0);
        f.emplace_back(QStringLiteral("P7ACNT"), bank ? payee.account : QString());
    } else {
        f.emplace_back(QStringLiteral("P7ACNT"), c.m1bank > 0 ? c.m1acnt : QString());
        const bool bank = is(c.m1pmethod, "B") || is(c.m1pmethod, "Z");
        f.emplace_back(QStringLiteral("P7BANK"), bank ? c.m1bank : 0);
        f.emplace_back(QStringLiteral("P7BRANCH"), bank ? c.m1branch : 0);
    }
    writeRow(QStringLiteral("QVPAYLINE"), QStringLiteral("P7"), f, &dm().qvpaylinetbl, kPaylinePostError);
}

} // namespace qv::oldpay
