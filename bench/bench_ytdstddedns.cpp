// The YTD Standard Deductions work-table route (reports/ytd/ytdstddedns.h) for report 2 (the payroll
// summary: every employee's pay-master row posted) and report 90 (pension in a range that pays both
// currencies: the pay-master rows posted) over 10,000 employees x 12 periods, each in its one
// transaction, against the SELECTs of the same QVTRAN rows summed per employee in the program, each
// the best of three runs (a repeated run writes no row that holds its values already; the first
// runs' times and ratio are printed too, with the pages the server wrote for each first run). The
// run never sleeps. Prints the times and, last, "ratio <x>" (target: within 3x).
//   bench_ytdstddedns [employees] [--dump <folder>]
// Fails when a run fails or posts other than every employee, or the plain read finds another count.
// With --dump each run's work rows (the pay-master rows, the pay points and QVASTD of the company)
// are written to <folder>/report<no>-<round>.txt, for comparing a change's results byte for byte.
// Under `perf record --control` (perfcontrol.h) only the first runs are profiled.
#include "benchfixture.h"
#include "monstats.h"
#include "perfcontrol.h"
#include "common/context.h"
#include "reports/ytd/ytdstddedns.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <vector>
#include <cstdio>
#include <ctime>

using benchfixture::number;
using benchfixture::timeIt;

