/*
 * Rebuilds and edits the PAYE adjustment rows so that an employee's deduction rows of a period add
 * up to the figure in QVTRAN. The rebuild gathers the staff once, then for each period with a
 * company-total adjustment compares both sides per employee and hands the difference to a single
 * row writer. The direct posting of one adjustment uses that same writer. Failures of the writer
 * travel in the shared state instead of as exceptions, so each caller must look there before it
 * commits. The pay flag p7flag87 lives in memory and is put back by hand when a run fails.
 */
#include "payroll/records/adjustmentfix.h"

#include "codes/dedncodes.h"
#include "common/amounts.h"
#include "common/context.h"
#include "common/flagtexts.h"
#include "common/paystate.h"
#include "common/runtransaction.h"
#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "payroll/rules/payhelpers.h"
#include "platform/dialogs.h"
#include "platform/progress.h"

#include <QSqlQuery>
#include <cmath>
#include <vector>

namespace qv {

namespace {

using flagtext::kY;
using flagtext::kN;
using payhelp::db;


// Copied from the master record, so the staff can be walked again for each period without the
// table; cost and ppt are stamped on the rows written.
struct Employee {
    QString number, cost, ppt;
};

// Carried through all posts of one fix. An empty failure means that every post so far succeeded;
// once it is filled, the loops stop and the work is rolled back.
struct FixState {
    int year = 0;                      // the tax year of the rows written
    int period = 0;
    bool hadAdjustments = false;       // noadjust "N"
    QString mode;                      // the period's currency mode
    QString failure;                   // the first failed post
};

// The period's own currency mode wins; a period outside the list, or a blank entry, falls back to
// the company's current mode.
QString fixPeriodMode(int period)
{
    const Context& c = ctx();
    if (period >= 0 && period < int(c.periodcurrency.size()) && !c.periodcurrency[size_t(period)].trimmed().isEmpty())
        return c.periodcurrency[size_t(period)].trimmed();
    return c.periodmode;
}

// A code outside dednusd, or one with an empty flag, counts as "N" and so falls on the local side
// in a mixed period.
QString dednMoney(int code)
{
    const Context& c = ctx();
    if (code >= 0 && code < int(c.dednusd.size()) && !c.dednusd[size_t(code)].isEmpty())
        return c.dednusd[size_t(code)];
    return kN;
}

// n721makeytddedn: one adjustment row and its QVTRAN column.
void makeYtdDedn(FixState& s, const Employee& e, int code, int seq, double amount)
{
    Context& c = ctx();
    // Set before any row is touched, so callers can tell from a changed flag that pay must be
    // generated again, even when the amount turns out equal.
    c.p7flag87 = kN;
    const QVariantList key{c.c2comp, e.number, s.year, s.period, seq};
    const QString where = QStringLiteral(" where y2comp = ? and y2number = ? and y2year = ? and y2period = ? and y2seq = ?");
    QSqlQuery q = db().exec(QStringLiteral("select y2amt from qvytddedn") + where, key);
    const bool present = q.next();
    const double stored = present ? q.value(0).toDouble() : 0;
    try {
        if (!present) {
            // A zero amount needs no row, but the code still goes on to the QVTRAN update below,
            // which clears an old figure there.
            if (amount != 0)
                db().exec(QStringLiteral("insert into qvytddedn (y2comp, y2number, y2year, y2period, y2seq, y2dedn, y2sem, "
                                         "y2actyear, y2qty, y2amt, y2ntsamt, y2cost, y2ppt, y2money, y2zimorusd) "
                                         "values (?, ?, ?, ?, ?, ?, '1', ?, 0, ?, 0, ?, ?, ?, ?)"),
                          {c.c2comp, e.number, s.year, s.period, seq, code, c.c2taxyear, amount, e.cost, e.ppt,
                           dednMoney(code), c.taxcurrency});
        } else if (!s.hadAdjustments) {
            // The period had no adjustment rows, so a row under this sequence is another deduction's:
            // it is left as it is, and so is the employee's QVTRAN column.
            return;
        } else if (amount == 0) {
            // Here the row belongs to an adjustment, so a zero amount removes it rather than
            // leaving an empty line.
            db().exec(QStringLiteral("delete from qvytddedn") + where, key);
        } else if (stored != amount) {
            // The first seven binds follow the order of the set clause and the five key values are
            // appended for the where clause; a column added to the one must be added to the other.
            // A row that already holds the amount is not rewritten.
            QVariantList binds{code, amount, e.cost, e.ppt, dednMoney(code), c.taxcurrency, c.c2taxyear};
            binds << key;
            db().exec(QStringLiteral("update qvytddedn set y2dedn = ?, y2amt = ?, y2cost = ?, y2ppt = ?, y2money = ?, "
                                     "y2zimorusd = ?, y2actyear = ?, y2sem = '1', y2qty = 0")
                          + where,
                      binds);
        }
    } catch (const DbError& err) {
        // The first failure is the one reported; later ones do not overwrite it.
        if (s.failure.isEmpty())
            s.failure = kYtdDednPostError + e.number + QStringLiteral(" Dedn ") + QString::number(code) + QStringLiteral(" ")
                        + err.message();
        // QVTRAN is left alone after a failed row, so the two tables are not set apart further.
        return;
    }
    try {
        // The column name is put in as text because SQL cannot bind one. Only 131 and 132 reach
        // this point, so anything but 131 means the US$ column.
        db().exec(QStringLiteral("update qvtran set %1 = ? where t1comp = ? and t1number = ? and t1year = ? and t1period = ?")
                      .arg(code == 131 ? QStringLiteral("t1zwgadjust") : QStringLiteral("t1usdadjust")),
                  {amount, c.c2comp, e.number, s.year, s.period});
    } catch (const DbError& err) {
        if (s.failure.isEmpty())
            s.failure = kTranPostError + e.number + QStringLiteral(" Dedn ") + QString::number(code) + QStringLiteral(" ")
                        + err.message();
    }
}

// n715accumodedns, n717accumytddedns and n719didwork for one employee of the period.
void adjustEmployee(FixState& s, const Employee& e)
{
    const Context& c = ctx();
    QSqlQuery t = db().exec(QStringLiteral("select t1odedns, t1rtodedns, t1nstodedns from qvtran where t1comp = ? and "
                                           "t1number = ? and t1year = ? and t1period = ?"),
                            {c.c2comp, e.number, c.c2taxyear, s.period});
    // An employee without a QVTRAN row in the period has no figure to compare with and gets no
    // adjustment.
    if (!t.next())
        return;
    const double odedns = t.value(0).toDouble(), rtodedns = t.value(1).toDouble(), nstodedns = t.value(2).toDouble();
    double local = 0, usd = 0, sum131 = 0, sum132 = 0;
    QSqlQuery y = db().exec(QStringLiteral("select y2dedn, y2amt from qvytddedn where y2comp = ? and y2number = ? and "
                                           "y2year = ? and y2period = ?"),
                            {c.c2comp, e.number, c.viewyear, s.period});
    while (y.next()) {
        const int code = y.value(0).toInt();
        const double amt = y.value(1).toDouble();
        if (!countsInAdjustment(code))
            continue;
        // Mode "N" puts all amounts on the local side and "A" all on the US$ side, whatever the
        // code's flag says; other modes split by the flag. The choice must match the one after the
        // loop, or a figure would be compared with the wrong sum.
        if (s.mode == kN)
            local += amt;
        else if (s.mode == QLatin1String("A"))
            usd += amt;
        else if (dednMoney(code) == kN)
            local += amt;
        else
            usd += amt;
        // Codes 131 and 132 also count in the sums above, so their share is kept apart to be added
        // back later.
        if (code == 132) sum132 += amt;
        if (code == 131) sum131 += amt;
    }
    // Without earlier adjustments, equal figures need no post. With them the writer is called even
    // at no difference, so that an outdated row or QVTRAN figure is replaced. The comparison is
    // exact: a tiny floating-point remainder gets through, rounds to zero and inserts no row.
    auto side = [&](int code, int seq, double figure, double sum, double existing) {
        if (s.hadAdjustments || figure != sum)
            makeYtdDedn(s, e, code, seq, adjustmentAmount(figure, sum, existing, s.hadAdjustments));
    };
    if (s.mode == kN) {
        side(131, 43, odedns, local, sum131);
    } else if (s.mode == QLatin1String("A")) {
        side(132, 44, odedns, usd, sum132);
    } else {
        side(131, 43, rtodedns, local, sum131);
        side(132, 44, nstodedns, usd, sum132);
    }
}

} // namespace

bool countsInAdjustment(int code)
{
    // Must come before the range test, since all three codes lie inside the excluded ranges: 85
    // would otherwise be dropped with 81 to 98.
    if (code == 85 || code == 87 || code == 114)
        return true;
    if ((code >= 81 && code <= 98) || (code >= 113 && code <= 118) || (code >= 124 && code <= 128))
        return false;
    return code != 100 && code != 111;
}

double adjustmentAmount(double tranFigure, double ytdSum, double existing, bool hadAdjustments)
{
    // The old adjustment is part of ytdSum, so adding it back leaves the difference to the
    // ordinary deductions. With a QVTRAN figure of 500 and a sum of 480 that includes an
    // adjustment of 30, the result is 500 - 480 + 30 = 50, and 450 + 50 gives 500 again.
    const double v = tranFigure - ytdSum + (hadAdjustments ? existing : 0);
    return std::round(v * 100.0) / 100.0;
}

void n710adjustmentfix()
{
    Context& c = ctx();
    const QString flag87 = c.p7flag87;
    // Run from the menu before pay generation takes its lock: the fix takes it itself. Held by
    // another run, the fix waits for the next pay generation (q1flag98 stays as it is). Inside a
    // run it is part of that run and its lock.
    const bool joined = RunTransaction::active();
    RunTransaction run;
    if (!joined) {
        QString error;
        const RunLockAnswer lock = run.tryMajorRunLock(&error);
        if (lock == RunLockAnswer::Held)
            return;
        if (lock == RunLockAnswer::Failed) {
            dialogs().message(QStringLiteral("The run lock of the company could not be taken: ") + error);
            return;
        }
    }
    FixState s;
    s.year = c.viewyear;
    // The %1 stays empty for the question about the whole year and takes the period condition
    // inside the loop. It stands after the company, so the binds are company, then period.
    const QString cotots = QStringLiteral("select count(c7taxyear) from qvcotots where (c7ppt = '999') and (c7taxyear = 2025) and "
                                          "(c7comp = ?)%1 and ((c7zwgadjust <> 0) or (c7usdadjust <> 0))");
    try {
        const int any = db().scalar(cotots.arg(QString()), {c.c2comp}).toInt();
        if (any > 0 && (c.q1flag98 != QLatin1String("F") || c.periodmode == kN)) {
            c.absentmode = kN;                 // without absentees
            c.staffscope = kY;
            e29filterytdmaster();
            std::vector<Employee> staff;
            Table& m = dm().qvmastertbl.ensureOpen();
            for (m.first(); !m.eof(); m.next())
                staff.push_back({m.field("m1number").asString(), m.field("m1cost").asString(), m.field("m1ppt").asString()});
            progress().start(staff.size(), QStringLiteral("PAYE adjustments"));
            // At least period 1 is looked at, even when no update has been counted yet.
            const int last = qMax(1, c.yearupdates);
            for (int p = 1; p <= last && s.failure.isEmpty(); ++p) {
                c.viewperiod = p;
                if (db().scalar(cotots.arg(QStringLiteral(" and (c7period = ?)")), {c.c2comp, p}).toInt() == 0)
                    continue;
                // n711anyadjust
                s.period = p;
                s.mode = fixPeriodMode(p);
                const int earlier = db().scalar(QStringLiteral("select count(y2year) from qvytddedn where (y2comp = ?) and "
                                                               "(y2period = ?) and ((y2dedn = 131) or (y2dedn = 132))"),
                                                {c.c2comp, p}).toInt();
                // One answer for the whole period, not per employee: it decides whether a row
                // found under the sequence may be replaced and whether an old adjustment is added
                // back.
                s.hadAdjustments = earlier > 0;
                if (s.hadAdjustments)
                    db().exec(QStringLiteral("delete from qvytddedn where y2comp = ? and y2year = ? and y2period = ? and "
                                             "(y2dedn = 131 or y2dedn = 132)"),
                              {c.c2comp, c.viewyear, p});
                // n713makeadjustment
                c.fromperiod = c.toperiod = p;
                c.p7flag87 = kN;
                for (const Employee& e : staff) {
                    progress().setCaption(e.number);
                    adjustEmployee(s, e);
                    if (!s.failure.isEmpty())
                        break;
                }
            }
            // Generation runs before the commit, so it belongs to the same unit of work as the
            // rows. It is skipped when the flag was already "N" on entry, as the comparison then
            // shows no change.
            if (s.failure.isEmpty() && c.p7flag87 != flag87)
                a70salgen();
            progress().finish();
        }
        // Outside the test above, so a company with nothing to adjust is marked as done too. The
        // value in memory changes only if the settings row exists.
        if (s.failure.isEmpty()) {
            const int quest = db().scalar(QStringLiteral("select count(*) from qvquest where q1comp = ? and q1seq = '0'"), {c.c2comp}).toInt();
            if (quest > 0) {
                db().exec(QStringLiteral("update qvquest set q1flag98 = 'G' where q1comp = ? and q1seq = '0'"), {c.c2comp});
                c.q1flag98 = QStringLiteral("G");
            }
        }
    } catch (const DbError& e) {
        if (s.failure.isEmpty()) s.failure = e.message();
    }
    if (!s.failure.isEmpty()) {
        // The rollback covers the database only; the flag in the context has to be restored
        // separately.
        run.rollback();
        c.p7flag87 = flag87;
        dialogs().message(s.failure);
        return;
    }
    try {
        run.commit();
    } catch (const DbError& e) {
        c.p7flag87 = flag87;
        dialogs().message(e.message());
    }
}

void n730fixcotots()
{
    const QString comp = ctx().c2comp;
    RunTransaction run;
    // Both columns are summed in one transaction. The coalesce is needed because a sum over no
    // rows is null, not 0. A failed update leaves by exception before the commit.
    for (const auto& [column, code] : {std::pair{"c7zwgadjust", 131}, std::pair{"c7usdadjust", 132}})
        db().exec(QStringLiteral("update qvcotots set %1 = (select coalesce(sum(y2amt), 0) from qvytddedn where y2comp = qvcotots.c7comp and "
                                 "y2year = qvcotots.c7taxyear and y2period = qvcotots.c7period and y2dedn = ?) where c7comp = ? and "
                                 "c7taxyear = 2025 and c7ppt = '999'")
                      .arg(QLatin1String(column)),
                  {code, comp});
    run.commit();
}

void n740postytddedn(const QString& number, int code, double amount)
{
    // Checked before anything is opened, because the writer would treat any other code as US$.
    if (code != 131 && code != 132) throw DbError(QStringLiteral("Deduction %1 is not a PAYE adjustment").arg(code));
    Context& c = ctx();
    const QString flag87 = c.p7flag87;
    RunTransaction run;
    QSqlQuery m = db().exec(QStringLiteral("select m1cost, m1ppt from qvmaster where m1comp = ? and m1number = ?"), {c.c2comp, number});
    if (!m.next()) throw DbError(kYtdDednPostError + number + QStringLiteral(" Dedn ") + QString::number(code) + QStringLiteral(" no such employee"));
    const Employee e{number, m.value(0).toString(), m.value(1).toString()};
    FixState s;
    s.year = 2025;
    s.period = c.c2period;
    s.hadAdjustments = true;           // the row of the key is replaced, a zero amount removes it
    try {
        makeYtdDedn(s, e, code, code == 131 ? 43 : 44, std::round(amount * 100.0) / 100.0);
        // The writer does not throw on a failed post, so its message is turned into an exception
        // here; otherwise the commit below would follow.
        if (!s.failure.isEmpty()) throw DbError(s.failure);
        if (c.p7flag87 != flag87) a70salgen();
        run.commit();
    } catch (...) {
        c.p7flag87 = flag87;
        throw;
    }
}

void n739fixperiod(const QString& number, double amount) { n740postytddedn(number, 131, amount); }

} // namespace qv
