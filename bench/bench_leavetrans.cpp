// The leave transaction report for 10,000 employees with twelve leave transactions and twelve
// periods' leave allowances each (reports/masterfile/leavetrans.h: the employees marked in the work rows in one
// transaction, each one's leave due worked out by the leave routine and undone, the report's rows
// filled) against plain SELECTs of the same QVMASTER, QVLTRAN, QVTRAN and QVMONEY rows, each the best
// of three runs. The drawing by the report engine is timed apart and printed. Prints the times and,
// last, "ratio <x>" (target: within 3x).
//   bench_leavetrans [employees]
#include "leavebench.h"
#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "reports/masterfile/leavetrans.h"
#include "reports/engine/reportrender.h"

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
    int printed = 0, lines = 0, rounds = 0;
    double first = 0;
    QStringList text;   // the last run's pages, for QV_BENCH_DUMP
    auto run = [&] {
        benchfixture::LeaveRunTimes t;
        qv::rep::LayoutPtr lay;
        t.run = timeIt([&] {
            qv::LeaveTransResult r;
            qv::runLeaveTransactions(o, r);
            printed = r.marked;
            qv::LeaveTransResult n;
            lay = qv::leaveTransLayout(o, QStringLiteral("P"), &n);
            lines = n.lines;
        });
        t.draw = timeIt([&] {
            const qv::rep::Document doc = qv::rep::render(*lay, true);
            text.clear();
            for (int i = 0; i < int(doc.pages.size()); ++i)
                text << qv::rep::pageLines(doc, i);
        });
        if (rounds++ == 0)
            first = t.run;
        return t;
    };
    const benchfixture::LeaveBest t = benchfixture::bestOfThree(db, run);
    std::printf("employees %d, printed %d, lines %d, rows selected %d\n", employees, printed, lines, t.selected);
    std::printf("leave transaction report run %.1f ms, plain select %.1f ms; drawn by the engine %.1f ms (not in the ratio)\n", t.run, t.plain, t.draw);
    std::printf("first run %.1f ms (ratio %.2f)\n", first, first / t.plain);
    // QV_BENCH_DUMP=<file>: the last run's pages and the company's stored work rows and pay-point
    // totals, to compare two builds byte for byte.
    if (const QByteArray dump = qgetenv("QV_BENCH_DUMP"); !dump.isEmpty())
        benchfixture::dumpWorkRows(db, QString::fromLocal8Bit(dump), text);
    std::printf("ratio %.2f\n", t.run / t.plain);
    db.close();
    return printed == employees ? 0 : 1;
}
