// The year-to-date take-on (see takeon.h).
#include "periods/takeon.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/runlock.h"
#include "common/runtransaction.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "periods/periodhelpers.h"

#include <QSqlQuery>

namespace qv::takeon {

using namespace updaterows;

namespace {

using periodhelp::db;
using periodhelp::comp;

// The letter stored in t1takeon with the history row. removeTakeOn reads it back to learn which
// totals the row was posted to, so a changed letter would make rows already saved be taken out of
// the wrong totals.
const char* markOf(Kind k) { return k == Kind::Single ? "S" : k == Kind::Both ? "B" : "I"; }
// The reverse of markOf. A blank or unknown mark counts as Both, which posts to QVCOTOTS and the
// totals per code but not to QVYTDMONEY, QVYTDCOMP or QVCONTROL. removeTakeOn also gets Both when
// there is no history row at all.
Kind kindOf(const QString& mark)
{
    if (mark == QLatin1String("S")) return Kind::Single;
    if (mark == QLatin1String("I")) return Kind::Import;
    return Kind::Both;
}

// Short name for the rounding to cents, used wherever a figure is rounded before it is stored or
// added to another.
long double c(long double v) { return b10cents(v); }

// The history columns of the figures a total takes from the row.
struct Map {
    // The column of the totals table that the figure is added to.
    const char* total;
    // The QVTRAN column the figure is read from, in a row just built as well as in one read back.
    const char* tran;
};

// QVCOTOTS of period 0 from the screens' history row.
const Map kScreenCotots[] = {{"c7gross", "t1gross"}, {"c7allows", "t1allows"}, {"c7xbonus", "t1xbonus"}, {"c7ben", "t1ben"},
                             {"c7net", "t1net"},     {"c7dedns", "t1dedns"},   {"c7odedns", "t1odedns"}, {"c7payeamt", "t1paye"},
                             {"c7salary", "t1salary"}, {"c7netsal", "t1netsal"}};
// QVCOTOTS of period 0 from the import's history row.
const Map kImportCotots[] = {{"c7netsal", "t1netsal"},     {"c7salary", "t1salary"},  {"c7gross", "t1gross"},
                             {"c7net", "t1net"},           {"c7roundbf", "t1roundall"}, {"c7allows", "t1allows"},
                             {"c7dedns", "t1dedns"},       {"c7odedns", "t1odedns"},  {"c7ben", "t1ben"},
                             {"c7pensionamt", "t1pensione"}, {"c7necamt", "t1nece"},   {"c7nssaamt", "t1nssae"},
                             {"c7unionamt", "t1union"},    {"c7payeamt", "t1paye"},   {"c7medaidamt", "t1medaide"}};
// QVYTDMONEY and QVYTDCOMP from the single-currency screen's history row.
const Map kMoney[] = {{"y3paye", "t1paye"},     {"y3dedns", "t1dedns"}, {"y3odedns", "t1odedns"}, {"y3net", "t1net"},
                      {"y3gross", "t1gross"},   {"y3allows", "t1allows"}, {"y3ytdbonus", "t1xbonus"}, {"y3salary", "t1salary"},
                      {"y3ben", "t1ben"},       {"y3netsal", "t1netsal"}, {"y3nssae", "t1nssae"}, {"y3nssac", "t1nssac"},
                      {"y3nssai", "t1nssai"}};
// Reads the same history columns as kMoney, so the company's year row moves by the same amounts as
// the employee's. A figure put into only one of the two tables would let the company total drift
// from the sum of its employees.
const Map kComp[] = {{"y4gross", "t1gross"}, {"y4allows", "t1allows"}, {"y4xbonus", "t1xbonus"}, {"y4ben", "t1ben"},
                     {"y4net", "t1net"},     {"y4dedns", "t1dedns"},   {"y4odedns", "t1odedns"}, {"y4paye", "t1paye"},
                     {"y4salary", "t1salary"}, {"y4netsal", "t1netsal"}, {"y4nssae", "t1nssae"}, {"y4nssai", "t1nssai"},
                     {"y4nssac", "t1nssac"}};

// Turns a history row into additions for one totals table, with N taken from the array so that
// maps of different lengths share the code. With sign -1 a t1gross of 500 becomes c7gross -500,
// which cancels what the same row posted with sign 1.
template <size_t N>
Values figuresOf(const Row& t, const Map (&map)[N], long double sign)
{
    Values v;
    for (const Map& m : map) v.money(QLatin1String(m.total), sign * amount(t, m.tran));
    return v;
}

// What a history row of period 0 adds to the pay totals, times `sign`.
void postTranTotals(Postings& p, const Row& t, Kind kind, int year, long double sign)
{
    const Context& cx = ctx();
    // Pay point 999 gets the figures of each kind. The two screens' kinds also post the employee's
    // own pay point, put in front of it below; an import posts to 999 alone.
    QStringList ppts{QStringLiteral("999")};
    if (kind != Kind::Import) {
        QString ppt = t.value(QStringLiteral("t1ppt")).toString();
        while (ppt.endsWith(QLatin1Char(' '))) ppt.chop(1);   // as read back: padded to the column
        // The trimmed text matters because Postings gathers by the text of the keys. With the
        // padding left on, the removal of an old row and the posting of the new one could land
        // under two keys for one pay point, and would not be netted against each other.
        ppts.prepend(ppt);
    }
    for (const QString& ppt : ppts) {
        Values keys, sets;
        keys.set(QStringLiteral("c7comp"), comp()).set(QStringLiteral("c7ppt"), ppt).set(QStringLiteral("c7taxyear"), year);
        keys.set(QStringLiteral("c7period"), 0);
        sets.set(QStringLiteral("c7rel"), cx.releaseno);
        // Period 0 is paid in the company's money, as the pay update marks each period it closes:
        // without the letter the year's usage scan would decide it from period 0's rate (it has
        // none) and take the brought-forward pay as local.
        sets.set(QStringLiteral("c7usenostra"), cx.p7flag122.trimmed().isEmpty() ? flagtext::N : cx.p7flag122.trimmed());
        // These columns are set, not added, so they are the same whether the row is being posted
        // or taken back. An import marks semester and actual year; the screens' kinds store the
        // company's days left instead.
        if (kind == Kind::Import)
            sets.set(QStringLiteral("c7sem"), QStringLiteral("1")).set(QStringLiteral("c7actyear"), year);
        else
            sets.set(QStringLiteral("c7pdaysleft"), cx.c2pdaysleft);
        p.add(QStringLiteral("qvcotots"), keys, kind == Kind::Import ? figuresOf(t, kImportCotots, sign) : figuresOf(t, kScreenCotots, sign),
              sets);
    }
    // Only the single-currency screen posts the year totals of the employee and the company. The
    // row's own mark brings the removal through this same branch, so a Both or Import row never
    // takes out of these tables what it did not put in.
    if (kind == Kind::Single) {
        const QString number = t.value(QStringLiteral("t1number")).toString();
        Values mk, ck;
        mk.set(QStringLiteral("y3comp"), comp()).set(QStringLiteral("y3number"), number).set(QStringLiteral("y3year"), year);
        p.add(QStringLiteral("qvytdmoney"), mk, figuresOf(t, kMoney, sign));
        ck.set(QStringLiteral("y4comp"), comp()).set(QStringLiteral("y4year"), year);
        p.add(QStringLiteral("qvytdcomp"), ck, figuresOf(t, kComp, sign));
    }
}

// What one period-0 line adds to the totals per code, times `sign`.
// `rtgs`, `nst`: an earnings line's local and US$ parts.
void postEntryTotals(Postings& p, const QString& number, int year, Kind kind, bool earnings, int code, long double amt,
                     long double qty, long double sign, long double rtgs = 0, long double nst = 0)
{
    // ek and ea are the keys and additions of the employee's total for the code, ck and ca those
    // of the company's. The prefix y7 is used by two tables: QVYTDEARN in the earnings branch and
    // QVYTDCDEDN in the deductions branch.
    Values ek, ck, ea, ca;
    if (earnings) {
        ek.set(QStringLiteral("y7comp"), comp()).set(QStringLiteral("y7number"), number).set(QStringLiteral("y7year"), year);
        ek.set(QStringLiteral("y7allow"), code);
        ea.money(QStringLiteral("y7amt"), sign * amt);
        ea.money(QStringLiteral("y7rtgsamt"), sign * rtgs).money(QStringLiteral("y7nstamt"), sign * nst);
        p.add(QStringLiteral("qvytdearn"), ek, ea);
        ck.set(QStringLiteral("y6comp"), comp()).set(QStringLiteral("y6year"), year).set(QStringLiteral("y6allow"), code);
        ca.money(QStringLiteral("y6amt"), sign * amt);
        // For code 0, the salary, the company row gets the amount only, while the employee's row
        // above has its local and US$ parts as well. Removal passes through the same test, so both
        // directions agree.
        if (code != 0) ca.money(QStringLiteral("y6rtgsamt"), sign * rtgs).money(QStringLiteral("y6nstamt"), sign * nst);
        p.add(QStringLiteral("qvytdcallow"), ck, ca);
    } else {
        ek.set(QStringLiteral("y8comp"), comp()).set(QStringLiteral("y8number"), number).set(QStringLiteral("y8year"), year);
        ek.set(QStringLiteral("y8dedn"), code);
        ea.money(QStringLiteral("y8amt"), sign * amt).money(QStringLiteral("y8qty"), sign * qty);
        p.add(QStringLiteral("qvytdless"), ek, ea);
        ck.set(QStringLiteral("y7comp"), comp()).set(QStringLiteral("y7year"), year).set(QStringLiteral("y7dedn"), code);
        ca.money(QStringLiteral("y7amt"), sign * amt).money(QStringLiteral("y7qty"), sign * qty);
        p.add(QStringLiteral("qvytdcdedn"), ck, ca);
    }
    // Only an import has control rows, under pay point 999 and period 0, with the code itself as
    // the sequence. An earning and a deduction of the same code share one row: earnings 7 and
    // deduction 7 both go to c6seq 7, one in c6aamt and the other in c6damt.
    if (kind == Kind::Import && code >= 0 && code <= 100) {
        Values k, a;
        k.set(QStringLiteral("c6comp"), comp()).set(QStringLiteral("c6ppt"), QStringLiteral("999")).set(QStringLiteral("c6taxyear"), year);
        k.set(QStringLiteral("c6period"), 0).set(QStringLiteral("c6seq"), code);
        if (earnings)
            a.money(QStringLiteral("c6aamt"), sign * amt).money(QStringLiteral("c6aqty"), 0);
        else
            a.money(QStringLiteral("c6damt"), sign * amt);
        p.add(QStringLiteral("qvcontrol"), k, a);
    }
}

QString semesterText() { return QString::number(ctx().semester); }

} // namespace

// ---- gathered additions ----

void Postings::add(const QString& table, const Values& keys, const Values& adds, const Values& sets)
{
    // The text key is the table name and the key values, each after a separator character. Without
    // the separator the values 1 and 23 would read the same as 12 and 3, and two different rows
    // would be gathered as one. Key columns must therefore be given in the same order by each
    // caller of a table.
    QString key = table;
    for (const QVariant& v : keys.vals) key += QLatin1Char('\x1f') + v.toString();
    auto [it, fresh] = rows_.try_emplace(key);
    Pending& r = it->second;
    if (fresh) {
        r.table = table;
        r.keys = keys;
    }
    // The last set of plain columns given for a row replaces the earlier one whole; the two are
    // not merged. In a replacement the new take-on is posted after the old one is removed, so its
    // values are the ones written. A call without such columns leaves the earlier ones standing.
    r.sets = sets.cols.isEmpty() ? r.sets : sets;
    for (int i = 0; i < adds.cols.size(); ++i) {
        auto [a, isNew] = r.adds.try_emplace(adds.cols[i], 0.0L);
        // The order in which columns first appear is kept beside the sums, because flush builds
        // its statement from it.
        if (isNew) r.order.push_back(adds.cols[i]);
        // Additions to one column pile up here. Replacing a gross of 500 by 530 arrives as -500
        // and then 530, and leaves 30 to write.
        a->second += adds.vals[i].toDouble();
    }
}

// Tells whether an earnings line that names no currency of its own is US$. The company's setting
// and the flags of its codes are read at the first question and kept for the life of this object,
// so a file of many lines costs two queries, not two for each line.
bool Postings::usdEarnings(int code)
{
    if (!lettersRead_) {
        lettersRead_ = true;
        allUsd_ = db().scalar(QStringLiteral("select p7flag122 from qvparam where p7comp = ?"), {comp()}).toString().trimmed()
                  == QLatin1String("A");
        QSqlQuery q = db().exec(QStringLiteral("select a1allow, a1nstflag from qvallow where a1comp = ?"), {comp()});
        while (q.next()) usdCodes_[q.value(0).toInt()] = q.value(1).toString().trimmed() == QLatin1String("Y");
    }
    // The salary is the local part, as the pay update posts it.
    if (code == 0) return false;
    // The company-wide letter A makes each code but the salary US$, whatever the code's own flag
    // says.
    if (allUsd_) return true;
    const auto it = usdCodes_.find(code);
    // A code that is not in QVALLOW counts as local.
    return it != usdCodes_.end() && it->second;
}

// Writes the gathered sums, one statement for each row that really changes. It must run inside the
// caller's transaction and before its commit: until then the history rows and lines are already
// changed while the totals are not.
void Postings::flush()
{
    for (auto& [key, r] : rows_) {
        // A net addition of nothing changes nothing (and makes no empty row).
        Values adds;
        // Saving the same figures again nets each column to 0, so the row is skipped whole, its
        // plain columns included. One column that is not 0 is enough to write the row.
        bool any = false;
        for (const QString& col : r.order) {
            const long double v = r.adds[col];
            adds.money(col, v);
            if (v != 0) any = true;
        }
        if (!any) continue;
        // One statement: the row gets the additions, or is inserted with them.
        QStringList on, upd, cols, marks;
        // The values must be bound in the order of the question marks in the finished statement:
        // the keys of the match, the additions and set columns of the update, then keys, additions
        // and set columns again for the insert. A new clause needs its binds at the same place in
        // this order.
        QVariantList binds;
        for (int i = 0; i < r.keys.cols.size(); ++i) {
            on << QStringLiteral("t.%1 = ?").arg(r.keys.cols[i]);
            binds << r.keys.vals[i];
        }
        for (int i = 0; i < adds.cols.size(); ++i) {
            // The coalesce lets a column that is still null start from 0; null plus a number would
            // stay null and lose the addition.
            upd << QStringLiteral("%1 = coalesce(t.%1, 0) + ?").arg(adds.cols[i]);
            binds << adds.vals[i];
        }
        for (int i = 0; i < r.sets.cols.size(); ++i) {
            upd << QStringLiteral("%1 = ?").arg(r.sets.cols[i]);
            binds << r.sets.vals[i];
        }
        // The insert lists keys, additions and set columns together, so a new row starts with the
        // sums as its values.
        const Values* parts[] = {&r.keys, &adds, &r.sets};
        for (const Values* v : parts)
            for (int i = 0; i < v->cols.size(); ++i) {
                cols << v->cols[i];
                marks << QStringLiteral("?");
                binds << v->vals[i];
            }
        // RDB$DATABASE holds exactly one row, which gives the merge a single source row to match
        // or insert. With an addition of 30, a row holding 500 becomes 530, and a missing row is
        // created with 30.
        db().exec(QStringLiteral("merge into %1 t using rdb$database on (%2) when matched then update set %3 "
                                 "when not matched then insert (%4) values (%5)")
                      .arg(r.table, on.join(QStringLiteral(" and ")), upd.join(QStringLiteral(", ")), cols.join(QLatin1Char(',')),
                           marks.join(QLatin1Char(','))),
                  binds);
    }
    // Emptied so that a second flush of the same object cannot add the sums twice.
    rows_.clear();
}

// ---- removing and writing a period 0 ----

void removeTakeOn(const QString& number, int year, Postings& p)
{
    // Takes the employee's period 0 out of the year: the totals first, worked out from the stored
    // rows, then the rows. The figures come from the database and not from the screen, so what is
    // taken back is what was stored. The three values serve each statement below, whose conditions
    // name company, employee and year in this order.
    const QVariantList binds{comp(), number, year};
    const Row t = readRow(QStringLiteral("select * from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = 0"), binds);
    // Read before the delete, since the lines below need the kind as well: only lines of an import
    // are taken out of the control rows.
    const Kind kind = kindOf(text(t, "t1takeon"));
    if (!t.isEmpty()) {
        // This only gathers the negative amounts; the totals tables change when the run flushes.
        // The row itself is deleted at once.
        postTranTotals(p, t, kind, year, -1);
        db().exec(QStringLiteral("delete from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = 0"), binds);
    }
    // Remembers whether there was a line at all, so that the delete is sent only when it has
    // something to remove. The query lives in the inner block, so it is finished before the delete
    // touches the rows it was reading.
    bool any = false;
    {
        QSqlQuery q = db().exec(QStringLiteral("select y1allow, y1amt, y1rtgsamt, y1nstamt from qvytdallow where y1comp = ? and "
                                               "y1number = ? and y1year = ? and y1period = 0"),
                                binds);
        while (q.next()) {
            any = true;
            // Sign -1 with the stored local and US$ parts. They are taken from the line and not
            // worked out again, so a currency flag changed on the code since the take-on does not
            // alter what is taken back.
            postEntryTotals(p, number, year, kind, true, q.value(0).toInt(), q.value(1).toDouble(), 0, -1, q.value(2).toDouble(),
                            q.value(3).toDouble());
        }
    }
    if (any)
        db().exec(QStringLiteral("delete from qvytdallow where y1comp = ? and y1number = ? and y1year = ? and y1period = 0"), binds);
    any = false;
    {
        QSqlQuery q = db().exec(QStringLiteral("select y2dedn, y2amt, y2qty from qvytddedn where y2comp = ? and y2number = ? and "
                                               "y2year = ? and y2period = 0"),
                                binds);
        while (q.next()) {
            any = true;
            // Deductions have no local and US$ parts in the totals per code; the amount and
            // quantity are enough to undo them.
            postEntryTotals(p, number, year, kind, false, q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toDouble(), -1);
        }
    }
    if (any)
        db().exec(QStringLiteral("delete from qvytddedn where y2comp = ? and y2number = ? and y2year = ? and y2period = 0"), binds);
}

void replaceTakeOn(const TakeOn& t, Postings& p)
{
    // Removing first keeps one period 0 for each employee and year, and lets the old and new
    // figures meet in the same Postings. Without it a second save would add the whole take-on to
    // the totals again instead of the difference.
    removeTakeOn(t.number, t.year, p);
    const Context& cx = ctx();
    Values row;
    row.set(QStringLiteral("t1comp"), comp()).set(QStringLiteral("t1number"), t.number).set(QStringLiteral("t1year"), t.year);
    row.set(QStringLiteral("t1period"), 0).set(QStringLiteral("t1takeon"), QString::fromLatin1(markOf(t.kind)));
    row.set(QStringLiteral("t1cost"), t.cost).set(QStringLiteral("t1ppt"), t.ppt).set(QStringLiteral("t1paydate"), t.payDate);
    row.set(QStringLiteral("t1monthend"), QStringLiteral("Y")).set(QStringLiteral("t1sem"), semesterText());
    row.set(QStringLiteral("t1actyear"), t.year);
    if (t.kind == Kind::Both) row.set(QStringLiteral("t1version"), cx.versiontext.left(10));
    // The figures worked out by singleTakeOn or bothTakeOn, or brought by the caller, follow the
    // fixed columns. They must not repeat one of those, as the insert would then name a column
    // twice.
    row.cols << t.tran.cols;
    row.vals << t.tran.vals;
    insertRow(QStringLiteral("qvtran"), row);
    // The same columns as a row, so the totals are posted through the function that will later
    // take them back from the stored row. A total therefore can only see a figure that is also in
    // the history row.
    Row asRow;
    for (int i = 0; i < row.cols.size(); ++i) asRow.insert(row.cols[i], row.vals[i]);
    postTranTotals(p, asRow, t.kind, t.year, 1);

    // Lines of one code and sequence are one line (a file may name a code twice).
    std::map<std::pair<bool, int>, Entry> lines;
    for (const Entry& e : t.entries) {
        // Earnings and deductions are kept apart by the flag in the key, because their sequences
        // overlap: the two-currency screen uses 30 for both an earning and a deduction. Two
        // entries of 100 and 50 with one key become one line of 150; everything but amount and
        // quantity stays as in the first.
        auto [it, fresh] = lines.try_emplace({e.earnings, e.seq}, e);
        if (!fresh) {
            it->second.amount += e.amount;
            it->second.quantity += e.quantity;
        }
    }
    for (const auto& [key, e] : lines) {
        Values v;
        // The two line tables have the same column names after their prefix, so one block fills
        // either of them.
        const char* px = e.earnings ? "y1" : "y2";
        auto col = [&](const char* name) { return QLatin1String(px) + QLatin1String(name); };
        v.set(col("comp"), comp()).set(col("number"), t.number).set(col("year"), t.year).set(col("period"), 0).set(col("seq"), e.seq);
        v.set(e.earnings ? QStringLiteral("y1allow") : QStringLiteral("y2dedn"), e.code);
        v.money(col("qty"), e.quantity).money(col("amt"), e.amount);
        v.set(col("cost"), t.cost).set(col("sem"), semesterText()).set(col("actyear"), t.year);
        // An earnings line's local and US$ parts: the two-currency screen's by its side, the
        // others' by the currency of the code.
        long double rtgs = 0, nst = 0;
        if (e.earnings) {
            // The same choice fills the line's column and the part handed to postEntryTotals
            // below. With a US$ code and an amount of 40, y1nstamt and y7nstamt both get 40 and
            // the local part stays 0, which is what removeTakeOn will later read back and
            // subtract.
            const bool usd = e.side.isEmpty() ? p.usdEarnings(e.code) : e.side == QLatin1String("Y");
            (usd ? nst : rtgs) = e.amount;
            v.money(usd ? QStringLiteral("y1nstamt") : QStringLiteral("y1rtgsamt"), e.amount);
        }
        // Only lines that name their side get the currency letters, the pay point and the
        // allowance type; for the others these columns are left out of the insert.
        if (!e.side.isEmpty()) {
            const bool usd = e.side == QLatin1String("Y");
            if (!e.earnings) v.money(usd ? QStringLiteral("y2ntsamt") : QStringLiteral("y2rtgsamt"), e.amount);
            v.set(col("zimorusd"), usd ? QStringLiteral("U") : QStringLiteral("Z")).set(col("money"), e.side).set(col("ppt"), t.ppt);
            if (e.earnings) v.set(QStringLiteral("y1type"), e.type);
        }
        insertRow(e.earnings ? QStringLiteral("qvytdallow") : QStringLiteral("qvytddedn"), v);
        postEntryTotals(p, t.number, t.year, t.kind, e.earnings, e.code, e.amount, e.quantity, 1, rtgs, nst);
    }
}

namespace {

// One take-on run: the lock, the body, the pay-generated flag, the commit.
QString takeOnRunOnce(const std::function<void(Postings&)>& body);

// Runs the body under the company's major-run lock and returns an empty text when it was
// committed, otherwise the reason to show. Exceptions that escape the run itself are turned into
// such a reason too, so callers have only the text to test.
QString takeOnRun(const std::function<void(Postings&)>& body)
{
    try {
        return takeOnRunOnce(body);
    } catch (const std::exception& e) {
        // Beginning the run, or asking about a lock left behind, failed: nothing was written.
        return failureCause(e);
    }
}

QString takeOnRunOnce(const std::function<void(Postings&)>& body)
{
    QString failure;
    // Kept apart from the failure text, because a lock held elsewhere leads to the override
    // question below, while a failure inside the run is only reported.
    bool held = false;
    {
        // The transaction lives in this inner block so that it has ended before anything is asked
        // of the user below; no transaction of this run stays open while the question waits.
        RunTransaction run;
        QString why;
        if (run.tryMajorRunLock(&why) != RunLockAnswer::Taken) {
            held = true;
            failure = why.isEmpty() ? kLockHeld : why;
        } else {
            failure = failureOfRun(run, [&] {
                Postings p;
                // The order matters: the body changes rows and gathers sums, flush writes the
                // sums, and the flag goes to N because pay generated before the take-on no longer
                // matches the year's figures. The commit comes last, so an exception in any of
                // these steps leaves none of them.
                body(p);
                p.flush();
                db().exec(QStringLiteral("update qvparam set p7flag87 = 'N' where p7comp = ?"), {comp()});
                run.commit();
            });
        }
    }
    if (held) {
        // A lock left by a run that did not end (or another station's run): the override question.
        if (db().scalar(QStringLiteral("select c2poweron from qvcompany where c2comp = ?"), {comp()}).toString().trimmed() == QLatin1String("Y"))
            a15cannotrun();
        // The run is not tried again, whatever was answered; the reason is returned and the user
        // has to save once more.
        return failure;
    }
    if (!failure.isEmpty()) return failure;
    Context& cx = ctx();
    // The copies in memory follow the database only after the commit. Set earlier, they would say
    // pay is not generated even when the run had been rolled back.
    cx.p7flag87 = cx.salgenread = QStringLiteral("N");
    return QString();
}

} // namespace

QString saveTakeOn(const TakeOn& t)
{
    // The body runs before takeOnRun returns, so capturing the take-on by reference is sound. A
    // period 0 already there is replaced.
    return takeOnRun([&](Postings& p) { replaceTakeOn(t, p); });
}

QString deleteTakeOn(const QString& number, int year)
{
    // When the employee has no period 0 there is nothing to subtract or delete, but the run still
    // commits and still marks pay as not generated.
    return takeOnRun([&](Postings& p) { removeTakeOn(number, year, p); });
}

// ---- the figures ----

long double aidsLevyOf(long double paye) { return c(paye * 3 / 103); }

QString takeOnPayDate(int year)
{
    // The pay date stored for period 0 of the year, or the first of January when there is none:
    // for 2023 that gives 01/01/2023.
    const QString day = db().scalar(QStringLiteral("select c3payday from qvcodates where c3comp = ? and c3year = ? and c3period = 0"),
                                    {comp(), year})
                            .toString()
                            .trimmed();
    return day.isEmpty() ? QStringLiteral("01/01/") + QString::number(year) : day;
}

namespace {

Row periodZero(const QString& number, int year)
{
    // An empty row means the employee has no take-on for the year, which the two load functions
    // report through `found`.
    return readRow(QStringLiteral("select * from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period = 0"),
                   {comp(), number, year});
}

// The employee's pay point and cost centre.
void placeOf(TakeOn& t)
{
    // The place is read from the master row as it is now, so saving an old take-on again moves it
    // to the employee's present pay point and cost centre. The totals of the old place are still
    // right, since removeTakeOn uses the pay point stored in the history row.
    const Row m = readRow(QStringLiteral("select m1ppt, m1cost from qvmaster where m1comp = ? and m1number = ?"), {comp(), t.number});
    t.ppt = m.value(QStringLiteral("m1ppt")).toString();
    t.cost = m.value(QStringLiteral("m1cost")).toString();
}

} // namespace

SingleFigures loadSingle(const QString& number, int year, bool* found)
{
    const Row t = periodZero(number, year);
    // The caller may pass null when it does not need to know whether a take-on exists.
    if (found) *found = !t.isEmpty();
    SingleFigures f;
    f.salary = amount(t, "t1salary");
    f.bonus = amount(t, "t1xbonus");
    f.allows = amount(t, "t1allows");
    f.benefit = amount(t, "t1ben");
    f.paye = amount(t, "t1paye");
    f.aids = amount(t, "t1aids");
    f.medaide = amount(t, "t1medaide");
    f.medaidc = amount(t, "t1medaidc");
    f.pensione = amount(t, "t1pensione");
    f.pensionc = amount(t, "t1pensionc");
    f.nssae = amount(t, "t1nssae");
    f.nssac = amount(t, "t1nssac");
    f.nece = amount(t, "t1nece");
    f.necc = amount(t, "t1necc");
    f.odedns = amount(t, "t1odedns");
    return f;
}

SingleFigures zeroiseFigures(const QString& number, int year, long double* grossSum, long double* netSum)
{
    // Adds up the employee's paid periods of the year. Period 0 is left out because these figures
    // are to replace it: counting the old take-on would make the result depend on what was saved
    // before.
    const Row s = readRow(
        QStringLiteral("select sum(t1salary) s, sum(t1allows) a, sum(t1xbonus) b, sum(t1gross) g, sum(t1odedns) o, sum(t1paye) p, "
                       "sum(t1net) n, sum(t1ben) be, sum(t1nece) ne, sum(t1necc) nc, sum(t1nssae) se, sum(t1nssac) sc, "
                       "sum(t1pensione) pe, sum(t1pensionc) pc, sum(t1medaidc) mc, sum(t1aids) ai, sum(t1dedns) de, sum(t1netsal) ns, "
                       "sum(t1nssai) ni, sum(t1medaidtot) mt, sum(coalesce(t1medaide, 0) + "
                       "coalesce(t1medaiddep, 0)) me from qvtran where t1comp = ? and t1number = ? and t1year = ? and t1period > 0"),
        {comp(), number, year});
    SingleFigures f;
    // Each sum is turned round, so that period 0 cancels the year. Two periods with a salary of
    // 500 give -1000 here, and the year then adds up to 0.
    f.salary = -amount(s, "s");
    f.allows = -amount(s, "a");
    f.bonus = -amount(s, "b");
    f.odedns = -amount(s, "o");
    f.paye = -amount(s, "p");
    f.benefit = -amount(s, "be");
    f.nece = -amount(s, "ne");
    f.necc = -amount(s, "nc");
    f.nssae = -amount(s, "se");
    f.nssac = -amount(s, "sc");
    f.pensione = -amount(s, "pe");
    f.pensionc = -amount(s, "pc");
    f.medaidc = -amount(s, "mc");
    // Takes in the dependants' column beside the employee's, each null counted as 0 in the query,
    // so that a null in one does not lose the other.
    f.medaide = -amount(s, "me");
    // The levy inside the PAYE goes with it: the year's levy ends at 0 as its PAYE does.
    f.aids = -amount(s, "ai");
    // Gross, net and the other worked-out figures are taken from the history rather than from the
    // parts above, since only the history's own sums bring those columns to exactly 0. The order
    // here must be that of the fields as singleTakeOn fills them: gross, net, deductions, net
    // salary, nssai, medical total.
    f.own = SingleFigures::Own{-amount(s, "g"), -amount(s, "n"), -amount(s, "de"), -amount(s, "ns"), -amount(s, "ni"), -amount(s, "mt")};
    // The two sums go back with the sign they have in the history, not turned round as in the
    // figures; either pointer may be null.
    if (grossSum) *grossSum = amount(s, "g");
    if (netSum) *netSum = amount(s, "n");
    return f;
}

TakeOn singleTakeOn(const QString& number, int year, SingleFigures f)
{
    // Every figure to cents but the employee pension and the NEC figures.
    for (long double* v : {&f.salary, &f.bonus, &f.allows, &f.benefit, &f.paye, &f.aids, &f.medaide, &f.medaidc, &f.pensionc,
                           &f.nssae, &f.nssac, &f.odedns})
        *v = c(*v);
    // Builds the whole take-on in memory: the history figures and one entry per code. Nothing is
    // written until saveTakeOn. The figures came by value, so the rounding above does not reach
    // the caller's copy.
    TakeOn t;
    t.number = number;
    t.year = year;
    t.kind = Kind::Single;
    t.payDate = takeOnPayDate(year);
    placeOf(t);
    const bool zim = ctx().c2country.trimmed() == QLatin1String("Zim");
    // The figures worked out from the parts, or the history's own (zeroise).
    SingleFigures::Own w{f.gross(), f.net(), f.dedns(), f.salary, zim ? f.gross() : f.salary, f.medaide};
    // The zeroise figures bring their own totals, which replace all six at once; they are rounded
    // like the parts.
    if (f.own) w = {c(f.own->gross), c(f.own->net), c(f.own->dedns), c(f.own->netsal), c(f.own->nssai), c(f.own->medaidtot)};
    Values& v = t.tran;
    v.money(QStringLiteral("t1netsal"), w.netsal).money(QStringLiteral("t1salary"), f.salary).money(QStringLiteral("t1gross"), w.gross);
    v.money(QStringLiteral("t1allows"), f.allows).money(QStringLiteral("t1xbonus"), f.bonus).money(QStringLiteral("t1ben"), f.benefit);
    v.money(QStringLiteral("t1net"), w.net).money(QStringLiteral("t1dedns"), w.dedns).money(QStringLiteral("t1odedns"), f.odedns);
    v.money(QStringLiteral("t1paye"), f.paye).money(QStringLiteral("t1pensione"), f.pensione).money(QStringLiteral("t1pensionc"), f.pensionc);
    v.money(QStringLiteral("t1medaide"), f.medaide).money(QStringLiteral("t1medaidtot"), w.medaidtot).money(QStringLiteral("t1medaidc"), f.medaidc);
    v.money(QStringLiteral("t1aids"), f.aids).money(QStringLiteral("t1nece"), f.nece).money(QStringLiteral("t1necc"), f.necc);
    v.money(QStringLiteral("t1nssae"), f.nssae).money(QStringLiteral("t1nssac"), f.nssac);
    v.money(QStringLiteral("t1nssai"), w.nssai);
    // A line of 0 is not written, except for the salary, which always gets its line. Negative
    // amounts do get one, as the zeroise figures need.
    auto earn = [&](int code, int seq, long double a, bool always = false) {
        if (always || a != 0) t.entries.push_back({true, code, seq, a, 0, {}, {}});
    };
    // The quantity of a deduction carries the second figure of the pair, such as pensionc beside
    // pensione, so that the totals per code hold both.
    auto dedn = [&](int code, int seq, long double a, long double q, bool above = false) {
        if (above ? a > 0 : a != 0) t.entries.push_back({false, code, seq, a, q, {}, {}});
    };
    earn(0, 0, f.salary, true);
    earn(92, 1, f.allows);
    earn(94, 2, f.benefit);
    earn(4, 4, f.bonus);
    dedn(90, 11, f.pensione, f.pensionc);
    dedn(91, 12, f.nssae, f.nssac, true);
    dedn(92, 13, f.nece, f.necc);
    dedn(93, 14, f.medaide, f.medaidc);   // medical aid, as the pay update posts it
    dedn(100, 20, f.paye, 0);
    dedn(87, 24, f.odedns, 0);
    return t;
}

BothFigures loadBoth(const QString& number, int year, bool* found)
{
    const Row t = periodZero(number, year);
    if (found) *found = !t.isEmpty();
    // Reads back the columns bothTakeOn writes. Salary, benefit, PAYE and other deductions have
    // their local part in t1rt columns, because t1salary, t1ben, t1paye and t1odedns hold the
    // combined figure; pension, medical aid, NEC and union use the plain columns for the local
    // part alone. A column changed there must be changed here too.
    BothFigures f;
    CurrencyFigures& z = f.zwg;
    CurrencyFigures& u = f.usd;
    z.salary = amount(t, "t1rtsalary");
    z.regular = amount(t, "t1regzwlallow");
    z.irregular = amount(t, "t1irregzwlallow");
    z.bonus = amount(t, "t1xbonus");
    z.benefit = amount(t, "t1rtben");
    z.odedns = amount(t, "t1rtodedns");
    z.paye = amount(t, "t1rtpaye");
    z.pensione = amount(t, "t1pensione");
    z.pensionc = amount(t, "t1pensionc");
    z.medaide = amount(t, "t1medaide");
    z.medaidc = amount(t, "t1medaidc");
    z.nece = amount(t, "t1nece");
    z.necc = amount(t, "t1necc");
    z.unionamt = amount(t, "t1union");
    z.nssae = amount(t, "t1rtnssae");
    z.nssac = amount(t, "t1rtnssac");
    u.salary = amount(t, "t1nstsalary");
    u.regular = amount(t, "t1regusdallow");
    u.irregular = amount(t, "t1irregusdallow");
    u.bonus = amount(t, "t1usdbonus");
    u.benefit = amount(t, "t1nstben");
    u.odedns = amount(t, "t1nstodedns");
    u.paye = amount(t, "t1nstpaye");
    u.nssae = amount(t, "t1usdnssae");
    u.nssac = amount(t, "t1usdnssac");
    u.medaide = amount(t, "t1nstmedaide");
    u.medaidc = amount(t, "t1nstmedaidc");
    u.nece = amount(t, "t1usdnece");
    u.necc = amount(t, "t1usdnecc");
    u.unionamt = amount(t, "t1usdunion");
    u.pensione = amount(t, "t1penue");
    u.pensionc = amount(t, "t1penuc");
    return f;
}

Combined combine(const BothFigures& f, long double rate)
{
    // Each US$ figure is converted and rounded by itself before the local one is added. At a rate
    // of 25, a local salary of 1000 and a US$ salary of 40 give 1000 + 1000 = 2000.
    auto conv = [&](long double x) { return c(x * rate); };
    const CurrencyFigures &z = f.zwg, &u = f.usd;
    Combined m;
    m.salary = z.salary + conv(u.salary);
    // The bonus of both currencies is included here, and this figure becomes t1allows. The
    // single-currency take-on keeps its bonus out of t1allows.
    m.earnings = z.regular + z.irregular + z.bonus + conv(u.earnings() + u.bonus);
    m.benefit = z.benefit + conv(u.benefit);
    m.paye = z.paye + conv(u.paye);
    // The gross, net and deductions of each currency are converted as totals, not part by part.
    // With rounding, they can differ by a cent or so from the sum of the converted parts.
    m.gross = z.gross() + conv(u.gross());
    m.net = z.net() + conv(u.net());
    m.dedns = z.dedns() + conv(u.dedns());
    m.odedns = z.odedns + conv(u.odedns);
    return m;
}

TakeOn bothTakeOn(const QString& number, int year, const BothFigures& in, long double rate)
{
    // A copy is rounded first, so that the combined figures, the columns per currency and the
    // entries all start from the same cents.
    BothFigures f = in;
    for (CurrencyFigures* x : {&f.zwg, &f.usd})
        for (long double* v : {&x->salary, &x->bonus, &x->regular, &x->irregular, &x->benefit, &x->paye, &x->medaide, &x->medaidc,
                               &x->pensione, &x->pensionc, &x->nssae, &x->nssac, &x->nece, &x->necc, &x->unionamt, &x->odedns})
            *v = c(*v);
    // The rate is used only here. The US$ columns and most entries keep their own currency, and
    // loadBoth can therefore show the figures as typed without knowing the rate.
    const Combined m = combine(f, rate);
    const CurrencyFigures &z = f.zwg, &u = f.usd;
    TakeOn t;
    t.number = number;
    t.year = year;
    t.kind = Kind::Both;
    t.payDate = takeOnPayDate(year);
    placeOf(t);
    Values& v = t.tran;
    auto m2 = [&](const char* col, long double a) { v.money(QLatin1String(col), a); };
    m2("t1netsal", m.salary), m2("t1salary", m.salary), m2("t1gross", m.gross), m2("t1allows", m.earnings), m2("t1ben", m.benefit);
    m2("t1net", m.net), m2("t1dedns", m.dedns), m2("t1odedns", m.odedns), m2("t1paye", m.paye);
    // From here to the union these plain columns take the local part only; the US$ parts go to
    // columns of their own further down.
    m2("t1pensione", z.pensione), m2("t1pensionc", z.pensionc), m2("t1medaide", z.medaide), m2("t1medaidtot", z.medaide);
    m2("t1medaidc", z.medaidc), m2("t1nece", z.nece), m2("t1necc", z.necc), m2("t1nssae", z.nssae), m2("t1nssac", z.nssac);
    m2("t1union", z.unionamt);
    // The levy inside the PAYE, as the pay run counts it, so that the year's levy includes it.
    m2("t1aids", aidsLevyOf(m.paye));
    // The combined salary is used here whatever the country, unlike in singleTakeOn.
    m2("t1nssai", m.salary);
    m2("t1rtsalary", z.salary), m2("t1xbonus", z.bonus), m2("t1rtearn", z.earnings()), m2("t1rtben", z.benefit);
    m2("t1rtgross", z.gross()), m2("t1rtodedns", z.odedns), m2("t1rtdedns", z.dedns()), m2("t1rtpaye", z.paye), m2("t1rtnet", z.net());
    m2("t1rtnssae", z.nssae), m2("t1rtnssac", z.nssac);
    m2("t1regzwlallow", z.regular), m2("t1regusdallow", u.regular), m2("t1irregzwlallow", z.irregular);
    m2("t1irregusdallow", u.irregular);
    m2("t1nstsalary", u.salary), m2("t1nstearn", u.earnings()), m2("t1usdbonus", u.bonus), m2("t1nstben", u.benefit);
    m2("t1nstgross", u.gross()), m2("t1nstodedns", u.odedns), m2("t1nstdedns", u.dedns()), m2("t1nstpaye", u.paye);
    m2("t1nstnet", u.net());
    m2("t1penue", u.pensione), m2("t1penuc", u.pensionc), m2("t1nstmedaide", u.medaide), m2("t1nstmedaidc", u.medaidc);
    m2("t1usdnece", u.nece), m2("t1usdnecc", u.necc), m2("t1usdnssae", u.nssae), m2("t1usdnssac", u.nssac);
    m2("t1usdunion", u.unionamt);

    // The allowance type letters of the codes posted.
    std::map<int, QString> types;
    {
        // Read before the entries are made, because earn looks up the letter of its code at once.
        // A code the company does not have gets an empty type.
        QSqlQuery q = db().exec(QStringLiteral("select a1allow, a1type from qvallow where a1comp = ?"), {comp()});
        while (q.next()) types[q.value(0).toInt()] = q.value(1).toString().trimmed();
    }
    // The side of an entry: Y for US$ and N for local. replaceTakeOn picks the currency column
    // from it, so these entries never ask usdEarnings.
    const QString N = QStringLiteral("N"), Y = QStringLiteral("Y");
    auto earn = [&](int code, int seq, long double a, const QString& side, bool always = false) {
        if (always || a != 0) t.entries.push_back({true, code, seq, a, 0, side, types.count(code) ? types[code] : QString()});
    };
    auto dedn = [&](int code, int seq, long double a, long double q, const QString& side) {
        if (a != 0) t.entries.push_back({false, code, seq, a, q, side, {}});
    };
    // Both salaries get a line even at 0, the local one under code 0 and the US$ one under code
    // 100.
    earn(0, 0, z.salary, N, true);
    earn(100, 29, u.salary, Y, true);
    earn(104, 1, z.irregular, N);
    earn(108, 28, z.regular, N);
    earn(94, 2, m.benefit, N);
    earn(106, 25, u.irregular, Y);
    earn(109, 27, u.regular, Y);
    earn(107, 26, u.benefit, Y);
    earn(110, 30, z.bonus, N);
    earn(111, 31, u.bonus, Y);
    // The deductions come in pairs, a local code and a US$ code. The numbers may repeat those of
    // earnings, as 94, 100 and 111 do, because the two kinds go to different tables.
    dedn(90, 11, z.pensione, z.pensionc, N);
    dedn(84, 33, u.pensione, u.pensionc, Y);
    dedn(91, 12, z.nssae, z.nssac, N);
    dedn(81, 36, u.nssae, u.nssac, Y);
    dedn(92, 13, z.nece, z.necc, N);
    dedn(82, 35, u.nece, u.necc, Y);
    dedn(93, 14, z.medaide, z.medaidc, N);
    dedn(83, 34, u.medaide, u.medaidc, Y);
    dedn(94, 15, z.unionamt, 0, N);
    dedn(115, 39, u.unionamt, 0, Y);
    dedn(100, 20, z.paye, 0, N);
    dedn(111, 30, u.paye, 0, Y);
    dedn(87, 24, m.odedns, 0, N);
    dedn(135, 23, u.odedns, 0, Y);
    return t;
}

void ensureTakeOnCodes()
{
    // Creates the codes that brought-forward lines are posted to, where the company does not have
    // them yet. It uses a transaction of its own and does not take the major-run lock. A failure
    // is not caught here but reaches the caller.
    RunTransaction run;
    const QString cc = comp();
    auto allow = [&](int code, const char* type, const char* desc, const char* shortDesc, const char* tdesc) {
        // A code that exists is left as it is, with the company's own wording and type, so calling
        // this again changes nothing.
        if (db().scalar(QStringLiteral("select count(*) from qvallow where a1comp = ? and a1allow = ?"), {cc, code}).toInt() > 0) return;
        db().exec(QStringLiteral("insert into qvallow (a1comp, a1allow, a1type, a1reg, a1bigrate, a1rate, a1desc, a1clear, a1short, "
                                 "a1tdesc) values (?, ?, ?, 'N', 0, 0, ?, 'Y', ?, ?)"),
                  {cc, code, QLatin1String(type), QLatin1String(desc), QLatin1String(shortDesc), QLatin1String(tdesc)});
    };
    allow(92, "T", "Bfwd Balances", "Bfwd Bals", "Taxable");
    allow(94, "B", "Bfwd Benefit", "Bfwd Ben", "Benefit");
    if (db().scalar(QStringLiteral("select count(*) from qvdedn where d1comp = ? and d1dedn = 1"), {cc}).toInt() == 0)
        db().exec(QStringLiteral("insert into qvdedn (d1comp, d1dedn, d1type, d1desc, d1short, d1clear, d1tdesc) values "
                                 "(?, 1, 'A', 'Bfwd Balances', 'Bfwd Bals', 'Y', 'Before Tax')"),
                  {cc});
    // Without the commit the codes just added would be rolled back when the transaction object
    // goes.
    run.commit();
}

} // namespace qv::takeon
