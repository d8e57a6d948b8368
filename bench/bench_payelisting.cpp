// Report 1 of the Common Reports, the YTD PAYE listing over periods 1-12 for 10,000 employees,
// through the whole request (the run's selection of the PAYE payers and the listing, written as
// its spreadsheet file) against one grouped SELECT of the same QVTRAN rows. Prints the times and,
// last, "ratio <x>" (target: the report within 3x).
//   bench_payelisting [employees] [--dump <file>] [--codes <n>]
// With --dump the spreadsheet of the second run is copied to <file> (before/after comparisons).
// With --codes each employee's periods hold n other deductions beside the PAYE as well, as a
// company's year does (the PAYE rows are then a part of the year's deductions).
#include "common/context.h"
#include "common/session.h"
#include "common/sharedvars.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "reports/engine/reportheads.h"
#include "perfcontrol.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Loads a year of pay history, runs the PAYE report through its full request, and compares its
// time and its total with one grouped SELECT. Wall time and the processor time of the whole
// process, all threads included, are taken around each run. The request reads the period range,
// pay points and print settings from the global context and the file path from the shared
// variables, so these are set first. The report's total is read back from the file it wrote. One
// flag gathers the failures, and with the comparison of totals it decides the exit code.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Runs the function once and returns wall milliseconds. The processor time is stored only if a
// place for it is given, and covers just this call because the starting value is subtracted.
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

// Pads with spaces to five characters, so 42 becomes three spaces and 42. All the employee tables
// take their key from here, which is what makes their rows belong together.
QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char(' ')); }

