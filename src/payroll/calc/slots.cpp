/*
 * Carries an employee's earnings and deduction lines from their stored rows into twenty slots in
 * payemp(), lets the pay calculation change them there, and writes them back. Earnings are loaded
 * and totalled by f237storeallow and merged back by f261postearnings, which writes only if the
 * load was for the same employee; deductions are loaded by f350storeless and replaced whole by
 * f357postless. The routines in between pass a line through shared registers (allowcode or
 * dedncode, rowamount, rowqty), so a caller must fill these just before the call and not expect
 * them to survive it. Some routines bypass the slots and work on the rows directly, choosing a
 * free line number themselves.
 */
#include "payroll/calc/slots.h"

#include "codes/gradecategories.h"
#include "codes/stores.h"
#include "common/flagtexts.h"
#include "common/runkind.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/filters.h"
#include "common/runtransaction.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/rangechecks.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrules_basic.h"
#include "payroll/rules/payrun.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

using payhelp::is;
using flagtext::Y;
using flagtext::N;
using payhelp::rawCodeTextFrom1;
QString slotAllowType(int code) { return rawCodeTextFrom1(ctx().allowtypes, code); }
QString slotAllowUsd(int code) { return rawCodeTextFrom1(ctx().allowusd, code); }
QString allowNec(int code) { return rawCodeTextFrom1(ctx().allownecflag, code); }
double allowRate(int code)
{
    const Context& c = ctx();
    // A code outside the table yields a rate of 0 instead of reading past its end.
    return code > 0 && code < int(c.allowrate.size()) ? c.allowrate[size_t(code)] : 0;
}
QString dednType(int code) { return rawCodeTextFrom1(ctx().dedntype, code); }
QString dednUsd(int code) { return rawCodeTextFrom1(ctx().dednusd, code); }

void clearEarnSlot(PayEmployee::EarnSlot& s) { s = PayEmployee::EarnSlot{}; }
void clearDednSlot(PayEmployee::DednSlot& s) { s = PayEmployee::DednSlot{}; }

// Round(x) / 100 of a percentage contribution on a levy base: Round(base x p - 0.05) / 100.
double levy(long double base, long double pcent)
{
    // The percentage is not divided out, so the product is already in cents: 185.52 less 0.05
    // rounds to 185, or 1.85, while 185.56 rounds to 186. The 0.05 moves the rounding point
    // slightly in favour of the lower cent.
    return double(std::nearbyint(base * pcent - 0.05L) / 100.0L);
}

Table& earnRows()
{
    Table& t = dm().qvearntbl;
    t.ensureOpen();
    return t;
}
Table& dednRows()
{
    Table& t = dm().qvlesstbl;
    t.ensureOpen();
    return t;
}

// Puts the employee's present cost, status and pay point on the row, so that stored lines follow
// him when these change.
void stampEarn(Table& t)
{
    const Context& c = ctx();
    t.field("e2cost").setString(c.m1cost);
    t.field("e2curr").setString(payrun().empstatus);
    t.field("e2ppt").setString(c.m1ppt);
}
void stampDedn(Table& t)
{
    const Context& c = ctx();
    t.field("l1cost").setString(c.m1cost);
    t.field("l1curr").setString(payrun().empstatus);
    t.field("l1ppt").setString(c.m1ppt);
}

// The lowest free earnings slot from 1, or 0.
int freeEarnSlot()
{
    auto& earn = payemp().earnslots;
    // Slots are counted from 1 and a code of 0 marks a free one; 0 is therefore free to mean that
    // none was found.
    for (int i = 1; i <= 20; ++i)
        if (earn[size_t(i)].code == 0) return i;
    return 0;
}

// The lines that found no room, kept for the run's list of findings.
struct NotFitted {
    QStringList texts;
};
// The texts belong to the session, not to the employee, so they pile up over a run until
// clearLinesNotFitted is called.
NotFitted& notFitted() { return currentSession().kept<NotFitted>(); }

void reportNotFitted(const QString& text)
{
    notFitted().texts << text;
    dialogs().message(text);
}

// Copies the registers into the lowest free slot and returns its number. When all twenty are taken
// the line is reported and dropped, and the result is 0, which callers keep in newslot or
// newusdslot.
int takeEarnSlot()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    const int i = freeEarnSlot();
    if (i == 0) {
        reportNotFitted(slotFullText(true, c.allowcode, c.rowamount, c.m1number));
        return 0;
    }
    PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
    s.code = c.allowcode;
    s.amount = c.rowamount;
    s.quantity = e.rowqty;
    return i;
}

void resetEarnSummary()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.anyearn = e.usdearn = e.usdearnpay = e.usdearnseen = e.zwgearn = N;
    // "X" means not yet decided. Where the employee's currency mode settles the answer it is given
    // here; otherwise the lines that f237storeallow reads turn the "X" into "Y" or "N".
    if (c.usdmode)
        e.zwgshare = N;
    else if (c.zwgonly)
        e.zwgshare = Y;
    else
        e.zwgshare = (is(c.q1flag57, "Y") || c.pcentmode) ? N : QStringLiteral("X");
    if (c.usdmode)
        e.usdshare = Y;
    else if (c.zwgonly)
        e.usdshare = N;
    else
        e.usdshare = e.zwgshare;
    e.usdnonxmas = N;
    e.zwgforusd = c.bothmode ? N : QStringLiteral("X");
    e.usdbackpay = N;
    e.usdearntotal = e.usdxmastotal = 0;
    e.necearnmixed = e.necearnzwg = e.necearnusd = 0;
    e.usdbackpaytotal = e.zwgbackpaytotal = e.backpaytotal = 0;
    e.leavepaytotal = e.zwgleavepaytotal = e.usdleavepaytotal = 0;
    e.earntotal = 0;
    e.zwgcodecount = e.usdcodecount = e.loadedcount = 0;
    e.colaamount = 0;
    // The NSSA-able allowances that the NSSA rules add up from these slots start afresh too.
    e.nssaallow = e.nssaallowloc = e.nssaallowusd = 0;
    e.earnslotcount = 0;
    for (auto& s : e.earnslots) clearEarnSlot(s);
}

