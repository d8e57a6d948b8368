// The old pay generation's payslip earnings side: the payment-method texts, the payslip text of each
// earnings slot and the payslip allowance record (QVPAYALLOW), local items on the left, US$ items on
// the right, with a sundry column on each side for what does not fit.
#include "payroll/oldpay/oldpaygen.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/paymethods.h"
#include "db/qvdtmscr.h"
#include "employees/employeenames.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipallow.h"
#include "payroll/records/payslipfields.h"

#include <array>
#include <stdexcept>

namespace qv::oldpay {

namespace {

using oldhelp::is;
using payhelp::codeText;

// The two leave types share one rule in postpayallow: whether such an item is split between the
// sides goes by q1flag34, and not by the item's own currency letter as for the other types.
bool leaveKind(const QString& type) { return type == QLatin1String("C") || type == QLatin1String("L"); }

} // namespace

// Works in two passes, because the choice between a column of its own and the sundry total depends
// on how many items the whole side has. The first pass counts each side, the second places the
// items in their given order. Local items take columns 1 to 10 and US$ items 11 to 19; Plain items
// run on through all twenty.
AllowColumns allowColumnsOf(const std::vector<AllowSlotIn>& items)
{
    AllowColumns o;
    int nlocal = 0, nusd = 0;
    for (const AllowSlotIn& s : items) {
        // A split item counts once on each side where its half is not zero, so it can take up two
        // columns in all.
        if (s.way == AllowWay::TwoColumn) {
            nlocal += s.amount != 0 ? 1 : 0;
            nusd += s.righthalf != 0 ? 1 : 0;
        } else if (s.way == AllowWay::Usd) {
            ++nusd;
        } else {
            ++nlocal;
        }
    }
    // Each counter holds the last column given out, so the first US$ item lands in column 11.
    int localctr = 0, usdctr = 10;
    long double localsum = 0, usdsum = 0;
    // The column of a local or US$ item; 0 when it goes to the side's sundry total.
    auto localRule = [&](long double amount) {
        // The tenth column is kept for the sundry total only when more than ten items need a
        // place. Ten local items fill columns 1 to 10; with twelve, nine take columns 1 to 9 and
        // the last three are added together for column 10. Once the total is started, every later
        // item given to this rule joins it, so the counter stays clear of column 10 here.
        if (o.localsundry || (nlocal > 10 && localctr == 9)) {
            o.localsundry = true;
            localsum += amount;
            return 0;
        }
        return ++localctr;
    };
    auto usdRule = [&](long double amount) {
        // The same rule one column shorter: nine US$ items fill columns 11 to 19, while ten leave
        // eight in columns 11 to 18 and two in the total of column 19.
        if (o.usdsundry || (nusd > 9 && usdctr == 18)) {
            o.usdsundry = true;
            usdsum += amount;
            return 0;
        }
        return ++usdctr;
    };
    auto put = [&](int column, int code, long double qty, long double amount, const QString& text) {
        // Column 0 means the amount is in a sundry total already. A zero amount is not written
        // either, though the rule that gave out the column has counted it, so that column stays
        // blank.
        if (column >= 1 && column <= 20 && amount != 0)
            o.col[size_t(column)] = AllowColumn{code, qty, amount, text};
    };
    for (const AllowSlotIn& s : items) {
        switch (s.way) {
        case AllowWay::TwoColumn:
            // The US$ half carries the twin of the item's code, so that the two halves can be told
            // apart; code 95 keeps its own code on both sides.
            if (s.righthalf != 0)
                put(usdRule(s.righthalf), s.code == 95 ? 95 : usdTwinCode(s.code), s.quantity, s.righthalf, s.text);
            if (s.amount != 0)
                put(localRule(s.amount), s.code, s.quantity, s.amount, s.text);
            break;
        case AllowWay::Local:
            put(localRule(s.amount), s.code, s.quantity, s.amount, s.text);
            break;
        case AllowWay::Usd:
            put(usdRule(s.amount), s.code, s.quantity, s.amount, s.text);
            break;
        case AllowWay::Plain:
            // Never past the record's last column.
            if (localctr < 20)
                put(++localctr, s.code, s.quantity, s.amount, s.text);
            else
                o.col[20].amount += s.amount;
            break;
        }
    }
    // The totals are complete only after the last item, so they are written here. They carry no
    // code or quantity, and a total that comes to zero leaves its column as it was.
    if (o.localsundry && localsum != 0)
        o.col[10] = AllowColumn{0, 0, localsum, kOldSundryAllow};
    if (o.usdsundry && usdsum != 0)
        o.col[19] = AllowColumn{0, 0, usdsum, kOldSundryUsd};
    return o;
}

// Fills slottext for all twenty slots under the same slot numbers that postpayallow reads, so it
// has to run before it.
void earningtexts()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    // True when c2f6 is "N", c2pdaysleft is above zero, and either p7flag62 is "Y" or the run is
    // in bothmode.
    const bool modeY = !(!is(c.c2f6, "N") || c.c2pdaysleft <= 0 || (!is(c.p7flag62, "Y") && !c.bothmode));
    for (int i = 1; i <= 20; ++i) {
        const PayEmployee::EarnSlot& s = payemp().earnslots[size_t(i)];
        const QString desc = codeText(c.allowdesc, s.code);
        const QString type = codeText(c.allowtypes, s.code);
        QString shortdesc;
        a79smallname(codeText(c.allowshort, s.code), shortdesc, 12);
        // The first test that fits wins, so slot 1 under modeY keeps its full description even
        // when its code is 101 or 102. A type "T" item with a quantity is held to 16 characters.
        QString text;
        if (modeY && i == 1 && w.t1stamt != 0)
            text = desc;
        else if (s.code == 101)
            text = QStringLiteral("Round Up");
        else if (s.code == 102)
            text = QStringLiteral("Round Down");
        else if (type == QLatin1String("B") && is(c.p7flag55, "Y") && !shortdesc.trimmed().isEmpty())
            text = shortdesc.trimmed() + QStringLiteral("-Ben");
        else if (s.quantity == 0 || type != QLatin1String("T"))
            text = desc;
        else
            text = desc.left(16);
        QString cut;
        a79smallname(text, cut, 20);
        w.slottext[size_t(i)] = cut;
    }
}

