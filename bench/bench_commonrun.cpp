// The Common Reports run of report 4 (pensions) over twelve updated periods for 10,000 employees
// (reports/common/commonrun.h: the employees walked, each one's history read and his pay-master row
// written, in one transaction) against one SQL sum of the same history fields per employee.
// Prints the times and, last, "ratio <x>" (target: the run within 3x).
//   bench_commonrun [employees]
//   bench_commonrun [employees] --dump <folder>
// With --dump the history holds council, second-pension and union amounts too, and reports 2, 4,
// 9, 10 and 14 are run in scopes "C" and "P"; what each run leaves in the pay masters, the pay
// points and the history (work columns included) is written to <folder>/report<n><scope>.txt, so
// that two builds of the run can be compared byte for byte. Nothing is timed then.
#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "benchdump.h"
#include "perfcontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

// The processor time of the process (the embedded server runs in it), in ms.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Wall time of f in ms; its processor time added to *cpu when given.
double timeIt(const std::function<void()>& f, double* cpu = nullptr)
{
    QElapsedTimer t;
    const double before = cpuMs();
    t.start();
    f();
    if (cpu)
        *cpu = cpuMs() - before;
    return double(t.nsecsElapsed()) / 1e6;
}

QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char(' ')); }

using benchdump::dumpTable;

