#pragma once
// Writes run as the statement the connection keeps prepared for their text (Database::prepared):
// a run that writes rows of the same few shapes again and again binds the kept statement anew
// instead of preparing its text each time.
#include <QString>
#include <QVariantList>

namespace qv {

class Database;

// Runs the write `sql` bound to `binds` and answers the rows it changed when `countRows` (asking
// the engine is a call of its own), else 0. Throws DbError naming the statement.
int execKept(Database& db, const QString& sql, const QVariantList& binds, bool countRows = false);

} // namespace qv
