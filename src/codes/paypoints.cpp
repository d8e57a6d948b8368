// Pay points: the pay-point table, the default range, filters, look-ups and new pay points.
#include "codes/paypoints.h"

#include "codes/codetables.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/sharedvars.h"
#include "common/text.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "platform/dialogs.h"

namespace qv {

namespace {

using flagtext::Y;
using flagtext::N;
// Code of the totals row. It is kept out of `pptcount` and out of the filter of e01filterppt, and
// takes the entry just after the last ordinary pay point.
const QString kTotals = QStringLiteral("999");

// The table may show other companies' rows when the caller left it unfiltered: they are passed by.
bool ownPayPointRow(Table& t) { return t.field("p1comp").asString() == ctx().c2comp; }

// Entries are reused from one load to the next, so the whole entry is cleared before the code is
// set; otherwise bank details or percentages of an earlier load would remain.
void resetEntry(Context::PptEntry& e, const QString& code)
{
    e = Context::PptEntry{};
    e.pptcode = code;
}

// The company's own bank account, the account of a pay point without bank or branch.
void readCompanyBank()
{
    Context& c = ctx();
    // Zeroed first, so a company without a row in the bank table gets bank 0, branch 0 and an
    // empty account rather than the values of the company read before.
    c.companybank = 0;
    c.companybranch = 0;
    c.companyacnt.clear();
    Table& t = dm().qvcobanktbl.ensureOpen();
    WholeTable whole(t);
    if (t.locate(QStringLiteral("b4comp"), {c.c2comp})) {
        c.companybank = t.field("b4bank").asInteger();
        c.companybranch = t.field("b4branch").asInteger();
        c.companyacnt = t.field("b4acno").asString();
    }
}

// Only a leading comma or full stop is blanked, but every slash is. The length stays the same:
// ",A/B Stores" becomes " A B Stores". An empty text passes through unchanged.
QString cleanDescription(QString d)
{
    if (d.startsWith(QLatin1Char(',')) || d.startsWith(QLatin1Char('.')))
        d[0] = QLatin1Char(' ');
    d.replace(QLatin1Char('/'), QLatin1Char(' '));
    return d;
}

} // namespace

QString tooManyPptsText()
{
    return QStringLiteral("The company has more than %1 pay points, the most the pay-point table holds. "
                          "Nothing has been loaded: please combine pay points first")
        .arg(Context::kMaxPptEntries - 1);
}

// Fills the pay-point table of the context in two passes: the first only counts, the second reads.
// With PptLoad::Repair the second pass also writes defaults and cleaned values back to each row;
// otherwise the same defaults go only into the context. A refused load returns false with
// `pptcount` at 0.
bool e00readppts(PptLoad load)
{
    const bool write = load == PptLoad::Repair;
    Context& c = ctx();
    c.pptcount = 0;
    vars().repsum1 = 0;
    c.pctpptflag = N;
    c.ownfreqcount = 0;
    // With `pptcount` at 0 the totals entry belongs in position 1, so e03findppt can still find
    // "999" when no pay point is loaded.
    resetEntry(c.ppttable[1], kTotals);
    Table& t = dm().qvppttbl.ensureOpen();

    // Capacity first: nothing is changed when the company does not fit.
    int ordinary = 0, ownfreq = 0;
    for (t.first(); !t.eof(); t.next()) {
        // The code is right-justified before the comparison, as the stored text may lack its
        // leading blanks. The totals row takes no ordinary entry and is not counted.
        if (!ownPayPointRow(t) || a22rightjustify(t.field("p1ppt").asString(), 3) == kTotals)
            continue;
        ++ordinary;
        const QString paid = t.field("p1paidhere").asString();
        if (c.q1flag80 == Y && !paid.isEmpty() && paid != c.c2paid)
            ++ownfreq;
    }
    // One entry less than the maximum, because the totals entry is added after the ordinary ones.
    if (ordinary > Context::kMaxPptEntries - 1) {
        dialogs().message(tooManyPptsText());
        return false;
    }
    // Position 0 of the own-frequency lists is not used, as the count is raised before each store;
    // the room is therefore the size less one.
    if (ownfreq > int(c.ownfreqppt.size()) - 1) {
        dialogs().message(QStringLiteral("More than %1 pay points have a pay frequency of their own. "
                                         "Nothing has been loaded")
                              .arg(int(c.ownfreqppt.size()) - 1));
        return false;
    }

    readCompanyBank();
    QString lastAutocill = N, lastSelect = Y;
    for (t.first(); !t.eof(); t.next()) {
        if (!ownPayPointRow(t))
            continue;
        const QString stored = t.field("p1ppt").asString();
        const QString code = a22rightjustify(stored, 3);
        // A code stored without its leading blanks is stored right-justified, unless the company
        // already has a pay point under that code (the row then keeps its code).
        QString kept = code;
        // Example: "5" is to become "  5". If the company already has "  5", renaming would give
        // two rows the same code, so this row stays "5". The query runs only when the code would
        // change.
        if (code != stored
            && dm().ibquorin.scalar(QStringLiteral("select count(*) from qvppt where p1comp = ? and p1ppt = ?"),
                                    {c.c2comp, code}).toInt() > 0)
            kept = stored;
        if (write) {
            t.edit();
            if (kept != stored)
                t.field("p1ppt").setString(kept);
            t.field("p1print").setString(N);
            t.field("p1count1").setInteger(0);
            t.field("p1count2").setInteger(0);
        }
        const QString autocill = t.field("p1autocill").asString() == Y ? Y : N;
        c.netovertime = t.field("p1netovertime").asString() == Y ? Y : N;
        int bank = t.field("p1bank").asInteger();
        int branch = t.field("p1branch").asInteger();
        QString acnt = t.field("p1bankacnt").asString();
        // Bank, branch and account are replaced together, even when just one of the two numbers is
        // 0, so an account is not paired with the bank of another.
        if (bank == 0 || branch == 0) {
            bank = c.companybank;
            branch = c.companybranch;
            acnt = c.companyacnt;
        }
        const QString desc = t.field("p1desc").asString();
        const QString clean = cleanDescription(desc);
        if (write && clean != desc)
            t.field("p1desc").setString(clean);
        if (write && t.field("p1nostra").asString().isEmpty())
            t.field("p1nostra").setString(N);
        QString select = t.field("p1selectnst").asString();
        if (select.isEmpty()) {
            select = Y;
            if (write)
                t.field("p1selectnst").setString(Y);
        }
        QString paid = t.field("p1paidhere").asString();
        // The company's pay frequency applies when the row has none or when own frequencies are
        // switched off. In Repair mode it is also stored, which overwrites a frequency the row
        // had.
        if (paid.isEmpty() || c.q1flag80 == N) {
            paid = c.c2paid;
            if (write)
                t.field("p1paidhere").setString(paid);
        }
        double pcent = t.field("p1pcentsalary").asFloat();
        if (write)
            t.post();

        // A stored 0 means the full salary. The 100 goes into the context entry only; the row
        // keeps its 0.
        if (pcent == 0)
            pcent = 100;
        // One row with a part percentage is enough: 50 sets the flag, while 0 (read as 100) and
        // 100 do not. The totals row is tested too, since it is skipped only further down.
        if (pcent > 0 && pcent < 100 && c.p7flag122 == QLatin1String("E") && c.q1flag57 == Y)
            c.pctpptflag = Y;
        lastAutocill = autocill;
        lastSelect = select;
        if (kept == kTotals)
            continue;
        c.pptcount += 1;
        Context::PptEntry& e = c.ppttable[size_t(c.pptcount)];
        resetEntry(e, kept);
        e.pptbank = bank;
        e.pptbranch = branch;
        e.pptbankacnt = acnt;
        e.pptautocill = autocill;
        e.pptselectnst = select;
        e.pptpcent = pcent;
        if (c.q1flag80 == Y && paid != c.c2paid) {
            c.ownfreqcount += 1;
            c.ownfreqppt[size_t(c.ownfreqcount)] = kept;
            c.ownfreq[size_t(c.ownfreqcount)] = paid;
        }
    }
    t.close();
    t.open();
    // Placed at `pptcount` + 1 without raising the count: loops to `pptcount` see ordinary pay
    // points only, loops to `pptcount` + 1 include the totals. Its two flags come from the
    // company's last row read, or are N and Y when there was none.
    Context::PptEntry& totals = c.ppttable[size_t(c.pptcount + 1)];
    resetEntry(totals, kTotals);
    totals.pptautocill = lastAutocill;
    totals.pptselectnst = lastSelect;
    return true;
}

// The order matters: the range is taken while the filter hides "999", so the totals code cannot
// become its upper end. The filter is then lifted so that the load reads the totals row as well.
// The range is set even when the load is refused.
bool e09startppt(PptLoad load)
{
    Context& c = ctx();
    e01filterppt();
    e09pptlist();
    dm().qvppttbl.setFiltered(false);
    const bool ok = e00readppts(load);
    c.pptlistfirst = c.fromppt;
    c.pptlistlast = c.toppt;
    return ok;
}

void e09pptlist()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    c.fromppt = QStringLiteral("   ");
    c.toppt = QStringLiteral("zzz");

