/*
 * Values past allowance rows at a fixed back-pay rate and posts the result as one earnings line
 * per employee. Settings are loaded from the parameter row, completed with type and rates by
 * showBackPaySlots, and saved again at the start of the run. runBackPay then walks the filtered
 * master table: e52masterfields puts the employee in the shared context, and the helpers for
 * reading his rows, finding a free line and posting all take company, employee and year from
 * there. Everything is written inside one RunTransaction, so an error that reaches runBackPay
 * leaves the tables as they were.
 */
#include "payroll/backpay/backpay.h"

#include "codes/pptreporttotals.h"
#include "common/amounts.h"
#include "common/codereads.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/currentemployee.h"
#include "employees/employeefilters.h"
#include "employees/employeenames.h"
#include "payroll/rules/payhelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>

#include <vector>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
using payhelp::db;

// The parameter field of each slot.
const char* const kSlotFields[3] = {"p7accom", "p7fuel", "p7light"};

bool validSlot(int slot) { return slot >= 1 && slot <= 3; }

QString errorText(const DbError& err) { return QString::fromUtf8(err.what()); }

} // namespace

int backPayDefaultCode(int slot)
{
    static const int codes[3] = {14, 17, 21};
    return validSlot(slot) ? codes[slot - 1] : 0;
}

QString backPaySlotCaption(int slot)
{
    static const char* const captions[3] = {"Accommodation", "Fuel", "Lights"};
    return validSlot(slot) ? QString::fromLatin1(captions[slot - 1]) : QString();
}

long double backPayNewRate(int slot)
{
    static const long double rates[3] = {15, 12, 55};
    return validSlot(slot) ? rates[slot - 1] : 0;
}

long double backPayBackRate(int slot)
{
    static const long double rates[3] = {5, 4, 20};
    return validSlot(slot) ? rates[slot - 1] : 0;
}

BackPaySettings loadBackPaySettings()
{
    const Context& c = ctx();
    BackPaySettings s;
    // The default codes go in first, so an unused slot still has a code to show while its used
    // mark stays false.
    for (int k = 1; k <= 3; ++k) {
        BackPaySlot& slot = s.allows[size_t(k - 1)];
        slot.code = backPayDefaultCode(k);
        slot.codetext = QString::number(slot.code);
    }
    QSqlQuery q = db().exec(QStringLiteral("select p7accom, p7fuel, p7light from qvparam where p7comp = ?"), {c.c2comp});
    if (q.next()) {
        for (int k = 1; k <= 3; ++k) {
            QString text = q.value(k - 1).toString();
            // Blanks are taken out everywhere, so " 14" and "1 4" both read as 14, and a field of
            // blanks only leaves the slot unused.
            text.remove(QLatin1Char(' '));
            if (text.isEmpty()) continue;
            BackPaySlot& slot = s.allows[size_t(k - 1)];
            slot.used = true;
            slot.codetext = text;
            // Text that is not a number gives code 0 here; saveBackPaySettings later refuses it by
            // testing codetext again.
            slot.code = text.toInt();
        }
    }
    showBackPaySlots(s);
    return s;
}

void showBackPaySlots(BackPaySettings& settings)
{
    Context& c = ctx();
    dm().qvallowtbl.ensureOpen();
    for (int k = 1; k <= 3; ++k) {
        BackPaySlot& slot = settings.allows[size_t(k - 1)];
        if (!slot.used) continue;
        c.allowcode = slot.code;
        e88readallow();
        slot.desc = c.foundflag == Y ? c.a1desc : QString();
        // A code without an allowance row is treated as type "T", so its rates stay undivided.
        slot.type = c.foundflag == Y ? c.a1type : QStringLiteral("T");
        slot.newrate = backPayNewRate(k);
        slot.backrate = backPayBackRate(k);
        // With c2normaltime 25 the Accommodation rates 15 and 5 become 0.6 and 0.2 a day. The
        // rates were set afresh just above, so calling this twice does not divide twice.
        if (slot.type == QLatin1String("D") && c.c2normaltime > 0) {
            slot.newrate = b11threedec(slot.newrate / c.c2normaltime);
            slot.backrate = b11threedec(slot.backrate / c.c2normaltime);
        }
    }
}

