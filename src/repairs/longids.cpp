/*
 * Sets two parameter flags, and copies ID numbers from the employee master to the pay master, each
 * within a run that is given an empty question.
 */
#include "repairs/longids.h"

#include "common/context.h"
#include "db/qvdtmscr.h"
#include "platform/progress.h"

#include <QSqlQuery>

namespace qv {

RepairOutcome renumberedswitch()
{
    return runRepair(QString(), QString(), [](RepairRun&) {
        dm().ibquorin.exec(QStringLiteral("update qvparam set p7flag103 = 'N', p7flag54 = 'Y' where p7comp = ?"), {ctx().c2comp});
    });
}

// Walks the employees in one query and updates the pay master by number; show, when given, is
// called before the update.
RepairOutcome postlongids(LongIdPost* result, const LongIdShow& show)
{
    LongIdPost r;
    const RepairOutcome outcome = runRepair(QString(), QString(), [&](RepairRun& run) {
        r = {};
        Database& db = dm().ibquorin;
        const QString comp = ctx().c2comp;
        run.progress().start(0);
        QSqlQuery q = db.exec(QStringLiteral("select m1number, m1name, m1idno from qvmaster where m1comp = ? and m1number <> '99999' "
                                             "order by m1idno, m1number"),
                              {comp});
        while (q.next()) {
            const QString number = q.value(0).toString();
            ++r.read;
            if (show) show(number, q.value(1).toString().trimmed(), r.read);
            run.progress().breathe(number);
            // The ID is bound as the variant read, so a null ID is posted as null.
            QSqlQuery u = db.exec(QStringLiteral("update qvpmaster set p5longid = ? where p5comp = ? and p5number = ?"),
                                  {q.value(2), comp, number});
            // Counts the employee once however many pay-master rows he has, and not at all if he
            // has none.
            if (u.numRowsAffected() > 0) ++r.posted;
        }
    });
    if (result) *result = r;
    return outcome;
}

} // namespace qv
