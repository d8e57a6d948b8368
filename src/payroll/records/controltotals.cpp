// Company counts and control code totals of the run.
#include "payroll/records/controltotals.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/session.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "payroll/records/controlaccum.h"
#include "payroll/records/cotaccum.h"
#include "payroll/paygen/paygen.h"
#include "payroll/rules/payhelpers.h"
#include "payroll/rules/payrun.h"
#include "payroll/paygen/paysteps.h"
#include "platform/progress.h"

#include <QHash>
#include <QSqlQuery>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::k999;
using payhelp::trimmedIs;
using payhelp::db;

// Holds the routine that works out the levies of the current pay point. It is kept with the
// session, so each session has its own.
struct ControlLevies {
    std::function<void()> routine;
};

// The type letter and currency flag of each code, and the deduction names, of this company.
struct CodeFlags {
    QString type, money, name;
};
// Reads the whole table once, so the lines can be named and typed without a query each. A code
// that is not in the map gives empty texts through value(), not an error.
QHash<int, CodeFlags> codeFlags(const QString& table)
{
    const bool allow = table == QLatin1String("qvallow");
    const QString sql = allow ? QStringLiteral("select a1allow, a1type, a1nstflag, a1desc from qvallow where a1comp = ?")
                              : QStringLiteral("select d1dedn, d1type, d1nstflag, d1desc from qvdedn where d1comp = ?");
    QHash<int, CodeFlags> out;
    QSqlQuery q = db().exec(sql, {ctx().c2comp});
    while (q.next())
        out.insert(q.value(0).toInt(), {q.value(1).toString().trimmed(), q.value(2).toString().trimmed(), q.value(3).toString().trimmed()});
    return out;
}

// The printed name of a deduction line.
QString deductionName(int line, int code, const QHash<int, CodeFlags>& dedns)
{
    const Context& c = ctx();
    if (line == 412) {
        const QString name = c.p7stimename.trimmed();
        return name.isEmpty() ? QStringLiteral("Short Time") : name.left(12);
    }
    if (line == 413)
        return QStringLiteral("US$ Short Time");
    QString name = dedns.value(code).name;
    // A blank parameter keeps the name from the deduction table.
    auto override = [&name](const QString& p) {
        if (!p.trimmed().isEmpty()) name = p.trimmed();
    };
    switch (code) {
    case 94: override(c.p7unionname); break;
    case 90: override(c.p7penname); break;
    case 88: override(c.p7pen2name); break;
    // Code 86 never takes its name from the table: a blank parameter gives the fixed text.
    case 86: name = c.p7funname.trimmed().isEmpty() ? QStringLiteral("Funeral") : c.p7funname.trimmed(); break;
    default: break;
    }
    return name.left(20);
}

QString controlPptCodeOf(int index)
{
    const Context& c = ctx();
    if (index == companycolumn()) return k999;
    // Index 0 and indexes past the table give an empty code instead of a read outside it.
    if (index < 1 || index >= int(c.ppttable.size())) return QString();
    return c.ppttable[size_t(index)].pptcode.left(3);
}

} // namespace

// Replaces a routine installed before. It has to be in place before updatecontroltotals runs while
// c2pdaysleft is above 0, or that step throws.
void installControlLevies(std::function<void()> routine) { currentSession().kept<ControlLevies>().routine = std::move(routine); }

