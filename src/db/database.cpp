/*
 * Runs one named SQL connection: opens and closes it, keeps a transaction going on it and ties the
 * tables attached to it to the end of that transaction. Commit and rollback settle those tables,
 * drop the prepared statements, end the transaction and start the next at once. Between beginRun
 * and endRun commits are held back, so the work is saved whole or not at all. The driver reports
 * executed statements through a hook, which finds the table written and drops rows read ahead; a
 * commit does the same for the process's other connections. Column metadata and prepared
 * statements are cached per connection.
 */
#include "db/database.h"
#include "db/execon.h"

#include "db/keyedread.h"
#include "db/readaheadholders.h"

#include "platform/keyring.h"
#include "platform/process.h"

#include "db/table.h"
#include "platform/settings.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>
#include <QVarLengthArray>
#include <algorithm>
#include <utility>

#include <ibase.h>

namespace qv {

// Prefers the engine's own message and falls back to Qt's combined text when the driver gave none.
static QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

QString sqlErrorText(const QSqlQuery& q) { return errorText(q.lastError()); }

QString lockConflictText()
{
    return QStringLiteral("The record is being changed at another station (or in another window). "
                          "Try again once that work has been saved.");
}

// Chooses among three messages: no holder could be named, only gbak or gfix hold the file, or at
// least one other program does. With gbak alone the user is told to let the tool finish; with gbak
// and another program the message names the program first and the tool after it.
QString inUseElsewhereText(const QString& path)
{
    const std::vector<FileHolder> holders = processesHoldingFile(path);
    if (holders.empty())
        return QStringLiteral("The company is in use: another Quorin program on this computer has its database %1 open. "
                              "Close the company in that program, then try again.")
            .arg(path);
    QStringList tools, programs;
    for (const FileHolder& h : holders) {
        const QString named = QStringLiteral("%1 (process %2)").arg(h.program.isEmpty() ? QStringLiteral("a program") : h.program).arg(h.pid);
        // The engine's own tools, which a backup or restore runs and a stopped one may leave running.
        const bool tool = h.program == QLatin1String("gbak") || h.program == QLatin1String("gfix");
        (tool ? tools : programs) << named;
    }
    if (programs.isEmpty())
        return QStringLiteral("The company is in use: the database tool %1 on this computer has its database %2 open, left running "
                              "by a backup or restore that was stopped or still at work. Let it finish or end that process, then try again.")
            .arg(tools.join(QStringLiteral(", ")), path);
    programs << tools;
    return QStringLiteral("The company is in use: %1 on this computer has its database %2 open. "
                          "Close the company in that program, then try again.")
        .arg(programs.join(QStringLiteral(", ")), path);
}

static bool isLockError(const QSqlError& e) { return isLockConflictCode(e.nativeErrorCode()); }

// Reads the query's last error, so it must be called before that query is used again. A lock
// conflict gets the plain explanation in front and the flag `true` on the exception, by which it
// differs from other failures.
DbError queryError(const QSqlQuery& q, const QString& context)
{
    if (isLockError(q.lastError()))
        return DbError(lockConflictText() + QStringLiteral("\n") + sqlErrorText(q) + QStringLiteral("\n") + context, true);
    return DbError(sqlErrorText(q) + QStringLiteral("\n") + context);
}

// Text that is not a number and negative values both fall back to 10; zero is accepted as given.
int defaultLockTimeout()
{
    bool ok = false;
    const int v = setting(QStringLiteral("Database/LockTimeout"), 10).toInt(&ok);
    return ok && v >= 0 ? v : 10;
}

namespace {

// The connections of this process: a write on one drops the read-aheads of all (another
// connection's committed rows are what a later SELECT of ours would see).
std::vector<Database*>& allDatabases()
{
    static std::vector<Database*> all;
    return all;
}

} // namespace

// A Qt connection already registered under this name is reused together with its driver. If that
// driver is not an FbDriver the cast leaves driver_ null, which is why the methods that use it
// test it first.
Database::Database(const QString& connectionName) : connectionName_(connectionName)
{
    if (!QSqlDatabase::contains(connectionName_)) QSqlDatabase::addDatabase(new FbDriver(), connectionName_);
    driver_ = qobject_cast<FbDriver*>(sql().driver());
    if (driver_) driver_->setExecuteHook(&Database::statementRun);
    allDatabases().push_back(this);
    useAdminCredentials();
    setLockTimeout(defaultLockTimeout());
}

void Database::setLockTimeout(int seconds)
{
    lockTimeout_ = qMax(0, seconds);
    if (auto* d = qobject_cast<FbDriver*>(sql().driver())) d->setTransactionOptions(TransactionOptions{lockTimeout_, readOnly_});
}

// Lock timeout and read-only flag reach the driver together in one TransactionOptions, so the flag
// is stored first and the unchanged timeout is then set again to send both.
void Database::setReadOnly(bool on)
{
    readOnly_ = on;
    setLockTimeout(lockTimeout_);
}

Database::~Database()
{
    auto& all = allDatabases();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    dropKeyedReads(this);
    // The tables are let go before close(), which therefore finds none to post or close here. What
    // the open transaction holds is still committed by close(), or rolled back if a run is in
    // progress.
    for (Table* t : tables_) t->detachFromDatabase();
    tables_.clear();
    // A destructor must not throw, so a failed commit goes unreported here. A caller that needs to
    // know calls close() itself beforehand.
    try {
        close();
    } catch (...) {
    }
    // close() returns early on a connection that is not open, so the statements are dropped here
    // as well: Qt wants no query left on a connection when it is removed.
    dropPrepared();
    QSqlDatabase::removeDatabase(connectionName_);
}

void Database::setDatabaseName(const QString& name) { databaseName_ = name; }

void Database::setCredentials(const QString& user, const QString& password)
{
    user_ = user;
    password_ = password;
    adminCredentials_ = false;
}

void Database::useAdminCredentials()
{
    setCredentials(dbAdminUser(), dbAdminPassword());
    // Set after setCredentials(), which clears the flag.
    adminCredentials_ = true;
}

namespace {

// Server passwords changed while the program runs, by "server/USER".
QHash<QString, QString>& changedServerPasswords()
{
    static QHash<QString, QString> passwords;
    return passwords;
}

// Host in lower case and user in upper case, so that different spellings meet in one entry: "Main"
// with "clerk" and "MAIN" with "Clerk" both give "server/main/CLERK".
QString serverLoginKey(const QString& server, const QString& user)
{
    return QStringLiteral("server/") + server.toLower() + QLatin1Char('/') + user.toUpper();
}

} // namespace

// Nothing is remembered for a local file, whose openedServer_ is empty. Under the administrator's
// credentials password_ keeps the value from the settings, and open() finds the changed password
// of a server by its key instead.
void Database::ownPasswordChanged(const QString& password)
{
    if (!openedServer_.isEmpty())
        rememberServerPassword(openedServer_, openedUser_, password);
    if (!adminCredentials_)
        password_ = password;
    openedPassword_ = password;
}

void Database::rememberServerPassword(const QString& server, const QString& user, const QString& password)
{
    const QString key = serverLoginKey(server, user);
    // Kept twice: open() looks in memory first and turns to the keyring for passwords stored by an
    // earlier run.
    changedServerPasswords()[key] = password;
    keyring().store(key, password);
}

// The colon must stand at index 2 or later to end a host name: "srv:/data/a.fdb" gives host "srv"
// and path "/data/a.fdb", while in "c:\a.fdb" it stands at 1 and the whole name is a local path. A
// host name of one letter is therefore read as a drive.
void Database::splitName(const QString& name, QString& host, QString& path)
{
    int colon = name.indexOf(':');
    // "c:\..." or "/path" are files; "host:path" names a server.
    if (colon > 1 && !name.startsWith('/')) {
        host = name.left(colon);
        path = name.mid(colon + 1);
    } else {
        host.clear();
        path = name;
    }
}

// The `false` tells Qt not to open the connection on its own. With the default, merely asking
// isOpen() would try to connect.
QSqlDatabase Database::sql() const { return QSqlDatabase::database(connectionName_, false); }

bool Database::isOpen() const { return sql().isOpen(); }

void Database::open()
{
    if (isOpen()) return;
    if (databaseName_.isEmpty()) throw DbError(QStringLiteral("No database file is set for the connection"));
    QSqlDatabase d = sql();
    QString host, path;
    splitName(databaseName_, host, path);
    // Only a local path can be looked up here; for a server the engine has to report a missing
    // file.
    if (host.isEmpty() && !QFileInfo::exists(path))
        throw DbError(QStringLiteral("The database file %1 does not exist").arg(path));
    QString password = password_;
    if (adminCredentials_ && !host.isEmpty()) {
        // The administrator's password on a server may have been changed since the settings
        // were written: the changed one is in memory, or in the keyring from an earlier run.
        const QString key = serverLoginKey(host, user_);
        if (changedServerPasswords().contains(key))
            password = changedServerPasswords().value(key);
        else if (const std::optional<QString> kept = keyring().read(key))
            password = *kept;
    }
    d.setHostName(host);
    d.setDatabaseName(path);
    d.setUserName(user_);
    d.setPassword(password);
    if (!d.open()) {
        QSqlError e = d.lastError();
        // This error gets its own message, which looks for the local processes holding the file.
        if (isInUseElsewhereCode(e.nativeErrorCode())) throw DbError(inUseElsewhereText(path));
        QString t = e.databaseText().trimmed();
        if (t.isEmpty()) t = e.text();
        throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(path, t));
    }
    // The name may have been set to another database since the last time, so column data,
    // collation answers and statements from before must not survive.
    meta_.clear();
    exactColumns_.clear();
    dropPrepared();
    // Records what this login really used: setCredentials() may change user_ and password_ while
    // the connection is open, and the password may have come from memory or the keyring.
    openedUser_ = user_;
    openedPassword_ = password;
    openedServer_ = host;
    startTransaction();
}

