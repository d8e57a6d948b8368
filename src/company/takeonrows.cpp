// Rows of the take-on written with bound values.
#include "company/takeonrows.h"

#include "db/dberror.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"

#include <QStringList>

namespace qv::takeon {

namespace {

// Gives the upper-case name of a column the schema knows for `table`, and throws DbError for one
// it does not. Names are joined into the SQL as text because only values can be bound, so each
// column name used below passes through here first.
QString checked(const QString& table, const QString& column)
{
    const schema::TableDef& t = schema::table(table);
    if (!t.find(column))
        throw DbError(QStringLiteral("Unknown column ") + column + QStringLiteral(" of ") + table);
    return column.toUpper();
}

// Builds "A = ? and B = ?" and appends the values to `binds` in the same order, which is the
// sorted order of the map. `binds` may already hold values for earlier placeholders. The key needs
// at least one column, since the callers write "where" in front of the result.
QString whereOf(const QString& table, const QVariantMap& key, QVariantList& binds)
{
    QStringList parts;
    for (auto it = key.begin(); it != key.end(); ++it) {
        parts << checked(table, it.key()) + QStringLiteral(" = ?");
        binds << it.value();
    }
    return parts.join(QStringLiteral(" and "));
}

} // namespace

bool rowExists(const QString& table, const QVariantMap& key)
{
    QVariantList binds;
    const QString where = whereOf(table, key, binds);
    return dm().ibquorin.scalar(QStringLiteral("select count(*) from ") + schema::table(table).name +
                                    QStringLiteral(" where ") + where,
                                binds)
               .toInt() > 0;
}

void insertRow(const QString& table, const QVariantMap& values)
{
    QStringList names, marks;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << checked(table, it.key());
        marks << QStringLiteral("?");
        binds << it.value();
    }
    dm().ibquorin.exec(QStringLiteral("insert into ") + schema::table(table).name + QStringLiteral(" (") +
                           names.join(QLatin1Char(',')) + QStringLiteral(") values (") + marks.join(QLatin1Char(',')) +
                           QLatin1Char(')'),
                       binds);
}

void updateRow(const QString& table, const QVariantMap& key, const QVariantMap& values)
{
    // An empty map would give an update with nothing after "set". writeCompanyEdits counts on this
    // return when only one of its two tables has changes.
    if (values.isEmpty())
        return;
    QStringList sets;
    QVariantList binds;
    for (auto it = values.begin(); it != values.end(); ++it) {
        sets << checked(table, it.key()) + QStringLiteral(" = ?");
        binds << it.value();
    }
    // The key values must be bound after the set values, because placeholders are filled by
    // position and the where part stands last in the statement.
    const QString where = whereOf(table, key, binds);
    dm().ibquorin.exec(QStringLiteral("update ") + schema::table(table).name + QStringLiteral(" set ") +
                           sets.join(QStringLiteral(", ")) + QStringLiteral(" where ") + where,
                       binds);
}

void deleteRow(const QString& table, const QVariantMap& key)
{
    QVariantList binds;
    const QString where = whereOf(table, key, binds);
    dm().ibquorin.exec(QStringLiteral("delete from ") + schema::table(table).name + QStringLiteral(" where ") + where,
                       binds);
}

void replaceRow(const QString& table, const QVariantMap& key, const QVariantMap& values)
{
    deleteRow(table, key);
    QVariantMap all = values;
    // The key is laid over `values`, so where both name a column the inserted row carries the
    // value of the key that was just deleted.
    for (auto it = key.begin(); it != key.end(); ++it)
        all.insert(it.key(), it.value());
    insertRow(table, all);
}

void insertIfMissing(const QString& table, const QVariantMap& key, const QVariantMap& values)
{
    if (rowExists(table, key))
        return;
    QVariantMap all = values;
    for (auto it = key.begin(); it != key.end(); ++it)
        all.insert(it.key(), it.value());
    insertRow(table, all);
}

void upsertRow(const QString& table, const QVariantMap& key, const QVariantMap& values)
{
    if (rowExists(table, key)) {
        // Only `values` are written here. The key columns go into the row on the insert path
        // alone.
        updateRow(table, key, values);
        return;
    }
    QVariantMap all = values;
    for (auto it = key.begin(); it != key.end(); ++it)
        all.insert(it.key(), it.value());
    insertRow(table, all);
}

void settle() { dm().ibquorin.commit(); }

QString cut(const QString& text, int width) { return text.left(width); }

} // namespace qv::takeon