// Moves to the first row numbered above `seq` (or past the end).
void moveAfter(Table& t, int seq)
{
    // Relies on the rows standing in e2seq order, since it stops at the first number above `seq`.
    t.first();
    while (!t.eof() && t.field("e2seq").asInteger() <= seq) t.next();
}

// f264nextqallow: the next slot to write, from p + 1, passing over empty slots and slots kept
// for the run only; the registers take its values.
void f264nextqallow(int& p)
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    const PayRun& r = payrun();
    ++p;
    while (p <= 20) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(p)];
        // Rounding lines (101, 102) are made again by every run and never written.
        if ((s.amount == 0 && s.quantity == 0) || s.keep == Y || s.code == 101 || s.code == 102)
            ++p;
        else
            break;
    }
    // With no slot left the registers keep their old values, so the caller must look at p before
    // using them.
    if (p > 20) return;
    const PayEmployee::EarnSlot& s = e.earnslots[size_t(p)];
    c.allowcode = s.code;
    c.rowamount = double(b10cents(s.amount));
    const QString type = slotAllowType(s.code);
    // Quantities of these three types keep three decimals; the others are rounded to cents like an
    // amount.
    if (type == QLatin1String("I") || type == QLatin1String("C") || type == QLatin1String("L"))
        e.rowqty = double(b11threedec(s.quantity));
    else
        e.rowqty = double(b10cents(s.quantity));
    if (isOrdinaryRun(c.c2f6)) {
        e.rowusdamt = s.usdtwin;
        e.rowrtgsamt = s.zwgtwin;
    } else if ((r.bonuscode > 0 && s.code == r.bonuscode) || (c.bothmode && r.usdbonuscode > 0 && s.code == r.usdbonuscode)) {
        // Outside an ordinary run only the bonus line carries the two currency amounts, and it
        // takes them from slot 1 and not from its own slot. Other lines get 0.
        e.rowusdamt = e.earnslots[1].usdtwin;
        e.rowrtgsamt = e.earnslots[1].zwgtwin;
    } else {
        e.rowusdamt = e.rowrtgsamt = 0;
    }
}

QString writeTail(int code, int seq)
{
    return QString::number(code) + QStringLiteral(" seq ") + QString::number(seq) + QStringLiteral(" manno ") + ctx().m1number;
}

// f263moreearn: a new row for slot p.
void f263moreearn(Table& t, int p)
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    try {
        t.append();
        t.field("e2comp").setString(c.c2comp);
        t.field("e2number").setString(c.m1number);
        t.field("e2allow").setInteger(c.allowcode);
        t.field("e2seq").setInteger(p);
        t.field("e2amt").setFloat(c.rowamount);
        t.field("e2qty").setFloat(e.rowqty);
        stampEarn(t);
        if (!is(c.p7flag122, "N")) {
            t.field("e2ntsamt").setFloat(e.rowusdamt);
            t.field("e2rtgsamt").setFloat(e.rowrtgsamt);
        }
        t.post();
    } catch (const DbError&) {
        // If the row is still open for input after the failed post, it is dropped before the
        // failure is passed on with the code and line number.
        if (t.state() != TableState::Browse) t.cancel();
        runWriteFailed(c.m1number, QStringLiteral("qvearn Invalid Posting for code ") + writeTail(c.allowcode, p));
    }
    // f265locateearn: the rows again in line order, on the row after the one just written.
    t.refresh();
    ctx().foundflag = t.locate(QStringLiteral("e2comp;e2number;e2seq"), {c.c2comp, c.m1number, p}) ? Y : N;
    moveAfter(t, p);
}

// f262amendearn: row p takes slot p.
void f262amendearn(Table& t, int p)
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    try {
        t.edit();
        t.field("e2allow").setInteger(c.allowcode);
        t.field("e2amt").setFloat(c.rowamount);
        t.field("e2qty").setFloat(e.rowqty);
        t.field("e2ntsamt").setFloat(e.rowusdamt);
        t.field("e2rtgsamt").setFloat(e.rowrtgsamt);
        stampEarn(t);
        t.post();
    } catch (const DbError&) {
        if (t.state() != TableState::Browse) t.cancel();
        runWriteFailed(c.m1number, QStringLiteral("qvearn Invalid amendment for code ") + writeTail(c.allowcode, p));
    }
    t.next();
    if (!t.eof()) {
        // f264nextqallow passes rounding lines by, so no slot will ever match the stored one. It
        // is removed here if it comes next in line.
        const int code = t.field("e2allow").asInteger();
        if (code == 101 || code == 102) t.remove();
    }
}

// Works through the filtered rows of the whole company. There is no step forward in the loop
// because removing a row brings up the following one. The filter is taken off at the end so that
// later users of the table see all its rows again.
void deleteCompanyRows(Table& t, const QString& filter, const char* numberField, Progress* progress)
{
    t.setFiltered(false);
    t.setFilter(filter);
    t.setFiltered(true);
    t.ensureOpen();
    t.first();
    while (!t.eof()) {
        if (progress) progress->setCaption(t.field(numberField).asString());
        t.remove();
    }
    t.setFiltered(false);
    t.setFilter(QString());
}

} // namespace

