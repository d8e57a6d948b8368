// The two-currency transaction enquiry's work for one employee with 52 weekly rows of a year paid
// in both currencies, done 10,000 times as the enquiry does it at every employee shown
// (reports/ytd/nsttranwork.h: the rows read with one bound statement, the summarised view's work
// columns, the derived splits, the US$ equivalents and the report totals in memory), against a
// plain SELECT of the same QVTRAN rows and columns, each the best of three runs. Nothing is
// written and nothing sleeps. Prints the times and, last, "ratio <x>" (target: within 3x).
//   bench_nsttran [repeats]
#include "benchfixture.h"

#include "common/context.h"
#include "reports/ytd/nsttranwork.h"

#include <QGuiApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>

using benchfixture::timeIt;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 52)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG122) values ('ABC', 'E')"));
    db.exec(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT) values ('ABC', '00001', 'Employee', 'A', '  1')"));
    qv::NstPeriods periods;
    {
        QSqlQuery& t = db.prepared(QStringLiteral(
            "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1PAYDATE, T1SEM, T1ZIMORUSD, T1NETSAL, T1ALLOWS, T1GROSS, T1BEN, T1NET, "
            "T1PAYE, T1RTSALARY, T1RTEARN, T1RTBEN, T1RTGROSS, T1RTPAYE, T1RTNET, T1NSTSALARY, T1NSTEARN, T1NSTGROSS, T1NSTBEN, T1NSTPAYE, "
            "T1NSTNET, T1ROUNDALL, T1UROUNDALL) values ('ABC', '00001', 2025, ?, ?, '1', 'U', ?, 40, ?, 5, ?, ?, ?, 40, 5, ?, ?, ?, 20, 2, "
            "22, 1, 3, 18, 0.4, 0.02)"));
        for (int p = 1; p <= 52; ++p) {
            const double salary = 2000.0 + 7 * p;
            const QVariantList v{p, QStringLiteral("%1/01/2025").arg(1 + p % 28, 2, 10, QLatin1Char('0')), salary, salary + 40,
                                 salary * 0.85, salary * 0.1, salary, salary + 40, salary * 0.1, salary * 0.85};
            for (int k = 0; k < int(v.size()); ++k)
                t.bindValue(k, v[k]);
            t.exec();
            periods.mode[size_t(p)] = p % 5 == 0 ? QStringLiteral("C") : p % 7 == 0 ? QStringLiteral("A") : QStringLiteral("E");
            periods.rate[size_t(p)] = 25.0 + p;
            periods.usdpaye[size_t(p)] = p % 2 ? QStringLiteral("Y") : QStringLiteral("N");
        }
    }
    db.commit();
    qv::nstReadPeriodFacts(2025, periods);
    for (int p = 1; p <= 52; ++p)
        periods.rate[size_t(p)] = 25.0 + p;   // no calendar rows in the scratch company

    qv::NstOptions o;
    o.view = qv::kNstSummarised;
    o.viewyear = 2025;
    o.q1flag91 = QStringLiteral("N");
    o.q1flag93 = QStringLiteral("Y");
    long double check = 0;
    size_t worked = 0;
    auto work = [&] {
        check = 0;
        worked = 0;
        for (int i = 0; i < repeats; ++i) {
            std::vector<qv::NstRow> rows = qv::nstReadRows(QStringLiteral("00001"), 2025, 0, periods);
            const qv::NstTotals t = qv::nstWork(rows, periods, o);
            worked += rows.size();
            check += t.convusdgross + t.zwggrossben;
        }
        db.commit();
    };
    // The same rows and columns by a plain bound SELECT, each value fetched once.
    static const char* kColumns =
        "t1period, t1paydate, t1version, t1zimorusd, t1nettime, t1salary, t1netsal, t1allows, t1stamt, t1gross, t1ben, t1net, t1paye, "
        "t1dedns, t1odedns, t1pensione, t1pensionc, t1pension2e, t1pension2c, t1union, t1zunionb, t1savings, t1medaide, t1medaidc, "
        "t1medaiddep, t1medaidtot, t1nssae, t1nssac, t1nssai, t1nece, t1necc, t1roundall, t1nstsalary, t1nstearn, t1nstben, t1nstgross, "
        "t1nstpaye, t1nstnet, t1nstdedns, t1nstodedns, t1nstmedaide, t1nstmedaidc, t1umedaiddep, t1usdnssae, t1usdnssac, t1usdnece, "
        "t1usdnecc, t1penue, t1penuc, t1usdunion, t1uunionb, t1uroundall, t1rtsalary, t1rtearn, t1rtben, t1rtgross, t1rtdedns, t1rtodedns, "
        "t1rtpaye, t1rtnet, t1rtnssai, t1rtnssae, t1rtnssac, t1crossrate";
    size_t selected = 0;
    double plainSum = 0;
    auto plain = [&] {
        selected = 0;
        plainSum = 0;
        QSqlQuery& q = db.prepared(QStringLiteral("select ") + QString::fromLatin1(kColumns) +
                                   QStringLiteral(" from qvtran where t1comp = ? and t1number = ? and t1year = ? order by t1period"));
        for (int i = 0; i < repeats; ++i) {
            q.bindValue(0, QStringLiteral("ABC"));
            q.bindValue(1, QStringLiteral("00001"));
            q.bindValue(2, 2025);
            q.exec();
            const int n = q.record().count();
            while (q.next()) {
                ++selected;
                for (int k = 0; k < n; ++k)
                    plainSum += q.value(k).toDouble();
            }
            q.finish();
        }
        db.commit();
    };
    double plainMs = 0, workMs = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(plain);
        const double w = timeIt(work);
        if (round == 0 || p < plainMs)
            plainMs = p;
        if (round == 0 || w < workMs)
            workMs = w;
    }
    std::printf("repeats %d, rows worked %zu, rows selected %zu (check %.2f)\n", repeats, worked, selected, double(check));
    std::printf("enquiry work %.1f ms, plain select %.1f ms\n", workMs, plainMs);
    std::printf("ratio %.2f\n", workMs / plainMs);
    db.close();
    return worked == selected && worked == size_t(52) * size_t(repeats) ? 0 : 1;
}
