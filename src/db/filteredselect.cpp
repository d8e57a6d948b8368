/*
 * Joins a fixed condition and a parsed filter into one ordered select and runs it with all values
 * bound.
 */
#include "db/filteredselect.h"

#include "db/database.h"
#include "db/filter.h"

#include <QSqlQuery>

namespace qv {

QSqlQuery selectFiltered(Database& db, const QString& table, const QString& columns, const QString& condition,
                         QVariantList binds, const QString& filter, const QString& order)
{
    const SqlCondition cond = parseFilterOn(db.meta(table), filter);
    // The filter's '?' marks follow those of the condition, so its values go last.
    binds << cond.binds;
    // The brackets keep an OR inside the filter from widening the condition.
    return db.exec(QStringLiteral("select ") + columns + QStringLiteral(" from ") + table + QStringLiteral(" where ") + condition
                       + (cond.sql.isEmpty() ? QString() : QStringLiteral(" and (") + cond.sql + QStringLiteral(")"))
                       + QStringLiteral(" order by ") + order,
                   binds);
}

} // namespace qv