    bool any = false;
    // Walks back from the end to the company's last row. The test for the beginning ends the loop
    // when no row belongs to the company, as the table itself is not empty then.
    for (t.last(); !t.isEmpty(); t.prior()) {
        if (ownPayPointRow(t)) {
            any = true;
            break;
        }
        if (t.bof())
            break;
    }
    // Without a pay point the upper end is empty while the lower end keeps its three blanks.
    c.toppt = any ? t.field("p1ppt").asString() : QString();
    c.toppttext = any ? t.field("p1desc").asString() : QString();

    for (t.first(); !t.eof(); t.next()) {
        if (!ownPayPointRow(t))
            continue;
        c.fromppt = t.field("p1ppt").asString();
        c.fromppttext = t.field("p1desc").asString();
        c.usdflag = t.field("p1nostra").asString();
        c.kindletter = t.field("p1selectnst").asString();
        break;
    }
    c.firstppt = c.fromppt;
    c.lastppt = c.toppt;
}

// Puts the condition in `filtertext` into force on the pay-point table. The filter functions below
// set that text first and then come here, so it stays in the context as the last condition used.
void e13pptstring()
{
    Table& t = dm().qvppttbl;
    t.setFiltered(false);
    t.setFilter(ctx().filtertext);
    t.setFiltered(true);
    t.ensureOpen();
}

