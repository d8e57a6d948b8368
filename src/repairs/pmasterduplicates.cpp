/*
 * Clears surplus pay-master rows of the open company in two passes that meet in the work table
 * QVTEMP. The first pass lists them there; the second reads the list back and deletes from
 * qvpmaster, so the list has to be complete before the second starts. Both passes add to one
 * PmasterDuplicates, which reaches the caller once the run has ended.
 */
#include "repairs/pmasterduplicates.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"

#include <QSqlQuery>

namespace qv {

namespace {

void listSurplusRows(Database& db, const QString& comp, PmasterDuplicates& r, const PmasterShow& show)
{
    // The company's old list goes first; removeListedRows would otherwise take rows left from an
    // earlier run for surplus ones.
    db.exec(QStringLiteral("delete from qvtemp where t4comp = ?"), {comp});
    // In number order, the row at the master pay point first, then the others by pay point.
    QSqlQuery q = db.exec(QStringLiteral("select p.p5number, p.p5ppt, p.p5name from qvpmaster p "
                                         "left join qvmaster m on m.m1comp = p.p5comp and m.m1number = p.p5number "
                                         "where p.p5comp = ? "
                                         "order by p.p5number, case when p.p5ppt = m.m1ppt then 0 else 1 end, p.p5ppt"),
                          {comp});
    QString previous;
    bool first = true;
    int seq = 0;
    while (q.next()) {
        const QString number = q.value(0).toString();
        const QString ppt = q.value(1).toString();
        const QString name = q.value(2).toString();
        ++r.read;
        if (show) show(number, name, r.read);
        progress().breathe(number);
        // The first row of a number is kept and not listed. With master pay point 2 and rows at 1,
        // 2 and 3 the order is 2, 1, 3, so 1 is listed with t4seq 1 and 3 with t4seq 2.
        if (first || number != previous) {
            first = false;
            previous = number;
            seq = 0;
            continue;
        }
        ++seq;
        db.exec(QStringLiteral("insert into qvtemp (t4comp, t4number, t4seq, t4ppt, t4name) values (?, ?, ?, ?, ?)"),
                {comp, number, seq, ppt, name});
        ++r.listed;
    }
}

void removeListedRows(Database& db, const QString& comp, PmasterDuplicates& r, const PmasterShow& show)
{
    QSqlQuery q = db.exec(QStringLiteral("select t.t4number, t.t4ppt, t.t4name, m.m1ppt from qvtemp t "
                                         "left join qvmaster m on m.m1comp = t.t4comp and m.m1number = t.t4number "
                                         "where t.t4comp = ? order by t.t4number, t.t4seq"),
                          {comp});
    int count = 0;
    while (q.next()) {
        const QString number = q.value(0).toString();
        ++count;
        if (show) show(number, q.value(2).toString(), count);
        progress().breathe(number);
        if (q.value(3).isNull()) continue;   // no master record: left alone
        const QString ppt = q.value(1).toString();
        // A listed row that stands at the master pay point stays.
        if (ppt == q.value(3).toString()) continue;
        QSqlQuery d = db.exec(QStringLiteral("delete from qvpmaster where p5comp = ? and p5ppt = ? and p5number = ?"), {comp, ppt, number});
        r.removed += d.numRowsAffected() > 0 ? 1 : 0;
    }
}

} // namespace

RepairOutcome removeduplicatepmasters(PmasterDuplicates* result, const PmasterShow& show)
{
    PmasterDuplicates r;
    const RepairOutcome outcome =
        runRepair(QStringLiteral("Are you sure you want to remove duplicate Pmaster Records?"), QString(), [&](RepairRun& run) {
            r = {};
            Database& db = dm().ibquorin;
            const QString comp = ctx().c2comp;
            run.progress().start(0);
            listSurplusRows(db, comp, r, show);
            removeListedRows(db, comp, r, show);
        });
    // Handed out whatever the outcome: zeros after a No, and after a failure the counts reached so
    // far, although the deletions behind them are rolled back.
    if (result) *result = r;
    return outcome;
}

} // namespace qv
