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
#include <QSqlDriver>
#include <QSqlError>

namespace qv {

struct TransactionOptions {
    // Seconds a statement waits for a row that another transaction holds; 0 = no wait at all.
    int lockTimeoutSeconds = 10;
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

    // The engine's error of a status vector as a QSqlError (native code = the engine's code).
    static QSqlError makeError(const QString& context, const intptr_t* status, QSqlError::ErrorType type);

private:
    unsigned int db_ = 0;
    unsigned int tr_ = 0;
    quint64 serial_ = 0;
    TransactionOptions options_;
};

// The engine's client library ends every connection itself when the process gets SIGINT or
// SIGTERM. A program that ends on those signals in its own way (closing and committing its
// connections first) refuses that: call once, before the first connection.
void refuseEngineShutdownOnSignal();

// True when an engine error code (QSqlError::nativeErrorCode) means a lock held by another
// transaction: a lock conflict, a lock time-out, a deadlock or an update conflict.
bool isLockConflictCode(const QString& nativeCode);

} // namespace qv