bool saveBackPaySettings(const BackPaySettings& settings)
{
    const Context& c = ctx();
    // The parameter row keeps a code in two characters.
    for (int k = 1; k <= 3; ++k) {
        const BackPaySlot& slot = settings.allows[size_t(k - 1)];
        bool number = false;
        // All used slots are tested before anything is written, so a refused code leaves the
        // parameter row and the allowance rates untouched.
        const int code = slot.codetext.trimmed().toInt(&number);
        if (slot.used && (!number || code < 1 || code > 99)) {
            dialogs().message(QStringLiteral("Allowance code ") + slot.codetext.trimmed() +
                              QStringLiteral(" cannot be kept for ") + backPaySlotCaption(k));
            return false;
        }
    }
    try {
        RunTransaction run;
        QVariantList binds;
        // The values are bound in slot order, matching the order of the columns. An unused slot is
        // written empty even though its codetext may hold the default, so the next load finds it
        // unused again.
        for (const BackPaySlot& slot : settings.allows)
            binds << (slot.used ? slot.codetext.trimmed() : QString());
        binds << c.c2comp;
        db().exec(QStringLiteral("update qvparam set p7accom = ?, p7fuel = ?, p7light = ? where p7comp = ?"), binds);
        for (int k = 1; k <= 3; ++k) {
            const BackPaySlot& slot = settings.allows[size_t(k - 1)];
            if (!slot.used || slot.type != QLatin1String("D")) continue;
            // Without c2normaltime the Fuel rate is still the undivided 12, which is not stored;
            // slots 1 and 3 are stored either way.
            if (k == 2 && c.c2normaltime <= 0) continue;
            db().exec(QStringLiteral("update qvallow set a1bigrate = ? where a1comp = ? and a1allow = ?"),
                      {double(slot.newrate), c.c2comp, slot.code});
        }
        run.commit();
    } catch (const DbError& err) {
        dialogs().message(QStringLiteral("The back pay settings could not be saved: ") + errorText(err));
        return false;
    }
    // Tables that are open would go on showing the old codes and rates until they are read again.
    for (Table* t : {&dm().qvparamtbl, &dm().qvallowtbl})
        if (t->isActive()) t->refresh();
    return true;
}

EmployeeBackPay employeeBackPay(const BackPaySettings& settings, const BackPayLine* lines, int count)
{
    EmployeeBackPay bp;
    for (int i = 0; i < count; ++i) {
        // The search does not stop at the first match: two used slots with the same code both
        // count the row.
        for (int k = 0; k < 3; ++k) {
            const BackPaySlot& slot = settings.allows[size_t(k)];
            if (!slot.used || slot.code != lines[i].code) continue;
            // At a daily back rate of 0.2 a row with quantity 20 adds 4.00, and cents are rounded
            // row by row. For another type at rate 5, two rows add 10 whatever their quantities.
            if (slot.type == QLatin1String("D"))
                bp.slot[size_t(k)] += b10cents((long double)lines[i].qty * slot.backrate);
            else
                bp.slot[size_t(k)] += slot.backrate;
        }
    }
    bp.total = bp.slot[0] + bp.slot[1] + bp.slot[2];
    return bp;
}

int freeEarnLine(const int* seqs, int count)
{
    int candidate = 1;
    for (int i = 0; i < count; ++i) {
        if (seqs[i] > candidate) break;
        if (seqs[i] == candidate) ++candidate;
    }
    return candidate > 10 ? 0 : candidate;
}