// Outside a run, pending edits are posted and the transaction is committed. Inside one, both are
// given up, since part of the run would otherwise be saved.
void Database::close()
{
    if (!isOpen()) return;
    dropKeyedReads(this);   // their reads may still be open
    if (runDepth_ > 0) {
        // A connection closed in the middle of a run: the run cannot commit whole.
        settleTables(true, false);
        dropPrepared();
        if (inTransaction_) sql().rollback();
        inTransaction_ = false;
        // runDepth_ is left as it is, so endRun still has to be called. It finds the connection
        // closed and throws if asked to commit; if the connection was opened again meanwhile, this
        // flag makes it roll back.
        runBroken_ = true;
        for (Table* t : tables_) t->forgetStatements();
        sql().close();
        meta_.clear();
        return;
    }
    settleTables(true, true);
    dropPrepared();
    // A commit error is held until the connection is closed and thrown last, so the caller gets
    // the message but no half-closed connection.
    QString failure;
    if (inTransaction_) {
        inTransaction_ = false;
        QSqlDatabase d = sql();
        if (!d.commit()) {
            failure = d.lastError().databaseText().trimmed();
            d.rollback();
        } else {
            committedForOthers();
        }
    }
    for (Table* t : tables_) t->forgetStatements();
    sql().close();
    meta_.clear();
    if (!failure.isEmpty()) throw DbError(QStringLiteral("Commit failed: ") + failure);
}

