// Banks and branches.
#include "codes/banks.h"

#include "codes/codetables.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

#include <iterator>

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;

// The built-in list of Zimbabwean banks ("ZB BANK  " keeps its two trailing blanks).
const StdBank kStdBanks[] = {
    {1, "First Capital", "BARCZWHXXXX", true, true},
    {2, "Standard", "SCBLZWHXXXX", true, true},
    {3, "Stanbic", "SBICZWHXXXX", true, true},
    {4, "Agribank", "AGRZZWHAXXX", false, false},
    {5, "CBZ", "COBZZWHAXXX", false, false},
    {6, "CABS", "CABSZWHAXXX", false, false},
    {7, "EcoBank", "ECOCZWHXXXX", false, false},
    {8, "Steward Bank", "STBLZWHXXXX", false, false},
    {9, "ZB BANK  ", "ZBCOZWHXXXX", false, false},
    {10, "BancAbc", "FMBZZWHXXXX", true, false},
    {11, "FBC", "FBCPZWHAXXX", true, false},
    {12, "NedBank", "MBCAZWHXXXX", true, false},
    {14, "POSB", "PWSBZWHXXXX", false, false},
};

// The built-in branches of bank 1, as branches 1 to 7.
const char* const kBank1Branches[] = {"Borrowdale", "Avondale", "Highlands", "Westgate",
                                      "First St", "Southerton", "Main St"};

// Any value other than "Y", an empty flag included, counts as not farming, so the fuller bank list
// is then written.
bool farming() { return ctx().p7flag85 == Y; }

bool ownBank(Table& t) { return t.field("b3comp").asString() == ctx().c2comp; }
bool ownBranch(Table& t) { return t.field("b1comp").asString() == ctx().c2comp; }

// f88postbanks takes its input from the context, so the row is copied there first. For codes above
// 1 that call replaces bankname with "Head Office", which is why all three values are set again
// for each bank.
void postStd(const StdBank& b)
{
    Context& c = ctx();
    c.m1bank = b.code;
    c.bankname = QString::fromLatin1(b.name);
    c.bankbic = QString::fromLatin1(b.bic);
    f88postbanks();
}

// Entries are overwritten with empty strings, so a code the company no longer has can't keep a
// number from an earlier load.
void clearTransferTables()
{
    Context& c = ctx();
    c.banknumbers.fill(QString());
    for (auto& row : c.branchsortcodes)
        row.fill(QString());
}

// Both ends are allowed. The transfer tables are indexed by the code itself after a cast to
// size_t, where a negative code would turn into a huge index.
bool inRange(int code) { return code >= 0 && code <= Context::kMaxBankCode; }

} // namespace

// The result points at the static list, so the caller must not free it. Use count as the limit
// rather than a bank code: there are 13 entries, but code 13 is absent and the last code is 14.
const StdBank* stdBanks(int& count)
{
    count = int(std::size(kStdBanks));
    return kStdBanks;
}

// On a miss only bankname is emptied; the other bank variables keep their values, so test
// foundflag before using them. On a hit the cursor stays on the row, which f83bankflag relies on.
void f80readbank()
{
    Context& c = ctx();
    c.foundflag = N;
    c.bankname.clear();
    Table& t = dm().qvbnktbl.ensureOpen();
    if (t.locate(QStringLiteral("b3comp;b3bank"), {c.c2comp, c.m1bank})) {
        c.bankname = t.field("b3name").asString();
        c.bankrecid = t.field("b3recid").asString();
        c.banksortlength = t.field("b3sortlength").asString();
        c.bankbic = t.field("b3bic").asString();
        c.bankqacnt = t.field("b3qacnt").asString();
        c.bankno = t.field("b3bankno").asString();
        c.banksortcode = t.field("b3sortcode").asString();
        c.foundflag = Y;
        // A blank length falls back to 5 for bank 3 and to 7 for the others, so banksortlen is not
        // 0 merely because the column was left empty.
        if (c.banksortlength.trimmed().isEmpty())
            c.banksortlength = c.m1bank == 3 ? QStringLiteral("5") : QStringLiteral("7");
        c.banksortlen = c.banksortlength.trimmed().toInt();
    }
}

// Does no search and doesn't touch foundflag: the caller must have the table open and on the
// wanted row, as f98firstbank does in its loop.
void f81bankfields()
{
    Context& c = ctx();
    Table& t = dm().qvbnktbl;
    c.bankname = t.field("b3name").asString();
    c.m1bank = t.field("b3bank").asInteger();
    c.bankrecid = t.field("b3recid").asString();
    c.bankqacnt = t.field("b3qacnt").asString();
}

// The flag is set once before the loop, and f84writebank then writes it to whichever row the loop
// stands on.
void f82bankprint()
{
    Context& c = ctx();
    c.bankprintflag = N;
    Table& t = dm().qvbnktbl.ensureOpen();
    for (t.first(); !t.eof(); t.next())
        if (ownBank(t))
            f84writebank();
}