namespace {

// The employee's year-to-date rows of the slots' codes in periods 1 and 2 of the viewed year.
std::vector<BackPayLine> employeeLines(const BackPaySettings& settings)
{
    const Context& c = ctx();
    QString codes;
    QVariantList binds{c.c2comp, c.m1number, c.viewyear};
    for (const BackPaySlot& slot : settings.allows) {
        if (!slot.used) continue;
        codes += codes.isEmpty() ? QStringLiteral("y1allow = ?") : QStringLiteral(" or y1allow = ?");
        binds << slot.code;
    }
    std::vector<BackPayLine> lines;
    // With no used slot the condition in brackets would be empty and the statement invalid, so
    // there are simply no rows.
    if (codes.isEmpty()) return lines;
    // The brackets around the "or" list keep every code tied to this company, employee and year.
    // The binds follow the order of the marks: the three keys, then the codes.
    QSqlQuery q = db().exec(QStringLiteral("select y1allow, y1qty from qvytdallow where y1comp = ? and y1number = ? and "
                                           "y1year = ? and y1period >= 1 and y1period <= 2 and (") +
                                codes + QStringLiteral(") order by y1period, y1seq"),
                            binds);
    while (q.next()) lines.push_back({q.value(0).toInt(), q.value(1).toDouble()});
    return lines;
}

// The employee's code-13 line replaced by one of `amount`; false when it could not be posted.
bool postEarnLine(long double amount)
{
    const Context& c = ctx();
    // The old line goes first, so that a repeated run does not pay twice and its number is free
    // again for the search below.
    db().exec(QStringLiteral("delete from qvearn where e2comp = ? and e2number = ? and e2allow = ?"),
              {c.c2comp, c.m1number, kBackPayCode});
    std::vector<int> seqs;
    QSqlQuery q = db().exec(QStringLiteral("select e2seq from qvearn where e2comp = ? and e2number = ? order by e2seq"),
                            {c.c2comp, c.m1number});
    while (q.next()) seqs.push_back(q.value(0).toInt());
    const int seq = freeEarnLine(seqs.data(), int(seqs.size()));
    if (seq == 0) {
        dialogs().message(kTooManyAllowances + QStringLiteral(" (employee ") + c.m1number + QStringLiteral(")"));
        return false;
    }
    try {
        db().exec(QStringLiteral("insert into qvearn (e2comp, e2number, e2seq, e2allow, e2amt, e2qty) values (?, ?, ?, ?, ?, 0)"),
                  {c.c2comp, c.m1number, seq, kBackPayCode, double(amount)});
    } catch (const DbError&) {
        dialogs().message(kEarnPostFailed + QString::number(kBackPayCode) + QStringLiteral(" seq ") + QString::number(seq));
        return false;
    }
    return true;
}

// Called only after the earnings line is in, so the work table holds just the employees who are
// really paid. The ID number is kept in a7desc.
void postAstd(const EmployeeBackPay& bp)
{
    const Context& c = ctx();
    QString first, name, idno;
    a79smallname(c.m1first, first, 20);
    a79smallname(c.m1name, name, 30);
    a79smallname(c.m1idno, idno, 20);
    db().exec(QStringLiteral("insert into qvastd (a7comp, a7number, a7name, a7first, a7desc, a7ppt, a7amt1, a7amt2, a7amt3, "
                             "a7amt4) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {c.c2comp, c.m1number, name, first, idno, c.m1ppt, double(bp.slot[0]), double(bp.slot[1]),
               double(bp.slot[2]), double(bp.total)});
}

} // namespace

BackPayResult runBackPay(const BackPaySettings& settings, Progress* progress)
{
    Context& c = ctx();
    BackPayResult result;
    const QString absentmode = c.absentmode, staffscope = c.staffscope;
    try {
        RunTransaction run;
        // A refusal leaves before the commit and before the progress display starts; done stays
        // false and the operator already has the message.
        if (!saveBackPaySettings(settings)) return result;
        db().exec(QStringLiteral("delete from qvastd where a7comp = ?"), {c.c2comp});
        // Every employee of the year, absentees too.
        c.absentmode = Y;
        c.staffscope = Y;
        e29filterytdmaster();
        // The wider scope is needed only while the filter is set, so the operator's own choice is
        // put back at once.
        c.absentmode = absentmode;
        c.staffscope = staffscope;
        if (progress) progress->start(c.c2ytdemp, kBackPayCaption);
        Table& master = dm().qvmastertbl.ensureOpen();
        for (master.first(); !master.eof(); master.next()) {
            // Must come before the helpers below, which read m1number and the other employee
            // fields from the context.
            e52masterfields();
            ++result.employees;
            if (progress) {
                progress->setCaption(c.m1number + QLatin1Char(' ') + c.m1name);
                progress->breathe();
            }
            const std::vector<BackPayLine> lines = employeeLines(settings);
            const EmployeeBackPay bp = employeeBackPay(settings, lines.data(), int(lines.size()));
            bool posted = false;
            if (bp.total > 0) {
                posted = postEarnLine(bp.total);
                if (posted) {
                    postAstd(bp);
                    result.grandtotal += bp.total;
                    ++result.printed;
                } else {
                    // Counts both refusals of postEarnLine, no free line number and a failed
                    // insert.
                    ++result.toomany;
                }
            }
            // The employee's pay point in the report totals.
            c.c7ppt = c.m1ppt;
            c.willprint = posted ? Y : N;
            c.repbtotal1 = posted ? double(bp.total) : 0;
            c.repbtotal2 = 0;
            e03pptflag();
        }
        run.commit();
    } catch (const DbError& err) {
        // Repeated here because the error may have come from the filter, before the normal path
        // put the two values back.
        c.absentmode = absentmode;
        c.staffscope = staffscope;
        if (progress) progress->finish();
        dialogs().message(QStringLiteral("The back pay could not be posted, nothing was changed: ") + errorText(err));
        // A fresh result, since the counts and total gathered so far belong to postings that were
        // not kept.
        return BackPayResult{};
    }
    if (progress) progress->finish();
    result.done = true;
    dialogs().message(kBackPayTotal + e300showfloat(result.grandtotal));
    return result;
}

} // namespace qv