// Does nothing when a transaction is already going or the connection is closed, so callers need
// not check first.
void Database::startTransaction()
{
    if (inTransaction_ || !isOpen()) return;
    QSqlDatabase d = sql();
    if (!d.transaction()) throw DbError(QStringLiteral("Cannot start a transaction: ") + d.lastError().text());
    inTransaction_ = true;
}

// Prepares the active tables for the end of the transaction. With closeThem they are closed, their
// pending edits posted beforehand if postFirst is set and left unposted otherwise. Without
// closeThem they stay open and fetch their remaining rows, because their cursors end with the
// transaction; postFirst plays no part then.
void Database::settleTables(bool closeThem, bool postFirst)
{
    // Copy: closing a table may detach details.
    std::vector<Table*> ts = tables_;
    for (Table* t : ts) {
        if (!t->isActive()) continue;
        if (closeThem) {
            if (postFirst) t->postPending();
            t->close();
        }
        else
            t->fetchAllForCommit();
    }
}

// Expects the tables to have been settled by the caller. Success or failure, it tries to leave a
// new transaction running, so the connection can be used after the exception too.
void Database::endTransaction(bool commit)
{
    if (!isOpen()) return;
    // Prepared statements hold cursors of the ending transaction.
    dropPrepared();
    if (inTransaction_) {
        QSqlDatabase d = sql();
        bool ok = commit ? d.commit() : d.rollback();
        // Cleared before the result is looked at, since startTransaction() would return at once if
        // the flag were still set.
        inTransaction_ = false;
        if (!ok) {
            QString t = d.lastError().databaseText().trimmed();
            if (t.isEmpty()) t = d.lastError().text();
            // A commit that failed leaves its work undone: end the transaction before a new one.
            if (commit) d.rollback();
            startTransaction();
            throw DbError((commit ? QStringLiteral("Commit failed: ") : QStringLiteral("Rollback failed: ")) + t);
        }
        // Other connections are told only after a commit that succeeded; a rollback shows them
        // nothing new.
        if (commit) committedForOthers();
    }
    startTransaction();
}

// Within a run the tables are still posted and closed, but the transaction goes on until the
// outermost endRun.
void Database::commit()
{
    settleTables(true, true);
    if (runDepth_ == 0) endTransaction(true);
}

// Like commit(), except that the tables stay open with their rows fetched.
void Database::commitRetaining()
{
    settleTables(false, true);
    if (runDepth_ == 0) endTransaction(true);
}

void Database::rollback()
{
    settleTables(true, false);
    // The rollback takes effect at once even within a run. What the run does afterwards falls into
    // a new transaction, and the mark makes endRun undo that too, as the first part is already
    // lost.
    if (runDepth_ > 0) runBroken_ = true;
    endTransaction(false);
}

