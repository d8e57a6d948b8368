// Report 29 ("Costs per Employee") over periods 1 to 12 for 10,000 employees through the Common
// Reports run (reports/common/commonrun.h and reports/period/earncostlayouts.h: the run's filters, the history
// summed per employee, the rows laid out and written as the spreadsheet file) against one grouped
// SELECT of the same history rows per employee. Prints the times, the totals of
// both and, last, "ratio <x>" (target: the report within 3x).
//   bench_totalcost [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "common/sharedvars.h"
#include "platform/progress.h"
#include "reports/common/commonrun.h"
#include "reports/period/earncostlayouts.h"
#include "reports/engine/reportheads.h"

#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// The costs the report adds up: the WCIF is the levy the company pays (t1wcif); the pay it was worked
// on (t1wcifamt) is written too, but is no cost of its own.
const char* const kCosts[] = {"t1netsal", "t1allows", "t1ben", "t1pensionc", "t1medaidc", "t1nssac", "t1necc", "t1pension2c", "t1func",
                              "t1wcif"};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    const int periods = 12;
    benchfixture::ScratchCompany company;
    qv::Database& db = company.db();
    qv::progress().setProcessEvents(false);
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Abc Farming");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = periods + 1;
    c.c2paydate = QStringLiteral("25/01/2026");
    c.yearupdates = periods;
    c.p7flag122 = QStringLiteral("N");
    c.periodmode = QStringLiteral("N");
    c.p7flag87 = QStringLiteral("Y");
    c.c3finalfds = QStringLiteral("N");
    c.absentmode = QStringLiteral("N");
    c.fromppt = QStringLiteral("001");
    c.toppt = QStringLiteral("002");
    c.c3crossrate = 25;
    c.q1greyrate = 30;
    c.csvfolder = company.filePath(QStringLiteral("csv"));
    c.pdffolder = c.csvfolder;
    QDir().mkpath(c.csvfolder);
    for (const char* ppt : {"001", "002", "999"})
        db.exec(QStringLiteral("insert into qvppt (p1comp, p1ppt, p1desc) values ('ABC', ?, ?)"),
                {QString::fromLatin1(ppt), QStringLiteral("Point ") + QLatin1String(ppt)});
    {
        QSqlQuery& p = db.prepared(QStringLiteral("insert into qvpmaster (p5comp, p5ppt, p5number, p5name, p5firstname, p5fullname, p5grade, "
                                                  "p5current, p5endyr, p5enddm, p5absent) values ('ABC', ?, ?, ?, 'A', ?, 'G1', 'Y', 0, 0, 'N')"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into qvtran (t1comp, t1number, t1year, t1period, t1netsal, t1allows, t1ben, "
                                                  "t1pensionc, t1medaidc, t1nssac, t1necc, t1pension2c, t1func, t1wcif, t1wcifamt, t1gross, t1net) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            const QString ppt = i % 3 ? QStringLiteral("001") : QStringLiteral("002");
            p.bindValue(0, ppt);
            p.bindValue(1, number(i));
            p.bindValue(2, QStringLiteral("Employee %1").arg(i));
            p.bindValue(3, QStringLiteral("A Employee %1").arg(i));
            p.exec();
            for (int period = 1; period <= periods; ++period) {
                const double salary = 900.0 + i % 300 + period;
                const QVariantList v{number(i), period, salary, 50.0 + i % 40, i % 2 ? 25.0 : 0.0, 0.05 * salary, i % 4 ? 20.0 : 0.0,
                                     0.045 * salary, 0.015 * salary, i % 5 ? 0.0 : 7.5, 3.0, 0.0125 * salary, salary, salary + 50, salary};
                for (int k = 0; k < int(v.size()); ++k)
                    t.bindValue(k, v[k]);
                t.exec();
            }
        }
        for (int period = 1; period <= periods + 1; ++period)
            for (const char* ppt : {"001", "002", "999"})
                db.exec(QStringLiteral("insert into qvcotots (c7comp, c7ppt, c7taxyear, c7period, c7usenostra, c7gross) "
                                       "values ('ABC', ?, 2025, ?, 'N', 1000)"),
                        {QString::fromLatin1(ppt), period});
        for (int period = 1; period <= periods + 1; ++period)
            db.exec(QStringLiteral("insert into qvcodates (c3comp, c3year, c3period, c3payday, c3crossrate, c3finalfds) "
                                   "values ('ABC', 2025, ?, ?, 25, 'N')"),
                    {period, QStringLiteral("25/%1/2025").arg(period, 2, 10, QLatin1Char('0'))});
    }
    db.commit();

    auto report = [&] {
        c.reportno = 29;
        c.callmode = QStringLiteral("P");
        c.printmode = QStringLiteral("E");
        c.fromperiod = 1;
        c.toperiod = periods;
        c.outfiletitle = QStringLiteral("Costs");
        c.outfileext = QStringLiteral("csv");
        qv::n127filename();
        return qv::runCommonReport({});
    };
    // The report twice and the grouped SELECT three times: the best of each is compared.
    bool ok = true;
    double best = 0;
    for (int k = 0; k < 2; ++k) {
        bool one = false;
        const double t = timeIt([&] { one = report(); });
        ok = ok && one;
        best = k == 0 ? t : std::min(best, t);
    }
    // The parts of one report: the run's preparation, then the layout (reads, rows, file).
    const double prep = timeIt([&] { ok = qv::preparerun({}) && ok; });
    const double layout = timeIt([&] { ok = qv::printcostperemp() && ok; });
    std::printf("preparation %.0f ms, layout %.0f ms\n", prep, layout);
    const QString file = qv::vars().outfilepath;
    // The report's company total cost: the last cell of its totals line.
    double reported = 0;
    {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
            const QList<QByteArray> cells = lines.isEmpty() ? QList<QByteArray>() : lines.last().trimmed().split(',');
            if (!cells.isEmpty()) reported = QString::fromLatin1(cells.last()).remove(QLatin1Char('"')).toDouble();
        }
    }
    QStringList sums;
    for (const char* col : kCosts) sums << QStringLiteral("sum(") + QLatin1String(col) + QLatin1Char(')');
    const QString sql = QStringLiteral("select t1number, ") + sums.join(QStringLiteral(", "))
                        + QStringLiteral(" from qvtran where t1comp = ? and t1year = ? and t1period >= ? and t1period <= ? group by t1number");
    double direct = 0, total = 0;
    int rows = 0;
    for (int k = 0; k < 3; ++k) {
        double sum = 0;
        int n = 0;
        const double t = timeIt([&] {
            QSqlQuery q = db.exec(sql, {c.c2comp, 2025, 1, periods});
            while (q.next()) {
                ++n;
                for (int col = 1; col <= int(std::size(kCosts)); ++col) sum += q.value(col).toDouble();
            }
        });
        db.commit();
        direct = k == 0 ? t : std::min(direct, t);
        total = sum;
        rows = n;
    }
    std::printf("employees %d, periods %d, report %s, employees in the SELECT %d\n", employees, periods, ok ? "ok" : "FAILED", rows);
    std::printf("best report (run, reads, spreadsheet file) %.0f ms, best grouped SELECT %.0f ms, total cost %.2f / %.2f\n", best, direct,
                reported, total);
    std::printf("ratio %.2f\n", best / direct);
    return ok && std::abs(reported - total) < 0.01 * std::max(1.0, employees / 1000.0) ? 0 : 1;
}