QString slotFullText(bool earnings, int code, double amount, const QString& number)
{
    return (earnings ? QStringLiteral("Earnings lines full - code ") : QStringLiteral("Deduction lines full - code ")) +
           QString::number(code) + QStringLiteral(" amount ") + QString::number(amount, 'f', 2) +
           QStringLiteral(" not added for Employee Number ") + number;
}

QString postLessRefusedText(const QList<int>& codes, const QString& number)
{
    QStringList list;
    for (int code : codes) list << QString::number(code);
    return QStringLiteral("Deduction lines above 10 cannot be saved (codes ") + list.join(QStringLiteral(", ")) +
           QStringLiteral(") - deductions not changed for Employee Number ") + number;
}

const QStringList& linesNotFitted() { return notFitted().texts; }
void clearLinesNotFitted() { notFitted().texts.clear(); }

bool standOnCurrentEmployee()
{
    const Context& c = ctx();
    Table& m = dm().qvmastertbl;
    m.ensureOpen();
    // The test spares a search when the master row is already the right one. The loops in the
    // routines below read earnings and deduction rows without checking the employee's number, so
    // they depend on this position and give up when it cannot be reached.
    if (!m.isEmpty() && !m.eof() && m.field("m1comp").asString() == c.c2comp && m.field("m1number").asString() == c.m1number)
        return true;
    return m.locate(QStringLiteral("m1comp;m1number"), {c.c2comp, c.m1number});
}

// ---- earnings ------------------------------------------------------------------------------

bool earnLineTakesSlot(int code, double amount, double quantity)
{
    const Context& c = ctx();
    return code > 0 && code != c.p7catallow && !(!is(c.q1flag26, "N") && code == c.q1gcola && !is(c.q1flag29, "N"))
           && code != 101 && code != 102 && (amount != 0 || quantity != 0) && !(!is(payrun().autocill, "N") && code == 8);
}

// Does the loading, the totals and the stamping in one pass. A row refused a slot still counts
// towards back pay, leave pay, days worked and earntotal. The currency flags, by contrast, are set
// only from lines that went into a slot. The registers are left holding the last row.
void f237storeallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    resetEarnSummary();
    d211daysworked();
    e.daysworked = c.m1nettime;
    e.earnslotsof.clear();
    e.earnrowsmoved.clear();
    if (!standOnCurrentEmployee()) return;
    // Marks the slots as this employee's, which f261postearnings demands before it writes. It is
    // set even if he has no rows yet, so that allowances added during the run can still be saved.
    e.earnslotsof = c.m1number;
    Table& t = earnRows();
    t.first();
    while (!t.eof()) {
        c.allowcode = t.field("e2allow").asInteger();
        c.rowamount = t.field("e2amt").asFloat();
        e.rowqty = t.field("e2qty").asFloat();
        e.rowcost = t.field("e2cost").asString();
        e.rowusdamt = t.field("e2ntsamt").asFloat();
        e.rowrtgsamt = t.field("e2rtgsamt").asFloat();
        e.rowcurr = t.field("e2curr").asString();
        const int code = c.allowcode;
        const QString type = slotAllowType(code);
        const QString usd = slotAllowUsd(code);
        const bool usdOrBoth = usd == Y || usd == QLatin1String("B");
        const bool zwgOrBoth = usd == N || usd == QLatin1String("B");
        const bool goesIn = earnLineTakesSlot(code, c.rowamount, e.rowqty);
        if (goesIn && e.earnslotcount < 20) {
            ++e.earnslotcount;
            ++e.loadedcount;
            if (const int seq = t.field("e2seq").asInteger(); seq > 20)
                e.earnrowsmoved.push_back(seq);
            PayEmployee::EarnSlot& s = e.earnslots[size_t(e.earnslotcount)];
            s.code = code;
            s.amount = c.rowamount;
            s.quantity = e.rowqty;
            if (zwgOrBoth) ++e.zwgcodecount;
            if (usdOrBoth) ++e.usdcodecount;
            // An employee with one currency mode, or a percentage split, has a single total.
            // Otherwise codes flagged "N" or "B" count as local and the rest as US$.
            if (allowNec(code) == Y && c.seccom) {
                if (c.usdmode || c.zwgonly || c.pcentmode)
                    e.necearnmixed += c.rowamount;
                else if (zwgOrBoth)
                    e.necearnzwg += c.rowamount;
                else
                    e.necearnusd += c.rowamount;
            }
            // For types "L" and "C" the code's flag is not enough: a local amount must actually
            // stand on the row and q1flag34 must be on. For other types a local or "B" code under
            // bothmode is sufficient.
            if (type == QLatin1String("L") || type == QLatin1String("C")) {
                if (is(c.q1flag34, "Y") && e.rowrtgsamt != 0) e.zwgforusd = Y;
            } else if (zwgOrBoth && c.bothmode) {
                e.zwgforusd = Y;
            }
            // In other kinds of run only the "X" lines decide the currency flags and the US$
            // totals.
            if (isOrdinaryRun(c.c2f6) || type == QLatin1String("X")) {
                // When both shares start as "X", the order of the lines does not matter. US$ lines
                // alone end with zwgshare "N" and usdshare "Y", local lines alone with "Y" and
                // "N", and a mixture of the two with "N" for both.
                const bool usdLine = (usd == Y && c.bothmode) || is(c.q1flag57, "Y") || c.usdmode;
                if (usdLine) {
                    e.usdearn = e.usdearnpay = e.usdearnseen = Y;
                    e.zwgshare = N;
                    if (e.usdshare == QLatin1String("X")) e.usdshare = Y;
                    e.usdearntotal += c.rowamount;
                    if (type == QLatin1String("X"))
                        e.usdxmastotal += c.rowamount;
                    else
                        e.usdnonxmas = Y;
                } else {
                    e.zwgearn = Y;
                    if (usd == QLatin1String("B")) {
                        e.zwgshare = N;
                        e.usdshare = N;
                    } else {
                        if (e.zwgshare == QLatin1String("X")) e.zwgshare = Y;
                        e.usdshare = N;
                    }
                }
                if (c.rowamount != 0) e.anyearn = Y;
            }
        }
        // Back pay and overtime days, whether or not the row went into a slot.
        if (type == QLatin1String("P") || type == QLatin1String("R")) {
            if (type == QLatin1String("R")) {
                f137findgrade();
                // Back pay on a rise of the grade minimum is worked out from the quantity: 10
                // units with the minimum going from 2.20 to 2.50 give 3.00. The slot was filled
                // earlier and keeps the stored amount, while the totals from here on use the new
                // figure.
                c.rowamount = double((long double)e.rowqty * b10cents((long double)c.g1newmin - c.g1minwage));
            }
            long double amount = c.rowamount;
            // usdbackpaytotal stays in US$, whereas backpaytotal takes the converted amount, so
            // that it is one sum in local currency under bothmode.
            if (usd == Y && c.bothmode) {
                e.usdbackpaytotal += c.rowamount;
                amount = b10cents(amount * c.c3crossrate);
                e.usdbackpay = Y;
            } else {
                e.zwgbackpaytotal += c.rowamount;
            }
            e.backpaytotal += double(amount);
        } else if (type == QLatin1String("O")) {
            e.daysworked += e.rowqty;
        }
        t.edit();
        stampEarn(t);
        t.post();
        // With q1flag29 at "N" the amount is the one entered on the line; with "Y" it is
        // calculated after the loop.
        if (code == c.q1gcola && is(c.q1flag26, "Y") && c.q1gcola > 0 && is(c.q1flag29, "N")) e.colaamount = c.rowamount;
        if (type == QLatin1String("L")) {
            if (usd == Y && c.bothmode) {
                e.leavepaytotal += double(b10cents((long double)c.rowamount * c.c3crossrate));
                e.usdleavepaytotal += e.rowusdamt;
            } else {
                e.leavepaytotal += c.rowamount;
                e.zwgleavepaytotal += c.rowamount;
            }
        }
        e.earntotal += c.rowamount;
        t.next();
    }
    // This has to wait for the end of the loop, because daysworked is complete only when the
    // quantities of the type "O" lines have been added.
    if (is(c.q1flag26, "Y") && c.q1gcola > 0 && is(c.q1flag29, "Y")) f247gcola();
    e.usdearnseen = e.usdearn;
}

