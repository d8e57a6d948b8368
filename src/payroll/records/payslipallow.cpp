/*
 * Turns the earnings lines of the current employee into one QVPAYALLOW row. The walk reads
 * payemp().earnlines, finds the currency flag of each line and sorts its amounts into a ZWG and a
 * US$ list. Only when both lists are complete are they laid on the twenty record slots, because
 * the layout depends on how many entries each holds. The earnings lines, print descriptions and
 * payslip kind are read from shared registers, so they must be set for this employee before the
 * call.
 */
#include "payroll/records/payslipallow.h"

#include "common/amounts.h"
#include "common/context.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/calc/earninglines.h"
#include "payroll/calc/leaverates.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/records/payslipfields.h"

#include <algorithm>
#include <array>
#include <vector>

namespace qv {

namespace {

using payhelp::is;
using payhelp::cents;

struct Entry {
    bool usd = false;
    int code = 0;
    double qty = 0, amount = 0;
    QString desc;
};

// Code 0 marks a blank slot as well as a sundry line, so the amount tells them apart.
struct RecordLine {
    int code = 0;
    double qty = 0, amount = 0;
    QString desc;
};

// The currency flag of a line in this run.
QString lineFlag(const PayEmployee::EarnLine& l)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (is(l.type, "C") || is(l.type, "L")) {
        // e181leavecode() works from the shared allowcode and its answer is read from lineusdflag,
        // so the caller's allowcode is put back afterwards. Without that, later steps would see
        // this line's code.
        const int keep = c.allowcode;
        c.allowcode = l.code;
        e181leavecode();
        c.allowcode = keep;
        return e.lineusdflag;
    }
    if (l.code == 116) return QStringLiteral("Y");
    // Tested before the table lookup, so a code 3 line whose quantity equals shortqty exactly is
    // ZWG whatever flag the table gives code 3.
    if (l.code == 3 && is(c.p7flag62, "Y") && l.quantity == c.shortqty) return QStringLiteral("N");
    // A code past the end of the table gives an empty flag, not "N", so percentage mode still
    // treats the line as divisible.
    return l.code < int(c.allowusd.size()) ? c.allowusd[size_t(l.code)].trimmed() : QString();
}

bool takesTwoHalves(const PayEmployee::EarnLine& l, const QString& flag)
{
    const Context& c = ctx();
    const bool leave = is(l.type, "C") || is(l.type, "L");
    if (leave) return true;
    if (c.pcentmode && (!is(flag, "N") || (l.code == 3 && is(c.p7flag62, "Y")))) return true;
    if (c.bothmode) {
        if (l.code == 95) return true;
        if ((is(l.type, "O") || is(l.type, "G")) && is(flag, "B")) return true;
        if (l.code == 3 && (is(c.p7flag62, "Y") || c.mixmode) && is(c.q1flag25, "Y") && c.m1nstsal > 0) return true;
    }
    return false;
}

// The number of payslip lines walked for an employee of the payslip kind `kind`.
int walkLengthOf(const QString& kind)
{
    const Context& c = ctx();
    // After the cap below, 20 is left only when p7flag68 is "T" and either usdmode or zwgonly is
    // set or the kind is "B". A kind "B" slip in bothmode without "T" starts at 20 and comes back
    // to 10.
    int n;
    if (is(c.p7flag68, "T") && (c.usdmode || c.zwgonly))
        n = 20;
    else if (!is(kind, "B"))
        n = 10;
    else
        n = (is(c.p7flag68, "T") || c.bothmode) ? 20 : 10;
    // Outside the two-column payslip the earnings pass already gathered the lines past the tenth
    // into line 10; walking them again would count them twice.
    if (!is(c.p7flag68, "T")) n = std::min(n, 10);
    return n;
}

int walkLength() { return walkLengthOf(linesregs().payslipkind); }

// Places the entries of one block on lines first..last: all of them while they fit, else the first
// (count - 1) lines in order and the rest summed on the last line. Returns the sundry sum (0 when
// every entry has a line of its own) and the code of the last entry summed.
double placeBlock(const std::vector<Entry>& entries, std::array<RecordLine, 21>& rec, int first, int last, int& lastSundryCode,
                  bool& sundryUsed)
{
    const int room = last - first + 1;
    const bool fits = int(entries.size()) <= room;
    double sundry = 0;
    int k = first;
    for (const Entry& p : entries) {
        if (fits || k < last) {
            rec[size_t(k)] = RecordLine{p.code, p.qty, p.amount, p.desc};
            ++k;
        } else {
            sundry += p.amount;
            lastSundryCode = p.code;
            sundryUsed = true;
        }
    }
    return sundry;
}

} // namespace

int payallowWalk() { return walkLength(); }
int payallowWalk(const QString& kind) { return walkLengthOf(kind); }

