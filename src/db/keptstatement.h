#pragma once
// Writes (and reads) run as the statement the connection keeps prepared for their text (Database::prepared):
// a run that writes rows of the same few shapes again and again binds the kept statement anew
// instead of preparing its text each time.
#include <QString>
#include <QVariantList>

class QSqlQuery;

namespace qv {

class Database;

// Runs the write `sql` bound to `binds` and answers the rows it changed when `countRows` (asking
// the engine is a call of its own), else 0. Throws DbError naming the statement.
int execKept(Database& db, const QString& sql, const QVariantList& binds, bool countRows = false);
// Runs the read `sql` bound to `binds` and answers the kept query, on its first row to come. The
// read is taken to its end, or finished, before its text runs again. Throws DbError naming it.
QSqlQuery& readKept(Database& db, const QString& sql, const QVariantList& binds);

} // namespace qv
