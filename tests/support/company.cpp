/*
 * Supplies tests with company databases as files on disk. The full schema is built on the first
 * request for the template, and each test company then starts as a copy of that file. A partial
 * database skips the template and creates just the listed tables.
 */
#include "support/company.h"

#include "db/schema.h"
#include "platform/settings.h"
#include "support/fixtures.h"

#include <QFile>
#include <stdexcept>

namespace qvtest {

QString companyTemplateFile()
{
    static QTemporaryDir dir;
    // A local static runs this once; if it throws, the next call tries again.
    static const QString file = [] {
        if (!dir.isValid()) throw std::runtime_error("cannot make a folder for the template company");
        const QString f = dir.filePath(QStringLiteral("template.fdb"));
        qv::createCompanyDatabase(f);
        return f;
    }();
    return file;
}

TempCompany::TempCompany(bool open)
{
    if (!dir_.isValid()) throw std::runtime_error("cannot make a folder for the test company");
    file_ = dir_.filePath(QStringLiteral("vavarod.iru"));
    if (!QFile::copy(companyTemplateFile(), file_)) throw std::runtime_error("cannot copy the template company");
    QFile::setPermissions(file_, QFile::ReadOwner | QFile::WriteOwner);
    dm_ = std::make_unique<qv::Tqvdtm>(uniqueConnectionName(QStringLiteral("company")));
    dm_->ibquorin.setDatabaseName(file_);
    if (open) dm_->ibquorin.open();
}

// The data module goes before dir_ removes the folder that holds its database file.
TempCompany::~TempCompany() { dm_.reset(); }

QString createDatabaseWithTables(const QString& folder, const QStringList& tables)
{
    const QString file = folder + QStringLiteral("/partial.fdb");
    qv::Database::createDatabaseFile(file, qv::dbAdminUser(), qv::dbAdminPassword());
    qv::Database db(uniqueConnectionName(QStringLiteral("partial")));
    db.setDatabaseName(file);
    db.open();
    qv::createTables(db, tables);
    // Closed here, so the caller opens the file on a connection of its own.
    db.close();
    return file;
}

} // namespace qvtest
