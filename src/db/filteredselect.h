#pragma once
// One read of a table's rows under a filter text (the text a screen's table cursor carries, as
// parsed by parseFilterOn): `select <columns> from <table> where <condition> [and (<filter>)]
// order by <order>`, every value bound. The runs read their employee lists this way in one
// statement instead of walking the cursor.
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace qv {

class Database;

QSqlQuery selectFiltered(Database& db, const QString& table, const QString& columns, const QString& condition,
                         QVariantList binds, const QString& filter, const QString& order);

} // namespace qv
