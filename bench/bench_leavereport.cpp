// The leave report (normal leave, year to date) for 10,000 employees with twelve leave transactions
// and twelve periods' leave allowances each (reports/masterfile/leavereport.h: the employees marked in the work
// rows in one transaction, each one's leave figures and leave rate worked out and undone, the
// report's rows filled) against plain SELECTs of the QVMASTER, QVLTRAN, QVTRAN and QVMONEY rows it
// reads, each the best of three runs. The drawing by the report engine is timed apart and printed.
// Prints the times and, last, "ratio <x>" (target: within 4x).
//   bench_leavereport [employees]
#include "leavebench.h"
#include "common/context.h"
#include "payroll/rules/payrun.h"
#include "reports/masterfile/leavereport.h"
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

    qv::LeaveReportOptions o;
    o.year = 2025;
    o.yearToDate = true;
    int printed = 0, lines = 0;
    auto run = [&] {
        benchfixture::LeaveRunTimes t;
        qv::rep::LayoutPtr lay;
        t.run = timeIt([&] {
            qv::LeaveReportResult r;
            qv::runLeaveReport(o, r);
            printed = r.marked;
            lay = qv::leaveReportLayout(o, QStringLiteral("P"));
            lines = printed;
        });
        t.draw = timeIt([&] { const qv::rep::Document doc = qv::rep::render(*lay, true); });
        return t;
    };
    const benchfixture::LeaveBest t = benchfixture::bestOfThree(db, run);
    std::printf("employees %d, printed %d, lines %d, rows selected %d\n", employees, printed, lines, t.selected);
    std::printf("leave report run %.1f ms, plain select %.1f ms; drawn by the engine %.1f ms (not in the ratio)\n", t.run, t.plain, t.draw);
    std::printf("ratio %.2f\n", t.run / t.plain);
    db.close();
    return printed == employees ? 0 : 1;
}
