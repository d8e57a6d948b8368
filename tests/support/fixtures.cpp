/*
 * Provides the set-up and clean-up that tests share: constructors put a root folder, scripted
 * dialogs or an open database in place, and destructors take them away again.
 */
#include "support/fixtures.h"

#include "db/schema.h"
#include "platform/folders.h"
#include "platform/settings.h"

#include <QAtomicInt>
#include <QRegularExpression>

namespace qvtest {

QString uniqueConnectionName(const QString& base)
{
    // One counter serves every base name: "company" may get company0 and "partial" then partial1.
    // Qt replaces a connection whose name is used twice.
    static QAtomicInt n;
    return base + QString::number(n.fetchAndAddRelaxed(1));
}

void recreateWithNarrowPasswords(qv::Database& db)
{
    static const QRegularExpression hashed(QStringLiteral("\\b(C2PASSWORD|C2SUPERPASS|P7PWDA|P7PWDB) VARCHAR\\(100\\)"));
    for (const char* name : {"QVCOMPANY", "QVPARAM"}) {
        db.exec(QStringLiteral("DROP TABLE ") + QLatin1String(name));
        // Firebird carries out DDL at commit, so the drop is committed before the same table is
        // created.
        db.commit();
        QString sql = qv::schema::createTableSql(qv::schema::table(QLatin1String(name)));
        sql.replace(hashed, QStringLiteral("\\1 CHAR(6)"));
        db.exec(sql);
        db.commit();
    }
    db.forgetMeta();
}

TempRoot::TempRoot() { qv::setRootFolder(dir_.path()); }
TempRoot::~TempRoot() { qv::setRootFolder(QString()); }

ScriptedDialogsGuard::ScriptedDialogsGuard()
{
    auto d = std::make_unique<qv::ScriptedDialogs>();
    // Ownership moves to setDialogs, so a plain pointer is kept for the accessors.
    d_ = d.get();
    previous_ = qv::setDialogs(std::move(d));
}

ScriptedDialogsGuard::~ScriptedDialogsGuard() { qv::setDialogs(std::move(previous_)); }

TempDatabase::TempDatabase(const QString& connectionName)
{
    file_ = dir_.filePath(QStringLiteral("test.fdb"));
    qv::Database::createDatabaseFile(file_, qv::dbAdminUser(), qv::dbAdminPassword());
    db_ = std::make_unique<qv::Database>(uniqueConnectionName(connectionName));
    db_->setDatabaseName(file_);
    db_->open();
}

TempDatabase::~TempDatabase() { db_.reset(); }

} // namespace qvtest
