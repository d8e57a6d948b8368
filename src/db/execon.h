#pragma once
// One statement on a connection: prepared and bound when it has values, forward only; a failure
// is thrown as queryError's DbError naming the statement. Database::exec and the separate reads'
// connections both run their statements through it.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

namespace qv {

QSqlQuery execOn(const QSqlDatabase& db, const QString& statement, const QVariantList& binds);

} // namespace qv
