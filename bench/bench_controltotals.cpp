// "Correct Control Totals" (task 7 of the staff correction screen) over 10,000 employees with 15
// year-to-date rows each in the target period (8 allowance lines, 7 deduction lines, a loan among
// them), against one grouped SQL sum per code of each table run as plain statements, each the
// best of three runs taken in turn. Prints the times and, last, "ratio <x>" (target: the task within 3x).
//   bench_controltotals [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "repairs/staffcorrections.h"

#include <QCoreApplication>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

using benchfixture::number;
using benchfixture::timeIt;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    const int period = 6;
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.accesslevel = QStringLiteral("Y");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAID, C2POWERON) values ('ABC', 'Bench', 2025, 7, 'M', 'N')"));
    db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1TYPE) values ('ABC', 30, 'B')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PMETHOD) values ('ABC', ?, 'Moyo', ?)"));
    QSqlQuery& ya = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1AMT, Y1QTY) values "
                                               "('ABC', ?, 2025, ?, ?, ?, ?, ?)"));
    QSqlQuery& yd = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2AMT, Y2QTY) values "
                                               "('ABC', ?, 2025, ?, ?, ?, ?, ?)"));
    const int allow[][2] = {{0, 1000}, {1, 50}, {5, 120}, {14, 200}, {20, 35}, {30, 30}, {45, 15}, {99, 1}};
    const int dedn[][2] = {{100, 100}, {91, 40}, {90, 30}, {93, 25}, {4, 20}, {99, 1}, {501, 60}};
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        m.bindValue(0, n);
        m.bindValue(1, i % 3 == 0 ? QStringLiteral("C") : i % 3 == 1 ? QStringLiteral("B") : QStringLiteral("M"));
        m.exec();
        int seq = 0;
        for (const auto& a : allow) {
            ya.bindValue(0, n);
            ya.bindValue(1, period);
            ya.bindValue(2, ++seq);
            ya.bindValue(3, a[0]);
            ya.bindValue(4, a[1] + i % 7);
            ya.bindValue(5, a[0] == 0 ? 22 : 0);
            ya.exec();
        }
        for (const auto& d : dedn) {
            yd.bindValue(0, n);
            yd.bindValue(1, period);
            yd.bindValue(2, ++seq);
            yd.bindValue(3, d[0]);
            yd.bindValue(4, d[1]);
            yd.bindValue(5, d[0] == 90 ? 15 : 0);
            yd.exec();
        }
    }
    db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7CFGROSS, C7CFNET) values ('ABC', '999', 2025, 5, 1, 1)"));
    db.commit();

    qv::StaffTask t;
    t.task = 7;
    t.year = 2025;
    t.fromPeriod = t.toPeriod = period;
    qv::StaffResult result;
    qv::RepairOutcome outcome = qv::RepairOutcome::Failed;
    double sink = 0;
    const auto grouped = [&] {
        for (const QString& sql : {QStringLiteral("select y1allow, count(*), sum(y1amt), sum(y1qty) from qvytdallow where y1comp = 'ABC' and y1year = 2025 "
                                                  "and y1period = 6 group by y1allow"),
                                   QStringLiteral("select y2dedn, count(*), sum(y2amt), sum(y2qty) from qvytddedn where y2comp = 'ABC' and y2year = 2025 "
                                                  "and y2period = 6 group by y2dedn")}) {
            QSqlQuery q = db.exec(sql);
            while (q.next()) sink += q.value(2).toDouble();
        }
    };
    // Each side the best of three runs, the two sides taken in turn so that a busy moment of the
    // machine falls on both alike (the task gives the same rows again: it may be repeated).
    double taskMs = 1e12, direct = 1e12;
    for (int i = 0; i < 3; ++i) {
        taskMs = std::min(taskMs, timeIt([&] { outcome = qv::runStaffTask(t, &result); }));
        direct = std::min(direct, timeIt(grouped));
    }
    const double lines = db.scalar(QStringLiteral("select count(*) from qvcontrol where c6comp = 'ABC' and c6period = 6")).toDouble();
    std::printf("employees %d, 15 rows each; outcome %d, employees counted %d, control lines %.0f (sink %.0f)\n", employees, int(outcome),
                result.changed, lines, sink);
    std::printf("control totals %.0f ms, grouped sums %.0f ms\n", taskMs, direct);
    std::printf("ratio %.2f\n", taskMs / std::max(direct, 1.0));
    return outcome == qv::RepairOutcome::Done && result.changed == employees ? 0 : 1;
}