// Works out the employer levies of the pay point at pptindex and adds them to the control rows and
// to the totals of the pay point. Everything is added, so a second call for the same pay point in
// a run would double its levies.
void controllevies(const PayPointLevies& in)
{
    const Context& c = ctx();
    const int index = c.pptindex, company = companycolumn();
    long double mandev = in.mandev, usdmandev = in.usdmandev, stds = in.stds, usdstds = in.usdstds;
    // In mode 1 the levies are worked from the totals of the pay point, at 1% and 0.5%: a base of
    // 12,340.00 gives 123.40 and 61.70. In other modes, or with the switch off, the levies passed
    // in stand as they are.
    if (in.levymode == 1) {
        if (trimmedIs(c.p7flag37, "Y")) {
            mandev = b10cents(in.mandevbase / 100);
            usdmandev = b10cents(in.usdmandevbase / 100);
        }
        if (trimmedIs(c.p7flag57, "Y")) {
            stds = b10cents(in.stdsbase / 200);
            usdstds = b10cents(in.usdstdsbase / 200);
        }
    }
    long double wcif = in.wciflevy, usdwcif = in.usdwciflevy;
    // With at most one council in use the one company rate applies to the whole: 20,000.00 at a
    // rate of 1.25 gives 250.00. Otherwise the levies passed in are used.
    if (c.necinuse <= 1) {
        wcif = b10cents(in.wcifpay * (long double)c.companywcif / 100);
        usdwcif = b10cents(in.usdwcifpay * (long double)c.companywcif / 100);
    }
    const struct {
        int row;
        long double levy;
        bool usd;
    } rows[] = {{108, mandev, false}, {122, usdmandev, true}, {109, stds, false},
                {123, usdstds, true},  {110, wcif, false},     {121, usdwcif, true}};
    for (const auto& r : rows) {
        if (r.levy == 0) continue;
        for (int column : {index, company}) {
            // Each levy goes to its own row and to row 409, where both currencies share dqty: a
            // local levy of 100 and a US$ levy of 20 leave dqty 120 and cusd 20, from which the
            // local part is later taken as the difference.
            for (int row : {r.row, 409}) {
                CodeTotal& t = codetotal(row, column);
                t.dqty += r.levy;
                if (r.usd) t.cusd += r.levy;
            }
            // Without pay points both columns are the same one, and a second pass would double the
            // levy.
            if (company == index) break;
        }
    }
    // Only the pay point's accumulator is raised; the company gets these amounts when its pay
    // points are summed. This is why the levies must be worked out before the company totals are
    // written. The fields ending in amt hold the pay the levy is based on, the others the levy
    // itself.
    CototsAccum& p = cototsaccum(index);
    p[cot::c7mandevamt] += in.mandevbase;
    p[cot::c7mandev] += mandev;
    p[cot::c7usdmandevamt] += in.usdmandevbase;
    p[cot::c7usdmandev] += usdmandev;
    p[cot::c7stdsamt] += in.stdsbase;
    p[cot::c7stds] += stds;
    p[cot::c7usdstdsamt] += in.usdstdsbase;
    p[cot::c7usdstds] += usdstds;
    p[cot::c7wcifamt] += in.wcifpay;
    p[cot::c7wcif] += wcif;
    p[cot::c7usdwcifamt] += in.usdwcifpay;
    p[cot::c7usdwcif] += usdwcif;
}

void postcompanycounts()
{
    Context& c = ctx();
    PayGen& g = paygen();
    // A count of zero or less is replaced by 100, in the run's figures as well as in the company
    // record.
    if (g.ytdempcount <= 0)
        g.ytdempcount = 100;
    try {
        QString sql = QStringLiteral("update qvcompany set c2ytdemp = ?, c2pdaysleft = ?, c2period = ?, c2updates = ?, "
                                     "c2semester = ?, c2f2 = ?, c2f3 = ?, c2f4 = ?, c2f5 = ?, c2f6 = ?, c2useppts = ?, c2sepbonus = ?");
        // The values stand in the order of the question marks. The optional columns below add to
        // the text and to the binds together, and the company code has to stay last for the
        // condition.
        QVariantList binds{g.ytdempcount, c.c2pdaysleft, c.startperiod, c.yearupdates,
                           QString::number(c.taxsemester), c.c2f2, c.c2f3, c.c2f4, c.c2f5, c.c2f6, kY, c.c2sepbonus};
        // The count of current employees belongs to newer databases; an older one has no column.
        if (db().meta(QStringLiteral("QVCOMPANY")).find(QStringLiteral("C2CURREMP")) >= 0) {
            sql += QStringLiteral(", c2curremp = ?");
            binds << payrun().curempcount;
        }
        if (trimmedIs(c.c2country, "Zam")) {
            sql += QStringLiteral(", c2paid = ?");
            binds << c.c2paid;
        }
        sql += QStringLiteral(" where c2comp = ?");
        binds << c.c2comp;
        db().exec(sql, binds);
        // Taken over only after the update has succeeded, so the context does not run ahead of the
        // database.
        c.c2ytdemp = g.ytdempcount;
    } catch (const DbError& e) {
        noteRunFailure(QString(), QStringLiteral("Company File Posting Error ") + e.message());
    }
    dm().qvcompanytbl.close();
    c.p7flag88 = kN;
    c.p7flag87 = kY;
    // Reached even when the company update failed: the failure is on the list, and the control
    // totals still go through so that their own failures are listed too.
    updatecontroltotals();
}

