#pragma once
// A company database for a test: the full schema (every table, DBVER at the current version) is
// built once per test binary into a template file, and each TempCompany gets its own copy of that
// file with a data module open on it. A database test thus costs a file copy, not a schema build.
#include "db/qvdtmscr.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace qvtest {

// The template company database of this test binary (built on first use; do not write to it).
QString companyTemplateFile();

class TempCompany {
public:
    // open: connect the data module's connection at once.
    explicit TempCompany(bool open = true);
    ~TempCompany();
    TempCompany(const TempCompany&) = delete;
    TempCompany& operator=(const TempCompany&) = delete;

    qv::Tqvdtm& dm() { return *dm_; }
    qv::Database& db() { return dm_->ibquorin; }
    QString fileName() const { return file_; }
    QString folder() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<qv::Tqvdtm> dm_;
};

// A new database file holding only the given tables of the schema (no DBVER unless listed).
// Returns the file name inside `folder`.
QString createDatabaseWithTables(const QString& folder, const QStringList& tables);

} // namespace qvtest