// Starts a run or, when one is going, only counts one level deeper. Each call needs its own
// endRun.
void Database::beginRun()
{
    if (runDepth_ == 0) {
        if (!isOpen()) throw DbError(QStringLiteral("The database is not connected"));
        settleTables(false, true);
        // Commits what was done before the run, so that a rollback of the run cannot take earlier
        // work with it. If this throws, runDepth_ is still 0 and no run has begun.
        endTransaction(true);
        runBroken_ = false;
        runFailures_.clear();
    }
    ++runDepth_;
}

// Gives false outside a run, telling the caller that nothing was recorded. Within one, the run is
// broken even by an empty reason; other reasons are kept once each, in order of arrival, for the
// message of endRun.
bool Database::failRun(const QString& reason)
{
    if (runDepth_ == 0) return false;
    runBroken_ = true;
    if (!reason.isEmpty() && !runFailures_.contains(reason)) runFailures_ << reason;
    return true;
}

// Only the outermost call ends the transaction. One inner refusal is enough to undo everything: at
// depth 2, endRun(false) marks the run and returns at depth 1, and the outer endRun(true) then
// rolls back and throws.
void Database::endRun(bool commitIt)
{
    if (runDepth_ == 0) return;
    if (!commitIt) runBroken_ = true;
    if (--runDepth_ > 0) return;
    setReadAhead(false);
    // The outcome is copied and the members reset before anything below can throw, so a failed run
    // leaves no mark on the next.
    const bool broken = runBroken_;
    runBroken_ = false;
    const QStringList failures = std::exchange(runFailures_, {});
    if (!isOpen()) {
        if (commitIt) throw DbError(QStringLiteral("The connection was closed during the run: nothing of it was saved"));
        return;
    }
    if (broken) {
        settleTables(true, false);
        endTransaction(false);
        // Only a caller that asked for a commit is told of the failure; one that passed false
        // expected the rollback.
        if (commitIt) {
            if (failures.isEmpty()) throw DbError(QStringLiteral("The run was rolled back part way: nothing of it was saved"));
            throw DbError(QStringLiteral("The run failed and nothing of it was saved:\n") + failures.join(QLatin1Char('\n')));
        }
        return;
    }
    try {
        // Posting can still fail at this late point. The tables are then closed without posting,
        // the whole run is rolled back and the first error goes on to the caller.
        settleTables(true, true);
    } catch (...) {
        settleTables(true, false);
        endTransaction(false);
        throw;
    }
    endTransaction(true);
}

// Passes the table names to the driver in upper-case UTF-8, the form takeHeldInsert uses too, so
// that both name a table alike. When the driver reports a refused row, the lambda builds the
// reason from the error text and the table name, with the lock explanation in front if it was a
// conflict.
void Database::holdInserts(const QStringList& tables, InsertOwner owner, InsertRefused refused)
{
    if (!driver_) return;
    std::vector<QByteArray> names;
    for (const QString& t : tables) names.push_back(t.toUpper().toUtf8());
    driver_->holdInserts(std::move(names), std::move(owner), [refused = std::move(refused)](const QString& who, const QSqlError& e, const QByteArray& table) {
        const QString name = QString::fromUtf8(table);
        QString reason = errorText(e) + QStringLiteral("\n") + name;
        if (isLockError(e)) reason = lockConflictText() + QStringLiteral("\n") + reason;
        if (refused) refused(who, reason, name);
    });
}

// Without an FbDriver nothing was held, which counts as success.
bool Database::stopHoldingInserts() { return !driver_ || driver_->stopHoldingInserts(); }

// Asks the driver for a held row with this key and gives false when nothing is held or no row is
// found. `columns` is refilled only on success, while `values` is handed to the driver directly.
bool Database::takeHeldInsert(const QString& table, const QStringList& keyColumns, const QVariantList& key, QStringList& columns,
                              QVariantList& values)
{
    // These cheap tests come before the names are converted, since a lookup often meets no held
    // rows.
    if (!driver_ || !driver_->holdingInserts() || driver_->heldRows() == 0) return false;
    std::vector<QByteArray> keys;
    keys.reserve(size_t(keyColumns.size()));
    for (const QString& k : keyColumns) keys.push_back(k.toUpper().toUtf8());
    std::vector<QByteArray> cols;
    if (!driver_->takeHeldRow(table.toUpper().toUtf8(), keys, key, cols, values)) return false;
    columns.clear();
    columns.reserve(qsizetype(cols.size()));
    for (const QByteArray& c : cols) columns << QString::fromUtf8(c);
    return true;
}