// Works through the cursor: f80readbank leaves it on the bank it found, and f84writebank edits
// that row. Without the foundflag test a miss would mark some other row.
void f83bankflag()
{
    Context& c = ctx();
    c.bankprintflag = Y;
    f80readbank();
    if (c.foundflag == Y)
        f84writebank();
}

// Neither opens the table nor moves in it, so call it only with the cursor on the row to be
// marked.
void f84writebank()
{
    Table& t = dm().qvbnktbl;
    t.edit();
    t.field("b3print").setString(ctx().bankprintflag);
    t.post();
}

// A hit also moves m1bank and m1branch to that branch, through f91branchfields. With no branch,
// firstbranch is 0 and those two keep their values.
void f85firstbranch()
{
    Context& c = ctx();
    c.firstbranch = 0;
    c.branchname.clear();
    Table& t = dm().qvbranchtbl.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        if (ownBranch(t)) {
            f91branchfields();
            c.firstbranch = c.m1branch;
            return;
        }
    }
}

// The order of the two loops matters: f91branchfields sets m1bank again from the branch row, so
// firstbank is saved before that. A company without banks or branches ends with zeros.
void f98firstbank()
{
    Context& c = ctx();
    c.firstbank = 0;
    c.firstbranch = 0;
    c.m1bank = 0;
    c.m1branch = 0;
    c.bankname.clear();
    Table& b = dm().qvbnktbl.ensureOpen();
    for (b.first(); !b.eof(); b.next()) {
        if (ownBank(b)) {
            f81bankfields();
            c.firstbank = c.m1bank;
            break;
        }
    }
    Table& t = dm().qvbranchtbl.ensureOpen();
    for (t.first(); !t.eof(); t.next()) {
        if (ownBranch(t)) {
            f91branchfields();
            c.firstbranch = c.m1branch;
            break;
        }
    }
}

void f90readbranch()
{
    Context& c = ctx();
    c.foundflag = N;
    c.branchname.clear();
    c.branchsendid.clear();
    c.branchsortcode.clear();
    // A branch that is not found must not leave the account of the branch read before it.
    c.branchacnt.clear();
    c.branchlongacnt.clear();
    c.branchno.clear();
    c.branchcode3.clear();
    Table& t = dm().qvbranchtbl.ensureOpen();
    {
        // The link and filter are lifted so that the search covers branches of every bank. The
        // fields are read inside this block because its end puts both back, after which the cursor
        // may no longer be on the row.
        WholeTable whole(t);
        if (t.locate(QStringLiteral("b1comp;b1bank;b1branch"), {c.c2comp, c.m1bank, c.m1branch})) {
            c.branchname = t.field("b1name").asString();
            c.branchsendid = t.field("b1sendid").asString();
            c.branchsortcode = t.field("b1sortcode").asString();
            c.branchacnt = t.field("b1acnt").asString();
            c.branchlongacnt = t.field("b1longacnt").asString();
            c.branchno = t.field("b1branchno").asString();
            // Only the first three digits are kept: branch 12345 gives "123", branch 7 gives "7"
            // without padding.
            c.branchcode3 = QString::number(t.field("b1branch").asInteger()).left(3);
            c.foundflag = Y;
        }
    }
    if (c.branchlongacnt.isEmpty() && !c.branchacnt.isEmpty())
        c.branchlongacnt = c.branchacnt;
    // A sort code shorter than three characters gives an empty prefix, not a partial one: "1234"
    // gives "123", "12" gives "".
    c.sortprefix = c.branchsortcode.size() > 2 ? c.branchsortcode.left(3) : QString();
}

void f91branchfields()
{
    Context& c = ctx();
    Table& t = dm().qvbranchtbl;
    c.branchname = t.field("b1name").asString();
    c.m1bank = t.field("b1bank").asInteger();
    c.m1branch = t.field("b1branch").asInteger();
    c.branchsortcode = t.field("b1sortcode").asString();
    c.branchsendid = t.field("b1sendid").asString();
}

// The new branch's name is taken from bankname, not branchname, so callers put it there first. An
// existing branch is left unchanged.
void f92writebranch()
{
    Context& c = ctx();
    Table& t = dm().qvbranchtbl.ensureOpen();
    {
        WholeTable whole(t);
        if (!t.locate(QStringLiteral("b1comp;b1bank;b1branch"), {c.c2comp, c.m1bank, c.m1branch})) {
            t.append();
            t.field("b1comp").setString(c.c2comp);
            t.field("b1bank").setInteger(c.m1bank);
            t.field("b1branch").setInteger(c.m1branch);
            t.field("b1name").setString(c.bankname);
            t.post();
        }
    }
    // Reopened after the block has restored the link and filter, so the cursor is re-read under
    // them with the new row on file.
    t.close();
    t.open();
}

void f88postbanks()
{
    Context& c = ctx();
    Table& t = dm().qvbnktbl.ensureOpen();
    {
        WholeTable whole(t);
        if (!t.locate(QStringLiteral("b3comp;b3bank"), {c.c2comp, c.m1bank})) {
            t.append();
            t.field("b3comp").setString(c.c2comp);
            t.field("b3bank").setInteger(c.m1bank);
            t.field("b3name").setString(c.bankname);
            t.field("b3bic").setString(c.bankbic);
            t.post();
        }
    }
    // Runs whether or not the bank was just added, and overwrites m1branch and bankname. Bank 1 is
    // left out because f89postbranch gives it named branches.
    if (c.m1bank > 1) {
        c.m1branch = 1;
        c.bankname = QStringLiteral("Head Office");
        f92writebranch();
    }
}