// Pays the grade's daily amount for the days worked, so 1.20 over 22 days gives 26.40. The line is
// posted like any other new allowance, and nothing is posted when the amount is not above 0.
void f247gcola()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.colaamount = double(b10cents((long double)c.g1gcolaamt * e.daysworked));
    if (e.colaamount > 0) {
        c.allowcode = c.q1gcola;
        c.rowamount = e.colaamount;
        e.rowqty = 0;
        f241newearn();
    }
}

// Replaces rather than adds: older lines of the code are cleared first, so repeating a calculation
// does not pay it twice. Code 3 is the exception and may stand on several lines. As the lowest
// free slot is taken, the new line can land in another place than the old one.
void f241newearn()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    for (int i = 1; i <= 20; ++i) {
        PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        if (s.code > 0 && s.code == c.allowcode && s.code != 3) clearEarnSlot(s);
    }
    e.newslot = takeEarnSlot();
}

// Clears the code only in slots 11 to 20, so a line of the same code among the first ten is kept.
// Code 116 may stand more than once.
void f242usdstearn()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    for (int i = 11; i <= 20; ++i) {
        PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        if (s.code > 0 && s.code == c.allowcode && s.code != 116) clearEarnSlot(s);
    }
    e.newusdslot = takeEarnSlot();
}

// Clears without putting anything back, and sets newslot to 0 to show that no line was placed.
void f246zeroiseallow()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    for (int i = 1; i <= 20; ++i)
        if (e.earnslots[size_t(i)].code == c.allowcode) clearEarnSlot(e.earnslots[size_t(i)]);
    e.newslot = 0;
}

void f238clearout()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    for (int i = 1; i <= 20; ++i) {
        PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        // The test for a code above 0 matters because an automatic allowance that is not set up
        // has code 0, which would otherwise match the empty slots.
        if (s.code > 0 && (s.code == c.p7acode1 || s.code == c.p7acode2 || s.code == c.p7acode3 || s.code == c.p7acode4))
            clearEarnSlot(s);
    }
}