HeldInserts::HeldInserts(Database& db, const QStringList& tables, Database::InsertOwner owner, Database::InsertRefused refused)
    : db_(db)
{
    db_.holdInserts(tables, std::move(owner), std::move(refused));
}

// Only the first call reaches the connection. Its result is given once, so a caller must use it
// there: later calls return true whatever it was.
bool HeldInserts::end()
{
    if (!on_) return true;
    on_ = false;
    return db_.stopHoldingInserts();
}

// Runs the statement directly when it has no values, otherwise prepares it and binds by position,
// the first value to the first "?". A failure at either step throws with the statement as context.
QSqlQuery execOn(const QSqlDatabase& db, const QString& statement, const QVariantList& binds)
{
    QSqlQuery q(db);
    // Has to be set before the statement runs. Forward-only spares Qt from keeping rows already
    // passed, so the result can be walked through once, with next().
    q.setForwardOnly(true);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(statement);
    } else {
        ok = q.prepare(statement);
        if (ok) {
            for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
            ok = q.exec();
        }
    }
    if (!ok) throw queryError(q, statement);
    return q;
}

QSqlQuery Database::exec(const QString& statement, const QVariantList& binds)
{
    if (!isOpen()) throw DbError(QStringLiteral("The database is not connected"));
    return execOn(sql(), statement, binds);
}

// Gives the same query for the same text until dropPrepared() runs, which every commit, rollback
// and close of an open connection causes. A reference must not be kept past that; statementEpoch()
// shows whether it happened. A statement that fails to prepare is not stored.
QSqlQuery& Database::prepared(const QString& statement)
{
    auto it = prepared_.find(statement);
    if (it != prepared_.end()) return **it;
    if (!isOpen()) throw DbError(QStringLiteral("The database is not connected"));
    auto q = std::make_shared<QSqlQuery>(sql());
    q->setForwardOnly(true);
    if (!q->prepare(statement)) throw queryError(*q, statement);
    prepared_.insert(statement, q);
    return *q;
}

void Database::dropPrepared()
{
    prepared_.clear();
    // The count changes even if no statement was held, so an unchanged number proves that no drop
    // took place.
    ++preparedDrops_;
}

// Adds the driver's own count to the drops made here, so that a change in either shows up in one
// number a holder can compare with the one it saved.
quint64 Database::statementEpoch() const { return preparedDrops_ + (driver_ ? driver_->statementEpoch() : 0); }

// Gives the first column of the first row. An invalid variant means no row came back, while a NULL
// in the column comes back as the driver's null value.
QVariant Database::scalar(const QString& statement, const QVariantList& binds)
{
    QSqlQuery q = exec(statement, binds);
    if (q.next()) return q.value(0);
    return {};
}

// Maps RDB$FIELD_TYPE codes. The three whole-number codes also carry decimals: code 8 with scale
// -2, or with sub type 1 and scale 0, is Numeric, and only with neither is it Integer.
static ColumnType columnType(int code, int subType, int scale)
{
    switch (code) {
    case 7: return scale < 0 || subType > 0 ? ColumnType::Numeric : ColumnType::SmallInt;
    case 8: return scale < 0 || subType > 0 ? ColumnType::Numeric : ColumnType::Integer;
    case 16: return scale < 0 || subType > 0 ? ColumnType::Numeric : ColumnType::BigInt;
    case 10: return ColumnType::Float;
    case 27: return ColumnType::Double;
    case 12: return ColumnType::Date;
    case 13: return ColumnType::Time;
    case 35: return ColumnType::Timestamp;
    case 14: return ColumnType::Char;
    case 37: return ColumnType::VarChar;
    case 261: return ColumnType::Blob;
    case 23: return ColumnType::Boolean;
    default: return ColumnType::Other;
    }
}

// Whether toUpper would give the text back unchanged without looking further: ASCII with no
// lower-case letter (as the cursors' table names are).
static bool plainUpper(const QString& text)
{
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u >= 0x80 || (u >= u'a' && u <= u'z')) return false;
    }
    return true;
}