void e01filterppt()
{
    ctx().filtertext = QStringLiteral("p1ppt <> ") + quoted(kTotals) + companyAnd("p1comp");
    e13pptstring();
}

namespace {

// Both ends are included and compared as text. This is why codes are right-justified: "  5" sorts
// before " 10", whereas "5" would sort after "10".
QString rangeText()
{
    const Context& c = ctx();
    return QStringLiteral("p1ppt >= ") + quoted(c.fromppt) + QStringLiteral(" and p1ppt <= ") + quoted(c.toppt);
}

} // namespace

void e05pptrange()
{
    ctx().filtertext = rangeText() + companyAnd("p1comp");
    e13pptstring();
}

void e07okppt()
{
    ctx().filtertext = rangeText() + QStringLiteral(" and p1print = ") + quoted(Y) + companyAnd("p1comp");
    e13pptstring();
}

// The totals row passes whatever the range and its print mark. The outer brackets keep the company
// condition binding on both alternatives.
void e07okppt999()
{
    const Context& c = ctx();
    ctx().filtertext = QStringLiteral("(((p1ppt >= ") + quoted(c.fromppt) + QStringLiteral(" and p1ppt <= ")
                       + quoted(c.toppt) + QStringLiteral(" and p1print = ") + quoted(Y)
                       + QStringLiteral(")) or (p1ppt = ") + quoted(kTotals) + QStringLiteral("))")
                       + companyAnd("p1comp");
    e13pptstring();
}