// Looks up allowcode and also tells the caller where a line could go: freeslot is the line's own
// slot if found, else the lowest empty one, or 0 when all are full. The search ends at the match,
// so usedslots counts only up to there. With codes 5, 0, 7 and a search for 7, usedslots is 2 and
// both slot numbers are 3.
void f239findallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.anyrows = N;
    e.usedslots = e.freeslot = e.foundslot = 0;
    e.foundamt = e.foundqty = 0;
    for (int i = 1; i <= 20; ++i) {
        const PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
        if (s.code == 0) {
            if (e.freeslot == 0) e.freeslot = i;
            continue;
        }
        ++e.usedslots;
        if (c.allowcode > 0 && s.code == c.allowcode) {
            e.foundamt = s.amount;
            e.foundqty = s.quantity;
            e.foundslot = e.freeslot = i;
            c.anyrows = Y;
            break;
        }
    }
}

// Goes by the line number in seqno, not by allowance code, and does nothing when no such row
// exists.
void f244deleteearn()
{
    const Context& c = ctx();
    if (!standOnCurrentEmployee()) return;
    Table& t = earnRows();
    if (t.locate(QStringLiteral("e2comp;e2number;e2seq"), {c.c2comp, c.m1number, c.seqno})) t.remove();
}

// Looks at the first ten slots and lets the first line of each code stand. The stored row is found
// by the slot's number, so slots and rows must be numbered alike, as they are when the rows were
// written from these slots.
void f244removeduplicates()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    for (int i = 1; i <= 10; ++i) {
        const int code = e.earnslots[size_t(i)].code;
        if (code == 0) continue;
        for (int j = i + 1; j <= 10; ++j) {
            if (e.earnslots[size_t(j)].code != code) continue;
            c.seqno = j;
            f244deleteearn();
            clearEarnSlot(e.earnslots[size_t(j)]);
        }
    }
}

// Takes the code in allowcode off all employees of the company, not just the current one.
void f165clearn(Progress* progress)
{
    const Context& c = ctx();
    deleteCompanyRows(dm().qvearnctbl,
                      withCompany(QStringLiteral("(e2allow = ") + QString::number(c.allowcode) + QStringLiteral(")"), QStringLiteral("e2")),
                      "e2number", progress);
}

// Merges slots and rows in line order, with r the number of the stored row and p that of the slot.
// Equal numbers amend the row, a lower r removes it, and a higher r inserts the slot before it.
// With slots 1 and 3 filled and rows 1, 2 and 3 stored, row 1 is amended, row 2 removed and row 3
// amended.
void f261postearnings()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    // Lines held for the run alone leave the slots here, even if the employee check further down
    // then stops the write.
    for (auto& s : e.earnslots)
        if (s.keep == Y) clearEarnSlot(s);
    int p = 0, m = 0;
    c.rowamount = e.rowqty = e.rowusdamt = e.rowrtgsamt = 0;
    c.allowcode = 0;
    // Only lines loaded for this employee go back: a run that did not load his (a final FDS run,
    // an employee without a usable dates record) leaves his stored lines as they are, and the
    // slots still holding another employee's lines never reach his rows.
    if (e.earnslotsof.isEmpty() || e.earnslotsof != c.m1number) return;
    // Giving up the mark means a second call writes nothing until the lines have been loaded
    // again.
    e.earnslotsof.clear();
    if (!standOnCurrentEmployee()) return;
    Table& t = earnRows();
    t.first();
    for (;;) {
        // 21 stands for the end on both sides, one more than the highest slot, and the loop stops
        // when both have reached it.
        int r = t.eof() ? 21 : t.field("e2seq").asInteger();
        // m is one above the last row removed. A lower number means the table has come to stand on
        // a row already dealt with, so it counts as the end; without this the row would be removed
        // as well.
        if (r < m) r = 21;
        // The next slot is fetched only when the row has moved past the current one. After a
        // removal p stays where it is, because its own row may still be coming.
        if (p <= 20 && r > p) f264nextqallow(p);
        if (r > 20 && p > 20) break;
        if (r < p) {
            t.remove();
            if (!t.eof()) m = r + 1;
            continue;
        }
        if (r > p)
            f263moreearn(t, p);
        else
            f262amendearn(t, p);
    }
    // A loaded row numbered above 20 has just been written at its slot's number (or its line was
    // cleared): the row itself goes, or the line would stand twice and be paid twice.
    for (const int seq : e.earnrowsmoved) {
        t.refresh();
        if (t.locate(QStringLiteral("e2comp;e2number;e2seq"), {c.c2comp, c.m1number, seq}))
            t.remove();
    }
    e.earnrowsmoved.clear();
}

// ---- automatic allowances --------------------------------------------------------------------

void f245newauto()
{
    // Fills autoamt and autoqty for the four automatic allowances without touching slots or rows,
    // so f240autoallow and f250postallow can each put them where they belong.
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (standOnCurrentEmployee()) e152moremaster();
    d211daysworked();
    e.daysworked = c.m1nettime;
    const int codes[5] = {0, c.p7acode1, c.p7acode2, c.p7acode3, c.p7acode4};
    const double amounts[5] = {0, c.p7allamt1, c.p7allamt2, c.p7allamt3, c.p7allamt4};
    for (int k = 1; k <= 4; ++k) {
        e.autoamt[size_t(k)] = 0;
        e.autoqty[size_t(k)] = 0;
    }
    // Without any basic pay the quantities stay 0, and f240autoallow then posts none of the
    // allowances.
    const bool paid = c.m1salary != 0 || c.m1nstsal != 0;
    for (int k = 1; k <= 4; ++k) {
        const bool daily = slotAllowType(codes[k]) == QLatin1String("D");
        if (paid) e.autoqty[size_t(k)] = daily ? e.daysworked : 1;
        // A type "D" code pays its rate for each day worked: 1.50 over 22 days gives 33.00 with
        // quantity 22. Other types pay the company's fixed amount with quantity 1.
        const long double amount = daily ? (long double)allowRate(codes[k]) * e.daysworked : (long double)amounts[k];
        e.autoamt[size_t(k)] = double(b10cents(amount));
    }
}

