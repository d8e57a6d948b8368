#pragma once
// One connection to a company's Firebird database with its one shared transaction.
// The name is a file path (embedded engine) or "host:path" (a Firebird server).
//
// Transactions run read committed and wait for a row that another transaction holds for at most
// lockTimeout() seconds (the setting "Database/LockTimeout", 10 by default; 0 = do not wait):
// then the statement fails with a DbError whose isLockConflict() is true and whose text says the
// record is being changed elsewhere. Nothing waits without end.
//
// A run (beginRun .. endRun) holds every write in the one transaction: inside it, commit() and
// commitRetaining() post and settle the open tables as usual but commit nothing; endRun(true)
// commits the whole run, endRun(false) rolls it all back. A rollback() inside a run undoes the run
// so far and marks it broken: it can then only end with a rollback. So does failRun(), which a
// caller uses for a write that failed and that it passes over: the run goes on (to find every
// failure) but can no longer commit.
#include "db/dberror.h"
#include "db/fbdriver.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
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
    // Uses the administrator user and password of the program settings; on a server, a password
    // changed since (rememberServerPassword) is used instead.
    void useAdminCredentials();
    // The login of the open connection, set when it opened: the user, the password (kept in
    // memory only) and the server ("" when the file is opened embedded).
    QString openedUser() const { return openedUser_; }
    QString openedPassword() const { return openedPassword_; }
    QString openedServer() const { return openedServer_; }
    // After a change of `user`'s password on `server`: later connections there as that user use it.
    // Kept in memory and in the keyring, never in the program settings.
    static void rememberServerPassword(const QString& server, const QString& user, const QString& password);
    // The connection's own login got a new password: the next connections use it.
    void ownPasswordChanged(const QString& password);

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

    // Seconds a statement waits for a row held by another transaction (0 = no wait). Takes
    // effect at the next transaction; the default comes from the program settings.
    void setLockTimeout(int seconds);
    int lockTimeout() const { return lockTimeout_; }
    // Read-only transactions (from the next one on): for a connection that only reads and stays
    // open between its statements. Its idle transaction then holds back neither the oldest active
    // transaction nor the garbage collection of the record versions other connections leave.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }

    // A run's one transaction. beginRun posts the tables' pending edits and commits what was done
    // before the run, so that a rollback returns to the state at the start of the run. Runs nest:
    // an inner run joins the outer one, and only the outermost endRun commits.
    void beginRun();
    // Ends a run: commit (throws DbError when the commit fails or the run was broken, after rolling
    // back) or roll back. Open tables are closed either way at the outermost end.
    void endRun(bool commitIt);
    bool inRun() const { return runDepth_ > 0; }
    bool runBroken() const { return runBroken_; }
    // A write of the run failed: the run is broken (it can only end with a rollback) and `reason`
    // is kept in runFailures() until the run ends. Outside a run it does nothing and returns false.
    bool failRun(const QString& reason);
    const QStringList& runFailures() const { return runFailures_; }

    // A run's walk: the plain inserts of the shared transaction into `tables` go to the engine in
    // blocks of one table (FbDriver::holdInserts), on until stopHoldingInserts(). Only tables whose
    // every failed insert fails the run belong there. `owner` names, when a row is
    // held, whose row it is (the employee); a row the engine refuses when it is sent is told to
    // `refused` with that owner, the reason as a failed insert gives it (the engine's text, then
    // the table) and the table (upper case).
    using InsertOwner = std::function<QString()>;
    using InsertRefused = std::function<void(const QString& owner, const QString& reason, const QString& table)>;
    void holdInserts(const QStringList& tables, InsertOwner owner, InsertRefused refused);
    // Sends the held rows and stops holding: false when one was refused.
    bool stopHoldingInserts();
    // The one held row of `table` (not yet sent) whose `keyColumns` hold `key`, taken out of the
    // hold: its columns (upper case) and values, for a writer that would otherwise update the row
    // it has just inserted to write it whole, in one insert, instead (FbDriver::takeHeldRow).
    // False, and nothing changes, when there is none.
    bool takeHeldInsert(const QString& table, const QStringList& keyColumns, const QVariantList& key, QStringList& columns,
                        QVariantList& values);

    // Statements on this connection, in the shared transaction. Throw DbError naming the statement.
    QSqlQuery exec(const QString& sql, const QVariantList& binds = {});
    // A prepared statement kept for reuse (the same text returns the same prepared query).
    QSqlQuery& prepared(const QString& sql);
    // Changes whenever the prepared statements above are dropped or the connection's statements
    // may no longer be used (a transaction ends, the connection opens or closes, a schema change
    // is prepared). A caller that keeps a prepared query or a query of its own for reuse checks it.
    quint64 statementEpoch() const;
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

    // Read-ahead of detail cursors (qv::Table): while on, a detail cursor whose master walks from
    // row to row of one company reads the details of the whole company once and hands each master
    // row its rows from that read, instead of one SELECT per master row. A run turns it on for its
    // walk; it goes off again when the outermost run ends (or when turned off).
    void setReadAhead(bool on);
    bool readAhead() const { return readAhead_; }
    // Every statement run on any connection of this process that may change rows (anything but a
    // plain SELECT) is classified by its text: a write to one table drops the read-aheads of that
    // table, a statement that cannot be classified drops them all.
    static void statementRun(const QByteArray& text, bool query);
    // The table an INSERT / UPDATE / DELETE / MERGE / UPDATE OR INSERT writes (upper case), "" for
    // a plain SELECT, "*" for anything else (it may change any table).
    static QString writtenTable(const QByteArray& text, bool query);
    // True when the text column compares exactly (its collation is the default, binary one of its
    // character set), so that equal values are equal as written after trailing spaces go.
    bool exactTextColumn(const QString& table, const QString& column);

    // An empty database file (UTF8, page size 16384; older files keep theirs). Throws DbError when it exists or fails.
    static void createDatabaseFile(const QString& name, const QString& user, const QString& password);
    // Splits "host:path" (a single letter before the colon is a drive, not a host).
    static void splitName(const QString& name, QString& host, QString& path);

