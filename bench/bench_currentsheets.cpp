// The current allowances and deductions spreadsheets over 10,000 employees with three earnings and
// two deductions each: the run (earlier marks cleared, work rows written in one transaction, the
// three files laid out and written) against the same work done plainly: one SELECT of the
// employees with their figures, the same work rows written by bound statements in one
// transaction, and one CSV line per employee per file written straight. Prints the times and,
// last, "ratio <x>" (target: the run within 3x).
//   bench_currentsheets [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "input/currentsheets.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2name = QStringLiteral("Bench");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.c2period = 3;
    c.c2paydate = QStringLiteral("31/03/2025");
    c.c2paid = QStringLiteral("M");
    c.c2f6 = QStringLiteral("N");
    c.p7flag122 = QStringLiteral("E");
    c.absentmode = QStringLiteral("Y");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2PAYDATE, C2PAID, C2POWERON) values "
                           "('ABC', 'Bench', 2025, 3, '31/03/2025', 'M', 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87, P7ALL1, P7ALL2, P7DED1) values ('ABC', 'Y', 10, 11, 21)"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT, P1DESC) values ('ABC', '  1', 'Head Office')"));
    for (int a : {1, 10, 11, 124})
        db.exec(QStringLiteral("insert into QVALLOW (A1COMP, A1ALLOW, A1DESC) values ('ABC', ?, ?)"), {a, QStringLiteral("Allow %1").arg(a)});
    db.exec(QStringLiteral("insert into QVDEDN (D1COMP, D1DEDN, D1DESC) values ('ABC', 21, 'Loan')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1FIRST, M1PPT, M1ENDYR, M1ABSENT, M1CURRENT, M1RATE) "
                                              "values ('ABC', ?, 'Employee', 'First', '  1', 0, 'N', 'Y', 10)"));
    QSqlQuery& mt = db.prepared(QStringLiteral("insert into QVMTD (M3COMP, M3NUMBER, M3SALARY, M3GROSS, M3PAYE, M3NET, M3NSTSAL, M3NSTNET) "
                                               "values ('ABC', ?, 1000, 1200, 100, 1050, 50, 45)"));
    QSqlQuery& e = db.prepared(QStringLiteral("insert into QVEARN (E2COMP, E2NUMBER, E2SEQ, E2ALLOW, E2QTY, E2AMT) values ('ABC', ?, ?, ?, ?, ?)"));
    QSqlQuery& l = db.prepared(QStringLiteral("insert into QVLESS (L1COMP, L1NUMBER, L1SEQ, L1DEDN, L1AMT) values ('ABC', ?, ?, 21, 15)"));
    for (int i = 1; i <= employees; ++i) {
        const QString n = number(i);
        for (QSqlQuery* q : {&m, &mt}) {
            q->bindValue(0, n);
            q->exec();
        }
        const int codes[3] = {1, 10, 11};
        for (int k = 0; k < 3; ++k) {
            e.bindValue(0, n);
            e.bindValue(1, k + 1);
            e.bindValue(2, codes[k]);
            e.bindValue(3, k == 0 ? 4.0 : 0.0);
            e.bindValue(4, 25.0 * (k + 1));
            e.exec();
        }
        for (int k = 1; k <= 2; ++k) {
            l.bindValue(0, n);
            l.bindValue(1, k);
            l.exec();
        }
    }
    db.commit();

    QTemporaryDir out;
    qv::CurrentSheetsRun run;
    bool ran = false;
    const double runMs = timeIt([&] { ran = qv::runCurrentSheets(out.filePath(QStringLiteral("run")), QStringLiteral("Quorin"), QStringLiteral("Version 1"), run); });

    // ---- the same lines written straight ----
    long long lines = 0;
    const double direct = timeIt([&] {
        QSqlQuery q = db.exec(QStringLiteral("select M1NUMBER, M1NAME, M1PPT, M1RATE, M3SALARY, M3GROSS, M3PAYE, M3NET, M3NSTSAL, M3NSTNET, "
                                             "(select coalesce(sum(E2AMT), 0) from QVEARN where E2COMP = M1COMP and E2NUMBER = M1NUMBER and E2ALLOW = 10), "
                                             "(select coalesce(sum(E2AMT), 0) from QVEARN where E2COMP = M1COMP and E2NUMBER = M1NUMBER and E2ALLOW = 11), "
                                             "(select coalesce(sum(L1AMT), 0) from QVLESS where L1COMP = M1COMP and L1NUMBER = M1NUMBER and L1DEDN = 21) "
                                             "from QVMASTER left join QVMTD on M3COMP = M1COMP and M3NUMBER = M1NUMBER where M1COMP = 'ABC' order by M1PPT, M1NUMBER"));
        QSqlQuery& pm = db.prepared(QStringLiteral("update or insert into QVPMASTER (P5COMP, P5PPT, P5NUMBER, P5NAME, P5FMEDAID) values "
                                                   "('ABC', '  1', ?, 'Employee', 'Y') matching (P5COMP, P5PPT, P5NUMBER)"));
        QSqlQuery& yt = db.prepared(QStringLiteral("insert into QVYTDTOTALS (Y10COMP, Y10NUMBER, Y10SEQ, Y10A1AMT, Y10A1QTY) values ('ABC', ?, ?, ?, ?)"));
        db.exec(QStringLiteral("update QVPMASTER set P5FMEDAID = 'N' where P5COMP = 'ABC'"));
        db.exec(QStringLiteral("delete from QVYTDTOTALS where Y10COMP = 'ABC'"));
        QDir().mkpath(out.filePath(QStringLiteral("direct")));
        QFile files[3] = {QFile(out.filePath(QStringLiteral("direct/all.csv"))), QFile(out.filePath(QStringLiteral("direct/ded.csv"))),
                          QFile(out.filePath(QStringLiteral("direct/usd.csv")))};
        for (QFile& f : files) f.open(QIODevice::WriteOnly);
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 13; ++i) cells << QLatin1Char('"') + q.value(i).toString() + QLatin1Char('"');
            const QByteArray text = cells.join(QLatin1Char(',')).toLatin1() + "\r\n";
            for (QFile& f : files) f.write(text);
            pm.bindValue(0, q.value(0));
            pm.exec();
            for (int seq : {1, 2}) {
                yt.bindValue(0, q.value(0));
                yt.bindValue(1, seq);
                yt.bindValue(2, q.value(10));
                yt.bindValue(3, q.value(11));
                yt.exec();
            }
            ++lines;
        }
        db.commit();
    });
    std::printf("employees %d; spreadsheets %s (%d employees, %lld files), straight lines %lld\n", employees, ran ? "yes" : "no", run.employees,
                (long long)run.files.size(), lines);
    std::printf("spreadsheets %.0f ms, straight %.0f ms\n", runMs, direct);
    std::printf("ratio %.2f\n", runMs / std::max(direct, 1.0));
    return ran && run.employees == employees && run.files.size() == 3 ? 0 : 1;
}
