/*
 * Gives each test a working company database of its own and takes it down again, and adds small
 * file tools for checking what a backup or restore left behind. SetUp copies a template database,
 * fills the shared context with the same company, year and period as the rows it inserts
 * afterwards, and connects in between. The statement helpers share the data module's one
 * connection, so a test that closes or repoints it has to reconnect before using them; markersIn
 * is the exception and opens its own.
 */
#pragma once
// A company ABC in a temporary root folder (files/ABC/vavarod.iru, its company, parameter and
// settings rows), connected through the session's data module, with scripted dialogs; and the
// helpers the backup and restore tests share: file hashes, rows of a marker table, zips made by
// hand.
#include "common/connect.h"
#include "common/context.h"
#include "common/session.h"
#include "db/qvdtmscr.h"
#include "platform/folders.h"
#include "platform/settings.h"
#include "support/company.h"
#include "support/fixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace qvtest {

// An unreadable file gives an empty array, while an empty file still gives 64 hex digits, so the
// two can be told apart.
inline QByteArray fileHash(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

struct ZipEntry {
    QString name;
    QByteArray bytes;
    bool store = false;   // stored (not deflated)
};

// Writes a zip of the given entries.
inline bool writeZip(const QString& file, const std::vector<ZipEntry>& entries)
{
    QFile::remove(file);
    int err = 0;
    // ZIP_EXCL makes zip_open fail on an existing file, hence the removal first.
    zip_t* za = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_EXCL, &err);
    if (!za)
        return false;
    // libzip does not copy a buffer passed with 0 as its last argument and reads it only in
    // zip_close, so the bytes must live until then.
    std::vector<QByteArray> keep;
    for (const ZipEntry& e : entries) {
        keep.push_back(e.bytes);
        zip_source_t* s = zip_source_buffer(za, keep.back().constData(), zip_uint64_t(keep.back().size()), 0);
        const zip_int64_t i = zip_file_add(za, e.name.toUtf8().constData(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0)
            return zip_discard(za), false;
        zip_set_file_compression(za, zip_uint64_t(i), e.store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(za) == 0;
}

inline QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CompanyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qv::resetContext();
        folder = qv::joinPath(qv::filesFolder(), QStringLiteral("ABC"));
        QDir().mkpath(folder);
        dbfile = qv::joinPath(folder, QStringLiteral("vavarod.iru"));
        ASSERT_TRUE(QFile::copy(companyTemplateFile(), dbfile));
        // QFile::copy carries the template's permissions over, and a read-only template would give
        // a database that cannot be written.
        QFile(dbfile).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qv::Context& c = qv::ctx();
        c.dbfile = dbfile;
        c.dbfolder = folder;
        c.c2comp = QStringLiteral("ABC");
        c.compfolder = QStringLiteral("ABC");
        c.c2taxyear = 2025;
        c.viewyear = 2025;
        c.c2period = 3;
        c.c2paydate = QStringLiteral("31/03/2025");
        c.today = QStringLiteral("12/04/2025");
        c.p7flag87 = QStringLiteral("Y");
        c.p7flag88 = QStringLiteral("N");
        c.c2paid = QStringLiteral("M");
        qv::b71connect();
        sql(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2COUNTRY, C2PAID) "
                           "values ('ABC', 'Company ABC', 2025, 3, '31/03/2025', 'Zim', 'M')"));
        sql(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87, P7FLAG88) values ('ABC', 'Y', 'N')"));
        // Whatever rows the template brought go first, so stamp() can only find the one inserted
        // next.
        sql(QStringLiteral("delete from QVQUEST"));
        sql(QStringLiteral("insert into QVQUEST (Q1COMP, Q1SEQ, Q1BACKMAX, Q1BACKCOUNT, Q1BACKDATE, Q1BACKTIME, Q1BACKFOLDER) "
                           "values ('ABC', '0', 10, 7, '01/01/2025', '08:00:00', '2412AG')"));
    }
    void TearDown() override
    {
        // The connection is closed while the context still describes it; the reset comes last.
        qv::dm().closeAll();
        if (qv::dm().ibquorin.isOpen())
            qv::dm().ibquorin.close();
        qv::resetContext();
    }
    // Commits at once, so that a second connection to the file, such as the one in markersIn, sees
    // the change.
    void sql(const QString& statement, const QVariantList& binds = {})
    {
        qv::dm().closeAll();
        qv::dm().ibquorin.exec(statement, binds);
        qv::dm().ibquorin.commit();
    }
    QVariant value(const QString& statement, const QVariantList& binds = {}) { return qv::dm().ibquorin.scalar(statement, binds); }
    QString text(const QString& statement)
    {
        return value(statement).toString().trimmed();
    }
    // Marker rows: QVUSAGE rows of company ABC numbered from..to.
    void addMarkers(int from, int to)
    {
        for (int i = from; i <= to; ++i)
            qv::dm().ibquorin.exec(QStringLiteral("insert into QVUSAGE (U2COMP, U2OPTION, U2YEAR) values ('ABC', ?, 2025)"), {i});
        qv::dm().ibquorin.commit();
    }
    // Counts the whole table, whatever the company, so it equals the markers added only while the
    // template holds none.
    int markers() { return value(QStringLiteral("select count(*) from QVUSAGE")).toInt(); }
    // The markers of another database file, read on a connection of its own.
    static int markersIn(const QString& file)
    {
        qv::Database db(uniqueConnectionName(QStringLiteral("markers")));
        db.setDatabaseName(file);
        db.useAdminCredentials();
        db.open();
        const int n = db.scalar(QStringLiteral("select count(*) from QVUSAGE")).toInt();
        db.close();
        return n;
    }
    QString stamp() { return text(QStringLiteral("select Q1BACKFOLDER from QVQUEST where Q1COMP = 'ABC'")); }

    // Declared first and so destroyed last, after TearDown has closed the database lying inside
    // it.
    TempRoot root;
    ScriptedDialogsGuard dialogs;
    QString folder, dbfile;
};

} // namespace qvtest