void writepayallow()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const PayGen& g = paygen();

    std::vector<Entry> zwg, usd;
    const int walk = walkLength();
    for (int n = 1; n <= walk; ++n) {
        const PayEmployee::EarnLine& l = e.earnlines[size_t(n)];
        if (l.code < 1) continue;
        const QString flag = lineFlag(l);
        double amount = l.amount;
        // A zero amount alone does not drop the line, since it may still carry a US$ half.
        if (amount == 0 && l.usd == 0) continue;
        const bool leave = is(l.type, "C") || is(l.type, "L");
        if (c.pcentmode && is(c.q1flag34, "N") && l.zwg != 0 && leave) amount = l.zwg;
        const QString desc = e.printdesc[size_t(n)].isEmpty() ? l.desc.left(20) : e.printdesc[size_t(n)];

        if (takesTwoHalves(l, flag) && (l.usd != 0 || l.zwg != 0)) {
            // Code 3 with 40 US$ and 100 ZWG becomes code 223 with 40 and code 3 with 100, both
            // showing the full quantity.
            if (l.usd != 0) usd.push_back(Entry{true, l.code == 95 ? 95 : l.code + 220, l.quantity, l.usd, desc});
            if (l.zwg != 0) zwg.push_back(Entry{false, l.code, l.quantity, l.zwg, desc});
            continue;
        }
        // An undivided line put in the US$ block keeps its own code, without the 220 added to a
        // half.
        const bool usdLine = c.mixmode && is(g.usdslip, "Y") && is(flag, "Y");
        (usdLine ? usd : zwg).push_back(Entry{usdLine, l.code, l.quantity, amount, desc});
    }

    std::array<RecordLine, 21> rec{};
    int zwgSundryCode = 0, usdSundryCode = 0;
    bool zwgSundryUsed = false, usdSundryUsed = false;
    double zwgSundry = 0, usdSundry = 0;
    const bool twoBlocks = (c.mixmode && is(g.usdslip, "Y")) || !usd.empty();
    if (twoBlocks) {
        zwgSundry = placeBlock(zwg, rec, 1, 10, zwgSundryCode, zwgSundryUsed);
        usdSundry = placeBlock(usd, rec, 11, 20, usdSundryCode, usdSundryUsed);
    } else {
        zwgSundry = placeBlock(zwg, rec, 1, 20, zwgSundryCode, zwgSundryUsed);
    }
    const int zwgSundryLine = twoBlocks ? 10 : 20;
    // Summed amounts that cancel to zero leave the slot blank.
    if (zwgSundryUsed && zwgSundry != 0)
        rec[size_t(zwgSundryLine)] = RecordLine{0, 0, zwgSundry, kSundryAllow};
    if (usdSundryUsed && usdSundry != 0)
        rec[20] = RecordLine{is(linesregs().payslipkind, "T") ? usdSundryCode : 0, 0, usdSundry, kSundryUsd};

    // The slots' column names, made once rather than for every employee.
    struct SlotNames {
        QString code, qty, amount, desc;
    };
    static const std::array<SlotNames, 21> names = [] {
        std::array<SlotNames, 21> a;
        for (int k = 1; k <= 20; ++k) {
            const QString n = QString::number(k);
            a[size_t(k)] = {QStringLiteral("P3ALL") + n, QStringLiteral("P3QTY") + n, QStringLiteral("P3AMT") + n, QStringLiteral("P3DESC") + n};
        }
        return a;
    }();
    RowFields f;
    f.reserve(90);
    // Unused slots are written too, as zeros and empty text, so an existing row keeps nothing from
    // an earlier write.
    for (int k = 1; k <= 20; ++k) {
        const SlotNames& n = names[size_t(k)];
        const RecordLine& r = rec[size_t(k)];
        f.emplace_back(n.code, r.code);
        f.emplace_back(n.qty, r.qty);
        f.emplace_back(n.amount, r.amount);
        f.emplace_back(n.desc, r.desc.left(20));
    }
    f.emplace_back(QStringLiteral("P3OTIMEQ1"), cents(e.ot1hours));
    f.emplace_back(QStringLiteral("P3OTIMEQ2"), cents(e.ot2hours));
    f.emplace_back(QStringLiteral("P3OTIME1"), cents(e.ot1amt));
    f.emplace_back(QStringLiteral("P3OTIME2"), cents(e.ot2amt));
    f.emplace_back(QStringLiteral("P3HOUSING"), e.housingamt);
    f.emplace_back(QStringLiteral("P3TRANSPORT"), e.transportamt);
    f.emplace_back(QStringLiteral("P3EARNCODE1"), e.autoallow1);
    f.emplace_back(QStringLiteral("P3EARNCODE2"), e.autoallow2);
    f.emplace_back(QStringLiteral("P3PAYMETHOD"), e.zwgpaytext.left(8));
    f.emplace_back(QStringLiteral("P3USDPMETHOD"), e.usdpaytext.left(8));
    try {
        writeemployeerow(QStringLiteral("QVPAYALLOW"), QStringLiteral("P3"), f, &dm().qvpayallowtbl);
    } catch (const DbError& err) {
        // The failure is noted and the function returns normally, so the caller gets no sign of
        // it.
        noteRunFailure(c.m1number, kPayallowError + c.m1number + QStringLiteral(": ") + QString::fromUtf8(err.what()));
    }
}

} // namespace qv