// The company total of the file's "Std PAYE" column: the summary line's ninth cell.
double fileTotal(const QString& path)
{
    // A file that cannot be opened, has no total line or has too few cells gives -1. The loaded
    // PAYE is always above zero in sum, so -1 can never pass the final comparison with the SQL
    // total.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& l : lines)
        if (l.startsWith("\"Company Totals\"")) {
            // The split does not know about quotes, so the first nine cells of this line must hold
            // no commas of their own. The quotes are removed before conversion, since a number
            // still in quotes would convert to 0.
            const QList<QByteArray> cells = l.split(',');
            return cells.size() > 8 ? QString::fromLatin1(cells[8]).remove(QLatin1Char('"')).toDouble() : -1;
        }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
    const int periods = 12;
    QString dumpFile;
    int otherCodes = 0;
    // Options are read as pairs from the second argument on, so the employee count has to come
    // first, as in "10000 --codes 5". A last word without a partner is ignored.
    for (int i = 2; i + 1 < argc; i += 2) {
        if (QLatin1String(argv[i]) == QLatin1String("--dump"))
            dumpFile = QString::fromLocal8Bit(argv[i + 1]);
        else if (QLatin1String(argv[i]) == QLatin1String("--codes"))
            otherCodes = std::clamp(QString::fromLatin1(argv[i + 1]).toInt(), 0, 50);
    }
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
    c.c2name = QStringLiteral("Company");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    // The company stands in period 13, one past the last loaded, so all twelve reported periods
    // lie behind it.
    c.c2period = periods + 1;
    c.yearupdates = periods;
    c.c2paid = QStringLiteral("M");
    c.c2paydate = QStringLiteral("25/12/2025");
    c.p7flag122 = QStringLiteral("N");
    c.periodmode = QStringLiteral("N");
    c.c2sepaids = QStringLiteral("Y");
    c.absentmode = QStringLiteral("N");
    c.c3finalfds = QStringLiteral("N");
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.c3crossrate = 25;
    c.csvfolder = c.pdffolder = dir.path();
    // The array is indexed by the period number itself, so slots 1 to 13 are filled and slot 0 is
    // left alone.
    for (int p = 1; p <= periods + 1; ++p)
        c.periodcurrency[size_t(p)] = QStringLiteral("N");
    for (const char* ppt : {"001", "002", "999"})
        db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC, P1PRINT) values ('ABC', ?, 'Point', 'Y')"), {QString::fromLatin1(ppt)});
    // The row is added only if the new database does not already hold this company, which avoids a
    // duplicate.
    if (db.scalar(QStringLiteral("select count(*) from qvcompany where c2comp = 'ABC'")).toInt() == 0)
        db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME) values ('ABC', 'Company')"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1CURRENT, M1ABSENT, "
                                                  "M1ENDYR, M1ENDDM, M1GRADE, M1IDNO, M1TINNO) values ('ABC', ?, ?, 'A', ?, 'Y', 'N', 0, 0, 'G1', ?, ?)"));
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FIRSTNAME, P5CURRENT, P5ENDYR, "
                                                  "P5ENDDM, P5ABSENT) values ('ABC', ?, ?, ?, 'A', 'Y', 0, 0, 'N')"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1PAYE, T1AIDS, "
                                                  "T1ZWGADJUST, T1USDADJUST) values ('ABC', ?, 2025, ?, ?, ?, ?, 0, 0)"));
        QSqlQuery& y = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) values "
                                                  "('ABC', ?, 2025, ?, ?, 100, ?)"));
        QSqlQuery& other = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT) "
                                                      "values ('ABC', ?, 2025, ?, ?, ?, ?)"));
        // Never reset, so it runs on across employees, periods and codes and gives each QVYTDDEDN
        // row its own number. At 10,000 employees it ends at 120,000, or at 720,000 with five
        // other codes.
        int seq = 0;
        for (int i = 1; i <= employees; ++i) {
            const QString ppt = i % 2 ? QStringLiteral("001") : QStringLiteral("002");
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, ppt);
            m.bindValue(3, QStringLiteral("63-%1").arg(i));
            m.bindValue(4, QStringLiteral("T%1").arg(i));
            m.exec();
            p.bindValue(0, ppt);
            p.bindValue(1, number(i));
            p.bindValue(2, QStringLiteral("Employee %1").arg(i));
            p.exec();
            for (int period = 1; period <= periods; ++period) {
                // Every ninth employee pays nothing; the others pay 100 to 349. For employee 10
                // the PAYE is 110 and the next figure is 110 * 3 / 1.03 = 320.39, rounded to 320
                // and divided by 100, so 3.20.
                const double paye = i % 9 ? 100.0 + i % 250 : 0.0;
                const QVariantList v{number(i), period, 900.0 + i % 300, paye, std::round(paye * 3 / 1.03) / 100};
                for (int k = 0; k < int(v.size()); ++k)
                    t.bindValue(k, v[k]);
                t.exec();
                // Repeats the PAYE of the QVTRAN row under deduction 100, so both tables give the
                // same total. A zero PAYE is written too.
                const QVariantList w{number(i), period, ++seq, paye};
                for (int k = 0; k < int(w.size()); ++k)
                    y.bindValue(k, w[k]);
                y.exec();
                // The other codes start at 201 and, with the option held to 50, end at 250. They
                // never meet code 100, so they add rows without changing the PAYE.
                for (int code = 1; code <= otherCodes; ++code) {
                    const QVariantList d{number(i), period, ++seq, code + 200, 10.0 + code};
                    for (int k = 0; k < int(d.size()); ++k)
                        other.bindValue(k, d[k]);
                    other.exec();
                }
            }
        }
        for (int period = 1; period <= periods + 1; ++period)
            db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')"),
                    {period});
    }
    db.commit();

    c.reportno = 1;
    c.callmode = QStringLiteral("P");
    c.printmode = QStringLiteral("E");
    c.outfileext = QStringLiteral("csv");
    c.outfiletitle = QStringLiteral("Paye");
    qv::vars().outfilename = QStringLiteral("ABC Paye.csv");
    // The report lambda deletes this path and the total is read from it, so all of them must go
    // through the same shared variable.
    qv::vars().outfilepath = dir.filePath(QStringLiteral("ABC Paye.csv"));
    qv::CommonRunBoxes boxes;
    boxes.boxes.cmball = QStringLiteral("No");
    boxes.boxes.cmbsalary = QStringLiteral("Yes");
    boxes.boxes.cmbnostra = QStringLiteral("ZWG");
    boxes.cmbppt = QStringLiteral("No");
    // The report twice and the SQL sum three times: the best of each is compared. The file's PAYE
    // total must equal the SQL's.
    bool ok = true;
    double runCpu = 0, againCpu = 0;
    auto report = [&] {
        // The range is set on each call, so a run does not depend on what the one before left in
        // the context.
        c.fromperiod = 1;
        c.toperiod = periods;
        // Without the old file, a total read afterwards can only come from this run; if nothing is
        // written, the total reads as -1.
        QFile::remove(qv::vars().outfilepath);
        // The call stands before the flag so that it still runs after an earlier failure, while
        // that failure is kept.
        ok = qv::runCommonReport(boxes) && ok;
    };
    // The first run also writes back the load's repairs of the masters (the bench's rows lack
    // fields the load fills); the second is the one profiled.
    const double first = timeIt(report, &runCpu);
    // Read now, because the second run replaces the file. The later check then compares the two
    // runs' totals.
    const double reportTotal = fileTotal(qv::vars().outfilepath);
    benchperf::perfControl("enable");
    const double again = timeIt(report, &againCpu);
    benchperf::perfControl("disable");
    ok = ok && std::abs(fileTotal(qv::vars().outfilepath) - reportTotal) < 0.01;
    if (!dumpFile.isEmpty()) {
        // QFile::copy does not overwrite, so an earlier dump has to go first.
        QFile::remove(dumpFile);
        ok = QFile::copy(qv::vars().outfilepath, dumpFile) && ok;
    }
    // The run's selection alone (its record routine and work rows), for the record: the best of
    // three.
    double selectCpu = 0, selection = 0;
    for (int k = 0; k < 3; ++k) {
        double cpu = 0;
        const double wall = timeIt([&] {
            c.fromperiod = 1;
            c.toperiod = periods;
            ok = qv::preparerun(boxes) && ok;
        }, &cpu);
        // Wall and processor minimums are kept separately and may come from different rounds. The
        // first round seeds both.
        selection = k == 0 ? wall : std::min(selection, wall);
        selectCpu = k == 0 ? cpu : std::min(selectCpu, cpu);
    }
    std::printf("the run's selection alone %.0f ms (processor %.0f ms)\n", selection, selectCpu);
    std::printf("first report %.0f ms (processor %.0f ms), second %.0f ms (processor %.0f ms)\n", first, runCpu, again, againCpu);
    double sum = 0, direct = 0, directCpu = 0;
    // The total starts at 0 in each round, so the sum compared is that of one SELECT and not of
    // three.
    for (int k = 0; k < 3; ++k) {
        double total = 0, cpu = 0;
        const double wall = timeIt([&] {
            QSqlQuery q = db.exec(QStringLiteral("select t1number, sum(t1paye), sum(t1aids), sum(t1netsal), sum(t1zwgadjust) from qvtran "
                                                 "where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? group by t1number"),
                                  {c.c2comp, 2025, 1, periods});
            while (q.next())
                total += q.value(1).toDouble();
        }, &cpu);
        // Ends the transaction outside the timed part, after the query object has gone with the
        // lambda.
        db.commit();
        sum = total;
        direct = k == 0 ? wall : std::min(direct, wall);
        directCpu = k == 0 ? cpu : std::min(directCpu, cpu);
    }
    const double run = std::min(first, again);
    // Overwrites the first run's figure, so it has to stay below the line that prints both runs.
    runCpu = std::min(runCpu, againCpu);
    std::printf("employees %d, periods %d, report %s\n", employees, periods, ok ? "ok" : "FAILED");
    std::printf("best report %.0f ms, best SQL sum %.0f ms, PAYE %.2f / %.2f\n", run, direct, reportTotal, sum);
    std::printf("processor time: report %.0f ms, one SQL sum %.0f ms, ratio %.2f\n", runCpu, directCpu, runCpu / directCpu);
    std::printf("ratio %.2f\n", run / direct);
    // The figures are printed even after a failure, so a script should go by the exit code: 0
    // needs every run to succeed and the file's PAYE to be within 0.01 of the SQL sum.
    return ok && std::abs(reportTotal - sum) < 0.01 ? 0 : 1;
}
