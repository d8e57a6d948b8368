#pragma once
// One connection to a company's Firebird database with its one shared transaction.
// The name is a file path (embedded engine) or "host:path" (a Firebird server).
#include "db/dberror.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace qv {

class Table;

enum class ColumnType { Char, VarChar, SmallInt, Integer, BigInt, Double, Float, Numeric, Date, Time, Timestamp, Blob, Boolean, Other };

struct ColumnMeta {
    QString name;        // upper case, as stored
    ColumnType type = ColumnType::Other;
    int length = 0;      // characters, for CHAR and VARCHAR
    int scale = 0;       // for NUMERIC / DECIMAL
    bool notNull = false;
    bool isText() const { return type == ColumnType::Char || type == ColumnType::VarChar; }
    bool isWhole() const { return type == ColumnType::SmallInt || type == ColumnType::Integer || type == ColumnType::BigInt; }
    bool isNumber() const { return isWhole() || type == ColumnType::Double || type == ColumnType::Float || type == ColumnType::Numeric; }
};

struct TableMeta {
    QString name;
    std::vector<ColumnMeta> columns;     // in their stored order
    QStringList primaryKey;              // column names, in key order
    QHash<QString, int> index;           // upper-case name -> position
    int find(const QString& column) const { return index.value(column.toUpper(), -1); }
};

class Database {
public:
    explicit Database(const QString& connectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& connectionName() const { return connectionName_; }

    // "path" (embedded) or "host:path" (server). Takes effect at the next open().
    void setDatabaseName(const QString& name);
    QString databaseName() const { return databaseName_; }
    void setCredentials(const QString& user, const QString& password);
    // Uses the administrator user and password of the program settings.
    void useAdminCredentials();

    // Connects and starts the shared transaction. Throws DbError.
    void open();
    // Ends the transaction with a commit, closes every table and disconnects.
    void close();
    bool isOpen() const;

    // The shared transaction.
    void commit();           // hard commit: pending edits are posted, every open table is closed
    void commitRetaining();  // commit; open tables stay open on their rows
    void rollback();         // every open table is closed
    bool inTransaction() const { return inTransaction_; }
    void startTransaction();

    // Statements on this connection, in the shared transaction. Throw DbError naming the statement.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    // A prepared statement kept for reuse (the same text returns the same prepared query).
    QSqlQuery& prepared(const QString& sql);
    // Executes and returns the first column of the first row (null when no row).
    QVariant scalar(const QString& sql, const QVariantList& binds = {});

    // Column and key description of a table, read once and cached. Throws when the table is missing.
    const TableMeta& meta(const QString& table);
    bool tableExists(const QString& table);
    void forgetMeta();  // after a schema change

    QSqlDatabase sql() const;

    // Tables register themselves so commits can close or settle them.
    void attach(Table* t);
    void detach(Table* t);

    // Creates an empty database file (UTF8, page size 8192). Throws DbError when it exists or fails.
    static void createDatabaseFile(const QString& name, const QString& user, const QString& password);
    // Splits "host:path" (a single letter before the colon is a drive, not a host).
    static void splitName(const QString& name, QString& host, QString& path);

private:
    void settleTables(bool closeThem, bool postFirst);
    void endTransaction(bool commit);
    QString connectionName_;
    QString databaseName_;
    QString user_;
    QString password_;
    bool inTransaction_ = false;
    std::vector<Table*> tables_;
    QHash<QString, std::shared_ptr<TableMeta>> meta_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
};

// The text of a failed query or database call, for messages.
QString sqlErrorText(const QSqlQuery& q);

} // namespace qv
