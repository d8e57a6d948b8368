#pragma once
// The company database schema as data: the 115 tables with their columns, types, NOT NULL marks,
// primary keys and grid headings (schemadata.cpp), and the creation of a new company database
// from them. The upgrade chain, the data module and the tests read these same lists.
#include "db/upgradesteps.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <span>

namespace qv {
class Database;
}

namespace qv::schema {

struct Column {
    const char* name;     // upper case
    const char* type;     // as declared: "CHAR(3)", "VARCHAR(30)", "INTEGER", "FLOAT", "DOUBLE PRECISION",
                          // "DOUBLE PRECISION [20]" (an array), or "floating" (created as DOUBLE PRECISION)
    bool notNull;
    int keyPosition;      // 1-based position in the primary key, 0 when not a key column
    const char* heading;  // the grid heading (display label), "" when none
};

struct TableDef {
    const char* name;
    // "" an unnamed primary key, "(inline)" declared inside the CREATE TABLE statement, else the
    // name of the key constraint.
    const char* keyName;
    const Column* columns;
    int columnCount;
    // Made by the upgrade chain (absent from a database that predates the chain).
    bool createdByUpgrade;

    std::span<const Column> cols() const { return {columns, size_t(columnCount)}; }
    const Column* find(const QString& column) const;   // case-insensitive; nullptr when absent
    QStringList columnNames() const;
    QStringList primaryKey() const;                     // in key order
};

extern const TableDef kTables[];
extern const int kTableCount;

std::span<const TableDef> tables();
const TableDef* findTable(const QString& name);         // case-insensitive; nullptr when absent
const TableDef& table(const QString& name);             // throws qv::DbError when absent

// The SQL type a new database gives the column ("floating" becomes DOUBLE PRECISION).
QString sqlType(const Column& c);
// "NAME TYPE [NOT NULL]"
QString columnSql(const Column& c);
// The CREATE TABLE statement of the table with its primary key; the listing work tables QVALLP and
// QVDEDP are made without one (the data module still identifies their rows by the key columns named
// here, but the database keeps no key for them).
QString createTableSql(const TableDef& t);

// The tables that every company database has had from its creation, before any upgrade step.
QStringList tablesBeforeUpgrades();
// Every table, in schema order.
QStringList allTableNames();

} // namespace qv::schema

namespace qv {

// The schema version of a database created by this program: the end of the upgrade chain.
constexpr int kSchemaVersion = upgrade::kCurrentVersion;

// Creates the given tables (with their primary keys, as createTableSql makes them) on an open
// database in one transaction: all of them or, when one fails, none. Throws qv::DbError naming the
// table that failed.
void createTables(Database& db, const QStringList& tables);

// Stores `version` as the one row of DBVER, with `date` as "dd/mm/yyyy". DBVER must exist.
void storeSchemaVersion(Database& db, int version, const QDate& date = QDate::currentDate());

// Creates every table of the schema and DBVER holding kSchemaVersion and today's date on an open,
// empty database.
void createCompanySchema(Database& db);

// Creates a new company database file (embedded path or "host:path") with the full schema at
// kSchemaVersion, using the administrator credentials of the settings. Throws qv::DbError when the
// file exists or anything fails.
void createCompanyDatabase(const QString& name);
void createCompanyDatabase(const QString& name, const QString& user, const QString& password);

} // namespace qv