ControlLines compactcontrollines(int index, bool currencyparts)
{
    ControlLines out;
    int alines = 0, dlines = 0;
    // A quantity alone does not earn a row its line.
    auto takesPart = [index](int row) {
        const CodeTotal& t = codetotal(row, index);
        return t.anum != 0 || t.dnum != 0 || t.dqty != 0 || t.aamt != 0 || t.damt != 0;
    };
    auto compactRow = [&](int row) {
        const CodeTotal& t = codetotal(row, index);
        if (t.anum != 0 || t.ausd != 0 || t.aamt != 0) {
            // From 408 up a row keeps its own number as its line, so the totals are found at a
            // fixed place however many codes were used.
            const int n = row < 408 ? ++alines : row;
            ControlLine& l = out.lines[size_t(n)];
            l.acode = row;
            l.aamt = t.aamt;
            l.aqty = t.aqty;
            l.anum = t.anum;
            if (currencyparts) {
                l.azwl = t.aamt - t.ausd;
                l.ausd = t.ausd;
            }
        }
        if (t.dnum != 0 || t.dqty != 0 || t.damt != 0 || t.cusd != 0) {
            const int n = row == 96 ? 412 : row == 116 ? 413 : row < 408 ? ++dlines : row;
            ControlLine& l = out.lines[size_t(n)];
            l.dcode = row;
            l.damt = t.damt;
            l.dqty = t.dqty;
            l.dnum = t.dnum;
            if (currencyparts) {
                l.dzwl = t.damt - t.dusd;
                l.dusd = t.dusd;
                // The local part is what is left of the whole after its US$ part, for the employer
                // share as for the amounts.
                l.czwl = t.dqty - t.cusd;
                l.cusd = t.cusd;
            }
        }
    };
    // Every code row below the total rows: the other deductions of 181 to 190 and the US$ twins
    // above 400 count in the total lines as much as any other code.
    for (int row = 0; row < 408; ++row)
        if (takesPart(row)) compactRow(row);
    // The total rows go through without the takesPart test, and compactRow leaves out a side that
    // is empty.
    for (int row = 408; row <= 411; ++row)
        compactRow(row);
    // The longer side decides, so the last lines may be filled on one side only.
    out.count = std::max(alines, dlines);
    return out;
}

namespace {

void writecontrolrows(int index, const ControlLines& lines, const QHash<int, CodeFlags>& allows,
                      const QHash<int, CodeFlags>& dedns)
{
    const Context& c = ctx();
    const CototsAccum& p = cototsaccum(index);
    const QString ppt = controlPptCodeOf(index);
    const QString anynst = p.anynst ? kY : kN, anyrtgs = p.anyrtgs ? kY : kN;
    // The lines to look at are the numbered ones, the benefits if they hold an amount, and then
    // the totals with the two short-time lines. The place in this list becomes nothing in the
    // table: the line number itself is stored in c6seq.
    std::vector<int> numbers;
    for (int n = 1; n <= lines.count; ++n) numbers.push_back(n);
    const CodeTotal& benefits = codetotal(408, index);
    if (benefits.aamt != 0 || benefits.damt != 0) numbers.push_back(408);
    for (int n = 409; n <= 413; ++n) numbers.push_back(n);

    for (int n : numbers) {
        const ControlLine& l = lines.lines[size_t(n)];
        // A line without a count on either side is not written; the total lines 409 to 411 are
        // written while they hold an amount: no deduction line raises the count of line 409, and a
        // pay point without allowances would otherwise lose its deduction and net totals.
        const bool totalline = n >= 409 && n <= 411;
        const bool amounts = l.aamt != 0 || l.damt != 0 || l.dqty != 0;
        if (l.anum <= 0 && l.dnum <= 0 && !(totalline && amounts))
            continue;
        QStringList cols{QStringLiteral("c6comp"), QStringLiteral("c6ppt"), QStringLiteral("c6taxyear"), QStringLiteral("c6period"),
                         QStringLiteral("c6seq"), QStringLiteral("c6sem"), QStringLiteral("c6actyear"), QStringLiteral("c6anynst"),
                         QStringLiteral("c6anyrtgs")};
        QVariantList binds{c.c2comp, ppt, c.actyear, c.startperiod, n, QString::number(c.semester), c.c2taxyear, anynst, anyrtgs};
        auto add = [&](const char* col, const QVariant& v) {
            cols << QLatin1String(col);
            binds << v;
        };
        // An empty side is left out of the insert altogether, so its columns take the database
        // default and not a 0.
        if (l.aamt != 0 || l.aqty != 0 || l.anum > 0) {
            add("c6acode", l.acode);
            add("c6aamt", double(l.aamt));
            add("c6anum", l.anum);
            add("c6aqty", double(l.aqty));
            add("c6azwl", double(l.azwl));
            add("c6ausd", double(l.ausd));
            if (l.acode < 408) {
                const CodeFlags f = allows.value(l.acode);
                // The salary is code 0 and gets the fixed type "T"; the other codes take theirs
                // from the allowance table.
                add("c6atype", l.acode == 0 ? QStringLiteral("T") : f.type);
                add("c6amoney", f.money);
            }
        }
        if (l.damt != 0 || l.dqty != 0 || l.dnum > 0) {
            add("c6dednname", deductionName(n, l.dcode, dedns));
            // The benefits line has no deduction code of its own, so none is stored for it.
            if (n != 408) add("c6dcode", l.dcode);
            add("c6damt", double(l.damt));
            add("c6dqty", double(l.dqty));
            add("c6dnum", l.dnum);
            add("c6dusd", double(l.dusd));
            add("c6czwl", double(l.czwl));
            add("c6cusd", double(l.cusd));
            add("c6dzwl", double(l.dzwl));
            // The flags of the line's own code.
            if (l.dcode < 408) {
                const CodeFlags f = dedns.value(l.dcode);
                add("c6dtype", f.type);
                add("c6dmoney", f.money);
            }
        }
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?");
        try {
            db().exec(QStringLiteral("insert into qvcontrol (%1) values (%2)").arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                      binds);
        } catch (const DbError& e) {
            // The loop goes on after a failure, so each line that cannot be written is listed
            // under its own number.
            noteRunFailure(QString(), QStringLiteral("Qvcontrol Posting Error This Ppt") + ppt + QStringLiteral(" Seq ") + QString::number(n)
                                          + QLatin1Char(' ') + e.message());
        }
    }
}

} // namespace