// Recalculates the automatic allowances and puts them into the slots in place of the old ones. A
// company with no codes set up returns before anything is cleared.
void f240autoallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    f245newauto();
    const int codes[5] = {0, c.p7acode1, c.p7acode2, c.p7acode3, c.p7acode4};
    if (codes[1] <= 0 && codes[2] <= 0 && codes[3] <= 0 && codes[4] <= 0) return;
    // All four codes are cleared before the employee's switches are read, so an allowance that has
    // been switched off for him disappears from his lines.
    f238clearout();
    const QString switches[5] = {QString(), c.m1auto1, c.m1auto2, c.m1housing, c.m1transport};
    for (int k = 1; k <= 4; ++k) {
        const double amount = e.autoamt[size_t(k)];
        // The fourth allowance may be negative; the first three must be above 0.
        const bool amountOk = k == 4 ? amount != 0 : amount > 0;
        if (codes[k] > 0 && amountOk && e.autoqty[size_t(k)] != 0 && switches[k] == Y) {
            c.allowcode = codes[k];
            c.rowamount = amount;
            e.rowqty = e.autoqty[size_t(k)];
            f241newearn();
        }
    }
}

// Writes the automatic allowances straight to the stored rows, on free line numbers. The amounts
// must already be in autoamt and autoqty, since f245newauto is not called here.
void f250postallow()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    if (!standOnCurrentEmployee()) return;
    e152moremaster();
    f251findspace();
    const int codes[5] = {0, c.p7acode1, c.p7acode2, c.p7acode3, c.p7acode4};
    const QString switches[5] = {QString(), c.m1auto1, c.m1auto2, c.m1housing, c.m1transport};
    bool first = true;
    for (int k = 1; k <= 4; ++k) {
        if (codes[k] <= 0 || e.autoamt[size_t(k)] == 0 || switches[k] != Y) continue;
        // f251findspace has already placed lineseq on the first free number, so moving on starts
        // with the second allowance posted.
        if (!first) f254where();
        first = false;
        if (e.lineseq == 0) return;   // no free line number left
        c.allowcode = codes[k];
        c.rowamount = e.autoamt[size_t(k)];
        e.rowqty = e.autoqty[size_t(k)];
        f255newearning();
    }
}

void f253free(int from, int to)
{
    PayEmployee& e = payemp();
    for (int n = from; n <= to; ++n) {
        // Six numbers are remembered at most, which is enough for the four automatic allowances;
        // further free ones are ignored.
        if (e.freelinecount >= 6) return;
        e.freelines[size_t(++e.freelinecount)] = n;
    }
}

// Collects the gaps between the stored line numbers and then the numbers after the last row up to
// 10. Rows 1, 2 and 5 give 3, 4, 6, 7, 8 and 9, with lineseq at 3. If nothing is free, lineseq
// stays 0.
void f251findspace()
{
    PayEmployee& e = payemp();
    e.freelines = {};
    e.freelinecount = 0;
    e.lineseq = 0;
    if (!standOnCurrentEmployee()) return;
    Table& t = earnRows();
    int candidate = 1;
    for (t.first(); !t.eof(); t.next()) {
        const int seq = t.field("e2seq").asInteger();
        if (seq > candidate) f253free(candidate, seq - 1);
        candidate = std::max(candidate, seq + 1);
    }
    if (candidate < 11) f253free(candidate, 10);
    e.lineseq = e.freelines[1];
}

// Steps lineseq to the next number on the list made by f251findspace. After the last one it
// becomes 0, which f250postallow takes as the sign to stop.
void f254where()
{
    PayEmployee& e = payemp();
    if (e.lineseq == 0) {
        e.lineseq = e.freelines[1];
        return;
    }
    for (int i = 1; i <= e.freelinecount; ++i) {
        if (e.freelines[size_t(i)] == e.lineseq) {
            e.lineseq = i < e.freelinecount ? e.freelines[size_t(i + 1)] : 0;
            return;
        }
    }
    e.lineseq = 0;
}

void f255newearning()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    if (!standOnCurrentEmployee()) return;
    Table& t = earnRows();
    try {
        // A row already standing at this number is overwritten. The key fields are set only on a
        // new row, as the one found has them already.
        if (t.locate(QStringLiteral("e2comp;e2number;e2seq"), {c.c2comp, c.m1number, e.lineseq})) {
            t.edit();
        } else {
            t.append();
            t.field("e2comp").setString(c.c2comp);
            t.field("e2number").setString(c.m1number);
            t.field("e2seq").setInteger(e.lineseq);
        }
        t.field("e2amt").setFloat(c.rowamount);
        t.field("e2qty").setFloat(e.rowqty);
        t.field("e2allow").setInteger(c.allowcode);
        stampEarn(t);
        t.post();
    } catch (const DbError&) {
        if (t.state() != TableState::Browse) t.cancel();
        runWriteFailed(c.m1number, QStringLiteral("Posting Error ") + c.m1number + QStringLiteral(" allowcode ") +
                                       QString::number(c.allowcode) + QStringLiteral(" lineseq ") + QString::number(e.lineseq) +
                                       QStringLiteral(" currstatus ") + payrun().empstatus);
    }
    // Brings the new row into view for the search that the next allowance makes.
    t.refresh();
}

