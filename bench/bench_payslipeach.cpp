// Individual PDF payslips (reports/payslips/payslipeach.h, no e-mail) of 2,000 employees against the
// whole-run PDF of the same employees in the bordered layout. Prints the times and, last,
// "ratio <x>": individual over whole-run (target: within 4x).
//   bench_payslipeach [employees] [folder]
// With a folder the individual PDFs are copied there (to compare the files of two builds).
#include "common/session.h"
#include "db/schema.h"
#include "payslipbench.h"
#include "platform/dialogs.h"
#include "platform/folders.h"
#include "platform/progress.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>

namespace {

// The bordered payslips to PDF, whole or one file per employee; ms, or -1 when nothing printed.
double printBordered(bool each)
{
    return payslipbench::printPayslips([&](qv::PayslipRequest& r) {
        r.typeletter = QStringLiteral("B");
        r.onepdfeach = each ? QStringLiteral("Y") : QStringLiteral("N");
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 2000;
    QTemporaryDir dir;
    qv::setRootFolder(dir.path());
    qv::ensureRootFolders();
    const QString file = dir.filePath(QStringLiteral("bench.iru"));
    qv::createCompanyDatabase(file);
    qv::ScopedSession session;
    qv::progress().setProcessEvents(false);
    qv::setDialogs(std::make_unique<qv::ScriptedDialogs>());
    qv::Database& db = qv::dm().ibquorin;
    db.setDatabaseName(file);
    db.open();
    // The individual PDFs go to the company's own folder of the pay frequency.
    qv::ctx().c2paid = QStringLiteral("M");
    qv::ctx().compfolder = QStringLiteral("ABC");
    payslipbench::makePayslipCompany(db, dir, employees);
    const double whole = printBordered(false);
    std::printf("whole-run PDF, %d employees: %.0f ms\n", employees, whole);
    const double each = printBordered(true);
    std::printf("individual PDFs: %.0f ms, %d files\n", each, int(qv::payslipreq().pdffiles.size()));
    if (whole < 0 || each < 0 || int(qv::payslipreq().pdffiles.size()) != employees) {
        std::printf("a run printed nothing or not every employee\n");
        return 1;
    }
    if (argc > 2) {
        const QDir keep(QString::fromLocal8Bit(argv[2]));
        keep.mkpath(QStringLiteral("."));
        for (const QString& f : qv::payslipreq().pdffiles) {
            const QString to = keep.filePath(QFileInfo(f).fileName());
            QFile::remove(to);
            QFile::copy(f, to);
        }
    }
    std::printf("ratio %.2f\n", each / whole);
    return 0;
}