// Order matters: the slot texts and both method texts must be ready before postpayallow, which
// copies them into the record.
void paymethods()
{
    Context& c = ctx();
    OldWork& w = oldwork();
    c.q1flag33 = QStringLiteral("Y");
    earningtexts();
    {
        // "Paid By" names the method his net is paid by: the payment step pays an employee without
        // an account in cash, whatever his stored method says.
        const QString stored = c.m1pmethod;
        // n93pmethod works from the method held in the context, so the field is swapped for the
        // call and put back after it: the master and pay-master rows are written from the stored
        // method.
        c.m1pmethod = paidbymethod();
        n93pmethod();
        c.m1pmethod = stored;
    }
    w.paytext = c.pmethoddesc;
    // Emptied first, so that an employee without a US$ method text does not show the one before
    // him.
    w.usdpaytext.clear();
    if ((is(c.m1nstpmethod, "B") || is(c.m1nstpmethod, "Z")) && c.bothmode) {
        // The description is saved as well as the method this time, so the context still describes
        // the "Paid By" method afterwards.
        const QString method = c.m1pmethod, desc = c.pmethoddesc;
        c.m1pmethod = c.m1nstpmethod;
        n93pmethod();
        w.usdpaytext = c.pmethoddesc;
        c.m1pmethod = method;
        c.pmethoddesc = desc;
    }
    if (is(w.payslipkind, "T") || is(w.payslipkind, "B") || is(w.payslipkind, "M"))
        postpayallow();
}