// ---- deductions -----------------------------------------------------------------------------

void f350storeless()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    for (auto& s : e.dednslots) clearDednSlot(s);
    e.dednslotcount = 0;
    if (is(c.p7flag102, "Y")) {
        // The stores deduction takes slot 1 before the rows are read, and f347lesscostppt passes a
        // stored code 20 row by, so it does not count twice. The pending fields hold the same line
        // for f163cleardedn and f164addless, which work on the rows.
        f157valuestores();
        if (c.storesvalue != 0) {
            e.dednslots[1].code = 20;
            e.dednslots[1].amount = c.storesvalue;
            e.dednslotcount = 1;
            e.pendingdedn = 20;
            e.pendingdednamt = c.storesvalue;
        }
    }
    f347lesscostppt();
}

// Loads the stored deductions behind whatever already stands in the slots, adds up short time and
// stamps each row. Called by itself it does not clear the slots; f350storeless does that first.
void f347lesscostppt()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    e.shorttimetotal = e.zwgshorttime = e.usdshorttime = 0;
    e.dedn3present = N;
    if (!standOnCurrentEmployee()) return;
    Table& t = dednRows();
    t.first();
    while (!t.eof()) {
        c.dedncode = t.field("l1dedn").asInteger();
        c.rowamount = t.field("l1amt").asFloat();
        e.rowcost = t.field("l1cost").asString();
        e.rowcurr = t.field("l1curr").asString();
        const int code = c.dedncode;
        if (code >= 1 && code <= 499 && c.rowamount != 0) {
            if (code == 3) e.dedn3present = Y;
            if (dednType(code) == QLatin1String("S")) {
                // Under bothmode a local short-time line is converted before it joins
                // shorttimetotal, so that the total is in one currency; zwgshorttime keeps the
                // amount as entered.
                if (dednUsd(code) == N && c.bothmode) {
                    e.zwgshorttime += c.rowamount;
                    e.shorttimetotal += double(b05frate(c.rowamount, c.c3crossrate));
                } else {
                    e.usdshorttime += c.rowamount;
                    e.shorttimetotal += c.rowamount;
                }
            }
            if (!(code == 20 && !is(c.p7flag102, "N")) && e.dednslotcount < 20) {
                ++e.dednslotcount;
                e.dednslots[size_t(e.dednslotcount)].code = code;
                e.dednslots[size_t(e.dednslotcount)].amount = c.rowamount;
            }
        }
        t.edit();
        stampDedn(t);
        t.post();
        // Loan lines are made again from the loans in every run.
        if (code > 500)
            t.remove();
        else
            t.next();
    }
}

// Adds a line without looking for an earlier one of the same code, unlike f241newearn, so a
// repeated call gives a second line. It may land in slots 11 to 20, which f357postless refuses to
// save. newdednslot is 0 when there was no room.
void f242newdedn()
{
    const Context& c = ctx();
    PayEmployee& e = payemp();
    e.newdednslot = 0;
    for (int i = 1; i <= 20; ++i) {
        PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
        if (s.code != 0) continue;
        s.code = c.dedncode;
        s.amount = c.rowamount;
        s.percent = e.dednpcent;
        s.usdpay = false;
        e.newdednslot = i;
        return;
    }
    reportNotFitted(slotFullText(false, c.dedncode, c.rowamount, c.m1number));
}

// Clears by slot number in seqno; a number outside 1 to 20 is ignored.
void f243zeroisededn()
{
    const int i = ctx().seqno;
    if (i >= 1 && i <= 20) clearDednSlot(payemp().dednslots[size_t(i)]);
}

// The counterpart of f239findallow for dedncode, looking at slots 1 to 11 only. Deduction slots
// hold no quantity, so foundqty stays 0.
void f353finddedn()
{
    Context& c = ctx();
    PayEmployee& e = payemp();
    c.anyrows = N;
    e.usedslots = e.freeslot = e.foundslot = 0;
    e.foundamt = e.foundqty = 0;
    for (int i = 1; i <= 11; ++i) {
        const PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
        if (s.code == 0) {
            if (e.freeslot == 0) e.freeslot = i;
            continue;
        }
        ++e.usedslots;
        if (c.dedncode > 0 && s.code == c.dedncode) {
            e.foundamt = s.amount;
            e.foundslot = e.freeslot = i;
            c.anyrows = Y;
            break;
        }
    }
}

// Replaces the employee's stored deductions with the slots, so these must hold his complete list,
// or the missing lines are lost. A result of false means that his rows were left untouched.
bool f357postless()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    // Lines above slot 10 have no row to go to: refuse before the stored rows are touched, so
    // that nothing the operator entered is lost.
    QList<int> beyond;
    for (int i = 11; i <= 20; ++i) {
        const PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
        if (s.code > 0 && s.amount != 0) beyond << s.code;
    }
    if (!beyond.isEmpty()) {
        reportNotFitted(postLessRefusedText(beyond, c.m1number));
        return false;
    }
    if (!standOnCurrentEmployee()) return false;
    Table& t = dednRows();
    t.first();
    while (!t.eof()) t.remove();
    for (int i = 1; i <= 10; ++i) {
        const PayEmployee::DednSlot& s = e.dednslots[size_t(i)];
        if (s.code <= 0 || s.amount == 0) continue;
        t.append();
        t.field("l1comp").setString(c.c2comp);
        t.field("l1number").setString(c.m1number);
        t.field("l1dedn").setInteger(s.code);
        // The row takes the slot's number, so an empty slot or one with amount 0 leaves a gap in
        // the stored numbers. f164addless can fill such gaps later.
        t.field("l1seq").setInteger(i);
        t.field("l1amt").setFloat(s.amount);
        stampDedn(t);
        t.post();
    }
    return true;
}

