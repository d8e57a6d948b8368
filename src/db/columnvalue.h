#pragma once
#include "db/database.h"

#include <QString>
#include <QVariant>

namespace qv {

// The value a column stores for one assigned to it: text cut to the column's length (CHAR without
// trailing blanks), whole numbers rounded, text read as a number or a date. Null stays null.
// Throws DbError naming `fieldName` when text cannot be read as the column's type.
QVariant valueForColumn(const ColumnMeta& c, const QVariant& v, const QString& fieldName);

} // namespace qv
