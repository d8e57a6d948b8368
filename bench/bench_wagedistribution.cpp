// The wage distribution of a two-currency company over 10,000 employees x 12 periods
// (reports/ytd/wagedistribution.h: the periods' usage letters and rates read once, every QVTRAN row of
// the range with the employee's sex in one bound query, the incomes converted and counted by band,
// sex and pay point in memory) against a plain SELECT of the same QVTRAN rows summed per employee,
// each the best of three runs. The run processes no events per row and never sleeps. Prints the
// times and, last, "ratio <x>" (target: within 3x).
//   bench_wagedistribution [employees]
#include "benchfixture.h"

#include "common/context.h"
#include "reports/ytd/wagedistribution.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.p7flag122 = QStringLiteral("E");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG122) values ('ABC', 'E')"));
    for (const char* ppt : {"  1", "  2", "  3", "  4"})
        db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, 'Pay Point')"), {QString::fromLatin1(ppt)});
    for (int p = 1; p <= 12; ++p) {
        db.exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3CROSSRATE) values ('ABC', 2025, ?, ?)"), {p, 25.0 + p});
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, ?)"),
                {p, p % 4 == 0 ? QStringLiteral("A") : QStringLiteral("E")});
    }
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1SEX) "
                                                  "values ('ABC', ?, 'Employee', 'A', ?, 'Y', ?)"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PPT, T1GROSS, T1NSTGROSS, T1RTGROSS) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            const QString n = number(i), ppt = QStringLiteral("  %1").arg(1 + i % 4);
            m.bindValue(0, n);
            m.bindValue(1, ppt);
            m.bindValue(2, i % 2 ? QStringLiteral("M") : QStringLiteral("F"));
            m.exec();
            for (int p = 1; p <= 12; ++p) {
                const double nst = 10.0 + (i * 7 + p) % 90, rt = 100.0 * ((i + p) % 30);
                const QVariantList v{n, p, ppt, nst + rt / 25, nst, rt};
                for (int k = 0; k < int(v.size()); ++k) t.bindValue(k, v[k]);
                t.exec();
            }
        }
    }
    db.commit();

    qv::WageOptions o;
    o.comp = QStringLiteral("ABC");
    o.year = 2025;
    o.fromperiod = 1;
    o.toperiod = 12;
    o.usd = true;
    o.separate = true;
    int counted = 0;
    auto run = [&] {
        const qv::WageResult r = qv::wageDistribution(o);
        if (!r.ok) std::printf("the run failed: %s\n", qPrintable(r.error));
        counted = 0;
        for (size_t b = 0; b < 11; ++b) counted += r.company.men[b] + r.company.women[b];
        db.commit();
    };
    int selected = 0;
    auto plain = [&] {
        selected = 0;
        QSqlQuery q = db.exec(QStringLiteral("select t.T1NUMBER, t.T1PERIOD, t.T1GROSS, t.T1NSTGROSS, t.T1RTGROSS, t.T1PPT, m.M1SEX from QVTRAN t "
                                             "join QVMASTER m on m.M1COMP = t.T1COMP and m.M1NUMBER = t.T1NUMBER where t.T1COMP = 'ABC' "
                                             "and t.T1YEAR = 2025 and t.T1PERIOD between 1 and 12 order by t.T1NUMBER, t.T1PERIOD"));
        double sum = 0;
        while (q.next()) {
            ++selected;
            sum += q.value(3).toDouble() + q.value(4).toDouble() / 25;
        }
        if (sum < 0) std::printf("impossible\n");
        db.commit();
    };
    double plainMs = 0, runMs = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(plain);
        const double r = timeIt(run);
        if (round == 0 || p < plainMs) plainMs = p;
        if (round == 0 || r < runMs) runMs = r;
    }
    std::printf("employees %d, rows selected %d, employees counted %d\n", employees, selected, counted);
    std::printf("wage distribution %.1f ms, plain select %.1f ms\n", runMs, plainMs);
    std::printf("ratio %.2f\n", runMs / plainMs);
    db.close();
    return counted == employees ? 0 : 1;
}
