// The Common Reports run of report 23 (the NSSA remittance advice) over twelve updated periods for
// 10,000 employees (reports/statutory/nssarecord.h: per employee and period the WCIF base and contribution and
// the NSSA split, in one transaction) against one SQL sum of the same history fields. Prints the
// times and, last, "ratio <x>" (target: the run within 3x). The statements each run has the engine
// run are counted and printed per employee; with QV_BENCH_MON the engine's page counts of each run
// are printed too (monstats.h). The profiler (perfcontrol.h) sees the first run, or the second with
// BENCH_PERF_RUN=2. With --dump the report is run once more for each currency box ("Both", "US$",
// "ZWG") after the timed runs, and what each leaves (its totals, the pay-master and pay-point rows)
// is written to a file in <folder>, to compare two builds byte for byte.
//   bench_nssarun [employees] [--dump <folder>]
#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/fbdriver.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportrequest.h"
#include "benchdump.h"
#include "monstats.h"
#include "perfcontrol.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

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

// Counts the statements the engine is told to run while it lives, each handed on as before.
struct StatementCount {
    qv::FbDriver* fb = nullptr;
    quint64 total = 0;
    explicit StatementCount(qv::Database& db) : fb(qobject_cast<qv::FbDriver*>(db.sql().driver()))
    {
        if (fb)
            fb->setExecuteHook([this](const QByteArray& text, bool query) {
                ++total;
                qv::Database::statementRun(text, query);
            });
    }
    ~StatementCount()
    {
        if (fb)
            fb->setExecuteHook(&qv::Database::statementRun);
    }
};

QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char(' ')); }

using benchdump::dumpTable;

