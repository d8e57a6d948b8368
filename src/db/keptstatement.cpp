/*
 * Runs statements that the connection keeps prepared by their text, binding the values by position
 * before each run.
 */
#include "db/keptstatement.h"

#include "db/database.h"

#include <QSqlQuery>

namespace qv {

int execKept(Database& db, const QString& sql, const QVariantList& binds, bool countRows)
{
    QSqlQuery& q = db.prepared(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) throw queryError(q, sql);
    // The count is taken before finish(), which ends the run but leaves the statement prepared for
    // the next one.
    const int changed = countRows ? q.numRowsAffected() : 0;
    q.finish();
    return changed;
}

QSqlQuery& readKept(Database& db, const QString& sql, const QVariantList& binds)
{
    QSqlQuery& q = db.prepared(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) throw queryError(q, sql);
    return q;
}

} // namespace qv