// Searches one entry past `pptcount`, so "999" is found as well. An unknown code gives index 0.
void e03findppt()
{
    Context& c = ctx();
    c.listindex = 0;
    for (int i = 1; i <= c.pptcount + 1; ++i) {
        if (c.ppttable[size_t(i)].pptcode == c.c7ppt) {
            c.listindex = i;
            return;
        }
    }
}

// Accepts ordinary pay points only, not the totals. An empty or unknown code still gives position
// 1, so `foundflag` has to be tested before the position is relied on.
void e08validppt()
{
    Context& c = ctx();
    c.foundflag = N;
    int position = 1;
    if (!c.c7ppt.isEmpty()) {
        for (int i = 1; i <= c.pptcount; ++i) {
            if (c.ppttable[size_t(i)].pptcode == c.c7ppt) {
                c.foundflag = Y;
                position = i;
                break;
            }
        }
    }
    c.pptindex = position;
    vars().worknumber = position;
}

// When no row is found, the description and percentage keep their earlier values, and the shown
// name is built from that description; check `foundflag` first.
void e14readppt()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    c.foundflag = N;
    if (t.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.m1ppt})) {
        c.foundflag = Y;
        c.pptdescread = t.field("p1desc").asString();
        const double pcent = t.field("p1pcentsalary").asFloat();
        c.pptpcentread = pcent == 0 ? 100 : pcent;
    }
    c.pptdescshown = nameCase(c.pptdescread);
}

// Takes the first word, at most 18 characters: "Head Office" gives "Head". `m1ppt` is left on the
// first pay point of the range.
void e10shortname()
{
    Context& c = ctx();
    c.m1ppt = c.fromppt;
    e14readppt();
    c.fromppttext = c.pptdescread;
    const int blank = c.fromppttext.indexOf(QLatin1Char(' '));
    vars().pptshortname = (blank < 0 ? c.fromppttext : c.fromppttext.left(blank)).left(18);
}

void e15writeppt()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    if (t.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.m1ppt})) {
        c.foundflag = Y;
        t.edit();
        t.field("p1print").setString(Y);
        t.post();
        t.close();
        t.open();
    } else {
        c.foundflag = N;
    }
}