// Makes way for f164addless by removing the pending code's old row, and with it the rows of all
// codes above 100.
void f163cleardedn()
{
    const PayEmployee& e = payemp();
    if (!standOnCurrentEmployee()) return;
    Table& t = dednRows();
    t.first();
    while (!t.eof()) {
        const int code = t.field("l1dedn").asInteger();
        if (code == e.pendingdedn || code > 100)
            t.remove();
        else
            t.next();
    }
    t.refresh();
}

// Puts the pending deduction on a free line. A gap is filled from its upper end: with rows 1 and 4
// stored the line becomes 3. Without a gap it follows the last row. anyrows becomes "Y" only when
// the row was written.
void f164addless()
{
    Context& c = ctx();
    const PayEmployee& e = payemp();
    if (!standOnCurrentEmployee()) return;
    Table& t = dednRows();
    int previous = 0, line = 0;
    for (t.first(); !t.eof(); t.next()) {
        const int seq = t.field("l1seq").asInteger();
        if (seq > previous + 1) {
            line = seq - 1;
            break;
        }
        previous = seq;
    }
    if (line == 0) line = previous + 1;
    // Ten deduction lines are the limit here as well, so an eleventh is reported and not stored.
    if (line >= 11) {
        dialogs().message(kTooManyDeductions + c.d1desc);
        return;
    }
    if (t.locate(QStringLiteral("l1comp;l1number;l1seq"), {c.c2comp, c.m1number, line})) t.remove();
    t.append();
    t.field("l1comp").setString(c.c2comp);
    t.field("l1number").setString(c.m1number);
    t.field("l1dedn").setInteger(e.pendingdedn);
    t.field("l1seq").setInteger(line);
    t.field("l1amt").setFloat(e.pendingdednamt);
    stampDedn(t);
    t.post();
    c.anyrows = Y;
}

namespace {

// The NEC and union deductions on the COLA allowance: into the deduction slots, or (toRows)
// straight to QVLESS.
void colaDeductions(bool toRows)
{
    // Both destinations share the same sum and percentages and differ only in the last step, so a
    // change to the calculation reaches f351colnec and f352colaless alike.
    Context& c = ctx();
    PayEmployee& e = payemp();
    long double total = 0;
    if (is(c.neccola, "Y")) {
        for (int i = 1; i <= 20; ++i) {
            const PayEmployee::EarnSlot& s = e.earnslots[size_t(i)];
            if (s.keep == N && s.code != 0 && s.code == c.neccolallow) total += s.amount;
        }
    }
    if (total <= 0) return;
    auto put = [&](int code, double amount, double pcent) {
        // f164addless reads the pending fields while f242newdedn reads dedncode, rowamount and
        // dednpcent. Writing to rows therefore overwrites a pending deduction that was waiting
        // there.
        if (toRows) {
            e.pendingdedn = code;
            e.pendingdednamt = amount;
            f164addless();
        } else {
            c.dedncode = code;
            c.rowamount = amount;
            e.dednpcent = pcent;
            f242newdedn();
        }
    };
    // Each deduction needs both its code and a percentage above 0. A COLA total of 200 at 1.5
    // percent gives 300 less 0.05, rounded to 300 cents, so 3.00.
    if (c.neccolanec > 0 && c.necepcent > 0) put(c.neccolanec, levy(total, c.necepcent), c.necepcent);
    if (c.neccolaunion > 0 && c.p7unionpcent > 0) put(c.neccolaunion, levy(total, c.p7unionpcent), c.p7unionpcent);
}

} // namespace

void f351colnec() { colaDeductions(false); }
void f352colaless() { colaDeductions(true); }

// Takes the code in dedncode off all employees of the company, through a table of its own, so the
// current employee's deduction rows are not filtered.
void f167clless(Progress* progress)
{
    const Context& c = ctx();
    deleteCompanyRows(dm().qvlessctbl,
                      withCompany(QStringLiteral("(l1dedn = ") + QString::number(c.dedncode) + QStringLiteral(")"), QStringLiteral("l1")),
                      "l1number", progress);
}

// Records the four automatic amounts as f245newauto left them in autoamt, so that must have run
// for this employee first.
void f367postastd()
{
    const Context& c = ctx();
    const PayEmployee& e = payemp();
    if (!standOnCurrentEmployee()) return;
    Table& t = dm().qvastdtbl;
    t.ensureOpen();
    // One row per employee and pay point: a second call rewrites it.
    if (t.locate(QStringLiteral("a7comp;a7ppt;a7number"), {c.c2comp, c.m1ppt, c.m1number})) {
        t.edit();
    } else {
        t.append();
        t.field("a7comp").setString(c.c2comp);
        t.field("a7number").setString(c.m1number);
        t.field("a7ppt").setString(c.m1ppt);
    }
    t.field("a7name").setString(c.m1name);
    t.field("a7first").setString(c.m1first.left(20));
    t.field("a7desc").setString(payrun().astddesc);
    t.field("a7amt1").setFloat(e.autoamt[1]);
    t.field("a7amt2").setFloat(e.autoamt[2]);
    t.field("a7amt3").setFloat(e.autoamt[3]);
    t.field("a7amt4").setFloat(e.autoamt[4]);
    t.post();
}

} // namespace qv
