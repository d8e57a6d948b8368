#pragma once
// Shared test helpers: a temporary root folder, scripted dialogs and empty databases.
//
// Sessions: every test runs in a company session of its own (testmain.cpp ends the current one
// before and after each test; the first use of ctx() or dm() begins a fresh one). A fixture that
// wants its session's end in its own order holds one (common/session.h):
//     qv::ScopedSession session;   // declared after what must outlive it (files, root folder)
#include "db/database.h"
#include "platform/dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// GoogleTest prints texts as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace qvtest {

// A temporary folder that is the program's root folder for the life of the object.
class TempRoot {
public:
    TempRoot();
    ~TempRoot();
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// Installs scripted dialogs for the life of the object.
class ScriptedDialogsGuard {
public:
    ScriptedDialogsGuard();
    ~ScriptedDialogsGuard();
    qv::ScriptedDialogs& operator*() { return *d_; }
    qv::ScriptedDialogs* operator->() { return d_; }

private:
    qv::ScriptedDialogs* d_;
    std::unique_ptr<qv::Dialogs> previous_;
};

// A new, empty database file in a temporary folder with an open connection.
class TempDatabase {
public:
    explicit TempDatabase(const QString& connectionName = QStringLiteral("test"));
    ~TempDatabase();
    qv::Database& db() { return *db_; }
    QString fileName() const { return file_; }
    void exec(const QString& sql) { db_->exec(sql); }

private:
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<qv::Database> db_;
};

// Re-creates QVCOMPANY and QVPARAM empty, with the six-character password columns that databases
// had before the passwords were hashed (upgrade step 837).
void recreateWithNarrowPasswords(qv::Database& db);

// A unique connection name for each use.
QString uniqueConnectionName(const QString& base);

} // namespace qvtest