// Builds the condition for totals rows that count as used: period, tax year, pay-point range, then
// amounts that differ by report. It has no company condition; e16checkpptusage adds that.
QString e15usagefilter()
{
    const Context& c = ctx();
    const QString zero = QStringLiteral("0");
    // Joins the pieces with "0" between them and none after the last: the two pieces for report 23
    // give " and ((c7nssa   > 0))".
    auto run = [&](std::initializer_list<const char*> pieces) {
        QString out;
        int n = 0;
        for (const char* p : pieces) {
            out += QLatin1String(p);
            if (++n < int(pieces.size()))
                out += zero;
        }
        return out;
    };
    const auto report2 = {" and ((c7gross   > ", ") or (c7netsal   > ", ") or (c7nstgr   <> ", ") or (c7paye   <> ",
                          ") or (c7net   > ", "))"};
    // Mode "P" spans periods, so 3 to 5 gives c7period >= 3 and <= 5; other modes take just the
    // last period, c7period = 5.
    QString f = c.callmode == QLatin1String("P")
                    ? QStringLiteral("(c7period >= ") + QString::number(c.fromperiod) + QStringLiteral(") and (c7period <= ")
                          + QString::number(c.toperiod) + QStringLiteral(")")
                    : QStringLiteral("(c7period = ") + QString::number(c.toperiod) + QStringLiteral(")");
    f += QStringLiteral(" and (c7taxyear = ") + QString::number(c.viewyear) + QStringLiteral(")");
    f += QStringLiteral(" and (c7ppt >= ") + quoted(c.fromppt) + QStringLiteral(")");
    f += QStringLiteral(" and (c7ppt <= ") + quoted(c.toppt) + QStringLiteral(")");
    // The first match wins, so a report number listed here takes precedence over the final-run and
    // `q1flag57` tests.
    if (c.reportno == 2)
        f += run(report2);
    else if (c.reportno == 23)
        f += run({" and ((c7nssa   > ", "))"});
    else if (c.reportno == 154)
        f += run({" and ((c7paye   <> ", ") or (c7nstpaye   <> ", ") or (c7rtpaye   <> ", "))"});
    else if (c.c3finalfds == Y && c.callmode == QLatin1String("C"))
        f += run({" and (c7paye   <> ", ")"});
    else if (c.q1flag57 == Y)
        f += run(report2);
    else
        f += run({" and ((c7gross   > ", ") or (c7netsal   > ", ") or (c7paye   <> ", ") or (c7net   > ", ")"})
             + run({" or (c7nstgr   > ", ") or (c7nstsal   > ", ") or (c7nstpaye   <> ", ") or (c7nstnet   > ", "))"});
    return f;
}

// The pay-point filter is lifted first so that e15writeppt can locate each row, and the final call
// leaves only marked pay points of the range in view. Marks are only added here; a Repair load
// sets them back to N.
void e15payptcheck()
{
    Context& c = ctx();
    dm().qvppttbl.setFiltered(false);
    c.filtertext = e15usagefilter();
    e16checkpptusage();
    e07okppt();
}

void e16checkpptusage()
{
    Context& c = ctx();
    Table& t = dm().qvcototstbl.ensureOpen();
    t.setFiltered(false);
    t.setFilter(c.filtertext + companyAnd("c7comp"));
    t.setFiltered(true);
    // Codes are gathered first and marked afterwards, so a pay point with several totals rows is
    // written once.
    QStringList marked;
    for (t.first(); !t.eof(); t.next()) {
        const QString ppt = t.field("c7ppt").asString();
        if (!marked.contains(ppt))
            marked << ppt;
    }
    for (const QString& ppt : marked) {
        c.m1ppt = ppt;
        e15writeppt();
    }
    // The usage filter is replaced by one on the current period `c2period`, which remains in force
    // for whoever uses the totals table next.
    t.setFiltered(false);
    t.setFilter(QStringLiteral("(c7period = ") + QString::number(c.c2period) + QStringLiteral(")")
                + QStringLiteral(" and (c7taxyear = ") + QString::number(c.viewyear) + QStringLiteral(")")
                + companyAnd("c7comp"));
    t.setFiltered(true);
}

void b37newppt()
{
    Context& c = ctx();
    Table& t = dm().qvppttbl.ensureOpen();
    WholeTable whole(t);
    // An existing pay point, also one differing only in case, is left as it is, description
    // included.
    if (t.locate(QStringLiteral("p1comp;p1ppt"), {c.c2comp, c.m1ppt}, Locate::CaseInsensitive))
        return;
    t.append();
    t.field("p1comp").setString(c.c2comp);
    t.field("p1ppt").setString(c.m1ppt);
    t.field("p1desc").setString(c.pptdescread);
    t.post();
    t.close();
    t.open();
}

// Counts with the totals row filtered out; no pay point at all gives N, like several. The filter
// stays on afterwards.
void d330pptflag()
{
    e01filterppt();
    Table& t = dm().qvppttbl;
    ctx().onepayppt = t.recordCount() == 1 ? Y : N;
}

} // namespace qv
