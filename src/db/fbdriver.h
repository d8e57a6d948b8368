#pragma once
// Our Qt SQL driver for Firebird, on the engine's client library (libfbclient).
//
// Qt's own Firebird driver starts every transaction with the engine's default parameters: a
// statement that meets a row locked by another transaction then waits without end. This driver
// starts each transaction with parameters we set ourselves (TransactionOptions): read committed
// (record versions), and a lock wait that ends after a time-out, or no wait at all. A lock that
// cannot be had ends the statement with an error whose native code is the engine's
// (isLockConflictCode tells such errors apart, so callers can say "held elsewhere").
//
// It serves QSqlQuery as usual: prepared statements with '?' marks, forward-only cursors (rows
// are kept for a cursor that is not forward-only), rows affected, and the values as QVariant:
// text as QString (CHAR padded as stored), whole numbers as int / qlonglong, scaled numbers
// (NUMERIC, DECIMAL) and floating numbers as double, DATE / TIME / TIMESTAMP as QDate / QTime /
// QDateTime, BLOB as QByteArray, BOOLEAN as bool. A statement outside a transaction runs in one
// of its own, committed when the statement is done.
//
// A statement prepared in the transaction in progress is not dropped when its result is done with
// (finished, prepared again or destroyed): the connection keeps it by its text, and the next
// result that prepares the same text in that transaction takes it instead of preparing it again.
// The kept statements are dropped when the transaction ends, when the connection closes and when a
// schema change (DDL) is prepared, so none outlives its transaction or a change of the tables it
// reads. A statement is kept with its description (kind, columns, parameters), so taking it again
// costs no call to the engine.
#include <QByteArray>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace qv {

class FbResult;

// What the engine said of a prepared statement: its kind, columns and parameters (fbdriver.cpp).
struct StatementShape;

struct TransactionOptions {
    // Seconds a statement waits for a row that another transaction holds; 0 = no wait at all.
    int lockTimeoutSeconds = 10;
    // Read-only transactions: they write nothing and, read committed, hold back neither the
    // oldest active transaction nor the garbage collection of old record versions.
    bool readOnly = false;
};

class FbDriver : public QSqlDriver {
    Q_OBJECT
public:
    explicit FbDriver(QObject* parent = nullptr);
    ~FbDriver() override;

    bool hasFeature(DriverFeature f) const override;
    bool open(const QString& db, const QString& user, const QString& password, const QString& host, int port,
              const QString& connOpts) override;
    void close() override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QString escapeIdentifier(const QString& identifier, IdentifierType type) const override;
    QVariant handle() const override;

    // Takes effect at the next transaction.
    void setTransactionOptions(const TransactionOptions& o) { options_ = o; }
    const TransactionOptions& transactionOptions() const { return options_; }

    // The connection and the transaction in progress (0 when none), for the results.
    void* dbHandle() { return &db_; }
    void* trHandle() { return &tr_; }
    bool inTransaction() const { return tr_ != 0; }
    // Counts transactions that ended; a result whose cursor belongs to an ended one stops.
    quint64 transactionSerial() const { return serial_; }
    // Starts a transaction with the options; false (with lastError set) on failure.
    bool startTransaction(void* trHandle);

    // Statements kept for reuse (see above): takeStatement answers 0 when none of that text is
    // kept; keepStatement drops the statement instead when the connection keeps enough already.
    // The shape, when given, comes back with the statement.
    unsigned int takeStatement(const QByteArray& text, std::shared_ptr<const StatementShape>* shape = nullptr);
    void keepStatement(const QByteArray& text, unsigned int statement, std::shared_ptr<const StatementShape> shape = {});
    void dropKeptStatements();
    int keptStatements() const { return keptCount_; }
    // Changes whenever the kept statements are dropped (a transaction ends, the connection closes, a
    // schema change is prepared): a statement prepared under one epoch is not used in another.
    quint64 statementEpoch() const { return epoch_; }
    // How many statements the connection keeps at most (kMaxKeptStatements; 0 keeps none).
    void setKeptStatementLimit(int n) { keptLimit_ = n; }
    int keptStatementLimit() const { return keptLimit_; }
    // The statements this connection has prepared with the engine (not those taken from the kept).
    quint64 statementsPrepared() const { return prepared_; }
    void countPrepared() { ++prepared_; }
    static constexpr int kMaxKeptStatements = 256;

    // Told of every statement just before it runs: its text, and whether the engine described it
    // as a query (a SELECT). The connection's owner uses it to learn of writes to its tables.
    using ExecuteHook = std::function<void(const QByteArray& text, bool query)>;
    void setExecuteHook(ExecuteHook hook) { executeHook_ = std::move(hook); }
    void noteExecute(const QByteArray& text, bool query) const
    {
        if (executeHook_) executeHook_(text, query);
    }

    // The engine's error of a status vector as a QSqlError (native code = the engine's code).
    static QSqlError makeError(const QString& context, const intptr_t* status, QSqlError::ErrorType type);

