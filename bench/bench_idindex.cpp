// The ID-index rebuild (the "U" step of the ID-number import) for a company of N employees and
// for one of 4N: the time should grow with the staff, not with its square. Prints both times and,
// last, "ratio <x>": the larger time over four times the smaller (target: within 2).
//   bench_idindex [employees of the smaller company, 1,000 without one]
#include "benchfixture.h"
#include "common/context.h"
#include "employees/idindexes.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Staff numbered from..to, each with an ID number of the usual length.
void addStaff(qv::Database& db, int from, int to)
{
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1ENDYR, M1ABSENT, M1IDNO) values "
                                              "('ABC', ?, 'Employee', '  1', 0, 'N', ?)"));
    for (int i = from; i <= to; ++i) {
        m.bindValue(0, number(i));
        m.bindValue(1, QStringLiteral("63-%1K%2").arg(i, 6, 10, QLatin1Char('0')).arg(i % 7));
        m.exec();
    }
    db.commit();
}

double bestRebuild()
{
    double best = 1e18;
    for (int i = 0; i < 3; ++i) {
        qv::ctx().staffscope = QStringLiteral("A");
        best = std::min(best, timeIt([] { qv::d41makeidtbl(); }));
    }
    return best;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 1000;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::ctx().c2comp = QStringLiteral("ABC");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values ('ABC', 'Bench', 2025, 3, 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
    db.commit();

    addStaff(db, 1, employees);
    qv::ctx().staffscope = QStringLiteral("A");
    qv::d41makeidtbl();   // the first run reads the tables' descriptions
    const double small = bestRebuild();
    addStaff(db, employees + 1, 4 * employees);
    const double large = bestRebuild();
    const long long entries = db.scalar(QStringLiteral("select count(*) from QVIDNUMBER where I2COMP = 'ABC'")).toLongLong();
    std::printf("employees %d: %.0f ms; %d: %.0f ms; entries %lld\n", employees, small, 4 * employees, large, entries);
    std::printf("ratio %.2f\n", large / std::max(4 * small, 1.0));
    return entries == 4LL * employees ? 0 : 1;
}
