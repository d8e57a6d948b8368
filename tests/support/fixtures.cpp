#include "support/fixtures.h"

#include "platform/folders.h"
#include "platform/settings.h"

#include <QAtomicInt>

namespace qvtest {

QString uniqueConnectionName(const QString& base)
{
    static QAtomicInt n;
    return base + QString::number(n.fetchAndAddRelaxed(1));
}

TempRoot::TempRoot() { qv::setRootFolder(dir_.path()); }
TempRoot::~TempRoot() { qv::setRootFolder(QString()); }

ScriptedDialogsGuard::ScriptedDialogsGuard()
{
    auto d = std::make_unique<qv::ScriptedDialogs>();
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
