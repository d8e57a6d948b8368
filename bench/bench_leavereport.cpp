// The leave report (normal leave, year to date) for 10,000 employees with twelve leave transactions
// and twelve periods' leave allowances each (reports/leavereport.h: the employees marked in the work
// rows in one transaction, each one's leave figures and leave rate worked out and undone, the
// report's rows filled) against plain SELECTs of the QVMASTER, QVLTRAN, QVTRAN and QVMONEY rows it
// reads, each the best of three runs. The drawing by the report engine is timed apart and printed.
// Prints the times and, last, "ratio <x>" (target: within 4x).
//   bench_leavereport [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "payroll/payrun.h"
#include "reports/leavereport.h"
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
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = 2025;
    c.viewyear = 2025;
    c.c2period = 12;
    c.yearupdates = 12;
    c.p7flag88 = QStringLiteral("Y");
    c.p7flag122 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD) values ('ABC', 'Bench', 2025, 12)"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP) values ('ABC')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '001', 'Head Office')"));
    db.exec(QStringLiteral("insert into QVLVETYPE (L2COMP, L2LVETYPE, L2DESC, L2MAX) values ('ABC', 'LE', 'Normal Leave', 0)"));
    {
        QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ABSENT, M1ENDYR, M1CURRENT, M1DAYS) "
                                                  "values ('ABC', ?, ?, 'A', '001', 'N', 0, 'Y', 22)"));
        QSqlQuery& money = db.prepared(QStringLiteral("insert into QVMONEY (M2COMP, M2NUMBER, M2LVEALLOW) values ('ABC', ?, 2.5)"));
        QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLTRAN (L3COMP, L3NUMBER, L3TAXYEAR, L3PERIOD, L3LVETYPE, L3TTYPE, L3FROM, L3QTY, "
                                                  "L3ACTYEAR, L3TDESC, L3LDESC, L3PAYDATE) values ('ABC', ?, 2025, ?, 'LE', 'T', ?, -1, 2025, 'Taken', "
                                                  "'Normal Leave', ?)"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1ACTYEAR, T1LVEALLOW, T1CILL, T1PAYDATE) "
                                                  "values ('ABC', ?, 2025, ?, 2025, 2.5, 0, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.exec();
            money.bindValue(0, number(i));
            money.exec();
            for (int p = 1; p <= 12; ++p) {
                const QString pay = QStringLiteral("25/%1/2025").arg(p, 2, 10, QLatin1Char('0'));
                l.bindValue(0, number(i));
                l.bindValue(1, p);
                l.bindValue(2, QStringLiteral("2025/%1/10").arg(p, 2, 10, QLatin1Char('0')));
                l.bindValue(3, pay);
                l.exec();
                t.bindValue(0, number(i));
                t.bindValue(1, p);
                t.bindValue(2, pay);
                t.exec();
            }
        }
    }
    db.commit();

    qv::LeaveReportOptions o;
    o.year = 2025;
    o.yearToDate = true;
    int printed = 0, lines = 0;
    double runMs = 0, drawMs = 0;
    auto run = [&] {
        qv::rep::LayoutPtr lay;
        runMs = timeIt([&] {
            qv::LeaveReportResult r;
            qv::runLeaveReport(o, r);
            printed = r.marked;
            lay = qv::leaveReportLayout(o, QStringLiteral("P"));
            lines = printed;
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
    std::printf("leave report run %.1f ms, plain select %.1f ms; drawn by the engine %.1f ms (not in the ratio)\n", best, plain, bestDraw);
    std::printf("ratio %.2f\n", best / plain);
    db.close();
    return printed == employees ? 0 : 1;
}
