#include "db/separateread.h"

#include "db/database.h"
#include "db/execon.h"
#include "db/fbdriver.h"

#include <QSqlError>

namespace qv {

ConnectionLogin ConnectionLogin::of(const Database& db)
{
    ConnectionLogin l;
    QString host, path;
    Database::splitName(db.databaseName(), host, path);
    l.host = db.openedServer();
    l.path = path;
    l.user = db.openedUser();
    l.password = db.openedPassword();
    return l;
}

SeparateConnection::SeparateConnection(const ConnectionLogin& login, std::shared_ptr<const std::atomic<bool>> stop)
    : stop_(std::move(stop))
{
    static std::atomic<quint64> serial{0};
    name_ = QStringLiteral("qv-separate-read-%1").arg(++serial);
    auto* driver = new FbDriver();
    // Reads only: a read-only read-committed transaction holds back no garbage collection and
    // waits for no lock (it reads the last committed version of a row another transaction holds).
    driver->setTransactionOptions(TransactionOptions{0, true});
    db_ = QSqlDatabase::addDatabase(driver, name_);
    db_.setHostName(login.host);
    db_.setDatabaseName(login.path);
    db_.setUserName(login.user);
    db_.setPassword(login.password);
    if (!db_.open()) {
        const QSqlError e = db_.lastError();
        QString t = e.databaseText().trimmed();
        if (t.isEmpty())
            t = e.text();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(QStringLiteral("Cannot open the database %1: %2").arg(login.path, t));
    }
    if (!db_.transaction()) {
        const QString t = db_.lastError().text();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
        throw DbError(QStringLiteral("Cannot start a transaction: ") + t);
    }
}

SeparateConnection::~SeparateConnection()
{
    if (db_.isOpen()) {
        // Nothing was written: the end of the transaction only lets its snapshot go.
        if (!db_.commit())
            db_.rollback();
        db_.close();
    }
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
}

QSqlQuery SeparateConnection::exec(const QString& sql, const QVariantList& binds)
{
    checkStop();
    return execOn(db_, sql, binds);
}

void SeparateConnection::checkStop() const
{
    if (stopAsked())
        throw DbError(QStringLiteral("The read was stopped"));
}

} // namespace qv
