// The increase of the basic salary or rate of pay of many employees.
#include "input/incrbasic.h"

#include "common/amounts.h"
#include "common/context.h"
#include "common/runtransaction.h"
#include "db/filteredselect.h"
#include "db/dberror.h"
#include "db/filter.h"
#include "db/qvdtmscr.h"
#include "employees/employeefilters.h"
#include "input/adgen.h"
#include "input/inputhelpers.h"
#include "platform/dialogs.h"
#include "platform/passwordhash.h"
#include "platform/progress.h"

#include <QSqlQuery>

#include <optional>

namespace qv {

namespace {

using inputhelpers::db;
using inputhelpers::keyText;

// Recalculates the pay of the employees a request selects, first in memory and then in the tables.
// runIncrease takes the major-run lock, has selectStaff read the stored figures, and passes the
// local pair, the US$ pair or both through increasedPair as the currency choice asks. Writing to
// QVMASTER and QVPMASTER starts once all the new figures have been tested. The context's filter
// fields are borrowed while the selection is built, and its p7flag87 changes only after the
// commit.
struct Staff {
    QString number, ppt, status;
    double days = 0;
    IncrPair local, usd;
};

// The conditions travel through the context because e36masterdate() takes no arguments. The text
// is read back after that call and before the old values return, so whatever the call leaves there
// is what the select uses.
QList<Staff> selectStaff(const IncrRequest& r)
{
    Context& c = ctx();
    const QString keepScope = c.staffscope, keepText = c.filtertext;
    c.staffscope = QStringLiteral("C");
    // The outer bracket opened here is closed after the last condition. Grade 3 with all pay
    // points gives ((m1minwage = N) and (m1grade = 3)), the values quoted.
    c.filtertext = QStringLiteral("((m1minwage = ") + quoted(QStringLiteral("N")) + QStringLiteral(")");
    if (!r.allGrades) c.filtertext += QStringLiteral(" and (m1grade = ") + quoted(r.grade) + QStringLiteral(")");
    if (!r.allPpts) c.filtertext += QStringLiteral(" and (m1ppt = ") + quoted(r.ppt) + QStringLiteral(")");
    c.filtertext += QStringLiteral(")");
    e36masterdate();
    const QString filter = c.filtertext;
    c.staffscope = keepScope;
    c.filtertext = keepText;

    QSqlQuery q = selectFiltered(db(), QStringLiteral("QVMASTER"),
                                 QStringLiteral("M1NUMBER, M1PPT, M1STATUS, M1DAYS, M1SALARY, M1RATE, M1NSTSAL, M1NSTRATE"),
                                 QStringLiteral("M1COMP = ?"), {c.c2comp}, filter, QStringLiteral("M1NUMBER"));
    QList<Staff> staff;
    while (q.next()) {
        Staff s;
        // Number and pay point go back into the where clauses of the updates; trimmed() would also
        // take leading blanks, and such a key would no longer find its row.
        s.number = keyText(q.value(0));
        s.ppt = keyText(q.value(1));
        s.status = q.value(2).toString().trimmed();
        s.days = q.value(3).toDouble();
        s.local = {q.value(4).toDouble(), q.value(5).toDouble()};
        s.usd = {q.value(6).toDouble(), q.value(7).toDouble()};
        staff << s;
    }
    return staff;
}

bool passedOver(const Staff& s) { return s.status == QLatin1String("E") || s.status == QLatin1String("Y"); }

} // namespace

// The request changes salary or rate, and the other figure follows through the days. A salary of
// 1000 over 20 days plus 10 % gives 110 * 1000 / 100 = 1100 and a rate of 55. With 0 days the
// derived figure is 0.
IncrPair increasedPair(IncrPair p, double days, const IncrRequest& r)
{
    // A fixed value is the new figure itself, so the decrease flag does not turn its sign.
    const double v = (r.decrease && r.by != IncrBy::Fixed) ? -r.value : r.value;
    if (r.by == IncrBy::Percentage) {
        if (r.salary) {
            double n = (v + 100.0) * p.salary / 100.0;
            // Rounded before the division so that the rate agrees with the rounded salary: 1033
            // plus 5 % is 1084.65, becomes 1085, and over 20 days gives 54.25.
            if (r.roundUp) n = roundUpTo(n, 1);
            p.rate = days != 0 ? n / days : 0.0;
            p.salary = n;
        } else {
            const double n = (v + 100.0) * p.rate / 100.0;
            p.salary = n * days;
            p.rate = n;
        }
    } else if (r.salary) {
        p.salary = r.by == IncrBy::Amount ? p.salary + v : v;
        p.rate = days != 0 ? p.salary / days : 0.0;
    } else {
        p.rate = r.by == IncrBy::Amount ? p.rate + v : v;
        p.salary = p.rate * days;
    }
    // Rounding comes last, so the derived figure is taken from the unrounded one.
    p.salary = double(b10cents(p.salary));
    p.rate = double(b09fourdec(p.rate));
    return p;
}

bool incrCurrencyShown()
{
    const Context& c = ctx();
    return c.p7flag122 == QLatin1String("E") && c.q1flag25 == QLatin1String("Y");
}

bool incrPasswordMatches(const QString& typed) { return passwordMatches(typed, ctx().c2superpass); }

IncrOutcome runIncrease(const IncrRequest& r, Progress* progress)
{
    IncrOutcome out;
    const bool local = r.currency != IncrCurrency::Usd;
    const bool usd = r.currency == IncrCurrency::Usd || r.currency == IncrCurrency::Both;
    try {
        RunTransaction run;
        // Without the lock the outcome goes back with ran false and no failure text.
        if (!run.takeMajorRunLock()) return out;
        // Each Change points into this list, which must therefore stay unaltered until the writes
        // are done.
        const QList<Staff> staff = selectStaff(r);
        // every new figure first: a change that leaves anyone below 0 writes nothing
        struct Change {
            const Staff* s;
            IncrPair local, usd;
        };
        std::vector<Change> changes;
        for (const Staff& s : staff) {
            if (passedOver(s)) continue;
            Change ch{&s, local ? increasedPair(s.local, s.days, r) : s.local, usd ? increasedPair(s.usd, s.days, r) : s.usd};
            if (ch.local.salary < 0 || ch.local.rate < 0 || ch.usd.salary < 0 || ch.usd.rate < 0) out.negative << s.number;
            changes.push_back(ch);
        }
        // The sign test alone would miss pay of 0, which stays 0 under a decrease of 150 %.
        if (r.by == IncrBy::Percentage && r.decrease && r.value > 100) {
            out.failure = QStringLiteral("A Decrease cannot be more than 100%");
            dialogs().message(out.failure);
            return out;
        }
        if (!out.negative.isEmpty()) {
            out.failure = QStringLiteral("These employees' pay would be below 0 - nothing has been changed: ")
                          + out.negative.join(QStringLiteral(", "));
            dialogs().message(out.failure);
            return out;
        }
        if (progress) progress->start(qint64(changes.size()), QString());
        const QString comp = ctx().c2comp;
        for (const Change& ch : changes) {
            ++out.read;
            QString sets;
            QVariantList binds;
            if (local) {
                sets = QStringLiteral("M1SALARY = ?, M1RATE = ?");
                binds << ch.local.salary << ch.local.rate;
            }
            if (usd) {
                sets += QString(sets.isEmpty() ? "" : ", ") + QStringLiteral("M1NSTSAL = ?, M1NSTRATE = ?");
                binds << ch.usd.salary << ch.usd.rate;
            }
            binds << comp << ch.s->number;
            db().exec(QStringLiteral("update QVMASTER set ") + sets + QStringLiteral(" where M1COMP = ? and M1NUMBER = ?"), binds);
            // In a run for US$ only, ch.local still holds the stored local figures, so these are
            // what the row receives.
            db().exec(QStringLiteral("update QVPMASTER set P5SALARY = ?, P5RATE = ? where P5COMP = ? and P5PPT = ? and P5NUMBER = ?"),
                      {ch.local.salary, ch.local.rate, comp, ch.s->ppt, ch.s->number});
            ++out.changed;
            if (progress) {
                progress->setCaption(ch.s->number);
                progress->breathe();
            }
        }
        db().exec(QStringLiteral("update QVPARAM set P7FLAG87 = ? where P7COMP = ?"), {QStringLiteral("N"), comp});
        run.commit();
        // The context follows only after the commit, so a failed run leaves it as it was.
        ctx().p7flag87 = QStringLiteral("N");
        out.ran = true;
    } catch (const DbError& e) {
        // The counts and names gathered so far are dropped, since none of those changes were kept.
        out = IncrOutcome{};
        out.failure = e.message();
        dialogs().message(out.failure);
    }
    if (progress) progress->finish();
    return out;
}

} // namespace qv
