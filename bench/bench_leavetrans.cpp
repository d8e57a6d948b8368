// The leave transaction report for 10,000 employees with twelve leave transactions and twelve
// periods' leave allowances each (reports/leavetrans.h: the employees marked in the work rows in one
// transaction, each one's leave due worked out by the leave routine and undone, the report's rows
// filled) against plain SELECTs of the same QVMASTER, QVLTRAN, QVTRAN and QVMONEY rows, each the best
// of three runs. The drawing by the report engine is timed apart and printed. Prints the times and,
// last, "ratio <x>" (target: within 3x).
//   bench_leavetrans [employees]
#include "leavebench.h"
#include "common/context.h"
#include "payroll/payrun.h"
#include "reports/leavetrans.h"
#include "reports/reportrender.h"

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
    benchfixture::fillLeaveCompany(db, employees);

    qv::LeaveTransOptions o;
    o.year = 2025;
    int printed = 0, lines = 0;
    double runMs = 0, drawMs = 0;
    auto run = [&] {
        qv::rep::LayoutPtr lay;
        runMs = timeIt([&] {
            qv::LeaveTransResult r;
            qv::runLeaveTransactions(o, r);
            printed = r.marked;
            qv::LeaveTransResult n;
            lay = qv::leaveTransLayout(o, QStringLiteral("P"), &n);
            lines = n.lines;
        });
        drawMs = timeIt([&] { const qv::rep::Document doc = qv::rep::render(*lay, true); });
    };
    int selected = 0;
    auto select = [&] {
        selected = 0;
        for (const char* sql : {"select m1number, m1name, m1ppt, m1days, m1current from qvmaster where m1comp = 'ABC'",
                                "select l3number, l3taxyear, l3period, l3lvetype, l3ttype, l3qty, l3paydate, l3tdesc, l3ldesc, l3from, l3to "
                                "from qvltran where l3comp = 'ABC'",
                                "select t1number, t1year, t1period, t1lveallow, t1cill, t1paydate from qvtran where t1comp = 'ABC'",
                                "select m2number, m2lveallow from qvmoney where m2comp = 'ABC'"}) {
            QSqlQuery q = db.exec(QString::fromLatin1(sql));
            while (q.next()) {
                ++selected;
                (void)q.value(0);
            }
        }
        db.commit();
    };
    double plain = 0, best = 0, bestDraw = 0;
    for (int round = 0; round < 3; ++round) {
        const double p = timeIt(select);
        run();
        if (round == 0 || p < plain)
            plain = p;
        if (round == 0 || runMs < best) {
            best = runMs;
            bestDraw = drawMs;
        }
    }
    std::printf("employees %d, printed %d, lines %d, rows selected %d\n", employees, printed, lines, selected);
    std::printf("leave transaction report run %.1f ms, plain select %.1f ms; drawn by the engine %.1f ms (not in the ratio)\n", best, plain, bestDraw);
    std::printf("ratio %.2f\n", best / plain);
    db.close();
    return printed == employees ? 0 : 1;
}
