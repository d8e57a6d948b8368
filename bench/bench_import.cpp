// The standard import of 10,000 employees x 5 lines ("Allowance" with "All Allowances" "Yes",
// five codes, clearing on) through the run function (file read whole, check pass, one write
// transaction), against writing the same 50,000 QVEARN rows with one prepared bound INSERT in one
// transaction. Prints both times, the file size, the peak memory and, last, "ratio <x>" (target:
// the import within 3x).
//   bench_import [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "input/importrun.h"
#include "platform/dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using benchfixture::number;
using benchfixture::timeIt;
const int kCodes[5] = {3, 4, 6, 8, 9};
double amountOf(int i, int k) { return 10.0 + (i * 37 + k * 101) % 90000 / 100.0; }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    benchfixture::addImportCompany(db);
    for (int code : kCodes)
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC, A1TYPE, A1BIGRATE) values ('ABC', ?, 'Allowance', '', 1)"), {code});
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1ENDYR, M1ABSENT) values "
                                              "('ABC', ?, 'Employee', '  1', 0, 'N')"));
    QByteArray csv = "No,Code,Amount,Name\n";
    for (int i = 1; i <= employees; ++i) {
        m.bindValue(0, number(i));
        m.exec();
        for (int k = 0; k < 5; ++k)
            csv += QStringLiteral("%1,%2,%3,Employee\n").arg(number(i)).arg(kCodes[k]).arg(amountOf(i, k), 0, 'f', 2).toLatin1();
    }
    db.commit();
    const QString path = scratch.filePath(QStringLiteral("bench.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(csv);
    f.close();

    qv::import::ImportOptions o;
    o.entry = QStringLiteral("Allowance");
    o.all = true;
    o.remove = true;
    o.pptIncluded = false;
    qv::import::ImportResult r;
    const double run = timeIt([&] { r = qv::import::runImport(o, path); });
    const long long stored = db.scalar(QStringLiteral("select count(*) from QVEARN")).toLongLong();
    db.exec(QStringLiteral("delete from QVEARN"));
    db.commit();

    const double direct = timeIt([&] {
        QSqlQuery& q = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', ?, ?, ?, 0, ?)"));
        for (int i = 1; i <= employees; ++i)
            for (int k = 0; k < 5; ++k) {
                q.bindValue(0, number(i));
                q.bindValue(1, k + 1);
                q.bindValue(2, kCodes[k]);
                q.bindValue(3, amountOf(i, k));
                q.exec();
            }
        db.commit();
    });
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("employees %d, lines %d written %d, rows %lld, committed %s\n", employees, employees * 5, r.written, stored,
                r.committed ? "yes" : "no");
    std::printf("file %lld KB, peak memory %ld KB\n", (long long)(csv.size() / 1024), u.ru_maxrss);
    std::printf("import %.0f ms, direct insert %.0f ms\n", run, direct);
    std::printf("ratio %.2f\n", run / std::max(direct, 1.0));
    return r.committed && stored == employees * 5LL ? 0 : 1;
}