namespace {

// Every row of `table` of company ABC in `order`, one line each, values separated by "|".
void dumpTable(QFile& out, qv::Database& db, const QString& table, const QString& compcol, const QString& order)
{
    QSqlQuery q = db.exec(QStringLiteral("select * from ") + table + QStringLiteral(" where ") + compcol + QStringLiteral(" = 'ABC' order by ")
                          + order);
    out.write(QStringLiteral("== %1\n").arg(table).toUtf8());
    while (q.next()) {
        QStringList values;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
        out.write(values.join(QLatin1Char('|')).toUtf8() + '\n');
    }
}

// The processor time of the whole process (the engine's threads too) so far, in ms.
double processorMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int employees = benchfixture::employeesArg(argc, argv);
    const QString dumpFolder = argc > 3 && QLatin1String(argv[2]) == QLatin1String("--dump") ? QString::fromLocal8Bit(argv[3]) : QString();
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = 2025;
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    for (const char* ppt : {"  1", "  2", "  3", "  4"})
        db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', ?, 'Pay Point')"), {QString::fromLatin1(ppt)});
    for (int p = 1; p <= 12; ++p) {
        const QString day = QStringLiteral("28/%1/2025").arg(p, 2, 10, QLatin1Char('0'));
        db.exec(QStringLiteral("insert into QVCODATES (C3COMP, C3YEAR, C3PERIOD, C3PAYDAY, C3ENDDAY, C3CROSSRATE) values ('ABC', 2025, ?, ?, ?, 25)"),
                {p, day, day});
    }
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR, M1ENDDM, M1IDNO) "
                                                  "values ('ABC', ?, ?, 'A', ?, 'N', 0, 0, '63-1')"));
        // The pay-master rows as a company's are after its reports have run: the report columns hold
        // figures (here 0), not nulls, so a run rewrites them in place.
        QSqlQuery& pm = db.prepared(QStringLiteral(
            "insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID, P6TOTAL1, P6TOTAL2, P6BTOTAL1, P6BTOTAL2, P5AMT1, P5AMT2, "
            "P5AMT3, P5AMT4, P5AMT5, P5AMT6, P5AMT7, P5AMT8, P5AMT9, P5AMT10, P5AMT11, P5AMT12, P5AMT13, P5FIELD1, P5FIELD2) "
            "values ('ABC', ?, ?, ?, 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, '', '')"));
        QSqlQuery& t = db.prepared(QStringLiteral(
            "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1SALARY, T1NETSAL, T1ALLOWS, T1GROSS, T1DEDNS, T1ODEDNS, T1PAYE, T1NET, "
            "T1BEN, T1RTSALARY, T1RTNET, T1NSTSALARY, T1NSTNET, T1PENSIONE, T1PENSIONC, T1PENUE, T1PENUC) "
            "values ('ABC', ?, 2025, ?, ?, ?, 10, ?, 4, 1, 20, ?, 2, ?, ?, 7, 6.5, 50, 75, 2, 3)"));
        for (int i = 1; i <= employees; ++i) {
            const QString ppt = QStringLiteral("  %1").arg(1 + i % 4);
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, ppt);
            m.exec();
            pm.bindValue(0, ppt);
            pm.bindValue(1, number(i));
            pm.bindValue(2, QStringLiteral("Employee %1").arg(i));
            pm.exec();
            for (int p = 1; p <= 12; ++p) {
                const double salary = 1000.0 + i % 50 + p;
                t.bindValue(0, number(i));
                t.bindValue(1, p);
                t.bindValue(2, salary);
                t.bindValue(3, salary);
                t.bindValue(4, salary + 10);
                t.bindValue(5, salary - 15);
                t.bindValue(6, salary);
                t.bindValue(7, salary - 15);
                t.exec();
            }
        }
    }
    for (int p = 1; p <= 12; ++p)
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'E')"), {p});
    db.commit();

    auto options = [&](int reportno) {
        qv::YtdStdOptions o;
        o.reportno = reportno;
        o.year = 2025;
        o.fromperiod = 1;
        o.toperiod = 12;
        o.periodcurrency = qv::ytdStdPeriodCurrency(2025, QStringLiteral("E"));
        o.rangecurrency = qv::ytdStdRangeCurrency(o.periodcurrency, 1, 12);
        o.viewmode = QStringLiteral("E");
        o.crossrate = 25;
        return o;
    };
    int printed2 = 0, printed90 = 0;
    bool failed = false;
    auto report = [&](int reportno) {
        qv::YtdStdResult r;
        if (!qv::runYtdStdWorkTable(options(reportno), r)) {
            std::printf("report %d failed\n", reportno);
            failed = true;
        }
        (reportno == 2 ? printed2 : printed90) = r.printcount;
    };
    int summed = 0;
    // The same rows read with the columns each report's rule adds up, summed per employee.
    auto plain = [&] {
        QHash<QString, std::vector<double>> sums;
        for (const char* cols : {"t1nettime, t1netsal, t1allows, t1ben, t1gross, t1dedns, t1odedns, t1paye, t1net, t1rtsalary, t1rtearn, "
                                 "t1rtben, t1rtgross, t1rtdedns, t1rtodedns, t1rtpaye, t1rtnet, t1nstsalary, t1nstearn, t1nstben, "
                                 "t1nstgross, t1nstdedns, t1nstodedns, t1nstpaye, t1nstnet",
                                 "t1pensione, t1pensionc, t1penue, t1penuc, t1salary, t1nstsalary"}) {
            QSqlQuery q = db.exec(QStringLiteral("select t1number, t1period, t1zimorusd, ") + QString::fromLatin1(cols)
                                  + QStringLiteral(" from qvtran where t1comp = 'ABC' and t1year = 2025 and t1period >= 1 and t1period <= 12 "
                                                   "order by t1number, t1period"));
            const int n = q.record().count() - 3;
            while (q.next()) {
                std::vector<double>& s = sums[q.value(0).toString()];
                s.resize(size_t(n));
                for (int i = 0; i < n; ++i)
                    s[size_t(i)] += q.value(i + 3).toDouble();
            }
        }
        summed = int(sums.size());
        db.commit();
    };
    // The pages the server has written for this connection so far (each a synchronous write when
    // the database has forced writes on), read in a transaction of its own.
    auto pageWrites = [&] {
        db.commit();
        const qlonglong n = db.scalar(QStringLiteral("select i.mon$page_writes from mon$attachments a join mon$io_stats i "
                                                     "on i.mon$stat_id = a.mon$stat_id where a.mon$attachment_id = current_connection"))
                                .toLongLong();
        db.commit();
        return n;
    };
    const bool forcedWrites = db.scalar(QStringLiteral("select mon$forced_writes from mon$database")).toInt() == 1;
    db.commit();
    // Each report three times over the same figures: the first run writes every pay-master row, a
    // repeated run finds them holding their values and writes none again.
    double plainMs = 0, reportMs = 0, firstMs = 0, firstCpuMs = 0;
    QList<qlonglong> firstWrites;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(plain);
        plainMs = round == 0 ? p : std::min(plainMs, p);
    }
    for (int reportno : {2, 90}) {
        double best = 0;
        for (int round = 0; round < 3; ++round) {
            const qlonglong writesBefore = round == 0 ? pageWrites() : 0;
            const benchmon::Io b0 = benchmon::read(db);
            if (round == 0)
                benchperf::perfControl("enable");
            const double cpu0 = processorMs();
            const double r = timeIt([&] { report(reportno); });
            if (round == 0) {
                firstCpuMs += processorMs() - cpu0;
                benchperf::perfControl("disable");
            }
            if (!dumpFolder.isEmpty()) {
                QFile out(QStringLiteral("%1/report%2-%3.txt").arg(dumpFolder).arg(reportno).arg(round));
                out.open(QIODevice::WriteOnly | QIODevice::Truncate);
                out.write(QStringLiteral("posted %1\n").arg(reportno == 2 ? printed2 : printed90).toUtf8());
                dumpTable(out, db, QStringLiteral("qvpmaster"), QStringLiteral("p5comp"), QStringLiteral("p5ppt, p5number"));
                dumpTable(out, db, QStringLiteral("qvppt"), QStringLiteral("p1comp"), QStringLiteral("p1ppt"));
                dumpTable(out, db, QStringLiteral("qvastd"), QStringLiteral("a7comp"), QStringLiteral("a7ppt, a7number"));
                db.commit();
            }
            benchmon::print(reportno == 2 ? "report 2" : "report 90", b0, benchmon::read(db));
            if (benchmon::wanted())
                std::printf("   %.1f ms\n", r);
            if (round == 0) {
                firstMs += r;
                firstWrites << pageWrites() - writesBefore;
            }
            best = round == 0 ? r : std::min(best, r);
        }
        reportMs += best;
    }
    std::printf("employees %d x 12 periods: reports 2 and 90 first runs %.1f ms, repeated %.1f ms (%d and %d posted); plain select and "
                "sum %.1f ms (%d employees)\n",
                employees, firstMs, reportMs, printed2, printed90, plainMs, summed);
    // What a first run costs beyond the repeated one is mostly these writes: an update of a
    // pay-master row that an earlier run made longer than its page had room for (stored in pieces)
    // costs about one page write of its own, whatever the statements that send it.
    std::printf("first runs: %lld and %lld server page writes (forced writes %s), processor %.1f ms\n", firstWrites.value(0),
                firstWrites.value(1), forcedWrites ? "on" : "off", firstCpuMs);
    std::printf("first runs ratio %.2f\n", plainMs > 0 ? firstMs / plainMs : 0.0);
    std::printf("ratio %.2f\n", plainMs > 0 ? reportMs / plainMs : 0.0);
    if (failed || printed2 != employees || printed90 != employees || summed != employees) {
        std::fprintf(stderr, "failed: %d employees, but %d and %d posted and %d read\n", employees, printed2, printed90, summed);
        return 1;
    }
    return 0;
}
