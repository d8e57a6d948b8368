// A company of about 100 MB (600,000 QVTRAN history rows): the verified backup (gbak's copy,
// restored and checked, zipped, read back) and the staged restore (extracted, validated with gfix,
// checked, kept and renamed) against a plain copy and zip of the file and a plain unzip and copy
// back. Prints the times and, last, "ratio <x>" (checked backup + restore over plain; target
// within 6x). Usage: bench_backup [rows]
#include "backup/backupfiles.h"
#include "db/database.h"
#include "db/schema.h"
#include "db/upgradesteps.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <zip.h>

namespace {

// Runs f once and returns the elapsed wall time in milliseconds with its fraction: 2,500,000 ns
// gives 2.5.
double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// Stops the program with status 1 at the first failed step, so later steps can rely on the files
// the earlier ones made and no ratio is printed for a failed run.
void check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", what);
        std::exit(1);
    }
}

} // namespace

// The steps share one working file: it is filled, backed up, replaced by the staged restore, and
// that restored file is then what the plain copy and zip reads.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 600000;
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("vavarod.iru"));
    qv::createCompanyDatabase(work);
    {
        // The connection lives only in this block, so it is closed and gone before the file is
        // copied, backed up or replaced.
        qv::Database db(QStringLiteral("bench"));
        db.setDatabaseName(work);
        db.useAdminCredentials();
        db.open();
        db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME) values ('ABC', 'Bench company')"));
        const QString insert(QStringLiteral(
            "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1NETSAL, T1ALLOWS, T1GROSS, T1DEDNS, "
            "T1PAYE, T1AIDS, T1NET, T1PENSIONE, T1PENSIONC, T1NSSAE, T1NSSAC, T1PPT, T1COST, T1PAYDATE) "
            "values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '  1', 'ADMIN ', ?)"));
        // Counts rows over all three loops, each of which tests it, so filling stops at exactly
        // the number asked for. An employee takes 10 years * 12 periods = 120 rows: 600,000 rows
        // make 5,000 employees, and 130 rows make one full employee and ten periods of a second.
        int n = 0;
        for (int number = 1; n < rows; ++number)
            for (int year = 2015; year < 2025 && n < rows; ++year)
                for (int period = 1; period <= 12 && n < rows; ++period, ++n) {
                    const double s = 1000.0 + number + period;
                    QSqlQuery& ins = db.prepared(insert);   // a commit ends the prepared statements
                    ins.bindValue(0, QString::number(number).rightJustified(5, QLatin1Char(' ')));
                    ins.bindValue(1, year);
                    ins.bindValue(2, period);
                    // Parameters 3 to 14 are the twelve amounts, each a different multiple of s.
                    // For employee 1 in period 1, s is 1002, so the first is 1002 / 7 = 143.14 and
                    // the last 1002 * 12 / 7 = 1717.71.
                    for (int i = 3; i < 15; ++i)
                        ins.bindValue(i, s * (i - 2) / 7.0);
                    ins.bindValue(15, QStringLiteral("25/%1/%2").arg(period, 2, 10, QLatin1Char('0')).arg(year));
                    ins.exec();
                    // True on every 50,000th row, as n is raised only after the body; the commit
                    // after the loops takes whatever remains.
                    if (n % 50000 == 49999)
                        db.commit();
                }
        db.commit();
        db.close();
    }
    // QFile::copy does not overwrite, so a file already at that path stays as it is.
    if (const QByteArray keep = qgetenv("BENCH_BACKUP_KEEP"); !keep.isEmpty())
        QFile::copy(work, QString::fromLocal8Bit(keep));   // the company file, for trying the tools by hand
    std::printf("company file: %.1f MB, %d history rows\n", double(QFileInfo(work).size()) / 1048576.0, rows);

    // The verified backup and the staged restore.
    const QString zip = dir.filePath(QStringLiteral("ABC quorinm.zip"));
    qv::VerifiedZipRequest b;
    b.database = work;
    b.company = QStringLiteral("ABC");
    b.zipFile = zip;
    QElapsedTimer stages;
    stages.start();
    // restart() returns the time since the previous checkpoint and starts again, so each line
    // shows one stage, not a running total.
    b.checkpoint = [&stages](const char* point) { std::printf("  backup %-10s %9lld ms\n", point, stages.restart()); };
    bool ok = false;
    const double backup = timeIt([&] { ok = qv::writeVerifiedZip(b).ok; });
    check(ok, "verified backup");
    qv::StagedRestoreRequest r;
    r.source = zip;
    r.company = QStringLiteral("ABC");
    // The restore goes over the very file the backup was made from.
    r.workingFile = work;
    r.ourVersion = qv::upgrade::kCurrentVersion;
    r.checkpoint = [&stages](const char* point) { std::printf("  restore %-9s %9lld ms\n", point, stages.restart()); };
    // Drops the time since the last backup checkpoint, so that the first restore stage starts from
    // zero.
    stages.restart();
    const double restore = timeIt([&] { ok = qv::restoreStaged(r).ok; });
    check(ok, "staged restore");

    // A plain copy zipped, and a plain unzip copied back.
    const QString plainZip = dir.filePath(QStringLiteral("plain.zip"));
    const double plainBackup = timeIt([&] {
        const QString copy = dir.filePath(QStringLiteral("copy.iru"));
        check(QFile::copy(work, copy), "copy");
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(plainZip).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        zip_source_t* s = zip_source_file(za, QFile::encodeName(copy).constData(), 0, -1);
        const zip_int64_t i = zip_file_add(za, "vavarod.iru", s, 0);
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_DEFLATE, 0);
        // libzip reads and compresses the source only in zip_close, so the copy must exist until
        // here and is removed afterwards.
        check(zip_close(za) == 0, "plain zip");
        QFile::remove(copy);
    });
    const double plainRestore = timeIt([&] {
        int err = 0;
        zip_t* za = zip_open(QFile::encodeName(plainZip).constData(), ZIP_RDONLY, &err);
        // The plain zip holds a single entry, so index 0 is the company file.
        zip_file_t* zf = zip_fopen_index(za, 0, 0);
        const QString out = dir.filePath(QStringLiteral("unzipped.iru"));
        QFile f(out);
        f.open(QIODevice::WriteOnly);
        QByteArray buf(1 << 20, Qt::Uninitialized);
        zip_int64_t got;
        while ((got = zip_fread(zf, buf.data(), zip_uint64_t(buf.size()))) > 0)
            f.write(buf.constData(), got);
        zip_fclose(zf);
        // Nothing was changed in the archive, so it is released without writing.
        zip_discard(za);
        // Flushes the buffered end of the file before it is copied back.
        f.close();
        // QFile::copy fails when the target exists, so the working file has to go first.
        QFile::remove(work);
        check(QFile::copy(out, work), "copy back");
        QFile::remove(out);
    });
    std::printf("verified backup      %9.0f ms\n", backup);
    std::printf("staged restore       %9.0f ms\n", restore);
    std::printf("plain copy and zip   %9.0f ms\n", plainBackup);
    std::printf("plain unzip and copy %9.0f ms\n", plainRestore);
    // Backup and restore are summed on each side before dividing, so the slower half weighs more.
    // The target is not enforced: the status is 0 whatever the ratio.
    std::printf("ratio %.2f\n", (backup + restore) / (plainBackup + plainRestore));
    return 0;
}
