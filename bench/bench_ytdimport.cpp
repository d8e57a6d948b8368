// The import of year-to-date totals ("Import YTD Totals", fixed layout) of 10,000 employees through
// its run function (file read whole, check pass, one write transaction under the major-run lock,
// each line replacing the employee's period 0), against writing the same rows with prepared bound
// INSERTs in one transaction: per employee the period-0 history row, its five earnings and
// deduction lines and the employee's five year totals per code, then the company's per-code, pay
// and control totals. Prints both times and, last, "ratio <x>" (target: the import within 3x).
//   bench_ytdimport [employees]
#include "benchfixture.h"
#include "common/context.h"
#include "input/ytdimport.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>

namespace {

using benchfixture::number;
using benchfixture::timeIt;

// Feeds the same generated figures to the import and to hand-written inserts, times each once and
// compares the two. One generator supplies both sides: its figures go into a CSV file for the
// import and later straight into bound values. The import runs first; its rows are counted and
// then deleted, so the inserts do not meet them. Exit code 0 needs a committed import with one
// history row and five code lines per employee, while the ratio is just printed.
struct Line {
    double salary, earnings, gross, paye, dedns, odedns, net, nssa, nec, nssai;
};
// The result depends on i alone, so the second call for an employee returns exactly what the file
// was written from. The integer remainder is taken before the division by 100.0, which gives
// amounts in whole cents: for i = 1 the salary is 500 + 37 / 100.0 = 500.37, and it stays between
// 500.00 and 1399.99.
Line lineOf(int i)
{
    Line l;
    l.salary = 500 + (i * 37) % 90000 / 100.0;
    l.earnings = (i * 53) % 20000 / 100.0;
    l.gross = l.salary + l.earnings;
    l.paye = (i * 17) % 9000 / 100.0;
    l.dedns = (i * 7) % 3000 / 100.0;
    l.odedns = (i * 3) % 2000 / 100.0;
    // For i = 1 this is 500.90 - 0.17 - 0.07 - 0.03 = 500.63. Net stays positive, as the three
    // amounts taken off come to less than 140 and gross is at least 500; nssa and nec are not
    // taken off.
    l.net = l.gross - l.paye - l.dedns - l.odedns;
    l.nssa = 45;
    l.nec = 10;
    l.nssai = l.gross;
    return l;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int employees = benchfixture::employeesArg(argc, argv);
    benchfixture::ScratchCompany scratch;
    qv::Database& db = scratch.db();
    qv::Context& c = qv::ctx();
    c.c2comp = QStringLiteral("ABC");
    c.c2taxyear = c.viewyear = c.workyear = c.actyear = 2025;
    c.p7flag109 = QStringLiteral("N");
    db.exec(QStringLiteral("insert into QVCOMPANY (C2COMP, C2NAME, C2TAXYEAR, C2PERIOD, C2POWERON) values ('ABC', 'Bench', 2025, 3, 'N')"));
    db.exec(QStringLiteral("insert into QVPARAM (P7COMP, P7FLAG87) values ('ABC', 'Y')"));
    db.exec(QStringLiteral("insert into QVPPT (P1COMP, P1PPT) values ('ABC', '001')"));
    QSqlQuery& m = db.prepared(QStringLiteral("insert into QVMASTER (M1COMP, M1NUMBER, M1NAME, M1PPT, M1COST, M1ENDYR, M1ABSENT) values "
                                              "('ABC', ?, 'Employee', '001', 'ADMIN', 0, 'N')"));
    QByteArray csv = "Ppt,Number,Surname,First Name\nTotals brought forward\n";
    for (int i = 1; i <= employees; ++i) {
        m.bindValue(0, number(i));
        m.exec();
        const Line l = lineOf(i);
        // Each arg call fills the lowest-numbered marker left, so the calls must keep the column
        // order. The trailing comma adds an empty fifteenth field. For employee 1 the amounts read
        // 500.37, 0.53, 500.90, 0.17, 0.07, 0.03, 500.63, 45.00, 10.00, 500.90.
        csv += QStringLiteral("001,%1,Employee,First,%2,%3,%4,%5,%6,%7,%8,%9,%10,%11,\n")
                   .arg(number(i))
                   .arg(l.salary, 0, 'f', 2)
                   .arg(l.earnings, 0, 'f', 2)
                   .arg(l.gross, 0, 'f', 2)
                   .arg(l.paye, 0, 'f', 2)
                   .arg(l.dedns, 0, 'f', 2)
                   .arg(l.odedns, 0, 'f', 2)
                   .arg(l.net, 0, 'f', 2)
                   .arg(l.nssa, 0, 'f', 2)
                   .arg(l.nec, 0, 'f', 2)
                   .arg(l.nssai, 0, 'f', 2)
                   .toLatin1();
    }
    db.commit();
    const QString path = scratch.filePath(QStringLiteral("abc inytd.csv"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(csv);
    f.close();

    qv::YtdImportOptions o;
    o.path = path;
    qv::YtdImportResult r;
    const double run = timeIt([&] { qv::importytdtotals(o, &r); });
    const long long stored = db.scalar(QStringLiteral("select count(*) from QVTRAN where T1PERIOD = 0")).toLongLong();
    const long long lines = db.scalar(QStringLiteral("select count(*) from QVYTDALLOW")).toLongLong()
                            + db.scalar(QStringLiteral("select count(*) from QVYTDDEDN")).toLongLong();
    // Clears what the import wrote, so that the inserts below can store the same employees and
    // codes again; neither timer includes this.
    for (const char* t : {"QVTRAN", "QVYTDALLOW", "QVYTDDEDN", "QVYTDEARN", "QVYTDLESS", "QVYTDCALLOW", "QVYTDCDEDN", "QVCOTOTS",
                          "QVCONTROL"})
        db.exec(QStringLiteral("delete from ") + QLatin1String(t));
    db.commit();

    const double direct = timeIt([&] {
        QSqlQuery& t = db.prepared(QStringLiteral(
            "insert into QVTRAN (T1COMP, T1NUMBER, T1YEAR, T1PERIOD, T1TAKEON, T1COST, T1PPT, T1PAYDATE, T1MONTHEND, T1SEM, T1ACTYEAR, "
            "T1NETSAL, T1SALARY, T1GROSS, T1ALLOWS, T1XBONUS, T1BEN, T1NET, T1DEDNS, T1ODEDNS, T1PAYE, T1PENSIONE, T1UNION, T1MEDAIDE, "
            "T1MEDAIDTOT, T1AIDS, T1NECE, T1NECC, T1NSSAE, T1NSSAC, T1ROUNDALL, T1NSSAI) values ('ABC', ?, 2025, 0, 'I', 'ADMIN', "
            "'001', '01/01/2025', 'Y', '1', 2025, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, ?, ?, ?, 0, ?)"));
        QSqlQuery& a = db.prepared(QStringLiteral("insert into QVYTDALLOW (Y1COMP, Y1NUMBER, Y1YEAR, Y1PERIOD, Y1SEQ, Y1ALLOW, Y1QTY, "
                                                  "Y1AMT, Y1COST, Y1SEM, Y1ACTYEAR) values ('ABC', ?, 2025, 0, ?, ?, 0, ?, 'ADMIN', '1', 2025)"));
        QSqlQuery& d = db.prepared(QStringLiteral("insert into QVYTDDEDN (Y2COMP, Y2NUMBER, Y2YEAR, Y2PERIOD, Y2SEQ, Y2DEDN, Y2QTY, "
                                                  "Y2AMT, Y2COST, Y2SEM, Y2ACTYEAR) values ('ABC', ?, 2025, 0, ?, ?, 0, ?, 'ADMIN', '1', 2025)"));
        QSqlQuery& e = db.prepared(QStringLiteral("insert into QVYTDEARN (Y7COMP, Y7NUMBER, Y7YEAR, Y7ALLOW, Y7AMT) values ('ABC', ?, "
                                                  "2025, ?, ?)"));
        QSqlQuery& s = db.prepared(QStringLiteral("insert into QVYTDLESS (Y8COMP, Y8NUMBER, Y8YEAR, Y8DEDN, Y8AMT, Y8QTY) values "
                                                  "('ABC', ?, 2025, ?, ?, 0)"));
        for (int i = 1; i <= employees; ++i) {
            const Line l = lineOf(i);
            // The fifteen values follow the question marks of the QVTRAN statement, so a new
            // marker there needs its value at the same place here. Salary fills both T1NETSAL and
            // T1SALARY, and nec and nssa are used twice each. The term paye * 3 / 103 is the share
            // of an amount that already includes 3 on every 100: 10.30 gives 0.30.
            const QVariantList tv{number(i), l.salary, l.salary, l.gross, l.earnings, l.net, l.dedns, l.odedns, l.paye,
                                  l.paye * 3 / 103, l.nec, l.nec, l.nssa, l.nssa, l.nssai};
            for (int k = 0; k < tv.size(); ++k) t.bindValue(k, tv[k]);
            t.exec();
            // The code serves as the sequence number too, so an employee's two lines get different
            // ones. With a single period, the year total per code equals the line's amount.
            for (const auto& [code, amt] : std::vector<std::pair<int, double>>{{0, l.salary}, {92, l.earnings}}) {
                a.bindValue(0, number(i)), a.bindValue(1, code), a.bindValue(2, code), a.bindValue(3, amt);
                a.exec();
                e.bindValue(0, number(i)), e.bindValue(1, code), e.bindValue(2, amt);
                e.exec();
            }
            // These three lines and the two above make the five per employee that the exit check
            // expects of the import.
            for (const auto& [code, amt] : std::vector<std::pair<int, double>>{{100, l.paye}, {1, l.odedns}, {87, l.dedns}}) {
                d.bindValue(0, number(i)), d.bindValue(1, code), d.bindValue(2, code), d.bindValue(3, amt);
                d.exec();
                s.bindValue(0, number(i)), s.bindValue(1, code), s.bindValue(2, amt);
                s.exec();
            }
        }
        // The company totals get a fixed 1 instead of a sum: what counts here is the cost of
        // writing the rows, eleven in all however many employees there are.
        for (int code : {0, 92})
            db.exec(QStringLiteral("insert into QVYTDCALLOW (Y6COMP, Y6YEAR, Y6ALLOW, Y6AMT) values ('ABC', 2025, ?, 1)"), {code});
        for (int code : {100, 1, 87}) {
            db.exec(QStringLiteral("insert into QVYTDCDEDN (Y7COMP, Y7YEAR, Y7DEDN, Y7AMT) values ('ABC', 2025, ?, 1)"), {code});
            db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6DAMT) values ('ABC', '999', 2025, 0, ?, 1)"),
                    {code});
        }
        for (int code : {0, 92})
            db.exec(QStringLiteral("insert into QVCONTROL (C6COMP, C6PPT, C6TAXYEAR, C6PERIOD, C6SEQ, C6AAMT) values ('ABC', '999', 2025, 0, ?, 1)"),
                    {code});
        db.exec(QStringLiteral("insert into QVCOTOTS (C7COMP, C7PPT, C7TAXYEAR, C7PERIOD, C7GROSS) values ('ABC', '999', 2025, 0, 1)"));
        db.commit();
    });
    std::printf("employees %d, written %d, history rows %lld, lines %lld, committed %s\n", employees, r.written, stored, lines,
                r.committed ? "yes" : "no");
    std::printf("import %.0f ms, direct insert %.0f ms\n", run, direct);
    // A direct time under 1 ms counts as 1, which keeps the division defined.
    std::printf("ratio %.2f\n", run / std::max(direct, 1.0));
    // The suffix in 5LL makes the product a long long, like the count it is compared with.
    return r.committed && stored == employees && lines == employees * 5LL ? 0 : 1;
}
