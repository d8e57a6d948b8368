// Ledger accounts and bank account numbers.
#include "codes/ledgeraccounts.h"

#include "codes/codetables.h"
#include "common/context.h"
#include "common/text.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <iterator>

namespace qv {

namespace {

// Codes are right-justified to ten characters, five blanks and five digits; c83writeacno searches
// with and stores exactly this form.
const StdLedgerAccount kStdAccounts[] = {
    {"     11110", "Gross Salary"},
    {"     11111", "Sundry Allowances"},
    {"     11112", "Sundry Deductions"},
    {"     11113", "Sundry Company Debit"},
    {"     11114", "Other Company Credit"},
    {"     11115", "Sundry PAYE"},
    {"     11120", "Net Pay"},
};

// Width of the column M1ACNO of the employee record.
constexpr int kAcnoWidth = 15;

// Returns false in every case, so a caller can report and fail in one statement.
bool refuse(const QString& account, int width)
{
    Context& c = ctx();
    c.msgtext = accountTooLongText(account, width);
    dialogs().message(c.msgtext);
    return false;
}

QString withoutBlanks(QString s)
{
    s.remove(QLatin1Char(' '));
    return s;
}

} // namespace

// The array is static: the caller must not free it and may keep the pointer.
const StdLedgerAccount* stdLedgerAccounts(int& count)
{
    count = int(std::size(kStdAccounts));
    return kStdAccounts;
}

QString accountTooLongText(const QString& account, int width)
{
    const Context& c = ctx();
    return QStringLiteral("The bank account number %1 of employee %2 %3 is longer than the %4 characters "
                          "of this layout. Nothing has been written for the employee: please correct the account")
        .arg(account, c.m1number.trimmed(), c.m1name.trimmed())
        .arg(width);
}

// Hands each account over through acntno and acntdesc, which hold the last one, Net Pay,
// afterwards. An account already on file gets its standard description back.
void c80stdacnos()
{
    Context& c = ctx();
    for (const StdLedgerAccount& a : kStdAccounts) {
        c.acntno = QString::fromLatin1(a.acnt);
        c.acntdesc = QString::fromLatin1(a.desc);
        c83writeacno();
    }
}

void c83writeacno()
{
    Context& c = ctx();
    Table& t = dm().qvacnotbl.ensureOpen();
    if (t.locate(QStringLiteral("a4comp;a4acnt"), {c.c2comp, c.acntno}))
        t.edit();
    else
        t.append();
    t.field("a4comp").setString(c.c2comp);
    t.field("a4acnt").setString(c.acntno);
    t.field("a4desc").setString(c.acntdesc);
    t.post();
    t.close();
    t.open();
}

// Pads on the right with blanks and silently cuts what exceeds 15 characters, unlike the functions
// below, which refuse.
void c89acnt15()
{
    Context& c = ctx();
    c.acnokey = c.acnotext.left(15).leftJustified(15, QLatin1Char(' '));
}

// With width 16, m1acno "123-456" and m1acnoxtra "78" give m1acno "12345678" and acncombined
// "0000000012345678". m1acno then includes the extra part, so a second call without reading the
// employee again would append it twice. A refusal leaves m1acno unchanged and empties acncombined.
bool c93combineacnt()
{
    Context& c = ctx();
    const int width = c.bankformat == 1 || c.bankformat == 4 ? 20 : 16;
    QString joined = c.m1acno;
    joined.remove(QLatin1Char('-'));
    joined += c.m1acnoxtra;
    joined = withoutBlanks(joined);
    if (joined.size() > width) {
        c.acncombined.clear();
        return refuse(joined, width);
    }
    c.m1acno = joined;
    c.acncombined = joined.rightJustified(width, QLatin1Char('0'));
    c.m1acnt = c.m1acno;
    return true;
}

// The source is m1acnt, which c93combineacnt fills. Layout 3 puts the zero-padded result into
// m1acno at 15 places, any other back into m1acnt at 20; worktext gets it in both cases and is
// emptied on refusal.
bool c94acnt15()
{
    Context& c = ctx();
    const bool layout3 = c.bankformat == 3;
    const int width = layout3 ? 15 : 20;
    const QString digits = withoutBlanks(c.m1acnt);
    if (digits.size() > width) {
        c.worktext.clear();
        return refuse(digits, width);
    }
    const QString padded = digits.rightJustified(width, QLatin1Char('0'));
    (layout3 ? c.m1acno : c.m1acnt) = padded;
    c.worktext = padded;
    return true;
}

// Edits the current row of qvmastertbl without locating it, so the employee's row must already be
// current.
bool c95writeacno()
{
    Context& c = ctx();
    QString acno = c.m1acno;
    if (acno.size() > kAcnoWidth) {
        // Leading blanks of a right-justified number may go; no character of the number may.
        const QString number = acno.trimmed();
        // A 20-place field holding 8 digits after 12 blanks is stored in 15 places; 16 characters
        // left after trimming are refused before the row is touched.
        if (number.size() > kAcnoWidth)
            return refuse(number, kAcnoWidth);
        acno = number.rightJustified(kAcnoWidth, QLatin1Char(' '));
    }
    Table& t = dm().qvmastertbl;
    t.edit();
    t.field("m1acno").setString(acno);
    t.post();
    return true;
}

// When nothing is found, a2desc, a2acnt and a2each keep the values of an earlier look-up, so test
// foundflag before using them.
void f179locateacnt()
{
    Context& c = ctx();
    c.foundflag = QStringLiteral("N");
    Table& t = dm().qvacnttbl.ensureOpen();
    WholeTable whole(t);
    if (t.locate(QStringLiteral("a2comp;a2cost;a2ad;a2code"), {c.c2comp, c.m1cost, c.codekind, c.allowcode})) {
        c.foundflag = QStringLiteral("Y");
        c.a2desc = t.field("a2desc").asString();
        c.a2acnt = t.field("a2acnt").asString();
        c.a2each = t.field("a2each").asString();
    }
}

} // namespace qv