// Reports 2, 4, 9, 10 and 14 in scopes "C" and "P", each one's work rows written to a file.
int dumpRuns(qv::Database& db, const QString& folder, int periods)
{
    qv::Context& c = qv::ctx();
    for (const int report : {2, 4, 9, 10, 14}) {
        for (const char* scope : {"C", "P"}) {
            c.reportno = report;
            c.callmode = QLatin1String(scope);
            c.fromperiod = 1;
            c.toperiod = periods;
            const bool ok = qv::preparerun({});
            QFile out(QStringLiteral("%1/report%2%3.txt").arg(folder).arg(report).arg(QLatin1String(scope)));
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(QStringLiteral("ok %1 printcount %2 pdfcount %3 message %4\n")
                          .arg(ok ? 1 : 0)
                          .arg(qv::commonrun().printcount)
                          .arg(qv::commonrun().pdfcount)
                          .arg(qv::commonrun().message)
                          .toUtf8());
            dumpTable(out, db, QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number"));
            dumpTable(out, db, QStringLiteral("qvppt"), QStringLiteral("p1comp, p1ppt"));
            dumpTable(out, db, QStringLiteral("qvtran"), QStringLiteral("t1comp, t1number, t1year, t1period"));
            db.commit();
            std::printf("report %d scope %s: %s, selected %d\n", report, scope, ok ? "ok" : "stopped", qv::commonrun().printcount);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
    const QString dumpFolder = argc > 3 && QLatin1String(argv[2]) == QLatin1String("--dump") ? QString::fromLocal8Bit(argv[3]) : QString();
    const bool dump = !dumpFolder.isEmpty();
    const int periods = 12;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("bench.iru"));
    qv::createCompanyDatabase(file);
    qv::ScopedSession session;
    qv::progress().setProcessEvents(false);
    qv::Database& db = qv::dm().ibquorin;
    db.setDatabaseName(file);
    db.open();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.c2period = periods + 1;
    c.yearupdates = periods;
    c.p7flag122 = QStringLiteral("N");
    c.periodmode = QStringLiteral("N");
    c.absentmode = QStringLiteral("N");
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.c3crossrate = 25;
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '999', 'Company')"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1ABSENT, "
                                                  "M1ENDYR, M1ENDDM, M1SALARY, M1GRADE, M1COST) values ('ABC', ?, ?, 'A', '001', 'Y', 'N', 0, 0, ?, '     1', '000001')"));
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FPENSION, P5FPEN2, P5FNEC, "
                                                  "P5FUNION, P5HERENOW, P5CURRENT, P5GROSS) values ('ABC', '001', ?, 'A', 'Y', ?, ?, ?, 'Y', 'Y', ?)"));
        QSqlQuery& x = db.prepared(QStringLiteral("update QVTRAN set T1PENSION2E = ?, T1PENSION2C = ?, T1NECE = ?, T1NECC = ?, T1UNION = ?, "
                                                  "T1GROSS = ?, T1PAYE = ?, T1NSTSALARY = ? where T1COMP = 'ABC' and T1NUMBER = ? and T1PERIOD = ?"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3NETSAL, M3GROSS, M3NET, M3PENSIONE, "
                                                  "M3PENSIONC, M3PENSION2E, M3PENSION2C, M3NECE, M3NECC, M3UNION, M3PAYE) "
                                                  "values ('ABC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1PENSIONE, T1PENSIONC) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, 1000.0 + i % 500);
            m.exec();
            p.bindValue(0, number(i));
            p.bindValue(1, QLatin1String(dump && i % 3 == 0 ? "Y" : "N"));
            p.bindValue(2, QLatin1String(dump && i % 4 != 0 ? "Y" : "N"));
            p.bindValue(3, QLatin1String(dump && i % 5 == 0 ? "Y" : "N"));
            p.bindValue(4, dump ? 1500.0 + i : 0.0);
            p.exec();
            if (dump) {
                const QVariantList v{number(i), 1000.0 + i, 900.0 + i % 300, 1200.0 + i, 800.0 + i, i % 7 ? 11.5 : 0.0, i % 7 ? 22.25 : 0.0,
                                     i % 3 ? 0.0 : 5.0, i % 3 ? 0.0 : 6.0, i % 4 ? 1.5 : 0.0, i % 4 ? 1.75 : 0.0, i % 5 ? 0.0 : 3.0, 100.0 + i};
                for (int k = 0; k < int(v.size()); ++k)
                    d.bindValue(k, v[k]);
                d.exec();
            }
            for (int period = 1; period <= periods; ++period) {
                t.bindValue(0, number(i));
                t.bindValue(1, period);
                t.bindValue(2, 900.0 + i % 300);
                t.bindValue(3, i % 7 == 0 ? 0.0 : 10.0 + period);
                t.bindValue(4, i % 7 == 0 ? 0.0 : 20.0 + period);
                t.exec();
                if (dump) {
                    const QVariantList v{i % 3 ? 0.0 : 5.0 + period, i % 3 ? 0.0 : 6.0 + period, i % 4 ? 1.5 : 0.0, i % 4 ? 1.75 + period : 0.0,
                                         i % 5 || period == 4 ? 0.0 : 3.0 + period, 1200.0 + i + period, 100.0 + i % 50, i % 11 ? 0.0 : 50.0 + period,
                                         number(i), period};
                    for (int k = 0; k < int(v.size()); ++k)
                        x.bindValue(k, v[k]);
                    x.exec();
                }
            }
        }
        for (int period = 1; period <= periods + 1; ++period)
            db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')"),
                    {period});
    }
    if (dump)
        for (const int code : {88, 90, 92, 94})
            db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6TAXYEAR, C6PERIOD, C6PPT, C6SEQ, C6DCODE) values ('ABC', 2025, ?, '001', ?, ?)"),
                    {periods + 1, code, code});
    db.commit();
    if (dump)
        return dumpRuns(db, dumpFolder, periods);

    c.reportno = 4;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = periods;
    // The run twice (the second over the work rows the first left, as every run but a company's
    // first finds them) and the SQL sum three times: the best of each is compared, so that a
    // moment of load on the machine weighs on neither.
    bool ok = false;
    double runCpu = 0, againCpu = 0;
    benchperf::perfControl("enable");
    const double first = timeIt([&] { ok = qv::preparerun({}); }, &runCpu);
    benchperf::perfControl("disable");
    const int selected = qv::commonrun().printcount;
    const double again = timeIt([&] { ok = ok && qv::preparerun({}); }, &againCpu);
    const double writes = timeIt([&] {
        db.exec(QStringLiteral("update qvpmaster set p6total2 = p6total2 + 0, p5fmedaid = p5fmedaid where p5comp = 'ABC'"));
        db.commit();
    });
    std::printf("first run %.0f ms (processor %.0f ms), second run %.0f ms (processor %.0f ms); one UPDATE of every pay-master "
                "row with its commit %.0f ms\n",
                first, runCpu, again, againCpu, writes);
    double sum = 0, direct = 0, directCpu = 0;
    for (int k = 0; k < 3; ++k) {
        double total = 0, cpu = 0;
        const double wall = timeIt([&] {
            QSqlQuery q = db.exec(QStringLiteral("select t1number, sum(t1pensione), sum(t1pensionc) from qvtran where t1comp = ? and t1year = ? "
                                                 "and t1period >= ? and t1period <= ? group by t1number"),
                                  {c.c2comp, 2025, 1, periods});
            while (q.next())
                total += q.value(1).toDouble() + q.value(2).toDouble();
        }, &cpu);
        db.commit();
        sum = total;
        direct = k == 0 ? wall : std::min(direct, wall);
        directCpu = k == 0 ? cpu : std::min(directCpu, cpu);
    }
    const double run = std::min(first, again);
    runCpu = std::min(runCpu, againCpu);
    const double stored = db.scalar(QStringLiteral("select sum(p6total1 + p6total2) from qvpmaster where p5comp = 'ABC'")).toDouble();
    std::printf("employees %d, periods %d, selected %d, run %s\n", employees, periods, selected, ok ? "ok" : "FAILED");
    std::printf("best run %.0f ms, best SQL sum %.0f ms, totals %.2f / %.2f\n", run, direct, stored, sum);
    std::printf("processor time: run %.0f ms, one SQL sum %.0f ms, ratio %.2f\n", runCpu, directCpu, runCpu / directCpu);
    std::printf("ratio %.2f\n", run / direct);
    return ok && std::abs(stored - sum) < 0.01 ? 0 : 1;
}