void postpayallow()
{
    const Context& c = ctx();
    OldWork& w = oldwork();
    const PayEmployee& e = payemp();
    // Without a US$ payment the items that are not split go as Plain, even in the two-currency
    // modes.
    const bool usdside = (c.bothmode || c.pcentmode) && w.usdpayment;
    // As many lines as pay generation's allowance record walks for his payslip kind: all twenty
    // on the twenty-allowance payslip, where the short payslip record carries none of them.
    const int examined = payallowWalk(w.payslipkind);
    std::vector<AllowSlotIn> items;
    for (int i = 1; i <= examined; ++i) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        const int code = s.code;
        long double amount = s.amount;
        const long double righthalf = s.usdtwin;
        if (code < 1 || (amount == 0 && righthalf == 0))
            continue;
        const QString type = codeText(c.allowtypes, code);
        QString letter = codeText(c.allowusd, code);
        // These two codes override the currency letter of the table: 116 is always US$, and code 3
        // is local when p7flag62 is "Y" and its quantity equals m3stqty exactly.
        if (code == 116)
            letter = QStringLiteral("Y");
        else if (code == 3 && is(c.p7flag62, "Y") && (long double)s.quantity == w.m3stqty)
            letter = QStringLiteral("N");
        if (c.pcentmode && is(c.q1flag34, "N") && leaveKind(type))
            amount = s.zwgtwin;
        const bool leavemark = w.ytda.leavepaymark;
        // Any one of these cases splits the item, and leavemark alone splits every item whatever
        // its type. Most do not look at the US$ half: a half that is zero is dropped in
        // allowColumnsOf. In pcentmode an item that is not leave is split unless its letter is
        // "N".
        const bool two = (c.pcentmode && !leaveKind(type) && letter != QLatin1String("N"))
                         || (c.pcentmode && is(c.q1flag34, "Y") && leaveKind(type))
                         || (bothLeaveParts(c) && is(c.q1flag34, "Y") && leaveKind(type) && righthalf != 0)
                         || (c.pcentmode && code == 3 && is(c.p7flag62, "Y")) || (c.bothmode && code == 95)
                         || (c.bothmode && code == 3 && (is(c.p7flag62, "Y") || usdside) && is(c.q1flag25, "Y") && c.m1nstsal > 0)
                         || (is(c.q1flag25, "Y") && type == QLatin1String("O") && letter == QLatin1String("B") && c.bothmode)
                         || leavemark;
        AllowSlotIn in;
        in.code = code;
        in.amount = amount;
        in.righthalf = righthalf;
        in.quantity = s.quantity;
        in.text = w.slottext[size_t(i)];
        if (two) {
            in.way = AllowWay::TwoColumn;
        } else if (usdside) {
            // Cash in lieu goes by the leave rate: at the US$ rate alone it is a US$ line.
            if (type == QLatin1String("C") && code == 8 && is(c.q1flag25, "Y"))
                letter = is(c.q1flag34, "U") ? QStringLiteral("Y") : QStringLiteral("N");
            // Only the letter "Y" sends the item to the US$ side; an empty letter, or a "B" that
            // no case above has split, goes local.
            in.way = letter == QLatin1String("Y") ? AllowWay::Usd : AllowWay::Local;
        } else {
            in.way = AllowWay::Plain;
        }
        items.push_back(in);
    }
    const AllowColumns cols = allowColumnsOf(items);
    // The numbered columns' names, made once.
    struct Names {
        // Element 0 is unused, so that the index is the column's own number.
        std::array<QString, 21> all, qty, amt, desc;
        Names()
        {
            for (int k = 1; k <= 20; ++k) {
                const QString n = QString::number(k);
                all[size_t(k)] = QStringLiteral("P3ALL") + n;
                qty[size_t(k)] = QStringLiteral("P3QTY") + n;
                amt[size_t(k)] = QStringLiteral("P3AMT") + n;
                desc[size_t(k)] = QStringLiteral("P3DESC") + n;
            }
        }
    };
    static const Names names;
    RowFields f;
    // Twenty columns of four fields make 80, and the eight single fields below bring it to 88.
    f.reserve(88);
    // Blank columns are sent too, so the field list has the same shape for every employee.
    for (size_t k = 1; k <= 20; ++k) {
        const AllowColumn& col = cols.col[k];
        f.emplace_back(names.all[k], col.code);
        f.emplace_back(names.qty[k], double(col.quantity));
        f.emplace_back(names.amt[k], double(col.amount));
        f.emplace_back(names.desc[k], col.desc.left(20));
    }
    f.emplace_back(QStringLiteral("P3OTIMEQ1"), double(b10cents(w.ot1qty)));
    f.emplace_back(QStringLiteral("P3OTIMEQ2"), double(b10cents(w.ot2qty)));
    f.emplace_back(QStringLiteral("P3OTIME1"), double(b10cents(w.ot1sum)));
    f.emplace_back(QStringLiteral("P3OTIME2"), double(b10cents(w.ot2sum)));
    f.emplace_back(QStringLiteral("P3HOUSING"), double(w.code6sum));
    f.emplace_back(QStringLiteral("P3TRANSPORT"), double(w.code14sum));
    f.emplace_back(QStringLiteral("P3PAYMETHOD"), w.paytext);
    f.emplace_back(QStringLiteral("P3USDPMETHOD"), w.usdpaytext);
    try {
        writeemployeerow(QStringLiteral("QVPAYALLOW"), QStringLiteral("P3"), f, &dm().qvpayallowtbl);
    } catch (const std::exception& err) {
        // A run commits whole or not at all.
        throw std::runtime_error((kOldPayallowError + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what())).toStdString());
    }
}

} // namespace qv::oldpay