// Counts up from 1, so "Borrowdale" becomes branch 1 and "Main St" branch 7. The context is left
// on that last branch, with its name in bankname.
void f89postbranch()
{
    Context& c = ctx();
    int branch = 0;
    for (const char* name : kBank1Branches) {
        c.m1bank = 1;
        c.m1branch = ++branch;
        c.bankname = QString::fromLatin1(name);
        f92writebranch();
    }
}

// A farming company gets banks 4 to 9 and 14 here; others also get 10 to 12, with 1 to 3 already
// written by f87startbanks.
void f86stdbanks()
{
    for (const StdBank& b : kStdBanks)
        if (!b.beforeList && (!b.notFarming || !farming()))
            postStd(b);
    f89postbranch();
}

void f87startbanks()
{
    Context& c = ctx();
    Tqvdtm& d = dm();
    // Both cursors are closed before the direct deletes, so neither goes on holding rows that are
    // gone. The filters are switched off here and stay off afterwards.
    d.qvbranchtbl.close();
    d.qvbnktbl.close();
    d.ibquorin.exec(QStringLiteral("delete from qvbranch where b1comp = ?"), {c.c2comp});
    d.ibquorin.exec(QStringLiteral("delete from qvbnk where b3comp = ?"), {c.c2comp});
    d.qvbnktbl.setFiltered(false);
    d.qvbranchtbl.setFiltered(false);
    d.qvbnktbl.open();
    d.qvbranchtbl.open();
    if (!farming())
        for (const StdBank& b : kStdBanks)
            if (b.beforeList)
                postStd(b);
    f86stdbanks();
    d.qvbnktbl.close();
}

bool f172resetbanks()
{
    if (!dialogs().confirm(QStringLiteral("Are you sure you want to Reset Banks to the Default?")))
        return false;
    f87startbanks();
    return true;
}

// Runs in three passes: check the bank codes, let f187storebranches check and load the branches,
// then load the bank numbers. The tables are emptied first, so a refusal at any stage leaves them
// empty.
bool f185storebanks()
{
    Context& c = ctx();
    c.bankcount = 0;
    c.bankloadstate = Y;
    clearTransferTables();
    Table& t = dm().qvbnktbl.ensureOpen();
    WholeTable whole(t);
    // Every code is checked before anything is loaded: a bank file is never written from half a table.
    for (t.first(); !t.eof(); t.next()) {
        if (!ownBank(t))
            continue;
        const int bank = t.field("b3bank").asInteger();
        if (!inRange(bank)) {
            c.bankloadstate = N;
            dialogs().message(QStringLiteral("Bank code %1 is not between 0 and %2, the codes the bank transfer can "
                                             "use. No bank details have been loaded: please renumber the bank")
                                  .arg(bank)
                                  .arg(Context::kMaxBankCode));
            return false;
        }
    }
    if (!f187storebranches())
        return false;
    for (t.first(); !t.eof(); t.next()) {
        if (!ownBank(t))
            continue;
        // The code can index directly because the first pass has refused anything outside the
        // range. bankcount counts rows, not the highest code: banks 1, 2 and 14 give 3.
        c.banknumbers[size_t(t.field("b3bank").asInteger())] = t.field("b3bnumber").asString();
        c.bankcount += 1;
    }
    return true;
}

// Doesn't empty the tables on success, so it counts on f185storebanks having done so. Checking all
// rows before storing any keeps a bad code late in the table from leaving half a load.
bool f187storebranches()
{
    Context& c = ctx();
    Table& t = dm().qvbranchtbl.ensureOpen();
    WholeTable whole(t);
    for (t.first(); !t.eof(); t.next()) {
        if (!ownBranch(t))
            continue;
        const int bank = t.field("b1bank").asInteger();
        const int branch = t.field("b1branch").asInteger();
        if (!inRange(bank) || !inRange(branch)) {
            // A bad bank code takes precedence: bank -1 gives "N" whatever its branch, while bank
            // 2 with branch -1 gives "B".
            c.bankloadstate = inRange(bank) ? QStringLiteral("B") : N;
            clearTransferTables();
            c.bankcount = 0;
            dialogs().message(QStringLiteral("Branch %1 of bank %2 is not between 0 and %3, the codes the bank "
                                             "transfer can use. No bank details have been loaded: please "
                                             "renumber the branch")
                                  .arg(branch)
                                  .arg(bank)
                                  .arg(Context::kMaxBankCode));
            return false;
        }
    }
    for (t.first(); !t.eof(); t.next())
        if (ownBranch(t))
            c.branchsortcodes[size_t(t.field("b1bank").asInteger())][size_t(t.field("b1branch").asInteger())] =
                t.field("b1sortcode").asString();
    return true;
}

} // namespace qv