// Works in two passes. The first adds the levies of each pay point and closes up its lines, with
// the company last, because the levies of every pay point also go to the company column. The
// second writes the rows. The old rows are deleted first, since the lines are only ever inserted.
void updatecontroltotals()
{
    Context& c = ctx();
    const int company = companycolumn();
    progress().start(c.pptcount, QStringLiteral("Deleting Previous Control Records"));
    db().exec(QStringLiteral("delete from qvcontrol where c6period = ? and c6taxyear = ? and c6comp = ?"),
              {c.startperiod, c.actyear, c.c2comp});
    dm().qvcontroltbl.close();

    const QString mode = c.p7flag122.trimmed();
    // The split by currency is made in modes "E" and "C", and in mode "A" only with q1flag1 at
    // "Y".
    const bool currencyparts = mode == QLatin1String("E") || mode == QLatin1String("C") || (mode == QLatin1String("A") && trimmedIs(c.q1flag1, "Y"));

    progress().setCaption(QStringLiteral("Updating Control Code Totals"));
    // One entry more than there are columns, so the lines can be indexed by column number; entry 0
    // stays empty.
    std::vector<ControlLines> lines(size_t(company + 1));
    const int savedindex = c.pptindex;
    for (int i = 1; i <= company; ++i) {
        progress().breathe();
        // The levy routine takes no argument, and controllevies finds its pay point through this
        // index.
        c.pptindex = i;
        if (controlPptCodeOf(i) == k999)
            namecompanypaypoint();
        // The company column gets no call of its own, as controllevies has already added each pay
        // point's levies to it.
        if (c.c2pdaysleft > 0 && i != company) {
            const auto& levies = currentSession().kept<ControlLevies>().routine;
            // A missing routine stops the step with an exception, where going on would write
            // totals without levies.
            if (!levies)
                throw PayStepMissing(QStringLiteral("pptlevies"));
            levies();
        }
        // Taken after the levies have been added; the lines are copies and would not see a later
        // addition.
        lines[size_t(i)] = compactcontrollines(i, currencyparts);
    }

    progress().setCaption(QStringLiteral("Accumulating Control Code Totals"));
    const QHash<int, CodeFlags> allows = codeFlags(QStringLiteral("qvallow"));
    const QHash<int, CodeFlags> dedns = codeFlags(QStringLiteral("qvdedn"));
    for (int i = 1; i <= company; ++i) {
        progress().breathe();
        c.pptindex = i;
        writecontrolrows(i, lines[size_t(i)], allows, dedns);
    }
    c.pptindex = savedindex;
    progress().setCaption(QStringLiteral("End of Updating Control Code Totals"));
    dm().qvcontroltbl.close();
}

void namecompanypaypoint()
{
    const Context& c = ctx();
    try {
        // The row is touched only when its name differs. The null test is needed because in SQL a
        // comparison with null is not true, and an unnamed row would be passed over.
        db().exec(QStringLiteral("update qvppt set p1desc = ? where p1comp = ? and p1ppt = ? and (p1desc is null or p1desc <> ?)"),
                  {kCompanyTotalsName, c.c2comp, k999, kCompanyTotalsName});
    } catch (const DbError& e) {
        noteRunFailure(QString(), QStringLiteral("Qvppt Posting Error Pay Point Number 999 ") + e.message());
    }
    dm().qvppttbl.close();
}

} // namespace qv