// The report once for each currency box, what each run leaves written to a file of its own.
bool dumpRuns(qv::Database& db, const QString& folder)
{
    bool ok = true;
    for (const char* box : {"Both", "US$", "ZWG"}) {
        qv::CommonRunBoxes boxes;
        boxes.boxes.cmbnostra = QLatin1String(box);
        const bool ran = qv::preparerun(boxes);
        ok = ok && ran;
        const qv::CommonRun& run = qv::commonrun();
        QFile out(QStringLiteral("%1/report23-%2.txt").arg(folder, QLatin1String(box).left(3)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        out.write(QStringLiteral("ok %1 printcount %2 pdfcount %3 message %4\n")
                      .arg(ran ? 1 : 0)
                      .arg(run.printcount)
                      .arg(run.pdfcount)
                      .arg(run.message)
                      .toUtf8());
        out.write(QStringLiteral("wcifrun21 %1 wcifrun22 %2 wcifamttotal %3 wcifbasetotal %4 usdwcifamttotal %5\n")
                      .arg(double(run.wcifrun21), 0, 'f', 6)
                      .arg(double(run.wcifrun22), 0, 'f', 6)
                      .arg(double(run.wcifamttotal), 0, 'f', 6)
                      .arg(double(run.wcifbasetotal), 0, 'f', 6)
                      .arg(double(run.usdwcifamttotal), 0, 'f', 6)
                      .toUtf8());
        dumpTable(out, db, QStringLiteral("qvpmaster"), QStringLiteral("p5comp, p5ppt, p5number"));
        dumpTable(out, db, QStringLiteral("qvppt"), QStringLiteral("p1comp, p1ppt"));
        db.commit();
        std::printf("dump, box %s: %s, selected %d\n", box, ran ? "ok" : "stopped", run.printcount);
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
    const QString dumpFolder = argc > 3 && QLatin1String(argv[2]) == QLatin1String("--dump") ? QString::fromLocal8Bit(argv[3]) : QString();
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
    c.c2paid = QStringLiteral("M");
    c.c2paydate = QStringLiteral("25/12/2025");
    c.p7flag122 = QStringLiteral("N");
    c.periodmode = QStringLiteral("N");
    c.absentmode = QStringLiteral("N");
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.c3crossrate = 25;
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '999', 'Company')"));
    db.exec(QStringLiteral("insert into QVNEC (N2NEC, N2WCIF) values ('NEA', 1.5)"));
    if (db.scalar(QStringLiteral("select count(*) from qvcompany where c2comp = 'ABC'")).toInt() == 0)
        db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME) values ('ABC', 'Company')"));
    db.exec(QStringLiteral("update QVCOMPANY set C2NSSAE = 4.5, C2NSSAC = 4.5 where C2COMP = 'ABC'"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1ABSENT, "
                                                  "M1ENDYR, M1ENDDM, M1SALARY, M1NEC) values ('ABC', ?, ?, 'A', '001', 'Y', 'N', 0, 0, ?, 'NEA')"));
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5CURRENT, P5GROSS) values "
                                                  "('ABC', '001', ?, 'A', 'Y', ?)"));
        QSqlQuery& s = db.prepared(QStringLiteral("insert into QVPERSONAL (P6COMP, P6NUMBER, P6ETYPE) values ('ABC', ?, 'P')"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1GROSS, T1NSSAI, "
                                                  "T1NSSAE, T1NSSAC, T1BACKPAYSAL) values ('ABC', ?, 2025, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, 1000.0 + i % 500);
            m.exec();
            p.bindValue(0, number(i));
            p.bindValue(1, 1500.0 + i);
            p.exec();
            s.bindValue(0, number(i));
            s.exec();
            for (int period = 1; period <= periods; ++period) {
                const double net = 900.0 + i % 300;
                const QVariantList v{number(i), period, net, net + 100, net, i % 7 ? 40.5 : 0.0, i % 7 ? 40.5 : 0.0, i % 13 ? 0.0 : 25.0};
                for (int k = 0; k < int(v.size()); ++k)
                    t.bindValue(k, v[k]);
                t.exec();
            }
        }
        for (int period = 1; period <= periods + 1; ++period)
            db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')"),
                    {period});
    }
    db.commit();

    c.reportno = 23;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = periods;
    qv::CommonRunBoxes boxes;
    boxes.boxes.cmbnostra = QStringLiteral("Both");
    // The run twice (the second over the work rows the first left) and the SQL sum three times:
    // the best of each is compared, so that a moment of load on the machine weighs on neither.
    // Both runs must give the same WCIF total.
    bool ok = false;
    double runCpu = 0, againCpu = 0;
    const bool profileSecond = qEnvironmentVariableIntValue("BENCH_PERF_RUN") == 2;
    // One run, counted, and seen by the profiler when it is the one asked for.
    auto oneRun = [&](bool profiled, const char* what, double* cpu) {
        const benchmon::Io before = benchmon::read(db);
        quint64 statements = 0;
        if (profiled)
            benchperf::perfControl("enable");
        const double wall = timeIt([&] {
            const StatementCount count(db);
            ok = qv::preparerun(boxes) && ok;
            statements = count.total;
        }, cpu);
        if (profiled)
            benchperf::perfControl("disable");
        benchmon::print(what, before, benchmon::read(db));
        std::printf("%s: statements %llu (%.2f per employee)\n", what, (unsigned long long)statements, double(statements) / employees);
        return wall;
    };
    ok = true;
    const double first = oneRun(!profileSecond, "first run", &runCpu);
    const int selected = qv::commonrun().printcount;
    const double wcifTotal = double(qv::commonrun().wcifamttotal);
    const double again = oneRun(profileSecond, "second run", &againCpu);
    ok = ok && std::abs(double(qv::commonrun().wcifamttotal) - wcifTotal) < 0.01;
    std::printf("first run %.0f ms (processor %.0f ms), second run %.0f ms (processor %.0f ms)\n", first, runCpu, again, againCpu);
    double sum = 0, direct = 0, directCpu = 0;
    for (int k = 0; k < 3; ++k) {
        double total = 0, cpu = 0;
        const double wall = timeIt([&] {
            QSqlQuery q = db.exec(QStringLiteral("select t1number, sum(t1netsal + t1backpaysal), sum(t1nssai), sum(t1nssae + t1nssac) from qvtran "
                                                 "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? group by t1number"),
                                  {c.c2comp, 2025, 1, periods});
            while (q.next())
                total += q.value(1).toDouble();
        }, &cpu);
        db.commit();
        sum = total;
        direct = k == 0 ? wall : std::min(direct, wall);
        directCpu = k == 0 ? cpu : std::min(directCpu, cpu);
    }
    const double run = std::min(first, again);
    runCpu = std::min(runCpu, againCpu);
    std::printf("employees %d, periods %d, selected %d, run %s\n", employees, periods, selected, ok ? "ok" : "FAILED");
    std::printf("best run %.0f ms, best SQL sum %.0f ms, WCIF amounts %.2f / %.2f\n", run, direct, wcifTotal, sum);
    std::printf("processor time: run %.0f ms, one SQL sum %.0f ms, ratio %.2f\n", runCpu, directCpu, runCpu / directCpu);
    std::printf("ratio %.2f\n", run / direct);
    if (!dumpFolder.isEmpty())
        ok = dumpRuns(db, dumpFolder) && ok;
    return ok && std::abs(wcifTotal - sum) < 0.01 ? 0 : 1;
}
