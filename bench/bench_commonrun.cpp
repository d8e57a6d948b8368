// The Common Reports run of report 4 (pensions) over twelve updated periods for 10,000 employees
// (reports/commonrun.h: the employees walked, each one's history read and his pay-master row
// written, in one transaction) against one SQL sum of the same history fields per employee.
// Prints the times and, last, "ratio <x>" (target: the run within 3x).
//   bench_commonrun [employees]
#include "common/context.h"
#include "common/session.h"
#include "db/database.h"
#include "db/qvdtmscr.h"
#include "db/schema.h"
#include "platform/progress.h"
#include "reports/commonrun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

double timeIt(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

QString number(int i) { return QString::number(i).rightJustified(5, QLatin1Char(' ')); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = argc > 1 ? std::max(1, QString::fromLatin1(argv[1]).toInt()) : 10000;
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
        QSqlQuery& p = db.prepared(QStringLiteral("insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FPENSION) "
                                                  "values ('ABC', '001', ?, 'A', 'Y')"));
        QSqlQuery& t = db.prepared(QStringLiteral("insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1NETSAL, T1PENSIONE, T1PENSIONC) "
                                                  "values ('ABC', ?, 2025, ?, ?, ?, ?)"));
        for (int i = 1; i <= employees; ++i) {
            m.bindValue(0, number(i));
            m.bindValue(1, QStringLiteral("Employee %1").arg(i));
            m.bindValue(2, 1000.0 + i % 500);
            m.exec();
            p.bindValue(0, number(i));
            p.exec();
            for (int period = 1; period <= periods; ++period) {
                t.bindValue(0, number(i));
                t.bindValue(1, period);
                t.bindValue(2, 900.0 + i % 300);
                t.bindValue(3, i % 7 == 0 ? 0.0 : 10.0 + period);
                t.bindValue(4, i % 7 == 0 ? 0.0 : 20.0 + period);
                t.exec();
            }
        }
        for (int period = 1; period <= periods + 1; ++period)
            db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7USENOSTRA) values ('ABC', '999', 2025, ?, 'N')"),
                    {period});
    }
    db.commit();

    c.reportno = 4;
    c.callmode = QStringLiteral("P");
    c.fromperiod = 1;
    c.toperiod = periods;
    bool ok = false;
    const double run = timeIt([&] { ok = qv::preparerun({}); });
    const int selected = qv::commonrun().printcount;
    const double again = timeIt([&] { ok = ok && qv::preparerun({}); });
    const double writes = timeIt([&] {
        db.exec(QStringLiteral("update qvpmaster set p6total2 = p6total2 + 0, p5fmedaid = p5fmedaid where p5comp = 'ABC'"));
        db.commit();
    });
    std::printf("second run %.0f ms; one UPDATE of every pay-master row with its commit %.0f ms\n", again, writes);
    double sum = 0;
    const double direct = timeIt([&] {
        QSqlQuery q = db.exec(QStringLiteral("select t1number, sum(t1pensione), sum(t1pensionc) from qvtran where t1comp = ? and t1year = ? "
                                             "and t1period >= ? and t1period <= ? group by t1number"),
                              {c.c2comp, 2025, 1, periods});
        while (q.next())
            sum += q.value(1).toDouble() + q.value(2).toDouble();
    });
    db.commit();
    const double stored = db.scalar(QStringLiteral("select sum(p6total1 + p6total2) from qvpmaster where p5comp = 'ABC'")).toDouble();
    std::printf("employees %d, periods %d, selected %d, run %s\n", employees, periods, selected, ok ? "ok" : "FAILED");
    std::printf("run %.0f ms, one SQL sum %.0f ms, totals %.2f / %.2f\n", run, direct, stored, sum);
    std::printf("ratio %.2f\n", run / direct);
    return ok && std::abs(stored - sum) < 0.01 ? 0 : 1;
}
