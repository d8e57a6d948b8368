#pragma once
// The filter texts that the system builds for its tables ("(m1absent = 'N') and (m1comp = 'ABC')")
// are parsed once into a WHERE condition whose values are bound parameters, so nothing inside a
// value can change the statement. A text that does not parse is an error naming the filter.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace qv {

// Quotes a text value for a filter or statement: single quotes around it, inner quotes doubled.
// The one quoting helper of the program.
QString quoted(const QString& value);

struct FilterColumn {
    QString sql;        // the column as it goes into the statement
    bool isText = false;
};
using ColumnResolver = std::function<std::optional<FilterColumn>(const QString& name)>;

struct SqlCondition {
    QString sql;          // empty when the filter is empty
    QVariantList binds;   // values, in the order of the '?' marks
};

// The deepest that brackets may be nested in a filter; a deeper filter is refused.
constexpr int kMaxFilterDepth = 64;

// Grammar: comparisons (= <> != < <= > >=, "is [not] null") of columns, single-quoted texts and
// numbers, joined by and / or / not with parentheses nested at most kMaxFilterDepth deep. Column
// names are ASCII letters, digits, '_' and '$', case-insensitive; numbers are ASCII digits with
// an optional point and sign (no other script's digits). A quoted text is always compared as it
// stands (no wildcards), so a value typed by an operator can only be a value. The work grows in
// step with the length of the filter. Throws DbError on a bad filter.
SqlCondition parseFilter(const QString& filter, const ColumnResolver& resolve);

struct TableMeta;
// The filter over one table's columns (names as the table stores them).
SqlCondition parseFilterOn(const TableMeta& meta, const QString& filter);

} // namespace qv
