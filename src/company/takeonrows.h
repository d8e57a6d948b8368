#pragma once
// Rows of the take-on written with bound values on the data module's connection. Table and column
// names are checked against the schema, so a misspelt name fails loudly instead of writing nothing.
#include <QString>
#include <QVariantMap>

namespace qv::takeon {

bool rowExists(const QString& table, const QVariantMap& key);
void insertRow(const QString& table, const QVariantMap& values);
void updateRow(const QString& table, const QVariantMap& key, const QVariantMap& values);
void deleteRow(const QString& table, const QVariantMap& key);
// Deleted when it exists, then inserted with `values` (which hold the key).
void replaceRow(const QString& table, const QVariantMap& key, const QVariantMap& values);
// Inserted only when the key is missing.
void insertIfMissing(const QString& table, const QVariantMap& key, const QVariantMap& values);
// Updated with `values` when it exists, else inserted with key and values.
void upsertRow(const QString& table, const QVariantMap& key, const QVariantMap& values);

// Posts and closes the data module's tables (inside the run this commits nothing), so that rows
// written through its components and rows written here never overwrite each other.
void settle();

// The description and abbreviation cut to their field widths (a79smallname).
QString cut(const QString& text, int width);

} // namespace qv::takeon
