// Report 3 of the Common Reports (standard deductions by period, periods 1 to 12) for 10,000
// employees, written as its spreadsheet (reports/period/stddednsperiod.h: the run's walk and work rows,
// the amounts read with one grouped statement, the file written), against one grouped SELECT of
// the same history fields per employee.
// Prints the times and, last, "ratio <x>" (target: the report within 3x).
//   bench_stddedns [employees] [--dump <file>]
// With --dump the spreadsheet of the last run is copied to <file> (before/after comparisons).
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "reports/engine/reportrequest.h"
#include "reports/period/stddednsperiod.h"
#include "perfcontrol.h"

#include <QFile>
#include <QGuiApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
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

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
    const int periods = 12;
    const QString dumpFile = argc > 3 && QLatin1String(argv[2]) == QLatin1String("--dump") ? QString::fromLocal8Bit(argv[3]) : QString();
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
    c.compheading = QStringLiteral("Abc Farming");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.workyear = 2025;
    c.c2period = periods + 1;
    c.yearupdates = periods;
    c.p7flag122 = QStringLiteral("N");
    c.periodmode = QStringLiteral("N");
    c.absentmode = QStringLiteral("N");
    c.c3finalfds = QStringLiteral("N");
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.c3crossrate = 25;
    c.csvfolder = dir.path();
    c.pdffolder = dir.path();
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '999', 'Company')"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1ABSENT, "
                                                  "M1ENDYR, M1ENDDM, M1SALARY, M1GRADE, M1IDNO) values ('ABC', ?, ?, 'A', '001', 'Y', 'N', 0, 0, "
                                                  "1000, 'G1', '63-1234567A89')"));
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5HERENOW, P5CURRENT) "
                                                  "values ('ABC', '001', ?, ?, 'A', 'Y', 'Y')"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1PENSIONE, T1NSSAE, "
                                                  "T1MEDAIDTOT, T1NECE, T1UNION, T1FUNE, T1PENSION2E) values ('ABC', ?, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            p.bindValue(0, number(i));
            p.bindValue(1, QStringLiteral("Employee %1").arg(i));
            p.exec();
            for (int period = 1; period <= periods; ++period) {
                const QVariantList v{number(i),
                                     period,
                                     900.0 + i % 300,
                                     i % 7 == 0 ? 0.0 : 10.0 + period,
                                     8.25,
                                     i % 3 ? 0.0 : 40.0,
                                     i % 4 ? 1.5 : 0.0,
                                     i % 5 ? 0.0 : 3.0 + period,
                                     i % 6 ? 0.0 : 2.0,
                                     i % 9 ? 0.0 : 12.5};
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

    // The report as the screen runs it: the run's walk, then the spreadsheet written. Twice (the
    // second over the work rows the first left); the best is compared.
    auto report = [&] {
        c.reportno = 3;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("E");
        c.fromperiod = 1;
        c.toperiod = periods;
        qv::request().menuoption = QStringLiteral("Y");
        c.outfileext = QStringLiteral("csv");
        qv::vars().outfilename = QStringLiteral("ABC Std.csv");
        qv::vars().outfilepath = dir.filePath(QStringLiteral("ABC Std.csv"));
        QFile::remove(qv::vars().outfilepath);
        return qv::runCommonReport(qv::CommonRunBoxes{});
    };
    bool ok = true;
    double runCpu = 0, againCpu = 0;
    // The first run also writes back the load's repairs of the masters (the bench's rows lack
    // fields the load fills); the second is the one profiled.
    const double first = timeIt([&] { ok = report(); }, &runCpu);
    benchperf::perfControl("enable");
    const double again = timeIt([&] { ok = report() && ok; }, &againCpu);
    benchperf::perfControl("disable");
    // Its two parts on their own: the run's walk, and the layout's read and file.
    // The layout's part, the best of three, in processor time too.
    double walkOnly = 0, layoutOnly = 0, layoutCpu = 0;
    walkOnly = timeIt([&] { ok = qv::preparerun(qv::CommonRunBoxes{}) && ok; });
    for (int k = 0; k < 3; ++k) {
        double cpu = 0;
        const double wall = timeIt([&] { ok = qv::excelstddedns() && ok; }, &cpu);
        layoutOnly = k == 0 ? wall : std::min(layoutOnly, wall);
        layoutCpu = k == 0 ? cpu : std::min(layoutCpu, cpu);
    }
    // The file's company total line against the sum of the history.
    double fileTotal = 0;
    {
        QFile f(qv::vars().outfilepath);
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = f.readAll().split('\n');
            for (const QByteArray& l : lines)
                if (l.startsWith("\"Company Totals\"")) {
                    const QList<QByteArray> cells = l.trimmed().split(',');
                    fileTotal = QString::fromLatin1(cells.last()).remove(QLatin1Char('"')).toDouble();
                }
        } else {
            ok = false;
        }
    }
    if (!dumpFile.isEmpty()) {
        QFile::remove(dumpFile);
        ok = QFile::copy(qv::vars().outfilepath, dumpFile) && ok;
    }
    double sum = 0, direct = 0, directCpu = 0;
    for (int k = 0; k < 3; ++k) {
        double total = 0, cpu = 0;
        const double wall = timeIt([&] {
            QSqlQuery q = db.exec(QStringLiteral("select t1number, sum(t1pensione), sum(t1nssae), sum(t1medaidtot), sum(t1nece), sum(t1union), "
                                                 "sum(t1zunionb), sum(t1fune), sum(t1pension2e), sum(t1penue), sum(t1usdnssae), "
                                                 "sum(t1nstmedaide), sum(t1umedaiddep), sum(t1usdnece), sum(t1uunionb), sum(t1usdunion) "
                                                 "from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? "
                                                 "group by t1number"),
                                  {c.c2comp, 2025, 1, periods});
            while (q.next())
                for (int i = 1; i <= 8; ++i)
                    total += q.value(i).toDouble();
        }, &cpu);
        db.commit();
        sum = total;
        direct = k == 0 ? wall : std::min(direct, wall);
        directCpu = k == 0 ? cpu : std::min(directCpu, cpu);
    }
    const double run = std::min(first, again);
    runCpu = std::min(runCpu, againCpu);
    std::printf("employees %d, periods %d, selected %d, report %s\n", employees, periods, qv::commonrun().printcount, ok ? "ok" : "FAILED");
    std::printf("first report %.0f ms, second %.0f ms; best SQL %.0f ms; totals %.2f / %.2f\n", first, again, direct, fileTotal, sum);
    std::printf("of which the run's walk %.0f ms, the layout's read and file %.0f ms (processor %.0f ms)\n", walkOnly, layoutOnly, layoutCpu);
    std::printf("processor time: report %.0f ms, one SQL %.0f ms\n", runCpu, directCpu);
    std::printf("ratio %.2f\n", run / direct);
    return ok && std::abs(fileTotal - sum) < 0.01 ? 0 : 1;
}
