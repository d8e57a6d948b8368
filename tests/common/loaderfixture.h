#pragma once
// A company database under a temporary root folder for the tests of the context loaders: the full
// schema is built once per test binary and copied into files/<folder>/vavarod.iru for each test;
// the data module of the test's own session is connected to it.
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/folders.h"
#include "support/fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace h6test {

inline QString templateDatabase()
{
    static QTemporaryDir dir;
    static QString file = [] {
        const QString f = dir.filePath(QStringLiteral("template.iru"));
        qv::createCompanyDatabase(f);
        return f;
    }();
    return file;
}

class LoaderTest : public ::testing::Test {
protected:
    qvtest::TempRoot root;
    qvtest::ScriptedDialogsGuard dialogs;
    qv::ScopedSession session;   // ends before the root folder goes

    void SetUp() override { QDir().mkpath(qv::filesFolder()); }

    void TearDown() override
    {
        qv::dm().closeAll();
        qv::dm().ibquorin.close();
    }

    // A copy of the empty company database in files/<folder>/vavarod.iru.
    QString placeDatabase(const QString& folder)
    {
        const QString dir = qv::joinPath(qv::filesFolder(), folder);
        QDir().mkpath(dir);
        const QString file = qv::joinPath(dir, QStringLiteral("vavarod.iru"));
        QFile::remove(file);
        EXPECT_TRUE(QFile::copy(templateDatabase(), file));
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return file;
    }

    // Connects the data module to a file.
    void connectFile(const QString& file)
    {
        qv::ctx().dbfile = file;
        qv::b71connect();
    }

    // Company "ABC" (Abc Traders, period 3 of tax year 2025, paid 31/03/2025) with its parameter
    // record, in its own database, connected.
    void connectAbcTraders()
    {
        connectFile(placeDatabase(QStringLiteral("ABC")));
        addCompany(QStringLiteral("ABC"), QStringLiteral("Abc Traders"), 2025, 3, QStringLiteral("31/03/2025"));
        addParam(QStringLiteral("ABC"));
    }

    void sql(const QString& statement, const QVariantList& binds = {})
    {
        qv::dm().ibquorin.exec(statement, binds);
        qv::dm().ibquorin.commit();
    }

    QVariant value(const QString& statement, const QVariantList& binds = {})
    {
        return qv::dm().ibquorin.scalar(statement, binds);
    }

    void addCompany(const QString& code, const QString& name = QStringLiteral("Test Company"), int taxyear = 2025,
                    int period = 3, const QString& paydate = QStringLiteral("31/03/2025"))
    {
        sql(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, C2PAID, "
                           "C2SW) values (?, ?, ?, ?, ?, 'Zim', 'M', 'S')"),
            {code, name, taxyear, period, paydate});
    }

    void addParam(const QString& code) { sql(QStringLiteral("insert into QVPARAM (P7COMP) values (?)"), {code}); }
};

} // namespace h6test