// The first call for a table reads the system tables; later ones answer from the cache. The
// reference lasts until forgetMeta(), close() or the next open() clears that cache.
const TableMeta& Database::meta(const QString& table)
{
    // Most calls name a table already known in upper case: looked up as given, without a copy.
    if (plainUpper(table)) {
        auto it = meta_.constFind(table);
        if (it != meta_.constEnd()) return **it;
    }
    const QString key = table.toUpper();
    auto it = meta_.find(key);
    if (it != meta_.end()) return **it;
    auto m = std::make_shared<TableMeta>();
    m->name = key;
    QSqlQuery q = exec(QStringLiteral(
                           "SELECT rf.RDB$FIELD_NAME, f.RDB$FIELD_TYPE, f.RDB$FIELD_SUB_TYPE, f.RDB$FIELD_SCALE, "
                           "f.RDB$CHARACTER_LENGTH, f.RDB$FIELD_LENGTH, rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG "
                           "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                           "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
                       {key});
    while (q.next()) {
        ColumnMeta c;
        // System tables pad their names with blanks, which would make lookups in the index fail.
        c.name = q.value(0).toString().trimmed();
        int scale = q.value(3).toInt();
        c.type = columnType(q.value(1).toInt(), q.value(2).toInt(), scale);
        c.scale = scale;
        // The length in characters comes first, because the field length counts bytes: a
        // VARCHAR(10) in UTF8 has 10 characters but 40 bytes. Types without characters take the
        // byte length.
        c.length = q.value(4).isNull() ? q.value(5).toInt() : q.value(4).toInt();
        // NOT NULL may be declared on the column itself or on the domain it is based on; either
        // one counts.
        c.notNull = q.value(6).toInt() == 1 || q.value(7).toInt() == 1;
        m->index.insert(c.name, int(m->columns.size()));
        m->columns.push_back(c);
    }
    // Thrown before anything is cached, so a table created later is found by the next call.
    if (m->columns.empty()) throw DbError(QStringLiteral("Table %1 does not exist in the database").arg(key));
    QSqlQuery k = exec(QStringLiteral("SELECT s.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS rc "
                                      "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
                                      "WHERE rc.RDB$RELATION_NAME = ? AND rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                                      "ORDER BY s.RDB$FIELD_POSITION"),
                       {key});
    while (k.next()) m->primaryKey << k.value(0).toString().trimmed();
    // Stored only once both queries have succeeded, so an error in between leaves no entry without
    // its primary key.
    meta_.insert(key, m);
    return *m;
}

// Asks the database each time instead of the cache. Views are listed in RDB$RELATIONS as well and
// count as tables here.
bool Database::tableExists(const QString& table)
{
    QVariant v = scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {table.toUpper()});
    return v.toInt() > 0;
}

// For use after the structure has changed. References handed out by meta() end here.
void Database::forgetMeta()
{
    meta_.clear();
    exactColumns_.clear();
}

void Database::attach(Table* t)
{
    // A table attached twice is listed once, so it is not settled twice.
    if (std::find(tables_.begin(), tables_.end(), t) == tables_.end()) tables_.push_back(t);
}

void Database::detach(Table* t) { tables_.erase(std::remove(tables_.begin(), tables_.end(), t), tables_.end()); }

// ---------------------------------------------------------------- read-ahead

void Database::setReadAhead(bool on)
{
    readAhead_ = on;
    // Switching off must also discard what was already read ahead; switching on has nothing to
    // prepare.
    if (!on) {
        dropKeyedReads(this);
        for (Table* t : tables_) t->dropReadAhead();
    }
}

namespace {

// A reading position over a statement's text. It holds only a reference, so the text must outlive
// it; a copy of it can look ahead without moving the original.
struct Words {
    const QByteArray& text;
    int pos = 0;
    // Skips blanks and comments ("--" to the end of the line, "/* ... */").
    void skip()
    {
        const int n = int(text.size());
        while (pos < n) {
            const char c = text[pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                ++pos;
            } else if (c == '-' && pos + 1 < n && text[pos + 1] == '-') {
                while (pos < n && text[pos] != '\n') ++pos;
            } else if (c == '/' && pos + 1 < n && text[pos + 1] == '*') {
                const int end = int(text.indexOf("*/", pos + 2));
                // A comment that is not closed swallows the rest of the text, so no word is found
                // after it.
                pos = end < 0 ? n : end + 2;
            } else {
                break;
            }
        }
    }
    // The next word (letters, digits, '_', '$'), upper case; empty when none.
    QByteArray word()
    {
        // Stops before the first character that belongs to no word and leaves it there. At a quote
        // or bracket the result is therefore empty and the position unmoved.
        skip();
        const int start = pos;
        while (pos < int(text.size())) {
            const char c = text[pos];
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$')
                ++pos;
            else
                break;
        }
        return text.mid(start, pos - start).toUpper();
    }
    // A table name: a word, or a quoted name as written; empty when neither.
    QString name()
    {
        skip();
        if (pos < int(text.size()) && text[pos] == '"') {
            const int end = int(text.indexOf('"', pos + 1));
            if (end < 0) return {};
            // A quoted name keeps its case, while an unquoted one is put in upper case, as the
            // engine itself treats them.
            const QString n = QString::fromUtf8(text.mid(pos + 1, end - pos - 1));
            pos = end + 1;
            return n;
        }
        return QString::fromUtf8(word());
    }
};

// Answers with an empty string for a statement that only reads, the table's name for a write it
// understands, and "*" when the target cannot be told. Procedures and structure changes end up as
// "*", which errs on the side of dropping too much.
QString classify(const QByteArray& text, bool query)
{
    static const QString any = QStringLiteral("*");
    Words w{text};
    const QByteArray first = w.word();
    if (first == "SELECT" || first == "WITH") return query ? QString() : any;
    QString table;
    if (first == "INSERT" || first == "MERGE") {
        if (w.word() == "INTO") table = w.name();
    } else if (first == "DELETE") {
        if (w.word() == "FROM") table = w.name();
    } else if (first == "UPDATE") {
        // Looks ahead on a copy, because UPDATE has two forms. For "update or insert into Stock"
        // the copy reads on and gives "STOCK"; for "update Stock set ..." it meets no OR, and the
        // untouched `w` still stands before the table name.
        Words probe = w;
        if (probe.word() == "OR") {
            if (probe.word() == "INSERT" && probe.word() == "INTO") table = probe.name();
        } else {
            table = w.name();
        }
    }
    return table.isEmpty() ? any : table;
}

} // namespace

// Looks by buffer address first, then by the characters, and reads the text itself only when both
// fail.
QString Database::writtenTable(const QByteArray& text, bool query)
{
    // A prepared statement runs its text again and again from the same buffer: the answer is
    // remembered by the buffer's address, which stays that text's alone while the entry keeps a
    // reference to it (a text that changes is copied to a new buffer first). A text whose buffer
    // is not its own (QByteArray::fromRawData) is looked up by its characters.
    struct ByBuffer {
        QByteArray text;   // the reference that keeps the buffer
        QString table;
    };
    static QHash<const char*, ByBuffer> byBuffer[2];   // by whether the engine called it a query
    static QHash<QByteArray, QString> known[2];
    const int kind = query ? 1 : 0;
    const bool ownBuffer = const_cast<QByteArray&>(text).data_ptr().d_ptr() != nullptr;   // reads, never detaches
    QHash<const char*, ByBuffer>& b = byBuffer[kind];
    if (ownBuffer) {
        auto at = b.constFind(text.constData());
        // An entry at the same address but of another length is not taken as the same text.
        if (at != b.constEnd() && at->text.size() == text.size()) return at->table;
    }
    QHash<QByteArray, QString>& k = known[kind];
    auto it = k.constFind(text);
    QString t;
    if (it != k.constEnd()) {
        t = *it;
    } else {
        // Past 4096 entries the table is emptied as a whole, which bounds its memory; the only
        // cost is classifying texts again.
        if (k.size() > 4096) k.clear();
        t = classify(text, query);
        // A lent buffer is the lender's to change or free: the key keeps its own copy.
        k.insert(ownBuffer ? text : QByteArray(text.constData(), text.size()), t);
    }
    if (ownBuffer) {
        if (b.size() > 4096) b.clear();
        b.insert(text.constData(), ByBuffer{text, t});
    }
    return t;
}

// Called by the driver for executed statements, without a connection to go by. It leaves at once
// when no rows are held anywhere, so ordinary statements cost almost nothing.
void Database::statementRun(const QByteArray& text, bool query)
{
    if (Table::readAheadsAlive() == 0 && keyedReadsHeld() == 0) return;
    if (query) {
        // The common case, told without looking the whole text up: a query that begins "SELECT".
        int i = 0;
        while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == '\r' || text[i] == '\t')) ++i;
        // A blank must follow, so that a longer word beginning with these letters is not taken for
        // SELECT. Forms such as "SELECT(" take the long way and come to the same answer.
        if (i + 6 < text.size() && qstrnicmp(text.constData() + i, "SELECT", 6) == 0) {
            const char c = text[i + 6];
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') return;
        }
    }
    const QString table = writtenTable(text, query);
    if (table.isEmpty()) return;
    // An unknown target becomes an empty name, the same that committedForOthers passes to mean any
    // table.
    const QString which = table == QLatin1String("*") ? QString() : table;
    keyedReadsTableWritten(which);
    // Only a cursor holding a read-ahead has anything to drop (most statements of a run meet none).
    if (Table::readAheadsAlive() == 0) return;
    // A copy: a cursor that drops its read-ahead leaves the list.
    const std::vector<Table*>& holders = cursorsHoldingReadAhead();
    const QVarLengthArray<Table*, 32> shown(holders.begin(), holders.end());
    for (Table* t : shown) t->tableWritten(which);
}