    // Inserts held back, for a run's walk. The engine is much quicker at a block of rows of one
    // table than at the same rows mixed with other tables' (its code and the table's pages stay at
    // hand). While holding, a plain "INSERT INTO <table> (...) VALUES (...)" into one of `tables`
    // (upper case) run in the connection's transaction is answered at once (one row) and its values
    // kept, per table in the order they came, with the label that `label` gives at that moment.
    // Only tables whose every failed insert fails the whole run are named: a refusal is known only
    // when the row is sent. A table's rows go to the engine:
    //  - when it holds kHeldBlock of them;
    //  - before any statement that names it runs, and before a cursor whose statement names it
    //    fetches (any other kind of statement sends everything first), so that no read and no
    //    other write can tell the rows were held;
    //  - when holding ends, before a commit, and when the statement that made them is done with.
    // A rollback drops them. A row the engine refuses is told to `refused` (the label, the error
    // and the table); a commit with a refused row fails instead.
    using HeldLabel = std::function<QString()>;
    using HeldRefusal = std::function<void(const QString& label, const QSqlError& error, const QByteArray& table)>;
    void holdInserts(std::vector<QByteArray> tables, HeldLabel label, HeldRefusal refused);
    // Sends what is held and stops holding; false when a row was refused.
    bool stopHoldingInserts();
    bool holdingInserts() const { return holding_; }
    // Rows held now, in every table.
    int heldRows() const { return heldCount_; }
    // Sends every held row; false when one was refused (told to the refusal hook).
    bool sendHeldRows();
    static constexpr int kHeldBlock = 64;
    // The one row held now (not yet sent) of `table` whose key columns `keyColumns` (upper case)
    // hold `key` (texts as CHAR values compare, trailing blanks aside), made by a plain insert of
    // bound values: taken out of the hold, so it is never sent, and handed back as its columns
    // (upper case) and values. False, and nothing changes, when no such row is held or more than
    // one is. A row still held has been seen by no statement: its maker may write it again whole.
    bool takeHeldRow(const QByteArray& table, const std::vector<QByteArray>& keyColumns, const QVariantList& key,
                     std::vector<QByteArray>& columns, QVariantList& values);

private:
    friend class FbResult;
    // A held row names its prepared statement by handle: the result that ran it may be done with
    // before the row is sent (the handle then waits among the kept statements, and is never
    // dropped while a row of it is held).
    struct HeldRow {
        unsigned int statement;
        std::shared_ptr<const StatementShape> shape;
        QVariantList values;
        QString label;
    };
    struct HeldTable {
        QByteArray name;
        std::vector<HeldRow> rows;
    };
    void holdRow(unsigned int statement, const std::shared_ptr<const StatementShape>& shape, const QByteArray& table,
                 QVariantList values);
    // Before a statement handle is dropped: the held rows go first when some are of it.
    void beforeDrop(unsigned int statement)
    {
        if (heldCount_ > 0 && heldByStatement_.value(statement) > 0) sendHeldRows();
    }
    // Sends the held rows of the tables among `names` (sorted, upper case); all when null.
    bool sendHeldNamed(const std::vector<QByteArray>* names);
    bool sendTable(size_t index);
    void dropHeldRows();
    // Changes whenever a table starts holding rows: a statement found to name none of the held
    // tables needs no look again until then.
    quint64 heldEpoch() const { return heldEpoch_; }
    bool holds(const QByteArray& table) const
    {
        return holding_ && std::find(heldTables_.begin(), heldTables_.end(), table) != heldTables_.end();
    }
    bool holding_ = false;
    std::vector<QByteArray> heldTables_;
    HeldLabel heldLabel_;
    HeldRefusal heldRefused_;
    std::vector<HeldTable> held_;
    int heldCount_ = 0;
    QHash<unsigned int, int> heldByStatement_;
    FbResult* sender_ = nullptr;   // binds and runs the held rows, made when first wanted
    quint64 heldEpoch_ = 0;

    unsigned int db_ = 0;
    unsigned int tr_ = 0;
    quint64 serial_ = 0;
    TransactionOptions options_;
    struct Kept {
        unsigned int statement;
        std::shared_ptr<const StatementShape> shape;
    };
    QHash<QByteArray, std::vector<Kept>> kept_;
    int keptCount_ = 0;
    quint64 epoch_ = 0;
    int keptLimit_ = kMaxKeptStatements;
    quint64 prepared_ = 0;
    ExecuteHook executeHook_;
};

// The engine's client library ends every connection itself when the process gets SIGINT or
// SIGTERM. A program that ends on those signals in its own way (closing and committing its
// connections first) refuses that: call once, before the first connection.
void refuseEngineShutdownOnSignal();

// True when an engine error code (QSqlError::nativeErrorCode) means a lock held by another
// transaction: a lock conflict, a lock time-out, a deadlock or an update conflict.
bool isLockConflictCode(const QString& nativeCode);
// True when an open failed because another program's embedded engine has the file open.
bool isInUseElsewhereCode(const QString& nativeCode);

} // namespace qv