private:
    void settleTables(bool closeThem, bool postFirst);
    void endTransaction(bool commit);
    void committedForOthers();
    QString connectionName_;
    QString databaseName_;
    QString user_;
    QString password_;
    bool adminCredentials_ = false;
    QString openedUser_, openedPassword_, openedServer_;
    bool inTransaction_ = false;
    int lockTimeout_ = 10;
    bool readOnly_ = false;
    int runDepth_ = 0;
    bool runBroken_ = false;
    QStringList runFailures_;
    std::vector<Table*> tables_;
    QHash<QString, std::shared_ptr<TableMeta>> meta_;
    QHash<QString, std::shared_ptr<QSqlQuery>> prepared_;
    quint64 preparedDrops_ = 0;
    FbDriver* driver_ = nullptr;
    bool readAhead_ = false;
    QHash<QString, bool> exactColumns_;
    void dropPrepared();
};

// A run's walk holding the connection's inserts (Database::holdInserts) for its lifetime; end()
// sends them before it is over (the destructor does, when an exception ends the walk).
class HeldInserts {
public:
    HeldInserts(Database& db, const QStringList& tables, Database::InsertOwner owner, Database::InsertRefused refused);
    ~HeldInserts() { end(); }
    HeldInserts(const HeldInserts&) = delete;
    HeldInserts& operator=(const HeldInserts&) = delete;
    // False when a held row was refused (told to `refused`).
    bool end();

private:
    Database& db_;
    bool on_ = true;
};

// The text of a failed query or database call, for messages.
QString sqlErrorText(const QSqlQuery& q);
// The error of a failed query as a DbError: `context` (the statement, or the component and the
// statement) follows the server's text. A lock conflict gets the plain text of lockConflictText().
DbError queryError(const QSqlQuery& q, const QString& context);
// "The record is being changed at another station (or in another window). Try again once that
// work has been saved."
QString lockConflictText();
// The text of an open that failed because another program on this computer has the database file
// open through its own embedded engine (the engine allows one program per file).
QString inUseElsewhereText(const QString& path);
// The lock wait of new connections, from the setting "Database/LockTimeout" (seconds).
int defaultLockTimeout();

} // namespace qv