// What this connection committed is seen by the other connections' next SELECTs: their
// read-aheads go.
void Database::committedForOthers()
{
    if (Table::readAheadsAlive() == 0 && keyedReadsHeld() == 0) return;
    // The drop made when the statement ran is not enough: until the commit another connection may
    // have read ahead again and got the old rows. This connection sees its own changes without a
    // commit and is skipped.
    for (Database* d : allDatabases())
        if (d != this) {
            dropKeyedReads(d);
            for (Table* t : d->tables_) t->tableWritten(QString());
        }
}

// "TABLE.COLUMN" in upper case, the key of exactColumns_: made in one piece when both names are
// ASCII (as every name the program asks about is), else as QString::toUpper makes it.
static QString columnKey(const QString& table, const QString& column)
{
    // Sized for ASCII, where upper case keeps the length: "stock" and "Code" fill 5 + 1 + 4
    // characters as "STOCK.CODE". Other letters may grow, as "ß" does to "SS", so the first one
    // found abandons this buffer.
    QString key(table.size() + 1 + column.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (const QString* name : {&table, &column}) {
        for (const QChar ch : *name) {
            const char16_t u = ch.unicode();
            if (u >= 0x80)
                return table.toUpper() + QLatin1Char('.') + column.toUpper();
            *out++ = QChar(u >= u'a' && u <= u'z' ? char16_t(u - (u'a' - u'A')) : u);
        }
        if (name == &table)
            *out++ = QLatin1Char('.');
    }
    return key;
}

// Tells whether the column has collation 0, looking at the column's own setting first and then at
// its domain's. When neither has one the query supplies 0, so such a column counts as exact too.
bool Database::exactTextColumn(const QString& table, const QString& column)
{
    const QString key = columnKey(table, column);
    auto it = exactColumns_.constFind(key);
    if (it != exactColumns_.constEnd()) return *it;
    bool exact = false;   // when it cannot be told, it is not
    try {
        QSqlQuery q = exec(QStringLiteral("SELECT COALESCE(rf.RDB$COLLATION_ID, f.RDB$COLLATION_ID, 0) FROM RDB$RELATION_FIELDS rf "
                                          "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                          "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"),
                           {table.toUpper(), column.toUpper()});
        exact = q.next() && !q.value(0).isNull() && q.value(0).toInt() == 0;
    } catch (const DbError&) {
        // A failed query is not remembered, so the next call asks again; an answer that did
        // arrive, even "no such column", is kept until the cache is cleared.
        return false;
    }
    exactColumns_.insert(key, exact);
    return exact;
}

static QString statusText(const ISC_STATUS* status)
{
    QString text;
    char buf[512];
    const ISC_STATUS* p = status;
    // Each call writes one message and moves `p` to the next, giving 0 at the end. The loop thus
    // joins the whole chain of causes, not just the first.
    while (fb_interpret(buf, sizeof buf, &p)) {
        if (!text.isEmpty()) text += ' ';
        text += QString::fromLocal8Bit(buf);
    }
    return text;
}

namespace {

// The page size of a new company database. Each page a commit has changed is written on its own,
// synchronously (forced writes): the larger page halves those writes for the runs that insert or
// rewrite many rows. The engine's page cache (2048 pages by default) then takes 32 MB instead of
// 16 MB per open database.
constexpr int kNewPageSize = 16384;

} // namespace

// Creates the database through the engine's C interface, as there is nothing yet for a Qt
// connection to open. An existing local file is refused beforehand; on a server the engine has to
// decide.
void Database::createDatabaseFile(const QString& name, const QString& user, const QString& password)
{
    QString host, path;
    splitName(name, host, path);
    if (host.isEmpty() && QFileInfo::exists(path))
        throw DbError(QStringLiteral("The database file %1 already exists").arg(path));
    // Doubles each quote inside the value so that it cannot end the literal early: it's becomes
    // 'it''s'.
    auto quote = [](QString s) { return QStringLiteral("'") + s.replace('\'', QStringLiteral("''")) + QStringLiteral("'"); };
    // The page size goes into the text before the quoted values, which are put in in one pass.
    const QString stmt = (QStringLiteral("CREATE DATABASE %1 USER %2 PASSWORD %3 PAGE_SIZE ") + QString::number(kNewPageSize)
                          + QStringLiteral(" DEFAULT CHARACTER SET UTF8"))
                             .arg(quote(name), quote(user), quote(password));
    const QByteArray bytes = stmt.toUtf8();
    ISC_STATUS_ARRAY status{};
    // Both handles start at zero because no connection exists yet; creating the database fills in
    // `db`.
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, bytes.constData(), SQL_DIALECT_V6, nullptr)) {
        throw DbError(QStringLiteral("Cannot create the database %1: %2").arg(path, statusText(status)));
    }
    ISC_STATUS_ARRAY status2{};
    // Creation leaves the database attached, so it is detached here and open() can connect to it
    // in the usual way. This uses a status array of its own, and its outcome does not affect the
    // result.
    isc_detach_database(status2, &db);
}

} // namespace qv
