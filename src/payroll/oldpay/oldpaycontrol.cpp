// The old pay generation after its last employee: the company record, the control totals
// (QVCONTROL), the cash analysis (QVCASH) and the company totals (QVCOTOTS), in the run's
// transaction. A post that fails is the run's failure: the run keeps nothing.
#include "payroll/oldpay/oldpaytotals.h"

#include "codes/pptreporttotals.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/questrec.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/companytotals.h"
#include "payroll/records/controltotals.h"
#include "payroll/records/cotaccum.h"
#include "payroll/oldpay/oldpayhelpers.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "platform/progress.h"

#include <QHash>
#include <QSqlQuery>
#include <map>

namespace qv::oldpay {

using namespace cot;

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::k999;
using oldhelp::is;
using payhelp::db;

// Kept on the session, so the codes that controltotals collects can still be read through
// unwalkedcodes after it has returned.
struct Unwalked {
    QStringList codes;
};
Unwalked& unwalked() { return currentSession().kept<Unwalked>(); }

// Positions start at 1. Zero, a negative or one past the end gives an empty string instead of
// reading outside the list. A longer code is cut to its first three characters, and that short
// form is what is compared with k999 and posted.
QString listCode(int position)
{
    const OldPayRun& r = oldrun();
    return position >= 1 && position < r.pptcodes.size() ? r.pptcodes.at(position).left(3) : QString();
}

// The company's pay-point index (the QVCOTOTS accumulators) of a code of the run's list; 0 when the
// company has no such pay point.
int cotIndexOf(const QString& code)
{
    // The table is read from slot 1, bounded both by the company's count and by the table's real
    // size. Both codes are trimmed before they are compared, and the first match wins if a code
    // stands there twice.
    const Context& c = ctx();
    for (int i = 1; i <= c.pptcount && i < int(c.ppttable.size()); ++i)
        if (c.ppttable[size_t(i)].pptcode.trimmed() == code.trimmed())
            return i;
    return 0;
}

// Decides whether numberCodeLines splits its amounts by currency. Modes E and C always split, mode
// A splits only when q1flag1 is Y, and with another mode the split fields keep their defaults.
bool currencyParts()
{
    const Context& c = ctx();
    const QString mode = c.p7flag122.trimmed();
    return mode == QLatin1String("E") || mode == QLatin1String("C") || (mode == QLatin1String("A") && is(c.q1flag1, "Y"));
}

// The text columns of one allowance or deduction row, trimmed when they are loaded.
struct CodeFlags {
    QString type, money, name;
};
// Loads the whole table of the company in one query, so that posting the lines needs no query per
// code. Both selects return code, type, money mark and name in the same order, which lets one loop
// read either. A repeated code keeps the row read last.
QHash<int, CodeFlags> codeFlags(bool allow)
{
    const QString sql = allow ? QStringLiteral("select a1allow, a1type, a1nstflag, a1desc from qvallow where a1comp = ?")
                              : QStringLiteral("select d1dedn, d1type, d1nstflag, d1desc from qvdedn where d1comp = ?");
    QHash<int, CodeFlags> out;
    QSqlQuery q = db().exec(sql, {ctx().c2comp});
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
    return out;
}

// The two short-time lines are settled by line number before the code is looked at. Other lines
// take the name from the deduction table, and codes 94, 90, 88 and 86 may replace it with the
// company's own wording. Code 90 with a blank p7penname, for example, keeps its table name.
QString deductionName(int line, int code, const QHash<int, CodeFlags>& dedns)
{
    const Context& c = ctx();
    if (line == 412) {
        const QString name = c.p7stimename.trimmed();
        return name.isEmpty() ? QStringLiteral("Short Time") : name.left(20);
    }
    if (line == 413)
        return QStringLiteral("US$ Short Time");
    QString name = dedns.value(code).name;
    // A blank company name must not wipe out the table's name, so it is ignored.
    auto own = [&name](const QString& p) {
        if (!p.trimmed().isEmpty())
            name = p.trimmed();
    };
    switch (code) {
    case 94: own(c.p7unionname); break;
    case 90: own(c.p7penname); break;
    case 88: own(c.p7pen2name); break;
    case 86: own(c.p7funname); break;
    default: break;
    }
    // The cut comes after the replacement, so a company's own name is held to 20 characters too.
    return name.left(20);
}

// Joins the caller's text, which names the row or step, to the database's reason, so that the
// noted failure can be traced to one statement.
void fail(const QString& message, const DbError& e) { noteRunFailure(QString(), message + QLatin1Char(' ') + e.message()); }

// Writes one qvcontrol row per line number, which goes into c6seq. An allowance and a deduction
// that share a row share nothing but that number, since the two sides were numbered separately.
// The period's earlier rows must be gone before this runs; controltotals deletes them.
void postpptcontrol(int position, const OldControlLines& lines, const QHash<int, CodeFlags>& allows, const QHash<int, CodeFlags>& dedns)
{
    const Context& c = ctx();
    const QString ppt = listCode(position);
    const bool company = ppt == k999;
    // The currency-use marks of the pay point (of any pay point for the company).
    bool anynst = false, anyrtgs = false;
    if (company) {
        // The company's marks are worked from the pay points' accumulators, so one marked pay
        // point is enough to set them.
        for (const CototsAccum& a : companyaccum().ppt) {
            anynst = anynst || a.anynst;
            anyrtgs = anyrtgs || a.anyrtgs;
        }
    } else if (const int index = cotIndexOf(ppt); index > 0) {
        // A code with no accumulator (index 0) does not get here and leaves both marks false.
        anynst = cototsaccum(index).anynst;
        anyrtgs = cototsaccum(index).anyrtgs;
    }
    // The line numbers to try, in writing order: the packed lines from 1 to count, then 408 if it
    // holds an amount, then 409 to 413. With a count of 37 that is 1 to 37, perhaps 408, and the
    // five fixed lines.
    std::vector<int> numbers;
    for (int n = 1; n <= lines.count; ++n)
        numbers.push_back(n);
    const OldControlLine& benefits = lines.lines[408];
    if (benefits.aamt != 0 || benefits.ausd != 0 || benefits.damt != 0 || benefits.dusd != 0)
        numbers.push_back(408);
    for (int n = 409; n <= 413; ++n)
        numbers.push_back(n);
    for (int n : numbers) {
        const OldControlLine& l = lines.lines[size_t(n)];
        // A line without a count on either side is not written; the total lines 409 to 411 are
        // written while they hold an amount (nothing counts employees on the deduction side of 409,
        // and a pay point without allowances would lose its deduction and net totals).
        const bool totalline = n >= 409 && n <= 411;
        const bool amounts = l.aamt != 0 || l.damt != 0 || l.dqty != 0 || l.ausd != 0 || l.dusd != 0;
        if (l.anum <= 0 && l.dnum <= 0 && !(totalline && amounts))
            continue;
        // The insert names just the columns that this line has figures for, so cols and binds must
        // grow together and in the same order. Mind the years: c6taxyear holds actyear and
        // c6actyear holds c2taxyear. The delete in controltotals matches c6taxyear against
        // actyear, so the two places have to agree.
        QStringList cols{QStringLiteral("c6comp"), QStringLiteral("c6ppt"), QStringLiteral("c6taxyear"), QStringLiteral("c6period"),
                         QStringLiteral("c6seq"), QStringLiteral("c6sem"), QStringLiteral("c6actyear"), QStringLiteral("c6anynst"),
                         QStringLiteral("c6anyrtgs")};
        QVariantList binds{c.c2comp, ppt, c.actyear, c.startperiod, n, QString::number(oldrun().semester), c.c2taxyear,
                           anynst ? kY : kN, anyrtgs ? kY : kN};
        // Adds a column and its value in one step, which keeps the two lists the same length.
        auto add = [&](const char* col, const QVariant& v) {
            cols << QLatin1String(col);
            binds << v;
        };
        // A line that has figures on the deduction side alone leaves the allowance columns out of
        // the insert.
        if (l.aamt != 0 || l.ausd != 0 || l.anum > 0) {
            add("c6acode", l.acode);
            add("c6aamt", double(l.aamt));
            add("c6anum", l.anum);
            add("c6aqty", double(l.aqty));
            add("c6azwl", double(l.azwl));
            add("c6ausd", double(l.ausd));
            // Code 0 and the total lines from 408 up are not looked up for a type and money mark.
            // A code in range that the table does not hold gives empty texts.
            if (l.acode >= 1 && l.acode <= 407) {
                const CodeFlags f = allows.value(l.acode);
                add("c6atype", f.type);
                add("c6amoney", f.money);
            }
        }
        if (l.damt != 0 || l.dusd != 0 || l.dnum > 0) {
            add("c6dednname", deductionName(n, l.dcode, dedns));
            if (n != 408)
                add("c6dcode", l.dcode);
            add("c6damt", double(l.damt));
            add("c6dqty", double(l.dqty));
            add("c6dnum", l.dnum);
            add("c6dusd", double(l.dusd));
            add("c6czwl", double(l.czwl));
            add("c6cusd", double(l.cusd));
            add("c6dzwl", double(l.dzwl));
            if (l.dcode < 408) {
                // Codes below 141 from the deduction table, 141 to 407 from its second table (the
                // same rows of this company's QVDEDN).
                const CodeFlags f = dedns.value(l.dcode);
                add("c6dtype", f.type);
                add("c6dmoney", f.money);
            }
        }
        // The number of columns differs from line to line, so the placeholders are counted from
        // cols.
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // The catch is inside the loop, so a failure is noted with the pay point and sequence
        // number of the line that caused it.
        try {
            db().exec(QStringLiteral("insert into qvcontrol (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      binds);
        } catch (const DbError& e) {
            fail(kControlPostingError + ppt + QStringLiteral(" Seq ") + QString::number(n), e);
        }
    }
}

} // namespace

// ---- control-total code lines ------------------------------------------------------------------

OldControlLines numberCodeLines(const OldPayRun::CodeTotals& a, const OldPayRun::CodeTotals& d, bool currencyparts)
{
    OldControlLines out;
    int left = 0, right = 0;
    // Looks at counts, amounts and employer's parts of both sides. A code with nothing but an
    // allowance quantity does not count as having figures.
    auto hasFigures = [&](int code) {
        const size_t k = size_t(code);
        return a.count[k] != 0 || d.count[k] != 0 || d.employer[k] != 0 || a.amount[k] != 0 || d.amount[k] != 0 || a.usd[k] != 0
               || d.usd[k] != 0 || d.usdemployer[k] != 0;
    };
    // Fills the left side, the right side or both for one code. A side without figures takes no
    // line number, which is what keeps the packed lines free of gaps.
    auto addcodeline = [&](int code) {
        const size_t k = size_t(code);
        if (a.count[k] != 0 || a.usd[k] != 0 || a.amount[k] != 0) {
            // Codes from 408 up are their own line number; a lower code takes the next free line
            // on the left.
            const int n = code >= 408 ? code : ++left;
            OldControlLine& l = out.lines[size_t(n)];
            l.left = true;
            l.acode = code;
            l.aamt = a.amount[k];
            l.aqty = a.quantity[k];
            l.anum = a.count[k];
            if (currencyparts) {
                // The amount holds both currencies together, so the local part is what remains
                // after the US$ part: 100.00 with 30.00 in US$ gives azwl 70.00 and ausd 30.00.
                l.azwl = a.amount[k] - a.usd[k];
                l.ausd = a.usd[k];
            }
        }
        if (d.count[k] != 0 || d.employer[k] != 0 || d.amount[k] != 0 || d.usdemployer[k] != 0) {
            // Codes 96 and 116 have fixed lines, so they do not advance the running number on the
            // right and do not count towards the packed length.
            const int n = code >= 408 ? code : code == 96 ? 412 : code == 116 ? 413 : ++right;
            OldControlLine& l = out.lines[size_t(n)];
            l.right = true;
            l.dcode = code;
            l.damt = d.amount[k];
            // On the deduction side the quantity field carries the employer's part of the code,
            // not a quantity.
            l.dqty = d.employer[k];
            l.dnum = d.count[k];
            if (currencyparts) {
                l.dzwl = d.amount[k] - d.usd[k];
                l.dusd = d.usd[k];
                // The employer's part is split in the same way as the amount, which relies on
                // employer already including usdemployer.
                l.czwl = d.employer[k] - d.usdemployer[k];
                l.cusd = d.usdemployer[k];
            }
        }
    };
    // The walk goes in code order, so the packed lines come out in ascending code on both sides.
    // The range 181 to 220 is passed over here and checked for figures further down.
    for (int code = 0; code <= 400; ++code) {
        if (code >= 181 && code <= 220)
            continue;
        if (hasFigures(code))
            addcodeline(code);
    }
    for (int code = 408; code <= 411; ++code)
        addcodeline(code);
    // The codes outside the walk are not dropped silently: a code with figures is listed.
    for (int code = 181; code <= 407; ++code)
        if ((code <= 220 || code >= 401) && hasFigures(code))
            out.unwalked.push_back(code);
    // The longer side sets the length. On the lines past the end of the shorter one, that side
    // keeps its defaults.
    out.count = std::max(left, right);
    return out;
}

// Numbers the lines of one list position from the run's totals. A position outside either table
// gives an empty result. It must come after ppttlevies for the same position, or the levies are
// absent from the lines.
OldControlLines numbercodelines(int position)
{
    const OldPayRun& r = oldrun();
    if (position < 1 || size_t(position) >= r.codetotals.size() || size_t(position) >= r.dedntotals.size())
        return {};
    return numberCodeLines(r.codetotals[size_t(position)], r.dedntotals[size_t(position)], currencyParts());
}

// Holds the result of the latest controltotals, which clears the list and fills it again.
QStringList unwalkedcodes() { return unwalked().codes; }

// ---- the levies of a pay point ---------------------------------------------------------------------

void ppttlevies(int position)
{
    // Adds the employer's levies to the deduction totals and, for a pay point, to its accumulator.
    // Most of the sums are added with +=, so a second call for the same position in one run would
    // double them. The company's position must come last, since it reads what the pay points'
    // calls have left.
    const Context& c = ctx();
    OldPayRun& r = oldrun();
    if (position < 1 || size_t(position) >= r.levybases.size() || size_t(position) >= r.dedntotals.size())
        return;
    const OldPayRun::LevyBases& b = r.levybases[size_t(position)];
    OldPayRun::CodeTotals& t = r.dedntotals[size_t(position)];
    const QString code = listCode(position);
    const bool company = code == k999;
    const int index = company ? 0 : cotIndexOf(code);
    // Takes the accumulator sums when there is no accumulator to hold them: for the company, and
    // for a code the company's table does not have. They are dropped on return, while the
    // deduction totals are still updated.
    CototsAccum scratch;
    CototsAccum& p = index > 0 ? cototsaccum(index) : scratch;
    // The employees counted under each levy line as the run walked them (levycounts), the company's
    // position its own; the WCIF line, which has no such count, counts the pay points that carry it.
    std::map<int, int> levied{{108, b.mandevcount}, {122, b.usdmandevcount}, {109, b.stdscount}, {123, b.usdstdscount}};
    // Counts the pay points whose WCIF line holds an employer's amount, so their levies must have
    // been worked already.
    if (company)
        for (int i = 1; i < r.pptcodes.size() && size_t(i) < r.dedntotals.size(); ++i)
            if (i != position && r.dedntotals[size_t(i)].employer[110] != 0)
                ++levied[110];
    auto levy = [&](int row, long double amount, bool usd) {
        // A zero levy leaves the count unset too, so it does not bring a line into the control
        // totals.
        if (amount == 0)
            return;
        for (int k : {row, 409}) {
            t.employer[size_t(k)] += amount;
            if (usd)
                t.usdemployer[size_t(k)] += amount;
        }
        t.count[size_t(row)] = row == 110 && !company ? 1 : levied[row];
    };
    // Manpower development and standards levies: 1 % and 0.5 % of the pay point's bases.
    if (is(c.p7flag37, "Y")) {
        // A base of 1,250.00 gives a levy of 12.50. The local and the US$ base are rounded
        // separately.
        const long double mandev = b10cents(b.mandev / 100), usdmandev = b10cents(b.usdmandev / 100);
        levy(108, mandev, false);
        levy(122, usdmandev, true);
        // The levy and its base are both kept for the QVCOTOTS row. For the company these go to
        // scratch, because postcotots builds its row from the pay points' sums.
        p[c7mandev] += mandev;
        p[c7mandevamt] += b.mandev;
        p[c7usdmandev] += usdmandev;
        p[c7usdmandevamt] += b.usdmandev;
    }
    if (is(c.p7flag57, "Y")) {
        // Dividing by 200 is the half per cent: a base of 1,250.00 gives 6.25. The base is brought
        // to cents before the division and the result once more after it.
        const long double stds = b10cents(b10cents(b.stds) / 200);
        const long double usdstds = is(c.q1flag63, "Y") ? b10cents(b10cents(b.usdstds) / 200) : 0;
        levy(109, stds, false);
        levy(123, usdstds, true);
        p[c7stds] += stds;
        p[c7stdsamt] += b.stds;
        p[c7usdstds] += usdstds;
        p[c7usdstdsamt] += b.usdstds;
    }
    // WCIF: with one council the pay point's WCIF pay at the company's rate; with several the
    // employees' own levies as their councils give them.
    if (!company && index > 0) {
        // This replaces the accumulated WCIF instead of adding to it: pay of 2,000.00 at a rate of
        // 1.5 gives 30.00. With several councils the figure gathered during the run stays as it
        // is.
        if (c.necinuse <= 1)
            p[c7wcif] = b10cents(p[c7wcifamt] * (long double)c.companywcif / 100);
        levy(110, b10cents(p[c7wcif]), false);
    } else if (company) {
        // The company's WCIF is its pay points' (worked before it).
        long double wcif = 0;
        // Each pay point's WCIF is rounded before it is added, so the company's line agrees with
        // the sum of the pay points' lines. Codes without an accumulator add nothing.
        for (int i = 1; i < r.pptcodes.size(); ++i)
            if (i != position)
                if (const int k = cotIndexOf(listCode(i)); k > 0)
                    wcif += b10cents(cototsaccum(k)[c7wcif]);
        levy(110, wcif, false);
    }
}

// ---- after the run -------------------------------------------------------------------------------

void postcompany()
{
    // Posts the company row and then goes on to the control totals. A failed update is noted
    // through fail, and the call of controltotals stands outside the try.
    Context& c = ctx();
    OldPayRun& r = oldrun();
    // A count of zero or less is replaced by 100 in the run itself, so both the row and the
    // context get that value.
    if (r.readcount <= 0)
        r.readcount = 100;
    try {
        QString sql = QStringLiteral("update qvcompany set c2ytdemp = ?, c2pdaysleft = ?, c2period = ?, c2updates = ?, c2semester = ?, "
                                     "c2f2 = ?, c2f3 = ?, c2f4 = ?, c2f5 = ?, c2f6 = ?, c2useppts = ?, c2sepbonus = ?");
        QVariantList binds{r.readcount, r.companypdaysleft, c.startperiod, c.yearupdates, r.taxsemkey, c.c2f2, c.c2f3, c.c2f4, c.c2f5,
                           c.c2f6, kY, c.c2sepbonus};
        // The column is named only where the table has it, so the statement also suits a database
        // without it. Each optional column adds its value at once, because the values are matched
        // by position and the company key has to come last.
        if (db().meta(QStringLiteral("QVCOMPANY")).find(QStringLiteral("C2CURREMP")) >= 0) {
            sql += QStringLiteral(", c2curremp = ?");
            binds << r.currentcount;
        }
        if (is(c.c2country, "Zam")) {
            sql += QStringLiteral(", c2paid = ?");
            binds << c.c2paid;
        }
        sql += QStringLiteral(" where c2comp = ?");
        binds << c.c2comp;
        db().exec(sql, binds);
        // Set after the update has gone through, so a failed post leaves the context's old count
        // in place.
        c.c2ytdemp = r.readcount;
    } catch (const DbError& e) {
        fail(kCompanyPostingError, e);
    }
    dm().qvcompanytbl.close();
    // Both flags change in the context only; the update above does not include them.
    c.p7flag88 = kN;
    c.p7flag87 = kY;
    controltotals();
}

void controltotals()
{
    // The order matters: old rows are deleted, levies are added to the deduction totals, lines are
    // numbered from those totals, and then the lines are posted.
    Context& c = ctx();
    OldPayRun& r = oldrun();
    // Slot 0 of the list is not a pay point, so the last position is one less than the size. An
    // empty list gives -1, which makes an empty vector below and loops that do not run.
    const int count = int(r.pptcodes.size()) - 1;
    progress().start(count, QStringLiteral("Deleting Previous Control Records"));
    // Clears the whole period for the company, so running it again does not leave two sets of
    // rows. It stands outside any try here: an error goes up to the caller instead of being noted.
    db().exec(QStringLiteral("delete from qvcontrol where c6period = ? and c6taxyear = ? and c6comp = ?"), {c.startperiod, c.actyear, c.c2comp});
    dm().qvcontroltbl.close();
    progress().setCaption(QStringLiteral("Updating Control Code Totals"));
    std::vector<OldControlLines> lines(size_t(count + 1));
    // The list lives on the session, so codes from an earlier run would otherwise still be in it.
    unwalked().codes.clear();
    // The levies of the pay points first, then the company's, which takes their WCIF.
    if (r.companypdaysleft > 0) {
        // The company's code is passed over wherever it stands in the list, because its levies
        // need the finished WCIF of the pay points after it as well as before it.
        for (int i = 1; i <= count; ++i)
            if (listCode(i) != k999)
                ppttlevies(i);
        if (r.totalpptindex >= 1)
            ppttlevies(r.totalpptindex);
    }
    for (int i = 1; i <= count; ++i) {
        progress().breathe();
        if (listCode(i) == k999)
            namecompanypaypoint();
        lines[size_t(i)] = numbercodelines(i);
        // The entries name the pay point and the code, in the form "ABC code 185".
        for (int code : lines[size_t(i)].unwalked)
            unwalked().codes << listCode(i) + QStringLiteral(" code ") + QString::number(code);
    }
    progress().setCaption(QStringLiteral("Accumulating Control Code Totals"));
    // Read once for the whole posting and shared by all the pay points.
    const QHash<int, CodeFlags> allows = codeFlags(true), dedns = codeFlags(false);
    for (int i = 1; i <= count; ++i) {
        progress().breathe();
        postpptcontrol(i, lines[size_t(i)], allows, dedns);
    }
    progress().setCaption(QStringLiteral("End of Updating Control Code Totals"));
    dm().qvcontroltbl.close();
}

void postcash()
{
    // Keeps one cash row per company. The row has no period, so each run replaces the one before
    // it.
    const Context& c = ctx();
    OldPayRun& r = oldrun();
    // Rounds the run's own values in place, so anything that reads them later sees the rounded
    // figures.
    for (int d = 1; d <= 7; ++d)
        r.statusncoinvalue[size_t(d)] = b10cents(r.statusncoinvalue[size_t(d)]);
    db().exec(QStringLiteral("delete from qvcash where c5comp = ?"), {c.c2comp});
    // The empty first entry lets the names be indexed from 1 to 7 like the run's coin arrays. The
    // order of the names must follow the order of those arrays.
    static const char* const kCounts[] = {"", "c5z50k", "c5z20k", "c5z10k", "c5z5k", "c5z1k", "c5z5c", "c5z1c"};
    QStringList cols{QStringLiteral("c5comp")};
    QVariantList binds{c.c2comp};
    for (int d = 1; d <= 7; ++d) {
        cols << QLatin1String(kCounts[d]);
        binds << double(r.statusncoins[size_t(d)]);
    }
    // The amount columns are numbered, so c5zamt3 belongs to the same denomination as the third
    // count column.
    for (int d = 1; d <= 7; ++d) {
        cols << QStringLiteral("c5zamt%1").arg(d);
        binds << double(r.statusncoinvalue[size_t(d)]);
    }
    cols << QStringLiteral("c5zother");
    // What the denominations did not cover is rounded on the way into the row; the run's own
    // remainder stays as it was.
    binds << double(b10cents(r.statusncoinremainder));
    QStringList marks;
    for (int i = 0; i < cols.size(); ++i)
        marks << QStringLiteral("?");
    try {
        db().exec(QStringLiteral("insert into qvcash (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), binds);
    } catch (const DbError& e) {
        fail(kCashPostingError, e);
    }
    dm().qvcashtbl.close();
}

// ---- the company totals ----------------------------------------------------------------------------

namespace {

// The amounts brought to cents before a pay point's row is written and added to the company. An
// amount that is not listed is posted as it was accumulated, so a new money column may need an
// entry here.
const Amount kPayPointRounded[] = {
    c7bfgross, c7bfnet, c7mandev, c7mandevamt, c7stds, c7stdsamt, c7wcif, c7wcifamt, c7salary, c7netsal, c7stamt,
    c7qtystime, c7gross, c7net, c7roundall, c7roundbf, c7allows, c7dedns, c7odedns, c7ben, c7cashpd, c7cashamt,
    c7chqamt, c7bankamt, c7ecoamt, c7textaamt, c7ntframt, c7otfrsamt, c7pensionamt, c7necamt, c7nssaamt, c7leaveval,
    c7nssai, c7earlyamt, c7savingsamt, c7unionamt, c7payeamt, c7aidsamt, c7payenoaids, c7medaidamt, c7medexp,
    c7cmedexp, c7loanamt, c7loanbal, c7loanint,
};
// The company's list is not the same as the pay points': it has c7funamt, for instance, and leaves
// out c7ecoamt and c7loanint. A change to one list does not carry over to the other.
const Amount kCompanyRounded[] = {
    c7mandev, c7mandevamt, c7stds, c7stdsamt, c7wcif, c7wcifamt, c7salary, c7netsal, c7stamt, c7qtystime, c7gross,
    c7net, c7roundall, c7roundbf, c7allows, c7dedns, c7odedns, c7ben, c7bfgross, c7bfnet, c7cashamt, c7chqamt,
    c7bankamt, c7pensionamt, c7necamt, c7nssaamt, c7earlyamt, c7savingsamt, c7unionamt, c7payeamt, c7medaidamt,
    c7medexp, c7loanamt, c7loanbal, c7funamt,
};

// The old run's own figures of list position `position` into the accumulators: gross and net with
// the payments by method, starters, leavers, absentees, on leave, cash paid, brought forward.
void takeoldparts(CototsAccum& a, int position, int index)
{
    // Two numberings meet here: position counts in the old run's list, index in the company's
    // pay-point table. The figures are assigned, not added, so calling it again does no harm.
    // Where a list is too short for the position, the accumulator keeps what it had.
    const OldPayRun& r = oldrun();
    const PayRun& pr = payrun();
    const size_t at = size_t(position);
    if (at < r.payanalysis.size()) {
        const OldPayRun::PayAnalysis& p = r.payanalysis[at];
        a[c7gross] = p.gross;
        a[c7net] = p.net;
        // The local payment groups: 1 cash-like transfer kinds, 2 bank, 3 EcoCash, 4 mobile, 5
        // other transfers, 6 cash and cheque, 0 above the transfer limit.
        a[c7ntfrqty] = p.count[1];
        a[c7ntframt] = p.total[1];
        a[c7bank] = p.count[2];
        a[c7bankamt] = p.total[2];
        a[c7ecoqty] = p.count[3];
        a[c7ecoamt] = p.total[3];
        a[c7textaqty] = p.count[4];
        a[c7textaamt] = p.total[4];
        // Payments above the transfer limit are reported with the other transfers: 3 in group 5
        // and 1 in group 0 give 4.
        a[c7otfrsqty] = p.count[5] + p.count[0];
        a[c7otfrsamt] = p.total[5] + p.total[0];
        a[c7cash] = p.count[6];
        a[c7cashamt] = p.total[6];
        // US$: 0 cheque, 1 cash, 2 transfer; the cash figures hold the cheques.
        a[c7nstnochq] = p.usdcount[0];
        a[c7nstchqamt] = p.usdtotal[0];
        // With 5 paid in cash and 2 by cheque, c7nstnocash is 7 and c7nstnochq is 2. The cheques
        // are in both, so the two must not be added together.
        a[c7nstnocash] = p.usdcount[1] + p.usdcount[0];
        a[c7nstcashamt] = p.usdtotal[1] + p.usdtotal[0];
        a[c7nstnobank] = p.usdcount[2];
        a[c7nstbankamt] = p.usdtotal[2];
    }
    if (at < r.pptcashpaid.size())
        a[c7cashpd] = r.pptcashpaid[at];
    if (at < r.onleave.size())
        a[c7oleave] = r.onleave[at];
    if (index > 0) {
        const size_t i = size_t(index);
        // Starters, leavers and absentees are held by the company's index, so a call with index 0
        // leaves these three alone.
        a[c7new] = i < pr.pptstarters.size() ? pr.pptstarters[i] : 0;
        a[c7left] = i < pr.pptleavers.size() ? pr.pptleavers[i] : 0;
        a[c7absent] = i < pr.pptabsentees.size() ? pr.pptabsentees[i] : 0;
    }
    if (at < r.pptbf.size()) {
        const OldPayRun::BroughtForward& bf = r.pptbf[at];
        a[c7bfgross] = bf.gross;
        a[c7bfnet] = bf.net;
        a[c7nstbfgross] = bf.nstgross;
        a[c7nstbfnet] = bf.nstnet;
        a[c7zwlbfgross] = bf.zwlgross;
        a[c7zwlbfnet] = bf.zwlnet;
    }
}

// Rounds the listed amounts in place.
void round(CototsAccum& a, const Amount* list, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        a[list[i]] = b10cents(a[list[i]]);
}

// One row of QVCOTOTS without its key. Columns and values are kept in step, so writerow can make
// either an update or an insert from them.
struct Row {
    QStringList cols;
    QVariantList values;
    void set(const char* col, const QVariant& v)
    {
        cols << QLatin1String(col);
        values << v;
    }
    void count(Count f, const CototsAccum& a) { set(nameOf(f), a[f]); }
    void amount(Amount f, const CototsAccum& a) { set(nameOf(f), double(a[f])); }
};

Row cototsrow(const CototsAccum& a, bool companyrow, bool anynst, bool anyrtgs)
{
    // Gathers the columns and writes nothing. A column left out by a switch keeps its stored value
    // when writerow updates an existing row, and gets the table's default when it inserts one.
    const Context& c = ctx();
    const OldPayRun& r = oldrun();
    Row w;
    w.set("c7bonusrun", c.c2f6);
    if (!companyrow)
        w.set("c7zimraway", c.q1flag94);
    if (is(c.p7flag37, "Y")) {
        for (Amount f : {c7mandev, c7mandevamt})
            w.amount(f, a);
        if (!companyrow)
            for (Amount f : {c7usdmandev, c7usdmandevamt})
                w.amount(f, a);
    }
    if (is(c.p7flag57, "Y")) {
        for (Amount f : {c7stds, c7stdsamt})
            w.amount(f, a);
        if (!companyrow)
            for (Amount f : {c7usdstds, c7usdstdsamt})
                w.amount(f, a);
    }
    for (Amount f : {c7wcif, c7usdwcif, c7usdwcifamt, c7wcifamt, c7salary, c7netsal})
        w.amount(f, a);
    w.set("c7anynst", anynst ? kY : kN);
    w.set("c7anyrtgs", anyrtgs ? kY : kN);
    w.set("c7rel", c.releaseno.left(9));
    for (Amount f : {c7stamt, c7roundall, c7roundbf, c7uroundall, c7uroundbf, c7allows, c7dedns, c7odedns, c7ben, c7cashpd, c7cashamt,
                     c7chqamt, c7bankamt, c7ecoamt, c7textaamt, c7ntframt, c7otfrsamt, c7gross, c7net, c7bfgross, c7bfnet})
        w.amount(f, a);
    w.set("c7zgross", double(a[c7gross]));
    w.set("c7znet", double(a[c7net]));
    // The carried-forward figures are worked here and not kept in the accumulator: 1,000.00
    // brought forward and 250.00 in this run give 1,250.00.
    w.set("c7cfgross", double(a[c7bfgross] + a[c7gross]));
    w.set("c7cfnet", double(a[c7bfnet] + a[c7net]));
    w.amount(c7zwlbfgross, a);
    w.amount(c7zwlbfnet, a);
    w.set("c7zwlcfgross", double(a[c7zwlbfgross] + a[c7gross]));
    w.set("c7zwlcfnet", double(a[c7zwlbfnet] + a[c7net]));
    w.set("c7nstcfnet", double(a[c7nstbfnet] + a[c7nstnet]));
    w.amount(c7nstbfgross, a);
    w.amount(c7nstbfnet, a);
    w.set("c7nstcfgross", double(a[c7nstbfgross] + a[c7nstgr]));
    w.set("c7finalfds", c.c3finalfds);
    w.set("c7fdssem", c.c3sem.trimmed().toInt());
    w.set("c7fdszimusd", c.c3zfinalfds);
    const bool usd = !is(c.p7flag122, "N");
    // The US$ parts need both a currency mode other than N and q1flag41 at N. The US$ gross, tax
    // and net further down need the mode alone.
    const bool usdparts = usd && is(c.q1flag41, "N");
    if (usdparts)
        for (Amount f : {c7nstsal, c7nstallow, c7nstben, c7nstdedns, c7nstodedns})
            w.amount(f, a);
    // The company's row carries the US$ payments by method whatever the switches say.
    if (usdparts || companyrow) {
        w.amount(c7nstcashamt, a);
        w.amount(c7nstchqamt, a);
        w.amount(c7nstbankamt, a);
    }
    if (usd)
        for (Amount f : {c7nstgr, c7nstpaye, c7nstnet})
            w.amount(f, a);
    for (Amount f : {c7rtsalary, c7rtallows, c7rtgross, c7rtben, c7rtdedns, c7rtodedns, c7rtpaye, c7rtnet, c7pensionamt, c7necamt,
                     c7nssaamt, c7nssauamt, c7nssai, c7earlyamt, c7savingsamt, c7unionamt, c7payeamt, c7aidsamt, c7payenoaids,
                     c7medaidamt, c7medexp, c7cmedexp, c7loanamt, c7loanbal, c7usloanamt, c7usloanbal, c7loanint, c7leaveval})
        w.amount(f, a);
    for (Count f : {c7paye, c7nstnoamt, c7nstnogross, c7nstnoben, c7nstnopaye, c7nstnonet, c7nstnoallows, c7nstnodedns, c7nstnoodedns,
                    c7rtnosalary, c7rtnogross, c7rtnoben, c7rtnopaye, c7rtnonet, c7rtnoallows, c7rtnodedns, c7rtnoodedns, c7nleave,
                    c7oleave, c7taxdir, c7otherjob, c7aged, c7loans, c7count, c7fds, c7normal, c7blind, c7early, c7disabled, c7basicchg,
                    c7basic, c7shorttime, c7absent, c7left, c7new, c7shift, c7cash, c7chq, c7bank, c7nstnocash, c7nstnochq, c7nstnobank,
                    c7ecoqty, c7textaqty, c7ntfrqty, c7otfrsqty, c7nssa, c7nonssa, c7medaid, c7pension, c7nec, c7savings, c7union, c7fun,
                    c7female, c7male, c7age1, c7age2, c7age3, c7nprint, c7bprint, c7uprint})
        w.count(f, a);
    w.amount(c7funamt, a);
    w.set("c7sem", QString::number(r.semester));
    // As in the control totals, the actual-year column takes c2taxyear while the key column
    // c7taxyear takes actyear.
    w.set("c7actyear", c.c2taxyear);
    w.set("c7pdaysleft", r.companypdaysleft);
    // The company's US$ rate as a copy rounded to cents: the context's own stays as loaded.
    if (!companyrow)
        w.set("c7usdrate", double(b10cents(c.c2usdrate)));
    w.amount(c7qtystime, a);
    // The arrears under the arrears switch, as they were added.
    if (is(c.p7flag114, "Y"))
        for (Amount f : {c7arrears, c7bfwd, c7pdnow, c7cfwd})
            w.amount(f, a);
    w.set("c7starttime", c.c7starttime.left(8));
    // Taken when the row is built, so the rows of one run can show different end times against the
    // same start time.
    w.set("c7endtime", progress().currentTimeText().left(8));
    w.set("c7usenostra", c.p7flag122);
    w.set("c7crossrate", c.c3crossrate);
    w.set("c7auctionrate", c.q1auctionrate);
    w.set("c7marketrate", c.q1greyrate);
    w.set("c7nstamt", c.p7nstamt);
    // The mark is P or N here, not Y or N.
    w.set("c7firstbonus", is(c.q1flag67, "Y") ? QStringLiteral("P") : kN);
    w.set("c7incomeratio", c.q1flag66);
    w.set("c7useaddback", c.q1flag65);
    w.set("c7stdslevycurrency", c.q1flag63);
    w.set("c7usdlrate", c.q1flag34);
    if (companyrow) {
        w.set("c7compef", double(payrun().extrafundtotal));
        // The first slot of the company's list decides this mark.
        w.set("c7secondnec", companyaccum().runnecs[0].isEmpty() ? kN : kY);
    }
    return w;
}

void writerow(const Row& w, const QString& code)
{
    // Updates the row if the four key values are already there and inserts it otherwise, so
    // posting a period again does not add a second row. Errors are left to the caller, which knows
    // how to name the row.
    const Context& c = ctx();
    const QVariantList key{c.c2comp, code, c.actyear, c.startperiod};
    const bool exists =
        db().scalar(QStringLiteral("select count(*) from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"), key).toInt() > 0;
    if (exists) {
        QStringList sets;
        for (const QString& col : w.cols)
            sets << col + QStringLiteral(" = ?");
        // The values are matched by position: the new values come first and the key last, as the
        // statement has them. The insert below has the key first.
        db().exec(QStringLiteral("update qvcotots set %1 where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?")
                      .arg(sets.join(QStringLiteral(", "))),
                  w.values + key);
    } else {
        QStringList marks;
        // Four more placeholders than columns, for the key.
        for (int i = 0; i < w.cols.size() + 4; ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, %1) values (%2)")
                      .arg(w.cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                  key + w.values);
    }
}

// Catches its own error, so the totals row of the same pay point is still attempted. A code
// without a qvppt row simply changes nothing.
void postpptcounts(const QString& code, int current, int year)
{
    try {
        db().exec(QStringLiteral("update qvppt set p7curremp = ?, p7ytdemp = ? where p1comp = ? and p1ppt = ?"), {current, year, ctx().c2comp, code});
    } catch (const DbError& e) {
        fail(QStringLiteral("Qvppt Posting Error Pay Point Number ") + code, e);
    }
}

} // namespace

void postcotots()
{
    // Needs the accumulators complete, with the levies that ppttlevies puts into them. Each pay
    // point is finished, written and added to the company, and the company's row is built last
    // from those sums.
    Context& c = ctx();
    OldPayRun& r = oldrun();
    const int count = int(r.pptcodes.size()) - 1;
    progress().start(count, QString());
    CototsAccum& co = companyaccum().company;
    // Starts the company's sums from nothing, so a second call does not add to the first. The pay
    // points' accumulators are not reset.
    co = CototsAccum{};
    bool companynst = false, companyrtgs = false;
    // c2pdaysleft is the company's while the totals are added.
    const int saveddays = c.c2pdaysleft;
    c.c2pdaysleft = r.companypdaysleft;
    for (int position = 1; position <= count; ++position) {
        progress().breathe();
        const QString code = listCode(position);
        // The company's row is not one of its own pay points; counting it here would double the
        // sums.
        if (code == k999)
            continue;
        const int index = cotIndexOf(code);
        CototsAccum scratch;
        CototsAccum& p = index > 0 ? cototsaccum(index) : scratch;
        takeoldparts(p, position, index);
        // The employee counts are posted before the in-use test, so a pay point that is not in use
        // has its counts brought up to date too.
        postpptcounts(code, p[c7count], p.year);
        if (p.inuse == 0) {
            // A pay point not in use loses any row it has for this period, and it adds nothing to
            // the company's sums or marks.
            db().exec(QStringLiteral("delete from qvcotots where c7comp = ? and c7ppt = ? and c7taxyear = ? and c7period = ?"),
                      {c.c2comp, code, c.actyear, c.startperiod});
            continue;
        }
        // Rounding comes before both the write and the sum, so for these amounts the company adds
        // up the same figures that the pay points' rows show.
        round(p, kPayPointRounded, std::size(kPayPointRounded));
        try {
            writerow(cototsrow(p, false, p.anynst, p.anyrtgs), code);
        } catch (const DbError& e) {
            fail(QStringLiteral("Pay Point Cotots ") + code + QStringLiteral(" period ") + QString::number(c.startperiod)
                     + QStringLiteral(" taxyear ") + QString::number(c.actyear),
                 e);
        }
        // Stands after the catch, so the sums do not depend on whether the pay point's own row
        // could be written.
        addcompanysums(co, p);
        companynst = companynst || p.anynst;
        companyrtgs = companyrtgs || p.anyrtgs;
    }
    // The company row: its own brought-forward values, its on-leave count, its WCIF.
    const int total = r.totalpptindex;
    // A separate accumulator is used because takeoldparts also sets gross, net and the payments,
    // which would overwrite the sums in co. Only the six brought-forward amounts are taken from
    // it.
    CototsAccum own;
    takeoldparts(own, total, 0);
    for (Amount f : {c7bfgross, c7bfnet, c7nstbfgross, c7nstbfnet, c7zwlbfgross, c7zwlbfnet})
        co[f] = own[f];
    // The on-leave figure comes from the run's own company count and replaces whatever the pay
    // points added up to.
    co[c7oleave] = r.companyonleave;
    postpptcounts(k999, co[c7count], co.year);
    // Done last, once the brought-forward amounts are in, so they are rounded with the sums.
    round(co, kCompanyRounded, std::size(kCompanyRounded));
    try {
        writerow(cototsrow(co, true, companynst, companyrtgs), k999);
    } catch (const DbError& e) {
        fail(QStringLiteral("Company Cotots Amt too high Pay Point ") + k999, e);
    }
    // Puts back the context's own day count now that both kinds of row are built.
    c.c2pdaysleft = saveddays;
    dm().qvcototstbl.close();
    dm().qvppttbl.close();
    if (is(c.c3finalfds, "Y"))
        b422nofdsready();
}

// Must run before cototsrecords: the control totals work the levies and put them into the
// accumulators that the QVCOTOTS rows are written from.
void companyandcontrols() { postcompany(); }
void cashrecord() { postcash(); }
void cototsrecords() { postcotots(); }

} // namespace qv::oldpay
